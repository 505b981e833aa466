/*
 * Checks the table resource from text to typed cell: parsing, lookups by index or label, the
 * defaults given for failed lookups, and the manager that loads, reloads and supplies string
 * memory. Most tests build a table from a string with LoadTable and read it through the getters,
 * while the manager tests write real files into a mounted folder. Failed lookups do not stop the
 * caller but return a fixed default, so captured log messages are often what tells one failure
 * from another. The last test deletes the shared manager, which the next Get call creates anew.
 */
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/root.h"
#include "tests/engine/core/resources/resource_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::TextFile;

// Load is expected to succeed even for malformed or empty tables, so callers check IsMalformed or
// the row count themselves. The name matters because it appears in the log messages being
// compared.
RefPtr<DataMatrix> LoadTable(const std::string& text, const VekString& name = "data\\test.csv") {
    RefPtr<DataMatrix> table(new DataMatrix(name));
    EXPECT_TRUE(table->Load(TextFile(text, name).Get()));
    return table;
}

// Each record ends with a separator before its line break, which gives seven cells and no eighth
// empty one. The potion record spans two lines through its quoted cell, so six lines of text make
// five rows.
const std::string kFixture = "Name;Value;ID;LID;LSID;Flag;Note;\r\n"
                             "sword;12;101;7;sword_lsid;TRUE;\"a;b\";\r\n"
                             "shield;3.5;102;8;shield_lsid;prawda;12abc;\r\n"
                             "potion;1;103;9;;FALSE;\"two\n"
                             "lines\";\r\n"
                             "back\\slash;x\\y;;;;0.0; lead and trail ;\r\n";

