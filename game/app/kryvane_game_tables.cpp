// The game root's data tables: the table task that loads them with the
// balancer file, and the balance lookups on them.

#include "engine/core/files/disk_utils.h"
#include "engine/core/files/file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// The mod value where the campaign ends and freeplay begins. Mod time curves use it as their unit,
// so their x values are fractions of it, and tileset ranges are spread over 0 to this value.
constexpr f32 kCampaignMods = 115.0f;

// Fills one number into a row or column label, such as "slot_%d" with 3 giving "slot_3". The
// format must hold exactly one integer conversion, and snprintf cuts the text at 95 characters.
VekString Label(const char* format, s32 n) {
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Truncation toward zero of a value kept within the target's range.
u32 ToU32(f32 v) {
    // Written as a negated test so that NaN also gives 0; converting NaN or a negative value to
    // u32 would be undefined.
    if (!(v > 0.0f)) return 0;
    // 4294967040 is the largest f32 below 2^32, so anything from there up saturates instead of
    // overflowing the cast.
    return v >= 4294967040.0f ? UINT32_MAX : u32(v);
}

}  // namespace

// Pairs each path with the member that receives its table; LoadTables walks the list. kTableCount
// has to match the number of entries, because a short list would leave null paths that are still
// walked.
const KryvaneGame::TableFile KryvaneGame::kTableFiles[kTableCount] = {
    {"data\\kryvane_globals.csv", &KryvaneGame::m_GlobalsTable},
    {"data\\kryvane_globals_dungeon.csv", &KryvaneGame::m_DungeonGlobalsTable},
    {"data\\kryvane_globals_costs.csv", &KryvaneGame::m_CostsTable},
    {"data\\kryvane_monsters.csv", &KryvaneGame::m_MonstersTable},
    {"data\\kryvane_mana_life_exp_scrolls.csv", &KryvaneGame::m_ScrollsTable},
    {"data\\kryvane_exp.csv", &KryvaneGame::m_ExpTable},
    {"data\\kryvane_gossip.csv", &KryvaneGame::m_GossipTable},
    {"data\\kryvane_cards.csv", &KryvaneGame::m_CardsTable},
    {"data\\kryvane_globals_freeplay.csv", &KryvaneGame::m_FreeplayGlobalsTable},
    {"data\\kryvane_skills.csv", &KryvaneGame::m_SkillsTable},
    {"data\\kryvane_bosses.csv", &KryvaneGame::m_BossesTable},
    {"data\\kryvane_quests.csv", &KryvaneGame::m_QuestsTable},
    {"data\\kryvane_mod_times.csv", &KryvaneGame::m_ModTimesTable},
    {"data\\kryvane_legends.csv", &KryvaneGame::m_LegendsTable},
    {"data\\network_basic_commands.csv", &KryvaneGame::m_BasicCommandsTable},
    {"data\\network_special_commands.csv", &KryvaneGame::m_SpecialCommandsTable},
};

// The position of a label here is the first index into m_DifficultyMultipliers, so reordering the
// list changes which value a reader of that array gets. The %d takes the difficulty, 0 to 3.
const char* const KryvaneGame::kDifficultyMultiplierRows[kDifficultyMultiplierCount] = {
    "mult_hit_chance_%d",
    "mult_get_hit_chance_%d",
    "mult_monster_decision_speed_%d",
    "mult_monster_trigger_range_%d",
    "mult_monster_slow_time_%d",
    "mult_masakra_thresh_%d",
    "mult_fountain_cooldown_time_%d",
    "mult_player_slow_time_%d",
    "mult_player_poison_speed_%d",
    "mult_chance_to_reduce_dmg_during_boss_fight_%d",
    "low_health_perc_thresh_%d",
    "mult_low_health_get_hit_chance_%d",
};

// ---- the table task ----------------------------------------------------------

