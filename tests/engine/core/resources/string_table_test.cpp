/*
 * Checks the reading of string tables, from entries, remarks, escapes and colour codes to the
 * messages for malformed text, and the text helpers beside them. Load adds a file's entries to the
 * table and returns their number, or -1 when there is nothing to read. An entry stays in place
 * when it is loaded again, so a reference from GetString shows the newest text. FormatText differs
 * in that its result is overwritten by the next call.
 */
#include "engine/core/resources/string_table.h"
#include "engine/core/resources/text_reader.h"
#include "engine/core/root/root.h"
#include "tests/engine/core/resources/resource_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::TextFile;

// 64 characters is the longest name accepted without a warning; the next one has 65.
const std::string kName64(64, 'n');
const std::string kName65 = "l" + std::string(64, 'o');

// Starts with a UTF-8 byte order mark, which must not become part of the first statement, and
// mixes CR LF with LF line ends.
const std::string kFixture = "\xEF\xBB\xBF"
                             "# Launcher texts\n"
                             "menu_start = \"Start game\"\r\n"
                             "menu_quit=\"Quit\" # trailing remark\n"
                             "# a tab ends a remark\tafter_tab = \"read after a tab\"\n"
                             "two_lines = \"first line\n"
                             "      second line\"\n"
                             "folded_comment = \"before\n"
                             "# a remark line inside the text\n"
                             "   after\"\n"
                             "escapes = \"a\\nb\\tc \\\"quoted\\\" \\1 \\m2.0 back\\\\slash\"\n"
                             "colour = \"\\n^FF00AAred\\n^^caret\\t^00ff00x\"\n"
                             "quote_after_newline = \"end\\n\" continues\"\n"
                             "dup = \"first\"\n"
                             "dup = \"second\"\n" +
                             kName64 + " = \"64\"\n" + kName65 +
                             " = \"65\"\n"
                             "typo_text = \"Recieve teh reward\"\n";

TEST(StringTables, FixtureGivesTheStatedEntriesAndMessages) {
    LogCapture log;
    StringTable table;
    RefPtr<File> file = TextFile(kFixture, "lang_en\\launcher.utf8");
    // 12 different names are defined, and the second dup makes 13.
    EXPECT_EQ(table.Load(file.Get()), 13) << "both definitions of dup count";
    // A line break inside a text folds with the spaces after it into one space, and a remark line
    // there disappears. The escapes for newline, tab and quote are decoded, while \1, \m and a
    // double backslash stay as written. ^FF00AA is kept, but ^00ff00 is dropped and reported,
    // leaving only the x. A quote right after an escaped newline does not end the text.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"menu_start", "Start game"},
        {"menu_quit", "Quit"},
        {"after_tab", "read after a tab"},
        {"two_lines", "first line second line"},
        {"folded_comment", "before after"},
        {"escapes", "a\nb\tc \"quoted\" \\1 \\m2.0 back\\\\slash"},
        {"colour", "\n^FF00AAred\n^^caret\tx"},
        {"quote_after_newline", "end\n\" continues"},
        {"dup", "second"},
        {kName64, "64"},
        {kName65, "65"},
        {"typo_text", "Recieve teh reward"},
    };
    for (const auto& [id, text] : expected) {
        EXPECT_TRUE(table.HasString(id)) << id;
        EXPECT_EQ(table.GetString(id), text) << id;
    }
    EXPECT_EQ(table.Size(), expected.size());

    const std::vector<std::string> lines = log.Lines();
    // Two problems give two lines each. The second line names the last entry finished before the
    // problem: the colour error points to escapes, and the long name to the 64-character one.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(" E.  lang_en\\launcher.utf8 Bad file synatx. Bad color syntax"), std::string::npos);
    EXPECT_NE(lines[1].find(" E. Last name"), std::string::npos);
    EXPECT_NE(lines[2].find(" W. lang_en"), std::string::npos);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "lang_en\\launcher.utf8 Bad file synatx. Bad color syntax",
                                  "Last name escapes",
                                  "lang_en\\launcher.utf8 -> " + kName65 +
                                      " string name is over 64 characters long. Please consider using shorter "
                                      "names...",
                                  "Last name " + kName64,
                              }));
}

