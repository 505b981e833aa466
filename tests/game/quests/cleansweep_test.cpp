// The archdemon's clean sweep on the fixture room: the ring strikes the
// monsters farthest first as it contracts, leaves bosses and unlisted
// monsters alone, keeps its list in the level record and ends once empty;
// and the archdemon of our own tables casting it in a fight.

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/objects/kry_skill_bubble.h"
#include "game/quests/kry_quest_objects.h"
#include "tests/game/quests/quest_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace KryTest {
namespace {

using CleansweepTest = QuestTest;

TEST_F(CleansweepTest, TheRingKillsTheMinionsFarthestFirstAndSparesBosses) {
    KryMonsterObj* archdemon = QuestBoss(-3, 600, 400);
    KryMonsterObj* other = QuestBoss(-1, 900, 400);
    ASSERT_TRUE(archdemon && other);
    std::vector<KryMonsterObj*> minions;
    for (f32 x : {620.0f, 800.0f, 1000.0f}) {
        minions.push_back(Place(101, x, 400));
        ASSERT_TRUE(minions.back());
        Hold(minions.back());
    }
    KryMonsterObj* spared = Place(101, 400, 400);
    spared->m_Flags |= kDungObjNeverTarget;
    Vek::RefPtr<KryDungObj> made = KryCreateDungObj("KryArchdemonCleansweepCtrlObj");
    auto* sweep = Vek::VekCast<KryArchdemonCleansweepCtrlObj>(made.Get());
    ASSERT_TRUE(sweep);
    sweep->Bind(archdemon);
    sweep->SetReach(4000.0f);
    ASSERT_TRUE(m_Dungeon->AddObject(sweep, false));
    // Only the minions are listed, the farthest first.
    ASSERT_EQ(sweep->m_Targets.size(), 4u);
    EXPECT_EQ(sweep->m_Targets[0].Get(), minions[2]);
    EXPECT_EQ(sweep->m_Targets.back().Get(), minions[0]);
    EXPECT_FLOAT_EQ(sweep->RingRadius(), 5320.0f);

    // A minion d units away dies when the ring is down to d.
    std::vector<f32> diedAt(3, -1.0f);
    f32 t = 0;
    for (int i = 0; i < 300 && sweep->IsInGrid(); ++i) {
        Frame(0.01f);
        t += 0.01f;
        for (size_t k = 0; k < 3; ++k)
            if (diedAt[k] < 0 && minions[k]->IsDead()) diedAt[k] = t;
    }
    EXPECT_NEAR(diedAt[2], 1.0f - 400.0f / 5320.0f, 0.02f);
    EXPECT_NEAR(diedAt[1], 1.0f - 200.0f / 5320.0f, 0.02f);
    EXPECT_NEAR(diedAt[0], 1.0f - 20.0f / 5320.0f, 0.02f);
    EXPECT_FALSE(archdemon->IsDead());
    EXPECT_FALSE(other->IsDead());
    EXPECT_FALSE(spared->IsDead());
    EXPECT_FALSE(sweep->IsInGrid());
}

TEST_F(CleansweepTest, ASavedSweepKeepsItsTargetsAndCaster) {
    KryMonsterObj* archdemon = QuestBoss(-3, 600, 400);
    KryMonsterObj* minion = Place(101, 900, 400);
    ASSERT_TRUE(archdemon && minion);
    Vek::RefPtr<KryArchdemonCleansweepCtrlObj> sweep(new KryArchdemonCleansweepCtrlObj());
    sweep->Bind(archdemon);
    sweep->SetReach(4000.0f);
    m_Dungeon->AddObject(sweep.Get(), false);
    sweep->m_Timer = 0.5f;
    Vek::RefPtr<KryArchdemonCleansweepCtrlObj> copy = RoundTrip(sweep.Get());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->m_Targets.size(), 1u);
    EXPECT_EQ(copy->m_Targets[0].Get(), minion);
    EXPECT_EQ(copy->m_Caster.Get(), archdemon);
    EXPECT_FLOAT_EQ(copy->m_Timer, 0.5f);
    EXPECT_FLOAT_EQ(copy->m_SweepRadius, 4000.0f);
}

