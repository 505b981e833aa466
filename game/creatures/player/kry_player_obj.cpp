/*
 * Runs the hero on a level: frame, drawing, states, targeting, attack looks and saved data. Update
 * works through one frame in a fixed order, from pending deaths and looks over the target to slow
 * and freeze, then the timers and the handler of the current state; a slow shortens the time step
 * for what comes after it. State changes in play go through SetState, which refuses during
 * cinematics and takes up queued work when the hero comes to stand, while Init and loading write
 * m_State directly. Targets, effects and movers are held weakly, so each use has to allow for
 * their being gone.
 */
#include "game/creatures/player/kry_player_obj.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_ground_sprite_fx.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_mod_config.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryPlayerObj, "KryPlayerObj",
                    Vek::ClassSpec<KryPlayerObj>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())

using namespace KryHero;

namespace {

constexpr const char* kGolemBody = "char\\golem.vek";
constexpr u32 kGolemCard = 39;
constexpr u32 kSlowResistCard = 12;
// 500 units, squared, because distances are compared without taking the root.
constexpr f32 kTargetRangeSq = 250000.0f;
// Indexed by the attack look, 0 to 4.
constexpr const char* kAttackLookStates[5] = {"attack_normal", "attack_fire", "attack_ice", "attack_poison",
                                              "attack_epic"};

bool HasGolemCard() { return Card(kGolemCard) != nullptr; }

// With load set, the file is first opened as a test, so that missing content gives null before the
// manager is asked. Callers have to handle null either way.
Vek::HierHierarchy* GolemBody(bool load) {
    Vek::Root* root = Vek::Root::Get();
    if (load) {
        // Quietly absent while the content has no golem.
        Vek::File* file = root->OpenFile(VekString(kGolemBody), false);
        if (!file) return nullptr;
        file->Release();
    }
    return Vek::HierarchyManager::Get()->GetHierarchy(VekString(kGolemBody), false);
}

}  // namespace

// ---- construction ---------------------------------------------------------------

KryPlayerObj::KryPlayerObj() {
    m_Radius = 25.0f;
    // Holds a reference to the golem body for as long as the hero exists; the destructor gives it
    // back.
    if (HasGolemCard())
        if (Vek::HierHierarchy* golem = GolemBody(true)) golem->AddRef();
}

KryPlayerObj::~KryPlayerObj() {
    Vek::Log(Vek::kLogInfo, "Player obj destroyed");
    // Releases the constructor's reference, so the card condition in both places must change
    // together. The manager is tested because it may already be gone.
    if (HasGolemCard() && Vek::HierarchyManager::Get())
        if (Vek::HierHierarchy* golem = GolemBody(false)) golem->Release();
    StopIdleVoice();
    m_ChargeHitList.clear();
}

KryDungeonBase* KryPlayerObj::CurrentLevel() { return KryDungeonBase::GetCurrent(); }

// Gives null for a level that is not a KryDungeon; callers test the result before they use its
// members.
KryDungeon* KryPlayerObj::Level(KryDungeonBase* dungeon) { return Vek::VekCast<KryDungeon>(dungeon); }

// Does nothing for a hero without a body, so callers may ask for a look at any time.
void KryPlayerObj::ApplyHierState(const char* state, f32 blend) {
    if (!m_HierInst) return;
    if (Vek::HierHierarchy* h = m_HierInst->GetHierarchy()) h->ApplyState(m_HierInst, VekString(state), blend);
}

// The body is made first, because the poison look and the appear delay apply only when there is
// one. The state is written directly and not through SetState, so no walk animation or queued work
// starts here.
void KryPlayerObj::Init(KryDungeonBase* dungeon, s32 node, u8 direction, f32 appearDelay) {
    KryCharacter* ch = Character();
    SetHierarchy(ch ? ch->GetAppearanceFile().c_str() : "", direction);
    if (ch && ch->m_PoisonTimer > 0 && m_HierInst) ApplyHierState("poison_on", 0.1f);
    if (m_HierInst) m_AppearDelay = appearDelay;
    if (KryDungObjLight* light = KryDungObjLight::Alloc()) {
        light->m_Color = Vek::Color(0xFFCDCDCDu);
        light->m_Radius = 8.0f;
        light->m_Sprite = 5;
        light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
        light->m_Fade = 0;
        light->m_Flicker = 2;
        light->m_Flags = 0;
        SetLight(light);
    }
    m_Flags = 0x212A;
    PlaceOnNode(dungeon, node, true);
    m_Radius = 25.0f;
    m_State = kStateStanding;
    m_AttackHeld = m_Moving = false;
    m_NoTargetTime = m_JunctionTime = 0;
    m_QueuedState = 0;
    m_SlowTime = m_SlowResistTime = m_FreezeResistTime = m_StunResistTime = 0;
    m_ShieldFlash = 0;
    m_WalkRequest = false;
    m_ChargeValue = 0;
    m_MovePoint[0] = m_MovePoint[1] = 0;
    m_JunctionNode = -1;
    // Minus one in both means that no portal is being cast; Update counts only from 0 up.
    m_PortalCastTime = m_PortalCastElapsed = -1.0f;
    Vek::Log(Vek::kLogInfo, "KryPlayerObj::Init (node = %d, and dir = %d)", node, s32(direction));
}

// Stands the hero on a node with no edge under way. With snap the drawn place follows at once and
// its velocity is cleared; without it the figure is left to catch up through SmoothMove. A level
// without path nodes puts the hero at 0, 0 and logs an error.
void KryPlayerObj::PlaceOnNode(KryDungeonBase* dungeon, s32 node, bool snap) {
    f32 x = 0, y = 0;
    if (dungeon && !dungeon->m_PathNodes.empty()) {
        const size_t n = size_t(std::clamp<s32>(node, 0, s32(dungeon->m_PathNodes.size()) - 1));
        x = f32(dungeon->m_PathNodes[n].m_X);
        y = f32(dungeon->m_PathNodes[n].m_Y);
    } else {
        Vek::Log(Vek::kLogError, "KryPlayerObj::Init -> Zero path in dungeon");
    }
    m_X = x;
    m_Y = y;
    if (snap) {
        m_DrawnX = m_PrevDrawnX = x;
        m_DrawnY = m_PrevDrawnY = y;
        m_VelX = m_VelY = 0;
    }
    m_PathNode = node;
    m_EdgeFraction = 0;
    m_PathNextNode = -1;
    m_PreferredNode = -1;
    m_MoveNode = -1;
}

