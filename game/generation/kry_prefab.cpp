/*
 * Stores, edits and builds the element lists that levels are made of, for plain prefabs,
 * connectors and tile templates. Links to other prefabs load in two steps: the serializers put raw
 * pointers into pending fields, and PostLoad passes them through the same setters that the editor
 * properties use. Connectors and templates write the common prefab record first and append their
 * own versioned part, so the two must be read in that order. GetElements reads whatever list is
 * registered as group 0, and path length, translation, mirroring, reference walks and building all
 * start from it. Building hands the elements one by one to a level geometry builder and draws
 * chances from its random engine.
 */
#include "game/generation/kry_prefab.h"
#include "game/dungeon/kry_level_geometry_builder.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "game/generation/kry_geom_element.h"
#include "game/generation/kry_group_element.h"
#include "game/generation/kry_prefab_inst_element.h"
#include "game/generation/kry_record_io.h"
#include "game/generation/kry_tileset.h"

#include <algorithm>

namespace {

void RegisterPrefabProps(Vek::CppClass* c) {
    using P = KryPrefab;
    c->AddGroupProperty(new Vek::GroupProperty("Elements", 0, 0, KryTilesetElement::StaticGetClass()));
    // Goes through the setter, so an edit meets the self-mirror refusal; the reference points and
    // the skip flag are written straight into their members.
    c->AddValueProperty(
        Vek::MakeGetSetProp<&P::GetMirrorPrefab, &P::SetMirrorPrefab>("Mirror Ptr."));
    c->AddValueProperty(
        new Vek::MemberProp<Vek::Point2D_s32>("Ref. Point Back (red)", Vek::MemberOffset(&P::m_RefPointBack)));
    c->AddValueProperty(
        new Vek::MemberProp<Vek::Point2D_s32>("Ref. Point Front (blue)", Vek::MemberOffset(&P::m_RefPointFront)));
    c->AddValueProperty(new Vek::MemberProp<bool>("Skip Prefab Record", Vek::MemberOffset(&P::m_SkipPrefabRecord)));
}

void RegisterConnectorProps(Vek::CppClass* c) {
    using C = KryConnector;
    c->AddGroupProperty(new Vek::GroupProperty("Geoms", 0, 0, KryGeomElement::StaticGetClass()));
    c->AddValueProperty(
        Vek::MakeGetSetProp<&C::GetOtherSideConnector, &C::SetOtherSideConnector>("Other side connector"));
    c->AddValueProperty(new Vek::MemberProp<Vek::Point2D_s32>("Ref Point", Vek::MemberOffset(&C::m_RefPoint)));
}

void RegisterTemplateProps(Vek::CppClass* c) {
    using T = KryTileTemplate;
    // Groups 1 and 2 must stay equal to kConnectorsGroup and kFunctionsGroup, the slots that the
    // constructor fills.
    c->AddGroupProperty(new Vek::GroupProperty("Connectors", 0, 1, KryPrefabInstElement::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("Functions", 0, 2, KryTileFunction::StaticGetClass()));
    c->AddValueProperty(new Vek::MemberProp<f32>("Path Length Multi", Vek::MemberOffset(&T::m_PathLengthMulti)));
    c->AddFunctionProperty(new Vek::FunctionProperty<T>("Mirror Tile", &T::MirrorTileProp));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryPrefab, "KryPrefab",
                    Vek::ClassSpec<KryPrefab>().ByName().Stored().Props(&RegisterPrefabProps).Base<Vek::Object>()
                        .Base<Vek::IDuplicatable>())
VEK_IMPLEMENT_CLASS(KryConnector, "KryConnector",
                    Vek::ClassSpec<KryConnector>().ByName().Stored().Props(&RegisterConnectorProps).Base<KryPrefab>())
VEK_IMPLEMENT_CLASS(KryTileTemplate, "KryTileTemplate",
                    Vek::ClassSpec<KryTileTemplate>().ByName().Stored().Props(&RegisterTemplateProps)
                        .Base<KryPrefab>())

// --- prefab ---------------------------------------------------------------------

KryPrefab::KryPrefab(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    // Slot 0 gets m_Elements here; a derived constructor runs later and may put another list in
    // that slot.
    SetGroupCount(1);
    SetGroup(kElementsGroup, &m_Elements);
    m_Elements.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

KryPrefab::~KryPrefab() = default;

// Asks the group table instead of m_Elements, because a connector registers m_Geoms as group 0 and
// its elements would be missed otherwise. The result is a copy of plain pointers: it stays
// iterable while the group changes, but it does not keep the elements alive.
std::vector<KryTilesetElement*> KryPrefab::GetElements() {
    std::vector<Vek::Object*> objects;
    if (Vek::IDynGroup* group = GetGroup(kElementsGroup)) group->EnumObjects(objects);
    std::vector<KryTilesetElement*> elements;
    elements.reserve(objects.size());
    // Every group 0 takes tileset elements only.
    for (Vek::Object* o : objects) elements.push_back(static_cast<KryTilesetElement*>(o));
    return elements;
}

KryTileset* KryPrefab::FindTileset() {
    return Vek::VekCast<KryTileset>(FindParent(VekString(), KryTileset::StaticGetClass(), true));
}

// Sets one direction only; the other prefab's mirror is untouched. The link is weak, so two
// prefabs that name each other do not keep each other alive. A refused call leaves the previous
// mirror in place, and a successful one drops the pending pointer so that PostLoad cannot
// overwrite the newer choice.
bool KryPrefab::SetMirrorPrefab(KryPrefab* prefab) {
    if (prefab == this) {
        Vek::Log(Vek::kLogWarning, "Can't set prefab mirror to self");
        return false;
    }
    m_MirrorPrefab = prefab;
    m_LoadedMirror = nullptr;
    return true;
}

// Shared by the three prefab kinds, which call it with their own BlockIO and then continue on the
// same one. The group members go first, through the base class, and the versioned fields follow.
bool KryPrefab::SerializePrefab(Vek::BlockIO& io) {
    Vek::DynGroupHelper<Vek::Object>::Serialize(io.Serializator());
    u8 version = 3;
    if (!io.Version(3, 2, 3, &version)) return false;
    // PostLoad applies a pending mirror only when it is not null, so without this reset a record
    // that names no mirror would leave the old one set.
    if (io.Loading()) m_MirrorPrefab.Reset();
    KryRecordIO::Pointer(io, m_MirrorPrefab.Get(), m_LoadedMirror);
    KryRecordIO::Point(io, m_RefPointBack);
    KryRecordIO::Point(io, m_RefPointFront);
    // A byte count followed by that many bytes to pass over. Saving writes 0, so nothing follows
    // it.
    u32 skip = 0;
    io.U32(skip);
    if (!KryRecordIO::Skip(io, skip)) return false;
    // A version 2 record ends before this flag. It is set to false then, so loading into a used
    // object does not keep its former value.
    if (version >= 3)
        io.Bool(m_SkipPrefabRecord);
    else if (io.Loading())
        m_SkipPrefabRecord = false;
    return io.Ok();
}

bool KryPrefab::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    return SerializePrefab(io);
}

void KryPrefab::PostLoad() {
    if (KryPrefab* mirror = m_LoadedMirror) SetMirrorPrefab(mirror);
}

// Elements under weight 1 add nothing: lengths of 100 at weight 1 and 40 at weight 0.5 give 100.
// For a template with a factor of 1.5 the result becomes 150.
f32 KryPrefab::GetPathLength() {
    f32 sum = 0.0f;
    for (KryTilesetElement* e : GetElements())
        if (e->m_Weight >= 1.0f) sum += e->GetPathLength();
    return sum;
}

void KryPrefab::TranslateAll(const std::vector<KryTilesetElement*>& elements, s32 dx, s32 dy) {
    for (KryTilesetElement* e : elements) e->Translate(dx, dy);
}

void KryPrefab::MirrorAll(const std::vector<KryTilesetElement*>& elements) {
    for (KryTilesetElement* e : elements) e->Mirror();
}

void KryPrefab::Translate(s32 dx, s32 dy) { TranslateAll(GetElements(), dx, dy); }

// Starts a fresh walk. Code already inside a walk must call ReferencesWalked with its own set
// instead, or the protection against circles is lost.
bool KryPrefab::References(KryPrefab* prefab) {
    std::unordered_set<KryPrefab*> walked;
    return ReferencesWalked(prefab, walked);
}

// Depth-first search for the target. The identity test comes before the set test, so the target is
// recognised on first contact. A prefab met again answers false because its first visit already
// covers its contents: with A holding B and B holding A, a search from A for an unrelated prefab
// visits A, then B, finds A in the set and ends.
bool KryPrefab::ReferencesWalked(KryPrefab* prefab, std::unordered_set<KryPrefab*>& walked) {
    if (prefab == this) return true;
    if (!walked.insert(this).second) return false;
    // Instances are followed here with the walk, so that a circle of
    // references (possible while a file's pointers are still pending) ends.
    struct Walker {
        static bool Element(KryTilesetElement* e, KryPrefab* target, std::unordered_set<KryPrefab*>& walked) {
            // No return false after the cells: a painter is also an instance, so its own prefab is
            // still tested by the next branch.
            if (auto* painter = Vek::VekCast<KryPrefabPainterElement>(e)) {
                for (s32 r = 0; r < painter->m_Rows; ++r)
                    for (s32 c = 0; c < painter->m_Columns; ++c)
                        if (KryPrefab* cell = painter->CurrentCell(c, r); cell && cell->ReferencesWalked(target, walked))
                            return true;
            }
            if (auto* inst = Vek::VekCast<KryPrefabInstElement>(e)) {
                KryPrefab* p = inst->CurrentPrefab();
                return p && p->ReferencesWalked(target, walked);
            }
            // Groups can nest, so the children go through the same function and share the set of
            // walked prefabs.
            if (auto* group = Vek::VekCast<KryGroupElement>(e)) {
                for (KryTilesetElement* child : group->GetElements())
                    if (Element(child, target, walked)) return true;
                return false;
            }
            return e->References(target);
        }
    };
    for (KryTilesetElement* e : GetElements())
        if (Walker::Element(e, prefab, walked)) return true;
    // Connector instances and functions live in groups 1 and 2, which GetElements does not return,
    // so a template has to add them to the walk.
    if (auto* tile = Vek::VekCast<KryTileTemplate>(this)) {
        for (KryPrefabInstElement* c : tile->GetConnectors())
            if (Walker::Element(c, prefab, walked)) return true;
        for (KryTileFunction* f : tile->GetFunctions())
            if (Walker::Element(f, prefab, walked)) return true;
    }
    return false;
}

// Decides what really enters the group. A prefab is never stored directly but wrapped in an
// instance, a painter without a prefab first receives the tileset's "floor" prefab, and an
// instance that names a prefab goes through Reinsert. Other objects, and instances without a
// prefab, take the plain base insertion. Inserting a prefab into itself gives VEK_GROUP_NONE.
VekGroup KryPrefab::InsertPrefabChild(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    if (obj == this) return VEK_GROUP_NONE;
    using Base = Vek::DynGroupHelper<Vek::Object>;
    // The helpers name the base class explicitly; calling the virtual InsertObject here would
    // enter this function again.
    auto insert = [&](Vek::Object* o, VekGroup g) { return Base::InsertObject(o, g, flags, param); };
    auto remove = [&](Vek::Object* o) { Base::RemoveObject(o, VEK_GROUP_MULTIPLE); };
    // Must run before the instance test below, so that a painter which has just received its floor
    // prefab also takes the Reinsert path. Without a tileset above this prefab, or without a
    // "floor" in it, the painter stays empty.
    if (auto* painter = Vek::VekCast<KryPrefabPainterElement>(obj); painter && !painter->GetPrefab()) {
        if (KryTileset* tileset = FindTileset()) {
            Vek::Object* floor =
                tileset->FindObject("floor", KryPrefab::StaticGetClass(), KryTileset::kPrefabsFloorGroup);
            if (auto* prefab = Vek::VekCast<KryPrefab>(floor)) painter->m_Prefab = prefab;
        }
    }
    if (auto* prefab = Vek::VekCast<KryPrefab>(obj)) {
        // A connector is sent to the connectors group whatever group the caller asked for.
        const VekGroup target = Vek::VekCast<KryConnector>(obj) ? KryTileTemplate::kConnectorsGroup : group;
        return KryPrefabInsertion::InsertAsInstance(prefab, obj->GetName(), target, insert, remove);
    }
    if (auto* inst = Vek::VekCast<KryPrefabInstElement>(obj); inst && inst->GetPrefab())
        return KryPrefabInsertion::Reinsert(inst, group, true, insert, remove);
    return Base::InsertObject(obj, group, flags, param);
}

VekGroup KryPrefab::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    return InsertPrefabChild(obj, group, flags, param);
}

// --- connector ------------------------------------------------------------------

KryConnector::KryConnector(const VekString& name) : KryPrefab(name) {
    // Replaces the list that the base constructor put into slot 0. From here on m_Elements is not
    // a registered group of a connector, and code that wants its contents must use GetElements.
    SetGroup(kElementsGroup, &m_Geoms);
    m_Geoms.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

bool KryConnector::SetOtherSideConnector(KryConnector* connector) {
    if (connector == this) {
        Vek::Log(Vek::kLogWarning, "Can't set prefab mirror to self");
        return false;
    }
    m_OtherSideConnector = connector;
    m_LoadedOtherSide = nullptr;
    return true;
}

bool KryConnector::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!SerializePrefab(io) || !io.Version(1, 1, 1)) return false;
    if (io.Loading()) m_OtherSideConnector.Reset();
    KryRecordIO::Pointer(io, m_OtherSideConnector.Get(), m_LoadedOtherSide);
    KryRecordIO::Point(io, m_RefPoint);
    return io.Ok();
}