bool KryvaneGame::LoadMemoryStringPackage() {
    static const VekString kName = "kry_memstr_demo";
    Vek::Root* root = Vek::Root::Get();
    // Holds a package in m_Packages with one reference of its own. A package already in the list
    // is skipped, so loading it again adds neither a second entry nor a second reference.
    auto keep = [this](Vek::Package* package) {
        if (std::find(m_Packages.begin(), m_Packages.end(), package) != m_Packages.end()) return;
        package->AddRef();
        m_Packages.push_back(package);
    };
    bool found = false;
    if (Vek::Package* archive = root->LoadPackage(kName, true, true)) {
        keep(archive);
        found = true;
    }
    // A folder of that name overrides the archive; it is asked for only when
    // it is there, so that a shipped game logs no missing folder.
    if (Vek::DiskUtils::IsDirectory(Vek::DiskUtils::ResolveDiskPath(kName)))
        if (Vek::Package* folder = root->LoadPackage(kName, true, false)) {
            keep(folder);
            found = true;
        }
    // Either source is enough: the result is false only if neither the archive nor the folder
    // could be loaded.
    return found;
}

// Runs the load steps in a fixed order and gives up before reading any table when the packs are
// incomplete. The flag is only cleared here, never set, so a pack found missing earlier stops the
// task as well.
bool KryvaneGame::Execute() {
    if (!LoadMemoryStringPackage()) SetPacksComplete(false);
    if (!ArePacksComplete()) {
        Vek::Log(Vek::kLogError, "Not all packs loaded");
        return false;
    }
    LoadTables();
    LoadBalancerFile("data\\kryvane_full.kry");
    // The characters of the classes' current slots, then the game data,
    // which may choose other slots.
    LoadCurrentCharacters();
    SerializeGameData(true);
    return true;
}

// Replaces all tables first and rebuilds the derived data once afterwards, since that data draws
// on several tables. A resource that comes back null is stored as null, and the lookups test for
// it.
void KryvaneGame::LoadTables() {
    for (const TableFile& t : kTableFiles) SetTable(t.m_Member, Vek::MatrixManager::Get()->GetResource(t.m_Path, true));
    OnTablesChanged();
}

void KryvaneGame::SetTable(Vek::RefPtr<Vek::DataMatrix> KryvaneGame::*member, Vek::DataMatrix* table) {
    // The table came with one reference for us.
    this->*member = table;
    // Must follow the assignment: the member holds its own reference by then, so dropping the one
    // handed over cannot destroy the table.
    if (table) table->Release();
}

// Has to run after any table is replaced; SetTable doesn't call it. Otherwise the remembered
// column numbers and prices, and the cell pointers, would still belong to the old tables.
void KryvaneGame::OnTablesChanged() {
    m_Lookups = LookupCache();
    CacheCells();
    BuildModTimeCurves();
    LoadDifficultyMultipliers();
}

// Keeps the addresses of cells, not copies of their values, so readers skip the label search. The
// pointers lead into the current tables and are reset first, so that a missing table leaves no
// pointer to an earlier one.
void KryvaneGame::CacheCells() {
    m_Cells = KryCachedCells();
    for (size_t i = 0; i < KryCachedCells::kFloatRowCount; ++i) {
        const KryCachedCells::FloatRow& row = KryCachedCells::kFloatRows[i];
        Vek::DataMatrix* table = row.m_Globals ? m_GlobalsTable.Get() : m_DungeonGlobalsTable.Get();
        if (table) m_Cells.*row.m_Cell = &table->GetFloatByLabel(row.m_Label, "Value");
    }
    for (size_t i = 0; i < KryCachedCells::kIntRowCount; ++i) {
        const KryCachedCells::IntRow& row = KryCachedCells::kIntRows[i];
        Vek::DataMatrix* table = row.m_Globals ? m_GlobalsTable.Get() : m_DungeonGlobalsTable.Get();
        if (table) m_Cells.*row.m_Cell = &table->GetIntByLabel(row.m_Label, "Value");
    }
}

