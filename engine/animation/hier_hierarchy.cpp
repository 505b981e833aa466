/*
 * Holds the shared data of one animated character and keeps what is derived from it in step.
 * Loading runs Serialize for the texture path, scalar fields and default state link, then
 * PostLoad, which resolves that link and builds one table of element instances per direction. The
 * tables point into data owned through the groups, so teardown deletes them first and then breaks
 * mutual references before the groups let go. The texture is held either as a full picture or as a
 * sprite table alone. The draw and query lists are shared by all hierarchies.
 */
#include "engine/animation/hier_hierarchy.h"

#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/files/decoded_files.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/particle_io.h"

namespace Vek {

namespace {

// The editor label need not match the code: "Constraints" is the group of body types.
void RegisterHierarchyProps(CppClass* c) {
    using H = HierHierarchy;
    c->AddGroupProperty(new GroupProperty("BodyParts", 0, H::kBodyPartsGroup, HierBodyPart::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Directions", 0, H::kDirectionsGroup, HierDirection::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Constraints", 0, H::kBodyTypesGroup, HierBodyType::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Polygon groups", 0, H::kPolyGroupsGroup, HierPolyGroup::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("States", 0, H::kStatesGroup, HierState::StaticGetClass()));
    c->AddValueProperty(new MemberProp<f32>("Reference speed ", MemberOffset(&H::m_ReferenceSpeed)));
    c->AddValueProperty(
        MakeGetSetProp<&H::GetDefaultState, &H::SetDefaultState>("Default state", HierState::StaticGetClass()));
}

void RegisterBodyTypeProps(CppClass* c) {
    c->AddValueProperty(new MemberProp<s8>("Rotation Constraint", MemberOffset(&HierBodyType::m_RotationConstraint)));
}

constexpr u32 kRenderListReserve = 70;

// Child groups of the data: held, saved, never updated.
constexpr u32 kDataGroupFlags = kGroupHoldsRefs | kGroupSerialized;

}  // namespace

VEK_IMPLEMENT_CLASS(HierDirection, "HierDirection",
                    ClassSpec<HierDirection>().ByName().Stored().Base<Object>().Base<IDuplicatable>())
VEK_IMPLEMENT_CLASS(HierBodyType, "HierBodyType",
                    ClassSpec<HierBodyType>().ByName().Stored().Props(&RegisterBodyTypeProps).Base<Object>())
VEK_IMPLEMENT_CLASS(HierHierarchy, "HierHierarchy",
                    ClassSpec<HierHierarchy>()
                        .ByName().Stored()
                        .Manager(&HierarchyManagerGetter)
                        .Props(&RegisterHierarchyProps)
                        .Base<AppObject>()
                        .Base<IDuplicatable>())

// ---- shared lists ---------------------------------------------------------------

namespace HierLists {

namespace {
HierHierarchyInstance* s_LastRendered = nullptr;
}  // namespace

// Made on first use and never destroyed: hierarchies that go late during
// exit still clear them.
HierDrawList& RenderList() {
    static HierDrawList* s_Render = new HierDrawList;
    return *s_Render;
}
HierDrawList& QueryList() {
    static HierDrawList* s_Query = new HierDrawList;
    return *s_Query;
}
HierHierarchyInstance* LastRendered() { return s_LastRendered; }
void SetLastRendered(HierHierarchyInstance* instance) { s_LastRendered = instance; }
// The query entries point at element instances and the last rendered instance vouches for them, so
// both are dropped together; a hit test must not find one without the other.
void ForgetQueries() {
    QueryList().clear();
    s_LastRendered = nullptr;
}

}  // namespace HierLists

// ---- directions and body types --------------------------------------------------

HierDirection::HierDirection(const VekString& name) : DynGroupHelper<Object>(name) {
    SetGroupCount(1);
    SetGroup(kElementsGroup, &m_Elements);
    m_Elements.m_Flags = kDataGroupFlags;
}

HierDirection::~HierDirection() { ReleaseGroups(true); }

bool HierBodyType::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.S8(m_RotationConstraint).S32(m_StoredInteger);
    return io.Ok();
}

// ---- the hierarchy --------------------------------------------------------------

HierHierarchy::HierHierarchy(const VekString& name) : AppObject(name) {
    SetUpGroups();
    m_DefaultRenderer = new HierCharRenderer;
    // Clearing a vector keeps its capacity, so the reserve takes effect for the first hierarchy
    // and later ones skip it.
    if (HierLists::RenderList().capacity() < kRenderListReserve) HierLists::RenderList().reserve(kRenderListReserve);
    HierLists::SetLastRendered(nullptr);
}

// The order matters: element instances are made from elements, so they go before the groups that
// hold those elements, and the cross links are cut while the groups still list both ends.
HierHierarchy::~HierHierarchy() {
    DeleteElementTables();
    ReleaseCrossLinks();
    SetDefaultState(nullptr);
    ReleaseGroups(true);
}

ResourceManagerBase* HierHierarchy::GetResourceManager() { return HierarchyManager::Get(); }

void HierHierarchy::SetUpGroups() {
    SetGroupCount(5);
    SetGroup(kBodyPartsGroup, &m_BodyParts);
    SetGroup(kDirectionsGroup, &m_Directions);
    SetGroup(kBodyTypesGroup, &m_BodyTypes);
    SetGroup(kPolyGroupsGroup, &m_PolyGroups);
    SetGroup(kStatesGroup, &m_States);
    for (IDynGroup* g : {static_cast<IDynGroup*>(&m_BodyParts), static_cast<IDynGroup*>(&m_Directions),
                         static_cast<IDynGroup*>(&m_BodyTypes), static_cast<IDynGroup*>(&m_PolyGroups),
                         static_cast<IDynGroup*>(&m_States)})
        g->m_Flags = kDataGroupFlags;
}

// Two objects that hold counted references to each other would stay alive after the groups release
// them. This has to run while both groups still have their members, since it finds the links by
// walking them.
void HierHierarchy::ReleaseCrossLinks() {
    // A multi-point part and a polygon group may hold each other.
    for (HierPolyGroup* g : PolyGroups()) g->SetParentBodyPart(nullptr);
    for (HierBodyPart* p : BodyParts())
        if (auto* mp = VekCast<HierBodyPartMPPEmitter>(p)) mp->SetPolyGroup(nullptr);
}

// Follows the destructor's order, then sets the groups up again for the coming load. The texture,
// its path and the scalar fields are not touched here; Serialize overwrites them.
void HierHierarchy::Reset() {
    DeleteElementTables();
    ReleaseCrossLinks();
    SetDefaultState(nullptr);
    SetUpGroups();
    m_DefaultRenderer = new HierCharRenderer;
}

void HierHierarchy::DeleteElementTables() {
    // Must come before the deletes: the query list still points at the element instances about to
    // go.
    HierLists::ForgetQueries();
    for (std::vector<HierElementInstance*>& table : m_ElementTables)
        for (HierElementInstance* e : table) delete e;
    m_ElementTables.clear();
    // With the flag down, the next update or draw of an instance builds the tables again.
    m_TablesBuilt = false;
}

// Starts by deleting the old tables, so it can be called again after the parts or directions
// change.
void HierHierarchy::BuildElementTables() {
    DeleteElementTables();
    u32 k = 0;
    for (HierBodyPart* part : BodyParts()) {
        // The index is a byte, so part 300 would be numbered 44; CreateInstance refuses a
        // hierarchy with more than 255 parts, so no instance gets to use such a number.
        for (HierElement* e : part->Elements()) e->m_PartIndex = u8(k);
        ++k;
    }
    // Without directions the built flag stays false, and updating or drawing an instance then does
    // nothing.
    if (Directions().empty()) return;
    m_ElementTables.resize(Directions().size());
    for (size_t d = 0; d < Directions().size(); ++d) {
        std::vector<HierElementInstance*>& table = m_ElementTables[d];
        // An element that makes no instance is left out, so a table can be shorter than the
        // direction's element list: five elements with one refusing give four entries. Do not use
        // a position in one list as an index into the other.
        table.reserve(Directions()[d]->Elements().size());
        for (HierElement* e : Directions()[d]->Elements())
            if (HierElementInstance* instance = e->CreateInstance()) table.push_back(instance);
    }
    m_TablesBuilt = true;
}

VekString HierHierarchy::GetTexturePath() const { return m_Texture ? m_Texture->GetName() : m_TexturePath; }

// Ends in one of three ways: the full texture when it is already loaded or a load is running, the
// sprite table alone when the file yields one, or an attempt at the full texture when it does not.
// An empty path leaves neither.
void HierHierarchy::SetTexturePath(const VekString& path) {
    m_Texture = nullptr;
    m_SpriteTable = nullptr;
    m_TexturePath = path;
    if (path.empty()) return;
    if (auto* loaded = VekCast<Texture>(TextureManager::Get()->FindObject(path))) {
        m_Texture = loaded;
        return;
    }
    // While a load runs, the pictures it names ahead decode on the workers:
    // the texture is taken now.
    if (DecodedFiles::IsOpen()) {
        GetTexture();
        return;
    }
    RefPtr<Texture> table(new Texture(path));
    File* file = Root::Get()->OpenFile(path, false);
    const bool read = file && table->LoadSpriteTable(file);
    if (file) file->Release();
    if (read)
        m_SpriteTable = table;
    else
        GetTexture();
}

// Const but caching: the first call with a path loads the texture into the mutable handle. If the
// load gives null the handle stays empty, so the next call tries again.
Texture* HierHierarchy::GetTexture() const {
    if (!m_Texture && !m_TexturePath.empty()) {
        // The manager's reference becomes the handle's.
        Texture* t = TextureManager::Get()->GetResource(m_TexturePath, true);
        m_Texture = t;
        if (t) t->Release();
        // The full texture carries the rectangles itself, so the separate table is no longer
        // needed.
        m_SpriteTable = nullptr;
    }
    return m_Texture.Get();
}

// The light table is used only while the full texture is absent; with neither held, this call
// loads the texture.
Texture* HierHierarchy::GetSpriteTable() const {
    return m_Texture || !m_SpriteTable ? GetTexture() : m_SpriteTable.Get();
}

HierPolyGroup* HierHierarchy::FindPolyGroup(const VekString& name) const {
    for (HierPolyGroup* g : PolyGroups())
        if (g->GetName() == name) return g;
    return nullptr;
}

bool HierHierarchy::Serialize(ObjectSerializator* ser) {
    AppObject::Serialize(ser);
    BlockIO io(ser);
    u8 version = 0;
    if (!io.Version(2, 1, 2, &version)) return false;
    VekString path = io.Loading() ? VekString() : GetTexturePath();
    io.String(path);
    // Applied as soon as it is read, so a failure further down leaves the new texture path in
    // place.
    if (io.Ok() && io.Loading()) SetTexturePath(path);
    if (version >= 2) {
        // Each save raises the revision, so saving modifies the object; as a byte it goes from 255
        // back to 0. Version 1 data has no such byte and leaves the member as it was.
        if (!io.Loading()) ++m_Revision;
        io.U8(m_Revision);
    }
    io.String(m_Text).S32(m_DirectionCount).F32(m_ReferenceSpeed);
    if (!io.Ok()) return false;
    // The count is the modulus that wraps a part's facing, so zero or a negative number is refused
    // at load.
    if (io.Loading() && m_DirectionCount < 1)
        return LogFailure(kLogError, "HierHierarchy %s -> direction count %d", GetName().c_str(), m_DirectionCount);
    return m_DefaultState.Serialize(ser);
}

// Needs the groups filled, because the tables are made from the parts and directions. Each
// sprite's stored id is then passed through its setter again.
void HierHierarchy::PostLoad() {
    m_DefaultState.PostLoad();
    BuildElementTables();
    for (HierBodyPart* part : BodyParts())
        for (HierElement* e : part->Elements())
            if (auto* sprite = VekCast<HierElementSprite>(e)) sprite->SetSpriteID(sprite->m_SpriteId);
    for (HierPolyGroup* g : PolyGroups())
        if (!g->GetParentBodyPart())
            Log(kLogWarning, "Hierarchy %s has poly group %s without set parent body part, poly collisions will fail",
                GetName().c_str(), g->GetName().c_str());
}

}  // namespace Vek
