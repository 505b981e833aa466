#pragma once
// What the viewers' commands do in the current dungeon.

#include "game/bot/kry_game_bot_command.h"

// The effect of the command's name on the current dungeon at the influence;
// an effect that finds no dungeon fails.
KryGameBotEffect KryMakeDungeonEffect(const VekString& name, s32 influence);
