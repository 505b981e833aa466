/*
 * Loads a semicolon-separated table into a grid of cells and answers reads by index or by label.
 * Load splits the text into records, locks the shared cell memory, sizes the grid, stores the
 * readings each text allows and rebuilds the label indexes. The typed getters check a cell's type
 * flags and return a reference into the cell, or to the table's default. A reload reuses cells
 * present in both the old and new dimensions, so references to them stay valid and show the new
 * values. Cells and their texts come from the memory object and go back to it under its mutex.
 */
#include "engine/core/resources/data_matrix.h"

#include "engine/core/files/file.h"
#include "engine/core/files/text_utils.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/log.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/tokenizer.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace Vek {

VEK_IMPLEMENT_CLASS(DataMatrix, "DataMatrix",
                    ClassSpec<DataMatrix>()
                        .ByName()
                        .Manager([]() -> ResourceManagerBase* { return MatrixManager::Get(); })
                        .Base<Resource>())

namespace {

// Compared with text already raised to upper case, so entries must be upper case. IsAnyOf accepts
// arrays of exactly four.
const char* const kTrueTexts[] = {"PRAWDA", "TRUE", "1", "1.0"};
const char* const kFalseTexts[] = {"FALSZ", "FALSE", "0", "0.0"};

// The records of a table file: runs of physical lines that end with ";"
// outside quotes, split into cells.
struct ParsedTable {
    std::vector<VekString> m_Cells;
    s32 m_Records = 0;
    s32 m_Cols = 0;
    bool m_Malformed = false;
};

// Joins physical lines into records and appends their cells to one flat list.
void ParseTable(const VekString& data, const VekString& tableName, ParsedTable& out) {
    typedef boost::escaped_list_separator<char> Separator;
    typedef boost::tokenizer<Separator> Tokenizer;
    const Separator separator('\\', ';', '"');
    std::istringstream in(data);
    VekString line, record;
    bool inQuotes = false;
    // An empty line or the end of the file ends the table; an unfinished
    // record is dropped.
    while (GetLine(in, line) && !line.empty()) {
        // The quote state carries over from line to line, so a quoted cell may span several.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) inQuotes = !inQuotes;
        // Doubled, every backslash reaches the tokenizer as a literal one, so
        // its escapes never apply and it never fails.
        boost::replace_all(line, "\\", "\\\\");
        record += line;
        if (inQuotes || record.back() != ';') {
            // The line break stays as cell content: the lines a;b and c; form one record whose
            // second cell is b, a newline and c.
            record += '\n';
            continue;
        }
        size_t before = out.m_Cells.size();
        Tokenizer tokens(record, separator);
        for (const VekString& cell : tokens) out.m_Cells.push_back(cell);
        // The empty cell after the final ";".
        if (out.m_Cells.size() > before) out.m_Cells.pop_back();
        ++out.m_Records;
        if (out.m_Records == 1) {
            // The first record fixes the width. Later ones are checked by the running total: with
            // 3 columns, a second record of 2 cells makes 5, which 3 does not divide.
            out.m_Cols = s32(out.m_Cells.size());
        } else if (out.m_Cols > 0 && out.m_Cells.size() % size_t(out.m_Cols) != 0 && !out.m_Malformed) {
            // Once per table: every record after a short one is out of step too.
            Log(kLogWarning, "Matrix %s possibly malformed since rows are of variable length!", tableName.c_str());
            out.m_Malformed = true;
        }
        record.clear();
    }
}

bool IsAnyOf(const VekString& text, const char* const (&list)[4]) {
    for (const char* candidate : list)
        if (text == candidate) return true;
    return false;
}

}  // namespace

DataMatrix::DataMatrix(const VekString& name) : Resource(name), m_TableName(name) {}

DataMatrix::~DataMatrix() {
    // A table that never went through Load has no memory object and no cells to give back.
    if (!m_Memory) return;
    std::lock_guard<std::mutex> lock(m_Memory->m_Mutex);
    for (Cell* cell : m_Cells) {
        // The text goes first, because the pointer to it is held in the cell.
        m_Memory->FreeString(cell->m_Text);
        m_Memory->FreeCell(cell);
    }
}

