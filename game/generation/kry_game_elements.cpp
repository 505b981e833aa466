#include "game/generation/kry_game_elements.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_record_io.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_level_objects.h"

namespace {

template <class E>
void AddPosition(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Position>("Position"));
}

void RegisterMonsterProps(Vek::CppClass* c) {
    using E = KryMonsterElement;
    AddPosition<E>(c);
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Type>("Type"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Direction>("Direction"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_BossLevel>("Boss lvl"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_RescaleLevelRef>("Rescale Level Ref"));
}

Vek::Texture* GetEntranceTexture(KryEntranceElement* e) { return e->GetSpriteTexture(); }
bool SetEntranceTexture(KryEntranceElement* e, Vek::Texture* const& t) {
    e->SetSpriteTexture(t);
    return true;
}

void RegisterEntranceProps(Vek::CppClass* c) {
    using E = KryEntranceElement;
    AddPosition<E>(c);
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Type>("Type"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_NodeOffset>("Node Offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_StartingDir>("Starting Dir"));
    c->AddValueProperty(new Vek::GetSetPointerProp<E, Vek::Texture>("Sprite Texture", &GetEntranceTexture,
                                                                    &SetEntranceTexture, false,
                                                                    Vek::Texture::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Sprite>("Sprite"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_SpriteColor>("Sprite Color"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_SpriteScale>("Sprite Scale"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_SpritePos>("Sprite Pos"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Lock>("Lock"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_LockOffset>("LockOffset"));
}

void RegisterObjPropProps(Vek::CppClass* c) {
    using E = KryObjPropElement;
    AddPosition<E>(c);
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Type>("Type"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Direction>("Direction"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_OpenConsumed>("Open / Consumed"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_CollideWithWalls>("Collide with walls"));
}

// A texture as a presence flag and its resource name; reading loads it.
void TextureField(Vek::BlockIO& io, Vek::RefPtr<Vek::Texture>& texture) {
    bool present = texture.Get() != nullptr;
    VekString name = texture ? texture->GetName() : VekString();
    io.OptionalString(present, name);
    if (!io.Loading() || !io.Ok()) return;
    texture = nullptr;
    if (!present) return;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(name, true);
    texture = t;
    if (t) t->Release();
}

// Registers the object with the context and drops the local reference.
void Register(KryLevelGeometryBuilder* context, KryDungObj* obj, Vek::Object* element,
              bool collideWithWalls = true) {
    if (!collideWithWalls) obj->m_Flags &= ~u32(kDungObjCollideWalls);
    context->RegisterElementObj(obj, element);
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryMonsterElement, "KryMonsterElement",
                    Vek::ClassSpec<KryMonsterElement>().ByName().Stored().Props(&RegisterMonsterProps)
                        .Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(KryEntranceElement, "KryEntranceElement",
                    Vek::ClassSpec<KryEntranceElement>().ByName().Stored().Props(&RegisterEntranceProps)
                        .Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(KryObjPropElement, "KryObjPropElement",
                    Vek::ClassSpec<KryObjPropElement>().ByName().Stored().Props(&RegisterObjPropProps)
                        .Base<KryTilesetElement>())

s8 KryMirrorDirection16(s8 direction) {
    if (direction < 0) return direction;
    return s8((20 - (direction % 16)) % 16);
}

Vek::Point2D_f32 KryElementWorldPoint(KryLevelGeometryBuilder* context, Vek::Point2D_s32 p) {
    const KryTileset* tileset = KryTilesetElement::ContextTileset(context);
    const f32 scale = tileset ? tileset->GetVerticalScale() : 1.0f;
    return {f32(p.m_X + context->m_OffsetX), f32(p.m_Y + context->m_OffsetY) * scale};
}

// ---- monster ------------------------------------------------------------------------

KryMonsterElement::KryMonsterElement(const VekString& name) : KryTilesetElement(name) {}

bool KryMonsterElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = 3;
    if (!io.Ok() || !io.Version(3, 0, 3, &version)) return false;
    KryRecordIO::Point(io, m_Position);
    u8 direction = u8(m_Direction);
    io.S32(m_Type).U8(direction);
    m_Direction = s8(direction);
    if (version >= 2) {
        u8 boss = u8(m_BossLevel);
        io.U8(boss);
        m_BossLevel = s8(boss);
    }
    if (version >= 3) io.S16(m_RescaleLevelRef);
    return io.Ok();
}

void KryMonsterElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || (ContextTileset(context) && !ActiveTileset(context))) return;
    Vek::RefPtr<KryMonsterObj> monster(new KryMonsterObj());
    const u8 direction = m_Direction >= 0 ? u8(m_Direction) : u8(context->m_Random->Next() & 0x0F);
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    const bool boss = m_BossLevel > 0;
    monster->Init(m_Type, direction, *context->m_Random, 0, false, boss ? u8(m_BossLevel) : 0,
                  boss ? -100 : m_RescaleLevelRef, false, p.m_X, p.m_Y);
    Register(context, monster.Get(), this);
}

// ---- entrance -----------------------------------------------------------------------

KryEntranceElement::KryEntranceElement(const VekString& name) : KryTilesetElement(name) {}

bool KryEntranceElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = 3;
    if (!io.Ok() || !io.Version(3, 1, 3, &version)) return false;
    KryRecordIO::Point(io, m_Position);
    KryRecordIO::Point(io, m_NodeOffset);
    io.U8(m_Type).U8(m_StartingDir);
    if (version >= 2) {
        KryRecordIO::Points(io, m_Polygon, false);
        for (const Vek::Point2D_s32& q : m_Polygon) KryRecordIO::CheckPoint(io, q);
        io.U32(m_Sprite).F32(m_SpriteScale.m_X).F32(m_SpriteScale.m_Y);
        KryRecordIO::Point(io, m_SpritePos);
        io.ColorValue(m_SpriteColor);
        TextureField(io, m_SpriteTexture);
    }
    if (version >= 3) {
        io.Bool(m_Lock);
        KryRecordIO::Point(io, m_LockOffset);
    }
    return io.Ok();
}

void KryEntranceElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || (ContextTileset(context) && !ActiveTileset(context))) return;
    Vek::RefPtr<KryEntranceObj> entrance(new KryEntranceObj());
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    entrance->Setup(m_Type, m_StartingDir, m_Sprite, m_SpriteTexture.Get(), m_SpriteColor, m_Lock ? 2.0f : 0.0f, p.m_X,
                    p.m_Y, m_SpriteScale.m_X, m_SpriteScale.m_Y, m_SpritePos.m_X, m_SpritePos.m_Y, m_LockOffset.m_X,
                    m_LockOffset.m_Y);
    entrance->SetHitPolygon(m_Polygon, m_Position.m_X + context->m_OffsetX, m_Position.m_Y + context->m_OffsetY);
    entrance->m_NodeOffset = m_NodeOffset;
    Register(context, entrance.Get(), this);
}

void KryEntranceElement::Mirror() {
    m_Position.m_X = -m_Position.m_X;
    m_NodeOffset.m_X = -m_NodeOffset.m_X;
    for (Vek::Point2D_s32& q : m_Polygon) q.m_X = -q.m_X;
    m_SpritePos.m_X = -m_SpritePos.m_X;
    m_SpriteScale.m_X = -m_SpriteScale.m_X;
    m_StartingDir = u8(KryMirrorDirection16(s8(m_StartingDir & 0x0F)));
}

// ---- object properties --------------------------------------------------------------

KryObjPropElement::KryObjPropElement(const VekString& name) : KryTilesetElement(name) {}

bool KryObjPropElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = 3;
    if (!io.Ok() || !io.Version(3, 1, 3, &version)) return false;
    KryRecordIO::Point(io, m_Position);
    if (version == 1) {
        u8 type = u8(m_Type);
        io.U8(type);
        m_Type = type;
    } else {
        io.U16(m_Type);
    }
    u8 direction = u8(m_Direction);
    io.U8(direction).Bool(m_OpenConsumed);
    m_Direction = s8(direction);
    if (version >= 3) io.Bool(m_CollideWithWalls);
    return io.Ok();
}

void KryObjPropElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || (ContextTileset(context) && !ActiveTileset(context))) return;
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    Vek::RandomEngine& random = *context->m_Random;
    const u16 t = m_Type;
    if (t <= 20) {
        Vek::RefPtr<KryContainerObj> o(new KryContainerObj());
        o->Setup(u8(t), random, m_Direction, m_OpenConsumed, p.m_X, p.m_Y);
        Register(context, o.Get(), this, m_CollideWithWalls);
    } else if (t >= 100 && t <= 122) {
        Vek::RefPtr<KryPrizeStandObj> o(new KryPrizeStandObj());
        o->Setup(u8(t - 100), random, m_Direction, m_OpenConsumed, p.m_X, p.m_Y);
        Register(context, o.Get(), this, m_CollideWithWalls);
    } else if (t >= 200 && t <= 202) {
        Vek::RefPtr<KrySarcophagusObj> o(new KrySarcophagusObj());
        o->Setup(u8(t - 200), random, m_Direction, m_OpenConsumed, p.m_X, p.m_Y);
        Register(context, o.Get(), this, m_CollideWithWalls);
    } else if (t >= 250 && t <= 272) {
        Vek::RefPtr<KryFountainObj> o(new KryFountainObj());
        o->Setup(u8(t - 250), m_OpenConsumed, p.m_X, p.m_Y);
        Register(context, o.Get(), this, m_CollideWithWalls);
    } else {
        Vek::Log(Vek::kLogWarning, "Prop type not yet implemented...");
    }
}
