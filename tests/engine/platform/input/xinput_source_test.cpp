/*
 * Checks how the XInput source turns raw pad readings into stick and trigger values, button flags,
 * mouse clicks and cursor movement. Tests hand a PadState to ApplyState or call SetButton, which
 * needs no device; the last one goes through Poll with a virtual SDL controller. Results land in
 * the source's controllers and in the input state of the shared root. EndFrame stands for the end
 * of a frame: it drops the pressed flags and moves the pad cursor, so where a test calls it
 * decides which flags it sees.
 */
#include "engine/platform/input/xinput_source.h"

#include "compat/pad/pad.h"
#include "engine/core/root/root.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// A source on the application root with its controllers registered; the
// input state is restored afterwards.
class XInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vek::Root::Get()->m_Input.Reset();
        // The double-click timers belong to the root and not to its input state, so they are reset
        // separately. A time left over from an earlier test could turn a first click into a double
        // one.
        Vek::Root::Get()->m_DoubleClickTimer1 = 0;
        Vek::Root::Get()->m_DoubleClickTimer2 = 0;
        // Registration comes after the reset, and a test that resets halfway through has to
        // register again.
        m_Source.RegisterControllers();
    }
    // The source is a member of the fixture and is destroyed after TearDown, so its destructor
    // meets an input state that has already been reset.
    void TearDown() override {
        Vek::Root::Get()->m_Input.Reset();
        Vek::Root::Get()->m_DoubleClickTimer1 = 0;
        Vek::Root::Get()->m_DoubleClickTimer2 = 0;
    }
    Vek::InputState& Input() { return Vek::Root::Get()->m_Input; }
    Vek::XboxController& Pad() { return m_Source.m_Controllers[0]; }
    Vek::XInputSource m_Source{"xinput"};
};

TEST(XInputDeadZones, SticksAndTriggers) {
    // In each row the dead zone and the range add up to 32767, so a full push gives exactly 1.
    // Half the range beyond the dead zone gives half: 7849 + 12459 = 20308, and (20308 - 7849) /
    // 24918 = 0.5.
    struct Stick {
        s32 x, y;
        f32 dz, range, outX, outY;
    } sticks[] = {
        {5000, 5000, 7849, 24918, 0, 0},             // magnitude about 7071: inside the dead zone
        {32767, 0, 7849, 24918, 1, 0},
        {0, -32767, 8689, 24078, 0, -1},
        {0, 0, 7849, 24918, 0, 0},
        {0, 7849 + 24918 / 2, 7849, 24918, 0, 0.5f},
        {0, 8689 + 24078 / 2, 8689, 24078, 0, 0.5f},
    };
    for (const Stick& s : sticks) {
        // Starting from 9 shows that the function writes both outputs, also when the result is 0.
        f32 x = 9, y = 9;
        Vek::ApplyStickDeadZone(s.x, s.y, s.dz, s.range, x, y);
        EXPECT_NEAR(x, s.outX, 1e-4) << s.x << "," << s.y;
        EXPECT_NEAR(y, s.outY, 1e-4) << s.x << "," << s.y;
    }
    // The value is (raw - 30) / 225, and 0 up to and including 30: 31 gives 1/225 and 255 gives
    // 225/225 = 1.
    EXPECT_EQ(Vek::TriggerValue(29), 0.0f);
    EXPECT_EQ(Vek::TriggerValue(30), 0.0f);
    EXPECT_FLOAT_EQ(Vek::TriggerValue(31), 1.0f / 225.0f);
    EXPECT_FLOAT_EQ(Vek::TriggerValue(255), 1.0f);
}

