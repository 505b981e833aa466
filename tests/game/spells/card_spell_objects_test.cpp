// The objects that the mana shield, decoy and meteor cards leave in the
// fixture room, and the mass dispel's bolts: what each does over scripted
// frames with the real hero and monsters, and their level records.

#include "engine/particles/lightning_fx.h"
#include "game/cards/classes/kry_spell_object_cards.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/player_game.h"
#include "game/spells/kry_avalanche.h"
#include "game/spells/kry_mana_shield.h"
#include "game/spells/kry_mass_dispel_bolt.h"
#include "game/spells/kry_meteor_ctrl.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_rogue_decoys.h"
#include "tests/game/spells/spell_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace KryTest;

class CardSpellObjects : public SpellTest {
protected:
    // The card of the id at the State, slotted, its effect made as its use makes it.
    template <class Card>
    Card* UseCard(u32 id, u8 state) {
        auto* card = dynamic_cast<Card*>(SlotCard(id, state));
        if (card) EXPECT_TRUE(card->MakeEffect(m_Hero.Get()));
        return card;
    }
    KryManaShieldObj* Shield() {
        std::vector<KryManaShieldObj*> s = ObjectsOf<KryManaShieldObj>();
        return s.size() == 1 ? s[0] : nullptr;
    }
    // The rogue 150 north of the path at x: the fixture room's only row of
    // decoy cells (far enough from the path and the walls) lies south of her.
    void MakeRogueOffThePath(f32 x) {
        MakeHero(1, 1, x);
        m_Dungeon->MoveObject(m_Obj.Get(), 0, -150.0f);
    }
};

// ---- mana shield ----------------------------------------------------------------

// A level-2 shield ("var1" 4) takes four hits, each scattering one mana orb
// per point next update; the fourth plays the disappear effect on the hero,
// and the empty shield shrinks away.
TEST_F(CardSpellObjects, AShieldTakesAsManyHitsAsItHoldsOrbsAndShrinksAway) {
    MakeHero(2, 1, 600);
    auto* card = UseCard<KryManaShieldCard>(KryManaShieldObj::kCardId, 3);
    ASSERT_TRUE(card);
    KryManaShieldObj* shield = Shield();
    ASSERT_TRUE(shield);
    EXPECT_EQ(card->GetOrbs(), 4);
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    ASSERT_TRUE(hooks.m_HasManaShield && hooks.m_ManaShieldDamage);
    Run(1.0f);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(hooks.m_HasManaShield()) << i;
        KryDamageRecord hit{u16(i == 0 ? 3 : 1), 0};
        EXPECT_EQ(hooks.m_ManaShieldDamage(nullptr, hit, m_Dungeon.Get()), 0);
        const size_t before = Count("KryDroppedOrbObj");
        Frame(1.0f / 60);
        EXPECT_EQ(Count("KryDroppedOrbObj") - before, i == 0 ? 3u : 1u) << i;
    }
    EXPECT_EQ(card->GetOrbs(), 0);
    EXPECT_FALSE(hooks.m_HasManaShield()) << "an empty shield takes no hit";
    Run(3.0f);
    EXPECT_FALSE(Shield());
}

// Mend: a shield that is still there without orbs leaves every hit to the
// hero, whatever the absorb roll.
TEST_F(CardSpellObjects, AnEmptyShieldLeavesTheHitsToTheHero) {
    MakeHero(2, 1, 600);
    auto* card = UseCard<KryManaShieldCard>(KryManaShieldObj::kCardId, 2);
    ASSERT_TRUE(card && Shield());
    card->SetOrbs(0);
    m_Hero->m_HitPoints = m_Hero->m_MaxHitPoints = 50;
    for (int i = 0; i < 10; ++i) {
        KryDamageRecord hit{1, 0};
        m_Obj->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0);
    }
    EXPECT_EQ(m_Hero->m_HitPoints, 40);
}

