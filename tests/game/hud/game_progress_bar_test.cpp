// The game progress bar over the game's packages: it takes the crosscut
// screen's places at once or eased over a time, keeps its scroll position
// within the picture however it is moved, is dragged and clicked on the
// crosscut screen, fills the game root's slots, and draws its markers where
// the picture places them.

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/screens/kry_game_screens.h"
#include "launcher/core/lum_app.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;
using Bar = KryGUIGameProgressBar;

class GameProgressBar : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        m_SavedHooks = KryGetGameHooks();
        KryGetGameHooks().m_CrosscutGetProgressMarks = [](KryCrosscutMarks& marks) {
            if (!s_HasPicture) return false;
            marks = s_Marks;
            return true;
        };
        s_HasPicture = true;
        Bar::s_CarriedFraction = 0;
    }
    void TearDown() override {
        m_Bar = nullptr;
        KryGetGameHooks() = m_SavedHooks;
        HudGlTest::TearDown();
    }
    static void Picture(u32 end, u32 player, u32 gameEnd, u32 demon, u32 q0, u32 q1, u32 q2) {
        s_Marks = KryCrosscutMarks{end, player, gameEnd, demon, {q0, q1, q2}};
    }
    void MakeBar(bool shown = true) { m_Bar = new Bar("Progress Bar", 0, shown); }
    void Run(f32 seconds) {
        Steps(int(seconds * 20 + 0.5f), 0.05f, [&](f32 dt) {
            m_Bar->UpdateAt(dt, 0, 0, 0);
            Vek::Root::Get()->m_Input.EndFrame(dt, 1920, 1080);
        });
    }

    static inline KryCrosscutMarks s_Marks;
    static inline bool s_HasPicture = true;
    KryGameHooks m_SavedHooks;
    Vek::RefPtr<Bar> m_Bar;
};

TEST_F(GameProgressBar, ItTakesTheCrosscutsPlacesAtOnceOrEasedOverTheTime) {
    Picture(4000, 1000, 1600, 3000, 0, 2500, 0);
    MakeBar();
    // Made, it takes them at once, with the screen less 145 as the crosscut's view.
    EXPECT_EQ(m_Bar->m_Range, 4000u);
    EXPECT_EQ(m_Bar->m_Player, 1000u);
    EXPECT_EQ(m_Bar->m_GameEnd, 1600u);
    EXPECT_EQ(m_Bar->m_Demon, 3000u);
    EXPECT_EQ(m_Bar->m_Quests[1], 2500u);
    EXPECT_EQ(m_Bar->m_VisibleRange, 1080u - 145u);
    // Over a second, eased in and out: an eighth of the way after a quarter
    // of the time, half at half of it; the quest that comes fades in, the
    // one that goes fades out.
    Picture(5000, 2000, 2600, 3000, 1200, 0, 0);
    m_Bar->SyncWithCrosscut(1.0f);
    Run(0.25f);
    EXPECT_NEAR(m_Bar->m_Player, 1125, 1);
    EXPECT_NEAR(m_Bar->m_Range, 4125, 1);
    EXPECT_NEAR(m_Bar->m_Quests[0], 150, 1);
    EXPECT_NEAR(m_Bar->m_QuestAlpha[0], 0.125f, 0.01f);
    EXPECT_NEAR(m_Bar->m_QuestAlpha[1], 0.875f, 0.01f);
    EXPECT_EQ(m_Bar->m_Demon, 3000u);
    Run(0.25f);
    EXPECT_NEAR(m_Bar->m_Player, 1500, 1);
    Run(0.55f);
    EXPECT_EQ(m_Bar->m_Player, 2000u);
    EXPECT_EQ(m_Bar->m_Quests[0], 1200u);
    EXPECT_EQ(m_Bar->m_Quests[1], 0u);
    EXPECT_FLOAT_EQ(m_Bar->m_QuestAlpha[0], 1.0f);
    EXPECT_LT(m_Bar->m_SyncDuration, 0.0f);
    // Without the crosscut's picture nothing changes.
    s_HasPicture = false;
    Picture(100, 10, 20, 30, 0, 0, 0);
    m_Bar->SyncWithCrosscut(0);
    EXPECT_EQ(m_Bar->m_Player, 2000u);
}

