/*
 * Plays the cutscene in which a shard flies to the hell wall and opens it, and an angel lands,
 * speaks and leaves. The controller is itself the camera target, so moving it moves the view.
 * Start sets up the flight, Update advances the current state, and EnterState does the one-time
 * work of each change. The states run flight, hit, angel lands, speaks, leaves, return; the camera
 * then glides to the hero and the flight ends.
 */
#include "game/quests/kry_shard_flight.h"

#include "engine/core/root/log.h"
#include "engine/platform/media/sound_manager.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/quests/kry_angel.h"
#include "game/quests/kry_flight_kit.h"
#include "game/spells/kry_hell_objects.h"
#include "game/spells/kry_spell_kit.h"

using namespace KryFlightKit;

VEK_IMPLEMENT_CLASS(KryShardFlightCtrlObj, "KryShardFlightCtrlObj",
                    Vek::ClassSpec<KryShardFlightCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// The level's hell wall; none once it has left the level.
KryHellWall2Obj* LevelWall() {
    KryHellWall2Obj* wall = KryHellWall2Obj::Get();
    return wall && wall->IsInGrid() ? wall : nullptr;
}

KryPlayerObj* Hero(KryDungeonBase* dungeon) {
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
}

}  // namespace

KryShardFlightCtrlObj::KryShardFlightCtrlObj() {
    m_Radius = 20.0f;
    m_Flags = 0x840;
}

// Gives up cutscene mode even when the controller goes away in the middle of the flight.
KryShardFlightCtrlObj::~KryShardFlightCtrlObj() { SetCutsceneMode(false); }

// A controller already started with a point of its own keeps it; otherwise the shard leaves from
// the controller's position.
void KryShardFlightCtrlObj::OnAddToDungeon(KryDungeonBase* dungeon) {
    if (!m_Started && dungeon) Start(GetPos(), dungeon);
}

// The shard's end point depends on the hero's side. For a wall at (1000, 1000), a hero at x = 900
// gives (850, 850); one at x = 1000 or more gives (1080, 1030).
Vek::Point2D_f32 KryShardFlightCtrlObj::Approach(const KryDungObj& wall, f32 heroX) {
    return heroX < wall.m_X ? Vek::Point2D_f32{wall.m_X - 150.0f, wall.m_Y - 150.0f}
                            : Vek::Point2D_f32{wall.m_X + 80.0f, wall.m_Y + 30.0f};
}

bool KryShardFlightCtrlObj::Start(Vek::Point2D_f32 p, KryDungeonBase* dungeon) {
    // Set before the checks, so a failed start is not tried again by OnAddToDungeon or Update.
    m_Started = true;
    KryHellWall2Obj* wall = LevelWall();
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    // Without a wall there is no point to fly to and no place to land:
    // the next update gives the camera back.
    if (!wall || !hero) return false;
    // The camera begins on the hero, so the view does not jump when the controller becomes its
    // target.
    const Vek::Point2D_f32 at = hero->GetRenderPos();
    if (IsInGrid())
        dungeon->MoveObject(this, at.m_X - m_X, at.m_Y - m_Y);
    else
        SetPos(at.m_X, at.m_Y);
    m_Flags = 0x840;
    const Vek::Point2D_f32 approach = Approach(*wall, at.m_X);
    m_CameraGoal = {approach.m_X, approach.m_Y + 200.0f};
    m_CameraVelocity = m_ShardVelocity = {0, 0};
    m_ShardPos = p;
    const Vek::Point2D_f32 d{approach.m_X - p.m_X, approach.m_Y - p.m_Y};
    // The distance is measured to the approach point, but the goal lies 200 units beyond it on the
    // same line. From (0, 0) to an approach of (300, 400) the distance is 500 and the goal is
    // (420, 560), so the flight can end by distance covered before the goal is reached. A zero
    // distance keeps the goal at the approach and avoids a division by zero.
    m_ShardDistanceLeft = Length(d);
    m_ShardGoal = approach;
    if (m_ShardDistanceLeft > 0)
        m_ShardGoal = {approach.m_X + 200.0f * d.m_X / m_ShardDistanceLeft,
                       approach.m_Y + 200.0f * d.m_Y / m_ShardDistanceLeft};
    if (auto* shard = Vek::VekCast<KryPartFXObj>(dungeon->AddFxOnPos("effects\\missile_shard_bolt.vek", p))) {
        shard->m_OffsetX = shard->m_OffsetY = 0;
        shard->m_SplitRange = 200.0f;
        shard->m_Flags |= kDungObjPlayerStep | kDungObjRenderFront;
        // The light starts black; Update brightens it during the first half second.
        shard->SetLightParams(5.0f, Vek::Color(0xFF000000u), 6, false, false);
        shard->m_AutoRelease = false;
        m_Shard.Reset(shard);
    }
    m_Pause = 1.0f;
    m_StateTime = 0;
    m_ShardArrived = false;
    m_CameraMoving = true;
    dungeon->m_CameraTarget.Reset(this);
    EnterState(kFlight);
    return true;
}

