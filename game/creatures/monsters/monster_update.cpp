// The monster's frame: timers, activation, the AI controller, the state's
// own update, poison, the shield, the heartbeat, the boss logic and the
// cursor targeting; its drawing; and the planning of its walk.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_outline.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr f32 kPi = 3.14159265358979f;

// Maps 0 to 0 and 1 to 1 but overshoots on the way: 0.7 gives about 1.08. Inputs below 0 give
// negative sizes, which callers have to skip.
f32 EaseOutBack(f32 t) { return 1.0f + (t - 1.0f) * (t - 1.0f) * (2.70158f * (t - 1.0f) + 1.70158f); }

// Falls back to 1 for a missing dungeon or a zero scale, because callers divide by the result.
f32 VerticalScale(KryDungeonBase* d) { return d && d->m_VerticalScale != 0 ? d->m_VerticalScale : 1.0f; }

// The pointer's flag bytes: A the left button, B the right button, C the
// left double click; bit 0 pressed, bit 1 held, bit 2 released.
struct Pointer {
    bool m_Present = false;
    u8 m_A = 0, m_B = 0, m_C = 0;
};

// Swaps the two low bits of the input's key byte and keeps the third: a raw 1 becomes 2 (held), a
// raw 2 becomes 1 (pressed), and 4 stays 4 (released).
u8 KeyBits(const Vek::InputState& in, u32 key) {
    const u8 k = in.m_Keys[key];
    return u8(((k & 2) ? 1 : 0) | ((k & 1) ? 2 : 0) | ((k & 4) ? 4 : 0));
}

// With pad input or no root, m_Present stays false and the button bytes stay zero, so callers must
// tell "no pointer" from "no button".
Pointer ReadPointer() {
    Pointer p;
    Vek::Root* root = Vek::Root::Get();
    if (!root) return p;
    const Vek::InputState& in = root->GetInput();
    if (in.m_PadInput) return p;
    p.m_Present = true;
    p.m_A = KeyBits(in, Vek::VK_LBUTTON);
    p.m_B = KeyBits(in, Vek::VK_RBUTTON);
    p.m_C = KeyBits(in, Vek::VK_DOUBLECLICK_L);
    return p;
}

// Stricter than ReadPointer's test: the pad cursor counter must also have reached zero, so a
// pointer can be present outside mouse mode.
bool MouseMode() {
    Vek::Root* root = Vek::Root::Get();
    return root && !root->GetInput().m_PadInput && root->GetInput().m_PadCursorCounter == 0;
}

bool Live() {
    Vek::Root* root = Vek::Root::Get();
    return root && root->IsMouseInputActive();
}

// A missing root counts as blocked, the cautious answer for code about to act on input.
bool InputBlocked() {
    Vek::Root* root = Vek::Root::Get();
    return !root || root->GetInput().m_InputBlocked;
}

bool ActionHeld(u32 a) {
    KryvaneGame* g = KryMonsterValues::Game();
    return g && g->IsActionHeld(a);
}

bool ActionPressed(u32 a) {
    KryvaneGame* g = KryMonsterValues::Game();
    return g && g->IsActionPressed(a);
}

}  // namespace

// ---- the frame ----------------------------------------------------------------

