#include "tests/game/creatures/monster_fixture.h"

#include "engine/animation/hier_manager.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/random.h"
#include "engine/core/script/script_features.h"
#include "engine/core/script/script_manager.h"
#include "engine/graphics/graphics_script_init.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/kry_creatures.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/engine/core/script/script_test_support.h"
#include "tests/game/dungeon/dungeon_fixture.h"

namespace KryTest {

VEK_IMPLEMENT_CLASS(TestPlayer, "KryTestPlayer", Vek::ClassSpec<TestPlayer>().UnnamedOnly().Base<KryPlayerObj>())
VEK_IMPLEMENT_CLASS(MonsterLevel, "KryTestMonsterLevel", Vek::ClassSpec<MonsterLevel>().ByName().Base<KryDungeonBase>())

namespace {

// The order here is the column order of the table text. The boss table takes the same list without
// its first entry, so "monster" has to stay in front.
const std::vector<std::string> kMonsterColumns = {
    "monster",    "ID",         "LID",       "LSID",         "name",         "ico",        "spark",     "hier",
    "hier_mover", "script",     "hp",        "HP_S",         "xpc",          "radius",     "att_rad",   "trig_rad",
    "detrig_rad", "speed",      "att_time",  "att_rest_min", "att_rest_max", "dmg_min",    "dmg_max",   "crit_dmg",
    "poison_dmg", "hit_ch",     "ch_tb_hit", "crit_ch",      "crit_hit_ch",  "dbl_att_ch", "wander_ch", "shield",
    "att_reload", "reload_t",   "slots",     "skill_cd_min", "skill_cd_max", "skill_ch",   "skill_min", "skill_max",
    "skills",     "on_trigger", "on_death",  "tags",         "move",         "attack",     "ch_cond",   "ch_type"};

// Equal lower and upper bounds, such as 0.8 for both rest times, take the chance out of timings
// and damage. A column without an entry here, such as tags or on_death, becomes an empty cell.
const std::map<std::string, std::string> kMonsterDefaults = {
    {"name", "Grunt"},      {"ico", "0"},        {"spark", "1"},       {"hier", "figure"},      {"hp", "4"},
    {"HP_S", "4"},          {"xpc", "1"},        {"radius", "20"},     {"att_rad", "90"},       {"trig_rad", "400"},
    {"detrig_rad", "1000"}, {"speed", "200"},    {"att_time", "0.5"},  {"att_rest_min", "0.8"}, {"att_rest_max", "0.8"},
    {"dmg_min", "1"},       {"dmg_max", "1"},    {"crit_dmg", "2"},    {"poison_dmg", "2"},     {"hit_ch", "100"},
    {"ch_tb_hit", "50"},    {"crit_ch", "0"},    {"crit_hit_ch", "0"}, {"dbl_att_ch", "0"},     {"wander_ch", "0"},
    {"shield", "0"},        {"att_reload", "0"}, {"reload_t", "0"},    {"slots", "1"},          {"skill_cd_min", "5"},
    {"skill_cd_max", "5"},  {"skill_ch", "0"},   {"skill_min", "1"},   {"skill_max", "1"},      {"move", "simple"},
    {"attack", "melee"}};

}  // namespace

// A semicolon follows every cell, the last one included, so the cells a and b give "a;b;" and a
// line end. Nothing is quoted or padded: a semicolon inside a cell or a short row would shift or
// lose columns.
std::string CsvTable(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    auto record = [&](const std::vector<std::string>& cells) {
        for (const std::string& c : cells) text += c + ";";
        text += "\r\n";
    };
    record(header);
    for (const auto& r : rows) record(r);
    return text;
}

// The cells of a row go in by position, so they must follow the 19 columns in this order.
std::string CardsTable(const std::vector<std::vector<std::string>>& rows) {
    return CsvTable(
        {"id", "Class", "Name", "Klasa", "Req", "L1 Coold", "L2 Coold", "L3 Coold", "L1 Effect", "L2 Effect",
         "L3 Effect", "L1 Cost", "L2 Cost", "L3 Cost", "targeted", "var0", "var1", "var2", "var3"},
        rows);
}

// A cell comes from the test's changes, then from the row's number for the four identity columns
// or from the defaults for the others, and is otherwise empty. The loop runs over the known
// columns, so a misspelt key is ignored without notice and the default stays.
std::string MonstersTable(const std::vector<std::pair<s32, std::map<std::string, std::string>>>& rows) {
    std::vector<std::vector<std::string>> cells;
    for (const auto& [id, changes] : rows) {
        std::vector<std::string> row;
        for (const std::string& col : kMonsterColumns) {
            if (col == "monster" || col == "ID" || col == "LID" || col == "LSID") {
                auto it = changes.find(col);
                row.push_back(it != changes.end() ? it->second : std::to_string(id));
                continue;
            }
            auto it = changes.find(col);
            if (it != changes.end()) {
                row.push_back(it->second);
                continue;
            }
            auto d = kMonsterDefaults.find(col);
            row.push_back(d != kMonsterDefaults.end() ? d->second : "");
        }
        cells.push_back(row);
    }
    return CsvTable(kMonsterColumns, cells);
}

// These rows serve tests that set no monsters table. A test that calls UseTable for the monsters
// gets its own rows alone, as the two sets are not merged.
std::string DefaultMonsters() {
    return MonstersTable({
        {101, {{"spark", "2"}}},
        {102, {{"tags", "fire"}, {"hp", "2"}, {"name", "Fiend"}}},
        {103, {{"tags", "ice"}, {"hp", "2"}}},
        {201, {{"shield", "1"}}},
        {202, {{"shield", "3"}}},
        {301, {{"move", "path_walker"}, {"trig_rad", "500"}, {"speed", "100"}}},
        {302, {{"move", "zigzag"}}},
        {401, {{"name", "Fallback"}}},
        {501, {{"attack", "mis_arrow"}, {"att_rad", "400"}}},
        {601, {{"tags", "angry"}}},
        {602, {{"tags", "goat"}}},
        {603, {{"tags", "slimy_spore"}, {"on_death", "exp_poison"}, {"hp", "1"}}},
        {604, {{"tags", "spider_spawn"}}},
        {605, {{"tags", "gargoyle"}}},
        {606, {{"tags", "poison"}}},
        {607, {{"tags", "boneskin"}}},
        {608, {{"detrig_rad", "300"}}},
        {609, {{"tags", "spider"}}},
    });
}

std::string DefaultBosses() {
    std::vector<std::string> header = {"stage", "BID",   "type",   "mod_min",           "mod_max",
                                       "stw",   "order", "family", "timed_spawn_monst", "timed_spawn_int"};
    // The first monster column is left out because the boss table begins with its own ten columns.
    // The loop that fills the rows starts at 1 for the same reason.
    for (size_t i = 1; i < kMonsterColumns.size(); ++i) header.push_back(kMonsterColumns[i]);
    struct Stage {
        const char* m_Id;
        const char* m_Bid;
        const char* m_Type;
        const char* m_Order;
        const char* m_Hp;
        const char* m_Spawn;
        const char* m_Interval;
    };
    const Stage stages[] = {
        // Boss 1: unordered, two plain stages and a timed one.
        {"1001", "1", "0", "-1", "3", "", ""},
        {"1002", "1", "0", "-1", "4", "", ""},
        {"1003", "1", "1", "-1", "6", "101", "2"},
        // Boss -2: ordered, six stages.
        {"2001", "-2", "0", "0", "2", "", ""},
        {"2002", "-2", "0", "1", "2", "", ""},
        {"2003", "-2", "0", "2", "2", "", ""},
        {"2004", "-2", "0", "3", "2", "", ""},
        {"2005", "-2", "0", "4", "2", "", ""},
        {"2006", "-2", "0", "5", "2", "", ""},
        // Boss 3: ordered and unordered rows at once.
        {"3001", "3", "0", "0", "2", "", ""},
        {"3002", "3", "0", "-1", "2", "", ""},
    };
    // Bosses start from a copy of the monster defaults, so a change to those reaches them too.
    // Their damage is a real range, 10 to 15, where ordinary monsters have a fixed 1.
    std::map<std::string, std::string> defaults = kMonsterDefaults;
    defaults["on_trigger"] = "do_nothing";
    defaults["dmg_min"] = "10";
    defaults["dmg_max"] = "15";
    defaults["radius"] = "40";
    std::vector<std::vector<std::string>> rows;
    for (const Stage& st : stages) {
        // These ten cells must match the first ten names of the header one by one, since the
        // monster cells are appended straight after them.
        std::vector<std::string> row = {st.m_Id, st.m_Bid,   st.m_Type, "0",        "100",
                                        "1",     st.m_Order, "4",       st.m_Spawn, st.m_Interval};
        for (size_t i = 1; i < kMonsterColumns.size(); ++i) {
            const std::string& col = kMonsterColumns[i];
            if (col == "ID" || col == "LID" || col == "LSID") {
                row.push_back(st.m_Id);
            } else if (col == "hp") {
                // The stage's own figure goes into hp alone. HP_S keeps the default 4, so stage
                // 1003 has 6 in one column and 4 in the other.
                row.push_back(st.m_Hp);
            } else {
                auto d = defaults.find(col);
                row.push_back(d != defaults.end() ? d->second : "");
            }
        }
        rows.push_back(row);
    }
    return CsvTable(header, rows);
}

std::string GlobalsTable(const std::map<std::string, f32>& values) {
    // Most pairs of bounds are equal and most chances are 0, which keeps timings and outcomes
    // fixed. The coward's jump distance, 150 to 200, remains a range.
    std::map<std::string, f32> v = {
        {"mnst_min_def_dec_time", 0.5f},
        {"mnst_max_def_dec_time", 0.5f},
        {"mnst_min_stoneskin_dec_time", 2.0f},
        {"mnst_max_stoneskin_dec_time", 2.0f},
        {"mnst_stoneskin_heal_rate", 1.0f},
        {"click_dist_sqr", 62500.0f},
        {"tag_coward_jump_dead_dist_max", 300.0f},
        {"tag_coward_jump_dead_chance", 0.0f},
        {"tag_coward_range", 300.0f},
        {"tag_coward_duration_min", 2.0f},
        {"tag_coward_duration_max", 2.0f},
        {"haste_multiplier", 1.5f},
        {"cast_time_non_disp", 0.0f},
        {"disp_time", 1.5f},
        {"Auto Attack Time", 0.6f},
        {"Player Action Time", 1.0f},
        {"monst_slow_time", 3.0f},
        {"poison_tick_time", 1.0f},
        {"stun_monster_time", 2.0f},
        {"magic_shield_time_min", 4.0f},
        {"magic_shield_time_max", 4.0f},
        {"slimy_spore_TTL", 2.0f},
        {"divine_shield_time", 8.0f},
        {"fire_ticks_min", 4.0f},
        {"fire_ticks_max", 4.0f},
        {"mnst_wander_radius", 250.0f},
        {"electric_bolt_speed", 600.0f},
        {"spore_poision_exp_chance", 1.0f},
        {"spore_corpse_chance", 0.0f},
        {"spore_hog_chance", 0.0f},
        {"spore_triple_chance", 0.0f},
        {"spore_poision_bolts_chance", 0.0f},
        {"goat_bleat_chance", -1.0f},
        {"coward_jump_dist_min", 150.0f},
        {"coward_jump_dist_max", 200.0f},
    };
    // The row names are format strings that take the difficulty number. All four difficulties get
    // the factor 1, so a test sees the plain table values unless it overrides a label.
    for (const char* row : KryvaneGame::kDifficultyMultiplierRows)
        for (s32 d = 0; d < 4; ++d) {
            char label[80];
            std::snprintf(label, sizeof(label), row, d);
            v[label] = 1.0f;
        }
    // The test's values go in last and so win over both the defaults and the difficulty rows.
    for (const auto& [k, value] : values) v[k] = value;
    std::vector<std::vector<std::string>> rows;
    for (const auto& [k, value] : v) {
        char text[32];
        // This format keeps six significant digits: 62500 is written in full, but 1234567 would
        // become 1.23457e+06.
        std::snprintf(text, sizeof(text), "%g", value);
        rows.push_back({k, text});
    }
    return CsvTable({"Label", "Value"}, rows);
}

// The flags are assigned, not added, so solid is the only one left from construction.
TestPlayer::TestPlayer() { m_Flags = kDungObjSolid; }

// The distance is compared squared, and 250000 is 500 squared. With the player at (1000, 400) a
// monster at x 600 is in range, while one at x 500 is exactly 500 away and is not. Without a
// player nothing is in range.
bool MonsterLevel::IsInActivationRange(KryDungObj* obj) {
    KryDungObj* p = m_Player.Get();
    if (!p || !obj) return false;
    const f32 dx = p->m_X - obj->m_X, dy = p->m_Y - obj->m_Y;
    return dx * dx + dy * dy < 250000.0f;
}

namespace {

// The table is read from memory, and the path merely names it. The caller takes over the new
// table, which UseTable does by putting it into a RefPtr at once.
Vek::DataMatrix* LoadTable(const std::string& text) {
    auto* table = new Vek::DataMatrix("data\\test.csv");
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(text.begin(), text.end());
    table->Load(file.Get());
    return table;
}

}  // namespace

void MonsterTest::SetUp() {
    CreatureFigure::SetUp();
    // The core names first, then the graphics names once per engine (the
    // device's start registers them too), then the audio names the game's
    // interface uses.
    static bool audio = false;
    VekScriptTest::Manager();
    Vek::InitGraphicsScriptFeatures();
    // The flag is static because the script manager is shared by the tests of a process, and the
    // audio names are to be registered with it once.
    if (!audio) {
        audio = true;
        VekScriptTest::Manager()->RegisterStageFeatures(Vek::kAudioScriptFeatures);
    }
    // The first character of the process draws the process's seed from the
    // shared generator: drawn before the seed, every test starts alike
    // whatever ran before it.
    KryCharacter::GetProcessSeed();
    Vek::GetRandomEngine().Seed(4711);
    m_Game = new KryvaneGame("Kryvane Game");
    UseTable(&KryvaneGame::m_GlobalsTable, GlobalsTable());
    UseTable(&KryvaneGame::m_DungeonGlobalsTable, GlobalsTable());
    UseTable(&KryvaneGame::m_MonstersTable, DefaultMonsters());
    UseTable(&KryvaneGame::m_BossesTable, DefaultBosses());
    KryInstallCreatures();
    KryInstallSpells();
    // The manager outlives the test, so TearDown has to take the figure out again.
    Vek::HierarchyManager::Get()->InsertObject(m_Figure.Get());
    m_Level = new MonsterLevel;
    // The room must stand before the player is placed: building it clears the objects on the
    // level, and PlacePlayer looks up a path node in it.
    BuildLevel();
    KryDungeonBase::SetCurrent(m_Level.Get());
    m_Player = new TestPlayer;
    m_Level->m_Player = m_Player.Get();
    PlacePlayer(1000, 400);
}

void MonsterTest::TearDown() {
    // The objects go while the level, the tables and the game still exist, then the references
    // that the level kept back for later release.
    m_Level->ClearAllObjects();
    m_Level->m_DeferredRelease.clear();
    KryMonsterLevel::Forget(m_Level.Get());
    KryDungeonBase::SetCurrent(nullptr);
    m_Player = nullptr;
    m_Level = nullptr;
    // Type data is cached by type number across tests. Without the purge the next test could get
    // the values of this test's table for the same number.
    KryMonsterTypeData::Purge();
    Vek::HierarchyManager::Get()->RemoveObject(m_Figure.Get());
    KryMonsterValues::GameSwitches() = KryMonsterValues::Switches();
    KryMonsterValues::SetGameContextSource(nullptr);
    m_Game->SetPacksComplete(false);
    m_Game = nullptr;
    CreatureFigure::TearDown();
}

// The member pointer chooses which of the game's tables is replaced. The game is told afterwards,
// so that it can take up the new contents. The tests change tables before they spawn the monsters
// that depend on them.
void MonsterTest::UseTable(Vek::RefPtr<Vek::DataMatrix> KryvaneGame::*member, const std::string& text) {
    m_Game.Get()->*member = Vek::RefPtr<Vek::DataMatrix>(LoadTable(text));
    m_Game->OnTablesChanged();
}

// The level owns the monster once it has accepted it, and the returned pointer is a bare one. If
// the level refuses, the local reference is the last one here and the result is null, which is why
// tests check it.
KryMonsterObj* MonsterTest::Spawn(s32 type, f32 x, f32 y, u8 state, bool keepState, u8 bossLevel, s32 rescale) {
    Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
    m->Init(type, 0, Vek::GetRandomEngine(), state, false, bossLevel, rescale, keepState, x, y);
    if (!m_Level->AddObject(m.Get(), false)) return nullptr;
    return m.Get();
}

// The player is cleared away with the other objects, so a test that needs it after a rebuild must
// call PlacePlayer. The old path nodes go first, so that they do not mix with those of the new
// room.
void MonsterTest::BuildLevel() {
    m_Level->ClearAllObjects();
    m_Level->m_PathNodes.clear();
    BuildFixtureRoom(*m_Level);
    KryMonsterLevel::Forget(m_Level.Get());
}

// The wall is laid as two segments running in opposite directions, so that it has a side facing
// each way.
void MonsterTest::AddWall(f32 x0, f32 y0, f32 x1, f32 y1) {
    m_Level->AddWallSegment(-1, -1, 0, x0, y0, x1, y1);
    m_Level->AddWallSegment(-1, -1, 0, x1, y1, x0, y0);
}

void MonsterTest::PlacePlayer(f32 x, f32 y) {
    // The player leaves the grid before it moves, because the grid files objects by their
    // position. Removing it after the move would look in the wrong place.
    if (m_Player->IsInGrid()) m_Level->RemoveObject(m_Player.Get(), 0);
    m_Player->SetPos(x, y);
    m_Level->AddObject(m_Player.Get(), false);
    const s32 node = m_Level->GetPathNodeFromPoint(s32(x), s32(y));
    // The current and the next node are the same, so to path walkers the player stands still at
    // that node.
    m_Player->m_PathNode = m_Player->m_PathNextNode = node;
}

void MonsterTest::Frames(f32 dt, int n) {
    for (int i = 0; i < n; ++i) {
        m_Clock += dt;
        m_Player->m_Clock = m_Clock;
        m_Level->m_LevelClock += dt;
        m_Level->m_LastScaledDt = dt;
        m_Level->UpdateGridObjects(dt);
        // Objects removed during an update are held until here, so that the level can finish its
        // walk over them. From this point a bare pointer to a removed object may be dead, even
        // between two frames of one call.
        m_Level->m_DeferredRelease.clear();
    }
}

}  // namespace KryTest
