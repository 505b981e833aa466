#include "compat/pad/pad.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iterator>

namespace {

struct Slot {
    SDL_GameController* m_Controller = nullptr;
    SDL_JoystickID m_Id = -1;
    uint16_t m_Left = 0, m_Right = 0;
    uint32_t m_RumbleSent = 0;
};

Slot g_Slots[kPadSlots];
bool g_Init = false;

// SDL limits one rumble request; a held vibration is renewed before it runs out.
constexpr uint32_t kRumbleMs = 0xFFFF;
constexpr uint32_t kRumbleRenewMs = 30000;

bool EnsureInit() {
    if (g_Init) return true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    g_Init = true;
    return true;
}

void Rumble(Slot& s) {
    SDL_GameControllerRumble(s.m_Controller, s.m_Left, s.m_Right, kRumbleMs);
    s.m_RumbleSent = SDL_GetTicks();
}

// Drops pads that went away and gives new ones the lowest free slots.
void RefreshSlots() {
    SDL_GameControllerUpdate();
    for (Slot& s : g_Slots) {
        if (s.m_Controller && !SDL_GameControllerGetAttached(s.m_Controller)) {
            SDL_GameControllerClose(s.m_Controller);
            s = Slot();
        }
    }
    int n = SDL_NumJoysticks();
    for (int j = 0; j < n; ++j) {
        if (!SDL_IsGameController(j)) continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(j);
        bool known = std::any_of(std::begin(g_Slots), std::end(g_Slots),
                                 [id](const Slot& s) { return s.m_Controller && s.m_Id == id; });
        if (known) continue;
        Slot* free = std::find_if(std::begin(g_Slots), std::end(g_Slots),
                                  [](const Slot& s) { return !s.m_Controller; });
        if (free == std::end(g_Slots)) return;
        if (SDL_GameController* c = SDL_GameControllerOpen(j)) {
            free->m_Controller = c;
            free->m_Id = id;
        }
    }
}

int16_t Thumb(SDL_GameController* c, SDL_GameControllerAxis axis, bool flip) {
    int v = SDL_GameControllerGetAxis(c, axis);
    if (flip) v = -v;
    return int16_t(std::clamp(v, -32767, 32767));
}

uint8_t Trigger(SDL_GameController* c, SDL_GameControllerAxis axis) {
    int v = std::clamp(int(SDL_GameControllerGetAxis(c, axis)), 0, 32767);
    return uint8_t(v * 255 / 32767);
}

}  // namespace

bool PadGetState(uint32_t index, PadState& state) {
    if (index >= kPadSlots || !EnsureInit()) return false;
    if (index == 0) RefreshSlots();
    Slot& s = g_Slots[index];
    if (!s.m_Controller) return false;
    SDL_GameController* c = s.m_Controller;
    static const SDL_GameControllerButton kButtons[16] = {
        SDL_CONTROLLER_BUTTON_X,           SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_A,           SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_INVALID,     SDL_CONTROLLER_BUTTON_INVALID,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT,   SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
        SDL_CONTROLLER_BUTTON_DPAD_UP,     SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_START,       SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,  SDL_CONTROLLER_BUTTON_LEFTSTICK,
    };
    state = PadState();
    for (int i = 0; i < 16; ++i)
        if (kButtons[i] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(c, kButtons[i]))
            state.m_Buttons |= uint16_t(1u << i);
    state.m_LeftTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.m_RightTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    state.m_LeftX = Thumb(c, SDL_CONTROLLER_AXIS_LEFTX, false);
    state.m_LeftY = Thumb(c, SDL_CONTROLLER_AXIS_LEFTY, true);
    state.m_RightX = Thumb(c, SDL_CONTROLLER_AXIS_RIGHTX, false);
    state.m_RightY = Thumb(c, SDL_CONTROLLER_AXIS_RIGHTY, true);
    if ((s.m_Left || s.m_Right) && SDL_GetTicks() - s.m_RumbleSent >= kRumbleRenewMs) Rumble(s);
    return true;
}

bool PadSetVibration(uint32_t index, uint16_t left, uint16_t right) {
    if (index >= kPadSlots || !EnsureInit()) return false;
    Slot& s = g_Slots[index];
    if (!s.m_Controller) return false;
    s.m_Left = left;
    s.m_Right = right;
    Rumble(s);
    return true;
}

void PadShutdown() {
    for (Slot& s : g_Slots) {
        if (s.m_Controller) SDL_GameControllerClose(s.m_Controller);
        s = Slot();
    }
    if (g_Init) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_Init = false;
}
