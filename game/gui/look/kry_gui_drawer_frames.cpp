// Frames in the game's look: the body in its layers (shadow border, fill,
// custom background, ornaments and title, contents, paper, border, corner
// sprites, the deferred widgets), and while a frame appears, disappears or
// swaps, its body drawn once into a shared render target and shown as two
// halves that open like the pages of a book. Also the darkened or blurred
// screen behind a frame.

#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_frame.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/look/kry_gui_params.h"

#include <algorithm>
#include <cmath>

using Vek::Color;
namespace Graphics = Vek::Graphics;

namespace {

constexpr Color kWhite(0xFFFFFFFFu);

// Runs from 0 at p 0 to 1 at p 1 but passes 1 on the way: p 0.5 gives about 1.09. Users of the
// result must bear values above 1.
f32 EaseOutBack(f32 p) {
    const f32 d = p - 1;
    return d * d * (d * 2.70158f + 1.70158f) + 1;
}

Vek::ClipRect Ordered(f32 x1, f32 y1, f32 x2, f32 y2) {
    return Vek::ClipRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Vek::ClipRect Inset(const Vek::ClipRect& r, f32 l, f32 t, f32 rr, f32 b) {
    return Vek::ClipRect{r.m_Left + l, r.m_Top + t, r.m_Right - rr, r.m_Bottom - b};
}

// The content rectangle of a style inside the frame rectangle.
Vek::ClipRect ContentOf(s32 style, const Vek::ClipRect& r) {
    // The larger top margin leaves room for the title. A frame from (0, 0) to (400, 300) has its
    // contents in (24, 90) to (376, 274) in style 1 and in (9, 83) to (390, 290) in style 0. Other
    // styles use the whole rectangle.
    if (style == 1) return Inset(r, 24, 90, 24, 26);
    if (style == 0) return Inset(r, 9, 83, 10, 10);
    return r;
}

// A sprite scaled to cover the rectangle, its hot spot scaled along.
void CoverWith(Vek::Texture* texture, u32 sprite, f32 x, f32 y, f32 w, f32 h, f32 z, Color color) {
    // The two axes are scaled separately, so the picture fills the rectangle without keeping its
    // proportions. A sprite 200 wide on a width of 400 has scale 2, and a hot spot of 10 is placed
    // at x + 20. Empty sprites are skipped before the divisions.
    const Vek::SpriteEntry* e = texture ? texture->GetSprite(sprite) : nullptr;
    if (!e || !e->Width() || !e->Height() || color.A() == 0) return;
    const f32 sx = w / f32(e->Width()), sy = h / f32(e->Height());
    texture->DrawSprite(x + f32(e->m_HotX) * sx, y + f32(e->m_HotY) * sy, sprite, 0, sx, sy, z, color);
}

}  // namespace

// Collects the look of a frame once, so that DrawFrame can hand the same values to DrawFrameLayers
// for the screen or the render target. Without a KryGUIFrameParam four palette colours are set and
// the other members keep their defaults.
KryFrameStyle KryGUIDrawerBase::MakeFrameStyle(Vek::GUIFrame* w) {
    KryFrameStyle s;
    if (KryGUIFrameParam* p = FindParam<KryGUIFrameParam>(w)) {
        s.m_Style = p->m_FrameStyle;
        s.m_OuterBackground = p->m_OuterBackground;
        s.m_InnerBackground = p->m_InnerBackground;
        s.m_Decoration = p->m_Decoration;
        s.m_Title = p->m_Title;
        s.m_PaperTreatment = p->m_PaperTreatment;
        s.m_PaperBorder = p->m_PaperBorder;
        s.m_PaperBorderCorners = p->m_PaperBorderCorners;
        s.m_DecorationCorners = p->m_DecorationCorners;
        s.m_CornerDecoration = p->m_CornerDecoration;
        s.m_CustomBackground = p->m_CustomBackground.Get();
        // Negative sprite numbers become 0 before the cast, which would otherwise turn them into
        // huge unsigned values.
        s.m_CustomSprite = u32(std::max(p->m_CustomSprite, 0));
        s.m_PrevBackground = p->m_PrevBackground.Get();
        s.m_PrevSprite = u32(std::max(p->m_PrevSpriteId, 0));
        const f32 u = 2 * std::clamp(p->m_BackgroundBlend, 0.0f, 1.0f);
        // A quadratic ease in and out over the blend: 0.25 gives 0.125, 0.5 gives 0.5, 0.75 gives
        // 0.875 and 1 gives 1. The result is the share of the previous background, and the current
        // one gets the rest.
        s.m_CrossFade = u < 1 ? u * u * 0.5f : -0.5f * (((u - 1) - 2) * (u - 1) - 1);
        if (s.m_CustomBackground || s.m_PrevBackground) s.m_CustomColor = p->m_CustomColor;
    } else {
        s.m_OuterBackground = GetColor(8);
        s.m_InnerBackground = GetColor(9);
        s.m_Decoration = GetColor(10);
        s.m_Title = GetColor(11);
    }
    const Color filter = w->m_FilterColor;
    s.m_OuterBackground = Color::Modulate(s.m_OuterBackground, filter);
    s.m_InnerBackground = Color::Modulate(s.m_InnerBackground, filter);
    s.m_Decoration = Color::Modulate(s.m_Decoration, filter);
    s.m_Title = Color::Modulate(s.m_Title, filter);
    return s;
}

namespace {
// The update that last drew a frame's transition.
s32 s_TransitionUpdate = 0;
// Updates without a transition after which its target goes.
constexpr s32 kTransitionTargetIdleUpdates = 3;
}  // namespace

// Every caller gets the same shared target with its alpha switched on. The frame is drawn there on
// a transparent ground, so the empty parts around it must stay transparent when the pages are
// shown.
LumSharedRenderTargetBase& KryGUIDrawerBase::TransitionTarget() {
    LumSharedRenderTarget<5>& target = LumSharedRenderTarget<5>::Get();
    target.m_Alpha = true;
    return target;
}

// Frees the target's texture once transitions have been over for a while. The comparison is
// strict: after a transition drawn at counter 100 the texture stays through 103 and may go at 104.
// A target being rendered to is left alone, since another frame may be drawing inside it.
void KryGUIDrawerBase::ReleaseIdleTransitionTarget() {
    LumSharedRenderTargetBase& target = TransitionTarget();
    const Vek::Root* root = Vek::Root::Get();
    if (target.m_Target && !target.IsRendering() && root &&
        root->m_FrameCounter - s_TransitionUpdate > kTransitionTargetIdleUpdates)
        target.FreeTexture();
}

bool KryGUIDrawerBase::DrawFrame(Vek::GUIFrame* w, VekTime dt, f32 ox, f32 oy, f32 oz, const Vek::ClipRect* clip) {
    // A negative size means a frame without a body. Its contents are drawn all the same, and so
    // are the widgets they deferred, which would otherwise stay queued.
    if (w->m_Size.m_X < 0 || w->m_Size.m_Y < 0) {
        w->RenderContents(dt, ox, oy, oz, clip);
        DrawDeferredWidgets(dt, clip);
        return true;
    }
    const KryFrameStyle style = MakeFrameStyle(w);
    const f32 v = KryGetWidgetNameVariation(w);
    Vek::RefPtr<Vek::Font> font(w->GetFont() ? w->GetFont() : GetFont(0));
    const f32 fx = w->m_Position.m_X + ox, fy = w->m_Position.m_Y + oy;
    const f32 fw = w->m_Size.m_X, fh = w->m_Size.m_Y;
    Vek::ClipRect r = Ordered(fx, fy, fx + fw, fy + fh);
    // The clip cuts the frame's rectangle itself, so in the direct path the borders and ornaments
    // are laid around the part left over.
    if (clip) r = Graphics::IntersectClip(r, clip);
    const Vek::ClipRect c = ContentOf(style.m_Style, r);

    const GfxMatrix savedTransform = Graphics::GetTransform();
    {
        Graphics::SavedClip savedClip;
        // The clip on entry is kept because DrawFrameLayers replaces it several times and needs it
        // again for the paper and border.
        Vek::ClipRect start;
        const bool hadStart = Graphics::GetClipRect(&start);
        Graphics::SetClipInScreenSpace(true);
        const s32 state = w->m_State;
        const bool transition = state == Vek::kFrameAppearing || state == Vek::kFrameDisappearing ||
                                state == Vek::kFrameSwappedIn || state == Vek::kFrameSwappingOut;
        LumSharedRenderTargetBase& target = TransitionTarget();
        Vek::Root* root = Vek::Root::Get();
        const s32 sw = root->GetScreenWidth(), sh = root->GetScreenHeight();
        // The target holds the frame with a margin of 50 at the left and top and 100 at the right
        // and bottom, hence 150. It is at least as large as the screen, so smaller frames ask for
        // the same size.
        const s32 tw = std::max(sw, s32(fw) + 150), th = std::max(sh, s32(fh) + 150);
        // The pages read the target within the part drawn.
        if (!transition) ReleaseIdleTransitionTarget();
        // BeginRender is reached only in a transition. If it fails, the frame is drawn directly in
        // its final place, so the failure costs the animation and not the frame.
        if (!transition || !target.BeginRender(tw, th, Vek::ScreenRect{0, 0, tw, th}, true)) {
            DrawFrameLayers(w, dt, ox, oy, oz, style, v, font.Get(), r, c, hadStart ? &start : nullptr, false, 1, 0);
        } else {
            const Vek::Point2D_f32 s = GetFrameSlideOffset(w);
            // For style 4 the point about which the frame is scaled lies 600 below its centre, so
            // the frame also moves vertically as its scale changes.
            const f32 d = w->m_AppearDisappearStyle == 4 ? 600.0f : 0.0f;
            const f32 a = GetFrameFadeAlpha(w);
            const f32 p = w->m_Progress;
            const f32 e = EaseOutBack(p);
            // At e 0 the pages have taper 1.2 and half size, at e 1 taper 1 and full size. As e
            // passes 1, the size briefly does too: e 1.09 gives a scale of about 1.045.
            const f32 taper = 1.2f - 0.2f * e, k = 0.5f + 0.5f * e;
            // Marks the target as in use, which holds off ReleaseIdleTransitionTarget.
            s_TransitionUpdate = root->m_FrameCounter;
            Graphics::Clear(false, 0, 0x00000000u);
            // The frame's top-left corner at (50, 50) of the target.
            const f32 tox = 50 - w->m_Position.m_X, toy = 50 - w->m_Position.m_Y;
            // Here the whole frame is drawn, without the caller's clip or transform, because the
            // target has coordinates of its own. Both are applied when the pages are shown.
            const Vek::ClipRect tr = Ordered(50, 50, 50 + fw, 50 + fh);
            Graphics::SetClipRect(nullptr);
            Graphics::SetTransform(GfxMatrixIdentity());
            DrawFrameLayers(w, dt, tox, toy, oz, style, v, font.Get(), tr, ContentOf(style.m_Style, tr), nullptr, true,
                            a, p);
            // Rendering into the target must end before its texture is bound as the source of the
            // pages.
            target.EndRender();

            Graphics::SetTexture(target.GetTexture());
            // The share of the texture that holds the frame and its margins. A frame 800 wide in a
            // texture 1920 wide uses 950 / 1920, about 0.49.
            const f32 tu = target.GetTextureWidth() ? (fw + 150) / f32(target.GetTextureWidth()) : 0;
            const f32 tv = target.GetTextureHeight() ? (fh + 150) / f32(target.GetTextureHeight()) : 0;
            const f32 m = (r.m_Left + r.m_Right) / 2, half = fw / 2;
            const f32 pivotX = fx + s.m_X + half, pivotY = fy + fh / 2 + d;
            // Each page draws the full picture, and the clip at the middle m leaves its own half.
            // The other clip edges lie thousands of units out so that a tapered or enlarged page
            // is not cut there.
            auto page = [&](bool right, u32 color) {
                const Vek::ClipRect pageClip = right ? Vek::ClipRect{m, r.m_Top - 3000, r.m_Right + 3000, r.m_Bottom + 30000}
                                                     : Vek::ClipRect{r.m_Left - 3000, r.m_Top - 3000, m, r.m_Bottom + 30000};
                Graphics::SetClipRect(&pageClip);
                // Each page starts again from the saved transform, or the second would be placed
                // relative to the first. The frame is scaled about the pivot first, then the
                // origin is moved to the page's corner, where the taper applies.
                Graphics::SetTransform(savedTransform);
                Graphics::TranslateTransform(pivotX, pivotY);
                Graphics::ScaleTransform(k, k);
                Graphics::TranslateTransform(-pivotX, -pivotY);
                Graphics::TranslateTransform(fx + s.m_X + (right ? half : 0), fy);
                Graphics::TaperTransform(taper, half, fh, right);
                const f32 left = right ? -half : 0;
                // The rectangle repeats the margins of the target, 50 before and 100 after, so the
                // picture is shown at its own size before the transforms. The right page has its
                // origin at the fold and starts half a frame further left.
                Graphics::DrawRect(left - 50, -50, left + fw + 100, fh + 100, 0, color, 0, 0, tu, tv);
            };
            const u32 alpha = u32(std::clamp(a, 0.0f, 1.0f) * 255);
            page(false, (alpha << 24) | 0xFFFFFFu);
            page(true, (alpha << 24) | 0xFFFFFFu);
            // For style 5 the pages are added a second time over themselves. The frame appears too
            // bright at first and settles as 1 - p runs out: p 0.25 still adds an alpha of 191.
            if (w->m_AppearDisappearStyle == 5 && state == Vek::kFrameAppearing) {
                Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
                const u32 glow = u32(std::clamp(1 - p, 0.0f, 1.0f) * 255);
                page(false, (glow << 24) | 0xFFFFFFu);
                page(true, (glow << 24) | 0xFFFFFFu);
                Graphics::SetBlendMode(Graphics::kBlendAlpha);
            }
            Graphics::SetTransform(savedTransform);
        }
    }
    Graphics::SetTransform(savedTransform);

    // A frame swapping out also draws the one that replaces it, at the same offsets. That frame
    // may have a drawer of its own, which is made current for the call, and the reference held in
    // previous lets the old drawer be put back afterwards.
    if (w->m_State == Vek::kFrameSwappingOut && w->m_SwapTarget) {
        Vek::RefPtr<Vek::IGUIDrawer> previous(Vek::IGUIDrawer::GetCurrent());
        Vek::GUIFrame* swapTarget = w->m_SwapTarget.Get();
        if (Vek::IGUIDrawer* custom = swapTarget->GetCustomDrawer()) Vek::IGUIDrawer::SetCurrent(custom);
        if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent()) drawer->DrawFrame(swapTarget, dt, ox, oy, oz, clip);
        Vek::IGUIDrawer::SetCurrent(previous.Get());
    }
    return true;
}

