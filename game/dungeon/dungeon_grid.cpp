// The object grid: cells, insertion, removal, movement with collisions and
// the placement tests.

#include "engine/core/root/log.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc(q) clamped to [0, last]; NaN gives 0.
s32 TruncClamp(f32 q, s32 last) {
    // The negated test sends NaN here too; a value below 1, negative ones included, truncates or
    // clamps to 0.
    if (!(q >= 1.0f)) return 0;
    // Compared as floats before the cast, because converting an out-of-range float to an integer
    // is undefined. A huge or infinite q ends here.
    if (q >= f32(last)) return last;
    return s32(q);
}

// floor(q) clamped to [-1, last]; NaN gives -1 (an empty range).
s32 FloorClamp(f32 q, s32 last) {
    // As the end of a range, -1 lies below the lowest start TruncClamp gives, so a loop from 0 to
    // -1 does not run.
    if (!(q >= 0.0f)) return -1;
    if (q >= f32(last)) return last;
    return s32(std::floor(q));
}

f32 Dot(const Vek::Point2D_f32& a, const Vek::Point2D_f32& b) { return a.m_X * b.m_X + a.m_Y * b.m_Y; }

// Squared distance from p to the segment a-b (projection clamped to [0, 1]).
f32 PointSegmentDistanceSq(const Vek::Point2D_f32& p, const Vek::Point2D_f32& a, const Vek::Point2D_f32& b) {
    const Vek::Point2D_f32 w = b - a;
    const f32 len2 = Dot(w, w);
    // A segment of zero length has no direction; t = 0 then measures the distance to a. Example: a
    // (0, 0), b (10, 0), p (13, 4) gives t = 1.3, clamped to 1, and a result of 9 + 16 = 25.
    f32 t = len2 > 0 ? Dot(p - a, w) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const f32 dx = a.m_X + w.m_X * t - p.m_X, dy = a.m_Y + w.m_Y * t - p.m_Y;
    return dx * dx + dy * dy;
}

// The floor test of a point against one cell: the crossings of the line
// from the point to the cell centre with the cell's segments. A segment
// crosses when its ends lie on different sides of the line, an end on the
// line counting as the positive side, so a line through a vertex shared by
// two segments counts one crossing where it passes and none or two where it
// only touches.
bool FloorTestInCell(const KryDungCell& cell, s32 cx, s32 cy, f32 x, f32 y) {
    // Without segments the whole cell shares the state of its centre.
    if (cell.m_Walls.empty()) return cell.m_CenterOnFloor;
    // The line runs from the point to the centre. For a point exactly at the centre both parts are
    // 0, no segment counts and the centre's flag is the answer.
    const f32 ex = (f32(cx) + 0.5f) * kKryCellSize - x, ey = (f32(cy) + 0.5f) * kKryCellSize - y;
    u32 crossings = 0;
    for (const KryWallSegment& s : cell.m_Walls) {
        const f32 ax = s.m_X0 - x, ay = s.m_Y0 - y;
        const f32 wx = s.m_X1 - s.m_X0, wy = s.m_Y1 - s.m_Y0;
        const f32 side0 = ay * ex - ax * ey;
        const f32 d = wx * ey - wy * ex;
        // The cross product for the segment's second end, derived from the first: moving along the
        // segment by w changes it by -d.
        const f32 side1 = side0 - d;
        if ((side0 >= 0) == (side1 >= 0) || d == 0) continue;
        // t is 0 at the point and 1 at the cell centre, so walls behind the point or beyond the
        // centre are left out.
        const f32 t = (wx * ay - ax * wy) / d;  // along the line from the point
        if (t >= 0 && t <= 1) ++crossings;
    }
    // Each crossing switches between floor and no floor. With the centre on the floor, one wall in
    // between puts the point off it, two put it back on.
    return (crossings & 1) ? !cell.m_CenterOnFloor : cell.m_CenterOnFloor;
}

}  // namespace

