// Buttons and sprite widgets in the game's look. A button is a pointed bar
// with a decorated edge, a drop shadow, its caption or sprite, the paper
// laid over it, an animated glow and the hover highlight; inside a frame it
// is drawn by the deferred pass, above the frame's paper and borders.

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_sprite_widget.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_list_box.h"

#include <algorithm>
#include <vector>

using Vek::Color;
namespace Graphics = Vek::Graphics;

namespace {

constexpr Color kWhite(0xFFFFFFFFu);

// The alpha is shifted without a mask, so it must lie in 0 to 255, as the callers here ensure by
// constants or by clamping. White(0xA6) gives 0xA6FFFFFF, and 0x100 would be shifted out and leave
// alpha 0.
Color White(u32 alpha) { return Color((alpha << 24) | 0xFFFFFFu); }

// The clip in force now (none as a rectangle of the whole screen).
Vek::ClipRect CurrentClipOrScreen() {
    Vek::ClipRect r;
    if (Graphics::GetClipRect(&r)) return r;
    Vek::Root* root = Vek::Root::Get();
    return Vek::ClipRect{0, 0, f32(root->GetScreenWidth()), f32(root->GetScreenHeight())};
}

}  // namespace

// Resolves the colours, ends and sprite of a button before anything is drawn, from its
// KryGUIButtonParam if it has one and otherwise from the drawer's own palette. DrawButtonTop reads
// the result and leaves the choice of state to this method.
KryButtonLook KryGUIDrawerBase::MakeButtonLook(Vek::GUIButton* w) {
    KryButtonLook look;
    const Color filter = w->m_FilterColor;
    if (KryGUIButtonParam* p = FindParam<KryGUIButtonParam>(w)) {
        look.m_Type = p->m_ButtonType;
        // The pointed ends exist for type 2 alone and take 26 units each. Other types keep 0,
        // which later switches off the point triangles and the slanted caps.
        look.m_LeftEnd = look.m_Type == 2 && p->m_SharpLeftEnd ? 26.0f : 0.0f;
        look.m_RightEnd = look.m_Type == 2 && p->m_SharpRightEnd ? 26.0f : 0.0f;
        // The order matters: an inactive button takes its inactive colours even when the widget is
        // disabled too.
        if (!p->m_Active) {
            look.m_Background = p->m_InactiveBackground;
            look.m_Decoration = p->m_InactiveDecoration;
            look.m_Caption = p->m_InactiveCaption;
        } else if (!w->m_Enabled) {
            look.m_Background = p->m_DisabledBackground;
            look.m_Decoration = p->m_DisabledDecoration;
            look.m_Caption = p->m_DisabledCaption;
        } else {
            look.m_Background = p->m_ActiveBackground;
            look.m_Decoration = p->m_ActiveDecoration;
            look.m_Caption = p->m_ActiveCaption;
        }
        look.m_SpriteTexture = p->GetTexture();
        look.m_SpriteId = u32(p->m_SpriteId);
        look.m_SpriteScale = p->m_SpriteScale;
        look.m_SpriteColor = p->m_FilterColor;
        look.m_Progress = p->m_Progress;
        look.m_PaperTreatment = p->m_PaperTreatment;
        look.m_Corners = p->m_Corners;
        // The inactive colours are copied whatever the state, because a button with progress shows
        // them on its left part beside the colours chosen above.
        look.m_InactiveBackground = p->m_InactiveBackground;
        look.m_InactiveDecoration = p->m_InactiveDecoration;
        look.m_InactiveCaption = p->m_InactiveCaption;
    } else {
        look.m_Background = GetColor(w->m_Enabled ? 12 : 16);
        look.m_Decoration = look.m_Caption = GetColor(w->m_Enabled ? 13 : 17);
    }
    // The widget's filter is applied here to whichever set of colours was picked, so both sources
    // go through the same step.
    look.m_Background = Color::Modulate(look.m_Background, filter);
    look.m_Decoration = Color::Modulate(look.m_Decoration, filter);
    look.m_Caption = Color::Modulate(look.m_Caption, filter);
    return look;
}

// Inside a frame the button is queued during the frame's contents and drawn later, when
// DrawFrameLayers calls DrawDeferredWidgets after the paper and border. Defer takes the offsets
// but neither dt nor clip, which that later call supplies.
bool KryGUIDrawerBase::DrawButton(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    DrawButtonBase(w, dt, x, y, z, clip);
    KryGUIButtonParam* param = FindParam<KryGUIButtonParam>(w);
    // A param with m_ForceDrawBelow skips the queue, so such a button is drawn at once and the
    // frame's paper goes over it.
    if (!(param && param->m_ForceDrawBelow) && IsInsideFrame(w)) {
        Defer(w, x, y, z);
        return true;
    }
    return DrawButtonTop(w, dt, x, y, z, clip);
}

