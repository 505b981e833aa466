#pragma once
// A semicolon-separated table loaded as a resource and read cell by cell, by
// index or by row label (column 0) and column label (row 0). Every cell is
// parsed once into each type it can be read as. A read that cannot be served
// logs a warning and answers the table's default (666, 666.0, "ZALGO!",
// false); the getters hand out references that callers cannot write through.

#include "engine/core/resources/matrix_memory.h"
#include "engine/core/resources/resource.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vek {

class DataMatrix : public Resource {
    VEK_DECLARE_CLASS(DataMatrix)
    using Cell = MatrixCell;
    enum CellType : u8 {
        kCellText = 1,
        kCellInt = 2,
        kCellFloat = 4,
        kCellBool = 8,
        kCellEmpty = 16,
    };

    explicit DataMatrix(const VekString& name);
    ~DataMatrix() override;
    // The shared null matrix is never deleted.
    void DeleteThis() override;

    // Never fails: an empty file gives a table of 0 rows.
    bool Load(File* file) override;

    const s32& GetInt(s32 row, s32 col);
    const f32& GetFloat(s32 row, s32 col);
    const char* const& GetString(s32 row, s32 col);
    const bool& GetBool(s32 row, s32 col);
    const s32& GetIntByLabel(std::string_view rowLabel, std::string_view colLabel);
    const f32& GetFloatByLabel(std::string_view rowLabel, std::string_view colLabel);
    // An empty or non-text cell answers the default without a message.
    const char* const& GetStringByLabel(std::string_view rowLabel, std::string_view colLabel);

    // The first row whose column-0 cell is a text equal to the label; -1 when none.
    s32 GetRow(std::string_view label, bool quiet = false);
    // The first column whose row-0 cell is a text equal to the label; -1 when none.
    s32 GetCol(std::string_view label);
    // All the asked type flags are set on the cell.
    bool IsCellOfType(s32 row, s32 col, u8 types);
    bool IsCellEmpty(s32 row, s32 col);

    // The shared empty table "null_matrix", one reference added per call.
    static DataMatrix* GetNullMatrix();

    s32 GetRowCount() const { return m_Rows; }
    s32 GetColCount() const { return m_Cols; }
    bool IsMalformed() const { return m_Malformed != 0; }

    // Set by the manager's reload while Load runs.
    u8 m_Reloading = 0;
    VekString m_TableName;
    // Row after row, m_Cols cells each.
    std::vector<Cell*> m_Cells;
    s32 m_Rows = -1;
    s32 m_Cols = -1;
    const s32 m_DefaultInt = 666;
    const f32 m_DefaultFloat = 666.0f;
    const char* const m_DefaultText = "ZALGO!";
    const bool m_DefaultBool = false;
    // Records of different lengths; all typed reads then answer defaults.
    u8 m_Malformed = 0;

private:
    struct LabelHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    // Label -> first row (column) with it.
    typedef std::unordered_map<VekString, s32, LabelHash, std::equal_to<>> LabelIndex;

    const Cell* CellOfType(s32 row, s32 col, u8 type, const char* typeMessage);
    const Cell* CellByLabel(std::string_view rowLabel, std::string_view colLabel, u8 type, const char* typeMessage);
    Cell* At(s32 row, s32 col) const { return m_Cells[size_t(row) * size_t(m_Cols) + size_t(col)]; }
    bool IsLoaded() const { return m_Rows >= 1 && m_Cols >= 1; }
    void LogNotLoaded() const;
    void LogOutOfBounds(s32 row, s32 col) const;
    // Loaded and no negative index; logs why not.
    bool IsAddressable(s32 row, s32 col) const;
    s32 FindLabel(const LabelIndex& index, std::string_view label, const char* failFormat, bool quiet);
    void ResizeGrid(s32 rows, s32 cols);
    void FillCell(Cell* cell, const VekString& text);
    void IndexLabels();

    std::shared_ptr<MatrixMemory> m_Memory;
    // Rebuilt by every load.
    LabelIndex m_RowLabels;
    LabelIndex m_ColLabels;
    bool m_IsNullMatrix = false;
};

}  // namespace Vek
