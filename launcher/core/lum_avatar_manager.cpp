/*
 * Keeps one player's progress through the avatar tree and turns it into answers about what can be
 * selected, researched and shown. The tree has no stored links: neighbours are worked out from an
 * avatar's number, and the checks combine them with the unlocked bits, the product column of the
 * table and the limit on available avatars. The constructor loads the tables and sets that limit
 * before it calls Load, since reading the file already runs those checks. Serialize handles both
 * directions of the file; Load then repairs what it read and loads the pictures to match. Events
 * of the launcher file start Save and Load.
 */
#include "launcher/core/lum_avatar_manager.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_save_manager.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>
#include <cstdio>

using Vek::DataMatrix;
using Vek::Root;

namespace {

Root* Log() { return Root::Get(); }

// Neighbour numbers beyond the last avatar are dropped.
constexpr s32 kLastNeighbour = LumAvatarManager::kAvatarCount;

bool HasRows(DataMatrix* table) { return table && table->GetRowCount() > 0; }

// An integer cell, or fallback when the table has no such cell.
s32 IntCell(DataMatrix* table, s32 row, s32 col, s32 fallback) {
    // The row is checked before the cell type is asked for, so a missing or empty table, a row out
    // of range and a cell that is not an integer all end in the fallback.
    if (!HasRows(table) || row < 0 || row >= table->GetRowCount() ||
        !table->IsCellOfType(row, col, DataMatrix::kCellInt))
        return fallback;
    return table->GetInt(row, col);
}

Vek::Texture* LoadTexture(const VekString& name) { return Vek::TextureManager::Get()->GetResource(name, true); }

// A slot owns one reference to its texture. Callers load the new texture before this runs, so
// setting the same picture again takes the new reference before the old one goes.
void Replace(Vek::Texture*& slot, Vek::Texture* texture) {
    if (slot) slot->Release();
    slot = texture;
}

// First avatar and size of a tier from 7 on: tiers of 6 (odd) and 5 (even) alternate.
void TierBounds(s32 tier, s32& first, s32& size) {
    // Two tiers, 6 + 5, make a pair of 11 avatars starting at 17. Tier 7 is 17..22, tier 8 is
    // 23..27, tier 9 is 28..33. GetAvatarRow is the inverse, and the two must agree.
    const s32 pairs = (tier - 7) / 2;
    const bool even = (tier - 7) % 2 != 0;
    first = 17 + 11 * pairs + (even ? 6 : 0);
    size = even ? 5 : 6;
}

// The tier an avatar's score is read from: 1 and 2 have tiers of their own.
s32 ScoreRow(s32 avatar) { return avatar <= 2 ? avatar : LumAvatarManager::GetAvatarRow(avatar); }

}  // namespace

VEK_IMPLEMENT_CLASS(LumAvatarManager, "LumAvatarManager", Vek::ClassSpec<LumAvatarManager>().Base<Vek::Object>())

LumAvatarManager::LumAvatarManager() : Vek::Object("AvatarManager") {
    Vek::MatrixManager* tables = Vek::MatrixManager::Get();
    m_AvatarsTable = tables->GetResource("data\\launcher_avatars.csv", true);
    m_RanksTable = tables->GetResource("data\\launcher_ranks.csv", true);
    // The longest neighbour list has six entries, so refilling the scratch list does not need to
    // allocate.
    m_Prerequisites.reserve(6);
    // One owned game gives 22 + 33 = 55, the last avatar of tier 13. The limit stays on a tier's
    // end because 33 is three pairs of tiers.
    m_AvailableAvatars = 22 + 33 * LumCountOwnedGames();
    Load();
}

LumAvatarManager::~LumAvatarManager() {
    ReleaseTextures();
    if (m_AvatarsTable) m_AvatarsTable->Release();
    if (m_RanksTable) m_RanksTable->Release();
    m_AvatarsTable = m_RanksTable = nullptr;
}

void LumAvatarManager::ReleaseTextures() {
    // Each slot is left null, so a second call finds nothing to release.
    for (Vek::Texture** slot : {&m_DefaultTexture, &m_CurrentTexture, &m_ResearchedTexture, &m_RanksTexture})
        Replace(*slot, nullptr);
}

