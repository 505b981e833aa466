/*
 * Opens the achievements window on invented data and compares what it shows with figures worked
 * out by hand. The fixture lays down texts, records, counters and a frame first, since the window
 * is built from them when it opens. One test walks the list row by row, down to the colours and
 * bars of the level columns. Another runs the rank bar through three scores, and the last sends
 * the window events and a key press, then opens a second window with the achievement manager gone.
 */
#include "launcher/menu/lum_window_achievements.h"

#include "engine/gui/gui_events.h"
#include "engine/gui/gui_rect_widget.h"
#include "engine/gui/gui_sprite_widget.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_widget_listbox.h"
#include "launcher/menu/lum_achievement_list.h"
#include "launcher/menu/lum_avatar_button.h"
#include "launcher/menu/lum_window_avatars.h"
#include "launcher/menu/lum_window_helpers.h"
#include "tests/launcher/menu/avatar_fixture.h"

namespace {

using namespace Vek;
using VekTest::LogCapture;

// The order inside each array is title, description, bar, as ExpectColumns reads them. This one is
// for reached levels, the next for the level being worked on, the last for levels still out of
// reach.
constexpr u32 kComplete[3] = {0xFFFFD700u, 0xFFAA8200u, 0xFFFFD700u};
constexpr u32 kProgress[3] = {0xFFFFFFFFu, 0xFFAAAAAAu, 0xFF00FD26u};
constexpr u32 kInactive[3] = {0xFFAAAAAAu, 0xFF5C5C5Cu, 0xFF000000u};

// Sets up the manager, texts and frame before a test body runs, so a test can call Open straight
// away or first change single values such as the experience points.
struct AchievementsWindowTest : LumTest::AvatarTest {
    AchievementsWindowTest() {
        // The gaps in this table are deliberate cases. Achievement 1 has three levels at 10, 20
        // and 30, and achievement 2 has thresholds for three levels but a title only for the
        // first. Achievement 3 has only a third level, with a threshold of 5, and achievement 5
        // only a third level without one.
        std::string strings =
            "achiev_0_01_1 = \"One\"\nachiev_0_01_1_desc = \"First\"\nachiev_0_01_1_max = \"10\"\n"
            "achiev_0_01_2 = \"One II\"\nachiev_0_01_2_max = \"20\"\nachiev_0_01_3 = \"One III\"\n"
            "achiev_0_01_3_max = \"30\"\n"
            "achiev_0_02_1 = \"Two\"\nachiev_0_02_1_max = \"1\"\nachiev_0_02_2_max = \"2\"\nachiev_0_02_3_max = \"3\"\n"
            "achiev_0_03_3 = \"Three\"\nachiev_0_03_3_max = \"5\"\n"
            "achiev_0_05_3 = \"Five\"\n"
            "wnd_achiev_rank_next = \"\\1 / \\2\"\nwnd_achiev_rank_progress_tooltip = \"\\1 to go\"\n"
            "wnd_achieve_chalice_tooltip = \"\\1 of \\2 \\3\"\nachiev_bronze_locase = \"bronze\"\n"
            "wnd_achieve_badge_1_tip = \"Kills\"\nwnd_achieve_badge_to_1 = \"\\1 more\"\n"
            "wnd_achieve_badge_score_label = \"Score \\1\"\nachiev_num_to_next_lvl = \"\\1 left\"\n";
        // Achievements 4, 6 to 68 and 70 to 72: a first level without a threshold; 69 has no level.
        for (int id = 4; id <= 72; ++id)
            if (id != 5 && id != 69) strings += "achiev_0_" + std::string(id < 10 ? "0" : "") + std::to_string(id) + "_1 = \"x\"\n";
        // The string grows in the loop above, so it is handed over only when complete.
        AddStrings(strings);
        m_Achievements = new LumAchievManager;
        // The records must exist before set writes into them through GetRecord. 72 goes past the
        // last listed achievement, which lets the test see that 71 and 72 are left out.
        m_Achievements->ResizeRecords(72);
        // Writes the highest level reached and the running progress. Achievement 1 stands at level
        // 1 with 15 points, past its first threshold of 10 and short of the second of 20.
        auto set = [&](u32 id, u32 level, s32 progress) {
            m_Achievements->GetRecord(id)->m_Level = level;
            m_Achievements->GetRecord(id)->m_Progress = progress;
        };
        set(1, 1, 15);
        set(2, 3, 3);
        set(3, 3, 5);
        // Only the score and the second and third badge are given values. The first badge is left
        // alone and is expected at its lowest, one point short of its next level.
        s32* counters = m_Achievements->m_Counters[0];
        counters[LumWindowAchievements::kCounterScore] = 1234;
        counters[LumWindowAchievements::kCounterBadge1 + 1] = 5;
        counters[LumWindowAchievements::kCounterBadge1 + 2] = 150;
        // Between the fixture's ranks at 100 and 300.
        m_Manager->m_ExperiencePoints = 150;

        // The names and nesting here must match what the window looks for, because its members are
        // filled from this frame. A renamed widget would show up as a null member or an empty
        // label in the tests.
        auto* frame = new GUIFrame("achievement");
        frame->SetSize(1000, 800);
        Add(frame, new GUIButton("btnExit"));
        auto* current = Add(frame, new GUIWidget("grpCurrentAvatar"));
        Add(current, new LumAvatarButton("btnAvatar"));
        Add(current, new GUITextWidget("lblPlayerName"));
        Add(Add(current, new GUIWidget("grpTotalScore")), new GUITextWidget("lblTotalScore"));
        auto* progress = Add(current, new GUIWidget("grpTotalProgress"));
        Add(progress, new GUIProgressbar("prgTotalProgress"));
        Add(progress, new GUITextWidget("lblCurrentRank"));
        Add(progress, new GUITextWidget("lblNextRank"));
        // The width decides the column positions checked later: 907.5 less 107.5 leaves 800, and a
        // third of that, 266.67, is expected rounded to 267.
        Add(Add(frame, new GUIWidget("grpAchievements")), new LumWidgetListbox("lstAchievList", 0, 0, 0, 907.5f, 500));
        auto* podium = Add(frame, new GUIWidget("grpPodium"));
        for (const char* name : {"lblChalice1Perc", "lblChalice2Perc", "lblChalice3Perc"})
            Add(podium, new GUITextWidget(name));
        for (const char* name : {"grpChalice1Tip", "grpChalice2Tip", "grpChalice3Tip"}) Add(podium, new GUIWidget(name));
        // The frame has to be registered under this name before a test opens the window.
        AddFrame("achievement", frame);
    }
    // Lets go of the achievement manager before the base class tears down the avatar manager. The
    // last test has already cleared the pointer by then, and clearing it again does nothing.
    ~AchievementsWindowTest() override { m_Achievements = nullptr; }

