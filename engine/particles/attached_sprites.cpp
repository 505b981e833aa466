/*
 * Draws textured sprites on top of a playing effect, either over the particles of one emitter or
 * once per instance at its own place. The particle kind walks the emitter's list on a drawing step
 * and derives size, angle, colour and alpha from each particle's age and random values, keeping no
 * record of its own. The instance kind keeps a pooled record with two clocks and two random
 * values. Its step advances a clock first, then turns the clocks and the effect time into fades,
 * noise, spin and an animation frame. A reset zeroes the clocks.
 */
#include "engine/particles/attached_sprites.h"

#include "engine/core/object/property.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/noise.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_io.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

// S must offer these members under the same names, which lets one body serve both sprite classes.
template <class S>
void RegisterCommonHead(CppClass* c) {
    c->AddValueProperty(new MemberProp<bool>("Enable render", MemberOffset(&S::m_EnableRender)));
    // Goes through the setter because the property is 32 bits wide and the field 8; an id of 300
    // is kept as 44.
    c->AddValueProperty(MakeGetSetProp<&S::GetEmitterId, &S::SetEmitterId>("Emitter ID"));
    c->AddValueProperty(MakeGetSetProp<&S::GetTexture, &S::SetTexture>("Texture", Texture::StaticGetClass()));
    c->AddValueProperty(new MemberProp<Point2D_u32>("Sprite ID (Min,Max)", MemberOffset(&S::m_SpriteRange)));
}

template <class S>
void RegisterColors(CppClass* c) {
    c->AddValueProperty(new MemberProp<u8>("Blend Mode", MemberOffset(&S::m_BlendMode)));
    c->AddValueProperty(new MemberProp<Color>("Color A", MemberOffset(&S::m_ColorA)));
    c->AddValueProperty(new MemberProp<Color>("Color B", MemberOffset(&S::m_ColorB)));
    c->AddValueProperty(new MemberProp<u8>("Color Mode", MemberOffset(&S::m_ColorMode)));
    c->AddValueProperty(new MemberProp<f32>("Color noise speed", MemberOffset(&S::m_ColorNoiseSpeed)));
}

