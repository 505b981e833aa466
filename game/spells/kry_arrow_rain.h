#pragma once
// Arrow rain, barrage and blind spots: the rain rides along with the hero
// and drops falling arrows on the screen area (now and then on a monster);
// the barrage lobs a burst of projectiles onto a disc round the hero's
// target and then strikes every monster in it once; a blind spot is a short
// copy of a vanished monster's look that keeps a click meant for it from
// sending the hero to an empty spot.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <vector>

class KryArrowRainCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryArrowRainCtrlObj)
    static constexpr u32 kArrowRainCard = 23, kQuiverCard = 20;
    explicit KryArrowRainCtrlObj(f32 duration = 0, f32 kindChance = 0, s32 count = 0, s32 aimPeriod = 0);

    void SetOwner(KryDungObj* owner);
    void RefreshTargets(KryDungeonBase* dungeon);
    // One arrow; false when no floor point was found.
    bool SpawnArrow(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Owner;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Targets;
    s8 m_AimCounter = 0;
    f32 m_RetargetTimer = 1.0f;
    s32 m_ArrowsLeft = 0;
    f32 m_SpawnTimer = 1.0f;
    f32 m_Interval = 0;
    f32 m_KindChance = 0;
    s32 m_AimPeriod = 0;

private:
    u8 DrawKind();
};

class KryBarrageCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryBarrageCtrlObj)
    static constexpr u32 kBarrageCard = 73;
    explicit KryBarrageCtrlObj(s32 count = 0, s32 level = 0, f32 centreX = 0, f32 centreY = 0, s32 damage = 0,
                               f32 radius = 0);

    void SetOwner(KryDungObj* owner);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Owner;
    s32 m_LobsLeft = 0;
    f32 m_Rate = 0;
    f32 m_Carry = 0;
    f32 m_EndTimer = 1.0f;
    f32 m_CentreX = 0, m_CentreY = 0;
    f32 m_DiscRadius = 0;
    s32 m_Level = 0;
    s32 m_Damage = 0;

private:
    void Impact(KryDungeonBase* dungeon);
};

class KryBlindSpotObj : public KryVisualBaseObj, public KryIBlindSpot {
    VEK_DECLARE_CLASS(KryBlindSpotObj)
    KryBlindSpotObj() = default;
    // A copy of the source's body at the point for the lifetime.
    void Init(f32 lifetime, KryDungObj* source, f32 x, f32 y) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_Lifetime = 0;
};

// The arrow rain the card sets out for the hero: State s (2..4) and the
// card's "var0" and "var1".
KryArrowRainCtrlObj* KryCastArrowRain(KryDungeonBase* dungeon, KryDungObj* player, u8 state, s32 var0, s32 var1);
// The barrage on the hero's target: State s (2..4) and the damage of its level.
KryBarrageCtrlObj* KryCastBarrage(KryDungeonBase* dungeon, KryDungObj* player, KryDungObj* target, u8 state,
                                  s32 damage);
