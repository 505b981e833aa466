// Lobbed objects and the lob throw controller on the fixture room with the
// real hero: flight times, what each kind leaves where it lands, hits on the
// hero, bombs, and the controller's throws spread over its time.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_fire_obj.h"
#include "game/spells/kry_lob_obj.h"
#include "game/spells/kry_spell_objects.h"
#include "game/spells/kry_spell_support.h"
#include "tests/game/spells/spell_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class Lobs : public SpellTest {
protected:
    KryLobObj* Throw(u8 kind, Vek::Point2D_f32 from, Vek::Point2D_f32 to, u8 damage = 1, bool isPlayer = false) {
        Vek::RefPtr<KryLobObj> lob(new KryLobObj());
        lob->ThrowToPosition(kind, damage, isPlayer, nullptr, true, from, to);
        if (!m_Dungeon->AddObject(lob.Get(), false)) return nullptr;
        m_Held.push_back(lob);
        return lob.Get();
    }
    void TearDown() override {
        m_Held.clear();
        SpellTest::TearDown();
    }
    std::vector<Vek::RefPtr<KryLobObj>> m_Held;
};

// The flight lasts the distance over the kind's speed, the thrower's lob
// starts at it (moved by the aim offset) and marks its landing point.
TEST_F(Lobs, TheFlightTimeIsTheDistanceOverTheKindsSpeed) {
    MakeHero(0, 1, 200);
    KryMonsterObj* thrower = Place(101, 400, 400);
    struct Case {
        u8 m_Kind;
        f32 m_Speed;
    };
    for (const Case& c : {Case{KryLobObj::kSpear, 500}, Case{KryLobObj::kFireBomb, 370},
                          Case{KryLobObj::kElectricTrapSeed, 900}, Case{KryLobObj::kWebLob, 500}}) {
        Vek::RefPtr<KryLobObj> lob(new KryLobObj());
        lob->ThrowFromMonster(thrower, c.m_Kind, 1, false, nullptr, {0, -30}, {400 + 3 * 100, 370 + 4 * 100});
        EXPECT_FLOAT_EQ(lob->m_X, 400.0f);
        EXPECT_FLOAT_EQ(lob->m_Y, 370.0f);
        EXPECT_FLOAT_EQ(lob->m_Distance, 500.0f);
        EXPECT_FLOAT_EQ(lob->m_FlightTime, 500.0f / c.m_Speed) << int(c.m_Kind);
        EXPECT_EQ(lob->GetOwner(), thrower);
    }
    EXPECT_GE(Count("KryTargetMarkerObj"), 4u);
}

// Where a lob lands: a web lob leaves a web, a trap seed a trap and goes the
// frame it lands, a spear lies and fades over two seconds.
TEST_F(Lobs, WhatEachKindLeavesWhereItLands) {
    MakeHero(0, 1, 200);
    KryLobObj* web = Throw(KryLobObj::kWebLob, {400, 400}, {700, 400});
    KryLobObj* seed = Throw(KryLobObj::kElementalTrapSeed, {400, 300}, {850, 300});
    KryLobObj* spear = Throw(KryLobObj::kSpear, {400, 500}, {650, 500});
    Run(0.5f, 0.05f);
    EXPECT_GE(spear->m_Fade, 0.0f);
    EXPECT_LT(spear->m_Fade, 0.1f);
    Run(0.2f, 0.05f);
    ASSERT_EQ(ObjectsOf<KrySpiderWebObj>().size(), 1u);
    EXPECT_FLOAT_EQ(ObjectsOf<KrySpiderWebObj>()[0]->m_X, 700.0f);
    const std::vector<KryTrapObj*> traps = ObjectsOf<KryTrapObj>();
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_EQ(traps[0]->m_Kind, 1);
    EXPECT_FALSE(seed->IsInGrid()) << "a seed goes the frame it lands";
    EXPECT_TRUE(spear->IsInGrid());
    Run(1.9f, 0.05f);
    EXPECT_FALSE(web->IsInGrid()) << "a landed web lob is gone after a second";
    EXPECT_FALSE(spear->IsInGrid()) << "a lying spear fades out in two seconds";
    // A second seed onto the trap's spot is merged into it.
    Throw(KryLobObj::kElementalTrapSeed, {400, 300}, {850, 300});
    Run(0.6f, 0.05f);
    EXPECT_EQ(ObjectsOf<KryTrapObj>().size(), 1u);
}

// Of the spears only the fire spear may leave fire on the floor, by half the
// "melee_arrow_fire_chance" percent.
TEST_F(Lobs, OnlyTheFireSpearLeavesFire) {
    UseTable(&KryvaneGame::m_FreeplayGlobalsTable,
             CsvTable({"Label", "a", "b", "c", "d"}, {{"melee_arrow_fire_chance", "200", "200", "200", "200"}}));
    MakeHero(0, 1, 200);
    for (u8 kind : {KryLobObj::kSpear, KryLobObj::kIceSpear, KryLobObj::kPoisonSpear, KryLobObj::kFireSpear}) {
        Throw(kind, {400, 300 + 30.0f * kind}, {800, 300 + 30.0f * kind});
        Run(1.0f, 0.05f);
        EXPECT_EQ(Count("KryFireObj"), kind == KryLobObj::kFireSpear ? 1u : 0u) << int(kind);
    }
}

