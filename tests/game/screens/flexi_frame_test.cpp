// The game-length frame: the plan it opens with after the way down, the
// length a preset and the slider give the open game, start and cancel,
// which presets are unlocked, and the freeplay difficulties' buttons and
// unlock progress.

#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_flying_sprite.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/hud/kry_gui_layer.h"
#include "game/npc/kry_lock_card_sequence.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_flexi_frame.h"
#include "game/screens/kry_flexi_slider.h"
#include "game/screens/kry_notice_frames.h"
#include "game/screens/kry_summary_background.h"
#include "game/screens/kry_summary_frame.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_message_box.h"
#include "tests/game/screens/crosscut_fixture.h"

#include "tests/game/screens/frame_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KryTest::Child;
using KryTest::Exported;

std::string LengthFrameFile() {
    Vek::RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("flexiframe", 540, 830, 0));
    Vek::GUIWidget* mid = Child<Vek::GUIWidget>(frame.Get(), "mid_section");
    Child<Vek::GUIWidget>(mid, "flexi_slider", 50, 0)->SetSize(60, 460);
    for (auto [name, y] : {std::pair{"button_active", 0.0f}, std::pair{"button_inactive", 95.0f}}) {
        Vek::GUIButton* preset = Child<Vek::GUIButton>(mid, name, 150, y);
        Child<Vek::GUITextWidget>(preset, "label");
        Child<Vek::GUITextWidget>(preset, "time");
    }
    Vek::GUIWidget* rewards = Child<Vek::GUIWidget>(frame.Get(), "rewards_section");
    for (const char* name : {"rewards_num", "progress_num", "progress_num_percent", "gold_num"})
        Child<Vek::GUITextWidget>(rewards, name);
    for (const char* name : {"tip_rewards", "tip_progress", "tip_gold"}) Child<Vek::GUIWidget>(rewards, name);
    for (const char* name : {"btn_start", "btn_back", "btn_close"}) Child<Vek::GUIButton>(frame.Get(), name);
    return Exported(frame.Get());
}

std::string FreeplayFrameFile() {
    Vek::RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("flexiframe_freeplay", 540, 640, 0));
    Vek::GUIWidget* tilesets = Child<Vek::GUIWidget>(frame.Get(), "tilesets");
    for (const char* name : {"maze", "catacombs", "hell"}) {
        Vek::GUIWidget* entry = Child<Vek::GUIWidget>(tilesets, name);
        Child<Vek::GUIButton>(entry, "btn");
        Child<Vek::GUITextWidget>(entry, "label");
    }
    Vek::GUIWidget* buttons = Child<Vek::GUIWidget>(frame.Get(), "diff_buttons");
    for (const char* name : {"normal", "hard", "nightmare", "massacre"})
        Child<Vek::GUISpriteWidget>(Child<Vek::GUIButton>(buttons, name), "lock");
    Child<Vek::GUIButton>(frame.Get(), "btn_close");
    return Exported(frame.Get());
}

class FlexiFrameTest : public KryTest::CrosscutFixture {
protected:
    FlexiFrameTest() {
        AddFile("frames\\flexiframe.proto_frm", LengthFrameFile());
        AddFile("frames\\flexiframe_freeplay.proto_frm", FreeplayFrameFile());
        // Games of 4 to 16 mod, levels of 1 to 2.
        const std::string globals =
            "Name;Value;\ng_game_mod_min;4;\ng_game_mod_max;16;\ng_level_mod_min;1;\ng_level_mod_max;2;\n";
        KryTest::LoadGlobals(m_Game.Get(), globals);
    }
    KryFlexiFrame* Frame() const { return KryFlexiFrame::Get(); }
    static bool Send(Vek::Object* target, s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        return target->OnEvent(event);
    }
    // The first game finished and the way down taken: the frame is up.
    KryFlexiFrame* GoDown() {
        Open()->LayOut(KryGameData::GlobalFloat("g_game_mod_min"));
        Open()->m_LevelsOpen = s8(Open()->GetLevelCount() + 1);
        m_Screen->Show(true);
        m_Screen->Rebuild();
        Vek::GUINotifyEvent down(KryCrosscutScreen::kGoDown, m_Screen->m_GoDownButton.Get());
        m_Screen->OnEvent(down);
        // The run's summary comes over the darkness and is left.
        Vek::RefPtr<KrySummaryBackgroundLayer> back(KrySummaryBackgroundLayer::Get());
        for (int i = 0; i < 40 && back && !KrySummaryFrame::Get(); ++i) back->Update(0.05f);
        if (Vek::RefPtr<KrySummaryFrame> summary = KrySummaryFrame::Get()) {
            Vek::GUINotifyEvent leave(KrySummaryFrame::kLeave, nullptr);
            summary->OnEvent(leave);
            m_Hud->RemoveObject(summary.Get(), VEK_GROUP_MULTIPLE);
        }
        if (back) m_Hud->RemoveObject(back.Get(), VEK_GROUP_MULTIPLE);
        return Frame();
    }
    // The crosscut zooms out behind the frame.
    void ZoomOut() {
        for (int i = 0; i < 40 && Frame() && !Frame()->m_CrosscutReady; ++i) KryTest::GameTest::Frame(0.05f);
    }
    // The first opening's intro runs to its end.
    void RunIntro() {
        for (int i = 0; i < 80 && Frame() && Frame()->m_IntroClock >= 0; ++i) KryTest::GameTest::Frame(0.05f);
    }
};

