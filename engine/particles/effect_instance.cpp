/*
 * Plays one copy of an effect by keeping a record per element and a place on the effect's time
 * line. Update does not step the new time at once but stores it as pending; FlushPendingUpdate
 * then steps and draws in a single pass over the elements, and the next Update steps only what was
 * not drawn. StepElements is the common path for both, and moves the time line after the elements
 * have run. Records and elements are matched by index, so records must be dropped before the
 * element list changes and built again after it.
 */
#include "engine/particles/effect_instance.h"

#include "engine/core/object/property.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_emitter.h"
#include "engine/particles/particle_io.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

void RegisterInstanceProps(CppClass* c) {
    using I = EffectInstanceBase;
    c->AddValueProperty(MakeGetSetProp<&I::GetEffect, &I::SetEffect>("Effect", ParticleEffect::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&I::GetParticleCount>("Particle Count"));
}

// Wraps past this many passes in one step are done at once.
constexpr int kMaxWrapsPerStep = 256;
// Taken off the total time once it is passed, so that the float does not grow until small steps
// are lost in rounding.
constexpr f32 kTotalTimeWrap = 100000.0f;

}  // namespace

VEK_IMPLEMENT_CLASS(EffectInstanceBase, "EffectInstanceBase", ClassSpec<EffectInstanceBase>().Props(&RegisterInstanceProps))

EffectInstanceBase::~EffectInstanceBase() { SetEffect(nullptr); }

void EffectInstanceBase::DropRecords() {
    if (m_Effect) {
        const std::vector<EffectElement*>& elements = m_Effect->Elements();
        // Record i can be destroyed only by the element that made it, so this must run while the
        // element list still has its old order.
        for (size_t i = 0; i < m_Records.size() && i < elements.size(); ++i)
            elements[i]->DestroyInstanceData(m_Records[i]);
    }
    m_Records.clear();
    m_ParticleCount = 0;
}

void EffectInstanceBase::BuildRecords() {
    // The old records are forgotten here, not destroyed, so DropRecords has to come first. Effect
    // time and loop count are left alone, so playing goes on from the same place.
    m_Records.clear();
    if (!m_Effect) return;
    const std::vector<EffectElement*>& elements = m_Effect->Elements();
    m_Records.reserve(elements.size());
    for (EffectElement* e : elements) m_Records.push_back(e->CreateInstanceData());
    m_ParticleCount = 0;
}

EmitterInstanceData* EffectInstanceBase::GetEmitterRecord(u32 index) const {
    if (!m_Effect || index >= m_Records.size() || index >= m_Effect->GetElementCount()) return nullptr;
    // Records are untyped, so the element's class has to be checked before the cast.
    if (!VekCast<ParticleEmitter>(m_Effect->Elements()[index])) return nullptr;
    return static_cast<EmitterInstanceData*>(m_Records[index]);
}

void EffectInstanceBase::SetEffect(ParticleEffect* effect) {
    // The new effect is held first: it may be the current one.
    if (effect) effect->AddRef();
    if (ParticleEffect* old = m_Effect) {
        // DropRecords reads the elements through m_Effect, so it runs before the pointer is
        // cleared; Release comes last because it may delete the effect.
        DropRecords();
        old->RemovePlayer(this);
        m_Effect = nullptr;
        old->Release();
    }
    m_Effect = effect;
    if (effect) {
        effect->AddPlayer(this);
        BuildRecords();
        // A negative loop setting becomes kEndless (-2), because -1 already means that the last
        // pass has ended.
        m_RemainingLoops = effect->m_Loops < 0 ? kEndless : effect->m_Loops;
    }
    // Only the finished bit is cleared; removal and auto orient bits survive a change of effect.
    m_Flags &= u8(~kFinished);
    m_EffectTime = 0;
    m_TotalTime = 0;
    m_ParticleCount = 0;
    m_PendingDt = 0;
}

EffectInstanceBase* EffectInstanceBase::CopyTo(EffectInstanceBase* target) {
    if (!target) target = new EffectInstanceBase();
    if (target == this) return target;
    // SetEffect resets times, loops and the finished bit, so the copied state must be written
    // after it.
    target->SetEffect(m_Effect);
    target->m_EffectTime = m_EffectTime;
    target->m_TotalTime = m_TotalTime;
    target->m_PendingDt = m_PendingDt;
    target->m_RemainingLoops = m_RemainingLoops;
    target->m_Flags = m_Flags;
    target->m_ParticleCount = 0;
    return target;
}

void EffectInstanceBase::Reset(bool clear) {
    if (m_Effect) {
        const std::vector<EffectElement*>& elements = m_Effect->Elements();
        for (size_t i = 0; i < m_Records.size() && i < elements.size(); ++i)
            elements[i]->ResetInstanceData(clear, m_Records[i], this);
        m_RemainingLoops = m_Effect->m_Loops < 0 ? kEndless : m_Effect->m_Loops;
    }
    m_EffectTime = 0;
    m_TotalTime = 0;
    if (clear) m_ParticleCount = 0;
    m_Flags &= u8(~kFinished);
    m_PendingDt = 0;
}

