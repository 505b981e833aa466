/*
 * Runs the hero's death rage for the three classes, from the first tick through the slowed world
 * to the removal of the controller. A controller is given its hero by SetPlayer, starts its attack
 * on the first Update and follows her while it holds her. EndForPlayer drops the hero reference,
 * and an empty reference is what switches Update to its second phase, in which the level's speed
 * returns to 1 and the controller removes itself. The warrior and the rogue end by elapsed time,
 * while the mage is released by a lightning ball that reaches the end of its path.
 */
#include "game/spells/kry_death_rage.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/movers/teleport_movers.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_spell_kit.h"
#include "game/spells/kry_spell_support.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#define KRY_RAGE_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())

VEK_IMPLEMENT_CLASS(KryDeathrageCtrlBase, "KryDeathrageCtrlBase",
                    Vek::ClassSpec<KryDeathrageCtrlBase>().Base<KryDungObj>())
KRY_RAGE_CLASS(KryDeathrageWarriorCtrlObj, KryDeathrageCtrlBase)
KRY_RAGE_CLASS(KryDeathrageRogueCtrlObj, KryDeathrageCtrlBase)
KRY_RAGE_CLASS(KryDeathrageMageCtrlObj, KryDeathrageCtrlBase)
KRY_RAGE_CLASS(KryMageBallCtrlObj, KryDungObj)

using namespace KrySpells;

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;

// Used by both ways out of the rage, the destructor and EndForPlayer, so that they give a shield
// of the same length.
f32 ImmuneSpan() { return CachedDungeonValue("death_rage_immune_span", 2.0f); }

// A rage slows the level's time until it ends, a few seconds after it
// starts (the rage's elapsed time starts at -1 or 0).
constexpr f32 kLongestRage = 60.0f;

// Checks the two times of a saved rage. The lower bound of -1 admits a rogue controller saved
// before its first tick, and elapsed may reach twice the limit of end because the fade-out runs on
// after the end time.
bool RageTimes(bool loading, const char* record, f32 elapsed, f32 end) {
    return KrySavedRange(loading, record)
        .Real("elapsed", elapsed, -1.0f, 2 * kLongestRage)
        .Real("end", end, 0, kLongestRage)
        .Ok();
}

}  // namespace

namespace Kry {

f32 GetRageTimeFactor(f32 u) { return 1.0f - 0.85f * EaseInOutQuad(std::clamp(u, 0.0f, 1.0f)); }

u8 GetRageRank() { return KryHero::LevelTier(KryHero::Level()); }

}  // namespace Kry

// ---- common ------------------------------------------------------------------------------

KryDeathrageCtrlBase::KryDeathrageCtrlBase() {
    m_Flags = 0x2940;
    m_Radius = 20.0f;
}

// After a normal end this does nothing to the hero, because EndForPlayer has already emptied
// m_Player and GetPlayer returns null.
KryDeathrageCtrlBase::~KryDeathrageCtrlBase() {
    // Destroyed while the rage still holds the hero (the level is left): she
    // stands again with her shield.
    if (KryPlayerObj* player = GetPlayer(); player && player->m_State == KryPlayerObj::kStateDeathRage) {
        // SetState can refuse the change. The state is then written directly, so that the hero is
        // not left in the rage state without a controller.
        if (!player->SetState(0.2f, KryPlayerObj::kStateStanding)) player->m_State = KryPlayerObj::kStateStanding;
        if (KryCharacter* ch = KryHero::Character()) ch->StartDivineShield(ImmuneSpan());
    }
    m_Player.Reset();
    FadeRageLight();
}

// Starts the controller at the hero's drawn position, the same one Follow tracks later. If the
// object is not a player, the reference stays empty and the position is left alone.
void KryDeathrageCtrlBase::SetPlayer(KryDungObj* player) {
    m_Player.Reset(Vek::VekCast<KryPlayerObj>(player));
    if (KryPlayerObj* p = GetPlayer()) {
        const Vek::Point2D_f32 at = p->GetRenderPos();
        SetPos(at.m_X, at.m_Y);
    }
}

// Null once the hero is gone or has been released. The Update methods read that as the sign that
// the attack is over, so m_Player must not be cleared before then.
KryPlayerObj* KryDeathrageCtrlBase::GetPlayer() const { return Vek::VekCast<KryPlayerObj>(m_Player.Get()); }

