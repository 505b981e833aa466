#include "tools/content/game_content_checks.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <map>
#include <set>

namespace VekContent {

bool IsPackageEntry(const Context& ctx, const VekString& entry) {
    const auto& entries = ctx.Entries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

bool IsMountedFile(const VekString& path) {
    Vek::RefPtr<Vek::File> file(Vek::Root::Get()->OpenFile(path, true));
    return file.Get() != nullptr;
}

bool CheckMonsterHierarchies(Context& ctx) {
    bool ok = true;
    for (const VekString table : {"data\\kryvane_monsters.csv", "data\\kryvane_bosses.csv"}) {
        if (!IsPackageEntry(ctx, table)) continue;
        Vek::RefPtr<Vek::DataMatrix> rows(new Vek::DataMatrix(table));
        const std::string bytes = ctx.ReadPath(ctx.StagePath(table));
        Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
        file->m_Data.assign(bytes.begin(), bytes.end());
        rows->Load(file.Get());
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
