// The state machine on the fixture level with scripted time: where a
// monster is after a while in each situation, as a table; and the life of
// one monster from sleep through the hero's approach, its walk along the
// path graph and its attacks to its death.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/objects/kry_level_objects.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace KryTest;

class MonsterStates : public MonsterTest {};

// A case that checks only its own condition.
constexpr u8 kAnyState = 255;

struct Case {
    const char* m_Name;
    s32 m_Type;
    f32 m_X, m_Y;
    // The hero's place.
    f32 m_HeroX, m_HeroY;
    std::function<void(MonsterTest&, KryMonsterObj*)> m_Setup;
    f32 m_Seconds;
    u8 m_State;
    std::function<bool(KryMonsterObj*)> m_Also;
};

TEST_F(MonsterStates, TransitionsOfTheSituations) {
    auto none = [](MonsterTest&, KryMonsterObj*) {};
    auto triggered = [](KryMonsterObj* m) { return m->IsTriggered(); };
    auto asleep = [](KryMonsterObj* m) { return !m->IsTriggered() && !m->IsUnpacked(); };
    const Case cases[] = {
        {"hero far: the monster sleeps", 101, 200, 400, 1000, 400, none, 1.0f, DMS_IDLE, asleep},
        {"hero in the trigger radius: it walks to it", 101, 200, 400, 550, 400, none, 0.6f, DMS_MOVE_TO_DEST,
         triggered},
        {"hero in the attack radius: it attacks", 101, 200, 400, 260, 400, none, 0.65f, DMS_ATTACK, triggered},
        {"hero past the detrigger radius: it rests", 608, 200, 400, 1000, 400,
         [](MonsterTest&, KryMonsterObj* m) { m->Trigger(0, nullptr, false); }, 0.6f, DMS_IDLE,
         [](KryMonsterObj* m) { return !m->IsTriggered() && m->m_DecisionTimer > 1.3f; }},
        {"stunned: incapacitated", 101, 200, 400, 1000, 400,
         [](MonsterTest&, KryMonsterObj* m) { m->Stun(nullptr, 1.0f); }, 0.2f, DMS_INCAPACITATED,
         [](KryMonsterObj* m) { return m->IsStunned(); }},
        {"stunned: up again once the stars went", 101, 200, 400, 1000, 400,
         [](MonsterTest&, KryMonsterObj* m) { m->Stun(nullptr, 1.0f); }, 3.2f, DMS_IDLE,
         [](KryMonsterObj* m) { return !m->IsStunned(); }},
        {"frozen: held for half the slow time", 101, 200, 400, 1000, 400,
         [](MonsterTest&, KryMonsterObj* m) { m->SetFrozen(nullptr, true); }, 1.4f, DMS_INCAPACITATED,
         [](KryMonsterObj* m) { return m->IsFrozen(); }},
        {"frozen: thawed, neither frozen nor slowed", 101, 200, 400, 1000, 400,
         [](MonsterTest&, KryMonsterObj* m) { m->SetFrozen(nullptr, true); }, 1.6f, DMS_IDLE,
         [](KryMonsterObj* m) { return !m->IsFrozen() && !m->IsSlowed() && m->m_SlowedTimer == 0; }},
        {"slowed: walks at half time", 101, 200, 400, 1000, 400,
         [](MonsterTest&, KryMonsterObj* m) { m->SetSlowed(nullptr, true); }, 1.0f, DMS_IDLE,
         [](KryMonsterObj* m) { return m->IsSlowed() && std::fabs(m->m_SlowedTimer - 2.0f) < 0.06f; }},
        {"spider spawn: hidden until the hero comes", 604, 200, 400, 1000, 400, none, 1.0f, DMS_HIDDEN, nullptr},
        {"spider spawn: appears for the hero", 604, 200, 400, 450, 400, none, 0.05f, DMS_APPEAR, triggered},
        {"gargoyle: stone until its time", 605, 200, 400, 450, 400, none, 0.3f, DMS_STONESKIN, nullptr},
        {"gargoyle: wakes for the hero", 605, 200, 400, 450, 400, none, 0.7f, DMS_IDLE, triggered},
        {"ranged without line of fire: side-steps", 501, 300, 400, 500, 400,
         [](MonsterTest& t, KryMonsterObj*) {
             auto& self = static_cast<MonsterStates&>(t);
             self.AddWall(400, 300, 400, 500);
         },
         2.5f, kAnyState, [](KryMonsterObj* m) { return (m->m_Status & kMnstFleeMark) != 0; }},
        {"killed: dead", 101, 200, 400, 1000, 400,
         [](MonsterTest&, KryMonsterObj* m) {
             KryDamageRecord hit{9, 0, 0};
             m->Damage(nullptr, hit, KryDungeonBase::GetCurrent(), 0, 0);
         },
         0.0f, DMS_DEAD, [](KryMonsterObj* m) { return m->m_Hearts == 0 && m->IsInGrid(); }},
        {"killed: removed once its crumble ends", 101, 200, 400, 1000, 400,
         [](MonsterTest&, KryMonsterObj* m) {
             KryDamageRecord hit{9, 0, 0};
             m->Damage(nullptr, hit, KryDungeonBase::GetCurrent(), 0, 0);
         },
         6.0f, DMS_DEAD, [](KryMonsterObj* m) { return !m->IsInGrid(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        m_Level->ClearAllObjects();
        m_Level->m_DeferredRelease.clear();
        BuildLevel();
        PlacePlayer(c.m_HeroX, c.m_HeroY);
        Vek::RefPtr<KryMonsterObj> m(Spawn(c.m_Type, c.m_X, c.m_Y));
        ASSERT_TRUE(m);
        c.m_Setup(*this, m.Get());
        Frames(0.05f, int(std::lround(c.m_Seconds / 0.05f)));
        if (c.m_State != kAnyState) {
            EXPECT_EQ(int(m->m_State), int(c.m_State));
        }
        if (c.m_Also) {
            EXPECT_TRUE(c.m_Also(m.Get()));
        }
    }
}

TEST_F(MonsterStates, EnteringTheSameStateOnlyResetsTheTimerAndLeavingDeathIsLogged) {
    KryMonsterObj* m = Spawn(101, 200, 400);
    m->m_DecisionTimer = 9.0f;
    m->EnterState(DMS_IDLE, true, -1);
    EXPECT_FLOAT_EQ(m->m_DecisionTimer, 0.5f);
    EXPECT_EQ(m->m_State, DMS_IDLE);
    VekTest::LogCapture log;
    m->EnterState(DMS_DEAD, false, -1);
    m->EnterState(DMS_IDLE, false, -1);
    EXPECT_TRUE(log.Contains("KryMonsterObj::EnterState -> dead logic error"));
    EXPECT_EQ(m->m_State, DMS_IDLE);
}

TEST_F(MonsterStates, AMonsterWakesFollowsThePathAttacksWithItsTimingAndDies) {
    // A path walker on the path's first node; the hero at the far end.
    Vek::RefPtr<KryMonsterObj> m(Spawn(301, 200, 400));
    ASSERT_TRUE(m);
    Frames(0.05f, 20);
    EXPECT_FALSE(m->IsTriggered());
    EXPECT_FLOAT_EQ(m->m_X, 200.0f);

    // The hero comes within its trigger radius (500).
    PlacePlayer(650, 400);
    f32 attackStart = -1;
    for (int i = 0; i < 200 && attackStart < 0; ++i) {
        Frames(0.05f);
        // It keeps to the path: the segment from (200, 400) to (600, 400).
        EXPECT_NEAR(m->m_Y, 400.0f, 0.01f);
        EXPECT_GE(m->m_X, 199.0f);
        if (m->m_State == DMS_ATTACK) attackStart = m_Clock;
    }
    ASSERT_GT(attackStart, 0);
    EXPECT_TRUE(m->IsTriggered());
    // It attacked only once the hero was within its attack radius (90).
    EXPECT_LE(650.0f - m->m_X, 90.0f + 5.0f);
    EXPECT_GT(m->m_X, 400.0f);

    // Blows land half way through each 0.5 s swing and follow each other
    // after the 0.8 s rest: one heart each.
    Frames(0.05f, 60);
    ASSERT_GE(m_Player->m_Hits.size(), 2u);
    EXPECT_NEAR(m_Player->m_HitTimes[0] - attackStart, 0.25f, 0.051f);
    EXPECT_NEAR(m_Player->m_HitTimes[1] - m_Player->m_HitTimes[0], 1.35f, 0.11f);
    for (const KryDamageRecord& hit : m_Player->m_Hits) EXPECT_EQ(hit.m_Amount, 1);

    // It dies at 0 health and leaves the level.
    KryDamageRecord wake{1, 0, 0};
    EXPECT_EQ(m->Damage(m_Player.Get(), wake, m_Level.Get(), 0, 0), 1);
    EXPECT_TRUE(m->IsUnpacked());
    EXPECT_EQ(m->m_Hearts, 4);
    KryDamageRecord kill{4, 0, 0};
    EXPECT_EQ(m->Damage(m_Player.Get(), kill, m_Level.Get(), 0, 0), 2);
    EXPECT_TRUE(m->IsDead());
    Frames(0.05f, 120);
    EXPECT_FALSE(m->IsInGrid());
}

// A controller that answers a scripted result each frame.
class ScriptedController : public KryMonsterAIControllerBase {
public:
    explicit ScriptedController(std::vector<s32> results) : m_Results(std::move(results)) {}
    s32 Update(f32, KryMonsterObj*, KryDungeonBase*) override {
        const s32 r = m_Calls < m_Results.size() ? m_Results[m_Calls] : kRunState;
        ++m_Calls;
        return r;
    }
    std::vector<s32> m_Results;
    size_t m_Calls = 0;
};

TEST_F(MonsterStates, TheTopControllerDecidesWhetherTheStateRuns) {
    Vek::RefPtr<KryMonsterObj> m(Spawn(101, 200, 400));
    ASSERT_TRUE(m);
    Frames(0.05f);
    // Below: a controller that would let the state run; on top: one that
    // holds it for ten frames, then asks to go.
    Vek::RefPtr<ScriptedController> below(new ScriptedController({}));
    std::vector<s32> results(10, KryMonsterAIControllerBase::kSkipState);
    results.push_back(KryMonsterAIControllerBase::kPop);
    Vek::RefPtr<ScriptedController> top(new ScriptedController(results));
    m->PushAIController(below.Get());
    m->PushAIController(top.Get());
    m->m_DecisionTimer = 10.0f;
    m->m_StateCountdown = 5.0f;

    // While the top answers 0 the idle state's decision timer stands, other
    // timers run.
    Frames(0.05f, 10);
    EXPECT_EQ(top->m_Calls, 10u);
    EXPECT_EQ(below->m_Calls, 0u);
    EXPECT_FLOAT_EQ(m->m_DecisionTimer, 10.0f);
    EXPECT_NEAR(m->m_StateCountdown, 4.5f, 1e-4f);

    // Its 2 pops it in that frame, and the state still runs in it.
    Frames(0.05f);
    EXPECT_EQ(top->m_Calls, 11u);
    EXPECT_EQ(m->m_AIHead.Get(), below.Get());
    EXPECT_LT(m->m_DecisionTimer, 10.0f);

    // A 1 keeps the controller and runs the state.
    const f32 before = m->m_DecisionTimer;
    Frames(0.05f);
    EXPECT_EQ(below->m_Calls, 1u);
    EXPECT_EQ(m->m_AIHead.Get(), below.Get());
    EXPECT_LT(m->m_DecisionTimer, before);
}

TEST_F(MonsterStates, ASpiderPullsInTheOrbsNearItAndEatsThem) {
    PlacePlayer(1500, 400);
    KryMonsterObj* spider = Spawn(609, 500, 400);
    std::vector<Vek::RefPtr<KryDroppedOrbObj>> held;
    auto orbAt = [&](f32 x, f32 y, bool landed) {
        Vek::RefPtr<KryDroppedOrbObj> orb(new KryDroppedOrbObj());
        held.push_back(orb);
        orb->Launch(1, 0, {x, y}, 10.0f, 45.0f);
        if (landed) orb->m_Time = KryDroppedOrbObj::kFallTime;
        m_Level->AddObject(orb.Get(), false);
        return orb.Get();
    };
    KryDroppedOrbObj* falling = orbAt(560, 400, false);
    KryDroppedOrbObj* hidden = orbAt(540, 400, true);
    hidden->m_Flags |= kDungObjNeverTarget;
    KryDroppedOrbObj* far = orbAt(720, 400, true);
    KryDroppedOrbObj* near = orbAt(640, 400, true);
    std::vector<KryDroppedOrbObj*> found;
    KryMonsterObj::CollectDroppedOrbs(m_Level.Get(), 200.0f, found, spider->m_X, spider->m_Y);
    std::sort(found.begin(), found.end());
    std::vector<KryDroppedOrbObj*> expected = {falling, near};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    // One orb at a time: the falling one refuses, the near one comes.
    spider->m_DecisionTimer = 0;
    Frames(0.02f);
    EXPECT_FALSE(falling->m_Attractor.Get());
    EXPECT_EQ(near->m_Attractor.Get(), spider);
    EXPECT_FALSE(far->m_Attractor.Get());
    EXPECT_FALSE(near->AttractTo(Spawn(609, 600, 600)));
    const f32 before = near->m_X;
    Frames(0.1f);
    EXPECT_NEAR(before - near->m_X, 30.0f, 1.0f);
    // Swallowed within its second.
    Frames(0.1f, 10);
    EXPECT_FALSE(near->IsInGrid());
    EXPECT_TRUE(far->IsInGrid());
}

}  // namespace
