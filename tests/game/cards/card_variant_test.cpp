// Variants and their parameters over the fixture's rows: upgrade costs,
// legends, names, the magic combinations a card may draw, the passive
// bonuses of the frame, the effects on use and the tooltip lines.

#include "engine/core/root/random.h"
#include "engine/gui/base/tooltip.h"
#include "game/cards/kry_card.h"
#include "tests/game/cards/card_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KryTest {
namespace {

// Joins the six rune costs with commas and leaves none after the last, so that a failed check
// prints a whole cost row such as "1,1,0,0,0,0".
std::string Cost(const u8 cost[6]) {
    std::string s;
    for (u32 k = 0; k < 6; ++k) s += std::to_string(cost[k]) + (k < 5 ? "," : "");
    return s;
}

// Keeps the text lines in their order and drops containers of other kinds, since the cast gives
// null for them. A check on the result therefore says nothing about lines that are not text.
std::vector<std::string> Lines(Vek::ToolTip& tooltip) {
    std::vector<std::string> out;
    for (Vek::ToolTipContainer* line : tooltip.m_Lines)
        if (auto* text = dynamic_cast<Vek::ToolTipText*>(line)) out.push_back(text->m_Text.c_str());
    return out;
}

using CardVariantTest = CardTest;

// Checks that the costs are a fixed function of the card's row, the variant's rarity and its
// kinds. No call here seeds a random engine, and binding again or building a twin has to give
// equal numbers.
TEST_F(CardVariantTest, UpgradeCostsComeFromTheRowAndVaryByRarity) {
    // Row 0: level 2 "sm", level 3 "smld" (sun, moon, life, death, truth, any).
    auto* card = Card<KryPotionCard>(0);
    struct Case {
        const char* m_Name;
        u8 m_Rarity;
        std::initializer_list<s32> m_Kinds;
        const char* m_Level2;
        const char* m_Level3;
    };
    // The steps can be followed from row to row. At level 3 the magic step moves the moon rune to
    // death, 1,1,1,1 to 1,0,1,2; the legendary case then moves life to truth as well, giving
    // 1,0,0,2,1. At level 2 the second step adds a sun instead, so the total goes from 2 to 3.
    const Case cases[] = {
        {"common: as written", 0, {}, "1,1,0,0,0,0", "1,1,1,1,0,0"},
        {"magic 2 and 5 (seed 7): one step", 1, {2, 5}, "0,1,0,1,0,0", "1,0,1,2,0,0"},
        {"legendary 2 and 5: two steps", 2, {2, 5}, "1,1,0,1,0,0", "1,0,0,2,1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        card->Reset();
        KryCardVariant* v = Variant(c.m_Rarity, 2, c.m_Kinds);
        // Variant() is not told which card it is meant for, so the row's costs can be in place
        // only once the variant has been inserted.
        card->InsertObject(v);
        EXPECT_EQ(Cost(v->m_Level2Cost), c.m_Level2);
        EXPECT_EQ(Cost(v->m_Level3Cost), c.m_Level3);
        // Bound again, and a second variant of the same kinds: the same costs.
        v->LoadUpgradeCosts(card);
        // Loading has to start from the row each time. If the step were applied to costs that were
        // already shifted, a second load would move them once more and this check would fail.
        EXPECT_EQ(Cost(v->m_Level2Cost), c.m_Level2);
        KryCardVariant* twin = Variant(c.m_Rarity, 2, c.m_Kinds);
        card->InsertObject(twin);
        EXPECT_EQ(Cost(twin->m_Level3Cost), c.m_Level3);
        // A total of four or more never grows: it can only shift.
        u32 total = 0;
        for (u32 k = 0; k < 6; ++k) total += v->m_Level3Cost[k];
        EXPECT_EQ(total, 4u);
    }
    // A card without a row keeps its costs at zero.
    Vek::RefPtr<KrySpellCard> loose(new KrySpellCard("loose"));
    // The variant is magic and has a kind, so it would be due a step like the one above. With no
    // row to start from there is nothing to shift, and no rune may be added either.
    KryCardVariant* v = Variant(1, 2, {2});
    loose->InsertObject(v);
    EXPECT_EQ(Cost(v->m_Level2Cost), "0,0,0,0,0,0");
}

TEST_F(CardVariantTest, LegendsTakeTheirRowOfTheLegendsTable) {
    // The capture has to be open before the variants are inserted, because the line about the
    // sprite is logged while the second legend is being bound to its card.
    VekTest::LogCapture log;
    auto* card = Found<KryArtifactCard>(24, 2);
    // Legend 35: sprite 935, its sound and name; "default" gives no effect.
    KryCardVariant* legend = Variant(2, 1, {});
    legend->InsertObject(new KryCardUniversalParam("KryCardUniversalParam_35", 35), VEK_GROUP_DEFAULT, 1);
    // The row lists "3,7" and each kind is put at the front in turn: 3 goes before 35, then 7
    // before 3, which leaves 7, 3, 35.
    legend->AddLegendParams(legend->Params()[0]);
    card->InsertObject(legend, VEK_GROUP_DEFAULT, 1);
    EXPECT_EQ(legend->m_LegendSprite, 935);
    EXPECT_EQ(legend->m_EquipSound, "sound_kry\\legend.ogg");
    EXPECT_EQ(legend->GetName(), "legend_35");
    EXPECT_FALSE(legend->m_LegendEffect);
    // The row's kinds go in front, each before the last.
    ASSERT_EQ(legend->Params().size(), 3u);
    EXPECT_EQ(legend->Params()[0]->m_Kind, 7);
    EXPECT_EQ(legend->Params()[1]->m_Kind, 3);
    // The legend's own parameter now stands last, at index 2, so the id has to be found by
    // searching the parameters and not by taking the first one.
    EXPECT_EQ(legend->GetLegendId(), 35);
    // Legend 40 has no sprite: 0, with a line in the log; its name stays.
    KryCardVariant* haggle = Variant(2, 1, {});
    haggle->SetName("haggle");
    haggle->InsertObject(new KryCardParamPortalHaggle("KryCardParamPortalHaggle"), VEK_GROUP_DEFAULT, 1);
    card->InsertObject(haggle, VEK_GROUP_DEFAULT, 1);
    EXPECT_EQ(haggle->m_LegendSprite, 0);
    EXPECT_TRUE(log.Contains("Incorrect sprite id in legends matrix"));
    EXPECT_EQ(haggle->GetName(), "haggle");
    // A legend whose parameters do not match its row ("3,7") gets them anew.
    KryCardVariant* odd = Variant(2, 2, {3, 9});
    odd->InsertObject(new KryCardUniversalParam("KryCardUniversalParam_35", 35), VEK_GROUP_DEFAULT, 1);
    odd->ValidateLegendParams();
    std::vector<s32> kinds;
    for (KryCardBaseParam* p : odd->Params()) kinds.push_back(p->m_Kind);
    EXPECT_EQ(kinds, (std::vector<s32>{7, 3, 35}));
    // Validation must be repeatable. A second run that added the row's kinds again would leave
    // five parameters instead of three.
    odd->ValidateLegendParams();
    EXPECT_EQ(odd->Params().size(), 3u) << "now it matches";
    // The card's legends cell: two entries, the first numbered 35.
    std::vector<KryLegendEntry> entries;
    // The reset takes away the two legends inserted above. They would otherwise count as carried
    // and be missing from the entries.
    card->Reset();
    card->CreateCommonVariant(2);
    card->CollectAvailableLegends(nullptr, &entries, false, false);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Number, 35);
    EXPECT_EQ(entries[1].m_Class->GetName(), "KryCardParamPortalHaggle");
    // An entry of the legends cell is either a number or the name of a class. One given by its
    // class has no number of its own, which is marked by -1.
    EXPECT_EQ(entries[1].m_Number, -1);
    // Drawing one: a variant of State 1 named after its class.
    Vek::GetRandomEngine().Seed(3);
    KryCardVariant* drawn = card->CreateRandomVariant(2, 1);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->m_State, 1);
    EXPECT_EQ(drawn->m_Rarity, 2);
    // The drawn variant was not inserted by the test, yet it already counts as carried:
    // CreateRandomVariant adds it to the card itself. The count goes from 2 to 1 to 0, and the
    // third draw gives null.
    EXPECT_EQ(card->CountAvailableLegends(), 1u) << "the other one is left";
    EXPECT_TRUE(card->CreateRandomVariant(2, 1));
    EXPECT_FALSE(card->CreateRandomVariant(2, 1)) << "none left";
    EXPECT_EQ(Card<KryArtifactCard>(30)->CountAvailableLegends(), 0u) << "the table's default: no legends";
}