s32 KryMonsterObj::UpdateMonster(f32 dt, KryDungeonBase* dungeon) {
    // Keeps the monster alive to the end of the frame, even if a controller, a state update or
    // damage makes others drop their references to it.
    Vek::RefPtr<KryMonsterObj> hold(this);
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);

    // 1. Activation.
    const bool active = KryMonsterLevel::IsInActivationRange(dungeon, this) ||
                        (m_BossData && dungeon && dungeon->IsForcedActiveObj(this));
    // Fades between 0 and 1 in a fifth of a second; a dt of 0.02 moves it by 0.1. The drawing
    // turns it into the brightness of the body's second layer.
    m_Activation = active ? std::min(1.0f, m_Activation + 5.0f * dt) : std::max(0.0f, m_Activation - 5.0f * dt);
    // Stopping at -1 leaves a plain "expired" value instead of a number that keeps falling.
    m_TriggerTimer = std::max(m_TriggerTimer - dt, -1.0f);

    // 3. Name label, tested with the input block lifted.
    {
        Vek::Root* root = Vek::Root::Get();
        u8* blocked = root ? &root->GetInput().m_InputBlocked : nullptr;
        const u8 was = blocked ? *blocked : 0;
        if (blocked) *blocked = 0;
        const bool label = ActionHeld(9) && KryMonsterLevel::IsReady(dungeon) && player && !IsDead() &&
                           !(m_Status & kMnstIgnoresDamage) && m_TypeData && m_State != DMS_APPEAR &&
                           m_State != DMS_DISAPPEAR && m_State != DMS_HIDDEN;
        // The block must be back before UpdateCursorTargeting runs later in this frame, since that
        // code tests it.
        if (blocked) *blocked = was;
        // Both sides are squared distances, which saves the root.
        const bool near =
            label && KryMonsterLevel::DistanceSqToPlayer(dungeon, this) < KryMonsterValues::Global("click_dist_sqr");
        // A monster with its own name stays in the top pass whatever the key and the distance.
        if (near || !m_OwnName.empty())
            m_Flags |= kDungObjRenderTop;
        else
            m_Flags &= ~u32(kDungObjRenderTop);
    }

    // 4. A shield with no hearts left breaks.
    if (HasActiveShield() && m_Hearts == 0) {
        BreakShieldWithoutHearts();
    } else if ((HasActiveShield() && m_Hearts > 0) || IsShieldCounted(dungeon)) {
        // Counts this monster once per frame, either for an active shield with hearts left or by
        // the rule in IsShieldCounted. In the frame a shield breaks, this is skipped.
        ++KryMonsterLevel::ShieldedCount(dungeon);
    }

    // 5. Invulnerability and its hit flash.
    if (m_InvulnerableTimer > 0) {
        const bool fire = KryMonsterLevel::FindFireAt(dungeon, m_X, m_Y) != nullptr;
        // Standing in fire burns the protection off four times as fast: 2 seconds last half a
        // second.
        m_InvulnerableTimer = std::max(0.0f, m_InvulnerableTimer - (fire ? 4.0f : 1.0f) * dt);
    }
    m_InvulnerableFlash = std::max(0.0f, m_InvulnerableFlash - 4.0f * dt);
    m_HasteTimer = std::max(m_HasteTimer - dt, -1.0f);

    // 7. Anger decays between hits.
    if (m_Anger && !m_AngerController.Get() && m_Anger->m_Count > 0) {
        // The time since the last hit stops growing once it reaches 10. An active anger controller
        // suspends this whole block.
        if (m_Anger->m_SinceLastHit < 10.0f) m_Anger->m_SinceLastHit += dt;
        m_Anger->m_Timer -= dt;
        if (m_Anger->m_Timer <= 0) AddAnger(-1);
    }
    // A frozen timer isn't counted down here, because IsSlowed is false above one duration.
    if (IsSlowed()) {
        m_SlowedTimer -= dt;
        // The explicit call is needed: at zero IsSlowed turns false by itself, but the tint and
        // the animation state would remain.
        if (m_SlowedTimer <= 0) SetSlowed(nullptr, false);
    }
    if (IsUnpacked()) m_ActiveTime += dt;

    // 10. Everything below runs on the monster's own time.
    const f32 st = GetSpeedFactor() * dt;
    KryThrowControlBaseObj* thrower = Vek::VekCast<KryThrowControlBaseObj>(m_ThrowControl.Get());
    SmoothMove(st, 0.1f, dungeon, !IsDead() && m_State != DMS_ATTACK, IsDead());
    // During an attack, or a throw whose style has bit 0 set, the drawn position is left alone so
    // that it can differ from the position in the grid.
    if (m_State != DMS_ATTACK && !(thrower && (thrower->m_Style & 0x1))) {
        m_DrawnX = m_X;
        m_DrawnY = m_Y;
    }

    // 12. The AI controller on top.
    bool runState = true;
    if (m_AIHead) {
        // The extra reference keeps the controller alive if its own update takes it off the stack.
        Vek::RefPtr<KryMonsterAIControllerBase> top = m_AIHead;
        const s32 r = top->Update(st, this, dungeon);
        // This leaves out only the state's own update; timers, shield, poison and targeting still
        // run.
        if (r == KryMonsterAIControllerBase::kSkipState) runState = false;
        // Popped only if it is still on top, since the update may have pushed another controller
        // or popped itself already.
        if (r == KryMonsterAIControllerBase::kPop && m_AIHead.Get() == top.Get()) PopAIController();
    }
    if (HasTag(kTagGhost) && (!m_AIHead || !m_AIHead->SuppressesGhostBehaviour())) UpdateGhost(dungeon, st);
    if (m_StateCountdown > 0) m_StateCountdown = std::max(0.0f, m_StateCountdown - st);
    // Paused while the monster is escaping; otherwise it runs on below zero until it reaches -1.
    if (m_ScareCooldown > -1.0f && !IsEscaping()) m_ScareCooldown -= st;

    // 16. The Claymore mark.
    {
        const KryMonsterCard claymore = KryMonsterCardOf(78);
        bool marked = claymore.m_Ready && claymore.m_OfClass && m_State != DMS_HIDDEN && player;
        if (marked) {
            // Without the hook the range is 0, so the mark shows only at zero distance from the
            // player.
            const f32 range = hooks.m_GetCardRange ? hooks.m_GetCardRange(78, 0) : 0.0f;
            marked = KryMonsterLevel::DistanceSqToPlayer(dungeon, this) <= range * range && dungeon &&
                     dungeon->GetNearestPathPoint(m_X, m_Y) <= 3136.0f;
        }
        // Fades in over a third of a second and out over half a second of the monster's time.
        // RenderFloor takes its size from this value.
        m_ClaymoreMark = std::clamp(m_ClaymoreMark + (marked ? 3.0f : -2.0f) * st, 0.0f, 1.0f);
    }
    UpdateCardSwing(dt, KryMonsterLevel::DistanceSqToPlayer(dungeon, this), dungeon);
    UpdateBleeding(st);

    // 19. The state's own update.
    if (runState) {
        switch (m_State) {
            case DMS_IDLE: UpdateState_Idle(dungeon, st); break;
            case DMS_MOVE_TO_DEST: UpdateState_MoveToDest(dungeon, st); break;
            case DMS_ATTACK: UpdateState_Attack(dungeon, st); break;
            case DMS_INCAPACITATED: UpdateState_Incapacitated(dungeon, st); break;
            case DMS_CASTING: UpdateState_Casting(dungeon, st); break;
            case DMS_QUEST_INTRO: UpdateState_QuestIntro(dungeon, st); break;
            case DMS_STONESKIN: UpdateState_Stoneskin(dungeon, st); break;
            case DMS_APPEAR: UpdateState_Appear(dungeon, st); break;
            case DMS_DISAPPEAR: UpdateState_Disappear(dungeon, st); break;
            case DMS_HIDDEN: UpdateState_Hidden(dungeon, st); break;
            // A jump has no update of its own; the end of this method leaves the state once the
            // throw control is gone.
            case DMS_JUMP: break;
            default:
                if (m_State >= DMS_DEAD) {
                    // States from DMS_DEAD on share this update. A nonzero result ends the frame
                    // at once and goes to the caller, so shield, poison and targeting are skipped.
                    if (const s32 r = UpdateState_Dead(dungeon)) return r;
                }
                break;
        }
    }
    if (m_PauseTimer > 0) m_PauseTimer = std::max(0.0f, m_PauseTimer - st);

    // 21. Shield and link record.
    if (m_Shield && m_Shield->Update(dungeon, this, st)) {
        // A true result from the shield's update means it is finished. The monster owns it through
        // a raw pointer, so it has to be cleared after freeing: Render tests that pointer.
        KryMonsterShield::Free(m_Shield);
        m_Shield = nullptr;
    }
    if (m_Link.m_Count != 0) {
        m_Flags |= kDungObjRenderAdditive;
        f32 t = std::max(m_Link.m_Timer, 0.0f);
        // Moves towards 1 from either side without passing it: 0.3 rises and 1.8 falls, each
        // stopping at 1.
        t = t < 1.0f ? std::min(1.0f, t + st) : std::max(1.0f, t - st);
        m_Link.m_Timer = t;
    } else if (m_Link.m_Timer > -1.0f) {
        const f32 before = m_Link.m_Timer;
        // With the link gone, the timer runs down to zero and then parks at -1, which keeps this
        // branch from running again.
        m_Link.m_Timer -= st;
        if (m_Link.m_Timer <= 0) {
            m_Link.m_Timer = -1.0f;
            // The additive pass is switched off once, in the frame in which the timer falls from
            // above zero.
            if (before > 0) m_Flags &= ~u32(kDungObjRenderAdditive);
        }
    }

    UpdatePoison(dungeon, st);
    if (m_StepTimer > 0) m_StepTimer = std::max(0.0f, m_StepTimer - st);
    // The pause after a volley of attacks runs out in the same time.
    if (m_ReloadTimer > 0) m_ReloadTimer = std::max(0.0f, m_ReloadTimer - st);
    // Casting, stun, freeze and the other states hold the skill cooldown where it is.
    if (m_SkillCooldown > 0 && (m_State == DMS_IDLE || m_State == DMS_MOVE_TO_DEST || m_State == DMS_ATTACK))
        m_SkillCooldown = std::max(0.0f, m_SkillCooldown - st);
    // The aura appears in half a second and fades in a full one.
    if ((m_Status & kMnstAura) && m_AuraFade <= 1.0f)
        m_AuraFade = std::min(1.0f, m_AuraFade + 2.0f * st);
    else if (m_AuraFade > 0)
        m_AuraFade = std::max(0.0f, m_AuraFade - st);
    if (IsUnpacked()) UpdateHeartbeat(st);
    if (m_BossData) m_BossData->Update(st, this, dungeon);

    // Tells the letting-go step in UpdateCursorTargeting that a press was used this frame, so the
    // new target isn't dropped at once.
    bool actedOn = false;
    if (KryMonsterLevel::IsReady(dungeon) && player && !KryMonsterLevel::IsCinematic(dungeon) && !IsDead())
        UpdateCursorTargeting(dungeon, st, actedOn);

    // Tested last, so a jump whose control vanished during this frame ends in the same frame.
    if (m_State == DMS_JUMP && !m_ThrowControl.Get()) EnterState(DMS_IDLE, false, -1);
    return 0;
}

