/*
 * Prices and carries out what a hero buys in town, and picks the string keys for greetings. A
 * purchase runs its refusal checks first and only then changes the hero's record, takes the gold
 * and reports achievement progress, so a refusal leaves the record as it was. For refills, the
 * counters kept on the hero feed back into the next price from freeplay level 4 on. Greetings
 * depend on the date, the shared random engine and s_Greeted, which lasts for the program run
 * unless KryResetGreetings clears it.
 */
#include "game/npc/kry_npc_services.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "launcher/core/lum_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

// The healer's tallies in the character's record.
enum : u32 { kHealBuys = 0, kManaBuys = 1, kFreeplayHealBuys = 2, kFreeplayManaBuys = 3 };
// The free-refill flags (set by a death), health then mana.
enum : u32 { kFreeHeal = 0, kFreeMana = 1 };

constexpr u32 kMaxCardSlots = 10;
// The first two gather the gold paid as progress; the third is raised to a level by the number of
// open card slots.
constexpr u32 kHealAchievement = 70, kSpendAchievement = 41, kSlotAchievement = 60;

// A cell of the cost table's "Value" column as a number, whether it was
// written as an integer or a fraction; 0 without the row.
f64 CostNumber(const std::string& row) {
    Vek::DataMatrix* table = KryGameData::GetTable(KryGameData::kCosts);
    if (!table) return 0;
    const s32 r = table->GetRow(row, true), c = table->GetCol("Value");
    if (r < 0 || c < 0) {
        Vek::Log(Vek::kLogError, "KryGetFreeplayPrice -> no cost row %s", row.c_str());
        return 0;
    }
    // The cell's type decides which getter reads it; a cell that is neither kind counts as 0.
    if (table->IsCellOfType(r, c, Vek::DataMatrix::kCellFloat)) return f64(table->GetFloat(r, c));
    if (table->IsCellOfType(r, c, Vek::DataMatrix::kCellInt)) return f64(table->GetInt(r, c));
    return 0;
}

// Clamps before the cast, because converting a negative or too large floating value to u32 is
// undefined in C++.
u32 Saturate(f64 v) { return v <= 0 ? 0 : v >= 4294967295.0 ? 0xFFFFFFFFu : u32(v); }

// Unit price times missing points: 30 points short at 12 gold each cost 360. A result of 0 can
// mean no hero, a free refill or full vials, so callers that must tell these apart check for
// themselves.
u32 VialPrice(const KryCharacter* ch, bool mana) {
    if (!ch || ch->m_HealerFlags[mana ? kFreeMana : kFreeHeal]) return 0;
    const u32 have = mana ? ch->m_Mana : ch->m_HitPoints;
    const u32 most = mana ? ch->GetEffectiveMaxMana() : ch->GetEffectiveMaxHitPoints();
    if (have >= most) return 0;
    const u32 unit =
        KryGetFreeplayPrice(mana ? "insane_replenish_cost_per_mana_" : "insane_heal_cost_per_heart_",
                            ch->m_FreeplayLevel, ch->m_HealerCounters[mana ? kFreeplayManaBuys : kFreeplayHealBuys]);
    // Multiplied as f64, so that a product beyond 32 bits saturates instead of wrapping round to a
    // small price.
    return Saturate(f64(unit) * f64(most - have));
}

bool BuyVials(KryCharacter* ch, bool mana) {
    const char* what = mana ? "Buy Mana" : "Buy Heal";
    if (!ch) return false;
    // Tested apart from the price, since VialPrice gives 0 for full vials too; without this a
    // needless refill would go through and use up the free-refill flag.
    const bool full =
        mana ? ch->m_Mana >= ch->GetEffectiveMaxMana() : ch->m_HitPoints >= ch->GetEffectiveMaxHitPoints();
    if (full) {
        Vek::Log(Vek::kLogError, "%s: the vials are full", what);
        return false;
    }
    // Must be read before RefreshVials and the counters below: the price depends on the points
    // still missing and on the refills bought so far.
    const u32 price = VialPrice(ch, mana);
    if (price > ch->m_Gold) {
        Vek::Log(Vek::kLogError, "%s: not enough gold", what);
        return false;
    }
    ch->RefreshVials(mana);
    ch->m_Gold -= price;
    Vek::Log(Vek::kLogInfo, "%s: %u gold paid, %u left", what, price, ch->m_Gold);
    ch->UpdateSlotPurchaseHint();
    ++ch->m_HealerCounters[mana ? kManaBuys : kHealBuys];
    // Only these counters raise the unit price, and KryGetFreeplayPrice ignores them below tier 4,
    // so they start counting at that same level.
    if (ch->m_FreeplayLevel >= 4) ++ch->m_HealerCounters[mana ? kFreeplayManaBuys : kFreeplayHealBuys];
    // Capped at the largest s32, so a huge price cannot turn into negative progress.
    KryGameData::AddAchievementProgress(kHealAchievement, s32(std::min<u32>(price, 0x7FFFFFFFu)));
    // The free refill is good for one purchase; the next one is priced normally.
    ch->m_HealerFlags[mana ? kFreeMana : kFreeHeal] = false;
    return true;
}