void KryPlayerObj::GetPathPlace(s32& from, s32& to, f32& fraction) const {
    from = m_PathNode;
    to = m_PathNextNode;
    fraction = m_EdgeFraction;
}

// Sets only the place on the path, as the two nodes and the fraction between them. m_X, m_Y and
// the drawn place stay as they are.
void KryPlayerObj::SetPathPlace(s32 from, s32 to, f32 fraction) {
    m_PathNode = from;
    m_PathNextNode = to;
    m_EdgeFraction = fraction;
}

// ---- the frame ----------------------------------------------------------------------

void KryPlayerObj::Update(VekTime dt, KryDungeonBase* dungeon, int) {
    KryDungeon* level = Level(dungeon);
    KryCharacter* ch = Character();
    // Two clocks are in use: dt is the time handed to the hero, levelDt the level's last scaled
    // step. Without a level both are the same.
    const f32 levelDt = dungeon ? dungeon->m_LastScaledDt : dt;
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    const Balance values = Values();
    // A death noted earlier waits until the level is no longer paused. The flag is cleared first,
    // so DieNow runs once for it.
    if (m_PendingDeath && level && !level->m_Paused) {
        m_PendingDeath = false;
        DieNow(dungeon, m_PendingKiller);
    }
    // NotifyStartGame sets this for a hero at no health. The screen waits for the end of a
    // cinematic, and an empty hook counts as a run that goes on.
    if (m_DeadOnStart && dungeon && !dungeon->m_CinematicMode) {
        m_DeadOnStart = false;
        Vek::Log(Vek::kLogInfo, "KryPlayerObj -> the hero began the level dead");
        const KryPlayerHooks& death = KryGetPlayerHooks();
        ShowDeathScreen(VekString(), death.m_CloseGameOnDeath && death.m_CloseGameOnDeath(), false);
    }

    // 1. Hold position refreshes the cursor.
    if (HoldPosition() && dungeon) {
        const Vek::Point2D_f32 c = CursorScreen();
        const Vek::Point2D_f32 w = dungeon->ScreenToWorld(c.m_X, c.m_Y);
        // Class 1 gets the refresh wherever the cursor is, the others only with the cursor within
        // 500 units of the hero.
        if (DistSq(w.m_X, w.m_Y, m_X, m_Y) < kTargetRangeSq || Class() == 1) SetCursorLook(dungeon, nullptr);
    }
    // 2. The rogue's and the mage's attack look.
    UpdateClassAttackLook(dungeon);
    // 3. The appearance.
    if (m_AppearDelay < 999999.0f) {
        if (m_HierInst) {
            auto* bounce = new KryAppearBounceMover(200.0f, 1.0f);
            bounce->m_T = -std::max(0.0f, m_AppearDelay);
            m_HierInst->InsertMover(bounce, true);
        }
        PlaySound("sound_kry\\player_enter.ogg", 1.0f, 1.0f, m_AppearDelay > 0 ? 1.5f : 0.5f);
        // A million marks the entrance as done, so this block runs once. Render and HasFigure
        // compare with 999999 and show the hero from now on.
        m_AppearDelay = 1000000.0f;
    }
    // 4.
    m_AttackCooldown = std::max(-1.0f, m_AttackCooldown - dt);
    // 5. The path marker.
    KryDungObj* target = m_Target.Get();
    const bool targetAlive = target && !target->IsDead();
    // The marker fades at 8 per second, an eighth of a second from 0 to 1. Its floor of -0.2 lies
    // below the 0 at which Render stops drawing it.
    if (targetAlive && m_State == kStateWalking && m_PathNextNode != -1)
        m_PathMarkerAlpha = std::min(1.0f, m_PathMarkerAlpha + 8.0f * dt);
    else
        m_PathMarkerAlpha = std::max(-0.2f, m_PathMarkerAlpha - 8.0f * dt);
    // 6., 7.
    m_NoTargetTime = targetAlive ? 0.0f : m_NoTargetTime + dt;
    if (AttackKeyHeld() && !input.m_InputBlocked)
        m_RightHeldAgo = 0;
    else
        m_RightHeldAgo += levelDt;
    // 8.
    m_InputLockTime = std::max(-1.0f, m_InputLockTime - dt);
    // 9. The pad pointer.
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    if (input.m_ActiveController && input.m_PadInput && input.m_PadCursorCounter == 0 && hooks.m_MakePadPointer) {
        f32 px = 0, py = 0;
        // A new pointer is made only when the position hook is empty or reports none, so an
        // existing pointer stays where it is.
        if (!hooks.m_GetPadPointer || !hooks.m_GetPadPointer(px, py)) hooks.m_MakePadPointer(dungeon, m_X, m_Y);
    }
    // 10., 11., 12., 13.
    if (m_JunctionNode != -1) {
        // The junction arrows last half a second of level time.
        m_JunctionTime += 2.0f * levelDt;
        if (m_JunctionTime >= 1.0f) {
            m_JunctionTime = 0;
            m_JunctionNode = -1;
        }
    }
    m_LevelTime += levelDt;
    if (m_BowOffTime > 0) {
        m_BowOffTime -= dt;
        if (m_BowOffTime <= 0) m_BowOffTime = -1.0f;
    }
    // Approaches the target speed by 1 per second without overshooting: from 1.0 to 1.5 takes half
    // a second.
    if (m_Speed < m_SpeedTarget)
        m_Speed = std::min(m_SpeedTarget, m_Speed + dt);
    else
        m_Speed = std::max(m_SpeedTarget, m_Speed - dt);

    // 14. Target upkeep.
    if (m_State != kStateDead) {
        // A target is kept while it lives, may be targeted and is within 500 units. A charge or
        // teleport keeps whatever it has until the action is over.
        const bool keep = target && !target->IsDead() && IsTargetable(target) &&
                          DistSq(target->m_X, target->m_Y, m_X, m_Y) <= kTargetRangeSq;
        const bool moveAction = m_State == kStateActing && (m_Action == kActionCharge || m_Action == kActionTeleport);
        if (!keep && !moveAction) {
            if (dungeon && dungeon->m_CinematicMode) {
                SetTarget(nullptr);
            } else {
                KryDungObj* nearest = FindNearestTargetableMonster(dungeon);
                // A walk request holds back automatic targeting only while a monster is near. With
                // none in range the request is dropped, and the branch below clears the target in
                // the same frame.
                if (m_WalkRequest && !nearest) m_WalkRequest = false;
                if (m_WalkRequest) {
                    // During a requested walk a living target that may no longer be targeted is
                    // let go, and no new one is chosen.
                    if (target && !target->IsDead() && !IsTargetable(target)) SetTarget(nullptr);
                } else {
                    SetTarget(nearest);
                    if (m_Target.Get()) m_ActionTime = values.m_AutoAttackTime;
                }
            }
        }
    }

    // 15. Part turn.
    const f32 oldPartTurn = m_PartTurnTime;
    m_PartTurnTime = std::max(-0.2f, m_PartTurnTime - dt);
    if (m_HierInst) {
        const s32 facing = m_HierInst->GetCurrentDir();
        const bool rotating = m_HierInst->FindMoverByClass(KryRotateMover::StaticGetClass()) != nullptr;
        if (m_PartTurnTime >= 0 && (m_State == kStateStanding || m_State == kStateWalking) && !rotating) {
            // Holds parts 1 to 3 one of the 16 directions behind the body. Adding 15 instead of
            // subtracting 1 keeps the remainder from going negative: facing 0 gives 15.
            for (s32 part = 1; part <= 3; ++part) m_HierInst->TurnBodyPart(part, (facing + 15) % 16);
        } else if (oldPartTurn > -0.2f && m_PartTurnTime <= -0.2f) {
            for (s32 part = 1; part <= 3; ++part) m_HierInst->TurnBodyPart(part, facing);
        }
    }

    // 16. Slow and freeze.
    f32 step = dt;
    const f32 slowD = GetSlowDuration();
    if (m_SlowTime > 0) {
        // One timer holds both effects: what exceeds slowD is the freeze, the rest is the slow
        // that follows. With slowD at 4 and the timer at 6 the hero is frozen for 2 s.
        const bool frozen = m_SlowTime > slowD;
        f32 rate = 1.0f;
        // The card shortens the slow but not the freeze: in state 2 the timer runs 1.25 times as
        // fast, in state 3 1.5 times.
        if (!frozen && IsCardReady(kSlowResistCard) && CardState(kSlowResistCard) >= 2)
            rate = 1.0f + 0.25f * f32(CardState(kSlowResistCard) - 1);
        m_SlowTime -= rate * dt;
        if (frozen && !(m_SlowTime > slowD)) {
            SetStatusLook(false, false);
            // Half of the slow is waived after a thaw: with slowD at 4 the timer drops from about
            // 4 to about 2. The slow look is put on only if something is left.
            m_SlowTime -= 0.5f * slowD;
            if (m_SlowTime > 0) SetStatusLook(true, true);
            StartFreezeImmunity();
        }
        if (m_SlowTime <= 0) {
            m_SlowTime = 0;
            m_SlowResistTime = values.m_IceSlowResistTime;
            SetStatusLook(true, false);
        } else if (!(m_State == kStateActing &&
                     (m_Action == kActionJump || m_Action == kActionCharge || m_Action == kActionTeleport))) {
            // From here on step stands for dt, so the later timers, the smoothing and the state's
            // handler all run at the slowed rate. The slow timer itself has already run on dt, and
            // jump, charge and teleport keep their full speed.
            step = dt * values.m_IceSlowPerc;
        }
    }
    // 17.
    if (m_SlowResistTime > 0) m_SlowResistTime -= step;
    if (m_FreezeResistTime > 0) m_FreezeResistTime -= step;
    if (m_StunResistTime > 0) m_StunResistTime -= step;
    // 18. Poison.
    if (ch && ch->UpdatePoison(true, step, false, false) && m_HierInst) ApplyHierState("poison_off", 0.2f);
    // 19. Divine shield.
    if (ch && ch->m_DivineShieldTime > 0) {
        ch->UpdateDivineShield(step);
        // A flash of 1 fades in a quarter second, and only while the shield lasts.
        m_ShieldFlash = std::max(0.0f, m_ShieldFlash - 4.0f * step);
    }
    // 20. The town-portal cast.
    if (m_PortalCastElapsed >= 0) {
        m_PortalCastElapsed += step;
        if (m_PortalCastElapsed >= m_PortalCastTime) {
            // Cleared before the cast, so it happens once. OnLoaded also reads a negative cast
            // time during the town-portal action as a portal already cast.
            m_PortalCastElapsed = m_PortalCastTime = -1.0f;
            CastTownPortal(dungeon);
        }
    }
    // 21. The drawn position.
    // The global is a speed (the spring's angular frequency); the spring takes its time, 2 / speed.
    SmoothMove(step, values.m_MoveSmoothing > 0 ? 2.0f / values.m_MoveSmoothing : 0.1f, dungeon, !m_Moving, false);
    // 22., 23.
    m_StopTimer = std::max(-1.0f, m_StopTimer - step);
    if (Class() == 1) {
        // The ring of class 1 fades in while the level has a nearest monster and the hero is not
        // dead, and out otherwise.
        const bool near = level && level->m_NearestMonster.Get() && m_State != kStateDead;
        m_RingAlpha = near ? std::min(1.0f, m_RingAlpha + 8.0f * step) : std::max(0.0f, m_RingAlpha - 8.0f * step);
    }
    // 24. The pad pointer's frame.
    if (hooks.m_UpdatePadPointer) {
        f32 px = 0, py = 0;
        // Without the position hook the update is called anyway; with it, only while a pointer
        // exists.
        if (!hooks.m_GetPadPointer || hooks.m_GetPadPointer(px, py)) hooks.m_UpdatePadPointer(levelDt, dungeon);
    }
    // 25. The idle voice.
    if (m_State != kStateStanding) {
        StopIdleVoice();
        m_IdleTime = 0;
    } else {
        // Idle time counts only while standing and starts again after each voice. Leaving that
        // state also cuts off a voice still playing.
        m_IdleTime += step;
        if (m_IdleTime >= m_IdleVoiceTime) {
            PlayIdleVoice(Class());
            m_IdleTime = 0;
        }
    }
    // 26. The state's handler.
    switch (m_State) {
        case kStateStanding: UpdateStanding(step, dungeon); break;
        case kStateWalking: UpdateWalking(step, dungeon); break;
        case kStateStunned:
            // A stun lasts as long as its object. SetState can refuse, as in a cinematic; then the
            // hero stays stunned, this is tried again in the next frame, and the resistance does
            // not start yet.
            if (!m_Stun.Get() && SetState(1.0f, kStateStanding)) m_StunResistTime = kStunResistTime;
            break;
        case kStateActing: UpdateState_Action(dungeon, step); break;
        case kStateLevelUp: UpdateLevelUp(dungeon); break;
        case kStateDeathRage: UpdateDeathRage(dungeon); break;
        default: break;
    }
    // The slot keys and the cards' timers.
    if (hooks.m_UpdateCardSlots) hooks.m_UpdateCardSlots(dt, dungeon);
}

