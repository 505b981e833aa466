// Missiles on the fixture room (walls around (100, 100)-(1100, 700)) with
// the real hero: flights, seeking, walls and bounces, hits on the hero with
// the shield card, bouncing bolts, chains and the level record.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_projectiles.h"
#include "game/spells/kry_spell_support.h"
#include "tests/game/spells/spell_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KryTest;

class Missiles : public SpellTest {
protected:
    // A missile of the side from the point along the direction, in the level.
    // The test holds a reference to it.
    KryMissileObj* Shoot(KryDungObj* shooter, u8 kind, bool isPlayer, Vek::Point2D_f32 from, Vek::Point2D_f32 dir,
                         f32 speedFactor = 1.0f, s8 damage = 1) {
        Vek::RefPtr<KryMissileObj> m(new KryMissileObj());
        m->Launch(shooter, kind, damage, isPlayer, 0, 0, speedFactor, true, from, dir);
        if (!m_Dungeon->AddObject(m.Get(), false)) return nullptr;
        m_Held.push_back(m);
        return m.Get();
    }
    void TearDown() override {
        m_Held.clear();
        SpellTest::TearDown();
    }
    std::vector<Vek::RefPtr<KryMissileObj>> m_Held;
    bool Alive(KryMissileObj* m) {
        for (KryMissileObj* o : ObjectsOf<KryMissileObj>())
            if (o == m) return true;
        return false;
    }
};

TEST_F(Missiles, TheKindSetsSpeedLifeAndElement) {
    struct Case {
        u8 m_Kind;
        f32 m_Speed, m_Life;
        u8 m_Element;
    };
    // "arcane_bolt_speed" of the fixture's globals is not set: 450 stands.
    for (const Case& c : {Case{0, 1000, 1.5f, 0}, Case{1, 1000, 1.5f, 1}, Case{3, 1000, 1.5f, 8}, Case{5, 800, 1.5f, 0},
                          Case{8, 600, 1.5f, 8}, Case{12, 900, 1.5f, 2}, Case{15, 225, 5.0f, 0},
                          Case{16, 450, 4.5f, 0}, Case{17, 675, 2.5f, 0}, Case{21, 1000, 1.5f, 8},
                          Case{24, 900, 1.5f, 1}}) {
        KryMissileObj m;
        m.Launch(nullptr, c.m_Kind, 3, false, 0, 0, 1.0f, true, {500, 400}, {1, 0});
        EXPECT_FLOAT_EQ(m.GetSpeed(), c.m_Speed) << int(c.m_Kind);
        EXPECT_FLOAT_EQ(m.m_Life, c.m_Life) << int(c.m_Kind);
        EXPECT_EQ(m.GetDamage().m_Flags, c.m_Element) << int(c.m_Kind);
        EXPECT_EQ(m.GetDamage().m_Amount, 3);
    }
}

TEST_F(Missiles, AMissileWithoutSpeedGoesOnItsFirstUpdate) {
    MakeHero(1);
    KryMissileObj* m = Shoot(m_Obj.Get(), 0, true, {500, 400}, {1, 0}, 0.0f);
    ASSERT_TRUE(m);
    Frame(0.01f);
    EXPECT_TRUE(ObjectsOf<KryMissileObj>().empty());
}

// A seeking arrow of the hero into an empty room flies on straight while it
// speeds up to its kind's speed, and the wall ends it.
TEST_F(Missiles, ASeekingArrowIntoEmptySpaceSpeedsUpAndFliesStraight) {
    MakeHero(1);
    KryMissileObj* m = Shoot(m_Obj.Get(), 4, true, {300, 400}, {1, 0}, 1.0f);
    ASSERT_TRUE(m && (m->m_MissileFlags & KryMissileObj::kSeeking));
    // Past its first 0.3 s, in which it steers at its point.
    m->m_SeekTimer = 0.3f;
    m->m_Velocity = {200, 0};
    Frame(0.1f);
    EXPECT_NEAR(m->m_Velocity.m_X, 300.0f, 1.0f) << "1000 units per second more each second";
    EXPECT_NEAR(m->m_Y, 400.0f, 0.01f);
    Run(0.8f, 0.05f);
    EXPECT_NEAR(m->m_Velocity.m_X, 1000.0f, 0.5f) << "never past its speed";
    EXPECT_NEAR(m->m_Y, 400.0f, 0.01f);
    Run(1.0f, 0.05f);
    EXPECT_TRUE(ObjectsOf<KryMissileObj>().empty()) << "the wall ended it";
}

