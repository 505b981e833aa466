/*
 * Polls pads by user index and converts their raw state into buttons, stick vectors and trigger
 * values on the root's controllers. RegisterControllers assigns the indices that Poll and
 * SetVibration use, so it has to run first. Poll hands each connected pad to ApplyState, which
 * also marks pad input and picks the active controller. SetButton changes the same controllers
 * directly, without a pad reading.
 */
#include "engine/platform/input/xinput_source.h"

#include "compat/pad/pad.h"
#include "engine/core/root/root.h"

#include <algorithm>
#include <cmath>

namespace Vek {

VEK_IMPLEMENT_CLASS(XboxController, "XboxController", ClassSpec<XboxController>().OneFactory().Base<VekController>())
VEK_IMPLEMENT_CLASS(XInputSource, "XInputSource", ClassSpec<XInputSource>().ByName().Base<VekInputSource>())

namespace {

// Each dead zone and its range add up to 32767, so full deflection maps to exactly 1.
constexpr f32 kLeftDeadZone = 7849, kLeftRange = 24918;
constexpr f32 kRightDeadZone = 8689, kRightRange = 24078;

// Buttons 0-15 of the pad layer are the controller's buttons of the same index;
// 4 and 5 are the triggers, handled from their analog values.
bool IsDigitalButton(u32 i) { return i != kPadLeftTrigger && i != kPadRightTrigger; }

}  // namespace

// Works on the length of the stick vector, so the direction is kept. With the left stick's
// constants, (20000, 0) gives (20000 - 7849) / 24918, about 0.49. A corner reading of (32767,
// 32767) is capped to length 1, about 0.71 per axis.
void ApplyStickDeadZone(s32 x, s32 y, f32 deadZone, f32 range, f32& outX, f32& outY) {
    // Squared as floats because two squares of -32768 add up to 2^31, which overflows s32.
    f32 m = std::sqrt(f32(x) * f32(x) + f32(y) * f32(y));
    if (m == 0) {
        outX = outY = 0;
        return;
    }
    f32 r = m > deadZone ? (std::min(m, 32767.0f) - deadZone) / range : 0.0f;
    outX = f32(x) / m * r;
    outY = f32(y) / m * r;
}

// Starts from 0 at raw 30 without a jump: 75 gives 0.2 and 255 gives 1.
f32 TriggerValue(u8 raw) { return raw >= 30 ? f32(raw - 30) / 225.0f : 0.0f; }

void XboxController::SetVibration(f32 left, f32 right) {
    auto speed = [](f32 v) { return u16(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    PadSetVibration(m_UserIndex, speed(left), speed(right));
}

XInputSource::XInputSource(const VekString& name) : VekInputSource(name) {}

XInputSource::~XInputSource() {
    Root* root = Singleton<Root>::GetIfExists();
    if (!root) return;
    for (XboxController& c : m_Controllers) root->GetInput().RemoveController(&c);
}

void XInputSource::RegisterControllers() {
    InputState& input = Root::Get()->GetInput();
    for (u32 i = 0; i < kControllerCount; ++i) {
        m_Controllers[i].m_UserIndex = i;
        input.m_Controllers.push_back(&m_Controllers[i]);
    }
}

// The result tells whether a pad is connected, even an idle one; m_Active tells whether one was
// used in this poll.
bool XInputSource::Poll() {
    m_Active = 0;
    bool anyConnected = false;
    for (XboxController& c : m_Controllers) {
        PadState state;
        if (!PadGetState(c.m_UserIndex, state)) {
            c.m_Connected = 0;
            continue;
        }
        anyConnected = true;
        ApplyState(c, state);
    }
    return anyConnected;
}

void XInputSource::ApplyState(XboxController& c, const PadState& state) {
    Root* root = Root::Get();
    InputState& input = root->GetInput();
    if (!input.m_ActiveController) input.m_ActiveController = &c;
    c.m_Connected = 1;
    bool activity = false;

    for (u32 i = 0; i < 16; ++i) {
        // Without this skip, a clear bit 4 or 5 would release a trigger that is still held.
        if (!IsDigitalButton(i)) continue;
        if (state.m_Buttons & (1u << i)) {
            c.PressButton(i);
            input.m_PadInput = 1;
            activity = true;
        } else {
            c.ReleaseButton(i);
        }
    }

    // A and Y act as the mouse buttons while a screen shows a pad cursor.
    ApplyPadButtonAsMouse(&c, VK_LBUTTON, c.IsButtonDown(kPadA));
    ApplyPadButtonAsMouse(&c, VK_RBUTTON, c.IsButtonDown(kPadY));

    ApplyStickDeadZone(state.m_LeftX, state.m_LeftY, kLeftDeadZone, kLeftRange, c.m_LeftStickX, c.m_LeftStickY);
    ApplyStickDeadZone(state.m_RightX, state.m_RightY, kRightDeadZone, kRightRange, c.m_RightStickX,
                       c.m_RightStickY);
    // Inside the dead zone the values are exactly 0, so the drift of a resting stick doesn't count
    // as pad input.
    if (c.m_LeftStickX || c.m_LeftStickY || c.m_RightStickX || c.m_RightStickY) {
        input.m_PadInput = 1;
        activity = true;
    }

    f32 right = TriggerValue(state.m_RightTrigger);
    f32 left = TriggerValue(state.m_LeftTrigger);
    auto trigger = [&](u32 button, f32 value, f32 previous) {
        if (c.IsButtonDown(button) && value == 0) {
            c.ReleaseButton(button);
        } else if (value != 0) {
            // With root input enabled and the pad-cursor counter at 0, a trigger is pressed just
            // when it leaves 0: raw values 0, 75, 75 press once. Otherwise the press repeats on
            // every poll while it is held.
            bool hold = root->IsInputEnabled() && input.m_PadCursorCounter == 0 && previous != 0;
            if (!hold) c.PressButton(button);
        }
    };
    trigger(kPadRightTrigger, right, c.m_RightTrigger);
    trigger(kPadLeftTrigger, left, c.m_LeftTrigger);
    // Stored after both trigger calls, which need the previous poll's values to tell a new pull
    // from a hold.
    c.m_RightTrigger = right;
    c.m_LeftTrigger = left;
    if (right != 0 || left != 0) {
        input.m_PadInput = 1;
        activity = true;
    }

    if (activity) {
        input.m_ActiveController = &c;
        m_Active = 1;
    }
}

// Kind 0 presses, 1 releases, and 2 sets the connected flag from button being non-zero, until the
// next Poll overwrites it. Other kinds and controllers out of range are ignored.
void XInputSource::SetButton(s32 kind, u32 button, u32 controller) {
    if (controller >= kControllerCount) return;
    XboxController& c = m_Controllers[controller];
    switch (kind) {
    case 0:
        if (c.PressButton(button)) Root::Get()->GetInput().m_PadInput = 1;
        break;
    case 1: c.ReleaseButton(button); break;
    case 2: c.m_Connected = button != 0 ? 1 : 0; break;
    default: break;
    }
}

}  // namespace Vek
