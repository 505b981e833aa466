// The town's card screens over a warrior's runes and cards on the offscreen
// GL device. The fortune teller's rune fusion page, with the cards window
// beside it: which slots take which runes, the fusions' prices and results,
// the animation skipped by a key, too little gold at the merge, the page and
// a fusion as drawn. The downgrade: the cards listed, a step's price and
// runes given back, a magic variant disenchanted, and the frame as drawn.

#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_widget.h"
#include "game/app/character/kry_character.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_card_downgrade_frame.h"
#include "game/gui/cards/kry_card_downgrade_select_frame.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/cards/kry_gui_fuse_card_sequence.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/npc/kry_gui_fuse_controls.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/hud/kry_gui_layer.h"
#include "tests/game/hud/hud_cards_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class TownCardScreensTest : public HudCardsGlTest {
protected:
    void SetUp() override {
        HudCardsGlTest::SetUp();
        m_Hero->m_Level = 20;
        m_Layer = new KryGUILayer("KryGUI");
        for (u8 kind = 0; kind < 5; ++kind) m_Hero->m_UpgradeCounters[kind] = 4;
    }
    u32 RunesOwned() const {
        u32 sum = 0;
        for (u16 count : m_Hero->m_UpgradeCounters) sum += count;
        return sum;
    }
};

class RuneFusionTest : public TownCardScreensTest {
protected:
    // The page stands left of the cards window, as in the NPC window.
    static constexpr f32 kPanelX = 10, kPanelY = 100;
    void SetUp() override {
        TownCardScreensTest::SetUp();
        // The page as the NPC window loads it from its file.
        Vek::File* file = Vek::Root::Get()->OpenFile(VekString("frames\\npc_layout_fuse_runes.vek"), true);
        ASSERT_TRUE(file);
        Vek::GUIWidget* widget = Vek::LoadGUIWidget(file);
        file->Release();
        m_Panel = Vek::VekCast<KryGUIFuseControls>(widget);
        ASSERT_TRUE(m_Panel);
        widget->Release();
        m_Panel->m_Position = {kPanelX, kPanelY, 0};
        m_Layer->InsertObject(m_Panel.Get(), VEK_GROUP_DEFAULT, 0);
        Frames(30);
    }
    void TearDown() override {
        m_Panel = nullptr;
        TownCardScreensTest::TearDown();
    }
    KryCardWidget* Slot(u32 i) { return m_Panel->m_Slots[i].Get(); }
    void Put(u32 slot, u8 rune) { Slot(slot)->AssignRune(rune, false, false); }
    bool Click(s32 id) {
        Vek::GUINotifyEvent event(id, m_Panel->m_FuseButtons[0].Get());
        return m_Panel->OnEvent(event);
    }

    Vek::RefPtr<KryGUIFuseControls> m_Panel;
};

// The page's file gives the seven slots with their kinds, the three buttons
// with their prices, and opens the cards window's upgrade tab beside it.
TEST_F(RuneFusionTest, ThePageSetsUpItsSlotsButtonsAndTheCardsWindow) {
    const u8 kinds[7] = {0, 0, 1, 1, 2, 3, 4};
    for (u32 i = 0; i < 7; ++i) {
        ASSERT_TRUE(Slot(i)) << "slot " << i;
        EXPECT_EQ(Slot(i)->m_RuneKind, kinds[i]) << "slot " << i;
        EXPECT_EQ(Slot(i)->m_Location, KryCardWidget::kLocationFuse);
    }
    for (u32 f = 0; f < 3; ++f) ASSERT_TRUE(m_Panel->m_FuseButtons[f].Get()) << "button " << f + 1;
    EXPECT_EQ(KryGUIFuseControls::LoadFuseCosts(1), 3);
    EXPECT_EQ(KryGUIFuseControls::LoadFuseCosts(2), 5);
    KryGUICardsFrame* window = KryGUICardsFrame::Get();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetSelectedTab(), KryGUICardsFrame::kTabUpgrades);
    EXPECT_TRUE(m_Panel->m_OpenedCardsWindow);
}

