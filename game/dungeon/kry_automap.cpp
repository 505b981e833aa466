/*
 * Runs and draws a map view over the level: the trail, arrows at unfinished paths and markers for
 * objects, at a quarter of the level's zoom. Update reads the input, moves a state machine between
 * closed and open and changes the fade value m_Open, which Render uses for opacity and some sizes;
 * at 0 nothing is drawn. The first Update with a level gathers the objects to mark, so it has to
 * come before Render. The pan is an offset from the level's camera and is dropped once the map is
 * closed.
 */
#include "game/dungeon/kry_automap.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <numbers>

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;

// The result may be null, which DrawMarker accepts by drawing nothing.
Vek::Texture* GetTexture(const char* path) {
    Vek::Object* t = Vek::TextureManager::Get()->GetResource(VekString(path), false);
    return Vek::VekCast<Vek::Texture>(t);
}

// Sprite n centred on (x, y / vertical scale).
void DrawMarker(Vek::Texture* texture, u32 n, f32 scale, f32 angle, Vek::Color color, f32 alpha, f32 x, f32 y,
                f32 verticalScale) {
    if (!texture) return;
    const Vek::SpriteEntry* e = texture->GetSprite(n);
    if (!e) return;
    // The width field carries other bits besides the width, so it has to be masked.
    const f32 w = f32(e->m_Width & Vek::SpriteEntry::kWidthMask), h = f32(e->m_Height);
    // Shifts from the hot spot to the middle of the picture. A sprite 64 wide with its hot spot at
    // 10 and scale 2 moves by (10 - 32) * 2 = -44, which leaves 64 units on either side of x.
    const f32 ox = (f32(e->m_HotX) - w / 2) * scale, oy = (f32(e->m_HotY) - h / 2) * scale;
    texture->DrawSprite(x + ox, y / verticalScale + oy, n, angle, scale, scale, 0, color.ScaleAlpha(alpha));
}

const VekString& Text(const VekString& id) { return Vek::Root::Get()->GetString(id); }

VekString Number(s32 n) {
    // The longest value, -2147483648, takes 12 bytes with its terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", n);
    return buffer;
}

}  // namespace

KryAutomap::KryAutomap() { BuildTitle(); }

// Builds the heading from the current game and leaves it empty without a character or an open
// game. The constructor calls it, so the text does not follow later changes by itself.
void KryAutomap::BuildTitle() {
    KryDungeonGame& game = KryDungeonGame::Get();
    m_Title.clear();
    if (!game.HasCharacter() || !game.HasOpenGame()) return;
    const u8 packed = game.GetGameTilesetByte();
    // Sign-extends the low four bits: 0x03 gives 3 and 0x0F gives -1. The high four bits, when not
    // zero, select a quest title instead.
    const s32 tileset = s32(s8(u8(packed << 4))) >> 4;
    if (packed >> 4) {
        m_Title = Text("cc_quest_" + Number(tileset) + "_title");
        return;
    }
    const VekString name = game.GetGameName();
    // The number before the first underscore counts from 0, so a name starting with "4_" is shown
    // as game 5. Text that is not a number counts as 0 and shows 1.
    const s32 gameNumber = std::atoi(name.substr(0, name.find('_')).c_str()) + 1;
    const VekString tilesetText = Text("cc_flexi_ts_" + Number(tileset));
    // The game's list holds its levels newest first: the title counts them
    // in the order they are played.
    const s32 place = game.GetCurrentLevelNumber(), count = game.GetLevelCount();
    // Of five levels, place 1 is shown as 5 and place 5 as 1; a place outside the list gives -1.
    const s32 played = place >= 1 && place <= count ? count + 1 - place : -1;
    m_Title = Vek::FormatText(Text("automap_title"), 4, tilesetText, Number(gameNumber), Number(played),
                              Number(count));
}