// A monster shows up in its way: the seeking arrow takes it as its target at
// the next search and hits only it.
TEST_F(Missiles, ASeekingArrowTakesTheMonsterItFindsAndHitsIt) {
    MakeHero(1);
    KryMonsterObj* target = Place(101, 750, 430);
    KryMissileObj* m = Shoot(m_Obj.Get(), 4, true, {300, 400}, {1, 0}, 1.0f, 2);
    ASSERT_TRUE(m && target);
    m->m_SeekTimer = 0.3f;
    Frame(0.06f);
    EXPECT_EQ(m->m_Target.Get(), target);
    Run(1.0f, 0.02f);
    EXPECT_LT(target->m_Hearts, 3);
    EXPECT_TRUE(ObjectsOf<KryMissileObj>().empty());
}

// A homing bolt of the hero that strays more than 500 units from her fades
// at 5.5 of its life a second.
TEST_F(Missiles, AHomingBoltFarFromTheHeroFadesOut) {
    MakeHero(2, 1, 200);
    KryMonsterObj* far = Place(101, 1000, 400);
    KryMissileObj* m = Shoot(m_Obj.Get(), 5, true, {900, 400}, {1, 0}, 0.01f);
    ASSERT_TRUE(m && far);
    m->SetTargetObj(far);
    m->m_Flags &= ~u32(kDungObjSolid);
    const f32 life = m->m_Life;
    Frame(0.1f);
    EXPECT_NEAR(m->m_Life, life - 0.55f, 1e-3f);
}

// An axe bounces off the walls 2 + the current game's bounce level times and
// ends at the next wall.
TEST_F(Missiles, AnAxeBouncesOffTheWallsAndEndsOnTheNext) {
    MakeHero(0, 1, 200);
    for (u8 extra : {u8(0), u8(1)}) {
        KrySpells::Values().m_BounceLevel = extra;
        KryMissileObj* m = Shoot(nullptr, 11, false, {600, 250}, {1, 0});
        ASSERT_TRUE(m);
        m->m_Flags &= ~u32(kDungObjSolid);
        s32 turns = 0;
        f32 last = m->m_Velocity.m_X;
        for (s32 i = 0; i < 600 && Alive(m); ++i) {
            Frame(0.01f);
            if (Alive(m) && (m->m_Velocity.m_X > 0) != (last > 0)) ++turns;
            if (Alive(m)) last = m->m_Velocity.m_X;
        }
        EXPECT_FALSE(Alive(m));
        EXPECT_EQ(turns, 2 + extra);
    }
    KrySpells::Values().m_BounceLevel = 0;
}

