/*
 * Turns the elements placed in a room into dungeon objects and reads or writes their records. Most
 * classes supply two hooks: SerializeFields for their own part of the record, and MakeObject,
 * which builds the object for the position it is handed. KryErectusElement instead does its whole
 * serialization and instantiation itself. Additional points of an element pass through
 * KryElementWorldPoint, the same conversion for all, but some are stored as offsets from
 * m_Position and others are not, which matters when an element is moved.
 */
#include "game/generation/kry_room_elements.h"

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_record_io.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/quests/kry_quest_objects.h"
#include "game/spells/kry_hell_objects.h"
#include "game/spells/kry_spell_objects.h"

namespace {

// The field belongs to KryPointElement, so E has to derive from it; E is the class the property is
// registered for.
template <class E>
void AddPosition(Vek::CppClass* c) {
    KryAddFieldProp<E, &KryPointElement::m_Position>(c, "Position");
}

void RegisterCookPotProps(Vek::CppClass* c) {
    using E = KryCookPotElement;
    AddPosition<E>(c);
    KryAddFieldProp<E, &E::m_Consumed>(c, "Consumed");
}

void RegisterTutorialProps(Vek::CppClass* c) {
    using E = KryTutorialElement;
    AddPosition<E>(c);
    KryAddFieldProp<E, &E::m_TutorialId>(c, "Tutorial ID");
}

void RegisterDialogueProps(Vek::CppClass* c) {
    using E = KryDialogueElement;
    AddPosition<E>(c);
    KryAddFieldProp<E, &E::m_Text>(c, "Text");
    KryAddFieldProp<E, &E::m_TextArcher>(c, "TextArcher");
    KryAddFieldProp<E, &E::m_TextMage>(c, "TextMage");
    KryAddFieldProp<E, &E::m_Audio>(c, "Audio");
    KryAddFieldProp<E, &E::m_AudioArcher>(c, "Audio Archer");
    KryAddFieldProp<E, &E::m_AudioMage>(c, "Audio Mage");
}

void RegisterCookQuestProps(Vek::CppClass* c) {
    using E = KryCookQuestCtrlElement;
    AddPosition<E>(c);
    KryAddFieldProp<E, &E::m_Staircase>(c, "Staircase position");
    KryAddFieldProp<E, &E::m_Angel>(c, "Angel position");
}

void RegisterArchdemonIntroProps(Vek::CppClass* c) {
    using E = KryArchdemonIntroCtrlElement;
    AddPosition<E>(c);
    // An offset from Position, unlike the staircase of the cook quest, which is a tile coordinate
    // of its own.
    KryAddFieldProp<E, &E::m_TriggerPos>(c, "TriggerPos");
    KryAddFieldProp<E, &E::m_Type>(c, "Type");
}

void RegisterSarcoProps(Vek::CppClass* c) {
    using E = ArchdemonSarcoCtrlElement;
    AddPosition<E>(c);
    KryAddFieldProp<E, &E::m_TriggerPos>(c, "TriggerPos");
    KryAddFieldProp<E, &E::m_DoorPos>(c, "Door pos");
}

void RegisterObeliskProps(Vek::CppClass* c) {
    using E = ArchdemonObeliskCtrlElement;
    AddPosition<E>(c);
    KryAddFieldProp<E, &E::m_DoorPos>(c, "Door pos");
    KryAddFieldProp<E, &E::m_Type>(c, "Type");
}

// Shared by both hell wall classes. The side flag comes from KryArenaWallElement and the node from
// KryHellWallElement, so E has to derive from the latter.
template <class E>
void RegisterHellWallProps(Vek::CppClass* c) {
    AddPosition<E>(c);
    KryAddFieldProp<E, &KryArenaWallElement::m_Left>(c, "Left");
    KryAddFieldProp<E, &KryHellWallElement::m_NodePos>(c, "NodePos");
}

// A pope wall has the side flag but no node point, so it cannot use the hell wall registration.
void RegisterPopeWallProps(Vek::CppClass* c) {
    using E = KryPopeWallElement;
    AddPosition<E>(c);
    KryAddFieldProp<E, &KryArenaWallElement::m_Left>(c, "Left");
}

// Shared by rocks and columns, whose three fields are all declared in KryHellWallRockElement.
template <class E>
void RegisterRockProps(Vek::CppClass* c) {
    AddPosition<E>(c);
    KryAddFieldProp<E, &KryHellWallRockElement::m_Sprite>(c, "Sprite");
    KryAddFieldProp<E, &KryHellWallRockElement::m_Shadow>(c, "Shadow");
    KryAddFieldProp<E, &KryHellWallRockElement::m_Stage>(c, "Stage");
}

void RegisterDoorFxProps(Vek::CppClass* c) {
    using E = KryHellDoorFxElement;
    AddPosition<E>(c);
    KryAddFieldProp<E, &E::m_DoorPosition>(c, "Door Position");
    KryAddFieldProp<E, &E::m_FX>(c, "FX");
}

// Elements with Position only.
template <class E>
void RegisterPositionOnly(Vek::CppClass* c) {
    AddPosition<E>(c);
}

Vek::Point2D_s32 Plus(Vek::Point2D_s32 a, Vek::Point2D_s32 b) { return {a.m_X + b.m_X, a.m_Y + b.m_Y}; }

// Position plus the tile's offset, unscaled.
Vek::Point2D_f32 Base(KryLevelGeometryBuilder* context, Vek::Point2D_s32 position) {
    // Added as integers and converted afterwards: position 30 in a tile at offset 100 gives 130.
    // The walls and the cook door take this value along with their polygon.
    return {f32(position.m_X + context->m_OffsetX), f32(position.m_Y + context->m_OffsetY)};
}

// The point count is stored in 32 bits here. The coordinate check acts only on loading, so writing
// a polygon passes through it unchanged.
void PolygonField(Vek::BlockIO& io, std::vector<Vek::Point2D_s32>& polygon) {
    KryRecordIO::Points(io, polygon, false);
    for (const Vek::Point2D_s32& q : polygon) KryRecordIO::CheckPoint(io, q);
}

// Makes a T but returns it as the base type. Callers that need T's own fields cast it back
// statically, which is valid only with the same T they asked for.
template <class T>
Vek::RefPtr<KryDungObj> At(f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> o(new T());
    o->SetPos(x, y);
    return o;
}

}  // namespace

