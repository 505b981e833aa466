#pragma once
// What fills a finished map: a populator scatters copies of its tileset
// elements over the level. It decides how many objects to make, picks
// points, instantiates its elements into a throw-away builder, moves what
// they made to the point and adds it to the dungeon when it fits. The base
// holds the elements and the placement tests; the advanced populator
// places single objects or groups at random floor points, the
// reference-point populator at the points the level's reference elements
// left.

#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "game/generation/kry_tileset_element.h"

#include <functional>
#include <vector>

class KryDungeonBase;
class KryDungObj;
class KryLevelGeometryBuilder;
class KryTileset;

class KryIDungPopulator : public Vek::Object {
    VEK_DECLARE_CLASS(KryIDungPopulator)
    explicit KryIDungPopulator(const VekString& name = VekString("unnamed")) : Vek::Object(name) {}

    // A count of -1 lets the populator compute it; the multiplier scales the
    // squared entrance distance.
    virtual void PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset,
                                 f32 pathLength, s32 count, f32 multiplier) = 0;
    // Called after each object that a placement added.
    virtual void OnObjectPlaced(KryDungeonBase* dungeon, KryDungObj* object) {}
};

class KryPopulatorBase : public Vek::DynGroupHelper<KryIDungPopulator>, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(KryPopulatorBase)
    static constexpr VekGroup kElementsGroup = 0;
    // A run gives up after this many draws in a row that all missed the floor.
    static constexpr u32 kMaxOffFloorDraws = 10000;
    // Passes of the elements that may make no candidate before the run gives up.
    static constexpr u32 kMaxEmptyPasses = 10;
    // Passes a placement may take to make candidates again.
    static constexpr u32 kMaxRefillPasses = 100000;

    explicit KryPopulatorBase(const VekString& name = VekString("unnamed"));
    ~KryPopulatorBase() override;

    // u8 version 2 (0..2 read), the elements, the count and distance fields.
    bool Serialize(Vek::ObjectSerializator* ser) override;

    s32 GetCount(KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength);
    // Instantiates the elements until one made a candidate; false (logged)
    // after kMaxEmptyPasses passes without one.
    bool EnsureCandidates(KryLevelGeometryBuilder* context);
    // Each element of weight 1 or more, the others when their weight is
    // above a draw.
    void InstantiateElements(KryLevelGeometryBuilder* context);
    // The entrance, path-distance and drop-collider tests, then the candidates.
    bool TryPlaceAt(s32 x, s32 y, KryLevelGeometryBuilder* context, KryDungeonBase* dungeon, f32 multiplier,
                    s32 refIndex);
    // Moves the candidates to the point and adds those that fit; false (and
    // the candidates moved back) when none did.
    bool PlaceCandidates(s32 x, s32 y, KryLevelGeometryBuilder* context, KryDungeonBase* dungeon, s32 refIndex);

    // A builder for candidates: no geometry, quads, records or reference points.
    static void MakeContext(KryLevelGeometryBuilder& context);
    // A point of the whole map: x, then y, each word modulo the map's size + 1.
    static Vek::Point2D_s32 DrawMapPoint(KryDungeonBase* dungeon, Vek::RandomEngine& random);
    // Counts a draw that missed the floor; true (logged once) when the run
    // must give up: kMaxOffFloorDraws of them in a row.
    bool MissedFloor(s32 left);
    // A draw that found the floor ends the streak.
    void FoundFloor() { m_OffFloorStreak = 0; }
    // An attempt's point of the map; the count drops in a run that is not
    // exact. False off the floor, with stop set when the run must give up.
    bool DrawFloorPoint(KryDungeonBase* dungeon, Vek::RandomEngine& random, s32& count, bool exact,
                        Vek::Point2D_s32& point, bool& stop);

    const std::list<KryTilesetElement*>& GetElements() const { return m_Elements.Members(); }

    u8 m_CountMode = 0;
    f32 m_MinMultiplier = 1.0f;
    f32 m_MaxMultiplier = 1.0f;
    bool m_CapPathDistance = false;
    u16 m_MaxPathDistance = 150;
    u16 m_MinPathDistance = 15;
    bool m_AvoidDropColliders = false;
    u16 m_MinStairsDistance = 400;

