/*
 * Keeps the screen alive from a second thread, which draws a cleared frame and the launcher
 * application over it until told to stop. The constructor derives the frame interval from the
 * display, Run paces itself by it, and the destructor ends the loop. The stop flag is atomic
 * because both threads use it.
 */
#include "game/app/bogus_frame_renderer.h"

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "launcher/core/lum_app.h"

#include <chrono>
#include <thread>

using Vek::Root;

BogusFrameRenderer::BogusFrameRenderer() {
    Root::Get()->Log(Vek::kLogInfo, "BogusFrameRenderer -> Started");
    m_FrameInterval = FrameIntervalFor(Vek::Graphics::GetRefreshRate());
}

BogusFrameRenderer::~BogusFrameRenderer() {
    // The flag must be set before joining, or Join would wait for a loop that has no reason to
    // end.
    m_Stop = true;
    Join();
}

u32 BogusFrameRenderer::FrameIntervalFor(u32 refreshRate) {
    // An unreadable rate comes as all bits set; any interval of 0 would spin.
    if (refreshRate == 0 || refreshRate > 1000) return 1000 / 60;
    // Whole milliseconds, rounded down: 144 gives 6, and 1000, the highest rate let through, gives
    // 1.
    return 1000 / refreshRate;
}

void BogusFrameRenderer::Run() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    s32 frames = 0;
    Root* root = Root::Get();
    while (!m_Stop.load()) {
        ++frames;
        if (Vek::Graphics::BeginRendering()) {
            Vek::Graphics::SetRenderMode(Vek::Graphics::kRenderMode2D);
            Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
            Vek::Graphics::SetScreenProjection(Vek::ScreenRect{0, 0, root->GetScreenWidth(), root->GetScreenHeight()},
                                               0.5f);
            Vek::Graphics::ResetTransform();
            Vek::Graphics::SetClipRect(nullptr);
            Vek::Graphics::Clear(false, 0.0f, 0xFF000000u);
            if (LumApp* app = LumApp::Get()) app->Render(0);
            Vek::Graphics::EndRendering();
        }
        // Checked again so that a stop during drawing does not wait out another interval.
        if (m_Stop.load()) break;
        // Paced by the interval: the next frame waits for its turn.
        const Clock::time_point due = start + std::chrono::milliseconds(u64(frames) * m_FrameInterval);
        // Due times count from the start, so delays do not add up: at 16 ms, frame 10 is due at
        // 160 ms. Late frames follow without sleeping until caught up.
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    root->Log(Vek::kLogInfo, "BogusFrameRenderer -> Ended (%d)", frames);
}
