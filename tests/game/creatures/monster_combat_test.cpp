// Hits, shields and statuses with exact values.

#include "engine/core/root/random.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_hearts_pop_helper.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/objects/kry_level_objects.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace KryTest;

// No table is put in here, so the type numbers mean what the fixture's own table says. They need
// not match the collision tests: 301 is a path walker here and a ghost there.
class MonsterCombat : public MonsterTest {};

// One blow, turned into a damage record in the test. In the cases below flag 0x01 is fire, 0x02
// ice, 0x08 a poison tick, and 0 an ordinary hit.
struct Hit {
    u16 m_Amount;
    u8 m_Flags;
};

// m_Setup prepares the monster before the first hit. In these cases a result of 2 means killed, 1
// that the hit was taken, 0 that a shield refused it and -1 that the monster ignores damage.
struct DamageCase {
    const char* m_Name;
    s32 m_Type;
    std::function<void(KryMonsterObj*)> m_Setup;
    std::vector<Hit> m_Hits;
    // The last hit's result, then the monster after the hits.
    s32 m_Result;
    // m_Quarters is the damage already gathered towards the next heart; four quarters take a heart
    // and the count starts again at 0.
    u8 m_Hearts, m_Quarters;
    bool m_Unpacked, m_Triggered;
};

TEST_F(MonsterCombat, HitsTakeHeartsAndQuarters) {
    auto awake = [](KryMonsterObj* m) { m->Unpack(false); };
    // The maximum is set together with the current hearts, so the monster counts as unhurt at the
    // first hit. The values are captured by copy because the lambda outlives this call.
    auto hearts = [](u8 n, bool unpack) {
        return [n, unpack](KryMonsterObj* m) {
            m->m_Hearts = m->m_MaxHearts = n;
            if (unpack) m->Unpack(false);
        };
    };
    // Type 101 has 4 hearts and type 102 has 2. Waking uses up one point of the first hit: 3
    // hearts hit for 2 leave 2, and hit for 1 leave 3. On the fire monster an ordinary point is
    // one quarter, so three of them leave 2 hearts with 3 quarters gathered, while a fire hit of 3
    // still adds just one quarter.
    const DamageCase cases[] = {
        {"a sleeping monster of 3 hearts hit for 2 wakes, loses 1 and hunts",
         101,
         hearts(3, false),
         {{2, 0}},
         1,
         2,
         0,
         true,
         true},
        {"hit for 1 it only wakes", 101, hearts(3, false), {{1, 0}}, 1, 3, 0, true, true},
        {"an awake monster loses the amount", 101, awake, {{3, 0}}, 1, 1, 0, true, true},
        {"a killing hit", 101, awake, {{4, 0}}, 2, 0, 0, true, false},
        {"a fire monster of 2 hearts: four ordinary hits take one heart",
         102,
         awake,
         {{1, 0}, {1, 0}, {1, 0}, {1, 0}},
         1,
         1,
         0,
         true,
         true},
        {"three of them leave three quarters", 102, awake, {{1, 0}, {1, 0}, {1, 0}}, 1, 2, 3, true, true},
        {"ice damage of 2 on a fire monster: one heart", 102, awake, {{2, 0x02}}, 1, 1, 0, true, true},
        {"fire damage on a fire monster counts as one quarter", 102, awake, {{3, 0x01}}, 1, 2, 1, true, true},
        {"a shield refuses ordinary hits", 201, awake, {{2, 0}}, 0, 4, 0, true, false},
        {"and takes poison ticks", 201, awake, {{2, 0x08}}, 1, 2, 0, true, true},
        {"a monster that ignores damage",
         101,
         [](KryMonsterObj* m) {
             m->Unpack(false);
             // The bit is added to the status, so whatever Unpack has set there stays.
             m->m_Status |= kMnstIgnoresDamage;
         },
         {{2, 0}},
         -1,
         4,
         0,
         true,
         false},
        {"a divine shield refuses hits",
         101,
         [](KryMonsterObj* m) {
             m->Unpack(false);
             // No frame runs between this and the hit, so the timer is still at 2 when the hit
             // comes.
             m->m_InvulnerableTimer = 2.0f;
         },
         {{2, 0}},
         0,
         4,
         0,
         true,
         false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        KryMonsterObj* m = Spawn(c.m_Type, 400, 400);
        ASSERT_TRUE(m);
        c.m_Setup(m);
        s32 result = 0;
        for (const Hit& h : c.m_Hits) {
            KryDamageRecord r{h.m_Amount, h.m_Flags, 0};
            // The result is overwritten by each hit, so the table's value belongs to the last one
            // alone.
            result = m->Damage(m_Player.Get(), r, m_Level.Get(), 0, 0);
        }
        EXPECT_EQ(result, c.m_Result);
        EXPECT_EQ(m->m_Hearts, c.m_Hearts);
        EXPECT_EQ(m->m_QuarterDamage, c.m_Quarters);
        EXPECT_EQ(m->IsUnpacked(), c.m_Unpacked);
        // For a killed monster the triggered flag is not compared, and its value in that row has
        // no effect.
        if (c.m_Result != 2) {
            EXPECT_EQ(m->IsTriggered(), c.m_Triggered);
        }
        // The next case spawns at the same spot, so this monster is taken out of the level first.
        m_Level->RemoveObject(m, 0);
    }
}

TEST_F(MonsterCombat, AHitThatTakesAHeartFlashesRed) {
    KryMonsterObj* m = Spawn(101, 400, 400);
    m->m_Hearts = m->m_MaxHearts = 4;
    m->Unpack(false);
    // Only waking it: no flash.
    KryDamageRecord wake{1, 0, 0};
    KryMonsterObj* sleeper = Spawn(101, 600, 400);
    sleeper->m_Hearts = sleeper->m_MaxHearts = 3;
    sleeper->Damage(m_Player.Get(), wake, m_Level.Get(), 0, 0);
    // The hit was used up in waking the sleeper and no heart was lost, so the flash must not have
    // started.
    EXPECT_EQ(sleeper->HitFlashEnvelope(), 0.0f);
    KryDamageRecord hit{1, 0, 0};
    ASSERT_EQ(m->Damage(m_Player.Get(), hit, m_Level.Get(), 0, 0), 1);
    ASSERT_EQ(m->m_Hearts, 3);
    // Half a second: it rises over the first quarter and falls over the last.
    struct Step {
        f32 m_At, m_Envelope;
    };
    // The envelope is a triangle with its peak at 0.25 s: 0.1 / 0.25 gives 0.4 on the way up, and
    // (0.5 - 0.4) / 0.25 gives 0.4 on the way down. At 0.55 s it is over.
    const Step steps[] = {{0.1f, 0.4f}, {0.25f, 1.0f}, {0.4f, 0.4f}, {0.55f, 0.0f}};
    f32 t = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.m_At);
        // The time carries on from step to step. The small margin keeps rounding in the sum from
        // adding a frame, which matters because one frame moves the envelope by 0.04, more than
        // the tolerance of 0.03.
        for (; t < s.m_At - 1e-4f; t += 0.01f) Frames(0.01f);
        EXPECT_NEAR(m->HitFlashEnvelope(), s.m_Envelope, 0.03f);
    }
}

