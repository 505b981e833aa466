// The level geometry of placed tiles: grid, floor flags, walls, path, the
// sorted wall pieces, element objects, and a saved level built again.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/generation/kry_custom_element_provider.h"
#include "game/generation/kry_generation_startup.h"
#include "game/generation/kry_geom_element.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_sprite_element.h"
#include "game/generation/kry_tileset_manager.h"
#include "game/objects/kry_container_obj.h"
#include "game/objects/kry_static_obj.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/game/generation/level_fixture.h"
#include "tests/game/generation/tileset_fixtures.h"
#include "tests/support/memory_package.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Vek::Point2D_s32;
using Vek::RefPtr;
using VekTest::GenerationTest;
using VekTest::LevelDungeon;
using VekTest::LogCapture;

// An object that notes what the build told it.
class NotedObj : public KryDungObj {
public:
    // Each noted object skips the floor test from the start, so a test can place it on a tile that
    // has no walls and thus no inside flags. A test that wants the floor test back clears the bit
    // afterwards.
    NotedObj(f32 x, f32 y, u32 flags) {
        SetPos(x, y);
        m_Flags = flags | kDungObjNoFloorTest;
    }
    // Only the last call's element and index are kept, while the count tells one call from
    // several.
    void MapGenNotify(Vek::Object* element, KryDungeonBase*, s32 refIndex) override {
        m_Element = element;
        m_RefIndex = refIndex;
        ++m_Notified;
    }
    Vek::Object* m_Element = nullptr;
    // Starts at 0, so that the -1 a test expects can only come from a call of MapGenNotify.
    s32 m_RefIndex = 0;
    s32 m_Notified = 0;
};

// Fixture with one tileset and one rule set. Build hands a chosen list of placed tiles straight to
// InitGeometry, so a test decides where the tiles lie and the random layout takes no part.
class GeometryTest : public GenerationTest {
protected:
    void SetUp() override {
        // The base goes first: it installs the generation's slots before a tileset and its rule
        // set are made.
        GenerationTest::SetUp();
        m_Tileset = new KryTileset("tilesets\\geometry.vek");
        m_Rules = VekTest::AddRuleSet(m_Tileset.Get(), "default", {});
    }
    // Builds the tiles' geometry into a new dungeon with the seed.
    RefPtr<LevelDungeon> Build(std::vector<KryPlacedTile> tiles, u32 seed = 5, bool skip = false) {
        RefPtr<LevelDungeon> d(new LevelDungeon);
        d->SetTileset(m_Tileset.Get());
        // InitGeometry gets no seed of its own, so the dungeon must carry it before the call.
        d->m_MapGenParams.m_Seed = seed;
        m_Rules->InitGeometry(d.Get(), tiles, skip);
        return d;
    }
    static KryPlacedTile At(KryTileTemplate* tile, s32 x, s32 y) {
        // The bounds move by the same x and y that the record stores. The two must agree, as
        // InitGeometry receives both.
        return {nullptr, tile, tile->GetBounds().Moved(x, y), x, y, 0};
    }
    // Draws the grid with one text line per row, row 0 first, so that an expected floor can be
    // written as a picture.
    std::string Floor(const KryDungeonBase& d) {
        std::string out;
        for (u32 y = 0; y < d.m_GridHeight; ++y) {
            for (u32 x = 0; x < d.m_GridWidth; ++x) out += d.Cell(x, y).m_CenterOnFloor ? '#' : '.';
            out += '\n';
        }
        return out;
    }

    RefPtr<KryTileset> m_Tileset;
    // Made in m_Tileset by SetUp. The fixture holds no reference of its own to it.
    KryRandomRuleSet* m_Rules = nullptr;
};