// Replaces the grid with an empty one of w by h cells. A refused size returns false before
// anything is touched, so the old grid stays in use.
bool KryDungeonBase::CreateGrid(u32 w, u32 h) {
    if (w == 0 || h == 0 || w > kMaxGridSide || h > kMaxGridSide || u64(w) * h > kMaxGridCells) {
        Vek::Log(Vek::kLogError, "KryDungeonBase::CreateGrid -> bad grid size %u x %u", w, h);
        return false;
    }
    // Must come before the new sizes are stored: both calls loop over the old width and height.
    // Objects go first, since FreeCells does not release them.
    if (m_Cells) {
        ClearAllObjects();
        FreeCells();
    }
    m_GridWidth = u16(w);
    m_GridHeight = u16(h);
    // Indexed by column, then row: m_Cells[x][y].
    m_Cells = new KryDungCell*[w];
    for (u32 x = 0; x < w; ++x) m_Cells[x] = new KryDungCell[h];
    // A window of -1 to -1 holds no real cell, so objects added now get no activation call until
    // the window is set.
    m_ActiveWindow[0] = m_ActiveWindow[1] = m_ActiveWindow[2] = m_ActiveWindow[3] = -1;
    return true;
}

// Positions outside the grid go to the nearest edge column, so an object in the grid has a valid
// cell wherever it stands. Needs a grid.
s32 KryDungeonBase::CellXOf(f32 x) const { return TruncClamp(x / kKryCellSize, s32(m_GridWidth) - 1); }

s32 KryDungeonBase::CellYOf(f32 y) const { return TruncClamp(y / kKryCellSize, s32(m_GridHeight) - 1); }

// Pushes the object at the head of the cell's list. It must be in no list; reference counts are
// left to the callers.
void KryDungeonBase::LinkIntoCell(KryDungObj* obj, s32 cx, s32 cy) {
    KryDungCell& cell = m_Cells[cx][cy];
    obj->m_CellX = s16(cx);
    obj->m_CellY = s16(cy);
    obj->m_Prev = nullptr;
    obj->m_Next = cell.m_Head;
    if (cell.m_Head) cell.m_Head->m_Prev = obj;
    cell.m_Head = obj;
}

// A null m_Prev means the object is the head, and its stored cell then finds the list to repair.
// So this must run before m_CellX and m_CellY change; it leaves them as they are.
void KryDungeonBase::UnlinkFromCell(KryDungObj* obj) {
    if (obj->m_Prev)
        obj->m_Prev->m_Next = obj->m_Next;
    else
        m_Cells[obj->m_CellX][obj->m_CellY].m_Head = obj->m_Next;
    if (obj->m_Next) obj->m_Next->m_Prev = obj->m_Prev;
    obj->m_Prev = obj->m_Next = nullptr;
}

// On success the grid takes a reference of its own and the caller keeps its own. With test false
// the object is placed even off the floor or overlapping others.
bool KryDungeonBase::AddObject(KryDungObj* obj, bool test) {
    if (!obj) return false;
    if (!m_Cells) {
        Vek::Log(Vek::kLogError, "KryDungeonBase::AddObject -> no grid for %s", obj->GetClass()->GetName().c_str());
        return false;
    }
    // m_CellX is the membership mark: -1 outside a grid, a column index inside. A second link
    // would corrupt the lists.
    if (obj->m_CellX >= 0) {
        Vek::Log(Vek::kLogError, "KryDungeonBase::AddObject -> %s is already in a grid (cell %d, %d)",
                 obj->GetClass()->GetName().c_str(), obj->m_CellX, obj->m_CellY);
        return false;
    }
    // These tests run before linking, so the search for solid objects cannot find the object
    // itself.
    if (test) {
        if (!(obj->m_Flags & kDungObjNoFloorTest) && !IsPointOnFloor(obj->m_X, obj->m_Y)) return false;
        if ((obj->m_Flags & kDungObjCollideWalls) && TestWallsInRadius(obj->m_X, obj->m_Y, obj->m_Radius)) return false;
        if ((obj->m_Flags & kDungObjSolid) && FindObjectInRadius(0, obj->m_X, obj->m_Y, obj->m_Radius)) return false;
    }
    const s32 cx = CellXOf(obj->m_X), cy = CellYOf(obj->m_Y);
    LinkIntoCell(obj, cx, cy);
    obj->AddRef();
    // The callbacks come last, when the object is already linked and referenced and may use the
    // grid.
    if (IsCellActive(cx, cy)) obj->OnActiveAreaChange(true, false);
    obj->OnAddToDungeon(this);
    return true;
}

