/*
 * Finds the home and configuration folders from the environment and keeps the two folders that
 * user files are looked up in. SetUserFilesFolder stores both under g_Mutex, and the path
 * functions read them under the same lock. UserFileToRead picks between the two paths by checking
 * the disk on each call, so a user's copy made later is found without any reset.
 */
#include "engine/core/files/user_files.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/root/root.h"

#include <cstdlib>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace Vek {

namespace {

std::mutex g_Mutex;
VekString g_Folder, g_ShippedFolder;

// With an empty folder the slash is left out too, since "/name" would point at the root of the
// file system.
VekString Join(const VekString& folder, const VekString& name) { return folder.empty() ? name : folder + "/" + name; }

}  // namespace

VekString GetHomeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return VekString();
}

VekString GetConfigHome() {
    // A relative value counts as unset.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') return config;
    const VekString home = GetHomeFolder();
    return home.empty() ? VekString() : home + "/.config";
}

void SetUserFilesFolder(const VekString& folder, const VekString& shippedFolder) {
    // A failure is only logged; the folder is stored all the same.
    if (!folder.empty() && !DiskUtils::IsDirectory(folder) && DiskUtils::CreateDirectory(folder) != kDiskOk)
        Root::Get()->Log(kLogError, "UserFiles -> cannot create %s", folder.c_str());
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Folder = folder;
    g_ShippedFolder = shippedFolder;
}

VekString GetUserFilesFolder() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_Folder;
}

// Holds no lock itself: GetUserFilesFolder takes g_Mutex, which is not recursive.
VekString UserFilePath(const VekString& name) { return Join(GetUserFilesFolder(), name); }

VekString ShippedFilePath(const VekString& name) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    return Join(g_ShippedFolder, name);
}

VekString UserFileToRead(const VekString& name) {
    const VekString own = UserFilePath(name);
    return DiskUtils::Exists(own) ? own : ShippedFilePath(name);
}

bool UserMarkerExists(const VekString& name) { return DiskUtils::IsRegularFile(UserFileToRead(name)); }

}  // namespace Vek
