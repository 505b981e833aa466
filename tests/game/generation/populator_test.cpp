// Populators and the game's tileset elements on small fixture levels: an
// open floor of a few cells (or none), reference points and path nodes set
// by hand, containers as what the populators place.

#include "engine/core/object/property.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_dung_populator.h"
#include "game/generation/kry_game_elements.h"
#include "game/generation/kry_populator_kinds.h"
#include "game/generation/kry_stuff_distribution.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_small_objects.h"
#include "game/quests/kry_quest_objects.h"
#include "tests/game/generation/level_fixture.h"
#include "tests/support/test_support.h"

#include "game/app/levels/kry_flexi_level.h"
#include "game/generation/kry_level_plan.h"
#include "game/generation/kry_level_population.h"
#include "game/generation/kry_random_rule_set.h"
#include "tests/game/generation/tileset_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

using Vek::RefPtr;
using VekTest::GenerationTest;
using VekTest::LevelDungeon;
using VekTest::LogCapture;

// Class and base names are plain strings here, so a renamed class still compiles and shows up only
// when this test runs.
TEST(PopulationClasses, EveryClassRegisters) {
    VekTest::ExpectClassesRegistered({
        {"KryPopulatorBase", {"KryIDungPopulator", "IDuplicatable"}, true},
        {"KryAdvancedPopulator", {"KryPopulatorBase"}, false},
        {"KryRefPointPopulator", {"KryPopulatorBase"}, false},
        {"KrySpiderSpawnPopulator", {"KryAdvancedPopulator"}, false},
        {"KryGhostPopulator", {"KryAdvancedPopulator"}, false},
        {"KrySocialPopulator", {"KryAdvancedPopulator"}, false},
        {"KryPathWalkerPopulator", {"KryPopulatorBase"}, false},
        {"KryMonsterElement", {"KryTilesetElement"}, false},
        {"KryEntranceElement", {"KryTilesetElement"}, false},
        {"KryObjPropElement", {"KryTilesetElement"}, false},
        {"KryDoorElement", {"KryTilesetElement"}, false},
        {"KryMagicalDoorElement", {"KryTilesetElement"}, false},
        {"KryHellReservationElement", {"KryTilesetElement"}, false},
        {"KryPopeReservationElement", {"KryTilesetElement"}, false},
        {"KryTerminatorElement", {"KryTilesetElement"}, false},
        {"KryMonsterRemoverElement", {"KryTilesetElement"}, false},
        {"KryHierPropElement", {"KryTilesetElement"}, false},
        {"KryPartFxElement", {"KryTilesetElement"}, false},
        {"KrySpritePropElement", {"KryTilesetElement"}, false},
        {"KrySoundElement", {"KryTilesetElement"}, false},
        {"KryDropColliderElement", {"KryTilesetElement"}, false},
        {"KryHierPropObj", {"KryVisualBaseObj"}, false},
        {"KryMagicalDoorObj", {"KryDungObj"}, false},
        {"KryHellReervationObj", {"KryDungObj"}, false},
        {"KryPopeReervationObj", {"KryDungObj"}, false},
        {"KryTerminatorObj", {"KryDungObj"}, false},
    });
}

// A level of w x h cells; every cell is floor when open is set.
RefPtr<LevelDungeon> FloorLevel(u32 w, u32 h, bool open) {
    // Returns a RefPtr, so the level lives as long as the test keeps it. No path nodes, reference
    // points or objects are added here; a test sets those it needs.
    RefPtr<LevelDungeon> d(new LevelDungeon("level"));
    // ASSERT_TRUE needs a function that returns void, so a failed grid is reported with
    // EXPECT_TRUE and the function still goes on to return the level.
    EXPECT_TRUE(d->CreateGrid(w, h));
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) d->Cell(x, y).m_CenterOnFloor = d->Cell(x, y).m_SavedCenter = open;
    return d;
}

// Makes a populator of class P with a single element, so whatever it places comes from that
// element. m_Type stays at its default, which the count test below expects to give a
// KryContainerObj. The stairs distance is set to zero because the fixture levels have no stairs to
// measure from.
template <class P>
RefPtr<P> ChestPopulator() {
    RefPtr<P> p(new P("chests"));
    p->m_MinStairsDistance = 0;
    auto* e = new KryObjPropElement("chest");
    p->InsertObject(e, P::kElementsGroup);
    return p;
}

// Lists the objects in the order of the grid walk. The pointers own nothing, so the level has to
// outlive the returned vector.
std::vector<KryDungObj*> Placed(KryDungeonBase* d) {
    std::vector<KryDungObj*> out;
    d->ForEachObject([&](KryDungObj* o) { out.push_back(o); });
    return out;
}

// A count of -1 leaves the number to the mode and the multiplier. Such a run may fail to place
// some attempts, so it has only an upper bound (m_AtLeast is 0), while a count of 5 or 6 has to be
// met exactly, even with a multiplier of 0.
TEST_F(GenerationTest, CountsExactModeAndTheBrokenPopulator) {
    struct Case {
        u8 m_Mode;
        f32 m_Multiplier;
        s32 m_Count;
        size_t m_AtMost, m_AtLeast;
    };
    // Mode 0 counts cells (16 x 0.25 = 4 attempts), mode 3 the multiplier
    // alone; an explicit count is exact.
    for (const Case& c :
         {Case{3, 2.0f, -1, 2, 0}, Case{0, 0.25f, -1, 4, 0}, Case{3, 2.0f, 5, 5, 5}, Case{2, 0.0f, 6, 6, 6}}) {
        // Each case gets a new level, so that the objects counted below come from this run alone.
        RefPtr<LevelDungeon> d = FloorLevel(4, 4, true);
        RefPtr<KryAdvancedPopulator> p = ChestPopulator<KryAdvancedPopulator>();
        p->m_CountMode = c.m_Mode;
        // Equal minimum and maximum pin the multiplier; a draw between them can't move the
        // expected count.
        p->m_MinMultiplier = p->m_MaxMultiplier = c.m_Multiplier;
        Vek::RandomEngine random(11);
        p->PopulateDungeon(d.Get(), random, nullptr, 1000.0f, c.m_Count, 1.0f);
        const size_t n = Placed(d.Get()).size();
        EXPECT_LE(n, c.m_AtMost) << int(c.m_Mode) << " " << c.m_Count;
        EXPECT_GE(n, c.m_AtLeast) << int(c.m_Mode) << " " << c.m_Count;
        for (KryDungObj* o : Placed(d.Get())) EXPECT_TRUE(dynamic_cast<KryContainerObj*>(o));
    }
    LogCapture log;
    RefPtr<LevelDungeon> d = FloorLevel(2, 2, true);
    // No element is inserted, so there is nothing to choose from. The run asks for three objects
    // and has to end with the message and an empty level.
    RefPtr<KryAdvancedPopulator> empty(new KryAdvancedPopulator("empty"));
    Vek::RandomEngine random(1);
    empty->PopulateDungeon(d.Get(), random, nullptr, 1000.0f, 3, 1.0f);
    EXPECT_TRUE(log.Contains("Populator empty is broken..."));
    EXPECT_TRUE(Placed(d.Get()).empty());
}

