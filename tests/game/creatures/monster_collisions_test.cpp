// What a walking monster does when it runs into something, as a table: the
// answer of its collision handler and what became of it and its stack.

#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_records.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/creatures/monster_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace KryTest;

// The base set-up runs first, then the monsters table is set to these three rows, so the types
// spawned below take their properties from here. Type 101 overrides nothing, 301 moves as a ghost
// and 302 carries the winter tag. A case with another type needs a row of its own.
class MonsterCollisions : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        UseTable(&KryvaneGame::m_MonstersTable,
                 MonstersTable({{101, {}}, {301, {{"move", "ghost"}}}, {302, {{"tags", "winter_is_coming"}}}}));
    }
};

TEST_F(MonsterCollisions, TheReactionsOfTheSituations) {
    using Other = std::function<Vek::RefPtr<KryDungObj>(MonsterTest&)>;
    // m_Other is a factory, called after the monster is placed, so no case shares an object with
    // another. m_Result is what HandleCollision must return, and m_Then looks at the state the
    // monster is left in.
    struct Case {
        const char* m_Name;
        s32 m_Type;
        bool m_Charging;
        Other m_Other;
        s32 m_Result;
        std::function<bool(KryMonsterObj*, TestPlayer*)> m_Then;
    };
    // A null object is how the handler is told of a wall.
    auto none = [](MonsterTest&) { return Vek::RefPtr<KryDungObj>(); };
    auto missile = [](MonsterTest&) { return Vek::RefPtr<KryDungObj>(new KryMissileObj()); };
    auto icicle = [](MonsterTest&) { return Vek::RefPtr<KryDungObj>(new KryIcicleObj()); };
    // The flag is captured by value because the returned lambda runs long after this call has
    // ended.
    auto chest = [](bool opened) {
        return [opened](MonsterTest&) {
            Vek::RefPtr<KryContainerObj> c(new KryContainerObj());
            c->m_Opened = opened;
            c->SetPos(480, 400);
            return Vek::RefPtr<KryDungObj>(c.Get());
        };
    };
    // The object stands at x 450, to the right of the monster at 400, so turning away from it
    // means a destination with a smaller x.
    auto rock = [](MonsterTest&) {
        Vek::RefPtr<KryDungObj> o(new KryStaticSpriteObj());
        o->SetPos(450, 400);
        return o;
    };
    auto charging = [](KryMonsterObj* m, TestPlayer*) { return m->TopControllerIs("KryAICharge"); };
    // Both halves count: the charge controller must be off the top and the impact must have left
    // the monster stunned.
    auto ended = [](KryMonsterObj* m, TestPlayer*) { return !m->TopControllerIs("KryAICharge") && m->IsStunned(); };
    // The result alone does not tell whether a charge survived: a closed chest and an open one
    // both give 1, yet the charge goes on only through the closed one. That is why each row has a
    // check of its own.
    const Case cases[] = {
        {"charge into a wall: the impact ends it", 101, true, none, 1, ended},
        {"charge through a missile: ignored", 101, true, missile, -1, charging},
        {"charge into a closed chest: smashed, the charge goes on", 101, true, chest(false), 1, charging},
        {"charge into an open chest: the impact ends it", 101, true, chest(true), 1, ended},
        {"charge into the hero: stunned and hit", 101, true, [](MonsterTest&) { return Vek::RefPtr<KryDungObj>(); }, 1,
         ended},
        {"charge into anything else: ended", 101, true, rock, 1, ended},
        {"a winter ghost ignores walls", 302, false, none, -1, [](KryMonsterObj*, TestPlayer*) { return true; }},
        {"and icicles", 302, false, icicle, -1, [](KryMonsterObj*, TestPlayer*) { return true; }},
        {"a walker turns away from an object", 101, false, rock, -10,
         [](KryMonsterObj* m, TestPlayer*) { return m->m_DestX < m->m_X; }},
        {"a walker stops at a wall", 101, false, none, -10,
         [](KryMonsterObj* m, TestPlayer*) { return m->m_State == DMS_IDLE; }},
        {"a ghost bounces off an object once", 301, false, rock, 1,
         [](KryMonsterObj* m, TestPlayer*) { return m->m_State == DMS_MOVE_TO_DEST && m->m_DestX < m->m_X; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        BuildLevel();
        PlacePlayer(900, 400);
        KryMonsterObj* m = Spawn(c.m_Type, 400, 400);
        ASSERT_TRUE(m);
        if (c.m_Charging) {
            m->PushAIController(new KryAICharge());
            // The pushed controller needs a frame to run before it sets the monster moving. The
            // assertion after it stops the test if the charge never began, since the collision
            // would then be tested on an idle monster.
            Frames(0.01f, 1);
            ASSERT_EQ(m->m_State, DMS_MOVE_TO_DEST);
        } else {
            m->EnterState(DMS_MOVE_TO_DEST, false, -1);
        }
        Vek::RefPtr<KryDungObj> other = c.m_Other(*this);
        // The case is picked by its name: its factory gives null, which would mean a wall, and the
        // player is passed instead. Keep the word "hero" in that name and out of the others.
        const bool hero = std::string(c.m_Name).find("hero") != std::string::npos;
        const size_t hits = m_Player->m_Hits.size();
        // The handler is called directly, so the two need not touch; the local pointer keeps the
        // object alive during the call.
        EXPECT_EQ(m->HandleCollision(hero ? m_Player.Get() : other.Get(), m_Level.Get()), c.m_Result);
        EXPECT_TRUE(c.m_Then(m, m_Player.Get()));
        if (hero) {
            EXPECT_EQ(m_Player->m_Hits.size(), hits + 1);
            EXPECT_EQ(m_Player->m_Hits.back().m_Flags, 4);
            EXPECT_GE(m_Player->m_Stuns, 1);
        }
    }
}

// The level's own collision test hands a charge that reaches the hero to
// the monster: the hero is stunned and hit once, and the charge ends there.
TEST_F(MonsterCollisions, AChargeRunsIntoTheHero) {
    BuildLevel();
    PlacePlayer(700, 400);
    KryMonsterObj* m = Spawn(101, 400, 400);
    ASSERT_TRUE(m);
    m->PushAIController(new KryAICharge());
    // At most 200 frames of 0.01 s, or 2 s of play. The loop also ends when the charge does, so a
    // charge that misses fails at the checks below.
    for (int i = 0; i < 200 && m_Player->m_Stuns == 0 && m->TopControllerIs("KryAICharge"); ++i) Frames(0.01f, 1);
    EXPECT_EQ(m_Player->m_Stuns, 1);
    // This must be an assertion, because reading the last hit of an empty list is undefined.
    ASSERT_EQ(m_Player->m_Hits.size(), 1u);
    EXPECT_EQ(m_Player->m_Hits.back().m_Flags, 4);
    EXPECT_FALSE(m->TopControllerIs("KryAICharge"));
    EXPECT_LT(m->m_X, 700.0f);
}

TEST_F(MonsterCollisions, APathWalkerTakesTheSegmentNearestThePlayer) {
    // The fixture's path A(200) - B(600) - C(1000) along y 400, and a branch B - D(600, 650).
    m_Level->AddPathSegment(600, 400, 600, 650);
    auto node = [&](s32 x, s32 y) { return m_Level->GetPathNodeFromPoint(x, y); };
    const s32 a = node(200, 400), b = node(600, 400), c = node(1000, 400), d = node(600, 650);
    ASSERT_TRUE(a >= 0 && b >= 0 && c >= 0 && d >= 0);
    // Fractions run from the source node to the target, and for the player from m_PlayerFrom to
    // m_PlayerTo.
    struct Case {
        const char* m_Name;
        s32 m_Target, m_Source;
        f32 m_Fraction;
        f32 m_PlayerX, m_PlayerY;
        s32 m_PlayerFrom, m_PlayerTo;
        f32 m_PlayerFraction;
        bool m_Keep;
        s32 m_NewTarget, m_NewSource;
        f32 m_NewFraction;
    };
    // Turning back swaps the two nodes and turns the fraction f into 1 - f. At 0.8 from A to B the
    // walker is at x 520, past the player at 400, so it heads for A with 0.2 done. In the row
    // walked the other way, the player's 0.75 from B is x 300 and the walker's 0.6 from A is 440,
    // so it turns as well. At B a new segment starts at 0.
    const Case cases[] = {
        {"at B the branch towards the player", b, a, 1.0f, 620, 640, d, b, 0.1f, false, d, b, 0.0f},
        {"at B straight on towards the player", b, a, 1.0f, 950, 400, b, c, 0.9f, false, c, b, 0.0f},
        {"past the player on its segment: back", b, a, 0.8f, 400, 400, a, b, 0.5f, false, a, b, 0.2f},
        {"not yet past: on", b, a, 0.3f, 400, 400, a, b, 0.5f, false, b, a, 0.3f},
        {"past on the segment walked the other way", b, a, 0.6f, 300, 400, b, a, 0.75f, false, a, b, 0.4f},
        {"the player behind: back", c, b, 0.5f, 250, 400, a, b, 0.1f, false, b, c, 0.5f},
        {"the player behind, keeping the direction", c, b, 0.5f, 250, 400, a, b, 0.1f, true, c, b, 0.5f},
    };
    KryMonsterObj* walker = Spawn(101, 600, 400);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.m_Name);
        PlacePlayer(k.m_PlayerX, k.m_PlayerY);
        m_Player->m_PathNode = k.m_PlayerFrom;
        m_Player->m_PathNextNode = k.m_PlayerTo;
        m_Player->m_EdgeFraction = k.m_PlayerFraction;
        // The segment under test lives in this fresh record; the walker itself stays at B for all
        // the rows.
        KryPathWalkMoveData w;
        w.m_Target = k.m_Target;
        w.m_Source = k.m_Source;
        w.m_Fraction = k.m_Fraction;
        w.ChooseSegment(walker, m_Level.Get(), k.m_Keep);
        EXPECT_EQ(w.m_Target, k.m_NewTarget);
        EXPECT_EQ(w.m_Source, k.m_NewSource);
        EXPECT_NEAR(w.m_Fraction, k.m_NewFraction, 1e-5f);
    }
}

}  // namespace
