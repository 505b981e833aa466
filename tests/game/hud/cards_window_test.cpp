// The cards window over a warrior's collection on the offscreen GL device:
// its panes, tabs and scroll, what the level and the cards ask of it,
// which card may go to which bar slot (the artifacts' mana), the variant
// picker and its warning, the base of the town's panels, and the open
// window as drawn.

#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/kry_cards_startup.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/cards/kry_card_variant_frame.h"
#include "game/gui/cards/kry_gui_card_pane.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/cards/kry_variant_change_warning.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/gui/widgets/kry_gui_tabs.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "tests/game/hud/hud_cards_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class CardsWindowTest : public HudCardsGlTest {
protected:
    void SetUp() override {
        HudCardsGlTest::SetUp();
        m_Hero->m_Level = 20;
        MakeBar();
    }
    void TearDown() override {
        m_Window = nullptr;
        HudCardsGlTest::TearDown();
    }
    // The card of the id at a card level (0: unidentified).
    KryCard* Card(u32 id, u8 level) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->GetCardById(id) ? m_Hero->GetCardById(id) : m_Hero->CreateCard(id));
        if (!card) return nullptr;
        // A card without a variant gets a common one first.
        if (!card->GetCurrentVariant()) card->SetVariantState(2, nullptr);
        card->SetVariantState(u8(level + 1), nullptr);
        return card;
    }
    // As the lower bar's cards button opens it.
    KryGUICardsFrame* Open() {
        m_Layer->OpenCardsFrame();
        m_Window = KryGUICardsFrame::Get();
        for (int i = 0; i < 30; ++i) Frame();
        return m_Window.Get();
    }
    // Picks the widget up and lets it go over the point.
    void Drag(KryCardWidget* from, f32 x, f32 y) {
        Vek::InputState& in = Vek::Root::Get()->m_Input;
        Cursor(from->m_ScreenPos.m_X, from->m_ScreenPos.m_Y);
        Frame();
        in.PressKey(Vek::VK_LBUTTON);
        Frame();
        for (int i = 1; i <= 10; ++i) {
            const f32 t = f32(i) / 10;
            Cursor(from->m_ScreenPos.m_X + (x - from->m_ScreenPos.m_X) * t,
                   from->m_ScreenPos.m_Y + (y - from->m_ScreenPos.m_Y) * t);
            Frame();
        }
        in.ReleaseKey(Vek::VK_LBUTTON);
        Frame();
        for (int i = 0; i < 20; ++i) Frame();
    }
    KryCardWidget* BarSlot(u32 slot) { return m_Bar->GetSlot(slot); }

    Vek::RefPtr<KryGUICardsFrame> m_Window;
};

// A kind pane grows by rows of six (narrow) cards: 50 empty, one row 200, a
// card past a full row a second row; the upgrade panes' rows are taller.
TEST_F(CardsWindowTest, APaneGrowsByRowsOfCards) {
    struct Case {
        s32 m_Pane;
        s32 m_Cards;
        f32 m_Height;
    };
    // The window's 755-wide layout on a screen of 1920 x 1080 holds nine a row.
    const Case cases[] = {{KryGUICardPane::kItems, 0, 50},          {KryGUICardPane::kItems, 1, 200},
                          {KryGUICardPane::kItems, 9, 200},         {KryGUICardPane::kItems, 10, 350},
                          {KryGUICardPane::kUpgradeLocked, 1, 215}, {KryGUICardPane::kUpgradeLocked, 10, 380},
                          {KryGUICardPane::kSpells, 0, 80}};
    for (const Case& c : cases) {
        Vek::RefPtr<KryGUICardPane> pane(new KryGUICardPane("pane"));
        pane->Build(c.m_Pane);
        pane->m_CardCount = c.m_Cards;
        pane->LayoutCards();
        EXPECT_EQ(pane->m_Size.m_Y, c.m_Height) << "pane " << c.m_Pane << " with " << c.m_Cards << " cards";
    }
}

