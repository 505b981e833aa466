#include "game/app/character/kry_character_name.h"

#include <vector>

namespace {

// The code points of well-formed UTF-8 (no overlong forms, no surrogates);
// false on any other byte sequence.
bool DecodeUtf8(const VekString& text, std::vector<u32>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const u32 b = p[i];
        u32 cp = 0, extra = 0, min = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, extra = 1, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, extra = 2, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, extra = 3, min = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= n && extra > 0) return false;
        for (u32 k = 1; k <= extra; ++k) {
            const u32 c = p[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (extra > 0 && cp < min) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

// What the game's fonts (Liberation Serif and Sans, DejaVu Sans) hold.
bool FontsDraw(u32 cp) {
    if (cp == '\\') return false;
    if (cp >= 0x20 && cp <= 0x7E) return true;
    if (cp >= 0xA0 && cp <= 0x24F) return cp != 0xAD;  // Latin-1, Latin Extended-A and -B; no soft hyphen
    if (cp >= 0x370 && cp <= 0x3FF) return cp != 0x378 && cp != 0x379 && !(cp >= 0x380 && cp <= 0x383) && cp != 0x38B &&
                                           cp != 0x38D && cp != 0x3A2;  // Greek
    if (cp >= 0x400 && cp <= 0x4FF) return !(cp >= 0x483 && cp <= 0x489);  // Cyrillic, without combining marks
    if (cp >= 0x1E00 && cp <= 0x1EFF) return true;  // Latin Extended Additional
    if (cp == 0x2013 || cp == 0x2014 || cp == 0x2018 || cp == 0x2019) return true;
    return false;
}

}  // namespace

bool KryIsValidCharacterName(const VekString& name) {
    std::vector<u32> cps;
    if (!DecodeUtf8(name, cps)) return false;
    if (cps.empty() || cps.size() > kKryMaxNameLength) return false;
    if (cps.front() == ' ' || cps.back() == ' ' || cps.front() == 0xA0 || cps.back() == 0xA0) return false;
    for (u32 cp : cps)
        if (!FontsDraw(cp)) return false;
    return true;
}