// HasMagicCandidates leaves the combinations it found in a list shared by all cards, and the next
// call fills that list anew. Each size has to be read straight after the call it belongs to.
TEST_F(CardVariantTest, MagicCombinationsOfTheKindsACardMayCarry) {
    // Spell 9 (no target, no effect time) may carry kinds 24, 29 and 31.
    auto* spell = Found<KrySpellCard>(9, 2);
    std::vector<u32> kinds;
    spell->CollectParamKinds(kinds);
    EXPECT_EQ(kinds, (std::vector<u32>{24, 29, 31}));
    EXPECT_TRUE(spell->HasMagicCandidates(2, false));
    // Three kinds taken two at a time give 24+29, 24+31 and 29+31; taken three at a time they give
    // a single combination.
    EXPECT_EQ(KryCard::Combinations().size(), 3u);
    EXPECT_TRUE(spell->HasMagicCandidates(3, false));
    EXPECT_EQ(KryCard::Combinations().size(), 1u);
    // A combination the card carries already is not drawn again.
    spell->InsertObject(Variant(1, 2, {29, 24}), VEK_GROUP_DEFAULT, 1);
    EXPECT_TRUE(spell->HasMagicCandidates(2, false));
    EXPECT_EQ(KryCard::Combinations().size(), 2u);
    spell->InsertObject(Variant(1, 2, {29, 24, 31}), VEK_GROUP_DEFAULT, 1);
    // The one possible triple is now on the card, so the result is false although the card may
    // still carry each of the three kinds.
    EXPECT_FALSE(spell->HasMagicCandidates(3, false));
    // Items and artifacts list their own kinds; 4 to 17 never alone.
    kinds.clear();
    Found<KryItemCard>(20, 2)->CollectParamKinds(kinds);
    EXPECT_EQ(kinds, (std::vector<u32>{24, 21, 22, 31, 28, 27}));
    auto* artifact = Found<KryArtifactCard>(24, 2);
    EXPECT_TRUE(artifact->HasMagicCandidates(1, false));
    // These combinations were asked for with a size of one, so looking at the first kind is
    // enough.
    for (const KryParamCombination& c : KryCard::Combinations()) EXPECT_TRUE(c.m_Kinds[0] < 4 || c.m_Kinds[0] > 17);
    EXPECT_EQ(KryCard::Combinations().size(), 4u) << "19, 20, 26 and 18";
    // A drawn variant: one of the combinations, State 1.
    KryCardVariant* v = artifact->CreateRandomVariant(1, 1);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->m_State, 1);
    ASSERT_EQ(v->Params().size(), 1u);
    // Too low a level: level 10 + 2 below Req 7 + 2 is fine, level 1 is not.
    m_Hero->m_Level = 4;
    EXPECT_FALSE(Found<KrySpellCard>(19, 2)->HasMagicCandidates(1, true));
    // The draw has to agree with the check before it. When no combination is open to the hero, it
    // returns null and not a variant without parameters.
    EXPECT_FALSE(Card<KrySpellCard>(19)->CreateRandomVariant(1, 1));
}

