/*
 * Scales, shakes and shifts a creature's draw entries for short effects and gestures. The shake,
 * burst and scatter movers share one swell: m_T grows from 0 to 1 and drives size and jitter
 * together, and the latter two add a colour on top. They also share the first part of their saved
 * block. The gestures move only the parts in body slot 0, with an offset that is 0 at both ends of
 * their run.
 */
#include "game/creatures/movers/jitter_movers.h"

#include "engine/animation/hier_hierarchy.h"
#include "game/creatures/monsters/monster_outline.h"

using namespace Vek;
using namespace Kry;

KRY_IMPLEMENT_MOVER(KryConstantScaleMover, HierMover)
KRY_IMPLEMENT_MOVER(KryXYScaleMover, HierMover)
KRY_IMPLEMENT_MOVER(KryMonsterShakeMover, HierMover)
KRY_IMPLEMENT_MOVER(KryMonsterExpMover, HierMover)
KRY_IMPLEMENT_MOVER(KryMonsterScatterMover, HierMover)
KRY_IMPLEMENT_MOVER(KryBleatMover, HierMover)
KRY_IMPLEMENT_MOVER(KryLaughMover, HierMover)

void KryConstantScaleMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) {
    for (HierDrawEntry& e : entries) Scale(e, m_Scale);
}

void KryXYScaleMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance*) {
    for (HierDrawEntry& e : entries) {
        // Multiplies, so the scale adds to what earlier movers have set.
        e.m_ScaleX *= m_ScaleX;
        e.m_ScaleY *= m_ScaleY;
    }
}

// ---- shake, burst and scatter ------------------------------------------------------------

void KrySwellMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 t = m_T, a = m_ScaleAmount * t;
    HierHierarchy* h = instance ? instance->GetHierarchy() : nullptr;
    Texture* texture = h ? h->GetTexture() : nullptr;
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        const s32 sprite = e.m_Element->GetSpriteIndex();
        if (p && IsFigure(p) && sprite >= 0 && texture)
            if (const SpriteEntry* s = texture->GetSprite(u32(sprite))) {
                // Makes up for scaling about the hot spot, so that the sprite grows around half
                // its width and three quarters of its height. With a = 0.2, a width of 100 and a
                // hot spot at 60, the shift is 0.2 * (60 - 50) = 2.
                e.m_X += a * (f32(s->m_HotX) - 0.5f * f32(s->Width()));
                e.m_Y += a * (f32(s->m_HotY) - 0.75f * f32(s->Height()));
            }
        // Drawn anew for each entry on each call, so the parts shake apart. The x offset goes both
        // ways, the y offset only upwards, and both grow with t.
        e.m_X += (2 * Rand(1) - 1) * t * m_Amount;
        e.m_Y += (Rand(1) - 1) * t * m_Amount;
        Scale(e, 1 + a);
    }
}

void KrySwellMover::Grow(f32 dt) {
    // At 1 the swell stays at full size; nothing here ends the mover.
    if (!(m_T < 1)) return;
    KillStep(dt);
    f32 t = m_T;
    Advance(t, 1.0f / m_Duration, dt);
    m_T = std::min(t, 1.0f);
}

// Writes or reads the shared head through the caller's io, so that the caller's own fields follow
// in the same block. A false result tells the caller to stop before them.
bool KrySwellMover::SerializeSwell(HierSerializeContext& ctx, BlockIO& io) {
    if (!KryMover::Serialize(ctx)) return false;
    io.F32(m_T).F32(m_Duration).F32(m_ScaleAmount).F32(m_Amount);
    return io.Ok();
}

bool KryMonsterShakeMover::Serialize(HierSerializeContext& ctx) {
    BlockIO io(ctx.m_Serializator);
    return SerializeSwell(ctx, io) && EndBlock(io, "KryMonsterShakeMover", {m_T, m_Duration, m_ScaleAmount, m_Amount});
}

