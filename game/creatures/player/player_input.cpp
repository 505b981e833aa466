// The hero's input while it stands or walks: the actions of the key table,
// the cursor and the game pad turn into walks, acts, swings and shots, and
// the auto attack repeats the strike at the current target.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/root.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "launcher/core/lum_mod_config.h"

#include <cmath>

using namespace KryHero;

namespace {

// Turns one frame of input into at most a few calls: UpdateStanding serves the standing hero and
// UpdateWalking the walking one, and both read the device through IsPadMode. A live m_Target with
// monster flag 0x100 changes the choice between acting on an object and shooting freely. Standing
// input comes first, then a pending approach, and last the facing and the m_ActionTime countdown
// that repeats the strike; an early return skips the later stages for that frame. Both updates
// share m_AttackCooldown, which spaces out the free shots.
constexpr u32 kGamePrimary = 0;
constexpr u32 kGameSecondary = 1;
constexpr u32 kGameAttack = 2;

// Without a config object the auto attack counts as on.
bool AutoAttackOn() {
    const LumModConfig* config = LumModConfig::GetIfExists();
    return !config || config->m_AutoAttack;
}

// The controller's attack buttons (A and the right trigger) count only while
// mouse input is active.
bool AttackButtonDown(Vek::VekController* pad) {
    if (!pad || !Vek::Root::Get()->IsMouseInputActive()) return false;
    return pad->IsButtonDown(Vek::kPadA) || pad->IsButtonDown(Vek::kPadRightTrigger);
}

bool HasFlag100(KryDungObj* obj) { return (MonsterFlags(obj) & 0x100) != 0; }

// A handle can still hold an object that has died, so a dead target is treated like no target.
KryDungObj* LiveTarget(const Vek::WeakPtr<KryDungObj>& handle) {
    KryDungObj* t = handle.Get();
    return t && !t->IsDead() ? t : nullptr;
}

}  // namespace

bool KryPlayerObj::IsPadMode() {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    return input.m_ActiveController && input.m_PadInput && input.m_PadCursorCounter == 0;
}

// A slow factor of 1 gives a cooldown of 0.95.
f32 KryPlayerObj::GetShotCooldown() { return SlowTimeFactor() - 0.05f; }