TEST_F(GeometryTest, ClosedWallLoopsGiveInsideFlagsByTheOddCrossingRule) {
    // A hall of 1600 x 1600 world units with a pillar in its middle; as the
    // only tile of its rule set, without connectors, it is a level of its own.
    KryTileTemplate* hall = VekTest::AddTemplate(m_Tileset.Get(), "hall", 1600, 800, 1, 0);
    VekTest::AddGeom(hall, KryGeomElement::kWalls, {{0, 0}, {1600, 0}, {1600, 800}, {0, 800}}, true);
    // A ray from inside the pillar crosses the pillar's loop and then the hall's: two crossings,
    // an even number, so the pillar is off the floor. From the hall around it the number is odd.
    VekTest::AddGeom(hall, KryGeomElement::kWalls, {{500, 250}, {1100, 250}, {1100, 550}, {500, 550}}, true);
    // A low wall loop counts the same; a loop of the fourth function only in
    // the second flag, until the temporary walls are taken away.
    VekTest::AddGeom(hall, KryGeomElement::kLowWalls, {{1300, 50}, {1500, 50}, {1500, 150}, {1300, 150}}, true);
    VekTest::AddGeom(hall, KryGeomElement::kInsideWalls, {{1300, 650}, {1500, 650}, {1500, 750}, {1300, 750}}, true);
    auto* tile = new KryRandomTile("hall");
    tile->SetTileTemplate(hall);
    m_Rules->InsertObject(tile, KryRandomRuleSet::kTilesGroup, 1);
    RefPtr<LevelDungeon> d(new LevelDungeon);
    // The requested length plays no part for a lone tile: the generation succeeds, and the
    // accepted attempt is still the -1 that LevelDungeon starts with.
    KryMapGenParams params = VekTest::LevelParams(99999);
    ASSERT_TRUE(m_Rules->GenerateRandomDungeon(params, d.Get(), 1));
    EXPECT_EQ(d->m_AcceptedAttempt, -1);
    // The picture fits cells of 400 world units. The map begins at -10, so the centre of cell (1,
    // 1), at 600, 600 in the level, is 590, 290 in the tile: inside the pillar, hence a dot. The
    // last column and row come from the widening and lie outside the hall.
    EXPECT_EQ(Floor(*d),
              "###..\n"
              "#..#.\n"
              "#..#.\n"
              "####.\n"
              ".....\n");
    // Cell (3, 0) has its centre in the low wall loop, which counts in this flag as well.
    EXPECT_TRUE(d->Cell(3, 0).m_SavedCenter == false);
    // The fourth-function loop around cell (3, 3) is gone with the temporary walls.
    EXPECT_TRUE(d->Cell(3, 3).m_SavedCenter);
}

TEST_F(GeometryTest, TheMapIsWidenedIntoItsGridAndStraightPathsLoseTheirMiddleNodes) {
    KryTileTemplate* tile = VekTest::AddTemplate(m_Tileset.Get(), "tile", 790, 100, 0, 0);
    VekTest::AddGeom(tile, KryGeomElement::kPath, {{0, 50}, {300, 50}});
    VekTest::AddGeom(tile, KryGeomElement::kPath, {{300, 50}, {600, 50}});
    // Heights double in the world, so each of these two pieces of 300 is 600 long there. The line
    // runs far below the tile's bounds, yet the grid keeps its one row: its size follows the
    // bounds, not the path.
    VekTest::AddGeom(tile, KryGeomElement::kPath, {{100, 0}, {100, 300}});
    VekTest::AddGeom(tile, KryGeomElement::kPath, {{100, 300}, {100, 600}});
    RefPtr<LevelDungeon> d = Build({At(tile, 0, 0)});
    // x from -10 to 800: 3 columns; y from -10 to 110, twice as high in the world.
    EXPECT_EQ(d->m_GridWidth, 3u);
    EXPECT_EQ(d->m_GridHeight, 1u);
    EXPECT_FLOAT_EQ(d->m_VerticalScale, 2.0f);
    // The line of 600 loses its middle node; the one of 1200 keeps it.
    std::vector<std::pair<s32, s32>> nodes;
    for (const KryPathNode& n : d->m_PathNodes) nodes.emplace_back(n.m_X, n.m_Y);
    // Two ends are left of the first line and three nodes of the second. The lines cross at (100,
    // 50) in the tile, but the crossing makes no node.
    EXPECT_EQ(nodes.size(), 5u);
    // A node moves by the border of 10 and then has its y doubled: (300, 50) becomes 310 and (50 +
    // 10) * 2 = 120. In the same way (100, 300) becomes (110, 620).
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), std::pair<s32, s32>(310, 120)), 0);
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), std::pair<s32, s32>(110, 620)), 1);
    // Links name their targets by index, so taking a node out of the list shifts the ones behind
    // it. A link that was not renumbered could point past the end.
    for (const KryPathNode& n : d->m_PathNodes)
        for (const KryPathLink& l : n.m_Links) EXPECT_LT(l.m_Target, d->m_PathNodes.size());
}

