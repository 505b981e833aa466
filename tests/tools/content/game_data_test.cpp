// The game's data: the builder's checks of its tables and balancer on small
// damaged sources, and the tables and balancer the build made, read the way
// the game's table task reads them.

#include "engine/core/files/pac_package.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/character/point_curve.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/generation/kry_populator_kinds.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_shockwave.h"
#include "game/spells/kry_following_objs.h"
#include "tests/support/test_support.h"
#include "tests/tools/content/content_errors.h"
#include "tools/content/game_data_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Vek::RefPtr;

// Checks game data at two points: sources deliberately damaged in a temporary folder and fed to
// the builder, and finished packages mounted under the root and read back through the game's
// classes. The fixture joins the two: it collects builder messages over a whole test, hands out
// the part one call added, and remembers what it mounted so that teardown can take it out again.
// Tests that look up a row, text or file from the build have to mount packages before the first
// lookup. The last test needs no mounting, as it compares two source files directly.
const char* const kBuiltPackages[] = {"kry_demo", "kry_full", "kry_lang_en_demo"};

// Sources in a temporary folder and the builder's messages.
class GameData : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a test that stops halfway does not leave its packages
    // under the shared root for the next one.
    void TearDown() override {
        for (Vek::Package* p : m_Mounted) Vek::Root::Get()->RemoveObject(p, Vek::kRootPackages);
    }
    // Each call makes a new context over the same two folders: what one build staged stays on disk
    // for the rest of the test, while the context object itself starts fresh.
    VekContent::Context Context() {
        return VekContent::Context(m_Dir.Path() / "content", "/nonexistent", m_Dir.Path() / "stage");
    }
    std::string Errors() { return m_Errors.Text(); }
    // Builds one table from the source text; the messages it gave.
    std::string TableErrors(const VekString& entry, const std::string& text) {
        // The messages pile up over the whole test, so the length before the build marks where
        // this call's own text begins. Without it a message from an earlier case could satisfy a
        // later one.
        const size_t before = Errors().size();
        // Each case overwrites the same source file. As its name does not change, the entry passed
        // along is what tells the builder which table it is reading.
        m_Dir.Write("content/t.csv", text);
        VekContent::Context ctx = Context();
        // A damaged table that builds is reported here, but the helper goes on and returns its
        // messages, so the caller's search fails as well and prints the case.
        EXPECT_FALSE(VekContent::BuildGameTable(ctx, entry, "t.csv"));
        return m_Errors.Since(before);
    }
    // The built content, mounted as the game mounts it.
    void MountBuiltPackages() {
        for (const char* name : kBuiltPackages) {
            auto* package = new Vek::PacPackage((fs::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
            Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
            // Whatever is inserted under the root must be listed here as well, since TearDown
            // removes just what this list holds.
            m_Mounted.push_back(package);
        }
    }
    // Reads the real content sources, not the temporary copies, so the damage cases below depend
    // on the wording of the shipped tables.
    std::string Source(const char* relative) { return VekTest::ReadFileBytes(fs::path(VEK_CONTENT_DIR) / relative); }

    VekTest::TempDir m_Dir;
    VekTest::ContentErrors m_Errors;
    std::vector<Vek::Package*> m_Mounted;
};

// A copy of a built table with one line replaced.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // Replaces the first match alone. Patterns that pick a row therefore begin with a line break:
    // "\n7;" finds the row whose id is 7, while "7;" could match inside "17;".
    const size_t at = text.find(from);
    // When a shipped row is reworded and its pattern no longer matches, this names the pattern.
    // The text then comes back undamaged, and the failures that follow are a consequence of that.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Every case makes one change to a shipped table and looks for a fragment of the builder's
// message, so the surrounding wording may vary but the fragment may not.
TEST_F(GameData, DamagedTablesFailNamingTableRowAndColumn) {
    struct Case {
        const char* m_Entry;
        std::string m_Text;
        const char* m_Message;
    };
    const std::string exp = Source("kry_demo/data/kryvane_exp.csv");
    const std::string globals = Source("kry_demo/data/kryvane_globals.csv");
    const std::string monsters = Source("kry_demo/data/kryvane_monsters.csv");
    const std::string cards = Source("kry_demo/data/kryvane_cards.csv");
    const std::string gossip = Source("kry_demo/data/kryvane_gossip.csv");
    const std::string bosses = Source("kry_demo/data/kryvane_bosses.csv");
    // A row is reported by its first cell and then its position in brackets. Card ids start at 0
    // and positions at 1, so card 9 is "row 9 (10)", whereas experience level 1 is "row 1 (1)".
    // Cuts keep the line break before the removed row: cutting the experience table at "\n50;"
    // leaves levels 1 to 49. The lowered g_level_mod_max appears twice, once for the column half
    // of the message and once for the row half, which names g_level_mod_min although the other row
    // was edited.
    const Case cases[] = {
        {"data\\kryvane_exp.csv", exp.substr(0, exp.rfind("\n50;") + 1), "holds 49 levels, not 50"},
        {"data\\kryvane_exp.csv", Replace(exp, "\n7;", "\n7;0;"),
         "data\\kryvane_exp.csv: has records of different lengths"},
        {"data\\kryvane_exp.csv", Replace(exp, "\n1;0;0;", "\n1;10;0;"),
         "data\\kryvane_exp.csv, row 1 (1), column exp: level 1 begins at 0 experience and mod 0"},
        {"data\\kryvane_globals.csv", Replace(globals, "g_level_mod_max;1.8;", "g_level_mod_max;0.4;"),
         "column Value: must be below g_level_mod_max"},
        {"data\\kryvane_globals.csv", Replace(globals, "g_level_mod_max;1.8;", "g_level_mod_max;0.4;"),
         "data\\kryvane_globals.csv, row g_level_mod_min ("},
        {"data\\kryvane_globals.csv", Replace(globals, "xp_boost_min;0.9;", "xp_boost_min;0;"),
         "column Value: and xp_boost_max must both be above 0"},
        {"data\\kryvane_globals.csv", Replace(globals, "boss_level_xp;", "boss_level_exp;"),
         "row boss_level_xp is missing"},
        {"data\\kryvane_cards.csv", Replace(cards, "\n7;", "\n70;"),
         "row 70 (8): card ids must run from 0 without gaps"},
        {"data\\kryvane_cards.csv", Replace(cards, "\n9;KryHealSpellCard;", "\n9;KryHealingCard;"),
         "row 9 (10), column Class: names no card class that makes a card"},
        {"data\\kryvane_cards.csv", Replace(cards, "\n9;KryHealSpellCard;", "\n9;KryUsableCard;"),
         "row 9 (10), column Class: names no card class that makes a card"},
        {"data\\kryvane_cards.csv", Replace(cards, ";KryCardUniversalParam-37;", ";KryCardVariant-37;"),
         "row 9 (10), column legends: \"KryCardVariant-37\" names no legend parameter"},
        {"data\\kryvane_cards.csv", Replace(cards, ";KryCardUniversalParam-37;tm;", ";KryCardUniversalParam-37;tx;"),
         "row 9 (10), column lvl2_upg: holds a letter that is no rune"},
        {"data\\kryvane_cards.csv", Replace(cards, ";0;0;0;6;4.5;3;0;", ";0;0;0;6;0;3;0;"),
         "row 6 (7), column var1: an interval must be above 0"},
        {"data\\kryvane_cards.csv", Replace(cards, "\n17;KryKnockCard;", "\n17;KryArtifactCard;"),
         "row 17 (18), column Class: card 17 must be a KryKnockCard"},
        {"data\\kryvane_cards.csv", Replace(cards, "\n64;KryInvisibilityPotion;", "\n64;KryKnockCard;"),
         "row 64 (65), column Class: KryKnockCard belongs at card 17"},
        {"data\\kryvane_cards.csv", Replace(cards, "\n31;KryClawsCard;Claws;2;", "\n31;KryClawsCard;Claws;1;"),
         "row 31 (32), column Klasa: card 31 is a signature card of the rogue: must be 0 or 2"},
        {"data\\kryvane_monsters.csv", Replace(monsters, "\n401;401;401;401;", "\n400;400;400;400;"),
         "type 401, the monster every failed boss becomes, is missing"},
        {"data\\kryvane_monsters.csv", Replace(monsters, ";spark;", ";sparks;"),
         "data\\kryvane_monsters.csv, column spark: is missing"},
        {"data\\kryvane_monsters.csv", Replace(monsters, "\n201;201;201;201;", "\n999;999;999;999;"),
         "must be sorted by family"},
        {"data\\kryvane_gossip.csv", gossip.substr(0, gossip.find("\n30;") + 1),
         "holds 30 gossips, at least 33 needed"},
        {"data\\kryvane_bosses.csv", Replace(bosses, ";do_nothing;", ";;"), "a boss stage needs a trigger skill"},
    };
    for (const Case& c : cases) {
        const std::string errors = TableErrors(c.m_Entry, c.m_Text);
        EXPECT_NE(errors.find(c.m_Message), std::string::npos) << c.m_Entry << ": " << errors;
    }
    // The sources as they are pass.
    m_Dir.Write("content/t.csv", exp);
    VekContent::Context ctx = Context();
    EXPECT_TRUE(VekContent::BuildGameTable(ctx, "data\\kryvane_exp.csv", "t.csv")) << Errors();
}

// First builds a small description and reads the result back as game objects, then feeds in
// descriptions with one mistake each. The packages are mounted first because monster types are
// looked up in data\kryvane_monsters.csv, which the temporary folder does not contain.
TEST_F(GameData, TheBalancerIsWrittenFromItsDescriptionAndChecked) {
    MountBuiltPackages();
    // Order carries meaning here: "set" acts on whatever was opened last. The gold scale precedes
    // everything and lands on the game, HostedPercent follows the ghosts preset and lands there,
    // Mod Weight lands on the maze, and Start/End Mod on monster 401. "group" takes the monsters
    // after it until "end".
    m_Dir.Write("content/b.txt",
                "gold_curve 0,0 1,1\n"
                "set \"Balanser\\Gold Scale & Max\" 5000\n"
                "preset walkers KryPathWalkerPopulator 408\n"
                "preset ghosts KryGhostPopulator 301\n"
                "set \"HostedPercent\" 0.25\n"
                "tileset maze\n"
                "set \"Mod Weight\" 2\n"
                "path p0\n"
                "monster 401\n"
                "set \"Start/End Mod\" 0.1, 0.6\n"
                "curve 0,1 1,0.5\n"
                "group elites\n"
                "monster 408 burning\n"
                "end\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildBalancer(ctx, "data\\b.kry", "b.txt")) << Errors();
    RefPtr<KryvaneGame> game = VekContent::MakeGameRoot("check");
    Vek::File* file = Vek::Root::Get()->OpenFile("data\\b.kry", false);
    // The build wrote into the stage folder, which is not under the root, so opening the entry
    // must give null. The bytes are therefore read from disk below and given to the importer
    // through a file held in memory.
    ASSERT_EQ(file, nullptr) << "staged, not mounted";
    RefPtr<Vek::VectorFile> bytes(new Vek::VectorFile);
    const std::string written = VekTest::ReadFileBytes(ctx.StagePath("data\\b.kry"));
    bytes->m_Data.assign(written.begin(), written.end());
    ASSERT_TRUE(game->ImportBalancer(false, bytes.Get()));
    EXPECT_EQ(game->m_GoldMax, 5000u);
    ASSERT_EQ(game->GetBalanceTilesets().size(), 1u);
    KryBalansTileset* maze = game->GetBalanceTilesets()[0];
    EXPECT_EQ(maze->m_ModWeight, 2.0f);
    ASSERT_EQ(maze->m_Paths.Size(), 1u);
    // Members keep the order of the description: monster 401 in front, the group behind it. The
    // casts below rely on that and return null for an entry of the other kind.
    auto& members = maze->m_Paths.Members()[0]->m_Monsters.Members();
    ASSERT_EQ(members.size(), 2u);
    auto* skeleton = Vek::VekCast<KryBalansMonster>(members.front());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->GetName(), "Skeleton") << "named after the monster table";
    EXPECT_EQ(skeleton->m_StartMod, 0.1f);
    // One point for each pair in "curve 0,1 1,0.5".
    EXPECT_EQ(skeleton->m_SpawnCurve.size(), 2u);
    auto* group = Vek::VekCast<KryBalansMonstRndGroup>(members.back());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_Monsters.Size(), 1u);
    // A name written after the type wins over the one from the monster table.
    EXPECT_EQ(group->m_Monsters.Members()[0]->GetName(), "burning");
    // The presets come with the balancer; the entries of their types name theirs.
    EXPECT_EQ(skeleton->GetVariantName(), "");
    // The link runs through the type: the walkers preset lists 408, so the 408 entry carries its
    // name although the description never says so at the entry. No preset lists 401, hence the
    // empty name above.
    EXPECT_EQ(group->m_Monsters.Members()[0]->GetVariantName(), "walkers");
    ASSERT_EQ(game->m_PopulatorPresets.Members().size(), 2u);
    EXPECT_NE(Vek::VekCast<KryPathWalkerPopulator>(game->m_PopulatorPresets.Members()[0]), nullptr);
    auto* ghosts = Vek::VekCast<KryGhostPopulator>(game->m_PopulatorPresets.Members()[1]);
    ASSERT_NE(ghosts, nullptr);
    EXPECT_EQ(ghosts->m_HostedPercent, 0.25f);

    struct Case {
        const char* m_Text;
        const char* m_Message;
    };
    // Each text is valid up to its one mistake. The curve "0,1 0,2" fails because X stays at 0
    // instead of rising, 601 fails in the second preset because the first has claimed it, and
    // KryPopulatorBase is refused although it belongs to the populators, as a preset needs a
    // concrete kind.
    const Case cases[] = {
        {"tileset t\nset \"Mod Weight\" 0\npath p\nmonster 401\n", "needs a tileset of weight above 0 with a path"},
        {"tileset t\npath p\n", "needs a tileset of weight above 0 with a path that holds a monster"},
        {"tileset t\npath p\nmonster 4242\n", "type 4242 has no row in data\\kryvane_monsters.csv"},
        {"monster 401\n", "monster TYPE [NAME], inside a path"},
        {"tileset t\nset \"Colour\" 1\n", "KryBalansTileset has no property Colour to set"},
        {"tileset t\npath p\nmonster 401\ncurve 0,1 0,2\n", "two or more points X,Y of rising X"},
        {"tileset t\nend\n", "end closes no group"},
        {"preset p KrySocialPopulator 601 4242\n",
         "the preset names monster 4242, which has no row in data\\kryvane_monsters.csv"},
        {"preset p KryBalansTileset 601\n", "KryBalansTileset is no populator class"},
        {"preset p KryPopulatorBase 601\n", "KryPopulatorBase is no populator class"},
        {"preset p KrySocialPopulator 601\npreset q KryGhostPopulator 601\n", "monster 601 has a preset already"},
        {"tileset t\npreset p KrySocialPopulator 601\n", "before the first tileset"},
    };
    for (const Case& c : cases) {
        // The successful build and the earlier cases share this message log, so each case searches
        // its own tail.
        const size_t before = Errors().size();
        m_Dir.Write("content/bad.txt", c.m_Text);
        VekContent::Context bad = Context();
        EXPECT_FALSE(VekContent::BuildBalancer(bad, "data\\bad.kry", "bad.txt")) << c.m_Text;
        const std::string errors = m_Errors.Since(before);
        EXPECT_NE(errors.find(c.m_Message), std::string::npos) << c.m_Text << errors;
    }
}

// The built tables and balancer, read as the table task reads them: no
// reader's row or column is missing, and the balance makes a playable game.
TEST_F(GameData, TheBuiltContentServesTheTableTask) {
    MountBuiltPackages();
    RefPtr<KryvaneGame> game = VekContent::MakeGameRoot("Kryvane Game");
    // Has to exist before the tables and the balancer load, or the warnings they log would go
    // unseen.
    VekTest::LogCapture log;
    game->LoadTables();
    game->LoadBalancerFile("data\\kryvane_full.kry");
    std::vector<std::string> problems;
    // Lines carrying the " W. " or " E. " mark count as problems, so a single warning during
    // loading is enough to fail the test.
    for (const std::string& line : log.Lines())
        if (line.find(" W. ") != std::string::npos || line.find(" E. ") != std::string::npos) problems.push_back(line);
    // The streamed part is evaluated only on failure, when the list holds at least one line, so
    // front() is not reached on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();

    for (const auto& table : KryvaneGame::kTableFiles) {
        // kTableFiles pairs each path with a pointer to the game's member that receives the table,
        // so a table added to that list is checked here without further code.
        Vek::DataMatrix* t = (game.Get()->*table.m_Member).Get();
        ASSERT_NE(t, nullptr) << table.m_Path;
        EXPECT_EQ(t->GetName(), table.m_Path);
        EXPECT_FALSE(t->IsMalformed()) << table.m_Path;
    }
    EXPECT_GT(*game->m_Cells.m_ClickDistSqr, 0.0f);
    EXPECT_LT(*game->m_Cells.m_FireTicksMin, *game->m_Cells.m_FireTicksMax);
    for (u32 row = 0; row < KryvaneGame::kDifficultyMultiplierCount; ++row)
        for (u32 d = 0; d < 4; ++d) EXPECT_GT(game->m_DifficultyMultipliers[row][d], 0.0f) << row << "/" << d;
    for (const auto& curve : game->m_ModTimeCurves) EXPECT_GE(curve.size(), 2u);

    // Experience runs through all 50 levels over the campaign.
    EXPECT_EQ(game->GetLevelForMod(0.0f), 1);
    // Mod 115 is the end of the campaign and has to reach the top level exactly. The call with 200
    // below goes past that end and must still give a level above 0.
    EXPECT_EQ(game->GetLevelForMod(115.0f), 50);
    EXPECT_GT(game->GetExpAtMod(60.0f), game->GetExpAtMod(30.0f));
    EXPECT_GT(game->GetLevelForMod(200.0f), 0);

    // Three tilesets share the 115 mods; each path holds monsters whose types
    // have rows, and a first level of the maze holds a handful of them.
    const std::vector<KryBalansTileset*> tilesets = game->GetBalanceTilesets();
    ASSERT_EQ(tilesets.size(), 3u);
    // The tilesets follow one another along the mods, so the end of the last one's range is the
    // end of the campaign.
    EXPECT_FLOAT_EQ(game->GetTilesetModRange(tilesets.back()).second, 115.0f);
    std::set<std::string> presetsUsed;
    for (KryBalansTileset* t : tilesets) {
        ASSERT_GE(t->m_Paths.Size(), 1u) << t->GetName();
        for (KryBalansPath* path : t->m_Paths)
            for (KryBalansMonsterBase* entry : path->m_Monsters) {
                // An entry is either one monster or a group of them. Both are flattened into one
                // list so that grouped monsters get the same checks as single ones.
                std::vector<KryBalansMonster*> entries;
                if (auto* m = Vek::VekCast<KryBalansMonster>(entry)) entries.push_back(m);
                if (auto* g = Vek::VekCast<KryBalansMonstRndGroup>(entry))
                    for (KryBalansMonster* m : g->m_Monsters) entries.push_back(m);
                for (KryBalansMonster* m : entries) {
                    EXPECT_EQ(game->GetMonsterLID(m->m_Type), s32(m->m_Type)) << m->GetName();
                    if (!m->GetVariantName().empty()) presetsUsed.insert(m->GetVariantName());
                }
            }
    }
    // Spiders and gargoyles lying in wait, ghosts in their hosts, packs and
    // path walkers: each preset places monsters of the paths.
    std::set<std::string> presetKinds, presetNames;
    for (Vek::Object* o : game->m_PopulatorPresets.Members()) {
        presetKinds.insert(o->GetClassName());
        presetNames.insert(o->GetName());
    }
    // An exact comparison: a balancer that gains or loses a populator kind needs this set changed
    // with it.
    EXPECT_EQ(presetKinds, (std::set<std::string>{"KryGhostPopulator", "KryPathWalkerPopulator", "KrySocialPopulator",
                                                  "KrySpiderSpawnPopulator"}));
    // Equality works in both directions. A preset whose monsters appear in no path fails, and so
    // does an entry naming a preset that is not there.
    EXPECT_EQ(presetsUsed, presetNames);
    // A fixed seed keeps the drawn shares the same from run to run, so the bounds below cannot
    // fail by chance.
    Vek::RandomEngine rng(1);
    KryBalansShares first;
    tilesets[0]->m_Paths.Members()[0]->AccumulateMonsterShares(0.0f, 0.035f, rng, first);
    f32 monsters = 0.0f;
    for (const auto& [entry, share] : first) monsters += share;
    EXPECT_GT(monsters, 8.0f);
    EXPECT_LT(monsters, 60.0f);

    // The first game (the shortest length from mod 0) meets a boss or two of
    // few stages; a game at the campaign's end a handful of bigger ones.
    auto bossPoints = [&](f32 from, f32 length) {
        return Kry::IntegratePointCurve(game->m_BossCurve, from / 115.0f, (from + length) / 115.0f) * game->m_BossMax *
                   115.0f +
               0.5f;
    };
    const f32 shortest = KryGameData::GlobalFloat("g_game_mod_min");
    EXPECT_GE(bossPoints(0.0f, shortest), 1.0f);
    EXPECT_LT(bossPoints(0.0f, shortest), 5.0f);
    EXPECT_LT(bossPoints(106.0f, 9.0f), 60.0f);
    for (f32 perMod : game->m_BossPointsPerModFP) EXPECT_LE(perMod, 10.0f);

    // Every family of the bestiary has its gossip and shown types.
    for (s32 family = 1; family <= 7; ++family) {
        EXPECT_GE(game->GetGossipbyMonsterFamilyID(family), 0) << family;
        EXPECT_GE(game->CountFamilyMonsterTypes(family), 4) << family;
        // The first type of a family is its number times 100 plus 1, so family 4 gives 401.
        EXPECT_EQ(game->GetMonsterLIDById(family), family * 100 + 1);
    }
    // The same minimum the builder enforces when it reads the gossip table.
    EXPECT_GE(game->GetGossipCount(), 33);
}

