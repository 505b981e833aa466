// The run as a player goes through it, with the program's libraries: a
// level-up in a level puts the hero into its level-up state and weakens the
// monsters; a death leads out of the level and back into the run; the last
// level of a game leads into the next game; a level that cannot be entered
// gives the launcher's menu back with a message.

#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_transitions.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/screens/kry_game_screens.h"
#include "launcher/core/lum_app.h"
#include "program/game_libraries.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/game/app/levels/run_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using VekTest::LogCapture;

std::string Text(const LogCapture& log) {
    std::string all;
    for (const std::string& line : log.Lines()) all += line + "\n";
    return all;
}

class RunFlowTest : public KryTest::RunTest {
protected:
    RunFlowTest() {
        delete Vek::TooltipSystem::Get();
        m_App = new LumApp("Kryvane");
        m_App->AddRef();
        KryFlexiLevel::s_DungeonClassName = "KryDungeon";
        m_Hero = AddCharacter(1);
        m_Hero->m_StateFlags[1] = true;
        m_Game->SetCurrentCharacter(m_Hero);
        KryInstallGameLibraries();
    }
    ~RunFlowTest() override {
        if (KryDungeonBase* d = KryDungeonBase::GetCurrent()) m_App->RemoveObject(d, VEK_GROUP_MULTIPLE);
        m_App->Release();
    }

    void Frame(VekTime dt = 0.25f) {
        Vek::RefPtr<LumApp> hold(m_App);
        m_App->m_ActiveLayers.Update(dt);
        VekTest::EndFrame();
    }
    // Frames until the test holds, at most the count; whether it held.
    template <class Test>
    bool FramesUntil(Test test, int frames = 40) {
        for (int i = 0; i < frames && !test(); ++i) Frame();
        return test();
    }
    static KryDungeon* Level() { return KryDungeon::Get(); }
    static KryPlayerObj* Hero() { return Level() ? Vek::VekCast<KryPlayerObj>(Level()->GetPlayerObj()) : nullptr; }
    KryFlexiLevel* GameLevel(u32 i) { return m_Hero->GetOpenGame()->GetLevels()[i]; }
    // The crosscut screen once it is shown, or null.
    KryCrosscutScreen* ShownCrosscut() {
        FramesUntil([] {
            return KryCrosscutScreen::Get() && KryCrosscutScreen::Get()->GetState() == KryCrosscutScreen::kShown;
        });
        KryCrosscutScreen* crosscut = KryCrosscutScreen::Get();
        return crosscut && crosscut->GetState() == KryCrosscutScreen::kShown ? crosscut : nullptr;
    }
    // The player enters the character's current level from the shown crosscut.
    bool EnterFromTheCrosscut() {
        KryCrosscutScreen* crosscut = ShownCrosscut();
        if (!crosscut || !m_Hero->GetCurrentLevel()) return false;
        crosscut->StartGameNow(m_Hero->GetCurrentLevel());
        return true;
    }

    LumApp* m_App = nullptr;
    KryCharacter* m_Hero = nullptr;
};

TEST_F(RunFlowTest, AHeroGainingALevelInTheLevelLevelsUpAndTheMonstersWeaken) {
    ASSERT_TRUE(GameLevel(0)->EnterGame());
    ASSERT_TRUE(Hero());
    KryMonsterObj* monster = nullptr;
    Level()->ForEachObject([&](KryDungObj* o) {
        auto* m = Vek::VekCast<KryMonsterObj>(o);
        if (m && !monster && m->m_Hearts >= 2) monster = m;
    });
    ASSERT_TRUE(monster) << "a monster of two hearts or more";
    const u8 hearts = monster->m_Hearts;
    m_Hero->SetExp(KryGameData::ExpForLevel(m_Hero->m_Level + 1));
    EXPECT_EQ(m_Hero->m_Level, 2);
    KryPlayerObj* hero = Hero();
    EXPECT_TRUE(hero->m_State == KryPlayerObj::kStateLevelUp || hero->m_QueuedState == KryPlayerObj::kStateLevelUp)
        << "state " << hero->m_State;
    EXPECT_EQ(monster->m_Hearts, hearts - 1) << "the monsters lose a heart per level gained";
}

