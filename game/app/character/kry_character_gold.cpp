// Gold with the card-slot purchase hint, the cauldron's counters and price,
// the cauldron's prize draws and their application, the scroll positions the
// generator places scrolls at, and the per-level prize codes.

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using Vek::Root;

namespace {

// Keeps a character's gold and what it buys: gold changes re-evaluate the card slot hint, and the
// cauldron's price grows with the draws bought, weighed against the gold already paid. Three draw
// functions pick a prize type, count and card without applying them; ApplyPrize carries the choice
// out later. Health and mana scrolls are two lists of positions on the mod scale, which prizes,
// played games and rebuilds thin out, move or refill. The prize draws share one random engine, so
// the order of calls affects later results.
constexpr u32 kOneCoinAchievement = 31;
constexpr u32 kCauldronDrawsAchievement = 33;
constexpr u32 kCauldronGoldAchievement = 41;
constexpr u32 kCauldronDropsAchievement = 53;
constexpr u8 kBadPrizeCode = 130;

// Negative amounts become 0 and amounts past 4294967295 stay there, so sums made in s64 can be
// narrowed without wrapping.
u32 Saturate(s64 v) { return u32(std::clamp<s64>(v, 0, 0xFFFFFFFFll)); }
u16 Saturate16(s64 v) { return u16(std::clamp<s64>(v, 0, 0xFFFF)); }

void RefreshCauldronWidgets() {
    if (KryGetCharacterRunHooks().m_RefreshCauldronWidgets) KryGetCharacterRunHooks().m_RefreshCauldronWidgets();
}

// The cauldron's extra price for draws c, gold paid and price base.
s64 CauldronExtra(f64 draws, f64 paid, f64 base) {
    const f64 b = f64(KryGameData::CostInt("cauldron_base_cost")), s = f64(KryGameData::CostInt("cauldron_price_cost"));
    Vek::DataMatrix* costs = KryGameData::GetTable(KryGameData::kCosts);
    const f64 p = costs ? f64(costs->GetFloatByLabel("cauldron_param", "Value")) : 0.0;
    // The first part sums a series in which draw i costs b + (i - 1) * s. With b = 100, s = 10, 3
    // draws, 100 paid, a base of 130 and p = 0.5, the extra is (330 - 230) * 0.5 = 50.
    const f64 extra = ((draws * b + (draws * (draws - 1.0) / 2.0) * s) - (paid + base)) * p;
    // Converting an f64 outside the s64 range is undefined behaviour, so the value is clamped just
    // inside it before the cast.
    return s64(std::clamp(extra, -9.0e18, 9.0e18));
}

// The object a prize call is made on need not be the game's current character; self serves when
// there is no game or no current character.
KryCharacter* Current(KryCharacter* self) {
    KryvaneGame* game = KryvaneGame::Get();
    return game && game->m_CurrentCharacter ? game->m_CurrentCharacter : self;
}

// The prize gold amounts of the game root: its largest gold pile (bronze
// gems) and the chalice amount (silver and gold gems).
u32 BronzeAmount() { return KryvaneGame::Get() ? KryvaneGame::Get()->m_MaxGoldPile : 0; }
u32 SilverGoldAmount() { return KryvaneGame::Get() ? KryvaneGame::Get()->m_LargeGoldPile : 0; }

// Shuffles with the shared generator (the last element first).
void Shuffle(std::vector<f32>::iterator first, std::vector<f32>::iterator last) {
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    for (auto n = last - first; n > 1; --n) std::iter_swap(first + (n - 1), first + random.NextBelow(u32(n)));
}

}  // namespace

// --- gold ------------------------------------------------------------------------------------

void KryCharacter::AddGold(u32 amount) {
    // The balance must change before the hint is refreshed, since the hint compares m_Gold with
    // the slot's cost.
    m_Gold = AddGoldSaturating(m_Gold, amount);
    UpdateSlotPurchaseHint();
    m_CollectedAdjGold = AddGoldSaturating(m_CollectedAdjGold, amount);
    m_CollectedTotalGold = AddGoldSaturating(m_CollectedTotalGold, amount);
    if (amount == 1) {
        m_OneCoinPickups = AddGoldSaturating(m_OneCoinPickups, 1);
        KryGameData::AddAchievementProgress(kOneCoinAchievement, 1);
    }
}

