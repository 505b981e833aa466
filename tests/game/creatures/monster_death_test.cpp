// A monster's death on the fixture level: the effects of the on-death
// events, the drops of its slots scattered around it, the drop that the hero
// picks up, and the reactions of the monsters nearby.

#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/objects/kry_drop_obj.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

// Each type number in this table stands for one on-death event or tag, apart from 704, which has
// both, and the plain types 101, 401 and 1000. A test therefore picks a death by picking a type.
class MonsterDeath : public MonsterTest {
protected:
    // The base set-up must run first, because it creates the game whose monsters table is replaced
    // here. The replacement is whole, so the default monsters of the fixture are gone for these
    // tests.
    void SetUp() override {
        MonsterTest::SetUp();
        UseTable(&KryvaneGame::m_MonstersTable,
                 MonstersTable({
                     {101, {}},
                     {401, {}},
                     {701, {{"on_death", "exp_ice"}}},
                     {702, {{"on_death", "exp_fire_spawn_pimps"}}},
                     {703, {{"on_death", "exp_elements_deluxe"}}},
                     {704, {{"tags", "slimy_spore"}, {"on_death", "spawn_3_slimy_spores"}}},
                     {705, {{"on_death", "spawn_4_arachnids"}}},
                     {706, {{"on_death", "exp_web_mid"}}},
                     {707, {{"tags", "coward"}}},
                     {1000, {}},
                 }));
    }
    // The hero is taken from the game before the base tear-down, which lets go of m_Game and would
    // leave nothing to reset the pointer on.
    void TearDown() override {
        m_Game->m_CurrentCharacter = nullptr;
        m_Hero = nullptr;
        MonsterTest::TearDown();
    }
    // The result holds bare pointers in the level's visiting order, not in the order of creation.
    // A test that runs frames afterwards and still needs an object keeps its own RefPtr to it.
    template <class T>
    std::vector<T*> ObjectsOf() {
        std::vector<T*> out;
        m_Level->ForEachObject([&out](KryDungObj* o) {
            if (T* t = Vek::VekCast<T>(o)) out.push_back(t);
        });
        return out;
    }
    // Tests that skip this call run without a current character, and the card slot test depends on
    // that.
    void GiveHero() {
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->m_CurrentCharacter = m_Hero.Get();
    }
    // A slot is one 32-bit word with the value in the low half and the type in the high half:
    // value 30 of type 0 is 30, value 0 of type 9 is 0x90000.
    static void AddSlot(KryMonsterObj* m, u16 value, u16 type) { m->AddDropSlot(u32(value) | (u32(type) << 16)); }

    Vek::RefPtr<KryCharacter> m_Hero;
};

