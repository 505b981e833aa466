/*
 * Converts text between UTF-8, UTF-16 and code points, and cuts it by characters rather than
 * bytes. The UTF-16 conversions are all or nothing, while the counting and decoding functions go
 * on past damaged bytes. Counting and cutting share StartsChar, so they agree on where a character
 * begins.
 */
#include "engine/core/root/string_utils.h"

#include <iterator>

#include <utf8.h>

namespace Vek {

void StringToLower(VekString& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

VekString WideToUtf8(const std::u16string& text) {
    VekString result;
    try {
        utf8::utf16to8(text.begin(), text.end(), std::back_inserter(result));
    } catch (const utf8::exception&) {
        result.clear();
    }
    return result;
}

std::u16string Utf8ToWide(const VekString& text) {
    std::u16string result;
    try {
        utf8::utf8to16(text.begin(), text.end(), std::back_inserter(result));
    } catch (const utf8::exception&) {
        result.clear();
    }
    return result;
}

namespace {

// 0xC3 gives 0xC0 and starts a character, 0xA9 gives 0x80 and continues one.
bool StartsChar(char c) { return (u8(c) & 0xC0) != 0x80; }

}  // namespace

u32 Utf8CharCount(const VekString& text) {
    u32 n = 0;
    for (char c : text) n += StartsChar(c) ? 1 : 0;
    return n;
}

// Stops at the byte that starts character number count + 1, so a valid sequence is not split. For
// "aéb" and count 2, a and é pass, b is met with seen at 2, and the cut falls at byte 3.
VekString Utf8Prefix(const VekString& text, u32 count) {
    size_t end = 0;
    for (u32 seen = 0; end < text.size(); ++end) {
        if (StartsChar(text[end]) && seen++ == count) break;
    }
    return text.substr(0, end);
}

std::vector<u32> Utf8CodePoints(const VekString& text) {
    std::vector<u32> out;
    for (auto it = text.begin(); it != text.end();) {
        uint32_t code = 0;
        // A failed sequence leaves the iterator where it was: its first byte goes.
        if (utf8::internal::validate_next(it, text.end(), code) == utf8::internal::UTF8_OK)
            out.push_back(code);
        else
            ++it;
    }
    return out;
}

bool IsUnicodeScalar(u32 codePoint) {
    return codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF) && codePoint != 0xFFFE &&
           codePoint != 0xFFFF;
}

VekString Utf8Encode(u32 codePoint) {
    VekString out;
    if (IsUnicodeScalar(codePoint)) utf8::unchecked::append(codePoint, std::back_inserter(out));
    return out;
}

VekString IntToString(s32 value) { return std::to_string(value); }

}  // namespace Vek
