/*
 * Runs the translation import end to end and checks the files, the report and the message boxes it
 * leaves. The fixture moves the process into a temporary folder and replaces the message box hook
 * by one that records each box and gives a preset answer, so a test writes a table, imports it and
 * reads the results back. Two plain tests at the end call the CSV parser and the language file
 * validator directly. Working folder, hooks and recorded boxes are shared by the whole process, so
 * the fixture tests rely on SetUp and TearDown to set and restore them.
 */
#include "engine/core/files/user_files.h"
#include "engine/core/resources/csv_table.h"
#include "engine/core/resources/language_file_validator.h"
#include "engine/core/resources/translation_importer.h"
#include "engine/core/root/root.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

// One call of the message box hook. The hook fills it from a braced list, so the member order here
// has to match the order there.
struct ShownBox {
    std::string m_Caption, m_Text;
    s32 m_Buttons, m_Icon;
};

// Runs the import inside a fresh working folder and records the message boxes.
class TranslationImport : public ::testing::Test {
protected:
    // The hooks are copied before one is replaced, since TearDown puts that copy back.
    void SetUp() override {
        s_Boxes.clear();
        s_Answer = kSystemBoxAnswerOk;
        m_SavedHooks = GetRootHooks();
        // The lambda captures nothing, which is why the list it fills and the answer it gives are
        // static members.
        GetRootHooks().m_ShowSystemMessageBox = [](const VekString& caption, const VekString& text, s32 buttons, s32 icon) {
            s_Boxes.push_back({caption, text, buttons, icon});
            return s_Answer;
        };
        m_OldFolder = fs::current_path();
        // The import is given relative names, so the table, the language folders and the report
        // all resolve against this folder.
        fs::current_path(m_Dir.Path());
    }
    void TearDown() override {
        // Members are destroyed after TearDown, so the process has left the temporary folder
        // before m_Dir goes away.
        fs::current_path(m_OldFolder);
        GetRootHooks() = m_SavedHooks;
    }
    // Writes the table into the working folder under the fixed name that the expected log line and
    // error texts repeat, then imports it by that relative name.
    void Import(const std::string& csv, bool allFiles = false) {
        m_Dir.Write("table.csv", csv);
        ImportTranslationCsv("table.csv", allFiles);
    }
    std::string Read(const std::string& relative) const { return VekTest::ReadFileBytes(m_Dir.Path() / relative); }
    bool Exists(const std::string& relative) const { return fs::exists(m_Dir.Path() / relative); }
    // Needs at least one recorded box, because back() on an empty vector is undefined.
    const ShownBox& LastBox() const { return s_Boxes.back(); }
    // The report's whole path, as the message names it.
    static std::string ReportPath(const fs::path& folder = fs::current_path()) {
        // The default argument is evaluated at each call, so inside a test it is the temporary
        // folder in the form the system reports it, which can be spelt differently from
        // m_Dir.Path().
        return (folder / "translation_import_report.txt").string();
    }

    static inline std::vector<ShownBox> s_Boxes;
    // What the hook returns for each box. It stays in force for later imports of the same test
    // until it is set again.
    static inline s32 s_Answer = kSystemBoxAnswerOk;
    VekTest::TempDir m_Dir;
    fs::path m_OldFolder;
    RootHooks m_SavedHooks;
};

// The importer looks columns up by name, so their order here is free, and the cells under Extra
// reach no output. Must stay above kTable, which is built from it during static initialization.
const std::string kHeader = "Extra,File,String ID,Comment,Translation,Section\r\n";