// Takes the object out, tells it, and drops the grid's reference. A caller without a reference of
// its own must not use obj afterwards.
void KryDungeonBase::RemoveObject(KryDungObj* obj, f32 lightFade) {
    if (!obj || !m_Cells || obj->m_CellX < 0) return;
    // The fading light is made while the object still has its light and position; an empty slot
    // skips it.
    if (lightFade > 0.001f && obj->m_Light && KryGetDungeonHooks().m_MakeLightFade) {
        if (KryDungObj* fade = KryGetDungeonHooks().m_MakeLightFade(lightFade, obj)) {
            AddObject(fade, false);
            // AddObject took the grid's reference, so this drops the one held here.
            fade->Release();
        }
    }
    if (IsCellActive(obj->m_CellX, obj->m_CellY)) obj->OnActiveAreaChange(false, false);
    // The callback may have taken the object out already.
    if (obj->m_CellX < 0) return;
    // Unlinking needs the stored cell, so the mark is reset after it. With the mark at -1, a
    // nested RemoveObject from the next callback returns at once.
    UnlinkFromCell(obj);
    obj->m_CellX = obj->m_CellY = -1;
    obj->OnRemoveFromDungeon(this);
    // The entry is made before the grid's reference goes, and skipped while m_Releasing is set.
    if (!m_Releasing) m_DeferredRelease.emplace_back(obj);
    obj->Release();
}