TEST_F(GeometryTest, WallPiecesBecomeSortedObjectsOnlyWhereTheyOverlapOthers) {
    RefPtr<Vek::Texture> texture(new Vek::Texture("fixture"));
    Vek::SpriteEntry frame;
    frame.m_Width = 40;
    frame.m_Height = 40;
    texture->Sprites().push_back(frame);
    // Each layer that a sprite below lies on needs the texture, which gives the size of the piece.
    for (u32 layer : {1u, 7u, 8u}) m_Tileset->SetLayerTexture(layer, texture.Get());
    KryTileTemplate* tile = VekTest::AddTemplate(m_Tileset.Get(), "tile", 800, 400, 0, 0);
    auto sprite = [&](u8 layer, s32 x, s32 y) {
        auto* s = new KrySpriteElement("s");
        s->m_SpriteId = 1;
        s->m_Layer = layer;
        s->m_Position = Point2D_s32(x, y);
        tile->InsertObject(s, KryPrefab::kElementsGroup, 1);
    };
    sprite(1, 500, 300);
    // With frames of 40 x 40 this piece and the next are 20 apart in x and 10 in y, so they
    // overlap. The piece at (600, 100) is clear of both.
    sprite(7, 100, 100);
    sprite(8, 120, 110);
    sprite(8, 600, 100);
    RefPtr<LevelDungeon> d = Build({At(tile, 0, 0)});
    std::vector<KryStaticObj*> sorted;
    size_t floor = 0, front = 0, back = 0;
    for (u32 y = 0; y < d->m_GridHeight; ++y)
        for (u32 x = 0; x < d->m_GridWidth; ++x) {
            const KryDungCell& c = d->Cell(x, y);
            floor += c.m_Layers[1].size();
            front += c.m_Layers[7].size();
            back += c.m_Layers[8].size();
            // Objects hang in a linked list per cell, so the whole grid is walked to find the
            // sorted pieces.
            for (KryDungObj* o = c.m_Head; o; o = o->m_Next)
                if (auto* s = Vek::VekCast<KryStaticObj>(o)) sorted.push_back(s);
        }
    // Counts are of vertices: 4 is one quad, here the single floor sprite.
    EXPECT_EQ(floor, 4u);
    EXPECT_EQ(front, 0u);
    // The lone back piece is merged into its cell; the two that overlap stay objects.
    EXPECT_EQ(back, 4u);
    ASSERT_EQ(sorted.size(), 2u);
    // A piece stands at its record's front (layer 7) or back (layer 8) point, y in the world.
    const bool frontFirst = sorted[0]->m_X == 110;
    // The order in which the walk meets the two objects is left open, so the front piece is picked
    // by its x of 100 + 10. Its y is (100 + 10) * 2 = 220.
    const KryStaticObj* f = frontFirst ? sorted[0] : sorted[1];
    EXPECT_FLOAT_EQ(f->m_X, 110.0f);
    EXPECT_FLOAT_EQ(f->m_Y, 220.0f);
    EXPECT_EQ(f->m_Vertices.size(), 4u);
}

TEST_F(GeometryTest, ElementObjectsAreInsertedAndToldAndStoredOnesAreNotMadeTwice) {
    KryTileTemplate* tile = VekTest::AddTemplate(m_Tileset.Get(), "tile", 800, 400, 0, 0);
    std::vector<RefPtr<KryDungObj>> objects;
    auto* provider = new KryCustomElementProvider(&objects, "provider");
    provider->m_Weight = 1.0f;
    tile->InsertObject(provider, KryPrefab::kElementsGroup, 1);
    // Both providers draw on the same vector. As each object may be told only once, an object
    // taken by one must no longer be there for the other.
    tile->InsertObject(new KryCustomElementProvider(&objects, "second"), KryPrefab::kElementsGroup, 1);
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        // The test's own references keep both objects alive after the build, so that one left out
        // of the grid can still be asked. The list is filled anew in each round because the build
        // empties it.
        RefPtr<NotedObj> stored(new NotedObj(100, 100, kDungObjSerializable));
        RefPtr<NotedObj> plain(new NotedObj(200, 100, 0));
        objects = {RefPtr<KryDungObj>(stored.Get()), RefPtr<KryDungObj>(plain.Get())};
        RefPtr<LevelDungeon> d = Build({At(tile, 0, 0)}, 5, skip);
        EXPECT_TRUE(objects.empty());
        EXPECT_TRUE(plain->IsInGrid());
        EXPECT_EQ(plain->m_Notified, 1);
        EXPECT_EQ(plain->m_RefIndex, -1);
        EXPECT_EQ(plain->m_Element, nullptr);
        // With skip set, only the serializable object is left out; the plain one is inserted and
        // told in both rounds.
        EXPECT_EQ(stored->IsInGrid(), !skip);
        EXPECT_EQ(stored->m_Notified, skip ? 0 : 1);
        // Empties the grid while the dungeon and both objects still live.
        d->ClearAllObjects();
    }
    // A refused object is logged.
    RefPtr<NotedObj> off(new NotedObj(5000, 100, 0));
    // The constructor sets this bit for each NotedObj. Without it, and with an x of 5000 far
    // beyond the tile's 800, the object is refused.
    off->m_Flags &= ~u32(kDungObjNoFloorTest);
    objects = {RefPtr<KryDungObj>(off.Get())};
    LogCapture log;
    Build({At(tile, 0, 0)});
    // NotedObj declares no class name of its own, so the message shows that of its base.
    EXPECT_TRUE(log.Contains("Object from builder (KryDungObj) failed to insert"));
}

