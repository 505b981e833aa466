#include "game/bot/kry_game_bot_effects.h"

#include "game/dungeon/kry_dungeon.h"

KryGameBotEffect KryMakeDungeonEffect(const VekString& name, s32 influence) {
    return [name, influence](const VekString& caller) {
        KryDungeon* dungeon = KryDungeon::Get();
        if (!dungeon) return false;
        return false;
    };
}
