// The controllers of the monster's stack on the fixture level with scripted
// time: what each decides in a situation (its answer and the monster's next
// state), then the volleys, the spits, the charge and the teleport over time.

#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_spawn_controllers.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/objects/kry_combat_objects.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace KryTest;

// Checks monster AI controllers in two ways: by calling Update directly and reading its answer, or
// by pushing the controller on a monster's stack and letting Frames run the level for a set time.
// Direct calls show one decision at a time, with the test's own reference keeping the controller
// alive. Pushed controllers are judged by what they leave behind: objects on the level, the
// monster's state and flags, and whether the controller still tops the stack. The helpers count
// objects on the current level only, so the hero and monsters have to be placed after a level is
// built. The last test needs no level and looks at the class registry alone.
class MonsterControllers : public MonsterTest {
protected:
    template <class T>
    std::vector<T*> ObjectsOf() {
        std::vector<T*> out;
        // The cast gives null for objects of other classes, so they drop out here. The pointers
        // are borrowed from the level and hold only until an object is removed.
        m_Level->ForEachObject([&out](KryDungObj* o) {
            if (T* t = Vek::VekCast<T>(o)) out.push_back(t);
        });
        return out;
    }
    u32 MonstersOfType(s32 type) {
        u32 n = 0;
        // Adds 1 for each match. The null check comes first, so a monster without type data counts
        // as no match instead of being dereferenced.
        for (KryMonsterObj* m : ObjectsOf<KryMonsterObj>()) n += m->m_TypeData && m->m_TypeData->m_TypeId == type;
        return n;
    }
};

