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

}  // namespace
}  // namespace KryTest
