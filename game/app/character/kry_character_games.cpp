// The least the character's own operations need of its runs: which game and
// level are current, the mod sums, the slot purchase hint, the cauldron's
// drops and the scroll list repair. The set-up of new games, freeplay and the
// prizes come with the games.

#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"

#include <algorithm>
#include <cstdio>

using Vek::Root;

// --- games ---------------------------------------------------------------------------------

VekGroup KryCharacter::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    return Vek::DynGroupHelper<Vek::Object>::InsertObject(obj, group, flags, param);
}

std::vector<KryFlexiGame*> KryCharacter::GetGames() const {
    return std::vector<KryFlexiGame*>(m_Games.Members().begin(), m_Games.Members().end());
}

KryFlexiGame* KryCharacter::GetOpenGame() const { return m_OpenGame.Get(); }
KryFlexiLevel* KryCharacter::GetCurrentLevel() const { return m_CurrentLevel.Get(); }
KryFlexiLevel* KryCharacter::GetPortalLevel() const { return m_PortalLevel.Get(); }
KryFlexiLevel* KryCharacter::GetCorpseLevel() const { return m_CorpseLevel.Get(); }

void KryCharacter::SetCurrentGame(KryFlexiGame* game) {
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::SetCurrentGame(%s)", game ? game->GetName().c_str() : "nullptr");
    m_OpenGame.Reset(game);
    if (game) return;
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::SetCurrentLevel(%s)", "nullptr");
    m_CurrentLevel.Reset();
    m_CorpseLevel.Reset();
    m_PortalLevel.Reset();
}

void KryCharacter::SetCurrentLevel(KryFlexiLevel* level) {
    Root::Get()->Log(Vek::kLogInfo, "KryCharacter::SetCurrentLevel(%s)", level ? level->GetName().c_str() : "nullptr");
    m_CurrentLevel.Reset(level);
}

void KryCharacter::SetPortalLevel(KryFlexiLevel* level) { m_PortalLevel.Reset(level); }
void KryCharacter::SetCorpseLevel(KryFlexiLevel* level) { m_CorpseLevel.Reset(level); }

f32 KryCharacter::GetModBeforeGame(const KryFlexiGame* game) const {
    f32 sum = 0;
    bool found = false;
    for (const KryFlexiGame* g : m_Games.Members()) {
        if (found) sum += g->m_ModLength;
        if (g == game) found = true;
    }
    return found ? sum : 0.0f;
}

namespace {

// An ordinary game whose last level was visited, or a finished quest game.
bool IsPlayedThrough(const KryFlexiGame* game) {
    if (game->GetQuestLevel() == 0)
        return game->m_LevelsOpen < 0 && u32(-s32(game->m_LevelsOpen)) > game->GetLevelCount();
    return game->GetLevelCount() == 0 && game->GetQuestLevel() >= 2;
}

}  // namespace

f32 KryCharacter::GetTotalMod() const {
    if (m_Games.Size() == 0) return 0;
    const KryFlexiGame* newest = m_Games.Members().front();
    return GetModBeforeGame(newest) + (IsPlayedThrough(newest) ? newest->m_ModLength : 0.0f);
}

void KryCharacter::UpdateSlotPurchaseHint() {
    const u32 next = u32(m_OpenCardSlots) + 1;
    char row[32];
    std::snprintf(row, sizeof row, "slot_%u", next);
    m_SlotHintTimer = next <= kCardSlots && s64(m_Gold) >= s64(KryGameData::CostInt(row)) ? -5.0f : 0.0f;
}

void KryCharacter::SetCauldronDrops(u32 drops) {
    m_CauldronDrops = drops;
    if (drops) m_CauldronFlag = true;
}

void KryCharacter::RebuildScrollList(u32 kind) {
    const bool health = kind == 0;
    std::vector<f32>& list = health ? m_HealthScrolls : m_ManaScrolls;
    const size_t oldSize = list.size();
    const KryFlexiGame* game = GetOpenGame();
    u32 lying = 0;
    if (game)
        for (const KryFlexiLevel* level : game->GetLevels())
            if (level->m_Alloc) lying += health ? level->m_Alloc->m_HPScrolls : level->m_Alloc->m_ManaScrolls;
    const s64 maximum = health ? m_MaxHitPoints : m_MaxMana;
    s64 expected;
    if (m_Difficulty == 2)
        expected = (s64(m_Level) - m_LevelUpPoints) / 2 + KryClassStartValue(m_Class, health) + s64(oldSize) - maximum;
    else
        expected =
            49 + s64(m_Level) - (health ? m_CauldronLifePoints : m_CauldronManaPoints) - m_LevelUpPoints - maximum;
    const s64 remaining = std::max<s64>(0, expected - s64(lying));
    const f32 start = game ? GetModBeforeGame(game) : 0.0f;
    const f32 end = game ? start + game->m_ModLength : 0.0f;
    list.clear();
    KryFillScrollList(list, u32(std::min<s64>(remaining, 1000)), health ? "lm_min" : "mm_min",
                      health ? "lm_max" : "mm_max", end);
    for (u32 n = 0; n < lying; ++n) list.push_back(start + (end - start) * 0.5f);
    if (list.size() < oldSize) list.resize(oldSize, -1.0f);
}

u32 KryCharacter::GetOpenGameKind() const {
    const KryFlexiGame* game = GetOpenGame();
    return game && game->GetQuestLevel() != 0 ? 1 : 0;
}

bool KryCharacter::AdvanceLevelLogic() {
    // Advancing through a game's levels comes with the games.
    return false;
}

f32 KryCharacter::GetReachedMod() const {
    if (m_Games.Size() == 0) return 0;
    const KryFlexiGame* newest = m_Games.Members().front();
    f32 mod = GetModBeforeGame(newest);
    if (IsPlayedThrough(newest)) return mod + newest->m_ModLength;
    const s32 open = newest->m_LevelsOpen < 0 ? -s32(newest->m_LevelsOpen) : s32(newest->m_LevelsOpen);
    const std::vector<KryFlexiLevel*> levels = newest->GetLevels();
    for (s32 i = 0; i + 1 < open && size_t(i) < levels.size(); ++i) mod += levels[size_t(i)]->m_ModLength;
    return mod;
}
