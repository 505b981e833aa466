#pragma once
// Folders below the user's data folder.

#include "engine/core/types.h"

namespace Vek {

// <user data folder>/<family>_<product>, then /<userId> when one is given.
// Creates nothing.
VekString MakeUserSavePath(const VekString& family, const VekString& product, const VekString& userId);
// The folder of the crash markers.
VekString GetCrashFolder();

}  // namespace Vek