// The saved record holds only the link from controller to hero. The link back and the hero's state
// are set again here, since EndForPlayer and the destructor test them before they let her go.
void KryDeathrageCtrlBase::OnLoaded(KryDungeonBase*) {
    if (KryPlayerObj* player = GetPlayer()) {
        player->m_DeathRageCtrl.Reset(this);
        player->m_State = KryPlayerObj::kStateDeathRage;
    }
}

// MoveObject takes an offset, not a position. Differences up to a squared distance of 0.1, about
// 0.32 units, are ignored, which spares the grid a move for tiny changes.
void KryDeathrageCtrlBase::Follow(KryDungeonBase* dungeon) {
    KryPlayerObj* player = GetPlayer();
    if (!player || !dungeon || !IsInGrid()) return;
    const Vek::Point2D_f32 at = player->GetRenderPos();
    if (DistSq(at, GetPos()) > 0.1f) dungeon->MoveObject(this, at.m_X - m_X, at.m_Y - m_Y);
}

void KryDeathrageCtrlBase::CreateRageLight(KryDungeonBase* dungeon) {
    KryPlayerObj* player = GetPlayer();
    if (!player || !dungeon) return;
    Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj());
    light->Init(0.5f, -1.0f, 0.5f, 1.0f, Vek::Color(0xFFC0FFFFu));
    // The light is kept out of the saved level; it belongs to the running rage and is not among
    // the references the controllers serialize.
    light->m_Flags &= ~u32(kDungObjSerializable);
    light->m_Flags |= kDungObjIgnoreGameSpeed;
    light->AttachToObj(player, true);
    // m_Light is only a weak reference, so it is set once the dungeon has accepted the light.
    // Until then the local reference keeps the light alive.
    if (dungeon->AddObject(light.Get(), false)) m_Light.Reset(light.Get());
}

// Can be called repeatedly: the first call empties m_Light and later ones find nothing. The Update
// methods rely on this and call it on every tick after the hero's release.
void KryDeathrageCtrlBase::FadeRageLight() {
    if (auto* light = Vek::VekCast<KryLightFXObj>(m_Light.Get())) light->SetDuration(0);
    m_Light.Reset();
}

// Callers that have already sent the notification themselves, the rogue's and the mage's Finish,
// pass false so that it is not sent twice.
void KryDeathrageCtrlBase::EndForPlayer(bool notify) {
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    if (notify && hooks.m_AddDeathRageNotification) hooks.m_AddDeathRageNotification();
    if (KryPlayerObj* player = GetPlayer()) {
        // In a cinematic the state change waits for nothing: the rage is over.
        if (!player->SetState(0.2f, KryPlayerObj::kStateStanding) && player->m_State == KryPlayerObj::kStateDeathRage)
            player->m_State = KryPlayerObj::kStateStanding;
        // Clears the hero's link only if it still points here, so that another controller's link
        // is left intact.
        if (player->m_DeathRageCtrl.Get() == this) player->m_DeathRageCtrl.Reset();
    }
    if (KryCharacter* ch = KryHero::Character()) ch->StartDivineShield(ImmuneSpan());
    // Comes after the last use of GetPlayer in this method, and moves Update to its fade-out from
    // the next tick on.
    m_Player.Reset();
    FadeRageLight();
}

// The factor stays on the level until it is written again, so each Update writes 1 just before it
// removes its controller.
void KryDeathrageCtrlBase::SetTimeFactor(KryDungeonBase* dungeon, f32 factor) {
    if (dungeon) dungeon->m_GameSpeedFactor = factor;
}

// ---- warrior -------------------------------------------------------------------------------

