#pragma once
// The launcher's look of the engine's widgets: every window, button, list
// and tooltip drawn from one skin texture, "textures\launcher_gui.tex", with
// the "tiresias" fonts, and the launcher's interface sounds. The start-up
// makes it current; other launcher widgets draw their window frames through
// DrawWindowFrame and the sprite primitives below.
//
// Coordinates are screen pixels (y down), colours 0xAARRGGBB; w(n), h(n),
// hx(n), hy(n) below are the width (its low 15 bits), height and hot spot of
// the skin's sprite n. Frames and buttons: lum_gui_drawer_frames.cpp; check
// boxes, separators and the value widgets: lum_gui_drawer_values.cpp.

#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/base/gui_drawer.h"

namespace Vek {
class GUIWidget;
}

class LumGUIDrawer : public Vek::IGUIDrawer, public Vek::SingletonEx<LumGUIDrawer> {
    VEK_DECLARE_CLASS(LumGUIDrawer)
    static constexpr u32 kFontCount = 3;
    static constexpr u32 kInlineIconCount = 7;
    // The inline icon of input boxes' caret.
    static constexpr u32 kCaretIcon = 6;

    // Loads the fonts, the skin and builds the inline icons.
    LumGUIDrawer();
    ~LumGUIDrawer() override;
    // Fetches fonts 0, 1 and 2 again (after a language change).
    void ReloadFonts();