TEST(StringTables, SyntaxErrorsStopWithWhatCameBefore) {
    // Each row finishes a and then breaks, so the count stays at 1 and nothing after the error is
    // read, not even the well-formed c.
    const struct {
        const char* m_Text;
        s32 m_Count;
        // With null the row makes no claim about the log.
        const char* m_Message;
    } cases[] = {
        {"a = \"one\"\n= \"x\"", 1, "f.utf8 -> Bad file syntax. Statement must start with a string name."},
        {"a = \"one\"\nb \"x\"\nc = \"never\"", 1, "f.utf8 -> Bad file syntax. Statement <b> must be followed by a = sign ("},
        {"a = \"one\"\nb = x", 1, "f.utf8 -> Bad file syntax. String definition <b> must start with \""},
        {"a = \"one\"\nb = \"unterminated", 1, "f.utf8-> Bad file synatx. End of file in string <b>"},
        {"a = \"one\"\nb = \"ends after escape\\n", 1, "f.utf8-> Bad file synatx. End of file in string <b>"},
        {"a = \"one\"\nb = \"colour cut\\n^FF", 1, "f.utf8-> Bad file synatx. End of file in string <b>"},
        {"a = \"one\"\nb", 1, nullptr},
    };
    for (const auto& c : cases) {
        LogCapture log;
        StringTable table;
        RefPtr<File> file = TextFile(c.m_Text, "f.utf8");
        EXPECT_EQ(table.Load(file.Get()), c.m_Count) << c.m_Text;
        EXPECT_EQ(table.GetString("a"), "one");
        // A definition that breaks off leaves no entry, not even one with part of its text.
        EXPECT_FALSE(table.HasString("b")) << c.m_Text;
        EXPECT_FALSE(table.HasString("c"));
        if (c.m_Message) {
            EXPECT_TRUE(log.Contains(c.m_Message)) << c.m_Text;
            EXPECT_TRUE(log.Contains("Last name a")) << c.m_Text;
        }
    }
    StringTable table;
    // A null file and an empty one both give -1, which sets them apart from any count of entries.
    EXPECT_EQ(table.Load(nullptr), -1);
    EXPECT_EQ(table.Load(TextFile("", "empty.utf8").Get()), -1);
}

TEST(StringTables, InvalidUtf8IsDroppedWithoutReadingPastTheEnd) {
    LogCapture log;
    StringTable table;
    // The byte FF cannot occur in UTF-8 and is dropped, while C3 A9 is a whole character and
    // stays. E2 82 starts a three-byte character that the end of the file cuts off, so b is never
    // finished and the count is 1.
    EXPECT_EQ(table.Load(TextFile("a = \"x\xFFy\xC3\xA9\"\nb = \"cut \xE2\x82", "bad.utf8").Get()), 1);
    EXPECT_EQ(table.GetString("a"), "xy\xC3\xA9");
    EXPECT_TRUE(log.Contains("bad.utf8 -> Bad file syntax. Invalid UTF-8 in string <a>, bytes dropped"));
    EXPECT_FALSE(table.HasString("b"));
}

TEST(StringTables, LookupBeforeLoadingShowsTheLoadedTextLater) {
    StringTable table;
    // A failed lookup stores a placeholder under the name. That is why HasString is true
    // afterwards and why the later loads can fill in the text behind this reference.
    const VekString& early = table.GetString("late_id");
    EXPECT_EQ(early, "String not found:late_id");
    EXPECT_TRUE(table.HasString("late_id"));
    EXPECT_EQ(&table.GetString("late_id"), &early);
    table.Load(TextFile("late_id = \"Loaded now\"", "late.utf8").Get());
    EXPECT_EQ(early, "Loaded now");
    table.Load(TextFile("late_id = \"Replaced\"", "late2.utf8").Get());
    EXPECT_EQ(early, "Replaced");
    // Clear drops the entries themselves, so early is not read again after it.
    table.Clear();
    EXPECT_FALSE(table.HasString("late_id"));
}

