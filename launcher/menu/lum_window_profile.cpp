/*
 * Runs the dialog that asks for a profile name, from typing to the change in the save manager.
 * Setup binds the frame's widgets by name and picks the texts for one of three modes; it has to
 * come after the constructor or Import, since both drop those pointers. UpdateAt turns keys into
 * the buttons' own events, OnEvent hands them on, and Confirm trims and checks the name before it
 * creates or renames. A refusal ends in ShowWarning, whose label and timer are then run down by
 * FadeWarning from UpdateAt.
 */
#include "launcher/menu/lum_window_profile.h"

#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_profile.h"
#include "launcher/menu/lum_pedestal.h"
#include "launcher/menu/lum_window_manage_profiles.h"
#include "launcher/menu/lum_window_util.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kFrameFile = "frames\\profile.proto_frm";
constexpr const char* kWarningName = "lblWarning";
constexpr f32 kWarningSeconds = 4.0f;
constexpr s32 kCancelEvent = 1;
constexpr s32 kOkEvent = 2;
constexpr s32 kInputEvent = 3;

// Cuts white space at both ends and keeps it inside: "  Al B " has its first other character at 2
// and its last at 5, so 4 characters remain.
VekString Trim(const VekString& text) {
    const char* space = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(space);
    if (first == VekString::npos) return VekString();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Names the systems that may hold the save area keep for devices.
bool IsDeviceName(const VekString& name) {
    // The part before the first dot decides, so "nul.save" is caught as well; without a dot, find
    // gives npos and the whole name is taken.
    VekString stem = name.substr(0, name.find('.'));
    // The parameter is unsigned because toupper is undefined for negative values, which UTF-8
    // bytes can be where char is signed.
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    for (const char* reserved : {"CON", "PRN", "AUX", "NUL"})
        if (stem == reserved) return true;
    // COM1 to COM9 and LPT1 to LPT9 match; "COM0" and "COM10" do not, the latter because its stem
    // has five characters.
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

}  // namespace

const char* LumProfileNameRefusal(const VekString& name) {
    // The empty test has to come first: front() and back() below need at least one character.
    if (name.empty()) return "wnd_prof_msg_name_empty";
    // Characters and bytes are limited apart, because a UTF-8 character can take up to four bytes:
    // sixteen of them may need 64.
    if (Vek::Utf8CharCount(name) > LumWindowProfile::kMaxNameLength || name.size() > kLumMaxProfileNameBytes)
        return "wnd_prof_msg_name_too_long";
    // The dot tests also rule out "." and "..". The log says that the name is reserved, while the
    // window shows the same text as for an empty name.
    if (name.front() == '.' || name.back() == '.' || IsDeviceName(name)) {
        Vek::Root::Get()->Log(Vek::kLogError, "LumWindowProfile -> refused the name \"%s\": it is reserved",
                              name.c_str());
        return "wnd_prof_msg_name_empty";
    }
    return LumIsValidPlayerName(name) ? nullptr : "wnd_prof_msg_name_empty";
}

VEK_IMPLEMENT_CLASS(LumWindowProfile, "LumWindowProfile",
                    Vek::ClassSpec<LumWindowProfile>().ByName().Base<Vek::GUIFrame>())

LumWindowProfile::LumWindowProfile(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    ResetMembers();
    LumReplaceFrameContents(this, 0, kFrameFile);
    // Buttons and texts as pad targets, once; the last one is selected.
    std::vector<Vek::Object*> children;
    EnumObjects(Vek::kGuiWidgets, children);
    const f32 fx = m_Position.m_X, fy = m_Position.m_Y;
    for (Vek::Object* child : children) {
        const auto id = reinterpret_cast<std::uintptr_t>(child);
        if (auto* button = Vek::VekCast<Vek::GUIButton>(child)) {
            if (!button->m_Enabled) continue;
            const f32 x = fx + button->m_Position.m_X, y = fy + button->m_Position.m_Y;
            m_PadLayer->AddTarget(true, id, true, -1, x + 20, y + 20, x, y, x + button->m_Size.m_X,
                                  y + button->m_Size.m_Y, 0, 0);
        } else if (auto* text = Vek::VekCast<Vek::GUITextWidget>(child)) {
            const f32 x = fx + text->m_Position.m_X, y = fy + text->m_Position.m_Y;
            m_PadLayer->AddTarget(true, id, true, -1, x + 40, y + 70, x + 30, y + 60, x + 80, y + 60 + text->m_Size.m_Y,
                                  0, 0);
        }
    }
}

LumWindowProfile::~LumWindowProfile() = default;

void LumWindowProfile::ResetMembers() {
    m_CancelButton = m_OkButton = nullptr;
    m_Message = nullptr;
    m_Input = nullptr;
    m_Mode = kModeNew;
    m_Profile = nullptr;
    m_WarningTimer = -1;
}

bool LumWindowProfile::Import(u32 format, const VekString& path) {
    ResetMembers();
    return LumReplaceFrameContents(this, format, path);
}

// The profile is held by a plain pointer and must stay alive while the window may rename it; the
// pedestal is held by a counted reference.
void LumWindowProfile::Setup(s32 mode, LumProfile* profile, LumPedestal* pedestal) {
    m_Mode = mode;
    m_Profile = profile;
    m_Pedestal = pedestal;
    m_WarningTimer = -1;
    m_CancelButton = LumFindWidget<Vek::GUIButton>(this, "btnCancel");
    m_OkButton = LumFindWidget<Vek::GUIButton>(this, "btnOk");
    m_Message = LumFindWidget<Vek::GUITextWidget>(this, "lblMsg");
    m_Input = LumFindWidget<Vek::GUIInputbox>(this, "txtProfName");
    if (m_Input) {
        m_Input->SetLabel(VekString());
        m_Input->SetMaxLength(kMaxNameLength);
        m_Input->SetEventID(kInputEvent);
    }
    struct Texts {
        const char* m_Title;
        const char* m_Message;
    };
    // Indexed by mode, so the rows must keep the order of the Mode enum. A mode outside 0 to 2
    // leaves title and message as they are.
    static const Texts kTexts[] = {{"wnd_prof_title_new", "wnd_prof_msg_new"},
                                   {"wnd_prof_title_new_beta", "wnd_prof_msg_new_beta"},
                                   {"wnd_prof_title_ren", "wnd_prof_msg_rename"}};
    if (mode >= kModeNew && mode <= kModeRename) {
        SetLabel(kTexts[mode].m_Title);
        if (m_Message) m_Message->SetLabel(kTexts[mode].m_Message);
        if (mode == kModeRename && m_Input && profile) m_Input->SetLabel(profile->GetName());
    }
    if (m_Input) {
        m_Input->SetAllowedCharacters(Vek::Root::Get()->GetString("supported_input_characters"));
        Vek::GUIWidget::SetFocusedWidget(m_Input);
    }
    if (m_CancelButton) m_CancelButton->SetEventID(kCancelEvent);
    if (m_OkButton) m_OkButton->SetEventID(kOkEvent);
    CenterFrame();
}

bool LumWindowProfile::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUITextFullEvent::Kind) && event.m_Param == kInputEvent) {
        ShowWarning(kWarningSeconds, "wnd_prof_msg_name_too_long");
    } else if (event.Is(Vek::GUINotifyEvent::Kind)) {
        if (event.m_Param == kCancelEvent) Close(false);
        if (event.m_Param == kOkEvent) Confirm();
    }
    return true;
}