// The type's name is also its registered name, so renaming a class changes both. KryTilesetElement
// is given as the base for each of them, even where the C++ class derives from another element,
// such as the stairs element.
#define KRY_ROOM_ELEMENT(Type, RegisterFn) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().ByName().Stored().Props(&RegisterFn).Base<KryTilesetElement>())

KRY_ROOM_ELEMENT(KryErectusElement, KryStairsElement::RegisterStairsProps<KryErectusElement>)
KRY_ROOM_ELEMENT(KryCookPotElement, RegisterCookPotProps)
KRY_ROOM_ELEMENT(KryTutorialElement, RegisterTutorialProps)
KRY_ROOM_ELEMENT(KryDialogueElement, RegisterDialogueProps)
KRY_ROOM_ELEMENT(KryCookQuestCtrlElement, RegisterCookQuestProps)
KRY_ROOM_ELEMENT(KryCookDoorCtrlElement, RegisterPositionOnly<KryCookDoorCtrlElement>)
KRY_ROOM_ELEMENT(KryCookLockdownCtrlElement, RegisterPositionOnly<KryCookLockdownCtrlElement>)
KRY_ROOM_ELEMENT(KryPopeIntroCtrlElement, RegisterPositionOnly<KryPopeIntroCtrlElement>)
KRY_ROOM_ELEMENT(KryArchdemonIntroCtrlElement, RegisterArchdemonIntroProps)
KRY_ROOM_ELEMENT(ArchdemonSarcoCtrlElement, RegisterSarcoProps)
KRY_ROOM_ELEMENT(ArchdemonSarcoUndeadCtrlElement, RegisterPositionOnly<ArchdemonSarcoUndeadCtrlElement>)
KRY_ROOM_ELEMENT(ArchdemonObeliskCtrlElement, RegisterObeliskProps)
KRY_ROOM_ELEMENT(KryHellWallElement, RegisterHellWallProps<KryHellWallElement>)
KRY_ROOM_ELEMENT(KryHellWall2Element, RegisterHellWallProps<KryHellWall2Element>)
KRY_ROOM_ELEMENT(KryPopeWallElement, RegisterPopeWallProps)
KRY_ROOM_ELEMENT(KryHellWallRockElement, RegisterRockProps<KryHellWallRockElement>)
KRY_ROOM_ELEMENT(KryHellWallColumnElement, RegisterRockProps<KryHellWallColumnElement>)
KRY_ROOM_ELEMENT(KryHellDoorFxElement, RegisterDoorFxProps)

