/*
 * Lets the player rebind a key: a click gives the box the focus, and the next press seen by the
 * update is captured, checked against the forbidden keys and stored, after which the focus is
 * dropped. The label is derived from m_Key, so code that changes the key must call RefreshText
 * afterwards. Through the instance list a capture may also rewrite another box's key.
 */
#include "engine/gui/gui_key_select_box.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/gui/gui_fields.h"

#include <algorithm>

namespace Vek {

namespace {

constexpr u8 kKeyEscape = 27;
// The code an input method reports for the keys it processes.
constexpr u8 kKeyProcess = 229;
constexpr u8 kPadButtonKey = 255;

}  // namespace

VEK_IMPLEMENT_CLASS(GUIKeySelectBox, "GUIKeySelectBox", ClassSpec<GUIKeySelectBox>().ByName().Stored().Base<GUIInputbox>())

GUIKeySelectBox::GUIKeySelectBox(const VekString& name, f32 x, f32 y, f32 z, u8 key, s32 userValue,
                                 const VekString& namePrefix, const VekString& genericKeyTextId,
                                 const VekString& usedKeyTextId, const VekString& forbiddenKeyTextId, f32 width,
                                 f32 height)
    : GUIInputbox(name, x, y, z, width, height), m_NamePrefix(namePrefix), m_GenericKeyTextId(genericKeyTextId),
      m_UsedKeyTextId(usedKeyTextId), m_ForbiddenKeyTextId(forbiddenKeyTextId), m_UserValue(userValue), m_Key(key) {
    // The name lookup goes through the root, so the root must exist before a box is constructed.
    RefreshText();
}

// For these ranges the virtual-key code equals the character code, so 65 gives "A" directly. With
// the prefix "key_", code 13 looks up "key_13" and falls back to the generic text with 13 filled
// in.
void GUIKeySelectBox::RefreshText() {
    Root* root = Root::Get();
    const u32 k = m_Key;
    if ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z')) {
        m_Label = VekString(1, char(k));
        return;
    }
    const VekString code = IntToString(s32(k));
    const VekString id = m_NamePrefix + code;
    if (root->HasString(id)) {
        m_Label = root->GetString(id);
        return;
    }
    m_Label = FormatText(root->GetString(m_GenericKeyTextId), 1, code);
}

bool GUIKeySelectBox::IsForbidden(u8 key) const {
    return std::find(m_ForbiddenKeys.begin(), m_ForbiddenKeys.end(), key) != m_ForbiddenKeys.end();
}

u8 GUIKeySelectBox::CapturedKey() {
    const InputState& in = Root::Get()->GetInput();
    if (in.m_InputBlocked) return 0;
    // When several keys go down in one frame the lowest code wins: Control (17) beats A (65).
    for (u32 k = 0; k < kKeyCount; ++k)
        if (in.m_Keys[k] & kKeyPressed) return u8(k);
    // The caller has already seen a press, so finding none among the keys is taken to mean a pad
    // button.
    return kPadButtonKey;
}

void GUIKeySelectBox::Capture() {
    InputState& in = Root::Get()->GetInput();
    const u8 key = CapturedKey();
    if (key == kKeyProcess || IsForbidden(key)) {
        // A forbidden Escape cancels the wait.
        if (in.IsKeyDown(kKeyEscape)) {
            RefreshText();
            SetFocusedWidget(nullptr);
            in.BlockForFrame();
        }
        // The focus is kept here unless Escape dropped it above, so the box goes on waiting for
        // another key.
        m_Flash = true;
        m_FlashTimer = 2.0f;
        return;
    }
    // The swap must come before m_Key is overwritten. If this box holds 65 and captures 66 from
    // another, the other gets 65 and this one 66. Only the first match is changed.
    for (AutoInstanceList* entry : Instances()) {
        GUIKeySelectBox* other = Of(entry);
        if (other == this || other->m_Key != key) continue;
        other->m_Key = m_Key;
        other->RefreshText();
        break;
    }
    m_Key = key;
    RefreshText();
    SetFocusedWidget(nullptr);
}

bool GUIKeySelectBox::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Root* root = Root::Get();
    const InputState& in = root->GetInput();
    m_FlashTimer = std::max(0.0f, m_FlashTimer - dt);
    // The exact comparison works because the line above clamps the timer to 0.
    if (m_FlashTimer == 0) m_Flash = false;
    // Capturing precedes the click test, so the click that gives the box its focus is not itself
    // taken as the key.
    if (IsFocused() && m_Enabled && in.IsAnyKeyPressed()) Capture();
    m_Clicked = false;
    const TextRect box = GetRect(x, y, z);
    if (in.IsKeyPressed(VK_LBUTTON) && root->IsCursorInRect(box.m_Left, box.m_Top, box.m_Right, box.m_Bottom) &&
        TakeClick())
        return false;
    AdvanceBlink(dt);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateKeySelectBox(this, dt, x, y, z);
    // The input box's own update is bypassed, which keeps caret keys and pasting away from the
    // label.
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUIKeySelectBox::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawKeySelectBox(this, dt, x, y, z, clip) : true;
}

bool GUIKeySelectBox::Serialize(ObjectSerializator* ser) {
    if (!GUIInputbox::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 1;
    f.U8(version);
    // The signed value travels as u32 through a copy and is taken over only if the whole record
    // was read. The forbidden keys are not in the record and stay as they were.
    u32 userValue = u32(m_UserValue);
    f.String(m_NamePrefix).String(m_GenericKeyTextId).String(m_UsedKeyTextId).U8(m_Key).U32(userValue);
    if (f.Ok()) m_UserValue = s32(userValue);
    return f.Ok();
}

}  // namespace Vek