void KryDeathrageWarriorCtrlObj::StartSmash(KryDungeonBase* dungeon) {
    // The rank s of 0..3 gives b = -0.25, 0, 0.25 or 0.5, which shifts the whole timeline: a
    // higher rank lands later. At rank 3 the landing comes at 1.9375 s and the first shockwave at
    // 2.0 s.
    const u8 s = Kry::GetRageRank();
    const f32 b = (f32(s) - 1.0f) * 0.25f;
    KryPlayerObj* player = GetPlayer();
    CreateRageLight(dungeon);
    // Without an animated body there is no jump, and the countdown keeps its -1, so the landing
    // part of Update does not run.
    if (player && player->m_HierInst) {
        m_LandingCountdown = b + 1.4375f;
        auto* smash = new KrySmashMover(100.0f + 15.0f * f32(s), b + 1.0f, 0.5f);
        player->m_HierInst->InsertMover(smash, false);
    }
    if (KryDungObj* decal =
            dungeon->AddDecalOnPos(GetPos(), s <= 1 ? DECAL_CRATER : DECAL_CRATER_BIG, 10.0f, b + 1.5f, true, false))
        decal->m_Flags |= kDungObjIgnoreGameSpeed;
    f32 delay = b + 1.5f;
    // Each call sends one shockwave at the current delay and moves the delay on by 0.25 s.
    // m_EndTime is overwritten each time, so the rage ends with the last wave: at rank 3 the waves
    // come at 2.0, 2.25 and 2.5 s, and m_EndTime is 2.5.
    auto wave = [&](u8 kind, u8 damage) {
        Shockwave(dungeon, kind, 4, 0, damage, 2, delay, 50.0f * f32(s), 0, GetPos(), player);
        m_EndTime = delay;
        delay += 0.25f;
    };
    if (s >= 2) wave(0, 0);
    if (s == 3) wave(11, 2);
    wave(s <= 1 ? 14 : 15, s <= 1 ? 0 : 2);
    if (player)
        if (KryDungObj* fx = dungeon->AddFxToObj("effects\\deathrage_war_fx.vek", player, true, false, 0.0f, false)) {
            if (auto* part = Vek::VekCast<KryPartFXObj>(fx)) {
                part->m_AutoRelease = true;
                part->m_LocalSpace = true;
            }
            fx->m_Flags = (fx->m_Flags & ~u32(0x8)) | 0x12000u;
        }
    if (auto discharge = KryGetPlayerHooks().m_PlayDeathRageDischarge) discharge();
}

void KryDeathrageWarriorCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // An elapsed time of 0 marks a rage that has not begun.
    if (m_Elapsed <= 0) {
        StartSmash(dungeon);
        // Makes the elapsed time positive even on an empty tick; otherwise the next Update would
        // start the smash a second time.
        if (dt <= 0) dt = 0.001f;
    }
    if (m_LandingCountdown > 0) {
        m_LandingCountdown -= dt;
        // Reached in the one tick that takes the countdown from above zero to zero or below;
        // afterwards the outer test fails.
        if (m_LandingCountdown <= 0) {
            KryPlayerObj* player = GetPlayer();
            const Vek::Point2D_f32 at =
                player ? player->GetPos() : Vek::Point2D_f32{f32(dungeon->m_CameraX), f32(dungeon->m_CameraY)};
            dungeon->AddEarthshake(0.5f);
            dungeon->PlayDungSoundByName("sound_kry\\land.ogg", 0, at.m_X, at.m_Y, 1.0f, 1.0f);
            dungeon->PlayDungSoundByName("voices\\war_jump.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            if (player && player->m_HierInst) {
                const f32 s = f32(Kry::GetRageRank());
                player->m_HierInst->InsertMover(new KryJumpFlexMover(0.2f + 0.025f * s, 1.125f - 0.125f * s, true, 0),
                                                false);
            }
        }
    }
    m_Elapsed += dt;
    const f32 t = m_Elapsed;
    if (GetPlayer()) {
        Follow(dungeon);
        // The slowdown takes the first half second: 2t reaches 1 at t = 0.5 and the factor then
        // stays at 0.15.
        SetTimeFactor(dungeon, Kry::GetRageTimeFactor(std::min(2.0f * t, 1.0f)));
        if (t >= m_EndTime) EndForPlayer();
        return;
    }
    FadeRageLight();
    // The time since the end runs the same curve backwards for one second: at d = 0.5 the factor
    // is back at 0.575.
    const f32 d = t - m_EndTime;
    if (d < 1.0f) {
        SetTimeFactor(dungeon, Kry::GetRageTimeFactor(1.0f - d));
        return;
    }
    // The last fading tick usually leaves the factor a little below 1, so the exact value is
    // written before the controller goes.
    SetTimeFactor(dungeon, 1.0f);
    dungeon->RemoveObject(this, 0);
}

bool KryDeathrageWarriorCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    // The fields carry no names here, so reading depends on the same order as writing. The times
    // are checked last, when both have been read.
    Vek::BlockIO io(ser);
    io.F32(m_Elapsed).F32(m_EndTime);
    return io.Ok() && KrySpellKit::SerializeRef(dungeon, ser, m_Player) &&
           RageTimes(io.Loading(), "KryDeathrageWarriorCtrlObj::Serialize", m_Elapsed, m_EndTime);
}

