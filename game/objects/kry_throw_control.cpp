/*
 * Moves an object through the air from where it stands to a landing spot held by a reservation
 * object. Setup takes the reservation first, then works out distance, speed and arc, switches off
 * part of the object's collision flags and keeps a weak link to it; the caller adds the controller
 * to the dungeon so that Update runs. Updates advance the travelled distance until it reaches the
 * full distance, then put the object down, restore its flags and remove the controller. The second
 * variant shares this state but splits the flight into rise, carry and descent, and starts plain
 * throws of its own for the monsters it spawns.
 */
#include "game/objects/kry_throw_control.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_shockwave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

VEK_IMPLEMENT_CLASS(KryThrowControlBaseObj, "KryThrowControlBaseObj",
                    Vek::ClassSpec<KryThrowControlBaseObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryThrowControlObj, "KryThrowControlObj",
                    Vek::ClassSpec<KryThrowControlObj>().UnnamedOnly().Base<KryThrowControlBaseObj>())
VEK_IMPLEMENT_CLASS(KryArchdemonThrowControlObj, "KryArchdemonThrowControlObj",
                    Vek::ClassSpec<KryArchdemonThrowControlObj>().UnnamedOnly().Base<KryThrowControlBaseObj>())

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
// The card that LandingEffects looks up to lengthen the stun of a kLandStunFire landing.
constexpr u32 kStunCard = 17;
constexpr u32 kDuckType = 801;
// A saved throw's longest flight in seconds.
constexpr f32 kLongestThrow = 60.0f;

// The pool is a local static, so it is constructed at the first allocation, whatever the order in
// which other statics are initialised. The class's operator new and delete must both go through
// it.
Vek::Allocator<KryThrowControlObj, KryThrowControlObj::kPoolChunk>& ThrowPool() {
    static Vek::Allocator<KryThrowControlObj, KryThrowControlObj::kPoolChunk> pool;
    return pool;
}

Vek::Allocator<KryArchdemonThrowControlObj, KryArchdemonThrowControlObj::kPoolChunk>& ArchdemonPool() {
    static Vek::Allocator<KryArchdemonThrowControlObj, KryArchdemonThrowControlObj::kPoolChunk> pool;
    return pool;
}

bool IsHero(KryDungObj* obj) { return KryAs<KryIPlayer>(obj) != nullptr; }

// The object faces the target: its hierarchy turns to the 16-step direction.
void FaceTowards(KryDungObj* obj, f32 x, f32 y) {
    // Objects without a visual base have no hierarchy to turn and are left as they are.
    if (auto* visual = Vek::VekCast<KryVisualBaseObj>(obj))
        visual->SetInstanceDirection(Kry::GetDirectionSector16(x, y, obj->m_X, obj->m_Y));
}

}  // namespace

// ---- base -------------------------------------------------------------------------

KryThrowControlBaseObj::KryThrowControlBaseObj() {
    m_Radius = 20.0f;
    m_Flags = 0x940;
    // Until a setup or a load fills in the real start, the start point is the level's entrance, or
    // zero when there is no level or entrance.
    if (KryDungeon* level = KryDungeon::Get())
        if (KryDungObj* entrance = level->GetEntrance()) {
            m_StartX = entrance->m_X;
            m_StartY = entrance->m_Y;
        }
}

// Puts an object of the same radius as obj at the landing spot, so that the place stays taken
// during the flight. m_Reservation is a weak link: once this returns, the dungeon is what keeps
// the space alive, and a refused space is released with the local reference. obj itself is not
// moved.
bool KryThrowControlBaseObj::Reserve(KryDungObj* obj, KryDungeonBase* dungeon, const char* label, bool test, f32 x,
                                     f32 y) {
    Vek::RefPtr<KryDungObj> space = KryCreateDungObj(KryClassName::kReservedSpace);
    KryIReservedSpace* reserve = KryAs<KryIReservedSpace>(space.Get());
    if (!reserve) return false;
    reserve->Setup(obj->m_Radius, -1.0f, label, 0x4903);
    space->m_Radius = obj->m_Radius;
    space->SetPos(x, y);
    const u32 solid = obj->m_Flags & kDungObjSolid;
    // The object is made non-solid while the spot is tested, so that a short hop onto ground it
    // already covers is not refused because of the object itself. The bit comes back before the
    // result is looked at, so both outcomes leave the flags as they were.
    obj->m_Flags &= ~u32(kDungObjSolid);
    const bool added = dungeon->AddObject(space.Get(), test);
    obj->m_Flags |= solid;
    if (!added) return false;
    m_Reservation.Reset(space.Get());
    return true;
}