// The kind panes list every card of their kind, an unidentified one too;
// the upgrade panes only identified cards, each in one of them.
TEST_F(CardsWindowTest, TheCardsStandInThePanesOfTheirKindAndLevel) {
    KryCard* potion = Card(0, 1);
    KryCard* ring = Card(6, 3);
    KryCard* hidden = Card(1, 0);
    ASSERT_TRUE(potion && ring && hidden);
    KryGUICardsFrame* w = Open();
    EXPECT_TRUE(w->GetPane(KryGUICardPane::kItems)->FindCardWidget(potion));
    EXPECT_TRUE(w->GetPane(KryGUICardPane::kItems)->FindCardWidget(hidden)) << "unidentified cards are listed";
    EXPECT_TRUE(w->GetPane(KryGUICardPane::kArtifacts)->FindCardWidget(ring));
    EXPECT_FALSE(w->GetPane(KryGUICardPane::kArtifacts)->FindCardWidget(potion));
    EXPECT_TRUE(w->GetPane(KryGUICardPane::kMaxLevel)->FindCardWidget(ring));
    for (s32 p = KryGUICardPane::kUpgradeReady; p <= KryGUICardPane::kMaxLevel; ++p)
        EXPECT_FALSE(w->GetPane(p)->FindCardWidget(hidden)) << "pane " << p;
    EXPECT_EQ(w->FindCardWidget(ring), w->GetPane(KryGUICardPane::kArtifacts)->FindCardWidget(ring));
    // The specials pane keeps its plain unidentified widget without unidentified cards.
    KryGUICardPane* specials = w->GetPane(KryGUICardPane::kSpecials);
    EXPECT_TRUE(specials->FindUnidentifiedWidget(false));
    for (u8 rune = 0; rune < 5; ++rune) EXPECT_TRUE(specials->FindRuneSlot(rune)) << "rune " << int(rune);
    // The all-cards tab counts the identified cards of the kinds.
    EXPECT_EQ(w->m_CardTotal, 3);
    EXPECT_EQ(w->m_IdentifiedTotal, 2);
}

// A rune type 5 asks for rune 0 or 1, whichever has more unassigned.
TEST_F(CardsWindowTest, TheFreeRuneSlotIsTheTypeWithRunesLeft) {
    KryGUICardsFrame* w = Open();
    KryGUICardPane* specials = w->GetPane(KryGUICardPane::kSpecials);
    struct Case {
        u16 m_Zero, m_One;
        u8 m_Type;
        bool m_Force;
        s32 m_Expected;  // the slot's rune type, -1 none
    };
    const Case cases[] = {{2, 3, 5, false, 1},  {3, 2, 5, false, 0}, {2, 2, 5, false, 0},  {0, 3, 5, false, 1},
                          {0, 0, 5, false, -1}, {0, 0, 5, true, 0},  {0, 0, 3, false, -1}, {0, 0, 3, true, 3}};
    for (const Case& c : cases) {
        m_Hero->m_UpgradeCounters[0] = c.m_Zero;
        m_Hero->m_UpgradeCounters[1] = c.m_One;
        KryCardWidget* got = w->FindFreeSlotWidget(c.m_Type, c.m_Force);
        KryCardWidget* expected = c.m_Expected < 0 ? nullptr : specials->FindRuneSlot(u8(c.m_Expected));
        EXPECT_EQ(got, expected) << c.m_Zero << "/" << c.m_One << " type " << int(c.m_Type) << " force " << c.m_Force;
    }
    // Runes in use are not free.
    m_Hero->m_UpgradeCounters[0] = 1;
    m_Hero->m_RunesInUse[0] = 1;
    EXPECT_EQ(w->FindFreeSlotWidget(0, false), nullptr);
}

// The upgrades tab: gold once every card is at its last level, an empty
// count without cards ready; a short collection leaves the scroll bar off.
TEST_F(CardsWindowTest, TheUpgradesTabTellsWhatCanBeUpgraded) {
    Card(6, 3);
    KryGUICardsFrame* w = Open();
    EXPECT_EQ(w->UpgradeTabColour(), KryGUICardsFrame::kTabAllUpgraded);
    EXPECT_EQ(w->m_UpgradeTabColour, KryGUICardsFrame::kTabAllUpgraded);
    KryGUITabsTab* upgrades = w->m_Tabs->FindTab(KryGUICardsFrame::kTabUpgrades);
    ASSERT_TRUE(upgrades);
    // Its icon, then the name without a count.
    EXPECT_EQ(upgrades->m_Label.find_first_of("0123456789", 3), std::string::npos) << upgrades->m_Label;
    Card(0, 1);
    w->Refresh();
    EXPECT_EQ(w->UpgradeTabColour(), KryGUICardsFrame::kTabNoUpgrade) << "the potion has runes to wait for";
    Vek::GUIScrollbar* bar = w->m_Scrollbar.Get();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->m_Enabled);
    EXPECT_EQ(bar->m_Total, u32(w->m_Size.m_Y - 150));
    EXPECT_EQ(w->GetScrollRange(), 0);
}