// Plays the class sounds with the dialog hooks replaced by recorders, then looks up a subtitle for
// every distinct path they were given.
TEST_F(GameData, EveryVoiceLineHasItsSubtitle) {
    MountBuiltPackages();
    Vek::StringTable texts;
    RefPtr<Vek::File> file(Vek::Root::Get()->OpenFile("kry_demo_main.utf8", true));
    ASSERT_TRUE(file);
    ASSERT_GT(texts.Load(file.Get()), 0);
    // Static so that the hook below can reach it without a capture. A static outlives the test,
    // which is why it is cleared before use when the test is repeated in one process.
    static std::set<VekString> s_Lines;
    s_Lines.clear();
    KryVoiceLineHooks& hooks = KryvaneGame::GetVoiceLineHooks();
    // The hooks are shared by the whole process. The copy is put back right after the sounds are
    // played, ahead of the checks, so later tests do not write into this set.
    const KryVoiceLineHooks saved = hooks;
    hooks.m_CanAddDialog = [] { return true; };
    hooks.m_AddDialog = [](const VekString&, const VekString& path, u32, u32, f32) { s_Lines.insert(path); };
    RefPtr<KryvaneGame> game = VekContent::MakeGameRoot("Kryvane Game");
    VekTest::LogCapture log;
    for (u8 cls = 0; cls < 3; ++cls)
        for (u32 id = 0; id <= 65; ++id)
            if (id != 27 && id != 28 && id != 29 && id != 39)
                for (s32 draw = 0; draw < 12; ++draw) game->PlayClassSound(cls, id);
    hooks = saved;
    // Guards the loop below, which would pass without checking anything if no line had been
    // recorded.
    EXPECT_GT(s_Lines.size(), 150u);
    for (const VekString& path : s_Lines) {
        // Cuts seven characters from the front and four from the end, the folder and the
        // extension: "voices\abc.ogg" has 14 characters, and 14 - 11 leaves the 3 of "abc". A
        // voice folder of another length would break this.
        const VekString name = path.substr(7, path.size() - 11);
        EXPECT_TRUE(texts.HasString(name)) << name;
    }
}

