// Buying item card charges: each charge costs the card's charge cost, the
// gold never goes below 0, a full card takes none, a full charge buys what
// the gold covers, and the collected adjusted gold falls with each charge
// except in mode 2. The charging page: its grid, its apply button and the
// card's right click.

#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/hud/kry_gui_layer.h"
#include "game/npc/kry_card_charging.h"
#include "game/npc/kry_gui_charge_widget.h"
#include "game/npc/kry_gui_npc_frame.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class CardChargingTest : public KryTest::HudLayerTest {
protected:
    // The tables are loaded before any test body runs, because the tests create cards from them
    // through the hero.
    CardChargingTest() : HudLayerTest({"common", "kry_demo"}) { m_Game->LoadTables(); }
    // Gives the hero's card of id 0 in variant state 2, or null when that is no KryCard, so
    // callers assert the result before using it.
    KryCard* Potion() {
        auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(0));
        if (card) card->SetVariantState(2, nullptr);
        return card;
    }
};

TEST_F(CardChargingTest, ChargesCostGoldUpToTheMaximum) {
    // One purchase per row: full picks KryChargeFull over KryChargeOne, and bought is the number
    // of charges expected from it.
    struct Case {
        const char* what;
        u32 goldInCharges;  // the gold, in charge costs, plus 1
        s32 chargesBelowCap;
        bool full;
        u32 bought;
    };
    const Case cases[] = {
        {"one charge", 3, 2, false, 1},          {"the gold covers two of three", 2, 3, true, 2},
        {"too little gold", 0, 2, true, 0},      {"a full card", 5, 0, false, 0},
        {"fills to the maximum", 9, 3, true, 3},
    };
    for (const Case& c : cases) {
        KryCard* card = Potion();
        ASSERT_TRUE(card);
        const u32 cost = card->GetChargeCost(), cap = card->GetChargeCap();
        ASSERT_GT(cost, 0u);
        // Charges are set relative to the card's own cap, so the rows hold whatever the tables
        // say, as long as the cap is at least 3, the largest distance used.
        card->SetCharges(u8(cap - u32(c.chargesBelowCap)));
        // The odd coin shows that leftovers are kept. With a cost of 10, a row of 2 gives 21 gold,
        // which pays for two charges and leaves 1; a row of 0 gives 9, one coin short of a charge.
        m_Hero->m_Gold = cost * c.goldInCharges + (c.goldInCharges == 0 ? cost - 1 : 1);
        m_Hero->m_CollectedAdjGold = 100000;
        m_Hero->m_ChargeGold = 0;
        const u32 gold = m_Hero->m_Gold;
        // Both calls are brought to a count of charges, so the checks below serve either. In the
        // row of two out of three, bought is 2, the card ends at cap - 1 and m_ChargeGold at twice
        // the cost.
        const u32 bought = c.full ? KryChargeFull(m_Hero.Get(), card) : u32(KryChargeOne(m_Hero.Get(), card));
        EXPECT_EQ(bought, c.bought) << c.what;
        EXPECT_EQ(m_Hero->m_Gold, gold - bought * cost) << c.what;
        EXPECT_EQ(card->GetCharges(), cap - u32(c.chargesBelowCap) + bought) << c.what;
        EXPECT_EQ(m_Hero->m_ChargeGold, bought * cost) << c.what;
        // Only an upper bound: the adjusted gold must not rise, but the size of its fall is not
        // pinned down here.
        EXPECT_LE(m_Hero->m_CollectedAdjGold, 100000u) << c.what;
    }
}

TEST_F(CardChargingTest, ModeTwoLeavesTheAdjustedGold) {
    KryCard* card = Potion();
    ASSERT_TRUE(card);
    card->SetCharges(0);
    m_Hero->m_Gold = card->GetChargeCost();
    m_Hero->m_CollectedAdjGold = 5000;
    m_Hero->m_ModeFlag = 2;
    // The purchase has to succeed, since an unchanged adjusted gold after a refused charge would
    // prove nothing about the mode.
    ASSERT_TRUE(KryChargeOne(m_Hero.Get(), card));
    EXPECT_EQ(m_Hero->m_CollectedAdjGold, 5000u);
}

}  // namespace