void KryAutomap::Initialize(KryDungeon* level) {
    KryDungeonGame& game = KryDungeonGame::Get();
    if (game.IsCorpseLevelCurrent()) m_Tombstone.Reset(level->FindTombstone());
    KryDungObj* entrance = level->GetEntrance();
    // When the level's entrance is the second one, the main entrance is looked up instead, so the
    // two handles do not name the same object.
    if (entrance == level->m_SecondEntrance.Get()) entrance = level->FindMainEntrance();
    m_Entrance.Reset(entrance);
    m_SecondEntrance.Reset(level->m_SecondEntrance.Get());
    m_Fountains.clear();
    level->CollectFountains(m_Fountains);
    m_Initialized = true;
}

bool KryAutomap::OpenTest(KryDungeon* level) const {
    KryDungeonGame& game = KryDungeonGame::Get();
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    // Comes first, so a blocked frame cannot open the map by wheel, key or controller.
    if (input.m_InputBlocked) return false;
    KryHudWindow w;
    // The wheel opens the map only when neither window query succeeds. The rectangle in w is
    // filled in but not read.
    if (input.GetWheelDelta() < 0 && !game.GetCardsWindow(w) && !game.GetStatsWindow(w)) return true;
    if (game.IsActionPressed(kMapAction)) return true;
    return input.m_ActiveController && input.m_ActiveController->IsButtonPressed(Vek::kPadBack);
}

// Almost any key closes the map. The movement keys and the press that starts a drag must be ruled
// out before the general key test, or panning would close it.
bool KryAutomap::CloseTest() const {
    KryDungeonGame& game = KryDungeonGame::Get();
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    for (u32 action : {kMoveUp, kMoveLeft, kMoveDown, kMoveRight})
        if (game.IsActionPressed(action)) return false;
    if (m_Dragging && game.IsActionPressed(kDragAction)) return false;
    if (!input.m_InputBlocked && input.GetWheelDelta() > 0) return true;
    return input.IsAnyKeyPressed();
}

// The order matters: the drag is handled before CloseTest, which reads m_Dragging, and input is
// blocked only after this method has read it.
void KryAutomap::Update(VekTime dt, KryDungeon* level) {
    if (!level) return;
    if (!m_Initialized) Initialize(level);
    KryDungeonGame& game = KryDungeonGame::Get();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    bool closeRequested = false;
    if (m_Open > 0) {
        const bool active = game.IsActionHeld(kDragAction) && !input.m_InputBlocked;
        if (m_Dragging) {
            if (!active) {
                // A short press without movement counts as a click and closes the map. One pixel
                // sideways already adds 4 to the distance, so the limit of 1 allows practically no
                // motion.
                closeRequested = m_DragTime <= 0.25f && m_DragDistance < 1.0f;
                m_DragTime = m_DragDistance = 0;
            }
            // The map is drawn at a quarter of the zoom, so at level zoom 1 a pixel is 4 world
            // units. The minus sign makes the picture follow the cursor.
            const f32 dx = f32(input.m_CursorX - m_LastCursorX) * -4.0f;
            const f32 dy = f32(input.m_CursorY - m_LastCursorY) * -4.0f * level->m_VerticalScale;
            m_PanX += dx;
            m_PanY += dy;
            m_DragTime += dt;
            m_DragDistance += std::fabs(dx) + std::fabs(dy);
        }
        m_Dragging = active;
        // Stored even when no drag is running, so the first step of a drag is measured from where
        // it began and the map does not jump.
        m_LastCursorX = input.m_CursorX;
        m_LastCursorY = input.m_CursorY;
    }
    if (m_State == kOpening || m_State == kOpen) {
        // A map that is closing takes the other branch and can be opened again from its current
        // fade value. Cinematic mode closes the map and keeps it from opening.
        if (closeRequested || CloseTest() || level->m_CinematicMode) m_State = kClosing;
    } else if (OpenTest(level) && !level->m_CinematicMode) {
        m_State = kOpening;
        game.CloseHudFrames(false);
    }
    m_Clock += dt;
    // Subtracts a whole number of periods of the player marker's pulse, which repeats once per
    // clock unit, so the wrap is not visible.
    if (m_Clock > 3600.0f) m_Clock -= 3600.0f;
    f32 px = 0, py = 0;
    if (input.m_ActiveController && input.m_PadInput && input.m_PadCursorCounter == 0) {
        px = input.m_ActiveController->m_LeftStickX;
        // The stick's upward direction is positive while map y grows downwards. The length is cut
        // to 1 but not raised to it, so a slight tilt pans slowly.
        py = -input.m_ActiveController->m_LeftStickY;
        const f32 len = std::sqrt(px * px + py * py);
        if (len > 1.0f) {
            px /= len;
            py /= len;
        }
    } else {
        px = (game.IsActionHeld(kMoveLeft) ? -1.0f : 0.0f) + (game.IsActionHeld(kMoveRight) ? 1.0f : 0.0f);
        py = (game.IsActionHeld(kMoveUp) ? -1.0f : 0.0f) + (game.IsActionHeld(kMoveDown) ? 1.0f : 0.0f);
        // Opposite keys cancel to zero, which must not be divided by. Two keys at right angles
        // give about 0.707 on each axis, so a diagonal is no faster than a straight pan.
        if (const f32 len = std::sqrt(px * px + py * py); len > 0) {
            px /= len;
            py /= len;
        }
    }
    m_PanX += px * dt * 2000.0f;
    m_PanY += py * dt * 2000.0f;
    // Keeps the level from reacting to the same input while the map is opening, open or closing.
    if (m_State != kClosed) input.BlockForFrame();
    switch (m_State) {
        case kClosed:
            // Also discards the pan that the movement keys added above while the map is closed.
            // During closing the pan is kept, so the view does not jump back as it fades.
            m_PanX = m_PanY = 0;
            m_Open = 0;
            break;
        case kOpening:
            // A full fade takes 1 / 4.5, about 0.22 units of dt, in either direction.
            m_Open += 4.5f * dt;
            if (m_Open >= 1.0f) {
                m_Open = 1.0f;
                m_State = kOpen;
            }
            break;
        case kOpen: m_Open = 1.0f; break;
        case kClosing:
            m_Open -= 4.5f * dt;
            if (m_Open <= 0) {
                m_State = kClosed;
                m_Open = 0;
            }
            break;
    }
}

