/*
 * Registers the element kinds of a body part, reads and writes their stored fields, and works out
 * the values that derive from a sprite table or a polygon. Each kind's Serialize runs the base
 * block first, then its own versioned block, and stops if the base or a version is refused.
 * Setting a sprite id needs a body part above the element and a texture on its hierarchy. An
 * outline is measured when its polygon is set or when its link resolves after loading.
 */
#include "engine/animation/hier_element.h"

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "engine/particles/poly_provider.h"

namespace Vek {

namespace {

void RegisterElementProps(CppClass* c) {
    using E = HierElement;
    c->AddValueProperty(new MemberProp<s16>("Depth", MemberOffset(&E::m_Depth)));
    // Goes through the virtual SetOffset rather than the field, so setting the property on an
    // outline element also shifts its corners.
    c->AddValueProperty(MakeGetSetProp<&E::GetOffset, &E::SetOffset>("Offset"));
}

void RegisterSpriteProps(CppClass* c) {
    using E = HierElementSprite;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Scale", MemberOffset(&E::m_Scale)));
    c->AddValueProperty(new MemberProp<Color>("Color", MemberOffset(&E::m_Color)));
    // Uses the setter so that the rectangle follows the id; the setter takes the hot spot offset
    // as it is at that moment.
    c->AddValueProperty(MakeGetSetProp<&E::GetSpriteID, &E::SetSpriteID>("SpriteID"));
    c->AddValueProperty(new MemberProp<Point2D_s32>("HotSpot offset", MemberOffset(&E::m_HotSpotOffset)));
}

void RegisterMPElementProps(CppClass* c) {
    using E = HierElementPEffectMP;
    c->AddValueProperty(
        MakeGetSetProp<&E::GetPolygon, &E::SetPolygon>("Polygon for emmiter", HierPolygon::StaticGetClass()));
}

// The sub-block of a kind: its own version byte (1), then its fields.
bool KindVersion(BlockIO& io) { return io.Version(1, 1, 1); }

}  // namespace

VEK_IMPLEMENT_CLASS(HierElement, "HierElement",
                    ClassSpec<HierElement>().Props(&RegisterElementProps).Base<Object>().Base<IDuplicatable>())
VEK_IMPLEMENT_CLASS(HierElementSprite, "HierElementSprite",
                    ClassSpec<HierElementSprite>().ByName().Stored().Props(&RegisterSpriteProps).Base<HierElement>())
VEK_IMPLEMENT_CLASS(HierElementParticleEffect, "HierElementParticleEffect",
                    ClassSpec<HierElementParticleEffect>().ByName().Stored().Base<HierElement>())
VEK_IMPLEMENT_CLASS(HierElementPEffectMP, "HierElementPEffectMP",
                    ClassSpec<HierElementPEffectMP>().ByName().Stored().Props(&RegisterMPElementProps).Base<HierElement>())
VEK_IMPLEMENT_CLASS(HierElementRefPoint, "HierElementRefPoint",
                    ClassSpec<HierElementRefPoint>().ByName().Stored().Base<HierElement>())

bool HierElement::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.U8(m_PartIndex).S16(m_Depth);
    for (s32& v : m_Rect) io.S32(v);
    io.S32(m_Offset.m_X).S32(m_Offset.m_Y);
    return io.Ok();
}

// ---- sprites ------------------------------------------------------------------

HierElementInstance* HierElementSprite::CreateInstance() { return new HierSpriteInstance(this); }

bool HierElementSprite::Serialize(ObjectSerializator* ser) {
    if (!HierElement::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!KindVersion(io)) return false;
    // Fills the id directly instead of through SetSpriteID, so reading needs no parent or texture;
    // the matching rectangle comes from the base block.
    io.S32(m_Reserved).S32(m_SpriteId).Point(m_Scale).ColorValue(m_Color);
    return io.Ok();
}

void HierElementSprite::SetSpriteID(const s32& index) {
    auto* part = static_cast<HierBodyPart*>(FindParent(VekString(), HierBodyPart::StaticGetClass()));
    if (!part) {
        Log(kLogError, "Cannot find HierBodyPart parent");
        return;
    }
    HierHierarchy* hierarchy = part->GetHierarchy();
    Texture* texture = hierarchy ? hierarchy->GetSpriteTable() : nullptr;
    // The sign is tested before the cast, since -1 would become 4294967295 as an unsigned index. A
    // missing hierarchy, texture or sprite ends in a null entry and the same warning.
    const SpriteEntry* e = texture && index >= 0 ? texture->GetSprite(u32(index)) : nullptr;
    if (!e) {
        Log(kLogWarning, "Sprite id is higher than sprite count on texture or no texture loaded");
        return;
    }
    // With a zero hot spot offset, a sprite 32 wide whose hot spot is at x 10 gets left -10 and
    // right 22. Refusals return before this point, so a refused call leaves both the rectangle and
    // the id as they were.
    m_Rect[0] = m_HotSpotOffset.m_X - e->m_HotX;
    m_Rect[1] = m_HotSpotOffset.m_Y - e->m_HotY;
    m_Rect[2] = m_Rect[0] + s32(e->Width());
    m_Rect[3] = m_Rect[1] + s32(e->Height());
    m_SpriteId = index;
}

