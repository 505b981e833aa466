/*
 * Tests how a user's own files and the shipped ones work together, using a temporary directory
 * with a "user" and a "program" folder. Reads fall back to the shipped file until a changed
 * setting creates the user's own copy, and the shipped file must keep its exact bytes throughout.
 * A last test covers how the configuration folder is chosen from environment variables.
 */
#include "engine/core/files/user_files.h"

#include "engine/core/files/file_registry.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using VekTest::ReadFileBytes;
using VekTest::TempDir;
namespace fs = std::filesystem;

const char kShipped[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><global><MainLanguage val=\"de\" /></global></Lumhaven>\n";

// The user's folder and the program's (read-only) folder of one install.
struct UserFilesTest : testing::Test {
    // The folders are process-wide settings, so the destructor sets them again. Both bodies can
    // rely on dir, because members are built before the constructor body and destroyed after the
    // destructor body.
    UserFilesTest() { Vek::SetUserFilesFolder((dir.Path() / "user").string(), (dir.Path() / "program").string()); }
    ~UserFilesTest() override { Vek::SetUserFilesFolder(""); }
    fs::path User(const char* name) const { return dir.Path() / "user" / name; }
    fs::path Program(const char* name) const { return dir.Path() / "program" / name; }
    TempDir dir;
};

TEST_F(UserFilesTest, TheShippedFileIsTheDefaultUntilTheUserHasOwn) {
    EXPECT_TRUE(fs::is_directory(dir.Path() / "user")) << "made when set";
    dir.Write("program/registry.xml", kShipped);
    const VekString own = Vek::UserFilePath("registry.xml");
    EXPECT_EQ(own, User("registry.xml").string());
    EXPECT_EQ(Vek::UserFileToRead("registry.xml"), Program("registry.xml").string());
    {
        // The registry gets the user's path to write to and the shipped path for defaults. It is
        // destroyed at the end of this block, so the checks that follow look at what is left on
        // disk.
        FileRegistry registry(own, Vek::ShippedFilePath("registry.xml"));
        EXPECT_EQ(registry.GetValue("MainLanguage", "global", ""), "de");
        ASSERT_TRUE(registry.SetValue("MainLanguage", "fr", "global"));
    }
    EXPECT_EQ(ReadFileBytes(Program("registry.xml")), kShipped) << "the shipped file is never written";
    EXPECT_EQ(Vek::UserFileToRead("registry.xml"), own);
    FileRegistry again(own, Vek::ShippedFilePath("registry.xml"));
    EXPECT_EQ(again.GetValue("MainLanguage", "global", ""), "fr");
}

TEST_F(UserFilesTest, ADamagedShippedDefaultIsNeitherUsedNorMoved) {
    // The elements are never closed, so the XML does not parse and the lookup falls back to the
    // caller's "none". Saving a value must still work.
    dir.Write("program/registry.xml", "<Lumhaven><global>");
    {
        FileRegistry registry(User("registry.xml").string(), Program("registry.xml").string());
        EXPECT_EQ(registry.GetValue("MainLanguage", "global", "none"), "none");
        ASSERT_TRUE(registry.SetValue("MainLanguage", "fr", "global"));
    }
    EXPECT_EQ(ReadFileBytes(Program("registry.xml")), "<Lumhaven><global>");
    // Neither folder may gain a ".corrupted" copy, because the damaged file is the shipped one and
    // not the user's.
    EXPECT_FALSE(fs::exists(Program("registry.xml.corrupted")));
    EXPECT_FALSE(fs::exists(User("registry.xml.corrupted")));
}

TEST_F(UserFilesTest, AMarkerCountsInEitherFolder) {
    EXPECT_FALSE(Vek::UserMarkerExists("nofeedback.txt"));
    dir.Write("program/nofeedback.txt", "");
    EXPECT_TRUE(Vek::UserMarkerExists("nofeedback.txt"));
    // Without this removal the final check would pass on the program folder's marker alone.
    fs::remove(Program("nofeedback.txt"));
    dir.Write("user/nofeedback.txt", "");
    EXPECT_TRUE(Vek::UserMarkerExists("nofeedback.txt"));
}

TEST(UserFiles, TheConfigHomeFollowsTheStandard) {
    const char* oldHome = std::getenv("HOME");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The values are copied because setenv may invalidate the strings getenv returned. The old
    // pointers later serve only to tell a set variable from an unset one.
    const std::string home = oldHome ? oldHome : "", config = oldConfig ? oldConfig : "";
    setenv("HOME", "/home/a", 1);
    // An absolute path is taken as it is, while "relative/cfg" is ignored in favour of .config
    // under HOME, as the XDG base directory rules require.
    const struct {
        const char* m_Config;
        const char* m_Expected;
    } cases[] = {{"/cfg", "/cfg"}, {"relative/cfg", "/home/a/.config"}, {"", "/home/a/.config"}};
    for (const auto& c : cases) {
        setenv("XDG_CONFIG_HOME", c.m_Config, 1);
        EXPECT_EQ(Vek::GetConfigHome(), c.m_Expected) << c.m_Config;
    }
    // A variable that was not set before is removed again, since leaving it set but empty would be
    // a different state for later tests.
    oldHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
    oldConfig ? setenv("XDG_CONFIG_HOME", config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