TEST_F(XInputSourceTest, RegistersSixteenControllersWithTheirUserIndex) {
    ASSERT_EQ(Input().m_Controllers.size(), 16u);
    EXPECT_EQ(m_Source.m_Controllers[15].m_UserIndex, 15u);
    EXPECT_EQ(Input().m_Controllers.back(), &m_Source.m_Controllers[15]);

    // A source that goes takes its controllers out of the root's list.
    {
        Vek::XInputSource other("other");
        other.RegisterControllers();
        // With a pad cursor shown, pressing A is also a left mouse click. That lets the later
        // checks prove that the destructor clears the mouse holder as well as the active
        // controller, both of which would otherwise point into a destroyed source.
        Input().m_PadCursorCounter = 1;
        PadState s;
        s.m_Buttons = 1u << Vek::kPadA;
        other.ApplyState(other.m_Controllers[3], s);
        ASSERT_EQ(Input().m_ActiveController, &other.m_Controllers[3]);
        ASSERT_EQ(Input().m_Controllers.size(), 32u);
    }
    EXPECT_EQ(Input().m_Controllers.size(), 16u);
    EXPECT_EQ(Input().m_ActiveController, nullptr);
    EXPECT_EQ(Input().m_PadMouseHolder[0], nullptr);
    u32 index = 0;
    // The remaining entries must also keep their order, slot 0 to slot 15 of the first source.
    for (Vek::VekController* c : Input().m_Controllers) EXPECT_EQ(c, &m_Source.m_Controllers[index++]);
}

TEST_F(XInputSourceTest, ButtonsPressReleaseAndMarkActivity) {
    PadState s;
    // PadState holds one bit for each button, at the position of the button's index.
    s.m_Buttons = 1u << Vek::kPadA | 1u << Vek::kPadStart;
    m_Source.ApplyState(Pad(), s);
    EXPECT_EQ(Pad().m_Buttons[Vek::kPadA], Vek::kKeyDown | Vek::kKeyPressed);
    EXPECT_EQ(Pad().m_Buttons[Vek::kPadStart], Vek::kKeyDown | Vek::kKeyPressed);
    EXPECT_EQ(Pad().m_Connected, 1);
    EXPECT_TRUE(m_Source.IsActive());
    EXPECT_EQ(Input().m_PadInput, 1);
    EXPECT_EQ(Input().m_ActiveController, &Pad());

    // Ending the frame drops the pressed flag, so the release below reads as released alone.
    Input().EndFrame(0.01f, 800, 600);
    s.m_Buttons = 0;
    // Cleared by hand, so the check below shows that a release does not itself count as activity.
    m_Source.m_Active = 0;
    m_Source.ApplyState(Pad(), s);
    EXPECT_EQ(Pad().m_Buttons[Vek::kPadA], Vek::kKeyReleased);
    EXPECT_FALSE(m_Source.IsActive());
}

TEST_F(XInputSourceTest, TriggerThresholdAndHold) {
    PadState s;
    // 29 lies under the threshold, so neither the button nor the analog value may react.
    s.m_RightTrigger = 29;
    m_Source.ApplyState(Pad(), s);
    EXPECT_EQ(Pad().m_Buttons[Vek::kPadRightTrigger], 0);
    EXPECT_EQ(Pad().m_RightTrigger, 0.0f);

    s.m_RightTrigger = 255;
    m_Source.ApplyState(Pad(), s);
    EXPECT_EQ(Pad().m_Buttons[Vek::kPadRightTrigger], Vek::kKeyDown | Vek::kKeyPressed);
    EXPECT_FLOAT_EQ(Pad().m_RightTrigger, 1.0f);

    // Held: no second press; let go: released.
    Input().EndFrame(0.01f, 800, 600);
    m_Source.ApplyState(Pad(), s);
    EXPECT_EQ(Pad().m_Buttons[Vek::kPadRightTrigger], Vek::kKeyDown);
    s.m_RightTrigger = 0;
    m_Source.ApplyState(Pad(), s);
    EXPECT_EQ(Pad().m_Buttons[Vek::kPadRightTrigger], Vek::kKeyReleased);
}

