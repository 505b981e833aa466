#pragma once
// Pads configured in the store client, read as named actions and written into
// ordinary controllers.

#include "compat/store/store_pads.h"
#include "engine/core/root/input_source.h"
#include "engine/core/root/singleton.h"

namespace Vek {

class VekSteamController : public VekController {
    VEK_DECLARE_CLASS(VekSteamController)
    VekSteamController() = default;

    // Passes both strengths, truncated, as 16-bit speeds (no scaling).
    void SetVibration(f32 left, f32 right) override;

    // The client's pad handle; 0 while the slot has no pad.
    store::Handle m_Handle = 0;
};

class SteamInputSource : public VekInputSource, public SingletonEx<SteamInputSource> {
    VEK_DECLARE_CLASS(SteamInputSource)
    static constexpr u32 kControllerCount = 16;
    static constexpr u32 kDigitalActionCount = 26;
    static constexpr u32 kAnalogActionCount = 4;

    explicit SteamInputSource(const VekString& name = VekString());
    // Takes its controllers out of the root's controller list.
    ~SteamInputSource() override;

    void RegisterControllers() override;
    bool Poll() override;
    bool IsActive() override { return m_Active != 0; }

    // Activates the action set on every connected pad and keeps its name for pads
    // that connect later; nothing without the controller interface.
    void ActivateActionSet(const VekString& name);
    // Physical inputs bound to analog action index (0 "Move", 1 "Camera", 2 "RTrig", 3 "LTrig").
    s32 GetAnalogActionOrigins(store::Handle pad, store::Handle actionSet, u32 analogIndex, s32* origins);
    bool HasConnectedController() const;

    static store::Controller* GetInterface();

    store::Handle m_DigitalActions[kDigitalActionCount] = {};
    store::Handle m_AnalogActions[kAnalogActionCount] = {};
    VekSteamController m_Controllers[kControllerCount];
    u8 m_Active = 0;
};

}  // namespace Vek