// Walks the grid cells that cover a square of 500 units to each side, then compares true
// distances, because the square's corners and the cells' edges reach beyond the circle.
KryDungObj* KryPlayerObj::FindNearestTargetableMonster(KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->HasGrid()) return nullptr;
    const s32 x0 = dungeon->CellXOf(m_X - 500.0f), x1 = dungeon->CellXOf(m_X + 500.0f);
    const s32 y0 = dungeon->CellYOf(m_Y - 500.0f), y1 = dungeon->CellYOf(m_Y + 500.0f);
    KryDungObj* best = nullptr;
    // One more than 500 squared, with a strict comparison below, so a monster at exactly 500 units
    // still counts, as it does in Update's target upkeep.
    f32 bestSq = 250001.0f;
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = dungeon->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) {
                if (!IsTargetable(o) || o->IsDead()) continue;
                const f32 d = DistSq(o->m_X, o->m_Y, m_X, m_Y);
                if (d < bestSq) {
                    bestSq = d;
                    best = o;
                }
            }
    return best;
}

// ---- drawing ------------------------------------------------------------------------

void KryPlayerObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    // Before the entrance nothing is drawn, not even the arrows and the marker.
    if (m_AppearDelay < 999999.0f || !m_HierInst || !dungeon) return;
    const f32 vs = dungeon->m_VerticalScale;
    Vek::Texture* tex = dungeon->m_DungeonTexture.Get();
    if (m_JunctionNode != -1) DrawJunctionArrows(dungeon);
    // The path marker ahead of the walking hero.
    if (m_PathMarkerAlpha >= 0 && m_PathNextNode != -1 && tex && m_PathNode >= 0 &&
        size_t(m_PathNode) < dungeon->m_PathNodes.size() && size_t(m_PathNextNode) < dungeon->m_PathNodes.size()) {
        const KryPathNode& a = dungeon->m_PathNodes[size_t(m_PathNode)];
        const KryPathNode& b = dungeon->m_PathNodes[size_t(m_PathNextNode)];
        const Vek::Point2D_f32 u = Unit(f32(b.m_X - a.m_X), f32(b.m_Y - a.m_Y));
        // The marker has one sprite for each of the 16 directions, from 25 on. The direction comes
        // from the edge between the two nodes, not from the hero's own movement.
        const u32 sprite = 25 + Kry::GetDirectionSector16FromDelta(u.m_X, u.m_Y);
        // Size and opacity share one value, so the marker grows while it fades in. World y is
        // divided by the vertical scale to get the drawn y.
        tex->DrawSprite(m_DrawnX + 70.0f * u.m_X, (m_DrawnY + 70.0f * u.m_Y) / vs, sprite, 0, m_PathMarkerAlpha,
                        m_PathMarkerAlpha, 0, Vek::Color(0xFFFFFFFFu).ScaleAlpha(m_PathMarkerAlpha));
    }
    // For a dead hero only the arrows and the fading marker above can still appear.
    if (m_State == kStateDead) return;
    RenderFigure(dt, dungeon);
    if (m_PortalCastTime > 0) DrawPortalCastBar(dungeon);
    // The divine shield's bubble.
    KryCharacter* ch = Character();
    if (ch && ch->m_DivineShieldTime > 0 && tex) {
        const f32 t = ch->m_DivineShieldTime, total = ch->m_DivineShieldLength;
        // a is 1 in the middle of the shield's time and ramps over its first and last quarter
        // second: with 0.1 s left it is 0.4. e eases the size with a cube, so a = 0.5 already
        // gives 0.875.
        f32 a = 1.0f;
        if (t < 0.25f) a *= 4.0f * t;
        if (t > total - 0.25f) a *= -4.0f * (t - total);
        const f32 e = (a - 1.0f) * (a - 1.0f) * (a - 1.0f) + 1.0f;
        const KryPlayerHooks& hooks = KryGetPlayerHooks();
        const f32 x0 = m_DrawnX + (hooks.m_HasManaShield && hooks.m_HasManaShield() ? 20.0f : 0.0f);
        const f32 y0 = m_DrawnY / vs - 128.0f;
        Vek::Color bubble(0x00FF4020u);
        // Relies on the wrap into a byte: without a flash -68 becomes an alpha of 188, and a flash
        // of 1 with a at 1 gives 67 - 68 = -1, which is 255.
        bubble.SetA(u8(s32(m_ShieldFlash * 67.0f * a) - 68));
        tex->DrawSprite(x0, y0, 353, 0, (m_ShieldFlash + 2.0f) * e, (m_ShieldFlash + 2.0f) * e, 0, bubble);
        const f32 s = (0.1f * m_ShieldFlash + 1.0f) * e;
        Vek::Graphics::SetBlendMode(1);
        // The fill grows from 0 to 0.7 as the time runs out: with half of it gone it is 0.35. The
        // total is tested because it divides.
        const f32 fill = total > 0 ? std::clamp((1.0f - t / total) * 0.7f, 0.0f, 1.0f) : 0.0f;
        DrawSpriteFill(tex, 365, x0, y0, s, 1.0f, fill, 0xFFFFFFFFu);
        DrawSpriteFill(tex, 366, x0, y0, s, 1.0f, 1.0f, 0xFFFFFFFFu);
        Vek::Graphics::SetBlendMode(2);
        tex->DrawSprite(x0, y0, 367, 0, 2.0f * m_ShieldFlash, 2.0f * m_ShieldFlash, 0, Vek::Color(0x80FFFFFFu));
        Vek::Graphics::SetBlendMode(1);
        Vek::Color white(0xFFFFFFFFu);
        KryDungeonBase::QueueSpriteDraw(x0, y0, 255, 2.0f, white.ScaleAlpha(a).m_Value);
    }
    if (KryDungObj* stun = m_Stun.Get()) {
        stun->Render(dt, dungeon);
        // Puts mode 1 back for later drawing, whichever mode the stun object left.
        Vek::Graphics::SetBlendMode(1);
    }
}

