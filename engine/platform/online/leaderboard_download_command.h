#pragma once
// Worker threads that ask the store for leaderboard data. The answers arrive on
// the main thread while the store wrapper runs its callbacks (VekSteamAPI::Update);
// the thread only sends requests and waits.

#include "compat/store/store_client.h"
#include "engine/core/root/thread.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace Vek {

struct LeaderboardEntry {
    VekString m_Name;
    s32 m_Score = 0;
    s32 m_GlobalRank = 0;
    u8 m_FirstDetail = 0;   // low byte of detail 0
    u8 m_SecondDetail = 0;  // low byte of detail 1
    u8 m_Flag = 0;          // 1 when detail 2 is 0
};

using LeaderboardCompletion = std::function<void(const std::vector<LeaderboardEntry>&)>;

enum LeaderboardCommandError : s32 {
    kLeaderboardNoError = 0,
    kLeaderboardNotFound = 1,
    kLeaderboardDownloadFailed = 2,
    kLeaderboardCancelled = 3,
};

// Request kinds: around the user, the user's friends; any other value is the global list.
enum LeaderboardRequestKind : u32 {
    kLeaderboardAroundUser = 0,
    kLeaderboardGlobal = 1,
    kLeaderboardFriends = 2,
};

class SteamAPICommand : public Thread {
public:
    ~SteamAPICommand() override = default;
    // Sets the cancel flag (from any thread); true when it was set before.
    virtual bool Cancel();

protected:
    // Hands the answer of call to onAnswer on the main thread (not once cancelled)
    // and waits for it, checking the cancel flag at least every 17 ms. False when
    // cancelled: the call is dropped then.
    template <class R>
    bool WaitForAnswer(store::Client* store, store::Handle call, std::function<void(const R&, bool)> onAnswer);

    std::atomic<bool> m_Cancel{false};

private:
    std::mutex m_WaitMutex;
    std::condition_variable m_WaitChanged;
    bool m_Answered = false;
};

class SteamAPILeaderboardCommand : public SteamAPICommand {
public:
    explicit SteamAPILeaderboardCommand(const VekString& leaderboard) : m_LeaderboardName(leaderboard) {}

    VekString m_LeaderboardName;
    std::atomic<u64> m_Leaderboard{0};
    std::atomic<s32> m_Error{kLeaderboardNoError};
};

// Downloads one list of entries and hands it to the completion function, on the
// main thread, at most once and never after a cancel. Entries with a score of 0
// or less are left out.
class SteamAPIDownloadLeaderboardCommand : public SteamAPILeaderboardCommand {
public:
    SteamAPIDownloadLeaderboardCommand(const VekString& leaderboard, u32 requestKind, s32 firstRank, s32 lastRank,
                                       LeaderboardCompletion completion);
    // Cancels a running download and joins its thread.
    ~SteamAPIDownloadLeaderboardCommand() override;

    u32 m_RequestKind;
    s32 m_FirstRank;
    s32 m_LastRank;
    LeaderboardCompletion m_Completion;

protected:
    void Run() override;

private:
    void OnEntries(store::Client* store, const store::ScoresDownloaded& r, bool failed);
};

}  // namespace Vek
