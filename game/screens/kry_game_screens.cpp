#include "game/screens/kry_game_screens.h"

#include "engine/core/root/root.h"
#include "game/app/kry_game_hooks.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "engine/gui/gui_events.h"
#include "game/screens/kry_confirm_start_game.h"
#include "game/screens/kry_sel_screen_char_frame.h"
#include "game/screens/kry_select_screen.h"
#include "launcher/core/lum_app.h"

VEK_IMPLEMENT_CLASS(KryCrosscutScreen, "KryCrosscutScreen",
                    Vek::ClassSpec<KryCrosscutScreen>().ByName().Base<Vek::AppObject>())

KryCrosscutScreen::KryCrosscutScreen(const VekString& name) : Vek::AppObject(name) {
    if (auto clear = KryGetGameHooks().m_ClearGameNotifications) clear();
}

namespace {

KryCharacter* CurrentCharacter() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

}  // namespace

void KryCrosscutScreen::CloseFinishedGame(KryCharacter* character) {
    // What the run summary does as it closes: the game counts as finished
    // and the next one begins.
    if (KryFlexiGame* finished = character->GetOpenGame()) {
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryCrosscutScreen -> game %s finished", finished->GetName().c_str());
        finished->Close(true);
        ++character->m_SummaryCounter;
    }
    character->CreateSelectNewGame();
    KryFlexiGame* game = character->GetOpenGame();
    if (!game) return;
    if (game->IsQuestGame()) {
        // Its first stage costs no golden key: taken at once.
        game->SetupQuestGame(Vek::GetRandomEngine().Next());
        return;
    }
    // The game-length screen's first choice: the shortest game.
    game->LayOut(KryGameData::GlobalFloat("g_game_mod_min"));
}

bool KryCrosscutScreen::OpenStartWarning(KryCharacter& hero) {
    KryvaneGame* game = KryvaneGame::Get();
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    if (!game || !hud) return false;
    Vek::RefPtr<Vek::GUIFrame> dialog;
    switch (KryChooseStartWarning(*game, hero)) {
        case KryStartWarning::kLowHealth:
            dialog = new KryConfirmStartGameLowHP("confirm_start", this, hero.m_ModeFlag != 0);
            break;
        case KryStartWarning::kCannotResurrect:
            dialog = new KryConfirmStartGameCannotResurrect("confirm_start", this);
            break;
        case KryStartWarning::kNone: return false;
    }
    Vek::Root::Get()->GetInput().BlockForFrame();
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryCrosscutScreen -> the start asks for confirmation");
    if (hooks.m_SetHudHidden) hooks.m_SetHudHidden(true, 1.0f);
    hud->InsertObject(dialog.Get(), VEK_GROUP_DEFAULT, 0);
    m_AwaitingConfirm = true;
    return true;
}

bool KryCrosscutScreen::OnEvent(Vek::Event& event) {
    if (!m_AwaitingConfirm || !event.Is(Vek::GUINotifyEvent::Kind)) return Vek::AppObject::OnEvent(event);
    m_AwaitingConfirm = false;
    if (event.m_Param == KryConfirmStartGame::kYes) {
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryCrosscutScreen -> start confirmed");
        m_StartConfirmed = true;
        m_StartLevel = true;
    } else if (LumApp* app = LumApp::Get()) {
        // No page to stay on: back to the select screen.
        app->InsertObject(Vek::RefPtr<Vek::Object>(new KryMenuSelectTransition(false)).Get(), VEK_GROUP_DEFAULT, 0);
    }
    return false;
}

bool KryCrosscutScreen::Update(VekTime dt) {
    // Until the town and the select screen can be played, the run goes on
    // from here whenever a scene change left no level to play (after a death
    // or the town portal): as the town's way to the crosscut would.
    // (Not while the select screen, its new-character window or a start
    // warning is up.)
    const bool chooserUp = KrySelectScreenGUI::Get() || KrySelScreenCharFrame::Get() || m_AwaitingConfirm;
    if (!m_StartLevel && !chooserUp && !KryGetGameHooks().m_StartScreensReady && !KryTransitionBase::AnyRunning() &&
        !KryFindInApp(KryClassNames::kDungeon)) {
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryCrosscutScreen -> no town yet: on into the run");
        Show(true);
    }
    if (!m_StartLevel) return Vek::AppObject::Update(dt);
    // This screen shows nothing yet: the transition that brought the run
    // here need not brighten it, nor the next one darken it again. The run
    // goes on at once from the dark screen, as soon as the level has gone.
    KryDungeonCrosscutTransition* arriving = KryDungeonCrosscutTransition::Get();
    KryCharacter* character = CurrentCharacter();
    const bool onward = character && (character->m_LevelState == 2 || character->GetCurrentLevel());
    const bool dark = onward && arriving && arriving->m_FromLevel && arriving->HasSwitched();
    if (KryTransitionBase::AnyRunning() && !(dark && KryTransitionBase::RunningCount() == 1))
        return Vek::AppObject::Update(dt);
    LumApp* app = LumApp::Get();
    if (!app) return Vek::AppObject::Update(dt);
    m_StartLevel = false;
    if (dark) arriving->m_Clock = 1.0f;
    // Past the game's last level the run goes on in the next game.
    if (character && character->m_LevelState == 2) CloseFinishedGame(character);
    if (character && character->GetCurrentLevel() && !m_StartConfirmed && OpenStartWarning(*character))
        return Vek::AppObject::Update(dt);
    m_StartConfirmed = false;
    if (character && character->GetCurrentLevel()) {
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryCrosscutScreen -> starting the current level");
        app->InsertObject(new KryDungeonCrosscutTransition(false, false, dark), VEK_GROUP_DEFAULT, 0);
    } else {
        KryvaneGame::LeaveForLauncher("KryCrosscutScreen -> the character has no level to enter");
    }
    return Vek::AppObject::Update(dt);
}

namespace {

template <class T>
T* As(Vek::Object* obj) {
    return Vek::VekCast<T>(obj);
}

}  // namespace

void KryInstallScreens() {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_CrosscutShow = [](Vek::Object* screen, bool shown) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->Show(shown);
    };
    hooks.m_CrosscutMarkLevelAdvance = [](Vek::Object* screen) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->MarkLevelAdvance();
    };
    hooks.m_CrosscutSyncQuestState = [](Vek::Object* screen) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->SyncQuestState();
    };
    hooks.m_CrosscutStartHeroEntryWalk = [](Vek::Object* screen) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->StartHeroEntryWalk();
    };
    hooks.m_CrosscutGetProgressPosition = [](Vek::Object* screen) {
        auto* crosscut = As<KryCrosscutScreen>(screen);
        return crosscut ? crosscut->GetProgressPosition() : 0;
    };
    // The screen draws no picture yet: the progress bar has nothing to mirror.
    hooks.m_CrosscutGetProgressMarks = [](KryCrosscutMarks&) { return false; };
    hooks.m_SelectScreenReady = true;
    hooks.m_SelectScreenStartChatAutoconnect = [](Vek::Object* screen) {
        if (auto* select = As<KrySelectScreenGUI>(screen)) select->StartChatAutoconnect();
    };
    hooks.m_SelectScreenRefreshCharacter = [](Vek::Object* screen) {
        if (auto* select = As<KrySelectScreenGUI>(screen)) select->RefreshCharacter();
    };
}
