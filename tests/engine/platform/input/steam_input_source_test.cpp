/*
 * Exercises the Steam input source with pads the tests add and remove themselves, and checks what
 * arrives in the root's input state. A test sets actions or pads through the store's controller
 * interface, calls Poll on the source or updates the root, then reads the source's controllers and
 * the shared input state. Values set on a pad reach a controller only at the next Poll. The root
 * outlives the tests, so the fixture resets its input state before and after each one.
 */
#include "engine/platform/input/steam_input_source.h"

#include "engine/core/root/root.h"
#include "tests/engine/platform/store_fixture.h"

#include <cstdlib>

namespace {

using namespace Vek;

class StorePadTest : public VekTest::StoreTest {
protected:
    void SetUp() override {
        // Resetting before the start keeps anything an earlier test left in the shared root from
        // being counted with what the start registers.
        Root::Get()->GetInput().Reset();
        Start();
        m_Source = SteamInputSource::Get();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both
        // pointers without checking them.
        ASSERT_NE(m_Source, nullptr);
        EXPECT_EQ(m_Source->GetName(), "steaminput");
        m_Pads = m_Api->GetController();
        ASSERT_NE(m_Pads, nullptr);
    }
    void TearDown() override { Root::Get()->GetInput().Reset(); }

    InputState& Input() { return Root::Get()->GetInput(); }

