#pragma once
// How the spell objects that stay on a creature follow it: taking it as
// their target (standing on it at once) and moving onto it each frame.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryDungeonBase;

// The object as a T kept in ref, the follower standing on its drawn
// position; with no T the follower keeps its old target and place.
template <class T>
T* KryTakeTarget(KryDungObj* follower, Vek::WeakPtr<KryDungObj>& ref, KryDungObj* obj) {
    T* target = Vek::VekCast<T>(obj);
    if (!target) return nullptr;
    ref.Reset(target);
    const Vek::Point2D_f32 p = target->GetRenderPos();
    follower->SetPos(p.m_X, p.m_Y);
    return target;
}

// Moves the follower in the level onto the point when it is farther than
// the root of minSq (nothing while it is out of the grid).
void KryMoveOnto(KryDungObj* follower, Vek::Point2D_f32 point, KryDungeonBase* dungeon, f32 minSq = 0);
