/*
 * Works out how far round the hero certain cards reach and, for the claymore and the fan, what
 * they do to monsters there. LoadMatrixData turns a row's cells into tables by level, from which
 * the getters pick an entry through IndexOf and the card's state. The fan also keeps an aura
 * object in the dungeon, which UpdateCard creates, replaces and removes as the card's readiness
 * and level change.
 */
#include "game/cards/classes/kry_ranged_cards.h"

#include "game/cards/kry_card_util.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

bool LevelWithHero() {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    return dungeon && dungeon->GetPlayerObj();
}

// The level index 0..2 of a State (State 1 or less counts as level 1).
u32 IndexOf(u8 state) { return state > 2 ? std::min<u32>(state - 2u, 2) : 0; }

// The row's "var0".."var3".
void ReadCells(Vek::DataMatrix* cards, s32 row, f32 v[4]) {
    static const char* kColumns[4] = {"var0", "var1", "var2", "var3"};
    // The callers pass a zeroed array, so a value that is not written stays 0.
    for (u32 i = 0; i < 4; ++i) KryCards::ReadFloat(cards, row, kColumns[i], v[i]);
}

}  // namespace

f32 KryClawsCard::GetRange(Vek::Object*) const { return LevelWithHero() ? 200.0f : 0.0f; }

void KryClaymoreCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryArtifactCard::LoadMatrixData(cards, row);
    f32 v[4] = {};
    ReadCells(cards, row, v);
    // Any fraction is dropped before the level is added: var3 = 2.5 gives bonuses of 2, 3 and 4.
    const s32 bonus = s32(v[3]);
    for (u32 i = 0; i < 3; ++i) {
        m_Reaches[i] = v[i];
        m_DamageBonuses[i] = s8(bonus + s32(i));
    }
}

f32 KryClaymoreCard::GetRange(Vek::Object* variant) const { return m_Reaches[IndexOf(StateOf(variant))]; }

s8 KryClaymoreCard::GetDamageBonus() const { return IsReady() ? m_DamageBonuses[IndexOf(StateOf(nullptr))] : 0; }

void KryFanCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryArtifactCard::LoadMatrixData(cards, row);
    f32 v[4] = {};
    ReadCells(cards, row, v);
    for (u32 i = 0; i < 3; ++i) {
        m_Ranges[i] = v[0] + v[1] * f32(i);
        m_SpeedFactors[i] = v[2] + v[3] * f32(i);
    }
}

f32 KryFanCard::GetRange(Vek::Object*) const { return LevelWithHero() ? m_Ranges[IndexOf(StateOf(nullptr))] : 0.0f; }

void KryFanCard::UpdateCard(VekTime dt) {
    KryArtifactCard::UpdateCard(dt);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryDungObj* player = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!player) return;
    // -1 marks a card that is not ready; it never equals a stored level, so an existing aura is
    // removed below.
    const s32 level = IsReady() ? s32(IndexOf(StateOf(nullptr))) : -1;
    bool changed = false;
    if (level != m_AuraLevel) {
        if (KryDungObj* aura = m_Aura.Get()) {
            dungeon->RemoveObject(aura, 0);
            m_Aura = nullptr;
            changed = true;
        }
    }
    if (level < 0) return;
    // The pointer is weak, so an aura that is gone, or could not be made, is tried again at the
    // next update.
    if (!m_Aura.Get()) {
        static const char* kAuras[3] = {"effects\\fan_card_aura1.vek", "effects\\fan_card_aura2.vek",
                                        "effects\\fan_card_aura3.vek"};
        KryDungObj* aura = dungeon->AddFxToObj(kAuras[level], player, true, false, 0.0f, true);
        m_Aura = aura;
        // A new level's aura shows fully formed at once.
        if (aura && changed)
            for (u32 i = 0; i < 10; ++i) aura->Update(0.1f, dungeon);
    }
    m_AuraLevel = level;
}

// With a factor of 0.4 a monster walking straight at the hero gets 0.6, one walking straight away
// 1.4 and one crossing at a right angle 1.
f32 KryFanCard::GetMonsterSpeedFactor(KryDungeonBase* dungeon, const KryMonsterObj* monster) const {
    KryDungObj* player = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!monster || !player || !IsReady()) return 1.0f;
    const u32 i = IndexOf(StateOf(nullptr));
    const f32 dx = monster->m_X - player->m_X, dy = monster->m_Y - player->m_Y;
    if (dx * dx + dy * dy > m_Ranges[i] * m_Ranges[i]) return 1.0f;
    // A zero length gives a zero vector instead of a division by zero, so a monster already at its
    // destination keeps the factor 1.
    auto unit = [](f32 x, f32 y) {
        const f32 l = std::sqrt(x * x + y * y);
        return l > 0 ? std::pair<f32, f32>{x / l, y / l} : std::pair<f32, f32>{0.0f, 0.0f};
    };
    const auto u = unit(dx, dy);
    const auto w = unit(monster->m_DestX - monster->m_X, monster->m_DestY - monster->m_Y);
    return 1.0f + m_SpeedFactors[i] * (u.first * w.first + u.second * w.second);
}

f32 KryFearCard::GetRange(Vek::Object*) const { return LevelWithHero() ? 200.0f : 50.0f; }

u32 KryKnockCard::GetRangeIndex(Vek::Object* variant) const {
    const u8 state = StateOf(variant);
    // States 0 to 2 give step 4, state 3 gives 5, and 4 or more gives 6.
    return state == 0 ? 4 : std::clamp<u32>(state, 2, 4) + 2;
}

f32 KryKnockCard::GetRange(Vek::Object* variant) const {
    // The hook may be unset, which counts as no bonus; a bonus of 0.25 makes the range a quarter
    // longer.
    auto word = KryGetPlayerHooks().m_BonusWord;
    return (1.0f + (word ? word(35) : 0.0f)) * kRangeSteps[GetRangeIndex(variant)];
}

f32 KryThrowCard::GetRange(Vek::Object* variant) const {
    const f32 base = KryHero::CardCell(m_Id, "var0"), factor = KryHero::CardCell(m_Id, "var2");
    const u8 state = StateOf(variant);
    // With var0 = 400 and var2 = 0.25, states 2, 3 and 4 reach 400, 500 and 600; lower states
    // count as level 1.
    const f32 level = state >= 2 ? f32(std::min<u8>(state, 4) - 1) : 1.0f;
    return base * (1.0f + (level - 1.0f) * factor);
}
