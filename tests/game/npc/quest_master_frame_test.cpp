// The quest master frame over the hero's quest game: by its quest level
// each tier is locked, done, the current one or the replay, priced in golden
// keys and usable only with the keys; the stars count the tiers done. A
// chosen tier is taken through the crosscut when the frame goes; closing it
// takes nothing.

#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/npc/kry_quest_master_frame.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Runs the frame against a quest game placed in the hero's games group, with the crosscut hook
// swapped for one that notes each call in s_Taken. Each test sets the quest level and the keys
// first and only then builds a frame, then finds its widgets by name or hands events to OnEvent.
// Nothing is taken while the frame lives: a choice waits in m_Choice and reaches the hook when the
// last reference to the frame is dropped, so the tests let go of the frame before they look at
// s_Taken.
class QuestMasterTest : public KryTest::HudLayerTest {
protected:
    QuestMasterTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        m_Game->LoadTables();
        // The hook record outlives the test, so the old pointer is kept here and put back by the
        // destructor; otherwise later tests would call this lambda.
        m_SavedAccept = KryGetGameHooks().m_CrosscutAcceptQuest;
        KryGetGameHooks().m_CrosscutAcceptQuest = [](KryFlexiGame* game, u8 tier) {
            s_Taken.emplace_back(game, tier);
            return true;
        };
        // Static because a lambda that becomes a plain function pointer cannot capture the
        // fixture; it therefore outlives each test and must be emptied here.
        s_Taken.clear();
        m_Quest = new KryFlexiGame("0_maze_quest", false);
        m_Quest->SetTileset(0);
        m_Hero->InsertObject(m_Quest.Get(), KryCharacter::kGroupGames, 0);
    }
    ~QuestMasterTest() override { KryGetGameHooks().m_CrosscutAcceptQuest = m_SavedAccept; }
    template <class T>
    static T* Child(Vek::GUIWidget* parent, const char* name) {
        return Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
    }
    static u32 Alpha(Vek::GUIWidget* button, const char* name) {
        // Alpha is the top byte of the colour. A missing sprite gives 999, which no byte can
        // equal, so it fails both the 0 and the 255 expectations.
        if (auto* s = Child<Vek::GUISpriteWidget>(button, name)) return s->m_Color.m_Value >> 24;
        return 999;
    }

    static inline std::vector<std::pair<KryFlexiGame*, u8>> s_Taken;
    bool (*m_SavedAccept)(KryFlexiGame*, u8) = nullptr;
    Vek::RefPtr<KryFlexiGame> m_Quest;
};

TEST_F(QuestMasterTest, EachTierShowsItsStateAndPrice) {
    enum Kind { kLocked, kDone, kCurrent, kReplay };
    struct Case {
        u8 m_Level;
        u16 m_Keys;
        Kind m_Tiers[3];
        bool m_Usable;  // the current (or replay) tier with the keys
        u32 m_Stars;
    };
    // Tiers run from 2 to 4, so m_Tiers[0] is tier 2. Levels 5 and 7 both mean that all three are
    // done and the last is offered again. The two rows pin its price from both sides: five keys
    // are enough and four are not.
    for (const Case c :
         {Case{2, 1, {kCurrent, kLocked, kLocked}, true, 0}, Case{3, 2, {kDone, kCurrent, kLocked}, false, 1},
          Case{4, 5, {kDone, kDone, kCurrent}, true, 2}, Case{5, 5, {kDone, kDone, kReplay}, true, 3},
          Case{7, 4, {kDone, kDone, kReplay}, false, 3}}) {
        SCOPED_TRACE(int(c.m_Level));
        m_Quest->SetQuestLevel(c.m_Level);
        m_Hero->m_GoldenKeys = c.m_Keys;
        Vek::RefPtr<KryQuestMasterFrame> frame(new KryQuestMasterFrame("master_frame", 0));
        EXPECT_TRUE(frame->m_CloseOnEscape);
        for (u8 m = 2; m <= 4; ++m) {
            SCOPED_TRACE(int(m));
            // Button names count from 1 but events carry the tier itself: tier 2 is cc_qm_btn_1
            // with event 2.
            auto* button = Child<Vek::GUIButton>(frame.Get(), ("cc_qm_btn_" + std::to_string(m - 1)).c_str());
            ASSERT_TRUE(button);
            EXPECT_EQ(button->GetEventID(), m);
            const Kind k = c.m_Tiers[m - 2];
            const bool pays = k == kCurrent || k == kReplay;
            EXPECT_EQ(button->m_Enabled, pays && c.m_Usable);
            EXPECT_EQ(Alpha(button, "spr_lock"), k == kLocked ? 255u : 0u);
            EXPECT_EQ(Alpha(button, "spr_checked"), k == kDone || k == kReplay ? 255u : 0u);
            EXPECT_EQ(Alpha(button, "spr_key"), pays ? 255u : 0u);
            auto* price = Child<Vek::GUITextWidget>(button, "txt_price");
            ASSERT_TRUE(price);
            EXPECT_EQ(price->GetLabel(), VekString(std::to_string(KryFlexiGame::GetQuestKeyPrice(m)).c_str()));
            const std::string label = button->GetLabel().c_str();
            // A done tier takes the "b" label: at level 3, tier 2 reads cc_qm_btn_diff_1b and the
            // current tier 3 reads cc_qm_btn_diff_2.
            EXPECT_EQ(label, "cc_qm_btn_diff_" + std::to_string(k == kReplay ? 3 : m - 1) +
                                 (k == kDone || k == kReplay ? "b" : ""));
            if (k == kLocked) {
                EXPECT_EQ(button->GetTooltipText(), VekString("cc_qm_tip_locked"));
            }
            if (pays && !c.m_Usable) {
                EXPECT_EQ(button->GetTooltipText(), VekString("cc_qm_tip_no_key"));
                auto* params = Child<KryGUIButtonParam>(button, "params");
                ASSERT_TRUE(params);
                EXPECT_FALSE(params->m_Active);
            }
        }
        for (u32 k = 1; k <= 3; ++k) {
            auto* group = Child<Vek::GUIWidget>(frame.Get(), ("stars_" + std::to_string(k)).c_str());
            ASSERT_TRUE(group);
            EXPECT_EQ(Alpha(group, "star1"), k <= c.m_Stars ? 255u : 0u) << k;
        }
        // Drops the only reference, so the frame is destroyed here and not at the end of the loop
        // body, before s_Taken is read.
        frame = nullptr;
        EXPECT_TRUE(s_Taken.empty()) << "gone without a choice it takes nothing";
    }
}