// Moves by (dx, dy), sliding along walls and stopping at solid objects. True means a collision
// took effect or a callback ended the move; a free move returns false, as does a step too short to
// count (squared length below 0.001, about 0.03 units).
bool KryDungeonBase::MoveObject(KryDungObj* obj, f32 dx, f32 dy) {
    if (!obj || !m_Cells || dx * dx + dy * dy < 0.001f || obj->m_CellX < 0) return false;
    bool result = false;
    if (obj->m_Flags & (kDungObjCollideWalls | kDungObjSolid)) {
        // Collision callbacks may drop other references; this keeps obj alive while the loops
        // still read it.
        Vek::RefPtr<KryDungObj> hold(obj);
        const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
        // The cell window comes from the requested step plus this margin. Wall pushes change dx
        // and dy later, but not the window.
        const f32 m = obj->m_Radius + 100.0f;
        const f32 minX = std::min(obj->m_X, obj->m_X + dx), maxX = std::max(obj->m_X, obj->m_X + dx);
        const f32 minY = std::min(obj->m_Y, obj->m_Y + dy), maxY = std::max(obj->m_Y, obj->m_Y + dy);
        const s32 wx0 = TruncClamp((minX - m) / kKryCellSize, lastX);
        // Raising -1 to 0 keeps the edge column in the search for an object before the grid, which
        // CellXOf also places there.
        const s32 wx1 = std::max(0, FloorClamp((maxX + m) / kKryCellSize, lastX));
        const s32 wy0 = TruncClamp((minY - m) / kKryCellSize, lastY);
        const s32 wy1 = std::max(0, FloorClamp((maxY + m) / kKryCellSize, lastY));
        u32 wallHits = 0;
        if (obj->m_Flags & kDungObjCollideWalls) {
            // The first pass pushes the step out of the walls it meets, the second checks the
            // corrected step. If the second still hits something, as in a narrow corner, wallHits
            // stays above 0 and the object does not move.
            for (u32 pass = 0; pass < 2; ++pass) {
                if (pass == 1 && wallHits == 0) break;
                wallHits = 0;
                for (s32 cx = wx0; cx <= wx1; ++cx)
                    for (s32 cy = wy0; cy <= wy1; ++cy) {
                        const KryDungCell& cell = m_Cells[cx][cy];
                        const u32 n = u32(cell.m_Walls.size());
                        // Low walls are the last entries of m_Walls. With 10 walls, 3 of them low,
                        // an object that passes low walls tests only entries 0 to 6.
                        const u32 low = std::min<u32>(cell.m_LowWallCount, n);
                        const u32 limit = (obj->m_Flags & kDungObjPassLowWalls) ? n - low : n;
                        // The size is read again each round in case the callback changes the
                        // walls; the normal, radius and distance needed after it are copies.
                        for (u32 j = 0; j < limit && j < cell.m_Walls.size(); ++j) {
                            const KryWallSegment& seg = cell.m_Walls[j];
                            const Vek::Point2D_f32 c(obj->m_X, obj->m_Y), t(obj->m_X + dx, obj->m_Y + dy);
                            const Vek::Point2D_f32 p0 = seg.Start(), normal(seg.m_NX, seg.m_NY);
                            const f32 r = obj->m_Radius;
                            // Only walls whose normal points towards the object's current position
                            // block it; from behind they are ignored.
                            if (!(Dot(normal, p0 - c) < 0)) continue;
                            const f32 d1 = Dot(normal, p0 - t);
                            // -d1 is the target's distance in front of the wall line, so walls the
                            // target clears by r or more drop out.
                            if (!(d1 > -r)) continue;
                            // The line test alone would treat the wall as endless; this asks
                            // whether the path comes within r of the actual segment.
                            if (!(std::sqrt(SegmentDistanceSq(p0, seg.End(), c, t)) < r)) continue;
                            const s32 res = obj->OnWallCollision(this, normal.m_X, normal.m_Y, j >= n - low);
                            if (res == 0) return true;
                            // Pushes the target out to just over r from the wall line, for a
                            // normal of length 1. With r = 10 and a target 4 in front, d1 = -4,
                            // the push is 6.01 and the new distance 10.01, which the second pass
                            // accepts. Later walls see the corrected step.
                            dx += normal.m_X * (d1 + r + 0.01f);
                            dy += normal.m_Y * (d1 + r + 0.01f);
                            ++wallHits;
                            result = true;
                        }
                    }
            }
        }
        u32 objectHits = 0;
        if (obj->m_Flags & kDungObjSolid) {
            // An object is listed only in the cell of its centre but may reach into neighbouring
            // ones, hence one more cell on each side.
            const s32 ox0 = std::max(0, wx0 - 1), ox1 = std::min(lastX, wx1 + 1);
            const s32 oy0 = std::max(0, wy0 - 1), oy1 = std::min(lastY, wy1 + 1);
            for (s32 cx = ox0; cx <= ox1; ++cx)
                for (s32 cy = oy0; cy <= oy1; ++cy) {
                    KryDungObj* o = m_Cells[cx][cy].m_Head;
                    while (o) {
                        KryDungObj* next = o->m_Next;
                        const bool eligible = o->GetRefCount() >= 1 && (o->m_Flags & kDungObjSolid);
                        // Held only around the callbacks, which may release either.
                        Vek::RefPtr<KryDungObj> holdOther, holdNext;
                        if (eligible) {
                            // Computed anew for each object, since an earlier collision may have
                            // shortened the step, even to zero.
                            const f32 len = std::sqrt(dx * dx + dy * dy);
                            if (len != 0) {
                                const Vek::Point2D_f32 u(dx / len, dy / len);
                                const Vek::Point2D_f32 e(o->m_X - obj->m_X, o->m_Y - obj->m_Y);
                                // s0 is the travel to the closest approach, p2 the squared
                                // sideways distance there. The mover itself is in these lists too,
                                // but its e is zero and fails s0 > 0.
                                const f32 s0 = Dot(e, u);
                                const f32 R = obj->m_Radius + o->m_Radius;
                                const f32 p2 = Dot(e, e) - s0 * s0;
                                if (s0 > 0 && p2 < R * R) {
                                    // Travel until the circles touch. With e = (50, 6), a step
                                    // along x and R = 10: s0 = 50, p2 = 36, s = 50 - 8 = 42. For
                                    // circles already overlapping s can be negative, which backs
                                    // the object off.
                                    const f32 s = s0 - std::sqrt(R * R - p2);
                                    if (s <= len) {
                                        holdOther = o;
                                        holdNext = next;
                                        const f32 keptX = dx, keptY = dy;
                                        dx = u.m_X * s;
                                        dy = u.m_Y * s;
                                        const s32 res = obj->OnObjectCollision(o, this);
                                        if (res == 1) o->OnObjectCollision(obj, this);
                                        // The answer decides: -1 ignores the object and restores
                                        // the step, 0 ends the move at once, 1 also tells the
                                        // other object and blocks the move. Other values keep the
                                        // step shortened to the contact.
                                        if (res == -1) {
                                            dx = keptX;
                                            dy = keptY;
                                        } else if (res == 0) {
                                            return true;
                                        } else if (res == 1) {
                                            ++objectHits;
                                            result = true;
                                        }
                                    }
                                }
                            }
                        }
                        // A callback changed this cell's list: its rest is not walked.
                        if (next && (next->m_CellX != cx || next->m_CellY != cy)) break;
                        o = next;
                    }
                }
        }
        // Hits left here cancel the move for this call. A wall slide that the second pass accepted
        // has wallHits back at 0 and goes on.
        if (wallHits + objectHits > 0) return true;
    }
    obj->m_X += dx;
    obj->m_Y += dy;
    // A callback may have taken the object out of the grid.
    if (obj->m_CellX < 0) return result;
    const s32 cx = CellXOf(obj->m_X), cy = CellYOf(obj->m_Y);
    if (cx == obj->m_CellX && cy == obj->m_CellY) return result;
    // Unlink first: LinkIntoCell overwrites the cell and links that it needs.
    UnlinkFromCell(obj);
    LinkIntoCell(obj, cx, cy);
    s32 x0, x1, y0, y1;
    // Uses a freshly computed window, not the stored m_ActiveWindow. Only leaving it is reported
    // here, with true as the second argument to mark a move.
    ComputeActiveWindow(x0, x1, y0, y1);
    if (cx < x0 || cx > x1 || cy < y0 || cy > y1) obj->OnActiveAreaChange(false, true);
    return result;
}