// A death that no monster dealt names its cause with a text the package holds.
TEST_F(GameData, EveryCauseOfADeathWithoutAMonsterHasItsText) {
    MountBuiltPackages();
    Vek::StringTable texts;
    RefPtr<Vek::File> file(Vek::Root::Get()->OpenFile("kry_demo_main.utf8", true));
    ASSERT_TRUE(file);
    ASSERT_GT(texts.Load(file.Get()), 0);
    RefPtr<KryPlayerObj> hero(new KryPlayerObj());
    // With no killer given, the damage flags are what is left to choose the text by. Zero covers a
    // hit with none of the flags set.
    for (u8 flags : {u8(1), u8(8), u8(0)}) {
        KryDamageRecord hit;
        hit.m_Flags = flags;
        // Returns the key of a text rather than the text, so it can be looked up directly.
        const VekString key = hero->GetKillerText(nullptr, hit);
        EXPECT_TRUE(texts.HasString(key)) << key;
    }
}

// What lies on the floor names itself under the pointer with a text the
// package holds: each drop kind, each card charge and a stolen card.
TEST_F(GameData, EveryDropNamesItselfWithATextOfThePackage) {
    MountBuiltPackages();
    Vek::StringTable texts;
    RefPtr<Vek::File> file(Vek::Root::Get()->OpenFile("kry_demo_common.utf8", true));
    ASSERT_TRUE(file);
    ASSERT_GT(texts.Load(file.Get()), 0);
    // These four keys come from neither of the two functions below, so they are listed by hand.
    std::vector<VekString> keys = {"pick_up_card", "pick_up_card_upg", "pick_up_unident_card_upg", "pick_up_stolen"};
    // Tries every value a byte can hold. Null means the kind has no label and is skipped, so a
    // newly labelled kind is covered without touching this test.
    for (u32 kind = 0; kind < 256; ++kind)
        if (const char* key = KryDropObj::KindLabelKey(u8(kind))) keys.push_back(key);
    for (u32 card = 0; card < 256; ++card)
        if (const char* key = KryDropObj::ChargeLabelKey(card)) keys.push_back(key);
    // Catches label functions that return null for nearly everything, which would leave little to
    // look up.
    EXPECT_GT(keys.size(), 30u);
    for (const VekString& key : keys) EXPECT_TRUE(texts.HasString(key)) << key;
}

