#pragma once
// Game-pad state and vibration for up to four pads, over SDL game controllers.

#include <cstdint>

constexpr uint32_t kPadSlots = 4;

struct PadState {
    // Bit i is button index i: 0 X, 1 Y, 2 A, 3 B, 6 right shoulder, 7 left
    // shoulder, 8-11 d-pad left, right, up, down, 12 start, 13 back, 14 right
    // stick, 15 left stick (bits 4 and 5 stay clear: the triggers are analog).
    uint16_t m_Buttons = 0;
    uint8_t m_LeftTrigger = 0;  // 0..255
    uint8_t m_RightTrigger = 0;
    int16_t m_LeftX = 0;        // -32767..32767, y positive upwards
    int16_t m_LeftY = 0;
    int16_t m_RightX = 0;
    int16_t m_RightY = 0;
};

// State of the pad in slot index; false when no pad is there.
bool PadGetState(uint32_t index, PadState& state);
// Motor speeds 0..65535 (left the low-frequency motor); they stay until changed.
// False when no pad is there.
bool PadSetVibration(uint32_t index, uint16_t left, uint16_t right);
// Closes every opened pad (the slots fill again on the next query).
void PadShutdown();
