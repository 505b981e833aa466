/*
 * Connects the game to the store client: starts and stops it, passes on its notifications, and
 * sends scores, achievements and rich presence. Update has to be called regularly, because it runs
 * the store's callbacks, which answer the calls made here as well as those of the download
 * commands' threads. Score uploads wait in a queue and are worked off one at a time: Update starts
 * the front one, AdvanceUpload takes its next step, and the handlers given to Expect move
 * m_UploadStep on when an answer arrives.
 */
#include "engine/platform/online/steam_api.h"
#include "compat/window/process.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/platform/input/steam_input_source.h"
#include "engine/platform/online/leaderboard_download_command.h"
#include "engine/platform/app/save_paths.h"
#include "engine/platform/online/store_compat_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Vek {

const EventKind kSteamStatsEvent = {"SteamStats"};

namespace {

void RegisterStatsParamProps(CppClass* c) {
    c->AddValueProperty(new MemberProp<u32>("Game ID Low", MemberOffset(&VekSteamStatsEventParam::m_GameIdLow), true));
    c->AddValueProperty(new MemberProp<u32>("Game ID High", MemberOffset(&VekSteamStatsEventParam::m_GameIdHigh), true));
}

// The store's language name and the game's short code for it. The codes do not always follow ISO
// 639: Portuguese is "po" and Spanish "sp".
const char* const kLanguageCodes[][2] = {
    {"brazilian", "br"}, {"bulgarian", "bu"}, {"czech", "cz"},     {"danish", "da"},     {"dutch", "du"},
    {"english", "en"},   {"finnish", "fi"},   {"french", "fr"},    {"german", "de"},     {"greek", "gr"},
    {"hungarian", "hu"}, {"italian", "it"},   {"japanese", "jp"},  {"koreana", "kr"},    {"norwegian", "no"},
    {"polish", "pl"},    {"portuguese", "po"}, {"romanian", "ro"}, {"russian", "ru"},    {"schinese", "sc"},
    {"spanish", "sp"},   {"swedish", "sw"},   {"tchinese", "tc"},  {"thai", "th"},       {"turkish", "tu"},
    {"ukrainian", "ua"},
};

void ChangeToExecutableFolder() {
    if (!SetWorkingFolderToExecutable())
        Root::Get()->Log(kLogWarning, "Vek::VekSteamAPI::Init -> cannot change to the program's folder");
}

// Only the presence of the variable counts; its value is not looked at.
bool BigPictureMode() { return std::getenv("SteamTenfoot") != nullptr; }

}  // namespace

VEK_IMPLEMENT_CLASS(VekSteamStatsEventParam, "VekSteamStatsEventParam",
                    ClassSpec<VekSteamStatsEventParam>().Props(&RegisterStatsParamProps).Base<Object>())

VekSteamAPI::VekSteamAPI(const VekString& dataFolder) : m_DataFolder(dataFolder) { RouteCompatLog(store::Log()); }

VekSteamAPI::~VekSteamAPI() {
    // The commands belong to this object. Deleting one also joins its thread, so no worker still
    // uses the client when it is shut down below.
    for (SteamAPIDownloadLeaderboardCommand* command : m_Commands) {
        command->Cancel();
        delete command;
    }
    m_Commands.clear();
    if (store::Client* c = store::Get()) {
        c->GetController().Shutdown();
        if (!c->StoreStats()) Root::Get()->Log(kLogError, "Steam API: failed to store stats (0)");
        // The handlers of the pending call and of several subscriptions capture this, so they are
        // taken out of the client before the object goes away.
        if (m_PendingCall) c->CancelResult(m_PendingCall);
        for (int id : m_Subscriptions) c->Unsubscribe(id);
    }
    m_UploadQueue.clear();
    m_Listeners.clear();
    m_DenyList.clear();
    if (m_Initialized) store::Shutdown();
}

VekString VekSteamAPI::GetDataFolder(const VekString& family, const VekString& product) {
    return SaveManager::MakeSavePath(family, product, nullptr);
}