// Every loop of a populator ends on a level without floor or path.
TEST_F(GenerationTest, PopulatorsOnALevelWithoutFloorOrPathEndWithAWarning) {
    // The populators are kept as base pointers and used again by index in the second loop, so the
    // order of these lines matters: index 2 is the KrySpiderSpawnPopulator and index 5 the
    // KryPathWalkerPopulator.
    std::vector<RefPtr<KryPopulatorBase>> populators;
    populators.push_back(RefPtr<KryPopulatorBase>(ChestPopulator<KryAdvancedPopulator>().Get()));
    populators.push_back(RefPtr<KryPopulatorBase>(ChestPopulator<KryRefPointPopulator>().Get()));
    populators.push_back(RefPtr<KryPopulatorBase>(ChestPopulator<KrySpiderSpawnPopulator>().Get()));
    populators.push_back(RefPtr<KryPopulatorBase>(ChestPopulator<KryGhostPopulator>().Get()));
    populators.push_back(RefPtr<KryPopulatorBase>(ChestPopulator<KrySocialPopulator>().Get()));
    populators.push_back(RefPtr<KryPopulatorBase>(ChestPopulator<KryPathWalkerPopulator>().Get()));
    for (RefPtr<KryPopulatorBase>& p : populators) {
        LogCapture log;
        // With open false both floor flags of the nine cells are false, and the level has no path
        // nodes either, so neither a floor spot nor a path spot can be found.
        RefPtr<LevelDungeon> d = FloorLevel(3, 3, false);
        Vek::RandomEngine random(5);
        // An explicit count of four makes sure there is something to try for; a count worked out
        // from the level could come to zero and end the run without entering the search.
        p->PopulateDungeon(d.Get(), random, nullptr, 1000.0f, 4, 1.0f);
        EXPECT_TRUE(Placed(d.Get()).empty()) << p->GetClass()->GetName();
        // The ghosts placed freely skip the floor test; their 101 tries end them.
        if (!Vek::VekCast<KryGhostPopulator>(p.Get())) {
            EXPECT_TRUE(log.Contains("found no floor")) << p->GetClass()->GetName();
        }
    }
    // Floor but no path: the path's populators give up after their tries.
    for (size_t i : {2u, 5u}) {
        // All nine cells are floor now, so only the lack of path nodes can keep these two from
        // placing anything. The populators already ran once above, which shows too that a failed
        // run doesn't keep a later one from ending.
        RefPtr<LevelDungeon> d = FloorLevel(3, 3, true);
        Vek::RandomEngine random(5);
        populators[i]->PopulateDungeon(d.Get(), random, nullptr, 1000.0f, 4, 1.0f);
        EXPECT_TRUE(Placed(d.Get()).empty());
    }
}

// Seven points at a share of one half make 3.5, and four chests are expected, so the share is
// rounded up. The four points used are taken from the level's list, which leaves 7 - 4 = 3 for
// whatever populator runs next.
TEST_F(GenerationTest, TheRefPointPopulatorFillsItsShareAndUsesThePointsUp) {
    RefPtr<LevelDungeon> d = FloorLevel(4, 4, true);
    // The points stand at x 200, 400 and so on up to 1400, all on y 300. This regular spacing lets
    // the checks below recognise a chest that stands on a point.
    for (int i = 0; i < 7; ++i) d->m_RefPoints.push_back({200.0f + 200.0f * f32(i), 300.0f, 0});
    RefPtr<KryRefPointPopulator> p = ChestPopulator<KryRefPointPopulator>();
    p->m_FillPercentRefPoints = 0.5f;
    Vek::RandomEngine random(3);
    // The count of -1 leaves the number to m_FillPercentRefPoints.
    p->PopulateDungeon(d.Get(), random, nullptr, 1000.0f, -1, 1.0f);
    const std::vector<KryDungObj*> placed = Placed(d.Get());
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(d->m_RefPoints.size(), 3u);
    for (KryDungObj* o : placed) {
        EXPECT_FLOAT_EQ(o->m_Y, 300.0f);
        // A multiple of 200 means that the chest stands on one of the points and not on a spot
        // drawn from the floor. The cast drops fractions, so an offset below one unit would not be
        // noticed.
        EXPECT_EQ(s32(o->m_X) % 200, 0);
    }
}

// A run whose points all miss searches the floor, point by point, before it
// gives up: the one band off the path that fits is found; on a level where
// no point lies far enough from the path, the run logs the give-up and ends.
TEST_F(GenerationTest, TheRefPointPopulatorSearchesTheFloorBeforeItGivesUp) {
    struct Case {
        u16 m_MinPath, m_MaxPath;
        bool m_Fits;
    };
    // The path is a straight line at y 1600. The first band is two units wide and leaves only y
    // 1424 to 1426 and 1774 to 1776 beside it, which random points rarely hit. The second starts
    // 2000 away, farther than the level reaches from the path.
    for (const Case& c : {Case{174, 176, true}, Case{2000, 2100, false}}) {
        RefPtr<LevelDungeon> d = FloorLevel(8, 8, true);
        d->m_PathNodes.resize(2);
        d->m_PathNodes[0].m_X = 600;
        d->m_PathNodes[1].m_X = 2600;
        d->m_PathNodes[0].m_Y = d->m_PathNodes[1].m_Y = 1600;
        // The one link from node 0 to node 1 turns the two nodes into a segment from x 600 to x
        // 2600. Node 1 gets no link back.
        d->m_PathNodes[0].m_Links.resize(1);
        d->m_PathNodes[0].m_Links[0].m_Target = 1;
        RefPtr<KryRefPointPopulator> p = ChestPopulator<KryRefPointPopulator>();
        p->m_CapPathDistance = true;
        p->m_MinPathDistance = c.m_MinPath;
        p->m_MaxPathDistance = c.m_MaxPath;
        LogCapture log;
        Vek::RandomEngine random(4);
        p->PopulateDungeon(d.Get(), random, nullptr, 2000.0f, 1, 1.0f);
        const std::vector<KryDungObj*> placed = Placed(d.Get());
        // The message has to appear exactly when nothing fits: a chest that was placed together
        // with the message, or a silent failure, both break the test.
        EXPECT_EQ(log.Contains("could not complete populator"), !c.m_Fits) << c.m_MinPath;
        ASSERT_EQ(placed.size(), c.m_Fits ? 1u : 0u) << c.m_MinPath;
        // Without a chest there is no placed[0] to look at.
        if (!c.m_Fits) continue;
        // The vertical offset equals the distance to the path only between its two end nodes. Past
        // x 600 or 2600 the distance is measured to the node itself and the offset would be
        // smaller, so the x range is checked along with it.
        const f32 off = std::abs(placed[0]->m_Y - 1600.0f);
        EXPECT_TRUE(off >= 174.0f && off <= 176.0f) << placed[0]->m_Y;
        EXPECT_GE(placed[0]->m_X, 600.0f);
        EXPECT_LE(placed[0]->m_X, 2600.0f);
    }
}

TEST_F(GenerationTest, PathSpotsNeedANodeWithLinks) {
    RefPtr<LevelDungeon> d = FloorLevel(4, 4, true);
    KryPathSpot spot;
    Vek::RandomEngine random(2);
    // A level without nodes gives the index -1, and the draw reports failure instead of indexing
    // with it.
    EXPECT_EQ(KryNearestPathNode(d.Get(), 10, 10), -1);
    EXPECT_FALSE(KryDrawPathSpot(d.Get(), random, 10, 10, spot));
    // The nodes stand at x 100, 900 and 1500. The query at x 1200 lies 300 from both node 1 and
    // node 2, and the lower index wins the tie.
    d->m_PathNodes.resize(3);
    d->m_PathNodes[0].m_X = 100;
    d->m_PathNodes[1].m_X = 900;
    d->m_PathNodes[2].m_X = 1500;
    // Only node 1 has a link, and it leads to node 0. Nodes 0 and 2 stay without links of their
    // own.
    d->m_PathNodes[1].m_Links.resize(1);
    d->m_PathNodes[1].m_Links[0].m_Target = 0;
    // The nearest node (the first of equals) has no link: nothing is drawn.
    EXPECT_EQ(KryNearestPathNode(d.Get(), 1200, 0), 1);
    EXPECT_EQ(KryNearestPathNode(d.Get(), 1400, 0), 2);
    // From x 1400 node 2 is nearest, 100 away, and has no link. The draw fails there and doesn't
    // fall back to node 1, although that one could give a spot.
    EXPECT_FALSE(KryDrawPathSpot(d.Get(), random, 1400, 0, spot));
    ASSERT_TRUE(KryDrawPathSpot(d.Get(), random, 1000, 0, spot));
    EXPECT_EQ(spot.m_Node, 1);
    EXPECT_EQ(spot.m_Target, 0);
    const Vek::Point2D_s32 p = spot.Point(d.Get());
    // The spot lies on the link at m_Fraction of the way from the node to its target: 900 + (100 -
    // 900) * fraction. A fraction of 0.25 gives x 700. The cast repeats the truncation to whole
    // units.
    EXPECT_EQ(p.m_X, s32(900 - 800 * spot.m_Fraction));
}

