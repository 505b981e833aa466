#pragma once
// Writing the string files of an imported translation table.

#include "engine/core/resources/csv_table.h"

namespace Vek {

class DiskFile;

// The table's columns the writer reads.
struct TranslationColumns {
    s32 m_StringId = -1;
    s32 m_Translation = -1;
    s32 m_File = -1;
    s32 m_Section = -1;
    s32 m_Comment = -1;
};

// A name longer than 5 characters ending with ".utf8".
bool IsStringFileName(const VekString& name);

// One output file. Line feeds are stored as CR LF, as text files of the
// language packages have them.
class LanguageFileWriter {
public:
    LanguageFileWriter(const VekString& fileName, const VekString& diskPath);
    ~LanguageFileWriter();
    LanguageFileWriter(const LanguageFileWriter&) = delete;
    LanguageFileWriter& operator=(const LanguageFileWriter&) = delete;

    bool IsOpen() const;
    void Write(const VekString& text);
    void Close();

    // As written in the table.
    VekString m_FileName;
    DiskFile* m_File = nullptr;
};

// Writes the rows of the table whose File cell is the name: string files as
// "## section" headers, "# comment" lines and id = "translation" statements;
// any other file as its translations one after the other.
void WriteLanguageFile(const VekString& fileName, LanguageFileWriter& writer, const CsvTable& table,
                       const TranslationColumns& columns);

}  // namespace Vek
