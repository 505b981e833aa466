// Faults found playing: a type change or a boss stage into another move
// style walks with a record of its own kind, the pause after a volley of
// attacks runs out, and a path-walk start is set only on a path walker.

#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/generation/kry_populator_kinds.h"
#include "tests/game/creatures/monster_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class MonsterFaults : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        UseTable(&KryvaneGame::m_MonstersTable,
                 MonstersTable({{101, {}},
                                {301, {{"move", "path_walker"}, {"trig_rad", "500"}, {"speed", "100"}}},
                                {302, {{"move", "zigzag"}, {"ch_cond", "short_dist"}, {"ch_type", "303"}}},
                                {303, {{"move", "ghost"}, {"ch_cond", "far_dist"}, {"ch_type", "301"}}},
                                {304, {{"att_reload", "1"}, {"reload_t", "2.0"}}},
                                {401, {}}}));
    }
};

TEST_F(MonsterFaults, ATypeChangeIntoAnotherMoveStyleWalksWithItsOwnRecord) {
    KryMonsterObj* m = Spawn(302, 400, 300);
    ASSERT_EQ(m->m_MoveDataStyle, kMoveZigzag);
    ASSERT_TRUE(m->m_MoveData);
    // Zigzag to ghost, then ghost to path walker.
    for (const auto& [type, style] : {std::pair<s32, u8>{303, kMoveGhost}, {301, kMovePathWalker}}) {
        m->ChangeType();
        ASSERT_EQ(m->m_TypeData->m_TypeId, type);
        EXPECT_EQ(m->m_MoveDataStyle, style) << type;
        EXPECT_EQ(m->GetMoveStyle(), style);
        EXPECT_TRUE(m->m_MoveData) << type;
    }
    // It walks on as what it became: the hero near, many frames.
    PlacePlayer(460, 300);
    m->Trigger(0, m_Player.Get(), true);
    Frames(0.05f, 60);
    EXPECT_EQ(m->m_MoveDataStyle, m->GetMoveStyle());
}

TEST_F(MonsterFaults, ThePauseAfterAVolleyOfAttacksRunsOut) {
    KryMonsterObj* m = Spawn(304, 400, 300);
    m->m_ReloadTimer = 2.0f;
    Frames(0.1f, 10);
    EXPECT_NEAR(m->m_ReloadTimer, 1.0f, 0.05f);
    Frames(0.1f, 12);
    EXPECT_EQ(m->m_ReloadTimer, 0.0f);
}

TEST_F(MonsterFaults, APathWalkStartIsSetOnlyOnAPathWalker) {
    KryMonsterObj* walker = Spawn(301, 300, 300);
    KrySetPathWalkStart(walker, 0, 1, 0.5f);
    ASSERT_EQ(walker->m_MoveDataStyle, kMovePathWalker);
    auto* walk = static_cast<KryPathWalkMoveData*>(walker->m_MoveData);
    EXPECT_EQ(walk->m_Source, 0);
    EXPECT_EQ(walk->m_Target, 1);
    EXPECT_FLOAT_EQ(walk->m_Fraction, 0.5f);

    // A zigzag monster keeps its own record.
    KryMonsterObj* zig = Spawn(302, 500, 300);
    void* record = zig->m_MoveData;
    EXPECT_FALSE(zig->SetPathWalkStart(0, 1, 0.5f));
    KrySetPathWalkStart(zig, 0, 1, 0.5f);
    EXPECT_EQ(zig->m_MoveData, record);
    EXPECT_EQ(zig->m_MoveDataStyle, kMoveZigzag);
}

}  // namespace
