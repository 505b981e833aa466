#pragma once
// Two small objects that stage a melee spell in time. The cluster pulls the
// monsters round a centre monster (or a point) in towards it, nearest first
// as its ring grows, each with a low throw and, with a centre monster and a
// swing strength, a swing at the centre. The delayed swing holds a prepared
// swing and hands it to the level when its delay runs out.

#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>
#include <vector>

namespace Vek {
class EffectInstanceBase;
}

class KryClusterCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryClusterCtrlObj)
public:
    static constexpr u32 kCardId = 56;
    KryClusterCtrlObj(u8 swingStrength = 0, bool spareFlag = true);
    ~KryClusterCtrlObj() override;

    void SetTarget(KryDungObj* obj);
    // The monsters within the radius of the centre, farthest first; the
    // centre monster itself is left out.
    void CollectTargets(f32 radius);
    void PullStep(KryDungeonBase* dungeon);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Target;
    std::unique_ptr<Vek::EffectInstanceBase> m_Effect;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Targets;
    f32 m_Elapsed = 0;
    f32 m_CollectRadius = 0;
    u8 m_LevelIndex = 0;
    u8 m_SwingStrength = 0;
    bool m_SpareFlag = true;
    // The centre the pulls aim at: the centre monster's place while it lives.
    Vek::Point2D_f32 m_Centre;
};

class KryDelayedSwist : public KryDungObj {
    VEK_DECLARE_CLASS(KryDelayedSwist)
public:
    explicit KryDelayedSwist(f32 delay = 0, KryDungObj* swing = nullptr);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::RefPtr<KryDungObj> m_Swing;
    f32 m_Delay = 0;
};

// A cluster at the point collecting the monsters within 500 (the jump of
// the upgraded jump card), added to the level.
KryClusterCtrlObj* KryStartPointCluster(KryDungeonBase* dungeon, f32 x, f32 y);
void KryInstallCluster();
