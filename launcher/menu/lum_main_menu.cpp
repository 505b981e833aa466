/*
 * Runs the launcher's main menu from its opening to the hand-over to a game. Update drives the
 * opening with countdowns for the logo, the welcome step and the pedestals; holding a key or
 * coming back from a game raises a black cover instead, behind which Reveal shows them at once.
 * HandOver takes in the object that follows, and Update keeps it running until it moves to the
 * menu's parent and the menu leaves. Hooks let the rest of the launcher create the menu and reach
 * the feedback button, and GainControl sets up the loading after a game.
 */
#include "launcher/menu/lum_main_menu.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_feedback_button.h"
#include "launcher/menu/lum_feedback_window.h"
#include "launcher/menu/lum_window_avatar_unlock.h"

#include "engine/core/object/property.h"
#include "engine/core/resources/resource_task.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/input/steam_input_source.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_icon_helper.h"
#include "launcher/core/lum_loader.h"
#include "launcher/core/lum_loading_progress.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_feedback_button.h"
#include "launcher/menu/lum_feedback_window.h"
#include "launcher/menu/lum_game_intro_player.h"
#include "launcher/menu/lum_logo.h"
#include "launcher/menu/lum_menu_avatar_button.h"
#include "launcher/menu/lum_menu_background.h"
#include "launcher/menu/lum_menu_common.h"
#include "launcher/menu/lum_pedestal.h"
#include "launcher/menu/lum_welcome_label.h"
#include "launcher/menu/lum_window_options.h"
#include "launcher/menu/lum_window_util.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kEscape = 27;
constexpr u32 kPadView = 13;

Vek::AppObject* CreateMainMenu(const VekString& name, bool fromGame, bool showChangelog) {
    return new LumMainMenu(name, fromGame, showChangelog);
}

void PrepareReturn(Vek::AppObject* menu) {
    if (auto* main = Vek::VekCast<LumMainMenu>(menu)) main->PrepareReturnFromGame();
}

void RequestFeedbackHide(bool immediate) {
    if (LumFeedbackButton* button = LumFeedbackButton::Get()) button->RequestHide(immediate);
}

void ReleaseFeedbackHide() {
    if (LumFeedbackButton* button = LumFeedbackButton::Get()) button->ReleaseHide();
}

void NudgeFeedback(f32 seconds) {
    if (LumFeedbackButton* button = LumFeedbackButton::Get()) button->Nudge(seconds);
}

// The lambda runs while static objects are initialised; the bool exists only to call it. Just the
// empty hooks are filled, so one that was set earlier stays in force.
const bool g_HooksInstalled = [] {
    LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    if (!hooks.m_CreateMainMenu) hooks.m_CreateMainMenu = &CreateMainMenu;
    if (!hooks.m_PrepareReturnFromGame) hooks.m_PrepareReturnFromGame = &PrepareReturn;
    if (!hooks.m_RequestFeedbackHide) hooks.m_RequestFeedbackHide = &RequestFeedbackHide;
    if (!hooks.m_ReleaseFeedbackHide) hooks.m_ReleaseFeedbackHide = &ReleaseFeedbackHide;
    if (!hooks.m_NudgeFeedback) hooks.m_NudgeFeedback = &NudgeFeedback;
    if (!hooks.m_FeedbackWindowOpen) hooks.m_FeedbackWindowOpen = [] { return LumFeedbackWindow::Get() != nullptr; };
    if (!hooks.m_CreateOptionsWindow)
        hooks.m_CreateOptionsWindow = []() -> Vek::GUIFrame* { return LumWindowOptions::Create(true); };
    if (!hooks.m_CreateAvatarUnlock) hooks.m_CreateAvatarUnlock = &LumCreateAvatarUnlockForSummary;
    if (!hooks.m_StepAvatarFlyer) hooks.m_StepAvatarFlyer = &LumStepSummaryAvatarFlyer;
    if (!hooks.m_DrawAvatarFlyer) hooks.m_DrawAvatarFlyer = &LumDrawSummaryAvatarFlyer;
    if (!hooks.m_ShowAvatarIn) hooks.m_ShowAvatarIn = &LumShowAvatarIn;
    if (!hooks.m_LoadAvatarPicture) hooks.m_LoadAvatarPicture = &LumLoadAvatarPicture;
    return true;
}();

void RegisterMenuProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Objects", 0, 0, Vek::AppObject::StaticGetClass()));
}

// The constructor creates the avatar button and welcome label only if this is true, so the rest of
// the menu tests both pointers before use.
bool LauncherGuiOn() { return LumModConfig::Get()->m_LauncherMenuExtras != 0; }

}  // namespace

VEK_IMPLEMENT_CLASS(LumMainMenu, "LumMainMenu",
                    Vek::ClassSpec<LumMainMenu>()
                        .Factories([](const VekString& n) -> Vek::RefObj* { return new LumMainMenu(n, false, false); },
                                   []() -> Vek::RefObj* { return new LumMainMenu("unnamed", false, false); })
                        .Props(&RegisterMenuProps)
                        .Base<Vek::AppObject>())

LumMainMenu::LumMainMenu(const VekString& name, bool fromGame, bool showChangelog)
    : Vek::AppObject(name), m_ShowChangelog(showChangelog) {
    Vek::Root* root = Vek::Root::Get();
    root->Log(Vek::kLogInfo, "LumMainMenu -> %s (from game %d, changelog %d)", name.c_str(), fromGame, showChangelog);
    SetGroupCount(1);
    SetGroup(0, &m_Objects);
    m_Objects.m_Flags = Vek::kGroupUpdated | Vek::kGroupHoldsRefs;
    if (LumApp* app = LumApp::Get()) app->SetCursor(LumApp::kDefaultCursorSprite);

    m_Background = std::make_unique<LumMenuBackground>("main");
    m_Background->Setup(fromGame);
    // The logo is only held here; ShowLogo makes it a child, and Update and Render pass it by
    // until m_LogoShown is set.
    m_Logo = new LumLogo("LumLogo");
    m_Pedestals = new LumPedestalsManager("Pedestals");
    InsertObject(m_Pedestals, VEK_GROUP_DEFAULT, 0);
    if (LauncherGuiOn()) {
        m_AvatarButton = new LumMenuAvatarButton("avatar button");
        InsertObject(m_AvatarButton, VEK_GROUP_DEFAULT, 0);
        m_WelcomeLabel = new LumWelcomeLabel("Label");
        InsertObject(m_WelcomeLabel, VEK_GROUP_DEFAULT, 0);
    }
    if (LumApp* app = LumApp::Get()) {
        app->CreateFeedbackButton();
        if (LauncherGuiOn() && LumProfile::GetCurrent() && LumGUILayer::Exists()) app->SetCursorHidden(true);
    }
    // The feedback tab keeps out of the opening until the logo shows.
    if (LumFeedbackButton* tab = LumFeedbackButton::Get(); tab && LauncherGuiOn()) tab->RequestHide(true);
    // GainControl is static, so the hook does not need this menu to be alive when it is called.
    LumGameBase::s_ReturnHook = &LumMainMenu::GainControl;
    if (Vek::SteamInputSource* pads = Vek::SteamInputSource::Get()) pads->ActivateActionSet("Launcher");

    m_PadLayer = Vek::VekPadEmulator::Get()->PushLayer(0);
    Vek::InputState& input = root->GetInput();
    // The counter is shared, so the destructor has to take this one count back, just as it pops
    // the pad layer pushed above.
    ++input.m_PadCursorCounter;
    input.m_PadEmulationSuspended = 0;
    BuildCredits();
    // The opening tells from its start how it is skipped.
    if (!fromGame) m_SkipHint = 1.0f, m_SkipHintResting = true;
    // Back from a game the cover starts out black. The first Update finds it at 1, ends the fade
    // and resumes the background video; the second calls Reveal and begins to lift the cover.
    if (fromGame) {
        m_BlackAlpha = 1.0f;
        m_FadingToBlack = m_RevealPending = true;
        m_Pedestals->AddPadTargets(m_PadLayer);
    }
    RegisterPadTargets();
}

// The pointers to children are cleared before ReleaseGroups lets the children go. If the credits
// are still open, their post-process request is given back here, since Update can no longer do it.
LumMainMenu::~LumMainMenu() {
    m_AvatarButton = nullptr;
    m_WelcomeLabel = nullptr;
    m_Pedestals = nullptr;
    m_HandedObject = nullptr;
    ReleaseGroups(true);
    m_Logo = nullptr;
    m_Background.reset();
    if (m_CreditsOpen) --Vek::Graphics::PostProcessRequests;
    if (Vek::VekPadEmulator* pads = Vek::VekPadEmulator::GetIfExists()) pads->PopLayer(m_PadLayer);
    --Vek::Root::Get()->GetInput().m_PadCursorCounter;
    m_CreditsScrollbar = nullptr;
    m_CreditLines.clear();
}