// Starts with a UTF-8 byte order mark, which must not end up in the first column name. The rows
// cover a quoted comma, a blank line, a row with a section but no string ID, doubled quotes, a row
// without a section, a file that is not .utf8, and three paths that lie outside lang_de.
const std::string kTable = "\xEF\xBB\xBF" + kHeader +
                           "1,lang_de\\launcher.utf8,menu_start,Main menu button,Spiel starten,Menu\r\n"
                           "2,lang_de\\launcher.utf8,menu_quit,,\"Beenden, sofort\",Menu\r\n"
                           "\r\n"
                           "3,lang_de\\launcher.utf8,,,,Options\r\n"
                           "4,lang_de\\launcher.utf8,opt_title,Quoted,\"Sag \"\"Hallo\"\"\",Options\r\n"
                           "5,lang_de\\credits.utf8,cred,,Danke,\r\n"
                           "6,lang_de\\readme.txt,notes,,Freitext,\r\n"
                           "7,..\\evil.utf8,evil,,x,\r\n"
                           "8,lang_pl\\other.utf8,other,,x,\r\n"
                           "9,/tmp/abs.utf8,abs,,x,\r\n";

TEST_F(TranslationImport, WritesStringFilesAndTheReport) {
    VekTest::LogCapture log;
    Import(kTable);
    EXPECT_TRUE(log.Contains("CSV Importer started with arg: table.csv"));
    // A section heading is written once, when the section changes, and a comment goes above its
    // string. Row 3 has no string ID and adds no string of its own. The inner quotes of row 4 are
    // written as they are, which the validator then reports.
    EXPECT_EQ(Read("lang_de/launcher.utf8"),
              "\r\n## Menu\r\n\r\n"
              "# Main menu button\r\nmenu_start = \"Spiel starten\"\r\n"
              "menu_quit = \"Beenden, sofort\"\r\n"
              "\r\n## Options\r\n\r\n"
              "# Quoted\r\nopt_title = \"Sag \"Hallo\"\"\r\n");
    EXPECT_EQ(Read("lang_de/credits.utf8"), "cred = \"Danke\"\r\n");
    EXPECT_FALSE(Exists("lang_de/readme.txt")) << "only string files without -all_files";
    EXPECT_FALSE(Exists("../evil.utf8"));
    EXPECT_FALSE(Exists("lang_pl"));
    // Output goes through a file with .tmp added to its name; none may remain after a finished
    // import.
    EXPECT_FALSE(Exists("lang_de/launcher.utf8.tmp"));
    EXPECT_EQ(Read("translation_import_report.txt"),
              "Ignored file 'lang_de\\readme.txt': not a string file (.utf8); -all_files writes it\n"
              "Skipped file '..\\evil.utf8': not inside the language folder 'lang_de'\n"
              "Skipped file '/tmp/abs.utf8': not inside the language folder 'lang_de'\n"
              "Skipped file 'lang_pl\\other.utf8': not inside the language folder 'lang_de'\n"
              "Errors in file 'lang_de\\launcher.utf8':\n"
              "Syntax error in line 11: characters after string definition\n\n");
    ASSERT_EQ(s_Boxes.size(), 1u);
    EXPECT_EQ(LastBox().m_Caption, "Error");
    // The first count is of files with validator errors, here only launcher.utf8. The three
    // skipped files are evil, abs and other; the ignored readme.txt is not counted.
    EXPECT_EQ(LastBox().m_Text,
              "Errors in 1 generated files.\n\nCheck file " + ReportPath() + " for more informations.\n\n"
              "3 files of the table were skipped.");
    EXPECT_EQ(LastBox().m_Buttons, kSystemBoxOk);
    EXPECT_EQ(LastBox().m_Icon, kSystemBoxIconError);
}

// With a folder of the user's own the report is written there, an earlier
// report of that folder goes first (a file of the name in the working
// folder is not the report), and the message names its whole path.
TEST_F(TranslationImport, TheReportIsTheUsersOwnAndNamedWhole) {
    VekTest::TempDir user;
    SetUserFilesFolder(user.Path().string());
    m_Dir.Write("translation_import_report.txt", "not the report");
    user.Write("translation_import_report.txt", "Errors in an earlier import\n");
    Import(kTable);
    Import(kTable);
    // The setting outlasts the test, so it is reset here, or later tests would look for their
    // report in the wrong folder.
    SetUserFilesFolder(VekString());
    const std::string report = VekTest::ReadFileBytes(user.Path() / "translation_import_report.txt");
    EXPECT_EQ(report.find("earlier"), std::string::npos) << report;
    // rfind gives the last occurrence, so position 0 means the line opens the report and does not
    // come again from the first of the two imports.
    EXPECT_EQ(report.rfind("Ignored file 'lang_de\\readme.txt'"), 0u) << "one import's report: " << report;
    EXPECT_EQ(Read("translation_import_report.txt"), "not the report");
    EXPECT_NE(LastBox().m_Text.find("Check file " + ReportPath(user.Path()) + " for"), std::string::npos)
        << LastBox().m_Text;
}

