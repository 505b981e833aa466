// A monster walking to its destination in its type's style (straight,
// zigzag legs, kangaroo hops, snake pulses, ghost weaves, path segments),
// the ghost's life in and out of walls, bleeding, and the collisions of a
// fleeing monster.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/random.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The weave in MoveGhostStyle feeds this times a timer into a sine, so one full swing to both
// sides takes two timer units.
constexpr f32 kPi = 3.14159265358979f;

// Scales how fast the decision timers of the walk styles below run down: at 2 a timer of 1 lasts
// half a second.
f32 DecisionSpeed() { return KryMonsterValues::Multiplier(KryMonsterValues::kMultDecisionSpeed); }

// Moves with the collision flag held off.
void MoveFree(KryDungeonBase* dungeon, KryMonsterObj* m, f32 dx, f32 dy) {
    // The whole flag word is put back afterwards, so a flag changed on the monster during the move
    // does not outlast it.
    const u32 flags = m->m_Flags;
    m->m_Flags &= ~u32(kDungObjSolid);
    dungeon->MoveObject(m, dx, dy);
    m->m_Flags = flags;
}

}  // namespace

// Keeps a walker on the path segment that brings it nearest to the player. The walker's place is
// m_Source plus m_Fraction of the way to m_Target. At a node a new segment is chosen; in
// mid-segment only the direction can change. Without a player or path nodes the segment stays as
// it was, even when its indices are unusable, so callers check them afterwards.
void KryPathWalkMoveData::ChooseSegment(KryMonsterObj* monster, KryDungeonBase* dungeon, bool keepDirection) {
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    if (!player || !dungeon || dungeon->m_PathNodes.empty()) return;
    const auto& nodes = dungeon->m_PathNodes;
    const s32 count = s32(nodes.size());
    // Squared distance from the player to the segment, with the projection clamped to its ends.
    // For a segment from (0,0) to (100,0) and a player at (130,40), t is 1.3 and becomes 1, giving
    // 30 * 30 + 40 * 40 = 2500. A segment without length counts as its first node.
    auto segmentDistSq = [&](s32 a, s32 b) {
        const f32 ax = f32(nodes[size_t(a)].m_X), ay = f32(nodes[size_t(a)].m_Y);
        const f32 dx = f32(nodes[size_t(b)].m_X) - ax, dy = f32(nodes[size_t(b)].m_Y) - ay, len = dx * dx + dy * dy;
        f32 t = len > 0 ? ((player->m_X - ax) * dx + (player->m_Y - ay) * dy) / len : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const f32 px = ax + dx * t - player->m_X, py = ay + dy * t - player->m_Y;
        return px * px + py * py;
    };
    // Turning round must not move the walker: a quarter of the way from A to B is three quarters
    // of the way from B to A.
    auto reverse = [&] {
        std::swap(m_Target, m_Source);
        m_Fraction = 1.0f - m_Fraction;
    };
    // A walker without a segment starts at the node nearest to it.
    if (m_Target < 0 || m_Target >= count || m_Source < 0 || m_Source >= count) {
        // Both ends on one node with a fraction of 1 read as a node just reached, so the next
        // block picks the first real segment.
        const s32 n = monster ? dungeon->GetPathNodeFromPoint(s32(monster->m_X), s32(monster->m_Y)) : -1;
        if (n < 0) return;
        m_Target = m_Source = n;
        m_Fraction = 1.0f;
    }
    // The segment just walked competes with the others, so the walker may turn back here. If no
    // link qualifies, both ends stay on the reached node.
    if (m_Fraction >= 1.0f) {
        const s32 reached = m_Target;
        m_Source = reached;
        m_Fraction = 0;
        f32 best = FLT_MAX;
        for (const KryPathLink& link : nodes[size_t(reached)].m_Links) {
            const s32 other = link.m_Target;
            if (other >= count) continue;
            const f32 d = segmentDistSq(reached, other);
            if (d < best) {
                best = d;
                m_Target = other;
            }
        }
        return;
    }
    // Both on one segment: the player's fraction is first turned into the walker's direction. A
    // player at 0.3 on the opposite heading counts as 0.7; a walker at 0.8 has passed it and
    // turns, which leaves it at 0.2.
    const bool sameForward = player->m_PathNode == m_Source && player->m_PathNextNode == m_Target;
    const bool sameBackward = player->m_PathNode == m_Target && player->m_PathNextNode == m_Source;
    if (sameForward || sameBackward) {
        const f32 pf = sameForward ? player->m_EdgeFraction : 1.0f - player->m_EdgeFraction;
        if (m_Fraction > pf) reverse();
        return;
    }
    // On different segments, the best segment leaving the target is weighed against those leaving
    // the source. Only a strictly nearer one behind turns the walker, so a tie keeps its heading
    // and it does not flip back and forth. keepDirection suppresses just this turn, not the one on
    // a shared segment.
    f32 d = FLT_MAX;
    for (const KryPathLink& link : nodes[size_t(m_Target)].m_Links)
        if (link.m_Target < count) d = std::min(d, segmentDistSq(m_Target, link.m_Target));
    if (keepDirection) return;
    for (const KryPathLink& link : nodes[size_t(m_Source)].m_Links)
        if (link.m_Target < count && segmentDistSq(m_Source, link.m_Target) < d) {
            reverse();
            return;
        }
}

