/*
 * Gives the character code one place to read table cells, monster and gossip lookups and
 * achievements. The functions hold no game data of their own: they ask the game object or the
 * launcher's managers on each call, so they can be called before those exist. Cell reads go
 * through GetTable, and achievement reads go through FindAchievement. When the source is missing,
 * amounts fall back to 0, LID, row and family lookups to -1, and text to an empty string.
 */
#include "game/app/character/kry_game_data.h"

#include "engine/core/files/save_manager.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_save_manager.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace KryGameData {

namespace {

KryvaneGame* Game() { return KryvaneGame::Get(); }

}  // namespace

Vek::DataMatrix* GetTable(Table table) {
    // Indexed by Table, so the entries must stay in the order of that enum: kExp is 6 and picks
    // m_ExpTable.
    static Vek::RefPtr<Vek::DataMatrix> KryvaneGame::* const kMembers[] = {
        &KryvaneGame::m_GlobalsTable, &KryvaneGame::m_FreeplayGlobalsTable, &KryvaneGame::m_DungeonGlobalsTable,
        &KryvaneGame::m_CostsTable,   &KryvaneGame::m_MonstersTable,        &KryvaneGame::m_ScrollsTable,
        &KryvaneGame::m_ExpTable,     &KryvaneGame::m_GossipTable,          &KryvaneGame::m_CardsTable};
    KryvaneGame* game = Game();
    return game && table < std::size(kMembers) ? (game->*kMembers[table]).Get() : nullptr;
}

namespace {

// The getter is passed as a member pointer, so integer and float cells share one null check.
template <class T>
T Cell(Table table, const char* row, const T& (Vek::DataMatrix::*get)(std::string_view, std::string_view)) {
    Vek::DataMatrix* m = GetTable(table);
    return m ? (m->*get)(row, "Value") : T(0);
}

}  // namespace

s32 GlobalInt(const char* row) { return Cell<s32>(kGlobals, row, &Vek::DataMatrix::GetIntByLabel); }
f32 GlobalFloat(const char* row) { return Cell<f32>(kGlobals, row, &Vek::DataMatrix::GetFloatByLabel); }
s32 CostInt(const char* row) { return Cell<s32>(kCosts, row, &Vek::DataMatrix::GetIntByLabel); }

u32 ExpForLevel(s32 level) { return Game() ? Game()->GetLevelExp(level) : 0; }

// A negative count is raised to 0 first; cast directly, -1 would become 4294967295.
u32 GossipIdCount() { return Game() ? u32(std::max(Game()->GetGossipCount(), 0)) : 0; }

LumSaveManager* GetSlots() {
    // The save area is asked for first; without it the launcher's manager is not even looked up.
    return Vek::SaveManager::GetIfExists() ? LumSaveManager::GetIfExists() : nullptr;
}

u32 ExpAtMod(f32 mod) { return Game() ? Game()->GetExpAtMod(mod) : 0; }

f32 ExpPerFreeplayMod(u8 freeplayLevel) {
    // Levels 1 to 4 map to entries 0 to 3. Level 0, which would index below the array, and levels
    // above 4 give 0.
    return Game() && freeplayLevel >= 1 && freeplayLevel <= 4 ? Game()->m_FPExpPerMod[freeplayLevel - 1] : 0.0f;
}

f32 PoisonSpeedUp(u8 difficulty) {
    return Game() && difficulty < 4 ? Game()->m_DifficultyMultipliers[8][difficulty] : 0.0f;
}

s32 MonsterLID(u32 typeId) { return Game() ? Game()->GetMonsterLID(typeId) : -1; }
s32 FindMonsterRowByLID(s32 lid) { return Game() ? Game()->FindMonsterRowByLID(lid) : -1; }
VekString MonsterText(s32 lid, const char* column) {
    Vek::DataMatrix* table = GetTable(kMonsters);
    const s32 row = FindMonsterRowByLID(lid);
    const s32 col = table ? table->GetCol(column) : -1;
    // A missing table has already made col -1, so the row and column tests must come first: they
    // keep the calls on table from running on null.
    if (row < 0 || col < 0 || table->IsCellEmpty(row, col) ||
        !table->IsCellOfType(row, col, Vek::DataMatrix::kCellText))
        return VekString();
    return VekString(table->GetString(row, col));
}
s32 MonsterFamilyByLID(s32 lid) { return Game() ? Game()->GetMonsterFamilyByLID(lid) : -1; }
s32 GossipByMonsterFamily(s32 family) { return Game() ? Game()->GetGossipbyMonsterFamilyID(family) : -1; }
s32 CountKnownFamilyGossips() { return Game() ? Game()->CountKnownFamilyGossips() : 0; }

bool AchievementsEnabled() {
    const LumModConfig* config = LumModConfig::GetIfExists();
    // Without a mod configuration achievements count as enabled.
    return !config || config->m_AchievementsEnabled != 0;
}

namespace {

LumAchievManager::Record* FindAchievement(u32 achievement) {
    LumAchievManager* manager = LumAchievManager::Get();
    return manager ? manager->GetRecord(achievement) : nullptr;
}

}  // namespace

u32 GetAchievementLevel(u32 achievement) {
    const LumAchievManager::Record* record = FindAchievement(achievement);
    return record ? record->m_Level : 0;
}

s32 GetAchievementProgress(u32 achievement) {
    const LumAchievManager::Record* record = FindAchievement(achievement);
    return record ? record->m_Progress : 0;
}

void SetAchievementProgress(u32 achievement, s32 progress) {
    LumAchievManager::Record* record = FindAchievement(achievement);
    if (record && AchievementsEnabled()) record->m_Progress = progress;
}

void RaiseAchievement(u32 achievement, u32 level) {
    LumAchievManager* manager = LumAchievManager::Get();
    // A level is never lowered here, and an achievement without a record counts as level 0.
    if (manager && GetAchievementLevel(achievement) < level) manager->SetAchievementLevel(achievement, level);
}

void AddAchievementProgress(u32 achievement, s32 amount) {
    if (LumAchievManager* manager = LumAchievManager::Get()) manager->AddProgress(achievement, amount);
}

s32 GetAchievementThreshold(u32 achievement, u32 level) {
    LumAchievManager* manager = LumAchievManager::Get();
    return manager ? manager->GetLevelThreshold(achievement, level) : 0;
}

void AddClassBit(u32 achievement, u8 characterClass) {
    const u32 bit = characterClass == 1 ? 2 : characterClass == 2 ? 4 : 1;
    // With progress 1 and class 2 the word becomes 1 | 4 = 5, two bits, so the level rises to 2.
    // Adding the same class again changes nothing.
    const u32 classes = u32(GetAchievementProgress(achievement)) | bit;
    RaiseAchievement(achievement, u32(__builtin_popcount(classes)));
    // Stores the word computed before the level was raised, so whatever that call does to the
    // progress cannot lose a bit.
    SetAchievementProgress(achievement, s32(classes));
}

}  // namespace KryGameData
