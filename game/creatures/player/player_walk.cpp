// The hero's walk on the level's path graph: the node to head for from the
// cursor, the keys or the stick, the edge walker that reveals each link as it
// is walked, the walk animation, the speed factors and the click marker.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/root.h"
#include "game/creatures/movers/sequence_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

using namespace KryHero;

namespace {

// Moves the hero along the links between path nodes, his place being m_PathNode, m_PathNextNode
// and the fraction walked between them. Cursor, keys and stick each make a target point,
// ChooseNextNode turns it into a neighbouring node, and WalkLoop spends the frame's distance
// through AdvanceAlongPath. A next node of -1 means he stands on a node. ChooseNextNode also
// leaves behind a route or a preferred junction link, which WalkLoop consults at the nodes it
// reaches. Walking marks links as trodden, and this drives the footprints and the visited nodes.
constexpr s32 kSearchDepth = 5;
// Stands for no result in the searches. It cannot win a comparison there: it is not below another
// value, and infinity minus infinity is not a number, which fails the tie test as well.
constexpr f32 kInfinity = std::numeric_limits<f32>::infinity();
constexpr u32 kWalkFootsteps = 14;
constexpr u32 kSpeedCard = 66;
constexpr u32 kBootsCard = 2;
// How far ahead of the hero a key or stick walk aims along its direction.
constexpr f32 kAimReach = 260.0f;

Vek::Point2D_f32 NodePos(const KryDungeonBase* d, s32 n) {
    const KryPathNode& p = d->m_PathNodes[size_t(n)];
    return {f32(p.m_X), f32(p.m_Y)};
}

// The gate before NodePos and other indexing into the path nodes, which do no checking of their
// own. It turns down a null dungeon and the value -1 used for no node.
bool ValidNode(const KryDungeonBase* d, s32 n) { return d && n >= 0 && size_t(n) < d->m_PathNodes.size(); }

f32 Len(Vek::Point2D_f32 a, Vek::Point2D_f32 b) { return std::sqrt(DistSq(a.m_X, a.m_Y, b.m_X, b.m_Y)); }

// Nearest point of segment a-b to p.
Vek::Point2D_f32 Project(Vek::Point2D_f32 p, Vek::Point2D_f32 a, Vek::Point2D_f32 b) {
    const f32 ex = b.m_X - a.m_X, ey = b.m_Y - a.m_Y;
    const f32 l2 = ex * ex + ey * ey;
    // A link whose two ends coincide has no direction, so t stays 0 and the result is a. The clamp
    // below keeps points beyond either end on that end.
    f32 t = l2 > 0 ? ((p.m_X - a.m_X) * ex + (p.m_Y - a.m_Y) * ey) / l2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.m_X + t * ex, a.m_Y + t * ey};
}

// The angle between two directions exceeds pi/4.
bool AngleAboveQuarter(Vek::Point2D_f32 u, Vek::Point2D_f32 v) {
    const f32 lu = std::sqrt(u.m_X * u.m_X + u.m_Y * u.m_Y), lv = std::sqrt(v.m_X * v.m_X + v.m_Y * v.m_Y);
    // With a direction of no length there is no angle to judge, so the answer is false and the
    // callers let the walk go ahead.
    if (!(lu > 0) || !(lv > 0)) return false;
    const f32 c = (u.m_X * v.m_X + u.m_Y * v.m_Y) / (lu * lv);
    return c < std::cos(0.78539816f);
}

// A candidate beats the best: clearly nearer, or as near by a shorter way.
bool Beats(f32 d, f32 len, f32 best, f32 bestLen, f32 margin) {
    return d < best - margin || (std::fabs(d - best) < 0.1f && len < bestLen - 0.1f);
}

}  // namespace

// ---- position and search ----------------------------------------------------------

Vek::Point2D_f32 KryPlayerObj::GetPathPosition(KryDungeonBase* dungeon) const {
    if (!ValidNode(dungeon, m_PathNode)) return {m_X, m_Y};
    const Vek::Point2D_f32 a = NodePos(dungeon, m_PathNode);
    if (!ValidNode(dungeon, m_PathNextNode)) return a;
    const Vek::Point2D_f32 b = NodePos(dungeon, m_PathNextNode);
    return {a.m_X + (b.m_X - a.m_X) * m_EdgeFraction, a.m_Y + (b.m_Y - a.m_Y) * m_EdgeFraction};
}

// Finds the point nearest to the target on the link from-to and on the links up to depth steps
// beyond it, and returns the squared distance. The way there is added to length, so a caller can
// put the distance to the first node in beforehand. Infinity means the link was refused, and then
// nearest and length are left untouched.
f32 KryPlayerObj::SearchNearestPathPoint(KryDungeonBase* dungeon, s32 from, s32 to, s32 depth, Vek::Point2D_f32 point,
                                         Vek::Point2D_f32& nearest, s32 excluded, f32& length) {
    if (to == excluded || !ValidNode(dungeon, from) || !ValidNode(dungeon, to)) return kInfinity;
    const Vek::Point2D_f32 a = NodePos(dungeon, from), b = NodePos(dungeon, to);
    Vek::Point2D_f32 q = Project(point, a, b);
    f32 best = DistSq(point.m_X, point.m_Y, q.m_X, q.m_Y);
    f32 bestLen = Len(q, a);
    bool onThis = true;
    if (depth > 0) {
        const f32 ab = Len(a, b);
        for (const KryPathLink& l : dungeon->m_PathNodes[size_t(to)].m_Links) {
            // Does not turn straight back along the link just taken. Loops in the graph are not
            // tracked otherwise; it is the falling depth that ends the recursion.
            if (s32(l.m_Target) == from) continue;
            Vek::Point2D_f32 cq;
            f32 clen = 0;
            const f32 d = SearchNearestPathPoint(dungeon, to, s32(l.m_Target), depth - 1, point, cq, excluded, clen);
            if (Beats(d, clen + ab, best, bestLen, 0.0f)) {
                q = cq;
                best = d;
                bestLen = clen + ab;
                onThis = false;
            }
        }
    }
    nearest = q;
    length += onThis ? Len(q, a) : bestLen;
    return best;
}