TEST_F(RunFlowTest, WithoutADeathScreenADeathLeadsBackIntoTheRun) {
    ASSERT_TRUE(GameLevel(0)->EnterGame());
    Vek::WeakPtr<KryDungeonBase> first(Level());
    LogCapture log;
    m_Hero->m_HitPoints = 0;
    ASSERT_TRUE(Hero()->Die(Level(), "dung_killer_test"));
    EXPECT_TRUE(KryDeathTownTransition::Get()) << "on to the town";
    EXPECT_TRUE(FramesUntil([&] { return !first.Get(); })) << "the level goes";
    // No town to heal him: he rises refilled, not at one hit point.
    EXPECT_EQ(m_Hero->m_HitPoints, m_Hero->GetEffectiveMaxHitPoints());
    EXPECT_TRUE(EnterFromTheCrosscut()) << Text(log);
    EXPECT_TRUE(FramesUntil([&] { return Level() && Hero(); })) << Text(log);
    EXPECT_FALSE(Hero()->IsDead());
    EXPECT_EQ(m_Hero->GetCurrentLevel(), GameLevel(0));
    EXPECT_TRUE(log.Contains("KryCrosscutScreen -> no town yet: the crosscut comes back"));
}

// A character saved at no health begins the level dead and is led on as
// after a death, not left in a level he cannot leave.
TEST_F(RunFlowTest, AHeroSavedAtNoHealthIsLedOnAsAfterADeath) {
    m_Hero->m_HitPoints = 0;
    LogCapture log;
    ASSERT_TRUE(GameLevel(0)->EnterGame());
    Vek::WeakPtr<KryDungeonBase> first(Level());
    ASSERT_TRUE(Hero());
    EXPECT_TRUE(Hero()->IsDead());
    EXPECT_TRUE(FramesUntil([&] { return !first.Get(); })) << Text(log);
    EXPECT_TRUE(log.Contains("KryPlayerObj -> the hero began the level dead"));
    EXPECT_TRUE(EnterFromTheCrosscut()) << Text(log);
    EXPECT_TRUE(FramesUntil([&] { return Level() && Hero(); })) << Text(log);
    EXPECT_EQ(m_Hero->m_HitPoints, m_Hero->GetEffectiveMaxHitPoints()) << "risen refilled, as without a town";
    EXPECT_FALSE(Hero()->IsDead());
}

TEST_F(RunFlowTest, TheLastLevelOfAGameLeadsIntoTheNextGame) {
    KryFlexiGame* first = m_Hero->GetOpenGame();
    const u32 count = first->GetLevelCount();
    first->m_LevelsOpen = s8(count);
    KryFlexiLevel* last = first->GetLevels()[count - 1];
    ASSERT_TRUE(last->EnterGame());
    Vek::WeakPtr<KryDungeonBase> left(Level());
    KryDungeonGame::Get().StartCrosscutTransition(true);
    KryCrosscutScreen* crosscut = ShownCrosscut();
    ASSERT_TRUE(crosscut);
    EXPECT_FALSE(left.Get());
    EXPECT_TRUE(first->IsCompleted());
    // The way down into the next game, once its padlock has broken (until
    // the run summary is there it closes the finished game at once).
    ASSERT_TRUE(crosscut->m_GoDownButton);
    EXPECT_TRUE(crosscut->m_BreakWidget) << "a padlock on the way down";
    EXPECT_TRUE(FramesUntil([&] { return crosscut->m_GoDownButton->m_Enabled; }));
    Vek::GUINotifyEvent down(KryCrosscutScreen::kGoDown, crosscut->m_GoDownButton.Get());
    EXPECT_FALSE(crosscut->OnEvent(down));
    EXPECT_TRUE(EnterFromTheCrosscut());
    EXPECT_TRUE(FramesUntil([&] { return Level() != nullptr; }, 60));
    KryFlexiGame* next = m_Hero->GetOpenGame();
    ASSERT_TRUE(next);
    EXPECT_NE(next, first);
    EXPECT_TRUE(first->IsClosed());
    EXPECT_EQ(m_Hero->GetGames().size(), 2u);
    EXPECT_EQ(next->GetName().substr(0, 2), "1_");
    ASSERT_TRUE(Level());
    EXPECT_EQ(m_Hero->GetCurrentLevel(), next->GetLevels().front());
    EXPECT_EQ(Level()->m_LevelID, 0) << "the new game's first level";
}