bool VekSteamAPI::Init() {
    // A repeated call must not subscribe a second time. After a failure m_Initialized is 0, so
    // Init can be tried again.
    if (m_Initialized) return true;
    m_OverlayActive = 0;
    // Changes the working folder of the whole process, so relative paths start from the program's
    // folder from here on. A failure is logged and Init continues.
    ChangeToExecutableFolder();
    Root* root = Root::Get();
    root->Log(kLogInfo, "Calling Steam, is anybody there?");
    if (!store::Init(m_DataFolder)) {
        root->Log(kLogInfo, "Failure!");
        m_Initialized = 0;
        return false;
    }
    root->Log(kLogInfo, "Success!");
    m_Initialized = 1;

    store::Client* c = store::Get();
    // The ids are kept for the destructor, which unsubscribes them.
    m_Subscriptions.push_back(c->Subscribe(std::function<void(const store::OverlayActivated&)>(
        [this](const store::OverlayActivated& n) { m_OverlayActive = n.m_Active ? 1 : 0; })));
    m_Subscriptions.push_back(
        c->Subscribe(std::function<void(const store::ContentInstalled&)>([](const store::ContentInstalled& n) {
            Root::Get()->Log(kLogInfo, "DLC Downloaded! ID: %d", s32(n.m_AppId));
        })));
    m_Subscriptions.push_back(c->Subscribe(std::function<void(const store::StatsReceived&)>(
        [this](const store::StatsReceived& n) { OnStatsReceived(n); })));
    m_Subscriptions.push_back(c->Subscribe(std::function<void(const store::TextInputDismissed&)>(
        [this](const store::TextInputDismissed& n) { OnTextInputDismissed(n); })));

    // Controllers are optional: when this part does not start, no input source is added and Init
    // still succeeds.
    if (c->GetController().Init()) {
        SteamInputSource* source = new SteamInputSource("steaminput");
        source->RegisterControllers();
        root->InsertObject(source, kRootInputSources, 0);
    }
    m_OwnEntryCount = 0;
    m_CallPending = false;
    m_OwnDetailCount = 0;
    return true;
}

// Registers fn as the handler of one call. There is a single m_PendingCall, so only one call may
// be on its way at a time; a second would overwrite the handle that the destructor needs to cancel
// the first.
template <class R, class Fn>
void VekSteamAPI::Expect(store::Handle call, Fn fn) {
    m_PendingCall = call;
    m_CallPending = true;
    store::Get()->OnResult<R>(call, std::function<void(const R&, bool)>([this, fn](const R& r, bool failed) {
        // The call is answered now, so the destructor must no longer cancel it.
        m_PendingCall = 0;
        fn(r, failed);
        m_CallPending = false;
    }));
}

void VekSteamAPI::Update(VekTime dt) {
    store::Client* c = store::Get();
    if (!m_Initialized || !c) return;
    // Runs first, so that an answer arriving now can move the upload on within the same update.
    c->RunCallbacks();
    for (auto it = m_Commands.begin(); it != m_Commands.end();) {
        // Deleting a running command would cancel its download and make the main thread wait for
        // the worker.
        if ((*it)->m_Running) {
            ++it;
            continue;
        }
        delete *it;
        it = m_Commands.erase(it);
    }
    if (m_UploadQueue.empty()) return;

    QueuedUpload& upload = m_UploadQueue.front();
    Root* root = Root::Get();
    // m_Done is set as soon as the score is sent, so the entry also has to wait for the answer to
    // that call. Entries that AdvanceUpload decided not to send leave the queue here too.
    if (upload.m_Record.m_Done && !m_CallPending) {
        root->Log(kLogInfo, "Leaderboard \"%s\": entry uploaded (done=%d)", upload.m_Leaderboard.c_str(),
                  s32(upload.m_Record.m_Done));
        // The reference upload points at this element and must not be used after it is removed.
        m_UploadQueue.pop_front();
        m_UploadInProgress = false;
        m_UploadStep = kUploadIdle;
    } else if (m_UploadInProgress) {
        AdvanceUpload(upload);
    } else {
        root->Log(kLogInfo, "Leaderboard \"%s\": uploading...", upload.m_Leaderboard.c_str());
        m_UploadInProgress = true;
        m_Leaderboard = 0;
        m_UploadStep = kUploadFinding;
        Expect<store::LeaderboardFound>(
            c->FindOrCreateLeaderboard(upload.m_Leaderboard.c_str(), store::SortMethod::Descending,
                                       store::DisplayType::Numeric),
            [this](const store::LeaderboardFound& r, bool failed) {
                if (!failed && r.m_Found) {
                    m_Leaderboard = r.m_Board;
                } else {
                    Root::Get()->Log(kLogInfo, "Leaderboard could not be found\n");
                    m_Leaderboard = 0;
                }
                // Set after a failure too: AdvanceUpload then finds m_Leaderboard 0 and gives the
                // entry up.
                m_UploadStep = kUploadFound;
            });
    }
}

