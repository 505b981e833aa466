/*
 * Draws the launcher's shared widget art from one skin texture and plays its interface sounds. The
 * constructor fetches the fonts, then the skin, then builds the inline icons from that skin; later
 * calls look sprites up by number and draw them under the current renderer state. Frames, bars and
 * tooltips are built largely from two primitives, a stretched quad and a repeated tile, which bind
 * the skin themselves. A missing skin or sprite measures 0 and draws nothing. LumDisabledLook
 * changes renderer state around a widget, so its Begin must be followed by End once the widget is
 * drawn.
 */
#include "launcher/core/lum_gui_drawer.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/tooltip.h"
#include "engine/platform/media/sound_manager.h"
#include "launcher/core/lum_icon_helper.h"

#include <algorithm>

using Vek::Color;

VEK_IMPLEMENT_CLASS(LumGUIDrawer, "LumGUIDrawer", Vek::ClassSpec<LumGUIDrawer>().Base<Vek::IGUIDrawer>())

namespace {

constexpr const char* kSkinPath = "textures\\launcher_gui.tex";
// The position in this list is the index GetFont takes, so a new order changes the text of widgets
// that ask for a font by number.
constexpr const char* kFontPaths[LumGUIDrawer::kFontCount] = {
    "fonts\\tiresias12pt.vek_fnt", "fonts\\tiresias18pt.vek_fnt", "fonts\\tiresias24pt.vek_fnt"};
constexpr u32 kWhite = 0xFFFFFFFFu;
// Bounds the loop in DrawTiled: an 8-pixel sprite is repeated over at most 32768 pixels, and a
// longer run becomes one quad.
constexpr u32 kMaxTiles = 4096;

// White with the alpha of a 0..1 value.
Color WhiteAlpha(f32 alpha) { return Color(kWhite).ScaleAlpha(alpha); }

// The pieces of the window frame for one style.
struct WindowFrameSprites {
    u32 m_BottomLeft, m_BottomRight, m_TopLeft, m_TopRight;
    u32 m_Top, m_Bottom, m_Left, m_Right;
    u32 m_OrnBottomLeft[2], m_OrnBottomRight[2], m_OrnTopLeft[2], m_OrnTopRight[2];
};
// The row is the style number. The values fill the struct by position, bottom corners before top
// ones, so its members cannot be reordered without this table.
constexpr WindowFrameSprites kWindowFrames[2] = {
    {41, 42, 40, 43, 38, 39, 44, 45, {85, 84}, {82, 83}, {78, 79}, {81, 80}},
    {46, 49, 47, 48, 50, 51, 53, 54, {74, 75}, {76, 77}, {71, 70}, {72, 73}},
};

// Inline icons 0 to 5: sprite, colour and the four layout values.
struct IconSpec {
    u32 m_Sprite;
    u32 m_Color;
    // Handed to SetLayout in this order: spacing before, spacing after, x offset, y offset.
    f32 m_Layout[4];
};
constexpr IconSpec kIcons[6] = {
    {170, 0xFFFFFFFFu, {0, 2.0f, 0, 3.0f}},  {169, 0xFFFFFFFFu, {0, 0, 0, 4.0f}},
    {171, 0xFF38FF02u, {0, 2.0f, 0, 10.0f}}, {168, 0xFFFFE27Eu, {0, 1.0f, 0, 10.0f}},
    {245, 0xFFFFE27Eu, {0, 1.0f, 0, 3.0f}},  {246, 0xFFFFE27Eu, {0, 1.0f, 0, 3.0f}},
};

void SetLayout(Vek::SpriteInfo& icon, f32 a, f32 b, f32 c, f32 d) {
    icon.m_SpacingBefore = a;
    icon.m_SpacingAfter = b;
    icon.m_OffsetX = c;
    icon.m_OffsetY = d;
}

}  // namespace

f32 LumEase(f32 d) { return Vek::EaseInOutQuad(0.5f * d); }

// NaN is the one value unequal to itself, which the first test uses. The limit is the largest f32
// below 2^31; converting anything larger to s32 is undefined in C++.
s32 LumWhole(f32 v) { return v == v ? s32(std::clamp(v, -2147483520.0f, 2147483520.0f)) : 0; }

bool LumIsCursorMode() {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    return !input.m_PadInput && input.m_PadCursorCounter >= 0;
}

