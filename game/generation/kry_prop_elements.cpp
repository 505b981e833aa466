#include "game/generation/kry_prop_elements.h"

#include "engine/animation/hier_manager.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_record_io.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_object_services.h"

namespace {

void RegisterHierPropProps(Vek::CppClass* c) {
    using E = KryHierPropElement;
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetHierarchy, &E::SetHierarchy>(
        "Hierarchy", Vek::HierHierarchy::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Position>("Position"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Direction>("Direction"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Radius>("Radius"));
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetFlag<kDungObjCollideWalls>, &E::SetFlag<kDungObjCollideWalls>>(
        "Collide with walls"));
    c->AddValueProperty(
        Vek::MakeGetSetProp<&E::GetFlag<kDungObjSolid>, &E::SetFlag<kDungObjSolid>>("Collide with objects"));
    c->AddValueProperty(
        Vek::MakeGetSetProp<&E::GetFlag<kDungObjNoFloorTest>, &E::SetFlag<kDungObjNoFloorTest>>("Skip floor test"));
    c->AddValueProperty(
        Vek::MakeGetSetProp<&E::GetFlag<kDungObjSerializable>, &E::SetFlag<kDungObjSerializable>>("Serializeable"));
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetFlag<kDungObjMissilesPass>, &E::SetFlag<kDungObjMissilesPass>>(
        "Don't collide missiles"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_LightSize>("Light Size"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_LightColor>("Light Color"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_FlickerStyle>("Light flicker style"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(
    KryHierPropElement, "KryHierPropElement",
    Vek::ClassSpec<KryHierPropElement>().ByName().Stored().Props(&RegisterHierPropProps).Base<KryTilesetElement>())

KryHierPropElement::KryHierPropElement(const VekString& name) : KryTilesetElement(name) {}

bool KryHierPropElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    if (!io.Ok() || !io.Version(1, 1, 1)) return false;
    // Read into a copy, kept only when the whole record was there.
    Vek::Point2D_s32 position = m_Position;
    u32 flags = m_ObjectFlags;
    f32 radius = m_Radius, lightSize = m_LightSize;
    u32 color = m_LightColor.m_Value;
    u8 flicker = m_FlickerStyle;
    s8 direction = m_Direction;
    bool hasHierarchy = m_Hierarchy.Get() != nullptr;
    VekString name = hasHierarchy ? m_Hierarchy->GetName() : VekString();
    KryRecordIO::Point(io, position);
    io.U32(flags).F32(radius).U32(color).F32(lightSize).U8(flicker).S8(direction).OptionalString(hasHierarchy, name);
    if (!io.Ok() || !io.Loading()) return io.Ok();
    if (hasHierarchy && !KryObj::IsPackageEntryName(name)) {
        Vek::Log(Vek::kLogError, "KryHierPropElement::Serialize -> bad hierarchy name %s", name.c_str());
        return false;
    }
    m_Position = position;
    m_ObjectFlags = flags;
    m_Radius = radius;
    m_LightColor = Vek::Color(color);
    m_LightSize = lightSize;
    m_FlickerStyle = flicker;
    m_Direction = direction;
    m_Hierarchy = nullptr;
    if (hasHierarchy) {
        Vek::HierHierarchy* h = Vek::HierarchyManager::Get()->GetHierarchy(name, true);
        m_Hierarchy = h;
        if (h) h->Release();
    }
    return true;
}

void KryHierPropElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || !m_Hierarchy || (ContextTileset(context) && !ActiveTileset(context))) return;
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    Vek::RefPtr<KryHierPropObj> o(new KryHierPropObj());
    o->Init(m_Radius, m_Hierarchy->GetName().c_str(), *context->m_Random, m_Direction,
            m_ObjectFlags | kDungObjRenderMain, p.m_X, p.m_Y);
    if (m_LightSize > 0) o->SetLightParams(m_LightSize, m_LightColor, m_FlickerStyle, false, false);
    KryRegisterElementObj(context, o.Get(), this, true);
}