TEST(StringTables, RootTableAndStandardCharacters) {
    VekTest::MountedFolder folder;
    folder.Write("lang_xx\\root_test.utf8", "root_test_hello = \"Grüße, Zażółć\"\n");
    folder.Write("lang_xx\\cyrillic.utf8", "root_test_cyr = \"Привет\"\n");
    Root* root = Root::Get();
    // The name must be one that nothing has loaded or looked up before, since a table keeps an
    // entry even for a failed lookup.
    EXPECT_FALSE(root->HasString("root_test_hello"));
    EXPECT_EQ(root->LoadStringTable("lang_xx\\root_test.utf8"), 1);
    EXPECT_EQ(root->GetString("root_test_hello"), "Grüße, Zażółć");
    EXPECT_EQ(root->LoadStringTable("lang_xx\\missing.utf8"), -1);

    // The check takes a path and reads the file itself. German and Polish letters pass, Cyrillic
    // ones do not.
    EXPECT_TRUE(StringTable::UsesOnlyStandardCharacters("lang_xx\\root_test.utf8"));
    EXPECT_FALSE(StringTable::UsesOnlyStandardCharacters("lang_xx\\cyrillic.utf8"));
    EXPECT_TRUE(IsStandardCharacter('"'));
    EXPECT_TRUE(IsStandardCharacter('\\'));
    EXPECT_TRUE(IsStandardCharacter(0x1E9E));  // capital sharp s
    EXPECT_FALSE(IsStandardCharacter('|'));
    EXPECT_FALSE(IsStandardCharacter(0x20AC));  // euro sign

    StringTable table;
    table.Load(TextFile("a = \"aé\"\nb = \"€a\"", "cp.utf8").Get());
    // Only the texts are collected: the name b is missing from the set, and the letter a, found in
    // both texts, is there once.
    EXPECT_EQ(table.CollectCodePoints(), (std::set<u32>{'a', 0xE9, 0x20AC}));
}

TEST(StringTables, FormatTextReplacesNumberedPlaceholders) {
    EXPECT_EQ(FormatText("\\2 of \\1", 2, "one", "two"), "two of one");
    // The count decides and not the arguments passed: with 1, the second placeholder becomes empty
    // although "two" is there.
    EXPECT_EQ(FormatText("\\2 of \\1", 1, "one", "two"), " of one");
    // A double backslash is no escape here: the first one is kept, and the second forms \1 with
    // the digit. \x and a lone backslash at the end stay as they are.
    EXPECT_EQ(FormatText("\\\\1 and \\x\\", 1, VekString("arg")), "\\arg and \\x\\");
    EXPECT_EQ(FormatText("\\3\\9", 9, "a", "b", "c"), "c") << "more placeholders than arguments";
    const VekString& shared = FormatText("first", 0);
    // The result is a reference to shared storage, so a caller that needs it past the next call
    // has to copy it.
    FormatText("second", 0);
    EXPECT_EQ(shared, "second") << "each call overwrites the shared result";
    // A call whose argument or text is another call's result.
    EXPECT_EQ(FormatText("[\\1]", 1, FormatText("\\1+\\2", 2, "a", "b")), "[a+b]");
    // The inner call leaves <x>, which has no placeholder, so y is unused. Its text lies in the
    // storage the outer call writes to and must be read before it is overwritten.
    EXPECT_EQ(FormatText(FormatText("<\\1>", 1, "x"), 1, "y"), "<x>");
}

TEST(StringTables, TextReaderSkipsSpaceCommentsAndWords) {
    const std::string text = " \t# remark\tword#x # tail\n";
    TextCursor cursor(text);
    // The tab ends the remark, so the cursor stops at the w of word. True means that there is
    // something left to read.
    EXPECT_TRUE(TextReader::SkipSpaceAndComments(cursor));
    EXPECT_EQ(cursor.Peek(), 'w');
    EXPECT_TRUE(TextReader::SkipWord(cursor));
    EXPECT_EQ(cursor.Peek(), ' ') << "a word may hold #";
    // The rest is a space and a remark that runs to the end, so nothing is left and the result is
    // false.
    EXPECT_FALSE(TextReader::SkipSpaceAndComments(cursor));
    EXPECT_TRUE(cursor.AtEnd());
}

}  // namespace
