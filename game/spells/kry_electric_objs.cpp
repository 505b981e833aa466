/*
 * Moves electric bolts through the dungeon: free ones, chains that fork from target to target, and
 * sparks strewn over a field. A bolt reports to its chain, if it has one; a wall ends that chain,
 * and a hit may end it and start two new ones from the struck object. Bolt and chain know each
 * other only by weak reference, and the dungeon keeps them alive. A bolt's m_Life is read and
 * written by both classes: -1 while it flies, then 1 falling to 0 as it fades. The field only
 * launches bolts and takes no part in their flight.
 */
#include "game/spells/kry_electric_objs.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_golem_obj.h"
#include "game/spells/kry_ice_objs.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryElectricBoltObj, "KryElectricBoltObj",
                    Vek::ClassSpec<KryElectricBoltObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryElectricChainObj, "KryElectricChainObj",
                    Vek::ClassSpec<KryElectricChainObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryElectricField, "KryElectricField",
                    Vek::ClassSpec<KryElectricField>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryElectricBoltObj, KryElectricBoltObj::kPoolChunk>& BoltPool() {
    static Vek::Allocator<KryElectricBoltObj, KryElectricBoltObj::kPoolChunk> pool;
    return pool;
}

Vek::Allocator<KryElectricChainObj, KryElectricChainObj::kPoolChunk>& ChainPool() {
    static Vek::Allocator<KryElectricChainObj, KryElectricChainObj::kPoolChunk> pool;
    return pool;
}

f32 BoltSpeed() { return KryHero::DungeonGlobal("electric_bolt_speed"); }

// What a saved bolt and chain may hold, with room over the game's (a few
// seconds' life at up to twice the speed, chains of a few hops).
constexpr f32 kLongestDelay = 60.0f, kLongestLife = 3600.0f, kFastest = 10.0f;
constexpr s32 kMostHops = 32;

Vek::RefPtr<Vek::Texture> LoadBoltTexture() { return KryLoadPropTexture(VekString(KryElectricBoltObj::kTexture)); }

}  // namespace

// ---- bolt -------------------------------------------------------------------

KryElectricBoltObj::KryElectricBoltObj() {
    m_Radius = 40.0f;
    m_Flags = 0xCD0B;
    // A random phase and angle keep bolts launched together from flickering in step. Update brings
    // the phase down into its 0.6 s cycle.
    m_Phase = Vek::GetRandomEngine().NextFloat01() * 5.0f;
    m_Rotation = Vek::GetRandomEngine().NextFloat01();
}

KryElectricBoltObj::~KryElectricBoltObj() = default;

// The size is ignored because the pool deals in whole bolts; a derived class with more fields
// would need operators of its own.
void* KryElectricBoltObj::operator new(size_t) { return BoltPool().Allocate(); }

void KryElectricBoltObj::operator delete(void* p) { BoltPool().Free(p); }

// The direction should have unit length, since it is multiplied straight into the speed.
// decayStart is the clock value at which the fade begins, and speedFactor quickens the fade as
// well as the flight. The chain link isn't touched here; LaunchBolt sets it afterwards.
void KryElectricBoltObj::Launch(f32 decayStart, u8 damage, s32 bounces, KryDungObj* owner, f32 speedFactor, f32 x,
                                f32 y, f32 dx, f32 dy) {
    SetPos(x, y);
    m_SpeedFactor = speedFactor;
    m_Owner.Reset(owner);
    const f32 speed = BoltSpeed() * speedFactor;
    m_VelX = dx * speed;
    m_VelY = dy * speed;
    m_DecayStart = decayStart;
    SetLightParams(2.0f, Vek::Color(0xFF000096u), 2, false, false);
    m_Life = -1.0f;
    m_Clock = 0;
    m_Damage = damage;
    m_WanderTimer = Vek::RandFloat(1.0f, 2.0f);
    m_Texture = LoadBoltTexture();
    m_Bounces = bounces;
}

// A saved level may name an object of another class as the chain.
KryElectricChainObj* KryElectricBoltObj::Chain() const { return Vek::VekCast<KryElectricChainObj>(m_Chain.Get()); }

void KryElectricBoltObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    const f32 old = m_Clock;
    m_Clock += dt;
    if (m_Clock < 0) return;
    // A negative clock is a delay in which the bolt rests. On the frame that ends it only the part
    // past zero counts: from -0.02 with a dt of 0.05 the step is 0.03.
    f32 step = old < 0 ? m_Clock : f32(dt);
    m_Phase += step;
    while (m_Phase > 0.6f) m_Phase -= 0.6f;
    if (m_Life >= 0) {
        // The fade takes 1 / (2 * factor) seconds: 0.5 s at factor 1, 0.25 s for a chain's bolts
        // at 2, and about 1.5 s for a field's sparks at 0.33.
        m_Life -= 2.0f * step * m_SpeedFactor;
        if (m_Life < 0) {
            if (dungeon) dungeon->RemoveObject(this, 0.3f);
            return;
        }
    }
    const f32 mx = m_VelX * step, my = m_VelY * step;
    // Below a speed of about 2.2 (the root of 5) the bolt gets a new random direction. This
    // frame's move was worked out above, so the new velocity counts from the next one.
    if (m_VelX * m_VelX + m_VelY * m_VelY < 5.0f) {
        const Vek::Point2D_f32 v = Rotate({0, 1}, Vek::RandFloat(0, kTwoPi));
        const f32 speed = BoltSpeed();
        m_VelX = v.m_X * speed;
        m_VelY = v.m_Y * speed;
    }
    if (dungeon && IsInGrid()) {
        // The move can take the bolt out of the grid. hold keeps the object alive for the test
        // that follows, and the return skips the rest for a bolt that has gone.
        Vek::RefPtr<KryDungObj> hold(this);
        dungeon->MoveObject(this, mx, my);
        if (!IsInGrid()) return;
    }
    // Only a bolt without a chain wanders: every 1 to 2 s it turns 45 to 90 degrees to one side at
    // the same speed. Chained bolts hold their line, so the chain can send the next one along it.
    if (!Chain()) {
        m_WanderTimer -= step;
        if (m_WanderTimer <= 0) {
            m_WanderTimer = Vek::RandFloat(1.0f, 2.0f);
            f32 a = Vek::RandFloat(kPi / 4, kPi / 2);
            if (Vek::GetRandomEngine().NextBool()) a = -a;
            const Vek::Point2D_f32 v = Rotate({m_VelX, m_VelY}, a);
            m_VelX = v.m_X;
            m_VelY = v.m_Y;
            char name[48];
            std::snprintf(name, sizeof(name), "sound_kry\\missile_elec%d.ogg",
                          Vek::GetRandomEngine().NextBool() ? 1 : 2);
            PlayAt(dungeon, name, m_X, m_Y, Vek::RandFloat(0.3f, 0.4f));
        }
    }
    // The fade starts on the one frame in which the clock passes m_DecayStart. The test for -1 is
    // exact because Launch writes that very value, and it leaves alone a bolt that a hit has
    // already set fading.
    if (old < m_DecayStart && m_DecayStart <= m_Clock && m_Life == -1.0f) m_Life = 1.0f;
}

void KryElectricBoltObj::HitEffect(KryDungeonBase* dungeon) {
    if (dungeon) dungeon->AddFxToObj(kHitEffect, this, true, true);
}

void KryElectricBoltObj::PlayHit(KryDungeonBase* dungeon, bool withEffect) {
    char name[48];
    std::snprintf(name, sizeof(name), "sound_kry\\missile_elec_h%u.ogg", Vek::GetRandomEngine().NextBelow(4) + 1);
    PlayAt(dungeon, name, m_X, m_Y, Vek::RandFloat(0.7f, 0.8f));
    if (withEffect) HitEffect(dungeon);
}

void KryElectricBoltObj::PlayDischarge(KryDungeonBase* dungeon) {
    const f32 volume = Vek::RandFloat(0.7f, 1.0f);
    PlayAt(dungeon, "sound_kry\\missile_elec_disp.ogg", m_X, m_Y, volume, Vek::RandFloat(0.9f, 1.1f));
}

void KryElectricBoltObj::Hurt(KryDungObj* other, KryDungeonBase* dungeon) {
    KryDamageRecord hit;
    hit.m_Amount = m_Damage;
    other->Damage(this, hit, dungeon, 0, 0);
}

// Acts only on leaving the active area, and then only with byWindow set. The chain is marked done
// so that it launches nothing more, but its other bolts fly on.
void KryElectricBoltObj::OnActiveAreaChange(bool active, bool byWindow) {
    if (active || !byWindow) return;
    if (KryElectricChainObj* chain = Chain()) chain->m_Done = true;
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent()) dungeon->RemoveObject(this, 1.0f);
}

