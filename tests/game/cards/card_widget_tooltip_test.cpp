// The card widget's pricing and comparing tooltips and its rune places: the
// rune cost icons and the gold line, a translation's tooltip widening, the
// level-change copy, the vote timer, and the runes that widgets hold.

#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "tests/game/cards/card_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

std::vector<std::string> Texts(Vek::ToolTip& tooltip) {
    std::vector<std::string> out;
    for (Vek::ToolTipContainer* line : tooltip.m_Lines)
        if (auto* text = dynamic_cast<Vek::ToolTipText*>(line)) out.push_back(text->m_Text.c_str());
    return out;
}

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
        m_Widget = nullptr;
        CardTest::TearDown();
    }
    Vek::RefPtr<KryCardWidget> m_Widget;
};

TEST_F(CardWidgetTooltipTest, RuneCostIconsShowWhatIsFreeAndTheGoldLineWhatIsMissing) {
    KryCard* card = Found(9, 2);
    KryCardVariant* v = card->GetCurrentVariant();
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
    EXPECT_EQ(Texts(t)[0], "Runes [moon\\sU|moon\\sU|moon\\sU|moon\\s[|moon\\s[]");
}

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
    Vek::Root::Get()->m_StringTable.m_Strings.erase(VekString("crd_9_ttip_width_off"));
}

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
        EXPECT_EQ(system.m_Content->m_Width, (360 * 2) + 60);
        // Title, the two headers side by side, then the price of an upgrade only.
        const size_t lines = system.m_Content->m_Lines.size();
        EXPECT_EQ(lines, downgrade ? 2u : 4u);
    }
    // A card at its top level has nothing left to pay.
    card->GetCurrentVariant()->SetState(4);
    m_Widget->ShowLevelChangeTooltip(0, 0, false);
    EXPECT_EQ(system.m_Content->m_Lines.size(), 2u);
}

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
        socket->AssignRune(3, false, false);
        EXPECT_EQ(m_Hero->m_RunesInUse[3], 1);
        Vek::RefPtr<KryCardWidget> sale(new KryCardWidget("sale"));
        sale->SetType(KryCardWidget::kTypeRune);
        sale->SetLocation(KryCardWidget::kLocationRuneSale);
        sale->AssignRune(3, false, false);
        EXPECT_EQ(m_Hero->m_RunesInUse[3], 1) << "the sale counts no rune in use";
        sale = nullptr;
        EXPECT_EQ(m_Hero->m_RunesInUse[3], 1);
    }
    EXPECT_EQ(m_Hero->m_RunesInUse[3], 0) << "a destroyed socket gives its rune back";
    // A spent rune leaves the stock; an empty socket spends nothing.
    Vek::RefPtr<KryCardWidget> socket(new KryCardWidget("socket"));
    socket->SetType(KryCardWidget::kTypeRune);
    socket->SetLocation(KryCardWidget::kLocationFuse);
    socket->AssignRune(3, false, false);
    socket->ConsumeRune();
    EXPECT_EQ(m_Hero->m_UpgradeCounters[3], 1);
    EXPECT_EQ(m_Hero->m_RunesInUse[3], 0);
    EXPECT_EQ(socket->m_Rune, 255);
    socket->ConsumeRune();
    EXPECT_EQ(m_Hero->m_UpgradeCounters[3], 1);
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
    EXPECT_TRUE(card->CanUpgrade(m_Hero.Get()));
    m_Hero->m_RunesInUse[0] = 1;
    EXPECT_FALSE(card->CanUpgrade(m_Hero.Get())) << "the rune a widget holds is not spare";
}

}  // namespace
}  // namespace KryTest