// Makes one curve per band from the column named by its number, with x as a fraction of
// kCampaignMods: mod 23 becomes 23 / 115 = 0.2. Curves are cleared first, so a rebuild doesn't
// append to old points and a missing table or column leaves its curve empty.
void KryvaneGame::BuildModTimeCurves() {
    for (Kry::PointCurve& curve : m_ModTimeCurves) curve.clear();
    Vek::DataMatrix* table = m_ModTimesTable.Get();
    if (!table) return;
    const s32 modCol = table->GetCol("Mod");
    if (modCol < 0) return;
    for (s32 k = 0; k < s32(kModTimeBands); ++k) {
        const s32 col = table->GetCol(Label("%d", k));
        if (col < 0) continue;
        for (s32 r = 1; r < table->GetRowCount(); ++r)
            m_ModTimeCurves[k].emplace_back(table->GetFloat(r, modCol) / kCampaignMods, table->GetFloat(r, col));
    }
}

// Fills the whole grid, one label per cell: row 0 with difficulty 2 reads "mult_hit_chance_2".
// Without the dungeon table every entry becomes 0.
void KryvaneGame::LoadDifficultyMultipliers() {
    Vek::DataMatrix* table = m_DungeonGlobalsTable.Get();
    for (u32 row = 0; row < kDifficultyMultiplierCount; ++row)
        for (s32 d = 0; d < 4; ++d)
            m_DifficultyMultipliers[row][d] =
                table ? table->GetFloatByLabel(Label(kDifficultyMultiplierRows[row], d), "Value") : 0.0f;
}

// ---- monsters ----------------------------------------------------------------

s32 KryvaneGame::MonsterColumn(s32& cached, const char* label) {
    // The caller's slot in m_Lookups remembers the column, so the label is searched for once per
    // set of tables rather than once per row.
    if (cached == kColumnUnknown) cached = m_MonstersTable ? m_MonstersTable->GetCol(label) : -1;
    return cached;
}

// Gives -1 when the column is missing. The row isn't checked here; callers pass one from a loop
// over the table or from FindMonsterRowByLID.
s32 KryvaneGame::MonsterInt(s32 row, s32& cachedCol, const char* label) {
    const s32 col = MonsterColumn(cachedCol, label);
    if (col < 0) return -1;
    return m_MonstersTable->GetInt(row, col);
}

// The family is the ID without its last two digits: ID 312 belongs to family 3. The first matching
// row in table order decides the result.
s32 KryvaneGame::GetMonsterLIDById(s32 family) {
    if (!m_MonstersTable) return -1;
    for (s32 r = 1; r < m_MonstersTable->GetRowCount(); ++r)
        if (MonsterInt(r, m_Lookups.m_IdCol, "ID") / 100 == family) return MonsterInt(r, m_Lookups.m_LidCol, "LID");
    return -1;
}

// Counts the family's rows whose LID equals their LSID and exceeds the LID of the row before. With
// LIDs 5, 5, 6 and equal LSIDs the count is 2, as the repeated 5 is not greater than its
// predecessor.
s32 KryvaneGame::CountFamilyMonsterTypes(s32 family) {
    if (!m_MonstersTable) return 0;
    const s32 lsidCol = MonsterColumn(m_Lookups.m_LsidCol, "LSID");
    s32 count = 0;
    s32 previousLid = INT_MIN;
    for (s32 r = 1; r < m_MonstersTable->GetRowCount(); ++r) {
        const s32 rowFamily = MonsterInt(r, m_Lookups.m_IdCol, "ID") / 100;
        // Relies on the rows being sorted by ID: a matching row after one of a higher family would
        // not be counted.
        if (rowFamily > family) break;
        const s32 lid = MonsterInt(r, m_Lookups.m_LidCol, "LID");
        const s32 lsid =
            lsidCol < 0 || m_MonstersTable->IsCellEmpty(r, lsidCol) ? -1 : m_MonstersTable->GetInt(r, lsidCol);
        if (rowFamily == family && lid == lsid && lid > previousLid) ++count;
        // Updated on every row passed, counted or not, so the comparison is with the neighbouring
        // row and not with the last counted one.
        previousLid = lid;
    }
    return count;
}

