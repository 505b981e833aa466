/*
 * Implements the elements that hold other elements and decide which of their children get built.
 * Instantiation runs down the tree: a container first checks that it is active in the context's
 * tileset, then passes the same context to the children it picks, by chance, by weight or by the
 * level's channel value. Mirroring, moving, prefab searches and file preparation visit every
 * child, whatever would be picked. Saving shares one group block, to which the derived classes add
 * their own fields.
 */
#include "game/generation/kry_group_element.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_tileset.h"

#include "engine/core/object/property.h"
#include "game/generation/kry_prefab.h"
#include "game/generation/kry_prefab_inst_element.h"
#include "game/generation/kry_record_io.h"

namespace {

void RegisterGroupProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Elements", 0, 0, KryTilesetElement::StaticGetClass()));
}

void RegisterVersionsProps(Vek::CppClass* c) {
    c->AddValueProperty(new Vek::MemberProp<u8>("Channel", Vek::MemberOffset(&KryVersionsElement::m_Channel)));
}

void RegisterClipperProps(Vek::CppClass* c) {
    using E = KryElementClipper;
    c->AddValueProperty(new Vek::MemberProp<Vek::Point2D_s32>("Clip Left-Top", Vek::MemberOffset(&E::m_ClipLeftTop)));
    c->AddValueProperty(
        new Vek::MemberProp<Vek::Point2D_s32>("Clip Right-Bottom", Vek::MemberOffset(&E::m_ClipRightBottom)));
}

void RegisterFunctionProps(Vek::CppClass* c) {
    c->AddValueProperty(new Vek::MemberProp<u8>("Function", Vek::MemberOffset(&KryTileFunction::m_Function)));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGroupElement, "KryGroupElement",
                    Vek::ClassSpec<KryGroupElement>().ByName().Stored().Props(&RegisterGroupProps)
                        .Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(KryElementRandomizer, "KryElementRandomizer",
                    Vek::ClassSpec<KryElementRandomizer>().ByName().Stored().Base<KryGroupElement>())
VEK_IMPLEMENT_CLASS(KryVersionsElement, "KryVersionsElement",
                    Vek::ClassSpec<KryVersionsElement>().ByName().Stored().Props(&RegisterVersionsProps)
                        .Base<KryGroupElement>())
VEK_IMPLEMENT_CLASS(KryElementClipper, "KryElementClipper",
                    Vek::ClassSpec<KryElementClipper>().ByName().Stored().Props(&RegisterClipperProps)
                        .Base<KryGroupElement>())
VEK_IMPLEMENT_CLASS(KryTileFunction, "KryTileFunction",
                    Vek::ClassSpec<KryTileFunction>().ByName().Stored().Props(&RegisterFunctionProps)
                        .Base<KryGroupElement>())

// --- group ----------------------------------------------------------------------

KryGroupElement::KryGroupElement(const VekString& name) : Vek::DynGroupHelper<KryTilesetElement>(name) {
    // The group count comes first, so that the slot for kElementsGroup exists when the child list
    // is attached to it.
    SetGroupCount(1);
    SetGroup(kElementsGroup, &m_Elements);
    m_Elements.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

KryGroupElement::~KryGroupElement() = default;

// Children first, then the base fields, then the version: saved files depend on this order, and
// the derived records embed this block whole.
bool KryGroupElement::SerializeGroup(Vek::BlockIO& io) {
    Vek::DynGroupHelper<KryTilesetElement>::Serialize(io.Serializator());
    SerializeBase(io);
    return io.Version(1, 1, 1);
}

bool KryGroupElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    return SerializeGroup(io);
}

// A group cannot hold itself. A prefab is not stored directly but goes in as an instance of it,
// and an instance that already has a prefab takes the reinsertion path; anything else, including
// an instance without a prefab, is inserted plainly.
VekGroup KryGroupElement::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    if (obj == this) return VEK_GROUP_NONE;
    using Base = Vek::DynGroupHelper<KryTilesetElement>;
    // Both helpers call the base class by name, so the insertion code can add the final object
    // without coming back into this override.
    auto insert = [&](Vek::Object* o, VekGroup g) { return Base::InsertObject(o, g, flags, param); };
    auto remove = [&](Vek::Object* o) { Base::RemoveObject(o, VEK_GROUP_MULTIPLE); };
    if (obj && obj->GetClass() == KryPrefab::StaticGetClass())
        return KryPrefabInsertion::InsertAsInstance(static_cast<KryPrefab*>(obj), obj->GetName(), group, insert,
                                                    remove);
    if (auto* inst = Vek::VekCast<KryPrefabInstElement>(obj); inst && inst->GetPrefab())
        return KryPrefabInsertion::Reinsert(inst, group, false, insert, remove);
    return Base::InsertObject(obj, group, flags, param);
}

