#pragma once
// The application object: active and idle layers, and one frame per update.

#include "engine/core/object/app_object.h"
#include "engine/graphics/text/font.h"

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
    // Where the statistics figures stand: the top right corner, 200 wide,
    // below the given line for the frame being drawn (a layer that shows
    // something in that corner keeps them clear of it while drawing).
    TextRect GetStatsOverlayArea() const;
    void KeepStatsOverlayBelow(f32 y) {
        if (y > m_StatsOverlayTop) m_StatsOverlayTop = y;
    }

    AppObjectGroup m_ActiveLayers;
    AppObjectGroup m_IdleLayers;
    TooltipSystem* m_Tooltips = nullptr;
    // The built-in font of the statistics overlay; null when it cannot be had.
    Font* m_DebugFont = nullptr;
    s32 m_Fps = 0;
    u8 m_StatsOverlay = 0;
    VekString m_StatsText;
    f32 m_StatsOverlayTop = kStatsOverlayTop;
    static constexpr f32 kStatsOverlayTop = 5;
    bool m_FrameBegun = false;
};

}  // namespace Vek