protected:
    // Starts the run's bookkeeping: the count (computed for -1) and whether
    // only successful placements use it up.
    void StartRun(KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength, s32& count, bool& exact);
    // StartRun on a level with a grid; false when there is nothing to place.
    bool BeginRun(KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength, s32& count, bool& exact);
    // The run's candidate builder made ready; false when the elements make nothing.
    bool ReadyContext(KryLevelGeometryBuilder& context);
    // The base record through an open block (version byte included).
    bool SerializeBase(Vek::BlockIO& io);

    Vek::StdListDynGroup<KryTilesetElement> m_Elements;
    u32 m_OffFloorStreak = 0;
    bool m_GaveUp = false;
};

class KryAdvancedPopulator : public KryPopulatorBase {
    VEK_DECLARE_CLASS(KryAdvancedPopulator)
    explicit KryAdvancedPopulator(const VekString& name = VekString("unnamed"));

    // u8 version 2 (1 and 2 read): the base record, then the group fields.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset, f32 pathLength,
                         s32 count, f32 multiplier) override;
    // One placement at a random point of the map: a single object or a
    // group. True when the run is to end.
    bool PlaceGroup(KryDungeonBase* dungeon, Vek::RandomEngine& random, s32& remaining, s32& tries, bool exact,
                    KryLevelGeometryBuilder* context, f32 multiplier, bool floorTest);

    u8 m_GroupMode = 0;
    f32 m_GroupChance = 0.0f;
    u8 m_MinWidth = 1;
    u8 m_MaxWidth = 3;
    u8 m_MinHeight = 1;
    u8 m_MaxHeight = 3;
    f32 m_ElementChance = 0.7f;
    Vek::Point2D_s32 m_Stride{30, 30};
    f32 m_Range = 300.0f;
    u8 m_MinCount = 3;
    u8 m_MaxCount = 8;

protected:
    // The placement loop of a run: PlaceGroup until it ends the run, the
    // count is used up or more than 100 tries in a row failed.
    void RunGroups(KryDungeonBase* dungeon, Vek::RandomEngine& random, s32 remaining, bool exact,
                   KryLevelGeometryBuilder* context, f32 multiplier, bool floorTest);
    // Lo + word mod (hi - lo + 1); lo when hi is below lo.
    static u32 DrawBetween(Vek::RandomEngine& random, u32 lo, u32 hi);
    // A point within Range of the centre: a, then b, scaled to [-Range, Range]
    // (dy from a, dx from b), drawn again while it lies outside the circle.
    Vek::Point2D_f32 DrawInCircle(Vek::RandomEngine& random) const;
    // The lattice point (column, row) of a uniform group at the origin.
    Vek::Point2D_s32 LatticePoint(KryDungeonBase* dungeon, s32 x, s32 y, s32 column, s32 row) const;
};

class KryRefPointPopulator : public KryPopulatorBase {
    VEK_DECLARE_CLASS(KryRefPointPopulator)
    // Attempts in a row that may fail before a mode gives up.
    static constexpr s32 kMaxFailures = 50;
    explicit KryRefPointPopulator(const VekString& name = VekString("unnamed"));

    // u8 version 2 (1 and 2 read): the elements, the distance and the
    // random-point switch; the base fields keep their values.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset, f32 pathLength,
                         s32 count, f32 multiplier) override;

    // The spacing of the floor points that a run searches when its random
    // points all failed.
    static constexpr u32 kSearchStep = 50;
    // The first point of a lattice over the whole map, walked in an order
    // drawn from the engine, that lies on the floor and fits; false when
    // none does.
    static bool SearchFloor(KryDungeonBase* dungeon, Vek::RandomEngine& random,
                            const std::function<bool(s32, s32)>& fits, s32& x, s32& y);

    f32 m_FillPercentRefPoints = -1.0f;
    bool m_PlaceRandWhenNoRefPoints = true;
    f32 m_MinObjDistance = 0.0f;
};
