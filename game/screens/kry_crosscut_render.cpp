// The crosscut screen's drawing: the frame (fade, zoom, clip, top sheet),
// the pages with their earth strips, the hell bottom, the chambers with
// their tiles, covering, monsters, hero and prizes, and the buttons.

#include "engine/core/resources/string_table.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/screens/kry_crosscut_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace G = Vek::Graphics;

namespace {

Vek::Root* Root() { return Vek::Root::Get(); }
f32 ScreenW() { return f32(Root()->GetScreenWidth()); }
f32 ScreenH() { return f32(Root()->GetScreenHeight()); }
// The input is clamped first, so timers that run past 1 or fall below 0 hold at the end values
// instead of overshooting the curve.
f32 Ease(f32 t) { return Vek::EaseInOutQuad(std::clamp(t, 0.0f, 1.0f)); }

// Scales the alpha the colour already has instead of replacing it, and leaves the colour bits
// alone. WithAlpha(0x80FFFFFF, 0.5) turns 128 into 64 and gives 0x40FFFFFF. The product is clamped
// to a byte before the shift, so a factor above 1 cannot spill into other bits.
u32 WithAlpha(u32 colour, f32 alpha) {
    const u32 a = u32(std::clamp(f32(colour >> 24) * alpha, 0.0f, 255.0f));
    return (colour & 0x00FFFFFFu) | (a << 24);
}

// An opaque grey, used as a multiplier for sprites: Grey(255) leaves a sprite as it is and
// Grey(128) draws it at about half brightness.
u32 Grey(f32 level) {
    const u32 v = u32(std::clamp(level, 0.0f, 255.0f));
    return 0xFF000000u | (v << 16) | (v << 8) | v;
}

// The clip narrowed to the rectangle; false (nothing set) when empty.
struct ClipScope {
    // The clip in force before this scope, put back by the destructor. It is meaningful only when
    // m_Had is true.
    Vek::ClipRect m_Saved;
    bool m_Had = false;
    bool m_Empty = false;
    explicit ClipScope(const Vek::ClipRect& r) {
        m_Had = G::GetClipRect(&m_Saved);
        // Intersecting with the clip already set means a nested scope can only shrink the drawable
        // area. Callers must test m_Empty before they draw, because with an empty result the old
        // clip stays in force and drawing would land outside the wanted rectangle.
        const Vek::ClipRect c = G::IntersectClip(r, m_Had ? &m_Saved : nullptr);
        m_Empty = c.m_Right <= c.m_Left || c.m_Bottom <= c.m_Top;
        if (!m_Empty) G::SetClipRect(&c);
    }
    ~ClipScope() {
        // An empty scope changed nothing, so it has nothing to undo.
        if (m_Empty) return;
        G::SetClipRect(nullptr);
        if (m_Had) G::SetClipRect(&m_Saved);
    }
};

// Sprite 1 of the texture repeated over the rectangle from its origin (the
// clip keeps it inside), in a gradient from the top colour to the bottom one.
void TileSprite(Vek::Texture* t, f32 x1, f32 y1, f32 x2, f32 y2, f32 originX, f32 originY, u32 top, u32 bottom) {
    // A missing texture, a missing sprite or a zero-sized one draws nothing. The size test also
    // keeps the divisions and the loops below finite, since both step by the sprite's width and
    // height.
    const Vek::SpriteEntry* e = t ? t->GetSprite(1) : nullptr;
    if (!e || e->Width() == 0 || e->Height() == 0 || x2 <= x1 || y2 <= y1) return;
    ClipScope scope({x1, y1, x2, y2});
    if (scope.m_Empty) return;
    const f32 w = f32(e->Width()), h = f32(e->Height());
    // Steps back from the origin by whole tiles until the start lies at or just before x1, so the
    // pattern stays tied to the origin while the rectangle moves. With origin 600, x1 = 0 and
    // tiles of 512, ceil(600 / 512) is 2 and the start is -424.
    const f32 startX = originX - std::ceil((originX - x1) / w) * w;
    const f32 startY = originY - std::ceil((originY - y1) / h) * h;
    const Vek::Color a(top), b(bottom);
    for (f32 y = startY; y < y2; y += h) {
        // The fractions of the rectangle's height at this row's top and bottom. A row ends in the
        // colour the next row begins with, so the gradient runs on across tile seams. The clamp
        // covers a first row that starts above y1 and a last row that ends below y2.
        const f32 ta = std::clamp((y - y1) / (y2 - y1), 0.0f, 1.0f),
                  tb = std::clamp((y + h - y1) / (y2 - y1), 0.0f, 1.0f);
        const Vek::Color c0 = a.Lerp(b, ta), c1 = a.Lerp(b, tb);
        for (f32 x = startX; x < x2; x += w) t->DrawSpritePartGradient(x, y, 1, 0, 1, 1, 0, c0, c0, c1, c1);
    }
}

// Everything drawn in its scope is multiplied by a constant colour: white
// of that alpha, or the given colour.
struct Tint {
    // The member initialisers read the render state before either constructor changes it, which is
    // what lets the destructor restore it. A nested Tint replaces the outer constant colour for
    // its lifetime; the two are not multiplied together.
    u32 m_Combine = G::GetTextureCombineMode(), m_Constant = G::GetTextureConstantColor();
    // The alpha is not clamped from below, so callers pass values from 0 up. 0.5 gives 0x7FFFFFFF,
    // and 1 or more gives plain white, which sets no state at all. The argument's type picks the
    // constructor: an f32 is an alpha and a u32 is a whole colour.
    explicit Tint(f32 alpha) : Tint(alpha >= 1 ? 0xFFFFFFFFu : (u32(alpha * 255.0f) << 24) | 0x00FFFFFFu) {}
    explicit Tint(u32 colour) {
        if (colour == 0xFFFFFFFFu) return;
        G::SetTextureCombineMode(3);
        G::SetTextureConstantColor(colour);
    }
    ~Tint() {
        G::SetTextureCombineMode(m_Combine);
        G::SetTextureConstantColor(m_Constant);
    }
};

bool CursorIn(f32 l, f32 t, f32 r, f32 b) {
    const Vek::InputState& input = Root()->GetInput();
    const f32 x = f32(input.m_CursorX), y = f32(input.m_CursorY);
    // The right and bottom edges are excluded, so two rectangles that share an edge never both
    // contain the cursor.
    return x >= l && x < r && y >= t && y < b;
}

}  // namespace

// ---- the view ------------------------------------------------------------------------------

f32 KryCrosscutScreen::GetZoom() const { return 1.0f - 0.5f * Ease(m_ZoomOut); }

// The vertical shift from picture coordinates to the screen. Fully faded in, it is the negated
// scroll, plus up to 60 when zoomed out. At a fade of 0 on a 1080 high screen the picture starts
// 540 lower and rises as the fade grows.
f32 KryCrosscutScreen::GetPictureOffset() const {
    const f32 f = m_Fade - m_DragOvershoot;
    return (1.0f - f) * ScreenH() / 2 - m_Scroll.m_Shown + 60.0f * Ease(m_ZoomOut);
}

// The upper edge of the backdrop on the screen. It moves faster than the picture, and the first
// 230 units of scroll blend between two edges. On a 1080 high screen k is 1580, so fully faded in
// the edge is 0 at scroll 0, -237 at 115 and -474 from 230 on.
f32 KryCrosscutScreen::GetBackdropOffset() const {
    const f32 f = m_Fade - m_DragOvershoot, s = m_Scroll.m_Shown;
    const f32 k = ScreenH() + 500.0f;
    const f32 e0 = (1.0f - f) * k, e1 = (1.0f - 1.3f * f) * k;
    const f32 edge = s > 230.0f ? e1 : e0 + (e1 - e0) * s / 230.0f;
    return edge - 100.0f * Ease(m_ZoomOut);
}

// The visible area in the coordinates that hold under the zoom transform. At zoom 1 it is the
// screen above the lower bar. At 0.5 it runs from -100 to twice the screen width plus 100, wide
// enough for the shrunken picture to fill the screen. The top never goes above the backdrop's
// edge, so pages are not drawn over what lies higher.
Vek::ClipRect KryCrosscutScreen::GetViewRect() const {
    const f32 z = GetZoom();
    Vek::ClipRect r;
    r.m_Left = (z - 1.0f) * 200.0f;
    r.m_Top = std::max(GetBackdropOffset(), 0.0f);
    r.m_Right = (1.0f - z) * 200.0f + ScreenW() / z;
    r.m_Bottom = (ScreenH() - kLowerBarHeight) / z;
    return r;
}

bool KryCrosscutScreen::Render(VekTime dt) { return RenderCrosscut(dt, 0.0f, false); }

