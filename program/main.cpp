#include "compat/window/process.h"
#include "engine/platform/app/app_main.h"
#include "launcher/core/lum_startup.h"

int main(int argc, char** argv) {
    SetProcessArguments(argc, argv);
    if (LumPreInit()) return -1;
    return Vek::AppMain(&LumLauncherMain, &LumClaimLog);
}