TEST_F(MonsterCombat, ArmourLosesAStagePerHitAndTheMagicShieldComesBack) {
    KryMonsterObj* armour = Spawn(201, 400, 400);
    armour->Unpack(false);
    ASSERT_TRUE(armour->m_Shield);
    EXPECT_EQ(armour->m_Shield->m_State, 3u);
    std::vector<u32> states;
    for (int i = 0; i < 3; ++i) {
        // A target of -1 asks for no particular stage, so one stage goes per call.
        armour->HitShield(0, false, false, -1);
        states.push_back(armour->m_Shield->m_State);
    }
    EXPECT_EQ(states, (std::vector<u32>{2, 1, 0}));
    // The broken record goes with the next frame.
    Frames(0.05f);
    EXPECT_EQ(armour->m_Shield, nullptr);
    // A target below the current stage is taken at once; at or above it one
    // stage goes.
    KryMonsterObj* six = Spawn(201, 600, 400);
    six->Unpack(false);
    six->m_Shield->m_State = 6;
    // From stage 6 a target of 2 is lower and is taken directly. The next call asks for 4, which
    // is above 2, so the shield just drops one stage to 1.
    six->HitShield(0, false, false, 2);
    EXPECT_EQ(six->m_Shield->m_State, 2u);
    six->HitShield(0, false, false, 4);
    EXPECT_EQ(six->m_Shield->m_State, 1u);

    KryMonsterObj* magic = Spawn(202, 800, 400);
    magic->Unpack(false);
    ASSERT_TRUE(magic->m_Shield);
    EXPECT_EQ(magic->m_Shield->m_State, KryMonsterShield::kMagic);
    // The fade is set to full by hand so that the shield counts as active without waiting for
    // frames.
    magic->m_Shield->m_Fade = 1.0f;
    EXPECT_TRUE(magic->HasActiveShield());
    // Broken with 1 s of extra time: back after 4 + 2 s.
    magic->HitShield(1.0f, false, false, -1);
    EXPECT_FLOAT_EQ(magic->m_Shield->m_Fade, -6.0f);
    EXPECT_FALSE(magic->HasActiveShield());
    // The fade climbs by one per second: 119 frames of 0.05 s bring it from -6 to -0.05, still
    // inactive, and two more to 0.05. Stopping a frame short and going a frame past keeps rounding
    // at zero out of the test.
    Frames(0.05f, 119);
    EXPECT_FALSE(magic->HasActiveShield());
    Frames(0.05f, 2);
    EXPECT_TRUE(magic->HasActiveShield());

    // A shield with no hearts behind it breaks on the next frame.
    KryMonsterObj* empty = Spawn(201, 400, 600);
    empty->Unpack(false);
    // The hearts are cleared in the field and not by a hit, so what breaks the shield is the frame
    // update.
    empty->m_Hearts = 0;
    Frames(0.05f);
    EXPECT_FALSE(empty->HasActiveShield());
}

