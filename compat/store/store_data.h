#pragma once
// What the store layer keeps between runs: achievements, statistics, rich
// presence and leaderboards, in "store_data.txt" of the caller's folder.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace store {

constexpr const char* kDataFileName = "store_data.txt";
// Details a leaderboard entry may carry.
constexpr int kMaxEntryDetails = 64;

struct BoardEntry {
    std::uint64_t m_User = 0;
    std::string m_UserName;
    std::int32_t m_Score = 0;
    std::vector<std::int32_t> m_Details;
};

struct Board {
    std::string m_Name;
    int m_Sort = 0;     // SortMethod
    int m_Display = 0;  // DisplayType
    std::vector<BoardEntry> m_Entries;
};

struct StoreData {
    std::set<std::string> m_Achievements;
    std::map<std::string, std::int32_t> m_Stats;
    std::map<std::string, std::string> m_Presence;
    std::vector<Board> m_Boards;

    Board* FindBoard(const std::string& name);
};

// A missing file gives empty data. Damaged lines are logged and skipped, and the
// file is copied to "<path>.corrupted" first, so the next save loses nothing.
// False when the file exists but cannot be read.
bool LoadStoreData(const std::string& path, StoreData& data);
bool SaveStoreData(const std::string& path, const StoreData& data);

}  // namespace store