TEST(GameElements, DirectionsMirrorInPairs) {
    // The nine pairs above -1 cover all sixteen directions and follow (4 - a) modulo 16: 5 becomes
    // -1, which is 15, while 2 and 10 map to themselves. The value -1 stands outside the rule and
    // has to stay -1, where the formula alone would give 5.
    const std::pair<s8, s8> pairs[] = {{2, 2},  {10, 10}, {0, 4},  {1, 3},  {5, 15},
                                       {6, 14}, {7, 13},  {8, 12}, {9, 11}, {-1, -1}};
    for (auto [a, b] : pairs) {
        EXPECT_EQ(KryMirrorDirection16(a), b) << int(a);
        EXPECT_EQ(KryMirrorDirection16(b), a) << int(b);
    }
    // Mirroring changes the element in place, so a second call has to restore it: x goes 30, -30,
    // 30 and the direction 0, 4, 0.
    KryObjPropElement e;
    e.m_Position = {30, 7};
    e.m_Direction = 0;
    e.Mirror();
    EXPECT_EQ(e.m_Position.m_X, -30);
    EXPECT_EQ(e.m_Direction, 4);
    e.Mirror();
    EXPECT_EQ(e.m_Position.m_X, 30);
    EXPECT_EQ(e.m_Direction, 0);
}

// A builder on a tileset of stride (20, 10) at a tile offset.
struct ElementContext {
    explicit ElementContext(s32 ox = 0, s32 oy = 0) : m_Context(&m_Random, false, false, false, m_Tileset.Get()) {
        m_Context.m_OffsetX = ox;
        m_Context.m_OffsetY = oy;
    }
    // The builder takes the address of m_Random and the pointer of m_Tileset in the constructor.
    // Members are initialised in the order of their declaration, so both have to stay above
    // m_Context. The magical door test also counts on the seed 4.
    Vek::RandomEngine m_Random{4};
    RefPtr<KryTileset> m_Tileset{new KryTileset("tilesets\\fixture.vek")};
    KryLevelGeometryBuilder m_Context;
};

TEST(GameElements, ObjectPropertiesMakeTheObjectOfTheirTypeRange) {
    // A null m_Class means that the type makes no object and logs a message instead.
    struct Case {
        u16 m_Type;
        const char* m_Class;
        // Light props of some kinds bring their torch sound.
        bool m_Sound = false;
    };
    // The list probes the edges of the ranges: 100 and 122 make a prize stand, their neighbours 99
    // and 123 make nothing. Whoever widens a range has to move the entries next to it as well.
    const Case cases[] = {{0, "KryContainerObj"},
                          {20, "KryContainerObj"},
                          {21, "KryCursedChestObj"},
                          {30, "KryLightPropObj", true},
                          {31, "KryLightPropObj"},
                          {33, "KryLightPropObj", true},
                          {36, "KryLightPropObj"},
                          {38, "KryLightPropObj", true},
                          {100, "KryPrizeStandObj"},
                          {122, "KryPrizeStandObj"},
                          {200, "KrySarcophagusObj"},
                          {202, "KrySarcophagusObj"},
                          {250, "KryFountainObj"},
                          {272, "KryFountainObj"},
                          {400, "KryColumnObj"},
                          {402, "KryColumnObj"},
                          {500, "KryArchUrnObj"},
                          {22, nullptr},
                          {39, nullptr},
                          {99, nullptr},
                          {123, nullptr},
                          {203, nullptr},
                          {273, nullptr},
                          {399, nullptr},
                          {403, nullptr},
                          {499, nullptr},
                          {501, nullptr}};
    for (const Case& c : cases) {
        LogCapture log;
        // The tile offset is added before the vertical scaling: x is 100 + 10 = 110, and y is (50
        // + 20) * 2 = 140. Scaling first and adding the plain offset would give 120.
        ElementContext ctx(10, 20);
        KryObjPropElement e;
        e.m_Position = {100, 50};
        e.m_Type = c.m_Type;
        // The flag is read in two places below: the object has to lack kDungObjCollideWalls, and a
        // light prop has to carry the opposite value in m_Variant.
        e.m_CollideWithWalls = false;
        e.Instantiate(&ctx.m_Context);
        if (!c.m_Class) {
            EXPECT_TRUE(ctx.m_Context.m_ElementObjects.empty()) << c.m_Type;
            EXPECT_TRUE(log.Contains("Prop type not yet implemented...")) << c.m_Type;
            // No object was made, so the checks that index m_ElementObjects have to be skipped.
            continue;
        }
        // This has to stop the test on a wrong size, because entry 0, and entry 1 for a prop with
        // sound, are read below. The prop comes first and its sound second.
        ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), c.m_Sound ? 2u : 1u) << c.m_Type;
        KryDungObj* o = ctx.m_Context.m_ElementObjects[0].first;
        EXPECT_EQ(o->GetClass()->GetName(), c.m_Class);
        EXPECT_FLOAT_EQ(o->m_X, 110.0f);
        EXPECT_FLOAT_EQ(o->m_Y, 140.0f);
        EXPECT_EQ(o->m_Flags & kDungObjCollideWalls, 0u) << c.m_Type;
        // The light's flag is the element's negated.
        if (auto* light = dynamic_cast<KryLightPropObj*>(o)) {
            EXPECT_TRUE(light->m_Variant);
            // The kind counts from the start of the light range, so type 33 is kind 3. Of the
            // types listed, 30, 33 and 38 bring a sound, which are the kinds 0, 3 and 8.
            EXPECT_EQ(light->m_Kind, c.m_Type - 30);
            ASSERT_TRUE(light->m_Light);
        }
        if (c.m_Sound) {
            auto* sound = dynamic_cast<KrySoundObj*>(ctx.m_Context.m_ElementObjects[1].first);
            ASSERT_TRUE(sound) << c.m_Type;
            EXPECT_TRUE(sound->m_Loop && sound->m_Shared);
            EXPECT_FLOAT_EQ(sound->m_Interval, 10.0f);
            EXPECT_FLOAT_EQ(sound->m_DistanceMultiplier, 3.0f);
            // The sound stands at the same height as the prop, so it went through the same offset
            // and scaling.
            EXPECT_FLOAT_EQ(sound->m_Y, 140.0f);
        }
    }
}

TEST(GameElements, ABuildModOutsideTheWindowMakesNothing) {
    // The window of 50 to 150 lets 0.25 and 0.75 through and keeps 0.2 and 0.8 out, which fits a
    // scale of 200 to one with both ends included. The first entry is written as std::pair because
    // the element type of the list is deduced from it; the bare braces after it can't supply one.
    for (auto [mod, made] : {std::pair{0.5f, true}, {0.25f, true}, {0.75f, true}, {0.2f, false}, {0.8f, false}}) {
        ElementContext ctx;
        ctx.m_Tileset->SetBuildMod(mod);
        KryObjPropElement e;
        e.m_StartModNorm = 50;
        e.m_EndModNorm = 150;
        e.Instantiate(&ctx.m_Context);
        EXPECT_EQ(ctx.m_Context.m_ElementObjects.size(), made ? 1u : 0u) << mod;
    }
}