// Empties all cells and drops the grid's references without the removal callbacks or deferred
// entries of RemoveObject.
void KryDungeonBase::ClearAllObjects() {
    if (!m_Cells) return;
    for (u32 y = 0; y < m_GridHeight; ++y)
        for (u32 x = 0; x < m_GridWidth; ++x) {
            KryDungCell& cell = m_Cells[x][y];
            // The head is read again each round, and the object is fully detached before Release,
            // which may destroy it.
            while (KryDungObj* o = cell.m_Head) {
                cell.m_Head = o->m_Next;
                if (cell.m_Head) cell.m_Head->m_Prev = nullptr;
                o->m_Next = o->m_Prev = nullptr;
                o->m_CellX = o->m_CellY = -1;
                o->Release();
            }
        }
}

// The stored order is min x, min y, max x, max y, both ends included, unlike the x0, x1, y0, y1 of
// ComputeActiveWindow.
bool KryDungeonBase::IsCellActive(s32 cx, s32 cy) const {
    return cx >= m_ActiveWindow[0] && cx <= m_ActiveWindow[2] && cy >= m_ActiveWindow[1] && cy <= m_ActiveWindow[3];
}

bool KryDungeonBase::IsPointOnFloor(f32 x, f32 y) const {
    if (!m_Cells) return false;
    const f32 qx = x / kKryCellSize, qy = y / kKryCellSize;
    // Points outside fail instead of being clamped, except within one cell below 0, where -0.5
    // truncates to cell 0. The negated tests also reject NaN before the casts.
    if (!(qx > -1.0f) || !(qy > -1.0f) || qx >= f32(m_GridWidth) || qy >= f32(m_GridHeight)) return false;
    const s32 cx = s32(qx), cy = s32(qy);
    return FloorTestInCell(m_Cells[cx][cy], cx, cy, x, y);
}

// The point may lie outside the given cell; it is still judged by that cell's segments and centre.
bool KryDungeonBase::IsPointOnFloorInCell(f32 x, f32 y, s32 cx, s32 cy) const {
    if (!m_Cells || cx < 0 || cy < 0 || cx >= s32(m_GridWidth) || cy >= s32(m_GridHeight)) return false;
    return FloorTestInCell(m_Cells[cx][cy], cx, cy, x, y);
}

