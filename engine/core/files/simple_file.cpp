#include "engine/core/files/simple_file.h"

#include "engine/core/root/log.h"

#include <chrono>
#include <cstring>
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
    if (handle || !Exists(path)) return handle != nullptr;
    for (int attempt = 1; attempt < kOpenAttempts; ++attempt) {
        std::this_thread::sleep_for(kOpenPause);
        handle = FOpen(path, mode);
        if (handle) return true;
    }
    return LogFailure(kLogError, "SimpleFile::Open(%s, %s) failed.", path.c_str(), mode ? mode : "");
}

u32 SimpleFile::Read(void* destination, u32 count) {
    size_t got = m_Handle ? std::fread(destination, 1, count, m_Handle) : 0;
    if (got < count) std::memset(static_cast<char*>(destination) + got, 0, count - got);
    return u32(got);
}

u32 SimpleFile::Write(const void* source, u32 count) {
    return m_Handle ? u32(std::fwrite(source, 1, count, m_Handle)) : 0;
}

s64 SimpleFile::Seek(s64 offset, s32 origin) {
    if (!m_Handle) return 0;
    s64 before = ftello(m_Handle);
    // A move by nothing is only a question for the position; the stream
    // would ask the system again.
    if (origin == SEEK_CUR && offset == 0) return before;
    fseeko(m_Handle, off_t(offset), origin);
    return before;
}

s64 SimpleFile::Tell() { return m_Handle ? s64(ftello(m_Handle)) : 0; }

void SimpleFile::Close() {
    if (m_Handle) std::fclose(m_Handle);
    m_Handle = nullptr;
}

}  // namespace Vek