s32 KryElectricBoltObj::OnWallCollision(KryDungeonBase* dungeon, f32 nx, f32 ny, bool) {
    if (IsFading()) return 0;
    PlayDischarge(dungeon);
    // A chained bolt doesn't bounce, whatever m_Bounces says: the chain sets all its flying bolts
    // fading, this one included.
    if (KryElectricChainObj* chain = Chain()) {
        chain->OnBoltHitWall(m_X, m_Y);
        return 0;
    }
    if (m_Bounces <= 0) {
        HitEffect(dungeon);
        m_Life = 1.0f;
        return 0;
    }
    const f32 speed = std::sqrt(m_VelX * m_VelX + m_VelY * m_VelY);
    const Vek::Point2D_f32 v = Unit(m_VelX, m_VelY);
    // Mirrors the direction about the wall's normal, which must have unit length, and keeps the
    // speed. Velocity (3, -4) against normal (0, 1) gives t = -0.8 and a new velocity of (3, 4).
    const f32 t = v.m_X * nx + v.m_Y * ny;
    m_VelX = speed * (v.m_X - 2 * t * nx);
    m_VelY = speed * (v.m_Y - 2 * t * ny);
    --m_Bounces;
    HitEffect(dungeon);
    return 0;
}

s32 KryElectricBoltObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    if (!other || (other->m_Flags & kDungObjMissilesPass) || other == m_Owner.Get() || IsFading()) return -1;
    // Keeps the bolt alive through the calls below, as its members are still used after the chain
    // and the struck object have reacted.
    Vek::RefPtr<KryDungObj> hold(this);
    KryElectricChainObj* chain = Chain();
    // The chain hears of the hit before damage is dealt, so it forks from the struck object as the
    // bolt found it. Containers, the hero and other objects can set off a fork just as monsters
    // do.
    if (chain) chain->OnBoltHit(dungeon, other);
    if (Vek::VekCast<KryMonsterObj>(other)) {
        // A free bolt hurts every monster it strikes, a chained one only in about half its hits;
        // effect, sound and fade come either way.
        if (!chain || Vek::GetRandomEngine().NextFloat01() < 0.5f) Hurt(other, dungeon);
        PlayHit(dungeon, true);
        m_Life = 1.0f;
        return -1;
    }
    if (auto* container = Vek::VekCast<KryContainerObj>(other)) {
        if (container->IsOpened()) return 1;
        Hurt(other, dungeon);
        PlayHit(dungeon, true);
        m_Life = 1.0f;
        return -1;
    }
    if (Vek::VekCast<KryPlayerObj>(other)) {
        // With card 2 ready the hero is spared the damage, but the bolt is still spent.
        if (!KryHero::IsCardReady(2)) Hurt(other, dungeon);
        PlayHit(dungeon, true);
        m_Life = 1.0f;
        return -1;
    }
    if (other == KryGolemObj::Get()) {
        Hurt(other, dungeon);
        PlayHit(dungeon, true);
        m_Life = 1.0f;
        return -1;
    }
    if (Vek::VekCast<KryIcicleObj>(other)) {
        Hurt(other, dungeon);
        m_Life = 1.0f;
        PlayHit(dungeon, false);
        return 1;
    }
    HitEffect(dungeon);
    m_Life = 1.0f;
    PlayDischarge(dungeon);
    return 1;
}

// Age is tested before the fade, so a bolt that strikes early stays small while its clock is under
// 0.5. Otherwise it grows in steps from 0.25 over 0.65 to 1, and shrinks to 0.75 and then 0.25 as
// m_Life passes 0.5.
f32 KryElectricBoltObj::DrawScale() const {
    if (m_Clock < 0.15f) return 0.25f;
    if (m_Clock < 0.5f) return 0.65f;
    if (!IsFading()) return 1.0f;
    return m_Life >= 0.5f ? 0.75f : 0.25f;
}

void KryElectricBoltObj::Draw(KryDungeonBase* dungeon) {
    if (m_Clock <= 0 || !m_Texture) return;
    const f32 s = DrawScale();
    const f32 y = m_Y / VerticalScale(dungeon) - 60.0f;
    // Six frames of 0.1 s each; the modulo covers a phase of exactly 0.6, which Update leaves in
    // place. At phase 0.35 the first sprite shows frame 3 and the second, a quarter turn round,
    // frame 0.
    const u32 frame = u32(m_Phase / 0.1f) % 6;
    const Vek::Color white(0xFFFFFFFFu);
    m_Texture->DrawSprite(m_X, y, kFirstFrame + frame, m_Rotation, s, s, 0, white);
    m_Texture->DrawSprite(m_X, y, kFirstFrame + (frame + 3) % 6, m_Rotation + kPi / 2, s, s, 0, white);
}

