#pragma once
// What every creature mover shares: the curves, the colour and scale
// operations on draw entries, the figure/shadow rule, the update patterns
// and the checked saved block.
//
// A part whose layer is not 0 belongs to the standing figure; a part of
// layer 0 lies on the floor (the figure's shadow). Movers lift figure parts
// (subtract from y); shadow parts are faded, scaled and shifted along the
// shadow direction instead (HierMover::GroundBob, (-1, -0.4) in the game).

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_crumble_renderer.h"
#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_mover.h"
#include "engine/animation/hier_pool.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace Kry {

constexpr f32 kPi = std::numbers::pi_v<f32>;

// Quadratic in-out.
inline f32 Quad(f32 u) { return Vek::EaseInOutQuad(u); }
// w (2 - w); of the weight it is the weight ease.
inline f32 QuadOut(f32 w) { return w * (2.0f - w); }
inline f32 BackOut(f32 u) { return Vek::HierEase(Vek::EASE_BACK, u); }
// u^2 (2.70158 u - 1.70158): easing type 10.
inline f32 BackIn(f32 u) { return Vek::HierEase(10, u); }
inline f32 BackInOut(f32 u) { return Vek::HierEase(16, u); }
inline f32 BounceOut(f32 u) { return Vek::EaseOutBounce(u); }
inline f32 ElasticOut(f32 u) { return Vek::HierEase(Vek::EASE_ELASTIC, u); }
inline f32 Ease(s32 type, f32 u) { return Vek::HierEase(type, u); }
inline f32 Noise(f32 x, f32 y, f32 z) { return Vek::PerlinNoise3D(x, y, z); }
// A float in [0, a) from the global generator.
inline f32 Rand(f32 a) { return Vek::GetRandomEngine().NextFloat01() * a; }
// The library functions in double precision on the widened argument.
inline f32 Sin(f32 x) { return f32(std::sin(f64(x))); }
inline f32 Cos(f32 x) { return f32(std::cos(f64(x))); }
// Truncation toward zero that stays defined for any float (NaN and values
// out of range give 0); Vek::LowByte keeps its low byte.
inline s32 Trunc(f32 v) { return Vek::WholeS32(v); }

inline void ScaleAlpha(Vek::HierDrawEntry& e, f32 f) { e.m_Color = e.m_Color.ScaleAlpha(f); }
inline void SetAlpha(Vek::HierDrawEntry& e, f32 alpha) { e.m_Color.SetA(Vek::Color::ToChannel(alpha)); }
inline f32 Alpha(const Vek::HierDrawEntry& e) { return f32(e.m_Color.A()); }
inline void Scale(Vek::HierDrawEntry& e, f32 f) {
    e.m_ScaleX *= f;
    e.m_ScaleY *= f;
}
// A shadow entry under a lifted figure: alpha times fade, moved by (dx, dy)
// along the floor, scaled by s.
inline void LayShadow(Vek::HierDrawEntry& e, f32 fade, f32 dx, f32 dy, f32 s) {
    ScaleAlpha(e, fade);
    e.m_X += dx;
    e.m_Y += dy;
    Scale(e, s);
}

}  // namespace Kry

class KryMover : public Vek::HierMover {
public:
    // Creature movers are not saved with their instance unless they say so.
    bool IsSerializable() override { return false; }
    // The base block, with weight and kill speed checked when read.
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    // The body part of an entry, or null.
    static const Vek::HierBodyPart* Part(const Vek::HierDrawEntry& e, Vek::HierHierarchyInstance* instance) {
        return PartOf(e, instance);
    }
    static bool IsFigure(const Vek::HierBodyPart* p) { return p->m_Layer != 0; }
    // The shadow direction.
    static Vek::Point2D_f32 Shadow() { return GroundBob(); }
    // The current level's vertical scale (the divisor of screen y); 1
    // without a level.
    static f32 VerticalScale();
    // Calls figure (entry, part) for the entries of figure parts and shadow
    // (entry, part) for those of shadow parts.
    template <class Figure, class ShadowFn>
    static void ForEachPart(Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance, Figure&& figure,
                            ShadowFn&& shadow) {
        for (Vek::HierDrawEntry& e : entries) {
            const Vek::HierBodyPart* p = Part(e, instance);
            if (!p) continue;
            if (IsFigure(p))
                figure(e, p);
            else
                shadow(e, p);
        }
    }

    // A reference to a dungeon object in a saved block, through the current
    // level (which resolves it once the level is read); without a level it is
    // written as none and read as none.
    static bool SerializeObjectRef(Vek::ObjectSerializator* ser, Vek::WeakPtr<KryDungObj>& ref);
    // Ends a saved block: true when it was read or written whole and, on
    // reading, every float of it is a number; logs what refused a record.
    static bool EndBlock(Vek::BlockIO& io, const char* cls, std::initializer_list<f32> floats);

protected:
    // The weight fade of a kill.
    void KillStep(f32 dt) { FadeWeight(dt); }
    // v += rate x dt; a step that is not a number (an endless rate over no
    // time) is no step.
    static void Advance(f32& v, f32 rate, f32 dt);
    // While t < 1: kill step, t += rate x dt; at 1 the mover finishes.
    void ProgressStep(f32& t, f32 rate, f32 dt);
    // While elapsed < duration: kill step (over killDt), elapsed += dt; at the
    // duration the mover finishes.
    void DurationStep(f32& elapsed, f32 duration, f32 dt, f32 killDt);
    void DurationStep(f32& elapsed, f32 duration, f32 dt) { DurationStep(elapsed, duration, dt, dt); }
};

// A mover that plays for a duration: elapsed counts up to it and ends it;
// a delay d starts elapsed at -d.
class KryTimedMover : public KryMover {
public:
    KryTimedMover(f32 duration, f32 elapsed) : m_Duration(duration), m_Elapsed(elapsed) {}
    void Update(f32 dt) override { DurationStep(m_Elapsed, m_Duration, dt); }

    f32 m_Duration;
    f32 m_Elapsed;
};

// A mover whose objects come from a pool of N per chunk.
#define KRY_POOLED_MOVER(Cls, N)                                                                                  \
public:                                                                                                           \
    static void* operator new(std::size_t size) { return Vek::HierPooled<Cls, N>::operator new(size); }           \
    static void operator delete(void* p, std::size_t size) { Vek::HierPooled<Cls, N>::operator delete(p, size); } \
    static u32 PoolLiveCount() { return Vek::HierPooled<Cls, N>::LiveCount(); }

// Registers a mover class under its own name with one factory that builds
// the default mover, so that saved states and tools create it by name.
#define KRY_IMPLEMENT_MOVER(Cls, Parent) \
    VEK_IMPLEMENT_CLASS(Cls, #Cls, ::Vek::ClassSpec<Cls>().OneFactory().Stored().Base<Parent>())
