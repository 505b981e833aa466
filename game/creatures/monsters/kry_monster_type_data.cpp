/*
 * Turns one row of the monsters or bosses table into an object with a type's stats, and shares one
 * object per id through a cache. Get looks there first and otherwise builds the object, whose
 * constructor runs Init. Init reads the cells through RowReader, scales damage and hearts to the
 * running game, maps names to numbers with the tables below, then calls Mutate and loads the
 * script. Hearts can be worked out again later by RefreshHearts, which starts from the table's hp
 * and not from the old result. The cache holds one reference to each type until Purge gives it
 * back.
 */
#include "game/creatures/monsters/kry_monster_type_data.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <utility>

using KryMonsterValues::GameContext;

// Each value is a single bit, because Init joins a type's tags into one mask. A new tag needs a
// free bit.
const KryMonsterName KryMonsterTypeData::kTags[31] = {
    {"fire", 1},
    {"ice", 2},
    {"path_walker", 4},
    {"poison", 8},
    {"boneskin", 16},
    {"hopping_warfare", 32},
    {"goat", 64},
    {"coward", 128},
    {"jump_att", 256},
    {"fire_jump", 512},
    {"coward_jump", 1024},
    {"keep_distance", 2048},
    {"gargoyle", 4096},
    {"ghost", 8192},
    {"spider", 16384},
    {"spider_spawn", 32768},
    {"spider_chase", 65536},
    {"angry", 131072},
    {"winter_is_coming", 262144},
    {"slimy_spore", 524288},
    {"electric", 1048576},
    {"plant", 2097152},
    {"stone", 4194304},
    {"supercaster", 8388608},
    {"cardstunner", 16777216},
    {"spawn_slimy_on_appear", 33554432},
    {"spawn_slimy_on_death", 67108864},
    {"trigger_others", 134217728},
    {"shock_jump", 268435456},
    {"arch_jump", 536870912},
    {"supercaster_qm", 1073741824},
};

const KryMonsterName KryMonsterTypeData::kMoveStyles[7] = {
    {"simple", 0}, {"zigzag", 1}, {"zigzag_with_stops", 2}, {"kangaroo", 3},
    {"snake", 4},  {"ghost", 5},  {"path_walker", 6},
};

// Lookup goes by name, so the order of rows does not matter; 13 stands before 12 here.
// GetAttackElement switches on these numbers and has to be kept in step with them.
const KryMonsterName KryMonsterTypeData::kAttackTypes[34] = {
    {"none", 0},
    {"melee", 1},
    {"melee_ice", 2},
    {"melee_fire", 3},
    {"melee_poison", 4},
    {"mis_arrow", 5},
    {"mis_arrow_fire", 6},
    {"mis_arrow_ice", 7},
    {"mis_arrow_poison", 8},
    {"mis_mage_bolt", 9},
    {"mis_mage_fire_bolt", 10},
    {"mis_mage_ice_bolt", 11},
    {"mis_arc_bolt_black", 13},
    {"mis_arc_bolt", 12},
    {"mis_arc_bolt_poison", 14},
    {"mis_arc_bolt_ice", 15},
    {"mis_arc_bolt_fire", 16},
    {"mis_arc_bolt_fire_arch", 17},
    {"mis_arc_bolt_turn", 18},
    {"mis_arc_bolt_turn_double", 19},
    {"mis_fire_bolt", 20},
    {"mis_poison_bolt", 21},
    {"mis_ice_bolt", 22},
    {"mis_ice_bolt_double", 23},
    {"mis_bouncing_orb_ice", 24},
    {"mis_axe", 25},
    {"mis_fire_pimp", 26},
    {"mis_slimy_spore", 27},
    {"mis_spear", 28},
    {"mis_schizo_fire", 29},
    {"mis_schizo_ice", 30},
    {"mis_web", 31},
    {"mis_schizo_poison", 32},
    {"kill_me", 33},
};

// Values are stored in a byte in which 255 means no event, so that number must stay free.
const KryMonsterName KryMonsterTypeData::kDeathEvents[22] = {
    {"exp_poison", 0},
    {"exp_poison_big", 1},
    {"exp_ice", 2},
    {"exp_ice_big", 3},
    {"spawn_4_arachnids", 4},
    {"spawn_3_arachnads", 5},
    {"spawn_2_arachnods", 6},
    {"spawn_skeleton_archer", 7},
    {"spawn_horror_archer", 8},
    {"spawn_corrupted_arachnod", 9},
    {"spawn_3_slimy_spores", 10},
    {"exp_fire", 11},
    {"exp_fire_big", 12},
    {"exp_fire_spawn_pimps", 13},
    {"exp_elements", 14},
    {"exp_elements_deluxe", 15},
    {"exp_web_mid", 16},
    {"exp_web_big", 17},
    {"exp_ice_path_blockers", 18},
    {"exp_poison_hogs", 19},
    {"exp_fire_small", 20},
    {"spawn_2_goatchanters", 21},
};

