// Bosses and their stages, and the life of a slimy spore.

#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class MonsterBosses : public MonsterTest {
protected:
    template <class T>
    std::vector<T*> ObjectsOf() {
        std::vector<T*> out;
        for (u32 y = 0; y < m_Level->m_GridHeight; ++y)
            for (u32 x = 0; x < m_Level->m_GridWidth; ++x)
                for (KryDungObj* o = m_Level->Cell(x, y).m_Head; o; o = o->m_Next)
                    if (T* t = Vek::VekCast<T>(o)) out.push_back(t);
        return out;
    }
};

TEST_F(MonsterBosses, ABossIsBuiltFromItsStagesOrFallsBackToType401) {
    KryMonsterObj* boss = Spawn(1, 600, 400, DMS_IDLE, false, 2);
    ASSERT_TRUE(boss && boss->m_BossData);
    EXPECT_TRUE(boss->IsBoss());
    EXPECT_EQ(boss->m_BossData->m_BossId, 1);
    ASSERT_EQ(boss->m_BossData->m_Stages.size(), 2u);
    EXPECT_EQ(boss->m_TypeData->m_TypeId, s16(boss->m_BossData->m_Stages[0]));
    // The last stage is a plain one.
    EXPECT_NE(boss->m_BossData->m_Stages[1], 1003u);
    EXPECT_EQ(boss->GetBossCurState(), -1);
    EXPECT_EQ(boss->GetBossCurStateID(), boss->m_BossData->m_Stages[0]);
    EXPECT_TRUE(boss->m_Light);

    VekTest::LogCapture log;
    for (s32 id : {7, 3}) {
        KryMonsterObj* m = Spawn(id, 400, 400, DMS_IDLE, false, 2);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->m_BossData, nullptr);
        EXPECT_EQ(m->m_TypeData->m_TypeId, 401);
    }
    EXPECT_TRUE(log.Contains("Failed to init boss! (type = 7, level = 2)"));
    EXPECT_TRUE(log.Contains("Boss 3 has both ordered and unordered entries"));
    EXPECT_TRUE(log.Contains("Failed to init boss! (type = 3, level = 2)"));

    // The ordered boss -2 takes at least five stages in order.
    KryMonsterObj* ordered = Spawn(-2, 800, 400, DMS_IDLE, false, 3);
    ASSERT_TRUE(ordered && ordered->m_BossData);
    EXPECT_EQ(ordered->m_BossData->m_Stages, (std::vector<u32>{2001, 2002, 2003, 2004, 2005}));
}

TEST_F(MonsterBosses, UnorderedDrawsAlwaysAddAStage) {
    for (u32 seed = 1; seed <= 200; ++seed)
        for (u32 level = 1; level <= 3; ++level) {
            Vek::RandomEngine rng(seed);
            KryMonsterBossData* b = KryMonsterBossData::Build(1, level, rng, nullptr);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->m_Stages.size(), level) << seed << " " << level;
            // No stage twice among the drawn ones.
            for (size_t i = 0; i + 1 < b->m_Stages.size(); ++i)
                for (size_t j = i + 1; j + 1 < b->m_Stages.size(); ++j) EXPECT_NE(b->m_Stages[i], b->m_Stages[j]);
            KryMonsterBossData::Free(b);
        }
    // The picker leaves out the story bosses (negative ids).
    Vek::RandomEngine rng(1);
    std::set<s32> picked;
    for (int i = 0; i < 50; ++i) picked.insert(KryPickBossType(2, rng, nullptr, 0, false));
    EXPECT_EQ(picked, (std::set<s32>{1, 3}));
    const s32 excluded[2] = {1, 3};
    VekTest::LogCapture log;
    EXPECT_EQ(KryPickBossType(2, rng, excluded, 2, false), 0);
    EXPECT_EQ(KryPickBossType(2, rng, excluded, 2, true), 1);
    EXPECT_TRUE(log.Contains("No bosses match spawn current criteria - returning boss 1"));
}