// --- disabled look ---------------------------------------------------------------

Color LumDisabledLook::Begin(bool enabled) {
    m_Tint = Color(enabled ? kWhite : 0xFFC8C8C8u);
    // Renderer state is saved and changed just for a disabled widget on shader hardware. In the
    // other cases m_Active stays false and the returned tint is the whole effect.
    if (!enabled && Vek::Graphics::AreShadersSupported()) {
        m_RenderMode = Vek::Graphics::GetRenderMode();
        m_PostProcessFlags = Vek::Graphics::GetPostProcessFlags();
        m_Saturation = Vek::Graphics::GetPostProcessSaturation();
        m_Active = true;
        Vek::Graphics::SetRenderMode(Vek::Graphics::kRenderModeEffect2D);
        // Quads already waiting in the batch are sent before the saturation request, so that they
        // are not greyed along with the widget.
        Vek::Graphics::FlushBatch();
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, 1.0f);
    }
    return m_Tint;
}

void LumDisabledLook::End() {
    // Makes End harmless after a Begin that changed no state, so callers can pair the two without
    // testing the widget again.
    if (!m_Active) return;
    m_Active = false;
    Vek::Graphics::SetRenderMode(m_RenderMode);
    // Sends the widget's own quads while the desaturation still applies; restoring the saturation
    // first would draw them in colour.
    Vek::Graphics::FlushBatch();
    Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, m_Saturation);
    Vek::Graphics::FlushBatch();
    // The flags go back last, so they end as Begin found them whatever the saturation request
    // above did to them.
    Vek::Graphics::SetPostProcessFlags(m_PostProcessFlags);
}

// --- construction ------------------------------------------------------------------

void LumGUIDrawer::ReloadFonts() {
    for (u32 i = 0; i < kFontCount; ++i) {
        Vek::Font* font = Vek::FontManager::Get()->GetFont(kFontPaths[i], true);
        // The slot takes its own reference before the one from the manager is released, so the
        // font stays alive in between. A font that failed to load leaves a null slot, and the text
        // code here then draws no text.
        m_Fonts[i] = font;
        if (font) font->Release();
    }
}

LumGUIDrawer::LumGUIDrawer() {
    Vek::LogScope scope(Vek::kLogInfo, "LumGUIDrawer::LumGUIDrawer()");
    ReloadFonts();
    // The icons are cut from the skin, so it comes first.
    Vek::Texture* skin = Vek::TextureManager::Get()->GetResource(kSkinPath, true);
    m_Skin = skin;
    if (skin) skin->Release();

    auto* icons = new Vek::SpriteInfo[kInlineIconCount];
    // Fills the six entries that kIcons describes; the seventh, kCaretIcon, is set up separately
    // below.
    for (u32 i = 0; i < 6; ++i) {
        icons[i].m_Texture = skin;
        icons[i].m_Sprite = kIcons[i].m_Sprite;
        icons[i].m_Color = Color(kIcons[i].m_Color);
        SetLayout(icons[i], kIcons[i].m_Layout[0], kIcons[i].m_Layout[1], kIcons[i].m_Layout[2], kIcons[i].m_Layout[3]);
    }
    // The caret takes no room: its advance cancels out.
    Vek::SpriteInfo& caret = icons[kCaretIcon];
    caret.m_Texture = skin;
    caret.m_Sprite = 19;
    caret.m_Color = Color(0xC8FFFFFFu);
    caret.m_Scale = 0.8f;
    // The spacings undo the scaled width and also put the hot spot on the text position. For a
    // sprite 10 wide with its hot spot at 4, they are -3.2 before and -4.8 after, against a drawn
    // width of 8, which adds up to 0.
    SetLayout(caret, -0.8f * f32(SpriteHotX(19)), 0.8f * f32(SpriteHotX(19) - SpriteW(19)), 0, 6.0f);
    m_InlineIcons = new Vek::SpriteInfoArray(icons, kInlineIconCount);

    m_TooltipDelay = 0.5f;
    // Zeroes the whole margin table first, so that the block row set below is the one row with a
    // margin.
    for (auto& row : m_TooltipStyle.m_Margins)
        for (s32& v : row) v = 0;
    for (s32& v : m_TooltipStyle.m_Margins[Vek::TooltipStyle::kBlockRow]) v = 10;
}

