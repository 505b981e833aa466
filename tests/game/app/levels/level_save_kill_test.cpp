// The game killed at random moments while it saves in a level: as the hero
// leaves the level with Escape (the game's save with the level in its set,
// then the level's own save as it goes) and as it walks out through the
// exit into the next level (the save of level entry). After each kill the
// save holds the files of one whole round and no half-written file, and the
// saved levels read back whole.

#include "engine/core/files/disk_utils.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/screens/kry_crosscut_screen.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_save_manager.h"
#include "program/game_libraries.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/game/app/levels/run_fixture.h"
#include "tests/support/forked_child.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class LevelSaveKillTest : public KryTest::RunTest {
protected:
    static void SetUpTestSuite() {
        // The kills end processes, not the machine: a save area in memory
        // (when /dev/shm is there) keeps the hundred rounds quick.
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) setenv("TEST_TMPDIR", "/dev/shm", 1);
    }
    static void TearDownTestSuite() { unsetenv("TEST_TMPDIR"); }

    LevelSaveKillTest() {
        delete Vek::TooltipSystem::Get();
        m_App = new LumApp("Kryvane");
        m_App->AddRef();
        m_Hero = AddCharacter(1);
        m_Hero->m_StateFlags[1] = true;
        KryFlexiLevel::s_DungeonClassName = "KryDungeon";
        KryInstallGameLibraries();
    }
    ~LevelSaveKillTest() override {
        if (KryDungeonBase* d = KryDungeonBase::GetCurrent()) m_App->RemoveObject(d, VEK_GROUP_MULTIPLE);
        m_App->Release();
    }

    void Frame() {
        Vek::RefPtr<LumApp> hold(m_App);
        m_App->m_ActiveLayers.Update(0.25f);
        VekTest::EndFrame();
    }
    // Every file of the save carries the round: the hero's gold, the
    // blocked-slot mask of its cards and the progress bytes of the game data.
    void MarkRound(u32 round) {
        m_Hero->m_Gold = round;
        m_Hero->m_BlockedSlots = u16(round);
        m_Game->m_ProgressFlags = u8(round);
        m_Game->m_LastSeenScopeSize = u8(round >> 8);
    }
    // A round of play from the character's current level, in two halves;
    // false when a step did not come. Escape: the game saves, then the
    // level goes (and saves as it goes).
    bool LeaveByEscape(u32 round) {
        MarkRound(round);
        if (!KryDungeon::Get() && !m_Game->EnterCurrentLevel()) return false;
        Frame();
        if (!m_Game->SaveGame(false, false)) return false;
        m_App->RemoveObject(KryDungeon::Get(), VEK_GROUP_MULTIPLE);
        return !KryDungeon::Get();
    }
    // Back in, and out through the exit into the next level.
    bool LeaveByTheExit() {
        KryFlexiGame* game = m_Hero->GetOpenGame();
        const auto& levels = game->GetLevels();
        if (m_Hero->GetCurrentLevel() == levels.back()) m_Hero->SetCurrentLevel(levels.front());
        if (!m_Game->EnterCurrentLevel()) return false;
        Vek::WeakPtr<Vek::Object> left(KryDungeon::Get());
        KryDungeonGame::Get().StartCrosscutTransition(true);
        for (int frame = 0; frame < 40 && left.Get(); ++frame) Frame();
        // The next level chosen on the crosscut screen.
        if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) crosscut->StartGameNow(m_Hero->GetCurrentLevel());
        for (int frame = 0; frame < 40 && !KryDungeon::Get(); ++frame) Frame();
        return !left.Get() && KryDungeon::Get();
    }

    LumApp* m_App = nullptr;
    KryCharacter* m_Hero = nullptr;
};

TEST_F(LevelSaveKillTest, KilledWhileSavingInALevelTheSaveHoldsOneWholeRound) {
    m_Hero->GetOpenGame()->m_LevelsOpen = s8(m_Hero->GetOpenGame()->GetLevelCount());
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    // One round measured here, before the children play from the same state.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(LeaveByEscape(1));
    ASSERT_TRUE(LeaveByTheExit());
    const auto perRound =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    RecordProperty("round_microseconds", int(perRound.count()));
    m_App->RemoveObject(KryDungeon::Get(), VEK_GROUP_MULTIPLE);
    m_Hero->SetCurrentLevel(m_Hero->GetOpenGame()->GetLevels().front());

    std::minstd_rand moments(54);
    int cut = 0;
    for (int kill = 0; kill < 100; ++kill) {
        SCOPED_TRACE(kill);
        const u32 first = u32(kill + 1) * 600;
        VekTest::ForkedChild player = VekTest::ForkedChild::Start([&](const VekTest::ForkedChild::Report& report) {
            for (u32 round = first;; ++round) {
                report(LeaveByEscape(round) ? 1 : 0);
                report(LeaveByTheExit() ? 1 : 0);
            }
        });
        char played = 0;
        ASSERT_TRUE(player.WaitForReport(&played, 60000));
        EXPECT_EQ(played, 1) << "the child's Escape came through";
        // A moment somewhere in the rest of the round or the next one.
        ::usleep(useconds_t(moments() % u32(std::max<s64>(1, perRound.count()))));
        player.Kill();

        // The next start: the save area, then the slots are set up.
        m_Saves->LoadEverything(false);
        ASSERT_TRUE(LumSaveManager::Get()->Reset(""));
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
        const std::string data = KryTest::ReadBytes(SlotFile(0, "kryvane.save"));
        ASSERT_GE(data.size(), 4u);
        const u32 round = u8(data[2]) | u32(u8(data[3])) << 8;
        EXPECT_GE(round, first & 0xFFFF) << "at least the round the child reported";
        cut += round == (first & 0xFFFF);
        Vek::RefPtr<KryCharacter> hero(m_Game->LoadCreateCharacters(1));
        hero->Release();
        ASSERT_TRUE(hero->IsNamed());
        EXPECT_EQ(hero->m_Gold & 0xFFFF, round) << "char.vek";
        EXPECT_EQ(hero->m_BlockedSlots, u16(round)) << "cards.dat";
        // Every saved level reads back as a level.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(SlotFile(1, "dung"), ec)) {
            SCOPED_TRACE(e.path().filename().string());
            EXPECT_EQ(e.path().extension(), ".dung") << "no level set aside";
            Vek::RefPtr<KryDungeon> level(KryDungeon::LoadLevelFile(("dung\\" + e.path().filename().string()).c_str()));
            ASSERT_TRUE(level);
            level->Release();
            level->m_SaveOnExit = false;
        }
    }
    RecordProperty("kills_in_the_first_round", cut);
}

}  // namespace
