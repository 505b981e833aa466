/*
 * Holds the stepping and saving code that creature movers share. The step helpers fade the weight,
 * advance a clock, then clamp it at its end and set m_Finished. A derived Serialize runs the base
 * block first and closes its own with EndBlock.
 */
#include "game/creatures/movers/kry_mover.h"

#include "engine/core/root/log.h"
#include "game/dungeon/kry_dungeon_base.h"

bool KryMover::Serialize(Vek::HierSerializeContext& ctx) {
    if (!HierMover::Serialize(ctx)) return false;
    if (ctx.m_Serializator->IsLoading() && (std::isnan(m_Weight) || std::isnan(m_KillSpeed)))
        return Vek::LogFailure(Vek::kLogError, "%s -> saved mover has a weight that is not a number",
                               GetClass()->GetName().c_str());
    return true;
}

f32 KryMover::VerticalScale() {
    const KryDungeonBase* level = KryDungeonBase::GetCurrent();
    return level ? level->m_VerticalScale : 1.0f;
}

bool KryMover::SerializeObjectRef(Vek::ObjectSerializator* ser, Vek::WeakPtr<KryDungObj>& ref) {
    if (KryDungeonBase* level = KryDungeonBase::GetCurrent()) return level->SerializeObjectRef(&ref, ser);
    // One zero word still fills the slot, so the fields after it stay in place.
    u32 none = 0;
    if (ser->IsLoading()) ref.Reset();
    return ser->Serialize32(&none, 1) == 1;
}

void KryMover::Advance(f32& v, f32 rate, f32 dt) {
    const f32 step = rate * dt;
    // Infinity times a dt of 0 is NaN, which would stay in v for good.
    if (!std::isnan(step)) v += step;
}

void KryMover::ProgressStep(f32& t, f32 rate, f32 dt) {
    // The negated test also stops a NaN clock and keeps a finished mover from fading further.
    if (!(t < 1)) return;
    KillStep(dt);
    Advance(t, rate, dt);
    if (t >= 1) {
        t = 1;
        m_Finished = true;
    }
}

void KryMover::DurationStep(f32& elapsed, f32 duration, f32 dt, f32 killDt) {
    if (!(elapsed < duration)) return;
    KillStep(killDt);
    elapsed += dt;
    if (elapsed >= duration) {
        elapsed = duration;
        m_Finished = true;
    }
}

bool KryMover::EndBlock(Vek::BlockIO& io, const char* cls, std::initializer_list<f32> floats) {
    if (!io.Ok()) return false;
    // Only loaded values are checked for NaN.
    if (!io.Loading()) return true;
    for (f32 v : floats)
        if (std::isnan(v))
            return Vek::LogFailure(Vek::kLogError, "%s -> saved mover holds a value that is not a number", cls);
    return true;
}
