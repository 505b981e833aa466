#pragma once
// Small helpers the spell objects share: vectors, the two easing curves, the
// level as the game's level, sounds at a point, the screen area round the
// hero and the character's cards as the spells test them.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/core/types.h"

#include <vector>

namespace Vek {
class BlockIO;
class HierHierarchyInstance;
class ObjectSerializator;
}  // namespace Vek

class IKryCard;
class KryShockwave2Obj;
class KryCharacter;
class KryDungeon;
class KryDungeonBase;
class KryDungObj;

namespace KrySpellKit {

constexpr f32 kPi = 3.14159265f;
constexpr f32 kTwoPi = 6.28318531f;
// Half the screen area round the hero that spells search (its height is
// multiplied by the level's vertical scale).
constexpr f32 kScreenHalfWidth = 810.0f, kScreenHalfHeight = 545.0f;

// The vector made unit length; a zero vector stays as it is.
Vek::Point2D_f32 Unit(f32 x, f32 y);
// The vector rotated by a (x cos a - y sin a, y cos a + x sin a).
Vek::Point2D_f32 Rotate(Vek::Point2D_f32 v, f32 a);
f32 DistSq(const KryDungObj* a, const KryDungObj* b);
// Quadratic in-out over t in [0, 2]: 0.5 t^2 below 1, else -0.5 ((t - 1)(t - 3) - 1).
f32 EaseInOut2(f32 t);
// Back overshoot: d^2 (2.70158 d + 1.70158) + 1.
f32 BackOut(f32 d);

// The level as the game's level, or null.
KryDungeon* Level(KryDungeonBase* dungeon);
f32 VerticalScale(const KryDungeonBase* dungeon);
// A sound file of the level at a point (nothing without a level).
void PlayAt(KryDungeonBase* dungeon, const char* name, f32 x, f32 y, f32 volume = 1.0f, f32 pitch = 1.0f);
// A random sound of a category at a point, when the level has its sounds.
void PlayCategoryAt(KryDungeonBase* dungeon, s32 category, f32 x, f32 y, f32 volume = 1.0f, f32 pitch = 1.0f);
// Weak handles to the monsters (not flagged 0x800) of the screen area round
// the point.
void CollectScreenMonsters(KryDungeonBase* dungeon, f32 x, f32 y, std::vector<Vek::WeakPtr<KryDungObj>>& out);
// Weak handles to the monsters without flag 0x800 with x in [x0, x1] and y
// in [y0, y1); the count appended.
s32 CollectMonsterRefsInRect(KryDungeonBase* dungeon, std::vector<Vek::WeakPtr<KryDungObj>>& out, f32 x0, f32 y0,
                             f32 x1, f32 y1);
// The monster nearest the point within (radius + 100), whatever its state.
KryDungObj* FindNearestMonster(KryDungeonBase* dungeon, f32 x, f32 y, f32 radius);
// The monsters without flag 0x800 whose centre lies within the radius.
s32 CollectMonstersInRadius(KryDungeonBase* dungeon, f32 radius, std::vector<KryDungObj*>& out, f32 x, f32 y);

// The monsters without flag 0x800 whose circle the circle touches (their
// radius squared plus r squared at least their squared distance).
s32 CollectMonstersTouchingCircle(KryDungeonBase* dungeon, f32 r, std::vector<KryDungObj*>& out, f32 x, f32 y);
// A ring shockwave of the kind and size index with its ring flags, damage and
// side, after the delay, added to the level; null without a level.
KryShockwave2Obj* AddRing(KryDungeonBase* dungeon, u8 kind, u8 sizeIndex, u32 ringFlags, u8 damage, u8 side, f32 delay,
                          f32 x, f32 y);
// A small hop of the object's figure.
void HopObject(KryDungObj* obj, f32 height, f32 duration);
// The game-pad glyph of the action over the world point (x, y).
void DrawPadGlyph(KryDungeonBase* dungeon, u32 action, f32 x, f32 y);

// A new instance of the source's hierarchy in the source's whole animation
// state (written to memory and read back); null without a source.
Vek::HierHierarchyInstance* CopyInstance(Vek::HierHierarchyInstance* source);

// ---- level records
// A reference to another level object (resolved once the level is read);
// without a level it is written and read as none.
bool SerializeRef(KryDungeonBase* dungeon, Vek::ObjectSerializator* ser, Vek::WeakPtr<KryDungObj>& ref);
// A count (u32) and that many references; on reading the list is sized to
// the count first, and a count the rest of the record cannot hold fails.
bool SerializeRefList(KryDungeonBase* dungeon, Vek::BlockIO& io, std::vector<Vek::WeakPtr<KryDungObj>>& list);
// The format version of the level record being read (the current one otherwise).
u8 RecordVersion(const KryDungeonBase* dungeon);

// ---- the character's cards
KryCharacter* Character();
// The card of the id when it is of the class (or derives from it); null otherwise.
IKryCard* CardOfClass(u32 id, const char* className);
// A card counts: it sits in a slot and is not disabled.
bool Counts(const IKryCard* card);
// The State byte of the card's current variant; 0 without one.
u8 VariantState(const IKryCard* card);
// The card's current variant holds a parameter of the kind.
bool HasParam(const IKryCard* card, u32 kind);
// A cell of the card's row of the cards table; 0 when missing.
f32 CardCell(u32 id, const char* column);

// The tier of the character's open game (its freeplay level); 0 without one.
u8 OpenGameTier();
// Ticks of a fire: "fire_ticks_min" + a draw modulo the span to "fire_ticks_max".
s32 DrawFireTicks();
// A cell of the monster skills table; 0 when missing.
f32 SkillCell(const char* row, const char* column);

}  // namespace KrySpellKit
