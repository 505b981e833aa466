#pragma once
#include "engine/core/types.h"

#include <string>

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

// Decimal digits, with a leading "-" for negative values.
VekString IntToString(s32 value);

}  // namespace Vek
