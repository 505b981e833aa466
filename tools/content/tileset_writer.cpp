// The tileset of a theme: its pieces baked into the layer texture, the
// tileset's tree written through the engine's object writer, then read back
// and levels of every rule set generated from what was written.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/generation/kry_generation_startup.h"
#include "game/generation/kry_game_elements.h"
#include "game/generation/kry_geom_element.h"
#include "game/generation/kry_group_element.h"
#include "game/generation/kry_level_plan.h"
#include "game/generation/kry_prefab.h"
#include "game/generation/kry_prefab_inst_element.h"
#include "game/generation/kry_prop_elements.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_random_tile.h"
#include "game/generation/kry_room_elements.h"
#include "game/generation/kry_ref_point_element.h"
#include "game/generation/kry_sprite_element.h"
#include "game/generation/kry_tileset.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/objects/kry_object_art.h"
#include "game/quests/kry_archdemon_undead.h"
#include "game/quests/kry_quest_finale.h"
#include "game/quests/kry_shard_flight.h"
#include "game/spells/kry_hell_objects.h"
#include "tools/content/game_data_source.h"
#include "tools/content/texture_source.h"
#include "tools/content/tileset_model.h"
#include "tools/content/tileset_source.h"
#include "tools/content/validation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace VekContent {

namespace {

using namespace Tileset;
using Vek::Point2D_s32;
using Vek::RefPtr;

// Drawing layers of the pieces: floor, what lies on it, and the two halves
// of what stands (walls, lamps), which the level sorts with its objects.
constexpr u8 kFloorLayer = 1, kFloorOverLayer = 2, kFrontSortLayer = 7, kBackSortLayer = 8;
// The glow's picture, stretched over the light's radius.
constexpr s32 kGlowW = 128, kGlowH = 64;
// The first sprite of a theme's texture. The levels' colour variants
// recolour fixed sets of sprite numbers below it; there those numbers hold
// nothing, so the art keeps its colours.
constexpr s32 kFirstSprite = 1000;

// The sprites of the theme's texture, numbered as the sheet gets them.
class Sheet {
public:
    explicit Sheet(const Theme& theme) : m_Theme(theme) {}

    // The whole piece, for what lies flat.
    s32 Flat(s32 piece) {
        auto it = m_Flat.find(piece);
        if (it != m_Flat.end()) return it->second;
        const Piece& p = m_Theme.m_Pieces.at(piece);
        return m_Flat[piece] = Add(p.m_W, p.m_H, p.m_HotX, p.m_HotY, Image(p, p.m_Y, p.m_H, p.m_Fade));
    }
    // The upper and the lower half of a standing piece, drawn at one anchor.
    std::pair<s32, s32> Standing(s32 piece) {
        auto it = m_Standing.find(piece);
        if (it != m_Standing.end()) return it->second;
        const Piece& p = m_Theme.m_Pieces.at(piece);
        const s32 upper = std::max(1, p.m_H / 2), lower = p.m_H - upper;
        std::pair<s32, s32> n;
        n.first = Add(p.m_W, upper, p.m_HotX, p.m_HotY, Image(p, p.m_Y, upper, std::min(p.m_Fade, upper)));
        n.second = lower > 0 ? Add(p.m_W, lower, p.m_HotX, p.m_HotY - upper,
                                   Image(p, p.m_Y + upper, lower, p.m_Fade - upper))
                             : 0;
        return m_Standing[piece] = n;
    }
    // The whole piece at the theme's scale, for objects that draw their
    // sprites unscaled.
    s32 Scaled(s32 piece) {
        auto it = m_Scaled.find(piece);
        if (it != m_Scaled.end()) return it->second;
        const Piece& p = m_Theme.m_Pieces.at(piece);
        const s32 s = m_Theme.m_Scale;
        return m_Scaled[piece] = Add(p.m_W * s, p.m_H * s, p.m_HotX * s, p.m_HotY * s, Image(p, p.m_Y, p.m_H, p.m_Fade));
    }
    s32 Glow(u32 color) {
        char layer[32];
        std::snprintf(layer, sizeof layer, "radial %08X", color);
        return Add(kGlowW, kGlowH, kGlowW / 2, kGlowH / 2, layer);
    }
    std::string Text() const {
        std::string images;
        for (size_t i = 0; i < m_Theme.m_ArtImages.size(); ++i)
            images += "image art" + std::to_string(i) + " " + m_Theme.m_ArtImages[i].string() + "\n";
        return "width 1024\ncount " + std::to_string(m_Count) + "\n" + images + "filler 1 1 : fill 00000000\n" + m_Lines;
    }

private:
    std::string Image(const Piece& p, s32 y, s32 h, s32 fade) const {
        char tint[16];
        std::snprintf(tint, sizeof tint, " %08X", m_Theme.m_Tint);
        return "image art" + std::to_string(p.m_Image) + " " + std::to_string(p.m_X) + " " + std::to_string(y) + " " + std::to_string(p.m_W) + " " +
               std::to_string(h) + tint + (p.m_Clear >= 0 ? " | clear " + std::to_string(p.m_Clear) : std::string()) +
               (fade > 0 ? " | fade " + std::to_string(fade) : std::string());
    }
    s32 Add(s32 w, s32 h, s32 hotX, s32 hotY, const std::string& layer) {
        const s32 n = m_Count++;
        m_Lines += std::to_string(n) + " " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(hotX) +
                   " " + std::to_string(hotY) + " : " + layer + "\n";
        return n;
    }

    const Theme& m_Theme;
    s32 m_Count = kFirstSprite;
    std::string m_Lines;
    std::map<s32, s32> m_Flat, m_Scaled;
    std::map<s32, std::pair<s32, s32>> m_Standing;
};

template <class T>
T* Insert(Vek::Object* owner, T* child, VekGroup group) {
    owner->InsertObject(child, group, 1);
    return child;
}

class Writer {
public:
    Writer(Context& ctx, const Theme& theme, const std::vector<TileLayout>& layouts)
        : m_Ctx(ctx), m_Theme(theme), m_Layouts(layouts), m_Sheet(theme) {}

