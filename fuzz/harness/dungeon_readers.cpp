// The dungeon level's reader: a saved level (an object file whose root is a
// dungeon, the game's level among them) read into a new dungeon, its
// geometry built again from the tile records by a small builder of the
// harness, then started, updated and drawn, with the automap shown and the
// level's queries asked.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/class.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/generation/kry_generation_startup.h"
#include "game/generation/kry_level_plan.h"
#include "game/generation/kry_tileset_manager.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_small_objects.h"
#include "game/objects/kry_throw_control.h"
#include "game/quests/kry_quest_objects.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/generation/tileset_fixtures.h"
#include "tests/support/record_serializator.h"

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

}  // namespace

void InstallDungeonFuzzHooks() {
    KryInstallObjects();
    KryInstallSpells();
    KryInstallQuests();
    KryDungeonHooks& h = KryGetDungeonHooks();
    SetHookIfEmpty(h.m_FindTileset, &FindTileset);
    SetHookIfEmpty(h.m_RebuildLevelGeometry, &RebuildGeometry);
}

bool BuildFuzzRooms(KryDungeonBase* d) { return RebuildGeometry(d); }

bool RecordReadsBack(KryDungObj* obj, KryDungeonBase* dungeon) {
    VekTest::RecordSerializator out(false);
    if (!obj->Serialize(&out, dungeon)) return false;
    Vek::RefPtr<KryDungObj> copy = KryCreateDungObj(obj->GetClass()->GetName().c_str());
    VekTest::RecordSerializator in(true);
    in.m_File->m_Data = out.m_File->m_Data;
    const bool ok = copy && copy->Serialize(&in, dungeon) && in.m_File->m_Position == s32(out.m_File->m_Data.size());
    dungeon->m_PendingObjRefs.clear();
    return ok;
}

std::vector<std::string> AddEveryLevelObject(KryDungeonBase* d) {
    std::vector<std::string> added;
    u32 i = 0;
    for (Vek::Class* c : Vek::Class::AllClasses()) {
        if (!c->IsKindOf(KryDungObj::StaticGetClass()) || c->IsAbstract()) continue;
        Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(c->GetName().c_str());
        if (!obj) continue;
        // Spread over the floor of four rooms, 90 units apart.
        obj->SetPos(60.0f + 90.0f * f32(i % 8), 60.0f + 90.0f * f32(i / 8 % 8));
        ++i;
        if (auto* t = Vek::VekCast<KryThrowControlBaseObj>(obj.Get())) {
            t->m_Distance = 150;
            t->m_Speed = 500;
        }
        // The game's level is entered by its main entrance.
        if (auto* e = Vek::VekCast<KryEntranceObj>(obj.Get())) e->m_Kind = 1;
        obj->m_Flags |= kDungObjSerializable;
        if (!RecordReadsBack(obj.Get(), d) || !d->AddObject(obj.Get(), false)) continue;
        added.push_back(c->GetName());
    }
    return added;
}

RefPtr<KryDungeon> EveryObjectLevel() {
    RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
    d->m_MapGenParams.m_TilesetName = "tilesets\\fuzz_cat.vek";
    d->m_MapGenParams.m_RuleSetName = "default";
    d->m_Templates = {{"room", 0, 0, 1}, {"room", 400, 0, 0}, {"room", 0, 400, 0}, {"room", 400, 400, 2}};
    RebuildGeometry(d.Get());
    KryDungeonBase::SetCurrent(d.Get());
    AddEveryLevelObject(d.Get());
    return d;
}

std::string SavedLevel(KryDungeonBase* dungeon) {
    RefPtr<VectorFile> out(new VectorFile);
    BasicSerializator writer(out.Get(), false);
    return writer.SaveHierarchy(dungeon) ? std::string(out->m_Data.begin(), out->m_Data.end()) : std::string();
}

