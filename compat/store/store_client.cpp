#include "compat/store/store_client.h"

#include "compat/store/store_log.h"

#include <algorithm>

namespace store {

namespace {

// A plain pointer: the layer stays usable from the program's exit-time destructors.
Client* g_Client = nullptr;

const char* Text(const char* s) { return s ? s : ""; }

// Positions of a board's entries from the best score down.
std::vector<size_t> RankOrder(const Board& board) {
    std::vector<size_t> order(board.m_Entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const bool ascending = board.m_Sort == int(SortMethod::Ascending);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const std::int32_t sa = board.m_Entries[a].m_Score, sb = board.m_Entries[b].m_Score;
        return ascending ? sa < sb : sa > sb;
    });
    return order;
}

int RankOf(const Board& board, std::uint64_t user) {
    const std::vector<size_t> order = RankOrder(board);
    for (size_t r = 0; r < order.size(); ++r)
        if (board.m_Entries[order[r]].m_User == user) return int(r + 1);
    return 0;
}

}  // namespace

bool Init(const std::string& folder) {
    if (g_Client) return true;
    g_Client = new Client(folder);
    g_Client->RequestCurrentStats();
    return true;
}

void Shutdown() {
    delete g_Client;
    g_Client = nullptr;
}

Client* Get() { return g_Client; }

void RunCallbacks() {
    if (Client* c = Get()) c->RunCallbacks();
}

Client::Client(const std::string& folder) : m_DataPath(folder + "/" + kDataFileName) {
    m_User = LoadUserSettings(folder);
    m_KeepDataFile = !LoadStoreData(m_DataPath, m_Data);
    if (IsSignedIn())
        Log().Write(2, "store: signed in as %s (%llu), language %s", m_User.m_PersonaName.c_str(),
                    (unsigned long long)m_User.m_UserId, m_User.m_Language.c_str());
    else
        Log().Write(2, "store: nobody is signed in, language %s", m_User.m_Language.c_str());
}

Client::~Client() {
    m_Controller.Shutdown();
    std::lock_guard<std::mutex> lock(m_Mutex);
    SaveLocked();
    Log().Write(2, "store: shut down");
}

std::string Client::GetPersonaName(std::uint64_t user) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (user && user == m_User.m_UserId) return m_User.m_PersonaName;
    for (const Board& b : m_Data.m_Boards)
        for (const BoardEntry& e : b.m_Entries)
            if (e.m_User == user) return e.m_UserName;
    return std::string();
}

bool Client::SaveLocked() {
    if (m_KeepDataFile) {
        Log().Write(0, "store: not saving; %s could not be read at start", m_DataPath.c_str());
        return false;
    }
    return SaveStoreData(m_DataPath, m_Data);
}

bool Client::CheckUserLocked(const char* what, const char* name) {
    if (!IsSignedIn()) {
        Log().Write(1, "store: %s %s refused: nobody is signed in", what, Text(name));
        return false;
    }
    if (!name || !*name) {
        Log().Write(1, "store: %s refused: no name", what);
        return false;
    }
    return true;
}

bool Client::RequestCurrentStats() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!IsSignedIn()) return false;
    m_Notifications.push_back(StatsReceived{m_User.m_AppId, true, m_User.m_UserId});
    return true;
}

bool Client::GetStat(const char* name, std::int32_t& value) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!CheckUserLocked("reading stat", name)) return false;
    auto it = m_Data.m_Stats.find(name);
    value = it == m_Data.m_Stats.end() ? 0 : it->second;
    return true;
}

bool Client::SetStat(const char* name, std::int32_t value) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!CheckUserLocked("setting stat", name)) return false;
    m_Data.m_Stats[name] = value;
    Log().Write(2, "store: stat %s = %d", name, value);
    return true;
}

bool Client::GetAchievement(const char* name, bool& unlocked) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!CheckUserLocked("reading achievement", name)) return false;
    unlocked = m_Data.m_Achievements.count(name) != 0;
    return true;
}

bool Client::SetAchievement(const char* name) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!CheckUserLocked("unlocking achievement", name)) return false;
    if (m_Data.m_Achievements.insert(name).second) Log().Write(2, "store: achievement %s unlocked", name);
    return true;
}