LumGUIDrawer::~LumGUIDrawer() {
    m_Skin = nullptr;
    m_InlineIcons = nullptr;
    // Releases the fonts from last to first. The index is unsigned, so it is tested before it is
    // lowered: the body sees 2, 1 and 0, and no wrapped value.
    for (u32 i = kFontCount; i-- > 0;) m_Fonts[i] = nullptr;
}

// --- queries -----------------------------------------------------------------------

Vek::Font* LumGUIDrawer::GetFont(s32 index) {
    // The sign is tested before the cast, and an index outside the table gives null, so callers
    // must test the result.
    return index >= 0 && u32(index) < kFontCount ? m_Fonts[index].Get() : nullptr;
}

Color LumGUIDrawer::OpaquePanelColor() {
    Color c(0xC00F0801u);
    // The current drawer may be another one with its own palette, so it is asked first; the
    // constant serves while no drawer is current.
    if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent()) c = drawer->GetColor(Vek::kGuiColorFilter);
    c.SetA(255);
    return c;
}

Color LumGUIDrawer::GetColor(s32 kind) {
    switch (kind) {
        case 0: return Color(0xFFE8BC82u);
        case 1:
        case 4: return Color(0xC00F0801u);
        case 2: return Color(0xFFC0C0C0u);
        case 3:
        case 6: return Color(0x80000000u);
        case 5: return Color(0x805ECEFFu);
        case 7: return Color(kWhite);
        default: return Color(0xEB0F0801u);
    }
}

f32 LumGUIDrawer::GetScale(s32 kind) {
    switch (kind) {
        case 0:
        case 2: return 1.25f;
        case 1: return 1.45f;
        case 3: return 2.6f;
        case 4: return 0.7f;
        // An unknown kind gives 0, not 1, so anything multiplied by it vanishes.
        default: return 0.0f;
    }
}

void LumGUIDrawer::PrepareInlineIcons(s32 kind) {
    // The array is refilled in place: whoever holds the pointer from GetInlineIcons sees the new
    // icons without asking again.
    LumIconHelper::Get()->FillInlineIcons(m_InlineIcons.Get(), kind != 0);
}

void LumGUIDrawer::OnGuiEvent(Vek::GUIWidget* w, const s32* event, f32 x, f32 y, f32 z, s32 value) {
    if (!event) return;
    const char* sound = nullptr;
    switch (*event) {
        case Vek::kGuiEventButtonPressed: sound = "sound\\btn_click.ogg"; break;
        case Vek::kGuiEventFrameAppearing: sound = "sound\\frm_open.ogg"; break;
        case Vek::kGuiEventFrameClosing: sound = "sound\\frm_closing.ogg"; break;
        case Vek::kGuiEventFrameSwapStarted: sound = "sound\\frm_swap.ogg"; break;
        case Vek::kGuiEventTooltipShown: sound = "sound\\ttip_show.ogg"; break;
        case kLumGuiEventSideMenuOpened: sound = "sound\\side_menu_open.ogg"; break;
        // Codes without a sound leave here, so the name passed to PlaySound is never null.
        default: return;
    }
    Vek::SoundManager::Get()->PlaySound(sound, 1.0f);
}

// --- sprite primitives ---------------------------------------------------------------

s32 LumGUIDrawer::SpriteW(u32 sprite) const {
    // A missing skin and an unknown sprite both measure 0, here and in the three methods below.
    // Layout sums can use that as it is, but a caller that divides by a size must guard against
    // it, as DrawTiled does.
    const Vek::SpriteEntry* e = m_Skin ? m_Skin->GetSprite(sprite) : nullptr;
    return e ? s32(e->Width()) : 0;
}

s32 LumGUIDrawer::SpriteH(u32 sprite) const {
    const Vek::SpriteEntry* e = m_Skin ? m_Skin->GetSprite(sprite) : nullptr;
    return e ? s32(e->Height()) : 0;
}

s32 LumGUIDrawer::SpriteHotX(u32 sprite) const {
    const Vek::SpriteEntry* e = m_Skin ? m_Skin->GetSprite(sprite) : nullptr;
    return e ? e->m_HotX : 0;
}

s32 LumGUIDrawer::SpriteHotY(u32 sprite) const {
    const Vek::SpriteEntry* e = m_Skin ? m_Skin->GetSprite(sprite) : nullptr;
    return e ? e->m_HotY : 0;
}

