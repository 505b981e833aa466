/*
 * Turns keys, clicks, the clipboard and the platform's on-screen keyboard into caret moves and
 * text, and leaves all drawing to the current drawer. Typed characters arrive separately through
 * OnChar, which compares the frame number stamped by the update with the root's to tell whether
 * the box is still live. Accepted characters go on to the editing core, whose label and caret
 * offset are the state shared by both paths.
 */
#include "engine/gui/gui_inputbox.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/gui/gui_fields.h"
#include "engine/platform/app/window_system.h"
#include "engine/platform/online/steam_platform_features_api.h"

#include <algorithm>

namespace Vek {

namespace {

void RegisterInputboxProps(CppClass* c) {
    using I = GUIInputbox;
    c->AddValueProperty(MakeMemberGetSetProp<&I::m_FilterColor>("Filter Color"));
    c->AddValueProperty(MakeGetSetProp<&I::GetFont, &I::SetFont>("Font"));
    c->AddValueProperty(MakeMemberGetSetProp<&I::m_Enabled>("Enabled"));
    c->AddValueProperty(MakeMemberGetSetProp<&I::m_TextNavigation>("Text Navigation"));
    c->AddValueProperty(MakeMemberGetSetProp<&I::m_MultipleLines>("Enable multiple lines"));
}

enum CaretKey : u32 {
    kKeyControl = 0x11,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyLeft = 0x25,
    kKeyRight = 0x27,
    kKeyV = 0x56,
};

// Seconds. With updates of 0.016 s a held arrow, once past the delay, steps when the step timer
// reaches 0.032 and carries 0.007 over. At most one step is made per update, so slow frames repeat
// more slowly.
constexpr f32 kRepeatDelay = 0.5f;
constexpr f32 kRepeatStep = 0.025f;

// The interface's GetDisplayText: one '*' per character in password mode.
VekString DisplayTextDefault(IGUIDrawer*, GUIInputbox* box) {
    // Characters are counted, not UTF-8 bytes, so a two-byte letter still shows as one '*'.
    if (!box->m_Password) return box->GetLabel();
    return VekString(Utf8CharCount(box->GetLabel()), '*');
}

// The comma expression exists to run the hook call during static initialization; the bool itself
// carries no information.
const bool s_DisplayTextFilled = (SetHookIfEmpty(GetGUIFrameworkHooks().m_GetDisplayText, &DisplayTextDefault), true);

}  // namespace

VEK_IMPLEMENT_CLASS(GUIInputbox, "GUIInputbox",
                    ClassSpec<GUIInputbox>().ByName().Stored().Props(&RegisterInputboxProps).Base<GUIInputWidget>())

GUIInputbox::GUIInputbox(const VekString& name, f32 x, f32 y, f32 z, f32 width, f32 height)
    : GUIInputWidget(name, x, y, z) {
    m_Size = Point2D_f32(width, height);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) {
        m_Font = drawer->GetFont(0);
        m_FilterColor = drawer->GetColor(kGuiColorFilter);
    }
}

bool GUIInputbox::OnChar(u32 codePoint) {
    // A box its window no longer updates (hidden, or gone with the window)
    // passes the characters on, even with the focus it kept.
    const s32 sinceUpdate = Root::Get()->m_FrameCounter - m_UpdatedFrame;
    // A difference of 1 is accepted because characters may arrive before this frame's update. The
    // stamp starts at -2, so even on frame 0 a box that was never updated gives 2 and refuses.
    if (!m_Enabled || !IsFocused() || sinceUpdate < 0 || sinceUpdate > 1) return true;
    if (m_MultipleLines && codePoint == 13) codePoint = 10;
    return GUIInputWidget::OnChar(codePoint);
}

VekExtPlatformFeaturesAPI* GUIInputbox::PadKeyboard() {
    auto* platform = dynamic_cast<VekExtPlatformFeaturesAPI*>(Root::Get()->GetStorePlatform());
    return platform && platform->IsBigPictureWithPad() ? platform : nullptr;
}