bool Client::StoreStats() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!IsSignedIn()) return true;  // nothing to store
    Log().Write(2, "store: stats stored");
    return SaveLocked();
}

bool Client::SetRichPresence(const char* key, const char* value) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!CheckUserLocked("rich presence", key)) return false;
    if (value && *value)
        m_Data.m_Presence[key] = value;
    else
        m_Data.m_Presence.erase(key);
    Log().Write(2, "store: rich presence %s = \"%s\"", key, Text(value));
    return SaveLocked();
}

std::string Client::GetRichPresence(const char* key) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Data.m_Presence.find(Text(key));
    return it == m_Data.m_Presence.end() ? std::string() : it->second;
}

Handle Client::QueueResult(Result result, bool failed) {
    const Handle call = ++m_LastCall;
    m_Results[call] = {std::move(result), failed, nullptr};
    return call;
}

Board* Client::BoardLocked(Handle board) {
    return board && board <= m_Data.m_Boards.size() ? &m_Data.m_Boards[board - 1] : nullptr;
}

Handle Client::FindOrCreateLeaderboard(const char* name, SortMethod sort, DisplayType display) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!name || !*name) return QueueResult(LeaderboardFound{}, true);
    if (!m_Data.FindBoard(name)) {
        m_Data.m_Boards.push_back({name, int(sort), int(display), {}});
        Log().Write(2, "store: leaderboard \"%s\" created", name);
        SaveLocked();
    }
    const Handle board = Handle(m_Data.FindBoard(name) - m_Data.m_Boards.data()) + 1;
    return QueueResult(LeaderboardFound{board, true}, false);
}

Handle Client::FindLeaderboard(const char* name) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!name || !*name) return QueueResult(LeaderboardFound{}, true);
    Board* b = m_Data.FindBoard(name);
    Log().Write(2, "store: leaderboard \"%s\" %s", name, b ? "found" : "not found");
    return QueueResult(LeaderboardFound{b ? Handle(b - m_Data.m_Boards.data()) + 1 : 0, b != nullptr}, false);
}

Handle Client::DownloadLeaderboardEntries(Handle board, RequestKind kind, int first, int last) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Board* b = BoardLocked(board);
    if (!b) return QueueResult(ScoresDownloaded{board, 0, 0}, true);

    const std::vector<size_t> order = RankOrder(*b);
    const long long count = (long long)order.size();
    long long from = 0, to = -1;  // ranks - 1, inclusive
    long long own = -1;
    for (long long r = 0; r < count; ++r)
        if (IsSignedIn() && b->m_Entries[order[r]].m_User == m_User.m_UserId) own = r;
    if (kind == RequestKind::Global) {
        from = std::max<long long>(first, 1) - 1;
        to = (long long)last - 1;
    } else if (kind == RequestKind::AroundUser && own >= 0) {
        from = std::max<long long>(own + first, 0);
        to = own + (long long)last;
    } else if (kind == RequestKind::Friends && own >= 0) {
        from = to = own;
    }
    to = std::min(to, count - 1);

    Download list;
    for (long long r = from; r <= to; ++r) {
        const BoardEntry& e = b->m_Entries[order[r]];
        list.m_Entries.push_back({e.m_User, int(r + 1), e.m_Score, int(e.m_Details.size())});
        list.m_Details.push_back(e.m_Details);
    }
    const Handle entries = ++m_LastCall;
    const int n = int(list.m_Entries.size());
    m_Downloads[entries] = std::move(list);
    Log().Write(2, "store: leaderboard \"%s\": %d entries downloaded", b->m_Name.c_str(), n);
    return QueueResult(ScoresDownloaded{board, entries, n}, false);
}

bool Client::GetDownloadedLeaderboardEntry(Handle entries, int index, Entry& entry, std::int32_t* details,
                                           int maxDetails) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Downloads.find(entries);
    if (it == m_Downloads.end() || index < 0 || size_t(index) >= it->second.m_Entries.size()) return false;
    entry = it->second.m_Entries[size_t(index)];
    const std::vector<std::int32_t>& d = it->second.m_Details[size_t(index)];
    const int n = details ? std::min(maxDetails, int(d.size())) : 0;
    for (int i = 0; i < n; ++i) details[i] = d[size_t(i)];
    return true;
}