// Each parameter's word is looked up by its kind and by the gender letter of the card's name, so
// card 9 with "f" reads crd_param_2_f. A text that begins with "$" goes behind the name without
// that sign; others go in front.
TEST_F(CardVariantTest, NamesOfVariantsAreMadeOfTheirParameters) {
    SetTexts({{"crd_9_full", "Heal"},
              {"crd_9_name_gg", "f"},
              {"crd_param_2_f", "Nimble"},
              {"crd_param_3_f", "$of Fortune"},
              {"crd_param_24_f", "Quick"},
              {"crd_param_24_m", "Quickened"},
              {"crd_leg_35_full", "Dawnbringer"},
              {"crd_20_full", "Quiver"},
              {"crd_20_name_gg", "x"}});
    auto* spell = Card<KrySpellCard>(9);
    struct Case {
        std::initializer_list<s32> m_Kinds;
        const char* m_Name;
    };
    // Words in front are stacked outwards: for kinds 2 and 24, "Nimble" is set before "Heal"
    // first, then "Quick" before both.
    for (const Case& c : {Case{{}, "Heal"}, Case{{2, 3}, "Nimble Heal of Fortune"}, Case{{2, 24}, "Quick Nimble Heal"}}) {
        KryCardVariant* v = Variant(1, 2, c.m_Kinds);
        spell->InsertObject(v);
        EXPECT_EQ(v->GetFullName(spell), c.m_Name);
    }
    KryCardVariant* unknownGender = Variant(1, 2, {24});
    Card<KryItemCard>(20)->InsertObject(unknownGender);
    EXPECT_EQ(unknownGender->GetFullName(Card<KryItemCard>(20)), "Quickened Quiver") << "any other letter: m";
    // The kind 2 parameter would add "Nimble" to a magic variant. A legend's own text replaces the
    // whole name, so neither that word nor "Heal" shows up.
    KryCardVariant* legend = Variant(2, 2, {2});
    legend->InsertObject(new KryCardUniversalParam("u", 35), VEK_GROUP_DEFAULT, 1);
    spell->InsertObject(legend);
    EXPECT_EQ(legend->GetFullName(spell), "Dawnbringer");
}