s32 KryvaneGame::GetMonsterFamilyByLID(s32 lid) {
    const s32 row = FindMonsterRowByLID(lid);
    return row < 0 ? -1 : MonsterInt(row, m_Lookups.m_IdCol, "ID") / 100;
}

// Returns a table row, not an ID, with -1 for no match. Data rows start at 1, and the first of
// several rows with the same LID wins.
s32 KryvaneGame::FindMonsterRowByLID(s32 lid) {
    if (!m_MonstersTable) return -1;
    for (s32 r = 1; r < m_MonstersTable->GetRowCount(); ++r)
        if (MonsterInt(r, m_Lookups.m_LidCol, "LID") == lid) return r;
    return -1;
}

Vek::DataMatrix* KryvaneGame::MonsterTypeTable(u32 typeId) {
    // A boss type has its row in the bosses' table; a type in neither is
    // asked of the monsters' table, which logs it.
    const VekString label = Label("%u", s32(typeId));
    // The monsters' table goes first, so it wins if both tables hold the type.
    if (m_MonstersTable && m_MonstersTable->GetRow(label, true) >= 0) return m_MonstersTable.Get();
    if (m_BossesTable && m_BossesTable->GetRow(label, true) >= 0) return m_BossesTable.Get();
    return m_MonstersTable.Get();
}

s32 KryvaneGame::GetMonsterLID(u32 typeId) {
    Vek::DataMatrix* table = MonsterTypeTable(typeId);
    return table ? table->GetIntByLabel(Label("%u", s32(typeId)), "LID") : -1;
}

s32 KryvaneGame::GetMonsterIcon(u32 typeId) {
    Vek::DataMatrix* table = MonsterTypeTable(typeId);
    return table ? table->GetIntByLabel(Label("%u", s32(typeId)), "ico") : -1;
}

VekString KryvaneGame::GetMonsterName(u32 typeId) {
    Vek::DataMatrix* table = MonsterTypeTable(typeId);
    return table ? VekString(table->GetStringByLabel(Label("%u", s32(typeId)), "name")) : VekString();
}

// ---- gossips -----------------------------------------------------------------

s32 KryvaneGame::GetGossipCount() {
    // A missing or empty table has no gossips (not rows - 1 of nothing).
    return m_GossipTable ? std::max(m_GossipTable->GetRowCount() - 1, 0) : 0;
}

// Gossips are numbered from 0 while their rows start at 1, so gossip 0 is read from row 1. A bad
// number, a missing table and a missing column all give -1.
s32 KryvaneGame::GossipInt(s32 gossip, s32& cachedCol, const char* label) {
    if (!m_GossipTable || gossip < 0 || gossip >= GetGossipCount()) return -1;
    if (cachedCol == kColumnUnknown) cachedCol = m_GossipTable->GetCol(label);
    return cachedCol < 0 ? -1 : m_GossipTable->GetInt(gossip + 1, cachedCol);
}

// Searches from the end, so when several gossips name the same family the last one in the table is
// returned.
s32 KryvaneGame::GetGossipbyMonsterFamilyID(s32 family) {
    for (s32 g = GetGossipCount() - 1; g >= 0; --g)
        if (GossipInt(g, m_Lookups.m_MstFamilyCol, "mst_family") == family) return g;
    Vek::Log(Vek::kLogError, "KryvaneGame::GetGossipbyMonsterFamilyID(): No gossip related to family %u", u32(family));
    return -1;
}

s32 KryvaneGame::GetGossipCharId(s32 gossip) { return GossipInt(gossip, m_Lookups.m_CharIdCol, "char_id"); }

