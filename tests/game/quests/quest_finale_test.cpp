// The quest finale on the fixture room: the whole sequence of a kill with
// its times, camera, speed and zoom, the staircase's padlock, the corpse and
// the credit; the length of the death by boss family; a level saved during
// the finale; the quest light; and the death of a boss no controller holds.

#include "game/app/character/kry_character.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/objects/kry_entrance_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_prize_stand.h"
#include "game/quests/kry_arch_urn.h"
#include "game/quests/kry_quest_objects.h"
#include "game/spells/kry_missile_obj.h"
#include "tests/game/quests/quest_fixture.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class QuestFinaleTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        m_Stairs = new KryEntranceObj();
        m_Stairs->m_Kind = 0;
        m_Stairs->SetPos(1000, 400);
        m_Stairs->m_LockState = 2.0f;
        m_Dungeon->AddObject(m_Stairs.Get(), false);
        m_Finale = new KryCookQuestCtrlObj();
        m_Finale->SetPos(800, 400);
        m_Finale->m_StaircasePos = {1000, 380};
        m_Dungeon->AddObject(m_Finale.Get(), false);
    }
    void TearDown() override {
        m_Finale = nullptr;
        m_Stairs = nullptr;
        QuestTest::TearDown();
    }
    // The boss is bound, the staircase found, and the boss takes its death blow.
    KryMonsterObj* KillBoss(s32 bossType) {
        KryMonsterObj* boss = QuestBoss(bossType, 800, 420);
        if (!boss) return nullptr;
        m_Finale->MapGenNotify(nullptr, m_Dungeon.Get(), 0);
        m_Finale->NotifyStartGame(m_Dungeon.Get());
        KryGetMonsterHooks().m_StoryBossDied(boss);
        return boss;
    }
    // Frames of dt until the finale leaves its state (or the limit); the time taken.
    f32 RunState(f32 dt = 0.01f, f32 limit = 30.0f) {
        const s32 state = m_Finale->m_State;
        f32 t = 0;
        while (m_Finale->m_State == state && t < limit) {
            Frame(dt);
            t += dt;
        }
        return t;
    }

    Vek::RefPtr<KryEntranceObj> m_Stairs;
    Vek::RefPtr<KryCookQuestCtrlObj> m_Finale;
};

