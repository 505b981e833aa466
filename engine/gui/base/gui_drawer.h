#pragma once
// GUI drawers: the look of every widget kind, exchangeable. Widgets never
// draw themselves; each asks the current drawer to draw it, to run its
// per-frame hook and to hear its GUI events (where drawers play their
// sounds). A process-wide list holds every drawer, one of them current.
//
// The drawer interface lives below the GUI framework (the application object
// and the tooltips call it), so it knows the widget classes by name only.
// The few base operations that read widgets, and the making of the default
// drawer, are supplied by the framework through GetGUIFrameworkHooks().

#include "engine/core/object/class.h"
#include "engine/core/root/color.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/text/font.h"

namespace Vek {

class GUIWidget;
class GUIButton;
class GUISpriteWidget;
class GUITextWidget;
class GUIFrame;
class GUIInputbox;
class GUIKeySelectBox;
class GUICheckbox;
class GUIScrollbar;
class GUIListbox;
class GUISlider;
class GUIProgressbar;
class GUISeparator;
class GUIInnerFrame;
class ToolTipDelimiter;

// The codes widgets and frames hand to IGUIDrawer::OnGuiEvent. Launcher and
// game code use higher codes with their own drawers.
enum GUIEventCode : s32 {
    kGuiEventButtonHover = 0,
    kGuiEventButtonPressed = 1,
    kGuiEventButtonRefused = 2,
    kGuiEventButtonActivated = 3,
    kGuiEventFrameAppeared = 4,
    kGuiEventFrameAppearing = 5,
    kGuiEventFrameDisappeared = 6,
    kGuiEventFrameClosing = 7,
    kGuiEventFrameSwapStarted = 8,
    kGuiEventFrameSwapFinished = 9,
    kGuiEventCheckboxToggled = 10,
    kGuiEventTextChanged = 11,
    kGuiEventTextFull = 12,
    kGuiEventTextEnter = 13,
    kGuiEventFocusGained = 14,
    kGuiEventFocusLost = 15,
    kGuiEventListSelection = 16,
    kGuiEventTooltipShown = 17,
};

// Kinds of GetFontIndex, GetColor and GetScale that the framework asks for.
enum GUIFontKind : s32 {
    kGuiFontFrameTitle = 0,
    kGuiFontCheckbox = 1,
    kGuiFontButton = 2,
};
enum GUIColorKind : s32 {
    kGuiColorFilter = 1,
    kGuiColorPostProcess = 2,
    kGuiColorNoShaderFade = 3,
    kGuiColorTooltip = 4,
    kGuiColorButtonFilter = 7,
};
enum GUIScaleKind : s32 {
    kGuiScaleAppearSpeed = 0,
    kGuiScaleDisappearSpeed = 1,
    kGuiScaleSwapSpeed = 2,
    kGuiScaleBlur = 3,
    kGuiScaleDesaturate = 4,
};

// Default tooltip margins: rows 0-5 by tooltip line kind, row 6 for a block;
// each row left, right, top, bottom.
struct TooltipStyle {
    static constexpr u32 kRows = 7;
    static constexpr u32 kBlockRow = 6;
    s32 m_Margins[kRows][4];
};

class IGUIDrawer : public RefObj {
    VEK_DECLARE_CLASS(IGUIDrawer)
    IGUIDrawer();
    ~IGUIDrawer() override;

