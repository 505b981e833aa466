#pragma once
// The store platform wrapper: achievements, statistics, rich presence, the pad
// keyboard, the user's language and queued leaderboard uploads, over the
// store layer of compat/store.

#include "compat/store/store_client.h"
#include "engine/core/object/object.h"
#include "engine/core/root/singleton.h"
#include "engine/platform/online/steam_platform_features_api.h"

#include <atomic>
#include <deque>
#include <list>
#include <vector>

namespace Vek {

class SteamAPIDownloadLeaderboardCommand;

// Sent to achievement listeners when the user's statistics have arrived
// (param 1, sender: a VekSteamStatsEventParam).
extern const EventKind kSteamStatsEvent;

class VekSteamStatsEventParam : public Object {
    VEK_DECLARE_CLASS(VekSteamStatsEventParam)
    explicit VekSteamStatsEventParam(u64 gameId)
        : Object("SteamStatsParam"), m_GameIdLow(u32(gameId)), m_GameIdHigh(u32(gameId >> 32)) {}

    u32 m_GameIdLow;
    u32 m_GameIdHigh;
};

// Details a caller passes with a score, and the most a record may upload.
constexpr u32 kLeaderboardDetails = 5;
constexpr u32 kMaxOwnEntries = 100;

struct LeaderboardUploadRecord {
    s32 m_Details[kLeaderboardDetails] = {};
    s32 m_DetailCount = 4;
    s32 m_Score = 0;
    // A stored entry whose detail at the compare index equals the new one, and
    // whose detail at the flag index is 0, is not replaced.
    s32 m_CompareIndex = 3;
    s32 m_FlagIndex = 2;
    // 2 keeps the higher score, 1 the lower, 0 always uploads.
    s32 m_KeepRule = 2;
    bool m_Done = false;
};

enum LeaderboardUploadStep : u32 {
    kUploadFinding = 0,
    kUploadFound = 1,
    kUploadUploading = 2,
    kUploadUploaded = 3,
    kUploadReadingOwnEntry = 4,
    kUploadOwnEntryRead = 5,
    kUploadIdle = 6,
};

class VekSteamAPI : public VekExtPlatformFeaturesAPI, public SingletonEx<VekSteamAPI> {
public:
    // dataFolder: where the store layer keeps its files (GetDataFolder).
    explicit VekSteamAPI(const VekString& dataFolder);
    ~VekSteamAPI() override;

    // The save area's root: $XDG_DATA_HOME (default ~/.local/share) + "/" + family + "_" + product.
    static VekString GetDataFolder(const VekString& family, const VekString& product);

    bool Init() override;
    void Update(VekTime dt) override;
    f32 GetTimeScale() override;
    bool IsBigPictureWithPad() override;
    s32 GetEnteredTextLength() override { return m_EnteredLength; }
    VekString GetEnteredText() override;
    bool SetRichPresence(u16 value) override;
    u16 GetRichPresence() override { return m_RichPresence; }
    bool ShowGamepadTextInput(bool password, bool multiLine, u32 maxLength, const VekString& existing) override;

    // Unlocks "achiev_0_<column, 2 digits>_<level>" and stores the statistics.
    bool UnlockAchievement(u32 column, u32 level);
    // Raises the statistic "achiev_0_<column, 2 digits>" to value; never lowers it.
    bool SetAchievementProgress(u32 column, s32 value);
    // Listeners are held weakly and receive kSteamStatsEvent.
    bool AddAchievementListener(Object* listener);
    // Queues a score with five details for the leaderboard of that name.
    void UploadLeaderboardScore(s32 score, const s32 details[kLeaderboardDetails], const VekString& name);
    // The store language as a two-letter code (unlisted names unchanged); null without a store.
    const char* GetLanguageCode();
    // The store's controller interface, null when absent.
    store::Controller* GetController();
    // Takes over a started download command and deletes it once its thread has finished.
    void AddDownloadCommand(SteamAPIDownloadLeaderboardCommand* command);
    // The signed-in user's account id (the low 32 bits of the user id); 0 without one.
    u32 GetAccountId();
    // The store's settings were damaged and the account (which names the
    // save folder) could not be recovered.
    bool IsAccountLost();

    bool IsUploadInProgress() const { return m_UploadInProgress.load(); }
    size_t GetUploadQueueSize() const { return m_UploadQueue.size(); }

    // Account ids whose scores are never uploaded.
    std::vector<u32> m_DenyList;
    // Sent once as the rich-presence key "status".
    VekString m_StatusText = "Playing";

private:
    struct QueuedUpload {
        VekString m_Leaderboard;
        LeaderboardUploadRecord m_Record;
    };
    struct OwnEntry {
        store::Entry m_Entry;
        s32 m_Details[kLeaderboardDetails] = {};
    };

    void AdvanceUpload(QueuedUpload& upload);
    template <class R, class Fn>
    void Expect(store::Handle call, Fn fn);
    void OnStatsReceived(const store::StatsReceived& n);
    void OnTextInputDismissed(const store::TextInputDismissed& n);

    VekString m_DataFolder;
    std::vector<int> m_Subscriptions;
    store::Handle m_PendingCall = 0;
    std::list<WeakPtr<Object>> m_Listeners;
    std::list<SteamAPIDownloadLeaderboardCommand*> m_Commands;
    std::deque<QueuedUpload> m_UploadQueue;
    store::Handle m_Leaderboard = 0;
    OwnEntry m_OwnEntries[kMaxOwnEntries];
    u32 m_OwnEntryCount = 0;
    s32 m_OwnDetailCount = 0;
    std::atomic<bool> m_UploadInProgress{false};
    std::atomic<bool> m_CallPending{false};
    u32 m_UploadStep = kUploadIdle;
    VekString m_EnteredText;
    u32 m_MaxTextLength = 0;
    s32 m_EnteredLength = 0;
    u16 m_RichPresence = 0;
    bool m_StatusSent = false;
    u8 m_OverlayActive = 0;
    u8 m_Initialized = 0;
};

}  // namespace Vek
