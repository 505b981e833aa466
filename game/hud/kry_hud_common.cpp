/*
 * Supplies free functions that HUD code can call for screen measures, object lookup, sound,
 * resources, colours and sprite drawing. Apart from the class lookups remembered in ClassOf,
 * nothing is stored here: answers come from the engine's and game's singletons at the moment of
 * the call. Lookups and loads report failure as null, zero or an empty value, and the drawing
 * helpers build on that by drawing nothing for a missing sprite. The partial drawing functions
 * share one mechanism: they describe the wanted part as a rectangle and let CutQuadToRect trim the
 * sprite's quad to it. Drawing uses whatever transform and blend mode are current, so callers set
 * those first.
 */
#include "game/hud/kry_hud_common.h"

#include "engine/core/object/app_object.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/pixel_buffer.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/widgets/kry_gui_ball.h"
#include "game/hud/kry_gui_layer.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace KryHud {

f32 ScreenW() { return f32(Vek::Root::Get()->GetScreenWidth()); }

f32 ScreenH() { return f32(Vek::Root::Get()->GetScreenHeight()); }

// The lookup runs once per name. A null result is remembered too, so a class that wasn't found the
// first time stays null for the rest of the run.
Vek::Class* ClassOf(const char* className) {
    static std::unordered_map<std::string, Vek::Class*> known;
    const auto [at, added] = known.try_emplace(className ? className : "", nullptr);
    if (added) at->second = LumFindClass(className);
    return at->second;
}

Vek::Object* FindInApp(const char* className) {
    LumApp* app = LumApp::Get();
    Vek::Class* cls = ClassOf(className);
    return app && cls ? app->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE) : nullptr;
}

// The HUD layer is searched first and the whole application only when that gives nothing.
Vek::Object* FindChatBot() {
    KryGUILayer* layer = KryGUILayer::Get();
    Vek::Class* cls = ClassOf("KryGameBot");
    Vek::Object* bot = layer && cls ? layer->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE) : nullptr;
    return bot ? bot : FindInApp("KryGameBot");
}

bool ChatBotExists() { return FindChatBot() != nullptr; }

// With the bot present, a screen 1080 high gives 1060.
s32 UsableHeight() { return Vek::Root::Get()->GetScreenHeight() - (ChatBotExists() ? 20 : 0); }

// The size in the settings wins; if either side is missing or not positive, both are taken from
// the root so the two never mix. The limit lies just above 4:3: 1024x768 gives 1.333 and is
// narrow, 1280x800 gives 1.6 and is wide.
bool IsWideScreen() {
    LumSettings* s = LumSettings::GetIfExists();
    s32 w = s ? s->m_Width : -1, h = s ? s->m_Height : -1;
    if (w <= 0 || h <= 0) {
        w = Vek::Root::Get()->GetScreenWidth();
        h = Vek::Root::Get()->GetScreenHeight();
    }
    return h > 0 && f32(w) / f32(h) > 1.34f;
}

// A quarter of the width missing to 1920, in two integer halvings: 1024 gives 448, then 224. A
// narrow-shaped screen broader than 1920 gives a negative shift, for instance -32 at 2048.
s32 NarrowShift() {
    if (IsWideScreen()) return 0;
    const s32 n = (1920 - Vek::Root::Get()->GetScreenWidth()) / 2;
    return n / 2;
}

// Ease in and out whose input runs from 0 to 2, not to 1. Both halves meet at 0.5 with equal slope
// when u is 1, and the result reaches 1 at u = 2. Beyond 2 it falls again, so callers must stop
// there.
f32 EIQ(f32 u) {
    if (u < 1.0f) return 0.5f * u * u;
    return -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
}

// Goes from 0 at t = 0 to 1 at t = 1 but overshoots on the way, to about 1.1 near t = 0.58.
// Anything driven by it must tolerate values above 1.
f32 Back(f32 t) {
    const f32 x = t - 1.0f;
    return x * x * (x * 2.70158f + 1.70158f) + 1.0f;
}

f32 Clamp01(f32 v) { return std::clamp(v, 0.0f, 1.0f); }