void EffectInstanceBase::StepElements(f32 dt, f32 rotation, f32 x, f32 y, f32 z, f32 alpha, bool render) {
    if (!m_Effect) return;
    // A step without time still goes on when it has to draw.
    if (!(dt > 0) && !render) return;
    // A dt that is not a number only draws.
    if (std::isnan(dt)) dt = 0;
    const std::vector<EffectElement*>& elements = m_Effect->Elements();
    s64 n = 0;
    for (size_t i = 0; i < elements.size() && i < m_Records.size(); ++i)
        n += elements[i]->StepInstance(dt, x, y, z, rotation, alpha, render, m_Records[i], this);
    if (dt > 0) {
        // Drawing without time leaves the count of the last real step in place. The sum is 64 bits
        // wide so that many elements cannot overflow it.
        m_ParticleCount = u32(std::clamp<s64>(n, 0, s64(0xFFFFFFFFu)));
        AdvanceTimeLine(dt);
    }
}

void EffectInstanceBase::AdvanceTimeLine(f32 dt) {
    const f32 E = m_Effect->m_EffectTime;
    const f32 R = m_Effect->m_ResetTime;
    m_EffectTime += dt;
    for (int wraps = 0; m_EffectTime > E; ++wraps) {
        // A count of 0 plays one pass and a count of 1 plays two: the first end takes 1 to 0 and
        // wraps, the second takes 0 to -1 and finishes. kEndless is not counted down.
        if (m_RemainingLoops >= 0) --m_RemainingLoops;
        if (m_RemainingLoops == kLastPassEnded) {
            m_Flags |= kFinished;
            m_EffectTime = E;
            return;
        }
        // The overshoot is carried into the next pass: with E = 5, R = 2 and a time of 5.25 it
        // starts at 2.25.
        const f32 next = (R + m_EffectTime) - E;
        if (m_RemainingLoops == kEndless && !(next < m_EffectTime)) {
            // An endless wrap that does not move back (R >= E) would never
            // end: the pass ends at E. A finite count ends by counting down.
            m_EffectTime = E;
            return;
        }
        if (wraps >= kMaxWrapsPerStep && m_RemainingLoops == kEndless) {
            // Endless loops over a tiny span: the rest of the passes at once.
            m_EffectTime = R + std::fmod(m_EffectTime - E, E - R);
            if (!(m_EffectTime <= E)) m_EffectTime = E;
            return;
        }
        m_EffectTime = next;
    }
}

void EffectInstanceBase::Update(f32 dt, f32 rotation, f32 x, f32 y, f32 z, f32 alpha) {
    if (!m_Effect) return;
    const f32 s = dt * m_Effect->m_SpeedMultiplier;
    m_TotalTime += s;
    if (m_TotalTime > kTotalTimeWrap) m_TotalTime -= kTotalTimeWrap;
    // With a multiplier of 2, a dt of 0.02 leaves 0.04 pending. If a draw spends it, this finds 0
    // and steps nothing; if not, the 0.04 is stepped here before the new time replaces it.
    if (m_PendingDt > 0 && s > 0)
        StepElements(m_PendingDt, rotation + m_Effect->m_RotationOffset, x, y, z, alpha, false);
    m_PendingDt = s;
}

void EffectInstanceBase::FlushPendingUpdate(f32 rotation, f32 x, f32 y, f32 z, f32 alpha) {
    if (!m_Effect) return;
    StepElements(m_PendingDt, rotation + m_Effect->m_RotationOffset, x, y, z, alpha, true);
    // Drawing again before the next Update therefore shows the same state without moving it.
    m_PendingDt = 0;
}

void EffectInstanceBase::Translate(f32 dx, f32 dy) {
    if (!m_Effect) return;
    const std::vector<EffectElement*>& elements = m_Effect->Elements();
    for (size_t i = 0; i < elements.size() && i < m_Records.size(); ++i)
        elements[i]->TranslateInstanceData(dx, dy, m_Records[i], this);
}

s32 EffectInstanceBase::GetFillArea() {
    if (!m_Effect) return 0;
    const std::vector<EffectElement*>& elements = m_Effect->Elements();
    s64 area = 0;
    for (size_t i = 0; i < elements.size() && i < m_Records.size(); ++i)
        area += elements[i]->GetFillArea(m_Records[i], this);
    return s32(std::clamp<s64>(area, 0, 0x7FFFFFFF));
}

bool EffectInstanceBase::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    bool has = m_Effect != nullptr;
    io.Bool(has);
    if (has) {
        VekString path = io.Loading() ? VekString() : m_Effect->GetName();
        io.String(path);
        // SetEffect resets the time line, so the saved times, loops and flags are read after it.
        // No reference is asked for, as SetEffect takes its own.
        if (io.Ok() && io.Loading()) SetEffect(EffectManager::Get()->GetEffect(path, false));
    }
    io.F32(m_EffectTime).F32(m_TotalTime).S16(m_RemainingLoops).U8(m_Flags);
    return io.Ok();
}

}  // namespace Vek
