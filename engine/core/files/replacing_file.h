#pragma once
// A new version of a file that takes the old one's place whole or not at all:
// the bytes go to a temporary file in the same folder ("<name>.tmp.XXXXXX",
// readable and writable by the user only), which Commit flushes to the disk
// and renames over the target. Until then the target keeps its old content.

#include "engine/core/files/disk_file.h"

#include <functional>

namespace Vek {

class ReplacingFile : public DiskFile {
public:
    // Never null: IsOpen is false (and one error line names the operation and
    // the path) when no temporary file could be made. GetName answers path.
    static ReplacingFile* Create(const VekString& path, const char* operation = "ReplacingFile");
    // Finishes a file that was neither committed nor discarded: commits it
    // when m_CommitOnClose is set, else discards it.
    ~ReplacingFile() override;

    // Remembers a short write: such a file is never committed.
    s32 Write(const void* source, u32 count) override;

    // Flushes, syncs and renames; once. False (the temporary file removed,
    // one error line naming the failed step) when it was not open, a write
    // failed, or a step failed. Later writes go nowhere.
    bool Commit();
    // The first half of Commit: flushes, syncs and closes the temporary file,
    // so that Commit only renames (false and discarded as Commit). Files
    // replaced together are all prepared before the first is committed. A
    // target that already holds the same bytes is left as it is: the
    // temporary file goes here and Commit has nothing to rename.
    bool Prepare();
    // Removes the temporary file; the target stays as it was.
    void Discard();
    bool IsFinished() const { return m_Finished; }
    // Prepared, and the target already holds the new bytes.
    bool IsUnchanged() const { return m_Unchanged; }

    // Whether the name is one Create gives its temporary files.
    static bool IsTemporaryName(const VekString& fileName);
    // The target's file name of such a temporary's name.
    static VekString TargetOfTemporaryName(const VekString& fileName);

    // Set: a file released without Commit or Discard is committed.
    bool m_CommitOnClose = false;
    // Called once when the file is committed (true) or discarded (false).
    std::function<void(bool committed)> m_OnFinished;
    // Called in Commit just before the new version takes the target's
    // place; not for a target left as it is.
    std::function<void()> m_BeforeReplacing;

private:
    ReplacingFile() = default;
    void Finish(bool committed);
    void LogFailure(const char* step, int code);

    VekString m_TargetPath;
    VekString m_TempPath;
    const char* m_Operation = "ReplacingFile";
    bool m_WriteFailed = false;
    int m_WriteError = 0;
    bool m_Prepared = false;
    bool m_Unchanged = false;
    bool m_Finished = false;
};

}  // namespace Vek
