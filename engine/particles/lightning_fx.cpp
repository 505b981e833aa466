/*
 * Simulates and draws an electric bolt from settings looked up by name in a shared preset table.
 * The constructor fixes the preset and draws the first kinks; Update then advances the phases,
 * life, reveal, kinks and fade, and Render turns that state into a strip of quads by sampling
 * CurveAt, KinkAt, WidthAt and ColorAt. Render also stores the strip's corners as the outline,
 * which the attached effect instance reads through the bolt and which the next Update measures.
 * Both the texture and the optional particle effect come from the preset.
 */
#include "engine/particles/lightning_fx.h"

#include "engine/core/object/property.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/log.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Vek {

namespace {

void RegisterBoltProps(CppClass* c) {
    using B = VekLightningFX;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Start Pos", MemberOffset(&B::m_Start)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Mid Pos", MemberOffset(&B::m_Middle)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("End Pos", MemberOffset(&B::m_End)));
}

using PresetTable = std::map<VekString, std::shared_ptr<const LightningPreset>>;

PresetTable& Presets() {
    // Made after the texture manager, so that it is emptied (and releases
    // its textures) before the manager goes at exit.
    static bool s_Manager = (TextureManager::Get(), true);
    static PresetTable s_Table;
    (void)s_Manager;
    return s_Table;
}

// Segments drawn; a preset of none draws one.
s32 SegmentsOf(const LightningPreset& p) { return std::clamp(p.m_Segments, 1, 4096); }

f32 Length(const Point2D_f32& v) { return std::sqrt(v.m_X * v.m_X + v.m_Y * v.m_Y); }

Point2D_f32 Scaled(const Point2D_f32& v, f32 k) { return {v.m_X * k, v.m_Y * k}; }

}  // namespace

VEK_IMPLEMENT_CLASS(VekLightningParticleInstance, "VekLightningParticleInstance",
                    ClassSpec<VekLightningParticleInstance>().Base<EffectInstanceBase>().Base<IPolyProvider>())
VEK_IMPLEMENT_CLASS(VekLightningFX, "VekLightningFX",
                    ClassSpec<VekLightningFX>().ByName().Stored().Props(&RegisterBoltProps).Base<AppObject>())

LightningPreset::LightningPreset() {
    Texture* t = TextureManager::Get()->GetResource("textures\\beam.tex", true);
    // The RefPtr takes its own reference before the one returned by GetResource is given back, so
    // the texture is held throughout.
    m_Texture = t;
    if (t) t->Release();
}

// These getters hand out references into the bolt itself. The bolt owns the instance and declares
// it after the outline fields, so the instance is destroyed before the data it points to.
const std::vector<Point2D_f32>& VekLightningParticleInstance::GetPolyPoints() { return m_Bolt->m_Outline; }
const f32& VekLightningParticleInstance::GetPolyLength() { return m_Bolt->m_OutlineLength; }
const Point2D_f32& VekLightningParticleInstance::GetPolyMin() { return m_Bolt->m_OutlineMin; }
const Point2D_f32& VekLightningParticleInstance::GetPolyMax() { return m_Bolt->m_OutlineMax; }
const u32& VekLightningParticleInstance::GetPolyMode() { return m_Bolt->m_OutlineMode; }

void VekLightningFX::AddPreset(const LightningPreset& preset, const VekString& name) {
    // A name already in the table gets a new preset object. Bolts made earlier share ownership of
    // the old one and go on using it unchanged, also after ErasePreset.
    Presets()[name] = std::make_shared<const LightningPreset>(preset);
}

void VekLightningFX::ErasePreset(const VekString& name) { Presets().erase(name); }

std::shared_ptr<const LightningPreset> VekLightningFX::FindPreset(const VekString& name) {
    auto it = Presets().find(name);
    return it == Presets().end() ? nullptr : it->second;
}

u32 VekLightningFX::GetPresetCount() { return u32(Presets().size()); }

