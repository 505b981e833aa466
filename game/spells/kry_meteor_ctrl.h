#pragma once
// The meteor card's rock rain: one falling rock every 0.75 s, the first at
// once, just ahead of the target monster's walk (or around the controller's
// spot once the monster is gone) until its rocks are spent.

#include "game/dungeon/objects/kry_dung_obj.h"

class KryMeteorCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryMeteorCtrlObj)
public:
    static constexpr f32 kInterval = 0.75f;
    explicit KryMeteorCtrlObj(s32 rocks = 1);
    // Follows the monster (none: stays where it is).
    void SetTarget(KryDungObj* obj);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // Where the next rock falls; false when the chosen point is off the floor.
    bool PickLanding(KryDungeonBase* dungeon, Vek::Point2D_f32& at);

    Vek::WeakPtr<KryDungObj> m_Target;
    s32 m_RocksLeft = 1;
    f32 m_Timer = 0;
};