s32 KryvaneGame::CountKnownFamilyGossips() {
    s32 count = 0;
    for (s32 g = 0; g < GetGossipCount(); ++g) {
        const s32 family = GossipInt(g, m_Lookups.m_MstFamilyCol, "mst_family");
        if (family < 1 || family > 7) continue;
        // The state is looked up by the "id" column, which need not equal the gossip's number g.
        if (GetCurrentGossipState(GossipInt(g, m_Lookups.m_GossipIdCol, "id")) != 0) ++count;
    }
    return count;
}

// ---- experience and play time ------------------------------------------------

u32 KryvaneGame::GetLevelExp(s32 level) {
    // Level 1 begins at 0 whatever the table holds, and a level the table
    // does not reach is never reached: the level rule stays within the table.
    if (level <= 1) return 0;
    // The level is itself the row number, and column 1 holds the experience. The row bound is
    // tested before the cell is touched.
    if (!m_ExpTable || level >= m_ExpTable->GetRowCount() ||
        !m_ExpTable->IsCellOfType(level, 1, Vek::DataMatrix::kCellInt))
        return UINT32_MAX;
    // A negative cell counts as 0; cast directly it would wrap to a huge requirement.
    return u32(std::max(m_ExpTable->GetInt(level, 1), 0));
}

// Interpolates linearly between the two rows around the mod, with experience in column 1 and mods
// in column 2. Between mod 10 with 1000 and mod 20 with 3000, mod 15 gives 1000 + 2000 * 5 / 10 =
// 2000. Mods past kCampaignMods give the same result as kCampaignMods.
u32 KryvaneGame::GetExpAtMod(f32 mod) {
    if (mod < 0.0f || !m_ExpTable) return 0;
    Vek::DataMatrix* t = m_ExpTable.Get();
    const s32 count = t->GetRowCount();
    if (count < 2) return 0;
    const f32 x = std::min(mod, kCampaignMods);
    for (s32 i = 1; i < count - 1; ++i) {
        const f32 nextMod = t->GetFloat(i + 1, 2);
        if (!(x < nextMod)) continue;
        const f32 expHere = f32(t->GetInt(i, 1));
        const f32 modHere = t->GetFloat(i, 2);
        const f32 span = nextMod - modHere;
        // Avoids a division by zero or a negative span when the mod column doesn't rise from this
        // row to the next.
        if (!(span > 0.0f)) return ToU32(expHere);
        return ToU32(expHere + (f32(t->GetInt(i + 1, 1)) - expHere) * (x - modHere) / span);
    }
    // Reached when x is at or past the last row's mod, or when there is only one data row: the
    // last experience holds.
    return u32(std::max(t->GetInt(count - 1, 1), 0));
}

// Within the campaign the level comes straight from the mod column. Beyond it, the mods are turned
// into experience and the level is found from that total.
s32 KryvaneGame::GetLevelForMod(f32 mod) {
    if (!m_ExpTable) return 1;
    Vek::DataMatrix* t = m_ExpTable.Get();
    const s32 count = t->GetRowCount();
    if (count < 2) return 1;
    if (mod <= kCampaignMods) {
        for (s32 i = 1; i < count - 1; ++i)
            if (mod < t->GetFloat(i + 1, 2)) return i;
        return t->GetInt(count - 1, 0);
    }
    // 64 bits wide because each ToU32 result can be as large as UINT32_MAX, and a 32-bit sum could
    // wrap to a low level.
    u64 e = GetExpAtMod(kCampaignMods);
    f32 rest = mod - kCampaignMods;
    const f32 spans[3] = {GetFreeplayMods(1), GetFreeplayMods(2), GetFreeplayMods(3)};
    for (u32 band = 0; band < 4; ++band) {
        // The first three bands take at most their own width and the fourth takes what is left.
        // With widths 10, 20 and 30 and 25 mods past the campaign, the parts are 10, 15, 0 and 0.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // doesn't allow.
        const f32 part = band < 3 ? std::clamp(rest, 0.0f, std::max(spans[band], 0.0f)) : rest;
        e += ToU32(part * m_FPExpPerMod[band]);
        rest -= part;
    }
    // Finds the first level whose successor needs more experience than e; if there is none, the
    // level is 50.
    for (s32 i = 1; i <= 49 && i + 1 < count; ++i)
        if (e < u64(std::max(t->GetInt(i + 1, 1), 0))) return i;
    return 50;
}

