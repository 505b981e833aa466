// The population steps on a level of the character's game: the monsters
// placed by trials (each undone, the one that crowds the path least placed
// again and kept) and the bosses chosen around the character's list.

#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/generation/kry_level_population.h"
#include "launcher/core/lum_app.h"
#include "program/game_libraries.h"
#include "tests/game/app/levels/run_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using VekTest::LogCapture;

class LevelPopulation : public KryTest::RunTest {
protected:
    LevelPopulation() {
        delete Vek::TooltipSystem::Get();
        m_App = new LumApp("Kryvane");
        m_App->AddRef();
        m_Hero = AddCharacter(1);
    }
    ~LevelPopulation() override {
        if (KryDungeonBase* d = KryDungeonBase::GetCurrent()) m_App->RemoveObject(d, VEK_GROUP_MULTIPLE);
        m_App->Release();
    }

    // The monsters of the level, by position, in grid-walk order.
    static std::vector<std::pair<f32, f32>> Monsters(KryDungeonBase* d) {
        std::vector<std::pair<f32, f32>> out;
        d->ForEachObject([&](KryDungObj* o) {
            if (Vek::VekCast<KryMonsterObj>(o)) out.emplace_back(o->m_X, o->m_Y);
        });
        return out;
    }
    static void RemoveMonsters(KryDungeonBase* d) {
        std::vector<KryDungObj*> monsters;
        d->ForEachObject([&](KryDungObj* o) {
            if (Vek::VekCast<KryMonsterObj>(o)) monsters.push_back(o);
        });
        for (KryDungObj* o : monsters) d->RemoveObject(o, 0.0f);
    }

    // Monsters that guard the path around them, each type its own LID.
    void SetGuardMonsters() {
        std::string monsters = "Name;ID;LID;LSID;ico;hp;xpc;name;trig_rad;\n";
        for (int type : {101, 102, 201, 301, 401, 501, 601, 701, 801})
            monsters += std::to_string(type) + ";" + std::to_string(type) + ";" + std::to_string(type) + ";" +
                        std::to_string(type) + ";1;2;1;m;60;\n";
        SetRootTable(&KryvaneGame::m_MonstersTable, monsters);
    }

    LumApp* m_App = nullptr;
    KryCharacter* m_Hero = nullptr;
};

TEST_F(LevelPopulation, TenTrialsAreUndoneAndTheLeastCrowdedIsPlacedAgain) {
    KryInstallGameLibraries();
    SetGuardMonsters();
    KryFlexiGame* game = m_Hero->GetOpenGame();
    game->m_LevelsOpen = 2;
    KryFlexiLevel* level = game->GetLevels()[1];
    ASSERT_TRUE(level->EnterGame());
    auto* dungeon = Vek::VekCast<KryDungeon>(KryDungeonBase::GetCurrent());
    ASSERT_TRUE(dungeon);
    RemoveMonsters(dungeon);
    u32 others = 0;
    dungeon->ForEachObject([&](KryDungObj*) { ++others; });

    LogCapture log;
    Vek::RandomEngine unused(1);
    KryLevelPopulation population(dungeon, unused, 3000.0f, level);
    population.MapGen_PopulateMonstersWithClusterLogic(1000);
    const std::vector<std::pair<f32, f32>> kept = Monsters(dungeon);
    ASSERT_FALSE(kept.empty());
    u32 all = 0;
    dungeon->ForEachObject([&](KryDungObj*) { ++all; });
    EXPECT_EQ(all, others + kept.size()) << "nothing of the other trials is left";

    // The trials' seeds and scores from the log; the lowest score (the
    // first of equals) wins.
    std::vector<std::pair<u32, f32>> trials;
    const std::regex line("Cluster trial (\\d+): seed (\\d+), path danger ([0-9.]+)");
    for (const std::string& text : log.Lines()) {
        std::smatch m;
        if (std::regex_search(text, m, line)) trials.emplace_back(u32(std::stoul(m[2])), std::stof(m[3]));
    }
    ASSERT_EQ(trials.size(), 10u);
    u32 best = 0;
    for (u32 i = 0; i < 10; ++i) {
        EXPECT_EQ(trials[i].first, 1000u + 666u * i);
        if (trials[i].second < trials[best].second) best = i;
    }
    EXPECT_NEAR(dungeon->GetPathThreat(), trials[best].second, 0.01f);

    // The same seed places the same monsters again.
    RemoveMonsters(dungeon);
    Vek::RandomEngine again(trials[best].first);
    population.PopulateMonsters(again);
    EXPECT_EQ(Monsters(dungeon), kept);
}