// Sets the timer to one of two resting values that UpdateSlotHint reads: -5 while the next slot
// exists and is affordable, 0 otherwise. With 3 open slots it reads the cost row slot_4. Once all
// slots are open, the range test prevents a lookup past the last slot.
void KryCharacter::UpdateSlotPurchaseHint() {
    const u32 next = u32(m_OpenCardSlots) + 1;
    char row[32];
    std::snprintf(row, sizeof row, "slot_%u", next);
    m_SlotHintTimer = next <= kCardSlots && s64(m_Gold) >= s64(KryGameData::CostInt(row)) ? -5.0f : 0.0f;
}

// Reads m_SlotHintTimer as a state as well as a clock. Above 0 it counts down with the hint shown
// and hides it on reaching 0. The value -5 lies between -8 and -4 and keeps the hint up without
// running out, and 0 hides it. Values from -4 to -1, or -8 and below, leave the widget as it is.
void KryCharacter::UpdateSlotHint(VekTime dt) {
    const KryCharacterRunHooks& hooks = KryGetCharacterRunHooks();
    const s32 shown = hooks.m_LowerBarShownSlots ? hooks.m_LowerBarShownSlots() : -1;
    auto show = [&]() {
        // Showing needs a lower bar that reports 0 to 6 shown slots; hiding has no such condition,
        // so a hint already up can still be taken down when the bar changes.
        if (shown >= 0 && shown < 7 && hooks.m_SetBuySlotHint) hooks.m_SetBuySlotHint(true);
    };
    auto hide = [&]() {
        if (hooks.m_SetBuySlotHint) hooks.m_SetBuySlotHint(false);
    };
    if (m_SlotHintTimer > 0.0f) {
        m_SlotHintTimer = std::max(0.0f, m_SlotHintTimer - dt);
        if (m_SlotHintTimer > 0.0f)
            show();
        else
            hide();
    } else if (m_SlotHintTimer > -8.0f && m_SlotHintTimer < -4.0f) {
        show();
    } else if (m_SlotHintTimer > -1.0f) {
        hide();
    }
}

// --- cauldron --------------------------------------------------------------------------------

void KryCharacter::SetCauldronDrops(u32 drops) {
    m_CauldronDrops = drops;
    if (drops) m_CauldronFlag = true;
    RefreshCauldronWidgets();
    // Every 9 drops reach one more achievement level, up to 3: 8 drops give none, 9 give level 1,
    // and 27 or more give level 3.
    const u32 level = std::min<u32>(drops / 9, 3);
    if (level > 0) KryGameData::RaiseAchievement(kCauldronDropsAchievement, level);
}

void KryCharacter::SetCauldronLifePoints(u16 points) {
    m_CauldronLifePoints = points;
    if (points) m_CauldronFlag = true;
    RefreshCauldronWidgets();
}

void KryCharacter::SetCauldronManaPoints(u16 points) {
    m_CauldronManaPoints = points;
    if (points) m_CauldronFlag = true;
    RefreshCauldronWidgets();
}

// Before any draws are booked the base price stands alone. Later the extra is added only when
// positive, so the price never falls below the base: a base of 130 costs 180 with an extra of 50,
// and still 130 with an extra of -20.
u32 KryCharacter::GetCauldronPrice() const {
    if (m_CauldronDraws == 0) return m_CauldronPriceBase;
    const s64 extra = CauldronExtra(m_CauldronDraws, m_CauldronGoldPaid, m_CauldronPriceBase);
    return extra > 0 ? Saturate(s64(m_CauldronPriceBase) + extra) : m_CauldronPriceBase;
}

