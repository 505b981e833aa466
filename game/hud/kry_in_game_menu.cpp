/*
 * Builds the two pages of the pause menu and carries out their commands. Each page imports its
 * frame, adjusts the widgets, centres itself and only then lays out the pad targets, because those
 * use screen positions and enabled states. Buttons report to OnEvent through notify events whose
 * parameter is a command number. Pages, dialogs and launcher windows replace one another through
 * SwapFrame, while settings are written straight into the game and the character.
 */
#include "game/hud/kry_in_game_menu.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_frameless_tutorial_frame.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_tutorial.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_message_box.h"

using namespace KryHud;

VEK_IMPLEMENT_CLASS(KryInGameMenu, "KryInGameMenu", Vek::ClassSpec<KryInGameMenu>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryOptionsMenu, "KryOptionsMenu",
                    Vek::ClassSpec<KryOptionsMenu>().OneFactory().Base<Vek::GUIFrame>())

namespace {

constexpr u32 kVkEscape = 27;

// Searches by object name with no class filter. Both pages answer the opposite of this from
// UpdateAt.
bool DungeonInApp() {
    LumApp* app = LumApp::Get();
    return app && app->FindObject(VekString("dungeon"), nullptr, VEK_GROUP_MULTIPLE) != nullptr;
}

bool PadPressed(u32 button) {
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    return in.m_ActiveController && !in.m_InputBlocked && in.m_ActiveController->IsButtonPressed(button);
}

// Swaps to a frame of a registered class made with the name; false when
// the class is not there.
bool SwapToClass(Vek::GUIFrame* from, const char* className, const char* name) {
    Vek::Class* cls = LumFindClass(className);
    if (!cls) return false;
    // An object that is no GUIFrame ends as null here and gives false. The reference holds the new
    // frame until SwapFrame has been called with it.
    Vek::RefPtr<Vek::GUIFrame> frame(Vek::VekCast<Vek::GUIFrame>(Vek::VekCast<Vek::Object>(cls->CreateObject(VekString(name)))));
    if (!frame) return false;
    frame->CenterFrame();
    return from->SwapFrame(frame.Get(), true, 0, false);
}

}  // namespace

// ---- the in-game menu ------------------------------------------------------------------------

KryInGameMenu::KryInGameMenu(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    Import(0, "frames\\in_game_menu.proto_frm");
    // The game keeps the feedback button hidden; it shows while the menu is open.
    if (auto release = LumGetFrontEndHooks().m_ReleaseFeedbackHide) release();
    // This has to come before BuildPadTargets, which copies the enabled state into the button's
    // target.
    if (Vek::GUIButton* mainMenu = KryFindFrameWidget<Vek::GUIButton>(this, "main_menu"))
        if (KryFindInApp(KryClassNames::kSelectScreen)) mainMenu->m_Enabled = false;
    CenterFrame();
    BuildPadTargets();
}

KryInGameMenu::~KryInGameMenu() {
    if (auto hide = LumGetFrontEndHooks().m_RequestFeedbackHide) hide(false);
}

void KryInGameMenu::BuildPadTargets() {
    if (!m_PadLayer) return;
    m_PadLayer->Clear();
    std::vector<Vek::Object*> children;
    EnumObjects(Vek::kGuiWidgets, children);
    for (Vek::Object* o : children) {
        auto* b = Vek::VekCast<Vek::GUIButton>(o);
        if (!b) continue;
        // Targets are in screen coordinates, so they hold only for the frame position they were
        // built with. The aim point lies on the frame's middle axis, 30 below the button's top: a
        // frame at (100, 200) that is 300 wide, with a button at (20, 40), gives the corner (120,
        // 240) and the aim point (250, 270).
        const f32 x = m_Position.m_X + b->m_Position.m_X, y = m_Position.m_Y + b->m_Position.m_Y;
        m_PadLayer->AddTarget(false, std::uintptr_t(b), b->m_Enabled, -1.0f, m_Position.m_X + m_Size.m_X / 2, y + 30, x,
                              y, x + b->m_Size.m_X, y + b->m_Size.m_Y, 1.0f, 1.0f);
    }
    m_PadLayer->SelectFirstEnabled();
}