TEST(DataTables, FixtureAnswersTypedLookupsByIndexAndLabel) {
    LogCapture log;
    RefPtr<DataMatrix> t = LoadTable(kFixture);
    ASSERT_EQ(t->GetRowCount(), 5);
    ASSERT_EQ(t->GetColCount(), 7);
    EXPECT_FALSE(t->IsMalformed());
    EXPECT_STREQ(t->GetString(0, 0), "Name") << "labels are cells";

    // The labels come from the first column and the first row, and both are ordinary cells that
    // count in the grid: "sword" is row 1 and "Value" is column 1.
    EXPECT_EQ(t->GetIntByLabel("sword", "Value"), 12);
    EXPECT_EQ(t->GetIntByLabel("sword", "ID"), 101);
    EXPECT_EQ(t->GetIntByLabel("shield", "LID"), 8);
    EXPECT_STREQ(t->GetStringByLabel("shield", "LSID"), "shield_lsid");
    EXPECT_FLOAT_EQ(t->GetFloatByLabel("shield", "Value"), 3.5f);
    EXPECT_EQ(t->GetIntByLabel("shield", "Value"), 3) << "an int reads like %d";
    EXPECT_EQ(t->GetInt(3, 2), 103);
    EXPECT_FLOAT_EQ(t->GetFloat(1, 1), 12.0f);
    EXPECT_STREQ(t->GetString(1, 6), "a;b") << "a quoted separator";
    EXPECT_STREQ(t->GetString(3, 6), "two\nlines") << "a quoted cell across lines";
    EXPECT_STREQ(t->GetStringByLabel("back\\slash", "Value"), "x\\y") << "backslashes are plain characters";
    EXPECT_STREQ(t->GetString(4, 6), " lead and trail ");
    EXPECT_EQ(t->GetRow("potion"), 3);
    EXPECT_EQ(t->GetCol("LSID"), 4);

    // "1" is every type at once; "12abc" reads as numbers and text; TRUE only as bool and text.
    EXPECT_TRUE(t->IsCellOfType(3, 1, DataMatrix::kCellInt | DataMatrix::kCellFloat | DataMatrix::kCellBool |
                                          DataMatrix::kCellText));
    EXPECT_TRUE(t->GetBool(3, 1));
    EXPECT_TRUE(t->IsCellOfType(2, 6, DataMatrix::kCellInt | DataMatrix::kCellFloat | DataMatrix::kCellText));
    EXPECT_FALSE(t->IsCellOfType(2, 6, DataMatrix::kCellBool));
    EXPECT_EQ(t->GetInt(2, 6), 12);
    EXPECT_TRUE(t->IsCellOfType(1, 5, DataMatrix::kCellBool | DataMatrix::kCellText));
    EXPECT_FALSE(t->IsCellOfType(1, 5, DataMatrix::kCellInt));
    EXPECT_TRUE(t->IsCellEmpty(3, 4));
    EXPECT_FALSE(t->IsCellOfType(3, 4, DataMatrix::kCellText));
    // Everything up to here was a valid access or a plain type query, and neither may log a
    // complaint.
    EXPECT_EQ(log.Count("Addressed"), 0);

    EXPECT_STREQ(t->GetStringByLabel("potion", "LSID"), "ZALGO!");
    EXPECT_EQ(log.Count("Addressed"), 0) << "an empty text cell by label is silent";
    // "sword_lsid" does not start with a number, so the integer default 666 comes back. The
    // message gives the indexes that the labels resolved to, row 1 and column 4.
    EXPECT_EQ(t->GetIntByLabel("sword", "LSID"), 666);
    EXPECT_TRUE(log.Contains("Addressed cell in matrix data\\test.csv is not of INT TYPE as assumed row 1, col 4"));
    EXPECT_FLOAT_EQ(t->GetFloatByLabel("sword", "Note"), 666.0f);
    EXPECT_TRUE(log.Contains("Addressed cell in matrix data\\test.csv is not of FLOAT TYPE as assumed row 1, col 6"));
    // The cell holds "12", which is no bool spelling. The default is false, so the result looks
    // like a real FALSE cell and only the message tells them apart.
    EXPECT_FALSE(t->GetBool(1, 1));
    EXPECT_TRUE(log.Contains(
        "Addressed cell in matrix data\\test.csv is not of BOOL TYPE as assumed or out of bounds row 1, col 1"));
    // An unknown label is reported twice: once by the row search and once by the lookup that falls
    // back to the default.
    EXPECT_EQ(t->GetIntByLabel("axe", "Value"), 666);
    EXPECT_TRUE(log.Contains("GetRow labeled axe failed in matrix data\\test.csv."));
    EXPECT_TRUE(log.Contains("Addressed cell in matrix data\\test.csv not found, returning default."));
    EXPECT_EQ(t->GetCol("value"), -1) << "labels are case-sensitive";
    EXPECT_TRUE(log.Contains("GetCol labeled value failed in matrix data\\test.csv."));
    EXPECT_EQ(t->GetRow("axe", true), -1);

    // Clearing first lets the next checks compare the whole message list, which also proves that
    // nothing extra was logged.
    log.Clear();
    EXPECT_EQ(t->GetInt(-1, 0), 666);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Addressed  cell -1,0 in matrix data\\test.csv is OOB"});
    log.Clear();
    // Row 5 is the first one past the end of five rows. A text lookup logs two messages here,
    // while the integer lookup above logs one.
    EXPECT_STREQ(t->GetString(5, 0), "ZALGO!");
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"Addressed  cell 5,0 in matrix data\\test.csv is OOB",
                                        "Addressed cell in matrix data\\test.csv is not of STRING TYPE as assumed or "
                                        "out of bounds row 5, col 0"}));
    // A cell outside the grid counts as empty, but unlike a real empty cell it is logged.
    EXPECT_TRUE(t->IsCellEmpty(9, 9));
    EXPECT_TRUE(log.Contains("Addressed cell in matrix data\\test.csv out of bounds"));
}

TEST(DataTables, DefaultsCannotBeChangedThroughTheGetters) {
    RefPtr<DataMatrix> t = LoadTable("a;\n");
    // The getters return references, and a failed lookup returns a reference to the table's own
    // default member. Without const, a caller could overwrite 666 for every later failed lookup on
    // that table. decltype does not evaluate its operand, so these checks perform no lookups.
    static_assert(std::is_same_v<decltype(t->GetInt(0, 0)), const s32&>);
    static_assert(std::is_same_v<decltype(t->GetFloat(0, 0)), const f32&>);
    static_assert(std::is_same_v<decltype(t->GetString(0, 0)), const char* const&>);
    static_assert(std::is_same_v<decltype(t->GetBool(0, 0)), const bool&>);
    static_assert(std::is_same_v<decltype(t->GetIntByLabel("", "")), const s32&>);
    static_assert(std::is_same_v<decltype(t->GetFloatByLabel("", "")), const f32&>);
    static_assert(std::is_same_v<decltype(t->GetStringByLabel("", "")), const char* const&>);
    static_assert(std::is_const_v<decltype(t->m_DefaultInt)> && std::is_const_v<decltype(t->m_DefaultText)>);
    // The table has one cell, so 3, 3 is out of bounds; comparing addresses shows that the default
    // member itself is returned, not a copy.
    EXPECT_EQ(&t->GetInt(3, 3), &t->m_DefaultInt);
    EXPECT_STREQ(t->GetString(3, 3), "ZALGO!");
}