// ---- rogue ---------------------------------------------------------------------------------

void KryDeathrageRogueCtrlObj::SpinAndShoot(KryDungeonBase* dungeon, f32 dt) {
    // The volley waits 0.5 s and then sweeps one full turn in 0.75 s. 32 directions are spread
    // over the turn, and each call shoots those the sweep has passed during this tick.
    const f32 t = m_Elapsed;
    if (t < 0.5f) return;
    KryPlayerObj* player = GetPlayer();
    const u8 rank = Kry::GetRageRank();
    u8 kind = 0;
    // Drawn once per call, so at rank 2 all the missiles of one tick share a kind from 1 to 3.
    if (rank == 2) kind = u8(1 + RandBelow(3));
    if (rank == 3) kind = 4;
    // g is the unbounded progress of the sweep and h the same capped at 1. The lower edge of the
    // tick's window needs g: after the sweep it lies at 1 or more and nothing further is shot.
    const f32 g = (t - 0.5f) / 0.75f, h = std::min(g, 1.0f);
    // At least 1, because count is used below as a divisor and in a remainder.
    const s32 count = player && player->m_HierInst && player->m_HierInst->GetHierarchy()
                          ? std::max(1, player->m_HierInst->GetHierarchy()->m_DirectionCount)
                          : 16;
    // Turns the starting direction into a fraction of a turn, with direction 0 at -135 degrees.
    // Direction 4 of 16 gives 0.25 - 0.375 = -0.125, or -45 degrees.
    const f32 l = f32(m_StartDirection) / f32(count) - 0.375f;
    for (s32 i = 0; i < 32; ++i) {
        const f32 m = f32(i) / 32.0f;
        // With dt = 0.075 and t = 0.65 the progress goes from 0.1 to 0.2, so directions 4, 5 and 6
        // (0.125, 0.156 and 0.188) are shot in this tick.
        if (m <= g - dt / 0.75f) continue;
        if (m >= h) break;
        const f32 a = (m + l) * 2.0f * kPi;
        const Vek::Point2D_f32 u{std::cos(a), std::sin(a)};
        Vek::RefPtr<KryMissileObj> missile(new KryMissileObj());
        missile->ShootFrom(player, kind, 1, true, 0, 0, 1.0f, {m_X + u.m_X, m_Y + u.m_Y});
        missile->m_Flags |= kDungObjIgnoreGameSpeed;
        missile->m_LastTargetPoint = {m_X + 500.0f * u.m_X, m_Y + 500.0f * u.m_Y};
        missile->m_SeekTimer = 0.2f;
        dungeon->AddObject(missile.Get(), false);
    }
    // The hero turns with the sweep. With 16 directions, a start of 4 and h = 0.5 she faces (8 +
    // 4) % 16 = 12; at h = 1 she is back at 4.
    if (player && player->m_HierInst)
        player->SetFacing(u8(((s32(f32(count) * h + 0.375f)) + m_StartDirection) % count));
}

void KryDeathrageRogueCtrlObj::Finish(KryDungeonBase* dungeon) {
    const u8 level = KryHero::Level();
    // The bigger shockwave is certain from level 35, an even chance at levels 20 to 34 and ruled
    // out below that.
    const bool big = level >= 35 || (level >= 20 && RandBelow(100) < 50);
    KryPlayerObj* player = GetPlayer();
    Shockwave(dungeon, big ? 15 : 14, 4, 0, 1, 2, 0, 0, 200.0f, GetPos(), player);
    dungeon->AddEarthshake(0.5f);
    if (auto notify = KryGetPlayerHooks().m_AddDeathRageNotification) notify();
    if (player && player->m_HierInst) {
        player->SetFacing(m_StartDirection);
        const f32 s = f32(Kry::GetRageRank());
        player->m_HierInst->InsertMover(new KryJumpFlexMover(0.175f + 0.025f * s, 1.125f - 0.125f * s, true, 0),
                                        false);
    }
    // Called last because it releases the hero; the notification has already been sent above.
    EndForPlayer(false);
}

void KryDeathrageRogueCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    KryPlayerObj* player = GetPlayer();
    // The negative starting value marks a rage that has not begun. Setting it to 0 here makes this
    // block run once.
    if (m_Elapsed < 0) {
        m_StartDirection = player && player->m_HierInst ? player->m_HierInst->GetCurrentDir() : 0;
        // Equals the jump's three times below, 0.5 + 0.75 + 0.125. SpinAndShoot uses the same 0.5
        // s wait and 0.75 s sweep, so these numbers have to change together.
        m_Duration = 1.375f;
        m_Elapsed = 0;
        CreateRageLight(dungeon);
        if (player && player->m_HierInst) {
            auto* jump = new KryJumpFloatMover(30.0f + 5.0f * f32(Kry::GetRageRank()), 0.5f, 0.75f, 0.125f);
            player->m_HierInst->InsertMover(jump, false);
        }
    }
    m_Elapsed += dt;
    const f32 t = m_Elapsed;
    if (player) {
        Follow(dungeon);
        SetTimeFactor(dungeon, Kry::GetRageTimeFactor(std::clamp(2.0f * t, 0.0f, 1.0f)));
        // Tests the time before this tick, so the tick that crosses the end still shoots. A first
        // tick of 2 s therefore fires the whole volley, and Finish follows on the next one.
        if (t - dt <= m_Duration)
            SpinAndShoot(dungeon, dt);
        else
            Finish(dungeon);
        return;
    }
    FadeRageLight();
    const f32 d = t - m_Duration;
    if (d < 1.0f) {
        SetTimeFactor(dungeon, Kry::GetRageTimeFactor(1.0f - d));
        return;
    }
    SetTimeFactor(dungeon, 1.0f);
    dungeon->RemoveObject(this, 0);
}

bool KryDeathrageRogueCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_Elapsed).F32(m_Duration).U8(m_StartDirection);
    // Keeps a loaded direction within 0..15 whatever the byte holds; 0x13 becomes 3.
    if (io.Loading()) m_StartDirection &= 0x0F;
    return io.Ok() && KrySpellKit::SerializeRef(dungeon, ser, m_Player) &&
           RageTimes(io.Loading(), "KryDeathrageRogueCtrlObj::Serialize", m_Elapsed, m_Duration);
}

// ---- mage ----------------------------------------------------------------------------------

void KryDeathrageMageCtrlObj::Finish() {
    // Every ball that completes its path calls this, and m_Ended lets only the first call through.
    if (m_Ended) return;
    if (auto notify = KryGetPlayerHooks().m_AddDeathRageNotification) notify();
    // Turns the vanishing around so that the hero reappears. The mover is held weakly and may
    // already be gone.
    if (auto* mover = Vek::VekCast<KryMageElectroDisappear>(m_Mover.Get())) mover->m_Back = true;
    if (GetPlayer()) {
        EndForPlayer(false);
    } else {
        m_Player.Reset();
    }
    m_Ended = 1;
}

