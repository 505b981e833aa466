#pragma once
// The log file of the run and the numbered logs of earlier runs.

#include "engine/core/types.h"

namespace Vek {

constexpr s32 kKeptLogFiles = 10;

// Moves the previous log (folder/logFileName) into folder/logs as number 1 and
// renumbers the older ones, keeping at most ten.
void RotateLogFiles(const VekString& folder, const VekString& logFileName);
// n of prefix + n + ".txt"; -1 when ".txt" or the prefix is missing or nothing
// lies between them, -2 when that part is not a decimal number.
s32 ParseLogFileNumber(const VekString& prefix, const VekString& fileName);
// Writes the decimal digits of value so that they end just before end and
// returns the first digit.
char* FormatUInt(char* end, u32 value);

// The folder that receives the log file; null clears it.
void SetLogFolder(const char* folder);
// Empty when none is set.
VekString GetLogFolder();

}  // namespace Vek