// After the way down the next game is planned on the frame, from the
// shortest game on; a preset moves the slider and the open game follows it;
// the start waits for the crosscut and then keeps the planned game.
TEST_F(FlexiFrameTest, TheWayDownPlansTheNextGameOnTheFrameAndItsStartKeepsIt) {
    const f32 shortest = KryGameData::GlobalFloat("g_game_mod_min");
    const f32 longest = KryGameData::GlobalFloat("g_game_mod_max");
    ASSERT_LT(shortest, longest);
    KryFlexiGame* first = Open();
    m_Game->m_LastSeenScopeSize = 4;
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(first->IsClosed());
    KryFlexiGame* next = Open();
    ASSERT_NE(next, first);
    EXPECT_EQ(frame->GetLayout(), 0);
    EXPECT_FLOAT_EQ(next->m_ModLength, shortest);
    EXPECT_GT(next->GetLevelCount(), 0u);
    EXPECT_TRUE(m_Screen->GetFlexiZoomOut());
    ASSERT_TRUE(frame->GetSlider());
    // The whole track is open: the longest preset plans the longest game.
    frame->GetSlider()->m_UnlockedShare = 1;
    frame->GetSlider()->m_Boss = 1000;
    frame->GetSlider()->ComputeLimits();
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kPreset0 + 4));
    frame->ApplySelection(next->GetTileset(), next->m_FreeplayLevel, false);
    EXPECT_FLOAT_EQ(next->m_ModLength, longest);
    const u32 longLevels = next->GetLevelCount();
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kPreset0 + 0));
    frame->ApplySelection(next->GetTileset(), next->m_FreeplayLevel, false);
    EXPECT_FLOAT_EQ(next->m_ModLength, shortest);
    EXPECT_LT(next->GetLevelCount(), longLevels);
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kPreset0 + 2));
    frame->ApplySelection(next->GetTileset(), next->m_FreeplayLevel, false);
    EXPECT_FLOAT_EQ(next->m_ModLength, shortest + (longest - shortest) * 0.5f);
    // Before the crosscut has zoomed out the start is refused.
    m_Hero->m_DiceLevel = 3;
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kStart));
    EXPECT_FALSE(frame->IsStarted());
    ZoomOut();
    ASSERT_EQ(Frame(), frame);
    ASSERT_TRUE(frame->m_CrosscutReady);
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kStart));
    EXPECT_TRUE(frame->IsStarted());
    EXPECT_EQ(m_Hero->m_DiceLevel, 0);
    EXPECT_FALSE(m_Screen->GetFlexiZoomOut());
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
    ASSERT_FALSE(Frame());
    EXPECT_FLOAT_EQ(next->m_ModLength, shortest + (longest - shortest) * 0.5f);
    EXPECT_GT(next->GetLevelCount(), 0u);
    EXPECT_EQ(m_Hero->GetCurrentLevel(), next->GetLevels().front());
    EXPECT_TRUE(m_Hero->m_NoticeFlags[2]) << "the frame was seen";
}

// At the first opening the frame is explained once the crosscut has zoomed
// out, and Escape does nothing until the explanation is closed; then Escape
// (cancel) leaves the next game without levels; the new-game button opens
// the frame again.
TEST_F(FlexiFrameTest, CancelClearsThePlanAndTheNewGameButtonOpensTheFrameAgain) {
    ASSERT_FALSE(m_Hero->m_NoticeFlags[2]);
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    KryFlexiGame* next = Open();
    ASSERT_GT(next->GetLevelCount(), 0u);
    auto about = [this] {
        return m_Hud->FindObject(VekString("about_flexi"), KryAboutFlexiFrame::StaticGetClass(), VEK_GROUP_MULTIPLE);
    };
    EXPECT_FALSE(about());
    ZoomOut();
    RunIntro();
    ASSERT_TRUE(about());
    auto escape = [&] {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_InputBlocked = 0;
        input.m_Keys[0x1B] = Vek::kKeyPressed | Vek::kKeyDown;
        frame->UpdateAt(0.05f, 0, 0, 0);
        input.m_Keys[0x1B] = 0;
    };
    escape();
    EXPECT_GT(next->GetLevelCount(), 0u) << "the explanation is up";
    EXPECT_FALSE(frame->IsStarted());
    m_Hud->RemoveObject(about(), VEK_GROUP_MULTIPLE);
    ASSERT_FALSE(about());
    // The length the first game opened breaks its lock first.
    for (int i = 0; i < 100 && frame->m_RunningUnlock.Get(); ++i) KryTest::GameTest::Frame(0.05f);
    ASSERT_FALSE(frame->m_RunningUnlock.Get());
    escape();
    EXPECT_EQ(next->GetLevelCount(), 0u);
    EXPECT_TRUE(frame->IsStarted());
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
    ASSERT_FALSE(Frame());
    EXPECT_EQ(next->GetLevelCount(), 0u);
    Send(m_Screen.Get(), KryCrosscutScreen::kBeginGame);
    ASSERT_TRUE(Frame());
    EXPECT_GT(next->GetLevelCount(), 0u);
    // A frame that goes without a start takes the plan with it.
    m_Hud->RemoveObject(Frame(), VEK_GROUP_MULTIPLE);
    EXPECT_EQ(next->GetLevelCount(), 0u);
}

// The intro waits for the crosscut, then stamps the sections in over three
// seconds while the frame takes no input, and explains the frame at its end.
TEST_F(FlexiFrameTest, TheIntroRevealsTheSectionsAfterTheZoomOutAndThenExplainsTheFrame) {
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    EXPECT_FLOAT_EQ(frame->m_IntroClock, 0);
    auto about = [this] {
        return m_Hud->FindObject(VekString("about_flexi"), KryAboutFlexiFrame::StaticGetClass(), VEK_GROUP_MULTIPLE);
    };
    ZoomOut();
    ASSERT_TRUE(frame->m_CrosscutReady);
    const f32 waited = frame->m_IntroClock;
    EXPECT_LT(waited, 0.05f) << "the clock waits for the zoom-out";
    // A second into the intro the head is stamped, the slider and the rest not yet.
    for (int i = 0; i < 20; ++i) KryTest::GameTest::Frame(0.05f);
    EXPECT_NEAR(frame->m_IntroClock, waited + 1.0f / 3.0f, 0.01f);
    EXPECT_EQ(frame->m_DustFlags, 0x1) << "one puff so far";
    EXPECT_FALSE(about());
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    input.m_Keys[0x1B] = Vek::kKeyPressed | Vek::kKeyDown;
    frame->UpdateAt(0.05f, 0, 0, 0);
    input.m_Keys[0x1B] = 0;
    EXPECT_TRUE(input.m_InputBlocked) << "the intro takes the input";
    EXPECT_FALSE(frame->IsStarted()) << "no cancel in the intro";
    RunIntro();
    EXPECT_EQ(frame->m_DustFlags, 0xF);
    EXPECT_TRUE(about());
    EXPECT_FALSE(frame->IsStarted());
}