f32 KryvaneGame::GetFreeplayMods(s32 n) {
    if (n < 1 || n > 3 || !m_FreeplayGlobalsTable) return 0.0f;
    return m_FreeplayGlobalsTable->GetFloatByLabel(Label("freeplay%d_mods", n), "Value");
}

// Blends the times of the two whole bands around a fractional one: band 2.25 takes 0.75 of band 2
// and 0.25 of band 3. Outside 0 to 4 both ends clamp to the same band, so t no longer matters. The
// column is used only from kCampaignMods up.
f32 KryvaneGame::GetExpectedGameTime(f32 band, f32 mod, u8 column) {
    const s32 g = std::clamp(s32(std::floor(band)), 0, 4);
    const s32 h = std::clamp(s32(std::ceil(band)), 0, 4);
    const f32 t = band - f32(g);
    auto value = [&](s32 k) -> f32 {
        if (mod < kCampaignMods) return Kry::EvaluatePointCurve(m_ModTimeCurves[k], mod / kCampaignMods) * 60.0f;
        if (!m_FreeplayGlobalsTable) return 0.0f;
        const s32 row = m_FreeplayGlobalsTable->GetRow(Label("game_time_%d", k));
        return row < 0 ? 0.0f : m_FreeplayGlobalsTable->GetFloat(row, column) * 60.0f;
    };
    const f32 vg = value(g);
    const f32 vh = h == g ? vg : value(h);
    return (1.0f - t) * vg + t * vh;
}

// ---- balance tilesets --------------------------------------------------------

std::vector<KryBalansTileset*> KryvaneGame::GetBalanceTilesets() {
    std::vector<KryBalansTileset*> tilesets;
    for (Vek::Object* member : m_BalanceTilesets.Members())
        if (auto* t = Vek::VekCast<KryBalansTileset>(member)) tilesets.push_back(t);
    return tilesets;
}

f32 KryvaneGame::GetTotalTilesetWeight() {
    f32 total = 0.0f;
    for (KryBalansTileset* t : GetBalanceTilesets()) total += t->m_ModWeight;
    return total;
}

// Lays the tilesets end to end over 0 to kCampaignMods, each as wide as its share of the weight.
// With weights 1, 3 and 1 the second runs from 1/5 to 4/5 of 115, which is 23 to 92.
std::pair<f32, f32> KryvaneGame::GetTilesetModRange(KryBalansTileset* tileset) {
    const f32 total = GetTotalTilesetWeight();
    if (!(total > 0.0f)) {
        Vek::Log(Vek::kLogError, "KryvaneGame::GetTilesetModRange -> No balance tileset has a mod weight");
        return {0.0f, 0.0f};
    }
    f32 before = 0.0f;
    for (KryBalansTileset* t : GetBalanceTilesets()) {
        if (t == tileset) return {before / total * kCampaignMods, (before + t->m_ModWeight) / total * kCampaignMods};
        before += t->m_ModWeight;
    }
    Vek::Log(Vek::kLogError, "KryvaneGame::GetTilesetModRange -> %s is no balance tileset of the game",
             tileset ? tileset->GetName().c_str() : "null");
    return {0.0f, 0.0f};
}

// The index counts all members, including any GetBalanceTilesets leaves out, so it must not be
// used on that list. A tileset not found gives the member count, one past the last valid index.
s32 KryvaneGame::FindTilesetIndex(KryBalansTileset* tileset) {
    const auto& members = m_BalanceTilesets.Members();
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i] == static_cast<Vek::Object*>(tileset)) return s32(i);
    return s32(members.size());
}