// The order of the steps is the stacking order. Both paths of DrawFrame come here: b is the frame
// and c its content area in the current coordinates, and startClip is null inside the target or
// when no clip was set. Progress has an effect only with inTransition.
void KryGUIDrawerBase::DrawFrameLayers(Vek::GUIFrame* w, VekTime dt, f32 ox, f32 oy, f32 oz, const KryFrameStyle& s,
                                       f32 v, Vek::Font* font, const Vek::ClipRect& b, const Vek::ClipRect& c,
                                       const Vek::ClipRect* startClip, bool inTransition, f32, f32 progress) {
    const f32 z = w->m_Position.m_Z + oz;
    const f32 x = w->m_Position.m_X + ox, y = w->m_Position.m_Y + oy;
    const f32 fw = w->m_Size.m_X, fh = w->m_Size.m_Y;
    const bool boxed = s.m_Style == 0 || s.m_Style == 1;
    const f32 g = boxed ? 10.0f : 0.0f;
    const f32 shown = w->m_Progress;
    Graphics::SetBlendMode(Graphics::kBlendAlpha);

    // The shadow border reaches 9 units outside the frame, so it must come before the clip is set
    // to b.
    if (boxed) DrawStretchedFrame(b.m_Left - 9, b.m_Top - 9, b.m_Right + 9, b.m_Bottom + 9, z, kWhite);

    // The fill is left out when the previous background hides it completely, that is at alpha 255
    // and a cross-fade of 1.
    if (f32(s.m_CustomColor.A()) * s.m_CrossFade < 255) {
        Graphics::SetTexture(nullptr);
        if (boxed) {
            Graphics::DrawRectOutline(b.m_Left, b.m_Top, b.m_Right, b.m_Bottom, z, 10, s.m_OuterBackground.m_Value);
            Graphics::DrawRect(b.m_Left, b.m_Top, b.m_Right, b.m_Bottom, z, s.m_InnerBackground.m_Value);
        } else if (s.m_Style == KryGUIFrameParam::kTooltipStyle) {
            // The tooltip pieces take a width and height and draw from the origin, so the origin
            // is moved to the corner and put back.
            const GfxMatrix saved = Graphics::GetTransform();
            Graphics::TranslateTransform(b.m_Left, b.m_Top);
            DrawTooltipBackground(b.m_Right - b.m_Left, b.m_Bottom - b.m_Top, s.m_InnerBackground, shown);
            Graphics::SetTransform(saved);
        } else {
            Graphics::DrawRect(b.m_Left, b.m_Top, b.m_Right, b.m_Bottom, z, s.m_InnerBackground.m_Value);
        }
    }
    // The two alphas share the custom colour: a cross-fade of 0.25 gives the previous picture a
    // quarter and the current one three quarters. Both use the unclipped frame, so a clip does not
    // squeeze the picture.
    CoverWith(s.m_PrevBackground, s.m_PrevSprite, x - g, y - g, fw + 2 * g, fh + 2 * g, z,
              s.m_CustomColor.ScaleAlpha(s.m_CrossFade));
    CoverWith(s.m_CustomBackground, s.m_CustomSprite, x - g, y - g, fw + 2 * g, fh + 2 * g, z,
              s.m_CustomColor.ScaleAlpha(1 - s.m_CrossFade));

    Graphics::SetClipRect(&b);
    if (s.m_Style == 1) DrawOrnateFrame(b.m_Left, b.m_Top, b.m_Right, b.m_Bottom, z, s.m_Decoration);
    if (s.m_Style == 0) DrawOrnamentFrame(b.m_Left, b.m_Top, b.m_Right, b.m_Bottom, z, s.m_Decoration, s.m_DecorationCorners);
    if (boxed && !w->GetLabel().empty())
        DrawFrameTitle(b.m_Left, b.m_Top, b.m_Right, b.m_Bottom, z, w->GetDisplayLabel(), font, s.m_Title);

    const Vek::ClipRect contents = Graphics::IntersectClip(c, &b);
    Graphics::SetClipRect(&contents);
    // The contents are clipped to the inner area. Buttons and sprites inside queue themselves
    // during this call, and DrawDeferredWidgets further down draws them.
    w->RenderContents(dt, ox, oy, oz, &contents);

    if (startClip) {
        const Vek::ClipRect back = Graphics::IntersectClip(*startClip, &b);
        Graphics::SetClipRect(&back);
    } else {
        Graphics::SetClipRect(nullptr);
    }
    if (s.m_PaperTreatment && s.m_Style != 14 && m_PaperTexture) {
        Graphics::SetBlendMode(Graphics::kBlendMultiply);
        const f32 pw = f32(m_PaperTexture->GetWidth()), ph = f32(m_PaperTexture->GetHeight());
        // The paper is shifted by amounts derived from v, so frames with different variations show
        // different parts of it. The noise keeps the vertical shift from simply following the
        // horizontal one.
        DrawTiledRect(b.m_Left - g, b.m_Top - g, b.m_Right + g, b.m_Bottom + g, z, m_PaperTexture.Get(), kWhite, pw * v,
                      ph * (1 + Vek::PerlinNoise3D(0.13f, 0.7f, v)));
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
    }
    const Color filter = w->m_FilterColor;
    if (s.m_PaperBorder) {
        if (s.m_Style == KryGUIFrameParam::kTooltipStyle) {
            const GfxMatrix saved = Graphics::GetTransform();
            Graphics::TranslateTransform(b.m_Left, b.m_Top);
            DrawTooltipFrame(b.m_Right - b.m_Left, b.m_Bottom - b.m_Top, s.m_InnerBackground, shown);
            Graphics::SetTransform(saved);
        } else if (s.m_Style == 12) {
            DrawFadedBorder(b.m_Left, b.m_Top, b.m_Right - b.m_Left, b.m_Bottom - b.m_Top, z, filter,
                            s.m_PaperBorderCorners);
        } else {
            DrawRunningGlowBorder(b.m_Left - 12, b.m_Top - 11, b.m_Right + 12, b.m_Bottom + 11, z, filter, v,
                                  s.m_PaperBorderCorners);
        }
    }
    if (s.m_CornerDecoration) {
        // The corner sprites sit 10 units outside the frame, except in style 12, where they sit on
        // its corners.
        const f32 out = s.m_Style == 12 ? 0.0f : 10.0f;
        Blit(5, b.m_Left - out, b.m_Top - out, z, kWhite);
        Blit(6, b.m_Right + out, b.m_Top - out, z, kWhite);
        Blit(7, b.m_Right + out, b.m_Bottom + out, z, kWhite);
        Blit(8, b.m_Left - out, b.m_Bottom + out, z, kWhite);
    }
    f32 q = 0;
    if (inTransition) {
        const f32 d = progress - 1;
        // The shading is 1 minus the ease with overshoot, so the clamp is needed once the ease
        // passes 1. At progress 0.2 it is about 0.29, and from about 0.37 on it is 0.
        q = std::clamp(1 - (d * d * (d * 2.70158f + 1.70158f) + 1), 0.0f, 1.0f);
        Graphics::SetTexture(nullptr);
        const u32 left = u32(q * 255) << 24, right = u32(q * 128) << 24;
        // Darkens the right half, more at the fold than at the outer edge, like a page turned from
        // the light. With a shading of 0.29 the alpha falls from 75 to 37.
        Graphics::DrawRectGradient(b.m_Left + (b.m_Right + 5 - b.m_Left) / 2, b.m_Top - 5, b.m_Right + 5,
                                   b.m_Bottom + 5, z, left, right, right, left);
    }
    Graphics::SetClipRect(&b);
    // The deferred widgets come after the paper, border and corners, so those do not cover them.
    // They may use the whole frame, not just its content area.
    DrawDeferredWidgets(dt, &b);
    if (q > 0)
        DrawSpriteTiledV(m_GuiTexture.Get(), 775, (b.m_Left + b.m_Right) / 2, b.m_Top, 2 * (b.m_Bottom - b.m_Top), z, 0,
                         0, Color(u32(q * 128) << 24 | 0xFFFFFFu), Color(u32(q * 128) << 24 | 0xFFFFFFu));
}