// ---- portal statue ------------------------------------------------------------------

KryErectusElement::KryErectusElement(const VekString& name) : KryStairsElement(name) { m_Type = 0; }

// The base record comes before the version here, whereas KryRefPointElement starts with its
// version. Swapping the two would misread existing records.
bool KryErectusElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = 2;
    if (!io.Ok() || !io.Version(2, 1, 2, &version)) return false;
    // Versions 1 and 2 are both accepted, and the number is handed on so that the stairs part can
    // tell their layouts apart.
    SerializeStairs(io, version);
    return io.Ok();
}

void KryErectusElement::Instantiate(KryLevelGeometryBuilder* context) {
    // Skipped only when the context has a tileset that is not active. Without any tileset the
    // object is still made.
    if (!context || (ContextTileset(context) && !ActiveTileset(context))) return;
    Vek::RefPtr<KryErectusObj> erectus(new KryErectusObj());
    const Vek::Point2D_f32 p = KryElementWorldPoint(context, m_Position);
    erectus->m_Direction = m_StartingDir;
    erectus->Init(m_Type, 0, m_Sprite, m_SpriteTexture.Get(), p.m_X, p.m_Y, m_SpritePos.m_X, m_SpritePos.m_Y);
    // The hit polygon is given the unscaled integer position, tile offset included, while Init
    // above received the converted world point.
    erectus->SetHitPolygon(m_Polygon, m_Position.m_X + context->m_OffsetX, m_Position.m_Y + context->m_OffsetY);
    erectus->m_NodeOffset = m_NodeOffset;
    // Registered last, so the context receives the object with its polygon and node offset already
    // set.
    KryRegisterElementObj(context, erectus.Get(), this);
}

// ---- cook pot, tutorials, dialogues ---------------------------------------------------------

Vek::RefPtr<KryDungObj> KryCookPotElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    Vek::RefPtr<KryCookPot> pot(new KryCookPot());
    pot->Setup(150.0f, m_Consumed, x, y);
    // The second reference is taken while the first still holds the object, so it stays alive
    // through the change of type.
    return Vek::RefPtr<KryDungObj>(pot.Get());
}

Vek::RefPtr<KryDungObj> KryTutorialElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    // The object is created by class name and set up through an interface, so the concrete class
    // is not needed here.
    Vek::RefPtr<KryDungObj> o = KryCreateDungObj(KryClassName::kTutorial);
    KryITutorialPickup* pickup = KryAs<KryITutorialPickup>(o.Get());
    // An object that lacks the interface is dropped and an empty pointer returned, so no pickup
    // without a tutorial id gets out.
    if (!pickup) return {};
    pickup->SetTutorialId(m_TutorialId);
    o->SetPos(x, y);
    return o;
}

Vek::RefPtr<KryDungObj> KryDialogueElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> o = KryCreateDungObj(KryClassName::kDialogueTrigger);
    KryIDialogueTrigger* trigger = KryAs<KryIDialogueTrigger>(o.Get());
    if (!trigger) return {};
    // All six strings are handed over together; no choice between the variants is made at this
    // point.
    trigger->SetLines(m_Text, m_TextArcher, m_TextMage, m_Audio, m_AudioArcher, m_AudioMage);
    o->SetPos(x, y);
    return o;
}

void KryDialogueElement::SerializeFields(Vek::BlockIO& io, u8 version) {
    // The record keeps audio before text, the reverse of the order SetLines takes them in.
    io.String(m_Audio).String(m_Text);
    // Version 1 records end after the first two strings. Loading one leaves the four variant
    // strings as they were.
    if (version >= 2) io.String(m_AudioArcher).String(m_AudioMage).String(m_TextArcher).String(m_TextMage);
}

// ---- quest rooms ------------------------------------------------------------------

Vek::RefPtr<KryDungObj> KryCookQuestCtrlElement::MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) {
    Vek::RefPtr<KryCookQuestCtrlObj> o(new KryCookQuestCtrlObj());
    o->m_X = x;
    o->m_Y = y;
    // Converted without adding m_Position, so the staircase is a coordinate within the tile and
    // not an offset from the element.
    o->m_StaircasePos = KryElementWorldPoint(context, m_Staircase);
    o->m_AngelPos = KryElementWorldPoint(context, m_Angel);
    return Vek::RefPtr<KryDungObj>(o.Get());
}