void DataMatrix::DeleteThis() {
    if (m_IsNullMatrix) {
        // Puts the count back to 0, so the next GetNullMatrix call starts counting afresh on the
        // same instance.
        m_RefCount = 0;
        return;
    }
    Resource::DeleteThis();
}

DataMatrix* DataMatrix::GetNullMatrix() {
    // Never freed: holders may release it at any point until exit.
    static DataMatrix* const s_Null = [] {
        // Load is not run on it here, so its dimensions stay -1, its label indexes stay empty and
        // typed reads answer the defaults.
        auto* matrix = new DataMatrix("null_matrix");
        matrix->m_IsNullMatrix = true;
        return matrix;
    }();
    s_Null->AddRef();
    s_Null->m_Malformed = 1;
    return s_Null;
}

bool DataMatrix::Load(File* file) {
    m_TableName = GetName();
    // Taken once and kept across reloads, so cells return to the memory object they came from.
    if (!m_Memory) m_Memory = MatrixManager::Get()->m_Memory;
    ParsedTable parsed;
    // A null file parses as nothing and ends as a table of 0 rows.
    if (file) ParseTable(file->ReadToEnd(), m_TableName, parsed);
    if (parsed.m_Malformed) m_Malformed = 1;

    s32 cols = parsed.m_Cols;
    // Short records can lower this count below: 3 records of 3, 1 and 1 cells hold 5 cells, which
    // gives min(3, 2) = 2 rows of 3.
    s32 rows = parsed.m_Records;
    // Records longer than the first cannot make the grid outgrow the cells
    // the file holds.
    if (cols > 0) rows = s32(std::min<size_t>(size_t(rows), (parsed.m_Cells.size() + size_t(cols) - 1) / size_t(cols)));
    else rows = 0;

    // Parsing is done by now, so the lock covers just the cell work. ResizeGrid and FillCell
    // allocate and free without locking and rely on this.
    std::lock_guard<std::mutex> lock(m_Memory->m_Mutex);
    ResizeGrid(rows, cols);
    // FillCell only adds flags, so those of the previous content have to go first. Cells past the
    // end of the data keep type 0, which is not even the empty flag.
    for (Cell* cell : m_Cells) cell->m_Type = 0;
    size_t filled = std::min(parsed.m_Cells.size(), m_Cells.size());
    for (size_t i = 0; i < filled; ++i) FillCell(m_Cells[i], parsed.m_Cells[i]);
    // Has to follow the filling, since it reads the cells' flags and texts.
    IndexLabels();
    m_Reloading = 0;
    return true;
}

// The first load makes a new grid. A later one with other dimensions keeps the cells whose row and
// column still exist, frees the others and adds new ones where the grid grew.
void DataMatrix::ResizeGrid(s32 rows, s32 cols) {
    size_t count = size_t(rows) * size_t(cols);
    // -1 marks a table never loaded; one loaded from an empty file has 0 rows and takes the other
    // branch.
    if (m_Rows < 0) {
        m_Cells.resize(count);
        for (Cell*& cell : m_Cells) cell = m_Memory->NewCell();
    } else if (rows != m_Rows || cols != m_Cols) {
        Log(kLogWarning, "Matrix %s is being resized since dimensions changed in the file", m_TableName.c_str());
        std::vector<Cell*> grid(count, nullptr);
        for (s32 r = 0; r < m_Rows; ++r) {
            for (s32 c = 0; c < m_Cols; ++c) {
                Cell* old = At(r, c);
                if (r < rows && c < cols) {
                    // Moving the pointer, not the content, keeps the cell's address and so the
                    // references handed out by the getters. Going from 2 to 3 columns, cell 1,0
                    // moves from index 2 to 3.
                    grid[size_t(r) * size_t(cols) + size_t(c)] = old;
                } else {
                    m_Memory->FreeString(old->m_Text);
                    m_Memory->FreeCell(old);
                }
            }
        }
        for (Cell*& cell : grid)
            if (!cell) cell = m_Memory->NewCell();
        m_Cells.swap(grid);
    }
    // Set last, because At needs the old column count while the old grid is walked.
    m_Rows = rows;
    m_Cols = cols;
}

