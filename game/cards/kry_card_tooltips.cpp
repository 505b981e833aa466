// The lines each base class adds to a card's tooltip: description, level
// lines, parameters, the level asked for, effect time, cooldown, mana cost,
// charges and their price, and the mana an artifact holds.

#include "engine/gui/base/tooltip.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"

using namespace KryCards;

namespace {

constexpr u8 kManaPotion = 1, kRejuvenation = 10;

// The same three ids as IsBeltCard in the variant code, which raises their effect time factor by
// 0.5. The two lists must change together, or the belt text here no longer fits the time it shows.
bool BeltBoosted(u8 id) { return id == 7 || id == 5 || id == 64; }

const char* const kLevelColumns[3] = {"var0", "var1", "var2"};

void AddDescription(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, const VekString& text) {
    if (tooltip) tooltip->AddText(text.c_str(), 2, 22, Vek::Color(255, 255, 255, 255), icons, 0, 5, 0, 5, 1.0f);
}

}  // namespace

void KryCard::AddBaseTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) {
    KryCardVariant* v = VariantOrCurrent(variant);
    // States 2 to 4 give levels 0 to 2. Without a variant, or in state 0 or 1, the result is
    // negative, so it has to be checked before it indexes kLevelColumns.
    const s32 l = s32(v ? v->m_State : 0) - 2;
    // A bonus of 0 gives exactly 1, so the comparisons with 1.0f further down are exact tests for
    // no bonus.
    const f32 s = 1.0f + KryPotionBonus();
    const bool potion = Vek::VekCast<KryPotionCard>(this) != nullptr;
    // 1. The description.
    AddDescription(tooltip, icons, Format(Text(Printf("crd_%u_ttip_desc_core", u32(m_Id))), ""));
    // 2. The level lines, while the table holds them.
    for (s32 n = 0;; ++n) {
        const std::string key = Printf("crd_%u_ttip_desc_%d_%d", u32(m_Id), l, n);
        // Stops at the first gap in the numbering: a card with texts 0, 1 and 3 shows two lines.
        // The key is probed before it is read because Text adds a missing key to the table.
        if (!HasText(key)) break;
        const VekString text = Text(key);
        VekString line;
        if (!potion) {
            line = LevelLineText(text);
        } else if (s == 1.0f) {
            // The rejuvenation text takes two arguments, so it gets both even when there is no
            // bonus to show; the other potion texts take one.
            line = m_Id == kRejuvenation ? Format(text, "", "") : Format(text, "");
        } else {
            // What the bonus adds to the table's value, cut to a whole number: a cell of 40 with s
            // = 1.5 gives 60 - 40 = 20. A level outside 0 to 2 takes 0 instead of indexing the
            // columns.
            const s32 a = l >= 0 && l <= 2 ? CardInt(m_Id, kLevelColumns[l]) : 0;
            // The inner text is its own copy before the outer one is made.
            const VekString bonus = Format(Text("crd_potion_bonus"), std::to_string(s32(f32(a) * s - f32(a))).c_str());
            line = m_Id == kRejuvenation ? Format(text, bonus.c_str(), bonus.c_str()) : Format(text, bonus.c_str());
        }
        AddInfoLine(tooltip, icons, line, 20);
    }
    // 3. The variant's parameters.
    if (v) v->AddTooltipLines(tooltip, icons, 0);
    // 4. The level a magic or legendary variant asks for.
    if (v && v->m_Rarity != 0) {
        const KryCharacter* ch = GetCharacter();
        // Without a character the level counts as 0, so a requirement of 1 or more is shown as not
        // met.
        const u32 required = GetEffectiveLevel(v), level = ch ? ch->m_Level : 0;
        if (level < required)
            AddInfoLine(tooltip, icons,
                        Format(Text("crd_general_req_lvl_not_met"), Printf("\\^FF0000%d\\^^", s32(required)).c_str(),
                               Printf("\\^FFFFFF%d\\^^", s32(level)).c_str()),
                        20);
        else
            AddInfoLine(tooltip, icons,
                        Format(Text("crd_general_req_lvl"), Printf("\\^FFFFFF%d\\^^", s32(required)).c_str(), ""), 20);
    }
    // 5. The effect time.
    const f32 effect = GetEffectTime(variant);
    if (effect > 0) {
        if (s != 1.0f && BeltBoosted(m_Id))
            AddInfoLine(tooltip, icons, Format(Text("crd_effect_belt_ttip"), Printf("\\^00FF00%1.1f", effect).c_str()),
                        20);
        else
            AddInfoLine(tooltip, icons, Format(Text("crd_effect_ttip"), Printf("\\^FFFFFF%1.1f", effect).c_str()), 20);
    }
}

void KryCard::BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) {
    AddBaseTooltip(tooltip, icons, variant);
}

void KryCard::AddRemainingEffectTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) {
    if (!tooltip) return;
    // An effect time of 8 s at a recharge fraction of 0.25 leaves 6.0 s.
    const f32 remaining = GetEffectTime(variant) * (1.0f - GetRechargeFraction());
    const VekString text = Format(Text("crd_effect_remaining_ttip"), Printf("\\^FFFFFF%1.1f", remaining).c_str());
    tooltip->AddText(text.c_str(), 0, 22, Vek::Color(255, 255, 255, 255), icons, 5, 0, 0, 0, 1.0f);
}