TEST_F(GenerationTest, ASavedLevelIsBuiltAgainAsItWas) {
    RefPtr<KryTileset> t = VekTest::MakeRealisticTileset("tilesets\\saved.vek");
    // Quads that come and go with the element engine's draws.
    RefPtr<Vek::Texture> texture(new Vek::Texture("fixture"));
    Vek::SpriteEntry frame;
    frame.m_Width = 30;
    frame.m_Height = 20;
    texture->Sprites().push_back(frame);
    t->SetLayerTexture(2, texture.Get());
    for (KryTileTemplate* tile : t->GetTemplates())
        for (s32 i = 0; i < 4; ++i) {
            auto* s = new KrySpriteElement("s");
            s->m_SpriteId = 1;
            s->m_Layer = 2;
            // Half a weight leaves it to the draw whether a quad appears, so the quads depend on
            // the random sequence and not on the tile layout alone.
            s->m_Weight = 0.5f;
            s->m_Position = Point2D_s32(50 + 60 * i, 60);
            tile->InsertObject(s, KryPrefab::kElementsGroup, 1);
        }
    // The saved level refers to its tileset by name, so the tileset must be in the manager before
    // the level is read back.
    ASSERT_EQ(KryTilesetManager::GetInstance()->InsertObject(t.Get()), 0);
    // Folds each vertex of layer 2 into one number, cell by cell, so that two levels compare as
    // plain lists, exactly and in order.
    auto vertices = [](KryDungeonBase* d) {
        std::vector<f32> out;
        for (u32 y = 0; y < d->m_GridHeight; ++y)
            for (u32 x = 0; x < d->m_GridWidth; ++x)
                for (const Vek::BasicVertex& v : d->Cell(x, y).m_Layers[2]) out.push_back(v.m_X + 7 * v.m_Y);
        return out;
    };
    KryLevelRun run =
        KryGenerateLevel(t->FindRuleSet("default"), VekTest::LevelParams(8000), 21, 200, "KryTestLevelDungeon");
    ASSERT_TRUE(run.m_Success);
    // Two empty lists would be equal too, and the comparison below would then prove nothing.
    ASSERT_FALSE(vertices(run.m_Dungeon.Get()).empty());
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    Vek::BasicSerializator writer(file.Get(), false);
    ASSERT_TRUE(writer.SaveHierarchy(run.m_Dungeon.Get()));
    // Reading starts where the file stands, which after the writing is its end.
    file->Seek(0, 0);
    Vek::BasicSerializator reader(file.Get(), false);
    RefPtr<Vek::Object> loaded(reader.LoadHierarchy(nullptr, true, false));
    ASSERT_TRUE(loaded);
    // The RefPtr has taken a reference besides the one the reader returned. Releasing that one
    // leaves the RefPtr as the only owner.
    loaded->Release();
    auto* again = Vek::VekCast<KryDungeonBase>(loaded.Get());
    ASSERT_TRUE(again);
    EXPECT_EQ(VekTest::DumpLevel(again), VekTest::DumpLevel(run.m_Dungeon.Get()));
    // The dump holds no quads, so they are compared on their own.
    EXPECT_EQ(vertices(again), vertices(run.m_Dungeon.Get()));
    // Another seed draws other quads.
    KryLevelRun other =
        KryGenerateLevel(t->FindRuleSet("default"), VekTest::LevelParams(8000), 22, 200, "KryTestLevelDungeon");
    ASSERT_TRUE(other.m_Success);
    EXPECT_NE(vertices(other.m_Dungeon.Get()), vertices(run.m_Dungeon.Get()));

    // A record naming a template the tileset lacks fails the reading.
    run.m_Dungeon->m_Templates[1].m_TemplateName = "gone";
    // The renamed record belongs to the first run's dungeon, so this part has to follow all
    // comparisons with that run.
    Vek::RefPtr<Vek::VectorFile> broken(new Vek::VectorFile);
    Vek::BasicSerializator brokenWriter(broken.Get(), false);
    ASSERT_TRUE(brokenWriter.SaveHierarchy(run.m_Dungeon.Get()));
    broken->Seek(0, 0);
    LogCapture log;
    Vek::BasicSerializator brokenReader(broken.Get(), false);
    EXPECT_EQ(brokenReader.LoadHierarchy(nullptr, false, true), nullptr);
    EXPECT_TRUE(log.Contains("Could not find gone template in tilesets\\saved.vek"));
}

}  // namespace

