#pragma once
#include "engine/core/types.h"

#include <string>
#include <vector>

namespace Vek {

// Lower-cases the ASCII capitals A-Z in place; every other byte stays.
void StringToLower(VekString& text);

// UTF-16 to UTF-8 and back; empty when the input is not valid text.
VekString WideToUtf8(const std::u16string& text);
std::u16string Utf8ToWide(const VekString& text);

// Characters of UTF-8 text: every byte that is not a continuation byte
// (10xxxxxx) starts one, so damaged text never counts past its bytes.
u32 Utf8CharCount(const VekString& text);
// The first count characters (all of the text when it has fewer).
VekString Utf8Prefix(const VekString& text, u32 count);

// The code points of UTF-8 text; bytes that form no valid sequence are
// dropped.
std::vector<u32> Utf8CodePoints(const VekString& text);
// A Unicode scalar value: at most U+10FFFF, no surrogate, neither U+FFFE nor U+FFFF.
bool IsUnicodeScalar(u32 codePoint);
// The UTF-8 bytes of a Unicode scalar value; empty for any other number.
VekString Utf8Encode(u32 codePoint);

// Decimal digits, with a leading "-" for negative values.
VekString IntToString(s32 value);

}  // namespace Vek
