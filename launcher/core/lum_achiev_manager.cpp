/*
 * Keeps the player's achievement levels and progress, passes them to the store and writes them to
 * the profile's file. AddProgress adds to a saturating value, finds the highest level whose
 * threshold it meets and hands a rise to SetAchievementLevel, which tells the hosted game and
 * unlocks the level in the store. Names and thresholds come from the string table through keys
 * that start with m_KeyPrefix. Serialize serves both saving and loading, and the record list must
 * have its full size before Load, because only existing records are filled.
 */
#include "launcher/core/lum_achiev_manager.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/platform/online/steam_api.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_save_manager.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

using Vek::Root;

namespace {

Root* Log() { return Root::Get(); }

constexpr const char* kKeyTemplate = "achiev_X_XX_X_desc";
// "achiev_" fills offsets 0 to 6, so the game digit sits at 7, and the first nine characters give
// "achiev_0_" for game 0.
constexpr size_t kGameDigit = 7;
constexpr size_t kPrefixLength = 9;

// When this is off, AddProgress, SetAchievementLevel and SyncToStore return without touching a
// record or the store, while saving and loading still run.
bool AchievementsEnabled() { return LumModConfig::Get()->m_AchievementsEnabled != 0; }

// The store wrapper when the store's statistics can be reached.
Vek::VekSteamAPI* StoreStats() {
    Vek::VekSteamAPI* api = Vek::VekSteamAPI::Get();
    return api && store::Get() ? api : nullptr;
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumAchievManager, "LumAchievManager", Vek::ClassSpec<LumAchievManager>().Base<Vek::Object>())

LumAchievManager::LumAchievManager() : Vek::Object("AchievementManager") {
    VekString prefix = kKeyTemplate;
    prefix[kGameDigit] = char('0' + m_GameIndex);
    m_KeyPrefix = prefix.substr(0, kPrefixLength);
    SetGameIndex(0);
    // Must come before Load, which reads into the records already present; sizing the list
    // afterwards would replace the loaded levels with empty records.
    ResizeRecords(kAchievementCount);
    Load();
    if (Vek::VekSteamAPI* api = Vek::VekSteamAPI::Get()) api->AddAchievementListener(this);
    if (store::Client* store = store::Get(); store && store->IsSignedIn()) store->RequestCurrentStats();
}

LumAchievManager::~LumAchievManager() { ReleaseIcon(); }

void LumAchievManager::ReleaseIcon() {
    if (m_Icon) m_Icon->Release();
    m_Icon = nullptr;
    m_IconLoaded = false;
}

// Drops the icon so that the next GetIcon decides again for the new index. The key prefix keeps
// the digit it got in the constructor.
void LumAchievManager::SetGameIndex(u8 index) {
    m_GameIndex = index;
    ReleaseIcon();
}

Vek::Texture* LumAchievManager::GetIcon() {
    if (!m_IconLoaded && m_GameIndex == 0)
        m_Icon = Vek::TextureManager::Get()->GetResource("achiev\\achiev_kry.tex", true);
    // Set even when there is no texture, so a missing icon is looked up once and not on every
    // call.
    m_IconLoaded = true;
    return m_Icon;
}

// Replaces all records with empty ones, so a pointer obtained from GetRecord must not be used
// after this.
void LumAchievManager::ResizeRecords(u32 count) {
    for (std::vector<Record>& records : m_Records) records.assign(count, Record());
}

// Numbers start at 1: with 70 records, achievement 1 is element 0 and 70 is element 69, while 0
// and 71 give null.
LumAchievManager::Record* LumAchievManager::GetRecord(u32 achievement) {
    std::vector<Record>& records = m_Records[0];
    return achievement >= 1 && achievement <= records.size() ? &records[achievement - 1] : nullptr;
}

// Pads the achievement to two digits: 5, level 2 and "_max" give "achiev_0_05_2_max" for game 0.
VekString LumAchievManager::Key(u32 achievement, u32 level, const char* tail) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%02u_%u%s", achievement, level, tail);
    return m_KeyPrefix + suffix;
}

s32 LumAchievManager::GetLevelThreshold(u32 achievement, u32 level) {
    const VekString key = Key(achievement, level, "_max");
    Root* root = Root::Get();
    return root->HasString(key) ? LumParseInt(root->GetString(key), 0) : 0;
}

bool LumAchievManager::IsLevelDefined(u32 achievement, u32 level) {
    return Root::Get()->HasString(Key(achievement, level));
}

void LumAchievManager::AddProgress(u32 achievement, s32 amount) {
    Record* record = GetRecord(achievement);
    // An achievement at the top level takes no more progress, so its stored value stays where the
    // last step left it.
    if (!AchievementsEnabled() || !record || record->m_Level >= kMaxLevel) return;
    // The last threshold also caps the progress: with a cap of 100, a stored 95 plus 20 is kept as
    // 100.
    const s32 cap = GetLevelThreshold(achievement, kMaxLevel);
    // Saturating: progress read from a damaged file may be near either end.
    const s64 sum = std::clamp<s64>(s64(record->m_Progress) + amount, INT32_MIN, INT32_MAX);
    const s32 value = std::min(s32(sum), cap);
    // Searching from the top lets one big step cross several levels: with thresholds 10, 50 and
    // 100, a value of 55 misses level 3 and stops at 2. A missing last threshold reads as 0, which
    // a value of 0 would meet at once, hence the test of the cap below.
    u32 level = kMaxLevel;
    while (level > 0 && value < GetLevelThreshold(achievement, level)) --level;
    record->m_Progress = value;
    // Without a last threshold the achievement has no levels to reach.
    if (cap > 0 && record->m_Level < level) SetAchievementLevel(achievement, level);
    if (Vek::VekSteamAPI* api = StoreStats()) api->SetAchievementProgress(achievement, value);
}

