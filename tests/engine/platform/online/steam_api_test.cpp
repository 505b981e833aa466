/*
 * Tests VekSteamAPI against a store kept in files under a temporary data folder. Start brings the
 * store up on those files; calling it again plays a restart, which shows what was saved. Layer()
 * reads the store's state directly, past the class under test. Uploads and statistics events
 * advance while the store is pumped, so tests pump before they check results. UploadTest adds
 * helpers that queue a score and pump until the queue is drained.
 */
#include "engine/platform/online/steam_api.h"

#include "engine/core/root/root.h"
#include "tests/engine/platform/store_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::StoredScore;
using VekTest::StoreTest;

TEST_F(StoreTest, DataFolderFollowsTheDataHome) {
    EXPECT_EQ(VekSteamAPI::GetDataFolder("Lumhaven", "NOV47"), DataFolder());
    // Without XDG_DATA_HOME the folder falls back to .local/share under the home directory.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(VekSteamAPI::GetDataFolder("Lumhaven", "NOV47"),
              (m_Temp.Path() / "home" / ".local" / "share" / "Lumhaven_NOV47").string());
}

TEST_F(StoreTest, FirstRunCreatesTheUserAndLaterRunsKeepIt) {
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("Calling Steam, is anybody there?"));
    EXPECT_TRUE(log.Contains("Success!"));
    const std::string settings = VekTest::ReadFileBytes(DataFolder() + "/store_settings.txt");
    ASSERT_NE(settings.find("user_id="), std::string::npos);
    EXPECT_NE(settings.find("language=english"), std::string::npos);
    ASSERT_TRUE(Layer().IsSignedIn());
    const u64 user = Layer().GetUserId();
    // The account id is the low 32 bits of the 64-bit user id.
    EXPECT_EQ(m_Api->GetAccountId(), u32(user));
    EXPECT_NE(m_Api->GetAccountId(), 0u);

    // A restart must read the stored id back instead of making a new one, and must leave the
    // settings file as it was.
    Start();
    EXPECT_EQ(Layer().GetUserId(), user);
    EXPECT_EQ(VekTest::ReadFileBytes(DataFolder() + "/store_settings.txt"), settings);
}

TEST_F(StoreTest, WorksWithNobodySignedIn) {
    // An id of 0 stands for nobody signed in, unlike a missing file, for which a user is created.
    WriteStoreFile("store_settings.txt", "user_id=0\npersona=\nlanguage=english\n");
    LogCapture log;
    Start();
    EXPECT_EQ(m_Api->GetAccountId(), 0u);
    EXPECT_FALSE(m_Api->UnlockAchievement(1, 1));
    EXPECT_TRUE(log.Contains("Steam API: failed to unlock achievement (achiev_0_01_1)"));
    EXPECT_FALSE(m_Api->SetAchievementProgress(1, 3));
    EXPECT_TRUE(log.Contains("Steam API: failed to fetch achievement progress (achiev_0_01)"));
    EXPECT_FALSE(m_Api->SetRichPresence(2));
    const s32 details[5] = {};
    m_Api->UploadLeaderboardScore(10, details, "hall");
    EXPECT_TRUE(log.Contains("Steam: Cannot upload packet (0)"));
    // The score is refused before it enters the queue, so nothing is left waiting for a user.
    EXPECT_EQ(m_Api->GetUploadQueueSize(), 0u);
    EXPECT_STREQ(m_Api->GetLanguageCode(), "en");
    Pump(2);
    Stop();
    // Shutting down without a user must not log a failed save either.
    EXPECT_FALSE(log.Contains("failed to store stats"));
}

TEST_F(StoreTest, BrokenUserIdIsLoggedAndTheFileKept) {
    // "12x" is rejected as a whole, not read as 12. The language line after it still counts, and
    // the file is not overwritten.
    WriteStoreFile("store_settings.txt", "user_id=12x\nlanguage=german\n");
    LogCapture log;
    Start();
    EXPECT_FALSE(Layer().IsSignedIn());
    EXPECT_TRUE(log.Contains("bad user id \"12x\""));
    EXPECT_STREQ(m_Api->GetLanguageCode(), "de");
    EXPECT_EQ(VekTest::ReadFileBytes(DataFolder() + "/store_settings.txt"), "user_id=12x\nlanguage=german\n");
}

TEST_F(StoreTest, UnlockedAchievementsSurviveARestart) {
    Start();
    EXPECT_TRUE(m_Api->UnlockAchievement(7, 2));
    EXPECT_TRUE(m_Api->UnlockAchievement(3, 1));
    Start();
    // Names are built from the achievement number, padded to two digits, and the level: (7, 2)
    // gives achiev_0_07_2.
    for (const char* name : {"achiev_0_07_2", "achiev_0_03_1"}) {
        bool unlocked = false;
        EXPECT_TRUE(Layer().GetAchievement(name, unlocked));
        EXPECT_TRUE(unlocked) << name;
    }
    // Starts as true, so the false checked below must come from the call. Unlocking level 2 does
    // not unlock level 1.
    bool other = true;
    EXPECT_TRUE(Layer().GetAchievement("achiev_0_07_1", other));
    EXPECT_FALSE(other);
}