TEST(GameElements, TheEntranceFindsItsNodeAndTheExitTellsTheLevel) {
    ElementContext ctx;
    KryEntranceElement e;
    e.m_Position = {100, 50};
    e.m_Type = 1;
    e.m_StartingDir = 6;
    e.m_NodeOffset = {0, 40};
    e.m_Lock = true;
    e.m_Polygon = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    e.Instantiate(&ctx.m_Context);
    ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
    auto* entrance = dynamic_cast<KryEntranceObj*>(ctx.m_Context.m_ElementObjects[0].first);
    ASSERT_TRUE(entrance);
    EXPECT_FLOAT_EQ(entrance->m_X, 100.0f);
    EXPECT_FLOAT_EQ(entrance->m_Y, 100.0f);
    // A locked entrance starts with the lock state 2, the same value a locked door gets in the
    // door test; an unlocked door gets -2.
    EXPECT_FLOAT_EQ(entrance->m_LockState, 2.0f);
    EXPECT_EQ(entrance->GetEntranceDirection(), 6);
    ASSERT_EQ(entrance->m_HitPolygon.m_Points.size(), 4u);
    // The polygon is moved by the element's position but not scaled: (100 - 10, 50 - 10) is (90,
    // 40). The object's own y was doubled to 100, so the polygon and m_Y are in different units,
    // and the hit test has to convert.
    EXPECT_EQ(entrance->m_HitPolygon.m_Points[0].m_X, 90);
    EXPECT_EQ(entrance->m_HitPolygon.m_Points[0].m_Y, 40);

    // Node offset (0, 40) on a level of vertical scale 2 looks at (100, 180).
    RefPtr<LevelDungeon> d = FloorLevel(2, 2, true);
    d->m_VerticalScale = 2.0f;
    d->m_PathNodes.resize(3);
    // Against (100, 180), node 1 is 10 away, node 0 is 80 away and node 2 is 300 away. Without the
    // node offset the entrance would look from its own spot (100, 100) and take node 0.
    d->m_PathNodes[0].m_X = 100;
    d->m_PathNodes[0].m_Y = 100;
    d->m_PathNodes[1].m_X = 100;
    d->m_PathNodes[1].m_Y = 170;
    d->m_PathNodes[2].m_X = 400;
    d->m_PathNodes[2].m_Y = 180;
    // The node offset belongs to the element, which is why the element is handed in again after
    // Instantiate. The level has to have its path nodes and its vertical scale by then.
    entrance->MapGenNotify(&e, d.Get(), -1);
    EXPECT_EQ(entrance->GetPathNode(), 1);
    // The hit test divides y by the vertical scale.
    EXPECT_TRUE(entrance->HitTest(d.Get(), 100.0f, 100.0f, true, false));
    // The polygon spans y 40 to 60. The point at y 100 becomes 50 and hits; the point at y 50
    // becomes 25 and misses, though undivided it would lie inside.
    EXPECT_FALSE(entrance->HitTest(d.Get(), 100.0f, 50.0f, true, false));

    e.Mirror();
    EXPECT_EQ(e.m_Position.m_X, -100);
    EXPECT_EQ(e.m_Polygon[0].m_X, 10);
    // The starting direction follows the same pairs as KryMirrorDirection16, so 6 becomes 14.
    EXPECT_EQ(e.m_StartingDir, 14);
    EXPECT_FLOAT_EQ(e.m_SpriteScale.m_X, -1.0f);
}

}  // namespace

namespace {

// Containers of the kinds at the points, added to the level.
void AddContainers(KryDungeonBase* d, const std::vector<std::pair<u8, Vek::Point2D_f32>>& items) {
    for (auto [kind, p] : items) {
        RefPtr<KryContainerObj> c(new KryContainerObj());
        // Each container gets an engine of its own with a fixed seed, so setting it up takes no
        // words from the test's engine and doesn't shift the distribution that follows.
        Vek::RandomEngine r(1);
        // Setup gives the container its position and therefore comes before AddObject puts it on
        // the level.
        c->Setup(kind, r, 0, false, p.m_X, p.m_Y);
        EXPECT_TRUE(d->AddObject(c.Get(), false));
    }
}

KryStuffParams GoldParams() {
    // The slot weights differ on purpose-made values: 4, 2 and 0.5 come back in the "Allocated
    // slot bucket" log lines that the tests below look for. Changing one here means changing those
    // strings too.
    KryStuffParams p;
    p.m_BossSlotWeight = 4.0f;
    p.m_ChestSlotWeight = 2.0f;
    p.m_BarrelSlotWeight = 0.5f;
    p.m_DropCrapChance = 0.1f;
    p.m_DropChaliceChance = 0.05f;
    p.m_MaxCrapPerMod = 2.0f;
    p.m_LevelModLength = 3.0f;
    p.m_TotalMod = 40.0f;
    p.m_MaxGoldPile = 180;
    p.m_ChaliceGold = 1000;
    return p;
}

TEST_F(GenerationTest, GoldPlacedSumsExactlyToTheAllocation) {
    for (u32 seed = 1; seed <= 1000; ++seed) {
        Vek::RandomEngine random(seed);
        RefPtr<LevelDungeon> d = FloorLevel(4, 4, true);
        std::vector<std::pair<u8, Vek::Point2D_f32>> items;
        // Between 3 and 14 containers, whose x grows by 90 each while y cycles through four rows.
        // With at least three containers and at most one card, there is room left for gold.
        const u32 n = 3 + random.Next() % 12;
        for (u32 i = 0; i < n; ++i) {
            const u8 kinds[] = {0, 3, 10, 11, 20};
            items.push_back({kinds[random.Next() % 5], {100.0f + 90.0f * f32(i), 200.0f + 60.0f * f32(i % 4)}});
        }
        AddContainers(d.Get(), items);
        KryStuffAllocation a;
        a.m_Gold = random.Next() % 100000;
        // The second word is drawn only for about a third of the seeds, so the draws after it
        // shift from seed to seed. A level without bonus gold is the more common case.
        a.m_BonusGold = random.Next() % 3 == 0 ? random.Next() % 9000 : 0;
        a.m_Cards = u8(random.Next() % 2);
        // The sum is taken before the distribution, which works on the allocation itself and
        // brings a.m_Gold down to zero.
        const s64 owed = a.m_Gold + a.m_BonusGold;
        KryStuffParams params = GoldParams();
        // The total mod of GoldParams is replaced by 0 to 129, so the run also covers zero.
        params.m_TotalMod = f32(random.Next() % 130);
        KryStuffDistribution(d.Get(), a, params, random).MapGen_DistributeStuff();
        // Gold and bonus gold are compared as one sum, coin for coin. A rounding loss when gold is
        // split into piles would show up here.
        ASSERT_EQ(KryStuffDistribution::SumGoldSlots(d.Get()), owed) << "seed " << seed;
        ASSERT_EQ(a.m_Gold, 0) << "seed " << seed;
    }
}

TEST_F(GenerationTest, StuffGoesToSlotsByWeightAndBucketsRunOut) {
    RefPtr<LevelDungeon> d = FloorLevel(4, 4, true);
    // The container of kind 20 is the one with three slots; they form the bucket with the boss
    // weight of 4. Kinds 0 and 11 bring one slot each.
    AddContainers(d.Get(), {{0, {200, 200}}, {20, {600, 200}}, {11, {1000, 200}}});
    KryStuffAllocation a;
    a.m_Cards = 3;
    a.m_HPScrolls = 3;
    // Without gold, only the three cards and three scrolls can fill slots, so the number of filled
    // slots counts items alone.
    a.m_Gold = 0;
    LogCapture log;
    Vek::RandomEngine random(7);
    KryStuffDistribution dist(d.Get(), a, GoldParams(), random);
    dist.MapGen_DistributeStuff();
    // Five slots (one, three, one) take five items; the sixth finds none.
    EXPECT_TRUE(log.Contains("Allocated slot bucket 1 (weight = 4.000, slot_count = 3)"));
    EXPECT_TRUE(log.Contains("Not enough slots!"));
    u32 filled = 0;
    d->ForEachObject([&](KryDungObj* o) { filled += o->GetDropSlotCount(); });
    EXPECT_EQ(filled, 5u);
    // Counts are not lowered by the distribution into slots.
    EXPECT_EQ(a.m_Cards, 3);
}

// A boss of three slots, the only thing that holds drops.
class SlotBoss : public KryMonsterObj {
public:
    u32 GetSlotCount() override { return 3; }
    bool IsBoss() override { return true; }
};

// Piles of one coin and only a boss's slots left: the boss takes no single
// coin in the draw, so the gold waits for its top-up instead of being drawn
// for ever.
TEST_F(GenerationTest, SingleCoinsWithOnlyABossLeftGoToItsTopUp) {
    RefPtr<LevelDungeon> d = FloorLevel(4, 4, true);
    RefPtr<SlotBoss> boss(new SlotBoss());
    boss->SetPos(300, 300);
    ASSERT_TRUE(d->AddObject(boss.Get(), false));
    KryStuffParams params = GoldParams();
    // Fifty coins in piles of one would need fifty slots, and the boss has three.
    params.m_MaxGoldPile = 1;
    params.m_TotalMod = 0;
    params.m_ChaliceGold = 0;
    KryStuffAllocation a;
    a.m_Gold = 50;
    Vek::RandomEngine random(5);
    KryStuffDistribution dist(d.Get(), a, params, random);
    dist.MapGen_DistributeStuff();
    EXPECT_EQ(dist.m_MaxPile, 1u);
    EXPECT_EQ(boss->GetDropSlotCount(), 3u);
    // Three slots with one coin each would hold 3 of the 50. The full sum therefore shows that the
    // top-up may go beyond the pile size.
    EXPECT_EQ(KryStuffDistribution::SumGoldSlots(d.Get()), 50);
}

// Sarcophagi hold six drops in the barrels' bucket, a cursed one none; a
// cursed chest's six weigh five boss slots each; the gold still sums up.
TEST_F(GenerationTest, SarcophagiAndCursedChestsTakeTheirDrops) {
    RefPtr<LevelDungeon> d = FloorLevel(4, 4, true);
    Vek::RandomEngine r(1);
    RefPtr<KrySarcophagusObj> plain(new KrySarcophagusObj()), cursed(new KrySarcophagusObj());
    plain->Setup(0, r, 0, false, 200, 200);
    cursed->Setup(1, r, 0, false, 600, 200);
    // Cursing comes after Setup and before the distribution counts the slots.
    cursed->MakeCursed();
    RefPtr<KryCursedChestObj> chest(new KryCursedChestObj());
    chest->Init(0, false, 1000, 200);
    // The three pointers have different types, and a braced list needs a single one, so each is
    // cast to the common base.
    for (KryDungObj* o : {static_cast<KryDungObj*>(plain.Get()), static_cast<KryDungObj*>(cursed.Get()),
                          static_cast<KryDungObj*>(chest.Get())})
        ASSERT_TRUE(d->AddObject(o, false));
    KryStuffAllocation a;
    a.m_Gold = 700;
    a.m_Cards = 1;
    LogCapture log;
    Vek::RandomEngine random(3);
    KryStuffDistribution(d.Get(), a, GoldParams(), random).MapGen_DistributeStuff();
    // Six slots and not twelve: only the plain sarcophagus counts, the cursed one is left out of
    // the bucket.
    EXPECT_TRUE(log.Contains("Allocated slot bucket 3 (weight = 0.500, slot_count = 6)"));
    // The weight is five times the boss weight of GoldParams, 5 * 4 = 20.
    EXPECT_TRUE(log.Contains("Allocated slot bucket 4 (weight = 20.000, slot_count = 6)"));
    EXPECT_EQ(cursed->GetDropSlotCount(), 0u);
    // The card takes one slot and the gold at least one more, so two or more are filled between
    // the two holders.
    EXPECT_GT(plain->GetDropSlotCount() + chest->GetDropSlotCount(), 1u);
    EXPECT_EQ(KryStuffDistribution::SumGoldSlots(d.Get()), 700);
}

}  // namespace