TEST_F(QuestMasterTest, AChosenTierIsTakenWhenTheFrameGoes) {
    m_Quest->SetQuestLevel(3);
    m_Hero->m_GoldenKeys = 3;
    Vek::RefPtr<KryQuestMasterFrame> frame(new KryQuestMasterFrame("master_frame", 0));
    Vek::GUINotifyEvent close(KryQuestMasterFrame::kClose, nullptr);
    EXPECT_TRUE(frame->OnEvent(close));
    // The new frame is built before the assignment releases the closed one. The single entry
    // expected below also proves that the closed frame took nothing.
    frame = new KryQuestMasterFrame("master_frame", 0);
    Vek::GUINotifyEvent tier(3, nullptr);
    EXPECT_TRUE(frame->OnEvent(tier));
    EXPECT_EQ(frame->m_Choice, 3);
    frame = nullptr;
    ASSERT_EQ(s_Taken.size(), 1u);
    EXPECT_EQ(s_Taken[0].first, m_Quest.Get());
    EXPECT_EQ(s_Taken[0].second, 3);
}

// The current tier's low-level mark tells the level the quest table
// recommends (maze tier 2: 8, tier 3: 16), with the warning sign only while
// the hero is below it; a done tier's mark tells nothing.
TEST_F(QuestMasterTest, TheLowLevelMarkTellsTheRecommendedLevel) {
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    ASSERT_TRUE(tooltips);
    // The \1 in the text is where the recommended level goes in, so the tip for maze tier 2 ends
    // in 8.
    AddStrings("cc_qm_tip_low_level = \"Recommended hero level: \\1\"\n");
    struct Case {
        u8 m_QuestLevel, m_HeroLevel;
        s32 m_Tier;
        bool m_Tip, m_Sign;
        const char* m_Text;
    };
    // In the last row quest level 3 makes tier 2 a done one, so no tip is due although the hero's
    // level 10 is above its 8.
    for (const Case& c : {Case{2, 3, 2, true, true, "Recommended hero level: 8"},
                          Case{2, 20, 2, true, false, "Recommended hero level: 8"},
                          Case{3, 10, 3, true, true, "Recommended hero level: 16"}, Case{3, 10, 2, false, false, ""}}) {
        m_Quest->SetQuestLevel(c.m_QuestLevel);
        m_Hero->m_Level = c.m_HeroLevel;
        m_Hero->m_GoldenKeys = 5;
        Vek::RefPtr<KryQuestMasterFrame> frame(new KryQuestMasterFrame("master_frame", 0));
        auto* button = Child<Vek::GUIButton>(frame.Get(), ("cc_qm_btn_" + std::to_string(c.m_Tier - 1)).c_str());
        ASSERT_TRUE(button);
        auto* mark = Child<Vek::GUIWidget>(button, "tip_low_level");
        ASSERT_TRUE(mark);
        // Cleared first, so that a request left from before cannot pass for this hover's.
        tooltips->m_Requested = false;
        Vek::TooltipRequestEvent hover(0, mark);
        // The answer is the reverse of the tip: false when a tooltip was requested, true when the
        // mark stays silent.
        EXPECT_EQ(frame->OnEvent(hover), !c.m_Tip) << int(c.m_QuestLevel) << " " << c.m_Tier;
        EXPECT_EQ(tooltips->m_Requested, c.m_Tip);
        if (c.m_Tip) {
            ASSERT_TRUE(tooltips->m_Content && tooltips->m_Content->m_Lines.size() == 1);
            // The cast is unchecked and relies on the tip being one line of two columns: the sign
            // in the first, empty when the hero's level is enough, and the text in the second.
            auto* columns = static_cast<Vek::ToolTipColumns*>(tooltips->m_Content->m_Lines[0]);
            ASSERT_EQ(columns->m_ColumnCount, 2);
            EXPECT_EQ(columns->m_Columns[0].m_Lines.size(), c.m_Sign ? 1u : 0u) << int(c.m_HeroLevel);
            ASSERT_EQ(columns->m_Columns[1].m_Lines.size(), 1u);
            EXPECT_EQ(std::string(static_cast<Vek::ToolTipText*>(columns->m_Columns[1].m_Lines[0])->m_Text.c_str()),
                      c.m_Text);
        }
        tooltips->m_Requested = false;
        frame->m_Choice = 0;
    }
}

}  // namespace
