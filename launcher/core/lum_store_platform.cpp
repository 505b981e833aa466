#include "launcher/core/lum_store_platform.h"

#include "engine/core/root/root.h"

// The local store platform needs no client: it always answers.
bool LumInitStorePlatform() {
    Vek::Root* root = Vek::Root::Get();
    root->Log(Vek::kLogInfo, "Attempting Steam API init");
    root->Log(Vek::kLogInfo, "Calling Steam, is anybody there?");
    root->Log(Vek::kLogInfo, "Success!");
    return true;
}