// Hands the segmented, ghost and path styles to their own methods and walks the rest straight.
// Attack comes before the decision timer and the timer before the step, so a monster that attacks
// or goes idle does not move in that frame.
void KryMonsterObj::UpdateState_MoveToDest(KryDungeonBase* dungeon, f32 dt) {
    const u8 style = GetMoveStyle();
    if (TopControllerIs<KryAITeleport>() && style < kMoveGhost) {
        EnterState(DMS_IDLE, false, -1);
        m_DecisionTimer = 0;
        return;
    }
    if (style >= kMoveZigzag && style <= kMoveSnake) return MoveSegmented(dungeon, dt);
    if (style == kMoveGhost) return MoveGhostStyle(dungeon, dt);
    if (style == kMovePathWalker) return MovePathWalker(dungeon, dt);
    KryMonsterTypeData* td = m_TypeData.Get();
    if (!td || !dungeon) return;
    f32 d2 = FLT_MAX, range = 0;
    KryDungObj* t = FindTarget(dungeon, d2, range);
    const f32 att = f32(td->m_AttRad), trig = GetTriggerRadius();
    // Such a boss keeps walking even with a target in attack range.
    const bool linkedBoss = m_BossData && (m_Link.m_Count != 0 || m_Link.m_CtrlByte != 0);
    // The line test stands last because it needs a target and is wanted only once the target is in
    // range.
    if (t && d2 <= att * att && !(m_Status & kMnstFleeMark) && !linkedBoss &&
        KryMonsterLevel::IsLineClear(dungeon, m_X, m_Y, t->m_X, t->m_Y)) {
        if (td->m_AttackType == 0)
            EnterState(DMS_IDLE, false, -1);
        else
            StartAttack(t, dungeon);
        return;
    }
    // The timer runs only with a target inside the trigger radius; otherwise the walk lasts until
    // its end.
    if (t && d2 <= trig * trig) {
        m_DecisionTimer -= dt * DecisionSpeed();
        if (m_DecisionTimer <= 0) {
            EnterState(DMS_IDLE, false, -1);
            m_DecisionTimer = 0;
            return;
        }
    }
    const f32 dx = m_DestX - m_X, dy = m_DestY - m_Y, dist2 = dx * dx + dy * dy;
    // Closer than about 1.4 units counts as arrived. m_DestDistance is a budget charged for the
    // intended step, whether or not the monster got that far, so one held up by a wall still
    // stops: 50 units at 5 a frame are spent after ten frames.
    if (dist2 >= 2.0f && m_DestDistance > 1.0f) {
        const f32 d = std::sqrt(dist2), speed = td->m_Speed * GetMoveSpeedFactor();
        const f32 step = dt * speed;
        m_DestDistance -= step;
        dungeon->MoveObject(this, dx / d * step, dy / d * step);
        return;
    }
    if (!TryWander()) {
        EnterState(DMS_IDLE, false, -1);
        ResetDecisionTimer();
    }
}

