// A level's side of the allocation pass and of level entry: its monsters
// from the balance path, their scaling and clearing, its difficulty tier,
// the experience it is worth and the roll of its reward stands and shrines.

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_path.h"
#include "game/app/levels/kry_flexi_game.h"

#include <algorithm>

using Vek::Root;

namespace {

// Rounds to the nearest count: 2.4 becomes 2.9 and is cut to 2, 2.5 becomes 3. The bounds are
// tested first because converting a float outside the integer's range is undefined in C++.
u16 CountOf(f32 share) {
    const f32 v = share + 0.5f;
    return u16(v >= 65535.0f ? 65535 : v <= 0.0f ? 0 : s32(v));
}

// The sum of the mod lengths of the games before the game in its
// character's list; found is false when the game is not listed there.
f32 EarlierGamesMods(const KryFlexiGame* game, bool& found) {
    found = false;
    const KryCharacter* character = game ? game->GetCharacter() : nullptr;
    if (!character) return 0.0f;
    for (const KryFlexiGame* g : character->GetGames()) found = found || g == game;
    return found ? character->GetModBeforeGame(game) : 0.0f;
}

// "boss_level_xp", read once for each loaded globals table.
f32 BossLevelExp() {
    static const Vek::DataMatrix* readFrom = nullptr;
    static f32 value = 0.0f;
    Vek::DataMatrix* globals = KryGameData::GetTable(KryGameData::kGlobals);
    // Read again when the globals table is another object than the one last read; while none is
    // loaded the last value stays.
    if (globals && globals != readFrom) {
        value = globals->GetFloatByLabel("boss_level_xp", "Value");
        readFrom = globals;
    }
    return value;
}

}  // namespace

void KryFlexiLevel::AllocateMonsters(f32 from, f32 to, KryBalansPath* path) {
    if (!m_Alloc) {
        Root::Get()->Log(Vek::kLogError, "KryFlexiLevel::AllocateMonsters -> Alloc stuff not allocated!");
        return;
    }
    // Cleared before the path is tested, so a null path leaves the level without monsters instead
    // of with its former ones.
    m_Alloc->m_Monsters.clear();
    if (!path) return;
    // Seeded by the level, so a repeated call starts from the same number sequence.
    Vek::RandomEngine random(GetLevelSeed());
    KryBalansShares shares;
    path->AccumulateMonsterShares(from, to, random, shares);
    KryvaneGame* game = KryvaneGame::Get();
    for (const auto& [monster, share] : shares) {
        const s32 lid = game ? game->GetMonsterLID(monster->m_Type) : 0;
        const u16 count = CountOf(share);
        const u16 typeId = u16(monster->m_Type);
        const VekString variant = monster->GetVariantName();
        auto it = m_Alloc->m_Monsters.find(u16(lid));
        if (it == m_Alloc->m_Monsters.end()) {
            KryLevelMonsterAlloc entry;
            entry.m_Total = count;
            entry.m_Records.push_back({typeId, count, variant});
            m_Alloc->m_Monsters.emplace(u16(lid), std::move(entry));
            continue;
        }
        KryLevelMonsterAlloc& entry = it->second;
        // Added in 32 bits and capped, since a u16 sum would wrap: 65000 and 1000 give 65535, not
        // 464.
        entry.m_Total = u16(std::min<u32>(u32(entry.m_Total) + count, 0xFFFF));
        // Type and variant together identify a record, so two variants of one type keep separate
        // counts. Once the group has 255 records a new pair gets none, though its count is in the
        // total.
        auto rec = std::find_if(entry.m_Records.begin(), entry.m_Records.end(), [&](const KryLevelMonsterRecord& r) {
            return r.m_TypeId == typeId && r.m_VariantName == variant;
        });
        if (rec != entry.m_Records.end())
            rec->m_Count = u16(std::min<u32>(u32(rec->m_Count) + count, 0xFFFF));
        else if (entry.m_Records.size() < 255)
            entry.m_Records.push_back({typeId, count, variant});
    }
}

void KryFlexiLevel::ScaleMonsterCounts(f32 factor) {
    if (!m_Alloc) return;
    for (auto& [lid, entry] : m_Alloc->m_Monsters) {
        u32 total = 0;
        for (KryLevelMonsterRecord& rec : entry.m_Records) {
            // The half goes in before the factor, so a factor of 1 gives back the same count (3.5
            // is cut to 3), and 10 at 1.5 gives 15.75, cut to 15.
            const f32 v = (f32(rec.m_Count) + 0.5f) * factor;
            rec.m_Count = u16(v >= 65535.0f ? 65535 : v <= 0.0f ? 0 : s32(v));
            total += rec.m_Count;
        }
        // Rebuilt from the scaled records: monsters that CountMonsterAdded put into the total
        // without a record drop out of it here.
        entry.m_Total = u16(std::min<u32>(total, 0xFFFF));
    }
}