void LumGUIDrawer::BindSkin() { Vek::Graphics::SetTexture(m_Skin ? m_Skin->GetDeviceTexture() : nullptr); }

void LumGUIDrawer::BlitSkin(u32 sprite, f32 x, f32 y, Color color) {
    if (m_Skin) m_Skin->BlitSprite(x, y, sprite, 0, color);
}

void LumGUIDrawer::DrawSpriteStretched(u32 sprite, Color color, f32 left, f32 top, f32 right, f32 bottom) {
    BindSkin();
    const Vek::SpriteEntry* e = m_Skin ? m_Skin->GetSprite(sprite) : nullptr;
    if (!e) return;
    Vek::Graphics::DrawRect(left, top, right, bottom, 0, color.m_Value, e->m_LeftU, e->m_TopV, e->m_RightU,
                            e->m_BottomV);
}

void LumGUIDrawer::DrawTiled(u32 sprite, Color color, f32 left, f32 top, f32 right, f32 bottom, bool vertical) {
    // Reduces both directions to one axis, so the loop below is written once. An empty or reversed
    // range returns before any renderer state is touched.
    const f32 start = vertical ? top : left, end = vertical ? bottom : right;
    if (end - start <= 0) return;
    BindSkin();
    const Vek::SpriteEntry* e = m_Skin ? m_Skin->GetSprite(sprite) : nullptr;
    const f32 tile = f32(vertical ? SpriteH(sprite) : SpriteW(sprite));
    // A sprite without extent cannot be repeated.
    if (!e || tile <= 0) return;
    // Draws one tile from a to b along the chosen axis. part shortens the texture range together
    // with the quad, so a cut tile shows the start of the pattern at its normal scale instead of
    // squeezing it.
    auto quad = [&](f32 a, f32 b, f32 part) {
        if (vertical)
            Vek::Graphics::DrawRect(left, a, right, b, 0, color.m_Value, e->m_LeftU, e->m_TopV, e->m_RightU,
                                    e->m_TopV + (e->m_BottomV - e->m_TopV) * part);
        else
            Vek::Graphics::DrawRect(a, top, b, bottom, 0, color.m_Value, e->m_LeftU, e->m_TopV,
                                    e->m_LeftU + (e->m_RightU - e->m_LeftU) * part, e->m_BottomV);
    };
    // More tiles than any screen shows (a size from a damaged file): one stretched quad.
    if ((end - start) / tile > f32(kMaxTiles)) {
        quad(start, end, 1.0f);
        return;
    }
    f32 pos = start;
    // Strictly greater, so the last tile is left for the call after the loop and is never empty.
    // With a tile of 40, a range of 100 gives 40, 40 and then 20 with half the texture; a range of
    // 80 gives 40 and a full 40.
    while (end - pos > tile) {
        quad(pos, pos + tile, 1.0f);
        pos += tile;
    }
    quad(pos, end, (end - pos) / tile);
}

void LumGUIDrawer::DrawSpriteTiledH(u32 sprite, Color color, f32 left, f32 top, f32 right, f32 bottom) {
    DrawTiled(sprite, color, left, top, right, bottom, false);
}

void LumGUIDrawer::DrawSpriteTiledV(u32 sprite, Color color, f32 left, f32 top, f32 right, f32 bottom) {
    DrawTiled(sprite, color, left, top, right, bottom, true);
}

void LumGUIDrawer::DrawBar3(f32 left, f32 top, f32 right, f32 bottom, u32 leftCap, u32 middle, u32 rightCap,
                            bool fixedHeight, Color color) {
    auto rowsEnd = [&](u32 sprite) { return fixedHeight ? bottom : top + f32(SpriteH(sprite)); };
    // The middle gets what the caps leave: from 0 to 100 with caps of 12 and 10 it runs from 12 to
    // 90. If the caps fill the width, the range is empty or reversed and DrawTiled skips it.
    const f32 a = left + f32(SpriteW(leftCap)), b = right - f32(SpriteW(rightCap));
    DrawSpriteStretched(leftCap, color, left, top, a, rowsEnd(leftCap));
    DrawSpriteTiledH(middle, color, a, top, b, rowsEnd(middle));
    DrawSpriteStretched(rightCap, color, b, top, right, rowsEnd(rightCap));
}

