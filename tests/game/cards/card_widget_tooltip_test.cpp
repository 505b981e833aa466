// The card widget's tooltips and its rune places: a bar card's title, level
// line, time left and reasons, the rune cost icons and the gold line, a
// translation's tooltip widening, the level-change copy, the vote timer, and
// the runes that widgets hold.

#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_params.h"
#include "game/cards/widget/kry_card_widget.h"
#include "tests/game/cards/card_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KryTest {
namespace {

// Collects the text lines in order and passes over containers that are not text, such as a pair of
// headers set side by side.
std::vector<std::string> Texts(Vek::ToolTip& tooltip) {
    std::vector<std::string> out;
    for (Vek::ToolTipContainer* line : tooltip.m_Lines)
        if (auto* text = dynamic_cast<Vek::ToolTipText*>(line)) out.push_back(text->m_Text.c_str());
    return out;
}

// Holds one widget per test and the short texts its tooltips are built from. The markers \1 to \5
// in a text are the places for values, so an expected line shows exactly what was put where.
class CardWidgetTooltipTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        SetTexts({{"crd_rune_0_ttip", "sun\\1"},
                  {"crd_rune_1_ttip", "moon\\1"},
                  {"crd_rune_5_ttip", "any\\1"},
                  {"crd_rune_upg_hld", "[\\1|\\2|\\3|\\4|\\5]"},
                  {"crd_cost", "Runes \\1"},
                  {"crd_gold", "Gold \\1"},
                  {"crd_upg_cost_no", "(\\1 missing)"},
                  {"crd_low", "Too low"}});
        m_Widget = new KryCardWidget("w");
    }
    void TearDown() override {
        // The widget goes before the fixture is taken down. One that holds a rune gives it back to
        // the hero when it is destroyed, so the hero still has to be there.
        m_Widget = nullptr;
        CardTest::TearDown();
    }
    Vek::RefPtr<KryCardWidget> m_Widget;
};

// A lower-bar widget's tooltip, with the texts of the language it reads.
class BarTooltipTest : public CardWidgetTooltipTest {
protected:
    void SetUp() override {
        // The base class comes first because it creates the widget that is set to the bar location
        // below.
        CardWidgetTooltipTest::SetUp();
        SetTexts({{"crd_9_full", "Heal"},
                  {"crd_9_name_gg", "m"},
                  {"crd_24_full", "Orb"},
                  {"crd_param_3_m", "Sharp"},
                  {"crd_param_7_m", "$of Fire"},
                  {"crd_leg_35_full", "Ember Orb"},
                  {"crd_leg_35_desc_core", "Forged in embers."},
                  {"crd_lvl_0", "\\1"},
                  {"crd_lvl_1", "\\1\\2"},
                  {"crd_lvl_2", "\\1\\2\\3"},
                  {"crd_level_ttip", "Level \\1 \\2 \\3"},
                  {"crd_rarity_0", "common"},
                  {"crd_rarity_1", "magic"},
                  {"crd_rarity_2", "legendary"},
                  {"crd_type_0", "artifact"},
                  {"crd_type_2", "spell"},
                  {"crd_effect_remaining_ttip", "\\1 s left"},
                  {"crd_general_cooldown", "Ready in \\1 s"},
                  {"crd_in_bar_rmb", "Right click"},
                  {"crd_generic_cannot_use", "Cannot be used now"},
                  {"crd_spell_no_mana", "No mana"},
                  {"crd_cannot_drink_potion_hp", "Health is full"},
                  {"crd_cannot_drink_potion_mana", "Mana is full"},
                  {"crd_amulet_disabled_insane", "Only in a fight"}});
        m_Widget->SetLocation(KryCardWidget::kLocationBar);
    }
    // The texts of the tooltip the widget shows for the card in the slot.
    std::vector<std::string> Lines(KryCard* card, s32 slot = 0) {
        // Each call has a tooltip system of its own, so the content can only come from this call.
        // The texts are copied out before the system goes.
        Vek::TooltipSystem system;
        m_Widget->SetCard(card);
        m_Widget->m_Slot = u8(slot);
        m_Widget->m_BarSlot = slot;
        m_Widget->ShowCardTooltip(0, 0);
        // If no tooltip was shown, the list is empty; callers that index into it have to check its
        // size first.
        return system.m_Content ? Texts(*system.m_Content) : std::vector<std::string>{};
    }
    // Compares whole lines and not parts of them, so marks or colour codes in a line have to be in
    // the expected text as well.
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(BarTooltipTest, TheTitleNamesTheVariantsWordsAndMarksItsLevel) {
    KryCard* heal = Found(9, 2, 0);
    // The lines are read before the magic variant is added, since the same card is changed
    // afterwards and could no longer show its common title.
    const std::vector<std::string> common = Lines(heal);
    heal->InsertObject(Variant(1, 3, {3, 7}), VEK_GROUP_DEFAULT, 1);
    // A new variant goes to the end of the list but does not become the current one by being
    // inserted, so it is chosen here by the last index.
    heal->SetCurrentVariant(heal->VariantAt(heal->GetVariantCount() - 1));
    const std::vector<std::string> magic = Lines(heal);
    KryCard* orb = Found(24, 2, 1);
    KryCardVariant* legend = Variant(2, 4, {});
    legend->InsertObject(new KryCardUniversalParam("KryCardUniversalParam_35", 35), VEK_GROUP_DEFAULT, 1);
    orb->InsertObject(legend, VEK_GROUP_DEFAULT, 1);
    orb->SetCurrentVariant(legend);
    const std::vector<std::string> legendary = Lines(orb, 1);
    struct Case {
        const std::vector<std::string>& lines;
        const char* title;
        const char* level;
        bool legendLine;
    } cases[] = {
        {common, "Heal ", "Level 1 common spell", false},
        {magic, "Sharp Heal of Fire \\s7\\s7", "Level 2 magic spell", false},
        {legendary, "Ember Orb \\s8\\s8\\s8", "Level 3 legendary artifact", true},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.lines.size(), 2u) << c.title;
        EXPECT_EQ(c.lines[0], c.title);
        EXPECT_EQ(c.lines[1], c.level);
        EXPECT_EQ(Has(c.lines, "Forged in embers."), c.legendLine) << c.title;
    }
}

