// What a generated game yields (gold, bonus gold, cards, upgrades, magic and
// legendary cards, components, golden keys and boss points) from the
// balancer's curves and the character's progress, and how it is spread over
// the levels' allocation records. Every draw comes from a generator seeded
// with the game's seed.

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"

#include <algorithm>
#include <cstdio>

using Vek::Root;

namespace {

f32 RandFloat(Vek::RandomEngine& random, f32 a, f32 b) { return a + random.NextFloat01() * (b - a); }

// Float to unsigned by truncation, 0 below 0.
u32 ToU32(f64 v) { return v <= 0.0 ? 0u : v >= 4294967295.0 ? 0xFFFFFFFFu : u32(v); }
// Clamped first, because converting a float that does not fit s64 is undefined. Rounds toward
// zero.
s64 Trunc(f64 v) { return s64(std::clamp(v, -9.0e18, 9.0e18)); }
s16 ToS16(s64 v) { return s16(std::clamp<s64>(v, 0, 0x7FFF)); }
// Stops at 255 instead of wrapping, since the record keeps these counts in one byte.
void AddCount(u8& count, u32 n) { count = u8(std::min<u32>(u32(count) + n, 255)); }

f32 Global(const char* row) { return KryGameData::GlobalFloat(row); }

// One series of weighted picks over the levels: a level is not chosen twice
// in a row, and each choice halves its chance afterwards.
void Pick(const std::vector<KryFlexiLevel*>& levels, u32 count, Vek::RandomEngine& random, u8 KryLevelAlloc::*counter) {
    // The list must not be empty and each level needs a record. total has to stay equal to the sum
    // of the weights through every change below, as the draw is scaled by it.
    f32 total = 0.0f;
    for (const KryFlexiLevel* level : levels) total += level->m_Alloc->m_Weight;
    KryLevelAlloc* previous = nullptr;
    f32 previousWeight = 0.0f;
    for (u32 pick = 0; pick < count; ++pick) {
        // The previous choice returns at half its weight before this draw, so it takes part in it.
        // With weights 1 and 3 and the second level chosen first, the next draw runs over 1 and
        // 1.5, a total of 2.5.
        if (previous) {
            previous->m_Weight = previousWeight * 0.5f;
            total += previous->m_Weight;
        }
        f32 r = RandFloat(random, 0.0f, total);
        // The first level is the fallback when rounding in total leaves r above the last weight.
        // Otherwise the walk subtracts weights until r fits: with weights 1 and 3, r = 1.5 passes
        // the first level and lands in the second at 0.5.
        KryLevelAlloc* chosen = levels.front()->m_Alloc.get();
        for (const KryFlexiLevel* level : levels) {
            if (level->m_Alloc->m_Weight >= r) {
                chosen = level->m_Alloc.get();
                break;
            }
            r -= level->m_Alloc->m_Weight;
        }
        AddCount((*chosen).*counter, 1);
        previous = chosen;
        previousWeight = chosen->m_Weight;
        total -= chosen->m_Weight;
        // The weight is still 0 when the series ends, and the halvings remain too. A caller that
        // wants fresh chances must set the weights again.
        chosen->m_Weight = 0.0f;
    }
}

}  // namespace