// Game after game as the crosscut screen lays them out: every game of the
// story finds its tileset's path, the last tileset ends in its quest, and
// past it the run goes on in freeplay.
TEST_F(RunFlowTest, PastTheLastTilesetTheRunGoesOnInFreeplay) {
    LogCapture log;
    bool quest = false;
    KryFlexiGame* game = nullptr;
    for (int n = 0; n < 60 && m_Hero->m_FreeplayLevel == 0; ++n) {
        KryCrosscutScreen::CloseFinishedGame(m_Hero);
        game = m_Hero->GetOpenGame();
        ASSERT_TRUE(game);
        quest = quest || game->IsQuestGame();
        KryBalansTileset* tileset = nullptr;
        EXPECT_TRUE(m_Hero->GetCurrentPath(&tileset)) << game->GetName() << " at mod " << m_Hero->GetTotalMod();
        EXPECT_TRUE(m_Hero->GetCurrentLevel()) << game->GetName();
        if (HasFailure()) break;
    }
    EXPECT_TRUE(quest) << "the story ends in a quest";
    ASSERT_EQ(m_Hero->m_FreeplayLevel, 1);
    KryCrosscutScreen::CloseFinishedGame(m_Hero);
    game = m_Hero->GetOpenGame();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->m_FreeplayLevel, 1);
    EXPECT_FALSE(game->IsQuestGame());
    EXPECT_TRUE(m_Hero->GetCurrentPath(nullptr));
    ASSERT_TRUE(m_Hero->GetCurrentLevel());
    EXPECT_FALSE(log.Contains("Freeplay not implemented")) << Text(log);
    EXPECT_TRUE(m_Hero->GetCurrentLevel()->EnterGame());
}

// The stairs lead to the crosscut screen with the next level chosen; from
// there the player enters it.
TEST_F(RunFlowTest, TheStairsLeadThroughTheCrosscutIntoTheNextLevel) {
    ASSERT_TRUE(GameLevel(0)->EnterGame());
    Vek::WeakPtr<KryDungeonBase> left(Level());
    KryDungeonGame::Get().StartCrosscutTransition(true);
    KryCrosscutScreen* crosscut = ShownCrosscut();
    ASSERT_TRUE(crosscut);
    EXPECT_FALSE(Level()) << "the crosscut stands between the levels";
    EXPECT_EQ(crosscut->m_SelectedLevel.Get(), GameLevel(1));
    EXPECT_EQ(m_Hero->GetCurrentLevel(), GameLevel(1));
    crosscut->StartGameNow(GameLevel(1));
    int frames = 0;
    while (frames < 40 && !Level()) Frame(), ++frames;
    ASSERT_TRUE(Level());
    EXPECT_LE(frames, 6) << "a second of darkening";
    EXPECT_FALSE(KryCrosscutScreen::Get()) << "the level took the crosscut's place";
}

TEST_F(RunFlowTest, ALevelThatCannotBeEnteredHandsBackToTheLauncher) {
    ASSERT_TRUE(GameLevel(0)->EnterGame());
    Vek::WeakPtr<KryDungeonBase> left(Level());
    // The next level has lost its allocation: it cannot be made.
    GameLevel(1)->m_Alloc.reset();
    LogCapture log;
    KryDungeonGame::Get().StartCrosscutTransition(true);
    EXPECT_TRUE(EnterFromTheCrosscut()) << Text(log);
    FramesUntil([&] { return log.Contains("back to the launcher"); }, 60);
    EXPECT_TRUE(log.Contains("KryvaneGame -> the current level could not be entered; back to the launcher"))
        << Text(log);
    EXPECT_FALSE(Level());
    std::vector<Vek::Object*> all;
    m_App->EnumObjects(VEK_GROUP_MULTIPLE, all);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(),
                             [](Vek::Object* o) { return o->GetClass()->GetName() == "KryCrosscutScreen"; }));
}

}  // namespace