TEST_F(BarTooltipTest, AnActiveCardTellsTheTimeItsEffectHasLeftAndARechargingOneItsWait) {
    // Fear: active 6 s at level 1, then a recharge of 8 s.
    auto* fear = Found<KrySpellCard>(19, 2, 0);
    // Opens the tooltip anew on each call, so changes to the two fractions are seen, and keeps
    // just the lines that speak of time.
    auto timeLines = [&] {
        std::vector<std::string> found;
        for (const std::string& line : Lines(fear))
            if (line.find("s left") != std::string::npos || line.find("Ready in") != std::string::npos)
                found.push_back(line);
        return found;
    };
    EXPECT_TRUE(timeLines().empty()) << "a ready card";
    fear->m_ActiveFraction = 0.75f;
    fear->m_RechargeFraction = 0.25f;
    // The fractions are the part still left: 0.75 of 6 seconds is 4.5. The recharge of 0.25, which
    // would be 2 seconds, stays hidden while the effect is active.
    EXPECT_EQ(timeLines(), std::vector<std::string>{"\\^FFFFFF4.5 s left"});
    fear->m_ActiveFraction = 0;
    fear->m_RechargeFraction = 0.75f;
    // With the effect over, the recharge counts: 0.75 of 8 seconds is 6.0.
    EXPECT_EQ(timeLines(), std::vector<std::string>{"Ready in 6.0 s"});
}

