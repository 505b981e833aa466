#pragma once
// One of `resolution` positions chosen by dragging a knob along a track, by
// clicking into the track (Allow Jump) or with the pad's left stick. A drag
// that changes the value sends a GUINotifyEvent; the stick and the setters
// send nothing. The size is (length, thickness) in both orientations.
//
// Record (after the widget's): u8 version 4 (1..4), u32 resolution, u32
// value, u8 enabled, u8 vertical, u32 filter colour, u8 allow jump; v2: f32
// knob size; v4: u8 require focus under pad, f32 pad speed. Stored values
// are not clamped.

#include "engine/gui/gui_widget.h"

namespace Vek {

class GUISlider : public GUIWidget {
    VEK_DECLARE_CLASS(GUISlider)
    explicit GUISlider(const VekString& name = VekString("unnamed"), f32 x = 10, f32 y = 10, f32 z = 0,
                       f32 length = 150, f32 thickness = 15);

    // False when a parent refused the change notification.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;

    // Resolution = max(n, 1); a value beyond it moves to the last position.
    void SetResolution(u32 n);
    u32 GetResolution() const { return m_Resolution; }
    // Value = min(v, resolution - 1).
    void SetValue(u32 v);
    u32 GetValue() const { return m_Value; }

    // The knob's distance from the track's start at the value (whole pixels).
    f32 GetKnobOffset() const;
    // The track: the widget's rectangle along its axis.
    TextRect GetTrackRect(f32 x0, f32 y0) const;
    // The knob at a distance along the track.
    TextRect GetKnobRect(f32 x0, f32 y0, f32 d) const;

    Color m_FilterColor;
    u32 m_Resolution = 10;
    u32 m_Value = 0;
    // Animated by the drawer's slider hook.
    f32 m_GlowLevel = 0;
    f32 m_GlowPower = 1.0f;
    f32 m_KnobSize = 20;
    f32 m_PadRemainder = 0;
    f32 m_PadSpeed = 1.0f;
    // The cursor's distance from the knob's start when the drag began.
    s32 m_GrabOffset = 0;
    bool m_GlowEnabled = false;
    bool m_Dragging = false;
    bool m_Vertical = true;
    bool m_Enabled = true;
    bool m_AllowJump = true;
    // The stick moves the knob only while the cursor is over the track.
    bool m_RequireFocusUnderPad = false;

private:
    void TakeStick(VekTime dt, const TextRect& track);
    // False when a parent refused the notification.
    bool TakeDrag(const TextRect& track, const TextRect& knob);
    f32 CursorAlong() const;
};

}  // namespace Vek