namespace {

// Every object of the grid walk: class, position, drop slots.
std::string DumpObjects(KryDungeonBase* d) {
    // The text is compared byte for byte with a stored file, so a change to the format, the
    // rounding or the order of the walk makes that file out of date.
    std::string out;
    char line[160];
    d->ForEachObject([&](KryDungObj* o) {
        // One decimal is enough to tell positions apart and hides tiny differences in the floating
        // point result. snprintf cuts a line that is too long for the buffer instead of writing
        // past it.
        std::snprintf(line, sizeof line, "%s %.1f %.1f", o->GetClass()->GetName().c_str(), f64(o->m_X), f64(o->m_Y));
        out += line;
        for (u32 i = 0; i < o->GetDropSlotCount(); ++i) {
            const u32 s = o->GetDropSlot(i);
            // A slot packs its value into the low 16 bits and its drop type into the high 16.
            // KryMakeDropSlot(1, 0), one coin, is printed as [1 0], and KryMakeDropSlot(0, 6) as
            // [0 6].
            std::snprintf(line, sizeof line, " [%u %u]", s & 0xFFFFu, s >> 16);
            out += line;
        }
        out += '\n';
    });
    return out;
}

// Unlike ChestPopulator, this leaves the stairs distance at the class's default, because the
// generated levels are real layouts. A caller that wants no such distance sets it itself, as the
// fountains do.
template <class P>
RefPtr<P> PropPopulator(u16 type, const char* name) {
    RefPtr<P> p(new P(name));
    auto* e = new KryObjPropElement("prop");
    e->m_Type = type;
    p->InsertObject(e, P::kElementsGroup);
    return p;
}

std::string PopulateSeeds(u32 first, u32 last) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
    std::string out;
    for (u32 seed = first; seed <= last; ++seed) {
        KryLevelRun run =
            KryGenerateLevel(t->FindRuleSet("default"), VekTest::LevelParams(4000), seed, 50, "KryTestLevelDungeon");
        // The header is written before the check for a missing level, so a seed that fails to
        // generate still leaves its mark in the dump.
        out += "== seed " + std::to_string(seed) + "\n";
        if (!run.m_Dungeon) continue;
        KryDungeonBase* d = run.m_Dungeon.Get();
        // One engine serves all the steps of a seed. A step that draws one word more or less, or a
        // change in their order, shifts everything after it and with it the stored dump.
        Vek::RandomEngine random(seed * 7919u);
        RefPtr<KryAdvancedPopulator> barrels = PropPopulator<KryAdvancedPopulator>(0, "barrels");
        barrels->m_MinMultiplier = 0.2f;
        barrels->m_MaxMultiplier = 0.4f;
        barrels->m_GroupMode = 2;
        barrels->m_GroupChance = 0.5f;
        barrels->m_Range = 150.0f;
        barrels->m_MinCount = 2;
        barrels->m_MaxCount = 3;
        barrels->PopulateDungeon(d, random, t.Get(), run.m_PathLength, -1, 1.0f);
        RefPtr<KryRefPointPopulator> chests = PropPopulator<KryRefPointPopulator>(20, "chests");
        chests->m_MinObjDistance = 1000.0f;
        chests->PopulateDungeon(d, random, t.Get(), run.m_PathLength, 2, 2.0f);
        RefPtr<KryPathWalkerPopulator> fountains = PropPopulator<KryPathWalkerPopulator>(251, "fountains");
        fountains->m_MinStairsDistance = 0;
        fountains->PopulateDungeon(d, random, t.Get(), run.m_PathLength, 2, 1.0f);
        KryStuffAllocation a;
        a.m_Gold = 2500 + 100 * seed;
        a.m_BonusGold = 2100;
        a.m_Cards = 1;
        a.m_HPScrolls = 1;
        // The distribution comes last, since it can only fill the slots of objects that already
        // stand on the level.
        KryStuffDistribution(d, a, GoldParams(), random).MapGen_DistributeStuff();
        out += DumpObjects(d);
    }
    return out;
}

// The directory macro has to expand to a string literal, because it is joined with the rest of the
// path at compile time.
constexpr const char* kPopulatedPath = VEK_TEST_DATA_DIR "/generation/populated_levels.txt";

// The stored dump: set VEK_UPDATE_TEST_DATA to write it anew.
TEST_F(GenerationTest, AFixedSeedGivesTheStoredPopulation) {
    const std::string dump = PopulateSeeds(1, 4);
    // The second run in the same process finds state that leaks from one run into the next, apart
    // from any difference to the stored file.
    EXPECT_EQ(PopulateSeeds(1, 4), dump);
    // Binary mode keeps the line ends as they are, as the comparison is by bytes. The temporary
    // stream closes at the end of this statement, so the read below sees the whole file; with the
    // variable set, the dump is compared with what was just written.
    if (std::getenv("VEK_UPDATE_TEST_DATA")) std::ofstream(kPopulatedPath, std::ios::binary) << dump;
    EXPECT_EQ(dump, VekTest::ReadFileBytes(kPopulatedPath));
}

}  // namespace

