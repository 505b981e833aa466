// Wall colliders cut along the cell borders, temporary walls, the repair of
// the cells' floor flags and the placement of drops outside drop colliders.

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

// The order of the end points decides the front: from (0, 0) to (400, 0) the normal is (0, -1),
// and swapping the ends turns it to (0, 1).
void KryWallSegment::Init(const Vek::Point2D_f32& start, const Vek::Point2D_f32& end) {
    m_X0 = start.m_X;
    m_Y0 = start.m_Y;
    m_X1 = end.m_X;
    m_Y1 = end.m_Y;
    const f32 dx = end.m_X - start.m_X, dy = end.m_Y - start.m_Y;
    const f32 len = std::sqrt(dx * dx + dy * dy);
    m_NX = len != 0 ? dy / len : dy;
    m_NY = len != 0 ? -dx / len : -dx;
}

namespace {

// The index of the cell of a coordinate, clamped to [0, last]; NaN gives 0.
s32 ClampedIndex(f32 v, s32 last) {
    const f32 q = v / kKryCellSize;
    // Written as a negated comparison so that NaN also lands here. The limits are tested before
    // the cast, because converting a float outside the integer's range is undefined.
    if (!(q >= 1.0f)) return 0;
    if (q >= f32(last)) return last;
    return s32(q);
}

}  // namespace

// A negative cx or cy means the segment is not yet cut along that axis, and the method calls
// itself with the index filled in until both are known. The segment (300, 100) to (900, 500) is
// cut at x = 400 and x = 800, and its middle piece again at y = 400, so it ends up as four pieces
// in four cells.
void KryDungeonBase::AddWallSegment(s32 cx, s32 cy, u8 kind, f32 x0, f32 y0, f32 x1, f32 y1) {
    if (!m_Cells) return;
    if (cx < 0 || cy < 0) {
        // Cut along x first (columns), then each piece along y (rows).
        const bool alongX = cx < 0;
        const f32 a0 = alongX ? x0 : y0, a1 = alongX ? x1 : y1;
        const f32 amin = std::min(a0, a1), amax = std::max(a0, a1);
        const s32 last = alongX ? s32(m_GridWidth) - 1 : s32(m_GridHeight) - 1;
        // Clamped indices give the parts outside the grid to the border cells, so such a piece can
        // reach beyond its cell.
        const s32 c0 = ClampedIndex(amin, last), c1 = ClampedIndex(amax, last);
        auto store = [&](s32 index, f32 px0, f32 py0, f32 px1, f32 py1) {
            if (alongX)
                AddWallSegment(index, -1, kind, px0, py0, px1, py1);
            else
                AddWallSegment(cx, index, kind, px0, py0, px1, py1);
        };
        // Also takes segments at right angles to the cut axis, so the division by a1 - a0 below
        // does not meet a zero.
        if (c0 == c1) {
            store(c0, x0, y0, x1, y1);
            return;
        }
        // The point of the segment at coordinate a along the cut axis.
        auto at = [&](f32 a, f32& px, f32& py) {
            const f32 t = (a - a0) / (a1 - a0);
            if (alongX) {
                px = a;
                py = y0 + (y1 - y0) * t;
            } else {
                px = x0 + (x1 - x0) * t;
                py = a;
            }
        };
        // The pieces are walked by rising coordinate but stored in the segment's own direction;
        // otherwise the normal of a backward segment would point to the wrong side.
        const bool forward = a0 <= a1;
        for (s32 i = c0; i <= c1; ++i) {
            const f32 lo = i == c0 ? amin : f32(i) * kKryCellSize;
            const f32 hi = i < c1 ? f32(i + 1) * kKryCellSize : amax;
            f32 lx, ly, hx, hy;
            at(lo, lx, ly);
            at(hi, hx, hy);
            if (forward)
                store(i, lx, ly, hx, hy);
            else
                store(i, hx, hy, lx, ly);
        }
        return;
    }
    if (cx >= s32(m_GridWidth) || cy >= s32(m_GridHeight)) return;
    // Drops the empty piece that arises when an end lies exactly on a cell border: a wall from x =
    // 100 to x = 400 also yields a piece from 400 to 400 in column 1.
    if (x0 == x1 && y0 == y1) return;
    KryDungCell& cell = m_Cells[cx][cy];
    KryWallSegment seg;
    seg.Init(Vek::Point2D_f32(x0, y0), Vek::Point2D_f32(x1, y1));
    // Regular segments stay before the low walls, low walls before the
    // temporary ones, whatever order they arrive in.
    const size_t n = cell.m_Walls.size();
    // With two regular walls, one low and one temporary, a low wall goes in at 4 - 1 = 3 and a
    // regular one at 4 - 2 = 2. RemoveTempWallColliders relies on this order when it pops from the
    // back.
    size_t at = n;
    if (kind == kKryWallTemporary) {
        ++cell.m_TempWallCount;
    } else if (kind == kKryWallLow) {
        at = n - std::min<size_t>(cell.m_TempWallCount, n);
        ++cell.m_LowWallCount;
    } else {
        at = n - std::min<size_t>(size_t(cell.m_TempWallCount) + cell.m_LowWallCount, n);
    }
    cell.m_Walls.insert(cell.m_Walls.begin() + std::ptrdiff_t(at), seg);
}

