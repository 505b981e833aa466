/*
 * Checks a settings store that maps backslash-separated keys to nested XML elements and keeps them
 * in one file. A typical test changes values through one FileRegistry, then compares the bytes on
 * disk or opens a second registry on the same path to prove that the data was really saved.
 * SetValue saves at once when it changes something, so the file can be read while the registry is
 * still alive. Inode numbers tell a rewritten file from an untouched one.
 */
#include "engine/core/files/file_registry.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>


namespace {

using VekTest::LogCapture;
using VekTest::InodeOf;
using VekTest::ReadFileBytes;
using VekTest::TempDir;
namespace fs = std::filesystem;

const std::string kBom = "\xEF\xBB\xBF";

// Members are initialised in the order they are declared, so dir must stay above file. The path is
// only put together here; the folder cfg is not created.
struct FileRegistryTest : testing::Test {
    TempDir dir;
    fs::path file = dir.Path() / "cfg/registry.xml";
};

TEST_F(FileRegistryTest, WritesOneElementPerKeyPartWithTheValueInVal) {
    {
        FileRegistry reg(file.string());
        EXPECT_FALSE(fs::exists(file)) << "nothing is written before the first change";
        ASSERT_TRUE(reg.SetValue("AllowBigRes", "1", "global"));
        // Outer backslashes are dropped and inner ones separate levels, so this value ends up at
        // global, Volume, Music.
        ASSERT_TRUE(reg.SetValue("\\Volume\\Music", "80", "\\global\\"));
        ASSERT_TRUE(reg.SetValue("Nick", "a<b & \"c\"\nd", "bot"));
    }
    // Compares the exact bytes: indentation, order of insertion and escapes are all part of the
    // file format.
    EXPECT_EQ(ReadFileBytes(file),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<Lumhaven>\n"
              "    <global>\n"
              "        <AllowBigRes val=\"1\" />\n"
              "        <Volume>\n"
              "            <Music val=\"80\" />\n"
              "        </Volume>\n"
              "    </global>\n"
              "    <bot>\n"
              "        <Nick val='a&lt;b &amp; &quot;c&quot;&#x0A;d' />\n"
              "    </bot>\n"
              "</Lumhaven>\n");

    // A second registry knows only what is in the file, so these reads test saving and loading
    // together.
    FileRegistry reg(file.string());
    EXPECT_EQ(reg.GetValue("AllowBigRes", "global", "0"), "1");
    EXPECT_EQ(reg.GetValue("Volume\\Music", "global", ""), "80");
    EXPECT_EQ(reg.GetValue("Nick", "bot", ""), "a<b & \"c\"\nd");
    EXPECT_EQ(reg.GetValue("", "global", "none"), "none") << "a section holds no value";
    EXPECT_EQ(reg.GetValue("Missing", "global", "none"), "none");
    EXPECT_EQ(reg.GetValues({"AllowBigRes", "Missing"}, "global", "d"), (std::vector<VekString>{"1", "d"}));
    EXPECT_EQ(reg.ListKeys("", ""), (std::vector<VekString>{"global", "bot"}));
    EXPECT_EQ(reg.ListKeys("global", ""), (std::vector<VekString>{"AllowBigRes", "Volume"}));
    // Volume has children but no value of its own, so ListValues leaves it out although ListKeys
    // names it.
    EXPECT_EQ(reg.ListValues("", "global"), (std::vector<std::pair<VekString, VekString>>{{"AllowBigRes", "1"}}));
    EXPECT_TRUE(reg.ListKeys("nothing", "").empty());

    EXPECT_TRUE(reg.RemoveValue("", "global")) << "a section goes with all its keys";
    EXPECT_FALSE(reg.RemoveValue("", "global"));
    // The second Nick finds nothing, because the first has just been removed.
    EXPECT_EQ(reg.RemoveValues({"Nick", "Nick"}, "bot"), 1);
    // The section bot is still listed after losing its only value; removing a value does not
    // remove its parent.
    EXPECT_EQ(FileRegistry(file.string()).ListKeys("", ""), (std::vector<VekString>{"bot"}));
}

TEST_F(FileRegistryTest, KeepsAByteOrderMarkOnlyWhenTheLoadedFileHadOne) {
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven />\n";
    for (bool bom : {true, false}) {
        // The file has to be in place before the registry is constructed, since that is when it is
        // loaded and the mark is noticed.
        dir.Write("cfg/registry.xml", (bom ? kBom : "") + body);
        FileRegistry reg(file.string());
        ASSERT_TRUE(reg.SetValue("k", "v", "s"));
        EXPECT_EQ(ReadFileBytes(file).compare(0, 3, kBom) == 0, bom);
    }
}

TEST_F(FileRegistryTest, SettingTheStoredValueLeavesTheFileUntouched) {
    FileRegistry reg(file.string());
    ASSERT_TRUE(reg.SetValue("AllowBigRes", "1", "global"));
    // Saving puts a new file in place of the old one, so an unchanged inode proves that no save
    // took place.
    const ino_t written = InodeOf(file);
    const std::string bytes = ReadFileBytes(file);
    EXPECT_TRUE(reg.SetValue("AllowBigRes", "1", "global"));
    // The same must hold for a registry that got the value from the file and not from an earlier
    // SetValue.
    EXPECT_TRUE(FileRegistry(file.string()).SetValue("AllowBigRes", "1", "global"));
    EXPECT_EQ(InodeOf(file), written) << "a rewrite would have replaced the file";
    EXPECT_EQ(ReadFileBytes(file), bytes);
    EXPECT_TRUE(reg.SetValue("AllowBigRes", "0", "global"));
    // A real change must give a new inode; this shows that the check above can tell a save at all.
    EXPECT_NE(InodeOf(file), written);
}

TEST_F(FileRegistryTest, DamagedOrForeignFilesAreKeptAndTheRegistryStartsEmpty) {
    // A foreign root element, XML cut off in the middle and an empty file.
    const std::string contents[] = {"<Other><a val=\"1\" /></Other>", "<Lumhaven><a val=", ""};
    const char* kept[] = {"registry.xml.corrupted", "registry.xml.corrupted.1", "registry.xml.corrupted.2"};
    // The rounds share one folder, so each finds the names kept by the earlier ones: in the second
    // round .corrupted is taken and the file becomes .corrupted.1.
    for (size_t i = 0; i < std::size(contents); ++i) {
        dir.Write("cfg/registry.xml", contents[i]);
        LogCapture log;
        FileRegistry reg(file.string());
        EXPECT_EQ(log.Count("Loading registry: creating"), 1) << i;
        EXPECT_TRUE(log.Contains("FileRegistry::Load -> " + file.string() + " cannot be used")) << i;
        EXPECT_EQ(reg.GetValue("a", "", "default"), "default");
        EXPECT_EQ(ReadFileBytes(file), contents[i]) << "untouched until the first change";
        // The first change is what sets the damaged file aside; until then loading has only left
        // it alone.
        ASSERT_TRUE(reg.SetValue("a", "2", ""));
        EXPECT_EQ(ReadFileBytes(dir.Path() / "cfg" / kept[i]), contents[i]);
        EXPECT_EQ(FileRegistry(file.string()).GetValue("a", "", ""), "2");
    }
}

TEST_F(FileRegistryTest, KeysThatCannotBeElementNamesRoundTripEscaped) {
    // Not element names, plus a valid name that looks like an escape.
    const VekString keys[] = {"1st", "a b", "a<b", "-x", VekString("n\0l", 3), "_-61", "_-"};
    {
        FileRegistry reg(file.string());
        // An escaped name is _- followed by two hex digits for each byte. The key _-61 has to be
        // escaped too, or it would be read back as the letter a.
        for (const VekString& key : keys) EXPECT_TRUE(reg.SetValue(key, "v:" + key, "global")) << key;
        EXPECT_TRUE(reg.SetValue("ok", "plain", "global"));
        // Each level is escaped by itself: the backslash still separates x from y z.
        EXPECT_TRUE(reg.SetValue("x\\y z", "nested", "my section"));
        // An empty key in an empty section names no element that could hold the value.
        EXPECT_FALSE(reg.SetValue("", "v", ""));
        EXPECT_TRUE(reg.SetValue("ok\\", "plain", "global")) << "a trailing backslash is dropped";
        // The result counts the failures: a and b are stored and only c, which has no value, is
        // counted.
        EXPECT_EQ(reg.SetValues({"a", "b", "c"}, {"1", "2"}, "s"), 1) << "a key without a value fails";
        EXPECT_TRUE(reg.SetValue("x_1.-:y", "v", "\xC3\xA9t\xC3\xA9"));
    }
    const std::string text = ReadFileBytes(file);
    // The bytes of 1st are 31 73 74 in hex.
    EXPECT_NE(text.find("<_-317374 val=\"v:1st\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<ok val=\"plain\" />"), std::string::npos) << "valid names keep the layout";
    EXPECT_NE(text.find("<_-6d792073656374696f6e>"), std::string::npos) << text;

    FileRegistry reg(file.string());
    std::vector<VekString> listed;
    for (const VekString& key : keys) {
        EXPECT_EQ(reg.GetValue(key, "global", ""), "v:" + key) << key;
        listed.push_back(key);
    }
    listed.push_back("ok");
    // The listing returns the keys unescaped and in the order they were set, with ok last. The
    // section may be given as the second argument here, as it was given as the first in the layout
    // test.
    EXPECT_EQ(reg.ListKeys("", "global"), listed);
    EXPECT_EQ(reg.GetValue("x\\y z", "my section", ""), "nested");
    EXPECT_EQ(reg.ListValues("x", "my section"), (std::vector<std::pair<VekString, VekString>>{{"y z", "nested"}}));
    EXPECT_EQ(reg.GetValue("x_1.-:y", "\xC3\xA9t\xC3\xA9", ""), "v");
    EXPECT_TRUE(reg.RemoveValue("a b", "global"));
    EXPECT_EQ(FileRegistry(file.string()).GetValue("a b", "global", "gone"), "gone");
}

TEST_F(FileRegistryTest, AFailedWriteIsReportedAndTheValueStaysInMemory) {
    // A plain file has the name of the folder that the registry needs, so it cannot be saved
    // there.
    dir.Write("blocked", "a file where the folder should be");
    LogCapture log;
    FileRegistry reg((dir.Path() / "blocked/registry.xml").string());
    EXPECT_FALSE(reg.SetValue("k", "v", "s"));
    EXPECT_TRUE(log.Contains("FileRegistry::Save() failed"));
    // A false result from SetValue does not undo the change: the new value is still what the
    // registry answers.
    EXPECT_EQ(reg.GetValue("k", "s", ""), "v");
    EXPECT_EQ(ReadFileBytes(dir.Path() / "blocked"), "a file where the folder should be");
}

TEST(FileRegistryPaths, JoinPathDropsOuterBackslashes) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"global\\", "\\AllowBigRes", "global\\AllowBigRes"},
        {"", "AllowBigRes", "AllowBigRes"},
        {"\\\\a\\\\", "", "a"},
        {"a", "b\\c\\", "a\\b\\c"},
        {"", "", ""},
    };
    // Whole runs of outer backslashes go, inner ones stay, and an empty part adds no separator, so
    // no result begins or ends with one.
    for (const Case& c : cases) EXPECT_EQ(FileRegistry::JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace
