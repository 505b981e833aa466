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
#include <string>

namespace KryGameData {

Vek::DataMatrix* GetTable(Table table) {
    KryvaneGame* game = KryvaneGame::Get();
    return game && table < kKryDataTableCount ? game->m_DataTables[table] : nullptr;
}

namespace {

template <class T>
T Cell(Table table, const char* row, const T& (Vek::DataMatrix::*get)(std::string_view, std::string_view)) {
    Vek::DataMatrix* m = GetTable(table);
    return m ? (m->*get)(row, "Value") : T(0);
}

}  // namespace

s32 GlobalInt(const char* row) { return Cell<s32>(kGlobals, row, &Vek::DataMatrix::GetIntByLabel); }
f32 GlobalFloat(const char* row) { return Cell<f32>(kGlobals, row, &Vek::DataMatrix::GetFloatByLabel); }
s32 CostInt(const char* row) { return Cell<s32>(kCosts, row, &Vek::DataMatrix::GetIntByLabel); }
f32 DungeonGlobalFloat(const char* row) { return Cell<f32>(kDungeonGlobals, row, &Vek::DataMatrix::GetFloatByLabel); }

u32 ExpForLevel(s32 level) {
    Vek::DataMatrix* m = GetTable(kExp);
    if (!m) return 0;
    const s32 exp = m->GetInt(level, 1);
    return exp > 0 ? u32(exp) : 0;
}

u32 GossipIdCount() {
    Vek::DataMatrix* m = GetTable(kGossip);
    return m && m->GetRowCount() > 1 ? u32(m->GetRowCount() - 1) : 0;
}

LumSaveManager* GetSlots() { return Vek::SaveManager::GetIfExists() ? LumSaveManager::GetIfExists() : nullptr; }

u32 ExpAtMod(f32 mod) {
    Vek::DataMatrix* m = GetTable(kExp);
    if (!m || mod < 0) return 0;
    const f32 x = std::min(mod, 115.0f);
    const s32 rows = m->GetRowCount();
    for (s32 i = 1; i < rows - 1; ++i) {
        const f32 nextMod = m->GetFloat(i + 1, 2);
        if (x >= nextMod) continue;
        const f32 mod0 = m->GetFloat(i, 2);
        const f32 e0 = f32(m->GetInt(i, 1)), e1 = f32(m->GetInt(i + 1, 1));
        const f32 span = nextMod - mod0;
        return u32(std::max(0.0f, span != 0 ? e0 + (e1 - e0) * (x - mod0) / span : e0));
    }
    return rows > 1 ? u32(std::max(0, m->GetInt(rows - 1, 1))) : 0;
}

f32 ExpPerFreeplayMod(u8 freeplayLevel) {
    (void)freeplayLevel;
    return 0;
}

namespace {

s32 MonsterColumn(Vek::DataMatrix* m, const char* name) { return m ? m->GetCol(name) : -1; }

}  // namespace

s32 MonsterLID(u32 typeId) {
    Vek::DataMatrix* m = GetTable(kMonsters);
    if (!m) return -1;
    const s32 row = m->GetRow(std::to_string(typeId), true);
    const s32 col = MonsterColumn(m, "LID");
    return row < 0 || col < 0 ? -1 : m->GetInt(row, col);
}

s32 FindMonsterRowByLID(s32 lid) {
    Vek::DataMatrix* m = GetTable(kMonsters);
    const s32 col = MonsterColumn(m, "LID");
    if (col < 0) return -1;
    for (s32 row = 1; row < m->GetRowCount(); ++row)
        if (m->IsCellOfType(row, col, Vek::DataMatrix::kCellInt) && m->GetInt(row, col) == lid) return row;
    return -1;
}

s32 MonsterFamilyByLID(s32 lid) {
    Vek::DataMatrix* m = GetTable(kMonsters);
    const s32 row = FindMonsterRowByLID(lid);
    const s32 col = MonsterColumn(m, "ID");
    return row < 0 || col < 0 ? -1 : m->GetInt(row, col) / 100;
}

s32 GossipByMonsterFamily(s32 family) {
    Vek::DataMatrix* m = GetTable(kGossip);
    const s32 col = m ? m->GetCol("mst_family") : -1;
    if (col >= 0)
        for (s32 row = m->GetRowCount() - 1; row >= 1; --row)
            if (m->IsCellOfType(row, col, Vek::DataMatrix::kCellInt) && m->GetInt(row, col) == family) return row - 1;
    Vek::Root::Get()->Log(Vek::kLogError, "KryvaneGame::GetGossipbyMonsterFamilyID(): No gossip related to family %u",
                          u32(family));
    return -1;
}

s32 CountKnownFamilyGossips(const KryCharacter& character) {
    Vek::DataMatrix* m = GetTable(kGossip);
    const s32 family = m ? m->GetCol("mst_family") : -1, id = m ? m->GetCol("id") : -1;
    if (family < 0 || id < 0) return 0;
    s32 known = 0;
    for (s32 row = 1; row < m->GetRowCount(); ++row) {
        if (!m->IsCellOfType(row, family, Vek::DataMatrix::kCellInt)) continue;
        const s32 f = m->GetInt(row, family);
        if (f >= 1 && f <= 7 && character.GetGossipState(u32(m->GetInt(row, id))) != 0) ++known;
    }
    return known;
}

bool AchievementsEnabled() {
    const LumModConfig* config = LumModConfig::GetIfExists();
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
    const u32 classes = u32(GetAchievementProgress(achievement)) | bit;
    RaiseAchievement(achievement, u32(__builtin_popcount(classes)));
    SetAchievementProgress(achievement, s32(classes));
}

}  // namespace KryGameData
