// The dungeon's tilesets from theme sources: a small theme made in the test
// comes out as the generator reads it (templates, connectors, rule sets,
// walls and path), damaged themes fail with the reason, and the tilesets
// of the program's packages generate the stored levels.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/folder_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_manager.h"
#include "game/generation/kry_game_elements.h"
#include "game/generation/kry_generation_startup.h"
#include "game/generation/kry_geom_element.h"
#include "game/generation/kry_group_element.h"
#include "game/generation/kry_level_plan.h"
#include "game/generation/kry_level_population.h"
#include "game/generation/kry_prefab_inst_element.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_ref_point_element.h"
#include "game/generation/kry_room_elements.h"
#include "game/generation/kry_sprite_element.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_entrance_obj.h"
#include "game/objects/kry_fountain_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_terminator_obj.h"
#include "game/spells/kry_erectus.h"
#include "game/spells/kry_hell_objects.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"
#include "tests/tools/content/content_errors.h"
#include "tools/content/canvas.h"
#include "tools/content/texture_source.h"
#include "tools/content/tileset_source.h"
#include "tools/content/validation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

// The pieces of the test's art: a floor diamond, a wall block and a lamp.
const char kPieces[] =
    "img=images/test.png\n"
    "tile=1,0,0,16,8,8,4\n"
    "tile=2,16,0,16,24,8,20\n"
    "tile=3,32,0,8,16,4,12\n";

// Square tiles of 4 x 4 cells with openings two cells wide in the middle
// of their sides.
const char kTheme[] =
    "texture textures\\test.tex\n"
    "art art:defs/test.txt\n"
    "cell 16 8\n"
    "scale 2\n"
    "floor 1\n"
    "wall * 2\n"
    "light 3 glow 80FFFFFF 1\n"
    "connector a ne 2 b\n"
    "connector b sw 2 a\n"
    "connector c nw 2 d\n"
    "connector d se 2 c\n"
    "rules default_1 end 200 functions 1 2\n"
    "tint FFFF8080\n"
    "include check.tileset\n"
    "tile crossing weight 2 openings 2\n"
    "  #..#\n  ....\n  ....\n  #..#\n"
    "  element KryRefPointElement at ne \"Dir\" 3\n"
    "end\n"
    "tile closet openings 1\n"
    "  #..#\n  ....\n  ....\n  #..#\n"
    "  element KryDoorElement at ne \"Closed Door Sprite\" piece:2 \"Highlight Sprite\" piece:2\n"
    "end\n"
    "tile start functions 1 openings 1\n"
    "  #..#\n  .r..\n  ..@.\n  #..#\n"
    "  for 1 sprite 1 at @\n"
    "end\n"
    "tile exit function 2 openings 1\n"
    "  #..#\n  ....\n  ....\n  #..#\n"
    "end\n";

const char kExitTile[] = "tile exit function 2 openings 1\n  #..#\n  ....\n  ....\n  #..#\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class TilesetSource : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(VekTest::WindowedSettings(1024, 768)));
        // The engine's warnings fail a tileset, as in the tool.
        VekContent::StartLogWatch();
        VekContent::TakeLoggedProblems();
        m_Stage = new FolderPackage((m_Dir.Path() / "stage").string());
        Root::Get()->InsertObject(m_Stage, kRootPackages, 0);
        m_Dir.Write("art/defs/test.txt", kPieces);
        m_Dir.Write("art/images/test.png", VekContent::Canvas(64, 32, 0xFF808080u).Png());
        m_Dir.Write("content/check.tileset", "check seeds 5 path 100-300\n");
    }
    void TearDown() override {
        Root::Get()->RemoveObject(m_Stage, kRootPackages);
        VekContent::StopLogWatch();
        RecordingGraphics::TearDown();
    }
    // Builds the theme; the builder's messages when it failed.
    std::string Build(const std::string& theme) {
        const size_t before = m_Errors.Text().size();
        m_Dir.Write("content/test.tileset", theme);
        VekContent::Context ctx(m_Dir.Path() / "content", m_Dir.Path() / "art", m_Dir.Path() / "stage");
        const bool ok = VekContent::BuildTileset(ctx, "tilesets\\test.vek", "test.tileset");
        const std::string errors = m_Errors.Since(before);
        EXPECT_EQ(ok, errors.empty()) << errors;
        return errors;
    }
    RefPtr<KryTileset> LoadBuilt() {
        RefPtr<File> file(Root::Get()->OpenFile("tilesets\\test.vek", true));
        if (!file) return nullptr;
        BasicSerializator ser(file.Get(), false);
        RefPtr<Object> root(ser.LoadHierarchy(nullptr, true, false));
        if (root) root->Release();
        return RefPtr<KryTileset>(VekCast<KryTileset>(root.Get()));
    }

    VekTest::TempDir m_Dir;
    VekTest::ContentErrors m_Errors;
    Package* m_Stage = nullptr;
};

template <class T>
std::vector<T*> Members(const std::vector<KryTilesetElement*>& elements) {
    std::vector<T*> out;
    for (KryTilesetElement* e : elements)
        if (T* t = VekCast<T>(e)) out.push_back(t);
    return out;
}

