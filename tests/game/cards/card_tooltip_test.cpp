// The tooltip lines of the base classes, with texts of the test.

#include "engine/gui/base/tooltip.h"
#include "game/cards/kry_card.h"
#include "tests/game/cards/card_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class CardTooltipTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // A level's lines have keys made of the card's id, the level less one and the line's
        // number: card 9 at level 2 reads 1_0 and 1_1. The \1 at the end of the core texts leaves
        // no trace in the lines compared below.
        SetTexts({{"crd_9_ttip_desc_core", "Heals.\\1"},
                  {"crd_9_ttip_desc_1_0", "Level two, first line"},
                  {"crd_9_ttip_desc_1_1", "Level two, second line"},
                  {"crd_9_ttip_desc_0_0", "Level one"},
                  {"crd_10_ttip_desc_core", "Rejuvenates.\\1"},
                  {"crd_10_ttip_desc_0_0", "Restores \\1 health and \\2 mana"},
                  {"crd_20_ttip_desc_core", "Arrows.\\1"},
                  {"crd_19_ttip_desc_core", "Frightens.\\1"},
                  {"crd_24_ttip_desc_core", "Collects orbs.\\1"},
                  {"crd_30_ttip_desc_core", "Thorns.\\1"},
                  {"crd_potion_bonus", "(+\\1)"},
                  {"crd_cooldown_ttip", "Cooldown: \\1 s\\2"},
                  {"crd_cooldown_ttip_belt", " (belt)"},
                  {"crd_cost_ttip", "Cost: \\1"},
                  {"crd_effect_ttip", "Lasts \\1 s"},
                  {"crd_effect_remaining_ttip", "\\1 s left"},
                  {"crd_charges_ttip", "Charges: \\1"},
                  {"crd_item_charge_cost", "A charge: \\1 gold"},
                  {"crd_general_req_lvl", "Level \\1 needed\\2"},
                  {"crd_general_req_lvl_not_met", "Level \\1 needed, you are \\2"},
                  {"kry_crd_ttip_free_because_manapotion", "free"},
                  {"crd_param_mana_cost_tt", "\\1 mana less"}});
    }
    // Returns the text lines alone, in order; lines of another type fail the cast and are skipped,
    // so the indices in the tests count texts only. Without a variant the card's current one is
    // described.
    std::vector<std::string> Build(KryCard* card, KryCardVariant* variant = nullptr) {
        Vek::ToolTip tooltip;
        card->BuildTooltip(&tooltip, nullptr, variant);
        std::vector<std::string> out;
        for (Vek::ToolTipContainer* line : tooltip.m_Lines)
            if (auto* text = dynamic_cast<Vek::ToolTipText*>(line)) out.push_back(text->m_Text.c_str());
        return out;
    }
};

TEST_F(CardTooltipTest, SpellsShowTheirLinesCooldownAndTheirLevelsMana) {
    auto* spell = Found<KrySpellCard>(9, 3);
    // Kind 23 lowers what a use costs; the tooltip shows the level's own mana.
    spell->GetCurrentVariant()->InsertObject(new KryCardMagicParam("Param", 23), VEK_GROUP_DEFAULT, 1);
    // Level 2 costs 6 and kind 23 takes off 2, so a use costs 4, while the tooltip below must
    // still say 6.
    EXPECT_EQ(spell->GetManaCost(nullptr), 4);
    EXPECT_EQ(Build(spell), (std::vector<std::string>{"Heals.", "Level two, first line", "Level two, second line",
                                                      "2 mana less", "Cooldown: \\^FFFFFF7.0 s",
                                                      "Cost: \\^FFFFFF6\\s4\\^^"}));
    // With the mana potion active the spell is shown free.
    auto* potion = Found<KryPotionCard>(1, 2, 1);
    // Setting the fraction is enough to make the potion count as active, without drinking it or
    // spending its charge.
    potion->m_ActiveFraction = 0.5f;
    EXPECT_EQ(Build(spell).back(), "Cost: \\^FFFFFF0\\s4 free\\^^");
}

TEST_F(CardTooltipTest, AnActiveSpellShowsItsEffectTimeAndWhatIsLeftOfIt) {
    auto* fear = Found<KrySpellCard>(19, 2);
    fear->GetCurrentVariant()->InsertObject(new KryCardMagicParam("Param", 24), VEK_GROUP_DEFAULT, 1);
    const std::vector<std::string> lines = Build(fear);
    // The five are the core text, the parameter's line, the effect time, the cooldown and the mana
    // cost.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Lasts \\^FFFFFF6.0 s");
    // Kind 24 at level 1 takes a tenth off the cooldown: 8 s becomes 7.2 s. The changed colour
    // marks a value that differs from the row's.
    EXPECT_EQ(lines[3], "Cooldown: \\^7AA9FF7.2 s") << "a shorter cooldown in light blue";
    fear->m_ActiveFraction = 0.25f;
    fear->m_RechargeFraction = 0.75f;
    Vek::ToolTip tooltip;
    fear->AddRemainingEffectTooltip(&tooltip, nullptr, nullptr);
    // A quarter of the 6 s effect is left: 0.25 * 6 = 1.5.
    EXPECT_EQ(static_cast<Vek::ToolTipText*>(tooltip.m_Lines[0])->m_Text, "\\^FFFFFF1.5 s left");
}

