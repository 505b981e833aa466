// The layer checker on small fixture trees, and the project's own table.

#include "tests/support/test_support.h"
#include "tools/layering/include_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vek::Layering;

// Three layers and a group of sibling libraries:
//   low (nothing) <- mid <- top (everything); parts/* see low; mid sees parts.
const char* const kTable = R"(
# fixture
low          -
parts/*      low
mid          low parts/*
top          *
private low/secret.h
)";

// Each test starts from a tree that keeps the rules of kTable, may then overwrite or add files,
// and calls Check to read the tree back from disk. An expected list therefore holds just what the
// test itself changed.
class LayeringTree : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_Table.Parse(kTable, &error)) << error;
        Write("low/base.h", "#pragma once\n");
        Write("low/secret.h", "#pragma once\n");
        Write("low/deep/more.h", "#pragma once\n#include \"low/base.h\"\n");
        Write("parts/a/a.h", "#pragma once\n#include \"low/base.h\"\n");
        Write("parts/b/b.h", "#pragma once\n#include \"low/deep/more.h\"\n");
        Write("mid/mid.cpp",
              "#include \"mid/mid.h\"\n"
              "#include \"low/base.h\"\n"
              "#include \"parts/a/a.h\"\n"
              "#include <vector>\n"
              "#include \"sibling.h\"\n");
        Write("mid/mid.h", "#pragma once\n");
        Write("mid/sibling.h", "#pragma once\n");
        // top lists *, which also lets it include the private low/secret.h; mid lists low by name
        // and is refused the same header in ArrowsTheTableDoesNotList.
        Write("top/main.cpp", "#include \"mid/mid.h\"\n#include \"low/secret.h\"\n");
        // Not sources, or not part of the tree: never read.
        Write("low/notes.txt", "#include \"top/main.cpp\"\n");
        Write("build/gen.cpp", "#include \"top/main.cpp\"\n");
        Write(".hidden/x.h", "#include \"top/main.cpp\"\n");
        Write("tests/data/fixture.h", "#include \"top/main.cpp\"\n");
    }

    void Write(const std::string& path, const std::string& text) { m_Dir.Write(path, text); }

    // Violations become text in the order the report gives them, so the tests compare order as
    // well as wording. The counts go to m_Files and m_Includes, which stay 0 until this has run.
    std::vector<std::string> Check() {
        TreeReport report = CheckTree(m_Table, m_Dir.Path());
        std::vector<std::string> out;
        for (const Violation& v : report.m_Violations) out.push_back(Describe(v));
        m_Files = report.m_Files;
        m_Includes = report.m_Includes;
        return out;
    }

    VekTest::TempDir m_Dir;
    Table m_Table;
    int m_Files = 0;
    int m_Includes = 0;
};

TEST_F(LayeringTree, ACleanTreePasses) {
    EXPECT_EQ(Check(), std::vector<std::string>{});
    // Three files under low, two under parts, three under mid, one under top. The includes are one
    // each in more.h, a.h and b.h, four in mid.cpp without <vector>, and two in main.cpp.
    EXPECT_EQ(m_Files, 9);
    // System headers are not counted; the file beside mid.cpp is.
    EXPECT_EQ(m_Includes, 9);
}

TEST_F(LayeringTree, AnUpwardIncludeFailsWithItsFileAndLine) {
    Write("low/deep/more.h", "#pragma once\n#include \"low/base.h\"\n\n#include \"mid/mid.h\"\n");
    EXPECT_EQ(Check(), (std::vector<std::string>{
                           "low/deep/more.h:4: includes \"mid/mid.h\": low may not include mid",
                       }));
}

TEST_F(LayeringTree, ArrowsTheTableDoesNotList) {
    // Sibling libraries of one wildcard row, a private header, a folder of no
    // row and an include into it.
    Write("parts/a/a.h", "#pragma once\n#include \"parts/b/b.h\"\n");
    Write("mid/mid.h", "#pragma once\n#include \"low/secret.h\"\n#include \"stray/s.h\"\n");
    Write("stray/s.h", "#pragma once\n");
    EXPECT_EQ(Check(), (std::vector<std::string>{
                           "mid/mid.h:2: includes \"low/secret.h\", private to low",
                           "mid/mid.h:3: includes \"stray/s.h\", which no row of the layer table holds",
                           "parts/a/a.h:2: includes \"parts/b/b.h\": parts/a may not include parts/b",
                           "stray/s.h:1: no row of the layer table holds this file's folder",
                       }));
}

TEST_F(LayeringTree, CommentsAndSpellingsOfTheDirective) {
    Write("low/base.h",
          "#pragma once\n"
          "// #include \"mid/mid.h\"\n"
          "/* #include \"mid/mid.h\"\n"
          "   #include \"top/main.cpp\" */\n"
          "  #  include \"mid/../mid/mid.h\"\n"
          "#include <mid/mid.h>\n");
    EXPECT_EQ(Check(), (std::vector<std::string>{
                           "low/base.h:5: includes \"mid/../mid/mid.h\": low may not include mid",
                           "low/base.h:6: includes \"mid/mid.h\": low may not include mid",
                       }));
}