// Starts the same fade as a skipped opening, from whatever cover there is. From 0 it takes a third
// of a second to reach black, and Reveal follows on the next Update.
void LumMainMenu::PrepareReturnFromGame() {
    m_FadingToBlack = m_RevealPending = true;
    m_Pedestals->AddPadTargets(m_PadLayer);
}

// m_Left lets the removal happen once. Update tests it after the calls that may lead here and
// gives up the rest of the frame.
void LumMainMenu::Leave() {
    if (!m_Left) RemoveFromParents();
    m_Left = true;
}

void LumMainMenu::ShowLogo() {
    m_LogoShown = true;
    if (LumFeedbackButton* tab = LumFeedbackButton::Get()) tab->ReleaseHide();
    InsertObject(m_Logo.Get(), VEK_GROUP_DEFAULT, 0);
    m_Logo->Play();
}

// Clearing the flag makes the changelog open at most once; without a GUI layer the flag stays set.
// The supporter question is only marked as pending, since Update has to wait for the changelog
// window to go.
void LumMainMenu::RunWelcomeStep() {
    m_WelcomeStarted = true;
    LumGUILayer* layer = LumGUILayer::Get();
    if (m_ShowChangelog && layer) {
        m_ShowChangelog = false;
        m_ChangelogWindow = Vek::WeakPtr<Vek::Object>(static_cast<Vek::Object*>(layer->OpenChangelog()));
    }
    m_SupporterPending = true;
}

// Jumps the opening to its end while the cover is still nearly black: the frame that calls this
// has lifted it by 1.5 * dt at most, to 0.975 at 60 frames a second. Setting m_PedestalTimer to -5
// stops Update's countdown from showing the pedestals again.
void LumMainMenu::Reveal() {
    m_RevealPending = false;
    if (!m_LogoShown) {
        m_LogoTimer = 0;
        ShowLogo();
    }
    m_Logo->SkipToEnd();
    m_Pedestals->ShowPedestalsAtOnce();
    m_Background->SkipIntro();
    if (m_WelcomeLabel) m_WelcomeLabel->Start(1.0f);
    if (m_AvatarButton) m_AvatarButton->m_Visible = true;
    m_PedestalTimer = -5.0f;
    RunWelcomeStep();
    Vek::Log(Vek::kLogInfo, "LumMainMenu -> everything shown");
}