// The comparison is strict: a wall at exactly distance r does not count, and a radius of 0 finds
// nothing.
bool KryDungeonBase::TestWallsInRadius(f32 x, f32 y, f32 r) const {
    if (!m_Cells) return false;
    const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
    const s32 x0 = TruncClamp((x - r) / kKryCellSize, lastX), x1 = FloorClamp((x + r) / kKryCellSize, lastX);
    const s32 y0 = TruncClamp((y - r) / kKryCellSize, lastY), y1 = FloorClamp((y + r) / kKryCellSize, lastY);
    const Vek::Point2D_f32 p(x, y);
    for (s32 cx = x0; cx <= x1; ++cx)
        for (s32 cy = y0; cy <= y1; ++cy)
            for (const KryWallSegment& s : m_Cells[cx][cy].m_Walls)
                if (r * r > PointSegmentDistanceSq(p, s.Start(), s.End())) return true;
    return false;
}

// Searches the cells under the segment's bounding box widened by r, then measures segment against
// segment.
bool KryDungeonBase::TestWallsAlongSegment(const Vek::Point2D_f32& a, const Vek::Point2D_f32& b, f32 r) const {
    if (!m_Cells) return false;
    const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
    const s32 x0 = TruncClamp((std::min(a.m_X, b.m_X) - r) / kKryCellSize, lastX);
    const s32 x1 = FloorClamp((std::max(a.m_X, b.m_X) + r) / kKryCellSize, lastX);
    const s32 y0 = TruncClamp((std::min(a.m_Y, b.m_Y) - r) / kKryCellSize, lastY);
    const s32 y1 = FloorClamp((std::max(a.m_Y, b.m_Y) + r) / kKryCellSize, lastY);
    for (s32 cx = x0; cx <= x1; ++cx)
        for (s32 cy = y0; cy <= y1; ++cy)
            for (const KryWallSegment& s : m_Cells[cx][cy].m_Walls)
                if (r * r > SegmentDistanceSq(a, b, s.Start(), s.End())) return true;
    return false;
}

bool KryDungeonBase::FindObjectInRadius(u32 excludeFlags, f32 x, f32 y, f32 r) const {
    if (!m_Cells) return false;
    const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
    // Objects are listed by their centre, so the search is widened by 100 to reach neighbours with
    // a radius up to that.
    const f32 rr = r + 100.0f;
    const s32 x0 = TruncClamp((x - rr) / kKryCellSize, lastX), x1 = FloorClamp((x + rr) / kKryCellSize, lastX);
    const s32 y0 = TruncClamp((y - rr) / kKryCellSize, lastY), y1 = FloorClamp((y + rr) / kKryCellSize, lastY);
    for (s32 cx = x0; cx <= x1; ++cx)
        for (s32 cy = y0; cy <= y1; ++cy)
            for (const KryDungObj* o = m_Cells[cx][cy].m_Head; o; o = o->m_Next) {
                // One matching bit in excludeFlags is enough to skip an object; 0 excludes none.
                // Objects without references are passed over.
                if ((o->m_Flags & excludeFlags) || o->GetRefCount() <= 0 || !(o->m_Flags & kDungObjSolid)) continue;
                const f32 ddx = o->m_X - x, ddy = o->m_Y - y, sum = o->m_Radius + r;
                if (sum * sum > ddx * ddx + ddy * ddy) return true;
            }
    return false;
}

f32 KryDungeonBase::SegmentDistanceSq(const Vek::Point2D_f32& a0, const Vek::Point2D_f32& a1,
                                      const Vek::Point2D_f32& b0, const Vek::Point2D_f32& b1) {
    const Vek::Point2D_f32 w = a1 - a0, m = b1 - b0;
    const f32 den = m.m_X * w.m_Y - m.m_Y * w.m_X;
    // Zero means parallel segments or one of no length; the end distances below cover those.
    if (den != 0) {
        // s is the position of the crossing along b, t along a; both inside their segments means
        // they cross and the distance is 0. A crossing at t = 1 falls through to the distance from
        // a1.
        const f32 s = ((a0.m_X - b0.m_X) * w.m_Y + (b0.m_Y - a0.m_Y) * w.m_X) / den;
        const f32 t = -((a0.m_Y - b0.m_Y) * m.m_X + (b0.m_X - a0.m_X) * m.m_Y) / den;
        if (s >= 0 && s <= 1 && t >= 0 && t < 1) return 0;
    }
    // Segments that do not cross are closest at an end of one of them, so four point distances
    // suffice.
    return std::min(std::min(PointSegmentDistanceSq(a0, b0, b1), PointSegmentDistanceSq(a1, b0, b1)),
                    std::min(PointSegmentDistanceSq(b0, a0, a1), PointSegmentDistanceSq(b1, a0, a1)));
}