// ---- prices and costs --------------------------------------------------------

f32 KryvaneGame::GlobalsValue(const char* label) {
    return m_GlobalsTable ? m_GlobalsTable->GetFloatByLabel(label, "Value") : 0.0f;
}

s32 KryvaneGame::CostsValue(const VekString& label) {
    return m_CostsTable ? m_CostsTable->GetIntByLabel(label, "Value") : 0;
}

// A separate flag marks the value as read, since 0 is a possible value. It stays until
// OnTablesChanged replaces m_Lookups.
f32 KryvaneGame::GlobalsValueOnce(CachedValue& cache, const char* label) {
    if (!cache.m_Read) {
        cache.m_Value = GlobalsValue(label);
        cache.m_Read = true;
    }
    return cache.m_Value;
}

f32 KryvaneGame::GetBossSlotWeight() { return GlobalsValueOnce(m_Lookups.m_BossSlotWeight, "boss_slot_weight"); }
f32 KryvaneGame::GetBarrelSlotWeight() { return GlobalsValueOnce(m_Lookups.m_BarrelSlotWeight, "barrel_slot_weight"); }
f32 KryvaneGame::GetChestSlotWeight() { return GlobalsValueOnce(m_Lookups.m_ChestSlotWeight, "chest_slot_weight"); }

s32 KryvaneGame::GetCardSlotPrice(s32 slot) { return CostsValue(Label("slot_%d", slot)); }

s32 KryvaneGame::GetIdentifyCost(bool legendary) {
    return CostsValue(legendary ? "crd_identify_legend" : "crd_identify");
}

s32 KryvaneGame::GetRuneSellPrice1() {
    // A negative number stands for "not read yet", so a price of 0 is still remembered.
    if (m_Lookups.m_RuneSell1 < 0) m_Lookups.m_RuneSell1 = CostsValue("runes_sell_1");
    return m_Lookups.m_RuneSell1;
}

s32 KryvaneGame::GetRuneSellPrice2() {
    if (m_Lookups.m_RuneSell2 < 0) m_Lookups.m_RuneSell2 = CostsValue("runes_sell_2");
    return m_Lookups.m_RuneSell2;
}

namespace {

// "", "_magic" or "_legend" by the variant's kind byte.
const char* KindSuffix(u8 kind) { return kind == 1 ? "_magic" : kind == 2 ? "_legend" : ""; }

// Must group kinds just as KindSuffix does: costs are cached under this index but read with that
// suffix, and all other kinds share index 0.
u32 KindIndex(u8 kind) { return kind == 1 ? 1 : kind == 2 ? 2 : 0; }

}  // namespace

// Only levels 2 and 3 have a cost; kind 1 at level 3 reads "crd_upg_lvl3_magic". Both levels are
// read together because one flag covers the whole kind.
s32 KryvaneGame::GetCardUpgradeCost(u8 kind, u8 level) {
    if (level != 2 && level != 3) return 0;
    const u32 k = KindIndex(kind);
    if (!m_Lookups.m_HaveUpgradeCosts[k]) {
        for (s32 lvl : {2, 3})
            m_Lookups.m_UpgradeCosts[k][lvl - 2] = CostsValue(Label("crd_upg_lvl%d", lvl) + KindSuffix(kind));
        m_Lookups.m_HaveUpgradeCosts[k] = true;
    }
    return m_Lookups.m_UpgradeCosts[k][level - 2];
}

s32 KryvaneGame::GetCardDowngradeCost(u8 kind, u8 level) {
    // A fixed cost outside the table; it has to come before the level test, which would return 0
    // for level 2.
    if (level == 2 && kind == 1) return 100;
    if (level != 3 && level != 4) return 0;
    const u32 k = KindIndex(kind);
    if (!m_Lookups.m_HaveDowngradeCosts[k]) {
        for (s32 lvl : {1, 2})
            m_Lookups.m_DowngradeCosts[k][lvl - 1] = CostsValue(Label("crd_dwn_lvl%d", lvl) + KindSuffix(kind));
        m_Lookups.m_HaveDowngradeCosts[k] = true;
    }
    // Card levels 3 and 4 map to the labels' levels 1 and 2, so kind 2 at level 4 costs
    // "crd_dwn_lvl2_legend".
    return m_Lookups.m_DowngradeCosts[k][level - 3];
}

