/*
 * Keeps two small marker files in the crash folder, so that a start can tell whether the run
 * before it reached a normal exit. Init copies the version out of an active marker that is still
 * there, then overwrites that marker with the running version. GetPreviousCrashVersion reads the
 * copy, so it tells something only after Init has run. An exit handler deletes both files, working
 * from its own copies of the paths.
 */
#include "engine/platform/app/crash_notifier.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/root/root.h"
#include "engine/platform/app/save_paths.h"

#include <cstdlib>
#include <mutex>

namespace Vek {

namespace {

// Copies for the clean-up at exit, which runs after the singletons may be gone.
std::mutex g_ExitMutex;
VekString g_ExitActive, g_ExitPrevious, g_ExitFolder;
bool g_ExitRegistered = false;

// Runs only through std::atexit, so a process that ends by abort or a fatal signal leaves its
// active marker on disk for the next Init to find.
void RemoveMarkersAtExit() {
    std::lock_guard<std::mutex> lock(g_ExitMutex);
    DiskUtils::RemoveFile(g_ExitActive);
    DiskUtils::RemoveFile(g_ExitPrevious);
    DiskUtils::DeleteDirectory(g_ExitFolder, false);
}

}  // namespace

void VekCrashNotifier::Init(const VekString& name, const VekString& version) {
    Root* root = Root::Get();
    m_CrashFolder = GetCrashFolder();
    m_ActivePath = m_CrashFolder + "/" + name + "_active.tmp";
    m_PreviousPath = m_CrashFolder + "/" + name + "_previous.tmp";
    if (!DiskUtils::Exists(m_CrashFolder)) DiskUtils::CreateDirectory(m_CrashFolder);

    // Must come before the active marker is reopened with "w+b" below, which empties it.
    if (DiskUtils::Exists(m_ActivePath)) {
        RefPtr<DiskFile> previous(DiskFile::Create(m_PreviousPath, "w+b"));
        RefPtr<DiskFile> active(DiskFile::Create(m_ActivePath, "r+b"));
        VekString previousVersion;
        if (!previous->IsOpen() || !active->IsOpen() || !active->ReadString(previousVersion) ||
            !previous->WriteString(previousVersion))
            root->Log(kLogError, "Could not correctly create previous crash notifying file");
    }

    RefPtr<DiskFile> active(DiskFile::Create(m_ActivePath, "w+b"));
    if (!active->IsOpen() || !active->WriteString(version))
        root->Log(kLogError, "Could not create active crash notifying file");
    active = nullptr;

    std::lock_guard<std::mutex> lock(g_ExitMutex);
    g_ExitActive = m_ActivePath;
    g_ExitPrevious = m_PreviousPath;
    g_ExitFolder = m_CrashFolder;
    // A second Init only replaces the paths; the handler stays registered once.
    if (!g_ExitRegistered) {
        g_ExitRegistered = true;
        std::atexit(&RemoveMarkersAtExit);
    }
}

VekString VekCrashNotifier::GetPreviousCrashVersion() {
    if (m_PreviousPath.empty()) return "0";
    RefPtr<DiskFile> f(DiskFile::Create(m_PreviousPath, "rb"));
    if (!f->IsOpen()) return "0";
    VekString version;
    if (f->ReadString(version)) return version;
    Root::Get()->Log(kLogError, "Could not read version from crash notifying file");
    return "Unknown";
}

}  // namespace Vek
