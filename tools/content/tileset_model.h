#pragma once
// A theme source read into a model (tileset_source.h): the art's pieces,
// the connectors, the rule sets and every tile laid out in cells with its
// openings, wall pieces, wall lines and path. The writer makes the tileset
// of it (tileset_writer.cpp).

#include "engine/core/root/point.h"
#include "engine/core/types.h"
#include "tools/content/content_context.h"

#include <map>
#include <string>
#include <vector>

namespace VekContent::Tileset {

// A piece of the art: its rectangle in the image and the anchor that stands
// on a cell's centre.
struct Piece {
    s32 m_X = 0, m_Y = 0, m_W = 0, m_H = 0, m_HotX = 0, m_HotY = 0;
    // Rows at the top that fade in from transparent.
    s32 m_Fade = 0;
    // Pixels no brighter than this in every channel are left out (-1: none).
    s32 m_Clear = -1;
    // The art image it is cut from (Theme::m_ArtImages).
    s32 m_Image = 0;
};

// A piece and its weight; piece 0 stands for none.
struct Choice {
    s32 m_Piece = 0;
    f32 m_Weight = 1.0f;
};

// Sides of a tile by the cell step that leaves it.
enum Side : s32 { kNE = 0, kSE = 1, kSW = 2, kNW = 3 };
const char* SideName(s32 side);

struct ConnectorSpec {
    std::string m_Name, m_Partner;
    s32 m_Side = 0, m_Width = 0;
    std::string m_Where;
};

struct RuleSpec {
    std::string m_Name;
    u8 m_Start = 0, m_End = 200;
    f32 m_Sarcophagi = 1.0f;
    std::vector<u8> m_Functions;
    // The path lengths of its levels in the check; the theme's when 0.
    f32 m_CheckPathMin = 0, m_CheckPathMax = 0;
    // The levels of it generated in the check; the theme's when 0.
    s32 m_CheckSeeds = 0;
    std::string m_Where;
    bool Has(u8 function) const;
    // Named as the game finds a quest's rule set: "quest" or "antipope" and a digit.
    bool IsQuest() const;
};

struct Statement {
    std::vector<std::string> m_Tokens;
    std::string m_Where;
};

struct TileSpec {
    std::string m_Name;
    f32 m_Weight = 1.0f;
    // 0 ordinary, 10 the listed functions, else the tile's own function.
    u8 m_FunctionKind = 0;
    std::vector<u8> m_Functions;
    // Openings kept by the copies: [m_MinOpenings, m_MaxOpenings]; all when negative.
    s32 m_MinOpenings = -1, m_MaxOpenings = -1;
    // Also the tile mirrored left to right (cells u and v swapped), named NAME_mirror.
    bool m_Mirror = false;
    std::vector<std::string> m_Rules;
    std::vector<std::string> m_Map;
    std::vector<Statement> m_Statements;
    std::string m_Where;
};

struct LightSpec {
    s32 m_Piece = 0;
    u32 m_Glow = 0;
    f32 m_Radius = 0;
    bool m_Set = false;
};

struct Theme {
    std::string m_Source;
    VekString m_Texture;
    // The texture under the level (the package's entry), or empty.
    VekString m_Background;
    // The images of the art's piece tables, in the order the tables are read.
    std::vector<fs::path> m_ArtImages;
    std::map<s32, Piece> m_Pieces;
    s32 m_CellW = 64, m_CellH = 32;
    s32 m_Scale = 1;
    u32 m_Ambient = 0xFF101010u, m_FootDark = 0xFF202020u, m_FootGold = 0x80DAA520u;
    // Multiplies the art's colours.
    u32 m_Tint = 0xFFFFFFFFu;
    std::vector<Choice> m_Floor;
    f32 m_DecorChance = 0;
    std::vector<Choice> m_Decor;
    std::map<std::string, std::vector<Choice>> m_Walls;
    LightSpec m_Light;
    std::vector<ConnectorSpec> m_Connectors;
    std::vector<RuleSpec> m_Rules;
    s32 m_CheckSeeds = 0;
    f32 m_CheckPathMin = 0, m_CheckPathMax = 0;
    std::vector<TileSpec> m_Tiles;

