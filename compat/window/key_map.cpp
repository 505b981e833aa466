/*
 * Translates SDL keycodes and mouse buttons into Windows virtual-key codes. Keys go through a
 * table that is built and sorted on the first lookup and then found by binary search; buttons and
 * control characters use plain switches. Whatever has no counterpart gives 0. Several SDL keys may
 * share one code, so the mapping cannot be reversed: left and right Shift both give 0x10.
 */
#include "compat/window/key_map.h"

#include <SDL2/SDL_mouse.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Windows virtual-key codes.
enum : int {
    // Letters and digits are missing here because their codes equal the ASCII capitals and digits.
    // kVkNumpad0, kVkF1 and kVkF13 each start a run that MakeTable counts up from.
    kVkBack = 0x08, kVkTab = 0x09, kVkClear = 0x0C, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11,
    kVkMenu = 0x12, kVkPause = 0x13, kVkCapital = 0x14, kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21,
    kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27,
    kVkDown = 0x28, kVkSelect = 0x29, kVkExecute = 0x2B, kVkSnapshot = 0x2C, kVkInsert = 0x2D,
    kVkDelete = 0x2E, kVkHelp = 0x2F, kVkLWin = 0x5B, kVkRWin = 0x5C, kVkApps = 0x5D, kVkSleep = 0x5F,
    kVkNumpad0 = 0x60, kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSeparator = 0x6C, kVkSubtract = 0x6D,
    kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkF1 = 0x70, kVkF13 = 0x7C, kVkNumLock = 0x90, kVkScroll = 0x91,
    kVkBrowserBack = 0xA6, kVkBrowserForward = 0xA7, kVkBrowserRefresh = 0xA8, kVkBrowserStop = 0xA9,
    kVkBrowserSearch = 0xAA, kVkBrowserFavorites = 0xAB, kVkBrowserHome = 0xAC, kVkVolumeMute = 0xAD,
    kVkVolumeDown = 0xAE, kVkVolumeUp = 0xAF, kVkMediaNext = 0xB0, kVkMediaPrev = 0xB1, kVkMediaStop = 0xB2,
    kVkMediaPlayPause = 0xB3, kVkLaunchMail = 0xB4, kVkLaunchMediaSelect = 0xB5, kVkLaunchApp1 = 0xB6,
    kVkLaunchApp2 = 0xB7, kVkOem1 = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD,
    kVkOemPeriod = 0xBE, kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB, kVkOem5 = 0xDC, kVkOem6 = 0xDD,
    kVkOem7 = 0xDE, kVkOem102 = 0xE2,
};

using Entry = std::pair<SDL_Keycode, int>;

