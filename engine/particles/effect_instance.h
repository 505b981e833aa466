#pragma once
// One playing copy of a particle effect: its place on the effect's time
// line, its loop count and one record per element of the effect. Embedded
// in the objects that show effects, which drive it once per frame.

#include "engine/core/object/class.h"

#include <vector>

namespace Vek {

class ObjectSerializator;
class ParticleEffect;
struct EmitterInstanceData;

class EffectInstanceBase {
public:
    static Class* StaticGetClass();
    virtual void* CastTo(const Class* target);
    virtual Class* GetClass() const;
    virtual ~EffectInstanceBase();

    // Flag bits: 0 finished (no more emission); 5 to 7 belong to the
    // instance objects.
    static constexpr u8 kFinished = 0x01;
    static constexpr u8 kAutoOrient = 0x20;
    static constexpr u8 kRemoveWhenEmpty = 0x40;
    static constexpr u8 kRemoveWhenFinished = 0x80;
    // Remaining loops of an endless time line, and after the last pass.
    static constexpr s16 kEndless = -2;
    static constexpr s16 kLastPassEnded = -1;

    EffectInstanceBase() = default;
    EffectInstanceBase(const EffectInstanceBase&) = delete;
    EffectInstanceBase& operator=(const EffectInstanceBase&) = delete;

    // Plays the effect from its start with fresh records (one reference held).
    void SetEffect(ParticleEffect* effect);
    ParticleEffect* GetEffect() const { return m_Effect; }
    // Copies the playing state (not the particles) into the target, or into
    // a new instance that the caller owns, and answers it.
    EffectInstanceBase* CopyTo(EffectInstanceBase* target);
    void Reset(bool clear);
    // Advances time; the elements step with the previous frame's time only
    // when that was never drawn.
    void Update(f32 dt, f32 rotation, f32 x, f32 y, f32 z, f32 alpha);
    // Steps the elements with the pending time and draws them.
    void FlushPendingUpdate(f32 rotation, f32 x, f32 y, f32 z, f32 alpha);
    void StepElements(f32 dt, f32 rotation, f32 x, f32 y, f32 z, f32 alpha, bool render);
    void Translate(f32 dx, f32 dy);
    s32 GetFillArea();
    // Has-effect flag, the effect's path, effect time, total time, remaining
    // loops and flags; particles are not saved.
    bool Serialize(ObjectSerializator* ser);

    // The record of element index, null when there is none.
    void* GetRecord(u32 index) const { return index < m_Records.size() ? m_Records[index] : nullptr; }
    u32 GetRecordCount() const { return u32(m_Records.size()); }
    // The particle list of element index when that element is a particle
    // emitter; null for an index beyond the elements or another kind of element.
    EmitterInstanceData* GetEmitterRecord(u32 index) const;
    bool IsFinished() const { return (m_Flags & kFinished) != 0; }
    f32 GetEffectTime() const { return m_EffectTime; }
    f32 GetTotalTime() const { return m_TotalTime; }
    u32 GetParticleCount() const { return m_ParticleCount; }
    s16 GetRemainingLoops() const { return m_RemainingLoops; }

    // The effect calls these around every change of its element list, so
    // that no record outlives the element that made it.
    void DropRecords();
    void BuildRecords();

    ParticleEffect* m_Effect = nullptr;
    std::vector<void*> m_Records;
    f32 m_EffectTime = 0;
    u32 m_ParticleCount = 0;
    f32 m_TotalTime = 0;
    f32 m_PendingDt = 0;
    s16 m_RemainingLoops = 0;
    u8 m_Flags = 0;

    // The effect's list of the instances that play it.
    EffectInstanceBase* m_PrevPlayer = nullptr;
    EffectInstanceBase* m_NextPlayer = nullptr;

private:
    void AdvanceTimeLine(f32 dt);
};

}  // namespace Vek