// Previews the price that follows a purchase of the given draws at the present price. It builds
// the same three totals BuyCauldron would store (draws, gold paid and raised base) but changes no
// member.
u32 KryCharacter::GetCauldronPriceAfter(u32 draws) const {
    const s64 s = KryGameData::CostInt("cauldron_price_cost");
    const f64 c = f64(m_CauldronDraws) + f64(draws);
    const f64 paid = f64(m_CauldronGoldPaid) + f64(GetCauldronPrice());
    const s64 base = s64(m_CauldronPriceBase) + s64(draws) * s;
    return Saturate(base + std::max<s64>(0, CauldronExtra(c, paid, f64(base))));
}

// Pays for the collected drops and returns how many draws they bring, or -1 with no member changed
// when the gold is short. Price and drops are read first, because the members they come from are
// overwritten further down.
s32 KryCharacter::BuyCauldron() {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::BuyCauldron(%d)", 0);
    const u32 price = GetCauldronPrice();
    if (m_Gold < price) {
        Root::Get()->Log(Vek::kLogError, "Not enough gold to buy a cauldron");
        return -1;
    }
    const u32 drops = m_CauldronDrops;
    m_CauldronDraws = AddGoldSaturating(m_CauldronDraws, drops);
    m_CauldronGoldPaid = AddGoldSaturating(m_CauldronGoldPaid, price);
    m_Gold -= price;
    m_CauldronPriceBase = Saturate(s64(m_CauldronPriceBase) + s64(drops) * KryGameData::CostInt("cauldron_price_cost"));
    // These are written directly instead of through the setters, so the widgets are refreshed
    // once, after all the counters agree.
    m_CauldronLifePoints = m_CauldronManaPoints = 0;
    m_CauldronDrops = 0;
    UpdateSlotPurchaseHint();
    RefreshCauldronWidgets();
    KryGameData::AddAchievementProgress(kCauldronDrawsAchievement, 1);
    KryGameData::AddAchievementProgress(kCauldronGoldAchievement, s32(std::min<u32>(price, INT32_MAX)));
    return s32(std::min<u32>(drops, INT32_MAX));
}

// --- prizes --------------------------------------------------------------------------------

bool Kry::RollChance(s32 chance, u32& value) {
    // The counter is static and thus shared by all callers: after 15 failures in a row the next
    // roll succeeds whatever it shows.
    static u32 failures = 0;
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // The roll is 0 to 100, so a chance of 100 cannot fail and a chance of 0 still succeeds on a
    // roll of 0. On failure value is left untouched.
    if (s32(random.Next() % 101) > chance) {
        if (failures < 15) {
            ++failures;
            return false;
        }
    }
    failures = 0;
    value = random.Next() % 4;
    return true;
}

// Splits one random number into bands: below 0.4 a discovery, up to 0.6 a card, up to 0.8 a points
// prize, and gold for the rest. The card pointer stays null even for card prizes, since ApplyPrize
// grants the actual card.
void KryCharacter::GetRandomPrizeGold(u8& type, u32& count, IKryCard*& card, u32 magicCandidates,
                                      u32 legendaryCandidates, u32 healthReserve, u32 manaReserve) {
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    card = nullptr;
    count = 1;
    const f32 u = random.NextFloat01();
    if (u < 0.4f) {
        type = kKryPrizeDiscovery;
        return;
    }
    if (u < 0.6f) {
        // Legendary has the first 0.04 of the card band. Without legendary candidates the same
        // number goes on to magic, so a draw of 0.42 with only magic cards left gives a magic
        // card.
        if (u < 0.44f && legendaryCandidates > 0) {
            type = kKryPrizeLegendaryCard;
        } else if (magicCandidates > 0) {
            type = kKryPrizeMagicCard;
        } else {
            Root::Get()->Log(Vek::kLogWarning, "GetRandomPrizeGold: failed to draw card");
            type = kKryPrizeDiscovery;
        }
        return;
    }
    if (u < 0.8f) {
        const f32 s = GetModBeforeGame(GetOpenGame());
        u64 h = 0, m = 0;
        for (f32 p : m_HealthScrolls) h += p > s;
        for (f32 p : m_ManaScrolls) m += p > s;
        // With a reserve of 4, four scrolls ahead block the prize and five allow it. Adding 1 in
        // u64 keeps the largest u32 reserve from wrapping to 0. When neither kind has one to
        // spare, control drops to the gold below.
        const bool health = h >= u64(healthReserve) + 1, mana = m >= u64(manaReserve) + 1;
        if (health || mana) {
            type = health && mana ? (random.NextFloat01() < 0.5f ? kKryPrizeHitPoints : kKryPrizeManaPoints)
                   : health       ? kKryPrizeHitPoints
                                  : kKryPrizeManaPoints;
            return;
        }
    }
    type = kKryPrizeGold;
    count = 3 * SilverGoldAmount();
}