// A shortest-path search over the whole graph, for targets beyond the reach of the local search.
// nearSq is the squared distance the local search achieved. It fills m_Route and returns the first
// node to walk to, or returns -1 with the route empty. goal may have been written even then, so it
// is read only after a node was returned.
s32 KryPlayerObj::RouteToward(KryDungeonBase* dungeon, Vek::Point2D_f32 point, f32 nearSq, Vek::Point2D_f32& goal) {
    const std::vector<KryPathNode>& nodes = dungeon->m_PathNodes;
    const size_t count = nodes.size();
    std::vector<f32> dist(count, kInfinity);
    std::vector<s32> from(count, -1);
    using Entry = std::pair<f32, s32>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const bool onEdge = ValidNode(dungeon, m_PathNextNode) && m_EdgeFraction > 0 && m_PathNextNode != m_PathNode;
    const Vek::Point2D_f32 hero{m_X, m_Y};
    auto seed = [&](s32 n) {
        dist[size_t(n)] = Len(hero, NodePos(dungeon, n));
        open.push({dist[size_t(n)], n});
    };
    seed(m_PathNode);
    // In the middle of an edge he can leave by either end, so both are sources, each at its
    // distance from him.
    if (onEdge) seed(m_PathNextNode);
    // The best point: on link (bestFrom -> bestTo), or a source node itself.
    f32 best = kInfinity, bestLen = kInfinity;
    s32 bestFrom = -1, bestTo = -1;
    while (!open.empty()) {
        const auto [d, u] = open.top();
        open.pop();
        // A node is pushed again when a shorter way to it turns up. The older, longer entry is
        // dropped here when it surfaces.
        if (d > dist[size_t(u)]) continue;
        const Vek::Point2D_f32 a = NodePos(dungeon, u);
        for (const KryPathLink& l : nodes[size_t(u)].m_Links) {
            const s32 v = s32(l.m_Target);
            if (!ValidNode(dungeon, v)) continue;
            const Vek::Point2D_f32 b = NodePos(dungeon, v);
            const Vek::Point2D_f32 q = Project(point, a, b);
            const f32 sq = DistSq(point.m_X, point.m_Y, q.m_X, q.m_Y);
            const f32 len = d + Len(a, q);
            // The point nearest to the target wins, and among points within 0.1 of each other in
            // squared distance the one with the shorter way. Since links are tested in both
            // directions, this also decides from which end the last link is entered.
            if (sq < best - 0.1f || (std::fabs(sq - best) <= 0.1f && len < bestLen)) {
                best = sq;
                bestLen = len;
                bestFrom = u;
                bestTo = v;
                goal = q;
            }
            const f32 nd = d + Len(a, b);
            if (nd < dist[size_t(v)]) {
                dist[size_t(v)] = nd;
                from[size_t(v)] = u;
                open.push({nd, v});
            }
        }
    }
    m_Route.clear();
    constexpr f32 kClearlyNearer = 40.0f;
    // The route must come at least 40 units closer than the local search did. If that one ends 100
    // units from the cursor, the route has to end less than 60 from it. This keeps small gains
    // from sending the hero on a long way round.
    if (bestFrom < 0 || !(std::sqrt(best) + kClearlyNearer < std::sqrt(nearSq))) return -1;
    // The from entries lead back to a source, whose own entry is -1, so inserting at the front
    // puts the route in walking order. The far end of the best link is added last.
    for (s32 n = bestFrom; n >= 0; n = from[size_t(n)]) m_Route.insert(m_Route.begin(), n);
    m_Route.push_back(bestTo);
    // Standing on a node the first step is the route's second node; on an
    // edge it is the end of the edge the route leaves by.
    if (!onEdge) m_Route.erase(m_Route.begin());
    return m_Route.empty() ? -1 : m_Route.front();
}

// Gives the node that follows the current one on the route. The last node has no follower, and a
// node off the route is not found; both give -1 and leave the choice to WalkLoop's other rules.
s32 KryPlayerObj::NextRouteNode() const {
    for (size_t i = 0; i + 1 < m_Route.size(); ++i)
        if (m_Route[i] == m_PathNode) return m_Route[i + 1];
    return -1;
}

