// The legends that act on a card's use, and the hourglass legend turning a
// death back, on the fixture room of the game's dungeon level.

#include "game/cards/classes/kry_item_cards.h"
#include "game/cards/kry_card.h"
#include "game/spells/kry_cluster_ctrl.h"
#include "game/spells/kry_fire_obj.h"
#include "game/spells/kry_meteor_ctrl.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_reserved_space.h"
#include "tests/game/spells/spell_level_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace KryTest {
namespace {

class CardLegendsTest : public SpellLevelTest {
protected:
    // The card of the id at the level (1..3) in slot 0, its current variant a
    // legendary one carrying the legend; enough mana and a charge to use it.
    KryUsableCard* Legendary(u32 id, u8 level, s32 legend) {
        auto* card = dynamic_cast<KryUsableCard*>(Slot(id, level));
        if (!card) return nullptr;
        auto* variant = new KryCardVariant("Variant");
        variant->m_Rarity = 2;
        variant->m_State = u8(level + 1);
        variant->InsertObject(new KryCardUniversalParam("legend", legend), VEK_GROUP_DEFAULT, 1);
        card->InsertObject(variant, VEK_GROUP_DEFAULT, 1);
        card->SetCurrentVariant(variant);
        card->SetCharges(1);
        m_Hero->m_Mana = 20;
        return card;
    }
    KryMonsterObj* Target() {
        KryMonsterObj* m = Place(101, 600, 400);
        m_Obj->m_Target.Reset(m);
        return m;
    }
};

// Each legend adds its part to the card's use: the meteor's two single rocks
// near the target, the cluster's fire under the target, the barrage's pull
// and the whetstone's ring of missiles.
TEST_F(CardLegendsTest, TheLegendsOfAUseAddTheirPart) {
    KryMonsterObj* target = Target();
    ASSERT_TRUE(target);

    KryUsableCard* meteor = Legendary(42, 2, 103);
    ASSERT_TRUE(meteor);
    m_Game->m_PassiveBonus.SetFloat(u32(KryPassiveBonusRecord::LegendChanceWord(103)), 1.0f);
    ASSERT_TRUE(meteor->Use(m_Hero.Get()));
    std::vector<KryMeteorCtrlObj*> rocks = ObjectsOf<KryMeteorCtrlObj>();
    ASSERT_EQ(rocks.size(), 3u);
    std::vector<f32> delays;
    for (KryMeteorCtrlObj* m : rocks) {
        if (m->m_Target.Get()) continue;
        EXPECT_EQ(m->m_RocksLeft, 1);
        delays.push_back(m->m_Timer);
        const f32 d = std::hypot(m->m_X - target->m_X, m->m_Y - target->m_Y);
        EXPECT_TRUE(d == 0 || (d >= 300.0f && d < 600.0f)) << d;
    }
    std::sort(delays.begin(), delays.end());
    EXPECT_EQ(delays, (std::vector<f32>{0.5f, 1.5f}));
    m_Game->m_PassiveBonus.Clear();

    // At level 3 the fire legend's chance is 1.
    KryUsableCard* cluster = Legendary(56, 3, 73);
    ASSERT_TRUE(cluster && cluster->Use(m_Hero.Get()));
    const std::vector<KryFireObj*> fires = ObjectsOf<KryFireObj>();
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_NEAR(fires[0]->m_X, target->m_X, 1.0f);
    const size_t pulls = ObjectsOf<KryClusterCtrlObj>().size();

    KryUsableCard* barrage = Legendary(73, 2, 115);
    ASSERT_TRUE(barrage && barrage->Use(m_Hero.Get()));
    const std::vector<KryClusterCtrlObj*> after = ObjectsOf<KryClusterCtrlObj>();
    ASSERT_EQ(after.size(), pulls + 1);
    // The cluster card's own pull swings at its centre; the barrage's does not.
    const auto pull = std::find_if(after.begin(), after.end(), [](auto* c) { return c->m_SwingStrength == 0; });
    ASSERT_NE(pull, after.end());
    EXPECT_EQ((*pull)->m_LevelIndex, 1);
    EXPECT_FLOAT_EQ((*pull)->m_CollectRadius, 300.0f) << "the cluster card's reach, without a level factor";

    for (KryMissileObj* m : ObjectsOf<KryMissileObj>()) m_Dungeon->RemoveObject(m, 0);
    m_Dungeon->m_DeferredRelease.clear();
    KryUsableCard* whetstone = Legendary(77, 1, 124);
    ASSERT_TRUE(whetstone && whetstone->Use(m_Hero.Get()));
    const std::vector<KryMissileObj*> ring = ObjectsOf<KryMissileObj>();
    ASSERT_EQ(ring.size(), 12u);
    for (KryMissileObj* m : ring) {
        EXPECT_EQ(m->GetMissileKind(), 7);
        EXPECT_EQ(m->GetMissileDamage(), 3);
    }
}

// The hourglass legend keeps the hero's spot, health and mana at the use: a
// death while the card runs puts him back there, and the death rage stays
// armed.
TEST_F(CardLegendsTest, TheHourglassLegendTurnsADeathBack) {
    KryUsableCard* hourglass = Legendary(37, 1, 55);
    ASSERT_TRUE(hourglass);
    m_Hero->m_HitPoints = 8;
    m_Hero->m_Mana = 15;
    const Vek::Point2D_f32 spot = m_Obj->GetPos();
    ASSERT_TRUE(hourglass->Use(m_Hero.Get()));
    Frame(0.05f);
    Vek::RefPtr<KryHourglassLegendCtrlObj> ctrl(KryHourglassLegendCtrlObj::Get());
    ASSERT_TRUE(ctrl && ctrl->IsInGrid()) << "it holds while the card runs";

    m_Dungeon->RemoveObject(m_Obj.Get(), 0);
    m_Obj->SetPos(spot.m_X + 300.0f, spot.m_Y);
    ASSERT_TRUE(m_Dungeon->AddObject(m_Obj.Get(), false));
    m_Hero->m_HitPoints = 0;
    m_Hero->m_Mana = 2;
    m_Hero->m_StateFlags[0] = 1;
    EXPECT_FALSE(m_Obj->Die(m_Dungeon.Get(), VekString("test")));
    EXPECT_EQ(m_Hero->m_HitPoints, 8);
    EXPECT_EQ(m_Hero->m_Mana, 15);
    EXPECT_FLOAT_EQ(m_Obj->m_X, spot.m_X);
    EXPECT_FLOAT_EQ(m_Obj->m_Y, spot.m_Y);
    EXPECT_NE(m_Obj->m_State, KryPlayerObj::kStateDeathRage);
    EXPECT_EQ(m_Hero->m_StateFlags[0], 1) << "the death rage stays armed";
    EXPECT_FALSE(ctrl->IsInGrid()) << "the rewind is used up";
}

}  // namespace
}  // namespace KryTest
