// The developer's blow that strikes the hero down some seconds into a level.

#include "game/dungeon/dungeon_dev.h"
#include "tests/game/dungeon/level_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace KryTest;

class DevPlayClock : public LevelTest {
protected:
    // The steps (of n, of 0.5 s each) at which a blow fell.
    std::vector<int> Blows(KryDevPlayClock& clock, KryDungeon* level, int n) {
        std::vector<int> at;
        for (int i = 0; i < n; ++i)
            if (clock.Step(level, 0.5f, 2.0f)) at.push_back(i);
        return at;
    }
};

// Two seconds of play into each level, counted from its first drawn frame,
// then every half second: also for a level drawn once before its first
// update, as behind the tips screen, and for the next level entered.
TEST_F(DevPlayClock, StrikesTwoSecondsIntoEachLevelFromItsFirstFrame) {
    KryDevPlayClock clock;
    Vek::RefPtr<KryDungeon> first = MakeLevel(), next = MakeLevel();
    // Updated before its first frame: those steps do not count.
    EXPECT_EQ(Blows(clock, first.Get(), 3), std::vector<int>{});
    first->m_FirstFrameDrawn = true;
    EXPECT_EQ(Blows(clock, first.Get(), 6), (std::vector<int>{3, 4, 5}));
    // Drawn before its first update.
    next->m_FirstFrameDrawn = true;
    EXPECT_EQ(Blows(clock, next.Get(), 5), (std::vector<int>{3, 4}));

    KryDevPlayClock fresh;
    EXPECT_EQ(Blows(fresh, first.Get(), 5), (std::vector<int>{3, 4}));
}

}  // namespace
