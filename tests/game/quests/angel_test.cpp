// The angel: its facing by the hero's place, the landing from 50 units into
// the hover, the single flash, and the take-off that fades it out of the level.

#include "game/objects/kry_level_objects.h"
#include "game/quests/kry_quest_objects.h"
#include "tests/game/quests/quest_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

using AngelTest = QuestTest;

TEST_F(AngelTest, TheAngelLandsHoversAndTakesOff) {
    Vek::RefPtr<KryAngelObj> angel(new KryAngelObj());
    angel->Init(250, 300);
    EXPECT_FALSE(angel->m_Flags & kDungObjSerializable);
    // Before landing the wings flap.
    EXPECT_FLOAT_EQ(angel->m_WingTimer, 0.0f);
    ASSERT_TRUE(m_Dungeon->AddObject(angel.Get(), false));
    angel->EnterState(KryAngelObj::kLanding);
    const size_t lights = ObjectsOf<KryLightFXObj>().size();
    EXPECT_EQ(lights, 2u);
    angel->FlashLight(255);
    EXPECT_EQ(ObjectsOf<KryLightFXObj>().size(), lights);

    Frame(0.01f);
    EXPECT_NEAR(angel->m_Height, 50.0f, 1e-3f);
    f32 last = 50.0f;
    while (angel->m_State == KryAngelObj::kLanding) {
        last = angel->m_Height;
        Frame(0.01f);
    }
    EXPECT_NEAR(last, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(angel->m_Height, 0.0f);
    angel->EnterState(KryAngelObj::kTakeOff);
    for (int i = 0; i < 200 && angel->IsInGrid(); ++i) Frame(0.01f);
    EXPECT_FALSE(angel->IsInGrid());
}

// A body of sixteen directions looks along the heading from the angel to the
// hero (right, down to the camera or left); one of three takes the side.
TEST(AngelFacing, TheBodyLooksTowardsTheHero) {
    struct Case {
        f32 m_AngelX, m_PlayerX;
        s32 m_Side;
    };
    for (const Case c : {Case{300, 100, 2}, Case{100, 300, 0}, Case{150, 100, 1}}) {
        SCOPED_TRACE(c.m_AngelX);
        const f32 towardsX = c.m_Side == 1 ? c.m_AngelX : c.m_PlayerX;
        const f32 towardsY = c.m_Side == 1 ? 400.0f : 200.0f;
        EXPECT_EQ(KryAngelObj::FacingDirection(c.m_Side, 16),
                  Kry::GetDirectionSector16(towardsX, towardsY, c.m_AngelX, 200.0f));
        EXPECT_EQ(KryAngelObj::FacingDirection(c.m_Side, 3), c.m_Side);
    }
}

}  // namespace
}  // namespace KryTest