    // The pieces' sprites are numbered while the tree is made; the sheet is
    // written after it, the texture set on the tree last.
    RefPtr<KryTileset> Make(const VekString& entry) {
        m_Tileset = new KryTileset(entry);
        m_Tileset->m_SubTileStride = Point2D_s32(m_Theme.HalfW(), m_Theme.HalfH());
        m_Tileset->m_AmbientLight = Vek::Color(m_Theme.m_Ambient);
        m_Tileset->m_FootstepColorDark = Vek::Color(m_Theme.m_FootDark);
        m_Tileset->m_FootstepColorGold = Vek::Color(m_Theme.m_FootGold);
        MakePrefabs();
        for (const ConnectorSpec& c : m_Theme.m_Connectors)
            m_Connectors[c.m_Name] = Insert(m_Tileset.Get(), new KryConnector(c.m_Name), KryTileset::kConnectorsGroup);
        for (const ConnectorSpec& c : m_Theme.m_Connectors)
            m_Connectors[c.m_Name]->SetOtherSideConnector(m_Connectors[c.m_Partner]);
        for (const TileLayout& l : m_Layouts) MakeTemplate(l);
        for (const RuleSpec& r : m_Theme.m_Rules) MakeRules(r);
        return m_Ok ? m_Tileset : RefPtr<KryTileset>();
    }

    bool BakeTexture(const std::string& source) {
        if (!BuildSpriteSheetText(m_Ctx, m_Theme.m_Texture, m_Sheet.Text(), source)) return false;
        RefPtr<Vek::Texture> texture(Vek::TextureManager::Get()->GetResource(m_Theme.m_Texture, true));
        if (texture) texture->Release();
        if (!texture || texture->GetSpriteCount() < 2)
            return m_Ctx.Error(source, "its texture " + m_Theme.m_Texture + " does not load");
        for (u32 layer = 0; layer < KryTileset::kLayerCount; ++layer) m_Tileset->SetLayerTexture(layer, texture.Get());
        if (!m_Theme.m_Background.empty()) {
            RefPtr<Vek::Texture> background(Vek::TextureManager::Get()->GetResource(m_Theme.m_Background, true));
            if (background) background->Release();
            if (!background) return m_Ctx.Error(source, "its background " + m_Theme.m_Background + " does not load");
            m_Tileset->SetBackgroundTexture(background.Get());
        }
        for (KryTilesetElement* e : m_Textured) {
            if (auto* door = Vek::VekCast<KryDoorElement>(e)) door->SetSpriteTexture(texture.Get());
            if (auto* entrance = Vek::VekCast<KryEntranceElement>(e)) entrance->SetSpriteTexture(texture.Get());
            if (auto* sp = Vek::VekCast<KrySpritePropElement>(e)) sp->SetTexture(texture.Get());
        }
        return true;
    }

private:
    bool Fail(const std::string& where, const std::string& what) { return m_Ok = m_Ctx.Error(where, what); }

    KrySpriteElement* Sprite(s32 sprite, u8 layer, Point2D_s32 at = {}, f32 sx = 0, f32 sy = 0) {
        auto* s = new KrySpriteElement("sprite");
        s->m_SpriteId = u32(sprite);
        s->m_Layer = layer;
        s->m_Position = at;
        s->m_Scale = Vek::Point2D_f32(sx > 0 ? sx : f32(m_Theme.m_Scale), sy > 0 ? sy : f32(m_Theme.m_Scale));
        return s;
    }
    // A standing piece: its two halves in the two sorted layers.
    KryGroupElement* StandingPiece(s32 piece, Point2D_s32 at = {}) {
        auto* g = new KryGroupElement("piece_" + std::to_string(piece));
        const auto [upper, lower] = m_Sheet.Standing(piece);
        Insert(g, Sprite(upper, kBackSortLayer, at), KryGroupElement::kElementsGroup);
        if (lower) Insert(g, Sprite(lower, kFrontSortLayer, at), KryGroupElement::kElementsGroup);
        return g;
    }
    // One of the choices by weight; each made by make(piece).
    template <class Make>
    KryElementRandomizer* Randomizer(const char* name, const std::vector<Choice>& choices, Make&& make) {
        auto* r = new KryElementRandomizer(name);
        for (const Choice& c : choices) {
            KryTilesetElement* e = make(c.m_Piece);
            e->m_Weight = c.m_Weight;
            Insert(r, e, KryGroupElement::kElementsGroup);
        }
        return r;
    }
    KryPrefab* Prefab(const std::string& name, VekGroup group) {
        return Insert(m_Tileset.Get(), new KryPrefab(name), group);
    }

    void MakePrefabs() {
        m_Floor = Prefab("floor", KryTileset::kPrefabsFloorGroup);
        Insert(m_Floor, Randomizer("floor", m_Theme.m_Floor, [this](s32 p) { return Sprite(m_Sheet.Flat(p), kFloorLayer); }),
               KryPrefab::kElementsGroup);
        if (!m_Theme.m_Decor.empty()) {
            auto* decor = new KryGroupElement("decor");
            decor->m_Weight = m_Theme.m_DecorChance;
            Insert(decor, Randomizer("decor", m_Theme.m_Decor, [this](s32 p) { return Sprite(m_Sheet.Flat(p), kFloorOverLayer); }),
                   KryGroupElement::kElementsGroup);
            Insert(m_Floor, decor, KryPrefab::kElementsGroup);
        }
        std::set<std::string> keys;
        for (const TileLayout& l : m_Layouts)
            for (const WallCell& w : l.m_WallCells) keys.insert(w.m_Key);
        for (const std::string& key : keys) {
            if (m_Theme.m_Walls.at(key).front().m_Piece == 0) continue;
            KryPrefab* wall = Prefab("wall_" + (key == "*" ? std::string("any") : key), KryTileset::kPrefabsWallsGroup);
            Insert(wall, Randomizer("wall", m_Theme.m_Walls.at(key), [this](s32 p) { return StandingPiece(p); }),
                   KryPrefab::kElementsGroup);
            m_Walls[key] = wall;
        }
        if (m_Theme.m_Light.m_Set) {
            const LightSpec& light = m_Theme.m_Light;
            m_Lamp = Prefab("lamp", KryTileset::kPrefabsMiscGroup);
            Insert(m_Lamp, StandingPiece(light.m_Piece), KryPrefab::kElementsGroup);
            const f32 sx = 2.0f * light.m_Radius * f32(m_Theme.HalfW()) * 2 / kGlowW;
            const f32 sy = 2.0f * light.m_Radius * f32(m_Theme.HalfH()) * 2 / kGlowH;
            Insert(m_Lamp, Sprite(m_Sheet.Glow(light.m_Glow), kFloorOverLayer, {}, sx, sy), KryPrefab::kElementsGroup);
        }
    }