// The first game opens the second length: after the explanation its
// padlock breaks while the frame takes no cancel, then the preset is open,
// the slider reaches it and a walkthrough drags the knob along the track.
TEST_F(FlexiFrameTest, TheLengthTheFirstGameOpensBreaksItsLockAndTheSliderShowsTheWay) {
    ASSERT_EQ(m_Game->m_LastSeenScopeSize, 0);
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    ASSERT_FLOAT_EQ(m_Game->GetMaxCharacterProgress(), 0.25f) << "the fixture's reach";
    KryBreakWidget* lock = frame->m_RunningUnlock.Get();
    ASSERT_TRUE(lock);
    ASSERT_TRUE(frame->m_Presets[1].Get());
    EXPECT_EQ(lock->GetParentLinks()->m_Parent, frame->m_Presets[1].Get());
    EXPECT_FALSE(lock->IsBreaking()) << "not during the intro";
    EXPECT_FLOAT_EQ(frame->GetSlider()->m_UnlockedShare, 0.0f) << "not yet reached";
    ZoomOut();
    RunIntro();
    Send(frame, KryFlexiFrame::kAboutClosed);
    EXPECT_TRUE(lock->IsBreaking());
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kCancel));
    EXPECT_FALSE(frame->IsStarted()) << "no cancel while the lock breaks";
    auto walkthrough = [this] {
        return m_Hud->FindObject(VekString("KryFlexiFrameController"), KryFlexiFrameController::StaticGetClass(),
                                 VEK_GROUP_MULTIPLE);
    };
    for (int i = 0; i < 100 && frame->m_RunningUnlock.Get(); ++i) KryTest::GameTest::Frame(0.05f);
    ASSERT_FALSE(frame->m_RunningUnlock.Get());
    EXPECT_EQ(m_Game->m_LastSeenScopeSize, 1);
    EXPECT_FLOAT_EQ(frame->GetSlider()->m_UnlockedShare, 0.25f);
    ASSERT_TRUE(frame->m_Presets[1].Get());
    ASSERT_EQ(frame->m_Presets[1]->FindObject(VekString("break"), KryBreakWidget::StaticGetClass(), VEK_GROUP_MULTIPLE),
              lock)
        << "made anew from the active template, the broken lock moved into it";
    EXPECT_TRUE(lock->IsFinished());
    EXPECT_EQ(lock->GetParentLinks()->m_Next, nullptr) << "the old button let it go";
    EXPECT_EQ(frame->m_Presets[1]->GetEventID(), KryFlexiFrame::kPreset0 + 1);
    const Vek::PadEmuLayer* pad = frame->m_PadLayer;
    ASSERT_TRUE(pad && pad->m_Selected >= 0);
    EXPECT_EQ(pad->m_Targets[size_t(pad->m_Selected)].m_Id, std::uintptr_t(frame->m_Presets[1].Get()))
        << "the pad stands on the opened length";
    ASSERT_TRUE(walkthrough());
    EXPECT_TRUE(frame->GetSlider()->m_Highlighted);
    for (int i = 0; i < 100 && walkthrough(); ++i) KryTest::GameTest::Frame(0.05f);
    EXPECT_FALSE(walkthrough());
    EXPECT_FLOAT_EQ(frame->GetSlider()->m_Value, frame->GetSlider()->m_Upper) << "dragged to the longest";
    KryTest::GameTest::Frame(0.05f);
    EXPECT_FALSE(frame->GetSlider()->m_Highlighted);
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
}

// The pad's confirm button starts the planned game, its back button cancels it.
TEST_F(FlexiFrameTest, ThePadsButtonsStartOrCancelTheGame) {
    m_Hero->m_NoticeFlags[2] = true;
    m_Game->m_LastSeenScopeSize = 4;
    Vek::RefPtr<Vek::VekController> pad(new Vek::VekController());
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    for (const auto [button, keeps] : {std::pair{u32(Vek::kPadA), true}, std::pair{u32(Vek::kPadB), false}}) {
        KryFlexiFrame* frame = GoDown();
        ASSERT_TRUE(frame) << button;
        ZoomOut();
        ASSERT_GT(Open()->GetLevelCount(), 0u);
        input.m_ActiveController = pad.Get();
        input.m_InputBlocked = 0;
        pad->PressButton(button);
        frame->UpdateAt(0.05f, 0, 0, 0);
        pad->ReleaseButton(button);
        input.m_ActiveController = nullptr;
        EXPECT_TRUE(frame->IsStarted()) << button;
        EXPECT_EQ(Open()->GetLevelCount() > 0, keeps) << button;
        m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
    }
}

TEST(FlexiPlan, TheNextDifficultysBarShowsTheLastGamesShare) {
    struct Case {
        f32 clock, fill;
    } cases[] = {
        {0.0f, 0.2f},
        {0.99f, 0.2f},  // a second with the share before the last game
        {1.25f, 0.2f + 0.4f * 0.125f},
        {1.5f, 0.4f},
        {1.75f, 0.2f + 0.4f * 0.875f},  // eased in and out
        {2.0f, 0.6f},
        {5.0f, 0.6f},  // then the share now
    };
    for (const Case& c : cases)
        EXPECT_NEAR(KryFlexiPlan::DifficultyBarFill(c.clock, 0.2f, 0.6f), c.fill, 1e-5f) << c.clock;
}

TEST(FlexiPlan, TheIntroStampsEachSectionInTurn) {
    struct Case {
        f32 before, after;
        u8 stamps;
    } cases[] = {
        {0.0f, 0.29f, 0x0},  {0.29f, 0.3f, 0x1}, {0.3f, 0.31f, 0x0},  // a mark is passed once
        {0.45f, 0.75f, 0x6}, {0.0f, 1.0f, 0xF},                       // a long step passes several
    };
    for (const Case& c : cases)
        EXPECT_EQ(KryFlexiPlan::MarksPassed(KryFlexiPlan::kRevealMarks, c.before, c.after), c.stamps)
            << c.before << " to " << c.after;
    struct Shown {
        const char* child;
        f32 clock;
        bool shown;
    } shown[] = {
        {"head_section", 0.29f, false},  {"head_section", 0.3f, true}, {"mid_section", 0.49f, false},
        {"rewards_section", 0.7f, true}, {"btn_start", 0.89f, false},  {"btn_close", 0.0f, true},
    };
    for (const Shown& c : shown)
        EXPECT_EQ(KryFlexiPlan::ShownInIntro(VekString(c.child), c.clock), c.shown) << c.child << " " << c.clock;
}

