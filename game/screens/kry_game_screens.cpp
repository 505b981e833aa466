/*
 * Moves a hero from a finished game to its next one and fills the hook tables through which other
 * code reaches the crosscut and select screens. The hooks capture nothing: they find their screen
 * when called, either through its singleton or by casting the object passed in. KryInstallScreens
 * can therefore run before a screen exists, and a hook that finds none does nothing or returns
 * false or 0.
 */
#include "game/screens/kry_game_screens.h"

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/screens/kry_confirm_start_game.h"
#include "game/screens/kry_sel_screen_char_frame.h"
#include "game/screens/kry_select_screen.h"
#include "launcher/core/lum_app.h"

// Closes the old game before asking for a new one, then fetches the open game again, since the
// earlier pointer belongs to the finished game. With no open game at the start, only the second
// half runs and the summary counter stays as it is.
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
    // Creating the next game may leave none open, and then there is nothing to set up.
    if (!game) return;
    if (game->IsQuestGame()) {
        // Its first stage costs no golden key: taken at once.
        game->SetupQuestGame(Vek::GetRandomEngine().Next());
        return;
    }
    // The game-length screen's first choice: the shortest game.
    game->LayOut(KryGameData::GlobalFloat("g_game_mod_min"));
}

namespace {

// Gives null for an object of another class, which is why the hooks below test the result before
// using it.
template <class T>
T* As(Vek::Object* obj) {
    return Vek::VekCast<T>(obj);
}

}  // namespace

// Assigns each hook outright, so a second call replaces the handlers and does not stack them.
void KryInstallScreens() {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_CrosscutRebuild = [] {
        if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) crosscut->Rebuild();
    };
    hooks.m_CrosscutShow = [](Vek::Object* screen, bool shown) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->Show(shown);
    };
    // Without a crosscut the quest counts as not accepted, and the caller gets false.
    hooks.m_CrosscutAcceptQuest = [](KryFlexiGame* game, u8 tier) {
        KryCrosscutScreen* crosscut = KryCrosscutScreen::Get();
        return crosscut && crosscut->AcceptQuest(game, tier);
    };
    // Back from the level that finished the game: the way down's padlock breaks.
    hooks.m_CrosscutMarkLevelAdvance = [](Vek::Object* screen) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->RefreshGoDownButton();
    };
    hooks.m_CrosscutSyncQuestState = [](Vek::Object* screen) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->OnReturnFromDungeon();
    };
    hooks.m_CrosscutStartHeroEntryWalk = [](Vek::Object* screen) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->SetHeroExitMover();
    };
    hooks.m_CrosscutGetProgressPosition = [](Vek::Object* screen) {
        auto* crosscut = As<KryCrosscutScreen>(screen);
        return crosscut ? crosscut->GetScrollTarget() : 0;
    };
    KryCharacterRunHooks& run = KryGetCharacterRunHooks();
    // Does the same refresh as m_CrosscutMarkLevelAdvance but sits in the run's own table and
    // takes the current crosscut, not one handed in.
    run.m_CrosscutGameCompleted = [] {
        if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) crosscut->RefreshGoDownButton();
    };
    run.m_SetFreeplayNotice = [] {
        if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) crosscut->RaiseNewDifficulty();
    };
    // The marks are filled in through the reference; false means there was no crosscut or it had
    // none to give, so the caller should not read them.
    hooks.m_CrosscutGetProgressMarks = [](KryCrosscutMarks& marks) {
        const KryCrosscutScreen* crosscut = KryCrosscutScreen::Get();
        return crosscut && crosscut->GetProgressMarks(marks);
    };
    hooks.m_SelectScreenReady = true;
    hooks.m_SelectScreenRefreshCharacter = [](Vek::Object* screen) {
        if (auto* select = As<KrySelectScreenGUI>(screen)) select->RefreshCharacter();
    };
    // Draws the characters at the given place and scale. Both town flags are set before the
    // drawing and stay set afterwards, as nothing here clears them. The result tells the caller
    // whether a select screen was there to draw.
    hooks.m_SelectScreenAnchor = [](f32 x, f32 y, VekTime dt, f32 scale) {
        KrySelectScreenGUI* select = KrySelectScreenGUI::Get();
        if (!select) return false;
        select->m_TownView = select->m_OverTown = true;
        select->RenderCharacters(true, x, y, dt, scale);
        return true;
    };
}