// Level 4 sums the second six bytes, capped at 3; other levels sum the first six, capped at 2.
// Kind 1 at level 2 has one socket whatever the bytes say. The caller must supply all 12 bytes, as
// the parameter is a plain pointer.
s32 KryvaneGame::CountRuneSockets(u8 kind, u8 level, const u8 sockets[12]) {
    if (kind == 1 && level == 2) return 1;
    if (level == 4) {
        s32 sum = 0;
        for (u32 i = 6; i < 12; ++i) sum += sockets[i];
        return std::min(sum, 3);
    }
    s32 sum = 0;
    for (u32 i = 0; i < 6; ++i) sum += sockets[i];
    return std::min(sum, 2);
}

// ---- random choices ----------------------------------------------------------

u8 KryvaneGame::PickDowngradeRank(s32 type) {
    const f32 r = Vek::GetRandomEngine().NextFloat01();
    // Rising limits for ranks 4, 3, 2 and 1; a draw at or above the last gives 0. For type 0 a
    // draw of 0.20 passes 0 and 0.15 but is below 0.30, so the rank is 2. The leading 0 of types 0
    // and 1 rules out rank 4.
    static const f32 kThresholds[3][4] = {
        {0.0f, 0.15f, 0.30f, 0.65f}, {0.0f, 0.35f, 0.70f, 0.85f}, {0.10f, 0.40f, 0.70f, 0.85f}};
    if (type < 0 || type > 2) return r < 0.30f ? 4 : r < 0.65f ? 3 : 2;
    for (u32 i = 0; i < 4; ++i)
        if (kThresholds[type][i] > r) return u8(4 - i);
    return 0;
}

bool KryvaneGame::RandomBool() { return (Vek::GetRandomEngine().Next() & 1u) != 0; }

// Spaces out hits with a counter that the caller keeps between calls. Below the frequency it
// always misses, above twice the frequency it always hits, and in between it hits one time in
// four. With frequency 4, counters 0 to 3 miss and 9 is a sure hit.
bool KryvaneGame::RollRunicLevel2Card(u16 frequency, u8& counter, Vek::RandomEngine& rng) {
    const u32 f = frequency, c = counter;
    if (c < f) {
        counter = u8(c + 1);
        return false;
    }
    if (2 * f < c) {
        // Takes off one frequency instead of resetting, so the excess counts toward the next hit:
        // 9 with frequency 4 leaves 5.
        counter = u8(c - f);
        return true;
    }
    if (rng.NextBelow(4) == 0) {
        counter = u8(c - f);
        return true;
    }
    counter = u8(c + 1);
    return false;
}

s32 KryvaneGame::ChooseScrollDropKind(u16 b, u16 a, bool secondPair, Vek::RandomEngine& rng) {
    s32 k;
    // A gap above 4 is settled without a draw: b = 9 and a = 3 always give 1. With b = 6 and a = 3
    // the next branch gives 1 in two of three draws, and a gap of 2 or less is an even choice.
    if (std::abs(s32(b) - s32(a)) > 4)
        k = a < b ? 1 : 0;
    else if (s32(a) < s32(b) - 2)
        k = rng.NextBelow(3) != 0 ? 1 : 0;
    else if (s32(b) < s32(a) - 2)
        k = rng.NextBelow(secondPair ? 5 : 3) > 1 ? 1 : 0;
    else
        k = s32(rng.NextBelow(2));
    // Kinds 0 and 1 form the first pair, 2 and 3 the second.
    return secondPair ? k + 2 : k;
}