bool KryElectricBoltObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_VelX).F32(m_VelY).F32(m_Clock).F32(m_Life).F32(m_Rotation).F32(m_WanderTimer).F32(m_SpeedFactor);
    // Records up to version 8 hold no decay start, so reading one here would shift every field
    // behind it; the member then keeps the value it had.
    if (RecordVersion(dungeon) > 8) io.F32(m_DecayStart);
    io.U8(m_Damage);
    if (!io.Ok()) return false;
    // A bolt that is not fading lives until its decay starts, so its clock,
    // life and speed are the game's own.
    if (!KrySavedRange(io.Loading(), "KryElectricBoltObj::Serialize")
             .Place("velocity x", m_VelX)
             .Place("velocity y", m_VelY)
             .Real("clock", m_Clock, -kLongestDelay, kLongestLife)
             .Real("life", m_Life, -1.0f, 1.0f)
             .Real("speed factor", m_SpeedFactor, 0, kFastest)
             .Real("decay start", m_DecayStart, 0, kLongestDelay)
             .Real("wander timer", m_WanderTimer, -kLongestLife, kLongestLife)
             .Ok())
        return false;
    // The texture isn't in the record, and Draw shows nothing without it.
    if (io.Loading()) m_Texture = LoadBoltTexture();
    return SerializeRef(dungeon, ser, m_Owner) && SerializeRef(dungeon, ser, m_Chain);
}

// ---- chain --------------------------------------------------------------------

KryElectricChainObj::KryElectricChainObj() {
    m_Radius = 40.0f;
    m_Flags = 0x900;
}

void* KryElectricChainObj::operator new(size_t) { return ChainPool().Allocate(); }

void KryElectricChainObj::operator delete(void* p) { ChainPool().Free(p); }

// The link is set before the bolt enters the dungeon, so whatever it meets there finds it chained.
// Appending keeps m_Bolts in order of launch, by which Update tells the newest from the oldest.
// With no owner given, the owner test in OnObjectCollision spares nobody.
KryElectricBoltObj* KryElectricChainObj::LaunchBolt(KryDungeonBase* dungeon, f32 dx, f32 dy) {
    Vek::RefPtr<KryElectricBoltObj> bolt(new KryElectricBoltObj);
    bolt->Launch(4.0f, 1, 2, nullptr, 2.0f, m_StartX, m_StartY, dx, dy);
    bolt->m_Chain.Reset(this);
    m_Bolts.emplace_back(bolt.Get());
    if (dungeon) dungeon->AddObject(bolt.Get(), false);
    return bolt.Get();
}

void KryElectricChainObj::Start(s32 hops, f32 x, f32 y, f32 dx, f32 dy) {
    m_StartX = x;
    m_StartY = y;
    m_Done = false;
    m_Hops = hops;
    m_Emitted = 0;
    LaunchBolt(KryDungeonBase::GetCurrent(), dx, dy);
}

// Bolts already fading are left out, as setting them to 1 again would start their fade over.
void KryElectricChainObj::StopBolts() {
    for (const Vek::WeakPtr<KryDungObj>& h : m_Bolts)
        if (auto* bolt = Vek::VekCast<KryElectricBoltObj>(h.Get()); bolt && bolt->m_Life == -1.0f) bolt->m_Life = 1.0f;
}

void KryElectricChainObj::OnBoltHitWall(f32, f32) {
    m_Done = true;
    StopBolts();
}

// obj must not be null: an entry whose object has gone reads as null and would match. OnBoltHit
// rules that out first.
bool KryElectricChainObj::HasStruck(const KryDungObj* obj) const {
    return std::any_of(m_Struck.begin(), m_Struck.end(),
                       [obj](const Vek::WeakPtr<KryDungObj>& h) { return h.Get() == obj; });
}

