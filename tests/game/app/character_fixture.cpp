/*
 * Builds a game root over small generated tables and puts characters into it. The constructor
 * makes the profile and the game, then passes CSV text to SetTable, which parses it through an
 * in-memory file, keeps the matrix in m_Tables and hands it to the game. UseTables shares those
 * same matrices with another root. For suites that write many files, InMemoryCharacterTest moves
 * the save area by changing TEST_TMPDIR and puts the variable back afterwards.
 */
#include "tests/game/app/character_fixture.h"

#include "engine/core/files/replacing_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "launcher/core/lum_app.h"

#include <cstdlib>
#include <iterator>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace KryTest {

namespace {

// Indexed by KryGameData::Table, so the order has to follow that enum. The first nine names also
// line up with kTableMembers below.
const char* const kTableNames[kKryDataTableCount] = {"data\\kryvane_globals.csv",
                                                     "data\\kryvane_globals_freeplay.csv",
                                                     "data\\kryvane_globals_dungeon.csv",
                                                     "data\\kryvane_globals_costs.csv",
                                                     "data\\kryvane_monsters.csv",
                                                     "data\\kryvane_mana_life_exp_scrolls.csv",
                                                     "data\\kryvane_exp.csv",
                                                     "data\\kryvane_gossip.csv",
                                                     "data\\kryvane_cards.csv",
                                                     "data\\kryvane_skills.csv",
                                                     "data\\kryvane_bosses.csv",
                                                     "data\\kryvane_quests.csv",
                                                     "data\\kryvane_mod_times.csv",
                                                     "data\\kryvane_legends.csv",
                                                     "data\\network_basic_commands.csv",
                                                     "data\\network_special_commands.csv"};

// Slot prices start at slot 4, since a new character has three open slots: slot_4 costs 400 and
// slot_10 costs 1000.
std::string Costs() {
    std::string csv = "Name;Value;\n";
    for (int n = 4; n <= 10; ++n) csv += "slot_" + std::to_string(n) + ";" + std::to_string(n * 100) + ";\n";
    return csv + "cauldron_base_cost;50;\ndeath_rage_charge_cost;1000;\ncrd_identify;20;\ncrd_identify_legend;40;\n";
}

std::string DungeonGlobals() {
    return "Name;Value;\nmult_player_poison_speed_0;1;\nmult_player_poison_speed_1;2;\nmult_player_poison_speed_2;4;\n"
           "mult_player_poison_speed_3;4;\n";
}

// LSID is the type a kill is counted under: 102 counts as 101, and 103, with an empty cell, is not
// counted at all.
std::string Monsters() {
    return "Name;ID;LID;LSID;ico;\n"
           "101;101;101;101;1;\n"
           "102;102;102;101;1;\n"
           "103;103;103;;1;\n"
           "201;201;201;201;2;\n"
           "301;301;301;301;2;\n"
           "401;401;401;401;2;\n"
           "501;501;501;501;2;\n"
           "601;601;601;601;2;\n"
           "701;701;701;701;2;\n"
           "801;801;801;801;2;\n";
}

// The ranges rise with the row number, so a drawn position can be checked against its row: row 1
// gives 1..2, 1.5..2.5 and 2..3, and row 10 starts its third range at 20.
std::string Scrolls() {
    std::string csv = "Name;lm_min;lm_max;mm_min;mm_max;em_min;em_max;\n";
    for (int k = 1; k <= 50; ++k)
        csv += std::to_string(k) + ";" + std::to_string(k) + ";" + std::to_string(k + 1) + ";" + std::to_string(k) +
               ".5;" + std::to_string(k + 1) + ".5;" + std::to_string(k * 2) + ";" + std::to_string(k * 2 + 1) + ";\n";
    return csv;
}

}  // namespace

// The gold loss is a percentage, chosen by freeplay level less 1: level 2 loses 25 %. The 150 is
// above 100 so that a test can see the loss stop at all the gold.
std::string GlobalsCsv() {
    return "Name;Value;\n"
           "g_game_mod_min;4;\ng_game_mod_max;16;\ng_level_mod_min;1;\ng_level_mod_max;2;\n"
           "xp_boost_min;1;\nxp_boost_max;3;\nboss_level_xp;10;\n"
           "poison_bottle_lower_show;0.5;\npoison_bottle_upper_show;1;\n"
           "diff_0_gold_loss;10;\ndiff_1_gold_loss;25;\ndiff_2_gold_loss;150;\n"
           "drop_card_level_diff;2;\n"
           "g_game_time_multiplier_0;1;\ng_game_time_multiplier_1;1;\ng_game_time_multiplier_2;1;\n";
}

// Total experience per level: T(1) = 0, T(2) = 100, T(3) = 300, up to T(50) = 122500.
std::string ExpCsv() {
    std::string csv = "level;exp;mod;\n";
    for (int n = 1; n <= 50; ++n)
        csv += std::to_string(n) + ";" + std::to_string(50 * n * (n - 1)) + ";" + std::to_string(2.3 * n) + ";\n";
    return csv;
}

std::string GossipCsv() {
    std::string csv = "Name;id;mst_family;char_id;\n";
    for (int id = 0; id < 40; ++id) {
        // Gossips 25 to 31 stand for the monster families 1 to 7; the others get family 0.
        const int family = id >= 25 && id <= 31 ? id - 24 : 0;
        csv += "g" + std::to_string(id) + ";" + std::to_string(id) + ";" + std::to_string(family) + ";1;\n";
    }
    return csv;
}

