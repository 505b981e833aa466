// The path graph: nodes with integer positions joined by links stored in
// both end nodes, and the queries on it.

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <queue>

namespace {

// Walks stop after this many steps even when they found no end (a cycle of
// links of length 0).
constexpr u32 kMaxWalkSteps = 1u << 20;

// The differences come in as f64, so squaring large coordinates keeps its precision and just the
// finished length is narrowed to f32.
f32 Distance(f64 dx, f64 dy) { return f32(std::sqrt(dx * dx + dy * dy)); }

// Each coordinate is widened before the subtraction, because the difference of two far apart s32
// values may not fit in s32.
f32 NodeDistance(const KryPathNode& a, const KryPathNode& b) {
    return Distance(f64(b.m_X) - f64(a.m_X), f64(b.m_Y) - f64(a.m_Y));
}

// Squared distance from p to the segment a-b and the clamped parameter.
f32 ProjectOnSegment(f32 px, f32 py, f32 ax, f32 ay, f32 bx, f32 by, f32& t) {
    const f32 wx = bx - ax, wy = by - ay;
    const f32 len2 = wx * wx + wy * wy;
    // A segment of zero length has no direction to divide by, so t stays 0 and the distance is
    // measured to a. Otherwise t is the position along a-b before clamping. With a (0,0), b (10,0)
    // and p (13,4) it is 130 / 100 = 1.3, clamped to 1, and the result is 9 + 16 = 25.
    t = len2 > 0 ? ((px - ax) * wx + (py - ay) * wy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const f32 dx = ax + wx * t - px, dy = ay + wy * t - py;
    return dx * dx + dy * dy;
}

// The squared distance from (x, y) to the nearest point of any connection
// (each measured once, first found on ties) and that point; the largest
// float and no point without connections.
f32 NearestOnPath(const std::vector<KryPathNode>& nodes, f32 x, f32 y, Vek::Point2D_f32* point) {
    f32 best = FLT_MAX;
    bool found = false;
    for (u32 i = 0; i < nodes.size(); ++i) {
        const KryPathNode& a = nodes[i];
        for (const KryPathLink& l : a.m_Links) {
            // A connection is stored in both of its end nodes, so it is measured from the end with
            // the lower index and skipped from the other. Links from a node to itself and targets
            // outside the list are dropped by the same test.
            if (l.m_Target <= i || l.m_Target >= nodes.size()) continue;
            const KryPathNode& b = nodes[l.m_Target];
            f32 t;
            const f32 d = ProjectOnSegment(x, y, f32(a.m_X), f32(a.m_Y), f32(b.m_X), f32(b.m_Y), t);
            // The flag lets the first connection through whatever its distance is. After that a
            // strict comparison keeps the earlier one on ties.
            if (found && !(d < best)) continue;
            found = true;
            best = d;
            if (point)
                *point = Vek::Point2D_f32(f32(a.m_X) + (f32(b.m_X) - f32(a.m_X)) * t,
                                          f32(a.m_Y) + (f32(b.m_Y) - f32(a.m_Y)) * t);
        }
    }
    return best;
}

}  // namespace

// An end whose coordinates exactly match an existing node reuses that node, which is how separate
// segments become one connected graph. Adding (0,0)-(10,0) and then (10,0)-(10,5) gives three
// nodes, the middle one with two links. Adding the same segment again adds a second pair of links.
void KryDungeonBase::AddPathSegment(s32 x0, s32 y0, s32 x1, s32 y1) {
    s32 a = -1, b = -1;
    for (u32 i = 0; i < m_PathNodes.size() && (a < 0 || b < 0); ++i) {
        const KryPathNode& n = m_PathNodes[i];
        if (a < 0 && n.m_X == x0 && n.m_Y == y0) a = s32(i);
        if (b < 0 && n.m_X == x1 && n.m_Y == y1) b = s32(i);
    }
    // The new nodes are counted before anything is appended, so a refused segment leaves the graph
    // unchanged. At the limit of 0x10000 nodes the highest index is 65535, which still fits a link
    // target.
    const size_t added = size_t(a < 0) + size_t(b < 0);
    // Link targets are 16-bit node indices.
    if (m_PathNodes.size() + added > 0x10000) {
        Vek::Log(Vek::kLogError, "KryDungeonBase::AddPathSegment -> too many path nodes");
        return;
    }
    // The nodes are handed around as indices, since push_back may move the whole vector and would
    // leave references to its elements dangling.
    auto append = [this](s32 x, s32 y) {
        KryPathNode n;
        n.m_X = x;
        n.m_Y = y;
        m_PathNodes.push_back(std::move(n));
        return s32(m_PathNodes.size() - 1);
    };
    if (a < 0) a = append(x0, y0);
    if (b < 0) b = append(x1, y1);
    // Both directions must be stored: the walks follow links from whichever node they stand on,
    // and NearestOnPath counts on finding each connection at its lower end.
    KryPathLink la, lb;
    la.m_Target = u16(b);
    lb.m_Target = u16(a);
    m_PathNodes[a].m_Links.push_back(la);
    m_PathNodes[b].m_Links.push_back(lb);
}

// The first node in index order that is closer than 10 units wins, even if a later one is nearer:
// with node 2 at distance 9 and node 5 at distance 0 the answer is 2. Without a node in range the
// nearest one is returned with a warning. An empty path gives -1, which must not be used as an
// index.
s32 KryDungeonBase::GetPathNodeFromPoint(s32 x, s32 y) const {
    if (m_PathNodes.empty()) {
        Vek::Log(Vek::kLogError, "KryDungeon::GetPathNodeFromPoint -> the level has no path");
        return -1;
    }
    // Widening to s64 before subtracting keeps the difference of two s32 coordinates from
    // overflowing.
    auto dist2 = [x, y](const KryPathNode& n) {
        const s64 dx = s64(n.m_X) - x, dy = s64(n.m_Y) - y;
        return dx * dx + dy * dy;
    };
    s64 best = dist2(m_PathNodes[0]);
    // The values compared are squared, so 100 stands for a distance of 10.
    if (best < 100) return 0;
    s32 bestIndex = 0;
    for (u32 i = 1; i < m_PathNodes.size(); ++i) {
        const s64 d = dist2(m_PathNodes[i]);
        if (d < best) {
            best = d;
            bestIndex = s32(i);
            if (d < 100) return bestIndex;
        }
    }
    Vek::Log(Vek::kLogWarning,
             "KryDungeon::GetPathNodeFromPoint -> Node in range not found, returning closest point: node %d",
             bestIndex);
    return bestIndex;
}

// The result is the squared distance, not a point: a path 5 units away gives 25. Without
// connections it is FLT_MAX.
f32 KryDungeonBase::GetNearestPathPoint(f32 x, f32 y) const { return NearestOnPath(m_PathNodes, x, y, nullptr); }

// Without connections the result is (0, 0), which looks like a real point at the origin.
// GetNearestPathPoint tells the two apart by returning FLT_MAX.
Vek::Point2D_f32 KryDungeonBase::GetNearestPointOnPath(f32 x, f32 y) const {
    Vek::Point2D_f32 point(0, 0);
    NearestOnPath(m_PathNodes, x, y, &point);
    return point;
}

// The pick goes node first, then one of its links, then a place on that link. Link length plays no
// part in the choice, so points lie denser on short links than on long ones.
Vek::Point2D_f32 KryDungeonBase::GetRandomPathPoint() const {
    if (m_PathNodes.empty()) return {0, 0};
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    const KryPathNode& node = m_PathNodes[random.NextBelow(u32(m_PathNodes.size()))];
    const u32 count = u32(node.m_Links.size());
    if (count == 0) return {f32(node.m_X), f32(node.m_Y)};
    // A single link is taken without drawing a number, so the count of numbers used depends on the
    // node picked.
    const KryPathLink& link = node.m_Links[count == 1 ? 0 : random.NextBelow(count)];
    const f32 t = Vek::RandFloat(0, 1);
    if (link.m_Target >= m_PathNodes.size()) return {f32(node.m_X), f32(node.m_Y)};
    const KryPathNode& target = m_PathNodes[link.m_Target];
    // The offset from the node is cut to whole units before it is added: from x 10 to x 20 with t
    // = 0.37 it is 3.7, cut to 3, and the result is 13.
    return {f32(node.m_X + s32(f32(target.m_X - node.m_X) * t)), f32(node.m_Y + s32(f32(target.m_Y - node.m_Y) * t))};
}

// At each node one of its links is drawn at random, including the one just walked, so the walk can
// turn back. The distance left is given relative to the last node reached. With a distance of 25
// and links of length 10, two links are used up and the walk ends halfway along the third with 5
// left. A reported target of -1 means that it ended on a node.
Vek::Point2D_f32 KryDungeonBase::RandomWalkFromNode(f32 distance, s32 node, s32* outFrom, s32* outTo,
                                                    f32* outDistance) const {
    auto end = [&](s32 from, s32 to, f32 left, Vek::Point2D_f32 p) {
        if (outFrom) *outFrom = from;
        if (outTo) *outTo = to;
        if (outDistance) *outDistance = left;
        return p;
    };
    if (node < 0 || u32(node) >= m_PathNodes.size()) return end(node, -1, distance, {0, 0});
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    for (u32 step = 0; step < kMaxWalkSteps; ++step) {
        const KryPathNode& n = m_PathNodes[node];
        const Vek::Point2D_f32 here(f32(n.m_X), f32(n.m_Y));
        if (n.m_Links.empty()) return end(node, -1, distance, here);
        const KryPathLink& link = n.m_Links[random.NextBelow(u32(n.m_Links.size()))];
        if (link.m_Target >= m_PathNodes.size()) return end(node, -1, distance, here);
        const KryPathNode& t = m_PathNodes[link.m_Target];
        const f32 d = NodeDistance(n, t);
        // The comparison is strict, so a distance equal to the link length ends on this link, at
        // its far end, instead of moving on to the next node.
        if (distance > d) {
            distance -= d;
            node = link.m_Target;
            continue;
        }
        // Here the distance left is not above d, and a length of 0 would be divided by below, so
        // the walk ends on the node itself.
        if (d <= 0) return end(node, link.m_Target, distance, here);
        return end(node, link.m_Target, distance,
                   {f32(n.m_X + s32(f32(t.m_X - n.m_X) * distance / d)),
                    f32(n.m_Y + s32(f32(t.m_Y - n.m_Y) * distance / d))});
    }
    // The step limit ran out, so the walk ends on the node it has reached.
    const KryPathNode& n = m_PathNodes[node];
    return end(node, -1, distance, {f32(n.m_X), f32(n.m_Y)});
}

// Moves from a place on the link from-to towards its end and onward until the distance is used up.
// At each node it takes the connection that passes nearest to the target point, looking one step
// ahead without searching for a route. A reported next node of -1 means that it stopped on a node,
// and the travelled length shows whether it got the full distance.
Vek::Point2D_f32 KryDungeonBase::AdvanceAlongPath(s32 from, s32 to, f32 fraction, f32 distance, s32 excluded,
                                                  s32* outFrom, s32* outTo, f32* outFraction, f32* outTravelled,
                                                  bool usePairs, f32 targetX, f32 targetY) const {
    f32 travelled = 0;
    auto answer = [&](s32 f, s32 t, f32 fr, Vek::Point2D_f32 p) {
        if (outFrom) *outFrom = f;
        if (outTo) *outTo = t;
        if (outFraction) *outFraction = fr;
        if (outTravelled) *outTravelled = travelled;
        return p;
    };
    const s32 count = s32(m_PathNodes.size());
    if (from < 0 || from >= count || to >= count) return answer(from, -1, 0, {0, 0});
    auto pos = [this](s32 i) { return Vek::Point2D_f32(f32(m_PathNodes[i].m_X), f32(m_PathNodes[i].m_Y)); };
    Vek::Point2D_f32 p;
    s32 previous = from, current = from;
    if (to < 0) {
        p = pos(from);
    } else {
        // On this branch the caller's excluded node is replaced by the start node, which stays
        // barred for the whole walk, not just for the first step.
        excluded = from;
        const Vek::Point2D_f32 a = pos(from), b = pos(to);
        const Vek::Point2D_f32 c(a.m_X + (b.m_X - a.m_X) * fraction, a.m_Y + (b.m_Y - a.m_Y) * fraction);
        f32 w = Distance(b.m_X - c.m_X, b.m_Y - c.m_Y);
        const s32 pairTo = m_PathNodes[to].m_Paired, pairFrom = m_PathNodes[from].m_Paired;
        if (usePairs && pairTo >= 0 && pairTo == pairFrom) w = 0;
        // With this case gone, the distance is above 0, so a distance below w implies that w is
        // above 0 and the divisions by w are defined.
        if (distance <= 0) return answer(from, to, fraction, c);
        if (distance < w) {
            travelled = distance;
            const f32 rest = 1.0f - fraction;
            // w / rest is the length of the whole link. On a link of length 100 at fraction 0.25,
            // w is 75 and rest 0.75, so a distance of 25 gives 0.25 + 25 / 100 = 0.5.
            const f32 fr = rest > 0 ? fraction + distance / (w / rest) : fraction;
            return answer(from, to, fr,
                          {c.m_X + (b.m_X - c.m_X) / w * distance, c.m_Y + (b.m_Y - c.m_Y) / w * distance});
        }
        p = b;
        travelled = w;
        previous = from;
        current = to;
    }
    // At the start of each pass p is the position of the current node, and the two must be
    // advanced together.
    for (u32 step = 0; step < kMaxWalkSteps && distance > travelled; ++step) {
        const KryPathNode& node = m_PathNodes[current];
        s32 chosen = -1;
        f32 best = FLT_MAX;
        for (const KryPathLink& l : node.m_Links) {
            const s32 t = l.m_Target;
            // Stepping straight back is not allowed, so a dead end leaves nothing chosen.
            if (t == previous || t == excluded || t >= count) continue;
            f32 u;
            const f32 d = ProjectOnSegment(targetX, targetY, f32(node.m_X), f32(node.m_Y), f32(m_PathNodes[t].m_X),
                                           f32(m_PathNodes[t].m_Y), u);
            if (chosen < 0 || d < best) {
                chosen = t;
                best = d;
            }
        }
        const s32 pair = node.m_Paired;
        // The paired node competes with the links by the same measure, and a link wins a tie.
        if (usePairs && pair >= 0 && pair < count && pair != previous && pair != excluded) {
            f32 u;
            const f32 d = ProjectOnSegment(targetX, targetY, f32(node.m_X), f32(node.m_Y), f32(m_PathNodes[pair].m_X),
                                           f32(m_PathNodes[pair].m_Y), u);
            if (chosen < 0 || d < best) chosen = pair;
        }
        // At a dead end the walk stops early, with the travelled length below the requested
        // distance.
        if (chosen < 0) break;
        // A jump to the paired node moves the position but adds nothing to the travelled length.
        if (usePairs && pair >= 0 && m_PathNodes[chosen].m_Paired == current) {
            p = pos(chosen);
        } else {
            const Vek::Point2D_f32 n = pos(chosen);
            const f32 w = Distance(f64(n.m_X) - f64(s32(p.m_X)), f64(n.m_Y) - f64(s32(p.m_Y)));
            const f32 r = distance - travelled;
            // The loop condition makes r positive, so r <= w also rules out a division by 0. The
            // travelled length is set to the requested distance itself, free of rounding from the
            // sums.
            if (r <= w) {
                travelled = distance;
                return answer(current, chosen, r / w, {p.m_X + (n.m_X - p.m_X) * r / w, p.m_Y + (n.m_Y - p.m_Y) * r / w});
            }
            travelled += w;
            p = n;
        }
        previous = current;
        current = chosen;
    }
    return answer(current, -1, 0, p);
}

// Shortest route by Dijkstra's algorithm. Paired nodes count as neighbours at their straight
// distance, unlike the free jumps in AdvanceAlongPath. FLT_MAX means no route or an index out of
// range.
f32 KryDungeonBase::GetPathDistance(s32 start, s32 target) const {
    if (start == target) return 0;
    const s32 count = s32(m_PathNodes.size());
    if (start < 0 || target < 0 || start >= count || target >= count) return FLT_MAX;
    typedef std::pair<f32, s32> Entry;
    // std::greater turns the queue into one that yields the smallest distance first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    std::vector<bool> settled(size_t(count), false);
    heap.push({0.0f, start});
    while (!heap.empty()) {
        const Entry e = heap.top();
        heap.pop();
        // Lengths are never negative, so the first time the target leaves the queue its distance
        // is final.
        if (e.second == target) return e.first;
        // A node is queued again whenever another route to it turns up, and the longer entries are
        // dropped here. With 0-1 = 10, 0-2 = 3 and 2-1 = 4, node 1 is queued at 10 and at 7, and
        // the 7 comes out first.
        if (settled[e.second]) continue;
        settled[e.second] = true;
        for (s32 n : GetNodeNeighbours(e.second))
            if (n >= 0 && n < count && !settled[n])
                heap.push({e.first + NodeDistance(m_PathNodes[e.second], m_PathNodes[n]), n});
    }
    return FLT_MAX;
}

// The links come first in stored order, then the paired node. Indices are passed on without a
// check against the node count, so the reader has to do it as GetPathDistance does.
std::vector<s32> KryDungeonBase::GetNodeNeighbours(s32 node) const {
    std::vector<s32> out;
    if (node < 0 || u32(node) >= m_PathNodes.size()) return out;
    const KryPathNode& n = m_PathNodes[node];
    out.reserve(n.m_Links.size() + 1);
    for (const KryPathLink& l : n.m_Links) out.push_back(l.m_Target);
    if (n.m_Paired >= 0) out.push_back(n.m_Paired);
    return out;
}

// Finds the first matching link. A paired node is not a link, so it gives -1 unless it is linked
// as well.
s32 KryDungeonBase::FindLinkIndex(s32 node, s32 target) const {
    if (node < 0 || u32(node) >= m_PathNodes.size()) return -1;
    const std::vector<KryPathLink>& links = m_PathNodes[node].m_Links;
    for (u32 i = 0; i < links.size(); ++i)
        if (links[i].m_Target == target) return s32(i);
    return -1;
}