Handle Client::UploadLeaderboardScore(Handle board, UploadMethod method, std::int32_t score,
                                      const std::int32_t* details, int detailCount) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Board* b = BoardLocked(board);
    if (!b || !IsSignedIn() || detailCount < 0 || detailCount > kMaxEntryDetails || (detailCount && !details)) {
        Log().Write(1, "store: score upload refused (board %llu, %d details%s)", (unsigned long long)board,
                    detailCount, IsSignedIn() ? "" : ", nobody is signed in");
        return QueueResult(ScoreUploaded{false, board, score}, false);
    }
    BoardEntry* entry = nullptr;
    for (BoardEntry& e : b->m_Entries)
        if (e.m_User == m_User.m_UserId) entry = &e;
    const int previousRank = entry ? RankOf(*b, m_User.m_UserId) : 0;
    const bool ascending = b->m_Sort == int(SortMethod::Ascending);
    const bool better = !entry || (ascending ? score < entry->m_Score : score > entry->m_Score);
    const bool changed = method == UploadMethod::ForceUpdate || better;
    if (changed) {
        if (!entry) {
            b->m_Entries.emplace_back();
            entry = &b->m_Entries.back();
        }
        entry->m_User = m_User.m_UserId;
        entry->m_UserName = m_User.m_PersonaName;
        entry->m_Score = score;
        entry->m_Details.assign(details, details + detailCount);
        SaveLocked();
    }
    Log().Write(2, "store: leaderboard \"%s\": score %d uploaded (%s)", b->m_Name.c_str(), score,
                changed ? "changed" : "kept the better one");
    return QueueResult(ScoreUploaded{true, board, score, changed, RankOf(*b, m_User.m_UserId), previousRank}, false);
}

bool Client::ShowGamepadTextInput(bool password, bool multiLine, const char* description, std::uint32_t maxChars,
                                  const char* existingText) {
    Log().Write(2, "store: pad keyboard not shown (the overlay is not enabled)");
    return false;
}

std::uint32_t Client::GetEnteredGamepadTextLength() { return 0; }

bool Client::GetEnteredGamepadTextInput(char* text, std::uint32_t size) {
    if (text && size) text[0] = 0;
    return false;
}

void Client::Unsubscribe(int id) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::erase_if(m_Subscribers, [id](const Subscriber& s) { return s.m_Id == id; });
}

void Client::SetResultHandler(Handle call, ResultHandler fn) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Results.find(call);
    if (it == m_Results.end() || it->second.m_Handler) {
        Log().Write(1, "store: no answer will come for call %llu", (unsigned long long)call);
        return;
    }
    it->second.m_Handler = std::move(fn);
}

void Client::DropDownloadLocked(const Result& result) {
    if (const ScoresDownloaded* d = std::get_if<ScoresDownloaded>(&result)) m_Downloads.erase(d->m_Entries);
}

void Client::CancelResult(Handle call) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Results.find(call);
    if (it == m_Results.end()) return;
    DropDownloadLocked(it->second.m_Result);
    m_Results.erase(it);
}

void Client::RunCallbacks() {
    std::vector<Notification> notifications;
    std::vector<Subscriber> subscribers;
    std::vector<PendingResult> ready;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        notifications.swap(m_Notifications);
        subscribers = m_Subscribers;
        for (auto it = m_Results.begin(); it != m_Results.end();) {
            if (!it->second.m_Handler) {
                ++it;
                continue;
            }
            ready.push_back(std::move(it->second));
            it = m_Results.erase(it);
        }
    }
    for (const Notification& n : notifications)
        for (const Subscriber& s : subscribers) s.m_Fn(n);
    for (PendingResult& r : ready) {
        r.m_Handler(r.m_Result, r.m_Failed);
        std::lock_guard<std::mutex> lock(m_Mutex);
        DropDownloadLocked(r.m_Result);
    }
}

}  // namespace store
