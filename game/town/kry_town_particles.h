#pragma once
// A particle effect standing among the town's billboards: fog banks, leaves
// blown by a gust, fireworks when the town cheers. The billboard takes its
// place and fog from its frames; its own effect instance plays the effect
// and hands the emitters the region stored with the billboard.

#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/poly_provider.h"
#include "game/town/kry_town_billboards.h"

class KrYTownParticleBillboard;

class KryTownParticleInstance : public Vek::EffectInstObj, public Vek::IPolyProvider {
    VEK_DECLARE_CLASS(KryTownParticleInstance)
    KryTownParticleInstance(KrYTownParticleBillboard* owner, Vek::ParticleEffect* effect);
    const std::vector<Vek::Point2D_f32>& GetPolyPoints() override;
    // The closed outline's length, measured on each query.
    const f32& GetPolyLength() override;
    const Vek::Point2D_f32& GetPolyMin() override;
    const Vek::Point2D_f32& GetPolyMax() override;
    const u32& GetPolyMode() override { return m_Mode; }

private:
    KrYTownParticleBillboard* m_Owner;
    f32 m_Length = 0;
    Vek::Point2D_f32 m_Min, m_Max;
    u32 m_Mode = Vek::IPolyProvider::kInside;
};

class KrYTownParticleBillboard : public KrYTownBillboard {
    VEK_DECLARE_CLASS(KrYTownParticleBillboard)
    explicit KrYTownParticleBillboard(const VekString& name = VekString("unnamed"));
    ~KrYTownParticleBillboard() override;
    // u8 version 1, the billboard's record, the effect's path ("" none), the
    // power, a u32 count and the region's points.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void SetEffect(Vek::ParticleEffect* effect);
    void SetPoints(const std::vector<Vek::Point2D_f32>& points);
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    // The town's cues: a gust starts the gust particles for a second, a
    // cheer the joy particles for the seconds given.
    void Cue(f32 seconds);

    KryTownParticleInstance* GetInstance() const { return m_Instance.Get(); }
    const std::vector<Vek::Point2D_f32>& GetPoints() const { return m_Points; }
    Vek::Point2D_f32 GetMin() const { return {m_Bounds[0], m_Bounds[1]}; }
    Vek::Point2D_f32 GetMax() const { return {m_Bounds[2], m_Bounds[3]}; }

    f32 m_Power = 1.0f;
    bool m_Gust = false, m_Joy = false;

private:
    Vek::RefPtr<KryTownParticleInstance> m_Instance;
    Vek::ParticleEffect* m_Effect = nullptr;
    std::vector<Vek::Point2D_f32> m_Points;
    // min x, min y, max x, max y; -1 not set.
    f32 m_Bounds[4] = {-1, -1, -1, -1};
};
