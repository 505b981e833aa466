#pragma once
// What the monsters ask of their level, in one place. The level's own
// services (player, readiness, prizes, the boss-fight camera, fires,
// spawns and hazards, timer calls) belong to the game's dungeon level; until
// it is there they are answered here from the dungeon base: its player is
// the base's, it is always ready, its game has started, and the services the
// base does not offer do nothing. The values a level keeps for its monsters
// (spore and shield counts, the boss list, the timer calls) are kept here
// per level.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/types.h"

#include <vector>

class KryDungeonBase;
class KryDungObj;
class KryMonsterObj;
class KryPlayerObj;

namespace KryMonsterLevel {

// The level's player, or null (also while the level is not ready).
KryPlayerObj* Player(KryDungeonBase* dungeon);
// The player while it is not hidden.
KryPlayerObj* VisiblePlayer(KryDungeonBase* dungeon);
bool IsReady(KryDungeonBase* dungeon);
bool GameStarted(KryDungeonBase* dungeon);
void SetGameStarted(KryDungeonBase* dungeon, bool started);
bool IsCinematic(KryDungeonBase* dungeon);
// 5 and above: the cinematic is skipped.
f32 CinematicSkipLevel(KryDungeonBase* dungeon);
bool IsMapPreview(KryDungeonBase* dungeon);
// The level's index in its game; -1 when it has none.
s32 LevelIndex(KryDungeonBase* dungeon);
bool HasSounds(KryDungeonBase* dungeon);
// The largest float without a player.
f32 DistanceSqToPlayer(KryDungeonBase* dungeon, KryDungObj* obj);
bool IsInActivationRange(KryDungeonBase* dungeon, KryDungObj* obj);

// The monsters whose centre lies within the radius.
void CollectMonstersInRadius(KryDungeonBase* dungeon, std::vector<KryMonsterObj*>& out, f32 x, f32 y, f32 radius);
// The living monster nearest to the player within 200 units that is in a
// state up to the jump and does not ignore damage; null when none.
KryMonsterObj* NearestMonster(KryDungeonBase* dungeon);
// No ordinary wall of the cells the segment crosses cuts it, and no column
// stands on it.
bool IsLineClear(KryDungeonBase* dungeon, f32 x1, f32 y1, f32 x2, f32 y2);
// The weight of the monsters whose trigger radius covers the point.
f32 GetDangerAt(KryDungeonBase* dungeon, f32 x, f32 y);
// A point at the signed distance along the path from the player, with its
// segment; false without a player on the path.
bool GetPointAlongPlayerPath(KryDungeonBase* dungeon, f32 distance, Vek::Point2D_f32& out, s32* from, s32* to,
                             f32* fraction);
// On the floor, no wall within the radius and no object overlapping it.
bool IsFreeSpot(KryDungeonBase* dungeon, f32 x, f32 y, f32 radius);

// ---- what the level keeps for its monsters
s32& SporeCount(KryDungeonBase* dungeon);
// Reset every frame (the first ask in a new frame of the level's clock).
s32& ShieldedCount(KryDungeonBase* dungeon);
// Bosses by prize index.
std::vector<Vek::WeakPtr<KryDungObj>>& BossList(KryDungeonBase* dungeon);
void ScheduleMonsterTimerCall(KryDungeonBase* dungeon, KryDungObj* obj, f32 delay, s32 id);
// Counts the scheduled calls down and calls the monsters' timer callbacks
// whose delay ran out; entries of monsters that are gone are dropped.
void RunMonsterTimerCalls(KryDungeonBase* dungeon, f32 dt);
u32 PendingTimerCalls(KryDungeonBase* dungeon);
// Forgets what was kept for the level.
void Forget(KryDungeonBase* dungeon);

// ---- services of the game's level; nothing until it is there
void SetPrizeState(KryDungeonBase* dungeon, u8 prize, u8 state);
void StartBossFightCamera(KryDungeonBase* dungeon, KryMonsterObj* monster);
void NotifyMonsterAdded(KryDungeonBase* dungeon, KryMonsterObj* monster);
void NotifyMonsterAppears(KryDungeonBase* dungeon, KryMonsterObj* monster);
void MonsterHeartsUpdated(u32 levelsGained);
KryDungObj* FindFireAt(KryDungeonBase* dungeon, f32 x, f32 y);
void AddFireOnPos(KryDungeonBase* dungeon, f32 x, f32 y, s32 ticks, bool forcedNew, bool floorTest);
void ThrowSpores(KryDungeonBase* dungeon, KryMonsterObj* source, s32 count, u32 spawnedFlag, f32 x, f32 y,
                 f32 offset, u32 linkBit);
void ThrowIcicles(KryDungeonBase* dungeon, s32 count, f32 x, f32 y);
void SpawnIcicle(KryDungeonBase* dungeon, s32 tries, f32 size, f32 x, f32 y, KryDungObj* tracker);
void SpawnIcicleRing(KryDungeonBase* dungeon, s32 count, f32 x, f32 y, f32 radius);
void ThrowElectricBolts(KryDungeonBase* dungeon, KryDungObj* source, u32 flag, s32 count, f32 x, f32 y,
                        KryDungObj* attacker);
void SpawnMonstersAroundPointJump(KryDungeonBase* dungeon, s32 type, s32 count, u32 flag, f32 ringRadius,
                                  s32 rescale, u32 flags, f32 x, f32 y);
void AddTargetMarker(KryDungeonBase* dungeon, u32 kind, f32 x, f32 y, f32 a, f32 b);
void AddSwistOverEnemy(KryDungeonBase* dungeon, KryMonsterObj* monster, u32 kind, u32 flags, u16 amount, u8 damageFlags);
void AddLevelClearCount(KryDungeonBase* dungeon, s32 n);

}  // namespace KryMonsterLevel