bool LumMainMenu::Update(VekTime dt) {
    if (m_Left) return true;
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    if (input.IsKeyPressed(kEscape)) {
        Vek::GUINotifyEvent escape(14, this);
        OnEvent(escape);
    }
    LumIconHelper::Get()->Update(dt);

    // Once the hand-over's fade is over, the menu updates the handed object itself for 10 s, then
    // passes it to its own parent and leaves. The local reference keeps the object alive through
    // the move. m_Left is tested in between because that update may already have made the menu
    // leave.
    if (m_HandedObject && !m_HandOverFade) {
        Vek::RefPtr<Vek::AppObject> handed(m_HandedObject);
        handed->Update(dt);
        m_HandOverTimer -= dt;
        if (m_Left) return true;
        if (m_HandOverTimer <= 0) {
            m_HandedObject = nullptr;
            if (Vek::Object* parent = FindParent(VekString(), Vek::Object::StaticGetClass()))
                parent->InsertObject(handed.Get(), VEK_GROUP_DEFAULT, 0);
            Leave();
            return true;
        }
    }
    if (LumFeedbackButton* tab = LumFeedbackButton::Get(); tab && m_LogoShown) tab->Nudge(2.0f);
    if (m_LogoShown && input.m_ActiveController && !input.m_InputBlocked &&
        input.m_ActiveController->IsButtonPressed(kPadView)) {
        Vek::RefPtr<Vek::Object> feedback(LumCreateByClassName("LumFeedbackWindow", "feedback"));
        if (feedback)
            LumInsertIntoApp(feedback.Get());
        else
            root->Log(Vek::kLogWarning, "LumMainMenu -> the window LumFeedbackWindow is missing");
    }
    if (!m_FadingToBlack) {
        // A hand-over's fade to black is not lowered meanwhile, so it takes its 1/3 s.
        if (!m_HandOverFade) m_BlackAlpha = std::max(0.0f, m_BlackAlpha - 1.5f * dt);
        if (m_RevealPending) Reveal();
    } else {
        // The cover closes at 3 a second, in a third of a second, and opens at half that speed.
        m_BlackAlpha = std::min(1.0f, m_BlackAlpha + 3 * dt);
        if (m_BlackAlpha >= 1) {
            m_FadingToBlack = false;
            m_Background->ResumeVideo();
        }
    }
    if (m_HandOverFade) {
        m_BlackAlpha = std::min(1.0f, m_BlackAlpha + 3 * dt);
        if (m_BlackAlpha >= 1) m_HandOverFade = false;
    }
    if (m_HandedObject) LumBlockInput();

    // The countdowns rest at 0, so it is the flags m_LogoShown and m_WelcomeStarted that make each
    // step happen once.
    m_LogoTimer = std::max(0.0f, m_LogoTimer - dt);
    if (m_LogoTimer <= 0 && !m_LogoShown) ShowLogo();
    m_WelcomeTimer = std::max(0.0f, m_WelcomeTimer - dt);
    if (m_WelcomeTimer <= 0 && !m_WelcomeStarted) {
        if (m_WelcomeLabel && !m_WelcomeLabel->m_bActive) m_WelcomeLabel->Start(3.0f);
        RunWelcomeStep();
    }
    // A player who sent or declined the supporter form is not asked again.
    if (m_SupporterPending && (LumIsSupporterAnswered() || LumIsSupporterPostponed())) m_SupporterPending = false;
    // The weak pointer is empty if no changelog was opened or its window is gone, so the question
    // does not open on top of it.
    if (m_SupporterPending && !m_ChangelogWindow.Get() && LumGUILayer::Exists()) {
        m_SupporterPending = false;
        Vek::RefPtr<Vek::Object> window(
            LumCreateByClassName("LumWindowSupporterAcknowledgement", "supporter acknowledgement"));
        if (window)
            LumGUILayer::Get()->InsertObject(window.Get(), VEK_GROUP_DEFAULT, 0);
        else
            root->Log(Vek::kLogWarning, "LumMainMenu -> the window LumWindowSupporterAcknowledgement is missing");
    }
    // Above -1 the countdown runs; -5 marks it as done or skipped. From 0.01 a frame of 1/60 s
    // takes it to about -0.007, which fires the step once and parks the timer at -5.
    if (m_PedestalTimer > -1) {
        m_PedestalTimer -= dt;
        if (m_PedestalTimer <= 0) {
            m_PedestalTimer = -5.0f;
            m_Pedestals->ShowPedestals();
            if (m_AvatarButton) m_AvatarButton->m_Visible = true;
            m_Pedestals->AddPadTargets(m_PadLayer);
            if (LumApp* app = LumApp::Get()) app->SetCursorHidden(false);
        }
    }
    m_Background->Update(dt);
    if (m_WelcomeLabel) m_WelcomeLabel->Update(dt);

    // The value climbs by 1 a second to 3 and falls by 3 a second, so a full opening takes 3 s and
    // a full closing 1 s.
    if (m_CreditsActive) {
        m_CreditsAlpha = std::min(3.0f, m_CreditsAlpha + dt);
    } else if (m_CreditsAlpha > 0) {
        m_CreditsAlpha -= 3 * dt;
        if (m_CreditsAlpha < 0) {
            m_CreditsAlpha = 0;
            // The post-process request is given back only after the credits have faded out, and
            // m_CreditsOpen keeps it from being counted down twice.
            if (m_CreditsOpen) {
                --Vek::Graphics::PostProcessRequests;
                m_CreditsOpen = false;
            }
        }
    }
    if (m_CreditsAlpha > 0) {
        UpdateCredits(dt);
        LumBlockInput();
    }

    {
        // This update may make the menu leave and release its children; the reference keeps the
        // pedestals alive until their own Update returns.
        Vek::RefPtr<Vek::AppObject> pedestals(m_Pedestals);
        pedestals->Update(dt);
    }
    if (m_Left) return true;
    if (m_AvatarButton) {
        Vek::RefPtr<Vek::AppObject> button(m_AvatarButton);
        button->Update(dt);
    }
    if (m_LogoShown) m_Logo->Update(dt);
    UpdateSkip(dt);

    // The targets are registered again about every 2 s, so that they follow the avatar button's
    // position and the screen height.
    s_PadTargetClock -= dt;
    if (s_PadTargetClock < 0) {
        RegisterPadTargets();
        s_PadTargetClock = 2.0f;
    }
    return true;
}

