// Gossip states, the kill ledgers, quest bosses and their achievements.

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"

#include <algorithm>
#include <set>

using Vek::Root;

namespace {

// Records what a character has heard and killed and turns it into gossips and achievements. A
// gossip has a state from 0 to 2, and raising moves it only from 0 to 1. Kills are normally
// counted under a monster's LSID, and enough of them raise the gossip of its family.
// RegisterLevelMonster has to count a monster in its level before MonsterKilledNotify can take it
// off again. That method also handles bosses and experience, while quest bosses and a full set of
// card slots have achievement checks of their own.
constexpr u32 kBossKillAchievement = 21;
constexpr u32 kNoCauldronAchievement = 67;
constexpr u32 kInsaneQuestAchievement = 68;
constexpr u32 kFullHandAchievement = 47;
constexpr u32 kMagicHandAchievement = 62;
constexpr u32 kLegendHandAchievement = 63;
constexpr u32 kFamilyGossipsForSeven = 6;

// Quest boss groups 1..3 of a boss id; 0 for another id.
u32 QuestBossGroup(s32 id) {
    switch (id) {
        case -1:
        case -12:
        case -13:
        case -14: return 1;
        case -2:
        case -15:
        case -16:
        case -17: return 2;
        case -3:
        case -18:
        case -19:
        case -20: return 3;
        default: return 0;
    }
}

}  // namespace

void KryCharacter::SetGossipState(u32 id, u8 state) {
    if (id >= m_GossipStates.size() || state > 2) {
        Root::Get()->Log(Vek::kLogError, "SetGossipState(): incorrect id or state");
        return;
    }
    const u8 old = m_GossipStates[id];
    m_GossipStates[id] = state;
    // The hook also runs when the old and new state are equal, so it is given both to compare.
    if (auto raised = KryGetCharacterHooks().m_GossipRaised) raised(id, old, state);
}

u8 KryCharacter::GetGossipState(u32 id) const {
    if (id >= m_GossipStates.size()) {
        Root::Get()->Log(Vek::kLogError, "GetGossipState(): incorrect id");
        return 0;
    }
    return m_GossipStates[id];
}

void KryCharacter::RaiseGossip(u32 id) {
    // A gossip in state 1 or 2 is left alone, so raising can be repeated without setting it back.
    if (GetGossipState(id) == 0) SetGossipState(id, 1);
}

// Counts a kill and returns the new count, or 0 when the monster has no usable LSID. The given id
// is tried first, then its LSID: if id 12 has LSID 10 and neither is listed, the first kill adds
// {10, 1} and the next raises that entry to 2. The notice runs only for a new entry.
u32 KryCharacter::AddKill(u32 typeId) {
    u32 result = 0;
    auto find = [this](u32 id) {
        return std::find_if(m_KillCounts.begin(), m_KillCounts.end(),
                            [id](const KryKillCount& k) { return k.m_TypeId == id; });
    };
    if (auto it = find(typeId); it != m_KillCounts.end()) {
        result = ++it->m_Count;
    }
    if (result == 0) {
        Vek::DataMatrix* monsters = KryGameData::GetTable(KryGameData::kMonsters);
        const s32 row = KryGameData::FindMonsterRowByLID(s32(typeId));
        const s32 col = monsters ? monsters->GetCol("LSID") : -1;
        if (row < 0 || col < 0 || monsters->IsCellEmpty(row, col) || monsters->GetInt(row, col) < 0) return 0;
        const u32 shown = u32(monsters->GetInt(row, col));
        if (auto it = find(shown); it != m_KillCounts.end()) {
            result = ++it->m_Count;
        } else {
            m_KillCounts.push_back({shown, 1});
            if (auto notice = KryGetCharacterHooks().m_NewMonsterNotice) notice(typeId);
            return 1;
        }
    }
    // From the tenth kill on, the family's gossip is raised if it is still at 0. The known family
    // gossips are counted after that, and six or more also bring gossip 7.
    if (result >= 10) {
        const s32 gossip = KryGameData::GossipByMonsterFamily(KryGameData::MonsterFamilyByLID(s32(typeId)));
        if (gossip >= 0 && GetGossipState(u32(gossip)) == 0) {
            RaiseGossip(u32(gossip));
            if (KryGameData::CountKnownFamilyGossips() >= s32(kFamilyGossipsForSeven) && GetGossipState(7) == 0)
                RaiseGossip(7);
        }
    }
    return result;
}

void KryCharacter::RegisterLevelMonster(u32 typeId) {
    KryFlexiLevel* level = GetCurrentLevel();
    if (!level || typeId >= 1000) return;
    if (!level->m_Alloc) level->ResetAllocation(false);
    const s32 lid = KryGameData::MonsterLID(typeId);
    // The entry is keyed by LID, the same key MonsterKilledNotify looks up, and is created with
    // the first monster of its kind. The total stops at 65535 instead of wrapping to 0.
    KryLevelMonsterAlloc& entry = level->m_Alloc->m_Monsters[u16(lid)];
    if (entry.m_Total < 0xFFFF) ++entry.m_Total;
}