u32 CostRow(const char* row) {
    const s32 v = KryGameData::CostInt(row);
    return v > 0 ? u32(v) : 0;
}

// One flag per person, set at the first greeting whether or not the day was a holiday.
bool s_Greeted[4] = {};

}  // namespace

u32 KryGetFreeplayPrice(const char* prefix, u8 tier, u32 purchases) {
    std::string row = prefix;
    // Tiers 0 and 1 share the base row, 2 and 3 have their own, and 4 and above share "fp_4".
    row += tier <= 1 ? std::string("base") : "fp_" + std::to_string(std::min<u32>(tier, 4));
    const u32 value = Saturate(CostNumber(row));
    if (tier < 4) return value;
    // The factor compounds: a value of 100 with a multiplier of 1.5 gives 100 after no purchases,
    // 150 after one and 225 after two. Growth past the range of f32 becomes infinity, which
    // Saturate turns into the largest u32.
    const f32 m = f32(CostNumber(row + "_mul"));
    f32 factor = 1.0f;
    if (purchases == 2)
        factor = m * m;
    else
        factor = std::pow(m, f32(purchases));
    return Saturate(f64(f32(value) * factor));
}

u32 KryGetHealPrice(const KryCharacter* ch) { return VialPrice(ch, false); }
u32 KryGetManaPrice(const KryCharacter* ch) { return VialPrice(ch, true); }

u32 KryCountUnidentified(const KryCharacter* ch) {
    return ch ? u32(ch->m_DiscoveredCards) + ch->m_UnidentifiedCounts[0] + ch->m_UnidentifiedCounts[1] : 0;
}

// Spends a copy of the gold, normal cards first. With 1000 gold, 4 normal cards at 100 and 3
// legendary at 250, the normal ones leave 600, which pays for 2 legendary, so the result is 6.
u32 KryCountIdentifiableCards(const KryCharacter* ch) {
    if (!ch) return 0;
    const u32 normal = u32(ch->m_DiscoveredCards) + ch->m_UnidentifiedCounts[0];
    const u32 legendary = ch->m_UnidentifiedCounts[1];
    const u32 cheap = CostRow("crd_identify"), dear = CostRow("crd_identify_legend");
    u32 gold = ch->m_Gold, n = 0;
    // The price test also guards the division, as CostRow gives 0 for a row without a positive
    // value.
    if (normal > 0 && cheap > 0) {
        n = std::min(gold / cheap, normal);
        gold -= n * cheap;
    }
    // Legendary cards count only once all normal ones are paid for; with no normal cards, n and
    // normal are both 0 and the test holds.
    if (legendary > 0 && n == normal && dear > 0) n += std::min(gold / dear, legendary);
    return n;
}

bool KryBuyHeal(KryCharacter* ch) { return BuyVials(ch, false); }
bool KryBuyMana(KryCharacter* ch) { return BuyVials(ch, true); }

bool KryChargeDeathRage(KryCharacter* ch) {
    if (!ch) return false;
    // Read once, before the bought count goes up, so the amount tested, taken and reported is the
    // same.
    const u32 cost = ch->GetDeathRageChargeCost();
    if (ch->m_Gold < cost) {
        Vek::Log(Vek::kLogError, "Charge Death Rage: not enough gold");
        return false;
    }
    if (ch->m_StateFlags[0]) {
        Vek::Log(Vek::kLogError, "Charge Death Rage: already charged");
        return false;
    }
    if (ch->m_Level < 50) {
        Vek::Log(Vek::kLogError, "Charge Death Rage: level %u is below 50", u32(ch->m_Level));
        return false;
    }
    ++ch->m_RageChargesBought;
    ch->m_Gold -= cost;
    ch->m_StateFlags[0] = true;
    ch->UpdateSlotPurchaseHint();
    KryGameData::AddAchievementProgress(kSpendAchievement, s32(std::min<u32>(cost, 0x7FFFFFFFu)));
    return true;
}

