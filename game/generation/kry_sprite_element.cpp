#include "game/generation/kry_sprite_element.h"

#include "engine/core/object/property.h"
#include "game/generation/kry_record_io.h"

namespace {

void RegisterSpriteProps(Vek::CppClass* c) {
    using E = KrySpriteElement;
    c->AddValueProperty(new Vek::MemberProp<u32>("Sprite ID", Vek::MemberOffset(&E::m_SpriteId)));
    c->AddValueProperty(new Vek::MemberProp<Vek::Point2D_s32>("Position", Vek::MemberOffset(&E::m_Position)));
    c->AddValueProperty(new Vek::MemberProp<Vek::Point2D_f32>("Scale", Vek::MemberOffset(&E::m_Scale)));
    c->AddValueProperty(new Vek::MemberProp<Vek::Color>("Color", Vek::MemberOffset(&E::m_Color)));
    c->AddValueProperty(new Vek::MemberProp<u8>("Layer", Vek::MemberOffset(&E::m_Layer)));
    c->AddValueProperty(new Vek::MemberProp<u8>("Filter Color ID", Vek::MemberOffset(&E::m_FilterColorId)));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KrySpriteElement, "KrySpriteElement",
                    Vek::ClassSpec<KrySpriteElement>().ByName().Stored().Props(&RegisterSpriteProps)
                        .Base<KryTilesetElement>())

KrySpriteElement::KrySpriteElement(const VekString& name) : KryTilesetElement(name) {}

bool KrySpriteElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    if (!io.Version(1, 1, 1)) return false;
    io.U32(m_SpriteId);
    KryRecordIO::Point(io, m_Position);
    io.F32(m_Scale.m_X).F32(m_Scale.m_Y).ColorValue(m_Color).U8(m_Layer).U8(m_FilterColorId);
    return io.Ok();
}