// The appear delay doubles as the flag for a finished entrance, so a hero still waiting to enter
// has no figure.
bool KryPlayerObj::HasFigure() { return m_AppearDelay >= 999999.0f && m_HierInst && m_State != kStateDead; }

void KryPlayerObj::RenderFigure(VekTime dt, KryDungeonBase* dungeon) {
    if (!HasFigure() || !dungeon) return;
    f32 y = m_DrawnY / dungeon->m_VerticalScale;
    // A thrown hero is drawn higher by the throw's current height; the drawn position itself is
    // not changed.
    if (KryDungObj* ctrl = m_ThrowCtrl.Get())
        if (auto* throwCtrl = Vek::VekCast<KryThrowControlBaseObj>(ctrl)) y -= throwCtrl->GetHeight();
    m_HierInst->Render(dt, 0, Vek::Color(0xffffffffu), false, 1, m_DrawnX, y);
    m_HierInst->Render(dt, 1, Vek::Color(0xffffffffu), false, 1, m_DrawnX, y);
}

// ---- state operations -----------------------------------------------------------

bool KryPlayerObj::SetState(f32 blend, u16 state) {
    // Asking for the current state succeeds without starting it again. Without a level, or during
    // a cinematic, the change is refused, so a caller that depends on it has to look at the
    // result.
    if (state == m_State) return true;
    KryDungeonBase* dungeon = CurrentLevel();
    KryDungeon* level = Level(dungeon);
    if (!dungeon || dungeon->m_CinematicMode) return false;
    // Brings back the level music that entering the level-up turned down.
    if (m_State == kStateLevelUp && level) level->FadeLevelMusic(1.0f, 1.0f);
    // Stored before the switch, because the standing case may call SetState again for queued work.
    m_State = state;
    switch (state) {
        case kStateStanding: {
            m_InputWork = 0;
            m_WalkRequest = false;
            SetWalkAnimation(blend, false);
            // The queued order is copied and cleared before it is carried out, so a nested return
            // to standing cannot run it twice. The local reference keeps the object alive during
            // the call.
            const u16 queued = m_QueuedState;
            Vek::RefPtr<KryDungObj> obj(m_QueuedObj.Get());
            m_QueuedState = 0;
            m_QueuedObj.Reset();
            if (queued == kStateLevelUp)
                SetState(0.2f, kStateLevelUp);
            else if (queued == kStateActing && obj)
                ActOnObject(obj.Get(), dungeon, true, false);
            break;
        }
        case kStateWalking:
            SetWalkAnimation(0.2f, true);
            KryDungeon::s_PlayerMoved = true;
            break;
        case kStateLevelUp: {
            KryCharacter* ch = Character();
            // Poison is left a hundredth of a second instead of being zeroed, so it runs out
            // through UpdatePoison in Update, where the poison look is switched off too.
            if (ch && ch->m_PoisonTimer > 0) ch->SetPoisonTime(0.01f);
            SetFrozen(nullptr, false);
            SetSlowed(nullptr, false);
            KryStunLayer::CatchAll();
            if (ch) ch->m_BurnTimer = 0.01f;
            m_SequenceTime = 0;
            SetWalkAnimation(blend, false);
            if (m_HierInst) {
                dungeon->SaveSnapshot();
                m_Moving = true;
            }
            PlayJumpVoice(dungeon);
            // Levels 10, 20 and 35 get the big jingle.
            const u8 lvl = KryHero::Level();
            PlayJingle(lvl == 10 || lvl == 20 || lvl == 35 ? "music\\jingle_level_up_big.ogg"
                                                            : "music\\jingle_level_up.ogg");
            if (level) level->FadeLevelMusic(0.5f, 0.5f);
            break;
        }
        case kStateActing: KryDungeon::s_PlayerMoved = true; break;
        default: break;
    }
    // False when the standing case has already gone on to a queued state.
    return m_State == state;
}