TEST_F(TranslationImport, AllFilesStaysInsideTheLanguageFolder) {
    Import(kTable, true);
    // A file that is not a string file gets the bare translation, with no string ID and no quotes.
    EXPECT_EQ(Read("lang_de/readme.txt"), "Freitext");
    EXPECT_FALSE(Exists("../evil.utf8"));
    EXPECT_FALSE(Exists("lang_pl"));
    EXPECT_EQ(Read("translation_import_report.txt").find("readme"), std::string::npos);
    EXPECT_NE(Read("translation_import_report.txt").find("Skipped file '..\\evil.utf8'"), std::string::npos);
}

TEST_F(TranslationImport, OtherFilesWithoutAllFilesAreIgnoredNotErrors) {
    Import(kHeader + "1,lang_fr\\a.utf8,hello,,Bonjour,\r\n"
                     "2,lang_fr\\notes.txt,n,,Texte,\r\n"
                     "3,..\\outside.txt,o,,x,\r\n");
    EXPECT_FALSE(Exists("lang_fr/notes.txt"));
    EXPECT_FALSE(Exists("../outside.txt"));
    // The file type is judged before the location: ..\outside.txt is outside the language folder
    // too, yet it is listed as ignored and not as skipped, so the import still counts as
    // successful.
    EXPECT_EQ(Read("translation_import_report.txt"),
              "Ignored file '..\\outside.txt': not a string file (.utf8); -all_files writes it\n"
              "Ignored file 'lang_fr\\notes.txt': not a string file (.utf8); -all_files writes it\n");
    ASSERT_EQ(s_Boxes.size(), 1u);
    EXPECT_EQ(LastBox().m_Caption, "Import complete") << "ignored cells change no outcome";
    EXPECT_EQ(LastBox().m_Text, "Translation successfully imported.\n\nLanguage will use standard fonts.");
}

TEST_F(TranslationImport, CleanImportAndFontVerdicts) {
    Import(kHeader + "1,lang_fr\\a.utf8,hello,,Grüße à tous,\r\n");
    ASSERT_EQ(s_Boxes.size(), 1u);
    EXPECT_EQ(LastBox().m_Caption, "Import complete");
    EXPECT_EQ(LastBox().m_Text, "Translation successfully imported.\n\nLanguage will use standard fonts.");
    EXPECT_EQ(LastBox().m_Icon, kSystemBoxIconInformation);
    EXPECT_EQ(Read("translation_import_report.txt"), "");

    // 1 to 100 characters beyond the standard set are reported.
    s_Boxes.clear();
    Import(kHeader + "1,lang_ru\\a.utf8,hello,,Привет Привет,\r\n");
    // The word stands twice in the cell, but its six different letters are counted once each.
    EXPECT_EQ(Read("translation_import_report.txt"),
              "Errors in file 'lang_ru\\a.utf8':\nOnly 6 characters using TrueType fonts were found.\n\n");
    EXPECT_EQ(LastBox().m_Text,
              "Errors in 1 generated files.\n\nCheck file " + ReportPath() + " for more informations.");

    // More than 100 need TrueType fonts and are fine.
    std::string many;
    // Builds 101 different characters, the smallest number above the limit of 100. Each takes
    // three UTF-8 bytes, for example 0x4E00 becomes E4 B8 80.
    for (char32_t c = 0x4E00; c < 0x4E00 + 101; ++c) {
        many += char(0xE0 | (c >> 12));
        many += char(0x80 | ((c >> 6) & 0x3F));
        many += char(0x80 | (c & 0x3F));
    }
    s_Boxes.clear();
    Import(kHeader + "1,lang_zh\\a.utf8,hello,," + many + ",\r\n");
    EXPECT_EQ(LastBox().m_Text, "Translation successfully imported.\n\nLanguage will use TrueType fonts.");
}