void KryThrowControlBaseObj::RemoveReservation(KryDungeonBase* dungeon) {
    // The space may have left the dungeon before the throw ends, so it is removed only while it is
    // still in the grid. The link is cleared in either case, which makes a second call do nothing.
    if (KryDungObj* space = m_Reservation.Get(); space && dungeon && space->IsInGrid()) dungeon->RemoveObject(space, 0);
    m_Reservation.Reset();
}

// Order matters here. The reservation comes first, so a refused spot leaves the object unhurt and
// its flags untouched; the start damage follows, and the flags are changed only for an object that
// survived it. Each failure after the reservation has to give it back. The controller does not add
// itself to the dungeon, that is left to the caller on true.
bool KryThrowControlBaseObj::TrySetupThrow(KryDungObj* obj, KryDungeonBase* dungeon, u32 flags, f32 speedFactor,
                                           f32 heightFactor, KryDamageRecord damage, bool skipPlacementTest, f32 x,
                                           f32 y) {
    if (!obj || !dungeon) return false;
    // Set when the start damage ended an earlier setup; such a controller cannot be used for
    // another throw.
    if (m_Finished) return false;
    m_FreezeChance = m_IcicleChance = 1.0f;
    m_Damage = damage;
    if (!Reserve(obj, dungeon, "KryThrowControlBaseObj::TrySetupThrow", !skipPlacementTest, x, y)) return false;
    m_Flags = 0x940;
    m_StartX = obj->m_X;
    m_StartY = obj->m_Y;
    m_EndX = x;
    m_EndY = y;
    SetPos(obj->m_X, obj->m_Y);
    m_Radius = 10.0f;
    m_Style = flags;
    const f32 dx = x - obj->m_X, dy = y - obj->m_Y;
    // A throw on the spot still gets a distance of 1, which keeps the later divisions by distance
    // and speed finite and satisfies the check made on loading.
    m_Distance = std::max(1.0f, std::sqrt(dx * dx + dy * dy));
    // Longer throws are faster, but a flight lasts at least 0.4 seconds at factor 1. A distance of
    // 300 gives speed 650 and 0.46 seconds, which stands. A distance of 100 would give 550 and
    // 0.18 seconds, so the speed becomes 250 and the flight 0.4 seconds. In that short case
    // speedFactor counts only with kShortSpeedFactor: factor 2 then gives speed 500 and 0.2
    // seconds.
    m_Speed = (0.5f * m_Distance + 500.0f) * speedFactor;
    if (m_Distance / m_Speed < 0.4f) m_Speed = 2.5f * m_Distance * ((flags & kShortSpeedFactor) ? speedFactor : 1.0f);
    m_Travelled = 0;
    // The peak is a fifth of the distance, held between 70 and 650 before the factor is applied:
    // distance 200 gives 70, 1000 gives 200, and anything from 3250 up gives 650. A heightFactor
    // other than 1 can therefore lead outside those limits.
    m_ArcHeight = std::clamp(0.2f * m_Distance, 70.0f, 650.0f) * heightFactor;
    // kStartDamage calls Damage even when the amount is zero. The call gets its own copy of the
    // record, so m_Damage keeps the values passed in.
    if ((flags & kStartDamage) || damage.m_Amount != 0) {
        KryDamageRecord hit = damage;
        obj->Damage(this, hit, dungeon, 0, 0);
        // A throw of an object that died of it, or can no longer be thrown,
        // does not start: nothing to carry, and the caller is told.
        if (obj->IsDead() || !obj->IsThrowable()) {
            // The spot is freed for others at once. Should the controller be added to a dungeon
            // all the same, m_Finished makes UpdateStart remove it on its first update.
            RemoveReservation(dungeon);
            m_Flags &= ~u32(kDungObjSerializable);
            m_Finished = true;
            return false;
        }
    }
    // Only bits that were set are remembered. PutDown ORs them back, so landing never gives the
    // object a flag from this mask that it lacked at take-off, and flags gained during the flight
    // are kept.
    m_SavedFlags = obj->m_Flags & 0x83u;
    obj->m_Flags &= ~u32(kDungObjCollideWalls | kDungObjSolid);
    m_Object.Reset(obj);
    // The object is handed this controller, so the throw's values and m_Object are filled in
    // before the call. On refusal the flags, the link and the reservation are undone here, since
    // no Update will follow to do it.
    if (!obj->InitThrowSequnce(this)) {
        // An object that refuses its throw sequence is not thrown.
        Vek::Log(Vek::kLogError, "KryThrowControlBaseObj::SetupThrow failed");
        obj->m_Flags |= m_SavedFlags;
        m_Object.Reset();
        RemoveReservation(dungeon);
        return false;
    }
    dungeon->PlayDungSoundByName("sound_kry\\power_hit_start.ogg", 0, obj->m_X, obj->m_Y, 1.0f, Vek::RandFloat(0.8f, 1.2f));
    // A throw with kStartDamage leaves the ground without delay and without turning to the target.
    // Otherwise a figure first crouches and faces where it is going.
    if (flags & kStartDamage) {
        const KryDungSoundEntry cry = dungeon->GetRandomSound(0);
        if (cry.m_Sound) dungeon->PlayDungSound(cry.m_Sound.Get(), obj->GetPos(), 1.0f, 1.2f, 0, cry.m_Priority);
    } else if (Vek::VekCast<KryVisualBaseObj>(obj)) {
        if (s_AddJumpMover) s_AddJumpMover(obj, 0.25f, 1.0f, false);
        // Below zero the travel counts seconds instead of distance. UpdateStart adds the frame
        // time to it, so the object waits a sixth of a second, about ten updates at 60 per second,
        // before it moves.
        m_Travelled = -1.0f / 6.0f;
        FaceTowards(obj, x, y);
    }
    // The monster flag stays on for the whole flight; Update clears it on landing under the same
    // style bit, so the two places must be kept in step.
    if (flags & kUntargetable)
        if (KryIMonster* m = KryAs<KryIMonster>(obj)) m->SetMonsterFlags(m->GetMonsterFlags() | kMonsterUninterruptibleJump);
    return true;
}