// An unchanged target returns early, so its look is not chosen anew. Only class 0 takes its look
// from the target; the other classes get theirs each frame from UpdateClassAttackLook.
void KryPlayerObj::SetTarget(KryDungObj* monster) {
    if (m_Target.Get() == monster) return;
    m_Target.Reset(monster);
    if (Class() == 0) ChooseAttackLook(monster);
}

void KryPlayerObj::StopAction() {
    if (m_HierInst)
        if (Vek::HierMover* mover = m_ActionMover.Get()) {
            mover->Kill(0.2f);
            m_ActionMover.Reset();
        }
    // Dropped before SetState, which may start a queued action at once; clearing it afterwards
    // could wipe what that action has set.
    m_ActionObj.Reset();
    SetState(0.2f, kStateStanding);
    m_ActionTime = Values().m_AutoAttackTime;
}

// Ends a basic attack or a walk to make room for another order and tells whether the hero was free
// for it. Other actions, a stun, a level-up, the death rage and death give false and run on.
bool KryPlayerObj::InterruptForMove() {
    if (m_State == kStateActing && m_Action == kActionAttack) {
        StopAction();
        return true;
    }
    if (m_State == kStateWalking) {
        StopWalk();
        return true;
    }
    return m_State == kStateStanding;
}

void KryPlayerObj::SetDirection(s32 direction) {
    // The walk ends even when the direction is then rejected; a value outside 0 to 15 changes
    // nothing else.
    if (m_State == kStateWalking) StopWalk();
    if (direction < 0 || direction > 15) return;
    if (m_HierInst) {
        const u8 old = m_HierInst->GetCurrentDir();
        m_HierInst->SetCurrentDir(u8(direction));
        // The polygon containers follow the direction, so they are updated only when it has
        // changed.
        if (old != u8(direction) && !m_HierInst->m_Containers.empty()) m_HierInst->UpdatePolygonContainers();
    }
    m_Moving = true;
}