// The hero's own hits reach the shield: with the table's absorb chance (0.5)
// about half of forty hits take an orb (refilled each time) and cost no
// health, the others cost one point each; an absorbed hit scatters its
// mana orb in the next update.
TEST_F(CardSpellObjects, TheHerosHitsAreTakenByTheShieldAtItsChance) {
    Vek::GetRandomEngine().Seed(69);
    MakeHero(2, 1, 600);
    auto* card = UseCard<KryManaShieldCard>(KryManaShieldObj::kCardId, 4);
    ASSERT_TRUE(card && Shield());
    m_Hero->m_HitPoints = m_Hero->m_MaxHitPoints = 100;
    s32 absorbed = 0;
    for (int i = 0; i < 40; ++i) {
        card->SetOrbs(5);
        const s32 health = m_Hero->m_HitPoints;
        KryDamageRecord hit{1, 0};
        m_Obj->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0);
        const bool byShield = card->GetOrbs() == 4;
        EXPECT_EQ(s32(m_Hero->m_HitPoints), byShield ? health : health - 1) << i;
        absorbed += byShield ? 1 : 0;
    }
    EXPECT_GE(absorbed, 10);
    EXPECT_LE(absorbed, 30);
    Frame(1.0f / 60);
    EXPECT_EQ(Count("KryDroppedOrbObj"), size_t(absorbed));
}

// A second use refills the orbs of the live shield; taking the card out of
// its slot empties it at once.
TEST_F(CardSpellObjects, UsingAgainRefillsAndUnslottingEmpties) {
    MakeHero(2, 1, 600);
    auto* card = UseCard<KryManaShieldCard>(KryManaShieldObj::kCardId, 4);
    ASSERT_TRUE(card);
    KryManaShieldObj* shield = Shield();
    KryDamageRecord hit{1, 0};
    shield->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0);
    EXPECT_EQ(card->GetOrbs(), 4);
    EXPECT_TRUE(card->MakeEffect(m_Hero.Get()));
    EXPECT_EQ(Shield(), shield) << "no second shield";
    EXPECT_EQ(card->GetOrbs(), 5);
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1, true, true);
    Frame(1.0f / 60);
    EXPECT_EQ(card->GetOrbs(), 0);
    EXPECT_FALSE(KryGetPlayerHooks().m_HasManaShield());
}

// The level record keeps the shield's clock and owner and links it to the
// character's card again; without orbs on the card it has no owner.
TEST_F(CardSpellObjects, AShieldComesBackLinkedToItsCard) {
    MakeHero(2, 1, 600);
    auto* card = UseCard<KryManaShieldCard>(KryManaShieldObj::kCardId, 2);
    ASSERT_TRUE(card);
    Run(0.5f);
    const f32 time = Shield()->m_Time;
    Vek::RefPtr<KryDungeon> loaded = SaveAndLoad();
    ASSERT_TRUE(loaded);
    std::vector<KryManaShieldObj*> got = ObjectsOf<KryManaShieldObj>(loaded.Get());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0]->m_Time, time);
    EXPECT_EQ(got[0]->GetOrbs(), 3);
    EXPECT_TRUE(got[0]->m_Owner.Get());
    card->SetOrbs(0);
    Vek::RefPtr<KryDungeon> empty = SaveAndLoad();
    for (KryManaShieldObj* s : ObjectsOf<KryManaShieldObj>(empty.Get())) EXPECT_FALSE(s->m_Owner.Get());
}

// ---- decoys ---------------------------------------------------------------------

