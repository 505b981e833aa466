#pragma once
#include "engine/core/types.h"

#include <string>

namespace Vek {

// Lower-cases the ASCII capitals A-Z in place; every other byte stays.
void StringToLower(VekString& text);

// UTF-16 to UTF-8 and back; empty when the input is not valid text.
VekString WideToUtf8(const std::u16string& text);
std::u16string Utf8ToWide(const VekString& text);

// Decimal digits, with a leading "-" for negative values.
VekString IntToString(s32 value);

}  // namespace Vek