void KryPlayerObj::TurnTowards(KryDungObj* obj) {
    if (!obj) return;
    // Walking up to it he heads for it already; the turn would end the walk.
    if (m_State == kStateWalking && m_Approach.Get() == obj) return;
    SetDirection(Kry::GetDirectionSector16(obj->m_X, obj->m_Y, m_X, m_Y));
}

// Starts the level-up at once if the hero can be interrupted, and otherwise queues it for the next
// return to standing. Queueing replaces a waiting action and clears its object, which a level-up
// does not use; a second request while one waits changes nothing.
void KryPlayerObj::RequestLevelUp() {
    const bool free = m_State == kStateStanding || m_State == kStateWalking ||
                      (m_State == kStateActing && m_Action == kActionAttack);
    if (free && InterruptForMove()) {
        SetState(0.2f, kStateLevelUp);
        return;
    }
    if (m_QueuedState == kStateLevelUp) return;
    m_QueuedState = kStateLevelUp;
    m_QueuedObj.Reset();
}

// Makes a new body only when the appearance file differs from the loaded one, and keeps the
// direction. During a level-up, or with one queued, the body is left alone.
void KryPlayerObj::ReloadAppearance() {
    KryCharacter* ch = Character();
    if (!ch || !m_HierInst || !m_HierInst->GetHierarchy()) return;
    if (m_State == kStateLevelUp || m_QueuedState == kStateLevelUp) return;
    const VekString file = ch->GetAppearanceFile();
    if (file == m_HierInst->GetHierarchy()->GetName()) return;
    SetHierarchy(file.c_str(), m_HierInst->GetCurrentDir());
}

// Takes ownership of the instance and deletes the old body, so pointers to that one end here. A
// null instance leaves the hero without a body and returns false; a new one is turned to direction
// 8 whatever it faced before.
bool KryPlayerObj::ReplaceHierarchyInstance(Vek::HierHierarchyInstance* instance) {
    delete m_HierInst;
    m_HierInst = instance;
    if (!m_HierInst) return false;
    const u8 old = m_HierInst->GetCurrentDir();
    m_HierInst->SetCurrentDir(8);
    if (old != 8 && !m_HierInst->m_Containers.empty()) m_HierInst->UpdatePolygonContainers();
    return true;
}

bool KryPlayerObj::IsNotInvisible() const { return m_Invisibility.Get() == nullptr; }

// The same states in which RequestLevelUp tries to start at once; other actions have to finish
// first.
bool KryPlayerObj::IsReadyForInput() const {
    return m_State == kStateStanding || m_State == kStateWalking ||
           (m_State == kStateActing && m_Action == kActionAttack);
}

// Class 1 sees 251 with a monster near and 250 without, but the ordinary 103 over an object within
// 200 units. The other classes have 103 throughout.
void KryPlayerObj::SetCursorLook(KryDungeonBase* dungeon, KryDungObj* hovered) {
    s32 sprite = 103;
    if (Class() == 1) {
        if (hovered && DistSq(hovered->m_X, hovered->m_Y, m_X, m_Y) < 40000.0f) {
            sprite = 103;
        } else {
            KryDungeon* level = Level(dungeon);
            sprite = level && level->m_NearestMonster.Get() ? 251 : 250;
        }
    }
    if (LumApp* app = LumApp::Get()) app->SetCursor(sprite);
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    Vek::Texture* gui = dungeon ? dungeon->m_GuiTexture.Get() : nullptr;
    if (const Vek::SpriteEntry* info = gui ? gui->GetSprite(u32(sprite)) : nullptr; tips && info) {
        // Leaves 5 units of room on each side of the sprite, measured from its hot spot: a width
        // of 32 with the hot spot at 8 gives 29 and 13.
        tips->m_CursorOffsetLeft = s32(info->Width()) - info->m_HotX + 5;
        tips->m_CursorOffsetRight = info->m_HotX + 5;
    }
}