TEST_F(QuestFinaleTest, ACookKillGlidesToTheBossAndTheStairsAndCreditsTheCharacter) {
    KryFlexiGame* game = m_Hero->GetOpenGame();
    m_Dungeon->m_Zoom1 = 1.0f;
    KryMonsterObj* boss = KillBoss(-1);
    ASSERT_TRUE(boss);
    EXPECT_EQ(m_Finale->m_Staircase.Get(), m_Stairs.Get());
    ASSERT_EQ(m_Finale->m_State, 1);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Finale.Get());
    EXPECT_TRUE(m_Dungeon->m_CinematicMode);
    EXPECT_TRUE(boss->m_Flags & kDungObjPlayerStep);
    if (game) EXPECT_TRUE(game->m_Flags[0]);
    // The corpse waits, paused and hidden, for the death voice to end.
    auto corpses = ObjectsOf<KryQuestBossCorpse>();
    ASSERT_EQ(corpses.size(), 1u);
    EXPECT_TRUE(corpses[0]->m_NoDraw && corpses[0]->m_NoUpdate);

    // Halfway to the boss the world runs at three quarters and the camera
    // is halfway up to the point above the death.
    while (m_Finale->m_StateTime < 0.5f) Frame(0.01f);
    EXPECT_NEAR(m_Dungeon->m_GameSpeedFactor, 0.75f, 0.02f);
    EXPECT_NEAR(m_Dungeon->m_Zoom1, 1.25f, 0.02f);
    EXPECT_NEAR(m_Finale->m_Y, (m_Obj->GetAimPos().m_Y + 420.0f - 140.0f) / 2, 3.0f);
    EXPECT_TRUE(boss->IsInGrid());
    EXPECT_TRUE(m_Finale->HoldsAfterDeath(boss));

    EXPECT_NEAR(RunState() + 1.0f, 2.0f, 0.03f);
    ASSERT_EQ(m_Finale->m_State, 2);
    EXPECT_FLOAT_EQ(m_Dungeon->m_GameSpeedFactor, 0.5f);
    EXPECT_FLOAT_EQ(m_Dungeon->m_Zoom1, 1.5f);
    // Without a voice the cook's death lasts ten seconds.
    EXPECT_NEAR(RunState(), 10.0f, 0.05f);
    ASSERT_EQ(m_Finale->m_State, 3);
    EXPECT_NEAR(RunState(), 2.0f, 0.03f);
    ASSERT_EQ(m_Finale->m_State, 4);
    EXPECT_FLOAT_EQ(m_Dungeon->m_GameSpeedFactor, 1.0f);
    EXPECT_NEAR(m_Finale->m_X, 1000.0f, 1.0f);
    // The padlock breaks on the first frame, then the camera rests two seconds.
    Frame(0.01f);
    EXPECT_LE(m_Stairs->m_LockState, 1.0f);
    EXPECT_NEAR(RunState(), 2.0f, 0.03f);
    ASSERT_EQ(m_Finale->m_State, 5);
    EXPECT_TRUE(m_Recorder.m_Lines.empty());
    EXPECT_NEAR(RunState(), 2.0f, 0.03f);

    EXPECT_EQ(m_Finale->m_State, 0);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    EXPECT_FLOAT_EQ(m_Dungeon->m_Zoom1, 1.0f);
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{54});
    // The lower bar goes at once; leaving the cinematic brings it back.
    ASSERT_FALSE(m_Recorder.m_LowerBarHides.empty());
    EXPECT_FLOAT_EQ(m_Recorder.m_LowerBarHides.back(), 0.0f);
    EXPECT_TRUE(m_Finale->m_Credited);
    EXPECT_FALSE(corpses[0]->m_NoDraw || corpses[0]->m_NoUpdate);
    EXPECT_FALSE(corpses[0]->m_Flags & kDungObjPlayerStep);
    EXPECT_FALSE(m_Finale->HoldsAfterDeath(boss));
}

TEST_F(QuestFinaleTest, TheDeathLastsByFamilyAndTheArchdemonsFallWakesTheUrns) {
    struct Case {
        s32 m_Type;
        f32 m_DeathTime;
        u32 m_Line;
    };
    for (const Case c : {Case{-14, 10.0f, 54}, Case{-16, 2.0f, 55}, Case{-19, 4.0f, 56}}) {
        SCOPED_TRACE(c.m_Type);
        // Out of the boss's reach, so only the fall can free it.
        Vek::RefPtr<KryArchUrnObj> urn(new KryArchUrnObj());
        urn->SetPos(300, 400);
        urn->m_Flags |= kDungObjNeverTarget;
        m_Dungeon->AddObject(urn.Get(), false);
        m_Recorder.m_Lines.clear();
        m_Stairs->m_LockState = 2.0f;
        KillBoss(c.m_Type);
        ASSERT_EQ(m_Finale->m_State, 1);
        RunState();
        // The death, frame by frame: only the archdemon's fall sends a wave
        // and frees the urns.
        bool wave = false;
        f32 t = 0;
        while (m_Finale->m_State == 2 && t < 30.0f) {
            Frame(0.01f);
            t += 0.01f;
            wave = wave || !ObjectsOf<KryShockwave2Obj>().empty();
        }
        EXPECT_NEAR(t, c.m_DeathTime, 0.05f);
        const bool arch = c.m_Type == -19;
        EXPECT_EQ(wave, arch);
        EXPECT_EQ((urn->m_Flags & kDungObjNeverTarget) == 0, arch);
        for (int i = 0; i < 3 && m_Finale->m_State != 0; ++i) RunState();
        // The archdemon's angel speaks for as long as its voice plays.
        if (m_Finale->m_State == 4) RunState();
        if (m_Finale->m_State == 5) RunState();
        EXPECT_EQ(m_Finale->m_State, 0);
        EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{c.m_Line});
        m_Dungeon->RemoveObject(urn.Get(), 0);
        Frame(0.01f);
    }
}

