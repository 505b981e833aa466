/*
 * Runs a short-lived controller that follows one object around while extra missiles leave the hero
 * in a widening and narrowing fan. Update gathers time, calls Fire once per step and moves the fan
 * index through the sweep states; Fire turns the index into aim points and Launch builds one
 * missile for each. The aimed point m_Target has to be set from outside, since the constructor
 * does not take it. The controller removes itself when the sweep state reaches the number of
 * passes.
 */
#include "game/spells/kry_hero_spell_objects.h"

#include "engine/core/files/object_serializator.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_spell_kit.h"

#include <cmath>
#include <cstring>

VEK_IMPLEMENT_CLASS(KryArrowLegendCtrlObj, "KryArrowLegendCtrlObj",
                    Vek::ClassSpec<KryArrowLegendCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr f32 kPi = 3.14159265f;
constexpr u32 kQuiverCard = 18;
// The cards' fans are 4 steps wide.
constexpr s32 kWidestFan = 16;

// A zero vector comes back unchanged, so an aim point on top of the start causes no division by
// zero.
Vek::Point2D_f32 UnitOrSame(f32 x, f32 y) {
    const f32 len = std::sqrt(x * x + y * y);
    return len > 0 ? Vek::Point2D_f32{x / len, y / len} : Vek::Point2D_f32{x, y};
}

}  // namespace

// ---- legendary arrows -----------------------------------------------------------------------

KryArrowLegendCtrlObj::KryArrowLegendCtrlObj(s32 fanWidth, s32 passes, s32 missileKind)
    : m_MissileKind(missileKind), m_FanWidth(fanWidth), m_Passes(passes) {
    m_Flags = 0x940;
    m_Radius = 20.0f;
}

void KryArrowLegendCtrlObj::SetFollowObject(KryDungObj* obj) {
    m_Followed.Reset(obj);
    if (!obj) return;
    const Vek::Point2D_f32 p = obj->GetRenderPos();
    SetPos(p.m_X, p.m_Y);
}

void KryArrowLegendCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!player) return;
    if (m_Sweep >= m_Passes) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    m_Timer += f32(dt);
    while (m_Timer > kStep) {
        Fire(dungeon, m_FanIndex, player->m_X, player->m_Y, m_Target.m_X, m_Target.m_Y);
        switch (m_Sweep) {
            // With a width of 4 the first sweep fires indexes 0 to 3, the second 4 down to 0 and
            // the third 0 to 3 again, so the widest pair belongs to the way back.
            case 0:
                if (++m_FanIndex >= m_FanWidth) {
                    m_FanIndex = m_FanWidth;
                    m_Sweep = 1;
                }
                break;
            case 1:
                if (--m_FanIndex < 0) {
                    m_FanIndex = 0;
                    m_Sweep = 2;
                }
                break;
            case 2:
                if (++m_FanIndex >= m_FanWidth) m_Sweep = 3;
                break;
            default: break;
        }
        // Subtracting the step rather than clearing the timer keeps the remainder: from an empty
        // timer, a frame of 0.12 s fires twice and carries 0.02 s over.
        m_Timer -= kStep;
    }
    if (KryDungObj* followed = m_Followed.Get(); followed && IsInGrid()) {
        const Vek::Point2D_f32 p = followed->GetRenderPos();
        const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
        // MoveObject is given an offset; a shift under about 0.32 units (0.1 squared) is left for
        // a later frame.
        if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
    }
}

void KryArrowLegendCtrlObj::Launch(KryDungeonBase* dungeon, KryDungObj* player, u8 level, Vek::Point2D_f32 aim) {
    Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(KryClassName::kMissile);
    KryIMissile* missile = KryAs<KryIMissile>(obj.Get());
    if (!missile) return;
    missile->ShootFrom(player, u8(m_MissileKind), 1, true, 0, level, 1.0f, aim);
    missile->SetMissileFlags(0x4, 0);
    // Kind 4 seeks: it is given the nearest target found around the aim point, or else a point
    // 1000 units from this controller along the aim.
    if (m_MissileKind == 4) {
        Vek::WeakPtr<KryDungObj> found;
        auto* level3 = Vek::VekCast<KryDungeon>(dungeon);
        if (level3 && level3->FindNearestTarget(found, true, 16, nullptr, true, aim.m_X, aim.m_Y, 300.0f) &&
            found.Get()) {
            missile->SetTargetObj(found.Get());
        } else {
            const Vek::Point2D_f32 u = UnitOrSame(aim.m_X - m_X, aim.m_Y - m_Y);
            missile->SetSeekPoint(0.2f, {m_X + u.m_X * 1000.0f, m_Y + u.m_Y * 1000.0f});
        }
    }
    dungeon->AddObject(obj.Get(), false);
}

void KryArrowLegendCtrlObj::Fire(KryDungeonBase* dungeon, s32 index, f32 px, f32 py, f32 tx, f32 ty) {
    KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!player) return;
    // The quiver's level rides on every arrow (0 - 1 = 255 without a variant).
    u8 level = 0;
    KryvaneGame* game = KryvaneGame::Get();
    KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
    if (ch)
        if (IKryCard* card = ch->GetCardById(kQuiverCard);
            card && card->GetCardKind() == kKryArtifactCard && card->GetSlot() >= 0 && !card->IsDisabled()) {
            const s32 v = card->GetCurrentVariantIndex();
            level = u8((v < 0 ? 0 : card->GetVariantInfo(u32(v)).m_Level) - 1);
        }
    if (index == 0) {
        Launch(dungeon, player, level, {tx, ty});
        return;
    }
    const Vek::Point2D_f32 d = UnitOrSame(tx - px, ty - py);
    // The angle is chosen so that (sin, -cos) of it gives back d: for d = (1, 0) atan2(-1, 0) is
    // -pi/2, base is pi/2, and the aim point is the player plus (500, 0).
    const f32 base = std::atan2(-d.m_X, d.m_Y) + kPi;
    // For a width of 4 the divisor is 33, so each index adds about 5.5 degrees and index 4 lies
    // about 22 degrees off the line on both sides.
    const f32 step = f32(index) * kPi / f32(2 * m_FanWidth + 25);
    for (const f32 theta : {base + step, base - step})
        Launch(dungeon, player, level, {px + std::sin(theta) * 500.0f, py - std::cos(theta) * 500.0f});
}

bool KryArrowLegendCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The target's x stands in the record twice, and on loading the second copy wins. Both must
    // stay for the field order to hold.
    f32 secondX = m_Target.m_X;
    io.S32(m_FanWidth).F32(m_Timer).F32(m_Target.m_X).F32(m_Target.m_Y).S32(m_FanIndex).S32(m_Sweep).S32(m_Passes);
    io.F32(secondX).S32(m_MissileKind);
    if (!io.Ok()) return false;
    if (io.Loading()) m_Target.m_X = secondX;
    // The sweep fires a step per 0.05 s gathered: a fan, passes and a timer
    // beyond the cards' (width 4, up to three passes) would never end.
    if (!KrySavedRange(io.Loading(), "KryArrowLegendCtrlObj::Serialize")
             .Int("fan width", m_FanWidth, 0, kWidestFan)
             .Int("fan index", m_FanIndex, 0, m_FanWidth)
             .Int("sweep state", m_Sweep, 0, 3)
             .Int("passes", m_Passes, 0, 3)
             .Int("missile kind", m_MissileKind, 0, KryMissileObj::kMaxKind)
             .Real("timer", m_Timer, 0, 1.0f)
             .Place("target", m_Target)
             .Ok())
        return false;
    return KrySpellKit::SerializeRef(dungeon, ser, m_Followed);
}
