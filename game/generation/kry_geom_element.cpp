/*
 * Stores a line of points and gives it to the level geometry builder as an outline, tagged with
 * its geometry function. Loading, moving and mirroring all work on the same point list, whose
 * order counts as much as its positions. For a path the list also yields a length, measured with
 * the tileset's vertical scale.
 */
#include "game/generation/kry_geom_element.h"
#include "game/dungeon/kry_level_geometry_builder.h"

#include "engine/core/object/property.h"
#include "game/generation/kry_record_io.h"
#include "game/generation/kry_tileset.h"

#include <algorithm>
#include <cmath>

namespace {

void RegisterGeomProps(Vek::CppClass* c) {
    using E = KryGeomElement;
    c->AddValueProperty(new Vek::MemberProp<u8>("Geom Function", Vek::MemberOffset(&E::m_GeomFunction)));
    c->AddValueProperty(new Vek::MemberProp<bool>("Closed Poly", Vek::MemberOffset(&E::m_ClosedPoly)));
    c->AddFunctionProperty(new Vek::FunctionProperty<E>("Reverse Geom", &E::ReverseGeomProp));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGeomElement, "KryGeomElement",
                    Vek::ClassSpec<KryGeomElement>().ByName().Stored().Props(&RegisterGeomProps)
                        .Base<KryTilesetElement>())

KryGeomElement::KryGeomElement(const VekString& name) : KryTilesetElement(name) {}

bool KryGeomElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    if (!io.Version(1, 1, 1)) return false;
    io.Bool(m_ClosedPoly).U8(m_GeomFunction);
    // A list above 65535 points fails the save here, before any point is written, though the
    // closed flag and the function have already gone out.
    if (!io.Loading() && m_Points.size() > 0xFFFF) return false;
    KryRecordIO::Points(io, m_Points, true);
    return io.Ok();
}

// Negating x alone would flip the winding of the line. The points (0,0), (10,0), (10,10) become
// (-10,10), (-10,0), (0,0), which turn the same way as before.
void KryGeomElement::Mirror() {
    for (Vek::Point2D_s32& p : m_Points) p.m_X = -p.m_X;
    ReverseGeom();
}

void KryGeomElement::Translate(s32 dx, s32 dy) {
    for (Vek::Point2D_s32& p : m_Points) {
        p.m_X += dx;
        p.m_Y += dy;
    }
}

void KryGeomElement::ReverseGeom() { std::reverse(m_Points.begin(), m_Points.end()); }

f32 KryGeomElement::GetPathLength() {
    if (m_GeomFunction != kPath) return 0.0f;
    auto* tileset = Vek::VekCast<KryTileset>(FindParent(VekString(), KryTileset::StaticGetClass(), true));
    if (!tileset) return 0.0f;
    const s64 k = tileset->GetStrideRatio();
    // The coordinates are widened to 64 bits before subtracting, so far apart points do not
    // overflow. With a ratio of 2, the step from (0,0) to (6,4) counts as 6 by 8, a length of 10.
    auto segment = [k](const Vek::Point2D_s32& a, const Vek::Point2D_s32& b) {
        const f64 dx = f64(s64(b.m_X) - a.m_X), dy = f64((s64(b.m_Y) - a.m_Y) * k);
        return f32(std::sqrt(dx * dx + dy * dy));
    };
    f32 sum = 0.0f;
    for (size_t i = 1; i < m_Points.size(); ++i) sum += segment(m_Points[i - 1], m_Points[i]);
    if (m_ClosedPoly && m_Points.size() >= 3) sum += segment(m_Points.back(), m_Points.front());
    return sum;
}

void KryGeomElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || !context->m_OutlinesEnabled || !ActiveTileset(context)) return;
    context->AddOutline(m_Points, m_GeomFunction, m_ClosedPoly);
}