// Returns the node to walk to for a target point, or -1 to stay. On an edge the answer is one of
// its two ends, and m_PathNode then means turning back; on a node it is a neighbour. Each call
// drops the old route and preferred node, even when it returns -1, so calling it just to test a
// direction has effects too. With keys set, the whole-graph route is left out.
s32 KryPlayerObj::ChooseNextNode(KryDungeonBase* dungeon, Vek::Point2D_f32 point, bool keys) {
    m_PreferredNode = -1;
    m_Route.clear();
    if (!ValidNode(dungeon, m_PathNode)) return -1;
    const Vek::Point2D_f32 hero{m_X, m_Y};
    const KryPathNode& cur = dungeon->m_PathNodes[size_t(m_PathNode)];
    if (ValidNode(dungeon, m_PathNextNode) && m_EdgeFraction > 0 && m_PathNextNode != m_PathNode) {
        const Vek::Point2D_f32 a = NodePos(dungeon, m_PathNode), b = NodePos(dungeon, m_PathNextNode);
        Vek::Point2D_f32 bestPoint = Project(point, a, b);
        // The current edge itself is the first candidate. Its length starts at infinity, so a link
        // beyond either end that merely comes equally near still beats it.
        f32 best = DistSq(point.m_X, point.m_Y, bestPoint.m_X, bestPoint.m_Y), bestLen = kInfinity;
        s32 side = 0, preferred = -1;
        auto searchFrom = [&](s32 node, s32 other, s32 sideValue) {
            const KryPathNode& n = dungeon->m_PathNodes[size_t(node)];
            for (const KryPathLink& l : n.m_Links) {
                if (s32(l.m_Target) == other) continue;
                Vek::Point2D_f32 q;
                f32 len = Len(hero, NodePos(dungeon, node));
                const f32 d = SearchNearestPathPoint(dungeon, node, s32(l.m_Target), kSearchDepth, point, q, other, len);
                if (Beats(d, len, best, bestLen, 0.1f)) {
                    best = d;
                    bestLen = len;
                    bestPoint = q;
                    side = sideValue;
                    // Only a node with at least three links is a real junction where the way on
                    // has to be remembered. Side 1 means the best point lies beyond the next node,
                    // side 2 behind the node he came from.
                    preferred = n.m_Links.size() >= 3 ? s32(l.m_Target) : -1;
                }
            }
        };
        searchFrom(m_PathNextNode, m_PathNode, 1);
        searchFrom(m_PathNode, m_PathNextNode, 2);
        if (!keys) {
            Vek::Point2D_f32 goal;
            const s32 routed = RouteToward(dungeon, point, best, goal);
            if (routed >= 0) {
                AimMoveCards(goal);
                return routed;
            }
        }
        s32 result;
        if (side == 0) {
            const Vek::Point2D_f32 proj = Project(point, a, b);
            // The best point is on the edge he is walking, so the two distances from a decide. If
            // he is 60 units along and the point is at 40, he turns back to m_PathNode; otherwise
            // he goes on.
            result = Len(hero, a) > Len(proj, a) ? m_PathNode : m_PathNextNode;
            preferred = -1;
        } else {
            result = side == 1 ? m_PathNextNode : m_PathNode;
            const Vek::Point2D_f32 r = NodePos(dungeon, result);
            const f32 heroSq = DistSq(hero.m_X, hero.m_Y, r.m_X, r.m_Y);
            // The junction choice is kept only when he is within 100 units of the node and the
            // point lies at least 1.41 times as far from it as he does. At 80 units from the node
            // the point must be about 113 away or more. Otherwise the choice is left until he gets
            // there.
            if (!(heroSq <= 10000.0f && DistSq(bestPoint.m_X, bestPoint.m_Y, r.m_X, r.m_Y) >= 2.0f * heroSq))
                preferred = -1;
        }
        m_PreferredNode = preferred;
        AimMoveCards(bestPoint);
        // When the reachable point is within 80 units and the edge leads more than 45 degrees away
        // from the target, he stays put instead of walking off sideways from a cursor close by.
        // Keys skip this, as their target is just a direction.
        if (!keys && DistSq(bestPoint.m_X, bestPoint.m_Y, hero.m_X, hero.m_Y) < 6400.0f) {
            const Vek::Point2D_f32 r = NodePos(dungeon, result);
            const Vek::Point2D_f32 o = result == m_PathNode ? b : a;
            if (AngleAboveQuarter({r.m_X - o.m_X, r.m_Y - o.m_Y}, {point.m_X - hero.m_X, point.m_Y - hero.m_Y}))
                return -1;
        }
        return result;
    }
    // Standing on the current node.
    f32 best = kInfinity, bestLen = kInfinity;
    Vek::Point2D_f32 bestPoint = hero;
    s32 result = -1;
    for (const KryPathLink& l : cur.m_Links) {
        Vek::Point2D_f32 q;
        f32 len = 0;
        // The current node is passed as the excluded one, so a loop leading back through it does
        // not count as a way to the target.
        const f32 d = SearchNearestPathPoint(dungeon, m_PathNode, s32(l.m_Target), kSearchDepth, point, q, m_PathNode, len);
        if (d < best || (std::fabs(d - best) < 0.1f && len < bestLen - 0.1f)) {
            best = d;
            bestLen = len;
            bestPoint = q;
            result = s32(l.m_Target);
        }
    }
    if (!keys) {
        Vek::Point2D_f32 goal;
        const s32 routed = RouteToward(dungeon, point, best, goal);
        if (routed >= 0) {
            AimMoveCards(goal);
            return routed;
        }
    }
    if (result < 0) return -1;
    AimMoveCards(bestPoint);
    const Vek::Point2D_f32 a = NodePos(dungeon, m_PathNode);
    // At a dead end with the target beyond it, the nearest point on the only link is the node
    // itself. Without this test he would walk away from the target along that link.
    if (cur.m_Links.size() == 1 && DistSq(bestPoint.m_X, bestPoint.m_Y, a.m_X, a.m_Y) <= 0.0001f) return -1;
    if (DistSq(bestPoint.m_X, bestPoint.m_Y, hero.m_X, hero.m_Y) < 6400.0f) {
        const Vek::Point2D_f32 r = NodePos(dungeon, result);
        if (AngleAboveQuarter({point.m_X - hero.m_X, point.m_Y - hero.m_Y}, {r.m_X - hero.m_X, r.m_Y - hero.m_Y}))
            return -1;
    }
    return result;
}

// ---- the edge walker ------------------------------------------------------------------

