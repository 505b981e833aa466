#include "program/game_libraries.h"

#include "game/app/kryvane_game.h"
#include "game/bot/kry_peripheral_effects.h"
#include "game/gui/kry_gui_install.h"
#include "game/hud/kry_gui_layer.h"
#include "game/screens/kry_game_screens.h"
#include "game/town/kry_town.h"

void KryInstallGameLibraries() {
    KryInstallApp();
    KryInstallGui();
    KryInstallHud();
    KryInstallScreens();
    KryInstallTown();
    KryInstallBot();
}
