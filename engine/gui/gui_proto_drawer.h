#pragma once
// The engine's own drawer: the look every widget has while no other drawer
// is current. Flat rectangles, outlines and a few triangles in shades of the
// widgets' filter colours, every text in the built-in "debugfont.vek", fixed
// metrics, no sounds. It stays registered as the fallback: the application
// object and IGUIDrawer::GetCurrent make it when needed (never by class name).

#include "engine/core/root/singleton.h"
#include "engine/gui/base/gui_drawer.h"

namespace Vek {

class GUIProtoDrawer : public IGUIDrawer, public SingletonEx<GUIProtoDrawer> {
    VEK_DECLARE_CLASS(GUIProtoDrawer)
    GUIProtoDrawer();
    ~GUIProtoDrawer() override;

    bool DrawButton(GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawFrame(GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawFrameBackground(GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawInputbox(GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawKeySelectBox(GUIKeySelectBox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawCheckbox(GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawScrollbar(GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawListbox(GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawSlider(GUISlider* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawProgressbar(GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawSeparator(GUISeparator* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool DrawInnerFrame(GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;

    // The per-widget hooks do nothing.
    bool UpdateButton(GUIButton*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateTextWidget(GUITextWidget*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateSpriteWidget(GUISpriteWidget*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateInputbox(GUIInputbox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateKeySelectBox(GUIKeySelectBox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateFrame(GUIFrame*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateCheckbox(GUICheckbox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateListbox(GUIListbox*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateScrollbar(GUIScrollbar*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateReserved(GUIWidget*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateSlider(GUISlider*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateSeparator(GUISeparator*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateInnerFrame(GUIInnerFrame*, VekTime, f32, f32, f32) override { return true; }
    bool UpdateProgressbar(GUIProgressbar*, VekTime, f32, f32, f32) override { return true; }

    // No sounds.
    void OnGuiEvent(GUIWidget*, const s32*, f32, f32, f32, s32) override {}
    // "debugfont.vek" for every index.
    Font* GetFont(s32 index) override;
    void DrawTooltipBackground(f32 width, f32 height, Color color, f32 alpha) override;
    void DrawTooltipFrame(f32 width, f32 height, Color color, f32 alpha) override;
    // Vertical separators are not drawn (a warning says so).
    void DrawTooltipDelimiter(const VekString& label, s32 labelFontIndex, f32 labelPosition, f32 left, f32 top,
                              f32 right, f32 bottom, Color color, f32 alpha, bool vertical) override;
    f32 GetDelimiterHeight(const ToolTipDelimiter* line) override;
    f32 GetTooltipDelay() override { return m_TooltipDelay; }
    void SetTooltipDelay(f32 seconds) override { m_TooltipDelay = seconds; }
    s32 GetTooltipOffsetX() override { return 2; }
    s32 GetTooltipOffsetY() override { return 2; }
    Color GetColor(s32 kind) override;
    f32 GetScale(s32 kind) override;
    void PrepareInlineIcons(s32 kind) override {}

    f32 m_TooltipDelay = 0.5f;
};

}  // namespace Vek
