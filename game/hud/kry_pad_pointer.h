#pragma once
// The pad pointer: while the pad drives the hero, a mark on the floor that
// the right stick moves around him (never more than 500 away) and that the
// level takes for the cursor. It fades where it stands off the floor or
// against a wall, goes back to the hero once the stick has rested, and near
// the edge of its range it is slowed and drawn towards the monsters near
// it. The hero makes it and runs its frame.

#include "engine/core/root/singleton.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

class KryPadPointerObj : public KryVisualBaseObj, public Vek::SingletonEx<KryPadPointerObj> {
    VEK_DECLARE_CLASS(KryPadPointerObj)
    KryPadPointerObj() = default;
    static KryPadPointerObj* Get() { return Vek::SingletonEx<KryPadPointerObj>::Get(); }

    void Init(f32 x, f32 y);
    // The frame the hero runs with the level's time step.
    void UpdatePointer(f32 dt, KryDungeonBase* dungeon);
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;

    // Out of the level, to the point, and back in its cell.
    void MoveTo(KryDungeonBase* dungeon, f32 x, f32 y);

    Vek::WeakPtr<KryDungObj> m_Effect;
    f32 m_Alpha = 0;
    f32 m_IdleTime = 0;
    Vek::Color m_Colour{0xFF8000FFu};
    // The effect could not be made: not asked for again.
    bool m_EffectMissing = false;
};
