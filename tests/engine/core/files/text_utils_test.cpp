/*
 * Checks the text helpers: blank detection, splitting, replacing, line reading and hashing. Most
 * tests compare small inputs with exact results, chosen around the edges where such helpers tend
 * to differ, such as repeated separators and mixed line breaks. The hash tests pin fixed numbers,
 * so a change in the algorithm shows up at once.
 */
#include "engine/core/files/text_utils.h"

#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

TEST(TextUtils, IsBlank) {
    // The counter is an int because a signed char cannot reach 128, so a char loop would not end.
    // The negative half covers bytes above 127.
    for (int c = -128; c < 128; ++c) {
        const bool blank = c == 9 || c == 10 || c == 13 || c == 32;
        EXPECT_EQ(Vek::IsBlank(static_cast<char>(c)), blank) << c;
    }
}

TEST(TextUtils, SplitBySpace) {
    typedef std::vector<VekString> Pieces;
    // Every space ends a piece, so the three spaces here give four pieces, and neighbouring spaces
    // are not merged.
    EXPECT_EQ(Vek::SplitBySpace("a  b "), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(Vek::SplitBySpace(" x"), (Pieces{"", "x"}));
    EXPECT_EQ(Vek::SplitBySpace("a\tb"), (Pieces{"a\tb"}));
    EXPECT_EQ(Vek::SplitBySpace(""), (Pieces{""}));
}

TEST(TextUtils, ReplaceAll) {
    // Replaced text is not searched again: "aaa" with "a" to "aa" gives six letters instead of
    // growing forever, and "aaaa" with "aa" to "a" stops at "aa".
    const struct {
        const char *text, *pattern, *replacement, *expected;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcabc", "bc", "", "aa"},
        {"x--y--", "--", "+", "x+y+"},
        {"aaaa", "aa", "a", "aa"},
        {"abc", "", "zz", "abc"},
        {"abc", "d", "zz", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(Vek::ReplaceAll(c.text, c.pattern, c.replacement), c.expected) << c.text << "/" << c.pattern;
}

namespace {

std::vector<VekString> ReadAllLines(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<VekString> lines;
    VekString line;
    while (Vek::GetLine(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(TextUtils, GetLine) {
    std::istringstream in("x\r\ny");
    VekString line = "old";
    EXPECT_TRUE(Vek::GetLine(in, line));
    EXPECT_EQ(line, "x");
    EXPECT_TRUE(Vek::GetLine(in, line));
    EXPECT_EQ(line, "y");
    EXPECT_TRUE(Vek::GetLine(in, line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(Vek::GetLine(in, line));

    typedef std::vector<VekString> Lines;
    EXPECT_EQ(ReadAllLines("a\nb\rc\r\n\nd\r"), (Lines{"a", "b", "c", "", "d", ""}));
    EXPECT_EQ(ReadAllLines(""), (Lines{""}));
    // CR followed by LF counts as one break, so these three bytes hold two breaks and give three
    // lines.
    EXPECT_EQ(ReadAllLines("\r\r\n"), (Lines{"", "", ""}));
}

TEST(TextUtils, MurmurHash3ReferenceVectors) {
    const struct {
        const char* text;
        u32 seed, expected;
    } cases[] = {
        {"", 0, 0},
        {"", 1, 0x514E28B7u},
        {"", 0xFFFFFFFFu, 0x81F16F39u},
        {"a", 0x9747B28Cu, 0x7FA09EA6u},
        {"ab", 0x9747B28Cu, 0x74875592u},
        {"abc", 0x9747B28Cu, 0xC84A62DDu},
        {"abcd", 0x9747B28Cu, 0xF0478627u},
        {"aaaa", 0x9747B28Cu, 0x5A97808Au},
        {"Hello, world!", 0x9747B28Cu, 0x24884CBAu},
        {"The quick brown fox jumps over the lazy dog", 0x9747B28Cu, 0x2FA826CDu},
    };
    for (const auto& c : cases) EXPECT_EQ(Vek::MurmurHash3_x86_32(c.text, std::strlen(c.text), c.seed), c.expected) << c.text;
    // The length is given as 4 because strlen would stop at the first zero byte and hash nothing.
    EXPECT_EQ(Vek::MurmurHash3_x86_32("\0\0\0\0", 4, 0), 0x2362F9DEu);
}

TEST(TextUtils, HashStringAndNumber) {
    // Game values derive from these hashes: they must never change.
    EXPECT_EQ(Vek::HashString("monster_01"), 0x59BD8FDFu);
    EXPECT_EQ(Vek::HashNumber(0), Vek::HashString("0"));
    EXPECT_EQ(Vek::HashNumber(4294967295u), Vek::HashString("4294967295"));
}