// Walks one leg of a zigzag, kangaroo or snake walk. The cast is unchecked, so a monster of these
// styles must carry KryZigzagMoveData.
void KryMonsterObj::MoveSegmented(KryDungeonBase* dungeon, f32 dt) {
    KryMonsterTypeData* td = m_TypeData.Get();
    auto* z = static_cast<KryZigzagMoveData*>(m_MoveData);
    if (!td || !z || !dungeon) return;
    f32 d2 = FLT_MAX, range = 0;
    KryDungObj* t = FindTarget(dungeon, d2, range);
    const f32 att = f32(td->m_AttRad), trig = GetTriggerRadius();
    const bool linkedBoss = m_BossData && (m_Link.m_Count != 0 || m_Link.m_CtrlByte != 0);
    // The mover may already be gone, hence the test on the handle.
    auto fadeHop = [&] {
        if (Vek::HierMover* hop = z->m_HopMover.Get()) hop->Kill(0.2f);
    };
    if (t && d2 <= att * att && !(m_Status & kMnstFleeMark) && !linkedBoss) {
        z->m_NewSegment = true;
        if (td->m_AttackType != 0) {
            fadeHop();
            StartAttack(t, dungeon);
        } else {
            EnterState(DMS_IDLE, false, -1);
            m_DecisionTimer = 0;
        }
        return;
    }
    if (t && d2 <= trig * trig) {
        m_DecisionTimer -= dt * DecisionSpeed();
        // The timer runs for a kangaroo as well but does not break off its leg; reaching the end
        // or the attack range does.
        if (m_DecisionTimer <= 0 && td->m_MoveStyle != kMoveKangaroo) {
            fadeHop();
            EnterState(DMS_IDLE, false, -1);
            m_DecisionTimer = 0;
            return;
        }
    }
    const f32 dx = m_DestX - m_X, dy = m_DestY - m_Y, dist2 = dx * dx + dy * dy;
    if (dist2 < 2.0f) return EndMoveSegment();
    f32 speed = td->m_Speed * GetMoveSpeedFactor();
    if (td->m_MoveStyle == kMoveSnake) {
        // A pulse lasts one second and eases the speed from nothing to full, then starts over. The
        // factor is 0.125 at 0.25 s, 0.5 at 0.5 s and 0.875 at 0.75 s, so over a pulse the snake
        // covers about half the distance of its plain speed.
        z->m_Pulse += dt;
        if (z->m_Pulse > 1.0f) z->m_Pulse = 0;
        const f32 u = 2.0f * z->m_Pulse;
        speed *= u < 1.0f ? u * u / 2.0f : -((u - 1.0f) * (u - 3.0f) - 1.0f) / 2.0f;
    }
    const f32 d = std::sqrt(dist2);
    // Capped at the distance left, so a long frame cannot overshoot the leg's end and make the
    // monster swing around it.
    const f32 step = std::min(dt * speed, d);
    dungeon->MoveObject(this, dx / d * step, dy / d * step);
}

// Goes idle between two legs. Half of the time the styles with stops get a pause through the
// decision timer; otherwise the timer is zero and no pause is added.
void KryMonsterObj::EndMoveSegment() {
    EnterState(DMS_IDLE, false, -1);
    const u8 style = GetMoveStyle();
    auto* z = static_cast<KryZigzagMoveData*>(m_MoveData);
    if ((style == kMoveZigzagWithStops || style == kMoveKangaroo) && Vek::GetRandomEngine().NextBelow(100) < 50) {
        if (style == kMoveKangaroo) {
            // The old hop is ended before its handle is overwritten, as nothing here could reach
            // it afterwards. The pause then takes the same 0.5 as the new hop.
            if (z)
                if (Vek::HierMover* hop = z->m_HopMover.Get()) hop->Kill(0.2f);
            Vek::HierMover* hop = InsertKangarooJumpMover(40.0f, 0.5f);
            if (z) z->m_HopMover = hop;
            m_DecisionTimer = 0.5f;
        } else {
            m_DecisionTimer = 0.6f;
        }
        return;
    }
    m_DecisionTimer = 0;
}