// One routine serves two passes. The full pass clears to black and draws pages, fade, child
// widgets and top sheet. The pass with withoutTop set draws only the open game's chambers, plus
// the buttons when that game has no levels, and stops before the widgets. shift moves the pages
// and not the children, and overlayStrength blends the chambers towards their fully lit look.
bool KryCrosscutScreen::RenderCrosscut(VekTime param, f32 shift, bool withoutTop, f32 overlayStrength) {
    const f32 f = m_Fade - m_DragOvershoot;
    // Without the town the crosscut stands over the dark screen alone.
    m_PortalShown = false;
    if (f <= 0.01f || m_State == kHidden) return true;
    const f32 w = ScreenW(), h = ScreenH();
    G::ResetTransform();
    const f32 y = GetBackdropOffset();
    G::SetBlendMode(G::kBlendAlpha);
    G::SetTexture(nullptr);
    // The pass without the top sheet draws the open game over the picture;
    // the full pass starts from black (a clear: no fragment is shaded).
    if (!withoutTop) G::Clear(false, 0, 0xFF000000u);
    // RenderGamePage makes this valid again once it has placed the first chamber in this pass.
    // Without the reset, a rectangle from an earlier frame would outlive the chamber it describes.
    if (withoutTop) m_FirstChamberValid = false;
    const f32 z = GetZoom();
    // Scales about a point 100 units from the left edge and not about the corner. GetViewRect has
    // to widen its rectangle to match, so change the two together.
    G::TranslateTransform(100, 0);
    G::ScaleTransform(z, z);
    G::TranslateTransform(-100, 0);
    if (m_ShakeTimer > 0) {
        // The shake keeps its full 30 units while more than a second is left and eases out over
        // the last one: at 0.5 the amplitude is 15. The different sine and cosine rates keep the
        // path from being a plain circle, and trunc moves the picture by whole units.
        const f32 u = m_ShakeTimer, a = 30.0f * Ease(u);
        G::TranslateTransform(std::trunc(a * std::sin(19.0f * u)), std::trunc(a * std::cos(23.0f * u)));
    }
    {
        const Vek::ClipRect view = GetViewRect();
        RenderPages(view, withoutTop, overlayStrength, param, m_PictureOffset + shift);
    }
    if (f < 1.0f) {
        G::SetTexture(nullptr);
        G::SetBlendMode(G::kBlendAlpha);
        // A black veil over the pages whose alpha is the missing part of the fade: at f = 0.25 it
        // is 191 of 255. It begins at the backdrop's edge, so what is above the edge is not
        // darkened.
        G::DrawRect(0, y, 1920, 1200, 0, u32(s32((1.0f - f) * 255.0f)) << 24);
    }
    if (withoutTop) {
        G::ResetTransform();
        return true;
    }
    {
        Vek::ClipRect clip{0, y, w, h - kLowerBarHeight};
        ClipScope scope(clip);
        G::ResetTransform();
        // The children are placed in picture coordinates, so they scroll with the pages, but the
        // transform was just reset and the zoom does not reach them.
        G::TranslateTransform(0, m_PictureOffset);
        // The current GUI drawer is global state. It is swapped only while the crosscut's own
        // widgets render and must be put back, or later screens would draw with the wrong look.
        Vek::IGUIDrawer* before = Vek::IGUIDrawer::GetCurrent();
        if (KryGUIDrawer* drawer = KryGUIDrawer::Get()) Vek::IGUIDrawer::SetCurrent(drawer);
        m_Children.RenderAll(param);
        Vek::IGUIDrawer::SetCurrent(before);
        G::ResetTransform();
    }
    // The top sheet is skipped once its anchor is more than 250 above the screen. With the fade
    // complete, no zoom and a 1080 high screen, that happens at a scroll of about 121.
    if (!withoutTop && y > -250.0f && m_CrosscutTexture) {
        G::SetBlendMode(G::kBlendAlpha);
        // The sheet grows as it rises: the scale is 2.0 when y is 150 below the screen's lower
        // edge and 2.45 when y is 0.
        const f32 scale = 2.0f + 0.45f * (h + 150.0f - y) / (h + 150.0f);
        m_CrosscutTexture->DrawSprite(w / 2, y, 1, 0, scale, scale, 0, Vek::Color(0xFFFFFFFFu));
    }
    return true;
}

// ---- pages --------------------------------------------------------------------------------

void KryCrosscutScreen::RenderPages(const Vek::ClipRect& view, bool overlay, f32 overlayStrength, VekTime param,
                                    f32 offset) {
    // Page i spans from the bottom of page i - 1 to its own bottom, so entry 0 serves only as the
    // upper boundary and fewer than two entries leave nothing to draw.
    if (m_Pages.size() < 2) return;
    KryCharacter* ch = Character();
    // These results are rebuilt while the chambers are drawn, in both passes, so they describe the
    // latest pass. Code that reads them has to run after it.
    m_SelectedRect = Vek::ClipRect();
    m_OpenChambers.clear();
    m_SelectedMonster = {-1, -1};
    // Prize icons are tested only after their chamber has been drawn, too late to light it in the
    // same pass. The flag therefore keeps the hovered level alive into this pass and is then
    // cleared, so the level is dropped once the pointer leaves the icon.
    if (!m_PrizeHovered) m_HoveredLevel.Reset(nullptr);
    m_PrizeHovered = false;
    // Pages go from the lowest to the highest because a page's earth strip may hang up to 200
    // below its bottom, and the upper page has to be painted over the one beneath. The order also
    // allows the break: once a page lies above the view, so do the remaining ones.
    for (s32 i = s32(m_Pages.size()) - 1; i >= 1; --i) {
        const Page& page = m_Pages[size_t(i)];
        f32 top = f32(m_Pages[size_t(i) - 1].m_Bottom) + offset;
        const f32 bottom = f32(page.m_Bottom) + offset;
        if (top > view.m_Bottom) continue;
        if (bottom < view.m_Top - 60.0f) break;
        if (!overlay) {
            // While zoomed out the whole picture slides down by up to 60, so the first page's
            // ground starts 120 higher to leave no gap above it.
            const f32 bgTop = m_ZoomOut > 0 && i == 1 ? top - 120.0f : top;
            // The page's horizontal offset as a fraction of the 1536 wide earth strip: an offset
            // of 384 gives 0.25.
            const f32 phase = f32(page.m_Offset) / 1536.0f;
            if (ch && ch->m_FreeplayLevel == 0 && i == s32(m_Pages.size()) - 1)
                RenderBottomPage(param, view.m_Left, bgTop, view.m_Right, bottom - bgTop, page.m_Kind, phase);
            else if (page.m_Flip)
                RenderPageBackground(view.m_Left, bgTop, view.m_Right, bottom - bgTop, page.m_Kind, phase, 0xFFB4B4B4u,
                                     0xFFB4B4B4u, 0xFFE6E6E6u);
            else
                RenderPageBackground(view.m_Left, bgTop, view.m_Right, bottom - bgTop, page.m_Kind, phase, 0xFFFFFFFFu,
                                     0xFFFFFFFFu, 0xFFFFFFFFu);
        }
        KryFlexiGame* game = page.m_Game.Get();
        if (game) {
            // This changes top itself, so RenderQuestPage below gets the lowered value too when
            // the first page holds a game.
            if (i == 1) top += 150.0f;
            RenderGamePage(i, top, view, overlay, overlayStrength, param, offset);
        }
        if (!overlay) RenderQuestPage(i, top, param);
        if (!overlay) RenderPageDirt(i, param, offset);
    }
    const KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    // The overlay pass leaves the buttons out when the open game has chambers. They are still
    // drawn there when no game is open or the open one has no levels yet.
    if (!overlay || !open || open->GetLevels().empty()) RenderButtons(param, offset);
    // The archdemon's fires burn over the bottom of hell and over him.
    if (!overlay && !m_Pages.empty() && Character() && Character()->m_FreeplayLevel == 0)
        RenderFlames(param, f32(m_Pages.back().m_Bottom) + offset);
    // The fog comes last, over the chambers, the buttons and the flames.
    if (!overlay) RenderFog(param, offset);
}