// Slots a card with a single parameter, runs one frame and reads the passive bonus record. Each
// parameter must write its own word and leave the others at zero.
TEST_F(CardVariantTest, SlottedParametersFillTheFramesRecord) {
    VekTest::LogCapture log;
    struct Case {
        const char* m_Name;
        bool m_Legend;
        s32 m_Kind;
        u8 m_State;
        s32 m_Slot;
        u32 m_Word;
        f32 m_Value;
    };
    // A state is one above the level it stands for, and the L in the names counts from 0, so L is
    // the state less 2. Legend 82 in state 3 has L = 1 and gives 2; legend 87 in state 2 has L = 0
    // and gives 6; legend 92 in state 4 has L = 2 and gives 2.
    const Case cases[] = {
        {"dodge, level 1", false, 2, 2, 0, 2, 0.1f},
        {"drops, level 3", false, 3, 4, 0, 3, 0.3f},
        {"less damage from ghosts, level 2", false, 6, 3, 0, 6, 20.0f},
        {"more damage on zombies, level 1", false, 16, 2, 0, 16, 0.1f},
        {"bigger shocks at every level", false, 18, 4, 0, 35, 0.05f},
        {"more health, level 2", false, 19, 3, 0, 55, 2.0f},
        {"more mana, level 3", false, 20, 4, 0, 56, 3.0f},
        {"faster poison, level 2", false, 26, 3, 0, 34, 0.2f},
        {"secures the left slot", false, 33, 2, 3, 59, 1.0f},
        {"secures slot 9", false, 34, 2, 8, 66, 1.0f},
        {"legend 35, level 1", true, 35, 2, 0, 18, 0.3f},
        {"legend 61", true, 61, 3, 0, 28, 1.0f},
        {"legend 79", true, 79, 2, 0, 33, 1.0f},
        {"legend 100, level 2", true, 100, 3, 0, 43, 0.66f},
        {"legend 82 counts L + 1", true, 82, 3, 0, 70, 2.0f},
        {"legend 87 counts 2 L + 6", true, 87, 2, 0, 71, 6.0f},
        {"legend 92 counts L", true, 92, 4, 0, 72, 2.0f},
        {"legend 120", true, 120, 2, 0, 88, 1.0f},
    };
    auto* card = Card<KryArtifactCard>(24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        card->Reset();
        KryCardVariant* v = Variant(c.m_Legend ? 2 : 1, c.m_State, {});
        // Magic kinds and legend numbers overlap, so a number alone does not tell which effect is
        // meant. The parameter's class decides how it is read.
        if (c.m_Legend)
            v->InsertObject(new KryCardUniversalParam("u", c.m_Kind), VEK_GROUP_DEFAULT, 1);
        else
            v->InsertObject(new KryCardMagicParam("Param", c.m_Kind), VEK_GROUP_DEFAULT, 1);
        card->InsertObject(v);
        m_Hero->SetCardSlot(c.m_Slot, card, nullptr, 1, true, true);
        // The record is filled during the frame and not when the card is slotted, so a frame has
        // to run before each reading.
        CardFrame(0.02f);
        EXPECT_NEAR(m_Game->m_PassiveBonus.Value(c.m_Word), c.m_Value, 1e-5f);
        u32 others = 0;
        // Comparing the raw words with zero works for counts and fractions alike, since zero has
        // the same bits as an integer and as a float.
        for (u32 w = 0; w < KryPassiveBonusRecord::kWordCount; ++w) others += w != c.m_Word && m_Game->m_PassiveBonus.m_Words[w];
        EXPECT_EQ(others, 0u) << "one word only";
        // Unslotted, disabled or tilted, the card adds nothing.
        m_Hero->SetCardSlot(c.m_Slot, nullptr, nullptr, 1, true, true);
        // A further frame is needed here too. It has to build the record afresh; if bonuses were
        // added to the last frame's values, the word would keep its old number.
        CardFrame(0.02f);
        EXPECT_EQ(m_Game->m_PassiveBonus.Value(c.m_Word), 0.0f);
    }
    // Securing past the ends of the bar secures nothing.
    card->Reset();
    // Kind 33 secures the slot to the left and kind 34 the one to the right, and slot n has word
    // 57 + n. From slot 0 just slot 1 is secured, word 58; from slot 9 just slot 8, word 65.
    KryCardVariant* ends = Variant(1, 2, {33, 34});
    card->InsertObject(ends);
    for (s32 slot : {0, 9}) {
        m_Hero->SetCardSlot(slot, card, nullptr, 1, true, true);
        CardFrame(0.02f);
        EXPECT_EQ(m_Game->m_PassiveBonus.Int(slot == 0 ? 58 : 65), 1) << "the slot on the inner side";
        m_Hero->SetCardSlot(slot, nullptr, nullptr, 1, true, true);
    }
    // A legend without a chance logs and gives 0.
    KryCardUniversalParam none("u", 47);
    EXPECT_EQ(none.GetChance(), 0.0f);
    EXPECT_TRUE(log.Contains("Warning, percent chance called but not implemented"));
}