// A bouncing fire bolt hurts the hero once, then passes through her; it
// bounces off the walls and is gone after 20 seconds.
TEST_F(Missiles, ABouncingBoltHitsTheHeroOnceAndEndsAfterTwentySeconds) {
    MakeHero(0, 1, 600);
    KryMonsterObj* shooter = Place(101, 300, 300);
    const u16 health = m_Hero->m_HitPoints;
    KryMissileObj* m = Shoot(shooter, 19, false, {400, 400}, {1, 0}, 1.0f, 1);
    ASSERT_TRUE(m);
    Run(0.3f, 0.01f);
    EXPECT_EQ(m_Hero->m_HitPoints, health - 1);
    EXPECT_EQ(m->m_Damage, 0);
    ASSERT_EQ(Count("KryFireObj"), 1u) << "a fire bolt sets fire under the hero";
    for (KryDungObj* f : ObjectsOf<KryDungObj>())
        if (KryIsExactly(f, "KryFireObj")) m_Dungeon->RemoveObject(f, 0);
    m->m_Velocity = {-std::fabs(m->m_Velocity.m_X), 0};
    m->SetPos(900, 400);
    Run(0.5f, 0.01f);
    EXPECT_EQ(m_Hero->m_HitPoints, health - 1) << "spent: it passes";
    EXPECT_TRUE(Alive(m));
    m->m_Age = 19.95f;
    m->m_Life = 1.5f;
    Run(0.1f, 0.05f);
    EXPECT_FALSE(Alive(m));
}

// The shield card (3) at level 1 blocks by its chance; after seven hits in a
// row that it let through the next one is certain; a deflected missile
// becomes the hero's and hits the monster that shot it.
TEST_F(Missiles, TheShieldBlocksAndAfterSevenMissesTheNextHitIsStopped) {
    // The rolls of the hits and the archer's steps, the same in every order
    // the tests run.
    Vek::GetRandomEngine().Seed(7);
    MakeHero(0, 1, 600);
    KryMonsterObj* archer = Place(101, 300, 400, 3);
    SlotCard(3, 2);
    KrySpells::Values().m_DeflectChance = 0;
    KryMissileObj::SyncRun();
    KryMissileObj::s_UnblockedHits = 7;
    const u16 health = m_Hero->m_HitPoints;
    KryMissileObj* m = Shoot(archer, 0, false, {450, 400}, {1, 0});
    ASSERT_TRUE(m);
    Run(0.3f, 0.01f);
    EXPECT_FALSE(Alive(m));
    EXPECT_EQ(m_Hero->m_HitPoints, health) << "blocked";
    EXPECT_EQ(KryMissileObj::s_UnblockedHits, 0);

    KrySpells::Values().m_DeflectChance = 1.0f;
    KryMissileObj::s_UnblockedHits = 7;
    // The archer cannot dodge its own arrow, whatever the dice say.
    const u8 chance = archer->m_TypeData->m_ChanceToBeHit;
    archer->m_TypeData->m_ChanceToBeHit = 100;
    KryMissileObj* back = Shoot(archer, 0, false, {450, 400}, {1, 0}, 1.0f, 1);
    ASSERT_TRUE(back);
    Run(0.8f, 0.01f);
    EXPECT_EQ(m_Hero->m_HitPoints, health);
    EXPECT_LT(archer->m_Hearts, 3) << "the deflected arrow hit its archer";
    archer->m_TypeData->m_ChanceToBeHit = chance;
    KrySpells::Values().m_DeflectChance = 0;
}

// Without a shield card a monster's arrow hits; one with hit chance 0 and a
// skipped roll pass the hero and fly on.
TEST_F(Missiles, AMonstersArrowHitsTheHeroUnlessItGaveUp) {
    MakeHero(0, 1, 600);
    KryMonsterObj* archer = Place(101, 300, 400);
    const u16 health = m_Hero->m_HitPoints;
    KryMissileObj* hit = Shoot(archer, 0, false, {450, 400}, {1, 0}, 1.0f, 2);
    ASSERT_TRUE(hit);
    Run(0.3f, 0.01f);
    EXPECT_EQ(m_Hero->m_HitPoints, health - 2);
    EXPECT_FALSE(Alive(hit));
    EXPECT_EQ(KryMissileObj::s_UnblockedHits, 0) << "only counted while a shield card could block";
    KryMissileObj* miss = Shoot(archer, 0, false, {450, 400}, {1, 0}, 0.2f, 2);
    ASSERT_TRUE(miss);
    miss->SetHitChance(0);
    Run(1.0f, 0.01f);
    EXPECT_EQ(m_Hero->m_HitPoints, health - 2);
    EXPECT_GT(miss->m_X, m_Obj->m_X) << "it flew past";
}

