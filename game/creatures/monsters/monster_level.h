#pragma once
// What the monsters ask of their level, in one place. On the game's dungeon
// level (KryDungeon) its own services answer: the player, the cinematic
// skip, the level index, the threat at a point, the point along the
// player's path, the shielded-monster count (its first per-frame counter),
// the spore count (its first monster counter), the boss list (its prize
// objects), the timer calls, prizes, the boss-fight camera, fires, spawns
// and hazards. On a plain dungeon base they are answered here: its player
// is the base's, the services it does not offer do nothing, and the values
// a level keeps for its monsters are kept here per level. Either level is
// ready and its game has started.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/types.h"

#include <vector>

class KryDungeonBase;
class KryDungObj;
class KryMonsterObj;
class KryPlayerObj;
class KryClassRef;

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

// ---- services of the game's level; nothing on a plain dungeon base
void SetPrizeState(KryDungeonBase* dungeon, u8 prize, u8 state);
void StartBossFightCamera(KryDungeonBase* dungeon, KryMonsterObj* monster);
void NotifyMonsterAdded(KryDungeonBase* dungeon, KryMonsterObj* monster);
void NotifyMonsterAppears(KryDungeonBase* dungeon, KryMonsterObj* monster);
void MonsterHeartsUpdated(u32 levelsGained);
KryDungObj* FindFireAt(KryDungeonBase* dungeon, f32 x, f32 y);
// The object is of the registered class or one derived from it (false when no such class is registered);
// each name is looked up once, quietly.
bool IsOfClass(KryDungObj* obj, KryClassRef& cls);
void AddFireOnPos(KryDungeonBase* dungeon, f32 x, f32 y, s32 ticks, bool forcedNew, bool floorTest);
// Progress on an achievement, when the achievements are there.
void AddAchievement(u32 id, s32 amount);
void ThrowSpores(KryDungeonBase* dungeon, KryMonsterObj* source, s32 count, u32 spawnedFlag, f32 x, f32 y, f32 offset,
                 u32 linkBit);
// Monster types of the level's balance around the current mod position.
void PickRandomTypes(KryDungeonBase* dungeon, f32 window, u32 count, bool weighted, std::vector<u32>& out);
void ThrowIcicles(KryDungeonBase* dungeon, s32 count, f32 x, f32 y);
void SpawnIcicle(KryDungeonBase* dungeon, s32 tries, f32 size, f32 x, f32 y, KryDungObj* tracker);
void SpawnIcicleRing(KryDungeonBase* dungeon, s32 count, f32 x, f32 y, f32 radius);
void ThrowElectricBolts(KryDungeonBase* dungeon, KryDungObj* source, u32 flag, s32 count, f32 x, f32 y,
                        KryDungObj* attacker);
void SpawnMonstersAroundPointJump(KryDungeonBase* dungeon, s32 type, s32 count, u32 flag, f32 ringRadius, s32 rescale,
                                  u32 flags, f32 x, f32 y);
void AddTargetMarker(KryDungeonBase* dungeon, u32 kind, f32 x, f32 y, f32 a, f32 b);
void AddSwistOverEnemy(KryDungeonBase* dungeon, KryMonsterObj* monster, u32 kind, u32 flags, u16 amount,
                       u8 damageFlags);
void AddLevelClearCount(KryDungeonBase* dungeon, s32 n);

// ---- the spells' objects, made by their class names and added to the level
// (null when none was made)
// A missile of the kind from the shooter towards the aim point.
KryDungObj* ShootMissile(KryDungeonBase* dungeon, KryDungObj* shooter, u32 kind, u16 damage, f32 hitChance,
                         f32 speedFactor, f32 aimX, f32 aimY);
// A missile from a point along a direction, turning by the factor.
KryDungObj* LaunchMissile(KryDungeonBase* dungeon, KryDungObj* shooter, u32 kind, u16 damage, f32 hitChance, f32 x,
                          f32 y, f32 dirX, f32 dirY, f32 turnFactor);
KryDungObj* ThrowLob(KryDungeonBase* dungeon, KryMonsterObj* thrower, u32 kind, u16 damage, f32 x, f32 y);
// An electric bolt that waits delay seconds before it moves.
KryDungObj* LaunchElectricBolt(KryDungeonBase* dungeon, KryDungObj* owner, f32 lifeTime, u32 look, f32 speedFactor,
                               f32 x, f32 y, f32 dirX, f32 dirY, f32 delay);
// The corpse copy left at a monster's position for the time.
void LeaveBlindSpot(KryDungeonBase* dungeon, KryMonsterObj* monster, f32 time);
// Whether the object's circle overlaps a fire of its level.
bool TouchesAnyFire(KryDungObj* obj);
// An electric bolt's own source and a missile's shooter; null when gone.
KryDungObj* BoltSource(KryDungObj* bolt);
KryDungObj* MissileShooter(KryDungObj* missile);

}  // namespace KryMonsterLevel