void LumAchievManager::SetAchievementLevel(u32 achievement, u32 level) {
    Record* record = GetRecord(achievement);
    if (!AchievementsEnabled() || !record) return;
    level = std::min(level, kMaxLevel);
    const u32 old = record->m_Level;
    // Stored before the game is looked up, so the level is kept even when no game runs, and
    // SyncToStore can still unlock it in the store later.
    record->m_Level = level;
    LumGameBase* game = LumGameBase::Get();
    if (!game) {
        Log()->Log(Vek::kLogWarning, "LumAchievManager: Game is not running");
        return;
    }
    record->m_GameValue = game->GetAchievementValue();
    // Going from level 1 to 3 tells the game about 2 and 3 only, but sends 1, 2 and 3 to the
    // store, which repeats an unlock that may not have arrived earlier.
    for (u32 l = 1; l <= level; ++l) {
        if (!IsLevelDefined(achievement, l)) continue;
        if (old < l) {
            game->OnAchievementUnlocked(s32(achievement), s32(l));
            Log()->Log(Vek::kLogInfo, "Achievement %d unlocked at level %d", s32(achievement), s32(l));
        }
        bool unlocked = false;
        if (Vek::VekSteamAPI* api = StoreStats()) unlocked = api->UnlockAchievement(achievement, l);
        if (old < l)
            Log()->Log(Vek::kLogInfo, "Steam achievement %02u level %u unlocked: %d", achievement, l, unlocked);
    }
}

void LumAchievManager::SyncToStore() {
    if (!AchievementsEnabled()) return;
    Vek::VekSteamAPI* api = StoreStats();
    for (u32 a = 1; a <= kAchievementCount; ++a) {
        const Record* record = GetRecord(a);
        if (!record) continue;
        for (u32 l = 1; l <= record->m_Level; ++l)
            if (api && IsLevelDefined(a, l)) api->UnlockAchievement(a, l);
        if (api && GetLevelThreshold(a, kMaxLevel) != 0 && record->m_Progress != 0)
            api->SetAchievementProgress(a, record->m_Progress);
    }
}

void LumAchievManager::ResetAll() {
    for (std::vector<Record>& records : m_Records)
        for (Record& r : records) {
            r.m_Level = 0;
            r.m_Progress = 0;
        }
    for (auto& counters : m_Counters) std::fill(std::begin(counters), std::end(counters), 0);
}

// One sequence of calls both writes and reads, so the order here is the file format: version,
// number of games, counters from version 2 on, then each game's record count and records.
bool LumAchievManager::Serialize(Vek::ObjectSerializator* ser) {
    const bool loading = ser->IsLoading();
    u8 version = kFileVersion;
    ser->SerializeBytes(&version, 1);
    if (loading) {
        // Whatever the file holds, nothing of the previous state stays.
        ResetAll();
        if (version > kFileVersion) {
            m_File.Refuse();
            return false;
        }
    }
    u8 games = u8(kGameCount);
    ser->SerializeBytes(&games, 1);
    if (loading && games > kGameCount)
        Log()->Log(
            Vek::kLogWarning,
            "LumAchievManager::Serialize -> Number of games in file is greater than in exe (%d vs %d). Trimming.",
            s32(games), s32(kGameCount));
    if (version >= 2)
        for (u32 g = 0; g < games; ++g) {
            // Counters of surplus games go into a throwaway buffer, because the record counts come
            // after them and would otherwise be read from the wrong place.
            s32 dropped[kCounterCount];
            ser->Serialize32(g < kGameCount ? m_Counters[g] : dropped, kCounterCount);
        }
    for (u32 g = 0; g < std::min<u32>(games, kGameCount); ++g) {
        std::vector<Record>& records = m_Records[g];
        s32 count = s32(records.size());
        ser->Serialize32(&count, 1);
        if (loading && count > s32(records.size()))
            Log()->Log(Vek::kLogWarning,
                       "LumAchievManager::Serialize -> Count in file is greater than in exe (%d vs %d, game %d). "
                       "Trimming.",
                       count, s32(records.size()), s32(g));
        // The serializer moves past what is left of the object's data.
        const s32 stored = std::clamp(count, 0, s32(records.size()));
        for (s32 i = 0; i < stored; ++i) {
            Record& r = records[size_t(i)];
            s32 fields[3] = {s32(r.m_Level), r.m_Progress, r.m_GameValue};
            ser->Serialize32(fields, 3);
            if (!loading) continue;
            // SyncToStore loops up to this level, so a damaged 9 becomes 3 and -1 becomes 0.
            // Progress needs no limit here, since AddProgress saturates.
            r.m_Level = u32(std::clamp(fields[0], 0, s32(kMaxLevel)));
            r.m_Progress = fields[1];
            r.m_GameValue = fields[2];
        }
    }
    return true;
}

bool LumAchievManager::Save() { return m_File.Save(this); }

bool LumAchievManager::Load() {
    const LumFileRead read = m_File.Load(this);
    // Also clears what a read that broke off halfway has already filled in. Only kFailed is
    // reported as false; other results leave zeros and count as success.
    if (read != LumFileRead::kLoaded) ResetAll();
    return read != LumFileRead::kFailed;
}

bool LumAchievManager::OnEvent(Vek::Event& event) {
    switch (LumLauncherFile::ActionFor(event)) {
    case LumLauncherFile::Action::kSave: Save(); break;
    case LumLauncherFile::Action::kLoad: Load(); break;
    case LumLauncherFile::Action::kNone: break;
    }
    return true;
}
