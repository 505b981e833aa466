/*
 * Turns table sources and a line-based balancer source into package entries, and writes an entry
 * only after its content has passed the checks here. BuildGameTable parses the bytes, wraps the
 * table in a Checker and lets CheckTable choose the check by entry name. BuildBalancer feeds its
 * source line by line to a BalancerBuilder, which fills a temporary KryvaneGame that then exports
 * itself. CheckGameTableSet compares two tables read back from the stage, so it has to run after
 * both are written. Most checks go on after a failure and keep the result in a flag, so one run
 * can report several errors.
 */
#include "tools/content/game_data_source.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/script/script_features.h"
#include "engine/core/script/script_manager.h"
#include "engine/graphics/graphics_script_init.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/generation/kry_dung_populator.h"
#include "game/town/kry_town.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <sstream>

namespace VekContent {

namespace {

using Vek::DataMatrix;
using Vek::RefPtr;

// Expands a printf format with one %d into a list of names, both ends included: "crd_magic_ch_%d"
// from -1 to 6 gives eight names, "crd_magic_ch_-1" to "crd_magic_ch_6". When first lies above
// last the list is empty. A name is cut at 127 characters, the room the buffer has beside its
// terminator.
std::vector<std::string> Numbered(const char* format, s32 first, s32 last) {
    std::vector<std::string> out;
    for (s32 n = first; n <= last; ++n) {
        char text[128];
        std::snprintf(text, sizeof text, format, n);
        out.push_back(text);
    }
    return out;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Rows that the readers look up in the globals table and in the dungeon
// globals alike.
std::vector<std::string> SharedGlobalsRows() {
    // GlobalsRows and DungeonGlobalsRows both append this list, so a name added here becomes
    // required in both tables. CheckGameTableSet then demands that the two tables agree on its
    // value.
    std::vector<std::string> rows = {"Player Base Move Speed",
                                     "Player Slow Speed",
                                     "Move Smoothing Speed",
                                     "click_dist_sqr",
                                     "Player Action Time",
                                     "Auto Attack Time",
                                     "fire_tick_time",
                                     "manaburn_tick_time",
                                     "fire_radius",
                                     "fire_player_hp_perc",
                                     "fire_ticks_min",
                                     "fire_ticks_max",
                                     "haste_multiplier",
                                     "monst_slow_time",
                                     "poison_tick_time",
                                     "spear_rng",
                                     "ice_slow_perc_player",
                                     "ice_slow_time_player",
                                     "ice_slow_resist_time_player",
                                     "ice_freeze_resist_time_player",
                                     "slimy_spore_TTL",
                                     "tag_coward_jump_chance",
                                     "tag_coward_jump_dead_dist_max",
                                     "tag_coward_jump_dead_chance",
                                     "tag_coward_range",
                                     "tag_coward_duration_min",
                                     "tag_coward_duration_max",
                                     "tag_keep_distance_chance",
                                     "tag_keep_dist_duration_min",
                                     "tag_keep_dist_duration_max",
                                     "tag_jump_att_chance",
                                     "tag_fire_jump_chance",
                                     "goat_bleat_chance",
                                     "card_webbed_time",
                                     "magic_shield_time_min",
                                     "magic_shield_time_max",
                                     "mnst_min_stoneskin_dec_time",
                                     "mnst_max_stoneskin_dec_time",
                                     "mnst_stoneskin_heal_rate",
                                     "mnst_min_def_dec_time",
                                     "mnst_max_def_dec_time",
                                     "mnst_wander_radius",
                                     "spiderweb_spider_acc",
                                     "disp_time",
                                     "cast_time_non_disp",
                                     "electric_bolt_speed",
                                     "death_rage_immune_span",
                                     "arcane_bolt_speed",
                                     "stun_player_stars",
                                     "melee_arrow_fire_chance",
                                     "melee_arrow_poison_chance",
                                     "arrow_freeze_chance",
                                     "arrow_slow_chance",
                                     "arcane_fire_bolt",
                                     "arcane_ice_bolt_freeze",
                                     "arcane_ice_bolt_slow",
                                     "arcane_poison_bolt",
                                     "reward_to_chest_chance"};
    Append(rows, Numbered("timed_star_timeout_mod_%d", 0, 6));
    // Each entry of kDifficultyMultiplierRows is itself a format with a %d and gives four rows,
    // numbered 0 to 3. Taking the formats from the game's class keeps this check in step with the
    // list declared there.
    for (const char* row : KryvaneGame::kDifficultyMultiplierRows) Append(rows, Numbered(row, 0, 3));
    return rows;
}

// Required in the globals table and in the costs table alike, through GlobalsRows and CostsRows.
// CheckGameTableSet does not compare these two tables, so their prices may differ.
std::vector<std::string> PriceRows() {
    std::vector<std::string> rows = {"runes_fuse_1", "runes_fuse_2", "runes_sell_1",
                                     "runes_sell_2", "runes_sell_3", "card_charge_gold_per"};
    Append(rows, Numbered("slot_%d", 1, 10));
    // Three suffixes times four names make twelve rows, for example "crd_upg_lvl2",
    // "crd_upg_lvl2_magic" and "crd_upg_lvl2_legend".
    for (const char* suffix : {"", "_magic", "_legend"})
        for (const char* row : {"crd_upg_lvl2", "crd_upg_lvl3", "crd_dwn_lvl1", "crd_dwn_lvl2"})
            rows.push_back(std::string(row) + suffix);
    return rows;
}

std::vector<std::string> GlobalsRows() {
    std::vector<std::string> rows = {"g_game_mod_min",
                                     "g_game_mod_max",
                                     "g_level_mod_min",
                                     "g_level_mod_max",
                                     "g_mods_to_path_length",
                                     "g_bonus_gold_threshold",
                                     "g_max_boss_level_start",
                                     "g_max_boss_level_end",
                                     "g_components_per_mod",
                                     "g_max_cards_per_mod",
                                     "g_max_upgrades_per_mod",
                                     "g_boss_split_density",
                                     "g_boss_split_chance",
                                     "g_boss_card_boost",
                                     "drop_card_level_diff",
                                     "runic_lvl2_card_freq",
                                     "runic_lvl3_card_freq",
                                     "xp_boost_min",
                                     "xp_boost_max",
                                     "boss_level_xp",
                                     "poison_bottle_lower_show",
                                     "poison_bottle_upper_show",
                                     "freeplay1_mods",
                                     "freeplay2_mods",
                                     "freeplay3_mods",
                                     "g_current_game_time_ratio",
                                     "g_current_game_time_spill_param",
                                     "bonus_xp_scroll_percent",
                                     "scroll_repos_range",
                                     "sarco_min_min",
                                     "sarco_min_max",
                                     "sarco_max_min",
                                     "sarco_max_max",
                                     "max_reward_stands_per_mod",
                                     "reward_stand_chance",
                                     "reward_stand_fall",
                                     "max_gold_pile_start",
                                     "max_gold_pile_end",
                                     "boss_slot_weight",
                                     "barrel_slot_weight",
                                     "chest_slot_weight",
                                     "reward_density",
                                     "reward_to_boss_chance",
                                     "drop_crap_chance",
                                     "drop_chalice_chance",
                                     "max_crap_per_mod",
                                     "fountain_hp_freq",
                                     "fountain_mana_freq",
                                     "fountain_rejuv_freq",
                                     "mod_score_multiplier",
                                     "badge_score_base",
                                     "achiev_score_base",
                                     "divine_shield_time",
                                     "fountain_refill_time",
                                     "spiderweb_duration_min",
                                     "spiderweb_duration_max",
                                     "spider_web_slot_chance",
                                     "spiderweb_slow_factor"};
    // The numbering starts at -1, so a row labelled "crd_magic_ch_-1" is required too; the same
    // holds for "crd_legend_ch_-1" below.
    Append(rows, Numbered("crd_magic_ch_%d", -1, 6));
    Append(rows, Numbered("crd_legend_ch_%d", -1, 6));
    Append(rows, Numbered("g_game_time_multiplier_%d", 0, 2));
    Append(rows, Numbered("diff_%d_gold_loss", 0, 4));
    Append(rows, SharedGlobalsRows());
    Append(rows, PriceRows());
    return rows;
}

std::vector<std::string> DungeonGlobalsRows() {
    std::vector<std::string> rows = {"special_sarcophagus_mod_interval_min",
                                     "special_sarcophagus_mod_interval_max",
                                     "golem_attack_range",
                                     "golem_max_dist_from_player_fight",
                                     "golem_max_dist_from_player",
                                     "golem_max_dist_from_player_wander",
                                     "golem_move_speed",
                                     "exp_bomb_range"};
    // Cached cells whose m_Globals flag is unset become required rows of the dungeon table. Cells
    // with the flag set are passed over here. The integer cells below follow the same rule, so a
    // cell added to either array is checked without a change in this function.
    for (size_t i = 0; i < KryCachedCells::kFloatRowCount; ++i)
        if (!KryCachedCells::kFloatRows[i].m_Globals) rows.push_back(KryCachedCells::kFloatRows[i].m_Label);
    for (size_t i = 0; i < KryCachedCells::kIntRowCount; ++i)
        if (!KryCachedCells::kIntRows[i].m_Globals) rows.push_back(KryCachedCells::kIntRows[i].m_Label);
    Append(rows, SharedGlobalsRows());
    return rows;
}

std::vector<std::string> CostsRows() {
    std::vector<std::string> rows = {"crd_identify",          "crd_identify_legend", "death_rage_charge_cost",
                                     "cauldron_base_cost",    "cauldron_price_cost", "cauldron_param",
                                     "golden_key_fp_spacing", "golden_key_cost"};
    Append(rows, PriceRows());
    // Two prefixes, four tiers and two endings make sixteen rows, such as
    // "insane_heal_cost_per_heart_fp_2" and "insane_heal_cost_per_heart_fp_2_mul".
    for (const char* prefix : {"insane_heal_cost_per_heart_", "insane_replenish_cost_per_mana_"})
        for (const char* tier : {"base", "fp_2", "fp_3", "fp_4"})
            for (const char* mul : {"", "_mul"}) rows.push_back(std::string(prefix) + tier + mul);
    return rows;
}

// Columns that the monster table and the bosses table must both have. LSID stands here but not
// among the number columns below, because Numbers demands a number in every row while
// CheckMonsters accepts an empty LSID cell.
const std::vector<std::string> kMonsterTypeColumns = {
    "name",      "hier",      "hier_mover", "script",     "hp",        "HP_S",         "xpc",          "radius",
    "att_rad",   "trig_rad",  "detrig_rad", "speed",      "att_time",  "att_rest_min", "att_rest_max", "dmg_min",
    "dmg_max",   "crit_dmg",  "poison_dmg", "hit_ch",     "ch_tb_hit", "crit_ch",      "crit_hit_ch",  "dbl_att_ch",
    "wander_ch", "shield",    "att_reload", "reload_t",   "slots",     "skill_cd_min", "skill_cd_max", "skill_ch",
    "skill_min", "skill_max", "skills",     "on_trigger", "on_death",  "tags",         "move",         "attack",
    "ch_cond",   "ch_type",   "ico",        "spark",      "LID",       "LSID"};
// Cells a monster type reads as numbers.
const std::vector<std::string> kMonsterNumberColumns = {
    "hp",         "HP_S",       "xpc",          "radius",       "att_rad",      "trig_rad",     "detrig_rad",
    "speed",      "att_time",   "att_rest_min", "att_rest_max", "dmg_min",      "dmg_max",      "crit_dmg",
    "poison_dmg", "hit_ch",     "ch_tb_hit",    "crit_ch",      "crit_hit_ch",  "dbl_att_ch",   "wander_ch",
    "shield",     "att_reload", "reload_t",     "slots",        "skill_cd_min", "skill_cd_max", "skill_ch",
    "skill_min",  "skill_max",  "ico",          "spark",        "LID"};

// Reads one parsed table for the checks and reports failures against its entry name. Row 0 is the
// header and column 0 holds the row labels, so data loops start at row 1. Lookups answer -1 for a
// name that is absent, and callers have to rule that out before they use the index.
class Checker {
public:
    Checker(Context& ctx, const VekString& entry, DataMatrix* table) : m_Ctx(ctx), m_Entry(entry), m_Table(table) {}

    // Builds the place from the parts that apply: a negative row leaves out the row, an empty
    // column leaves out the column. A failure at row 5 labelled "spear_rng" reads "<entry>, row
    // spear_rng (5), column Value". Callers assign the result to their flag, so they rely on Error
    // returning false.
    bool Fail(s32 row, const std::string& column, const std::string& what) {
        std::string where = m_Entry;
        if (row >= 0) where += ", row " + RowName(row);
        if (!column.empty()) where += ", column " + column;
        return m_Ctx.Error(where, what);
    }
    // The header row and indices outside the table give just the number, so a report about a row
    // that does not exist reads no cell.
    std::string RowName(s32 row) {
        if (row <= 0 || row >= m_Table->GetRowCount()) return std::to_string(row);
        const char* label = m_Table->IsCellOfType(row, 0, DataMatrix::kCellText) ? m_Table->GetString(row, 0) : "";
        return std::string(label) + " (" + std::to_string(row) + ")";
    }
    // The match is exact, case included, and the first matching header wins. Looking columns up by
    // header lets a table order its columns freely, except where a check demands neighbours.
    s32 Col(const std::string& name) {
        for (s32 c = 0; c < m_Table->GetColCount(); ++c)
            if (m_Table->IsCellOfType(0, c, DataMatrix::kCellText) && name == m_Table->GetString(0, c)) return c;
        return -1;
    }
    // The search starts below the header, so a label equal to the first header cell is not
    // mistaken for a row. When a label occurs twice the first row is the one found, and the second
    // goes unseen by HasRows.
    s32 Row(const std::string& label) {
        for (s32 r = 1; r < m_Table->GetRowCount(); ++r)
            if (m_Table->IsCellOfType(r, 0, DataMatrix::kCellText) && label == m_Table->GetString(r, 0)) return r;
        return -1;
    }
    bool Empty(s32 row, s32 col) { return m_Table->IsCellOfType(row, col, DataMatrix::kCellEmpty); }
    bool IsNumber(s32 row, s32 col) { return m_Table->IsCellOfType(row, col, DataMatrix::kCellFloat); }
    // Number and Int pass the request on without testing the cell's type, whereas Text tests it
    // and gives an empty string for a cell that is not text. Test with IsNumber or Numbers before
    // trusting a value.
    f32 Number(s32 row, s32 col) { return m_Table->GetFloat(row, col); }
    s32 Int(s32 row, s32 col) { return m_Table->GetInt(row, col); }
    std::string Text(s32 row, s32 col) {
        return m_Table->IsCellOfType(row, col, DataMatrix::kCellText) ? m_Table->GetString(row, col) : "";
    }
    s32 Rows() { return m_Table->GetRowCount(); }
    std::string ColName(s32 col) { return Text(0, col); }

    // Reports every missing column instead of stopping at the first. Checks that go on to use
    // column indices return early when this fails, since Col would hand them -1.
    bool HasColumns(const std::vector<std::string>& columns) {
        bool ok = true;
        for (const std::string& c : columns)
            if (Col(c) < 0) ok = Fail(-1, c, "is missing");
        return ok;
    }
    bool HasRows(const std::vector<std::string>& rows) {
        bool ok = true;
        for (const std::string& r : rows)
            if (Row(r) < 0) ok = Fail(-1, "", "row " + r + " is missing");
        return ok;
    }
    // The cells of the columns hold numbers in every row.
    bool Numbers(const std::vector<std::string>& columns) {
        // A column that is absent is skipped here, because HasColumns is the one that reports it;
        // without the skip each row would add a further error for the same cause.
        bool ok = true;
        for (const std::string& name : columns) {
            const s32 c = Col(name);
            if (c < 0) continue;
            for (s32 r = 1; r < Rows(); ++r)
                if (!IsNumber(r, c)) ok = Fail(r, name, "'" + Text(r, c) + "' is no number");
        }
        return ok;
    }

    // The context and the table are borrowed, so both must outlive the checker. BuildGameTable and
    // CheckGameTableSet keep the table in a RefPtr for that time.
    Context& m_Ctx;
    VekString m_Entry;
    DataMatrix* m_Table;
};

// Pairs of rows that differ in their last "min" and "max" word: 0 < min < max.
bool CheckMinMaxPairs(Checker& k) {
    // Labels are split at "_" and the last word equal to "min" is swapped for "max" to find the
    // partner. "sarco_min_min" is thus held against "sarco_min_max", and "sarco_min_max" against
    // "sarco_max_max". "mnst_min_def_dec_time" shows that the word may stand in the middle.
    bool ok = true;
    const s32 value = k.Col("Value");
    for (s32 r = 1; r < k.Rows(); ++r) {
        const std::string label = k.Text(r, 0);
        std::vector<std::string> words;
        std::stringstream in(label);
        for (std::string w; std::getline(in, w, '_');) words.push_back(w);
        s32 last = -1;
        for (s32 i = 0; i < s32(words.size()); ++i)
            if (words[i] == "min") last = i;
        // Rows without a "min" word are not the lower half of a pair. A "min" row whose partner is
        // absent is passed over as well; if the partner is a required row, HasRows reports it.
        if (last < 0) continue;
        words[last] = "max";
        std::string partner;
        for (size_t i = 0; i < words.size(); ++i) partner += (i ? "_" : "") + words[i];
        const s32 p = k.Row(partner);
        if (p < 0) continue;
        // The comparisons are written negated so that a value that is not a number in the
        // floating-point sense fails too. Zero fails, and so do equal bounds: 2 and 2 is rejected,
        // 2 and 3 passes.
        const f32 lo = k.Number(r, value), hi = k.Number(p, value);
        if (!(lo > 0.0f) || !(hi > 0.0f))
            ok = k.Fail(r, "Value", "and " + partner + " must both be above 0");
        else if (!(lo < hi))
            ok = k.Fail(r, "Value", "must be below " + partner);
    }
    return ok;
}

// Shared by the three globals tables, which differ just in the rows they must hold.
bool CheckGlobals(Checker& k, const std::vector<std::string>& rows) {
    bool ok = k.HasColumns({"Value"}) && k.Numbers({"Value"});
    // The &= evaluates HasRows even when the column check has failed, so missing rows are listed
    // in the same run.
    ok &= k.HasRows(rows);
    return CheckMinMaxPairs(k) && ok;
}

bool CheckExperience(Checker& k) {
    // The count includes the header, so 51 rows are the 50 levels. The column test below then
    // makes sure that columns 0 to 2 exist, because this check addresses them by position and not
    // by header.
    if (k.Rows() != 51) return k.Fail(-1, "", "holds " + std::to_string(k.Rows() - 1) + " levels, not 50");
    if (k.m_Table->GetColCount() < 3) return k.Fail(-1, "", "needs the columns level, experience and mod");
    bool ok = true;
    for (s32 r = 1; r < k.Rows(); ++r) {
        for (s32 c = 0; c < 3; ++c)
            if (!k.IsNumber(r, c)) ok = k.Fail(r, k.ColName(c), "'" + k.Text(r, c) + "' is no number");
        // The flag is not set back, so after the first failure the remaining rows are tested for
        // numbers alone. The comparisons with row r - 1 below therefore run just when all rows
        // before have passed, and one bad cell does not set off a chain of follow-up errors.
        if (!ok) continue;
        if (k.Int(r, 0) != r) ok = k.Fail(r, k.ColName(0), "must be level " + std::to_string(r));
        if (r == 1 && (k.Int(r, 1) != 0 || k.Number(r, 2) != 0.0f))
            ok = k.Fail(r, k.ColName(1), "level 1 begins at 0 experience and mod 0");
        // The rise is strict: experience of 0, 100, 100 fails at level 3. The same rule holds for
        // the mod column.
        if (r > 1 && !(k.Int(r, 1) > k.Int(r - 1, 1))) ok = k.Fail(r, k.ColName(1), "does not rise");
        if (r > 1 && !(k.Number(r, 2) > k.Number(r - 1, 2))) ok = k.Fail(r, k.ColName(2), "does not rise");
    }
    return ok;
}

bool CheckGossips(Checker& k) {
    bool ok = k.HasColumns({"id", "char_id", "txt", "title", "audio", "image", "image_alpha", "mst_family", "icon"});
    if (!ok) return false;
    // Rows() includes the header, so 33 gossips need 34 rows.
    if (k.Rows() - 1 < 33)
        return k.Fail(-1, "", "holds " + std::to_string(k.Rows() - 1) + " gossips, at least 33 needed");
    ok = k.Numbers({"id", "char_id", "image_alpha", "mst_family", "icon"});
    const s32 id = k.Col("id"), teller = k.Col("char_id"), family = k.Col("mst_family");
    // The loop ends after the first row with a failure, though all three tests of that row still
    // report. Ids count from 0 while rows count from 1, so row 1 must hold gossip 0 and row 34
    // gossip 33.
    for (s32 r = 1; ok && r < k.Rows(); ++r) {
        if (k.Int(r, id) != r - 1) ok = k.Fail(r, "id", "must be the gossip's number " + std::to_string(r - 1));
        if (k.Int(r, teller) < 0 || k.Int(r, teller) > 3) ok = k.Fail(r, "char_id", "names no town character 0..3");
        if (k.Int(r, family) < 0 || k.Int(r, family) > 8) ok = k.Fail(r, "mst_family", "names no monster family");
    }
    return ok;
}

// Card ids the game's code keys behaviour on: the class the card of the id
// must be (of that class itself, or only of its kind).
struct BoundCard {
    u8 m_Id;
    const char* m_Class;
    bool m_Exact;
};
// Several ids may share a class: KryBombCard is bound to 53, 58 and 60. Entries with false accept
// a derived class as well, as card 18 does for KryArtifactCard. Ids left out, such as 3 and 11,
// carry no binding, though CheckCards still wants a card class in their rows.
constexpr BoundCard kBoundCards[] = {
    {0, "KryPotionCard", true},          {1, "KryPotionCard", true},
    {2, "KryBootsCard", true},           {4, "KryTownPortalCard", true},
    {5, "KryAntidoteCard", true},        {6, "KryEOTArtifactCard", true},
    {7, "KryPotionCard", true},          {8, "KryEOTArtifactCard", true},
    {9, "KryHealSpellCard", true},       {10, "KryPotionCard", true},
    {13, "KryDemonicRingCard", true},    {14, "KryCorruptedRingCard", true},
    {16, "KrySpecialArrowCard", true},   {17, "KryKnockCard", true},
    {18, "KryArtifactCard", false},      {19, "KryFearCard", true},
    {20, "KryQuiverCard", true},         {21, "KrySpecialArrowCard", true},
    {22, "KryJumpCard", true},           {23, "KryArrowRainCard", true},
    {25, "KryIntuitionCard", true},      {26, "KrySpecialArrowCard", true},
    {27, "KryDecoyCard", true},          {28, "KryFrozenSpearCard", true},
    {29, "KrySpecialArrowCard", true},   {32, "KryStaffOfLightning", true},
    {33, "KryIceAndFireBoltCard", true}, {34, "KryTeleportCard", true},
    {36, "KryBookOfFireCard", true},     {37, "KryHourGlassCard", true},
    {38, "KryManaShieldCard", true},     {39, "KryGolemCard", true},
    {40, "KryIceAndFireBoltCard", true}, {41, "KryMassDispellCard", true},
    {42, "KryMeteorCard", true},         {43, "KryMagicRobeCard", true},
    {44, "KryLightningCard", true},      {45, "KryBookOfIceCard", true},
    {46, "KryHolyBoltCard", true},       {47, "KryColdNovaCard", true},
    {48, "KryMightyBlowCard", true},     {49, "KryBloodyArmorCard", true},
    {50, "KryShadowSwordCard", true},    {51, "KryThrowCard", true},
    {52, "KryChargeCard", true},         {53, "KryBombCard", true},
    {54, "KryBurningAxeCard", true},     {55, "KrySkeletonBeltCard", true},
    {56, "KryClusterCard", true},        {57, "KryHelmetCard", true},
    {58, "KryBombCard", true},           {59, "KryDisarmorCard", true},
    {60, "KryBombCard", true},           {61, "KrySwordStormCard", true},
    {62, "KryFrozenFlailCard", true},    {63, "KryArtifactCard", false},
    {64, "KryInvisibilityPotion", true}, {65, "KrySpellCard", false},
    {66, "KrySpeedCard", true},          {69, "KryCurseCard", true},
    {70, "KryChaoticTiara", true},       {72, "KryTrapCard", true},
    {73, "KryBarrageCard", true},        {74, "KryFanCard", true},
    {75, "KryIceBlastCard", true},       {76, "KryRelicRageCard", true},
    {77, "KryWhetstoneCard", true},      {78, "KryClaymoreCard", true},
    {79, "KryRabbitCard", true},         {80, "KryElectricHelmetCard", true},
};
// Classes a row may name beside the ids bound to them.
bool ClassOpenToOtherRows(const std::string& cls) {
    // Without this exception a class such as KryPotionCard, bound to cards 0, 1, 7 and 10, would
    // be refused at any other row. Classes that are not in kBoundCards need no entry here, since
    // the search for their home finds nothing and the row passes.
    return cls == "KryArtifactCard" || cls == "KryEOTArtifactCard" || cls == "KryItemCard" || cls == "KryPotionCard" ||
           cls == "KrySpellCard" || cls == "KryTrapCard";
}
// The heroes' signature cards, shown by the new-character window: each
// must be one a hero of that class (Klasa = class + 1) holds.
struct SignatureCards {
    s32 m_Klasa;
    const char* m_Hero;
    u8 m_Ids[3];
};
constexpr SignatureCards kSignatureCards[] = {
    {1, "warrior", {50, 53, 48}}, {2, "rogue", {21, 31, 27}}, {3, "mage", {45, 37, 39}}};

// Each bound id holds its class, and a class bound to ids stands at no
// other row; a failure names the row.
bool CheckBoundCards(Checker& k) {
    bool ok = true;
    const s32 cls = k.Col("Class"), klasa = k.Col("Klasa");
    // Collects, for each bound class, the ids it belongs to as text for the message; KryBombCard
    // gets "53, 58, 60". The second loop also uses the keys to tell bound classes from free ones.
    std::map<std::string, std::string> homes;
    for (const BoundCard& b : kBoundCards) {
        std::string& home = homes[b.m_Class];
        home += (home.empty() ? "" : ", ") + std::to_string(b.m_Id);
    }
    for (const BoundCard& b : kBoundCards) {
        // Card ids start at 0 and the header takes row 0, so card 53 lies in row 54. CheckCards
        // enforces this numbering, and a table too short for the id is reported without reading
        // past its end.
        const s32 r = b.m_Id + 1;
        if (r >= k.Rows()) {
            ok = k.Fail(-1, "", "card " + std::to_string(b.m_Id) + " (a " + b.m_Class + ") is missing");
            continue;
        }
        const std::string held = k.Text(r, cls);
        const Vek::Class* c = Vek::Class::FindClassQuietly(held.c_str());
        const Vek::Class* want = Vek::Class::FindClassQuietly(b.m_Class);
        // An exact binding compares the class name as written. A loose one needs both classes to
        // be registered and the held one to derive from the wanted one, so a misspelt name fails
        // here as well.
        if (b.m_Exact ? held != b.m_Class : !(c && want && c->IsKindOf(want)))
            ok = k.Fail(r, "Class", std::string("card ") + std::to_string(b.m_Id) + " must be a " + b.m_Class);
    }
    for (s32 r = 1; r < k.Rows(); ++r) {
        const std::string held = k.Text(r, cls);
        auto home = homes.find(held);
        if (home == homes.end() || ClassOpenToOtherRows(held)) continue;
        bool bound = false;
        // The id and the class must match in the same entry. KryBombCard at row 54 is card 53 and
        // passes; at row 13, card 12, it fails with "belongs at card 53, 58, 60".
        for (const BoundCard& b : kBoundCards) bound = bound || (b.m_Id + 1 == r && held == b.m_Class);
        if (!bound) ok = k.Fail(r, "Class", held + " belongs at card " + home->second);
    }
    for (const SignatureCards& s : kSignatureCards)
        for (u8 id : s.m_Ids) {
            // Card 50 of the warrior lies in row 51, whose Klasa must be 0, open to all classes,
            // or 1. A card past the end of the table is skipped here; the bound-card loop above
            // reports missing ids that are bound.
            const s32 r = id + 1;
            if (r < k.Rows() && k.Int(r, klasa) != 0 && k.Int(r, klasa) != s.m_Klasa)
                ok = k.Fail(r, "Klasa",
                            std::string("card ") + std::to_string(id) + " is a signature card of the " + s.m_Hero +
                                ": must be 0 or " + std::to_string(s.m_Klasa));
        }
    return ok;
}

bool CheckCards(Checker& k) {
    bool ok = k.HasColumns({"Class",    "Name",     "Klasa",    "Req",        "CSpr",      "CMSprite",  "DSpr",
                            "L1 Coold", "L2 Coold", "L3 Coold", "L1 Effect",  "L2 Effect", "L3 Effect", "L1 Cost",
                            "L2 Cost",  "L3 Cost",  "targeted", "cast_mover", "Drop",      "var0",      "var1",
                            "var2",     "var3",     "legends",  "lvl2_upg",   "lvl3_upg"});
    // The rest uses the column indices without testing them, so a missing column ends the check
    // here.
    if (!ok) return false;
    ok = k.Numbers({"Klasa", "Req", "CSpr", "CMSprite", "DSpr", "L1 Coold", "L2 Coold", "L3 Coold", "L1 Effect",
                    "L2 Effect", "L3 Effect", "L1 Cost", "L2 Cost", "L3 Cost", "Drop", "var0", "var1", "var2", "var3"});
    // The other columns may stand in any order because they are found by header. Just these four
    // must follow one another, var1 directly after var0 and so on.
    if (k.Col("var1") != k.Col("var0") + 1 || k.Col("var2") != k.Col("var0") + 2 || k.Col("var3") != k.Col("var0") + 3)
        ok = k.Fail(-1, "var0", "var0 to var3 must be adjacent");
    // The character creates cards for the ids 0, 1, ... up to row 82.
    if (k.Rows() - 1 > 82) ok = k.Fail(k.Rows() - 1, "", "lies past row 82, where the card ids end");
    const s32 klasa = k.Col("Klasa"), cls = k.Col("Class"), legends = k.Col("legends");
    const Vek::Class* card = Vek::Class::FindClassQuietly("KryCard");
    const Vek::Class* param = Vek::Class::FindClassQuietly("KryCardBaseParam");
    for (s32 r = 1; r < k.Rows(); ++r) {
        // Row r must be labelled r - 1. CheckBoundCards depends on it, since it turns an id into a
        // row by adding 1 and does not look at the label.
        if (k.Text(r, 0) != std::to_string(r - 1)) ok = k.Fail(r, "", "card ids must run from 0 without gaps");
        if (k.Int(r, klasa) < 0 || k.Int(r, klasa) > 3) ok = k.Fail(r, "Klasa", "must be 0 (all) or a class + 1");
        // The character makes each card by the class its row names.
        const Vek::Class* c = Vek::Class::FindClassQuietly(k.Text(r, cls).c_str());
        // An unknown name, a class outside KryCard and an abstract class, which cannot be created,
        // are all refused. If KryCard itself is not registered, card is null and each row fails.
        if (!c || !card || !c->IsKindOf(card) || c->IsAbstract())
            ok = k.Fail(r, "Class", "names no card class that makes a card");
        // Legends: parameter classes, each with an optional "-" and its number.
        std::stringstream entries(k.Text(r, legends));
        // Entries are separated by commas and an empty cell yields none, so a card without legends
        // passes. Blanks are not trimmed: in "A, B" the second name looked up begins with a blank.
        for (std::string entry; std::getline(entries, entry, ',');) {
            const size_t dash = entry.find('-');
            const Vek::Class* p = Vek::Class::FindClassQuietly(entry.substr(0, dash).c_str());
            // The text after the first dash is the number, and without a dash it counts as "0".
            // "Name-12" gives "12" and passes if the class does. "Name-" leaves an empty number
            // and "Name--1" leaves "-1", and both fail because only digits are accepted.
            const std::string number = dash == std::string::npos ? "0" : entry.substr(dash + 1);
            if (!p || !param || !p->IsKindOf(param) || p->IsAbstract() || number.empty() ||
                number.find_first_not_of("0123456789") != std::string::npos)
                ok = k.Fail(r, "legends", "\"" + entry + "\" names no legend parameter");
        }
        // Only the letters are checked, not their count or order: an empty cell and a repeated
        // letter such as "ssm" both pass.
        for (const char* column : {"lvl2_upg", "lvl3_upg"})
            if (k.Text(r, k.Col(column)).find_first_not_of("smldta") != std::string::npos)
                ok = k.Fail(r, column, "holds a letter that is no rune (s, m, l, d, t, a)");
        // The rings of life and mana give a point at each of their intervals.
        if (k.Text(r, cls) == "KryEOTArtifactCard")
            for (const char* column : {"var0", "var1", "var2"})
                if (!(k.Number(r, k.Col(column)) > 0)) ok = k.Fail(r, column, "an interval must be above 0");
    }
    // CheckBoundCards stands on the left of the && so that it runs and reports even when the rows
    // above have already failed.
    return CheckBoundCards(k) && ok;
}

// Checks what monsters and boss stages have in common. CheckMonsters and CheckBosses call it after
// testing some columns of their own, and bosses adds the demand for a trigger skill in each row.
bool CheckMonsterTypes(Checker& k, bool bosses) {
    bool ok = k.HasColumns(kMonsterTypeColumns);
    if (!ok) return false;
    ok = k.Numbers(kMonsterNumberColumns);
    const s32 script = k.Col("script");
    for (s32 r = 1; r < k.Rows(); ++r) {
        if (!k.IsNumber(r, 0)) ok = k.Fail(r, "", "the label must be the type id");
        // Anything shorter than four characters counts as no script, the empty cell included.
        if (k.Text(r, script).size() < 4) ok = k.Fail(r, "script", "names no monster script");
        if (bosses && k.Text(r, k.Col("on_trigger")).empty())
            ok = k.Fail(r, "on_trigger", "a boss stage needs a trigger skill");
    }
    return ok;
}

bool CheckMonsters(Checker& k) {
    // The three tests run in order and stop at the first that fails. With the return below, this
    // makes sure that the ordering checks compare numeric ID and LID cells that exist.
    bool ok = k.HasColumns({"ID"}) && CheckMonsterTypes(k, false) && k.Numbers({"ID"});
    if (!ok) return false;
    const s32 id = k.Col("ID"), lid = k.Col("LID"), lsid = k.Col("LSID");
    bool has401 = false;
    for (s32 r = 1; r < k.Rows(); ++r) {
        if (k.Int(r, 0) != k.Int(r, id)) ok = k.Fail(r, "ID", "must equal the row's type");
        if (k.Int(r, id) == 401) has401 = true;
        // The family is the id divided by 100 without remainder: 401 and 412 are family 4, 399 is
        // family 3. Inside a family the order is free, so 405 may stand before 401, but 399 after
        // 401 fails.
        if (r > 1 && k.Int(r, id) / 100 < k.Int(r - 1, id) / 100)
            ok = k.Fail(r, "ID", "lies in a lower family than the row before: the table must be sorted by family");
        // Unlike the family order, LID must rise strictly, so two rows with the same LID fail.
        if (r > 1 && !(k.Int(r, lid) > k.Int(r - 1, lid))) ok = k.Fail(r, "LID", "must rise from row to row");
        // An empty cell is allowed and skipped. Otherwise the type shown must share the hundreds
        // with the row's ID: 412 fits a row with ID 401, 512 does not.
        if (!k.Empty(r, lsid) && k.Int(r, lsid) / 100 != k.Int(r, id) / 100)
            ok = k.Fail(r, "LSID", "must show a type of the same family");
    }
    if (!has401) ok = k.Fail(-1, "ID", "type 401, the monster every failed boss becomes, is missing");
    return ok;
}

bool CheckBosses(Checker& k) {
    bool ok = k.HasColumns({"BID", "ID", "type", "mod_min", "mod_max", "stw", "order", "family", "jingle",
                            "timed_spawn_monst", "timed_spawn_int"}) &&
              CheckMonsterTypes(k, true) && k.Numbers({"BID", "type", "mod_min", "mod_max", "stw", "order", "family"});
    if (!ok) return false;
    const s32 bid = k.Col("BID"), kind = k.Col("type"), order = k.Col("order"), spawns = k.Col("timed_spawn_monst");
    std::map<s32, std::pair<bool, bool>> bosses;  // id -> (ordered, has a plain stage)
    for (s32 r = 1; r < k.Rows(); ++r) {
        // Stage ids share the type cache with the monsters, which lie below 1000.
        if (k.Int(r, 0) < 1000) ok = k.Fail(r, "", "stage ids start at 1000");
        // An order of 0 or more makes a stage ordered, a negative one leaves it unordered.
        const bool ordered = k.Int(r, order) >= 0;
        // The first row of a boss records whether it is ordered, and later rows with the same BID
        // are held against that. If boss 2 has a stage of order 0 and then one of order -1, the
        // second row fails. Its rows need not be adjacent.
        auto [it, added] = bosses.try_emplace(k.Int(r, bid), ordered, false);
        if (!added && it->second.first != ordered) ok = k.Fail(r, "order", "the boss has ordered and unordered stages");
        // Type 0 is the plain stage that every boss needs, type 1 the timed stage that must name
        // what it spawns. The plain stage may come in any row, so its absence can be judged only
        // after the loop.
        if (k.Int(r, kind) == 0) it->second.second = true;
        if (k.Int(r, kind) == 1 && k.Text(r, spawns).empty())
            ok = k.Fail(r, "timed_spawn_monst", "a timed stage spawns nothing");
    }
    for (auto& [id, info] : bosses)
        if (!info.second) ok = k.Fail(-1, "type", "boss " + std::to_string(id) + " has no plain stage");
    if (!bosses.count(1)) ok = k.Fail(-1, "BID", "boss 1, the picker's fallback, is missing");
    return ok;
}

bool CheckSkills(Checker& k) {
    bool ok = k.HasColumns({"Cast Time", "Spr", "var0", "var1", "var2", "var3"}) &&
              k.Numbers({"Cast Time", "Spr", "var0", "var1", "var2", "var3"});
    // The number of skills is exact: with the header the table has 82 rows, and one skill more
    // fails as one fewer does.
    if (k.Rows() - 1 != 81) ok = k.Fail(-1, "", "holds " + std::to_string(k.Rows() - 1) + " skills, not 81");
    if (k.Col("var3") != k.Col("var0") + 3) ok = k.Fail(-1, "var0", "var0 to var3 must be adjacent");
    return ok;
}

bool CheckQuests(Checker& k) {
    // Three quest types times four suffixes and the fireball row make thirteen required rows, from
    // "0_exp" to "2_min_recomend_lvl".
    std::vector<std::string> rows = {"cook_fireball_dmg"};
    for (s32 t = 0; t < 3; ++t)
        for (const char* suffix : {"_exp", "_gold", "_path", "_min_recomend_lvl"})
            rows.push_back(std::to_string(t) + suffix);
    bool ok = k.HasRows(rows);
    // Six columns are the label and five quest levels. More columns are accepted, but their cells
    // must be numbers too, as the loop below runs over all columns after the label.
    if (k.m_Table->GetColCount() < 6) ok = k.Fail(-1, "", "needs one column per quest level 1 to 5");
    for (s32 r = 1; r < k.Rows(); ++r)
        for (s32 c = 1; c < k.m_Table->GetColCount(); ++c)
            if (!k.IsNumber(r, c)) ok = k.Fail(r, k.ColName(c), "'" + k.Text(r, c) + "' is no number");
    return ok;
}

bool CheckModTimes(Checker& k) {
    bool ok = k.HasColumns({"Mod", "0", "1", "2", "3", "4"}) && k.Numbers({"Mod", "0", "1", "2", "3", "4"});
    if (!ok) return false;
    const s32 mod = k.Col("Mod");
    // Starts at row 2 because the first data row has none before it. Equal mods in neighbouring
    // rows fail, since the rise must be strict.
    for (s32 r = 2; r < k.Rows(); ++r)
        if (!(k.Number(r, mod) > k.Number(r - 1, mod))) ok = k.Fail(r, "Mod", "does not rise");
    return ok;
}

bool CheckScrolls(Checker& k) {
    const std::vector<std::string> columns = {"lm_min", "lm_max", "mm_min", "mm_max", "em_min", "em_max"};
    bool ok = k.HasColumns(columns) && k.Numbers(columns);
    // A character of the class with the fewest hit points places 45 health scrolls.
    if (k.Rows() - 1 < 45) ok = k.Fail(-1, "", "holds " + std::to_string(k.Rows() - 1) + " rows, at least 45 needed");
    if (!ok) return false;
    // The list holds its columns as pairs of lower and upper bound, and the step of 2 depends on
    // that order. A new pair must keep the lower bound first. Equal bounds fail.
    for (s32 r = 1; r < k.Rows(); ++r)
        for (size_t c = 0; c < columns.size(); c += 2)
            if (!(k.Number(r, k.Col(columns[c])) < k.Number(r, k.Col(columns[c + 1]))))
                ok = k.Fail(r, columns[c], "must be below " + columns[c + 1]);
    return ok;
}

bool CheckFreeplay(Checker& k) {
    // These names also stand in the lists for the main globals table, so both tables carry the
    // rows. No check here compares their values between the two.
    std::vector<std::string> rows = {"freeplay1_mods",
                                     "freeplay2_mods",
                                     "freeplay3_mods",
                                     "melee_arrow_fire_chance",
                                     "melee_arrow_poison_chance",
                                     "arrow_freeze_chance",
                                     "arrow_slow_chance",
                                     "arcane_fire_bolt",
                                     "arcane_ice_bolt_freeze",
                                     "arcane_ice_bolt_slow",
                                     "arcane_poison_bolt"};
    Append(rows, Numbered("game_time_%d", 0, 4));
    bool ok = k.HasColumns({"Value"}) && k.HasRows(rows);
    // One column per freeplay level 1..4 after the labels.
    if (k.m_Table->GetColCount() < 5) ok = k.Fail(-1, "", "needs one column per freeplay level 1 to 4");
    for (s32 r = 1; r < k.Rows(); ++r)
        for (s32 c = 1; c < k.m_Table->GetColCount(); ++c)
            if (!k.IsNumber(r, c)) ok = k.Fail(r, k.ColName(c), "'" + k.Text(r, c) + "' is no number");
    return ok;
}

bool CheckLegends(Checker& k) {
    return k.HasColumns({"Sprite", "EquipSound", "Name", "ParticleEffect", "Params"}) && k.Numbers({"Sprite"});
}

// Influence lists: whole numbers separated by blanks.
bool CheckCommands(Checker& k, const std::vector<std::string>& rows, const std::vector<std::string>& numbers,
                   const std::vector<std::string>& lists) {
    // A cell of a numbers column holds a single number, while a cell of a lists column holds one
    // or more whole numbers. Both kinds of column must exist, so the two lists are joined for
    // HasColumns.
    std::vector<std::string> columns = numbers;
    Append(columns, lists);
    bool ok = k.HasRows(rows) && k.HasColumns(columns) && k.Numbers(numbers);
    for (const std::string& name : lists) {
        const s32 c = k.Col(name);
        if (c < 0) continue;
        for (s32 r = 1; r < k.Rows(); ++r) {
            // The cell is split at blanks: "10 20 30" gives three values, and in "10 x" the word x
            // is reported. Any number of values from one up passes, while a blank cell leaves the
            // count at 0 and fails.
            std::istringstream in(k.Text(r, c));
            s32 count = 0;
            for (std::string word; in >> word; ++count)
                if (s32 v = 0; !ParseInt(word, v)) ok = k.Fail(r, name, "'" + word + "' is no whole number");
            if (count == 0) ok = k.Fail(r, name, "holds no values");
        }
    }
    return ok;
}

// Chooses the check by the exact entry name, backslashes included. A name that is not listed is an
// error, so a new table needs its line here before BuildGameTable will write it.
bool CheckTable(Checker& k) {
    const VekString& e = k.m_Entry;
    if (e == "data\\kryvane_globals.csv") return CheckGlobals(k, GlobalsRows());
    if (e == "data\\kryvane_globals_dungeon.csv") return CheckGlobals(k, DungeonGlobalsRows());
    if (e == "data\\kryvane_globals_costs.csv") return CheckGlobals(k, CostsRows());
    if (e == "data\\kryvane_monsters.csv") return CheckMonsters(k);
    if (e == "data\\kryvane_mana_life_exp_scrolls.csv") return CheckScrolls(k);
    if (e == "data\\kryvane_exp.csv") return CheckExperience(k);
    if (e == "data\\kryvane_gossip.csv") return CheckGossips(k);
    if (e == "data\\kryvane_cards.csv") return CheckCards(k);
    if (e == "data\\kryvane_globals_freeplay.csv") return CheckFreeplay(k);
    if (e == "data\\kryvane_skills.csv") return CheckSkills(k);
    if (e == "data\\kryvane_bosses.csv") return CheckBosses(k);
    if (e == "data\\kryvane_quests.csv") return CheckQuests(k);
    if (e == "data\\kryvane_mod_times.csv") return CheckModTimes(k);
    if (e == "data\\kryvane_legends.csv") return CheckLegends(k);
    if (e == "data\\network_basic_commands.csv")
        return CheckCommands(k, {"+heal", "+hit", "+drop", "-spawn", "-card", "-steal"},
                             {"initial_chance", "chance_after_cooldown"},
                             {"chance_drop_after_use", "chance_raise_per_minute", "cooldown_in_seconds"});
    if (e == "data\\network_special_commands.csv")
        return CheckCommands(k,
                             {"+stun", "+freeze", "+throw", "+deathrage", "+godmode", "+prize", "-mouse", "-poison",
                              "-throw", "-boss", "-stun", "-freeze", "-burn", "-icetrap"},
                             {}, {"chance_raise_per_minute", "duration_in_seconds", "cooldown_in_seconds"}) &&
               k.HasColumns({"variant"});
    return k.m_Ctx.Error(e, "is no table of the game");
}

// Loads the table from memory through a VectorFile that holds a copy of the bytes. It judges
// nothing itself: a caller that needs records of equal length has to ask IsMalformed, as
// BuildGameTable does.
RefPtr<DataMatrix> ParseTable(const std::string& bytes, const VekString& entry) {
    RefPtr<DataMatrix> table(new DataMatrix(entry));
    RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    table->Load(file.Get());
    return table;
}

// ---- the balancer -------------------------------------------------------------


bool ParseCurve(const std::vector<std::string>& tokens, size_t first, Kry::PointCurve& curve) {
    // Reads "X,Y" tokens from index first on, which lets callers skip the keyword. X must rise
    // strictly and two points are the least: "0,1 10,5" passes, "10,5 10,6" and a single point
    // fail. The curve is emptied first and filled as tokens are read, so after a failure it may
    // hold some of the points.
    curve.clear();
    for (size_t i = first; i < tokens.size(); ++i) {
        const size_t comma = tokens[i].find(',');
        f32 x = 0, y = 0;
        if (comma == std::string::npos || !ParseFloat(tokens[i].substr(0, comma), x) ||
            !ParseFloat(tokens[i].substr(comma + 1), y))
            return false;
        if (!curve.empty() && !(x > curve.back().m_X)) return false;
        curve.emplace_back(x, y);
    }
    return curve.size() >= 2;
}

// Builds the balancer's object tree one statement at a time. The members remember the open
// tileset, path and group, which decide where the next object goes, and the last object made,
// which "set" changes. They are plain pointers: the objects stay alive through the tree they were
// inserted into, so insertion must come before the local RefPtr ends.
class BalancerBuilder {
public:
    BalancerBuilder(Context& ctx, const std::string& source, KryvaneGame* game)
        : m_Ctx(ctx), m_Source(source), m_Game(game) {}

    bool Line(const SourceLine& line) {
        // The line must hold at least one token, because t[0] is read without a test. Each failing
        // statement returns false with its place in the source.
        const std::vector<std::string>& t = line.m_Tokens;
        const std::string where = Where(m_Source, line);
        const std::string& kind = t[0];
        // These are the curves of the game itself and are accepted just before the first tileset.
        // Later the same words fall through to the unknown-statement error. The plain word "curve"
        // is too short to match and is handled further down for monsters.
        if (kind.size() > 6 && kind.compare(kind.size() - 6, 6, "_curve") == 0 && m_Tileset == nullptr) {
            Kry::PointCurve* curve = kind == "gold_curve"      ? &m_Game->m_GoldCurve
                                     : kind == "cards_curve"   ? &m_Game->m_CardsCurve
                                     : kind == "upgrade_curve" ? &m_Game->m_UpgradeCurve
                                     : kind == "boss_curve"    ? &m_Game->m_BossCurve
                                                               : nullptr;
            if (!curve) return m_Ctx.Error(where, "no curve of the balancer is called " + kind);
            return ParseCurve(t, 1, *curve) || m_Ctx.Error(where, "a curve needs two or more points X,Y of rising X");
        }
        if (kind == "set") {
            if (t.size() < 3) return m_Ctx.Error(where, "set \"PROPERTY\" VALUE");
            // Before the first object is made, "set" changes the game itself. Afterwards it
            // changes the object made last, or the path after an "end", so its position in the
            // source decides its target.
            Vek::Object* target = m_Last ? m_Last : m_Game;
            Vek::ValueProperty* prop = FindValueProperty(target, t[1]);
            if (!prop || prop->m_ReadOnly)
                return m_Ctx.Error(where, target->GetClassName() + " has no property " + t[1] + " to set");
            // The tokens after the property name are joined again with single blanks, so the
            // tokens 1, 2 and 3 reach the property as "1 2 3".
            std::string value = t[2];
            for (size_t i = 3; i < t.size(); ++i) value += " " + t[i];
            return prop->SetValueString(target, value) || m_Ctx.Error(where, t[1] + " does not take " + value);
        }
        if (kind == "preset") return Preset(t, where);
        if (kind == "tileset") {
            if (t.size() != 2) return m_Ctx.Error(where, "tileset NAME");
            RefPtr<KryBalansTileset> tileset(new KryBalansTileset(t[1]));
            m_Game->InsertObject(tileset.Get(), kKryGroupBalanceTilesets, 1);
            m_Tileset = tileset.Get();
            // The open path and group belong to the tileset before. Clearing them makes a monster
            // or group that comes before the new tileset's first path an error, instead of letting
            // it land in the old one.
            m_Path = nullptr;
            m_Group = nullptr;
            m_Last = tileset.Get();
            return true;
        }
        if (kind == "path" || kind == "backup") {
            if (t.size() != 2 || !m_Tileset) return m_Ctx.Error(where, kind + " NAME, inside a tileset");
            RefPtr<KryBalansPath> path(new KryBalansPath(t[1]));
            // Paths and backup paths differ just in the group of the tileset they join. Either one
            // becomes the open path and closes a group that was left open.
            m_Tileset->InsertObject(
                path.Get(), kind == "path" ? KryBalansTileset::kPathsGroup : KryBalansTileset::kPathsBackupGroup, 1);
            m_Path = path.Get();
            m_Group = nullptr;
            m_Last = path.Get();
            return true;
        }
        if (kind == "group") {
            // Groups do not nest: a second "group" before "end" is refused.
            if (t.size() != 2 || !m_Path || m_Group)
                return m_Ctx.Error(where, "group NAME, inside a path and outside a group");
            RefPtr<KryBalansMonstRndGroup> group(new KryBalansMonstRndGroup(t[1]));
            m_Path->InsertObject(group.Get(), 0, 1);
            m_Group = group.Get();
            m_Last = group.Get();
            return true;
        }
        if (kind == "end") {
            if (!m_Group) return m_Ctx.Error(where, "end closes no group");
            m_Group = nullptr;
            // The path becomes the target of "set" again, and a "curve" after "end" is refused
            // because the last object is no longer a monster.
            m_Last = m_Path;
            return true;
        }
        if (kind == "monster") {
            s32 type = 0;
            // A type above 0 is needed and the name is optional. A path must be open, while a
            // group is not required: without one the monster goes straight into the path.
            if (t.size() < 2 || t.size() > 3 || !ParseInt(t[1], type) || type <= 0 || !m_Path)
                return m_Ctx.Error(where, "monster TYPE [NAME], inside a path");
            // The type must have a row in the monster table that LoadTables filled. If the table
            // is not there, each monster statement fails with the same message.
            Vek::DataMatrix* monsters = m_Game->m_MonstersTable.Get();
            if (!monsters || monsters->GetRow(std::to_string(type), true) < 0)
                return m_Ctx.Error(where, "type " + t[1] + " has no row in data\\kryvane_monsters.csv");
            RefPtr<KryBalansMonster> monster(new KryBalansMonster("unnamed"));
            monster->SetType(u32(type));
            if (t.size() == 3) monster->SetName(t[2]);
            // The level places the entry's monsters with the preset of its type.
            if (auto preset = m_PresetOfType.find(type); preset != m_PresetOfType.end())
                monster->m_Variant = preset->second;
            (m_Group ? static_cast<Vek::Object*>(m_Group) : m_Path)->InsertObject(monster.Get(), 0, 1);
            // Both pointers are set together, and "curve" tests that they are still equal. This is
            // how it knows that no other object has been started since the monster.
            m_Monster = monster.Get();
            m_Last = monster.Get();
            ++m_MonsterCount;
            return true;
        }
        if (kind == "curve") {
            // "set" statements between the monster and its curve are fine, as they leave m_Last
            // alone. The null test matters at the start of a source, where both pointers are null
            // and would compare equal.
            if (m_Last != m_Monster || !m_Monster) return m_Ctx.Error(where, "curve follows a monster");
            return ParseCurve(t, 1, m_Monster->m_SpawnCurve) ||
                   m_Ctx.Error(where, "a curve needs two or more points X,Y of rising X");
        }
        return m_Ctx.Error(where, "unknown statement '" + kind + "'");
    }

    // At least one tileset of weight above 0 with a path that holds a monster.
    bool Check() {
        // To be called after the last line, because a weight can be changed by a "set" that
        // follows the tileset. One path with a monster in one tileset of positive weight is
        // enough.
        for (KryBalansTileset* tileset : m_Game->GetBalanceTilesets()) {
            if (!(tileset->m_ModWeight > 0.0f)) continue;
            for (KryBalansPath* path : tileset->m_Paths)
                if (path->m_Monsters.Size() > 0) return true;
        }
        return m_Ctx.Error(m_Source, "needs a tileset of weight above 0 with a path that holds a monster");
    }

private:
    // preset NAME CLASS TYPE...: a populator of the game's presets that
    // places the monsters of the types, before the first tileset.
    bool Preset(const std::vector<std::string>& t, const std::string& where) {
        // Name, class and at least one type make four tokens. Presets must come before the
        // tilesets because a monster takes its preset at the moment its own line is read; one
        // defined later would not reach it.
        if (t.size() < 4 || m_Tileset) return m_Ctx.Error(where, "preset NAME CLASS TYPE..., before the first tileset");
        const Vek::Class* base = KryIDungPopulator::StaticGetClass();
        Vek::Class* cls = Vek::Class::FindClassQuietly(t[2].c_str());
        // The class has to be registered, derive from the populator base and not be abstract,
        // since an object of it is created right below.
        if (!cls || !cls->IsKindOf(base) || cls->IsAbstract())
            return m_Ctx.Error(where, t[2] + " is no populator class");
        RefPtr<Vek::RefObj> made(cls->CreateObject(t[1]));
        auto* preset = Vek::VekCast<KryIDungPopulator>(Vek::VekCast<Vek::Object>(made.Get()));
        if (!preset) return m_Ctx.Error(where, t[2] + " is no populator class");
        m_Game->InsertObject(preset, kKryGroupPopulatorPresets, 1);
        m_Last = preset;
        bool ok = true;
        Vek::DataMatrix* monsters = m_Game->m_MonstersTable.Get();
        // Goes through all types even after a failure, so each wrong one is reported. A type can
        // have one preset: emplace refuses a type already in the map, whether it came from an
        // earlier preset or twice in the same line, as in "401 401".
        for (size_t i = 3; i < t.size(); ++i) {
            s32 type = 0;
            if (!ParseInt(t[i], type) || !monsters || monsters->GetRow(std::to_string(type), true) < 0)
                ok = m_Ctx.Error(where, "the preset names monster " + t[i] +
                                            ", which has no row in data\\kryvane_monsters.csv");
            else if (!m_PresetOfType.emplace(type, preset).second)
                ok = m_Ctx.Error(where, "monster " + t[i] + " has a preset already");
        }
        return ok;
    }

    Context& m_Ctx;
    std::string m_Source;
    KryvaneGame* m_Game;
    // Filled by the presets and read by each monster statement, which stores the preset of its
    // type in m_Variant. Types without a preset are not in the map and leave m_Variant as it was.
    std::map<s32, KryIDungPopulator*> m_PresetOfType;
    KryBalansTileset* m_Tileset = nullptr;
    KryBalansPath* m_Path = nullptr;
    KryBalansMonstRndGroup* m_Group = nullptr;
    KryBalansMonster* m_Monster = nullptr;
    Vek::Object* m_Last = nullptr;
    u32 m_MonsterCount = 0;
};

}  // namespace

RefPtr<KryvaneGame> MakeGameRoot(const VekString& name) {
    // The town's script functions join the game's interface.
    KryInstallTown();
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    // The script manager is shared, so its features are registered just while it reports the core
    // as unregistered. The feature mask is set before the core registers, and all registration
    // comes before the game object is made.
    if (!scripts->m_CoreRegistered) {
        scripts->m_Features = 0xFF;
        scripts->RegisterCoreFeatures();
        // The game's types build on those of the graphics and the audio.
        scripts->RegisterStageFeatures(Vek::kAudioScriptFeatures);
        Vek::InitGraphicsScriptFeatures();
    }
    RefPtr<KryvaneGame> game(new KryvaneGame(name));
    // It loads no packages of the game: when it goes it neither saves nor
    // lets go of the game's resource lists.
    game->SetPacksComplete(false);
    return game;
}

// The source is replayed into a temporary game root, which then writes the entry in the game's own
// form. An empty source, a failed statement, a failed final check or a failed export ends it
// before ctx.Write, so none of them writes the entry.
bool BuildBalancer(Context& ctx, const VekString& entry, const std::string& source) {
    const std::string text = ctx.Read(source);
    if (text.empty()) return false;
    RefPtr<KryvaneGame> game = MakeGameRoot("Kryvane Game");
    // The monster table names the entries; it comes from a package built before.
    game->LoadTables();
    BalancerBuilder builder(ctx, source, game.Get());
    bool ok = true;
    // The &= runs Line for each statement even after a failure, so all errors of the source are
    // reported together. One wrong tileset or path line can therefore bring further errors from
    // the statements that depend on it.
    for (const SourceLine& line : SplitSourceLines(text)) ok &= builder.Line(line);
    if (!ok || !builder.Check()) return false;
    RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    if (!game->ExportBalancer(false, file.Get())) return ctx.Error(entry, "the game root could not write it");
    return ctx.Write(entry, std::string(file->m_Data.begin(), file->m_Data.end()));
}

// Finds a property by its bare name or by its group path and name: "Weight" in the group "Mods"
// answers to "Weight" and to "Mods\\Weight". The object's own class is put into the list before
// its base classes, and the first match is returned. It gives null when no class has the name,
// which the "set" statement reports.
Vek::ValueProperty* FindValueProperty(Vek::Object* obj, const std::string& name) {
    std::list<Vek::Class*> classes;
    Vek::Class* cls = obj->GetClass();
    classes.push_back(cls);
    cls->EnumBaseClasses(classes, true);
    for (Vek::Class* c : classes) {
        std::vector<Vek::Object*> props;
        for (Vek::ValueProperty* p : c->m_ValueProperties) {
            const std::string full = p->m_GroupPath.empty() ? p->GetName() : p->m_GroupPath + "\\" + p->GetName();
            if (full == name || p->GetName() == name) return p;
        }
    }
    return nullptr;
}

// The table is parsed just for checking; what gets written is the source's bytes as they were
// read, so nothing in the file is reformatted.
bool BuildGameTable(Context& ctx, const VekString& entry, const std::string& source) {
    const std::string bytes = ctx.Read(source);
    if (bytes.empty()) return false;
    RefPtr<DataMatrix> table = ParseTable(bytes, entry);
    // Tested before the checker looks at cells, which expects records of one length. A table with
    // a header and no data has one row and is refused by the next line.
    if (table->IsMalformed()) return ctx.Error(entry, "has records of different lengths");
    if (table->GetRowCount() < 2) return ctx.Error(entry, "holds no rows");
    Checker checker(ctx, entry, table.Get());
    // The && keeps a table that failed its check from being written.
    return CheckTable(checker) && ctx.Write(entry, bytes);
}

bool CheckGameTableSet(Context& ctx) {
    const VekString globals = "data\\kryvane_globals.csv", dungeon = "data\\kryvane_globals_dungeon.csv";
    const auto& entries = ctx.Entries();
    // The comparison needs both tables among this package's entries. With one or both absent there
    // is nothing to compare, and that counts as a pass.
    if (std::find(entries.begin(), entries.end(), globals) == entries.end() ||
        std::find(entries.begin(), entries.end(), dungeon) == entries.end())
        return true;
    // The tables are read from the stage and not from their sources, so what is compared is what
    // the package will hold.
    RefPtr<DataMatrix> g = ParseTable(ctx.ReadPath(ctx.StagePath(globals)), globals);
    RefPtr<DataMatrix> d = ParseTable(ctx.ReadPath(ctx.StagePath(dungeon)), dungeon);
    Checker dk(ctx, dungeon, d.Get());
    Checker gk(ctx, globals, g.Get());
    bool ok = true;
    const s32 gv = gk.Col("Value"), dv = dk.Col("Value");
    for (s32 r = 1; r < dk.Rows(); ++r) {
        // Rows are matched by label, and a dungeon row that the globals table lacks is skipped.
        // The values are compared as parsed numbers and must be equal: "0.5" and "0.50" agree,
        // while a fire_radius of 2 in one table and 3 in the other fails and names the dungeon
        // row.
        const s32 other = gk.Row(dk.Text(r, 0));
        if (other >= 0 && dk.Number(r, dv) != gk.Number(other, gv))
            ok = dk.Fail(r, "Value", "differs from the same row of " + globals);
    }
    return ok;
}

}  // namespace VekContent