// One pulse lasts two seconds: it climbs to 1 at the first second and is back at 0 by the second.
// The phase then rests at -2 until RestartPulse, however much time goes by.
TEST_F(CardVariantTest, TheRobePulsesOnceAfterEachHit) {
    KryCardParamRobeArtemis robe("robe");
    m_Game->m_PassiveBonus.Clear();
    robe.Apply(1.0f);
    EXPECT_NEAR(m_Game->m_PassiveBonus.Float(27), 1.0f, 1e-5f) << "the peak at one second";
    // Clearing between the calls makes each reading the work of the last Apply alone. Without it
    // the earlier peak of 1 could be mistaken for the new value.
    m_Game->m_PassiveBonus.Clear();
    robe.Apply(1.0f);
    EXPECT_FLOAT_EQ(robe.m_Phase, -2.0f);
    EXPECT_NEAR(m_Game->m_PassiveBonus.Float(27), 0.0f, 1e-5f);
    robe.Apply(5.0f);
    EXPECT_FLOAT_EQ(robe.m_Phase, -2.0f) << "it rests";
    robe.RestartPulse();
    m_Game->m_PassiveBonus.Clear();
    // Half a second into the new pulse the bonus is back at 0.5. Without the restart the phase
    // would still rest and the word would stay at 0.
    robe.Apply(0.5f);
    EXPECT_NEAR(m_Game->m_PassiveBonus.Float(27), 0.5f, 1e-5f);
    EXPECT_FALSE(robe.OnCardUsed(m_Hero.Get()));
}

