// The spawn-monster control on the fixture level: monsters due evenly over
// its span, several in one long frame, none left when its time is up, a
// span of 0 spawning all at once, and the target it follows.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_spawn_monster_control.h"
#include "tests/game/creatures/monster_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KryTest;

class SpawnMonsterControl : public MonsterTest {
protected:
    u32 Monsters(s32 type) {
        u32 n = 0;
        m_Level->ForEachObject([&](KryDungObj* o) {
            auto* m = Vek::VekCast<KryMonsterObj>(o);
            n += m && m->m_TypeData && m->m_TypeData->m_TypeId == type;
        });
        return n;
    }
    KrySpawnMonsterControlObj* Add(f32 spread, f32 duration, u32 type, u8 mode, u8 count) {
        Vek::RefPtr<KrySpawnMonsterControlObj> c(new KrySpawnMonsterControlObj());
        c->Setup(spread, duration, {600, 400}, type, mode, count);
        if (!m_Level->AddObject(c.Get(), false)) return nullptr;
        m_Held = c;
        return c.Get();
    }
    Vek::RefPtr<KrySpawnMonsterControlObj> m_Held;
};

TEST_F(SpawnMonsterControl, MonstersArriveEvenlyOverTheSpan) {
    KrySpawnMonsterControlObj* c = Add(300, 10, 401, 0, 20);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_Flags, 0x940u);
    Frames(0.5f, 1);
    EXPECT_EQ(c->m_Left, 19);
    Frames(0.5f, 1);
    // The second is due at one second.
    EXPECT_EQ(c->m_Left, 18);
    EXPECT_EQ(Monsters(401), 2u);
    // One long frame brings every monster due in it.
    Frames(5.0f, 1);
    EXPECT_EQ(c->m_Left, 8);
    // Its time up, all were tried and it is gone.
    Frames(4.0f, 1);
    EXPECT_EQ(c->m_Left, 0);
    EXPECT_FALSE(c->IsInGrid());
    EXPECT_LE(Monsters(401), 20u);
    EXPECT_GE(Monsters(401), 10u);
}

TEST_F(SpawnMonsterControl, ASpanOfZeroSpawnsOnceAndEnds) {
    KrySpawnMonsterControlObj* c = Add(200, 0, 401, 0, 3);
    ASSERT_TRUE(c);
    Frames(0.05f, 1);
    EXPECT_EQ(c->m_Left, 0);
    EXPECT_EQ(Monsters(401), 3u);
    EXPECT_FALSE(c->IsInGrid());
    Frames(0.05f, 2);
    EXPECT_EQ(Monsters(401), 3u);
}

TEST_F(SpawnMonsterControl, DropsInAroundTheTargetItFollows) {
    KrySpawnMonsterControlObj* c = Add(100, 4, 401, 1, 4);
    ASSERT_TRUE(c);
    c->m_Target = m_Player.Get();
    Frames(1.0f, 1);
    EXPECT_FLOAT_EQ(c->m_X, m_Player->m_X);
    EXPECT_FLOAT_EQ(c->m_Y, m_Player->m_Y);
    KryMonsterObj* dropped = nullptr;
    m_Level->ForEachObject([&](KryDungObj* o) {
        if (auto* m = Vek::VekCast<KryMonsterObj>(o); m && m->m_TypeData && m->m_TypeData->m_TypeId == 401) dropped = m;
    });
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->m_State, DMS_APPEAR);
    EXPECT_TRUE(m_Level->IsForcedActiveObj(dropped));
    EXPECT_LE(std::abs(dropped->m_X - m_Player->m_X), 100.0f);
}

TEST(SpawnMonsterControlClass, RegistersUnderItsName) {
    Vek::Class* cls = LumFindClass("KrySpawnMonsterControlObj");
    ASSERT_TRUE(cls);
    EXPECT_TRUE(cls->IsKindOf(KryDungObj::StaticGetClass()));
}

}  // namespace
