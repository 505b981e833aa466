#pragma once
// Lighting devices (keyboards with a colour per key) that echo game events.

#include "engine/core/root/color.h"
#include "engine/core/root/singleton.h"

#include <vector>

namespace Vek {

class PeripheralImplInterface {
public:
    virtual ~PeripheralImplInterface() = default;
    virtual bool Init() = 0;
    // Lights one key at once; colour 0x00RRGGBB.
    virtual void SetKeyColor(u16 virtualKey, u32 colour) = 0;
    virtual void SetCell(u32 row, u32 column, u8 red, u8 green, u8 blue) = 0;
    virtual u32 GetRowCount() = 0;
    virtual u32 GetColumnCount() = 0;
    virtual Color GetCell(u32 row, u32 column) = 0;
    virtual void Fill(u32 value) = 0;
    virtual void ClearFrame() = 0;
    virtual void Present() = 0;
    virtual s32 GetDeviceType() = 0;
};

class VekPeripheralFx : public Singleton<VekPeripheralFx> {
public:
    ~VekPeripheralFx() override;

    // Adds the per-key keyboard device when it initialises.
    void AddLogitechDevice();
    void SetKeyColorOnAll(u16 virtualKey, u32 colour);
    // The first device of that type, or null.
    PeripheralImplInterface* FindDevice(s32 type);

    // Owned, in the order they were added; callers walk them for the frame operations.
    std::vector<PeripheralImplInterface*> m_Devices;
};

}  // namespace Vek