// A level-3 decoy card places three decoys away from the hero and the path
// that phase in at 0, 0.125 and 0.25 s over 1.5 s; monsters then go for the
// nearest decoy when it is nearer than the hero.
TEST_F(CardSpellObjects, ThreeDecoysPhaseInOneAfterAnotherAndDrawTheMonsters) {
    MakeRogueOffThePath(600);
    KryMonsterObj* monster = Place(101, 950, 250);
    ASSERT_TRUE(monster);
    ASSERT_TRUE(UseCard<KryDecoyCard>(KryRogueDecoyCtrlObj::kCardId, 4));
    std::vector<KryRogueDecoyObj*> decoys = ObjectsOf<KryRogueDecoyObj>();
    ASSERT_EQ(decoys.size(), 3u);
    std::vector<f32> timers;
    for (KryRogueDecoyObj* d : decoys) {
        EXPECT_EQ(d->m_State, KryRogueDecoyObj::kWaiting);
        timers.push_back(d->m_Timer);
        EXPECT_GE(std::hypot(d->m_X - m_Obj->m_X, d->m_Y - m_Obj->m_Y), 100.0f);
        EXPECT_TRUE(m_Dungeon->IsPointOnFloor(d->m_X, d->m_Y));
        EXPECT_GT(std::fabs(d->m_Y - 400.0f), 100.0f) << "away from the path";
    }
    std::sort(timers.begin(), timers.end());
    EXPECT_FLOAT_EQ(timers[0], 0.0f);
    EXPECT_FLOAT_EQ(timers[1], 0.125f);
    EXPECT_FLOAT_EQ(timers[2], 0.25f);
    Run(0.2f);
    s32 appearing = 0;
    for (KryRogueDecoyObj* d : decoys) appearing += d->m_State == KryRogueDecoyObj::kAppearing;
    EXPECT_EQ(appearing, 2);

    f32 distSq = 0, range = 0;
    KryDungObj* target = monster->FindTarget(m_Dungeon.Get(), distSq, range);
    KryDungObj* nearest = KryRogueDecoyCtrlObj::GetInstance()->FindNearestDecoy(monster->m_X, monster->m_Y, distSq);
    ASSERT_TRUE(nearest);
    if (distSq < (monster->m_X - m_Obj->m_X) * (monster->m_X - m_Obj->m_X) +
                     (monster->m_Y - m_Obj->m_Y) * (monster->m_Y - m_Obj->m_Y)) {
        EXPECT_EQ(target, nearest);
        EXPECT_FLOAT_EQ(range, 750.0f);
    } else {
        EXPECT_EQ(target, m_Obj.Get());
    }
}

// A decoy prefers a monster without a shield, never shoots through a wall,
// shoots arrows of the hero's side and is not hurt by the hero's missiles.
TEST_F(CardSpellObjects, ADecoyShootsTheMonstersItSeesAndTheHeroCannotHurtIt) {
    MakeHero(1, 1, 600);
    Vek::RefPtr<KryRogueDecoyCtrlObj> control(new KryRogueDecoyCtrlObj());
    control->SetOwner(m_Obj.Get());
    ASSERT_TRUE(m_Dungeon->AddObject(control.Get(), false));
    Vek::RefPtr<KryRogueDecoyObj> decoy(new KryRogueDecoyObj(control.Get(), ""));
    decoy->SetPos(600, 250);
    ASSERT_TRUE(m_Dungeon->AddObject(decoy.Get(), false));
    control->m_Decoys.push_back(Vek::WeakPtr<KryDungObj>(decoy.Get()));
    KryMonsterObj* near = Place(101, 700, 250);
    KryMonsterObj* far = Place(101, 900, 600);
    ASSERT_TRUE(near && far);
    EXPECT_EQ(decoy->PickTarget(m_Dungeon.Get()), near);
    KryMonsterObj* outside = Place(101, 1300, 250);
    if (outside) EXPECT_NE(decoy->PickTarget(m_Dungeon.Get()), outside) << "beyond the wall";

    decoy->Shoot(m_Dungeon.Get(), near);
    std::vector<KryMissileObj*> shots = ObjectsOf<KryMissileObj>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0]->IsPlayerSide());
    EXPECT_GT(shots[0]->m_Velocity.m_X, 0.0f);

    KryDamageRecord hit{1, 0};
    EXPECT_EQ(decoy->Damage(shots[0], hit, m_Dungeon.Get(), 0, 0), 0) << "the hero's own arrow";
    EXPECT_EQ(decoy->Damage(near, hit, m_Dungeon.Get(), 0, 0), 1) << "a monster's blow";
    decoy->m_State = KryRogueDecoyObj::kAppearing;
    EXPECT_EQ(decoy->Damage(near, hit, m_Dungeon.Get(), 0, 0), 0) << "while it phases in";
}