void KryConnector::PostLoad() {
    KryPrefab::PostLoad();
    if (KryConnector* other = m_LoadedOtherSide) SetOtherSideConnector(other);
}

// --- tile template ----------------------------------------------------------------

KryTileTemplate::KryTileTemplate(const VekString& name) : KryPrefab(name) {
    // The base constructor made room for one group, so the count is raised before slots 1 and 2
    // are filled.
    SetGroupCount(3);
    SetGroup(kElementsGroup, &m_Elements);
    SetGroup(kConnectorsGroup, &m_Connectors);
    SetGroup(kFunctionsGroup, &m_Functions);
    for (Vek::IDynGroup* g : {static_cast<Vek::IDynGroup*>(&m_Elements), static_cast<Vek::IDynGroup*>(&m_Connectors),
                              static_cast<Vek::IDynGroup*>(&m_Functions)})
        g->m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

std::vector<KryPrefabInstElement*> KryTileTemplate::GetConnectors() {
    return std::vector<KryPrefabInstElement*>(m_Connectors.Members().begin(), m_Connectors.Members().end());
}

std::vector<KryTileFunction*> KryTileTemplate::GetFunctions() {
    return std::vector<KryTileFunction*>(m_Functions.Members().begin(), m_Functions.Members().end());
}

Vek::Color KryTileTemplate::GetEditorColor() const {
    return m_FunctionKind == kListedFunctions ? Vek::Color(205, 16, 205, 255) : Vek::Color();
}

// Records of version 1 carry no path-length factor and load as 1, which leaves the summed length
// unchanged.
bool KryTileTemplate::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!SerializePrefab(io)) return false;
    u8 version = 2;
    if (!io.Version(2, 1, 2, &version)) return false;
    io.U8(m_FunctionKind);
    KryRecordIO::Points(io, m_Outline, false);
    if (version >= 2)
        io.F32(m_PathLengthMulti);
    else if (io.Loading())
        m_PathLengthMulti = 1.0f;
    return io.Ok();
}