// Half a sine wave over the distance. With a distance of 1000 and an arc of 200 the height is
// about 141 at 250, 200 at 500 and back to 0 at 1000. The start delay yields 0, and the lower
// limit catches a last step that runs past the distance, where the sine turns negative.
f32 KryThrowControlBaseObj::GetHeight() const {
    if (m_Distance <= 0 || m_Travelled <= 0) return 0.0f;
    return std::max(0.0f, std::sin(kPi * m_Travelled / m_Distance) * m_ArcHeight);
}

// Steers by the reservation's present position and falls back on the stored end point when the
// reservation is gone. The direction is worked out anew on each call from where the object stands.
void KryThrowControlBaseObj::Advance(KryDungeonBase* dungeon, KryDungObj* obj, f32 step) {
    KryDungObj* space = m_Reservation.Get();
    const f32 tx = space ? space->m_X : m_EndX, ty = space ? space->m_Y : m_EndY;
    const f32 dx = tx - obj->m_X, dy = ty - obj->m_Y, l = std::sqrt(dx * dx + dy * dy);
    // Already on the spot: there is no direction, and dividing by the length would fail.
    if (l <= 0) return;
    // The step is cut to the remaining length, so the object cannot overshoot. With 5 left and a
    // step of 11 it moves 5.
    const f32 mx = dx / l * std::min(step, l), my = dy / l * std::min(step, l);
    if (obj->IsInGrid()) dungeon->MoveObject(obj, mx, my);
    // The controller makes the same move as the object; setup placed it at the object's position,
    // so it travels along with it.
    if (IsInGrid()) dungeon->MoveObject(this, mx, my);
}

// The object is brought exactly onto the spot while its collision flags are still off, and only
// then gets them back. The reservation goes last, so the place is held until the object occupies
// it.
void KryThrowControlBaseObj::PutDown(KryDungeonBase* dungeon, KryDungObj* obj) {
    KryDungObj* space = m_Reservation.Get();
    const f32 tx = space ? space->m_X : m_EndX, ty = space ? space->m_Y : m_EndY;
    if (obj->IsInGrid())
        dungeon->MoveObject(obj, tx - obj->m_X, ty - obj->m_Y);
    else
        obj->SetPos(tx, ty);
    obj->m_Flags |= m_SavedFlags;
    obj->EndThrowSequence();
    // The landing bounce grows with the arc: 70 gives about 0.12, 325 gives 0.2, and 650 or more
    // is capped at 0.3. Dead and frozen figures do not bounce. The hook is null until it has been
    // filled in, hence the test.
    if (s_AddJumpMover && Vek::VekCast<KryVisualBaseObj>(obj) && !obj->IsDead() && !obj->IsFrozen())
        s_AddJumpMover(obj, std::clamp(m_ArcHeight / 650.0f * 0.2f + 0.1f, 0.0f, 0.3f), 1.0f, IsHero(obj));
    RemoveReservation(dungeon);
}

