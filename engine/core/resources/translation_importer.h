#pragma once
// Importing a translator's comma-separated table (columns "String ID",
// "Translation", "File", "Section", "Comment") into the string files of one
// language folder, with a check of the written files.

#include "engine/core/types.h"

namespace Vek {

// The report of the written string files that have problems.
extern const char* const kTranslationReportFile;

// True when the text has at least 4 characters and ends with ".csv" in any
// letter case.
bool IsCsvPath(const VekString& text);

// The whole import; every outcome is shown through the message-box hook.
// Files are written only inside the language folder ("lang_...") that the
// table is for: the folder of its first File cell that names one. Without
// allFiles only ".utf8" files are written. Every other File cell is listed
// in the report and skipped. Nothing is changed on disk until every output
// file could be opened.
void ImportTranslationCsv(const VekString& path, bool allFiles);

}  // namespace Vek
