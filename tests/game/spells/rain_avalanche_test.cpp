// Arrow rain, barrage and blind spots, and the falling rocks, on the fixture
// room: counts and rhythms, targets, the impact and the resting rock, and
// their level records.

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/root/random.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/spells/kry_arrow_rain.h"
#include "game/spells/kry_avalanche.h"
#include "game/spells/kry_following_objs.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/spells/spell_level_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

// The casts take the card's state, which is one above its level: state 4 gives a barrage of
// m_Level 3, and state 2 goes with a card slotted at level 1.
class RainTest : public SpellLevelTest {};

TEST_F(RainTest, TheArrowRainsNumbersFollowTheCardsLevel) {
    struct Case {
        u8 m_State;
        s32 m_Count, m_Period;
        f32 m_Interval, m_Chance;
    };
    // "var0" 12 and "var1" 6 of the cards table.
    const Case cases[] = {{2, 12, 10, 5.0f / 12, 0}, {3, 18, 6, 9.0f / 18, 0.5f}, {4, 24, 5, 13.0f / 24, 1.0f}};
    // Counts are 12 + 6 x (state - 2), and the intervals divide 5, 9 and 13 s by the count: state
    // 3 has 18 arrows over 9 s, one each half second.
    for (const Case& c : cases) {
        KryArrowRainCtrlObj* rain = KryCastArrowRain(m_Dungeon.Get(), m_Obj.Get(), c.m_State, 12, 6);
        ASSERT_TRUE(rain);
        EXPECT_EQ(rain->m_ArrowsLeft, c.m_Count) << int(c.m_State);
        EXPECT_EQ(rain->m_AimPeriod, c.m_Period) << int(c.m_State);
        EXPECT_FLOAT_EQ(rain->m_Interval, c.m_Interval);
        EXPECT_FLOAT_EQ(rain->m_KindChance, c.m_Chance);
        // Taken out before any frame runs, so each case reads the values just as the cast set
        // them.
        m_Dungeon->RemoveObject(rain, 0);
    }
}

TEST_F(RainTest, EveryTenthArrowOfALevelOneRainIsAimedAtAListedMonster) {
    ASSERT_TRUE(Slot(KryArrowRainCtrlObj::kArrowRainCard, 1));
    // Placed before the cast, because the rain has its target list as soon as the cast returns.
    KryMonsterObj* m = Place(101, 700, 250, 9);
    // The reference keeps the rain readable after it leaves the level, which the loop condition
    // and the checks below rely on.
    Vek::RefPtr<KryArrowRainCtrlObj> rain(KryCastArrowRain(m_Dungeon.Get(), m_Obj.Get(), 2, 30, 0));
    ASSERT_TRUE(rain);
    ASSERT_EQ(rain->m_AimPeriod, 10);
    ASSERT_EQ(rain->m_Targets.size(), 1u);
    std::vector<s32> aimed;
    s32 spawned = 0;
    // Each frame is shorter than the gap between arrows (30 over 5 s, about 0.167 s), so a drop in
    // m_ArrowsLeft counts as one arrow. The 200 frames make 10 s, a cap in case the rain never
    // ends.
    for (int i = 0; i < 200 && rain->IsInGrid(); ++i) {
        const s32 before = rain->m_ArrowsLeft;
        // Read before the frame to tell the first arrow from an aimed one: both leave the counter
        // at 1, but the first one starts from 0.
        const s32 counter = rain->m_AimCounter;
        Frame(0.05f);
        if (rain->m_ArrowsLeft < before) {
            ++spawned;
            // An aimed arrow resets the counter, which the spawn then makes 1.
            if (rain->m_AimCounter == 1 && counter != 0) aimed.push_back(spawned);
        }
        // It rides along with the hero.
        EXPECT_NEAR(rain->m_X, m_Obj->GetRenderPos().m_X, 0.5f);
    }
    EXPECT_EQ(spawned, 30);
    EXPECT_FALSE(rain->IsInGrid());
    // Ten arrows bring the counter to 10, so the 11th is aimed and leaves it at 1; arrow 20 brings
    // it back to 10 and the 21st is aimed. The next would be the 31st, past the 30 of this rain.
    EXPECT_EQ(aimed, (std::vector<s32>{11, 21}));
    (void)m;
}

