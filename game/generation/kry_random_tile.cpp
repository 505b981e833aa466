/*
 * Walks a tree of tile providers and hands its templates, with their final weights, to a receiver.
 * A single tile passes on its own template, while a group first gathers what its children provide
 * in a temporary receiver, adjusts the weights and then forwards them. Nested groups are thus
 * applied from the inside out, and the outermost receiver sees a flat list. A tile's template is
 * loaded in two steps: Serialize fills a plain pointer slot and PostLoad turns it into the held
 * reference.
 */
#include "game/generation/kry_random_tile.h"

#include "engine/core/object/property.h"
#include "game/generation/kry_prefab.h"
#include "game/generation/kry_record_io.h"

namespace {

void RegisterTileProps(Vek::CppClass* c) {
    using T = KryRandomTile;
    c->AddValueProperty(Vek::MakeGetSetProp<&T::GetTileTemplate, &T::SetTileTemplate>(
        "Tile Template", KryTileTemplate::StaticGetClass()));
    c->AddValueProperty(new Vek::MemberProp<f32>("Weight", Vek::MemberOffset(&T::m_Weight)));
}

void RegisterGroupProps(Vek::CppClass* c) {
    using G = KryRandomTileGroup;
    c->AddGroupProperty(new Vek::GroupProperty("Tiles", 0, 0, KryIRandomTileProvider::StaticGetClass()));
    c->AddValueProperty(new Vek::MemberProp<f32>("Weight Mod.", Vek::MemberOffset(&G::m_WeightMod)));
    c->AddValueProperty(new Vek::MemberProp<u8>("Mode", Vek::MemberOffset(&G::m_Mode)));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryIRandomTileProvider, "KryIRandomTileProvider",
                    Vek::ClassSpec<KryIRandomTileProvider>().Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(KryRandomTile, "KryRandomTile",
                    Vek::ClassSpec<KryRandomTile>().ByName().Stored().Props(&RegisterTileProps)
                        .Base<KryIRandomTileProvider>())
VEK_IMPLEMENT_CLASS(KryRandomTileGroup, "KryRandomTileGroup",
                    Vek::ClassSpec<KryRandomTileGroup>().ByName().Stored().Props(&RegisterGroupProps)
                        .Base<KryIRandomTileProvider>().Base<Vek::IDuplicatable>())

// --- tile -------------------------------------------------------------------------

KryRandomTile::KryRandomTile(const VekString& name) : KryIRandomTileProvider(name) {}

KryRandomTile::~KryRandomTile() = default;

KryTileTemplate* KryRandomTile::GetTileTemplate() const { return m_TileTemplate.Get(); }

// Clears the load slot as well, so that a later PostLoad cannot replace this choice with a
// template read earlier.
void KryRandomTile::SetTileTemplate(KryTileTemplate* tile) {
    m_TileTemplate = tile;
    m_LoadedTemplate = nullptr;
}

bool KryRandomTile::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    // PostLoad acts only on a template that was found, so the old reference has to go here;
    // otherwise a record without a template would leave it in place.
    if (io.Loading()) m_TileTemplate = nullptr;
    KryRecordIO::Pointer(io, m_TileTemplate.Get(), m_LoadedTemplate);
    io.F32(m_Weight);
    return io.Ok();
}

void KryRandomTile::PostLoad() {
    // The pointer is passed by value, so the setter may clear the slot it came from.
    if (m_LoadedTemplate) SetTileTemplate(m_LoadedTemplate);
}

// A tile without a template adds nothing, which keeps null templates out of the receiver's list.
void KryRandomTile::ProvideTiles(KryIRandomTilesReceiver* receiver) {
    if (m_TileTemplate && receiver) receiver->AddTile(m_TileTemplate.Get(), m_Weight);
}

KryIRandomTileProvider* KryRandomTile::FindTile(KryTileTemplate* tile) {
    return m_TileTemplate.Get() == tile ? this : nullptr;
}

// --- group ------------------------------------------------------------------------

KryRandomTileGroup::KryRandomTileGroup(const VekString& name) : Vek::DynGroupHelper<KryIRandomTileProvider>(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Tiles);
    m_Tiles.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

KryRandomTileGroup::~KryRandomTileGroup() = default;

bool KryRandomTileGroup::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    // The children come between the version and the group's own two fields; this order is the
    // record format.
    Vek::DynGroupHelper<KryIRandomTileProvider>::Serialize(ser);
    io.F32(m_WeightMod).U8(m_Mode);
    return io.Ok();
}

void KryRandomTileGroup::ProvideTiles(KryIRandomTilesReceiver* receiver) {
    if (!receiver) return;
    // The total has to be known before the first weight can be normalised, so the children report
    // to a local receiver first.
    SimpleTileReceiver collected;
    for (KryIRandomTileProvider* child : m_Tiles.Members()) child->ProvideTiles(&collected);
    // With weights 1 and 3 and a WeightMod of 2, mode 0 passes on 2 and 6. Any other mode passes
    // on 1/4 x 2 = 0.5 and 3/4 x 2 = 1.5, which add up to 2.
    for (auto& [tile, weight] : collected.m_Tiles)
        receiver->AddTile(tile, m_Mode == 0 ? weight * m_WeightMod : weight / collected.m_Total * m_WeightMod);
}

// Searches depth first in member order and returns the single tile that holds the template, not
// the group around it. The first of several matches wins.
KryIRandomTileProvider* KryRandomTileGroup::FindTile(KryTileTemplate* tile) {
    for (KryIRandomTileProvider* child : m_Tiles.Members())
        if (KryIRandomTileProvider* found = child->FindTile(tile)) return found;
    return nullptr;
}
