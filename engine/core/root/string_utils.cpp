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

VekString IntToString(s32 value) { return std::to_string(value); }

}  // namespace Vek
