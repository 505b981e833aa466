/*
 * Makes a figure vanish or appear by squashing, fading and tinting its draw entries. Each mover
 * keeps one progress value, which Update advances and ApplyToElements turns into scale, colour,
 * alpha and height; the two teleports appear by running their vanishing curve backwards. Sounds
 * start in the constructors that take a position, so a mover rebuilt through Serialize goes on
 * silently. Serialize handles the base part before the mover's own fields, and both directions
 * depend on that order.
 */
#include "game/creatures/movers/teleport_movers.h"

#include "game/dungeon/kry_dungeon_base.h"

using namespace Vek;
using namespace Kry;

namespace {

// Without a current level the sound is skipped.
void PlayTeleportSound(bool appear, f32 x, f32 y) {
    if (KryDungeonBase* level = KryDungeonBase::GetCurrent())
        level->PlayDungSoundByName(appear ? "sound_kry\\teleport_app.ogg" : "sound_kry\\teleport_dis.ogg", 0, x, y, 1,
                                   1);
}

}  // namespace

KRY_IMPLEMENT_MOVER(KryMageElectroDisappear, HierMover)
KRY_IMPLEMENT_MOVER(KryTeleportMover, HierMover)
KRY_IMPLEMENT_MOVER(KryTeleportBoltMover, HierMover)

// ---- mage vanish ------------------------------------------------------------------

void KryMageElectroDisappear::Update(f32 dt) {
    // On the way out progress reaches 1 in 0.2 s and is held there without finishing, so the
    // figure stays hidden until m_Back is set. The way back takes a third of a second.
    if (!m_Back) {
        Advance(m_P, 5, dt);
        m_P = std::min(m_P, 1.0f);
        return;
    }
    Advance(m_P, -3, dt);
    if (m_P <= 0) {
        m_P = 0;
        m_Finished = true;
    }
}

void KryMageElectroDisappear::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    if (m_P < 0) return;
    const Color flash(0xFF0000FFu);
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            ScaleAlpha(e, 1 - m_P);
            e.m_AddColor = e.m_AddColor.Lerp(flash, 1 - m_P);
            // Assigned, not multiplied, so it replaces the entry's own vertical scale.
            e.m_ScaleY = 1 - m_P;
        },
        [&](HierDrawEntry& e, const HierBodyPart*) { ScaleAlpha(e, 1 - m_P); });
}

bool KryMageElectroDisappear::Serialize(HierSerializeContext& ctx) {
    if (!KryMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.F32(m_P).Bool(m_Back);
    return EndBlock(io, "KryMageElectroDisappear", {m_P});
}

// ---- teleport ---------------------------------------------------------------------

KryTeleportMover::KryTeleportMover(f32 speed, bool appear, bool saved, f32 x, f32 y)
    : m_Speed(speed), m_Appear(appear), m_Saved(saved) {
    PlayTeleportSound(appear, x, y);
}

void KryTeleportMover::Update(f32 dt) {
    if (!(m_T < 1)) return;
    KillStep(m_Speed * dt);
    // The first half of a disappearance runs a quarter faster: 0.4 s and then 0.5 s, against a
    // full second for an appearance.
    m_T += (m_Appear || !(m_T < 0.5f) ? 1.0f : 1.25f) * dt;
    if (m_T >= 1) {
        m_T = 1;
        m_Finished = true;
    }
}

void KryTeleportMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    // Both directions share one curve on which 0 is the normal figure and 1 the vanished one, so
    // an appearance starts at 1.
    const f32 u = m_Appear ? 1 - m_T : m_T;
    const f32 b = Quad(u);
    const f32 d = b - 0.5f;
    // Squash, then stretch back.
    f32 e1 = 1;
    // The height dips to 0.75 at b = 0.5 and is back at 1 by b = 0.6. Both branches give 0.75
    // where they meet, so there is no jump.
    if (b < 0.5f)
        e1 = 1 - 0.25f * Quad(2 * b);
    else if (b < 0.6f)
        e1 = 0.75f + 0.25f * Quad(10 * d);
    // From b = 0.5 the figure shrinks to nothing at b = 1. The back easing overshoots, so it
    // swells a little first.
    const f32 g = b > 0.5f ? BackOut(1 - 2 * d) : 1.0f;
    // Red and blue rising to a white-blue glow.
    Color glow;
    // At b = 0.25 the glow has red 64 and blue 127. Both formulas arrive at red 128 and full blue
    // at b = 0.5, so the colour does not step.
    if (b < 0.5f)
        glow = Color(LowByte(256 * b), 0, LowByte(510 * b), 0xFF);
    else
        glow = Color(LowByte(255 * d + 128), LowByte(255 * d), 0xFF, 0xFF);
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart* p) {
            e.m_ScaleY *= g * e1;
            e.m_ScaleX *= g;
            // Parts with a larger bob phase leave later.
            const f32 l = 0.5f + 0.1f * p->m_MovePhase;
            if (b > l) e.m_Y -= 150 * Quad((b - l) / l);
            e.m_AddColor = glow;
            // Plain parts vanish through the shrinking alone.
            if (p->m_Kind != HierBodyPart::kPlain) ScaleAlpha(e, b > 0.5f ? 1 - 2 * d : 1.0f);
        },
        [&](HierDrawEntry& e, const HierBodyPart*) {
            // These entries are gone by b = 0.5, before the figure starts to shrink.
            if (b < 0.5f)
                ScaleAlpha(e, 1 - 2 * b);
            else
                SetAlpha(e, 0);
        });
}

bool KryTeleportMover::Serialize(HierSerializeContext& ctx) {
    if (!KryMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.F32(m_T).F32(m_Speed).Bool(m_Appear).Bool(m_Saved);
    return EndBlock(io, "KryTeleportMover", {m_T, m_Speed});
}

// ---- bolt teleport ------------------------------------------------------------------

KryTeleportBoltMover::KryTeleportBoltMover(bool appear, Color color, f32 x, f32 y) : m_Color(color), m_Appear(appear) {
    if (appear) PlayTeleportSound(true, x, y);
}

void KryTeleportBoltMover::ApplyToElements(f32, HierDrawList& entries, HierHierarchyInstance* instance) {
    const f32 a = m_Appear ? m_T : 1 - m_T;
    // The clamp keeps scale and alpha factor within range should m_T pass its end.
    const f32 c = Quad(std::clamp(a, 0.0f, 1.0f));
    ForEachPart(
        entries, instance,
        [&](HierDrawEntry& e, const HierBodyPart*) {
            ScaleAlpha(e, c);
            e.m_AddColor = e.m_AddColor.Lerp(m_Color, c);
            e.m_ScaleY = c;
            // An arriving figure starts 40 units up and sinks into place; a leaving one lifts off
            // by the same amount.
            e.m_Y -= 40 * (1 - c);
        },
        [&](HierDrawEntry& e, const HierBodyPart*) { ScaleAlpha(e, c); });
}

bool KryTeleportBoltMover::Serialize(HierSerializeContext& ctx) {
    if (!KryMover::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.F32(m_T).ColorValue(m_Color).Bool(m_Appear);
    return EndBlock(io, "KryTeleportBoltMover", {m_T});
}
