/*
 * Runs three timed dungeon objects: a rain of arrows around the player, a burst of lobs onto a
 * fixed disc, and a lingering copy of another object's model. The two cast functions turn a card
 * state into numbers, attach a controller to the player and add it to the dungeon. From then on
 * Update spawns the projectiles, lets the controller follow its owner and removes it when its work
 * is done. Owner and targets are weak handles, so either may vanish in between. The controllers
 * can be saved midway, and loaded values are range-checked because the spawn loops depend on them.
 */
#include "game/spells/kry_arrow_rain.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/object/class.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character_run.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/spells/kry_spell_kit.h"

#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryArrowRainCtrlObj, "KryArrowRainCtrlObj",
                    Vek::ClassSpec<KryArrowRainCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryBarrageCtrlObj, "KryBarrageCtrlObj",
                    Vek::ClassSpec<KryBarrageCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryBlindSpotObj, "KryBlindSpotObj",
                    Vek::ClassSpec<KryBlindSpotObj>().UnnamedOnly().Base<KryVisualBaseObj>())

namespace {

// What a saved controller may hold: far more than the cards give (arrow
// counts of a few dozen over 5 to 13 s, bursts of 30 to 90 lobs over discs
// of 130 to 190 units).
constexpr s32 kMostArrows = 1000, kMostLobs = 1000;
constexpr f32 kShortestInterval = 0.001f, kLongestWait = 60.0f, kLargestDisc = 2000.0f;

// The owner's drawn position, when the controller should move there.
void RideAlong(KryDungObj* self, KryDungObj* owner, KryDungeonBase* dungeon) {
    if (!owner || !dungeon || !self->IsInGrid()) return;
    const Vek::Point2D_f32 p = owner->GetRenderPos();
    const f32 dx = p.m_X - self->m_X, dy = p.m_Y - self->m_Y;
    // MoveObject takes an offset, not a destination. Squared distances up to 0.1, about 0.3 units,
    // are ignored, which spares a move for tiny shifts.
    if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(self, dx, dy);
}

void AttachTo(KryDungObj* self, Vek::WeakPtr<KryDungObj>& handle, KryDungObj* owner) {
    // Sets the position directly instead of through MoveObject, so the cast functions call it
    // before AddObject. A null owner clears the handle and leaves the position alone.
    handle.Reset(owner);
    if (!owner) return;
    const Vek::Point2D_f32 p = owner->GetRenderPos();
    self->SetPos(p.m_X, p.m_Y);
}

// Drops the targets that are gone, hidden or dead, or untargetable.
void PruneTargets(std::vector<Vek::WeakPtr<KryDungObj>>& targets) {
    // Walks backwards so that an erase shifts only entries already visited.
    for (size_t i = targets.size(); i-- > 0;) {
        KryIMonster* m = KryAs<KryIMonster>(targets[i].Get());
        if (!m || m->GetState() >= DMS_HIDDEN || (m->GetMonsterFlags() & kMonsterUntargetable))
            targets.erase(targets.begin() + s32(i));
    }
}

}  // namespace

// ---- arrow rain ------------------------------------------------------------------

KryArrowRainCtrlObj::KryArrowRainCtrlObj(f32 duration, f32 kindChance, s32 count, s32 aimPeriod)
    : m_ArrowsLeft(count), m_KindChance(kindChance), m_AimPeriod(aimPeriod) {
    m_Radius = 20.0f;
    m_Flags = 0x940;
    // A count of 0 would divide by zero; the interval then keeps its initial value.
    if (count != 0) m_Interval = duration / f32(count);
}

void KryArrowRainCtrlObj::SetOwner(KryDungObj* owner) { AttachTo(this, m_Owner, owner); }

void KryArrowRainCtrlObj::RefreshTargets(KryDungeonBase* dungeon) {
    m_Targets.clear();
    KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!player) return;
    const f32 h = 1090.0f * VerticalScale(dungeon);
    // The rectangle is centred on the player and has the same height as the band in which
    // SpawnArrow picks its random points.
    CollectMonsterRefsInRect(dungeon, m_Targets, player->m_X - kScreenHalfWidth, player->m_Y - h / 2,
                             player->m_X + kScreenHalfWidth, player->m_Y + h / 2);
}