    KryPrefabInstElement* Instance(KryPrefab* prefab, Point2D_s32 at, s32 columns = 1, s32 rows = 1) {
        auto* inst = new KryPrefabInstElement(prefab->GetName() + "_inst");
        inst->m_Position = at;
        inst->SetRepeat(columns, rows);
        inst->SetPrefab(prefab);
        return inst;
    }

    // The direction (16 sectors) from a cell towards the tile's hub, as the level sees it.
    u8 TowardsHub(const TileLayout& l, s32 u, s32 v) const {
        const Point2D_s32 a = CellCentre(m_Theme, u, v), b = CellCentre(m_Theme, l.m_HubU, l.m_HubV);
        const f32 scale = f32(m_Theme.HalfW()) / f32(m_Theme.HalfH());
        return Kry::GetDirectionSector16FromDelta(f32(b.m_X - a.m_X), f32(b.m_Y - a.m_Y) * scale);
    }
    KryRefPointElement* RefPoint(const TileLayout& l, s32 u, s32 v) const {
        auto* r = new KryRefPointElement("ref");
        r->m_Position = CellCentre(m_Theme, u, v);
        r->SetDir(TowardsHub(l, u, v));
        return r;
    }

    // The polygon of an element that is clicked by one, or null.
    static std::vector<Point2D_s32>* PolygonOf(KryTilesetElement* e) {
        if (auto* w = dynamic_cast<KryArenaWallElement*>(e)) return &w->m_Polygon;
        if (auto* d = Vek::VekCast<KryDoorElement>(e)) return &d->m_Polygon;
        if (auto* s = dynamic_cast<KryStairsElement*>(e)) return &s->m_Polygon;
        if (auto* c = Vek::VekCast<KryCookDoorCtrlElement>(e)) return &c->m_Polygon;
        return nullptr;
    }

    // Points "DX,DY" (tileset units from the element) or cell marks (the
    // cell's centre), at least three, relative to the element at pos.
    bool ParseOutline(const TileLayout& l, Point2D_s32 pos, const std::string& text,
                      std::vector<Point2D_s32>& out) const {
        std::vector<Point2D_s32> points;
        std::istringstream in(text);
        for (std::string token; in >> token;) {
            const size_t comma = token.find(',');
            s32 dx = 0, dy = 0;
            if (comma != std::string::npos) {
                if (!ParseInt(token.substr(0, comma), dx) || !ParseInt(token.substr(comma + 1), dy)) return false;
                if (std::abs(dx) > kMaxOutlineReach || std::abs(dy) > kMaxOutlineReach) return false;
            } else {
                const std::vector<std::pair<s32, s32>> cells =
                    token.size() == 1 ? l.Marks(token[0]) : std::vector<std::pair<s32, s32>>();
                if (cells.empty()) return false;
                const Point2D_s32 c = CellCentre(m_Theme, cells[0].first, cells[0].second);
                dx = c.m_X - pos.m_X;
                dy = c.m_Y - pos.m_Y;
            }
            points.emplace_back(dx, dy);
        }
        if (points.size() < 3) return false;
        out = std::move(points);
        return true;
    }
    // An outline point lies within a tile's reach of its element.
    static constexpr s32 kMaxOutlineReach = 100000;

