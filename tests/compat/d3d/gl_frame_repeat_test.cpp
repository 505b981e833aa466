#include "compat/d3d/gl/gl_frame_repeat.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Clock = GfxFrameRepeat::Clock;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point{} + std::chrono::seconds(100);

// A frame as the renderer makes it: a whole clear, then a draw of value.
void ClearAndDraw(GfxFrameRepeat& r, int value) {
    r.BackBufferCleared(true);
    r.MixValue(value);
    r.BackBufferDrawn(false);
}

// Which of the frames may be left out, presented 16 ms apart.
std::vector<bool> Repeats(GfxFrameRepeat& r, const std::vector<std::function<void(GfxFrameRepeat&)>>& frames,
                          Clock::time_point start = kStart) {
    std::vector<bool> out;
    Clock::time_point t = start;
    for (const auto& frame : frames) {
        frame(r);
        out.push_back(r.EndFrame(7, t, true));
        t += milliseconds(16);
    }
    return out;
}

GfxFrameRepeat On() {
    GfxFrameRepeat r;
    r.EndFrame(0, kStart - milliseconds(16), true);
    return r;
}

TEST(FrameRepeat, TheSamePictureIsPresentedOnce) {
    GfxFrameRepeat r = On();
    auto same = [](GfxFrameRepeat& f) { ClearAndDraw(f, 1); };
    auto other = [](GfxFrameRepeat& f) { ClearAndDraw(f, 2); };
    EXPECT_EQ(Repeats(r, {same, same, same, other, other, same}),
              (std::vector<bool>{false, true, true, false, true, false}));
}

// Frames whose picture depends on what the last one left are always shown.
TEST(FrameRepeat, FramesThatBuildOnTheLastOneAreShown) {
    const std::function<void(GfxFrameRepeat&)> cases[] = {
        [](GfxFrameRepeat& f) { f.BackBufferDrawn(false); },
        [](GfxFrameRepeat& f) {
            f.BackBufferCleared(false);
            f.BackBufferDrawn(false);
        },
        [](GfxFrameRepeat& f) {
            f.BackBufferCleared(true);
            f.BackBufferDrawn(true);
        },
        [](GfxFrameRepeat&) {},
        // Overwriting everything after drawing on the old picture comes too late.
        [](GfxFrameRepeat& f) {
            f.BackBufferDrawn(false);
            f.BackBufferOverwritten(GfxRect{0, 0, 64, 64});
        },
        // A draw that reads beyond what the frame gave values of its own.
        [](GfxFrameRepeat& f) {
            f.BackBufferOverwritten(GfxRect{0, 0, 64, 32});
            const GfxRect reads{10, 30, 20, 40};
            f.BackBufferDrawn(false, &reads);
        },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        GfxFrameRepeat r = On();
        EXPECT_EQ(Repeats(r, {cases[i], cases[i], cases[i]}), (std::vector<bool>{false, false, false})) << i;
    }
    // A partial clear after the whole one is only more work on the picture.
    GfxFrameRepeat r = On();
    auto twoClears = [](GfxFrameRepeat& f) {
        f.BackBufferCleared(true);
        f.BackBufferCleared(false);
    };
    EXPECT_EQ(Repeats(r, {twoClears, twoClears}), (std::vector<bool>{false, true}));
    // Rectangles of the frame's own serve as the clear for what is read
    // inside them, also across two of them; pixels never touched keep the
    // last picture's.
    GfxFrameRepeat o = On();
    auto bands = [](GfxFrameRepeat& f) {
        f.BackBufferOverwritten(GfxRect{0, 0, 64, 32});
        f.BackBufferOverwritten(GfxRect{0, 32, 48, 64});
        const GfxRect reads[] = {{10, 10, 20, 20}, {10, 20, 40, 50}};
        for (const GfxRect& r : reads) f.BackBufferDrawn(false, &r);
    };
    EXPECT_EQ(Repeats(o, {bands, bands}), (std::vector<bool>{false, true}));
}

TEST(FrameRepeat, ForcedFramesTheWindowAndTimeShowAgain) {
    GfxFrameRepeat r = On();
    auto same = [](GfxFrameRepeat& f) { ClearAndDraw(f, 1); };
    auto forced = [](GfxFrameRepeat& f) {
        ClearAndDraw(f, 1);
        f.Force();
    };
    EXPECT_EQ(Repeats(r, {same, same, forced, same}), (std::vector<bool>{false, true, false, true}));

    // Another window size or rectangle is another picture.
    ClearAndDraw(r, 1);
    EXPECT_FALSE(r.EndFrame(8, kStart + milliseconds(100), true));
    ClearAndDraw(r, 1);
    EXPECT_TRUE(r.EndFrame(8, kStart + milliseconds(116), true));

    // The picture is shown again once the longest repeat has passed since it was.
    const Clock::time_point later = kStart + milliseconds(100) + GfxFrameRepeat::kLongestRepeat;
    ClearAndDraw(r, 1);
    EXPECT_TRUE(r.EndFrame(8, later - milliseconds(1), true));
    ClearAndDraw(r, 1);
    EXPECT_FALSE(r.EndFrame(8, later, true));
}

TEST(FrameRepeat, OffEveryFrameIsShown) {
    GfxFrameRepeat r;
    EXPECT_FALSE(r.IsOn());
    for (int i = 0; i < 3; ++i) {
        ClearAndDraw(r, 1);
        EXPECT_FALSE(r.EndFrame(7, kStart + milliseconds(16 * i), false));
    }
    // Turned on, the first frame that it follows is shown, then repeats are left out.
    r.EndFrame(7, kStart + milliseconds(48), true);
    EXPECT_TRUE(r.IsOn());
    auto same = [](GfxFrameRepeat& f) { ClearAndDraw(f, 1); };
    EXPECT_EQ(Repeats(r, {same, same}, kStart + milliseconds(64)), (std::vector<bool>{false, true}));
}

}  // namespace