TEST_F(CardVariantTest, FactorsOfTheVariantsSums) {
    auto* spell = Card<KrySpellCard>(9);
    spell->Reset();
    // Kind 24 at level 2: a fifth off the cooldown; 25: a fifth more effect time.
    KryCardVariant* v = Variant(1, 3, {24, 25, 21, 22});
    spell->InsertObject(v);
    EXPECT_TRUE(v->HasCooldownReduction());
    // The factor grows as the cooldown shrinks. The time is the base multiplied by 2 minus the
    // factor, here 7 * (2 - 1.2) = 5.6 seconds, so a factor of 1 means no change.
    EXPECT_NEAR(v->GetCooldownFactor(spell), 1.2f, 1e-6f);
    EXPECT_NEAR(spell->GetCooldownTime(nullptr), 7.0f * 0.8f, 1e-5f);
    EXPECT_NEAR(v->GetEffectTimeFactor(spell), 1.2f, 1e-6f);
    EXPECT_EQ(v->GetExtraCharges(), 2);
    EXPECT_NEAR(v->GetChargeCostReduction(), 0.2f, 1e-6f);
    // The global cooldown bonus counts for this spell, not for a potion.
    m_Game->m_PassiveBonus.SetFloat(KryPassiveBonusRecord::kCooldownBonus, 0.25f);
    // The global bonus is added to the variant's share and not multiplied with it: 1 + 0.2 + 0.25
    // = 1.45.
    EXPECT_NEAR(v->GetCooldownFactor(spell), 1.45f, 1e-6f);
    auto* potion = Found<KryPotionCard>(0, 2);
    EXPECT_NEAR(potion->GetCurrentVariant()->GetCooldownFactor(potion), 1.0f, 1e-6f);
    // No factor shortens a cooldown below a hundredth of it.
    m_Game->m_PassiveBonus.SetFloat(KryPassiveBonusRecord::kCooldownBonus, 5.0f);
    // With this bonus the factor is 6.2, and 2 - 6.2 would make the time negative. The floor of
    // 0.01 leaves 0.07 seconds.
    EXPECT_NEAR(spell->GetCooldownTime(nullptr), 7.0f * 0.01f, 1e-5f);
    EXPECT_FALSE(Variant(0, 2, {})->HasCooldownReduction());
}

TEST_F(CardVariantTest, ParametersActOnUse) {
    // Legend 37 makes the recharging spells ready; legend 36 gives 2 s of divine shield.
    auto* spell = Found<KrySpellCard>(9, 2);
    spell->m_RechargeFraction = 0.5f;
    auto* active = Found<KrySpellCard>(19, 2);
    active->m_ActiveFraction = 0.5f;
    active->m_RechargeFraction = 0.5f;
    KryCardUniversalParam refresh("u", 37), shield("u", 36);
    // The result tells whether the parameter did something on use. Legends 37 and 36 return true
    // here, while the robe in the test above returns false.
    EXPECT_TRUE(refresh.OnCardUsed(m_Hero.Get()));
    EXPECT_EQ(spell->m_RechargeFraction, 0.0f);
    EXPECT_EQ(active->m_RechargeFraction, 0.5f) << "an active spell goes on";
    EXPECT_TRUE(shield.OnCardUsed(m_Hero.Get()));
    EXPECT_FLOAT_EQ(m_Hero->m_DivineShieldTime, 2.0f);
    // Mana recovery (kind 30, level 3: 15 %) refunds the level's mana now and then.
    Vek::GetRandomEngine().Seed(11);
    KryCardVariant* v = Variant(1, 4, {30});
    spell->InsertObject(v, VEK_GROUP_DEFAULT, 1);
    u32 refunds = 0;
    for (int i = 0; i < 200; ++i) {
        // The mana is set back each round, so a refund shows as exactly 10 + 6 = 16 and earlier
        // refunds cannot add up.
        m_Hero->m_Mana = 10;
        v->Params()[0]->OnManaSpent(m_Hero.Get(), 6);
        refunds += m_Hero->m_Mana == 16;
    }
    // At 15 % about 30 refunds are expected in 200 tries. The bounds of 16 to 49 leave room for
    // chance, yet would catch a parameter that pays back every time or not at all.
    EXPECT_GT(refunds, 15u);
    EXPECT_LT(refunds, 50u);
}