// Takes at most one step for the front entry and returns. kUploadFound starts reading the player's
// own entry, and kUploadOwnEntryRead decides whether the new score is sent. In the steps between,
// a call is on its way and nothing is done until its handler changes m_UploadStep.
void VekSteamAPI::AdvanceUpload(QueuedUpload& upload) {
    store::Client* c = store::Get();
    LeaderboardUploadRecord& rec = upload.m_Record;
    if (m_UploadStep == kUploadFound) {
        if (!m_Leaderboard) {
            rec.m_Done = true;
            return;
        }
        if (rec.m_DetailCount > s32(kLeaderboardDetails)) {
            Root::Get()->Log(kLogError, "Sorry, max supported custom data per record in steam leaderboards is %d",
                             s32(kLeaderboardDetails));
            // Extra details are dropped, but the score itself still goes on.
            rec.m_DetailCount = kLeaderboardDetails;
        }
        // As many stored details are read as the new record has, so that the two can be compared
        // below; a negative count is read as 0.
        m_OwnDetailCount = std::max(rec.m_DetailCount, 0);
        m_UploadStep = kUploadReadingOwnEntry;
        // The range is relative to the user's rank, so 0 to 0 asks for the user's own entry alone.
        Expect<store::ScoresDownloaded>(
            c->DownloadLeaderboardEntries(m_Leaderboard, store::RequestKind::AroundUser, 0, 0),
            [this](const store::ScoresDownloaded& r, bool failed) {
                m_OwnEntryCount = 0;
                store::Client* client = store::Get();
                // After a failure the loop does not run and the count stays 0, so the upload goes
                // on as if there were no stored entry. An entry that cannot be read does not raise
                // the count, and its slot is used for the next one.
                for (s32 i = 0; !failed && i < r.m_Count && m_OwnEntryCount < kMaxOwnEntries; ++i) {
                    OwnEntry& own = m_OwnEntries[m_OwnEntryCount];
                    own = OwnEntry();
                    if (client->GetDownloadedLeaderboardEntry(r.m_Entries, i, own.m_Entry, own.m_Details,
                                                              m_OwnDetailCount))
                        ++m_OwnEntryCount;
                }
                m_UploadStep = kUploadOwnEntryRead;
            });
        return;
    }
    if (m_UploadStep != kUploadOwnEntryRead) return;

    // Without exactly one stored entry there is nothing to compare with, and the score is sent
    // whatever the rule.
    if (m_OwnEntryCount == 1) {
        const OwnEntry& own = m_OwnEntries[0];
        const s32 stored = own.m_Entry.m_Score;
        // Rule 0 goes on regardless of the score, 2 only with a higher score and 1 only with a
        // lower one; other values stop. With 500 stored and 400 new, rule 1 goes on and rule 2
        // stops. Equal scores stop under both.
        const bool goOn = rec.m_KeepRule == 0 || (rec.m_KeepRule == 2 && stored < rec.m_Score) ||
                          (rec.m_KeepRule == 1 && stored > rec.m_Score);
        auto inDetails = [&rec](s32 index) { return index >= 0 && index < rec.m_DetailCount; };
        // Also stops the upload, even under rule 0, when the stored entry has the same value in
        // detail m_CompareIndex and 0 in detail m_FlagIndex. The range checks come before the
        // reads, and an index outside the record, such as -1, turns this test off.
        const bool sameRun = inDetails(rec.m_CompareIndex) &&
                             rec.m_Details[rec.m_CompareIndex] == own.m_Details[rec.m_CompareIndex] &&
                             inDetails(rec.m_FlagIndex) && own.m_Details[rec.m_FlagIndex] == 0;
        if (!goOn || sameRun) {
            rec.m_Done = true;
            return;
        }
    }
    m_UploadStep = kUploadUploading;
    Expect<store::ScoreUploaded>(
        c->UploadLeaderboardScore(m_Leaderboard, store::UploadMethod::KeepBest, rec.m_Score, rec.m_Details,
                                  rec.m_DetailCount),
        [this](const store::ScoreUploaded& r, bool failed) {
            if (failed || !r.m_Success) Root::Get()->Log(kLogInfo, "Score could not be uploaded to Steam");
            m_UploadStep = kUploadUploaded;
        });
    // Set without waiting for the answer; Update keeps the entry until m_CallPending is false. A
    // failed upload is logged and not repeated.
    rec.m_Done = true;
}