void KryUsableCard::AddCooldownRows(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) {
    AddBaseTooltip(tooltip, icons, variant);
    const bool freePotion = Vek::VekCast<KryPotionCard>(this) && m_Id != 7 && m_Id != 64;
    KryvaneGame* game = Game();
    // Decides the wording and the flags of the row, where a bonus other than 0 adds the belt note;
    // the time shown comes from GetCooldownTime. Potions other than 7 and 64 get 0 here, and so
    // does a call without a game.
    const f32 b = freePotion || !game ? 0.0f : game->m_PassiveBonus.Float(KryPassiveBonusRecord::kCooldownBonus);
    const KryCardVariant* v = VariantOrCurrent(variant);
    const f32 time = GetCooldownTime(variant);
    const std::string timeText = Printf(v && v->HasCooldownReduction() ? "\\^7AA9FF%1.1f" : "\\^FFFFFF%1.1f", time);
    if (b != 0 && m_Id != 7 && m_Id != 64)
        AddInfoLine(tooltip, icons,
                    Format(Text("crd_cooldown_ttip"), timeText.c_str(), Text("crd_cooldown_ttip_belt").c_str()), 20);
    else
        AddInfoLine(tooltip, icons, Format(Text("crd_cooldown_ttip"), timeText.c_str(), ""), 4);
}

void KrySpellCard::BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) {
    AddCooldownRows(tooltip, icons, variant);
    const KryCharacter* ch = GetCharacter();
    // While the mana potion is active the row shows 0 with the reason, and the level's mana cost
    // is not asked for. Without a character the normal cost is shown.
    const auto* potion = ch ? dynamic_cast<KryCard*>(ch->GetCardById(kManaPotion)) : nullptr;
    std::string cost;
    if (potion && potion->IsActive())
        cost = Printf("\\^FFFFFF0\\s4 %s\\^^", Text("kry_crd_ttip_free_because_manapotion").c_str());
    else
        cost = Printf("\\^FFFFFF%u\\s4\\^^", u32(GetLevelManaCost(variant)));
    AddInfoLine(tooltip, icons, Format(Text("crd_cost_ttip"), cost.c_str()), 4);
}

void KryItemCard::BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) {
    AddCooldownRows(tooltip, icons, variant);
    AddChargeRows(tooltip, icons, variant);
}

void KryItemCard::AddChargeRows(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) {
    const KryCardVariant* v = VariantOrCurrent(variant);
    const u8 maximum = GetMaxCharges(variant);
    const std::string maxText =
        Printf(v && v->GetExtraCharges() != 0 ? "\\^7AA9FF/ %u\\^^" : "\\^FFFFFF/ %u\\^^", u32(maximum));
    u32 c = 0;
    const char* colour = "\\^F53900";
    if (m_Charges > 0) {
        c = m_Charges;
        colour = c == maximum ? "\\^05E614" : "\\^FFFFFF";
        // A tooltip built for a variant other than the current one shows 0 charges against that
        // variant's own maximum.
        if (variant && variant != m_CurrentVariant) c = 0;
    }
    AddInfoLine(tooltip, icons, Format(Text("crd_charges_ttip"), Printf("%s%u %s", colour, c, maxText.c_str()).c_str()),
                4);
    // Picks the colour alone, blue when the parameters change the price; GetChargeCost works out
    // the price itself.
    const f32 r = v ? v->GetChargeCostReduction() : 0.0f;
    AddInfoLine(tooltip, icons,
                Format(Text("crd_item_charge_cost"),
                       Printf(r == 0 ? "\\^FFFFFF%d\\^^" : "\\^7AA9FF%d\\^^", s32(GetChargeCost(variant))).c_str()),
                4);
}

void KryArtifactCard::BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) {
    AddBaseTooltip(tooltip, icons, variant);
    const KryCharacter* ch = GetCharacter();
    // Subtracted as signed values, so reserved mana above the maximum gives a negative amount and
    // not a huge one.
    const s32 free = ch ? s32(ch->GetEffectiveMaxMana()) - s32(ch->m_ReservedMana) : 0;
    const u8 reserve = GetLevelValue(variant);
    bool white = true;
    // In the upgrades tab, against the copy of the card in the bar at a lower level.
    KryArtifactCard* slotted = nullptr;
    const KryGameHooks& hooks = KryGetGameHooks();
    if (ch && hooks.m_CardsWindowUpgradeTab && hooks.m_CardsWindowUpgradeTab())
        for (const Vek::RefPtr<Vek::Object>& s : ch->m_CardSlots) {
            auto* other = Vek::VekCast<KryArtifactCard>(s.Get());
            // Takes the last match of a lower level. The card itself cannot match, as its level is
            // not below its own.
            if (other && other->m_Id == m_Id && other->LevelIndex() < LevelIndex()) slotted = other;
        }
    // Replacing the slotted copy gives back what it reserves, so just the difference has to be
    // free: a reserve of 30 against the copy's 20 needs 10. Without a copy the full 30 must be
    // free. A card that sits in a slot itself is white whatever is free.
    if (slotted)
        white = m_Slot >= 0 || free >= s32(reserve) - s32(slotted->GetLevelValue(variant));
    else
        white = m_Slot >= 0 || s32(reserve) <= free;
    const std::string text = Printf(white ? "\\^FFFFFF%u\\s5\\^^" : "\\^FF0000%u\\s5\\^^", u32(reserve));
    AddInfoLine(tooltip, icons, Format(Text("crd_cost_ttip"), text.c_str()), 4);
}
