/*
 * Keeps keys and pad buttons as bytes of bits that presses and releases change and the end of the
 * frame cleans up. Down lasts until a release, while pressed and released last for one frame, so
 * the queries must run between the input events and EndFrame. Pad clicks are sent through the root
 * as mouse-key events, with the pressing controller remembered so that its own release ends them.
 * EndFrame also lifts the input block and moves the pad cursor.
 */
#include "engine/core/root/input_state.h"

#include "engine/core/object/class.h"
#include "engine/core/root/root.h"

#include <algorithm>
#include <cmath>

namespace Vek {

VEK_IMPLEMENT_CLASS(VekController, "VekController", ClassSpec<VekController>().OneFactory().Base<RefObj>())
VEK_IMPLEMENT_CLASS(VekInputSource, "VekInputSource", ClassSpec<VekInputSource>().ByName().Base<Object>())

bool VekController::IsButtonPressed(u32 index) const {
    // Unlike IsButtonDown, this also asks the root whether input is enabled, so a held button
    // still reads as down while its press is hidden.
    return index < kPadButtonCount && (m_Buttons[index] & kKeyPressed) && Root::Get()->IsInputEnabled();
}

bool VekController::PressButton(u32 index) {
    if (index >= kPadButtonCount || (m_Buttons[index] & kKeyDown)) return false;
    m_Buttons[index] |= kKeyDown | kKeyPressed;
    return true;
}

bool VekController::ReleaseButton(u32 index) {
    if (index >= kPadButtonCount || !(m_Buttons[index] & kKeyDown)) return false;
    // The pressed bit is kept, so a button tapped within one frame reads as both pressed and
    // released until EndFrame.
    m_Buttons[index] = u8((m_Buttons[index] & ~kKeyDown) | kKeyReleased);
    return true;
}

void ApplyPadButtonAsMouse(VekController* controller, u32 mouseKey, bool press) {
    Root* root = Root::Get();
    InputState& in = root->GetInput();
    if (mouseKey != VK_LBUTTON && mouseKey != VK_RBUTTON) return;
    VekController*& holder = in.m_PadMouseHolder[mouseKey == VK_RBUTTON ? 1 : 0];
    const bool down = in.m_Keys[mouseKey] & kKeyDown;
    if (!press) {
        if (holder != controller) return;
        holder = nullptr;
        if (down) root->OnInputEvent(kInputKeyUp, s32(mouseKey), 0);
        return;
    }
    if (!in.TakesPress(mouseKey) || in.m_ActiveController != controller || in.m_PadCursorCounter <= 0 ||
        !in.m_PadInput)
        return;
    root->OnInputEvent(kInputKeyDown, s32(mouseKey), 0);
    in.m_PadInput = 1;  // the click came from the pad: pad mode stays
    holder = controller;
}

// Assigning a fresh state also empties the controller list and forgets the active controller. The
// controllers themselves are not deleted, as only plain pointers are held.
void InputState::Reset() { *this = InputState(); }

void InputState::RemoveController(VekController* controller) {
    m_Controllers.remove(controller);
    if (m_ActiveController == controller) m_ActiveController = nullptr;
    for (VekController*& holder : m_PadMouseHolder)
        if (holder == controller) holder = nullptr;
}

bool InputState::IsAnyKeyWith(u8 bit) const {
    if (m_InputBlocked) return false;
    for (u32 k = 0; k < kKeyCount; ++k) {
        if (k >= 166 && k <= 183) continue;
        if (m_Keys[k] & bit) return true;
    }
    if (m_PadCursorCounter == 0) {
        for (VekController* c : m_Controllers)
            for (u8 b : c->m_Buttons)
                if (b & bit) return true;
    }
    return false;
}

// All four edges count as inside: a rectangle from 0 to 10 accepts both 0 and 10.
bool InputState::IsSecondaryPointInRect(s32 left, s32 top, s32 right, s32 bottom) const {
    return !m_InputBlocked && m_SecondaryX >= left && m_SecondaryX <= right && m_SecondaryY >= top &&
           m_SecondaryY <= bottom;
}

bool InputState::TakesPress(u32 key) const {
    return key < kKeyCount && (!(m_Keys[key] & kKeyDown) || (m_Keys[key] & kKeyUpAtFrameEnd));
}

void InputState::PressKey(u32 key) {
    if (!TakesPress(key)) return;
    // Dropping the deferred release lets a second press in the same frame win. A tap takes the
    // byte from 0 to 3 and then 15, the new press makes it 7, and EndFrame leaves 1, so the key
    // stays held.
    m_Keys[key] = u8((m_Keys[key] & ~kKeyUpAtFrameEnd) | kKeyDown | kKeyPressed);
}

void InputState::ReleaseKey(u32 key) {
    if (key >= kKeyCount) return;
    // Pressed in this frame: down until the frame ends, so that a quick tap
    // (the Alt of Alt+Enter) is seen as held with what came with it.
    if ((m_Keys[key] & (kKeyDown | kKeyPressed)) == (kKeyDown | kKeyPressed)) {
        m_Keys[key] |= kKeyReleased | kKeyUpAtFrameEnd;
        return;
    }
    m_Keys[key] = u8((m_Keys[key] & ~kKeyDown) | kKeyReleased);
}

void InputState::EndFrame(VekTime dt, s32 screenWidth, s32 screenHeight) {
    for (u8& k : m_Keys) {
        // The deferred release takes effect here. The released bit was already visible in the
        // frame of the tap, so the next frame starts from 0 with no second release.
        if (k & kKeyUpAtFrameEnd) k = 0;
        k &= u8(~(kKeyPressed | kKeyReleased));
    }
    // With the unblock flag cleared, a block lasts across frames until something else lifts it.
    if (m_UnblockAtEndOfFrame) m_InputBlocked = 0;
    m_WheelDelta = 0;
    for (VekController* c : m_Controllers)
        for (u8& b : c->m_Buttons) b &= u8(~(kKeyPressed | kKeyReleased));

    if (IsPadMode() && m_ActiveController) {
        // The step is cut to whole pixels in each frame: a full stick with dt 0.016 gives 12.8 and
        // moves 12. The Y factor is negative because a positive stick value moves the cursor
        // towards smaller Y.
        m_CursorX += s32(m_ActiveController->m_LeftStickX * 800.0f * dt);
        m_CursorY += s32(m_ActiveController->m_LeftStickY * -800.0f * dt);
        // The inner max keeps the upper bound from dropping below 0, since std::clamp is undefined
        // when its bounds are reversed.
        m_CursorX = std::clamp(m_CursorX, 0, std::max(screenWidth, 0));
        m_CursorY = std::clamp(m_CursorY, 0, std::max(screenHeight, 0));
    }
    if (m_PadInput && m_PadCursorCounter == 0) {
        m_CursorX = screenWidth / 2;
        m_CursorY = screenHeight / 2;
    }

    // Values 2 and 3 run down to 0 without changing sign, and snap to 0 once their size is 0.66 or
    // less. From 1.0 with dt 0.0001 the step is about 0.1, leaving 0.9. Values 0 and 1 below get
    // only the cut-off, with no decay.
    for (int i = 2; i < 4; ++i) {
        f32& v = m_SecondaryValues[i];
        if (std::fabs(v) > 0.66f) {
            f32 step = 999.9f * dt;
            v = v > 0 ? std::max(0.0f, v - step) : std::min(0.0f, v + step);
        } else {
            v = 0;
        }
    }
    for (int i = 0; i < 2; ++i)
        if (std::fabs(m_SecondaryValues[i]) < 0.66f) m_SecondaryValues[i] = 0;
}

}  // namespace Vek
