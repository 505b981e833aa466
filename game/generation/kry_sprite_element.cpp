/*
 * Loads a sprite element's record and draws it into the level geometry as textured quads. The
 * registered properties expose the same members that Serialize stores, and Instantiate combines
 * them with the active tileset's texture for the layer. A composite sprite is expanded into its
 * parts, which share one position, scale and tint.
 */
#include "game/generation/kry_sprite_element.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_tileset.h"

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
    // The version comes after the base block and before the fields, so an unsupported record is
    // rejected before any member here changes.
    if (!io.Version(1, 1, 1)) return false;
    io.U32(m_SpriteId);
    KryRecordIO::Point(io, m_Position);
    io.F32(m_Scale.m_X).F32(m_Scale.m_Y).ColorValue(m_Color).U8(m_Layer).U8(m_FilterColorId);
    return io.Ok();
}

void KrySpriteElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || !context->m_QuadsEnabled) return;
    KryTileset* tileset = ActiveTileset(context);
    Vek::Texture* texture = tileset ? tileset->GetLayerTexture(m_Layer) : nullptr;
    if (!texture) return;
    // The filter colour of the build (white when none has that number).
    Vek::Color filter(0xFFFFFFFFu);
    // Numbers 0 to 5 index the build's table, and each entry is taken as a packed colour. Any
    // higher number keeps white, which leaves m_Color unchanged.
    if (m_FilterColorId < 6) filter = Vek::Color(u32(context->m_SpareBounds[m_FilterColorId]));
    // Multiplies channel by channel: a filter channel of 51 is 51 / 255 = 0.2, so an element
    // channel of 200 becomes 40.
    const Vek::Color color = m_Color.ScaleChannels(f32(filter.R()) / 255.0f, f32(filter.G()) / 255.0f,
                                                   f32(filter.B()) / 255.0f, f32(filter.A()) / 255.0f);
    context->BeginRect(m_Position.m_X, m_Position.m_Y, m_Position.m_X, m_Position.m_Y);
    const u32 count = texture->GetSpriteCount();
    const Vek::SpriteEntry* sprite = texture->GetSprite(m_SpriteId);
    u32 first = m_SpriteId, last = m_SpriteId;
    // A composite has no picture of its own but names an inclusive range of entries; a plain
    // sprite is a range of one.
    if (sprite && sprite->IsComposite()) {
        first = sprite->FirstPart();
        last = sprite->LastPart();
    }
    // An unknown sprite id draws nothing, yet control still reaches EndRect, so the record opened
    // by BeginRect is closed.
    for (u32 n = first; sprite && n <= last && n < count; ++n) {
        const Vek::SpriteEntry* e = texture->GetSprite(n);
        if (!e || e->IsComposite()) continue;
        // The hot spot lands on Position whatever the scale. With Position x 100, hot spot 8,
        // width 16 and scale 2, the quad runs from 84 to 116.
        const f32 x0 = f32(m_Position.m_X) - f32(e->m_HotX) * m_Scale.m_X;
        const f32 y0 = f32(m_Position.m_Y) - f32(e->m_HotY) * m_Scale.m_Y;
        const f32 x1 = x0 + f32(e->Width()) * m_Scale.m_X, y1 = y0 + f32(e->Height()) * m_Scale.m_Y;
        const Vek::BasicVertex quad[4] = {{x0, y0, 0, color.m_Value, e->m_LeftU, e->m_TopV},
                                          {x1, y0, 0, color.m_Value, e->m_RightU, e->m_TopV},
                                          {x1, y1, 0, color.m_Value, e->m_RightU, e->m_BottomV},
                                          {x0, y1, 0, color.m_Value, e->m_LeftU, e->m_BottomV}};
        context->AddQuad(m_Layer, quad, texture->GetSpriteOutline(n));
        if (n == last) break;
    }
    context->EndRect();
}