// The lengths seen raise the achievement of the game's lengths (never lower it).
TEST_F(FlexiFrameTest, TheLengthsSeenRaiseTheirAchievement) {
    Vek::RefPtr<LumAchievManager> achievements(new LumAchievManager);
    m_Hero->m_NoticeFlags[2] = true;
    m_Game->m_LastSeenScopeSize = 3;
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    ASSERT_LT(frame->m_IntroClock, 0);
    ZoomOut();
    KryTest::GameTest::Frame(0.05f);
    EXPECT_EQ(achievements->GetRecord(1)->m_Level, 2u);
    achievements->GetRecord(1)->m_Level = 3;
    KryTest::GameTest::Frame(0.05f);
    EXPECT_EQ(achievements->GetRecord(1)->m_Level, 3u);
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
}

// The texts of a tooltip's lines, the columns' cells in brackets.
std::string TooltipTexts(const Vek::ToolTip* tip) {
    std::string out;
    for (const Vek::ToolTipContainer* line : tip ? tip->m_Lines : std::vector<Vek::ToolTipContainer*>()) {
        if (auto* text = dynamic_cast<const Vek::ToolTipText*>(line)) out += "|" + std::string(text->m_Text.c_str());
        if (auto* columns = dynamic_cast<const Vek::ToolTipColumns*>(line))
            for (s32 c = 0; c < columns->m_ColumnCount; ++c) out += "[" + TooltipTexts(&columns->m_Columns[c]) + "]";
        if (line->m_Kind == Vek::kToolTipLineDelimiter) out += "|-";
    }
    return out;
}

// The rewards' progress shows the depth before and after the planned game
// beside the share of the story; a length change lays the crosscut anew and
// the progress bar follows it.
TEST_F(FlexiFrameTest, TheProgressTooltipAndTheProgressBarFollowThePlan) {
    AddStrings(
        "cc_flexi_rew_prog_tip = \"Progress\"\ncc_flexi_rew_prog_tip_depth = \"depth %d to %d\"\n"
        "cc_flexi_rew_prog_tip_perc = \"story %d%% to %d%%\"\n");
    m_Hero->m_NoticeFlags[2] = true;
    m_Game->m_LastSeenScopeSize = 4;
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    ZoomOut();
    ASSERT_TRUE(frame->m_ProgressTip.Get());
    EXPECT_TRUE(frame->m_ProgressTip->GetTooltipText().empty()) << "the frame shows its own";
    Vek::TooltipRequestEvent hover(0, frame->m_ProgressTip.Get());
    EXPECT_FALSE(frame->m_ProgressTip->OnEvent(hover));
    const s32 before = s32(m_Hero->GetTotalMod() * 10), after = s32((m_Hero->GetTotalMod() + Open()->m_ModLength) * 10);
    char expected[160];
    std::snprintf(expected, sizeof expected, "|Progress[|depth %d to %d][|story %d%% to %d%%]", before, after,
                  frame->m_ProgressBefore, frame->m_ProgressAfter);
    EXPECT_EQ(TooltipTexts(Vek::TooltipSystem::Get()->m_Content), expected);
    EXPECT_GT(frame->m_ProgressAfter, frame->m_ProgressBefore);

    KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get();
    ASSERT_TRUE(bar);
    KryTest::GameTest::Frame(1.0f);
    const u32 shortEnd = bar->m_GameEnd;
    frame->GetSlider()->m_UnlockedShare = 1;
    frame->GetSlider()->m_Boss = 1000;
    frame->GetSlider()->ComputeLimits();
    Send(frame, KryFlexiFrame::kPreset0 + 4);
    frame->ApplySelection(Open()->GetTileset(), Open()->m_FreeplayLevel, false);
    EXPECT_FLOAT_EQ(bar->m_SyncDuration, 0.5f);
    for (int i = 0; i < 12; ++i) KryTest::GameTest::Frame(0.05f);
    EXPECT_GT(bar->m_GameEnd, shortEnd) << "the longer game ends deeper";
    EXPECT_EQ(bar->m_GameEnd, m_Screen->GetGameEndPixelPos());
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
}

TEST(FlexiPlan, TheProgressTooltipSaysWhatTheGameAddsToTheStoryOrTheNextDifficulty) {
    struct Case {
        u8 n;
        bool unchanged;
        const char* heading;
        bool twoColumns;
    } cases[] = {
        {0, false, "cc_flexi_rew_prog_tip", true},
        {0, true, "cc_flexi_rew_prog_tip", true},
        {2, false, "cc_flexi_rew_prog_fp_tip", true},
        {3, true, "cc_flexi_rew_prog_fp_noprog_tip", false},
        {4, false, "cc_flexi_rew_prog_fp_complete_tip", false},
    };
    for (const Case& c : cases) {
        const KryFlexiPlan::ProgressTip tip = KryFlexiPlan::GetProgressTip(c.n, c.unchanged);
        EXPECT_STREQ(tip.m_Heading, c.heading) << int(c.n) << " " << c.unchanged;
        EXPECT_EQ(tip.m_TwoColumns, c.twoColumns) << int(c.n) << " " << c.unchanged;
    }
}

// An open difficulty's button describes the difficulty for the hero's own
// difficulty; a casual hero's normal has nothing to say.
TEST_F(FlexiFrameTest, AnOpenDifficultysButtonDescribesIt) {
    AddStrings(
        "cc_flexi_fp_tool_h_1 = \"Hard\"\ncc_flexi_fp_tool_1 = \"Harder foes\"\n"
        "cc_flexi_fp_tool_1_insane = \"Harder foes, no way back\"\ncc_flexi_fp_tool_h_0 = \"Normal\"\n"
        "cc_flexi_fp_tool_casual_0 = \"unused\"\ncc_flexi_fp_tool_casual_1 = \"Hard, gently\"\n");
    m_Hero->m_NoticeFlags[2] = true;
    m_Hero->m_FreeplayLevel = 4;
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->GetLayout(), 2);
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    auto hover = [&](u32 i) {
        tips->StartTooltip(0, 0, 10, 10, nullptr, 0)
            ->AddText("none", 0, 0, Vek::Color(0xFFFFFFFFu), nullptr, 0, 0, 0, 0, 1.0f);
        Vek::GUIButton* button = frame->m_DifficultyButtons[i].Get();
        Vek::TooltipRequestEvent request(button->GetEventID(), button);
        button->OnEvent(request);
        return TooltipTexts(tips->m_Content);
    };
    struct Case {
        u8 difficulty;
        u32 button;
        const char* texts;
    } cases[] = {
        {1, 1, "|Hard|-|Harder foes"}, {0, 1, "|Hard|-|Hard, gently"}, {0, 0, "|none"},  // casual normal
    };
    for (const Case& c : cases) {
        m_Hero->m_Difficulty = c.difficulty;
        EXPECT_EQ(hover(c.button), c.texts) << int(c.difficulty) << " " << c.button;
    }
    m_Hero->m_Difficulty = 2;
    frame->m_DifficultyButtons[1]->m_Enabled = true;
    EXPECT_EQ(hover(1), "|Hard|-|Harder foes, no way back");
    frame->m_DifficultyButtons[1]->m_Enabled = false;
    EXPECT_EQ(hover(1), "|none") << "a closed difficulty keeps its lock's text";
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
}