// One cell can carry several flags: "1" is text, int, float and bool, while "1.5" is text, int 1
// and float 1.5. A leading number is enough, so "12abc" has the int 12.
void DataMatrix::FillCell(Cell* cell, const VekString& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    long number = std::strtol(begin, &end, 10);
    if (end != begin) {
        // Where long has 64 bits the number may not fit s32: 3000000000 becomes 2147483647.
        cell->m_Int = s32(std::clamp<long>(number, INT_MIN, INT_MAX));
        cell->m_Type |= kCellInt;
    }
    float real = std::strtof(begin, &end);
    if (end != begin) {
        cell->m_Float = real;
        cell->m_Type |= kCellFloat;
    }
    VekString upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (IsAnyOf(upper, kTrueTexts)) {
        cell->m_Bool = true;
        cell->m_Type |= kCellBool;
    } else if (IsAnyOf(upper, kFalseTexts)) {
        cell->m_Bool = false;
        cell->m_Type |= kCellBool;
    }
    // An empty cell gets no text flag, so GetString answers the default for it, not an empty
    // string.
    if (text.empty()) {
        cell->m_Type |= kCellEmpty;
        return;
    }
    // A char pointer that a caller copied earlier ends its life here; the reference from GetString
    // follows to the new text.
    m_Memory->FreeString(cell->m_Text);
    char* copy = m_Memory->AllocString(s32(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    cell->m_Text = copy;
    cell->m_Type |= kCellText;
}

// emplace keeps the existing entry, so a repeated label leads to its lowest row or column.
void DataMatrix::IndexLabels() {
    m_RowLabels.clear();
    m_ColLabels.clear();
    // At(r, 0) and At(0, c) need at least one row and one column.
    if (!IsLoaded()) return;
    for (s32 r = 0; r < m_Rows; ++r)
        if (At(r, 0)->m_Type & kCellText) m_RowLabels.emplace(At(r, 0)->m_Text, r);
    for (s32 c = 0; c < m_Cols; ++c)
        if (At(0, c)->m_Type & kCellText) m_ColLabels.emplace(At(0, c)->m_Text, c);
}

void DataMatrix::LogNotLoaded() const { Log(kLogWarning, "Addressed  matrix %s not loaded", m_TableName.c_str()); }

// Reports a malformed table as not loaded, since its cells may sit in the wrong columns.
bool DataMatrix::IsCellOfType(s32 row, s32 col, u8 types) {
    if (!IsLoaded() || m_Malformed) {
        LogNotLoaded();
        return false;
    }
    if (row < 0 || col < 0 || row >= m_Rows || col >= m_Cols) {
        LogOutOfBounds(row, col);
        return false;
    }
    return (At(row, col)->m_Type & types) == types;
}

// Checks the lower bounds; the upper ones are left to the callers, which answer them differently.
bool DataMatrix::IsAddressable(s32 row, s32 col) const {
    if (!IsLoaded()) {
        LogNotLoaded();
        return false;
    }
    if (row < 0 || col < 0) {
        LogOutOfBounds(row, col);
        return false;
    }
    return true;
}

void DataMatrix::LogOutOfBounds(s32 row, s32 col) const {
    Log(kLogWarning, "Addressed  cell %d,%d in matrix %s is OOB", row, col, m_TableName.c_str());
}

bool DataMatrix::IsCellEmpty(s32 row, s32 col) {
    if (!IsAddressable(row, col)) return false;
    if (row >= m_Rows || col >= m_Cols) {
        Log(kLogWarning, "Addressed cell in matrix %s out of bounds", m_TableName.c_str());
        // Past the last row or column counts as empty, whereas a negative index or an unloaded
        // table answers false.
        return true;
    }
    return (At(row, col)->m_Type & kCellEmpty) != 0;
}

// A null result makes the getters answer the default. An index past the end logs twice, in
// IsCellOfType and again with typeMessage.
const DataMatrix::Cell* DataMatrix::CellOfType(s32 row, s32 col, u8 type, const char* typeMessage) {
    if (!IsAddressable(row, col)) return nullptr;
    if (IsCellOfType(row, col, type)) return At(row, col);
    return LogFailure(kLogWarning, typeMessage, m_TableName.c_str(), row, col);
}

const s32& DataMatrix::GetInt(s32 row, s32 col) {
    const Cell* cell = CellOfType(
        row, col, kCellInt, "Addressed cell in matrix %s is not of INT TYPE as assumed or out of bounds row %d, col %d");
    // Both operands must keep the same type; otherwise the conditional makes a temporary and the
    // returned reference dangles.
    return cell ? cell->m_Int : m_DefaultInt;
}

const f32& DataMatrix::GetFloat(s32 row, s32 col) {
    const Cell* cell = CellOfType(
        row, col, kCellFloat,
        "Addressed cell in matrix %s is not of FLOAT TYPE or out of bounds as assumed row %d, col %d");
    return cell ? cell->m_Float : m_DefaultFloat;
}

const char* const& DataMatrix::GetString(s32 row, s32 col) {
    const Cell* cell = CellOfType(
        row, col, kCellText,
        "Addressed cell in matrix %s is not of STRING TYPE as assumed or out of bounds row %d, col %d");
    return cell ? cell->m_Text : m_DefaultText;
}

const bool& DataMatrix::GetBool(s32 row, s32 col) {
    const Cell* cell = CellOfType(
        row, col, kCellBool, "Addressed cell in matrix %s is not of BOOL TYPE as assumed or out of bounds row %d, col %d");
    return cell ? cell->m_Bool : m_DefaultBool;
}

s32 DataMatrix::FindLabel(const LabelIndex& index, std::string_view label, const char* failFormat, bool quiet) {
    // A malformed table has no usable label cells.
    if (IsLoaded() && m_Malformed) {
        LogNotLoaded();
    } else {
        auto it = index.find(label);
        if (it != index.end()) return it->second;
    }
    // failFormat must take the label's length, the label and the table name in that order. The
    // length is needed because a string_view need not end in a null.
    if (!quiet) Log(kLogWarning, failFormat, int(label.size()), label.data(), m_TableName.c_str());
    return -1;
}

s32 DataMatrix::GetRow(std::string_view label, bool quiet) {
    return FindLabel(m_RowLabels, label, "GetRow labeled %.*s failed in matrix %s.", quiet);
}

s32 DataMatrix::GetCol(std::string_view label) {
    return FindLabel(m_ColLabels, label, "GetCol labeled %.*s failed in matrix %s.", false);
}

const DataMatrix::Cell* DataMatrix::CellByLabel(std::string_view rowLabel, std::string_view colLabel, u8 type,
                                                const char* typeMessage) {
    if (!IsLoaded()) {
        LogNotLoaded();
        return nullptr;
    }
    // Both labels are looked up before the test, so two wrong labels are both reported.
    s32 row = GetRow(rowLabel, false);
    s32 col = GetCol(colLabel);
    if (row < 0 || col < 0)
        return LogFailure(kLogWarning, "Addressed cell in matrix %s not found, returning default.",
                          m_TableName.c_str());
    if (IsCellOfType(row, col, type)) return At(row, col);
    // GetStringByLabel passes null to stay silent here.
    if (typeMessage) Log(kLogWarning, typeMessage, m_TableName.c_str(), row, col);
    return nullptr;
}

const s32& DataMatrix::GetIntByLabel(std::string_view rowLabel, std::string_view colLabel) {
    const Cell* cell = CellByLabel(rowLabel, colLabel, kCellInt,
                                   "Addressed cell in matrix %s is not of INT TYPE as assumed row %d, col %d");
    return cell ? cell->m_Int : m_DefaultInt;
}

const f32& DataMatrix::GetFloatByLabel(std::string_view rowLabel, std::string_view colLabel) {
    const Cell* cell = CellByLabel(rowLabel, colLabel, kCellFloat,
                                   "Addressed cell in matrix %s is not of FLOAT TYPE as assumed row %d, col %d");
    return cell ? cell->m_Float : m_DefaultFloat;
}

const char* const& DataMatrix::GetStringByLabel(std::string_view rowLabel, std::string_view colLabel) {
    const Cell* cell = CellByLabel(rowLabel, colLabel, kCellText, nullptr);
    return cell ? cell->m_Text : m_DefaultText;
}

}  // namespace Vek