// The counter of unblocked hits starts again with each run of the character.
TEST_F(Missiles, TheUnblockedHitsCountStartsAgainWithARun) {
    MakeHero(0, 1, 600);
    KryMissileObj::SyncRun();
    KryMissileObj::s_UnblockedHits = 5;
    KryMissileObj::SyncRun();
    EXPECT_EQ(KryMissileObj::s_UnblockedHits, 5) << "the same run";
    m_Hero->CreateSelectNewGame();
    KryMissileObj::SyncRun();
    EXPECT_EQ(KryMissileObj::s_UnblockedHits, 0);
}

// A chaining fire bolt jumps on to the next monster ahead with one chain less.
TEST_F(Missiles, AChainingBoltJumpsToTheNextMonster) {
    MakeHero(2, 1, 200);
    KryMonsterObj* first = Place(101, 500, 400);
    KryMonsterObj* second = Place(101, 800, 400);
    ASSERT_TRUE(first && second);
    Vek::RefPtr<KryMissileObj> m(new KryMissileObj());
    m->Launch(m_Obj.Get(), 7, 1, true, 1, 0, 1.0f, true, {400, 400}, {1, 0});
    m->SetTargetObj(first);
    ASSERT_TRUE(m_Dungeon->AddObject(m.Get(), false));
    Run(0.15f, 0.01f);
    std::vector<KryMissileObj*> left = ObjectsOf<KryMissileObj>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->m_ChainCount, 0);
    EXPECT_EQ(left[0]->m_Target.Get(), second);
    EXPECT_TRUE(left[0]->m_MissileFlags & KryMissileObj::kSpawned);
    EXPECT_TRUE(first->IsInGrid()) << "the hit monster is back in the level";
}

// The level record keeps a flying missile's kind, damage, life, target and
// flags, but not its chain or bounce counts nor its speed factor.
TEST_F(Missiles, ASavedLevelKeepsItsFlyingMissiles) {
    MakeHero(1, 1, 200);
    KryMonsterObj* target = Place(101, 900, 500);
    Vek::RefPtr<KryMissileObj> m(new KryMissileObj());
    m->Launch(m_Obj.Get(), 16, 5, true, 2, 1, 0.5f, true, {500, 400}, {1, 0});
    m->SetTargetObj(target);
    m->m_Life = 1.25f;
    ASSERT_TRUE(m_Dungeon->AddObject(m.Get(), false));
    Vek::RefPtr<KryDungeon> loaded = SaveAndLoad();
    ASSERT_TRUE(loaded);
    std::vector<KryMissileObj*> got = ObjectsOf<KryMissileObj>(loaded.Get());
    ASSERT_EQ(got.size(), 1u);
    KryMissileObj* b = got[0];
    EXPECT_EQ(b->m_Kind, 16);
    EXPECT_EQ(b->m_Damage, 5);
    EXPECT_FLOAT_EQ(b->m_Life, 1.25f);
    EXPECT_FLOAT_EQ(b->m_Velocity.m_X, m->m_Velocity.m_X);
    EXPECT_EQ(b->m_MissileFlags, m->m_MissileFlags);
    ASSERT_TRUE(b->m_Target.Get());
    EXPECT_FLOAT_EQ(b->m_Target->m_X, 900.0f);
    ASSERT_TRUE(b->GetSource());
    EXPECT_EQ(b->GetSource()->GetClass()->GetName(), VekString("KryPlayerObj"));
    EXPECT_EQ(b->m_ChainCount, 0);
    EXPECT_EQ(b->m_BounceCount, 0);
    EXPECT_FLOAT_EQ(b->m_SpeedFactor, 1.0f);
    loaded->ClearAllObjects();
    loaded->m_Player = nullptr;
    KryDungeonBase::SetCurrent(m_Dungeon.Get());
}

}  // namespace
