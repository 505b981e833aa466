/*
 * Builds save folder paths through SaveManager; an empty user id, as for the crash folder, is
 * passed as null.
 */
#include "engine/platform/app/save_paths.h"

#include "engine/core/files/save_manager.h"

namespace Vek {

VekString MakeUserSavePath(const VekString& family, const VekString& product, const VekString& userId) {
    return SaveManager::MakeSavePath(family, product, userId.empty() ? nullptr : userId.c_str());
}

VekString GetCrashFolder() { return MakeUserSavePath("VekCrashData", "1.0", VekString()); }

}  // namespace Vek
