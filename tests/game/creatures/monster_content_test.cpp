// The game's own monsters and bosses tables with its built package (the
// monster script, the body hierarchies), read the way the monsters read
// them: every type without a report, with its script and its body, every
// boss built from its stages, every monster awake on a level.

#include "engine/core/files/pac_package.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/dungeon/dungeon_startup.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_cook_pot.h"
#include "game/objects/kry_skill_bubble.h"
#include "game/objects/kry_spider_thread.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace KryTest;

// What the type reader and the script build report about a row.
const char* const kReports[] = {"missing, read as 0",         "not found, defaulting",   "not recognized",
                                "Boss without trigger skill", "Bad monster script",      "does not compile",
                                "Monster class not found",    "Incorrect skill min/max", "Failed to init boss",
                                "Failed to load hierarchy"};

class GameMonsterContent : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        for (const char* name : {"common", "kry_demo"}) {
            auto* package = new Vek::PacPackage(
                (std::filesystem::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
            Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
            m_Packages.push_back(package);
        }
        UseTable(&KryvaneGame::m_MonstersTable, Source("kry_demo/data/kryvane_monsters.csv"));
        UseTable(&KryvaneGame::m_BossesTable, Source("kry_demo/data/kryvane_bosses.csv"));
        UseTable(&KryvaneGame::m_GlobalsTable, Source("kry_demo/data/kryvane_globals.csv"));
        UseTable(&KryvaneGame::m_DungeonGlobalsTable, Source("kry_demo/data/kryvane_globals_dungeon.csv"));
    }
    void TearDown() override {
        MonsterTest::TearDown();
        for (Vek::Package* package : m_Packages) Vek::Root::Get()->RemoveObject(package, Vek::kRootPackages);
        for (const char* script : {"scripts\\monster_default.as", "scripts\\monster_spider_spawn.as"})
            if (Vek::Object* m = Vek::ScriptManager::Get()->FindObject(VekString(script)))
                Vek::ScriptManager::Get()->RemoveObject(m);
    }
    // The two pots of the cook's kitchen, where his carrots fly.
    void AddCookPots() {
        for (f32 x : {300.0f, 900.0f}) {
            Vek::RefPtr<KryCookPot> pot(new KryCookPot());
            pot->Init(150.0f, false, x, 600);
            m_Level->AddObject(pot.Get(), false);
        }
    }
    static std::string Source(const char* relative) {
        return VekTest::ReadFileBytes(std::filesystem::path(VEK_CONTENT_DIR) / relative);
    }
    // The text of a key in a text source ("key = \"text\"" lines).
    static std::string SourceText(const char* relative, const std::string& key) {
        std::istringstream in(Source(relative));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(key + " = \"", 0) != 0) continue;
            const size_t open = key.size() + 4, close = line.rfind('"');
            return close > open ? line.substr(open, close - open) : std::string();
        }
        return {};
    }
    // The ids in a column of a table (row 0 is its header).
    static std::set<s32> Ids(Vek::DataMatrix* table, const char* column) {
        std::set<s32> ids;
        const s32 col = table->GetCol(column);
        for (s32 r = 1; r < table->GetRowCount(); ++r) ids.insert(table->GetInt(r, col));
        return ids;
    }
    static void ExpectNoReport(const VekTest::LogCapture& log) {
        for (const std::string& line : log.Messages())
            for (const char* report : kReports) EXPECT_EQ(line.find(report), std::string::npos) << line;
    }
    std::vector<Vek::Package*> m_Packages;
};

TEST_F(GameMonsterContent, EveryMonsterTypeReadsWithItsScriptAndWakes) {
    const std::set<s32> ids = Ids(m_Game->m_MonstersTable.Get(), "ID");
    ASSERT_GE(ids.size(), 8u);
    VekTest::LogCapture log;
    std::vector<Vek::RefPtr<KryMonsterObj>> monsters;
    f32 x = 100;
    for (s32 id : ids) {
        SCOPED_TRACE(id);
        Vek::RefPtr<KryMonsterTypeData> type(KryMonsterTypeData::Get(s16(id), 0, -100));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->m_TypeId, id);
        EXPECT_TRUE(type->HasScript());
        EXPECT_GT(type->m_Hearts, 0);
        Vek::RefPtr<KryMonsterObj> m(Spawn(id, x, 400));
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->m_HierInst);
        m->Unpack(false);
        monsters.push_back(m);
        x += 30;
    }
    ExpectNoReport(log);
    // Awake, with the hero among them, for two seconds.
    PlacePlayer(400, 420);
    for (const auto& m : monsters) m->Trigger(0, m_Player.Get(), true);
    Frames(0.05f, 40);
    ExpectNoReport(log);
}

