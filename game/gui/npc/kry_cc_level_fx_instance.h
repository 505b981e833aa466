#pragma once
// A particle effect placed over a rectangle of the crosscut (a level's
// chamber, a closed game): its polygon emitters fill the rectangle, whose
// centre is the instance's position. It leaves its parents once the effect
// has finished.

#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/poly_provider.h"

#include <vector>

class KryCCLevelFXinstance : public Vek::EffectInstObj, public Vek::IPolyProvider {
    VEK_DECLARE_CLASS(KryCCLevelFXinstance)
    // Centred on (x, y, z), w by h; an effect that cannot be loaded leaves
    // the instance without one (it then does nothing until its owner drops it).
    KryCCLevelFXinstance(f32 x, f32 y, f32 z, f32 h, const VekString& effect, f32 w);
    ~KryCCLevelFXinstance() override;

    const std::vector<Vek::Point2D_f32>& GetPolyPoints() override { return m_Points; }
    const f32& GetPolyLength() override { return m_Length; }
    const Vek::Point2D_f32& GetPolyMin() override { return m_Min; }
    const Vek::Point2D_f32& GetPolyMax() override { return m_Max; }
    const u32& GetPolyMode() override { return m_Mode; }

    Vek::Point2D_f32 m_Max;
    Vek::Point2D_f32 m_Min;
    f32 m_Length = 0;
    std::vector<Vek::Point2D_f32> m_Points;
    u32 m_Mode = Vek::IPolyProvider::kClosedOutline;
};
