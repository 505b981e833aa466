// Prefabs, templates and elements without a level: path lengths, mirroring,
// bounds and the build-mod window.

#include "game/generation/kry_geom_element.h"
#include "game/generation/kry_group_element.h"
#include "game/generation/kry_prefab_inst_element.h"
#include "game/generation/kry_ref_point_element.h"
#include "game/generation/kry_sprite_element.h"
#include "tests/game/generation/tileset_fixtures.h"

#include <gtest/gtest.h>

namespace {

using Vek::Point2D_s32;
using Vek::RefPtr;

// Builds tilesets, templates and elements by hand and checks the arithmetic they do on themselves,
// with no level generated. The path length cases add up geometry through templates, instances and
// painters. The mirror cases flip an object, and its children where it has some, and compare
// fields or saved bytes. The last case covers outline boxes and the start and end values that
// decide whether an element falls inside its tileset's build mod. Strides and the build mod belong
// to the tileset, so those checks need one.
TEST(PrefabPathLength, CountsPathGeometryOfElementsThatAlwaysAppear) {
    RefPtr<KryTileset> t(new KryTileset("t"));
    KryTileTemplate* tile = VekTest::AddTemplate(t.Get(), "tile", 100, 100);
    tile->m_PathLengthMulti = 2.0f;
    VekTest::AddGeom(tile, KryGeomElement::kPath, {{0, 0}, {100, 0}});
    VekTest::AddGeom(tile, KryGeomElement::kPath, {{0, 0}, {50, 0}});
    // Of these four shapes the first two count: (100 + 50) x 2 = 300. The path added with false
    // and 0.5 contributes nothing, not even half its length, and walls are not path geometry.
    VekTest::AddGeom(tile, KryGeomElement::kPath, {{0, 0}, {1000, 0}}, false, 0.5f);
    VekTest::AddGeom(tile, KryGeomElement::kWalls, {{0, 0}, {1000, 0}});
    EXPECT_FLOAT_EQ(tile->GetPathLength(), 300.0f);
    // y counts stride x / stride y times: (0,0)-(30,0)-(30,20) at (20, 10) is 30 + 40.
    KryGeomElement* bend = VekTest::AddGeom(tile, KryGeomElement::kPath, {{0, 0}, {30, 0}, {30, 20}});
    EXPECT_FLOAT_EQ(bend->GetPathLength(), 70.0f);
    // Closing adds the edge from (30, 20) back to (0, 0), with y doubled by the stride ratio:
    // sqrt(30 x 30 + 40 x 40) = 50.
    bend->m_ClosedPoly = true;
    EXPECT_FLOAT_EQ(bend->GetPathLength(), 70.0f + 50.0f);
    // This element sits in no tileset and so has no stride to measure with; its length is 0, not
    // 30.
    RefPtr<KryGeomElement> loose(new KryGeomElement("loose"));
    loose->m_GeomFunction = KryGeomElement::kPath;
    loose->m_Points = {{0, 0}, {30, 0}};
    EXPECT_FLOAT_EQ(loose->GetPathLength(), 0.0f);

    // Instances count their prefab once per cell; painters sum their cells.
    auto* corridor = new KryPrefab("corridor");
    t->InsertObject(corridor, KryTileset::kPrefabsMiscGroup, 1);
    VekTest::AddGeom(corridor, KryGeomElement::kPath, {{0, 0}, {10, 0}});
    RefPtr<KryPrefabInstElement> inst(new KryPrefabInstElement("inst"));
    inst->SetPrefab(corridor);
    // Six cells of a prefab that is 10 long give 60.
    inst->SetRepeat(3, 2);
    EXPECT_FLOAT_EQ(inst->GetPathLength(), 60.0f);
    inst->m_NoGeometry = true;
    EXPECT_FLOAT_EQ(inst->GetPathLength(), 0.0f);
    RefPtr<KryPrefabPainterElement> painter(new KryPrefabPainterElement("painter"));
    painter->SetPrefab(corridor);
    painter->SetRepeat(2, 1);
    // One of the two cells is filled. The prefab given to SetPrefab does not stand in for the
    // empty one, so the sum is 10, not 20.
    painter->SetCell(0, 0, corridor);
    EXPECT_FLOAT_EQ(painter->GetPathLength(), 10.0f);
}

TEST(PrefabMirror, MirroringTwiceRestoresATemplate) {
    RefPtr<KryTileset> t = VekTest::MakeGridTileset("grid");
    KryTileTemplate* tile = t->FindTemplate("room_new");
    ASSERT_TRUE(tile);
    auto* point = new KryRefPointElement("point");
    point->m_Position = Point2D_s32(30, 40);
    tile->InsertObject(point, KryPrefab::kElementsGroup, 1);
    const std::string before = VekTest::SaveObjectFile(tile);
    tile->MirrorTile();
    EXPECT_EQ(tile->m_Outline[1], Point2D_s32(-390, 10));
    EXPECT_EQ(tile->GetConnectors()[1]->m_Position, Point2D_s32(-400, 100));
    EXPECT_EQ(point->m_Position, Point2D_s32(-30, 40));
    // Without this check a MirrorTile that did nothing would pass the round trip below.
    EXPECT_NE(VekTest::SaveObjectFile(tile), before);
    tile->MirrorTile();
    EXPECT_EQ(VekTest::SaveObjectFile(tile), before);
}

TEST(PrefabMirror, EachKindMirrorsAsItsOwn) {
    RefPtr<KryTileset> t(new KryTileset("t"));
    auto* left = new KryPrefab("left");
    auto* right = new KryPrefab("right");
    t->InsertObject(left, KryTileset::kPrefabsMiscGroup, 1);
    t->InsertObject(right, KryTileset::kPrefabsMiscGroup, 1);
    // The link runs one way: left turns into right, while right has no partner and stays itself
    // when mirrored.
    left->SetMirrorPrefab(right);
    {
        RefPtr<KryPrefabInstElement> inst(new KryPrefabInstElement("inst"));
        inst->SetPrefab(left);
        inst->SetRepeat(3, 2);
        inst->m_Position = Point2D_s32(7, 8);
        // Mirroring transposes the grid, so 3 columns by 2 rows become 2 by 3, and x changes sign.
        inst->Mirror();
        EXPECT_EQ(inst->m_Columns, 2);
        EXPECT_EQ(inst->m_Rows, 3);
        EXPECT_EQ(inst->m_Position, Point2D_s32(-7, 8));
        EXPECT_EQ(inst->GetPrefab(), right);
    }
    {
        RefPtr<KryPrefabPainterElement> painter(new KryPrefabPainterElement("painter"));
        painter->SetRepeat(3, 2);
        painter->SetCell(2, 0, left);
        painter->SetCell(0, 1, right);
        painter->Mirror();
        EXPECT_EQ(painter->m_Columns, 2);
        EXPECT_EQ(painter->m_Rows, 3);
        // Cell (column, row) moves to (row, column): left at (2, 0) lands at (0, 2) as right, and
        // right at (0, 1) lands at (1, 0) unchanged.
        EXPECT_EQ(painter->GetCell(0, 2), right);
        EXPECT_EQ(painter->GetCell(1, 0), right);
        EXPECT_EQ(painter->GetCell(0, 0), nullptr);
    }
    {
        RefPtr<KryRefPointElement> point(new KryRefPointElement("p"));
        // The pairs follow (4 - dir) modulo 16: 5 gives -1, which wraps to 15, while 2 and 10 lie
        // on the mirror axis and map to themselves.
        for (auto [dir, mirrored] : {std::pair<u8, u8>{0, 4}, {2, 2}, {10, 10}, {5, 15}}) {
            point->SetDir(dir);
            point->Mirror();
            EXPECT_EQ(point->GetDir(), mirrored) << int(dir);
        }
        // Directions keep their low four bits, so 0x35 is stored as 5.
        point->SetDir(0x35);
        EXPECT_EQ(point->GetDir(), 5);
    }
    {
        RefPtr<KryGeomElement> geom(new KryGeomElement("g"));
        geom->m_Points = {{1, 2}, {3, 4}, {5, 6}};
        // Negating x alone would flip the winding of a polygon; reversing the point order as well
        // keeps it.
        geom->Mirror();
        EXPECT_EQ(geom->m_Points, (std::vector<Point2D_s32>{{-5, 6}, {-3, 4}, {-1, 2}}));
    }
    {
        RefPtr<KryElementClipper> clipper(new KryElementClipper("c"));
        clipper->m_ClipLeftTop = Point2D_s32(-10, 1);
        clipper->m_ClipRightBottom = Point2D_s32(30, 2);
        auto* sprite = new KrySpriteElement("s");
        sprite->m_Position = Point2D_s32(4, 4);
        clipper->InsertObject(sprite, KryGroupElement::kElementsGroup, 1);
        // The negated edges must also trade places: -10..30 becomes -30..10. Negating each in
        // place would leave the left edge at 10 and the right at -30.
        clipper->Mirror();
        EXPECT_EQ(clipper->m_ClipLeftTop, Point2D_s32(-30, 1));
        EXPECT_EQ(clipper->m_ClipRightBottom, Point2D_s32(10, 2));
        EXPECT_EQ(sprite->m_Position, Point2D_s32(-4, 4));
        clipper->Translate(1, 1);
        EXPECT_EQ(clipper->m_ClipLeftTop, Point2D_s32(-29, 2));
        EXPECT_EQ(sprite->m_Position, Point2D_s32(-3, 5));
    }
}

TEST(PrefabBounds, TheOutlineGivesTheBoxAndNormsStoreBytes) {
    RefPtr<KryTileTemplate> tile(new KryTileTemplate("t"));
    EXPECT_EQ(tile->GetBounds(), (KryBounds{0, 0, 0, 0}));
    // A single point gives a box of no size at that point; the origin is not mixed in.
    tile->m_Outline = {{5, -3}};
    EXPECT_EQ(tile->GetBounds(), (KryBounds{5, -3, 5, -3}));
    tile->m_Outline = {{5, -3}, {-2, 8}, {1, 1}};
    EXPECT_EQ(tile->GetBounds(), (KryBounds{-2, -3, 5, 8}));

    RefPtr<KrySpriteElement> e(new KrySpriteElement("e"));
    // The value is clamped to 0..1, multiplied by 200 and cut down to a whole byte: 0.999 gives
    // 199.8 and is stored as 199.
    for (auto [value, stored] : {std::pair<f32, u8>{0.5f, 100}, {1.2f, 200}, {0.0f, 0}, {-0.3f, 0}, {0.999f, 199}}) {
        e->SetStartModNorm(value);
        EXPECT_EQ(e->m_StartModNorm, stored) << value;
    }
    // The window includes both ends.
    RefPtr<KryTileset> t(new KryTileset("t"));
    e->SetStartModNorm(0.5f);
    e->SetEndModNorm(0.6f);
    for (auto [mod, inside] : {std::pair<f32, bool>{0.7f, false}, {0.6f, true}, {0.5f, true}, {0.45f, false}}) {
        t->SetBuildMod(mod);
        EXPECT_EQ(e->InBuildModWindow(t.Get()), inside) << mod;
    }
    // The tileset clamps its build mod too, so 3 reads back as 1.
    t->SetBuildMod(3.0f);
    EXPECT_FLOAT_EQ(t->GetBuildMod(), 1.0f);
}

}  // namespace