TEST_F(MonsterCombat, SlowFreezeStunAndPoisonHaveTheirTimes) {
    // S = mult_monster_slow_time x monst_slow_time = 3.
    KryMonsterObj* m = Spawn(101, 400, 400);
    m->SetSlowed(nullptr, true);
    EXPECT_FLOAT_EQ(m->m_SlowedTimer, 3.0f);
    EXPECT_TRUE(m->IsSlowed());
    EXPECT_FLOAT_EQ(m->GetSpeedFactor(), 0.5f);
    // Haste counts while its timer is above zero and multiplies with the slow: 0.5 x 1.5 = 0.75.
    // The -1 afterwards switches it off again.
    m->m_HasteTimer = 1.0f;
    EXPECT_FLOAT_EQ(m->GetSpeedFactor(), 0.5f * 1.5f);
    m->m_HasteTimer = -1.0f;
    // Freezing a slowed monster ends the slow first; the freeze holds 1.5 S.
    m->SetFrozen(nullptr, true);
    // Slow and freeze share this one timer. A freeze starts at 1.5 x 3 = 4.5, and the state tells
    // which of the two is running.
    EXPECT_FLOAT_EQ(m->m_SlowedTimer, 4.5f);
    EXPECT_TRUE(m->IsFrozen());
    EXPECT_EQ(m->m_State, DMS_INCAPACITATED);
    // Slowing a frozen monster keeps the freeze.
    m->SetSlowed(nullptr, true);
    // A slow that was let through would have put the timer back to 3.
    EXPECT_FLOAT_EQ(m->m_SlowedTimer, 4.5f);
    // A chill timer that equals the slow time thaws in that frame.
    m->m_SlowedTimer = 3.0f + 0.05f;
    // The frame takes 3.05 down to 3, the slow time. The thaw also clears the timer, so no slow is
    // left over from the freeze.
    Frames(0.05f);
    EXPECT_EQ(m->m_State, DMS_IDLE);
    EXPECT_EQ(m->m_SlowedTimer, 0.0f);

    // Stun: 0.5..1.5 x stun_monster_time (2) x strength.
    KryMonsterObj* s = Spawn(101, 600, 400);
    ASSERT_TRUE(s->Stun(nullptr, 1.0f));
    auto* stars = Vek::VekCast<KryStunObj>(s->m_StunObj.Get());
    ASSERT_TRUE(stars);
    // With a strength of 1 the bounds are 0.5 x 2 = 1 and 1.5 x 2 = 3 seconds; the length is
    // random, so a range is checked.
    EXPECT_GE(stars->m_Remaining, 1.0f);
    EXPECT_LE(stars->m_Remaining, 3.0f);
    // A monster that is already stunned refuses a second stun.
    EXPECT_FALSE(s->Stun(nullptr, 1.0f));
    // Casting monsters cannot be stunned.
    KryMonsterObj* c = Spawn(101, 800, 400);
    c->m_State = DMS_CASTING;
    EXPECT_FALSE(c->Stun(nullptr, 1.0f));
    EXPECT_EQ(c->m_StunObj.Get(), nullptr);

    // Poison: the timer gains ticks - 0.1 and deals a point per whole tick.
    KryMonsterObj* p = Spawn(101, 400, 600);
    p->Unpack(false);
    EXPECT_TRUE(p->Poison(m_Player.Get(), 3, m_Level.Get(), false));
    EXPECT_FLOAT_EQ(p->m_PoisonTimer, 2.9f);
    // Twenty frames of 0.05 s make one second. The timer passes 2.0 on the way, which costs the
    // awake monster one of its 4 hearts.
    for (int i = 0; i < 20; ++i) Frames(0.05f);
    // 2.9 -> 1.9 in one second: one point.
    EXPECT_EQ(p->m_Hearts, 3);
    EXPECT_NEAR(p->m_PoisonTimer, 1.9f, 1e-4f);
    // The ticks of the rule: 2.4 -> 1.9 one, 0.3 -> -0.2 one, 0.3 -> 0.1 none.
    struct Tick {
        f32 m_From, m_Dt;
        s32 m_Points;
    };
    // A point falls due when the timer passes a whole number, zero included. Poison of 3 ticks
    // starts at 2.9 and passes 2, 1 and 0, so it deals exactly 3 points, the first after 0.9 s.
    for (const Tick& t : {Tick{2.4f, 0.5f, 1}, Tick{0.3f, 0.5f, 1}, Tick{0.3f, 0.2f, 0}}) {
        p->m_PoisonTimer = t.m_From;
        EXPECT_EQ(p->TickPoison(t.m_Dt), t.m_Points) << t.m_From << " " << t.m_Dt;
    }
    // A poison monster is healed instead.
    KryMonsterObj* immune = Spawn(606, 800, 600);
    EXPECT_FALSE(immune->Poison(m_Player.Get(), 3, m_Level.Get(), false));
    EXPECT_EQ(immune->m_PoisonTimer, 0.0f);
}