void KryCharacter::RaiseAdeptAchievement(u32 family) {
    // Indexed by family 1 to 7; entry 0 is a filler that the range test keeps out of use. Family 8
    // returns without an error, unlike other values outside the range.
    static const u32 kAdept[8] = {0, 7, 11, 9, 6, 8, 10, 12};
    if (family == 8) return;
    if (family < 1 || family > 7) {
        Root::Get()->Log(Vek::kLogError, "Adept achievement: wrong monst. family (%d)", s32(family));
        return;
    }
    const u32 a = kAdept[family];
    const s32 top = KryGameData::GetAchievementThreshold(a, 3);
    const s32 progress = std::min(KryGameData::GetAchievementProgress(a) + 1, top);
    // Without a threshold of its own a level is not reached: a missing text
    // must not hand out the achievement at the first kill.
    u32 level = 0;
    // The highest level is tried first, so with thresholds of 10, 50 and 200 a progress of 50
    // gives level 2.
    for (u32 k = 3; k >= 1 && level == 0; --k) {
        const s32 threshold = KryGameData::GetAchievementThreshold(a, k);
        if (threshold > 0 && progress >= threshold) level = k;
    }
    KryGameData::SetAchievementProgress(a, progress);
    KryGameData::RaiseAchievement(a, level);
}

// An ordinary monster adds to the kill counts, lowers its level's total and feeds its family's
// achievement; a boss marks its level entry and may raise tileset gossips. Both then go through
// the same experience step. The monster's flags are changed to note that the level total was
// lowered.
void KryCharacter::MonsterKilledNotify(KryKilledMonster& monster) {
    KryFlexiLevel* level = GetCurrentLevel();
    Root* root = Root::Get();
    if (!monster.m_IsBoss) {
        const s32 t = KryGameData::MonsterLID(monster.m_TypeId);
        AddKill(u32(t));
        if (level && level->m_Alloc) {
            auto it = level->m_Alloc->m_Monsters.find(u16(t));
            if (it == level->m_Alloc->m_Monsters.end()) {
                root->Log(Vek::kLogError, "MonsterKilledNotify -> Monster type not found! (%d)", t);
            } else if (it->second.m_Total == 0) {
                root->Log(Vek::kLogWarning, "MonsterKilledNotify -> Monster count mismatch (%d)", t);
            } else {
                --it->second.m_Total;
                if (monster.m_Flags & kKryMonsterCounterCleared)
                    root->Log(Vek::kLogError, "Monster(%d) should not have BMF_COUNTER_CLEARED flag", t);
                if (!(monster.m_Flags & kKryMonsterCounterRegistered))
                    root->Log(Vek::kLogError, "Monster(%d) should have BMF_COUNTER_REGISTERED flag", t);
                monster.m_Flags |= kKryMonsterCounterCleared;
            }
        } else {
            root->Log(Vek::kLogError, "MonsterKilledNotify -> Monster type not found! (%d)", t);
        }
        RaiseAdeptAchievement(u32(std::max(0, KryGameData::MonsterFamilyByLID(t))));
    } else {
        // The level's entries hold its bosses' levels, each the length of
        // the boss's heart list.
        if (level && level->m_Alloc)
            for (s16& boss : level->m_Alloc->m_BossEntries)
                if (boss > 0 && u32(boss) == monster.m_BossHearts) {
                    // The negative sign keeps this entry from matching again, and stopping at the
                    // first match lets two bosses with equal hearts take one entry each.
                    boss = s16(-boss);
                    break;
                }
        RaiseBossTilesetGossips();
        KryGameData::AddAchievementProgress(kBossKillAchievement, 1);
    }
    const u32 award = GetKillExp(monster);
    // The stored bonus matches the award as far as it reaches: with 30 stored, an award of 100
    // brings 130 experience and empties the store.
    const u32 used = std::min(m_BonusExp, award);
    const s64 bonus = s64(m_BonusExp) - used - award;
    m_BonusExp = bonus > 0 ? u32(bonus) : 0;
    m_RemainingGameExp = s32(std::max<s64>(s64(m_RemainingGameExp) - award, INT32_MIN));
    const KryCharacterHooks& hooks = KryGetCharacterHooks();
    // The hook is asked only for bosses. When it returns true, neither m_Exp nor the level is
    // changed here.
    if (!(monster.m_IsBoss && hooks.m_BossBarExp && hooks.m_BossBarExp(monster.m_BossId, award + used))) {
        m_Exp = AddGoldSaturating(m_Exp, u64(award) + used);
        UpdateLevelFromExp();
    }
    if (hooks.m_RefreshAfterKill) hooks.m_RefreshAfterKill();
}