TEST_F(QuestFinaleTest, ALevelSavedDuringTheFinaleEndsItAndCreditsTheKill) {
    KillBoss(-2);
    RunState();
    RunState();
    ASSERT_EQ(m_Finale->m_State, 3);
    m_Finale->QuestDungLightColorizeEnable(Vek::Color(0xFF204080u));
    Vek::RefPtr<KryCookQuestCtrlObj> copy = RoundTrip(m_Finale.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_State, 3);
    EXPECT_EQ(copy->m_BossType, -2);
    EXPECT_EQ(copy->m_StaircasePos.m_X, 1000.0f);
    EXPECT_EQ(copy->m_ColorizeOn, 1);
    EXPECT_EQ(copy->m_ToColor.m_Value, 0xFF204080u);
    EXPECT_FALSE(copy->m_Credited);

    // The loaded level goes on from there and credits the antipope.
    m_Dungeon->RemoveObject(m_Finale.Get(), 0);
    Frame(0.01f);
    m_Finale = copy;
    m_Dungeon->AddObject(m_Finale.Get(), false);
    m_Finale->NotifyStartGame(m_Dungeon.Get());
    for (int i = 0; i < 4 && m_Finale->m_State != 0; ++i) RunState();
    EXPECT_EQ(m_Finale->m_State, 0);
    EXPECT_TRUE(m_Finale->m_Credited);
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{55});

    // A level of the record before the finale was kept reads its fields
    // alone and starts waiting.
    m_Dungeon->m_RecordVersion = 10;
    m_Finale->m_State = 3;
    Vek::RefPtr<KryCookQuestCtrlObj> old = RoundTrip(m_Finale.Get());
    m_Dungeon->m_RecordVersion = KryDungeonBase::kRecordVersion;
    ASSERT_TRUE(old);
    EXPECT_EQ(old->m_State, 0);
    EXPECT_EQ(old->m_BossType, -999);
    EXPECT_EQ(old->m_ToColor.m_Value, 0xFF204080u);
}

TEST_F(QuestFinaleTest, TheQuestLightFadesInAndBlendsFromTheShownColour) {
    const Vek::Color red(0xFFFF0000u), blue(0xFF0000FFu);
    m_Finale->QuestDungLightColorizeEnable(red);
    EXPECT_FLOAT_EQ(m_Finale->m_ColorizeStrength, 0.0f);
    EXPECT_FLOAT_EQ(m_Finale->m_ColorBlend, 1.0f);
    Frames(0.1f, 5);
    EXPECT_NEAR(m_Finale->m_ColorizeStrength, 0.5f, 1e-4f);
    Frames(0.1f, 6);
    EXPECT_FLOAT_EQ(m_Finale->m_ColorizeStrength, 1.0f);
    // Visible: the new colour is reached from the red over a second.
    m_Finale->QuestDungLightColorizeEnable(blue);
    EXPECT_EQ(m_Finale->m_FromColor.m_Value, red.m_Value);
    EXPECT_EQ(m_Finale->m_ToColor.m_Value, blue.m_Value);
    Frames(0.1f, 5);
    EXPECT_NEAR(m_Finale->m_ColorBlend, 0.5f, 1e-4f);
    // The level's hook hands out the colour and its strength.
    KryDungObj* tracked = nullptr;
    Vek::Color tint;
    f32 strength = -1;
    ASSERT_TRUE(KryGetDungeonHooks().m_GetCookQuest(tracked, tint, strength));
    EXPECT_EQ(tint.m_Value, m_Finale->CurrentColor().m_Value);
    EXPECT_FLOAT_EQ(strength, 1.0f);
    m_Finale->QuestDungLightColorizeDisable();
    Frames(0.1f, 11);
    EXPECT_FLOAT_EQ(m_Finale->m_ColorizeStrength, 0.0f);
}