void LumGUIDrawer::DrawBar3Centred(u32 leftCap, u32 middle, u32 rightCap, f32 extension, const Vek::TextRect& r) {
    // The left cap's height decides the rows for the three pieces, so a middle or right cap of
    // another height is stretched to it. Between rows 10 and 30, a cap 14 high gives 13 to 27.
    const f32 mid = (r.m_Top + r.m_Bottom) / 2, half = f32(SpriteH(leftCap)) / 2;
    const f32 top = mid - half, bottom = mid + half;
    const f32 left = r.m_Left - extension, right = r.m_Right + extension;
    const f32 a = left + f32(SpriteW(leftCap)), b = right - f32(SpriteW(rightCap));
    const Color white(kWhite);
    DrawSpriteStretched(leftCap, white, left, top, a, bottom);
    DrawSpriteStretched(rightCap, white, b, top, right, bottom);
    DrawSpriteTiledH(middle, white, a, top, b, bottom);
}

Color LumGUIDrawer::GetPanelColor() {
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    Color c = drawer ? drawer->GetColor(6) : Color();
    const Color k(Vek::Graphics::GetTextureConstantColor());
    switch (Vek::Graphics::GetTextureCombineMode()) {
        case 2: {
            // The sum is made in u32 and capped, because u8 would wrap: 200 + 100 gives 255, not
            // 44. The panel's own alpha is kept.
            auto add = [](u8 a, u8 b) { return u8(std::min(255u, u32(a) + u32(b))); };
            return Color(add(c.R(), k.R()), add(c.G(), k.G()), add(c.B(), k.B()), c.A());
        }
        // Unlike the additive case, this one scales the alpha too, so a half-transparent constant
        // colour halves the panel's opacity.
        case 3: return c.ScaleChannels(k.R() / 255.0f, k.G() / 255.0f, k.B() / 255.0f, k.A() / 255.0f);
        default: return c;
    }
}

// --- window frame ----------------------------------------------------------------------

void LumGUIDrawer::DrawWindowFrame(f32 x, f32 y, f32 w, f32 h, s32 style, f32 alpha) {
    const WindowFrameSprites& s = kWindowFrames[std::clamp(style, 0, 1)];
    const Color c = WhiteAlpha(alpha);
    // Half thicknesses in whole pixels, so that the edge strips straddle the rectangle's border
    // without landing on half rows.
    const f32 halfTop = f32(SpriteH(s.m_Top) >> 1), halfBottom = f32(SpriteH(s.m_Bottom) >> 1);
    const f32 halfLeft = f32(SpriteW(s.m_Left) >> 1), halfRight = f32(SpriteW(s.m_Right) >> 1);
    // The edges run between the corner pieces, which are placed by their hot spots. A top left
    // corner 20 wide with its hot spot at 6 covers x - 6 to x + 14, so the strip starts at x + 14.
    DrawSpriteTiledH(s.m_Top, c, x + f32(SpriteW(s.m_TopLeft) - SpriteHotX(s.m_TopLeft)), y - halfTop,
                     x + w - f32(SpriteHotX(s.m_TopRight)), y + halfTop);
    DrawSpriteTiledH(s.m_Bottom, c, x + f32(SpriteW(s.m_BottomLeft) - SpriteHotX(s.m_BottomLeft)), y + h - halfBottom,
                     x + w - f32(SpriteHotX(s.m_BottomRight)), y + h + halfBottom);
    DrawSpriteTiledV(s.m_Left, c, x - halfLeft, y + f32(SpriteH(s.m_TopLeft) - SpriteHotY(s.m_TopLeft)), x + halfLeft,
                     y + h - f32(SpriteHotY(s.m_BottomLeft)));
    DrawSpriteTiledV(s.m_Right, c, x + w - halfRight, y + f32(SpriteH(s.m_TopRight) - SpriteHotY(s.m_TopRight)),
                     x + w + halfRight, y + h - f32(SpriteHotY(s.m_BottomRight)));
    // Corners come after the edges and cover their ends; the two ornaments share the corner's
    // anchor point and lie on top of it.
    auto corner = [&](u32 sprite, const u32(&ornaments)[2], f32 cx, f32 cy) {
        BlitSkin(sprite, cx, cy, c);
        BlitSkin(ornaments[0], cx, cy, c);
        BlitSkin(ornaments[1], cx, cy, c);
    };
    corner(s.m_BottomLeft, s.m_OrnBottomLeft, x, y + h);
    corner(s.m_BottomRight, s.m_OrnBottomRight, x + w, y + h);
    corner(s.m_TopLeft, s.m_OrnTopLeft, x, y);
    corner(s.m_TopRight, s.m_OrnTopRight, x + w, y);
}

