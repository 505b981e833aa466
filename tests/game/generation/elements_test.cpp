// Tileset elements instantiated into a level geometry builder: what each
// kind adds, their chances, windows and choices, and repeated prefabs.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_custom_element_provider.h"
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

// Each test gets a new tileset and an engine with a fixed seed, so the counts drawn by chance
// repeat from run to run. Builders made in one test draw from the same engine, so adding or
// reordering draws changes the results of the later ones.
class ElementsTest : public ::testing::Test {
protected:
    ElementsTest() : m_Tileset(new KryTileset("t")), m_Random(11) {}
    // A builder of the test's tileset with everything switched on.
    std::unique_ptr<KryLevelGeometryBuilder> Builder() {
        auto b = std::make_unique<KryLevelGeometryBuilder>(&m_Random, true, true, true, m_Tileset.Get());
        // All bits set reads as opaque white where a slot is used as a filter colour, which leaves
        // a sprite's own colour as it is. A test overwrites just the slot it needs.
        for (s32& c : b->m_SpareBounds) c = s32(0xFFFFFFFFu);
        b->m_GroupsEnabled = true;
        return b;
    }
    // The meaning of the weight depends on the parent: a group reads it as a chance from 0 to 1, a
    // randomizer as a share relative to the other children, and a versions element ignores it. The
    // raw pointer is meant to go straight into a parent's InsertObject.
    KryRefPointElement* Point(s32 x, s32 y, f32 weight = 1.0f) {
        auto* p = new KryRefPointElement("p");
        p->m_Position = Point2D_s32(x, y);
        p->m_Weight = weight;
        return p;
    }
    // Keeps the order in which the points were added, so comparisons with a list also check the
    // order of instantiation. Coordinates are cut to whole numbers.
    static std::vector<Point2D_s32> Points(const KryLevelGeometryBuilder& b) {
        std::vector<Point2D_s32> out;
        for (const KryRefPoint& r : b.m_RefPoints) out.emplace_back(s32(r.m_X), s32(r.m_Y));
        return out;
    }

    // Holds the tileset for the whole test, since the builders get it as a raw pointer.
    RefPtr<KryTileset> m_Tileset;
    Vek::RandomEngine m_Random;
};