    // Half a cell in tileset units: the step of one cell along u is (hx, hy).
    s32 HalfW() const { return m_CellW * m_Scale / 2; }
    s32 HalfH() const { return m_CellH * m_Scale / 2; }
    const ConnectorSpec* FindConnector(const std::string& name) const;
    const ConnectorSpec* FindConnector(s32 side, s32 width) const;
    const RuleSpec* FindRules(const std::string& name) const;
};

// Reads the source; false (with the errors reported) when it is not whole.
bool ParseTheme(Context& ctx, const std::string& source, Theme& theme);

// Cell characters.
constexpr char kWallCell = '#', kFloorCell = '.', kVoidCell = '~', kHubCell = '*', kPillarCell = 'o',
               kLampCell = 'L', kRefCell = 'r', kFunctionCell = '@';
bool IsFloorChar(char c);

struct Opening {
    s32 m_Side = 0, m_First = 0, m_Width = 0;
    const ConnectorSpec* m_Connector = nullptr;
};

struct WallCell {
    s32 m_U = 0, m_V = 0;
    std::string m_Key;
};

// A rectangle of floor cells: u0..u0 + w - 1 by v0..v0 + h - 1.
struct FloorRect {
    s32 m_U = 0, m_V = 0, m_W = 0, m_H = 0;
};

// A wall line in tileset units, the floor on its right.
struct WallLine {
    std::vector<Vek::Point2D_s32> m_Points;
    bool m_Closed = false;
};

// One template of a tile: the map with its openings walled up as asked.
struct TileLayout {
    const TileSpec* m_Spec = nullptr;
    std::string m_Name;
    // The tile's weight, shared by the copies made of one map.
    f32 m_Weight = 1.0f;
    s32 m_W = 0, m_H = 0;
    std::vector<std::string> m_Cells;
    std::vector<Opening> m_Openings;
    s32 m_HubU = 0, m_HubV = 0;
    std::vector<WallCell> m_WallCells;
    std::vector<std::pair<s32, s32>> m_Lamps;
    std::vector<FloorRect> m_FloorRects;
    std::vector<WallLine> m_WallLines;
    // The hub, then the middle of every opening in order.
    std::vector<Vek::Point2D_s32> m_PathPoints;

    char At(s32 u, s32 v) const { return m_Cells[size_t(v)][size_t(u)]; }
    bool IsFloor(s32 u, s32 v) const;
    // Floor as the walls see it: inside the map, or across an opening.
    bool IsFloorOrBeyondOpening(s32 u, s32 v) const;
    // The cells of a mark (a map character), in map order.
    std::vector<std::pair<s32, s32>> Marks(char mark) const;
};

// Tileset units of a cell corner given in half cells (centre of cell (u, v)
// is (2u + 1, 2v + 1)).
Vek::Point2D_s32 CornerPoint(const Theme& theme, s32 u2, s32 v2);
inline Vek::Point2D_s32 CellCentre(const Theme& theme, s32 u, s32 v) {
    return CornerPoint(theme, 2 * u + 1, 2 * v + 1);
}

// Every template of the theme's tiles, laid out and checked; false (with the
// errors reported) when a tile is not whole.
bool LayOutTiles(Context& ctx, const Theme& theme, std::vector<TileLayout>& layouts);

// The partners of every connector.
bool CheckConnectors(Context& ctx, const Theme& theme);
// The rule sets' tiles: a dead end for every connector of a rule set and
// the tiles of its functions.
bool CheckRuleSets(Context& ctx, const Theme& theme, const std::vector<TileLayout>& layouts);

// The theme of a source with its tiles laid out, every check but the
// generated levels passed; nothing is baked or written.
bool ReadTheme(Context& ctx, const std::string& source, Theme& theme, std::vector<TileLayout>& layouts);

// The rule sets a layout belongs to (all when its tile names none).
bool InRules(const TileLayout& layout, const RuleSpec& rules);

}  // namespace VekContent::Tileset
