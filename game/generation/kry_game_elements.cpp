/*
 * Turns the stored elements of a tileset into the objects of a level: monsters, entrances, doors,
 * reservations, removers and props. An element is loaded or saved by Serialize as a base record
 * followed by its own versioned fields, and Instantiate later computes a world point, builds the
 * object and passes it to the builder through Register. The Instantiate methods leave their
 * element unchanged, so one element can be instantiated many times. They share the builder's
 * offsets, tileset and random engine, so adding, dropping or reordering a draw in one element
 * changes what later elements get from the same engine.
 */
#include "game/generation/kry_game_elements.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/graphics/textures/texture_files.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_record_io.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "game/quests/kry_quest_objects.h"
#include "game/spells/kry_hell_objects.h"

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

// The stairs fields come from a template that is instantiated for the concrete class, so only the
// two lock fields are added here.
void RegisterEntranceProps(Vek::CppClass* c) {
    using E = KryEntranceElement;
    KryStairsElement::RegisterStairsProps<E>(c);
    KryAddFieldProp<E, &E::m_Lock>(c, "Lock");
    KryAddFieldProp<E, &E::m_LockOffset>(c, "LockOffset");
}

void RegisterDoorProps(Vek::CppClass* c) {
    using E = KryDoorElement;
    AddPosition<E>(c);
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_DoorSideNodeOffset>("Door Side Node Offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_PassageSideNodeOffset>("Passage Side Node Offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_DoorSideDir>("Door side dir"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_PassageSideDir>("Passage side dir"));
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetSpriteTexture, &E::SetSpriteTexture>(
        "Sprite Texture", Vek::Texture::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_HighlightSprite>("Highlight Sprite"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_HighlightColor>("Highlight Sprite Color"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_HighlightScale>("Hilight Sprite Scale"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_HighlightPos>("Hilight Sprite Pos"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_ClosedSprite>("Closed Door Sprite"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_ClosedPos>("Closed Door Sprite Pos"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_ArrowOffset>("Arrow Sprite Offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_FlipArrow>("Flip Arrow"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Lock>("Lock"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_LockOffset>("LockOffset"));
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetMoveOffset, &E::SetMoveOffset>("Move Offset"));
}

void RegisterMagicalDoorProps(Vek::CppClass* c) {
    using E = KryMagicalDoorElement;
    AddPosition<E>(c);
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_DoorSideNodeOffset>("Door Side Node Offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_PassageSideNodeOffset>("Passage Side Node Offset"));
}

// The field is inherited, and in C++ the type of a pointer to an inherited member names the base
// class. That is why E and KryPointElement are given separately here, while AddPosition takes
// &E::m_Position.
template <class E>
void RegisterPointProps(Vek::CppClass* c) {
    KryAddFieldProp<E, &KryPointElement::m_Position>(c, "Position");
}

void RegisterRemoverProps(Vek::CppClass* c) {
    using E = KryMonsterRemoverElement;
    RegisterPointProps<E>(c);
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Radius>("Radius"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_BossesToo>("Bosses Too"));
}

// A plain object of the class at the point: radius and flags set.
template <class T>
Vek::RefPtr<KryDungObj> PlainObject(f32 x, f32 y, f32 radius, u32 flags) {
    Vek::RefPtr<KryDungObj> o(new T());
    o->SetPos(x, y);
    o->m_Radius = radius;
    // Assigns the whole word and so replaces any flags the constructor of T set. A caller has to
    // pass the complete set.
    o->m_Flags = flags;
    return o;
}

void RegisterObjPropProps(Vek::CppClass* c) {
    using E = KryObjPropElement;
    AddPosition<E>(c);
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Type>("Type"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Direction>("Direction"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_OpenConsumed>("Open / Consumed"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_CollideWithWalls>("Collide with walls"));
}

// Stores a texture as a presence mark and its resource name, not as image data. On saving, the
// work ends after the name. On loading, the name is looked up in the texture manager and the
// result replaces the field.
void TextureField(Vek::BlockIO& io, Vek::RefPtr<Vek::Texture>& texture) {
    bool present = texture.Get() != nullptr;
    VekString name = texture ? texture->GetName() : VekString();
    io.OptionalString(present, name);
    if (!io.Loading() || !io.Ok()) return;
    // Cleared before the presence test, so a record without a texture empties the field instead of
    // keeping the earlier one. A failed read has already returned above and leaves the field as it
    // was.
    texture = nullptr;
    if (!present) return;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(name, true);
    texture = t;
    // GetResource hands over a reference of its own and the RefPtr has just taken a second.
    // Without this release the texture would keep one reference too many and never be freed.
    if (t) t->Release();
}

// The sound of the burning light props, and which of their kinds have it.
constexpr const char* kTorchLoop = "sound_kry\\dung_torch_loop.ogg";
// Takes the element's type number, not the light kind: 30, 33, 35, 37 and 38 become kinds 0, 3, 5,
// 7 and 8 once Instantiate subtracts 30. PrepareFiles and Instantiate both ask here, which keeps
// the prepared file in step with the sound that is created.
bool HasTorchSound(u16 type) { return type == 30 || type == 33 || type == 35 || type == 37 || type == 38; }

// Passing false removes the wall collision flag before the builder sees the object. Passing true
// does not set it: the object then keeps whatever its constructor or setup chose.
void Register(KryLevelGeometryBuilder* context, KryDungObj* obj, Vek::Object* element, bool collideWithWalls = true) {
    if (!collideWithWalls) obj->m_Flags &= ~u32(kDungObjCollideWalls);
    context->RegisterElementObj(obj, element);
}

}  // namespace

// Register has internal linkage, so this wrapper is what element classes in other source files can
// call to get the same flag handling.
void KryRegisterElementObj(KryLevelGeometryBuilder* context, KryDungObj* obj, Vek::Object* element,
                           bool collideWithWalls) {
    Register(context, obj, element, collideWithWalls);
}

void KryElementTextureField(Vek::BlockIO& io, Vek::RefPtr<Vek::Texture>& texture) { TextureField(io, texture); }

// The entrance and the point elements name KryTilesetElement as their base here, although in C++
// they derive from KryStairsElement and KryPointElement. The fields of those classes in between
// are therefore registered by the Props function of each concrete class; a new point element needs
// its own RegisterPointProps.
VEK_IMPLEMENT_CLASS(
    KryMonsterElement, "KryMonsterElement",
    Vek::ClassSpec<KryMonsterElement>().ByName().Stored().Props(&RegisterMonsterProps).Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(
    KryEntranceElement, "KryEntranceElement",
    Vek::ClassSpec<KryEntranceElement>().ByName().Stored().Props(&RegisterEntranceProps).Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(
    KryDoorElement, "KryDoorElement",
    Vek::ClassSpec<KryDoorElement>().ByName().Stored().Props(&RegisterDoorProps).Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(KryMagicalDoorElement, "KryMagicalDoorElement",
                    Vek::ClassSpec<KryMagicalDoorElement>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterMagicalDoorProps)
                        .Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(KryHellReservationElement, "KryHellReservationElement",
                    Vek::ClassSpec<KryHellReservationElement>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterPointProps<KryHellReservationElement>)
                        .Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(KryPopeReservationElement, "KryPopeReservationElement",
                    Vek::ClassSpec<KryPopeReservationElement>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterPointProps<KryPopeReservationElement>)
                        .Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(KryTerminatorElement, "KryTerminatorElement",
                    Vek::ClassSpec<KryTerminatorElement>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterPointProps<KryTerminatorElement>)
                        .Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(
    KryMonsterRemoverElement, "KryMonsterRemoverElement",
    Vek::ClassSpec<KryMonsterRemoverElement>().ByName().Stored().Props(&RegisterRemoverProps).Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(
    KryObjPropElement, "KryObjPropElement",
    Vek::ClassSpec<KryObjPropElement>().ByName().Stored().Props(&RegisterObjPropProps).Base<KryTilesetElement>())

s8 KryMirrorDirection16(s8 direction) {
    // A negative direction is a marker, not an angle: a monster with one draws its direction at
    // random. It has to survive mirroring unchanged.
    if (direction < 0) return direction;
    // Mirrors left and right on a circle of 16 steps. Directions 2 and 10 lie on the axis and
    // stay, 0 and 4 swap, and 6 becomes 14. Starting from 20 rather than 4 keeps the difference
    // positive, since the remainder is at most 15. Applied twice, it gives back any direction from
    // 0 to 15.
    return s8((20 - (direction % 16)) % 16);
}

// The builder's offset is added first and the vertical scale is applied to the sum, for y only.
// With position (10, 20), offset (100, 200) and scale 0.5 the result is (110, 110). Without a
// tileset the scale is 1.
Vek::Point2D_f32 KryElementWorldPoint(KryLevelGeometryBuilder* context, Vek::Point2D_s32 p) {
    const KryTileset* tileset = KryTilesetElement::ContextTileset(context);
    const f32 scale = tileset ? tileset->GetVerticalScale() : 1.0f;
    return {f32(p.m_X + context->m_OffsetX), f32(p.m_Y + context->m_OffsetY) * scale};
}

// ---- monster ------------------------------------------------------------------------

KryMonsterElement::KryMonsterElement(const VekString& name) : KryTilesetElement(name) {}

// The order of the calls is the record layout, for reading and writing alike, so a new field
// belongs at the end behind a higher version. Fields are filled directly in the element, so a load
// that returns false may leave it partly overwritten.
bool KryMonsterElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = 3;
    if (!io.Ok() || !io.Version(3, 0, 3, &version)) return false;
    KryRecordIO::Point(io, m_Position);
    // The signed direction travels as an unsigned byte and is cast back afterwards: -1 is stored
    // as 255 and returns as -1.
    u8 direction = u8(m_Direction);
    io.S32(m_Type).U8(direction);
    m_Direction = s8(direction);
    // Records of versions 0 and 1 end before this byte and those of version 2 before the next
    // field. The members missing from an older record keep the values they had.
    if (version >= 2) {
        u8 boss = u8(m_BossLevel);
        io.U8(boss);
        m_BossLevel = s8(boss);
    }
    if (version >= 3) io.S16(m_RescaleLevelRef);
    return io.Ok();
}

void KryMonsterElement::Instantiate(KryLevelGeometryBuilder* context) {
    // A builder without a tileset is accepted. One that has a tileset must also have an active
    // one, or the element makes nothing. The other Instantiate methods start with the same test.
    if (!context || (ContextTileset(context) && !ActiveTileset(context))) return;
    Vek::RefPtr<KryMonsterObj> monster(new KryMonsterObj());
    // A fixed direction uses no draw here, while a negative one takes the low four bits of a word,
    // giving 0 to 15. Setting a direction on an element therefore also shifts the draws that
    // follow.
    const u8 direction = m_Direction >= 0 ? u8(m_Direction) : u8(context->m_Random->Next() & 0x0F);
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    const bool boss = m_BossLevel > 0;
    // Only a positive boss level counts as a boss; zero and negative values are passed on as 0.
    // For a boss, -100 takes the place of the element's rescale reference, so that field has no
    // effect on bosses.
    monster->Init(m_Type, direction, *context->m_Random, 0, false, boss ? u8(m_BossLevel) : 0,
                  boss ? -100 : m_RescaleLevelRef, false, p.m_X, p.m_Y);
    Register(context, monster.Get(), this);
}

// ---- entrance -----------------------------------------------------------------------

void KryStairsElement::SerializeStairs(Vek::BlockIO& io, u8 version) {
    KryRecordIO::Point(io, m_Position);
    KryRecordIO::Point(io, m_NodeOffset);
    io.U8(m_Type).U8(m_StartingDir);
    // A version 1 record stops after the type and direction. The polygon and sprite fields then
    // keep their present values.
    if (version < 2) return;
    KryRecordIO::Points(io, m_Polygon, false);
    for (const Vek::Point2D_s32& q : m_Polygon) KryRecordIO::CheckPoint(io, q);
    io.U32(m_Sprite).F32(m_SpriteScale.m_X).F32(m_SpriteScale.m_Y);
    KryRecordIO::Point(io, m_SpritePos);
    io.ColorValue(m_SpriteColor);
    TextureField(io, m_SpriteTexture);
}

// Reflects the element about the vertical axis by negating x values. The polygon, node offset and
// sprite position are relative to the element's position, so each is negated on its own, and the
// negative x scale flips the sprite itself.
void KryStairsElement::Mirror() {
    m_Position.m_X = -m_Position.m_X;
    m_NodeOffset.m_X = -m_NodeOffset.m_X;
    for (Vek::Point2D_s32& q : m_Polygon) q.m_X = -q.m_X;
    m_SpritePos.m_X = -m_SpritePos.m_X;
    m_SpriteScale.m_X = -m_SpriteScale.m_X;
    // The mask keeps the value in 0 to 15, so the cast to s8 cannot turn it negative and reach the
    // branch that skips mirroring.
    m_StartingDir = u8(KryMirrorDirection16(s8(m_StartingDir & 0x0F)));
}

KryEntranceElement::KryEntranceElement(const VekString& name) : KryStairsElement(name) {}

bool KryEntranceElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = 3;
    if (!io.Ok() || !io.Version(3, 1, 3, &version)) return false;
    // The stairs part receives the version of the entrance record, since it has no version byte of
    // its own. Raising the entrance version must therefore keep the test for 2 in SerializeStairs
    // valid.
    SerializeStairs(io, version);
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
    // The polygon's origin is given in whole units with the builder's offset but without the
    // vertical scale, unlike the point p passed to Setup.
    entrance->SetHitPolygon(m_Polygon, m_Position.m_X + context->m_OffsetX, m_Position.m_Y + context->m_OffsetY);
    entrance->m_NodeOffset = m_NodeOffset;
    Register(context, entrance.Get(), this);
}

// ---- doors --------------------------------------------------------------------------

KryDoorElement::KryDoorElement(const VekString& name) : KryTilesetElement(name) {}

bool KryDoorElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = 3;
    // Versions 1 and 2 are read with the same layout; only version 3 adds the lock and its offset.
    if (!io.Ok() || !io.Version(3, 1, 3, &version)) return false;
    KryRecordIO::Point(io, m_Position);
    KryRecordIO::Point(io, m_DoorSideNodeOffset);
    KryRecordIO::Point(io, m_PassageSideNodeOffset);
    io.U8(m_DoorSideDir).U8(m_PassageSideDir);
    KryRecordIO::Points(io, m_Polygon, false);
    for (const Vek::Point2D_s32& q : m_Polygon) KryRecordIO::CheckPoint(io, q);
    io.U32(m_HighlightSprite).F32(m_HighlightScale.m_X).F32(m_HighlightScale.m_Y);
    KryRecordIO::Point(io, m_HighlightPos);
    io.ColorValue(m_HighlightColor).U32(m_ClosedSprite);
    KryRecordIO::Point(io, m_ClosedPos);
    TextureField(io, m_SpriteTexture);
    io.Bool(m_FlipArrow);
    KryRecordIO::Point(io, m_ArrowOffset);
    if (version >= 3) {
        io.Bool(m_Lock);
        KryRecordIO::Point(io, m_LockOffset);
    }
    return io.Ok();
}

void KryDoorElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || (ContextTileset(context) && !ActiveTileset(context))) return;
    Vek::RefPtr<KryDoorObj> door(new KryDoorObj());
    // Drawn even for a locked door, so that turning the lock on or off does not shift the draws of
    // the elements after it.
    const u32 r = context->m_Random->Next();
    // The remainder runs from 0 to 100 and 81 to 100 open the door: 20 of 101 values, or about one
    // unlocked door in five. A locked door starts closed.
    const bool startsOpen = !m_Lock && r % 101 > 80;
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    door->Setup(m_DoorSideDir, m_PassageSideDir, m_HighlightSprite, m_SpriteTexture.Get(), m_HighlightColor,
                m_ClosedSprite, startsOpen, m_FlipArrow, m_Lock ? 2.0f : -2.0f, p.m_X, p.m_Y, m_HighlightScale.m_X,
                m_HighlightScale.m_Y, m_HighlightPos.m_X, m_HighlightPos.m_Y, m_ClosedPos.m_X, m_ClosedPos.m_Y,
                m_ArrowOffset.m_X, m_ArrowOffset.m_Y, m_LockOffset.m_X, m_LockOffset.m_Y);
    door->SetHitPolygon(m_Polygon, m_Position.m_X + context->m_OffsetX, m_Position.m_Y + context->m_OffsetY);
    door->m_NodeOffsets[0] = m_DoorSideNodeOffset;
    door->m_NodeOffsets[1] = m_PassageSideNodeOffset;
    Register(context, door.Get(), this);
}

// Besides negating the x values, this flips the arrow switch and mirrors both side directions.
// Doing it twice restores the arrow, and the directions too if they were within 0 to 15.
void KryDoorElement::Mirror() {
    for (Vek::Point2D_s32* q :
         {&m_Position, &m_DoorSideNodeOffset, &m_PassageSideNodeOffset, &m_HighlightPos, &m_ClosedPos, &m_ArrowOffset})
        q->m_X = -q->m_X;
    for (Vek::Point2D_s32& q : m_Polygon) q.m_X = -q.m_X;
    m_HighlightScale.m_X = -m_HighlightScale.m_X;
    m_FlipArrow = !m_FlipArrow;
    m_DoorSideDir = u8(KryMirrorDirection16(s8(m_DoorSideDir & 0x0F)));
    m_PassageSideDir = u8(KryMirrorDirection16(s8(m_PassageSideDir & 0x0F)));
}

// Moves the anchor while everything attached to it stays where it was: the position gains d and
// each relative point loses it. With position x 100, a node offset of 30 and d of 10, they become
// 110 and 20, and the sum stays 130. The value is a step, not a target, so setting the same offset
// again moves the anchor again.
void KryDoorElement::SetMoveOffset(const Vek::Point2D_s32& d) {
    m_Position.m_X += d.m_X;
    m_Position.m_Y += d.m_Y;
    for (Vek::Point2D_s32* q : {&m_DoorSideNodeOffset, &m_PassageSideNodeOffset, &m_HighlightPos, &m_ClosedPos,
                                &m_ArrowOffset, &m_LockOffset}) {
        q->m_X -= d.m_X;
        q->m_Y -= d.m_Y;
    }
    for (Vek::Point2D_s32& q : m_Polygon) {
        q.m_X -= d.m_X;
        q.m_Y -= d.m_Y;
    }
}

KryMagicalDoorElement::KryMagicalDoorElement(const VekString& name) : KryTilesetElement(name) {}

bool KryMagicalDoorElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    // No version is taken back, because versions 1 to 3 are all read with the same three points.
    if (!io.Ok() || !io.Version(3, 1, 3)) return false;
    KryRecordIO::Point(io, m_Position);
    KryRecordIO::Point(io, m_DoorSideNodeOffset);
    KryRecordIO::Point(io, m_PassageSideNodeOffset);
    return io.Ok();
}

void KryMagicalDoorElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || (ContextTileset(context) && !ActiveTileset(context))) return;
    Vek::RefPtr<KryMagicalDoorObj> door(new KryMagicalDoorObj());
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    door->m_X = p.m_X;
    door->m_Y = p.m_Y;
    door->m_NodeOffsets[0] = m_DoorSideNodeOffset;
    door->m_NodeOffsets[1] = m_PassageSideNodeOffset;
    Register(context, door.Get(), this);
}

// ---- point elements -------------------------------------------------------------------

KryPointElement::KryPointElement(const VekString& name) : KryTilesetElement(name) {}

// Common record of the point elements: the base, the version, the position, then whatever
// SerializeFields adds. The version is passed on so that a class with its own fields can tell
// older records apart.
bool KryPointElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = PointVersion();
    if (!io.Ok() || !io.Version(PointVersion(), PointMinVersion(), PointVersion(), &version)) return false;
    KryRecordIO::Point(io, m_Position);
    SerializeFields(io, version);
    return io.Ok();
}

// Handles the guard and the world point for the point elements, which supply only MakeObject. A
// null result is allowed and registers nothing.
void KryPointElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || (ContextTileset(context) && !ActiveTileset(context))) return;
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    if (Vek::RefPtr<KryDungObj> o = MakeObject(context, p.m_X, p.m_Y)) Register(context, o.Get(), this);
}

Vek::RefPtr<KryDungObj> KryHellReservationElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    return PlainObject<KryHellReervationObj>(x, y, 40.0f, 0x4901);
}

Vek::RefPtr<KryDungObj> KryPopeReservationElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    return PlainObject<KryPopeReervationObj>(x, y, 40.0f, 0x4901);
}

// The texture is fetched when the element is constructed, not when it is instantiated, and
// m_Texture holds it from then on. The release gives back the reference that came with
// GetResource, as in TextureField.
KryTerminatorElement::KryTerminatorElement(const VekString& name) : KryPointElement(name) {
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\hell.tex"), true);
    m_Texture = t;
    if (t) t->Release();
}

KryTerminatorElement::~KryTerminatorElement() = default;

Vek::RefPtr<KryDungObj> KryTerminatorElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> o(new KryTerminatorObj());
    o->SetPos(x, y);
    return o;
}