const KryMonsterName KryMonsterTypeData::kTypeChanges[6] = {
    {"1_att", 0}, {"3_att", 1}, {"short_dist", 2}, {"far_dist", 3}, {"long_melee_dist", 4}, {"very_far_dist", 5},
};

// The numbers are stored as bytes, with 255 kept for no trigger skill. 32 is not used, so a value
// is not the same as a position in the table. Init relies on 71 as the skill given to a boss
// without a trigger.
const KryMonsterName KryMonsterTypeData::kSkills[80] = {
    {"axe_throw", 0},
    {"orb_throw", 1},
    {"blaze_telp", 2},
    {"freeze_telp", 3},
    {"poison_telp", 4},
    {"boner", 5},
    {"call_exp_poison", 6},
    {"charge", 7},
    {"gangbang", 8},
    {"give_boneshield", 9},
    {"heal_1", 10},
    {"heal_2", 11},
    {"heal_3", 12},
    {"meteor", 13},
    {"aval", 14},
    {"aval_deluxe", 15},
    {"aval_simp", 16},
    {"spider_spit", 17},
    {"sum_pimps", 18},
    {"sum_pimps_rain", 19},
    {"sum_hogs", 20},
    {"sum_lnk_burn_whopper", 21},
    {"sum_lnk_slit_horrors", 22},
    {"sum_skel", 23},
    {"sum_skel_arnd_player", 24},
    {"sum_spores", 25},
    {"sum_spores_many", 26},
    {"sum_zomb_priests", 27},
    {"sum_zomb_priests_rnd", 28},
    {"sum_zomb_priests_rnd_many", 29},
    {"telp", 30},
    {"telp_others", 31},
    {"turn_others_poison", 33},
    {"sum_rnd_arnd_me", 34},
    {"sum_rnd_arnd_player", 35},
    {"sum_rnd_lnk_arnd_me", 36},
    {"sum_rnd_lnk_arnd_player", 37},
    {"carrot_cook", 38},
    {"fire_elm_lnk", 39},
    {"fire_elm", 40},
    {"ice_elm_lnk", 41},
    {"ice_elm", 42},
    {"poison_elm_lnk", 43},
    {"poison_elm", 44},
    {"archmeteor", 45},
    {"arch_orb_throw", 46},
    {"sum_petits", 47},
    {"sum_lnk_petits", 48},
    {"sum_lnk_zomb_normal", 49},
    {"sum_lnk_elem_cor", 50},
    {"sum_lnk_spect_whopper", 51},
    {"sum_lnk_ghosts_var", 52},
    {"sum_lnk_goats_var", 53},
    {"sum_lnk_hammer", 54},
    {"sum_lnk_elemental_cor", 55},
    {"sum_lnk_skelserkers", 56},
    {"sum_lnk_hopping", 57},
    {"sum_lnk_horror_arch", 58},
    {"sum_lnk_arachnads", 59},
    {"sum_skel_archers", 60},
    {"sum_lnk_whopper", 61},
    {"sum_lnk_cool_skels", 62},
    {"sum_zombies", 63},
    {"sum_loonys", 64},
    {"spider_spit_small", 65},
    {"sum_cool_skels", 66},
    {"sum_shield_arch", 67},
    {"sum_lnk_arch1", 68},
    {"sum_lnk_arch2", 69},
    {"sum_arch3", 70},
    {"do_nothing", 71},
    {"mana_burn", 72},
    {"sum_lnk_evil_golem", 73},
    {"sum_pimps_archers", 74},
    {"sum_arch_mixed", 75},
    {"sum_arch_fire", 76},
    {"sum_arch_ice", 77},
    {"sum_arch_poison", 78},
    {"arch_cleansweep", 79},
    {"archmeteor_mult", 80},
};

