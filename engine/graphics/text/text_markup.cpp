/*
 * Turns the backslash escapes of marked-up text into tokens and counts the items a fade numbers.
 * Next consumes the backslash and hands the rest to ReadEscape, which moves the shared pointer
 * past what it took, so a caller simply loops on Next until an end item. No branch moves the
 * pointer beyond the terminator.
 */
#include "engine/graphics/text/text_markup.h"

namespace Vek {
namespace TextMarkup {

namespace {

s32 DecimalDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

}  // namespace

Token ReadEscape(const char*& p, u32 mode) {
    Token t;
    const char c = *p;
    switch (c) {
        case 0:
            t.m_Item = Item::kEndAfterBackslash;
            return t;
        case '\\':
            ++p;
            t.m_Item = Item::kBackslash;
            t.m_Code = '\\';
            return t;
        case 'n':
            ++p;
            t.m_Item = Item::kBreak;
            return t;
        case '^': {
            if (p[1] == '^') {
                p += 2;
                t.m_Item = Item::kColorReset;
                return t;
            }
            u32 rgb = 0;
            for (int i = 1; i <= 6; ++i) {
                // HexDigit refuses the terminator, so the loop stops before it could read past a
                // short text.
                s32 d = HexDigit(p[i]);
                if (d < 0) {
                    // Not a colour: the escape hides the caret only.
                    ++p;
                    t.m_Item = Item::kSkip;
                    return t;
                }
                rgb = (rgb << 4) | u32(d);
            }
            p += 7;
            t.m_Item = Item::kColor;
            t.m_Rgb = rgb;
            return t;
        }
        case 's': {
            if (mode & kIconsAsText) {
                // The backslash is drawn; "s" and the code follow as text.
                t.m_Item = Item::kChar;
                t.m_Code = '\\';
                return t;
            }
            ++p;
            // The last character adds its distance from '0', 0 to 73, so \sz5 is icon 74 + 5 = 79.
            // The sum stops growing once it is above the s32 range, and a code that large leaves
            // the icon at -1.
            s64 n = 0;
            while (*p == 'z') {
                if (n <= 0x7FFFFFFF) n += kIconDigitBase;
                ++p;
            }
            t.m_Item = Item::kIcon;
            const char d = *p;
            if (d == 0) return t;
            // A bad final character is taken with the code and makes it invalid.
            ReadCodePoint(p);
            if (d >= '0' && d <= 'y') {
                n += d - '0';
                if (n <= 0x7FFFFFFF) t.m_Icon = s32(n);
            }
            return t;
        }
        case 'm':
            if (!(mode & kNoLineSteps)) {
                // The checks run left to right, so none reads beyond the terminator. \m1.5 gives
                // 1.5; the character between the digits is not compared with a dot, and a
                // non-digit counts as 0.
                if (p[1] == 0 || p[2] == 0 || p[3] == 0) {
                    // Cut short: the text ends here.
                    while (*p) ++p;
                    t.m_Item = Item::kEnd;
                    return t;
                }
                t.m_Item = Item::kLineStep;
                t.m_Step = f32(DecimalDigit(p[1])) + f32(DecimalDigit(p[3])) / 10.0f;
                p += 4;
                return t;
            }
            break;
        default:
            break;
    }
    // Any other escape hides itself and the code point after it.
    ReadCodePoint(p);
    t.m_Item = Item::kSkip;
    return t;
}

// Colour codes and breaks take no number: a\^^b counts 2.
u32 CountFadeItems(const char* text) {
    u32 n = 0;
    for (const char* p = text;;) {
        Token t = Next(p);
        switch (t.m_Item) {
            case Item::kEnd:
            case Item::kEndAfterBackslash: return n;
            case Item::kChar:
            case Item::kBackslash:
            case Item::kIcon: ++n; break;
            default: break;
        }
    }
}

}  // namespace TextMarkup
}  // namespace Vek