TEST(DataTables, BoolSpellings) {
    RefPtr<DataMatrix> t = LoadTable("v;\nTRUE;\nprawda;\nPrAwDa;\n1;\n1.0;\nFALSE;\nfalsz;\n0;\n0.0;\nyes;\n;\n");
    // The header "v" is row 0, so the first spelling is row 1 and the empty cell is row 11. Case
    // does not matter, and "yes" is not a bool.
    const struct {
        s32 m_Row;
        bool m_IsBool;
        bool m_Value;
    } cases[] = {{1, true, true},   {2, true, true},   {3, true, true},   {4, true, true},
                 {5, true, true},   {6, true, false},  {7, true, false},  {8, true, false},
                 {9, true, false},  {10, false, false}, {11, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(t->IsCellOfType(c.m_Row, 0, DataMatrix::kCellBool), c.m_IsBool) << t->GetString(c.m_Row, 0);
        // For other cells GetBool would return its false default, which says nothing about
        // parsing.
        if (c.m_IsBool) {
            EXPECT_EQ(t->GetBool(c.m_Row, 0), c.m_Value) << t->GetString(c.m_Row, 0);
        }
    }
    EXPECT_TRUE(t->IsCellEmpty(11, 0));
}

TEST(DataTables, RecordsOfDifferentLengthsMakeAMalformedTable) {
    LogCapture log;
    RefPtr<DataMatrix> t = LoadTable("Name;Value;ID;\nsword;1;2;3;\n", "data\\bad.csv");
    EXPECT_TRUE(t->IsMalformed());
    EXPECT_TRUE(log.Contains("Matrix data\\bad.csv possibly malformed since rows are of variable length!"));
    // The header has three cells and the record four. Once the table is flagged, every getter
    // tried here returns its default, even for cell 0, 0, which was read without trouble.
    EXPECT_EQ(t->GetInt(1, 1), 666);
    EXPECT_FLOAT_EQ(t->GetFloat(1, 1), 666.0f);
    EXPECT_STREQ(t->GetString(0, 0), "ZALGO!");
    EXPECT_FALSE(t->GetBool(1, 1));
    EXPECT_EQ(t->GetIntByLabel("sword", "Value"), 666);
    EXPECT_STREQ(t->GetStringByLabel("sword", "Name"), "ZALGO!");
    EXPECT_TRUE(log.Contains("Addressed  matrix data\\bad.csv not loaded"));

    // A short record followed by a compensating long one still flags the table.
    log.Clear();
    // The records hold 3, 2 and 4 cells, nine in total, which is exactly three rows of three.
    // Comparing only the total would miss the fault, so each record's length has to count.
    RefPtr<DataMatrix> shifted = LoadTable("a;b;c;\n1;2;\n3;4;5;6;\n", "data\\shifted.csv");
    EXPECT_EQ(log.Count("possibly malformed"), 1);
    EXPECT_TRUE(shifted->IsMalformed());
    EXPECT_EQ(shifted->GetInt(2, 0), 666);

    // Every record after a short one is out of step: the table is still
    // reported once, by its name.
    log.Clear();
    // Only the second record is short, yet each later one starts at a shifted position; the count
    // of 1 below guards against a message per record.
    RefPtr<DataMatrix> cut = LoadTable("a;b;c;\n1;2;\n3;4;5;\n6;7;8;\n9;10;11;\n", "data\\cut.csv");
    EXPECT_EQ(log.Count("possibly malformed"), 1);
    EXPECT_TRUE(log.Contains("Matrix data\\cut.csv possibly malformed since rows are of variable length!"));
    EXPECT_TRUE(cut->IsMalformed());

    // More records than the cells can fill do not grow the grid past them.
    RefPtr<DataMatrix> sparse = LoadTable(std::string(400, 'x') + ";" + std::string(100, ';') + "\n1;\n2;\n3;\n");
    // The header makes 101 cells, one long text and 100 empty ones, and the other records add
    // three. 104 cells in rows of 101 need two rows, although the text has four records.
    EXPECT_EQ(sparse->GetColCount(), 101);
    EXPECT_EQ(sparse->GetRowCount(), 2);
}

TEST(DataTables, LinesJoinAndEnd) {
    // A line without a final separator continues on the next line.
    RefPtr<DataMatrix> joined = LoadTable("a;b;c\nd;\nx;y;z;\n");
    ASSERT_EQ(joined->GetColCount(), 3);
    // The line break stays in the cell, so "c" and "d" become one text and the first record still
    // has three cells.
    EXPECT_STREQ(joined->GetString(0, 2), "c\nd");
    EXPECT_STREQ(joined->GetString(1, 2), "z");

    // An empty line ends the table; an unfinished record is dropped.
    RefPtr<DataMatrix> cut = LoadTable("a;b;\n1;2;\n\n3;4;\n");
    EXPECT_EQ(cut->GetRowCount(), 2);
    // The quote is never closed, so the separator and line break after it belong to the cell and
    // the record never ends. Only the header remains.
    RefPtr<DataMatrix> unfinished = LoadTable("a;b;\n1;\"2;\n");
    EXPECT_EQ(unfinished->GetRowCount(), 1);

    LogCapture log;
    // The empty first line ends the table before any record, and the later "a;b;" is not read.
    RefPtr<DataMatrix> empty = LoadTable("\na;b;\n", "data\\empty.csv");
    EXPECT_EQ(empty->GetRowCount(), 0);
    EXPECT_EQ(empty->GetInt(0, 0), 666);
    EXPECT_EQ(empty->GetIntByLabel("a", "b"), 666);
    // Each of the two lookups above logs one message, by index and by label alike.
    EXPECT_EQ(log.Count("Addressed  matrix data\\empty.csv not loaded"), 2);
}

TEST(DataTables, LinesLongerThanTheReadBufferKeepEveryCharacter) {
    std::string header = "Name;", row = "item;";
    for (int c = 1; c <= 400; ++c) {
        header += "column_" + std::to_string(c) + ";";
        // Each value follows from its column number, for example 151 gives 1057, so a lost or
        // doubled character shows up as a wrong label or number.
        row += std::to_string(c * 7) + ";";
    }
    // Guards the test itself: shorter names would make the header too short to exercise long
    // lines.
    ASSERT_GT(header.size(), 4000u);
    RefPtr<DataMatrix> t = LoadTable(header + "\n" + row + "\n");
    EXPECT_FALSE(t->IsMalformed());
    ASSERT_EQ(t->GetColCount(), 401);
    for (int c : {1, 150, 151, 152, 299, 400}) EXPECT_EQ(t->GetIntByLabel("item", "column_" + std::to_string(c)), c * 7);
}

TEST(DataTables, ManagerLoadsReloadsAndDefaults) {
    VekTest::MountedFolder folder;
    folder.Write("data\\reload.csv", "k;v;\nr;1;\n");
    LogCapture log;
    MatrixManager* mgr = MatrixManager::Get();
    EXPECT_EQ(mgr->GetName(), "DataMatrixManager");
    EXPECT_EQ(mgr->GetReleaseOrder(), 0);
    EXPECT_EQ(mgr->GetParentCount(), 1) << "in the root's manager group";
    RefPtr<DataMatrix> t(mgr->GetResource("data\\reload.csv", false));
    ASSERT_TRUE(t);
    // Keeps the address of the cell, not just its value, to prove that a reload writes into the
    // same storage and that references held by callers stay valid.
    const s32* cell = &t->GetInt(1, 1);
    EXPECT_EQ(*cell, 1);

    folder.Write("data\\reload.csv", "k;v;\nr;2;\n");
    EXPECT_TRUE(mgr->ReloadResource(t.Get()));
    EXPECT_EQ(&t->GetInt(1, 1), cell) << "same dimensions keep the cells";
    EXPECT_EQ(*cell, 2);
    EXPECT_EQ(t->m_Reloading, 0);

    // The grid grows from 2 by 2 to 3 by 3. Cell 1, 1 lies in both, so it must keep its address
    // through the resize.
    folder.Write("data\\reload.csv", "k;v;w;\nr;3;4;\ns;5;6;\n");
    EXPECT_TRUE(mgr->ReloadResource(t.Get()));
    EXPECT_TRUE(log.Contains("Matrix data\\reload.csv is being resized since dimensions changed in the file"));
    EXPECT_EQ(&t->GetInt(1, 1), cell) << "cells inside both grids stay";
    EXPECT_EQ(t->GetIntByLabel("s", "w"), 6);

    DataMatrix* missing = mgr->GetResource("data\\no_such_table.csv", true);
    ASSERT_NE(missing, nullptr);
    // With the second argument true, a missing file gives the shared null table instead of a null
    // pointer. Its lookups return the usual defaults, and the requested name is not added to the
    // manager.
    EXPECT_EQ(missing->GetName(), "null_matrix");
    EXPECT_TRUE(log.Contains("Resource <data\\no_such_table.csv> not found..."));
    EXPECT_EQ(missing->GetIntByLabel("r", "v"), 666);
    EXPECT_EQ(mgr->FindObject("data\\no_such_table.csv"), nullptr);
    missing->Release();
    missing->Release();
    // Repeated releases must not delete the shared table, so asking for it again has to give the
    // same address.
    EXPECT_EQ(DataMatrix::GetNullMatrix(), missing) << "never freed";
    missing->Release();

    Class* cls = Class::FindClass("MatrixManager");
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(cls->m_GroupProperties.Size(), 1u);
    EXPECT_EQ(DataMatrix::StaticGetClass()->GetResourceManager(), mgr);
}

TEST(DataTables, StringPoolChoiceByLength) {
    MatrixManager::Get();
    LogCapture log;
    // A separate manager, so the pools set up here do not mix with those of the shared one.
    auto pools = std::make_unique<MatrixManager>();
    pools->AddStringPool(2, 5);
    pools->AddStringPool(1, 12);
    pools->AddStringPool(1, 50);
    // The message names 4 bytes as the smallest block, and the request for 2 bytes further down is
    // served from a 4-byte one.
    pools->AddStringPool(1, 3);
    EXPECT_TRUE(log.Contains("Cannot allocate strings shorter than 4 bytes"));
    pools->AddStringPool(0, 8);
    EXPECT_TRUE(log.Contains("MatrixManager::AddStringPool -> Refused a pool of 0 blocks of 8 bytes"));
    auto& byBlock = pools->m_Memory->m_Pools;
    // at throws when no pool has that block size, so a missing pool fails the test instead of
    // reading as "not owned".
    auto in = [&](const char* p, s32 block) { return byBlock.at(block).Owns(p); };
    auto inAny = [&](const char* p) {
        for (auto& e : byBlock)
            if (e.second.Owns(p)) return true;
        return false;
    };

    // The size includes the terminator, and the block starts with a zero byte, so it already reads
    // as an empty string.
    char* four = pools->AllocString(5);
    EXPECT_TRUE(in(four, 5)) << "4 bytes of text take a 5-byte block";
    EXPECT_EQ(four[0], 0);
    char* forty = pools->AllocString(41);
    EXPECT_TRUE(in(forty, 50));
    char* sixty = pools->AllocString(61);
    EXPECT_FALSE(inAny(sixty)) << "no pool fits: heap";
    char* second = pools->AllocString(5);
    EXPECT_TRUE(in(second, 5));
    // four and second hold both 5-byte blocks. The pool is chosen by size before it is checked for
    // room, so this request goes to the heap although the 12-byte pool is still unused.
    char* third = pools->AllocString(5);
    EXPECT_FALSE(inAny(third)) << "a used-up pool sends short texts to the heap, not to the 12-byte pool";
    EXPECT_TRUE(in(pools->AllocString(2), 4));

    pools->FreeString(second);
    // second is handed out again at the same address, so freeing it in the loop below matches this
    // new allocation.
    EXPECT_EQ(pools->AllocString(5), second) << "a freed block is reused first";
    // The list mixes pool blocks with heap memory, and FreeString has to tell from the pointer
    // which kind it was given.
    for (char* p : {four, forty, sixty, second, third}) pools->FreeString(p);

    // Replacing a pool keeps blocks of the old one valid.
    char* old = pools->AllocString(12);
    std::strcpy(old, "still here");
    // Takes over the entry for 12-byte blocks while old is still in use. The new pool does not own
    // old, yet its text must stay readable and FreeString must still accept it.
    pools->AddStringPool(4, 12);
    EXPECT_FALSE(in(old, 12));
    EXPECT_STREQ(old, "still here");
    pools->FreeString(old);
}

TEST(DataTables, TableOutlivesItsManager) {
    VekTest::MountedFolder folder;
    // The long text has 33 characters and a terminator, so it fits the 50-byte blocks added below
    // despite what it says.
    folder.Write("data\\outlive.csv", "k;Value;\nrow;a longer text than any pool block;\n");
    MatrixManager::Get()->AddStringPool(10, 50);
    RefPtr<DataMatrix> t(MatrixManager::Get()->GetResource("data\\outlive.csv", false));
    // The table is still referenced here. It must lose its parent link but keep its cell texts,
    // whose memory therefore cannot end with the manager.
    delete MatrixManager::Get();
    EXPECT_EQ(t->GetParentCount(), 0);
    EXPECT_STREQ(t->GetStringByLabel("row", "Value"), "a longer text than any pool block");
    // Drops the last reference, so the table frees its texts after the manager that loaded it has
    // gone.
    t = nullptr;
    EXPECT_EQ(MatrixManager::Get()->GetResourceCount(), 0u) << "a new manager on the next use";
}

}  // namespace