// A spear landing on the hero hurts her and fades quickly; with a ready
// shield card that blocks, it is gone at once and she is not hurt.
TEST_F(Lobs, ASpearOnTheHeroHitsUnlessTheShieldBlocks) {
    MakeHero(0, 1, 600);
    const u16 health = m_Hero->m_HitPoints;
    KryLobObj* spear = Throw(KryLobObj::kSpear, {300, 400}, {600, 400}, 2);
    Run(0.65f, 0.05f);
    EXPECT_EQ(m_Hero->m_HitPoints, health - 2);
    EXPECT_GE(spear->m_Fade, 0.65f);
    SlotCard(3, 4);
    s32 blocked = 0;
    for (s32 i = 0; i < 20; ++i) {
        const u16 before = m_Hero->m_HitPoints;
        m_Hero->m_HitPoints = 10;
        KryLobObj* next = Throw(KryLobObj::kSpear, {300, 400}, {600, 400}, 1);
        Run(0.65f, 0.05f);
        if (m_Hero->m_HitPoints == 10) {
            ++blocked;
            EXPECT_FALSE(next->IsInGrid());
        }
        (void)before;
    }
    EXPECT_GT(blocked, 8) << "level 3 blocks 70 of 100";
    EXPECT_LT(blocked, 20);
}

// A spore sack hatches a spider where it lands, marked as passed on by a
// spore when the sack was.
TEST_F(Lobs, ASporeSackHatchesASpider) {
    MakeHero(0, 1, 200);
    KryMonsterObj* thrower = Place(101, 400, 400);
    Vek::RefPtr<KryLobObj> sack(new KryLobObj());
    sack->ThrowFromMonster(thrower, KryLobObj::kSporeSack, 1, false, nullptr, {0, 0}, {750, 450});
    sack->SetMarked(true);
    ASSERT_TRUE(m_Dungeon->AddObject(sack.Get(), false));
    Run(1.5f, 0.05f);
    EXPECT_FALSE(sack->IsInGrid());
    KryMonsterObj* spider = nullptr;
    for (KryMonsterObj* m : ObjectsOf<KryMonsterObj>())
        if (m != thrower) spider = m;
    ASSERT_TRUE(spider);
    EXPECT_EQ(spider->m_TypeData->m_TypeId, 609);
    EXPECT_TRUE(spider->m_Status & kMnstPassedOn);
    EXPECT_NEAR(spider->m_X, 750.0f, 0.5f);
}

// A bomb explodes where it lands, gone in the same update; with its count of
// further bombs and a sure chance it throws one more of its kind.
TEST_F(Lobs, ABombExplodesAndMayThrowOneMore) {
    MakeHero(0, 1, 200);
    KryLobObj* bomb = Throw(KryLobObj::kFireBomb, {400, 400}, {700, 400}, 1, true);
    bomb->SetTag(1);
    KrySpells::Values().m_BombFollowUpChance[0] = 1.0f;
    for (s32 i = 0; i < 200 && bomb->m_Elapsed < bomb->m_FlightTime - 1e-4f; ++i) Frame(0.01f);
    EXPECT_FALSE(bomb->IsInGrid());
    EXPECT_EQ(bomb->m_Extra, 0);
    std::vector<KryLobObj*> lobs = ObjectsOf<KryLobObj>();
    ASSERT_EQ(lobs.size(), 1u);
    EXPECT_EQ(lobs[0]->m_Kind, KryLobObj::kFireBomb);
    EXPECT_EQ(lobs[0]->m_Extra, 0);
    EXPECT_GE(Count("KryShockwave2Obj"), 1u);
    KrySpells::Values().m_BombFollowUpChance[0] = 0;
}

// Without the bomb's card a fire bomb sets fire where it lands at three in
// ten, so of twenty some leave fire there; poison bombs leave none. Each
// landing is looked at as it comes: a fire burns out after a while, so the
// last bomb's moment alone would depend on how the draws fell.
TEST_F(Lobs, FireBombsLeaveFireOnTheFloor) {
    MakeHero(0, 1, 200);
    for (const u8 kind : {KryLobObj::kPoisonBomb, KryLobObj::kFireBomb}) {
        u32 landingsWithFire = 0;
        for (s32 i = 0; i < 20; ++i) {
            KryLobObj* bomb = Throw(kind, {400, 400}, {600.0f + 5.0f * f32(i), 400}, 1, true);
            ASSERT_TRUE(bomb);
            for (s32 j = 0; j < 200 && bomb->IsInGrid(); ++j) Frame(0.01f);
            const std::vector<KryFireObj*> fires = ObjectsOf<KryFireObj>();
            if (fires.empty()) continue;
            ++landingsWithFire;
            EXPECT_NEAR(fires[0]->m_Y, 400.0f, 1.0f);
            EXPECT_GE(fires[0]->m_X, 599.0f);
            EXPECT_LE(fires[0]->m_X, 696.0f);
        }
        if (kind == KryLobObj::kPoisonBomb)
            EXPECT_EQ(landingsWithFire, 0u);
        else
            EXPECT_GE(landingsWithFire, 1u) << "no fire bomb of twenty set fire where it landed";
    }
}