f32 KryTileTemplate::GetPathLength() { return KryPrefab::GetPathLength() * m_PathLengthMulti; }

// The outline, the connectors and the functions are not part of group 0, so each is moved here by
// the same offset to keep the tile in one piece.
void KryTileTemplate::Translate(s32 dx, s32 dy) {
    KryPrefab::Translate(dx, dy);
    for (Vek::Point2D_s32& p : m_Outline) {
        p.m_X += dx;
        p.m_Y += dy;
    }
    for (KryPrefabInstElement* c : GetConnectors()) c->Translate(dx, dy);
    for (KryTileFunction* f : GetFunctions()) f->Translate(dx, dy);
}

// Reflects about x = 0, not about the tile's centre: an outline spanning 10 to 40 ends up spanning
// -40 to -10. The points keep their list order, so the winding of the outline reverses.
void KryTileTemplate::MirrorTile() {
    for (Vek::Point2D_s32& p : m_Outline) p.m_X = -p.m_X;
    MirrorAll(GetElements());
    for (KryPrefabInstElement* c : GetConnectors()) c->Mirror();
    for (KryTileFunction* f : GetFunctions()) f->Mirror();
}

KryBounds KryTileTemplate::GetBounds() const {
    if (m_Outline.empty()) return KryBounds();
    // Starts from the first point, not from a zero box, which would pull the origin in. For (10,
    // 5), (40, -5) and (25, 20) the box runs from (10, -5) to (40, 20).
    KryBounds b{m_Outline[0].m_X, m_Outline[0].m_Y, m_Outline[0].m_X, m_Outline[0].m_Y};
    for (const Vek::Point2D_s32& p : m_Outline) {
        b.m_MinX = std::min(b.m_MinX, p.m_X);
        b.m_MinY = std::min(b.m_MinY, p.m_Y);
        b.m_MaxX = std::max(b.m_MaxX, p.m_X);
        b.m_MaxY = std::max(b.m_MaxY, p.m_Y);
    }
    return b;
}