namespace {

// Moves the hero to the point: through the level's collision move while it
// is in the grid; true when something blocked it.
bool CollideTo(KryDungeonBase* dungeon, KryDungObj* obj, Vek::Point2D_f32 p) {
    if (dungeon && obj->IsInGrid()) return dungeon->MoveObject(obj, p.m_X - obj->m_X, p.m_Y - obj->m_Y);
    obj->SetPos(p.m_X, p.m_Y);
    return false;
}

}  // namespace

// Walks up to distance along the current edge and returns what is left of it. 0 means it is used
// up; more than 0 means he stopped on a node with no next one chosen, could not move on, or was
// blocked. lastNode receives the node he last set out from, which lets WalkLoop tell which way
// leads back. With throughCorridors he passes nodes of two links without stopping.
f32 KryPlayerObj::AdvanceAlongPath(f32 distance, KryDungeonBase* dungeon, bool* blocked, s32* lastNode, bool reveal,
                                   bool collide, bool throughCorridors) {
    if (blocked) *blocked = false;
    f32 d = distance;
    for (s32 guard = 0; guard < 10000; ++guard) {
        if (!ValidNode(dungeon, m_PathNode) || !ValidNode(dungeon, m_PathNextNode)) return d;
        const s32 keptNode = m_PathNode, keptNext = m_PathNextNode;
        const f32 keptFraction = m_EdgeFraction, keptX = m_X, keptY = m_Y;
        // Undoes a blocked step, so that node, next node and fraction agree with where the hero
        // really stands. Inside the grid the way back goes through MoveObject like the way out.
        auto restore = [&]() {
            m_PathNode = keptNode;
            m_PathNextNode = keptNext;
            m_EdgeFraction = keptFraction;
            if (IsInGrid())
                dungeon->MoveObject(this, keptX - m_X, keptY - m_Y);
            else
                SetPos(keptX, keptY);
            if (blocked) *blocked = true;
        };
        if (lastNode) *lastNode = m_PathNode;
        std::vector<KryPathNode>& nodes = dungeon->m_PathNodes;
        // A direct join: the hero passes at once.
        if (nodes[size_t(m_PathNode)].m_Paired >= 0 && nodes[size_t(m_PathNextNode)].m_Paired == m_PathNode) {
            if (collide) CollideTo(dungeon, this, NodePos(dungeon, m_PathNextNode));
            m_PathNode = m_PathNextNode;
            if (lastNode) *lastNode = m_PathNode;
            m_PathNextNode = -1;
            m_EdgeFraction = 0;
            if (nodes[size_t(m_PathNode)].m_Links.size() == 1) {
                m_PathNextNode = nodes[size_t(m_PathNode)].m_Links[0].m_Target;
                continue;
            }
            return d;
        }
        const Vek::Point2D_f32 a = NodePos(dungeon, m_PathNode), b = NodePos(dungeon, m_PathNextNode);
        const f32 len = Len(a, b);
        const s32 fwd = dungeon->FindLinkIndex(m_PathNode, m_PathNextNode);
        const s32 back = dungeon->FindLinkIndex(m_PathNextNode, m_PathNode);
        const u32 g = back >= 0 ? nodes[size_t(m_PathNextNode)].m_Links[size_t(back)].Trodden() : 0;
        // Trodden values are thousandths of a link, counted from the end it starts at. The stretch
        // is already known when the trail from the far end reaches the hero: with g at 400 and a
        // fraction of 0.65, 401 is more than 350. The fraction from before this step is meant, so
        // the test must come before the addition below.
        const bool revealed = f32(g) + 1.0f > (1.0f - m_EdgeFraction) * 1000.0f;
        KryDungeon* level = Vek::VekCast<KryDungeon>(dungeon);
        if (revealed && g != 0 && level) level->m_PathRetraced = true;
        // A link of no length is finished at once, which also avoids dividing by zero.
        m_EdgeFraction += len > 0 ? d / len : 1.0f;
        if (!revealed && fwd >= 0) {
            KryPathLink& link = nodes[size_t(m_PathNode)].m_Links[size_t(fwd)];
            const u32 k = link.Trodden();
            const u32 m = u32(std::clamp(m_EdgeFraction, 0.0f, 1.0f) * 1000.0f);
            // The trails from the two ends may meet but not overlap, so this one ends at 1000 - g.
            // Taking the larger of k and the limit keeps a trail from shrinking when he walks a
            // part again.
            const u32 lim = std::min(m, 1000u - std::min(g, 1000u));
            u32 n = k > lim ? k : lim;
            // Closes a gap of ten thousandths or less. With g at 400, a trail of 592 is raised to
            // 600, and the link counts as complete.
            if (1000 - std::min(g, 1000u) <= n + 10) n = 1000 - std::min(g, 1000u);
            link.SetTrodden(n);
            bool reportBoth = false;
            // Once the far end has a trail, the gap is closed in one go. Both nodes are reported
            // only by the step that closes it: later k is already 1000 - g, so n + g is 1000.
            if (g != 0) {
                link.SetTrodden(1000 - std::min(g, 1000u));
                reportBoth = reveal && n + g < 1000;
            } else {
                std::vector<std::pair<u32, u32>> list;
                // The trail runs ahead up to 300 units past the trodden part. On a link of 500
                // units with n at 600, 200 units are left, so 100 reach beyond the next node. The
                // value is negative while that node is still more than 300 units away.
                const f32 ahead = 300.0f - f32(1000 - n) * len / 1000.0f;
                const bool reached = dungeon->AdvanceTrail(ahead, m_PathNode, u32(m_PathNextNode), list);
                for (auto it = list.rbegin(); it != list.rend(); ++it) {
                    if (it->first >= nodes.size() || nodes[it->first].m_Visited) continue;
                    // Each node is marked once, before its completion check, so that the check
                    // sees it as visited.
                    nodes[it->first].m_Visited = true;
                    if (reveal) dungeon->CheckNodeCompletion(it->first);
                }
                if (reached) link.SetTrodden(1000);
            }
            dungeon->PlaceFootprints(u32(m_PathNode), u32(fwd), 0, -1.0f);
            if (reportBoth) {
                dungeon->CheckNodeCompletion(u32(m_PathNextNode));
                dungeon->CheckNodeCompletion(u32(m_PathNode));
            }
        }
        if (m_EdgeFraction < 1.0f) {
            if (collide) {
                if (CollideTo(dungeon, this, GetPathPosition(dungeon))) {
                    restore();
                    return d;
                }
            }
            return 0.0f;
        }
        // What the step went beyond the node, turned back into units. Walking 30 on a link of 100
        // from fraction 0.8 gives 1.1, and 10 units are left for the next link.
        const f32 rest = (m_EdgeFraction - 1.0f) * len;
        if (!revealed) dungeon->SyncFootprintSpacing(u32(m_PathNode), u32(m_PathNextNode));
        const s32 from = m_PathNode;
        m_PathNode = m_PathNextNode;
        m_EdgeFraction = 0;
        m_PathNextNode = -1;
        if (collide && CollideTo(dungeon, this, NodePos(dungeon, m_PathNode))) {
            restore();
            return d;
        }
        const KryPathNode& reached = nodes[size_t(m_PathNode)];
        if (reached.m_Links.size() == 2 && throughCorridors) {
            // In a corridor the way on is the link that does not lead back to where he came from.
            // It is set even when the distance is used up, so the next frame goes on without
            // choosing again.
            m_PathNextNode = s32(reached.m_Links[0].m_Target) == from ? reached.m_Links[1].m_Target
                                                                        : reached.m_Links[0].m_Target;
            if (rest <= 0.1f) return 0.0f;
            d = rest;
            continue;
        }
        return rest < 0.1f ? 0.0f : rest;
    }
    return 0.0f;
}