// Runs after PutDown, so the object already stands on its landing spot with its flags restored.
// The style bits are independent and may be combined; cold and slow need a monster, while the
// stuns need an object that is still alive.
void KryThrowControlBaseObj::LandingEffects(KryDungeonBase* dungeon, KryDungObj* obj) {
    KryDungeon* level = KryObj::Level(dungeon);
    KryDungObj* hero = KryObj::Hero(dungeon);
    KryIMonster* monster = KryAs<KryIMonster>(obj);
    if ((m_Style & kLandCold) && monster)
        KryShockwave2Obj::ApplyCold(obj, dungeon, m_FreezeChance, m_IcicleChance, this, hero);
    if ((m_Style & kLandSlow) && monster) obj->SetSlowed(hero, true);
    // With both bits set, both rings appear, the one for kLandShockwave1 first, and the sound
    // plays once for each.
    for (const u32 bit : {u32(kLandShockwave1), u32(kLandShockwave0)})
        if (m_Style & bit) {
            KryObj::AddRingShockwave(dungeon, bit == kLandShockwave1 ? 1 : 0, 4, 0, 1, 1, 0, 0, 0, -1.0f, obj->m_X,
                                     obj->m_Y, obj);
            dungeon->PlayDungSoundByName("sound_kry\\exp_mid.ogg", 0, obj->m_X, obj->m_Y, 1.0f, 1.0f);
        }
    if (m_Style & kLandStunFire) {
        if (!obj->IsDead()) {
            IKryCard* card = KryObj::Card(kStunCard);
            // One second, plus 0.2 for each card state above 2 if the card is a ready spell card:
            // state 5 gives 1.6 seconds. The state is made signed before the subtraction, so lower
            // states count as no bonus.
            f32 time = 1.0f;
            if (card && card->GetCardKind() == kKrySpellCard && KryObj::IsCardReady(card))
                time = 1.0f + 0.2f * f32(std::max(0, s32(KryObj::CardState(card)) - 2));
            obj->Stun(hero, time);
        }
    }
    if ((m_Style & kLandFire) && level) level->AddFireOnPos(KryObj::FireTicks(), true, false, m_X, m_Y, 1.0f);
    if ((m_Style & kLandStun) && !obj->IsDead()) obj->Stun(hero, 1.0f);
}

// The common gate of both Update methods: true only when there is an object to carry and the start
// delay is over. A finished throw, or an object that ceased to exist in flight, frees the landing
// spot and takes the controller out of the dungeon.
bool KryThrowControlBaseObj::UpdateStart(KryDungeonBase* dungeon, KryDungObj* obj, f32 dt) {
    if (!dungeon) return false;
    if (m_Finished || !obj) {
        RemoveReservation(dungeon);
        if (IsInGrid()) dungeon->RemoveObject(this, 0);
        return false;
    }
    if (m_Travelled < 0) {
        // The delay stops at exactly 0 and what remains of the frame is dropped; the flight begins
        // with the next update.
        m_Travelled = std::min(0.0f, m_Travelled + dt);
        return false;
    }
    return true;
}

// One update is one step along the line. Distance 300 at speed 650 and 60 updates per second makes
// steps of about 10.8, so the 28th step reaches the distance and lands the object.
void KryThrowControlBaseObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    KryDungObj* obj = m_Object.Get();
    if (!UpdateStart(dungeon, obj, dt)) return;
    // m_Object is only a weak link. This reference keeps the object alive through the script
    // event, the landing damage and effects, any of which might release it elsewhere.
    Vek::RefPtr<KryDungObj> hold(obj);
    const f32 step = m_Speed * dt;
    m_Travelled += step;
    if (m_Travelled < m_Distance) {
        Advance(dungeon, obj, step);
        return;
    }
    KryIMonster* monster = KryAs<KryIMonster>(obj);
    // The script event is raised before the object is put down, while the throw is still in force.
    if ((m_Style & kLandScriptEvent) && monster && !obj->IsDead()) monster->RaiseScriptEvent(7);
    if ((m_Style & kUntargetable) && monster)
        monster->SetMonsterFlags(monster->GetMonsterFlags() & ~u32(kMonsterUninterruptibleJump));
    PutDown(dungeon, obj);
    LandingEffects(dungeon, obj);
    m_Object.Reset();
    // Removal comes last because the dungeon may hold the final reference to this controller; no
    // member may be used after it.
    dungeon->RemoveObject(this, 0);
}