// An unseen anchor walks straight to the destination while the ghost swings from side to side of
// it on a sine. At a timer rate of 0.7 a full swing takes about 2.9 seconds, at 0.3 about 6.7.
void KryMonsterObj::MoveGhostStyle(KryDungeonBase* dungeon, f32 dt) {
    KryMonsterTypeData* td = m_TypeData.Get();
    auto* g = static_cast<KryGhostMoveData*>(m_MoveData);
    if (!td || !g || !dungeon) return;
    const bool winter = td->HasTag(kTagWinterIsComing);
    g->m_Timer += dt * (winter ? 0.3f : 0.7f);
    f32 d2 = FLT_MAX, range = 0;
    KryDungObj* t = FindTarget(dungeon, d2, range);
    const f32 trig = GetTriggerRadius();
    // Timer and anchor are reset together: at timer zero the sideways offset is zero, so an anchor
    // on the ghost's own position causes no jump.
    auto restart = [&] {
        g->m_Timer = 0;
        g->m_AnchorX = m_X;
        g->m_AnchorY = m_Y;
    };
    if (t && d2 <= trig * trig) {
        m_DecisionTimer -= dt * DecisionSpeed();
        if (m_DecisionTimer <= 0) {
            EnterState(DMS_IDLE, false, -1);
            m_DecisionTimer = 0;
            // Without a restart the anchor and the phase of the weave stay as they are.
            if (g->m_Second)
                restart();
            else
                g->m_First = true;
            return;
        }
    }
    // Measured from the anchor, since the ghost itself may be up to 150 units off the line.
    const f32 ax = m_DestX - g->m_AnchorX, ay = m_DestY - g->m_AnchorY, dist2 = ax * ax + ay * ay;
    if (dist2 >= 2.0f && m_DestDistance > 1.0f) {
        const f32 d = std::sqrt(dist2);
        const f32 step = std::min(td->m_Speed * GetMoveSpeedFactor() * dt, d);
        g->m_AnchorX += ax / d * step;
        g->m_AnchorY += ay / d * step;
        m_DestDistance -= step;
        g->m_Third = false;
        // The normal of the walking direction. Heading along (1,0) it is (0,1): at timer 0.5 the
        // ghost is 30 units to that side, at 1 on the line, at 1.5 on the other side.
        const f32 nx = -ay / d, ny = ax / d, amp = winter ? 150.0f : 30.0f;
        const f32 w = std::sin(kPi * g->m_Timer) * amp;
        // The move aims at the absolute weave point, so a shortfall in one frame is made up in the
        // next.
        dungeon->MoveObject(this, g->m_AnchorX + nx * w - m_X, g->m_AnchorY + ny * w - m_Y);
        return;
    }
    EnterState(DMS_IDLE, false, -1);
    g->m_First = g->m_Second = false;
    restart();
    ResetDecisionTimer();
}

// Walks along the path's segments and ignores the destination. The decision timer runs here with
// or without a target.
void KryMonsterObj::MovePathWalker(KryDungeonBase* dungeon, f32 dt) {
    KryMonsterTypeData* td = m_TypeData.Get();
    auto* w = static_cast<KryPathWalkMoveData*>(m_MoveData);
    if (!td || !w || !dungeon) return;
    f32 d2 = FLT_MAX, range = 0;
    KryDungObj* t = FindTarget(dungeon, d2, range);
    const f32 att = f32(td->m_AttRad);
    if (t && d2 <= att * att && !(m_Status & kMnstFleeMark)) {
        if (td->m_AttackType != 0) {
            StartAttack(t, dungeon);
            return;
        }
    }
    if ((t && d2 <= att * att && !(m_Status & kMnstFleeMark) && td->m_AttackType == 0)) {
        EnterState(DMS_IDLE, false, -1);
        m_DecisionTimer = 0;
        return;
    }
    m_DecisionTimer -= dt * DecisionSpeed();
    if (m_DecisionTimer <= 0) {
        EnterState(DMS_IDLE, false, -1);
        m_DecisionTimer = 0;
        return;
    }
    // A second failure means that no segment could be chosen, and the walker stands still for this
    // frame.
    const s32 count = s32(dungeon->m_PathNodes.size());
    if (w->m_Target < 0 || w->m_Source < 0 || w->m_Target >= count || w->m_Source >= count) {
        w->ChooseSegment(this, dungeon, false);
        if (w->m_Target < 0 || w->m_Source < 0 || w->m_Target >= count || w->m_Source >= count) return;
    }
    const KryPathNode& a = dungeon->m_PathNodes[size_t(w->m_Target)];
    const KryPathNode& b = dungeon->m_PathNodes[size_t(w->m_Source)];
    const f32 lx = f32(a.m_X - b.m_X), ly = f32(a.m_Y - b.m_Y), l = std::sqrt(lx * lx + ly * ly);
    // The fraction and position from before the step are kept, and m_Reset is up only until the
    // move has returned, so code running inside MoveObject can tell that they belong to this step.
    w->m_SavedFraction = w->m_Fraction;
    w->m_SavedX = m_X;
    w->m_SavedY = m_Y;
    // Turns distance into a share of the segment: speed 60 over 0.05 s is 3 units, or 0.02 of a
    // segment 150 long. A segment without length is finished at once instead of dividing by zero.
    w->m_Fraction += l > 0 ? td->m_Speed * GetMoveSpeedFactor() * dt / l : 1.0f;
    w->m_Reset = true;
    if (w->m_Fraction < 1.0f) {
        dungeon->MoveObject(this, f32(b.m_X) + lx * w->m_Fraction - m_X, f32(b.m_Y) + ly * w->m_Fraction - m_Y);
    } else {
        // The walker stops at the node, and what it overshot is not carried into the next segment,
        // which starts at fraction 0.
        const s32 ax = a.m_X, ay = a.m_Y;
        w->ChooseSegment(this, dungeon, false);
        dungeon->MoveObject(this, f32(ax - s32(m_X)), f32(ay - s32(m_Y)));
    }
    w->m_Reset = false;
}