TEST_F(MonsterCombat, AngerBuildsToARageAndBoneSkinGivesTheDivineShield) {
    KryMonsterObj* m = Spawn(601, 400, 400);
    ASSERT_TRUE(m->m_Anger);
    m->Unpack(false);
    // Nine hearts let the monster live through the four hits below, so that the rage can start.
    m->m_Hearts = m->m_MaxHearts = 9;
    for (int i = 0; i < 3; ++i) {
        KryDamageRecord r{1, 0, 0};
        m->Damage(m_Player.Get(), r, m_Level.Get(), 0, 0);
    }
    EXPECT_EQ(m->m_Anger->m_Count, 3);
    // Three hits fill the anger but do not release it; the ratio is 1 and the rage waits for the
    // next hit.
    EXPECT_FLOAT_EQ(m->GetAngerRatio(), 1.0f);
    EXPECT_FLOAT_EQ(m->m_Anger->m_Timer, 0.6f * 0.9f);
    KryDamageRecord r{1, 0, 0};
    m->Damage(m_Player.Get(), r, m_Level.Get(), 0, 0);
    // The fourth hit empties the count and puts the rage controller on top.
    EXPECT_EQ(m->m_Anger->m_Count, 0);
    ASSERT_TRUE(m->m_AngerController.Get());
    EXPECT_TRUE(m->TopControllerIs("KryAIAnger"));
    // While the rage lasts no damage is taken.
    EXPECT_FALSE(m->IsAcceptingDamage());

    KryMonsterObj* b = Spawn(607, 600, 400);
    b->Unpack(false);
    KryDamageRecord hit{1, 0, 0};
    // The first hit still lands, and it starts the 8 s shield. The same hit again is refused and
    // sets the flash that shows the shield at work.
    EXPECT_EQ(b->Damage(m_Player.Get(), hit, m_Level.Get(), 0, 0), 1);
    EXPECT_FLOAT_EQ(b->m_InvulnerableTimer, 8.0f);
    EXPECT_EQ(b->Damage(m_Player.Get(), hit, m_Level.Get(), 0, 0), 0);
    EXPECT_FLOAT_EQ(b->m_InvulnerableFlash, 1.0f);
}

