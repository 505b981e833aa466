#pragma once
// Game pads read through the XInput-style pad layer.

#include "engine/core/root/input_source.h"
#include "engine/core/root/singleton.h"

struct PadState;

namespace Vek {

class XboxController : public VekController {
    VEK_DECLARE_CLASS(XboxController)
    XboxController() = default;

    // Strengths 0..1 (1 full speed) for the left and right motors.
    void SetVibration(f32 left, f32 right) override;

    u32 m_UserIndex = 0;
};

class XInputSource : public VekInputSource, public SingletonEx<XInputSource> {
    VEK_DECLARE_CLASS(XInputSource)
    static constexpr u32 kControllerCount = 16;

    explicit XInputSource(const VekString& name);
    // The controllers leave the root's list with their source.
    ~XInputSource() override;

    void RegisterControllers() override;
    bool Poll() override;
    bool IsActive() override { return m_Active != 0; }
    // kind 0 press, 1 release, 2 connected flag from button (non-zero: connected).
    void SetButton(s32 kind, u32 button, u32 controller);

    // One poll of one controller with the given state.
    void ApplyState(XboxController& c, const PadState& state);

    XboxController m_Controllers[kControllerCount];
    u8 m_Active = 0;
};

// Stick value after the dead zone: raw (x, y) to -1..1.
void ApplyStickDeadZone(s32 x, s32 y, f32 deadZone, f32 range, f32& outX, f32& outY);
// Trigger 0..255 to 0..1 with the threshold of 30.
f32 TriggerValue(u8 raw);

}  // namespace Vek