TEST(FlexiPlan, PresetsFollowTheLengthsSeenAndTheReach) {
    struct Case {
        u32 d, seen;
        f32 boss, reach;
        bool active, questLocked, available, newlyUnlocked;
    } cases[] = {
        // Scope 2 seen, the reach at 0.75, the quest entrance far beyond.
        {0, 2, 5.0f, 0.75f, true, false, true, false},
        {2, 2, 5.0f, 0.75f, true, false, true, false},
        {3, 2, 5.0f, 0.75f, false, false, true, true},
        {4, 2, 5.0f, 0.75f, false, false, false, false},
        // The entrance at 0.4: a quarter beyond it is still open, more is not.
        {2, 4, 0.4f, 1.0f, true, false, true, false},
        {3, 4, 0.4f, 1.0f, true, true, true, false},
        // No entrance (negative): nothing is locked by it.
        {4, 4, -1.0f, 1.0f, true, false, true, false},
    };
    for (const Case& c : cases) {
        const KryFlexiPlan::Preset p = KryFlexiPlan::GetPreset(c.d, c.seen, c.boss, c.reach);
        EXPECT_EQ(p.m_Active, c.active) << c.d << " " << c.seen;
        EXPECT_EQ(p.m_QuestLocked, c.questLocked) << c.d << " " << c.boss;
        EXPECT_EQ(p.m_Available, c.available) << c.d << " " << c.reach;
        EXPECT_EQ(p.m_NewlyUnlocked, c.newlyUnlocked) << c.d;
    }
    EXPECT_FLOAT_EQ(KryFlexiPlan::LengthFor(30, 10, 5), 20);
    EXPECT_FLOAT_EQ(KryFlexiPlan::LengthFor(14, 10, 5), -1) << "shorter than the shortest game";
}

TEST(FlexiPlan, FreeplayTiersOpenOneAfterAnother) {
    struct Case {
        u32 i;
        u8 n;
        f32 previous;
        bool insane;
        f32 fill;
        bool locked, enabled;
    } cases[] = {
        {0, 1, 0.3f, false, 1.0f, false, true},                                          // normal open
        {1, 1, 0.3f, false, 0.3f, false, false},                                         // hard on its way
        {2, 1, 0.3f, false, 0.0f, false, false},                                         // nightmare far
        {3, 4, 0.0f, false, 1.0f, false, true},                                          // all open
        {0, 4, 0.0f, true, 1.0f, true, false},                                           // insane: no way back
        {2, 4, 0.0f, true, 1.0f, true, false},   {3, 4, 0.0f, true, 1.0f, false, true},  // the highest stays
        {1, 1, 1.7f, false, 1.0f, false, true},  // a share past the whole is whole
    };
    for (const Case& c : cases) {
        const KryFlexiPlan::DifficultyButton b = KryFlexiPlan::GetDifficultyButton(c.i, c.n, c.previous, c.insane);
        EXPECT_FLOAT_EQ(b.m_Fill, c.fill) << c.i << " of " << int(c.n);
        EXPECT_EQ(b.m_Locked, c.locked) << c.i << " of " << int(c.n);
        EXPECT_EQ(b.m_Enabled, c.enabled) << c.i << " of " << int(c.n);
    }
    // 40 of 100 mods played at the highest difficulty, the last game 10 of
    // them, 20 planned.
    const KryFlexiPlan::Progress p = KryFlexiPlan::UnlockProgress(1, 100, 40, 10, 20);
    EXPECT_FLOAT_EQ(p.m_Previous, 0.3f);
    EXPECT_FLOAT_EQ(p.m_Current, 0.4f);
    EXPECT_FLOAT_EQ(p.m_Planned, 0.6f);
    EXPECT_FLOAT_EQ(KryFlexiPlan::UnlockProgress(1, 100, 95, 0, 20).m_Planned, 1.0f);
    EXPECT_FLOAT_EQ(KryFlexiPlan::UnlockProgress(4, 100, 0, 0, 0).m_Current, 1.0f);
    EXPECT_FLOAT_EQ(KryFlexiPlan::UnlockProgress(2, 0, 5, 0, 0).m_Current, 1.0f) << "nothing required";
}

