// A stolen card on the fixture level: a single card flies its arc in a
// second, lands (the arena wall locks once more) and is taken back by
// walking near it, its card no longer stolen, a ring of guard sparks called
// round the spot; a whirlwind card waits its delay, spirals above the hero
// and flies to a landing spot kept clear of every other stolen card; the
// guard counts by game kind; the record keeps the card and refuses a card
// the character does not have.

#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_stolen_card.h"
#include "tests/game/objects/objects_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace KryTest {
namespace {

class StolenCards : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        UseTable(&KryvaneGame::m_CardsTable, CardsTable({{"49", "KryBloodyArmorCard", "Armour", "0", "1", "0", "0", "0",
                                                          "0", "0", "0", "1", "1", "1", "0", "1", "0.5", "0", "0"}}));
    }
    void TearDown() override {
        if (m_Hero) m_Hero->ResetCardsAndSlots();
        ObjectsTest::TearDown();
    }
    // The hero's card of the id with a variant at level 1 (State 2), stolen.
    IKryCard* StolenCard(u32 id) {
        IKryCard* card = m_Hero->GetCardById(id);
        if (!card) card = m_Hero->CreateCard(id);
        if (!card) return nullptr;
        if (card->GetCurrentVariantIndex() < 0) card->CreateRandomVariant(0, 2, Vek::GetRandomEngine());
        card->SetStolen(true);
        return card;
    }
    KryStolenCardObj* Card(u8 mode, f32 delay, Vek::Point2D_f32 from, Vek::Point2D_f32 to, u16 id) {
        auto* card = new KryStolenCardObj();
        card->Init(delay, mode, from.m_X, from.m_Y, to.m_X, to.m_Y);
        card->m_CardId = id;
        return Add(card);
    }
    s32 ClearCount() { return KryDungeonGame::Get().GetCleanSweepCounter(); }
    static f32 Distance(Vek::Point2D_f32 a, Vek::Point2D_f32 b) { return std::hypot(a.m_X - b.m_X, a.m_Y - b.m_Y); }
};

TEST_F(StolenCards, ASingleCardFliesLandsAndIsTakenBackByWalkingNearIt) {
    IKryCard* stolen = StolenCard(49);
    ASSERT_TRUE(stolen);
    Vek::RefPtr<KryPopeWallObj> wall(Add(new KryPopeWallObj()));
    wall->SetPos(100, 100);
    KryDungeonGame::Get().SetCleanSweepCounter(0);
    const Vek::Point2D_f32 from = m_Obj->GetPos(), to{from.m_X + 300, from.m_Y};
    Vek::RefPtr<KryStolenCardObj> card(Card(KryStolenCardObj::kSingle, 0, from, to, stolen->GetCardId()));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->m_Flags, KryStolenCardObj::kFlags);
    EXPECT_TRUE(card->HasLight());
    EXPECT_EQ(ClearCount(), 1);
    // Half way through the second it is half way and up in the air.
    Step(card.Get(), 0.05f, 10);
    EXPECT_NEAR(card->m_X, from.m_X + 150, 1.0f);
    EXPECT_GT(card->m_Height, 0.0f);
    EXPECT_FALSE(card->m_Landed);
    EXPECT_EQ(wall->m_LockCount, 0);
    Step(card.Get(), 0.05f, 11);
    ASSERT_TRUE(card->m_Landed);
    EXPECT_FLOAT_EQ(card->m_X, to.m_X);
    EXPECT_FLOAT_EQ(card->m_Height, 0.0f);
    EXPECT_EQ(wall->m_LockCount, 1);
    EXPECT_TRUE(card->IsInGrid());

    // The hero 59 units away takes it back.
    m_Dungeon->MoveObject(m_Obj.Get(), to.m_X - 59 - m_Obj->m_X, 0);
    Step(card.Get(), 0.05f, 1);
    EXPECT_FALSE(card->IsInGrid());
    EXPECT_FALSE(stolen->IsStolen());
    EXPECT_EQ(wall->m_LockCount, 0);
    EXPECT_FALSE(All<KrySparkSummonObj>().empty());
}

