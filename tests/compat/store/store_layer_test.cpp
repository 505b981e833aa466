#include "compat/store/store_client.h"
#include "compat/store/store_minidump.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using VekTest::ReadFileBytes;
using VekTest::TempDir;

std::mutex g_LinesMutex;
std::vector<std::string> g_Lines;

void Capture(int level, const char* text) {
    std::lock_guard<std::mutex> lock(g_LinesMutex);
    g_Lines.push_back(std::to_string(level) + " " + text);
}

bool Logged(const std::string& part) {
    std::lock_guard<std::mutex> lock(g_LinesMutex);
    for (const std::string& l : g_Lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

class StoreLayerTest : public ::testing::Test {
protected:
    StoreLayerTest() {
        store::Log().SetHandler(&Capture);
        g_Lines.clear();
    }
    ~StoreLayerTest() override {
        store::Shutdown();
        store::Log().SetHandler(nullptr);
    }
    std::string Folder() const { return (m_Temp.Path() / "save").string(); }

    TempDir m_Temp;
};

TEST_F(StoreLayerTest, FirstRunCreatesAUserWithAnAccountId) {
    const store::UserSettings first = store::LoadUserSettings(Folder());
    EXPECT_NE(std::uint32_t(first.m_UserId), 0u);
    EXPECT_EQ(first.m_Language, "english");
    const store::UserSettings again = store::LoadUserSettings(Folder());
    EXPECT_EQ(again.m_UserId, first.m_UserId);
    EXPECT_EQ(again.m_PersonaName, first.m_PersonaName);

    m_Temp.Write("save/store_settings.txt", "user_id=5\nlanguage=french\ncolour=red\nnonsense\n");
    const store::UserSettings edited = store::LoadUserSettings(Folder());
    EXPECT_EQ(edited.m_UserId, 5u);
    EXPECT_EQ(edited.m_Language, "french");
    EXPECT_TRUE(Logged("unknown setting \"colour\""));
    EXPECT_TRUE(Logged("line 4 has no '='"));
}

// The user id names the save folder: a damaged one is recovered from the
// backup of the last sound file, else from the save area's one account
// folder; the damaged file is kept. Failing both, the account is lost (and
// the file left as it was).
TEST_F(StoreLayerTest, ADamagedUserIdIsRecoveredOrReportedLost) {
    const std::string damaged = "user_id=7x\npersona=Ann\n";
    const struct {
        const char* m_Case;
        bool m_Backup;
        std::vector<std::string> m_Folders;
        std::uint32_t m_Account;
    } cases[] = {{"backup", true, {"5", "6"}, 77},
                 {"one folder", false, {"123", "notes"}, 123},
                 {"one negative folder", false, {"-5"}, std::uint32_t(-5)},
                 {"two folders", false, {"1", "2"}, 0},
                 {"none", false, {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Case);
        std::filesystem::remove_all(Folder());
        if (c.m_Backup) {
            m_Temp.Write("save/store_settings.txt", "user_id=77\npersona=Ann\n");
            EXPECT_EQ(store::LoadUserSettings(Folder()).m_UserId, 77u);
            EXPECT_EQ(ReadFileBytes(Folder() + "/store_settings.txt.backup"), "user_id=77\npersona=Ann\n");
        }
        for (const std::string& f : c.m_Folders) std::filesystem::create_directories(Folder() + "/" + f);
        m_Temp.Write("save/store_settings.txt", damaged);
        const store::UserSettings s = store::LoadUserSettings(Folder());
        EXPECT_EQ(std::uint32_t(s.m_UserId), c.m_Account);
        EXPECT_EQ(s.m_AccountLost, c.m_Account == 0);
        if (c.m_Account == 0) {
            EXPECT_EQ(ReadFileBytes(Folder() + "/store_settings.txt"), damaged) << "left as it was";
            continue;
        }
        EXPECT_EQ(s.m_PersonaName, "Ann");
        EXPECT_EQ(ReadFileBytes(Folder() + "/store_settings.txt.corrupted"), damaged);
        EXPECT_EQ(std::uint32_t(store::LoadUserSettings(Folder()).m_UserId), c.m_Account) << "repaired";
    }
}

TEST_F(StoreLayerTest, DamagedDataLinesAreSkippedAndTheFileIsKept) {
    const std::string damaged =
        "store data\t1\n"
        "achievement\tachiev_0_01_1\n"
        "stat\tachiev_0_01\tlots\n"
        "entry\tmissing\t1\tA\t5\t\n"
        "presence\tstatus\tfine\n"
        "board\thall\t2\t1\n"
        "entry\thall\t1\tA\t5\t1,2,x\n"
        "mystery\n";
    const std::string path = m_Temp.Write("save/store_data.txt", damaged).string();
    store::StoreData data;
    ASSERT_TRUE(store::LoadStoreData(path, data));
    EXPECT_EQ(data.m_Achievements, std::set<std::string>{"achiev_0_01_1"});
    EXPECT_TRUE(data.m_Stats.empty());
    EXPECT_EQ(data.m_Presence["status"], "fine");
    ASSERT_NE(data.FindBoard("hall"), nullptr);
    EXPECT_TRUE(data.FindBoard("hall")->m_Entries.empty());
    EXPECT_TRUE(Logged("line 3 is damaged"));
    EXPECT_TRUE(Logged("line 8 is damaged"));
    EXPECT_EQ(ReadFileBytes(path + ".corrupted"), damaged);

    data.m_Presence["status"] = "tab\there, line\nbreak, back\\slash";
    data.FindBoard("hall")->m_Entries.push_back({7, "Name\twith tab", -4, {1, -2, 3}});
    ASSERT_TRUE(store::SaveStoreData(path, data));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    store::StoreData back;
    ASSERT_TRUE(store::LoadStoreData(path, back));
    EXPECT_EQ(back.m_Presence, data.m_Presence);
    ASSERT_EQ(back.FindBoard("hall")->m_Entries.size(), 1u);
    const store::BoardEntry& e = back.FindBoard("hall")->m_Entries[0];
    EXPECT_EQ(e.m_UserName, "Name\twith tab");
    EXPECT_EQ(e.m_Score, -4);
    EXPECT_EQ(e.m_Details, (std::vector<std::int32_t>{1, -2, 3}));
}

TEST_F(StoreLayerTest, ResultsArriveOnlyInRunCallbacksAndWaitForTheirHandler) {
    m_Temp.Write("save/store_settings.txt", "user_id=3\npersona=Me\n");
    ASSERT_TRUE(store::Init(Folder()));
    store::Client& c = *store::Get();
    int stats = 0;
    c.Subscribe(std::function<void(const store::StatsReceived&)>([&stats](const store::StatsReceived&) { ++stats; }));

    const store::Handle call = c.FindOrCreateLeaderboard("fastest", store::SortMethod::Ascending,
                                                         store::DisplayType::TimeSeconds);
    store::RunCallbacks();
    EXPECT_EQ(stats, 1);
    store::Handle board = 0;
    c.OnResult<store::LeaderboardFound>(call, [&board](const store::LeaderboardFound& r, bool failed) {
        if (!failed && r.m_Found) board = r.m_Board;
    });
    EXPECT_EQ(board, 0u);
    store::RunCallbacks();
    ASSERT_NE(board, 0u);

    // An ascending board keeps the lower score.
    struct Case {
        std::int32_t score;
        bool changed;
        int rankNew, rankPrevious;
    } cases[] = {{50, true, 1, 0}, {60, false, 1, 1}, {40, true, 1, 1}};
    for (const Case& k : cases) {
        std::optional<store::ScoreUploaded> result;
        const std::int32_t details[] = {1, 2};
        c.OnResult<store::ScoreUploaded>(
            c.UploadLeaderboardScore(board, store::UploadMethod::KeepBest, k.score, details, 2),
            [&result](const store::ScoreUploaded& r, bool) { result = r; });
        store::RunCallbacks();
        ASSERT_TRUE(result && result->m_Success) << k.score;
        EXPECT_EQ(result->m_Changed, k.changed) << k.score;
        EXPECT_EQ(result->m_GlobalRankNew, k.rankNew);
        EXPECT_EQ(result->m_GlobalRankPrevious, k.rankPrevious);
    }

    bool called = false;
    const store::Handle dropped = c.DownloadLeaderboardEntries(board, store::RequestKind::Global, 1, 5);
    c.OnResult<store::ScoresDownloaded>(dropped, [&called](const store::ScoresDownloaded&, bool) { called = true; });
    c.CancelResult(dropped);
    store::RunCallbacks();
    EXPECT_FALSE(called);

    c.OnResult<store::ScoresDownloaded>(c.DownloadLeaderboardEntries(99, store::RequestKind::Global, 1, 5),
                                        [&called](const store::ScoresDownloaded&, bool failed) { called = failed; });
    store::RunCallbacks();
    EXPECT_TRUE(called) << "a download of an unknown board fails";
}

std::uint32_t g_DumpCode = 0, g_DumpBuild = 0;
std::string g_DumpComment;

TEST_F(StoreLayerTest, MinidumpsGoToTheInstalledWriter) {
    store::WriteMiniDump(11, nullptr, 3);
    EXPECT_TRUE(Logged("minidump for code 11 (build 3) not written"));
    store::SetMiniDumpWriter([](std::uint32_t code, void*, std::uint32_t build, const char* comment) {
        g_DumpCode = code;
        g_DumpBuild = build;
        g_DumpComment = comment;
    });
    store::SetMiniDumpComment("version 1.2, english");
    store::WriteMiniDump(6, nullptr, 9);
    store::SetMiniDumpWriter(nullptr);
    EXPECT_EQ(g_DumpCode, 6u);
    EXPECT_EQ(g_DumpBuild, 9u);
    EXPECT_EQ(g_DumpComment, "version 1.2, english");
}

TEST(StorePads, DigitalActionsReportTheirBoundOriginsPerSet) {
    store::Controller pads;
    const store::Handle pad = pads.AddPad();
    ASSERT_TRUE(pads.BindDigitalActionOrigins(pad, "Launcher", "menu_select", {4, 9}));
    EXPECT_FALSE(pads.BindDigitalActionOrigins(pad + 1, "Launcher", "menu_select", {1})) << "no such pad";
    ASSERT_TRUE(pads.BindDigitalActionOrigins(pad, "Game", "menu_select", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const store::Handle launcher = pads.GetActionSetHandle("Launcher"), game = pads.GetActionSetHandle("Game");
    const store::Handle select = pads.GetDigitalActionHandle("menu_select");
    int origins[store::kMaxActionOrigins] = {};
    ASSERT_EQ(pads.GetDigitalActionOrigins(pad, launcher, select, origins), 2);
    EXPECT_EQ(origins[0], 4);
    EXPECT_EQ(origins[1], 9);
    EXPECT_EQ(pads.GetDigitalActionOrigins(pad, game, select, origins), store::kMaxActionOrigins) << "at most 8";
    EXPECT_EQ(pads.GetDigitalActionOrigins(pad, launcher, pads.GetDigitalActionHandle("menu_back"), origins), 0);
}

}  // namespace
