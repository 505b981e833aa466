/*
 * Checks the tables that turn SDL keycodes and mouse buttons into Windows virtual-key codes and
 * control characters, and the decoder that turns UTF-8 text into code points. The functions are
 * called directly on constants, with no window or event loop.
 */
#include "compat/window/key_map.h"
#include "compat/window/window_messages.h"

#include <SDL2/SDL_mouse.h>
#include <gtest/gtest.h>

namespace {

TEST(KeyMap, SdlKeysBecomeVirtualKeys) {
    // A vk of 0 means the key has no virtual key. Several SDL keys may share one code: both Enter
    // keys give 0x0D.
    struct Case {
        SDL_Keycode key;
        int vk;
    } cases[] = {
        {SDLK_a, 'A'},         {SDLK_z, 'Z'},          {SDLK_0, '0'},          {SDLK_F1, 0x70},
        {SDLK_F11, 0x7A},      {SDLK_F24, 0x87},       {SDLK_LSHIFT, 0x10},    {SDLK_RCTRL, 0x11},
        {SDLK_RALT, 0x12},     {SDLK_RETURN, 0x0D},    {SDLK_KP_ENTER, 0x0D},  {SDLK_ESCAPE, 0x1B},
        {SDLK_SPACE, 0x20},    {SDLK_LEFT, 0x25},      {SDLK_DOWN, 0x28},      {SDLK_KP_7, 0x67},
        {SDLK_DELETE, 0x2E},   {SDLK_SEMICOLON, 0xBA}, {SDLK_BACKQUOTE, 0xC0}, {SDLK_QUOTE, 0xDE},
        {SDLK_UNKNOWN, 0},     {SDLK_MODE, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromSdlKey(c.key), c.vk) << c.key;

    EXPECT_EQ(VirtualKeyFromSdlButton(SDL_BUTTON_LEFT), 1);
    EXPECT_EQ(VirtualKeyFromSdlButton(SDL_BUTTON_RIGHT), 2);
    EXPECT_EQ(VirtualKeyFromSdlButton(SDL_BUTTON_MIDDLE), 4);
    // The codes jump from 2 to 4 for the middle button because virtual key 3 is VK_CANCEL, not a
    // button.
    EXPECT_EQ(VirtualKeyFromSdlButton(SDL_BUTTON_X1), 5);
    EXPECT_EQ(VirtualKeyFromSdlButton(SDL_BUTTON_X2), 6);
    EXPECT_EQ(VirtualKeyFromSdlButton(9), 0);
    EXPECT_EQ(ControlCharFromSdlKey(SDLK_BACKSPACE), 8u);
    EXPECT_EQ(ControlCharFromSdlKey(SDLK_a), 0u);
}

TEST(KeyMap, Utf8DecodingSkipsMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
    // The literals are split because b, c, d and e are hex digits and would otherwise be read as
    // part of the escape.
    EXPECT_EQ(DecodeUtf8("\xFF" "b"), (std::vector<uint32_t>{'b'}));           // invalid lead byte
    EXPECT_EQ(DecodeUtf8("\xC3" "c"), (std::vector<uint32_t>{'c'}));           // cut sequence
    EXPECT_EQ(DecodeUtf8("\xC0\xAF" "d"), (std::vector<uint32_t>{'d'}));       // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80" "e"), (std::vector<uint32_t>{'e'}));   // surrogate
    EXPECT_EQ(DecodeUtf8("\xF4\x90\x80\x80"), (std::vector<uint32_t>{}));      // above U+10FFFF
    EXPECT_EQ(DecodeUtf8(nullptr), (std::vector<uint32_t>{}));
}

}  // namespace