// Works in order: trim, refuse bad names, refuse names in use, then change the save manager. A
// refusal leaves the window open for another try, with the trimmed text in the input.
void LumWindowProfile::Confirm() {
    if (!m_Input) return;
    const VekString name = Trim(m_Input->GetLabel());
    m_Input->SetLabel(name);
    if (const char* refusal = LumProfileNameRefusal(name)) {
        ShowWarning(kWarningSeconds, refusal);
        return;
    }
    Vek::SaveManager* saves = Vek::SaveManager::Get();
    if (m_Mode == kModeNew || m_Mode == kModeNewBeta) {
        if (!saves->IsProfileNameFree(name)) {
            ShowWarning(kWarningSeconds, "wnd_prof_msg_exists");
            return;
        }
        // The local reference keeps the new profile alive through the insertion and the calls
        // after it, and lets go of it on return if the insertion fails.
        Vek::RefPtr<LumProfile> profile(new LumProfile(name, m_Mode == kModeNewBeta));
        if (saves->InsertObject(profile.Get(), VEK_GROUP_DEFAULT, 1) == VEK_GROUP_NONE) {
            ShowWarning(kWarningSeconds, "wnd_prof_msg_name_empty");
            return;
        }
        saves->SetCurrentProfile(profile.Get());
        saves->Save();
        RefreshProfileList(false);
        // Close may let go of the last other reference to this window, and m_Mode and m_Pedestal
        // are still read after it.
        Vek::RefPtr<LumWindowProfile> self(this);
        Close(false);
        if (m_Mode == kModeNewBeta && m_Pedestal) m_Pedestal->OnClick(0);
        return;
    }
    if (m_Mode != kModeRename) return;
    if (!m_Profile) {
        Close(false);
        return;
    }
    Vek::Object* existing = saves->FindObject(name, nullptr, VEK_GROUP_MULTIPLE);
    // Finding the profile itself is no clash: confirming an unchanged name passes here, skips the
    // rename below and just closes.
    if (existing && existing != m_Profile) {
        ShowWarning(kWarningSeconds, "wnd_prof_msg_exists");
        return;
    }
    if (name != m_Profile->GetName()) {
        // The old name is copied because old.c_str() must stay valid while the rename replaces it.
        const VekString old = m_Profile->GetName();
        saves->RenameProfile(name, old.c_str(), false);
    }
    Close(false);
    RefreshProfileList(true);
}

