// Experience, levels and the experience parameters of the open game.

#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"

#include <algorithm>
#include <cmath>

using Vek::Root;

namespace {

// Keeps m_Level in step with m_Exp through the experience table and prices kills. Setters write
// m_Exp and call UpdateLevelFromExp, which steps the level down or runs LevelUpLogic once per
// level gained, then informs the game and the hooks. While m_ReadingRecord is set, the level still
// moves but hooks, notices and achievements stay silent. ComputeExpParams turns the open game's
// experience budget into m_HeartExpValue, the factor GetKillExp multiplies by.
constexpr u32 kMaxLevelAchievement = 43;
constexpr u8 kRageLevel = 10;

}  // namespace

u8 KryCharacter::GetAppearanceStage() const {
    if (m_Level >= 35) return 4;
    if (m_Level >= 20) return 3;
    if (m_Level >= 10) return 2;
    return 1;
}

VekString KryCharacter::GetAppearanceFile() const {
    const char* kind = m_Class == 1 ? "archer" : m_Class == 2 ? "mage" : "warrior";
    return "char\\" + VekString(kind) + std::to_string(GetAppearanceStage()) + ".vek";
}

void KryCharacter::SetExp(u32 exp) {
    m_Exp = exp;
    UpdateLevelFromExp();
}

bool KryCharacter::SetLevelProp(u8 level) {
    // A level outside the range changes nothing and still returns true, so the result does not
    // tell whether the level was taken.
    if (level < 1 || level > kMaxLevel) return true;
    m_Exp = KryGameData::ExpForLevel(level);
    UpdateLevelFromExp();
    return true;
}

bool KryCharacter::RaiseLevelQuietly(u8 level) {
    if (level <= m_Level || !KryGameData::GetTable(KryGameData::kExp)) return false;
    // Writing the level's threshold into m_Exp lets the ordinary update do the climb; a level
    // above kMaxLevel is cut to it.
    m_Exp = u32(KryGameData::ExpForLevel(std::min(level, kMaxLevel)));
    m_ReadingRecord = true;
    UpdateLevelFromExp();
    m_ReadingRecord = false;
    return true;
}

bool KryCharacter::UpdateLevelFromExp() {
    static const KryCharacterHooks kNone;
    const KryCharacterHooks& hooks = m_ReadingRecord ? kNone : KryGetCharacterHooks();
    // Without the experience table no level follows from the experience.
    if (!KryGameData::GetTable(KryGameData::kExp)) return false;
    auto threshold = [](s32 level) { return KryGameData::ExpForLevel(level); };
    // Losing levels takes back no m_LevelUpPoints. The first step down is unconditional, so a
    // level of 1 can reach 0 and is put back afterwards.
    if (m_Exp < threshold(m_Level)) {
        const VekString before = GetAppearanceFile();
        --m_Level;
        while (m_Level > 1 && m_Exp < threshold(m_Level)) --m_Level;
        if (m_Level < 1) m_Level = 1;
        // The figure is reloaded only when the stage changes, as from level 10 (stage 2) to 9
        // (stage 1).
        if (hooks.m_ReloadAppearance && before != GetAppearanceFile()) hooks.m_ReloadAppearance();
        return true;
    }
    if (m_Level >= kMaxLevel || m_Exp < threshold(m_Level + 1)) return false;
    u32 gained = 0;
    do {
        // One call per level, so a jump from level 3 to 6 grants three points and leaves gained at
        // 3.
        LevelUpLogic();
        ++gained;
    } while (m_Level < kMaxLevel && m_Exp >= threshold(m_Level + 1));
    KryvaneGame* game = KryvaneGame::Get();
    // Three slots share a mode: slots 1 to 3 give 0, slots 4 to 6 give 1. Slot 0 is kept out
    // because the subtraction would wrap.
    if (game && m_SlotNumber >= 1 && m_Class < 3) game->SetSlotLevel(m_Class, u32(m_SlotNumber - 1) / 3, m_Level);
    if (hooks.m_MonsterLevelsChanged) hooks.m_MonsterLevelsChanged(gained);
    if (!m_ReadingRecord) ComputeExpParams(false);
    if (game && game->m_CurrentCharacter == this) {
        if (hooks.m_RequestLevelUp) hooks.m_RequestLevelUp();
        if (hooks.m_ReloadAppearance) hooks.m_ReloadAppearance();
        if (hooks.m_ExperienceChanged) hooks.m_ExperienceChanged(this);
    }
    return true;
}