// Works out the totals for the whole game first, then spreads them. Bosses are placed before items
// and gold, because both weigh levels by their boss entries. m_Weight is scratch space that each
// of these stages fills anew.
void KryFlexiGame::ComputeLevelAllocations() {
    Vek::LogScope scope(Vek::kLogInfo, "KryFlexiGame::ComputeLevelAllocations()");
    Root* root = Root::Get();
    const std::vector<KryFlexiLevel*> levels = GetLevels();
    // A quest game passes even when closed. The check for an empty list also protects
    // levels.back() and the modulo by n further down.
    if (levels.empty() || (!IsQuestGame() && IsClosed())) {
        root->Log(Vek::kLogWarning, "Cannot compute alloc values for game that is not open");
        return;
    }
    // Only missing records are created. In an existing one the picks, boss points and bonus gold
    // add to what is there, while m_Gold is overwritten.
    for (KryFlexiLevel* level : levels)
        if (!level->m_Alloc) level->ResetAllocation(true);
    // All draws share this one stream, so adding, removing or moving a draw changes every later
    // result for the same seed.
    Vek::RandomEngine random(m_RandomSeed);
    KryvaneGame* game = KryvaneGame::Get();
    KryCharacter* owner = GetCharacter();
    // Has to run before m_MaxGoldPile is read below, as both bonus gold steps depend on that
    // value.
    if (owner && game && owner == game->m_CurrentCharacter) game->UpdateMaxGoldPile();
    m_PlayerLevelOnStart = owner ? owner->m_Level : 0;
    const f32 s = GetStartMod(), l = m_ModLength, e = s + l;
    root->Log(Vek::kLogInfo, "GAME %s START MOD = %1.6f", GetName().c_str(), s);
    root->Log(Vek::kLogInfo, "GAME %s END MOD = %1.6f", GetName().c_str(), e);
    const u8 fp = m_FreeplayLevel;
    // Freeplay levels 1 to 4 use entries 0 to 3 of the per-level tables, and higher ones stay on
    // entry 3.
    const u32 fpIndex = fp >= 1 ? std::min<u32>(fp, 4) - 1 : 0;
    const u16 pile = game ? game->m_MaxGoldPile : 0;

    // ---- totals of the game
    u32 gold = 0, bonus = 0;
    if (fp >= 1) {
        // Freeplay gold is a rate times the length. The bonus is carved out of it, not added: 1000
        // gold with a roll of 0.25 gives 250, cut to 240 for a pile of 40, which leaves 760.
        gold = ToU32(f64(game ? game->m_GoldPerModFP[fpIndex] : 0) * l);
        bonus = ToU32(f64(RandFloat(random, 0.1f, 0.3f)) * gold);
        if (pile) bonus -= bonus % pile;
        gold -= bonus;
    } else {
        const s64 gS = game ? game->GetGoldForMod(s) : 0, gE = game ? game->GetGoldForMod(e) : 0;
        const s64 d = gE - gS, c = owner ? owner->m_CollectedAdjGold : 0;
        s64 g, b;
        // Steers collected gold back to the curve. Behind it, the game yields the full rise d and
        // the shortfall becomes bonus. Ahead of it, only the gap to the end value is left, with a
        // floor of 0.3 d applied below. For gS 1000, gE 1500 and c 1450 the gap is 50, 0.2 d is
        // 100, and the result is 150.
        if (c > gS) {
            b = 0;
            g = std::max(gE - c, Trunc(0.2 * f64(d)));
        } else {
            b = gS - c;
            g = d;
        }
        gold = ToU32(std::max(0.3 * f64(d), f64(g)));
        // Limits how much of a shortfall one game can make up, in proportion to its own rise on
        // the curve.
        const u32 cap = ToU32(f64(d) * Global("g_bonus_gold_threshold"));
        bonus = u32(std::clamp<s64>(b, 0, 0xFFFFFFFFll));
        if (bonus > cap) bonus = cap;
    }

    const f32 componentsPerMod = Global("g_components_per_mod");
    // Subtracting two truncated running totals carries fractions over to the next game. At 0.5 per
    // mod, a game from 1 to 4 gives 2 - 0 = 2, and one from 4 to 5 gives 2 - 2 = 0.
    const u32 components =
        IsFirstGame() ? 0 : u32(u8(Trunc(f64(componentsPerMod) * e) - Trunc(f64(componentsPerMod) * s)));

    const s64 owned = owner ? owner->CountCards(2, 4, 0) : 0;
    const s64 curveCards = game ? game->GetCardsForMod(e) : 0;
    // Fills the gap between the curve at the end mod and the cards counted for the owner, limited
    // by the game's length. An owner already past the curve gets 0.
    const u32 cards = std::min<u32>(ToU32(f64(l) * Global("g_max_cards_per_mod")),
                                    u32(std::clamp<s64>(curveCards - owned, 0, 0xFFFFFFFFll)));

    u32 upgrades;
    if (fp >= 1) {
        const f64 x = f64(game ? game->m_FPUpgradeCardsPerMod : 0.0f) * l;
        upgrades = ToU32(x);
        // The fraction becomes a chance of one more: 2.3 gives 2 upgrades and a 30% chance of a
        // third. Fractions up to 0.01 are ignored and use no draw.
        const f64 fraction = x - f64(upgrades);
        if (fraction > 0.01 && random.NextFloat01() <= fraction) ++upgrades;
    } else {
        const s64 curve = game ? game->GetUpgradesForMod(e) : 0;
        const s64 collected = owner ? owner->GetCollectedUpgradeCards() : 0;
        upgrades = std::min<u32>(u32(std::clamp<s64>(curve - collected, 0, 0xFFFFFFFFll)),
                                 ToU32(f64(Global("g_max_upgrades_per_mod")) * l));
    }

    // Campaign games take the row numbered by their tileset; freeplay rows begin at 3 for freeplay
    // level 1.
    const s32 chanceIndex = fp >= 1 ? s32(fp) + 2 : s32(GetTileset());
    char row[32];
    std::snprintf(row, sizeof row, "crd_magic_ch_%d", chanceIndex);
    const f32 magicChance = Global(row);
    std::snprintf(row, sizeof row, "crd_legend_ch_%d", chanceIndex);
    const f32 legendChance = Global(row);
    u32 magic = 0, legendary = 0;
    // One roll for each whole mod crossed beyond 17. A game from 16.5 to 19.2 rolls 19 - 17 = 2
    // times. Legendary cards work the same way from 31.
    if (e > 17.0f) {
        const s64 k = Trunc(e) - Trunc(std::max(s, 17.0f));
        for (s64 i = 0; i < k; ++i) magic += RandFloat(random, 0.0f, 1.0f) < magicChance;
    }
    if (e > 31.0f) {
        const s64 k = Trunc(e) - Trunc(std::max(s, 31.0f));
        for (s64 i = 0; i < k; ++i) legendary += random.NextFloat01() < legendChance;
    }
    // Cleared after the rolls, so the random stream advances as it would in another game of the
    // same range.
    if (IsFirstGame()) magic = legendary = 0;

    u32 hpScrolls = 0, manaScrolls = 0, expScrolls = 0;
    if (owner) {
        // Open at the start and closed at the end, so a scroll placed exactly where two games meet
        // counts for the earlier one only.
        for (f32 p : owner->m_HealthScrolls) hpScrolls += s < p && p <= e;
        for (f32 p : owner->m_ManaScrolls) manaScrolls += s < p && p <= e;
        for (f32 p : owner->m_ExpScrolls) expScrolls += s < p && p <= e;
    }

    u32 bossPoints;
    if (fp >= 1) {
        bossPoints = ToU32(f64(game ? game->m_BossPointsPerModFP[fpIndex] : 0.0f) * l);
    } else {
        // The curve is integrated over a 0 to 1 campaign axis, so the area is multiplied by
        // kCampaignMods to return to mods. The added 0.5 rounds to the nearest point.
        const f32 area =
            game ? Kry::IntegratePointCurve(game->m_BossCurve, s / kCampaignMods, e / kCampaignMods) : 0.0f;
        bossPoints = ToU32(f64(area) * (game ? game->m_BossMax : 0.0f) * kCampaignMods + 0.5);
    }

    u32 keys = 0;
    const s32 spacing = KryGameData::CostInt("golden_key_fp_spacing");
    // A spacing of 0 or less turns golden keys off altogether, and also keeps the division below
    // away from zero.
    if (spacing > 0 && game) {
        s64 count = 0;
        const std::vector<KryBalansTileset*> tilesets = game->GetBalanceTilesets();
        // Skips the first tileset. Each other one earns a key once the game's end reaches the
        // middle of its range: for 10 to 20, that is from 15 on.
        for (size_t i = 1; i < tilesets.size(); ++i) {
            const auto [start, end] = game->GetTilesetModRange(tilesets[i]);
            if (end > start && (e - start) / (end - start) >= 0.5f) ++count;
        }
        if (fp >= 1) {
            const f32 d = e - (game->GetTotalTilesetWeight() > 0.0f ? kCampaignMods : 0.0f);
            if (d > 0.0f) count += Trunc(f64(d) / spacing);
        }
        // Deducts the keys collected but no longer held. With 3 earned, 4 collected and 2 held,
        // the result is 3 - 2 = 1.
        const s64 spent = owner ? s64(owner->m_CollectedGoldenKeys) - s64(owner->m_GoldenKeys) : 0;
        keys = u32(std::clamp<s64>(count - spent, 0, 255));
    }

    root->Log(Vek::kLogInfo, "FLEXI GOLD: %d", s32(gold));
    root->Log(Vek::kLogInfo, "FLEXI BONUS GOLD: %d", s32(bonus));
    root->Log(Vek::kLogInfo, "FLEXI CARDS: %d", s32(cards));
    root->Log(Vek::kLogInfo, "FLEXI MAGIC CARDS: %d", s32(magic));
    root->Log(Vek::kLogInfo, "FLEXI LEGENDARY CARDS: %d", s32(legendary));
    root->Log(Vek::kLogInfo, "FLEXI CARD UPGRADES: %d", s32(upgrades));
    root->Log(Vek::kLogInfo, "FLEXI COMPONENTS: %d", s32(components));
    root->Log(Vek::kLogInfo, "FLEXI HP_SCROLLS: %d", s32(hpScrolls));
    root->Log(Vek::kLogInfo, "FLEXI MANA_SCROLLS: %d", s32(manaScrolls));
    root->Log(Vek::kLogInfo, "FLEXI EXP_SCROLLS: %d", s32(expScrolls));
    root->Log(Vek::kLogInfo, "FLEXI BOSS POINTS: %d", s32(bossPoints));
    root->Log(Vek::kLogInfo, "FLEXI GOLDEN KEYS: %d", s32(keys));

    // ---- boss points per level
    const size_t n = levels.size();
    // Picks the middle level, with a coin toss when the count is even: 4 levels give 1.5 to 2.49,
    // so index 1 or 2, while 3 levels always give index 1.
    const u32 mid = ToU32(f64(RandFloat(random, 0.0f, 0.99f)) + f64(n) * 0.5 - 0.5);
    f32 weightSum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        // The last and the middle level weigh half as much again. A single level is both and gets
        // 2.25 times its length.
        f32 w = levels[i]->m_ModLength;
        if (i + 1 == n) w *= 1.5f;
        if (i == mid) w *= 1.5f;
        levels[i]->m_Alloc->m_Weight = w;
        weightSum += w;
    }
    // Two is the minimum because the last level receives a 2-point boss outright. The loop below
    // therefore starts counting at 2.
    if (bossPoints < 2) {
        root->Log(Vek::kLogError, "Flexi boss points to small. Setting to 2.");
        bossPoints = 2;
    }
    levels.back()->m_Alloc->m_BossEntries.push_back(2);
    // Keeps the drawn boss points off the first level at the very start of the campaign, provided
    // there is another level to take them.
    const bool notFirst = fp == 0 && GetCurrentMod() < 0.1f && n >= 2;
    f32 otherWeights = 0.0f;
    for (size_t i = 1; i < n; ++i) otherWeights += levels[i]->m_Alloc->m_Weight;
    for (u32 point = 2; point < bossPoints; ++point) {
        size_t chosen = 0;
        // Only levels without weight besides the first: the last one takes the point.
        if (notFirst && !(otherWeights > 0.0f)) {
            chosen = n - 1;
        } else {
            // Redraws while the first level is barred. This can only end because the branch above
            // has already handled the case where no other level has weight.
            do {
                f32 r = RandFloat(random, 0.0f, weightSum);
                chosen = 0;
                for (size_t i = 0; i < n; ++i) {
                    if (levels[i]->m_Alloc->m_Weight >= r) {
                        chosen = i;
                        break;
                    }
                    r -= levels[i]->m_Alloc->m_Weight;
                }
            } while (notFirst && chosen == 0);
        }
        // Points pile up in the front entry, and the steps below break it into separate bosses.
        std::vector<s16>& entries = levels[chosen]->m_Alloc->m_BossEntries;
        if (entries.empty())
            entries.push_back(1);
        else
            entries.front() = ToS16(s64(entries.front()) + 1);
    }

    // The limit grows in a straight line with the start mod: from 4 to 10, halfway through the
    // campaign gives 7. Freeplay raises the end value, which is also the ceiling.
    const s32 bossStart = KryGameData::GlobalInt("g_max_boss_level_start");
    const s32 bossEnd = KryGameData::GlobalInt("g_max_boss_level_end") + s32(fp);
    // Bosses below 2 points are dropped below, so no boss is split smaller.
    const s32 maxBoss = std::max<s32>(
        2, s32(std::min<s64>(bossEnd, s64(ToU32(f64(bossEnd - bossStart) * s / kCampaignMods + bossStart)))));
    root->Log(Vek::kLogInfo, "Info: max boss level = %d", maxBoss);
    for (KryFlexiLevel* level : levels) {
        std::vector<s16>& entries = level->m_Alloc->m_BossEntries;
        // Peels full-size bosses off the front: 11 points with a limit of 4 become 3, 4, 4.
        while (!entries.empty() && entries.front() > maxBoss) {
            entries.front() = s16(entries.front() - maxBoss);
            entries.push_back(s16(maxBoss));
        }
    }

    const f32 density = Global("g_boss_split_density"), splitChance = Global("g_boss_split_chance");
    for (KryFlexiLevel* level : levels) {
        std::vector<s16>& entries = level->m_Alloc->m_BossEntries;
        // A boss needs at least 4 points to split into two parts of 2 or more.
        auto splittable = [&]() { return std::any_of(entries.begin(), entries.end(), [](s16 v) { return v > 3; }); };
        // A level without length is skipped, as the density test divides by it.
        if (!splittable() || !(level->m_ModLength > 0.0f)) continue;
        while (density > f32(entries.size()) / level->m_ModLength && random.NextFloat01() < splitChance) {
            const size_t count = entries.size();
            // Starts at a random entry and walks round to the next one that can be split. The
            // splittable test guarantees there is one.
            size_t at = random.Next() % count;
            for (size_t step = 0; step < count && entries[at] <= 3; ++step) at = (at + 1) % count;
            const s16 p = entries[at];
            // Leaves both parts with at least 2 points: 7 gives a new boss of 2 to 5 and leaves 5
            // to 2.
            const s16 b = s16(2 + random.Next() % u32(p - 3));
            entries[at] = s16(p - b);
            entries.push_back(b);
            if (!splittable()) break;
        }
    }
    for (KryFlexiLevel* level : levels) {
        std::vector<s16>& entries = level->m_Alloc->m_BossEntries;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](s16 v) { return v < 2; }), entries.end());
    }
    // Finds the strongest boss and swaps it into the last level. The >= lets later levels win
    // ties, so no swap happens when the last level already holds an equal one. Swapping keeps each
    // level's boss count.
    KryFlexiLevel* biggestLevel = nullptr;
    size_t biggestAt = 0;
    for (KryFlexiLevel* level : levels) {
        const std::vector<s16>& entries = level->m_Alloc->m_BossEntries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (!biggestLevel || entries[i] >= biggestLevel->m_Alloc->m_BossEntries[biggestAt]) {
                biggestLevel = level;
                biggestAt = i;
            }
    }
    std::vector<s16>& last = levels.back()->m_Alloc->m_BossEntries;
    if (biggestLevel && biggestLevel != levels.back() && !last.empty())
        std::swap(biggestLevel->m_Alloc->m_BossEntries[biggestAt], last[random.Next() % last.size()]);

    // ---- cards, upgrades, magic, legendary, components and keys
    f32 lengths = 0.0f;
    for (const KryFlexiLevel* level : levels) lengths += level->m_ModLength;
    const f32 boost = Global("g_boss_card_boost");
    // Share of the length plus a boost per boss point. Lengths 1 and 3 with 4 points on the second
    // and a boost of 0.05 give 0.25 and 0.95. Run again before a series because Pick alters the
    // weights.
    auto itemWeights = [&]() {
        for (KryFlexiLevel* level : levels) {
            f32 bosses = 0.0f;
            for (s16 v : level->m_Alloc->m_BossEntries) bosses += f32(v);
            level->m_Alloc->m_Weight = (lengths > 0.0f ? level->m_ModLength / lengths : 0.0f) + boost * bosses;
        }
    };
    itemWeights();
    Pick(levels, cards, random, &KryLevelAlloc::m_Cards);
    itemWeights();
    Pick(levels, upgrades, random, &KryLevelAlloc::m_UpgradeCards);
    itemWeights();
    Pick(levels, magic, random, &KryLevelAlloc::m_MagicCards);
    // These cards come on top of the totals and do not depend on a draw.
    for (KryFlexiLevel* level : levels)
        if (level->SpansSixteenModMark()) {
            AddCount(level->m_Alloc->m_MagicCards, 1);
            AddCount(level->m_Alloc->m_UpgradeCards, 1);
        }
    itemWeights();
    Pick(levels, legendary, random, &KryLevelAlloc::m_LegendaryCards);
    // Components and keys go on with the weights the legendary picks left, so levels already
    // favoured are less likely to be chosen again.
    Pick(levels, components, random, &KryLevelAlloc::m_Components);
    Pick(levels, keys, random, &KryLevelAlloc::m_GoldenKeys);

    // ---- gold per level
    const f32 f = Global("g_level_mod_min") * 0.1f;
    f32 goldWeights = 0.0f;
    for (KryFlexiLevel* level : levels) {
        f32 extra = 0.0f;
        for (s16 v : level->m_Alloc->m_BossEntries) extra += f32(v - 1);
        level->m_Alloc->m_Weight = level->m_ModLength + f * extra;
        goldWeights += level->m_Alloc->m_Weight;
    }
    u32 spent = 0;
    for (KryFlexiLevel* level : levels) {
        // Levels without weight share the gold evenly.
        const f64 share = goldWeights > 0.0f ? f64(level->m_Alloc->m_Weight) / goldWeights : 1.0 / f64(n);
        // Capped by what is left, so rounding cannot hand out more than the total. 100 gold over
        // three equal levels gives 33 each, and the last one ends with 34.
        level->m_Alloc->m_Gold = std::min(ToU32(share * gold), gold - spent);
        spent += level->m_Alloc->m_Gold;
    }
    // What the shares' rounding left goes to the last level.
    levels.back()->m_Alloc->m_Gold += gold - spent;
    // Bonus gold is dealt in packets of two piles, each to a random level. For a pile of 40 and a
    // bonus of 250, three packets of 80 go out and the last 10 are not dealt. Without a pile the
    // loop must not run, since it would never end.
    const u32 packet = u16(2u * pile);
    for (u32 rest = bonus; packet > 0 && rest >= packet; rest -= packet) {
        KryLevelAlloc& alloc = *levels[random.Next() % n]->m_Alloc;
        alloc.m_BonusGold = KryCharacter::AddGoldSaturating(alloc.m_BonusGold, packet);
    }

    if (game && game->m_CurrentCharacter) game->m_CurrentCharacter->ComputeExpParams(true);
}