// The call is virtual, so nested groups search their own children and a prefab is found at any
// depth.
bool KryGroupElement::References(KryPrefab* prefab) {
    for (KryTilesetElement* e : m_Elements.Members())
        if (e->References(prefab)) return true;
    return false;
}

void KryGroupElement::Mirror() {
    for (KryTilesetElement* e : m_Elements.Members()) e->Mirror();
}

void KryGroupElement::Translate(s32 dx, s32 dy) {
    for (KryTilesetElement* e : m_Elements.Members()) e->Translate(dx, dy);
}

// Children of weight below 1 add nothing, since they may be missing from the level: weights 1 and
// 0.5 with lengths 300 and 200 give 300.
f32 KryGroupElement::GetPathLength() {
    f32 sum = 0.0f;
    for (KryTilesetElement* e : m_Elements.Members())
        if (e->m_Weight >= 1.0f) sum += e->GetPathLength();
    return sum;
}

// --- randomizer -------------------------------------------------------------------

KryElementRandomizer::KryElementRandomizer(const VekString& name) : KryGroupElement(name) {}

bool KryElementRandomizer::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    return SerializeGroup(io) && io.Version(1, 1, 1);
}

// No sum here, because Instantiate builds at most one child.
f32 KryElementRandomizer::GetPathLength() {
    for (KryTilesetElement* e : m_Elements.Members())
        if (e->m_Weight >= 1.0f) return e->GetPathLength();
    return 0.0f;
}

// --- versions ---------------------------------------------------------------------

KryVersionsElement::KryVersionsElement(const VekString& name) : KryGroupElement(name) {}

// The element's own version byte stands before the group block, as in KryTileFunction, whereas the
// randomizer and the clipper write theirs after it. Making the four alike would break files
// already saved.
bool KryVersionsElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1) || !SerializeGroup(io)) return false;
    io.U8(m_Channel);
    return io.Ok();
}

// --- clipper ----------------------------------------------------------------------

KryElementClipper::KryElementClipper(const VekString& name) : KryGroupElement(name) {}

bool KryElementClipper::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!SerializeGroup(io) || !io.Version(1, 1, 1)) return false;
    // Left, top, right, bottom.
    KryRecordIO::Point(io, m_ClipLeftTop);
    KryRecordIO::Point(io, m_ClipRightBottom);
    return io.Ok();
}

// The edges trade places as they are negated: x from 10 to 50 becomes -50 to -10. Negating each in
// place would leave left greater than right, and Instantiate would then skip the clipping.
void KryElementClipper::Mirror() {
    KryGroupElement::Mirror();
    const s32 left = m_ClipLeftTop.m_X;
    m_ClipLeftTop.m_X = -m_ClipRightBottom.m_X;
    m_ClipRightBottom.m_X = -left;
}

void KryElementClipper::Translate(s32 dx, s32 dy) {
    KryGroupElement::Translate(dx, dy);
    m_ClipLeftTop.m_X += dx;
    m_ClipLeftTop.m_Y += dy;
    m_ClipRightBottom.m_X += dx;
    m_ClipRightBottom.m_Y += dy;
}