// Skipping is possible only while more than 3 s of the pedestal countdown are left. Half a second
// of holding fills m_SkipHold and letting go drains it at the same rate: 0.3 s held and 0.1 s
// released leave 0.4, so 0.3 s more are needed. The hint comes up in an eighth of a second and
// fades in a whole one.
void LumMainMenu::UpdateSkip(VekTime dt) {
    if (m_PedestalTimer > 3.0f) {
        if (Vek::Root::Get()->GetInput().IsAnyKeyDown()) {
            m_SkipHintResting = false;
            m_SkipHold = std::min(1.0f, m_SkipHold + 2 * dt);
            m_SkipHint = std::min(1.0f, m_SkipHint + 8 * dt);
            // Without the test of m_RevealPending a key that stays down would start the fade
            // again.
            if (m_SkipHold >= 1 && !m_RevealPending) {
                m_FadingToBlack = m_RevealPending = true;
                m_Pedestals->AddPadTargets(m_PadLayer);
            }
        } else {
            if (!m_SkipHintResting) m_SkipHint = std::max(0.0f, m_SkipHint - dt);
            m_SkipHold = std::max(0.0f, m_SkipHold - 2 * dt);
        }
    } else {
        m_SkipHold = std::max(0.0f, m_SkipHold - 8 * dt);
        // The hint shown from the start goes once nothing can be skipped.
        if (m_SkipHintResting) m_SkipHint = std::max(0.0f, m_SkipHint - dt);
    }
}

// Takes the object in as a child and leaves the rest to Update. With fadeFirst the cover goes
// black before the 10 s of m_HandOverTimer begin to run; otherwise they run from the next Update.
void LumMainMenu::HandOver(Vek::AppObject* object, bool fadeFirst) {
    m_HandOverFade = fadeFirst;
    m_Logo->m_HandOver = true;
    m_Background->StopMusic();
    m_HandOverTimer = 10.0f;
    if (m_AvatarButton) m_AvatarButton->m_Visible = false;
    m_HandedObject = object;
    InsertObject(object, VEK_GROUP_DEFAULT, 0);
}

// Notifications 1 and 3 make the menu leave, 14 (which Update also sends for Escape) starts fading
// the credits out, and 15 opens the profile window. The answer is true in each case, for unknown
// events too.
bool LumMainMenu::OnEvent(Vek::Event& event) {
    switch (LumGuiNotificationId(event)) {
        case 1:
        case 3: Leave(); break;
        case 14:
            if (m_CreditsActive) {
                m_CreditsActive = false;
                LumBlockInput();
            }
            break;
        case 15: {
            Vek::RefPtr<Vek::Object> window(LumCreateLauncherWindow("LumWindowManageProfiles", "Manage Profiles"));
            if (window)
                LumInsertIntoApp(window.Get());
            else
                Vek::Log(Vek::kLogWarning, "LumMainMenu -> the window LumWindowManageProfiles is missing");
            break;
        }
        case 99: Vek::Log(Vek::kLogTemporary, "FEEDBACK pressed"); break;
        default: break;
    }
    return true;
}

