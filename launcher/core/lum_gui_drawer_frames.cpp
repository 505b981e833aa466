// The launcher's look of dialogs (the darkened screen behind them, the
// window with its title plate, the opening, closing and swapping animation
// with its light sweep), push buttons (four looks chosen per button by a
// LumGUIParamObject child) and inner frames.

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_param_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using Vek::Color;
namespace Graphics = Vek::Graphics;

namespace {

constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr f32 kPi = std::numbers::pi_v<f32>;

Color WhiteAlpha(f32 alpha) { return Color(kWhite).ScaleAlpha(alpha); }

// The corners of a rectangle in order.
Vek::ClipRect Ordered(f32 x1, f32 y1, f32 x2, f32 y2) {
    // Sorts each pair of coordinates, so a negative width or height still gives a rectangle whose
    // left and top come first.
    return Vek::ClipRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

// --- frames ----------------------------------------------------------------------------

bool LumGUIDrawer::DrawFrameBackground(Vek::GUIFrame* w, VekTime, f32, f32, f32, const Vek::ClipRect*) {
    // During a swap the frame that arrives adds no darkening of its own, while the one that leaves
    // keeps it at full strength through the 1.0 below. The screen behind therefore neither
    // brightens nor darkens twice.
    if (!w->m_FadeBackground || w->m_State == Vek::kFrameSwappedIn) return true;
    const f32 t = w->m_State == Vek::kFrameSwappingOut ? 1.0f : w->m_Progress;
    // The post-process path scales its effects by t: a desaturation of 0.8 at half progress is
    // requested as 0.4. It returns at its end, so the plain fade further down is not added on top.
    if (w->m_PostProcessRegistered && !w->m_PostProcessSuspended) {
        if (w->m_Desaturate > 0) {
            // Flushes what is queued before the effect's settings change; the blur below does the
            // same.
            Graphics::FlushBatch();
            Graphics::RequestPostProcess(Graphics::kPostProcessSaturation, w->m_Desaturate * t);
        }
        if (w->m_Blur > 0) {
            Graphics::FlushBatch();
            Graphics::RequestPostProcess(Graphics::kPostProcessSeparableBlur, w->m_Blur * t);
        }
        // The colour starts at white for t = 0 and reaches the frame's own colour at t = 1.
        Graphics::SetPostProcessColor(Color(kWhite).Lerp(w->m_PostProcessColor, t).m_Value);
        Graphics::EndPostProcess();
        return true;
    }
    // Without a registered, running post-process the screen is darkened by one untextured quad
    // over its full size, with its alpha following t.
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    Graphics::SetTexture(nullptr);
    Vek::Root* root = Vek::Root::Get();
    Graphics::DrawRect(0, 0, f32(root->GetScreenWidth()), f32(root->GetScreenHeight()), 0,
                       w->m_NoShaderFadeColor.ScaleAlpha(t).m_Value);
    return true;
}

// Sets the animation transform, measures the title, draws the window and contents, then the light
// sweep over them, and last the frame being swapped in. The title is measured early because both
// the window and the sweep leave room for its plate.
bool LumGUIDrawer::DrawFrame(Vek::GUIFrame* w, VekTime dt, f32 ox, f32 oy, f32 oz, const Vek::ClipRect* clip) {
    // A negative width or height marks a frame without a window: its contents are drawn with the
    // caller's clip, and there is no animation, title or swap target.
    if (w->m_Size.m_X < 0 || w->m_Size.m_Y < 0) return w->RenderContents(dt, ox, oy, oz, clip);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    Graphics::SetTexture(nullptr);
    const f32 x = w->m_Position.m_X + ox, y = w->m_Position.m_Y + oy;
    const f32 fw = w->m_Size.m_X, fh = w->m_Size.m_Y;
    const f32 z = w->m_Position.m_Z + oz;
    const f32 p = w->m_Progress;
    const s32 state = w->m_State;
    // Kept so that the animation's moves and scales can be undone in one step once the frame is
    // drawn.
    const GfxMatrix savedTransform = Graphics::GetTransform();

    // The frame swells to 110 % and settles back; one swapped in slides from
    // the left, one swapped out shrinks and slides to the right.
    const f32 cx = x + fw / 2, cy = y + fh / 2;
    // Moves the centre to the origin for the scaling and back again; a bare scale would also shift
    // the frame across the screen. With the centre at 400 and s = 1.1, a point at 300 goes to 290.
    auto scaleAboutCentre = [&](f32 s) {
        Graphics::TranslateTransform(cx, cy);
        Graphics::ScaleTransform(s, s);
        Graphics::TranslateTransform(-cx, -cy);
    };
    if (state == Vek::kFrameAppearing || state == Vek::kFrameDisappearing || state == Vek::kFrameSwappedIn) {
        // The two halves meet at p = 0.4, where both give 1. The sine rises to it from 0, then the
        // easing falls back: at p = 0.7 it gives 0.5, a scale of 1.05, and at p = 1 the frame has
        // its true size.
        const f32 swell = p < 0.4f ? std::sin(p / 0.4f * kPi / 2) : LumEase(2 * (1 - (p - 0.4f) / 0.6f));
        scaleAboutCentre(1 + 0.1f * swell);
        // The offset is -250 at p = 0, -125 at p = 0.5 and 0 at p = 1.
        if (state == Vek::kFrameSwappedIn) Graphics::TranslateTransform(LumEase(2 * p) * 250 - 250, 0);
    } else if (state == Vek::kFrameSwappingOut) {
        // Progress falls while a frame leaves: p = 1 gives no offset and full size, p = 0 gives
        // 250 to the right and a scale of 0.8.
        Graphics::TranslateTransform(250 - LumEase(2 * p) * 250, 0);
        scaleAboutCentre(1 - (1 - (LumEase(p) + 0.5f)) * 0.4f);
    }

    Vek::Font* font = w->GetFont() ? w->GetFont() : GetFont(0);
    const VekString title = w->GetDisplayLabel();
    f32 titleWidth = 20;
    if (font) {
        const Vek::TextRect extent = font->GetTextRect(0, 0, title.c_str(), 500);
        // The fraction is dropped before the padding of 20 is added, so a text 63.7 wide gives 83.
        // LumWhole's upper limit lies 127 below the s32 maximum, so the addition cannot overflow.
        titleWidth = f32(LumWhole(extent.m_Right - extent.m_Left) + 20);
    }

    // In the lower half of the progress just the light sweep is drawn. The contents are not
    // rendered then, so they cannot react to input either.
    if (p > 0.5f) {
        {
            // The inner block limits how long the frame's clip holds. The border and title plate
            // reach outside the frame's rectangle and would be cut if they were drawn before it
            // ends.
            Graphics::SavedClip saved;
            Graphics::SetClipInScreenSpace(true);
            // The contents are held inside both this frame and the caller's clip, and the result
            // is passed down to them.
            const Vek::ClipRect frameClip = Graphics::IntersectClip(Ordered(x, y, x + fw, y + fh), clip);
            Graphics::SetClipRect(&frameClip);
            Graphics::DrawRect(x, y, x + fw, y + fh, z, w->m_FilterColor.m_Value);
            // The contents take input tests while they are drawn; what is
            // drawn after the frame does not.
            Vek::InputState& input = Vek::Root::Get()->GetInput();
            input.m_InputBlocked = 0;
            input.m_UnblockAtEndOfFrame = 1;
            w->RenderContents(dt, ox, oy, oz, &frameClip);
            input.BlockForFrame();
        }
        // The contents may have left another blend mode or texture behind, so both are set again
        // for the window art.
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
        BindSkin();
        DrawFrameDecoration(x, y, fw, fh, z, font, title, titleWidth);
    }

    if (p < 1) {
        // The sweep runs diagonally: its ramp is counted in x + y, and across the frame that sum
        // grows by the width plus the height.
        const f32 length = fw + fh;
        const bool opening = state == Vek::kFrameAppearing || state == Vek::kFrameSwappedIn;
        // The dark inner sweep takes just the middle of the animation: u lies between 0 and 1
        // while p is between about 0.22 and 0.78.
        const f32 u = 1.8f * p - 0.4f;
        if (u > 0 && u < 1) {
            const f32 sweep = opening ? u * length : (1 - u) * length;
            // Moves a ramp three lengths long right across the frame. With x + y = 150 and a
            // length of 500, sweep 0 puts it at -1350 to 150, ending at the top left corner; sweep
            // 500 puts it at 650 to 2150, starting at the bottom right one.
            const f32 ramp = x + y + 4 * sweep - 3 * length;
            // One cosine wave: 0 at both ends of the sweep and 20 in the middle, placed in the
            // lowest byte of an otherwise black, opaque colour.
            const u32 blue = u32((std::cos(2 * kPi * u - kPi) + 1) * 0.5f * 20);
            const u32 color = 0xFF000000u | blue;
            Graphics::SetTexture(nullptr);
            Graphics::DrawFadedGrid(1, 1, x + 6, y + 4, fw - 12, fh - 12, 0, 0, 1, 1, color, ramp, ramp + length,
                                    ramp + 2 * length, ramp + 3 * length);
            // FadedSprite does not bind the skin, and the grid above was drawn without a texture,
            // so it has to be bound here.
            BindSkin();
            DrawSweepFrameOutline(x, y, fw, fh, titleWidth, color, ramp, length);
        } else {
            BindSkin();
        }
        // The bright outline adds its light to what is beneath; normal blending is restored after
        // it for the drawing that follows.
        Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
        const u32 glow = state == Vek::kFrameSwappingOut ? WhiteAlpha(LumEase(2 * p)).m_Value : kWhite;
        // Follows the whole progress, not u, so the bright outline is under way before the dark
        // sweep starts and goes on after it ends. A closing frame runs it backwards.
        const f32 sweep = opening ? p * length : (1 - p) * length;
        DrawSweepOutline(x, y, fw, fh, titleWidth, glow, x + y + 4 * sweep - 3 * length, length);
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
    }
    // Restored before the swap target is drawn, as the target sets its own slide and must not
    // inherit this frame's shrinking.
    Graphics::SetTransform(savedTransform);

    if (state == Vek::kFrameSwappingOut && w->m_SwapTarget) {
        // Holds a reference to the current drawer while the target's own drawer may take its
        // place, so that it still exists when it is made current again.
        Vek::RefPtr<Vek::IGUIDrawer> saved(Vek::IGUIDrawer::GetCurrent());
        Vek::GUIFrame* target = w->m_SwapTarget.Get();
        if (Vek::IGUIDrawer* custom = target->GetCustomDrawer()) Vek::IGUIDrawer::SetCurrent(custom);
        if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent()) drawer->DrawFrame(target, dt, ox, oy, oz, clip);
        Vek::IGUIDrawer::SetCurrent(saved.Get());
    }
    return true;
}

// Draws a sprite as a grid faded by a ramp of four evenly spaced stops. The skin must already be
// bound: this method just reads the sprite's texture range.
void LumGUIDrawer::FadedSprite(u32 sprite, s32 columns, s32 rows, f32 x, f32 y, f32 width, f32 height, bool mirrorU,
                               bool mirrorV, u32 color, f32 rampStart, f32 length) {
    const Vek::SpriteEntry* e = m_Skin ? m_Skin->GetSprite(sprite) : nullptr;
    if (!e) return;
    f32 u1 = e->m_LeftU, u2 = e->m_RightU, v1 = e->m_TopV, v2 = e->m_BottomV;
    // Mirroring swaps the texture edges and leaves the quad where it is, so one corner sprite can
    // serve all four corners.
    if (mirrorU) std::swap(u1, u2);
    if (mirrorV) std::swap(v1, v2);
    Graphics::DrawFadedGrid(columns, rows, x, y, width, height, u1, v1, u2, v2, color, rampStart, rampStart + length,
                            rampStart + 2 * length, rampStart + 3 * length);
}

void LumGUIDrawer::DrawSweepFrameOutline(f32 x, f32 y, f32 w, f32 h, f32 tw, u32 color, f32 ramp, f32 length) {
    // Positions below derive from the corner sprite's size and hot spot. The right and bottom
    // pieces reuse that hot spot mirrored, with 8 more pixels of offset, which the side lengths
    // have to include as well.
    const f32 cw = f32(SpriteW(144)), ch = f32(SpriteH(144)), hx = f32(SpriteHotX(144)), hy = f32(SpriteHotY(144));
    auto faded = [&](u32 sprite, s32 cols, s32 rows, f32 px, f32 py, f32 width, f32 height, bool mu, bool mv) {
        FadedSprite(sprite, cols, rows, px, py, width, height, mu, mv, color, ramp, length);
    };
    faded(144, 1, 1, x - hx, y - hy, cw, ch, false, false);
    faded(144, 1, 1, x - hx, y + h + 8 - hy, cw, ch, false, true);
    faded(144, 1, 1, x + w + 8 - hx, y - hy, cw, ch, true, false);
    faded(144, 1, 1, x + w + 8 - hx, y + h + 8 - hy, cw, ch, true, true);
    // The sides fill the gap between upper and lower corners. With y = 100, h = 200, a corner 30
    // high and its hot spot at 10, they start at 120 and are 178 long, ending at 298, where the
    // lower corners begin.
    const f32 sideTop = y - hy + ch, sideHeight = h - ch + 8;
    faded(145, 1, 4, x - hx, sideTop, cw, sideHeight, false, false);
    faded(145, 1, 4, x + w + 8 - hx, sideTop, cw, sideHeight, true, false);
    faded(146, 4, 1, x + cw - hx, y + h + 8 - hy, w - cw + 8, ch, false, true);
    // The top edge is drawn in two parts to leave room for the title plate. For w = 600 and a
    // title of 200, the left part is 144 wide less the corner's share of its start, and the right
    // part runs from x + 451 to x + 594.
    faded(146, 2, 1, x + cw - hx, y - hy, (w - tw) / 2 - 56, ch, false, false);
    faded(146, 2, 1, x + (w + tw) / 2 + 51, y - hy, (w - tw) / 2 - 57, ch, false, false);
    const f32 capW = f32(SpriteW(147)), capH = f32(SpriteH(147)), capX = f32(SpriteHotX(147)),
              capY = f32(SpriteHotY(147));
    faded(147, 1, 1, x + (w - tw) / 2 - capX, y - capY, capW, capH, false, false);
    faded(147, 1, 1, x + (w + tw) / 2 + 2, y - capY, capW, capH, true, false);
    faded(148, 2, 1, x + (w - tw) / 2 - capX + capW, y - capY, tw + 3, capH, false, false);
}

void LumGUIDrawer::DrawSweepOutline(f32 x, f32 y, f32 w, f32 h, f32 tw, u32 color, f32 ramp, f32 length) {
    const f32 cw = f32(SpriteW(138)), ch = f32(SpriteH(138)), hx = f32(SpriteHotX(138)), hy = f32(SpriteHotY(138));
    auto faded = [&](u32 sprite, s32 cols, s32 rows, f32 px, f32 py, f32 width, f32 height, bool mu, bool mv) {
        FadedSprite(sprite, cols, rows, px, py, width, height, mu, mv, color, ramp, length);
    };
    faded(138, 1, 1, x - hx, y - hy, cw, ch, false, false);
    faded(138, 1, 1, x - hx, y + h - hy, cw, ch, false, true);
    faded(138, 1, 1, x + w - hx, y - hy, cw, ch, true, false);
    faded(138, 1, 1, x + w - hx, y + h - hy, cw, ch, true, true);
    // Same joining rule as in the outline above but without the extra 8 pixels: the sides end at y
    // + h - hy, the top of the lower corners.
    const f32 sideTop = y - hy + ch, sideHeight = h - ch;
    faded(139, 1, 4, x - hx, sideTop, cw, sideHeight, false, false);
    faded(139, 1, 4, x + w - hx, sideTop, cw, sideHeight, true, false);
    faded(140, 4, 1, x - hx + cw, y + h - hy, w - cw, ch, false, true);
    // The title's caps are anchored by their hot spots on the two ends of the centred title width;
    // the top edge and the middle piece are then measured from the caps, so the joints follow the
    // art's sizes.
    const f32 leftCapX = x + (w - tw) / 2 - f32(SpriteHotX(141));
    const f32 rightCapX = x + (w + tw) / 2 - f32(SpriteHotX(143));
    const f32 leftEdgeFrom = x - hx + cw, rightEdgeFrom = rightCapX + f32(SpriteW(143));
    faded(140, 2, 1, leftEdgeFrom, y - hy, leftCapX - leftEdgeFrom, ch, false, false);
    faded(140, 2, 1, rightEdgeFrom, y - hy, x + w - hx - rightEdgeFrom, ch, false, false);
    faded(141, 1, 1, leftCapX, y - f32(SpriteHotY(141)), f32(SpriteW(141)), f32(SpriteH(141)), false, false);
    faded(143, 1, 1, rightCapX, y - f32(SpriteHotY(143)), f32(SpriteW(143)), f32(SpriteH(143)), false, false);
    // Fills what lies between the caps. For x = 0, w = 600, a title of 200, hot spots at 5 and a
    // left cap 30 wide, it runs from 225 to 395.
    const f32 middleFrom = leftCapX + f32(SpriteW(141));
    faded(142, 2, 1, middleFrom, y - f32(SpriteHotY(142)), rightCapX - middleFrom, f32(SpriteH(142)), false, false);
}

// Draws the edges first, then the title plate, the corners and the text, so that each layer covers
// the joints of those before it. The title width must be the one measured for this title, or the
// text will not fit its plate.
void LumGUIDrawer::DrawFrameDecoration(f32 x, f32 y, f32 w, f32 h, f32 z, Vek::Font* font, const VekString& title,
                                       f32 tw) {
    const Color white(kWhite);
    auto half = [this](u32 sprite) { return f32(SpriteH(sprite) >> 1); };
    const f32 plateLeft = x + w / 2 - tw / 2;
    // Where the plate's right cap ends. The top edge resumes here, and the outer ornament on this
    // side starts here too.
    const f32 plateRightEnd = x + w / 2 + tw / 2 + f32(SpriteW(60)) + 1;
    DrawSpriteTiledH(27, white, x + f32(SpriteW(31) - SpriteHotX(31)), y - half(27), plateLeft - f32(SpriteW(35)),
                     y + half(27));
    DrawSpriteTiledH(27, white, plateRightEnd, y - half(27), x + w - f32(SpriteHotX(32)), y + half(27));
    DrawSpriteTiledH(28, white, x + f32(SpriteW(29) - SpriteHotX(29)), y + h - half(28), x + w - f32(SpriteHotX(30)),
                     y + h + half(28));
    const f32 leftHalf = f32(SpriteW(33) >> 1), rightHalf = f32(SpriteW(34) >> 1);
    DrawSpriteTiledV(33, white, x - leftHalf, y + f32(SpriteH(31) - SpriteHotY(31)), x + leftHalf,
                     y + h - f32(SpriteHotY(29)));
    DrawSpriteTiledV(34, white, x + w - rightHalf, y + f32(SpriteH(32) - SpriteHotY(32)), x + w + rightHalf,
                     y + h - f32(SpriteHotY(30)));

    // The title plate.
    const f32 w35 = f32(SpriteW(35));
    DrawSpriteStretched(35, white, plateLeft - w35, y - half(35) + 2, plateLeft, y + half(35) + 2);
    DrawSpriteStretched(58, white, plateLeft - w35 - f32(SpriteW(58)), y - half(58) - 2, plateLeft - w35,
                        y + half(58) - 2);
    // Both halves are cut to whole pixels before they are added. With w = 600 and tw = 80 this is
    // x + 341, exactly where the tiled middle ends after starting at x + 260.
    const f32 right = x + f32(LumWhole(w) / 2) - f32(LumWhole(-tw / 2)) + 1;
    DrawSpriteStretched(60, white, right, y - half(60) + 2, right + f32(SpriteW(60)), y + half(60) + 2);
    DrawSpriteStretched(59, white, plateRightEnd, y - half(59) - 1, plateRightEnd + f32(SpriteW(59)), y + half(59) - 1);
    DrawSpriteTiledH(61, white, plateLeft, y - half(61) + 2, plateLeft + tw + 1, y + half(61) + 2);

    // Three sprites share each corner's anchor point and are laid over one another in the order
    // given.
    auto corner = [&](f32 cx, f32 cy, u32 a, u32 b, u32 c) {
        BlitSkin(a, cx, cy, white);
        BlitSkin(b, cx, cy, white);
        BlitSkin(c, cx, cy, white);
    };
    corner(x, y + h, 29, 62, 63);
    corner(x + w, y + h, 30, 64, 65);
    corner(x, y, 31, 66, 67);
    corner(x + w, y, 32, 68, 69);

    if (!font) return;
    const f32 h61 = f32(SpriteH(61));
    // The rectangle spans the full width and is centred 3 pixels above the top edge, so the
    // centring flags put the text on the plate, which straddles that edge.
    const Vek::ClipRect r = Ordered(x, y - h61 - 3, x + w, y + h61 - 3);
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    font->RenderTextInRect(Vek::TextRect{r.m_Left, r.m_Top, r.m_Right, r.m_Bottom}, z,
                           Vek::kTextCenter | Vek::kTextCenterVertically, title.c_str(),
                           drawer ? drawer->GetColor(0) : GetColor(0), 1.2f);
}

bool LumGUIDrawer::DrawInnerFrame(Vek::GUIInnerFrame* w, VekTime, f32 x, f32 y, f32, const Vek::ClipRect*) {
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    // Just the alpha of the widget's colour counts: 255 draws the frame opaque and 0 makes it
    // invisible, while its red, green and blue are ignored.
    DrawWindowFrame(w->m_Position.m_X + x, w->m_Position.m_Y + y, w->m_Size.m_X, w->m_Size.m_Y, 0,
                    f32(w->m_Color.A()) / 255.0f);
    return true;
}

// --- buttons -----------------------------------------------------------------------------

bool LumGUIDrawer::DrawButton(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // A negative timer means that the button is not shown yet. Leaving before Begin also means
    // that no End is owed.
    if (w->m_AnimTimer < 0) return true;
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    LumDisabledLook disabled;
    const Color tint = disabled.Begin(w->m_Enabled);
    const f32 pressed = w->m_Pressed ? 1.0f : 0.0f;
    // A pressed button sinks: its top moves down by 1 and its bottom by 2, so at 100 with a height
    // of 30 it covers 101 to 132.
    const f32 x1 = w->m_Position.m_X + x, y1 = w->m_Position.m_Y + y + pressed;
    const f32 x2 = x1 + w->m_Size.m_X, y2 = y1 + w->m_Size.m_Y + pressed;
    // A type outside 2 to 5 draws nothing, yet still passes through End below, so the renderer
    // state is restored for it too.
    switch (LumGetButtonType(w)) {
        case 2: DrawButtonType2(w, x1, y1, x2, y2, tint); break;
        case 3: DrawButtonType3(w, dt, x1, y1, x2, y2, clip, tint); break;
        case 4: DrawButtonType4(w, x1, y1, x2, y2, tint); break;
        // This look gets the parent's offset instead of the rectangle, as it takes its size from
        // its sprite and adds its own shift when pressed.
        case 5: DrawButtonType5(w, x, y, tint); break;
        default: break;
    }
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    disabled.End();
    return true;
}

Color LumGUIDrawer::GetButtonLabelColor(Vek::GUIButton* w, Color tint) {
    // The timer doubles as the label's opacity, so the text fades in with the button: 0.5 gives
    // about half alpha.
    const u32 a = Color::ToChannel(w->m_AnimTimer * 255);
    // Greyed, but light enough to read on the greyed art.
    if (!w->m_Enabled) return Color::Modulate(Color((a << 24) | 0xB4B4B4u), tint);
    Color k = Color::Modulate(Color((a << 24) | 0xFFFFFFu), tint);
    // An enabled label is faded by the filter colour's alpha as well: with the timer at 1 and a
    // filter alpha of 128, the text is about half transparent.
    k.SetA(Color::ToChannel(f32(w->m_FilterColor.A()) / 255.0f * f32(k.A())));
    return k;
}

void LumGUIDrawer::DrawButtonLabel(Vek::GUIButton* w, const Vek::TextRect& rect, Color tint) {
    Vek::Font* font = w->GetFont() ? w->GetFont() : GetFont(0);
    if (!font) return;
    // A button without icons is a normal case: it passes a count of 0 and a null list.
    Vek::SpriteInfoArray* icons = w->GetSpriteInfoArray();
    font->RenderTextInRect(rect, 0, Vek::kTextCenter | Vek::kTextCenterVertically, w->GetDisplayLabel().c_str(),
                           GetButtonLabelColor(w, tint), 1.2f, icons ? icons->m_Count : 0,
                           icons ? icons->m_Entries : nullptr);
}

Color LumGUIDrawer::GetButtonGlowColor(Vek::GUIButton* w, Color tint) {
    // A press shows the glow at full strength, whatever the highlight or tint. Otherwise a full
    // highlight gives an alpha of 0.3, or 0.6 in cursor mode, and half a highlight gives half of
    // that.
    if (w->m_Pressed) return Color(kWhite);
    f32 e = LumEase(2 * w->GetHighlight()) * 0.3f;
    if (LumIsCursorMode()) e *= 2;
    return Color::Modulate(WhiteAlpha(e), tint);
}

void LumGUIDrawer::DrawButtonGlow(Vek::GUIButton* w, const Vek::TextRect& r, s32 type, Color tint) {
    if (!m_Skin) return;
    Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
    const f32 gw = r.m_Right - r.m_Left, gh = r.m_Bottom - r.m_Top;
    // A sprite the skin lacks has width 0, so the divisor is kept at 1 or more. A button 200 wide
    // with a glow sprite of 64 gets a scale of about 3.44, making the glow 220 wide, 10 % more
    // than the button.
    const f32 spriteW = f32(std::max(SpriteW(26), 1));
    m_Skin->DrawSprite(r.m_Left + gw / 2 - 3, r.m_Top + gh / 2 + 3, 26, 0, gw * 1.1f / spriteW, type == 4 ? 1.6f : 3.6f,
                       0, GetButtonGlowColor(w, tint));
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
}

// The bar is inset by 15 pixels at both ends. The start of the middle is passed in because it
// differs by look: types 2 and 3 start it at the left cap's end, type 4 starts it 15 pixels
// earlier.
void LumGUIDrawer::DrawButtonBar(f32 x1, f32 x2, f32 top, f32 bottom, f32 tiledFrom, Color tint) {
    const f32 leftEnd = x1 + 15 + f32(SpriteW(5)), rightStart = x2 - 15 - f32(SpriteW(93));
    DrawSpriteStretched(5, tint, x1 + 15, top, leftEnd, bottom);
    DrawSpriteStretched(93, tint, rightStart, top, x2 - 15, bottom);
    DrawSpriteTiledH(92, tint, tiledFrom, top, rightStart, bottom);
}

void LumGUIDrawer::DrawButtonType2(Vek::GUIButton* w, f32 x1, f32 y1, f32 x2, f32 y2, Color tint) {
    const f32 m = (y1 + y2) / 2, pressed = w->m_Pressed ? 1.0f : 0.0f;
    const f32 h5 = f32(SpriteH(5)) / 2;
    DrawButtonBar(x1, x2, m - h5, m + h5, x1 + 15 + f32(SpriteW(5)), tint);
    // Raising just the top by 2 moves the centred text up by 1 pixel.
    DrawButtonLabel(w, Vek::TextRect{x1, y1 - 2, x2, y2}, tint);
    // A press moves the two end pieces towards each other, from 6 to 8 pixels inside the button's
    // edges.
    const f32 q = 6 + 2 * pressed, top = m - f32(SpriteH(3)) / 2 + 2, bottom = top + f32(SpriteH(3));
    DrawSpriteStretched(3, tint, x1 + q, top, x1 + q + f32(SpriteW(3)), bottom);
    DrawSpriteStretched(4, tint, x2 - q - f32(SpriteW(4)), top, x2 - q, bottom);
    if (m_Skin) {
        // Stretches the two centre sprites over the width left by the end pieces: for a button of
        // 300, ends of 20 each and a sprite of 130, the scale is 2. The second sprite shares the
        // scale, so it fits just if it is as wide as the first.
        const f32 sx = (x2 - x1 - f32(SpriteW(4)) - f32(SpriteW(3))) / f32(std::max(SpriteW(55), 1));
        m_Skin->DrawSprite((x1 + x2) / 2, m, 55, 0, sx, 1, 0, Color(kWhite));
        m_Skin->DrawSprite((x1 + x2) / 2, m, 56, 0, sx, 1, 0, Color(kWhite));
    }
    DrawButtonGlow(w, Vek::TextRect{x1, y1, x2, y2}, 2, tint);
}

void LumGUIDrawer::DrawButtonType3(Vek::GUIButton* w, VekTime dt, f32 x1, f32 y1, f32 x2, f32 y2,
                                   const Vek::ClipRect* clip, Color tint) {
    const f32 m = (y1 + y2) / 2;
    const f32 h5 = f32(SpriteH(5)) / 2;
    DrawButtonBar(x1, x2, m - h5, m + h5, x1 + 15 + f32(SpriteW(5)), tint);
    DrawButtonLabel(w, Vek::TextRect{x1, y1 - 2, x2, y2}, tint);
    // The left piece's height sets the rows for the right and middle pieces too.
    const f32 h1 = f32(SpriteH(1)) / 2;
    DrawSpriteStretched(1, tint, x1, m - h1, x1 + f32(SpriteW(1)), m + h1);
    DrawSpriteStretched(95, tint, x2 - f32(SpriteW(95)), m - h1, x2, m + h1);
    DrawSpriteTiledH(94, tint, x1 + f32(SpriteW(1)), m - h1, x2 - f32(SpriteW(95)), m + h1);
    // Works on a copy that holds references, so a child that adds or removes widgets while it is
    // drawn can neither upset the loop nor be destroyed in the middle of it.
    std::vector<Vek::RefPtr<Vek::GUIWidget>> children(w->m_Widgets.begin(), w->m_Widgets.end());
    // The children are placed from the shifted corner and so sink with a pressed button. They come
    // before the glow, which therefore brightens them as well.
    for (const auto& child : children) child->RenderAt(dt, x1, y1, 0, clip);
    DrawButtonGlow(w, Vek::TextRect{x1, y1, x2, y2}, 3, tint);
}

void LumGUIDrawer::DrawButtonType4(Vek::GUIButton* w, f32 x1, f32 y1, f32 x2, f32 y2, Color tint) {
    const f32 m = (y1 + y2) / 2, pressed = w->m_Pressed ? 1.0f : 0.0f;
    const f32 h5 = f32(SpriteH(5)) / 2;
    DrawButtonBar(x1, x2, m - h5 + 5, m + h5, x1 + f32(SpriteW(5)), tint);
    const f32 top = m - f32(SpriteH(16)) / 2 + 3, bottom = top + f32(SpriteH(16));
    // Only the right end moves on a press, 2 pixels inwards; the left one stays 4 pixels inside
    // the edge.
    const f32 r = x2 - 6 - 2 * pressed;
    DrawSpriteStretched(16, tint, x1 + 4, top, x1 + 4 + f32(SpriteW(16)), bottom);
    DrawSpriteStretched(87, tint, r - f32(SpriteW(87)), top, r, bottom);
    // The middle reaches under neither end exactly but overlaps them, by 4 pixels on the left and
    // 6 on the right, or 8 when pressed, so the moving end leaves no gap.
    DrawSpriteTiledH(86, tint, x1 + f32(SpriteW(16)), top, x2 - f32(SpriteW(87)), bottom);
    DrawButtonLabel(w, Vek::TextRect{x1, y1 + 2, x2, y2 + 2}, tint);
    DrawButtonGlow(w, Vek::TextRect{x1, y1, x2, y2}, 4, tint);
}

void LumGUIDrawer::DrawButtonType5(Vek::GUIButton* w, f32 x, f32 y, Color tint) {
    const f32 e = LumEase(2 * w->GetHighlight()) * 0.3f;
    // The anchor lies half the sprite's size in from the widget's corner; the widget's own width
    // and height play no part. The art rests 1 pixel low and goes to 2 when pressed.
    const f32 px = w->m_Position.m_X + x + f32(SpriteW(100) >> 1);
    const f32 py = w->m_Position.m_Y + y + f32(SpriteH(100) >> 1) + (w->m_Pressed ? 2.0f : 1.0f);
    BlitSkin(100, px, py, Color(kWhite));
    // The highlight sprite is added as light over the base at the same anchor, with an alpha of at
    // most 0.3, so it disappears when the highlight is 0.
    Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
    BlitSkin(101, px, py, Color::Modulate(WhiteAlpha(e), tint));
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
}