TEST_F(QuestFinaleTest, WithoutABossTheFinaleWaitsAndTheStairsOpen) {
    m_Finale->QuestBossDeath();
    EXPECT_EQ(m_Finale->m_State, 0);
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    m_Finale->NotifyStartGame(m_Dungeon.Get());
    Frame(0.01f);
    EXPECT_LE(m_Stairs->m_LockState, 1.0f);
    // A state from nowhere is refused.
    m_Finale->SetState(9);
    EXPECT_EQ(m_Finale->m_State, 0);
}

TEST_F(QuestTest, TheSweepingWaveEmptiesMonstersCrashesUrnsEvaporatesItsMissilesAndLeavesTheHero) {
    // A monster-side wave, so that only the sweep itself spares the hero.
    KryMonsterObj* monster = Place(101, 330, 400);
    ASSERT_TRUE(monster);
    Hold(monster);
    Vek::RefPtr<KryArchUrnObj> urn(new KryArchUrnObj());
    urn->SetPos(280, 420);
    urn->m_Flags &= ~u32(kDungObjNeverTarget);  // as the archdemon's fall leaves it
    m_Dungeon->AddObject(urn.Get(), false);
    auto missile = [&](u8 kind, f32 x) {
        Vek::RefPtr<KryMissileObj> m(new KryMissileObj());
        m->m_Kind = kind;
        m->SetPos(x, 380);
        m->m_Velocity = {0, 5};
        m->m_Life = 10.0f;
        m_Dungeon->AddObject(m.Get(), false);
        return m;
    };
    Vek::RefPtr<KryMissileObj> sweeping = missile(23, 320), other = missile(6, 270);
    const s32 heroHealth = m_Hero->m_HitPoints;
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj);
    wave->Setup(m_Dungeon.Get(), 17, 7, 0, 1, 1, 0.0f, 2500.0f, 0.0f, -1.0f, 300, 400);
    m_Dungeon->AddObject(wave.Get(), false);
    // The urn's remains go once their burst has played: watch them frame by frame.
    s32 remains = 0, sweptRemains = 0;
    for (int i = 0; i < 10; ++i) {
        Frame(0.02f);
        for (KryArchUrnCrashObj* crash : ObjectsOf<KryArchUrnCrashObj>()) {
            ++remains;
            if (crash->m_Flags & KryShockwave2Obj::kSwept) ++sweptRemains;
        }
    }

    EXPECT_TRUE(monster->m_Flags & KryShockwave2Obj::kSwept);
    EXPECT_TRUE(monster->IsTriggered());
    EXPECT_EQ(monster->m_Hearts, 0);
    EXPECT_EQ(m_Hero->m_HitPoints, heroHealth);
    EXPECT_FALSE(m_Obj->m_Flags & KryShockwave2Obj::kSwept);
    EXPECT_TRUE(ObjectsOf<KryArchUrnObj>().empty());
    EXPECT_GT(remains, 0);
    EXPECT_EQ(sweptRemains, remains);
    // The sweeping missile evaporates within the second; another kind is untouched.
    EXPECT_TRUE(sweeping->m_Flags & KryShockwave2Obj::kSwept);
    EXPECT_GE(sweeping->m_EvaporateTimer, 0.3f);
    EXPECT_LE(sweeping->m_EvaporateTimer, 0.9f + 0.2f);
    EXPECT_LT(other->m_EvaporateTimer, 0.0f);
    EXPECT_FALSE(other->m_Flags & KryShockwave2Obj::kSwept);
    Frames(0.02f, 50);
    EXPECT_TRUE(sweeping->m_Ended);

    // A spark is never a target of the level's collection, so it meets the
    // sweep only when it is handed to it: it fizzles.
    Vek::RefPtr<KrySparkSummonObj> spark(new KrySparkSummonObj());
    wave->HitObject(spark.Get(), m_Dungeon.Get());
    EXPECT_TRUE(spark->m_Defused);
}

}  // namespace
}  // namespace KryTest