// The charging page as the fortune teller's window shows it.
namespace {

class ChargePageTest : public KryTest::HudLayerTest {
protected:
    ChargePageTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        m_Game->LoadTables();
        Vek::Root::Get()->LoadStringTable("kry_demo_cards.utf8");
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        m_Hero->m_Level = 30;
        m_Hero->m_Gold = 0;
        // Takes the first nine item cards, by ascending id, that cost gold and hold at least two
        // charges; ids that give no KryCard are skipped. Nine is enough to start a third row of
        // four.
        for (u32 id = 0; id < 64 && m_Items.size() < 9; ++id) {
            auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id));
            if (!card) continue;
            card->SetVariantState(2, nullptr);
            if (card->GetCardKind() == kKryItemCard && card->GetChargeCap() >= 2 && card->GetChargeCost() > 0) {
                // Empty and with a requirement of 1 against the hero's level 30, so every
                // collected card starts out chargeable and a test changes only what it examines.
                card->SetCharges(0);
                card->m_Req = 1;
                m_Items.push_back(card);
            }
        }
    }
    // The window and the page leave the HUD while their references are still held, and both go
    // before the hero's cards are reset, because their widgets point at those cards.
    ~ChargePageTest() override {
        if (m_Window) m_Hud->RemoveObject(m_Window.Get());
        if (m_Page) m_Hud->RemoveObject(m_Page.Get());
        m_Window = nullptr;
        m_Page = nullptr;
        m_Hero->ResetCardsAndSlots();
    }
    // Replaces any page opened earlier, so a test can call it repeatedly; pointers into the
    // previous page must not be used afterwards. Null means that the layout did not open or its
    // root is not a charge widget.
    KryGUIChargeWidget* Open() {
        if (m_Page) m_Hud->RemoveObject(m_Page.Get());
        m_Page = nullptr;
        Vek::File* file = Vek::Root::Get()->OpenFile(VekString(KryGUIChargeWidget::kLayoutFile), true);
        if (!file) return nullptr;
        Vek::GUIWidget* widget = Vek::LoadGUIWidget(file);
        file->Release();
        m_Page = widget;
        // Drops the loader's reference; m_Page holds its own from the line above and keeps the
        // returned raw pointer valid.
        if (widget) widget->Release();
        if (!Vek::VekCast<KryGUIChargeWidget>(widget)) return nullptr;
        m_Hud->InsertObject(widget, VEK_GROUP_DEFAULT, 0);
        Frame(1.0f / 60);
        return Vek::VekCast<KryGUIChargeWidget>(widget);
    }
    // Lists the card widgets in the section's member order, which the tests read as the display
    // order. It is a snapshot, so it has to be fetched again after a rebuild.
    std::vector<KryCardWidget*> Grid(KryGUIChargeWidget* page) const {
        std::vector<KryCardWidget*> out;
        if (KryGUIListBoxSection* items = page->m_Items.Get())
            for (Vek::GUIWidget* w : items->m_Widgets.Members())
                if (auto* cw = Vek::VekCast<KryCardWidget>(w)) out.push_back(cw);
        return out;
    }
    static Vek::GUIButton* Apply(KryGUIChargeWidget* page) { return KryGuiChild<Vek::GUIButton>(page, "buy_upgr"); }
    static std::string Text(Vek::GUIWidget* parent, const char* name) {
        auto* text = KryGuiChild<Vek::GUITextWidget>(parent, name);
        return text ? std::string(text->GetLabel().c_str()) : "<none>";
    }
    static std::string String(const char* key) { return Vek::Root::Get()->GetString(VekString(key)).c_str(); }
    // Hands the event straight to the page, without any cursor or key input.
    void Send(KryGUIChargeWidget* page, s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        page->OnEvent(event);
    }

    std::vector<KryCard*> m_Items;
    Vek::RefPtr<Vek::GUIWidget> m_Page;
    Vek::RefPtr<KryGUINPCFrame> m_Window;
};