// A rune goes into the first empty slot of its kind; a rune placed sends
// back those that may not stand with it (a result and its own inputs, the
// last result and the results it is made of).
TEST_F(RuneFusionTest, ARunePlacedSendsBackTheRunesItCannotStandWith) {
    EXPECT_EQ(m_Panel->FindFreeSlot(0), Slot(0));
    Put(0, 0);
    EXPECT_EQ(m_Panel->FindFreeSlot(0), Slot(1));
    EXPECT_EQ(m_Panel->FindFreeSlot(2), Slot(4)) << "a stronger rune goes straight to its result slot";
    struct Case {
        std::vector<u32> m_Filled;
        u32 m_Placed;
        std::vector<u32> m_Emptied, m_Kept;
    };
    const Case cases[] = {{{4}, 0, {4}, {}},
                          {{4}, 1, {4}, {}},
                          {{5}, 3, {5}, {}},
                          {{0, 1, 6}, 4, {0, 1, 6}, {}},
                          {{2, 3, 6, 0}, 5, {2, 3, 6}, {0}},
                          {{4, 5}, 6, {4, 5}, {}},
                          {{5}, 0, {}, {5}}};
    for (const Case& c : cases) {
        for (u32 i = 0; i < 7; ++i) Slot(i)->AssignRune(255, false, false);
        for (u32 i : c.m_Filled) Put(i, Slot(i)->m_RuneKind);
        Put(c.m_Placed, Slot(c.m_Placed)->m_RuneKind);
        for (u32 i : c.m_Emptied) EXPECT_EQ(Slot(i)->m_Rune, 255) << "slot " << i << " after slot " << c.m_Placed;
        for (u32 i : c.m_Kept) EXPECT_LT(Slot(i)->m_Rune, 5) << "slot " << i << " after slot " << c.m_Placed;
        EXPECT_EQ(Slot(c.m_Placed)->m_Rune, Slot(c.m_Placed)->m_RuneKind);
    }
    // The runes sent back land in the cards window.
    Frames(40);
}

// Each fusion takes its two runes and its gold and gives one rune of the
// next kind in its result slot; gold equal to the price is enough.
TEST_F(RuneFusionTest, AFusionTurnsTwoRunesIntoOneOfTheNextKindForItsGold) {
    struct Case {
        s32 m_Event;
        u32 m_A, m_B, m_Result;
        u8 m_Made;
        u32 m_Gold;
    };
    const Case cases[] = {{31, 0, 1, 4, 2, 3}, {32, 2, 3, 5, 3, 3}, {33, 4, 5, 6, 4, 5}};
    for (const Case& c : cases) {
        for (u32 i = 0; i < 7; ++i) Slot(i)->AssignRune(255, false, false);
        for (u8 kind = 0; kind < 5; ++kind) m_Hero->m_UpgradeCounters[kind] = 4;
        Put(c.m_A, Slot(c.m_A)->m_RuneKind);
        Put(c.m_B, Slot(c.m_B)->m_RuneKind);
        m_Hero->m_Gold = c.m_Gold;
        Frames(1);
        const u8 state = m_Panel->m_ButtonState[c.m_Event - 31];
        EXPECT_EQ(state, KryGUIFuseControls::kReady | KryGUIFuseControls::kAffordable) << "fusion " << c.m_Event;
        EXPECT_TRUE(m_Panel->m_FuseButtons[c.m_Event - 31]->m_Enabled);
        const u8 kindA = Slot(c.m_A)->m_RuneKind, kindB = Slot(c.m_B)->m_RuneKind;
        EXPECT_FALSE(Click(c.m_Event));
        ASSERT_TRUE(m_Panel->IsFusing());
        Frames(200);
        EXPECT_FALSE(m_Panel->IsFusing()) << "the page lets the finished animation go";
        EXPECT_EQ(m_Hero->m_Gold, 0u) << "fusion " << c.m_Event;
        EXPECT_EQ(Slot(c.m_Result)->m_Rune, c.m_Made);
        EXPECT_EQ(Slot(c.m_A)->m_Rune, 255);
        EXPECT_EQ(Slot(c.m_B)->m_Rune, 255);
        EXPECT_EQ(m_Hero->m_UpgradeCounters[c.m_Made], 5);
        EXPECT_EQ(m_Hero->m_UpgradeCounters[kindA], kindA == kindB ? 2 : 3);
        EXPECT_EQ(m_Hero->m_UpgradeCounters[kindB], kindA == kindB ? 2 : 3);
        EXPECT_EQ(m_Hero->m_RunesInUse[c.m_Made], 1) << "the new rune stands in its slot";
        // The fixture's game has no profile: the save at once fails and asks.
        EXPECT_TRUE(m_Game->IsSavePromptOpen()) << "the save was tried and its failure told";
    }
}