// Three stages: return early when no poison runs, deal the points TickPoison reports, then switch
// the animation off if the timer has fallen below zero. That last stage must stay in the same
// call, because the next one would leave at the first test.
void KryMonsterObj::UpdatePoison(KryDungeonBase* dungeon, f32 st) {
    if (!(m_PoisonTimer > 0)) {
        m_PoisonMark = 0;
        return;
    }
    if (IsPoisonMonster()) {
        // A monster that has turned into a poison type loses its poison; the negative value
        // triggers the switch-off at the end of this call.
        m_PoisonTimer = -1.0f;
    } else {
        const s32 points = TickPoison(st);
        if (points > 0) {
            // A hidden monster of this family takes the points straight off its hearts, without
            // going through Damage, the hit sound or the chance of a throw.
            if (m_State == DMS_HIDDEN && m_TypeData && m_TypeData->m_Family == 5) {
                KryDamageRecord r{u16(points), 0x08, 0};
                s32 hearts = m_Hearts, quarters = m_QuarterDamage;
                ApplyHeartDamage(r, hearts, quarters);
                // Clamped before narrowing: -1 cast to u8 would become 255 hearts.
                m_Hearts = u8(std::max(hearts, 0));
                m_QuarterDamage = u8(std::clamp(quarters, 0, 4));
            } else {
                KryDamageRecord r{u16(points), 0x08, 0};
                const s32 result = Damage(this, r, dungeon, 0, 0);
                if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\poison_hit.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
                KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
                if (result != 2 && KryMonsterLevel::IsReady(dungeon) && player && IsThrowable() &&
                    Vek::GetRandomEngine().NextFloat01() < KryMonsterValues::GameSwitches().m_PoisonThrowChance) {
                    const f32 ax = m_X - player->m_X, ay = m_Y - player->m_Y;
                    const f32 len = std::sqrt(ax * ax + ay * ay);
                    // Up to five landing spots are tried, and the first that TrySetupThrow accepts
                    // is used. A monster exactly on the player has no direction to be thrown in,
                    // so the length test skips the loop and its divisions.
                    for (u32 i = 0; i < 5 && len > 0; ++i) {
                        // The angle turns the direction away from the player by at most a quarter
                        // turn, so the throw doesn't lead towards the player. For a monster 100 to
                        // the player's right, angle 0 and distance 40 give (40, 0), and a quarter
                        // turn gives (0, 40).
                        const f32 a = Vek::RandFloat(-kPi / 2, kPi / 2), d = Vek::RandFloat(30.0f, 50.0f);
                        const f32 c = std::cos(a), s = std::sin(a);
                        const f32 dx = (ax * c - ay * s) / len * d, dy = (ax * s + ay * c) / len * d;
                        // A fresh control for each try; a rejected one is released when its
                        // reference leaves the scope.
                        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
                        if (control->TrySetupThrow(this, dungeon, KRY_THROW_THROW, 1.0f, 1.0f, nullptr, true, m_X + dx,
                                                   m_Y + dy)) {
                            dungeon->AddObject(control.Get(), false);
                            break;
                        }
                    }
                }
            }
        }
    }
    if (m_PoisonTimer < 0) {
        m_PoisonTimer = 0;
        if (m_HierInst && m_HierInst->GetHierarchy())
            m_HierInst->GetHierarchy()->ApplyState(m_HierInst, "poison_off", 1.0f);
    }
}