// Walks the path graph from the entrance along fully trodden links and draws an arrow where the
// trodden part of an unfinished link ends, which shows where the level is still unexplored.
void KryAutomap::DrawArrows(KryDungeon* level) {
    KryIEntrance* entrance = KryAs<KryIEntrance>(m_Entrance.Get());
    const std::vector<KryPathNode>& nodes = level->m_PathNodes;
    if (!entrance || entrance->GetPathNode() < 0 || size_t(entrance->GetPathNode()) >= nodes.size()) return;
    Vek::Texture* texture = level->m_DungeonTexture.Get();
    std::vector<bool> visited(nodes.size(), false);
    std::deque<u32> work{u32(entrance->GetPathNode())};
    // Nodes are marked when they are queued, not when they are taken out, so loops in the graph
    // cannot queue one twice.
    visited[work.back()] = true;
    const f32 scale = (m_Open + 0.5f) / 0.8f;
    const Vek::Color color(0xFFF5DCC8u);
    while (!work.empty()) {
        const u32 n = work.back();
        work.pop_back();
        const KryPathNode& node = nodes[n];
        auto visit = [&](s32 next) {
            if (next >= 0 && size_t(next) < nodes.size() && !visited[size_t(next)]) {
                visited[size_t(next)] = true;
                work.push_back(u32(next));
            }
        };
        // Follows a node at the same place. The negative values of m_Paired, including those that
        // name a trail node, fail the test in visit.
        visit(node.m_Paired);
        for (const KryPathLink& link : node.m_Links)
            if (link.Trodden() >= 1000) visit(link.m_Target);
        for (const KryPathLink& link : node.m_Links) {
            const u32 f = link.Trodden();
            // A link trodden to 990 of 1000 counts as finished, so a tiny remainder gets no arrow.
            if (f >= 990 || link.m_Target >= nodes.size()) continue;
            const KryPathNode& target = nodes[link.m_Target];
            const s32 back = level->FindLinkIndex(link.m_Target, s32(n));
            const u32 reverse = back >= 0 ? target.m_Links[size_t(back)].Trodden() : 0;
            // Progress from the far end is stored in the reverse link. With 600 from here and 400
            // from there the two parts meet and no arrow is due.
            if (f + reverse >= 990) continue;
            const f32 lx = f32(target.m_X - node.m_X), ly = f32(target.m_Y - node.m_Y);
            const f32 len = std::sqrt(lx * lx + ly * ly);
            if (len <= 0) continue;
            const f32 dx = lx / len, dy = ly / len;
            // The sprites from 25 on show one direction sector each, so no rotation is passed.
            const u32 sprite = 25u + Kry::GetDirectionSector16FromDelta(dx, dy);
            // The arrow stands 90 units beyond the end of the trodden part: on a link from x =
            // 1000 to 2000 trodden to 300, it is at 1390.
            const f32 x = f32(node.m_X) + lx * f32(f) / 1000.0f + 90.0f * dx;
            const f32 y = f32(node.m_Y) + ly * f32(f) / 1000.0f + 90.0f * dy;
            DrawMarker(texture, sprite, scale, 0, color, m_Open, x, y, level->m_VerticalScale);
            // A second pass at half strength in blend mode 2; mode 1 is set again because the
            // following markers are drawn with it.
            Vek::Graphics::SetBlendMode(2);
            DrawMarker(texture, sprite, scale, 0, color, m_Open * 0.5f, x, y, level->m_VerticalScale);
            Vek::Graphics::SetBlendMode(1);
        }
    }
}