TEST_F(RainTest, ABarrageThrowsItsBurstInASecondAndStrikesTheDiscOnce) {
    KryMonsterObj* inside = Place(101, 600, 400, 9);
    // About 335 units from the centre at (600, 400), well outside the disc's 130.
    KryMonsterObj* outside = Place(101, 900, 250, 9);
    Hold(inside);
    Hold(outside);
    Vek::RefPtr<KryBarrageCtrlObj> barrage(KryCastBarrage(m_Dungeon.Get(), m_Obj.Get(), inside, 2, 2));
    ASSERT_TRUE(barrage);
    EXPECT_EQ(barrage->m_LobsLeft, 30);
    EXPECT_FLOAT_EQ(barrage->m_DiscRadius, 130.0f);
    Frames(0.1f, 10);
    // Ten steps of 0.1f need not add up to exactly one second, so one lob may still be due here;
    // the next two frames must throw it.
    EXPECT_LE(barrage->m_LobsLeft, 1);
    Frames(0.1f, 2);
    EXPECT_EQ(barrage->m_LobsLeft, 0);
    // All lobs are out after 1.2 s and still nobody is hurt: the damage comes later, apart from
    // the throws.
    EXPECT_EQ(inside->m_Hearts, 9);
    Frames(0.1f, 11);
    EXPECT_FALSE(barrage->IsInGrid());
    // One strike of 2 takes 9 to 7; a second one would leave 5.
    EXPECT_EQ(inside->m_Hearts, 7);
    EXPECT_EQ(outside->m_Hearts, 9);
}

TEST_F(RainTest, ASavedBarrageKeepsTheSecondCopyOfItsCentre) {
    KryMonsterObj* m = Place(101, 600, 400, 9);
    KryBarrageCtrlObj* barrage = KryCastBarrage(m_Dungeon.Get(), m_Obj.Get(), m, 4, 5);
    Vek::RefPtr<KryBarrageCtrlObj> copy = RoundTrip(barrage);
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_CentreX, 600.0f);
    // State 4 gives 90 lobs and a radius of 190, against 30 and 130 for state 2 in the test above.
    EXPECT_EQ(copy->m_LobsLeft, 90);
    EXPECT_EQ(copy->m_Level, 3);
    EXPECT_EQ(copy->m_Damage, 5);
    EXPECT_FLOAT_EQ(copy->m_DiscRadius, 190.0f);
    EXPECT_EQ(copy->m_Owner.Get(), m_Obj.Get());
    KryArrowRainCtrlObj* rain = KryCastArrowRain(m_Dungeon.Get(), m_Obj.Get(), 3, 12, 6);
    Vek::RefPtr<KryArrowRainCtrlObj> r = RoundTrip(rain);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_ArrowsLeft, 18);
    EXPECT_EQ(r->m_AimPeriod, 6);
    EXPECT_EQ(r->m_Targets.size(), rain->m_Targets.size());
}

// What is checked here is the look, the flags and the lifetime: after 0.3 s of its 0.4 s the spot
// is still there, and the step to 0.41 s ends it clear of any rounding at the limit.
TEST_F(RainTest, ABlindSpotStopsTheWalkingHeroWhileItIsClickedAndGoesAfterItsTime) {
    KryMonsterObj* m = Place(101, 600, 400, 3);
    Vek::RefPtr<KryBlindSpotObj> spot(new KryBlindSpotObj);
    spot->Init(0.4f, m, 600, 400);
    EXPECT_TRUE(spot->m_HierInst);
    EXPECT_EQ(spot->m_Flags, 0x2008C0u);
    ASSERT_TRUE(m_Dungeon->AddObject(spot.Get(), false));
    Frames(0.1f, 3);
    EXPECT_TRUE(spot->IsInGrid());
    Frame(0.11f);
    EXPECT_FALSE(spot->IsInGrid());
}