void KryMonsterObj::UpdateHeartbeat(f32 st) {
    // Counts up from a small positive start to the duration, and 0 means no flash, so whoever
    // starts it must set a value above zero.
    if (m_HitFlashTimer > 0) {
        m_HitFlashTimer += st;
        if (m_HitFlashTimer >= m_HitFlashDuration) m_HitFlashTimer = 0;
    }
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // The sign selects the phase: below zero the hearts are being counted in, above zero a beat is
    // dying away, and both end at exactly 0.
    if (m_HeartbeatTimer < 0) {
        // Monsters with this tag count in more slowly and without the heart sounds.
        if (HasTag(kTagGoat)) {
            m_HeartbeatTimer += 0.85f * st;
        } else {
            // Truncation turns the timer into whole hearts, and a sound plays when the number
            // changes. With 4 hearts and a start at -1 it goes from -4 through -3, -2 and -1 to 0:
            // four sounds in 0.4 seconds. A step that crosses two hearts at once plays one.
            const s32 before = s32(m_HeartbeatTimer * f32(m_MaxHearts));
            m_HeartbeatTimer += 2.5f * st;
            const s32 after = s32(std::min(m_HeartbeatTimer, 0.0f) * f32(m_MaxHearts));
            if (after != before && dungeon) {
                // The first matching kind wins, so the order of these tests decides the sound for
                // a monster of several kinds.
                const char* sound = IsFireMonster()     ? "sound_kry\\heart_fire.ogg"
                                    : IsIceMonster()    ? "sound_kry\\heart_ice.ogg"
                                    : IsPoisonMonster() ? "sound_kry\\heart_poison.ogg"
                                    : IsStoneImmune()   ? "sound_kry\\heart_stone.ogg"
                                    : IsBoneSkin()      ? "sound_kry\\heart_gold.ogg"
                                                        : "sound_kry\\heart.ogg";
                dungeon->PlayDungSoundByName(sound, 0, m_X, m_Y, 1.0f, 1.0f);
            }
        }
        if (m_HeartbeatTimer >= 0) m_HeartbeatTimer = 0;
    } else if (m_HeartbeatTimer > 0) {
        m_HeartbeatTimer -= 5.0f * st;
        if (m_HeartbeatTimer <= 0) m_HeartbeatTimer = 0;
    }
}