TEST_F(StoreTest, ProgressOnlyRisesAndIsStoredAtShutdown) {
    Start();
    EXPECT_TRUE(m_Api->SetAchievementProgress(3, 7));
    // A lower value counts as success but leaves the stored 7 in place.
    EXPECT_TRUE(m_Api->SetAchievementProgress(3, 5));
    s32 value = 0;
    EXPECT_TRUE(Layer().GetStat("achiev_0_03", value));
    EXPECT_EQ(value, 7);
    // The value comes from the file here, although nothing but the restart caused it to be saved.
    Start();
    EXPECT_TRUE(Layer().GetStat("achiev_0_03", value));
    EXPECT_EQ(value, 7);
}

TEST_F(StoreTest, LanguageNamesMapToCodes) {
    // The last pair has no code of its own: an unknown language name is passed through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"koreana", "kr"}, {"english", "en"}, {"schinese", "sc"}, {"ukrainian", "ua"}, {"vietnamese", "vietnamese"}};
    for (const auto& [language, code] : cases) {
        WriteStoreFile("store_settings.txt", std::string("user_id=77\nlanguage=") + language + "\n");
        Start();
        EXPECT_STREQ(m_Api->GetLanguageCode(), code) << language;
    }
    Stop();
    // Not started, so it has no store: the language is null and calls report failure.
    VekSteamAPI withoutStore(DataFolder());
    EXPECT_EQ(withoutStore.GetLanguageCode(), nullptr);
    EXPECT_FALSE(withoutStore.UnlockAchievement(1, 1));
}

TEST_F(StoreTest, RichPresenceSetsTheDisplayAndOnceTheStatus) {
    Start();
    m_Api->m_StatusText = "In the dungeon";
    EXPECT_TRUE(m_Api->SetRichPresence(3));
    EXPECT_EQ(Layer().GetRichPresence("steam_display"), "#Status_3");
    EXPECT_EQ(Layer().GetRichPresence("status"), "In the dungeon");
    EXPECT_EQ(m_Api->GetRichPresence(), 3);
    // The status text was sent with the first call, so a later change does not reach the store,
    // while the display still follows each call.
    m_Api->m_StatusText = "changed";
    EXPECT_TRUE(m_Api->SetRichPresence(12));
    EXPECT_EQ(Layer().GetRichPresence("steam_display"), "#Status_12");
    EXPECT_EQ(Layer().GetRichPresence("status"), "In the dungeon");
    Start();
    EXPECT_EQ(Layer().GetRichPresence("steam_display"), "#Status_12");
}

TEST_F(StoreTest, OverlayIsNeverShownAndTimeRuns) {
    Start();
    // Shows that this variable does not change the time scale. The environment belongs to the
    // whole process, so it is unset again.
    setenv("SteamTenfoot", "1", 1);
    EXPECT_EQ(m_Api->GetTimeScale(), 1.0f);
    unsetenv("SteamTenfoot");
    EXPECT_FALSE(m_Api->ShowGamepadTextInput(false, false, 20, "name"));
    EXPECT_EQ(m_Api->GetEnteredText(), "");
    EXPECT_EQ(m_Api->GetEnteredTextLength(), 0);
}

// Records the statistics events it receives under its name.
std::map<VekString, std::vector<u32>> g_StatsEvents;

// Writes to a global map under its name instead of to a member, so that the test can still see
// what a destroyed listener received.
class StatsListener : public Object {
public:
    explicit StatsListener(const VekString& name) : Object(name) {}
    bool OnEvent(Event& event) override {
        // The event carries its data object as the sender; the cast result is tested below before
        // it is used.
        auto* param = VekCast<VekSteamStatsEventParam>(event.m_Sender);
        if (event.Is(kSteamStatsEvent) && event.m_Param == 1 && param)
            g_StatsEvents[GetName()].push_back(param->m_GameIdLow);
        return true;
    }
};

TEST_F(StoreTest, StatsReachOnlyListenersThatStillExist) {
    // The app_id is what the listeners must get back as m_GameIdLow.
    WriteStoreFile("store_settings.txt", "user_id=99\napp_id=4321\n");
    Start();
    g_StatsEvents.clear();
    RefPtr<StatsListener> kept(new StatsListener("kept"));
    RefPtr<StatsListener> gone(new StatsListener("gone"));
    EXPECT_TRUE(m_Api->AddAchievementListener(kept.Get()));
    EXPECT_TRUE(m_Api->AddAchievementListener(gone.Get()));
    {
        LogCapture log;
        // Registering the same listener twice is refused and logged, so it gets each event once.
        EXPECT_FALSE(m_Api->AddAchievementListener(kept.Get()));
        EXPECT_TRUE(log.Contains("Steam API: failed to register achievement listener kept ("));
    }
    // Drops the last reference before the first pump. Had the registration kept the listener
    // alive, an entry for "gone" would appear.
    gone = nullptr;
    Pump();
    EXPECT_EQ(g_StatsEvents["kept"], std::vector<u32>{4321});
    // count is used because operator[] would insert the missing entry.
    EXPECT_EQ(g_StatsEvents.count("gone"), 0u);
    Layer().RequestCurrentStats();
    Pump();
    EXPECT_EQ(g_StatsEvents["kept"].size(), 2u);
}