// Treats the screen behind the frame. With a registered post process that is not suspended it asks
// for desaturation, blur and tint; otherwise it lays a plain colour over the screen, its alpha
// following the progress.
bool KryGUIDrawerBase::DrawFrameBackground(Vek::GUIFrame* w, VekTime, f32, f32, f32, const Vek::ClipRect*) {
    if (!w->m_FadeBackground) return true;
    const f32 p = w->m_Progress;
    if (w->m_PostProcessRegistered && !w->m_PostProcessSuspended) {
        f32 f = 1;
        // While appearing, the effect is complete at half the progress, so 0.3 gives 0.6. While
        // disappearing it follows the progress directly, and in other states it is at full
        // strength.
        if (w->m_State == Vek::kFrameAppearing) f = std::min(1.0f, 2 * p);
        if (w->m_State == Vek::kFrameDisappearing) f = p;
        if (w->m_Desaturate > 0) {
            // Sprites still waiting in the batch are drawn first, so that they belong to the
            // picture the effect works on.
            Graphics::FlushBatch();
            Graphics::RequestPostProcess(Graphics::kPostProcessSaturation, w->m_Desaturate * f);
        }
        if (w->m_Blur > 0) {
            Graphics::FlushBatch();
            Graphics::RequestPostProcess(Graphics::kPostProcessSeparableBlur, w->m_Blur * f);
        }
        // At strength 0 the colour is white, and it moves towards the frame's own colour as f
        // grows.
        Graphics::SetPostProcessColor(kWhite.Lerp(w->m_PostProcessColor, f).m_Value);
        Graphics::EndPostProcess();
        return true;
    }
    Graphics::SetTexture(nullptr);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    Vek::Root* root = Vek::Root::Get();
    Graphics::DrawRect(0, 0, f32(root->GetScreenWidth()), f32(root->GetScreenHeight()), 0,
                       w->m_NoShaderFadeColor.ScaleAlpha(p).m_Value);
    return true;
}