VekLightningFX::VekLightningFX(const VekString& name, const VekString& preset, f32 startX, f32 startY, f32 midX,
                               f32 midY, f32 endX, f32 endY)
    : AppObject(name), m_Start(startX, startY), m_Middle(midX, midY), m_End(endX, endY) {
    using namespace ParticleRandom;
    // The default preset is added only to an empty table. If other presets exist but none is
    // called "default", an unknown name leaves the bolt without a preset.
    if (Presets().empty()) AddPreset(LightningPreset(), "default");
    m_Preset = FindPreset(preset);
    if (!m_Preset) {
        Log(kLogError, "VekLightningFX preset %s not found, reverting to defaults", preset.c_str());
        m_Preset = FindPreset("default");
        if (!m_Preset)
            Log(kLogError, "VekLightningFX preset %s not found, will remove on the first update",
                             "default");
    }
    if (m_Preset) {
        const LightningPreset& p = *m_Preset;
        m_Kinks.resize(size_t(std::max(0, p.m_KinkCount)));
        for (Point2D_f32& k : m_Kinks) {
            // Maps a draw from 0 to 1 onto plus or minus the amplitude: with an amplitude of 15, a
            // draw of 0.25 gives -7.5.
            k.m_X = (Unit() - 0.5f) * 2.0f * p.m_JitterAmplitude;
            k.m_Y = (Unit() - 0.5f) * 2.0f * p.m_JitterAmplitude;
            m_JitterTimer = p.m_JitterIntervalMin + Unit() * (p.m_JitterIntervalMax - p.m_JitterIntervalMin);
        }
        m_Life = p.m_Life;
        m_RemoveWhenFaded = p.m_RemoveWhenFaded != 0;
        m_Reveal = p.m_InitialReveal;
        m_AlphaMultiplier = p.m_AlphaMultiplier;
        m_Outline.assign(size_t(2 * SegmentsOf(p) + 2), Point2D_f32());
        if (!p.m_EffectPath.empty()) {
            m_Particles = std::make_unique<VekLightningParticleInstance>(this);
            m_Particles->SetEffect(EffectManager::Get()->GetEffect(p.m_EffectPath, false));
        }
    }
    // Random starting phases keep bolts of the same preset from scrolling, wobbling and flickering
    // in step.
    m_TexturePhase = -400.0f - f32(Below(10000));
    m_WobblePhase = -f32(Below(10000));
    m_WidthNoisePhase = -f32(Below(10000));
}

VekLightningFX::~VekLightningFX() = default;

// The final Release may destroy the bolt, so a caller must not touch any member after this
// returns.
void VekLightningFX::LeaveScene() {
    AddRef();
    RemoveFromParents();
    Release();
}

void VekLightningFX::DrawKinks() {
    const LightningPreset& p = *m_Preset;
    for (Point2D_f32& k : m_Kinks) {
        k.m_X = (ParticleRandom::Unit() - 0.5f) * 2.0f * p.m_JitterAmplitude;
        k.m_Y = (ParticleRandom::Unit() - 0.5f) * 2.0f * p.m_JitterAmplitude;
    }
}

bool VekLightningFX::Update(VekTime dt) {
    using namespace ParticleRandom;
    if (!m_Preset) {
        // Without a preset the bolt ends itself at once.
        LeaveScene();
        return false;
    }
    const LightningPreset& p = *m_Preset;
    m_TexturePhase += p.m_TextureScrollSpeed * dt;
    m_WidthNoisePhase += p.m_WidthNoiseSpeed * dt;
    m_WobblePhase += p.m_WobbleSpeed * dt;
    const Point2D_f32 move = Scaled(m_Velocity, dt);
    m_Start = m_Start + move;
    m_Middle = m_Middle + move;
    m_End = m_End + move;
    // Only a positive life counts down; 0 or less means the bolt does not expire by itself. On
    // expiry, life goes to -1 so that this branch cannot start the fade again.
    if (m_Life > 0) {
        m_Life -= dt;
        if (m_Life <= 0) {
            m_Life = -1;
            m_FadeOut = 0;
        }
    }
    if (m_Reveal < 1) m_Reveal = std::min(1.0f, m_Reveal + 3.5f * dt);
    if (m_Particles) {
        m_Particles->Update(dt, 0, 0, 0, 0, 1);
        // The corners measured here are those stored by the last Render. Without an attached
        // effect nothing is measured.
        MeasurePolygon(m_Outline, m_OutlineMode, m_OutlineMin, m_OutlineMax, m_OutlineLength);
    }
    if (!m_Kinks.empty()) {
        m_JitterTimer -= dt;
        if (m_JitterTimer < 0) {
            // The timer restarts from a fresh draw instead of carrying the overshoot over, so one
            // Update redraws the kinks at most once, however long the step.
            m_JitterTimer = p.m_JitterIntervalMin + Unit() * (p.m_JitterIntervalMax - p.m_JitterIntervalMin);
            for (Point2D_f32& k : m_Kinks) {
                // A draw above the chance keeps the old kink: with a chance of 60, a draw of 61
                // keeps it and a draw of 60 replaces it.
                if (Below(100) > p.m_JitterChance) continue;
                k.m_X = (Unit() - 0.5f) * 2.0f * p.m_JitterAmplitude;
                k.m_Y = (Unit() - 0.5f) * 2.0f * p.m_JitterAmplitude;
            }
        }
    }
    if (m_FadeOut >= 0) {
        m_FadeOut += 2.5f * dt;
        if (m_FadeOut > 1) {
            // At 2.5 per second the fade takes 0.4 seconds. Holding the value at 1 lets later
            // updates pass the limit again, so the removal test repeats until the effect has no
            // particles left. LeaveScene has to stay the last step that uses the bolt.
            m_FadeOut = 1;
            if (m_RemoveWhenFaded && (!m_Particles || m_Particles->GetParticleCount() == 0)) LeaveScene();
        }
    }
    return true;
}