// Runs the ghost's passage between wall and floor. kMnstIgnoresDamage doubles as the mark that it
// is inside a wall, and the steps below rely on that.
void KryMonsterObj::UpdateGhost(KryDungeonBase* dungeon, f32 dt) {
    auto* g = static_cast<KryGhostMoveData*>(m_MoveData);
    if (!dungeon) return;
    if (HasTag(kTagWinterIsComing) && m_State == DMS_MOVE_TO_DEST) {
        m_FrostTrailTimer -= dt;
        if (dungeon->GetNearestPathPoint(m_X, m_Y) < 900.0f) {
            const u32 flags = m_Flags;
            m_Flags &= ~u32(kDungObjSolid);
            KryMonsterLevel::SpawnIcicle(dungeon, 1, 10.0f, m_X, m_Y, nullptr);
            m_Flags = flags;
        }
        if (m_FrostTrailTimer <= 0) {
            m_FrostTrailTimer = Vek::RandFloat(0.1f, 0.4f);
            dungeon->AddDecalOnPos({m_X + Vek::RandFloat(-10.0f, 10.0f), m_Y + Vek::RandFloat(-10.0f, 10.0f)}, 6, 4.0f);
        }
    }
    // A triggered ghost idling in a wall looks towards the player for a free floor spot, in steps
    // of 10. The spot must be more than 20 units from the player: at a distance of 55 the first
    // step leaves 35 and may be taken, at 25 it leaves 5 and is refused. Found or not, the ghost
    // then heads for the player.
    if ((m_Status & kMnstIgnoresDamage) && IsTriggered() && m_State == DMS_IDLE) {
        KryPlayerObj* player = KryMonsterLevel::VisiblePlayer(dungeon);
        if (!player) return;
        const f32 dx = player->m_X - m_X, dy = player->m_Y - m_Y, d = std::sqrt(dx * dx + dy * dy);
        f32 left = d - 10.0f;
        const f32 ux = d > 0 ? dx / d : 0.0f, uy = d > 0 ? dy / d : 0.0f;
        f32 px = m_X, py = m_Y;
        bool found = false;
        while (left > 10.0f) {
            px += ux * 10.0f;
            py += uy * 10.0f;
            left -= 10.0f;
            if (dungeon->IsPointOnFloor(px, py) && !dungeon->FindObjectInRadius(0, px, py, m_Radius)) {
                found = left > 10.0f;
                break;
            }
        }
        if (found) {
            MoveFree(dungeon, this, px - m_X, py - m_Y);
            // The anchor has to follow the jump, or MoveGhostStyle would pull the ghost back
            // towards the old place on its next step.
            if (g) {
                g->m_AnchorX = m_X;
                g->m_AnchorY = m_Y;
                g->m_Timer = 0;
                g->m_First = g->m_Second = false;
            }
        }
        SetDestination(player->m_X, player->m_Y);
        EnterState(DMS_MOVE_TO_DEST, true, -1);
        return;
    }
    // Wall collision goes off for good here, which lets the ghost enter walls, while it starts out
    // solid against objects.
    if (m_State == DMS_HIDDEN) {
        m_Flags = (m_Flags & ~u32(kDungObjCollideWalls)) | kDungObjSolid;
        EnterState(DMS_APPEAR, false, -1);
        m_Flags &= ~u32(kDungObjHoverable);
        m_DecisionTimer = 1.0f;
        return;
    }
    // Taken from the status and not from the floor test, so the fade, the sound and the events
    // below fire once per crossing and not every frame.
    const bool inWall = (m_Status & kMnstIgnoresDamage) != 0;
    if (dungeon->IsPointOnFloor(m_X, m_Y)) {
        if (inWall) {
            if (m_HierInst) m_HierInst->InsertMover(new KryFadeMover(0.5f, 0.0f, true));
            m_Status &= ~u32(kMnstProtected | kMnstIgnoresDamage);
            m_Flags |= kDungObjHoverable;
            dungeon->PlayDungSoundByName("sound_kry\\ghost\\ghost_wall.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            if (m_TypeData) m_TypeData->CallOnEvent(this, BME_GHOST_UNHIDE);
        } else {
            // Reached only from the frame after the ghost came out, as that frame itself takes the
            // other branch.
            m_Flags |= kDungObjSolid;
        }
        // Two per second takes the alpha from 0 to 1 in half a second, the same 0.5 that the fade
        // movers are given.
        m_GhostAlpha = std::min(1.0f, m_GhostAlpha + 2.0f * dt);
    } else {
        if (!inWall) {
            m_Status |= kMnstProtected | kMnstIgnoresDamage;
            if (m_HierInst) m_HierInst->InsertMover(new KryFadeMover(0.5f, 0.0f, false));
            if (m_TypeData) m_TypeData->CallOnEvent(this, BME_GHOST_HIDE);
        }
        m_Flags &= ~u32(kDungObjHoverable);
        m_GhostAlpha = std::max(0.0f, m_GhostAlpha - 2.0f * dt);
    }
}

// Takes one point of damage per second while m_BleedCount lasts. The timer stands still without a
// count and is left at 1 after a tick, so the next bleeding starts with a full second's wait.
void KryMonsterObj::UpdateBleeding(f32 dt) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    KryPlayerObj* player = KryMonsterLevel::VisiblePlayer(dungeon);
    if (KryMonsterValues::GameSwitches().m_Bleeding && player &&
        (m_State == DMS_MOVE_TO_DEST || Vek::VekCast<KryAIEscape>(m_AIHead.Get()))) {
        // The count is set to 1, not raised, on every frame the condition holds. Bleeding thus
        // goes on while the monster moves or flees, still at one tick a second, and ends by itself
        // afterwards.
        const KryMonsterCard fan = KryMonsterCardOf(74);
        if (fan.m_OfClass && fan.m_Usable && hooks.m_FanMonsterSpeedFactor &&
            hooks.m_FanMonsterSpeedFactor(dungeon, this) > 1.0f)
            m_BleedCount = 1;
    }
    if (m_BleedCount <= 0) return;
    m_BleedTimer -= dt;
    if (m_BleedTimer > 0) return;
    m_BleedTimer = 1.0f;
    --m_BleedCount;
    if (dungeon) dungeon->AddDecalOnPos({m_DrawnX, m_DrawnY}, DECAL_BLOOD, 3.0f + Vek::RandFloat(0.0f, 1.0f));
    // The count and timer are already updated, so whatever the damage sets off finds this tick
    // spent.
    KryDamageRecord hit{1, 0, 0};
    Damage(player, hit, dungeon, 0, 0);
    DropOrbs(dungeon, 1, 1);
}

