#pragma once
// The one tooltip shown over everything else. Whoever wants a tooltip calls
// StartTooltip once a frame for as long as it is wanted and fills the block
// it answers; Update (once a frame, before the layers) decides visibility:
// a request made in frames n to m shows the tooltip in frames n + 1 to
// m + 2, and its fade survives a gap of up to the linger time. Render places
// the box by the cursor or an anchor, within the screen, and draws it
// through the tooltip's drawer.

#include "engine/core/root/singleton.h"
#include "engine/gui/base/tooltip.h"

namespace Vek {

// Placement flags (also the widgets' tooltip placement).
enum TooltipPlacement : u8 {
    kTooltipCenterX = 0x01,
    kTooltipLeft = 0x02,
    kTooltipCenterY = 0x04,
    kTooltipAbove = 0x08,
    kTooltipFollowCursor = 0x80,
};

class TooltipSystem : public SingletonEx<TooltipSystem> {
public:
    TooltipSystem() = default;
    ~TooltipSystem() override;

    // A new empty block at (x, y) of that width, drawn by the drawer (the
    // current one for null) and placed by the flags; the system owns it.
    ToolTip* StartTooltip(s32 x, s32 y, s32 width, s32 height, IGUIDrawer* drawer, u8 placement);
    // The screen rectangle of the control that asked (after StartTooltip):
    // the box moves below it, or above it where there is no room below,
    // when it would cover it, so that the control stays in sight under the
    // pointer and its clicks land where the player sees it.
    void KeepClear(const TextRect& control);
    // Once a frame before the layers update. Always true.
    bool Update(VekTime dt);
    // Draws the box while visible (unless suppressed). Always true.
    bool Render();
    // Draws the block's lines from the box's top.
    virtual void RenderContent(f32 y);
    bool IsVisible() const { return m_Visible && !m_Suppressed; }

    IGUIDrawer* m_Drawer = nullptr;
    s32 m_Width = 0;
    s32 m_Height = 0;
    s32 m_X = 0;
    s32 m_Y = 0;
    ToolTip* m_Content = nullptr;
    f32 m_LingerRemaining = 0.2f;
    f32 m_LingerTime = 0.2f;
    f32 m_FadeElapsed = 0;
    f32 m_FadeInTime = 0.2f;
    // From the cursor sprite, set by the application every frame.
    s32 m_CursorOffsetLeft = 15;
    s32 m_CursorOffsetRight = 15;
    s32 m_MinX = 0;
    s32 m_MinY = 0;
    // Negative: no limit.
    s32 m_MinHeight = -1;
    s32 m_MaxHeight = -1;
    u8 m_Placement = kTooltipFollowCursor;
    bool m_Visible = false;
    bool m_AutoHeight = true;
    bool m_Requested = false;
    bool m_RequestedBefore = false;
    bool m_Suppressed = false;
    bool m_HasKeepClear = false;
    TextRect m_KeepClear;

private:
    f32 Alpha() const { return m_FadeInTime > 0 ? m_FadeElapsed / m_FadeInTime : 1.0f; }
};

}  // namespace Vek