// Every mapped key, sorted by SDL key.
std::vector<Entry> MakeTable() {
    std::vector<Entry> t;
    auto add = [&](SDL_Keycode k, int vk) { t.emplace_back(k, vk); };
    // SDL names letter keys by the lower-case character, virtual-key codes by the capital: i = 2
    // maps 'c' (0x63) to 'C' (0x43).
    for (int i = 0; i < 26; ++i) add(SDLK_a + i, 'A' + i);
    for (int i = 0; i < 10; ++i) add(SDLK_0 + i, '0' + i);
    add(SDLK_BACKSPACE, kVkBack); add(SDLK_TAB, kVkTab); add(SDLK_CLEAR, kVkClear);
    add(SDLK_RETURN, kVkReturn); add(SDLK_KP_ENTER, kVkReturn); add(SDLK_RETURN2, kVkReturn);
    add(SDLK_LSHIFT, kVkShift); add(SDLK_RSHIFT, kVkShift);
    add(SDLK_LCTRL, kVkControl); add(SDLK_RCTRL, kVkControl);
    add(SDLK_LALT, kVkMenu); add(SDLK_RALT, kVkMenu);
    add(SDLK_PAUSE, kVkPause); add(SDLK_CAPSLOCK, kVkCapital); add(SDLK_ESCAPE, kVkEscape);
    add(SDLK_SPACE, kVkSpace); add(SDLK_PAGEUP, kVkPrior); add(SDLK_PAGEDOWN, kVkNext);
    add(SDLK_END, kVkEnd); add(SDLK_HOME, kVkHome); add(SDLK_LEFT, kVkLeft); add(SDLK_UP, kVkUp);
    add(SDLK_RIGHT, kVkRight); add(SDLK_DOWN, kVkDown); add(SDLK_SELECT, kVkSelect);
    add(SDLK_EXECUTE, kVkExecute); add(SDLK_PRINTSCREEN, kVkSnapshot); add(SDLK_INSERT, kVkInsert);
    add(SDLK_DELETE, kVkDelete); add(SDLK_HELP, kVkHelp); add(SDLK_LGUI, kVkLWin); add(SDLK_RGUI, kVkRWin);
    add(SDLK_APPLICATION, kVkApps); add(SDLK_SLEEP, kVkSleep);
    // Listed one by one because SDL numbers the keypad 1 to 9 and then 0, so SDLK_KP_0 + i would
    // leave the digits. pad[7] gives 0x60 + 7 = 0x67.
    const SDL_Keycode pad[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                 SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
    for (int i = 0; i < 10; ++i) add(pad[i], kVkNumpad0 + i);
    add(SDLK_KP_MULTIPLY, kVkMultiply); add(SDLK_KP_PLUS, kVkAdd); add(SDLK_SEPARATOR, kVkSeparator);
    add(SDLK_KP_MINUS, kVkSubtract); add(SDLK_KP_PERIOD, kVkDecimal); add(SDLK_KP_DIVIDE, kVkDivide);
    // SDL's codes for F1 to F12 and F13 to F24 are two separate runs, hence two loops. F5 is i =
    // 4: 0x70 + 4 = 0x74.
    for (int i = 0; i < 12; ++i) add(SDLK_F1 + i, kVkF1 + i);
    for (int i = 0; i < 12; ++i) add(SDLK_F13 + i, kVkF13 + i);
    add(SDLK_NUMLOCKCLEAR, kVkNumLock); add(SDLK_SCROLLLOCK, kVkScroll);
    add(SDLK_AC_BACK, kVkBrowserBack); add(SDLK_AC_FORWARD, kVkBrowserForward);
    add(SDLK_AC_REFRESH, kVkBrowserRefresh); add(SDLK_AC_STOP, kVkBrowserStop);
    add(SDLK_AC_SEARCH, kVkBrowserSearch); add(SDLK_AC_BOOKMARKS, kVkBrowserFavorites);
    add(SDLK_AC_HOME, kVkBrowserHome); add(SDLK_MUTE, kVkVolumeMute); add(SDLK_VOLUMEDOWN, kVkVolumeDown);
    add(SDLK_VOLUMEUP, kVkVolumeUp); add(SDLK_AUDIONEXT, kVkMediaNext); add(SDLK_AUDIOPREV, kVkMediaPrev);
    add(SDLK_AUDIOSTOP, kVkMediaStop); add(SDLK_AUDIOPLAY, kVkMediaPlayPause); add(SDLK_MAIL, kVkLaunchMail);
    add(SDLK_MEDIASELECT, kVkLaunchMediaSelect); add(SDLK_COMPUTER, kVkLaunchApp1);
    add(SDLK_CALCULATOR, kVkLaunchApp2);
    add(SDLK_SEMICOLON, kVkOem1); add(SDLK_EQUALS, kVkOemPlus); add(SDLK_PLUS, kVkOemPlus);
    add(SDLK_COMMA, kVkOemComma); add(SDLK_MINUS, kVkOemMinus); add(SDLK_PERIOD, kVkOemPeriod);
    add(SDLK_SLASH, kVkOem2); add(SDLK_BACKQUOTE, kVkOem3); add(SDLK_LEFTBRACKET, kVkOem4);
    add(SDLK_BACKSLASH, kVkOem5); add(SDLK_RIGHTBRACKET, kVkOem6); add(SDLK_QUOTE, kVkOem7);
    add(SDLK_LESS, kVkOem102);
    // The binary search needs ascending keys, while the entries above are grouped by meaning. Add
    // each SDL key only once: the order of equal keys after std::sort is not defined, so neither
    // would be the code found.
    std::sort(t.begin(), t.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return t;
}

}  // namespace

int VirtualKeyFromSdlKey(SDL_Keycode key) {
    // Built once, on the first call; the language makes that initialisation thread-safe, and the
    // table is constant afterwards.
    static const std::vector<Entry> table = MakeTable();
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [](const Entry& e, SDL_Keycode k) { return e.first < k; });
    // The search stops at the first entry not below key, which may be another key or the end, so
    // both are ruled out.
    return it != table.end() && it->first == key ? it->second : 0;
}

// SDL numbers the middle button 2 and the right one 3, so the number cannot serve as the code:
// right, SDL's 3, becomes 0x02.
int VirtualKeyFromSdlButton(int button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0x01;
    case SDL_BUTTON_RIGHT: return 0x02;
    case SDL_BUTTON_MIDDLE: return 0x04;
    case SDL_BUTTON_X1: return 0x05;
    case SDL_BUTTON_X2: return 0x06;
    default: return 0;
    }
}

// SDL's text input events leave out control characters, so the message translation asks here on
// each key press and sends the character itself.
unsigned ControlCharFromSdlKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}