class UploadTest : public StoreTest {
protected:
    void SetUp() override { Start(); }
    void Upload(s32 score, const VekString& board = "hall", std::vector<s32> details = {0, 0, 0, 0, 0}) {
        // The call takes a bare pointer without a length, so shorter lists are filled up with
        // zeros: {1, 2, 5, 9} becomes {1, 2, 5, 9, 0}.
        details.resize(5);
        m_Api->UploadLeaderboardScore(score, details.data(), board);
    }
    bool Drain() {
        // Both conditions are needed, so that neither a waiting nor a running upload is left
        // behind.
        return PumpUntil([this] { return m_Api->GetUploadQueueSize() == 0 && !m_Api->IsUploadInProgress(); });
    }
};

TEST_F(UploadTest, QueuedUploadsRunStrictlyOneAfterTheOther) {
    LogCapture log;
    Upload(100, "first");
    Upload(200, "second");
    // Nothing is sent before the store is pumped, so both scores still wait here.
    EXPECT_EQ(m_Api->GetUploadQueueSize(), 2u);
    Pump();
    EXPECT_TRUE(m_Api->IsUploadInProgress());
    ASSERT_TRUE(Drain());
    const std::vector<std::string> lines = log.Messages();
    // Gives the position of the first log line that holds the text, or -1 if none does.
    auto at = [&lines](const std::string& text) {
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&text](const std::string& l) { return l.find(text) != std::string::npos; });
        return it == lines.end() ? -1 : int(it - lines.begin());
    };
    const int firstStart = at("Leaderboard \"first\": uploading...");
    const int firstSent = at("store: leaderboard \"first\": score 100 uploaded");
    const int firstDone = at("Leaderboard \"first\": entry uploaded (done=1)");
    const int secondStart = at("Leaderboard \"second\": uploading...");
    const int secondDone = at("Leaderboard \"second\": entry uploaded (done=1)");
    // Rules out -1 for the first position; the strictly rising chain below then proves that the
    // other lines were found too.
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(firstStart, firstSent);
    EXPECT_LT(firstSent, firstDone);
    EXPECT_LT(firstDone, secondStart);
    EXPECT_LT(secondStart, secondDone);
    EXPECT_EQ(StoredScore("first"), 100);
    EXPECT_EQ(StoredScore("second"), 200);
}

TEST_F(UploadTest, KeepRuleUploadsOnlyHigherScores) {
    // The rows build on each other, so their order matters: each score is measured against what
    // the rows before it stored. 170 with {1, 2, 0, 8} is higher than 160 but repeats the 8 of
    // that run, so it is refused; with 7 instead it goes through.
    struct Case {
        s32 score;
        std::vector<s32> details;
        bool uploaded;
    } cases[] = {
        {100, {1, 2, 5, 9}, true},
        {100, {1, 2, 5, 8}, false},  // equal score
        {90, {1, 2, 5, 8}, false},   // lower score
        {150, {1, 2, 5, 8}, true},
        {160, {1, 2, 0, 8}, true},
        {170, {1, 2, 0, 8}, false},  // same detail 3 as a stored run whose detail 2 is 0
        {170, {1, 2, 0, 7}, true},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so the counts below cover one upload.
        LogCapture log;
        Upload(c.score, "hall", c.details);
        ASSERT_TRUE(Drain());
        EXPECT_EQ(log.Count("store: leaderboard \"hall\": score"), c.uploaded ? 1 : 0) << c.score;
        // A score that is held back still finishes as done=1; just the store's own line tells
        // whether it was sent.
        EXPECT_EQ(log.Count("Leaderboard \"hall\": entry uploaded (done=1)"), 1);
    }
    EXPECT_EQ(StoredScore("hall"), 170);
}

TEST_F(UploadTest, DeniedAccountsUploadNothing) {
    // The id is looked up before queueing, so no pump is needed to see the refusal.
    m_Api->m_DenyList = {12345, m_Api->GetAccountId()};
    LogCapture log;
    Upload(100);
    EXPECT_TRUE(log.Contains("Score not uploaded to leaderboards, id banned"));
    EXPECT_EQ(m_Api->GetUploadQueueSize(), 0u);
}

TEST_F(UploadTest, TheRootRunsTheStoreEveryFrame) {
    Root* root = Root::Get();
    ASSERT_EQ(root->GetStorePlatform(), nullptr);
    root->SetStorePlatform(m_Api.get());
    Upload(42);
    // The limit of 20 frames turns a stuck queue into a failed check instead of an endless loop.
    for (int i = 0; i < 20 && m_Api->GetUploadQueueSize(); ++i) root->Update(0.016f);
    // The root was given a bare pointer, so it must be cleared before the fixture destroys m_Api.
    root->SetStorePlatform(nullptr);
    EXPECT_EQ(m_Api->GetUploadQueueSize(), 0u);
    EXPECT_EQ(StoredScore("hall"), 42);
}

}  // namespace