// The bands are upgrades below 0.4, golden keys up to 0.6, bonus experience up to 0.8 and gold
// beyond. At kMaxLevel there is no next level to measure a share of, so the third band pays gold
// too.
void KryCharacter::GetRandomPrizeSilver(u8& type, u32& count, IKryCard*& card) {
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    card = nullptr;
    count = 1;
    const f32 u = random.NextFloat01();
    if (u < 0.4f) {
        type = random.NextFloat01() < 0.5f ? kKryPrizeUpgradeNormal : kKryPrizeUpgradeMagic;
    } else if (u < 0.6f) {
        type = kKryPrizeGoldenKeys;
    } else if (u < 0.8f && m_Level < kMaxLevel) {
        type = kKryPrizeBonusExp;
        const f32 step = f32(s64(KryGameData::ExpForLevel(m_Level + 1)) - s64(KryGameData::ExpForLevel(m_Level)));
        const f32 part = step * KryGameData::GlobalFloat("bonus_xp_scroll_percent");
        // 4294967040 is the largest f32 below 2^32, so the share stays within u32 range; a share
        // of 0 or less counts as 0.
        count = AddGoldSaturating(m_BonusExp, part > 0.0f ? u64(std::min(part, 4294967040.0f)) : 0);
    } else {
        type = kKryPrizeGold;
        count = 2 * SilverGoldAmount();
    }
}

// Offers a charge for an item card in half of the draws, and gold otherwise or when no card
// qualifies. A candidate needs a variant of level 2 or more, room for a charge and a required
// level the character has reached.
void KryCharacter::GetRandomPrizeBronze(u8& type, u32& count, IKryCard*& card, const std::vector<u32>& cardIds) {
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    card = nullptr;
    const f32 u = random.NextFloat01();
    KryCharacter* current = Current(this);
    std::vector<IKryCard*> candidates;
    for (u32 i = 0; i < current->GetCardCount(); ++i) {
        IKryCard* c = current->GetCard(i);
        if (!c || c->GetCardKind() != kKryItemCard) continue;
        bool levelTwo = false;
        for (u32 v = 0; v < c->GetVariantCount(); ++v) levelTwo = levelTwo || c->GetVariantInfo(v).m_Level >= 2;
        // Each appearance of the card's id in cardIds counts as one more charge, so a card with 3
        // of 5 charges that is listed twice is full and is not offered.
        const u64 listed = u64(std::count(cardIds.begin(), cardIds.end(), u32(c->GetCardId())));
        if (levelTwo && u64(c->GetCharges()) + listed < c->GetChargeCap() &&
            current->GetRequiredLevel(c) <= current->m_Level)
            candidates.push_back(c);
    }
    if (u < 0.5f && !candidates.empty()) {
        type = kKryPrizeCharges;
        count = 1;
        card = candidates[random.Next() % candidates.size()];
        return;
    }
    const u32 a = BronzeAmount();
    type = kKryPrizeGold;
    // The lower end is 40 percent of the pile, so a pile of 100 gives the range 40 to 100.
    count = random.NextInRange(u32(0.4f * f32(a)), a);
}

