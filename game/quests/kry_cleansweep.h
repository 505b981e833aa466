#pragma once
// The archdemon's clean sweep: a ring contracts onto the archdemon within a
// second and every ordinary monster it passes dies on the spot.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>
#include <vector>

namespace Vek {
class EffectInstanceBase;
}

class KryArchdemonCleansweepCtrlObj : public KryDungObj, public KryICleansweepCtrl {
    VEK_DECLARE_CLASS(KryArchdemonCleansweepCtrlObj)
public:
    KryArchdemonCleansweepCtrlObj();
    ~KryArchdemonCleansweepCtrlObj() override;
    void Bind(KryDungObj* caster) override { SetCaster(caster); }
    void SetReach(f32 reach) override { CollectTargets(reach); }
    void SetCaster(KryDungObj* caster);
    // The monsters within the radius, farthest first; bosses stay out.
    void CollectTargets(f32 radius);
    void SweepTargets();
    // The ring's radius now.
    f32 RingRadius() const;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Caster;
    std::unique_ptr<Vek::EffectInstanceBase> m_Ring;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Targets;
    f32 m_Timer = 0;
    f32 m_SweepRadius = 0;
    u8 m_ReservedByte = 0;
    bool m_ReservedFlag = true;
    Vek::Point2D_f32 m_Centre;
};