TEST_F(XInputSourceTest, PadCursorMovesAt800PixelsPerSecondWithinTheScreen) {
    Input().m_PadCursorCounter = 1;
    Input().m_CursorX = 400;
    Input().m_CursorY = 300;
    PadState s;
    s.m_LeftX = 32767;
    s.m_LeftY = 32767;  // up and to the right (diagonal, so each axis reads 1/sqrt 2)
    m_Source.ApplyState(Pad(), s);
    // ApplyState only stores the stick; the cursor moves here, using the frame time and screen
    // size passed in. On the diagonal that is 0.7071 x 800 x 0.1 = 56.57, cut to 56 pixels. Stick
    // up is positive while screen y grows downwards, hence the minus for y.
    Input().EndFrame(0.1f, 800, 600);
    EXPECT_EQ(Input().m_CursorX, 400 + 56);
    EXPECT_EQ(Input().m_CursorY, 300 - 56);

    s.m_LeftY = 0;
    m_Source.ApplyState(Pad(), s);
    // A whole second at full speed would take the cursor from 456 to 1256. It stops at 800, the
    // width itself and not one less.
    Input().EndFrame(1.0f, 800, 600);
    EXPECT_EQ(Input().m_CursorX, 800);

    // A pad used without a pad cursor parks the cursor in the middle.
    Input().m_PadCursorCounter = 0;
    m_Source.ApplyState(Pad(), s);
    Input().EndFrame(0.1f, 800, 600);
    EXPECT_EQ(Input().m_CursorX, 400);
    EXPECT_EQ(Input().m_CursorY, 300);
}

TEST_F(XInputSourceTest, AAndYClickWhileAPadCursorIsShown) {
    Input().m_PadCursorCounter = 1;
    PadState s;
    s.m_Buttons = 1u << Vek::kPadA;
    m_Source.ApplyState(Pad(), s);
    EXPECT_TRUE(Input().m_Keys[Vek::VK_LBUTTON] & Vek::kKeyDown);
    // One poll a frame.
    Input().EndFrame(0.01f, 800, 600);
    s.m_Buttons = 0;
    m_Source.ApplyState(Pad(), s);
    EXPECT_FALSE(Input().m_Keys[Vek::VK_LBUTTON] & Vek::kKeyDown);
    Input().EndFrame(0.01f, 800, 600);
    // Only 0.02 s of frame time separates this press from the first, which makes it a double
    // click.
    s.m_Buttons = 1u << Vek::kPadA;
    m_Source.ApplyState(Pad(), s);
    EXPECT_TRUE(Input().m_Keys[Vek::VK_DOUBLECLICK_L] & Vek::kKeyDown);

    // Without a pad cursor A is only a pad button.
    Vek::Root::Get()->m_Input.Reset();
    // The reset also took the pad cursor away, so the controllers are registered again and Y is
    // pressed with no cursor shown.
    m_Source.RegisterControllers();
    s.m_Buttons = 1u << Vek::kPadY;
    m_Source.ApplyState(Pad(), s);
    EXPECT_FALSE(Input().m_Keys[Vek::VK_RBUTTON] & Vek::kKeyDown);
}