    // Draw operations: the widget, the frame time, the accumulated offset of
    // its ancestors and the enclosing clip rectangle (null for none). The
    // result is the widget's RenderAt result.
    virtual bool DrawChildren(GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip);
    virtual bool DrawButton(GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawSprite(GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip);
    virtual bool DrawText(GUITextWidget* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip);
    virtual bool DrawFrame(GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    // The full-screen backdrop of a frame.
    virtual bool DrawFrameBackground(GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawInputbox(GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawKeySelectBox(GUIKeySelectBox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawCheckbox(GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawScrollbar(GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawListbox(GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawSlider(GUISlider* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawProgressbar(GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawSeparator(GUISeparator* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;
    virtual bool DrawInnerFrame(GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) = 0;

    // Per-frame hooks, called from the widgets' UpdateAt before their base
    // update; the widgets ignore the result.
    virtual bool UpdateButton(GUIButton* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateTextWidget(GUITextWidget* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateSpriteWidget(GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateInputbox(GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateKeySelectBox(GUIKeySelectBox* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateFrame(GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateCheckbox(GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateListbox(GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateScrollbar(GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    // Called by no widget.
    virtual bool UpdateReserved(GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateSlider(GUISlider* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateSeparator(GUISeparator* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateInnerFrame(GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z) = 0;
    virtual bool UpdateProgressbar(GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z) = 0;

    // A GUI event (GUIEventCode, the first s32 of the record) of the widget
    // (null for none) at a position with a value.
    virtual void OnGuiEvent(GUIWidget* w, const s32* event, f32 x, f32 y, f32 z, s32 value) = 0;
    virtual Font* GetFont(s32 index) = 0;
    // The font index of a GUIFontKind.
    virtual s32 GetFontIndex(s32 kind);
    // The tooltip body and border, drawn with the transform at the box's top left.
    virtual void DrawTooltipBackground(f32 width, f32 height, Color color, f32 alpha) = 0;
    virtual void DrawTooltipFrame(f32 width, f32 height, Color color, f32 alpha) = 0;
    // A separator line of a tooltip with an optional label (a string-table
    // key) at labelPosition of its width.
    virtual void DrawTooltipDelimiter(const VekString& label, s32 labelFontIndex, f32 labelPosition, f32 left, f32 top,
                                      f32 right, f32 bottom, Color color, f32 alpha, bool vertical) = 0;
    virtual f32 GetDelimiterHeight(const ToolTipDelimiter* line) = 0;
    virtual f32 GetTooltipDelay() = 0;
    virtual void SetTooltipDelay(f32 seconds) = 0;
    virtual s32 GetTooltipOffsetX() = 0;
    virtual s32 GetTooltipOffsetY() = 0;
    virtual Color GetColor(s32 kind) = 0;
    virtual f32 GetScale(s32 kind) = 0;
    virtual const TooltipStyle* GetTooltipStyle();
    // Refreshes the drawer's inline button glyphs; called whenever it becomes current.
    virtual void PrepareInlineIcons(s32 kind) = 0;
    // The text of an input box inside (left, top, right, bottom) with its
    // caret; answers the rectangle the text was drawn in.
    virtual TextRect DrawInputText(f32 left, f32 top, f32 right, f32 bottom, Font* font, const VekString& text,
                                   s32 caretOffset, bool enabled, bool caretShown, f32 blinkTimer);
    virtual VekString GetDisplayText(GUIInputbox* box);
    // The caret offset (characters back from the end) of a click at (x, y)
    // in the text drawn from left (DrawInputText's rectangle, scrolled when long).
    virtual s32 FindCaretPosition(f32 left, f32 top, f32 right, f32 bottom, Font* font, const VekString& text, f32 x,
                                  f32 y);
    virtual TextRect GetScrollbarTrackRect(GUIScrollbar* bar, f32 x, f32 y, f32 z);
    virtual TextRect GetScrollbarThumbRect(GUIScrollbar* bar, f32 x, f32 y, f32 z);
    // Called by a drawer after it has drawn a widget; nothing in the base.
    virtual void OnWidgetDrawn(GUIWidget* w, f32 x, f32 y, f32 z, s32 flag);

    // The current drawer; the default drawer is made current (with a
    // warning) when none is set.
    static IGUIDrawer* GetCurrent();
    // The current drawer or null; makes none.
    static IGUIDrawer* GetCurrentIfSet();
    // Prepares the drawer (when not null) and makes it current.
    static void SetCurrent(IGUIDrawer* drawer);
    // The listed drawer of that class, else a new one of it linked into the
    // list (not made current); null when no class of that name makes a drawer.
    static IGUIDrawer* FindDrawer(const VekString& className);
    // The default drawer (GUIProtoDrawer): the existing one or a new one,
    // linked into the list and made current. Null without the framework.
    static IGUIDrawer* InstallDefaultDrawer();
    // Links the drawer at the head of the list, which holds one reference.
    static void Register(IGUIDrawer* drawer);
    // Unlinks and releases every listed drawer.
    static void UnregisterAll();
    static IGUIDrawer* GetHead();
    bool IsRegistered() const;
    // Unlinks it from the list and drops the list's reference.
    void Unregister();
    // Holds a reference to the font (or none), released by the destructor.
    void SetDefaultFont(Font* font) { m_DefaultFont = font; }
    Font* GetDefaultFont() const { return m_DefaultFont.Get(); }

    IGUIDrawer* m_Next = nullptr;
    IGUIDrawer* m_Prev = nullptr;
    TooltipStyle m_TooltipStyle;
    // The font DrawText uses for a text widget without one.
    RefPtr<Font> m_DefaultFont;
};

// Makes the drawer current (prepared first) while it lives, then the one
// current before (prepared, when there was one).
class ScopedGUIDrawer {
public:
    explicit ScopedGUIDrawer(IGUIDrawer* drawer);
    ~ScopedGUIDrawer();
    ScopedGUIDrawer(const ScopedGUIDrawer&) = delete;
    ScopedGUIDrawer& operator=(const ScopedGUIDrawer&) = delete;

private:
    IGUIDrawer* m_Previous;
};

// What the GUI framework supplies to the drawer interface: the base
// operations that read widget fields and the making of the default drawer.
// The framework fills the slots at start; without it no widget exists, and
// the base operations draw nothing.
struct GUIFrameworkHooks {
    // A new default drawer (it becomes its class's instance), and the
    // current instance of the default drawer's class or null.
    IGUIDrawer* (*m_CreateDefaultDrawer)() = nullptr;
    IGUIDrawer* (*m_DefaultDrawerInstance)() = nullptr;
    bool (*m_DrawChildren)(IGUIDrawer* self, GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z,
                           const ClipRect* clip) = nullptr;
    bool (*m_DrawSprite)(IGUIDrawer* self, GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z,
                         const ClipRect* clip) = nullptr;
    bool (*m_DrawText)(IGUIDrawer* self, GUITextWidget* w, VekTime dt, f32 x, f32 y, f32 z,
                       const ClipRect* clip) = nullptr;
    VekString (*m_GetDisplayText)(IGUIDrawer* self, GUIInputbox* box) = nullptr;
    TextRect (*m_GetScrollbarTrackRect)(IGUIDrawer* self, GUIScrollbar* bar, f32 x, f32 y, f32 z) = nullptr;
    TextRect (*m_GetScrollbarThumbRect)(IGUIDrawer* self, GUIScrollbar* bar, f32 x, f32 y, f32 z) = nullptr;
};

GUIFrameworkHooks& GetGUIFrameworkHooks();

}  // namespace Vek