// A hero past the archdemon chooses the difficulty first; a daredevil going
// below the highest is warned, and only OK applies it.
TEST_F(FlexiFrameTest, FreeplayChoosesTheDifficultyAndWarnsTheDaredevil) {
    m_Hero->m_FreeplayLevel = 4;
    m_Hero->m_ModeFlag = 1;
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetLayout(), 2);
    for (u32 i = 0; i < 4; ++i) {
        ASSERT_TRUE(frame->m_DifficultyButtons[i].Get());
        EXPECT_TRUE(frame->m_DifficultyButtons[i]->m_Enabled) << i;
    }
    // A tileset's name is its label's; its button shows no caption over it.
    for (const auto& entry : frame->m_Tilesets) {
        ASSERT_TRUE(entry.Get());
        auto* button = Vek::VekCast<Vek::GUIButton>(
            entry->FindObject(VekString("btn"), Vek::GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetDisplayLabel(), "") << entry->GetName();
        // Its name's inline icon is the sheet's sprite 148, a little faded.
        auto* label = entry->FindObject(VekString("label"), Vek::GUIWidget::StaticGetClass(), VEK_GROUP_MULTIPLE);
        ASSERT_TRUE(label);
        const Vek::SpriteInfoArray* icons = Vek::VekCast<Vek::GUIWidget>(label)->GetSpriteInfoArray();
        ASSERT_TRUE(icons && icons->m_Count == 1) << entry->GetName();
        EXPECT_EQ(icons->m_Entries[0].m_Sprite, 148u);
        EXPECT_EQ(icons->m_Entries[0].m_Color, Vek::Color(0xbeffffffu));
    }
    auto warning = [this] {
        return m_Hud->FindObject(VekString("loosing_daredevil"), LumMessageBox2::StaticGetClass(), VEK_GROUP_MULTIPLE);
    };
    EXPECT_FALSE(warning());
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kDifficulty0 + 1));
    EXPECT_EQ(frame->GetLayout(), 2) << "the warning first";
    EXPECT_EQ(frame->m_PendingDifficulty, KryFlexiFrame::kDifficulty0 + 1);
    EXPECT_TRUE(warning());
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kWarnCancel));
    EXPECT_EQ(frame->GetLayout(), 2);
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kDifficulty0 + 1));
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kWarnOk));
    EXPECT_EQ(frame->GetLayout(), 1);
    EXPECT_EQ(Open()->m_FreeplayLevel, 2);
    // The highest difficulty asks nothing.
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kBack));
    EXPECT_EQ(frame->GetLayout(), 2);
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kDifficulty0 + 3));
    EXPECT_EQ(frame->GetLayout(), 1);
    EXPECT_EQ(Open()->m_FreeplayLevel, 4);
}

}  // namespace

namespace {

// The dice of a freeplay game stands over its first chamber; a daredevil
// pays a price that grows with every roll, and cannot roll without the gold.
TEST_F(FlexiFrameTest, TheDiceStandsOverTheFirstChamberAndADaredevilPaysForIt) {
    m_Hero->m_NoticeFlags[2] = true;
    m_Hero->m_FreeplayLevel = 4;
    m_Hero->m_ModeFlag = 1;
    m_Hero->m_Gold = 25000;
    m_Game->m_LastSeenScopeSize = 4;
    AddFile("frames\\flexiframe_dice_tooltip.proto_frm", [] {
        Vek::RefPtr<Vek::GUIFrame> file(new Vek::GUIFrame("flexiframe_dice_tooltip", 200, 40, 0));
        Child<Vek::GUITextWidget>(file.Get(), "cost");
        Child<Vek::GUITextWidget>(file.Get(), "warn")->m_Color = Vek::Color(0x00FFFFFFu);
        return Exported(file.Get());
    }());
    Vek::RefPtr<KryGUIDrawer> drawer(new KryGUIDrawer());
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kDifficulty0 + 3));
    ASSERT_EQ(frame->GetLayout(), 1);
    ASSERT_TRUE(frame->m_DiceButton);
    ASSERT_TRUE(frame->m_DiceTooltip);
    EXPECT_EQ(frame->m_DiceTooltip->m_ShownCost, 10000);
    // The price's code draws the drawer's gold icon.
    Vek::GUIWidget* cost = frame->m_DiceTooltip->m_Cost.Get();
    ASSERT_TRUE(cost);
    EXPECT_EQ(std::string(cost->GetLabel().c_str()), "10000\\s=");
    EXPECT_EQ(cost->GetSpriteInfoArray(), drawer->GetInlineIcons());
    // In the drawer's main font.
    ASSERT_TRUE(drawer->GetFont(0));
    EXPECT_EQ(Vek::VekCast<Vek::GUITextWidget>(cost)->GetFont(), drawer->GetFont(0));
    // The dice stands beside the frame: drawn at once, not in the frame's pass
    // (which clips to the frame).
    drawer->DrawButton(frame->m_DiceButton.Get(), 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(drawer->m_DeferredWidgets.empty()) << "the dice drawn at once";
    drawer->m_DeferredWidgets.clear();
    // A box under the dice: no title over the price, nothing behind it dimmed,
    // no input taken from the frame.
    EXPECT_EQ(frame->m_DiceTooltip->GetDisplayLabel(), "");
    EXPECT_FALSE(frame->m_DiceTooltip->GetFadeBackground());
    const auto* look = Vek::VekCast<KryGUIFrameParam>(
        frame->m_DiceTooltip->FindObject(VekString("style"), KryGUIFrameParam::StaticGetClass(), VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(look);
    EXPECT_EQ(look->m_FrameStyle, KryGUIFrameParam::kTooltipStyle) << "the price within the box, in the tooltips' look";
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    frame->m_DiceTooltip->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_EQ(input.m_InputBlocked, 0) << "the frame's widgets still take the input";
    // Over the chamber the crosscut reports, and only there.
    m_Screen->m_FirstChamberValid = false;
    frame->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_FALSE(frame->m_DiceButton->m_Enabled);
    m_Screen->m_FirstChamberRect = {300, 400, 700, 561};
    m_Screen->m_FirstChamberValid = true;
    frame->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_TRUE(frame->m_DiceButton->m_Enabled);
    EXPECT_FLOAT_EQ(frame->m_DiceButton->m_Position.m_X, 300 + 5 - 40);
    EXPECT_FLOAT_EQ(frame->m_DiceButton->m_Position.m_Y, 410);
    const f32 low = frame->m_DiceTooltip->m_Size.m_Y;

    EXPECT_FALSE(Send(frame, KryFlexiFrame::kDice));
    EXPECT_EQ(m_Hero->m_Gold, 15000u);
    EXPECT_EQ(m_Hero->m_DiceLevel, 1);
    EXPECT_FLOAT_EQ(frame->m_DiceTooltip->m_TargetCost, 20000);
    frame->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_FALSE(frame->m_DiceButton->m_Enabled) << "while the price counts up";
    for (int i = 0; i < 100 && frame->m_DiceTooltip->IsCounting(); ++i) frame->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_EQ(frame->m_DiceTooltip->m_ShownCost, 20000);
    frame->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_FALSE(frame->m_DiceButton->m_Enabled) << "15000 gold do not pay 20000";
    EXPECT_FLOAT_EQ(frame->m_DiceTooltip->m_Size.m_Y, low + 20) << "the warning shows";
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kDice));
    EXPECT_EQ(m_Hero->m_Gold, 15000u) << "nothing paid";
    EXPECT_EQ(m_Hero->m_DiceLevel, 1);
    // Other heroes roll for free, told so by the button.
    m_Hero->m_ModeFlag = 0;
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kBack));
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kDifficulty0 + 3));
    ASSERT_TRUE(frame->m_DiceButton);
    EXPECT_FALSE(frame->m_DiceTooltip);
    EXPECT_FALSE(frame->m_DiceButton->GetTooltipText().empty());
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kDice));
    EXPECT_EQ(m_Hero->m_Gold, 15000u);
    // The start puts the count back.
    ZoomOut();
    EXPECT_FALSE(Send(frame, KryFlexiFrame::kStart));
    EXPECT_EQ(m_Hero->m_DiceLevel, 0);
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
}

