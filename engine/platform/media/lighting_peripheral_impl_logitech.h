#pragma once
// The per-key keyboard device over the lighting kit (compat/lighting): a frame of
// 6 x 21 cells that callers paint and present, and keys lit one by one.

#include "engine/platform/media/lighting_peripheral_fx.h"

namespace Vek {

class PeripheralImplLogitech : public PeripheralImplInterface {
public:
    static constexpr u32 kRows = 6;
    static constexpr u32 kColumns = 21;
    static constexpr u32 kMaxExcluded = 100;
    static constexpr s32 kDeviceType = 1;

    PeripheralImplLogitech();
    // Shuts the kit down.
    ~PeripheralImplLogitech() override;

    bool Init() override;
    void SetKeyColor(u16 virtualKey, u32 colour) override;
    void SetCell(u32 row, u32 column, u8 red, u8 green, u8 blue) override;
    u32 GetRowCount() override { return kRows; }
    u32 GetColumnCount() override { return kColumns; }
    Color GetCell(u32 row, u32 column) override { return Color(0); }
    void Fill(u32 value) override;
    void ClearFrame() override;
    void Present() override;
    s32 GetDeviceType() override { return kDeviceType; }

    // Lookups by virtual-key code minus 8 (codes 8 to 223); any other index gives
    // the values of Escape. The cell position is row x 256 + column.
    static s32 GetKeyPosition(u32 index);
    // The kit's key name: the scan code, plus 0x100 for extended keys.
    static s32 GetKeyName(u32 index);

    // Key names lit one by one since the last ClearFrame; Present leaves them alone.
    s32 m_Excluded[kMaxExcluded] = {};
    s32 m_ExcludedCount = 0;
    // 0xAARRGGBB, row after row.
    u32 m_Cells[kRows * kColumns] = {};
};

}  // namespace Vek