TEST_F(TranslationImport, OverwriteQuestionAndFailedOpenChangeNothing) {
    m_Dir.Write("lang_de/launcher.utf8", "old launcher");
    m_Dir.Write("lang_de/credits.utf8", "old credits");
    s_Answer = kSystemBoxAnswerOther;
    Import(kTable);
    ASSERT_EQ(s_Boxes.size(), 1u);
    EXPECT_EQ(LastBox().m_Caption, "Overwriting files");
    // Only files that would be written are counted and listed: the ignored readme.txt and the
    // three outside paths are left out of the 2.
    EXPECT_EQ(LastBox().m_Text,
              "2 out of 2 exist.\n\nDo you want to overwrite following files?\n"
              "\n\t'lang_de\\credits.utf8'\n\t'lang_de\\launcher.utf8'");
    EXPECT_EQ(LastBox().m_Buttons, kSystemBoxOkCancel);
    EXPECT_EQ(LastBox().m_Icon, kSystemBoxIconQuestion);
    EXPECT_EQ(Read("lang_de/launcher.utf8"), "old launcher");
    EXPECT_FALSE(Exists("translation_import_report.txt"));

    // A file that cannot be opened stops the import before anything changes.
    s_Answer = kSystemBoxAnswerOk;
    s_Boxes.clear();
    // A folder standing under the temporary name makes opening that file fail, even though the
    // target itself could be written.
    fs::create_directories(m_Dir.Path() / "lang_de/launcher.utf8.tmp");
    Import(kTable);
    EXPECT_EQ(LastBox().m_Text, "Failed to open file 'lang_de\\launcher.utf8' to write.");
    EXPECT_EQ(Read("lang_de/credits.utf8"), "old credits");
    EXPECT_EQ(Read("lang_de/launcher.utf8"), "old launcher");
    // The temporary file of the other output must not stay behind when the import stops.
    EXPECT_FALSE(Exists("lang_de/credits.utf8.tmp"));

    fs::remove(m_Dir.Path() / "lang_de/launcher.utf8.tmp");
    s_Boxes.clear();
    Import(kTable);
    // The question is the first box; the last one reports the validator error that this table
    // always causes.
    EXPECT_EQ(s_Boxes.front().m_Caption, "Overwriting files");
    EXPECT_EQ(Read("lang_de/credits.utf8"), "cred = \"Danke\"\r\n");
}

TEST_F(TranslationImport, BadTablesAbortWithAMessage) {
    const struct {
        std::string m_Csv;
        std::string m_Text;
    } cases[] = {
        {kHeader + "1,lang_de\\a.utf8,id,,text,\r\n2,lang_de\\a.utf8,id,,text,,extra\r\n",
         "Failed to process file 'table.csv'\n\nLine 2: Inconsistent number of columns (7 instead of 6)"},
        {"\r\n\r\n", "Failed to process file 'table.csv'\n\nNo data in file"},
        {"Translation,File,Comment,Extra\r\n", "Failed to process file 'table.csv'\n\nMissing column 'String ID'"},
        {"String ID,Translation,File,Extra\r\n", "Failed to process file 'table.csv'\n\nMissing column 'Section'"},
    };
    for (const auto& c : cases) {
        s_Boxes.clear();
        Import(c.m_Csv);
        ASSERT_EQ(s_Boxes.size(), 1u);
        EXPECT_EQ(LastBox().m_Caption, "Error");
        EXPECT_EQ(LastBox().m_Text, c.m_Text);
        EXPECT_FALSE(Exists("lang_de"));
    }
    s_Boxes.clear();
    ImportTranslationCsv("no_such_table.csv", false);
    EXPECT_EQ(LastBox().m_Text, "Failed to process file 'no_such_table.csv'\n\nCould not open file no_such_table.csv");
}