// The caller must have checked dungeon and player, which are used here without a test. The hover
// target is shared between monsters, so each call first works out whether this one is the target,
// lies under the cursor, or is merely the player's current target.
void KryMonsterObj::UpdateCursorTargeting(KryDungeonBase* dungeon, f32 st, bool& actedOn) {
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    const Pointer p = ReadPointer();
    const bool live = Live();
    const bool mouse = MouseMode();
    // The second argument is a mask, not a bit number: 1 pressed, 2 held, 4 released. The result
    // is false without a pointer or while mouse input is inactive.
    auto liveBit = [&](u8 byte, u8 bit) { return p.m_Present && live && (byte & bit); };
    Vek::Root* root = Vek::Root::Get();
    KryMonsterHooks& hooks = KryGetMonsterHooks();

    // 1. A strike at the shield.
    if (HasActiveShield() && (m_Status & kMnstShieldHovered) && root && root->GetInput().IsKeyDown(1) &&
        player->m_AttackCooldown <= 0) {
        // Set before the strike, so a key held down hits once per cooldown and not once per frame.
        player->m_AttackCooldown = KryPlayerObj::GetShotCooldown();
        player->StrikeShield(this);
    }
    // 2. Hovering.
    const bool underCursor = dungeon->GetHoveredObject() == this;
    // Only a monster that isn't yet the target gathers time; leaving it, even for a frame, starts
    // the count again.
    if (GetHoverTarget() != this && underCursor)
        m_HoverTime += st;
    else
        m_HoverTime = 0;
    // Resting on a monster for more than a second makes it the target without a click, if the
    // switch allows it and input isn't blocked.
    if (m_HoverTime > 1.0f && KryMonsterValues::GameSwitches().m_HoverTargeting && !InputBlocked()) {
        m_HoverTime = 0;
        SetHoverTarget(this);
    }
    bool release = true;
    if (GetHoverTarget() == this) {
        if (m_Status & kMnstShieldHovered) {
            if (hooks.m_SetCursor) hooks.m_SetCursor(107);
        } else {
            player->TurnTowards(this);
        }
        // A right press in this frame holds back the ordinary action on the current target.
        if (!liveBit(p.m_B, 1)) {
            KryvaneGame* game = KryMonsterValues::Game();
            // In mouse mode or while holding position, a fresh left press or double click is
            // needed to act. Otherwise the action below repeats each frame for as long as this
            // monster stays the target.
            if (mouse || (game && game->IsHoldPositionActive())) {
                if (!p.m_Present) {
                } else if (liveBit(p.m_A, 1) || liveBit(p.m_C, 1)) {
                    player->ActOnObject(this);
                }
            } else {
                player->ActOnObject(this);
            }
        }
    } else if (underCursor) {
        player->TurnTowards(this);
        if (p.m_Present && mouse) {
            // A held button counts too, so dragging onto a monster with the button down selects
            // it.
            const bool down = liveBit(p.m_A, 2) || liveBit(p.m_C, 2);
            if (down || liveBit(p.m_B, 1)) SetHoverTarget(this);
            if (liveBit(p.m_B, 1))
                player->AttackDirectly(this);
            else
                player->ActOnObjectUnderPointer(this, down);
        } else if (ActionPressed(0) || ActionPressed(2) ||
                   (!GetHoverTarget() && player->m_ClickTime < 0.4f && (ActionHeld(0) || ActionHeld(2)))) {
            SetHoverTarget(this);
            player->ActOnObject(this);
            // Uses up the press, so that later readers of the input don't act on it again this
            // frame.
            if (root) root->GetInput().BlockForFrame();
            actedOn = true;
        }
        if ((m_Status & kMnstShieldHovered) && hooks.m_SetCursor) hooks.m_SetCursor(107);
    } else if (player->m_Target.Get() == this && p.m_Present && mouse) {
        // The cursor is elsewhere here, but a new press brings the player's current target back as
        // the hover target and acts on it.
        if (liveBit(p.m_A, 1) || liveBit(p.m_C, 1)) {
            SetHoverTarget(this);
            player->ActOnObject(this);
        }
    }
    (void)release;
    // 6. Letting go.
    if (p.m_Present && live) {
        // A left release clears the shared target, whichever monster holds it. The other branch
        // lets go only of this monster, and only when nothing was done this frame and action 0
        // isn't held.
        if ((p.m_A & 4) && !InputBlocked()) ClearHoverTarget();
    } else if (GetHoverTarget() == this && !actedOn && !ActionHeld(0)) {
        ClearHoverTarget();
    }
}

