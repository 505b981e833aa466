#pragma once
// Keyboard, mouse and pad state that the root keeps.

#include "engine/core/root/input_source.h"

#include <list>

namespace Vek {

// Windows virtual-key codes used across the program.
enum VirtualKey : u8 {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_MBUTTON = 0x04,
    VK_XBUTTON1 = 0x05,
    VK_XBUTTON2 = 0x06,
    // Double clicks of mouse buttons 1 and 2.
    VK_DOUBLECLICK_L = 177,
    VK_DOUBLECLICK_R = 178,
};

constexpr u32 kKeyCount = 255;

struct InputState {
    VekString m_ActionSetName;
    std::list<VekController*> m_Controllers;
    VekController* m_ActiveController = nullptr;
    u8 m_Keys[kKeyCount] = {};
    s32 m_CursorX = 0, m_CursorY = 0;
    s32 m_LastCursorX = 0, m_LastCursorY = 0;
    f32 m_WheelDelta = 0;
    u8 m_InputBlocked = 0;
    u8 m_UnblockAtEndOfFrame = 1;
    u8 m_PadInput = 0;
    u8 m_PadEmulationSuspended = 0;
    u8 m_Reserved = 0;
    // The game's pad-navigation option: the pad moves through the GUI's
    // controls (scroll bars follow its sticks) instead of driving a cursor.
    u8 m_PadNavigation = 0;
    s32 m_PadCursorCounter = 0;
    // Secondary pointer state, used by the GUI framework and the game.
    u8 m_SecondaryFlag = 0;
    s32 m_SecondaryX = 0, m_SecondaryY = 0;
    f32 m_SecondaryValues[6] = {};
    u8 m_SecondaryIgnoreScroll = 0;
    u8 m_SecondaryFlag2 = 0;
    // The controller whose button holds VK_LBUTTON (0) and VK_RBUTTON (1)
    // down; null while that mouse button is not held by a pad.
    VekController* m_PadMouseHolder[2] = {};

    void Reset();
    // Input was consumed: every later test in this frame fails, and the end
    // of the frame unblocks it again.
    void BlockForFrame() {
        m_InputBlocked = 1;
        m_UnblockAtEndOfFrame = 1;
    }
    bool IsKeyDown(u32 key) const { return !m_InputBlocked && key < kKeyCount && (m_Keys[key] & kKeyDown); }
    bool IsKeyPressed(u32 key) const { return !m_InputBlocked && key < kKeyCount && (m_Keys[key] & kKeyPressed); }
    bool IsKeyReleased(u32 key) const { return !m_InputBlocked && key < kKeyCount && (m_Keys[key] & kKeyReleased); }
    // Down at some moment of this frame (down now, or released in it): a
    // modifier of a quick combination (Alt+F4) that let go before the frame
    // was drawn still counts.
    bool WasKeyDown(u32 key) const { return IsKeyDown(key) || IsKeyReleased(key); }
    f32 GetWheelDelta() const { return m_InputBlocked ? 0.0f : m_WheelDelta; }
    // Any key down except the browser and media keys 166-183, or, without a
    // pad cursor, any controller button down.
    bool IsAnyKeyDown() const { return IsAnyKeyWith(kKeyDown); }
    // The same with the pressed-this-frame bit.
    bool IsAnyKeyPressed() const { return IsAnyKeyWith(kKeyPressed); }
    // The pad-input flag is set and no pad-driven cursor is active.
    bool IsPadWithoutCursor() const { return !m_InputBlocked && m_PadInput && m_PadCursorCounter == 0; }
    bool IsPadMode() const { return m_PadCursorCounter > 0 && m_PadInput; }
    bool IsSecondaryPointInRect(s32 left, s32 top, s32 right, s32 bottom) const;

    // A controller that goes away leaves the list and every reference here.
    void RemoveController(VekController* controller);

    // Key down (1 and 2 set) unless already down; key up (1 cleared, 4 set),
    // except for a key pressed in this frame, which stays down (with 4 set)
    // until the frame ends.
    void PressKey(u32 key);
    void ReleaseKey(u32 key);
    // Whether a press of the key is news: it is up, or was only kept down
    // for the frame after a release.
    bool TakesPress(u32 key) const;

    // End of the frame: clears the frame bits, moves the pad cursor within
    // the logical screen and decays the secondary pointer values.
    void EndFrame(VekTime dt, s32 screenWidth, s32 screenHeight);

private:
    // A key released in the frame it was pressed in: up at the frame's end.
    static constexpr u8 kKeyUpAtFrameEnd = 8;
    bool IsAnyKeyWith(u8 bit) const;
};

// A pad button working as a mouse button (A as VK_LBUTTON, Y as VK_RBUTTON):
// while the controller is the root's active one, a screen shows a pad cursor
// and the pad is in use, pressing sends the root's key-down event for mouseKey
// when that key is not down (double clicks included; the pad-input flag stays
// set). Releasing the button that pressed it sends the key-up event whatever
// happened meanwhile (the click closed the screen with the pad cursor, input
// is blocked), so the mouse button never stays held.
void ApplyPadButtonAsMouse(VekController* controller, u32 mouseKey, bool press);

}  // namespace Vek