// Saving and loading run through the same calls, so their order is the layout of the save and must
// not change. The two object links lie between two blocks, which is why the first block is checked
// before they are handled.
bool KryThrowControlBaseObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_ArcHeight).F32(m_Travelled).F32(m_Speed).F32(m_Distance).U32(m_SavedFlags).U32(m_Style);
    u16 amount = m_Damage.m_Amount;
    io.U16(amount).U8(m_Damage.m_Flags);
    m_Damage.m_Amount = amount;
    if (!io.Ok() || !KryObj::SerializeRef(ser, dungeon, m_Object) || !KryObj::SerializeRef(ser, dungeon, m_Reservation))
        return false;
    Vek::BlockIO tail(ser);
    tail.F32(m_FreezeChance).F32(m_IcicleChance).F32(m_StartX).F32(m_StartY);
    if (!tail.Ok()) return false;
    // Written as a negated condition so that a loaded NaN, which fails every comparison, is
    // rejected too. It must precede the range checks, because the lowest speed allowed there is
    // derived from the distance: distance 600 needs a speed of at least 10 to end within 60
    // seconds.
    if (tail.Loading() && !(m_Distance >= 1.0f && m_Speed > 0)) {
        Vek::Log(Vek::kLogError, "KryThrowControlBaseObj::Serialize -> bad throw (distance %f, speed %f)",
                 f64(m_Distance), f64(m_Speed));
        return false;
    }
    // The object is carried until it has travelled the distance (a short
    // wait before is held as a travel below 0); a throw lasts a second or two.
    return KrySavedRange(tail.Loading(), "KryThrowControlBaseObj::Serialize")
        .Real("distance", m_Distance, 1.0f, f32(KryDungeonBase::kMaxTileCoordinate))
        .Real("speed", m_Speed, m_Distance / kLongestThrow, 1.0e7f)
        .Real("travelled", m_Travelled, -1.0f, m_Distance)
        .Place("arc height", m_ArcHeight)
        .Place("start x", m_StartX)
        .Place("start y", m_StartY)
        .Ok();
}

// ---- the plain throw ----------------------------------------------------------------

void* KryThrowControlObj::operator new(size_t) { return ThrowPool().Allocate(); }

void KryThrowControlObj::operator delete(void* p) { ThrowPool().Free(p); }

// The integer says whether to test the spot, the base form asks whether to skip the test, so the
// meaning is turned round here. A damage of 0 without kStartDamage in the style means the object
// is not hit at all.
bool KryThrowControlObj::TrySetupThrow(KryDungObj* monster, KryDungeonBase* dungeon, s32 style, f32 speedFactor,
                                       f32 heightFactor, u8 damage, s32 floorTest, Vek::Point2D_f32 target) {
    KryDamageRecord hit;
    hit.m_Amount = damage;
    return KryThrowControlBaseObj::TrySetupThrow(monster, dungeon, u32(style), speedFactor, heightFactor, hit,
                                                 floorTest == 0, target.m_X, target.m_Y);
}

// ---- the archdemon's floating throw -------------------------------------------------

void* KryArchdemonThrowControlObj::operator new(size_t) { return ArchdemonPool().Allocate(); }

void KryArchdemonThrowControlObj::operator delete(void* p) { ArchdemonPool().Free(p); }