namespace {

// Compares whole names exactly, with no trimming and no change of case, so a blank after a comma
// in a table cell makes the name unknown. Returns null when nothing matches.
template <size_t N>
const KryMonsterName* FindName(const KryMonsterName (&table)[N], std::string_view name) {
    for (const KryMonsterName& n : table)
        if (name == n.m_Name) return &n;
    return nullptr;
}

// Takes a 64-bit value so that the limits of the target type can be compared without wrapping: for
// a u8, 300 becomes 255 and -5 becomes 0.
template <class T>
T Clamp(s64 v) {
    return T(std::clamp<s64>(v, s64(std::numeric_limits<T>::min()), s64(std::numeric_limits<T>::max())));
}

// Truncation toward zero of a float into a field, clamped to its range.
template <class T>
T ClampTrunc(f32 v) {
    // NaN is unequal to itself. It is turned into 0 here because converting it to an integer is
    // undefined.
    if (!(v == v)) return T(0);
    const f64 lo = f64(std::numeric_limits<T>::min()), hi = f64(std::numeric_limits<T>::max());
    // The clamp comes before the conversion, since a float outside the integer's range has no
    // defined result. For a u8, 12.9 gives 12 and 300.5 gives 255.
    return T(s64(std::clamp(f64(v), lo, hi)));
}

// Splits at each comma, left to right; an empty element after a trailing
// comma is one element.
std::vector<std::string> SplitList(const char* text) {
    // The result has at least one element: null or empty text gives a single empty string, and
    // "a,b," gives "a", "b" and "". Callers therefore test for an empty cell before they split it.
    std::vector<std::string> out;
    std::string s(text ? text : "");
    size_t start = 0;
    while (true) {
        const size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// The cells of one row. A cell that is missing or of another type reads 0
// (text: empty) and is reported once per table, type and column for the
// whole run, so that the table's stand-in values (666, "ZALGO!") never reach
// a field.
class RowReader {
public:
    // Borrows the table for as long as the reader lives. A null table or a negative row is allowed
    // and makes each value read as 0 or empty.
    RowReader(Vek::DataMatrix* table, s32 row, s16 typeId) : m_Table(table), m_Row(row), m_TypeId(typeId) {}

    s32 Int(const char* label) {
        const s32 col = Column(label);
        // The comma expression reports the cell first and then yields 0. The type must match
        // exactly, so a cell that is not stored as an integer counts as missing.
        if (col < 0 || !m_Table->IsCellOfType(m_Row, col, Vek::DataMatrix::kCellInt)) return Missing(label), 0;
        return m_Table->GetInt(m_Row, col);
    }
    f32 Float(const char* label) {
        const s32 col = Column(label);
        if (col < 0 || !m_Table->IsCellOfType(m_Row, col, Vek::DataMatrix::kCellFloat)) return Missing(label), 0.0f;
        return m_Table->GetFloat(m_Row, col);
    }
    // An empty cell is an empty text without a report.
    const char* Text(const char* label) {
        const s32 col = Column(label);
        if (col < 0) return Missing(label), "";
        if (m_Table->IsCellEmpty(m_Row, col)) return "";
        if (!m_Table->IsCellOfType(m_Row, col, Vek::DataMatrix::kCellText)) return Missing(label), "";
        return m_Table->GetString(m_Row, col);
    }
    // Makes no report, which suits optional columns: an unknown column counts as empty.
    bool IsEmpty(const char* label) {
        const s32 col = Column(label);
        return col < 0 || m_Table->IsCellEmpty(m_Row, col);
    }

private:
    // Gives -1 for a missing table or row as well as for an unknown column, so the callers need
    // one test before they touch the table.
    s32 Column(const char* label) {
        if (!m_Table || m_Row < 0) return -1;
        return m_Table->GetCol(label);
    }
    void Missing(const char* label) {
        // The set is static and so shared by all readers. Table name, type id and column form the
        // key, which lets the same column be reported again for another type.
        static std::set<std::string> reported;
        const std::string key =
            std::string(m_Table ? m_Table->m_TableName.c_str() : "") + "|" + std::to_string(m_TypeId) + "|" + label;
        if (!reported.insert(key).second) return;
        Vek::Log(Vek::kLogError, "KryMonsterTypeData::Init -> monster %d: cell \"%s\" missing, read as 0", m_TypeId,
                 label);
    }

    Vek::DataMatrix* m_Table;
    s32 m_Row;
    s16 m_TypeId;
};

}  // namespace

// Made on first use and never destroyed: a game the engine's root ends
// during exit still purges it.
std::map<s16, KryMonsterTypeData*>& KryMonsterTypeData::Cache() {
    static auto* s_Cache = new std::map<s16, KryMonsterTypeData*>;
    return *s_Cache;
}

// Does not enter the object in the cache; Get does that. An object made directly is one the
// destructor may find under its id with a different pointer.
KryMonsterTypeData::KryMonsterTypeData(s16 typeId, u8 bossSlots, s16 rescale) { Init(typeId, bossSlots, rescale); }

KryMonsterTypeData::~KryMonsterTypeData() {
    ReleaseScriptFunctions();
    // Only the entry that points at this object goes: another object of the
    // same id may be the cached one.
    auto& cache = Cache();
    auto it = cache.find(m_TypeId);
    if (it != cache.end() && it->second == this) cache.erase(it);
    // Two or fewer references mean this object's own and at most one more, so no other type holds
    // the module and the script manager can drop it. This has to happen before the member is
    // cleared, while the pointer is still there to pass on.
    if (m_ScriptModule && m_ScriptModule->GetRefCount() <= 2) {
        if (Vek::ScriptManager* scripts = Vek::ScriptManager::Get()) scripts->RemoveObject(m_ScriptModule.Get());
    }
    m_ScriptModule = nullptr;
}

// Returns the shared type for an id, building it on first request. The id alone is the key: for a
// type already loaded, bossSlots and rescale have no effect, and a different rescale is just
// logged. Passing -100 skips that warning.
KryMonsterTypeData* KryMonsterTypeData::Get(s16 typeId, u8 bossSlots, s16 rescale) {
    auto& cache = Cache();
    auto it = cache.find(typeId);
    if (it != cache.end()) {
        KryMonsterTypeData* t = it->second;
        if (t->m_Rescale != rescale && rescale != -100)
            Vek::Log(Vek::kLogWarning,
                     "MonsterTypeData rescale mismatch (type=%d, loaded rescale=%d, loading rescale = %d, loaded ref "
                     "count = %d)",
                     typeId, t->m_Rescale, rescale, t->GetRefCount());
        return t;
    }
    auto* t = new KryMonsterTypeData(typeId, bossSlots, rescale);
    // This reference belongs to the cache and is released by Purge. The entry is made after the
    // constructor has finished, so Find does not return a half-filled type.
    t->AddRef();
    t->m_Cached = true;
    cache[typeId] = t;
    return t;
}

// Never loads a type; an id that is not cached gives null.
KryMonsterTypeData* KryMonsterTypeData::Find(s16 typeId) {
    auto& cache = Cache();
    auto it = cache.find(typeId);
    return it == cache.end() ? nullptr : it->second;
}

// Empties the cache and drops its references. Returns true if some type is still held elsewhere.
bool KryMonsterTypeData::Purge() {
    Vek::LogScope scope(Vek::kLogInfo, "KryMonsterTypeData::Purge()");
    std::vector<KryMonsterTypeData*> all;
    // The pointers are copied and the map is cleared before the first Release. Otherwise a
    // destructor, which erases its own entry, could change the map during the loop.
    for (auto& [id, t] : Cache()) all.push_back(t);
    Cache().clear();
    bool alive = false;
    for (KryMonsterTypeData* t : all) {
        t->m_Cached = false;
        // Checked before Release, because the object may be gone afterwards. A count above 1 means
        // someone besides the cache holds it.
        if (t->GetRefCount() > 1) alive = true;
        t->Release();
    }
    return alive;
}

u32 KryMonsterTypeData::CachedCount() { return u32(Cache().size()); }

// Recomputes the hearts of cached types for the hero's present level; damage and the other stats
// stay as loaded. The level is told only after all types are up to date.
void KryMonsterTypeData::RefreshHearts(u32 levelsGained) {
    Vek::DataMatrix* table = KryMonsterValues::MonstersTable();
    const u8 heroLevel = KryMonsterValues::HeroLevel();
    for (auto& [id, t] : Cache()) {
        // Ids from 1000 up are left alone, and without a table nothing is recomputed.
        if (id >= 1000 || !table) continue;
        const s32 row = table->GetRow(std::to_string(id), true);
        RowReader cells(table, row, id);
        // If the row is gone, the hp read earlier is kept and no missing cell is reported.
        t->m_HpCell = row < 0 ? t->m_HpCell : cells.Int("hp");
        t->m_Hearts = t->GetHearts(heroLevel, t->m_HpCell);
    }
    KryMonsterLevel::MonsterHeartsUpdated(levelsGained);
}

// A non-zero slot count is what marks a type as a boss, here and in Init.
Vek::DataMatrix* KryMonsterTypeData::GetTable() const {
    return m_BossSlots ? KryMonsterValues::BossesTable() : KryMonsterValues::MonstersTable();
}

// Fills the type from its table row. m_Rescale and m_BossSlots are set first because the heart and
// level-shift methods read them while Init is still running.
void KryMonsterTypeData::Init(s16 typeId, u8 bossSlots, s16 rescale) {
    Vek::Root* root = Vek::Root::Get();
    root->Log(Vek::kLogInfo, "KryMonsterTypeData::Init (%d)", typeId);
    // Matched by the -1 at the end of the method. A return added in between would leave the log
    // indented.
    root->AdjustLogIndent(1);
    m_Rescale = rescale;
    m_BossSlots = bossSlots;
    m_Skills.clear();
    m_TimedSpawnMonsters.clear();
    Vek::DataMatrix* table = bossSlots ? KryMonsterValues::BossesTable() : KryMonsterValues::MonstersTable();
    s32 row = table ? table->GetRow(std::to_string(typeId), true) : -1;
    // An unknown id takes the stats of row 1 but keeps the requested id. If the table itself is
    // missing, the reader turns the whole row into zeros and empty texts.
    if (row < 0) {
        Vek::Log(Vek::kLogError, "Monster with id %d not found, defaulting to monster in row 1", typeId);
        row = 1;
    }
    m_TypeId = typeId;
    m_Row = Clamp<s16>(row);
    RowReader cells(table, row, typeId);

    m_Radius = cells.Float("radius");
    m_AttRad = Clamp<s16>(cells.Int("att_rad"));
    m_TrigRad = Clamp<s16>(cells.Int("trig_rad"));
    m_DetrigRad = Clamp<s16>(cells.Int("detrig_rad"));
    // Damage is held in full integers until it has been scaled; narrowing it to a byte at this
    // point would cut large cells too early. The order must match dmgFields below.
    const s32 dmg[4] = {cells.Int("dmg_min"), cells.Int("dmg_max"), cells.Int("crit_dmg"), cells.Int("poison_dmg")};
    m_Speed = cells.Float("speed");
    m_AttTime = cells.Float("att_time");
    m_AttRestMin = cells.Float("att_rest_min");
    m_AttRestMax = cells.Float("att_rest_max");
    m_HitChance = Clamp<u8>(cells.Int("hit_ch"));
    m_ChanceToBeHit = Clamp<u8>(cells.Int("ch_tb_hit"));
    m_Shield = Clamp<u8>(cells.Int("shield"));
    m_AttReload = Clamp<u8>(cells.Int("att_reload"));
    m_ReloadTime = cells.Float("reload_t");
    m_HpCell = cells.Int("hp");

    u8* dmgFields[4] = {&m_DmgMin, &m_DmgMax, &m_CritDmg, &m_PoisonDmg};
    const GameContext game = KryMonsterValues::CurrentGame();
    if (bossSlots) {
        m_ExpFactor = 1.0f;
        m_Slots = bossSlots;
        m_TypeChange = kChangeNone;
        m_Hearts = Clamp<u16>(m_HpCell);
        s32 c = game.m_PlayerLevelOnStart;
        // In a plain game, with no freeplay level and a quest level of at most 1, the level does
        // not fall below the one that belongs to m_ModBefore.
        if (game.m_FreeplayLevel == 0 && game.m_QuestLevel <= 1)
            c = std::max(c, KryMonsterValues::LevelForMod(game.m_ModBefore));
        // Boss damage cells are percentages of a base that grows with the level. At c = 11 the
        // base is 10 * 1.78 + 10 = 27.8, so a cell of 150 gives 41.7, stored as 41.
        const f32 level = f32(c - 1) * 1.78f + 10.0f;
        for (u32 i = 0; i < 4; ++i) *dmgFields[i] = ClampTrunc<u8>(f32(dmg[i]) / 100.0f * level);
        m_Family = Clamp<u8>(cells.Int("family"));
        // Tested first because the column is optional; reading the interval from an empty cell
        // would be reported as an error.
        if (!cells.IsEmpty("timed_spawn_monst")) {
            m_TimedSpawnInterval = cells.Float("timed_spawn_int");
            for (const std::string& e : SplitList(cells.Text("timed_spawn_monst")))
                m_TimedSpawnMonsters.push_back(std::atoi(e.c_str()));
        }
    } else {
        const bool adjusted = game.m_FreeplayLevel > 0 || game.m_QuestLevel > 1;
        // Has to be read before ComputeHearts, which uses it as part of a cap.
        m_HpSCell = cells.Int("HP_S");
        m_Hearts = ComputeHearts(m_HpCell, KryMonsterValues::HeroLevel());
        // A rescale of -99 or more is itself the reference level. At -100 damage is scaled only in
        // freeplay or from quest level 2 on; otherwise the cells are used as they stand.
        if (rescale >= -99 || (adjusted && rescale == -100)) {
            s32 ref = 0;
            GetLevelShift(&ref);
            // With a player level of 20 and a reference of 10 the factor is 45.6 / 27.8, about
            // 1.64, so a cell of 10 gives 16. The lower limit of 10 keeps the divisor positive for
            // a negative reference level.
            const f32 factor =
                (f32(game.m_PlayerLevelOnStart) * 1.78f + 10.0f) / std::max(f32(ref) * 1.78f + 10.0f, 10.0f);
            for (u32 i = 0; i < 4; ++i) *dmgFields[i] = ClampTrunc<u8>(f32(dmg[i]) * factor);
        } else {
            for (u32 i = 0; i < 4; ++i) *dmgFields[i] = Clamp<u8>(dmg[i]);
        }
        m_ExpFactor = cells.Float("xpc");
        m_Slots = Clamp<u8>(cells.Int("slots"));
        const char* change = cells.Text("ch_cond");
        m_TypeChange = kChangeNone;
        if (*change) {
            if (const KryMonsterName* n = FindName(kTypeChanges, change))
                m_TypeChange = u8(n->m_Value);
            else
                Vek::Log(Vek::kLogError, "Type change condition not recognized, defaulting to none");
        }
        m_Family = 0;
        // Bosses read their family from a cell, other monsters get it from the game by LID.
        // Without a game or an integer LID it stays 0, and since this does not go through the
        // reader, nothing is reported.
        if (KryvaneGame* g = KryMonsterValues::Game()) {
            const s32 lidCol = table ? table->GetCol("LID") : -1;
            if (lidCol >= 0 && table->IsCellOfType(row, lidCol, Vek::DataMatrix::kCellInt))
                m_Family = Clamp<u8>(g->GetMonsterFamilyByLID(table->GetInt(row, lidCol)));
        }
    }

    m_SkillCdMin = cells.Float("skill_cd_min");
    m_SkillCdMax = cells.Float("skill_cd_max");
    m_SkillChance = cells.Float("skill_ch");
    m_WanderChance = cells.Float("wander_ch");
    m_DoubleAttackChance = cells.Float("dbl_att_ch");
    m_CritChance = cells.Float("crit_ch");
    m_CritHitChance = cells.Float("crit_hit_ch");

    m_Tags = 0;
    if (const char* tags = cells.Text("tags"); *tags) {
        const std::vector<std::string> names = SplitList(tags);
        // Follows the position of the current name in the original text, so the log shows the text
        // from the unknown tag onwards. In "fire,ice" it moves from 0 to 5; the minimum stops it
        // at the end after the last name, where there is no comma to skip.
        size_t offset = 0;
        for (const std::string& n : names) {
            if (const KryMonsterName* tag = FindName(kTags, n))
                m_Tags |= tag->m_Value;
            else
                Vek::Log(Vek::kLogError, "Tag %s not recognized", tags + offset);
            offset = std::min(std::strlen(tags), offset + n.size() + 1);
        }
    }
    const char* move = cells.Text("move");
    // An empty cell matches no name either, so it is logged and falls back to simple. The attack
    // type below behaves the same way, with melee as its fallback.
    const KryMonsterName* moveName = FindName(kMoveStyles, move);
    m_MoveStyle = moveName ? u8(moveName->m_Value) : u8(kMoveSimple);
    if (!moveName) Vek::Log(Vek::kLogError, "Move style not recognized, defaulting to simple");
    const char* attack = cells.Text("attack");
    const KryMonsterName* attackName = FindName(kAttackTypes, attack);
    m_AttackType = attackName ? u8(attackName->m_Value) : u8(1);
    if (!attackName) Vek::Log(Vek::kLogError, "Attack type not recognized, defaulting to melee");

    if (const char* skills = cells.Text("skills"); *skills) {
        // Unknown skills are left out and the rest keep their order. A name listed twice is stored
        // twice.
        for (const std::string& n : SplitList(skills)) {
            if (const KryMonsterName* skill = FindName(kSkills, n))
                m_Skills.push_back(u8(skill->m_Value));
            else
                Vek::Log(Vek::kLogError, "Skill %s not recognized", n.c_str());
        }
    }
    // 255 stands for no trigger skill. An empty cell is accepted silently for ordinary monsters.
    m_TriggerSkill = 255;
    if (const char* trigger = cells.Text("on_trigger"); *trigger) {
        if (const KryMonsterName* skill = FindName(kSkills, trigger))
            m_TriggerSkill = u8(skill->m_Value);
        else
            Vek::Log(Vek::kLogError, "Trigger skill not recognized, defaulting to none");
    }
    // A boss must have a trigger skill, so one without a usable entry gets 71, which is do_nothing
    // in kSkills.
    if (bossSlots && m_TriggerSkill == 255) {
        Vek::Log(Vek::kLogError, "Boss without trigger skill");
        m_TriggerSkill = 71;
    }
    m_DeathEvent = 255;
    if (const char* death = cells.Text("on_death"); *death) {
        if (const KryMonsterName* ev = FindName(kDeathEvents, death))
            m_DeathEvent = u8(ev->m_Value);
        else
            Vek::Log(Vek::kLogError, "On Death event not recognized, defaulting to none");
    }

    // Runs after all the stats it scales have been read; a later read would overwrite its changes.
    Mutate();

    // Functions held from an earlier script are let go before another is loaded.
    ReleaseScriptFunctions();
    const char* script = cells.Text("script");
    // A name shorter than four characters, the empty one included, is not loaded.
    if (std::strlen(script) < 4)
        Vek::Log(Vek::kLogWarning, "Bad monster script: %s", script);
    else
        LoadScript(script);

    if (m_SkillChance > 0) {
        // The two limits are read for this check and the log alone; a bad range does not stop the
        // load.
        const s32 lo = cells.Int("skill_min"), hi = cells.Int("skill_max");
        if (lo < 1 || lo > 3 || hi < lo || hi > 3)
            Vek::Log(Vek::kLogError, "Incorrect skill min/max for caster monster");
        // A caster whose skills were all unknown or absent gets a chance of 0, so that no skill is
        // picked from an empty list.
        if (m_Skills.empty()) {
            Vek::Log(Vek::kLogWarning, "No skills! - skills disabled for monster");
            m_SkillChance = 0;
        }
    }
    root->AdjustLogIndent(-1);
}

// Gives hearts as hp minus hero level plus 1, never below 0: hp 12 at hero level 5 gives 8.
// Rescaled types add the level shift, so a shift of 3 makes that 11.
u16 KryMonsterTypeData::ComputeHearts(s32 hp, u8 heroLevel) const {
    const GameContext game = KryMonsterValues::CurrentGame();
    const bool adjusted = game.m_FreeplayLevel > 0 || game.m_QuestLevel > 1;
    if (m_Rescale >= -99 || (adjusted && m_Rescale == -100)) {
        s32 hearts = std::max(0, hp - s32(heroLevel) + 1 + GetLevelShift());
        // At -100 in an adjusted game the result is capped. With an HP_S of 9, quest level 3 and
        // no freeplay, the cap is 9 + 2 = 11.
        if (adjusted && m_Rescale == -100)
            hearts = std::min(hearts, m_HpSCell + std::max(s32(game.m_QuestLevel) - 1, s32(game.m_FreeplayLevel)));
        return Clamp<u16>(hearts);
    }
    return Clamp<u16>(std::max(0, hp - s32(heroLevel) + 1));
}

// A boss's hp cell is already its number of hearts, so the hero level plays no part.
u16 KryMonsterTypeData::GetHearts(u8 heroLevel, s32 hp) const {
    if (m_BossSlots) return Clamp<u16>(hp);
    return ComputeHearts(hp, heroLevel);
}

// Returns how far the player's starting level lies above the reference level, negative if it lies
// below. Init passes outRef to get the reference for its damage factor and ignores the result.
s32 KryMonsterTypeData::GetLevelShift(s32* outRef) const {
    const GameContext game = KryMonsterValues::CurrentGame();
    const s32 ref = m_Rescale >= -99 ? m_Rescale : KryMonsterValues::LevelForMod(game.m_CurrentMod);
    if (outRef) *outRef = ref;
    s32 shift = s32(game.m_PlayerLevelOnStart) - ref;
    if (m_Rescale == -100) {
        // Quest level 3 and freeplay level 2 both count as step 2. Steps 2, 3 and 4 add 1, 2 and
        // 4, other steps add nothing: starting level 20, reference 15 and step 3 give 5 + 2 = 7.
        const s32 m = std::max(s32(game.m_QuestLevel) - 1, s32(game.m_FreeplayLevel));
        if (m == 2) shift += 1;
        if (m == 3) shift += 2;
        if (m == 4) shift += 4;
    }
    return shift;
}

// Picks the id to change into from the ch_type cell, which holds one id or a range such as
// "12,15". The cell is read again at each call, and without a row or text the answer is 0.
s32 KryMonsterTypeData::GetTypeChangeTarget() {
    Vek::DataMatrix* table = KryMonsterValues::MonstersTable();
    const s32 row = table ? table->GetRow(std::to_string(m_TypeId), true) : -1;
    RowReader cells(table, row, m_TypeId);
    const std::string text = cells.Text("ch_type");
    if (text.empty()) {
        Vek::Log(Vek::kLogWarning, "TypeChange string was empty");
        return 0;
    }
    const size_t comma = text.find(',');
    // atoi stops at the comma, so this reads the first id without cutting the text.
    const s32 a = std::atoi(text.c_str());
    if (comma == std::string::npos) return a;
    s32 b = std::atoi(text.c_str() + comma + 1);
    if (b < a) {
        // A reversed range gives its first id; reported once per type.
        if (!m_ChangeRangeReported)
            Vek::Log(Vek::kLogError, "KryMonsterTypeData::GetTypeChangeTarget -> monster %d: range \"%s\" is reversed",
                     m_TypeId, text.c_str());
        m_ChangeRangeReported = true;
        b = a;
    }
    // The + 1 makes the upper id reachable: "4,6" adds 0, 1 or 2 to 4. Since b is never below a
    // here, the bound is at least 1.
    return a + s32(Vek::GetRandomEngine().NextBelow(u32(b - a + 1)));
}

// The case numbers are values from kAttackTypes: melee_fire (3) gives 1, melee_ice (2) gives 2 and
// melee_poison (4) gives 3. A type not listed gives 0, so a new elemental attack needs a case here
// as well as a table row.
u8 KryMonsterTypeData::GetAttackElement() const {
    switch (m_AttackType) {
        case 3:
        case 6:
        case 16:
        case 17:
        case 20:
        case 26:
        case 29: return 1;
        case 2:
        case 7:
        case 15:
        case 22:
        case 23:
        case 24:
        case 30: return 2;
        case 4:
        case 14:
        case 21:
        case 27:
        case 32: return 3;
        default: return 0;
    }
}

// Varies some stats of a type at higher difficulty. It multiplies the fields in place, so it must
// run once per load, on freshly read values.
void KryMonsterTypeData::Mutate() {
    const GameContext game = KryMonsterValues::CurrentGame();
    if (game.m_FreeplayLevel < 2 && game.m_QuestLevel < 3) return;
    // After the check above this is at least 2: quest level 3 and freeplay level 2 both use the
    // first row of kParams, where each main change has a chance of 0.1.
    const s32 c = std::max(s32(game.m_QuestLevel) - 1, s32(game.m_FreeplayLevel));
    struct Params {
        f32 m_Chance, m_UpLo, m_UpHi, m_DownLo, m_DownHi, m_SpeedLo, m_SpeedHi, m_DoubleChance, m_DoubleLo, m_DoubleHi;
    };
    static const Params kParams[3] = {
        {0.1f, 1.05f, 1.15f, 0.85f, 0.95f, 1.05f, 1.15f, 0.0f, 1.0f, 1.0f},
        {0.2f, 1.15f, 1.25f, 0.75f, 0.85f, 1.15f, 1.25f, 0.1f, 0.4f, 0.6f},
        {0.33f, 1.25f, 1.5f, 0.5f, 0.75f, 1.15f, 1.5f, 0.2f, 0.4f, 0.6f},
    };
    // Steps above 4 mutate as step 4.
    const Params& p = kParams[std::clamp(c, 2, 4) - 2];
    // Seeded with the type id alone, so a type is changed in the same way each time it is loaded
    // at the same step.
    Vek::RandomEngine rng{u32(s32(m_TypeId))};
    // Each test draws from the generator, and each factor draws again when its test passes.
    // Adding, removing or moving a test shifts the numbers for all that follow.
    auto test = [&](f32 chance) { return rng.NextFloat01() <= chance; };
    auto factor = [&](f32 lo, f32 hi) { return Vek::WordToFloat(rng.Next(), lo, hi); };
    // At step 2 a passed test multiplies by 1.05 to 1.15, so a hit chance of 80 with a factor of
    // 1.1 becomes about 88. ClampTrunc keeps the result within the byte.
    if (test(p.m_Chance)) m_HitChance = ClampTrunc<u8>(f32(m_HitChance) * factor(p.m_UpLo, p.m_UpHi));
    if (test(p.m_Chance)) m_ChanceToBeHit = ClampTrunc<u8>(f32(m_ChanceToBeHit) * factor(p.m_DownLo, p.m_DownHi));
    if (test(p.m_Chance)) m_Speed *= factor(p.m_SpeedLo, p.m_SpeedHi);
    if (test(p.m_Chance)) {
        m_AttRestMin *= factor(p.m_DownLo, p.m_DownHi);
        m_AttRestMax *= factor(p.m_DownLo, p.m_DownHi);
    }
    if (test(p.m_Chance)) m_AttRad = ClampTrunc<s16>(f32(m_AttRad) * factor(p.m_UpLo, p.m_UpHi));
    if (test(p.m_Chance)) {
        m_SkillCdMin *= factor(p.m_DownLo, p.m_DownHi);
        m_SkillCdMax *= factor(p.m_DownLo, p.m_DownHi);
    }
    // A double attack chance from the table is kept. The test is skipped then, which disturbs no
    // other stat because this is the last draw.
    if (m_DoubleAttackChance <= 0 && test(p.m_DoubleChance)) m_DoubleAttackChance = factor(p.m_DoubleLo, p.m_DoubleHi);
}