bool KryBuyGoldenKey(KryCharacter* ch) {
    if (!ch) return false;
    const u32 price = CostRow("golden_key_cost");
    if (ch->m_Gold < price) {
        Vek::Log(Vek::kLogError, "Buy Golden Key: not enough gold");
        return false;
    }
    // Refused at the ceiling of the count, before any of the three key tallies or the gold is
    // touched.
    if (ch->m_GoldenKeys == 0xFFFF) {
        Vek::Log(Vek::kLogError, "Buy Golden Key: no room for another key");
        return false;
    }
    ++ch->m_GoldenKeys;
    ++ch->m_BoughtGoldenKeys;
    ++ch->m_CollectedGoldenKeys;
    ch->m_Gold -= price;
    ch->UpdateSlotPurchaseHint();
    KryGameData::AddAchievementProgress(kSpendAchievement, s32(std::min<u32>(price, 0x7FFFFFFFu)));
    return true;
}

u32 KryNextCardSlotPrice(const KryCharacter* ch) {
    if (!ch || ch->m_OpenCardSlots >= kMaxCardSlots) return 0;
    KryvaneGame* game = KryvaneGame::Get();
    // Slots are numbered from 1 here: with 3 open, the price asked for is that of slot 4.
    const s32 price = game ? game->GetCardSlotPrice(ch->m_OpenCardSlots + 1) : 0;
    return price > 0 ? u32(price) : 0;
}

bool KryUnlockNextCardSlot(KryCharacter* ch) {
    if (!ch) return false;
    const u32 n = ch->m_OpenCardSlots;
    if (n >= kMaxCardSlots) {
        Vek::Log(Vek::kLogError, "Unlock Card Slot: all %u slots are open", kMaxCardSlots);
        return false;
    }
    // Depends on the number of open slots, so it is taken before SetCardSlots changes that number.
    const u32 price = KryNextCardSlotPrice(ch);
    if (ch->m_Gold < price) {
        Vek::Log(Vek::kLogError, "Unlock Card Slot: not enough gold");
        return false;
    }
    ch->SetCardSlots(u8(n + 1));
    ch->m_Gold -= price;
    ch->UpdateSlotPurchaseHint();
    KryGameData::AddAchievementProgress(kSpendAchievement, s32(std::min<u32>(price, 0x7FFFFFFFu)));
    // Levels by slots now open: 4 to 6 give 1, 7 to 9 give 2, 10 gives 3, fewer give 0.
    const u32 level = n + 1 >= 10 ? 3 : n + 1 >= 7 ? 2 : n + 1 >= 4 ? 1 : 0;
    KryGameData::RaiseAchievement(kSlotAchievement, level);
    return true;
}

// Prices below a thousand stay in thousands as well: 800 becomes "0.8k".
std::string KryThousandsText(u32 price) {
    char text[32];
    if (price % 1000 == 0)
        std::snprintf(text, sizeof text, "%uk", price / 1000);
    else
        std::snprintf(text, sizeof text, "%.1fk", f64(price) / 1000.0);
    return text;
}

// The three fractional branches differ only in minimum width, which their numbers already fill, so
// no padding appears: 1500 gives "1.5k" and 12500 gives "12.5k".
std::string KryCardSlotPriceText(u32 price) {
    char text[32];
    if (price < 1000)
        std::snprintf(text, sizeof text, "%u", price);
    else if (price % 1000 == 0)
        std::snprintf(text, sizeof text, "%uk", price / 1000);
    else if (price < 10000)
        std::snprintf(text, sizeof text, "%1.1fk", f64(price) / 1000.0);
    else if (price < 100000)
        std::snprintf(text, sizeof text, "%2.1fk", f64(price) / 1000.0);
    else
        std::snprintf(text, sizeof text, "%3.1fk", f64(price) / 1000.0);
    return text;
}

// ---- greetings -----------------------------------------------------------------------------------

void KryGetEasterDate(s32 year, s32& month, s32& day) {
    // Integer division throughout is part of the method. For 2025: g = 11, c = 20, h = 23, i = 23,
    // j = 0, l = 23.
    const s32 g = year % 19, c = year / 100;
    const s32 h = (c - c / 4 - (c - (c - 17) / 25) / 3 + 19 * g + 15) % 30;
    const s32 i = h - (h / 28) * (1 - (h / 28) * (29 / (h + 1)) * ((21 - g) / 11));
    const s32 j = (year + year / 4 + i + 2 - c + c / 4) % 7;
    const s32 l = i - j;
    // l counts days from March 28, and the month turns at l = 4, which is April 1. For 2025, l =
    // 23 gives month 4 and day 23 + 28 - 31 = 20.
    month = 3 + (l + 40) / 44;
    day = l + 28 - 31 * (month / 4);
}

