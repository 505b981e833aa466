// The munitions row over the HUD layer: the row lists the slotted munition
// cards the hero holds ammunition for, keeps the selected kind valid and
// follows the counts frame by frame, one icon growing in or shrinking out at
// a time; a click selects, a hover shows the tooltip, and the row makes room
// for the cards and stats windows.

#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_gui_special_arrows.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class SpecialArrowsTest : public KryTest::HudLayerTest {
protected:
    SpecialArrowsTest() : HudLayerTest({"common", "kry_demo"}) {
        m_Game->LoadTables();
        // The munition cards are the archer's.
        if (const s32 restriction = KryCards::CardInt(16, "Klasa"); restriction > 0)
            m_Hero->m_Class = u8(restriction - 1);
        // The row shows with the lower bar.
        if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->Show(0);
    }

    // The munition card of the id, slotted unless told otherwise.
    IKryCard* Card(u32 id, s8 slot = 0) {
        IKryCard* card = m_Hero->CreateCard(id);
        if (card) card->SetSlot(slot);
        return card;
    }
    void Frames(s32 n) {
        for (s32 i = 0; i < n; ++i) Frame();
    }
    static std::vector<u8> Kinds() {
        std::vector<u8> kinds;
        if (KryGuiSpecialArrows* row = KryGuiSpecialArrows::Get())
            for (const auto& e : row->Entries()) kinds.push_back(e.m_Kind);
        return kinds;
    }
};

TEST_F(SpecialArrowsTest, TheHudMakesTheRowAndANewCharacterRebuildsItWithAValidChoice) {
    KryGuiSpecialArrows* row = KryGuiSpecialArrows::Get();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetName(), VekString("Equipped Missiles"));
    EXPECT_TRUE(Kinds().empty());

    ASSERT_TRUE(Card(16));      // kind 0
    ASSERT_TRUE(Card(26));      // kind 2
    ASSERT_TRUE(Card(29, -1));  // kind 3, not slotted
    m_Hero->m_AttackChoiceEnabled[0] = 4;
    m_Hero->m_AttackChoiceEnabled[2] = 7;
    m_Hero->m_AttackChoiceEnabled[3] = 9;
    m_Hero->m_AttackChoice = 3;
    m_Game->SetCurrentCharacter(m_Hero.Get());
    EXPECT_EQ(Kinds(), (std::vector<u8>{0, 2}));
    EXPECT_EQ(m_Hero->m_AttackChoice, 0) << "an unshown choice falls to the first entry";
    EXPECT_EQ(row->Entries()[1].m_Count, 7);
    EXPECT_LT(row->Entries()[0].m_X, row->Entries()[1].m_X);

    // Using up a kind takes its icon away; a new load brings it back.
    m_Hero->m_AttackChoiceEnabled[0] = 0;
    Frames(10);
    EXPECT_EQ(Kinds(), (std::vector<u8>{2}));
    EXPECT_EQ(m_Hero->m_AttackChoice, 2);
    m_Hero->m_AttackChoiceEnabled[0] = 3;
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<u8>{0, 2}));
    EXPECT_EQ(m_Hero->m_AttackChoice, 2) << "a valid choice stays";
}

TEST_F(SpecialArrowsTest, WithNoMunitionTheRowIsEmptyAndTheChoiceUnchanged) {
    m_Hero->m_AttackChoice = 4;
    ASSERT_TRUE(KryGetGameHooks().m_RebuildMunitions);
    KryGetGameHooks().m_RebuildMunitions();
    EXPECT_TRUE(Kinds().empty());
    EXPECT_EQ(m_Hero->m_AttackChoice, 4);
}

TEST_F(SpecialArrowsTest, MunitionsGainedTogetherGrowInOneAfterTheOtherAndTheUsedUpOneShrinksAway) {
    KryGuiSpecialArrows* row = KryGuiSpecialArrows::Get();
    ASSERT_TRUE(Card(16));  // kind 0
    ASSERT_TRUE(Card(26));  // kind 2
    m_Hero->m_AttackChoice = 5;
    Frames(2);
    ASSERT_GT(row->Visibility(), 0) << "the lower bar is shown";
    m_Hero->m_AttackChoiceEnabled[0] = 4;
    m_Hero->m_AttackChoiceEnabled[2] = 7;
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<u8>{0}));
    EXPECT_EQ(row->AnimatedEntry(), 0);
    EXPECT_EQ(m_Hero->m_AttackChoice, 0) << "the only icon is the choice";
    Frames(7);  // 0.4 s at 0.05 s a frame, the first taking its step
    EXPECT_EQ(Kinds(), (std::vector<u8>{0})) << "the second waits for the first's animation";
    Frame();
    EXPECT_EQ(Kinds(), (std::vector<u8>{0, 2}));
    EXPECT_EQ(row->AnimatedEntry(), 1);
    EXPECT_EQ(m_Hero->m_AttackChoice, 0);
    Frames(8);
    EXPECT_EQ(row->AnimatedEntry(), -1);
    const f32 d = KryHud::SpriteW(KryHud::LoadTexture("textures\\gui_kry.tex").Get(), 576) + 20;
    ASSERT_EQ(row->Entries().size(), 2u);
    EXPECT_FLOAT_EQ(row->Entries()[0].m_X, -d / 2);
    EXPECT_FLOAT_EQ(row->Entries()[1].m_X, d / 2);

    // A shot more shows on the badge once its count flash is over.
    m_Hero->m_AttackChoiceEnabled[2] = 8;
    Frame();
    EXPECT_EQ(row->Entries()[1].m_Count, 7);
    EXPECT_GE(row->Entries()[1].m_GainFlash, 0) << "a gain flashes";
    Frames(11);
    EXPECT_EQ(row->Entries()[1].m_Count, 8);

    // Using up the selected kind chooses the first with ammunition at once;
    // its icon shrinks away and the other slides to the middle.
    m_Hero->m_AttackChoiceEnabled[0] = 0;
    Frame();
    EXPECT_EQ(m_Hero->m_AttackChoice, 2);
    EXPECT_EQ(Kinds(), (std::vector<u8>{0, 2}));
    Frames(8);
    EXPECT_EQ(Kinds(), (std::vector<u8>{2}));
    EXPECT_FLOAT_EQ(row->Entries()[0].m_X, 0);
}

