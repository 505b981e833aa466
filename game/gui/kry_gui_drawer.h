/*
 * Declares a drawer that stands in for IGUIDrawer and passes widget calls on to another drawer.
 * Code holding an IGUIDrawer pointer calls the virtual methods, and the overrides hand the call to
 * whatever Look returns at that time. One static pointer records the drawer constructed last and
 * is read through GetGameDrawer; it is null before the first construction and after that drawer's
 * destruction. KryGUIDrawer joins the forwarding to a singleton base, which gives it a second,
 * separate access through its own Get.
 */
#pragma once
// The game's look for the engine's widgets, for now the launcher's own: each
// operation is the launcher drawer's. Its constructor makes it the game GUI
// drawer (cleared again by its destructor). KryGUIDrawer is the game's
// drawer singleton, made when the game has loaded.

#include "engine/core/root/singleton.h"
#include "engine/gui/base/gui_drawer.h"

// Can be created by itself as well as through KryGUIDrawer, and either way the new object takes
// over s_GameDrawer, because this constructor sets it. A subclass can change the look one method
// at a time; what it does not override keeps going to the launcher drawer.
class KryGUIDrawerBase : public Vek::IGUIDrawer {
    VEK_DECLARE_CLASS(KryGUIDrawerBase)
    KryGUIDrawerBase();
    ~KryGUIDrawerBase() override;

    // The game GUI drawer, or null.
    static KryGUIDrawerBase* GetGameDrawer() { return s_GameDrawer; }
    // Refills the input glyph table; the base has none.
    virtual void RefreshInputGlyphs(s32 kind) {}
    // The inline icons texts of this look show (none of its own yet).
    void GetInlineIcons(u32& count, const Vek::SpriteInfo*& icons) const;

    // A virtual function with a body that is added to IGUIDrawer needs an override here too.
    // Without one the call would run IGUIDrawer's version and not reach the launcher drawer, and
    // the compiler would not complain.
    bool DrawChildren(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawButton(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawSprite(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawText(Vek::GUITextWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawFrame(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawFrameBackground(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawInputbox(Vek::GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawKeySelectBox(Vek::GUIKeySelectBox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawCheckbox(Vek::GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawScrollbar(Vek::GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawListbox(Vek::GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawSlider(Vek::GUISlider* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawProgressbar(Vek::GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawSeparator(Vek::GUISeparator* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool DrawInnerFrame(Vek::GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    // Unlike the widget Draw methods, the Update methods get no clip rectangle, so an update
    // cannot take into account that a widget is clipped away.
    bool UpdateButton(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateTextWidget(Vek::GUITextWidget* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateSpriteWidget(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateInputbox(Vek::GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateKeySelectBox(Vek::GUIKeySelectBox* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateFrame(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateCheckbox(Vek::GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateListbox(Vek::GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateScrollbar(Vek::GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateReserved(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateSlider(Vek::GUISlider* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateSeparator(Vek::GUISeparator* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateInnerFrame(Vek::GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z) override;
    bool UpdateProgressbar(Vek::GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z) override;
    void OnGuiEvent(Vek::GUIWidget* w, const s32* event, f32 x, f32 y, f32 z, s32 value) override;
    Vek::Font* GetFont(s32 index) override;
    s32 GetFontIndex(s32 kind) override;
    void DrawTooltipBackground(f32 width, f32 height, Vek::Color color, f32 alpha) override;
    void DrawTooltipFrame(f32 width, f32 height, Vek::Color color, f32 alpha) override;
    void DrawTooltipDelimiter(const VekString& label, s32 labelFontIndex, f32 labelPosition, f32 left, f32 top,
                              f32 right, f32 bottom, Vek::Color color, f32 alpha, bool vertical) override;
    f32 GetDelimiterHeight(const Vek::ToolTipDelimiter* line) override;
    f32 GetTooltipDelay() override;
    void SetTooltipDelay(f32 seconds) override;
    s32 GetTooltipOffsetX() override;
    s32 GetTooltipOffsetY() override;
    Vek::Color GetColor(s32 kind) override;
    f32 GetScale(s32 kind) override;
    const Vek::TooltipStyle* GetTooltipStyle() override;
    void PrepareInlineIcons(s32 kind) override;
    // Shares its first six parameters with FindCaretPosition. A subclass that lays the text out
    // differently has to override both, or the caret found for a point will not fit the text
    // drawn.
    Vek::TextRect DrawInputText(f32 left, f32 top, f32 right, f32 bottom, Vek::Font* font, const VekString& text,
                                s32 caretOffset, bool enabled, bool caretShown, f32 blinkTimer) override;
    VekString GetDisplayText(Vek::GUIInputbox* box) override;
    s32 FindCaretPosition(f32 left, f32 top, f32 right, f32 bottom, Vek::Font* font, const VekString& text, f32 x,
                          f32 y) override;
    // Has to agree with DrawScrollbar: a subclass that draws its own bar needs its own track and
    // thumb rectangles as well, or these two would still describe the launcher's bar.
    Vek::TextRect GetScrollbarTrackRect(Vek::GUIScrollbar* bar, f32 x, f32 y, f32 z) override;
    Vek::TextRect GetScrollbarThumbRect(Vek::GUIScrollbar* bar, f32 x, f32 y, f32 z) override;
    void OnWidgetDrawn(Vek::GUIWidget* w, f32 x, f32 y, f32 z, s32 flag) override;

protected:
    // The look each operation goes to.
    Vek::IGUIDrawer* Look() const;

private:
    // Not an owning pointer: it neither keeps the drawer alive nor deletes it, and the reset in
    // the destructor keeps it from dangling. Being static inline, it is defined here in the header
    // and is still one object for all source files that include it.
    static inline KryGUIDrawerBase* s_GameDrawer = nullptr;
};

// GetGameDrawer may return a plain KryGUIDrawerBase, so code that needs this class has to go
// through Get or a cast.
class KryGUIDrawer : public KryGUIDrawerBase, public Vek::SingletonEx<KryGUIDrawer> {
    VEK_DECLARE_CLASS(KryGUIDrawer)
    KryGUIDrawer();
    ~KryGUIDrawer() override;
    // The qualified name is needed: an unqualified Get() would find this function first and call
    // itself without end.
    static KryGUIDrawer* Get() { return Vek::SingletonEx<KryGUIDrawer>::Get(); }
};