TEST_F(MonsterDeath, TheOnDeathEventChoosesTheExplosion) {
    struct Case {
        const char* m_Name;
        s32 m_Type;
        u32 m_Status;
        // Minus one stands for no explosion. Zero is a real result, as the status flag and boss
        // rows show.
        s32 m_Result;
        // 0: no explosion mover.
        f32 m_Duration;
        u32 m_Color;
        // The corpse copy's time.
        f32 m_Corpse;
    };
    // Where an explosion plays, the corpse copy lasts 0.4 s longer than it: 1.25 + 0.4 = 1.65 and
    // 1.75 + 0.4 = 2.15. Type 702 is the exception and keeps the bare 0.4.
    const Case cases[] = {
        {"no event: dead at once", 101, 0, -1, 0, 0, 0.4f},
        {"ice explosion", 701, 0, 2, 1.25f, 0xFF201080u, 1.65f},
        {"fire and pimps: the copy is not extended", 702, 0, 13, 1.75f, 0xFF802010u, 0.4f},
        {"elements", 703, 0, 15, 1.75f, 0xFF80204Cu, 2.15f},
        {"a spore bursts in poison instead of throwing spores", 704, 0, 10, 1.75f, 0xFF208010u, 2.15f},
        {"a spore killed by a hit goes quietly", 704, 0x80, -1, 0, 0, 0.4f},
        {"a spawning event: no explosion", 705, 0, -1, 0, 0, 0.4f},
        {"webs: lobs, no explosion", 706, 0, -1, 0, 0, 0.4f},
        {"status flag 0x4000 explodes in poison", 101, 0x4000, 0, 1.25f, 0xFF208010u, 1.65f},
        {"a boss's own type always gets the long explosion", 1000, 0, 0, 1.75f, 0, 2.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Rebuilding clears the objects of the case before, so the single blind spot counted below
        // belongs to this monster.
        BuildLevel();
        KryMonsterObj* m = Spawn(c.m_Type, 400, 400);
        ASSERT_TRUE(m);
        m->m_Status |= c.m_Status;
        // The flag is set by hand so that finding it cleared afterwards proves that the death
        // effects took it away.
        m->m_Flags |= kDungObjHoverable;
        EXPECT_EQ(m->StartDeathEffects(), c.m_Result);
        EXPECT_FALSE(m->m_Flags & kDungObjHoverable);
        auto* exp = Vek::VekCast<KryMonsterExpMover>(m->m_DeathExpMover.Get());
        if (c.m_Duration == 0) {
            EXPECT_FALSE(exp);
        } else {
            ASSERT_TRUE(exp);
            EXPECT_FLOAT_EQ(exp->m_Duration, c.m_Duration);
            EXPECT_EQ(exp->m_Color.m_Value, c.m_Color);
        }
        const auto spots = ObjectsOf<KryBlindSpotObj>();
        ASSERT_EQ(spots.size(), 1u);
        EXPECT_NEAR(spots[0]->m_Lifetime, c.m_Corpse, 1e-4f);
    }
}

TEST_F(MonsterDeath, AKilledMonsterScattersItsDropsAroundIt) {
    KryMonsterObj* m = Spawn(101, 600, 400);
    ASSERT_TRUE(m);
    for (u16 v : {10, 15, 20, 30}) AddSlot(m, v, 0);
    // The slot of type 9 goes in last and becomes a drop of kind 9, which lets the loop below tell
    // it from the four gold piles.
    AddSlot(m, 0, 9);
    ASSERT_TRUE(m->Kill());
    EXPECT_TRUE(m->m_Flags & 0x100000u);
    EXPECT_TRUE(m->m_DropSlots.empty());
    const auto drops = ObjectsOf<KryDropObj>();
    ASSERT_EQ(drops.size(), 5u);
    // The last slot lands at the monster, the others around it, each shown
    // 0.2 s after the one before (appear runs up by 2.5 a second).
    const f32 reach = 20.0f + 20.0f;
    std::vector<f32> appears;
    for (KryDropObj* d : drops) {
        appears.push_back(d->m_Appear);
        if (d->m_Kind == 9) {
            EXPECT_FLOAT_EQ(d->m_Appear, -1.25f);
            const Vek::Point2D_f32 at = m_Level->GetFreeDropPos(600, 400);
            EXPECT_FLOAT_EQ(d->m_X, at.m_X);
            EXPECT_FLOAT_EQ(d->m_Y, at.m_Y);
            continue;
        }
        EXPECT_EQ(d->m_Kind, 1) << d->m_Value;
        // With reach 40 a drop may lie up to 69 to either side. In y the range is lopsided, from
        // 29 on one side of the monster to 69 on the other.
        EXPECT_LE(std::abs(d->m_X - 600), reach + 29);
        EXPECT_GE(d->m_Y - 400, -29.0f);
        EXPECT_LE(d->m_Y - 400, reach + 29);
        const f32 dx = d->m_X - 600, dy = d->m_Y - 400;
        // The bound is 120 squared, about 11 units, so none of the gold lies on the monster's own
        // spot.
        EXPECT_GT(dx * dx + dy * dy, 20.0f * 20.0f * 0.3f);
        EXPECT_EQ(d->m_Flags & KryDropObj::kDropFlags, KryDropObj::kDropFlags);
    }
    std::sort(appears.begin(), appears.end());
    // A delay of 0.5 s gives -0.5 * 2.5 = -1.25 for the last slot, and each further 0.2 s takes
    // off another 0.5. The fifth waits 1.3 s, hence -3.25. The values are sorted first because the
    // visiting order says nothing about the slot order.
    const f32 expected[] = {-3.25f, -2.75f, -2.25f, -1.75f, -1.25f};
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(appears[i], expected[i], 1e-4f);

    // Once only.
    VekTest::LogCapture log;
    // A fresh slot is added so that the refusal can't be put down to an empty list.
    AddSlot(m, 5, 0);
    m->DropStuff(m_Level.Get(), 0.5f, 0.2f, false);
    EXPECT_TRUE(log.Contains("Drop stuff called multiple times! Class = KryMonsterObj"));
    EXPECT_EQ(ObjectsOf<KryDropObj>().size(), 5u);
}

TEST_F(MonsterDeath, AnExplodingMonsterDropsOnceItsExplosionPlayed) {
    VekTest::LogCapture log;
    KryMonsterObj* m = Spawn(701, 600, 400);
    ASSERT_TRUE(m);
    // The frames below empty the level's deferred releases, so the test needs its own reference to
    // read the state after the monster has died.
    Vek::RefPtr<KryMonsterObj> held(m);
    AddSlot(m, 20, 0);
    ASSERT_TRUE(m->Kill());
    EXPECT_EQ(m->m_State, DMS_DEAD_PRE_EXP);
    EXPECT_TRUE(ObjectsOf<KryDropObj>().empty());
    // Thirty frames make 1.5 s, enough to outlast the 1.25 s of the ice explosion.
    Frames(0.05f, 30);
    EXPECT_EQ(m->m_State, DMS_DEAD);
    EXPECT_EQ(ObjectsOf<KryDropObj>().size(), 1u);
    EXPECT_FALSE(log.Contains("Drop stuff called multiple times"));
}

TEST_F(MonsterDeath, StarsBossGoldAndCardsWithoutCards) {
    // A star slot: collected at once, no drop lies.
    KryMonsterObj* star = Spawn(101, 600, 400);
    AddSlot(star, 0, 16);
    star->DropStuff(m_Level.Get(), 0.5f, 0.2f, false);
    EXPECT_TRUE(ObjectsOf<KryDropObj>().empty());
    EXPECT_TRUE(star->m_DropSlots.empty());
    Frames(0.05f, 2);

    // A boss's single coin becomes the smallest pile of a tenth of the gold base.
    KryMonsterObj* boss = Spawn(101, 400, 400);
    AddSlot(boss, 1, 0);
    // The arguments are the delay, the gap between drops and the boss flag. A delay of 1.25 s
    // makes the drop start at -3.125.
    boss->DropStuff(m_Level.Get(), 1.25f, 0.5f, true);
    auto drops = ObjectsOf<KryDropObj>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->m_Kind, 1);
    EXPECT_EQ(drops[0]->m_Value, u16(f32(KryDropObj::LargestGoldPile()) * 0.1f));
    EXPECT_FLOAT_EQ(drops[0]->m_Appear, -1.25f * 2.5f);

    // A card slot without a hero to pick a card for: one coin, logged.
    VekTest::LogCapture log;
    KryMonsterObj* carder = Spawn(101, 800, 400);
    AddSlot(carder, 0, 6);
    carder->DropStuff(m_Level.Get(), 0.5f, 0.2f, false);
    EXPECT_TRUE(log.Contains("Could not create card drop. Dropping dropping instead..."));
    drops = ObjectsOf<KryDropObj>();
    ASSERT_EQ(drops.size(), 2u);
    // The boss's pile at x 400 still lies on the level, so the new coin is found by its place near
    // x 800.
    KryDropObj* coin = drops[0]->m_X > 700 ? drops[0] : drops[1];
    EXPECT_EQ(coin->m_Kind, KryDropObj::kGoldCoin);
    EXPECT_EQ(coin->m_Value, 1);
    EXPECT_EQ(coin->m_Sprite, 121);
}

