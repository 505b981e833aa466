#pragma once
// What the HUD's pieces share: the screen terms (W, H, the usable height B,
// the wide layout and its shift), the easing curves, sounds, textures and
// fonts; the particle effect played in place (KryHudEffect) comes with it.

#include "engine/core/object/object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/point.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "game/gui/widgets/kry_hud_effect.h"

#include <memory>
#include <vector>

namespace Vek {
class AppObject;
class Class;
class Object;
class EffectInstanceBase;
class IGUIDrawer;
class SpriteInfoArray;
}  // namespace Vek

class KryCharacter;
class LumSharedRenderTargetBase;
class KryvaneGame;

namespace KryHud {

constexpr f32 kPi = 3.14159265358979f;

// The root's screen size.
f32 ScreenW();
f32 ScreenH();
// H, 20 less while the chat game bot exists.
s32 UsableHeight();
// The chat game bot, in the HUD layer or the application.
Vek::Object* FindChatBot();
bool ChatBotExists();
// The class of a name, looked up once: classes register as the program starts.
Vek::Class* ClassOf(const char* className);
// The application's first child of the class (by name), or null.
Vek::Object* FindInApp(const char* className);
// The launcher settings' resolution is wider than 1.34 : 1.
bool IsWideScreen();
// The narrow layout's shift of positions designed for 1920: (1920 - W) / 2
// halved towards zero, 0 in the wide layout.
s32 NarrowShift();

// The quadratic in-out ease over u in 0..2 (0.5 u^2 below 1).
f32 EIQ(f32 u);
// The same over t in 0..1.
inline f32 InOutQuad(f32 t) { return EIQ(2.0f * t); }
// Ease-out with overshoot 1.70158: (t - 1)^2 ((t - 1) 2.70158 + 1.70158) + 1.
f32 Back(f32 t);
f32 Clamp01(f32 v);
// v moved towards 1 at rate (per second) or towards 0, clamped.
inline f32 Rise(f32 v, f32 rate, f32 dt) { return v + rate * dt > 1.0f ? 1.0f : v + rate * dt; }
inline f32 Fall(f32 v, f32 rate, f32 dt) { return v - rate * dt < 0.0f ? 0.0f : v - rate * dt; }
using Vek::DampedFollow;

// The game root and its current character, or null.
KryvaneGame* Game();
KryCharacter* Character();
// Whether a dungeon level runs.
bool DungeonExists();

// Sounds, only while audio is up.
void PlaySound(const char* file, f32 gain = 1.0f, f32 pitch = 1.0f, f32 delay = 0.0f);
void PlayStream(const char* file, f32 volume = 1.0f);
bool AudioAvailable();

// A texture or font by path, with one reference for the holder.
Vek::RefPtr<Vek::Texture> LoadTexture(const char* path);
Vek::RefPtr<Vek::Font> LoadFont(const char* path);
// The game drawer (the current drawer when there is none), its fonts by
// index and colours by kind.
Vek::IGUIDrawer* Drawer();
Vek::Font* DrawerFont(s32 index);
Vek::Color DrawerColor(s32 kind);
// The drawer's inline icons for texts.
void InlineIcons(u32& count, const Vek::SpriteInfo*& icons);

// The string table's text of a key.
VekString Text(const char* key);
// The text of a key with its placeholder \1 .. replaced.
VekString Format(const char* key, const VekString& a);
VekString Format(const char* key, const VekString& a, const VekString& b);
VekString Decimal(s64 value);
// The pad drives the game: the last input came from a pad and no pad
// cursor runs.
bool PadDrives();
// The pad is the device in use (its flag set and the pad-cursor counter not
// negative).
bool PadActive();

// A sprite's width, height and hot spot on a texture; 0 when the texture or
// the sprite is missing.
f32 SpriteW(Vek::Texture* t, u32 n);
f32 SpriteH(Vek::Texture* t, u32 n);
f32 SpriteHotX(Vek::Texture* t, u32 n);
f32 SpriteHotY(Vek::Texture* t, u32 n);
// Sprite n repeated over [x0, x1) at y (its hot spot on the start of each
// tile), clipped to that span and scaled vertically by sy.
void DrawTiledH(Vek::Texture* t, u32 n, f32 x0, f32 x1, f32 y, f32 sy, Vek::Color c);

// Whether a sprite drawn now in colour c leaves the picture as it was: c is
// clear and the blend mode is one where a fragment of alpha 0 changes
// nothing (alpha, additive, subtractive); such a draw can be left out.
bool LeavesPictureAlone(Vek::Color c);
// A vertex hook for Texture::DrawSpriteWithCallback: the quad of a sprite
// drawn unrotated, cut to its part inside the rectangle (user: a
// Vek::ClipRect in the units the sprite is drawn in), its texture
// coordinates with it. A quad wholly outside shrinks to nothing.
bool CutQuadToRect(Vek::BasicVertex* quad, void* user);
// Sprite n drawn unrotated at 1:1 at (x, y) but for its part inside
// `hole` (in the units it is drawn in), which an opaque draw after it
// hides: the rest in up to four pieces, above, below, left and right of it.
void DrawSpriteAround(Vek::Texture* t, f32 x, f32 y, u32 n, Vek::Color c, const Vek::ClipRect& hole);
// An orb's plate (sprite n) and over it the disc of radius 80 that shows
// its square of the liquid target, both at the transform's origin. The
// liquid's texels are opaque: the plate's middle under the disc is left out.
void DrawPlateAndLiquid(Vek::Texture* t, u32 n, Vek::Color c, LumSharedRenderTargetBase& target, u32 square);
// Sprite n drawn unrotated at 1:1 at (x, 0), only its top rows (all with
// rows at or past its height, none at 0 or fewer). With `within` (in the
// units the current transform draws to; it must only move and scale), only
// its part inside that rectangle.
void DrawSpriteTopRows(Vek::Texture* t, f32 x, u32 n, f32 rows, Vek::Color c, const Vek::ClipRect* within = nullptr);
// The bands of rows of sprite n that show something (a texel of alpha above
// 0), as rectangles in the units of the sprite drawn unrotated at 1:1 with
// its hot spot at (0, 0), each widened by two texels against the filtering;
// read from the texture's pixels. Empty when they cannot be read, the
// texture has mip levels or no row shows: the sprite is then drawn whole.
std::vector<Vek::ClipRect> ShownRowBands(Vek::Texture* t, u32 n);

// Colour helpers: white with an alpha 0..1, and a colour's alpha scaled.
Vek::Color White(f32 alpha);
Vek::Color WithAlpha(u32 rgb, f32 alpha);
Vek::Color ScaleAlpha(Vek::Color c, f32 factor);

// Draws the objects from the last to the first, each held across its call.
void RenderReverse(const std::vector<Vek::AppObject*>& members, VekTime dt);

// Blend modes of the renderer.
void BlendAlpha();
void BlendAdditive();

}  // namespace KryHud
