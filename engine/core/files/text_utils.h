#pragma once
#include "engine/core/types.h"

#include <cstddef>
#include <istream>
#include <vector>

namespace Vek {

// Tab, line feed, carriage return and space.
bool IsBlank(char c);

// The pieces between spaces (32 only); each space ends a piece, so doubled,
// leading and trailing spaces give empty pieces.
std::vector<VekString> SplitBySpace(const VekString& text);

// Replaces every occurrence of pattern, searching on after each inserted
// replacement; an empty pattern leaves the text as it is.
VekString ReplaceAll(const VekString& text, const VekString& pattern, const VekString& replacement);

// Reads one line ended by LF, CR or CR LF (the end is not stored). Reaching the
// end before any character marks the stream as ended, so a caller looping
// while the stream has not failed sees one final empty line.
std::istream& GetLine(std::istream& in, VekString& line);

// MurmurHash3, 32-bit x86 form.
u32 MurmurHash3_x86_32(const void* data, std::size_t length, u32 seed);
// Stable hash of the bytes of a string.
u32 HashString(const VekString& text);
// HashString of the decimal text of the number.
u32 HashNumber(u32 number);

}  // namespace Vek
