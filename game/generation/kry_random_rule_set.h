#pragma once
// One recipe for random levels of a theme: a weighted tree of tile
// templates, the populators that fill a finished map, ten version lists
// that choose element variants per level, the range of game progress it is
// meant for and a sarcophagus factor. Before generating, the tree is
// flattened into a table of tile entries with, for every connector of every
// tile, the tiles that fit it and where.

#include "engine/core/object/dyn_group_helper.h"
#include "game/generation/kry_dung_populator.h"
#include "game/generation/kry_random_tile.h"

#include <vector>

class KryConnector;
class KryDungeonBase;
class KryTileset;
struct KryTileEntry;

struct KryTileCandidate {
    KryTileEntry* m_Entry = nullptr;
    // The fitting tile's origin relative to this tile's origin.
    s32 m_Dx = 0;
    s32 m_Dy = 0;
    // The fitting tile's connector used for the join.
    KryConnector* m_JoinConnector = nullptr;
};

// One open end of a tile: its connector instances of one connector prefab.
struct KryConnectorLink {
    KryConnector* m_Connector = nullptr;
    std::vector<KryTileCandidate> m_Candidates;
};

struct KryTileEntry {
    // Not owned: templates live as long as their tileset.
    KryTileTemplate* m_Template = nullptr;
    f32 m_Weight = 0.0f;
    f32 m_PathLength = 0.0f;
    u8 m_Reserved[2] = {0, 0};
    std::vector<KryConnectorLink> m_Links;

    bool IsDeadEnd() const { return m_Links.size() == 1; }
};

class KryRandomRuleSet : public Vek::DynGroupHelper<Vek::Object>,
                         public Vek::IDuplicatable,
                         public KryIRandomTilesReceiver {
    VEK_DECLARE_CLASS(KryRandomRuleSet)
    static constexpr VekGroup kTilesGroup = 0;
    static constexpr VekGroup kPopulatorsGroup = 1;
    static constexpr u32 kVersionListCount = 10;

    explicit KryRandomRuleSet(const VekString& name = VekString("unnamed"));
    ~KryRandomRuleSet() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;

    // Appends an entry {tile, weight} without links.
    void AddTile(KryTileTemplate* tile, f32 weight) override;
    // Flattens the tile tree into the table and links every connector of
    // every entry with the entries that fit it.
    void RebuildConnectors();
    s32 RebuildConnectorsProp() {
        RebuildConnectors();
        return 0;
    }
    // Runs each populator of group 1 over the finished map.
    void PopulateDungeon(f32 pathLength, KryDungeonBase* dungeon, Vek::RandomEngine& random);
    // Whether some entry's template provides function 11 (the table is built first when empty).
    bool HasFunction11Tile();

    // The first tileset among the parents and theirs, or null.
    KryTileset* FindTileset();
    std::vector<KryIRandomTileProvider*> GetTileProviders() const;
    std::vector<KryIDungPopulator*> GetPopulators();

    f32 GetStartModNorm() const;
    void SetStartModNorm(const f32& v);
    f32 GetEndModNorm() const;
    void SetEndModNorm(const f32& v);

    std::vector<KryTileEntry> m_TileTable;
    std::vector<u8> m_VersionLists[kVersionListCount];
    u8 m_StartModNorm = 0;
    u8 m_EndModNorm = 0;
    f32 m_SarcophagusMultiplier = 1.0f;

private:
    // Links every connector instance of a's template with the instances of
    // b's template whose connector names it as its other side.
    void LinkPair(KryTileEntry& a, KryTileEntry& b);

    Vek::StdListDynGroup<KryIRandomTileProvider> m_Tiles;
    Vek::StdListDynGroup<KryIDungPopulator> m_Populators;
};