// A refresh held changes nothing; the next one after the hold rebuilds.
TEST_F(CardsWindowTest, ARefreshWaitsForTheHold) {
    KryGUICardsFrame* w = Open();
    // The card's change asks for a refresh too.
    w->m_RefreshHold = 1;
    KryCard* ring = Card(6, 3);
    w->Refresh();
    EXPECT_FALSE(w->GetPane(KryGUICardPane::kMaxLevel)->FindCardWidget(ring));
    w->m_RefreshHold = 0;
    w->Refresh();
    EXPECT_TRUE(w->GetPane(KryGUICardPane::kMaxLevel)->FindCardWidget(ring));
    EXPECT_TRUE(w->GetPane(KryGUICardPane::kArtifacts)->FindCardWidget(ring)) << "a new card shows in its kind";
}

// The level and the cards reach the open window through the HUD: the
// level sees it shown, a card changed shows at once, the upgrades tab is
// told, and the level closes it.
TEST_F(CardsWindowTest, TheLevelAndTheCardsReachTheOpenWindow) {
    KryGUICardsFrame* w = Open();
    KryHudWindow seen;
    ASSERT_TRUE(KryDungeonGame::Get().GetCardsWindow(seen));
    EXPECT_FLOAT_EQ(seen.m_Appearance, 1.0f);
    EXPECT_FALSE(seen.m_Disappearing);
    KryCard* ring = Card(6, 3);
    EXPECT_TRUE(w->GetPane(KryGUICardPane::kArtifacts)->FindCardWidget(ring)) << "shown without a refresh asked";
    ASSERT_TRUE(KryGetGameHooks().m_CardsWindowUpgradeTab);
    EXPECT_FALSE(KryGetGameHooks().m_CardsWindowUpgradeTab());
    w->m_Tabs->SelectTab(KryGUICardsFrame::kTabUpgrades);
    EXPECT_TRUE(KryGetGameHooks().m_CardsWindowUpgradeTab());
    KryDungeonGame::Get().CloseCardsWindow();
    ASSERT_TRUE(KryDungeonGame::Get().GetCardsWindow(seen));
    EXPECT_TRUE(seen.m_Disappearing);
}

// A card dragged from the collection takes the bar slot it is let go over,
// and a click on it in the bar sends it back; an artifact goes only while
// the free mana holds its reserve.
TEST_F(CardsWindowTest, ACardGoesFromTheCollectionIntoTheBarAndBack) {
    KryCard* potion = Card(0, 1);
    KryCard* ring = Card(8, 1);
    ASSERT_TRUE(potion && ring);
    KryGUICardsFrame* w = Open();
    KryCardWidget* fromPane = w->FindCardWidget(potion);
    ASSERT_TRUE(fromPane);
    Drag(fromPane, BarSlot(2)->m_ScreenPos.m_X, BarSlot(2)->m_ScreenPos.m_Y);
    EXPECT_EQ(m_Hero->m_CardSlots[2].Get(), potion);
    EXPECT_EQ(potion->m_Slot, 2);
    // Saved at once: here, without a save area, the player is asked.
    EXPECT_TRUE(m_Game->IsSavePromptOpen()) << "the card moved is saved";
    // A click on the bar card puts it back into the collection.
    Vek::InputState& in = Vek::Root::Get()->m_Input;
    Cursor(BarSlot(2)->m_ScreenPos.m_X, BarSlot(2)->m_ScreenPos.m_Y + 10);
    Frame();
    in.PressKey(Vek::VK_LBUTTON);
    Frame();
    in.ReleaseKey(Vek::VK_LBUTTON);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(m_Hero->m_CardSlots[2].Get());
    EXPECT_LT(potion->m_Slot, 0);
    // The ring of mana holds its reserve out of the hero's mana: refused
    // while the mana is one short of it.
    const u8 reserve = static_cast<KryArtifactCard*>(ring)->GetLevelValue(nullptr);
    ASSERT_GT(reserve, 1);
    m_Hero->m_MaxMana = m_Hero->m_Mana = u16(reserve - 1);
    m_Hero->m_ReservedMana = 0;
    KryCardWidget* ringWidget = w->FindCardWidget(ring);
    Drag(ringWidget, BarSlot(3)->m_ScreenPos.m_X, BarSlot(3)->m_ScreenPos.m_Y);
    EXPECT_FALSE(m_Hero->m_CardSlots[3].Get()) << "the mana cannot hold it";
    EXPECT_EQ(ringWidget->GetRefCount(), 1) << "the card flown back is held by its pane alone";
    m_Hero->m_MaxMana = m_Hero->m_Mana = 40;
    Drag(ringWidget, BarSlot(3)->m_ScreenPos.m_X, BarSlot(3)->m_ScreenPos.m_Y);
    EXPECT_EQ(m_Hero->m_CardSlots[3].Get(), ring);
    EXPECT_GE(m_Hero->m_ReservedMana, reserve);
}

