/*
 * Splits comma-separated text into rows of cells and finds columns by header name. Load reads the
 * file and hands its text to Parse, which moves one cursor through it row by row and checks each
 * width against the header. A failed load or parse leaves no rows, just the error text and flag,
 * so a column lookup then finds nothing.
 */
#include "engine/core/resources/csv_table.h"

#include "engine/core/files/disk_file.h"

#include <cstdio>

namespace Vek {

namespace {

// Drops blank lines, which would otherwise become rows of one empty cell.
void SkipLineEnds(TextCursor& cursor) {
    while (cursor.Left() >= 2 && cursor.m_Pos[0] == '\r' && cursor.m_Pos[1] == '\n') cursor.m_Pos += 2;
}

}  // namespace

CsvRow ParseCsvRow(TextCursor& cursor) {
    enum { kOutside, kInside, kAfterQuote } state = kOutside;
    // Starts with one cell, so "a," gives "a" and an empty cell.
    CsvRow row(1);
    while (!cursor.AtEnd()) {
        char c = *cursor.m_Pos;
        if (state == kInside) {
            if (c == '"')
                state = kAfterQuote;
            else
                row.back() += c;
            ++cursor.m_Pos;
            continue;
        }
        if (state == kAfterQuote) {
            // A quote right after a closing one is a literal quote and reopens the quoted stretch.
            if (c == ',' || c == '"') {
                if (c == ',')
                    row.emplace_back();
                else
                    row.back() += '"';
                state = c == ',' ? kOutside : kInside;
                ++cursor.m_Pos;
                continue;
            }
            // Other characters after the closing quote are handled below as unquoted text,
            // including the CR LF that ends the row.
            state = kOutside;
        }
        if (c == '\r' && cursor.PeekAt(1) == '\n') {
            cursor.m_Pos += 2;
            break;
        }
        if (c == ',')
            row.emplace_back();
        else if (c == '"')
            state = kInside;
        else
            row.back() += c;
        ++cursor.m_Pos;
    }
    return row;
}

bool CsvTable::Load(const VekString& path) {
    DiskFile* file = DiskFile::Create(path, "rb");
    if (!file->IsOpen()) {
        file->Release();
        m_Rows.clear();
        m_ErrorText = "Could not open file " + path;
        m_ErrorFlag |= 1;
        return false;
    }
    VekString text = file->ReadToEnd();
    file->Release();
    // Left in place, the byte order mark would be part of the first header cell and FindColumn
    // would miss that name.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return Parse(text);
}

bool CsvTable::Parse(const VekString& text) {
    m_ErrorText.clear();
    m_Rows.clear();
    m_ErrorFlag = 0;
    m_FirstDataRow = 1;
    TextCursor cursor(text);
    SkipLineEnds(cursor);
    if (cursor.AtEnd()) {
        m_ErrorText = "No data in file";
        m_ErrorFlag |= 1;
        return false;
    }
    m_Rows.push_back(ParseCsvRow(cursor));
    SkipLineEnds(cursor);
    const size_t columns = m_Rows.front().size();
    while (!cursor.AtEnd()) {
        m_Rows.push_back(ParseCsvRow(cursor));
        const size_t cells = m_Rows.back().size();
        if (cells != columns) {
            char message[128];
            // The header counts as 0 here, so the first data row is reported as 1; skipped blank
            // lines are not counted.
            std::snprintf(message, sizeof message, "Line %u: Inconsistent number of columns (%u instead of %u)",
                          unsigned(m_Rows.size() - 1), unsigned(cells), unsigned(columns));
            m_ErrorText = message;
            m_ErrorFlag |= 1;
            m_Rows.clear();
            return false;
        }
        SkipLineEnds(cursor);
    }
    return true;
}

s32 CsvTable::FindColumn(const VekString& name) const {
    if (m_Rows.empty()) return -1;
    const CsvRow& header = m_Rows.front();
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return s32(i);
    return -1;
}

}  // namespace Vek