TEST_F(MonsterDeath, GoldAmountsChooseThePile) {
    struct Case {
        u16 m_Amount;
        u8 m_Kind;
        u16 m_Value;
    };
    // Largest pile 100, chalice 500 without the game's limits.
    m_Game->m_MaxGoldPile = 0;
    m_Game->m_LargeGoldPile = 0;
    // The pairs 39 and 40, 69 and 70 stand on both sides of a change of kind. An amount between
    // the largest pile and the chalice is cut to the pile, so 300 becomes 100, while 760 comes out
    // as 750.
    const Case cases[] = {{1, 0, 1},   {5, 1, 5},     {39, 1, 39},   {40, 2, 40},   {69, 2, 69},    {70, 3, 70},
                          {99, 3, 99}, {300, 3, 100}, {500, 4, 500}, {760, 4, 750}, {1000, 5, 1000}};
    for (const Case& c : cases) {
        Vek::RefPtr<KryDropObj> d(new KryDropObj());
        d->SetGoldAmount(c.m_Amount);
        EXPECT_EQ(d->m_Kind, c.m_Kind) << c.m_Amount;
        EXPECT_EQ(d->m_Value, c.m_Value) << c.m_Amount;
        EXPECT_EQ(d->m_Flags, KryDropObj::kDropFlags);
        EXPECT_FLOAT_EQ(d->m_Radius, 5.0f);
    }
}