TEST_F(TilesetSource, AThemeComesOutAsTheGeneratorReadsIt) {
    ASSERT_EQ(Build(kTheme), "");
    RefPtr<KryTileset> t = LoadBuilt();
    ASSERT_TRUE(t);
    // The pieces are baked tinted.
    const VekContent::Canvas atlas = VekContent::Canvas::Decode(VekTest::ReadFileBytes(m_Dir.Path() / "stage/textures/test.png"));
    u32 opaque = 0;
    for (s32 y = 0; y < atlas.Height(); ++y)
        for (s32 x = 0; x < atlas.Width(); ++x)
            if (atlas.At(x, y) >> 24 == 255) {
                ++opaque;
                ASSERT_TRUE(VekTest::ColorNear(atlas.At(x, y), 0xFF804040u, 2)) << x << ", " << y;
            }
    EXPECT_GT(opaque, 0u);
    // A cell's step along its u axis is the stride: half the scaled diamond.
    EXPECT_EQ(t->m_SubTileStride, Point2D_s32(16, 8));
    for (u32 layer = 0; layer < KryTileset::kLayerCount; ++layer)
        ASSERT_TRUE(t->GetLayerTexture(layer) && t->GetLayerTexture(layer)->GetName() == "textures\\test.tex");
    // The copies of the maps: 6 crossings, 4 closets, 4 starts and 4 exits.
    ASSERT_EQ(t->GetTemplates().size(), 18u);
    for (const char* name : {"crossing_ne_sw", "crossing_se_nw", "closet_ne", "start_sw", "exit_nw"})
        EXPECT_TRUE(t->FindTemplate(name)) << name;

    // Connectors paired both ways.
    std::map<VekString, KryConnector*> connectors;
    std::vector<Object*> members;
    t->EnumObjects(KryTileset::kConnectorsGroup, members);
    for (Object* o : members)
        if (auto* c = VekCast<KryConnector>(o)) connectors[c->GetName()] = c;
    ASSERT_EQ(connectors.size(), 4u);
    for (auto [a, b] : {std::pair{"a", "b"}, {"c", "d"}}) {
        EXPECT_EQ(connectors[a]->GetOtherSideConnector(), connectors[b]);
        EXPECT_EQ(connectors[b]->GetOtherSideConnector(), connectors[a]);
    }

    // The rule set belongs to the tileset and holds every tile.
    KryRandomRuleSet* rules = t->FindRuleSet("default_1");
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->FindTileset(), t.Get());
    EXPECT_EQ(rules->m_EndModNorm, 200);
    EXPECT_EQ(rules->GetTileProviders().size(), 18u);

    // A closet open to the north-east: its connector at the middle of the
    // opening, its walls one line from one side of the opening to the
    // other (the floor on the line's right), its path from the hub there.
    KryTileTemplate* closet = t->FindTemplate("closet_ne");
    ASSERT_TRUE(closet);
    EXPECT_EQ(closet->m_FunctionKind, 0);
    ASSERT_EQ(closet->GetConnectors().size(), 1u);
    KryPrefabInstElement* joint = closet->GetConnectors()[0];
    EXPECT_EQ(joint->GetPrefab(), connectors["a"]);
    // Cell corners lie at ((u - v) * 8, (u + v) * 4) for corner (u, v) in half cells.
    EXPECT_EQ(joint->m_Position, Point2D_s32(32, 16));
    std::vector<KryGeomElement*> geoms = Members<KryGeomElement>(closet->GetElements());
    std::vector<KryGeomElement*> walls, paths;
    for (KryGeomElement* g : geoms) (g->m_GeomFunction == KryGeomElement::kWalls ? walls : paths).push_back(g);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_FALSE(walls[0]->m_ClosedPoly);
    EXPECT_EQ(walls[0]->m_Points.front(), Point2D_s32(48, 24));
    EXPECT_EQ(walls[0]->m_Points.back(), Point2D_s32(16, 8));
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->m_Points.back(), joint->m_Position);
    // The outline: the tile's rectangle an eighth of a cell inside.
    EXPECT_EQ(closet->m_Outline.front(), Point2D_s32(0, 2));

    // An element by class at the north-east opening, in the copies that have it.
    std::vector<KryRefPointElement*> atOpening = Members<KryRefPointElement>(t->FindTemplate("crossing_ne_sw")->GetElements());
    ASSERT_EQ(atOpening.size(), 1u);
    EXPECT_EQ(atOpening[0]->m_Position, Point2D_s32(32, 16));
    EXPECT_EQ(atOpening[0]->GetDir(), 3);
    EXPECT_TRUE(Members<KryRefPointElement>(t->FindTemplate("crossing_se_nw")->GetElements()).empty());

    // The start tile lists its function with a reference point at "@" and the sprite given for it.
    KryTileTemplate* start = t->FindTemplate("start_ne");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->m_FunctionKind, KryTileTemplate::kListedFunctions);
    ASSERT_EQ(start->GetFunctions().size(), 1u);
    EXPECT_EQ(start->GetFunctions()[0]->m_Function, 1);
    std::vector<KryTilesetElement*> inFunction(start->GetFunctions()[0]->GetElements().begin(),
                                               start->GetFunctions()[0]->GetElements().end());
    EXPECT_EQ(Members<KryRefPointElement>(inFunction).size(), 1u);
    EXPECT_EQ(Members<KrySpriteElement>(inFunction).size(), 1u);
    EXPECT_EQ(Members<KryRefPointElement>(start->GetElements()).size(), 1u);

    // A door drawn with a piece of the art: the piece baked at the theme's
    // scale into the theme's texture, its outline the closed picture.
    std::vector<KryDoorElement*> doors = Members<KryDoorElement>(closet->GetElements());
    ASSERT_EQ(doors.size(), 1u);
    const KryDoorElement& door = *doors[0];
    ASSERT_TRUE(door.m_SpriteTexture);
    EXPECT_EQ(door.m_SpriteTexture->GetName(), "textures\\test.tex");
    EXPECT_EQ(door.m_HighlightSprite, door.m_ClosedSprite);
    const SpriteEntry* picture = door.m_SpriteTexture->GetSprite(door.m_ClosedSprite);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->m_Width & SpriteEntry::kWidthMask, 32);
    EXPECT_EQ(picture->m_Height, 48);
    EXPECT_EQ(door.m_Polygon, (std::vector<Point2D_s32>{{-16, -40}, {16, -40}, {16, 8}, {-16, 8}}));

    // Joined tiles close their walls and share their path.
    KryInstallGeneration();
    KryMapGenParams params;
    params.m_RequestedPathLength = 200;
    params.m_StartFunction = 1;
    params.m_ExitFunction = 2;
    for (u32 seed = 1; seed <= 5; ++seed) {
        KryLevelRun run = KryGenerateLevel(rules, params, seed, 5000, "KryPlanDungeon");
        ASSERT_TRUE(run.m_Success) << seed;
        EXPECT_GT(run.m_Tiles, 1u);
        EXPECT_TRUE(KryCheckLevel(run.m_Dungeon.Get(), KryMakeLevelPlan(run.m_Dungeon.Get())).empty()) << seed;
    }
}

// An outline is given in tileset units from the element or by cells; the
// walls' and doors' polygons are then the given ones, not the defaults.
TEST_F(TilesetSource, AnOutlineIsThePolygonAnElementIsClickedBy) {
    std::string theme = Replace(kTheme, "piece:2 \"Highlight Sprite\" piece:2\n",
                                "piece:2 \"Highlight Sprite\" piece:2 outline \"-4,-30 4,-30 4,0 -4,0\"\n");
    theme = Replace(theme, kExitTile,
                    "tile exit function 2 openings 1\n  #..#\n  .a..\n  .bc.\n  #..#\n"
                    "  element KryHellWall2Element at b 2,0 \"NodePos\" offset:a outline \"a c 0,-40\"\n"
                    "  element KryObjPropElement at a \"Type\" 202\n  element ArchdemonSarcoUndeadCtrlElement at a\n"
                    "  element KryObjPropElement at c \"Type\" 202\n  element ArchdemonSarcoUndeadCtrlElement at c\n");
    const std::string errors = Build(theme);
    // The check makes levels of the theme: the wall has its two shards, but
    // their heroes would rise beside it.
    EXPECT_NE(errors.find("the undead hero of the sarcophagus at"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("opens at the second shard"), std::string::npos) << errors;
    RefPtr<KryTileset> t = LoadBuilt();
    ASSERT_TRUE(t);
    std::vector<KryDoorElement*> doors = Members<KryDoorElement>(t->FindTemplate("closet_ne")->GetElements());
    ASSERT_EQ(doors.size(), 1u);
    EXPECT_EQ(doors[0]->m_Polygon, (std::vector<Point2D_s32>{{-4, -30}, {4, -30}, {4, 0}, {-4, 0}}));
    // Cell centres lie at ((u - v) * 16, (u + v + 1) * 8): a (1, 1) at (0, 24),
    // b (1, 2) at (-16, 32), c (2, 2) at (0, 40); the wall stands at (-14, 32).
    std::vector<KryHellWall2Element*> walls = Members<KryHellWall2Element>(t->FindTemplate("exit_ne")->GetElements());
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->m_Position, Point2D_s32(-14, 32));
    EXPECT_EQ(walls[0]->m_NodePos, Point2D_s32(14, -8));
    EXPECT_EQ(walls[0]->m_Polygon, (std::vector<Point2D_s32>{{14, -8}, {14, 8}, {0, -40}}));
}

// The hero opens a sarcophagus only from within his reach (the dungeon's
// globals) of the path he walks: the check names an undead hero's
// sarcophagus that stands out of it, as the wall then never opens.
TEST_F(TilesetSource, AnUndeadHerosSarcophagusOutOfTheHerosReachFails) {
    const std::string theme = Replace(kTheme, kExitTile,
                                      "tile exit function 2 openings 1\n  #..#\n  .a..\n  .bc.\n  #..#\n"
                                      "  element KryHellWall2Element at b\n"
                                      "  element KryObjPropElement at a \"Type\" 202\n  element ArchdemonSarcoUndeadCtrlElement at a\n"
                                      "  element KryObjPropElement at c \"Type\" 202\n  element ArchdemonSarcoUndeadCtrlElement at c\n");
    const char* message = "stands out of the hero's reach of the path";
    // The sarcophagi stand a few units off the path.
    for (const auto& [reachSq, out] : {std::pair<const char*, bool>{"62500", false}, {"4", true}}) {
        SCOPED_TRACE(reachSq);
        m_Dir.Write("stage/data/kryvane_globals_dungeon.csv", std::string("name;Value;\r\nclick_dist_sqr;") + reachSq + ";\r\n");
        const std::string errors = Build(theme);
        EXPECT_EQ(errors.find(message) != std::string::npos, out) << errors;
    }
}