void KryCrosscutScreen::RenderButtons(VekTime param, f32 offset) {
    Vek::IGUIDrawer* before = Vek::IGUIDrawer::GetCurrent();
    if (KryGUIDrawer* drawer = KryGUIDrawer::Get()) Vek::IGUIDrawer::SetCurrent(drawer);
    // An additive light centred on a button and drawn after it, so it brightens the button's face.
    // The blend mode goes back to alpha because the button or text that follows expects it.
    auto glow = [&](Vek::GUIButton* b, u32 colour) {
        if (!m_CrosscutTexture) return;
        G::SetBlendMode(G::kBlendAdditiveAlpha);
        m_CrosscutTexture->DrawSprite(b->m_Position.m_X + b->GetSize().m_X / 2,
                                      b->m_Position.m_Y + offset + b->GetSize().m_Y / 2, 5, 0, 1.6f, 1.0f, 0,
                                      Vek::Color(colour));
        G::SetBlendMode(G::kBlendAlpha);
    };
    if (Vek::GUIButton* b = m_BeginGameButton.Get()) {
        b->RenderAt(param, 0, offset, 0, nullptr);
        if (b->m_Enabled) glow(b, 0x646CFF6Cu);
    }
    if (Vek::GUIButton* b = m_GoDownButton.Get()) {
        b->RenderAt(param, 0, offset, 0, nullptr);
        // The same button serves several events. When it closes the game it gets no inviting glow.
        if (b->m_Enabled && b->GetEventID() != kCloseGame) glow(b, 0x646CFF6Cu);
        // A disabled go-down button shows the padlock near its right end, except while the break
        // widget exists.
        if (!b->m_Enabled && !m_BreakWidget.Get() && m_GuiTexture)
            m_GuiTexture->DrawSprite(b->m_Position.m_X + b->GetSize().m_X - 60, b->m_Position.m_Y + offset + 36,
                                     kPadlock, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    }
    if (Vek::GUIButton* b = m_FreeplayButton.Get()) b->RenderAt(param, 0, offset, 0, nullptr);
    KryGUIDrawer* drawer = KryGUIDrawer::Get();
    const Vek::Color timeColour = drawer ? drawer->GetColor(10) : Vek::Color(0xFFE8D8B0u);
    for (s32 k = 0; k < 3; ++k)
        if (Vek::GUIButton* b = m_QuestButtons[k].Get()) {
            // Faded in by the intro: drawn through the constant colour's alpha.
            const f32 alpha = std::clamp(m_QuestButtonAlpha[k], 0.0f, 1.0f);
            if (alpha <= 0) continue;
            // Lives until the end of this loop turn, so the button, its glow and the play time
            // text fade together. The continue for a missing font ends it as well.
            const Tint fade(alpha);
            b->RenderAt(param, 0, offset, 0, nullptr);
            if (b->m_Enabled) glow(b, 0x64FF6CFFu);
            // The quest's estimated play time under its button.
            Vek::Font* font = m_Fonts[1].Get();
            if (!font) continue;
            const VekString text =
                Vek::FormatText(Root()->GetString(VekString("cc_quest_est_playtime")), 1, QuestPlaytimeText(k));
            const f32 bx = b->m_Position.m_X, by = b->m_Position.m_Y + offset, bw = b->GetSize().m_X,
                      bh = b->GetSize().m_Y;
            // The play time text can contain inline icons. The same icon list must go to both the
            // measuring and the drawing call, or the rectangle would not fit the text.
            const u32 icons = m_PlaytimeIcon ? m_PlaytimeIcon->m_Count : 0;
            const Vek::SpriteInfo* icon = m_PlaytimeIcon ? m_PlaytimeIcon->m_Entries : nullptr;
            const Vek::TextRect extent = font->GetTextRect(0, 0, text.c_str(), 0, icons, icon);
            const f32 tw = extent.m_Right - extent.m_Left, th = extent.m_Bottom - extent.m_Top;
            // The text's own height sets the distance below the button's top. The rectangle is as
            // tall as the button and the text is centred in it. For a 300 wide button and a 200
            // wide text, left is 50 past the button's left edge.
            const f32 top = by + th + 26.0f, left = bx + (bw - tw) / 2;
            font->RenderTextInRect({left, top, left + tw, top + bh}, 0, Vek::kTextCenter | Vek::kTextCenterVertically,
                                   text.c_str(), timeColour, 1.0f, icons, icon);
        }
    Vek::IGUIDrawer::SetCurrent(before);
}

VekString KryCrosscutScreen::QuestPlaytimeText(s32 tileset) {
    const u32 seconds = KryCharacter::GetQuestPlaytimeEstimate(tileset);
    char text[16];
    // Minutes are not wrapped into hours, and seconds keep two digits: 754 gives "12:34". Even the
    // largest u32 needs only 12 characters with the terminator, so the buffer is never cut short.
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return VekString(text);
}

// ---- quest pages ------------------------------------------------------------------------------

void KryCrosscutScreen::RenderQuestPage(s32 pageIndex, f32 top, VekTime param) {
    const Page& page = m_Pages[size_t(pageIndex)];
    KryFlexiGame* game = page.m_Game.Get();
    KryCharacter* ch = Character();
    // Picks which quest the page shows. A quest game gives its tileset, clamped to the three known
    // ones, and a page without a game may be one of the two previews. An ordinary game leaves -1,
    // and the page is then left to RenderGamePage.
    s32 t = -1;
    if (game && game->IsQuestGame())
        t = std::clamp<s32>(game->GetTileset(), 0, 2);
    else if (!game)
        for (s32 k = 0; k < 2; ++k)
            if (m_QuestPage[k] == pageIndex) t = k;
    if (t < 0 || !ch) return;
    const f32 w = ScreenW(), x = (w - 940.0f) / 2;
    // The hell quest on the last page uses a taller block but moves up by 160, which puts its
    // chamber at top + 190. Other quest games come to 300 - 80, that is top + 220, the same place
    // as a preview, so the chamber does not jump when the quest is taken.
    const bool hell = game && t == 2 && pageIndex == s32(m_Pages.size()) - 1;
    const f32 height = hell ? 860.0f : 600.0f, shift = hell ? -160.0f : 0.0f;
    const f32 y = game ? height / 2 + top - 80.0f + shift : top + 220.0f;
    KryGUIDrawer* drawer = KryGUIDrawer::Get();
    const Vek::Color colour10 = drawer ? drawer->GetColor(10) : Vek::Color(0xFFE8D8B0u);
    const Vek::Color faint((colour10.m_Value & 0x00FFFFFFu) | 0x48000000u);
    const std::vector<KryFlexiLevel*> levels = game ? game->GetLevels() : std::vector<KryFlexiLevel*>();
    // A preview darkens as the intro passes it; a taken quest's chamber is
    // uncovered as it is revealed.
    const f32 open = game ? 1.0f : Ease(1.0f - PreviewClosing(m_State, m_IntroStep, m_IntroTimer, t));
    const f32 covering = game ? QuestCovering(m_QuestRevealTimer, !levels.empty()) : 1.0f - open;
    RenderQuestGlow(x, y, 940.0f, open);
    // The title, with the tier the quest is played at once it was taken.
    if (Vek::Font* font = m_Fonts[1].Get()) {
        char key[32];
        std::snprintf(key, sizeof key, "cc_quest_%d_title", t);
        Vek::Root* root = Root();
        auto text = [&](const char* k) { return root->GetString(VekString(k)); };
        VekString title = text(key);
        const u32 questLevel = game ? game->GetQuestLevel() : 0;
        // Tiers are named from quest level 2 on. Levels above 5 share the text of tier 5, so no
        // string beyond that key is looked up.
        if (questLevel >= 2) {
            char tier[32];
            std::snprintf(tier, sizeof tier, "cc_quest_tier_%u", std::min<u32>(questLevel, 5));
            title = Vek::FormatText(text("cc_quest_title_tier").c_str(), 2, title, text(tier));
        }
        constexpr f32 kTitleScale = 1.3f;
        const Vek::TextRect extent = font->GetTextRect(0, 0, title.c_str());
        // The font measures the text unscaled, so the width is multiplied by the title's scale
        // before anything is placed around it.
        const f32 tw = (extent.m_Right - extent.m_Left) * kTitleScale, middle = y - 40.0f;
        const TitleRow row = QuestTitleRow(tw, questLevel, x, 940.0f, middle);
        const u32 flags = Vek::kTextCenter | Vek::kTextCenterVertically;
        // The shadow, 2 to the right and 3 lower, has to be drawn before the title so that the
        // title covers it.
        font->RenderTextInRectScale({row.m_Left + 2, middle - 27.0f, row.m_Left + tw + 2, middle + 33.0f}, 0, flags,
                                    title.c_str(), kTitleScale, Vek::Color(0x30000000u));
        font->RenderTextInRectScale({row.m_Left, middle - 30.0f, row.m_Left + tw, middle + 30.0f}, 0, flags,
                                    title.c_str(), kTitleScale, Vek::Color(0xFFFCDA92u));
        if (Vek::Texture* sheet = m_CrosscutTexture.Get()) {
            G::SetBlendMode(G::kBlendAlpha);
            // The pieces are drawn in list order, which is why the medals follow the plates they
            // lie on. Medals keep their full colour and the rest is faint.
            for (const TitlePiece& p : row.m_Pieces)
                sheet->DrawSprite(p.m_X, p.m_Y, p.m_Sprite, p.m_Turned ? 3.14159265f : 0.0f, 1, 1, 0,
                                  p.m_Medal ? Vek::Color(0xFFFFFFFFu) : faint);
        }
    }
    // RenderChamber picks its tile variants from this generator. Seeding it here with a fixed
    // value makes the same chamber come out in every frame, and the two previews have different
    // seeds so that they do not look alike.
    m_Random.Seed(game ? game->m_RandomSeed : (t == 0 ? 0x5EEDu : 0x5EEDu * 2));
    // The go-down button stands on the chamber of the open quest game.
    Vek::GUIButton* goDown = m_GoDownButton.Get();
    const bool buttonHere = goDown && game && game->IsOpenGame() &&
                            (goDown->GetEventID() == kGoDownQuest || goDown->GetEventID() == kCloseGame);
    // A width of -1 means that no button stands here, and the banner then closes its middle with
    // an ornament instead of leaving a gap.
    RenderQuestBanner(x, y, 940.0f, buttonHere ? goDown->GetSize().m_X : -1.0f);
    if (levels.empty()) {
        // Without a level the chamber is scenery only: the hero is hidden whatever the flags say.
        // A preview passes its tileset so that the boss can appear during the intro, while a taken
        // quest still without levels passes -1 and shows none.
        RenderChamber(nullptr, y, 940.0f, u8(t), 0, game ? 1.0f : open, covering, true, m_Random, 1, 0,
                      Vek::Color(0xFF020020u), true, param, x, game ? -1 : t);
        RenderQuestFrame(x, y, 940.0f, game ? covering : open);
        return;
    }
    // A quest taken: its one long chamber, entered as a level of a game.
    KryFlexiLevel* level = levels.front();
    const Vek::InputState& input = Root()->GetInput();
    // The hero stands at the entrance while his level state is 1 and at the exit in any other
    // state.
    u32 flags = level == ch->GetCurrentLevel() ? (ch->m_LevelState == 1 ? kHeroEntrance : kHeroExit) : 0u;
    f32 hover = 0;
    if (CursorIn(x, y, x + 940.0f, y + kChamberHeight)) {
        m_HoveredLevel.Reset(level);
        m_HoverRightQuarter = f32(input.m_CursorX) > x + 940.0f * 0.75f;
    }
    // m_HoveredLevel may come from the cursor test above or have been kept from an earlier pass,
    // so the level is compared again here. Only an open game that is in progress can have its
    // chamber selected.
    if (level == m_HoveredLevel.Get() && game->IsOpenGame() && game->IsInProgress()) {
        m_SelectedLevel.Reset(level);
        hover = m_Hover;
        flags |= kHoverEntrance;
    }
    if (level == m_SelectedLevel.Get()) m_SelectedRect = {x, y, x + 940.0f, y + kChamberHeight};
    RenderChamber(level, y, 940.0f, u8(t), 0, game->IsOpenGame() ? 1.0f : 0.0f, covering, covering > 0, m_Random, flags,
                  hover, Vek::Color(0xFF020020u), false, param, x, game->IsOpenGame() ? t : -1);
    RenderQuestFrame(x, y, 940.0f, covering);
}

// Works out the positions of the title and its ornaments without drawing anything. Without a tier
// the title is centred alone: with x = 490, w = 940 and a 300 wide title, it starts at 810 and the
// side pieces sit 94 outside it, at 716 and 1204.
KryCrosscutScreen::TitleRow KryCrosscutScreen::QuestTitleRow(f32 titleWidth, u32 questLevel, f32 x, f32 w,
                                                              f32 middle) {
    TitleRow row;
    const f32 y = middle + 5.0f;
    if (questLevel < 2) {
        row.m_Left = x + (w - titleWidth) / 2;
        const f32 right = row.m_Left + titleWidth;
        row.m_Pieces = {{52, row.m_Left - 94.0f, y, true, false},
                        {53, row.m_Left - 94.0f, y, true, false},
                        {52, right + 94.0f, y, false, false},
                        {53, right + 94.0f, y, false, false}};
        return row;
    }
    // A wide title leaves less room to the plaque and takes smaller tips.
    const bool wide = titleWidth > 430.0f;
    const f32 gap = wide ? 13.0f : 58.0f;
    const u32 leftTip = wide ? 83 : 53, rightTip = wide ? 82 : 73, end = wide ? 83 : 80;
    // Title, gap and the 200 wide plaque are centred as one group. With x = 490, w = 940 and a 300
    // wide title, the gap is 58, the title starts at 681 and ends at 981, and the plaque begins at
    // 1133.
    row.m_Left = x + (w - (titleWidth + gap + 200.0f)) / 2;
    const f32 right = row.m_Left + titleWidth, p = right + 94.0f + gap;
    row.m_Pieces = {{52, row.m_Left - 94.0f, y, true, false},
                    {leftTip, row.m_Left - 94.0f, y, true, false},
                    {52, right + 94.0f, y, false, false},
                    {rightTip, right + 94.0f, y, false, false},
                    {79, p + 30.0f, y - 4.0f, false, false},
                    {74, p + 65.0f, y, false, false},
                    {79, p + 100.0f, y - 4.0f, false, false},
                    {75, p + 135.0f, y, false, false},
                    {79, p + 170.0f, y - 4.0f, false, false}};
    // A medal per tier mastered; the sheet has three.
    const u32 medals = std::min<u32>(questLevel - 2, 3);
    for (u32 k = 0; k < medals; ++k) row.m_Pieces.push_back({76 + k, p + 30.0f + 70.0f * f32(k), y - 4.0f, false, true});
    row.m_Pieces.push_back({end, p + 200.0f, y, false, false});
    return row;
}

void KryCrosscutScreen::RenderQuestGlow(f32 x, f32 y, f32 w, f32 alpha) {
    Vek::Texture* sheet = m_CrosscutTexture.Get();
    if (!sheet || alpha <= 0) return;
    G::SetBlendMode(G::kBlendAdditiveAlpha);
    // The colour supplies only the lower three bytes, and the alpha, at most 240, is put in above
    // them.
    const u32 a = u32(std::clamp(240.0f * alpha, 0.0f, 255.0f));
    sheet->DrawSprite(x + w / 2, y + kChamberHeight / 2, 17, 0, 10, 10, 0, Vek::Color((a << 24) | 0xFFA0FFu));
    G::SetBlendMode(G::kBlendAlpha);
}

void KryCrosscutScreen::RenderQuestBanner(f32 x, f32 y, f32 w, f32 buttonWidth) {
    Vek::Texture* gui = m_GuiTexture.Get();
    if (!gui) return;
    KryGUIDrawer* drawer = KryGUIDrawer::Get();
    const Vek::Color colour10 = drawer ? drawer->GetColor(10) : Vek::Color(0xFFE8D8B0u);
    const Vek::Color c((colour10.m_Value & 0x00FFFFFFu) | 0x48000000u);
    const f32 row = y + kChamberHeight + 64.0f, mid = x + w / 2;
    const f32 gap = buttonWidth > 0 ? buttonWidth / 2 + 20.0f : 48.0f;
    G::SetBlendMode(G::kBlendAlpha);
    gui->DrawSprite(x + 120.0f, row, 55, 0, 1, 1, 0, c);
    // With x = 490, w = 940 and no button, the left run covers 610 to 912. A 200 wide button
    // widens the gap to 120 and shortens the run to end at 840. A very wide button would make the
    // length negative, so it is held at 0.
    KryGUIDrawerBase::DrawSpriteTiledH(gui, 56, x + 120.0f, row, std::max(0.0f, mid - gap - x - 120.0f), 0, 0, 0, c,
                                       c);
    KryGUIDrawerBase::DrawSpriteTiledH(gui, 60, mid + gap, row, std::max(0.0f, x + w - 120.0f - mid - gap), 0, 0, 0,
                                       c, c);
    gui->DrawSprite(x + w - 120.0f, row, 61, 0, 1, 1, 0, c);
    if (buttonWidth > 0) return;
    gui->DrawSprite(mid - gap, row, 57, 0, 1, 1, 0, c);
    gui->DrawSprite(mid, row, 812, 0, 1, 1, 0, c);
    gui->DrawSprite(mid + gap, row, 59, 0, 1, 1, 0, c);
}

void KryCrosscutScreen::RenderQuestFrame(f32 x, f32 y, f32 w, f32 shine) {
    Vek::Texture* sheet = m_CrosscutTexture.Get();
    if (!sheet) return;
    const f32 cy = y + kChamberHeight / 2;
    G::SetBlendMode(G::kBlendAlpha);
    sheet->DrawSprite(x, cy, 50, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    sheet->DrawSprite(x + w, cy, 51, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    // The side pieces are drawn regardless, and only the light on them depends on shine. The right
    // light is the left one turned by half a circle.
    if (shine <= 0) return;
    const u32 a = u32(std::clamp(255.0f * shine, 0.0f, 255.0f));
    G::SetBlendMode(G::kBlendAdditiveAlpha);
    sheet->DrawSprite(x, cy, 19, 0, 5, 5, 0, Vek::Color((a << 24) | 0xFFFFFFu));
    sheet->DrawSprite(x + w, cy, 19, 3.14159265f, 5, 5, 0, Vek::Color((a << 24) | 0xFFFFFFu));
    G::SetBlendMode(G::kBlendAlpha);
}

// Fills a page with ground down to the earth strip and lays the strip along its bottom. The clip
// reaches 200 below the page because the strip hangs over the next one, and this is what makes the
// drawing order in RenderPages matter.
void KryCrosscutScreen::RenderPageBackground(f32 left, f32 top, f32 width, f32 height, u8 kind, f32 phase,
                                             u32 colourTop, u32 colourStripTop, u32 colourStripBottom) {
    const f32 bottom = top + height;
    ClipScope scope({left, top, left + width, bottom + 200.0f});
    if (scope.m_Empty) return;
    G::SetBlendMode(G::kBlendAlpha);
    Vek::Texture* strip = m_CrosscutTexture.Get();
    const u32 sprite = 2 + std::min<u32>(kind, 2);
    const Vek::SpriteEntry* stripEntry = strip ? strip->GetSprite(sprite) : nullptr;
    // The height of the strip above its anchor line. The ground has to stop that far above the
    // page's bottom, where the strip takes over.
    const f32 pivot = stripEntry ? f32(stripEntry->m_HotY) : 0.0f;
    // A negative left edge, as when zoomed out, starts one whole strip further left. With phase
    // 0.25, a left of 0 starts at -384 and a left of -100 at -1920. The two are exactly 1536
    // apart, so the earth does not jump sideways when the zoom begins.
    const f32 start = left < 0 ? -(1.0f + phase) * 1536.0f : left - phase * 1536.0f;
    f32 end = start;
    while (end < left + width) end += 1536.0f;
    // The layer's own ground above the strip, repeating every 512 pixels.
    const f32 edge = bottom - pivot;
    // The tile origin is the lower edge, so a whole row ends flush with the strip and any cut tile
    // is at the top. When the page is shorter than the strip's upper part there is no ground to
    // fill.
    if (edge > top)
        TileSprite(m_Backgrounds[std::min<u32>(kind, 2)].Get(), start, top, end, edge, start, edge, colourTop,
                   colourStripTop);
    if (strip)
        for (f32 x = start; x < left + width; x += 1536.0f)
            strip->DrawSpritePartGradient(x, bottom, sprite, 0, 1, 1, 0, Vek::Color(colourStripTop),
                                          Vek::Color(colourStripTop), Vek::Color(colourStripBottom),
                                          Vek::Color(colourStripBottom));
}

// offset turns the archdemon's stored place into the current picture position. His body, the shake
// and the duck share it, while the clickable area itself stays unshaken.
void KryCrosscutScreen::RenderArchdemon(VekTime param, f32 offset) {
    if (!m_Archdemon || !m_ArchdemonShown) return;
    const Vek::Point2D_f32 at = ArchdemonPlace();
    // The hell quest done, he darkens to half and goes in its first two seconds.
    u32 colour = 0xFFFFFFFFu;
    if (m_QuestCompletedTimer >= 0 && m_PendingTileset == 2) {
        // e goes from 1 to 0 as the timer runs from 0 to 2 seconds. At 1 second it is 0.5, which
        // gives alpha 127 and grey 191.
        const f32 e = Vek::EaseInOutQuad(std::clamp((2.0f - m_QuestCompletedTimer) / 2.0f, 0.0f, 1.0f));
        const u32 grey = u32(127.0f + 128.0f * e);
        colour = (u32(255.0f * e) << 24) | (grey << 16) | (grey << 8) | grey;
    }
    // Stays in force to the end of the function, so the duck darkens and fades with him. While he
    // is unharmed the colour is white and no state is changed.
    const Tint tint(colour);
    // A laugh shakes him.
    const f32 shake = m_LaughTimer >= 0 ? std::sin(m_LaughTimer * 47.0f) * 3.0f : 0.0f;
    m_Archdemon->RenderAt(param, at.m_X + shake, at.m_Y + offset, 0, nullptr);
    // The duck in his hand, on its clickable area.
    if (Vek::Texture* sheet = m_CrosscutTexture.Get(); sheet && sheet->GetSprite(6) && !m_DuckAreas.empty()) {
        const Vek::ClipRect& r = m_DuckAreas.front();
        G::SetBlendMode(G::kBlendAlpha);
        sheet->DrawSprite((r.m_Left + r.m_Right) / 2 + shake, (r.m_Top + r.m_Bottom) / 2 + offset, 6, 0, m_DuckScale,
                          m_DuckScale, 0, Vek::Color(0xFFFFFFFFu));
    }
}

// Gives the strength of hell's fires from 1 to 0. While the hell quest's completion timer runs
// they burn fully for one second and die during the next: 1.5 seconds gives 0.5. A negative timer
// means none is running, and then a last game that is a one-level hell quest with its boss beaten
// keeps them out. No game means full fire.
f32 KryCrosscutScreen::HellFireFade(f32 completedTimer, u8 pendingTileset, const KryFlexiGame* lastGame) {
    if (completedTimer >= 0 && pendingTileset == 2) return 1.0f - std::clamp(completedTimer - 1.0f, 0.0f, 1.0f);
    const bool bossFell = lastGame && lastGame->IsQuestGame() && lastGame->GetTileset() == 2 &&
                          lastGame->GetLevelCount() == 1 && lastGame->IsQuestBossDefeated();
    return bossFell ? 0.0f : 1.0f;
}

void KryCrosscutScreen::RenderFlames(VekTime param, f32 bottom) {
    const f32 k =
        HellFireFade(m_QuestCompletedTimer, m_PendingTileset, m_Pages.empty() ? nullptr : m_Pages.back().m_Game.Get());
    if (k <= 0) return;
    // The flames use only the upper half of the fade, so they are out by k = 0.5, while the glow
    // lasts until 0. At k = 0.75 the flame is 0.5 and the glow 0.875.
    const f32 flame = Vek::EaseInOutQuad(std::clamp(2.0f * (k - 0.5f), 0.0f, 1.0f)), glow = Vek::EaseInOutQuad(k);
    if (flame <= 0) return;
    const ::GfxMatrix saved = G::GetTransform();
    // One smoke simulation drawn every 512 units along the bottom.
    if (m_Smoke) {
        const Tint tint(glow);
        const f32 right = ScreenW() / GetZoom() - 256.0f;
        // The end test comes after the drawing, so the last copy reaches past the right limit. For
        // a 1920 wide screen at zoom 1 the limit is 1664 and copies stand at 256, 768, 1280 and
        // 1792.
        for (f32 x = 256.0f;; x += 512.0f) {
            // Going back to the saved transform before each move keeps the offsets from adding up
            // from copy to copy.
            G::SetTransform(saved);
            G::TranslateTransform(x, bottom - 220.0f);
            m_Smoke->Render(param);
            if (x >= right) break;
        }
        G::SetTransform(saved);
        // Effects may leave another blend mode behind, so the usual one is set again before
        // anything else is drawn.
        G::SetBlendMode(G::kBlendAlpha);
    }
    // The fires sink by up to 20 as their glow fades.
    G::TranslateTransform(0, bottom - 20.0f * glow);
    {
        // Additive fire: its colour fades with its alpha.
        const u32 a = u32(255.0f * flame);
        const Tint tint((a << 24) | (a << 16) | (a << 8) | a);
        for (const Vek::RefPtr<Vek::EffectInstObj>& f : m_Flames)
            if (f) f->Render(param);
    }
    G::SetTransform(saved);
    G::SetBlendMode(G::kBlendAlpha);
}

// The lowest page of hell: ground, fire layer, drifting smoke, archdemon and a flickering glow,
// painted in that order from back to front. It uses the same horizontal start as
// RenderPageBackground, so both kinds of page line up.
void KryCrosscutScreen::RenderBottomPage(VekTime param, f32 left, f32 top, f32 width, f32 height, u8 kind, f32 phase) {
    const f32 bottom = top + height;
    ClipScope scope({left, top, left + width, bottom + 200.0f});
    if (scope.m_Empty) return;
    G::SetBlendMode(G::kBlendAlpha);
    const f32 start = left < 0 ? -(1.0f + phase) * 1536.0f : left - phase * 1536.0f;
    f32 end = start;
    while (end < left + width) end += 1536.0f;
    // The fires die out with the hell quest: the earth reaches down instead.
    const f32 k =
        HellFireFade(m_QuestCompletedTimer, m_PendingTileset, m_Pages.empty() ? nullptr : m_Pages.back().m_Game.Get());
    const f32 flame = Vek::EaseInOutQuad(std::clamp(2.0f * (k - 0.5f), 0.0f, 1.0f)), glow = Vek::EaseInOutQuad(k);
    const f32 y1 = bottom - 288.0f;
    // At full fire the ground ends 288 above the bottom, where the fire layer starts. As soon as
    // the fire begins to fade the ground is drawn all the way down behind it, or the thinning fire
    // would show a hole.
    TileSprite(m_Backgrounds[std::min<u32>(kind, 2)].Get(), start, top, end, k < 1 ? bottom + 200.0f : y1, start, y1,
               0xFFFFFFFFu, 0xFFFFFFFFu);
    // With the fire fully out only the ground remains. The archdemon is drawn further down and is
    // skipped with the rest.
    if (k <= 0) return;
    // The flames' layer, then their glow flickering with the clock.
    const u32 flameColour = (u32(255.0f * flame) << 24) | 0x00FFFFFFu;
    TileSprite(m_Backgrounds[3].Get(), start, y1, end, bottom + 200.0f, start, y1, flameColour, flameColour);
    // Two strips of smoke drift over the fires at their own paces, their
    // strength wavering with their clocks.
    if (Vek::Texture* sheet = m_CrosscutTexture.Get(); sheet && sheet->GetSprite(65)) {
        constexpr f32 kScale = 4.0f;
        const f32 depth = kScale * f32(sheet->GetSprite(65)->Height());
        for (s32 i = 0; i < 2; ++i) {
            const f32 c = m_SmokeClock[i];
            // The noise is brought to the range 0 to 1 and scales an alpha of at most 160. z keeps
            // the top and bottom edges of a strip apart, and adding 5 * i keeps the two strips
            // from wavering together.
            auto strength = [&](f32 z) {
                const f32 n = 0.5f + 0.5f * Vek::PerlinNoise3D(0.13f * c, 0.31f * c, z + 5.0f * f32(i));
                return WithAlpha(0xFFFFFFFFu, 160.0f / 255.0f * glow * std::clamp(n, 0.0f, 1.0f));
            };
            // The strips' lower edges lie 171 and 191 above the page's bottom. Subtracting the
            // drawn height turns that edge into the top that RenderTiledStrip expects.
            const f32 lower = bottom - 171.0f - 20.0f * f32(i);
            RenderTiledStrip(sheet, lower - depth, width, 0, m_SmokeScroll[i], kScale, strength(0.5f), strength(2.5f),
                             left);
        }
    }
    // Converts from the layout, where the bottom is at m_BottomY, to where the bottom is now. He
    // is drawn over the smoke and under the glow.
    RenderArchdemon(param, bottom - f32(m_BottomY));
    if (Vek::Texture* sheet = m_CrosscutTexture.Get(); sheet && sheet->GetSprite(5)) {
        const Vek::SpriteEntry* e = sheet->GetSprite(5);
        G::SetTexture(sheet->GetDeviceTexture());
        G::SetBlendMode(G::kBlendAdditiveAlpha);
        // The four corners get different speeds, so the light wanders instead of pulsing as one. v
        // drives red and half of it green, which gives orange: v = 200 makes alpha 164, red 200
        // and green 100.
        auto flicker = [&](f32 f) {
            const f32 n = 0.5f + 0.5f * std::sin(m_Clock * f * 3.1f) * std::cos(m_Clock * f * 1.7f);
            const u32 v = u32(std::clamp(n, 0.0f, 1.0f) * 255.0f * glow);
            return (std::min<u32>(255, v / 2 + 64) << 24) | (v << 16) | ((v / 2) << 8);
        };
        G::DrawRectGradient(left, bottom - 400.0f, left + width, bottom, 0, flicker(1.67f), flicker(1.33f),
                            flicker(1.11f), flicker(1.55f), e->m_LeftU, e->m_TopV, e->m_RightU, e->m_BottomV);
        G::SetBlendMode(G::kBlendAlpha);
    }
    (void)param;
}

// Repeats one sprite of a shared sheet sideways. Texture wrapping would run into the neighbouring
// sprites, so the strip is cut into rectangles that never leave the sprite's own texture range.
void KryCrosscutScreen::RenderTiledStrip(Vek::Texture* texture, f32 top, f32 width, f32 depth, f32 scroll, f32 scale,
                                         u32 colourTop, u32 colourBottom, f32 left) {
    const Vek::SpriteEntry* e = texture ? texture->GetSprite(65) : nullptr;
    // The negated comparisons also reject a NaN width or scale, which a plain test for zero or
    // less would let through.
    if (!e || e->Width() == 0 || e->Height() == 0 || !(width > 0) || !(scale > 0)) return;
    const f32 repeat = scale * f32(e->Width()), height = scale * f32(e->Height());
    f32 from = std::fmod(scroll, repeat);
    // fmod keeps the sign of the scroll, so a negative rest is moved up by one repeat: -100 with a
    // repeat of 1024 becomes 924. A NaN fails both comparisons and becomes 0.
    if (!(from >= 0)) from = from < 0 ? from + repeat : 0;
    from /= repeat;
    const f32 du = e->m_RightU - e->m_LeftU, right = left + width;
    G::SetTexture(texture->GetDeviceTexture());
    G::SetBlendMode(G::kBlendAlpha);
    for (f32 x = left; x < right;) {
        // The first rectangle shows only what is left of the sprite after the scroll: from = 0.75
        // with a repeat of 1024 is 256 wide. Later ones start at 0, and the last is cut at the
        // right edge with its texture range shortened to match, so nothing is squeezed.
        const f32 span = std::min((1.0f - from) * repeat, right - x), to = from + span / repeat;
        G::DrawRectGradient(x, top, x + span, top + height, depth, colourTop, colourTop, colourBottom, colourBottom,
                            e->m_LeftU + from * du, e->m_TopV, e->m_LeftU + to * du, e->m_BottomV);
        x += span;
        from = 0;
    }
}

// Draws the boss 150 in from the chamber's right wall with his feet at its floor plus shift.
// RenderChamber calls this while its clip is set, which keeps him and his dust inside the chamber.
void KryCrosscutScreen::RenderQuestBossFigure(f32 w, f32 h, f32 shift, VekTime param, f32 x, f32 y) {
    if (!m_QuestBoss) return;
    m_QuestBossAt = {x, y};
    const f32 fx = x + w - 150.0f, fy = y + h + shift;
    m_QuestBoss->RenderAt(param, fx, fy, 0, nullptr);
    // The landing's dust at his feet, moving with him, inside the chamber
    // (the clip stays where it lies on the screen while the dust is moved).
    if (m_DustEffect) {
        const ::GfxMatrix saved = G::GetTransform();
        // The clip mode is saved and restored with the transform, because callers draw on with
        // both.
        const bool screenSpace = G::IsClipInScreenSpace();
        G::SetClipInScreenSpace(true);
        G::TranslateTransform(fx, fy);
        m_DustEffect->Render(param);
        G::SetTransform(saved);
        G::SetClipInScreenSpace(screenSpace);
        G::SetBlendMode(G::kBlendAlpha);
    }
}

// ---- games and their chambers ----------------------------------------------------------------

void KryCrosscutScreen::RenderGamePage(s32 pageIndex, f32 top, const Vek::ClipRect& view, bool overlay,
                                       f32 overlayStrength, VekTime param, f32 offset) {
    // Draws an ordinary game as a row of chambers and records what the cursor is over. Hit testing
    // and drawing happen in the same loop, so the rectangles tested are the ones shown.
    const Page& page = m_Pages[size_t(pageIndex)];
    KryFlexiGame* game = page.m_Game.Get();
    KryCharacter* ch = Character();
    if (!game || !ch) return;
    if (overlay && !game->IsOpenGame()) return;
    // Quest games are drawn with the quests.
    if (game->IsQuestGame()) return;
    const f32 w = ScreenW();
    const std::vector<KryFlexiLevel*> levels = game->GetLevels();
    // A game without levels shows one covered chamber, half as wide as the screen and centred,
    // from a generator seeded so that its tiles stay put.
    if (levels.empty()) {
        m_Random.Seed(game->m_RandomSeed);
        RenderChamber(nullptr, top + 145.0f, w / 2, page.m_Kind, 0, 1, 1, true, m_Random, 1, 0, Vek::Color(0xFF000000u),
                      !game->IsOpenGame(), param, w / 4);
        return;
    }
    const bool closed = game->IsClosed();
    const u32 open = game->GetLevelsOpen();
    const s32 nextPage = pageIndex + 1;
    KryFlexiGame* nextGame = nextPage < s32(m_Pages.size()) ? m_Pages[size_t(nextPage)].m_Game.Get() : nullptr;
    const bool nextInProgress = nextGame && nextGame->IsInProgress();
    const Vek::InputState& input = Root()->GetInput();
    for (size_t j = 0; j < levels.size(); ++j) {
        KryFlexiLevel* level = levels[j];
        const Vek::ClipRect chamber = ChamberRect(*game, u32(j), level->m_ModLength, top);
        const f32 cw = chamber.m_Right - chamber.m_Left, x = chamber.m_Left, y = chamber.m_Top;
        const bool levelOpen = j < open;
        // b is the brightness and d the covering. An open level of a game that is not closed is
        // bright, while a level beyond the open ones is dark but not covered.
        f32 b = !closed && levelOpen ? 1.0f : 0.0f;
        f32 d = 0;
        // An open level whose state is not set is covered unless the hero is in it. The level
        // being revealed loses its cover as m_Reveal goes from 0 to 1.
        if (levelOpen && !game->GetLevelState(level) && level != ch->GetCurrentLevel())
            d = level == m_RevealLevel.Get() ? 1.0f - m_Reveal : 1.0f;
        // This replaces the brightness of the whole row while the level view closes. It is skipped
        // when the next page's game is already in progress, so this row does not light up again.
        if (m_LevelView == kViewClosing && !nextInProgress) b = 1.0f - m_LevelViewProgress;
        u32 flags = 0;
        if (level == ch->GetCurrentLevel()) flags = ch->m_LevelState == 1 ? kHeroEntrance : kHeroExit;
        f32 hover = 0;
        if (CursorIn(x, y, x + cw, y + kChamberHeight)) {
            m_HoveredLevel.Reset(level);
            m_HoverRightQuarter = f32(input.m_CursorX) > x + cw * 0.75f;
        }
        if (level == m_HoveredLevel.Get() && levelOpen && game->IsInProgress()) {
            m_SelectedLevel.Reset(level);
            hover = m_Hover;
            // Pointing at the right quarter chooses the exit, but only for a level already passed.
            // Elsewhere it chooses the entrance. With x = 100 and a width of 400 the exit zone
            // begins after 400.
            flags |= m_HoverRightQuarter && level->IsPassed() ? kHoverExit : kHoverEntrance;
        }
        if (overlay) {
            // The overlay moves the values towards a lit, uncovered and hovered chamber: at
            // strength 0.25, a brightness of 0 becomes 0.25 and a covering of 1 becomes 0.75.
            b += (1.0f - b) * overlayStrength;
            d *= 1.0f - overlayStrength;
            hover += (1.0f - hover) * overlayStrength;
            if (j == 0 && game->m_FreeplayLevel != 0) {
                const GfxMatrix m = G::GetTransform();
                // Applies the current transform by hand, as a row vector, to store the rectangle
                // in screen coordinates. Two opposite corners are enough because the picture is
                // only moved and scaled, never turned.
                auto at = [&m](f32 px, f32 py) {
                    return Vek::Point2D_f32(px * m.m[0][0] + py * m.m[1][0] + m.m[3][0],
                                            px * m.m[0][1] + py * m.m[1][1] + m.m[3][1]);
                };
                const Vek::Point2D_f32 a = at(x, y), c = at(x + cw, y + kChamberHeight);
                m_FirstChamberRect = {a.m_X, a.m_Y, c.m_X, c.m_Y};
                m_FirstChamberValid = true;
            }
        }
        if (level == m_SelectedLevel.Get()) m_SelectedRect = {x, y, x + cw, y + kChamberHeight};
        // The list keeps the level's index with its rectangle, since only some of the levels enter
        // it and positions in the list need not match level numbers.
        if (levelOpen && game->IsInProgress()) m_OpenChambers.push_back({s32(j), {x, y, x + cw, y + kChamberHeight}});
        RenderChamber(level, y, cw, page.m_Kind, s32(j), b, d, false, m_Random, flags, hover, Vek::Color(0xFF000000u),
                      false, param, x);
        // Comes after RenderChamber so that the icons lie over its frame and hover light.
        if (game->IsOpenGame()) RenderLevelPrizes(u32(j), level, x, y, cw);
    }
    (void)view;
    (void)offset;
}

// Builds a chamber from back to front: wall tiles, covering, monsters, paper, hero and boss inside
// the clip, then light and frame outside it. Callers choose the look through brightness, covering
// and the hero flags. A null level gives plain scenery without monsters.
void KryCrosscutScreen::RenderChamber(KryFlexiLevel* level, f32 y, f32 w, u8 kind, s32 j, f32 brightness, f32 covering,
                                      bool textured, Vek::RandomEngine& random, u32 heroFlags, f32 hover,
                                      Vek::Color coverColour, bool hideHero, VekTime param, f32 x, s32 questTileset) {
    const f32 right = x + w, bottom = y + kChamberHeight;
    u32 phase = 0;
    {
        ClipScope scope({x, y, right, bottom});
        if (scope.m_Empty) return;
        // Advances the generator once before any tile is chosen. The number and order of draws
        // decide the later variants, so adding, removing or reordering a draw changes the look of
        // the walls that follow.
        phase = random.Next() & 0xF;
        const u32 tint = Grey(128.0f + 127.0f * brightness);
        Vek::Texture* wiz = m_WizardTexture.Get();
        G::SetBlendMode(G::kBlendAlpha);
        auto tile = [&](u32 n, f32 at) {
            if (wiz) wiz->DrawSprite(at, y, n, 0, 1, 1, 0, Vek::Color(tint));
        };
        // Chooses between two neighbouring variants: pick(2) gives sprite 2 or 3.
        auto pick = [&](u32 a) { return a + (random.Next() & 1); };
        // The first chamber of a row has an entrance of its own, while the others show a passage
        // from the chamber before.
        const bool firstLevel = j == 0;
        f32 c;
        if (kind == 0) {
            if (firstLevel) {
                tile(pick(2), x + 151);
                tile(6, x);
                c = x + 257;
            } else {
                tile(pick(2), x - 75);
                tile(5, x + 31);
                c = x + 137;
            }
            // Wall pieces follow 106 apart until the closing piece fits. With x = 0, right = 600
            // and a first chamber, pieces stand at 257 and 363, the closing piece at 469, and one
            // more at 575 fills the rest, cut by the clip.
            while (c < right - 159) {
                tile(pick(2), c);
                if (random.Next() % 3 == 0) tile(pick(7), c);
                c += 106;
            }
            tile(4, c);
            c += 106;
            if (c < right) tile(pick(2), c);
        } else if (kind == 1) {
            if (firstLevel) {
                tile(1, x - 54);
                c = x + 176;
            } else {
                tile(pick(11), x - 75);
                tile(14, x + 33);
                c = x + 140;
            }
            // Wide pieces of 213 go first, and narrower ones of 108 fill what is too short for
            // another. With x = 0, right = 1020 and a first chamber, wide pieces stand at 176, 389
            // and 602, a narrow one at 815 and the closing piece at 923.
            while (c < right - 297) {
                tile(pick(9), c);
                if (random.Next() % 2 == 0) tile(15 + random.Next() % 3, c);
                c += 213;
            }
            while (c < right - 192) {
                tile(pick(11), c);
                c += 108;
            }
            tile(13, c);
            c += 107;
            if (c < right) tile(pick(11), c);
        } else {
            // This kind has a continuous back wall, which must be laid first because the pieces
            // that follow are drawn over it.
            for (f32 bx = x; bx < right; bx += 253) tile(20, bx);
            if (firstLevel) {
                tile(21, x - 24);
                c = x + 185;
            } else {
                tile(23 + random.Next() % 3, x - 75);
                tile(22, x + 31);
                c = x + 136;
            }
            while (c < right - 290) {
                tile(23 + random.Next() % 3, c);
                c += 105;
            }
            tile(26, c);
            c += 210;
            if (c < right) tile(23 + random.Next() % 3, c);
        }
        // The covering of a level not reached yet; the entrance stays clear.
        if (covering > 0) {
            if (textured && m_MazeBackTexture) {
                const u32 c1 = WithAlpha(0xFFFFFFFFu, covering);
                TileSprite(m_MazeBackTexture.Get(), x + 248, y, right, bottom, x, y, c1, c1);
            } else {
                G::SetTexture(nullptr);
                // The plain cover fades in between 124 and 248 from the left wall and then stays
                // even at half the covering's strength, so a fully covered chamber still shows
                // through. c0 is the same colour with no alpha, which keeps the gradient from
                // changing hue.
                const u32 c0 = WithAlpha(coverColour.m_Value, 0),
                          c1 = WithAlpha(coverColour.m_Value | 0xFF000000u, covering * 0.5f);
                G::DrawRectGradient(x + 124, y, x + 248, bottom, 0, c0, c1, c1, c0);
                G::DrawRect(x + 248, y, right, bottom, 0, c1);
            }
        }
        // The level's monsters in a row at its floor.
        KryFlexiGame* game = level ? level->GetGame() : nullptr;
        // Quest chambers and closed games show no figures. Neither does the picture once half
        // zoomed out, and the fade passed on reaches 0 at that same point, so they do not vanish
        // abruptly.
        if (level && game && !game->IsQuestGame() && !game->IsClosed() && m_ZoomOut < 0.5f) {
            const u32 figureTint = covering > 0 ? Grey(255.0f - 127.0f * covering) : tint;
            RenderMonsterFigures(level, y + 140.0f, w - 278.0f, Vek::Color(figureTint), Ease(1.0f - 2.0f * m_ZoomOut),
                                 param, x + 166.0f);
        }
        // The paper laid over it, multiplied.
        if (Vek::Texture* paper = m_PaperTexture.Get()) {
            // A reported size of 0 is raised to 1, since these are the steps of the paper's
            // tiling.
            const f32 pw = f32(std::max<u32>(paper->GetWidth(), 1)), ph = f32(std::max<u32>(paper->GetHeight(), 1));
            G::SetTexture(paper->GetDeviceTexture());
            G::SetBlendMode(G::kBlendMultiply);
            // The paper tints the tiles, the covering and the monsters beneath it. The hero and
            // the boss are drawn later and keep their own colours.
            G::DrawRectTiled(x, y, right, bottom, 0, 0xFFBFBFBFu, pw, ph, x, y);
            G::SetBlendMode(G::kBlendAlpha);
        }
        // The hero at the entrance or the exit of his level.
        if (m_HeroMover.Get()) heroFlags &= ~u32(kHoverEntrance | kHoverExit);
        if (!hideHero && heroFlags && m_Hero && m_HeroShown) {
            Vek::HierHierachyWidget* hero = m_Hero.Get();
            // The hero where he really is appears solid, and a place he could go to is shown at
            // half strength. One figure is drawn per chamber, and the entrance is tested before
            // the exit, so it wins when flags for both are set.
            const u32 colour = heroFlags & (kHeroEntrance | kHeroExit) ? 0xFFFFFFFFu : 0x80FFFFFFu;
            hero->SetColor(Vek::Color(colour));
            if (heroFlags & (kHeroEntrance | kHoverEntrance))
                hero->RenderAt(param, firstLevel ? x + 98 : x + 85, firstLevel ? y + 125 : y + 132, 0, nullptr);
            else
                hero->RenderAt(param, right - 65, y + 132, 0, nullptr);
        }
        // With a level, the boss needs its quest game in progress. Without one, the chamber is a
        // preview and shows him only during the intro.
        if (m_QuestBoss && questTileset >= 0 && questTileset == m_QuestBossTileset &&
            (level ? game && game->IsQuestGame() && game->IsInProgress() : m_State == kIntro))
            RenderQuestBossFigure(w, kChamberHeight, kind < 2 ? -20.0f : 40.0f, param, x, y);
    }
    // Hover light and the chamber's frame.
    if (hover > 0 && m_PaperTexture) {
        G::SetTexture(m_PaperTexture->GetDeviceTexture());
        G::SetBlendMode(G::kBlendAdditiveAlpha);
        G::DrawRect(x, y, right, bottom, 0, WithAlpha(0xFF506480u, 32.0f / 255.0f * Ease(hover)));
        G::SetBlendMode(G::kBlendAlpha);
    }
    G::SetTexture(nullptr);
    G::SetBlendMode(G::kBlendAlpha);
    const u32 frame = Grey(191.0f + 64.0f * brightness);
    G::DrawRectOutline(x, y, right, bottom, 0, 3, WithAlpha(0xFF1E1812u, 1.0f));
    G::DrawRectOutline(x + 1, y + 1, right - 1, bottom - 1, 0, 1, WithAlpha(frame & 0xFF8C7C64u, 1.0f));
    (void)phase;
    if (hover > 0) {
        const f32 h1 = hover - 1.0f;
        // An ease that overshoots before it settles. The outline starts at 0.1 thick, is about
        // 4.45 at hover 0.5, beyond its final width, and ends at 4.1.
        const f32 back = 1.0f + h1 * h1 * (2.70158f * h1 + 1.70158f);
        G::DrawRectOutline(x, y, right, bottom, 0, 4.0f * back + 0.1f, 0xFF00C0FFu);
    }
}

// Lays the level's monsters out in one centred row and finds the one under the cursor. The portal,
// if it stands in this level, takes the last place in the same row.
void KryCrosscutScreen::RenderMonsterFigures(KryFlexiLevel* level, f32 rowY, f32 available, Vek::Color tint, f32 fade,
                                             VekTime param, f32 rowLeft) {
    KryCharacter* ch = Character();
    if (!level || !level->m_Alloc || !ch || fade <= 0) return;
    std::vector<std::pair<u16, u16>> entries;
    // Types without a row in the game data are dropped before the spacing is worked out, so they
    // leave no empty place.
    for (const auto& [type, alloc] : level->m_Alloc->m_Monsters)
        if (KryGameData::FindMonsterRowByLID(type) >= 0) entries.push_back({type, alloc.m_Total});
    const bool portal = level == ch->GetPortalLevel();
    const size_t n = entries.size(), slots = n + (portal ? 1 : 0);
    if (slots == 0) return;
    f32 s = 130.0f;
    // Crowded figures move together until they fit, which works out as available / slots: 6 slots
    // in 600 would need 780, so the spacing drops from 130 to 100. The first then stands 50 in
    // from the left.
    if (130.0f * f32(slots) > available) s = 130.0f - (130.0f * f32(slots) - available) / f32(slots);
    const f32 first = rowLeft + (available - f32(slots - 1) * s) / 2;
    const Vek::InputState& input = Root()->GetInput();
    s32 hit = -1;
    for (size_t k = 0; k < n; ++k) {
        const f32 sx = first + s * f32(k);
        // Tested in a loop of its own before the drawing. Where crowded figures overlap, the later
        // one wins, so only one gets the outline and the tooltip. A pad has no pointer, so nothing
        // is hit.
        if (!input.m_PadInput && CursorIn(sx - 40, rowY - 110, sx + 40, rowY + 10)) hit = s32(k);
    }
    if (level == m_SelectedLevel.Get()) m_SelectedMonster = {first, rowY - 50};
    for (size_t k = 0; k < n; ++k) {
        const auto [type, count] = entries[k];
        const f32 sx = first + s * f32(k);
        const u32 kills = ch->GetMonsterCount(type);
        const auto it = m_Figures.find({level, type});
        Vek::HierHierachyWidget* figure = it != m_Figures.end() ? it->second.Get() : nullptr;
        if (count == 0 && m_WizardTexture) {
            m_WizardTexture->DrawSprite(sx, rowY - 10, 19, 0, 2, 2, 0, tint);
            m_WizardTexture->DrawSprite(sx, rowY - 10, 18, 0, 1, 1, 0, tint);
        } else if (figure) {
            // A type without a kill to the hero's name is drawn as a black silhouette, so its
            // shape shows but not its look. Both colours carry the zoom fade in their alpha.
            figure->SetColor(kills == 0 ? Vek::Color(u32(fade * 255.0f) << 24)
                                        : Vek::Color(WithAlpha(tint.m_Value, fade)));
            figure->RenderAt(param, sx, rowY, 0, nullptr);
        }
        if (s32(k) == hit) {
            G::SetTexture(nullptr);
            G::DrawRectOutline(sx - 40, rowY - 110, sx + 40, rowY + 10, 0, 1, 0x60809090u);
            m_MonsterTooltip.m_X = sx;
            m_MonsterTooltip.m_Y = rowY;
            m_MonsterTooltip.m_Type = type;
            m_MonsterTooltip.m_Count = count;
            m_MonsterTooltip.m_Kills = kills;
            // Set again in each pass while the cursor stays on the figure, so the tooltip outlasts
            // the contact only briefly.
            m_MonsterTooltip.m_KeepAlive = 0.125f;
        }
    }
    if (portal) {
        // The widget is made when it is first needed and then kept, so its animation carries on
        // from frame to frame.
        if (!m_Portal) m_Portal = Vek::RefPtr<KryPortalWidget>(new KryPortalWidget("portal", 0, 0, 0));
        m_PortalX = first + s * f32(n);
        m_PortalY = rowY;
        m_Portal->RenderAt(param, m_PortalX, m_PortalY, 0, nullptr);
        m_PortalShown = true;
    }
}

// The state byte holds the class in its top two bits and the kind in the lower six. 0x47 is class
// 1, kind 7 and draws picture 563 in the ring. 0x83 is class 2, kind 3 and draws 559 dimmed with
// the tick. Other classes show the ring alone.
void KryCrosscutScreen::RenderPrizeIcon(u8 state, f32 x, f32 y, f32 scale, Vek::Color colour) {
    Vek::Texture* gui = m_GuiTexture.Get();
    if (!gui) return;
    G::SetBlendMode(G::kBlendAlpha);
    // The sheet's prize pictures: the ring of an unknown prize, a found
    // prize's picture, a taken one's dimmed with the tick.
    const u32 cls = state >> 6, kind = state & 0x3F;
    const u32 picture = kind == 6 ? 900 : 556 + std::min<u32>(kind, 7);
    gui->DrawSprite(x, y, 556, 0, scale, scale, 0, colour);
    if (cls == 1) {
        gui->DrawSprite(x, y, picture, 0, scale, scale, 0, colour);
    } else if (cls == 2) {
        gui->DrawSprite(x, y, picture, 0, scale, scale, 0, Vek::Color(WithAlpha(colour.m_Value & 0xFF808080u, 1.0f)));
        gui->DrawSprite(x + 10, y + 10, 544, 0, scale, scale, 0, colour);
    }
}

// Puts markers at the chamber's upper left and centres the prize icons in the width that is left.
// Three prizes without markers in a 400 wide chamber at x = 0 stand at 153, 203 and 253.
void KryCrosscutScreen::RenderLevelPrizes(u32 index, KryFlexiLevel* level, f32 x, f32 y, f32 w) {
    KryCharacter* ch = Character();
    Vek::Texture* gui = m_GuiTexture.Get();
    if (!ch || !level || !gui) return;
    const Vek::Color white(0xFFFFFFFFu);
    f32 px = x + 3, py = y + 3, width = w;
    bool hovered = false, marker = false;
    const bool pad = Root()->GetInput().m_PadInput != 0;
    // A marker or icon under the pointer (within 16 pixels) lights up and
    // arms the prize tooltip.
    auto hover = [&](const std::function<void(Vek::Color)>& draw, u8 state, f32 cx, f32 cy) {
        // The highlight is the same picture drawn again additively at a quarter of full strength,
        // which is why the caller hands over its drawing as a function.
        if (pad || !CursorIn(cx - 16, cy - 16, cx + 16, cy + 16)) return;
        G::SetBlendMode(G::kBlendAdditiveAlpha);
        draw(Vek::Color(0x40FFFFFFu));
        G::SetBlendMode(G::kBlendAlpha);
        // The tooltip is armed again in each pass, but its delay is carried over, so staying on an
        // icon does not restart the wait.
        m_PrizeTooltip = {cx - 16, cy - 16, cx + 16, cy + 16, 0.125f, m_PrizeTooltip.m_Delay, state};
        hovered = true;
    };
    auto drawMarker = [&](u32 sprite, u8 state) {
        auto draw = [&](Vek::Color c) { gui->DrawSprite(px, py, sprite, 0, 1, 1, 0, c); };
        draw(white);
        hover(draw, state, px, py);
        px += 50;
        width -= 50;
        marker = true;
    };
    KryFlexiGame* game = level->GetGame();
    // The two marker codes, 0xC0 and 0xC1, have both top bits set. This keeps them apart from
    // found and taken prizes when the tooltip reads the state.
    if (level->IsPassed() && (!level->m_Alloc || level->m_Alloc->m_CleanSweepCounter <= 0)) drawMarker(855, 0xC0);
    if (level == ch->GetCorpseLevel()) drawMarker(856, 0xC1);
    if (marker) {
        // drawMarker moved on by a full step of 50. Half of it is given back, so with one marker
        // the prizes are centred in a strip starting 25 past that marker.
        px -= 25;
        width += 25;
    }
    // The prize list may be shorter than the row of levels, and a level beyond its end simply has
    // no prizes.
    const u32 n = index < ch->m_LevelPrizes.size() ? u32(ch->m_LevelPrizes[index].size()) : 0;
    for (u32 k = 0; k < n; ++k) {
        const u8 state = ch->m_LevelPrizes[index][k];
        const f32 cx = px + width / 2 - f32(n - 1) * 25.0f + 50.0f * f32(k);
        auto draw = [&](Vek::Color c) { RenderPrizeIcon(state, cx, py, 1, c); };
        draw(white);
        hover(draw, state, cx, py);
    }
    if (hovered) {
        // Carries the hover into the next pass, where RenderPages keeps the hovered level and the
        // chamber lights up even if the icon reaches past its edge.
        m_PrizeHovered = true;
        m_HoveredLevel.Reset(level);
        if (game && game->IsInProgress() && level->IsOpen()) m_SelectedLevel.Reset(level);
    }
}