Point2D_f32 VekLightningFX::CurveAt(f32 t) const {
    // Quadratic Bezier weights: the curve meets the start and the end, while the middle point only
    // pulls it. For (0, 0), (100, 100) and (200, 0), t = 0.5 gives (100, 50).
    const f32 a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
    return {a * m_Start.m_X + b * m_Middle.m_X + c * m_End.m_X, a * m_Start.m_Y + b * m_Middle.m_Y + c * m_End.m_Y};
}

Point2D_f32 VekLightningFX::KinkAt(f32 t) const {
    const size_t m = m_Kinks.size();
    if (m == 0 || !(t < 1)) return {};
    // The m kinks divide the curve into m + 1 equal spans, with linear blending inside each. With
    // 5 kinks, t = 0.25 gives s = 1.5, halfway between the first and second kink. The first span
    // rises from 0 and the last falls back to 0, which keeps the bolt's ends in place.
    const f32 s = f32(m + 1) * t;
    const f32 whole = std::trunc(s);
    if (whole < 0) return {};
    const size_t k = size_t(whole);
    const f32 f = s - whole;
    if (k == 0) return Scaled(m_Kinks[0], f);
    if (k < m) return m_Kinks[k - 1] + Scaled(m_Kinks[k] - m_Kinks[k - 1], f);
    if (k == m) return Scaled(m_Kinks[m - 1], 1 - f);
    return {};
}

f32 VekLightningFX::WidthAt(f32 t) const {
    const LightningPreset& p = *m_Preset;
    // V runs against t, being 1 at the start and 0 at the end. With a start width of 30 and an end
    // width of 10, t = 0.25 gives 25.
    const f32 V = 1 - t;
    f32 w = p.m_EndWidth + (p.m_StartWidth - p.m_EndWidth) * V;
    if (m_FadeOut > 0) w *= 1 - m_FadeOut;
    if (p.m_WidthNoiseAmount > 0)
        w *= 1 + p.m_WidthNoiseAmount * PerlinNoise3D(p.m_WidthNoiseFrequency * V, m_WidthNoisePhase, 0);
    // Each taper narrows the ribbon to half its width at the tip. With a taper of 0.1, V = 0.05
    // gives a factor of 0.75. Where the two tapers overlap, the end taper wins.
    if (V < p.m_EndTaper)
        w *= 0.5f + 0.5f * V / p.m_EndTaper;
    else if (V > 1 - p.m_StartTaper)
        w *= 0.5f + 0.5f * (1 - V) / p.m_StartTaper;
    return w;
}

Color VekLightningFX::ColorAt(f32 t) const {
    const LightningPreset& p = *m_Preset;
    const f32 V = 1 - t;
    Color c = p.m_Color;
    // Since V is 0 at the end point, the bolt appears from its end towards its start: a reveal of
    // 0.25 shows only t from 0.75 up.
    if (V > m_Reveal) {
        c.SetA(0);
        return c;
    }
    // Alpha above 255 (a multiplier above 1) stays at 255.
    f32 a = std::min(255.0f, std::trunc(f32(p.m_Color.A()) * m_AlphaMultiplier));
    if (!(a > 0)) a = 0;
    // The fade opens a gap in the middle that widens towards both ends while the rest dims. At a
    // fade of 0.5, V between 0.25 and 0.75 is hidden and an alpha of 255 elsewhere drops to 127.
    if (m_FadeOut > 0) a = m_FadeOut / 2 > std::fabs(V - 0.5f) ? 0.0f : std::trunc((1 - m_FadeOut) * a);
    if (V < p.m_EndTaper)
        a = std::trunc((0.25f + 0.75f * V / p.m_EndTaper) * a);
    else if (V > 1 - p.m_StartTaper)
        a = std::trunc((0.25f + 0.75f * (1 - V) / p.m_StartTaper) * a);
    c.SetA(u8(std::clamp(a, 0.0f, 255.0f)));
    return c;
}