// Moves the caret in characters, the unit of GetTextLength, and clamps it: with five characters it
// stays within -5..0. The repeat timers run first, so a fresh press below can still restart them.
void GUIInputbox::TakeCaretKeys(VekTime dt) {
    const InputState& in = Root::Get()->GetInput();
    bool stepDue = false;
    if (m_ArrowHeld) {
        m_RepeatDelayTimer += dt;
        if (m_RepeatDelayTimer >= kRepeatDelay) {
            m_RepeatStepTimer += dt;
            if (m_RepeatStepTimer >= kRepeatStep) {
                m_RepeatStepTimer -= kRepeatStep;
                stepDue = true;
            }
        }
    }
    if (!m_TextNavigation) return;
    if (in.IsKeyPressed(kKeyLeft) || in.IsKeyPressed(kKeyRight)) {
        m_ArrowHeld = true;
        stepDue = true;
        m_RepeatDelayTimer = m_RepeatStepTimer = 0;
    } else if (in.IsAnyKeyPressed()) {
        m_ArrowHeld = false;
    }
    // Releasing either arrow ends the repeat, even while the other one is still down.
    if (in.IsKeyReleased(kKeyLeft) || in.IsKeyReleased(kKeyRight)) m_ArrowHeld = false;
    const s32 length = s32(GetTextLength());
    if (stepDue) {
        // Just above the 0.7 threshold, so the caret is visible at once and stays so while a held
        // arrow keeps stepping.
        m_BlinkTimer = 0.71f;
        if (in.IsKeyDown(kKeyLeft))
            m_CaretOffset = std::max(m_CaretOffset - 1, -length);
        else if (in.IsKeyDown(kKeyRight))
            m_CaretOffset = std::min(m_CaretOffset + 1, 0);
    }
    if (in.IsKeyPressed(kKeyHome)) m_CaretOffset = -length;
    if (in.IsKeyPressed(kKeyEnd)) m_CaretOffset = 0;
}

bool GUIInputbox::TakeClick() {
    InputState& in = Root::Get()->GetInput();
    if (IsFocused()) {
        m_Clicked = true;
        m_ClickPosition = Point2D_f32(f32(in.m_CursorX), f32(in.m_CursorY));
        in.BlockForFrame();
        return true;
    }
    // Only a box that gets the focus while no widget held it takes the click.
    if (!SetFocusedWidget(this)) return false;
    // A new focus starts with the caret after the last character; only later clicks record a
    // position.
    m_CaretOffset = 0;
    in.BlockForFrame();
    return true;
}

void GUIInputbox::AdvanceBlink(VekTime dt) {
    m_BlinkTimer += dt;
    if (m_BlinkTimer > 1.2f) m_BlinkTimer = 0;
}

bool GUIInputbox::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Root* root = Root::Get();
    // Stamped before anything else because the on-screen keyboard text below goes through OnChar,
    // which refuses characters for a box with an old stamp.
    m_UpdatedFrame = root->m_FrameCounter;
    InputState& in = root->GetInput();
    const TextRect box = GetRect(x, y, z);
    if (IsFocused() && m_Enabled) {
        TakeCaretKeys(dt);
        if (in.WasKeyDown(kKeyControl) && in.IsKeyPressed(kKeyV)) {
            in.BlockForFrame();
            PasteText(GetClipboardText());
        }
    }
    if (IsFocused()) {
        if (VekExtPlatformFeaturesAPI* pad = PadKeyboard()) {
            const VekString entered = pad->GetEnteredText();
            if (!entered.empty()) {
                // The entered text replaces the old one. The caret must return to 0 with it, since
                // an offset such as -5 would lie outside an empty text.
                m_CaretOffset = 0;
                m_Label.clear();
                for (u32 c : Utf8CodePoints(entered)) OnChar(c);
            }
        }
    }
    const bool over = root->IsCursorInRect(box.m_Left, box.m_Top, box.m_Right, box.m_Bottom);
    // The glow changes by 8 per second, so a full fade takes 0.125 s.
    m_HoverGlow = over ? std::min(1.0f, m_HoverGlow + 8 * dt) : std::max(0.0f, m_HoverGlow - 8 * dt);
    m_Clicked = false;
    if (m_Enabled && over && in.IsKeyPressed(VK_LBUTTON)) {
        if (VekExtPlatformFeaturesAPI* pad = PadKeyboard()) {
            Log(kLogInfo, "SHOWING INPUT ");
            pad->ShowGamepadTextInput(false, false, 14, m_Label);
        }
        // The click frame skips the drawer's update, and the next update clears m_Clicked first,
        // so the drawer meets the flag only while drawing.
        if (TakeClick()) return false;
    }
    AdvanceBlink(dt);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateInputbox(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUIInputbox::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawInputbox(this, dt, x, y, z, clip) : true;
}

// The same calls load and save. On loading, the stored version replaces the 4, and fields newer
// than it keep their present values: a version 2 record sets the password mode but leaves
// navigation and multiple lines alone.
bool GUIInputbox::Serialize(ObjectSerializator* ser) {
    if (!GUIInputWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 4;
    f.U8(version);
    if (!f.Ok() || version == 0 || version > 4) return false;
    f.FontRef(m_Font).U32(m_FilterColor.m_Value).Bool(m_Enabled);
    if (version >= 2) f.Bool(m_Password);
    if (version >= 3) f.Bool(m_TextNavigation);
    if (version >= 4) f.Bool(m_MultipleLines);
    return f.Ok();
}

}  // namespace Vek