    // A statement's element, or null (with the error reported).
    KryTilesetElement* StatementElement(const TileLayout& l, const std::vector<std::string>& t, size_t at,
                                        const std::string& where) {
        if (t.size() < at + 4 || t[at + 2] != "at")
            return Fail(where, t[at] + " needs 'at MARK'"), nullptr;
        const std::string& mark = t[at + 3];
        Point2D_s32 pos;
        s32 side = -1;
        for (s32 s = 0; s < 4; ++s)
            if (mark == SideName(s)) side = s;
        if (side >= 0) {
            // The middle of the opening on that side; a copy with that opening walled up has no such element.
            size_t i = 0;
            while (i < l.m_Openings.size() && l.m_Openings[i].m_Side != side) ++i;
            if (i == l.m_Openings.size()) return nullptr;
            pos = l.m_PathPoints[i + 1];
        } else {
            std::vector<std::pair<s32, s32>> cells;
            if (mark.size() == 1) cells = l.Marks(mark[0]);
            if (cells.empty()) return Fail(where, "tile " + l.m_Name + " has no cell " + mark), nullptr;
            pos = CellCentre(m_Theme, cells[0].first, cells[0].second);
        }
        // An offset in tileset units may follow the mark.
        std::vector<std::string> rest(t.begin() + std::ptrdiff_t(at + 4), t.end());
        const size_t comma = rest.empty() ? std::string::npos : rest[0].find(',');
        s32 dx = 0, dy = 0;
        if (comma != std::string::npos && ParseInt(rest[0].substr(0, comma), dx) && ParseInt(rest[0].substr(comma + 1), dy)) {
            pos = Point2D_s32(pos.m_X + dx, pos.m_Y + dy);
            rest.erase(rest.begin());
        }
        if (t[at] == "sprite") {
            s32 piece = 0;
            if (!ParseInt(t[at + 1], piece) || !m_Theme.m_Pieces.count(piece))
                return Fail(where, "the art has no piece " + t[at + 1]), nullptr;
            if (rest.size() == 1 && rest[0] == "standing") return StandingPiece(piece, pos);
            s32 layer = kFloorOverLayer;
            if (!rest.empty() && !(rest.size() == 2 && rest[0] == "layer" && ParseInt(rest[1], layer) && layer >= 0 &&
                                   layer < s32(KryTileset::kLayerCount)))
                return Fail(where, "sprite PIECE at MARK [DX,DY] [layer N | standing]"), nullptr;
            return Sprite(m_Sheet.Flat(piece), u8(layer), pos);
        }
        // element CLASS at MARK ["PROPERTY" VALUE]...
        Vek::Class* cls = Vek::Class::FindClass(t[at + 1]);
        RefPtr<Vek::RefObj> made(cls ? cls->CreateObject(t[at + 1]) : nullptr);
        RefPtr<KryTilesetElement> element(Vek::VekCast<KryTilesetElement>(made.Get()));
        if (!element) return Fail(where, t[at + 1] + " is no tileset element class"), nullptr;
        char position[64];
        std::snprintf(position, sizeof position, "%d, %d", pos.m_X, pos.m_Y);
        std::vector<std::pair<std::string, std::string>> props{{"Position", position}};
        if (rest.size() % 2) return Fail(where, "a property has no value"), nullptr;
        // "piece:N" stands for the sprite of the art's piece N in the theme's
        // texture, which then becomes the element's sprite texture.
        s32 closedPiece = 0;
        bool textured = false;
        for (size_t i = 0; i + 1 < rest.size(); i += 2) {
            std::string value = rest[i + 1];
            // "cell:M" is the centre of the tile's cell M, "offset:M" the way
            // from the element to it.
            const bool absolute = value.rfind("cell:", 0) == 0, relative = value.rfind("offset:", 0) == 0;
            if (absolute || relative) {
                const std::string name = value.substr(absolute ? 5 : 7);
                const std::vector<std::pair<s32, s32>> cells =
                    name.size() == 1 ? l.Marks(name[0]) : std::vector<std::pair<s32, s32>>();
                if (cells.empty()) return Fail(where, "tile " + l.m_Name + " has no cell " + name), nullptr;
                Point2D_s32 c = CellCentre(m_Theme, cells[0].first, cells[0].second);
                if (relative) c = Point2D_s32(c.m_X - pos.m_X, c.m_Y - pos.m_Y);
                value = std::to_string(c.m_X) + ", " + std::to_string(c.m_Y);
            }
            if (value.rfind("piece:", 0) == 0) {
                s32 piece = 0;
                if (!ParseInt(value.substr(6), piece) || !m_Theme.m_Pieces.count(piece))
                    return Fail(where, "the art has no piece " + value.substr(6)), nullptr;
                if (rest[i] == "Closed Door Sprite") closedPiece = piece;
                value = std::to_string(m_Sheet.Scaled(piece));
                textured = true;
            }
            props.emplace_back(rest[i], value);
        }
        // "outline" is the polygon the element is clicked by, not a property.
        std::vector<Point2D_s32>* polygon = PolygonOf(element.Get());
        for (auto p = props.begin(); p != props.end();) {
            if (p->first != "outline") {
                ++p;
                continue;
            }
            if (!polygon) return Fail(where, t[at + 1] + " has no outline"), nullptr;
            if (!ParseOutline(l, pos, p->second, *polygon))
                return Fail(where, "an outline is three or more points DX,DY or cells: " + p->second), nullptr;
            p = props.erase(p);
        }
        for (const auto& [name, value] : props) {
            Vek::ValueProperty* prop = FindValueProperty(element.Get(), name);
            if (!prop && name == "Position") continue;
            // A sprite prop's list gains a sprite of the theme's texture.
            if (auto* sp = Vek::VekCast<KrySpritePropElement>(element.Get()); sp && name == "Sprite") {
                s32 sprite = 0;
                if (!ParseInt(value, sprite) || sprite < 0)
                    return Fail(where, t[at + 1] + " \"Sprite\" takes piece:N"), nullptr;
                sp->m_Sprites.push_back(u32(sprite));
                continue;
            }
            // A hierarchy or an effect is named by its entry, built before the tileset.
            const bool hierarchy = prop && prop->m_ValueClass == Vek::HierHierarchy::StaticGetClass();
            if (hierarchy || (prop && prop->m_ValueClass == Vek::ParticleEffect::StaticGetClass())) {
                void* resource = nullptr;
                if (hierarchy)
                    resource = Vek::HierarchyManager::Get()->GetHierarchy(VekString(value), false);
                else
                    resource = Vek::EffectManager::Get()->GetEffect(VekString(value), false);
                auto* pointer = dynamic_cast<Vek::TypedValueProperty<void*>*>(prop);
                if (!resource || !pointer || !pointer->SetValue(element.Get(), resource))
                    return Fail(where, t[at + 1] + " \"" + name + "\": the package has no " + value), nullptr;
                continue;
            }
            if (!prop || !prop->SetValueString(element.Get(), value))
                return Fail(where, t[at + 1] + " does not take \"" + name + "\" " + value), nullptr;
        }
        // Entrances, portal statues and doors are hit through their outline:
        // two cells' floor diamond around them, or the rectangle of the closed
        // door's picture.
        const s32 hw = 2 * m_Theme.HalfW(), hh = 2 * m_Theme.HalfH();
        const std::vector<Point2D_s32> outline{{-hw, 0}, {0, -hh}, {hw, 0}, {0, hh}};
        if (auto* e = dynamic_cast<KryStairsElement*>(element.Get()); e && e->m_Polygon.empty()) e->m_Polygon = outline;
        if (auto* e = Vek::VekCast<KryDoorElement>(element.Get())) m_TileDoors.push_back(e);
        if (auto* e = Vek::VekCast<KryDoorElement>(element.Get()); e && e->m_Polygon.empty()) {
            e->m_Polygon = outline;
            if (closedPiece) {
                const Piece& p = m_Theme.m_Pieces.at(closedPiece);
                const s32 s = m_Theme.m_Scale, x0 = e->m_ClosedPos.m_X - p.m_HotX * s,
                          y0 = e->m_ClosedPos.m_Y - p.m_HotY * s;
                e->m_Polygon = {{x0, y0}, {x0 + p.m_W * s, y0}, {x0 + p.m_W * s, y0 + p.m_H * s}, {x0, y0 + p.m_H * s}};
            }
        }
        if (textured) m_Textured.push_back(element.Get());
        m_Made.push_back(element);
        return element.Get();
    }

