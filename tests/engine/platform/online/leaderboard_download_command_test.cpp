/*
 * Runs SteamAPIDownloadLeaderboardCommand against a store whose settings and data come from files
 * written by the fixture. A started command gets its answer while the store is pumped, so Download
 * pumps until m_Running clears and returns what the completion callback delivered. A missing board
 * or a cancelled command ends with a log line and no callback. A command is owned by the caller
 * until AddDownloadCommand hands it to m_Api.
 */
#include "engine/platform/online/leaderboard_download_command.h"

#include "tests/engine/platform/store_fixture.h"

#include <atomic>
#include <optional>

namespace {

using namespace Vek;
using VekTest::LogCapture;

class DownloadTest : public VekTest::StoreTest {
protected:
    void SetUp() override {
        // Both files must exist before Start brings up the store. The user is 10, the entry named
        // Me.
        WriteStoreFile("store_settings.txt", "user_id=10\npersona=Me\n");
        // The entries are unsorted, two have scores of 0 and -3, and the detail lists differ in
        // length down to an empty one, so sorting, filtering and missing details are all
        // exercised.
        WriteStoreFile("store_data.txt",
                       "store data\t1\n"
                       "board\thall\t2\t1\n"
                       "entry\thall\t11\tAnn\t50\t5,1,0,9\n"
                       "entry\thall\t12\tBob\t0\t1,1,1,1\n"
                       "entry\thall\t13\tCid\t-3\t1,1,1,1\n"
                       "entry\thall\t14\tDee\t20\t7,258,4\n"
                       "entry\thall\t10\tMe\t30\t\n");
        Start();
    }

    struct Outcome {
        // Stays unset when the callback did not run, which tells that case from a download that
        // completed with an empty list.
        std::optional<std::vector<LeaderboardEntry>> m_Entries;
        int m_Calls = 0;
    };