// The pad reaches the frame's buttons in their order, each while enabled:
// not the tileset already chosen, and the dice once it stands over the
// first chamber. The current target stays so; at first a preset is current.
TEST_F(FlexiFrameTest, ThePadReachesTheFramesButtonsAndTheDice) {
    m_Hero->m_NoticeFlags[2] = true;
    m_Hero->m_FreeplayLevel = 4;
    m_Hero->m_ModeFlag = 0;
    m_Game->m_LastSeenScopeSize = 4;
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->GetLayout(), 2);
    Vek::PadEmuLayer* layer = frame->m_PadLayer;
    ASSERT_TRUE(layer);
    auto targets = [layer] {
        std::vector<std::uintptr_t> ids;
        for (const Vek::PadEmuTarget& t : layer->m_Targets) ids.push_back(t.m_Id);
        return ids;
    };
    auto id = [](const Vek::Object* o) { return std::uintptr_t(o); };
    auto button = [](Vek::GUIWidget* parent, const char* name) {
        return Vek::VekCast<Vek::GUIButton>(
            parent->FindObject(VekString(name), Vek::GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE));
    };
    std::vector<std::uintptr_t> expected = {id(button(frame, "btn_close"))};
    for (const auto& entry : frame->m_Tilesets)
        if (entry.Get() && !button(entry.Get(), "btn")->m_Pressed) expected.push_back(id(entry.Get()));
    for (const auto& difficulty : frame->m_DifficultyButtons) expected.push_back(id(difficulty.Get()));
    EXPECT_EQ(expected.size(), 1u + 2u + 4u);
    EXPECT_EQ(targets(), expected) << "the chosen tileset is no target";

    EXPECT_FALSE(Send(frame, KryFlexiFrame::kDifficulty0 + 3));
    ASSERT_EQ(frame->GetLayout(), 1);
    ASSERT_TRUE(frame->m_DiceButton);
    m_Screen->m_FirstChamberRect = {300, 400, 700, 561};
    m_Screen->m_FirstChamberValid = true;
    frame->UpdateAt(0.05f, 0, 0, 0);
    ASSERT_TRUE(frame->m_DiceButton->m_Enabled);
    expected = {id(frame->m_StartButton.Get()), id(button(frame, "btn_close")), id(button(frame, "btn_back"))};
    s32 firstPreset = -1;
    Vek::GUIButton* preset = nullptr;
    for (const auto& p : frame->m_Presets)
        if (p.Get() && p->m_Enabled) {
            if (!preset) {
                preset = p.Get();
                firstPreset = s32(expected.size());
            }
            expected.push_back(id(p.Get()));
        }
    ASSERT_TRUE(preset);
    expected.push_back(id(frame->m_DiceButton.Get()));
    ASSERT_EQ(targets(), expected);
    EXPECT_EQ(layer->m_Selected, firstPreset);
    // The dice's target is its place on the screen, not in the frame.
    const Vek::PadEmuTarget& dice = layer->m_Targets.back();
    EXPECT_FLOAT_EQ(dice.m_Left, 265);
    EXPECT_FLOAT_EQ(dice.m_Top, 410);
    EXPECT_FLOAT_EQ(dice.m_Right, 305);
    EXPECT_FLOAT_EQ(dice.m_CenterY, 430);
    // A preset's target lies where the frame shows it.
    const Vek::PadEmuTarget& first = layer->m_Targets[size_t(firstPreset)];
    EXPECT_FLOAT_EQ(first.m_Left, preset->GetAbsolutePosition().m_X);
    EXPECT_FLOAT_EQ(first.m_Bottom, preset->GetAbsolutePosition().m_Y + preset->m_Size.m_Y);
    layer->m_Selected = s32(expected.size()) - 1;
    frame->RebuildPadNavigation(true);
    EXPECT_EQ(layer->m_Selected, s32(expected.size()) - 1) << "the dice stays current";
    m_Screen->m_FirstChamberValid = false;
    frame->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_EQ(targets().size(), expected.size() - 1) << "a disabled dice is no target";
    EXPECT_EQ(layer->m_Selected, firstPreset);
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
}

// Ten pixels a character.
class TenPixelFont : public Vek::Font {
public:
    Vek::TextRect GetTextRect(f32 x, f32 y, const char* text, s32, u32, const Vek::SpriteInfo*) override {
        return Vek::TextRect{x, y, x + 10.0f * f32(std::strlen(text)), y + 16};
    }
};