void KryDungeonBase::RemoveTempWallColliders() {
    Vek::Log(Vek::kLogInfo, "KryDungeon::RemoveTempWallColliders()");
    if (!m_Cells) return;
    for (u32 x = 0; x < m_GridWidth; ++x)
        for (u32 y = 0; y < m_GridHeight; ++y) {
            KryDungCell& cell = m_Cells[x][y];
            // Flags and walls are restored for the whole grid before the repair starts, since the
            // repair compares a cell with its neighbours.
            cell.m_CenterOnFloor = cell.m_SavedCenter;
            while (cell.m_TempWallCount > 0 && !cell.m_Walls.empty()) {
                cell.m_Walls.pop_back();
                --cell.m_TempWallCount;
            }
            cell.m_TempWallCount = 0;
        }
    FixCellFloorFlags();
}

// Cells with eight neighbours are settled first, then the borders and last the corners, which have
// the fewest neighbours to vote.
void KryDungeonBase::FixCellFloorFlags() {
    if (!m_Cells) return;
    const s32 w = m_GridWidth, h = m_GridHeight;
    if (h > 2)
        for (s32 y = 1; y <= h - 2; ++y)
            for (s32 x = 1; x <= w - 2; ++x) FixCellGeomCenter(x, y);
    auto isCorner = [&](s32 x, s32 y) { return (x == 0 || x == w - 1) && (y == 0 || y == h - 1); };
    for (s32 y = 0; y < h; ++y)
        for (s32 x = 0; x < w; ++x)
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && !isCorner(x, y)) FixCellGeomCenter(x, y);
    // On a grid one cell wide or high corners coincide; each is fixed once.
    const s32 corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (s32 i = 0; i < 4; ++i) {
        bool seen = false;
        for (s32 j = 0; j < i; ++j)
            seen = seen || (corners[j][0] == corners[i][0] && corners[j][1] == corners[i][1]);
        if (!seen) FixCellGeomCenter(corners[i][0], corners[i][1]);
    }
}

// Tests the corners and side midpoints of the cell, asking both the cell and the neighbour that
// shares the point whether it is floor. For cell (1, 1) and its right neighbour the point is (800,
// 600). The two should agree on a shared point, so when most disagree the cell's own centre flag
// is taken to be wrong and flipped. Five against three flips it; a tie leaves it.
void KryDungeonBase::FixCellGeomCenter(s32 cx, s32 cy) {
    if (!m_Cells || cx < 0 || cy < 0 || cx >= s32(m_GridWidth) || cy >= s32(m_GridHeight)) return;
    s32 agree = 0, disagree = 0;
    for (s32 dy = -1; dy <= 1; ++dy)
        for (s32 dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const s32 nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= s32(m_GridWidth) || ny >= s32(m_GridHeight)) continue;
            const f32 px = (f32(cx) + 0.5f) * kKryCellSize + 200.0f * f32(dx);
            const f32 py = (f32(cy) + 0.5f) * kKryCellSize + 200.0f * f32(dy);
            const bool g = IsPointOnFloorInCell(px, py, nx, ny);
            const bool hh = IsPointOnFloorInCell(px, py, cx, cy);
            if (g == hh)
                ++agree;
            else
                ++disagree;
        }
    if (agree < disagree) {
        Vek::Log(Vek::kLogWarning, "Fixing cell geom center(%d,%d) - %d vs %d", cx, cy, disagree, agree);
        m_Cells[cx][cy].m_CenterOnFloor = !m_Cells[cx][cy].m_CenterOnFloor;
    }
}