TEST_F(MonsterCombat, AScaredMonsterFleesAndAPathWalkerIsImmune) {
    KryMonsterObj* m = Spawn(101, 400, 400);
    EXPECT_TRUE(m->Scare(2.0f, true, false, 0.5f, false, false));
    EXPECT_EQ(m->m_State, DMS_MOVE_TO_DEST);
    EXPECT_TRUE(m->IsEscaping());
    // A monster that is already fleeing refuses to be scared again.
    EXPECT_FALSE(m->Scare(2.0f, true, false, 0.5f, false, false));
    Frames(0.05f, 10);
    // It runs from the hero at (1000, 400).
    EXPECT_LT(m->m_X, 400.0f);

    VekTest::LogCapture log;
    KryMonsterObj* walker = Spawn(301, 600, 400);
    EXPECT_FALSE(walker->Scare(2.0f, false, false, 0, false, false));
    EXPECT_FALSE(walker->Scare(2.0f, false, false, 0, false, false));
    // Both calls are refused, and the walker holds a text that shows it is immune.
    EXPECT_TRUE(walker->m_ImmuneText.Get());
}

// A monster hits the hero by the hero's chance to be hit at his difficulty,
// not by the hero's own hit factor; on casual and normal each card he holds
// in the lower bar takes 3 off.
TEST_F(MonsterCombat, ItsHitOnTheHeroFollowsHisChanceToBeHitAndHisSlottedCards) {
    UseTable(&KryvaneGame::m_CardsTable, CardsTable({{"49", "KryBloodyArmorCard", "Armour", "0", "1", "0", "0", "0",
                                                      "0", "0", "0", "1", "1", "1", "0", "1", "0.5", "0", "0"},
                                                     {"50", "KryBloodyArmorCard", "Armour", "0", "1", "0", "0", "0",
                                                      "0", "0", "0", "1", "1", "1", "0", "1", "0.5", "0", "0"}}));
    Vek::RefPtr<KryCharacter> hero(new KryCharacter("warrior", 0));
    m_Game->m_CurrentCharacter = hero.Get();
    struct Case {
        const char* m_What;
        u8 m_Difficulty;
        f32 m_ToBeHit;
        u32 m_Cards;
        f32 m_Chance;
    };
    // The chance is 80 x the to-be-hit factor, less 3 per card on difficulties 0 and 1, kept
    // within 0 to 100. Normal: 80 x 1.0 - 2 x 3 = 74. Insane: 80 x 1.2 = 96 with both cards
    // ignored. The limits: 80 x 1.3 = 104 becomes 100, and 80 x 0.05 - 6 = -2 becomes 0.
    const Case cases[] = {
        {"casual", 0, 0.75f, 0, 60.0f},
        {"normal with two cards", 1, 1.0f, 2, 74.0f},
        {"insane: the cards take nothing off", 2, 1.2f, 2, 96.0f},
        {"above 100 it is 100", 3, 1.3f, 0, 100.0f},
        {"below 0 it is 0", 0, 0.05f, 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        // One hero serves all the cases, so the cards of the case before must go or they would be
        // counted again.
        hero->ResetCardsAndSlots();
        for (u32 i = 0; i < c.m_Cards; ++i) {
            // The ids run from 49, and the table above has rows for 49 and 50, so a case can ask
            // for two cards at most.
            IKryCard* card = hero->CreateCard(49 + i);
            ASSERT_TRUE(card);
            card->CreateRandomVariant(0, 2, Vek::GetRandomEngine());
            hero->SetCardSlot(i, card, nullptr, 1, true, true);
        }
        ASSERT_EQ(hero->CountSlottedCards(), c.m_Cards);
        hero->m_Difficulty = c.m_Difficulty;
        // The hero's own hit factor takes no part.
        m_Game->m_DifficultyMultipliers[0][c.m_Difficulty] = 2.0f;
        // Row 1 is the factor that counts. Were the 2.0 in row 0 used instead, the casual case
        // would give 160, cut to 100, and not 60.
        m_Game->m_DifficultyMultipliers[1][c.m_Difficulty] = c.m_ToBeHit;
        KryMonsterObj* m = Spawn(101, 400, 400);
        ASSERT_TRUE(m);
        m->m_TypeData->m_HitChance = 80;
        EXPECT_FLOAT_EQ(m->GetHitChance(), c.m_Chance);
    }
    hero->ResetCardsAndSlots();
    // The hero belongs to this test, so the game must let go of him before it ends.
    m_Game->m_CurrentCharacter = nullptr;
}

// IsShown is called without any object, so this test needs no level or fixture.
TEST(MonsterHearts, ExtraHeartsFlickerByTheirPattern) {
    struct Case {
        const char* m_Name;
        u32 m_Heart, m_Row;
        f32 m_Time;
        u32 m_Extra, m_Seed, m_Layer;
        bool m_Shown;
        f32 m_Fraction;
    };
    // Past its moment a heart shows if its index is below the row less the extras: heart 3 of 4
    // with one extra fails, as 3 is not below 3. Before that the pattern decides, and the same
    // heart can differ between the layers, as the two rows with heart 41 show.
    const Case cases[] = {
        {"past its moment a heart of the row shows", 0, 4, 1.5f, 0, 0, 0, true, 0.0f},
        {"past its moment an extra heart is gone", 3, 4, 1.5f, 1, 0, 0, false, 0.0f},
        {"a whole row of extras is gone", 0, 4, 1.5f, 4, 0, 0, false, 0.0f},
        {"before it the pattern decides (entry 14)", 3, 4, 0.5f, 1, 0, 0, true, 0.0f},
        {"with the phase's fraction (entry 7)", 1, 4, 0.62f, 0, 2, 1, true, -0.3f},
        {"the other layer (entry 5)", 1, 4, 0.62f, 0, 1, 0, false, -0.3f},
        {"a long row cycles by 40, a large seed wraps (entry 13)", 41, 50, 0.0f, 0, 1000000, 0, false, -0.2f},
        {"and its other layer (entry 14)", 41, 50, 0.0f, 0, 1000000, 1, true, -0.2f},
        {"an empty row shows nothing", 0, 0, 0.0f, 0, 0, 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // None of the rows expects 1, so a call that left the fraction unwritten would fail, for
        // the empty row too.
        f32 fraction = 1.0f;
        EXPECT_EQ(KryHeartsPopHelper::IsShown(c.m_Heart, c.m_Row, c.m_Time, c.m_Extra, c.m_Seed, c.m_Layer, fraction),
                  c.m_Shown);
        EXPECT_NEAR(fraction, c.m_Fraction, 1e-4f);
    }
}

}  // namespace