TEST_F(ElementsTest, ASpriteAddsOneQuadPerFrameTintedByItsFilter) {
    RefPtr<Vek::Texture> texture(new Vek::Texture("fixture"));
    Vek::SpriteEntry frame;
    frame.m_Width = 16;
    frame.m_Height = 8;
    frame.m_HotX = 4;
    frame.m_HotY = 2;
    frame.m_LeftU = 0.25f;
    frame.m_RightU = 0.5f;
    frame.m_TopV = 0.0f;
    frame.m_BottomV = 0.125f;
    texture->Sprites().push_back(frame);  // 1
    frame.m_HotX = 0;
    texture->Sprites().push_back(frame);  // 2
    Vek::SpriteEntry both;
    // Parts are named by ids that count from 1, like m_SpriteId, so sprite 3 draws the first two
    // entries.
    both.SetParts(1, 2);
    texture->Sprites().push_back(both);  // 3: frames 1 and 2
    m_Tileset->SetLayerTexture(6, texture.Get());

    RefPtr<KrySpriteElement> sprite(new KrySpriteElement("s"));
    sprite->m_SpriteId = 3;
    sprite->m_Layer = 6;
    sprite->m_Position = Point2D_s32(100, 50);
    sprite->m_Scale = Vek::Point2D_f32(2.0f, 1.0f);
    sprite->m_Color = Vek::Color(200, 100, 50, 255);
    sprite->m_FilterColorId = 2;
    auto b = Builder();
    b->m_OffsetX = 1000;
    // The sprite's filter id 2 picks this slot, and the tint multiplies by channel: 200 * 255 /
    // 255 = 200, 100 * 128 / 255 = 50 and 50 * 0 = 0.
    b->m_SpareBounds[2] = s32(Vek::Color(255, 128, 0, 255).m_Value);
    sprite->Instantiate(b.get());
    ASSERT_EQ(b->m_LayerVertices[6].size(), 8u);
    const Vek::BasicVertex* v = b->m_LayerVertices[6].data();
    // The hot spot is scaled with the sprite: the left edge is 1100 - 4 * 2 = 1092 and the right
    // edge 1092 + 16 * 2 = 1124. Vertices 0 and 2 are opposite corners, and vertex 4 begins the
    // second frame, whose hot spot x is 0.
    EXPECT_FLOAT_EQ(v[0].m_X, 1000 + 100 - 4 * 2.0f);
    EXPECT_FLOAT_EQ(v[0].m_Y, 50 - 2);
    EXPECT_FLOAT_EQ(v[2].m_X, 1000 + 100 - 8 + 32);
    EXPECT_FLOAT_EQ(v[2].m_Y, 48 + 8);
    EXPECT_FLOAT_EQ(v[1].m_U, 0.5f);
    EXPECT_FLOAT_EQ(v[4].m_X, 1100);
    EXPECT_EQ(Vek::Color(v[0].m_Color), Vek::Color(200, 50, 0, 255));
    // One drawing record at the sprite's position.
    ASSERT_EQ(b->m_QuadGroups.size(), 1u);
    EXPECT_EQ(b->m_QuadGroups[0].m_X0, 1100);
    // The end is a running vertex count for the layer, two quads of four here.
    EXPECT_EQ(b->m_QuadGroups[0].m_End[6], 8u);
    // No texture on the layer, no sprite flag, or outside the window: nothing.
    sprite->m_Layer = 5;
    sprite->Instantiate(b.get());
    sprite->m_Layer = 6;
    // Each case puts the previous condition right first, so that just one reason is left for
    // adding nothing.
    b->m_QuadsEnabled = false;
    sprite->Instantiate(b.get());
    b->m_QuadsEnabled = true;
    // The build mod 0.7 lies past the sprite's end at 0.6. Raising the end to 1 below opens the
    // window again, so the last case fails by its unknown sprite id alone.
    m_Tileset->SetBuildMod(0.7f);
    sprite->SetEndModNorm(0.6f);
    sprite->Instantiate(b.get());
    sprite->m_SpriteId = 99;
    sprite->SetEndModNorm(1.0f);
    sprite->Instantiate(b.get());
    EXPECT_EQ(b->m_LayerVertices[6].size(), 8u);
}

