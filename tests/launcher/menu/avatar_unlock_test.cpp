#include "launcher/menu/lum_window_avatar_unlock.h"

#include "engine/core/object/property.h"
#include "engine/gui/gui_events.h"
#include "launcher/core/lum_profile.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_window_auto_research_avatar.h"
#include "launcher/menu/lum_window_avatars.h"
#include "launcher/menu/lum_window_helpers.h"
#include "tests/launcher/menu/avatar_fixture.h"

#include <algorithm>

namespace {

using namespace Vek;

// Registers itself on construction, so it must be made before the window that is to find it. It
// only notes what it is told.
struct Summary : LumGenericSummaryFrame {
    Summary() { Register(this); }
    // Kept as a weak pointer: it doesn't hold the flyer alive and turns null once the flyer has
    // gone, which the tests use as the sign of the end.
    void TakeFlyer(AvatarFlyer* flyer) override { m_Taken = flyer; }
    void OnFlyerLanded() override { ++m_Landed; }
    void OnUnlockClosedWithoutSet() override { ++m_ClosedWithoutSet; }
    WeakPtr<AvatarFlyer> m_Taken;
    int m_Landed = 0;
    int m_ClosedWithoutSet = 0;
};

// The sounds the flyers asked for, with the flyer's time.
std::vector<std::pair<f32, std::string>> g_Sounds;
// Written by the flight loop and read by the sound hook, so each sound is stored with the time of
// the step that played it.
f32 g_Now = 0;

struct AvatarUnlockTest : LumTest::AvatarTest {
    AvatarUnlockTest() {
        auto* frame = new GUIFrame("avatar_unlocked");
        frame->SetSize(600, 500);
        Add(frame, new LumAvatarWidget("avWidget"))->SetPosition(Point3D_f32(300, 150, 0));
        Add(frame, new GUITextWidget("lblAvatarName"));
        Add(frame, new GUITextWidget("lblAvatarQuote", "", false, nullptr, 50, 250, 0))->SetSize(500, 40);
        Add(frame, new GUITextWidget("lblAvatarOrigin"));
        Add(frame, new GUIButton("btnClose", 350, 420, 0, 1));
        Add(frame, new GUICheckbox("btnSet", 50, 420, 0));
        AddFrame("avatar_unlocked", frame);
        AddStrings("avatar_quote_3 = \"Onwards\"\navatar_origin = \"From \\1\"\nproduct_kry = \"Kryvane\"\n");
        // The list is global and would otherwise still hold the sounds of an earlier test.
        g_Sounds.clear();
        // The lambda captures nothing and therefore works through the two globals above.
        AvatarFlyer::s_PlaySound = [](const VekString& name) { g_Sounds.emplace_back(g_Now, name); };
        m_Manager->UnlockAvatar(2);
    }
    // The hook is static and outlives the fixture, so it is taken out again.
    ~AvatarUnlockTest() override { AvatarFlyer::s_PlaySound = nullptr; }
};

TEST_F(AvatarUnlockTest, TheFlyerLandsInTheWindowAndStartsTheReveal) {
    RefPtr<LumWindowAvatarUnlock> window(new LumWindowAvatarUnlock("Unlocked"));
    EXPECT_EQ(LumWindowAvatarUnlock::Get(), window.Get());
    window->SetAvatarID(3);
    EXPECT_EQ(window->m_QuoteText, "\"Onwards\"");
    EXPECT_EQ(window->m_wpOriginLabel->GetLabel(), "From Kryvane");
    // The origin goes below the quote: the quote's top at 250, its height of 40 and a gap of 30
    // make 320.
    EXPECT_EQ(window->m_wpOriginLabel->m_Position.m_Y, 250 + 40 + 30);
    EXPECT_EQ(window->m_wpAvatarWidget->m_State, LumAvatarWidget::kUnlocked);
    EXPECT_EQ(window->m_wpAvatarWidget->m_Position.m_X, -10000) << "off screen while the flyer flies";
    EXPECT_FALSE(window->m_wpAvatarWidget->m_bPressable);

    auto* flyer = new AvatarFlyer;
    flyer->m_wpTargetWindow = window.Get();
    flyer->Start(nullptr, 10, 20, 0, 300, 400, 0, 0.5f);
    // From here on the window drives the flyer, which is why the loop below updates only the
    // window.
    window->LinkToSummary(nullptr, flyer, 0, 0, 0);
    // g_Now is raised after each step, so during a step it holds the time including that step.
    // Steps of 0.125 are exact in binary, which allows the plain comparisons with 2.75 and 0.75
    // further down.
    for (g_Now = 0.125f; window->m_wpIncomingFlyer.Get(); g_Now += 0.125f) {
        window->UpdateAt(0.125f, 0, 0, 0);
        VekTest::EndFrame();
        // Ends the loop if the flyer never goes away.
        ASSERT_LT(g_Now, 3.0f);
    }
    // The times lie on the loop's steps: 0.625 is the fifth and 1.875 the fifteenth.
    const std::vector<std::pair<f32, std::string>> expected = {
        {0.625f, "sound_kry\\card_fuse_upgrade\\card_join_swoosh.ogg"},
        {1.875f, "sound\\avt_unlock.ogg"},
        {1.875f, "sound_kry\\card_fuse_upgrade\\card_join_impact.ogg"},
        {1.875f, "sound_kry\\lock_break.ogg"},
    };
    ASSERT_EQ(g_Sounds.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(g_Sounds[i].first, expected[i].first, 0.01f) << i;
        EXPECT_EQ(g_Sounds[i].second, expected[i].second);
    }
    // The last step ran at 2.625, the first one past 2.5, and the loop then added another 0.125.
    EXPECT_EQ(g_Now, 2.75f) << "the flyer is gone once past 2.5 s";
    EXPECT_TRUE(window->m_bRevealing);
    // The reveal has run 0.75 s: the name is on its way, the quote has begun, the origin not.
    EXPECT_EQ(window->m_fNameReveal, 0.75f);
    EXPECT_EQ(window->m_wpQuoteLabel->GetProgress(), 0.25f);
    EXPECT_EQ(window->m_wpOriginLabel->GetProgress(), 0);
    // The widget is checked only after a render, the call expected to bring it back from -10000 to
    // its place in the frame.
    window->RenderAt(0, 0, 0, 0, nullptr);
    EXPECT_EQ(window->m_wpAvatarWidget->m_Position.m_X, 300) << "back in place once the flyer is gone";
    // Four steps of 0.1 take the reveal from 0.75 to about 1.15.
    for (int i = 0; i < 4; ++i) window->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_TRUE(window->m_wpAvatarWidget->m_bShining) << "the sweep starts when the name is revealed";

    // The flight itself.
    auto* path = new AvatarFlyer;
    path->Start(nullptr, 10, 20, 0, 300, 400, 0, 0.5f);
    // At 0.4 s the flyer is still at its start, and by 1.6 s it has reached its target. On the way
    // the scale rises to 1.3, and it is back at 1 by 2.2 s.
    EXPECT_EQ(path->PositionAt(0.4f).m_X, 10);
    EXPECT_EQ(path->PositionAt(1.6f).m_Y, 400);
    EXPECT_FLOAT_EQ(path->ScaleAt(1.2f), 1.3f);
    EXPECT_FLOAT_EQ(path->ScaleAt(2.2f), 1);
    EXPECT_FLOAT_EQ(AvatarFlyer::FactorAt(0), 1);
    EXPECT_FLOAT_EQ(AvatarFlyer::FactorAt(2), 1);
    // This flyer was not handed to a window, so the test gives up its reference itself.
    path->Release();
}

// Closes one window with the box ticked and one without. Both unlock their avatar, but only the
// first makes it the current one, and only the second reports a close without set.
TEST_F(AvatarUnlockTest, CloseUnlocksAndSetsTheCurrentAvatarWhenTicked) {
    Summary summary;
    VekTest::TestDrawer* drawer = VekTest::UseTestDrawer();
    {
        // The inner block destroys the window while the summary is still there, which hands over
        // the flyer in mid-flight.
        RefPtr<LumWindowAvatarUnlock> window(new LumWindowAvatarUnlock("Unlocked"));
        window->SetAvatarID(3);
        window->m_State = kFrameShown;
        window->m_wpSetCheckbox->m_Checked = true;
        GUINotifyEvent close(LumWindowAvatarUnlock::kCloseEvent, window->m_wpCloseButton.Get());
        EXPECT_TRUE(window->OnEvent(close));
        // The fixture unlocked only avatar 2, so this one was unlocked by the close.
        EXPECT_TRUE(m_Manager->IsUnlocked(3));
        EXPECT_EQ(m_Manager->m_CurrentAvatar, 3);
        EXPECT_EQ(window->m_State, kFrameDisappearing);
        ASSERT_TRUE(window->m_wpOutgoingFlyer.Get());
        EXPECT_EQ(summary.m_ClosedWithoutSet, 0);
        // A second close sends no second closing event.
        const auto closings = std::count(drawer->m_Events.begin(), drawer->m_Events.end(), kGuiEventFrameClosing);
        // The window is already disappearing, so this call must leave the number of events at the
        // one from the button.
        window->Close(false);
        EXPECT_EQ(std::count(drawer->m_Events.begin(), drawer->m_Events.end(), kGuiEventFrameClosing), closings);
        EXPECT_EQ(closings, 1);
    }
    // The window went while its flyer still flies: the summary takes it, and it still lands.
    ASSERT_TRUE(summary.m_Taken.Get());
    // At most 30 steps of 0.1, so 3 s, for the flyer to land and go.
    for (int i = 0; i < 30 && summary.m_Taken.Get(); ++i) {
        // Holds the flyer through its own Update, since it may give up its last other reference in
        // there.
        RefPtr<AvatarFlyer> flyer(summary.m_Taken.Get());
        flyer->Update(0.1f);
    }
    EXPECT_EQ(summary.m_Landed, 1);
    EXPECT_FALSE(summary.m_Taken.Get());

    RefPtr<LumWindowAvatarUnlock> unticked(new LumWindowAvatarUnlock("Unlocked"));
    m_Manager->UnlockAvatar(5);
    unticked->SetAvatarID(4);
    unticked->Close(false);
    EXPECT_TRUE(m_Manager->IsUnlocked(4));
    // Still the avatar set by the first window.
    EXPECT_EQ(m_Manager->m_CurrentAvatar, 3);
    EXPECT_EQ(summary.m_ClosedWithoutSet, 1);
}

// Shows that the fade removes itself only after it has once faded in, and that it goes out faster
// than it comes in.
TEST_F(AvatarUnlockTest, TheFadeEndsItselfOnceFadedOut) {
    RefPtr<GUIWidget> parent(new GUIWidget("parent"));
    auto* fade = new LumAvatarUnlockFadeCtrl("fade");
    parent->InsertObject(fade, kGuiObjects, 1);
    // Tells whether the fade still exists without keeping it alive.
    WeakPtr<LumAvatarUnlockFadeCtrl> alive(fade);
    fade->Update(0.3f);
    EXPECT_TRUE(alive.Get()) << "it never faded in";
    fade->m_bFadingIn = 1;
    fade->Update(0.5f);
    // Fading in gains 1 per second, so half a second gives 0.5.
    EXPECT_FLOAT_EQ(fade->m_fFade, 0.5f);
    fade->m_bFadingIn = 0;
    {
        // The fade leaves its parent during the second Update, and this reference keeps it valid
        // until the block ends.
        RefPtr<LumAvatarUnlockFadeCtrl> walk(fade);
        walk->Update(0.2f);
        // Fading out loses 2 per second: 0.5 less 0.4 leaves 0.1, and the next step goes below
        // zero and ends it.
        EXPECT_FLOAT_EQ(walk->m_fFade, 0.1f);
        walk->Update(0.2f);
    }
    EXPECT_FALSE(alive.Get());
}

TEST_F(AvatarUnlockTest, TheResearchedAnnouncement) {
    auto* frame = new GUIFrame("avatar_researched");
    frame->SetSize(400, 300);
    Add(frame, new LumAvatarWidget("avWidget"));
    Add(frame, new GUITextWidget("lblAvatarName"));
    Add(frame, new GUITextWidget("lblAvatarQuote"));
    Add(frame, new GUICheckbox("chkHide", 10, 250, 3));
    AddFrame("avatar_researched", frame);
    AddAvatarsFrame();
    VekTest::TestDrawer* drawer = VekTest::UseTestDrawer();

    // Made by class name through the registry, so both frames have to be registered before this
    // point.
    RefPtr<Object> made(static_cast<Object*>(Class::FindClass("LumWindowAutoResearchAvatar")->CreateObject("made")));
    auto* window = VekCast<LumWindowAutoResearchAvatar>(made.Get());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->m_QuoteLabel);
    // Two ids in turn on the same window show that a second value replaces the first. Neither is
    // unlocked, so the avatar stays locked but carries the researched mark.
    for (s32 id : {3, 7}) {
        Class::FindClass("LumWindowAutoResearchAvatar")->FindValueProperty("AvatarID")->SetValueString(window, std::to_string(id));
        auto* avatar = LumFind<LumAvatarWidget>(window, "avWidget");
        EXPECT_EQ(avatar->m_AvatarId, id);
        EXPECT_EQ(avatar->m_State, LumAvatarWidget::kLocked);
        EXPECT_TRUE(avatar->m_bResearchedMark);
        // No name text exists for either id, and the label then shows the key itself.
        EXPECT_EQ(LumFind<GUITextWidget>(window, "lblAvatarName")->GetLabel(), "avatar_" + std::to_string(id));
    }
    auto* check = LumFind<GUICheckbox>(window, "chkHide");
    check->m_Checked = true;
    // The same event is sent twice, and only the box's state tells the two apart. Ticked turns the
    // announcement off in the profile, unticked turns it on again.
    GUINotifyEvent ticked(3, check);
    window->OnEvent(ticked);
    EXPECT_FALSE(LumProfile::GetCurrent()->m_ShowAvatarAutoResearchedWindow);
    check->m_Checked = false;
    window->OnEvent(ticked);
    EXPECT_TRUE(LumProfile::GetCurrent()->m_ShowAvatarAutoResearchedWindow);

    // Enter closes the avatars window too; Escape only this one.
    RefPtr<LumWindowAvatars> avatars(new LumWindowAvatars("Avatars"));
    RefPtr<LumWindowAutoResearchAvatar> escape(new LumWindowAutoResearchAvatar("a"));
    VekTest::Press(27);
    escape->UpdateAt(0.01f, 0, 0, 0);
    // Clears the Escape press, so that it can't reach the window tested with Enter below.
    VekTest::EndFrame();
    EXPECT_EQ(escape->m_State, kFrameDisappearing);
    EXPECT_NE(avatars->m_State, kFrameDisappearing);
    const auto closings = std::count(drawer->m_Events.begin(), drawer->m_Events.end(), kGuiEventFrameClosing);
    // A repeated close must not send a further closing event.
    escape->CloseWindow();
    EXPECT_EQ(std::count(drawer->m_Events.begin(), drawer->m_Events.end(), kGuiEventFrameClosing), closings);
    VekTest::Press(13);
    window->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    EXPECT_EQ(avatars->m_State, kFrameDisappearing);
}

}  // namespace