void KryDeathrageMageCtrlObj::CastLightning(KryDungeonBase* dungeon) {
    KryPlayerObj* player = GetPlayer();
    if (!player) return;
    std::vector<KryDungObj*> candidates;
    for (KryDungObj* o : ObjectsWithin(dungeon, player->GetPos(), 450.0f, false))
        if ((KryAs<KryIMonster>(o) && IsTargetableMonster(o)) || IsIntactContainer(o)) candidates.push_back(o);
    // Shuffles the candidates evenly by swapping each entry, from the last down, with a random one
    // at or before it.
    for (size_t i = candidates.size(); i > 1; --i) std::swap(candidates[i - 1], candidates[RandBelow(u32(i))]);
    // One, three, five or seven balls for ranks 0 to 3, with the full circle divided into n equal
    // sectors of width w.
    const s32 n = 2 * s32(Kry::GetRageRank()) + 1;
    const f32 w = 2.0f * kPi / f32(n);
    // Stays infinite if no ball could be added, and the scaling at the end is then skipped.
    f32 slowest = std::numeric_limits<f32>::infinity();
    std::vector<KryMageBallCtrlObj*> balls;
    std::vector<Vek::RefPtr<KryMageBallCtrlObj>> held;
    static const char* kSounds[5] = {"sound_kry\\lightning.ogg", "sound_kry\\lightning\\lightning0.ogg",
                                     "sound_kry\\lightning\\lightning1.ogg", "sound_kry\\lightning\\lightning2.ogg",
                                     "sound_kry\\lightning\\lightning3.ogg"};
    for (s32 i = 0; i < n; ++i) {
        Vek::RefPtr<KryMageBallCtrlObj> ball(new KryMageBallCtrlObj());
        ball->SetPos(m_X, m_Y);
        ball->CreateEffects(dungeon);
        if (!dungeon->AddObject(ball.Get(), false)) continue;
        f32 length = 0;
        ball->m_Path.push_back(player->GetPos());
        for (const char* sound : kSounds) PlayAt(dungeon, sound, player->GetPos());
        for (s32 j = s32(candidates.size()) - 1; j >= 0 && j < 3; --j) {
            KryDungObj* c = candidates[size_t(j)];
            const Vek::Point2D_f32 d = Unit({c->m_X - player->m_X, c->m_Y - player->m_Y});
            const f32 theta = std::atan2(-d.m_X, d.m_Y) + kPi;
            if (f32(i) * w < theta && theta <= f32(i + 1) * w) {
                ball->AddPathPoint(c->GetPos(), length);
                candidates.erase(candidates.begin() + j);
            }
        }
        // Fills the path with random points until it has four, counting the hero's position at the
        // front.
        while (ball->m_Path.size() < 4) {
            f32 r = Rand(100.0f, 500.0f), a = Rand(f32(i) * w, f32(i + 1) * w);
            Vek::Point2D_f32 off{-std::sin(a) * r, std::cos(a) * r};
            f32 c = 600.0f;
            // Looks up to 20 times for a point on the floor. The greatest distance shrinks from
            // 800 to 230 over the retries, which draws the search in towards the hero. If all
            // fail, the last point is used although it is off the floor.
            for (s32 k = 0; k < 20 && !dungeon->IsPointOnFloor(m_X + off.m_X, m_Y + off.m_Y); ++k, c -= 30.0f) {
                r = Rand(100.0f, c + 200.0f);
                a = Rand(f32(i) * w, f32(i + 1) * w);
                off = {-std::sin(a) * r, std::cos(a) * r};
            }
            ball->AddPathPoint({m_X + off.m_X, m_Y + off.m_Y}, length);
        }
        // Closes the path at the hero; reaching this last point is what makes the ball call
        // Finish.
        ball->AddPathPoint(player->GetPos(), length);
        // A quarter of the path's length per second, so balls with paths of different length all
        // need about four seconds and come home together.
        ball->m_Speed = length * 0.25f;
        slowest = std::min(slowest, ball->m_Speed);
        balls.push_back(ball.Get());
        held.push_back(ball);
    }
    // Raises the slowest ball to 400 and all others by the same factor, which keeps their arrival
    // together. Paths of 1200 and 2000 give speeds of 300 and 500, then 400 and 667, and both take
    // 3 s. The test for zero guards the division.
    if (slowest < 400.0f && slowest > 0)
        for (KryMageBallCtrlObj* b : balls) b->m_Speed *= 400.0f / slowest;
}

void KryDeathrageMageCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->GetPlayerObj()) return;
    KryPlayerObj* player = GetPlayer();
    if (m_Elapsed <= 0) {
        m_Duration = 4.0f;
        CreateRageLight(dungeon);
        if (player && player->m_HierInst) player->m_HierInst->InsertMover(new KrySmashMover(100.0f, 0.5f, 0.5f), false);
        if (dt <= 0) dt = 0.001f;
    }
    // The times before and after the tick are both kept, so that a step runs in the one tick that
    // crosses its moment, however long that tick is.
    const f32 p = m_Elapsed;
    m_Elapsed += dt;
    const f32 t = m_Elapsed;
    if (player) {
        Follow(dungeon);
        SetTimeFactor(dungeon, Kry::GetRageTimeFactor(std::min(2.0f * t, 1.0f)));
        // Time alone does not release the hero here. She stays held until a ball calls Finish.
        if (t >= m_Duration) return;
        if (p <= 0.9f && t > 0.9f) CastLightning(dungeon);
        if (p <= 1.0f && t > 1.0f && player->m_HierInst) {
            auto* vanish = new KryMageElectroDisappear();
            player->m_HierInst->InsertMover(vanish, false);
            // Remembered so that Finish can reverse the vanishing.
            m_Mover.Reset(vanish);
            if (KryDungObj* fx = dungeon->AddFxToObj("effects\\electric_bolt_hit.vek", this, true, true, 0.0f, false)) {
                fx->m_Flags |= kDungObjIgnoreGameSpeed;
                if (auto* part = Vek::VekCast<KryPartFXObj>(fx)) part->m_OffsetY = -40.0f;
            }
        }
        return;
    }
    FadeRageLight();
    // With the hero released, the factor still falls during the first half second and rises during
    // the last one. In between no branch applies and it keeps its value. The end is tested before
    // the rise, so the curve never gets a negative remaining time.
    if (t < 0.5f) {
        SetTimeFactor(dungeon, Kry::GetRageTimeFactor(2.0f * t));
    } else if (t >= m_Duration) {
        SetTimeFactor(dungeon, 1.0f);
        dungeon->RemoveObject(this, 0);
    } else if (t > m_Duration - 0.5f) {
        SetTimeFactor(dungeon, Kry::GetRageTimeFactor(2.0f * (m_Duration - t)));
    }
}