    RefPtr<LumAchievManager> m_Achievements;
};

// The level columns of a row: slot, progress, threshold and the three colours.
struct Column {
    // A level without a threshold is expected as progress -1 of threshold 0, which sets it apart
    // from a level with 0 points of a real threshold.
    s32 slot, progress, threshold;
    const u32* colors;
};

// Compares the item's levels one by one, in order. The size is asserted first so that the loop
// can't index past the shorter list. A failed assertion leaves only this function, and the calling
// test goes on.
void ExpectColumns(LumAchieveListboxItem* item, const std::vector<Column>& columns) {
    ASSERT_EQ(item->m_Levels.size(), columns.size()) << item->GetName();
    for (size_t k = 0; k < columns.size(); ++k) {
        const auto& level = item->m_Levels[k];
        EXPECT_EQ(level.m_Slot, columns[k].slot) << item->GetName();
        EXPECT_EQ(level.m_Progress, columns[k].progress) << item->GetName() << " " << k;
        EXPECT_EQ(level.m_Threshold, columns[k].threshold) << item->GetName() << " " << k;
        EXPECT_EQ(level.m_TitleColor.m_Value, columns[k].colors[0]) << item->GetName() << " " << k;
        EXPECT_EQ(level.m_DescriptionColor.m_Value, columns[k].colors[1]) << item->GetName() << " " << k;
        EXPECT_EQ(level.m_BarColor.m_Value, columns[k].colors[2]) << item->GetName() << " " << k;
    }
}

// The main check of the list: row order, chalice counts, the columns of five chosen achievements,
// the widgets inside a row and the score bar at the top.
TEST_F(AchievementsWindowTest, TheListCountsTheChalicesAndShowsEachLevel) {
    RefPtr<LumWindowAchievements> window(LumWindowAchievements::Open());
    EXPECT_EQ(window->GetName(), "Awards");
    ASSERT_TRUE(window->m_List && window->m_AvatarButton && window->m_ExitButton);
    EXPECT_EQ(window->m_AvatarButton->GetEventID(), LumWindowAchievements::kAvatarEvent);
    const std::vector<GUIWidget*>& rows = window->m_List->m_Rows;
    // The score bar, achievements 1..70 with a first level, then the single-level ones; 69 has no
    // level at all, 71 and 72 are not listed.
    ASSERT_EQ(rows.size(), 70u);
    EXPECT_EQ(rows[0]->GetName(), "score bar");
    std::vector<std::string> order;
    for (size_t i = 1; i < rows.size(); ++i) order.push_back(rows[i]->GetName());
    // Numbers are padded with a blank to two places, so the name is "achiev_ 1" but "achiev_70".
    // The order list leaves out the score bar, so its index is one less than the row's.
    EXPECT_EQ(order[0], "achiev_ 1");
    EXPECT_EQ(order[1], "achiev_ 2");
    EXPECT_EQ(order[2], "achiev_ 4");
    EXPECT_EQ(order[66], "achiev_70");
    // Achievements 3 and 5 have no first level, so they come after number 70 in spite of their
    // lower numbers.
    EXPECT_EQ(order[67], "achiev_ 3");
    EXPECT_EQ(order[68], "achiev_ 5");
    // First levels exist for 1, 2, 4, 6 to 68 and 70, which makes 1 + 1 + 1 + 63 + 1 = 67.
    // Achievements 1 and 2 have reached theirs, hence 2/67.
    EXPECT_EQ(window->m_ChaliceLabels[0]->GetLabel(), "2/67");
    // Only achievement 2 has got to its second level; the total stays 67.
    EXPECT_EQ(window->m_ChaliceLabels[1]->GetLabel(), "1/67");
    // The third chalice also counts the single-level achievements 3 and 5, so the total is 67 + 2
    // = 69. Achievements 2 and 3 have reached it.
    EXPECT_EQ(window->m_ChaliceLabels[2]->GetLabel(), "2/69");
    EXPECT_EQ(window->m_ChaliceTips[0]->GetTooltipText(), "2 of 67 bronze");

    auto* one = VekCast<LumAchieveListboxItem>(rows[1]);
    // With 15 points the reached level shows its own threshold, 10 of 10, and not 15. The second
    // shows the real progress, and the third stays at 0 because the level before it is still open.
    ExpectColumns(one, {{0, 10, 10, kComplete}, {1, 15, 20, kProgress}, {2, 0, 30, kInactive}});
    EXPECT_EQ(one->m_Levels[0].m_Title, "One");
    EXPECT_EQ(one->m_Levels[0].m_Description, "First");
    // Level 3 is reached, so each column is full at its own threshold, though the record holds a
    // single progress of 3.
    ExpectColumns(VekCast<LumAchieveListboxItem>(rows[2]),
                  {{0, 1, 1, kComplete}, {1, 2, 2, kComplete}, {2, 3, 3, kComplete}});
    // Achievement 4 has no thresholds. Its first level is the next to reach and takes the progress
    // colours, the other two are inactive.
    ExpectColumns(VekCast<LumAchieveListboxItem>(rows[3]), {{0, -1, 0, kProgress}, {1, -1, 0, kInactive},
                                                            {2, -1, 0, kInactive}});
    // A single-level row has one column, and its slot is 2, not 0.
    ExpectColumns(VekCast<LumAchieveListboxItem>(rows[68]), {{2, 5, 5, kComplete}});
    // Nothing reached and no threshold: unlike the first level of achievement 4, a lone third
    // level is expected in the inactive colours.
    ExpectColumns(VekCast<LumAchieveListboxItem>(rows[69]), {{2, -1, 0, kInactive}});

    // Achievement 1's columns: 100% and a full bar, 75% with the points left, no bar without progress.
    auto* reached = one->FindObject("lvl0");
    // Stops here if the column is missing, since the lines below look inside it.
    ASSERT_TRUE(reached);
    EXPECT_EQ(VekCast<GUITextWidget>(reached->FindObject("prog_text"))->GetLabel(), "100%");
    // 262 is the full width of a bar; a partly filled one is a share of it.
    EXPECT_EQ(VekCast<GUIWidget>(reached->FindObject("prog_bar"))->m_Size.m_X, 262);
    EXPECT_EQ(VekCast<GUISpriteWidget>(reached->FindObject("chalice"))->m_SpriteID, 131u);
    EXPECT_TRUE(reached->FindObject("chalice_glow_wrap"));
    // The tip gives the points still needed, so a reached level has none.
    EXPECT_FALSE(reached->FindObject("tip"));
    auto* going = one->FindObject("lvl1");
    EXPECT_EQ(VekCast<GUITextWidget>(going->FindObject("prog_text"))->GetLabel(), "75%");
    // 15 of 20 points make 196.5 of the 262 pixels.
    EXPECT_FLOAT_EQ(VekCast<GUIWidget>(going->FindObject("prog_bar"))->m_Size.m_X, 15.0f / 20 * 262);
    // The threshold of 20 less the 15 points already made.
    EXPECT_EQ(VekCast<GUIWidget>(going->FindObject("tip"))->GetTooltipText(), "5 left");
    EXPECT_EQ(VekCast<GUISpriteWidget>(going->FindObject("chalice"))->m_SpriteID, 137u);
    // Without a threshold there is no share to work out, so the percent text is not made at all.
    EXPECT_FALSE(VekCast<GUIWidget>(rows[3])->FindObject("lvl0")->FindObject("prog_text"));
    // Columns of (907.5 - 107.5) / 3 = 267 pixels; a single level sits in the third.
    EXPECT_EQ(VekCast<GUIWidget>(one->FindObject("lvl2"))->m_Position.m_X, 2 * 267 + 107.5f);
    EXPECT_EQ(VekCast<GUIWidget>(rows[68]->FindObject("icon_wrap"))->m_Position.m_X, 267);
    // Achievement 1 has a level and its icon is unshaded; row 69 is achievement 5, which has none,
    // and its icon is shaded.
    EXPECT_FALSE(VekCast<LumShadingWidget>(one->FindObject("icon_wrap"))->m_Shading);
    EXPECT_TRUE(VekCast<LumShadingWidget>(rows[69]->FindObject("icon_wrap"))->m_Shading);

    // The score bar: badge icons by level, the points to the next badge level.
    auto* bar = VekCast<LumAchieveListboxScoreBarItem>(rows[0]);
    EXPECT_EQ(bar->m_Badges[0]->GetLabel(), "\\s10");
    // The badge's name and the points to go are joined by a line break. The counter was left
    // unset, so one point is missing.
    EXPECT_EQ(bar->m_Badges[0]->GetTooltipText(), "Kills\n1 more");
    EXPECT_EQ(bar->m_Badges[1]->GetLabel(), "\\s65");
    EXPECT_EQ(bar->m_Badges[2]->GetLabel(), "\\s<150");
    // The table has no text for this badge, so the notice for a missing string stands in its
    // place. No line with points to go follows.
    EXPECT_EQ(bar->m_Badges[2]->GetTooltipText(), "String not found:wnd_achieve_badge_3_tip");
    // The score is padded to five places, which gives two blanks before 1234.
    EXPECT_EQ(VekCast<GUITextWidget>(bar->FindObject("score"))->GetLabel(), "Score  1234");
    EXPECT_EQ(bar->m_Icons->m_Count, 13u);
    EXPECT_EQ(bar->m_Icons->m_Entries[12].m_Sprite, 166u);
}

// Walks the rank bar through the three situations the ranks at 0, 100 and 300 allow: between two
// ranks, exactly on the last one, and beyond it.
TEST_F(AchievementsWindowTest, TheRankAndItsProgress) {
    // With 150 points the bar runs from 100 to 300, so it shows 50 of 200 and 150 are still to go.
    // At 300 no rank follows and nothing has been gained above it, so the bar is 0 of 1. At 350
    // the 50 points above the last rank fill a bar of 50.
    struct Case {
        u32 points;
        u32 maximum, value;
        const char* next;
        const char* tooltip;
    } cases[] = {
        {150, 200, 50, "  50 /  200", "150 to go"},
        {300, 1, 0, "", ""},
        {350, 50, 50, "", ""},
    };
    for (const Case& c : cases) {
        // The points are set before the window opens, and each case opens a new one, so no case
        // depends on a window refreshing itself.
        m_Manager->m_ExperiencePoints = c.points;
        RefPtr<LumWindowAchievements> window(LumWindowAchievements::Open());
        EXPECT_EQ(window->m_TotalProgress->GetMaxProgress(), c.maximum) << c.points;
        EXPECT_EQ(window->m_TotalProgress->GetProgress(), c.value) << c.points;
        EXPECT_EQ(window->m_TotalProgress->GetTooltipText(), c.tooltip) << c.points;
        EXPECT_EQ(window->m_NextRank->GetLabel(), c.next) << c.points;
        EXPECT_EQ(window->m_TotalScore->GetLabel(), std::to_string(c.points));
        EXPECT_EQ(window->m_PlayerName->GetLabel(), "alice");
    }
}

// Covers the ways out of the window, towards the avatars and by key, then the rebuild after a
// colour change and opening without a manager.
TEST_F(AchievementsWindowTest, TheAvatarButtonSwapsToTheAvatarsAndExitCloses) {
    RefPtr<LumWindowAchievements> window(LumWindowAchievements::Open());
    // State and progress are set by hand to those of a fully shown window, which saves running the
    // appearance step by step.
    window->m_State = kFrameShown;
    window->m_Progress = 1;
    GUINotifyEvent avatar(LumWindowAchievements::kAvatarEvent, window->m_AvatarButton);
    EXPECT_TRUE(window->OnEvent(avatar));
    ASSERT_TRUE(LumWindowAvatars::Get());
    EXPECT_EQ(window->m_SwapTarget.Get(), LumWindowAvatars::Get());
    // Drops the pending swap so that the steps below concern this window alone.
    window->m_SwapTarget = nullptr;
    // Changing a colour builds the list again.
    const size_t rows = window->m_List->m_Rows.size();
    // The row count must stay the same, which shows that the old rows are replaced and not added
    // to. Row 2 is achievement 2, whose first level is complete, so its title takes the new
    // colour.
    window->SetColorAt<LumWindowAchievements::kCompleteTitle>(Color(0xFF123456u));
    EXPECT_EQ(window->m_List->m_Rows.size(), rows);
    EXPECT_EQ(VekCast<LumAchieveListboxItem>(window->m_List->m_Rows[2])->m_Levels[0].m_TitleColor.m_Value, 0xFF123456u);
    // The swap above may have moved the window on, so it is put back to shown before Escape is
    // pressed.
    window->m_State = kFrameShown;
    VekTest::Press(27);
    Step(window.Get());
    EXPECT_EQ(window->m_State, kFrameDisappearing);

    // The capture starts before the manager goes, so that the message logged while the window
    // opens is caught.
    LogCapture log;
    m_Achievements = nullptr;
    RefPtr<LumWindowAchievements> lone(LumWindowAchievements::Open());
    EXPECT_TRUE(log.Contains("AchievementScreen: unable to get achiev manager"));
}

}  // namespace
