#pragma once
// Handles, notifications and call results of the store layer.

#include <cstdint>

namespace store {

// Leaderboards, downloaded entry lists, asynchronous calls, pads and actions; 0 is none.
using Handle = std::uint64_t;

enum class SortMethod { None = 0, Ascending = 1, Descending = 2 };
enum class DisplayType { None = 0, Numeric = 1, TimeSeconds = 2, TimeMilliSeconds = 3 };
enum class RequestKind { Global = 0, AroundUser = 1, Friends = 2 };
enum class UploadMethod { None = 0, KeepBest = 1, ForceUpdate = 2 };

// Notifications, delivered to every subscriber.
struct OverlayActivated {
    bool m_Active = false;
};
struct ContentInstalled {
    std::uint32_t m_AppId = 0;
};
struct StatsReceived {
    std::uint64_t m_GameId = 0;
    bool m_Ok = false;
    std::uint64_t m_User = 0;
};
struct TextInputDismissed {
    bool m_Submitted = false;
    std::uint32_t m_Length = 0;
};

// Results of asynchronous calls, delivered to the handler of that call.
struct LeaderboardFound {
    Handle m_Board = 0;
    bool m_Found = false;
};
struct ScoreUploaded {
    bool m_Success = false;
    Handle m_Board = 0;
    std::int32_t m_Score = 0;
    bool m_Changed = false;
    int m_GlobalRankNew = 0;
    int m_GlobalRankPrevious = 0;
};
struct ScoresDownloaded {
    Handle m_Board = 0;
    Handle m_Entries = 0;
    int m_Count = 0;
};

// One downloaded leaderboard entry.
struct Entry {
    std::uint64_t m_User = 0;
    int m_GlobalRank = 0;
    std::int32_t m_Score = 0;
    int m_DetailCount = 0;
};

}  // namespace store
