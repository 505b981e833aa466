/*
 * Turns a translator's CSV table into string files on disk and reports the outcome. The import
 * finds the required columns, sorts the File cells into accepted, ignored and refused, and asks
 * before overwriting. It then writes each accepted file under a temporary name and moves it over
 * its target. Only after the moves are the string files validated, and problems go to a report
 * file that the final message names. The steps share parallel lists of writers and disk paths,
 * matched by index.
 */
#include "engine/core/resources/translation_importer.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/user_files.h"
#include "engine/core/resources/csv_table.h"
#include "engine/core/resources/language_file_validator.h"
#include "engine/core/resources/language_file_writer.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"

#include <boost/filesystem.hpp>

#include <memory>
#include <set>

namespace Vek {

const char* const kTranslationReportFile = "translation_import_report.txt";

namespace {

// SplitLanguagePath compares the first 5 characters with this prefix, so its literal 5 must change
// along with the text.
const char* const kLanguageFolderPrefix = "lang_";

s32 ShowSystemMessageBox(const VekString& caption, const VekString& text, s32 buttons, s32 icon) {
    Root::Get()->Log(kLogInfo, "Vek::ImportTranslationCsv -> %s: %s", caption.c_str(), text.c_str());
    auto show = GetRootHooks().m_ShowSystemMessageBox;
    // With no hook installed the answer is never OK, so an import that would overwrite files stops
    // at its question.
    return show ? show(caption, text, buttons, icon) : kSystemBoxAnswerOther;
}

void ShowError(const VekString& text) { ShowSystemMessageBox("Error", text, kSystemBoxOk, kSystemBoxIconError); }

VekString Lowered(VekString text) {
    StringToLower(text);
    return text;
}

// "lang_xx\name" (or with "/"): exactly one language folder and one plain
// file name below it. Anything else could reach outside the folder.
bool SplitLanguagePath(const VekString& cell, VekString& folder, VekString& name) {
    size_t separator = cell.find_first_of("\\/");
    // Exactly one separator is allowed: "lang_xx/ui.utf8" splits into "lang_xx" and "ui.utf8",
    // while "lang_xx/a/ui.utf8" is refused.
    if (separator == VekString::npos || cell.find_first_of("\\/", separator + 1) != VekString::npos) return false;
    folder = cell.substr(0, separator);
    name = cell.substr(separator + 1);
    // Letter case is ignored, so "LANG_xx" passes. The bare prefix "lang_" fails the length test
    // because it names no language.
    if (Lowered(folder).compare(0, 5, kLanguageFolderPrefix) != 0 || folder.size() <= 5) return false;
    if (name.empty() || name == "." || name == "..") return false;
    // On Windows a colon in a path marks a drive or an alternate data stream.
    return folder.find(':') == VekString::npos && name.find(':') == VekString::npos;
}

// The table's File cells sorted into the files to write, the cells that name
// no string file while "-all_files" is off (ignored, as the table asks for
// nothing else) and the cells that would write outside the language folder
// (refused, with the reason).
struct OutputFiles {
    std::set<VekString> m_Accepted;
    std::vector<VekString> m_Ignored;
    std::vector<std::pair<VekString, VekString>> m_Refused;
};

OutputFiles SelectOutputFiles(const CsvTable& table, s32 fileColumn, bool allFiles) {
    // Many rows name the same file; the set keeps each cell once. It also sorts them, so "first"
    // below means first in sort order, not in table order: with lang_fr\a.utf8 above
    // lang_de\b.utf8 in the table, lang_de is chosen and the other cell refused.
    std::set<VekString> cells;
    for (size_t r = table.m_FirstDataRow; r < table.m_Rows.size(); ++r)
        if (const VekString& cell = table.m_Rows[r][size_t(fileColumn)]; !cell.empty()) cells.insert(cell);
    OutputFiles out;
    std::vector<VekString> written;
    for (const VekString& cell : cells)
        (allFiles || IsStringFileName(cell) ? written : out.m_Ignored).push_back(cell);
    // The language folder is the one named by the first cell that is written.
    VekString languageFolder;
    // If no cell splits properly, the folder stays empty and the loop below refuses all of them.
    for (const VekString& cell : written) {
        VekString folder, name;
        if (SplitLanguagePath(cell, folder, name)) {
            languageFolder = Lowered(folder);
            break;
        }
    }
    for (const VekString& cell : written) {
        VekString folder, name;
        if (!SplitLanguagePath(cell, folder, name) || Lowered(folder) != languageFolder)
            out.m_Refused.emplace_back(cell, "not inside the language folder '" + languageFolder + "'");
        else
            out.m_Accepted.insert(cell);
    }
    return out;
}

// The report in the user's folder, as a whole path the message can name.
VekString ReportPath() {
    const boost::filesystem::path path = boost::filesystem::absolute(UserFilePath(kTranslationReportFile).c_str());
    return path.lexically_normal().string();
}

void AppendToReport(const VekString& text) {
    // Opened for appending and closed again on each call, so the file comes into being with the
    // first entry, and an import with nothing to report leaves none.
    DiskFile* report = DiskFile::Create(ReportPath(), "ab");
    report->Write(text.data(), u32(text.size()));
    report->Release();
}

// Writing, moving and cleaning up all take the name from here, so they agree on it. It lies in the
// target's own folder.
VekString TemporaryPath(const VekString& diskPath) { return diskPath + ".tmp"; }

}  // namespace

bool IsCsvPath(const VekString& text) {
    // The size test comes first because size() - 4 would wrap around for a shorter text.
    return text.size() >= 4 && Lowered(text.substr(text.size() - 4)) == ".csv";
}

void ImportTranslationCsv(const VekString& path, bool allFiles) {
    Root::Get()->Log(kLogInfo, "CSV Importer started with arg: %s", path.c_str());
    CsvTable table;
    if (!table.Load(path)) {
        ShowError("Failed to process file '" + path + "'\n\n" + table.m_ErrorText);
        return;
    }
    TranslationColumns columns;
    // Each entry pairs a heading with the field that receives its index. The first missing heading
    // ends the import before any output is touched, so later code can use every index without
    // checking for -1.
    const std::pair<const char*, s32*> required[] = {{"String ID", &columns.m_StringId},
                                                     {"Translation", &columns.m_Translation},
                                                     {"File", &columns.m_File},
                                                     {"Section", &columns.m_Section},
                                                     {"Comment", &columns.m_Comment}};
    for (const auto& [name, index] : required) {
        *index = table.FindColumn(name);
        if (*index < 0) {
            ShowError("Failed to process file '" + path + "'\n\nMissing column '" + name + "'");
            return;
        }
    }

    const OutputFiles files = SelectOutputFiles(table, columns.m_File, allFiles);
    std::vector<VekString> existing;
    for (const VekString& name : files.m_Accepted)
        if (DiskUtils::Exists(DiskUtils::ResolveDiskPath(name))) existing.push_back(name);
    // Asked only when a target already exists. Any answer but OK ends the import here, before a
    // folder or temporary file is made.
    if (!existing.empty()) {
        VekString question = std::to_string(existing.size()) + " out of " + std::to_string(files.m_Accepted.size()) +
                             " exist.\n\nDo you want to overwrite following files?\n";
        for (const VekString& name : existing) question += "\n\t'" + name + "'";
        if (ShowSystemMessageBox("Overwriting files", question, kSystemBoxOkCancel, kSystemBoxIconQuestion) !=
            kSystemBoxAnswerOk)
            return;
    }

    // Written beside their targets first, so a file that cannot be opened
    // leaves every existing file as it was.
    std::vector<std::unique_ptr<LanguageFileWriter>> writers;
    // diskPaths[i] belongs to writers[i]; the two lists must grow together.
    std::vector<VekString> diskPaths;
    for (const VekString& name : files.m_Accepted) {
        VekString diskPath = DiskUtils::ResolveDiskPath(name);
        // An accepted name has just one folder level, so one directory is all it can add.
        DiskUtils::CreateSingleDirectory(DiskUtils::GetParentPath(diskPath));
        writers.push_back(std::make_unique<LanguageFileWriter>(name, TemporaryPath(diskPath)));
        diskPaths.push_back(diskPath);
        // Both lists already include the file that failed, so the loop closes and removes its
        // temporary file together with the earlier ones. No target has been replaced at this
        // point.
        if (!writers.back()->IsOpen()) {
            for (size_t i = 0; i < writers.size(); ++i) {
                writers[i]->Close();
                DiskUtils::RemoveFile(TemporaryPath(diskPaths[i]));
            }
            ShowError("Failed to open file '" + name + "' to write.");
            return;
        }
    }
    // Names whose finished file could not be moved into place; the report loop below looks them
    // up.
    std::set<VekString> unreplaced;
    for (size_t i = 0; i < writers.size(); ++i) {
        WriteLanguageFile(writers[i]->m_FileName, *writers[i], table, columns);
        // Closed before the move, so that the data is complete and no open handle blocks the
        // rename on Windows.
        writers[i]->Close();
        if (DiskUtils::MoveFile(TemporaryPath(diskPaths[i]), diskPaths[i]) != kDiskOk) {
            // One failed move does not stop the import: its temporary file goes, and the remaining
            // files are still written.
            DiskUtils::RemoveFile(TemporaryPath(diskPaths[i]));
            unreplaced.insert(writers[i]->m_FileName);
        }
    }

    // The report of an earlier import goes: each import writes its own.
    const VekString report = ReportPath();
    // Must come before the first AppendToReport, which would otherwise add to the old text. A
    // cancelled or failed start returns earlier and keeps the previous report.
    if (DiskUtils::Exists(report)) DiskUtils::RemoveFile(report);
    for (const VekString& name : files.m_Ignored)
        AppendToReport("Ignored file '" + name + "': not a string file (.utf8); -all_files writes it\n");
    for (const auto& [name, reason] : files.m_Refused) AppendToReport("Skipped file '" + name + "': " + reason + "\n");
    u32 failed = 0, trueTypeTotal = 0;
    for (size_t i = 0; i < writers.size(); ++i) {
        const VekString& name = writers[i]->m_FileName;
        // Other files, written with allFiles, are not validated, but one that could not be
        // replaced is still reported.
        if (!IsStringFileName(name) && !unreplaced.count(name)) continue;
        u32 count = 0;
        // A file that was not replaced is not validated, since its target does not hold this
        // import's output. Its count stays 0.
        VekString errors =
            unreplaced.count(name) ? VekString("Could not replace file ") : ValidateLanguageFile(diskPaths[i], count);
        trueTypeTotal += count;
        // A count of 0 passes as a language on standard fonts, and more than 100 passes as a
        // TrueType one. A few, say 3, are reported as an error: "Only 3 characters using TrueType
        // fonts were found."
        if (errors.empty() && count >= 1 && count <= 100)
            errors = "Only " + std::to_string(count) + " characters using TrueType fonts were found.\n";
        if (errors.empty()) continue;
        ++failed;
        AppendToReport("Errors in file '" + name + "':\n" + errors + "\n");
    }

    // Appended only to the message about errors; the branch for refused files alone states the
    // number itself.
    const VekString skipped =
        files.m_Refused.empty()
            ? VekString()
            : "\n\n" + std::to_string(files.m_Refused.size()) + " files of the table were skipped.";
    // Errors take precedence over refused files, and those over success. Ignored files alone still
    // count as success, although the report lists them.
    if (failed > 0) {
        ShowError("Errors in " + std::to_string(failed) + " generated files.\n\nCheck file " +
                  report + " for more informations." + skipped);
    } else if (!files.m_Refused.empty()) {
        ShowError("Translation imported, but " + std::to_string(files.m_Refused.size()) +
                  " files of the table were skipped.\n\nCheck file " + report + " for more informations.");
    } else {
        // Reached only with no errors, so each validated file counted either 0 or more than 100
        // characters. One file of the second kind is enough to announce TrueType fonts.
        ShowSystemMessageBox("Import complete",
                       VekString("Translation successfully imported.\n\nLanguage will use ") +
                           (trueTypeTotal > 0 ? "TrueType fonts." : "standard fonts."),
                       kSystemBoxOk, kSystemBoxIconInformation);
    }
}

}  // namespace Vek
