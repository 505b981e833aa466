// Fire on the fixture room's floor with the real hero and monsters: its
// ticks, fade, growth, what it burns, the shared flame rate and its record.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/spells/kry_fire_obj.h"
#include "tests/game/spells/spell_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class Fires : public SpellTest {
protected:
    void SetUp() override {
        SpellTest::SetUp();
        const std::string globals =
            GlobalsTable({{"fire_radius", 50.0f}, {"fire_tick_time", 0.5f}, {"fire_player_hp_perc", 10.0f}});
        UseTable(&KryvaneGame::m_DungeonGlobalsTable, globals);
        UseTable(&KryvaneGame::m_GlobalsTable, globals);
    }
    // Something that counts the fire's hits and stays where it is.
    struct Probe : KryDungObj {
        Probe(f32 x, f32 y) {
            SetPos(x, y);
            m_Radius = 10.0f;
        }
        bool IsDamageable() override { return true; }
        s32 Damage(KryDungObj*, KryDamageRecord& hit, KryDungeonBase*, f32, f32) override {
            m_Hits.push_back(m_Clock);
            m_Flags = hit.m_Flags;
            return 1;
        }
        void Update(VekTime dt, KryDungeonBase*) override { m_Clock += dt; }
        std::vector<f32> m_Hits;
        f32 m_Clock = 0;
        u32 m_Flags = 0;
    };
    Probe* AddProbe(f32 x, f32 y) {
        Vek::RefPtr<Probe> p(new Probe(x, y));
        m_Dungeon->AddObject(p.Get(), false);
        m_Probes.push_back(p);
        return p.Get();
    }
    std::vector<Vek::RefPtr<Probe>> m_Probes;
    KryFireObj* Light(s32 ticks, f32 x, f32 y, f32 size = 1.0f) {
        Vek::RefPtr<KryFireObj> fire(new KryFireObj());
        fire->Init(ticks, size, x, y);
        if (!m_Dungeon->AddObject(fire.Get(), false)) return nullptr;
        m_Held.push_back(fire);
        return fire.Get();
    }
    void TearDown() override {
        m_Held.clear();
        m_Probes.clear();
        SpellTest::TearDown();
    }
    std::vector<Vek::RefPtr<KryFireObj>> m_Held;
};

// A fire of n ticks deals n + 1: the first at 0.6 s, then one every tick
// time; with one tick left it stops flaming and fades over one tick time;
// the update after the last tick removes it.
TEST_F(Fires, TicksFadeAndEnd) {
    MakeHero(0, 1, 900);
    Probe* probe = AddProbe(500, 400);
    KryFireObj* fire = Light(2, 500, 400);
    ASSERT_TRUE(fire);
    EXPECT_FLOAT_EQ(fire->m_Radius, 50.0f);
    EXPECT_EQ(fire->m_TicksLeft, 3);
    f32 t = 0, fadeAtLastTick = -1;
    for (s32 i = 0; i < 200 && fire->IsInGrid(); ++i) {
        Frame(0.01f);
        t += 0.01f;
        if (fire->m_TicksLeft == 1 && fadeAtLastTick < 0) fadeAtLastTick = fire->m_Fade;
    }
    ASSERT_EQ(probe->m_Hits.size(), 3u);
    EXPECT_NEAR(probe->m_Hits[0], 0.6f, 0.015f);
    EXPECT_NEAR(probe->m_Hits[1], 1.1f, 0.015f);
    EXPECT_NEAR(probe->m_Hits[2], 1.6f, 0.03f);
    EXPECT_EQ(probe->m_Flags, 1u) << "fire";
    EXPECT_FLOAT_EQ(fadeAtLastTick, 1.0f);
    EXPECT_FALSE(fire->IsInGrid());
    EXPECT_NEAR(t, probe->m_Hits[2] + 0.01f, 0.015f) << "removed on the update after its last tick";
}

