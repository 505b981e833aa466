/*
 * Moves and tints the draw entries of a hierarchy instance in place. Update advances a mover's
 * clock and its weight, and ApplyToElements derives offsets and colours from that state without
 * changing it, so repeated calls between two updates give the same adjustment. Idle and walk scale
 * their motion by the eased weight; the colorizer works from its own timers. In Serialize the base
 * block comes first, and the order of the fields is the saved format.
 */
#include "engine/animation/hier_mover.h"

#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_instance.h"
#include "engine/particles/particle_io.h"

#include <algorithm>
#include <cmath>

namespace Vek {

VEK_IMPLEMENT_CLASS(HierMover, "HierMover", ClassSpec<HierMover>())
VEK_IMPLEMENT_CLASS(HierMoverIdle, "HierMoverIdle", ClassSpec<HierMoverIdle>().UnnamedOnly().Stored().Base<HierMover>())
VEK_IMPLEMENT_CLASS(HierMoverWalk, "HierMoverWalk", ClassSpec<HierMoverWalk>().UnnamedOnly().Stored().Base<HierMover>())
VEK_IMPLEMENT_CLASS(HierMoverColorizer, "HierMoverColorizer",
                    ClassSpec<HierMoverColorizer>().UnnamedOnly().Stored().Base<HierMover>())

Point2D_f32& HierMover::GroundBob() {
    static Point2D_f32 s_Bob;
    return s_Bob;
}

// Null when the element has no part data for this instance; the movers skip such entries.
HierBodyPart* HierMover::PartOf(const HierDrawEntry& entry, HierHierarchyInstance* instance) {
    HierIBodyPartInstance* d = entry.m_Element->PartData(instance);
    return d ? d->m_Part : nullptr;
}

// The speed is counted from full weight: Kill(0.2) gives 5 per second, so a weight of 0.5 runs out
// after 0.1 seconds.
void HierMover::Kill(f32 timeToDie) {
    if (timeToDie <= 0)
        m_Finished = true;
    else
        m_KillSpeed = 1.0f / timeToDie;
}

void HierMover::FadeWeight(f32 dt) {
    // A kill speed of -1 means that nobody has asked the mover to die, so the weight stays put.
    if (m_KillSpeed <= -1.0f) return;
    m_Weight -= m_KillSpeed * dt;
    if (m_Weight <= 0) m_Finished = true;
}

bool HierMover::Serialize(HierSerializeContext& ctx) {
    BlockIO io(ctx.m_Serializator);
    io.Bool(m_Finished).F32(m_Weight).F32(m_KillSpeed).U8(m_UserId);
    return io.Ok();
}

// ---- idle -------------------------------------------------------------------------

void HierMoverIdle::Update(f32 dt) {
    FadeWeight(dt);
    m_Time += m_Speed * dt;
}

void HierMoverIdle::ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 e = EasedWeight();
    auto bob = [&](const HierBodyPart* p) {
        return std::fabs(std::sin(p->m_MoveSpeed * m_Time)) * e * p->m_MoveAmplitude;
    };
    // The first entry whose part name contains "legs" sets the reference; with no such part it
    // stays 0 and the others bob by their full amount.
    f32 legs = 0;
    for (const HierDrawEntry& entry : entries) {
        const HierBodyPart* p = PartOf(entry, instance);
        if (p && p->GetName().find("legs") != VekString::npos) {
            legs = bob(p);
            break;
        }
    }
    const Color mask = m_ColorMask;
    // Dividing by 256 instead of 255 rounds down: 128 under a mask of 255 gives 127.
    auto scale = [](u8 m, u8 c) { return u8((u32(m) * u32(c)) >> 8); };
    for (HierDrawEntry& entry : entries) {
        const HierBodyPart* p = PartOf(entry, instance);
        if (!p) continue;
        Color& c = entry.m_Color;
        if (p->m_Layer != 0) {
            // The legs cancel their own bob and stay still. With a bob of 3 for a part and 1 for
            // the legs, the part's Y drops by 2.
            entry.m_Y = entry.m_Y - bob(p) + legs;
            c = Color(scale(mask.R(), c.R()), scale(mask.G(), c.G()), scale(mask.B(), c.B()), scale(mask.A(), c.A()));
        } else {
            c.SetA(scale(mask.A(), c.A()));
        }
    }
}