// One gold short the button is off; a fusion that meets too little gold at
// the merge changes nothing. A key skips the animation, and the fusion still
// happens.
TEST_F(RuneFusionTest, TooLittleGoldChangesNothingAndAKeyStillFuses) {
    Put(0, 0);
    Put(1, 0);
    m_Hero->m_Gold = 2;
    Frames(1);
    EXPECT_EQ(m_Panel->m_ButtonState[0], KryGUIFuseControls::kReady);
    EXPECT_FALSE(m_Panel->m_FuseButtons[0]->m_Enabled);
    Click(31);
    Frames(150);
    EXPECT_EQ(m_Hero->m_Gold, 2u);
    EXPECT_EQ(m_Hero->m_UpgradeCounters[0], 4);
    EXPECT_EQ(m_Hero->m_UpgradeCounters[2], 4);
    EXPECT_EQ(Slot(4)->m_Rune, 255);

    for (u32 i = 0; i < 7; ++i) Slot(i)->AssignRune(255, false, false);
    Put(0, 0);
    Put(1, 0);
    m_Hero->m_Gold = 10;
    Click(31);
    Frames(5);
    KryGUIFuseCardSequence* sequence = KryGUIFuseCardSequence::Get();
    ASSERT_TRUE(sequence);
    ASSERT_EQ(sequence->m_Stage, KryGUIFuseCardSequence::kApproach);
    Vek::Root::Get()->m_Input.PressKey(0x20);
    m_Layer->Update(0.05f);
    EXPECT_EQ(sequence->m_Stage, KryGUIFuseCardSequence::kFinished);
    EXPECT_EQ(m_Hero->m_Gold, 7u);
    EXPECT_EQ(Slot(4)->m_Rune, 2);
    EXPECT_FALSE(sequence->m_DustEffect.Get()) << "no landing when skipped";
    Vek::Root::Get()->m_Input.ReleaseKey(0x20);
    Frames(3);
    EXPECT_FALSE(m_Panel->IsFusing());
}

// The page draws the glow of a ready fusion behind its result slot; in the
// middle of the fusion the two runes fly large over the darkened screen.
TEST_F(RuneFusionTest, ThePageAndAFusionAreDrawn) {
    Put(0, 0);
    m_Hero->m_Gold = 10;
    Frames(20);
    const f32 gx = kPanelX + Slot(4)->m_Position.m_X, gy = kPanelY + Slot(4)->m_Position.m_Y;
    auto glow = [](u32 c) { return Green(c) > 180; };
    const int unready = Count(Draw([&] { m_Layer->Render(0); }), gx - 42, gy - 56, gx + 42, gy + 56, glow);
    Put(1, 0);
    Frames(20);
    ASSERT_FLOAT_EQ(m_Panel->m_Glow[0], 1.0f);
    const std::vector<u32> page = Draw([&] { m_Layer->Render(0); });
    Keep(page, "rune_fusion_page");
    EXPECT_GT(Count(page, gx - 42, gy - 56, gx + 42, gy + 56, glow), unready + 100)
        << "the glow behind the ready result slot";
    Click(31);
    Frames(40);
    KryGUIFuseCardSequence* sequence = KryGUIFuseCardSequence::Get();
    ASSERT_TRUE(sequence);
    const std::vector<u32> mid = Draw([&] {
        m_Layer->Render(0);
        sequence->DrawScene(0);
    });
    Keep(mid, "rune_fusion_flight");
    const KryCardWidget* copy = sequence->m_Copy[0].Get();
    ASSERT_TRUE(copy);
    const f32 cx = copy->m_Position.m_X, cy = copy->m_Position.m_Y;
    EXPECT_GT(Count(mid, cx - 40, cy - 40, cx + 40, cy + 40, [](u32 c) { return !Dark(c); }), 200) << "the flying rune";
    Frames(150);
    EXPECT_FALSE(m_Panel->IsFusing());
    // Once landed the new rune stands in its slot (and the frame, asking for no
    // blur, lets the blur's targets go as the game's next frame does).
    const std::vector<u32> done = Draw([&] { m_Layer->Render(0); });
    Keep(done, "rune_fusion_done");
    auto face = [](u32 c) { return Red(c) > 150 && Green(c) > 150 && Blue(c) > 100; };
    EXPECT_GT(Count(done, gx - 40, gy - 50, gx + 40, gy + 50, face), 300) << "the life rune's face";
}