    // Runs a download to its end while the main loop keeps pumping the store.
    Outcome Download(const VekString& board, u32 kind, s32 first, s32 last) {
        Outcome out;
        // The callback writes to `out` by reference. `out` is declared first, so it outlives the
        // command and its destructor.
        SteamAPIDownloadLeaderboardCommand command(board, kind, first, last,
                                                   [&out](const std::vector<LeaderboardEntry>& entries) {
                                                       out.m_Entries = entries;
                                                       ++out.m_Calls;
                                                   });
        command.Start();
        EXPECT_TRUE(PumpUntil([&command] { return !command.m_Running; }));
        return out;
    }
};

// Flattens the entries to tuples, so that a whole list is compared in one check, order included.
std::vector<std::tuple<VekString, s32, s32, int, int, int>> Rows(const std::vector<LeaderboardEntry>& entries) {
    std::vector<std::tuple<VekString, s32, s32, int, int, int>> rows;
    for (const LeaderboardEntry& e : entries)
        rows.emplace_back(e.m_Name, e.m_Score, e.m_GlobalRank, e.m_FirstDetail, e.m_SecondDetail, e.m_Flag);
    return rows;
}

TEST_F(DownloadTest, GlobalListsDropScoresOfZeroAndBelow) {
    for (u32 kind : {1u, 7u}) {
        LogCapture log;
        Outcome out = Download("hall", kind, 1, 10);
        ASSERT_TRUE(out.m_Entries) << kind;
        EXPECT_EQ(out.m_Calls, 1);
        using Row = std::tuple<VekString, s32, s32, int, int, int>;
        // Ranks are 1 to 3 by falling score; Bob with 0 and Cid with -3 are left out. Dee's second
        // detail is stored as 258 and comes back as 2, its low byte (258 - 256). Me has no details
        // and gets zeros.
        EXPECT_EQ(Rows(*out.m_Entries), (std::vector<Row>{Row{"Ann", 50, 1, 5, 1, 1}, Row{"Me", 30, 2, 0, 0, 1},
                                                          Row{"Dee", 20, 3, 7, 2, 0}}));
        EXPECT_TRUE(log.Contains("Leaderboard \"hall\" downloaded"));
    }
    Outcome top = Download("hall", 1, 1, 1);
    ASSERT_TRUE(top.m_Entries);
    ASSERT_EQ(top.m_Entries->size(), 1u);
    EXPECT_EQ((*top.m_Entries)[0].m_Name, "Ann");
}

TEST_F(DownloadTest, AroundTheUserAndFriends) {
    // The range is relative to the user: Me has rank 2, so -1 to 1 covers ranks 1 to 3.
    Outcome around = Download("hall", kLeaderboardAroundUser, -1, 1);
    ASSERT_TRUE(around.m_Entries);
    std::vector<VekString> names;
    for (const LeaderboardEntry& e : *around.m_Entries) names.push_back(e.m_Name);
    EXPECT_EQ(names, (std::vector<VekString>{"Ann", "Me", "Dee"}));

    // The list is not cut down by the range 0 to 0: it still holds one entry, the user's own score
    // of 30.
    Outcome friends = Download("hall", kLeaderboardFriends, 0, 0);
    ASSERT_TRUE(friends.m_Entries);
    ASSERT_EQ(friends.m_Entries->size(), 1u);
    EXPECT_EQ((*friends.m_Entries)[0].m_Score, 30);
}

TEST_F(DownloadTest, AMissingLeaderboardEndsWithoutCompletion) {
    LogCapture log;
    Outcome out = Download("nope", 1, 1, 10);
    EXPECT_EQ(out.m_Calls, 0);
    EXPECT_TRUE(log.Contains("Leaderboard \"nope\" could not be found (001)"));
}

TEST_F(DownloadTest, CancelledCommandsNeverComplete) {
    LogCapture log;
    // Atomic, so the count holds whichever thread would run the callback.
    std::atomic<int> calls{0};
    {
        SteamAPIDownloadLeaderboardCommand command("hall", 1, 1, 10,
                                                   [&calls](const std::vector<LeaderboardEntry>&) { ++calls; });
        // Returns whether the command had been cancelled before, hence false first and then true.
        EXPECT_FALSE(command.Cancel());
        EXPECT_TRUE(command.Cancel());
        // A command cancelled before its start still runs to its end and logs (003), without the
        // store being pumped.
        command.Start();
        command.Join();
    }
    EXPECT_EQ(log.Count("Leaderboard \"hall\" could not be found (003)"), 1);
    {
        // Nobody pumps the store, so the command waits until it is destroyed.
        SteamAPIDownloadLeaderboardCommand command("hall", 1, 1, 10,
                                                   [&calls](const std::vector<LeaderboardEntry>&) { ++calls; });
        command.Start();
    }
    // Destroying the waiting command at the end of the block ended it like a cancel, which adds
    // the second message.
    EXPECT_EQ(log.Count("Leaderboard \"hall\" could not be found (003)"), 2);
    // Gives a late answer from the store the chance to arrive; it must not reach the destroyed
    // commands.
    Pump(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(DownloadTest, TheWrapperOwnsHandedOverCommands) {
    LogCapture log;
    int calls = 0;
    auto* finishing = new SteamAPIDownloadLeaderboardCommand(
        "hall", 1, 1, 10, [&calls](const std::vector<LeaderboardEntry>&) { ++calls; });
    finishing->Start();
    // From here on m_Api owns the command, so the test does not delete it.
    m_Api->AddDownloadCommand(finishing);
    // Waits for the log line instead of m_Running, because the new owner may already have deleted
    // the command. The callback must have run by then.
    ASSERT_TRUE(PumpUntil([&log] { return log.Contains("Leaderboard \"hall\" downloaded"); }));
    EXPECT_EQ(calls, 1);

    auto* waiting = new SteamAPIDownloadLeaderboardCommand(
        "hall", 1, 1, 10, [&calls](const std::vector<LeaderboardEntry>&) { ++calls; });
    waiting->Start();
    m_Api->AddDownloadCommand(waiting);
    // Shutting down must end the command that still waits: it logs (003) and its callback is not
    // run.
    Stop();
    EXPECT_EQ(log.Count("Leaderboard \"hall\" could not be found (003)"), 1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