// Covers monsters still packed whose type carries a shield, and only with the DisarmorOwned switch
// on; unpacked ones are counted through their active shield instead.
bool KryMonsterObj::IsShieldCounted(KryDungeonBase* dungeon) {
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    if (!m_TypeData || !KryMonsterLevel::IsReady(dungeon) || !player) return false;
    if (!KryMonsterValues::GameSwitches().m_DisarmorOwned || m_TypeData->m_Shield == 0 || IsUnpacked() || IsBoneSkin())
        return false;
    const f32 zoom = dungeon->GetViewZoom();
    // A box around the player: 940 to each side, and at zoom 1 545 up and down. The zoom stretches
    // only the height.
    return std::fabs(m_X - player->m_X) <= 940.0f && std::fabs(m_Y - player->m_Y) <= zoom * 1090.0f * 0.5f;
}

// ---- planning the walk ------------------------------------------------------------

void KryMonsterObj::SetDestination(f32 x, f32 y) {
    // The straight goal is stored first, and plain move styles leave with it. The weaving styles
    // replace it below with a point beside a longer leg, which persists in the move data between
    // calls.
    m_DestX = x;
    m_DestY = y;
    m_DestDistance = std::sqrt((x - m_X) * (x - m_X) + (y - m_Y) * (y - m_Y));
    const u8 style = GetMoveStyle();
    // The range test relies on the weaving styles standing next to each other in the enum, and it
    // guards the cast below, which is not checked at run time.
    if (style < kMoveZigzag || style > kMoveSnake || !m_MoveData) return;
    auto* z = static_cast<KryZigzagMoveData*>(m_MoveData);
    KryPlayerObj* player = KryMonsterLevel::Player(KryDungeonBase::GetCurrent());
    auto dist = [](f32 ax, f32 ay, f32 bx, f32 by) { return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)); };
    // Once triggered, a leg is given up when the player has moved more than 400 from its end.
    const bool farFromLeg = IsTriggered() && player && dist(player->m_X, player->m_Y, z->m_EndX, z->m_EndY) > 400.0f;
    const bool covered = z->m_Length > 0 && dist(m_X, m_Y, z->m_StartX, z->m_StartY) / z->m_Length >= 1.0f;
    // A new leg starts where the monster stands and ends at the player; the requested point is
    // used only when there is no player.
    if (z->m_NewSegment || farFromLeg || covered || z->m_Length <= 0) {
        z->m_StartX = m_X;
        z->m_StartY = m_Y;
        if (player) {
            z->m_EndX = player->m_X;
            z->m_EndY = player->m_Y;
        } else {
            z->m_EndX = x;
            z->m_EndY = y;
        }
        z->m_Length = dist(z->m_StartX, z->m_StartY, z->m_EndX, z->m_EndY);
        // A random first side, so that monsters setting out together don't weave in step.
        z->m_Side = Vek::GetRandomEngine().NextFloat01() < 0.5f;
    }
    const f32 toEnd = dist(m_X, m_Y, z->m_EndX, z->m_EndY);
    // The share of the leg still ahead: 600 left of 1000 gives 0.6.
    const f32 p = z->m_Length > 0 ? toEnd / z->m_Length : 0.0f;
    auto straight = [&] {
        m_DestX = z->m_EndX;
        m_DestY = z->m_EndY;
    };
    // Close to the end the weaving stops, so the monster heads for its goal instead of swinging
    // past it.
    if (toEnd < 200.0f) {
        straight();
    } else {
        const f32 w = style == kMoveSnake ? 0.35f : style == kMoveKangaroo ? 0.2f : 0.25f;
        // The next point's place along the leg: the share already covered plus a lead. A zigzag
        // with 0.6 left aims at 0.65, or 650 along a leg of 1000. With 0.3 left it would be 0.95,
        // above the limit, so the monster goes straight to the end.
        const f32 b = 1.0f - p + w;
        if (b > 0.9f) {
            straight();
        } else {
            // Flipped for each side point, which is what makes the path swing left and right.
            z->m_Side = !z->m_Side;
            const f32 offset = style == kMoveSnake      ? Vek::RandFloat(90.0f, 120.0f)
                               : style == kMoveKangaroo ? Vek::RandFloat(60.0f, 90.0f)
                                                        : Vek::RandFloat(100.0f, 200.0f);
            const f32 vx = z->m_EndX - z->m_StartX, vy = z->m_EndY - z->m_StartY;
            const f32 len = std::sqrt(vx * vx + vy * vy);
            // The leg's direction turned a quarter and scaled to length 1: a leg pointing along x
            // gives (0, 1). A leg of no length gives zero and so no sideways offset.
            const f32 nx = len > 0 ? -vy / len : 0.0f, ny = len > 0 ? vx / len : 0.0f;
            const f32 side = z->m_Side ? 1.0f : -1.0f;
            m_DestX = z->m_StartX + vx * b + nx * offset * side;
            m_DestY = z->m_StartY + vy * b + ny * offset * side;
            // Cleared only when a side point has been chosen; after a straight choice, a flag that
            // was set stays set and the next call plans a new leg.
            z->m_NewSegment = false;
        }
    }
    // Measured again because the destination has changed, and the hop below takes its duration
    // from it.
    m_DestDistance = dist(m_X, m_Y, m_DestX, m_DestY);
    if (style == kMoveKangaroo) {
        const f32 speed = GetMoveSpeed();
        // One hop spans the whole way to the point: 300 at speed 150 takes 2 seconds. A monster
        // without speed gets half a second instead of a division by zero.
        const f32 duration = speed > 0 ? m_DestDistance / speed : 0.5f;
        // A hop mover that still exists is restarted with the new duration, so that two don't run
        // on top of each other.
        if (auto* hop = Vek::VekCast<KryKangarooJumpMover>(z->m_HopMover.Get())) {
            hop->m_Duration = duration;
            hop->m_Elapsed = 0;
        } else if (!IsEscaping()) {
            z->m_HopMover = InsertKangarooJumpMover(40.0f, duration);
        }
    }
}

