#pragma once
// One recipe for random levels of a theme: a weighted tree of tile
// templates, the populators that fill a finished map, ten version lists
// that choose element variants per level, the range of game progress it is
// meant for and a sarcophagus factor. Before generating, the tree is
// flattened into a table of tile entries with, for every connector of every
// tile, the tiles that fit it and where.

#include "engine/core/object/dyn_group_helper.h"
#include "game/app/levels/kry_map_gen_params.h"
#include "game/dungeon/dungeon_types.h"
#include "game/generation/kry_dung_populator.h"
#include "game/generation/kry_placed_tile.h"
#include "game/generation/kry_random_tile.h"

#include <deque>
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

    // Lays out a level into the dungeon: up to tries attempts, the seed
    // raised after each failed one; after a failed series one reward-stand
    // count is lowered and the series runs again. The finished dungeon, or
    // null. A tileset that no attempt can satisfy ends the call at once with
    // the reason logged.
    KryDungeonBase* GenerateRandomDungeon(KryMapGenParams& params, KryDungeonBase* dungeon, s32 tries);
    // One attempt with the parameters' seed.
    KryDungeonBase* GenerateRandomRungeon(KryMapGenParams& params, KryDungeonBase* dungeon, s32 attempt);
    // A weighted draw over the entries that provide the function, or null.
    KryTileEntry* PickStartTile(u8 function, Vek::RandomEngine& random);
    // A weighted draw over the link's candidates that provide the function
    // and have between minLinks and maxLinks connector links, or null.
    const KryTileCandidate* PickCandidate(const KryConnectorLink& link, u32 minLinks, u32 maxLinks, u8 function,
                                          Vek::RandomEngine& random);
    // Whether the candidate placed at (parentX, parentY) + its offset keeps
    // clear of the placed tiles (but the parent) and of the smallest dead
    // ends that the open ends and its own other links will need.
    bool CanPlaceTile(const std::vector<KryPlacedTile>& placed, const KryTileCandidate& candidate,
                      const std::deque<KryOpenEnd>& queue, const KryBounds& bounds, s32 parentX, s32 parentY);
    // Builds the level's geometry from the placed tiles: after a layout was
    // made, and again when a saved level is read (skipSerialized set: the
    // objects stored with the level are not made twice).
    void InitGeometry(KryDungeonBase* dungeon, std::vector<KryPlacedTile>& tiles, bool skipSerialized);

    // An attempt grows at most this many tiles.
    static constexpr u32 kMaxPlacedTiles = 1000;
    // When no layout of this many attempts came near the path length asked
    // for (IsNearPathLength), no later attempt will: the generation gives up.
    static constexpr s32 kGiveUpAttempts = 200;
    static bool IsNearPathLength(f32 pathLength, f32 requested);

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
    // True (with the reason logged) when no attempt can succeed.
    bool IsHopeless(const KryMapGenParams& params);
    // Whether a layout of the reach, or longer, may be accepted by the
    // dungeon at one of the attempts.
    bool CanAccept(const KryMapGenParams& params, KryDungeonBase* dungeon, f32 reach, s32 tries);
    // True (with the reason logged) when the longest layout of
    // kMaxPlacedTiles tiles falls short of every path length the dungeon
    // accepts over the attempts.
    bool IsOutOfReach(const KryMapGenParams& params, KryDungeonBase* dungeon, s32 tries);
    // Links every connector instance of a's template with the instances of
    // b's template whose connector names it as its other side.
    void LinkPair(KryTileEntry& a, KryTileEntry& b);

    Vek::StdListDynGroup<KryIRandomTileProvider> m_Tiles;
    Vek::StdListDynGroup<KryIDungPopulator> m_Populators;
    // The qualifying candidates of one pick, reused.
    std::vector<const KryTileCandidate*> m_Picks;
    // Set by an attempt that failed for a reason no other seed changes.
    bool m_AttemptHopeless = false;
    // The path length an attempt laid out before it failed; -1 when it did
    // not get that far.
    f32 m_AttemptPathLength = -1.0f;
};
