/*
 * Registers the town's effect class, named or unnamed, and wraps the inherited drawing in the
 * render state it needs.
 */
#include "game/town/kry_town_effect.h"

#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"

namespace {

Vek::RefObj* NewTownEffect(const VekString& name) { return new KryTownEffectObj(name); }
Vek::RefObj* NewUnnamedTownEffect() { return new KryTownEffectObj(VekString("unnamed")); }

}  // namespace

VEK_IMPLEMENT_CLASS(KryTownEffectObj, "KryTownEffectObj",
                    Vek::ClassSpec<KryTownEffectObj>()
                        .Factories(&NewTownEffect, &NewUnnamedTownEffect)
                        .Stored()
                        .Base<Vek::EffectInstObj>())

KryTownEffectObj::KryTownEffectObj(const VekString& name, f32 x, f32 y, f32 z) : Vek::EffectInstObj(name, x, y, z) {}

bool KryTownEffectObj::Render(VekTime dt) {
    namespace G = Vek::Graphics;
    // Written so that a power that is not a number also draws nothing.
    if (!(m_Power > 0)) return true;
    // A scale of 0 would divide the transform path by nothing.
    if (m_Scale.m_X == 0 || m_Scale.m_Y == 0) return true;
    // The alpha test would cut off the faint edges of particles, so it is off while they draw. The
    // returns above come before any state change and have nothing to put back.
    G::SetAlphaTest(false, 5);
    G::SetPrimitiveKind(0);
    G::ResetTransform();
    Vek::EffectInstObj::Render(dt);
    G::SetPrimitiveKind(1);
    G::SetBlendMode(1);
    G::SetAlphaTest(true, 5);
    return true;
}
