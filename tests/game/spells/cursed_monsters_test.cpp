// The curse: the card links the farthest monsters round its target to it,
// hits on the cursed monster fall on its live links as swings, links and
// groups go with their monsters, and the controller's record.

#include "game/cards/classes/kry_item_cards.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_swist_obj.h"
#include "game/spells/kry_cursed_monsters.h"
#include "tests/game/spells/spell_level_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class CursedMonstersTest : public SpellLevelTest {
protected:
    void SetUp() override {
        SpellLevelTest::SetUp();
        m_SavedMonsterHooks = KryGetMonsterHooks();
        KryInstallCursedMonsters();
    }
    void TearDown() override {
        KryGetMonsterHooks() = m_SavedMonsterHooks;
        SpellLevelTest::TearDown();
    }
    // The curse card used on the target at the card's first level (radius 300, two links).
    KryCursedMonstersCtrlObj* Curse(KryMonsterObj* target) {
        m_Obj->m_Target.Reset(target);
        auto* card = dynamic_cast<KryCurseCard*>(Slot(69, 0));
        EXPECT_TRUE(card && card->MakeEffect(m_Hero.Get()));
        return KryCursedMonstersCtrlObj::Get();
    }
    void Hit(KryMonsterObj* m, u16 amount) {
        KryDamageRecord record;
        record.m_Amount = amount;
        KryGetMonsterHooks().m_CursedMonstersHit(m, record);
    }
    // A cursed monster with two links, 150 and 200 units away.
    bool CurseTwo() {
        m_Target = Place(1, 600, 400);
        m_A = Place(1, 750, 400);
        m_B = Place(1, 600, 600);
        return m_Target && m_A && m_B && Curse(m_Target);
    }
    KryMonsterHooks m_SavedMonsterHooks;
    KryMonsterObj *m_Target = nullptr, *m_A = nullptr, *m_B = nullptr;
};

TEST_F(CursedMonstersTest, TheCardLinksTheFarthestMonstersWithinItsRadius) {
    KryMonsterObj* target = Place(1, 600, 400);
    KryMonsterObj* near = Place(1, 650, 400);
    KryMonsterObj* mid = Place(1, 600, 550);
    KryMonsterObj* far = Place(1, 850, 400);
    KryMonsterObj* outside = Place(1, 950, 400);
    ASSERT_TRUE(target && near && mid && far && outside);
    KryCursedMonstersCtrlObj* curse = Curse(target);
    ASSERT_TRUE(curse);
    EXPECT_TRUE(curse->IsInGrid());
    ASSERT_EQ(curse->m_Groups.size(), 1u);
    EXPECT_TRUE(curse->HasLink(far, target));
    EXPECT_TRUE(curse->HasLink(mid, target));
    EXPECT_FALSE(curse->HasLink(near, target));
    EXPECT_FALSE(curse->IsLinkedOrSource(outside));
    EXPECT_TRUE(curse->IsSource(target));
    EXPECT_TRUE(curse->m_Groups[0].m_Light.Get());
    // Cursed and linked monsters do not start casting.
    EXPECT_TRUE(KryGetMonsterHooks().m_CursedMonstersVetoCast(far));
    EXPECT_FALSE(KryGetMonsterHooks().m_CursedMonstersVetoCast(outside));

    // A second use adds to the same group, skipping the linked.
    EXPECT_EQ(Curse(target), curse);
    ASSERT_EQ(curse->m_Groups.size(), 1u);
    EXPECT_EQ(curse->m_Groups[0].m_Links.size(), 3u);
    EXPECT_TRUE(curse->HasLink(near, target));
    // A linked monster cursed in turn becomes a source and keeps its link;
    // a source is never linked.
    Curse(far);
    EXPECT_EQ(curse->m_Groups.size(), 2u);
    EXPECT_TRUE(curse->HasLink(far, target));
    EXPECT_FALSE(curse->HasLink(target, far));
}

