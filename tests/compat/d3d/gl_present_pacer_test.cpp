/*
 * Drives the present pacer with made-up time points, so nothing sleeps and the results don't
 * depend on the machine's speed. Each test calls Reset first, then feeds presents through
 * BeforePresent, adds the returned wait to its own clock and checks the gaps between the resulting
 * times.
 */
#include "compat/d3d/gl/gl_present_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = GfxPresentPacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr microseconds k60Hz{16667};

// Presents that the program would make every step from a start, each after
// the wait the pacer asks for: the times they happen.
std::vector<Clock::time_point> Present(GfxPresentPacer& pacer, Clock::time_point start, microseconds step, int count) {
    // The step counts from the delayed present, not from the time asked for. With a 5 ms step at
    // 60 Hz the pacer therefore has to add about 11.67 ms each time.
    std::vector<Clock::time_point> out;
    Clock::time_point t = start;
    for (int i = 0; i < count; ++i) {
        t += pacer.BeforePresent(t);
        out.push_back(t);
        t += step;
    }
    return out;
}

// Needs i >= 1, as it looks back one entry. The cast drops fractions of a microsecond, which is
// why paced gaps are compared with a tolerance of 2.
microseconds Gap(const std::vector<Clock::time_point>& at, size_t i) {
    return std::chrono::duration_cast<microseconds>(at[i] - at[i - 1]);
}

const Clock::time_point kStart = Clock::time_point{} + std::chrono::seconds(100);

TEST(PresentPacer, DriverWithoutIntervalPresentsOncePerRefresh) {
    GfxPresentPacer pacer;
    pacer.Reset(true, 60, true);
    EXPECT_TRUE(pacer.IsPacing());
    auto at = Present(pacer, kStart, milliseconds(5), 10);
    // The first present has no earlier one to keep a distance from, so it must go without a wait.
    EXPECT_EQ(at[0], kStart);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(Gap(at, i).count(), k60Hz.count(), 2) << i;
}

TEST(PresentPacer, FindsADriverThatPresentsTooFast) {
    GfxPresentPacer pacer;
    pacer.Reset(true, 60, false);
    const int probe = GfxPresentPacer::kProbePresents;
    auto at = Present(pacer, kStart, milliseconds(10), probe + 10);
    // While probing, the pacer only watches: the 10 ms gaps pass unchanged.
    for (int i = 1; i <= probe; ++i) EXPECT_EQ(Gap(at, i), milliseconds(10)) << i;
    EXPECT_TRUE(pacer.IsPacing());
    // Neither loop checks the gap at probe + 1, between the watched presents and the paced ones.
    for (size_t i = probe + 2; i < at.size(); ++i) EXPECT_NEAR(Gap(at, i).count(), k60Hz.count(), 2) << i;
}

// A driver that syncs already holds the presents to the refresh rate; slow
// frames are never held back either.
TEST(PresentPacer, LeavesSyncingDriversAndSlowFramesAlone) {
    // 15000 is shorter than the 16667 of a refresh, yet must not count as too fast: the pacer has
    // to allow a driver some deviation.
    const microseconds steps[] = {k60Hz, microseconds(15000), milliseconds(40)};
    for (microseconds step : steps) {
        GfxPresentPacer pacer;
        pacer.Reset(true, 60, false);
        auto at = Present(pacer, kStart, step, 200);
        EXPECT_FALSE(pacer.IsPacing()) << step.count();
        for (size_t i = 1; i < at.size(); ++i) ASSERT_EQ(Gap(at, i), step) << step.count() << " " << i;
    }
}

TEST(PresentPacer, WithoutVerticalSyncNothingWaits) {
    GfxPresentPacer pacer;
    // The first argument being false wins over the third, which turns pacing on in the other
    // tests.
    pacer.Reset(false, 60, true);
    EXPECT_FALSE(pacer.IsPacing());
    auto at = Present(pacer, kStart, milliseconds(1), 100);
    for (size_t i = 1; i < at.size(); ++i) ASSERT_EQ(Gap(at, i), milliseconds(1));
}

// A late present goes at once, and the next slot counts from it.
TEST(PresentPacer, LatePresentRestartsTheSlots) {
    GfxPresentPacer pacer;
    pacer.Reset(true, 60, true);
    EXPECT_EQ(pacer.BeforePresent(kStart), Clock::duration::zero());
    const Clock::time_point late = kStart + milliseconds(50);
    EXPECT_EQ(pacer.BeforePresent(late), Clock::duration::zero());
    // Slots missed during the 50 ms are not made up for: a present 1 ms after the late one waits
    // 16667 - 1000 = 15667 microseconds.
    auto wait = std::chrono::duration_cast<microseconds>(pacer.BeforePresent(late + milliseconds(1)));
    EXPECT_NEAR(wait.count(), (k60Hz - milliseconds(1)).count(), 2);
}

TEST(PresentPacer, PeriodFollowsTheRefreshRate) {
    struct Case {
        int hz;
        // Zero and negative rates fall back to 60 Hz; others give 1000000 / hz, such as 6944 for
        // 144.
        microseconds period;
    } cases[] = {{60, k60Hz}, {0, k60Hz}, {-5, k60Hz}, {144, microseconds(6944)}, {30, microseconds(33333)}};
    for (const Case& c : cases) {
        GfxPresentPacer pacer;
        pacer.Reset(true, c.hz, true);
        EXPECT_NEAR(std::chrono::duration_cast<microseconds>(pacer.Period()).count(), c.period.count(), 1) << c.hz;
    }
}

}  // namespace