namespace {

TEST(GameElements, DoorsOpenByTheirWordAndLinkTheirSidesWhenUnlocked) {
    for (u32 seed = 1; seed <= 40; ++seed) {
        for (bool lock : {false, true}) {
            ElementContext ctx;
            ctx.m_Random.Seed(seed);
            // A twin engine with the same seed foretells the word that the door will draw. If both
            // have advanced by one word, their next words agree again.
            Vek::RandomEngine copy(seed);
            const u32 r = copy.Next();
            KryDoorElement e;
            e.m_Position = {100, 50};
            e.m_Lock = lock;
            e.m_DoorSideNodeOffset = {-50, 0};
            e.m_PassageSideNodeOffset = {50, 0};
            e.Instantiate(&ctx.m_Context);
            // Exactly one word, locked or not.
            EXPECT_EQ(ctx.m_Random.Next(), copy.Next());
            ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
            auto* door = dynamic_cast<KryDoorObj*>(ctx.m_Context.m_ElementObjects[0].first);
            ASSERT_TRUE(door);
            // An unlocked door stands open for the remainders 81 to 100, which are 20 of the 101
            // possible ones. A locked door is closed whatever the word says, but still draws it,
            // so that the lock doesn't change what later elements get.
            EXPECT_EQ(door->m_Open, !lock && r % 101 > 80) << seed;
            EXPECT_FLOAT_EQ(door->m_LockState, lock ? 2.0f : -2.0f);
            // Linking is checked with the first seed only, once locked and once unlocked.
            if (seed != 1) continue;
            RefPtr<LevelDungeon> d = FloorLevel(2, 2, true);
            d->m_PathNodes.resize(2);
            // The door stands at (100, 100), so its sides look at x 50 and x 150. The nodes at 40
            // and 160 are each 10 away from their side and 110 from the other.
            d->m_PathNodes[0].m_X = 40;
            d->m_PathNodes[0].m_Y = 100;
            d->m_PathNodes[1].m_X = 160;
            d->m_PathNodes[1].m_Y = 100;
            door->MapGenNotify(&e, d.Get(), -1);
            EXPECT_EQ(door->GetDoorNode(0), 0);
            EXPECT_EQ(door->GetDoorNode(1), 1);
            // Joined through their door links only, cut while locked.
            EXPECT_TRUE(d->m_PathNodes[0].m_Links.empty());
            // A cut link keeps its target as -100 - target, so that it can be restored: target 1
            // becomes -101 and target 0 becomes -100. The shift by 100 keeps target 0 apart from
            // an open link to node 0.
            EXPECT_EQ(d->m_PathNodes[0].m_Paired, lock ? -101 : 1);
            EXPECT_EQ(d->m_PathNodes[1].m_Paired, lock ? -100 : 0);
        }
    }
}

TEST(GameElements, ADoorMirroredTwiceAndMovedKeepsItsParts) {
    KryDoorElement e;
    e.m_Position = {10, 20};
    e.m_DoorSideNodeOffset = {-5, 3};
    e.m_PassageSideNodeOffset = {7, -2};
    e.m_DoorSideDir = 1;
    e.m_PassageSideDir = 9;
    e.m_HighlightScale = {1.5f, 1.0f};
    e.m_LockOffset = {4, 4};
    e.m_Polygon = {{1, 2}, {3, 4}};
    e.Mirror();
    EXPECT_EQ(e.m_Position.m_X, -10);
    // Mirroring negates the x of the side offsets and of the polygon, and pairs the directions by
    // (4 - a) modulo 16, so 1 becomes 3 and 9 becomes 11. The lock offset is the exception and
    // keeps its x.
    EXPECT_EQ(e.m_DoorSideNodeOffset.m_X, 5);
    EXPECT_EQ(e.m_DoorSideDir, 3);
    EXPECT_EQ(e.m_PassageSideDir, 11);
    EXPECT_TRUE(e.m_FlipArrow);
    EXPECT_EQ(e.m_LockOffset.m_X, 4);
    EXPECT_EQ(e.m_Polygon[1].m_X, -3);
    e.Mirror();
    EXPECT_EQ(e.m_Position.m_X, 10);
    EXPECT_EQ(e.m_DoorSideDir, 1);
    EXPECT_EQ(e.m_PassageSideDir, 9);
    // The arrow flag is toggled and not set, otherwise a second mirroring could not bring it back
    // to false.
    EXPECT_FALSE(e.m_FlipArrow);
    EXPECT_FLOAT_EQ(e.m_HighlightScale.m_X, 1.5f);
    Vek::ValueProperty* move = e.GetClass()->FindValueProperty("Move Offset");
    ASSERT_TRUE(move);
    // The move shifts the position by 10 and takes 10 off the x of each part, so the parts stay
    // where they were on the tile: the door side was at 10 - 5 = 5 and is now at 20 - 15 = 5. The
    // lock offset takes part here, though mirroring leaves it alone.
    EXPECT_TRUE(move->SetValueString(&e, "10, 0"));
    EXPECT_EQ(e.m_Position.m_X, 20);
    EXPECT_EQ(e.m_DoorSideNodeOffset.m_X, -15);
    EXPECT_EQ(e.m_LockOffset.m_X, -6);
    EXPECT_EQ(e.m_Polygon[0].m_X, -9);
    // The property acts as a command and keeps no value: it reads back as zero, so writing the
    // value just read moves nothing.
    EXPECT_EQ(move->GetValueString(&e), "0, 0");
}

TEST(GameElements, AMagicalDoorLinksItsSidesAndDrawsNoWord) {
    ElementContext ctx;
    // The seed has to equal the one of ElementContext::m_Random, as the next word of both engines
    // is compared to show that Instantiate drew none.
    Vek::RandomEngine copy(4);
    KryMagicalDoorElement e;
    e.m_Position = {100, 50};
    e.m_DoorSideNodeOffset = {-50, 0};
    e.m_PassageSideNodeOffset = {50, 0};
    e.Instantiate(&ctx.m_Context);
    EXPECT_EQ(ctx.m_Random.Next(), copy.Next());
    ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
    KryDungObj* door = ctx.m_Context.m_ElementObjects[0].first;
    RefPtr<LevelDungeon> d = FloorLevel(2, 2, true);
    d->m_PathNodes.resize(2);
    d->m_PathNodes[0].m_X = 40;
    d->m_PathNodes[0].m_Y = 100;
    d->m_PathNodes[1].m_X = 160;
    d->m_PathNodes[1].m_Y = 100;
    door->MapGenNotify(&e, d.Get(), -1);
    // The second notification is deliberate: the link must not be added again, so each node ends
    // up with exactly one. These are ordinary entries of m_Links, where KryDoorObj uses m_Paired.
    door->MapGenNotify(&e, d.Get(), -1);
    ASSERT_EQ(d->m_PathNodes[0].m_Links.size(), 1u);
    EXPECT_EQ(d->m_PathNodes[0].m_Links[0].m_Target, 1);
    ASSERT_EQ(d->m_PathNodes[1].m_Links.size(), 1u);
    EXPECT_EQ(d->m_PathNodes[1].m_Links[0].m_Target, 0);
}

}  // namespace

namespace {

TEST(GameElements, PointElementsPlaceTheirObjectWithItsRadiusAndFlags) {
    struct Case {
        const char* m_Element;
        const char* m_Object;
        f32 m_Radius;
        u32 m_Flags;
    };
    // The flags are compared as a whole word, so an additional bit fails the test as much as a
    // missing one.
    const Case cases[] = {{"KryHellReservationElement", "KryHellReervationObj", 40.0f, 0x4901},
                          {"KryPopeReservationElement", "KryPopeReervationObj", 40.0f, 0x4901},
                          {"KryMonsterRemoverElement", "KryMonsterRemoverObj", 250.0f, 0x40940},
                          {"KryTerminatorElement", "KryTerminatorObj", 20.0f, 0x3948}};
    for (const Case& c : cases) {
        ElementContext ctx(0, 10);
        // The elements are made through the class registry by name, which lets one loop serve four
        // types and relies on each being registered and creatable.
        Vek::Class* cls = Vek::Class::FindClass(c.m_Element);
        ASSERT_TRUE(cls) << c.m_Element;
        RefPtr<Vek::RefObj> made(cls->CreateObjectUnnamed());
        auto* e = dynamic_cast<KryPointElement*>(made.Get());
        ASSERT_TRUE(e) << c.m_Element;
        e->m_Position = {30, 40};
        // Only the remover gets its radius from the element here; the other three are expected to
        // come out with a radius that no line of this test sets.
        if (auto* remover = dynamic_cast<KryMonsterRemoverElement*>(e)) {
            remover->m_Radius = 250.0f;
            remover->m_BossesToo = true;
        }
        e->Instantiate(&ctx.m_Context);
        ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u) << c.m_Element;
        KryDungObj* o = ctx.m_Context.m_ElementObjects[0].first;
        EXPECT_EQ(o->GetClass()->GetName(), c.m_Object);
        EXPECT_FLOAT_EQ(o->m_X, 30.0f);
        // The offset is added before scaling, as with the props: (40 + 10) * 2 = 100.
        EXPECT_FLOAT_EQ(o->m_Y, 100.0f);
        EXPECT_FLOAT_EQ(o->m_Radius, c.m_Radius) << c.m_Element;
        EXPECT_EQ(o->m_Flags, c.m_Flags) << c.m_Element;
        if (auto* remover = dynamic_cast<KryMonsterRemoverObj*>(o)) {
            EXPECT_TRUE(remover->RemovesAllMonsters());
        }
        // The property is looked up on the concrete class and written as text, and has to reach
        // the m_Position that KryPointElement declares for all of them.
        Vek::ValueProperty* pos = cls->FindValueProperty("Position");
        ASSERT_TRUE(pos);
        EXPECT_TRUE(pos->SetValueString(e, "5, 6"));
        EXPECT_EQ(e->m_Position.m_Y, 6);
    }
}

}  // namespace