TEST(TranslationCsv, RowsAndCells) {
    // Only CR LF outside quotes ends a row, so the bare LF stays in its cell. Text after a closing
    // quote joins the cell, which turns the second one into b,"c"d.
    const std::string text = "a,\"b,\"\"c\"\"\"d,\"x\r\ny\",bare\nlf\r\n\r\n\r\n1,2,3,4";
    TextCursor cursor(text);
    EXPECT_EQ(ParseCsvRow(cursor), (CsvRow{"a", "b,\"c\"d", "x\r\ny", "bare\nlf"}));
    CsvTable table;
    EXPECT_TRUE(table.Parse(text));
    ASSERT_EQ(table.m_Rows.size(), 2u) << "blank lines make no rows";
    EXPECT_EQ(table.m_Rows[1], (CsvRow{"1", "2", "3", "4"}));
    // Column names come from the first row, and -1 stands for a name that is not there.
    EXPECT_EQ(table.FindColumn("bare\nlf"), 3);
    EXPECT_EQ(table.FindColumn("z"), -1);

    for (const auto& [path, csv] : std::vector<std::pair<std::string, bool>>{
             {"table.csv", true}, {"TABLE.CsV", true}, {".csv", true}, {"csv", false}, {"a.csvx", false}})
        EXPECT_EQ(IsCsvPath(path), csv) << path;
}

TEST(TranslationCsv, ValidatorFindsTagErrors) {
    VekTest::TempDir dir;
    const struct {
        const char* m_Line;
        const char* m_Report;
    } cases[] = {
        {"ok = \"plain \\n \\1 \\m2.5x \\s1 \\^FF00aa \\^^ \\\" text\" # note", ""},
        {"no_equals \"x\"", "missing '='"},
        {"a = x", "missing opening '\"'"},
        {"a = \"open", "missing closing '\"'"},
        {"a = \"x\" y", "characters after string definition"},
        {"a = \"bad \\q tag\"", "Unsupported tag (?)"},
        {"a = \"\\sz\"", "Malformed sprite tag (\\s?)"},
        {"a = \"x\" # \\sz", "Malformed sprite tag (\\s?)"},
        {"a = \"\\sz!\"", "Malformed sprite tag (\\s?)"},
        {"a = \"\\m1\"", "Unfinished new line tag at end (\\m?)"},
        {"a = \"\\mx and more\"", "Malformed new line tag (\\m?)"},
        {"a = \"\\m1x and more\"", "Malformed new line tag (\\m?)"},
        {"a = \"\\m1.x and more\"", "Malformed new line tag (\\m?)"},
        {"a = \"\\^FF00G0 colour\"", "malformed color tag"},
        {"a = \"\\^FF00\"", "malformed color tag"},
    };
    for (const auto& c : cases) {
        VekTest::TempDir one;
        fs::path file = one.Write("f.utf8", std::string("# header\r\n\r\n") + c.m_Line + "\r\n");
        // Starts at a value that cannot be right, so the zero expected below shows that the
        // validator sets the count itself.
        u32 count = 99;
        VekString report = ValidateLanguageFile(file.string(), count);
        if (*c.m_Report)
            EXPECT_NE(report.find(std::string("Syntax error in line 3: ") + c.m_Report + "\n"), std::string::npos)
                << c.m_Line << " -> " << report;
        else
            EXPECT_EQ(report, "") << c.m_Line;
        EXPECT_EQ(count, 0u);
    }
    u32 count = 0;
    EXPECT_EQ(ValidateLanguageFile((dir.Path() / "missing.utf8").string(), count), "Could not open file ");

    fs::path cyr = dir.Write("c.utf8", "a = \"ПППр\"\nb = \"Пр € \\\"\" # €€\n");
    EXPECT_EQ(ValidateLanguageFile(cyr.string(), count), "");
    // The first line has П and р, which makes 2. The second has П, р and the euro sign, which
    // makes 3, and the letters seen before count again.
    EXPECT_EQ(count, 5u) << "distinct per line, summed over lines";
}

}  // namespace
