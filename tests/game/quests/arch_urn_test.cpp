// The urns of the quest boss's arena: an idle boss strikes every urn near
// it, the urns break a fifth of a second later, and each remains that are
// not kept give the boss a heart back; remains
// broken by something else heal nobody; kept remains load fully shown.

#include "game/quests/kry_quest_objects.h"
#include "tests/game/quests/quest_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class ArchUrnTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        m_Finale = new KryCookQuestCtrlObj();
        m_Finale->SetPos(800, 400);
        m_Dungeon->AddObject(m_Finale.Get(), false);
    }
    void TearDown() override {
        m_Finale = nullptr;
        QuestTest::TearDown();
    }
    KryArchUrnObj* AddUrn(f32 x, f32 y) {
        Vek::RefPtr<KryArchUrnObj> urn(new KryArchUrnObj());
        urn->Init(x, y, Vek::GetRandomEngine());
        // Monsters of the urns are not in the fixture's tables.
        urn->m_NoMonster = true;
        return m_Dungeon->AddObject(urn.Get(), false) ? urn.Get() : nullptr;
    }
    Vek::RefPtr<KryCookQuestCtrlObj> m_Finale;
};

TEST_F(ArchUrnTest, AnIdleBossBreaksTheUrnsNearItAndTheRemainsHealIt) {
    KryMonsterObj* boss = QuestBoss(-3, 800, 400);
    ASSERT_TRUE(boss);
    m_Finale->SetBoss(boss);
    boss->SetHearts(1, 50);
    std::vector<Vek::RefPtr<KryArchUrnObj>> urns;
    for (f32 x : {700.0f, 850.0f, 900.0f}) urns.emplace_back(AddUrn(x, 450));
    Vek::RefPtr<KryArchUrnObj> far(AddUrn(200, 400));
    Frame(0.01f);
    for (auto& u : urns) EXPECT_GT(u->m_CrushTimer, 0.0f);
    EXPECT_LE(far->m_CrushTimer, -1.0f);
    Frames(0.01f, 25);
    for (auto& u : urns) EXPECT_FALSE(u->IsInGrid());
    EXPECT_TRUE(far->IsInGrid());
    auto debris = ObjectsOf<KryArchUrnCrashObj>();
    ASSERT_EQ(debris.size(), 3u);
    u8 healers = 0;
    for (KryArchUrnCrashObj* d : debris) {
        EXPECT_EQ(d->m_Heal, 1);
        healers += d->m_Keep ? 0 : 1;
    }
    Frames(0.05f, 100);
    EXPECT_EQ(boss->GetHearts(), 1 + healers);
    for (KryArchUrnCrashObj* d : ObjectsOf<KryArchUrnCrashObj>()) EXPECT_EQ(d->m_Keep, 1);
}

TEST_F(ArchUrnTest, RemainsOfAnotherBlowHealNobodyAndKeptOnesLoadShown) {
    KryMonsterObj* boss = QuestBoss(-3, 800, 400);
    ASSERT_TRUE(boss);
    m_Finale->SetBoss(boss);
    boss->SetHearts(1, 50);
    KryArchUrnObj* urn = AddUrn(300, 400);
    Vek::RefPtr<KryArchUrnObj> hold(urn);
    Vek::RefPtr<KryArchUrnCrashObj> debris(urn->Crush(m_Dungeon.Get(), false, true));
    ASSERT_TRUE(debris);
    EXPECT_FALSE(urn->IsInGrid());
    EXPECT_EQ(debris->m_Heal, 0);
    Frames(0.05f, 40);
    EXPECT_EQ(boss->GetHearts(), 1);
    EXPECT_EQ(debris->IsInGrid(), debris->m_Keep != 0);

    debris->m_Keep = 1;
    debris->m_Flags |= kDungObjSerializable;
    Vek::RefPtr<KryArchUrnCrashObj> copy = RoundTrip(debris.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Keep, 1);
    EXPECT_FLOAT_EQ(copy->m_Appear, 1.0f);
    Vek::RefPtr<KryArchUrnObj> urnCopy = RoundTrip(urn);
    ASSERT_TRUE(urnCopy);
    EXPECT_EQ(urnCopy->m_Sprite, urn->m_Sprite);
    EXPECT_TRUE(urnCopy->m_NoMonster);
    // A level saved before the urns could break kept only their sprite.
    m_Dungeon->m_RecordVersion = 10;
    urn->m_CrushTimer = 0.1f;
    Vek::RefPtr<KryArchUrnObj> old = RoundTrip(urn);
    m_Dungeon->m_RecordVersion = KryDungeonBase::kRecordVersion;
    ASSERT_TRUE(old);
    EXPECT_EQ(old->m_Sprite, urn->m_Sprite);
    EXPECT_FLOAT_EQ(old->m_CrushTimer, -2.0f);
}

}  // namespace
}  // namespace KryTest
