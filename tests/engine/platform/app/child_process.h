#pragma once
// Runs this test program again as a child process that runs one test, with
// the sanitizer's signal handling off so that our crash handlers see the
// signals.

#include <string>
#include <utility>
#include <vector>

namespace VekTest {

// The child's exit code, or 128 + the signal that ended it.
int RunTestInChild(const std::string& testFilter, const std::vector<std::pair<std::string, std::string>>& env);

}  // namespace VekTest