Vek::RefPtr<KryDungObj> KryMonsterRemoverElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> o = PlainObject<KryMonsterRemoverObj>(x, y, m_Radius, 0x40940);
    // The cast is valid because PlainObject has just created exactly this type. The switch has to
    // be set here, as PlainObject knows only the fields of the common base.
    static_cast<KryMonsterRemoverObj*>(o.Get())->m_BossesToo = m_BossesToo;
    return o;
}

// ---- object properties --------------------------------------------------------------

KryObjPropElement::KryObjPropElement(const VekString& name) : KryTilesetElement(name) {}

bool KryObjPropElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = 3;
    if (!io.Ok() || !io.Version(3, 1, 3, &version)) return false;
    KryRecordIO::Point(io, m_Position);
    // Version 1 kept the type in one byte, which cannot hold numbers such as 400 or 500. Later
    // versions store 16 bits, and an old value is widened into the same member.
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

// Prepares the container sheet or the torch loop ahead of Instantiate. The type bounds here have
// to follow those there; types outside the two groups prepare nothing, and a container type
// without a sheet is skipped.
void KryObjPropElement::PrepareFiles() const {
    if (m_Type <= 20) {
        if (const char* sheet = KryContainerObj::SheetOf(u8(m_Type))) Vek::PrepareTextureFiles(sheet);
    } else if (HasTorchSound(m_Type)) {
        Vek::Sound::PrepareFile(kTorchLoop);
    }
}