// Returns true when the walk may go on this frame. If he is on an edge and n is anything but its
// next node, -1 included, the edge is turned round and he goes into the standing state. m_SameWay
// records that the direction did not change, and this keeps him at full speed while the cursor
// passes over a monster.
bool KryPlayerObj::HeadFor(s32 n) {
    if (n == m_PathNextNode) {
        m_SameWay = true;
        return true;
    }
    if (m_PathNextNode != -1) {
        ReverseEdge();
        SetState(0.2f, kStateStanding);
        return false;
    }
    m_PathNextNode = n;
    m_EdgeFraction = 0;
    return true;
}

// Swaps the ends and mirrors the fraction, so his position does not move: 0.3 of the way from A to
// B becomes 0.7 from B to A.
void KryPlayerObj::ReverseEdge() {
    std::swap(m_PathNode, m_PathNextNode);
    m_EdgeFraction = 1.0f - m_EdgeFraction;
}

// ---- walk updates ---------------------------------------------------------------------

void KryPlayerObj::WalkLoop(f32 distance, KryDungeonBase* dungeon, const Vek::Point2D_f32* aim) {
    f32 rest = distance;
    for (s32 guard = 0; guard < 64; ++guard) {
        bool blocked = false;
        s32 last = -1;
        rest = AdvanceAlongPath(rest, dungeon, &blocked, &last, true, true, aim == nullptr);
        if (rest <= 0 || blocked) break;
        // On a node without a single way on.
        s32 next = -1;
        const KryPathNode& node = dungeon->m_PathNodes[size_t(m_PathNode)];
        if (const s32 routed = NextRouteNode(); routed >= 0) {
            next = routed;
        } else if (m_PreferredNode >= 0) {
            next = m_PreferredNode;
            // The preferred link holds for one junction only. Left in place, it would be taken at
            // the next node as well, where it need not be a neighbour.
            m_PreferredNode = -1;
        } else if (!aim && node.m_Links.size() == 2) {
            next = s32(node.m_Links[0].m_Target) == last ? node.m_Links[1].m_Target : node.m_Links[0].m_Target;
        }
        if (next >= 0) {
            m_PathNextNode = next;
            continue;
        }
        m_EdgeFraction = 0;
        m_JunctionNode = m_PathNode;
        // A negative start delays the junction arrows, which are drawn only for times above 0. If
        // the walk goes on at once, m_JunctionNode is set back to -1 and they do not appear.
        m_JunctionTime = -Values().m_MoveSmoothing;
        if (aim) {
            // On the way the held direction leads from here, as a walk
            // setting out from the node would go: never back the way he
            // came, where the way turns against the direction.
            const s32 n = ChooseNextNode(dungeon, {m_X + aim->m_X * kAimReach, m_Y + aim->m_Y * kAimReach}, true);
            if (n >= 0 && n != last) {
                m_PathNextNode = n;
                m_JunctionNode = -1;
                continue;
            }
            SetState(0.2f, kStateStanding);
            break;
        }
        KryvaneGame* game = Game();
        // With the button still held over the view, the walk goes on towards the last m_WalkPoint.
        // Otherwise the hero stops at the junction and the walk request is over.
        const bool held = game && game->m_KeyTable[0] != kKryUnboundKey && ActionHeld(0) && CursorInView(dungeon);
        if (held) {
            const s32 n = ChooseNextNode(dungeon, {m_WalkPoint[0], m_WalkPoint[1]}, false);
            if (n >= 0) {
                m_PathNextNode = n;
                m_JunctionNode = -1;
                continue;
            }
            SetState(0.2f, kStateStanding);
            break;
        }
        SetState(0.2f, kStateStanding);
        m_WalkRequest = false;
        break;
    }
}