bool KryGUIDrawerBase::DrawButtonBase(Vek::GUIButton*, VekTime, f32, f32, f32, const Vek::ClipRect*) { return true; }

bool KryGUIDrawerBase::DrawButtonTop(Vek::GUIButton* w, VekTime dt, f32 ox, f32 oy, f32 oz, const Vek::ClipRect* clip) {
    Graphics::SavedClip saved;
    Vek::ClipRect buttonClip;
    bool hasClip = Graphics::GetClipRect(&buttonClip);
    // The clip is read again after a successful narrowing, so that restoreButtonClip below returns
    // to the section's clip and not to the wider one found first.
    if (Vek::VekCast<KryGUIListBoxButton>(w) && NarrowToSection(w)) hasClip = Graphics::GetClipRect(&buttonClip);
    auto restoreButtonClip = [&] { Graphics::SetClipRect(hasClip ? &buttonClip : nullptr); };

    const KryButtonLook look = MakeButtonLook(w);
    const s32 type = look.m_Type;
    const f32 v = KryGetWidgetNameVariation(w);
    Vek::RefPtr<Vek::Font> font(w->GetFont() ? w->GetFont() : GetFont(0));
    // A pressed button sinks by 5 units, except type 11. The offset goes into y and so carries the
    // body, the caption and the children along.
    const f32 p = w->m_Pressed && type != 11 ? 5.0f : 0.0f;

    // Geometry: some types have a size of their own, centred on the widget's.
    const f32 x = w->m_Position.m_X + ox, y = w->m_Position.m_Y + oy + p, z = w->m_Position.m_Z + oz;
    const f32 bw = w->m_Size.m_X, bh = w->m_Size.m_Y;
    // The drawn size starts as the widget's. A default type on a widget 60 high becomes 47 high
    // and starts 6.5 below its top. Type 11 without a sprite keeps the widget's size, as does type
    // 13.
    f32 nw = bw, nh = bh;
    const Vek::SpriteEntry* sprite =
        look.m_SpriteTexture ? look.m_SpriteTexture->GetSprite(look.m_SpriteId) : nullptr;
    switch (type) {
        case 3: nh = 31; break;
        case 4: nw = nh = 31; break;
        case 11:
            if (sprite) {
                nw = f32(sprite->Width()) * look.m_SpriteScale.m_X;
                nh = f32(sprite->Height()) * look.m_SpriteScale.m_Y;
            }
            break;
        case 13: break;
        default: nh = 47; break;
    }
    const f32 x1 = x + (bw - nw) / 2, y1 = y + (bh - nh) / 2;
    // A negative sprite scale gives a negative size, so the edges are put in order. With x 0, bw
    // 40 and nw -40, x1 is 40 and x1 + nw is 0, which gives l 0 and r 40.
    const f32 l = std::min(x1, x1 + nw), r = std::max(x1, x1 + nw), t = std::min(y1, y1 + nh), b = std::max(y1, y1 + nh);
    const f32 cx = (l + r) / 2, cy = (t + b) / 2;
    const f32 anim = w->m_AnimTimer;
    // A negative timer leaves out the whole button, its children included, so this test stands
    // before the first drawing call.
    if (anim < 0) return true;

    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    // The shadow lies 10 below a released button. As t already holds the press offset, 10 - 2 * 5
    // is 0 when pressed: the body goes down 5, the shadow up 5, and they meet. DrawShape ignores
    // kinds other than 2, 3 and 4, so type 13 gets no shadow.
    if (type != 11)
        DrawButtonShape4x(l, t + 10 - 2 * p, r, b + 10 - 2 * p, z, type, White(w->m_Pressed ? 0xA6 : 0xFF),
                          look.m_LeftEnd, look.m_RightEnd);

    // DrawSprite places the hot spot, so the point is moved from the centre by the hot spot's
    // distance from the sprite's middle. A sprite 40 wide with hot spot 0 and scale 1 is placed at
    // cx - 20 and spans cx - 20 to cx + 20.
    auto drawSprite = [&](Color color) {
        if (sprite)
            look.m_SpriteTexture->DrawSprite(cx + (f32(sprite->m_HotX) - f32(sprite->Width()) / 2) * look.m_SpriteScale.m_X,
                                             cy + (f32(sprite->m_HotY) - f32(sprite->Height()) / 2) * look.m_SpriteScale.m_Y,
                                             look.m_SpriteId, 0, look.m_SpriteScale.m_X, look.m_SpriteScale.m_Y, z, color);
    };
    // One complete body in a given set of colours. It is a closure because a button with progress
    // runs it twice under two clips.
    auto pass = [&](Color background, Color decoration, Color caption) {
        background = Color::Modulate(background, kWhite);
        decoration = Color::Modulate(decoration, kWhite);
        caption = Color::Modulate(caption, kWhite);
        if (type != 11) {
            DrawPointedBar(l, t, r, b, z, background, look.m_LeftEnd, look.m_RightEnd);
            if (type != 13) DrawButtonShapeTiled(l, t, r, b, z, type, decoration, look.m_LeftEnd, look.m_RightEnd);
        }
        if (type == 4 || type == 11) {
            drawSprite(Color::Modulate(look.m_SpriteColor, kWhite));
        } else if (font) {
            Vek::SpriteInfoArray* icons = w->GetSpriteInfoArray();
            // The caption fades in with the timer, so 0.25 gives a quarter of its alpha. The box
            // ends 2 below the button, which lowers the centred text by 1.
            font->RenderTextInRect(Vek::TextRect{l, t, r, b + 2}, z, Vek::kTextCenter | Vek::kTextCenterVertically,
                                   w->GetDisplayLabel().c_str(), caption.ScaleAlpha(std::clamp(anim, 0.0f, 1.0f)),
                                   1.2f, icons ? icons->m_Count : 0, icons ? icons->m_Entries : nullptr);
        }
    };
    // Both parts draw the full button and differ in clip and colours, so the caption is cut
    // cleanly at xs too. With l 100, r 300 and progress 0.25 the split is at 150, and the left 50
    // units show the inactive colours.
    if (look.m_Progress > 0) {
        const f32 xs = l + (r - l) * look.m_Progress;
        // The two parts are cut out of a real rectangle, hence the screen when no clip is set.
        const Vek::ClipRect within = hasClip ? buttonClip : CurrentClipOrScreen();
        const Vek::ClipRect leftPart{within.m_Left, within.m_Top, std::min(within.m_Right, xs), within.m_Bottom};
        const Vek::ClipRect rightPart{std::max(within.m_Left, xs), within.m_Top, within.m_Right, within.m_Bottom};
        Graphics::SetClipRect(&leftPart);
        pass(look.m_InactiveBackground, look.m_InactiveDecoration, look.m_InactiveCaption);
        Graphics::SetClipRect(&rightPart);
        pass(look.m_Background, look.m_Decoration, look.m_Caption);
    } else {
        restoreButtonClip();
        pass(look.m_Background, look.m_Decoration, look.m_Caption);
    }

    // The children move down with the press.
    restoreButtonClip();
    // The list is copied with references held, so a child that changes the widget's list while it
    // renders neither breaks the loop nor destroys a widget still to be drawn.
    std::vector<Vek::RefPtr<Vek::GUIWidget>> children(w->m_Widgets.begin(), w->m_Widgets.end());
    for (const auto& child : children) child->RenderAt(dt, x, y, z, clip);

    restoreButtonClip();
    // The size checks protect the divisions by pw and ph in the texture coordinates.
    if (look.m_PaperTreatment && m_PaperTexture && m_PaperTexture->GetWidth() && m_PaperTexture->GetHeight()) {
        Graphics::SetBlendMode(Graphics::kBlendMultiply);
        Graphics::SetTexture(m_PaperTexture->GetDeviceTexture());
        const f32 pw = f32(m_PaperTexture->GetWidth()), ph = f32(m_PaperTexture->GetHeight());
        const f32 w2 = r - l, h2 = b - t, m = t + h2 / 2;
        // The variation v picks which window of the paper the button shows. With paper 512 wide, a
        // button 200 wide and v 0.5 the window runs from 156 to 356. The vertical direction uses 1
        // - v, so the two shifts differ.
        auto vertex = [&](f32 vx, f32 vy) {
            return Vek::BasicVertex{vx, vy, z, 0xFFFFFFFFu, (vx - l + (pw - w2) * v) / pw,
                                    (vy - t + (ph - h2) * (1 - v)) / ph};
        };
        // The paper follows the outline of DrawPointedBar, a quad between the points and a
        // triangle for each point, so it does not darken the screen beside them.
        const f32 a = l + look.m_LeftEnd, c = r - look.m_RightEnd;
        const Vek::BasicVertex quad[4] = {vertex(a, t), vertex(c, t), vertex(c, b), vertex(a, b)};
        Graphics::AddQuad(quad);
        if (look.m_LeftEnd > 0) {
            const Vek::BasicVertex tri[3] = {vertex(l, m), vertex(a, t), vertex(a, b)};
            Graphics::AddTriangle(tri);
        }
        if (look.m_RightEnd > 0) {
            const Vek::BasicVertex tri[3] = {vertex(c, t), vertex(r, m), vertex(c, b)};
            Graphics::AddTriangle(tri);
        }
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
    }

    // Type 13 has its faded border in place of the tiled edge and glow. For the other shapes the
    // timer is the glow's phase, which keeps its pattern moving.
    if (type == 13)
        DrawFadedBorder(l, t, r - l, b - t, z, White(u32(std::clamp(anim, 0.0f, 1.0f) * 255)), look.m_Corners);
    else if (type != 11)
        DrawButtonShapeGlow(l, t, r, b, z, type, anim, w->m_FilterColor, look.m_LeftEnd, look.m_RightEnd);

    if (w->m_Enabled) {
        f32 k = 0;
        // The press alone contributes 1 for type 11, a steady 0.5 for a toggle and otherwise a
        // value that follows the timer.
        if (w->m_Pressed) k = type == 11 ? 1.0f : w->m_Toggle ? 0.5f : anim * 0.5f;
        const f32 hv = w->GetHighlight();
        f32 strength = k;
        if (hv > 0) {
            Vek::Root* root = Vek::Root::Get();
            const bool over = !root->GetInput().m_InputBlocked && root->m_AppActive && root->IsCursorInRect(l, t, r, b);
            // Under the cursor the highlight counts double, so it is full at half its range, while
            // away from it the plain value is used. A highlight of 0.3 gives 0.6 over the button
            // and 0.3 outside.
            const f32 q = over ? std::clamp(2 * hv, 0.0f, 1.0f) : hv;
            strength = (type == 11 ? q : 0.6f * q) + k;
        }
        if (strength > 0) {
            strength = std::min(strength, 1.0f);
            // The doubling comes after the cap, so strength may reach 2. The shape branch
            // therefore caps it again before making an 8-bit alpha, and the sprite branch
            // multiplies by 0.34, at most 0.68.
            if (IsPadInput()) strength *= 2;
            Graphics::SetBlendMode(Graphics::kBlendAdditiveAlpha);
            if (type == 11) {
                if (sprite) drawSprite(look.m_SpriteColor.ScaleAlpha(strength * 0.34f));
            } else {
                DrawButtonShape2x(l, t, r, b, z, type, White(u32(std::min(1.0f, strength) * 255)), look.m_LeftEnd,
                                  look.m_RightEnd);
            }
            Graphics::SetBlendMode(Graphics::kBlendAlpha);
        }
    }
    return true;
}