// A game's boss comes from the bosses table through the creatures' picker:
// any fitting boss, the story bosses never.
TEST_F(MonsterBosses, AGamesBossIsOneOfTheTablesFittingBosses) {
    const auto pick = KryGetFlexiGameHooks().m_PickBossType;
    ASSERT_TRUE(pick);
    Vek::RandomEngine rng(1);
    std::set<s32> picked;
    for (int i = 0; i < 50; ++i) picked.insert(pick(2, rng));
    EXPECT_EQ(picked, (std::set<s32>{1, 3}));
}

TEST_F(MonsterBosses, HitsWakeABossAndItsStagesReplaceDeath) {
    KryMonsterObj* boss = Spawn(-2, 600, 400, DMS_IDLE, false, 3);
    ASSERT_TRUE(boss && boss->m_BossData);
    const u8 hearts = boss->m_Hearts;
    KryDamageRecord hit{1, 0, 0};
    // The first hit triggers a sleeping boss without taking a heart; the
    // story boss's intro (without a voice) and its trigger skill follow (no
    // casting object: one frame each), and the end of the cast unpacks it.
    EXPECT_EQ(boss->Damage(m_Player.Get(), hit, m_Level.Get(), 0, 0), 1);
    EXPECT_TRUE(boss->IsTriggered());
    EXPECT_FALSE(boss->IsUnpacked());
    EXPECT_EQ(boss->m_State, DMS_QUEST_INTRO);
    Frames(0.05f, 2);
    EXPECT_EQ(boss->m_State, DMS_IDLE);
    EXPECT_TRUE(boss->IsUnpacked());
    EXPECT_EQ(boss->m_Hearts, hearts);
    // A triggered boss not yet unpacked is unpacked by a hit, again without loss.
    KryMonsterObj* other = Spawn(-2, 400, 400, DMS_IDLE, false, 3);
    other->m_Status |= kMnstTriggered;
    EXPECT_EQ(other->Damage(m_Player.Get(), hit, m_Level.Get(), 0, 0), 1);
    EXPECT_TRUE(other->IsUnpacked());
    EXPECT_EQ(other->m_Hearts, other->m_MaxHearts);
    // Its hearts run out: the next stage instead of death.
    KryDamageRecord all{u16(hearts), 0, 0};
    EXPECT_EQ(boss->Damage(m_Player.Get(), all, m_Level.Get(), 0, 0), 1);
    EXPECT_EQ(boss->GetBossCurState(), 0);
    EXPECT_EQ(boss->m_TypeData->m_TypeId, 2001);
    EXPECT_FALSE(boss->IsDead());
    Frames(0.05f);
    // In the air a boss keeps its last heart.
    boss->Unpack(false);
    boss->m_State = DMS_JUMP;
    KryDamageRecord big{20, 0, 0};
    EXPECT_EQ(boss->Damage(m_Player.Get(), big, m_Level.Get(), 0, 0), 1);
    EXPECT_EQ(boss->m_Hearts, 1);
    boss->m_State = DMS_IDLE;
    // Past its last stage it dies.
    for (int stage = 1; stage < 5; ++stage) {
        boss->Unpack(false);
        KryDamageRecord r{u16(boss->m_Hearts), 0, 0};
        EXPECT_EQ(boss->Damage(m_Player.Get(), r, m_Level.Get(), 0, 0), 1);
        EXPECT_EQ(boss->GetBossCurState(), stage);
        Frames(0.05f);
    }
    boss->Unpack(false);
    KryDamageRecord last{u16(boss->m_Hearts), 0, 0};
    EXPECT_EQ(boss->Damage(m_Player.Get(), last, m_Level.Get(), 0, 0), 2);
    EXPECT_TRUE(boss->IsDead());
}