TEST_F(CursedMonstersTest, HitsOnTheCursedMonsterFallOnItsLiveLinks) {
    ASSERT_TRUE(CurseTwo());
    KryMonsterObj *target = m_Target, *a = m_A, *b = m_B;
    KryCursedMonstersCtrlObj* curse = KryCursedMonstersCtrlObj::Get();
    Hit(target, 3);
    EXPECT_EQ(ObjectsOf<KrySwistObj>().size(), 2u);
    for (const KryCurseLink& l : curse->m_Groups[0].m_Links) EXPECT_FLOAT_EQ(l.m_Flash, 0.5f);
    // A hit on a linked monster is not passed on.
    Hit(a, 3);
    EXPECT_EQ(ObjectsOf<KrySwistObj>().size(), 2u);
    // The dead are skipped.
    a->m_State = DMS_DEAD;
    b->m_State = DMS_DEAD;
    Hit(target, 3);
    EXPECT_EQ(ObjectsOf<KrySwistObj>().size(), 2u);
}

TEST_F(CursedMonstersTest, LinksAndGroupsGoWithTheirMonstersAndTheControllerWithTheLast) {
    ASSERT_TRUE(CurseTwo());
    KryMonsterObj *target = m_Target, *a = m_A;
    KryCursedMonstersCtrlObj* curse = KryCursedMonstersCtrlObj::Get();
    Vek::RefPtr<KryCursedMonstersCtrlObj> held(curse);
    KryCurseGroup& group = curse->m_Groups[0];
    // The beams grow out and show.
    Frames(0.25f, 4);
    EXPECT_NEAR(group.m_Links[0].m_Grow, 1.0f - 1.0f / 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(group.m_Links[0].m_Visibility, 1.0f);
    // A dead end counts the link's life down (the controller alone runs:
    // a dead monster's own update ends it).
    a->m_State = DMS_DEAD;
    for (int i = 0; i < 4; ++i) curse->Update(0.25f, m_Dungeon.Get());
    const KryCurseLink* toA = nullptr;
    for (const KryCurseLink& l : curse->m_Groups[0].m_Links)
        if (l.m_Monster.Get() == a) toA = &l;
    ASSERT_TRUE(toA);
    EXPECT_FLOAT_EQ(toA->m_Life, 15.0f);
    m_Dungeon->RemoveObject(a, 0);
    m_Dungeon->m_DeferredRelease.clear();
    Frame(0.25f);
    ASSERT_EQ(curse->m_Groups.size(), 1u);
    EXPECT_EQ(curse->m_Groups[0].m_Links.size(), 1u);
    // The cursed monster gone: its group and light go, then the controller.
    KryDungObj* light = curse->m_Groups[0].m_Light.Get();
    ASSERT_TRUE(light);
    m_Dungeon->RemoveObject(target, 0);
    m_Dungeon->m_DeferredRelease.clear();
    Frame(0.25f);
    EXPECT_TRUE(curse->m_Groups.empty());
    Frame(0.25f);
    EXPECT_FALSE(curse->IsInGrid());
    EXPECT_FALSE(KryCursedMonstersCtrlObj::Get() && KryCursedMonstersCtrlObj::Get()->IsInGrid());
}

TEST_F(CursedMonstersTest, ASavedCurseComesBackWithoutItsLights) {
    ASSERT_TRUE(CurseTwo());
    KryMonsterObj *target = m_Target, *a = m_A, *b = m_B;
    KryCursedMonstersCtrlObj* curse = KryCursedMonstersCtrlObj::Get();
    Vek::RefPtr<KryCursedMonstersCtrlObj> copy = RoundTrip(curse);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->m_Groups.size(), 1u);
    EXPECT_EQ(copy->m_Groups[0].m_Source.Get(), target);
    EXPECT_FALSE(copy->m_Groups[0].m_Light.Get());
    ASSERT_EQ(copy->m_Groups[0].m_Links.size(), 2u);
    EXPECT_TRUE(copy->HasLink(a, target));
    EXPECT_TRUE(copy->HasLink(b, target));
    EXPECT_FLOAT_EQ(copy->m_Groups[0].m_Links[0].m_Life, 20.0f);
    EXPECT_EQ(copy->m_Player.Get(), m_Obj.Get());
}

}  // namespace
}  // namespace KryTest
