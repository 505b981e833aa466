#pragma once
// Outlines of a hierarchy: a polygon is one outline for one direction; a
// polygon group is a named set of them, optionally following a body part
// ("Bounds" is the outline of the point-in-bounds test). A polygon container
// is an instance's copy of one group's outline in its current pose, offered
// to attached particle effects.

#include "engine/animation/hier_link.h"
#include "engine/core/object/class.h"

#include <vector>

namespace Vek {

class HierBodyPart;

class HierPolygon : public Object, public IDuplicatable {
    VEK_DECLARE_CLASS(HierPolygon)
    explicit HierPolygon(const VekString& name = VekString("unnamed")) : Object(name) {}

    bool Serialize(ObjectSerializator* ser) override;

    std::vector<Point2D_f32> m_Points;
    // The direction index the outline belongs to.
    s32 m_Direction = 0;
};

class HierPolyGroup : public DynGroupHelper<Object>, public IDuplicatable {
    VEK_DECLARE_CLASS(HierPolyGroup)
    static constexpr VekGroup kPolygonsGroup = 0;

    explicit HierPolyGroup(const VekString& name = VekString("unnamed"));
    ~HierPolyGroup() override;

    bool Serialize(ObjectSerializator* ser) override;
    // The loaded parent pointer holds no reference until now.
    void PostLoad() override;

    // From the last polygon to the first: the first named exactly so.
    HierPolygon* FindPolygon(const VekString& name) const;
    // From the last polygon to the first: the first of that direction.
    HierPolygon* FindPolygonOfDirection(s32 direction) const;

    HierBodyPart* GetParentBodyPart() const { return m_ParentBodyPart.Get(); }
    // Holds one reference to the part.
    void SetParentBodyPart(HierBodyPart* part) { m_ParentBodyPart.Set(part); }

    const std::vector<HierPolygon*>& Polygons() const { return m_Polygons.Members(); }

    StdVectorDynGroup<HierPolygon> m_Polygons;

private:
    HierLink<HierBodyPart> m_ParentBodyPart;
};

// One outline of a hierarchy instance.
struct HierInstPartVectContainer {
    HierInstPartVectContainer() { m_Points.reserve(10); }
    virtual ~HierInstPartVectContainer() = default;
    virtual const std::vector<Point2D_f32>& GetPoints() const { return m_Points; }
    virtual const f32& GetLength() const { return m_Length; }
    virtual const Point2D_f32& GetMin() const { return m_Min; }
    virtual const Point2D_f32& GetMax() const { return m_Max; }
    virtual const u32& GetMode() const { return m_Mode; }

    // Length, and with points the bounds, of the current points; in mode 2
    // the outline is open (no closing edge).
    void RecomputeBounds();

    VekString m_Name;
    Point2D_f32 m_Max;
    Point2D_f32 m_Min;
    f32 m_Length = 0;
    u32 m_Mode = 0;
    std::vector<Point2D_f32> m_Points;
    // Attached effects bound to the container.
    u8 m_UserCount = 0;
};

}  // namespace Vek