// Callers run ClearAllObjects first; the objects still listed here would not be released.
void KryDungeonBase::FreeCells() {
    if (!m_Cells) return;
    // The path links point into the footprint chains, so they are cleared before the footprints
    // are freed with their cells.
    for (KryPathNode& node : m_PathNodes)
        for (KryPathLink& link : node.m_Links) link.m_FootHead = link.m_FootTail = nullptr;
    for (u32 x = 0; x < m_GridWidth; ++x) {
        for (u32 y = 0; y < m_GridHeight; ++y)
            for (KryFootprint* fp : m_Cells[x][y].m_Footprints) KryFootprint::Free(fp);
        delete[] m_Cells[x];
    }
    delete[] m_Cells;
    m_Cells = nullptr;
    // Reset only now, because the loops above need the old sizes.
    m_GridWidth = m_GridHeight = 0;
}

void KryDungeonBase::FreeLevelGeometry() {
    if (m_Cells) {
        ClearAllObjects();
        FreeCells();
    }
    for (auto& t : m_LayerTextures) t = nullptr;
    m_BackgroundTexture = nullptr;
}

// Accepts monsters that have none of the excludeMask bits set.
s32 KryDungeonBase::CollectMonsterRefsInRadius(f32 x, f32 y, f32 radius, u32 excludeMask,
                                               std::vector<Vek::WeakPtr<KryDungObj>>& out) {
    return CollectRefsInRadius(x, y, radius, out, [excludeMask](KryDungObj* o) {
        return !(o->m_Flags & excludeMask) && KryAs<KryIMonster>(o);
    });
}

// Here the radius and the list come before the point, unlike in CollectMonsterRefsInRadius.
s32 KryDungeonBase::CollectDoorsInRadius(f32 radius, std::vector<Vek::WeakPtr<KryDungObj>>& out, f32 x, f32 y) {
    return CollectRefsInRadius(x, y, radius, out, [](KryDungObj* o) { return KryAs<KryIDoor>(o) != nullptr; });
}

// Returns the number of matches; out may be null to count only. The pointers carry no reference,
// so they hold only while the objects live.
s32 KryDungeonBase::CollectMonstersInRect(f32 x0, f32 y0, f32 x1, f32 y1, std::vector<KryDungObj*>* out) {
    if (!m_Cells) return 0;
    const s32 lastX = s32(m_GridWidth) - 1, lastY = s32(m_GridHeight) - 1;
    // Both ends clamp to the edge cells, where objects standing outside the grid are listed too;
    // the position test below decides.
    const s32 cx0 = TruncClamp(x0 / kKryCellSize, lastX), cx1 = TruncClamp(x1 / kKryCellSize, lastX);
    const s32 cy0 = TruncClamp(y0 / kKryCellSize, lastY), cy1 = TruncClamp(y1 / kKryCellSize, lastY);
    s32 n = 0;
    for (s32 cy = cy0; cy <= cy1; ++cy)
        for (s32 cx = cx0; cx <= cx1; ++cx)
            for (KryDungObj* o = m_Cells[cx][cy].m_Head; o; o = o->m_Next) {
                if ((o->m_Flags & kDungObjNeverTarget) || !KryAs<KryIMonster>(o)) continue;
                // The lower y edge is included and the upper one is not, so rectangles stacked in
                // y do not count a monster twice. Both x edges are included.
                if (o->m_X < x0 || o->m_X > x1 || o->m_Y < y0 || o->m_Y >= y1) continue;
                if (out) out->push_back(o);
                ++n;
            }
    return n;
}
