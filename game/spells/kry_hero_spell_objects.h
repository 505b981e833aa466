#pragma once
// The legendary arrows that sweep a fan of shots after the hero's arrow.

#include "game/dungeon/objects/kry_dung_obj.h"

// Fires extra arrows from the hero every 0.05 s: one along the aimed line,
// then pairs on both sides that widen step by step to the fan width, narrow
// back and widen again, for one to three passes.
class KryArrowLegendCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryArrowLegendCtrlObj)
    static constexpr f32 kStep = 0.05f;
    explicit KryArrowLegendCtrlObj(s32 fanWidth = 0, s32 passes = 1, s32 missileKind = 0);

    // Moves with the object (the hero) from its drawn position.
    void SetFollowObject(KryDungObj* obj);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // The missiles of one fan step from the player toward the target point.
    void Fire(KryDungeonBase* dungeon, s32 index, f32 px, f32 py, f32 tx, f32 ty);

    s32 m_MissileKind;
    Vek::WeakPtr<KryDungObj> m_Followed;
    Vek::Point2D_f32 m_Target;
    s32 m_FanWidth;
    s32 m_FanIndex = 0;
    // 0 outward, 1 inward, 2 outward again, 3 done.
    s32 m_Sweep = 0;
    s32 m_Passes;
    f32 m_Timer = 0;

private:
    void Launch(KryDungeonBase* dungeon, KryDungObj* player, u8 level, Vek::Point2D_f32 aim);
};