// Runs the cursor walk for one frame. A press on an object may start an approach instead, and a
// press within 60 units only leaves a marker and stops him. If no branch returns, he goes on along
// his edge, which is how a single click carries him on after the button is up.
void KryPlayerObj::UpdateWalkToCursor(f32 dt, KryDungeonBase* dungeon) {
    const Vek::Point2D_f32 cs = CursorScreen();
    const Vek::Point2D_f32 target = dungeon->ScreenToWorld(cs.m_X, cs.m_Y);
    m_WalkPoint[0] = target.m_X;
    m_WalkPoint[1] = target.m_Y;
    const bool near = DistSq(target.m_X, target.m_Y, m_X, m_Y) < 3600.0f;
    const bool allowed = ClickWalkAllowed();
    const bool inView = CursorInView(dungeon);
    m_SameWay = false;
    if (allowed && ActionPressed(0) && inView) {
        m_Approach.Reset();
        if (ApproachClickedObject(dungeon)) return;
    }
    if (m_Approach.Get() && m_Approach.Get() == dungeon->GetHoveredObject()) {
        // While the cursor stays on what the hero walks up to, the walk up
        // leads, not the cursor.
        m_SameWay = ActionHeld(0);
    } else if (allowed && ActionPressed(0) && near && inView) {
        SpawnClickMarker(dungeon, target.m_X, target.m_Y);
        m_ClickTime = 0;
        SetState(0.2f, kStateStanding);
        return;
    } else if (allowed && ActionHeld(0) && inView) {
        if (ActionPressed(0)) {
            SpawnClickMarker(dungeon, target.m_X, target.m_Y);
            m_ClickTime = 0;
        }
        if (!HeadFor(ChooseNextNode(dungeon, target, false))) return;
    } else if (allowed && ActionReleased(0) && inView) {
        const s32 n = ChooseNextNode(dungeon, target, false);
        // On release he finishes the way he is on only if the cursor still asks for the same node
        // and is not close to him.
        if (n != m_PathNextNode || near) {
            SetState(0.2f, kStateStanding);
            return;
        }
    } else {
        KryDungObj* t = m_Target.Get();
        // With no walk input, a living target stops the walk so that he can fight it. An open
        // m_WalkRequest prevents this, and a commanded walk is not cut short.
        if (t && !t->IsDead() && !m_WalkRequest) {
            SetState(0.2f, kStateStanding);
            m_ActionTime = Values().m_AutoAttackTime;
            return;
        }
    }
    if (HoldPosition() && inView) {
        SetState(0.2f, kStateStanding);
        return;
    }
    const Balance v = Values();
    const bool slow = dungeon->GetHoveredObject() && KryAs<KryIMonster>(dungeon->GetHoveredObject()) && !m_SameWay;
    WalkLoop(GetMoveSpeedFactor() * dt * (slow ? v.m_SlowSpeed : v.m_BaseMoveSpeed), dungeon, nullptr);
    m_Moving = false;
}

namespace {

// The key direction: each axis its first held action, else its second.
Vek::Point2D_f32 KeyDirection() {
    f32 x = 0, y = 0;
    if (ActionHeld(4))
        y = -1;
    else if (ActionHeld(6))
        y = 1;
    if (ActionHeld(5))
        x = -1;
    else if (ActionHeld(7))
        x = 1;
    return {x, y};
}

// Rotates by a radians; a positive angle turns from the x axis towards the y axis.
Vek::Point2D_f32 Turn(Vek::Point2D_f32 v, f32 a) {
    const f32 c = std::cos(a), s = std::sin(a);
    return {v.m_X * c - v.m_Y * s, v.m_X * s + v.m_Y * c};
}

// Lifts the engine's input block while the game is in plain play; restores it.
struct InputUnblock {
    Vek::InputState& m_Input;
    bool m_Lifted = false;
    InputUnblock(KryPlayerObj* p, KryDungeonBase* dungeon) : m_Input(Vek::Root::Get()->GetInput()) {
        auto* level = Vek::VekCast<KryDungeon>(dungeon);
        // During any action but an attack the block stays in place. It is also kept while the
        // level is paused or in slow motion, so keys cannot start a walk then.
        const bool busy = p->m_State == KryPlayerObj::kStateActing && p->m_Action != KryPlayerObj::kActionAttack;
        if (m_Input.m_InputBlocked && level && !level->m_Paused && !busy && level->m_SlowMotion == 0) {
            m_Input.m_InputBlocked = false;
            m_Lifted = true;
        }
    }
    ~InputUnblock() {
        // The block is set again only if this object lifted it, so input that was free before
        // stays free.
        if (m_Lifted) m_Input.m_InputBlocked = true;
    }
};

}  // namespace

// Gives a turn of 0.1 radian, which shifts the aim point by about 26 units and settles ties
// between links lying evenly on both sides of the key direction. With facing set, the sign depends
// on the hero's direction: facing 2 with keys at 14 gives a difference of 12 and turns by +0.1,
// while keys at 4 give 2 and -0.1.
f32 KryPlayerObj::KeyWalkTurn(Vek::Point2D_f32 dir, bool facing) const {
    if (!facing || !m_HierInst) return 0.1f;
    const s32 n = 16;
    const s32 s = Kry::GetDirectionSector16FromDelta(dir.m_X, dir.m_Y), c = m_HierInst->GetCurrentDir();
    return ((s + n - c) % n) > 7 ? 0.1f : -0.1f;
}

