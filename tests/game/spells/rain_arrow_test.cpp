// The arrow rain's arrows on the fixture room: their fall onto the point,
// the nearest monster's hit, sticking in the floor and fading, typed arrows'
// light and trail, and the level record.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/spells/kry_rain_arrow.h"
#include "tests/game/spells/spell_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KryTest;

class RainArrows : public SpellTest {
protected:
    KryRainArrowObj* Drop(u8 type, f32 x, f32 y) {
        Vek::RefPtr<KryRainArrowObj> a(new KryRainArrowObj());
        a->Launch(type, x, y);
        if (!m_Dungeon->AddObject(a.Get(), false)) return nullptr;
        return a.Get();
    }
};

// From 1000 above (give or take 200 aside) at 4000 a second: it reaches the
// point in a quarter second or a little more, sticks, fades for 2 s and goes.
TEST_F(RainArrows, AnArrowFallsOntoItsPointSticksAndFades) {
    MakeHero(1, 1, 200);
    KryRainArrowObj* a = Drop(0, 600, 550);
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->m_Y, -450.0f);
    EXPECT_NEAR(std::hypot(a->m_Velocity.m_X, a->m_Velocity.m_Y), 4000.0f, 0.5f);
    EXPECT_GE(a->m_Duration, 0.25f);
    EXPECT_LE(a->m_Duration, std::sqrt(200.0f * 200.0f + 1000.0f * 1000.0f) / 4000.0f + 1e-5f);
    EXPECT_GT(a->m_Angle, 2.5f);
    EXPECT_LT(a->m_Angle, 3.8f) << "pointing down";
    EXPECT_FALSE(a->HasLight()) << "a plain arrow";
    EXPECT_FALSE(a->m_Trail.Get());
    Vek::RefPtr<KryRainArrowObj> hold(a);
    Run(0.3f, 0.01f);
    EXPECT_NEAR(a->m_X, 600.0f, 1.0f);
    EXPECT_NEAR(a->m_Y, 550.0f, 1.0f);
    EXPECT_GE(a->m_Fade, 0.0f);
    EXPECT_TRUE(a->IsInGrid());
    Run(1.9f, 0.05f);
    EXPECT_TRUE(a->IsInGrid());
    Run(0.2f, 0.05f);
    EXPECT_FALSE(a->IsInGrid());
}

// Of two monsters within 50 of the point only the nearer is struck, once,
// and the arrow is gone at once.
TEST_F(RainArrows, TheNearerOfTwoMonstersIsStruckAndTheArrowGoes) {
    MakeHero(1, 1, 200);
    KryMonsterObj* nearer = Place(101, 610, 550);
    KryMonsterObj* farther = Place(101, 640, 550);
    ASSERT_TRUE(nearer && farther);
    const u8 a = nearer->m_Hearts, b = farther->m_Hearts;
    Vek::RefPtr<KryRainArrowObj> arrow(Drop(0, 600, 550));
    ASSERT_TRUE(arrow);
    Run(0.3f, 0.01f);
    EXPECT_FALSE(arrow->IsInGrid());
    EXPECT_TRUE(arrow->m_LandedHit);
    Run(0.5f, 0.02f);
    EXPECT_EQ(nearer->m_Hearts, a - 1);
    EXPECT_EQ(farther->m_Hearts, b);
}

// A fire arrow carries its light; the level record keeps its
// flight and its type.
TEST_F(RainArrows, ATypedArrowCarriesItsLightAndComesBackFromItsRecord) {
    MakeHero(1, 1, 200);
    KryRainArrowObj* a = Drop(1, 600, 550);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->HasLight());
    Frame(0.1f);
    Vek::RefPtr<KryDungeon> loaded = SaveAndLoad();
    ASSERT_TRUE(loaded);
    std::vector<KryRainArrowObj*> got = ObjectsOf<KryRainArrowObj>(loaded.Get());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->m_Type, 1);
    EXPECT_FLOAT_EQ(got[0]->m_FlightTime, a->m_FlightTime);
    EXPECT_FLOAT_EQ(got[0]->m_Angle, a->m_Angle);
    EXPECT_FLOAT_EQ(got[0]->m_Velocity.m_X, a->m_Velocity.m_X);
}

}  // namespace