bool HierMoverIdle::Serialize(HierSerializeContext& ctx) {
    if (!HierMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    // Two words that hold their place in the block; whatever a load puts in them is dropped.
    u32 reserved[2] = {0, 0};
    io.F32(m_Time).F32(m_Speed).U32(reserved[0]).U32(reserved[1]).ColorValue(m_ColorMask).U32(m_StoredValue);
    return io.Ok();
}

// ---- walk -------------------------------------------------------------------------

void HierMoverWalk::Update(f32 dt) {
    FadeWeight(dt);
    m_Time += m_Speed * dt;
}

void HierMoverWalk::ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 e = EasedWeight();
    for (HierDrawEntry& entry : entries) {
        const HierBodyPart* p = PartOf(entry, instance);
        if (!p) continue;
        // The absolute sine keeps the bounce on one side of the rest position, and the phase lets
        // parts peak at different times.
        const f32 s = std::fabs(std::sin(p->m_MoveSpeed * m_Time + p->m_MovePhase)) * e * p->m_MoveAmplitude;
        if (p->m_Layer != 0) {
            entry.m_Y -= s;
        } else {
            const Point2D_f32 g = GroundBob();
            entry.m_X += s * g.m_X;
            entry.m_Y += s * g.m_Y;
        }
    }
}

bool HierMoverWalk::Serialize(HierSerializeContext& ctx) {
    if (!HierMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.F32(m_Time).F32(m_Speed);
    return io.Ok();
}

// ---- colorizer ----------------------------------------------------------------------

HierMoverColorizer::HierMoverColorizer(f32 duration) : m_Duration(duration) {
    // The weight serves as the lifetime here: a duration of 3 gives a kill speed of 1/3, so the
    // weight runs out as the elapsed time reaches 3. IsBeingKilled is therefore true from the
    // start.
    if (duration <= 0)
        m_Finished = true;
    else
        m_KillSpeed = 1.0f / duration;
}

void HierMoverColorizer::Update(f32 dt) {
    m_FadeIn = std::min(m_FadeIn + dt, 1.0f);
    m_Elapsed += dt;
    FadeWeight(dt);
}

f32 HierMoverColorizer::Strength() const { return std::min(std::min(m_Duration - m_Elapsed, 1.0f) * m_FadeIn, 1.0f); }

void HierMoverColorizer::ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 a = Strength();
    const f32 c = 1.0f - (1.0f - a);
    // Alpha blends from 255 towards the add colour's alpha while the other channels rise from 0.
    const Color add(Color::ToChannel(f32(m_AddColor.R()) * c), Color::ToChannel(f32(m_AddColor.G()) * c),
                    Color::ToChannel(f32(m_AddColor.B()) * c),
                    Color::ToChannel(f32(m_AddColor.A()) * c + 255.0f * (1.0f - a)));
    for (HierDrawEntry& entry : entries) {
        const HierBodyPart* p = PartOf(entry, instance);
        if (!p || p->m_Layer == 0) continue;
        entry.m_AddColor = add;
        // This replaces the colour outright, including what movers applied earlier have done to
        // it.
        entry.m_Color = m_MultiplyColor;
    }
}

bool HierMoverColorizer::Serialize(HierSerializeContext& ctx) {
    if (!HierMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.ColorValue(m_MultiplyColor).ColorValue(m_AddColor).F32(m_FadeIn).F32(m_Elapsed).F32(m_Duration);
    return io.Ok();
}

}  // namespace Vek