// Every sound, particle effect and prop or character look the code names by
// its whole file name, and the sounds it makes up (the fear card's shout by
// class, the shockwave's by kind), is in a built package: a missing one is
// silence, an empty spell or an object drawn as nothing in the game and an
// error in its log. What the game's code and the launcher windows a game
// opens name is in a package that stays mounted while a game runs (the
// launcher's own packages and films are unloaded then).
TEST_F(GameData, EverySoundAndEffectTheCodeNamesIsBuilt) {
    // These packages are held back at first, so that names needed during a game are looked up
    // without them.
    const std::set<std::string> unloadedInGame = {"launcher.pac", "launcher_memstr.pac", "kry_movies_demo.pac"};
    std::vector<fs::path> later;
    for (const fs::directory_entry& e : fs::directory_iterator(VEK_PROGRAM_FOLDER)) {
        if (e.path().extension() != ".pac") continue;
        if (unloadedInGame.count(e.path().filename().string())) {
            later.push_back(e.path());
            continue;
        }
        auto* package = new Vek::PacPackage(e.path().string());
        Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
        m_Mounted.push_back(package);
    }
    ASSERT_GT(m_Mounted.size(), 3u);
    // Fails if one of the held-back packages was renamed or not built; under a new name it would
    // have been mounted with the others and hidden a misplaced file.
    ASSERT_EQ(later.size(), unloadedInGame.size());
    // Matches a complete quoted path as it stands in source code, where each separator is two
    // backslashes. A path pieced together from several strings is not found, which is why such
    // names are added by calling the functions that make them. The "re" delimiter is needed
    // because the pattern contains a bracket followed by a quote, which would end a plain raw
    // string.
    const std::regex literal(R"re("((?:sound_kry|sound|voices|music)(?:\\\\[A-Za-z0-9_]+)+\.ogg|(?:effects|props|char)(?:\\\\[A-Za-z0-9_]+)+\.vek)")re");
    const fs::path root = fs::path(VEK_CONTENT_DIR).parent_path();
    auto namedIn = [&](const fs::path& file, std::set<std::string>& names) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        // Turns the escaped form into the real entry name: two backslashes in the source text
        // become one.
        for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m)
            names.insert(std::regex_replace((*m)[1].str(), std::regex(R"(\\\\)"), "\\"));
    };
    auto isCode = [](const fs::path& file) { return file.extension() == ".cpp" || file.extension() == ".h"; };
    std::set<std::string> inGame, names;
    for (const char* folder : {"engine", "launcher", "game"})
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
            if (!isCode(e.path())) continue;
            namedIn(e.path(), names);
            // Written with forward slashes on every platform, so the prefix tests below hold on
            // Windows too.
            const std::string relative = fs::relative(e.path(), root).generic_string();
            // Everything outside launcher/menu/ counts as needed in a game, and inside it just the
            // files beginning with lum_window_. Names from the remaining menu files go into the
            // full set alone.
            if (relative.rfind("launcher/menu/", 0) != 0 || relative.rfind("launcher/menu/lum_window_", 0) == 0)
                namedIn(e.path(), inGame);
        }
    // The two minimums catch a pattern or folder change that finds next to nothing, after which
    // the lookups would pass without testing much.
    EXPECT_GT(names.size(), 450u);
    EXPECT_GT(inGame.size(), 400u);
    EXPECT_TRUE(inGame.count("effects\\avatar_blam_fx.vek"));
    for (u8 cls = 0; cls < 3; ++cls) inGame.insert(KryFearVoice(cls));
    // Kinds that share a sound collapse in the set, so trying all 16 costs nothing.
    for (u32 kind = 0; kind < 16; ++kind) inGame.insert(KryShockwave2Obj::StartSound(u8(kind)));
    // The summoning sparks' effects by the monsters' spark colours (1 to 3).
    for (s32 colour = 1; colour <= 3; ++colour) {
        inGame.insert(KrySparkSummonObj::FlightEffect(colour));
        inGame.insert(KrySparkSummonObj::ArrivalEffect(colour));
    }
    // Must run before the held-back packages are mounted below. Afterwards a file found only in a
    // launcher package would pass as available during a game.
    for (const std::string& name : inGame) {
        RefPtr<Vek::File> file(Vek::Root::Get()->OpenFile(name, false));
        EXPECT_TRUE(file) << name << " (while a game runs)";
    }
    for (const fs::path& path : later) {
        auto* package = new Vek::PacPackage(path.string());
        Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
        m_Mounted.push_back(package);
    }
    // With every package mounted, the full set is checked, including the names that only the
    // launcher's menu uses.
    for (const std::string& name : names) {
        RefPtr<Vek::File> file(Vek::Root::Get()->OpenFile(name, false));
        EXPECT_TRUE(file) << name;
    }
}