// Fear passes on with the time that is left, not the full time, so a chain of scared monsters ends
// together with the first one's flight.
void KryMonsterObj::OnCollideWhileFleeing(KryDungObj* other, KryDungeonBase* dungeon) {
    auto* escape = Vek::VekCast<KryAIEscape>(m_AIHead.Get());
    auto* monster = Vek::VekCast<KryMonsterObj>(other);
    if (!escape || !escape->m_React || !monster) return;
    if (escape->m_Spread)
        monster->Scare(escape->m_TimeLeft, true, true, escape->m_Strength, escape->m_Attack, escape->m_DropsLoot);
    if (escape->m_Attack) StartAttack(monster, dungeon);
}

// A wall ends the flight in any case; m_React decides only about the stun, whose chance is the
// strength: 0.25 stuns about one time in four.
void KryMonsterObj::OnWallWhileFleeing() {
    auto* escape = Vek::VekCast<KryAIEscape>(m_AIHead.Get());
    if (!escape) return;
    if (escape->m_React && Vek::GetRandomEngine().NextFloat01() <= escape->m_Strength) Stun(nullptr, 1.0f);
    // Stun may have changed the controllers, so the top is compared again before popping, or a
    // different controller could be removed.
    if (m_AIHead.Get() == escape) PopAIController();
}
