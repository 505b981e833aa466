// The dungeon level's reader: a saved level (an object file whose root is a
// dungeon) read into a new dungeon, its geometry built again from the tile
// records by a small builder of the harness, then updated and drawn once.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_small_objects.h"

#include <algorithm>

namespace VekFuzz {

using namespace Vek;

namespace {

Object* Tileset() {
    static RefPtr<Object> tileset(new Object("tilesets\\fuzz_cat.vek"));
    return tileset.Get();
}

Object* FindTileset(const VekString& name) { return name == "missing.vek" ? nullptr : Tileset(); }

// Each tile record is a 400-unit room of walls at its place in an 8 x 8
// grid, with a path through it; a record named "missing" fails.
bool RebuildGeometry(KryDungeonBase* d) {
    if (!d->CreateGrid(8, 8)) return false;
    for (const KryTileRecord& t : d->m_Templates) {
        if (t.m_TemplateName == "missing") {
            Log(kLogError, "Could not find %s template in %s", t.m_TemplateName.c_str(), "fuzz");
            return false;
        }
        const f32 x = f32(std::clamp(t.m_X, -400, 3200)), y = f32(std::clamp(t.m_Y, -400, 3200));
        d->AddWallSegment(-1, -1, t.m_Function, x + 400, y, x, y);
        d->AddWallSegment(-1, -1, t.m_Function, x, y, x, y + 400);
        d->AddWallSegment(-1, -1, t.m_Function, x, y + 400, x + 400, y + 400);
        d->AddWallSegment(-1, -1, t.m_Function, x + 400, y + 400, x + 400, y);
        d->AddPathSegment(s32(x) + 50, s32(y) + 200, s32(x) + 350, s32(y) + 200);
    }
    d->FixCellFloorFlags();
    return true;
}

void InstallHooks() {
    KryInstallObjects();
    KryDungeonHooks& h = KryGetDungeonHooks();
    SetHookIfEmpty(h.m_FindTileset, &FindTileset);
    SetHookIfEmpty(h.m_RebuildLevelGeometry, &RebuildGeometry);
}

void FeedDungeonLevel(const uint8_t* data, size_t size) {
    Environment::Get();
    InstallHooks();
    RefPtr<File> file = Environment::MemoryFile(data, size, "dung\\fuzz.dung");
    BasicSerializator ser(file.Get(), false);
    RefPtr<Object> root(ser.LoadHierarchyOfClass(KryDungeonBase::StaticGetClass(), true, false));
    if (!root) return;
    root->Release();
    auto* dungeon = VekCast<KryDungeonBase>(root.Get());
    if (!dungeon) return;
    {
        DrawFrame drawing;
        for (VekTime dt : {0.0f, 0.05f, 2.0f}) {
            dungeon->Update(dt);
            dungeon->Render(dt);
        }
    }
    Environment::Get().ClearFiles();
}

std::vector<std::string> DungeonLevelSeeds() {
    InstallHooks();
    std::vector<std::string> seeds;
    for (u32 variant = 0; variant < 2; ++variant) {
        RefPtr<KryDungeonBase> d(new KryDungeonBase("dungeon"));
        d->m_MapGenParams.m_TilesetName = "tilesets\\fuzz_cat.vek";
        d->m_MapGenParams.m_RuleSetName = "default";
        d->m_Templates = {{"room", 0, 0, 0}, {"room", 400, 0, 3}};
        if (variant) d->m_Templates.push_back({"room", 800, 400, 4});
        RebuildGeometry(d.Get());
        d->m_PathNodes[0].m_Links[0].SetTrodden(700);
        d->m_PathNodes[1].m_Visited = true;
        auto* decal = new KryDecalObj;
        decal->Setup(1, 0.5f, 3, 20, 1, false, 0.2f, 200, 200);
        d->AddObject(decal, false);
        auto* collider = new KryDropColliderObj;
        collider->SetPos(600, 200);
        d->AddObject(collider, false);
        if (variant) {
            auto* lit = new KryDropColliderObj;
            lit->SetPos(1000, 600);
            lit->SetLightParams(90, Color(0xffff8040u), 2, true, false);
            d->AddObject(lit, false);
        }
        RefPtr<VectorFile> out(new VectorFile);
        BasicSerializator writer(out.Get(), false);
        if (writer.SaveHierarchy(d.Get())) seeds.emplace_back(out->m_Data.begin(), out->m_Data.end());
    }
    return seeds;
}

}  // namespace

std::vector<Reader> DungeonReaders() { return {{"dungeon_level", &FeedDungeonLevel, &DungeonLevelSeeds}}; }

}  // namespace VekFuzz
