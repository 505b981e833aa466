/*
 * Announces one avatar and turns clicks and keys into a single set of codes. Setting the avatar id
 * fills the name and picture; after that OnEvent and UpdateAt both hand their codes to Act, which
 * closes this window, closes the avatars window with it, or stores the check box in the profile.
 */
#include "launcher/menu/lum_window_auto_research_avatar.h"

#include "engine/core/object/property.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "launcher/core/lum_profile.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_window_avatars.h"
#include "launcher/menu/lum_window_helpers.h"

namespace {

constexpr const char* kFrameFile = "frames\\avatar_researched.proto_frm";

void RegisterProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Controls", 0, Vek::kGuiWidgets, Vek::GUIWidget::StaticGetClass()));
    c->AddValueProperty(Vek::MakeGetSetProp<&LumWindowAutoResearchAvatar::GetAvatarID,
                                            &LumWindowAutoResearchAvatar::SetAvatarID>("AvatarID"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowAutoResearchAvatar, "LumWindowAutoResearchAvatar",
                    Vek::ClassSpec<LumWindowAutoResearchAvatar>().ByName().Stored().Props(&RegisterProps).Base<Vek::GUIFrame>())

LumWindowAutoResearchAvatar::LumWindowAutoResearchAvatar(const VekString& name) : Vek::GUIFrame(name) {
    LumImportFrameFile(this, kFrameFile);
    CenterFrame();
    m_QuoteLabel = LumFind<Vek::GUITextWidget>(this, "lblAvatarQuote");
}

LumWindowAutoResearchAvatar::~LumWindowAutoResearchAvatar() = default;

void LumWindowAutoResearchAvatar::SetAvatarID(const s32& id) {
    m_AvatarId = id;
    if (auto* name = LumFind<Vek::GUITextWidget>(this, "lblAvatarName")) {
        // For id 12 the label is the key "avatar_12", and m_Table marks it as a string table key.
        name->m_Table = true;
        name->SetLabel(LumKey("avatar_%d", id));
    }
    if (auto* avatar = LumFind<LumAvatarWidget>(this, "avWidget")) {
        avatar->SetAvatar(id);
        avatar->m_State = LumAvatarWidget::kLocked;
        avatar->m_bResearchedMark = 1;
    }
}

void LumWindowAutoResearchAvatar::CloseWindow() { LumStartDisappearing(this); }

void LumWindowAutoResearchAvatar::Act(s32 code, Vek::Object* sender) {
    if (code == kCloseBothEvent) {
        if (LumWindowAvatars* avatars = LumWindowAvatars::Get()) avatars->CloseWindow();
        CloseWindow();
    } else if (code == kCloseEvent) {
        CloseWindow();
    } else if (code == kCheckboxEvent) {
        auto* check = Vek::VekCast<Vek::GUICheckbox>(sender);
        // The box is stored inverted: ticking it turns the announcement off. Without a current
        // profile nothing is stored.
        if (LumProfile* profile = LumProfile::GetCurrent(); profile && check)
            profile->m_ShowAvatarAutoResearchedWindow = !check->m_Checked;
    }
    // Raised for every code, including those that match no branch.
    RaiseGuiEvent(Vek::kGuiEventButtonPressed);
}

bool LumWindowAutoResearchAvatar::OnEvent(Vek::Event& event) {
    // Events sent by this window stop here, so nothing it raises itself can lead back into Act.
    if (event.m_Sender == this) return false;
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        CenterFrame();
        return false;
    }
    if (event.Is(Vek::GUINotifyEvent::Kind)) Act(event.m_Param, event.m_Sender);
    return true;
}

bool LumWindowAutoResearchAvatar::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // Keys have no sender, and none is needed: only the check box code reads it.
    if (input.IsKeyPressed(27)) Act(kCloseEvent, nullptr);
    if (input.IsKeyPressed(13)) Act(kCloseBothEvent, nullptr);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    if (m_BlockInput) input.BlockForFrame();
    return true;
}
