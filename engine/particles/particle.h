#pragma once
// The particle record, an emitter's per-instance list of particles, the
// curve keys that shape a particle's life and the random draws of the
// particle code.

#include "engine/core/root/random.h"
#include "engine/particles/particle_pool.h"

#include <vector>

namespace Vek {

// A record that another element hangs on a particle; records link to the next.
struct ParticleAttachment {
    ParticleAttachment* m_Next = nullptr;
};

struct Particle {
    f32 m_X = 0, m_Y = 0;
    f32 m_VX = 0, m_VY = 0;
    f32 m_Red = 0, m_Green = 0, m_Blue = 0;
    f32 m_Alpha = 0;
    f32 m_RedRate = 0, m_GreenRate = 0, m_BlueRate = 0;
    f32 m_AlphaRate = 0;
    f32 m_ColorKeyTime = 0;
    f32 m_AlphaKeyTime = 0;
    f32 m_Size = 0;
    f32 m_SizeRate = 0;
    f32 m_SizeKeyTime = 0;
    f32 m_Age = 0;
    f32 m_Life = 0;
    f32 m_Angle = 0;
    f32 m_Spin = 0;
    f32 m_SpinRate = 0;
    f32 m_SpinKeyTime = 0;
    u32 m_SpriteIndex = 0;
    f32 m_FrameTimer = 0;
    f32 m_FrameTime = 0;
    Particle* m_Next = nullptr;
    u8 m_ColorKey = 0, m_AlphaKey = 0, m_SizeKey = 0, m_SpinKey = 0;
    f32 m_RandomFraction = 0;
    u32 m_RandomWord = 0;
    ParticleAttachment* m_Attachments = nullptr;
    u32 m_Reserved = 0;
};

using ParticleRecordPool = ParticlePool<Particle, 512>;
using AttachmentPool = ParticlePool<ParticleAttachment, 512>;

// An emitter's particles for one effect instance.
struct EmitterInstanceData {
    Particle* m_First = nullptr;
    Particle* m_Last = nullptr;
    // Continuous emission: the fraction of a particle carried to the next
    // step; bursts: seconds left to the next burst.
    f32 m_Accumulator = 0;
    // Separates the emission-noise courses of different records.
    u32 m_NoiseSeed = 0;

    u32 Count() const {
        u32 n = 0;
        for (const Particle* p = m_First; p; p = p->m_Next) ++n;
        return n;
    }
};

using EmitterRecordPool = ParticlePool<EmitterInstanceData, 64>;

// Returns the particle and its attachment records to their pools.
void FreeParticle(Particle* p);
// Frees every particle of the record and empties it.
void ClearParticles(EmitterInstanceData* record);

// t is a fraction of a particle's life (of the emission window for colour
// mode 1); every particle draws its own value between min and max.
struct CurveKey {
    f32 m_T = 0, m_Min = 0, m_Max = 0;
};
struct ColorCurveKey {
    f32 m_T = 0;
    f32 m_RedMin = 255, m_RedMax = 255;
    f32 m_GreenMin = 255, m_GreenMax = 255;
    f32 m_BlueMin = 255, m_BlueMax = 255;
};
using Curve = std::vector<CurveKey>;
using ColorCurve = std::vector<ColorCurveKey>;

// The draws of the particle code, all from the engine's shared generator.
namespace ParticleRandom {
// The next word scaled into [0, 1] (1 only for the highest words).
inline f32 Unit() { return GetRandomEngine().NextFloat01(); }
inline u32 Word() { return GetRandomEngine().Next(); }
// The next word modulo n.
inline u32 Below(u32 n) { return GetRandomEngine().NextBelow(n); }
inline f32 Signed() { return 2.0f * Unit() - 1.0f; }
inline f32 Between(f32 a, f32 b) { return a + Unit() * (b - a); }
}  // namespace ParticleRandom

// Float conversions that stay defined for any value: NaN and values out of
// the target's range give 0 (LowByte keeps the low 8 bits of the whole part).
u8 LowByte(f32 v);
u32 WholeU32(f32 v);
s32 WholeS32(f32 v);

// The smooth fade of instance objects and nested effects: 2q^2 below 0.5,
// 1 - 2(1 - q)^2 from there, q in [0, 1].
f32 SmoothFade(f32 q);

// The overlap of the step [t0, t0 + s] of a time line (effect time E, reset
// time R) with the window [start, end], following the wrap of the time line
// to R at its end; s is left as the wrap left it. The rule wraps at most
// twice in one step, so a few passes always end it (rounding could otherwise
// keep it going).
template <class F>
F TimeWindowOverlap(F t0, F& s, F E, F R, F start, F end) {
    F o = 0, t = t0;
    for (int pass = 0; pass < 4 && s > 0; ++pass) {
        const F h = t + s;
        const F lo = t > start ? t : start;
        const F hi = h < end ? h : end;
        if (hi - lo > 0) o += hi - lo;
        if (h <= E) break;
        s = s - (h - E);
        t = R;
    }
    return o;
}

}  // namespace Vek