// The scroll position stays within range - visible range whichever way it
// is set; a scroll at once ends a running one; with a picture shorter than
// the view the difference wraps and a position is taken as it is.
TEST_F(GameProgressBar, TheScrollPositionNeverPassesTheEndOfThePicture) {
    Picture(2000, 0, 0, 1500, 0, 0, 0);
    MakeBar();
    const u32 limit = 2000 - 935;
    Vek::ValueProperty* pos = m_Bar->GetClass()->FindValueProperty(VekString("Scrollbar Pos"));
    ASSERT_TRUE(pos);
    EXPECT_TRUE(pos->SetValueString(m_Bar.Get(), VekString("5000")));
    EXPECT_EQ(m_Bar->m_ScrollPos, limit);
    m_Bar->SetScrollbarPos(500);
    EXPECT_EQ(m_Bar->GetScrollbarPos(), 500u);
    m_Bar->m_ScrollVelocity = 30;
    m_Bar->JumpScrollTo(3000);
    EXPECT_EQ(m_Bar->m_ScrollPos, limit);
    EXPECT_FLOAT_EQ(m_Bar->m_ShownScroll, f32(limit));
    EXPECT_FLOAT_EQ(m_Bar->m_ScrollVelocity, 0);
    m_Bar->ScrollTo(1.0f, 0);
    ASSERT_GE(m_Bar->m_ScrollTarget, 0);
    m_Bar->ScrollTo(0, 4000);
    EXPECT_EQ(m_Bar->m_ScrollPos, limit);
    EXPECT_EQ(m_Bar->m_ScrollTarget, -1) << "the scroll at once ends the running one";
    m_Bar->JumpScrollTo(0);
    m_Bar->ScrollTo(1.0f, 4000);
    for (int i = 0; i < 30; ++i) {
        Run(0.05f);
        EXPECT_LE(m_Bar->m_ScrollPos, limit);
    }
    EXPECT_EQ(m_Bar->m_ScrollPos, limit);
    EXPECT_EQ(m_Bar->m_ScrollTarget, -1);

    Picture(500, 0, 0, 400, 0, 0, 0);
    m_Bar->SyncWithCrosscut(0);
    m_Bar->SetScrollbarPos(300);
    EXPECT_EQ(m_Bar->m_ScrollPos, 300u);
}

// A scroll motion moves at the speed that covers the way in its time, whole
// pixels a step with the fraction carried; the shown scroll follows it.
TEST_F(GameProgressBar, AScrollGlidesToItsPositionInItsTime) {
    Picture(5000, 0, 0, 4000, 0, 0, 0);
    MakeBar();
    m_Bar->ScrollTo(2.0f, 1000);
    EXPECT_FLOAT_EQ(m_Bar->m_ScrollSpeed, 500);
    Run(1.0f);
    EXPECT_NEAR(m_Bar->m_ScrollPos, 500, 2);
    EXPECT_GT(m_Bar->m_ShownScroll, 400);
    EXPECT_LE(m_Bar->m_ShownScroll, f32(m_Bar->m_ScrollPos));
    Run(1.05f);
    EXPECT_EQ(m_Bar->m_ScrollPos, 1000u);
    EXPECT_EQ(m_Bar->m_ScrollTarget, -1);
    Run(1.0f);
    EXPECT_NEAR(m_Bar->m_ShownScroll, 1000, 0.5f);
}

// The layouts: normally at (18, 115) and H - 229 high, in the crosscut's
// scroll mode at (15, 15) and H - 208 high, shortened there while the lower
// bar's level-up button shows; a place p lies 50 + p / range x (height - 60)
// below the bar's top.
TEST_F(GameProgressBar, ItsLayoutsAndThePlacesOfItsMarkers) {
    Picture(4000, 1000, 1600, 3000, 0, 0, 0);
    MakeBar();
    EXPECT_EQ(m_Bar->m_Position.m_X, 18);
    EXPECT_EQ(m_Bar->m_Position.m_Y, 115);
    EXPECT_EQ(m_Bar->m_Size.m_X, 53);
    EXPECT_EQ(m_Bar->m_Size.m_Y, 1080 - 229);
    EXPECT_EQ(m_Bar->MarkerY(0), 50u);
    EXPECT_EQ(m_Bar->MarkerY(1000), u32(50 + 1000.0f / 4000 * (851 - 60)));
    EXPECT_EQ(m_Bar->MarkerY(4000), 851u - 10);
    m_Bar->SetCrosscutLayout(true);
    EXPECT_TRUE(m_Bar->m_ScrollMode);
    EXPECT_EQ(m_Bar->m_Position.m_X, 15);
    EXPECT_EQ(m_Bar->m_Position.m_Y, 15);
    EXPECT_EQ(m_Bar->m_Size.m_Y, 1080 - 208);
    m_Bar->SetLayout(false);
    EXPECT_EQ(m_Bar->m_Size.m_Y, 1080 - 229);
    // Shown and hidden at once, or sliding at its speed.
    m_Bar->m_Shown = false;
    m_Bar->m_SlideSpeed = 2;
    Run(0.25f);
    EXPECT_NEAR(m_Bar->m_Slide, 0.5f, 0.01f);
    m_Bar->ApplyShown();
    EXPECT_EQ(m_Bar->m_Slide, 0);
    EXPECT_EQ(Bar::FormatProgress(0.0011f), "0") << "below a thousandth of a percent";
    EXPECT_EQ(Bar::FormatProgress(5.75f), "5.0");
    EXPECT_EQ(Bar::FormatProgress(57.5f), "50.0");
}