// A template of kind 3 provides function 3 and no other, even if group 2 has entries. One of kind
// 10 provides 10 itself and each number listed in group 2.
bool KryTileTemplate::ProvidesFunction(u8 function) {
    if (m_FunctionKind == function) return true;
    if (m_FunctionKind != kListedFunctions) return false;
    for (KryTileFunction* f : m_Functions.Members())
        if (f->m_Function == function) return true;
    return false;
}

// --- instantiation ------------------------------------------------------------------

void KryPrefab::InstantiateElements(KryLevelGeometryBuilder* context) {
    if (!context) return;
    // Chances are tested in list order on the builder's shared engine, so reordering elements can
    // change what the same engine state produces.
    for (KryTilesetElement* e : GetElements())
        if (KryTilesetElement::PassesChance(e->m_Weight, *context->m_Random)) e->Instantiate(context);
}

void KryTileTemplate::Instantiate(KryLevelGeometryBuilder* context, u8 function) {
    if (!context) return;
    // Connectors come before the elements and use the same engine; swapping the two passes would
    // shift the chances of both.
    for (KryPrefabInstElement* c : GetConnectors())
        if (KryTilesetElement::PassesChance(c->m_Weight, *context->m_Random)) c->Instantiate(context);
    InstantiateElements(context);
    if (m_FunctionKind != kListedFunctions) return;
    // No chance test here, unlike above, and no stop at the first match: two entries with the
    // requested number are both built.
    for (KryTileFunction* f : GetFunctions())
        if (f->m_Function == function) f->Instantiate(context);
}
