// The level's prizes: the timers of a new and of a loaded level, the
// discovery and collection animations, the state changes kept by the
// character, and the row's geometry.

#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip_system.h"
#include "tests/game/dungeon/level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class LevelPrizes : public LevelTest {
protected:
    LevelPrizes() { m_Game.m_Prizes[0] = {2, 3, 4}; }
    void Run(KryDungeon& d, f32 seconds, f32 step = 0.0625f) {
        for (f32 t = 0; t < seconds - 1e-4f; t += step) d.UpdatePrizes(step);
    }
};

// Three prizes drop in one after another: the first starts after 0.5 s and
// lands one second later.
TEST_F(LevelPrizes, NewLevelIconsDropIn) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->AllocatePrizesTimers(true);
    EXPECT_EQ(d->m_PrizeTimers, (std::vector<f32>{-1.5f, -1.75f, -2.0f}));
    Run(*d, 0.5f);
    EXPECT_EQ(d->m_PrizeTimers[0], -1.0f);
    Run(*d, 1.0f);
    EXPECT_EQ(d->m_PrizeTimers[0], 0.0f);
    EXPECT_EQ(d->m_PrizeTimers[2], -0.5f);
    // Prize icons sit 50 apart around the centre, the clear icon after them.
    EXPECT_EQ(d->GetPrizeIconX(0, 3), 590);
    EXPECT_EQ(d->GetPrizeIconX(2, 3), 690);
    EXPECT_EQ(d->GetClearIconX(3), 745);
    EXPECT_EQ(d->GetClearIconX(0), 640);
    EXPECT_EQ(d->GetPrizeRowY(), 28);
}

// The things left to clear are gathered where they are shown: frames that
// show the clear icon alone do not walk the level for them, the icon's
// tooltip lists them as they are then.
TEST_F(LevelPrizes, TheThingsLeftAreListedWhenTheIconsTipShows) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    AddMonster(*d, 500, 300)->m_Name = "imp";
    m_Game.m_CleanSweep = 1;
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_CursorX = input.m_CursorY = -1000;
    for (int i = 0; i < 3; ++i) d->Update(0.05f);
    EXPECT_TRUE(d->m_ClearHintNames.empty());
    Vek::Root::Get()->m_CursorInWindow = true;
    input.m_CursorX = s32(d->GetClearIconX(d->GetPrizeCount()));
    input.m_CursorY = s32(d->GetPrizeRowY());
    input.m_InputBlocked = 0;
    d->UpdatePrizes(0.05f);
    Vek::Root::Get()->m_CursorInWindow = 0;
    EXPECT_EQ(d->m_ClearHintNames, std::vector<VekString>{"imp"});
}

// A prize's tip shows under the cursor, but not while a window over the
// level blocks the input.
TEST_F(LevelPrizes, APrizesTipWaitsWhileTheInputIsBlocked) {
    Vek::TooltipSystem tips;
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->AllocatePrizesTimers(false);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    Vek::Root::Get()->m_CursorInWindow = true;
    input.m_CursorX = s32(d->GetPrizeIconX(1, d->GetPrizeCount()));
    input.m_CursorY = s32(d->GetPrizeRowY());
    for (const u8 blocked : {1, 0}) {
        input.m_InputBlocked = blocked;
        d->UpdatePrizes(0.05f);
        EXPECT_EQ(tips.m_Content != nullptr, !blocked) << int(blocked);
    }
    Vek::Root::Get()->m_CursorInWindow = 0;
    input.m_InputBlocked = 0;
}

TEST_F(LevelPrizes, DiscoverAndCollect) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->AllocatePrizesTimers(true);
    Run(*d, 1.5f);
    VekTest::LogCapture log;
    d->SetPrizeState(0, 1);
    EXPECT_EQ(m_Game.m_Prizes[0][0], 0x42);
    EXPECT_TRUE(log.Contains("Changing prize 0 state to 1"));
    // Appeared: the flash, then the picture pops in over 0.5 s (capped at 1).
    d->UpdatePrizes(0.05f);
    EXPECT_EQ(d->m_PrizeTimers[0], 0.05f);
    Run(*d, 2.0f);
    EXPECT_EQ(d->m_PrizeTimers[0], 1.0f);
    // The second is discovered while still appearing: no flash, its timer
    // never stops at 0.
    d->SetPrizeState(1, 1);
    Run(*d, 1.0f);
    EXPECT_GT(d->m_PrizeTimers[1], 0.0f);
    // Collected straight from state 0: the timer climbs through 1 to 2.
    d->SetPrizeState(2, 2);
    EXPECT_EQ(m_Game.m_Prizes[0][2], 0x84);
    Run(*d, 3.0f);
    EXPECT_EQ(d->m_PrizeTimers[2], 2.0f);
    // The same state again only warns.
    d->SetPrizeState(2, 2);
    EXPECT_TRUE(log.Contains("Changing prize state with no effect - bad logic!"));
    EXPECT_EQ(m_Game.m_Prizes[0][2], 0x84);
}

// A loaded level starts each timer at its prize's state.
TEST_F(LevelPrizes, LoadedLevelAndNoLevel) {
    m_Game.m_Prizes[0] = {0x02, 0x43, 0x84, 0xC0};
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->AllocatePrizesTimers(false);
    EXPECT_EQ(d->m_PrizeTimers, (std::vector<f32>{0, 1, 2, 3}));
    m_Game.m_LevelNumber = -1;
    Vek::RefPtr<KryDungeon> none = MakeLevel();
    EXPECT_EQ(none->m_LevelID, -2);
    none->AllocatePrizesTimers(true);
    EXPECT_TRUE(none->m_PrizeTimers.empty());
    VekTest::LogCapture log;
    none->SetPrizeState(0, 1);
    EXPECT_FALSE(log.Contains("Changing prize"));
}

}  // namespace