KryvaneGame* Game() { return KryvaneGame::Get(); }

KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

bool DungeonExists() { return KryDungeon::Get() != nullptr; }

bool AudioAvailable() { return Vek::Audio::IsAvailable() && Vek::SoundManager::GetIfExists(); }

void PlaySound(const char* file, f32 gain, f32 pitch, f32 delay) {
    if (!AudioAvailable()) return;
    Vek::SoundManager::Get()->PlaySound(VekString(file), gain, 0.0f, pitch, 0, delay);
}

void PlayStream(const char* file, f32 volume) {
    if (!AudioAvailable()) return;
    Vek::SoundManager::Get()->PlayStream(volume, VekString(file), 1);
}

// The returned pointer takes its own reference before Release gives up the one that came with
// GetResource. In the opposite order the texture could be destroyed before it is held.
Vek::RefPtr<Vek::Texture> LoadTexture(const char* path) {
    Vek::RefPtr<Vek::Texture> held;
    if (Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString(path), true)) {
        held = t;
        t->Release();
    }
    return held;
}

// References are handed over in the same order as in LoadTexture.
Vek::RefPtr<Vek::Font> LoadFont(const char* path) {
    Vek::RefPtr<Vek::Font> held;
    if (Vek::Font* f = Vek::FontManager::Get()->GetFont(VekString(path), true)) {
        held = f;
        f->Release();
    }
    return held;
}

// The game's own drawer takes precedence over the engine's current one. The result can be null,
// which DrawerFont and DrawerColor answer with null and opaque white.
Vek::IGUIDrawer* Drawer() {
    if (KryGUIDrawerBase* game = KryGUIDrawerBase::s_Instance) return game;
    return Vek::IGUIDrawer::GetCurrentIfSet();
}

Vek::Font* DrawerFont(s32 index) {
    Vek::IGUIDrawer* d = Drawer();
    return d ? d->GetFont(index) : nullptr;
}

Vek::Color DrawerColor(s32 kind) {
    Vek::IGUIDrawer* d = Drawer();
    return d ? d->GetColor(kind) : Vek::Color(0xFFFFFFFFu);
}