// --- sprite widgets ---------------------------------------------------------------------------

bool KryGUIDrawerBase::DrawSprite(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z,
                                  const Vek::ClipRect* clip) {
    // Both stages are offered the widget, but m_Above lets exactly one of them draw it. The base
    // stage runs at once, below the frame's paper, and the top stage is put off inside a frame.
    DrawSpriteBase(w, dt, x, y, z, clip);
    if (IsInsideFrame(w))
        Defer(w, x, y, z);
    else
        DrawSpriteTop(w, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawerBase::DrawSpriteBase(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z,
                                      const Vek::ClipRect* clip) {
    KryGUISpriteParam* param = FindParam<KryGUISpriteParam>(w);
    if (!(param && param->m_Above)) DrawSpriteWidget(w, dt, x, y, z, clip);
    return true;
}

// The counterpart of DrawSpriteBase with the opposite test. The two conditions must stay
// complementary, or a sprite would be drawn twice or not at all.
bool KryGUIDrawerBase::DrawSpriteTop(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z,
                                     const Vek::ClipRect* clip) {
    KryGUISpriteParam* param = FindParam<KryGUISpriteParam>(w);
    if (param && param->m_Above) DrawSpriteWidget(w, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawerBase::DrawSpriteWidget(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z,
                                        const Vek::ClipRect* clip) {
    Graphics::SavedClip saved;
    if (Vek::VekCast<KryGUIListBoxSprite>(w)) NarrowToSection(w);
    // The qualified call runs the engine's own sprite drawing directly. A plain DrawSprite call
    // would come back into this class and start the two stages again.
    return Vek::IGUIDrawer::DrawSprite(w, dt, x, y, z, clip);
}

// Cuts the clip down to the list box section that holds the widget. It returns false and leaves
// the clip alone when there is no such parent or the section has no clip. The old clip is not put
// back here, so both callers hold a SavedClip.
bool KryGUIDrawerBase::NarrowToSection(Vek::GUIWidget* w) {
    auto* section =
        Vek::VekCast<KryGUIListBoxSection>(w->FindParent(VekString(), KryGUIListBoxSection::StaticGetClass(), true));
    if (!section || !section->m_HasClip) return false;
    Vek::ClipRect current;
    const bool had = Graphics::GetClipRect(&current);
    const Vek::ClipRect narrowed = Graphics::IntersectClip(section->m_ClipRect, had ? &current : nullptr);
    Graphics::SetClipRect(&narrowed);
    return true;
}
