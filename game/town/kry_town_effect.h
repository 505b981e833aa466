#pragma once
// A particle effect placed in the town's space: the town keeps these in its
// effect group, updates them and draws them in its depth-sorted pass among
// the billboards. They are made at run time (the winter's snow, the town
// song's effects, the weather) and never stored.

#include "engine/particles/effect_inst_obj.h"

class KryTownEffectObj : public Vek::EffectInstObj {
    VEK_DECLARE_CLASS(KryTownEffectObj)
    explicit KryTownEffectObj(const VekString& name = VekString("unnamed"), f32 x = 100, f32 y = 100, f32 z = 0);
    // Draws at the position and leaves the state the billboards expect:
    // triangles, alpha blending, alpha testing at 5.
    bool Render(VekTime dt) override;
    // Not stored: the town makes these at run time.
    bool Serialize(Vek::ObjectSerializator* ser) override { return Vek::AppObject::Serialize(ser); }
    // Stops emission; the object leaves the town once its last particle died.
    void Stop() { m_Flags |= kFinished | kRemoveWhenEmpty; }
};
