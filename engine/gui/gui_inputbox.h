#pragma once
// The visible text entry box over the editing core: focus by click, caret
// keys (Left and Right with key repeat, Home, End), Control+V pastes the
// clipboard, caret blinking, hover glow, a password mode (the drawer shows
// one '*' per character), an optional multi-line mode (Enter breaks the
// line) and, with a pad in the store platform's big-screen mode, text typed
// on the platform's on-screen keyboard. Characters reach it only while it is
// enabled, focused and updated (shown).
//
// Record (after the editing core's): u8 version 4 (1..4), u8 has-font and
// the font's name, u32 filter colour, u8 enabled; v2: u8 password; v3: u8
// text navigation; v4: u8 multiple lines.

#include "engine/gui/gui_input_widget.h"

namespace Vek {

class VekExtPlatformFeaturesAPI;

class GUIInputbox : public GUIInputWidget {
    VEK_DECLARE_CLASS(GUIInputbox)
    explicit GUIInputbox(const VekString& name = VekString("unnamed"), f32 x = 10, f32 y = 10, f32 z = 0,
                         f32 width = 150, f32 height = 15);

    // False on a frame in which the box took a click.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;
    f32 GetHighlight() override { return m_HoverGlow; }
    // The box raises no focus codes of its own.
    void OnFocusGained(GUIWidget*) override {}
    void OnFocusLost(GUIWidget*) override {}
    // Passed on (true) unless the box is enabled and focused.
    bool OnChar(u32 codePoint) override;

    bool IsFocused() const { return GetFocusedWidget() == this; }
    // Reference counted: the new font gains a reference before the old one loses its.
    void SetFont(Font* font) { m_Font = font; }
    Font* GetFont() const { return m_Font.Get(); }

    RefPtr<Font> m_Font;
    // The caret shows while it is above 0.7; it runs to 1.2 and restarts.
    f32 m_BlinkTimer = 0;
    Color m_FilterColor;
    f32 m_HoverGlow = 0;
    bool m_Enabled = true;
    bool m_Password = false;
    f32 m_RepeatDelayTimer = 0;
    f32 m_RepeatStepTimer = 0;
    bool m_ArrowHeld = false;
    // Set for the frame of a click on the focused box; the drawer places the
    // caret at the click position then.
    bool m_Clicked = false;
    Point2D_f32 m_ClickPosition;
    bool m_MultipleLines = false;
    bool m_TextNavigation = true;
    // The root's frame of the last update: a box not updated in this frame
    // or the one before takes no characters.
    s32 m_UpdatedFrame = -2;

protected:
    // The store platform when it offers its on-screen keyboard, else null.
    static VekExtPlatformFeaturesAPI* PadKeyboard();
    // A click over the box: the focus, or the click position when focused.
    // True when the click was taken (the update then ends with false).
    bool TakeClick();
    // The caret's blink clock runs to 1.2 s and restarts.
    void AdvanceBlink(VekTime dt);

private:
    void TakeCaretKeys(VekTime dt);
};

}  // namespace Vek
