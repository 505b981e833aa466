// What a walking monster does when it runs into something: a fleeing one
// reacts as it flees, a charging one smashes, knocks aside or ends its
// charge, a winter ghost ignores walls, the others turn away.

#include "engine/animation/hier_mover.h"
#include "engine/core/root/random.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>

namespace {

// Decides how a moving monster responds to an obstacle, where a null object stands for a collision
// with no object behind it. HandleCollision tests its cases in a fixed order: the AI controller on
// top first, then a special player state and the winter tag, and last the movement style. The
// fleeing case reacts and falls through, while a charge returns in each of its branches.
// KnockAside serves the charge: it throws the other monster out of the way and takes the charge
// controller off the monster itself. The style code casts m_MoveData by style, so the two must
// match.
KryClassRef g_Missile("KryMissileObj"), g_Lob("KryLobObj"), g_Icicle("KryIcicleObj");

bool IsA(KryDungObj* obj, KryClassRef& cls) { return KryIsKindOf(obj, cls); }

}  // namespace

s32 KryMonsterObj::HandleCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    // There is no return here, so a fleeing monster also goes through the tests below. The head
    // controller is read again for the charge test because the reaction may have changed it.
    if (Vek::VekCast<KryAIEscape>(m_AIHead.Get())) {
        if (Vek::VekCast<KryMonsterObj>(other))
            OnCollideWhileFleeing(other, dungeon);
        else if (!other || (!IsA(other, g_Missile) && !IsA(other, g_Lob)))
            OnWallWhileFleeing();
    }
    if (auto* charge = Vek::VekCast<KryAICharge>(m_AIHead.Get())) {
        // The impact must come before the pop: charge is a raw pointer taken from m_AIHead, and
        // popping may release the controller. Nothing may use charge after this runs.
        auto impact = [&] {
            charge->Impact(this, dungeon);
            PopAIController();
            return 1;
        };
        if (!other) return impact();
        if (auto* container = Vek::VekCast<KryContainerObj>(other)) {
            // An opened container stops the charge like any solid object. A closed one takes
            // damage along the charge direction and the charge goes on.
            if (container->m_Opened) return impact();
            KryDamageRecord none;
            container->Damage(this, none, dungeon, charge->m_DirX, charge->m_DirY);
            return 1;
        }
        // Missiles do not end a charge.
        if (IsA(other, g_Missile)) return -1;
        if (auto* player = Vek::VekCast<KryPlayerObj>(other)) {
            charge->HitPlayer(this, player, dungeon);
            return impact();
        }
        if (auto* monster = Vek::VekCast<KryMonsterObj>(other); monster && monster->IsThrowable()) {
            // No impact follows here. KnockAside pops the charge itself once a throw is set up; if
            // no landing place is found, the charge stays on top.
            KnockAside(monster, dungeon);
            return 1;
        }
        return impact();
    }
    if (auto* player = Vek::VekCast<KryPlayerObj>(other); player && player->m_State == 3 && player->m_Action == 5)
        return 1;
    if (HasTag(kTagWinterIsComing)) {
        if (!other) {
            ResetDecisionTimer();
            return -1;
        }
        if (IsA(other, g_Icicle)) return -1;
    }
    const f32 r = m_Radius;
    // Mirrors the obstacle's offset through the monster, stretches it 1 to 2 times and adds up to
    // two radii of scatter per axis. With the monster at x = 100, the obstacle at 130 and f = 1.5,
    // the target is 100 - 45 = 55 before scatter.
    auto awayFrom = [&](KryDungObj* o) {
        const f32 ox = Vek::RandFloat(-2 * r, 2 * r), oy = Vek::RandFloat(-2 * r, 2 * r);
        const f32 f = Vek::RandFloat(1.0f, 2.0f);
        SetDestination(m_X - (o->m_X - m_X) * f + ox, m_Y - (o->m_Y - m_Y) * f + oy);
    };
    const u8 style = GetMoveStyle();
    if (style == kMoveGhost && m_MoveData) {
        auto* g = static_cast<KryGhostMoveData*>(m_MoveData);
        g->BounceAt(m_X, m_Y);
        // The flag lets a ghost turn away from an object once; while it is set, further collisions
        // send the ghost to idle, as does a collision without an object.
        if (other && !g->m_Third) {
            g->m_Third = true;
            awayFrom(other);
            return 1;
        }
        EnterState(DMS_IDLE, false, -1);
        ResetDecisionTimer();
        return 1;
    }
    const bool zigzag = style >= 1 && style <= 4;
    if (!other) {
        if (zigzag && m_MoveData)
            if (Vek::HierMover* hop = static_cast<KryZigzagMoveData*>(m_MoveData)->m_HopMover.Get()) hop->Kill(0.2f);
        EnterState(DMS_IDLE, false, -1);
        m_DecisionTimer = 0;
    } else if (zigzag) {
        // The new target lies within three radii of the monster on each axis, whichever side the
        // obstacle is on.
        SetDestination(m_X + Vek::RandFloat(-2 * r, 2 * r) * 1.5f, m_Y + Vek::RandFloat(-2 * r, 2 * r) * 1.5f);
        if (m_MoveData) static_cast<KryZigzagMoveData*>(m_MoveData)->m_NewSegment = true;
    } else if (style == kMoveSimple || style == kMovePathWalker) {
        awayFrom(other);
    }
    if (style == kMovePathWalker && m_MoveData) {
        auto* w = static_cast<KryPathWalkMoveData*>(m_MoveData);
        // Restores the saved progress before a segment is chosen, so that the reversal below works
        // on the restored fraction.
        if (w->m_Reset) w->m_Fraction = w->m_SavedFraction;
        if (!other || !KryMonsterLevel::Player(dungeon) || !dungeon) {
            EnterState(DMS_IDLE, false, -1);
        } else {
            w->ChooseSegment(this, dungeon, true);
            // Swapping the ends and mirroring the fraction keeps the walker at the same spot: 0.3
            // of the way from A to B becomes 0.7 from B to A.
            auto reverse = [w] {
                std::swap(w->m_Target, w->m_Source);
                w->m_Fraction = 1.0f - w->m_Fraction;
            };
            f32 ax = m_X, ay = m_Y;
            // The sign is tested before the unsigned cast, as a negative index would become a huge
            // one. Without a valid node the monster's own position is the anchor, which makes d2
            // zero.
            if (w->m_Target >= 0 && u32(w->m_Target) < dungeon->m_PathNodes.size()) {
                ax = f32(dungeon->m_PathNodes[u32(w->m_Target)].m_X);
                ay = f32(dungeon->m_PathNodes[u32(w->m_Target)].m_Y);
            }
            const f32 d1 = std::hypot(other->m_X - ax, other->m_Y - ay), d2 = std::hypot(m_X - ax, m_Y - ay);
            // The obstacle is farther from the target node than the monster is, so a coin toss
            // picks between turning round and idling. Otherwise the obstacle is at least as near
            // the target, and the walker turns round only if m_Reset is set.
            if (d1 > d2) {
                if (Vek::GetRandomEngine().Next() % 100 < 50)
                    reverse();
                else
                    EnterState(DMS_IDLE, false, -1);
            } else if (w->m_Reset) {
                reverse();
            }
        }
    }
    ResetDecisionTimer();
    return -10;
}