// Carries out a prize chosen by one of the draw functions. An unknown type is logged and returns
// early, so it does not reach the prize counter after the switch.
void KryCharacter::ApplyPrize(u8 type, u32 count, IKryCard* card) {
    KryCharacter* c = Current(this);
    KryvaneGame* game = KryvaneGame::Get();
    const KryCharacterRunHooks& hooks = KryGetCharacterRunHooks();
    const KryFlexiGame* open = c->GetOpenGame();
    // Scroll positions up to this point are spared when a points prize removes future scrolls;
    // without an open game the limit is 0.
    const f32 openEnd = open ? c->GetModBeforeGame(open) + open->m_ModLength : 0.0f;
    auto showVariant = [&](Vek::Object* variant) {
        if (!variant || !hooks.m_ShowNewCard) return;
        // The variant's first parent link leads to its card, whose id the hook is given; a variant
        // without a card as parent is shown with id 0.
        const Vek::ParentLink* parent = variant->GetParentLinks();
        IKryCard* owner = parent ? KryAsCard(parent->m_Parent) : nullptr;
        hooks.m_ShowNewCard(variant, owner ? owner->GetCardId() : 0);
    };
    switch (type) {
        case kKryPrizeGold: AddGold(count); break;
        case kKryPrizeCharges:
            if (card && card->GetCardKind() == kKryItemCard)
                card->SetCharges(u8(std::min<u64>(u64(card->GetCharges()) + count, 255)));
            break;
        case kKryPrizeBonusExp:
            c->m_BonusExp = AddGoldSaturating(c->m_BonusExp, count);
            if (hooks.m_PlayBonusExpCharge) hooks.m_PlayBonusExpCharge();
            break;
        case kKryPrizeHitPoints:
            c->m_MaxHitPoints =
                Saturate16(s64(c->m_MaxHitPoints) + count + (game ? game->m_PassiveBonus.Int(KryPassiveBonusRecord::kMaxHealthBonus) : 0));
            c->m_HitPoints = Saturate16(s64(c->m_HitPoints) + count);
            if (hooks.m_PlayHealthGain) hooks.m_PlayHealthGain(count);
            // One future scroll is used up per point of count, so the prize takes the place of
            // scrolls that would have come later.
            c->RemoveFutureScrolls(0, count, openEnd);
            break;
        case kKryPrizeManaPoints:
            c->m_MaxMana = Saturate16(s64(c->m_MaxMana) + count + (game ? game->m_PassiveBonus.Int(KryPassiveBonusRecord::kMaxManaBonus) : 0));
            c->m_Mana = Saturate16(s64(c->m_Mana) + count);
            if (hooks.m_PlayManaGain) hooks.m_PlayManaGain(count);
            c->RemoveFutureScrolls(1, count, openEnd);
            break;
        case kKryPrizeMagicCard: showVariant(c->GrantMagic(Vek::GetRandomEngine())); break;
        case kKryPrizeLegendaryCard: showVariant(c->GrantLegend(Vek::GetRandomEngine())); break;
        case kKryPrizeGoldenKeys: c->m_GoldenKeys = Saturate16(s64(c->m_GoldenKeys) + count); break;
        case kKryPrizeUpgradeNormal:
        case kKryPrizeUpgradeMagic: {
            // The two upgrade codes must stay adjacent, because their difference picks the entry
            // in m_UpgradeCounters. NotifyUpgrade receives the new total, not the increase.
            const u32 kind = type - kKryPrizeUpgradeNormal;
            c->NotifyUpgrade(kind, s32(std::min<s64>(s64(c->m_UpgradeCounters[kind]) + count, INT32_MAX)));
            break;
        }
        case kKryPrizeDiscovery:
            c->NotifyCardDiscovered(s32(std::min<s64>(s64(c->m_DiscoveredCards) + count, INT32_MAX)));
            c->m_OptionFlags[0] = true;
            c->HasUnseenCard();
            break;
        default:
            Root::Get()->Log(Vek::kLogError, "KryGUICauldronControls::ApplyPrize() : ERROR - incorrect prize (%d)!!!",
                             s32(type));
            return;
    }
    // The stats window's count of prizes taken from the cauldron.
    if (c->m_CauldronPrizesFound < UINT32_MAX) ++c->m_CauldronPrizesFound;
}

// --- scroll positions ----------------------------------------------------------------------------