// Draws the layers from back to front: dimmed level, trail, arrows, markers and finally the text
// in screen coordinates.
void KryAutomap::Render(VekTime dt, KryDungeon* level) {
    if (!level || !(m_Open > 0)) return;
    KryDungeonGame& game = KryDungeonGame::Get();
    Vek::Root* root = Vek::Root::Get();
    const f32 vs = level->m_VerticalScale;
    // Restored at the end, so a return added in between would leave the caller with the map's
    // transform.
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ResetTransform();
    Vek::Graphics::SetBlendMode(1);
    // The level is dimmed to an alpha of 194 when fully open and 97 halfway; the shift puts it
    // into the top byte over black.
    Vek::Graphics::FillScreen(false, 0, u32(std::clamp(s32(m_Open * 194.0f), 0, 255)) << 24);
    const f32* view = level->m_ViewRect;
    const f32 zoom = level->m_Zoom1 * 0.25f;
    const f32 camX = m_PanX + f32(level->m_CameraX), camY = m_PanY + f32(level->m_CameraY);
    // Puts the camera point, including the pan, at the centre of the view. The centre is cut to
    // whole pixels.
    Vek::Graphics::TranslateTransform(f32(s32((view[0] + view[2]) / 2)), f32(s32((view[1] + view[3]) / 2)));
    Vek::Graphics::ScaleTransform(zoom, zoom);
    Vek::Graphics::TranslateTransform(-camX, -camY / vs);

    // Half the visible area in world units. The height is multiplied by the vertical scale,
    // because the transform works on y already divided by it.
    const f32 hw = (view[2] - view[0]) / 2 / zoom, hh = (view[3] - view[1]) / 2 / zoom * vs;
    KryFootprintDrawSettings trail;
    auto cell = [](f32 v) { return s32(std::clamp(v / kKryCellSize, -1.0e6f, 1.0e6f)); };
    // The trail covers four half views to each side of the centre. With the camera at 4000 and a
    // half width of 3840, the left limit is -11360 / 400, cell -28. The clamp keeps the cast
    // within the integer's range.
    trail.m_X0 = cell(camX - hw - 3.0f * hw);
    trail.m_X1 = cell(camX + hw + 3.0f * hw);
    trail.m_Y0 = cell(camY - hh - 3.0f * hh);
    trail.m_Y1 = cell(camY + hh + 3.0f * hh);
    trail.m_BaseColor = Vek::Color(0xFFA0A0A0u);
    trail.m_HighlightColor = Vek::Color(0x80DAA520u);
    trail.m_Size = m_Open + 1.25f;
    trail.m_Alpha = m_Open;
    trail.m_SizeSway = 0.75f;
    trail.m_AlphaSway = 0.33f;
    level->DrawFootprints(trail, dt);

    DrawArrows(level);

    Vek::Texture* launcherGui = GetTexture("textures\\launcher_gui.tex");
    Vek::Texture* gameGui = GetTexture("textures\\gui_kry.tex");
    const Vek::Color white(0xffffffffu);
    auto marker = [&](Vek::Texture* t, u32 n, f32 scale, f32 angle, Vek::Color c, f32 alpha, f32 x, f32 y) {
        DrawMarker(t, n, scale, angle, c, alpha, x, y, vs);
    };
    if (KryDungObj* e = m_Entrance.Get()) {
        marker(launcherGui, 105, 4, 0, white, m_Open, e->m_X, e->m_Y);
        marker(gameGui, 875, 2, 0, white, m_Open, e->m_X + 35, e->m_Y - 35);
    }
    // The second entrance stays off the map until the exit has been discovered. Its second sprite
    // is turned by half a circle to tell it from the main one.
    if (KryDungObj* e = m_SecondEntrance.Get(); e && level->m_ExitDiscovered) {
        marker(launcherGui, 105, 4, 0, white, m_Open, e->m_X, e->m_Y);
        marker(gameGui, 875, 2, kPi, white, m_Open, e->m_X + 35, e->m_Y - 35);
    }
    for (const Vek::WeakPtr<KryDungObj>& h : m_Fountains) {
        KryDungObj* o = h.Get();
        KryIFountain* f = KryAs<KryIFountain>(o);
        if (!f || !f->IsDiscovered()) continue;
        const u8 kind = f->GetFountainKind();
        // Three groups of kinds pick one of three neighbouring sprites, and those three further on
        // stand for fountains that are not empty: kind 11, not empty, gives 1009 + 1 + 3 = 1013.
        const u32 c = kind >= 10 && kind <= 12 ? 1 : kind >= 20 && kind <= 22 ? 2 : 0;
        marker(gameGui, 1009 + c + (f->IsEmpty() ? 0 : 3), 4, 0, white, m_Open, o->m_X, o->m_Y);
    }
    for (const Vek::WeakPtr<KryDungObj>& h : level->m_Doors) {
        KryDungObj* o = h.Get();
        KryIDoor* door = KryAs<KryIDoor>(o);
        if (!door) continue;
        // A door is marked once the path leading to one of its two nodes has been walked to the
        // end. That progress is in the link from the far node back to the door, hence the reverse
        // lookup. The break keeps it to one marker.
        for (u32 i = 0; i < 2; ++i) {
            const s32 n = door->GetDoorNode(i);
            if (n < 0 || size_t(n) >= level->m_PathNodes.size() || level->m_PathNodes[size_t(n)].m_Links.empty())
                continue;
            const u32 far = level->m_PathNodes[size_t(n)].m_Links.front().m_Target;
            const s32 back = far < level->m_PathNodes.size() ? level->FindLinkIndex(far, n) : -1;
            if (back < 0 || level->m_PathNodes[far].m_Links[size_t(back)].Trodden() < 1000) continue;
            marker(launcherGui, 106, 4, 0, white, m_Open, o->m_X, o->m_Y);
            break;
        }
    }
    if (KryDungObj* player = level->m_PlayerInvisible ? nullptr : level->m_Player.Get()) {
        Vek::Graphics::SetBlendMode(2);
        marker(level->m_DungeonTexture.Get(), 6, 8 * (m_Open + 1), 0, white, m_Open * 0.1f, player->m_X, player->m_Y);
        Vek::Graphics::SetBlendMode(1);
        // The scale swings between 2 and 2.68 once per clock unit.
        const f32 pulse = 4.0f * (0.5f + 0.17f * (std::cos(2 * kPi * m_Clock - kPi) + 1) / 2);
        marker(level->m_GuiTexture.Get(), 890 + game.GetCharacterClass(), pulse, 0, white, m_Open, player->m_X,
               player->m_Y - 10);
    }
    if (KryDungObj* t = m_Tombstone.Get()) marker(level->m_GuiTexture.Get(), 856, 4, 0, white, 1.0f, t->m_X, t->m_Y);
    // Prizes and objects are matched by index, so nothing is drawn when the two lists differ in
    // length.
    if (level->m_LevelID >= 0 && game.GetLevelPrizeCount(level->m_LevelID) == level->m_PrizeObjects.size())
        for (u32 i = 0; i < level->m_PrizeObjects.size(); ++i) {
            KryDungObj* d = level->m_PrizeObjects[i].Get();
            const u8 e = d ? game.GetLevelPrize(level->m_LevelID, i) : 0;
            // The low six bits are the kind and the top two a state; state 0 is not shown. A value
            // of 69 is kind 5 with sprite 561, while 134 is kind 6 with sprite 900 and, lying
            // within 128 to 191, gets the extra highlight below.
            if (e <= 63) continue;
            const u8 kind = e & 63;
            if (KryIMonster* m = KryAs<KryIMonster>(d); m && kind == 1 && m->GetMonsterKind() == 11) continue;
            const u32 sprite = kind == 6 ? 900 : 556u + kind;
            marker(gameGui, sprite, 3, 0, Vek::Color(0xCCEBBF87u), m_Open, d->m_X, d->m_Y);
            if (e >= 128 && e <= 191) {
                marker(gameGui, sprite, 3, 0, Vek::Color(0x809EFF8Cu), m_Open, d->m_X, d->m_Y);
                marker(gameGui, 544, 3, 0, white, m_Open, d->m_X + 18, d->m_Y + 30 * vs);
            }
        }
    if (game.IsCurrentLevelAlive() && game.HasAllocation() && game.GetCleanSweepCounter() >= 1 &&
        game.GetCleanSweepCounter() <= 5) {
        Vek::Texture* effects = GetTexture("textures\\effects.tex");
        Vek::Graphics::SetBlendMode(2);
        // The points are refreshed before the loop reads them.
        level->RefreshClearHints();
        for (size_t i = 0; i < level->m_ClearHintPoints.size(); ++i) {
            const Vek::Point2D_f32 p = level->m_ClearHintPoints[i];
            // A shift of 0.2 per point makes the glow run along the points, with ten of them
            // spanning one full wave. Size and opacity vary between half and full strength.
            const f32 s = std::sin((0.2f * f32(i) + level->m_LevelClock) * kPi), d = 0.75f + 0.25f * s;
            marker(effects, 26, 0.75f * d / 0.8f, 0, white, m_Open * d, p.m_X, p.m_Y);
        }
        Vek::Graphics::SetBlendMode(1);
    }
    // The text is laid out in screen pixels and must not be scaled with the map.
    Vek::Graphics::ResetTransform();
    if (Vek::IGUIDrawer* drawer = game.GetGameDrawer()) {
        const f32 w = f32(root->GetScreenWidth());
        const Vek::Color color = drawer->GetColor(20);
        const Vek::Color shadow = Vek::Color(0xff000000u).ScaleAlpha(m_Open);
        auto text = [&](Vek::Font* font, const VekString& s, f32 top, f32 bottom) {
            // The shadow, two pixels down and to the right, has to be drawn before the text that
            // covers it.
            font->RenderTextInRect({2, top + 2, w + 2, bottom + 2}, 0, 2, s.c_str(), shadow, 1.2f);
            font->RenderTextInRect({0, top, w, bottom}, 0, 2, s.c_str(), color.ScaleAlpha(m_Open), 1.2f);
        };
        if (Vek::Font* font = drawer->GetFont(1)) text(font, m_Title, 70, 300);
        // Zero means there is nothing to announce; other values are one above the number in the
        // text's name, so 3 selects the text ending in 2.
        if (const u8 u = game.GetUnlockedDifficulty(); u != 0)
            if (Vek::Font* font = drawer->GetFont(8)) {
                const VekString diff = Text("cc_flexi_fp_unlocked_diff_" + Number(s32(u) - 1));
                text(font, Vek::FormatText(Text("automap_diff"), 1, diff), 120, 350);
            }
    }
    Vek::Graphics::SetTransform(saved);
}