class CardDowngradeTest : public TownCardScreensTest {
protected:
    void TearDown() override {
        if (m_Frame) m_Frame->Close(true);
        Frames(20);
        m_Frame = nullptr;
        TownCardScreensTest::TearDown();
    }
    // The card of the id with one more variant of the rarity at a state.
    KryCardVariant* Variant(u32 id, u8 rarity, u8 state) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->GetCardById(id) ? m_Hero->GetCardById(id) : m_Hero->CreateCard(id));
        if (!card) return nullptr;
        if (!card->GetCurrentVariant()) card->SetVariantState(2, nullptr);
        KryCardVariant* v = card->GetCurrentVariant();
        if (rarity != 0) {
            v = new KryCardVariant("magic");
            v->SetRarity(rarity);
            card->InsertObject(v, VEK_GROUP_DEFAULT, 1);
            card->SetCurrentVariant(v);
        }
        v->SetState(state);
        std::fill(v->m_Level2Cost, v->m_Level2Cost + 6, 0);
        std::fill(v->m_Level3Cost, v->m_Level3Cost + 6, 0);
        v->m_Level2Cost[0] = v->m_Level2Cost[1] = 1;
        v->m_Level3Cost[2] = 1;
        v->m_Level3Cost[3] = 2;
        return v;
    }
    // Opens the frame on the variant and runs it until its OK shows.
    void Downgrade(KryCardVariant* v) {
        m_Frame = new KryCardDowngradeFrame("downgrade_frame", v->GetCard(), v);
        m_Layer->InsertObject(m_Frame.Get(), VEK_GROUP_DEFAULT, 0);
        Frames(20);
        Vek::GUINotifyEvent press(KryCardDowngradeFrame::kEventDowngrade, m_Frame.Get());
        m_Frame->OnEvent(press);
        ASSERT_TRUE(m_Frame->IsAnimating());
        Frames(200);
        ASSERT_FALSE(m_Frame->IsAnimating());
    }

    Vek::RefPtr<KryCardDowngradeFrame> m_Frame;
};

// A step down costs the table's gold from level 2 on and gives back the
// runes of the last upgrade (at most 2, 3 from level 3); a level-1 magic
// variant is disenchanted for one rune.
TEST_F(CardDowngradeTest, AStepsPriceAndRunesFollowTheVariantsLevel) {
    struct Case {
        u8 m_Rarity, m_State;
        bool m_Disenchant;
        u32 m_Runes;
        bool m_Paid;
    };
    const Case cases[] = {{0, 2, false, 2, false}, {0, 3, false, 2, true}, {0, 4, false, 3, true},
                          {1, 2, true, 1, true},   {1, 4, false, 3, true}, {2, 3, false, 2, true}};
    for (const Case& c : cases) {
        KryCardVariant* v = Variant(6, c.m_Rarity, c.m_State);
        ASSERT_TRUE(v);
        SCOPED_TRACE(testing::Message() << "rarity " << int(c.m_Rarity) << " state " << int(c.m_State));
        EXPECT_EQ(KryCardDowngrade::CanDisenchant(v), c.m_Disenchant);
        EXPECT_EQ(KryCardDowngrade::RuneCount(v), c.m_Runes);
        EXPECT_EQ(KryCardDowngrade::Price(v) > 0, c.m_Paid);
    }
    EXPECT_EQ(KryCardDowngrade::FormatGoldIcon(250), "250\\s0");
    EXPECT_EQ(KryCardDowngrade::FormatGoldIcon(12000), "12k\\s0");
}

