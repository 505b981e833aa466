// The hierarchy's spatial questions about one instance in its current pose:
// hit tests, bounds, reference points, the "Bounds" outline and the outlines
// that attached effects emit along.

#include "engine/animation/hier_collect.h"
#include "engine/core/root/matrix.h"

#include <cmath>

namespace Vek {

namespace {

HierDrawEntry EntryAt(f32 x, f32 y) {
    HierDrawEntry e;
    e.m_X = x;
    e.m_Y = y;
    return e;
}

// A substring test: the text "Arm" also matches an element named "LeftArm".
bool NameContains(const HierElementInstance* e, const VekString& text) {
    return e->m_Element->GetName().find(text) != VekString::npos;
}

// The visible sprites of layer 1.
bool VisibleSprite(HierIBodyPartInstance* d, HierElementInstance* e) { return HierQueryVisible(d) && e->AsSprite(); }

}  // namespace

// Even-odd test: counts the edges that a ray from the point toward larger x crosses, and an odd
// count means inside. For the square (0,0) (10,0) (10,10) (0,10) and the point (5,5), the edges at
// x = 10 and x = 0 both span y = 5, but just the first lies to the right, so inside flips once.
bool PointInPolygon(const std::vector<Point2D_f32>& points, const Point2D_f32& point) {
    bool inside = false;
    const size_t n = points.size();
    // j trails i and starts at the last vertex, which closes the outline. With no points n - 1
    // wraps, but the loop body never runs.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point2D_f32& a = points[i];
        const Point2D_f32& b = points[j];
        // The strict comparison on both ends counts a vertex at the ray's height for one side only
        // and skips horizontal edges, so the division below never sees a zero height.
        if ((a.m_Y > point.m_Y) != (b.m_Y > point.m_Y) &&
            point.m_X < (b.m_X - a.m_X) * (point.m_Y - a.m_Y) / (b.m_Y - a.m_Y) + a.m_X)
            inside = !inside;
    }
    return inside;
}

bool HierHierarchy::HitTest(HierHierarchyInstance* instance, bool rebuild, f32 x, f32 y, const Point2D_f32& point) {
    HierDrawList& list = HierLists::QueryList();
    // A list left by this instance's last render is reused, and then x and y have no effect: the
    // entries keep the position they were drawn at.
    if (HierLists::LastRendered() != instance || rebuild) {
        list.clear();
        if (!m_TablesBuilt) BuildElementTables();
        Collect(instance, list, EntryAt(x, y), &VisibleSprite);
        // The shared list no longer holds a render, so the mark is dropped; otherwise a later hit
        // test would take these entries for drawn ones.
        HierLists::SetLastRendered(nullptr);
        ApplyMovers(instance, list, 0);
    }
    // The entries of the last render are tested as drawn: its movers have
    // already adjusted them.
    for (const HierDrawEntry& e : list)
        if (HierSpriteInstance* sprite = e.m_Element->AsSprite())
            if (sprite->HitTest(GetTexture(), instance, e, point)) return true;
    return false;
}

HierRect HierHierarchy::GetBounds(HierHierarchyInstance* instance, f32 x, f32 y) {
    HierDrawList& list = HierLists::QueryList();
    list.clear();
    if (!m_TablesBuilt) BuildElementTables();
    Collect(instance, list, EntryAt(x, y), &VisibleSprite);
    HierLists::SetLastRendered(nullptr);
    ApplyMovers(instance, list, 0);
    HierRect rect;
    // AsSprite needs no null check here because VisibleSprite let only sprites into the list. An
    // empty list leaves the default rectangle.
    for (const HierDrawEntry& e : list) e.m_Element->AsSprite()->ExtendBounds(rect, GetTexture(), instance, e);
    return rect;
}

void HierHierarchy::InitRenderer(HierHierarchyInstance* instance, HierRenderer* renderer) {
    HierDrawList& list = HierLists::QueryList();
    list.clear();
    if (!m_TablesBuilt) BuildElementTables();
    Collect(instance, list, EntryAt(0, 0), &VisibleSprite);
    // Unlike the other queries this one marks the list as the instance's render, so a following
    // HitTest without rebuild tests these entries, collected at (0, 0).
    HierLists::SetLastRendered(instance);
    ApplyMovers(instance, list, 0);
    if (renderer) renderer->InitEx(list, instance);
}