void KryInGameMenu::LeaveAndSave() {
    KryvaneGame* game = KryvaneGame::Get();
    if (!game) return;
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryInGameMenu -> leave and save");
    if (KryGetGameHooks().m_StartScreensReady) {
        // The run is kept before the select screen comes over the town; a
        // save that fails asks to try again or to leave unsaved.
        game->SaveGame(false, false);
        // m_LastSaveKept is read as the outcome of the SaveGame call just made. After a failure
        // the question takes over, and returning here keeps the transition from starting.
        if (!game->m_LastSaveKept) {
            game->AskAfterFailedSave(true, false);
            return;
        }
        if (LumApp* app = LumApp::Get())
            app->InsertObject(Vek::RefPtr<Vek::Object>(new KryMenuSelectTransition(false)).Get(), VEK_GROUP_DEFAULT, 0);
        return;
    }
    // Without the select screen the launcher's menu takes over after the
    // save; a save that fails asks the player to try again or to leave.
    game->SaveAndLeave();
}

bool KryInGameMenu::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the menu alive to the end of the method, even if closing it or the base update drops
    // the last other reference.
    Vek::RefPtr<KryInGameMenu> self(this);
    if (auto nudge = LumGetFrontEndHooks().m_NudgeFeedback) nudge(2.0f);
    // A menu already fading out ignores the pad, so a second press cannot close it again or open a
    // form over it.
    if (m_State != Vek::kFrameDisappearing && Vek::Root::Get()->GetInput().m_ActiveController) {
        if (PadPressed(Vek::kPadStart) || PadPressed(Vek::kPadB)) Close(false);
        // Back opens the feedback form over the menu (one at a time).
        if (PadPressed(Vek::kPadBack) && !FindInApp("LumFeedbackWindow"))
            if (LumApp* app = LumApp::Get())
                if (Vek::RefPtr<Vek::Object> feedback{LumCreateByClassName("LumFeedbackWindow", "feedback")})
                    app->InsertObject(feedback.Get(), VEK_GROUP_DEFAULT, 0);
    }
    if (LumApp* app = LumApp::Get(); app && !PadActive()) app->SetCursorHidden(false);
    CenterFrame();
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return !DungeonInApp();
}

bool KryInGameMenu::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    Vek::VekPadEmulator::Get();
    return true;
}

bool KryInGameMenu::OnEvent(Vek::Event& event) {
    // This menu sets no command numbers itself, unlike KryOptionsMenu, so the enum must match the
    // numbers its buttons bring from the frame. Notices sent by the menu itself skip the switch.
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Sender != this) {
        switch (event.m_Param) {
            case kOptions: {
                Vek::RefPtr<KryOptionsMenu> options(new KryOptionsMenu("Options"));
                SwapFrame(options.Get(), true, 0, false);
                return true;
            }
            case kMainMenu: LeaveAndSave(); return false;
            case kQuit:
                Vek::Root::Get()->Close();
                return false;
            case kBack: Close(false); return true;
            case kAchievements: SwapToClass(this, "LumWindowAchievements", "Achievements"); return true;
            case kAvatars: SwapToClass(this, "LumWindowAvatars", "Avatars"); return true;
            case kTutorials:
                // The menu closes only when there is a tutorial object to take over; otherwise the
                // button does nothing.
                if (KryTutorial* tutorial = KryTutorial::Get()) {
                    Close(false);
                    tutorial->ShowTutorial(KryFramelessTutorialFrame::kFirst, true, 0, 0, 0);
                }
                return false;
            default: break;
        }
    }
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        CenterFrame();
        BuildPadTargets();
    }
    return true;
}

// ---- the options menu -------------------------------------------------------------------------

