// The boss bar drawn from the game's packages: its green fill grows as the
// boss loses hearts and passes its stages, and the boss's name stands on
// its plate.

#include "engine/core/root/root.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/hud/kry_boss_bar.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class BossBarOnGl : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        m_Boss = new KryMonsterObj();
        m_Boss->m_BossData = KryMonsterBossData::Alloc();
        m_Boss->m_BossData->m_Stages = {1001, 1002};
        m_Boss->m_BossData->m_StageIndex = 0;
        m_Boss->m_MaxHearts = 4;
        m_Boss->m_Hearts = 4;
        m_Bar = new KryGUIBossBar("bar");
        m_Bar->SetMonster(m_Boss.Get(), false);
        m_Bar->SetPosition({960, 120, 0});
    }
    void TearDown() override {
        m_Bar = nullptr;
        m_Boss = nullptr;
        HudGlTest::TearDown();
    }
    std::vector<u32> Settled() {
        Steps(40, 0.05f, [&](f32 dt) { m_Bar->UpdateAt(dt, 0, 0, 0); });
        return Draw([&] { m_Bar->RenderAt(0, 0, 0, 0, nullptr); });
    }
    // How far the green fill reaches along the bar's middle line, from its
    // left end (0) to its right end (1).
    f32 GreenReach(const std::vector<u32>& px) const {
        const f32 left = 960 - m_Bar->m_Size.m_X / 2, width = m_Bar->m_Size.m_X;
        f32 reach = 0;
        for (f32 x = left; x < left + width; x += 2)
            if (const u32 c = At(px, x, 118); Green(c) > 40 && Green(c) > Red(c) + 40 && Green(c) > Blue(c) + 40)
                reach = (x - left) / width;
        return reach;
    }
    Vek::RefPtr<KryMonsterObj> m_Boss;
    Vek::RefPtr<KryGUIBossBar> m_Bar;
};

TEST_F(BossBarOnGl, TheGreenFillFollowsTheBossThroughItsStages) {
    struct Case {
        s8 stage;
        u8 hearts;
        f32 progress;
    };
    // Two stages and the kill: a third of the bar per stage, half a third
    // given at the start.
    f32 last = 0;
    for (const Case c : {Case{0, 4, 0.5f / 3}, Case{0, 2, 1.0f / 3}, Case{1, 4, 1.5f / 3}, Case{1, 1, 2.25f / 3}}) {
        m_Boss->m_BossData->m_StageIndex = c.stage;
        m_Boss->m_Hearts = c.hearts;
        EXPECT_NEAR(KryGUIBossBar::ProgressOf(m_Boss.Get()), c.progress, 1e-4f);
        const std::vector<u32> px = Settled();
        Keep(px, c.stage == 0 && c.hearts == 4 ? "boss_bar_full" : "boss_bar_hurt");
        const f32 green = GreenReach(px);
        EXPECT_NEAR(green, c.progress, 0.08f) << "stage " << int(c.stage) << ", hearts " << int(c.hearts);
        EXPECT_GT(green, last);
        last = green;
    }
}

TEST_F(BossBarOnGl, TheNameStandsOnThePlate) {
    const std::vector<u32> px = Settled();
    // Light letters over the plate above the fill: the name of the boss's
    // first stage, not a missing key's notice, which is wider.
    EXPECT_EQ(m_Bar->m_Name, Vek::Root::Get()->GetString("boss_1001_name"));
    const int letters = Count(px, 960 - 120, 40, 960 + 120, 70,
                              [](u32 c) { return Red(c) + Green(c) + Blue(c) > 400; });
    EXPECT_GT(letters, 30);
}

}  // namespace