    void MakeTemplate(const TileLayout& l) {
        const TileSpec& spec = *l.m_Spec;
        auto* tile = Insert(m_Tileset.Get(), new KryTileTemplate(l.m_Name), KryTileset::kTemplatesGroup);
        tile->m_FunctionKind = spec.m_FunctionKind;
        // The tile's rectangle, an eighth of a cell inside its edges.
        const f64 e = 0.125, hx = m_Theme.HalfW(), hy = m_Theme.HalfH();
        for (auto [u, v] : {std::pair{e, e}, {l.m_W - e, e}, {l.m_W - e, l.m_H - e}, {e, l.m_H - e}})
            tile->m_Outline.emplace_back(s32(std::lround((u - v) * hx)), s32(std::lround((u + v) * hy)));
        for (size_t i = 0; i < l.m_Openings.size(); ++i)
            Insert(tile, Instance(m_Connectors.at(l.m_Openings[i].m_Connector->m_Name), l.m_PathPoints[i + 1]),
                   KryTileTemplate::kConnectorsGroup);
        auto add = [tile](KryTilesetElement* e) { Insert(tile, e, KryPrefab::kElementsGroup); };
        for (const FloorRect& r : l.m_FloorRects) add(Instance(m_Floor, CellCentre(m_Theme, r.m_U, r.m_V), r.m_W, r.m_H));
        for (const WallCell& w : l.m_WallCells)
            if (m_Walls.count(w.m_Key)) add(Instance(m_Walls.at(w.m_Key), CellCentre(m_Theme, w.m_U, w.m_V)));
        for (auto [u, v] : l.m_Lamps) add(Instance(m_Lamp, CellCentre(m_Theme, u, v)));
        for (const WallLine& w : l.m_WallLines) {
            auto* g = new KryGeomElement("walls");
            g->m_GeomFunction = KryGeomElement::kWalls;
            g->m_Points = w.m_Points;
            g->m_ClosedPoly = w.m_Closed;
            add(g);
        }
        for (auto [u, v] : l.Marks(kRefCell)) add(RefPoint(l, u, v));
        // Function spots: the '@' cells, or the hub.
        std::vector<std::pair<s32, s32>> spots = l.Marks(kFunctionCell);
        if (spots.empty()) spots.emplace_back(l.m_HubU, l.m_HubV);
        std::map<u8, KryGroupElement*> groups;
        if (spec.m_FunctionKind == KryTileTemplate::kListedFunctions) {
            for (u8 f : spec.m_Functions) {
                auto* fn = Insert(tile, new KryTileFunction("function_" + std::to_string(f)), KryTileTemplate::kFunctionsGroup);
                fn->m_Function = f;
                for (auto [u, v] : spots) Insert(fn, RefPoint(l, u, v), KryGroupElement::kElementsGroup);
                groups[f] = fn;
            }
        } else if (spec.m_FunctionKind != 0) {
            for (auto [u, v] : spots) add(RefPoint(l, u, v));
        }
        for (const Statement& s : spec.m_Statements) {
            const std::vector<std::string>& t = s.m_Tokens;
            if (t[0] != "for") {
                if (KryTilesetElement* e = StatementElement(l, t, 0, s.m_Where)) add(e);
                continue;
            }
            if (t.size() < 2) {
                Fail(s.m_Where, "for F[,F...] STATEMENT");
                continue;
            }
            std::istringstream list(t[1]);
            for (std::string f; std::getline(list, f, ',');) {
                s32 n = 0;
                if (!ParseInt(f, n) || n < 1 || n > 255 ||
                    (spec.m_FunctionKind == 10 ? !groups.count(u8(n)) : spec.m_FunctionKind != n)) {
                    Fail(s.m_Where, "tile " + l.m_Name + " has no function " + f);
                    continue;
                }
                if (KryTilesetElement* e = StatementElement(l, t, 2, s.m_Where)) {
                    if (spec.m_FunctionKind == 10)
                        Insert(groups.at(u8(n)), e, KryGroupElement::kElementsGroup);
                    else
                        add(e);
                }
            }
        }
        MakePath(l, add);
        m_Templates[l.m_Name] = tile;
    }