// Without the card in its slot the controller dismisses its decoys and goes;
// they phase out over 0.75 s and are removed.
TEST_F(CardSpellObjects, UnslottingTheDecoyCardPhasesTheDecoysOut) {
    MakeRogueOffThePath(600);
    ASSERT_TRUE(UseCard<KryDecoyCard>(KryRogueDecoyCtrlObj::kCardId, 3));
    Run(2.0f);
    ASSERT_EQ(ObjectsOf<KryRogueDecoyObj>().size(), 2u);
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1, true, true);
    Frame(1.0f / 60);
    EXPECT_TRUE(ObjectsOf<KryRogueDecoyCtrlObj>().empty());
    Frame(1.0f / 60);
    for (KryRogueDecoyObj* d : ObjectsOf<KryRogueDecoyObj>()) EXPECT_EQ(d->m_State, KryRogueDecoyObj::kDisappearing);
    Run(0.7f);
    EXPECT_EQ(ObjectsOf<KryRogueDecoyObj>().size(), 2u);
    Run(0.2f);
    EXPECT_TRUE(ObjectsOf<KryRogueDecoyObj>().empty());
}

// The hero's action takes the globals' "Player Action Time"; while card 17
// is active, slotted and usable it takes 0.7, 0.6 or 0.5 of that by level.
TEST_F(CardSpellObjects, TheActionTimeIsTheTablesAndShortensWhileCard17Runs) {
    MakeHero(0, 1, 600);
    const f32 actionTime = 0.45f;
    m_Game->m_Cells.m_PlayerActionTime = &actionTime;
    const auto factor = KryGetPlayerHooks().m_SlowTimeFactor;
    ASSERT_TRUE(factor);
    EXPECT_FLOAT_EQ(factor(), 0.45f) << "without the card";
    EXPECT_FLOAT_EQ(m_Obj->GetShotCooldown(), 0.40f) << "a shot every 0.40 s";
    struct Case {
        u8 m_State;
        f32 m_Time;
    };
    for (const Case& c : {Case{2, 0.45f * 0.7f}, Case{3, 0.45f * 0.6f}, Case{4, 0.45f * 0.5f}}) {
        auto* card = dynamic_cast<KryUsableCard*>(SlotCard(17, c.m_State));
        ASSERT_TRUE(card);
        card->StartActive();
        ASSERT_TRUE(card->IsActive()) << "card 17 has an active phase";
        EXPECT_FLOAT_EQ(factor(), c.m_Time) << int(c.m_State);
        card->Deactivate();
        EXPECT_FLOAT_EQ(factor(), 0.45f) << "once it has run out";
    }
    m_Game->m_Cells.m_PlayerActionTime = &KryCachedCells::kNoFloat;
}

// ---- mass dispel bolts ----------------------------------------------------------

// The bolts of a monster with three dispelled items end 56 apart, centred;
// a single one ends over the monster. Each follows its monster and goes
// after 4 s, or as soon as the monster is gone. The monster has hearts
// enough to outlive the hero's auto attack meanwhile.
TEST_F(CardSpellObjects, DispelBoltsSpreadOverTheMonsterAndGoAfterFourSeconds) {
    MakeHero(2, 1, 300);
    KryMonsterObj* monster = Place(101, 700, 400, 250);
    ASSERT_TRUE(monster);
    std::vector<Vek::RefPtr<KryMassDispellObj>> bolts;
    for (s32 i = 0; i < 3; ++i) {
        Vek::RefPtr<KryMassDispellObj> b(new KryMassDispellObj());
        b->SetTarget(monster);
        b->Start(monster, i, true);
        ASSERT_TRUE(b->m_Bolt);
        EXPECT_FLOAT_EQ(b->m_Bolt->m_Start.m_X, 700.0f - 28.0f + 56.0f * f32(i)) << i;
        EXPECT_LT(b->m_Bolt->m_Start.m_Y, 400.0f / m_Dungeon->m_VerticalScale) << "above the monster";
        ASSERT_TRUE(m_Dungeon->AddObject(b.Get(), false));
        bolts.push_back(b);
    }
    KryMassDispellObj single;
    single.Start(monster, 0, false);
    ASSERT_TRUE(single.m_Bolt);
    EXPECT_FLOAT_EQ(single.m_Bolt->m_Start.m_X, 700.0f);

    Run(3.9f, 0.05f);
    EXPECT_EQ(ObjectsOf<KryMassDispellObj>().size(), 3u);
    Run(0.2f, 0.05f);
    EXPECT_TRUE(ObjectsOf<KryMassDispellObj>().empty());

    Vek::RefPtr<KryMassDispellObj> orphan(new KryMassDispellObj());
    orphan->SetTarget(monster);
    ASSERT_TRUE(m_Dungeon->AddObject(orphan.Get(), false));
    m_Dungeon->RemoveObject(monster, 0);
    m_Dungeon->m_DeferredRelease.clear();
    Frame(0.05f);
    EXPECT_TRUE(ObjectsOf<KryMassDispellObj>().empty());
}