// The wall bursts the burning columns on the side in x that its shards come
// from: the check names a column on the other side of the wall from the
// sarcophagi, and one whose side the hero may leave while he fights an
// undead hero (within 650 of its sarcophagus in x).
TEST_F(TilesetSource, ABurningColumnTheShardsDoNotBurstFails) {
    // A long exit tile, its x rising 16 units a cell along its corridor:
    // the sarcophagi (a, c) by its opening, the wall (w) at its far end.
    const size_t width = 60;
    auto exitTile = [&](size_t sarcophagi, size_t column) {
        std::vector<std::string> rows = {"#..#" + std::string(width - 4, '#'), "#" + std::string(width - 2, '.') + "#",
                                         "#" + std::string(width - 2, '.') + "#", std::string(width, '#')};
        rows[1][2] = '*';
        rows[2][sarcophagi] = 'a';
        rows[2][sarcophagi + 2] = 'c';
        rows[1][52] = 'w';
        rows[2][column] = 'b';
        std::string tile = "tile exit function 2 openings 1\n";
        for (const std::string& r : rows) tile += "  " + r + "\n";
        return tile +
               "  element KryHellWall2Element at w\n  element KryHellWallColumnElement at b\n"
               "  element KryObjPropElement at a \"Type\" 202\n  element ArchdemonSarcoUndeadCtrlElement at a\n"
               "  element KryObjPropElement at c \"Type\" 202\n  element ArchdemonSarcoUndeadCtrlElement at c\n";
    };
    struct Case {
        size_t m_Sarcophagi, m_Column;
        bool m_Fails;
    } const cases[] = {
        {2, 48, false},  // the column before the wall, the sarcophagi far before it
        {2, 56, true},   // the column beyond the wall
        {40, 48, true},  // the sarcophagi less than 650 before the wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_Sarcophagi) + " " + std::to_string(c.m_Column));
        const std::string errors = Build(Replace(kTheme, kExitTile, exitTile(c.m_Sarcophagi, c.m_Column)));
        EXPECT_EQ(errors.find("does not burst when the hell wall opens from the sarcophagus") != std::string::npos,
                  c.m_Fails)
            << errors;
    }
}

TEST_F(TilesetSource, DamagedThemesFailWithTheReason) {
    struct Case {
        std::string m_From;
        std::string m_To;
        const char* m_Message;
    };
    const Case cases[] = {
        {"  #..#\n  .r..\n", "  ~..#\n  .r..\n", "tile start: the floor at (1, 0) borders on nothing at (0, 0)"},
        {"tile closet openings 1\n  #..#\n  ....\n  ....\n  #..#\n",
         "tile closet openings 1\n  #...#\n  .....\n  .....\n  #...#\n",
         "tile closet: its opening of 3 cells on side ne fits no connector"},
        {"connector b sw 2 a", "connector b sw 2 c", "connector a names b as its partner, but b names c"},
        {"connector a ne 2 b", "connector a ne 2 x", "connector a has no partner: there is no connector x"},
        {"connector d se 2 c", "connector d se 3 c", "connector c and its partner d are not of one width"},
        {"tile closet openings 1\n  #..#\n  ....\n  ....\n  #..#\n  element KryDoorElement at ne \"Closed Door Sprite\" "
         "piece:2 \"Highlight Sprite\" piece:2\nend\n",
         "",
         "rule set default_1: connector a has no dead end (no ordinary tile whose only opening is b)"},
        {"end\ntile exit", "end\ntile rock\n  ####\n  ####\n  ####\nend\ntile exit", "tile rock: has no floor"},
        {"end\ntile exit", "end\ntile cell\n  ####\n  #..#\n  ####\nend\ntile exit",
         "tile cell: its path node has no links: the tile has no opening"},
        {"functions 1 2\n", "functions 1 2 5\n", "rule set default_1 lists function 5, which none of its tiles has"},
        {"wall * 2", "wall sw 2", "the theme has no wall piece for that"},
        {"end\ntile exit", "end\ntile bend\n  #..###\n  #..###\n  #.....\n  #...*.\n  ######\nend\ntile exit",
         "tile bend: its path from the hub to the opening on side ne leaves the floor"},
        {"end\ntile exit", "end\ntile twice\n  #..#..#\n  .......\n  .......\n  #######\nend\ntile exit",
         "tile twice: has two openings of connector a"},
        {"  for 1 sprite 1 at @\n", "  for 1 sprite 1 at q\n", "tile start_ne has no cell q"},
        {"  for 1 sprite 1 at @\n", "  glow 1\n", "'glow' is no statement of a tile"},
        {"at ne \"Dir\" 3", "at ne \"Facing\" 3", "KryRefPointElement does not take \"Facing\" 3"},
        {"element KryRefPointElement", "element KryTileset", "KryTileset is no tileset element class"},
        {"Sprite\" piece:2\n", "Sprite\" piece:7\n", "the art has no piece 7"},
        {"Sprite\" piece:2\n", "Sprite\" piece:2 \"Door Side Node Offset\" 40,0\n",
         "tile closet_ne: a door's node lies off the tile's path"},
        {"art art:defs/test.txt\n", "art art:defs/test.txt\nart art:defs/test.txt offset 1\n", "piece 2 exists already"},
        {"at ne \"Dir\" 3", "at ne \"Dir\" offset:z", "has no cell z"},
        {"at ne \"Dir\" 3", "at ne \"Dir\" 3 outline \"0,0 4,0 0,4\"", "KryRefPointElement has no outline"},
        {"piece:2 \"Highlight Sprite\" piece:2\n", "piece:2 outline \"0,0 4,0\"\n", "an outline is three or more points"},
        {"piece:2 \"Highlight Sprite\" piece:2\n", "piece:2 outline \"0,0 4,x 0,4\"\n", "an outline is three or more points"},
        {"piece:2 \"Highlight Sprite\" piece:2\n", "piece:2 outline \"0,0 4,0 q\"\n", "an outline is three or more points"},
        {"functions 1 2\n", "functions 1 2\nrules quest1 path 300-100 functions 1 2\n", "path takes MIN-MAX"},
        // A quest's level without its boss cannot be played.
        {"functions 1 2\n", "functions 1 2\nrules quest1 path 100-300 functions 1 2\n",
         "rule set quest1, seed 1: the quest's level holds 0 story bosses, not 1"},
        // A hell wall with no shard to open it locks the way for good.
        {kExitTile, std::string(kExitTile) + "  element KryHellWall2Element at ne\n",
         "the level's hell wall opens at the second shard, but 0 sarcophagi hold an undead hero that drops one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Message);
        const std::string errors = Build(Replace(kTheme, c.m_From, c.m_To));
        EXPECT_NE(errors.find(c.m_Message), std::string::npos) << errors;
    }
}

// The texture under the levels is one the package made before: the level
// reads it back by name with the tileset.
TEST_F(TilesetSource, ABackgroundIsTheEntryTheThemeNames) {
    VekContent::Context ctx(m_Dir.Path() / "content", m_Dir.Path() / "art", m_Dir.Path() / "stage");
    ASSERT_TRUE(VekContent::BuildPictureTexture(ctx, "textures\\under.tex", VekContent::Canvas(16, 16, 0xFF802010u)));
    ASSERT_EQ(Build(Replace(kTheme, "scale 2\n", "scale 2\nbackground textures\\under.tex\n")), "");
    RefPtr<KryTileset> t = LoadBuilt();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->GetBackgroundTexture());
    EXPECT_EQ(t->GetBackgroundTexture()->GetName(), "textures\\under.tex");
    EXPECT_EQ(t->GetLayerTexture(0)->GetName(), "textures\\test.tex");
}