void KryPlayerObj::UpdateStanding(f32 dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    KryDungeon* level = Level(dungeon);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    const Vek::Point2D_f32 cs = CursorScreen();
    const Vek::Point2D_f32 cursor = dungeon->ScreenToWorld(cs.m_X, cs.m_Y);
    // Squared distances are compared, so no root is needed. A cursor within 60 units of the hero
    // starts no walk.
    const bool atPlayer = DistSq(cursor.m_X, cursor.m_Y, m_X, m_Y) < 60.0f * 60.0f;
    const u8 cls = Class();

    if (!dungeon->m_CinematicMode) {
        if (IsPadMode()) {
            Vek::VekController* pad = input.m_ActiveController;
            f32 sx = pad->m_LeftStickX, sy = pad->m_LeftStickY;
            if (input.m_InputBlocked || input.m_PadCursorCounter > 0) sx = sy = 0;
            const bool aiming =
                pad->IsButtonDown(Vek::kPadLeftTrigger) && !input.m_InputBlocked && input.m_PadCursorCounter == 0;
            f32 px = 0, py = 0;
            const KryPlayerHooks& hooks = KryGetPlayerHooks();
            // Without the pad pointer the hero has nothing to aim at.
            if (aiming && hooks.m_GetPadPointer && hooks.m_GetPadPointer(px, py)) {
                const Vek::Point2D_f32 d = Unit(px - m_X, py - m_Y);
                if (m_HierInst) SetDirection(Kry::GetDirectionSector16FromDelta(d.m_X, d.m_Y));
                // The aim point lies 50 units from the hero towards the pad pointer, so it carries
                // a direction and not the pointer's real distance.
                const f32 ax = m_X + 50.0f * d.m_X, ay = m_Y + 50.0f * d.m_Y;
                const bool nearest = level && level->m_NearestMonster.Get();
                if (cls == 2 || (cls == 1 && !nearest)) {
                    if (AttackButtonDown(pad)) {
                        KryDungObj* t = LiveTarget(m_Target);
                        StartActionToward(true, ax, ay);
                        ShootMissile(dungeon, t, t == nullptr, ax, ay);
                    }
                    // Returns even with no button down: while a shooter aims, neither the approach
                    // nor the auto attack runs.
                    return;
                }
                // A rogue gets here only when a nearest monster exists, which implies a level, so
                // level can be used below without a check.
                if (cls == 1) {
                    if (AttackButtonDown(pad)) {
                        KryDungObj* t = LiveTarget(m_Target);
                        // 40000 is 200 squared: the current target is preferred within 200 units,
                        // otherwise the nearest monster is struck.
                        if (t && DistSq(t->m_X, t->m_Y, m_X, m_Y) < 40000.0f)
                            ActOnObject(t, dungeon, false, false);
                        else
                            ActOnObject(level->m_NearestMonster.Get(), dungeon, false, false);
                    }
                    return;
                }
                // The warrior does not return here, so the approach and the auto attack still run
                // while it aims.
                if (AttackButtonDown(pad))
                    if (KryDungObj* t = LiveTarget(m_Target)) ActOnObject(t, dungeon, false, false);
            } else if (sx * sx + sy * sy != 0) {
                const bool rogueAims = cls == 1 && pad->IsButtonDown(Vek::kPadLeftTrigger) && root->IsMouseInputActive();
                if (!rogueAims) {
                    // Stick y and world y run in opposite directions: a stick at (0, 1) sets the
                    // goal 260 units below the hero's m_Y value.
                    const Vek::Point2D_f32 goal{m_X + 260.0f * sx, m_Y - 260.0f * sy};
                    if (ChooseNextNode(dungeon, goal, false) >= 0 && m_State != kStateWalking) EnterWalkState(dungeon);
                }
            } else if (cls == 0 && AttackButtonDown(pad)) {
                // The warrior strikes its target with the attack button.
                if (KryDungObj* t = LiveTarget(m_Target)) ActOnObject(t, dungeon, false, false);
            }
        } else {
            TryStartKeyWalk(dungeon);
            // A key walk has just changed the state, so the mouse must not give a second order in
            // the same frame.
            if (m_State != kStateStanding) return;
            const bool hold = HoldPosition();
            const bool attackAction = ActionHeld(kGameAttack) || (ActionHeld(kGamePrimary) && hold);
            KryDungObj* target = LiveTarget(m_Target);
            if ((cls == 1 || cls == 2) && attackAction) {
                KryDungObj* hovered = dungeon->GetHoveredObject();
                if (!hovered && level) hovered = level->m_PadSelection.Get();
                // Anything but a living monster is dropped, so the choices below can act on
                // hovered directly.
                if (!KryAs<KryIMonster>(hovered) || hovered->IsDead()) hovered = nullptr;
                // Order of choice: the flagged target, the hovered monster (for a mage only if
                // flagged), the rogue's nearest monster, and last a free shot at the cursor. The
                // cooldown is tested for the free shot alone.
                if (target && HasFlag100(target)) {
                    ActOnObject(target, dungeon, false, false);
                } else if (hovered && (HasFlag100(hovered) || cls == 1)) {
                    ActOnObject(hovered, dungeon, false, false);
                } else if (cls == 1 && level && level->m_NearestMonster.Get()) {
                    ActOnObject(level->m_NearestMonster.Get(), dungeon, false, false);
                } else if (m_AttackCooldown <= 0) {
                    StartActionToward(true, cursor.m_X, cursor.m_Y);
                    ShootMissile(dungeon, nullptr, true, cursor.m_X, cursor.m_Y + 24.0f);
                    m_AttackCooldown = GetShotCooldown();
                }
            } else if (cls == 0 && attackAction && (!target || !HasFlag100(target))) {
                ActOnTargetUnderCursor(dungeon);
            } else if ((ClickWalkAllowed() && ActionPressed(kGamePrimary) && !hold && CursorInView(dungeon)) ||
                       (m_AttackHeld && ActionHeld(kGamePrimary) && !hold)) {
                // With m_AttackHeld set, a held primary button steers the walk without a marker
                // and without picking an object to approach.
                const bool click = !m_AttackHeld;
                if (click) {
                    SpawnClickMarker(dungeon, cursor.m_X, cursor.m_Y);
                    m_ClickTime = 0;
                }
                m_AttackHeld = false;
                m_Approach.Reset();
                if (click && ApproachClickedObject(dungeon)) {
                    m_InputWork = 0;
                } else if (!atPlayer && !IsFrozen()) {
                    s32 n = ChooseNextNode(dungeon, cursor, false);
                    if (n >= 0) {
                        // The hero is part way along an edge and the chosen node is not the one
                        // ahead, so it turns round first. Swapping the ends and mirroring the
                        // fraction keeps its place: node 3 to 7 at 0.25 becomes 7 to 3 at 0.75.
                        if (m_PathNextNode >= 0 && m_EdgeFraction > 0 && n != m_PathNextNode) {
                            n = m_PathNode;
                            m_PathNode = m_PathNextNode;
                            m_EdgeFraction = 1.0f - m_EdgeFraction;
                        }
                        m_PathNextNode = n;
                        m_WalkPoint[0] = cursor.m_X;
                        m_WalkPoint[1] = cursor.m_Y;
                        if (m_State != kStateWalking) EnterWalkState(dungeon);
                        m_InputWork = 0;
                    }
                }
            } else if (ClickWalkAllowed() && ActionPressed(kGameSecondary) && !hold && CursorInView(dungeon) &&
                       !dungeon->GetHoveredObject()) {
                m_AttackHeld = false;
                m_Approach.Reset();
                if (!atPlayer) WalkToPoint(dungeon, cursor);
            }
        }
        // The input above may already have changed the state, so an approach goes on only while
        // the hero still stands.
        if (m_State == kStateStanding && UpdateApproach(dungeon)) return;
    }

    // 6. Facing and the auto attack.
    KryDungObj* target = LiveTarget(m_Target);
    if (!target || m_State != kStateStanding) return;
    if (m_HierInst) {
        const u8 dir = Kry::GetDirectionSector16FromDelta(target->m_X - m_X, target->m_Y - m_Y);
        // The polygon containers are rebuilt just when the direction sector changes.
        if (m_HierInst->GetCurrentDir() != dir) {
            m_HierInst->SetCurrentDir(dir);
            if (!m_HierInst->m_Containers.empty()) m_HierInst->UpdatePolygonContainers();
        }
    }
    m_Moving = true;
    const bool hold = HoldPosition();
    // The strike falls in the frame where the timer crosses zero. Nothing here winds it up again,
    // so a timer at or below zero stays idle until it is set elsewhere.
    if (m_ActionTime > 0 && !hold && AutoAttackOn()) {
        m_ActionTime -= dt;
        if (m_ActionTime <= 0) ActOnObject(target, dungeon, true, true);
        return;
    }
    // Holding position lets the timer run down to 0.1 but not to zero, so the strike waits until
    // hold is released.
    if (m_ActionTime > 0 && hold) m_ActionTime = std::max(0.1f, m_ActionTime - dt);
}

void KryPlayerObj::UpdateWalking(f32 dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    KryDungeon* level = Level(dungeon);
    const u8 cls = Class();
    KryDungObj* target = LiveTarget(m_Target);
    const bool attackAction = ActionHeld(kGameAttack) || (ActionHeld(kGamePrimary) && HoldPosition());
    if (!IsPadMode() && attackAction && (cls == 1 || cls == 2) && (!target || !HasFlag100(target))) {
        // Shooters stop before they attack; the branch returns in every case, so the hero does not
        // walk on while the attack input is held.
        if (m_State == kStateWalking) StopWalk();
        if (cls == 1 && level && level->m_NearestMonster.Get()) {
            // The rogue does not shoot in this frame; it stops and marks the nearest monster. The
            // cooldown set here delays a later free shot.
            m_AttackCooldown = GetShotCooldown();
            const f32 values[5] = {0.0f, f32(0x1000), 1.0f, 0.0f, 666.0f};
            level->AddSwistOverEnemy(1.0f, level->m_NearestMonster.Get(), values);
            return;
        }
        if (m_AttackCooldown <= 0) {
            const Vek::Point2D_f32 mouse = dungeon->GetMouseWorldPos();
            StartActionToward(true, mouse.m_X, mouse.m_Y);
            ShootMissile(dungeon, nullptr, true, mouse.m_X, mouse.m_Y + 40.0f);
            m_AttackCooldown = GetShotCooldown();
        }
        return;
    }
    // Unlike the shooters' test above, the primary button with hold position does not count for
    // the warrior here.
    if (cls == 0 && ActionHeld(kGameAttack) && (!target || !HasFlag100(target))) {
        ActOnTargetUnderCursor(dungeon);
        // If the action took the hero out of walking, the path must not be advanced in this frame.
        if (m_State != kStateWalking) return;
    }
    if (UpdateApproach(dungeon)) return;
    // Counts the time since the last click, which UpdateStanding sets to 0, and stops at 1.
    m_ClickTime = std::min(1.0f, m_ClickTime + dt);
    // During slow motion the walk stands still, though the approach and the click time above have
    // already been updated.
    if (level && level->m_SlowMotion != 0) return;
    if (IsPadMode())
        UpdateWalkByStick(dt, dungeon, Vek::Root::Get()->GetInput().m_ActiveController);
    else
        UpdateWalkByKeys(dt, dungeon);
}
