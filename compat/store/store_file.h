#pragma once
// Small text files of the store layer: tab-separated fields, one record a line.

#include <string>
#include <vector>

namespace store {

// The whole file; false when it cannot be read (missing is reported through exists).
bool ReadTextFile(const std::string& path, std::string& out, bool& exists);
// Writes a temporary file next to path, flushes it to disk and renames it over path,
// so a crash leaves either the old or the new file.
bool WriteTextFileSafely(const std::string& path, const std::string& text);

// Fields escape backslash, tab, carriage return and line feed with a backslash.
std::string EscapeField(const std::string& field);
// Splits a line at tabs and undoes the escapes; false for a dangling or unknown escape.
bool SplitFields(const std::string& line, std::vector<std::string>& fields);
// Lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);

// Whole decimal numbers in range; false for anything else.
bool ParseInt32(const std::string& text, int& out);
bool ParseUInt64(const std::string& text, unsigned long long& out);

}  // namespace store