void KryPlayerObj::ShowCastEffect(KryDungeonBase* dungeon, bool attached) {
    if (!dungeon) return;
    // Two rings turning against each other at the hero's feet: the object
    // sits 85 units up (where it follows the hero) and draws 85 down.
    Vek::RefPtr<KryGroundSpriteFXObj> fx(new KryGroundSpriteFXObj);
    fx->SetTexture("textures\\effects.tex");
    const Vek::Color from(0xFFCC28CCu), to(0xFF3CA0DCu);
    fx->AddLayer({130, -0.5f, 0.0f, 0.2f, 0.8f, 0.2f, 0.7f, from, to, 1});
    fx->AddLayer({131, 0.5f, 0.1f, 0.2f, 0.9f, 0.2f, 0.7f, from, to, 1});
    fx->m_ScaleDuration = 0.2f;
    fx->m_ScaleTo = 1.0f;
    fx->m_Easing = 5;
    fx->m_OffsetY = 85.0f;
    fx->m_RemoveWhenDone = true;
    if (attached)
        fx->Follow(this);
    else
        fx->SetPos(m_X, m_Y - 85.0f);
    dungeon->AddObject(fx.Get(), false);
    if (dungeon->GetPlayer()) dungeon->AddFxToObj("effects\\dung_char_cast_fx.vek", dungeon->GetPlayer(), true, true);
}

// ---- attack looks ----------------------------------------------------------------

void KryPlayerObj::SetAttackLook(u8 look) {
    // An unchanged look returns early, which lets UpdateClassAttackLook call this every frame
    // without starting the blend again.
    if (look == m_AttackLook) return;
    m_AttackLook = look;
    if (look <= 4) ApplyHierState(kAttackLookStates[look], 0.2f);
}

// Needs card 54 ready and above state 1, and a fire monster rules it out. Without a target the
// card alone decides, which ChooseAttackLook uses when the target is lost.
bool KryPlayerObj::HasFireWeapon(KryDungObj* target) {
    if (auto* m = Vek::VekCast<KryMonsterObj>(target); m && m->IsFireMonster()) return false;
    return IsCardReady(54) && CardState(54) > 1;
}

// The same test for ice, with card 62 and ice monsters.
bool KryPlayerObj::HasIceWeapon(KryDungObj* target) {
    if (auto* m = Vek::VekCast<KryMonsterObj>(target); m && m->IsIceMonster()) return false;
    return IsCardReady(62) && CardState(62) > 1;
}

void KryPlayerObj::ChooseAttackLook(KryDungObj* target) {
    const bool fire = HasFireWeapon(target), ice = HasIceWeapon(target);
    // With a target the present look stays unless its element has stopped working: a fire look
    // against a fire monster changes to ice if that card allows it, and to the normal look if not.
    // Without a target the look is chosen afresh, so it is settled before the next one is picked.
    if (target && !((m_AttackLook == 1 && !fire) || (m_AttackLook == 2 && !ice))) return;
    u8 look = 0;
    if (fire && ice)
        look = Vek::GetRandomEngine().NextBool() ? 1 : 2;
    else if (fire)
        look = 1;
    else if (ice)
        look = 2;
    SetAttackLook(look);
}

void KryPlayerObj::UpdateClassAttackLook(KryDungeonBase* dungeon) {
    KryCharacter* ch = Character();
    const u8 cls = Class();
    if (!ch || cls == 0) return;
    const u8 choice = ch->m_AttackChoice;
    u8 look = 0;
    if (cls == 1) {
        KryDungeon* level = Level(dungeon);
        // Class 1 shows its chosen look only while no monster is near; otherwise it falls back to
        // look 0.
        if (!(level && level->m_NearestMonster.Get())) {
            static constexpr u8 kRogueLooks[4] = {3, 1, 2, 4};
            // Choices 0 to 3 give the looks 3, 1, 2 and 4; a higher choice gives 0.
            look = choice < 4 ? kRogueLooks[choice] : 0;
        }
    } else if (cls == 2) {
        look = choice == 4 ? 1 : choice == 5 ? 2 : 0;
    }
    SetAttackLook(look);
}

// ---- saving and loading ---------------------------------------------------------------

namespace {

// A mover of the hero's body in the level file: the number its saved state
// names it by (0: none), resolved through the level's table of state movers.
// The longest of the hero's saved waits in seconds, and of a charge's run in units.
constexpr f32 kLongestHeroTime = 60.0f, kLongestCharge = 10000.0f;

bool SerializeMoverRef(Vek::BlockIO& io, KryDungeonBase* dungeon, Vek::HierHierarchyInstance* inst,
                       Vek::WeakPtr<Vek::HierMover>& ref) {
    u32 id = 0;
    if (!io.Loading()) {
        Vek::HierMover* m = ref.Get();
        // Only a serializable mover on this very body is saved by number. Any other reference is
        // written as 0 and comes back empty.
        if (m && inst && m->GetInstance() == inst && m->IsSerializable()) id = m->m_SequenceId;
        return io.U32(id).Ok();
    }
    if (!io.U32(id).Ok()) return false;
    // The level must already know the mover by its number, so the body's movers have to be read
    // before the references to them.
    ref.Reset(id && dungeon ? dungeon->FindStateObject(id) : nullptr);
    return true;
}

}  // namespace

