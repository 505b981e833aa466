#include "engine/platform/app/app.h"

#include "compat/window/process.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_proto_drawer.h"
#include "engine/gui/tooltip_system.h"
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

    GUIProtoDrawer* drawer = GUIProtoDrawer::Get();
    if (!drawer) drawer = new GUIProtoDrawer();
    IGUIDrawer::Register(drawer);
    IGUIDrawer::SetCurrent(drawer);
    m_Tooltips = new TooltipSystem();
}

App::~App() {
    IGUIDrawer::UnregisterAll();
    delete m_Tooltips;
    m_Tooltips = nullptr;
    ReleaseGroups(true);
}

bool App::Update(VekTime dt) {
    m_ActiveLayers.Update(dt);
    m_FrameBegun = true;
    if (m_ActiveLayers.Size() != 0) m_ActiveLayers.RenderAll(dt);
    if (m_Tooltips && m_Tooltips->IsVisible()) m_Tooltips->Render();
    Render(dt);
    DrawStatsOverlay(dt);
    return true;
}

bool App::Render(VekTime dt) {
    if (!Root::Get()->m_CursorInWindow) return true;
    DrawCursor();
    return true;
}

void App::DrawCursor() {
    InputState& input = Root::Get()->GetInput();
    if (input.m_PadInput && input.m_PadCursorCounter == 0) return;
    UpdateCursorFromSystem();
}

void App::DrawStatsOverlay(VekTime dt) {
    Root* root = Root::Get();
    if (root->GetInput().IsKeyPressed(kVkF11)) m_StatsOverlay = !m_StatsOverlay;
    if (!m_StatsOverlay) return;
    ++g_StatsFrames;
    g_StatsSeconds += dt;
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
}

}  // namespace Vek
