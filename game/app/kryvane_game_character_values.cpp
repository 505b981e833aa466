// What the lookups, voice lines and leaderboards read of the current
// character.

#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "launcher/core/lum_mod_config.h"

#include <algorithm>
#include <cmath>

// Without a character the answer is 0, which cannot be told apart from a character whose class is
// 0.
u8 KryvaneGame::GetCurrentHeroClass() { return m_CurrentCharacter ? m_CurrentCharacter->m_Class : 0; }

u32 KryvaneGame::GetCurrentCardCount() { return m_CurrentCharacter ? m_CurrentCharacter->GetCardCount() : 0; }

u8 KryvaneGame::GetCurrentGossipState(s32 id) {
    return m_CurrentCharacter ? m_CurrentCharacter->GetGossipState(u32(id)) : 0;
}

// Copies what an upload needs into plain values, so that planning works without the character. The
// pointer must not be null; UploadLeaderboardScores checks it.
KryvaneGame::LeaderboardResult KryvaneGame::GetLeaderboardResult(KryCharacter* character) {
    LeaderboardResult r;
    r.m_Class = character->m_Class;
    r.m_Level = character->m_Level;
    r.m_Difficulty = u8(character->m_Difficulty);
    r.m_ModeFlag = character->m_ModeFlag != 0;
    r.m_UploadExcluded = character->m_OptionFlags[5];
    r.m_Seed = character->m_SeedValue;
    r.m_ReachedMod = character->GetReachedMod();
    return r;
}

void KryvaneGame::UpdateMaxGoldPile() {
    const f32 x = std::min(m_CurrentCharacter ? m_CurrentCharacter->GetTotalMod() : 0.0f, 115.0f);
    const f32 start = GlobalsValue("max_gold_pile_start"), end = GlobalsValue("max_gold_pile_end");
    // Linear between the two table values, with the mod capped at 115: from 100 to 500, mod 57.5
    // gives 300. The clamp keeps the conversion to u16 in range.
    m_MaxGoldPile = u16(std::clamp(start + (end - start) * x / 115.0f, 0.0f, 65535.0f));
    // Five piles, rounded up to a multiple of 250.
    const u32 large = (5u * m_MaxGoldPile + 249u) / 250u * 250u;
    // 65500 is the largest multiple of 250 that fits in u16. A pile of 301 gives 1505, which
    // rounds up to 1750 and stays below it.
    m_LargeGoldPile = u16(std::min<u32>(large, 65500u));
}

bool KryvaneGame::IsRunicLevel2Card(Vek::RandomEngine& rng) {
    if (!m_CurrentCharacter) return false;
    const u16 f = u16(std::clamp(GlobalsValue("runic_lvl2_card_freq"), 0.0f, 65535.0f));
    return RollRunicLevel2Card(f, m_CurrentCharacter->m_RunicLevel2Counter, rng);
}

s32 KryvaneGame::PickScrollDropKind(Vek::RandomEngine& rng, bool secondPair) {
    u16* pair = m_CurrentCharacter ? m_CurrentCharacter->GetScrollCounterPair(secondPair) : nullptr;
    // Without a character both counters count as 0, and a kind is still chosen.
    return ChooseScrollDropKind(pair ? pair[0] : 0, pair ? pair[1] : 0, secondPair, rng);
}

bool KryvaneGame::CanShowReview() {
    if (m_CurrentCharacter && m_CurrentCharacter->m_ModeFlag) return false;
    const LumModConfig* config = LumModConfig::GetIfExists();
    // A missing configuration allows the review; only a non-zero m_FeedbackWidget blocks it.
    return !(config && config->m_FeedbackWidget != 0);
}

bool KryvaneGame::IsCardImposingOff() const {
    if (m_CurrentCharacter && m_CurrentCharacter->m_ModeFlag) return false;
    const LumModConfig* config = LumModConfig::GetIfExists();
    // Here a missing configuration means false: the setting has to be present and 0 to count as
    // off.
    return config && config->m_CardImposing == 0;
}