void KryCookQuestCtrlElement::Translate(s32 dx, s32 dy) {
    KryPointElement::Translate(dx, dy);
    // Moving m_Position does not carry the staircase along, so it is shifted here: a move by (5,
    // 0) takes it from (20, 8) to (25, 8).
    m_Staircase.m_X += dx;
    m_Staircase.m_Y += dy;
}

void KryCookQuestCtrlElement::SerializeFields(Vek::BlockIO& io, u8 version) {
    KryRecordIO::Point(io, m_Staircase);
    // Present from version 2 on; an older record leaves the value the element already had.
    if (version >= 2) KryRecordIO::Point(io, m_Angel);
}

Vek::RefPtr<KryDungObj> KryCookDoorCtrlElement::MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) {
    Vek::RefPtr<KryCookDoorCtrlObj> o(new KryCookDoorCtrlObj());
    // The position is passed in two forms: x and y as handed in, and the unscaled tile position
    // that goes with the polygon.
    o->Setup(m_Polygon, context, x, y, Base(context, m_Position));
    return Vek::RefPtr<KryDungObj>(o.Get());
}

void KryCookDoorCtrlElement::SerializeFields(Vek::BlockIO& io, u8) { PolygonField(io, m_Polygon); }

Vek::RefPtr<KryDungObj> KryCookLockdownCtrlElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    return At<KryCookLockdownCtrlObj>(x, y);
}

Vek::RefPtr<KryDungObj> KryPopeIntroCtrlElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    return At<KryPopeIntroCtrlObj>(x, y);
}

Vek::RefPtr<KryDungObj> KryArchdemonIntroCtrlElement::MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> o = At<KryArchdemonIntroCtrlObj>(x, y);
    auto* intro = static_cast<KryArchdemonIntroCtrlObj*>(o.Get());
    // The trigger is an offset: with the element at (100, 40) and TriggerPos (-10, 5), the point
    // (90, 45) is converted. Moving the element therefore moves its trigger too.
    intro->m_Trigger = KryElementWorldPoint(context, Plus(m_Position, m_TriggerPos));
    intro->m_Type = m_Type;
    return o;
}

void KryArchdemonIntroCtrlElement::SerializeFields(Vek::BlockIO& io, u8) {
    KryRecordIO::Point(io, m_TriggerPos);
    io.S32(m_Type);
}

Vek::RefPtr<KryDungObj> ArchdemonSarcoCtrlElement::MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> o = At<KryArchdemonSarcoCtrlObj>(x, y);
    auto* sarco = static_cast<KryArchdemonSarcoCtrlObj*>(o.Get());
    sarco->m_Trigger = KryElementWorldPoint(context, Plus(m_Position, m_TriggerPos));
    // Both points are offsets from the element, added before the conversion so that the tile
    // offset is counted once.
    sarco->m_Door = KryElementWorldPoint(context, Plus(m_Position, m_DoorPos));
    return o;
}

void ArchdemonSarcoCtrlElement::SerializeFields(Vek::BlockIO& io, u8) {
    KryRecordIO::Point(io, m_TriggerPos);
    KryRecordIO::Point(io, m_DoorPos);
}

Vek::RefPtr<KryDungObj> ArchdemonSarcoUndeadCtrlElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> o = At<KryArchdemonUndeadHeroCtrlObj>(x, y);
    // The search point is the controller's own position, so where the element is placed decides
    // where the search is centred.
    static_cast<KryArchdemonUndeadHeroCtrlObj*>(o.Get())->m_SarcoSearch = {x, y};
    return o;
}

Vek::RefPtr<KryDungObj> ArchdemonObeliskCtrlElement::MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> o = At<KryArchdemonObeliskCtrlObj>(x, y);
    const Vek::Point2D_f32 door = KryElementWorldPoint(context, Plus(m_Position, m_DoorPos));
    static_cast<KryArchdemonObeliskCtrlObj*>(o.Get())->Setup(m_Type, door.m_X, door.m_Y);
    return o;
}

void ArchdemonObeliskCtrlElement::SerializeFields(Vek::BlockIO& io, u8) {
    // The record holds 32 bits but only the low byte is kept, so a stored 258 loads as 2. The
    // local variable serves both directions: on writing it carries the current type out.
    u32 type = m_Type;
    io.U32(type);
    m_Type = u8(type & 0xFF);
    KryRecordIO::Point(io, m_DoorPos);
}

