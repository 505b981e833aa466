/*
 * Stores a point with a direction and, during a level build, reports it to the geometry builder
 * instead of making an object.
 */
#include "game/generation/kry_ref_point_element.h"
#include "game/dungeon/kry_level_geometry_builder.h"

#include "engine/core/object/property.h"
#include "game/generation/kry_record_io.h"

namespace {

void RegisterRefPointProps(Vek::CppClass* c) {
    using E = KryRefPointElement;
    c->AddValueProperty(new Vek::MemberProp<Vek::Point2D_s32>("Position", Vek::MemberOffset(&E::m_Position)));
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetDir, &E::SetDir>("Dir"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryRefPointElement, "KryRefPointElement",
                    Vek::ClassSpec<KryRefPointElement>().ByName().Stored().Props(&RegisterRefPointProps)
                        .Base<KryTilesetElement>())

KryRefPointElement::KryRefPointElement(const VekString& name) : KryTilesetElement(name) {}

bool KryRefPointElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    SerializeBase(io);
    KryRecordIO::Point(io, m_Position);
    io.U8(m_Dir);
    // Keeps a byte read from a record within 0..15, as SetDir does.
    m_Dir &= 15;
    return io.Ok();
}

void KryRefPointElement::Mirror() {
    m_Position.m_X = -m_Position.m_X;
    // Adding 16 keeps the dividend positive: 15 gives 5, while 2 stays 2.
    m_Dir = u8((4 - s32(m_Dir) + 16) % 16);
}

void KryRefPointElement::Instantiate(KryLevelGeometryBuilder* context) {
    // Points are reported only while the builder collects them and the element's tileset is
    // active.
    if (!context || !context->m_RefPointsEnabled || !ActiveTileset(context)) return;
    context->AddRefPoint(m_Position.m_X, m_Position.m_Y, m_Dir);
}