u8 KryArrowRainCtrlObj::DrawKind() {
    // Kind 0 is the result whenever one of the tests fails. The cast gives a chance of 0.5 at
    // state 3 and 1 at state 4, where this first test no longer holds anything back.
    if (Vek::GetRandomEngine().NextFloat01() > m_KindChance) return 0;
    IKryCard* quiver = CardOfClass(kQuiverCard, "KryArtifactCard");
    if (!Counts(quiver)) return 0;
    const u8 state = VariantState(quiver);
    const s32 chance = state >= 4 ? 15 : state == 3 ? 10 : 0;
    u32 roll = 0;
    if (chance == 0 || !Kry::RollChance(chance, roll)) return 0;
    static const u8 kKinds[4] = {3, 1, 2, 4};
    // The low two bits of the roll choose the kind: a roll of 5 gives index 1 and kind 1, a roll
    // of 4 gives index 0 and kind 3.
    return kKinds[roll & 3];
}

// False means that no place was found and the caller must not count the arrow. If the arrow class
// is not registered the answer is still true, so the rain runs down and ends.
bool KryArrowRainCtrlObj::SpawnArrow(KryDungeonBase* dungeon) {
    KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!player) return false;
    const f32 h = 1090.0f * VerticalScale(dungeon);
    const bool noCard = !CardOfClass(kArrowRainCard, nullptr);
    Vek::Point2D_f32 point;
    // With a period of 6, the reset to 0 and the caller's increment give five free arrows between
    // two aimed ones. Without the card every arrow is aimed as long as there are targets. The
    // unchecked Get relies on Update having refreshed or pruned the list earlier in the same
    // frame.
    if (!m_Targets.empty() && (noCard || m_AimCounter >= m_AimPeriod)) {
        point = m_Targets[Vek::GetRandomEngine().NextBelow(u32(m_Targets.size()))].Get()->GetPos();
        m_AimCounter = 0;
    } else {
        bool found = false;
        // The tries are limited so that a player surrounded by little floor cannot stall the
        // frame.
        for (int i = 0; i < 100 && !found; ++i) {
            point = {player->m_X + Vek::RandFloat(-800.0f, 800.0f), player->m_Y + Vek::RandFloat(-h / 2, h / 2)};
            found = dungeon->IsPointOnFloor(point.m_X, point.m_Y);
        }
        if (!found) return false;
    }
    // Free arrows are drawn to a monster as well if one stands within 100 units of the chosen
    // point.
    if (KryDungObj* near = FindNearestMonster(dungeon, point.m_X, point.m_Y, 100.0f)) point = near->GetPos();
    const u8 kind = DrawKind();
    if (Vek::Class::FindClassQuietly(KryClassName::kRainArrow)) {
        Vek::RefPtr<KryDungObj> arrow = KryCreateDungObj(KryClassName::kRainArrow);
        if (KryIRainArrow* rain = KryAs<KryIRainArrow>(arrow.Get())) {
            rain->Init(kind, point.m_X, point.m_Y);
            dungeon->AddObject(arrow.Get(), false);
        }
    }
    // The swoosh plays at the camera, not where the arrow falls; its last argument varies from 1
    // to about 1.33.
    PlayAt(dungeon, "sound_kry\\arrow_swoosh.ogg", f32(dungeon->m_CameraX), f32(dungeon->m_CameraY), 1.0f,
           Vek::RandFloat(1.0f, std::pow(1.0594631f, 5.0f)));
    return true;
}

void KryArrowRainCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // Without a player nothing counts down, so the rain pauses instead of running out.
    if (!dungeon || !dungeon->GetPlayer()) return;
    m_RetargetTimer -= dt;
    // A full search runs about once a second; in the frames between, the list can only shrink.
    if (m_RetargetTimer < 0) {
        m_RetargetTimer = 1.0f;
        RefreshTargets(dungeon);
    } else {
        PruneTargets(m_Targets);
    }
    if (m_ArrowsLeft < 1) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    m_SpawnTimer -= dt;
    while (m_SpawnTimer <= 0 && m_ArrowsLeft > 0) {
        // A spawn that finds no floor is tried again in the next frame, not
        // over and over in this one.
        if (!SpawnArrow(dungeon)) break;
        --m_ArrowsLeft;
        ++m_AimCounter;
        // The timer is set, not added to, so time overshot is not made up with extra arrows. After
        // a failed spawn it stays at or below 0 and keeps falling, which is why a saved timer may
        // be negative.
        m_SpawnTimer = m_Interval;
    }
    if (m_ArrowsLeft == 0) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    RideAlong(this, m_Owner.Get(), dungeon);
}

