#pragma once
// Checking a written string file line by line.

#include "engine/core/types.h"

namespace Vek {

// The problems of the file, one "Syntax error in line %u: ..." line each;
// empty when it is fine. trueTypeCount gets the number of characters outside
// the standard set (distinct per line, summed over the lines).
VekString ValidateLanguageFile(const VekString& path, u32& trueTypeCount);

}  // namespace Vek
