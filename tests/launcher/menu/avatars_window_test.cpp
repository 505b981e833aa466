/*
 * Checks the avatar window together with the avatar manager: the text scrambler, the tree's
 * layout, the starting scroll position and loading order, the displays below the tree, clicks, and
 * the fit to the screen height. The window tests put the manager or the global settings into the
 * wanted state first and then call Open, because the checks right after it expect a layout that
 * already reflects them. Input set up with Click or Press is handled when Step runs the window's
 * update, while other events go straight to OnEvent. The fixture changes the global window height
 * and puts it back afterwards.
 */
#include "launcher/menu/lum_window_avatars.h"

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_text_widget.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_window_helpers.h"
#include "tests/launcher/menu/avatar_fixture.h"

namespace {

using namespace Vek;

// Pictures of another implementation of the same generator (seeded with the
// number of code points).
TEST(AvatarScramble, WordsAreShuffledTheSameWayEveryTime) {
    // Letters move only within their own word, and spaces and punctuation keep their places:
    // "Hello, world!" gives "oHlel, lrwdo!". A letter of several bytes moves as one code point, a
    // word of one letter stays as it is, and a text with a byte that is not UTF-8 comes back
    // unchanged.
    const std::pair<const char*, const char*> vectors[] = {
        {"The quick brown fox jumps over a lazy dog.", "eTh ckuiq nbowr xof ujsmp ervo a yazl ogd."},
        {"Hello, world!", "oHlel, lrwdo!"},
        {"\xC3\x9C"
         "ber Stra\xC3\x9F"
         "e: gr\xC3\xB6\xC3\x9F"
         "er?",
         "erb\xC3\x9C"
         " ea\xC3\x9FrSt: r\xC3\xB6ge\xC3\x9Fr?"},
        {"a b c", "a b c"},
        {"abcdef", "dbefac"},
        {"", ""},
        {"bad \xFF text", "bad \xFF text"},
        // Cyrillic letters whose low byte is that of a separator (U+0420,
        // U+042E, U+042C) are letters of the word.
        {"\xD0\xA0\xD0\xAE\xD0\xAC\xD0\xA1\xD0\xA2", "\xD0\xAE\xD0\xA0\xD0\xAC\xD0\xA2\xD0\xA1"},
    };
    for (const auto& [text, scrambled] : vectors) {
        EXPECT_EQ(LumScrambleText(text), scrambled) << text;
        // Two calls in a row must agree, so no random state may carry over from one call to the
        // next.
        EXPECT_EQ(LumScrambleText(text), LumScrambleText(text));
    }
}

struct AvatarsWindowTest : LumTest::AvatarTest {
    // A screen that holds the whole frame, unless a test says otherwise.
    AvatarsWindowTest() : m_ScreenHeight(Root::Get()->m_Settings.m_WindowHeight) {
        AddAvatarsFrame();
        // The member initializer has saved the old height before this body runs, so the destructor
        // does not put back the 1200.
        Root::Get()->m_Settings.m_WindowHeight = 1200;
    }
    // The settings belong to the global Root and outlive the test; without this line later tests
    // would lay out their windows for 1200 pixels.
    ~AvatarsWindowTest() override { Root::Get()->m_Settings.m_WindowHeight = m_ScreenHeight; }
    const s32 m_ScreenHeight;
    // The state and progress are set by hand so that the tests start with a fully shown window and
    // need not step through its appearing.
    RefPtr<LumWindowAvatars> Open() {
        RefPtr<LumWindowAvatars> window(new LumWindowAvatars("Avatars"));
        window->m_State = kFrameShown;
        window->m_Progress = 1;
        window->SetPosition(Point3D_f32(0, 0, 0));
        return window;
    }
};

TEST_F(AvatarsWindowTest, TheTreeHoldsEveryAvatarInItsRowWithTheCapacityBar) {
    RefPtr<LumWindowAvatars> window = Open();
    LumAvatarsTree* tree = window->m_pTree;
    ASSERT_TRUE(tree);
    EXPECT_EQ(LumAvatarsTree::Get(), tree);
    EXPECT_EQ(LumWindowAvatars::Get(), window.Get());
    s32 avatars = 0;
    for (GUIWidget* child : tree->m_Widgets.Members()) avatars += VekCast<LumAvatarWidget>(child) != nullptr;
    EXPECT_EQ(avatars, 253);
    EXPECT_EQ(tree->m_RowPitch, 172);
    // Rows 1, 1, 2, 3, 4, 5, then 6 and 5 in turn, centred on 600, growing
    // upwards from 856; the rows above the capacity (55, the end of row 13)
    // 80 pixels higher.
    s32 id = 1;
    // The inner loop also stops at 253, so both loops end together. Row 7 has 6 avatars, from x =
    // 600 - 5 * 172 / 2 = 170 to 1030. The y check takes the scroll offset out again because the
    // tree adds it to its children's positions: row 1 is at 684 and row 14 at 856 - 2408 - 80 =
    // -1632.
    for (s32 row = 1; id <= 253; ++row) {
        const s32 size = row <= 2 ? 1 : row <= 6 ? row - 1 : row % 2 ? 6 : 5;
        for (s32 k = 0; k < size && id <= 253; ++k, ++id) {
            LumAvatarWidget* avatar = tree->GetAvatar(id);
            ASSERT_TRUE(avatar) << id;
            EXPECT_EQ(avatar->GetEventID(), LumAvatarsTree::kAvatarEvent);
            EXPECT_TRUE(avatar->m_bTracksManager);
            EXPECT_EQ(avatar->m_Position.m_X, 600 - (size - 1) * 172 / 2 + k * 172) << id;
            EXPECT_EQ(avatar->m_Position.m_Y - f32(tree->m_ScrollOffset), 856 - row * 172 - (row > 13 ? 80 : 0)) << id;
            EXPECT_EQ(avatar->m_State, id == 1   ? LumAvatarWidget::kUnlocked
                                       : id <= 55 ? LumAvatarWidget::kLocked
                                                  : LumAvatarWidget::kBeyondCapacity)
                << id;
        }
        // True only after the last avatar: rows 1 to 6 hold 16, and rows 7 to 49 hold 22 * 6 + 21
        // * 5 = 237, together 253.
        if (id > 253) {
            EXPECT_EQ(row, 49) << "avatar 253 ends row 49";
        }
    }
    ASSERT_TRUE(tree->m_pCapBar.Get());
    // This is -1585, in the gap between row 13 at -1380 and row 14 at -1632.
    EXPECT_EQ(tree->m_pCapBar->m_Position.m_Y - f32(tree->m_ScrollOffset), 856 - 13 * 172 - 80 - 125);
    EXPECT_EQ(tree->m_pCapBar->m_Position.m_X, 100);
    EXPECT_FALSE(tree->m_Widgets.m_Flags & kGroupSerialized) << "the avatars are not written to files";
}

TEST_F(AvatarsWindowTest, TheViewStartsNearTheCurrentAndResearchedAvatarsAndSoDoesTheLoading) {
    struct Case {
        const char* name;
        std::vector<s32> unlocked;
        s32 current, researched;
        s32 rowsScrolled;
        s32 firstLoaded;
    } cases[] = {
        {"new profile", {}, 1, 2, 0, 1},
        {"rows 3 and 9", {2, 3, 23}, 3, 28, 7, 1},
        {"rows 11 and 12", {2, 40, 44}, 40, 45, 10, 28},
    };
    // The total is 8578, so the largest scroll position is 7737. That is the bottom end, where row
    // 1 is, and scrolling up lowers it: 7 rows give 7737 - 1204 = 6533 and a tree offset of 1204.
    const s32 total = 49 * 172 + 150, visible = 841;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is shared by all cases, so each one starts again with only its own avatars
        // unlocked.
        m_Manager->ResetDefaults();
        m_Manager->UnlockAvatar(1);
        for (s32 n : c.unlocked) m_Manager->UnlockAvatar(n);
        m_Manager->SetCurrentAvatar(c.current);
        m_Manager->SetResearchedAvatar(c.researched);
        // If the manager refused one of the choices, the scroll position and loading order below
        // would belong to another setup.
        ASSERT_EQ(m_Manager->m_CurrentAvatar, c.current);
        ASSERT_EQ(m_Manager->m_ResearchedAvatar, c.researched);
        RefPtr<LumWindowAvatars> window = Open();
        ASSERT_TRUE(window->m_pScrollbar);
        EXPECT_EQ(window->m_pScrollbar->GetResolution(), u32(total));
        EXPECT_EQ(window->m_pScrollbar->m_ScrollPos, u32(total - visible - c.rowsScrolled * 172));
        EXPECT_EQ(window->m_pTree->m_ScrollOffset, s32(total - visible) - s32(window->m_pScrollbar->GetScrollPosition()));

        // The researched avatar comes first and appears again at its usual place, so the list has
        // 56 entries for the 55 avatars within the capacity. The third case loads 45, then 28 to
        // 55, then 27 down to 1.
        std::vector<s32> order = {c.researched};
        for (s32 n = c.firstLoaded; n <= 55; ++n) order.push_back(n);
        for (s32 n = c.firstLoaded - 1; n >= 1; --n) order.push_back(n);
        EXPECT_EQ(window->m_PreloadList, order);

        // Every picture arrives and is revealed with a fade.
        window->Join();
        // The count is final only after Join. The revealed count follows in the window's update,
        // so it needs the step below.
        EXPECT_EQ(window->m_LoadedCount.load(), s32(order.size()));
        Step(window.Get());
        EXPECT_EQ(window->m_RevealedCount, s32(order.size()));
        EXPECT_LT(window->m_pTree->GetAvatar(c.firstLoaded)->m_fPictureFade, 1.0f);
    }
}