void KryCharacter::RaiseBossTilesetGossips() {
    // A boss killed past the middle of its tileset's share of the mods.
    static const struct {
        u32 m_Gossip;
        s32 m_Tileset;
    } kChecks[] = {{12, 0}, {14, 1}, {17, 2}};
    KryvaneGame* root = KryvaneGame::Get();
    if (!root) return;
    for (const auto& check : kChecks) {
        // Since the state is tested first, gossips 2 and 15 are raised here only while gossip 14
        // is still at 0.
        if (GetGossipState(check.m_Gossip) != 0) continue;
        KryBalansTileset* tileset = nullptr;
        GetCurrentPath(&tileset);
        if (!tileset || root->FindTilesetIndex(tileset) != check.m_Tileset) continue;
        const auto [lo, hi] = root->GetTilesetModRange(tileset);
        const KryFlexiGame* open = GetOpenGame();
        // For a share from 0 to 40 the middle is 20: a total of 15 with an open game of length 6
        // passes, while a sum of exactly 20 does not.
        if (GetTotalMod() + (open ? open->m_ModLength : 0.0f) <= (lo + hi) * 0.5f) continue;
        RaiseGossip(check.m_Gossip);
        if (check.m_Tileset == 1) {
            RaiseGossip(2);
            RaiseGossip(15);
        }
    }
}

void KryCharacter::QuestBossKilledNotify(s32 bossId) {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::QuestBossKilledNotify(%d)", bossId);
    // The group also serves as the level of the two achievements at the end, and it turns into 18
    // to 20 for AddClassBit.
    const u32 group = QuestBossGroup(bossId);
    if (group == 1) RaiseGossip(13);
    if (group == 2) RaiseGossip(16);
    if (group == 0)
        Root::Get()->Log(Vek::kLogError, "Quest achievement: wrong boss id (%d)", bossId);
    else
        KryGameData::AddClassBit(17 + group, m_Class);
    if (m_Difficulty == 2 && m_HealerCounters[4] == 0) KryGameData::RaiseAchievement(kInsaneQuestAchievement, group);
    // BuyCauldron adds the drops it books to m_CauldronDraws, so this holds only while no draws
    // have been bought.
    if (m_CauldronDraws == 0) KryGameData::RaiseAchievement(kNoCauldronAchievement, group);
}

u32 KryCharacter::GetMonsterCount(u32 typeId) const {
    for (const KryKillCount& k : m_KillCounts)
        if (k.m_TypeId == typeId) return k.m_Count;
    return 0;
}

u32 KryCharacter::CountKilledTypes() const {
    // An entry whose count is 0 does not make its type a killed one.
    return u32(
        std::count_if(m_KillCounts.begin(), m_KillCounts.end(), [](const KryKillCount& k) { return k.m_Count; }));
}

u32 KryCharacter::CountKilledFamilies() const {
    std::set<s32> families;
    for (const KryKillCount& k : m_KillCounts) families.insert(KryGameData::MonsterFamilyByLID(s32(k.m_TypeId)));
    return u32(families.size());
}

u32 KryCharacter::CountKills() const {
    // The sum is kept in u64 and capped at the end, so large counts cannot wrap the result.
    u64 sum = 0;
    for (const KryKillCount& k : m_KillCounts) sum += k.m_Count;
    return u32(std::min<u64>(sum, 0xFFFFFFFFull));
}

u32 KryCharacter::CountFamilyKills(u32 family) const {
    u64 sum = 0;
    for (const KryKillCount& k : m_KillCounts)
        if (KryGameData::MonsterFamilyByLID(s32(k.m_TypeId)) == s32(family)) sum += k.m_Count;
    return u32(std::min<u64>(sum, 0xFFFFFFFFull));
}

void KryCharacter::NoteHeartsCrushed(u32 kind, u32 hearts, u32 damage) {
    // A kind of 6 or above adds no hearts, but its damage still competes for the largest hit.
    if (kind < 6) m_HeartsCrushed[kind] = AddGoldSaturating(m_HeartsCrushed[kind], hearts);
    m_LargestHitDealt = std::max(m_LargestHitDealt, damage);
}

// Once all slots are open, rates the hand by its weakest card. The rating is that card's level
// minus 1, so a lowest level of 3 rates 2. An empty slot, or a card without a current variant of
// level 2 or more, rates the whole hand 0.
void KryCharacter::UpdateSlotAchievements() {
    if (m_OpenCardSlots != kCardSlots) return;
    u32 m = 255, magic = 0, legendary = 0;
    for (const Vek::RefPtr<Vek::Object>& slot : m_CardSlots) {
        const IKryCard* card = KryAsCard(slot.Get());
        const s32 current = card ? card->GetCurrentVariantIndex() : -1;
        const KryCardVariantInfo info = current >= 0 ? card->GetVariantInfo(u32(current)) : KryCardVariantInfo();
        if (!card || current < 0 || info.m_Level < 2) {
            m = 0;
            break;
        }
        m = std::min<u32>(m, info.m_Level - 1u);
        magic += info.m_Kind == 1;
        legendary += info.m_Kind == 2;
    }
    if (m == 255) m = 0;
    KryGameData::RaiseAchievement(kFullHandAchievement, m);
    // Each of these needs every slot to hold the same kind, so a mixed hand gets neither. After an
    // early break m is 0, which keeps the partial counts from being used.
    if (m > 0 && legendary == kCardSlots)
        KryGameData::RaiseAchievement(kLegendHandAchievement, m);
    else if (m > 0 && magic == kCardSlots)
        KryGameData::RaiseAchievement(kMagicHandAchievement, m);
}
