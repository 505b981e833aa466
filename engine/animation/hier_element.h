#pragma once
// Elements: one item of a body part in one direction (a sprite of the
// hierarchy's texture, the anchor of a particle effect, an outline a
// particle effect emits along, or a named reference point), placed by its
// offset from the instance origin and ordered by its depth when the instance
// is turned. The hierarchy makes one element instance per listed element.

#include "engine/animation/hier_link.h"
#include "engine/core/object/class.h"
#include "engine/core/root/color.h"

namespace Vek {

class HierElementInstance;
class HierPolygon;

class HierElement : public Object, public IDuplicatable {
    VEK_DECLARE_CLASS(HierElement)
    explicit HierElement(const VekString& name = VekString("unnamed")) : Object(name) {}

    virtual void SetOffset(const Point2D_s32& offset) { m_Offset = offset; }
    // A new element instance for the hierarchy's element tables.
    virtual HierElementInstance* CreateInstance() = 0;
    bool Serialize(ObjectSerializator* ser) override;

    const Point2D_s32& GetOffset() const { return m_Offset; }

    s16 m_Depth = 0;
    // Index of the owning body part; rewritten whenever the tables are built.
    u8 m_PartIndex = 0;
    Point2D_s32 m_Offset;
    // Left, top, right, bottom; for sprites as SetSpriteID computes them.
    s32 m_Rect[4] = {};
};

class HierElementSprite : public HierElement {
    VEK_DECLARE_CLASS(HierElementSprite)
    explicit HierElementSprite(const VekString& name = VekString("unnamed")) : HierElement(name) {}

    HierElementInstance* CreateInstance() override;
    bool Serialize(ObjectSerializator* ser) override;
    // Takes the sprite of the hierarchy texture's table and its rectangle;
    // refused (with a logged message) outside the table or without a texture.
    void SetSpriteID(const s32& index);
    s32 GetSpriteID() const { return m_SpriteId; }

    // Carried through files; nothing reads it.
    s32 m_Reserved = 0;
    Point2D_f32 m_Scale{1.0f, 1.0f};
    Color m_Color{0xFFFFFFFFu};
    s32 m_SpriteId = 0;
    // Not stored in files.
    Point2D_s32 m_HotSpotOffset;
};

class HierElementParticleEffect : public HierElement {
    VEK_DECLARE_CLASS(HierElementParticleEffect)
    explicit HierElementParticleEffect(const VekString& name = VekString("unnamed")) : HierElement(name) {}

    HierElementInstance* CreateInstance() override;
    bool Serialize(ObjectSerializator* ser) override;

    // Names the effect instance of the part's datum this element places.
    VekString m_Key;
};

class HierElementPEffectMP : public HierElement {
    VEK_DECLARE_CLASS(HierElementPEffectMP)
    explicit HierElementPEffectMP(const VekString& name = VekString("unnamed")) : HierElement(name) {}
    ~HierElementPEffectMP() override;

    HierElementInstance* CreateInstance() override;
    bool Serialize(ObjectSerializator* ser) override;
    void PostLoad() override;
    // Corners move with the offset.
    void SetOffset(const Point2D_s32& offset) override;
    // A polygon becomes the element's outline instead of a child (0); anything
    // else is refused.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;

    HierPolygon* GetPolygon() const { return m_Polygon.Get(); }
    // Holds a reference; with a polygon the length and corners follow it.
    void SetPolygon(HierPolygon* polygon);
    // The closed outline's length and its largest and smallest corners;
    // the corners are (-1, -1) without points or polygon.
    void ComputeOutlineLength();
    void ComputeMaxCorner();
    void ComputeMinCorner();

    Point2D_f32 m_MaxCorner;
    Point2D_f32 m_MinCorner;
    f32 m_OutlineLength = 0;
    VekString m_Key;

private:
    // The length and both corners of the polygon's outline.
    void Measure(Point2D_f32& min, Point2D_f32& max, f32& length) const;
    void MeasureAll();

    HierLink<HierPolygon> m_Polygon;
};

class HierElementRefPoint : public HierElement {
    VEK_DECLARE_CLASS(HierElementRefPoint)
    explicit HierElementRefPoint(const VekString& name = VekString("unnamed")) : HierElement(name) {}

    HierElementInstance* CreateInstance() override;
    bool Serialize(ObjectSerializator* ser) override;
};

}  // namespace Vek