// ---- particle anchors ---------------------------------------------------------

HierElementInstance* HierElementParticleEffect::CreateInstance() { return new HierParticleEffectInstance(this); }

bool HierElementParticleEffect::Serialize(ObjectSerializator* ser) {
    if (!HierElement::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!KindVersion(io)) return false;
    io.String(m_Key);
    return io.Ok();
}

// ---- outlines -----------------------------------------------------------------

HierElementPEffectMP::~HierElementPEffectMP() { SetPolygon(nullptr); }

HierElementInstance* HierElementPEffectMP::CreateInstance() { return new HierMPParticleEffectInstance(this); }

void HierElementPEffectMP::SetPolygon(HierPolygon* polygon) {
    // The link is set first because the measuring reads it. Null drops the polygon but leaves the
    // last length and corners in place.
    m_Polygon.Set(polygon);
    if (polygon) MeasureAll();
}

void HierElementPEffectMP::Measure(Point2D_f32& min, Point2D_f32& max, f32& length) const {
    // A shared empty list lets both branches bind by reference, so the points are not copied.
    static const std::vector<Point2D_f32> none;
    MeasurePolygon(m_Polygon.Get() ? m_Polygon.Get()->m_Points : none, IPolyProvider::kInside, min, max, length);
}

void HierElementPEffectMP::MeasureAll() {
    ComputeOutlineLength();
    ComputeMaxCorner();
    ComputeMinCorner();
}

void HierElementPEffectMP::ComputeOutlineLength() {
    Point2D_f32 min, max;
    // Without a polygon the length keeps its value, whereas the corner methods measure the empty
    // list.
    if (m_Polygon.Get()) Measure(min, max, m_OutlineLength);
}

void HierElementPEffectMP::ComputeMaxCorner() {
    Point2D_f32 min;
    f32 length;
    Measure(min, m_MaxCorner, length);
}

void HierElementPEffectMP::ComputeMinCorner() {
    Point2D_f32 max;
    f32 length;
    Measure(m_MinCorner, max, length);
}

void HierElementPEffectMP::SetOffset(const Point2D_s32& offset) {
    // Works from the difference to the old offset, so m_Offset is overwritten last: going from
    // (10, 0) to (15, -2) moves both corners by (5, -2) without measuring again.
    const f32 dx = f32(offset.m_X - m_Offset.m_X), dy = f32(offset.m_Y - m_Offset.m_Y);
    m_MaxCorner = Point2D_f32(m_MaxCorner.m_X + dx, m_MaxCorner.m_Y + dy);
    m_MinCorner = Point2D_f32(m_MinCorner.m_X + dx, m_MinCorner.m_Y + dy);
    m_Offset = offset;
}

VekGroup HierElementPEffectMP::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    HierPolygon* polygon = VekCast<HierPolygon>(obj);
    if (!polygon) return VEK_GROUP_NONE;
    // Files keep the polygon through the link: one listed as a child would be
    // freed by the next one while the load still lists it.
    if (IsLoadingObjectFile()) {
        Log(kLogError, "HierElementPEffectMP::InsertObject(%s) -> polygons are not loaded as children",
            GetName().c_str());
        return VEK_GROUP_NONE;
    }
    // The polygon is held through the link's reference; the base insert is not called, so it does
    // not become a child.
    SetPolygon(polygon);
    return 0;
}

bool HierElementPEffectMP::Serialize(ObjectSerializator* ser) {
    if (!HierElement::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!KindVersion(io) || !m_Polygon.Serialize(ser)) return false;
    io.String(m_Key);
    return io.Ok();
}

void HierElementPEffectMP::PostLoad() {
    // The length and corners are not stored, so they are measured here, once the link reports
    // success.
    if (m_Polygon.PostLoad()) MeasureAll();
}

// ---- reference points ---------------------------------------------------------

HierElementInstance* HierElementRefPoint::CreateInstance() { return new HierRefPointInstance(this); }

bool HierElementRefPoint::Serialize(ObjectSerializator* ser) {
    if (!HierElement::Serialize(ser)) return false;
    BlockIO io(ser);
    return KindVersion(io);
}

}  // namespace Vek