class RockTest : public SpellLevelTest {
protected:
    void SetUp() override {
        // Runs before the table is swapped, so the rows set below are the ones the tests see.
        SpellLevelTest::SetUp();
        // The monster a broken rock sets free, and the ones a glowing rock calls.
        UseTable(&KryvaneGame::m_MonstersTable, MonstersTable({{101, {}}, {102, {{"hp", "2"}}}, {703, {}}}));
    }
};

TEST_F(RockTest, AGlowingRockFallsHalfASecondThenCrashesWithItsRing) {
    KryMonsterObj* near = Place(101, 650, 300, 9);
    Vek::RefPtr<KryAvalangeObj> rock(new KryAvalangeObj);
    rock->Init(1.0f, false, 2, KryAvalangeObj::kBigRing, false, 600, 300);
    ASSERT_TRUE(m_Dungeon->AddObject(rock.Get(), false));
    EXPECT_EQ(rock->m_State, KryAvalangeObj::kIncoming);
    // The clock starts at minus the delay and counts up: the rock falls from 0 and lands at 0.5.
    // Here 1.1 s brings it to 0.1, falling, and five more frames to 0.6, past the landing.
    EXPECT_FLOAT_EQ(rock->m_Clock, -1.0f);
    EXPECT_TRUE(m_Dungeon->IsForcedActiveObj(rock.Get()));
    Frames(0.1f, 11);
    EXPECT_EQ(rock->m_State, KryAvalangeObj::kFalling);
    Frames(0.1f, 5);
    EXPECT_FALSE(rock->IsInGrid());
    EXPECT_FALSE(ObjectsOf<KryShockwave2Obj>().empty());
    EXPECT_FALSE(ObjectsOf<KryFireWalkerObj>().empty());
    (void)near;
}

TEST_F(RockTest, AQuietRockRestsAndBreaksAfterThreeHitsSettingFreeItsMonster) {
    // A look of three stages for the rock, so that a hit has a figure to shake.
    Vek::RefPtr<Vek::HierHierarchy> look(new Vek::HierHierarchy("props\\avalange.vek"));
    for (u32 d = 0; d < 3; ++d) look->InsertObject(new Vek::HierDirection, Vek::HierHierarchy::kDirectionsGroup, 1);
    look->InsertObject(new Vek::HierBodyPart("rock"), Vek::HierHierarchy::kBodyPartsGroup, 1);
    // Registered before the rock is set up, since the first hit is checked through the rock's
    // figure and its mover.
    ASSERT_NE(Vek::HierarchyManager::Get()->InsertObject(look.Get()), VEK_GROUP_NONE);
    Vek::RefPtr<KryAvalangeObj> rock(new KryAvalangeObj);
    rock->Init(0, true, 3, KryAvalangeObj::kQuiet, false, 600, 250);
    // Even with no delay the clock starts a little below 0, so the rock still comes in before it
    // falls.
    EXPECT_FLOAT_EQ(rock->m_Clock, -0.05f);
    ASSERT_TRUE(m_Dungeon->AddObject(rock.Get(), false));
    // From -0.05 to 0.65, past the landing at 0.5. This rock holds a monster, so it stays lying as
    // a solid object instead of going on impact.
    Frames(0.1f, 7);
    ASSERT_EQ(rock->m_State, KryAvalangeObj::kResting);
    EXPECT_TRUE(rock->m_Flags & kDungObjSolid);
    EXPECT_EQ(rock->m_Sprite, 401);
    // The same record serves all three hits, each moving the rock one stage on: resting to
    // cracked, cracked to broken, broken to gone. The monster appears with the third.
    KryDamageRecord hit{1, 0, 0};
    rock->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0);
    EXPECT_EQ(rock->m_State, KryAvalangeObj::kCracked);
    // The hit's shake ends and leaves the rock where it lies.
    ASSERT_TRUE(rock->m_HierInst);
    ASSERT_TRUE(rock->m_HierInst->GetFirstMover());
    Frames(0.1f, 5);
    EXPECT_EQ(rock->m_HierInst->GetFirstMover(), nullptr);
    rock->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0);
    EXPECT_EQ(rock->m_State, KryAvalangeObj::kBroken);
    EXPECT_EQ(rock->m_Sprite, 403);
    EXPECT_TRUE(ObjectsOf<KryMonsterObj>().empty());
    rock->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0);
    EXPECT_FALSE(rock->IsInGrid());
    ASSERT_EQ(ObjectsOf<KryMonsterObj>().size(), 1u);
    ASSERT_TRUE(ObjectsOf<KryMonsterObj>()[0]->m_TypeData);
    EXPECT_EQ(ObjectsOf<KryMonsterObj>()[0]->m_TypeData->m_TypeId, 703);
}

