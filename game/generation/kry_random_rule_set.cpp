/*
 * Holds the tile and populator groups of a rule set, saves them, and flattens the tile tree into
 * m_TileTable. RebuildConnectors drives the flattening: providers push their templates back
 * through AddTile, links are made for each entry's connectors, and LinkPair fills those links with
 * fitting entries. Candidates point straight at elements of m_TileTable, so the table has to be
 * complete before linking starts, and adding tiles later calls for a full rebuild. PopulateDungeon
 * works from the populator group alone and does not need the table.
 */
#include "game/generation/kry_random_rule_set.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "game/generation/kry_prefab.h"
#include "game/generation/kry_prefab_inst_element.h"
#include "game/generation/kry_record_io.h"
#include "game/generation/kry_tileset.h"

#include <algorithm>

namespace {

// The group numbers 0 and 1 have to match kTilesGroup and kPopulatorsGroup, under which the
// constructor installs the lists.
void RegisterRuleSetProps(Vek::CppClass* c) {
    using R = KryRandomRuleSet;
    c->AddGroupProperty(new Vek::GroupProperty("Tiles", 0, 0, KryIRandomTileProvider::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("Populators", 0, 1, KryIDungPopulator::StaticGetClass()));
    // The norms go through accessors because they are kept as bytes in steps of 1/200. An entered
    // 0.333 becomes 66.6, is cut to 66 and reads back as 0.33.
    c->AddValueProperty(Vek::MakeGetSetProp<&R::GetStartModNorm, &R::SetStartModNorm>("Start Mod Norm"));
    c->AddValueProperty(Vek::MakeGetSetProp<&R::GetEndModNorm, &R::SetEndModNorm>("End Mod Norm"));
    c->AddValueProperty(
        new Vek::MemberProp<f32>("Sarcophagus Multiplier", Vek::MemberOffset(&R::m_SarcophagusMultiplier)));
    c->AddFunctionProperty(new Vek::FunctionProperty<R>("Rebuild Connectors", &R::RebuildConnectorsProp));
}

// The result points into entry.m_Links and holds only until another link is added there. Null
// means that the connector has no link yet, which RebuildConnectors uses to keep one link per
// prefab.
KryConnectorLink* FindLink(KryTileEntry& entry, KryConnector* connector) {
    for (KryConnectorLink& link : entry.m_Links)
        if (link.m_Connector == connector) return &link;
    return nullptr;
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryRandomRuleSet, "KryRandomRuleSet",
                    Vek::ClassSpec<KryRandomRuleSet>().ByName().Stored().Props(&RegisterRuleSetProps)
                        .Base<Vek::Object>().Base<Vek::IDuplicatable>())

KryRandomRuleSet::KryRandomRuleSet(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    SetGroupCount(2);
    SetGroup(kTilesGroup, &m_Tiles);
    SetGroup(kPopulatorsGroup, &m_Populators);
    m_Tiles.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    m_Populators.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

KryRandomRuleSet::~KryRandomRuleSet() = default;

f32 KryRandomRuleSet::GetStartModNorm() const { return KryRecordIO::NormFromByte(m_StartModNorm); }
void KryRandomRuleSet::SetStartModNorm(const f32& v) { m_StartModNorm = KryRecordIO::NormToByte(v); }
f32 KryRandomRuleSet::GetEndModNorm() const { return KryRecordIO::NormFromByte(m_EndModNorm); }
void KryRandomRuleSet::SetEndModNorm(const f32& v) { m_EndModNorm = KryRecordIO::NormToByte(v); }

bool KryRandomRuleSet::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    u8 version = 4;
    if (!io.Version(4, 3, 4, &version)) return false;
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    for (std::vector<u8>& list : m_VersionLists) {
        // The length is stored in 16 bits, so a longer list is refused instead of being cut: 65536
        // entries would otherwise be written as 0.
        if (!io.Loading() && list.size() > 0xFFFF) return false;
        u16 n = u16(list.size());
        io.U16(n);
        if (!io.Ok()) return false;
        if (io.Loading()) {
            // The length read is checked against what is left of the record before memory is taken
            // for it.
            if (!io.Fits(n, 1)) return false;
            // Gives the list its n bytes first, since the read below writes straight into its
            // storage.
            list.assign(n, 0);
        }
        // An empty list has no bytes to move, and its data pointer may be null.
        if (n && ser->SerializeBytes(list.data(), n) != n) return false;
    }
    io.U8(m_StartModNorm).U8(m_EndModNorm);
    // Version 3 records end before this field. Loading one sets the factor to 1, so that a value
    // the object held earlier does not survive.
    if (version >= 4)
        io.F32(m_SarcophagusMultiplier);
    else if (io.Loading())
        m_SarcophagusMultiplier = 1.0f;
    return io.Ok();
}

// Entries are not merged: a template handed in twice gets two entries, each with its own weight.
// Growing the table may move its elements, so no candidate may point into it yet.
void KryRandomRuleSet::AddTile(KryTileTemplate* tile, f32 weight) {
    KryTileEntry entry;
    entry.m_Template = tile;
    entry.m_Weight = weight;
    m_TileTable.push_back(std::move(entry));
}

KryTileset* KryRandomRuleSet::FindTileset() {
    return Vek::VekCast<KryTileset>(FindParent(VekString(), KryTileset::StaticGetClass(), true));
}

std::vector<KryIRandomTileProvider*> KryRandomRuleSet::GetTileProviders() const {
    return std::vector<KryIRandomTileProvider*>(m_Tiles.Members().begin(), m_Tiles.Members().end());
}

std::vector<KryIDungPopulator*> KryRandomRuleSet::GetPopulators() {
    return std::vector<KryIDungPopulator*>(m_Populators.Members().begin(), m_Populators.Members().end());
}

// Expects both entries to have a link for each of their connector prefabs already, because the
// results of FindLink are used without a null check. Each matching pair of instances gives its own
// candidate, so one tile can fit another at several offsets.
void KryRandomRuleSet::LinkPair(KryTileEntry& a, KryTileEntry& b) {
    for (KryPrefabInstElement* x : a.m_Template->GetConnectors()) {
        auto* p = Vek::VekCast<KryConnector>(x->GetPrefab());
        if (!p) {
            Vek::Log(Vek::kLogWarning, "Bad connector object in tile %s", a.m_Template->GetName().c_str());
            continue;
        }
        for (KryPrefabInstElement* y : b.m_Template->GetConnectors()) {
            auto* q = Vek::VekCast<KryConnector>(y->GetPrefab());
            if (!q || q->GetOtherSideConnector() != p) continue;
            // The joining points (instance position plus connector point) meet.
            const s32 dx = p->m_RefPoint.m_X + x->m_Position.m_X - q->m_RefPoint.m_X - y->m_Position.m_X;
            const s32 dy = p->m_RefPoint.m_Y + x->m_Position.m_Y - q->m_RefPoint.m_Y - y->m_Position.m_Y;
            // Along x, with p's point at 4 and x placed at 10, the join lies at 14 in a. With q's
            // point at 0 and y placed at -6 it lies at -6 in b. The origin of b therefore goes to
            // 14 + 6 = 20 from that of a, and b sees a at -20.
            FindLink(a, p)->m_Candidates.push_back({&b, dx, dy, q});
            // Paired with itself, a tile has both orders of two connectors visited by the loops
            // when they name each other, so the mirrored entry would be a duplicate.
            if (&a != &b) FindLink(b, q)->m_Candidates.push_back({&a, -dx, -dy, p});
        }
    }
}

void KryRandomRuleSet::RebuildConnectors() {
    Vek::Log(Vek::kLogInfo, "KryRandomRuleSet %s - Rebuilding connectors...", GetName().c_str());
    m_TileTable.clear();
    for (KryIRandomTileProvider* provider : m_Tiles.Members()) provider->ProvideTiles(this);
    // Without a tileset the entries stay in the table with their weights, but have no links and a
    // path length of 0.
    if (!FindTileset()) return;
    // One link per distinct connector prefab of a tile, in the order of its
    // first instance, whether or not any tile fits it.
    for (KryTileEntry& entry : m_TileTable)
        for (KryPrefabInstElement* x : entry.m_Template->GetConnectors())
            if (auto* p = Vek::VekCast<KryConnector>(x->GetPrefab()); p && !FindLink(entry, p))
                entry.m_Links.push_back({p, {}});
    // Starting j at i visits each pair once, self-pairs included, as LinkPair records both
    // directions. Three entries give 00, 01, 02, 11, 12 and 22. The table must not grow from here
    // on.
    for (size_t i = 0; i < m_TileTable.size(); ++i) {
        for (size_t j = i; j < m_TileTable.size(); ++j) LinkPair(m_TileTable[i], m_TileTable[j]);
        m_TileTable[i].m_PathLength = m_TileTable[i].m_Template->GetPathLength();
    }
    // The smallest plain dead end of every link comes first: the generator
    // closes ends with it when everything else fails.
    for (KryTileEntry& entry : m_TileTable)
        for (KryConnectorLink& link : entry.m_Links) {
            std::vector<KryTileCandidate>& c = link.m_Candidates;
            // An index equal to the size means that no dead end was found; the order then stays as
            // it is.
            size_t best = c.size();
            s64 bestArea = 0;
            for (size_t k = 0; k < c.size(); ++k) {
                const KryTileEntry* e = c[k].m_Entry;
                // IsDeadEnd counts links, so this pass has to follow the creation of the links of
                // all entries.
                if (e->m_Template->m_FunctionKind != 0 || !e->IsDeadEnd()) continue;
                const s64 area = e->m_Template->GetBounds().Area();
                // The strict comparison keeps the earlier of two equal areas. With dead ends of
                // area 64, 36 and 36 at positions 1, 2 and 3, the one at 2 is swapped to the
                // front.
                if (best == c.size() || area < bestArea) {
                    best = k;
                    bestArea = area;
                }
            }
            if (best != c.size() && best != 0) std::swap(c[0], c[best]);
        }
    Vek::Log(Vek::kLogInfo, "Rebuilding connectors... DONE");
}

void KryRandomRuleSet::PopulateDungeon(f32 pathLength, KryDungeonBase* dungeon, Vek::RandomEngine& random) {
    KryTileset* tileset = FindTileset();
    Vek::Log(Vek::kLogInfo, "Populating dungeon with objects...");
    // The loop runs over a copy of the pointer list, so a change to the group meanwhile does not
    // disturb it. The tileset is passed on even when none was found.
    for (KryIDungPopulator* populator : GetPopulators())
        populator->PopulateDungeon(dungeon, random, tileset, pathLength, -1, 1.0f);
}

bool KryRandomRuleSet::HasFunction11Tile() {
    // Only an empty table triggers the build. Edits to the tile group show up here after the next
    // RebuildConnectors.
    if (m_TileTable.empty()) RebuildConnectors();
    for (KryTileEntry& entry : m_TileTable)
        if (entry.m_Template->ProvidesFunction(11)) return true;
    return false;
}