    // The path from the hub to the middle of every opening. A door cuts it
    // where its two nodes lie on it (within half a cell's height; the cut is
    // the nearest point of the path): what lies between them goes, so that
    // only the door joins its sides.
    template <class Add>
    void MakePath(const TileLayout& l, Add&& add) {
        typedef std::pair<Point2D_s32, Point2D_s32> Segment;
        std::vector<Segment> segments;
        for (size_t i = 1; i < l.m_PathPoints.size(); ++i) segments.emplace_back(l.m_PathPoints[0], l.m_PathPoints[i]);
        // Where p lies along a segment (0 at its start, 1 at its end), or -1 off it.
        const f64 near = m_Theme.HalfH();
        auto along = [near](const Segment& g, Point2D_s32 p) {
            const f64 ex = g.second.m_X - g.first.m_X, ey = g.second.m_Y - g.first.m_Y, l2 = ex * ex + ey * ey;
            if (l2 <= 0) return p == g.first ? 0.0 : -1.0;
            const f64 t = ((p.m_X - g.first.m_X) * ex + (p.m_Y - g.first.m_Y) * ey) / l2;
            const f64 dx = g.first.m_X + t * ex - p.m_X, dy = g.first.m_Y + t * ey - p.m_Y;
            return t >= 0 && t <= 1 && dx * dx + dy * dy <= near * near ? t : -1.0;
        };
        auto at = [](const Segment& g, f64 t) {
            return Point2D_s32(s32(std::lround(g.first.m_X + t * (g.second.m_X - g.first.m_X))),
                               s32(std::lround(g.first.m_Y + t * (g.second.m_Y - g.first.m_Y))));
        };
        for (const KryDoorElement* door : m_TileDoors) {
            Point2D_s32 nodes[2];
            s32 on[2] = {-1, -1};
            for (int k = 0; k < 2; ++k) {
                const Point2D_s32 o = k == 0 ? door->m_DoorSideNodeOffset : door->m_PassageSideNodeOffset;
                const Point2D_s32 p(door->m_Position.m_X + o.m_X, door->m_Position.m_Y + o.m_Y);
                for (size_t i = 0; i < segments.size() && on[k] < 0; ++i)
                    if (const f64 t = along(segments[i], p); t >= 0) {
                        on[k] = s32(i);
                        nodes[k] = at(segments[i], t);
                    }
            }
            if (on[0] < 0 || on[1] < 0) {
                Fail(l.m_Spec->m_Where, "tile " + l.m_Name + ": a door's node lies off the tile's path");
                continue;
            }
            std::vector<Segment> kept;
            for (size_t i = 0; i < segments.size(); ++i) {
                const Segment& g = segments[i];
                if (s32(i) != on[0] && s32(i) != on[1]) {
                    kept.push_back(g);
                } else if (on[0] == on[1]) {
                    // Both nodes on it: the stretch between them goes.
                    const bool first = along(g, nodes[0]) <= along(g, nodes[1]);
                    kept.emplace_back(g.first, nodes[first ? 0 : 1]);
                    kept.emplace_back(nodes[first ? 1 : 0], g.second);
                } else {
                    // One node on it: the part towards the door goes.
                    const Point2D_s32 p = nodes[s32(i) == on[0] ? 0 : 1];
                    const f64 ex = g.second.m_X - g.first.m_X, ey = g.second.m_Y - g.first.m_Y;
                    const f64 towardsDoor = (door->m_Position.m_X - p.m_X) * ex + (door->m_Position.m_Y - p.m_Y) * ey;
                    kept.push_back(towardsDoor > 0 ? Segment(g.first, p) : Segment(p, g.second));
                }
            }
            segments.clear();
            for (const Segment& g : kept)
                if (g.first != g.second) segments.push_back(g);
        }
        m_TileDoors.clear();
        for (const Segment& g : segments) {
            auto* e = new KryGeomElement("path");
            e->m_GeomFunction = KryGeomElement::kPath;
            e->m_Points = {g.first, g.second};
            add(e);
        }
    }

    void MakeRules(const RuleSpec& r) {
        auto* rules = Insert(m_Tileset.Get(), new KryRandomRuleSet(r.m_Name), KryTileset::kGeneratorsGroup);
        rules->m_StartModNorm = r.m_Start;
        rules->m_EndModNorm = r.m_End;
        rules->m_SarcophagusMultiplier = r.m_Sarcophagi;
        for (const TileLayout& l : m_Layouts) {
            if (!InRules(l, r)) continue;
            auto* tile = Insert(rules, new KryRandomTile(l.m_Name), KryRandomRuleSet::kTilesGroup);
            tile->SetTileTemplate(m_Templates.at(l.m_Name));
            tile->m_Weight = l.m_Weight;
        }
    }

