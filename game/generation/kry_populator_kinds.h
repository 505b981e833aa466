#pragma once
// Populators that place monsters by the level's path graph or by monsters
// already placed: spiders and gargoyles waiting at a point of the path,
// ghosts bound to host monsters, monsters close to others (zombies first)
// and monsters that walk a segment of the path.

#include "game/generation/kry_dung_populator.h"

class KryMonsterObj;

// The path node nearest to the point (integer squared distances, the first
// of equals), -1 on a level without path.
s32 KryNearestPathNode(const KryDungeonBase* dungeon, s32 x, s32 y);
// A spot on a link of the path near a point: the nearest node N, its link
// drawn from the engine, that link's target T and a fraction f drawn from
// it. False (nothing drawn) when there is no node or N has no link.
struct KryPathSpot {
    s32 m_Node = -1;
    s32 m_Link = 0;
    s32 m_Target = -1;
    f32 m_Fraction = 0;
    // N + (T - N) f, truncated.
    Vek::Point2D_s32 Point(const KryDungeonBase* dungeon) const;
};
bool KryDrawPathSpot(const KryDungeonBase* dungeon, Vek::RandomEngine& random, s32 x, s32 y, KryPathSpot& out);
// Starts the monster's walk on the segment from start to target at the
// fraction (its walk record made when it has none).
void KrySetPathWalkStart(KryMonsterObj* monster, s32 start, s32 target, f32 fraction);

class KrySpiderSpawnPopulator : public KryAdvancedPopulator {
    VEK_DECLARE_CLASS(KrySpiderSpawnPopulator)
    explicit KrySpiderSpawnPopulator(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset, f32 pathLength,
                         s32 count, f32 multiplier) override;
    // The monster waits at the run's spot of the path.
    void OnObjectPlaced(KryDungeonBase* dungeon, KryDungObj* object) override;

    bool m_SpawnGargoyles = false;

    // The spot of the current placement.
    KryPathSpot m_Spot;
    s32 m_ReverseLink = 0;
};

class KryGhostPopulator : public KryAdvancedPopulator {
    VEK_DECLARE_CLASS(KryGhostPopulator)
    // Hosts in a row that may refuse a ghost before the hosted phase ends.
    static constexpr s32 kMaxHostRefusals = 100;
    explicit KryGhostPopulator(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset, f32 pathLength,
                         s32 count, f32 multiplier) override;
    // A ghost placed at a host is bound to it.
    void OnObjectPlaced(KryDungeonBase* dungeon, KryDungObj* object) override;

    f32 m_HostedPercent = 0.5f;

    Vek::WeakPtr<KryDungObj> m_Host;
};

class KrySocialPopulator : public KryAdvancedPopulator {
    VEK_DECLARE_CLASS(KrySocialPopulator)
    explicit KrySocialPopulator(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset, f32 pathLength,
                         s32 count, f32 multiplier) override;

    bool m_PreferZombies = true;
    f32 m_RadiusFromHost = 200.0f;
};

class KryPathWalkerPopulator : public KryPopulatorBase {
    VEK_DECLARE_CLASS(KryPathWalkerPopulator)
    explicit KryPathWalkerPopulator(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset, f32 pathLength,
                         s32 count, f32 multiplier) override;
    // A path-walking monster starts on the run's segment.
    void OnObjectPlaced(KryDungeonBase* dungeon, KryDungObj* object) override;

    KryPathSpot m_Spot;
};