    SteamInputSource* m_Source = nullptr;
    store::Controller* m_Pads = nullptr;
};

TEST_F(StorePadTest, TheSourceSitsAtTheFrontAndRegistersSixteenControllers) {
    std::vector<Object*> sources;
    Root::Get()->EnumObjects(kRootInputSources, sources);
    ASSERT_FALSE(sources.empty());
    // The place in the list matters: the root goes on to a later source only when this one's Poll
    // returns false.
    EXPECT_EQ(sources.front(), m_Source);
    EXPECT_EQ(Input().m_Controllers.size(), 16u);
    Stop();
    // The list holds pointers into the source's own array, so stopping has to take out all
    // sixteen.
    EXPECT_TRUE(Input().m_Controllers.empty());
}

TEST_F(StorePadTest, TwoPadsConnectTheFirstTwoControllers) {
    // Poll reports whether a pad is present, not whether it is used: false with none, true for two
    // idle pads, false again once both are removed.
    EXPECT_FALSE(m_Source->Poll());
    const store::Handle a = m_Pads->AddPad(), b = m_Pads->AddPad();
    EXPECT_TRUE(m_Source->Poll());
    EXPECT_EQ(m_Source->m_Controllers[0].m_Handle, a);
    EXPECT_EQ(m_Source->m_Controllers[1].m_Handle, b);
    for (u32 i = 0; i < SteamInputSource::kControllerCount; ++i)
        EXPECT_EQ(m_Source->m_Controllers[i].m_Connected, i < 2 ? 1 : 0) << i;
    // Neither pad has sent input, and the first one is active. In the analog test a second pad
    // that does send input takes that place.
    EXPECT_EQ(Input().m_ActiveController, &m_Source->m_Controllers[0]);

    m_Pads->RemovePad(a);
    m_Pads->RemovePad(b);
    EXPECT_FALSE(m_Source->Poll());
}

TEST_F(StorePadTest, DigitalActionsDriveTheirButtons) {
    const store::Handle pad = m_Pads->AddPad();
    // The numbers are indices into m_Buttons. The generic actions listed here sit at 16 plus their
    // own number: 0 at 16, 3 at 19, 9 at 25.
    const std::pair<const char*, u32> cases[] = {
        {"PAD_GENERIC_3", 19}, {"PAD_X", 0},       {"PAD_B", 3},      {"PAD_LT", 4},      {"PAD_RT", 5},
        {"PAD_RB", 6},         {"PAD_LB", 7},      {"PAD_DIR_U", 10}, {"PAD_MENU", 12},   {"PAD_VIEW", 13},
        {"PAD_RTHUMB", 14},    {"PAD_LTHUMB", 15}, {"PAD_GENERIC_0", 16}, {"PAD_GENERIC_9", 25}};
    VekSteamController& c = m_Source->m_Controllers[0];
    for (const auto& [action, button] : cases) {
        // Cleared for each case, so the check below proves that this press set the flag and not
        // the one before.
        Input().m_PadInput = 0;
        m_Pads->SetDigitalAction(pad, action, true);
        m_Source->Poll();
        EXPECT_EQ(c.m_Buttons[button], kKeyDown | kKeyPressed) << action;
        EXPECT_TRUE(Input().m_PadInput);
        EXPECT_TRUE(m_Source->IsActive());
        m_Source->Poll();
        EXPECT_EQ(c.m_Buttons[button], kKeyDown | kKeyPressed) << "no second press for " << action;
        m_Pads->SetDigitalAction(pad, action, false);
        m_Source->Poll();
        // No frame ended since the press, so the pressed flag is still there beside the released
        // one. Only the down flag is gone.
        EXPECT_EQ(c.m_Buttons[button], kKeyPressed | kKeyReleased) << action;
        EXPECT_FALSE(m_Source->IsActive());
        Input().EndFrame(0.016f, 800, 600);
    }
}

TEST_F(StorePadTest, AnalogActionsDriveSticksAndTriggers) {
    // This pad stays idle and takes slot 0, so the values below must land in slot 1 and make that
    // controller the active one.
    m_Pads->AddPad();
    const store::Handle pad = m_Pads->AddPad();
    m_Pads->SetAnalogAction(pad, "Move", 0.5f, -0.25f);
    m_Pads->SetAnalogAction(pad, "Camera", -1.0f, 1.0f);
    // A trigger takes only the first value of its action: 0.75 is expected and 0.3 is ignored.
    m_Pads->SetAnalogAction(pad, "RTrig", 0.75f, 0.3f);
    m_Pads->SetAnalogAction(pad, "LTrig", 0.2f, 0.0f);
    m_Source->Poll();
    const VekSteamController& c = m_Source->m_Controllers[1];
    // The comparisons are exact because the values pass through with no dead zone; even a trigger
    // at 0.2 arrives as it is.
    EXPECT_EQ(c.m_LeftStickX, 0.5f);
    EXPECT_EQ(c.m_LeftStickY, -0.25f);
    EXPECT_EQ(c.m_RightStickX, -1.0f);
    EXPECT_EQ(c.m_RightStickY, 1.0f);
    EXPECT_EQ(c.m_RightTrigger, 0.75f);
    EXPECT_EQ(c.m_LeftTrigger, 0.2f);
    EXPECT_EQ(Input().m_ActiveController, &c);

    // The values are the same as before, but the last argument is false, and the stick must fall
    // back to 0 instead of keeping 0.5 and -0.25.
    m_Pads->SetAnalogAction(pad, "Move", 0.5f, -0.25f, false);
    m_Source->Poll();
    EXPECT_EQ(c.m_LeftStickX, 0.0f);
    EXPECT_EQ(c.m_LeftStickY, 0.0f);
}

TEST_F(StorePadTest, TheActionSetFollowsTheRootAlsoForLaterPads) {
    const store::Handle first = m_Pads->AddPad();
    m_Source->ActivateActionSet("KrYControls");
    EXPECT_EQ(Input().m_ActionSetName, "KrYControls");
    const store::Handle set = m_Pads->GetActionSetHandle("KrYControls");
    // There has been no Poll yet: ActivateActionSet itself reaches the pads already present and
    // stores the name in the input state. A pad added afterwards has set 0 until the next Poll
    // applies that stored name.
    EXPECT_EQ(m_Pads->GetCurrentActionSet(first), set);
    const store::Handle later = m_Pads->AddPad();
    EXPECT_EQ(m_Pads->GetCurrentActionSet(later), 0u);
    m_Source->Poll();
    EXPECT_EQ(m_Pads->GetCurrentActionSet(later), set);
}

TEST_F(StorePadTest, AAndYClickWhileAPadCursorIsShown) {
    const store::Handle pad = m_Pads->AddPad();
    Input().m_PadCursorCounter = 1;
    m_Pads->SetDigitalAction(pad, "PAD_A", true);
    m_Source->Poll();
    EXPECT_TRUE(Input().m_Keys[VK_LBUTTON] & kKeyDown);
    EXPECT_TRUE(Input().IsPadMode());
    Input().EndFrame(0.01f, 800, 600);
    m_Pads->SetDigitalAction(pad, "PAD_A", false);
    m_Source->Poll();
    EXPECT_FALSE(Input().m_Keys[VK_LBUTTON] & kKeyDown);
    Input().EndFrame(0.01f, 800, 600);
    // Two frames of 0.01 s have passed since the first press, so this one comes 0.02 s later and
    // counts as a double click.
    m_Pads->SetDigitalAction(pad, "PAD_A", true);
    m_Source->Poll();
    EXPECT_TRUE(Input().m_Keys[VK_DOUBLECLICK_L] & kKeyDown);
    Input().EndFrame(0.01f, 800, 600);

    m_Pads->SetDigitalAction(pad, "PAD_Y", true);
    m_Source->Poll();
    EXPECT_TRUE(Input().m_Keys[VK_RBUTTON] & kKeyDown);
    Input().EndFrame(0.01f, 800, 600);

    // The click closed the only screen with a pad cursor, and input is
    // blocked on the next poll: letting go still releases the mouse button.
    Input().m_PadCursorCounter = 0;
    Input().m_InputBlocked = 1;
    m_Pads->SetDigitalAction(pad, "PAD_Y", false);
    m_Source->Poll();
    EXPECT_FALSE(Input().m_Keys[VK_RBUTTON] & kKeyDown);
    // With the block lifted, only the missing pad cursor can keep the new press of Y from becoming
    // a click.
    Input().m_InputBlocked = 0;
    m_Pads->SetDigitalAction(pad, "PAD_Y", true);
    m_Source->Poll();
    EXPECT_FALSE(Input().m_Keys[VK_RBUTTON] & kKeyDown) << "no pad cursor: Y no longer acts as a mouse button";
}

TEST_F(StorePadTest, NoStorePadLetsTheNextSourcePoll) {
    // Counts how often the root gets as far as polling it, and returns false as a source without a
    // pad does.
    struct CountingSource : VekInputSource {
        CountingSource() : VekInputSource("counting") {}
        bool Poll() override {
            ++m_Polls;
            return false;
        }
        int m_Polls = 0;
    };
    RefPtr<CountingSource> next(new CountingSource);
    Root* root = Root::Get();
    root->InsertObject(next.Get(), kRootInputSources, 1);
    root->Update(0.016f);
    EXPECT_EQ(next->m_Polls, 1);
    // With a pad present the store's source returns true, so the counter has to stay at 1 through
    // the second update.
    m_Pads->AddPad();
    root->Update(0.016f);
    EXPECT_EQ(next->m_Polls, 1);
    // The root lives on after this test and would otherwise keep the source in its list.
    root->RemoveObject(next.Get(), kRootInputSources);
}

TEST_F(StorePadTest, VibrationAndBigPicture) {
    const store::Handle pad = m_Pads->AddPad();
    // The controller gets the pad's handle in Poll, and the vibration has to reach the pad through
    // it.
    m_Source->Poll();
    m_Source->m_Controllers[0].SetVibration(300.7f, 2.0f);
    u16 left = 0, right = 0;
    ASSERT_TRUE(m_Pads->GetVibration(pad, left, right));
    // The fraction is cut off, not rounded: 300.7 becomes 300.
    EXPECT_EQ(left, 300);
    EXPECT_EQ(right, 2);

    // Three things have to hold together: pad input, the SteamTenfoot variable, and a cursor
    // counter that is not negative. The checks add the variable, then break the result with a
    // counter of -1.
    Input().m_PadInput = 1;
    EXPECT_FALSE(m_Api->IsBigPictureWithPad());
    setenv("SteamTenfoot", "1", 1);
    EXPECT_TRUE(m_Api->IsBigPictureWithPad());
    Input().m_PadCursorCounter = -1;
    EXPECT_FALSE(m_Api->IsBigPictureWithPad());
    // The environment belongs to the whole process, so the variable must not stay set for later
    // tests.
    unsetenv("SteamTenfoot");
}

TEST_F(StorePadTest, WithoutTheStoreNothingIsRead) {
    // A pad is present before the store goes, so the false from Poll cannot be put down to a lack
    // of pads.
    m_Pads->AddPad();
    m_Api.reset();
    EXPECT_EQ(SteamInputSource::GetInterface(), nullptr);
    EXPECT_FALSE(m_Source->Poll());
    m_Source->ActivateActionSet("Launcher");
    // The name stays empty: without the store the call does not even record the requested set.
    EXPECT_EQ(Input().m_ActionSetName, "");
    s32 origins[8];
    EXPECT_EQ(m_Source->GetAnalogActionOrigins(1, 1, 0, origins), 0);
}

}  // namespace