TEST_F(MonsterBosses, ATimedStageLastsItsHeartsInSecondsAndSummons) {
    PlacePlayer(700, 400);
    KryMonsterObj* boss = Spawn(-2, 600, 400, DMS_IDLE, false, 3);
    ASSERT_TRUE(boss && boss->m_BossData);
    boss->m_BossData->m_Stages = {1003, 1001};
    boss->m_BossData->m_StageIndex = -1;
    boss->Trigger(0, m_Player.Get(), false);
    ASSERT_TRUE(boss->m_BossData->AdvanceStage(boss));
    EXPECT_EQ(boss->m_BossData->m_StageKind, kBossStageTimed);
    EXPECT_FLOAT_EQ(boss->m_BossData->m_StageCountdown, 6.0f);
    EXPECT_FALSE(boss->IsAcceptingDamage());
    EXPECT_FLOAT_EQ(boss->GetBossBarFraction(), 1.0f);
    Frames(0.05f, 118);
    EXPECT_EQ(boss->GetBossCurState(), 0);
    EXPECT_NEAR(boss->GetBossBarFraction(), 0.1f / 6.0f, 0.01f);
    // Every 2 s a monster of the list appears beside it.
    const auto summoned = ObjectsOf<KryMonsterObj>();
    EXPECT_GE(summoned.size(), 3u);
    Frames(0.05f, 4);
    EXPECT_EQ(boss->GetBossCurState(), 1);
    EXPECT_EQ(boss->m_BossData->m_StageKind, kBossStagePlain);
    // Its summoned monsters die with the stage.
    for (KryMonsterObj* m : ObjectsOf<KryMonsterObj>())
        if (m != boss) {
            EXPECT_TRUE(m->IsDead());
        }
}

TEST_F(MonsterBosses, ASporeChargesBurstsAndGoes) {
    Vek::RefPtr<KryMonsterObj> spore(Spawn(603, 600, 400));
    ASSERT_TRUE(spore);
    // Held: the spore is asked about after the level let it go.
    Vek::RefPtr<KryMonsterObj> holdSpore(spore);
    EXPECT_EQ(KryMonsterLevel::SporeCount(m_Level.Get()), 1);
    EXPECT_FLOAT_EQ(spore->m_DecisionTimer, 2.0f);
    // A call of another monster wakes it.
    spore->Trigger(0, m_Player.Get(), true);
    EXPECT_EQ(spore->m_State, DMS_IDLE);
    Frames(0.05f, 41);
    EXPECT_TRUE(spore->IsUnpacked());
    ASSERT_TRUE(spore->m_DeathExpMover.Get());
    EXPECT_TRUE(ObjectsOf<KryShockwave2Obj>().empty());
    // Its charge takes 2 s; then it bursts into a poison explosion (the only
    // outcome with weight here) with its poison damage, leaves its corpse copy
    // and dies; its death leaves the copy that stays while its body bursts.
    Frames(0.05f, 41);
    const auto waves = ObjectsOf<KryShockwave2Obj>();
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0]->m_Kind, 3);
    EXPECT_EQ(waves[0]->m_SizeIndex, 3);
    EXPECT_EQ(waves[0]->m_Damage, 2);
    EXPECT_EQ(ObjectsOf<KryBlindSpotObj>().size(), 2u);
    EXPECT_TRUE(spore->IsDead());
    Frames(0.05f, 100);
    EXPECT_FALSE(spore->IsInGrid());
    EXPECT_EQ(KryMonsterLevel::SporeCount(m_Level.Get()), 0);

    // A spore killed by a hit bursts without its outcome.
    Vek::RefPtr<KryMonsterObj> hit(Spawn(603, 400, 400));
    ASSERT_TRUE(hit);
    hit->Unpack(false);
    KryDamageRecord r{1, 0, 0};
    EXPECT_EQ(hit->Damage(m_Player.Get(), r, m_Level.Get(), 0, 0), 2);
    EXPECT_TRUE(hit->m_Status & kMnstKilledByHit);
    Frames(0.05f, 100);
    EXPECT_TRUE(ObjectsOf<KryShockwave2Obj>().empty());
}

}  // namespace