TEST_F(AvatarsWindowTest, TheResearchedDisplayShowsTheProgress) {
    m_Manager->m_ExperiencePoints = 25;
    RefPtr<LumWindowAvatars> window = Open();
    auto* group = LumFind<GUIWidget>(window.Get(), "researchedAvatar");
    ASSERT_TRUE(group);
    // Avatar 2 costs 20 (its row's score); 25 points less the 10 spent on avatar 1.
    EXPECT_EQ(LumFind<GUITextWidget>(group, "ProgressTxt")->GetLabel(), "Research 75%");
    auto* bar = LumFind<GUIProgressbar>(group, "Progressbar");
    EXPECT_EQ(bar->GetProgress(), 75u);
    EXPECT_EQ(bar->GetTooltipText(), "5 points to go");
    EXPECT_EQ(bar->m_TooltipPlacement, 9);
    // Both displays call their avatar "avWidget", so the search has to start from the group and
    // not from the window.
    auto* researched = LumFind<LumAvatarWidget>(group, "avWidget");
    EXPECT_EQ(researched->m_AvatarId, 2);
    EXPECT_TRUE(researched->m_bResearchedMark);
    EXPECT_EQ(researched->GetName(), "avWidget");
    EXPECT_EQ(LumFind<GUITextWidget>(group, "Avatar Name2")->GetLabel(), "avatar_2");
    auto* current = LumFind<LumAvatarWidget>(LumFind<GUIWidget>(window.Get(), "currentAvatar"), "avWidget");
    EXPECT_EQ(current->m_AvatarId, 1);
    EXPECT_TRUE(current->m_bCurrentMark);
}

