/*
 * Runs the particles of one emitter: how many to start, how they begin, how they age and how they
 * are drawn. Derived emitters call GetEmitCount, then NewParticle, set position and velocity, and
 * pass the result to AddParticle. UpdateParticles ages and moves the list, frees what has expired
 * and then runs the affectors; RenderParticles turns the list into quads. The emitter holds
 * settings shared by all instances, while the list and emission timer live in the
 * EmitterInstanceData record handed to each call. Random values come from the engine's shared
 * generator, so adding or reordering draws changes the later ones.
 */
#include "engine/particles/particle_emitter.h"

#include "engine/core/object/property.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/log.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace Vek {

namespace {

void RegisterEmitterProps(CppClass* c) {
    using E = ParticleEmitter;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Position", MemberOffset(&E::m_Position)));
    c->AddValueProperty(new MemberProp<f32>("Emit Rate", MemberOffset(&E::m_EmitRate)));
    c->AddValueProperty(new MemberProp<f32>("Advanced\\Emit fade in", MemberOffset(&E::m_EmitFadeIn)));
    c->AddValueProperty(new MemberProp<u32>("Advanced\\Burst Particles", MemberOffset(&E::m_BurstParticles)));
    c->AddValueProperty(new MemberProp<f32>("Advanced\\Emit rate noise", MemberOffset(&E::m_EmitRateNoise)));
    c->AddValueProperty(new MemberProp<f32>("Advanced\\Emit noise speed", MemberOffset(&E::m_EmitNoiseSpeed)));
    c->AddValueProperty(MakeGetSetProp<&E::GetEmitWindow, &E::SetEmitWindow>("Emit (Start,End)"));
    c->AddValueProperty(MakeGetSetProp<&E::GetLifeRange, &E::SetLifeRange>("Part. Life (Min,Max)"));
    c->AddValueProperty(new MemberProp<bool>("Enable render", MemberOffset(&E::m_EnableRender)));
    c->AddValueProperty(new MemberProp<bool>("Advanced\\Link Em. Rate to Size", MemberOffset(&E::m_LinkRateToSize)));
    c->AddValueProperty(MakeGetSetProp<&E::GetTexture, &E::SetTexture>("Texture", Texture::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&E::GetSpriteRange, &E::SetSpriteRange>("Sprite ID (Min,Max)"));
    c->AddValueProperty(new MemberProp<u8>("Sprite Mode", MemberOffset(&E::m_SpriteMode)));
    c->AddValueProperty(new MemberProp<f32>("Sprite Frame Time", MemberOffset(&E::m_SpriteFrameTime)));
    c->AddValueProperty(new MemberProp<u8>("Blend Mode", MemberOffset(&E::m_BlendMode)));
    c->AddValueProperty(new MemberProp<u8>("Rotation Mode", MemberOffset(&E::m_RotationMode)));
    c->AddValueProperty(new MemberProp<f32>("Advanced\\Z Offset", MemberOffset(&E::m_ZOffset)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Advanced\\Part Stretch", MemberOffset(&E::m_PartStretch)));
    c->AddValueProperty(
        MakeGetSetProp<&E::GetSpeedStretchShown, &E::SetSpeedStretchShown>("Advanced\\Speed Stretch"));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Advanced\\Gravity", MemberOffset(&E::m_Gravity)));
    c->AddValueProperty(new MemberProp<u8>("Advanced\\Add Order", MemberOffset(&E::m_AddOrder)));
    c->AddValueProperty(new MemberProp<u8>("Advanced\\Color Mode", MemberOffset(&E::m_ColorMode)));
    c->AddValueProperty(new MemberProp<f32>("Advanced\\Detail Influence", MemberOffset(&E::m_DetailInfluence)));
}

using namespace ParticleRandom;

// Change per second that reaches target from value over span seconds; a
// span that is not positive (a key at the same time as its predecessor, a
// particle without life) jumps instead of dividing by it.
f32 Rate(f32 target, f32 value, f32 span) { return span > 0 ? (target - value) / span : 0.0f; }

// Bounds in reverse order work too, and equal bounds still use up a draw.
f32 Band(f32 lo, f32 hi) { return lo + Unit() * (hi - lo); }

// A curve that lacks its second key (built in code) behaves as flat.
const CurveKey& KeyOf(const Curve& c, size_t i) {
    static const CurveKey flat[2] = {{0, 0, 0}, {1, 0, 0}};
    if (c.size() < 2) return flat[i < 2 ? i : 1];
    // An index past the end gives the last key.
    return c[std::min(i, c.size() - 1)];
}
const ColorCurveKey& KeyOf(const ColorCurve& c, size_t i) {
    // The colour bounds keep their defaults of 255.
    static const ColorCurveKey white[2] = {{0}, {1}};
    if (c.size() < 2) return white[i < 2 ? i : 1];
    return c[std::min(i, c.size() - 1)];
}

void StartCurve(const Curve& c, f32 life, f32& value, f32& rate, f32& keyTime, u8& key) {
    const CurveKey& k0 = KeyOf(c, 0);
    const CurveKey& k1 = KeyOf(c, 1);
    // The value starts inside key 0's band and heads for a target drawn from key 1's. With life 2,
    // key 1 at 0.5, a start of 10 and a target of 20, keyTime is 1 second and the rate 10 per
    // second. key holds the index of the key being approached.
    value = Band(k0.m_Min, k0.m_Max);
    const f32 target = Band(k1.m_Min, k1.m_Max);
    rate = Rate(target, value, life * k1.m_T);
    key = 1;
    keyTime = k1.m_T * life;
}

// One value of a particle that follows a curve.
struct Channel {
    // References into the particle, so advancing a channel writes straight to its fields.
    f32& m_Value;
    f32& m_Rate;
};

// Moves the channels of one curve along with the particle's age: passes
// every key the age went beyond (each with new targets drawn, channel by
// channel) and stops at the last key. band(key, i) is channel i's band.
template <class Key, size_t N, class BandFn>
void AdvanceCurve(const std::vector<Key>& keys, const Particle& p, f32 dt, u8& key, f32& keyTime,
                  const Channel (&channels)[N], BandFn band) {
    // The part of the step not yet applied. The caller must already have added dt to the
    // particle's age.
    f32 u = dt;
    while (p.m_Age > keyTime) {
        // Time spent at the old rate before the key. Stepping from age 0.9 to 1.1 past a key at
        // 1.0 gives 0.2 - 0.1 = 0.1; the other 0.1 is left in u for the next rate.
        const f32 reach = u - (p.m_Age - keyTime);
        for (const Channel& c : channels) c.m_Value += c.m_Rate * reach;
        // Curves with fewer than two keys also leave here, since key starts at 1, so the indexing
        // below stays in range.
        if (size_t(key) + 1 >= keys.size()) {
            // Past the last key: the values stay where they reached it.
            for (const Channel& c : channels) c.m_Rate = 0;
            // No age exceeds this, so later steps skip the loop and add a rate of 0.
            keyTime = FLT_MAX;
            return;
        }
        ++key;
        u = p.m_Age - keyTime;
        const Key& k = keys[key];
        const f32 span = (k.m_T - keys[key - 1].m_T) * p.m_Life;
        for (size_t i = 0; i < N; ++i) {
            auto [lo, hi] = band(k, i);
            // The new rate starts from the value actually reached, so a value does not jump when
            // it passes a key.
            channels[i].m_Rate = Rate(Band(lo, hi), channels[i].m_Value, span);
        }
        keyTime = k.m_T * p.m_Life;
    }
    if (u > 0)
        for (const Channel& c : channels) c.m_Value += c.m_Rate * u;
}

void AdvanceScalar(const Curve& c, Particle& p, f32 dt, f32& value, f32& rate, u8& key, f32& keyTime) {
    const Channel ch[1] = {{value, rate}};
    AdvanceCurve(c, p, dt, key, keyTime, ch, [](const CurveKey& k, size_t) { return std::pair(k.m_Min, k.m_Max); });
}

void AdvanceColor(const ColorCurve& c, Particle& p, f32 dt) {
    // The three channels share one key index and key time, so they pass keys together, but each
    // draws its own target.
    const Channel ch[3] = {{p.m_Red, p.m_RedRate}, {p.m_Green, p.m_GreenRate}, {p.m_Blue, p.m_BlueRate}};
    AdvanceCurve(c, p, dt, p.m_ColorKey, p.m_ColorKeyTime, ch, [](const ColorCurveKey& k, size_t i) {
        return i == 0 ? std::pair(k.m_RedMin, k.m_RedMax)
                      : i == 1 ? std::pair(k.m_GreenMin, k.m_GreenMax) : std::pair(k.m_BlueMin, k.m_BlueMax);
    });
}

// The drawn size of a particle on its sprite.
void DrawnScale(const ParticleEmitter& e, const Particle& p, f32& sx, f32& sy) {
    sx = p.m_Size * e.m_PartStretch.m_X;
    sy = p.m_Size * e.m_PartStretch.m_Y;
    // Spares the square root when no speed stretch is set. With a stretch of 0.02 a speed of 50
    // doubles the size: 1 + 0.02 x 50 = 2.
    if (e.m_SpeedStretch.m_X != 0 || e.m_SpeedStretch.m_Y != 0) {
        const f32 v = std::sqrt(p.m_VX * p.m_VX + p.m_VY * p.m_VY);
        sx *= 1.0f + e.m_SpeedStretch.m_X * v;
        sy *= 1.0f + e.m_SpeedStretch.m_Y * v;
    }
}

u32 NextNoiseSeed() {
    static u32 s_Counter = 0;
    return ++s_Counter;
}

BasicVertex* Staging() {
    // One buffer serves all emitters, so its contents count only within a single RenderParticles
    // call. Four vertices make a quad.
    static BasicVertex s_Quads[ParticleEmitter::kStagingQuads * 4];
    return s_Quads;
}

}  // namespace

VEK_IMPLEMENT_CLASS(ParticleEmitter, "ParticleEmitter",
                    ClassSpec<ParticleEmitter>().Props(&RegisterEmitterProps).Base<EffectElement>())

ParticleEmitter::ParticleEmitter(const VekString& name) : GroupedEffectElement(name) {
    SetGroupCount(2);
    SetGroup(kAffectorsGroup, &m_Affectors);
    SetGroup(kMoversGroup, &m_Movers);
    m_Affectors.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    m_Movers.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    // The default curves span the whole life with two keys each: size 1, no spin, full alpha and
    // white.
    m_SizeCurve = {{0, 1, 1}, {1, 1, 1}};
    m_SpinCurve = {{0, 0, 0}, {1, 0, 0}};
    m_AlphaCurve = {{0, 255, 255}, {1, 255, 255}};
    ColorCurveKey first, last;
    first.m_T = 0;
    last.m_T = 1;
    m_ColorCurve = {first, last};
}

ParticleEmitter::~ParticleEmitter() { ReleaseGroups(false); }

void* ParticleEmitter::CreateInstanceData() {
    EmitterInstanceData* record = EmitterRecordPool::New();
    record->m_NoiseSeed = NextNoiseSeed();
    return record;
}

void ParticleEmitter::DestroyInstanceData(void* data) {
    auto* record = static_cast<EmitterInstanceData*>(data);
    if (!record) return;
    // The particles are reachable only through the record, so they are freed before it.
    ClearParticles(record);
    EmitterRecordPool::Delete(record);
}

void ParticleEmitter::TranslateInstanceData(f32 dx, f32 dy, void* data, EffectInstanceBase*) {
    auto* record = static_cast<EmitterInstanceData*>(data);
    if (!record) return;
    for (Particle* p = record->m_First; p; p = p->m_Next) {
        // Only positions move; velocities and curve values stay as they are.
        p->m_X += dx;
        p->m_Y += dy;
    }
}

void ParticleEmitter::ResetInstanceData(bool clear, void* data, EffectInstanceBase*) {
    // Without clear the record keeps its particles and its emission timer.
    if (clear && data) ClearParticles(static_cast<EmitterInstanceData*>(data));
}

s32 ParticleEmitter::GetFillArea(void* data, EffectInstanceBase*) {
    auto* record = static_cast<EmitterInstanceData*>(data);
    if (!record || !m_Texture || !m_EnableRender) return 0;
    s64 area = 0;
    for (const Particle* p = record->m_First; p; p = p->m_Next) {
        const SpriteEntry* sprite = m_Texture->GetSprite(p->m_SpriteIndex);
        if (!sprite) return 0;
        f32 sx, sy;
        DrawnScale(*this, *p, sx, sy);
        // Each side is cut to whole units before multiplying: a 10 x 10 sprite at scale 1.55
        // counts 15 x 15 = 225. The product is formed in 64 bits because two s32 sides can exceed
        // 32.
        area += s64(WholeS32(f32(sprite->Width()) * sx)) * WholeS32(f32(sprite->Height()) * sy);
    }
    // A total beyond s32 becomes its maximum, and a negative one, which stretches of opposite sign
    // can cause, becomes 0.
    return s32(std::clamp<s64>(area, 0, 0x7FFFFFFF));
}

Point2D_f32 ParticleEmitter::GetMoverOffset(EffectInstanceBase* instance, const EffectPlacement& placement) {
    return SumMoverOffsets(m_Movers, this, instance, placement);
}

f32 ParticleEmitter::ExtentFactor(f32 oldExtent, f32 newExtent) const {
    // A factor of 1 means no change. Bursts are left out because their m_EmitRate is a period, not
    // a rate, and an old extent of 0 has no ratio.
    if (!m_LinkRateToSize || m_BurstParticles != 0 || oldExtent == 0) return 1.0f;
    const f32 factor = newExtent / oldExtent;
    // Growing from 100 to 150 gives 1.5, so a rate of 20 becomes 30. A result that is not finite
    // is turned down to keep m_EmitRate usable.
    return std::isfinite(factor) && std::isfinite(m_EmitRate * factor) ? factor : 1.0f;
}

void ParticleEmitter::ScaleRateWithExtent(f32 oldExtent, f32 newExtent) {
    m_EmitRate *= ExtentFactor(oldExtent, newExtent);
}

s32 ParticleEmitter::GetEmitCount(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, f32 rateFactor) {
    // This call moves the record's accumulator on, so it belongs once in each step of a record.
    if (!record || !instance || !instance->GetEffect() || instance->IsFinished()) return 0;
    const ParticleEffect* effect = instance->GetEffect();
    const f32 E = effect->m_EffectTime, R = effect->m_ResetTime;
    const f32 t0 = instance->GetEffectTime(), T = instance->GetTotalTime();
    f32 s = dt;
    // On the last pass the time line does not wrap, so the step is cut at its end: from 0.9 with E
    // = 1 a dt of 0.2 counts as 0.1.
    if (instance->GetRemainingLoops() == 0 && t0 + s > E) s = E - t0;
    const f32 o = TimeWindowOverlap<f32>(t0, s, E, R, m_EmitStart, m_EmitEnd);

    // Particles per second in continuous emission, but seconds between bursts when
    // m_BurstParticles is set; the noise below shifts either one.
    f32 r = m_EmitRate * rateFactor;
    if (m_EmitRateNoise > 0) {
        const f32 k = m_EmitNoiseSpeed * T;
        r += m_EmitRateNoise * PerlinNoise3D(k, f32(record->m_NoiseSeed) / 1000.0f, -0.33f * k);
        // The noise can be negative and outweigh the base value.
        if (r < 0) r = 0;
    }
    const f32 D = EffectManager::GetDetailMultiplier();
    // Measured on the total time, which is why the fade belongs to the start of playback and does
    // not return with each loop.
    const bool fading = m_EmitFadeIn > 0 && T < m_EmitStart + m_EmitFadeIn;

    if (m_BurstParticles == 0) {
        // With a start of 1 and a fade of 2 seconds, a total time of 2 gives half the rate.
        if (fading) r = T < m_EmitStart ? 0.0f : r * (T - m_EmitStart) / m_EmitFadeIn;
        if (o > 0) {
            const f32 n = r * o;
            // Low detail thins emission by as much as the influence allows: with D = 0.5 and n = 4
            // an influence of 1 adds 2, an influence of 0 adds 4.
            record->m_Accumulator += n - (1.0f - D) * n * m_DetailInfluence;
        }
        const f32 whole = std::trunc(record->m_Accumulator);
        // An infinite or NaN accumulator would never recover by itself, so it is cleared.
        if (!std::isfinite(whole)) {
            record->m_Accumulator = 0;
            return 0;
        }
        // The fraction stays for the next step: at 30 per second and steps of 1/60 each step adds
        // 0.5, so every second step makes a particle. Whole particles above the cap are dropped,
        // not put off.
        record->m_Accumulator -= whole;
        return s32(std::clamp<f32>(whole, 0.0f, f32(kMaxEmitPerStep)));
    }

    // A period of 0 or less, or NaN, cannot time bursts; the second test waits for the emission
    // window.
    if (!(r > 0) || t0 + o < m_EmitStart) return 0;
    // From here the accumulator is a countdown. A new record starts at 0, so the first step that
    // overlaps the window bursts at once.
    record->m_Accumulator -= o;
    bool burst = false;
    if (record->m_Accumulator < 0) {
        burst = true;
        // Whole periods at once: a tiny period must not loop for ages.
        const f32 periods = std::ceil(-record->m_Accumulator / r);
        // Several elapsed periods still make one burst. With 0.1 left, an overlap of 0.5 and a
        // period of 0.3 the countdown is -0.4; two periods bring it to 0.2.
        record->m_Accumulator += periods * r;
        // Rounding may leave the sum just below 0. A few more periods normally mend that, and the
        // next line settles what remains, NaN included.
        for (int i = 0; i < 4 && record->m_Accumulator < 0; ++i) record->m_Accumulator += r;
        if (!(record->m_Accumulator >= 0)) record->m_Accumulator = 0;
    }
    if (t0 + s >= E - 0.01f) {
        // Zeroing the countdown at the end of the time line makes the next pass begin with a
        // burst.
        record->m_Accumulator = 0;
        // When the time line resets to the emission start, that next burst follows immediately, so
        // one due here is dropped to avoid two in a row. With the two times apart, it is kept.
        if (!(burst && std::fabs(R - m_EmitStart) >= 0.001f)) return 0;
    }
    if (!burst) return 0;
    f32 b = f32(m_BurstParticles);
    // A burst of 10 with a fade of 2 seconds gives 5 particles one second after the start.
    if (fading) b = T < m_EmitStart ? 0.0f : std::trunc((T - m_EmitStart) * f32(m_BurstParticles) / m_EmitFadeIn);
    const f32 count = std::trunc(b - (1.0f - D) * b * m_DetailInfluence);
    if (!(count > 0)) return 0;
    return s32(std::min<f32>(count, f32(kMaxEmitPerStep)));
}

Particle* ParticleEmitter::NewParticle(f32 te, u32 index) {
    // The particle is in no list yet and belongs to the caller until AddParticle. te is the effect
    // time of birth, index the particle's place in its batch; position and velocity are the
    // caller's to set.
    Particle* p = ParticleRecordPool::New();
    p->m_Age = 0;
    p->m_Life = m_LifeMin + Unit() * (m_LifeMax - m_LifeMin);
    p->m_RandomFraction = Unit();
    p->m_RandomWord = Word();
    p->m_Attachments = nullptr;
    p->m_Reserved = 0;
    // The life must be drawn before the curves start, since their key times and rates scale with
    // it.
    const f32 life = p->m_Life;
    StartCurve(m_SizeCurve, life, p->m_Size, p->m_SizeRate, p->m_SizeKeyTime, p->m_SizeKey);

    const ColorCurveKey& c0 = KeyOf(m_ColorCurve, 0);
    // Mode 0 lets the colour follow its curve through the particle's life. The other modes choose
    // one band at birth and hold the colour drawn from it.
    if (m_ColorMode == 0) {
        const ColorCurveKey& c1 = KeyOf(m_ColorCurve, 1);
        const f32 span = life * c1.m_T;
        p->m_Red = Band(c0.m_RedMin, c0.m_RedMax);
        p->m_RedRate = Rate(Band(c1.m_RedMin, c1.m_RedMax), p->m_Red, span);
        p->m_Green = Band(c0.m_GreenMin, c0.m_GreenMax);
        p->m_GreenRate = Rate(Band(c1.m_GreenMin, c1.m_GreenMax), p->m_Green, span);
        p->m_Blue = Band(c0.m_BlueMin, c0.m_BlueMax);
        p->m_BlueRate = Rate(Band(c1.m_BlueMin, c1.m_BlueMax), p->m_Blue, span);
        p->m_ColorKeyTime = c1.m_T * life;
    } else {
        ColorCurveKey band;
        if (m_ColorMode == 1) {
            const f32 width = m_EmitEnd - m_EmitStart;
            // Where the birth falls in the emission window: with a window from 1 to 3, te = 2
            // gives 0.5. A window without width counts as its start.
            f32 u = width != 0 ? (te - m_EmitStart) / width : 0.0f;
            if (std::isnan(u)) u = 0;
            // At least 2, to match the two fallback keys that KeyOf supplies for a short curve.
            const size_t n = std::max<size_t>(m_ColorCurve.size(), 2);
            if (u <= 0) {
                band = KeyOf(m_ColorCurve, 0);
            } else if (u >= 1) {
                band = KeyOf(m_ColorCurve, n - 1);
            } else {
                // Finds the first key at or after u; the bound on i keeps the last key as the
                // upper neighbour when none qualifies.
                size_t i = 1;
                while (i + 1 < n && !(u <= KeyOf(m_ColorCurve, i).m_T)) ++i;
                const ColorCurveKey& a = KeyOf(m_ColorCurve, i - 1);
                const ColorCurveKey& b = KeyOf(m_ColorCurve, i);
                const f32 dt = b.m_T - a.m_T;
                // Between keys at 0.2 and 0.6, u = 0.3 gives f = 0.25. Two keys at the same time
                // give 0, the earlier one.
                const f32 f = dt != 0 ? (u - a.m_T) / dt : 0.0f;
                auto mix = [f](f32 x, f32 y) { return x + (y - x) * f; };
                band.m_RedMin = mix(a.m_RedMin, b.m_RedMin);
                band.m_RedMax = mix(a.m_RedMax, b.m_RedMax);
                band.m_GreenMin = mix(a.m_GreenMin, b.m_GreenMin);
                band.m_GreenMax = mix(a.m_GreenMax, b.m_GreenMax);
                band.m_BlueMin = mix(a.m_BlueMin, b.m_BlueMin);
                band.m_BlueMax = mix(a.m_BlueMax, b.m_BlueMax);
            }
        } else {
            // Any other mode takes the band of a randomly chosen key and ignores the key's time.
            band = KeyOf(m_ColorCurve, Below(u32(std::max<size_t>(m_ColorCurve.size(), 2))));
        }
        p->m_Red = Band(band.m_RedMin, band.m_RedMax);
        p->m_Green = Band(band.m_GreenMin, band.m_GreenMax);
        p->m_Blue = Band(band.m_BlueMin, band.m_BlueMax);
        p->m_RedRate = p->m_GreenRate = p->m_BlueRate = 0;
        // Puts the first key beyond the particle's life, so AdvanceColor passes none while the
        // life lasts, and the zero rates leave the colour unchanged.
        p->m_ColorKeyTime = life + 1;
    }
    p->m_ColorKey = 1;

    StartCurve(m_AlphaCurve, life, p->m_Alpha, p->m_AlphaRate, p->m_AlphaKeyTime, p->m_AlphaKey);
    StartCurve(m_SpinCurve, life, p->m_Spin, p->m_SpinRate, p->m_SpinKeyTime, p->m_SpinKey);
    // The angle is in radians, so a range of 100 is nearly 16 turns and covers the directions
    // almost evenly.
    p->m_Angle = m_RotationMode == 2 ? Unit() * 100.0f : 0.0f;

    // An empty range (max below min) counts as sprite min alone.
    const u32 range = m_SpriteMax >= m_SpriteMin ? m_SpriteMax - m_SpriteMin + 1u : 0u;
    p->m_FrameTimer = 0;
    p->m_FrameTime = 0;
    if (m_SpriteMode <= 2) {
        p->m_SpriteIndex = m_SpriteMin;
        // Sprites 4 to 7 give a range of 4, so the draw adds 0 to 3.
        if ((m_SpriteMode == 0 || m_SpriteMode == 2) && m_SpriteMax > m_SpriteMin) p->m_SpriteIndex += Below(range);
        // Here the setting is the number of seconds a sprite stays before UpdateParticles moves to
        // the next.
        if (m_SpriteMode != 0) p->m_FrameTime = m_SpriteFrameTime;
    } else if (m_SpriteMode == 3) {
        // Here the same setting acts as sprites per second of effect time: 10 at te = 0.35 gives
        // 3, so sprite 7 in a range of 4 to 7. Particles born with the same te share a sprite.
        p->m_SpriteIndex = m_SpriteMin + (range ? WholeU32(m_SpriteFrameTime * te) % range : 0u);
    } else {
        // Deals the sprites out in turn within a batch.
        p->m_SpriteIndex = m_SpriteMin + (range ? index % range : 0u);
    }
    return p;
}

void ParticleEmitter::AddParticle(EmitterInstanceData* record, Particle* p) {
    // The inverse of the emitters' sine and minus cosine: a velocity straight to negative y gives
    // angle 0. This overwrites any earlier angle and needs the final velocity.
    if (m_RotationMode >= 3) p->m_Angle = std::atan2(p->m_VX, -p->m_VY);
    u8 order = m_AddOrder;
    // Order 2 picks front or back anew for each particle.
    if (order == 2) order = u8(Below(2));
    p->m_Next = nullptr;
    if (!record->m_First) {
        record->m_First = record->m_Last = p;
    } else if (order == 0) {
        // RenderParticles draws from the head, so particles put in front are drawn before the
        // older ones and those appended are drawn after them.
        p->m_Next = record->m_First;
        record->m_First = p;
    } else {
        record->m_Last->m_Next = p;
        record->m_Last = p;
    }
}

s32 ParticleEmitter::UpdateParticles(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, f32 x, f32 y,
                                     f32 z, f32 rotation) {
    s32 kept = 0;
    Particle* prev = nullptr;
    Particle* p = record->m_First;
    while (p) {
        // Read before the particle can be freed.
        Particle* next = p->m_Next;
        p->m_Age += dt;
        // A particle that still carries attachments outlives its life and keeps moving until they
        // are gone.
        if (p->m_Age > p->m_Life && !p->m_Attachments) {
            if (prev)
                prev->m_Next = next;
            else
                record->m_First = next;
            // Freeing the last particle makes its predecessor the tail. If none is left both ends
            // become null, which AddParticle relies on to recognise an empty list.
            if (record->m_Last == p) record->m_Last = prev;
            FreeParticle(p);
            p = next;
            continue;
        }
        ++kept;
        // Velocity changes before position, so gravity already counts in the same step: from rest,
        // 100 over 0.1 seconds gives a speed of 10 and a move of 1.
        p->m_VX += m_Gravity.m_X * dt;
        p->m_VY += m_Gravity.m_Y * dt;
        p->m_X += p->m_VX * dt;
        p->m_Y += p->m_VY * dt;
        // Mode 4 turns with the path at each step, whereas mode 3 keeps the heading from birth.
        if (m_RotationMode == 4) p->m_Angle = std::atan2(p->m_VX, -p->m_VY);
        AdvanceScalar(m_SizeCurve, *p, dt, p->m_Size, p->m_SizeRate, p->m_SizeKey, p->m_SizeKeyTime);
        AdvanceColor(m_ColorCurve, *p, dt);
        AdvanceScalar(m_AlphaCurve, *p, dt, p->m_Alpha, p->m_AlphaRate, p->m_AlphaKey, p->m_AlphaKeyTime);
        AdvanceScalar(m_SpinCurve, *p, dt, p->m_Spin, p->m_SpinRate, p->m_SpinKey, p->m_SpinKeyTime);
        if ((m_SpriteMode == 1 || m_SpriteMode == 2)) {
            p->m_FrameTimer += dt;
            if (p->m_FrameTimer > p->m_FrameTime) {
                // A step advances by one sprite at most, and past m_SpriteMax the sequence starts
                // again at m_SpriteMin.
                ++p->m_SpriteIndex;
                p->m_FrameTimer = 0;
                if (p->m_SpriteIndex > m_SpriteMax) p->m_SpriteIndex = m_SpriteMin;
            }
        }
        prev = p;
        p = next;
    }
    // Affectors run after the walk, so they see moved particles and none that were just freed.
    // They follow their order in the group, and each works on what the one before it left.
    for (ParticleAffector* a : m_Affectors.Members())
        a->Apply(dt, record, instance, x, y, z, rotation, m_Position.m_X, m_Position.m_Y);
    return kept;
}

void ParticleEmitter::RenderParticles(EmitterInstanceData* record, s32 count, f32 z, f32 alpha) {
    if (!record || !m_Texture || !m_EnableRender || count <= 0) return;
    // Blend mode and texture are set once, as all quads of the emitter share them.
    Graphics::SetBlendMode(m_BlendMode);
    Graphics::SetTexture(m_Texture->GetDeviceTexture());
    BasicVertex* staging = Staging();
    u32 staged = 0;
    s32 drawn = 0;
    // A particle without a sprite is skipped but still uses up one of count.
    for (const Particle* p = record->m_First; p && drawn < count; p = p->m_Next, ++drawn) {
        const SpriteEntry* sprite = m_Texture->GetSprite(p->m_SpriteIndex);
        if (!sprite) continue;
        f32 sx, sy;
        DrawnScale(*this, *p, sx, sy);
        const f32 w = f32(sprite->Width()), h = f32(sprite->Height());
        const f32 ox = sprite->m_HotX, oy = sprite->m_HotY;
        // Alpha sits in the top byte, then red, green and blue. LowByte wraps instead of
        // saturating, so channels have to stay within 0 to 255.
        const u32 color = (u32(LowByte(p->m_Alpha * alpha)) << 24) | (u32(LowByte(p->m_Red)) << 16) |
                          (u32(LowByte(p->m_Green)) << 8) | u32(LowByte(p->m_Blue));
        // The sprite's hot spot lies on the particle's position: a width of 32 with a hot spot at
        // 16 spans -16 to 16 at scale 1. The four arrays list the corners in the same order: top
        // left, top right, bottom right, bottom left.
        const f32 cx[4] = {-ox * sx, (w - ox) * sx, (w - ox) * sx, -ox * sx};
        const f32 cy[4] = {-oy * sy, -oy * sy, (h - oy) * sy, (h - oy) * sy};
        const f32 u[4] = {sprite->m_LeftU, sprite->m_RightU, sprite->m_RightU, sprite->m_LeftU};
        const f32 v[4] = {sprite->m_TopV, sprite->m_TopV, sprite->m_BottomV, sprite->m_BottomV};
        BasicVertex* q = staging + size_t(staged) * 4;
        if (m_RotationMode == 0) {
            for (int i = 0; i < 4; ++i) q[i] = {p->m_X + cx[i], p->m_Y + cy[i], z, color, u[i], v[i]};
        } else {
            // Spin is added to the angle only for drawing, which lets a heading be recomputed
            // without losing the spin.
            const f32 theta = p->m_Angle + p->m_Spin;
            const f32 c = std::cos(theta), s = std::sin(theta);
            for (int i = 0; i < 4; ++i)
                q[i] = {p->m_X + cx[i] * c - cy[i] * s, p->m_Y + cx[i] * s + cy[i] * c, z, color, u[i], v[i]};
        }
        // A full buffer is handed over and refilled from its start, so AddQuads must be done with
        // the vertices when it returns.
        if (++staged == kStagingQuads) {
            Graphics::AddQuads(staging, staged);
            staged = 0;
        }
    }
    if (staged) Graphics::AddQuads(staging, staged);
}

bool ParticleEmitter::SerializeCurve(BlockIO& io, Curve& curve, const char* what) {
    u32 n = u32(curve.size());
    // The same call writes the key count when saving and replaces n when loading.
    io.U32(n);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // The count is checked before anything is allocated, so a damaged one cannot ask for a
        // huge curve or for more keys than the data can hold.
        if (n < kMinCurveKeys || n > kMaxCurveKeys || !io.Fits(n, sizeof(CurveKey))) {
            Log(kLogError, "ParticleEmitter::Serialize -> %s: %s curve of %u keys refused",
                             GetName().c_str(), what, n);
            io.Fail();
            return false;
        }
        curve.assign(n, CurveKey());
    }
    static_assert(sizeof(CurveKey) == 12 && sizeof(ColorCurveKey) == 28, "curve keys are stored as they lie");
    // Keys go through as plain 32-bit words, three to a key: 5 keys are 15 words. A short transfer
    // fails the block.
    if (io.Serializator()->Serialize32(curve.data(), n * 3) != n * 3) io.Fail();
    return io.Ok();
}

bool ParticleEmitter::Serialize(ObjectSerializator* ser) {
    if (!GroupedEffectElement::Serialize(ser)) return false;
    BlockIO io(ser);
    u8 version = 0;
    // version receives the number found in the data, which the end of this method needs.
    if (!io.Version(2, 0, 2, &version)) return false;
    io.U8(m_BlendMode).F32(m_ZOffset).F32(m_LifeMin).F32(m_LifeMax).F32(m_EmitStart).F32(m_EmitEnd);
    io.F32(m_SpriteFrameTime).U8(m_SpriteMode).U8(m_RotationMode).U8(m_ColorMode).U8(m_AddOrder);
    io.U32(m_SpriteMin).U32(m_SpriteMax).Point(m_Gravity).Point(m_PartStretch).Point(m_SpeedStretch);
    io.F32(m_EmitRate).U32(m_BurstParticles).F32(m_EmitRateNoise).F32(m_EmitNoiseSpeed).F32(m_EmitFadeIn);
    io.Bool(m_EnableRender).Point(m_Position).F32(m_DetailInfluence).Bool(m_LinkRateToSize);
    // The curves follow the plain settings in this fixed order, with the colour curve last. A
    // failed curve stops at once, since the position in the data can no longer be relied on.
    if (!SerializeCurve(io, m_SizeCurve, "size") || !SerializeCurve(io, m_SpinCurve, "spin") ||
        !SerializeCurve(io, m_AlphaCurve, "alpha"))
        return false;
    u32 n = u32(m_ColorCurve.size());
    io.U32(n);
    if (io.Ok() && io.Loading()) {
        if (n < kMinCurveKeys || n > kMaxCurveKeys || !io.Fits(n, sizeof(ColorCurveKey))) {
            Log(kLogError, "ParticleEmitter::Serialize -> %s: colour curve of %u keys refused",
                             GetName().c_str(), n);
            return false;
        }
        m_ColorCurve.assign(n, ColorCurveKey());
    }
    // Seven words to a key: its time and a minimum and maximum for each of the three colours.
    if (io.Ok() && ser->Serialize32(m_ColorCurve.data(), n * 7) != n * 7) io.Fail();
    io.TextureRef(m_Texture);
    // Version 1 data ends with a flag and two words that are read and discarded, so that reading
    // continues behind the block.
    if (io.Ok() && io.Loading() && version == 1) {
        bool legacyFlag = false;
        u32 legacy[2];
        io.Bool(legacyFlag).U32(legacy[0]).U32(legacy[1]);
    }
    return io.Ok();
}

}  // namespace Vek
