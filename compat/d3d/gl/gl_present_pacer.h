#pragma once
// Vertical sync where the driver leaves it out. Software renderers and
// virtual displays take the swap interval and still present at once; then
// each present waits for its refresh slot, so the program presents no more
// often than the display refreshes, as with a real vertical sync.

#include <chrono>

class GfxPresentPacer {
public:
    using Clock = std::chrono::steady_clock;

    // A new presentation mode. A refresh rate of 0 or less counts as 60 Hz.
    // ignoresInterval: the driver said that it does not take the interval;
    // otherwise the pacer finds out from how fast the presents come.
    void Reset(bool vsync, int refreshHz, bool ignoresInterval);
    // Called just before a present at now: how long to wait before it.
    Clock::duration BeforePresent(Clock::time_point now);
    bool IsPacing() const { return m_Pacing; }
    Clock::duration Period() const { return m_Period; }

    // Presents counted before the pacer judges the driver.
    static constexpr int kProbePresents = 30;

private:
    bool m_VSync = false;
    bool m_Pacing = false;
    Clock::duration m_Period{};
    Clock::time_point m_Last{};
    Clock::time_point m_ProbeStart{};
    int m_ProbeCount = 0;
};