// --- tooltips ----------------------------------------------------------------------------

void LumGUIDrawer::DrawTooltipBackground(f32 width, f32 height, Color color, f32 alpha) {
    Vek::Graphics::SetTexture(nullptr);
    const f32 ox = f32(GetTooltipOffsetX()), oy = f32(GetTooltipOffsetY());
    // Opaque once faded in, like the windows: what lies below does not show through the text.
    color.SetA(255);
    Vek::Graphics::DrawRect(-ox, -oy, 2 * ox + width, height + 2, 0, color.ScaleAlpha(alpha).m_Value);
}

void LumGUIDrawer::DrawTooltipFrame(f32 width, f32 height, Color color, f32 alpha) {
    Vek::Graphics::SetTexture(nullptr);
    const f32 ox = f32(GetTooltipOffsetX()), oy = f32(GetTooltipOffsetY());
    // There is no position argument: the origin must already be the tooltip's content corner. With
    // offsets of 2, contents of 100 by 50 get a frame at (-2, -2) that is 104 wide and 56 high.
    DrawWindowFrame(-ox, -oy, 2 * ox + width, 2 * oy + height + 2, 0, alpha);
}

void LumGUIDrawer::DrawTooltipDelimiter(const VekString& label, s32 labelFontIndex, f32 labelPosition, f32 left,
                                        f32 top, f32 right, f32 bottom, Color color, f32 alpha, bool vertical) {
    Vek::Graphics::SetTexture(nullptr);
    if (vertical) {
        Vek::Log(Vek::kLogWarning, "vertical separator not implemented in proto drawer ttips");
        return;
    }
    const Color white(kWhite);
    if (label.empty()) {
        DrawBar3(left, top, right, bottom, 149, 150, 151, false, white);
        return;
    }
    const VekString text = Vek::Root::Get()->GetString(label);
    Vek::Font* font = GetFont(labelFontIndex);
    // The bars beside the label are laid out from the measured text, so without a font neither
    // they nor the text can be drawn.
    if (!font) return;
    const Vek::TextRect extent = font->GetTextRect(0, 0, text.c_str());
    const f32 tw = extent.m_Right - extent.m_Left, th = extent.m_Bottom - extent.m_Top;
    const f32 m = (bottom - top) / 2;
    f32 labelLeft = left;
    if (labelPosition > 0) {
        // The position is the fraction of the width at which the text is centred. From 0 to 200
        // with 0.5 and a text 40 wide, the label starts at 80 and the bars cover 0 to 75 and 125
        // to 200.
        labelLeft = (right - left) * labelPosition - tw / 2 + left;
        const f32 barTop = top + f32(LumWhole(m - 2));
        DrawBar3(left, barTop, labelLeft - 5, bottom, 149, 150, 151, false, white);
        DrawBar3(labelLeft + tw + 5, barTop, right, bottom, 149, 150, 151, false, white);
    } else {
        // A position of 0 or less puts the label at the left end, leaving a single bar to its
        // right.
        DrawBar3(left + tw + 5, top + m - 2, right, bottom, 149, 150, 151, false, white);
    }
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    const Color textColor = (drawer ? drawer->GetColor(0) : GetColor(0)).ScaleAlpha(alpha);
    font->RenderText(labelLeft, top + m + th / 2 - 4, 0, text.c_str(), textColor);
}

f32 LumGUIDrawer::GetDelimiterHeight(const Vek::ToolTipDelimiter* line) {
    // Uses the same font index as the drawing of the label, so the reserved row follows the text's
    // height. Unlabelled lines, and labels whose font is missing, take the fixed height.
    if (!line || line->m_Label.empty()) return 15.0f;
    Vek::Font* font = GetFont(line->m_LabelFontIndex);
    return font ? f32(font->GetFontHeight() + 2) : 15.0f;
}
