/*
 * Frees particles back to their pools and converts floats to integers without undefined results.
 * Both list walks read the next link before deleting, since a deleted record must not be read.
 */
#include "engine/particles/particle.h"

namespace Vek {

void FreeParticle(Particle* p) {
    ParticleAttachment* a = p->m_Attachments;
    while (a) {
        ParticleAttachment* next = a->m_Next;
        AttachmentPool::Delete(a);
        a = next;
    }
    ParticleRecordPool::Delete(p);
}

void ClearParticles(EmitterInstanceData* record) {
    Particle* p = record->m_First;
    while (p) {
        Particle* next = p->m_Next;
        FreeParticle(p);
        p = next;
    }
    record->m_First = record->m_Last = nullptr;
    record->m_Accumulator = 0;
}

// 300 gives 44 and -1 gives 255.
u8 LowByte(f32 v) { return u8(u32(WholeS32(v)) & 0xFFu); }

u32 WholeU32(f32 v) {
    // Written as a negated range test so that NaN, which fails each comparison, also returns 0.
    if (!(v > -1.0f && v < 4294967296.0f)) return 0;
    return u32(v);
}

s32 WholeS32(f32 v) {
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return s32(v);
}

f32 SmoothFade(f32 q) { return q < 0.5f ? 2.0f * q * q : 1.0f - 2.0f * (1.0f - q) * (1.0f - q); }

}  // namespace Vek