void KryFlexiLevel::ClearMonsterCounters(bool zeroTotals, bool eraseEmpty) {
    Root* root = Root::Get();
    root->Log(Vek::kLogInfo, "KryFlexiLevel::ClearMonsterCounters(%d, %d)", zeroTotals ? 1 : 0, eraseEmpty ? 1 : 0);
    if (!m_Alloc) {
        root->Log(Vek::kLogWarning, "KryFlexiLevel::ClearMonsterCounters -> Alloc stuff not present");
        return;
    }
    auto& map = m_Alloc->m_Monsters;
    for (auto it = map.begin(); it != map.end();) {
        // Zeroing comes before the test for empty groups, so both flags together empty the map.
        // With zeroTotals alone the groups and their records stay.
        if (zeroTotals) it->second.m_Total = 0;
        if (eraseEmpty && it->second.m_Total == 0)
            it = map.erase(it);
        else
            ++it;
    }
}

void KryFlexiLevel::CountMonsterAdded(u32 typeId) {
    if (!m_Alloc || typeId >= 1000) return;
    const s32 lid = KryGameData::MonsterLID(typeId);
    // The range test keeps the cast to the u16 key from folding a negative or large LID onto
    // another group. A group made here has a total but no records.
    if (lid >= 0 && lid <= 0xFFFF) ++m_Alloc->m_Monsters[u16(lid)].m_Total;
}

s8 KryFlexiLevel::GetDifficultyTier() {
    // The first result is kept: a later change of m_ModLength does not reach the tier until
    // m_DifficultyTier is negative again.
    if (m_DifficultyTier >= 0) return m_DifficultyTier;
    const f32 lo = KryGameData::GlobalFloat("g_level_mod_min"), hi = KryGameData::GlobalFloat("g_level_mod_max");
    s32 tier = 0;
    // Levels of one length have no scale to place them on.
    if (hi != lo) {
        // Places the length on the scale: at lo q is 0 and the tier 2, halfway q is -2 and the
        // tier 4, at hi q is -4 and the tier 6. The cut goes toward zero, so -1.9 gives 3.
        const f32 q = (m_ModLength - lo) * -4.0f / (hi - lo);
        tier = 2 - s32(std::clamp(q, -1000.0f, 1000.0f));
        bool found = false;
        const f32 earlier = EarlierGamesMods(GetGame(), found);
        if (found && earlier > 0.75f)
            tier += 2;
        else if (earlier > 0.4f)
            tier += 1;
    }
    m_DifficultyTier = s8(std::clamp(tier, 0, 127));
    return m_DifficultyTier;
}

f32 KryFlexiLevel::ComputeMonsterXP() const {
    if (!m_Alloc) return 0.0f;
    KryFlexiGame* game = GetGame();
    KryvaneGame* root = KryvaneGame::Get();
    const KryCharacter* character = game ? game->GetCharacter() : nullptr;
    if (!character && root) character = root->m_CurrentCharacter;
    const s32 level = character ? character->m_Level : 1;
    const bool freeplay = game && game->m_FreeplayLevel != 0;
    s32 bonus = 0;
    if (freeplay) {
        static const s32 kExtra[5] = {0, 0, 1, 2, 4};
        const u8 f = game->m_FreeplayLevel;
        const s32 forMod = root ? root->GetLevelForMod(game->GetCurrentMod()) : 1;
        // Shifts a monster's hp value by how far the start level stands above the level for the
        // current mod. Start level 20, 15 for the mod, freeplay level 3 (extra 2) and hero level
        // 20 give 20 - 15 + 2 + 1 - 20 = -12, so hp 15 counts as 3.
        bonus = s32(game->m_PlayerLevelOnStart) - forMod + (f < 5 ? kExtra[f] : 0) + 1 - level;
    }
    Vek::DataMatrix* monsters = root ? root->m_MonstersTable.Get() : nullptr;
    const s32 hpCol = monsters ? monsters->GetCol("hp") : -1, xpcCol = monsters ? monsters->GetCol("xpc") : -1;
    f32 sum = 0.0f;
    for (const auto& [lid, entry] : m_Alloc->m_Monsters) {
        if (entry.m_Total == 0) continue;
        const s32 row = root ? root->FindMonsterRowByLID(lid) : -1;
        const s32 hp = row >= 0 && hpCol >= 0 ? monsters->GetInt(row, hpCol) : 0;
        const f32 xpc = row >= 0 && xpcCol >= 0 ? monsters->GetFloat(row, xpcCol) : 0.0f;
        // Outside freeplay hp 12 against hero level 10 gives 3. The floor of 1 keeps monsters far
        // below the hero from lowering the sum; a LID without a table row adds nothing, as its xpc
        // is 0.
        const s32 monsterLevel = std::max(freeplay ? hp + bonus : hp + 1 - level, 1);
        sum += f32(monsterLevel) * xpc * f32(entry.m_Total);
    }
    const f32 bossExp = BossLevelExp();
    for (s16 v : m_Alloc->m_BossEntries)
        if (v > 0) sum += f32(v) * bossExp;
    return sum;
}

