/*
 * Turns the rows of a translation table into one output file on disk. WriteLanguageFile picks the
 * rows of a single file name and passes text with plain line feeds to the LanguageFileWriter,
 * which converts them and writes through the DiskFile it holds from construction until Close. A
 * writer that is not open drops the text without an error, so a caller who cares checks IsOpen
 * first.
 */
#include "engine/core/resources/language_file_writer.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/text_utils.h"

namespace Vek {

bool IsStringFileName(const VekString& name) {
    static const VekString kExtension = ".utf8";
    // The size test keeps the subtraction from wrapping below zero: ".utf8" alone is refused,
    // while "a.utf8" is compared from position 1.
    return name.size() > kExtension.size() &&
           name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0;
}

LanguageFileWriter::LanguageFileWriter(const VekString& fileName, const VekString& diskPath)
    : m_FileName(fileName), m_File(DiskFile::Create(diskPath, "wb")) {}

LanguageFileWriter::~LanguageFileWriter() { Close(); }

bool LanguageFileWriter::IsOpen() const { return m_File && m_File->IsOpen(); }

void LanguageFileWriter::Write(const VekString& text) {
    if (!IsOpen()) return;
    const VekString stored = ReplaceAll(text, "\n", "\r\n");
    m_File->Write(stored.data(), u32(stored.size()));
}

void LanguageFileWriter::Close() {
    if (!m_File) return;
    m_File->Release();
    // Cleared so that the destructor, which calls Close again, does not release the file twice.
    m_File = nullptr;
}

void WriteLanguageFile(const VekString& fileName, LanguageFileWriter& writer, const CsvTable& table,
                       const TranslationColumns& columns) {
    const bool stringFile = IsStringFileName(fileName);
    VekString section;
    for (size_t r = table.m_FirstDataRow; r < table.m_Rows.size(); ++r) {
        const CsvRow& row = table.m_Rows[r];
        if (row[size_t(columns.m_File)] != fileName) continue;
        const VekString& translation = row[size_t(columns.m_Translation)];
        if (!stringFile) {
            writer.Write(translation);
            continue;
        }
        const VekString& rowSection = row[size_t(columns.m_Section)];
        // The section starts empty, so rows with an empty section at the top get no header. A
        // section that returns after another one gets its header again.
        if (rowSection != section) {
            section = rowSection;
            writer.Write("\n## " + section + "\n\n");
        }
        const VekString& id = row[size_t(columns.m_StringId)];
        if (id.empty() || translation.empty()) continue;
        const VekString& comment = row[size_t(columns.m_Comment)];
        if (!comment.empty()) writer.Write("# " + comment + "\n");
        writer.Write(id + " = \"" + translation + "\"\n");
    }
}

}  // namespace Vek