// --- The tree ------------------------------------------------------------------------

bool LumAvatarManager::IsUnlocked(s32 avatar) const {
    // Avatar n is bit n - 1. The range check must come first, as bitset::test throws for an index
    // out of range.
    return avatar >= 1 && avatar <= kAvatarCount && m_Unlocked.test(size_t(avatar - 1));
}

s32 LumAvatarManager::GetAvatarRow(s32 avatar) {
    if (avatar <= 4) return 3;
    if (avatar <= 7) return 4;
    if (avatar <= 11) return 5;
    if (avatar <= 16) return 6;
    // Avatar 30 is 13 past 17: one whole pair and a rest of 2, so tier 9. Avatar 25 has a rest of
    // 8, past the six of the odd tier, so tier 8. The last avatar, 253, closes tier 49.
    const s32 pairs = (avatar - 17) / 11, rest = (avatar - 17) % 11;
    return 7 + 2 * pairs + (rest >= 6 ? 1 : 0);
}

VekString LumAvatarManager::GetAvatarTextureName(s32 avatar) {
    char name[48];
    std::snprintf(name, sizeof name, avatar <= 9 ? "textures\\avatar_0%d.tex" : "textures\\avatar_%d.tex", avatar);
    return name;
}

// The first 16 avatars sit in tiers of growing size and have their neighbours written out; from 17
// on they follow from the position in the tier. Links run both ways: 12 lists 17, and 17 lists 12.
const std::vector<s32>& LumAvatarManager::GetPrerequisites(s32 n) {
    std::vector<s32>& list = m_Prerequisites;
    list.clear();
    switch (n) {
    case 1: list = {2}; break;
    case 2: list = {1, 3, 4}; break;
    case 3: list = {2, 4, 5, 6}; break;
    case 4: list = {2, 3, 6, 7}; break;
    case 5: list = {3, 6, 8, 9}; break;
    case 6: list = {3, 4, 5, 7, 9, 10}; break;
    case 7: list = {4, 6, 10, 11}; break;
    case 8: list = {5, 9, 12, 13}; break;
    case 9:
    case 10: list = {n - 1, n + 1, n + 4, n - 3, n + 5, n - 4}; break;
    case 11: list = {7, 10, 15, 16}; break;
    case 12: list = {8, 13, 17, 18}; break;
    case 13:
    case 14:
    case 15: list = {n - 1, n + 1, n + 5, n - 4, n + 6, n - 5}; break;
    case 16: list = {11, 15, 21, 22}; break;
    default:
        // Zero and negative numbers get an empty list, which makes them unresearchable without a
        // check of their own.
        if (n < 17) break;
        s32 first = 0, size = 0;
        TierBounds(GetAvatarRow(n), first, size);
        const s32 last = first + size - 1;
        // A tier of 5 lies between two tiers of 6, so even its end avatars have two neighbours on
        // each side: 23 gives 24, 28, 18, 29, 17. The ends of a tier of 6 have just one in each
        // adjoining tier: 28 gives 29, 23, 34.
        if (size == 5) {
            if (n > first) list.push_back(n - 1);
            if (n < last) list.push_back(n + 1);
            list.insert(list.end(), {n + 5, n - 5, n + 6, n - 6});
        } else if (n == first) {
            list = {n + 1, n - 5, n + 6};
        } else if (n == last) {
            list = {n - 1, n + 5, n - 6};
        } else {
            list = {n - 1, n + 1, n + 5, n - 5, n + 6, n - 6};
        }
    }
    // The last tier has nothing after it: 253 yields 252, 258 and 247, and 258 is dropped here.
    list.erase(std::remove_if(list.begin(), list.end(), [](s32 v) { return v > kLastNeighbour; }), list.end());
    return list;
}

bool LumAvatarManager::HasUnlockedPrerequisite(s32 avatar) {
    for (s32 n : GetPrerequisites(avatar))
        if (n >= 1 && n <= kAvatarCount && IsUnlocked(n)) return true;
    return false;
}

s32 LumAvatarManager::GetGameId(s32 avatar) { return IntCell(m_AvatarsTable, avatar, 2, -1); }

