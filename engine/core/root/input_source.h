#pragma once
// Game-pad controllers and the input sources that poll them.

#include "engine/core/object/object.h"

namespace Vek {

// Button bits, shared with the keyboard keys of the input state.
enum : u8 {
    kKeyDown = 1,
    kKeyPressed = 2,
    kKeyReleased = 4,
};

enum PadButton : u32 {
    kPadX = 0,
    kPadY = 1,
    kPadA = 2,
    kPadB = 3,
    kPadLeftTrigger = 4,
    kPadRightTrigger = 5,
    kPadRightShoulder = 6,
    kPadLeftShoulder = 7,
    kPadLeft = 8,
    kPadRight = 9,
    kPadUp = 10,
    kPadDown = 11,
    kPadStart = 12,
    kPadBack = 13,
    kPadRightStick = 14,
    kPadLeftStick = 15,
    kPadGeneric0 = 16,
    kPadButtonCount = 32,
};

class VekController : public Object {
    VEK_DECLARE_CLASS(VekController)
    VekController() : Object("Unnamed object") {}

    virtual void SetVibration(f32 left, f32 right) {}

    // The pressed-this-frame bit, while input is not blocked.
    bool IsButtonPressed(u32 index) const;
    bool IsButtonDown(u32 index) const { return index < kPadButtonCount && (m_Buttons[index] & kKeyDown); }
    // Down (and pressed when it was not down); false when it already was down.
    bool PressButton(u32 index);
    // Down cleared and released set, when it was down.
    bool ReleaseButton(u32 index);

    u8 m_Connected = 0;
    f32 m_LeftStickX = 0, m_LeftStickY = 0;
    f32 m_RightStickX = 0, m_RightStickY = 0;
    f32 m_LeftTrigger = 0, m_RightTrigger = 0;
    u8 m_Buttons[kPadButtonCount] = {};
};

class VekInputSource : public Object {
    VEK_DECLARE_CLASS(VekInputSource)
    explicit VekInputSource(const VekString& name = VekString()) : Object(name) {}

    virtual void RegisterControllers() {}
    // True when at least one controller is connected.
    virtual bool Poll() { return false; }
    // True when a controller showed activity in the last poll.
    virtual bool IsActive() { return false; }
};

}  // namespace Vek