// The grid's filter and order: four to a row, cards in the bar first, full
// cards only with the box ticked (greyed), a magic card only from its level.
TEST_F(ChargePageTest, TheGridListsTheItemCardsThatTakeACharge) {
    ASSERT_EQ(m_Items.size(), 9u);
    // The last card goes into the bar and must therefore move to the front, which pushes
    // m_Items[0] to the second place.
    m_Items[8]->SetSlot(3);
    KryGUIChargeWidget* page = Open();
    ASSERT_TRUE(page);
    std::vector<KryCardWidget*> grid = Grid(page);
    ASSERT_EQ(grid.size(), 9u);
    EXPECT_EQ(page->m_Listed, 9);
    // Rows are 180 units high: nine cards make three rows, 3 * 180 = 540. Index 5 is the second
    // row's second card at y 260, index 8 opens the third row at 440.
    EXPECT_EQ(page->m_Items->m_Size.m_Y, 540.0f);
    EXPECT_EQ(grid[0]->GetCard(), m_Items[8]);
    EXPECT_EQ(grid[1]->GetCard(), m_Items[0]);
    EXPECT_EQ(grid[5]->m_Position.m_X, 200.0f);
    EXPECT_EQ(grid[5]->m_Position.m_Y, 260.0f);
    EXPECT_EQ(grid[8]->m_Position.m_Y, 440.0f);
    // The hero has no gold at this point, so m_Chargeable counts cards with room and a met level,
    // not what can be paid for.
    EXPECT_EQ(page->m_Chargeable, 9);

    KryCard* full = m_Items[0];
    full->SetCharges(u8(full->GetChargeCap()));
    KryCardVariant* magic = m_Items[1]->GetCurrentVariant();
    ASSERT_TRUE(magic);
    magic->m_Rarity = 1;
    // The card stays out although 28 is below the hero's level 30, so for this rarity m_Req alone
    // does not decide the listing.
    m_Items[1]->m_Req = 28;
    // A normal card above the hero's level is listed but cannot be charged.
    m_Items[2]->m_Req = 31;
    Send(page, KryGUIChargeWidget::kEventRebuild);
    grid = Grid(page);
    // Captures grid by reference, so it searches whatever list was fetched last.
    auto listed = [&](const KryCard* card) {
        return std::find_if(grid.begin(), grid.end(), [&](KryCardWidget* w) { return w->GetCard() == card; });
    };
    EXPECT_EQ(listed(full), grid.end());
    EXPECT_EQ(listed(m_Items[1]), grid.end());
    EXPECT_NE(listed(m_Items[2]), grid.end());
    // Nine less the full card, the magic card and the one above the hero's level. Seven are still
    // listed, which makes two rows and a height of 360.
    EXPECT_EQ(page->m_Chargeable, 6);
    EXPECT_EQ(page->m_Items->m_Size.m_Y, 360.0f);

    page->m_AllCards->m_Checked = true;
    Send(page, KryGUIChargeWidget::kEventRebuild);
    grid = Grid(page);
    // Asserted rather than expected, because the next lines dereference the iterator.
    ASSERT_NE(listed(full), grid.end());
    EXPECT_TRUE((*listed(full))->m_Flags & KryCardWidget::kFlagLevelTintAlways);
    EXPECT_FALSE((*listed(full))->m_Flags & KryCardWidget::kFlagHoverGlow);
    EXPECT_FALSE((*listed(m_Items[3]))->m_Flags & KryCardWidget::kFlagLevelTintAlways);
}

