/*
 * Takes a tooltip from request to screen. StartTooltip replaces the content block and raises the
 * request, Update turns requests into visibility, linger and fade and then clears the request, and
 * Render measures, places and draws the block. A tooltip therefore stays up while it is requested
 * again between updates.
 */
#include "engine/gui/base/tooltip_system.h"

#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

void DeleteBlock(ToolTip*& block) {
    if (!block) return;
    block->Clear();
    delete block;
    block = nullptr;
}

}  // namespace

TooltipSystem::~TooltipSystem() { DeleteBlock(m_Content); }

// The system owns the returned block, and the next call deletes it.
ToolTip* TooltipSystem::StartTooltip(s32 x, s32 y, s32 width, s32 height, IGUIDrawer* drawer, u8 placement) {
    // Must be set before the block is made, because the ToolTip constructor takes its colour from
    // this drawer.
    m_Drawer = drawer ? drawer : IGUIDrawer::GetCurrent();
    m_Height = height;
    m_X = x;
    m_Width = width;
    m_Y = y;
    // While this is set, Render replaces the height given here with the measured one.
    m_AutoHeight = true;
    m_Requested = true;
    DeleteBlock(m_Content);
    m_Content = new ToolTip();
    m_Content->m_X = x;
    m_Content->m_Y = y;
    m_Content->m_Width = width;
    m_Placement = placement;
    // A new tooltip forgets the old area, so KeepClear has to be called after this.
    m_HasKeepClear = false;
    return m_Content;
}

void TooltipSystem::KeepClear(const TextRect& control) {
    m_KeepClear = control;
    m_HasKeepClear = true;
}

bool TooltipSystem::Update(VekTime dt) {
    // Fires on the first update of a run of requests, not on each one.
    if (!m_RequestedBefore && m_Requested && m_Drawer) {
        const s32 code = kGuiEventTooltipShown;
        m_Drawer->OnGuiEvent(nullptr, &code, 0, 0, 0, 0);
    }
    // Also true for the first update without a request, so a linger of 0.5 with steps of 0.25 runs
    // out on the third such update. A request before then carries on with the fade reached so far.
    if (m_Requested || m_Requested != m_RequestedBefore) {
        m_Visible = true;
        m_LingerRemaining = m_LingerTime;
        m_FadeElapsed = std::min(m_FadeInTime, m_FadeElapsed + dt);
    } else {
        m_Visible = false;
        m_LingerRemaining = std::max(0.0f, m_LingerRemaining - dt);
    }
    if (m_LingerRemaining <= 0) m_FadeElapsed = 0;
    m_RequestedBefore = m_Requested;
    m_Requested = false;
    return true;
}

void TooltipSystem::RenderContent(f32 y) {
    if (m_Content) m_Content->Render(s32(y), Alpha());
}

bool TooltipSystem::Render() {
    if (m_Suppressed) return true;
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    ScopedGUIDrawer scope(m_Drawer ? m_Drawer : IGUIDrawer::GetCurrent());
    IGUIDrawer* drawer = IGUIDrawer::GetCurrentIfSet();
    if (!drawer) return true;

    if (m_AutoHeight) {
        m_Height = m_Content ? m_Content->GetHeight(false) : 0;
        // Negative limits are off. The maximum is applied last and wins over a larger minimum.
        if (m_MinHeight >= 0 && m_Height <= m_MinHeight) m_Height = m_MinHeight;
        if (m_MaxHeight >= 0 && m_Height >= m_MaxHeight) m_Height = m_MaxHeight;
    }
    m_X = std::max(m_X, m_MinX);
    m_Y = std::max(m_Y, m_MinY);

    Root* root = Root::Get();
    const s32 screenWidth = root->GetScreenWidth(), screenHeight = root->GetScreenHeight();
    const s32 gapX = drawer->GetTooltipOffsetX(), gapY = drawer->GetTooltipOffsetY();
    s32 left, top;
    if (m_Placement & kTooltipFollowCursor) {
        // With a screen of 1920, x 1800, width 300, gap 8, right offset 16 and minimum 0, 104 is
        // less than 316, so the tooltip flips to the left.
        if (screenWidth - m_CursorOffsetRight - m_X - m_MinX < m_Width + 2 * gapX)
            left = m_X - 2 * gapX - m_Width - m_CursorOffsetLeft;
        else
            left = m_X + m_CursorOffsetRight;
        if (screenHeight - m_Y - m_MinY < m_Height + 2 * gapY) m_Y = screenHeight - m_Height - m_MinY - 2 * gapY;
        top = m_Y;
    } else {
        if (m_Placement & kTooltipCenterX)
            left = m_X - m_Width / 2;
        else if (m_Placement & kTooltipLeft)
            left = m_X - m_Width - gapX;
        else
            left = m_X + gapX;
        if (m_Placement & kTooltipCenterY)
            top = m_Y - m_Height / 2;
        else if (m_Placement & kTooltipAbove)
            top = m_Y - m_Height - gapY;
        else
            top = m_Y + gapY;
    }
    if (m_HasKeepClear) {
        const TextRect& k = m_KeepClear;
        const bool covers = f32(left - gapX) < k.m_Right && f32(left + m_Width + gapX) > k.m_Left &&
                            f32(top - gapY) < k.m_Bottom && f32(top + m_Height + gapY) > k.m_Top;
        if (covers) {
            const s32 below = s32(std::ceil(k.m_Bottom)) + 2 * gapY, above = s32(k.m_Top) - m_Height - 2 * gapY;
            // Below is preferred, and also taken when above would leave the screen. For a control
            // from 500 to 540, height 100, gap 8 and screen 600, below is 556 and ends too low, so
            // 384 is used.
            top = below + m_Height + gapY <= screenHeight || above < 0 ? below : above;
        }
    }
    if (m_Content) {
        m_Content->m_X = left;
        m_Content->m_Y = top;
    }

    const Color color = m_Content ? m_Content->m_Color : drawer->GetColor(kGuiColorTooltip);
    const GfxMatrix saved = Graphics::GetTransform();
    Graphics::TranslateTransform(f32(left), f32(top));
    drawer->DrawTooltipBackground(f32(m_Width), f32(m_Height), color, Alpha());
    Graphics::SetTransform(saved);
    // Runs under the saved transform because the block adds its own position; the frame follows so
    // that it lies over the content.
    RenderContent(f32(top));
    Graphics::TranslateTransform(f32(left), f32(top));
    drawer->DrawTooltipFrame(f32(m_Width), f32(m_Height), color, Alpha());
    Graphics::SetTransform(saved);
    return true;
}

}  // namespace Vek