// Follows the steps of the base setup with some left out: the damage is stored but not dealt at
// the start, the style is 0, and short throws are not stretched in time. Distance 100 at factor 1
// keeps speed 550 and is carried for 0.18 seconds, though the rise and the descent add about a
// second each.
bool KryArchdemonThrowControlObj::TrySetupThrow(KryDungObj* obj, KryDungeonBase* dungeon, f32 speedFactor,
                                                f32 heightFactor, KryDamageRecord damage, f32 x, f32 y) {
    if (!obj || !dungeon || m_Finished) return false;
    m_FreezeChance = m_IcicleChance = 1.0f;
    m_Damage = damage;
    if (!Reserve(obj, dungeon, "KryArchdemonThrowControlObj::TrySetupThrow", true, x, y)) return false;
    m_Flags = 0x940;
    m_StartX = obj->m_X;
    m_StartY = obj->m_Y;
    m_EndX = x;
    m_EndY = y;
    SetPos(obj->m_X, obj->m_Y);
    m_Radius = 10.0f;
    m_Style = 0;
    const f32 dx = x - obj->m_X, dy = y - obj->m_Y;
    m_Distance = std::max(1.0f, std::sqrt(dx * dx + dy * dy));
    m_Speed = (0.5f * m_Distance + 500.0f) * speedFactor;
    m_ArcHeight = std::clamp(0.2f * m_Distance, 70.0f, 450.0f) * heightFactor;
    m_Travelled = 0;
    m_SavedFlags = obj->m_Flags & 0x83u;
    // Unlike the plain throw, this clears the whole mask that was saved, not just the wall and
    // solid bits.
    obj->m_Flags &= ~0x83u;
    if (KryIMonster* m = KryAs<KryIMonster>(obj)) m->SetMonsterFlags(m->GetMonsterFlags() | kMonsterUninterruptibleJump);
    m_Object.Reset(obj);
    if (!obj->InitThrowSequnce(this)) {
        Vek::Log(Vek::kLogError, "KryArchdemonThrowControlObj::SetupThrow failed");
        // This setup marks the monster before asking it, so a refusal must clear that mark as well
        // as restore the flags.
        obj->m_Flags |= m_SavedFlags;
        if (KryIMonster* m = KryAs<KryIMonster>(obj))
            m->SetMonsterFlags(m->GetMonsterFlags() & ~u32(kMonsterUninterruptibleJump));
        m_Object.Reset();
        RemoveReservation(dungeon);
        return false;
    }
    if (s_AddJumpMover) s_AddJumpMover(obj, 0.25f, 1.0f, false);
    m_Travelled = -1.0f / 6.0f;
    FaceTowards(obj, x, y);
    m_LiftPhase = 0;
    return true;
}

// The lift phase eases the height with a fourth power: phase 0 gives 0, phase 0.5 already about 94
// percent, phase 1 the full height. The same curve read backwards serves the descent. Phases 1 and
// 2 give equal heights, so switching between them causes no jump. The sine adds a sway of up to 30
// either way.
f32 KryArchdemonThrowControlObj::GetHeight() const {
    const f32 b = std::sin(m_BobPhase);
    if (m_LiftPhase >= 2.0f) return m_ArcHeight + 30.0f * b;
    const f32 p = std::clamp(m_LiftPhase, 0.0f, 1.0f) - 1.0f;
    return (m_ArcHeight + 30.0f * b) * (1.0f - p * p * p * p);
}

// Three stages told apart by lift phase and travel. Below 2 and not arrived, the object rises for
// a second; at 2 it is carried; below 2 and arrived, it sinks for a second and is released.
void KryArchdemonThrowControlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    KryDungObj* obj = m_Object.Get();
    if (!UpdateStart(dungeon, obj, dt)) return;
    Vek::RefPtr<KryDungObj> hold(obj);
    const bool arrived = m_Travelled >= m_Distance;
    if (m_LiftPhase < 2.0f && !arrived) {
        m_LiftPhase += dt;
        // The value 2 marks the carrying stage. Jumping there from 1 keeps it distinct from the
        // descent, which starts at 1.
        if (m_LiftPhase >= 1.0f) m_LiftPhase = 2.0f;
        return;
    }
    if (m_LiftPhase >= 2.0f) {
        m_BobPhase += 8.0f * dt;
        m_Travelled += m_Speed * dt;
        m_DuckTimer += 1.1f * dt;
        // The timer runs a tenth fast against a third of the carrying time. For a carry of 1
        // second the spawns fall at about 0.30 and 0.61 seconds, so both default ones come before
        // arrival. The count drops before the attempt, so one that finds no place is not repeated.
        if (m_DucksLeft > 0 && m_DuckTimer > m_Distance / m_Speed / 3.0f) {
            m_DuckTimer = 0;
            --m_DucksLeft;
            SpawnDuck(dungeon, obj);
        }
        if (m_Travelled >= m_Distance) {
            // The object is set exactly over the spot, but stays in the air with its flags off;
            // the descent begins on the next update.
            KryDungObj* space = m_Reservation.Get();
            const f32 tx = space ? space->m_X : m_EndX, ty = space ? space->m_Y : m_EndY;
            if (obj->IsInGrid()) dungeon->MoveObject(obj, tx - obj->m_X, ty - obj->m_Y);
            m_LiftPhase = 1.0f;
        } else {
            Advance(dungeon, obj, m_Speed * dt);
        }
        return;
    }
    m_LiftPhase -= dt;
    if (m_LiftPhase > 0) return;
    KryIMonster* monster = KryAs<KryIMonster>(obj);
    if (monster) monster->RaiseScriptEvent(7);
    if (monster) monster->SetMonsterFlags(monster->GetMonsterFlags() & ~u32(kMonsterUninterruptibleJump));
    // The landing effects are not run for this throw; an earthshake takes their place. As in the
    // base class, the removal must stay last.
    PutDown(dungeon, obj);
    dungeon->AddEarthshake(0.3f);
    m_Object.Reset();
    dungeon->RemoveObject(this, 0);
}

