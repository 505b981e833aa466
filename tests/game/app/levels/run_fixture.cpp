/*
 * Builds the small balance world that the run tests play in, and moves a character on from one
 * game to the next. Tables are written as CSV text, parsed into matrices and handed to the game
 * root, after which curves, tilesets, paths and monsters are set directly on it. The constructor
 * does this for the fixture's own game, and UseRunData repeats it for another root, sharing the
 * quest table kept in m_Quests. The shared random generator is seeded last, so that draws made by
 * a test repeat from run to run.
 */
#include "tests/game/app/levels/run_fixture.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "program/game_libraries.h"
#include "tests/game/generation/tileset_fixtures.h"

namespace KryTest {

namespace {

const char* const kThemes[3] = {"maze", "catacombs", "hell"};

// SetGlobal splits this text again, so every row must have the form "name;value;" and end in a
// line break: its loop moves on from the break it finds. A row here replaces one of the same name
// from GlobalsCsv, as the later one wins in the map.
std::string Globals() {
    return GlobalsCsv() +
           "g_bonus_gold_threshold;0.3;\ng_max_boss_level_start;2;\ng_max_boss_level_end;6;\n"
           "g_components_per_mod;0.4;\ng_max_cards_per_mod;1.2;\ng_max_upgrades_per_mod;0.8;\n"
           "crd_magic_ch_-1;0.05;\ncrd_legend_ch_-1;0;\ncrd_magic_ch_0;0.1;\ncrd_legend_ch_0;0.02;\n"
           "crd_magic_ch_1;0.16;\ncrd_legend_ch_1;0.04;\ncrd_magic_ch_2;0.22;\ncrd_legend_ch_2;0.06;\n"
           "crd_magic_ch_3;0.26;\ncrd_legend_ch_3;0.08;\ncrd_magic_ch_4;0.3;\ncrd_legend_ch_4;0.1;\n"
           "crd_magic_ch_5;0.34;\ncrd_legend_ch_5;0.12;\ncrd_magic_ch_6;0.38;\ncrd_legend_ch_6;0.15;\n"
           "g_boss_split_density;0.5;\ng_boss_split_chance;0.3;\ng_boss_card_boost;0.25;\n"
           "g_mods_to_path_length;2500;\nmax_reward_stands_per_mod;1.2;\nreward_stand_chance;0.7;\n"
           "reward_stand_fall;0.15;\nsarco_min_min;0.5;\nsarco_min_max;1.5;\nsarco_max_min;1.5;\nsarco_max_max;3;\n"
           "max_gold_pile_start;40;\nmax_gold_pile_end;360;\nbonus_xp_scroll_percent;0.2;\nscroll_repos_range;3;\n"
           "freeplay1_mods;30;\nfreeplay2_mods;40;\nfreeplay3_mods;50;\n"
           "g_current_game_time_ratio;0.5;\ng_current_game_time_spill_param;0.25;\n";
}

std::string DungeonGlobals() {
    return "Name;Value;\nmult_player_poison_speed_0;1;\nmult_player_poison_speed_1;2;\nmult_player_poison_speed_2;4;\n"
           "mult_player_poison_speed_3;4;\nspecial_sarcophagus_mod_interval_min;6;\n"
           "special_sarcophagus_mod_interval_max;12;\n";
}

// The loop gives slot_4 a cost of 400 and so on up to slot_10 at 1000.
std::string Costs() {
    std::string csv = "Name;Value;\n";
    for (int n = 4; n <= 10; ++n) csv += "slot_" + std::to_string(n) + ";" + std::to_string(n * 100) + ";\n";
    return csv +
           "cauldron_base_cost;50;\ncauldron_price_cost;20;\ncauldron_param;1.5;\ngolden_key_fp_spacing;20;\n"
           "death_rage_charge_cost;1000;\ncrd_identify;20;\ncrd_identify_legend;40;\n";
}

std::string Monsters() {
    return "Name;ID;LID;LSID;ico;hp;xpc;name;\n"
           "101;101;101;101;1;1;1;rat;\n"
           "102;102;102;101;1;2;1.5;big rat;\n"
           "103;103;103;;1;2;1;ghost;\n"
           "201;201;201;201;2;2;1;bat;\n"
           "301;301;301;301;2;3;1;spider;\n"
           "401;401;401;401;2;4;1;skeleton;\n"
           "501;501;501;501;2;5;1;zombie;\n"
           "601;601;601;601;2;5;1;imp;\n"
           "701;701;701;701;2;5;1;demon;\n"
           "801;801;801;801;2;5;1;wraith;\n";
}

std::string Quests() {
    return "quest;1;2;3;4;5;\n"
           "0_exp;1500;1500;3000;4500;6000;\n0_gold;1200;1200;2400;3600;4800;\n0_path;6000;6000;6000;6000;6000;\n"
           "1_exp;4000;4000;8000;12000;16000;\n1_gold;2500;2500;5000;7500;10000;\n1_path;7000;7000;7000;7000;7000;\n"
           "2_exp;8000;8000;16000;24000;32000;\n2_gold;4000;4000;8000;12000;16000;\n2_path;8000;8000;8000;8000;8000;\n";
}

}  // namespace

RunTest::RunTest() {
    KryInstallGameLibraries();
    SetGlobal("g_game_mod_min", "4");
    SetTable(KryGameData::kDungeonGlobals, DungeonGlobals());
    SetTable(KryGameData::kCosts, Costs());
    SetTable(KryGameData::kMonsters, Monsters());
    SetRootTable(&KryvaneGame::m_QuestsTable, Quests());
    // Kept for UseRunData. A quest table set later through SetRootTable does not change this
    // reference, so other roots still get the one made here.
    m_Quests = m_Game->m_QuestsTable;
    GiveBalance(m_Game.Get());
    // The runs go straight into their levels, as with the tips switched off.
    m_Game->m_ShowTips = 0;
    // Level entry reads every theme from the one campaign tileset.
    const std::string campaign = VekTest::SaveObjectFile(VekTest::MakeCampaignTileset("tilesets\\maze.vek").Get());
    // These names must match the m_TilesetResource that GiveBalance builds from the same kThemes.
    for (const char* name : kThemes) AddFile(std::string("tilesets\\") + name + ".vek", campaign);
    // The first character of the process draws the process's seed from the
    // shared generator: drawn before the seed, every test starts alike
    // whatever ran before it.
    KryCharacter::GetProcessSeed();
    Vek::GetRandomEngine().Seed(1);
}

RunTest::~RunTest() = default;

// GiveBalance runs here too, so afterwards m_Tilesets points at this game's tilesets and no longer
// at those of m_Game. A second call for the same game would insert three more tilesets.
void RunTest::UseRunData(KryvaneGame* game) {
    UseTables(game);
    game->m_QuestsTable = m_Quests;
    // The quest table was assigned directly, without SetRootTable, which would have made this call
    // itself.
    game->OnTablesChanged();
    GiveBalance(game);
    game->m_ShowTips = 0;
}

void RunTest::GiveBalance(KryvaneGame* game) {
    game->m_GoldCurve = {{0.0f, 0.02f}, {0.25f, 0.2f}, {0.5f, 0.45f}, {1.0f, 1.0f}};
    game->m_GoldMax = 100000;
    game->m_CardsCurve = {{0.0f, 0.0f}, {0.3f, 0.35f}, {1.0f, 1.0f}};
    game->m_CardsEndMod = 110.0f;
    game->m_UpgradeCurve = {{0.0f, 0.0f}, {0.5f, 0.4f}, {1.0f, 1.0f}};
    game->m_UpgradeCardsAtEndMod = 60;
    game->m_BossCurve = {{0.0f, 0.15f}, {0.5f, 0.3f}, {1.0f, 0.5f}};
    game->m_BossMax = 3.0f;
    game->m_FPUpgradeCardsPerMod = 0.4f;

    const u32 families[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    for (u32 t = 0; t < 3; ++t) {
        Vek::RefPtr<KryBalansTileset> tileset(new KryBalansTileset(kThemes[t]));
        tileset->m_TilesetResource = std::string("tilesets\\") + kThemes[t] + ".vek";
        for (u32 p = 0; p < 2; ++p) {
            auto* path = new KryBalansPath("path_" + std::to_string(p));
            // The two paths of a tileset use the same two types in swapped roles. For t = 0,
            // path_0 has 101 from 0 to 0.6 and 201 from 0.3 to 1, while path_1 starts with 201 and
            // ends with 101. The windows overlap, so no point between 0 and 1 is without a
            // monster. Type 102 joins in the first tileset only.
            const u32 a = families[t][p] * 100 + 1, b = families[t][1 - p] * 100 + 1;
            AddMonster(path, a, 0.0f, 0.6f, 150.0f);
            AddMonster(path, b, 0.3f, 1.0f, 120.0f);
            if (t == 0) AddMonster(path, 102, 0.1f, 0.9f, 60.0f);
            tileset->InsertObject(path, KryBalansTileset::kPathsGroup, 1);
        }
        game->InsertObject(tileset.Get(), kKryGroupBalanceTilesets, 1);
        // A plain pointer for the tests' convenience: it holds no reference and is good only while
        // the tileset lives in the game.
        m_Tilesets[t] = tileset.Get();
    }
}

void RunTest::SetGlobal(const std::string& row, const std::string& value) {
    if (m_Globals.empty()) {
        const std::string csv = Globals();
        // The search starts behind the header line. A row "max_gold_pile_start;40;" is cut at its
        // first semicolon into the key, and up to the second into the value "40".
        for (size_t at = csv.find('\n') + 1; at < csv.size();) {
            const size_t end = csv.find('\n', at), cut = csv.find(';', at);
            m_Globals[csv.substr(at, cut - at)] = csv.substr(cut + 1, csv.find(';', cut + 1) - cut - 1);
            at = end + 1;
        }
    }
    // The map outlives the call, so rows set earlier stay when the table is rebuilt. A new name
    // adds a row, a known one is overwritten.
    m_Globals[row] = value;
    std::string csv = "Name;Value;\n";
    for (const auto& [name, v] : m_Globals) csv += name + ";" + v + ";\n";
    SetTable(KryGameData::kGlobals, csv);
}

void RunTest::SetRootTable(Vek::RefPtr<Vek::DataMatrix> KryvaneGame::*member, const std::string& csv) {
    Vek::RefPtr<Vek::DataMatrix> matrix(new Vek::DataMatrix("data\\test.csv"));
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    file->Write(csv.data(), u32(csv.size()));
    // Writing leaves the position at the end, and the matrix has to read from the start.
    file->Seek(0, 0);
    matrix->Load(file.Get());
    m_Game.Get()->*member = matrix;
    m_Game->OnTablesChanged();
}

KryBalansMonster* RunTest::AddMonster(KryBalansPath* path, u32 type, f32 start, f32 end, f32 scale) {
    auto* m = new KryBalansMonster("m" + std::to_string(type));
    m->m_Type = type;
    m->m_StartMod = start;
    m->m_EndMod = end;
    m->m_MonstersScale = scale;
    m->m_SpawnCurve = {{0.0f, 1.0f}, {1.0f, 0.5f}};
    path->InsertObject(m, 0, 1);
    return m;
}

// The sign carries the visited state: a game of 5 levels gets -5, where the tests that only open
// its levels set +5. The count has to fit into an s8.
void RunTest::VisitAllLevels(KryFlexiGame* game) { game->m_LevelsOpen = s8(-s32(game->GetLevelCount())); }

// Returns null when the character has no open game after CreateSelectNewGame. A quest game ignores
// the length and returns without its first level being made current here.
KryFlexiGame* RunTest::PlayNextGame(KryCharacter* character, f32 length) {
    if (KryFlexiGame* open = character->GetOpenGame()) {
        VisitAllLevels(open);
        open->Close(true);
    }
    character->CreateSelectNewGame();
    KryFlexiGame* game = character->GetOpenGame();
    if (!game) return nullptr;
    if (game->IsQuestGame()) {
        // The seed is drawn from the shared generator, so it depends on the draws made before it
        // in the test.
        game->SetupQuestGame(Vek::GetRandomEngine().Next());
        return game;
    }
    game->m_ModLength = length;
    game->RegenerateGameStructure(KryGameData::GlobalFloat("g_level_mod_min"),
                                  KryGameData::GlobalFloat("g_level_mod_max"));
    // The allocations belong to the levels, so they are computed once the structure is
    // regenerated. A level without one cannot be entered.
    game->ComputeLevelAllocations();
    if (!game->GetLevels().empty()) game->GetLevels().front()->SetAsCurrent();
    return game;
}

}  // namespace KryTest