// A spider that waits above the path (a "spider_spawn" type) lowers itself
// from the ceiling on a thread of the game's level as it shows; a teleport
// keeps its own look and makes no thread.
// The codex and the kill notices name every type of the table, in both
// languages the game ships.
TEST_F(GameMonsterContent, EveryMonsterTypeHasItsTextsInEnglishAndGerman) {
    for (s32 id : Ids(m_Game->m_MonstersTable.Get(), "ID"))
        for (const char* file : {"kry_lang_en_demo/kry_demo_common.utf8", "kry_lang_de_demo/kry_demo_common.utf8"})
            for (const char* part : {"name", "txt", "title"}) {
                const std::string key = "monster_" + std::to_string(id) + "_" + part;
                EXPECT_FALSE(SourceText(file, key).empty()) << file << ": " << key;
            }
}

TEST_F(GameMonsterContent, AWaitingSpiderLowersItselfOnAThreadAsItShows) {
    // The level's script calls, as the program binds them.
    KryInstallDungeon();
    Vek::RefPtr<KryDungeon> level(new KryDungeon("game_level"));
    BuildFixtureRoom(*level);
    KryDungeonBase::SetCurrent(level.Get());
    auto threadsOn = [&](const KryDungObj* spider) {
        u32 n = 0;
        level->ForEachObject([&](KryDungObj* o) {
            if (auto* t = Vek::VekCast<KrySpiderThreadObj>(o); t && t->m_Object.Get() == spider) ++n;
        });
        return n;
    };
    VekTest::LogCapture log;
    for (const s8 param : {s8(-1), s8(1)}) {
        Vek::RefPtr<KryMonsterObj> spider(new KryMonsterObj());
        spider->Init(507, 0, Vek::GetRandomEngine(), DMS_IDLE, false, 0, -100, false, 600, 400);
        ASSERT_TRUE(level->AddObject(spider.Get(), false));
        ASSERT_EQ(spider->m_State, DMS_HIDDEN) << "it waits out of sight";
        spider->EnterState(DMS_APPEAR, true, param);
        EXPECT_EQ(threadsOn(spider.Get()), param == -1 ? 1u : 0u) << int(param);
        level->ClearAllObjects();
    }
    ExpectNoReport(log);
    KryDungeonBase::SetCurrent(m_Level.Get());
}

TEST_F(GameMonsterContent, EveryBossIsBuiltFromItsStages) {
    Vek::DataMatrix* table = m_Game->m_BossesTable.Get();
    std::map<s32, u32> rows;
    for (s32 r = 1; r < table->GetRowCount(); ++r) ++rows[table->GetInt(r, table->GetCol("BID"))];
    ASSERT_FALSE(rows.empty());
    VekTest::LogCapture log;
    // Each at the first level and at the highest its rows allow, up to 3.
    for (const auto& [id, count] : rows)
        for (u32 level : {1u, std::min<u32>(count, 3)}) {
            SCOPED_TRACE(std::to_string(id) + " at level " + std::to_string(level));
            Vek::RefPtr<KryMonsterObj> boss(Spawn(id, 600, 400, DMS_IDLE, false, u8(level)));
            ASSERT_TRUE(boss);
            ASSERT_TRUE(boss->m_BossData);
            EXPECT_FALSE(boss->m_BossData->m_Stages.empty());
            m_Level->RemoveObject(boss.Get(), 0);
        }
    ExpectNoReport(log);
}

// The bosses the archdemon's quest brings: the undead heroes of its
// sarcophagi at the levels of quest levels 1 to 5, and the archdemon of the
// lair with all four of its stages.
TEST_F(GameMonsterContent, TheArchdemonQuestsBossesHaveTheStagesTheirLevelsAskFor) {
    VekTest::LogCapture log;
    struct Case {
        s32 m_Id;
        u32 m_Level;
        size_t m_Stages;
    };
    std::vector<Case> cases = {{-3, 4, 4}};
    for (s32 id : {-9, -10, -11})
        for (u32 level : {5u, 6u, 8u, 10u}) cases.push_back({id, level, std::min<size_t>(level, 6)});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_Id) + " at level " + std::to_string(c.m_Level));
        Vek::RefPtr<KryMonsterObj> boss(Spawn(c.m_Id, 600, 400, DMS_IDLE, false, u8(c.m_Level)));
        ASSERT_TRUE(boss);
        ASSERT_TRUE(boss->m_BossData);
        EXPECT_EQ(boss->m_BossData->m_BossId, c.m_Id);
        EXPECT_EQ(boss->m_BossData->m_Stages.size(), c.m_Stages);
        // The boss bar keeps the name of the first stage through all of them:
        // that text names the boss, not one of its stages.
        if (c.m_Id == -3) {
            const std::string key = boss->GetNameKey().c_str();
            EXPECT_EQ(key, "boss_1052_name");
            EXPECT_EQ(SourceText("kry_lang_en_demo/kry_demo_common.utf8", key), "Archdemon");
        }
        m_Level->RemoveObject(boss.Get(), 0);
    }
    ExpectNoReport(log);
    for (const std::string& line : log.Messages()) EXPECT_EQ(line.find("Expanding to all states"), std::string::npos);
}

