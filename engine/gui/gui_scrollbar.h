#pragma once
// The scroll bar: an integer scroll position over `total` elements of which
// `displayed` are shown at once, moved by the two arrow buttons, by dragging
// the thumb (or, with Smooth, anywhere along the bar), by a pad's thumbstick
// and by touch panning. With Smooth on the reported position follows the
// integer one through a critically damped spring, so an owner that draws at
// GetScrollPosition scrolls softly. The drawer draws it all.
//
// The size is (length, thickness) in both orientations: a vertical bar
// covers (x, y) to (x + thickness, y + length).
//
// Record (after the widget's): u8 version 6 (above 6 refused), u32 total,
// u32 position (not clamped), u8 enabled, u8 vertical; v2: u32 filter
// colour; v3: u32 displayed; v4: u8 smooth; v5 only: u8 bar-rect gate (adds
// input flag 1); v6: u32 input flags.

#include "engine/gui/gui_widget.h"

namespace Vek {

struct InputState;

enum GUIScrollbarInputFlag : u32 {
    // The stick scrolls only while the cursor is over the bar, and the whole
    // bar lights up under the cursor.
    kScrollbarStickOverBar = 1,
    // The stick scrolls only while the cursor is over the nearest frame.
    kScrollbarStickOverFrame = 2,
    // The stick scrolls outside pad navigation too.
    kScrollbarStickAlways = 4,
    kScrollbarLeftStick = 8,
};

class GUIScrollbar : public GUIWidget {
    VEK_DECLARE_CLASS(GUIScrollbar)
    explicit GUIScrollbar(const VekString& name = VekString("unnamed"), f32 x = 10, f32 y = 10, f32 z = 0,
                          f32 length = 150, f32 thickness = 15);

    // False when a parent refused a notification.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;
    f32 GetHighlight() override { return m_Highlight; }

    // Position = min(p, total - displayed); with Smooth the reported
    // position animates toward it.
    void SetScrollPosition(u32 p);
    // The animated position while animating, else the integer one.
    u32 GetScrollPosition() const;
    // Total = max(n, 1); a position beyond the new total moves back.
    void SetResolution(u32 n);
    u32 GetResolution() const { return m_Total; }
    // The smooth position jumps to the integer one.
    void SetSmooth(bool smooth);
    bool GetSmooth() const { return m_Smooth; }

    // total - displayed as a signed number.
    s32 GetRange() const { return s32(m_Total - m_Displayed); }
    // The element the thumb stands at (the animated one with Smooth), kept
    // inside the range so that the thumb never leaves its track.
    u32 GetThumbIndex() const;
    // The thumb's length along the bar: the thickness while total <= 1, else
    // the displayed share of the track.
    f32 GetThumbLength() const;
    // Pixels per element of the thumb's way; 0 when everything is displayed.
    f32 GetThumbStep() const;
    // The thumb at (x0, y0) moved d pixels along; a horizontal one `across` high.
    TextRect GetThumbRect(f32 x0, f32 y0, f32 across, f32 d) const;
    // The bar without its arrow squares.
    TextRect GetBarRect(f32 x0, f32 y0) const;
    // The arrow square at the start or at the end of the bar.
    TextRect GetArrowRect(f32 x0, f32 y0, bool atEnd) const;

    Color m_FilterColor;
    u32 m_Total = 10;
    u32 m_Displayed = 1;
    u32 m_ScrollPos = 0;
    f32 m_SmoothPosition = 0;
    f32 m_SmoothVelocity = 0;
    f32 m_Highlight = 1.0f;
    f32 m_PadRemainder = 0;
    f32 m_PadSpeed = 1.0f;
    s32 m_GrabOffset = 0;
    bool m_Dragging = false;
    bool m_DisplayArrows = true;
    bool m_Vertical = true;
    bool m_Enabled = true;
    bool m_Smooth = true;
    bool m_Animating = false;
    u32 m_InputFlags = kScrollbarStickOverFrame;
    TextRect m_TouchArea;
    bool m_TouchAreaValid = false;

private:
    bool Notify();
    void StepSpring(VekTime dt);
    bool StickGateOpen(f32 x0, f32 y0);
    void TakeStick(VekTime dt, f32 x0, f32 y0);
    // The position moves to p (an element) with a notification when it changes.
    bool MoveTo(s64 p);
    bool TakeArrows(f32 x0, f32 y0);
    bool TakeTouch(VekTime dt, const TextRect& thumb);
    bool TakeDrag(f32 x0, f32 y0, const TextRect& thumb);
    // The cursor coordinate along the bar.
    f32 CursorAlong() const;
};

}  // namespace Vek
