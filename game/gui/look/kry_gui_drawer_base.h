#pragma once
// The game's look of the engine's widgets: frames, buttons, sprites, input
// and key-select boxes, check boxes, scroll bars, list boxes, separators,
// inner frames and tooltips, drawn in the paper style from the skin atlas
// "textures\gui_kry.tex" and the paper texture "textures\paper_treat.tex",
// with the game's eleven fonts, colours and interface sounds.
//
// Inside a frame the upper part of several widget kinds (a button, a chosen
// sprite, a check mark, a scroll thumb, a widget marked "Above", a game
// widget's top) waits in the deferred queue; the frame draws the queue last,
// above its paper overlay and borders.
//
// Coordinates are screen pixels (y down), colours 0xAARRGGBB; sprite
// numbers index the skin atlas unless a texture is passed. Files:
//   kry_gui_drawer_base.cpp        state, resources, fonts, sounds, children, the deferred pass
//   kry_gui_drawer_primitives.cpp  tiled strips, easing of transitions, composite pieces
//   kry_gui_drawer_buttons.cpp     buttons and sprite widgets
//   kry_gui_drawer_frames.cpp      frames and their backgrounds
//   kry_gui_drawer_widgets.cpp     input, key-select, check boxes, scroll bars, list boxes
//   kry_gui_drawer_tooltips.cpp    separators, inner frames, tooltips

#include "engine/core/root/point.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_widget.h"

#include <deque>
#include <vector>

class LumSharedRenderTargetBase;

// The drawing of one half of a game widget that the game's look may defer
// (a card, the overlay of a game list box, a padlock, the game-length slider).
using KryWidgetHalf = bool (*)(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);

// A widget whose upper part waits for the deferred pass, with the offset its
// parent passed; m_Top draws a game widget's part (null for the engine's
// widget kinds, which the pass tells apart by class).
struct KryDeferredWidget {
    Vek::GUIWidget* m_Widget = nullptr;
    f32 m_X = 0, m_Y = 0, m_Z = 0;
    KryWidgetHalf m_Top = nullptr;
};

// A button's look for one draw: from its KryGUIButtonParam child, or the
// defaults of a button without one.
struct KryButtonLook {
    s32 m_Type = 2;
    f32 m_LeftEnd = 26, m_RightEnd = 26;
    Vek::Color m_Background, m_Decoration, m_Caption;
    Vek::Texture* m_SpriteTexture = nullptr;
    u32 m_SpriteId = 0;
    Vek::Point2D_f32 m_SpriteScale = Vek::Point2D_f32(1, 1);
    Vek::Color m_SpriteColor = Vek::Color(0xFFFFFFFFu);
    f32 m_Progress = 0;
    bool m_PaperTreatment = true;
    u8 m_Corners = 0;
    // The inactive colours of a parameter child, for a progress fill.
    Vek::Color m_InactiveBackground, m_InactiveDecoration, m_InactiveCaption;
};

// A frame's look for one draw.
struct KryFrameStyle {
    s32 m_Style = 0;
    Vek::Color m_OuterBackground, m_InnerBackground, m_Decoration, m_Title;
    bool m_PaperTreatment = true;
    bool m_PaperBorder = true;
    u8 m_PaperBorderCorners = 0x0F;
    u8 m_DecorationCorners = 0x0F;
    bool m_CornerDecoration = false;
    Vek::Texture* m_CustomBackground = nullptr;
    u32 m_CustomSprite = 0;
    Vek::Texture* m_PrevBackground = nullptr;
    u32 m_PrevSprite = 0;
    f32 m_CrossFade = 0;
    Vek::Color m_CustomColor;
};

class KryGUIDrawerBase : public Vek::IGUIDrawer {
    VEK_DECLARE_CLASS(KryGUIDrawerBase)
    static constexpr u32 kFontCount = 11;
    static constexpr u32 kInlineIconCount = 95;
    // The fill of input boxes, key-select boxes, check boxes and scroll tracks.
    static constexpr u32 kDarkField = 0x4D000000u;
    static constexpr u32 kDarkFieldDisabled = 0x26000000u;

    // Loads "kry_demo" when no package of that name is loaded, the fonts, the
    // skin and the paper, and builds the inline-icon table; becomes s_Instance.
    KryGUIDrawerBase();
    ~KryGUIDrawerBase() override;