bool KryDeathrageMageCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_Elapsed).F32(m_Duration).U8(m_Ended);
    if (!io.Ok() || !KrySpellKit::SerializeRef(dungeon, ser, m_Player)) return false;
    // The vanish mover is not kept with the hero's body: its reference is
    // written empty and read back as none.
    u32 mover = 0;
    return io.U32(mover).Ok() && RageTimes(io.Loading(), "KryDeathrageMageCtrlObj::Serialize", m_Elapsed, m_Duration);
}

// ---- lightning ball ------------------------------------------------------------------------

KryMageBallCtrlObj::KryMageBallCtrlObj() {
    m_Radius = 40.0f;
    m_Flags = 0x6942;
}

void KryMageBallCtrlObj::CreateEffects(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Fills the slot only when the effect was created, so Update can tell a missing effect by its
    // empty reference.
    auto attach = [&](const char* name, Vek::WeakPtr<KryDungObj>& slot, f32 split) {
        KryDungObj* fx = dungeon->AddFxToObj(name, this, true, true, 0.0f, false);
        if (!fx) return;
        fx->m_Flags |= kDungObjIgnoreGameSpeed;
        if (auto* part = Vek::VekCast<KryPartFXObj>(fx)) {
            part->m_OffsetY = -30.0f;
            part->m_SplitRange = split;
        }
        slot.Reset(fx);
    };
    attach("effects\\electric_rage_ball.vek", m_BallEffect, -1.0f);
    attach("effects\\electric_rage_ball_tail.vek", m_TailEffect, 200.0f);
    SetLightParams(2.0f, Vek::Color(0xFF000096u), 6, false, true);
}

// The first point has no segment and adds nothing. The caller keeps the running length, from which
// CastLightning derives the speed.
void KryMageBallCtrlObj::AddPathPoint(Vek::Point2D_f32 p, f32& length) {
    if (!m_Path.empty()) length += Length({p.m_X - m_Path.back().m_X, p.m_Y - m_Path.back().m_Y});
    m_Path.push_back(p);
}

void KryMageBallCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // A value of -1 means the ball is still flying. At the end of the path the timer is set to 0.5
    // and the ball only waits here for its removal.
    if (m_EndTimer > -1.0f) {
        m_EndTimer -= dt;
        if (m_EndTimer <= 0) dungeon->RemoveObject(this, 0);
        return;
    }
    auto* ball = Vek::VekCast<KryPartFXObj>(m_BallEffect.Get());
    auto* tail = Vek::VekCast<KryPartFXObj>(m_TailEffect.Get());
    const bool haveEffects = ball && tail;
    // Missing effects end the ball only where the hook that makes them is present; without it the
    // ball flies on unseen. The index test protects the two path reads below, also for an index
    // read from a saved level.
    if ((!haveEffects && KryGetDungeonHooks().m_MakePartFx) || m_NextIndex < 1 ||
        m_NextIndex >= s32(m_Path.size())) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    // Keeps the ball alive to the end of this method, even if Finish or the move leads to its
    // removal; members are still read after both.
    Vek::RefPtr<KryDungObj> hold(this);
    const Vek::Point2D_f32 P = m_Path[size_t(m_NextIndex - 1)], T = m_Path[size_t(m_NextIndex)];
    const Vek::Point2D_f32 u = Unit({T.m_X - P.m_X, T.m_Y - P.m_Y});
    Vek::Point2D_f32 N{m_X + u.m_X * m_Speed * dt, m_Y + u.m_Y * m_Speed * dt};
    // Once the step reaches or passes the target point, the ball is put exactly on it and the
    // excess is dropped. From (0, 0) to (100, 0), a ball at x = 95 with a step of 10 would reach
    // 105 and is set to 100.
    if (DistSq(T, P) <= DistSq(N, P)) {
        ++m_NextIndex;
        N = T;
        if (m_NextIndex >= s32(m_Path.size())) {
            m_EndTimer = 0.5f;
            if (ball) ball->Kill();
            if (tail) tail->Kill();
            m_HitList.clear();
            if (KryDeathrageMageCtrlObj* mage = KryDeathrageMageCtrlObj::Get()) mage->Finish();
        }
    }
    const f32 dx = N.m_X - m_X, dy = N.m_Y - m_Y;
    dungeon->MoveObject(this, dx, dy);
    // The move can take the ball out of the grid, and its effects are then left alone.
    if (!IsInGrid()) return;
    if (ball && ball->m_Instance) ball->m_Instance->Translate(dx, dy / VerticalScale(dungeon));
    const bool floor = dungeon->IsPointOnFloor(m_X, m_Y);
    for (KryPartFXObj* fx : {ball, tail}) {
        if (!fx) continue;
        f32& opacity = fx->m_Opacity;
        // Effects fade out where there is no floor and return above it, at 5 per second, so a full
        // change takes 0.2 s.
        opacity = floor ? std::min(1.0f, opacity + 5.0f * dt) : std::max(0.0f, opacity - 5.0f * dt);
    }
    if (tail) tail->m_SplitRange = floor ? 20.0f : 0.0f;
}

s32 KryMageBallCtrlObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    // All paths return -1, so the caller gets the same answer whether or not something was hit.
    if (!other || !dungeon || (other->m_Flags & kDungObjMissilesPass)) return -1;
    // Contact can last for several ticks, and the list limits it to one hit per object. Entries
    // whose object is gone read as null and cannot match.
    for (const Vek::WeakPtr<KryDungObj>& h : m_HitList)
        if (h.Get() == other) return -1;
    const bool monster = KryAs<KryIMonster>(other) && IsTargetableMonster(other);
    if (!monster && !IsIntactContainer(other)) return -1;
    KryDamageRecord hit{2, 3};
    // The damage is dealt in the name of the level's player, not of the ball.
    other->Damage(dungeon->GetPlayer(), hit, dungeon, 0, 0);
    m_HitList.emplace_back(other);
    if (KryDungObj* fx = dungeon->AddFxToObj("effects\\electric_rage_bolt_hit.vek", other, true, true, 0.0f, false))
        fx->m_Flags |= kDungObjIgnoreGameSpeed;
    char name[64];
    std::snprintf(name, sizeof(name), "sound_kry\\missile_elec_h%u.ogg", 1 + RandBelow(4));
    PlayAt(dungeon, name, GetPos(), Rand(0.7f, 0.8f));
    return -1;
}

bool KryMageBallCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    u32 reserved = 0;
    // The first value only holds its place in the record: zero is written, and what is read back
    // is dropped.
    io.U32(reserved).F32(m_Speed).S32(m_NextIndex).F32(m_EndTimer);
    u32 points = u32(m_Path.size());
    io.U32(points);
    // The count is limited before the resize, so a damaged record cannot ask for a huge path.
    if (!io.Ok() || points > 4096) return false;
    // Only loading changes the size. The loop below then reads into the new points, or writes the
    // existing ones when saving.
    if (io.Loading()) m_Path.resize(points);
    for (Vek::Point2D_f32& p : m_Path) io.F32(p.m_X).F32(p.m_Y);
    if (!io.Ok() || !KrySpellKit::SerializeRefList(dungeon, io, m_HitList) ||
        !KrySpellKit::SerializeRef(dungeon, ser, m_BallEffect) ||
        !KrySpellKit::SerializeRef(dungeon, ser, m_TailEffect))
        return false;
    // The ball moves by its speed along the path and goes half a second after its end.
    KrySavedRange check(io.Loading(), "KryMageBallCtrlObj::Serialize");
    check.Place("speed", m_Speed).Real("end timer", m_EndTimer, -1.0e6f, 10.0f);
    for (const Vek::Point2D_f32& p : m_Path) check.Place("path x", p.m_X).Place("path y", p.m_Y);
    return check.Ok();
}
