/*
 * Looks the game root up on each use instead of holding it, and turns a missing root or character
 * into a usable default, so callers need no null checks for plain values; the table getters can
 * still return null. Global alone keeps something between calls: cell addresses, tied to the table
 * they came from. CurrentGame copies hero and open game into a snapshot, unless a replacement
 * source is set.
 */
#include "game/creatures/monsters/monster_values.h"

#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace KryMonsterValues {

namespace {

GameContext (*g_ContextSource)() = nullptr;

// The cells' addresses of the table it holds: a table that replaced it at
// the same address cannot be mistaken for it.
struct GlobalsCache {
    Vek::WeakPtr<Vek::DataMatrix> m_Table;
    std::unordered_map<std::string, const f32*> m_Cells;
};

GlobalsCache& Cache() {
    static GlobalsCache cache;
    return cache;
}

}  // namespace

KryvaneGame* Game() { return KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr; }

KryCharacter* Character() {
    KryvaneGame* game = Game();
    return game ? game->m_CurrentCharacter : nullptr;
}

u8 HeroLevel() {
    KryCharacter* c = Character();
    return c && c->m_Level > 0 ? c->m_Level : 1;
}

// Without a character this is 1, not the lowest value 0. A stored 7 reads as 3; Multiplier relies
// on that clamp, as it uses the result as a column index unchecked.
u8 Difficulty() {
    KryCharacter* c = Character();
    return c ? u8(std::min<u32>(c->m_Difficulty, 3)) : 1;
}

u8 HeroClass() {
    KryCharacter* c = Character();
    return c ? c->m_Class : 0;
}

f32 Global(const char* label) {
    KryvaneGame* game = Game();
    Vek::DataMatrix* table = game ? game->m_GlobalsTable.Get() : nullptr;
    if (!table) return 0.0f;
    GlobalsCache& cache = Cache();
    if (cache.m_Table.Get() != table) {
        // The old addresses point into the former table, so they must go before the lookup below.
        cache.m_Cells.clear();
        cache.m_Table = table;
    }
    auto it = cache.m_Cells.find(label);
    // Only a label's first use searches the table. The address is kept, not the number, so a cell
    // changed in place is read with its new value.
    if (it == cache.m_Cells.end()) it = cache.m_Cells.emplace(label, &table->GetFloatByLabel(label, "Value")).first;
    return *it->second;
}

f32 Multiplier(u32 row) {
    KryvaneGame* game = Game();
    if (!game || row >= KryvaneGame::kDifficultyMultiplierCount) return 1.0f;
    return game->m_DifficultyMultipliers[row][Difficulty()];
}

Vek::DataMatrix* MonstersTable() {
    KryvaneGame* game = Game();
    return game ? game->m_MonstersTable.Get() : nullptr;
}

Vek::DataMatrix* BossesTable() {
    KryvaneGame* game = Game();
    return game ? game->m_BossesTable.Get() : nullptr;
}

Vek::DataMatrix* CardsTable() {
    KryvaneGame* game = Game();
    return game ? game->m_CardsTable.Get() : nullptr;
}

GameContext CurrentGame() {
    if (g_ContextSource) return g_ContextSource();
    GameContext ctx;
    ctx.m_PlayerLevelOnStart = HeroLevel();
    KryCharacter* c = Character();
    KryFlexiGame* game = c ? c->GetOpenGame() : nullptr;
    if (!game) {
        // With no open game, the character's whole mod total counts as lying before.
        if (c) ctx.m_ModBefore = c->GetTotalMod();
        return ctx;
    }
    ctx.m_Open = true;
    // A start level of 0 leaves the hero's present level, set above.
    if (game->m_PlayerLevelOnStart > 0) ctx.m_PlayerLevelOnStart = game->m_PlayerLevelOnStart;
    // The game's difficulty is its freeplay level (0 in the campaign).
    ctx.m_FreeplayLevel = game->m_FreeplayLevel;
    ctx.m_Difficulty = game->m_FreeplayLevel;
    ctx.m_QuestLevel = game->GetQuestLevel();
    ctx.m_TypeByte = game->m_TilesetByte;
    ctx.m_CurrentMod = c->GetModAtCurrentLevel();
    ctx.m_ModBefore = c->GetModBeforeGame(game);
    ctx.m_WideBosses = game->m_Flags[kWideBossesFlag];
    return ctx;
}

void SetGameContextSource(GameContext (*source)()) { g_ContextSource = source; }

s32 LevelForMod(f32 mod) {
    KryvaneGame* game = Game();
    return game ? game->GetLevelForMod(mod) : 1;
}

Switches& GameSwitches() {
    static Switches switches;
    return switches;
}

}  // namespace KryMonsterValues
