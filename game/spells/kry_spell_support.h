#pragma once
// What the missiles, lobs, fire, death rages and card-spell objects share:
// the game-wide values that legendary card parameters raise, the dungeon
// globals they read once, their randomness, and the small steps they all
// take on a level (an effect with flags, a ring shockwave, a swing over a
// monster, a floating text, a categorised sound).

#include "engine/core/root/point.h"
#include "game/dungeon/kry_dungeon_base.h"

class KryDungeon;
class KryShockwave2Obj;

namespace KrySpells {

// Game-wide values the spells read: legendary parameters of the cards add to
// them (0 while nothing does).
struct GameValues {
    // Chance in [0, 1] that a shield block throws a missile back.
    f32 m_DeflectChance = 0;
    // Chance that a fire bolt's hit starts the fire card's burst.
    f32 m_FireBurstChance = 0;
    // Chance that a holy bolt splits to two more monsters.
    f32 m_HolySplitChance = 0;
    // The tier of the arrows' artifact (0 none).
    u8 m_ArtifactTier = 0;
    // How many more wall bounces thrown axes and orbs make in the current game.
    u8 m_BounceLevel = 0;
    // Chance that a rain arrow raises a ring shockwave where it lands.
    f32 m_RainShockwaveChance = 0;
    // Chance that a decoy's shot carries its element.
    f32 m_DecoyElementChance = 0;
    // Added to the robe orbs' turning speed.
    f32 m_OrbSpeedBonus = 0;
    // Chance that a monster killed by fire drops a health orb.
    f32 m_FireKillOrbChance = 0;
    // Chances that a bomb of each element (fire, ice, poison) throws one more.
    f32 m_BombFollowUpChance[3] = {0, 0, 0};
};
GameValues& Values();

// A row of the dungeon globals ("data\kryvane_globals_dungeon.csv", column
// "Value"), else of the globals; 0 without either.
f32 DungeonValue(const char* row);
f32 GlobalValue(const char* row);
// A dungeon value read once for the game's tables (again when they are
// replaced); the fallback while there is none or it is not above 0.
f32 CachedDungeonValue(const char* row, f32 fallback);

// Engine random numbers: [lo, hi), and a whole number in [0, n).
f32 Rand(f32 lo, f32 hi);
u32 RandBelow(u32 n);

f32 DistSq(Vek::Point2D_f32 a, Vek::Point2D_f32 b);
// The unit vector, or the vector itself when its length is 0.
Vek::Point2D_f32 Unit(Vek::Point2D_f32 v);
f32 Length(Vek::Point2D_f32 v);
// 2 u^2 below 0.5, else 1 - 2 (1 - u)^2.
f32 EaseInOutQuad(f32 u);
// (u - 1)^2 (2.70158 (u - 1) + 1.70158) + 1: overshoots before it settles.
f32 EaseOutBack(f32 u);

// The level's vertical scale (1 without a level).
f32 VerticalScale(const KryDungeonBase* dungeon);
// The level as the game's level, or null.
KryDungeon* Level(KryDungeonBase* dungeon);
// The player object of the level, or null.
KryDungObj* Player(KryDungeonBase* dungeon);

// A random sound of the category at the point at its own priority; nothing
// when the level has no sounds of it.
void PlayCategory(KryDungeonBase* dungeon, s32 category, Vek::Point2D_f32 at, f32 volume = 1.0f, f32 pitch = 1.0f);
// A sound file played at a point of the level.
void PlayAt(KryDungeonBase* dungeon, const char* file, Vek::Point2D_f32 at, f32 volume = 1.0f, f32 pitch = 1.0f,
            f32 delay = 0.0f);

// An effect attached to the object (or on a point) with flag bits added to
// the effect object's flag word; null when it cannot be made.
KryDungObj* FxOnObj(KryDungeonBase* dungeon, const char* effect, KryDungObj* obj, bool inFront, u32 addFlags = 0);
KryDungObj* FxAt(KryDungeonBase* dungeon, const char* effect, Vek::Point2D_f32 at, u32 addFlags = 0);

// A ring shockwave at a point: kind, size class, option bits, damage, owner
// (2: the hero's), start delay, extra size and speed; flag 0x2000, the
// tracked objects, added to the level.
KryShockwave2Obj* Shockwave(KryDungeonBase* dungeon, u8 kind, u8 sizeClass, u8 options, u8 damage, u8 owner,
                            f32 delay, f32 extraSize, f32 extraSpeed, Vek::Point2D_f32 at, KryDungObj* tracked1 = nullptr,
                            KryDungObj* tracked2 = nullptr);

// A melee swing of the hero over the monster: look, flags, damage amount and
// element, the value (666: the swing's kind follows the missile).
void SwingOver(KryDungeonBase* dungeon, KryDungObj* monster, u32 look, u32 flags, u16 amount, u8 element,
               f32 value = 666.0f);

// A floating text of a string key at the object, starting some height above it.
void FloatingText(KryDungeonBase* dungeon, KryDungObj* at, const char* key, u32 color, f32 height, f32 time);

// The monster can be targeted (state up to 5, or 7 without the jump flag,
// and not untargetable).
bool IsTargetableMonster(KryDungObj* obj);
// A container of state 3 or below.
bool IsIntactContainer(KryDungObj* obj);

// Fire of a random size between the globals' "fire_ticks_min" and
// "fire_ticks_max" at the point (floor tested).
void SetFireAt(KryDungeonBase* dungeon, Vek::Point2D_f32 at);

// The camera shakes when the mod configuration allows it.
void Shake(KryDungeonBase* dungeon, f32 amount, f32 time);

// ---- searches of the grid
// Calls fn for every object of the cells that the square of the radius
// around the point touches (no distance test).
template <class F>
void ForObjectsNear(KryDungeonBase* d, Vek::Point2D_f32 at, f32 radius, F&& fn) {
    if (!d || !d->HasGrid()) return;
    const s32 x0 = d->CellXOf(at.m_X - radius), x1 = d->CellXOf(at.m_X + radius);
    const s32 y0 = d->CellYOf(at.m_Y - radius), y1 = d->CellYOf(at.m_Y + radius);
    std::vector<KryDungObj*> found;
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = d->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) found.push_back(o);
    for (KryDungObj* o : found) fn(o);
}
// The objects whose centre lies within the radius (plus their own radius
// when touching), without those with any of the flags.
std::vector<KryDungObj*> ObjectsWithin(KryDungeonBase* d, Vek::Point2D_f32 at, f32 radius, bool touching,
                                       u32 excludeFlags = 0);
// The nearest monster within the radius (only a targetable one when asked).
KryDungObj* NearestMonster(KryDungeonBase* d, Vek::Point2D_f32 at, f32 radius, bool targetable);
std::vector<KryDungObj*> MonstersWithin(KryDungeonBase* d, Vek::Point2D_f32 at, f32 radius);
std::vector<KryDungObj*> IntactContainersWithin(KryDungeonBase* d, Vek::Point2D_f32 at, f32 radius);
// No wall (nor column) cuts the segment.
bool IsSegmentClear(KryDungeonBase* d, Vek::Point2D_f32 a, Vek::Point2D_f32 b);
// The squared distance from the point to the level's path (huge without one).
f32 PathDistanceSq(KryDungeonBase* d, Vek::Point2D_f32 at);

}  // namespace KrySpells