void KryCharacter::RemoveFutureScrolls(u32 kind, u32 count, f32 position) {
    std::vector<f32>& list = kind == 0 ? m_HealthScrolls : m_ManaScrolls;
    // Positions up to the limit move to the front in their old order; the rest are shuffled and
    // the tail is cut, so the removed ones are random. With {5, 20, 12, 30}, limit 10 and count 2,
    // the 5 stays and one of the other three survives.
    auto above = std::stable_partition(list.begin(), list.end(), [position](f32 v) { return v <= position; });
    const u32 k = u32(list.end() - above);
    // Without this cut the resize would also drop positions up to the limit, or wrap the size when
    // count exceeds the whole list.
    if (k < count) {
        Root::Get()->Log(Vek::kLogError, "Not enough scrolls to relocate (%u, %u)", count, k);
        count = k;
    }
    Shuffle(above, list.end());
    list.resize(list.size() - count);
}

void KryCharacter::AddScrollPosition(std::vector<f32>& list) {
    KryFlexiGame* open = GetOpenGame();
    const f32 end = open ? open->GetStartMod() + open->m_ModLength : 0.0f;
    list.push_back(end + Vek::RandFloat(0.0f, KryGameData::GlobalFloat("scroll_repos_range")));
}

// Brings both lists in line with the scrolls left lying in the newest game. If it was completed,
// up to that many positions already passed are moved ahead of the total mod. Otherwise the
// positions inside the game are reduced to the number still lying.
void KryCharacter::RelocateUncollectedScrolls(bool completed) {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::RelocateUncollectedScrolls()");
    if (m_Games.Size() == 0) return;
    Root* root = Root::Get();
    const f32 m = GetTotalMod();
    const KryFlexiGame* newest = m_Games.Members().front();
    u8 h = 0, n = 0;
    newest->CountAllocatedScrolls(h, n);
    const f32 s = GetModBeforeGame(newest), e = s + newest->m_ModLength;
    const f32 range = KryGameData::GlobalFloat("scroll_repos_range");
    if (completed) {
        u32 left[2] = {h, n};
        for (u32 kind = 0; kind < 2; ++kind)
            for (f32& v : kind == 0 ? m_HealthScrolls : m_ManaScrolls) {
                if (left[kind] == 0) break;
                if (v > m) continue;
                v = m + Vek::RandFloat(0.0f, range);
                --left[kind];
                root->Log(Vek::kLogInfo, kind == 0 ? "HP Scroll relocated..." : "Mana Scroll relocated...");
            }
        return;
    }
    const u32 lying[2] = {h, n};
    for (u32 kind = 0; kind < 2; ++kind) {
        std::vector<f32>& list = kind == 0 ? m_HealthScrolls : m_ManaScrolls;
        // The span excludes its start and includes its end, so a position on the border between
        // two games belongs to one of them only. With 5 positions inside and 3 scrolls lying, 2
        // random ones are dropped.
        auto inside = std::stable_partition(list.begin(), list.end(), [s, e](f32 v) { return !(s < v && v <= e); });
        const u32 count = u32(list.end() - inside);
        if (count <= lying[kind]) continue;
        Shuffle(inside, list.end());
        list.resize(list.size() - (count - lying[kind]));
    }
}

void KryCharacter::RebuildScrollList(u32 kind) {
    const bool health = kind == 0;
    std::vector<f32>& list = health ? m_HealthScrolls : m_ManaScrolls;
    // The old size must be taken before the list is cleared, since the difficulty 2 formula and
    // the padding at the end both use it.
    const size_t oldSize = list.size();
    const KryFlexiGame* game = GetOpenGame();
    u32 lying = 0;
    if (game)
        for (const KryFlexiLevel* level : game->GetLevels())
            if (level->m_Alloc) lying += health ? level->m_Alloc->m_HPScrolls : level->m_Alloc->m_ManaScrolls;
    const s64 maximum = health ? m_MaxHitPoints : m_MaxMana;
    s64 expected;
    // Outside difficulty 2, level 10 with 3 cauldron points, 2 level-up points and a maximum of 40
    // gives 49 + 10 - 3 - 2 - 40 = 14. If 5 of those lie in the open game, 9 remain to be placed.
    if (m_Difficulty == 2)
        expected = (s64(m_Level) - m_LevelUpPoints) / 2 + KryClassStartValue(m_Class, health) + s64(oldSize) - maximum;
    else
        expected =
            49 + s64(m_Level) - (health ? m_CauldronLifePoints : m_CauldronManaPoints) - m_LevelUpPoints - maximum;
    const s64 remaining = std::max<s64>(0, expected - s64(lying));
    const f32 start = game ? GetModBeforeGame(game) : 0.0f;
    const f32 end = game ? start + game->m_ModLength : 0.0f;
    list.clear();
    KryFillScrollList(list, u32(std::min<s64>(remaining, 1000)), health ? "lm_min" : "mm_min",
                      health ? "lm_max" : "mm_max", end);
    // Scrolls already lying get the middle of the open game, which is inside the span
    // RelocateUncollectedScrolls tests: start 20 and length 10 give 25.
    for (u32 n = 0; n < lying; ++n) list.push_back(start + (end - start) * 0.5f);
    // The list never ends up shorter than it was. Fillers of -1 lie before any position of 0 or
    // more, so counts of scrolls ahead pass them over.
    if (list.size() < oldSize) list.resize(oldSize, -1.0f);
}