// After level entry every monster group counts the monsters of its LID on
// the level; a planned group of which none was placed is gone, and a kill
// takes its monster off the count.
TEST_F(LevelPopulation, MonsterGroupsCountTheMonstersOnTheLevel) {
    KryInstallGameLibraries();
    SetGuardMonsters();
    KryFlexiGame* game = m_Hero->GetOpenGame();
    game->m_LevelsOpen = 2;
    KryFlexiLevel* level = game->GetLevels()[1];
    ASSERT_TRUE(level->m_Alloc);
    ASSERT_FALSE(level->m_Alloc->m_Monsters.empty());
    // A planned group whose preset no game holds: nothing of it is placed.
    level->m_Alloc->m_Monsters[801].m_Records.push_back({801, 4, "no such preset"});
    level->m_Alloc->m_Monsters[801].m_Total = 4;
    ASSERT_TRUE(level->EnterGame());
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    ASSERT_TRUE(dungeon);

    std::map<u16, u16> placed;
    KryMonsterObj* some = nullptr;
    dungeon->ForEachObject([&](KryDungObj* o) {
        auto* m = Vek::VekCast<KryMonsterObj>(o);
        if (!m || !m->m_TypeData || m->IsBoss()) return;
        ++placed[u16(m->m_TypeData->m_TypeId)];
        some = m;
    });
    ASSERT_TRUE(some);
    std::map<u16, u16> counted;
    for (const auto& [lid, group] : level->m_Alloc->m_Monsters) counted[lid] = group.m_Total;
    EXPECT_EQ(counted, placed);
    EXPECT_EQ(counted.count(801), 0u);

    const u16 type = u16(some->m_TypeData->m_TypeId);
    LogCapture log;
    KryKilledMonster kill;
    kill.m_TypeId = type;
    kill.m_Flags = some->m_Status;
    m_Hero->MonsterKilledNotify(kill);
    EXPECT_EQ(level->m_Alloc->m_Monsters[type].m_Total, placed[type] - 1);
    EXPECT_EQ(log.Count("Monster count mismatch"), 0);
    EXPECT_EQ(log.Count("should have BMF_COUNTER_REGISTERED"), 0);
}

TEST_F(LevelPopulation, BossesLeaveOutTheCharactersListFromEachPositionOn) {
    KryInstallGameLibraries();
    // Two bosses for every level and progress, without radii: each chosen
    // id is logged as skipped, and nothing is placed.
    SetRootTable(&KryvaneGame::m_BossesTable,
                 "Name;BID;type;mod_min;mod_max;stw;order;\n1;10;0;0;1000;1;0;\n2;20;0;0;1000;1;0;\n");
    KryFlexiGame* game = m_Hero->GetOpenGame();
    game->m_LevelsOpen = 2;
    KryFlexiLevel* level = game->GetLevels()[1];
    ASSERT_TRUE(level->EnterGame());
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    ASSERT_TRUE(dungeon);
    level->m_Alloc->m_BossEntries = {1, 1, 1};
    struct Case {
        std::vector<s32> m_List;
        s32 m_Chosen;
    };
    // The whole list leaves no boss; from the second position on the first
    // entry is free again.
    for (const Case& c : {Case{{10, 20}, 10}, Case{{20, 10}, 20}, Case{{10}, 20}}) {
        m_Hero->m_BossIdList = c.m_List;
        LogCapture log;
        Vek::RandomEngine random(7);
        KryLevelPopulation(dungeon, random, 3000.0f, level).PopulateBosses();
        const s32 other = c.m_Chosen == 10 ? 20 : 10;
        EXPECT_EQ(log.Count("Boss skipped (incorrect states): " + std::to_string(c.m_Chosen)), 3) << c.m_Chosen;
        EXPECT_EQ(log.Count("Boss skipped (incorrect states): " + std::to_string(other)), 0) << c.m_Chosen;
    }
}

}  // namespace