// --- tile function ------------------------------------------------------------------

KryTileFunction::KryTileFunction(const VekString& name) : KryGroupElement(name) {}

bool KryTileFunction::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1) || !SerializeGroup(io)) return false;
    io.U8(m_Function);
    return io.Ok();
}

// --- instantiation ------------------------------------------------------------------

void KryGroupElement::InstantiateChildren(KryLevelGeometryBuilder* context) {
    // The loop runs over a copy of the list, so a change to the group during a child's
    // instantiation cannot invalidate the iteration. The chance test draws on the shared random
    // engine, so the order of the children can affect the result for a given seed.
    for (KryTilesetElement* e : std::vector<KryTilesetElement*>(m_Elements.begin(), m_Elements.end()))
        if (PassesChance(e->m_Weight, *context->m_Random)) e->Instantiate(context);
}

// Nothing has been drawn yet, so the files of all children are prepared, even of those that may
// not be built.
void KryGroupElement::PrepareFiles() const {
    for (const KryTilesetElement* e : m_Elements.Members()) e->PrepareFiles();
}

void KryGroupElement::Instantiate(KryLevelGeometryBuilder* context) {
    if (ActiveTileset(context)) InstantiateChildren(context);
}

// Weights are relative shares of the open children's total, not chances. With weights 1 and 3 and
// a unit value of 0.5, r starts at 2; the first child takes off 1, and the remaining 1 is below 3,
// so the second is built.
void KryElementRandomizer::Instantiate(KryLevelGeometryBuilder* context) {
    KryTileset* tileset = ActiveTileset(context);
    if (!tileset) return;
    std::vector<KryTilesetElement*> open;
    f32 total = 0.0f;
    for (KryTilesetElement* e : m_Elements.Members())
        if (e->InBuildModWindow(tileset)) {
            open.push_back(e);
            total += e->m_Weight;
        }
    // The word is drawn even when no child is open, so an active randomizer always advances the
    // engine by one step here.
    f32 r = Vek::WordToUnit(context->m_Random->Next()) * total;
    for (KryTilesetElement* e : open) {
        if (r < e->m_Weight) {
            e->Instantiate(context);
            return;
        }
        r -= e->m_Weight;
    }
}

// The channel value is a zero-based index, so a value of 2 builds the third child and a value past
// the end builds nothing. The child's weight is ignored and no random word is drawn, so elements
// on the same channel make matching choices; reordering the children changes what each value
// means.
void KryVersionsElement::Instantiate(KryLevelGeometryBuilder* context) {
    KryTileset* tileset = ActiveTileset(context);
    if (!tileset || m_Channel >= KryTileset::kChannelCount) return;
    const u32 n = tileset->m_ChannelValues[m_Channel];
    if (n >= m_Elements.Size()) return;
    auto it = m_Elements.begin();
    std::advance(it, n);
    (*it)->Instantiate(context);
}

void KryElementClipper::Instantiate(KryLevelGeometryBuilder* context) {
    if (!ActiveTileset(context)) return;
    // The clip belongs to the shared context, so it is saved here and put back after the children;
    // otherwise the narrowing would reach the elements built next.
    const KryClipRect saved = context->m_Clip;
    // A rectangle whose right or bottom lies before its left or top leaves the clip as it was, and
    // the children are still built. The corners are relative to the element, so the context's
    // offset is added: left 10 at offset 1000 clips at 1010.
    if (m_ClipRightBottom.m_X >= m_ClipLeftTop.m_X && m_ClipRightBottom.m_Y >= m_ClipLeftTop.m_Y)
        context->ClipTo({context->m_OffsetX + m_ClipLeftTop.m_X, context->m_OffsetY + m_ClipLeftTop.m_Y,
                         context->m_OffsetX + m_ClipRightBottom.m_X, context->m_OffsetY + m_ClipRightBottom.m_Y});
    InstantiateChildren(context);
    context->m_Clip = saved;
}