TEST_F(SpecialArrowsTest, AClickSelectsTheKindUnderTheCursorAndItsTooltipTellsTheCountAndHint) {
    const bool hadTips = Vek::TooltipSystem::Get() != nullptr;
    Vek::TooltipSystem* tips = hadTips ? Vek::TooltipSystem::Get() : new Vek::TooltipSystem();
    KryGuiSpecialArrows* row = KryGuiSpecialArrows::Get();
    ASSERT_TRUE(Card(16));
    ASSERT_TRUE(Card(26));
    m_Hero->m_AttackChoiceEnabled[0] = 4;
    m_Hero->m_AttackChoiceEnabled[2] = 7;
    m_Hero->m_AttackChoice = 0;
    m_Game->SetCurrentCharacter(m_Hero.Get());
    Frames(4);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    root->OnInputEvent(Vek::kInputCursorInWindow, 1, 0);
    f32 l, t, r, b;
    row->IconRect(row->Entries()[1], l, t, r, b);
    input.m_CursorX = s32((l + r) / 2);
    input.m_CursorY = s32((t + b) / 2);
    const auto lastLine = [&] {
        auto* line = tips->m_Content && !tips->m_Content->m_Lines.empty()
                         ? dynamic_cast<Vek::ToolTipText*>(tips->m_Content->m_Lines.back())
                         : nullptr;
        return line ? std::string(line->m_Text.c_str()) : std::string();
    };
    Frame();
    EXPECT_GT(row->Entries()[1].m_HoverGlow, 0);
    EXPECT_EQ(lastLine(), std::string(KryHud::Text("missile_ttip_select_hint").c_str()));
    ASSERT_GE(tips->m_Content->m_Lines.size(), 3u);
    auto* count = dynamic_cast<Vek::ToolTipText*>(tips->m_Content->m_Lines[2]);
    ASSERT_TRUE(count);
    EXPECT_STREQ(count->m_Text.c_str(), KryHud::Format("missile_ttip_count", VekString("7"), VekString("99")).c_str());

    input.m_Keys[Vek::VK_LBUTTON] = Vek::kKeyDown | Vek::kKeyPressed;
    m_App->m_ActiveLayers.Update(0.05f);
    EXPECT_TRUE(input.m_InputBlocked) << "the click is the row's";
    EXPECT_EQ(m_Hero->m_AttackChoice, 2);
    input.m_Keys[Vek::VK_LBUTTON] = 0;
    VekTest::EndFrame();
    Frame();
    EXPECT_EQ(lastLine(), std::string(KryHud::Text("missile_ttip_usage_hint").c_str()));

    // With the stats window open the row moves to the middle of what is left.
    KryGUILowerBar::Get()->ToggleStatsFrame();
    Frames(10);
    Vek::GUIFrame* stats = KryHudWindows::StatsWindow();
    ASSERT_TRUE(stats);
    EXPECT_FLOAT_EQ(row->RowX(), (stats->GetPosition().m_X + stats->GetSize().m_X + KryHud::ScreenW()) / 2);
    input.m_CursorX = s32(row->RowX() + row->Entries()[0].m_X);
    Press(Vek::VK_LBUTTON);
    EXPECT_EQ(m_Hero->m_AttackChoice, 0) << "one window open leaves the row working";

    // With the cards window open too the row fades out, ignores the mouse and stays put.
    const f32 centre = row->RowX();
    m_Hud->OpenCardsFrame();
    Frames(10);
    ASSERT_TRUE(KryHudWindows::CardsWindow());
    EXPECT_EQ(row->Interactivity(), 0);
    EXPECT_FLOAT_EQ(row->RowX(), centre);
    input.m_CursorX = s32(row->RowX() + row->Entries()[1].m_X);
    Press(Vek::VK_LBUTTON);
    EXPECT_EQ(m_Hero->m_AttackChoice, 0);
    root->OnInputEvent(Vek::kInputCursorInWindow, 0, 0);
    if (!hadTips) delete tips;
}

}  // namespace