void KryFlexiLevel::ComputeNumBooksAndShrines(u8& rewardStands, u8& shrines, Vek::RandomEngine& random,
                                              bool specialTile) {
    rewardStands = shrines = 0;
    Root* root = Root::Get();
    if (!m_Alloc) {
        root->Log(Vek::kLogError, "KryFlexiLevel::ComputeNumBooksAndShrines -> alloc stuff not allocated!");
        return;
    }
    KryLevelAlloc& a = *m_Alloc;
    const f32 l = m_ModLength * KryGameData::GlobalFloat("max_reward_stands_per_mod") + 0.5f;
    // Applies to stands and to shrines separately, not to their sum. Length 2 at 1.5 per mod gives
    // 3.5, cut to 3 of each.
    const u32 limit = l >= 255.0f ? 255u : l <= 0.0f ? 0u : u32(l);
    const f32 c0 = KryGameData::GlobalFloat("reward_stand_chance");
    const f32 fall = KryGameData::GlobalFloat("reward_stand_fall");
    // With a special tile one upgrade card and one magic card stay out of the rolls; the test for
    // 0 keeps the u8 from wrapping to 255.
    auto less = [specialTile](u8 count) { return specialTile && count > 0 ? u8(count - 1) : count; };
    struct Category {
        u8 m_Count;
        u8* m_Loose;
        u8* m_Output;
    };
    // The order is a priority: plain cards take stands before upgrade, magic and legendary ones,
    // HP scrolls take shrines before mana and experience scrolls. It also decides which random
    // number an item gets.
    const Category categories[7] = {
        {a.m_Cards, &a.m_LooseCards, &rewardStands},
        {a.m_HPScrolls, &a.m_LooseHPScrolls, &shrines},
        {less(a.m_UpgradeCards), &a.m_LooseUpgradeCards, &rewardStands},
        {a.m_ManaScrolls, &a.m_LooseManaScrolls, &shrines},
        {a.m_ExpScrolls, &a.m_LooseExpScrolls, &shrines},
        {less(a.m_MagicCards), &a.m_LooseMagicCards, &rewardStands},
        {a.m_LegendaryCards, &a.m_LooseLegendaryCards, &rewardStands},
    };
    for (const Category& c : categories) {
        if (*c.m_Output >= limit) continue;
        f32 chance = c0;
        for (u32 item = 0; item < c.m_Count; ++item) {
            const f32 r = random.NextFloat01();
            if (chance >= r) {
                if (*c.m_Loose > 0) --*c.m_Loose;
                ++*c.m_Output;
                if (*c.m_Output >= limit) break;
            }
            // Falls after a hit and a miss alike and starts anew with the next category: 0.9 with
            // a fall of 0.3 gives 0.9, 0.6, 0.3.
            chance -= fall;
        }
    }
    root->Log(Vek::kLogInfo, "COMPUTED BOOKSTANDS: %d", rewardStands);
    root->Log(Vek::kLogInfo, "COMPUTED SHRINES %d", shrines);
    root->Log(Vek::kLogInfo, " > Cards wihtout stands: %d", a.m_LooseCards);
    root->Log(Vek::kLogInfo, " > Magic cards wihtout stands: %d", a.m_LooseMagicCards);
    root->Log(Vek::kLogInfo, " > Legendary cards wihtout stands: %d", a.m_LooseLegendaryCards);
    root->Log(Vek::kLogInfo, " > Upgrade cards wihtout stands: %d", a.m_LooseUpgradeCards);
    root->Log(Vek::kLogInfo, " > HP Scrolls wihtout stands: %d", a.m_LooseHPScrolls);
    root->Log(Vek::kLogInfo, " > Mana Scrolls wihtout stands: %d", a.m_LooseManaScrolls);
    root->Log(Vek::kLogInfo, " > Exp Scrolls wihtout stands: %d", a.m_LooseExpScrolls);
}