// The type number selects an object class by range, and the distance from the start of the range
// is the kind within it: 107 is prize stand kind 7, 272 is fountain kind 22. The ranges must not
// overlap, as the first match wins. Containers start at 0 and use the type unchanged.
void KryObjPropElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || (ContextTileset(context) && !ActiveTileset(context))) return;
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    Vek::RandomEngine& random = *context->m_Random;
    const u16 t = m_Type;
    if (t <= 20) {
        Vek::RefPtr<KryContainerObj> o(new KryContainerObj());
        o->Setup(u8(t), random, m_Direction, m_OpenConsumed, p.m_X, p.m_Y);
        Register(context, o.Get(), this, m_CollideWithWalls);
    } else if (t == 21) {
        Vek::RefPtr<KryCursedChestObj> o(new KryCursedChestObj());
        o->Init(u8(m_Direction), m_OpenConsumed, p.m_X, p.m_Y);
        Register(context, o.Get(), this, m_CollideWithWalls);
    } else if (t >= 30 && t <= 38) {
        Vek::RefPtr<KryLightPropObj> o(new KryLightPropObj());
        // The light receives the open or consumed switch inverted, unlike the other props that
        // take it.
        o->Init(u8(t - 30), random, m_Direction, !m_OpenConsumed, p.m_X, p.m_Y);
        Register(context, o.Get(), this, m_CollideWithWalls);
        // A torch makes a second object, so one element can register two. The sound sits at the
        // same point and is registered without the wall switch, which leaves its flags as they
        // are.
        if (HasTorchSound(t)) {
            Vek::RefPtr<KrySoundObj> sound(new KrySoundObj());
            sound->Init(1.0f, kTorchLoop, true, true, 10.0f, 3.0f, p.m_X, p.m_Y);
            sound->m_Pitch = 1.0f;
            sound->SetPos(p.m_X, p.m_Y);
            Register(context, sound.Get(), this);
        }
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
    } else if (t >= 400 && t <= 402) {
        Vek::RefPtr<KryColumnObj> o(new KryColumnObj());
        o->Init(u8(t - 400), random, p.m_X, p.m_Y);
        Register(context, o.Get(), this, m_CollideWithWalls);
    } else if (t == 500) {
        Vek::RefPtr<KryArchUrnObj> o(new KryArchUrnObj());
        o->Init(p.m_X, p.m_Y, random);
        Register(context, o.Get(), this, m_CollideWithWalls);
    } else {
        // Numbers in the gaps, such as 22 to 29 or 39 to 99, end here: a warning is logged,
        // nothing is registered, and the level goes on without the prop.
        Vek::Log(Vek::kLogWarning, "Prop type not yet implemented...");
    }
}
