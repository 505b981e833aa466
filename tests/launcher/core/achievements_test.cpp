/*
 * Drives the achievement manager through progress, levels, icon loading and its saved file, and
 * checks each result in the manager's records, in the running test game and in the store layer.
 * Progress added to a record raises its level past the thresholds given in string resources, and
 * each named level reached is passed on to the game and the store. The file tests go two ways:
 * Save and Load work on the profile's real file, while hand-built bytes are fed straight to
 * Serialize to imitate other versions and damage. Many tests write record fields directly, so that
 * a later load or sync is the only possible source of the value they expect.
 */
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_save_manager.h"
#include "tests/launcher/core/launcher_fixture.h"
#include "tests/launcher/core/test_game.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::ReadFileBytes;
namespace fs = std::filesystem;

using LumTest::TestGame;

// Profile and strings are in place before the manager is created. The thresholds come from the
// "_max" strings, and the one for level 3 is also the cap on progress.
struct AchievementsTest : LumTest::LauncherTest {
    AchievementsTest() {
        Start();
        AddProfile("alice");
        // Achievement 5: levels 1-3 at 10, 50, 100. 6: no last threshold. 7: no name for level 2.
        AddStrings(
            "achiev_0_05_1 = \"Novice\"\nachiev_0_05_2 = \"Adept\"\nachiev_0_05_3 = \"Master\"\n"
            "achiev_0_05_1_max = \"10\"\nachiev_0_05_2_max = \"50\"\nachiev_0_05_3_max = \"100\"\n"
            "achiev_0_06_1 = \"One\"\nachiev_0_06_1_max = \"5\"\n"
            "achiev_0_07_1 = \"A\"\nachiev_0_07_3 = \"C\"\n"
            "achiev_0_07_1_max = \"1\"\nachiev_0_07_2_max = \"2\"\nachiev_0_07_3_max = \"3\"\n");
        m_Manager = new LumAchievManager;
    }
    // The switch lives in the shared LumModConfig object, so a test that turns it off would
    // otherwise turn it off for the tests that follow.
    ~AchievementsTest() override { LumModConfig::Get()->m_AchievementsEnabled = 1; }

    // True needs both a successful query and the unlocked flag; a name the store can't answer for
    // counts as not unlocked.
    bool StoreHas(const char* name) {
        bool unlocked = false;
        return Layer().GetAchievement(name, unlocked) && unlocked;
    }
    // Starts at -1, so a stat that was not filled in can't be mistaken for a stored 0.
    s32 Stat(const char* name) {
        s32 value = -1;
        Layer().GetStat(name, value);
        return value;
    }
    // Achievement numbers start at 1 and end at 70, the number of records. The pointer is
    // dereferenced unchecked, so pass a number that has a record.
    LumAchievManager::Record& R(u32 a) { return *m_Manager->GetRecord(a); }
    fs::path FilePath() { return Files() / "game_general/slot_0/achievements.dat"; }

    RefPtr<LumAchievManager> m_Manager;
};

