/*
 * Turns a theme's text source into a checked model of tiles on a cell grid. Parser reads
 * statements line by line into a Theme; Layouter then derives openings, hub, path, wall pieces,
 * floor rectangles and wall lines from the character map of one tile. LayOutTiles runs a Layouter
 * over the maps, their mirrored forms and the copies with some openings walled up. Errors go to
 * the Context and clear an ok flag, while work mostly goes on so that one run can report several.
 * Layouts hold pointers into the Theme, which has to outlive them unchanged.
 */
#include "tools/content/tileset_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

namespace VekContent::Tileset {

namespace {

// Cell steps that leave a tile by each side, and the diagonal corners.
constexpr s32 kSideStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// Indexed by the Side values, as are the rows of kSideStep, so a change to the enum's order has to
// be made in all three places.
const char* const kSideNames[4] = {"ne", "se", "sw", "nw"};
// Key order of the sides and corners in wall keys.
constexpr s32 kKeySides[4] = {kSE, kSW, kNW, kNE};
const char* const kCornerNames[4] = {"s", "w", "n", "e"};
// Row i belongs to kCornerNames[i]. A corner's step is the sum of the two side steps next to it:
// "s" is se (1, 0) plus sw (0, 1), which gives (1, 1).
constexpr s32 kCornerStep[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
// The most openings a map whose sets of openings become tiles may have.
constexpr u32 kMostOpenings = 12;

bool ParseSide(const std::string& token, s32& side) {
    for (s32 s = 0; s < 4; ++s)
        if (token == kSideNames[s]) {
            side = s;
            return true;
        }
    return false;
}

// Dropping '\r' as well makes sources with Windows line ends read the same: getline leaves that
// character at the end of the line, where it would spoil a map row.
std::string Trim(const std::string& text) {
    const size_t a = text.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    const size_t b = text.find_last_not_of(" \t\r");
    return text.substr(a, b - a + 1);
}

bool IsMapChar(char c) { return c == kWallCell || c == kVoidCell || c == kPillarCell || c == kLampCell || IsFloorChar(c); }

// "end" needs its own test because its letters are all floor characters and would pass as a row of
// three cells. Statements with arguments fail by themselves, since a space is no map character.
bool IsMapRow(const std::string& text) {
    return !text.empty() && text != "end" && std::all_of(text.begin(), text.end(), IsMapChar);
}

// The number is read into a wider type first, so 256 is refused instead of wrapping to 0. On
// failure value keeps what it had, which lets callers preset a default.
bool ParseByte(const std::string& token, u8& value) {
    s32 v = 0;
    if (!ParseInt(token, v) || v < 0 || v > 255) return false;
    value = u8(v);
    return true;
}

// Fills a Theme from a source and the sources it includes. It appends to the theme it is given, so
// that should be a fresh one. A line that fails can leave part of its values behind; Run returning
// false tells the caller not to use the theme.
class Parser {
public:
    Parser(Context& ctx, Theme& theme) : m_Ctx(ctx), m_Theme(theme) {}

    bool Run(const std::string& source) {
        m_Theme.m_Source = source;
        if (!ReadSource(source, 0)) return false;
        // These checks wait until the includes have been read too, so a theme may take its
        // texture, art or rule sets from an included source.
        if (m_Theme.m_Texture.empty()) Fail(source, "names no texture");
        if (m_Theme.m_Pieces.empty()) Fail(source, "names no art");
        if (m_Theme.m_Floor.empty()) Fail(source, "has no floor pieces");
        if (m_Theme.m_Connectors.empty()) Fail(source, "has no connectors");
        if (m_Theme.m_Rules.empty()) Fail(source, "has no rule sets");
        if (m_Theme.m_CheckSeeds <= 0) Fail(source, "says not how its levels are checked ('check seeds N path MIN-MAX')");
        if (m_Theme.m_Tiles.empty()) Fail(source, "has no tiles");
        // HalfW and HalfH divide by 2 in integers, so an odd size would lose a unit: a cell 33
        // wide at scale 1 gives 16, and two halves make 32. The scale can mend this, as 33 at
        // scale 2 gives 33.
        if (m_Theme.m_CellW * m_Theme.m_Scale % 2 != 0 || m_Theme.m_CellH * m_Theme.m_Scale % 2 != 0)
            Fail(source, "has cells of an odd size in tileset units");
        return m_Ok;
    }

private:
    // Relies on Context::Error returning false, since m_Ok takes its result. Nothing sets m_Ok
    // back to true, so one error is enough to fail the whole run.
    void Fail(const std::string& where, const std::string& what) { m_Ok = m_Ctx.Error(where, what); }

    // The statements of a source, with those of the sources it includes in
    // their place (a tile does not run on into another source).
    bool ReadSource(const std::string& source, u32 depth) {
        const std::string text = m_Ctx.Read(source);
        if (text.empty()) return false;
        std::istringstream in(text);
        std::string raw;
        u32 number = 0;
        // Points into m_Theme.m_Tiles, and growing that vector would leave it dangling. This holds
        // because "tile" and "include", the statements that can add tiles, are handled only while
        // no tile is open.
        TileSpec* tile = nullptr;
        while (std::getline(in, raw)) {
            ++number;
            const std::string where = source + ":" + std::to_string(number);
            const std::string row = Trim(raw);
            // Map rows are taken before the line is split into tokens, so '#' and '~' reach the
            // map as written. The first stored statement ends the map; after it, a line of cell
            // characters is judged as a statement.
            if (tile && tile->m_Statements.empty() && IsMapRow(row)) {
                tile->m_Map.push_back(row);
                continue;
            }
            std::vector<SourceLine> lines = SplitSourceLines(raw);
            if (lines.empty()) continue;
            const std::vector<std::string>& t = lines[0].m_Tokens;
            if (tile) {
                if (t[0] == "end" && t.size() == 1)
                    tile = nullptr;
                else if (t[0] == "sprite" || t[0] == "element" || t[0] == "for")
                    tile->m_Statements.push_back({t, where});
                else
                    Fail(where, "'" + t[0] + "' is no statement of a tile (sprite, element, for, end)");
                continue;
            }
            if (t[0] == "tile") {
                m_Theme.m_Tiles.emplace_back();
                tile = &m_Theme.m_Tiles.back();
                // The tile stays open even when its header line is bad. Its map rows and
                // statements then still go to it, rather than each being reported as an unknown
                // theme statement.
                ParseTile(where, t, *tile);
            } else if (t[0] == "include" && t.size() == 2) {
                // The outermost source has depth 0, so four nested includes are accepted and the
                // fifth is refused. The limit also ends a source that includes itself.
                if (depth >= 4) Fail(where, "includes go deeper than four sources");
                else ReadSource(t[1], depth + 1);
            } else {
                ParseThemeLine(where, t);
            }
        }
        // Reported at the tile's first line, because the place where 'end' was forgotten cannot be
        // known from the end of the source.
        if (tile) Fail(tile->m_Where, "tile " + tile->m_Name + " has no 'end'");
        return true;
    }

    // Reads the tokens from index from onward and appends to out, so several "floor" lines add up
    // to one list. It stops at the first bad token and keeps the choices before it. With
    // noneAllowed, a lone "none" becomes piece 0.
    bool ParseChoices(const std::string& where, const std::vector<std::string>& t, size_t from,
                      std::vector<Choice>& out, bool noneAllowed = false) {
        if (noneAllowed && t.size() == from + 1 && t[from] == "none") {
            out.push_back(Choice{0, 1.0f});
            return true;
        }
        for (size_t i = from; i < t.size(); ++i) {
            Choice c;
            const size_t colon = t[i].find(':');
            // "12:0.5" gives piece 12 with weight 0.5, while "12" has no colon, so substr takes
            // the whole token and the weight stays 1. Zero and negative weights are refused.
            if (!ParseInt(t[i].substr(0, colon), c.m_Piece) ||
                (colon != std::string::npos && (!ParseFloat(t[i].substr(colon + 1), c.m_Weight) || c.m_Weight <= 0))) {
                Fail(where, "'" + t[i] + "' is not PIECE or PIECE:WEIGHT");
                return false;
            }
            // Pieces are looked up at once, not after the whole source is read, so the "art" and
            // "low" lines that define them have to stand above the lines that name them.
            if (!m_Theme.m_Pieces.count(c.m_Piece)) {
                Fail(where, "the art has no piece " + std::to_string(c.m_Piece));
                return false;
            }
            out.push_back(c);
        }
        if (out.empty()) Fail(where, "names no pieces");
        return !out.empty();
    }

    // The art's piece table: "img=PATH" and "tile=ID,X,Y,W,H,HOTX,HOTY";
    // its pieces numbered ID + offset.
    void ParseArt(const std::string& where, const std::string& reference, s32 offset) {
        const fs::path table = m_Ctx.Resolve(reference);
        const std::string text = m_Ctx.ReadPath(table);
        if (text.empty()) return Fail(where, "the art's piece table is empty");
        std::istringstream in(text);
        std::string line;
        s32 image = -1, pieces = 0;
        while (std::getline(in, line)) {
            line = Trim(line);
            if (line.rfind("img=", 0) == 0 && image < 0) {
                image = s32(m_Theme.m_ArtImages.size());
                // The image path counts from the folder above the table's own: a table at
                // art/tables/crypt.txt with img=images/crypt.png names art/images/crypt.png. Later
                // img= lines are ignored, as image is set by then.
                m_Theme.m_ArtImages.push_back(table.parent_path().parent_path() / line.substr(4));
            }
            if (line.rfind("tile=", 0) != 0) continue;
            // The fields are ID, X, Y, W, H, HOTX and HOTY. A field that is no number sets n to 8,
            // which ends the loop, so the one test n != 7 refuses both a short line and a bad
            // number.
            s32 v[7] = {};
            std::istringstream fields(line.substr(5));
            std::string field;
            s32 n = 0;
            while (n < 7 && std::getline(fields, field, ',')) ParseInt(Trim(field), v[n++]) || (n = 8);
            if (n != 7 || v[3] <= 0 || v[4] <= 0) return Fail(reference, "has a bad piece line: " + line);
            if (image < 0) return Fail(reference, "names no image before its pieces");
            // The offset lets two tables that both count from the same ID live in one theme: piece
            // 5 of a table read with offset 100 becomes 105. A number already taken is an error,
            // not a replacement.
            if (m_Theme.m_Pieces.count(v[0] + offset))
                return Fail(where, "piece " + std::to_string(v[0] + offset) + " exists already");
            m_Theme.m_Pieces[v[0] + offset] = {v[1], v[2], v[3], v[4], v[5], v[6], 0, -1, image};
            ++pieces;
        }
        if (image < 0) Fail(reference, "names no image");
        if (pieces == 0) Fail(reference, "lists no pieces");
    }

    void ParseThemeLine(const std::string& where, const std::vector<std::string>& t) {
        const std::string& k = t[0];
        // Reports a line that is too short and returns false. Callers write need(...) && !(...),
        // so a short line gets this message alone and its missing tokens are not touched.
        auto need = [&](size_t n, const char* form) {
            if (t.size() >= n) return true;
            Fail(where, std::string("needs ") + form);
            return false;
        };
        Theme& th = m_Theme;
        if (k == "texture") {
            if (need(2, "texture ENTRY")) th.m_Texture = t[1];
        } else if (k == "background") {
            if (need(2, "background ENTRY")) th.m_Background = t[1];
        } else if (k == "art") {
            s32 offset = 0;
            if (t.size() != 2 && !(t.size() == 4 && t[2] == "offset" && ParseInt(t[3], offset) && offset >= 0))
                return Fail(where, "art PIECES [offset N]");
            ParseArt(where, t[1], offset);
        } else if (k == "low") {
            s32 id = 0, base = 0, height = 0, fade = 0, clear = -1;
            // The new piece's number starts at 1 because piece 0 stands for none. The options come
            // in pairs, and a last word without a value fails the i + 1 test.
            bool ok = need(4, "low PIECE BASE HEIGHT [fade N] [clear N]") && ParseInt(t[1], id) && id >= 1 &&
                      ParseInt(t[2], base) && ParseInt(t[3], height) && height >= 1;
            for (size_t i = 4; ok && i < t.size(); i += 2)
                ok = i + 1 < t.size() && ((t[i] == "fade" && ParseInt(t[i + 1], fade) && fade >= 1) ||
                                          (t[i] == "clear" && ParseInt(t[i + 1], clear) && clear >= 0 && clear < 255));
            if (!ok) return Fail(where, "low PIECE BASE HEIGHT [fade N] [clear N]");
            auto it = th.m_Pieces.find(base);
            if (it == th.m_Pieces.end()) return Fail(where, "the art has no piece " + t[2]);
            if (th.m_Pieces.count(id)) return Fail(where, "piece " + t[1] + " exists already");
            Piece p = it->second;
            // Cuts rows off the top until height rows remain above the anchor. With m_HotY 90, m_H
            // 100 and height 30, 60 rows go, leaving m_H 40 and m_HotY 30. The clamp leaves a
            // piece that is low already uncut and keeps at least one row.
            const s32 cut = std::clamp(p.m_HotY - height, 0, p.m_H - 1);
            p.m_Y += cut;
            p.m_H -= cut;
            // The anchor moves up by as much as the top moves down, so it stays on the same pixel
            // of the image and the low piece stands where its base did.
            p.m_HotY -= cut;
            p.m_Fade = fade;
            p.m_Clear = clear;
            // Stored as a piece like those of the art, so wall and floor lines can name it and a
            // further "low" can take it as its base.
            th.m_Pieces[id] = p;
        } else if (k == "cell") {
            if (need(3, "cell W H") && !(ParseInt(t[1], th.m_CellW) && ParseInt(t[2], th.m_CellH) && th.m_CellW > 0 &&
                                         th.m_CellH > 0))
                Fail(where, "cell W H takes two sizes");
        } else if (k == "scale") {
            if (need(2, "scale S") && !(ParseInt(t[1], th.m_Scale) && th.m_Scale >= 1 && th.m_Scale <= 8))
                Fail(where, "scale takes 1 to 8");
        } else if (k == "tint") {
            if (need(2, "tint AARRGGBB") && !ParseColor(t[1], th.m_Tint)) Fail(where, "bad colour");
        } else if (k == "ambient") {
            if (need(2, "ambient AARRGGBB") && !ParseColor(t[1], th.m_Ambient)) Fail(where, "bad colour");
        } else if (k == "footsteps") {
            if (need(3, "footsteps DARK GOLD") && !(ParseColor(t[1], th.m_FootDark) && ParseColor(t[2], th.m_FootGold)))
                Fail(where, "bad colour");
        } else if (k == "floor") {
            ParseChoices(where, t, 1, th.m_Floor);
        } else if (k == "decor") {
            if (need(3, "decor CHANCE PIECES") &&
                (!ParseFloat(t[1], th.m_DecorChance) || th.m_DecorChance <= 0 || th.m_DecorChance >= 1))
                return Fail(where, "decor takes a chance between 0 and 1");
            ParseChoices(where, t, 2, th.m_Decor);
        } else if (k == "wall") {
            if (!need(3, "wall KEY PIECES")) return;
            std::vector<Choice> choices;
            if (!ParseChoices(where, t, 2, choices, true)) return;
            std::istringstream keys(t[1]);
            // All keys of the list get the same choices. PickWallPieces looks keys up as text, so
            // they have to be spelled the way WallKey builds them: "se+sw", not "sw+se", with "*"
            // as the fallback.
            for (std::string key; std::getline(keys, key, ',');) {
                if (th.m_Walls.count(key)) Fail(where, "wall key " + key + " is given twice");
                th.m_Walls[key] = choices;
            }
        } else if (k == "light") {
            if (!need(5, "light PIECE glow AARRGGBB RADIUS")) return;
            LightSpec& l = th.m_Light;
            if (!ParseInt(t[1], l.m_Piece) || !th.m_Pieces.count(l.m_Piece) || t[2] != "glow" ||
                !ParseColor(t[3], l.m_Glow) || !ParseFloat(t[4], l.m_Radius) || l.m_Radius <= 0)
                return Fail(where, "light PIECE glow AARRGGBB RADIUS, with a piece of the art");
            // Set only after the whole line has proved good, because CheckFloor takes this flag as
            // proof that lamp cells have a piece and a glow.
            l.m_Set = true;
        } else if (k == "connector") {
            ConnectorSpec c;
            c.m_Where = where;
            if (!need(5, "connector NAME SIDE WIDTH PARTNER") || !ParseSide(t[2], c.m_Side) ||
                !ParseInt(t[3], c.m_Width) || c.m_Width < 1)
                return Fail(where, "connector NAME SIDE WIDTH PARTNER (sides ne, se, sw, nw)");
            c.m_Name = t[1];
            // The partner is kept as a name, since its own line may come later or stand in another
            // source. CheckConnectors resolves it once everything is read.
            c.m_Partner = t[4];
            if (th.FindConnector(c.m_Name)) return Fail(where, "connector " + c.m_Name + " is given twice");
            th.m_Connectors.push_back(c);
        } else if (k == "rules") {
            ParseRules(where, t);
        } else if (k == "check") {
            // In "check seeds 50 path 20-40" the dash splits the last token into a minimum of 20
            // and a maximum of 40. Equal ends are accepted; a maximum below the minimum is not.
            const size_t dash = t.size() == 5 ? t[4].find('-') : std::string::npos;
            if (t.size() != 5 || t[1] != "seeds" || t[3] != "path" || dash == std::string::npos ||
                !ParseInt(t[2], th.m_CheckSeeds) || th.m_CheckSeeds < 1 ||
                !ParseFloat(t[4].substr(0, dash), th.m_CheckPathMin) ||
                !ParseFloat(t[4].substr(dash + 1), th.m_CheckPathMax) || th.m_CheckPathMin <= 0 ||
                th.m_CheckPathMax < th.m_CheckPathMin)
                Fail(where, "check seeds N path MIN-MAX");
        } else {
            Fail(where, "unknown statement '" + k + "'");
        }
    }

    // Builds the rule set in a local and adds it to the theme only when the whole line is good, so
    // a bad line leaves no half-read set behind.
    void ParseRules(const std::string& where, const std::vector<std::string>& t) {
        RuleSpec r;
        r.m_Where = where;
        if (t.size() < 2) return Fail(where, "rules NAME ...");
        r.m_Name = t[1];
        bool functions = false;
        for (size_t i = 2; i < t.size(); ++i) {
            // An option in last place has no value to read. Its branch is then skipped, and the
            // option ends up in the "unknown rule set option" error.
            const bool more = i + 1 < t.size();
            if (t[i] == "start" && more) {
                if (!ParseByte(t[++i], r.m_Start) || r.m_Start > 200) return Fail(where, "start takes 0 to 200");
            } else if (t[i] == "end" && more) {
                if (!ParseByte(t[++i], r.m_End) || r.m_End > 200) return Fail(where, "end takes 0 to 200");
            } else if (t[i] == "sarcophagi" && more) {
                if (!ParseFloat(t[++i], r.m_Sarcophagi) || r.m_Sarcophagi < 0) return Fail(where, "bad sarcophagi");
            } else if (t[i] == "seeds" && more) {
                if (!ParseInt(t[++i], r.m_CheckSeeds) || r.m_CheckSeeds < 1) return Fail(where, "seeds takes 1 or more");
            } else if (t[i] == "path" && more) {
                const std::string& range = t[++i];
                const size_t dash = range.find('-');
                if (dash == std::string::npos || !ParseFloat(range.substr(0, dash), r.m_CheckPathMin) ||
                    !ParseFloat(range.substr(dash + 1), r.m_CheckPathMax) || r.m_CheckPathMin <= 0 ||
                    r.m_CheckPathMax < r.m_CheckPathMin)
                    return Fail(where, "path takes MIN-MAX");
            } else if (t[i] == "functions") {
                // The numbers run to the end of the line, so "functions" has to be the last
                // option. Any word after it is refused as a function number.
                functions = true;
                for (++i; i < t.size(); ++i) {
                    u8 f = 0;
                    if (!ParseByte(t[i], f) || f == 0) return Fail(where, "'" + t[i] + "' is no function number");
                    r.m_Functions.push_back(f);
                }
            } else {
                return Fail(where, "unknown rule set option '" + t[i] + "'");
            }
        }
        if (!functions || r.m_Functions.empty()) return Fail(where, "rule set " + r.m_Name + " lists no functions");
        if (m_Theme.FindRules(r.m_Name)) return Fail(where, "rule set " + r.m_Name + " is given twice");
        m_Theme.m_Rules.push_back(r);
    }

    void ParseTile(const std::string& where, const std::vector<std::string>& t, TileSpec& tile) {
        tile.m_Where = where;
        if (t.size() < 2) return Fail(where, "tile NAME ...");
        tile.m_Name = t[1];
        for (size_t i = 2; i < t.size(); ++i) {
            const bool more = i + 1 < t.size();
            if (t[i] == "weight" && more) {
                if (!ParseFloat(t[++i], tile.m_Weight) || tile.m_Weight <= 0) return Fail(where, "bad weight");
            } else if (t[i] == "function" && more) {
                // Kinds 0 and 10 have meanings of their own, ordinary and "the listed functions",
                // so neither can be given as a tile's single function.
                if (!ParseByte(t[++i], tile.m_FunctionKind) || tile.m_FunctionKind == 0 || tile.m_FunctionKind == 10)
                    return Fail(where, "function takes a function number (not 0 or 10)");
            } else if (t[i] == "functions") {
                tile.m_FunctionKind = 10;
                // Takes numbers for as long as they parse as bytes and leaves the next word to the
                // outer loop. Unlike in a rule set, other options may therefore follow the list.
                u8 f = 0;
                while (i + 1 < t.size() && ParseByte(t[i + 1], f)) tile.m_Functions.push_back(f), ++i;
                if (tile.m_Functions.empty()) return Fail(where, "functions lists no numbers");
            } else if (t[i] == "openings" && more) {
                const std::string& o = t[++i];
                s32 a = 0, b = 0;
                const size_t dash = o.find('-');
                if (o == "all") {
                    tile.m_MinOpenings = tile.m_MaxOpenings = -1;
                } else if (!o.empty() && o.back() == '+' && ParseInt(o.substr(0, o.size() - 1), a) && a >= 0) {
                    tile.m_MinOpenings = a;
                    // Stands for no upper limit: LayOutTiles refuses maps with more than
                    // kMostOpenings = 12 openings here, so a count cannot reach 64. "2+" thus
                    // means 2 to all of them.
                    tile.m_MaxOpenings = 64;
                } else if (dash != std::string::npos && ParseInt(o.substr(0, dash), a) &&
                           ParseInt(o.substr(dash + 1), b) && a >= 0 && b >= a) {
                    tile.m_MinOpenings = a;
                    tile.m_MaxOpenings = b;
                } else if (ParseInt(o, a) && a >= 0) {
                    tile.m_MinOpenings = tile.m_MaxOpenings = a;
                } else {
                    return Fail(where, "openings takes all, N, N+ or N-M");
                }
            } else if (t[i] == "mirror") {
                tile.m_Mirror = true;
            } else if (t[i] == "rules" && more) {
                std::istringstream names(t[++i]);
                for (std::string n; std::getline(names, n, ',');) tile.m_Rules.push_back(n);
            } else {
                return Fail(where, "unknown tile option '" + t[i] + "'");
            }
        }
        // The tile is in m_Tiles already when its header is parsed, so the comparison by address
        // keeps it from being found as its own duplicate.
        for (const TileSpec& other : m_Theme.m_Tiles)
            if (&other != &tile && other.m_Name == tile.m_Name) return Fail(where, "tile " + tile.m_Name + " is given twice");
    }

    Context& m_Ctx;
    Theme& m_Theme;
    bool m_Ok = true;
};

// ---- tile layout ---------------------------------------------------------------

class Layouter {
public:
    // Works in place on a layout that has its spec, name, cells and size filled in and its result
    // lists still empty, as the steps append to them.
    Layouter(Context& ctx, const Theme& theme, TileLayout& layout) : m_Ctx(ctx), m_Theme(theme), m_L(layout) {}

    bool Fail(const std::string& what) { return m_Ok = m_Ctx.Error(m_L.m_Spec->m_Where, "tile " + m_L.m_Name + ": " + what); }
    static std::string CellText(s32 u, s32 v) { return "(" + std::to_string(u) + ", " + std::to_string(v) + ")"; }

    // The order matters. IsFloorOrBeyondOpening reads the openings, so FindOpenings has to run
    // before the path, the wall pieces and the wall lines; the path also starts from the hub.
    // Every step runs even after an error, so one pass can report several.
    bool Run() {
        CheckFloor();
        FindOpenings();
        PickHub();
        LayPath();
        PickWallPieces();
        FindFloorRects();
        TraceWalls();
        return m_Ok;
    }

private:
    void CheckFloor() {
        s32 floor = 0;
        for (s32 v = 0; v < m_L.m_H; ++v)
            for (s32 u = 0; u < m_L.m_W; ++u) {
                // Lamps are gathered before the floor test because a lamp cell is not floor and
                // would be skipped by it.
                if (m_L.At(u, v) == kLampCell) m_L.m_Lamps.emplace_back(u, v);
                if (!m_L.IsFloor(u, v)) continue;
                ++floor;
                for (s32 dv = -1; dv <= 1; ++dv)
                    for (s32 du = -1; du <= 1; ++du) {
                        const s32 nu = u + du, nv = v + dv;
                        // Looks at all eight neighbours, so a void cell that touches floor only at
                        // a corner is refused too. Neighbours outside the map are passed over
                        // here; floor on the edge is the concern of FindOpenings.
                        if (nu >= 0 && nv >= 0 && nu < m_L.m_W && nv < m_L.m_H && m_L.At(nu, nv) == kVoidCell) {
                            Fail("the floor at " + CellText(u, v) + " borders on nothing at " + CellText(nu, nv) +
                                 ": walls must close the floor");
                            return;
                        }
                    }
            }
        if (floor == 0) Fail("has no floor");
        if (!m_L.m_Lamps.empty() && !m_Theme.m_Light.m_Set) Fail("has lamps, but the theme has no light");
    }

    // Floor on the map's edge: one opening per run of floor cells of a side.
    void FindOpenings() {
        for (s32 side = 0; side < 4; ++side) {
            // The ne and sw sides are the first and last row, so a position along them is a u; on
            // se and nw it is a v. The cell lambda turns position i of either kind into a cell.
            const bool alongU = side == kNE || side == kSW;
            const s32 n = alongU ? m_L.m_W : m_L.m_H;
            auto cell = [&](s32 i, s32& u, s32& v) {
                u = alongU ? i : (side == kSE ? m_L.m_W - 1 : 0);
                v = alongU ? (side == kSW ? m_L.m_H - 1 : 0) : i;
            };
            for (s32 i = 0; i < n;) {
                s32 u = 0, v = 0;
                cell(i, u, v);
                if (!m_L.IsFloor(u, v)) {
                    ++i;
                    continue;
                }
                // For a first row "##..##" on side ne, the run starts at i = 2 and the inner loop
                // stops at i = 4, which gives m_First 2 and m_Width 2.
                Opening o;
                o.m_Side = side;
                o.m_First = i;
                while (i < n && (cell(i, u, v), m_L.IsFloor(u, v))) ++i;
                o.m_Width = i - o.m_First;
                // A corner cell lies on two sides at once, so floor there would count as part of
                // an opening on both.
                if (o.m_First == 0 || i == n) {
                    Fail(std::string("an opening on side ") + SideName(side) + " reaches the map's corner");
                    continue;
                }
                // Side and width alone pick the connector. A run that fits none is reported and
                // not recorded, so the openings in m_Openings all have a connector, and
                // CheckRuleSets follows that pointer without a test.
                o.m_Connector = m_Theme.FindConnector(side, o.m_Width);
                if (!o.m_Connector) {
                    Fail("its opening of " + std::to_string(o.m_Width) + " cells on side " + SideName(side) +
                         " fits no connector");
                    continue;
                }
                for (const Opening& other : m_L.m_Openings)
                    if (other.m_Connector == o.m_Connector)
                        Fail("has two openings of connector " + o.m_Connector->m_Name +
                             ": a tile joins one tile per connector");
                m_L.m_Openings.push_back(o);
            }
        }
    }

    void PickHub() {
        const std::vector<std::pair<s32, s32>> hubs = m_L.Marks(kHubCell);
        if (hubs.size() > 1) Fail("has more than one path hub");
        if (!hubs.empty()) {
            m_L.m_HubU = hubs[0].first;
            m_L.m_HubV = hubs[0].second;
            return;
        }
        // The floor cell nearest to the floor's centre.
        f64 su = 0, sv = 0;
        // The mean of the floor cells can fall on a wall, in an L-shaped room for example, so the
        // floor cell nearest to it is taken. On equal distances the first in map order wins, which
        // keeps the result stable.
        s32 n = 0;
        for (s32 v = 0; v < m_L.m_H; ++v)
            for (s32 u = 0; u < m_L.m_W; ++u)
                if (m_L.IsFloor(u, v)) su += u, sv += v, ++n;
        if (n == 0) return;
        su /= n;
        sv /= n;
        f64 best = 1e30;
        for (s32 v = 0; v < m_L.m_H; ++v)
            for (s32 u = 0; u < m_L.m_W; ++u) {
                const f64 d = (u - su) * (u - su) + (v - sv) * (v - sv);
                if (m_L.IsFloor(u, v) && d < best) best = d, m_L.m_HubU = u, m_L.m_HubV = v;
            }
    }

    // The middle of an opening in half cells.
    void OpeningMiddle(const Opening& o, s32& u2, s32& v2) const {
        // Cell i covers half cells 2i to 2i + 2. An opening with m_First 2 and m_Width 3 spans 4
        // to 10, so its middle is 2 * 2 + 3 = 7.
        const s32 along = 2 * o.m_First + o.m_Width;
        switch (o.m_Side) {
            case kNE: u2 = along, v2 = 0; break;
            case kSE: u2 = 2 * m_L.m_W, v2 = along; break;
            case kSW: u2 = along, v2 = 2 * m_L.m_H; break;
            default: u2 = 0, v2 = along; break;
        }
    }

    void LayPath() {
        if (m_L.m_Openings.empty()) {
            Fail("its path node has no links: the tile has no opening");
            return;
        }
        // Point 0 is the hub and point i + 1 belongs to m_Openings[i]. Points are added even when
        // the line to them fails the test below, so the two lists stay in step.
        m_L.m_PathPoints.push_back(CellCentre(m_Theme, m_L.m_HubU, m_L.m_HubV));
        for (const Opening& o : m_L.m_Openings) {
            s32 u2 = 0, v2 = 0;
            OpeningMiddle(o, u2, v2);
            m_L.m_PathPoints.push_back(CornerPoint(m_Theme, u2, v2));
            // The line from the hub must stay on the floor.
            const f64 au = m_L.m_HubU + 0.5, av = m_L.m_HubV + 0.5, bu = u2 * 0.5, bv = v2 * 0.5;
            // Samples the line about eight times per cell. From a hub centre at (2.5, 2.5) to an
            // opening's middle at (2.5, 0) the length is 2.5, which gives 21 steps. The added 1
            // keeps the division below from dividing by zero.
            const s32 steps = s32(std::ceil(std::hypot(bu - au, bv - av) * 8)) + 1;
            for (s32 s = 0; s < steps; ++s) {
                const f64 t = f64(s) / steps;
                const s32 u = s32(std::floor(au + (bu - au) * t)), v = s32(std::floor(av + (bv - av) * t));
                if (!m_L.IsFloorOrBeyondOpening(u, v)) {
                    Fail(std::string("its path from the hub to the opening on side ") + SideName(o.m_Side) +
                         " leaves the floor at " + CellText(u, v));
                    break;
                }
            }
        }
    }

    // Names the floor around a wall cell. Sides come first: floor at u + 1 and v + 1 gives
    // "se+sw". Corners count only when no side has floor, so a wall with floor just at (u + 1, v +
    // 1) gets "s". The fixed order makes one spelling per arrangement.
    std::string WallKey(s32 u, s32 v) const {
        std::string key;
        for (s32 side : kKeySides)
            if (m_L.IsFloorOrBeyondOpening(u + kSideStep[side][0], v + kSideStep[side][1]))
                key += (key.empty() ? "" : "+") + std::string(kSideNames[side]);
        if (!key.empty()) return key;
        for (s32 c = 0; c < 4; ++c)
            if (m_L.IsFloorOrBeyondOpening(u + kCornerStep[c][0], v + kCornerStep[c][1]))
                key += (key.empty() ? "" : "+") + std::string(kCornerNames[c]);
        return key;
    }

    void PickWallPieces() {
        for (s32 v = 0; v < m_L.m_H; ++v)
            for (s32 u = 0; u < m_L.m_W; ++u) {
                const char c = m_L.At(u, v);
                if (c != kWallCell && c != kPillarCell) continue;
                const std::string key = WallKey(u, v);
                // An empty key means no floor on any side or corner. Such a wall is buried in
                // others and gets no piece.
                if (key.empty()) continue;
                if (!m_Theme.m_Walls.count(key) && !m_Theme.m_Walls.count("*")) {
                    Fail("the wall at " + CellText(u, v) + " has floor at " + key +
                         ", and the theme has no wall piece for that");
                    continue;
                }
                // Stores the key under which m_Walls has an entry, with "*" where the exact one is
                // missing, so a lookup by m_Key finds its choices. The weighted pick among them is
                // not made here.
                m_L.m_WallCells.push_back({u, v, m_Theme.m_Walls.count(key) ? key : "*"});
            }
    }

    // Greedy rectangles of the cells drawn with floor (floor, and what
    // stands on it), rows first.
    void FindFloorRects() {
        // Marks the cells already covered, so the rectangles do not overlap. Together they hold
        // the floor, lamp and pillar cells once each.
        std::vector<std::vector<bool>> done(size_t(m_L.m_H), std::vector<bool>(size_t(m_L.m_W)));
        auto free = [&](s32 u, s32 v) {
            const char c = m_L.At(u, v);
            return (m_L.IsFloor(u, v) || c == kLampCell || c == kPillarCell) && !done[size_t(v)][size_t(u)];
        };
        for (s32 v = 0; v < m_L.m_H; ++v)
            for (s32 u = 0; u < m_L.m_W; ++u) {
                if (!free(u, v)) continue;
                s32 w = 1, h = 1;
                while (u + w < m_L.m_W && free(u + w, v)) ++w;
                // Grows downward by whole rows of the width just found and stops at the first row
                // with a cell that is not free. Free rows "..", ".." and "." give one 2 x 2
                // rectangle and then one of 1 x 1.
                for (;;) {
                    bool row = v + h < m_L.m_H;
                    for (s32 i = 0; row && i < w; ++i) row = free(u + i, v + h);
                    if (!row) break;
                    ++h;
                }
                for (s32 j = 0; j < h; ++j)
                    for (s32 i = 0; i < w; ++i) done[size_t(v + j)][size_t(u + i)] = true;
                m_L.m_FloorRects.push_back({u, v, w, h});
            }
    }

    // Every edge between floor and what is not floor, the floor on its right,
    // chained into lines; straight runs keep their end points only.
    void TraceWalls() {
        struct Edge {
            s32 m_A, m_B;  // corner keys
            bool m_Used = false;
        };
        // Makes one number of a corner. u2 runs from 0 to 2 * m_W, so u2 + 2 stays below the row
        // length 2 * m_W + 8 and two corners cannot share a key. For m_W 5, corner (4, 2) gives 4
        // * 18 + 6 = 78.
        auto key = [this](s32 u2, s32 v2) { return (v2 + 2) * (2 * m_L.m_W + 8) + (u2 + 2); };
        std::map<s32, std::pair<s32, s32>> corner;
        std::vector<Edge> edges;
        auto add = [&](s32 au, s32 av, s32 bu, s32 bv) {
            corner[key(au, av)] = {au, av};
            corner[key(bu, bv)] = {bu, bv};
            edges.push_back({key(au, av), key(bu, bv)});
        };
        for (s32 v = 0; v < m_L.m_H; ++v)
            for (s32 u = 0; u < m_L.m_W; ++u) {
                if (!m_L.IsFloor(u, v)) continue;
                // The four edges run head to tail around the cell: (U, V), (U + 2, V), (U + 2, V +
                // 2), (U, V + 2) and back. Turning one of them around would break the chaining and
                // the rule that floor lies on the right. An edge across an opening is left out,
                // which is where open lines begin and end.
                const s32 U = 2 * u, V = 2 * v;
                if (!m_L.IsFloorOrBeyondOpening(u, v - 1)) add(U, V, U + 2, V);
                if (!m_L.IsFloorOrBeyondOpening(u + 1, v)) add(U + 2, V, U + 2, V + 2);
                if (!m_L.IsFloorOrBeyondOpening(u, v + 1)) add(U + 2, V + 2, U, V + 2);
                if (!m_L.IsFloorOrBeyondOpening(u - 1, v)) add(U, V + 2, U, V);
            }
        // A multimap, because two edges can leave one corner where two floor cells touch only
        // diagonally.
        std::multimap<s32, size_t> from;
        std::map<s32, s32> incoming;
        for (size_t i = 0; i < edges.size(); ++i) {
            from.emplace(edges[i].m_A, i);
            ++incoming[edges[i].m_B];
        }
        // Follows unused edges from first until no unused one leaves the corner reached. Marking
        // edges as used puts each on a single line and makes the walk end.
        auto chain = [&](size_t first, bool open) {
            std::vector<s32> keys{edges[first].m_A};
            size_t e = first;
            for (;;) {
                edges[e].m_Used = true;
                keys.push_back(edges[e].m_B);
                auto range = from.equal_range(edges[e].m_B);
                auto next = std::find_if(range.first, range.second, [&](auto& p) { return !edges[p.second].m_Used; });
                if (next == range.second) break;
                e = next->second;
            }
            WallLine line;
            line.m_Closed = !open && keys.front() == keys.back();
            // A closed line comes back to its first corner. The repeat is dropped so that the
            // wrap-around below sees each corner of a simple loop once; with it, the first corner
            // would have itself as a neighbour.
            if (line.m_Closed) keys.pop_back();
            // Straight runs: only the corners where the line turns.
            std::vector<std::pair<s32, s32>> pts;
            for (s32 k : keys) pts.push_back(corner[k]);
            const size_t n = pts.size();
            for (size_t i = 0; i < n; ++i) {
                // The ends of an open line are kept whatever their direction, since the wrapped
                // neighbours p and r mean nothing there.
                const bool end = !line.m_Closed && (i == 0 || i + 1 == n);
                const auto& p = pts[(i + n - 1) % n];
                const auto& q = pts[i];
                const auto& r = pts[(i + 1) % n];
                // The two products are equal when both steps have the same direction. For (0, 0),
                // (2, 0), (4, 0) they are 0 and 0, so the middle corner goes; for (0, 0), (2, 0),
                // (2, 2) they are 4 and 0, so it stays.
                const bool turns = (q.first - p.first) * (r.second - q.second) != (q.second - p.second) * (r.first - q.first);
                if (end || turns) line.m_Points.push_back(CornerPoint(m_Theme, q.first, q.second));
            }
            // An open line must end where the map's edge is open.
            if (!line.m_Closed && (!OnOpeningEnd(pts.front()) || !OnOpeningEnd(pts.back())))
                Fail("a wall line ends open at " + CellText(pts.back().first / 2, pts.back().second / 2));
            m_L.m_WallLines.push_back(std::move(line));
        };
        // Open lines go first, from corners where no edge arrives. Beginning one in its middle
        // would cut off its front part as a second line. The second pass takes the edges left over
        // as closed lines.
        for (size_t i = 0; i < edges.size(); ++i)
            if (!edges[i].m_Used && !incoming.count(edges[i].m_A)) chain(i, true);
        for (size_t i = 0; i < edges.size(); ++i)
            if (!edges[i].m_Used) chain(i, false);
    }

    // Whether a corner (half cells) is an end of one of the openings.
    bool OnOpeningEnd(const std::pair<s32, s32>& p) const {
        for (const Opening& o : m_L.m_Openings) {
            s32 u2 = 0, v2 = 0;
            OpeningMiddle(o, u2, v2);
            const bool alongU = o.m_Side == kNE || o.m_Side == kSW;
            // Half the opening's width is m_Width in half cells. With m_First 2 and m_Width 3 the
            // middle is 7 and the ends are 4 and 10, the outer corners of cells 2 and 4.
            const s32 du = alongU ? o.m_Width : 0, dv = alongU ? 0 : o.m_Width;
            if ((p.first == u2 - du && p.second == v2 - dv) || (p.first == u2 + du && p.second == v2 + dv)) return true;
        }
        return false;
    }

    Context& m_Ctx;
    const Theme& m_Theme;
    TileLayout& m_L;
    bool m_Ok = true;
};

// Names the sides kept, such as "_ne_sw". Connectors do not appear, so two copies that each keep a
// different opening of the same side get the same name, which LayOutTiles reports at its end.
std::string OpeningsName(const std::vector<Opening>& kept) {
    std::string name;
    for (const Opening& o : kept) name += std::string("_") + SideName(o.m_Side);
    return name;
}

}  // namespace

const char* SideName(s32 side) { return side >= 0 && side < 4 ? kSideNames[side] : "?"; }

bool RuleSpec::Has(u8 function) const {
    return std::find(m_Functions.begin(), m_Functions.end(), function) != m_Functions.end();
}

bool RuleSpec::IsQuest() const {
    for (const char* prefix : {"quest", "antipope"}) {
        const size_t n = std::strlen(prefix);
        // The prefix and exactly one digit: "quest3" has 5 + 1 characters and passes, "quest12"
        // does not. The cast to u8 is needed because isdigit is undefined for negative char
        // values.
        if (m_Name.size() == n + 1 && m_Name.compare(0, n, prefix) == 0 && std::isdigit(u8(m_Name[n]))) return true;
    }
    return false;
}

// The result points into m_Connectors and is void once that vector grows. Layouts keep such
// pointers, so connectors must not be added after the tiles are laid out.
const ConnectorSpec* Theme::FindConnector(const std::string& name) const {
    for (const ConnectorSpec& c : m_Connectors)
        if (c.m_Name == name) return &c;
    return nullptr;
}

// When two connectors share a side and a width, the one declared first is returned for both.
const ConnectorSpec* Theme::FindConnector(s32 side, s32 width) const {
    for (const ConnectorSpec& c : m_Connectors)
        if (c.m_Side == side && c.m_Width == width) return &c;
    return nullptr;
}

const RuleSpec* Theme::FindRules(const std::string& name) const {
    for (const RuleSpec& r : m_Rules)
        if (r.m_Name == name) return &r;
    return nullptr;
}

bool ParseTheme(Context& ctx, const std::string& source, Theme& theme) { return Parser(ctx, theme).Run(source); }

// Any small letter is floor, so a map can mark cells for its statements, except 'o', the pillar.
// The lamp's capital 'L' falls outside the range and is not floor.
bool IsFloorChar(char c) {
    return c == kFloorCell || c == kHubCell || c == kRefCell || c == kFunctionCell ||
           (c >= 'a' && c <= 'z' && c != kPillarCell);
}

bool TileLayout::IsFloor(s32 u, s32 v) const {
    // The bounds are tested first because At indexes the rows without a check.
    return u >= 0 && v >= 0 && u < m_W && v < m_H && IsFloorChar(At(u, v));
}

bool TileLayout::IsFloorOrBeyondOpening(s32 u, s32 v) const {
    // Inside the map this is plain IsFloor. Outside, only the cells directly across an opening
    // count, one step past the edge, so a wall line stops at the opening instead of closing it.
    // Before FindOpenings has run, nothing outside counts.
    if (u >= 0 && v >= 0 && u < m_W && v < m_H) return IsFloor(u, v);
    for (const Opening& o : m_Openings) {
        const s32 along = (o.m_Side == kNE || o.m_Side == kSW) ? u : v;
        const bool beyond = (o.m_Side == kNE && v == -1) || (o.m_Side == kSE && u == m_W) ||
                            (o.m_Side == kSW && v == m_H) || (o.m_Side == kNW && u == -1);
        if (beyond && along >= o.m_First && along < o.m_First + o.m_Width) return true;
    }
    return false;
}

std::vector<std::pair<s32, s32>> TileLayout::Marks(char mark) const {
    std::vector<std::pair<s32, s32>> out;
    for (s32 v = 0; v < m_H; ++v)
        for (s32 u = 0; u < m_W; ++u)
            if (At(u, v) == mark) out.emplace_back(u, v);
    return out;
}

Vek::Point2D_s32 CornerPoint(const Theme& theme, s32 u2, s32 v2) {
    // With 64 x 32 cells at scale 1, HalfW is 32 and HalfH is 16. The centre of cell (0, 0), half
    // cells (1, 1), lands on (0, 16) and that of (1, 0), half cells (3, 1), on (32, 32): one cell
    // along u moves by (32, 16).
    return Vek::Point2D_s32((u2 - v2) * theme.HalfW() / 2, (u2 + v2) * theme.HalfH() / 2);
}

bool LayOutTiles(Context& ctx, const Theme& theme, std::vector<TileLayout>& layouts) {
    bool ok = true;
    std::vector<std::pair<const TileSpec*, bool>> maps;
    for (const TileSpec& spec : theme.m_Tiles) {
        maps.emplace_back(&spec, false);
        if (spec.m_Mirror) maps.emplace_back(&spec, true);
    }
    for (auto [specPtr, mirrored] : maps) {
        const TileSpec& spec = *specPtr;
        TileLayout base;
        base.m_Spec = &spec;
        base.m_Name = spec.m_Name + (mirrored ? "_mirror" : "");
        base.m_Cells = spec.m_Map;
        base.m_H = s32(spec.m_Map.size());
        base.m_W = base.m_H ? s32(spec.m_Map[0].size()) : 0;
        // An opening may not reach a corner, so a side needs three cells to hold even one of width
        // 1. The width reads as 0 for an empty map, which is refused here before its rows are
        // used.
        if (base.m_W < 3 || base.m_H < 3) {
            ok = ctx.Error(spec.m_Where, "tile " + spec.m_Name + ": its map has less than 3 x 3 cells");
            continue;
        }
        // The width comes from the first row and At trusts it for all of them, so a shorter row
        // would be read past its end.
        if (std::any_of(spec.m_Map.begin(), spec.m_Map.end(), [&](const std::string& r) { return s32(r.size()) != base.m_W; })) {
            ok = ctx.Error(spec.m_Where, "tile " + spec.m_Name + ": the rows of its map differ in length");
            continue;
        }
        if (mirrored) {
            // Cell (u, v) moves to (v, u), so ne trades places with nw and se with sw. The theme
            // therefore needs connectors of the same widths on the traded sides as well.
            std::vector<std::string> swapped(size_t(base.m_W), std::string(size_t(base.m_H), ' '));
            for (s32 v = 0; v < base.m_H; ++v)
                for (s32 u = 0; u < base.m_W; ++u) swapped[size_t(u)][size_t(v)] = base.m_Cells[size_t(v)][size_t(u)];
            base.m_Cells = std::move(swapped);
            std::swap(base.m_W, base.m_H);
        }
        // The openings of the whole map, then one copy per kept set.
        TileLayout probe = base;
        Layouter finder(ctx, theme, probe);
        if (!finder.Run()) {
            ok = false;
            continue;
        }
        // A negative minimum means "openings all": the probe is the finished layout and takes the
        // full weight.
        if (spec.m_MinOpenings < 0) {
            probe.m_Weight = spec.m_Weight;
            layouts.push_back(std::move(probe));
            continue;
        }
        const std::vector<Opening> all = probe.m_Openings;
        const u32 n = u32(all.size());
        if (n > kMostOpenings) {
            ok = ctx.Error(spec.m_Where, "tile " + base.m_Name + ": 'openings' takes a map of at most " +
                                             std::to_string(kMostOpenings) + " openings");
            continue;
        }
        u32 made = 0;
        const size_t first = layouts.size();
        // Bit i of mask says whether all[i] stays open. Three openings with "openings 1-2" give 3
        // + 3 = 6 copies. The limit of 12 openings keeps this to 4096 masks, each accepted one
        // being a full layout.
        for (u32 mask = 0; mask < (1u << n); ++mask) {
            const s32 count = s32(__builtin_popcount(mask));
            if (count < spec.m_MinOpenings || count > spec.m_MaxOpenings) continue;
            TileLayout l = base;
            std::vector<Opening> kept;
            for (u32 i = 0; i < n; ++i) {
                const Opening& o = all[i];
                if (mask & (1u << i)) {
                    kept.push_back(o);
                    continue;
                }
                // Walls up a dropped opening by its edge cells only; floor behind them stays. The
                // new Layouter run then finds no opening there and picks pieces for these walls
                // like any others.
                for (s32 k = 0; k < o.m_Width; ++k) {
                    const bool alongU = o.m_Side == kNE || o.m_Side == kSW;
                    const s32 u = alongU ? o.m_First + k : (o.m_Side == kSE ? l.m_W - 1 : 0);
                    const s32 v = alongU ? (o.m_Side == kSW ? l.m_H - 1 : 0) : o.m_First + k;
                    l.m_Cells[size_t(v)][size_t(u)] = kWallCell;
                }
            }
            l.m_Name = base.m_Name + OpeningsName(kept);
            Layouter layouter(ctx, theme, l);
            ok &= layouter.Run();
            layouts.push_back(std::move(l));
            ++made;
        }
        if (made == 0)
            ok = ctx.Error(spec.m_Where, "tile " + base.m_Name + ": no set of its " + std::to_string(n) +
                                             " openings has the size asked for");
        // The copies share the tile's weight, so a map with many sets of openings is no likelier
        // as a whole than one with a single layout: weight 1 over 6 copies gives about 0.167 each.
        for (size_t i = first; i < layouts.size(); ++i) layouts[i].m_Weight = spec.m_Weight / f32(made);
    }
    // Checked at the very end because names are built from parts: a tile written as "hall_mirror"
    // can meet the mirrored form of "hall", and suffixes for openings can coincide.
    std::set<std::string> names;
    for (const TileLayout& l : layouts)
        if (!names.insert(l.m_Name).second) ok = ctx.Error(l.m_Spec->m_Where, "tile name " + l.m_Name + " comes twice");
    return ok;
}

bool ReadTheme(Context& ctx, const std::string& source, Theme& theme, std::vector<TileLayout>& layouts) {
    if (!ParseTheme(ctx, source, theme)) return false;
    // Kept in a variable so that the tiles are laid out, and their errors reported, even when the
    // connectors fail. The rule sets are checked only after both have passed.
    const bool connectors = CheckConnectors(ctx, theme);
    return LayOutTiles(ctx, theme, layouts) && connectors && CheckRuleSets(ctx, theme, layouts);
}

bool InRules(const TileLayout& layout, const RuleSpec& rules) {
    const std::vector<std::string>& names = layout.m_Spec->m_Rules;
    return names.empty() || std::find(names.begin(), names.end(), rules.m_Name) != names.end();
}

bool CheckConnectors(Context& ctx, const Theme& theme) {
    bool ok = true;
    for (const ConnectorSpec& c : theme.m_Connectors) {
        const ConnectorSpec* p = theme.FindConnector(c.m_Partner);
        if (!p) {
            ok = ctx.Error(c.m_Where, "connector " + c.m_Name + " has no partner: there is no connector " + c.m_Partner);
            continue;
        }
        if (p->m_Partner != c.m_Name)
            ok = ctx.Error(c.m_Where, "connector " + c.m_Name + " names " + p->m_Name + " as its partner, but " +
                                          p->m_Name + " names " + p->m_Partner);
        // (side + 2) % 4 is the opposite side: ne 0 and sw 2, se 1 and nw 3. The loop visits both
        // partners, so a mismatch between two that name each other is reported for each.
        if (p->m_Width != c.m_Width || p->m_Side != (c.m_Side + 2) % 4)
            ok = ctx.Error(c.m_Where, "connector " + c.m_Name + " and its partner " + p->m_Name +
                                          " are not of one width on opposite sides");
    }
    return ok;
}

bool CheckRuleSets(Context& ctx, const Theme& theme, const std::vector<TileLayout>& layouts) {
    bool ok = true;
    for (const TileSpec& t : theme.m_Tiles)
        for (const std::string& r : t.m_Rules)
            if (!theme.FindRules(r)) ok = ctx.Error(t.m_Where, "tile " + t.m_Name + " names no rule set " + r);
    for (const RuleSpec& rules : theme.m_Rules) {
        // Connectors are compared by address. That works because the openings and FindConnector
        // both point into the same theme's m_Connectors.
        std::set<const ConnectorSpec*> used, deadEnds;
        std::set<u8> functions;
        for (const TileLayout& l : layouts) {
            if (!InRules(l, rules)) continue;
            for (const Opening& o : l.m_Openings) used.insert(o.m_Connector);
            // An ordinary tile with a single opening can close off a passage. A tile with a
            // function does not count, even if it has just one opening.
            if (l.m_Spec->m_FunctionKind == 0 && l.m_Openings.size() == 1) deadEnds.insert(l.m_Openings[0].m_Connector);
            if (l.m_Spec->m_FunctionKind == 10) functions.insert(l.m_Spec->m_Functions.begin(), l.m_Spec->m_Functions.end());
            else if (l.m_Spec->m_FunctionKind != 0) functions.insert(l.m_Spec->m_FunctionKind);
        }
        if (used.empty()) ok = ctx.Error(rules.m_Where, "rule set " + rules.m_Name + " has no tiles");
        for (const ConnectorSpec* c : used) {
            const ConnectorSpec* p = theme.FindConnector(c->m_Partner);
            // A connector c is closed by a tile that has c's partner as its only opening, hence
            // the lookup by p. A missing partner is passed over, as CheckConnectors reports it.
            if (p && !deadEnds.count(p))
                ok = ctx.Error(rules.m_Where, "rule set " + rules.m_Name + ": connector " + c->m_Name +
                                                  " has no dead end (no ordinary tile whose only opening is " +
                                                  p->m_Name + ")");
        }
        for (u8 f : rules.m_Functions)
            if (!functions.count(f))
                ok = ctx.Error(rules.m_Where, "rule set " + rules.m_Name + " lists function " + std::to_string(f) +
                                                  ", which none of its tiles has");
        if (!rules.Has(1) && !rules.Has(3))
            ok = ctx.Error(rules.m_Where, "rule set " + rules.m_Name + " lists no start function (1 or 3)");
    }
    return ok;
}

}  // namespace VekContent::Tileset