void KryCharacter::LevelUpLogic() {
    Vek::LogScope scope(Vek::kLogInfo, "KryCharacter::LevelUpLogic()");
    // Raised first, so the maxima below are asked for at the new level.
    ++m_Level;
    ++m_LevelUpPoints;
    m_HitPoints = GetEffectiveMaxHitPoints();
    m_Mana = GetEffectiveMaxMana();
    if (m_Level >= kRageLevel) m_StateFlags[0] = true;
    // Points, refill and the flag above also apply to a record being read; what follows must not
    // be repeated for it.
    if (m_ReadingRecord) return;
    const KryCharacterHooks& hooks = KryGetCharacterHooks();
    if (hooks.m_LevelUpNotice) hooks.m_LevelUpNotice(m_Level);
    if (m_Level > 2) {
        RaiseGossip(4);
        if (m_Level >= 5) RaiseGossip(5);
    }
    if (m_Level >= 5)
        if (KryvaneGame* game = KryvaneGame::Get()) game->m_ProgressFlags |= 4;
    if (m_Level >= kMaxLevel) KryGameData::AddClassBit(kMaxLevelAchievement, m_Class);
}

void KryCharacter::ComputeExpParams(bool newBudget) {
    KryFlexiGame* game = GetOpenGame();
    if (!game) {
        m_RemainingGameExp = 0;
        m_HeartExpValue = 0;
        return;
    }
    Root* root = Root::Get();
    if (newBudget) {
        s32 budget;
        const f32 length = game->m_ModLength;
        if (game->m_FreeplayLevel > 0) {
            budget = s32(length * KryGameData::ExpPerFreeplayMod(game->m_FreeplayLevel));
        } else {
            const f32 before = GetModBeforeGame(game);
            const u32 h = KryGameData::ExpAtMod(before);
            const u32 o = KryGameData::ExpAtMod(before + length);
            if (s64(m_Exp) > s64(h)) {
                // A character ahead of the scale gets the rest up to the game's end, but at least
                // 30 percent of its span. With h 1000, o 2000 and m_Exp 1900 that is 300, not 100.
                budget = s32(std::max(f32(s64(o) - s64(m_Exp)), f32(s64(o) - s64(h)) * 0.3f));
            } else {
                const f32 bmin = KryGameData::GlobalFloat("xp_boost_min");
                const f32 bmax = KryGameData::GlobalFloat("xp_boost_max");
                const f32 mmin = KryGameData::GlobalFloat("g_game_mod_min");
                const f32 mmax = KryGameData::GlobalFloat("g_game_mod_max");
                const f32 span = mmax - mmin;
                const f32 boost = span != 0 ? (length - mmin) * (bmax - bmin) / span + bmin : bmin;
                // A character behind gets the shortfall times boost plus the whole span: h 1000, o
                // 2000, m_Exp 800 and boost 1.5 give 1300.
                budget = s32(f32(s64(h) - s64(m_Exp)) * boost + f32(s64(o) - s64(h)));
            }
        }
        m_RemainingGameExp = budget;
        root->Log(Vek::kLogInfo, "EXP_PARAMS: Computed game alloc exp: %d", budget);
        m_HeartExpValue = budget > 1 ? 0.9f * game->ComputePerHeartXP(u32(budget)) : 1.0f;
    } else if (m_RemainingGameExp > 1) {
        const f32 v = 0.9f * game->ComputePerHeartXP(u32(m_RemainingGameExp));
        // One recomputation can at most halve the value: from 10, a new result of 3 gives 5.
        m_HeartExpValue = v > m_HeartExpValue * 0.5f ? v : m_HeartExpValue * 0.5f;
    } else {
        m_HeartExpValue = std::max(1.0f, m_HeartExpValue * 0.5f);
    }
    root->Log(Vek::kLogInfo, "EXP_PARAMS: Computed heart xp = %1.3f", m_HeartExpValue);
}

u32 KryCharacter::GetKillExp(const KryKilledMonster& monster) const {
    f32 award;
    if (monster.m_IsBoss) {
        // Read once per process, once the tables are there.
        static f32 bossLevelExp = 0;
        static bool bossLevelExpRead = false;
        if (!bossLevelExpRead && KryGameData::GetTable(KryGameData::kGlobals)) {
            bossLevelExp = KryGameData::GlobalFloat("boss_level_xp");
            bossLevelExpRead = true;
        }
        award = f32(monster.m_BossHearts % 256) * bossLevelExp * m_HeartExpValue;
    } else if (monster.m_Flags & kKryMonsterOneExp) {
        return 1;
    } else {
        award = f32(u32(monster.m_HeartCount) + 1) * monster.m_ExpWeight * m_HeartExpValue;
    }
    // The limit comes before the cast because converting a float beyond the u32 range is
    // undefined. Fractions below 1 become 0 and are lifted to 1 below.
    const u32 exp = award > 0 ? (award >= 4294967295.0f ? 0xFFFFFFFFu : u32(award)) : 0;
    return std::max<u32>(exp, 1);
}
