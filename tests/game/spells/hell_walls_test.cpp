// The hell gate on the fixture room: two shards open the wall, each bursting
// the columns on its own side; the wall zaps the hero who touches it but
// never kills; the markers, rocks and a gone wall leave the level; and the
// wall's and the column's level records.

#include "game/objects/kry_lighning_obj.h"
#include "game/spells/kry_hell_objects.h"
#include "tests/game/spells/spell_level_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class HellWallTest : public SpellLevelTest {
protected:
    KryHellWall2Obj* Wall(f32 x, f32 y) {
        Vek::RefPtr<KryHellWall2Obj> wall(new KryHellWall2Obj);
        wall->Setup({{-50, -100}, {50, -100}, {50, 100}, {-50, 100}}, nullptr, true, x, y, {x, y}, x + 10.5f, y + 1.5f);
        return m_Dungeon->AddObject(wall.Get(), false) ? wall.Get() : nullptr;
    }
    KryHellWallColumnObj* Column(f32 x, f32 y) {
        Vek::RefPtr<KryHellWallColumnObj> column(new KryHellWallColumnObj);
        column->Setup(3, 4, 1, x, y);
        return m_Dungeon->AddObject(column.Get(), false) ? column.Get() : nullptr;
    }
    template <class T>
    T* Add() {
        Vek::RefPtr<T> obj(new T);
        obj->SetPos(300, 400);
        return m_Dungeon->AddObject(obj.Get(), false) ? obj.Get() : nullptr;
    }
};

TEST_F(HellWallTest, TwoShardsOpenTheWallAndEachBurstsTheColumnsOnItsSide) {
    KryHellWall2Obj* wall = Wall(600, 400);
    ASSERT_TRUE(wall);
    Vek::RefPtr<KryHellWall2Obj> held(wall);
    EXPECT_EQ(KryHellWall2Obj::Get(), wall);
    EXPECT_EQ(wall->m_Flags, 0x194Au);
    EXPECT_EQ(wall->m_Outline.front(), (Vek::Point2D_s32{550, 300}));
    EXPECT_EQ(wall->m_Node, (Vek::Point2D_s32{610, 401}));
    KryHellWallColumnObj* west = Column(400, 400);
    KryHellWallColumnObj* east = Column(800, 400);
    KryHellWallColumnObj* distant = Column(1400, 400);
    Vek::RefPtr<KryHellReervationObj> marker(Add<KryHellReervationObj>());
    ASSERT_TRUE(west && east && distant && marker);
    // The wall crackles while it is closed.
    Frames(0.1f, 5);
    EXPECT_GE(ObjectsOf<KryLighningObj>().size(), 2u);
    EXPECT_TRUE(marker->IsInGrid());
    // A shard from the west, then one from the wall's own x, then one from the east.
    wall->Open(300);
    EXPECT_EQ(wall->m_State, 1);
    EXPECT_TRUE(west->m_Burst);
    EXPECT_FALSE(east->m_Burst);
    wall->Open(600);
    EXPECT_EQ(wall->m_State, 2);
    EXPECT_FALSE(east->m_Burst);
    wall->Open(900);
    EXPECT_TRUE(east->m_Burst);
    EXPECT_FALSE(distant->m_Burst);
    wall->m_State = 2;
    // The markers go once it opens; the wall itself five seconds later.
    Frame(0.1f);
    EXPECT_FALSE(marker->IsInGrid());
    for (int i = 0; i < 48; ++i) Frame(0.1f);
    EXPECT_TRUE(wall->IsInGrid());
    Frames(0.1f, 2);
    EXPECT_FALSE(wall->IsInGrid());
}

TEST_F(HellWallTest, TheWallZapsTheHeroAtMostEveryFifthOfASecondAndNeverKills) {
    KryHellWall2Obj* wall = Wall(600, 400);
    ASSERT_TRUE(wall);
    m_Hero->m_HitPoints = 1;
    const size_t before = ObjectsOf<KryLighningObj>().size();
    EXPECT_EQ(wall->OnObjectCollision(m_Obj.Get(), m_Dungeon.Get()), 1);
    // Two pairs of bolts run from the wall to the hero.
    EXPECT_EQ(ObjectsOf<KryLighningObj>().size(), before + 4);
    EXPECT_FLOAT_EQ(wall->m_ZapCooldown, 0.2f);
    EXPECT_EQ(m_Hero->m_HitPoints, 1);
    EXPECT_FALSE(m_Obj->IsDead());
    // Touching again at once does nothing.
    wall->OnObjectCollision(m_Obj.Get(), m_Dungeon.Get());
    EXPECT_EQ(ObjectsOf<KryLighningObj>().size(), before + 4);
    // Only the hero is zapped.
    KryMonsterObj* m = Place(101, 640, 400);
    wall->m_ZapCooldown = 0;
    wall->OnObjectCollision(m, m_Dungeon.Get());
    EXPECT_FLOAT_EQ(wall->m_ZapCooldown, 0.0f);
}

TEST_F(HellWallTest, RecordsAndWhatLeavesTheLevelOnItsFirstFrame) {
    Vek::RefPtr<KryHellWall2Obj> wall(Wall(600, 400));
    ASSERT_TRUE(wall);
    wall->m_State = 1;
    auto copy = RoundTrip(wall.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Outline, wall->m_Outline);
    EXPECT_EQ(copy->m_State, 1);
    EXPECT_TRUE(copy->m_Left);
    EXPECT_EQ(copy->m_Node, wall->m_Node);
    EXPECT_FALSE(copy->m_Gone);
    copy = nullptr;
    KryHellWallColumnObj* column = Column(400, 400);
    column->Burst(m_Dungeon.Get());
    auto c = RoundTrip(column);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_Sprite, 3);
    EXPECT_EQ(c->m_Shadow, 4);
    EXPECT_EQ(c->m_Stage, 1);
    EXPECT_TRUE(c->m_Burst);
    c = nullptr;
    // A gone wall leaves at once; markers without a wall, and rocks without
    // the older wall, too.
    wall->m_Gone = true;
    Frame(0.05f);
    EXPECT_FALSE(wall->IsInGrid());
    Vek::RefPtr<KryHellReervationObj> marker(Add<KryHellReervationObj>());
    Vek::RefPtr<KryHellWallRockObj> rock(Add<KryHellWallRockObj>());
    ASSERT_TRUE(marker && rock);
    Frame(0.05f);
    EXPECT_FALSE(marker->IsInGrid());
    EXPECT_FALSE(rock->IsInGrid());
}

}  // namespace
}  // namespace KryTest