namespace {

// A memory package that counts the openings of each name.
class CountingPackage : public VekTest::MemoryPackage {
public:
    // Counts before the base is asked, so an opening that fails is counted as well.
    Vek::File* OpenFile(const VekString& name) override {
        ++m_Opened[name];
        return MemoryPackage::OpenFile(name);
    }
    std::map<std::string, int> m_Opened;
};

// Generation on the recording device, with a package of pictures.
class StoredPictures : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        KryInstallGeneration();
        // Needs the root, so it comes after the base's SetUp; TearDown takes the package out again
        // before the base's part runs.
        Vek::Root::Get()->InsertObject(m_Package.Get(), Vek::kRootPackages, 0);
    }
    void TearDown() override {
        Vek::Root::Get()->RemoveObject(m_Package.Get(), Vek::kRootPackages);
        RecordingGraphics::TearDown();
    }
    Vek::RefPtr<CountingPackage> m_Package{new CountingPackage};
};

// A level read back builds its tiles' objects again before it makes those
// its file stores: the chests made again, and not kept, hold their sheet
// until the file's chests have taken it, so that it is not loaded twice.
TEST_F(StoredPictures, ALevelReadFromItsFileLoadsTheSheetOfItsStoredChestsOnce) {
    ASSERT_TRUE(Start(VekTest::WindowedSettings(640, 480)));
    // The sheet's text names the picture, so one load of the sheet opens both files once.
    m_Package->Add("textures\\maze.tex", "c:textures\\maze.png\n");
    m_Package->Add("textures\\maze.png", VekTest::SolidPng(8, 8, 0xFF806040u));
    RefPtr<KryTileset> t = VekTest::MakeFurnishedTileset("tilesets\\stored.vek");
    ASSERT_EQ(KryTilesetManager::GetInstance()->InsertObject(t.Get()), 0);
    KryLevelRun run =
        KryGenerateLevel(t->FindRuleSet("default"), VekTest::LevelParams(4000), 3, 50, "KryTestLevelDungeon");
    ASSERT_TRUE(run.m_Success);
    u32 chests = 0;
    run.m_Dungeon->ForEachObject([&](KryDungObj* o) { chests += Vek::VekCast<KryContainerObj>(o) ? 1 : 0; });
    // With two chests or more, a single opening also shows that the stored chests share the sheet.
    ASSERT_GE(chests, 2u);
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    Vek::BasicSerializator writer(file.Get(), false);
    ASSERT_TRUE(writer.SaveHierarchy(run.m_Dungeon.Get()));
    // Lets go of the level and, with its chests, of the sheet. A sheet still in the texture
    // manager could be found there by the reading, and no opening would be counted.
    run = KryLevelRun();
    ASSERT_EQ(Vek::TextureManager::Get()->FindObject("textures\\maze.tex"), nullptr) << "the level let go of its sheet";

    // Forgets the openings made while the level was generated.
    m_Package->m_Opened.clear();
    file->Seek(0, 0);
    Vek::BasicSerializator reader(file.Get(), false);
    RefPtr<Vek::Object> loaded(reader.LoadHierarchy(nullptr, true, false));
    ASSERT_TRUE(loaded);
    loaded->Release();
    u32 again = 0;
    Vek::VekCast<KryDungeonBase>(loaded.Get())->ForEachObject([&](KryDungObj* o) {
        again += Vek::VekCast<KryContainerObj>(o) ? 1 : 0;
    });
    EXPECT_EQ(again, chests);
    EXPECT_TRUE(Vek::VekCast<KryDungeonBase>(loaded.Get())->m_RebuiltObjects.empty())
        << "the chests made again go once the file's are made";
    // A count of 2 would mean that the sheet was dropped between the chests made again and those
    // of the file.
    EXPECT_EQ(m_Package->m_Opened["textures\\maze.tex"], 1);
    EXPECT_EQ(m_Package->m_Opened["textures\\maze.png"], 1);
}

}  // namespace
