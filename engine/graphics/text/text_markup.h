#pragma once
// Reads text with the font markup one item at a time: characters (UTF-8,
// validated), literal backslashes, colour codes, inline icons, line steps and
// line breaks.

#include "engine/core/types.h"

#include <utf8/core.h>

namespace Vek {
namespace TextMarkup {

enum class Item : u8 {
    kEnd,
    // A single backslash at the end of the text (it ends the text).
    kEndAfterBackslash,
    kChar,       // m_Code
    kBackslash,  // "\\"
    kColor,      // "\^RRGGBB": m_Rgb
    kColorReset, // "\^^"
    kIcon,       // "\s" + code: m_Icon, -1 when the code is invalid
    kLineStep,   // "\mD.E": m_Step lines
    kBreak,      // "\n"
    kNewline,    // a line-feed character
    kSkip,       // any other escape
};

// Reading modes.
enum Mode : u32 {
    kNormal = 0,
    // "\s" is no icon: the backslash is read as a character and what follows
    // as ordinary text (curved drawing).
    kIconsAsText = 1,
    // "\m" is an unknown escape and its digits are ordinary characters.
    kNoLineSteps = 2,
};

struct Token {
    Item m_Item = Item::kEnd;
    u32 m_Code = 0;
    u32 m_Rgb = 0;
    s32 m_Icon = -1;
    f32 m_Step = 0;
};

// Each "z" of an icon code is worth this much.
constexpr s32 kIconDigitBase = 74;
// Malformed UTF-8 reads as this code point, one byte at a time.
constexpr u32 kReplacementChar = 0xFFFD;

inline s32 HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One code point at p (never past the terminator); p moves past it.
inline u32 ReadCodePoint(const char*& p) {
    const u8 lead = u8(*p);
    if (lead < 0x80) {
        ++p;
        return lead;
    }
    // Every sequence ends at the terminator at the latest: it is no trail byte.
    const char* it = p;
    uint32_t code = 0;
    if (utf8::internal::validate_next(it, p + 4, code) == utf8::internal::UTF8_OK) {
        p = it;
        return code;
    }
    ++p;
    return kReplacementChar;
}

// The escape after a backslash at p[-1]; p points at the character after it.
Token ReadEscape(const char*& p, u32 mode);

// The next item; p moves past it (and stays at the terminator at the end).
inline Token Next(const char*& p, u32 mode = kNormal) {
    Token t;
    const char c = *p;
    if (c == 0) return t;
    if (c == '\n') {
        ++p;
        t.m_Item = Item::kNewline;
        return t;
    }
    if (c == '\\') {
        ++p;
        return ReadEscape(p, mode);
    }
    t.m_Item = Item::kChar;
    t.m_Code = ReadCodePoint(p);
    return t;
}

// Items of a text that the fade numbers: characters, literal backslashes and
// every icon code, valid or not.
u32 CountFadeItems(const char* text);

}  // namespace TextMarkup
}  // namespace Vek
