// The level population with monsters: the monster element and the special
// populators on the fixture room, with its path from (200, 400) to
// (1000, 400).

#include "game/creatures/ai/kry_spawn_controllers.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_game_elements.h"
#include "game/generation/kry_populator_kinds.h"
#include "tests/game/creatures/monster_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

// Each test fills the fixture room through a populator, or runs the monster element alone, and
// then reads back where the monsters stand, which controllers they hold and what move data they
// got. The random engines have fixed seeds, so a test places its monsters the same way on each
// run.
class MonsterPopulation : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        // The tags and the move are what the populators below act on. Type 101 is given neither,
        // so it serves as the ordinary host and as the type that must stay without a walk.
        UseTable(&KryvaneGame::m_MonstersTable,
                 MonstersTable({{101, {}},
                                {301, {{"move", "path_walker"}, {"tags", "path_walker"}}},
                                {604, {{"tags", "spider_spawn"}}},
                                {609, {{"tags", "ghost"}}}}));
    }

    // A populator of one monster element of the type, anywhere on the path's floor.
    template <class P>
    Vek::RefPtr<P> MonsterPopulator(s32 type) {
        Vek::RefPtr<P> p(new P("monsters"));
        p->m_MinStairsDistance = 0;
        p->m_CapPathDistance = false;
        auto* e = new KryMonsterElement("monster");
        e->m_Type = type;
        p->InsertObject(e, P::kElementsGroup);
        return p;
    }

    std::vector<KryMonsterObj*> Monsters(s32 type) {
        // The casts pass over objects that are not monsters, and a monster without type data is
        // skipped before its id is read. The pointers do not own their monsters, so they are good
        // only while the level keeps them.
        std::vector<KryMonsterObj*> out;
        m_Level->ForEachObject([&](KryDungObj* o) {
            auto* m = dynamic_cast<KryMonsterObj*>(o);
            if (m && m->m_TypeData && s32(m->m_TypeData->m_TypeId) == type) out.push_back(m);
        });
        return out;
    }
};

TEST_F(MonsterPopulation, TheMonsterElementPlacesItsTypeAtTheWorldPoint) {
    // The direction must not move the placement: -1 and 5 are expected at the same point.
    for (s8 direction : {s8(-1), s8(5)}) {
        Vek::RandomEngine random(9);
        KryLevelGeometryBuilder context(&random, false, false, false, nullptr);
        context.m_OffsetX = 100;
        KryMonsterElement e;
        e.m_Type = 101;
        e.m_Position = {50, 200};
        e.m_Direction = direction;
        e.Instantiate(&context);
        ASSERT_EQ(context.m_ElementObjects.size(), 1u);
        auto* m = dynamic_cast<KryMonsterObj*>(context.m_ElementObjects[0].first);
        ASSERT_TRUE(m);
        // The element's position is local to its room: x 50 plus the builder's offset 100 gives
        // 150, while y has no offset set here and stays 200.
        EXPECT_FLOAT_EQ(m->m_X, 150.0f);
        EXPECT_FLOAT_EQ(m->m_Y, 200.0f);
        ASSERT_TRUE(m->m_TypeData);
        EXPECT_EQ(m->m_TypeData->m_TypeId, 101);
    }
}

TEST_F(MonsterPopulation, GhostsGoToHostsByTheirShareAndTheRestFreely) {
    struct Case {
        s32 m_Hosts;
        s32 m_Bound;
    };
    // Half of five ghosts is 2.5, which gives two bound ones when there are hosts enough. With a
    // single host only one is bound, so a host does not take a second ghost; the total stays five
    // either way.
    for (const Case& c : {Case{3, 2}, Case{1, 1}}) {
        // A new room for each case, so that hosts and ghosts of the case before are not counted.
        BuildLevel();
        for (s32 i = 0; i < c.m_Hosts; ++i) Spawn(101, 300.0f + 250.0f * f32(i), 300.0f);
        Vek::RefPtr<KryGhostPopulator> p = MonsterPopulator<KryGhostPopulator>(609);
        p->m_HostedPercent = 0.5f;
        Vek::RandomEngine random(3);
        p->PopulateDungeon(m_Level.Get(), random, nullptr, 800.0f, 5, 1.0f);
        s32 bound = 0;
        // The whole stack is walked from its head, so a ghost controller counts even with another
        // one above it.
        for (KryMonsterObj* g : Monsters(609))
            for (KryMonsterAIControllerBase* a = g->m_AIHead.Get(); a; a = a->m_Next.Get())
                if (Vek::VekCast<KryAIGhostSpawn>(a)) ++bound;
        EXPECT_EQ(bound, c.m_Bound) << c.m_Hosts;
        EXPECT_EQ(s32(Monsters(609).size()), 5) << c.m_Hosts;
    }
}