namespace {

KryMapGenParams FuzzLevelParams() {
    KryMapGenParams params;
    params.m_RequestedPathLength = 4000;
    params.m_StartFunction = 1;
    params.m_ExitFunction = 2;
    return params;
}

// The generator's grid tileset, read once through the tileset manager as a
// level's file names it.
constexpr const char* kGridTileset = "tilesets\\grid.vek";

KryTileset* GridTileset() {
    static RefPtr<KryTileset> grid = [] {
        Environment::Get().SetFile(kGridTileset, VekTest::SaveObjectFile(VekTest::MakeGridTileset(kGridTileset).Get()));
        RefPtr<KryTileset> t(KryTilesetManager::GetInstance()->GetTileset(kGridTileset, true));
        if (t) t->Release();
        return t;
    }();
    return grid.Get();
}

// The level's own geometry from its tile records as they are: the
// generation's rebuild over the grid tileset for the span of a read.
class GenerationRebuild {
public:
    GenerationRebuild() : m_Saved(KryGetDungeonHooks()) {
        GridTileset();
        KryDungeonHooks& h = KryGetDungeonHooks();
        h.m_FindTileset = nullptr;
        h.m_RebuildLevelGeometry = nullptr;
        h.m_InitGeometry = nullptr;
        KryInstallGeneration();
    }
    ~GenerationRebuild() { KryGetDungeonHooks() = m_Saved; }

private:
    KryDungeonHooks m_Saved;
};

void PlayDungeon(const uint8_t* data, size_t size) {
    RefPtr<File> file = Environment::MemoryFile(data, size, "dung\\fuzz.dung");
    BasicSerializator ser(file.Get(), false);
    RefPtr<Object> root(
        ser.LoadHierarchyOfClass(KryDungeonBase::StaticGetClass(), true, false, KryDungeonBase::StaticGetClass()));
    if (!root) return;
    root->Release();
    auto* dungeon = VekCast<KryDungeonBase>(root.Get());
    if (!dungeon) return;
    auto* level = VekCast<KryDungeon>(dungeon);
    if (level) {
        level->NotifyStartGame(true);
        level->m_Automap.m_State = KryAutomap::kOpen;
        level->m_Automap.m_Open = 1.0f;
        level->CollectThingsToClear(nullptr, nullptr);
        level->GetPathThreat();
    }
    {
        DrawFrame drawing;
        for (VekTime dt : {0.0f, 0.05f, 2.0f}) {
            dungeon->Update(dt);
            dungeon->Render(dt);
            if (level) {
                level->m_Automap.Update(dt, level);
                level->m_Automap.Render(dt, level);
                level->RenderHudOverlay();
            }
        }
    }
}

// Each input twice: its tile records rebuilt as rooms of an 8 x 8 grid (so
// that the rest of the record is read whatever they hold), then as they
// are, by the generation's own rebuild.
void FeedDungeonLevel(const uint8_t* data, size_t size) {
    Environment::Get();
    InstallDungeonFuzzHooks();
    PlayDungeon(data, size);
    {
        GenerationRebuild rebuild;
        PlayDungeon(data, size);
    }
    Environment::Get().ClearFiles();
}

std::vector<std::string> DungeonLevelSeeds() {
    InstallDungeonFuzzHooks();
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
    // The game's level: its record around the base's, with the entrances,
    // things to clear and a scheduled timer call of one of them.
    for (u32 variant = 0; variant < 2; ++variant) {
        RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
        d->m_MapGenParams.m_TilesetName = "tilesets\\fuzz_cat.vek";
        d->m_MapGenParams.m_RuleSetName = "default";
        d->m_Templates = {{"room", 0, 0, 1}, {"room", 400, 0, 0}};
        RebuildGeometry(d.Get());
        d->m_PathRetraced = variant != 0;
        RefPtr<KryEntranceObj> main(new KryEntranceObj);
        main->m_Kind = 1;
        main->SetPos(100, 200);
        d->AddObject(main.Get(), false);
        RefPtr<KryEntranceObj> other(new KryEntranceObj);
        other->m_Kind = 0;
        other->m_PathNode = 1;
        other->SetPos(700, 200);
        d->AddObject(other.Get(), false);
        RefPtr<KryContainerObj> chest(new KryContainerObj);
        chest->m_Kind = KryContainerObj::kFirstChest;
        chest->SetPos(300, 300);
        d->AddObject(chest.Get(), false);
        RefPtr<KryFountainObj> fountain(new KryFountainObj);
        fountain->m_Kind = 20;
        fountain->SetPos(500, 100);
        d->AddObject(fountain.Get(), false);
        if (variant) {
            RefPtr<KryCursedChestObj> cursed(new KryCursedChestObj);
            cursed->SetPos(600, 300);
            d->AddObject(cursed.Get(), false);
            d->ScheduleMonsterTimerCall(chest.Get(), 1.5f, 3);
            d->ScheduleMonsterTimerCall(nullptr, 0.5f, 4);
            // A summoning spark on its way, with its saved values.
            RefPtr<KrySparkSummonObj> spark(new KrySparkSummonObj);
            spark->SetPos(200, 300);
            spark->m_Start = {150, 300};
            spark->m_EffectOffset = {0, -40};
            spark->m_Type = 101;
            spark->m_Level = -100;
            spark->m_Speed = 250;
            spark->m_FlightTime = 0.5f;
            spark->m_BossBar = 1;
            spark->m_BossLevel = 2;
            d->AddObject(spark.Get(), false);
        }
        RefPtr<VectorFile> out(new VectorFile);
        BasicSerializator writer(out.Get(), false);
        if (writer.SaveHierarchy(d.Get())) seeds.emplace_back(out->m_Data.begin(), out->m_Data.end());
    }
    // The game's level with one object of every class a level file names.
    {
        RefPtr<KryDungeon> d = EveryObjectLevel();
        seeds.push_back(SavedLevel(d.Get()));
        KryDungeonBase::SetCurrent(nullptr);
        d->ClearAllObjects();
    }
    // Levels the generator made from its grid tileset, as the game saves them.
    for (u32 seed : {1u, 2u}) {
        KryInstallGeneration();
        KryLevelRun run = KryGenerateLevel(GridTileset()->FindRuleSet("default"), FuzzLevelParams(), seed, 50,
                                           "KryDungeon");
        if (!run.m_Dungeon) continue;
        RefPtr<VectorFile> out(new VectorFile);
        BasicSerializator writer(out.Get(), false);
        if (writer.SaveHierarchy(run.m_Dungeon.Get())) seeds.emplace_back(out->m_Data.begin(), out->m_Data.end());
    }
    // And the levels of a game played in the program.
    for (std::string& level : PlayedSaveFiles(".dung")) seeds.push_back(std::move(level));
    return seeds;
}

}  // namespace

std::vector<Reader> DungeonReaders() { return {{"dungeon_level", &FeedDungeonLevel, &DungeonLevelSeeds}}; }

}  // namespace VekFuzz