// A gossip's picture shows its subject, whatever its row: the picture each
// row names, by the sprite source the package builds it from.
TEST_F(GameData, EachGossipsPictureShowsItsSubject) {
    std::map<std::string, std::string> sources;
    std::istringstream package(Source("kry_demo/package.txt"));
    // Captures the sheet's name and the sprite source it is built from: a line pairing
    // gossip_3.tex with textures/gossip/wind.sprites would store "wind" under "gossip_3".
    const std::regex sheet(R"(^sheet\s+textures\\(gossip_\d+)\.tex\s+textures/gossip/(\w+)\.sprites)");
    for (std::string line; std::getline(package, line);)
        if (std::smatch m; std::regex_search(line, m, sheet)) sources[m[1]] = m[2];
    std::map<int, std::string> pictures;
    std::istringstream table(Source("kry_demo/data/kryvane_gossip.csv"));
    const std::regex row(R"(^(\d+);.*;textures\\(gossip_\d+)\.tex;)");
    // Joins the two files through the sheet name. A row naming a sheet the package does not build
    // gets an empty string from the map, so the comparison below fails for it instead of stopping
    // the test.
    for (std::string line; std::getline(table, line);)
        if (std::smatch m; std::regex_search(line, m, row)) pictures[std::stoi(m[1])] = sources[m[2]];
    // A selection of rows, not the whole table. Several gossips may share one picture, as 2 and 6
    // do with the healer.
    const std::pair<int, const char*> subjects[] = {
        {0, "guests"}, {1, "books"},   {2, "healer"}, {3, "wind"},    {4, "temple"},
        {5, "power"},  {6, "healer"},  {8, "books"},  {16, "guests"}, {20, "books"},
        {23, "wind"},  {28, "temple"}, {32, "power"}, {33, "guests"}, {35, "temple"},
    };
    for (const auto& [gossip, picture] : subjects) EXPECT_EQ(pictures[gossip], picture) << "gossip " << gossip;
}

}  // namespace