bool HierHierarchy::GetRefPointPosition(HierHierarchyInstance* instance, const VekString& name, Point2D_f32& out) {
    HierDrawList& list = HierLists::QueryList();
    list.clear();
    if (!m_TablesBuilt) BuildElementTables();
    Collect(instance, list, EntryAt(0, 0), [&name](HierIBodyPartInstance* d, HierElementInstance* e) {
        return HierQueryVisible(d) && e->IsRefPoint() && NameContains(e, name);
    });
    HierLists::SetLastRendered(nullptr);
    if (list.empty()) {
        out = Point2D_f32(0, 0);
        return false;
    }
    // With several matches the last one collected wins. The result is the element's own stored
    // offset, not the position of its entry, so movers play no part and are not applied.
    const Point2D_s32& offset = list.back().m_Element->m_Element->GetOffset();
    out = Point2D_f32(f32(offset.m_X), f32(offset.m_Y));
    return true;
}

bool HierHierarchy::IsPointInBounds(HierHierarchyInstance* instance, const Point2D_f32& point, f32 x, f32 y) {
    HierPolyGroup* group = FindPolyGroup("Bounds");
    HierPolygon* polygon = group ? group->FindPolygonOfDirection(instance->GetCurrentDir()) : nullptr;
    HierBodyPart* parent = group ? group->GetParentBodyPart() : nullptr;
    if (!polygon || !parent) return false;
    HierDrawList& list = HierLists::QueryList();
    list.clear();
    if (!m_TablesBuilt) BuildElementTables();
    // While a slot is turned, only elements of the parent part itself count; otherwise elements of
    // other parts qualify too if their name contains the parent's name.
    const bool turned = instance->IsTurned();
    Collect(instance, list, EntryAt(x, y), [&](HierIBodyPartInstance* d, HierElementInstance* e) {
        return HierQueryVisible(d) && (!turned || d->m_Part == parent) && !e->IsRefPoint() &&
               NameContains(e, parent->GetName());
    });
    HierLists::SetLastRendered(nullptr);
    ApplyMovers(instance, list, 0);
    // The point is brought into the polygon's space instead of moving every vertex out of it. With
    // the entry at (100, 50), scale 2 and no rotation, (120, 70) becomes (10, 10). With no entry
    // the point is tested as given.
    Point3D_f32 q(point.m_X, point.m_Y, 0);
    if (!list.empty()) {
        // Scale, then rotate, then translate, as the first entry is drawn.
        const HierDrawEntry& e0 = list.front();
        const f32 c = std::cos(e0.m_Rotation), s = std::sin(e0.m_Rotation);
        const f32 m[16] = {e0.m_ScaleX * c, e0.m_ScaleX * s, 0, 0, -e0.m_ScaleY * s, e0.m_ScaleY * c, 0, 0, 0, 0, 1, 0,
                           e0.m_X,          e0.m_Y,          0, 1};
        InverseTransformPoint(m, q);
    }
    return PointInPolygon(polygon->m_Points, Point2D_f32(q.m_X, q.m_Y));
}

// What out holds on failure depends on the step: untouched without a group, empty without a
// polygon for the requested direction, and the unplaced outline when no element matches.
bool HierHierarchy::BuildPolygon(HierHierarchyInstance* instance, const VekString& groupName,
                                 std::vector<Point2D_f32>& out, f32 x, f32 y) {
    HierPolyGroup* group = FindPolyGroup(groupName);
    if (!group) return false;
    out.clear();
    HierPolygon* polygon = group->FindPolygonOfDirection(instance->GetCurrentDir());
    if (!polygon) return false;
    out = polygon->m_Points;
    HierDrawList& list = HierLists::QueryList();
    list.clear();
    HierBodyPart* parent = group->GetParentBodyPart();
    if (parent) {
        if (!m_TablesBuilt) BuildElementTables();
        const bool turned = instance->IsTurned();
        Collect(instance, list, EntryAt(x, y), [&](HierIBodyPartInstance* d, HierElementInstance* e) {
            return HierQueryVisible(d) && (turned ? d->m_Part == parent : e->AsSprite() != nullptr) &&
                   NameContains(e, parent->GetName());
        });
    }
    HierLists::SetLastRendered(nullptr);
    ApplyMovers(instance, list, 0);
    // A group without a parent part has nothing to be placed by, so its outline is returned in its
    // own coordinates.
    if (!parent) return true;
    if (list.empty()) return false;
    // Scale, rotation and position come from the first entry, the element offset from the last.
    // With scale 2, no rotation, entry (100, 50) and offset (3, -4), the vertex (10, 0) ends at
    // (123, 46).
    const HierDrawEntry& e0 = list.front();
    const Point2D_s32& o = list.back().m_Element->m_Element->GetOffset();
    for (Point2D_f32& p : out) {
        Point2D_f32 v(p.m_X * e0.m_ScaleX, p.m_Y * e0.m_ScaleY);
        v.Rotate(e0.m_Rotation);
        p = Point2D_f32(v.m_X + e0.m_X + f32(o.m_X), v.m_Y + e0.m_Y + f32(o.m_Y));
    }
    return true;
}

}  // namespace Vek