// Forks at most once per chain, as m_Done is set before anything is launched. Each fork has one
// hop less: 3 hops can give two chains of 2 and then four of 1, which don't fork, so 7 chains in
// all. This chain's other bolts aren't stopped and fly on to their own end.
bool KryElectricChainObj::OnBoltHit(KryDungeonBase* dungeon, KryDungObj* struck) {
    KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!struck || HasStruck(struck) || !player || m_Hops == 1 || m_Done) return false;
    m_Done = true;
    std::vector<Vek::WeakPtr<KryDungObj>> candidates;
    dungeon->CollectMonsterRefsInRadius(struck->m_X, struck->m_Y, kBranchRadius, kDungObjNeverTarget, candidates);
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const Vek::WeakPtr<KryDungObj>& h) {
                                        auto* m = Vek::VekCast<KryMonsterObj>(h.Get());
                                        return !m || m == struck || m->IsDead() || !m->CanBeTargeted() || HasStruck(m);
                                    }),
                     candidates.end());
    const Vek::Point2D_f32 from = struck->GetPos();
    // A monster chosen for the first branch is erased, so the second aims at another one; once the
    // candidates run out, a branch goes off in a random direction.
    for (int branch = 0; branch < 2; ++branch) {
        Vek::Point2D_f32 d;
        if (!candidates.empty()) {
            const u32 i = Vek::GetRandomEngine().NextBelow(u32(candidates.size()));
            KryDungObj* aim = candidates[i].Get();
            d = Unit(aim->m_X - from.m_X, aim->m_Y - from.m_Y);
            candidates.erase(candidates.begin() + i);
        } else {
            const f32 a = Vek::RandFloat(0, kTwoPi);
            d = {std::cos(a), std::sin(a)};
        }
        Vek::RefPtr<KryElectricChainObj> next(new KryElectricChainObj);
        next->SetPos(player->m_X, player->m_Y);
        // The new bolt starts at the struck object's position, and this entry stops the new chain
        // from forking on that object again. Earlier ones aren't handed on, so a later hop may
        // return to them.
        next->m_Struck.emplace_back(struck);
        next->m_StartX = from.m_X;
        next->m_StartY = from.m_Y;
        next->m_Hops = m_Hops - 1;
        next->LaunchBolt(dungeon, d.m_X, d.m_Y);
        dungeon->AddObject(next.Get(), false);
    }
    char name[48];
    std::snprintf(name, sizeof(name), "sound_kry\\missile_elec%d.ogg", Vek::GetRandomEngine().NextBool() ? 1 : 2);
    PlayAt(dungeon, name, m_X, m_Y, Vek::RandFloat(0.8f, 0.9f));
    return true;
}

void KryElectricChainObj::Update(VekTime, KryDungeonBase* dungeon) {
    // What is gone, or is no bolt (a saved level may name anything), drops out.
    for (size_t i = m_Bolts.size(); i-- > 0;)
        if (!Vek::VekCast<KryElectricBoltObj>(m_Bolts[i].Get())) m_Bolts.erase(m_Bolts.begin() + s32(i));
    // The loop above left nothing but live bolts, which the static casts here and below rely on.
    const s32 live = s32(m_Bolts.size());
    auto* newest = live ? static_cast<KryElectricBoltObj*>(m_Bolts.back().Get()) : nullptr;
    if (!m_Done && live >= 1 && live < m_Hops &&
        newest->m_VelX * newest->m_VelX + newest->m_VelY * newest->m_VelY < 1.0f) {
        m_Done = true;
        StopBolts();
    }
    // The next bolt leaves the start once the newest is more than 60 units away (3600 is 60
    // squared), along the oldest one's course. m_Emitted doesn't count the first bolt, while live
    // holds a chain of 3 hops to 3 bolts at a time; with 1 hop the first bolt stays alone.
    if (!m_Done && live >= 1 && m_Emitted < m_Hops && live < m_Hops) {
        const f32 dx = newest->m_X - m_StartX, dy = newest->m_Y - m_StartY;
        if (dx * dx + dy * dy > 3600.0f) {
            auto* oldest = static_cast<KryElectricBoltObj*>(m_Bolts.front().Get());
            const Vek::Point2D_f32 d = Unit(oldest->m_VelX, oldest->m_VelY);
            LaunchBolt(dungeon, d.m_X, d.m_Y);
            ++m_Emitted;
        }
    }
    // Until it is done and its last bolt has dropped out, the chain stays in the dungeon and
    // follows the hero. With no hero it stops its bolts and goes, and they finish fading without
    // it.
    if (!m_Done || !m_Bolts.empty()) {
        if (KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr) {
            if (IsInGrid()) dungeon->MoveObject(this, player->m_X - m_X, player->m_Y - m_Y);
            return;
        }
        m_Done = true;
        StopBolts();
    }
    if (dungeon) dungeon->RemoveObject(this, 0);
}

