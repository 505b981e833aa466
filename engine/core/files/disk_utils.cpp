/*
 * Carries out disk operations on UTF-8 path strings through boost::filesystem, with error codes
 * that mostly become kDisk results. An operation typically makes its paths absolute, checks what
 * exists, then makes its change through RetryOrLog, which repeats a failing step and notes the
 * fault in a per-thread record until TakeWriteFault collects it. Folder copies share the recursive
 * CopyDirImpl, and the flat listings share ListEntries. Whole-file writes go through ReplacingFile
 * instead: a callback fills the file, then Commit or Discard ends it. StagedFiles splits that in
 * two, so several files can be prepared before the first is committed.
 */
#include "engine/core/files/disk_utils.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/replacing_file.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

namespace Vek::DiskUtils {

namespace fs = boost::filesystem;
using boost::system::error_code;

namespace {

// With 25 attempts there are 24 pauses of 25 ms, so a change that keeps failing blocks the calling
// thread for at least 600 ms.
constexpr int kChangeAttempts = 25;
constexpr auto kChangePause = std::chrono::milliseconds(25);

// UTF-8 in, absolute against the working folder. The system takes UTF-8 paths
// as they are.
fs::path ToPath(const VekString& utf8) {
    error_code ec;
    fs::path abs = fs::absolute(fs::path(utf8), ec);
    // Making a path absolute needs the working folder; if that fails, the path is used as it was
    // given.
    return ec ? fs::path(utf8) : abs;
}

VekString FromPath(const fs::path& p) { return p.string(); }

// Runs the attempt until it reports no error, at most 25 times; ec keeps the
// last error.
template <class Attempt>
bool Retry(error_code& ec, Attempt attempt) {
    for (int i = 0; i < kChangeAttempts; ++i) {
        // Cleared before each attempt, so that an error left by the previous one cannot make a
        // success look like a failure.
        ec.clear();
        attempt(ec);
        if (!ec) return true;
        if (i + 1 < kChangeAttempts) std::this_thread::sleep_for(kChangePause);
    }
    return false;
}

// Indents the lines logged while it lives by one step.
struct Indent {
    // Undone by the destructor, so each early return of ListEntries leaves the log's indent as it
    // found it.
    Indent() { Root::Get()->AdjustLogIndent(+1); }
    ~Indent() { Root::Get()->AdjustLogIndent(-1); }
};

// Runs the attempt as Retry does; when it keeps failing, logs "<what> failed.
// Error code: <value>, <message>" with the last error and answers false.
// The fault is noted against the path.
template <class Attempt>
bool RetryOrLog(const VekString& what, const VekString& path, Attempt attempt) {
    error_code ec;
    if (Retry(ec, attempt)) return true;
    Log(kLogError, "%s failed. Error code: %d, %s", what.c_str(), ec.value(), ec.message().c_str());
    NoteWriteFault(path, ec.value());
    return false;
}

// One record per thread: a thread that takes its fault does not see or clear what another thread's
// operations noted.
thread_local WriteFault t_WriteFault;

// "Function(first)" or "Function(first, second)", as the operations log themselves.
VekString Call(const char* function, const VekString& first, const VekString* second = nullptr) {
    return VekString(function) + "(" + first + (second ? ", " + *second : VekString()) + ")";
}

// The rename of the operation "Function(source, destination)".
bool RenameOrLog(const char* function, const VekString& source, const VekString& destination, const fs::path& from,
                 const fs::path& to) {
    return RetryOrLog(Call(function, source, &destination) + " rename", destination,
                      [&](error_code& e) { fs::rename(from, to, e); });
}

// Looks through symbolic links, so a link whose target is gone counts as missing.
bool ExistsNoThrow(const fs::path& p) {
    error_code ec;
    return fs::exists(p, ec);
}

// 0 when the path is an existing regular file, else the code that says why not.
s32 CheckSourceFile(const fs::path& p) {
    error_code ec;
    if (!fs::exists(p, ec)) return kDiskErrorMissing;
    return fs::is_regular_file(p, ec) ? kDiskOk : kDiskErrorNotADirectory;
}

}  // namespace

bool Exists(const VekString& path) { return ExistsNoThrow(ToPath(path)); }

bool IsDirectory(const VekString& path) {
    error_code ec;
    return fs::is_directory(ToPath(path), ec);
}

bool IsRegularFile(const VekString& path) {
    error_code ec;
    return fs::is_regular_file(ToPath(path), ec);
}

// Compares absolute spellings, not files: two paths that reach one file through a link or a ".."
// count as different.
bool PathsEqual(const VekString& a, const VekString& b) { return ToPath(a) == ToPath(b); }

VekString GetFileName(const VekString& path) { return FromPath(fs::path(path).filename()); }

VekString GetParentPath(const VekString& path) { return FromPath(fs::path(path).parent_path()); }

s32 CopyDiskFile(const VekString& source, const VekString& destination, bool overwrite) {
    fs::path from = ToPath(source), to = ToPath(destination);
    if (s32 r = CheckSourceFile(from)) return r;
    if (!overwrite && ExistsNoThrow(to)) return kDiskErrorExists;
    // Overwriting is allowed even when the caller forbade it, because that was settled by the
    // check above. A retry can then write over what a failed attempt left behind.
    auto copy = [&](error_code& e) { fs::copy_file(from, to, fs::copy_options::overwrite_existing, e); };
    if (!RetryOrLog(Call("CopyDiskFile", source, &destination) + " copy_file", destination, copy))
        return kDiskErrorBusy;
    return kDiskOk;
}

s32 MoveFile(const VekString& source, const VekString& destination) {
    fs::path from = ToPath(source), to = ToPath(destination);
    if (s32 r = CheckSourceFile(from)) return r;
    // The old destination is removed as a step of its own, with its own retries, before the rename
    // gets its turn.
    if (ExistsNoThrow(to) &&
        !RetryOrLog(Call("MoveFile", destination) + " remove", destination, [&](error_code& e) { fs::remove(to, e); }))
        return kDiskErrorBusy;
    return RenameOrLog("MoveFile", source, destination, from, to) ? kDiskOk : kDiskErrorBusy;
}

s32 RemoveFile(const VekString& path) {
    fs::path p = ToPath(path);
    if (s32 r = CheckSourceFile(p)) return r;
    if (!RetryOrLog(Call("RemoveFile", path) + " remove", path, [&](error_code& e) { fs::remove(p, e); }))
        return kDiskErrorBusy;
    return kDiskOk;
}

s32 RenameFile(const VekString& source, const VekString& destination) {
    fs::path from = ToPath(source), to = ToPath(destination);
    // Only existence is checked, so this renames folders as well as files.
    if (!ExistsNoThrow(from)) return kDiskErrorMissing;
    return RenameOrLog("RenameFile", source, destination, from, to) ? kDiskOk : kDiskErrorBusy;
}

namespace {

// A new folder, with the missing folders above it when withParents is set.
s32 MakeFolder(const VekString& path, bool withParents) {
    fs::path p = ToPath(path);
    // Anything at the path counts, a regular file too. The creation below is tried once, without
    // the retries other changes get, and without withParents it fails when the folder above is
    // missing.
    if (ExistsNoThrow(p)) return kDiskErrorExists;
    error_code ec;
    if (withParents)
        fs::create_directories(p, ec);
    else
        fs::create_directory(p, ec);
    if (ec) NoteWriteFault(path, ec.value());
    return ec ? kDiskErrorBusy : kDiskOk;
}

}  // namespace

void NoteWriteFault(const VekString& path, int error) {
    // The first fault stays until it is taken, and later ones are dropped, so the caller learns
    // what went wrong first rather than what followed from it.
    if (!t_WriteFault.IsSet()) t_WriteFault = {path.empty() ? VekString("?") : path, error};
}

// Taking the fault also resets the record, which lets the next one be noted.
WriteFault TakeWriteFault() { return std::exchange(t_WriteFault, WriteFault()); }

s32 CreateDirectory(const VekString& path) { return MakeFolder(path, true); }

s32 CreateSingleDirectory(const VekString& path) { return MakeFolder(path, false); }

s32 DeleteDirectory(const VekString& path, bool recursive) {
    fs::path p = ToPath(path);
    if (!ExistsNoThrow(p)) return kDiskErrorMissing;
    if (!IsDirectory(path)) return kDiskErrorNotADirectory;
    // Without recursive, a folder that still holds something cannot be removed: the call goes
    // through all its attempts and then answers kDiskErrorBusy.
    bool ok = RetryOrLog(Call("DeleteDirectory", path), path, [&](error_code& e) {
        if (recursive)
            fs::remove_all(p, e);
        else
            fs::remove(p, e);
    });
    return ok ? kDiskOk : kDiskErrorBusy;
}

s32 MoveDirectory(const VekString& source, const VekString& destination, bool overwrite) {
    fs::path from = ToPath(source), to = ToPath(destination);
    if (!ExistsNoThrow(from)) return kDiskErrorMissing;
    if (!IsDirectory(source)) return kDiskErrorNotADirectory;
    error_code ec;
    fs::path parent = to.parent_path();
    // A rename does not create folders, so the one that will hold the destination has to exist
    // first.
    if (!parent.empty() && !ExistsNoThrow(parent)) {
        fs::create_directories(parent, ec);
        if (ec) return kDiskErrorBusy;
    }
    if (ExistsNoThrow(to)) {
        if (!overwrite) return kDiskErrorExists;
        // The existing folder goes with all its contents, as a rename cannot replace a folder that
        // is not empty. Nothing is merged, unlike in CopyDirectory.
        if (!RetryOrLog(Call("MoveDirectory", source, &destination) + " remove_all", destination,
                        [&](error_code& e) { fs::remove_all(to, e); }))
            return kDiskErrorBusy;
    }
    return RenameOrLog("MoveDirectory", source, destination, from, to) ? kDiskOk : kDiskErrorBusy;
}

namespace {

bool SameBytes(const fs::path& a, const fs::path& b) {
    error_code ea, eb;
    const auto size = fs::file_size(a, ea);
    // Unequal sizes settle it without reading. A file whose size cannot be had, such as one
    // missing from the reference copy, also counts as different.
    if (ea || fs::file_size(b, eb) != size || eb) return false;
    std::FILE* x = std::fopen(a.c_str(), "rb");
    std::FILE* y = x ? std::fopen(b.c_str(), "rb") : nullptr;
    bool same = x && y;
    std::vector<char> bx(64 * 1024), by(64 * 1024);
    while (same) {
        const size_t nx = std::fread(bx.data(), 1, bx.size(), x), ny = std::fread(by.data(), 1, by.size(), y);
        // Read errors count as a difference, so two files that fail at the same place are not
        // taken for equal.
        same = nx == ny && std::equal(bx.begin(), bx.begin() + std::ptrdiff_t(nx), by.begin()) &&
               !std::ferror(x) && !std::ferror(y);
        // A short block is the last one. Files of 100000 bytes take two rounds, 65536 and 34464;
        // files of exactly 65536 take a second round that reads nothing.
        if (nx < bx.size()) break;
    }
    if (x) std::fclose(x);
    if (y) std::fclose(y);
    return same;
}

// reference: an earlier copy whose files with the same bytes are linked
// rather than copied (null: none).
s32 CopyDirImpl(bool overwrite, const fs::path& source, const fs::path& destination,
                const fs::path* reference = nullptr) {
    LogScope scope(kLogInfo, "DiskUtils::CopyDirImpl");
    if (!ExistsNoThrow(source)) {
        Log(kLogError, "DISK_UTILS_ERROR_EXISTS");
        return kDiskErrorExists;
    }
    error_code ec;
    if (!fs::is_directory(source, ec)) {
        Log(kLogError, "DISK_UTILS_ERROR_NOT_A_DIRECTORY");
        return kDiskErrorNotADirectory;
    }
    if (!ExistsNoThrow(destination)) {
        fs::create_directories(destination, ec);
        if (ec) {
            Log(kLogError, "DISK_UTILS_ERROR_BUSY");
            return kDiskErrorBusy;
        }
    }
    fs::directory_iterator it(source, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& from = it->path();
        fs::path to = destination / from.filename();
        error_code kind;
        // The entry's counterpart in the reference copy. Recursion passes it down, so source,
        // destination and reference are walked in step; it need not exist.
        const fs::path earlier = reference ? *reference / from.filename() : fs::path();
        if (fs::is_directory(from, kind)) {
            // The first failure ends the whole copy with its code; what was copied before it stays
            // in the destination.
            if (s32 r = CopyDirImpl(overwrite, from, to, reference ? &earlier : nullptr)) return r;
            continue;
        }
        // A link can only be made under a free name, so a file already at the destination takes
        // the ordinary way below.
        if (reference && !ExistsNoThrow(to) && SameBytes(from, earlier)) {
            error_code linked;
            fs::create_hard_link(earlier, to, linked);
            // Linking may be impossible, for instance across file systems; the file is then copied
            // like any other.
            if (!linked) continue;
        }
        if (ExistsNoThrow(to)) {
            if (!overwrite) {
                Log(kLogError, "DISK_UTILS_ERROR_EXISTS");
                return kDiskErrorExists;
            }
            // Removed rather than written into: the old file may be a hard link made by an earlier
            // reusing copy, and writing through it would change the other copy's bytes too.
            if (!RetryOrLog("CopyDirImpl remove", FromPath(to), [&](error_code& e) { fs::remove(to, e); }))
                return kDiskErrorBusy;
        }
        auto copy = [&](error_code& e) { fs::copy_file(from, to, fs::copy_options::none, e); };
        if (!RetryOrLog("CopyDirImpl copy_file", FromPath(to), copy)) return kDiskErrorBusy;
    }
    return kDiskOk;
}

enum class ListKind { RegularFiles, Directories };

// Appends to the list without clearing it, so a caller may gather several folders into one.
s32 ListEntries(const VekString& folder, std::list<VekString>& out, ListKind kind) {
    bool dirs = kind == ListKind::Directories;
    Log(kLogInfo, dirs ? "ListDirectories: %s" : "ListRegularFiles: %s", folder.c_str());
    Indent indent;
    fs::path dir = ToPath(folder);
    if (dirs) Log(kLogInfo, "dir = %s", dir.string().c_str());
    error_code ec;
    if (!fs::exists(dir, ec)) {
        if (ec) Log(kLogInfo, "fs::exists Error code: %d, %s", ec.value(), ec.message().c_str());
        return kDiskErrorMissing;
    }
    if (dirs) Log(kLogInfo, "dir = %s", dir.string().c_str());
    if (!fs::is_directory(dir, ec)) {
        Log(kLogInfo, dirs ? "is_directory Error code: %d, %s" : "Error code: %d, %s", ec.value(),
            ec.message().c_str());
        return kDiskErrorNotADirectory;
    }
    // The entries take their paths from this resolved folder, so they come out absolute and with
    // the folder's own links followed.
    fs::path resolved = fs::canonical(dir, ec);
    if (ec) Log(kLogInfo, "canonical Error code: %d, %s", ec.value(), ec.message().c_str());
    if (dirs) Log(kLogInfo, "dir = working_canonical(dir, ec); dir = %s", resolved.string().c_str());
    if (resolved.empty()) return kDiskErrorNotADirectory;
    fs::directory_iterator it(resolved, ec), end;
    if (ec) Log(kLogInfo, "directory_iterator Error code: %d, %s", ec.value(), ec.message().c_str());
    if (dirs)
        Log(kLogInfo, "fs::directory_iterator it = fs::directory_iterator(dir); dir = %s", resolved.string().c_str());
    for (; !ec && it != end; it.increment(ec)) {
        error_code kindEc;
        // Each entry has an error code of its own: one that cannot be examined is left out, while
        // an error in ec would end the loop.
        bool match = dirs ? fs::is_directory(it->path(), kindEc) : fs::is_regular_file(it->path(), kindEc);
        if (match) out.push_back(FromPath(it->path()));
    }
    return kDiskOk;
}

}  // namespace

// Merges into a destination that exists: files found only there stay. Without overwrite, the first
// file already present stops the copy with kDiskErrorExists, but a folder already present does
// not.
s32 CopyDirectory(const VekString& source, const VekString& destination, bool overwrite) {
    LogScope scope(kLogInfo, "DiskUtils::CopyDirectory");
    return CopyDirImpl(overwrite, ToPath(source), ToPath(destination));
}

s32 CopyDirectoryReusing(const VekString& source, const VekString& destination, const VekString& reference) {
    LogScope scope(kLogInfo, "DiskUtils::CopyDirectory");
    const fs::path earlier = ToPath(reference);
    return CopyDirImpl(true, ToPath(source), ToPath(destination), &earlier);
}

bool SameFileBytes(const VekString& a, const VekString& b) { return SameBytes(ToPath(a), ToPath(b)); }

s32 ListRegularFiles(const VekString& folder, std::list<VekString>& out) {
    return ListEntries(folder, out, ListKind::RegularFiles);
}

s32 ListDirectories(const VekString& folder, std::list<VekString>& out) {
    return ListEntries(folder, out, ListKind::Directories);
}

s32 ListFilesRecursive(const VekString& folder, std::list<VekString>& out) {
    fs::path dir = ToPath(folder);
    error_code ec;
    if (!fs::exists(dir, ec)) {
        Log(kLogInfo, "exists Error code: %d, %s", ec.value(), ec.message().c_str());
        return kDiskErrorMissing;
    }
    if (!fs::is_directory(dir, ec)) {
        Log(kLogInfo, "is_directory Error code: %d, %s", ec.value(), ec.message().c_str());
        return kDiskErrorNotADirectory;
    }
    fs::path root = fs::canonical(dir, ec);
    if (ec) root = dir;
    // The walk starts from the same path, so each entry's text begins with this and the prefix can
    // be cut off below.
    const VekString rootText = root.string();
    std::deque<fs::path> queue{root};
    while (!queue.empty()) {
        fs::path current = queue.front();
        queue.pop_front();
        fs::directory_iterator it(current, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            error_code kindEc;
            // Asks about the entry itself, not what it points to, so a link to a folder is not
            // queued as a folder.
            fs::file_status link = fs::symlink_status(it->path(), kindEc);
            if (fs::is_directory(link)) {
                queue.push_back(it->path());
                continue;
            }
            // Linked folders are not followed, so a link loop cannot trap the walk.
            if (fs::is_symlink(link) && fs::is_directory(it->path(), kindEc)) continue;
            VekString text = it->path().string();
            size_t at = text.find(rootText);
            // With the root /data/save, the entry /data/save/a/b.txt becomes /a/b.txt here, then
            // a/b.txt, and is listed as a\b.txt.
            if (at != VekString::npos) text.erase(0, at + rootText.size());
            size_t lead = text.find_first_not_of("/\\");
            text.erase(0, lead == VekString::npos ? text.size() : lead);
            for (char& c : text)
                if (c == '/') c = '\\';
            out.push_back(text);
        }
        // A folder that cannot be read ends only its own listing; the walk goes on with the next
        // in the queue.
        ec.clear();
    }
    return kDiskOk;
}

void FlushAll(const VekString& saveRoot) {
    // A root shorter than three characters flushes nothing at all, not even the C library's
    // streams.
    if (saveRoot.size() < 3) return;
    LogScope scope(kLogInfo, "DiskUtils::FlushAll()");
    // The C library flushes every stream at once but does not count them.
    std::fflush(nullptr);
    Log(kLogInfo, "There were %d streams flushed", -1);
    SaveManager::FlushFilesToDisk(saveRoot + "/", "*.*");
}

bool WriteFileAtomically(const VekString& path, const std::function<bool(DiskFile& file)>& writer) {
    ReplacingFile* file = ReplacingFile::Create(path, "DiskUtils::WriteFileAtomically");
    // Held across the callback and given back by the Release at the end; a return added in between
    // would leak the file.
    file->AddRef();
    bool ok = false;
    if (file->IsOpen()) {
        ok = writer(*file);
        if (ok) {
            // The commit can fail after a good write, so its answer becomes the result.
            ok = file->Commit();
        } else {
            Log(kLogError, "DiskUtils::WriteFileAtomically(%s) -> writing failed", path.c_str());
            file->Discard();
        }
    }
    file->Release();
    return ok;
}

StagedFiles::~StagedFiles() = default;

bool StagedFiles::Write(const VekString& path, const std::function<bool(DiskFile& file)>& writer) {
    RefPtr<ReplacingFile> file(ReplacingFile::Create(path, "DiskUtils::WriteFileAtomically"));
    if (!file->IsOpen()) return false;
    if (!writer(*file)) {
        Log(kLogError, "DiskUtils::WriteFileAtomically(%s) -> writing failed", path.c_str());
        file->Discard();
        return false;
    }
    if (!file->Prepare()) return false;
    // A file joins the list only when written and prepared. A failure leaves the files staged
    // before it in place, and the caller decides whether to commit them.
    m_Staged.push_back(file);
    return true;
}

bool StagedFiles::Commit() {
    bool ok = true;
    // Commit stands before ok in the condition, so the remaining files are still committed after
    // one has failed. The other order would skip them.
    for (const RefPtr<ReplacingFile>& file : m_Staged) ok = file->Commit() && ok;
    m_Staged.clear();
    return ok;
}

s32 RemoveStaleTemporaries(const VekString& folder, const std::function<bool(const VekString& name)>& owns) {
    std::list<VekString> files;
    // The result is not needed: a missing folder leaves the list empty and the answer is 0.
    ListRegularFiles(folder, files);
    s32 removed = 0;
    for (const VekString& path : files) {
        const VekString name = GetFileName(path);
        // The callback sees only temporary names, already turned into the name of the file they
        // stand for, and decides by that whether they are the caller's to remove.
        if (!ReplacingFile::IsTemporaryName(name) || !owns(ReplacingFile::TargetOfTemporaryName(name))) continue;
        error_code ec;
        // Tried once and not logged on failure; a file that could not be removed is just not
        // counted.
        if (fs::remove(ToPath(path), ec)) {
            Log(kLogInfo, "DiskUtils::RemoveStaleTemporaries -> removed %s", path.c_str());
            ++removed;
        }
    }
    return removed;
}

bool CopyFileAtomically(const VekString& source, const VekString& destination) {
    return WriteFileAtomically(destination, [&](DiskFile& out) {
        std::FILE* in = SimpleFile::FOpen(source, "rb");
        if (!in) {
            Log(kLogError, "DiskUtils::CopyFileAtomically(%s, %s) -> cannot read the source", source.c_str(),
                destination.c_str());
            return false;
        }
        char buffer[64 * 1024];
        bool ok = true;
        // Testing ok first means nothing more is read once a write came up short.
        for (size_t got; ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            ok = out.Write(buffer, u32(got)) == s32(got);
        // A read of 0 bytes means either the end or an error. Without this check a source that
        // failed halfway would be committed as a shortened copy; false makes WriteFileAtomically
        // discard it.
        ok = ok && !std::ferror(in);
        std::fclose(in);
        return ok;
    });
}

VekString FindFreeSuffix(const std::vector<VekString>& paths, const VekString& suffix) {
    constexpr int kMaxNumber = 9999;
    // A suffix must be free for all the paths at once, so that they can share it. With .bak, if
    // a.bak and b.bak.1 exist, the paths a and b get .bak.2. After .bak.9999 the search gives up
    // with an empty string.
    for (int n = 0; n <= kMaxNumber; ++n) {
        VekString candidate = n ? suffix + "." + std::to_string(n) : suffix;
        bool free = true;
        for (const VekString& p : paths) free = free && !ExistsNoThrow(ToPath(p + candidate));
        if (free) return candidate;
    }
    return VekString();
}

VekString ResolveDiskPath(const VekString& key) {
    VekString converted = key;
    for (char& c : converted)
        if (c == '\\') c = '/';
    fs::path exact(converted);
    // An exact hit needs no search, so folders are listed only for paths whose spelling differs
    // from the disk.
    if (converted.empty() || ExistsNoThrow(exact)) return converted;

    fs::path current;
    for (const fs::path& element : exact) {
        fs::path next = current / element;
        // An exact name is preferred at each level, even if another differs only in case. The root
        // and the dot elements are taken over as they stand.
        if (ExistsNoThrow(next) || element == "/" || element == "." || element == "..") {
            current = next;
            continue;
        }
        VekString wanted = element.string();
        StringToLower(wanted);
        bool found = false;
        error_code ec;
        // A relative path starts with nothing resolved yet, so its first element is looked up in
        // the working folder.
        for (fs::directory_iterator it(current.empty() ? fs::path(".") : current, ec), end; !ec && it != end;
             it.increment(ec)) {
            VekString name = it->path().filename().string();
            StringToLower(name);
            if (name == wanted) {
                current /= it->path().filename();
                found = true;
                break;
            }
        }
        // One element without a match drops the spellings found so far. If the disk holds
        // data/maps but no a.txt, Data\Maps\A.txt comes back as Data/Maps/A.txt, which is still
        // usable as the name of a new file.
        if (!found) return converted;
    }
    return current.string();
}

}  // namespace Vek::DiskUtils