// The start-up fills the game root's slots: the bar syncs (false without a
// bar), jumps to the crosscut's position within the picture and hides at
// once as a level is entered.
TEST_F(GameProgressBar, TheStartUpFillsTheBarsSlots) {
    const KryLevelEntryHooks savedEntry = KryGetLevelEntryHooks();
    KryInstallGui();
    KryGameHooks& hooks = KryGetGameHooks();
    ASSERT_TRUE(hooks.m_SyncProgressBar && hooks.m_SetProgressBarPosition);
    ASSERT_TRUE(KryGetLevelEntryHooks().m_HideGameProgressBar);
    EXPECT_FALSE(hooks.m_SyncProgressBar(0)) << "no bar";
    Picture(3000, 700, 900, 2000, 0, 0, 0);
    MakeBar();
    Picture(3000, 800, 900, 2000, 0, 0, 0);
    EXPECT_TRUE(hooks.m_SyncProgressBar(0));
    EXPECT_EQ(m_Bar->m_Player, 800u);
    hooks.m_SetProgressBarPosition(5000);
    EXPECT_EQ(m_Bar->m_ScrollPos, 3000u - 935u);
    EXPECT_FLOAT_EQ(m_Bar->m_ShownScroll, f32(3000u - 935u));
    hooks.m_SetProgressBarPosition(-20);
    EXPECT_EQ(m_Bar->m_ScrollPos, 0u);
    KryGetLevelEntryHooks().m_HideGameProgressBar();
    EXPECT_FALSE(m_Bar->m_Shown);
    EXPECT_EQ(m_Bar->m_Slide, 0);
    KryGetLevelEntryHooks() = savedEntry;
}

// The crosscut screen as the bar meets it: the back-to-town events it gets.
class RecordingCrosscut : public KryCrosscutScreen {
public:
    RecordingCrosscut() : KryCrosscutScreen(VekString("CrossCut")) {}
    bool OnEvent(Vek::Event& event) override {
        if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == Bar::kTownEvent) ++m_TownEvents;
        return true;
    }
    int m_TownEvents = 0;
};

// On the crosscut screen, fully slid in: a press in the scroll area drags
// the view with the cursor (never past the picture's end) and blocks the
// input; dragged above the bar's top it asks for the town every frame the
// button is held; a press on the town asks once.
TEST_F(GameProgressBar, OnTheCrosscutItIsDraggedAndItsTownLeadsBackToTown) {
    delete Vek::TooltipSystem::Get();
    Vek::RefPtr<LumApp> app(new LumApp("Kryvane"));
    Vek::RefPtr<RecordingCrosscut> crosscut(new RecordingCrosscut());
    app->InsertObject(crosscut.Get(), VEK_GROUP_DEFAULT, 0);
    Picture(3000, 500, 900, 2500, 0, 0, 0);
    MakeBar();
    m_Bar->SetLayout(true);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->m_Input;
    root->OnInputEvent(Vek::kInputCursorInWindow, 1, 0);
    const auto step = [&](f32 x, f32 y, u8 button) {
        input.m_CursorX = s32(x);
        input.m_CursorY = s32(y);
        input.m_Keys[Vek::VK_LBUTTON] = button;
        m_Bar->UpdateAt(0.05f, 0, 0, 0);
        const u8 blocked = input.m_InputBlocked;
        input.EndFrame(0.05f, 1920, 1080);
        return blocked;
    };
    // The scroll area runs from 65 to 15 + 872 - 10 = 877.
    const u8 down = Vek::kKeyDown | Vek::kKeyPressed;
    EXPECT_TRUE(step(40, 65 + 5 + 406, down)) << "the press is the bar's";
    EXPECT_TRUE(m_Bar->m_Dragging);
    EXPECT_NEAR(m_Bar->m_ScrollPos, 1500, 5) << "half way down the area";
    EXPECT_TRUE(step(40, 2000, Vek::kKeyDown));
    EXPECT_EQ(m_Bar->m_ScrollPos, 3000u - 935u);
    EXPECT_EQ(crosscut->m_TownEvents, 0);
    for (int i = 0; i < 3; ++i) step(40, 5, Vek::kKeyDown);
    EXPECT_EQ(crosscut->m_TownEvents, 3);
    EXPECT_EQ(m_Bar->m_ScrollPos, 0u);
    step(40, 5, Vek::kKeyReleased);
    EXPECT_FALSE(m_Bar->m_Dragging);
    EXPECT_EQ(crosscut->m_TownEvents, 3);
    // The town at the bar's top.
    step(40, 30, down);
    EXPECT_EQ(crosscut->m_TownEvents, 4);
    EXPECT_FALSE(m_Bar->m_Dragging);
    step(40, 30, 0);
    app->RemoveObject(crosscut.Get(), VEK_GROUP_MULTIPLE);
}