// ---- hell and pope arenas -------------------------------------------------------------

void KryArenaWallElement::SerializeFields(Vek::BlockIO& io, u8 version) {
    PolygonField(io, m_Polygon);
    // Version 1 has 40 more bytes between the polygon and the wall's own fields. Passing over them
    // keeps the fields that follow aligned; on writing, Skip does nothing.
    if (version == 1) KryRecordIO::Skip(io, 10 * 4);
    // The fields of the derived wall close the record, after the polygon shared by all arena
    // walls.
    SerializeWallFields(io);
}

void KryHellWallElement::SerializeWallFields(Vek::BlockIO& io) {
    // The node comes before the side flag in the record, although the properties are registered
    // the other way round.
    KryRecordIO::Point(io, m_NodePos);
    io.Bool(m_Left);
}

// The node is stored relative to the element, so it follows when m_Position changes.
Vek::Point2D_f32 KryHellWallElement::NodePoint(KryLevelGeometryBuilder* context) const {
    return KryElementWorldPoint(context, Plus(m_Position, m_NodePos));
}

Vek::RefPtr<KryDungObj> KryHellWallElement::MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) {
    Vek::RefPtr<KryHellWallObj> o(new KryHellWallObj());
    const Vek::Point2D_f32 node = NodePoint(context);
    // This wall takes its node in whole units, cut towards zero: 12.7 becomes 12 and -3.5 becomes
    // -3.
    o->Setup(m_Polygon, context, m_Left, x, y, Base(context, m_Position), {s32(node.m_X), s32(node.m_Y)});
    return Vek::RefPtr<KryDungObj>(o.Get());
}

Vek::RefPtr<KryDungObj> KryHellWall2Element::MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) {
    Vek::RefPtr<KryHellWall2Obj> o(new KryHellWall2Obj());
    const Vek::Point2D_f32 node = NodePoint(context);
    // Unlike the first hell wall, this one receives the node with its fraction intact.
    o->Setup(m_Polygon, context, m_Left, x, y, Base(context, m_Position), node.m_X, node.m_Y);
    return Vek::RefPtr<KryDungObj>(o.Get());
}

Vek::RefPtr<KryDungObj> KryPopeWallElement::MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) {
    Vek::RefPtr<KryPopeWallObj> o(new KryPopeWallObj());
    o->Setup(m_Polygon, context, m_Left, x, y, Base(context, m_Position));
    return Vek::RefPtr<KryDungObj>(o.Get());
}

Vek::RefPtr<KryDungObj> KryHellWallRockElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    Vek::RefPtr<KryHellWallRockObj> o(new KryHellWallRockObj());
    o->SetPos(x, y);
    // Radius and flags are the same for every rock made here; only sprite, shadow and stage come
    // from the element.
    o->m_Radius = 40.0f;
    o->m_Flags = 0x1908;
    o->m_Sprite = m_Sprite;
    o->m_Shadow = m_Shadow;
    o->m_Stage = m_Stage;
    return Vek::RefPtr<KryDungObj>(o.Get());
}

Vek::RefPtr<KryDungObj> KryHellWallColumnElement::MakeObject(KryLevelGeometryBuilder*, f32 x, f32 y) {
    Vek::RefPtr<KryHellWallColumnObj> o(new KryHellWallColumnObj());
    // A column reuses the rock's fields but hands them to Setup together with the position,
    // instead of setting them one by one.
    o->Setup(m_Sprite, m_Shadow, m_Stage, x, y);
    return Vek::RefPtr<KryDungObj>(o.Get());
}

Vek::RefPtr<KryDungObj> KryHellDoorFxElement::MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) {
    Vek::RefPtr<KryHellDoorFxObj> o(new KryHellDoorFxObj());
    // The door is an offset from the effect's position, so both points keep their distance when
    // the element is moved.
    const Vek::Point2D_f32 door = KryElementWorldPoint(context, Plus(m_Position, m_DoorPosition));
    o->Setup(m_FX, x, y, door.m_X, door.m_Y);
    return Vek::RefPtr<KryDungObj>(o.Get());
}

void KryHellDoorFxElement::SerializeFields(Vek::BlockIO& io, u8) {
    // The door point precedes the effect name in the record, and it is range-checked on loading
    // like the other points.
    KryRecordIO::Point(io, m_DoorPosition);
    io.String(m_FX);
}