// The quest bosses are numbered by their quests' families, as the quest
// finale tells them apart: the cook (-1) of the maze's quest, who throws his
// carrots, the antipope (-2) of the catacombs', who has at least five stages
// in order, and the archdemon (-3).
TEST_F(GameMonsterContent, TheQuestBossesAreNumberedByTheirFamilies) {
    VekTest::LogCapture log;
    Vek::DataMatrix* table = m_Game->m_BossesTable.Get();
    struct Case {
        s32 m_Id;
        const char* m_Name;
        size_t m_StagesAtLevel3;
    };
    for (const Case c : {Case{-1, "The Cook", 3}, Case{-2, "The Antipope", 5}, Case{-3, "Archdemon", 3}}) {
        SCOPED_TRACE(c.m_Id);
        Vek::RefPtr<KryMonsterObj> boss(Spawn(c.m_Id, 600, 400, DMS_IDLE, false, 3));
        ASSERT_TRUE(boss);
        ASSERT_TRUE(boss->m_BossData);
        EXPECT_EQ(boss->m_BossData->m_Stages.size(), c.m_StagesAtLevel3);
        EXPECT_EQ(SourceText("kry_lang_en_demo/kry_demo_common.utf8", boss->GetNameKey().c_str()), c.m_Name);
        m_Level->RemoveObject(boss.Get(), 0);
    }
    for (s32 r = 1; r < table->GetRowCount(); ++r)
        if (table->GetInt(r, table->GetCol("BID")) == -1) {
            EXPECT_NE(std::string(table->GetString(r, table->GetCol("skills"))).find("carrot_cook"), std::string::npos)
                << "row " << r;
        }
    ExpectNoReport(log);
}

// Each boss of our table whose first stage has skills casts them in a
// minute of fighting the hero (not only the empty cast that opens a stage).
TEST_F(GameMonsterContent, EveryBossWithSkillsCastsThemInAFight) {
    UseTable(&KryvaneGame::m_SkillsTable, Source("kry_demo/data/kryvane_skills.csv"));
    UseTable(&KryvaneGame::m_QuestsTable, Source("kry_demo/data/kryvane_quests.csv"));
    Vek::DataMatrix* table = m_Game->m_BossesTable.Get();
    std::set<s32> bosses;
    for (s32 r = 1; r < table->GetRowCount(); ++r)
        if (!table->IsCellEmpty(r, table->GetCol("skills"))) bosses.insert(table->GetInt(r, table->GetCol("BID")));
    EXPECT_GE(bosses.size(), 8u);
    for (s32 id : bosses) {
        SCOPED_TRACE(id);
        BuildLevel();
        PlacePlayer(500, 400);
        if (id == -1) AddCookPots();
        KryMonsterObj* boss = Spawn(id, 700, 400, DMS_IDLE, false, 1);
        ASSERT_TRUE(boss);
        if (boss->m_TypeData->m_Skills.empty()) continue;
        boss->Trigger(0, m_Player.Get(), true);
        u32 casts = 0;
        std::set<const void*> live;
        for (int i = 0; i < 20 * 60 && !boss->IsDead(); ++i) {
            Frames(0.05f, 1);
            if (boss->m_Hearts > 0) boss->m_Hearts = boss->m_MaxHearts;
            // Casting objects come from a pool: a cast is new when it was not there a frame ago.
            std::set<const void*> now;
            m_Level->ForEachObject([&](KryDungObj* o) {
                auto* cast = dynamic_cast<KryMonsterCastingObj*>(o);
                if (!cast || cast->GetCaster() != boss) return;
                now.insert(cast);
                if (!live.count(cast) && cast->m_Bubbles[0] && cast->m_Bubbles[0]->m_Skill != BMS_DO_NOTHING) ++casts;
            });
            live = now;
        }
        EXPECT_GE(casts, 2u);
    }
}