KryOptionsMenu::KryOptionsMenu(const VekString&) : Vek::GUIFrame("name", 300, 200, 0) {
    Import(0, "frames\\options_menu.proto_frm");
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryOptionsMenu -> opens");
    if (Vek::GUIButton* b = KryFindFrameWidget<Vek::GUIButton>(this, "btn_settings")) b->SetEventID(kSettings);
    if (Vek::GUIButton* b = KryFindFrameWidget<Vek::GUIButton>(this, "btn_controls")) b->SetEventID(kControls);
    if (Vek::GUIButton* b = KryFindFrameWidget<Vek::GUIButton>(this, "btn_difficulty")) {
        KryCharacter* ch = Character();
        // Only a named character gets the difficulty button. Otherwise it leaves the frame before
        // the pad targets are built, and m_DifficultyButton stays null, which makes later
        // refreshes do nothing.
        if (ch && ch->IsNamed()) {
            RefreshDifficultyButton(b);
            m_DifficultyButton.Reset(b);
        } else {
            // The frame may own the only reference to the button, so it is held through its own
            // removal.
            Vek::RefPtr<Vek::GUIButton> hold(b);
            b->RemoveFromParents();
        }
    }
    if (Vek::GUIButton* b = KryFindFrameWidget<Vek::GUIButton>(this, "btn_back")) b->SetEventID(kBack);
    KryvaneGame* game = Game();
    if (Vek::GUICheckbox* c = KryFindFrameWidget<Vek::GUICheckbox>(this, "chk_tips")) {
        m_TipsBox.Reset(c);
        c->SetEventID(kTips);
        // The stored value is inverted: 0 ticks the tips box, whereas the clock box below is
        // ticked when its value is not 0. Without a game both start unticked.
        c->m_Checked = game && game->m_ShowTips == 0;
    }
    if (Vek::GUICheckbox* c = KryFindFrameWidget<Vek::GUICheckbox>(this, "chk_clock")) {
        m_ClockBox.Reset(c);
        c->SetEventID(kClock);
        c->m_Checked = game && game->m_ShowClock != 0;
    }
    CenterFrame();
    BuildPadNavigation();
}

KryOptionsMenu::~KryOptionsMenu() {
    m_DifficultyButton.Reset(nullptr);
    m_TipsBox.Reset(nullptr);
    m_ClockBox.Reset(nullptr);
    m_DifficultyDialog.Reset(nullptr);
}

// Unlike BuildPadTargets, this leaves disabled widgets out altogether and aims at each widget's
// centre: one of 200 by 40 at (400, 300) on screen gets the aim point (500, 320).
void KryOptionsMenu::BuildPadNavigation() {
    if (!m_PadLayer) return;
    m_PadLayer->Clear();
    std::vector<Vek::Object*> children;
    EnumObjects(Vek::kGuiWidgets, children);
    for (Vek::Object* o : children) {
        auto* w = Vek::VekCast<Vek::GUIWidget>(o);
        const auto* b = Vek::VekCast<Vek::GUIButton>(o);
        const auto* c = Vek::VekCast<Vek::GUICheckbox>(o);
        if (!w || !((b && b->m_Enabled) || (c && c->m_Enabled))) continue;
        const f32 x = m_Position.m_X + w->m_Position.m_X, y = m_Position.m_Y + w->m_Position.m_Y;
        m_PadLayer->AddTarget(false, std::uintptr_t(w), true, -1.0f, x + w->m_Size.m_X / 2, y + w->m_Size.m_Y / 2, x,
                              y, x + w->m_Size.m_X, y + w->m_Size.m_Y, 1.0f, 1.0f);
    }
    m_PadLayer->SelectFirstEnabled();
}

// Brings the button in line with the character's difficulty. At 2 the button is disabled, so the
// player cannot start a change from there.
void KryOptionsMenu::RefreshDifficultyButton(Vek::GUIButton* button) {
    KryCharacter* ch = Character();
    if (!button || !ch) return;
    const u8 d = ch->m_Difficulty;
    button->m_Enabled = d != 2;
    button->SetEventID(kDifficulty);
    static const char* kNames[3] = {"wnd_diff_casual", "wnd_diff_normal", "wnd_diff_insane"};
    button->m_Table = false;
    // Values above 2 have no entry in kNames, so they take an empty key rather than read past the
    // array.
    button->SetLabel(Format("igm_difficulty", Text(d <= 2 ? kNames[d] : "")));
    if (d == 2) button->SetTooltipText(Text("igm_difficulty_disabled_tip"));
}

