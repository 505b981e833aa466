/*
 * Plays a whole particle effect as one element of another. The record of each outer instance is an
 * inner effect instance, created with the element's effect and stepped with a shifted, turned,
 * sped-up and faded version of the outer placement. Since the inner effect may contain such
 * elements too, creation and stepping share a nesting counter that ends the recursion. The element
 * holds a counted reference to its effect and stores it by name.
 */
#include "engine/particles/effect_inst_element.h"

#include "engine/core/object/property.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_io.h"

namespace Vek {

namespace {

void RegisterInstElementProps(CppClass* c) {
    using E = EffectInstElement;
    // Set through SetEffect so that the reference counts stay right; a direct write to the member
    // would bypass them.
    c->AddValueProperty(MakeGetSetProp<&E::GetEffect, &E::SetEffect>("Effect", ParticleEffect::StaticGetClass()));
    c->AddValueProperty(new MemberProp<bool>("Enable render", MemberOffset(&E::m_EnableRender)));
    c->AddValueProperty(MakeGetSetProp<&E::GetWindow, &E::SetWindow>("Effect (Start,End)"));
    c->AddValueProperty(MakeGetSetProp<&E::GetFades, &E::SetFades>("Effect Time Fade"));
    c->AddValueProperty(new MemberProp<Point3D_f32>("Position", MemberOffset(&E::m_Position)));
    c->AddValueProperty(new MemberProp<f32>("Speed", MemberOffset(&E::m_Speed)));
    c->AddValueProperty(new MemberProp<f32>("Power", MemberOffset(&E::m_Power)));
    c->AddValueProperty(MakeGetSetProp<&E::GetAngleDegrees, &E::SetAngleDegrees>("Angle"));
    c->AddValueProperty(new MemberProp<bool>("LocalSpace", MemberOffset(&E::m_LocalSpace)));
    c->AddGroupProperty(new GroupProperty("Movers", 0, 0, EmitterMover::StaticGetClass()));
}

// Effects nested deeper than this (an effect set to contain itself) play
// nothing further down.
constexpr int kMaxNesting = 16;
int s_Nesting = 0;

// Counting in the constructor and destructor keeps the counter balanced on every return path,
// early ones included.
struct NestingScope {
    NestingScope() { ++s_Nesting; }
    ~NestingScope() { --s_Nesting; }
    // The scope has already counted itself, so the 16th level still plays and the 17th is refused.
    bool TooDeep() const { return s_Nesting > kMaxNesting; }
};

}  // namespace

VEK_IMPLEMENT_CLASS(EffectInstElement, "EffectInstElement",
                    ClassSpec<EffectInstElement>().ByName().Stored().Props(&RegisterInstElementProps).Base<EffectElement>())

EffectInstElement::EffectInstElement(const VekString& name) : GroupedEffectElement(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Movers);
    m_Movers.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

EffectInstElement::~EffectInstElement() {
    // Setting null gives back the reference held on the effect.
    SetEffect(nullptr);
    ReleaseGroups(false);
}

void EffectInstElement::SetEffect(ParticleEffect* effect) {
    // The new reference is taken before the old one is dropped; otherwise setting the same effect
    // again could destroy it in between.
    if (effect) effect->AddRef();
    if (m_Effect) m_Effect->Release();
    m_Effect = effect;
}

void* EffectInstElement::CreateInstanceData() {
    auto* inner = new EffectInstanceBase();
    NestingScope scope;
    // Beyond the limit the record still exists but has no effect, so an effect that contains
    // itself stops creating instances.
    if (!scope.TooDeep()) inner->SetEffect(m_Effect);
    return inner;
}

void EffectInstElement::CopyInstanceData(void* source, void* target) {
    auto* from = static_cast<EffectInstanceBase*>(source);
    auto* to = static_cast<EffectInstanceBase*>(target);
    if (!from || !to) return;
    // The target lets go of its own effect before it takes over the source's state.
    to->SetEffect(nullptr);
    from->CopyTo(to);
}

void EffectInstElement::DestroyInstanceData(void* data) { delete static_cast<EffectInstanceBase*>(data); }

s32 EffectInstElement::StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                                    EffectInstanceBase* instance) {
    auto* inner = static_cast<EffectInstanceBase*>(data);
    // Without render the inner instance is not advanced either, and no particles are reported.
    if (!render || !inner || !m_EnableRender || !instance) return 0;
    // The finished state is passed on before the window test, so the inner instance learns of it
    // even while outside the window.
    if (instance->IsFinished())
        inner->m_Flags |= EffectInstanceBase::kFinished;
    else
        inner->m_Flags &= u8(~EffectInstanceBase::kFinished);
    const f32 t = instance->GetEffectTime();
    // Outside the window the inner instance stands still and keeps its state. Inside it, a fade
    // branch below is entered only with a length above zero.
    if (t < m_EffectStart || t > m_EffectEnd) return 0;
    NestingScope scope;
    if (scope.TooDeep()) return 0;
    f32 a = alpha;
    if (t < m_EffectStart + m_FadeIn) a = alpha * SmoothFade((t - m_EffectStart) / m_FadeIn);
    if (t > m_EffectEnd - m_FadeOut) a *= 1.0f - SmoothFade((t - (m_EffectEnd - m_FadeOut)) / m_FadeOut);
    const Point2D_f32 moved = SumMoverOffsets(m_Movers, nullptr, inner, EffectPlacement{x, y, z, rotation});
    const f32 ix = x + m_Position.m_X + moved.m_X;
    const f32 iy = y + m_Position.m_Y + moved.m_Y;
    const f32 iz = z + m_Position.m_Z;
    const f32 rot = rotation + m_Angle;
    // The fades reach the inner effect through its power. Alpha 1, half faded, with m_Power 2
    // gives 1.
    const f32 power = a * m_Power;
    // Scales the inner effect's time: dt 0.02 at speed 2 advances it by 0.04, while a dt of 0
    // stays 0.
    const f32 step = dt * m_Speed;
    if (!m_LocalSpace) {
        inner->Update(step, rot, ix, iy, iz, power);
        // Takes the same placement as the Update before it; the two calls must be changed
        // together.
        inner->FlushPendingUpdate(rot, ix, iy, iz, power);
    } else {
        // In local space the transform carries the placement and the inner effect runs at the
        // origin. The old transform is put back so that later elements are not shifted.
        const GfxMatrix saved = Graphics::GetTransform();
        Graphics::TranslateTransform(ix, iy);
        Graphics::RotateTransform(0, 0, rot);
        inner->Update(step, rot, 0, 0, 0, power);
        inner->FlushPendingUpdate(rot, 0, 0, 0, power);
        Graphics::SetTransform(saved);
    }
    return s32(inner->GetParticleCount());
}

bool EffectInstElement::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1) || !GroupedEffectElement::Serialize(ser)) return false;
    u8 version = 0;
    if (!io.Version(2, 0, 2, &version)) return false;
    // The two reserved values hold their place in the stored layout and must stay in the chain.
    io.F32(m_EffectStart).F32(m_EffectEnd).F32(m_FadeIn).F32(m_FadeOut).F32(m_Reserved[0]).F32(m_Reserved[1]);
    io.Bool(m_EnableRender).Point(m_Position).F32(m_Angle).F32(m_Power).F32(m_Speed);
    VekString path = io.Loading() || !m_Effect ? VekString() : m_Effect->GetName();
    io.String(path);
    // Checked before the path is used, so a failed read doesn't replace the current effect.
    if (!io.Ok()) return false;
    if (io.Loading()) {
        SetEffect(path.empty() ? nullptr : EffectManager::Get()->GetEffect(path, false));
        // Version 1 data has no such flag, so loading starts from false and the next step
        // overwrites it from version 2 on.
        m_LocalSpace = false;
    }
    if (version >= 2) io.Bool(m_LocalSpace);
    return io.Ok();
}

}  // namespace Vek