// Taken down a level, the card keeps its variant one level lower, the gold
// is paid and the runes given back are the hero's; disenchanted, the magic
// variant leaves the card, which shows its common one.
TEST_F(CardDowngradeTest, ADowngradePaysAndGivesBackItsRunes) {
    struct Case {
        u8 m_Rarity, m_State, m_StateAfter;
        bool m_Dropped;
    };
    const Case cases[] = {{0, 4, 3, false}, {0, 3, 2, false}, {1, 2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rarity " << int(c.m_Rarity) << " state " << int(c.m_State));
        Vek::RefPtr<KryCardVariant> v(Variant(6, c.m_Rarity, c.m_State));
        ASSERT_TRUE(v);
        KryCard* card = v->GetCard();
        m_Hero->m_OptionFlags[2] = false;
        const u32 price = KryCardDowngrade::Price(v.Get()), runes = KryCardDowngrade::RuneCount(v.Get());
        m_Hero->m_Gold = price + 7;
        const u32 owned = RunesOwned();
        Downgrade(v.Get());
        EXPECT_EQ(v->GetState(), c.m_StateAfter);
        EXPECT_EQ(m_Hero->m_Gold, 7u);
        EXPECT_EQ(RunesOwned(), owned + runes);
        EXPECT_EQ(card->GetCurrentVariant()->GetRarity(), 0);
        EXPECT_EQ(v->GetCard() == nullptr, c.m_Dropped);
        // The fixture's game has no profile: the save at once fails and asks.
        EXPECT_TRUE(m_Game->IsSavePromptOpen()) << "the save was tried and its failure told";
        m_Frame->Close(true);
        Frames(20);
    }
}

// Without the gold the frame offers only the way back and nothing is paid.
TEST_F(CardDowngradeTest, WithoutTheGoldNothingIsTakenDown) {
    KryCardVariant* v = Variant(6, 0, 4);
    m_Hero->m_Gold = KryCardDowngrade::Price(v) - 1;
    m_Frame = new KryCardDowngradeFrame("downgrade_frame", v->GetCard(), v);
    m_Layer->InsertObject(m_Frame.Get(), VEK_GROUP_DEFAULT, 0);
    Frames(5);
    ASSERT_TRUE(m_Frame->m_DowngradeButton.Get()) << "the frame file holds the button";
    EXPECT_FALSE(m_Frame->m_DowngradeButton->m_Enabled);
    m_Frame->StartDowngrade();
    EXPECT_FALSE(m_Frame->IsAnimating());
    EXPECT_EQ(v->GetState(), 4);
}

// The list holds the cards at level 2 or more and the level-1 magic
// variants, each in its own section; the frame as drawn.
TEST_F(CardDowngradeTest, TheListShowsTheCardsThatCanGoDown) {
    struct Case {
        u8 m_Rarity, m_State;
        bool m_Down, m_Disenchant;
    };
    const Case cases[] = {{0, 2, false, false}, {0, 3, true, false},  {0, 4, true, false},
                          {1, 2, false, true},  {1, 1, false, false}, {2, 2, false, false}};
    for (const Case& c : cases) {
        auto* v = new KryCardVariant("v");
        v->SetRarity(c.m_Rarity);
        v->SetState(c.m_State);
        EXPECT_EQ(KryCardDowngradeSelectFrame::IsDowngradeCandidate(v), c.m_Down)
            << int(c.m_Rarity) << "/" << int(c.m_State);
        EXPECT_EQ(KryCardDowngradeSelectFrame::IsDisenchantCandidate(v), c.m_Disenchant)
            << int(c.m_Rarity) << "/" << int(c.m_State);
        v->Release();
    }
    Variant(6, 0, 4);
    m_Hero->m_Gold = 5000;
    Vek::RefPtr<KryCardDowngradeSelectFrame> select(new KryCardDowngradeSelectFrame("select"));
    m_Layer->InsertObject(select.Get(), VEK_GROUP_DEFAULT, 0);
    Frames(30);
    ASSERT_TRUE(select->m_FirstSection.Get()) << "the frame file holds the list";
    u32 listed = 0;
    for (Vek::GUIWidget* w : select->m_FirstSection->m_Widgets.Members())
        listed += Vek::VekCast<KryCardWidget>(w) != nullptr;
    EXPECT_EQ(listed, 1u);
    Keep(Draw([&] { m_Layer->Render(0); }), "card_downgrade_select");
    select->Close(true);
    Frames(20);
}

// The frame as drawn: the card in the frame, and after the step the runes
// given back below it.
TEST_F(CardDowngradeTest, TheFrameShowsTheCardAndTheRunesGivenBack) {
    KryCardVariant* v = Variant(6, 0, 4);
    m_Hero->m_Gold = 5000;
    m_Hero->m_OptionFlags[2] = false;
    Downgrade(v);
    const std::vector<u32> px = Draw([&] { m_Layer->Render(0); });
    Keep(px, "card_downgrade_done");
    std::vector<KryCardWidget*> runes;
    for (Vek::GUIWidget* w : m_Frame->m_Widgets.Members())
        if (auto* c = Vek::VekCast<KryCardWidget>(w); c && c->m_Type == KryCardWidget::kTypeRune) runes.push_back(c);
    ASSERT_EQ(runes.size(), 3u);
    const f32 x0 = m_Frame->m_Position.m_X, y0 = m_Frame->m_Position.m_Y;
    for (KryCardWidget* rune : runes) {
        const f32 rx = x0 + rune->m_Position.m_X, ry = y0 + rune->m_Position.m_Y;
        EXPECT_GT(Count(px, rx - 20, ry - 20, rx + 20, ry + 20, [](u32 c) { return !Dark(c); }), 100)
            << "a rune at " << rx << ", " << ry;
    }
    ASSERT_TRUE(m_Frame->m_Card);
    const f32 cx = x0 + m_Frame->m_Card->m_Position.m_X, cy = y0 + m_Frame->m_Card->m_Position.m_Y;
    EXPECT_GT(Count(px, cx - 30, cy - 40, cx + 30, cy + 40, [](u32 c) { return !Dark(c); }), 200) << "the card";
}

// A disenchant asks first: no keeps the variant, yes with the box ticked
// disenchants it and asks no more.
TEST_F(CardDowngradeTest, ADisenchantAsksFirst) {
    Vek::RefPtr<KryCardVariant> v(Variant(6, 1, 2));
    m_Hero->m_Gold = 5000;
    ASSERT_TRUE(m_Hero->m_OptionFlags[2]);
    m_Frame = new KryCardDowngradeFrame("downgrade_frame", v->GetCard(), v.Get());
    m_Layer->InsertObject(m_Frame.Get(), VEK_GROUP_DEFAULT, 0);
    Frames(20);
    for (s32 answer : {KryConfirmDisenchant::kEventNo, KryConfirmDisenchant::kEventYes}) {
        Vek::GUINotifyEvent press(KryCardDowngradeFrame::kEventDowngrade, m_Frame.Get());
        m_Frame->OnEvent(press);
        Frames(20);
        EXPECT_FALSE(m_Frame->IsAnimating()) << "nothing before the answer";
        auto* ask = Vek::VekCast<KryConfirmDisenchant>(
            m_Layer->FindObject(VekString(), KryConfirmDisenchant::StaticGetClass(), VEK_GROUP_MULTIPLE));
        ASSERT_TRUE(ask) << "the question is asked";
        ASSERT_TRUE(ask->m_Checkbox.Get()) << "the frame file holds the box";
        ask->m_Checkbox->m_Checked = true;
        Vek::GUINotifyEvent reply(answer, ask);
        ask->OnEvent(reply);
        Frames(200);
    }
    EXPECT_EQ(v->GetCard(), nullptr) << "disenchanted after yes";
    EXPECT_FALSE(m_Hero->m_OptionFlags[2]) << "the box switched the question off";
}

}  // namespace