void RegisterParSpriteProps(CppClass* c) {
    using S = ParAttachedSprite;
    RegisterCommonHead<S>(c);
    c->AddValueProperty(new MemberProp<Point2D_f32>("Effect (Start,End)", MemberOffset(&S::m_EffectWindow)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Effect Time Fade", MemberOffset(&S::m_EffectFade)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Part. Life (Start,End)", MemberOffset(&S::m_LifeWindow)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Part Time Fade", MemberOffset(&S::m_PartFade)));
    RegisterColors<S>(c);
    c->AddValueProperty(new MemberProp<Point2D_f32>("Size", MemberOffset(&S::m_Size)));
    c->AddValueProperty(new MemberProp<f32>("Part Size Contrib.", MemberOffset(&S::m_PartSizeContrib)));
    c->AddValueProperty(new MemberProp<f32>("End Size Multi", MemberOffset(&S::m_EndSizeMulti)));
    c->AddValueProperty(new MemberProp<f32>("Size Variation", MemberOffset(&S::m_SizeVariation)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Rotation Offset", MemberOffset(&S::m_RotationOffset)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Rotation Speed", MemberOffset(&S::m_RotationSpeed)));
    c->AddValueProperty(new MemberProp<f32>("Part. Rot. Contrib.", MemberOffset(&S::m_PartRotContrib)));
}

void RegisterEffectSpriteProps(CppClass* c) {
    using S = EffectAttachedSprite;
    RegisterCommonHead<S>(c);
    c->AddValueProperty(new MemberProp<f32>("Sprite animation FPS", MemberOffset(&S::m_AnimationFps)));
    c->AddValueProperty(new MemberProp<f32>("Inst. Start trim", MemberOffset(&S::m_InstStartTrim)));
    c->AddValueProperty(new MemberProp<f32>("Inst. Fade In Time", MemberOffset(&S::m_InstFadeIn)));
    c->AddValueProperty(new MemberProp<f32>("Inst. End trim", MemberOffset(&S::m_InstEndTrim)));
    c->AddValueProperty(new MemberProp<f32>("Inst. Fade out time", MemberOffset(&S::m_InstFadeOut)));
    c->AddValueProperty(new MemberProp<f32>("Kill / Complete fade out (sec)", MemberOffset(&S::m_KillFadeOut)));
    c->AddValueProperty(new MemberProp<f32>("Effect Start Trim (sec)", MemberOffset(&S::m_EffectStartTrim)));
    c->AddValueProperty(new MemberProp<f32>("Effect FadeStart (sec)", MemberOffset(&S::m_EffectFadeStart)));
    c->AddValueProperty(new MemberProp<f32>("Effect End Trim(sec)", MemberOffset(&S::m_EffectEndTrim)));
    c->AddValueProperty(new MemberProp<f32>("Effect FadeEnd (sec)", MemberOffset(&S::m_EffectFadeEnd)));
    c->AddValueProperty(new MemberProp<f32>("AlphaNoiseSpeed", MemberOffset(&S::m_AlphaNoiseSpeed)));
    c->AddValueProperty(new MemberProp<f32>("AlphaNoiseScale", MemberOffset(&S::m_AlphaNoiseScale)));
    RegisterColors<S>(c);
    c->AddValueProperty(new MemberProp<Point2D_f32>("Size", MemberOffset(&S::m_Size)));
    c->AddValueProperty(new MemberProp<f32>("Scale noise speed", MemberOffset(&S::m_ScaleNoiseSpeed)));
    c->AddValueProperty(new MemberProp<f32>("Scale noise scale", MemberOffset(&S::m_ScaleNoiseScale)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Position Offset", MemberOffset(&S::m_PositionOffset)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Rot. Offset Min-Max", MemberOffset(&S::m_RotationOffset)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Rotation Speed Min-Max", MemberOffset(&S::m_RotationSpeed)));
    c->AddGroupProperty(new GroupProperty("Movers", 0, 0, EmitterMover::StaticGetClass()));
}

using AttachedSpritePool = ParticlePool<AttachedSpriteRecord, 64>;

// A blend of the two colours; t is kept within [0, 1].
Color Blend(Color a, Color b, f32 t) { return a.Lerp(b, std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f)); }

// The colour with its alpha times the factor, kept within a byte.
Color WithAlpha(Color c, f32 factor) {
    // The clamp comes before the cast because converting an out-of-range or NaN float to u8 is
    // undefined. Alpha 200 with factor 1.5 gives 300 and is kept as 255; NaN becomes 0.
    const f32 a = f32(c.A()) * factor;
    c.SetA(u8(std::clamp(std::isnan(a) ? 0.0f : a, 0.0f, 255.0f)));
    return c;
}

// min + value mod (max - min + 1); the full 32-bit range wraps to a size of 0.
u32 InRange(u32 min, u32 max, u32 value) {
    // A reversed range yields min as well, which keeps the subtraction below from wrapping.
    if (max <= min) return min;
    const u32 k = max - min + 1;
    // For 2 to 4 the size k is 3, so value 7 gives 2 + 7 % 3 = 3. When k is 0 the modulo would
    // divide by zero; min is then 0 and the value already fits.
    return min + (k ? value % k : value);
}

// The effect's loops as a run length: (L + 1) x E, 0 for endless loops.
f32 RunLength(const ParticleEffect* e) { return e->m_Loops < 0 ? 0.0f : (f32(e->m_Loops) + 1) * e->m_EffectTime; }

}  // namespace

// Both classes register EffectElement as their base, although EffectAttachedSprite reaches it in
// C++ through GroupedEffectElement.
VEK_IMPLEMENT_CLASS(ParAttachedSprite, "ParAttachedSprite",
                    ClassSpec<ParAttachedSprite>().ByName().Stored().Props(&RegisterParSpriteProps).Base<EffectElement>())
VEK_IMPLEMENT_CLASS(EffectAttachedSprite, "EffectAttachedSprite",
                    ClassSpec<EffectAttachedSprite>().ByName().Stored().Props(&RegisterEffectSpriteProps).Base<EffectElement>())

bool ParAttachedSprite::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    // The block version comes before the base class data here, while EffectAttachedSprite stores
    // them the other way round. Changing either order breaks stored data.
    if (!io.Version(1, 1, 1) || !EffectElement::Serialize(ser)) return false;
    // The order of this chain is the stored layout. It differs from the order of the members, so
    // reordering the class is harmless but reordering these calls is not.
    io.Point(m_SpriteRange).Point(m_LifeWindow).Point(m_EffectWindow).Point(m_EffectFade).Point(m_PartFade);
    io.ColorValue(m_ColorA).ColorValue(m_ColorB).F32(m_ColorNoiseSpeed).U8(m_ColorMode).U8(m_BlendMode);
    io.U8(m_EmitterId).Bool(m_EnableRender).Point(m_Size).F32(m_PartSizeContrib).F32(m_EndSizeMulti);
    io.F32(m_SizeVariation).Point(m_RotationOffset).Point(m_RotationSpeed).F32(m_PartRotContrib);
    io.TextureRef(m_Texture);
    return io.Ok();
}

// Works out the effect-wide alpha once, then refines it for each particle. The position and
// rotation passed in go unused, since the particles carry their own.
s32 ParAttachedSprite::StepInstance(f32, f32, f32, f32 z, f32, f32 alpha, bool render, void*,
                                    EffectInstanceBase* instance) {
    if (!render || !m_Texture || !m_EnableRender || !instance || !instance->GetEffect()) return 0;
    const f32 tE = instance->GetEffectTime();
    const f32 start = m_EffectWindow.m_X, end = m_EffectWindow.m_Y;
    // Past this check tE lies between start and end, so a fade branch below is entered only when
    // its length is above zero, and its division is defined.
    if (tE < start || tE > end) return 0;
    f32 a = alpha;
    const f32 in = m_EffectFade.m_X, out = m_EffectFade.m_Y;
    // With start 1 and a fade-in of 2, tE 2 is halfway and the factor is 0.5. Where the two fades
    // overlap, they multiply.
    if (tE < start + in) a *= EaseInOutQuad((tE - start) / in);
    if (tE > end - out) a *= 1.0f - EaseInOutQuad((tE - (end - out)) / out);
    // Only an emitter's record holds particles to decorate.
    const EmitterInstanceData* record = instance->GetEmitterRecord(m_EmitterId);
    if (!record) return 0;
    Graphics::SetBlendMode(m_BlendMode);
    // The correction is written to the element itself, so it outlasts the step: (5, 2) becomes (5,
    // 5).
    if (m_SpriteRange.m_Y < m_SpriteRange.m_X) m_SpriteRange.m_Y = m_SpriteRange.m_X;
    const f32 effectTime = instance->GetEffect()->m_EffectTime;
    for (const Particle* p = record->m_First; p; p = p->m_Next) {
        // The window is a share of the particle's life: a life of 4 with (0.25, 0.75) shows the
        // sprite from age 1 to 3.
        const f32 s = p->m_Life * m_LifeWindow.m_X, e = p->m_Life * m_LifeWindow.m_Y;
        if (p->m_Age < s || p->m_Age > e) continue;
        // These fades are linear and measured in units of age, not as shares of life. With a
        // window from age 0 to 4 and both fades 1, ages 0.5 and 3.5 each give half of a.
        f32 b = p->m_Age < s + m_PartFade.m_X ? a * (p->m_Age - s) / m_PartFade.m_X : a;
        if (p->m_Age > e - m_PartFade.m_Y) b *= 1.0f - (p->m_Age - (e - m_PartFade.m_Y)) / m_PartFade.m_Y;
        // A window of no length would divide by zero, so its progress is 0.
        const f32 progress = e > s ? (p->m_Age - s) / (e - s) : 0.0f;
        // Runs from 1 at the window's start to m_EndSizeMulti at its end; a multiplier of 3 gives
        // 2 halfway.
        const f32 m = 1.0f + (m_EndSizeMulti - 1.0f) * progress;
        const f32 v = 1.0f + m_SizeVariation * p->m_RandomFraction;
        // The particle's share is added before the multipliers: size 1, particle size 20 and
        // contribution 0.5 give 11, then times m and v.
        const f32 sx = (m_Size.m_X + p->m_Size * m_PartSizeContrib) * m * v;
        const f32 sy = (m_Size.m_Y + p->m_Size * m_PartSizeContrib) * m * v;
        // The word's last four decimal digits choose a speed from the first limit up to, but not
        // including, the second. Word 12345 with limits 10 and 30 gives 10 + 20 * 0.2345 = 14.69.
        const f32 spin = m_RotationSpeed.m_X + (m_RotationSpeed.m_Y - m_RotationSpeed.m_X) *
                                                   f32(p->m_RandomWord % 10000) / 10000.0f;
        // The turn is computed from the age, so no angle has to be kept between steps. A
        // contribution of 0 ignores the particle's own rotation, and 1 adds it in full.
        const f32 angle = spin * p->m_Age +
                          (m_RotationOffset.m_X + (m_RotationOffset.m_Y - m_RotationOffset.m_X) * p->m_RandomFraction) +
                          (p->m_Angle + p->m_Spin) * m_PartRotContrib;
        Color color(0xFFFFFFFFu);
        switch (m_ColorMode) {
            case 0: color = Blend(m_ColorA, m_ColorB, progress); break;
            case 1: color = Blend(m_ColorA, m_ColorB, effectTime != 0 ? tE / effectTime : 0.0f); break;
            case 2: color = (p->m_RandomWord & 1) ? m_ColorA : m_ColorB; break;
            case 3: color = Blend(m_ColorA, m_ColorB, p->m_RandomFraction); break;
            case 4:
                // Noise 0 lands on an even blend, and Blend clamps what falls outside. The
                // fraction and the word set particles apart in the noise, while progress moves
                // each one through it.
                color = Blend(m_ColorA, m_ColorB,
                              0.5f + 0.5f * PerlinNoise3D(p->m_RandomFraction, progress * m_ColorNoiseSpeed,
                                                          f32(p->m_RandomWord) / 1000.0f));
                break;
            case 5:
                color = Color(LowByte(p->m_Red), LowByte(p->m_Green), LowByte(p->m_Blue), LowByte(p->m_Alpha));
                break;
            default: break;
        }
        // Applied after the switch so that the fades reach every colour mode, the white default
        // included.
        color = WithAlpha(color, b);
        // Taking the sprite from the particle's word keeps it the same from step to step. Word 10
        // in the range 3 to 6 gives 3 + 10 % 4 = 5.
        const u32 sprite = InRange(m_SpriteRange.m_X, m_SpriteRange.m_Y, p->m_RandomWord);
        m_Texture->DrawSpritePart(p->m_X, p->m_Y, sprite, angle, sx, sy, z, color);
    }
    return 0;
}

EffectAttachedSprite::EffectAttachedSprite(const VekString& name) : GroupedEffectElement(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Movers);
    // The serialized flag is what makes the base Serialize hand the movers over as child records.
    m_Movers.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

// The release has to happen here: m_Movers is a member of this class and is already destroyed when
// the base destructor runs.
EffectAttachedSprite::~EffectAttachedSprite() { ReleaseGroups(false); }

void* EffectAttachedSprite::CreateInstanceData() {
    AttachedSpriteRecord* r = AttachedSpritePool::New();
    // Both random values are drawn once per record and a reset leaves them alone, so a replayed
    // instance keeps its spin and its random colour choice.
    r->m_RandomFraction = ParticleRandom::Unit();
    r->m_RandomWord = ParticleRandom::Word();
    return r;
}

void EffectAttachedSprite::DestroyInstanceData(void* data) {
    // The record came from the pool, so it must go back there and not through a plain delete.
    AttachedSpritePool::Delete(static_cast<AttachedSpriteRecord*>(data));
}

void EffectAttachedSprite::ResetInstanceData(bool, void* data, EffectInstanceBase*) {
    if (auto* r = static_cast<AttachedSpriteRecord*>(data)) r->m_KillProgress = r->m_Elapsed = 0;
}

bool EffectAttachedSprite::Serialize(ObjectSerializator* ser) {
    // The movers and the element's version byte come ahead of this block's own version.
    if (!GroupedEffectElement::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.Point(m_SpriteRange).F32(m_InstStartTrim).F32(m_InstFadeIn).F32(m_InstEndTrim).F32(m_InstFadeOut);
    io.F32(m_EffectStartTrim).F32(m_EffectFadeStart).F32(m_EffectEndTrim).F32(m_EffectFadeEnd).F32(m_KillFadeOut);
    io.ColorValue(m_ColorA).ColorValue(m_ColorB).F32(m_ColorNoiseSpeed).U8(m_ColorMode).U8(m_BlendMode);
    io.U8(m_EmitterId).Bool(m_EnableRender).Point(m_Size).Point(m_PositionOffset).Point(m_RotationOffset);
    // Scale noise is stored speed first, but alpha noise scale first, the reverse of its members'
    // order.
    io.Point(m_RotationSpeed).F32(m_ScaleNoiseSpeed).F32(m_ScaleNoiseScale).F32(m_AlphaNoiseScale);
    io.F32(m_AlphaNoiseSpeed).TextureRef(m_Texture).F32(m_AnimationFps);
    return io.Ok();
}

f32 EffectAttachedSprite::SpanProgress(const AttachedSpriteRecord& r, EffectInstanceBase* instance) const {
    const ParticleEffect* e = instance->GetEffect();
    const f32 T = RunLength(e);
    // A run length of 0 means endless loops or an effect of zero length. Progress then follows the
    // effect's clock; otherwise it follows the record's elapsed time.
    if (T == 0) {
        const f32 span = (e->m_EffectTime - m_EffectStartTrim) - (m_EffectEndTrim - m_EffectFadeEnd);
        return span > 0 ? std::max(0.0f, instance->GetEffectTime() - m_EffectStartTrim) / span : 0.0f;
    }
    // With m_Loops 2 and an effect time of 3, T is 9. A start trim of 1 and an end trim of 2
    // without fade leave a span of 6, so 4 elapsed gives 0.5.
    const f32 span = (T - m_InstStartTrim) - (m_InstEndTrim - m_InstFadeOut);
    return span > 0 ? std::max(0.0f, r.m_Elapsed - m_InstStartTrim) / span : 0.0f;
}

Color EffectAttachedSprite::PickColor(const AttachedSpriteRecord& r, EffectInstanceBase* instance, f32 u) const {
    // Read as signed to match the noise coordinate used in StepInstance; a word with its top bit
    // set gives a negative one.
    const f32 w = f32(s32(r.m_RandomWord));
    switch (m_ColorMode) {
        case 0: return Blend(m_ColorA, m_ColorB, u);
        case 1: return instance->GetEffect()->m_Loops < 0 ? m_ColorA : Blend(m_ColorA, m_ColorB, u);
        case 2: return (r.m_RandomWord & 1) ? m_ColorA : m_ColorB;
        case 3: return Blend(m_ColorA, m_ColorB, r.m_RandomFraction);
        case 4:
            return Blend(m_ColorA, m_ColorB,
                         0.5f + 0.5f * PerlinNoise3D(r.m_RandomFraction, m_ColorNoiseSpeed * r.m_Elapsed, w / 1000.0f));
        default: return Color(0xFFFFFFFFu);
    }
}

u32 EffectAttachedSprite::PickSprite(u32 frame) const {
    return InRange(m_SpriteRange.m_X, m_SpriteRange.m_Y, frame);
}

s32 EffectAttachedSprite::StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                                       EffectInstanceBase* instance) {
    auto* r = static_cast<AttachedSpriteRecord*>(data);
    if (!render || !m_Texture || !m_EnableRender || !r || !instance || !instance->GetEffect()) return 0;
    // Elapsed time stops once the instance is finished, which freezes spin, animation and noise
    // while the kill fade runs. With m_KillFadeOut 0.5, steps of 0.125 complete that fade in four.
    if (instance->IsFinished())
        r->m_KillProgress = m_KillFadeOut == 0 ? 1.0f : std::min(1.0f, r->m_KillProgress + dt / m_KillFadeOut);
    else
        r->m_Elapsed += dt;
    const f32 tE = instance->GetEffectTime();
    // This test must follow the clock update, or m_Elapsed could never grow past the trim. No
    // graphics state has changed yet, so leaving here needs no restore.
    if (m_InstStartTrim > r->m_Elapsed || m_EffectStartTrim > tE) return 0;
    Graphics::SetBlendMode(m_BlendMode);
    if (m_SpriteRange.m_Y < m_SpriteRange.m_X) m_SpriteRange.m_Y = m_SpriteRange.m_X;
    const f32 u = SpanProgress(*r, instance);

    // The sprite is drawn at the origin of a moved and turned transform. There must be no return
    // between here and the restore at the end, or later drawing would inherit it.
    const GfxMatrix saved = Graphics::GetTransform();
    const Point2D_f32 o = SumMoverOffsets(m_Movers, nullptr, instance, EffectPlacement{x, y, z, rotation});
    Graphics::TranslateTransform(x + o.m_X + m_PositionOffset.m_X, y + o.m_Y + m_PositionOffset.m_Y);
    Graphics::RotateTransform(0, 0, rotation);

    const s32 w = s32(r->m_RandomWord);
    // Widening to 64 bits first lets the lowest s32 value be negated without overflow.
    const u32 absW = u32(w < 0 ? -s64(w) : s64(w));
    const f32 angle = (m_RotationSpeed.m_X + (m_RotationSpeed.m_Y - m_RotationSpeed.m_X) * f32(absW % 10000) / 10000.0f) *
                          r->m_Elapsed +
                      (m_RotationOffset.m_X + (m_RotationOffset.m_Y - m_RotationOffset.m_X) * r->m_RandomFraction);

    const ParticleEffect* effect = instance->GetEffect();
    const f32 E = effect->m_EffectTime, T = RunLength(effect);
    f32 l = 0;
    if (r->m_Elapsed > m_InstStartTrim)
        l = m_InstFadeIn != 0 && r->m_Elapsed < m_InstStartTrim + m_InstFadeIn
                ? EaseInOutQuad((r->m_Elapsed - m_InstStartTrim) / m_InstFadeIn)
                : 1.0f;
    // Endless effects skip the end fade, as they have no run length. With T 6, an end trim of 1
    // and a fade of 0.5, elapsed 5.25 gives d 0.25 and halves l while the instance still runs.
    if (effect->m_Loops >= 0 && r->m_Elapsed > T - m_InstEndTrim) {
        const f32 d = r->m_Elapsed - (T - m_InstEndTrim);
        if (d < m_InstFadeOut)
            l = instance->IsFinished() ? 0.0f : l * (1.0f - EaseInOutQuad(d / m_InstFadeOut));
        else if (m_KillFadeOut == 0)
            l = 0;
    }
    // The early return above ensures tE has reached the trim, so this branch implies a fade length
    // above zero.
    if (tE < m_EffectStartTrim + m_EffectFadeStart) l *= std::max(0.0f, EaseInOutQuad((tE - m_EffectStartTrim) / m_EffectFadeStart));
    // An end trim of 0 switches this fade off, whatever m_EffectFadeEnd holds. With E 5, trim 2
    // and fade 1, tE 3.5 halves l, and from 4 on it is 0.
    if (m_EffectEndTrim > 0 && tE > E - m_EffectEndTrim) {
        const f32 d = tE - (E - m_EffectEndTrim);
        l = d < m_EffectFadeEnd ? l * (1.0f - EaseInOutQuad(d / m_EffectFadeEnd)) : 0.0f;
    }
    const f32 scale = 1.0f + m_ScaleNoiseScale * PerlinNoise3D(r->m_RandomFraction, m_ScaleNoiseSpeed * r->m_Elapsed,
                                                               f32(w) / 1000.0f);
    // The random coordinates are swapped compared with the scale noise, so alpha and size follow
    // different curves even at equal speeds.
    const f32 noise =
        m_AlphaNoiseScale * PerlinNoise3D(f32(w) / 1000.0f, m_AlphaNoiseSpeed * r->m_Elapsed, r->m_RandomFraction);
    f32 A = ((1.0f - r->m_KillProgress) * l + noise) * alpha;
    // std::clamp passes NaN through, so it is caught first.
    A = std::isnan(A) ? 0.0f : std::clamp(A, 0.0f, 1.0f);
    // Without animation the word fixes one sprite per record. At 8 frames per second, 1.25 elapsed
    // gives frame 10, which in the range 3 to 6 is sprite 5.
    const u32 frame = m_AnimationFps > 0 ? WholeU32(r->m_Elapsed * m_AnimationFps) : absW;
    const Color color = WithAlpha(PickColor(*r, instance, u), A);
    m_Texture->DrawSprite(0, 0, PickSprite(frame), angle, m_Size.m_X * scale, m_Size.m_Y * scale, z, color);
    Graphics::SetTransform(saved);
    return 0;
}

s32 EffectAttachedSprite::GetFillArea(void* data, EffectInstanceBase* instance) {
    auto* r = static_cast<AttachedSpriteRecord*>(data);
    if (!r || !m_Texture || !m_EnableRender || !instance || !instance->GetEffect()) return 0;
    const f32 tE = instance->GetEffectTime();
    // Tests the alpha of the picked colour alone; the fades of StepInstance play no part in this
    // estimate.
    if (PickColor(*r, instance, SpanProgress(*r, instance)).A() == 0) return 0;
    if (m_InstStartTrim > f32(instance->GetRemainingLoops()) * tE) return 0;
    // The frame comes from the effect time, not the record's clock, and without animation it is 0,
    // which picks the range's first sprite.
    const SpriteEntry* sprite = m_Texture->GetSprite(PickSprite(WholeU32(m_AnimationFps * tE)));
    if (!sprite) return 0;
    // Scale noise and rotation are left out. A 64 by 32 sprite with size (2, 0.5) counts as 2048.
    return WholeS32(f32(sprite->Height()) * m_Size.m_X * f32(sprite->Width()) * m_Size.m_Y);
}

}  // namespace Vek
