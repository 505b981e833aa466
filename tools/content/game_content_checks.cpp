#include "tools/content/game_content_checks.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace VekContent {

bool IsPackageEntry(const Context& ctx, const VekString& entry) {
    const auto& entries = ctx.Entries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

bool IsMountedFile(const VekString& path) {
    Vek::RefPtr<Vek::File> file(Vek::Root::Get()->OpenFile(path, true));
    return file.Get() != nullptr;
}

namespace {

const char* const kMonsterTables[] = {"data\\kryvane_monsters.csv", "data\\kryvane_bosses.csv"};

Vek::RefPtr<Vek::DataMatrix> StagedTable(Context& ctx, const VekString& table) {
    Vek::RefPtr<Vek::DataMatrix> rows(new Vek::DataMatrix(table));
    const std::string bytes = ctx.ReadPath(ctx.StagePath(table));
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    rows->Load(file.Get());
    return rows;
}

std::string CellText(Vek::DataMatrix* rows, s32 row, s32 col) {
    return col < 0 || rows->IsCellEmpty(row, col) ? "" : rows->GetString(row, col);
}

}  // namespace

bool CheckMonsterHierarchies(Context& ctx) {
    bool ok = true;
    for (const VekString table : kMonsterTables) {
        if (!IsPackageEntry(ctx, table)) continue;
        Vek::RefPtr<Vek::DataMatrix> rows = StagedTable(ctx, table);
        const s32 hier = rows->GetCol("hier");
        if (hier < 0) {
            ok = ctx.Error(table, "has no column hier");
            continue;
        }
        for (s32 row = 1; row < rows->GetRowCount(); ++row) {
            const std::string label = rows->IsCellEmpty(row, 0) ? "" : rows->GetString(row, 0);
            const VekString path = rows->IsCellEmpty(row, hier) ? "" : rows->GetString(row, hier);
            const std::string where = table + ", row " + label + ", column hier";
            if (path.empty())
                ok = ctx.Error(where, "names no hierarchy");
            else if (!IsPackageEntry(ctx, path) && !IsMountedFile(path))
                ok = ctx.Error(where, "names " + path + ", which does not exist");
        }
    }
    return ok;
}

bool CheckMonsterSkills(Context& ctx) {
    const VekString monsters = kMonsterTables[0];
    if (!IsPackageEntry(ctx, monsters)) return true;
    std::set<s32> types;
    {
        Vek::RefPtr<Vek::DataMatrix> rows = StagedTable(ctx, monsters);
        for (s32 row = 1; row < rows->GetRowCount(); ++row)
            if (rows->IsCellOfType(row, 0, Vek::DataMatrix::kCellInt)) types.insert(rows->GetInt(row, 0));
    }
    bool ok = true;
    for (const VekString table : kMonsterTables) {
        if (!IsPackageEntry(ctx, table)) continue;
        Vek::RefPtr<Vek::DataMatrix> rows = StagedTable(ctx, table);
        for (const char* column : {"skills", "on_trigger"}) {
            const s32 col = rows->GetCol(column);
            for (s32 row = 1; col >= 0 && row < rows->GetRowCount(); ++row) {
                const std::string where = table + ", row " + CellText(rows.Get(), row, 0) + ", column " + column;
                std::stringstream keys(CellText(rows.Get(), row, col));
                for (std::string key; std::getline(keys, key, ',');) {
                    const auto* skill = std::find_if(std::begin(KryMonsterTypeData::kSkills),
                                                     std::end(KryMonsterTypeData::kSkills),
                                                     [&](const KryMonsterName& n) { return key == n.m_Name; });
                    if (skill == std::end(KryMonsterTypeData::kSkills)) {
                        ok = ctx.Error(where, "names the skill " + key + ", which no monster can cast");
                        continue;
                    }
                    for (s32 type : KryMonsterCastingObj::SummonedTypes(u8(skill->m_Value)))
                        if (!types.count(type))
                            ok = ctx.Error(where, "the skill " + key + " summons type " + std::to_string(type) +
                                                      ", which has no row in " + monsters);
                }
            }
        }
    }
    return ok;
}

bool CheckDungeonSoundSet(Context& ctx) {
    std::map<s32, std::vector<VekString>> files;
    KryDungeonBase::ForEachSoundFile([&](s32 category, u8, const VekString& path) { files[category].push_back(path); });
    bool ok = true;
    for (const auto& [category, paths] : files) {
        if (std::any_of(paths.begin(), paths.end(), [&](const VekString& p) { return IsPackageEntry(ctx, p); })) continue;
        std::string names;
        for (const VekString& p : paths) names += " " + p;
        ok = ctx.Error("sound category " + std::to_string(category), "has no file; it plays one of" + names);
    }
    return ok;
}

}  // namespace VekContent
