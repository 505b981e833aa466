/*
 * Draws one frame per Update and ends it at the start of the next one: the active layers are
 * updated, the pending frame is ended, and a new one is filled with layers, tooltips, cursor and
 * statistics, in that order from back to front. m_FrameBegun carries the open frame from one call
 * to the next. The statistics gather in file-level counters, and their text is rebuilt about once
 * a second.
 */
#include "engine/platform/app/app.h"

#include "compat/window/process.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/platform/app/window_system.h"

#include <cstdio>

namespace Vek {

namespace {

void RegisterAppProperties(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Active Layers", 0, kAppActiveLayers, AppObject::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Idle Layers", 0, kAppIdleLayers, AppObject::StaticGetClass()));
}

constexpr u32 kVkF11 = 0x7A;

// Frames and seconds since the overlay's last count.
s32 g_StatsFrames = 0;
f32 g_StatsSeconds = 0;

}  // namespace

VEK_IMPLEMENT_CLASS(App, "App", ClassSpec<App>().ByName().Props(&RegisterAppProperties).Base<Object>())

App::App(const VekString& name) : DynGroupHelper<Object>(name) {
    SetGroupCount(2);
    SetGroup(kAppActiveLayers, &m_ActiveLayers);
    SetGroup(kAppIdleLayers, &m_IdleLayers);
    m_ActiveLayers.m_Flags = kGroupUpdated | kGroupHoldsRefs | kGroupSerialized;
    m_IdleLayers.m_Flags = kGroupUpdated | kGroupHoldsRefs | kGroupSerialized;

    IGUIDrawer::InstallDefaultDrawer();
    m_Tooltips = new TooltipSystem();
    m_DebugFont = FontManager::Get()->GetFont(kDebugFontName, true);
}

// ReleaseGroups has to run here in the body: the base was given the addresses of the two member
// groups, and those members are gone by the time the base destructor starts.
App::~App() {
    IGUIDrawer::UnregisterAll();
    delete m_Tooltips;
    m_Tooltips = nullptr;
    if (m_DebugFont) m_DebugFont->Release();
    m_DebugFont = nullptr;
    ReleaseGroups(true);
}

namespace {

// 2D without effect over the logical screen, identity transform, no clipping.
void SetScreenState() {
    Root* root = Root::Get();
    Graphics::SetRenderMode(Graphics::kRenderMode2D);
    Graphics::SetScreenProjection(ScreenRect{0, 0, root->GetScreenWidth(), root->GetScreenHeight()}, 0.5f);
    Graphics::ResetTransform();
    Graphics::SetClipRect(nullptr);
}

void Quad(f32 x0, f32 y0, u32 c0, f32 x1, f32 y1, u32 c1, f32 x2, f32 y2, u32 c2, f32 x3, f32 y3, u32 c3) {
    BasicVertex q[4];
    q[0].m_X = x0, q[0].m_Y = y0, q[0].m_Color = c0;
    q[1].m_X = x1, q[1].m_Y = y1, q[1].m_Color = c1;
    q[2].m_X = x2, q[2].m_Y = y2, q[2].m_Color = c2;
    q[3].m_X = x3, q[3].m_Y = y3, q[3].m_Color = c3;
    Graphics::AddQuad(q);
}

}  // namespace

// The overlay's top goes back to its default before the layers run, so a KeepStatsOverlayBelow
// call holds for one frame and has to be repeated. When BeginRendering fails, m_FrameBegun stays
// false and the next call skips EndRendering; the layers have still been updated.
bool App::Update(VekTime dt) {
    m_StatsOverlayTop = kStatsOverlayTop;
    m_ActiveLayers.Update(dt);
    if (m_FrameBegun) {
        Graphics::EndRendering();
        m_FrameBegun = false;
    }
    Graphics::BeginFramePostProcess();
    if (!Graphics::BeginRendering()) return true;

    m_FrameBegun = true;
    Graphics::SetRenderMode(Graphics::kRenderMode2D);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    SetScreenState();
    // Black is cleared here only when there are no active layers; otherwise covering the old
    // picture is left to the layers.
    if (m_ActiveLayers.Size() == 0)
        Graphics::Clear(false, 0.0f, 0xFF000000u);
    else
        m_ActiveLayers.RenderAll(dt);
    if (m_Tooltips && m_Tooltips->IsVisible()) m_Tooltips->Render();
    Render(dt);
    DrawStatsOverlay(dt);
    return true;
}

bool App::Render(VekTime dt) {
    if (!Root::Get()->m_CursorInWindow) return true;
    Graphics::ResetDepthState();
    // Layers may have left their own projection, transform or clip rectangle behind, so the screen
    // state is set again.
    SetScreenState();
    DrawCursor();
    return true;
}

void App::DrawCursor() {
    InputState& input = Root::Get()->GetInput();
    if (input.m_PadInput && input.m_PadCursorCounter == 0) return;
    UpdateCursorFromSystem();
    f32 x = f32(input.m_CursorX), y = f32(input.m_CursorY);
    Graphics::SetTexture(nullptr);
    const u32 shadow = 0x80000000u, white = 0xFFFFFFFFu, green = 0xFF00FF00u;
    // The shadow is the arrow moved by (-1, +2) and must be drawn first to lie under it. With the
    // cursor at (100, 50) the arrow's tip is at (100, 50) and the shadow's at (99, 52).
    Quad(x - 1, y + 2, shadow, x + 9, y + 22, shadow, x + 4, y + 22, shadow, x - 1, y + 27, shadow);
    Quad(x, y, white, x + 10, y + 20, green, x + 5, y + 20, green, x, y + 25, green);
}

void App::DrawStatsOverlay(VekTime dt) {
    Root* root = Root::Get();
    // The key is read before the early return, or a hidden overlay could not be switched on again.
    if (root->GetInput().IsKeyPressed(kVkF11)) m_StatsOverlay = !m_StatsOverlay;
    if (!m_StatsOverlay) return;
    ++g_StatsFrames;
    g_StatsSeconds += dt;
    // The rate is the number of frames counted until the sum of dt reaches one second: 48 frames
    // of 0.021 s reach 1.008 and give 48.
    if (g_StatsSeconds >= 1.0f) {
        m_Fps = g_StatsFrames;
        char fps[64];
        if (m_Fps < 30)
            std::snprintf(fps, sizeof(fps), "fps \\^FF0000%d\\^^", m_Fps);
        else if (m_Fps < 55)
            std::snprintf(fps, sizeof(fps), "fps \\^FFFF00%d\\^^", m_Fps);
        else
            std::snprintf(fps, sizeof(fps), "fps %d", m_Fps);
        char text[128];
        std::snprintf(text, sizeof(text), "%s\nmem %d MB", fps, s32(GetProcessResidentBytes() >> 20));
        m_StatsText = text;
        g_StatsFrames = 0;
        g_StatsSeconds = 0;
    }
    if (!m_DebugFont) return;
    m_DebugFont->RenderTextInRect(GetStatsOverlayArea(), 0, kTextAlignRight, m_StatsText.c_str(), Color(0xFFFFFFFFu),
                                  1.2f);
}

TextRect App::GetStatsOverlayArea() const {
    const f32 width = f32(Root::Get()->GetScreenWidth());
    // On a screen 1920 wide with the default top of 5, the box runs from x 1720 to 1915 and from y
    // 5 to 200.
    return TextRect{width - 200, m_StatsOverlayTop, width - 5, m_StatsOverlayTop + 195};
}

}  // namespace Vek