TEST_F(ElementsTest, GroupsChooseByChanceWeightChannelAndClip) {
    {
        // Chance 0.25 in about a quarter of builds, 1 always, 0 never.
        RefPtr<KryGroupElement> group(new KryGroupElement("g"));
        // The x of each point is its weight times 100, which tells the children apart afterwards:
        // 25, 100 and 0.
        for (f32 w : {0.25f, 1.0f, 0.0f}) group->InsertObject(Point(s32(w * 100), 0, w), 0, 1);
        auto b = Builder();
        for (int i = 0; i < 400; ++i) group->Instantiate(b.get());
        int quarter = 0, always = 0;
        // A point at x 0 would be counted in neither number, but it would break the total checked
        // below.
        for (const KryRefPoint& r : b->m_RefPoints) (r.m_X == 25 ? quarter : always) += r.m_X != 0 ? 1 : 0;
        EXPECT_EQ(always, 400);
        EXPECT_GT(quarter, 70);
        EXPECT_LT(quarter, 130);
        EXPECT_EQ(b->m_RefPoints.size(), size_t(400 + quarter));
    }
    {
        // The randomizer takes one child by weight, among those in their window.
        RefPtr<KryElementRandomizer> r(new KryElementRandomizer("r"));
        r->InsertObject(Point(1, 0, 1.0f), 0, 1);
        r->InsertObject(Point(2, 0, 3.0f), 0, 1);
        // With weight 50 of 54 this child would win nearly every draw if its window did not keep
        // it out.
        KryRefPointElement* late = Point(3, 0, 50.0f);
        late->SetStartModNorm(0.5f);
        r->InsertObject(late, 0, 1);
        auto b = Builder();
        for (int i = 0; i < 400; ++i) r->Instantiate(b.get());
        int counts[4] = {};
        for (const KryRefPoint& p : b->m_RefPoints) ++counts[s32(p.m_X)];
        EXPECT_EQ(b->m_RefPoints.size(), 400u);
        EXPECT_EQ(counts[3], 0);
        // Weights 1 and 3 should give about 100 and 300 of the 400 draws; a factor of two leaves
        // room for chance.
        EXPECT_GT(counts[2], 2 * counts[1]);
        EXPECT_FLOAT_EQ(r->GetPathLength(), 0.0f);
    }
    {
        // The versions element takes the child its channel names: 3 of three is none.
        RefPtr<KryVersionsElement> versions(new KryVersionsElement("v"));
        versions->m_Channel = 4;
        // The weights are 0 to show that the channel value alone decides. It counts children from
        // 0, so 3 is one past the last.
        for (s32 i = 0; i < 3; ++i) versions->InsertObject(Point(i, 0, 0.0f), 0, 1);
        auto b = Builder();
        for (u8 value : {u8(1), u8(3), u8(0)}) {
            m_Tileset->m_ChannelValues[4] = value;
            versions->Instantiate(b.get());
        }
        EXPECT_EQ(Points(*b), (std::vector<Point2D_s32>{{1, 0}, {0, 0}}));
    }
    {
        // The clipper narrows the clip rectangle for its children only.
        RefPtr<Vek::Texture> texture(new Vek::Texture("fixture"));
        Vek::SpriteEntry frame;
        frame.m_Width = 100;
        frame.m_Height = 8;
        texture->Sprites().push_back(frame);
        m_Tileset->SetLayerTexture(0, texture.Get());
        RefPtr<KryElementClipper> clipper(new KryElementClipper("c"));
        // The rectangle is relative to the builder's offset: the right side 50 becomes 10 + 50 =
        // 60, which cuts the sprite's 100 pixels short.
        clipper->m_ClipLeftTop = Point2D_s32(0, 0);
        clipper->m_ClipRightBottom = Point2D_s32(50, 40);
        auto* sprite = new KrySpriteElement("s");
        sprite->m_SpriteId = 1;
        clipper->InsertObject(sprite, 0, 1);
        auto b = Builder();
        b->m_OffsetX = 10;
        clipper->Instantiate(b.get());
        EXPECT_TRUE(b->m_Clip.IsNone());
        // A right side of -1 leaves that side open, so the second quad keeps its full width and
        // ends at 10 + 100 = 110.
        clipper->m_ClipRightBottom = Point2D_s32(-1, 40);
        clipper->Instantiate(b.get());
        ASSERT_EQ(b->m_LayerVertices[0].size(), 8u);
        EXPECT_FLOAT_EQ(b->m_LayerVertices[0][1].m_X, 60.0f);
        EXPECT_FLOAT_EQ(b->m_LayerVertices[0][5].m_X, 110.0f);
    }
}