// ---- drawing ------------------------------------------------------------------

namespace {

// Where the body is drawn: its drawn position, raised by a throw.
Vek::Point2D_f32 BodyPosition(KryMonsterObj* m, KryDungeonBase* dungeon) {
    const Vek::Point2D_f32 drawn = m->GetRenderPos();
    // Only the ground position is converted by the vertical scale; the throw's height is
    // subtracted afterwards, in the units the body is drawn in.
    f32 y = drawn.m_Y / VerticalScale(dungeon);
    if (auto* thrower = Vek::VekCast<KryThrowControlBaseObj>(m->m_ThrowControl.Get())) y -= thrower->GetHeight();
    return {drawn.m_X, y};
}

// The monster's scale about its drawn position, for the body's draws.
struct BodyScale {
    // Moving to the origin, scaling and moving back keeps the body's anchor point in place. The
    // destructor restores the saved transform, so the scale ends with the enclosing scope.
    BodyScale(f32 scale, f32 x, f32 y) : m_Scaled(scale != 1.0f) {
        if (!m_Scaled) return;
        m_Saved = Vek::Graphics::GetTransform();
        Vek::Graphics::TranslateTransform(-x, -y);
        Vek::Graphics::ScaleTransform(scale, scale);
        Vek::Graphics::TranslateTransform(x, y);
    }
    ~BodyScale() {
        // At scale 1 nothing was saved, so restoring without this test would load an unset matrix.
        if (m_Scaled) Vek::Graphics::SetTransform(m_Saved);
    }
    bool m_Scaled;
    GfxMatrix m_Saved;
};

}  // namespace

bool KryMonsterObj::HasFigure() { return m_State != DMS_HIDDEN && m_HierInst && m_Alpha > 0 && !IsDead(); }

void KryMonsterObj::RenderFigure(VekTime dt, KryDungeonBase* dungeon) {
    if (!HasFigure()) return;
    const Vek::Point2D_f32 at = BodyPosition(this, dungeon);
    const BodyScale scale(m_Scale, at.m_X, at.m_Y);
    // Clamped first, because a value above 255 would lose its top bits when shifted into the alpha
    // byte.
    const u32 alpha = u32(std::clamp(m_Alpha, 0.0f, 1.0f) * 255.0f);
    // One brightness for all three channels of layer 1, so an inactive monster darkens without
    // changing hue, while layer 0 keeps its full colour.
    const u32 g = Kry::EaseInOutQuadByte(&m_Activation);
    m_HierInst->Render(dt, 0, Vek::Color(alpha << 24 | 0xFFFFFFu), false, 1, at.m_X, at.m_Y);
    m_HierInst->Render(dt, 1, Vek::Color(alpha << 24 | g << 16 | g << 8 | g), false, 1, at.m_X, at.m_Y);
}

void KryMonsterObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (m_State == DMS_HIDDEN) return;
    const Vek::Point2D_f32 at = BodyPosition(this, dungeon);
    const f32 x = at.m_X, y = at.m_Y;
    if (m_HierInst) {
        // The scale covers the body, the aura and the outline; hearts, marks and shield are drawn
        // after this scope, at normal size.
        const BodyScale scale(m_Scale, x, y);
        const u8 alpha = u8(std::clamp(m_Alpha, 0.0f, 1.0f) * 255.0f);
        m_HierInst->Render(dt, 0, Vek::Color(u32(alpha) << 24 | 0xFFFFFFu), false, 1, x, y);
        // The elemental aura ring.
        const u8 element = m_TypeData ? m_TypeData->GetAttackElement() : 0;
        if (m_AuraFade > 0 && element != 0 && dungeon && dungeon->m_GuiTexture) {
            // The rings sit where the interface sheet's frame pieces leave room.
            const u32 base = element == 1 ? 1200 : element == 2 ? 1216 : 1208;
            for (u32 i = 0; i < 8; ++i) {
                // The pieces grow one after another, each 0.1 behind the last. The first starts
                // almost at once and the eighth when the fade passes about 0.39; at a fade of 1 it
                // reaches 1.1, capped to 1, so the ring is complete.
                const f32 s = EaseOutBack(std::min(1.0f, 1.8f * m_AuraFade - 0.1f * f32(i)));
                if (s <= 0) continue;
                dungeon->m_GuiTexture->DrawSprite(x, y, base + i, 0, s, s, 0, Vek::Color(0xFFFFFFFFu));
            }
        }
        KryMonsterObj* hover = GetHoverTarget();
        KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
        // A chosen hover target takes precedence over the object under the cursor, which counts
        // only when there is none. The player's own target is outlined as well while mouse input
        // is active.
        const bool outline = hover == this || (!hover && dungeon && dungeon->GetHoveredObject() == this) ||
                             (Live() && player && player->m_Target.Get() == this);
        if (outline) {
            const Vek::Color c = HasActiveShield() && (m_Status & kMnstShieldHovered)
                                     ? Vek::Color(0xFF808080u)
                                     : kOutlineColors[m_OutlineColor % kOutlineColorCount];
            // The outline flag and the combine mode are global drawing state, so both must be set
            // back after the copies or later draws would inherit them.
            Kry::SetDrawingMonsterOutline(true);
            Vek::Graphics::SetTextureCombineMode(2);
            Vek::Graphics::SetTextureConstantColor(c.m_Value);
            // The copies fade with the body: a faded or unseen monster shows
            // no solid silhouette in the outline's colour.
            const f32 offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            // Four copies shifted by one unit, drawn before the real layer 1, which then covers
            // their middle and leaves only the rim visible.
            for (const auto& o : offsets)
                m_HierInst->Render(dt, 1, Vek::Color(u32(alpha) << 24), true, 1, x + o[0], y + o[1]);
            Vek::Graphics::SetTextureCombineMode(1);
            Kry::SetDrawingMonsterOutline(false);
        }
        const u8 g = Kry::EaseInOutQuadByte(&m_Activation);
        m_HierInst->Render(dt, 1, Vek::Color(u32(alpha) << 24 | u32(g) << 16 | u32(g) << 8 | g), false, 1, x, y);
    }
    if (!IsDead()) {
        KryMonsterHooks& hooks = KryGetMonsterHooks();
        f32 lift = 0;
        if (m_HierInst)
            if (auto* cast = Vek::VekCast<KryMonsterCastMover>(
                    m_HierInst->FindMoverByClass(KryMonsterCastMover::StaticGetClass())))
                lift = cast->GetLift();
        // Raised together with the body while a cast lifts it, so the hearts don't sink into the
        // figure.
        const f32 hy = y - m_HeartsHeight - lift;
        // Heart rows are for unpacked monsters outside these states; the others, such as those
        // still packed, get their marks at the same height.
        if (IsUnpacked() && m_State != DMS_STONESKIN && m_State != DMS_APPEAR && m_State != DMS_DISAPPEAR &&
            !(m_Status & kMnstProtected)) {
            if (hooks.m_DrawHeartsRow) hooks.m_DrawHeartsRow(this, dungeon, x, hy);
        } else if (hooks.m_DrawMarks) {
            hooks.m_DrawMarks(this, dungeon, x, hy);
        }
    }
    if (m_Shield && m_Alpha > 0 && dungeon)
        m_Shield->Draw(dungeon, this, (m_Status & kMnstShieldHovered) && dungeon->GetHoveredObject() == this, x,
                       m_DrawnY);
}

void KryMonsterObj::RenderTop(VekTime, KryDungeonBase*) {
    // The name label is drawn with the level's fonts (the HUD's), which the
    // overlay drawing of the monsters brings.
}

void KryMonsterObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    if (m_ClaymoreMark <= 0 || !dungeon || !dungeon->m_GuiTexture) return;
    // Half size at full strength, with a slight swell on the way: a mark of 0.7 draws at about
    // 0.54.
    const f32 s = EaseOutBack(m_ClaymoreMark) * 0.5f;
    dungeon->m_GuiTexture->DrawSprite(m_DrawnX, m_DrawnY / VerticalScale(dungeon), 6, 0, s, s, 0,
                                      Vek::Color(0xF0FF2828u));
}