void KryPlayerObj::UpdateWalkByKeys(f32 dt, KryDungeonBase* dungeon) {
    Vek::Point2D_f32 dir;
    {
        InputUnblock unblock(this, dungeon);
        if (HoldPosition()) {
            m_KeyWalkHold = 0;
            if (m_State == kStateWalking) StopWalk();
            return;
        }
        dir = KeyDirection();
    }
    m_KeyWalkStart = std::max(-1.0f, m_KeyWalkStart - dt);
    KryvaneGame* game = Game();
    dir = Turn(dir, KeyWalkTurn(dir, game && game->m_SmartWalk));
    if (KeyDirection().m_X == 0 && KeyDirection().m_Y == 0) {
        const f32 held = m_KeyWalkHold;
        m_KeyWalkHold = 0;
        // Letting go after more than 0.3 seconds stops him at once. After a shorter tap the cursor
        // walk takes over and can carry him on along the edge. The hold time is cleared first, so
        // this is decided only once per release.
        if (held > 0.3f) {
            if (m_State == kStateWalking) StopWalk();
            return;
        }
        UpdateWalkToCursor(dt, dungeon);
        return;
    }
    m_KeyWalkHold += dt;
    m_Approach.Reset();
    const Vek::Point2D_f32 target{m_X + dir.m_X * kAimReach, m_Y + dir.m_Y * kAimReach};
    const s32 n = ChooseNextNode(dungeon, target, true);
    // On an edge another node means turning round. In the first moments of a key walk, while
    // m_KeyWalkStart is above 0, he keeps walking through the turn; later he goes to standing, and
    // m_StopTimer delays the next key walk.
    if (n != m_PathNextNode) {
        if (m_PathNextNode != -1) {
            ReverseEdge();
            m_StopTimer = 0.2f;
            if (!(m_KeyWalkStart > 0)) SetState(0.2f, kStateStanding);
            return;
        }
        m_PathNextNode = n;
        m_EdgeFraction = 0;
    }
    const Balance v = Values();
    const bool slow = dungeon->GetHoveredObject() && KryAs<KryIMonster>(dungeon->GetHoveredObject());
    WalkLoop(GetMoveSpeedFactor() * dt * (slow ? v.m_SlowSpeed : v.m_BaseMoveSpeed), dungeon, &dir);
    m_Moving = false;
}

// Starts a walk only when the keys lead somewhere. The node found here is not kept, as
// UpdateWalkByKeys chooses again in its own frame. m_StopTimer must have fallen below 0, so a walk
// just stopped does not start again at once.
bool KryPlayerObj::TryStartKeyWalk(KryDungeonBase* dungeon) {
    if (HoldPosition() || IsFrozen()) return false;
    InputUnblock unblock(this, dungeon);
    if (!(m_StopTimer < 0)) return false;
    Vek::Point2D_f32 dir = KeyDirection();
    if (dir.m_X == 0 && dir.m_Y == 0) return false;
    dir = Turn(dir, KeyWalkTurn(dir, true));
    const Vek::Point2D_f32 target{m_X + dir.m_X * kAimReach, m_Y + dir.m_Y * kAimReach};
    if (ChooseNextNode(dungeon, target, true) < 0 || !IsReadyForInput()) return false;
    m_KeyWalkHold = 0;
    m_KeyWalkStart = 0.1f;
    m_Approach.Reset();
    SetState(0.2f, kStateWalking);
    return true;
}

// The left trigger works as hold position. A centred stick stops the hero, and so does blocked
// input, because both axes then read as 0. Unlike the keys, the stick also allows the whole-graph
// route.
void KryPlayerObj::UpdateWalkByStick(f32 dt, KryDungeonBase* dungeon, Vek::VekController* pad) {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const bool free = !input.m_InputBlocked && input.m_PadCursorCounter == 0;
    if (pad && free && pad->IsButtonDown(Vek::kPadLeftTrigger)) {
        if (m_State == kStateWalking) StopWalk();
        return;
    }
    // The stick's y axis points up while world y grows downwards, hence the sign. A half tilt
    // brings the aim point to 130 units but does not slow the walk.
    f32 x = pad && free ? pad->m_LeftStickX : 0.0f, y = pad && free ? -pad->m_LeftStickY : 0.0f;
    if (x == 0 && y == 0) {
        SetState(0.2f, kStateStanding);
        m_ActionTime = Values().m_AutoAttackTime;
        return;
    }
    const Vek::Point2D_f32 target{m_X + x * kAimReach, m_Y + y * kAimReach};
    m_SameWay = false;
    if (!HeadFor(ChooseNextNode(dungeon, target, false))) return;
    const Balance v = Values();
    const bool slow = dungeon->GetHoveredObject() && KryAs<KryIMonster>(dungeon->GetHoveredObject()) && !m_SameWay;
    const Vek::Point2D_f32 aim{x, y};
    WalkLoop(GetMoveSpeedFactor() * dt * (slow ? v.m_SlowSpeed : v.m_BaseMoveSpeed), dungeon, &aim);
    m_Moving = false;
}