TEST_F(StolenCards, AWhirlwindCardSpiralsAboveTheHeroThenLandsClearOfTheOtherCards) {
    // A long way out of the room, so that spots 800 away from the hero exist.
    m_Dungeon->AddPathSegment(1000, 400, 3000, 400);
    m_Dungeon->MoveObject(m_Obj.Get(), 600 - m_Obj->m_X, 400 - m_Obj->m_Y);
    // The only other card lies at 2200: with spacing 400 the spot is never
    // within 400 of it, though it is the last card of the level's list.
    Vek::RefPtr<KryStolenCardObj> other(Card(KryStolenCardObj::kSingle, 0, {2200, 400}, {2200, 400}, 0));
    ASSERT_TRUE(other);
    Vek::RefPtr<KryStolenCardObj> card(Card(KryStolenCardObj::kWhirlwind, -0.2f, m_Obj->GetPos(), {0, 0}, 0));
    ASSERT_TRUE(card);
    Step(card.Get(), 0.05f, 3);
    EXPECT_LT(card->m_Timer, 0.0f);
    EXPECT_FLOAT_EQ(card->m_Offset.m_X, 0.0f);
    Step(card.Get(), 0.05f, 30);
    // Rising above the hero's place, one unit before or behind him.
    EXPECT_LT(card->m_Offset.m_Y, -100.0f);
    EXPECT_NEAR(card->m_X, m_Obj->m_X, 0.01f);
    EXPECT_NEAR(std::fabs(card->m_Y - m_Obj->m_Y), 1.0f, 0.01f);
    EXPECT_FALSE(card->m_Placed);
    Step(card.Get(), 0.05f, 22);
    ASSERT_TRUE(card->m_Placed);
    EXPECT_TRUE(card->m_Flags & kDungObjRenderFront);
    EXPECT_FALSE(card->m_Flags & kDungObjRenderMain);
    const Vek::Point2D_f32 spot = card->m_Target;
    EXPECT_GE(Distance(spot, m_Obj->GetPos()), 800.0f);
    EXPECT_GE(Distance(spot, other->m_Target), 400.0f);
    Step(card.Get(), 0.05f, 30);
    ASSERT_TRUE(card->m_Landed);
    EXPECT_FLOAT_EQ(card->m_X, spot.m_X);
    EXPECT_FLOAT_EQ(card->m_Offset.m_Y, 0.0f);
    EXPECT_TRUE(card->m_Flags & kDungObjRenderMain);

    for (int i = 0; i < 12; ++i) {
        const Vek::Point2D_f32 p = card->ChooseLandingSpot(m_Dungeon.Get());
        EXPECT_GE(Distance(p, other->m_Target), 400.0f) << i;
    }
}

TEST_F(StolenCards, CardsLaidNearTheHeroLieOnHisPathClearOfWallsAndOfEachOther) {
    // The hero stands by the room's west wall: a ring round him reaches
    // through it, the spots do not.
    const Vek::Point2D_f32 hero = m_Obj->GetPos();
    std::vector<Vek::Point2D_f32> spots;
    for (u32 i = 0; i < 4; ++i) {
        Vek::Point2D_f32 p;
        ASSERT_TRUE(KryStolenCardObj::FindSpotNear(m_Dungeon.Get(), hero, i, p)) << i;
        EXPECT_TRUE(m_Dungeon->IsPointOnFloor(p.m_X, p.m_Y)) << i;
        EXPECT_FALSE(m_Dungeon->TestWallsInRadius(p.m_X, p.m_Y, 30.0f)) << i;
        EXPECT_LT(m_Dungeon->GetNearestPathPoint(p.m_X, p.m_Y), 1.0f) << i;
        EXPECT_GT(Distance(p, hero), 150.0f) << i;
        EXPECT_LE(Distance(p, hero), 700.0f) << i;
        for (const Vek::Point2D_f32& q : spots) EXPECT_GE(Distance(p, q), 100.0f) << i;
        spots.push_back(p);
        ASSERT_TRUE(Card(KryStolenCardObj::kSingle, 0, hero, p, 0));
    }
    // A level without a path has no spot to give.
    m_Dungeon->m_PathNodes.clear();
    Vek::Point2D_f32 p;
    EXPECT_FALSE(KryStolenCardObj::FindSpotNear(m_Dungeon.Get(), hero, 0, p));
}

TEST_F(StolenCards, TheLastCardBackCallsMoreGuards) {
    struct Case {
        u32 kind;
        f32 share;
        bool allBack;
        u32 guards;
    };
    for (const Case& c : {Case{0, 0.5f, false, 3}, Case{0, 1.0f, true, 8}, Case{1, 0.0f, false, 2},
                          Case{2, 0.5f, false, 5}, Case{2, 1.0f, true, 13}, Case{3, 0.5f, false, 7},
                          Case{3, 1.0f, true, 16}, Case{4, 0.25f, false, 6}, Case{5, 1.0f, true, 18}})
        EXPECT_EQ(KryStolenCardObj::GuardCount(c.kind, c.share, c.allBack), c.guards) << c.kind << " " << c.share;
}

TEST_F(StolenCards, ACardOfAnotherIdGivesNothingBackAndItsRecordIsRefused) {
    IKryCard* stolen = StolenCard(49);
    ASSERT_TRUE(stolen);
    const Vek::Point2D_f32 at{m_Obj->m_X + 300, m_Obj->m_Y};
    Vek::RefPtr<KryStolenCardObj> card(Card(KryStolenCardObj::kSingle, 0, at, at, stolen->GetCardId()));
    Step(card.Get(), 0.05f, 21);
    ASSERT_TRUE(card->m_Landed);
    Vek::RefPtr<KryStolenCardObj> copy = CopyByRecord(card.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_CardId, stolen->GetCardId());
    EXPECT_TRUE(copy->m_Landed);
    EXPECT_FLOAT_EQ(copy->m_X, card->m_X);

    card->m_CardId = 250;
    EXPECT_FALSE(CopyByRecord(card.Get()));
    // Taken back, the unknown card gives nothing and harms nothing.
    card->Collect(m_Dungeon.Get());
    EXPECT_TRUE(stolen->IsStolen());
}

}  // namespace
}  // namespace KryTest
