#pragma once
// The game on the recording device for the game's benchmarks: the logical
// 1920 x 1080 screen, the game's libraries, its packages next to the program
// and a game root whose current character is a warrior with 100 health and
// 40 mana.

#include "bench/bench_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "program/game_libraries.h"

#include <unistd.h>

namespace VekBench {

inline bool StartGame(const char* programFolder, Vek::RefPtr<KryvaneGame>& game, Vek::RefPtr<KryCharacter>& hero) {
    using namespace Vek;
    if (chdir(programFolder) != 0) return false;
    if (!StartRecordingDevice(1920, 1080)) return false;
    Root::Get()->m_Settings.m_LogicalWidth = 1920;
    Root::Get()->m_Settings.m_LogicalHeight = 1080;
    KryInstallGameLibraries();
    for (const char* name : {"common.pac", "kry_demo.pac", "kry_full.pac", "kry_lang_en_demo.pac"})
        Root::Get()->InsertObject(new PacPackage(name), kRootPackages, 0);
    Root::Get()->LoadStringTable("kry_demo_main.utf8");
    game = new KryvaneGame("Kryvane Game");
    if (!game->Execute()) return false;
    hero = new KryCharacter("warrior", 0);
    game->InsertObject(hero.Get());
    game->m_CurrentCharacter = hero.Get();
    hero->m_MaxHitPoints = 100;
    hero->m_HitPoints = 100;
    hero->m_MaxMana = 40;
    hero->m_Mana = 40;
    return true;
}

}  // namespace VekBench
