// The level-up banner drawn from the game's packages: it opens from its
// centre on its line, holds, and reports its end.

#include "game/hud/kry_gui_notifications.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class LevelUpBannerOnGl : public HudGlTest {};

TEST_F(LevelUpBannerOnGl, ItOpensOnItsLineHoldsAndEnds) {
    m_Hero->m_Level = 2;
    Vek::RefPtr<KryGUILvlUpNotificationWidget> banner(new KryGUILvlUpNotificationWidget("lvlup", 960, 780, 2));
    banner->m_HoldTime = 2;
    const auto lit = [&](const std::vector<u32>& px, f32 x1, f32 x2) {
        return Count(px, x1, 730, x2, 830, [](u32 c) { return Red(c) + Green(c) + Blue(c) > 200; });
    };
    Steps(2, 0.05f, [&](f32 dt) { banner->UpdateAt(dt, 0, 0, 0); });
    std::vector<u32> px = Draw([&] { banner->RenderAt(0, 0, 0, 0, nullptr); });
    const int opening = lit(px, 560, 1360);
    Steps(20, 0.05f, [&](f32 dt) { banner->UpdateAt(dt, 0, 0, 0); });
    px = Draw([&] { banner->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(px, "level_up_banner");
    const int open = lit(px, 560, 1360);
    EXPECT_GT(open, 500) << "the banner with its text";
    EXPECT_GT(open, opening) << "it opens from its centre";
    // Nothing of it far from its line.
    EXPECT_LT(Count(px, 0, 0, 1920, 500, [](u32 c) { return Red(c) + Green(c) + Blue(c) > 200; }), 50);
    int frames = 0;
    while (banner->m_State != 4 && frames < 400) {
        banner->UpdateAt(0.05f, 0, 0, 0);
        ++frames;
    }
    EXPECT_EQ(banner->m_State, 4) << "finished, for the queue to remove it";
}

}  // namespace