// The per-cent sign and the gold coin stand just right of their numbers'
// drawn text, which the numbers' widgets centre.
TEST_F(FlexiFrameTest, TheSignsStandRightOfTheirNumbersText) {
    m_Hero->m_NoticeFlags[2] = true;
    m_Game->m_LastSeenScopeSize = 4;
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    auto* section = Vek::VekCast<Vek::GUIWidget>(
        frame->FindObject(VekString("rewards_section"), Vek::GUIWidget::StaticGetClass(), VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(section);
    auto find = [section](const char* name) {
        return Vek::VekCast<Vek::GUIWidget>(section->FindObject(VekString(name), nullptr, VEK_GROUP_MULTIPLE));
    };
    Vek::RefPtr<TenPixelFont> font(new TenPixelFont);
    const struct {
        const char* m_Number;
        const char* m_Sign;
        f32 m_X, m_Width, m_Gap;
    } cases[] = {{"progress_num", "progress_num_percent", 190, 140, 5}, {"gold_num", "gold_icon", 360, 130, 24}};
    if (!find("gold_icon")) Child<Vek::GUISpriteWidget>(section, "gold_icon");
    for (const auto& c : cases) {
        auto* number = Vek::VekCast<Vek::GUITextWidget>(find(c.m_Number));
        ASSERT_TRUE(number) << c.m_Number;
        number->SetFont(font.Get());
        number->m_Position.m_X = c.m_X;
        number->m_Size.m_X = c.m_Width;
    }
    // A longer game adds more depth and gold: the signs move with the text.
    for (const u32 preset : {0u, 4u}) {
        frame->GetSlider()->m_UnlockedShare = 1;
        frame->GetSlider()->ComputeLimits();
        Send(frame, KryFlexiFrame::kPreset0 + s32(preset));
        frame->GetSlider()->SetValueImmediate(frame->GetSlider()->m_Value);
        frame->UpdateAt(0.05f, 0, 0, 0);
        frame->UpdateRewards();
        for (const auto& c : cases) {
            const f32 text = 10.0f * f32(find(c.m_Number)->GetLabel().size());
            ASSERT_GT(text, 0) << c.m_Number;
            ASSERT_TRUE(find(c.m_Sign)) << c.m_Sign;
            EXPECT_FLOAT_EQ(find(c.m_Sign)->m_Position.m_X, c.m_X + (c.m_Width + text) / 2 + c.m_Gap)
                << c.m_Sign << " after " << find(c.m_Number)->GetLabel() << ", preset " << preset;
        }
    }
    m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
}

// The first freeplay difficulty is told once, when the frame opens.
TEST_F(FlexiFrameTest, TheFirstFreeplayDifficultyIsToldOnce) {
    AddStrings("cc_flexi_fp_unlocked_h = \"%s is open\"\ncc_flexi_fp_unlocked_diff_0 = \"Normal\"\n");
    AddFile("frames\\difficulty_unlocked.proto_frm", [] {
        Vek::RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("difficulty_unlocked", 700, 380, 0));
        Child<Vek::GUITextWidget>(frame.Get(), "title");
        Child<Vek::GUITextWidget>(frame.Get(), "description");
        Child<Vek::GUIButton>(frame.Get(), "btn_close");
        return Exported(frame.Get());
    }());
    m_Hero->m_FreeplayLevel = 1;
    m_Hero->m_NoticeFlags[2] = true;
    auto word = [this] {
        return Vek::VekCast<KryDifficultyUnlockedFrame>(m_Hud->FindObject(
            VekString("new difficulty"), KryDifficultyUnlockedFrame::StaticGetClass(), VEK_GROUP_MULTIPLE));
    };
    KryFlexiFrame* frame = GoDown();
    ASSERT_TRUE(frame);
    // The normal difficulty's lock breaks first; meanwhile Escape does nothing.
    ASSERT_TRUE(frame->m_RunningUnlock.Get());
    EXPECT_FALSE(frame->m_DifficultyButtons[0]->m_Enabled);
    EXPECT_FALSE(word());
    ZoomOut();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    input.m_Keys[0x1B] = Vek::kKeyPressed | Vek::kKeyDown;
    frame->UpdateAt(0.05f, 0, 0, 0);
    input.m_Keys[0x1B] = 0;
    EXPECT_FALSE(frame->IsStarted());
    for (int i = 0; i < 100 && !word(); ++i) KryTest::GameTest::Frame(0.05f);
    KryDifficultyUnlockedFrame* told = word();
    ASSERT_TRUE(told);
    EXPECT_FALSE(frame->m_RunningUnlock.Get());
    EXPECT_TRUE(frame->m_DifficultyButtons[0]->m_Enabled) << "open once its lock has broken";
    auto* title = Vek::VekCast<Vek::GUITextWidget>(
        told->FindObject(VekString("title"), Vek::GUITextWidget::StaticGetClass(), VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetLabel(), "Normal is open");
    EXPECT_EQ(told->GetDisplayLabel(), "Normal is open") << "in the frame's title band";
    EXPECT_FALSE(m_Hero->m_NoticeFlags[3]);
    Send(told, KryDifficultyUnlockedFrame::kClose);
    EXPECT_EQ(told->m_State, Vek::kFrameDisappearing);
    m_Hud->RemoveObject(told, VEK_GROUP_MULTIPLE);
    EXPECT_TRUE(m_Hero->m_NoticeFlags[3]);
    m_Hud->RemoveObject(Frame(), VEK_GROUP_MULTIPLE);
    // The next way down tells nothing.
    ASSERT_TRUE(GoDown());
    EXPECT_FALSE(word());
}

}  // namespace

namespace {

// A freeplay run above normal starts with the imposed hand, one of normal
// without it.
TEST_F(FlexiFrameTest, AFreeplayRunAboveNormalStartsWithTheImposedHand) {
    m_Hero->m_FreeplayLevel = 4;
    m_Hero->m_ModeFlag = 1;
    for (const s32 difficulty : {3, 0}) {
        SCOPED_TRACE(difficulty);
        KryFlexiFrame* frame = GoDown();
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->GetLayout(), 2);
        EXPECT_FALSE(Send(frame, KryFlexiFrame::kDifficulty0 + difficulty));
        if (frame->GetLayout() == 2) {
            EXPECT_FALSE(Send(frame, KryFlexiFrame::kWarnOk));
            if (Vek::Object* warning = m_Hud->FindObject(VekString("loosing_daredevil"),
                                                         LumMessageBox2::StaticGetClass(), VEK_GROUP_MULTIPLE))
                m_Hud->RemoveObject(warning, VEK_GROUP_MULTIPLE);
        }
        ASSERT_EQ(Open()->m_FreeplayLevel, difficulty + 1);
        ZoomOut();
        EXPECT_FALSE(Send(frame, KryFlexiFrame::kStart));
        ASSERT_TRUE(frame->IsStarted());
        KryLockCardSequence* hand = KryLockCardSequence::Get();
        EXPECT_EQ(hand != nullptr, difficulty > 0);
        if (hand) {
            EXPECT_EQ(m_Hud->FindObject(VekString("locker"), KryLockCardSequence::StaticGetClass(), VEK_GROUP_MULTIPLE),
                      hand);
            m_Hud->RemoveObject(hand, VEK_GROUP_MULTIPLE);
        }
        m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
    }
}

}  // namespace