bool VekLightningFX::Render(VekTime) {
    if (m_Reveal == 0 || m_FadeOut >= 1 || !m_Preset) return true;
    const LightningPreset& p = *m_Preset;
    Graphics::SetTexture(p.m_Texture ? p.m_Texture->GetDeviceTexture() : nullptr);
    Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
    const s32 n = SegmentsOf(p);
    const f32 step = 1.0f / f32(n);
    const Point2D_f32 middle = m_Middle;
    // CurveAt reads m_Middle, so the wobble is put into the member for the duration of the
    // drawing. It must be restored below, or the shifts would pile up from frame to frame; a
    // return added in between would skip that.
    m_Middle = m_Middle + Scaled({PerlinNoise3D(m_WobblePhase, 0, 0), PerlinNoise3D(0, m_WobblePhase, 0)},
                                 p.m_WobbleAmplitude);

    const bool outline = p.m_BuildOutline != 0 && m_Outline.size() == size_t(2 * n + 2);
    Point2D_f32 d = CurveAt(step) - CurveAt(0);
    const f32 dl = Length(d);
    d = dl > 0 ? Scaled(d, 1 / dl) : Point2D_f32();
    f32 w = WidthAt(0);
    u32 colorAB = ColorAt(0).m_Value;
    Point2D_f32 A = m_Start + Scaled({-d.m_Y, d.m_X}, w);
    Point2D_f32 B = m_Start + Scaled({d.m_Y, -d.m_X}, w);
    f32 v = m_TexturePhase;
    if (outline) {
        m_Outline[size_t(n)] = A;
        m_Outline[size_t(n) + 1] = B;
    }
    const bool kinks = !m_Kinks.empty();
    // The tolerance keeps the last segment when i * step rounds to just above 1. It is smaller
    // than the shortest step, 1/4096, so it does not admit an extra segment.
    for (s32 i = 1; f32(i) * step <= 1.0001f; ++i) {
        const f32 t = f32(i) * step;
        // Q lies one step ahead and only gives the direction of the cross-section at P. For the
        // last P it is taken from the curve extended past 1, where no kinks apply.
        Point2D_f32 P = CurveAt(t), Q = CurveAt(t + step);
        if (kinks && t + step <= 1.0001f) {
            P = P + KinkAt(t);
            Q = Q + KinkAt(t + step);
        }
        const Point2D_f32 e = Q - P;
        const f32 L = Length(e);
        const f32 vPrev = v;
        v += p.m_TextureRepeat * L;
        w = WidthAt(t);
        const u32 color = ColorAt(t).m_Value;
        const Point2D_f32 side = L > 0 ? Scaled({-e.m_Y, e.m_X}, w / L) : Point2D_f32();
        const Point2D_f32 C = P + side;
        const Point2D_f32 D = P - side;
        const BasicVertex quad[4] = {
            {B.m_X, B.m_Y, 0, colorAB, 0, vPrev},
            {A.m_X, A.m_Y, 0, colorAB, 1, vPrev},
            {C.m_X, C.m_Y, 0, color, 1, v},
            {D.m_X, D.m_Y, 0, color, 0, v},
        };
        Graphics::AddQuad(quad);
        if (outline && i <= n) {
            // The two sides are written outwards from the middle of the array. With 8 segments the
            // start corners sit at 8 and 9, the first step fills 7 and 10, and the last fills 0
            // and 17, which makes a closed walk around the ribbon.
            m_Outline[size_t(n - i)] = C;
            m_Outline[size_t(n + 1 + i)] = D;
        }
        // The next quad begins on this edge with the same corners and colour, so the ribbon has no
        // gaps at its bends.
        A = C;
        B = D;
        colorAB = color;
    }
    m_Middle = middle;
    if (m_Particles && m_Particles->GetEffect()) {
        m_Particles->StepElements(m_Particles->m_PendingDt, m_Particles->GetEffect()->m_RotationOffset, 0, 0, 0, 1,
                                  true);
        // Clearing the pending time keeps a second Render from handing the same time to the
        // particles again.
        m_Particles->m_PendingDt = 0;
    }
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    return true;
}

}  // namespace Vek