// The order of the calls is the saved layout, with the aim period after the target list. Saving
// and loading share this code, so a change here affects existing saves.
bool KryArrowRainCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_ArrowsLeft).F32(m_SpawnTimer).F32(m_Interval).F32(m_KindChance);
    if (!io.Ok() || !SerializeRef(dungeon, ser, m_Owner) || !SerializeRefList(dungeon, io, m_Targets)) return false;
    if (!io.S32(m_AimPeriod).Ok()) return false;
    // One arrow at most per frame, each after its interval: the count and
    // the times the card gives, with room to spare.
    if (!KrySavedRange(io.Loading(), "KryArrowRainCtrlObj::Serialize")
             .Int("arrows left", m_ArrowsLeft, 0, kMostArrows)
             .Real("interval", m_Interval, m_ArrowsLeft > 0 ? kShortestInterval : 0.0f, kLongestWait)
             .Real("spawn timer", m_SpawnTimer, -1.0e6f, kLongestWait)
             .Ok())
        return false;
    if (io.Loading()) {
        // Neither value is saved. The loaded targets serve, pruned each frame, until the first new
        // search about a second later.
        m_AimCounter = 0;
        m_RetargetTimer = 1.0f;
    }
    return true;
}

KryArrowRainCtrlObj* KryCastArrowRain(KryDungeonBase* dungeon, KryDungObj* player, u8 state, s32 var0, s32 var1) {
    if (!dungeon || !player) return nullptr;
    // State 3 with var0 30 and var1 10 gives s = 1, 40 arrows over 9 s and a kind chance of 0.5.
    // Then perAim is 40 x 0.15 = 6, and 40 / 6 cuts down to a period of 6.
    const s32 s = s32(state) - 2;
    const s32 count = var0 + s * var1;
    const f32 duration = 5.0f + 4.0f * f32(s);
    const f32 chance = 0.5f * f32(s);
    const f32 perAim = f32(count) * (0.1f + 0.05f * f32(s));
    const s32 period = perAim > 0 ? s32(f32(count) / perAim) : 0;
    Vek::RefPtr<KryArrowRainCtrlObj> rain(new KryArrowRainCtrlObj(duration, chance, count, period));
    rain->SetOwner(player);
    rain->RefreshTargets(dungeon);
    if (!dungeon->AddObject(rain.Get(), false)) return nullptr;
    PlayAt(dungeon, "sound_kry\\arrow_rain.ogg", player->m_X, player->m_Y);
    return rain.Get();
}

// ---- barrage -----------------------------------------------------------------------

KryBarrageCtrlObj::KryBarrageCtrlObj(s32 count, s32 level, f32 centreX, f32 centreY, s32 damage, f32 radius)
    : m_LobsLeft(count), m_Rate(f32(count)), m_CentreX(centreX), m_CentreY(centreY), m_DiscRadius(radius),
      m_Level(level), m_Damage(damage) {
    m_Radius = 20.0f;
    m_Flags = 0x940;
}

void KryBarrageCtrlObj::SetOwner(KryDungObj* owner) { AttachTo(this, m_Owner, owner); }

void KryBarrageCtrlObj::Impact(KryDungeonBase* dungeon) {
    std::vector<Vek::WeakPtr<KryDungObj>> hit;
    // The hits are gathered before any damage is dealt, and each handle is looked up again, since
    // damage to one monster may remove another.
    dungeon->CollectMonsterRefsInRadius(m_CentreX, m_CentreY, m_DiscRadius, kDungObjNeverTarget, hit);
    KryDungObj* player = dungeon->GetPlayer();
    for (const Vek::WeakPtr<KryDungObj>& h : hit)
        if (KryDungObj* m = h.Get()) {
            KryDamageRecord damage;
            damage.m_Amount = u16(m_Damage & 0xFFFF);
            m->Damage(player, damage, dungeon, 0, 0);
        }
    if (HasParam(CardOfClass(kBarrageCard, nullptr), 121))
        if (KryDungeon* level = Level(dungeon)) {
            level->SpawnIcicleRing(m_DiscRadius, 20, m_CentreX, m_CentreY);
            level->AddFireOnPos(5, false, true, m_CentreX, m_CentreY, 1.0f);
        }
    // Comes last, because the steps above still read this object's members.
    dungeon->RemoveObject(this, 0);
}

void KryBarrageCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->GetPlayer()) return;
    m_Carry += dt;
    // The rate equals the lob count, so a burst takes about one second. At rate 30 and carry 0.05
    // the product is 1.5: one lob is due and about 0.017 s stays in the carry for the next frame.
    s32 due = m_Rate > 0 ? s32(m_Rate * m_Carry) : 0;
    if (m_Rate > 0) m_Carry -= f32(due) / m_Rate;
    for (; due > 0 && m_LobsLeft > 0; --due) {
        // Counted before the lob is made, so the burst still reaches its end if lobs cannot be
        // created.
        --m_LobsLeft;
        Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(KryClassName::kLob);
        KryILob* lob = KryAs<KryILob>(obj.Get());
        if (!lob) break;
        f32 ox = 0, oy = 0;
        // Points are drawn from the square around the disc until one lies inside, which spreads
        // them evenly. After eleven misses the last point is used as it is.
        for (int i = 0; i <= 10; ++i) {
            ox = Vek::RandFloat(-m_DiscRadius, m_DiscRadius);
            oy = Vek::RandFloat(-m_DiscRadius, m_DiscRadius);
            if (ox * ox + oy * oy <= m_DiscRadius * m_DiscRadius) break;
        }
        lob->ThrowToPosition(12, 1, 1, nullptr, 1, GetPos(), {m_CentreX + ox, m_CentreY + oy});
        dungeon->AddObject(obj.Get(), false);
    }
    if (m_LobsLeft < 1) {
        // The damage comes once for the whole disc, after this wait, and not from the single lobs
        // here. Impact removes the controller, so nothing may follow it.
        m_EndTimer -= dt;
        if (m_EndTimer < 0) {
            Impact(dungeon);
            return;
        }
    }
    RideAlong(this, m_Owner.Get(), dungeon);
}

// While lobs are left the loaded rate must be at least 1: at 0 none would ever be due and the
// barrage would never end.
bool KryBarrageCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The centre x is written twice; the second copy is the one kept.
    f32 firstX = m_CentreX;
    io.F32(m_Carry).F32(firstX).F32(m_CentreY).F32(m_CentreX).S32(m_LobsLeft).S32(m_Level).F32(m_DiscRadius);
    io.F32(m_Rate).S32(m_Damage);
    if (!io.Ok() || !SerializeRef(dungeon, ser, m_Owner)) return false;
    // The burst turns rate x carry into a whole number of throws.
    return KrySavedRange(io.Loading(), "KryBarrageCtrlObj::Serialize")
        .Int("lobs left", m_LobsLeft, 0, kMostLobs)
        .Real("rate", m_Rate, m_LobsLeft > 0 ? 1.0f : 0.0f, f32(kMostLobs))
        .Real("carry", m_Carry, 0, 1.0f)
        .Real("radius", m_DiscRadius, 0, kLargestDisc)
        .Place("centre x", m_CentreX)
        .Place("centre y", m_CentreY)
        .Ok();
}

KryBarrageCtrlObj* KryCastBarrage(KryDungeonBase* dungeon, KryDungObj* player, KryDungObj* target, u8 state,
                                  s32 damage) {
    if (!dungeon || !player || !target) return nullptr;
    // State 2 gives 30 lobs over a radius of 130, state 4 gives 90 over 190. The target's position
    // is read once, so the disc stays put if the target moves.
    const s32 c = s32(state) - 1;
    Vek::RefPtr<KryBarrageCtrlObj> barrage(
        new KryBarrageCtrlObj(30 * c, c, target->m_X, target->m_Y, damage, 100.0f + 30.0f * f32(c)));
    barrage->SetOwner(player);
    if (!dungeon->AddObject(barrage.Get(), false)) return nullptr;
    PlayAt(dungeon, "sound_kry\\crd_barrage.ogg", player->m_X, player->m_Y);
    return barrage.Get();
}

// ---- blind spot ---------------------------------------------------------------------

void KryBlindSpotObj::Init(f32 lifetime, KryDungObj* source, f32 x, f32 y) {
    SetPos(x, y);
    m_Lifetime = lifetime;
    m_Radius = 1.0f;
    m_Flags = 0x2008C0;
    auto* visual = dynamic_cast<KryVisualBaseObj*>(source);
    // The old model is deleted only once a copy exists, so a null source or one without a model
    // leaves the present one in place.
    if (Vek::HierHierarchyInstance* copy = CopyInstance(visual ? visual->m_HierInst : nullptr)) {
        delete m_HierInst;
        m_HierInst = copy;
    }
}

void KryBlindSpotObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Lifetime -= dt;
    if (m_Lifetime <= 0) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    // While the cursor is on this object and action 0 is held, the player is stopped anew each
    // frame.
    if (!dungeon || dungeon->GetHoveredObject() != this || !KryDungeonGame::Get().IsActionHeld(0)) return;
    if (auto* player = Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj())) player->StopWalk();
}
