#pragma once
// What the monsters read of the game root: its tables, the globals values
// (column "Value", each cell's address cached per loaded table), the
// per-difficulty multipliers, the current character and its open game, and
// the game's switches that the monster rules test. Without a game root every
// value reads as its neutral default (0, multipliers 1, hero level 1).

#include "engine/core/resources/data_matrix.h"
#include "engine/core/types.h"

class KryCharacter;
class KryvaneGame;

namespace KryMonsterValues {

KryvaneGame* Game();
KryCharacter* Character();
// The hero's level, 1 without a character.
u8 HeroLevel();
// The character's difficulty byte, clamped to 0..3.
u8 Difficulty();
// The character's class byte (0 warrior, 1 rogue, 2 mage).
u8 HeroClass();

// A value of the globals table; 0 without it.
f32 Global(const char* label);

// Rows of the game root's per-difficulty table.
enum Multiplier : u32 {
    kMultGetHitChance = 1,
    kMultDecisionSpeed = 2,
    kMultTriggerRange = 3,
    kMultSlowTime = 4,
    kMultMasakraThresh = 5,
    kMultBossFightHit = 9,
};
// The multiplier of the row at the character's difficulty; 1 without a game.
f32 Multiplier(u32 row);

Vek::DataMatrix* MonstersTable();
Vek::DataMatrix* BossesTable();
Vek::DataMatrix* CardsTable();

// The open game of the current character as the monsters read it. Without
// one, player level on start is the hero's level, freeplay and quest level 0.
struct GameContext {
    bool m_Open = false;
    u8 m_PlayerLevelOnStart = 1;
    u8 m_FreeplayLevel = 0;
    u8 m_QuestLevel = 0;
    u8 m_Difficulty = 0;
    // High four bits: the game type.
    u8 m_TypeByte = 0;
    f32 m_CurrentMod = 0;
    // Sum of the mod lengths of the character's games before this one.
    f32 m_ModBefore = 0;
    // The game's flag that widens boss picking.
    bool m_WideBosses = false;
};
GameContext CurrentGame();
// Which of the game's three saved flags widens boss picking.
constexpr u32 kWideBossesFlag = 2;
// Replaces what CurrentGame answers (tests, and the game structures once
// they set it); null goes back to the default.
void SetGameContextSource(GameContext (*source)());

// The level of the game's experience table for a mod position.
s32 LevelForMod(f32 mod);

// Switches and values of the game object that the monster rules read. They
// are off (0) until the game root carries them.
struct Switches {
    // While set, the element tags of monsters without boss data count for
    // nothing (the element-wave switch).
    bool m_UniversalStatus = false;
    s32 m_LinkPoisonMode = 0;
    bool m_Bleeding = false;
    bool m_ElementalBurst = false;
    f32 m_InfightingChance = 0;
    f32 m_ChillSwingChance = 0;
    f32 m_BurnSwingChance = 0;
    f32 m_PoisonRateBonus = 0;
    f32 m_PoisonThrowChance = 0;
    // Percent per monster family 0..9.
    f32 m_FamilyHitBonus[10] = {};
    u16 m_GoldBase = 100;
    bool m_DisarmorOwned = false;
    // Hovering a monster for a second targets it.
    bool m_HoverTargeting = false;
    // The level's gold for the quest bosses' loot.
    u32 m_LevelGold = 0;
    // A monster marked by the Claymore drops health and mana orbs at death.
    bool m_ClaymoreOrbs = false;
    // Elemental monsters show their element in the hearts row.
    bool m_ElementalDisplay = false;
    // Monsters with skills wear a ring.
    bool m_SkillRings = true;
};
Switches& GameSwitches();

}  // namespace KryMonsterValues