// The level record keeps a flying lob's flight.
TEST_F(Lobs, ASavedLevelKeepsAFlyingLob) {
    MakeHero(0, 1, 200);
    KryMonsterObj* thrower = Place(101, 400, 400);
    Vek::RefPtr<KryLobObj> lob(new KryLobObj());
    lob->ThrowFromMonster(thrower, KryLobObj::kPoisonSpear, 3, false, nullptr, {0, 0}, {800, 500});
    ASSERT_TRUE(m_Dungeon->AddObject(lob.Get(), false));
    Run(0.2f, 0.05f);
    Vek::RefPtr<KryDungeon> loaded = SaveAndLoad();
    ASSERT_TRUE(loaded);
    std::vector<KryLobObj*> got = ObjectsOf<KryLobObj>(loaded.Get());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->m_Kind, KryLobObj::kPoisonSpear);
    EXPECT_EQ(got[0]->m_Damage, 3);
    EXPECT_FLOAT_EQ(got[0]->m_Elapsed, lob->m_Elapsed);
    EXPECT_FLOAT_EQ(got[0]->m_FlightTime, lob->m_FlightTime);
    EXPECT_FLOAT_EQ(got[0]->m_Angle, lob->m_Angle);
    ASSERT_TRUE(got[0]->m_ThrowerType);
    EXPECT_EQ(got[0]->m_ThrowerType->m_TypeId, 101);
    EXPECT_TRUE(got[0]->GetOwner());
    loaded->ClearAllObjects();
    loaded->m_Player = nullptr;
    KryDungeonBase::SetCurrent(m_Dungeon.Get());
}

class LobThrower : public Lobs {
protected:
    Vek::RefPtr<KryLobObjThrowCtrl> Controller(u32 kind, s32 total, f32 duration) {
        Vek::RefPtr<KryLobObjThrowCtrl> c(new KryLobObjThrowCtrl());
        c->m_Params.m_Kind = kind;
        c->m_Params.m_Start = {600, 400};
        c->m_Total = total;
        c->m_Duration = duration;
        c->m_MinRadius = 100;
        c->m_MaxRadius = 250;
        c->m_EvenAngles = 1;
        c->m_RemoveWhenDone = true;
        c->m_Center = {600, 400};
        c->SetPos(600, 400);
        return c;
    }
};

// Seven icicles over 0.75 s: the first at once, the others at k x 0.125 s;
// with no time all are due in the first update.
TEST_F(LobThrower, ThrowsAreSpreadOverTheTime) {
    MakeHero(0, 1, 200);
    Vek::RefPtr<KryLobObjThrowCtrl> c = Controller(KryLobObj::kIcicle, 7, 0.75f);
    ASSERT_TRUE(m_Dungeon->AddObject(c.Get(), false));
    std::vector<s32> thrown;
    for (s32 i = 0; i < 7; ++i) {
        Frame(i == 0 ? 0.001f : 0.125f);
        thrown.push_back(c->m_Thrown);
    }
    EXPECT_EQ(thrown, (std::vector<s32>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(c->IsInGrid()) << "removed once all are thrown";
    Vek::RefPtr<KryLobObjThrowCtrl> now = Controller(KryLobObj::kSpear, 5, 0);
    ASSERT_TRUE(m_Dungeon->AddObject(now.Get(), false));
    Frame(0.01f);
    EXPECT_EQ(now->m_Thrown, 5);
    EXPECT_FALSE(now->IsInGrid());
}

// On a floor with no room for the spots every throw fails twice (even, then
// random angle), is logged and counted, and the controller still finishes.
TEST_F(LobThrower, AThrowWithoutRoomIsCountedAndLogged) {
    MakeHero(0, 1, 200);
    VekTest::LogCapture log;
    Vek::RefPtr<KryLobObjThrowCtrl> c = Controller(KryLobObj::kSpear, 3, 0);
    c->m_Center = {5000, 5000};
    ASSERT_TRUE(m_Dungeon->AddObject(c.Get(), false));
    Frame(0.01f);
    EXPECT_EQ(c->m_Thrown, 3);
    EXPECT_TRUE(ObjectsOf<KryLobObj>().empty());
    EXPECT_TRUE(log.Contains("Thrower (0) failed to throw"));
}

}  // namespace