// The picker lists the variants at a card level, normal, legendary then
// magic, five a row; the current one is held, and a choice becomes current.
TEST_F(CardsWindowTest, TheVariantPickerListsAndAppliesTheVariants) {
    KryCard* boots = Card(2, 1);
    ASSERT_TRUE(boots);
    KryCardVariant* common = boots->GetCurrentVariant();
    std::vector<KryCardVariant*> added;
    for (u8 rarity : {u8(1), u8(2), u8(1), u8(2), u8(1), u8(1), u8(2)}) {
        auto* v = new KryCardVariant(rarity == 1 ? "magic" : "legend");
        v->SetRarity(rarity);
        v->SetState(u8(added.size() == 6 ? 1 : 2));
        boots->InsertObject(v, VEK_GROUP_DEFAULT, 1);
        added.push_back(v);
    }
    boots->SetCurrentVariant(common);
    Vek::RefPtr<KryCardVariantFrame> picker(new KryCardVariantFrame("e3_participation"));
    ASSERT_TRUE(picker->m_Section.Get()) << "the frame file holds the list";
    picker->ShowVariants(boots);
    std::vector<KryCardWidget*> listed;
    for (Vek::GUIWidget* child : picker->m_Section->m_Widgets.Members())
        if (auto* c = Vek::VekCast<KryCardWidget>(child)) listed.push_back(c);
    ASSERT_EQ(listed.size(), 7u) << "the unidentified variant is not listed";
    EXPECT_EQ(listed[0]->GetShownVariant(), common);
    EXPECT_EQ(listed[1]->GetShownVariant()->GetRarity(), 2);
    EXPECT_EQ(listed[3]->GetShownVariant()->GetRarity(), 1);
    EXPECT_EQ(listed[5]->m_Position.m_Y, 260.0f) << "the sixth starts the second row";
    EXPECT_EQ(picker->m_Section->m_Size.m_Y, 2 * 180.0f + 20);
    EXPECT_EQ(m_Layer->GetHeldCard(), listed[0]);
    EXPECT_FALSE(m_Game->IsSavePromptOpen());
    picker->SelectVariant(listed[2]);
    EXPECT_EQ(boots->GetCurrentVariant(), listed[2]->GetShownVariant());
    // Saved at once: here, without a save area, the player is asked.
    EXPECT_TRUE(m_Game->IsSavePromptOpen()) << "the choice is saved";
    EXPECT_EQ(m_Layer->GetHeldCard(), listed[2]);
}