TEST_F(MonsterPopulation, PathWalkersStartOnTheirSegmentAndSpidersWaitOnIt) {
    BuildLevel();
    Vek::RefPtr<KryPathWalkerPopulator> walkers = MonsterPopulator<KryPathWalkerPopulator>(301);
    Vek::RandomEngine random(5);
    walkers->PopulateDungeon(m_Level.Get(), random, nullptr, 800.0f, 3, 1.0f);
    ASSERT_EQ(Monsters(301).size(), 3u);
    for (KryMonsterObj* m : Monsters(301)) {
        // The unchecked cast relies on type 301 having the path_walker move; with another move the
        // data would be of another type.
        auto* walk = static_cast<KryPathWalkMoveData*>(m->m_MoveData);
        ASSERT_TRUE(walk);
        EXPECT_GE(walk->m_Source, 0);
        EXPECT_GE(walk->m_Target, 0);
        EXPECT_NE(walk->m_Source, walk->m_Target);
        // The path runs level from (200, 400) to (1000, 400), so a point on a segment has y 400
        // whatever its fraction.
        EXPECT_FLOAT_EQ(m->m_Y, 400.0f);
    }
    // A type without the tag gets no walk.
    Vek::RefPtr<KryPathWalkerPopulator> plain = MonsterPopulator<KryPathWalkerPopulator>(101);
    plain->PopulateDungeon(m_Level.Get(), random, nullptr, 800.0f, 2, 1.0f);
    for (KryMonsterObj* m : Monsters(101)) EXPECT_EQ(m->m_MoveData, nullptr);

    Vek::RefPtr<KrySpiderSpawnPopulator> spiders = MonsterPopulator<KrySpiderSpawnPopulator>(604);
    spiders->m_Range = 50.0f;
    spiders->PopulateDungeon(m_Level.Get(), random, nullptr, 800.0f, 3, 1.0f);
    ASSERT_EQ(Monsters(604).size(), 3u);
    for (KryMonsterObj* m : Monsters(604)) {
        EXPECT_TRUE(m->TopControllerIs("KryAISpiderSpawn"));
        // With a range of 50 a spider may stand off the path, between y 350 and 450.
        EXPECT_NEAR(m->m_Y, 400.0f, 50.0f);
    }
}

// A placement goes next to the host before any falls back to the groups.
TEST_F(MonsterPopulation, SocialMonstersGoNextToAHost) {
    BuildLevel();
    // The host stands 100 units off the path's line, so a monster on that line cannot count as
    // near it.
    KryMonsterObj* host = Spawn(101, 800.0f, 500.0f);
    ASSERT_TRUE(host);
    Vek::RefPtr<KrySocialPopulator> p = MonsterPopulator<KrySocialPopulator>(301);
    p->m_RadiusFromHost = 60.0f;
    Vek::RandomEngine random(8);
    p->PopulateDungeon(m_Level.Get(), random, nullptr, 800.0f, 3, 1.0f);
    const std::vector<KryMonsterObj*> placed = Monsters(301);
    ASSERT_EQ(placed.size(), 3u);
    u32 near = 0;
    for (KryMonsterObj* m : placed) {
        const f32 mx = m->m_X - 800.0f, my = m->m_Y - 500.0f;
        // Squared distances are compared, so no root is needed: within 60 units means a sum of at
        // most 3600.
        if (mx * mx + my * my <= 60.0f * 60.0f) ++near;
    }
    // Only one has to be near, since a placement that finds no room by the host may fall back to
    // the groups.
    EXPECT_GE(near, 1u);
}

}  // namespace