// The apply button and the none line for a hero without cards to charge,
// one short of gold, and one who can pay; the button buys one charge.
TEST_F(ChargePageTest, TheApplyButtonSaysWhyItCannotChargeAndBuysOneCharge) {
    ASSERT_GE(m_Items.size(), 1u);
    KryCard* card = m_Items[0];
    const u32 cost = card->GetChargeCost();
    struct Case {
        const char* what;
        bool cardsLeft;
        u32 gold;
        bool pick;
        const char* tooltip;
        bool enabled, active, none;
    };
    // The enabled flag and the style's active flag are separate: with every card full or nothing
    // picked the button is disabled yet styled active, and only the lack of gold turns both off. A
    // null tooltip stands for an empty one.
    const Case cases[] = {
        {"every card full", false, 100000, false, "wnd_charge_btn_allmax_ttip", false, true, true},
        {"too little gold", true, cost - 1, true, "wnd_charge_btn_nocash_ttip", false, false, false},
        {"nothing picked", true, cost, false, nullptr, false, true, false},
        {"gold for the picked card", true, cost, true, nullptr, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Charges and gold are set before the page opens, so its first count already sees them.
        for (KryCard* item : m_Items) item->SetCharges(c.cardsLeft ? 0 : u8(item->GetChargeCap()));
        m_Hero->m_Gold = c.gold;
        KryGUIChargeWidget* page = Open();
        ASSERT_TRUE(page);
        std::vector<KryCardWidget*> grid = Grid(page);
        if (c.pick) {
            ASSERT_FALSE(grid.empty());
            m_Hud->SetHeldCard(grid[0]);
        }
        // The page needs a frame after the held card changes before its button is read.
        Frame(1.0f / 60);
        Vek::GUIButton* apply = Apply(page);
        ASSERT_TRUE(apply);
        EXPECT_EQ(std::string(apply->GetTooltipText().c_str()), c.tooltip ? String(c.tooltip) : "");
        EXPECT_EQ(apply->m_Enabled, c.enabled);
        auto* style = KryGuiChild<KryGUIButtonParam>(apply, "style");
        ASSERT_TRUE(style);
        EXPECT_EQ(style->m_Active, c.active);
        EXPECT_EQ(Text(apply, "label"), String(c.pick ? "wnd_charge_apply_btn" : "wnd_charge_apply_btn_pick"));
        EXPECT_EQ(Text(apply, "cost").empty(), !c.pick);
        // The none line is hidden through the alpha in the colour's top byte: 192 when shown, 0
        // when not.
        EXPECT_EQ(page->m_NoneLabel->m_Color.m_Value >> 24, c.none ? 192u : 0u);
        // Only the last row gets here, and it has a picked card. Its gold equals the cost exactly,
        // so one charge leaves 0 gold and nothing affordable.
        if (c.enabled) {
            const u8 charges = grid[0]->GetCard()->GetCharges();
            Send(page, KryGUIChargeWidget::kEventChargeOne);
            EXPECT_EQ(grid[0]->GetCard()->GetCharges(), charges + 1);
            EXPECT_EQ(m_Hero->m_Gold, 0u);
            EXPECT_EQ(page->m_Affordable, 0);
        }
        // Let go of the widget before the next round's Open removes the page it belongs to.
        m_Hud->SetHeldCard(nullptr);
    }
}

// A right click on a card of the grid fills it as far as the gold goes and
// the page counts again; the window's fortune teller opens the page.
TEST_F(ChargePageTest, ARightClickFillsTheCardAndTheFortuneTellerOpensThePage) {
    ASSERT_GE(m_Items.size(), 1u);
    KryCard* card = m_Items[0];
    ASSERT_GE(card->GetChargeCap(), 4u);
    card->SetCharges(u8(card->GetChargeCap() - 3));
    // Gold for two and a half charges on a card that lacks three: at a cost of 10 that is 25 gold,
    // so two are bought, 5 remain and the card stops one below its cap.
    m_Hero->m_Gold = 2 * card->GetChargeCost() + card->GetChargeCost() / 2;
    KryGUIChargeWidget* page = Open();
    ASSERT_TRUE(page);
    EXPECT_GE(page->m_Affordable, 1);
    KryCardWidget* widget = Grid(page).at(0);
    ASSERT_EQ(widget->GetCard(), card);
    // The held widget tells the hook which card to fill, so it is set before the call.
    m_Hud->SetHeldCard(widget);
    auto charge = KryGetCardScreenHooks().m_Charge;
    ASSERT_TRUE(charge);
    charge(0);
    EXPECT_EQ(card->GetCharges(), card->GetChargeCap() - 1);
    EXPECT_LT(m_Hero->m_Gold, card->GetChargeCost());
    // No rebuild event was sent, so the count has to be refreshed by the charge itself.
    EXPECT_EQ(page->m_Affordable, 0);
    m_Hud->SetHeldCard(nullptr);
    // The test's own page goes first, so that the page found further down is the one the window
    // opened.
    m_Hud->RemoveObject(m_Page.Get());
    m_Page = nullptr;

    m_Window = new KryGUINPCFrame(VekString("NPC"), false);
    m_Hud->InsertObject(m_Window.Get(), KryGUILayer::kGroupObjects, 0);
    m_Window->SelectNPC(3, 0, false, false);
    Vek::GUINotifyEvent open(12, nullptr);
    m_Window->OnEvent(open);
    // Waits for the page to turn, but at most 20 frames of 0.1 s, so a turn that never ends fails
    // the checks instead of hanging the test.
    for (int i = 0; i < 20 && m_Window->IsPageTurning(); ++i) Frame(0.1f);
    Frame(1.0f / 60);
    KryGUIChargeWidget* shown = KryGUIChargeWidget::Get();
    ASSERT_TRUE(shown);
    EXPECT_EQ(KryGuiChild<Vek::GUIWidget>(m_Window.Get(), "npc_layout"), shown);
    EXPECT_FALSE(Grid(shown).empty());
}

}  // namespace
