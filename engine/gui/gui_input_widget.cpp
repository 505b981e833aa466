/*
 * Implements a single text field that receives characters from the root and edits the widget's
 * label. Typed and pasted characters share InsertChar, which filters them, enforces the length
 * limit and reports the result. Lengths and the caret are counted in characters while the label is
 * stored as UTF-8, so each edit first turns a character position into a byte position. The caret
 * is kept as a distance back from the end of the text, so it need not move when text before it
 * changes.
 */
#include "engine/gui/gui_input_widget.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"

#include <algorithm>

namespace Vek {

namespace {

void RegisterInputWidgetProps(CppClass* c) {
    using I = GUIInputWidget;
    c->AddValueProperty(MakeGetSetProp<&I::GetMaxLength, &I::SetMaxLength>("Max Label Length"));
}

constexpr u32 kCharBackspace = 8;
constexpr u32 kCharEnter = 13;
constexpr u32 kCharBackslash = 92;

const char* const kDefaultAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

VEK_IMPLEMENT_CLASS(
    GUIInputWidget, "GUIInputWidget",
    ClassSpec<GUIInputWidget>().Props(&RegisterInputWidgetProps).Base<GUIWidget>().Base<ICharEventReceiver>())

GUIInputWidget::GUIInputWidget(const VekString& name, f32 x, f32 y, f32 z) : GUIWidget(name, x, y, z) {
    SetAllowedCharacters(kDefaultAllowed);
    Root::Get()->AddCharReceiver(this);
}

// Undoes the constructor's registration, so the root delivers no characters to a destroyed widget.
GUIInputWidget::~GUIInputWidget() { Root::Get()->RemoveCharReceiver(this); }

void GUIInputWidget::SetAllowedCharacters(const VekString& characters) { m_AllowedChars = Utf8CodePoints(characters); }

bool GUIInputWidget::IsCharacterAllowed(u32 codePoint) const {
    // A list holding only code point 0 lets every character through; an empty list lets none
    // through.
    if (m_AllowedChars.size() == 1 && m_AllowedChars[0] == 0) return true;
    return std::find(m_AllowedChars.begin(), m_AllowedChars.end(), codePoint) != m_AllowedChars.end();
}

u32 GUIInputWidget::GetTextLength() const { return Utf8CharCount(m_Label); }

// 0 is the end of the text and minus the length is its start: with five characters the range is -5
// to 0.
void GUIInputWidget::SetCaretOffset(s32 offset) { m_CaretOffset = std::clamp<s32>(offset, -s32(GetTextLength()), 0); }

void GUIInputWidget::SetMaxLength(u32 n) {
    m_MaxLength = n;
    if (GetTextLength() <= n) return;
    m_Label = Utf8Prefix(m_Label, n);
    // The shorter text may no longer reach back as far as the caret: at -4, a cut to three
    // characters moves it to -3.
    SetCaretOffset(m_CaretOffset);
    GUITextChangedEvent changed(m_EventID, this);
    NotifyParents(changed);
}

void GUIInputWidget::Report(s32 code, Event& event) {
    RaiseGuiEvent(code);
    NotifyParents(event);
}

GUIInputWidget::Insert GUIInputWidget::InsertChar(u32 codePoint) {
    // Backslash is refused even when the allowed list contains it. This test precedes the length
    // check, so a refused character never reports a full field.
    if (codePoint == kCharBackslash || !IsUnicodeScalar(codePoint) || !IsCharacterAllowed(codePoint))
        return Insert::kRefused;
    const u32 length = GetTextLength();
    if (length >= m_MaxLength) {
        GUITextFullEvent full(m_EventID, this);
        Report(kGuiEventTextFull, full);
        return Insert::kFull;
    }
    // Before the caret, which keeps its distance from the end.
    const s32 caret = std::clamp<s32>(m_CaretOffset, -s32(length), 0);
    // Byte index of the caret: in "añb" with the caret at -1, the two characters before it take
    // three bytes, so the insertion goes to index 3.
    const size_t at = Utf8Prefix(m_Label, u32(s32(length) + caret)).size();
    m_Label.insert(at, Utf8Encode(codePoint));
    GUITextChangedEvent changed(m_EventID, this);
    Report(kGuiEventTextChanged, changed);
    return Insert::kDone;
}

bool GUIInputWidget::OnChar(u32 codePoint) {
    if (codePoint == kCharBackspace) {
        if (m_Label.empty()) return false;
        const u32 length = GetTextLength();
        const s32 caret = std::clamp<s32>(m_CaretOffset, -s32(length), 0);
        const u32 before = u32(s32(length) + caret);
        if (before > 0) {
            // Removes the whole character before the caret, however many bytes it has: in "añb"
            // with the caret at -1, two bytes go from index 1.
            const size_t from = Utf8Prefix(m_Label, before - 1).size();
            m_Label.erase(from, Utf8Prefix(m_Label, before).size() - from);
        }
        GUITextChangedEvent changed(m_EventID, this);
        Report(kGuiEventTextChanged, changed);
        return false;
    }
    if (codePoint == kCharEnter) {
        GUINotifyEvent enter(m_EventID, this);
        Report(kGuiEventTextEnter, enter);
        return false;
    }
    InsertChar(codePoint);
    return false;
}

// Refused characters are skipped and the rest still go in. The first one that meets a full field
// ends the paste, so the full event is reported once at most.
void GUIInputWidget::PasteText(const VekString& text) {
    for (u32 c : Utf8CodePoints(text)) {
        if (c == kCharBackspace || c == kCharEnter) continue;
        if (InsertChar(c) == Insert::kFull) return;
    }
}

bool GUIInputWidget::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 2;
    f.U8(version);
    if (!f.Ok() || version == 0 || version > 2) return false;
    f.U32(m_MaxLength);
    // Version 1 records carry no list, so loading one leaves the current allowed characters in
    // place.
    if (version >= 2) {
        u32 count = u32(m_AllowedChars.size());
        f.U32(count);
        if (f.IsLoading()) {
            // Read one by one: a damaged count ends with the data.
            m_AllowedChars.clear();
            for (u32 i = 0; i < count && f.Ok(); ++i) {
                u32 c = 0;
                if (f.U32(c).Ok()) m_AllowedChars.push_back(c);
            }
        } else {
            for (u32& c : m_AllowedChars) f.U32(c);
        }
    }
    if (!f.Ok()) return false;
    if (f.IsLoading()) {
        // The stored text holds whole characters within the limit only.
        VekString text;
        for (u32 c : Utf8CodePoints(m_Label)) text += Utf8Encode(c);
        m_Label = Utf8Prefix(text, m_MaxLength);
        SetCaretOffset(m_CaretOffset);
    }
    return true;
}

}  // namespace Vek
