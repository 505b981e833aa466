#include "engine/platform/app/crash_notifier.h"

#include "engine/core/root/root.h"
#include "engine/platform/app/save_paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace Vek {

namespace fs = std::filesystem;

namespace {

// Copies for the clean-up at exit, which runs after the singletons may be gone.
std::mutex g_ExitMutex;
VekString g_ExitActive, g_ExitPrevious, g_ExitFolder;
bool g_ExitRegistered = false;

void RemoveMarkersAtExit() {
    std::lock_guard<std::mutex> lock(g_ExitMutex);
    std::error_code ec;
    fs::remove(g_ExitActive, ec);
    fs::remove(g_ExitPrevious, ec);
    fs::remove(g_ExitFolder, ec);  // only when empty
}

// Marker contents: u32 little-endian length, then the bytes.
bool ReadString(std::FILE* f, VekString& out) {
    unsigned char len[4];
    if (std::fread(len, 1, 4, f) != 4) return false;
    u32 n = u32(len[0]) | u32(len[1]) << 8 | u32(len[2]) << 16 | u32(len[3]) << 24;
    long pos = std::ftell(f);
    if (pos < 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
    long size = std::ftell(f);
    if (size < pos || u64(size - pos) < n || std::fseek(f, pos, SEEK_SET) != 0) return false;
    out.assign(n, '\0');
    return n == 0 || std::fread(out.data(), 1, n, f) == n;
}

bool WriteString(std::FILE* f, const VekString& s) {
    u32 n = u32(s.size());
    unsigned char len[4] = {u8(n), u8(n >> 8), u8(n >> 16), u8(n >> 24)};
    return std::fwrite(len, 1, 4, f) == 4 && std::fwrite(s.data(), 1, n, f) == n && std::fflush(f) == 0;
}

}  // namespace

void VekCrashNotifier::Init(const VekString& name, const VekString& version) {
    Root* root = Root::Get();
    m_CrashFolder = GetCrashFolder();
    m_ActivePath = m_CrashFolder + "/" + name + "_active.tmp";
    m_PreviousPath = m_CrashFolder + "/" + name + "_previous.tmp";

    std::error_code ec;
    if (!fs::exists(m_CrashFolder, ec)) {
        fs::create_directories(m_CrashFolder, ec);
        if (ec)
            root->Log(kLogError, "Vek::VekCrashNotifier::Init -> Could not create %s. Error code: %d, %s",
                      m_CrashFolder.c_str(), ec.value(), ec.message().c_str());
    }

    if (fs::exists(m_ActivePath, ec)) {
        std::FILE* previous = std::fopen(m_PreviousPath.c_str(), "wb");
        std::FILE* active = std::fopen(m_ActivePath.c_str(), "rb");
        VekString previousVersion;
        bool read = active && ReadString(active, previousVersion);
        if (!previous || !read || !WriteString(previous, previousVersion))
            root->Log(kLogError, "Could not correctly create previous crash notifying file");
        if (previous) std::fclose(previous);
        if (active) std::fclose(active);
    }

    std::FILE* active = std::fopen(m_ActivePath.c_str(), "wb");
    if (!active || !WriteString(active, version)) root->Log(kLogError, "Could not create active crash notifying file");
    if (active) std::fclose(active);

    std::lock_guard<std::mutex> lock(g_ExitMutex);
    g_ExitActive = m_ActivePath;
    g_ExitPrevious = m_PreviousPath;
    g_ExitFolder = m_CrashFolder;
    if (!g_ExitRegistered) {
        g_ExitRegistered = true;
        std::atexit(&RemoveMarkersAtExit);
    }
}

VekString VekCrashNotifier::GetPreviousCrashVersion() {
    std::FILE* f = m_PreviousPath.empty() ? nullptr : std::fopen(m_PreviousPath.c_str(), "rb");
    if (!f) return "0";
    VekString version;
    bool ok = ReadString(f, version);
    std::fclose(f);
    if (ok) return version;
    Root::Get()->Log(kLogError, "Could not read version from crash notifying file");
    return "Unknown";
}

}  // namespace Vek
