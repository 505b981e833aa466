#pragma once
// A value between 0 and a maximum shown as a filled bar. A vertical bar's
// size is (length, thickness) and it fills from the bottom.
//
// Record (after the widget's): u8 version 2 (above 2 refused), u32 max
// progress, u32 progress, u8 enabled, u8 vertical, u32 filter colour. The
// values are read back as stored, without the setters' limits.

#include "engine/gui/gui_widget.h"

namespace Vek {

class GUIProgressbar : public GUIWidget {
    VEK_DECLARE_CLASS(GUIProgressbar)
    explicit GUIProgressbar(const VekString& name = VekString("unnamed"), f32 x = 10, f32 y = 10, f32 z = 0,
                            f32 width = 150, f32 height = 15);

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;

    // Progress = min(value, max progress).
    void SetProgress(u32 value);
    // Max progress = value (1 for 0 and 1); the progress follows it down.
    void SetMaxProgress(u32 value);
    u32 GetProgress() const { return m_Progress; }
    u32 GetMaxProgress() const { return m_MaxProgress; }

    Color m_FilterColor;
    u32 m_MaxProgress = 10;
    u32 m_Progress = 0;
    // Animated by the hook of drawers that make the bar glow; not stored.
    f32 m_GlowLevel = 0;
    // Stored for drawers that make the bar glow.
    f32 m_GlowPower = 1.0f;
    bool m_GlowEnabled = false;
    bool m_Vertical = true;
    bool m_Enabled = true;
};

}  // namespace Vek