// Only puts the score into the queue; Update sends it later. details has to hold
// kLeaderboardDetails values or be null, in which case the record keeps its initial ones. The
// sign-in and the deny list are checked here, not again when the score is sent.
void VekSteamAPI::UploadLeaderboardScore(s32 score, const s32 details[kLeaderboardDetails], const VekString& name) {
    store::Client* c = store::Get();
    if (!c || !c->IsSignedIn()) {
        Root::Get()->Log(kLogError, "Steam: Cannot upload packet (0)");
        return;
    }
    if (std::find(m_DenyList.begin(), m_DenyList.end(), c->GetAccountId()) != m_DenyList.end()) {
        Root::Get()->Log(kLogInfo, "Score not uploaded to leaderboards, id banned");
        return;
    }
    QueuedUpload upload;
    upload.m_Leaderboard = name;
    if (details) std::copy(details, details + kLeaderboardDetails, upload.m_Record.m_Details);
    upload.m_Record.m_Score = score;
    m_UploadQueue.push_back(upload);
}

// Returns 0, which stops time, only while the overlay is open in Big Picture mode.
f32 VekSteamAPI::GetTimeScale() { return m_OverlayActive && BigPictureMode() ? 0.0f : 1.0f; }

bool VekSteamAPI::IsBigPictureWithPad() {
    const InputState& in = Root::Get()->GetInput();
    SteamInputSource* source = SteamInputSource::Get();
    return in.m_PadInput && in.m_PadCursorCounter >= 0 && source && source->HasConnectedController() &&
           BigPictureMode();
}

VekString VekSteamAPI::GetEnteredText() {
    VekString text;
    // The swap empties m_EnteredText, so each input is handed out once.
    text.swap(m_EnteredText);
    return text;
}

bool VekSteamAPI::SetRichPresence(u16 value) {
    store::Client* c = store::Get();
    if (!c) return false;
    // The status text goes along with the first call that finds a client and is not sent again
    // while m_StatusSent is set.
    if (!m_StatusSent) {
        m_StatusSent = true;
        c->SetRichPresence("status", m_StatusText.c_str());
    }
    // A value of 7 gives "#Status_7". m_RichPresence changes only when the store accepts it.
    const bool ok = c->SetRichPresence("steam_display", ("#Status_" + IntToString(value)).c_str());
    if (ok) m_RichPresence = value;
    return ok;
}

bool VekSteamAPI::ShowGamepadTextInput(bool password, bool multiLine, u32 maxLength, const VekString& existing) {
    // Cleared first, so that after a dismissed input GetEnteredText does not return the text of
    // the one before.
    m_EnteredText.clear();
    store::Client* c = store::Get();
    if (!c) return false;
    const bool shown = c->ShowGamepadTextInput(password, multiLine, "", maxLength, existing.c_str());
    m_MaxTextLength = maxLength;
    return shown;
}

void VekSteamAPI::OnTextInputDismissed(const store::TextInputDismissed& n) {
    store::Client* c = store::Get();
    if (!n.m_Submitted || !c) return;
    const u32 length = c->GetEnteredGamepadTextLength();
    // One more than the smaller of limit plus one and entered length: with a limit of 10, a length
    // of 4 gives 5 and a length of 50 gives 12. The limit is widened to 64 bits first, so the
    // largest u32 does not wrap to 0.
    const u64 size = std::min<u64>(u64(m_MaxTextLength) + 1, length) + 1;
    std::vector<char> text(size_t(size), 0);
    if (c->GetEnteredGamepadTextInput(text.data(), u32(size))) m_EnteredText.assign(text.data());
    m_EnteredLength = s32(length);
}