TEST_F(AchievementsTest, ProgressReachesLevelsThatTheGameAndTheStoreHear) {
    EXPECT_EQ(m_Manager->GetName(), "AchievementManager");
    EXPECT_EQ(m_Manager->m_Records[0].size(), 70u);
    TestGame game;
    // 60 passes the thresholds 10 and 50 but not 100. One call therefore crosses two levels, and
    // the game must hear of both, in order, not just of the final one.
    m_Manager->AddProgress(5, 60);
    EXPECT_EQ(R(5).m_Progress, 60);
    EXPECT_EQ(R(5).m_Level, 2u);
    EXPECT_EQ(R(5).m_GameValue, 42);
    EXPECT_EQ(game.m_Unlocked, (std::vector<std::pair<s32, s32>>{{5, 1}, {5, 2}}));
    EXPECT_TRUE(StoreHas("achiev_0_05_1"));
    EXPECT_TRUE(StoreHas("achiev_0_05_2"));
    EXPECT_FALSE(StoreHas("achiev_0_05_3"));
    EXPECT_EQ(Stat("achiev_0_05"), 60);

    // 60 + 70 would be 130; the last threshold holds it at 100, which is just enough for level 3.
    m_Manager->AddProgress(5, 70);
    EXPECT_EQ(R(5).m_Progress, 100) << "capped";
    EXPECT_EQ(R(5).m_Level, 3u);
    EXPECT_TRUE(StoreHas("achiev_0_05_3"));
    m_Manager->AddProgress(5, 70);
    EXPECT_EQ(game.m_Unlocked.size(), 3u) << "nothing after the last level";

    m_Manager->AddProgress(6, 9);
    EXPECT_EQ(R(6).m_Progress, 0) << "no last threshold: the cap is 0";
    EXPECT_EQ(R(6).m_Level, 0u);

    // 5 is capped to 3, the last threshold. The unnamed level 2 is left out of what the game and
    // the store hear, yet it does not stop the record from reaching level 3.
    m_Manager->AddProgress(7, 5);
    EXPECT_EQ(R(7).m_Level, 3u);
    EXPECT_EQ(game.m_Unlocked.back(), std::make_pair(7, 3));
    EXPECT_EQ(game.m_Unlocked[game.m_Unlocked.size() - 2], std::make_pair(7, 1)) << "no level 2 without a name";
    EXPECT_FALSE(StoreHas("achiev_0_07_2"));

    // With achievements switched off both ways of changing a record must be ignored: -100 would
    // otherwise bring achievement 5 down to 0, and achievement 6 would gain level 1.
    LumModConfig::Get()->m_AchievementsEnabled = 0;
    m_Manager->AddProgress(5, -100);
    m_Manager->SetAchievementLevel(6, 1);
    EXPECT_EQ(R(5).m_Progress, 100);
    EXPECT_EQ(R(6).m_Level, 0u);
}

// Progress from a damaged file can be anything: adding to it saturates
// instead of wrapping, and the cap still holds.
TEST_F(AchievementsTest, ProgressFromADamagedFileSaturates) {
    TestGame game;
    // The first two sums overflow upwards, so they stop at INT32_MAX and are then capped to 100.
    // The cap works only from above: INT32_MIN - 1 stays at INT32_MIN, and INT32_MIN + 30 is plain
    // addition.
    const struct {
        s32 m_Stored, m_Added, m_Expected;
    } cases[] = {{INT32_MAX, 1, 100},
                 {INT32_MAX - 5, INT32_MAX, 100},
                 {INT32_MIN, -1, INT32_MIN},
                 {INT32_MIN, 30, INT32_MIN + 30}};
    for (const auto& c : cases) {
        // The first case leaves the record at level 3, so the level is put back to give every case
        // the same start.
        R(5).m_Level = 0;
        R(5).m_Progress = c.m_Stored;
        m_Manager->AddProgress(5, c.m_Added);
        EXPECT_EQ(R(5).m_Progress, c.m_Expected) << c.m_Stored << " + " << c.m_Added;
    }
}

// No TestGame exists here. The level is still recorded in the manager, but the store hears nothing
// until SyncToStore.
TEST_F(AchievementsTest, ALevelSetWithoutAGameIsSentToTheStoreLater) {
    LogCapture log;
    m_Manager->SetAchievementLevel(5, 1);
    EXPECT_TRUE(log.Contains("LumAchievManager: Game is not running"));
    EXPECT_EQ(R(5).m_Level, 1u);
    EXPECT_FALSE(StoreHas("achiev_0_05_1"));
    // Written directly, not through AddProgress, so the stat of 12 below can come only from
    // SyncToStore, which sends progress as well as levels.
    R(5).m_Progress = 12;
    m_Manager->SyncToStore();
    EXPECT_TRUE(StoreHas("achiev_0_05_1"));
    EXPECT_EQ(Stat("achiev_0_05"), 12);
}