void KryMonsterExpMover::ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) {
    KrySwellMover::ApplyToElements(value, entries, instance);
    // The outline copies swell with the figure but do not glow.
    if (IsDrawingMonsterOutline()) return;
    const Color glow = m_Color.Lerp(Color(0u), 1 - m_T);
    // The glow replaces the additive colour instead of mixing with it, so what earlier movers put
    // there is lost.
    ForEachPart(
        entries, instance, [&](HierDrawEntry& e, const HierBodyPart*) { e.m_AddColor = glow; },
        [](HierDrawEntry&, const HierBodyPart*) {});
}

bool KryMonsterExpMover::Serialize(HierSerializeContext& ctx) {
    BlockIO io(ctx.m_Serializator);
    if (!SerializeSwell(ctx, io)) return false;
    io.ColorValue(m_Color).U8(m_OnDeathId);
    // The reference goes through the serializer rather than io, so its failure has to be passed on
    // to the block by hand.
    if (io.Ok() && !SerializeObjectRef(ctx.m_Serializator, m_Owner)) io.Fail();
    return EndBlock(io, "KryMonsterExpMover", {m_T, m_Duration, m_ScaleAmount, m_Amount});
}

void KryMonsterScatterMover::ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) {
    KrySwellMover::ApplyToElements(value, entries, instance);
    // All four channels are scaled, so the colour starts from nothing and is full at m_T = 1.
    const Color tint = m_Color.ScaleChannels(m_T, m_T, m_T, m_T);
    ForEachPart(
        entries, instance, [&](HierDrawEntry& e, const HierBodyPart*) { e.m_AddColor = tint; },
        [](HierDrawEntry&, const HierBodyPart*) {});
}

bool KryMonsterScatterMover::Serialize(HierSerializeContext& ctx) {
    BlockIO io(ctx.m_Serializator);
    if (!SerializeSwell(ctx, io)) return false;
    io.ColorValue(m_Color);
    return EndBlock(io, "KryMonsterScatterMover", {m_T, m_Duration, m_ScaleAmount, m_Amount});
}

// ---- gestures --------------------------------------------------------------------------------

void KryBleatMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // Zero at m_T = 0 and 1 and strongest at 0.5. As y grows downwards, the part dips and comes
    // back.
    const f32 lift = 5 * Quad(Sin(kPi * m_T)) * QuadOut(m_Weight);
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        if (p && p->m_BodyTypeSlot == 0) e.m_Y += lift;
    }
}

void KryLaughMover::Update(f32 dt) {
    if (!(m_Elapsed <= m_Duration)) return;
    KillStep(dt);
    m_Elapsed += dt;
    if (m_Elapsed > m_Duration) {
        m_Elapsed = m_Duration;
        m_Finished = true;
    }
}

void KryLaughMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // Only a killed laugh is weighted; the clamp keeps weights below 0 out of Quad.
    f32 a = IsBeingKilled() ? Quad(std::max(m_Weight, 0.0f)) : 1.0f;
    const f32 d = 0.3f * m_Duration;
    // Rises over the first 30 percent and falls over the last: with a duration of 2, both 0.3 and
    // 1.7 seconds give half strength.
    if (m_Elapsed < d)
        a *= m_Elapsed / d;
    else if (m_Elapsed > 0.7f * m_Duration)
        a *= (m_Duration - m_Elapsed) / d;
    // The added 1 shifts the wobble downwards, so it does not swing evenly around the part's
    // place.
    const f32 lift = (5 * Noise(-4.1f * m_Elapsed, m_Elapsed / m_Duration, 1.23f) + 1) * a;
    for (HierDrawEntry& e : entries) {
        const HierBodyPart* p = Part(e, instance);
        if (p && IsFigure(p) && p->m_BodyTypeSlot == 0) e.m_Y += lift;
    }
}

bool KryLaughMover::Serialize(HierSerializeContext& ctx) {
    if (!KryMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.F32(m_Elapsed).F32(m_Duration);
    return EndBlock(io, "KryLaughMover", {m_Elapsed, m_Duration});
}