void KryShardFlightCtrlObj::TurnHeroToFlight(KryDungeonBase* dungeon) {
    if (KryPlayerObj* hero = Hero(dungeon)) hero->SetDirection(Kry::GetDirectionSector16(m_X, m_Y, hero->m_X, hero->m_Y));
}

// Each state's clock restarts here, and the wall is looked up again because it may have left the
// level since the last state.
void KryShardFlightCtrlObj::EnterState(s32 state) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryHellWall2Obj* wall = LevelWall();
    m_State = state;
    m_StateTime = 0;
    switch (state) {
        case kFlight: SetCutsceneMode(true); break;
        case kHit:
            if (dungeon) dungeon->AddEarthshake(1.0f);
            FinishItem(m_Shard.Get(), dungeon);
            m_Pause = 1.5f;
            if (wall) wall->Open(m_X);
            break;
        case kAngelLands: {
            TurnHeroToFlight(dungeon);
            // Without a wall no angel is made, but the state still runs its time and the sequence
            // goes on.
            if (!wall || !dungeon) break;
            Vek::RefPtr<KryAngelObj> angel(new KryAngelObj());
            angel->Init(f32(wall->m_Node.m_X), f32(wall->m_Node.m_Y));
            angel->EnterState(KryAngelObj::kLanding);
            m_Angel.Reset(angel.Get());
            dungeon->AddObject(angel.Get(), false);
            break;
        }
        case kAngelSpeaks: {
            TurnHeroToFlight(dungeon);
            // The wall's state picks the speech; with no wall the second one plays.
            const bool first = wall && wall->m_State == 1;
            if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                m_AngelVoice = sounds->GetStream(VekString(first ? "voices\\angel_3.ogg" : "voices\\angel_4.ogg"), this,
                                                 true, false);
            if (m_AngelVoice) m_AngelVoice->Play(false, 1, false);
            if (auto play = KryGetMonsterHooks().m_PlaySubtitles) play(first ? "angel_3" : "angel_4");
            break;
        }
        case kAngelLeaves:
            if (auto* angel = Vek::VekCast<KryAngelObj>(m_Angel.Get())) angel->EnterState(KryAngelObj::kTakeOff);
            if (!wall) KryDungeonGame::Get().PlayCharacterSound(64);
            break;
        case kReturn: {
            KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
            m_CameraVelocity = {0, 0};
            m_CameraMoving = true;
            // The goal is the hero's position at this moment and is not updated while the camera
            // glides.
            m_CameraGoal = hero ? hero->GetPos() : GetPos();
            break;
        }
        default: break;
    }
}

void KryShardFlightCtrlObj::End(KryDungeonBase* dungeon) { EndFlight(this, dungeon); }

void KryShardFlightCtrlObj::CameraSpring(KryDungeonBase* dungeon, f32 dt) {
    const Vek::Point2D_f32 step = SpringStep(GetPos(), m_CameraGoal, m_CameraVelocity, dt, 0.3f, 1050.0f * dt);
    // Steps of 0.1 units or less are not applied. The dungeon must not be null here; Update has
    // checked it.
    if (m_CameraMoving && step.m_X * step.m_X + step.m_Y * step.m_Y > 0.01f)
        dungeon->MoveObject(this, step.m_X, step.m_Y);
}

void KryShardFlightCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Holds a reference until the function returns, since End may let go of the controller while
    // its members are still in use.
    Vek::RefPtr<KryShardFlightCtrlObj> self(this);
    if (!m_Started) Start(GetPos(), dungeon);
    // Only a flight still under way is given up for a missing wall; after the shard's arrival the
    // later states cope without one.
    if (!LevelWall() && m_State == kFlight && !m_ShardArrived) {
        Vek::Log(Vek::kLogWarning, "KryShardFlightCtrlObj: no hell wall in this level");
        End(dungeon);
        return;
    }
    // An open menu or window keeps its pointer.
    SetCutsceneMode(!KryDungeonGame::Get().IsInGameMenuOpen());
    if (!dungeon->m_CinematicMode) dungeon->SetCinematicMode(true, 0);
    KryDungeon* level = KrySpellKit::Level(dungeon);
    // A long enough skip fades the voice out and drops it, so the speaking state no longer waits
    // for its end, only for its minimum time.
    if (level && level->m_SkipTimer >= 5.0f && m_AngelVoice) {
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            sounds->FadeStream(m_AngelVoice.Get(), m_AngelVoice->GetVolume(), 0.0f, 0.5f);
        m_AngelVoice = nullptr;
    }
    const f32 dt = level ? dungeon->m_LastScaledDt : f32(vdt);
    m_StateTime += dt;
    auto* shard = Vek::VekCast<KryPartFXObj>(m_Shard.Get());
    switch (m_State) {
        case kFlight:
            // Grey rises with time: 0.25 s gives 127 and 0.5 s gives 255. The time limit also
            // keeps the value within one colour channel.
            if (m_StateTime <= 0.5f && shard && shard->m_Light) {
                const u32 g = u32(2.0f * m_StateTime * 255.0f);
                // Changed in place: a fresh record each frame would start its fade-in again.
                shard->m_Light->m_Color = Vek::Color(0xFF000000u | (g << 16) | (g << 8) | g);
                shard->m_Light->m_Radius = 5.0f;
                shard->m_Light->m_Flicker = 0;
            }
            // For the first half second the shard only rises, by up to 40 units of drawing offset;
            // neither it nor the camera travels yet.
            if (m_StateTime < 0.5f) {
                if (shard) shard->m_OffsetY = -80.0f * m_StateTime;
                return;
            }
            if (!m_ShardArrived) {
                if (shard) m_ShardPos = shard->GetPos();
                const Vek::Point2D_f32 from = m_ShardPos;
                const Vek::Point2D_f32 step = SpringStep(from, m_ShardGoal, m_ShardVelocity, dt, 0.5f, 1000.0f * dt);
                m_ShardDistanceLeft -= Length(step);
                if (shard) {
                    dungeon->MoveObject(shard, step.m_X, step.m_Y);
                    shard->m_OffsetX = shard->m_OffsetY = 0;
                    m_ShardPos = shard->GetPos();
                } else {
                    // With no shard object the point flies on alone, so the sequence still reaches
                    // the hit.
                    m_ShardPos = {from.m_X + step.m_X, from.m_Y + step.m_Y};
                }
                // The limit is a squared distance, so the shard counts as arrived within about 2.2
                // units of the goal, or once it has covered the measured distance.
                m_ShardArrived = DistanceSq(m_ShardPos, m_ShardGoal) < 5.0f || m_ShardDistanceLeft <= 0;
            }
            CameraSpring(dungeon, dt);
            break;
        case kHit:
            m_Pause -= dt;
            if (m_Pause < 0) EnterState(kAngelLands);
            return;
        case kReturn: CameraSpring(dungeon, dt); break;
        case kAngelLands:
            if (m_StateTime > 1.0f) EnterState(kAngelSpeaks);
            return;
        case kAngelSpeaks:
            // The angel stays at least 3.5 s and until its voice ends; with no voice the time
            // alone decides.
            if (m_StateTime > 3.5f && !(m_AngelVoice && m_AngelVoice->IsPlaying())) EnterState(kAngelLeaves);
            return;
        case kAngelLeaves:
            if (m_StateTime >= 0.7f) EnterState(kReturn);
            return;
        default: return;
    }
    // Only the flight and the return get this far; the other states have returned above.
    if (DistanceSq(GetPos(), m_CameraGoal) >= 5.0f) return;
    m_CameraMoving = false;
    // The hit needs both the camera and the shard in place. If the camera is first, it stands
    // still and this check repeats each update until the shard arrives.
    if (m_State == kFlight && m_ShardArrived) {
        AddBurst("effects\\missile_shard_bolt_exp.vek", this, dungeon);
        KryDungeonBase::PlaySoundFile("sound_kry\\lock_break.ogg", 1.0f, 1.0f);
        EnterState(kHit);
    } else if (m_State == kReturn) {
        End(dungeon);
    }
}