    // --- the engine's drawer interface -----------------------------------------
    bool DrawChildren(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawButton(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawSprite(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawFrame(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawFrameBackground(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawInputbox(Vek::GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawKeySelectBox(Vek::GUIKeySelectBox* w, VekTime dt, f32 x, f32 y, f32 z,
                          const Vek::ClipRect* clip) override;
    bool DrawCheckbox(Vek::GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawScrollbar(Vek::GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawListbox(Vek::GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    // Sliders and progress bars have no look in the game: nothing is drawn.
    bool DrawSlider(Vek::GUISlider*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
    bool DrawProgressbar(Vek::GUIProgressbar*, VekTime, f32, f32, f32, const Vek::ClipRect*) override { return true; }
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
    bool UpdateSlider(Vek::GUISlider*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateSeparator(Vek::GUISeparator*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateInnerFrame(Vek::GUIInnerFrame*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateProgressbar(Vek::GUIProgressbar*, VekTime, f32, f32, f32) override { return true; }

    // Plays the interface sound of the event's code (game codes 20 to 28 too).
    void OnGuiEvent(Vek::GUIWidget* w, const s32* event, f32 x, f32 y, f32 z, s32 value) override;
    // Font 0 to 10, no reference added; null for any other index.
    Vek::Font* GetFont(s32 index) override;
    // Frame titles 1, buttons 7, any other kind 8.
    s32 GetFontIndex(s32 kind) override;
    void DrawTooltipBackground(f32 width, f32 height, Vek::Color color, f32 alpha) override;
    void DrawTooltipFrame(f32 width, f32 height, Vek::Color color, f32 alpha) override;
    void DrawTooltipDelimiter(const VekString& label, s32 labelFontIndex, f32 labelPosition, f32 left, f32 top,
                              f32 right, f32 bottom, Vek::Color color, f32 alpha, bool vertical) override;
    f32 GetDelimiterHeight(const Vek::ToolTipDelimiter* line) override;
    f32 GetTooltipDelay() override { return m_Alpha; }
    void SetTooltipDelay(f32 seconds) override { m_Alpha = seconds; }
    // The tooltip's inset from its box on both axes.
    s32 GetTooltipOffsetX() override { return kTooltipInset; }
    s32 GetTooltipOffsetY() override { return kTooltipInset; }
    Vek::Color GetColor(s32 id) override;
    f32 GetScale(s32 id) override;
    // The base keeps its table as built.
    void PrepareInlineIcons(s32) override {}

    // --- the game's halves of widgets whose drawing can be deferred -------------
    // A widget's children, each at its position plus the offset.
    virtual bool DrawChildrenBase(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    // Nothing: a button has no lower half.
    virtual bool DrawButtonBase(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    virtual bool DrawButtonTop(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    // A sprite widget is drawn by the lower half unless its KryGUISpriteParam
    // has "Above", else by the upper one.
    virtual bool DrawSpriteBase(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    virtual bool DrawSpriteTop(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    virtual bool DrawCheckboxBox(Vek::GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    virtual bool DrawCheckboxMark(Vek::GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    virtual bool DrawScrollbarTrack(Vek::GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    virtual bool DrawScrollbarThumb(Vek::GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    // The padlock of a lock-break widget: its lower half is empty; the upper
    // half (drawBreak) now, or deferred inside a frame.
    virtual bool DrawBreakWidgetEntry(Vek::GUIWidget* w, KryWidgetHalf drawBreak, VekTime dt, f32 x, f32 y, f32 z,
                                      const Vek::ClipRect* clip);
    virtual bool DrawBreakWidget(Vek::GUIWidget* w, KryWidgetHalf drawBreak, VekTime dt, f32 x, f32 y, f32 z,
                                 const Vek::ClipRect* clip);
    // A game list box: the overlay is queued first when inside a frame, then
    // the contents drawn, then the overlay drawn at once when not queued.
    virtual bool DrawListBoxEntry(Vek::GUIWidget* w, KryWidgetHalf contents, KryWidgetHalf overlay, VekTime dt, f32 x,
                                  f32 y, f32 z, const Vek::ClipRect* clip);
    virtual bool DrawListBoxContents(Vek::GUIWidget* w, KryWidgetHalf contents, VekTime dt, f32 x, f32 y, f32 z,
                                     const Vek::ClipRect* clip);
    virtual bool DrawListBoxOverlay(Vek::GUIWidget* w, KryWidgetHalf overlay, VekTime dt, f32 x, f32 y, f32 z,
                                    const Vek::ClipRect* clip);
    // Draws and empties the deferred queue, last pushed first.
    virtual bool DrawDeferredWidgets(VekTime dt, const Vek::ClipRect* clip);

    // One sprite widget the engine's way; a list-box sprite inside a section
    // with a clip is clipped to it.
    bool DrawSpriteWidget(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    // Narrows the clip in force to the clip the widget's list section was
    // last drawn with (rows drawn in the deferred pass stay inside their
    // list); false when it has none.
    static bool NarrowToSection(Vek::GUIWidget* w);
    // One queued record, dispatched by the widget's class.
    virtual bool DrawDeferredRecord(const KryDeferredWidget& record, VekTime dt, const Vek::ClipRect* clip);

    // --- drawing primitives ------------------------------------------------------
    // Sprite frame F of the texture repeated along x (along y) from (x, y)
    // over length, starting offset pixels into the frame, each tile after the
    // first overlap pixels early; the colour steps from c0 to c1 tile by tile.
    static void DrawSpriteTiledH(Vek::Texture* texture, u32 frame, f32 x, f32 y, f32 length, f32 z, f32 offset,
                                 f32 overlap, Vek::Color c0, Vek::Color c1);
    // The same in one colour, the frame's height and hot spot y scaled.
    static void DrawSpriteTiledHScaled(Vek::Texture* texture, u32 frame, f32 x, f32 y, f32 length, f32 z, f32 offset,
                                       f32 overlap, Vek::Color color, f32 scaleY);
    static void DrawSpriteTiledV(Vek::Texture* texture, u32 frame, f32 x, f32 y, f32 length, f32 z, f32 offset,
                                 f32 overlap, Vek::Color c0, Vek::Color c1);
    // A strip as three stretches: fading in from alpha 0 over fadeIn, the
    // full colour, fading out over fadeOut; tile offsets continue across them.
    static void DrawFadedStrip(Vek::Texture* texture, u32 frame, f32 x, f32 y, f32 fadeIn, f32 middle, f32 fadeOut,
                               f32 z, f32 offset, Vek::Color color, bool vertical);
    // The horizontal slide of a frame in a swap (y is 0).
    static Vek::Point2D_f32 GetFrameSlideOffset(Vek::GUIFrame* frame);
    // The opacity factor 0..1 of a frame in transition.
    static f32 GetFrameFadeAlpha(Vek::GUIFrame* frame);

    // Composite pieces on the skin (a texture is passed where it says so).
    void DrawThinBox(f32 x, f32 y, f32 w, f32 h, f32 z, Vek::Color color, s32 style);
    void DrawBarV(Vek::Texture* texture, f32 x, f32 y, f32 height, f32 z, Vek::Color color);
    void DrawBarH(Vek::Texture* texture, f32 x, f32 y, f32 width, f32 z, Vek::Color color);
    void DrawStretchedFrame(f32 l, f32 t, f32 r, f32 b, f32 z, Vek::Color color);
    // Corner mask bits: 1 top left, 2 top right, 4 bottom right, 8 bottom left.
    void DrawOrnamentFrame(f32 l, f32 t, f32 r, f32 b, f32 z, Vek::Color color, u8 corners);
    void DrawOrnateFrame(f32 l, f32 t, f32 r, f32 b, f32 z, Vek::Color color);
    void DrawFrameTitle(f32 l, f32 t, f32 r, f32 b, f32 z, const VekString& title, Vek::Font* font, Vek::Color color);
    void DrawRunningGlowBorder(f32 l, f32 t, f32 r, f32 b, f32 z, Vek::Color color, f32 phase, u8 corners);
    // A set corner bit selects that corner's alternative sprite.
    void DrawFadedBorder(f32 x, f32 y, f32 w, f32 h, f32 z, Vek::Color color, u8 corners);
    void DrawPointedBar(f32 l, f32 t, f32 r, f32 b, f32 z, Vek::Color color, f32 leftPoint, f32 rightPoint);
    // Button shapes of kinds 2, 3 and 4; a slant above 0 selects the slanted cap.
    void DrawButtonShape4x(f32 l, f32 t, f32 r, f32 b, f32 z, s32 kind, Vek::Color color, f32 leftSlant,
                           f32 rightSlant);
    void DrawButtonShape2x(f32 l, f32 t, f32 r, f32 b, f32 z, s32 kind, Vek::Color color, f32 leftSlant,
                           f32 rightSlant);
    void DrawButtonShapeTiled(f32 l, f32 t, f32 r, f32 b, f32 z, s32 kind, Vek::Color color, f32 leftSlant,
                              f32 rightSlant);
    void DrawButtonShapeGlow(f32 l, f32 t, f32 r, f32 b, f32 z, s32 kind, f32 phase, Vek::Color color,
                             f32 leftSlant, f32 rightSlant);
    // Corner colours top left, top right, bottom right, bottom left.
    void DrawFrameBorder(f32 l, f32 t, f32 r, f32 b, f32 z, f32 scale, Vek::Color c0, Vek::Color c1, Vek::Color c2,
                         Vek::Color c3);
    // The rectangle filled with the texture repeating at its own pixel size
    // from (left + ox, top + oy).
    static void DrawTiledRect(f32 l, f32 t, f32 r, f32 b, f32 z, Vek::Texture* texture, Vek::Color color, f32 ox,
                              f32 oy);

    // Separators (kry_gui_drawer_tooltips.cpp): the line about its centre
    // with an optional label (styles 5 to 8, align 0 left, 1 right, 2 centre).
    void DrawSeparatorLine(f32 cx, f32 cy, f32 length, bool vertical, bool flip, bool mirror, f32 z, Vek::Color color,
                           s32 style, const VekString& text, s32 textAlign, Vek::Font* font, u32 iconCount,
                           const Vek::SpriteInfo* icons, bool middleDecoration);

    // Frames (kry_gui_drawer_frames.cpp): one frame body, in transition or not.
    void DrawFrameLayers(Vek::GUIFrame* w, VekTime dt, f32 ox, f32 oy, f32 oz, const KryFrameStyle& style, f32 v,
                         Vek::Font* font, const Vek::ClipRect& r, const Vek::ClipRect& c, const Vek::ClipRect* startClip,
                         bool inTransition, f32 fadeAlpha, f32 progress);

    // Skin sprite metrics (0 for a sprite the skin lacks).
    s32 SpriteW(u32 n) const;
    s32 SpriteH(u32 n) const;
    s32 SpriteHotX(u32 n) const;
    s32 SpriteHotY(u32 n) const;
    // Skin sprite n with its hot spot at (x, y).
    void Blit(u32 n, f32 x, f32 y, f32 z, Vek::Color color, f32 sx = 1, f32 sy = 1);
    Vek::Texture* GetSkin() const { return m_GuiTexture.Get(); }
    Vek::SpriteInfoArray* GetInlineIcons() const { return m_InlineIcons.Get(); }

    // Whether the widget has a frame among its ancestors.
    static bool IsInsideFrame(Vek::GUIWidget* w);
    // The parameter child of that class (direct children), or null.
    template <class Param>
    static Param* FindParam(Vek::GUIWidget* w);
    // Last input came from a pad (the pad-active flag and a pad count of 0 or more).
    static bool IsPadInput();
    // The button's look as drawn now (KryGUIButtonParam or defaults).
    KryButtonLook MakeButtonLook(Vek::GUIButton* w);
    KryFrameStyle MakeFrameStyle(Vek::GUIFrame* w);

    // What the look draws from the skin (pieces, inline icons, input glyphs)
    // and the files it loads and plays: for the content builder's checks.
    static std::vector<u32> GetLookSprites();
    static std::vector<VekString> GetLookFiles();

    // The target a frame's appear and disappear pictures are drawn into, as
    // big as the screen. It is let go once no frame has drawn such a picture
    // for a few updates (called each update and by frames drawn at rest).
    static LumSharedRenderTargetBase& TransitionTarget();
    static void ReleaseIdleTransitionTarget();

    static constexpr s32 kTooltipInset = 8;
    // The game drawer most recently made (the loading screen's or the game's).
    static inline KryGUIDrawerBase* s_Instance = nullptr;

    Vek::RefPtr<Vek::Font> m_Fonts[kFontCount];
    f32 m_Alpha = 0.5f;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_PaperTexture;
    Vek::RefPtr<Vek::SpriteInfoArray> m_InlineIcons;
    std::deque<KryDeferredWidget> m_DeferredWidgets;

protected:
    // Queues the record; the pass draws it.
    void Defer(Vek::GUIWidget* w, f32 x, f32 y, f32 z, KryWidgetHalf top = nullptr);
};

template <class Param>
Param* KryGUIDrawerBase::FindParam(Vek::GUIWidget* w) {
    if (!w) return nullptr;
    for (Vek::GUIWidget* child : w->m_Widgets)
        if (auto* p = Vek::VekCast<Param>(child)) return p;
    return nullptr;
}

// Fills an inline-icon entry: the skin (a reference taken), the frame and
// its layout values.
void KrySetInlineIcon(Vek::SpriteInfo& entry, Vek::Texture* skin, u32 frame, u32 color, f32 scale, f32 before,
                      f32 after, f32 shiftX, f32 offsetY);