void LumMainMenu::RegisterPadTargets() {
    if (!m_PadLayer) return;
    // The button's address serves only as an id to find the menu's targets again; it is 0 when
    // there is no button.
    const std::uintptr_t owner = std::uintptr_t(m_AvatarButton);
    // The menu's own targets replace those it added before.
    std::vector<Vek::PadEmuTarget>& targets = m_PadLayer->m_Targets;
    // Going backwards keeps the indices still to be visited valid after an erase. The selection
    // moves along: with target 4 selected, erasing 2 makes it 3, while erasing 4 clears it to -1.
    for (size_t i = targets.size(); i-- > 0;) {
        if (targets[i].m_Id != owner) continue;
        targets.erase(targets.begin() + std::ptrdiff_t(i));
        if (m_PadLayer->m_Selected == s32(i)) m_PadLayer->m_Selected = -1;
        else if (m_PadLayer->m_Selected > s32(i)) --m_PadLayer->m_Selected;
    }
    const f32 h = f32(LumScreenH());
    if (m_AvatarButton) {
        const f32 x = m_AvatarButton->m_Position.m_X, y = m_AvatarButton->m_Position.m_Y;
        m_PadLayer->AddTarget(false, owner, true, -2, x + 20, y + 20, x, y - 600, x + 50, y + 50, 0, 0);
    }
    m_PadLayer->AddTarget(false, owner, true, -2, 140, h - 70, 0, h - 80, 400, h - 30, 0, 0);
}

// Both values run from 0 to 1. The text takes its opacity from hint and is left out if there is no
// GUI drawer to give a font; the ring grows with hold, so 0.5 sweeps pi, half a circle.
void LumRenderSkipHint(f32 hold, f32 hint) {
    const f32 h = f32(LumScreenH());
    if (hint > 0) {
        if (Vek::Font* font = LumGUIDrawer::Exists() ? LumGUIDrawer::Get()->GetFont(1) : nullptr)
            font->RenderTextInRectScale(Vek::TextRect{60, h - 60, 360, h}, 0, Vek::kTextCenterVertically,
                                        Vek::Root::Get()->GetString("skip_intro").c_str(), 1.2f, LumWhite(hint));
    }
    if (hold > 0) {
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRing(30, h - 30, 0, 15, 20, 0, hold * 2 * f32(M_PI), 0x80FFFFFFu, 0x80FFFFFFu, 1);
    }
}

// Draws from back to front, with the black cover last so that it lies over the whole menu. Blend
// mode 1 is set again after parts that may have changed it.
bool LumMainMenu::Render(VekTime dt) {
    if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) {
        Vek::IGUIDrawer::SetCurrent(drawer);
        drawer->PrepareInlineIcons(0);
    }
    m_Background->Render(dt);
    if (m_WelcomeLabel) m_WelcomeLabel->Render(dt);
    if (auto* intro = LumFindChild<LumGameIntroPlayer>(this)) intro->Render(dt);
    Vek::Graphics::SetBlendMode(1);
    // The logo is left out as soon as the credits begin to show and returns when they have faded.
    if (m_CreditsAlpha <= 0.001f && m_LogoShown) {
        m_Logo->Render(dt);
        Vek::Graphics::SetBlendMode(1);
    }
    m_Pedestals->Render(dt);
    Vek::Graphics::SetBlendMode(1);
    if (m_AvatarButton) m_AvatarButton->Render(dt);
    if (m_CreditsAlpha > 0) RenderCreditsOverlay(dt);
    if (!m_Background->m_bIntroOver) LumRenderSkipHint(m_SkipHold, m_SkipHint);
    if (m_BlackAlpha > 0) {
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRect(0, 0, f32(LumScreenW()), f32(LumScreenH()), 0, LumWithAlpha(0, m_BlackAlpha).m_Value);
    }
    return true;
}

// Without an app there is nothing to attach a loader to, so the call does nothing. Otherwise the
// loader gets its tasks and resource list first, then joins the app, and only then starts loading.
void LumMainMenu::GainControl(Vek::Object* game) {
    LumApp* app = LumApp::Get();
    if (!app) return;
    Vek::LogScope scope(Vek::kLogInfo, "LumMainMenu::GainControl()");
    Vek::RefPtr<LumLoader> loader(new LumLoader("LumLoader"));
    loader->m_Progress = new LumLoadingProgress("Loading");
    loader->m_Progress->AddRef();
    loader->m_MenuOnFinish = 1;
    loader->AddTask(new Vek::PackageTask("launcher", false));
    loader->AddTask(new Vek::PackageTask("launcher_memstr", true));
    // The list is read as it is queued: its package (which the game's start
    // unloaded) is there first; the task above then finds it loaded.
    Vek::Root::Get()->LoadPackage("launcher", false, true);
    loader->LoadResourceList("launcher.res");
    app->InsertObject(loader.Get(), VEK_GROUP_DEFAULT, 0);
    loader->StartLoading(true);
    Vek::Root::Get()->GetInput().m_PadEmulationSuspended = 0;
}