// Every skill a row of our monster or bosses table names may be chosen by
// each monster that names it, next to wounded monsters and with the hero in
// reach; cast by the first of them it changes the level (summons, objects, a
// controller, shields or poison), and nothing it shows or plays is missing
// from the package.
TEST_F(GameMonsterContent, EverySkillOfTheTablesCastsOnALevelWithItsFiles) {
    UseTable(&KryvaneGame::m_SkillsTable, Source("kry_demo/data/kryvane_skills.csv"));
    UseTable(&KryvaneGame::m_QuestsTable, Source("kry_demo/data/kryvane_quests.csv"));
    // (skill, monster type or boss id, boss)
    std::vector<std::tuple<u8, s32, bool>> casters;
    for (Vek::DataMatrix* table : {m_Game->m_MonstersTable.Get(), m_Game->m_BossesTable.Get()})
        for (s32 r = 1; r < table->GetRowCount(); ++r)
            for (const char* column : {"skills", "on_trigger"}) {
                const s32 c = table->GetCol(column);
                if (table->IsCellEmpty(r, c)) continue;
                std::stringstream keys(table->GetString(r, c));
                for (std::string key; std::getline(keys, key, ',');)
                    for (const KryMonsterName& n : KryMonsterTypeData::kSkills)
                        if (key == n.m_Name && n.m_Value != BMS_DO_NOTHING) {
                            const bool boss = table == m_Game->m_BossesTable.Get();
                            casters.emplace_back(u8(n.m_Value), table->GetInt(r, table->GetCol(boss ? "BID" : "ID")),
                                                 boss);
                        }
            }
    std::set<u8> cast;
    for (const auto& [skill, type, boss] : casters) cast.insert(skill);
    EXPECT_GE(cast.size(), 30u);
    cast.clear();
    VekTest::LogCapture log;
    for (const auto& [skill, type, boss] : casters) {
        SCOPED_TRACE(std::to_string(skill) + " cast by " + std::to_string(type));
        BuildLevel();
        PlacePlayer(700, 400);
        if (boss && type == -1) AddCookPots();
        KryMonsterObj* caster = Spawn(type, 400, 400, DMS_IDLE, false, boss ? 3 : 0);
        ASSERT_TRUE(caster);
        caster->Unpack(false);
        caster->Trigger(0, m_Player.Get(), true);
        std::vector<KryMonsterObj*> others;
        for (f32 dx : {-120.0f, 0.0f, 120.0f}) {
            KryMonsterObj* m = Spawn(413, 300 + dx, 250);
            m->Unpack(false);
            m->m_Hearts = u16(std::max<s32>(2, m->m_MaxHearts - 1));
            others.push_back(m);
        }
        EXPECT_TRUE(KryMonsterCastingObj::CanCastSkill(skill, m_Level.Get(), caster));
        if (!cast.insert(skill).second) continue;
        Vek::RefPtr<KryMonsterCastingObj> casting(KryMonsterCastingObj::Create(caster, false, skill));
        ASSERT_TRUE(casting);
        size_t before = 0;
        m_Level->ForEachObject([&](KryDungObj*) { ++before; });
        const KryMonsterAIControllerBase* head = caster->m_AIHead.Get();
        std::vector<std::pair<u32, const KryMonsterAIControllerBase*>> was;
        for (KryMonsterObj* m : others) was.emplace_back(m->m_Status, m->m_AIHead.Get());
        casting->ExecuteSkill(skill, m_Level.Get(), 0, -60);
        size_t after = 0;
        m_Level->ForEachObject([&](KryDungObj*) { ++after; });
        bool changed = after > before || caster->m_AIHead.Get() != head || (caster->m_Status & kMnstBoneSkin);
        for (size_t i = 0; i < others.size(); ++i)
            changed |= others[i]->m_Status != was[i].first || others[i]->m_AIHead.Get() != was[i].second;
        // Not on the fixture's room: the random types of a generated level's
        // balance, its spores, the HUD's mana orb and circles wider than it.
        const std::set<u8> levelBound = {25, 26, 34, 35, 36, 37, 72, 75, 76, 77, 78};
        if (!levelBound.count(skill)) EXPECT_TRUE(changed);
        Frames(0.05f, 60);
    }
    std::vector<std::string> missing;
    for (const std::string& line : log.Lines())
        for (const char* report : {"Could not open", "Resource <", "Failed to", "not recognized", "not implemented"})
            if (line.find(report) != std::string::npos) missing.push_back(line);
    EXPECT_TRUE(missing.empty()) << missing.size() << " reports, the first: " << missing.front();
}

}  // namespace
