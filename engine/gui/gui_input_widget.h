#pragma once
// The editing core of the text entry: it receives typed characters from the
// root (a character receiver from construction to destruction), keeps the
// text in the widget label as UTF-8, at most `max length` characters long,
// accepts only its allowed characters (a list of the code point 0 alone
// accepts every character, an empty list none; a backslash never), and
// tells its parents about every change. The caret counts characters back
// from the end of the text: 0 after the last one, -length before the first.
// Only whole Unicode scalar values are ever inserted, typed or pasted.
//
// Record (after the widget's, whose label holds the text): u8 version 2
// (1 and 2), u32 max length; v2: u32 count and that many u32 code points.

#include "engine/gui/gui_widget.h"

#include <vector>

namespace Vek {

class GUIInputWidget : public GUIWidget, public ICharEventReceiver {
    VEK_DECLARE_CLASS(GUIInputWidget)
    explicit GUIInputWidget(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0);
    ~GUIInputWidget() override;

    bool Serialize(ObjectSerializator* ser) override;
    // The editing step; the character is always consumed (false).
    bool OnChar(u32 codePoint) override;

    // A longer text is cut to its first n characters (GUITextChangedEvent).
    void SetMaxLength(u32 n);
    u32 GetMaxLength() const { return m_MaxLength; }
    // The code points of the UTF-8 text, in order.
    void SetAllowedCharacters(const VekString& characters);
    bool IsCharacterAllowed(u32 codePoint) const;
    u32 GetTextLength() const;
    // Inserts the text's characters at the caret as if they were typed,
    // each through the filter and the length limit (the first one that
    // does not fit ends the paste with GUITextFullEvent); backspace and
    // Enter in it are passed over, and so are bytes of broken sequences.
    void PasteText(const VekString& text);
    // Within -length..0.
    void SetCaretOffset(s32 offset);
    s32 GetCaretOffset() const { return m_CaretOffset; }

    u32 m_MaxLength = 20;
    std::vector<u32> m_AllowedChars;
    s32 m_CaretOffset = 0;

protected:
    enum class Insert { kDone, kRefused, kFull };
    // Steps 3 to 5 of the editing step: the character goes in before the
    // caret when it is allowed and fits.
    Insert InsertChar(u32 codePoint);
    // Drawer code, then the event to the parents.
    void Report(s32 code, Event& event);
};

}  // namespace Vek