// Sends the hero to a point without any held input. On an edge ChooseNextNode can only name one of
// its ends, so a node other than the next one means turning back. m_WalkRequest is set even when
// no way was found. A frozen hero merely loses his target.
void KryPlayerObj::WalkToPoint(KryDungeonBase* dungeon, Vek::Point2D_f32 point) {
    if (IsFrozen()) {
        SetTarget(nullptr);
        return;
    }
    const s32 n = ChooseNextNode(dungeon, point, false);
    if (n >= 0) {
        if (IsWalkingEdge() && n != m_PathNextNode)
            ReverseEdge();
        else
            m_PathNextNode = n;
        m_WalkPoint[0] = point.m_X;
        m_WalkPoint[1] = point.m_Y;
        if (m_State != kStateWalking && dungeon && !dungeon->m_CinematicMode) EnterWalkState(dungeon);
        m_InputWork = 0;
    }
    m_WalkRequest = true;
    SetTarget(nullptr);
}

// Sets the state directly and starts the walk animation. Nothing happens during a cinematic.
// Leaving the level-up state this way brings the level music back.
void KryPlayerObj::EnterWalkState(KryDungeonBase* dungeon) {
    KryDungeon* level = Level(dungeon);
    if (!dungeon || dungeon->m_CinematicMode) return;
    if (m_State == kStateLevelUp && level) level->FadeLevelMusic(1.0f, 1.0f);
    m_State = kStateWalking;
    SetWalkAnimation(0.2f, true);
    KryDungeon::s_PlayerMoved = true;
}

void KryPlayerObj::StopWalk() {
    m_StopTimer = 0.2f;
    const auto* walk = Vek::VekCast<Vek::HierMoverWalk>(m_WalkMover.Get());
    // If the walk animation has not advanced yet, there is no pose to blend from, so the change to
    // standing is immediate.
    SetState(walk && walk->m_Time == 0 ? 0.0f : 0.2f, kStateStanding);
}

// ---- animation, speed, marker -----------------------------------------------------------

void KryPlayerObj::SetWalkAnimation(f32 blend, bool on) {
    if (!m_HierInst) return;
    Vek::HierMover* walk = m_WalkMover.Get();
    if (on) {
        // A running walk animation is kept, so calling this again does not restart it. One that is
        // already fading out is replaced by a new mover.
        if (walk && !walk->IsBeingKilled()) return;
        auto* mover = new PlayerWalkMover(s32(kWalkFootsteps), this);
        const f32 ref = m_HierInst->GetReferenceSpeed();
        // Matches the steps to the ground covered: a base speed of 200 with a reference speed of
        // 160 plays the walk 1.25 times as fast. A reference of 0 or less falls back to 1.
        mover->m_Speed = ref > 0 ? Values().m_BaseMoveSpeed / ref : 1.0f;
        m_WalkMover.Reset(mover);
        m_HierInst->InsertMover(mover, true);
        return;
    }
    if (walk && !walk->IsBeingKilled()) walk->Kill(blend);
    m_WalkMover.Reset();
}

f32 KryPlayerObj::GetSpeedCardFactor() {
    if (!IsCardActive(kSpeedCard)) return 1.0f;
    // The faster factor needs both the card's parameter 122, where a negative value means it is
    // absent, and contact with fire.
    return CardParam(kSpeedCard, 122) >= 0 && TouchesFire(CurrentLevel(), this) ? 1.5f : 1.3f;
}

// The factors multiply, so a web slows a hero with the speed card in proportion. Card 2 cancels
// the web only when it is ready and its state is above 2.
f32 KryPlayerObj::GetMoveSpeedFactor() {
    f32 f = GetSpeedCardFactor();
    if (IsInWeb(CurrentLevel()) && !(IsCardReady(kBootsCard) && CardState(kBootsCard) > 2))
        f *= Global("spiderweb_slow_factor");
    return f;
}

bool KryPlayerObj::IsInWeb(KryDungeonBase* dungeon) {
    // Spider webs are objects of a later library, looked up once (classes
    // register before any level) and without a complaint: without it nobody
    // is in a web.
    static const Vek::Class* const web = Vek::Class::FindClassQuietly("KrySpiderWebObj");
    if (!web || !dungeon || !dungeon->HasGrid()) return false;
    // Looks through the cells within 500 units on each side, because an object is listed in one
    // place while its radius may reach over to the hero. A web centred well outside that square is
    // not noticed.
    const s32 x0 = dungeon->CellXOf(m_X - 500.0f), x1 = dungeon->CellXOf(m_X + 500.0f);
    const s32 y0 = dungeon->CellYOf(m_Y - 500.0f), y1 = dungeon->CellYOf(m_Y + 500.0f);
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = dungeon->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) {
                if (!o->GetClass()->IsKindOf(web)) continue;
                // The two circles meet.
                const f32 r = m_Radius + o->m_Radius;
                // Comparing squares avoids a root. Radii of 30 and 100 meet up to a distance of
                // 130, as 16900 is then not less than the squared distance.
                if (r * r >= DistSq(o->m_X, o->m_Y, m_X, m_Y)) return true;
            }
    return false;
}

// Leaves a fading marker where the player clicked. There is none over a monster, where the click
// means an attack, and none off the floor. If the object cannot be made or is of another kind, the
// call ends without adding anything.
void KryPlayerObj::SpawnClickMarker(KryDungeonBase* dungeon, f32 x, f32 y) {
    if (!dungeon) return;
    KryDungObj* hovered = dungeon->GetHoveredObject();
    if (hovered && KryAs<KryIMonster>(hovered)) return;
    if (!dungeon->IsPointOnFloor(x, y)) return;
    Vek::RefPtr<KryDungObj> obj = Make(KryClassName::kTargetFadeOut);
    KryITargetFadeOut* marker = KryAs<KryITargetFadeOut>(obj.Get());
    if (!marker) return;
    marker->Setup(1.0f, dungeon->m_DungeonTexture.Get(), x, y, true);
    dungeon->AddObject(obj.Get(), false);
}