void VekSteamAPI::OnStatsReceived(const store::StatsReceived& n) {
    m_Listeners.remove_if([](const WeakPtr<Object>& w) { return !w.Get(); });
    RefPtr<VekSteamStatsEventParam> param(new VekSteamStatsEventParam(n.m_GameId));
    // A copy, because a listener may change m_Listeners while it handles the event. The weak
    // pointers are tested again in the loop, as an earlier listener may have destroyed a later
    // one.
    const std::list<WeakPtr<Object>> listeners = m_Listeners;
    for (const WeakPtr<Object>& w : listeners) {
        Object* listener = w.Get();
        if (!listener) continue;
        Event event(kSteamStatsEvent, 1, param.Get());
        listener->OnEvent(event);
    }
}

bool VekSteamAPI::UnlockAchievement(u32 column, u32 level) {
    store::Client* c = store::Get();
    if (!c) return false;
    char name[64];
    // Column 3 and level 2 give "achiev_0_03_2".
    std::snprintf(name, sizeof(name), "achiev_%u_%02u_%u", 0u, column, level);
    if (!c->SetAchievement(name)) {
        Root::Get()->Log(kLogWarning, "Steam API: failed to unlock achievement (%s)", name);
        return false;
    }
    // SetAchievement has already succeeded here, so false from this point means that only the
    // storing failed.
    if (!c->StoreStats()) {
        Root::Get()->Log(kLogError, "Steam API: failed to store achievement (%s)", name);
        return false;
    }
    return true;
}

bool VekSteamAPI::SetAchievementProgress(u32 column, s32 value) {
    store::Client* c = store::Get();
    if (!c) return false;
    char name[64];
    // The same scheme without the level: column 3 gives "achiev_0_03".
    std::snprintf(name, sizeof(name), "achiev_%u_%02u", 0u, column);
    s32 stored = 0;
    if (!c->GetStat(name, stored)) {
        Root::Get()->Log(kLogError, "Steam API: failed to fetch achievement progress (%s)", name);
        return false;
    }
    // Progress only goes up: with 5 stored, a value of 3 or 5 changes nothing and still returns
    // true. StoreStats is not called here, but in UnlockAchievement and the destructor.
    if (stored < value && !c->SetStat(name, value)) {
        Root::Get()->Log(kLogError, "Steam API: failed to set achievement progress (%s)", name);
        return false;
    }
    return true;
}

// Listeners are held weakly, so they are not kept alive and need not be taken out; OnStatsReceived
// drops the dead ones. Null and a second registration are refused.
bool VekSteamAPI::AddAchievementListener(Object* listener) {
    if (!listener) return false;
    for (const WeakPtr<Object>& w : m_Listeners) {
        if (w.Get() != listener) continue;
        Root::Get()->Log(kLogError, "Steam API: failed to register achievement listener %s (%s) (already registered)",
                         listener->GetName().c_str(), listener->GetClassName().c_str());
        return false;
    }
    m_Listeners.emplace_back(listener);
    return true;
}

const char* VekSteamAPI::GetLanguageCode() {
    store::Client* c = store::Get();
    if (!c || c->GetCurrentGameLanguage().empty()) return nullptr;
    const VekString& language = c->GetCurrentGameLanguage();
    for (const auto& entry : kLanguageCodes)
        if (language == entry[0]) return entry[1];
    // A language missing from the table keeps the store's name, so the result can be longer than
    // two letters.
    return language.c_str();
}

store::Controller* VekSteamAPI::GetController() {
    store::Client* c = store::Get();
    // Null also when the client exists but its controller part has not started, so callers need to
    // test only the pointer.
    return c && c->GetController().IsInitialised() ? &c->GetController() : nullptr;
}

// Takes ownership: the command is deleted by the first Update that finds m_Running false, or by
// the destructor. It therefore has to be running when it is handed over, and the caller must not
// delete it.
void VekSteamAPI::AddDownloadCommand(SteamAPIDownloadLeaderboardCommand* command) {
    if (command) m_Commands.push_back(command);
}

bool VekSteamAPI::IsAccountLost() {
    store::Client* c = store::Get();
    return c && c->IsAccountLost();
}

// 0 means that there is no client or nobody is signed in.
u32 VekSteamAPI::GetAccountId() {
    store::Client* c = store::Get();
    return c && c->IsSignedIn() ? c->GetAccountId() : 0;
}

}  // namespace Vek