    Context& m_Ctx;
    const Theme& m_Theme;
    const std::vector<TileLayout>& m_Layouts;
    Sheet m_Sheet;
    RefPtr<KryTileset> m_Tileset;
    KryPrefab* m_Floor = nullptr;
    KryPrefab* m_Lamp = nullptr;
    std::map<std::string, KryPrefab*> m_Walls;
    std::map<std::string, KryConnector*> m_Connectors;
    std::map<std::string, KryTileTemplate*> m_Templates;
    // Elements made by class, held until the tree holds them.
    std::vector<RefPtr<KryTilesetElement>> m_Made;
    // Those of them that draw sprites of the theme's texture.
    std::vector<KryTilesetElement*> m_Textured;
    // The doors of the tile being made.
    std::vector<const KryDoorElement*> m_TileDoors;
    bool m_Ok = true;
};

std::string Save(Vek::Object* root) {
    RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    Vek::BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(root)) return std::string();
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

RefPtr<KryTileset> Load(const VekString& entry, const std::string& bytes) {
    RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    Vek::BasicSerializator ser(file.Get(), false);
    RefPtr<Vek::Object> root(ser.LoadHierarchy(nullptr, true, false));
    if (root) root->Release();
    RefPtr<KryTileset> tileset(Vek::VekCast<KryTileset>(root.Get()));
    if (tileset) tileset->SetName(entry);
    return ser.HadLoadErrors() ? RefPtr<KryTileset>() : tileset;
}

// The generator's own warnings of attempts that it retries, and those of a
// level made without the game's packages (which hold the dungeon's textures).
bool IsExpectedWhileGenerating(const std::string& line) {
    for (const char* part : {"Map Generation failed", "Map generation failed", "Map generation warning",
                             "textures\\dungeon.tex", "textures\\gui_kry.tex"})
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The parameters of a level of the check: the seed spreads them over the
// rule set's functions, the path lengths and the counts of function rooms.
KryMapGenParams CheckParams(const Theme& theme, const RuleSpec& r, u32 seed) {
    auto pick = [&r](std::initializer_list<u8> from, u32 n) {
        std::vector<u8> have;
        for (u8 f : from)
            if (r.Has(f)) have.push_back(f);
        return have.empty() ? u8(0) : have[n % have.size()];
    };
    KryMapGenParams p;
    const f64 spread = std::fmod(seed * 0.6180339887, 1.0);
    const f32 low = r.m_CheckPathMin > 0 ? r.m_CheckPathMin : theme.m_CheckPathMin;
    const f32 high = r.m_CheckPathMin > 0 ? r.m_CheckPathMax : theme.m_CheckPathMax;
    p.m_RequestedPathLength = f32(low + (high - low) * spread);
    p.m_BuildMod = f32(seed % 11) / 10.0f;
    p.m_StartFunction = pick({1, 3}, seed);
    p.m_ExitFunction = pick({4, 2, 9}, seed / 2);
    p.m_FinalLevel = p.m_ExitFunction == 9 && r.Has(8);
    p.m_SarcophagusCount = r.Has(5) ? u8(seed % 4) : 0;
    p.m_StandCountA = r.Has(6) ? u8(seed % 3) : 0;
    p.m_StandCountB = r.Has(7) ? u8(seed / 3 % 2) : 0;
    p.m_SpecialTile = r.Has(11) && seed % 5 == 0;
    p.m_EventTile = r.Has(12) && seed % 3 == 0;
    return p;
}

// A quest's level holds its story boss, and the quest finale's controller
// stands by it: the boss is bound when the level is made.
std::vector<VekString> QuestProblems(KryDungeonBase* dungeon) {
    std::vector<VekString> problems;
    KryMonsterObj* boss = nullptr;
    u32 bosses = 0, finales = 0;
    bool bound = false;
    dungeon->ForEachObject([&](KryDungObj* o) {
        if (auto* m = Vek::VekCast<KryMonsterObj>(o); m && m->m_BossData && m->m_BossData->IsStoryBoss()) {
            boss = m;
            ++bosses;
        }
    });
    dungeon->ForEachObject([&](KryDungObj* o) {
        if (auto* f = Vek::VekCast<KryCookQuestCtrlObj>(o)) {
            ++finales;
            bound = bound || (boss && f->m_Boss.Get() == boss);
        }
    });
    if (bosses != 1) problems.push_back("the quest's level holds " + std::to_string(bosses) + " story bosses, not 1");
    if (finales != 1) problems.push_back("the quest's level holds " + std::to_string(finales) + " finale controllers, not 1");
    else if (boss && !bound) problems.push_back("the quest finale's controller stands farther than 200 from its boss");
    return problems;
}

// A hell wall opens at its second shard, and shards come only from the
// undead heroes of sarcophagi: a level with a wall holds two of them, each
// within the hero's reach of the path (he walks the path and opens a
// sarcophagus only from within reach) and so far from the wall and its
// markers that its hero cannot rise behind them (the hero rises within 650
// of its sarcophagus in x and in y). The wall bursts the burning columns on
// the side in x that a shard comes from: wherever the hero takes one, that
// side holds all the columns beside the wall.
std::vector<VekString> HellWallProblems(KryDungeonBase* dungeon, f32 reachSq) {
    std::vector<VekString> problems;
    std::vector<KryDungObj*> blockers;
    std::vector<KryArchdemonUndeadHeroCtrlObj*> sources;
    KryHellWall2Obj* wall = nullptr;
    dungeon->ForEachObject([&](KryDungObj* o) {
        if (auto* w = Vek::VekCast<KryHellWall2Obj>(o)) wall = w;
        if (Vek::VekCast<KryHellWall2Obj>(o) || Vek::VekCast<KryHellReervationObj>(o)) blockers.push_back(o);
        if (auto* c = Vek::VekCast<KryArchdemonUndeadHeroCtrlObj>(o)) sources.push_back(c);
    });
    if (!wall) return problems;
    constexpr f32 kRise = 650.0f;
    std::vector<Vek::WeakPtr<KryDungObj>> columns;
    KryCollectColumnsInRadius(dungeon, 700.0f, columns, wall->m_X, wall->m_Y);
    u32 shards = 0;
    for (KryArchdemonUndeadHeroCtrlObj* c : sources) {
        KryDungObj* sarcophagus = c->m_Sarcophagus.Get();
        if (!sarcophagus) continue;
        ++shards;
        for (f32 heroX : {sarcophagus->m_X - kRise, sarcophagus->m_X + kRise}) {
            const f32 fromX = KryShardFlightCtrlObj::Approach(*wall, heroX).m_X;
            const std::vector<KryHellWallColumnObj*> burst = wall->ColumnsOnSide(dungeon, fromX);
            const auto stays = std::find_if(columns.begin(), columns.end(), [&](const Vek::WeakPtr<KryDungObj>& h) {
                return h.Get() && std::find(burst.begin(), burst.end(), h.Get()) == burst.end();
            });
            if (stays == columns.end()) continue;
            char text[200];
            std::snprintf(text, sizeof text,
                          "the burning column at (%.0f, %.0f) does not burst when the hell wall opens from the "
                          "sarcophagus at (%.0f, %.0f)",
                          f64(stays->Get()->m_X), f64(stays->Get()->m_Y), f64(sarcophagus->m_X), f64(sarcophagus->m_Y));
            problems.push_back(text);
            break;
        }
        if (reachSq > 0 && dungeon->GetNearestPathPoint(sarcophagus->m_X, sarcophagus->m_Y) >= reachSq) {
            char text[160];
            std::snprintf(text, sizeof text, "the sarcophagus of an undead hero at (%.0f, %.0f) stands out of the hero's reach of the path",
                          f64(sarcophagus->m_X), f64(sarcophagus->m_Y));
            problems.push_back(text);
        }
        for (KryDungObj* b : blockers)
            if (std::abs(b->m_X - sarcophagus->m_X) < kRise + b->m_Radius &&
                std::abs(b->m_Y - sarcophagus->m_Y) < kRise + b->m_Radius) {
                char text[160];
                std::snprintf(text, sizeof text, "the undead hero of the sarcophagus at (%.0f, %.0f) may rise behind the hell wall",
                              f64(sarcophagus->m_X), f64(sarcophagus->m_Y));
                problems.push_back(text);
                break;
            }
    }
    if (shards < 2)
        problems.push_back("the level's hell wall opens at the second shard, but " + std::to_string(shards) +
                           " sarcophagi hold an undead hero that drops one");
    return problems;
}

bool CheckLevels(Context& ctx, const Theme& theme, KryTileset* tileset) {
    bool ok = true;
    // The monsters and bosses that the levels place read the game's tables
    // from the packages built so far.
    RefPtr<KryvaneGame> game = MakeGameRoot("Kryvane Game");
    game->LoadTables();
    TakeLoggedProblems();
    // The hero's reach, from the dungeon's globals when the packages hold
    // them (a table that is not there is the manager's empty one).
    Vek::DataMatrix* globals = game->m_DungeonGlobalsTable.Get();
    const f32 reachSq = globals && globals->GetRow("click_dist_sqr", true) >= 0
                            ? globals->GetFloatByLabel("click_dist_sqr", "Value")
                            : 0.0f;
    for (const RuleSpec& r : theme.m_Rules) {
        KryRandomRuleSet* rules = tileset->FindRuleSet(r.m_Name);
        u32 failures = 0;
        std::set<KryFurnitureKind> placed;
        std::set<VekString> reported;
        const s32 seeds = r.m_CheckSeeds > 0 ? r.m_CheckSeeds : theme.m_CheckSeeds;
        for (u32 seed = 1; rules && seed <= u32(seeds) && failures < 5; ++seed) {
            const KryMapGenParams params = CheckParams(theme, r, seed);
            KryLevelRun run = KryGenerateLevel(rules, params, seed, 50000, "KryPlanDungeon");
            std::vector<VekString> problems;
            if (!run.m_Success) {
                char text[160];
                std::snprintf(text, sizeof text, "no level comes out (path %.0f, start %d, exit %d)",
                              f64(params.m_RequestedPathLength), params.m_StartFunction, params.m_ExitFunction);
                problems.push_back(text);
            } else {
                problems = KryCheckLevel(run.m_Dungeon.Get(), KryMakeLevelPlan(run.m_Dungeon.Get()));
                if (r.IsQuest())
                    for (const VekString& p : QuestProblems(run.m_Dungeon.Get())) problems.push_back(p);
                for (const VekString& p : HellWallProblems(run.m_Dungeon.Get(), reachSq)) problems.push_back(p);
                run.m_Dungeon->ForEachObject([&](KryDungObj* o) {
                    const VekString art = KryObjectArtProblem(o);
                    if (!art.empty() && reported.insert(art).second) problems.push_back(art);
                    const KryFurnitureKind kind = KryFurnitureKindOf(o);
                    if (kind != KryFurnitureKind::kNone) placed.insert(kind);
                });
            }
            for (const VekString& p : problems)
                ok = ctx.Error(theme.m_Source, "rule set " + r.m_Name + ", seed " + std::to_string(seed) + ": " + p);
            failures += !problems.empty();
        }
        // The furniture the rule set's levels ask for stands in some of them;
        // a rule set with sarcophagi also holds barrels and chests.
        struct Need {
            u8 m_Function;
            KryFurnitureKind m_Kind;
            const char* m_Name;
        };
        static const Need kNeeds[] = {{5, KryFurnitureKind::kSarcophagus, "a sarcophagus"},
                                      {5, KryFurnitureKind::kBarrel, "a barrel"},
                                      {5, KryFurnitureKind::kChest, "a chest"},
                                      {6, KryFurnitureKind::kRewardStand, "a reward stand"},
                                      {7, KryFurnitureKind::kShrine, "a shrine"}};
        for (const Need& n : kNeeds)
            if (rules && failures == 0 && r.Has(n.m_Function) && !placed.count(n.m_Kind))
                ok = ctx.Error(theme.m_Source, "rule set " + r.m_Name + ": no level of the check holds " + n.m_Name);
    }
    // The population adds golden chests and fountains to the theme's levels:
    // their art is checked once the package's other entries are made.
    ctx.Defer([source = theme.m_Source](Context& c) {
        bool good = true;
        for (const VekString& p : KryPopulationArtProblems()) good = c.Error(source, "the population's " + p);
        return good;
    });
    for (const std::string& line : TakeLoggedProblems())
        if (!IsExpectedWhileGenerating(line)) ok = ctx.Error(theme.m_Source, "logged while generating: " + line);
    return ok;
}

}  // namespace

bool BuildTileset(Context& ctx, const VekString& entry, const std::string& source) {
    Theme theme;
    std::vector<TileLayout> layouts;
    if (!ReadTheme(ctx, source, theme, layouts)) return false;
    KryInstallGeneration();
    bool ok = false;
    {
        Writer writer(ctx, theme, layouts);
        RefPtr<KryTileset> tileset = writer.Make(entry);
        const bool baked = tileset && writer.BakeTexture(source);
        const std::string bytes = baked ? Save(tileset.Get()) : std::string();
        if (baked && bytes.empty()) ctx.Error(source, "the tileset cannot be written");
        // What is checked is what was written.
        RefPtr<KryTileset> written = bytes.empty() ? RefPtr<KryTileset>() : Load(entry, bytes);
        if (!tileset) ok = false;
        else if (bytes.empty()) ok = false;
        else if (!written) ok = ctx.Error(source, "the written tileset does not read back");
        else ok = ctx.Write(entry, bytes) && CheckLevels(ctx, theme, written.Get());
    }
    // The package's own check loads the texture again, from the archive.
    Vek::TextureManager* textures = Vek::TextureManager::Get();
    for (const VekString& name : {theme.m_Texture, theme.m_Background})
        if (Vek::Object* texture = name.empty() ? nullptr : textures->FindObject(name)) textures->RemoveObject(texture);
    return ok;
}

}  // namespace VekContent
