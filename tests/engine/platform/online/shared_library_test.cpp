// Optional libraries opened at run time: a missing library or function is a
// logged error that leaves the table empty.

#include "engine/platform/online/shared_library.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

using VersionFn = const char* (*)();
VersionFn g_Version = nullptr;
VersionFn g_Other = nullptr;
const char* g_Wanted = nullptr;

// The version function, then the one the case asks for.
bool FindVersion(void* library) {
    return FindFunction(library, "zlibVersion", g_Version) && FindFunction(library, g_Wanted, g_Other);
}
void ClearVersion() { g_Version = g_Other = nullptr; }

TEST(SharedLibrary, OpensWhatItFindsAndLogsWhatIsMissing) {
    const struct {
        const char* m_Library;
        const char* m_Function;
        bool m_Opened;
        const char* m_Logged;
    } cases[] = {
        {"libz.so.1", "zlibVersion", true, nullptr},
        {"libz.so.1", "no_such_function", false, "Test -> libz.so.1 lacks a function it needs"},
        {"libno_such_library.so.7", "zlibVersion", false, "Test -> cannot load libno_such_library.so.7: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Function);
        VekTest::LogCapture log;
        ClearVersion();
        g_Wanted = c.m_Function;
        EXPECT_EQ(OpenSharedLibrary(c.m_Library, "Test", &FindVersion, &ClearVersion), c.m_Opened);
        if (c.m_Opened) {
            ASSERT_TRUE(g_Version);
            EXPECT_EQ(g_Version()[0], '1');
        } else {
            EXPECT_FALSE(g_Version) << "nothing of a library it could not take stays";
            EXPECT_TRUE(log.Contains(c.m_Logged));
        }
    }
}

}  // namespace
