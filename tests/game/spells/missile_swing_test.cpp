// What the melee swing reads of a missile that struck (velocity, damage,
// flags, speed, split count, the chain on a kill and the last hit), and the
// knock-back's short hop, on the fixture room with the real hero.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/objects/kry_throw_control.h"
#include "game/spells/kry_missile_obj.h"
#include "tests/game/spells/spell_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KryTest;

class MissileSwing : public SpellTest {};

// Each accessor against the field it stands for: the split count is the
// bounce count of arrows only, and the no-effects bit comes with the arcane
// bolts, axes and orbs.
TEST_F(MissileSwing, TheSwingReadsTheMissilesValues) {
    MakeHero(1);
    struct Case {
        u8 m_Kind, m_Bounces;
        f32 m_SpeedFactor;
        u16 m_MissileFlags;
        u8 m_Split;
        bool m_NoEffects;
    };
    for (const Case& c : {Case{0, 2, 1.3f, 0x8, 2, false}, Case{4, 3, 1.0f, 0x2, 3, false},
                          Case{11, 2, 1.0f, 0, 0, true}, Case{16, 1, 0.5f, 0, 0, true}, Case{7, 0, 1.0f, 0, 0, false}}) {
        KryMissileObj m;
        m.Launch(m_Obj.Get(), c.m_Kind, 4, true, 0, c.m_Bounces, c.m_SpeedFactor, true, {500, 400}, {0, 1});
        m.SetMissileFlags(c.m_MissileFlags, KryMissileObj::kSeeking);
        const KryIMissile& i = m;
        EXPECT_FLOAT_EQ(i.GetMissileVelocity().m_Y, m.GetSpeed()) << int(c.m_Kind);
        EXPECT_FLOAT_EQ(i.GetMissileVelocity().m_X, 0.0f);
        EXPECT_EQ(i.GetMissileDamage(), 4);
        EXPECT_FLOAT_EQ(i.GetSpeedValue(), c.m_SpeedFactor);
        EXPECT_EQ(i.GetSplitCount(), c.m_Split) << int(c.m_Kind);
        EXPECT_EQ(i.GetMissileFlags() & 0xFFFFu, c.m_MissileFlags) << int(c.m_Kind);
        EXPECT_EQ((i.GetMissileFlags() & KryMissileObj::kNoEffectsFlag) != 0, c.m_NoEffects) << int(c.m_Kind);
    }
}

// A chaining bolt that killed sends one bolt with a chain less on to the
// monster ahead, which never goes back to the monster it hit last; one with
// no chain left sends none.
TEST_F(MissileSwing, AKillChainsOnAndTheLastHitIsSkipped) {
    MakeHero(2, 1, 200);
    KryMonsterObj* hit = Place(101, 500, 400);
    KryMonsterObj* ahead = Place(101, 800, 400);
    ASSERT_TRUE(hit && ahead);
    Vek::RefPtr<KryMissileObj> m(new KryMissileObj());
    m->Launch(m_Obj.Get(), 7, 2, true, 1, 0, 1.0f, true, {500, 400}, {1, 0});
    m->SetLastHit(hit);
    EXPECT_EQ(m->m_Excluded.Get(), hit);
    m->ChainOnKill(m_Dungeon.Get());
    std::vector<KryMissileObj*> made = ObjectsOf<KryMissileObj>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->m_ChainCount, 0);
    EXPECT_EQ(made[0]->m_Target.Get(), ahead);
    EXPECT_EQ(made[0]->m_Damage, 2);

    made[0]->ChainOnKill(m_Dungeon.Get());
    EXPECT_EQ(ObjectsOf<KryMissileObj>().size(), 1u) << "no chain left";
}

// The knock-back is a short hop: 60 units straight away from the missile,
// 115 high, landing in 0.2 s; against a wall the hop shortens by 4 a try.
TEST_F(MissileSwing, TheKnockBackHopsSixtyUnitsInAFifthOfASecond) {
    MakeHero(0, 1, 200);
    struct Case {
        f32 m_X;
        f32 m_Distance;
    };
    // The room's east wall stands at 1100: a monster 20 from it gets a shorter hop.
    for (const Case& c : {Case{600, 60}, Case{1040, 0}}) {
        KryMonsterObj* monster = Place(101, c.m_X, 400);
        ASSERT_TRUE(monster);
        ASSERT_TRUE(monster->IsThrowable());
        KryMissileObj m;
        m.Launch(m_Obj.Get(), 0, 1, true, 0, 0, 1.0f, true, {c.m_X - 50, 400}, {1, 0});
        m.SetPos(c.m_X - 50, 400);
        m.KnockBack(m_Dungeon.Get(), monster, KryDamageRecord{0, 1});
        std::vector<KryThrowControlObj*> throws = ObjectsOf<KryThrowControlObj>();
        ASSERT_EQ(throws.size(), 1u) << c.m_X;
        KryThrowControlObj* t = throws[0];
        const f32 d = t->m_Distance;
        if (c.m_Distance > 0) {
            EXPECT_NEAR(d, c.m_Distance, 0.01f);
            EXPECT_NEAR(t->m_EndX, c.m_X + 60.0f, 0.01f);
            EXPECT_NEAR(t->m_EndY, 400.0f, 0.01f);
        } else {
            EXPECT_LT(d, 60.0f);
            EXPECT_NEAR(std::fmod(60.0f - d, 4.0f), 0.0f, 0.01f) << "60 - 4 i";
        }
        EXPECT_NEAR(t->m_ArcHeight, 115.0f, 0.01f);
        EXPECT_NEAR(d / t->m_Speed, 0.2f, 1e-4f);
        m_Dungeon->RemoveObject(t, 0);
        m_Dungeon->RemoveObject(monster, 0);
        m_Dungeon->m_DeferredRelease.clear();
    }
}

}  // namespace
