/*
 * Runs the installers of the game's libraries in a fixed order and then fills two hooks through
 * which game code reaches the launcher's connection check and feedback window.
 */
#include "program/game_libraries.h"

#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/bot/kry_peripheral_effects.h"
#include "game/cards/kry_cards_startup.h"
#include "game/creatures/kry_creatures.h"
#include "game/dungeon/dungeon_startup.h"
#include "game/generation/kry_generation_startup.h"
#include "game/gui/kry_gui_install.h"
#include "game/hud/kry_gui_layer.h"
#include "game/npc/kry_npc_install.h"
#include "game/objects/kry_small_objects.h"
#include "game/quests/kry_quest_objects.h"
#include "game/screens/kry_game_screens.h"
#include "game/spells/kry_spell_objects.h"
#include "game/town/kry_town.h"
#include "launcher/menu/lum_feedback_window.h"
#include "launcher/menu/lum_window_menu.h"

void KryInstallGameLibraries() {
    KryInstallApp();
    KryInstallDungeon();
    KryInstallObjects();
    KryInstallCreatures();
    KryInstallSpells();
    KryInstallCards();
    KryInstallQuests();
    KryInstallGeneration();
    KryInstallGui();
    KryInstallHud();
    KryInstallNpc();
    KryInstallScreens();
    KryInstallTown();
    KryInstallBot();
    // Held by reference, so the assignments below change the shared hooks themselves.
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_InternetConnected = [] { return LumInternetConnected(); };
    // The HUD layer is asked for when the hook is called, not at start-up. With no hook for it or
    // no layer, no window is created. The temporary reference holds the new window until the
    // insertion is done.
    hooks.m_OpenFeedbackWindow = [] {
        if (Vek::AppObject* hud = KryGetGameHooks().m_HudLayer ? KryGetGameHooks().m_HudLayer() : nullptr)
            hud->InsertObject(Vek::RefPtr<LumFeedbackWindow>(new LumFeedbackWindow("feedback")).Get(),
                              VEK_GROUP_DEFAULT, 0);
    };
}
