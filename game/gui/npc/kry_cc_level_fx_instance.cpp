/*
 * Turns a centre and a size into the outline, bounds and perimeter that a polygon emitter reads.
 */
#include "game/gui/npc/kry_cc_level_fx_instance.h"

#include "engine/particles/effect_manager.h"

VEK_IMPLEMENT_CLASS(KryCCLevelFXinstance, "KryCCLevelFXinstance",
                    Vek::ClassSpec<KryCCLevelFXinstance>().Base<Vek::EffectInstObj>().Base<Vek::IPolyProvider>())

KryCCLevelFXinstance::KryCCLevelFXinstance(f32 x, f32 y, f32 z, f32 h, const VekString& effect, f32 w)
    : Vek::EffectInstObj(VekString("fx"), x, y, z), m_Max(w / 2, h / 2), m_Min(-w / 2, -h / 2), m_Length(2 * (w + h)) {
    // Corners go round in order as offsets from the centre: w 4 and h 2 give (-2, -1), (2, -1),
    // (2, 1), (-2, 1) and a length of 12.
    m_Points.reserve(4);
    m_Points.push_back({-w / 2, -h / 2});
    m_Points.push_back({w / 2, -h / 2});
    m_Points.push_back({w / 2, h / 2});
    m_Points.push_back({-w / 2, h / 2});
    if (Vek::EffectManager* effects = Vek::EffectManager::Get())
        if (Vek::ParticleEffect* e = effects->GetEffect(effect, false)) SetEffect(e);
    m_Flags |= kRemoveWhenFinished;
}

KryCCLevelFXinstance::~KryCCLevelFXinstance() = default;