// The same calls read and write, so their order and types are the file format. A new field needs a
// version test, as the invisibility reference has; otherwise older records would be read out of
// step.
bool KryPlayerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseSmoothedObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_PathNode).S32(m_PathNextNode).F32(m_EdgeFraction).S32(m_PreferredNode);
    if (io.Loading()) {
        // After loading, the input lock is set to 2 s, and the held attack and the junction arrows
        // are reset instead of being stored.
        m_InputLockTime = 2.0f;
        m_JunctionTime = 0;
        m_JunctionNode = -1;
        m_AttackHeld = false;
        KryCharacter* ch = Character();
        if (m_HierInst) ApplyHierState(ch && ch->m_PoisonTimer > 0 ? "poison_on" : "poison_off", 0.1f);
    }
    // A level-up is saved as standing. On loading, the state goes into a local variable and
    // reaches m_State only after the checks below have passed.
    u16 state = io.Loading() ? 0 : (m_State == kStateLevelUp ? u16(kStateStanding) : m_State);
    io.U16(state).U16(m_Action).F32(m_ActionTime).F32(m_SlowTime).Bool(m_Moving);
    io.F32(m_PortalCastTime).F32(m_PortalCastElapsed).F32(m_ChargeValue).F32(m_MovePoint[0]).F32(m_MovePoint[1]);
    io.F32(m_SequenceTime).F32(m_AppearDelay).S32(m_MoveNode);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // A time no play makes (an endless slow, say) would never run out.
        for (f32 t : {m_EdgeFraction, m_ActionTime, m_SlowTime, m_PortalCastTime, m_PortalCastElapsed, m_ChargeValue,
                      m_SequenceTime, m_AppearDelay})
            if (!KryIsSavedFloat(t)) {
                Vek::Log(Vek::kLogError, "KryPlayerObj::Serialize -> a saved time out of range (%g)", f64(t));
                return false;
            }
        // The hero's own waits last seconds: a teleport out of sight, a
        // charge's run, a slow or freeze, the portal's cast, the entrance.
        KrySavedRange check(true, "KryPlayerObj::Serialize");
        // The low lower bounds let timers through that have run far below zero, while the two
        // portal times go no lower than their idle value of -1.
        check.Real("sequence time", m_SequenceTime, -1.0e6f, kLongestHeroTime)
            .Real("charge", m_ChargeValue, -1.0e6f, kLongestCharge)
            .Real("slow time", m_SlowTime, -1.0e6f, kLongestHeroTime)
            .Real("portal cast time", m_PortalCastTime, -1.0f, kLongestHeroTime)
            .Real("portal cast elapsed", m_PortalCastElapsed, -1.0f, kLongestHeroTime);
        // An appear delay of a million holds a hero that has appeared.
        if (m_AppearDelay < 999999.0f) check.Real("appear delay", m_AppearDelay, -1.0e6f, kLongestHeroTime);
        if (!check.Ok()) return false;
        // A state from a damaged file stands.
        m_State = state <= kStateDeathRage ? state : u16(kStateStanding);
        // An action number beyond the known ones becomes a basic attack.
        if (m_Action > kActionTeleport) m_Action = kActionAttack;
    }
    const u8 version = dungeon ? dungeon->m_RecordVersion : KryDungeonBase::kRecordVersion;
    // Records before version 4 have no invisibility reference; trying to read one would shift
    // everything after it.
    if (version >= 4 && !SerializeMoverRef(io, dungeon, m_HierInst, m_Invisibility)) return false;
    // Without a level the references are written and read as none.
    if (!KryObj::SerializeRef(ser, dungeon, m_ActionObj) || !KryObj::SerializeRef(ser, dungeon, m_Target) ||
        !SerializeMoverRef(io, dungeon, m_HierInst, m_WalkMover))
        return false;
    // The order of these references is part of the format too.
    for (Vek::WeakPtr<KryDungObj>* ref : {&m_Stun, &m_ThrowCtrl, &m_ChargeFx, &m_ChargeReservation, &m_ViperFloor})
        if (!KryObj::SerializeRef(ser, dungeon, *ref)) return false;
    return io.Ok();
}

// Settles states that cannot simply go on after loading. It depends on m_Stun and the portal
// times, so it belongs after Serialize has restored them.
void KryPlayerObj::OnLoaded(KryDungeonBase* dungeon) {
    if (m_State == kStateActing && (m_Action == kActionDoor || m_Action == kActionEntrance)) {
        SetState(0.2f, kStateStanding);
        Vek::Log(Vek::kLogInfo, "Fixing saved door or entrance action");
    }
    if (m_State == kStateStunned) {
        if (auto* stun = Vek::VekCast<KryStunObj>(m_Stun.Get())) {
            // The value is passed on with its sign turned and not below 0: a remaining value of -3
            // shows 3, and a positive one shows 0.
            KryStunLayer::Show(u32(std::max(0.0f, -stun->m_Remaining)));
        } else {
            // The stun object did not come back: nothing would end the stun.
            m_State = kStateStanding;
        }
    }
    // A hero saved in her death rage stays in it only while its controller
    // came back with the level (it links itself to her as it is read); her
    // state's update stands her again once it is gone.
    if (m_State == kStateActing && m_Action == kActionTownPortal && m_PortalCastTime < 0) {
        // The portal was cast: the hero went with it.
        m_State = kStateStanding;
    }
}

void KryPlayerObj::NotifyStartGame(KryDungeonBase* dungeon) {
    // A hero at no health takes the death's way on at the first frame, never
    // stands in a level he cannot leave; one saved dead whom the way on has
    // healed stands again.
    if (const KryCharacter* ch = Character(); ch && ch->m_HitPoints == 0) {
        m_State = kStateDead;
        // Makes the first Update outside a cinematic open the death screen; DieNow is not called
        // on this way.
        m_DeadOnStart = true;
        return;
    }
    if (m_State == kStateDead) m_State = kStateStanding;
    // Goes on only in a loaded level, for an action whose object is missing. A door or entrance
    // action still standing here, as when the SetState in OnLoaded was refused, takes the nearest
    // one within 350 units.
    if (!KryDungeon::s_LevelWasLoaded || m_State != kStateActing || m_ActionObj.Get()) return;
    if (m_Action == kActionDoor)
        m_ActionObj.Reset(FindNearestDoor(dungeon, 350.0f, m_X, m_Y));
    else if (m_Action == kActionEntrance)
        m_ActionObj.Reset(FindNearestEntrance(dungeon, 350.0f, m_X, m_Y));
}