// The icon is read only when something asks for it (the achievements
// window), once per game index; other games have none.
TEST_F(AchievementsTest, TheIconIsLoadedWhenFirstAskedFor) {
    LogCapture log;
    // Choosing the game must not read the texture by itself. The resource's name in the log is
    // what shows when a read was tried.
    m_Manager->SetGameIndex(0);
    EXPECT_EQ(log.Count("Resource <achiev\\achiev_kry.tex>"), 0) << "not read before it is asked for";
    Texture* icon = m_Manager->GetIcon();
    ASSERT_NE(icon, nullptr) << "a missing icon is the placeholder";
    EXPECT_EQ(m_Manager->GetIcon(), icon);
    EXPECT_EQ(log.Count("Resource <achiev\\achiev_kry.tex>"), 1) << "read once";
    m_Manager->SetGameIndex(1);
    EXPECT_EQ(m_Manager->GetIcon(), nullptr);
    m_Manager->SetGameIndex(0);
    EXPECT_NE(m_Manager->GetIcon(), nullptr);
}

TEST_F(AchievementsTest, TheFileRoundTripsAndFollowsTheProfile) {
    TestGame game;
    m_Manager->AddProgress(5, 20);
    // A negative number checks that counters keep their sign through the file.
    m_Manager->m_Counters[0][9] = -3;
    ASSERT_TRUE(m_Manager->Save());
    // Memory is changed after saving, so the values expected below must come from the file.
    R(5).m_Progress = 0;
    m_Manager->m_Counters[0][9] = 0;
    ASSERT_TRUE(m_Manager->Load());
    EXPECT_EQ(R(5).m_Progress, 20);
    EXPECT_EQ(R(5).m_Level, 1u);
    EXPECT_EQ(R(5).m_GameValue, 42);
    EXPECT_EQ(m_Manager->m_Counters[0][9], -3);

    // Observing the save area: saved before the change, the new profile starts empty.
    m_Saves->InsertObject(m_Manager.Get(), kSaveObservers, 1);
    // No explicit Save follows. The value survives only if the profile change makes the manager
    // save alice's file first and then load the file of the new profile.
    R(5).m_Progress = 33;
    LumProfile* bob = AddProfile("bob", false);
    m_Saves->SetCurrentProfile(bob);
    EXPECT_EQ(R(5).m_Progress, 0);
    m_Saves->SetCurrentProfile(m_Saves->FindObject("alice", nullptr, kSaveProfiles));
    EXPECT_EQ(R(5).m_Progress, 33);
    m_Saves->RemoveObject(m_Manager.Get(), kSaveObservers);
}

// The manager's data as a file would hold it, loaded into the manager.
void LoadData(LumAchievManager& manager, const std::string& data) {
    // The bytes start at the version byte, without the record header that a file on disk has.
    // Writing leaves the position at the end, hence the seek back to the start before the
    // serializer reads.
    RefPtr<VectorFile> file(VectorFile::Create());
    file->Write(data.data(), u32(data.size()));
    file->Seek(0, 0);
    BasicSerializator ser(file.Get(), false);
    manager.Serialize(&ser);
}