// Both outputs are reset first, so without a drawer or table the caller gets 0 and null. The icons
// stay the property of the drawer's table and must not be freed.
void InlineIcons(u32& count, const Vek::SpriteInfo*& icons) {
    count = 0;
    icons = nullptr;
    if (KryGUIDrawerBase* game = KryGUIDrawerBase::s_Instance)
        if (const Vek::SpriteInfoArray* table = game->GetInlineIcons()) {
            count = table->m_Count;
            icons = table->m_Entries;
        }
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

VekString Format(const char* key, const VekString& a) { return Vek::FormatText(Text(key), 1, a); }

VekString Format(const char* key, const VekString& a, const VekString& b) {
    return Vek::FormatText(Text(key), 2, a, b);
}

VekString Decimal(s64 value) { return VekString(std::to_string(value)); }

// Stricter than PadActive: the counter must be exactly 0 here, while PadActive also accepts
// positive values.
bool PadDrives() {
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    return in.m_PadInput && in.m_PadCursorCounter == 0;
}

bool PadActive() {
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    return in.m_PadInput && in.m_PadCursorCounter >= 0;
}

Vek::Color White(f32 alpha) { return WithAlpha(0xFFFFFF, alpha); }

// The alpha is cut down, not rounded, so 0.5 becomes 127. Any top byte in rgb is discarded.
Vek::Color WithAlpha(u32 rgb, f32 alpha) {
    const u32 a = u32(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    return Vek::Color((a << 24) | (rgb & 0xFFFFFFu));
}

// A factor above 1 can raise the alpha, up to 255: 200 times 1.5 stops there. The colour channels
// are untouched.
Vek::Color ScaleAlpha(Vek::Color c, f32 factor) {
    const u32 v = c.m_Value;
    const u32 a = u32(std::clamp(f32(v >> 24) * factor, 0.0f, 255.0f));
    return Vek::Color((a << 24) | (v & 0xFFFFFFu));
}

// The last member is drawn first, so the first ends up on top. Rendering runs over a copy that
// holds references, so a Render that changes the list or drops a member can't invalidate the loop.
void RenderReverse(const std::vector<Vek::AppObject*>& members, VekTime dt) {
    std::vector<Vek::RefPtr<Vek::AppObject>> held(members.rbegin(), members.rend());
    for (const auto& m : held) m->Render(dt);
}

f32 SpriteW(Vek::Texture* t, u32 n) {
    const Vek::SpriteEntry* e = t ? t->GetSprite(n) : nullptr;
    return e ? f32(e->Width()) : 0.0f;
}

f32 SpriteH(Vek::Texture* t, u32 n) {
    const Vek::SpriteEntry* e = t ? t->GetSprite(n) : nullptr;
    return e ? f32(e->Height()) : 0.0f;
}

f32 SpriteHotX(Vek::Texture* t, u32 n) {
    const Vek::SpriteEntry* e = t ? t->GetSprite(n) : nullptr;
    return e ? f32(e->m_HotX) : 0.0f;
}

f32 SpriteHotY(Vek::Texture* t, u32 n) {
    const Vek::SpriteEntry* e = t ? t->GetSprite(n) : nullptr;
    return e ? f32(e->m_HotY) : 0.0f;
}

// True only when drawing in c can be skipped without a visible change. Zero alpha alone isn't
// enough; the render mode and blend mode must also match, so the answer holds only for the state
// at the time of the call.
bool LeavesPictureAlone(Vek::Color c) {
    const u32 mode = Vek::Graphics::GetBlendMode();
    return c.m_Value >> 24 == 0 && Vek::Graphics::GetRenderMode() == Vek::Graphics::kRenderMode2D &&
           (mode == 1 || mode == 2 || mode == 5);
}

// Sprite callback that trims an upright quad to the ClipRect passed as user, moving texture
// coordinates along with the corners so the picture isn't squeezed. With x from 0 to 100, u from 0
// to 0.5 and a left limit of 25, the left side moves to x = 25 and u = 0.125. The rectangle must
// be in the same units as the vertices.
bool CutQuadToRect(Vek::BasicVertex* q, void* user) {
    const Vek::ClipRect& r = *static_cast<const Vek::ClipRect*>(user);
    // Corners 0..3: top left, top right, bottom right, bottom left.
    const f32 x0 = q[0].m_X, x1 = q[1].m_X, y0 = q[0].m_Y, y1 = q[3].m_Y;
    const f32 u0 = q[0].m_U, u1 = q[1].m_U, v0 = q[0].m_V, v1 = q[3].m_V;
    // Empty or mirrored quads are left uncut, which also keeps the divisions below from dividing
    // by zero.
    if (!(x1 > x0 && y1 > y0)) return true;
    const f32 l = std::clamp(r.m_Left, x0, x1), rt = std::clamp(r.m_Right, x0, x1);
    const f32 t = std::clamp(r.m_Top, y0, y1), b = std::clamp(r.m_Bottom, y0, y1);
    // A side left where it was keeps its very coordinates.
    const auto at = [](f32 p, f32 p0, f32 p1, f32 a0, f32 a1) {
        return p == p0 ? a0 : p == p1 ? a1 : a0 + (a1 - a0) * ((p - p0) / (p1 - p0));
    };
    // A rectangle whose sides have crossed, as an intersection can produce, collapses to zero
    // width or height here instead of turning the quad inside out.
    const f32 xs[2] = {l, std::max(l, rt)}, ys[2] = {t, std::max(t, b)};
    static constexpr int kCornerX[4] = {0, 1, 1, 0}, kCornerY[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
        const f32 x = xs[kCornerX[k]], y = ys[kCornerY[k]];
        q[k].m_X = x;
        q[k].m_Y = y;
        q[k].m_U = at(x, x0, x1, u0, u1);
        q[k].m_V = at(y, y0, y1, v0, v1);
    }
    return true;
}

// The four pieces are full-width strips above and below the hole and two side pieces between them.
// They don't overlap, so a translucent sprite isn't blended twice. A sprite covering 0 to 100 both
// ways with a hole from 20 to 80 gives two strips of 100x20 and two sides of 20x60.
void DrawSpriteAround(Vek::Texture* t, f32 x, f32 y, u32 n, Vek::Color c, const Vek::ClipRect& hole) {
    const Vek::SpriteEntry* e = t ? t->GetSprite(n) : nullptr;
    if (!e) return;
    const f32 l = x - f32(e->m_HotX), top = y - f32(e->m_HotY), r = l + f32(e->Width()), b = top + f32(e->Height());
    constexpr f32 kFar = 1e30f;
    Vek::ClipRect pieces[4] = {{-kFar, -kFar, kFar, hole.m_Top},
                               {-kFar, hole.m_Bottom, kFar, kFar},
                               {-kFar, hole.m_Top, hole.m_Left, hole.m_Bottom},
                               {hole.m_Right, hole.m_Top, kFar, hole.m_Bottom}};
    for (Vek::ClipRect& p : pieces)
        if (std::min(p.m_Right, r) > std::max(p.m_Left, l) && std::min(p.m_Bottom, b) > std::max(p.m_Top, top))
            t->DrawSpriteWithCallback(x, y, n, 0, 1, 1, 0, c, &CutQuadToRect, &p);
}

void DrawPlateAndLiquid(Vek::Texture* t, u32 n, Vek::Color c, LumSharedRenderTargetBase& target, u32 square) {
    GfxTexture* liquid = target.GetTexture();
    // The liquid's texels are opaque: the plate is drawn around the disc.
    if (liquid)
        DrawSpriteAround(t, 0, 0, n, c, KryGUIBall::DiscInterior(80));
    else if (t)
        t->DrawSprite(0, 0, n, 0, 1, 1, 0, c);
    // Queued sprites must go out before the texture is switched below.
    Vek::Graphics::FlushBatch();
    if (!liquid) return;
    Vek::Graphics::SetTexture(liquid);
    KryGUIBall::DrawTexturedDisc(0, 0, 80, KryGUIBall::LiquidUv(square, target));
    Vek::Graphics::FlushBatch();
}

// Rows count from the sprite's top edge, which lies its hot spot's height above y = 0: with a hot
// spot at 30, 50 rows end at y = 20.
void DrawSpriteTopRows(Vek::Texture* t, f32 x, u32 n, f32 rows, Vek::Color c, const Vek::ClipRect* within) {
    if (!t || rows <= 0) return;
    // The sprite is drawn from its hot spot.
    const Vek::SpriteEntry* e = t->GetSprite(n);
    Vek::ClipRect shown{-1e30f, -1e30f, 1e30f, (e ? -f32(e->m_HotY) : 0.0f) + std::min(rows, 1e30f)};
    const GfxMatrix m = Vek::Graphics::GetTransform();
    // The limits in target units are brought back to sprite units by undoing the move and scale:
    // with scale 2 and move 100, 140 becomes 20. This works only for an unrotated, unmirrored
    // transform; under any other, `within` is ignored.
    if (within && m.m[0][1] == 0 && m.m[1][0] == 0 && m.m[0][0] > 0 && m.m[1][1] > 0) {
        const auto local = [](f32 p, f32 move, f32 scale) { return (p - move) / scale; };
        shown.m_Left = std::max(shown.m_Left, local(within->m_Left, m.m[3][0], m.m[0][0]));
        shown.m_Right = std::min(shown.m_Right, local(within->m_Right, m.m[3][0], m.m[0][0]));
        shown.m_Top = std::max(shown.m_Top, local(within->m_Top, m.m[3][1], m.m[1][1]));
        shown.m_Bottom = std::min(shown.m_Bottom, local(within->m_Bottom, m.m[3][1], m.m[1][1]));
    }
    t->DrawSpriteWithCallback(x, 0, n, 0, 1, 1, 0, c, &CutQuadToRect, &shown);
}

// Finds the vertical stretches, measured from the hot spot, in which the sprite has any texel that
// isn't fully transparent. The list is empty when the texels can't be read and also when every row
// is transparent.
std::vector<Vek::ClipRect> ShownRowBands(Vek::Texture* t, u32 n) {
    std::vector<Vek::ClipRect> bands;
    const Vek::SpriteEntry* e = t ? t->GetSprite(n) : nullptr;
    if (!e || e->IsComposite() || !t->GetDeviceTexture() || t->GetMipValue() != 0 || e->Height() == 0) return bands;
    const f32 tw = f32(t->GetWidth()), th = f32(t->GetHeight());
    const f32 l = std::min(e->m_LeftU, e->m_RightU) * tw, r = std::max(e->m_LeftU, e->m_RightU) * tw;
    const f32 top = std::min(e->m_TopV, e->m_BottomV) * th, bottom = std::max(e->m_TopV, e->m_BottomV) * th;
    // The copy takes whole texels, so a sprite whose edges fall between texels is refused.
    const auto whole = [](f32 v) { return std::fabs(v - std::round(v)) < 1e-3f && v >= 0 && v < 1e6f; };
    if (!whole(l) || !whole(r) || !whole(top) || !whole(bottom) || r - l < 0.5f || bottom - top < 0.5f) return bands;
    const u32 w = u32(std::lround(r - l)), h = u32(std::lround(bottom - top));
    Vek::PixelBuffer image(w, h);
    if (image.Empty() || !Vek::Graphics::CopyImageFromTexture(image, t->GetDeviceTexture(), u32(std::lround(l)),
                                                              u32(std::lround(top)), w, h))
        return bands;
    std::vector<bool> shown(h, false);
    for (u32 y = 0; y < h; ++y) {
        const u32* row = image.m_Pixels.data() + size_t(y) * w;
        // The image is read from the lower v upwards, so for a sprite stored upside down the row
        // order is reversed.
        shown[e->m_TopV > e->m_BottomV ? h - 1 - y : y] = std::any_of(row, row + w, [](u32 c) { return c >> 24; });
    }
    // Converts texel rows to sprite units: a height of 100 held in 50 texels makes 2 units a row.
    const f32 unit = f32(e->Height()) / f32(h), y0 = -f32(e->m_HotY);
    constexpr s32 kMargin = 2;
    for (u32 y = 0; y < h;) {
        if (!shown[y]) {
            ++y;
            continue;
        }
        u32 end = y;
        while (end < h && shown[end]) ++end;
        const f32 a = y0 + unit * f32(std::max(0, s32(y) - kMargin));
        const f32 b = y0 + unit * f32(std::min(s32(h), s32(end) + kMargin));
        // The margins can make neighbours touch, and then they become one band. At one unit a row
        // and hot spot 0, rows 10 to 19 give 8 to 22; rows 22 to 30 start at 20, so the result is
        // 8 to 33.
        if (!bands.empty() && bands.back().m_Bottom >= a)
            bands.back().m_Bottom = b;
        else
            bands.push_back({-1e30f, a, 1e30f, b});
        y = end;
    }
    return bands;
}

void DrawTiledH(Vek::Texture* t, u32 n, f32 x0, f32 x1, f32 y, f32 sy, Vek::Color c) {
    const f32 w = SpriteW(t, n);
    // A zero width would keep the loop below from ever advancing.
    if (!t || w <= 0 || x1 <= x0) return;
    Vek::Graphics::SavedClip clip;
    Vek::ClipRect cur;
    const bool had = Vek::Graphics::GetClipRect(&cur);
    // Cuts the last tile at x1 while respecting the caller's clip. Tiles 64 wide over 0 to 150
    // start at 0, 64 and 128, and the third shows only 22 units.
    Vek::ClipRect r = Vek::Graphics::IntersectClip({x0, -100000, x1, 100000}, had ? &cur : nullptr);
    Vek::Graphics::SetClipRect(&r);
    const f32 hot = SpriteHotX(t, n);
    for (f32 at = x0; at < x1; at += w) t->DrawSprite(at + hot, y, n, 0, 1, sy, 0, c);
}

void BlendAlpha() { Vek::Graphics::SetBlendMode(1); }

void BlendAdditive() { Vek::Graphics::SetBlendMode(2); }

}  // namespace KryHud