TEST_F(BarTooltipTest, ACardThatCannotBeUsedNowSaysWhy) {
    KryCard* health = Found(0, 2, 0);
    KryCard* rejuvenation = Found(10, 2, 1);
    KryCard* heal = Found(9, 2, 2);
    KryCard* ring = Found(6, 2, 3);
    struct Case {
        KryCard* card;
        s32 slot;
        u16 hp, mana;
        u8 difficulty;
        // The pairs enclose a limit: the spell costs 5 mana, so 4 is too little and 5 is enough.
        // For the rejuvenation both health and mana are full, and the line about mana is the one
        // shown.
        const char* line;
    } cases[] = {
        {health, 0, 10, 20, 0, "Health is full"},     {health, 0, 5, 20, 0, "Right click"},
        {rejuvenation, 1, 10, 20, 0, "Mana is full"}, {heal, 2, 10, 4, 0, "No mana"},
        {heal, 2, 10, 5, 0, "Right click"},           {ring, 3, 10, 20, 2, "Only in a fight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.card->GetCardId()) + " " + c.line);
        // All three values are set for each case, so that nothing is left over from the one
        // before.
        m_Hero->m_HitPoints = c.hp;
        m_Hero->m_Mana = c.mana;
        m_Hero->m_Difficulty = c.difficulty;
        const std::vector<std::string> lines = Lines(c.card, c.slot);
        EXPECT_TRUE(Has(lines, c.line));
        // The general line stands in for a missing reason. It must not appear beside a specific
        // one, nor on a card that can be used.
        EXPECT_FALSE(Has(lines, "Cannot be used now"));
    }
}

TEST_F(CardWidgetTooltipTest, RuneCostIconsShowWhatIsFreeAndTheGoldLineWhatIsMissing) {
    KryCard* card = Found(9, 2);
    KryCardVariant* v = card->GetCurrentVariant();
    // The row's own costs are cleared first, so that the expected icons depend on the numbers set
    // here and nothing else.
    std::fill(std::begin(v->m_Level2Cost), std::end(v->m_Level2Cost), u8(0));
    v->m_Level2Cost[KryCardVariant::kSun] = 2;
    v->m_Level2Cost[KryCardVariant::kAny] = 1;
    m_Hero->m_UpgradeCounters[0] = 2;
    m_Hero->m_RunesInUse[0] = 1;
    m_Hero->m_UpgradeCounters[1] = 3;
    m_Widget->SetCard(card);
    struct Case {
        u32 gold;
        const char* line;
    };
    for (const Case& c : {Case{100, "Gold 100"}, Case{99, "Gold (100 missing)"}}) {
        m_Hero->m_Gold = c.gold;
        Vek::ToolTip t;
        m_Widget->AddRuneCostLines("crd_low", "crd_cost", &t, 100, "crd_gold");
        // Sun free, sun missing (one of the two is held), any free (spare 0 + 3).
        EXPECT_EQ(Texts(t), (std::vector<std::string>{"Runes [sun\\sT|sun\\sZ|any\\sY||]", "Too low", c.line}));
    }
    // The step to level 3 prices its own runes; more than six never overrun.
    v->SetState(3);
    std::fill(std::begin(v->m_Level3Cost), std::end(v->m_Level3Cost), u8(0));
    v->m_Level3Cost[KryCardVariant::kMoon] = 9;
    Vek::ToolTip t;
    m_Widget->AddRuneCostLines(nullptr, "crd_cost", &t, 5, "crd_gold");
    // Nine moons are asked for and three are free, so three icons are U and the rest [. The text
    // has five places, which is where the list stops. The last ] closes the text and is not part
    // of an icon.
    EXPECT_EQ(Texts(t)[0], "Runes [moon\\sU|moon\\sU|moon\\sU|moon\\s[|moon\\s[]");
}

// The offset is read as a number and held between -180 and 400, so 99999 gives 400 and -5000 gives
// -180. A text that is no number counts as 0, like a missing key.
TEST_F(CardWidgetTooltipTest, ATranslationWidensATooltipWithinBounds) {
    KryCard* card = Found(9, 2);
    EXPECT_EQ(KryCardWidget::GetTooltipWidthOffset(card), 0) << "without the key";
    struct Case {
        const char* text;
        s32 offset;
    };
    for (const Case& c : {Case{"40", 40}, Case{"-30", -30}, Case{"wide", 0}, Case{"99999", 400}, Case{"-5000", -180}}) {
        SetTexts({{"crd_9_ttip_width_off", c.text}});
        EXPECT_EQ(KryCardWidget::GetTooltipWidthOffset(card), c.offset) << c.text;
    }
    // The key is taken out again, because the first check of this test holds only while the string
    // table has no such entry.
    Vek::Root::Get()->m_StringTable.m_Strings.erase(VekString("crd_9_ttip_width_off"));
}

// The other level is shown on a copy of the card. That copy must not take the card's place with
// the hero, and its changed level must not reach the original.
TEST_F(CardWidgetTooltipTest, TheLevelChangeTooltipComparesWithACopyTheCollectionDoesNotKeep) {
    Vek::TooltipSystem system;
    KryCard* card = Found(9, 3);
    m_Widget->SetCard(card);
    for (bool downgrade : {false, true}) {
        SCOPED_TRACE(downgrade);
        m_Widget->ShowLevelChangeTooltip(0, 0, downgrade);
        ASSERT_TRUE(system.m_Content);
        EXPECT_EQ(m_Hero->GetCardById(9), static_cast<IKryCard*>(card)) << "the hero's card stays his";
        EXPECT_EQ(card->GetCurrentVariant()->GetState(), 3);
        // Two tooltips of 360 stand side by side with 60 more in width, 780 in all.
        EXPECT_EQ(system.m_Content->m_Width, (360 * 2) + 60);
        // Title, the two headers side by side, then the price of an upgrade only.
        const size_t lines = system.m_Content->m_Lines.size();
        // The two headers count as a single line. An upgrade adds two lines of price, one for
        // runes and one for gold, which makes four; a downgrade stops at two.
        EXPECT_EQ(lines, downgrade ? 2u : 4u);
    }
    // A card at its top level has nothing left to pay.
    card->GetCurrentVariant()->SetState(4);
    m_Widget->ShowLevelChangeTooltip(0, 0, false);
    EXPECT_EQ(system.m_Content->m_Lines.size(), 2u);
}

// Fractions of a second are dropped and not rounded: 65.7 is one minute and 5 seconds, with the
// seconds padded to two digits. Times below zero show as 0:00.
TEST_F(CardWidgetTooltipTest, TheVoteTimerShowsWholeMinutesAndSeconds) {
    EXPECT_EQ(KryCardWidget::VoteTime(65.7f), "1:05");
    EXPECT_EQ(KryCardWidget::VoteTime(0.4f), "0:00");
    EXPECT_EQ(KryCardWidget::VoteTime(-3.0f), "0:00");
}

TEST_F(CardWidgetTooltipTest, RuneWidgetsCountTheRunesTheyHoldAndGiveThemBack) {
    m_Hero->m_UpgradeCounters[3] = 2;
    {
        Vek::RefPtr<KryCardWidget> socket(new KryCardWidget("socket"));
        socket->SetType(KryCardWidget::kTypeRune);
        socket->SetLocation(KryCardWidget::kLocationFuse);
        // Type and location are set before the rune, since the location decides whether the rune
        // counts as in use. A fuse socket counts it, a sale does not.
        socket->AssignRune(3, false, false);
        EXPECT_EQ(m_Hero->m_RunesInUse[3], 1);
        Vek::RefPtr<KryCardWidget> sale(new KryCardWidget("sale"));
        sale->SetType(KryCardWidget::kTypeRune);
        sale->SetLocation(KryCardWidget::kLocationRuneSale);
        sale->AssignRune(3, false, false);
        EXPECT_EQ(m_Hero->m_RunesInUse[3], 1) << "the sale counts no rune in use";
        // The sale goes while the socket still holds its rune of the same kind. Giving back a rune
        // that the sale had not counted would wrongly free the socket's.
        sale = nullptr;
        EXPECT_EQ(m_Hero->m_RunesInUse[3], 1);
    }
    EXPECT_EQ(m_Hero->m_RunesInUse[3], 0) << "a destroyed socket gives its rune back";
    // A spent rune leaves the stock; an empty socket spends nothing.
    Vek::RefPtr<KryCardWidget> socket(new KryCardWidget("socket"));
    socket->SetType(KryCardWidget::kTypeRune);
    socket->SetLocation(KryCardWidget::kLocationFuse);
    socket->AssignRune(3, false, false);
    // Spending lowers both numbers, the stock from 2 to 1 and the runes in use from 1 to 0, and
    // leaves the socket at 255, the value for no rune.
    socket->ConsumeRune();
    EXPECT_EQ(m_Hero->m_UpgradeCounters[3], 1);
    EXPECT_EQ(m_Hero->m_RunesInUse[3], 0);
    EXPECT_EQ(socket->m_Rune, 255);
    socket->ConsumeRune();
    EXPECT_EQ(m_Hero->m_UpgradeCounters[3], 1);
    // The socket is empty already, so clearing it once more must not give back a rune a second
    // time.
    socket->AssignRune(255, false, false);
    EXPECT_EQ(m_Hero->m_RunesInUse[3], 0) << "never below 0";
}

TEST_F(CardWidgetTooltipTest, AnUpgradeCountsTheRunesInUseAsTaken) {
    KryCard* card = Found(9, 2);
    KryCardVariant* v = card->GetCurrentVariant();
    std::fill(std::begin(v->m_Level2Cost), std::end(v->m_Level2Cost), u8(0));
    v->m_Level2Cost[KryCardVariant::kSun] = 1;
    v->m_Level2Cost[KryCardVariant::kAny] = 1;
    m_Hero->m_UpgradeCounters[0] = 2;
    // One sun pays the sun cost and the second one the "any" cost. Once a widget holds one of
    // them, the remaining sun covers the first cost and nothing is left for the other.
    EXPECT_TRUE(card->CanUpgrade(m_Hero.Get()));
    m_Hero->m_RunesInUse[0] = 1;
    EXPECT_FALSE(card->CanUpgrade(m_Hero.Get())) << "the rune a widget holds is not spare";
}

}  // namespace
}  // namespace KryTest