// Copies the four bytes as they lie in memory, so the test data has the byte order of the machine
// that runs it.
std::string I32(s32 v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A count followed by three values per record: level 1, the progress, and one more number.
// Records(3, 7) gives achievements 1, 2 and 3 the progress 7, 8 and 9.
std::string Records(s32 count, s32 firstProgress) {
    std::string out = I32(count);
    for (s32 i = 0; i < count; ++i) out += I32(1) + I32(firstProgress + i) + I32(i);
    return out;
}

TEST_F(AchievementsTest, OlderLargerAndNewerFiles) {
    LogCapture log;
    std::string counters;
    for (s32 i = 0; i < 20; ++i) counters += I32(100 + i);
    // Version 2, two games. The counters of both games, ten each, come before the records, so 100
    // to 109 belong to the first game and 110 to 119 must be skipped to find the record count.
    LoadData(*m_Manager, std::string("\x02\x02", 2) + counters + Records(3, 7));
    EXPECT_TRUE(log.Contains("Number of games in file is greater than in exe (2 vs 1). Trimming."));
    EXPECT_EQ(m_Manager->m_Counters[0][0], 100);
    EXPECT_EQ(m_Manager->m_Counters[0][9], 109) << "the second game's counters are passed over";
    EXPECT_EQ(R(1).m_Progress, 7);
    EXPECT_EQ(R(3).m_Progress, 9);
    EXPECT_EQ(R(4).m_Progress, 0) << "fewer records leave the rest at zero";

    // One game, so 40 bytes hold its ten counters. Of the 80 records 70 fit, and the last one kept
    // has progress 1 + 69 = 70.
    LoadData(*m_Manager, std::string("\x02\x01", 2) + counters.substr(0, 40) + Records(80, 1));
    EXPECT_TRUE(log.Contains("Count in file is greater than in exe (80 vs 70, game 0). Trimming."));
    EXPECT_EQ(R(70).m_Progress, 70);

    // In version 1 the records follow the two leading bytes directly. Counter 0 held 100 from the
    // load before, so the 0 also shows that loading clears old counters.
    LoadData(*m_Manager, std::string("\x01\x01", 2) + Records(2, 5));
    EXPECT_EQ(R(1).m_Progress, 5) << "version 1 has no counters";
    EXPECT_EQ(m_Manager->m_Counters[0][0], 0);

    std::string levels = I32(2) + I32(1000) + I32(1) + I32(0);
    LoadData(*m_Manager, std::string("\x02\x01", 2) + counters.substr(0, 40) + I32(1) + I32(1000) + I32(1) + I32(0));
    EXPECT_EQ(R(1).m_Level, 3u) << "a damaged level is held to the last one";
}

TEST_F(AchievementsTest, ANewerFileResetsTheStateAndIsNeverOverwritten) {
    R(5).m_Progress = 50;
    ASSERT_TRUE(m_Manager->Save());
    std::string bytes = ReadFileBytes(FilePath());
    // The version byte is the first byte of the object's data, after its record header.
    const std::string header = std::string("AchievementManager");
    // Four more bytes lie between the object's name and its data. The check on the next line stops
    // the test if that layout changes, before a wrong byte is patched.
    const size_t at = bytes.find(header) + header.size() + 4;
    ASSERT_EQ(bytes[at], '\x02');
    bytes[at] = '\x03';
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_general/slot_0/achievements.dat", bytes);

    // Differs from the saved 50, so a 0 after the failed load can be neither the old state nor the
    // file's value.
    R(5).m_Progress = 77;
    LogCapture log;
    EXPECT_FALSE(m_Manager->Load());
    EXPECT_EQ(R(5).m_Progress, 0) << "nothing of the state before stays";
    EXPECT_TRUE(m_Manager->m_File.IsRefused());
    R(5).m_Progress = 1;
    EXPECT_FALSE(m_Manager->Save());
    EXPECT_EQ(ReadFileBytes(FilePath()), bytes) << "kept for the newer program";

    // Another file in its place is refused unread.
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_general/slot_0/achievements.dat", "not an object file");
    // This second load must also lift the refusal left by the newer file, or the final Save would
    // fail.
    R(5).m_Progress = 9;
    EXPECT_FALSE(m_Manager->Load());
    EXPECT_EQ(R(5).m_Progress, 0);
    EXPECT_FALSE(m_Manager->m_File.IsRefused()) << "a damaged file is replaced by the next save";
    EXPECT_TRUE(m_Manager->Save());
}

}  // namespace
