#pragma once
// File-system operations on UTF-8 paths. Operations that change the disk
// answer a result code and retry transient failures (25 attempts, 25 ms apart)
// before they log one "Error code: %d, %s" line and answer kDiskBusy.

#include "engine/core/object/ref_obj.h"
#include "engine/core/types.h"

#include <functional>
#include <list>
#include <vector>

namespace Vek {

class DiskFile;
class ReplacingFile;

enum DiskResult : s32 {
    kDiskOk = 0,
    // The destination exists (directory creation: the directory exists).
    kDiskErrorExists = 1001,
    kDiskErrorMissing = 1002,
    // The source is not of the kind the operation needs.
    kDiskErrorNotADirectory = 1003,
    kDiskErrorBusy = 9999,
};

namespace DiskUtils {

// The first write to the disk that failed on this thread since the faults
// were last taken: the path and the system's error number (0 when the
// system gave none). The folder, rename, copy and remove operations below
// and ReplacingFile note theirs.
struct WriteFault {
    VekString m_Path;
    int m_Error = 0;
    bool IsSet() const { return !m_Path.empty(); }
};
void NoteWriteFault(const VekString& path, int error);
// The fault noted first, and no fault after it.
WriteFault TakeWriteFault();

// Tests; they never log and treat every error as false.
bool Exists(const VekString& path);
bool IsDirectory(const VekString& path);
bool IsRegularFile(const VekString& path);
// The two absolute paths are equal.
bool PathsEqual(const VekString& a, const VekString& b);

// The last element; the path without it (empty when there is none).
VekString GetFileName(const VekString& path);
VekString GetParentPath(const VekString& path);

s32 CopyDiskFile(const VekString& source, const VekString& destination, bool overwrite);
// Replaces an existing destination.
s32 MoveFile(const VekString& source, const VekString& destination);
s32 RemoveFile(const VekString& path);
s32 RenameFile(const VekString& source, const VekString& destination);

// Creates every missing level; kDiskErrorExists when something is there already.
s32 CreateDirectory(const VekString& path);
// Creates the last level only.
s32 CreateSingleDirectory(const VekString& path);
s32 DeleteDirectory(const VekString& path, bool recursive);
s32 MoveDirectory(const VekString& source, const VekString& destination, bool overwrite);
// A copy that stops part-way leaves what it has copied.
s32 CopyDirectory(const VekString& source, const VekString& destination, bool overwrite);
// As CopyDirectory with overwrite, for a new copy of a folder beside an
// earlier one (reference) that nothing writes to (a backup): a file that the
// reference holds with the same bytes at the same place is linked from there
// instead of copied again.
s32 CopyDirectoryReusing(const VekString& source, const VekString& destination, const VekString& reference);
// Whether the two files hold the same bytes; false when either cannot be read.
bool SameFileBytes(const VekString& a, const VekString& b);

// Full paths of the regular files (directories) directly in the folder, in
// the order the system lists them.
s32 ListRegularFiles(const VekString& folder, std::list<VekString>& out);
s32 ListDirectories(const VekString& folder, std::list<VekString>& out);
// Every file below the folder, level by level, as a path relative to the
// folder with backslashes between its elements ("sub\y.txt").
s32 ListFilesRecursive(const VekString& folder, std::list<VekString>& out);

// Flushes every open stream, then every file below the save root to the disk.
void FlushAll(const VekString& saveRoot);

// Replaces the file whole or not at all: the writer fills a new temporary
// file in the same folder (open for reading and writing), which is flushed to
// the disk and renamed over path. When the writer answers false or any step
// fails, the temporary file goes, path keeps its old content and one error
// line names the step and the path.
bool WriteFileAtomically(const VekString& path, const std::function<bool(DiskFile& file)>& writer);
// Copies source over destination the same way.
bool CopyFileAtomically(const VekString& source, const VekString& destination);

// Files replaced together: each is written and synced to its temporary file
// (a ReplacingFile) first, and Commit renames them all at the end, so
// that an interruption leaves the whole set old or new (except within the
// renames' short window). Temporaries not committed go with the object.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    // False, logged as WriteFileAtomically does, when the temporary could not
    // be written; path then keeps its old content.
    bool Write(const VekString& path, const std::function<bool(DiskFile& file)>& writer);
    // Renames every staged file over its path; false, logged, when any rename
    // failed (the others still happen).
    bool Commit();

private:
    std::vector<RefPtr<ReplacingFile>> m_Staged;
};

// Removes the temporaries that interrupted writes left in the folder: files
// named "<name>.tmp.XXXXXX" whose <name> the predicate owns. The count removed.
s32 RemoveStaleTemporaries(const VekString& folder, const std::function<bool(const VekString& name)>& owns);

// The first of suffix, suffix + ".1", suffix + ".2", ... that gives a free
// name for every one of the paths (empty when none up to 9999 is free).
VekString FindFreeSuffix(const std::vector<VekString>& paths, const VekString& suffix);

// The disk path of a resource key ("data\a.csv" -> "data/a.csv"). When that
// path does not exist, each missing element is matched without regard to
// letter case; without a match the converted path is returned.
VekString ResolveDiskPath(const VekString& key);

}  // namespace DiskUtils

}  // namespace Vek
