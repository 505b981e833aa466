#pragma once
// Checks the #include lines of a source tree against the layer table.

#include "tools/layering/layer_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Vek::Layering {

struct Violation {
    std::string m_File;  // relative to the root, with '/'
    int m_Line = 0;
    std::string m_Message;
};

// "file:line: message".
std::string Describe(const Violation& v);

struct TreeReport {
    std::vector<Violation> m_Violations;
    int m_Files = 0;
    int m_Includes = 0;
};

// The includes of one file (its text, its path relative to the root): an
// include whose first folder is one of the table's is ours, as is one that
// names a file next to the including one; every other include is a system
// or package header and is not checked.
std::vector<Violation> CheckFile(const Table& table, const std::filesystem::path& root, const std::string& file,
                                 const std::string& text, int* includes = nullptr);

// Every C and C++ source below the root, except hidden folders, build
// folders ("build*") and the test data (tests/data).
TreeReport CheckTree(const Table& table, const std::filesystem::path& root);

}  // namespace Vek::Layering
