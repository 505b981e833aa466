#pragma once
// The application object: active and idle layers, and one frame per update.

#include "engine/core/object/app_object.h"

namespace Vek {

class Font;
class TooltipSystem;

enum AppGroup : VekGroup {
    kAppActiveLayers = 0,
    kAppIdleLayers = 1,
};

class App : public DynGroupHelper<Object> {
    VEK_DECLARE_CLASS(App)
    explicit App(const VekString& name);
    ~App() override;

    // One frame: update the active layers, present the previous frame, draw
    // this one. Always true.
    bool Update(VekTime dt) override;
    // The cursor layer.
    virtual bool Render(VekTime dt);
    virtual void DrawCursor();
    virtual void SetPadCursorMode(bool on) {}
    virtual bool IsPadCursorMode() { return false; }
    virtual void DrawStatsOverlay(VekTime dt);

    AppObjectGroup m_ActiveLayers;
    AppObjectGroup m_IdleLayers;
    TooltipSystem* m_Tooltips = nullptr;
    // The built-in font of the statistics overlay; null when it cannot be had.
    Font* m_DebugFont = nullptr;
    s32 m_Fps = 0;
    u8 m_StatsOverlay = 0;
    VekString m_StatsText;
    bool m_FrameBegun = false;
};

}  // namespace Vek