TEST(LayerTable, FilesBelongToTheLongestRow) {
    Table t;
    std::string error;
    ASSERT_TRUE(t.Parse("a -\na/*  a\na/b/c a/b\n", &error)) << error;
    EXPECT_EQ(t.LibraryOf("a/x.h").m_Folder, "a");
    EXPECT_EQ(t.LibraryOf("a/b/x.h").m_Folder, "a/b");
    EXPECT_EQ(t.LibraryOf("a/b/deep/x.h").m_Folder, "a/b");
    EXPECT_EQ(t.LibraryOf("a/b/c/x.h").m_Folder, "a/b/c");
    // A row matches whole folder names, so ab is not under a, and a file without a folder has no
    // library.
    EXPECT_EQ(t.LibraryOf("ab/x.h").m_Row, nullptr);
    EXPECT_EQ(t.LibraryOf("x.h").m_Row, nullptr);
    // "a/*" in a list is a and every library below it.
    ASSERT_TRUE(t.Parse("a -\nb a/*\n", &error)) << error;
    // The same table was parsed twice, and a had a row before. A second row for a folder is
    // refused, so this passes only if Parse drops the old rows.
    const Library b = t.LibraryOf("b/x.h");
    EXPECT_TRUE(t.Allows(b, "a"));
    EXPECT_TRUE(t.Allows(b, "a/b/c"));
    EXPECT_FALSE(t.Allows(b, "ab"));
}

TEST(LayerTable, MalformedLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* m_Text;
        const char* m_Error;
    };
    const Case cases[] = {
        {"a -\nb\n", "line 2: b lists nothing (\"-\" for nothing else)"},
        {"/abs -\n", "line 1: \"/abs\" is not a folder"},
        {"a ../b\n", "line 1: \"../b\" is not a library pattern"},
        {"a -\na b\n", "line 2: a has a row already (line 1)"},
        {"private\n", "line 1: \"private\" takes one file"},
    };
    for (const Case& c : cases) {
        Table t;
        std::string error;
        EXPECT_FALSE(t.Parse(c.m_Text, &error)) << c.m_Text;
        EXPECT_EQ(error, c.m_Error);
    }
}

// The project's own table reads, and its layers stand in the order of the
// design: nothing below includes what stands above it.
TEST(LayerTable, TheProjectTable) {
    Table t;
    std::string error;
    ASSERT_TRUE(t.Load(VEK_LAYER_TABLE, &error)) << error;
    // LibraryOf takes a file's path, so a made-up file name is added to the folder; the lookup
    // goes by the path alone and the file need not exist.
    auto allows = [&](const char* from, const char* to) {
        return t.Allows(t.LibraryOf(std::string(from) + "/x.h"), to);
    };
    EXPECT_TRUE(allows("engine/graphics", "engine/core"));
    EXPECT_FALSE(allows("engine/graphics", "engine/platform"));
    EXPECT_FALSE(allows("engine/core", "engine/graphics"));
    // engine/gui/base is a library apart from engine/gui: platform may include the base while gui
    // includes platform, and the arrows make no circle.
    EXPECT_TRUE(allows("engine/platform", "engine/gui/base"));
    EXPECT_FALSE(allows("engine/platform", "engine/gui"));
    EXPECT_TRUE(allows("engine/gui", "engine/platform"));
    EXPECT_TRUE(allows("compat/d3d", "compat"));
    EXPECT_FALSE(allows("compat/d3d", "compat/window"));
    EXPECT_FALSE(allows("compat/d3d", "engine/core"));
    EXPECT_TRUE(allows("launcher/core", "engine/gui"));
    EXPECT_FALSE(allows("launcher/menu", "game/app"));
    EXPECT_FALSE(allows("game/dungeon", "game/objects"));
    EXPECT_TRUE(allows("game/bot", "game/town"));
    EXPECT_FALSE(allows("program", "tests"));
    EXPECT_TRUE(allows("tests", "tools/layering"));
    EXPECT_TRUE(t.IsPrivate("engine/graphics/graphics_state.h"));
}

}  // namespace