void KryMonsterObj::KnockAside(KryMonsterObj* other, KryDungeonBase* dungeon) {
    if (!other || !dungeon) return;
    f32 vx = other->m_X - m_X, vy = other->m_Y - m_Y;
    const f32 len = std::hypot(vx, vy);
    if (len > 0) {
        vx /= len;
        vy /= len;
    } else {
        vx = 1.0f;
    }
    // Flipping one component throws the monster off the line between the two, to one side or the
    // other: (0.6, 0.8) becomes (0.6, -0.8) or (-0.6, 0.8).
    if (Vek::GetRandomEngine().Next() & 1)
        vy = -vy;
    else
        vx = -vx;
    // The vertical part is divided by the dungeon's vertical scale, which changes the length, so
    // the vector is normalised again before distances are multiplied in.
    f32 px = vx, py = vy / dungeon->m_VerticalScale;
    const f32 plen = std::hypot(px, py);
    if (plen > 0) {
        px /= plen;
        py /= plen;
    }
    Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
    // Tries landing points at 300, 280 and so on down to 0 units and takes the first, hence
    // farthest, that can be set up. If all 16 fail, nothing is added and the charge is kept.
    for (int k = 0; k < 16; ++k) {
        const f32 d = 300.0f - 20.0f * f32(k);
        if (!control->TrySetupThrow(other, dungeon, 0x81, 1.0f, 1.0f, 0, 1, {other->m_X + px * d, other->m_Y + py * d}))
            continue;
        dungeon->AddObject(control.Get(), false);
        dungeon->AddFxOnPos("effects\\missile_knock_hit_fx.vek", other->GetPos());
        if (TopControllerIs<KryAICharge>()) PopAIController();
        return;
    }
}