bool KryElectricChainObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_StartX).F32(m_StartY).S32(m_Hops).Bool(m_Done);
    if (!io.Ok() || !SerializeRefList(dungeon, io, m_Bolts) || !SerializeRefList(dungeon, io, m_Struck)) return false;
    // The count comes after both lists in the record. It can't pass m_Hops, because Update adds to
    // it only while it is lower.
    if (!io.S32(m_Emitted).Ok()) return false;
    // Each hop that strikes forks in two chains of one hop less.
    return KrySavedRange(io.Loading(), "KryElectricChainObj::Serialize")
        .Int("hops", m_Hops, 0, kMostHops)
        .Int("bolts emitted", m_Emitted, 0, m_Hops)
        .Place("start x", m_StartX)
        .Place("start y", m_StartY)
        .Ok();
}

// ---- field --------------------------------------------------------------------

KryElectricField::KryElectricField() { m_Flags = 0x14840; }

void KryElectricField::Setup(f32 radius, f32 duration, f32 interval, f32 firstSpark, f32 x, f32 y) {
    SetPos(x, y);
    m_FieldRadius = radius;
    m_Duration = duration;
    m_Interval = interval;
    m_SparkTimer = firstSpark;
    m_Elapsed = 0;
}

// Tries up to four random points and gives up for this turn if none is on the floor. The radius is
// drawn evenly, so sparks crowd towards the middle: half the draws fall in the inner quarter of
// the area.
void KryElectricField::SpawnSpark(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 a = Vek::RandFloat(0, kTwoPi);
    for (int i = 0; i < 4; ++i) {
        const f32 r = Vek::RandFloat(0, m_FieldRadius), b = Vek::RandFloat(0, kTwoPi);
        const f32 x = m_X - r * std::sin(b), y = m_Y + r * std::cos(b);
        if (!dungeon->IsPointOnFloor(x, y)) continue;
        Vek::RefPtr<KryElectricBoltObj> bolt(new KryElectricBoltObj);
        // With no bounces the first wall ends the spark. If it hits nothing it starts fading after
        // 0.25 s and lasts about 1.8 s in all.
        bolt->Launch(0.25f, 1, 0, nullptr, 0.33f, x, y, -std::sin(a), std::cos(a));
        dungeon->AddObject(bolt.Get(), false);
        return;
    }
}

void KryElectricField::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_SparkTimer -= dt;
    if (m_SparkTimer <= 0) {
        SpawnSpark(dungeon);
        // The wait varies between half and one and a half times the interval. However long dt is,
        // one call spawns at most one spark, and the time overrun is dropped.
        m_SparkTimer = Vek::RandFloat(0.5f * m_Interval, 1.5f * m_Interval);
    }
    m_Elapsed += dt;
    // Sparks already launched belong to the dungeon and outlive the field.
    if (m_Elapsed >= m_Duration && dungeon) dungeon->RemoveObject(this, 0);
}

// ---- creation -----------------------------------------------------------------

KryElectricChainObj* KryStartElectricChain(KryDungeonBase* dungeon, s32 hops, f32 x, f32 y, f32 dx, f32 dy) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryElectricChainObj> chain(new KryElectricChainObj);
    // The chain itself sits on the hero, while its bolts start from x and y.
    if (KryDungObj* player = dungeon->GetPlayerObj()) chain->SetPos(player->m_X, player->m_Y);
    chain->m_StartX = x;
    chain->m_StartY = y;
    chain->m_Hops = hops;
    chain->LaunchBolt(dungeon, dx, dy);
    // A refused chain is freed on return. Its bolt, already launched, then finds no chain and
    // flies on as a free one that wanders and bounces.
    return dungeon->AddObject(chain.Get(), false) ? chain.Get() : nullptr;
}

KryElectricField* KryStartElectricField(KryDungeonBase* dungeon, f32 x, f32 y) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryElectricField> field(new KryElectricField);
    // Radius 250 for 3 s with a mean wait of 0.125 s, which makes about 24 tries for a spark when
    // frames are short.
    field->Setup(250.0f, 3.0f, 0.125f, 0.125f, x, y);
    return dungeon->AddObject(field.Get(), false) ? field.Get() : nullptr;
}
