#pragma once
// Writing and unpacking ".pac" archives (the engine itself only reads them).

#include "engine/core/types.h"

#include <vector>

namespace Vek::PacArchive {

struct Source {
    // The entry name: a resource key such as "data\a.csv".
    VekString m_Name;
    VekString m_DiskPath;
};

// Writes the sources, in this order, as an archive. The archive is written
// beside its final path and moved there only when complete. False, logged,
// when a name is longer than 127 bytes, a source cannot be read or the
// archive cannot be written.
bool Write(const VekString& archivePath, const std::vector<Source>& sources);

// Packs every file below the folder, named by its path relative to the folder
// with backslashes, in ascending byte order of the names.
bool PackFolder(const VekString& folder, const VekString& archivePath);

// Writes every entry as a file below the folder; an entry whose name would
// lead outside the folder is refused and logged.
bool Unpack(const VekString& archivePath, const VekString& folder);

}  // namespace Vek::PacArchive