// Drawn, the bar shows the town at its top, the way travelled down to the
// character's pennant at the right edge, the current game in blue below it,
// the archdemon lower down and a pennant for each quest that is there;
// hidden it draws nothing, and it slides in from the left.
TEST_F(GameProgressBar, ItDrawsItsMarkersWhereThePicturePlacesThem) {
    Picture(4000, 1000, 1800, 3000, 2000, 0, 3600);
    MakeBar();
    const auto y = [&](u32 p) { return 115.0f + f32(m_Bar->MarkerY(p)); };
    const std::vector<u32> px = Draw([&] { m_Bar->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(px, "progress_bar");
    const auto gold = [](u32 c) { return Red(c) > 150 && Green(c) > 110 && Blue(c) < Red(c) - 40; };
    const auto ember = [](u32 c) { return Red(c) > 100 && Red(c) > Green(c) + 40 && Red(c) > Blue(c) + 40; };
    EXPECT_GT(Count(px, 20, 118, 70, 162, gold), 40) << "the town";
    EXPECT_GT(Count(px, 72, y(1000) - 10, 110, y(1000) + 10, gold), 40) << "the character's pennant";
    EXPECT_GT(Count(px, 24, y(1000) + 30, 64, y(1800) - 30, Bluish), 200) << "the current game";
    EXPECT_GT(Count(px, 30, y(3000) - 15, 60, y(3000) + 15, ember), 30) << "the archdemon";
    EXPECT_GT(Count(px, 72, y(2000) - 8, 100, y(2000) + 8, Bluish), 10) << "the maze's quest";
    EXPECT_GT(Count(px, 72, y(3600) - 8, 100, y(3600) + 8, Reddish), 10) << "hell's quest";
    EXPECT_EQ(Count(px, 76, 130, 110, y(1000) - 20, [](u32 c) { return !Dark(c); }), 0) << "no marker above it";
    EXPECT_EQ(Count(px, 120, 0, 1920, 1080, [](u32 c) { return !Dark(c); }), 0) << "nothing beside the bar";
    // In the crosscut's layout the view it shows is marked.
    m_Bar->SetLayout(true);
    m_Bar->JumpScrollTo(1000);
    Keep(Draw([&] { m_Bar->RenderAt(0, 0, 0, 0, nullptr); }), "progress_bar_scroll");

    // Before the crosscut has a picture the bar shows the town alone.
    m_Bar->SetLayout(false);
    Picture(0, 0, 0, 0, 0, 0, 0);
    m_Bar->SyncWithCrosscut(0);
    const std::vector<u32> empty = Draw([&] { m_Bar->RenderAt(0, 0, 0, 0, nullptr); });
    EXPECT_GT(Count(empty, 20, 118, 70, 162, gold), 40) << "the town";
    EXPECT_EQ(Count(empty, 80, 130, 1920, 1080, [](u32 c) { return !Dark(c); }), 0) << "no marker";

    m_Bar->m_Shown = false;
    m_Bar->SnapSlide();
    const std::vector<u32> hidden = Draw([&] { m_Bar->RenderAt(0, 0, 0, 0, nullptr); });
    EXPECT_EQ(Count(hidden, 0, 0, 1920, 1080, [](u32 c) { return !Dark(c); }), 0);
    m_Bar->m_Slide = 0.5f;
    const std::vector<u32> sliding = Draw([&] { m_Bar->RenderAt(0, 0, 0, 0, nullptr); });
    EXPECT_EQ(Count(sliding, 38, 118, 72, 162, gold), 0) << "half way in, 40 units left";
    EXPECT_GT(Count(sliding, 0, 118, 30, 162, gold), 10);
}

}  // namespace