std::string KryGetSeasonalEventOn(s32 year, s32 month, s32 day) {
    auto key = [](s32 y, s32 m, s32 d) { return LumDateTime{y, m, d, 0, 0, 0}.ToString(); };
    // A multimap, because several holidays can fall on one date and all must stay candidates for
    // the draw.
    std::multimap<VekString, const char*> calendar;
    auto add = [&](s32 y, s32 m, s32 d, const char* name) { calendar.emplace(key(y, m, d), name); };
    auto addRange = [&](s32 y, s32 m, s32 d, s32 days, const char* name) {
        for (s32 k = 0; k < days; ++k) {
            std::tm t{};
            t.tm_year = y - 1900;
            t.tm_mon = m - 1;
            t.tm_mday = d + k;
            t.tm_hour = 12;
            // Carries days past the month's end into the next month: March 27 plus 5 becomes April
            // 1. Starting at noon keeps an hour's daylight-saving shift from changing the date.
            std::mktime(&t);
            add(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, name);
        }
    };
    const s32 y = year;
    add(y, 1, 1, "newyear");
    add(y, 12, 25, "christmas");
    add(y, 12, 26, "christmas");
    add(y, 10, 31, "halloween");
    add(y, 10, 31, "halloween2");
    add(y, 2, 14, "valentines");
    add(y, 5, 4, "4thmay");
    addRange(y, 12, 26, 6, "kwanzaa");
    // The six days above end on December 31; the seventh belongs to the run begun the year before,
    // so it is added under this year's own January 1.
    add(y, 1, 1, "kwanzaa");
    add(y, 12, 21, "solstice_winter");
    add(y, 6, 21, "solstice_summer");
    s32 em = 0, ed = 0;
    KryGetEasterDate(y, em, ed);
    add(y, em, ed, "easter");
    // These two holidays are listed by year, so years without a row here have none.
    addRange(2019, 4, 19, 9, "passover");
    addRange(2020, 4, 8, 9, "passover");
    addRange(2021, 3, 27, 9, "passover");
    addRange(2018, 12, 2, 9, "hanukkah");
    addRange(2019, 12, 22, 9, "hanukkah");
    addRange(2020, 12, 10, 9, "hanukkah");
    addRange(2021, 11, 28, 9, "hanukkah");
    const auto [from, to] = calendar.equal_range(key(year, month, day));
    const u32 count = u32(std::distance(from, to));
    if (count == 0) return std::string();
    auto it = from;
    // Each entry on the date is equally likely; the empty case has returned above, so count is at
    // least 1.
    std::advance(it, Vek::GetRandomEngine().NextBelow(count));
    return it->second;
}

std::string KryGetSeasonalEvent() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return KryGetSeasonalEventOn(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string KryGetGreetingKey(s32 npc) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return KryGetGreetingKeyOn(npc, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string KryGetGreetingKeyOn(s32 npc, s32 year, s32 month, s32 day) {
    static const char* const kPrefix[4] = {"healer_", "barmaid_", "sage_", "fortune_"};
    // The highest hello number per person, not the count: the healer has hello0 to hello7, hence
    // the + 1 in the draw below.
    static const u32 kHellos[4] = {7, 6, 6, 2};
    if (npc < 0 || npc > 3) {
        Vek::Log(Vek::kLogError, "KryGetGreetingKey -> no person %d", npc);
        return std::string();
    }
    if (!s_Greeted[npc]) {
        // Set before the calendar is asked, so an ordinary day uses up the first greeting too.
        s_Greeted[npc] = true;
        const std::string event = KryGetSeasonalEventOn(year, month, day);
        if (!event.empty()) return kPrefix[npc] + event;
    }
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    // 85 draws in 100 give the plain description, such as "npc_description_1"; the other 15 give a
    // hello, such as "barmaid_hello4".
    if (rng.Next() % 100 >= 15) return "npc_description_" + std::to_string(npc);
    return std::string(kPrefix[npc]) + "hello" + std::to_string(rng.Next() % (kHellos[npc] + 1));
}

void KryResetGreetings() { std::fill(std::begin(s_Greeted), std::end(s_Greeted), false); }
