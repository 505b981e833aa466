// The magic robe's orbs on the fixture room with the robe slotted: they find
// their card, take evenly spaced slots, circle the hero at 200, knock a
// monster they touch away from her, and burst when the robe leaves its slot.

#include "game/cards/classes/kry_spell_object_cards.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/objects/kry_throw_control.h"
#include "game/spells/kry_magic_robe_orb.h"
#include "tests/game/spells/spell_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KryTest;

class RobeOrbs : public SpellTest {
protected:
    KryMagicRobeCard* Robe(u8 state) {
        return dynamic_cast<KryMagicRobeCard*>(SlotCard(KryMagicRobeOrbObj::kCardId, state));
    }
};

// Mend: every orb finds the robe it belongs to. The robe at level 2 with
// "var0" 2 grows four orbs, one a recharge, in slots a quarter turn apart,
// circling the hero at 200 once grown.
TEST_F(RobeOrbs, OrbsFindTheirRobeAndCircleTheHeroEvenlySpaced) {
    MakeHero(2, 1, 600);
    KryMagicRobeCard* robe = Robe(3);
    ASSERT_TRUE(robe);
    ASSERT_EQ(robe->MaxOrbs(), 4u);
    // One orb at once, then one each recharge of "var2" (6 s).
    for (int i = 0; i < 4 * 6 * 4 + 8; ++i) {
        robe->UpdateCard(0.25f);
        Frame(0.25f);
    }
    const std::vector<KryMagicRobeOrbObj*> orbs = ObjectsOf<KryMagicRobeOrbObj>();
    ASSERT_EQ(orbs.size(), 4u);
    std::vector<s32> slots;
    for (KryMagicRobeOrbObj* o : orbs) {
        EXPECT_EQ(o->Card(), static_cast<IKryCard*>(robe));
        slots.push_back(o->m_Slot);
        EXPECT_NEAR(std::hypot(o->m_X - m_Obj->m_X, o->m_Y - m_Obj->m_Y), 200.0f, 2.0f);
    }
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<s32>{0, 1, 2, 3}));
    for (KryMagicRobeOrbObj* a : orbs)
        for (KryMagicRobeOrbObj* b : orbs) {
            const f32 d = std::fabs(a->m_Phase - b->m_Phase - f32(a->m_Slot - b->m_Slot) * 0.25f);
            EXPECT_NEAR(std::fmod(d + 1e-4f, 1.0f), 0.0f, 1e-3f);
        }
}

// An orb touching a monster throws it the robe's knock distance away from
// the hero and is spent: the robe counts one orb less and recharges.
TEST_F(RobeOrbs, AnOrbKnocksAMonsterAwayAndIsSpent) {
    MakeHero(2, 1, 400);
    KryMagicRobeCard* robe = Robe(2);
    ASSERT_TRUE(robe);
    robe->m_LiveOrbs = 1;
    Vek::RefPtr<KryMagicRobeOrbObj> orb(new KryMagicRobeOrbObj(0, 0));
    orb->SetOwner(m_Obj.Get());
    orb->AssignSlot(2);
    ASSERT_TRUE(m_Dungeon->AddObject(orb.Get(), false));
    KryMonsterObj* monster = Place(101, 600, 400);
    ASSERT_TRUE(monster && monster->IsThrowable());
    EXPECT_EQ(orb->OnObjectCollision(monster, m_Dungeon.Get()), -1);
    std::vector<KryThrowControlObj*> throws = ObjectsOf<KryThrowControlObj>();
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_NEAR(throws[0]->m_EndX, 600.0f + robe->GetKnockDistance(), 1.0f);
    EXPECT_TRUE(orb->m_Detached);
    EXPECT_EQ(robe->m_LiveOrbs, 0);
    EXPECT_FLOAT_EQ(robe->m_RechargeTimer, 1.0f);
    Frame(0.02f);
    EXPECT_FALSE(orb->IsInGrid());
}

// Out of its slot the robe's orbs burst at the hero in the next frame.
TEST_F(RobeOrbs, UnslottingTheRobeBurstsItsOrbs) {
    MakeHero(2, 1, 600);
    KryMagicRobeCard* robe = Robe(2);
    ASSERT_TRUE(robe);
    for (int i = 0; i < 20; ++i) {
        robe->UpdateCard(0.5f);
        Frame(0.5f);
    }
    ASSERT_EQ(ObjectsOf<KryMagicRobeOrbObj>().size(), 2u);
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1, true, true);
    Frame(0.02f);
    EXPECT_TRUE(ObjectsOf<KryMagicRobeOrbObj>().empty());
    EXPECT_EQ(robe->m_LiveOrbs, 0);
}

}  // namespace
