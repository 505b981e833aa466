#pragma once
// What the controllers share: the level's record version, object
// references in a controller's record, moving a hidden monster and its
// reappearance.

#include "engine/core/object/ref_obj.h"
#include "engine/core/types.h"

namespace Vek {
class ObjectSerializator;
}

class KryDungeonBase;
class KryDungObj;
class KryMonsterObj;

namespace KryAISupport {

// The record version of the level being read or written.
u8 LevelVersion();
bool SerializeRef(Vek::ObjectSerializator* ser, Vek::WeakPtr<KryDungObj>& ref);
// A reference the record has a place for but never keeps: written as none,
// and what a file holds there is read past.
bool SerializeUnkeptRef(Vek::ObjectSerializator* ser);
// Moves the monster onto the point, walls and other objects ignored.
void MoveOnto(KryDungeonBase* dungeon, KryMonsterObj* monster, f32 x, f32 y);
// The light's bit of hidden travel.
void SetTravelLight(KryMonsterObj* monster);
void ClearTravelLight(KryMonsterObj* monster);
// Hides the monster for its travel: it disappears with the parameter.
void Disappear(KryMonsterObj* monster, s8 param);
// The first steps of a hidden teleport towards the target: an idle monster
// disappears, a monster not hidden runs its own state, a lost target is
// looked for again (the answer for the stack); -1 when the travel goes on.
s32 TeleportPrologue(KryMonsterObj* monster, KryDungeonBase* dungeon, Vek::WeakPtr<KryDungObj>& target);
// The monster shows up at the point: solid again, appearing with the
// parameter, its ghost anchor moved along.
void Appear(KryDungeonBase* dungeon, KryMonsterObj* monster, f32 x, f32 y, s8 param);

}  // namespace KryAISupport