TEST_F(RockTest, AQuietRockOnTheHeroStunsAndHurtsHimWithoutARing) {
    Vek::RefPtr<KryAvalangeObj> rock(new KryAvalangeObj);
    rock->Init(0.2f, false, 3, KryAvalangeObj::kQuiet, false, m_Obj->m_X, m_Obj->m_Y);
    ASSERT_TRUE(m_Dungeon->AddObject(rock.Get(), false));
    const u16 before = m_Hero->m_HitPoints;
    // From -0.2 to 0.6, past the landing; with no monster inside, the rock is gone after its
    // impact.
    Frames(0.1f, 8);
    EXPECT_FALSE(rock->IsInGrid());
    EXPECT_EQ(m_Hero->m_HitPoints, before - 3);
    EXPECT_TRUE(m_Obj->IsStunned());
    EXPECT_TRUE(ObjectsOf<KryShockwave2Obj>().empty());
}

TEST_F(RockTest, ARockComesBackFromItsRecordKeptActive) {
    Vek::RefPtr<KryAvalangeObj> rock(new KryAvalangeObj);
    rock->Init(2.0f, true, 4, KryAvalangeObj::kSpawner, true, 600, 250);
    ASSERT_TRUE(m_Dungeon->AddObject(rock.Get(), false));
    // Moves the clock off its starting -2, so a copy that merely started over would not match.
    Frame(0.1f);
    // With the original off the list, the last check can be met only by an entry made while the
    // copy was read back.
    m_Dungeon->RemoveForcedActiveObj(rock.Get());
    Vek::RefPtr<KryAvalangeObj> copy = RoundTrip(rock.Get());
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_Clock, rock->m_Clock);
    EXPECT_EQ(copy->m_State, KryAvalangeObj::kIncoming);
    EXPECT_EQ(copy->m_Damage, 4);
    EXPECT_TRUE(copy->m_HoldsMonster);
    EXPECT_TRUE(copy->m_Meteor);
    EXPECT_EQ(copy->m_KindFlags, KryAvalangeObj::kSpawner);
    EXPECT_TRUE(m_Dungeon->IsForcedActiveObj(copy.Get()));
}

TEST_F(RockTest, TheLevelDarkensWhileAMeteorComesIn) {
    KryAvalangeObj rock;
    // The dip goes from 1 down to 0.45 and is over once the rock has landed. It is not a straight
    // ramp: at -0.5 the factor is 1 - 0.55 x 0.7071 = 0.6111, where a straight one would give
    // 0.725.
    const std::pair<f32, f32> cases[] = {{-2.0f, 1.0f}, {-1.0f, 1.0f}, {-0.5f, 0.6111f}, {0.1f, 0.45f}, {0.6f, 1.0f}};
    for (auto [clock, factor] : cases) {
        // The clock is all that the test sets; the rock is neither set up with Init nor put in the
        // level.
        rock.m_Clock = clock;
        EXPECT_NEAR(rock.GetLightFactor(), factor, 1e-3f) << clock;
    }
}

}  // namespace
}  // namespace KryTest