// A monster that gets away leaves one coin where it stood.
TEST_F(MonsterDeath, AnEscapingMonsterLeavesACoin) {
    KryMonsterObj* m = Spawn(1, 700, 400);
    ASSERT_TRUE(m);
    m->DropEscapeLoot(m_Level.Get());
    const auto drops = ObjectsOf<KryDropObj>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->m_Value, 1);
    EXPECT_EQ(drops[0]->m_Sprite, 121u);
    // The coin lies exactly at the monster, without the scatter that the drops of a killed one
    // get.
    EXPECT_EQ(drops[0]->GetPos(), m->GetPos());
}

TEST_F(MonsterDeath, TheHeroPicksUpTheGoldOfADeadMonster) {
    GiveHero();
    m_Hero->m_Gold = 7;
    KryMonsterObj* m = Spawn(101, 900, 400);
    AddSlot(m, 30, 0);
    ASSERT_TRUE(m->Kill());
    auto drops = ObjectsOf<KryDropObj>();
    ASSERT_EQ(drops.size(), 1u);
    // Picking the gold up takes the drop off the level, and the reference keeps it readable for
    // the checks after that.
    Vek::RefPtr<KryDropObj> drop(drops[0]);
    // It appears after half a second, in the arc of its fall.
    Frames(0.1f, 4);
    // After 0.4 s the value is -1.25 + 0.4 * 2.5 = -0.25. After a full second it would be 1.25,
    // but it stops at 1.
    EXPECT_LT(drop->m_Appear, 0.5f);
    EXPECT_FALSE(drop->m_Flags & kDungObjHoverable);
    Frames(0.1f, 6);
    EXPECT_FLOAT_EQ(drop->m_Appear, 1.0f);
    EXPECT_TRUE(drop->m_Flags & kDungObjHoverable);
    EXPECT_EQ(m_Hero->m_Gold, 7u);
    // Hovered within reach: gold goes at once into the purse.
    m_Level->m_HoveredInRange.Reset(drop.Get());
    Frames(0.05f, 1);
    EXPECT_EQ(m_Hero->m_Gold, 37u);
    EXPECT_EQ(m_Hero->m_CollectedTotalGold, 30u);
    EXPECT_FALSE(drop->IsInGrid());
    EXPECT_TRUE(ObjectsOf<KryDropObj>().empty());
}

TEST_F(MonsterDeath, CowardsNearbyRunFromTheKill) {
    // The first coward stands 150 from the victim, inside the coward range of 300 in the globals,
    // and the other 500 away. The plain monster is nearer than both, so its calm comes from the
    // missing tag.
    KryMonsterObj* victim = Spawn(101, 500, 400);
    KryMonsterObj* coward = Spawn(707, 650, 400);
    KryMonsterObj* far = Spawn(707, 1000, 400);
    KryMonsterObj* plain = Spawn(101, 600, 400);
    ASSERT_TRUE(victim && coward && far && plain);
    ASSERT_TRUE(victim->Kill());
    EXPECT_TRUE(coward->IsEscaping());
    EXPECT_FALSE(far->IsEscaping());
    EXPECT_FALSE(plain->IsEscaping());
    // The scratch list holds the tagged living monsters in the radius only.
    const auto& list = KryMonsterObj::CollectTaggedMonsters(plain, 1000, m_Level.Get(), kTagCoward, 500, 400);
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
