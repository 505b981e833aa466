#pragma once
// A comma-separated table as spreadsheets save it: rows end with CR LF, a
// bare LF is cell content, quoted stretches may hold "," and CR LF, and a
// doubled quote inside them is one quote.

#include "engine/core/resources/text_reader.h"

#include <vector>

namespace Vek {

typedef std::vector<VekString> CsvRow;

// Reads one row from the cursor and moves past its CR LF.
CsvRow ParseCsvRow(TextCursor& cursor);

class CsvTable {
public:
    // Reads a file from disk; on failure the error flag is set and the error
    // text says why.
    bool Load(const VekString& path);
    // Every row must have as many cells as the header row.
    bool Parse(const VekString& text);
    bool Failed() const { return (m_ErrorFlag & 1) != 0; }
    // The first header cell equal to the name, or -1.
    s32 FindColumn(const VekString& name) const;

    VekString m_ErrorText;
    // The header row first.
    std::vector<CsvRow> m_Rows;
    u32 m_FirstDataRow = 1;
    u8 m_ErrorFlag = 0;
};

}  // namespace Vek