TEST_F(ElementsTest, RepeatedPrefabsRunDownRightAndDownLeft) {
    auto* cell = new KryPrefab("cell");
    m_Tileset->InsertObject(cell, KryTileset::kPrefabsMiscGroup, 1);
    cell->InsertObject(Point(0, 0), KryPrefab::kElementsGroup, 1);
    VekTest::AddGeom(cell, KryGeomElement::kPath, {{0, 0}, {5, 0}});
    cell->m_RefPointBack = Point2D_s32(1, 2);
    RefPtr<KryPrefabInstElement> inst(new KryPrefabInstElement("inst"));
    inst->SetPrefab(cell);
    // Three cells run along (20, 10) and two rows along (-20, 10), the rows being the outer loop.
    // The last cell is 2 * (20, 10) + (-20, 10) = (20, 30).
    inst->SetRepeat(3, 2);
    // Suppresses the cell's path edge while its points are still added. The builder's outline flag
    // and offset must be back at their old values once the repeats are done.
    inst->m_NoGeometry = true;
    auto b = Builder();
    inst->Instantiate(b.get());
    EXPECT_EQ(Points(*b), (std::vector<Point2D_s32>{{0, 0}, {20, 10}, {40, 20}, {-20, 10}, {0, 20}, {20, 30}}));
    // Every cell opens a drawing record at the prefab's points; no geometry.
    ASSERT_EQ(b->m_QuadGroups.size(), 6u);
    // The second cell's offset 20 plus the back point's x of 1.
    EXPECT_EQ(b->m_QuadGroups[1].m_X0, 21);
    EXPECT_TRUE(b->m_OutlineEdges[1].empty());
    EXPECT_TRUE(b->m_OutlinesEnabled);
    EXPECT_EQ(b->m_OffsetX, 0);

    // The painter takes the prefab of each cell; empty cells add nothing.
    RefPtr<KryPrefabPainterElement> painter(new KryPrefabPainterElement("painter"));
    painter->SetPrefab(cell);
    painter->SetRepeat(2, 1);
    // Cell (0, 0) is left unset and stays empty although SetPrefab was called, so the prefab set
    // there is no fallback for it.
    painter->SetCell(1, 0, cell);
    auto p = Builder();
    painter->Instantiate(p.get());
    EXPECT_EQ(Points(*p), (std::vector<Point2D_s32>{{20, 10}}));
    EXPECT_EQ(p->m_OutlineEdges[1].size(), 1u);
}

TEST_F(ElementsTest, ATemplateInstantiatesOnlyTheFunctionsItIsGiven) {
    KryTileTemplate* tile = VekTest::AddTemplate(m_Tileset.Get(), "tile", 100, 100, KryTileTemplate::kListedFunctions);
    KryConnector* door = VekTest::AddConnector(m_Tileset.Get(), "door");
    VekTest::AddGeom(door, KryGeomElement::kWalls, {{0, 0}, {0, 30}});
    VekTest::AddConnectorInstance(tile, door, 100, 50);
    tile->InsertObject(Point(1, 1), KryPrefab::kElementsGroup, 1);
    // Function 0 appears twice to show that all matching functions are instantiated, not just the
    // first. The points at x 10 and 15 tell which ones ran.
    for (u8 function : {0, 5, 0}) {
        auto* f = new KryTileFunction("f");
        f->m_Function = function;
        f->InsertObject(Point(10 + function, 0), KryGroupElement::kElementsGroup, 1);
        tile->InsertObject(f, KryTileTemplate::kFunctionsGroup, 1);
    }
    EXPECT_TRUE(tile->ProvidesFunction(5));
    EXPECT_FALSE(tile->ProvidesFunction(6));
    auto b = Builder();
    tile->Instantiate(b.get(), 0);
    // The template's own elements come first, whatever function is asked for, followed by those of
    // the matching functions.
    EXPECT_EQ(Points(*b), (std::vector<Point2D_s32>{{1, 1}, {10, 0}, {10, 0}}));
    // The connector's geometry at the instance's place.
    ASSERT_EQ(b->m_OutlineEdges[0].size(), 1u);
    EXPECT_EQ(b->m_OutlinePoints[b->m_OutlineEdges[0][0].m_Start], Point2D_s32(100, 50));
    auto five = Builder();
    tile->Instantiate(five.get(), 5);
    EXPECT_EQ(Points(*five), (std::vector<Point2D_s32>{{1, 1}, {15, 0}}));
}

}  // namespace