// Searches the objects of the whole grid, not just the cell of the point, so its cost grows with
// the level. Rectangle edges count as inside, and the first match in row order is returned.
KryDungObj* KryDungeonBase::FindDropColliderAt(f32 x, f32 y) const {
    auto getRect = KryGetDungeonHooks().m_GetDropColliderRect;
    if (!m_Cells || !getRect) return nullptr;
    for (u32 cy = 0; cy < m_GridHeight; ++cy)
        for (u32 cx = 0; cx < m_GridWidth; ++cx)
            for (KryDungObj* o = m_Cells[cx][cy].m_Head; o; o = o->m_Next) {
                f32 r[4];
                if (getRect(o, r) && r[0] <= x && x <= r[2] && r[1] <= y && y <= r[3]) return o;
            }
    return nullptr;
}

Vek::Point2D_f32 KryDungeonBase::GetFreeDropPos(f32 x, f32 y) const {
    return PushOutOfDropCollider(FindDropColliderAt(x, y), 50, x, y);
}

// Tries a spot beyond each of the four sides, nearest first, and returns the first one outside
// every drop collider. If all are taken it goes on from one of them with depth reduced by one; at
// depth 0 the last spot is returned as it is.
Vek::Point2D_f32 KryDungeonBase::PushOutOfDropCollider(KryDungObj* collider, s32 depth, f32 x, f32 y) const {
    f32 r[4];
    auto getRect = KryGetDungeonHooks().m_GetDropColliderRect;
    if (!collider || depth <= 0 || !getRect || !getRect(collider, r)) return {x, y};
    Vek::Log(Vek::kLogTemporary, "Collider max_depth: %d, rect: (%f, %f), (%f, %f) pos: %f, %f", depth, r[0], r[1],
             r[2], r[3], x, y);
    // The margin of 11 exceeds the jitter of 10 across the edge, so a candidate lies at least 1
    // unit outside this rectangle. With the left side at 100, x falls between 79 and 99.
    const f32 l = r[0] - 11, t = r[1] - 11, rr = r[2] + 11, b = r[3] + 11;
    const f32 a = Vek::RandFloat(-10, 10);
    const f32 bb = Vek::RandFloat(-30, 30);
    const f32 c = Vek::RandFloat(-30, 30);
    const f32 e = Vek::RandFloat(-10, 10);
    struct Candidate {
        f32 m_X, m_Y, m_Distance;
    };
    // The distances leave out the jitter, so the order depends on the position alone; on a tie the
    // stable sort keeps left, top, right, bottom.
    Candidate cands[4] = {
        {l + a, y + bb, std::fabs(l - x)},
        {x + c, t + e, std::fabs(t - y)},
        {rr + a, y + bb, std::fabs(rr - x)},
        {x + c, b + e, std::fabs(b - y)},
    };
    std::stable_sort(std::begin(cands), std::end(cands),
                     [](const Candidate& p, const Candidate& q) { return p.m_Distance < q.m_Distance; });
    KryDungObj* found[4];
    for (u32 i = 0; i < 4; ++i) {
        found[i] = FindDropColliderAt(cands[i].m_X, cands[i].m_Y);
        if (!found[i]) return {cands[i].m_X, cands[i].m_Y};
    }
    // The nearest side is picked in 6 of 12 cases, then 3, 2 and 1. The random choice lets the
    // search get away from neighbouring colliders that would otherwise pass the spot back and
    // forth.
    static const u32 kPick[12] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3};
    const u32 k = kPick[Vek::GetRandomEngine().Next() % 12];
    return PushOutOfDropCollider(found[k], depth - 1, cands[k].m_X, cands[k].m_Y);
}
