#include "engine/core/files/simple_file.h"

#include "engine/core/root/log.h"

#include <chrono>
#include <cstring>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <thread>

#include <utf8.h>

namespace Vek {

namespace {

constexpr int kOpenAttempts = 10;
constexpr auto kOpenPause = std::chrono::milliseconds(25);

}  // namespace

std::FILE* SimpleFile::FOpen(const VekString& path, const char* mode) {
    // The system takes UTF-8 paths as they are; only their validity is checked.
    if (!mode || !utf8::is_valid(path.begin(), path.end())) return nullptr;
    return std::fopen(path.c_str(), mode);
}

bool SimpleFile::Exists(const VekString& path) {
    std::FILE* f = FOpen(path, "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool SimpleFile::Open(std::FILE*& handle, const VekString& path, const char* mode) {
    // The first attempt serves both cases: a missing file is tried once and
    // silently, an existing one up to ten times.
    handle = FOpen(path, mode);
    if (!handle && Exists(path)) {
        for (int attempt = 1; !handle && attempt < kOpenAttempts; ++attempt) {
            std::this_thread::sleep_for(kOpenPause);
            handle = FOpen(path, mode);
        }
        if (!handle) return LogFailure(kLogError, "SimpleFile::Open(%s, %s) failed.", path.c_str(), mode ? mode : "");
    }
    // The stream belongs to one file object, used on one thread at a time:
    // the stream's own lock on every call would only cost.
    if (handle) __fsetlocking(handle, FSETLOCKING_BYCALLER);
    return handle != nullptr;
}

u32 SimpleFile::Read(void* destination, u32 count) {
#if defined(__GLIBC__)
    // What the stream's buffer already holds is taken as its getc_unlocked
    // takes a byte: small reads (fields of object files) are most reads.
    if (m_Handle && count <= size_t(m_Handle->_IO_read_end - m_Handle->_IO_read_ptr)) {
        std::memcpy(destination, m_Handle->_IO_read_ptr, count);
        m_Handle->_IO_read_ptr += count;
        if (m_Position >= 0) m_Position += s64(count);
        return count;
    }
#endif
    size_t got = m_Handle ? std::fread(destination, 1, count, m_Handle) : 0;
    if (m_Position >= 0) m_Position += s64(got);
    if (got < count) std::memset(static_cast<char*>(destination) + got, 0, count - got);
    return u32(got);
}

u32 SimpleFile::Write(const void* source, u32 count) {
    return m_Handle ? u32(std::fwrite(source, 1, count, m_Handle)) : 0;
}

s64 SimpleFile::Seek(s64 offset, s32 origin) {
    if (!m_Handle) return 0;
    s64 before = Tell();
    // A move by nothing is only a question for the position; the stream
    // would ask the system again.
    if (origin == SEEK_CUR && offset == 0) return before;
#if defined(__GLIBC__)
    // A stream only read, and only through Read: a move to where its buffer
    // holds the bytes (a reader skipping the rest of a small block, or
    // stepping back over what it just read) moves in the buffer alone. The
    // stream would drop its buffer and ask the system, and read it again.
    if (m_Position >= 0 && (origin == SEEK_SET || origin == SEEK_CUR) && !feof_unlocked(m_Handle)) {
        const s64 target = origin == SEEK_SET ? offset : before + offset;
        const s64 behind = m_Handle->_IO_read_ptr - m_Handle->_IO_read_base;
        const s64 ahead = m_Handle->_IO_read_end - m_Handle->_IO_read_ptr;
        if (target >= before - behind && target <= before + ahead) {
            m_Handle->_IO_read_ptr += target - before;
            m_Position = target;
            return before;
        }
    }
#endif
    const bool moved = fseeko(m_Handle, off_t(offset), origin) == 0;
    if (m_Position >= 0) {
        if (moved && origin == SEEK_SET) m_Position = offset;
        else if (moved && origin == SEEK_CUR) m_Position = before + offset;
        else m_Position = ftello(m_Handle);
    }
    return before;
}

s64 SimpleFile::Tell() {
    if (!m_Handle) return 0;
    return m_Position >= 0 ? m_Position : s64(ftello(m_Handle));
}

s64 SimpleFile::ReadOnlySize() const {
    struct stat info {};
    if (!m_Handle || m_Position < 0 || fstat(fileno(m_Handle), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return s64(info.st_size);
}

void SimpleFile::Close() {
    if (m_Handle) std::fclose(m_Handle);
    m_Handle = nullptr;
    m_Position = -1;
}

bool SimpleFile::Open(const VekString& path, const char* mode) {
    Close();
    if (!Open(m_Handle, path, mode)) return false;
    // A stream that is only read moves only by Read and Seek: its position
    // is counted here instead of asked of the stream.
    if (mode && std::strpbrk(mode, "wa+") == nullptr) m_Position = 0;
    return true;
}

}  // namespace Vek