// The program's tilesets, as the game reads them from its packages.
class ProgramTilesets : public VekTest::GlGraphics {
protected:
    void SetUp() override {
        m_Width = 640;
        m_Height = 360;
        GlGraphics::SetUp();
        for (const char* name : {"kry_demo", "kry_full"}) {
            auto* package = new PacPackage((fs::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
            Root::Get()->InsertObject(package, kRootPackages, 0);
            m_Mounted.push_back(package);
        }
        KryInstallGeneration();
        m_EffectsBefore = Effects();
    }
    void TearDown() override {
        // The levels' effects that nothing holds leave the cache, and with
        // them the textures they hold: a later test does not find this
        // test's packages' pictures under its own entries' names.
        for (Object* effect : Effects())
            if (effect->GetRefCount() == 0 && !m_EffectsBefore.count(effect))
                EffectManager::Get()->RemoveObject(effect);
        for (Package* p : m_Mounted) Root::Get()->RemoveObject(p, kRootPackages);
        GlGraphics::TearDown();
    }
    static std::set<Object*> Effects() {
        std::vector<Object*> effects;
        EffectManager::Get()->EnumObjects(VEK_GROUP_MULTIPLE, effects);
        return std::set<Object*>(effects.begin(), effects.end());
    }
    // A tileset of the packages; null when it does not load.
    static RefPtr<KryTileset> Load(const char* path) {
        RefPtr<File> file(Root::Get()->OpenFile(path, true));
        if (!file) return {};
        BasicSerializator ser(file.Get(), false);
        RefPtr<Object> root(ser.LoadHierarchy(nullptr, true, false));
        if (root) root->Release();
        return RefPtr<KryTileset>(VekCast<KryTileset>(root.Get()));
    }
    // The level of seed 1 of the named rule set, from its start to its lair
    // (functions 1 and 2); unsuccessful without that rule set.
    static KryLevelRun QuestLevel(KryTileset* tileset, const char* rules, f32 path, const char* dungeonClass) {
        for (KryRandomRuleSet* r : tileset->GetRuleSets()) {
            if (std::string(r->GetName()) != rules) continue;
            KryMapGenParams params;
            params.m_RequestedPathLength = path;
            params.m_StartFunction = 1;
            params.m_ExitFunction = 2;
            return KryGenerateLevel(r, params, 1, 50000, dungeonClass);
        }
        return {};
    }
    std::vector<Package*> m_Mounted;
    std::set<Object*> m_EffectsBefore;
};

constexpr const char* kDumpPath = VEK_TEST_DATA_DIR "/generation/content_levels.txt";

// Levels of each theme's rule sets for fixed seeds, as lines: changes to a
// theme show as a diff (VEK_UPDATE_TEST_DATA writes the file anew). Each
// level is whole, and a frame of it draws the theme's art where the
// level's floor is.
TEST_F(ProgramTilesets, TheThemesGiveTheStoredLevels) {
    std::string dump;
    u32 levelDoors = 0;
    for (const char* path : {"tilesets\\maze.vek", "tilesets\\cat.vek", "tilesets\\hell.vek"}) {
        RefPtr<KryTileset> tileset = Load(path);
        ASSERT_TRUE(tileset) << path;
        tileset->SetName(path);
        // Every start function holds the way in (type 1), every exit function the stairs on (type 0) and the
        // last level's exit (function 9) the theme's portal statue, each with its outline. A tile of one function
        // holds its elements itself.
        const u8 theme = VekString(path) == "tilesets\\maze.vek" ? 0 : VekString(path) == "tilesets\\cat.vek" ? 1 : 2;
        std::set<u32> ways;
        auto check = [&](KryTileTemplate* t, u32 function, const auto& elements) {
            const bool start = function == 1 || function == 3;
            if (!start && function != 2 && function != 4 && function != 9) return;
            s32 found = 0;
            for (KryTilesetElement* e : elements) {
                auto* stairs = function == 9 ? static_cast<KryStairsElement*>(VekCast<KryErectusElement>(e))
                                             : static_cast<KryStairsElement*>(VekCast<KryEntranceElement>(e));
                if (!stairs) continue;
                ++found;
                EXPECT_EQ(stairs->m_Type, function == 9 ? theme : start ? 1 : 0) << path << " " << t->GetName().c_str();
                EXPECT_EQ(stairs->m_Polygon.size(), 4u);
            }
            EXPECT_EQ(found, 1) << path << " " << t->GetName().c_str() << " function " << function;
            ways.insert(function);
        };
        for (KryTileTemplate* t : tileset->GetTemplates()) {
            for (KryTileFunction* f : t->GetFunctions()) check(t, f->m_Function, f->GetElements());
            if (t->m_FunctionKind != KryTileTemplate::kListedFunctions && t->m_FunctionKind != 0)
                check(t, t->m_FunctionKind, t->GetElements());
        }
        EXPECT_EQ(ways, (std::set<u32>{1, 2, 3, 4, 9})) << path;
        // Every theme's doorways hold doors drawn from its texture (hell's
        // also the gate of the archdemon's lair).
        u32 doors = 0;
        for (KryTileTemplate* t : tileset->GetTemplates())
            for (KryDoorElement* door : Members<KryDoorElement>(t->GetElements())) {
                ++doors;
                ASSERT_TRUE(door->m_SpriteTexture) << t->GetName().c_str();
                EXPECT_EQ(door->m_SpriteTexture.Get(), tileset->GetLayerTexture(0));
                EXPECT_LT(door->m_ClosedSprite, door->m_SpriteTexture->GetSpriteCount());
                EXPECT_EQ(door->m_Polygon.size(), 4u);
            }
        EXPECT_EQ(doors, theme == 2 ? 9u : theme == 0 ? 3u : 2u) << path;
        // Hell's lair stands behind its wall, closed by four markers, with
        // two columns; the mouth of its corridor holds the two undead heroes
        // whose shards open it, left of the wall with the columns and the
        // angel's node, as the wall bursts the columns on the shards' side.
        if (theme == 2) {
            u32 lairs = 0, landings = 0;
            for (KryTileTemplate* t : tileset->GetTemplates()) {
                const std::string name = t->GetName().c_str();
                const std::vector<KryTilesetElement*>& e = t->GetElements();
                if (name.rfind("archdemon_lair", 0) == 0) {
                    ++lairs;
                    std::vector<KryHellWall2Element*> walls = Members<KryHellWall2Element>(e);
                    ASSERT_EQ(walls.size(), 1u) << name;
                    EXPECT_EQ(walls[0]->m_Polygon.size(), 6u) << name;
                    EXPECT_FALSE(walls[0]->m_Left) << name;
                    EXPECT_EQ(Members<KryHellReservationElement>(e).size(), 4u) << name;
                    const std::vector<KryHellWallColumnElement*> columns = Members<KryHellWallColumnElement>(e);
                    const std::vector<ArchdemonSarcoUndeadCtrlElement*> undead = Members<ArchdemonSarcoUndeadCtrlElement>(e);
                    EXPECT_EQ(columns.size(), 2u) << name;
                    EXPECT_EQ(undead.size(), 2u) << name;
                    const s32 wallX = walls[0]->m_Position.m_X;
                    EXPECT_LT(wallX + walls[0]->m_NodePos.m_X, wallX) << name;
                    for (KryHellWallColumnElement* c : columns) EXPECT_LT(c->m_Position.m_X, wallX) << name;
                    for (ArchdemonSarcoUndeadCtrlElement* u : undead) EXPECT_LT(u->m_Position.m_X + 650, wallX) << name;
                    // Seven obelisks, one of each variant, each holding a door of its own.
                    std::set<u32> variants;
                    std::set<KryDoorElement*> held;
                    const std::vector<KryDoorElement*> gates = Members<KryDoorElement>(e);
                    for (ArchdemonObeliskCtrlElement* o : Members<ArchdemonObeliskCtrlElement>(e)) {
                        variants.insert(o->m_Type);
                        const s32 x = o->m_Position.m_X + o->m_DoorPos.m_X, y = o->m_Position.m_Y + o->m_DoorPos.m_Y;
                        for (KryDoorElement* g : gates)
                            if (g->m_Position.m_X == x && g->m_Position.m_Y == y) held.insert(g);
                    }
                    EXPECT_EQ(variants, (std::set<u32>{0, 1, 2, 3, 4, 5, 6})) << name;
                    // Each variant glows with effects of its own.
                    for (const u32 v : variants)
                        for (const char* side : {"back", "front"}) {
                            const std::string fx = "effects\\obelisk_" + std::to_string(v) + "_" + side + "_fx.vek";
                            RefPtr<File> file(Root::Get()->OpenFile(fx.c_str(), true));
                            EXPECT_TRUE(file) << fx;
                        }
                    EXPECT_EQ(Members<ArchdemonObeliskCtrlElement>(e).size(), 7u) << name;
                    EXPECT_EQ(held.size(), 7u) << name;
                } else if (name.rfind("angel_landing", 0) == 0) {
                    ++landings;
                    EXPECT_TRUE(Members<ArchdemonSarcoUndeadCtrlElement>(e).empty()) << name;
                }
            }
            EXPECT_GT(lairs, 0u);
            EXPECT_GT(landings, 0u);
            // A quest's level holds them all, each obelisk by its door.
            KryLevelRun run = QuestLevel(tileset.Get(), "quest1", 26000.0f, "KryPlanDungeon");
            ASSERT_TRUE(run.m_Success);
            u32 obelisks = 0;
            run.m_Dungeon->ForEachObject(
                [&](KryDungObj* o) { obelisks += o->GetClass()->GetName() == "KryArchdemonObeliskCtrlObj"; });
            EXPECT_EQ(obelisks, 7u);
        }
        // The cook's lair is the antipope's arena: his wall (mirrored, with
        // its outline) and three markers across the door. A level of a
        // catacombs quest holds them, the boss and the finale's controller in
        // the lair, and the intro a few steps from where the hero comes in,
        // far from the lair.
        if (theme == 0) {
            u32 lairs = 0;
            for (KryTileTemplate* t : tileset->GetTemplates()) {
                const std::string name = t->GetName().c_str();
                if (name.rfind("cook_lair", 0) != 0) continue;
                ++lairs;
                const std::vector<KryTilesetElement*>& e = t->GetElements();
                std::vector<KryPopeWallElement*> walls = Members<KryPopeWallElement>(e);
                ASSERT_EQ(walls.size(), 1u) << name;
                EXPECT_EQ(walls[0]->m_Polygon.size(), 4u) << name;
                EXPECT_TRUE(walls[0]->m_Left) << name;
                EXPECT_EQ(Members<KryPopeReservationElement>(e).size(), 3u) << name;
                EXPECT_TRUE(Members<KryPopeIntroCtrlElement>(e).empty()) << name;
            }
            EXPECT_GT(lairs, 0u);
            KryLevelRun run = QuestLevel(tileset.Get(), "antipope1", 22000.0f, "KryPlanDungeon");
            ASSERT_TRUE(run.m_Success);
            std::map<std::string, u32> found;
            KryDungObj *way = nullptr, *intro = nullptr, *wall = nullptr;
            run.m_Dungeon->ForEachObject([&](KryDungObj* o) {
                ++found[o->GetClass()->GetName().c_str()];
                if (auto* e = dynamic_cast<KryEntranceObj*>(o); e && e->GetEntranceKind() == 1) way = o;
                if (!intro && o->GetClass()->GetName() == "KryPopeIntroCtrlObj") intro = o;
                if (!wall && o->GetClass()->GetName() == "KryPopeWallObj") wall = o;
            });
            EXPECT_EQ(found["KryPopeIntroCtrlObj"], 1u);
            ASSERT_TRUE(way && intro && wall);
            auto apart = [](const KryDungObj* a, const KryDungObj* b) { return std::hypot(a->m_X - b->m_X, a->m_Y - b->m_Y); };
            EXPECT_LT(apart(way, intro), 400.0f);
            EXPECT_GT(apart(intro, wall), 2000.0f);
            EXPECT_EQ(found["KryPopeWallObj"], 1u);
            EXPECT_EQ(found["KryPopeReervationObj"], 3u);
            EXPECT_EQ(found["KryCookQuestCtrlObj"], 1u);
            // The cook's kitchen lies behind his larder's door, which his
            // lockdown locks: the door's controller stands by it, its outline
            // round the larder's six barrels (one hides the key). His levels
            // hold no other door, as none other has a key.
            u32 kitchens = 0;
            for (KryTileTemplate* t : tileset->GetTemplates()) {
                const std::string name = t->GetName().c_str();
                if (name.rfind("quest_lair", 0) != 0) continue;
                ++kitchens;
                const std::vector<KryTilesetElement*>& e = t->GetElements();
                const std::vector<KryCookDoorCtrlElement*> keyRooms = Members<KryCookDoorCtrlElement>(e);
                const std::vector<KryDoorElement*> larder = Members<KryDoorElement>(e);
                ASSERT_EQ(keyRooms.size(), 1u) << name;
                ASSERT_EQ(larder.size(), 1u) << name;
                EXPECT_EQ(Members<KryCookLockdownCtrlElement>(e).size(), 1u) << name;
                const KryCookDoorCtrlElement* room = keyRooms[0];
                EXPECT_LT(std::hypot(f32(larder[0]->m_Position.m_X - room->m_Position.m_X),
                                     f32(larder[0]->m_Position.m_Y - room->m_Position.m_Y)),
                          200.0f)
                    << name;
                // Even-odd test against the outline (relative to the controller).
                auto inside = [&](s32 x, s32 y) {
                    const std::vector<Point2D_s32>& p = room->m_Polygon;
                    bool in = false;
                    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
                        if ((p[i].m_Y > y) != (p[j].m_Y > y) &&
                            f32(x) <
                                f32((p[j].m_X - p[i].m_X) * (y - p[i].m_Y)) / f32(p[j].m_Y - p[i].m_Y) + f32(p[i].m_X))
                            in = !in;
                    return in;
                };
                u32 barrels = 0;
                for (KryObjPropElement* o : Members<KryObjPropElement>(e))
                    if (o->m_Type == 3) {
                        ++barrels;
                        EXPECT_TRUE(
                            inside(o->m_Position.m_X - room->m_Position.m_X, o->m_Position.m_Y - room->m_Position.m_Y))
                            << name;
                    }
                EXPECT_EQ(barrels, 6u) << name;
                EXPECT_FALSE(inside(larder[0]->m_Position.m_X - room->m_Position.m_X,
                                    larder[0]->m_Position.m_Y - room->m_Position.m_Y + 200))
                    << "the kitchen lies outside";
            }
            EXPECT_GT(kitchens, 0u);
            KryLevelRun cook = QuestLevel(tileset.Get(), "quest1", 18000.0f, "KryPlanDungeon");
            ASSERT_TRUE(cook.m_Success);
            std::map<std::string, u32> objects;
            cook.m_Dungeon->ForEachObject([&](KryDungObj* o) { ++objects[o->GetClass()->GetName().c_str()]; });
            EXPECT_EQ(objects["KryCookLockdownCtrlObj"], 1u);
            EXPECT_EQ(objects["KryCookDoorCtrlObj"], 1u);
            EXPECT_EQ(objects["KryDoorObj"], 1u);
        }
        // Hell floats over its lava, a picture that tiles without a seam;
        // the other themes stand over black.
        if (theme == 2) {
            ASSERT_TRUE(tileset->GetBackgroundTexture()) << path;
            EXPECT_EQ(tileset->GetBackgroundTexture()->GetName(), "textures\\lava.tex");
            RefPtr<File> png(Root::Get()->OpenFile("textures\\lava.png", true));
            ASSERT_TRUE(png);
            std::string bytes(size_t(std::max(0, png->GetSize())), '\0');
            ASSERT_EQ(png->Read(bytes.data(), u32(bytes.size())), s32(bytes.size()));
            const VekContent::Canvas lava = VekContent::Canvas::Decode(bytes);
            ASSERT_FALSE(lava.Empty());
            // Across the picture's edge the colour steps no more than it
            // does between neighbours inside it.
            auto step = [](u32 a, u32 b) {
                s32 most = 0;
                for (s32 shift = 0; shift < 24; shift += 8)
                    most = std::max(most, std::abs(s32(a >> shift & 0xFF) - s32(b >> shift & 0xFF)));
                return most;
            };
            ASSERT_EQ(lava.Width(), lava.Height());
            const s32 last = lava.Width() - 1;
            s32 inside = 0, seam = 0;
            u32 hot = 0;
            for (s32 a = 0; a <= last; ++a) {
                for (s32 b = 0; b < last; ++b)
                    inside = std::max({inside, step(lava.At(b, a), lava.At(b + 1, a)), step(lava.At(a, b), lava.At(a, b + 1))});
                seam = std::max({seam, step(lava.At(0, a), lava.At(last, a)), step(lava.At(a, 0), lava.At(a, last))});
                hot += (lava.At(a, a) >> 16 & 0xFF) > 0xC0;
            }
            EXPECT_LE(seam, inside);
            EXPECT_GT(hot, 0u) << "glowing veins";
        } else {
            EXPECT_FALSE(tileset->GetBackgroundTexture()) << path;
        }
        // The sprite numbers that the levels' colour variants recolour hold none of the art.
        Texture* texture = tileset->GetLayerTexture(0);
        ASSERT_TRUE(texture) << path;
        for (u32 n = 1; n < 1000; ++n) {
            const SpriteEntry* s = texture->GetSprite(n);
            ASSERT_TRUE(s) << path << " " << n;
            ASSERT_LE(s->m_Width & SpriteEntry::kWidthMask, 1) << path << " " << n;
            ASSERT_LE(s->m_Height, 1) << path << " " << n;
        }
        for (KryRandomRuleSet* rules : tileset->GetRuleSets()) {
            EXPECT_EQ(rules->FindTileset(), tileset.Get());
            EXPECT_EQ(rules->m_EndModNorm, 200);
            // A quest's rule set leads to its lair, not on to another level:
            // the package's own check makes its levels.
            const std::string name = rules->GetName();
            if (name.rfind("quest", 0) == 0 || name.rfind("antipope", 0) == 0) continue;
            for (u32 seed = 1; seed <= 3; ++seed) {
                KryMapGenParams params;
                params.m_RequestedPathLength = 9000.0f + 3000.0f * f32(seed);
                params.m_StartFunction = 1;
                params.m_ExitFunction = 4;
                KryLevelRun run = KryGenerateLevel(rules, params, seed, 50000, "KryPlanDungeon");
                run.m_Milliseconds = 0;
                dump += VekString(path) + " " + rules->GetName() + " " + KryLevelRunLine(run) + "\n";
                ASSERT_TRUE(run.m_Success);
                KryDungeonBase* d = run.m_Dungeon.Get();
                for (const KryTileRecord& r : d->m_Templates)
                    dump += "  " + r.m_TemplateName + " " + std::to_string(r.m_X) + " " + std::to_string(r.m_Y) + " " +
                            std::to_string(r.m_Function) + "\n";
                const KryLevelPlan plan = KryMakeLevelPlan(d);
                EXPECT_TRUE(KryCheckLevel(d, plan).empty());
                // Each door's sides meet only through it: its nodes end the
                // path there and hold each other in their door links.
                for (u32 cy = 0; cy < d->m_GridHeight; ++cy)
                    for (u32 cx = 0; cx < d->m_GridWidth; ++cx)
                        for (KryDungObj* o = d->Cell(cx, cy).m_Head; o; o = o->m_Next) {
                            auto* door = VekCast<KryDoorObj>(o);
                            if (!door) continue;
                            ++levelDoors;
                            const s32 a = door->GetDoorNode(0), b = door->GetDoorNode(1);
                            ASSERT_TRUE(a >= 0 && b >= 0 && a != b) << path;
                            EXPECT_EQ(d->m_PathNodes[size_t(a)].m_Paired, b);
                            EXPECT_EQ(d->m_PathNodes[size_t(b)].m_Paired, a);
                            EXPECT_EQ(d->m_PathNodes[size_t(a)].m_Links.size(), 1u);
                            EXPECT_EQ(d->m_PathNodes[size_t(b)].m_Links.size(), 1u);
                        }
                // The frame at the start: floor art under the camera, nothing far outside.
                BeginFrame(0xFF000000u);
                d->m_CameraX = s32(plan.m_Start.m_X);
                d->m_CameraY = s32(plan.m_Start.m_Y);
                d->CleanupUnfoldEffect(false);
                d->Render(0.016f);
                const std::vector<uint32_t> px = ReadPixels();
                Graphics::EndRendering();
                const uint32_t centre = px[size_t(m_Height / 2) * size_t(m_Width) + size_t(m_Width / 2)];
                EXPECT_GT(((centre >> 16) & 255) + ((centre >> 8) & 255) + (centre & 255), 40u) << std::hex << centre;
            }
        }
    }
    EXPECT_GT(levelDoors, 0u);
    if (std::getenv("VEK_UPDATE_TEST_DATA")) std::ofstream(kDumpPath, std::ios::binary) << dump;
    EXPECT_EQ(dump, VekTest::ReadFileBytes(kDumpPath));
    // The themes' textures go before the device they were made on.
    for (const char* texture : {"textures\\tiles_maze.tex", "textures\\tiles_cat.tex", "textures\\tiles_hell.tex"})
        if (Object* o = TextureManager::Get()->FindObject(texture)) TextureManager::Get()->RemoveObject(o);
}

// Every rule set's levels hold what the level's steps place by reference
// points, in the game's order: golden chests (a little off the path), a
// fountain of each kind (further off, clear of the walls) and the second
// pass's chest. None gives up.
TEST_F(ProgramTilesets, EveryLevelHoldsItsChestsAndFountains) {
    u32 levels = 0;
    s32 theme = 0;
    for (const char* path : {"tilesets\\maze.vek", "tilesets\\cat.vek", "tilesets\\hell.vek"}) {
        RefPtr<KryTileset> tileset = Load(path);
        ASSERT_TRUE(tileset) << path;
        tileset->SetName(path);
        for (KryRandomRuleSet* rules : tileset->GetRuleSets()) {
            const std::string name = rules->GetName();
            const bool quest = name.rfind("quest", 0) == 0 || name.rfind("antipope", 0) == 0;
            // A theme's quests differ only in their lairs.
            if (quest && name.back() != '1') continue;
            // Eight seeds a rule set: the levels that gave up before were
            // about one in five, and each level takes its time to make on
            // the sanitizer build.
            for (u32 seed = 1; seed <= 8; ++seed) {
                KryMapGenParams params;
                params.m_RequestedPathLength = quest ? 18000.0f : 8800.0f + 11000.0f * f32(seed % 5) / 4.0f;
                params.m_StartFunction = 1;
                params.m_ExitFunction = quest ? 2 : 4;
                KryLevelRun run = KryGenerateLevel(rules, params, seed, 50000, "KryPlanDungeon");
                ASSERT_TRUE(run.m_Success) << path << " " << name << " " << seed;
                ++levels;
                KryDungeonBase* d = run.m_Dungeon.Get();
                Vek::RandomEngine random(seed);
                KryLevelPopulation population(d, random, run.m_PathLength, nullptr);
                VekTest::LogCapture log;
                std::vector<RefPtr<KryDungObj>> chests;
                for (u32 i = 0; i < 3; ++i) chests.push_back(KryLevelPopulation::MakeGoldenChest(random));
                population.PlaceGoldenChests(chests);
                for (s32 kind = 0; kind < 3; ++kind) population.PlaceFountains(kind, theme, 1);
                population.PlaceGoldenChests({KryLevelPopulation::MakeGoldenChest(random)});
                u32 fountains = 0;
                d->ForEachObject([&](KryDungObj* o) { fountains += VekCast<KryFountainObj>(o) ? 1 : 0; });
                EXPECT_EQ(fountains, 3u) << path << " " << name << " " << seed;
                for (const RefPtr<KryDungObj>& c : chests) EXPECT_TRUE(c->IsInGrid()) << path << " " << seed;
                EXPECT_FALSE(log.Contains("could not complete populator") || log.Contains("found no place"))
                    << path << " " << name << " seed " << seed;
            }
        }
        ++theme;
    }
    EXPECT_GT(levels, 0u);
}

// Some pixel of the sprite is not transparent.
bool Shows(Texture* texture, u32 n) {
    const SpriteEntry* e = texture ? texture->GetSprite(n) : nullptr;
    if (!e) return false;
    const s32 w = s32(e->Width()), h = s32(e->Height());
    for (s32 y = 0; y < h; y += std::max(1, h / 24))
        for (s32 x = 0; x < w; x += std::max(1, w / 24))
            if (texture->HitTestSprite(n, 0, 1, 1, f32(x - e->m_HotX), f32(y - e->m_HotY), true, 0, 0, 0)) return true;
    return false;
}

// The archdemon's lair holds, besides its hell wall, the older wall of the
// passage off its arena with the rubble it holds up (each rock waiting for a
// stage the wall stands at only when a stored level says so), the embers of
// the gate bound to its door and one of the damned in his fire; what they
// draw shows, and so does the thread a spider lowers itself on.
TEST_F(ProgramTilesets, HellsLairHoldsTheOlderWallItsRubbleTheGatesEmbersAndTheDamned) {
    RefPtr<KryTileset> tileset = Load("tilesets\\hell.vek");
    ASSERT_TRUE(tileset);
    // The game's own level, whose doors the embers look their gate up among.
    KryLevelRun run = QuestLevel(tileset.Get(), "quest1", 18000.0f, "KryDungeon");
    ASSERT_TRUE(run.m_Success);
    std::vector<KryHellWallObj*> walls;
    std::vector<KryHellWallRockObj*> rocks;
    std::vector<KryHellDoorFxObj*> embers;
    u32 damned = 0;
    run.m_Dungeon->ForEachObject([&](KryDungObj* o) {
        const std::string name = o->GetClass()->GetName().c_str();
        if (name == "KryHellWallObj") walls.push_back(static_cast<KryHellWallObj*>(o));
        if (name == "KryHellWallRockObj") rocks.push_back(static_cast<KryHellWallRockObj*>(o));
        if (name == "KryHellDoorFxObj") embers.push_back(static_cast<KryHellDoorFxObj*>(o));
        damned += name == "KryTerminatorObj";
    });
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_GT(damned, 0u);
    ASSERT_FALSE(rocks.empty());
    RefPtr<Texture> hell(TextureManager::Get()->GetResource("textures\\hell.tex", true));
    hell->Release();
    for (KryHellWallRockObj* r : rocks) {
        EXPECT_GT(r->m_Stage, s32(walls[0]->m_Stage)) << "it would fall at once";
        EXPECT_LT(std::hypot(r->m_X - walls[0]->m_X, r->m_Y - walls[0]->m_Y), 600.0f) << "behind the wall";
        EXPECT_TRUE(Shows(hell.Get(), u32(r->m_Sprite))) << r->m_Sprite;
        EXPECT_TRUE(Shows(hell.Get(), u32(r->m_Shadow))) << r->m_Shadow;
    }
    // Embers along each of the seven gates, each bound to its own.
    ASSERT_EQ(embers.size(), 7u);
    std::set<const void*> gates;
    for (KryHellDoorFxObj* e : embers) {
        EXPECT_TRUE(e->m_DoorObj.Get()) << "bound to the gate";
        gates.insert(e->m_DoorObj.Get());
        EXPECT_TRUE(Vek::EffectManager::Get()->GetEffect(e->m_Effect, false)) << e->m_Effect.c_str();
    }
    EXPECT_EQ(gates.size(), 7u);
    for (u32 n = 291; n <= 294; ++n) EXPECT_TRUE(Shows(hell.Get(), n)) << "the damned's sprite " << n;
    RefPtr<Texture> dungeon(TextureManager::Get()->GetResource("textures\\dungeon.tex", true));
    dungeon->Release();
    EXPECT_TRUE(Shows(dungeon.Get(), 593)) << "the spider's thread";
}

// The hero walks the path: whatever a click opens or takes (chests,
// stands, sarcophagi, fountains; barrels break from afar too) stands within his reach of its tile's path
// (the reach of the dungeon's globals, click_dist_sqr 62500), in every copy
// of the tile. Out of it, an undead hero's sarcophagus leaves hell's wall
// shut for good.
TEST_F(ProgramTilesets, WhatAClickOpensStandsWithinTheHerosReachOfThePath) {
    constexpr f64 kReach = 250.0;
    u32 props = 0, undead = 0;
    for (const char* path : {"tilesets\\maze.vek", "tilesets\\cat.vek", "tilesets\\hell.vek"}) {
        RefPtr<KryTileset> tileset = Load(path);
        ASSERT_TRUE(tileset) << path;
        const f64 vs = tileset->GetVerticalScale();
        for (KryTileTemplate* t : tileset->GetTemplates()) {
            std::vector<KryTilesetElement*> elements = t->GetElements();
            for (KryTileFunction* f : t->GetFunctions()) {
                const auto& own = f->GetElements();
                elements.insert(elements.end(), own.begin(), own.end());
            }
            std::vector<std::pair<Point2D_s32, Point2D_s32>> segments;
            for (KryGeomElement* g : Members<KryGeomElement>(elements))
                if (g->m_GeomFunction == KryGeomElement::kPath)
                    for (size_t i = 1; i < g->m_Points.size(); ++i) segments.emplace_back(g->m_Points[i - 1], g->m_Points[i]);
            auto fromPath = [&](Point2D_s32 p) {
                f64 best = 1e30;
                for (const auto& [a, b] : segments) {
                    const f64 ax = a.m_X, ay = a.m_Y * vs, ex = b.m_X - ax, ey = b.m_Y * vs - ay;
                    const f64 px = p.m_X - ax, py = p.m_Y * vs - ay, len = ex * ex + ey * ey;
                    const f64 u = len > 0 ? std::clamp((px * ex + py * ey) / len, 0.0, 1.0) : 0.0;
                    best = std::min(best, std::hypot(px - u * ex, py - u * ey));
                }
                return best;
            };
            const std::string name = std::string(path) + " " + t->GetName().c_str();
            for (KryObjPropElement* e : Members<KryObjPropElement>(elements)) {
                const u16 type = e->m_Type;
                if (!((type >= 10 && type <= 21) || (type >= 100 && type <= 122) || (type >= 200 && type <= 202) ||
                      (type >= 250 && type <= 272)))
                    continue;
                ++props;
                EXPECT_LT(fromPath(e->m_Position), kReach) << name << ": prop type " << type << " at "
                                                            << e->m_Position.m_X << "," << e->m_Position.m_Y;
            }
            for (ArchdemonSarcoUndeadCtrlElement* e : Members<ArchdemonSarcoUndeadCtrlElement>(elements)) {
                ++undead;
                EXPECT_LT(fromPath(e->m_Position), kReach) << name << ": undead hero's sarcophagus";
            }
        }
    }
    EXPECT_GT(props, 0u);
    EXPECT_GT(undead, 0u);
}

// The room a template was laid out from: its name less the sides it keeps
// open ("entrance_ne_sw" is the room "entrance").
std::string RoomOf(std::string name) {
    for (bool cut = true; cut;) {
        cut = false;
        for (const char* side : {"_ne", "_se", "_sw", "_nw"})
            if (name.size() > 3 && name.compare(name.size() - 3, 3, side) == 0) {
                name.resize(name.size() - 3);
                cut = true;
            }
    }
    return name;
}

// A level of 12000 units of path the rule set makes for the seed, beginning
// and ending in the functions given.
KryLevelRun MakeLevel(KryRandomRuleSet* rules, u32 seed, u8 start, u8 exit) {
    KryMapGenParams params;
    params.m_RequestedPathLength = 12000.0f;
    params.m_StartFunction = start;
    params.m_ExitFunction = exit;
    return KryGenerateLevel(rules, params, seed, 50000, "KryPlanDungeon");
}

// A level begins in one of its rule set's start rooms, drawn by its seed:
// every rule set of the maze holds several rooms for each start function it
// has (1 for a game's first level and the quests', 3 for the later levels),
// and levels of different seeds begin in different rooms.
TEST_F(ProgramTilesets, TheMazesLevelsBeginInTheRoomsTheirSeedsDraw) {
    RefPtr<KryTileset> tileset = Load("tilesets\\maze.vek");
    ASSERT_TRUE(tileset);
    tileset->SetName("tilesets\\maze.vek");
    for (KryRandomRuleSet* rules : tileset->GetRuleSets()) {
        rules->RebuildConnectors();
        for (u8 function : {u8(1), u8(3)}) {
            std::set<std::string> rooms;
            for (const KryTileEntry& e : rules->m_TileTable)
                if (e.m_Template->ProvidesFunction(function)) rooms.insert(RoomOf(e.m_Template->GetName().c_str()));
            if (function == 1 || !rooms.empty())
                EXPECT_GE(rooms.size(), 2u) << rules->GetName().c_str() << " function " << s32(function);
        }
    }
    KryRandomRuleSet* rules = tileset->FindRuleSet("default_1");
    ASSERT_TRUE(rules);
    std::set<std::string> begun;
    for (u32 seed = 1; seed <= 6; ++seed) {
        KryLevelRun run = MakeLevel(rules, seed, 1, 4);
        ASSERT_TRUE(run.m_Success) << seed;
        const KryTileRecord& first = run.m_Dungeon->m_Templates.front();
        EXPECT_EQ(first.m_Function, 1) << seed;
        begun.insert(RoomOf(first.m_TemplateName.c_str()));
    }
    EXPECT_GE(begun.size(), 3u);
}

// The maze's buried statue lies in a hall that holds it: every pixel of its
// two ground sprites (the shaft it rises from and the near half of its rim)
// lies on the level's floor, none over a wall or the dark beyond.
TEST_F(ProgramTilesets, TheMazeStatuesGroundLiesOnTheFloorOfItsHall) {
    RefPtr<KryTileset> tileset = Load("tilesets\\maze.vek");
    ASSERT_TRUE(tileset);
    tileset->SetName("tilesets\\maze.vek");
    KryRandomRuleSet* rules = tileset->FindRuleSet("default_1");
    ASSERT_TRUE(rules);
    u32 statues = 0;
    for (u32 seed = 1; seed <= 3; ++seed) {
        KryLevelRun run = MakeLevel(rules, seed, 3, 9);
        ASSERT_TRUE(run.m_Success) << seed;
        KryDungeonBase* d = run.m_Dungeon.Get();
        KryErectusObj* statue = nullptr;
        d->ForEachObject([&](KryDungObj* o) {
            if (auto* e = VekCast<KryErectusObj>(o)) statue = e;
        });
        ASSERT_TRUE(statue && statue->m_StatueTexture) << seed;
        ++statues;
        Texture* texture = statue->m_StatueTexture.Get();
        RefPtr<File> png(Root::Get()->OpenFile(VekContent::ImageEntryOf(texture->GetName()), true));
        ASSERT_TRUE(png);
        std::string bytes(size_t(std::max(0, png->GetSize())), '\0');
        ASSERT_EQ(png->Read(bytes.data(), u32(bytes.size())), s32(bytes.size()));
        const VekContent::Canvas sheet = VekContent::Canvas::Decode(bytes);
        ASSERT_FALSE(sheet.Empty());
        const f32 vs = d->m_VerticalScale;
        for (u32 which : {KryErectusObj::kGroundBase, KryErectusObj::kGroundFront}) {
            const SpriteEntry* s = texture->GetSprite(statue->m_Sprites[which]);
            ASSERT_TRUE(s);
            const s32 u0 = s32(std::lround(s->m_LeftU * f32(sheet.Width())));
            const s32 v0 = s32(std::lround(s->m_TopV * f32(sheet.Height())));
            u32 drawn = 0, off = 0;
            for (s32 j = 0; j < s32(s->Height()); j += 2)
                for (s32 i = 0; i < s32(s->Width()); i += 2) {
                    if ((sheet.At(u0 + i, v0 + j) >> 24) == 0) continue;
                    ++drawn;
                    const f32 x = statue->m_X - f32(s->m_HotX) + f32(i), y = statue->m_Y / vs - f32(s->m_HotY) + f32(j);
                    off += !d->IsPointOnFloor(x, y * vs);
                }
            EXPECT_GT(drawn, 1000u) << seed << " sprite " << statue->m_Sprites[which];
            EXPECT_EQ(off, 0u) << seed << " sprite " << statue->m_Sprites[which];
        }
    }
    EXPECT_EQ(statues, 3u);
}

}  // namespace

namespace {

// levelgen on a program tileset as it is asked most: no rule set named and
// no drawing. It takes the tileset's first rule set, and the textures of the
// tileset and the level load.
TEST(LevelgenTool, TheFirstRuleSetWithoutDrawingAndWithoutErrors) {
    VekTest::TempDir dir;
    const std::string log = (dir.Path() / "log.txt").string();
    const std::string command = "cd '" + dir.Path().string() + "' && '" + VEK_PROGRAM_FOLDER +
                                "/levelgen' 'tilesets\\maze.vek' --seeds 1-2 --no-plans > out.txt 2> '" + log + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << VekTest::ReadFileBytes(log);
    const std::string out = VekTest::ReadFileBytes(dir.Path() / "out.txt");
    EXPECT_NE(out.find("seed 1 ok"), std::string::npos) << out;
    EXPECT_NE(out.find("levels 2 ok 2 failed 0"), std::string::npos) << out;
    const std::string errors = VekTest::ReadFileBytes(log);
    EXPECT_EQ(errors.find("Failed to load texture"), std::string::npos) << errors;
}

}  // namespace