TEST_F(CardTooltipTest, APotionsLinesCarryItsStrengthBonus) {
    auto* potion = Found<KryPotionCard>(10, 2);
    // Only the placeholders vanish; the spaces on both sides of them stay, hence the double
    // spaces.
    EXPECT_EQ(Build(potion)[1], "Restores  health and  mana") << "no bonus: empty arguments";
    // Amount 40 at half again: a bonus of 20, twice (the bonus text is made first).
    m_Game->m_PassiveBonus.SetFloat(KryPassiveBonusRecord::kPotionBonus, 0.5f);
    EXPECT_EQ(Build(potion)[1], "Restores (+20) health and (+20) mana");
}

TEST_F(CardTooltipTest, ItemsShowTheirChargesAndTheirPrice) {
    auto* item = Found<KryItemCard>(20, 2);
    struct Case {
        u8 m_Charges;
        const char* m_Line;
    };
    // A colour code takes six digits and the number follows without a gap: F539000 is colour
    // F53900 and the number 0, 05E6144 is colour 05E614 and the number 4. An empty card, a partly
    // filled one and a full one each have their own colour.
    for (const Case& c : {Case{0, "Charges: \\^F539000 \\^FFFFFF/ 4\\^^"}, Case{2, "Charges: \\^FFFFFF2 \\^FFFFFF/ 4\\^^"},
                          Case{4, "Charges: \\^05E6144 \\^FFFFFF/ 4\\^^"}}) {
        item->m_Charges = c.m_Charges;
        const std::vector<std::string> lines = Build(item);
        // Core text, cooldown, charges and price.
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[2], c.m_Line);
        EXPECT_EQ(lines[3], "A charge: \\^FFFFFF25\\^^ gold");
    }
    // Another variant of the card shows no charges.
    KryCardVariant* other = Variant(1, 2, {22});
    // The variant is put into the card but not made current, so the item's 4 charges do not belong
    // to it.
    item->InsertObject(other, VEK_GROUP_DEFAULT, 1);
    const std::vector<std::string> lines = Build(item, other);
    // Colour 05E614 followed by the number 0.
    EXPECT_EQ(lines[lines.size() - 2], "Charges: \\^05E6140 \\^FFFFFF/ 4\\^^");
    // Kind 22 at level 1 takes a tenth off 25 gold; the 22.5 is cut to 22 and shown in the colour
    // of an improved value.
    EXPECT_EQ(lines.back(), "A charge: \\^7AA9FF22\\^^ gold");
}

TEST_F(CardTooltipTest, AMagicVariantNamesTheLevelItAsksFor) {
    auto* spell = Found<KrySpellCard>(19, 2);
    KryCardVariant* magic = Variant(1, 2, {});
    spell->InsertObject(magic, VEK_GROUP_DEFAULT, 1);
    // Req 7 + 3 = 10: met at level 10; legendary asks Req + 5.
    EXPECT_EQ(Build(spell, magic)[1], "Level \\^FFFFFF10\\^^ needed");
    m_Hero->m_Level = 8;
    // Level 8 is below the 10 asked for, so the other text is chosen, with the needed level in red
    // (colour FF0000, then 10) and the hero's own in white.
    EXPECT_EQ(Build(spell, magic)[1], "Level \\^FF000010\\^^ needed, you are \\^FFFFFF8\\^^");
}

TEST_F(CardTooltipTest, ArtifactsShowTheManaTheyHold) {
    // Max mana 20: the orb collector's 2 fit, the thorn mail's 30 do not.
    auto* orbs = Found<KryArtifactCard>(24, 2);
    auto* thorns = Found<KryArtifactCard>(30, 2);
    EXPECT_EQ(Build(orbs).back(), "Cost: \\^FFFFFF2\\s5\\^^");
    // The check is against the hero's 20 mana, so 30 turns red although the card itself can be
    // looked at as usual.
    EXPECT_EQ(Build(thorns).back(), "Cost: \\^FF000030\\s5\\^^");
    m_Hero->SetCardSlot(0, thorns, nullptr, 1, true, true);
    // A slotted card already holds its mana, so the check for room no longer applies to it.
    EXPECT_EQ(Build(thorns).back(), "Cost: \\^FFFFFF30\\s5\\^^") << "a slotted card shows white";
    m_Hero->m_ReservedMana = 19;
    // With 19 of 20 mana held only 1 is free, too little for the 2 of this unslotted card.
    EXPECT_EQ(Build(orbs).back(), "Cost: \\^FF00002\\s5\\^^");
}

}  // namespace
}  // namespace KryTest
