// The cook's carrot: its flight to the pot, its landing, the waves by kind
// and quest level, the kinds it accepts, its record and a pot that vanishes.

#include "game/objects/kry_cook_pot.h"
#include "game/quests/kry_quest_objects.h"
#include "tests/game/quests/quest_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

namespace KryTest {
namespace {

// Throws carrots at a cook pot on the fixture room and checks the flight, the burst, the wave
// tables and the saved record. The helpers hand back raw pointers to objects the level owns, or
// null when it refuses them. A test that reads a carrot or pot after it may have left the level
// therefore takes its own reference first. Wave composition is static and needs neither pot nor
// flight.
class CookCarrotTest : public QuestTest {
protected:
    KryCookPot* AddPot(f32 x, f32 y) {
        Vek::RefPtr<KryCookPot> pot(new KryCookPot());
        pot->Init(150.0f, false, x, y);
        return m_Dungeon->AddObject(pot.Get(), false) ? pot.Get() : nullptr;
    }
    KryCookCarrotObj* Throw(KryDungObj* pot, u8 kind, f32 x, f32 y) {
        Vek::RefPtr<KryCookCarrotObj> carrot(new KryCookCarrotObj());
        carrot->Launch(pot, kind, x, y);
        return m_Dungeon->AddObject(carrot.Get(), false) ? carrot.Get() : nullptr;
    }
    static s32 Monsters(const std::vector<KryCarrotWavePart>& wave, bool sparks) {
        return std::accumulate(wave.begin(), wave.end(), 0, [sparks](s32 n, const KryCarrotWavePart& p) {
            return n + (p.m_Sparks == sparks ? p.m_Count : 0);
        });
    }
};

TEST_F(CookCarrotTest, TheCarrotArcsToThePotAndBurstsIt) {
    KryCookPot* pot = AddPot(800, 350);
    ASSERT_TRUE(pot);
    // The 50 units in y between throw and pot do not lengthen the flight: at 300 units a second
    // the straight distance of about 602 would take 2.007 seconds, outside the tolerance below.
    KryCookCarrotObj* carrot = Throw(pot, 3, 200, 400);
    ASSERT_TRUE(carrot);
    // 600 units from the throw: two seconds, the arc 360 high.
    EXPECT_NEAR(carrot->m_Duration, 2.0f, 1e-4f);
    EXPECT_NEAR(carrot->m_ArcHeight, 360.0f, 1e-3f);
    EXPECT_EQ(KryCookCarrotObj::Get(), carrot);
    // Landing takes the carrot out of the level, and the loop still reads it afterwards.
    Vek::RefPtr<KryCookCarrotObj> hold(carrot);
    f32 t = 0, peak = 0;
    while (carrot->IsInGrid() && t < 5.0f) {
        Frame(0.01f);
        t += 0.01f;
        // Overwritten each frame, so it ends as the last sample before 0.505, close to mid-flight
        // where the sine is 1.
        if (carrot->m_Progress < 0.505f) peak = carrot->m_ArcHeight * std::sin(3.14159265f * carrot->m_Progress);
    }
    EXPECT_NEAR(t, 2.0f, 0.02f);
    EXPECT_NEAR(peak, 360.0f, 0.5f);
    EXPECT_TRUE(pot->m_Consumed);
}

TEST_F(CookCarrotTest, TheWaveFollowsTheKindAndTheQuestLevel) {
    struct Case {
        u8 m_Kind, m_QuestLevel;
        s32 m_Jumping, m_Sparked;
    };
    // The last two numbers are the monsters that jump out and those summoned by sparks. Kind 5
    // brings none at level 2 but 24 at level 5.
    for (const Case c : {Case{0, 1, 3, 3}, Case{0, 3, 11, 4}, Case{0, 5, 18, 3}, Case{1, 2, 15, 5},
                         Case{2, 1, 0, 3}, Case{2, 5, 13, 5}, Case{3, 3, 0, 12}, Case{4, 2, 0, 0},
                         Case{5, 2, 0, 0}, Case{5, 5, 0, 24}}) {
        SCOPED_TRACE(testing::Message() << int(c.m_Kind) << " at " << int(c.m_QuestLevel));
        const auto wave = KryCookCarrotObj::ComposeWave(c.m_Kind, c.m_QuestLevel);
        EXPECT_EQ(Monsters(wave, false), c.m_Jumping);
        EXPECT_EQ(Monsters(wave, true), c.m_Sparked);
    }
    // Kind 0 at the lowest level: three 606 jump out, three 403 are summoned.
    const auto first = KryCookCarrotObj::ComposeWave(0, 1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].m_Type, 606);
    EXPECT_EQ(first[1].m_Type, 403);
    EXPECT_EQ(first[1].m_LevelTerm, 6);
    // The cook's count may run past the kinds: it is held to them.
    EXPECT_EQ(KryCookCarrotObj::BoundKind(4), 4);
    EXPECT_EQ(KryCookCarrotObj::BoundKind(9), 5);
    // A plain cap would give 5 here; 0 fits the byte read as signed, -2, and held at the lowest
    // kind.
    EXPECT_EQ(KryCookCarrotObj::BoundKind(254), 0);
    EXPECT_FALSE(KryCookCarrotObj::ComposeWave(200, 3).empty());
}

TEST_F(CookCarrotTest, ASavedCarrotFliesOnAndAVanishedPotEndsIt) {
    KryCookPot* pot = AddPot(800, 350);
    KryCookCarrotObj* carrot = Throw(pot, 2, 200, 400);
    ASSERT_TRUE(pot && carrot);
    // Half a second is a quarter of the two-second flight, so the record carries a progress that
    // is neither start nor end.
    Frames(0.01f, 50);
    Vek::RefPtr<KryCookCarrotObj> copy = RoundTrip(carrot);
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_Progress, carrot->m_Progress);
    EXPECT_EQ(copy->m_Kind, 2);
    EXPECT_EQ(copy->m_Pot.Get(), pot);
    EXPECT_FLOAT_EQ(copy->m_Duration, carrot->m_Duration);

    Vek::RefPtr<KryCookCarrotObj> hold(carrot);
    Vek::RefPtr<KryCookPot> potHold(pot);
    m_Dungeon->RemoveObject(pot, 0);
    // About one and a half seconds of flight remain, so leaving the level now cannot be a landing.
    Frames(0.01f, 2);
    EXPECT_FALSE(carrot->IsInGrid());
    EXPECT_FALSE(pot->m_Consumed);
}

}  // namespace
}  // namespace KryTest
