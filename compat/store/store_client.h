#pragma once
// A local stand-in for the store platform: the signed-in user, achievements,
// statistics, rich presence, leaderboards, the overlay and the controller
// interface. Data lives in files of the folder given to Init; everything a real
// store would be told is logged.
//
// Notifications and call results are queued and delivered by RunCallbacks on
// the thread that calls it (the main thread). Requests and result handlers may
// be registered from any thread.

#include "compat/store/store_data.h"
#include "compat/store/store_pads.h"
#include "compat/store/store_settings.h"
#include "compat/store/store_log.h"
#include "compat/store/store_types.h"

#include <functional>
#include <mutex>
#include <variant>

namespace store {

class Client;

// Starts the layer with its files in folder (created when missing). Always
// succeeds, also when nobody is signed in; true.
bool Init(const std::string& folder);
// Saves the data and ends the layer; pending results are dropped.
void Shutdown();
// The running layer, or null.
Client* Get();
// Delivers what has been queued until now.
void RunCallbacks();

class Client {
public:
    explicit Client(const std::string& folder);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // User.
    bool IsSignedIn() const { return m_User.m_UserId != 0; }
    // The settings were damaged and the account could not be recovered.
    bool IsAccountLost() const { return m_User.m_AccountLost; }
    std::uint64_t GetUserId() const { return m_User.m_UserId; }
    std::uint32_t GetAccountId() const { return std::uint32_t(m_User.m_UserId); }
    const std::string& GetPersonaName() const { return m_User.m_PersonaName; }
    // The name of any user the layer knows (the user, authors of leaderboard entries); "" otherwise.
    std::string GetPersonaName(std::uint64_t user);
    const std::string& GetCurrentGameLanguage() const { return m_User.m_Language; }

    // Statistics and achievements of the signed-in user; false without one.
    bool RequestCurrentStats();
    bool GetStat(const char* name, std::int32_t& value);
    bool SetStat(const char* name, std::int32_t value);
    bool GetAchievement(const char* name, bool& unlocked);
    bool SetAchievement(const char* name);
    // Writes the data file.
    bool StoreStats();

    bool SetRichPresence(const char* key, const char* value);
    std::string GetRichPresence(const char* key);

    // Leaderboards: each call answers with a call result.
    Handle FindOrCreateLeaderboard(const char* name, SortMethod sort, DisplayType display);
    Handle FindLeaderboard(const char* name);
    // Global: ranks first..last (from 1); around the user: the user's rank + first ..
    // + last; friends: the user's own entry (the layer knows no friends).
    Handle DownloadLeaderboardEntries(Handle board, RequestKind kind, int first, int last);
    // Reads entry index of a downloaded list with up to maxDetails details.
    bool GetDownloadedLeaderboardEntry(Handle entries, int index, Entry& entry, std::int32_t* details,
                                       int maxDetails);
    Handle UploadLeaderboardScore(Handle board, UploadMethod method, std::int32_t score,
                                  const std::int32_t* details, int detailCount);

    // The overlay is never enabled here, so the pad keyboard never opens.
    bool IsOverlayEnabled() const { return false; }
    bool ShowGamepadTextInput(bool password, bool multiLine, const char* description, std::uint32_t maxChars,
                              const char* existingText);
    std::uint32_t GetEnteredGamepadTextLength();
    bool GetEnteredGamepadTextInput(char* text, std::uint32_t size);

    Controller& GetController() { return m_Controller; }

    // Notifications: subscribe returns an id for Unsubscribe.
    int Subscribe(std::function<void(const OverlayActivated&)> fn) { return AddSubscriber(std::move(fn)); }
    int Subscribe(std::function<void(const ContentInstalled&)> fn) { return AddSubscriber(std::move(fn)); }
    int Subscribe(std::function<void(const StatsReceived&)> fn) { return AddSubscriber(std::move(fn)); }
    int Subscribe(std::function<void(const TextInputDismissed&)> fn) { return AddSubscriber(std::move(fn)); }
    void Unsubscribe(int id);

    // The handler of one call; it runs once, in RunCallbacks, with the result and
    // whether the call failed. A result that arrives before its handler waits for it.
    template <class R>
    void OnResult(Handle call, std::function<void(const R&, bool failed)> fn) {
        SetResultHandler(call, [fn = std::move(fn)](const Result& r, bool failed) {
            fn(std::get<R>(r), failed);
        });
    }
    // Drops the handler and the result of a call.
    void CancelResult(Handle call);

    void RunCallbacks();

private:
    using Notification = std::variant<OverlayActivated, ContentInstalled, StatsReceived, TextInputDismissed>;
    using Result = std::variant<LeaderboardFound, ScoreUploaded, ScoresDownloaded>;
    using ResultHandler = std::function<void(const Result&, bool)>;
    struct Subscriber {
        int m_Id;
        std::function<void(const Notification&)> m_Fn;
    };
    struct PendingResult {
        Result m_Result;
        bool m_Failed = false;
        ResultHandler m_Handler;
    };
    struct Download {
        std::vector<Entry> m_Entries;
        std::vector<std::vector<std::int32_t>> m_Details;
    };

    template <class N>
    int AddSubscriber(std::function<void(const N&)> fn) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Subscribers.push_back({++m_LastSubscriber, [fn = std::move(fn)](const Notification& n) {
                                     if (const N* p = std::get_if<N>(&n)) fn(*p);
                                 }});
        return m_LastSubscriber;
    }
    void SetResultHandler(Handle call, ResultHandler fn);
    void DropDownloadLocked(const Result& result);
    // Queues the result of a new call; the caller holds the mutex.
    Handle QueueResult(Result result, bool failed);
    bool SaveLocked();
    Board* BoardLocked(Handle board);
    bool CheckUserLocked(const char* what, const char* name);

    mutable std::mutex m_Mutex;
    std::string m_DataPath;
    UserSettings m_User;
    StoreData m_Data;
    Controller m_Controller;
    std::vector<Notification> m_Notifications;
    std::vector<Subscriber> m_Subscribers;
    int m_LastSubscriber = 0;
    std::map<Handle, PendingResult> m_Results;
    Handle m_LastCall = 0;
    // Downloaded lists, kept until their result has been delivered or dropped.
    std::map<Handle, Download> m_Downloads;
    // Set when the data file existed but could not be read: it is then never overwritten.
    bool m_KeepDataFile = false;
};

}  // namespace store