TEST_F(XInputSourceTest, AClickThatEndsThePadCursorIsAlwaysReleased) {
    // The release has to get through both with input open and with input blocked; otherwise the
    // mouse button would stay down after the screen has gone.
    for (bool blocked : {false, true}) {
        Input().m_PadCursorCounter = 1;
        PadState s;
        s.m_Buttons = 1u << Vek::kPadA;
        m_Source.ApplyState(Pad(), s);
        ASSERT_TRUE(Input().m_Keys[Vek::VK_LBUTTON] & Vek::kKeyDown);
        Input().EndFrame(0.016f, 800, 600);
        // The click closed the only screen with a pad cursor.
        Input().m_PadCursorCounter = 0;
        Input().m_InputBlocked = blocked;
        s.m_Buttons = 0;
        m_Source.ApplyState(Pad(), s);
        EXPECT_FALSE(Input().m_Keys[Vek::VK_LBUTTON] & Vek::kKeyDown) << blocked;
        // The released flag is checked too, so code that waits for the edge sees the click end.
        EXPECT_TRUE(Input().m_Keys[Vek::VK_LBUTTON] & Vek::kKeyReleased) << blocked;
        // The block is lifted and the frame ended so that the next pass can press again.
        Input().m_InputBlocked = 0;
        Input().EndFrame(0.016f, 800, 600);
    }
    // A mouse button the mouse holds is not the pad's to release.
    Input().m_PadCursorCounter = 1;
    // This press comes in as an input event and not from a pad, so no pad holds the button.
    Vek::Root::Get()->OnInputEvent(Vek::kInputKeyDown, Vek::VK_LBUTTON, 0);
    Input().m_PadInput = 1;
    // A default PadState has no button down. Applying it with the pad in use and a cursor shown is
    // the case where a resting A could wrongly end the mouse's click.
    m_Source.ApplyState(Pad(), PadState());
    EXPECT_TRUE(Input().m_Keys[Vek::VK_LBUTTON] & Vek::kKeyDown);
}

TEST_F(XInputSourceTest, SetButtonKinds) {
    // The first argument selects the kind: 0 presses, 1 releases, and 2 sets the connected state
    // from the second argument. The last argument is the controller's slot.
    m_Source.SetButton(0, Vek::kPadB, 2);
    EXPECT_TRUE(m_Source.m_Controllers[2].IsButtonDown(Vek::kPadB));
    EXPECT_EQ(Input().m_PadInput, 1);
    m_Source.SetButton(1, Vek::kPadB, 2);
    // Press and release fall in the same frame, so both edge flags are set and the down flag is
    // not.
    EXPECT_EQ(m_Source.m_Controllers[2].m_Buttons[Vek::kPadB], Vek::kKeyPressed | Vek::kKeyReleased);
    m_Source.SetButton(2, 1, 2);
    EXPECT_EQ(m_Source.m_Controllers[2].m_Connected, 1);
}

// A virtual SDL game controller read through the pad layer.
TEST_F(XInputSourceTest, PollsAVirtualGameController) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The calls that set virtual buttons and axes take an opened joystick, not a device index.
    SDL_Joystick* joy = SDL_JoystickOpen(device);
    ASSERT_NE(joy, nullptr);
    EXPECT_TRUE(m_Source.Poll());  // plugged in, at rest
    EXPECT_EQ(Pad().m_Connected, 1);
    EXPECT_FALSE(m_Source.IsActive());

    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_X, 1);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    // SDL's y axis points down, so the sign has to be turned. The magnitude 32768 is one more than
    // the positive end, and the result must still be exactly 1.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // Virtual values are only handed over to SDL's joystick state by an update.
    SDL_JoystickUpdate();

    EXPECT_TRUE(m_Source.Poll());
    EXPECT_EQ(Pad().m_Connected, 1);
    EXPECT_EQ(m_Source.m_Controllers[4].m_Connected, 0);
    EXPECT_TRUE(Pad().IsButtonDown(Vek::kPadX));
    EXPECT_TRUE(Pad().IsButtonDown(Vek::kPadDown));
    EXPECT_FALSE(Pad().IsButtonDown(Vek::kPadA));
    EXPECT_FLOAT_EQ(Pad().m_LeftStickY, 1.0f);
    EXPECT_FLOAT_EQ(Pad().m_RightTrigger, 1.0f);

    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(device);
    EXPECT_FALSE(m_Source.Poll());
    EXPECT_EQ(Pad().m_Connected, 0);
    EXPECT_TRUE(Pad().IsButtonDown(Vek::kPadX));  // a pad that went away keeps its last state
    // The pad layer reads through SDL, so it is shut down before the subsystem it depends on.
    PadShutdown();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
