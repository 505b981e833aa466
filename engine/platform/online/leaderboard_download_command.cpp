/*
 * Runs a leaderboard download on a worker thread as two requests, first for the board, then for
 * its entries. Both go through WaitForAnswer, where the worker sleeps until the main thread has
 * handled the answer or Cancel is called. The handlers write m_Leaderboard and m_Error on the main
 * thread, and Run reads them after the wait.
 */
#include "engine/platform/online/leaderboard_download_command.h"

#include "engine/core/root/root.h"

#include <chrono>

namespace Vek {

bool SteamAPICommand::Cancel() {
    const bool was = m_Cancel.exchange(true);
    { std::lock_guard<std::mutex> lock(m_WaitMutex); }
    // The empty lock above waits out a worker that has just read the flag as false; once it is
    // released, that worker is asleep and this call wakes it.
    m_WaitChanged.notify_all();
    return was;
}

template <class R>
bool SteamAPICommand::WaitForAnswer(store::Client* store, store::Handle call,
                                    std::function<void(const R&, bool)> onAnswer) {
    {
        // Reset before the handler is registered; otherwise an early answer could be wiped out and
        // the loop below would go on waiting.
        std::lock_guard<std::mutex> lock(m_WaitMutex);
        m_Answered = false;
    }
    store->OnResult<R>(call, std::function<void(const R&, bool)>([this, onAnswer](const R& r, bool failed) {
        // The handler runs before m_Answered is set, so its results are in place when the worker
        // wakes. The mutex is not held yet, so the handler may call Cancel, which locks it too.
        if (!m_Cancel) onAnswer(r, failed);
        std::lock_guard<std::mutex> lock(m_WaitMutex);
        m_Answered = true;
        m_WaitChanged.notify_all();
    }));
    std::unique_lock<std::mutex> lock(m_WaitMutex);
    while (!m_Answered) {
        if (m_Cancel) {
            // Released before the call into the store, so that a handler finishing on the main
            // thread can still take the mutex.
            lock.unlock();
            store->CancelResult(call);
            return false;
        }
        m_WaitChanged.wait_for(lock, std::chrono::milliseconds(17));
    }
    return true;
}

SteamAPIDownloadLeaderboardCommand::SteamAPIDownloadLeaderboardCommand(const VekString& leaderboard, u32 requestKind,
                                                                       s32 firstRank, s32 lastRank,
                                                                       LeaderboardCompletion completion)
    : SteamAPILeaderboardCommand(leaderboard),
      m_RequestKind(requestKind),
      m_FirstRank(firstRank),
      m_LastRank(lastRank),
      m_Completion(std::move(completion)) {}

SteamAPIDownloadLeaderboardCommand::~SteamAPIDownloadLeaderboardCommand() {
    // The thread runs this class's Run and uses its members, so it has to end here, before they
    // are destroyed.
    Cancel();
    Join();
    m_Completion = nullptr;
}

void SteamAPIDownloadLeaderboardCommand::Run() {
    Root* root = Root::Get();
    const char* name = m_LeaderboardName.c_str();
    store::Client* store = store::Get();
    if (!store) {
        m_Error = kLeaderboardNotFound;
    } else if (!WaitForAnswer<store::LeaderboardFound>(
                   store, store->FindLeaderboard(name), [this](const store::LeaderboardFound& r, bool failed) {
                       if (failed || !r.m_Found)
                           m_Error = kLeaderboardNotFound;
                       else
                           m_Leaderboard = r.m_Board;
                   })) {
        m_Error = kLeaderboardCancelled;
    }
    // Covers a missing store or board (logged as 001) and a cancel (003).
    if (m_Error != kLeaderboardNoError) {
        root->Log(kLogError, "Leaderboard \"%s\" could not be found (%03d)", name, m_Error.load());
        return;
    }

    const store::RequestKind kind = m_RequestKind == kLeaderboardAroundUser ? store::RequestKind::AroundUser
                                    : m_RequestKind == kLeaderboardFriends  ? store::RequestKind::Friends
                                                                            : store::RequestKind::Global;
    if (!WaitForAnswer<store::ScoresDownloaded>(
            store, store->DownloadLeaderboardEntries(m_Leaderboard, kind, m_FirstRank, m_LastRank),
            [this, store](const store::ScoresDownloaded& r, bool failed) { OnEntries(store, r, failed); }))
        m_Error = kLeaderboardCancelled;
    if (m_Error != kLeaderboardNoError)
        root->Log(kLogError, "Leaderboard \"%s\" dowload failed (%03d)", name, m_Error.load());
    else
        root->Log(kLogInfo, "Leaderboard \"%s\" downloaded", name);
}

void SteamAPIDownloadLeaderboardCommand::OnEntries(store::Client* store, const store::ScoresDownloaded& r,
                                                   bool failed) {
    if (failed) {
        m_Error = kLeaderboardDownloadFailed;
        return;
    }
    std::vector<LeaderboardEntry> entries;
    for (int i = 0; i < r.m_Count; ++i) {
        store::Entry e;
        s32 details[4] = {};
        if (!store->GetDownloadedLeaderboardEntry(r.m_Entries, i, e, details, 4) || e.m_Score <= 0) continue;
        // The casts keep the low byte, so a detail of 300 becomes 44. Details the store does not
        // write stay 0, and a 0 in detail 2 sets the flag.
        entries.push_back({store->GetPersonaName(e.m_User), e.m_Score, e.m_GlobalRank, u8(details[0]),
                           u8(details[1]), u8(details[2] == 0 ? 1 : 0)});
    }
    // An empty list is delivered as well; after a failure or a cancel nothing is called.
    if (!m_Cancel && m_Completion) m_Completion(entries);
}

}  // namespace Vek