// The archdemon of the game's own tables and packages against a hero who
// does not fall, on the fixture room.
class ArchdemonFightTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        for (const char* name : {"common", "kry_demo"}) {
            auto* package = new Vek::PacPackage(
                (std::filesystem::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
            Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
            m_Packages.push_back(package);
        }
        UseTable(&KryvaneGame::m_MonstersTable, Source("kryvane_monsters.csv"));
        UseTable(&KryvaneGame::m_BossesTable, Source("kryvane_bosses.csv"));
        UseTable(&KryvaneGame::m_SkillsTable, Source("kryvane_skills.csv"));
        UseTable(&KryvaneGame::m_QuestsTable, Source("kryvane_quests.csv"));
        UseTable(&KryvaneGame::m_GlobalsTable, Source("kryvane_globals.csv"));
        UseTable(&KryvaneGame::m_DungeonGlobalsTable, Source("kryvane_globals_dungeon.csv"));
        m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 60000;
    }
    void TearDown() override {
        QuestTest::TearDown();
        for (Vek::Package* package : m_Packages) Vek::Root::Get()->RemoveObject(package, Vek::kRootPackages);
    }
    static std::string Source(const char* table) {
        return VekTest::ReadFileBytes(std::filesystem::path(VEK_CONTENT_DIR) / "kry_demo/data" / table);
    }
    // Frames of dt until the seconds have passed or the stop holds; each new
    // cast of the boss is counted by its skills. Neither the hero nor the
    // boss loses hearts for good (the boss's rocks strike it too where it
    // stands by the hero).
    template <class Stop>
    f32 Fight(KryMonsterObj* boss, f32 seconds, Stop stop) {
        f32 t = 0;
        for (; t < seconds && !stop(); t += 0.05f) {
            Frame(0.05f);
            m_Hero->m_HitPoints = m_Hero->m_MaxHitPoints;
            if (boss->m_Hearts > 0) boss->m_Hearts = boss->m_MaxHearts;
            // Casting objects come from a pool: a cast is new when it was not there a frame ago.
            std::set<const void*> live;
            for (KryMonsterCastingObj* cast : ObjectsOf<KryMonsterCastingObj>()) {
                if (cast->GetCaster() != boss) continue;
                live.insert(cast);
                if (m_Live.count(cast)) continue;
                ++m_Casts;
                for (const auto& bubble : cast->m_Bubbles)
                    if (bubble) ++m_Skills[bubble->m_Skill];
            }
            m_Live = live;
        }
        return t;
    }
    std::vector<Vek::Package*> m_Packages;
    std::set<const void*> m_Live;
    u32 m_Casts = 0;
    std::map<s32, u32> m_Skills;
};

// In its last stage the archdemon casts now and then, every skill of its
// list in time; its sweep then clears its minions around it and spares it.
TEST_F(ArchdemonFightTest, TheArchdemonCastsItsSkillsAndItsSweepClearsItsMinions) {
    Vek::RefPtr<KryMonsterObj> boss(new KryMonsterObj());
    boss->Init(-3, 0, Vek::GetRandomEngine(), DMS_IDLE, false, 4, -100, false, 400, 400);
    ASSERT_TRUE(boss->m_BossData);
    ASSERT_EQ(boss->m_BossData->m_Stages.size(), 4u);
    ASSERT_TRUE(m_Dungeon->AddObject(boss.Get(), false));
    boss->Trigger(0, m_Obj.Get(), true);
    // Straight into the last stage.
    while (boss->m_BossData->m_StageIndex < 3) ASSERT_TRUE(boss->m_BossData->AdvanceStage(boss.Get()));
    ASSERT_EQ(boss->m_BossData->GetCurrentStageId(), 1055u);
    Fight(boss.Get(), 3.0f, [] { return false; });
    m_Casts = 0;
    m_Skills.clear();
    // Held, so that none wanders off; kept, so that a dead one can still be asked.
    std::vector<Vek::RefPtr<KryMonsterObj>> minions;
    for (f32 dx : {-200.0f, 0.0f, 250.0f, 500.0f}) {
        minions.emplace_back(Place(101, 500 + dx, 430));
        ASSERT_TRUE(minions.back());
        Hold(minions.back().Get());
    }
    const f32 swept = Fight(boss.Get(), 240.0f, [&] { return !ObjectsOf<KryArchdemonCleansweepCtrlObj>().empty(); });
    ASSERT_LT(swept, 240.0f) << m_Casts << " casts in four minutes, none the sweep";
    Fight(boss.Get(), 2.0f, [] { return false; });
    for (const auto& m : minions) EXPECT_TRUE(m->IsDead());
    EXPECT_FALSE(boss->IsDead());
    // Four more minutes: a cast every half minute at least, and each of its
    // skills among them.
    m_Casts = 0;
    m_Skills.clear();
    Fight(boss.Get(), 240.0f, [] { return false; });
    EXPECT_GE(m_Casts, 8u);
    for (u8 skill : boss->m_TypeData->m_Skills) EXPECT_GT(m_Skills[skill], 0u) << "skill " << int(skill);
}

}  // namespace
}  // namespace KryTest
