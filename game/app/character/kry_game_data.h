#pragma once
// The game root's data tables as the character and its runs read them:
// cells of the globals and costs tables by row label (column "Value"), the
// experience table by level and the number of gossip ids. Without a game
// root or a table every read answers 0.

#include "engine/core/types.h"

class KryCharacter;
class LumSaveManager;

namespace Vek {
class DataMatrix;
}

namespace KryGameData {

// The game root's table members, in their order.
enum Table : u32 {
    kGlobals = 0,
    kFreeplayGlobals = 1,
    kDungeonGlobals = 2,
    kCosts = 3,
    kMonsters = 4,
    kScrolls = 5,
    kExp = 6,
    kGossip = 7,
    kCards = 8,
};

Vek::DataMatrix* GetTable(Table table);
s32 GlobalInt(const char* row);
f32 GlobalFloat(const char* row);
s32 CostInt(const char* row);
// The total experience at which a level begins: 0 for level 1, the most a
// u32 holds for a level the table lacks.
u32 ExpForLevel(s32 level);
// The number of gossip ids.
u32 GossipIdCount();

// The launcher's save slots while a save area exists, else null.
LumSaveManager* GetSlots();

// The game root's lookups, when there is a game root.
u32 ExpAtMod(f32 mod);
// Experience per mod of a freeplay level 1..4 (the balancer's FP0..FP3).
f32 ExpPerFreeplayMod(u8 freeplayLevel);
// The poison speed-up of a difficulty (its difficulty multiplier).
f32 PoisonSpeedUp(u8 difficulty);
s32 MonsterLID(u32 typeId);
s32 FindMonsterRowByLID(s32 lid);
// A text cell of the monster table's row of the LID; empty when absent.
VekString MonsterText(s32 lid, const char* column);
s32 MonsterFamilyByLID(s32 lid);
s32 GossipByMonsterFamily(s32 family);
// Gossips of the families 1..7 the current character has heard of.
s32 CountKnownFamilyGossips();

// Achievements of the current profile, through the launcher's manager (all
// of them do nothing without it).
bool AchievementsEnabled();
u32 GetAchievementLevel(u32 achievement);
s32 GetAchievementProgress(u32 achievement);
// Stored only while the mod configuration enables achievements.
void SetAchievementProgress(u32 achievement, s32 progress);
// Raises the level when the stored one is lower.
void RaiseAchievement(u32 achievement, u32 level);
void AddAchievementProgress(u32 achievement, s32 amount);
s32 GetAchievementThreshold(u32 achievement, u32 level);
// Adds the class's bit (warrior 1, rogue 2, mage 4) to the achievement's
// progress word and raises its level to the number of bits set.
void AddClassBit(u32 achievement, u8 characterClass);

}  // namespace KryGameData