// The warning before an item card's charges end names the charges and the
// gold they give back; the insane mode gives none back and names no number.
TEST_F(CardsWindowTest, TheVariantWarningNamesTheChargesRefunded) {
    auto* potion = Vek::VekCast<KryItemCard>(Card(0, 1));
    ASSERT_TRUE(potion);
    potion->m_Charges = 3;
    const u32 price = potion->GetChargeCost();
    ASSERT_GT(price, 0u);
    const std::string text = KryVariantChangeWarning::BuildText(potion);
    EXPECT_NE(text.find(" 3 "), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(3 * price)), std::string::npos) << text;
    m_Hero->m_Difficulty = 2;
    std::string insane = KryVariantChangeWarning::BuildText(potion);
    insane.erase(insane.find("\\s1"), 3);
    EXPECT_EQ(insane.find_first_of("0123456789"), std::string::npos) << insane;
    Vek::RefPtr<Vek::SpriteInfoArray> icons = KryVariantChangeWarning::BuildIcons(potion);
    ASSERT_EQ(icons->m_Count, 2u);
    EXPECT_EQ(icons->m_Entries[0].m_Sprite, 330u);
    const Vek::SpriteEntry* drop = icons->m_Entries[1].m_Texture->GetSprite(icons->m_Entries[1].m_Sprite);
    ASSERT_TRUE(drop);
    EXPECT_FLOAT_EQ(icons->m_Entries[1].m_Scale * drop->m_Height, 24.0f) << "the drop icon is 24 high";
}

// The town panels' step back walks the parents in turn and stops at the
// first that refuses it.
TEST_F(CardsWindowTest, APanelsStepBackStopsAtTheParentThatRefusesIt) {
    struct Parent : Vek::GUIWidget {
        explicit Parent(bool accept) : Vek::GUIWidget("parent"), m_Accept(accept) {}
        bool OnEvent(Vek::Event& e) override {
            if (e.Is(Vek::GUINotifyEvent::Kind)) m_Seen.push_back(e.m_Param);
            return m_Accept;
        }
        bool m_Accept;
        std::vector<s32> m_Seen;
    };
    Vek::RefPtr<KryGUIPadSupportingControls> alone(new KryGUIPadSupportingControls("panel"));
    alone->RefreshParents();
    Vek::RefPtr<Parent> first(new Parent(false)), second(new Parent(true));
    Vek::RefPtr<KryGUIPadSupportingControls> panel(new KryGUIPadSupportingControls("panel"));
    second->InsertObject(panel.Get(), Vek::kGuiWidgets, 1);
    first->InsertObject(panel.Get(), Vek::kGuiWidgets, 1);
    panel->RefreshParents();
    const size_t seen = first->m_Seen.size() + second->m_Seen.size();
    EXPECT_EQ(seen, 1u) << "the walk stops at the refusing parent";
    EXPECT_TRUE((first->m_Seen == std::vector<s32>{1000}) != (second->m_Seen == std::vector<s32>{1000}));
    EXPECT_TRUE(KryGUIPadSupportingControls::IsOpen("KryGUIPadSupportingControls"));
    EXPECT_FALSE(KryGUIPadSupportingControls::IsOpen("KryNoSuchPanel"));
}

// The open window as drawn: its paper page right of x 820, the tabs, and
// the face of a collected card in the items pane.
TEST_F(CardsWindowTest, TheOpenWindowIsDrawnWithItsCards) {
    KryCard* potion = Card(0, 1);
    KryGUICardsFrame* w = Open();
    for (int i = 0; i < 40; ++i) Frame();
    ASSERT_EQ(w->m_State, Vek::kFrameShown);
    KryCardWidget* card = w->FindCardWidget(potion);
    ASSERT_TRUE(card);
    const std::vector<u32> px = Draw([&] { w->Render(0); });
    Keep(px, "cards_window");
    auto paper = [](u32 c) { return Red(c) > 120 && Green(c) > 100 && Blue(c) > 70 && Red(c) >= Blue(c); };
    const f32 x0 = w->m_Position.m_X, y0 = w->m_Position.m_Y;
    EXPECT_GT(Count(px, x0 + 40, y0 + 40, x0 + w->m_Size.m_X - 60, y0 + 80, paper), 100) << "the page's title band";
    EXPECT_EQ(Count(px, 100, 300, 700, 600, [](u32 c) { return !Dark(c); }), 0) << "nothing left of the window";
    const f32 cx = card->m_ScreenPos.m_X, cy = card->m_ScreenPos.m_Y;
    EXPECT_GT(cy, y0 + 128) << "the items pane stands below the tabs";
    EXPECT_GT(Count(px, cx - 30, cy - 40, cx + 30, cy + 40, [](u32 c) { return !Dark(c); }), 200) << "the card's face";
}

}  // namespace