void LumWindowProfile::RefreshProfileList(bool keepPosition) {
    if (LumWindowManageProfiles* manager = LumWindowManageProfiles::Get()) manager->FillList(keepPosition);
}

// Finds the label by its name, so no pointer to it is kept. A failed removal ends the loop, which
// would otherwise find the same label again and again.
void LumWindowProfile::RemoveWarnings() {
    while (Vek::Object* warning = FindObject(kWarningName, nullptr, VEK_GROUP_MULTIPLE))
        if (!RemoveObject(warning, VEK_GROUP_MULTIPLE)) break;
}

void LumWindowProfile::ShowWarning(f32 duration, const char* key) {
    if (!m_Input) return;
    RemoveWarnings();
    auto* warning = new Vek::GUITextWidget(kWarningName, key, true);
    warning->SetFont(GetFont());
    warning->m_Color = Vek::Color(0xFFFF4040u);
    warning->SetAutoWrap(true);
    const Vek::Point3D_f32 at = m_Input->m_Position;
    // Placed one and a half input heights below the input's top: an input at y 100 with height 20
    // puts the label at 130.
    warning->SetPosition(Vek::Point3D_f32(at.m_X, at.m_Y + 1.5f * m_Input->m_Size.m_Y, at.m_Z));
    warning->SetSize(m_Input->m_Size.m_X, m_Input->m_Size.m_Y);
    InsertObject(warning, Vek::kGuiWidgets, 1);
    m_WarningTimer = duration;
}

void LumWindowProfile::FadeWarning(VekTime dt) {
    if (m_WarningTimer <= 0) return;
    m_WarningTimer -= dt;
    if (m_WarningTimer <= 0) {
        RemoveWarnings();
        return;
    }
    if (m_WarningTimer > 1) return;
    // Smooth curve over the last second, with t running from 2 down to 0: 1 s left gives t = 2 and
    // e = 1, 0.5 s gives 0.5, and 0.25 s gives 0.125.
    const f32 t = 2 * m_WarningTimer;
    const f32 e = t < 1 ? 0.5f * t * t : -0.5f * ((t - 1) * (t - 3) - 1);
    if (auto* warning = LumFindWidget<Vek::GUITextWidget>(this, kWarningName)) {
        Vek::Color& c = warning->m_Color;
        c.m_Value = (c.m_Value & 0x00FFFFFFu) | (u32(f32(c.m_Value >> 24) * e) << 24);
    }
}

bool LumWindowProfile::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<LumWindowProfile> self(this);
    if (LumEscapePressed()) LumNotifySelf(this, kCancelEvent);
    if (LumEnterPressed()) LumNotifySelf(this, kOkEvent);
    if (LumClickedOutsideInLauncher(this, x, y, z)) {
        Close(true);
        return false;
    }
    if (LumPadButtonPressed(Vek::kPadB)) {
        LumBlockInput();
        Close(false);
        return true;
    }
    FadeWarning(dt);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return true;
}
