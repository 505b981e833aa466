/*
 * Stores the arguments, wires the game, and ends with -1 if the launcher's preparation returns
 * true; otherwise the engine's main takes over.
 */
#include "compat/window/process.h"
#include "engine/platform/app/app_main.h"
#include "launcher/core/lum_startup.h"
#include "program/game_libraries.h"

int main(int argc, char** argv) {
    SetProcessArguments(argc, argv);
    KryInstallGameLibraries();
    if (LumPreInit()) return -1;
    return Vek::AppMain(&LumLauncherMain, &LumClaimLog);
}