bool LumAvatarManager::IsOfThisProduct(s32 avatar) {
    // Id 0 stands for the launcher itself. A missing table or cell gives -1, so such an avatar can
    // be neither selected nor researched.
    const s32 game = GetGameId(avatar);
    return game == 0 || game == 1;
}

bool LumAvatarManager::IsAvatarSelectable(s32 avatar) {
    return avatar >= 1 && avatar <= m_AvailableAvatars && IsUnlocked(avatar) && IsOfThisProduct(avatar);
}

bool LumAvatarManager::IsAvatarResearchable(s32 avatar) {
    if (avatar > m_AvailableAvatars) return false;
    if (avatar >= 1 && (IsUnlocked(avatar) || !IsOfThisProduct(avatar))) return false;
    return HasUnlockedPrerequisite(avatar);
}

s32 LumAvatarManager::CountUnlockable() {
    s32 count = 0;
    for (s32 n = 1; n <= std::min(kAvatarCount, m_AvailableAvatars); ++n)
        if (!IsUnlocked(n) && IsOfThisProduct(n) && HasUnlockedPrerequisite(n)) ++count;
    return count;
}

void LumAvatarManager::SetCurrentAvatar(s32 avatar) {
    // Serialize relies on a refusal leaving the field and its texture as they were.
    SetAvatar(avatar, IsAvatarSelectable(avatar), "This avatar cannot be current at this time", m_CurrentAvatar,
              m_CurrentTexture);
}

void LumAvatarManager::SetResearchedAvatar(s32 avatar) {
    SetAvatar(avatar, IsAvatarResearchable(avatar), "This avatar cannot be researched at this time",
              m_ResearchedAvatar, m_ResearchedTexture);
}

void LumAvatarManager::SetAvatar(s32 avatar, bool allowed, const char* refusal, s32& field, Vek::Texture*& texture) {
    if (!allowed) {
        Log()->Log(Vek::kLogWarning, "%s", refusal);
        return;
    }
    field = avatar;
    Replace(texture, LoadTexture(GetAvatarTextureName(avatar)));
}

void LumAvatarManager::UnlockAvatar(s32 avatar) {
    if (avatar >= 1 && avatar <= kAvatarCount) m_Unlocked.set(size_t(avatar - 1));
    // The hook runs on every call, also when the bit was already set or the number is out of
    // range. Load reaches it too, before the pictures are loaded again.
    if (s_OnAvatarsChanged) s_OnAvatarsChanged();
}

// --- Score, level and rank --------------------------------------------------------------

s32 LumAvatarManager::GetRowScore(s32 row) { return HasRows(m_AvatarsTable) ? m_AvatarsTable->GetInt(row, 1) : -1; }

s32 LumAvatarManager::GetTotalScore() {
    s32 score = 0;
    for (s32 n = 1; n <= kAvatarCount; ++n)
        if (IsUnlocked(n)) score += GetRowScore(ScoreRow(n));
    return score;
}

s32 LumAvatarManager::GetLevelFromScore() {
    if (!HasRows(m_RanksTable)) return 0;
    s32 level = 0;
    // Row 0 is skipped, and the thresholds must rise, as the first one above the points ends the
    // search. With 0, 100 and 250 in rows 1 to 3, 120 points stop at row 3 and give level 1.
    for (s32 row = 1; row < m_RanksTable->GetRowCount(); ++row) {
        // Both sides are widened because the points are unsigned; compared directly, a negative
        // cell would turn into a huge threshold.
        if (s64(m_ExperiencePoints) < s64(m_RanksTable->GetInt(row, 0))) break;
        level = row - 1;
    }
    return level;
}

s32 LumAvatarManager::GetRank() {
    const s32 rank = IntCell(m_RanksTable, GetLevelFromScore() + 1, 1, 0);
    const s32 sprites = m_RanksTexture ? s32(m_RanksTexture->GetSpriteCount()) : 0;
    // Without the texture sprites is 0, the upper bound becomes -1, and the outer max still
    // returns sprite 0.
    return std::max(std::min(rank, sprites - 1), 0);
}

VekString LumAvatarManager::GetRankName() { return "rank_" + std::to_string(GetLevelFromScore()); }

