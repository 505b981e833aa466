/*
 * Reads pads through the store client's named actions and writes the result into ordinary
 * controllers in the root's input state. RegisterControllers must run before Poll, since it looks
 * up the action handles that Poll reads by index. Poll then matches connected pads to controller
 * slots, keeps them on the wanted action set, and copies buttons, sticks and triggers. The name in
 * m_ActionSetName links ActivateActionSet to Poll, which applies it to pads that connect later.
 */
#include "engine/platform/input/steam_input_source.h"

#include "engine/core/root/root.h"
#include "engine/platform/online/steam_api.h"

#include <algorithm>

namespace Vek {

VEK_IMPLEMENT_CLASS(VekSteamController, "VekSteamController",
                    ClassSpec<VekSteamController>().OneFactory().Base<VekController>())
VEK_IMPLEMENT_CLASS(SteamInputSource, "SteamInputSource", ClassSpec<SteamInputSource>().ByName().Base<VekInputSource>())

namespace {

struct DigitalAction {
    const char* m_Name;
    u32 m_Button;
};

// The index of an entry is also the index of its handle in m_DigitalActions, so lookup and polling
// both walk this table in the same order.
constexpr DigitalAction kDigitalActions[SteamInputSource::kDigitalActionCount] = {
    {"PAD_X", kPadX},
    {"PAD_Y", kPadY},
    {"PAD_A", kPadA},
    {"PAD_B", kPadB},
    {"PAD_RT", kPadRightTrigger},
    {"PAD_LT", kPadLeftTrigger},
    {"PAD_RB", kPadRightShoulder},
    {"PAD_LB", kPadLeftShoulder},
    {"PAD_DIR_L", kPadLeft},
    {"PAD_DIR_R", kPadRight},
    {"PAD_DIR_U", kPadUp},
    {"PAD_DIR_D", kPadDown},
    {"PAD_MENU", kPadStart},
    {"PAD_VIEW", kPadBack},
    {"PAD_RTHUMB", kPadRightStick},
    {"PAD_LTHUMB", kPadLeftStick},
    {"PAD_GENERIC_0", kPadGeneric0 + 0},
    {"PAD_GENERIC_1", kPadGeneric0 + 1},
    {"PAD_GENERIC_2", kPadGeneric0 + 2},
    {"PAD_GENERIC_3", kPadGeneric0 + 3},
    {"PAD_GENERIC_4", kPadGeneric0 + 4},
    {"PAD_GENERIC_5", kPadGeneric0 + 5},
    {"PAD_GENERIC_6", kPadGeneric0 + 6},
    {"PAD_GENERIC_7", kPadGeneric0 + 7},
    {"PAD_GENERIC_8", kPadGeneric0 + 8},
    {"PAD_GENERIC_9", kPadGeneric0 + 9},
};

enum AnalogAction : u32 { kMove = 0, kCamera = 1, kRightTrigger = 2, kLeftTrigger = 3 };
// The order is shared with the targets table in Poll and with the index callers pass to
// GetAnalogActionOrigins; change all of them together.
constexpr const char* kAnalogActionNames[SteamInputSource::kAnalogActionCount] = {"Move", "Camera", "RTrig", "LTrig"};

}  // namespace

void VekSteamController::SetVibration(f32 left, f32 right) {
    store::Controller* pads = SteamInputSource::GetInterface();
    if (!pads || !m_Handle) return;
    // Clamping comes first because converting a float outside the u16 range is undefined: 70000
    // becomes 65535 and -3 becomes 0.
    auto speed = [](f32 v) { return u16(std::clamp(v, 0.0f, 65535.0f)); };
    pads->TriggerVibration(m_Handle, speed(left), speed(right));
}

SteamInputSource::SteamInputSource(const VekString& name) : VekInputSource(name) {}

// The root's list holds plain pointers into m_Controllers, so they have to go before the array
// does. At shutdown the root may already be gone, and its list with it.
SteamInputSource::~SteamInputSource() {
    Root* root = Singleton<Root>::GetIfExists();
    if (!root) return;
    for (VekSteamController& c : m_Controllers) root->GetInput().RemoveController(&c);
}

store::Controller* SteamInputSource::GetInterface() {
    VekSteamAPI* api = VekSteamAPI::Get();
    return api ? api->GetController() : nullptr;
}

// Every slot is registered whether or not a pad is present, so the root's list needs no change
// when pads come and go. Without the interface the handles are 0.
void SteamInputSource::RegisterControllers() {
    store::Controller* pads = GetInterface();
    for (u32 i = 0; i < kDigitalActionCount; ++i)
        m_DigitalActions[i] = pads ? pads->GetDigitalActionHandle(kDigitalActions[i].m_Name) : 0;
    for (u32 i = 0; i < kAnalogActionCount; ++i)
        m_AnalogActions[i] = pads ? pads->GetAnalogActionHandle(kAnalogActionNames[i]) : 0;
    m_Active = 0;
    InputState& in = Root::Get()->GetInput();
    for (VekSteamController& c : m_Controllers) in.m_Controllers.push_back(&c);
}

bool SteamInputSource::Poll() {
    m_Active = 0;
    store::Controller* pads = GetInterface();
    if (!pads) return false;
    store::Handle handles[store::kMaxPads] = {};
    const s32 count = pads->GetConnectedControllers(handles);
    if (count < 1) return false;

    InputState& in = Root::Get()->GetInput();
    const store::Handle wanted = pads->GetActionSetHandle(in.m_ActionSetName.c_str());
    bool anyConnected = false;
    for (u32 i = 0; i < kControllerCount; ++i) {
        VekSteamController& c = m_Controllers[i];
        // A slot stands for a position in the client's list, not for a particular pad, so the
        // handle is stored afresh on each poll.
        const store::Handle handle = s32(i) < count ? handles[i] : 0;
        if (!handle) {
            c.m_Connected = 0;
            c.m_Handle = 0;
            continue;
        }
        // The first connected pad becomes active without any input if no controller is active yet.
        if (!in.m_ActiveController) in.m_ActiveController = &c;
        c.m_Handle = handle;
        c.m_Connected = 1;
        anyConnected = true;
        // Checked for each pad on each poll, so a pad that has just connected, or was switched
        // elsewhere, gets the wanted set; pads already on it are left alone.
        if (pads->GetCurrentActionSet(handle) != wanted) pads->ActivateActionSet(handle, wanted);

        bool activity = false;
        for (u32 a = 0; a < kDigitalActionCount; ++a) {
            const u32 button = kDigitalActions[a].m_Button;
            // A doubles as the left mouse button and Y as the right one; 0 means the button has no
            // mouse counterpart.
            const u32 mouseKey = button == kPadA ? VK_LBUTTON : button == kPadY ? VK_RBUTTON : 0;
            if (pads->GetDigitalActionData(handle, m_DigitalActions[a]).m_State) {
                c.PressButton(button);
                in.m_PadInput = 1;
                activity = true;
                if (mouseKey) ApplyPadButtonAsMouse(&c, mouseKey, true);
            } else if (c.ReleaseButton(button) && mouseKey) {
                ApplyPadButtonAsMouse(&c, mouseKey, false);
            }
        }

        // A null second entry marks a one-axis action, whose y reading is dropped.
        f32* targets[kAnalogActionCount][2] = {{&c.m_LeftStickX, &c.m_LeftStickY},
                                               {&c.m_RightStickX, &c.m_RightStickY},
                                               {&c.m_RightTrigger, nullptr},
                                               {&c.m_LeftTrigger, nullptr}};
        for (u32 a = 0; a < kAnalogActionCount; ++a) {
            const store::AnalogActionData data = pads->GetAnalogActionData(handle, m_AnalogActions[a]);
            // An inactive action writes 0, so a stick or trigger doesn't keep its last reading.
            const f32 x = data.m_Active ? data.m_X : 0.0f;
            const f32 y = data.m_Active && targets[a][1] ? data.m_Y : 0.0f;
            *targets[a][0] = x;
            if (targets[a][1]) *targets[a][1] = y;
            if (x != 0.0f || y != 0.0f) {
                in.m_PadInput = 1;
                activity = true;
            }
        }
        // If several pads are used in the same poll, the one in the highest slot ends up active. A
        // release alone doesn't count as use.
        if (activity) {
            in.m_ActiveController = &c;
            m_Active = 1;
        }
    }
    return anyConnected;
}

void SteamInputSource::ActivateActionSet(const VekString& name) {
    store::Controller* pads = GetInterface();
    if (!pads) return;
    const store::Handle set = pads->GetActionSetHandle(name.c_str());
    store::Handle handles[store::kMaxPads] = {};
    const s32 count = pads->GetConnectedControllers(handles);
    for (s32 i = 0; i < count; ++i) pads->ActivateActionSet(handles[i], set);
    // Poll compares each pad's set with this name; if it were not stored, the next poll would
    // switch the pads back to the earlier set.
    Root::Get()->GetInput().m_ActionSetName = name;
}

s32 SteamInputSource::GetAnalogActionOrigins(store::Handle pad, store::Handle actionSet, u32 analogIndex,
                                             s32* origins) {
    store::Controller* pads = GetInterface();
    // On this path origins is left untouched, so callers should go by the returned count.
    if (!pads || analogIndex >= kAnalogActionCount) return 0;
    return pads->GetAnalogActionOrigins(pad, actionSet, m_AnalogActions[analogIndex], origins);
}

bool SteamInputSource::HasConnectedController() const {
    for (const VekSteamController& c : m_Controllers)
        if (c.m_Connected) return true;
    return false;
}

}  // namespace Vek
