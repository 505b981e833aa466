// The hero's companion golem on the game's level with the real hero and
// monsters.

#include "game/dungeon/dungeon_hooks.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_golem_obj.h"
#include "tests/game/spells/spell_fixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace KryTest;

class Companions : public SpellTest {};

// The golem takes blows (a blow of nothing still counts as a hurt) until its
// health is gone; the hero and traps pass
// through it, and the level's slot offers it as a target only while it stands.
TEST_F(Companions, GolemHealthAndPassage) {
    MakeHero(0);
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    ASSERT_TRUE(hooks.m_GetGolem);
    EXPECT_EQ(hooks.m_GetGolem(), nullptr);
    Vek::RefPtr<KryGolemObj> golem(new KryGolemObj());
    golem->m_MaxHealth = golem->m_Health = 5;
    EXPECT_EQ(hooks.m_GetGolem(), golem.Get());
    Vek::RefPtr<KryTrapObj> trap(new KryTrapObj());
    KryMonsterObj* monster = Place(101, 600, 400);
    EXPECT_EQ(golem->OnObjectCollision(m_Dungeon->GetPlayerObj(), m_Dungeon.Get()), -1);
    EXPECT_EQ(golem->OnObjectCollision(trap.Get(), m_Dungeon.Get()), -1);
    EXPECT_EQ(golem->OnObjectCollision(monster, m_Dungeon.Get()), 1);
    for (const auto& [amount, answer, left] :
         {std::tuple(0, 1, 5), std::tuple(3, 1, 2), std::tuple(4, 2, 0), std::tuple(1, 0, 0)}) {
        KryDamageRecord hit{u16(amount), 0};
        EXPECT_EQ(golem->Damage(monster, hit, m_Dungeon.Get(), 0, 0), answer) << amount;
        EXPECT_EQ(golem->m_Health, left) << amount;
    }
    EXPECT_TRUE(golem->IsDead());
    EXPECT_EQ(golem->OnObjectCollision(monster, m_Dungeon.Get()), -1);
    EXPECT_EQ(hooks.m_GetGolem(), nullptr);
    Vek::RefPtr<KryGolemObj> next(new KryGolemObj());
    EXPECT_EQ(KryGolemObj::Get(), next.Get()) << "the last one made is the current one";
}

}  // namespace