// Picks a random point in a square reaching 300 to each side of the hero, creates a monster at the
// carried object and throws it to that point. Without a hero nothing is spawned.
void KryArchdemonThrowControlObj::SpawnDuck(KryDungeonBase* dungeon, KryDungObj* carried) {
    KryDungObj* hero = KryObj::Hero(dungeon);
    if (!hero) return;
    for (s32 attempt = 0; attempt < 20; ++attempt) {
        const f32 u1 = KryObj::Draw01(), u2 = KryObj::Draw01();
        const f32 px = hero->m_X + u2 * 600.0f - 300.0f, py = hero->m_Y + u1 * 600.0f - 300.0f;
        const f32 dx = px - carried->m_X, dy = py - (carried->m_Y - 400.0f);
        // The point must be on the floor, with no wall or object within 20. After 20 rejected
        // points the spawn is given up with a warning.
        if (dx * dx + dy * dy < 300.0f || !dungeon->IsPointOnFloor(px, py) || dungeon->TestWallsInRadius(px, py, 20.0f) ||
            dungeon->FindObjectInRadius(0, px, py, 20.0f))
            continue;
        Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kMonster);
        KryIMonster* duck = KryAs<KryIMonster>(made.Get());
        if (!duck) return;
        duck->Init(kDuckType, Kry::GetDirectionSector16(px, py, carried->m_X, carried->m_Y), Vek::GetRandomEngine(),
                   DMS_IDLE, false, 0, -100, false, carried->m_X, carried->m_Y);
        duck->AlertBy(hero, true);
        duck->AddFadeInMover(1.0f, -1.0f, 0.5f);
        // The monster has to be in the grid before its throw runs, since Advance moves only
        // objects that are in it. If the setup fails, it is taken out again, so none is left
        // standing at the carried object.
        dungeon->AddObject(made.Get(), false);
        Vek::RefPtr<KryThrowControlObj> throwing(new KryThrowControlObj());
        if (throwing->KryThrowControlBaseObj::TrySetupThrow(made.Get(), dungeon, kUntargetable, 1.0f, 1.0f,
                                                            KryDamageRecord{}, false, px, py))
            dungeon->AddObject(throwing.Get(), false);
        else
            dungeon->RemoveObject(made.Get(), 0);
        return;
    }
    Vek::Log(Vek::kLogWarning, "duck: couldn't find place");
}

// The base part comes first. m_SavedFlags is stored a second time in this block; it belongs to the
// layout, and dropping it would shift the fields behind it.
bool KryArchdemonThrowControlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryThrowControlBaseObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The lift runs up to 2 before the carry and down to 0 after it.
    return io.F32(m_LiftPhase).F32(m_BobPhase).U32(m_SavedFlags).S32(m_DucksLeft).F32(m_DuckTimer).Ok() &&
           KrySavedRange(io.Loading(), "KryArchdemonThrowControlObj::Serialize")
               .Real("lift phase", m_LiftPhase, 0, 2.0f)
               .Real("bob phase", m_BobPhase, -1.0e6f, 1.0e6f)
               .Real("duck timer", m_DuckTimer, -1.0e6f, 1.0e6f)
               .Int("ducks left", m_DucksLeft, 0, 100)
               .Ok();
}
