/*
 * Exercises the avatar widget and the avatar button by hovering and clicking them under a parent
 * that logs the events it hears. Avatar states come from the fixture's manager, so the tests
 * unlock avatars or change the points first and then look at the widget. Tooltips are read back
 * from the tooltip system as plain lines, and time passes only through the update steps, which
 * puts the half second of delay and the sweep under the test's control.
 */
#include "launcher/menu/lum_avatar_widget.h"

#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "launcher/menu/lum_avatar_button.h"
#include "tests/launcher/menu/avatar_fixture.h"

namespace {

using namespace Vek;

// Adds a way to hover a widget for a set time and read the tooltip that results.
struct AvatarWidgetTest : LumTest::AvatarTest {
    // The texts of the tooltip's text lines, its width and placement.
    struct Shown {
        std::vector<std::string> lines;
        s32 width = 0;
        s32 x = 0;
        // 0xFF means that no tooltip was read. 0 wouldn't do, as it is a real placement that one
        // of the tests expects.
        u8 placement = 0xFF;
    };
    // Returns the untouched defaults when there is no tooltip, so an empty list of lines means
    // none was shown. Lines of another kind than text are passed over.
    static Shown Tooltip() {
        Shown shown;
        TooltipSystem* tips = TooltipSystem::Get();
        if (!tips || !tips->m_Content) return shown;
        for (ToolTipContainer* line : tips->m_Content->m_Lines)
            if (auto* text = dynamic_cast<ToolTipText*>(line)) shown.lines.push_back(text->m_Text);
        shown.width = tips->m_Width;
        shown.x = tips->m_X;
        shown.placement = tips->m_Placement;
        return shown;
    }
    // Hovers the widget for the seconds under a parent that answers the
    // tooltip query; a fresh tooltip system each time.
    Shown Hover(GUIWidget* widget, f32 seconds, bool accept = true) {
        // Restarting the GUI state drops a tooltip left by an earlier call.
        VekTest::StopGuiState();
        VekTest::StartGuiState();
        RefPtr<VekTest::EventLog> parent(new VekTest::EventLog);
        parent->m_Accept = accept;
        parent->Add(widget);
        VekTest::MoveCursor(s32(widget->m_Position.m_X), s32(widget->m_Position.m_Y));
        // The odd 0.05 in the callers' times keeps float rounding from changing the number of
        // steps: 0.65 gives seven, or 0.7 s, and 0.35 gives four, or 0.4 s. That puts the two
        // calls on either side of the half second.
        for (f32 t = 0; t < seconds; t += 0.1f) widget->UpdateAt(0.1f, 0, 0, 0);
        Shown shown = Tooltip();
        // The parent lives only in this call, so the widget is taken out and can be hovered again
        // under a new one.
        parent->RemoveObject(widget);
        return shown;
    }
};

// Goes through the states a widget can take from the manager, then shows that setting up the same
// avatar again after a neighbour is unlocked reveals it.
TEST_F(AvatarWidgetTest, SetupFollowsTheManagerAndNamesTheWidget) {
    // Makes avatar 3 visible though locked, while 9 stays hidden until 5 is unlocked further down.
    m_Manager->UnlockAvatar(2);
    struct Case {
        s32 id;
        bool beyond;
        s32 state;
        bool hidden;
    } cases[] = {{2, false, LumAvatarWidget::kUnlocked, false}, {3, false, LumAvatarWidget::kLocked, false},
                 {9, false, LumAvatarWidget::kLocked, true},    {60, true, LumAvatarWidget::kBeyondCapacity, false},
                 {0, false, LumAvatarWidget::kLocked, true}};
    for (const Case& c : cases) {
        RefPtr<LumAvatarWidget> widget(new LumAvatarWidget("widget"));
        // The last argument asks for the name "av_" and the id; the widget below passes false and
        // keeps its own.
        widget->SetupAvatar(c.id, true, c.beyond, true);
        EXPECT_EQ(widget->m_State, c.state) << c.id;
        EXPECT_EQ(widget->GetName(), "av_" + std::to_string(c.id));
        if (!c.beyond) {
            EXPECT_EQ(widget->m_bHidden != 0, c.hidden) << c.id;
        }
        if (c.beyond) {
            // An avatar beyond capacity shows the placeholder instead of its own picture.
            EXPECT_EQ(widget->m_pPicture.Get(), widget->m_pPlaceholder.Get());
        }
    }
    RefPtr<LumAvatarWidget> kept(new LumAvatarWidget("avWidget"));
    kept->SetupAvatar(9, true, false, false);
    EXPECT_EQ(kept->GetName(), "avWidget");
    EXPECT_TRUE(kept->m_bHidden);
    // A neighbour unlocked: the avatar is revealed.
    m_Manager->UnlockAvatar(5);
    // The same id is set up again: the widget was hidden and now isn't, and that change starts the
    // reveal.
    kept->SetupAvatar(9, true, false, false);
    EXPECT_FALSE(kept->m_bHidden);
    EXPECT_TRUE(kept->m_bRevealing);
    // Eleven steps make 1.1 s, just past the reveal's one second, and the time is then held at
    // exactly 1.
    for (int i = 0; i < 11; ++i) kept->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_FALSE(kept->m_bRevealing);
    EXPECT_EQ(kept->m_fRevealTime, 1);
}

TEST_F(AvatarWidgetTest, TooltipsForEachLook) {
    AddStrings("avatar_ttip_unknown = \"Unknown\"\navatar_3 = \"Third\"\navatar_quote_3 = \"Brave words\"\n"
               "avatar_1 = \"First\"\navatar_quote_1 = \"Hi\"\navatar_origin = \"From \\1\"\n"
               "product_kry = \"Kryvane\"\nproduct_launcher = \"Launcher\"\navt_screen_cap_cost_ttip = \"Costs \\1\"\n"
               "avatar_click_to_research_ttip = \"Click\"\navatar_ttip_this_is_current = \"Current\"\n");
    // Unlocks the neighbour of avatar 3, which would otherwise be hidden and have no full tooltip.
    m_Manager->UnlockAvatar(2);
    RefPtr<LumAvatarWidget> widget(new LumAvatarWidget("w"));
    widget->SetPosition(Point3D_f32(500, 300, 0));
    widget->m_bTracksManager = 1;

    widget->SetupAvatar(60, true, true, false);
    Shown unknown = Hover(widget.Get(), 0.65f);
    EXPECT_EQ(unknown.lines, std::vector<std::string>{"Unknown"});
    EXPECT_EQ(unknown.width, 250);
    EXPECT_EQ(unknown.placement, kTooltipLeft);
    // The tooltip's edge lies 71 pixels from the widget's position plus a gap of 20, here at 409.
    EXPECT_EQ(unknown.x, 500 - 71 - 20);

    widget->SetupAvatar(3, true, false, false);
    const Shown locked = Hover(widget.Get(), 0.65f);
    ASSERT_EQ(locked.lines.size(), 5u);
    EXPECT_EQ(locked.lines[0], "Third");
    // A locked avatar's quote is shown scrambled, while the unlocked one below shows it in plain
    // words within quotation marks.
    EXPECT_EQ(locked.lines[1], LumScrambleText("Brave words"));
    EXPECT_EQ(locked.lines[2], "From Kryvane");
    // A row's score is ten times its number.
    EXPECT_EQ(locked.lines[3], "Costs 30") << "avatar 3 is in row 3";
    EXPECT_EQ(locked.lines[4], "Click");
    EXPECT_EQ(locked.width, 350);
    EXPECT_TRUE(Hover(widget.Get(), 0.35f).lines.empty()) << "half a second first";
    EXPECT_TRUE(Hover(widget.Get(), 0.65f, false).lines.empty()) << "only when the parents accept";

    widget->SetupAvatar(1, true, false, false);
    widget->SetPosition(Point3D_f32(100, 300, 0));
    const Shown current = Hover(widget.Get(), 0.65f);
    EXPECT_EQ(current.lines, (std::vector<std::string>{"First", "\"Hi\"", "From Kryvane",
                                                       "Current"}));
    EXPECT_EQ(current.placement, 0) << "too close to the left edge";
    // To the left only 100 - 71 - 20 = 9 pixels remain, so the tooltip goes to the right, at 191.
    EXPECT_EQ(current.x, 100 + 71 + 20);
}

// Two widgets lie on the same spot, and only the first one added may report the click. The second
// half saves and loads a widget to check its active flag.
TEST_F(AvatarWidgetTest, AClickGoesToTheParentsOnceAndTheRecordKeepsTheActiveFlag) {
    RefPtr<VekTest::EventLog> parent(new VekTest::EventLog);
    auto* front = parent->Add(new LumAvatarWidget("front"));
    auto* back = parent->Add(new LumAvatarWidget("back"));
    for (LumAvatarWidget* w : {front, back}) {
        w->SetEventID(9);
        w->SetPosition(Point3D_f32(300, 300, 0));
    }
    Click(300, 300);
    parent->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(parent->m_Heard, std::vector<std::string>{"GUINotify front"});

    RefPtr<LumAvatarWidget> stored(new LumAvatarWidget("stored"));
    stored->m_bActive = 0;
    RefPtr<LumAvatarWidget> loaded = VekTest::LoadObject<LumAvatarWidget>(VekTest::SaveObject(stored.Get()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_bActive, 0);
}

// Follows the button from disabled to hovered and clicked, then checks the research percentage for
// several scores.
TEST_F(AvatarWidgetTest, TheAvatarButtonShowsTheResearchAndSweepsOncePerHover) {
    RefPtr<LumAvatarButton> button(new LumAvatarButton("btnAvatar"));
    button->SetPosition(Point3D_f32(600, 300, 0));
    RefPtr<VekTest::EventLog> parent(new VekTest::EventLog);
    parent->Add(button.Get());
    VekTest::MoveCursor(600, 300);
    button->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_FALSE(button->m_bShining) << "disabled";
    EXPECT_EQ(button->m_fVisibility, 0);
    button->SetEnabled(true);
    // 0.3 s of hovering falls inside the sweep of 0.4 s. The next three steps go past it, and it
    // must not start again while the cursor stays.
    for (int i = 0; i < 3; ++i) button->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_TRUE(button->m_bShining);
    for (int i = 0; i < 3; ++i) button->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_FALSE(button->m_bShining) << "one sweep of 0.4 s while the cursor stays";
    EXPECT_FLOAT_EQ(button->m_fVisibility, 1);
    ASSERT_TRUE(TooltipSystem::Get()->m_Content);
    EXPECT_EQ(TooltipSystem::Get()->m_Placement, kTooltipLeft);
    Click(600, 300);
    button->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_EQ(parent->m_Heard, std::vector<std::string>{"GUINotify btnAvatar"});

    // Avatar 2 costs 20; 10 went to avatar 1.
    struct Case {
        u32 points;
        s32 percent;
    } cases[] = {{10, 0}, {20, 50}, {29, 95}, {30, 99}, {500, 99}, {5, 0}};
    // The first 10 points are taken off and the rest is set against 20: 29 gives 19 of 20, or 95.
    // 30 would give 100 but is held at 99, as is 500, and 5 falls below the first 10 and gives 0.
    for (const Case& c : cases) {
        m_Manager->m_ExperiencePoints = c.points;
        EXPECT_EQ(LumAvatarButton::ResearchPercent(), c.percent) << c.points;
    }
    parent->RemoveObject(button.Get());
}

}  // namespace