void KryCharacter::ShuffleScrollLists() {
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // The sign of d picks the direction and its size the number moved, so -7 turns seven mana
    // positions into health positions. The sum of both lists stays the same. Capping by the source
    // size keeps the modulo in the loop from dividing by 0.
    const s32 d = s32(random.Next() % 41) - 20;
    std::vector<f32>& from = d < 0 ? m_ManaScrolls : m_HealthScrolls;
    std::vector<f32>& to = d < 0 ? m_HealthScrolls : m_ManaScrolls;
    const size_t moves = std::min<size_t>(size_t(d < 0 ? -d : d), from.size());
    std::vector<f32> taken;
    for (size_t i = 0; i < moves; ++i) {
        const size_t at = random.Next() % from.size();
        taken.push_back(from[at]);
        from[at] = from.back();
        from.pop_back();
    }
    to.insert(to.end(), taken.begin(), taken.end());
}

// --- level prizes ------------------------------------------------------------------------------

void KryCharacter::ClearAllLevelPrizes() {
    Root::Get()->Log(Vek::kLogInfo, "PRIZES - > Clear");
    m_LevelPrizes.clear();
}

u8 KryCharacter::GetLevelPrize(u32 level, u32 index) const {
    // A missing level or index yields kBadPrizeCode instead of a stored code, so callers have to
    // allow for that value.
    if (level < m_LevelPrizes.size() && index < m_LevelPrizes[level].size()) return m_LevelPrizes[level][index];
    Root::Get()->Log(Vek::kLogInfo, "PRIZES -> GetLevelPrize error");
    return kBadPrizeCode;
}

u32 KryCharacter::AddLevelPrize(u32 level, u8 code) {
    // Levels skipped on the way get empty lists. The returned index is the one GetLevelPrize and
    // SetLevelPrize take for this code until the level is cleared.
    if (m_LevelPrizes.size() <= level) m_LevelPrizes.resize(level + 1);
    m_LevelPrizes[level].push_back(code);
    return u32(m_LevelPrizes[level].size() - 1);
}

void KryCharacter::SetLevelPrize(u32 level, u32 index, u8 code) {
    if (level < m_LevelPrizes.size() && index < m_LevelPrizes[level].size()) {
        m_LevelPrizes[level][index] = code;
        return;
    }
    Root::Get()->Log(Vek::kLogInfo, "PRIZES -> SetLevelPrize error (%d, %d, %d)", s32(level), s32(index),
                     s32(m_LevelPrizes.size()));
}

void KryCharacter::ClearLevelPrizes(u32 level) {
    if (level < m_LevelPrizes.size()) {
        // Only the codes go; the level's own entry stays, so the lists of higher levels keep their
        // indices.
        m_LevelPrizes[level].clear();
        Root::Get()->Log(Vek::kLogInfo, "PRIZES -> Clear Level Prizes (%d)", s32(level));
        return;
    }
    Root::Get()->Log(Vek::kLogInfo, "PRIZES -> ClearLevelPrizes error (%d, %d)", s32(level), s32(m_LevelPrizes.size()));
}