// Each row puts a fresh controller on a monster in a given state, runs one Update of 0.05 seconds
// and compares the answer, the resulting state and an optional extra condition.
TEST_F(MonsterControllers, DecisionsOfTheSituations) {
    using Make = std::function<KryMonsterAIControllerBase*()>;
    // m_Result is the answer of Update: 0 when the controller handled the frame itself and stays,
    // 1 when the monster's current state should run as usual, 2 when the controller is finished
    // and is to be popped.
    struct Case {
        const char* m_Name;
        // A factory rather than a ready object, so a controller is made only when its case runs
        // and its reference can be taken there.
        Make m_Make;
        u8 m_State;
        s32 m_Result;
        u8 m_NextState;
        std::function<bool(KryMonsterObj*)> m_Also;
    };
    auto any = [](KryMonsterObj*) { return true; };
    // Marks the attack as already begun without running it. That flag is all that separates the
    // "interrupted" case (answer 2) from the "never started" one (answer 1): both meet a monster
    // in DMS_MOVE_TO_DEST.
    auto started = [](KryAIStationaryAttack* a) { a->m_Started = 1; };
    const Case cases[] = {
        {"do nothing: the monster stands", [] { return new KryAIDoNothing(); }, DMS_IDLE, 0, DMS_IDLE, any},
        {"pope idle: no decisions of its own", [] { return new KryAIPope(); }, DMS_IDLE, 0, DMS_IDLE, any},
        {"pope walking: its state runs", [] { return new KryAIPope(); }, DMS_MOVE_TO_DEST, 1, DMS_MOVE_TO_DEST, any},
        {"ghost of an old save: gone", [] { return new KryAIGhost(); }, DMS_IDLE, 2, DMS_IDLE, any},
        {"delayed action while busy: waits", [] { return new KryAIDelayedAction(); }, DMS_MOVE_TO_DEST, 1,
         DMS_MOVE_TO_DEST, [](KryMonsterObj* m) { return !m->IsStunned(); }},
        {"delayed action when idle: one stun", [] { return new KryAIDelayedAction(); }, DMS_IDLE, 2, DMS_INCAPACITATED,
         [](KryMonsterObj* m) { return m->IsStunned(); }},
        {"stationary attack when idle: starts spinning", [] { return new KryAIStationaryAttack(0); }, DMS_IDLE, 0,
         KryAIStationaryAttack::kAttackState, any},
        {"stationary attack never started, busy: state runs", [] { return new KryAIStationaryAttack(0); },
         DMS_MOVE_TO_DEST, 1, DMS_MOVE_TO_DEST, any},
        {"stationary attack interrupted: pops",
         [&] {
             auto* a = new KryAIStationaryAttack(0);
             started(a);
             return a;
         },
         DMS_MOVE_TO_DEST, 2, DMS_MOVE_TO_DEST, any},
        {"spit in its start-up pause: state runs", [] { return new KryAISpiderSpit(2.0f, 2); }, DMS_IDLE, 1, DMS_IDLE,
         any},
        {"charge from idle: charging", [] { return new KryAICharge(); }, DMS_IDLE, 0, DMS_MOVE_TO_DEST, any},
        {"charge while casting: the cast runs", [] { return new KryAICharge(); }, DMS_CASTING, 1, DMS_CASTING, any},
        {"charge in another state: back to idle, pops", [] { return new KryAICharge(); }, DMS_ATTACK, 2, DMS_IDLE, any},
        {"teleport away when idle: disappears", [] { return new KryAITeleportAway(0.5f); }, DMS_IDLE, 0, DMS_DISAPPEAR,
         [](KryMonsterObj* m) { return (m->m_Flags & 0x20000) && !(m->m_Flags & 0x83); }},
        {"teleport away while appearing: state runs", [] { return new KryAITeleportAway(0.5f); }, DMS_APPEAR, 1,
         DMS_APPEAR, any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // A new level for each case keeps the monsters and effects of earlier rows out of it; the
        // hero has to be placed again afterwards.
        BuildLevel();
        PlacePlayer(900, 400);
        KryMonsterObj* m = Spawn(101, 400, 400, c.m_State, true);
        ASSERT_TRUE(m);
        m->EnterState(c.m_State, false, -1);
        // The controller is not pushed on the monster's stack, so this reference owns it and Start
        // has to be called by hand before Update.
        Vek::RefPtr<KryMonsterAIControllerBase> ctrl(c.m_Make());
        ctrl->Start(m, m_Level.Get());
        EXPECT_EQ(ctrl->Update(0.05f, m, m_Level.Get()), c.m_Result);
        EXPECT_EQ(m->m_State, c.m_NextState);
        EXPECT_TRUE(c.m_Also(m));
    }
}

TEST_F(MonsterControllers, AStationaryAttackFiresTwelveCrossVolleys) {
    PlacePlayer(1000, 400);
    KryMonsterObj* m = Spawn(101, 600, 400);
    ASSERT_TRUE(m);
    // The pointer is read only while the controller tops the stack. Once it has popped, the test
    // goes by class name and never touches the object.
    auto* attack = new KryAIStationaryAttack(0);
    m->PushAIController(attack);
    // This frame only enters the attack state; the bolts come with the next one.
    Frames(0.1f, 1);
    EXPECT_EQ(m->m_State, KryAIStationaryAttack::kAttackState);
    // The first volley at once, four bolts in a cross.
    Frames(0.1f, 1);
    EXPECT_EQ(ObjectsOf<KryMissileObj>().size(), 4u);
    EXPECT_EQ(attack->m_VolleysLeft, 11);
    // Two frames of 0.1 make the 0.2 seconds between volleys, so four more bolts join the first
    // four.
    Frames(0.1f, 2);
    EXPECT_EQ(ObjectsOf<KryMissileObj>().size(), 8u);
    // Twelve volleys a fifth of a second apart, then the monster is idle again.
    Frames(0.1f, 20);
    EXPECT_EQ(attack->m_VolleysLeft, 0);
    // The controller outlasts its last volley by one frame and pops on the next. Two volleys were
    // fired before the 20 frames, which cover the other ten at two frames each.
    EXPECT_TRUE(m->TopControllerIs("KryAIStationaryAttack"));
    Frames(0.1f, 1);
    EXPECT_FALSE(m->TopControllerIs("KryAIStationaryAttack"));
    EXPECT_NE(m->m_State, KryAIStationaryAttack::kAttackState);
}

TEST_F(MonsterControllers, ASpitterSpitsSpiderlingsThenStops) {
    PlacePlayer(800, 400);
    KryMonsterObj* m = Spawn(101, 500, 400);
    ASSERT_TRUE(m);
    m->PushAIController(new KryAISpiderSpit(2.0f, 2));
    EXPECT_EQ(MonstersOfType(501), 0u);
    // A quarter second's pause, then one spit every half second.
    Frames(0.05f, 14);
    EXPECT_EQ(MonstersOfType(501), 0u);
    Frames(0.05f, 2);
    EXPECT_EQ(MonstersOfType(501), 1u);
    Frames(0.05f, 10);
    EXPECT_EQ(MonstersOfType(501), 2u);
    // Runs to 1.9 seconds, past the 1.75 at which a third spit would be due, to show that two is
    // the limit.
    Frames(0.05f, 12);
    EXPECT_EQ(MonstersOfType(501), 2u);
    EXPECT_FALSE(m->TopControllerIs("KryAISpiderSpit"));

    // The hero out of reach: the spitter gives up at once.
    PlacePlayer(1000, 400);
    // 800 units from the hero, twice the reach of 400.
    KryMonsterObj* far = Spawn(101, 200, 400);
    auto* spit = new KryAISpiderSpit(2.0f, 2);
    spit->m_Timer = 0;
    far->EnterState(DMS_MOVE_TO_DEST, false, -1);
    EXPECT_EQ(spit->Update(0.05f, far, m_Level.Get()), 2);
    // This controller was never pushed, so the reference is what frees it at the end of the test.
    Vek::RefPtr<KryMonsterAIControllerBase> keep(spit);

    // The reach is the trigger radius of 400 under the difficulty's range
    // multiplier, taken once: at half range the hero stays in reach at 180 units.
    m_Game->m_DifficultyMultipliers[KryMonsterValues::kMultTriggerRange][KryMonsterValues::Difficulty()] = 0.5f;
    // The reach is 400 * 0.5 = 200, so 180 is inside and 220 outside. Were the multiplier applied
    // twice, the reach would be 100 and the 180 case would fail.
    for (const auto& [distance, kept] : {std::pair(180.0f, true), std::pair(220.0f, false)}) {
        KryMonsterObj* near = Spawn(101, 1000 - distance, 400);
        Vek::RefPtr<KryAISpiderSpit> waiting(new KryAISpiderSpit(2.0f, 2));
        // Longer than the 0.05 step, so no spit falls due and the answer depends on distance
        // alone.
        waiting->m_Timer = 0.5f;
        near->EnterState(DMS_MOVE_TO_DEST, false, -1);
        EXPECT_EQ(waiting->Update(0.05f, near, m_Level.Get()), kept ? 0 : 2) << distance;
    }
}

TEST_F(MonsterControllers, AChargeRunsStraightAtSixTimesItsSpeed) {
    PlacePlayer(1000, 400);
    KryMonsterObj* m = Spawn(101, 300, 400);
    ASSERT_TRUE(m);
    auto* charge = new KryAICharge();
    m->PushAIController(charge);
    EXPECT_FLOAT_EQ(charge->m_DirX, 1.0f);
    EXPECT_FLOAT_EQ(charge->m_DirY, 0.0f);
    Frames(0.05f, 1);
    EXPECT_EQ(m->m_State, DMS_MOVE_TO_DEST);
    // Taken after the first charging frame, so the move measured below covers two frames while
    // m_Travelled covers three: 120 and 180 units at 60 a frame.
    const f32 x = m->m_X;
    Frames(0.05f, 2);
    // Speed 200: 1200 units a second.
    EXPECT_NEAR(m->m_X - x, 120.0f, 1.0f);
    EXPECT_NEAR(charge->m_Travelled, 120.0f + 60.0f, 1.5f);
    EXPECT_NEAR(m->m_Y, 400.0f, 0.01f);
    // Without a target it picks a direction of its own.
    KryMonsterObj* lone = Spawn(101, 600, 200);
    m_Level->RemoveObject(m_Player.Get(), 0);
    Vek::RefPtr<KryAICharge> free(new KryAICharge());
    free->Start(lone, m_Level.Get());
    // The direction is not known in advance, so only its unit length is checked; any other length
    // would change the charge's speed.
    EXPECT_NEAR(free->m_DirX * free->m_DirX + free->m_DirY * free->m_DirY, 1.0f, 1e-4f);
}

TEST_F(MonsterControllers, ATeleportAwayLandsFourToFiveHundredUnitsOff) {
    PlacePlayer(600, 400);
    KryMonsterObj* m = Spawn(101, 500, 400);
    ASSERT_TRUE(m);
    auto* away = new KryAITeleportAway(0.3f, true, 0);
    m->PushAIController(away);
    // Stops on the frame the controller pops, so the position is read before the monster can walk
    // off. The limit of 60 frames, 3 seconds, keeps a teleport that never ends from hanging the
    // test.
    for (int i = 0; i < 60 && m->TopControllerIs("KryAITeleportAway"); ++i) Frames(0.05f, 1);
    EXPECT_FALSE(m->TopControllerIs("KryAITeleportAway"));
    // The distance is measured from the hero at (600, 400), not from where the monster started.
    const f32 dx = m->m_X - 600, dy = m->m_Y - 400, d = std::sqrt(dx * dx + dy * dy);
    EXPECT_GE(d, 399.0f);
    EXPECT_LE(d, 501.0f);
    // Passes when either of the two low bits is set. The decision table shows the other half:
    // disappearing clears them and sets 0x20000, and landing undoes that.
    EXPECT_TRUE(m->m_Flags & 0x3);
    EXPECT_FALSE(m->m_Flags & 0x20000);
    EXPECT_EQ(ObjectsOf<KryShockwave2Obj>().size(), 1u);
}

TEST_F(MonsterControllers, SpawnsWaitForTheHeroToPassTheirPoint) {
    // The link from the first node to the second, walked to its middle.
    ASSERT_FALSE(m_Level->m_PathNodes.empty());
    KryPathLink& link = m_Level->m_PathNodes[0].m_Links[0];
    // Finds the index of the link leading back to node 0 in the other node's list, which the spawn
    // controllers take beside the forward link.
    s32 reverse = -1;
    const KryPathNode& other = m_Level->m_PathNodes[link.m_Target];
    for (u32 i = 0; i < other.m_Links.size(); ++i)
        if (other.m_Links[i].m_Target == 0) reverse = s32(i);
    ASSERT_GE(reverse, 0);

    KryMonsterObj* spider = Spawn(101, 500, 300, DMS_HIDDEN, true);
    ASSERT_TRUE(spider);
    spider->EnterState(DMS_HIDDEN, false, -1);
    auto* spawn = new KryAISpiderSpawn(0, 0, reverse, 0.5f, -1.0f);
    spider->PushAIController(spawn);
    link.m_Trodden = 499;
    Frames(0.05f, 10);
    // A timer below zero means the hero has not yet passed the point; passing it sets a wait of
    // zero or more.
    EXPECT_FLOAT_EQ(spawn->m_Timer, -1.0f);
    EXPECT_EQ(spider->m_State, DMS_HIDDEN);
    // Walked to exactly the point: it shows up within a second and a half.
    link.m_Trodden = 500;
    Frames(0.05f, 1);
    EXPECT_GE(spawn->m_Timer, 0.0f);
    EXPECT_LT(spawn->m_Timer, 1.5f);
    // 1.6 seconds, longer than the longest possible wait. The wait varies, so the spider may still
    // be appearing or already be idle.
    Frames(0.05f, 32);
    EXPECT_FALSE(spider->TopControllerIs("KryAISpiderSpawn"));
    EXPECT_TRUE(spider->m_State == DMS_APPEAR || spider->m_State == DMS_IDLE);
    EXPECT_TRUE(spider->m_Flags & kDungObjSolid);

    // A gargoyle in stone: a sound wave when the hero passes, awake half a
    // second later.
    link.m_Trodden = 0;
    KryMonsterObj* gargoyle = Spawn(101, 700, 300, DMS_STONESKIN, true);
    gargoyle->EnterState(DMS_STONESKIN, false, -1);
    Vek::RefPtr<KryAIGargoyleSpawn> stone(new KryAIGargoyleSpawn(0, 0, reverse, 0.5f, -1.0f));
    EXPECT_EQ(stone->Update(0.05f, gargoyle, m_Level.Get()), 0);
    EXPECT_TRUE(ObjectsOf<KrySoundwaveObj>().empty());
    link.m_Trodden = 600;
    EXPECT_EQ(stone->Update(0.05f, gargoyle, m_Level.Get()), 0);
    // The frame that notices the hero sets the full half second and takes nothing off it. The two
    // updates of 0.3 then leave 0.2, answer 0, and go below zero, answer 2.
    EXPECT_FLOAT_EQ(stone->m_Timer, 0.5f);
    EXPECT_EQ(ObjectsOf<KrySoundwaveObj>().size(), 1u);
    EXPECT_EQ(stone->Update(0.3f, gargoyle, m_Level.Get()), 0);
    EXPECT_EQ(stone->Update(0.3f, gargoyle, m_Level.Get()), 2);
    EXPECT_EQ(gargoyle->m_State, DMS_IDLE);

    // A ghost rides on its host until the host is gone.
    KryMonsterObj* host = Spawn(101, 400, 500);
    KryMonsterObj* ghost = Spawn(101, 300, 500);
    Vek::RefPtr<KryAIGhostSpawn> ride(new KryAIGhostSpawn(host));
    EXPECT_EQ(ride->Update(0.05f, ghost, m_Level.Get()), 0);
    EXPECT_FLOAT_EQ(ghost->m_X, 400.0f);
    EXPECT_FALSE(ghost->m_Flags & kDungObjSolid);
    m_Level->RemoveObject(host, 0);
    // Removed objects stay referenced in this list; clearing it lets the host go, so the next
    // update finds it gone. The host pointer must not be used after this.
    m_Level->m_DeferredRelease.clear();
    EXPECT_EQ(ride->Update(0.05f, ghost, m_Level.Get()), 2);
    EXPECT_EQ(ghost->m_State, DMS_APPEAR);
    EXPECT_TRUE(ghost->m_Flags & kDungObjSolid);
}

TEST(MonsterControllerClasses, EveryControllerRegistersAndIsMadeByName) {
    for (const char* name : {"KryAIDoNothing", "KryAIPope", "KryAIGhost", "KryAIDelayedAction", "KryAIStationaryAttack",
                             "KryAISpiderSpit", "KryAICharge", "KryAITeleportAway", "KryAITeleportBolt"}) {
        Vek::Class* cls = LumFindClass(name);
        // Stops the test on an unknown name, since the next lines dereference the class.
        ASSERT_TRUE(cls) << name;
        EXPECT_TRUE(cls->IsKindOf(KryMonsterAIControllerBase::StaticGetClass())) << name;
        Vek::RefPtr<Vek::RefObj> made(cls->CreateObjectUnnamed());
        EXPECT_TRUE(made) << name;
    }
    // Needs no null check of its own: the loop above has already found this name.
    EXPECT_TRUE(LumFindClass("KryAITeleportAway")->IsKindOf(KryAITeleport::StaticGetClass()));
}

}  // namespace
