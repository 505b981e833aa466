// The comment spot: a monster's touch does nothing, the hero's first touch
// plays the line once and the spot is gone.

#include "game/objects/kry_comment_obj.h"
#include "tests/game/quests/quest_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

using CommentTest = QuestTest;

TEST_F(CommentTest, OnlyTheHerosFirstTouchPlaysTheLine) {
    Vek::RefPtr<KryCommentObj> spot(new KryCommentObj(62));
    spot->SetPos(300, 400);
    ASSERT_TRUE(m_Dungeon->AddObject(spot.Get(), false));
    EXPECT_FALSE(spot->m_Flags & kDungObjSerializable);
    KryMonsterObj* monster = Place(101, 300, 400);
    ASSERT_TRUE(monster);
    EXPECT_EQ(spot->OnObjectCollision(monster, m_Dungeon.Get()), -1);
    EXPECT_TRUE(spot->IsInGrid());
    EXPECT_TRUE(m_Recorder.m_Lines.empty());

    EXPECT_EQ(spot->OnObjectCollision(m_Obj.Get(), m_Dungeon.Get()), -1);
    EXPECT_EQ(spot->OnObjectCollision(m_Obj.Get(), m_Dungeon.Get()), -1);
    EXPECT_FALSE(spot->IsInGrid());
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{62});
}

}  // namespace
}  // namespace KryTest
