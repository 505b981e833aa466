#include "game/cards/classes/kry_ranged_cards.h"

#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <string>

namespace {

bool LevelWithHero() {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    return dungeon && dungeon->GetPlayerObj();
}

// The level index 0..2 of a State (State 1 or less counts as level 1).
u32 IndexOf(u8 state) { return state > 2 ? std::min<u32>(state - 2u, 2) : 0; }

}  // namespace

f32 KryClawsCard::GetRange(Vek::Object*) const { return LevelWithHero() ? 200.0f : 0.0f; }

f32 KryClaymoreCard::GetRange(Vek::Object* variant) const {
    static const char* kReach[3] = {"var0", "var1", "var2"};
    return KryHero::CardCell(m_Id, kReach[IndexOf(StateOf(variant))]);
}

f32 KryFanCard::GetRange(Vek::Object*) const {
    if (!LevelWithHero()) return 0.0f;
    return KryHero::CardCell(m_Id, "var0") + f32(IndexOf(StateOf(nullptr))) * KryHero::CardCell(m_Id, "var1");
}

f32 KryFearCard::GetRange(Vek::Object*) const { return LevelWithHero() ? 200.0f : 50.0f; }

u32 KryKnockCard::GetRangeIndex(Vek::Object* variant) const {
    const u8 state = StateOf(variant);
    return state == 0 ? 4 : std::clamp<u32>(state, 2, 4) + 2;
}

f32 KryKnockCard::GetRange(Vek::Object* variant) const {
    auto word = KryGetPlayerHooks().m_BonusWord;
    return (1.0f + (word ? word(35) : 0.0f)) * kRangeSteps[GetRangeIndex(variant)];
}

f32 KryThrowCard::GetRange(Vek::Object* variant) const {
    const f32 base = KryHero::CardCell(m_Id, "var0"), factor = KryHero::CardCell(m_Id, "var2");
    const u8 state = StateOf(variant);
    const f32 level = state >= 2 ? f32(std::min<u8>(state, 4) - 1) : 1.0f;
    return base * (1.0f + (level - 1.0f) * factor);
}