// ---- meteor ---------------------------------------------------------------------

// A level-3 meteor drops its three rocks at 0, 0.75 and 1.5 s on a target
// that stands still and goes on the update after the last.
TEST_F(CardSpellObjects, ALevelThreeMeteorDropsThreeRocksOnItsTarget) {
    MakeHero(2, 1, 300);
    KryMonsterObj* monster = Place(101, 700, 400);
    ASSERT_TRUE(monster);
    monster->m_DestX = monster->m_X;
    monster->m_DestY = monster->m_Y;
    Vek::RefPtr<KryMeteorCtrlObj> meteor(new KryMeteorCtrlObj(3));
    meteor->SetTarget(monster);
    ASSERT_TRUE(m_Dungeon->AddObject(meteor.Get(), false));
    auto rocks = [&] { return ObjectsOf<KryAvalangeObj>(); };
    Frame(0.05f);
    ASSERT_EQ(rocks().size(), 1u);
    EXPECT_NEAR(rocks()[0]->m_X, 700.0f, 0.01f);
    EXPECT_NEAR(rocks()[0]->m_Y, 400.0f, 0.01f);
    EXPECT_TRUE(rocks()[0]->m_Meteor);
    for (f32 t = 0.05f; t < 0.74f; t += 0.05f) Frame(0.05f);
    EXPECT_EQ(meteor->m_RocksLeft, 2);
    Frame(0.05f);
    EXPECT_EQ(meteor->m_RocksLeft, 1);
    Run(0.75f, 0.05f);
    EXPECT_EQ(meteor->m_RocksLeft, 0);
    EXPECT_TRUE(meteor->IsInGrid());
    Frame(0.05f);
    EXPECT_FALSE(meteor->IsInGrid());
}

// Without a live target the card still sets out its controller, aimed at
// nothing: its rocks fall round the controller itself.
TEST_F(CardSpellObjects, AMeteorWithoutALiveTargetStillSetsOutItsController) {
    MakeHero(2, 1, 300);
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "a dead target" : "no target");
        for (KryMeteorCtrlObj* m : ObjectsOf<KryMeteorCtrlObj>()) m_Dungeon->RemoveObject(m, 0);
        m_Obj->m_Target.Reset(nullptr);
        if (dead) {
            KryMonsterObj* monster = Place(101, 700, 400);
            ASSERT_TRUE(monster);
            monster->m_State = DMS_DEAD;
            ASSERT_TRUE(monster->IsDead());
            m_Obj->m_Target.Reset(monster);
        }
        auto* card = UseCard<KryMeteorCard>(42, 3);
        ASSERT_TRUE(card);
        const std::vector<KryMeteorCtrlObj*> made = ObjectsOf<KryMeteorCtrlObj>();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_RocksLeft, 2);
        EXPECT_FALSE(made[0]->m_Target.Get());
        // Its rocks fall where the target fell, or round the hero.
        const KryDungObj* at = dead ? m_Obj->m_Target.Get() : m_Obj.Get();
        EXPECT_EQ(made[0]->m_X, at->m_X);
        EXPECT_EQ(made[0]->m_Y, at->m_Y);
    }
}

// A walking target gets its rock 60 units ahead along its walk.
TEST_F(CardSpellObjects, AMeteorFallsAheadOfAWalkingTarget) {
    MakeHero(2, 1, 300);
    KryMonsterObj* monster = Place(101, 700, 400);
    ASSERT_TRUE(monster);
    monster->m_DestX = 1000;
    monster->m_DestY = 400;
    KryMeteorCtrlObj meteor(1);
    meteor.SetTarget(monster);
    Vek::Point2D_f32 at;
    ASSERT_TRUE(meteor.PickLanding(m_Dungeon.Get(), at));
    EXPECT_NEAR(at.m_X, monster->m_X + 60.0f, 0.01f);
    EXPECT_NEAR(at.m_Y, monster->m_Y, 0.01f);
}

}  // namespace
