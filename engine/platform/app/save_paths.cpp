#include "engine/platform/app/save_paths.h"

#include "compat/window/process.h"

namespace Vek {

VekString MakeUserSavePath(const VekString& family, const VekString& product, const VekString& userId) {
    VekString path = GetUserDataFolder() + "/" + family + "_" + product;
    if (!userId.empty()) path += "/" + userId;
    return path;
}

VekString GetCrashFolder() { return MakeUserSavePath("VekCrashData", "1.0", VekString()); }

}  // namespace Vek