// Builds the box whose text names the change that OK will make in OnEvent: from 0 to normal,
// otherwise to casual. The daredevil text is chosen when the mode flag is set, and OK also clears
// that flag. The box comes back as a plain pointer, so the caller has to hold it.
Vek::GUIFrame* KryOptionsMenu::CreateDifficultyDialog(Vek::GUIFrame* parent) {
    KryCharacter* ch = Character();
    const char* key = "igm_difficulty_to_normal";
    if (ch && ch->m_Difficulty != 0) key = ch->m_ModeFlag ? "igm_difficulty_to_casual_daredevil" : "igm_difficulty_to_casual";
    // The box looks its title up: it takes the key.
    auto* box = new LumMessageBox2(VekString("igm_difficulty_change_title"));
    box->Setup(parent, VekString(key), 3, 0, true, false);
    box->SetCancelText(VekString("kry_btn_back"));
    box->SetOkText(VekString("kry_btn_ok"));
    return box;
}

bool KryOptionsMenu::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<KryOptionsMenu> self(this);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    if (m_State != Vek::kFrameDisappearing && in.m_ActiveController &&
        (PadPressed(Vek::kPadStart) || PadPressed(Vek::kPadB))) {
        // KryInGameMenu closes on the same two buttons, so the input is blocked for this frame to
        // keep one press from being used twice.
        in.BlockForFrame();
        Close(false);
        return false;
    }
    if (in.IsKeyPressed(kVkEscape)) Close(false);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return !DungeonInApp();
}

bool KryOptionsMenu::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    Vek::VekPadEmulator::Get();
    return true;
}

bool KryOptionsMenu::OnEvent(Vek::Event& event) {
    KryvaneGame* game = Game();
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Sender != this) {
        switch (event.m_Param) {
            case kSettings:
                // Without the launcher's hook, or if it creates nothing, the options page simply
                // stays.
                if (auto create = LumGetFrontEndHooks().m_CreateOptionsWindow) {
                    Vek::RefPtr<Vek::GUIFrame> settings(create());
                    if (settings) SwapFrame(settings.Get(), true, 0, false);
                }
                return false;
            case kControls: SwapToClass(this, "KryControlsFrame", "Controls"); return false;
            case kBack: Close(false); return false;
            case kTips:
                if (game) game->m_ShowTips = m_TipsBox.Get() && m_TipsBox.Get()->m_Checked ? 0 : 1;
                return false;
            case kClock:
                if (game) game->m_ShowClock = m_ClockBox.Get() && !m_ClockBox.Get()->m_Checked ? 0 : 1;
                return false;
            case kDifficulty: {
                Vek::RefPtr<Vek::GUIFrame> dialog(CreateDifficultyDialog(this));
                // Remembered before the swap, so that OK can be matched to this box. The pointer
                // is weak; the local reference keeps the box alive until SwapFrame has been
                // called.
                m_DifficultyDialog.Reset(dialog.Get());
                SwapFrame(dialog.Get(), false, 0, false);
                return false;
            }
            case kDialogOk:
                // Another box could send the same command number, so only the OK of the remembered
                // dialog counts.
                if (event.m_Sender && event.m_Sender == m_DifficultyDialog.Get())
                    if (KryCharacter* ch = Character()) {
                        // Turns 0 into 1 and anything else into 0. The disabled button keeps a
                        // character at 2 from asking for this.
                        ch->m_Difficulty = ch->m_Difficulty == 0 ? 1 : 0;
                        ch->SetModeFlag(false);
                        RefreshDifficultyButton(m_DifficultyButton.Get());
                        Vek::Root::Get()->Log(Vek::kLogInfo, "KryOptionsMenu -> difficulty %u", u32(ch->m_Difficulty));
                    }
                return true;
            default: break;
        }
    }
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        CenterFrame();
        RebuildPadNavigation(false);
    }
    // The difficulty may have changed while another frame was in front, so the label is rebuilt
    // after a swap.
    if (event.Is(Vek::FrameSwappedEvent::Kind)) RefreshDifficultyButton(m_DifficultyButton.Get());
    return true;
}
