#pragma once
// The push button: reacts once its appear animation is nearly done (anim
// timer above 0.75) and while enabled; a press and a release over it
// activate it (a GUINotifyEvent to the parents, or a GUIAltNotifyEvent for a
// release by another than the left button in pad mode); a toggle button
// stays down after one click and comes up with the next.
//
// Record (after the widget's): u8 version 1, font, u32 filter colour, u8
// enabled, f32 anim timer, u8 toggle.

#include "engine/gui/gui_widget.h"

namespace Vek {

struct InputState;

class GUIButton : public GUIWidget {
    VEK_DECLARE_CLASS(GUIButton)
    explicit GUIButton(const VekString& name = VekString("unnamed"), f32 x = 10, f32 y = 10, f32 z = 0, s32 eventId = 0,
                       f32 animTimer = 1, bool enabled = true, bool table = false, f32 width = 200, f32 height = 40);

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;
    f32 GetHighlight() override { return m_Hover; }

    void SetFont(Font* font) { m_Font = font; }
    Font* GetFont() const { return m_Font.Get(); }

    RefPtr<Font> m_Font;
    // Negative: waiting; 0..1: appearing; 1: shown.
    f32 m_AnimTimer;
    Color m_FilterColor;
    f32 m_Hover = 0;
    bool m_Pressed = false;
    bool m_Enabled;
    bool m_Toggle = false;
    // The last press started from the released state.
    bool m_FreshPress = false;

private:
    // The press and release over the button; false when a parent refused the notification.
    bool TakeClick(InputState& input, bool padMode);
};

}  // namespace Vek