TEST_F(CardVariantTest, ParameterTooltipLines) {
    SetTexts({{"crd_param_cd_dec_tt", "Cooldown \\1% shorter"},
              {"crd_param_inc_hp_tt", "+\\1 health"},
              {"crd_param_dec_ghost_tt", "Ghosts hit softer"},
              {"crd_param_leg_88_tt", "\\1 hits, \\2%"},
              {"crd_param_leg_90_tt", "Ninety: \\1 / \\2%"},
              {"crd_param_leg_47_tt", "Forty-seven"},
              {"crd_param_leg_40_tt", "Haggle \\1%"},
              {"crd_param_leg_41_1_tt", "Legend 41 at level 2"}});
    struct Case {
        const char* m_Name;
        KryCardBaseParam* m_Param;
        u8 m_State;
        const char* m_Line;
        u32 m_Colour;
    };
    // The colour follows the class of the parameter and not the variant's rarity, which is 1 in
    // all these cases. Legend 41 picks its text by state less 2, so state 3 reads the key that
    // ends in 41_1_tt.
    const Case cases[] = {
        {"cooldown, level 2", new KryCardMagicParam("p", 24), 3, "Cooldown 20.0% shorter", 0xFF7AA9FF},
        {"health, level 3", new KryCardMagicParam("p", 19), 4, "+3 health", 0xFF7AA9FF},
        {"no value", new KryCardMagicParam("p", 6), 2, "Ghosts hit softer", 0xFF7AA9FF},
        {"legend 88, level 1", new KryCardUniversalParam("u", 88), 2, "9 hits, 3.0%", 0xFFBB64F5},
        {"legend 91 shows the text of 90", new KryCardUniversalParam("u", 91), 3, "Ninety: 18 / 6.0%", 0xFFBB64F5},
        {"legend 47", new KryCardUniversalParam("u", 47), 2, "Forty-seven", 0xFFBB64F5},
        {"legend 41 by level", new KryCardUniversalParam("u", 41), 3, "Legend 41 at level 2", 0xFFBB64F5},
        {"the haggle at level 2", new KryCardParamPortalHaggle("h"), 3, "Haggle 50%", 0xFFBB64F5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // This variant is not put on a card, so the reference held here is what keeps it alive
        // while its lines are made.
        Vek::RefPtr<KryCardVariant> v(Variant(1, c.m_State, {}));
        v->InsertObject(c.m_Param, VEK_GROUP_DEFAULT, 1);
        Vek::ToolTip tooltip;
        v->AddTooltipLines(&tooltip, nullptr, 0);
        ASSERT_EQ(Lines(tooltip), std::vector<std::string>{c.m_Line});
        auto* line = static_cast<Vek::ToolTipText*>(tooltip.m_Lines[0]);
        EXPECT_EQ(line->m_Color.m_Value, c.m_Colour);
        EXPECT_EQ(line->m_FontIndex, 8);
        EXPECT_EQ(line->m_TextFlags, 20);
    }
}

}  // namespace
}  // namespace KryTest

namespace KryTest {
namespace {

// The level of the retired variant is carried over to a new draw, while a variant that pairs such
// a kind with another one stays as it is.
TEST_F(CardVariantTest, RetiredMagicVariantsAreDrawnAnewWhenTheHeroIsLoaded) {
    // A magic variant of only a family's damage reduction (kinds 4 to 17) is retired.
    auto* artifact = Found<KryArtifactCard>(24, 2, 1);
    KryCardVariant* retired = Variant(1, 3, {6});
    KryCardVariant* kept = Variant(1, 2, {6, 19});
    artifact->InsertObject(retired, VEK_GROUP_DEFAULT, 1);
    artifact->InsertObject(kept, VEK_GROUP_DEFAULT, 1);
    // The card lets go of the retired variant during the reroll. This reference keeps the object
    // alive, so that its cleared card can still be checked afterwards.
    Vek::RefPtr<KryCardVariant> hold(retired);
    artifact->RerollRetiredMagicVariants();
    EXPECT_EQ(artifact->m_Slot, -1) << "it leaves its slot";
    EXPECT_FALSE(m_Hero->m_CardSlots[1]);
    EXPECT_FALSE(retired->GetCard());
    ASSERT_EQ(artifact->GetVariantCount(), 3u);
    // Before the reroll the order is common, retired, kept. Taking out the retired one moves the
    // kept one from index 2 to 1, and the new one is added behind it.
    KryCardVariant* fresh = artifact->VariantAt(2);
    EXPECT_EQ(fresh->m_Rarity, 1);
    EXPECT_EQ(fresh->m_State, 3) << "the retired variant's level";
    ASSERT_EQ(fresh->Params().size(), 1u);
    // The draw does not offer the kinds 4 to 17 alone, so a replacement cannot itself be due for
    // retirement the next time.
    EXPECT_TRUE(fresh->Params()[0]->m_Kind < 4 || fresh->Params()[0]->m_Kind > 17);
    EXPECT_EQ(artifact->VariantAt(1), kept) << "two properties are not retired";
}

}  // namespace
}  // namespace KryTest
