/*
 * Writes a file's new content next to its target and swaps it in with one rename. Create makes the
 * temporary file, writes go to it, Prepare flushes, compares, syncs and closes it, and Commit
 * renames it and syncs the folder. Discard, a failed step or the destructor can end the sequence
 * instead. m_Finished marks the end of each path and stops later calls, and the temporary file is
 * removed on the way wherever the target is not replaced.
 */
#include "engine/core/files/replacing_file.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/root/root.h"

#include <boost/filesystem.hpp>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Vek {

namespace fs = boost::filesystem;

namespace {

constexpr const char* kTempInfix = ".tmp.";
constexpr size_t kTempRandomLength = 6;

// Makes a rename inside the folder durable; failures change nothing that
// was already written.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ReplacingFile* ReplacingFile::Create(const VekString& path, const char* operation) {
    auto* file = new ReplacingFile;
    file->m_Name = path;
    file->m_Operation = operation ? operation : "ReplacingFile";
    boost::system::error_code ec;
    fs::path target = fs::absolute(fs::path(path), ec);
    // Made absolute so that a later change of the working directory does not move the target.
    file->m_TargetPath = (ec ? fs::path(path) : target).string();
    VekString pattern = file->m_TargetPath + kTempInfix + VekString(kTempRandomLength, 'X');
    // mkstemp writes the chosen characters over the six X, so it needs a writable, zero-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        file->LogFailure("creating the temporary file", errno);
        file->m_Finished = true;
        return file;
    }
    ::close(fd);
    file->m_TempPath = name.data();
    if (!file->m_File.Open(file->m_TempPath, "w+b")) {
        file->LogFailure("opening the temporary file", errno);
        fs::remove(fs::path(file->m_TempPath), ec);
        file->m_Finished = true;
    }
    return file;
}

ReplacingFile::~ReplacingFile() {
    if (m_Finished) return;
    if (m_CommitOnClose)
        Commit();
    else
        Discard();
}

s32 ReplacingFile::Write(const void* source, u32 count) {
    s32 written = DiskFile::Write(source, count);
    // Only the first failure's errno is kept; Prepare reports it later, when errno itself may hold
    // something else.
    if (written != s32(count) && !m_WriteFailed) {
        m_WriteFailed = true;
        m_WriteError = errno;
    }
    return written;
}

bool ReplacingFile::Prepare() {
    if (m_Finished) return false;
    if (m_Prepared) return true;
    const char* failed = nullptr;
    int code = 0;
    // The order of the tests matters: the flush brings buffered bytes into the file before
    // SameFileBytes reads it by path, and the sync is spent only on content that differs.
    std::FILE* handle = m_File.Handle();
    if (!handle) {
        failed = "opening the temporary file";
    } else if (m_WriteFailed || std::fflush(handle) != 0 || std::ferror(handle)) {
        failed = "writing";
        code = m_WriteFailed ? m_WriteError : errno;
    } else if (DiskUtils::SameFileBytes(m_TempPath, m_TargetPath)) {
        // A target that already holds these bytes stays as it is.
        m_Unchanged = true;
    } else if (::fsync(::fileno(handle)) != 0) {
        failed = "syncing";
        code = errno;
    }
    m_File.Close();
    if (failed || m_Unchanged) {
        boost::system::error_code ec;
        fs::remove(fs::path(m_TempPath), ec);
    }
    if (failed) {
        LogFailure(failed, code);
        Finish(false);
        return false;
    }
    m_Prepared = true;
    return true;
}

bool ReplacingFile::Commit() {
    if (!Prepare()) return false;
    if (m_Unchanged) {
        Finish(true);
        return true;
    }
    if (auto before = std::move(m_BeforeReplacing)) before();
    if (DiskUtils::RenameFile(m_TempPath, m_TargetPath) != kDiskOk) {
        boost::system::error_code ec;
        fs::remove(fs::path(m_TempPath), ec);
        LogFailure("renaming the temporary file", 0);
        Finish(false);
        return false;
    }
    SyncFolder(fs::path(m_TargetPath).parent_path());
    Finish(true);
    return true;
}

void ReplacingFile::Discard() {
    if (m_Finished) return;
    m_File.Close();
    boost::system::error_code ec;
    // Prepare has already removed the temporary file of an unchanged target.
    if (!m_Unchanged) fs::remove(fs::path(m_TempPath), ec);
    Finish(false);
}

bool ReplacingFile::IsTemporaryName(const VekString& fileName) {
    // The tail is 5 + 6 = 11 characters: "a.dat.tmp.Ab12Cd" has 16, so the infix is looked for at
    // 5 and the target is "a.dat". A name of 11 or fewer characters leaves no target name and is
    // refused.
    const size_t tail = std::strlen(kTempInfix) + kTempRandomLength;
    return fileName.size() > tail && fileName.compare(fileName.size() - tail, std::strlen(kTempInfix), kTempInfix) == 0;
}

VekString ReplacingFile::TargetOfTemporaryName(const VekString& fileName) {
    const size_t tail = std::strlen(kTempInfix) + kTempRandomLength;
    return IsTemporaryName(fileName) ? fileName.substr(0, fileName.size() - tail) : VekString();
}

void ReplacingFile::Finish(bool committed) {
    // Set before the callback runs, so a callback that looks at this file or discards it finds it
    // finished; moving the function out keeps it from being called twice.
    m_Finished = true;
    if (auto done = std::move(m_OnFinished)) done(committed);
}

void ReplacingFile::LogFailure(const char* step, int code) {
    DiskUtils::NoteWriteFault(m_TargetPath.empty() ? m_Name : m_TargetPath, code);
    Root* root = Root::Get();
    if (code)
        root->Log(kLogError, "%s(%s) -> %s failed. Error code: %d, %s", m_Operation, m_Name.c_str(), step, code,
                  std::strerror(code));
    else
        root->Log(kLogError, "%s(%s) -> %s failed", m_Operation, m_Name.c_str(), step);
}

}  // namespace Vek
