/*
 * Builds whole tilesets in memory for tests, from the bottom up. The small Add functions make an
 * object, fill it and insert it into a parent's group; AddRoom combines them into one rectangular
 * room, and the Make functions call it for the openings they want, gather the templates with their
 * weights and pass that list to AddRuleSet. Order matters: the connectors come first, since rooms
 * place instances of them, and the rule sets last, since they point at finished templates. The
 * tree holds what is inserted, so the raw pointers returned are good only while their tileset
 * lives.
 */
#include "tests/game/generation/tileset_fixtures.h"

#include "game/generation/kry_dung_populator.h"
#include "game/generation/kry_game_elements.h"
#include "game/generation/kry_prop_elements.h"
#include "game/generation/kry_room_elements.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "game/generation/kry_geom_element.h"
#include "game/generation/kry_group_element.h"
#include "game/generation/kry_prefab_inst_element.h"
#include "game/generation/kry_random_tile.h"
#include "game/generation/kry_ref_point_element.h"

namespace VekTest {

using Vek::Point2D_s32;

KryConnector* AddConnector(KryTileset* tileset, const std::string& name) {
    auto* c = new KryConnector(name);
    tileset->InsertObject(c, KryTileset::kConnectorsGroup, 1);
    return c;
}

// Sets the link in both directions, so a pair takes one call and the order of a and b does not
// matter.
void PairConnectors(KryConnector* a, KryConnector* b) {
    a->SetOtherSideConnector(b);
    b->SetOtherSideConnector(a);
}

KryTileTemplate* AddTemplate(KryTileset* tileset, const std::string& name, s32 width, s32 height, u8 functionKind,
                             s32 inset) {
    auto* t = new KryTileTemplate(name);
    // The corners run round from the one nearest (0, 0): 400 x 200 with an inset of 10 gives (10,
    // 10), (390, 10), (390, 190) and (10, 190), without repeating the first at the end. The inset
    // must stay under half of both sizes, or the corners would change places.
    t->m_Outline = {{inset, inset}, {width - inset, inset}, {width - inset, height - inset}, {inset, height - inset}};
    t->m_FunctionKind = functionKind;
    tileset->InsertObject(t, KryTileset::kTemplatesGroup, 1);
    return t;
}

KryPrefabInstElement* AddConnectorInstance(KryTileTemplate* tile, KryConnector* connector, s32 x, s32 y) {
    // The same "_inst" name that a connector dropped straight into a template gives its instance;
    // made by hand, the instance can have its position before it is inserted.
    auto* inst = new KryPrefabInstElement(connector->GetName() + "_inst");
    inst->m_Position = Point2D_s32(x, y);
    inst->SetPrefab(connector);
    tile->InsertObject(inst, KryTileTemplate::kConnectorsGroup, 1);
    return inst;
}

KryGeomElement* AddGeom(KryPrefab* prefab, u8 function, const std::vector<Point2D_s32>& points, bool closed,
                        f32 weight) {
    auto* g = new KryGeomElement("geom");
    g->m_GeomFunction = function;
    g->m_Points = points;
    g->m_ClosedPoly = closed;
    g->m_Weight = weight;
    prefab->InsertObject(g, KryPrefab::kElementsGroup, 1);
    return g;
}

// Wraps each template in a KryRandomTile of the same name that carries its weight. The wrappers
// keep the order of the list, which a test relies on when it takes the first provider. Several
// rule sets can share templates, since each set gets wrappers of its own.
KryRandomRuleSet* AddRuleSet(KryTileset* tileset, const std::string& name,
                             const std::vector<std::pair<KryTileTemplate*, f32>>& tiles) {
    auto* rules = new KryRandomRuleSet(name);
    for (auto& [tile, weight] : tiles) {
        auto* r = new KryRandomTile(tile->GetName());
        r->SetTileTemplate(tile);
        r->m_Weight = weight;
        rules->InsertObject(r, KryRandomRuleSet::kTilesGroup, 1);
    }
    // The upper end starts at 1; MakeCampaignTileset replaces it afterwards with the end of each
    // set's range.
    rules->SetEndModNorm(1.0f);
    tileset->InsertObject(rules, KryTileset::kGeneratorsGroup, 1);
    return rules;
}

std::string SaveObjectFile(Vek::Object* root) {
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    Vek::BasicSerializator ser(file.Get(), false);
    // An empty string means the save failed, so callers can test for that with empty().
    if (!ser.SaveHierarchy(root)) return std::string();
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

Vek::RefPtr<Vek::Object> LoadObjectFile(const std::string& bytes) {
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    Vek::BasicSerializator ser(file.Get(), false);
    Vek::RefPtr<Vek::Object> root(ser.LoadHierarchy(nullptr, true, false));
    // The loader hands over a reference and the RefPtr adds its own, so one is given back here;
    // otherwise the tree would outlive its last holder.
    if (root) root->Release();
    return root;
}

namespace {

// The bit number of a side is its index in GridTheme's connectors and in AddRoom's openings:
// kSouth is 1 << 2 and uses slot 2. The loops that test 1u << i depend on this match.
enum Side { kNorth = 1, kEast = 2, kSouth = 4, kWest = 8 };

struct GridTheme {
    KryTileset* m_Tileset;
    KryConnector* m_Connector[4];  // n, e, s, w
};

GridTheme MakeTheme(KryTileset* tileset) {
    GridTheme theme{tileset, {}};
    const char* names[4] = {"conn_n", "conn_e", "conn_s", "conn_w"};
    for (int i = 0; i < 4; ++i) theme.m_Connector[i] = AddConnector(tileset, names[i]);
    // Opposite sides are two slots apart, so 0 pairs with 2 and 1 with 3: a north opening meets a
    // south one.
    PairConnectors(theme.m_Connector[0], theme.m_Connector[2]);
    PairConnectors(theme.m_Connector[1], theme.m_Connector[3]);
    return theme;
}

// The letters come in the fixed order n, e, s, w: 5 gives "ns" and 15 gives "nesw". Tests find
// templates by these names, for example "room_ns".
std::string SideName(u32 sides) {
    std::string s;
    if (sides & kNorth) s += "n";
    if (sides & kEast) s += "e";
    if (sides & kSouth) s += "s";
    if (sides & kWest) s += "w";
    return s;
}

// A room of w x h tileset units with openings on the given sides, in the
// middle of each: walls inset from the tile's edge with jambs out to the
// edge at every opening, so that joined rooms close one wall line; a path
// from the centre to each opening.
KryTileTemplate* AddRoom(const GridTheme& theme, const std::string& name, s32 w, s32 h, u32 sides, u8 function) {
    KryTileTemplate* t = AddTemplate(theme.m_Tileset, name, w, h, function);
    // Wall margins (mx, my) and half the width of a gap (gx, gy), with x twice y. Gaps measure 120
    // or 60 units whatever the room's size, so a hall's opening fits a small room's. For wall to
    // remain on both sides of a gap, w must exceed 160 and h must exceed 80.
    const s32 mx = 20, my = 10, gx = 60, gy = 30;
    const s32 cx = w / 2, cy = h / 2;
    // The middle of each side, on the tile's very edge: for 400 x 200 these are (200, 0), (400,
    // 100), (200, 200) and (0, 100).
    const Point2D_s32 opening[4] = {{cx, 0}, {w, cy}, {cx, h}, {0, cy}};
    for (int i = 0; i < 4; ++i)
        if (sides & (1u << i)) AddConnectorInstance(t, theme.m_Connector[i], opening[i].m_X, opening[i].m_Y);
    auto wall = [&](Point2D_s32 a, Point2D_s32 b) { AddGeom(t, KryGeomElement::kWalls, {a, b}); };
    // Top and bottom sides, split at their openings.
    for (s32 y : {my, h - my}) {
        const bool open = (y == my) ? (sides & kNorth) : (sides & kSouth);
        const s32 edge = (y == my) ? 0 : h;
        if (!open) {
            wall({mx, y}, {w - mx, y});
            continue;
        }
        // An open north side of a 400 x 200 room runs (20, 10) to (140, 10), out to (140, 0), then
        // from (260, 0) back to (260, 10) and on to (380, 10).
        wall({mx, y}, {cx - gx, y});
        wall({cx - gx, y}, {cx - gx, edge});
        wall({cx + gx, edge}, {cx + gx, y});
        wall({cx + gx, y}, {w - mx, y});
    }
    for (s32 x : {mx, w - mx}) {
        const bool open = (x == mx) ? (sides & kWest) : (sides & kEast);
        const s32 edge = (x == mx) ? 0 : w;
        if (!open) {
            wall({x, my}, {x, h - my});
            continue;
        }
        // The same with the axes swapped. The west side of that room goes down x = 20 to y = 70,
        // out to (0, 70), back in from (0, 130) and down to y = 190.
        wall({x, my}, {x, cy - gy});
        wall({x, cy - gy}, {edge, cy - gy});
        wall({edge, cy + gy}, {x, cy + gy});
        wall({x, cy + gy}, {x, h - my});
    }
    for (int i = 0; i < 4; ++i)
        if (sides & (1u << i)) AddGeom(t, KryGeomElement::kPath, {{cx, cy}, opening[i]});
    return t;
}

}  // namespace

// Gives 20 templates with dead ends (15 combinations, a start and four exits) and 12 without (11
// and the start), each cell units wide and half as high. Tests check for the 20, so adding a
// template here means changing them.
Vek::RefPtr<KryTileset> MakeGridTileset(const std::string& name, s32 cell, bool withDeadEnds) {
    Vek::RefPtr<KryTileset> tileset(new KryTileset(name));
    GridTheme theme = MakeTheme(tileset.Get());
    std::vector<std::pair<KryTileTemplate*, f32>> tiles;
    // Counts through the sets of openings from 1, leaving out 0, a room that nothing could join.
    for (u32 sides = 1; sides < 16; ++sides) {
        const bool deadEnd = sides == kNorth || sides == kEast || sides == kSouth || sides == kWest;
        if (deadEnd && !withDeadEnds) continue;
        // Only the straight pairs, 5 and 10, count as corridors; a bend such as north and east
        // also has two openings but keeps weight 1.
        const bool corridor = sides == (kNorth | kSouth) || sides == (kEast | kWest);
        tiles.push_back({AddRoom(theme, "room_" + SideName(sides), cell, cell / 2, sides, 0), corridor ? 2.0f : 1.0f});
    }
    tiles.push_back({AddRoom(theme, "start", cell, cell / 2, kNorth | kSouth, 1), 1.0f});
    // An exit has a single opening, so it is a dead end too: without dead ends the tileset has no
    // template of function 2.
    if (withDeadEnds)
        for (u32 side : {kNorth, kEast, kSouth, kWest})
            tiles.push_back({AddRoom(theme, "exit_" + SideName(side), cell, cell / 2, side, 2), 1.0f});
    AddRuleSet(tileset.Get(), "default", tiles);
    return tileset;
}

// Makes 36 templates: 15 rooms, 11 halls, two starts, four exits and four special rooms.
Vek::RefPtr<KryTileset> MakeRealisticTileset(const std::string& name) {
    Vek::RefPtr<KryTileset> tileset(new KryTileset(name));
    GridTheme theme = MakeTheme(tileset.Get());
    std::vector<std::pair<KryTileTemplate*, f32>> tiles;
    const s32 cell = 400;
    for (u32 sides = 1; sides < 16; ++sides) {
        const bool deadEnd = sides == kNorth || sides == kEast || sides == kSouth || sides == kWest;
        const bool corridor = sides == (kNorth | kSouth) || sides == (kEast | kWest);
        tiles.push_back({AddRoom(theme, "room_" + SideName(sides), cell, cell / 2, sides, 0),
                         corridor ? 4.0f : (deadEnd ? 1.5f : 1.0f)});
        // Halls twice the size with the same openings.
        if (!deadEnd) tiles.push_back({AddRoom(theme, "hall_" + SideName(sides), 2 * cell, cell, sides, 0), 0.5f});
    }
    tiles.push_back({AddRoom(theme, "start_ns", cell, cell / 2, kNorth | kSouth, 1), 1.0f});
    tiles.push_back({AddRoom(theme, "start_ew", cell, cell / 2, kEast | kWest, 1), 1.0f});
    for (u32 side : {kNorth, kEast, kSouth, kWest}) {
        tiles.push_back({AddRoom(theme, "exit_" + SideName(side), cell, cell / 2, side, 2), 1.0f});
        // Special rooms: dead ends whose contents depend on the function given.
        KryTileTemplate* special =
            AddRoom(theme, "special_" + SideName(side), cell, cell / 2, side, KryTileTemplate::kListedFunctions);
        // Each of the six functions gets its own point at (200, 100), the middle of the 400 x 200
        // room.
        for (u8 function : {5, 6, 7, 8, 11, 12}) {
            auto* f = new KryTileFunction("function_" + std::to_string(function));
            f->m_Function = function;
            auto* point = new KryRefPointElement("point");
            point->m_Position = Point2D_s32(cell / 2, cell / 4);
            f->InsertObject(point, KryGroupElement::kElementsGroup, 1);
            special->InsertObject(f, KryTileTemplate::kFunctionsGroup, 1);
        }
        tiles.push_back({special, 1.0f});
    }
    AddRuleSet(tileset.Get(), "default", tiles);
    return tileset;
}

namespace {

// A room listing the functions, each without elements of its own.
KryTileTemplate* AddFunctionRoom(const GridTheme& theme, const std::string& name, u32 sides,
                                 std::initializer_list<u8> functions) {
    // kListedFunctions takes the place of a single function number; the numbers themselves are in
    // the KryTileFunction children added below.
    KryTileTemplate* t = AddRoom(theme, name, 400, 200, sides, KryTileTemplate::kListedFunctions);
    for (u8 function : functions) {
        auto* f = new KryTileFunction("function_" + std::to_string(function));
        f->m_Function = function;
        t->InsertObject(f, KryTileTemplate::kFunctionsGroup, 1);
    }
    return t;
}

}  // namespace

// Builds 25 templates once and lays 11 rule sets over them, so the sets differ in name and range
// but not in tiles.
Vek::RefPtr<KryTileset> MakeCampaignTileset(const std::string& name) {
    Vek::RefPtr<KryTileset> tileset(new KryTileset(name));
    GridTheme theme = MakeTheme(tileset.Get());
    std::vector<std::pair<KryTileTemplate*, f32>> tiles;
    for (u32 sides = 1; sides < 16; ++sides) {
        const bool corridor = sides == (kNorth | kSouth) || sides == (kEast | kWest);
        tiles.push_back({AddRoom(theme, "room_" + SideName(sides), 400, 200, sides, 0), corridor ? 3.0f : 1.0f});
    }
    tiles.push_back({AddFunctionRoom(theme, "start_ns", kNorth | kSouth, {1, 3}), 1.0f});
    tiles.push_back({AddFunctionRoom(theme, "start_ew", kEast | kWest, {1, 3}), 1.0f});
    for (u32 side : {kNorth, kEast, kSouth, kWest}) {
        tiles.push_back({AddFunctionRoom(theme, "exit_" + SideName(side), side, {2, 4, 9}), 1.0f});
        tiles.push_back({AddFunctionRoom(theme, "special_" + SideName(side), side, {5, 6, 7, 8, 11, 12}), 1.0f});
    }
    // Reads tiles by reference, so it may be called only once the list is complete. The end set
    // here replaces the 1 that AddRuleSet left.
    auto rules = [&](const std::string& ruleName, f32 start, f32 end) {
        KryRandomRuleSet* r = AddRuleSet(tileset.Get(), ruleName, tiles);
        r->SetStartModNorm(start);
        r->SetEndModNorm(end);
    };
    rules("default_early", 0.0f, 0.5f);
    rules("default_late", 0.5f, 1.0f);
    rules("tutorial", 0.0f, 1.0f);
    for (int q = 1; q <= 4; ++q) {
        rules("quest" + std::to_string(q), 0.0f, 1.0f);
        rules("antipope" + std::to_string(q), 0.0f, 1.0f);
    }
    return tileset;
}

Vek::RefPtr<KryTileset> MakeFurnishedTileset(const std::string& name) {
    Vek::RefPtr<KryTileset> t = MakeGridTileset(name);
    // The new elements go into the tiles and not into the templates group, so the list being
    // walked keeps its length.
    for (KryTileTemplate* tile : t->GetTemplates()) {
        // Five of the 20 templates pass: the start and the four exits.
        if (tile->m_FunctionKind != 1 && tile->m_FunctionKind != 2) continue;
        const KryBounds b = tile->GetBounds();
        const Vek::Point2D_s32 centre((b.m_MinX + b.m_MaxX) / 2, (b.m_MinY + b.m_MaxY) / 2);
        auto* entrance = new KryEntranceElement("stairs");
        entrance->m_Type = tile->m_FunctionKind == 1 ? 1 : 0;
        entrance->m_Position = {centre.m_X - 60, centre.m_Y};
        // The entrance stands 60 to the left of the centre and the offset adds 60 again, which
        // puts the node on the centre.
        entrance->m_NodeOffset = {60, 0};
        entrance->m_StartingDir = 4;
        // Given around (0, 0) and not around the room's centre: 40 wide and 20 high.
        entrance->m_Polygon = {{-20, -10}, {20, -10}, {20, 10}, {-20, 10}};
        tile->InsertObject(entrance, KryPrefab::kElementsGroup, 1);
        auto* chest = new KryObjPropElement("chest");
        chest->m_Type = 10;
        chest->m_Position = {centre.m_X + 60, centre.m_Y + 20};
        tile->InsertObject(chest, KryPrefab::kElementsGroup, 1);
        // A brazier with its torch sound, and a rock of an arena wall.
        auto* brazier = new KryObjPropElement("brazier");
        brazier->m_Type = 30;
        brazier->m_Position = {centre.m_X, centre.m_Y - 40};
        tile->InsertObject(brazier, KryPrefab::kElementsGroup, 1);
        auto* rock = new KryHellWallRockElement("rock");
        rock->m_Position = {centre.m_X - 20, centre.m_Y - 40};
        rock->m_Sprite = 5;
        tile->InsertObject(rock, KryPrefab::kElementsGroup, 1);
        // The furniture elements: a dripping sound and a drop collider; a
        // hierarchy prop, an effect and a sprite prop that name nothing.
        auto* drips = new KrySoundElement("drips");
        drips->m_Sound = "sound_kry\\fixture_drips.ogg";
        drips->m_Position = {centre.m_X + 20, centre.m_Y + 40};
        drips->m_Volume = 50;
        drips->m_Loop = true;
        tile->InsertObject(drips, KryPrefab::kElementsGroup, 1);
        auto* collider = new KryDropColliderElement("collider");
        // The same spot as the chest's, so the two lie on top of each other.
        collider->m_Position = {centre.m_X + 60, centre.m_Y + 20};
        collider->m_Size = {40, 30};
        tile->InsertObject(collider, KryPrefab::kElementsGroup, 1);
        tile->InsertObject(new KryHierPropElement("bench"), KryPrefab::kElementsGroup, 1);
        tile->InsertObject(new KryPartFxElement("glow"), KryPrefab::kElementsGroup, 1);
        auto* bones = new KrySpritePropElement("bones");
        bones->m_Sprites = {1, 2};
        tile->InsertObject(bones, KryPrefab::kElementsGroup, 1);
    }
    auto* barrels = new KryAdvancedPopulator("barrels");
    barrels->m_CountMode = 1;
    barrels->m_MinMultiplier = 0.05f;
    barrels->m_MaxMultiplier = 0.1f;
    auto* barrel = new KryObjPropElement("barrel");
    barrels->InsertObject(barrel, KryAdvancedPopulator::kElementsGroup);
    // MakeGridTileset makes the "default" set in every case, so the lookup is used without a
    // check.
    t->FindRuleSet("default")->InsertObject(barrels, KryRandomRuleSet::kPopulatorsGroup);
    return t;
}

}  // namespace VekTest
