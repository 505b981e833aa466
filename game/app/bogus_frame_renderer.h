#pragma once
// Presents plain frames (black, with the launcher application's overlay on
// top) on a worker thread until it is destroyed, for code that holds the
// main thread in one long step. Constructing it does not start it; while it
// runs, the main thread leaves the renderer alone.

#include "engine/core/root/thread.h"

#include <atomic>

class BogusFrameRenderer : public Vek::Thread {
public:
    BogusFrameRenderer();
    // Stops the loop and joins the thread.
    ~BogusFrameRenderer() override;

    // Milliseconds per frame at a display refresh rate: 1000 / rate, and
    // 1/60 s when the rate is unknown (0, or unreadable) or too high.
    static u32 FrameIntervalFor(u32 refreshRate);

    std::atomic<bool> m_Stop{false};
    u32 m_FrameInterval = 16;

protected:
    void Run() override;
};