TEST_F(AvatarsWindowTest, ClickingAnAvatarResearchesItOrMakesItCurrent) {
    m_Manager->UnlockAvatar(2);
    RefPtr<LumWindowAvatars> window = Open();
    LumAvatarWidget* three = window->m_pTree->GetAvatar(3);
    // Through the window's update, at the avatar's place on the screen.
    window->m_pScrollbar->SetSmooth(false);
    // The position is 7393, two rows above the bottom end. Row 3 then moves from y = 340 to 684 in
    // the tree, where row 1 is without scrolling. The step after it must run before the avatar's
    // place is read, or the click would go to the old place.
    window->m_pScrollbar->SetScrollPosition(u32(49 * 172 + 150 - 841 - 2 * 172));
    Step(window.Get(), 0);
    const Point3D_f32 at = three->GetAbsolutePosition();
    Click(s32(at.m_X), s32(at.m_Y));
    Step(window.Get(), 0);
    EXPECT_EQ(m_Manager->m_ResearchedAvatar, 3);

    // Avatar 2 is unlocked, so choosing it makes it current, whereas the locked avatar 3 above
    // became the researched one. The same event is sent twice to show that it counts only while
    // the left button is pressed.
    GUINotifyEvent clickTwo(LumAvatarsTree::kAvatarEvent, window->m_pTree->GetAvatar(2));
    window->OnEvent(clickTwo);
    EXPECT_EQ(m_Manager->m_CurrentAvatar, 1) << "from a pad without a mouse press";
    VekTest::Press(VK_LBUTTON);
    window->OnEvent(clickTwo);
    EXPECT_EQ(m_Manager->m_CurrentAvatar, 2);
    EXPECT_EQ(LumFind<LumAvatarWidget>(LumFind<GUIWidget>(window.Get(), "currentAvatar"), "avWidget")->m_AvatarId, 2);
    VekTest::EndFrame();

    // Escape and a click outside close it.
    VekTest::Press(27);
    Step(window.Get());
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    // The first window is already disappearing, so the outside click needs a fresh one.
    RefPtr<LumWindowAvatars> other = Open();
    Click(2, 2);
    Step(other.Get());
    EXPECT_EQ(other->m_State, kFrameDisappearing);
}

