/*
 * Stores outlines by direction and measures the posed copies of them. A polygon group owns its
 * polygons through a single dynamic group and links to an optional parent body part, whose loaded
 * pointer gets its reference only in PostLoad. Both searches walk the members backwards, so of
 * several matches the one added last to the list wins.
 */
#include "engine/animation/hier_polygon.h"

#include "engine/animation/hier_body_part.h"
#include "engine/core/object/property.h"
#include "engine/particles/particle_io.h"
#include "engine/particles/poly_provider.h"

namespace Vek {

namespace {

void RegisterPolygonProps(CppClass* c) {
    c->AddValueProperty(new MemberProp<s32>("Set direction", MemberOffset(&HierPolygon::m_Direction)));
}

void RegisterPolyGroupProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Polygons", 0, HierPolyGroup::kPolygonsGroup, HierPolygon::StaticGetClass()));
}

// A point is two 32-bit words.
constexpr u32 kPointBytes = 8;

}  // namespace

VEK_IMPLEMENT_CLASS(HierPolygon, "HierPolygon",
                    ClassSpec<HierPolygon>().ByName().Stored().Props(&RegisterPolygonProps).Base<Object>().Base<IDuplicatable>())
VEK_IMPLEMENT_CLASS(
    HierPolyGroup, "HierPolyGroup",
    ClassSpec<HierPolyGroup>().ByName().Stored().Props(&RegisterPolyGroupProps).Base<Object>().Base<IDuplicatable>())

bool HierPolygon::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    u32 n = u32(m_Points.size());
    io.U32(n);
    // The count is checked before the vector is sized by it, so a refused count costs no
    // allocation. Four points, for example, need 32 bytes.
    if (!io.Fits(n, kPointBytes)) return false;
    // Only a load resizes the vector; when saving, the loop below writes the points already there.
    if (io.Loading()) m_Points.assign(n, Point2D_f32());
    for (Point2D_f32& p : m_Points) io.Point(p);
    io.S32(m_Direction);
    return io.Ok();
}

HierPolyGroup::HierPolyGroup(const VekString& name) : DynGroupHelper<Object>(name) {
    SetGroupCount(1);
    SetGroup(kPolygonsGroup, &m_Polygons);
    m_Polygons.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

// The groups are released here because the base class destructor runs only after m_Polygons has
// been destroyed.
HierPolyGroup::~HierPolyGroup() {
    SetParentBodyPart(nullptr);
    ReleaseGroups(true);
}

bool HierPolyGroup::Serialize(ObjectSerializator* ser) {
    DynGroupHelper<Object>::Serialize(ser);
    BlockIO io(ser);
    return io.Version(1, 1, 1) && m_ParentBodyPart.Serialize(ser);
}

void HierPolyGroup::PostLoad() { m_ParentBodyPart.PostLoad(); }

HierPolygon* HierPolyGroup::FindPolygon(const VekString& name) const {
    const std::vector<HierPolygon*>& polygons = m_Polygons.Members();
    for (auto it = polygons.rbegin(); it != polygons.rend(); ++it)
        if ((*it)->GetName() == name) return *it;
    return nullptr;
}

HierPolygon* HierPolyGroup::FindPolygonOfDirection(s32 direction) const {
    const std::vector<HierPolygon*>& polygons = m_Polygons.Members();
    for (auto it = polygons.rbegin(); it != polygons.rend(); ++it)
        if ((*it)->m_Direction == direction) return *it;
    return nullptr;
}

// Without points the length becomes 0, while the minimum and maximum keep their previous values.
void HierInstPartVectContainer::RecomputeBounds() {
    m_Length = 0;
    if (m_Points.empty()) return;
    MeasurePolygon(m_Points, m_Mode, m_Min, m_Max, m_Length);
}

}  // namespace Vek