    bool DrawButton(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawFrame(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawFrameBackground(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawInputbox(Vek::GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    // Key select boxes have no launcher look: nothing is drawn.
    bool DrawKeySelectBox(Vek::GUIKeySelectBox*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawCheckbox(Vek::GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawScrollbar(Vek::GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawListbox(Vek::GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawSlider(Vek::GUISlider* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawProgressbar(Vek::GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawSeparator(Vek::GUISeparator* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawInnerFrame(Vek::GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    bool UpdateButton(Vek::GUIButton*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateTextWidget(Vek::GUITextWidget*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateSpriteWidget(Vek::GUISpriteWidget*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateInputbox(Vek::GUIInputbox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateKeySelectBox(Vek::GUIKeySelectBox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateFrame(Vek::GUIFrame*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateCheckbox(Vek::GUICheckbox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateListbox(Vek::GUIListbox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateScrollbar(Vek::GUIScrollbar*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateReserved(Vek::GUIWidget*, VekTime, f32, f32, f32) override { return true; }
    // The glow of sliders and progress bars fades towards 1 while their
    // "Glow Enabled" is set, else towards 0, by 3 per second.
    bool UpdateSlider(Vek::GUISlider* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateSeparator(Vek::GUISeparator*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateInnerFrame(Vek::GUIInnerFrame*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateProgressbar(Vek::GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z) override;

    // The interface sounds of codes 1, 5, 7, 8, 17 and 19 (kLumGuiEventSideMenuOpened).
    void OnGuiEvent(Vek::GUIWidget* w, const s32* event, f32 x, f32 y, f32 z, s32 value) override;
    // Fonts 0, 1, 2: 12, 18 and 24 points; null for other indices.
    Vek::Font* GetFont(s32 index) override;
    void DrawTooltipBackground(f32 width, f32 height, Vek::Color color, f32 alpha) override;
    void DrawTooltipFrame(f32 width, f32 height, Vek::Color color, f32 alpha) override;
    void DrawTooltipDelimiter(const VekString& label, s32 labelFontIndex, f32 labelPosition, f32 left, f32 top,
                              f32 right, f32 bottom, Vek::Color color, f32 alpha, bool vertical) override;
    f32 GetDelimiterHeight(const Vek::ToolTipDelimiter* line) override;
    f32 GetTooltipDelay() override { return m_TooltipDelay; }
    void SetTooltipDelay(f32 seconds) override { m_TooltipDelay = seconds; }
    s32 GetTooltipOffsetX() override { return 2; }
    s32 GetTooltipOffsetY() override { return 2; }
    Vek::Color GetColor(s32 kind) override;
    // The panel colour of the windows made in code, opaque like those of the
    // frame files, so that the menu does not show through them.
    static Vek::Color OpaquePanelColor();
    f32 GetScale(s32 kind) override;
    // Lets the launcher's icon helper refill the inline icons (pad glyphs
    // forced for a non-zero kind).
    void PrepareInlineIcons(s32 kind) override;

    // The launcher's window frame around (x, y, w, h): style 0 or 1 (others
    // clamped into that range), alpha 0..1.
    void DrawWindowFrame(f32 x, f32 y, f32 w, f32 h, s32 style, f32 alpha);
    // Sprite primitives on the skin at depth 0, one colour on every corner:
    // one stretched quad, or the sprite repeated along x (along y), the last
    // tile cut short with its texture range.
    void DrawSpriteStretched(u32 sprite, Vek::Color color, f32 left, f32 top, f32 right, f32 bottom);
    void DrawSpriteTiledH(u32 sprite, Vek::Color color, f32 left, f32 top, f32 right, f32 bottom);
    void DrawSpriteTiledV(u32 sprite, Vek::Color color, f32 left, f32 top, f32 right, f32 bottom);
    // A bar of a stretched left cap, a tiled middle and a stretched right cap;
    // each piece spans top..bottom when fixedHeight is set, else its own height.
    void DrawBar3(f32 left, f32 top, f32 right, f32 bottom, u32 leftCap, u32 middle, u32 rightCap, bool fixedHeight,
                  Vek::Color color);
    // The same in white, centred on the rectangle's middle row, as high as
    // the left cap and reaching extension pixels beyond both ends.
    void DrawBar3Centred(u32 leftCap, u32 middle, u32 rightCap, f32 extension, const Vek::TextRect& rect);
    // The current drawer's colour 6 under the renderer's texture-combine
    // state (2 adds the constant colour, 3 multiplies by it).
    Vek::Color GetPanelColor();
    // The window of a frame with its title plate and title.
    void DrawFrameDecoration(f32 x, f32 y, f32 w, f32 h, f32 z, Vek::Font* font, const VekString& title,
                             f32 titleWidth);

    // Sprite metrics of the skin (0 for a sprite it lacks).
    s32 SpriteW(u32 sprite) const;
    s32 SpriteH(u32 sprite) const;
    s32 SpriteHotX(u32 sprite) const;
    s32 SpriteHotY(u32 sprite) const;
    Vek::Texture* GetSkin() const { return m_Skin.Get(); }
    Vek::SpriteInfoArray* GetInlineIcons() const { return m_InlineIcons.Get(); }

    Vek::RefPtr<Vek::Font> m_Fonts[kFontCount];
    Vek::RefPtr<Vek::SpriteInfoArray> m_InlineIcons;
    f32 m_TooltipDelay = 0.5f;
    Vek::RefPtr<Vek::Texture> m_Skin;

private:
    // Binds the skin's device texture.
    void BindSkin();
    void BlitSkin(u32 sprite, f32 x, f32 y, Vek::Color color);
    void DrawTiled(u32 sprite, Vek::Color color, f32 left, f32 top, f32 right, f32 bottom, bool vertical);

    // Buttons (lum_gui_drawer_frames.cpp).
    void DrawButtonLabel(Vek::GUIButton* w, const Vek::TextRect& rect, Vek::Color tint);
    Vek::Color GetButtonLabelColor(Vek::GUIButton* w, Vek::Color tint);
    void DrawButtonGlow(Vek::GUIButton* w, const Vek::TextRect& rect, s32 type, Vek::Color tint);
    Vek::Color GetButtonGlowColor(Vek::GUIButton* w, Vek::Color tint);
    void DrawButtonBar(f32 x1, f32 x2, f32 top, f32 bottom, f32 tiledFrom, Vek::Color tint);
    void DrawButtonType2(Vek::GUIButton* w, f32 x1, f32 y1, f32 x2, f32 y2, Vek::Color tint);
    void DrawButtonType3(Vek::GUIButton* w, VekTime dt, f32 x1, f32 y1, f32 x2, f32 y2, const Vek::ClipRect* clip,
                         Vek::Color tint);
    void DrawButtonType4(Vek::GUIButton* w, f32 x1, f32 y1, f32 x2, f32 y2, Vek::Color tint);
    void DrawButtonType5(Vek::GUIButton* w, f32 x, f32 y, Vek::Color tint);
    // The outline of the light sweep over a frame being animated.
    void DrawSweepFrameOutline(f32 x, f32 y, f32 w, f32 h, f32 titleWidth, u32 color, f32 rampStart, f32 length);
    void DrawSweepOutline(f32 x, f32 y, f32 w, f32 h, f32 titleWidth, u32 color, f32 rampStart, f32 length);
    void FadedSprite(u32 sprite, s32 columns, s32 rows, f32 x, f32 y, f32 width, f32 height, bool mirrorU, bool mirrorV,
                     u32 color, f32 rampStart, f32 length);

    // Value widgets (lum_gui_drawer_values.cpp).
    void DrawSeparatorLine(f32 start, f32 end, f32 top);
    // A multi-line box's text inset by 10, with the caret icon at the caret
    // and the view moved up by whole lines so that the caret's word stays inside.
    void DrawMultilineInputText(Vek::Font* font, const VekString& text, s32 caretOffset, bool enabled, bool focused,
                                f32 blinkTimer, const Vek::TextRect& r);
    void DrawScrollThumb(const Vek::TextRect& r, f32 alpha);
    // The fill of a progress bar on its groove rows, cut to the fill
    // rectangle, and the marker at its end.
    void DrawProgressFill(Vek::GUIProgressbar* w, const Vek::TextRect& fill, f32 x1, f32 x2, f32 top, f32 bottom,
                          f32 alpha);

public:
    // The byte where the character of that number starts in UTF-8 text (its
    // end for a number past the last); the first space, tab, line feed or the
    // end at or after a byte.
    static u32 GetCaretByteOffset(const VekString& text, s64 characters);
    static u32 FindWordEnd(const VekString& text, u32 byte);
};

// The code launcher code raises for the side menu's opening sound.
constexpr s32 kLumGuiEventSideMenuOpened = 19;

// Highlight and animation easing over d in [0, 2]: 0.5 d^2 below 1, then
// back down symmetrically; E(2t) is the ease-in-out of t in [0, 1].
f32 LumEase(f32 d);

// The value truncated toward zero and kept within the s32 range (NaN
// gives 0): the whole-pixel steps of the looks over widget sizes that come
// from files.
s32 LumWhole(f32 v);

// Hover effects show only while the cursor is driven by the mouse and no
// pad cursor is held away.
bool LumIsCursorMode();

// Greys a widget out while it is drawn: a disabled widget is tinted
// 0xFFC8C8C8 and, on shader hardware, drawn fully desaturated.
class LumDisabledLook {
public:
    // The tint for the widget's enabled state.
    Vek::Color Begin(bool enabled);
    void End();

private:
    u32 m_RenderMode = 0;
    u32 m_PostProcessFlags = 0;
    f32 m_Saturation = 0;
    Vek::Color m_Tint = Vek::Color(0xFFFFFFFFu);
    bool m_Active = false;
};