TEST_F(AvatarsWindowTest, NothingLeftToResearchMovesTheCurrentDisplay) {
    // With avatars 1 and 2 unlocked and only two available, there is no candidate for research and
    // that display is left out.
    m_Manager->m_AvailableAvatars = 2;
    m_Manager->UnlockAvatar(2);
    RefPtr<LumWindowAvatars> window = Open();
    EXPECT_FALSE(LumFind<GUIWidget>(window.Get(), "researchedAvatar"));
    EXPECT_EQ(LumFind<GUIWidget>(window.Get(), "currentAvatar")->m_Position.m_X, 552);
    EXPECT_EQ(LumFind<GUIWidget>(window.Get(), "currentAvatar")->m_Position.m_Y, 848 - window->m_FitCut);
    EXPECT_EQ(LumFind<GUIWidget>(window.Get(), "Send to website")->m_Position.m_X, 697);
    EXPECT_EQ(LumFind<GUIWidget>(window.Get(), "Send to website")->m_Position.m_Y, 927 - window->m_FitCut);
}

// The 1000-pixel frame on a 720-pixel screen: the tree gives up what is
// missing for the window and its title plate, and what lies below it moves
// up as much; on a tall screen the frame keeps its size.
TEST_F(AvatarsWindowTest, TheWindowFitsTheScreenWithItsTitle) {
    InitSettings& settings = Root::Get()->m_Settings;
    for (s32 screen : {720, 1200}) {
        settings.m_WindowHeight = screen;
        RefPtr<LumWindowAvatars> window = Open();
        // For 720 pixels the cut is 1000 - 672 = 328: the tree shrinks from 841 to 513 and the
        // website button moves from 900 to 572. The exit button lies above the tree and stays at
        // 10. At 1200 pixels there is room for the full 1000, so nothing is cut.
        const f32 cut = screen == 720 ? 1000 - (720 - 48) : 0;
        EXPECT_EQ(window->m_FitCut, cut) << screen;
        EXPECT_EQ(window->m_Size.m_Y, 1000 - cut);
        EXPECT_EQ(LumFind<LumAvatarsTree>(window.Get(), "tree")->m_Size.m_Y, 841 - cut);
        EXPECT_EQ(window->m_pScrollbar->m_Size.m_X, 841 - cut) << "its length";
        EXPECT_EQ(window->VisibleHeight(), s32(841 - cut));
        EXPECT_EQ(LumFind<GUIWidget>(window.Get(), "researchedAvatar")->m_Position.m_Y, 850 - cut);
        EXPECT_EQ(LumFind<GUIWidget>(window.Get(), "Send to website")->m_Position.m_Y, 900 - cut);
        EXPECT_EQ(LumFind<GUIWidget>(window.Get(), "exit button")->m_Position.m_Y, 10);
        window = nullptr;
    }
}

}  // namespace
