#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/player/kry_player_obj.h"
#include "tests/game/creatures/monster_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KryTest {
namespace {

// The real hero on the fixture room's path (200,400)-(600,400)-(1000,400),
// with a warrior of 10 hit points.
class PlayerTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        m_Game->m_Cells.m_PlayerBaseMoveSpeed = &m_Speed;
        m_Game->m_Cells.m_PlayerSlowSpeed = &m_Speed;
        m_Game->m_Cells.m_IceSlowTimePlayer = &m_SlowTime;
        for (u32 i = 0; i < KryvaneGame::kDifficultyMultiplierCount; ++i)
            if (std::strcmp(KryvaneGame::kDifficultyMultiplierRows[i], "mult_player_slow_time_%d") == 0)
                for (f32& m : m_Game->m_DifficultyMultipliers[i]) m = 1.0f;
        m_Hero = new KryCharacter("warrior", 0);
        m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 10;
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        m_Level->RemoveObject(m_Player.Get(), 0);
        m_Hero_ = new KryPlayerObj;
        m_Level->m_Player = m_Hero_.Get();
        m_Hero_->Init(m_Level.Get(), Node(200, 400), 8, 0);
        m_Hero_->m_InputLockTime = -1;
        m_Level->AddObject(m_Hero_.Get(), false);
    }
    void TearDown() override {
        m_Level->ClearAllObjects();
        m_Game->m_CurrentCharacter = nullptr;
        m_Hero_ = nullptr;
        MonsterTest::TearDown();
    }
    s32 Node(s32 x, s32 y) { return m_Level->GetPathNodeFromPoint(x, y); }

    f32 m_Speed = 300.0f, m_SlowTime = 4.0f;
    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryPlayerObj> m_Hero_;
};

TEST_F(PlayerTest, AWalkToAPointFollowsThePathNodeByNodeAndStopsAtTheDeadEnd) {
    KryPlayerObj* p = m_Hero_.Get();
    p->WalkToPoint(m_Level.Get(), {1000, 400});
    ASSERT_EQ(p->m_State, KryPlayerObj::kStateWalking);
    std::vector<s32> nodes{p->m_PathNode};
    for (int i = 0; i < 40 && p->m_State == KryPlayerObj::kStateWalking; ++i) {
        p->Update(0.1f, m_Level.Get(), 0);
        if (p->m_PathNode != nodes.back()) nodes.push_back(p->m_PathNode);
        // The hero never leaves the line of the path.
        EXPECT_FLOAT_EQ(p->m_Y, 400.0f);
    }
    EXPECT_EQ(nodes, (std::vector<s32>{Node(200, 400), Node(600, 400), Node(1000, 400)}));
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    EXPECT_FLOAT_EQ(p->m_X, 1000.0f);
    const s32 a = Node(200, 400), b = Node(600, 400);
    EXPECT_EQ(m_Level->m_PathNodes[size_t(a)].m_Links[size_t(m_Level->FindLinkIndex(a, b))].Trodden(), 1000u);
}

TEST_F(PlayerTest, AClickBehindTheHeroInsideAnEdgeReversesIt) {
    KryPlayerObj* p = m_Hero_.Get();
    p->WalkToPoint(m_Level.Get(), {1000, 400});
    p->Update(0.5f, m_Level.Get(), 0);
    ASSERT_EQ(p->m_PathNextNode, Node(600, 400));
    const f32 fraction = p->m_EdgeFraction;
    p->WalkToPoint(m_Level.Get(), {150, 400});
    EXPECT_EQ(p->m_PathNode, Node(600, 400));
    EXPECT_EQ(p->m_PathNextNode, Node(200, 400));
    EXPECT_FLOAT_EQ(p->m_EdgeFraction, 1.0f - fraction);
}

TEST_F(PlayerTest, HitsTakeHealthAndTheLethalOneLeavesATombstone) {
    KryPlayerObj* p = m_Hero_.Get();
    struct Case {
        u16 damage;
        f32 lock;
        s32 result;
        u16 health;
    } cases[] = {{2, -1, 1, 8}, {2, 1.0f, 0, 8}, {3, -1, 1, 5}};
    for (const Case& c : cases) {
        p->m_InputLockTime = c.lock;
        KryDamageRecord hit;
        hit.m_Amount = c.damage;
        EXPECT_EQ(p->Damage(nullptr, hit, m_Level.Get(), 0, 0), c.result) << c.damage;
        EXPECT_EQ(m_Hero->m_HitPoints, c.health);
    }
    p->m_InputLockTime = -1;
    KryDamageRecord lethal;
    lethal.m_Amount = 9;
    EXPECT_EQ(p->Damage(nullptr, lethal, m_Level.Get(), 0, 0), 2);
    EXPECT_TRUE(p->IsDead());
    s32 stones = 0;
    m_Level->ForEachObject([&](KryDungObj* o) {
        if (KryIsKindOf(o, KryClassName::kPlayerTombstone)) {
            ++stones;
            EXPECT_FLOAT_EQ(o->m_X, p->m_X);
        }
    });
    EXPECT_EQ(stones, 1);
}

TEST_F(PlayerTest, SlowAndFreezeShareOneTimerAndPoisonAddsToTheCharactersTime) {
    KryPlayerObj* p = m_Hero_.Get();
    p->SetSlowed(nullptr, true);
    EXPECT_FLOAT_EQ(p->m_SlowTime, 4.0f);
    EXPECT_TRUE(p->IsSlowed());
    EXPECT_FALSE(p->IsFrozen());
    p->SetFrozen(nullptr, true);
    EXPECT_FLOAT_EQ(p->m_SlowTime, 6.0f);
    EXPECT_TRUE(p->IsFrozen());
    EXPECT_FALSE(p->IsSlowed());
    p->SetFrozen(nullptr, false);
    EXPECT_FLOAT_EQ(p->m_SlowTime, 0.0f);
    // A freeze while the immunity runs is refused.
    p->m_FreezeResistTime = 5.0f;
    p->SetFrozen(nullptr, true);
    EXPECT_FLOAT_EQ(p->m_SlowTime, 0.0f);

    m_Hero->m_PoisonTimer = 1.0f;
    EXPECT_TRUE(p->Poison(nullptr, 3, m_Level.Get(), false));
    EXPECT_FLOAT_EQ(m_Hero->m_PoisonTimer, 4.99f);
}

}  // namespace
}  // namespace KryTest