namespace {

// The tileset's own elements and populators on generated levels: the way in
// and the way on stand on the path, the chests beside them, the barrels
// spread by the rule set, the furniture elements' sounds and colliders.
TEST_F(GenerationTest, AFurnishedTilesetGivesLevelsWithTheirStairsOnThePath) {
    RefPtr<KryTileset> t = VekTest::MakeFurnishedTileset("tilesets\\furnished.vek");
    for (u32 seed = 1; seed <= 5; ++seed) {
        // The trace adds the seed to every failure in this round, including those raised inside
        // the lambda below.
        SCOPED_TRACE(seed);
        KryLevelRun run =
            KryGenerateLevel(t->FindRuleSet("default"), VekTest::LevelParams(4000), seed, 50, "KryTestLevelDungeon");
        ASSERT_TRUE(run.m_Dungeon);
        KryDungeonBase* d = run.m_Dungeon.Get();
        u32 in = 0, out = 0, containers = 0, lights = 0, sounds = 0, colliders = 0;
        d->ForEachObject([&](KryDungObj* o) {
            if (auto* e = dynamic_cast<KryEntranceObj*>(o)) {
                (e->GetEntranceKind() == 1 ? in : out) += 1;
                // Inside the lambda this only leaves the lambda, and the walk goes on with the
                // next object. It keeps the index below from being negative.
                ASSERT_GE(e->GetPathNode(), 0);
                // No node lies nearer to the node offset than the entry node.
                auto dist = [&](const KryPathNode& n) {
                    // The 60 repeats the entrance's horizontal node offset from the furnished
                    // tileset, so the two have to change together. Squared distances are enough
                    // for a comparison.
                    const f32 dx = f32(n.m_X) - (e->m_X + 60.0f), dy = f32(n.m_Y) - e->m_Y;
                    return dx * dx + dy * dy;
                };
                const f32 entry = dist(d->m_PathNodes[size_t(e->GetPathNode())]);
                // Equality is allowed, since the entry node is compared with itself and another
                // node may lie equally far away.
                for (const KryPathNode& n : d->m_PathNodes) EXPECT_GE(dist(n), entry);
                EXPECT_EQ(e->GetEntranceDirection(), 4);
                EXPECT_EQ(e->m_HitPolygon.m_Points.size(), 4u);
            }
            if (dynamic_cast<KryContainerObj*>(o)) ++containers;
            if (dynamic_cast<KryLightPropObj*>(o)) ++lights;
            if (dynamic_cast<KrySoundObj*>(o)) ++sounds;
            if (dynamic_cast<KryDropColliderObj*>(o)) ++colliders;
        });
        EXPECT_EQ(in, 1u);
        EXPECT_EQ(out, 1u);
        // Only a lower bound, because the number of barrels varies with the seed; the lights,
        // sounds and colliders come from fixed elements and are counted exactly.
        EXPECT_GE(containers, 2u);
        EXPECT_EQ(lights, 2u);
        // The braziers' and the drips'; the elements that name nothing make nothing.
        EXPECT_EQ(sounds, 4u);
        EXPECT_EQ(colliders, 2u);
    }
}

}  // namespace

namespace {

// A level of the game with its allocation and nothing around it.
RefPtr<KryFlexiLevel> AllocatedLevel() {
    RefPtr<KryFlexiLevel> level(new KryFlexiLevel("level"));
    // The tests write through m_Alloc as soon as they have the level, so the allocation is reset
    // first.
    level->ResetAllocation(false);
    level->m_ModLength = 2.0f;
    return level;
}

// The drop types of every slot of the objects of class T, in grid-walk order.
template <class T>
std::vector<u32> SlotTypes(KryDungeonBase* d) {
    // Each entry is the whole slot word, with the value in the low half and the type in the high
    // half. A comparison by type has to shift by 16.
    std::vector<u32> out;
    d->ForEachObject([&](KryDungObj* o) {
        if (Vek::VekCast<T>(o))
            for (u32 i = 0; i < o->GetDropSlotCount(); ++i) out.push_back(o->GetDropSlot(i));
    });
    return out;
}

// A level of the grid tileset made with the seed, populated for the level's
// allocation (drawing from the population seed) with fixed balance values.
KryLevelRun PopulatedGridLevel(KryTileset* t, u32 seed, u32 populationSeed, KryFlexiLevel* level) {
    // The layout depends on seed and the contents on populationSeed, so one layout can be
    // populated in different ways. If generation fails, the run comes back without a dungeon, and
    // the callers have to check for that.
    KryLevelRun run =
        KryGenerateLevel(t->FindRuleSet("default"), VekTest::LevelParams(4000), seed, 50, "KryTestLevelDungeon");
    if (!run.m_Dungeon) return run;
    Vek::RandomEngine random(populationSeed);
    KryLevelPopulation pop(run.m_Dungeon.Get(), random, run.m_PathLength, level);
    // The balance values are set between the constructor and Run, so that the results don't depend
    // on whatever values the constructor leaves.
    pop.m_RewardToChestChance = 0.5f;
    pop.m_RewardDensity = 2.0f;
    pop.m_StuffParams.m_ChaliceGold = 750;
    pop.m_StuffParams.m_MaxGoldPile = 150;
    pop.Run(nullptr, false);
    return run;
}

TEST_F(GenerationTest, PrizeStandsTakeTheItemsThatGotStands) {
    RefPtr<LevelDungeon> d = FloorLevel(4, 4, true);
    // Four bookcases and two shrines.
    const u8 kinds[] = {0, 1, 2, 0, 3, 4};
    // All six stands share one row, 200 apart. Kinds 0 to 2 are bookcases and kinds above 2
    // shrines, the same split that sorts the slots below.
    for (u32 i = 0; i < 6; ++i) {
        RefPtr<KryPrizeStandObj> stand(new KryPrizeStandObj());
        Vek::RandomEngine r(1);
        stand->Setup(kinds[i], r, 0, false, 150.0f + 200.0f * f32(i), 300.0f);
        ASSERT_TRUE(d->AddObject(stand.Get(), false));
    }
    RefPtr<KryFlexiLevel> level = AllocatedLevel();
    KryLevelAlloc& a = *level->m_Alloc;
    // The plain counts include the loose items, so the stands get the difference: 3 - 1 = 2 cards,
    // 1 - 1 = 0 magic cards, 1 legendary card, 1 HP scroll and 2 - 2 = 0 experience scrolls. That
    // makes three prizes for four bookcases and one for two shrines.
    a.m_Cards = 3;
    a.m_LooseCards = 1;  // two cards on stands
    a.m_MagicCards = a.m_LooseMagicCards = 1;
    a.m_LegendaryCards = 1;  // on a stand
    a.m_HPScrolls = 1;
    a.m_ExpScrolls = 2;
    a.m_LooseExpScrolls = 2;
    LogCapture log;
    Vek::RandomEngine random(5);
    KryLevelPopulation(d.Get(), random, 1000.0f, level.Get()).DistributePrizeStandPrizes();
    std::vector<u32> books, shrines;
    d->ForEachObject([&](KryDungObj* o) {
        auto* s = Vek::VekCast<KryPrizeStandObj>(o);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->GetDropSlotCount(), 1u);
        (s->m_Kind > 2 ? shrines : books).push_back(s->GetDropSlot(0));
    });
    // Which stand gets which prize depends on the draw, so the slots are sorted first. The type
    // sits in the high bits, which puts the single coin of type 0 in front and the legendary card
    // of type 19 at the end.
    std::sort(books.begin(), books.end());
    // Two cards and the legendary card; the fourth bookcase gets one coin.
    EXPECT_EQ(books, (std::vector<u32>{KryMakeDropSlot(1, 0), KryMakeDropSlot(0, 6), KryMakeDropSlot(0, 6),
                                       KryMakeDropSlot(0, 19)}));
    EXPECT_TRUE(log.Contains("No cards for bookcase!"));
    // One HP scroll for two shrines.
    std::sort(shrines.begin(), shrines.end());
    EXPECT_EQ(shrines, (std::vector<u32>{KryMakeDropSlot(1, 0), KryMakeDropSlot(0, 9)}));
    EXPECT_TRUE(log.Contains("No scrolls for shrine!"));
    EXPECT_FALSE(log.Contains("mismatch"));
}

