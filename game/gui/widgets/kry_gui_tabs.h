#pragma once
// A strip of tabs along the bottom edge of the control's rectangle. Each tab
// is a KryGUITabsTab in the control's object group; a click on a tab selects
// it and sends the parents a notification with the control's event id, and
// the owner asks GetSelectedTabId which page to show. The selected tab
// stands taller than the others. The labels show the inline icons of the
// control's sprite array.
//
// Tab record: its "Content" widgets, u8 version 1 (above 1 refused), label,
// s32 label align, f32 width, nine u32 colours (backgrounds, foregrounds,
// frames: active, inactive, disabled each), f32 label offset x, y, f32
// padding left, right, u8 enabled, s32 event id.
// Control record (after the widget's): u8 version 1 (2 and up refused), u8
// has-active-font and its name, u8 has-inactive-font and its name, u32
// reserved, f32 active height, inactive height, left offset, spacing.

#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"

class KryGUITabsTab : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryGUITabsTab)
    explicit KryGUITabsTab(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;

    Vek::StdListDynGroup<Vek::GUIWidget> m_Content;
    VekString m_Label;
    s32 m_LabelAlign = 2;
    // Negative: fit the label.
    f32 m_Width = -1;
    u32 m_ActiveBackground = 0xFFCDBA92u, m_InactiveBackground = 0x80CDBA92u, m_DisabledBackground = 0x80282828u;
    u32 m_ActiveForeground = 0xFFFFFFFFu, m_InactiveForeground = 0x80FFFFFFu, m_DisabledForeground = 0x80646464u;
    u32 m_ActiveFrame = 0xFFCDBA92u, m_InactiveFrame = 0x80CDBA92u, m_DisabledFrame = 0x80646464u;
    Vek::Point2D_f32 m_LabelOffset;
    f32 m_PaddingLeft = 0, m_PaddingRight = 0;
    bool m_Enabled = true;
    s32 m_EventId = 0;
    // Not stored: with m_TooltipFromTable the text is a string-table key.
    bool m_TooltipFromTable = false;
    VekString m_TooltipText;
    s32 m_TooltipWidth = 300;
    f32 m_HoverHighlight = 0;
    f32 m_HoverTime = 0;
};

class KryGUITabs : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUITabs)
    explicit KryGUITabs(const VekString& name = VekString("unnamed"));
    ~KryGUITabs() override;

    // Every event is offered to the parents in turn: false once one takes it.
    bool OnEvent(Vek::Event& event) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // The selected tab's event id; -1 without a selection.
    s32 GetSelectedTabId() const;
    // Selects the first tab with the id, without a notification; no match keeps the selection.
    void SelectTab(s32 eventId);
    KryGUITabsTab* FindTab(s32 eventId);
    // Appends a tab made in code (the tabs live in the object group).
    KryGUITabsTab* AddTab(const VekString& name, s32 eventId, const VekString& label);
    // The tab's width, or (when negative) its label's width in the font of its state plus paddings and 12.
    f32 GetTabWidth(KryGUITabsTab* tab) const;
    s32 CopyColorsToOtherTabs();
    std::vector<KryGUITabsTab*> Tabs() const;

    void SetActiveFont(Vek::Font* font);
    Vek::Font* GetActiveFont() const { return m_ActiveFont.Get(); }
    void SetInactiveFont(Vek::Font* font);
    Vek::Font* GetInactiveFont() const { return m_InactiveFont.Get(); }

    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::RefPtr<KryGUITabsTab> m_Selected;
    Vek::RefPtr<Vek::Font> m_ActiveFont;
    Vek::RefPtr<Vek::Font> m_InactiveFont;
    f32 m_ActiveHeight = 36;
    f32 m_InactiveHeight = 30;
    f32 m_LeftOffset = 20;
    f32 m_Spacing = 10;

    struct TabRect {
        KryGUITabsTab* m_Tab;
        f32 m_Left, m_Top, m_Right, m_Bottom;
    };
    // The tabs' rectangles at the offset, bottom-aligned from the left offset.
    std::vector<TabRect> Layout(f32 x, f32 y) const;

private:
    // Once the pointer has rested on the tab for the tooltip delay: the
    // parents are asked first (one that takes the request shows its own),
    // else the tab's text shows above it.
    void UpdateTooltip(const TabRect& r);
};