// The set-up: the size factor is capped at 2, the flame interval falls with
// the area, the light matches the radius, the first flame is the burst, and
// each fire counts as one live fire.
TEST_F(Fires, TheSetUpCapsTheSizeAndScalesFlamesAndLightByTheRadius) {
    struct Case {
        f32 m_Size, m_Radius;
    };
    for (const Case c : {Case{0.5f, 25.0f}, Case{1.0f, 50.0f}, Case{2.0f, 100.0f}, Case{3.0f, 100.0f}}) {
        SCOPED_TRACE(c.m_Size);
        const s32 before = KryFireObj::LiveCount();
        KryFireObj* fire = Light(5, 300.0f + 150.0f * c.m_Size, 400, c.m_Size);
        ASSERT_TRUE(fire);
        EXPECT_FLOAT_EQ(fire->m_Radius, c.m_Radius);
        EXPECT_FLOAT_EQ(fire->m_SpawnInterval, 300.0f / (c.m_Radius * c.m_Radius));
        EXPECT_EQ(fire->m_TicksLeft, 6);
        EXPECT_FLOAT_EQ(fire->m_TickTimer, 0.6f);
        EXPECT_EQ(fire->m_FlameCycle, 3);
        EXPECT_EQ(fire->m_Flags, 0x920u);
        ASSERT_TRUE(fire->m_Light);
        EXPECT_FLOAT_EQ(fire->m_Light->m_Radius, c.m_Radius / 25.0f);
        EXPECT_EQ(fire->m_Light->m_Color.m_Value, 0xFFFFA540u);
        EXPECT_EQ(fire->m_Light->m_Flicker, 6);
        EXPECT_EQ(KryFireObj::LiveCount(), before + 1);
    }
}

// A fire made with no ticks starts in its last one: it never fades in, deals
// one tick of radius 15 at 0.6 s and goes.
TEST_F(Fires, AFireWithoutTicksDealsOneNarrowTick) {
    MakeHero(0, 1, 900);
    Probe* near = AddProbe(510, 400);
    Probe* off = AddProbe(540, 400);
    KryFireObj* fire = Light(0, 500, 400);
    Run(0.55f, 0.05f);
    EXPECT_FLOAT_EQ(fire->m_Fade, 0.0f);
    Run(0.1f, 0.05f);
    EXPECT_EQ(near->m_Hits.size(), 1u);
    EXPECT_TRUE(off->m_Hits.empty()) << "beyond 15 units of a fire that never showed";
    Run(0.1f, 0.05f);
    EXPECT_FALSE(fire->IsInGrid());
}

// The level grows a fire that a second landing hits, but not within half a
// second of its last growth: the second landing is refused.
TEST_F(Fires, ASecondLandingWithinHalfASecondIsRefused) {
    MakeHero(0, 1, 900);
    KryDungObj* fire = m_Dungeon->AddFireOnPos(3, true, false, 500, 400, 1.0f);
    ASSERT_TRUE(fire);
    auto* f = dynamic_cast<KryFireObj*>(fire);
    ASSERT_TRUE(f);
    const f32 radius = f->m_Radius;
    const u16 ticks = f->m_TicksLeft;
    EXPECT_EQ(m_Dungeon->AddFireOnPos(3, true, false, 510, 400, 2.0f), fire);
    EXPECT_FLOAT_EQ(f->m_Radius, radius);
    EXPECT_EQ(f->m_TicksLeft, ticks);
    Run(0.55f, 0.05f);
    EXPECT_EQ(m_Dungeon->AddFireOnPos(3, true, false, 510, 400, 2.0f), fire);
    EXPECT_FLOAT_EQ(f->m_Radius, 100.0f);
    EXPECT_GT(f->m_TicksLeft, ticks - 1);
    EXPECT_FLOAT_EQ(f->m_Growth, 1.0f);
    EXPECT_GT(f->DrawnRadius(), radius - 0.01f);
    Run(0.7f, 0.05f);
    EXPECT_FLOAT_EQ(f->DrawnRadius(), 100.0f) << "the growth has eased out";
}