std::string CardsCsv() {
    std::string csv =
        "ID;Class;Name;Klasa;Req;L1 Cost;L2 Cost;L3 Cost;CSpr;CMSprite;L1 Coold;L2 Coold;"
        "L3 Coold;L1 Effect;L2 Effect;L3 Effect;Drop;legends;\n";
    auto row = [&](int id, const char* cls, int klasa, int req) {
        // Cards 3, 4 and 5 name the legends 38, 39 and 40, as 35 + id.
        const std::string legend = id >= 3 && id <= 5 ? "KryCardUniversalParam-" + std::to_string(35 + id) : "";
        csv += std::to_string(id) + ";" + cls + ";card" + std::to_string(id) + ";" + std::to_string(klasa) + ";" +
               std::to_string(req) + ";1;2;3;" + std::to_string(id) + ";;1;1;1;0;0;0;0.5;" + legend + ";\n";
    };
    const char* const kinds[3] = {"KrySpellCard", "KryItemCard", "KryArtifactCard"};
    // The class follows id % 3: spell, item, artifact. Card 57 would be a spell by that rule and
    // is made an item instead.
    for (int id = 0; id <= 79; ++id) {
        // Klasa is the class index plus 1, and 0 leaves the card open to every class.
        const int klasa = id == 10 ? 1 : id == 11 || id == 16 ? 2 : id == 12 ? 3 : 0;
        row(id,
            id == 14               ? "KryArtifactCard"
            : id == 57 || id == 79 ? "KryItemCard"
                                   : kinds[id % 3],
            klasa, id < 10 ? id : 1 + id % 7);
    }
    return csv;
}

// A file that cannot be opened gives an empty string, so a test that compares two files should
// first check that they are not empty.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes missing parent folders and replaces old content. The stream closes on return, so the bytes
// can be read back at once.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// SetTable writes into m_Game, so the game has to exist first. The freeplay globals are not set,
// and their entry in m_Tables stays null.
CharacterTest::CharacterTest() {
    AddProfile("alice");
    m_Game = new KryvaneGame("Kryvane Game");
    SetTable(KryGameData::kGlobals, GlobalsCsv());
    SetTable(KryGameData::kDungeonGlobals, DungeonGlobals());
    SetTable(KryGameData::kCosts, Costs());
    SetTable(KryGameData::kMonsters, Monsters());
    SetTable(KryGameData::kScrolls, Scrolls());
    SetTable(KryGameData::kExp, ExpCsv());
    SetTable(KryGameData::kGossip, GossipCsv());
    SetTable(KryGameData::kCards, CardsCsv());
}

// Lets go of the game before m_Tables and the base fixture are destroyed; by member order alone
// the tables would go first.
CharacterTest::~CharacterTest() { m_Game = nullptr; }

KryCharacter* CharacterTest::Named(u8 slot, const VekString& name) {
    KryCharacter* c = AddCharacter(slot, name);
    c->m_StateFlags[1] = true;
    return c;
}

std::vector<std::string> CharacterTest::Temporaries() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Area()))
        if (Vek::ReplacingFile::IsTemporaryName(e.path().filename().string())) found.push_back(e.path().string());
    return found;
}

void InMemoryCharacterTest::SetUpTestSuite() {
    const char* old = std::getenv("TEST_TMPDIR");
    // Copied into a string, because a later setenv may invalidate the pointer that getenv
    // returned.
    s_OldBase = old ? old : "";
    s_HadBase = old != nullptr;
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
        setenv("TEST_TMPDIR", "/dev/shm", 1);
}

// An unset variable differs from an empty one, so s_HadBase decides between restoring the value
// and removing the variable.
void InMemoryCharacterTest::TearDownTestSuite() {
    if (s_HadBase)
        setenv("TEST_TMPDIR", s_OldBase.c_str(), 1);
    else
        unsetenv("TEST_TMPDIR");
}

namespace {

// Holds only the tables up to kCards, so SetTable must not be called with a later one.
Vek::RefPtr<Vek::DataMatrix> KryvaneGame::* const kTableMembers[] = {
    &KryvaneGame::m_GlobalsTable, &KryvaneGame::m_FreeplayGlobalsTable, &KryvaneGame::m_DungeonGlobalsTable,
    &KryvaneGame::m_CostsTable,   &KryvaneGame::m_MonstersTable,        &KryvaneGame::m_ScrollsTable,
    &KryvaneGame::m_ExpTable,     &KryvaneGame::m_GossipTable,          &KryvaneGame::m_CardsTable};

}  // namespace

void CharacterTest::UseTables(KryvaneGame* game) const {
    for (size_t t = 0; t < std::size(kTableMembers); ++t) game->*kTableMembers[t] = m_Tables[t];
    game->OnTablesChanged();
}

void CharacterTest::SetTable(KryGameData::Table table, const std::string& csv) {
    Vek::RefPtr<Vek::DataMatrix> matrix(new Vek::DataMatrix(kTableNames[table]));
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    file->Write(csv.data(), u32(csv.size()));
    // Load reads from the current position, which after writing is the end of the text.
    file->Seek(0, 0);
    matrix->Load(file.Get());
    m_Tables[table] = matrix;
    m_Game.Get()->*kTableMembers[table] = matrix;
    m_Game->OnTablesChanged();
}

// The slot decides the class: 1, 4 and 7 are warriors, 2 a rogue, 3 a mage. Slots count from 1; 0
// would give a negative index. The returned pointer is not a reference of its own: the character
// lives as long as the game root keeps it.
KryCharacter* CharacterTest::AddCharacter(u8 slot, const VekString& name) {
    static const char* const kClasses[3] = {"warrior", "rogue", "mage"};
    Vek::RefPtr<KryCharacter> character(
        new KryCharacter(name.empty() ? kClasses[(slot - 1) % 3] : name, u8((slot - 1) % 3)));
    character->m_SlotNumber = slot;
    character->ResetToDefaults(false);
    m_Game->InsertObject(character.Get());
    return character.Get();
}

}  // namespace KryTest