// Prizes given to stands that the level does not have go to its chests and
// drop slots: with slots enough, every card and scroll ends in a holder.
TEST_F(GenerationTest, PrizesOfMissingStandsAreNotLost) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
    u32 checked = 0;
    for (u32 seed = 1; seed <= 20; ++seed) {
        RefPtr<KryFlexiLevel> level = AllocatedLevel();
        KryLevelAlloc& a = *level->m_Alloc;
        // Two cards, a legendary card and three scrolls given stands; one card loose.
        a.m_Cards = 3;
        a.m_LooseCards = 1;
        a.m_LegendaryCards = 1;
        a.m_HPScrolls = 2;
        a.m_ExpScrolls = 1;
        a.m_GeneratedGold = 5000;
        LogCapture log;
        KryLevelRun run = PopulatedGridLevel(t.Get(), seed, seed, level.Get());
        ASSERT_TRUE(run.m_Dungeon) << seed;
        // The grid tileset has no stands. The three cards are 3 - 1 = 2 plain ones and the
        // legendary one; the scrolls are 2 HP and 1 experience, with none of the kind between
        // them.
        EXPECT_TRUE(log.Contains("Prizes without a stand go back to the level: 3 cards, scrolls (2, 0, 1)")) << seed;
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("mismatch"), std::string::npos) << line;
        // Counts the filled slots by drop type alone. Cards are type 6, legendary cards 19, HP
        // scrolls 9 and experience scrolls 11.
        std::map<u32, u32> placed;
        run.m_Dungeon->ForEachObject([&](KryDungObj* o) {
            for (u32 i = 0; i < o->GetDropSlotCount(); ++i) ++placed[o->GetDropSlot(i) >> 16];
        });
        // When the slots run out, an item may rightly be left over, so such a seed says nothing
        // about lost prizes.
        if (log.Contains("Not enough slots!")) continue;
        ++checked;
        // The two cards that came back from the stands and the loose one.
        EXPECT_EQ(placed[6], 3u) << seed;
        EXPECT_EQ(placed[19], 1u) << seed;
        EXPECT_EQ(placed[9], 2u) << seed;
        EXPECT_EQ(placed[11], 1u) << seed;
    }
    // More than 15 of the 20 seeds have to reach the item checks, so that the skip above can't
    // empty the test unnoticed.
    EXPECT_GT(checked, 15u);
}

TEST_F(GenerationTest, GoldenChestsOfferEachItemOnceAndALevelGetsOneObjectToGuard) {
    RefPtr<LevelDungeon> d = FloorLevel(4, 4, true);
    RefPtr<KryFlexiLevel> level = AllocatedLevel();
    // The loose counts are set before the population is constructed, because it starts with them
    // as its remaining stuff.
    level->m_Alloc->m_LooseCards = 5;
    level->m_Alloc->m_LooseHPScrolls = 2;
    Vek::RandomEngine random(3);
    KryLevelPopulation pop(d.Get(), random, 1000.0f, level.Get());
    pop.m_RewardToChestChance = 1.0f;
    std::vector<RefPtr<KryDungObj>> chests;
    // The counter is passed by reference. With a chance of 1 each of the five cards becomes the
    // reward of its own chest, and the counter drops to zero so that no card is handed out twice.
    pop.MakeGoldenChestsForKind(KryMakeDropSlot(0, 6), pop.m_Remaining.m_Cards, chests);
    ASSERT_EQ(chests.size(), 5u);
    EXPECT_EQ(pop.m_Remaining.m_Cards, 0);
    for (const RefPtr<KryDungObj>& c : chests) {
        // A golden chest counts as a boss and has three slots, the first of which is already taken
        // by its reward.
        EXPECT_TRUE(c->IsBoss());
        EXPECT_EQ(c->GetSlotCount(), 3u);
        EXPECT_EQ(c->GetDropSlot(0), KryMakeDropSlot(0, 6));
    }
    // With a chance of 0 no scroll becomes a chest: the list, which is added to and not cleared,
    // stays at five, and both scrolls remain for the ordinary slots.
    pop.m_RewardToChestChance = 0.0f;
    pop.MakeGoldenChestsForKind(KryMakeDropSlot(0, 9), pop.m_Remaining.m_HPScrolls, chests);
    EXPECT_EQ(chests.size(), 5u);
    EXPECT_EQ(pop.m_Remaining.m_HPScrolls, 2);

    // No path here: the chest that a level without any guarded object
    // gets finds no place, and its gold stays owed.
    pop.m_Remaining.m_Gold = 300;
    pop.m_StuffParams.m_ChaliceGold = 1000;
    LogCapture log;
    pop.MapGen_PopulateGoldenChests(true);
    EXPECT_TRUE(log.Contains("Number of chests to populate: 1"));
    EXPECT_TRUE(log.Contains("1 golden chests found no place"));
    // The gold may be deducted only for a chest that was really placed, otherwise these 300 coins
    // would vanish from the level.
    EXPECT_EQ(pop.m_Remaining.m_Gold, 300);
}

TEST_F(GenerationTest, PopulatedGeneratedLevelsPlaceExactlyTheAllocatedGold) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
    u32 withChests = 0;
    for (u32 seed = 1; seed <= 60; ++seed) {
        RefPtr<KryFlexiLevel> level = AllocatedLevel();
        KryLevelAlloc& a = *level->m_Alloc;
        Vek::RandomEngine draw(seed);
        a.m_GeneratedGold = draw.Next() % 60000;
        a.m_GeneratedBonusGold = draw.Next() % 2 ? draw.Next() % 5000 : 0;
        a.m_LooseCards = u8(draw.Next() % 4);
        a.m_LooseHPScrolls = u8(draw.Next() % 3);
        // The amount owed is noted before populating, since the allocation's fields then hold only
        // what could not be placed.
        const s64 owed = s64(a.m_GeneratedGold) + a.m_GeneratedBonusGold;
        KryLevelRun run = PopulatedGridLevel(t.Get(), seed, seed * 7, level.Get());
        ASSERT_TRUE(run.m_Dungeon) << seed;
        const s64 placed = KryStuffDistribution::SumGoldSlots(run.m_Dungeon.Get());
        // Placed and left over together make the amount owed on every level, even on one with
        // nothing to hold gold.
        ASSERT_EQ(placed + a.m_GeneratedGold + a.m_GeneratedBonusGold, owed) << seed;
        // A level with at least one filled container slot has a place for gold, so there the
        // stricter rule applies and nothing may be left over.
        if (!SlotTypes<KryContainerObj>(run.m_Dungeon.Get()).empty()) {
            ++withChests;
            EXPECT_EQ(placed, owed) << seed;
        }
    }
    // The stricter check has to run on more than 50 of the 60 seeds, so it can't fall away
    // unnoticed.
    EXPECT_GT(withChests, 50u);
}

}  // namespace