// The hero in fire loses a tenth of a percent... at least one heart a tick;
// a fire monster stands in it unharmed.
TEST_F(Fires, WhatStandsInTheFireBurns) {
    MakeHero(0, 1, 600);
    KryMonsterObj* fiend = Place(102, 650, 400, 2);
    const u16 health = m_Hero->m_HitPoints;
    Light(1, 620, 400);
    Run(0.65f, 0.05f);
    EXPECT_EQ(m_Hero->m_HitPoints, health - 1);
    EXPECT_EQ(fiend->m_Hearts, 2);
    EXPECT_TRUE(KryFireObj::TouchesAnyFire(m_Obj.Get()));
    Vek::RefPtr<KryDungObj> probe(new KryDungObj());
    probe->m_Radius = 20.0f;
    probe->SetPos(620, 455);
    EXPECT_FALSE(KryFireObj::TouchesAnyFire(probe.Get())) << "50^2 + 20^2 < 55^2";
    probe->SetPos(620, 453);
    EXPECT_TRUE(KryFireObj::TouchesAnyFire(probe.Get()));
}

// The monsters' test (the fire's own radius, any fire of the current level)
// finds a fire while one exists and none once the last is gone.
TEST_F(Fires, MonstersFindAFireOnlyWhileOneExists) {
    MakeHero(0, 1, 600);
    KryMonsterObj* fiend = Place(102, 650, 400, 2);
    const s32 before = KryIFire::LiveCount();
    EXPECT_FALSE(KryMonsterLevel::TouchesAnyFire(fiend));
    KryFireObj* fire = Light(3, 620, 400);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(KryIFire::LiveCount(), before + 1);
    EXPECT_TRUE(KryMonsterLevel::TouchesAnyFire(fiend));
    fiend->SetPos(620 + fire->GetFireRadius() + fiend->m_Radius + 1, 400);
    EXPECT_FALSE(KryMonsterLevel::TouchesAnyFire(fiend)) << "beyond the two radii";
    fiend->SetPos(650, 400);
    m_Dungeon->RemoveObject(fire, 0);
    EXPECT_FALSE(KryMonsterLevel::TouchesAnyFire(fiend)) << "out of the level";
    m_Held.clear();
    {
        Vek::RefPtr<KryFireObj> loose(new KryFireObj());
        EXPECT_GE(KryIFire::LiveCount(), before + 1);
    }
    Run(0.1f, 0.05f);
    EXPECT_EQ(KryIFire::LiveCount(), before) << "the removed and the loose fire are gone";
}

// With many fires while the frame rate is low the flames come slower; the
// rate recovers by half a second per second of fire updates.
TEST_F(Fires, ManyFiresAtALowFrameRateFlameSlower) {
    MakeHero(0, 1, 900);
    for (s32 i = 0; i < 20; ++i) Light(20, 200.0f + 40.0f * f32(i % 10), 300.0f + 200.0f * f32(i / 10));
    KryFireObj::s_SpawnRate = 1.0f;
    Frame(0.05f);
    EXPECT_FLOAT_EQ(KryFireObj::s_SpawnRate, 0.4f);
    KryFireObj::s_SpawnRate = 0.4f;
    m_Dungeon->m_LastScaledDt = 0.01f;
    m_Dungeon->UpdateGridObjects(0.01f);
    EXPECT_NEAR(KryFireObj::s_SpawnRate, 0.4f + 20 * 0.5f * 0.01f, 1e-4f);
    KryFireObj::s_SpawnRate = 1.0f;
}

// A saved level keeps its fires with their ticks and clock.
TEST_F(Fires, ASavedLevelKeepsItsFires) {
    MakeHero(0, 1, 200);
    KryFireObj* fire = Light(4, 700, 400);
    Run(0.3f, 0.05f);
    const s32 live = KryFireObj::LiveCount();
    Vek::RefPtr<KryDungeon> loaded = SaveAndLoad();
    ASSERT_TRUE(loaded);
    std::vector<KryFireObj*> got = ObjectsOf<KryFireObj>(loaded.Get());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->m_TicksLeft, fire->m_TicksLeft);
    EXPECT_FLOAT_EQ(got[0]->m_TickTimer, fire->m_TickTimer);
    EXPECT_FLOAT_EQ(got[0]->m_Fade, fire->m_Fade);
    EXPECT_FLOAT_EQ(got[0]->m_Radius, fire->m_Radius);
    EXPECT_EQ(KryFireObj::LiveCount(), live + 1);
    loaded->ClearAllObjects();
    loaded->m_Player = nullptr;
    loaded = nullptr;
    EXPECT_EQ(KryFireObj::LiveCount(), live);
    KryDungeonBase::SetCurrent(m_Dungeon.Get());
}

}  // namespace
