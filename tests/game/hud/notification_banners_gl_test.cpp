// The game notice and the level-up notice drawn from the game's packages on
// their lines (400 and 300 above the bottom of a 1080-high screen), over a
// plain green: each banner's text stands wholly on its strip, and the game
// notice leaves the level-up notice's band below it untouched.

#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "game/hud/kry_gui_notifications.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

constexpr u32 kGreen = 0xFF00FF00u;
bool Greenish(u32 c) { return Green(c) > Red(c) + 40 && Green(c) > Blue(c) + 40; }
bool NotPlainGreen(u32 c) { return Green(c) < 240 || Red(c) > 15 || Blue(c) > 15; }
bool Light(u32 c) { return Red(c) + Green(c) + Blue(c) > 450; }
bool Any(u32) { return true; }

class NotificationBannersOnGl : public HudGlTest {
protected:
    std::vector<u32> OnGreen(const std::function<void()>& render) {
        return Draw([&] {
            Vek::Graphics::SetTexture(nullptr);
            Vek::Graphics::DrawRect(0, 0, 1920, 1080, 0, kGreen);
            render();
        });
    }
};

TEST_F(NotificationBannersOnGl, EachTextStandsOnItsStripAndTheGameNoticeKeepsAboveTheLevelUp) {
    Vek::RefPtr<KryGUIGameNotificationWidget> gossip(
        new KryGUIGameNotificationWidget("new_gossip", 960, 680, KryGUIGameNotificationWidget::kGossip));
    gossip->SetSubject(4);
    Vek::RefPtr<KryGUILvlUpNotificationWidget> levelUp(new KryGUILvlUpNotificationWidget("lvlup", 960, 780, 2));
    levelUp->m_HoldTime = 2;
    // Both opened and showing their first text.
    Steps(50, 0.05f, [&](f32 dt) { gossip->UpdateAt(dt, 0, 0, 0); });
    Steps(22, 0.05f, [&](f32 dt) { levelUp->UpdateAt(dt, 0, 0, 0); });
    ASSERT_EQ(gossip->m_State, 1);
    ASSERT_EQ(levelUp->m_State, 1);

    const std::vector<u32> both = OnGreen([&] {
        levelUp->RenderAt(0, 0, 0, 0, nullptr);
        gossip->RenderAt(0, 0, 0, 0, nullptr);
    });
    Keep(both, "notification_banners");
    // The gossip line: right of the portrait, bottom on the line 16 above the
    // banner's centre; it reads light on a dark strip.
    EXPECT_EQ(Count(both, 920, 640, 1080, 664, &Greenish), 0) << "the gossip line off its strip";
    const int line = Count(both, 920, 640, 1080, 664, &Any);
    const int light = Count(both, 920, 640, 1080, 664, &Light);
    EXPECT_GT(light, line / 20) << "the text shows";
    EXPECT_LT(light, line / 2) << "light text on a dark strip";
    // A line too long for its place takes two, clear of the portrait's.
    EXPECT_EQ(Count(both, 855, 616, 917, 664, &Light), 0) << "the text runs into the portrait";
    // The level-up text, centred 26 above its line.
    EXPECT_EQ(Count(both, 880, 738, 1040, 770, &Greenish), 0) << "the level-up text off its strip";

    const std::vector<u32> alone = OnGreen([&] { gossip->RenderAt(0, 0, 0, 0, nullptr); });
    EXPECT_EQ(Count(alone, 660, 714, 1260, 810, &NotPlainGreen), 0) << "the game notice reaches the level-up's band";
}

}  // namespace