VekString LumAvatarManager::GetAvatarGameCode(s32 avatar) {
    if (avatar < 1) return VekString();
    const s32 game = GetGameId(avatar);
    return game == 0 ? VekString("launcher") : LumGetGameCode(game);
}

// --- The file ------------------------------------------------------------------------------

void LumAvatarManager::ResetDefaults() {
    m_Unlocked.reset();
    m_CurrentAvatar = 1;
    m_ResearchedAvatar = 2;
    m_ExperiencePoints = 0;
}

bool LumAvatarManager::Serialize(Vek::ObjectSerializator* ser) {
    const bool loading = ser->IsLoading();
    u8 version = kFileVersion;
    ser->SerializeBytes(&version, 1);
    // Whatever the file holds, nothing of the previous state stays.
    if (loading) ResetDefaults();
    // The defaults are already in place here, so a refused newer file leaves no half-read state.
    if (loading && version > kFileVersion) {
        m_File.Refuse();
        return false;
    }
    // The count travels as one byte, which 253 still fits.
    u8 count = u8(kAvatarCount);
    ser->SerializeBytes(&count, 1);
    if (count != kAvatarCount) {
        // A damaged count, not another version: the defaults stay, and the
        // next save writes the file anew.
        Log()->Log(Vek::kLogWarning,
                   "LumAvatarManager::Serialize -> Number of avatars in file is different than in exe (%d vs %d). "
                   "Trouble, aborting load.",
                   s32(count), kAvatarCount);
        return false;
    }
    // One character per avatar, the first for avatar 1. On loading anything but '0' counts as
    // unlocked, and a shorter text leaves the remaining avatars locked.
    VekString unlocked;
    if (!loading)
        for (s32 i = 0; i < kAvatarCount; ++i) unlocked += m_Unlocked.test(size_t(i)) ? '1' : '0';
    ser->SerializeString(unlocked);
    if (loading)
        for (size_t i = 0; i < std::min(unlocked.size(), size_t(kAvatarCount)); ++i)
            m_Unlocked.set(i, unlocked[i] != '0');
    s32 avatars[2] = {m_CurrentAvatar, m_ResearchedAvatar};
    ser->Serialize32(avatars, 2);
    if (loading) {
        // The stored numbers go in unchecked first; the setters then log a refusal without undoing
        // them, and Load tests the current avatar again. The unlocked bits have to be read before
        // this, as the setters depend on them.
        m_CurrentAvatar = avatars[0];
        m_ResearchedAvatar = avatars[1];
        SetCurrentAvatar(avatars[0]);
        SetResearchedAvatar(avatars[1]);
    }
    ser->Serialize32(&m_ExperiencePoints, 1);
    return true;
}

bool LumAvatarManager::Load() {
    const LumFileRead read = m_File.Load(this);
    if (read != LumFileRead::kLoaded) ResetDefaults();
    // Avatar 1 is unlocked whatever the file says, so the fallback below has an avatar to stand
    // on.
    UnlockAvatar(1);
    if (!IsAvatarSelectable(m_CurrentAvatar)) {
        Log()->Log(Vek::kLogWarning, "Possible corruption of avatar system, reverting to defaults");
        m_CurrentAvatar = m_ResearchedAvatar = 1;
    }
    // The pictures come last, once both numbers are final; this also replaces those the setters
    // loaded during Serialize.
    ReleaseTextures();
    m_DefaultTexture = LoadTexture("textures\\avatar_00.tex");
    m_CurrentTexture = LoadTexture(GetAvatarTextureName(m_CurrentAvatar));
    m_ResearchedTexture = LoadTexture(GetAvatarTextureName(m_ResearchedAvatar));
    m_RanksTexture = LoadTexture("textures\\ranks.tex");
    // A read that gave defaults without being kFailed still counts as success.
    return read != LumFileRead::kFailed;
}

bool LumAvatarManager::Save() { return m_File.Save(this); }

bool LumAvatarManager::OnEvent(Vek::Event& event) {
    switch (LumLauncherFile::ActionFor(event)) {
    case LumLauncherFile::Action::kSave: Save(); break;
    case LumLauncherFile::Action::kLoad: Load(); break;
    case LumLauncherFile::Action::kNone: break;
    }
    return true;
}
