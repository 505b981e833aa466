// Dungeon levels on the recording device, which draws nothing. One frame of
// the dungeon base: the CPU side of its update (the active window, 400
// objects moving with wall and object collisions) and of its draw (tile
// layers of the visible cells and the sorted object passes). One frame of
// the game's level with 100 monsters active around the player (also the
// nearest-monster search, the camera and the light map), saving and
// loading a full level to and from a ".dung" object file in memory, and the
// footprint trail finished around loops of growing size. The level's
// furniture (barrels, chests and gold drops) at 400 objects.

#include "bench/bench_package.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_container_obj.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_small_objects.h"
#include "tests/support/walked_ring.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Vek;

// Builds two kinds of level in code and times work on them. Level wraps the dungeon base with
// walkers or furniture, while GameLevel wraps the full game level with a player, monsters and
// decals, and installs the hooks a load needs to rebuild the geometry. The frame benchmarks go
// through TimeLevelFrames, which checks one recorded frame before it times more. Saving and
// loading work on a GameLevel through in-memory files, and the trail benchmark needs neither
// fixture. Fixed seeds drive the random placement, and each fixture must let go of its dungeon and
// textures before the recording device stops.
constexpr int kObjects = 400;
constexpr int kPillars = 500;
constexpr u32 kGridW = 10, kGridH = 8;

// Walks straight on and turns when it runs into a wall or another walker.
class Walker : public KryDungObj {
public:
    Walker(f32 x, f32 y, f32 vx, f32 vy) : m_VX(vx), m_VY(vy) {
        m_X = x;
        m_Y = y;
        m_Radius = 18;
        m_Flags = kDungObjCollideWalls | kDungObjSolid | kDungObjRenderMain;
    }
    void Update(VekTime dt, KryDungeonBase* d) override {
        // A true result from MoveObject is taken as blocked. The velocity then turns by a quarter
        // and keeps its speed: (120, 0) becomes (0, 120), then (-120, 0). The old m_VX is kept
        // aside because the first assignment overwrites it.
        if (d->MoveObject(this, m_VX * dt, m_VY * dt)) {
            const f32 vx = m_VX;
            m_VX = -m_VY;
            m_VY = vx;
        }
    }
    void Render(VekTime, KryDungeonBase* d) override {
        // Positions stay in world units for movement and collision; only the drawn y is divided by
        // the vertical scale.
        d->m_DungeonTexture->DrawSprite(m_X, m_Y / d->m_VerticalScale, 1, 0, 1, 1, 0, Color(0xffffffffu));
    }
    f32 m_VX, m_VY;
};

// Appends one rectangle as four corners in order around its edge, with texture coordinates running
// from 0 to 1. Quads already in the layer stay, so a cell can collect its floor and several
// pillars.
void AddQuad(KryDungCell& cell, u8 layer, f32 x0, f32 y0, f32 x1, f32 y1) {
    const BasicVertex q[4] = {{x0, y0, 0, 0xffffffffu, 0, 0},
                              {x1, y0, 0, 0xffffffffu, 1, 0},
                              {x1, y1, 0, 0xffffffffu, 1, 1},
                              {x0, y1, 0, 0xffffffffu, 0, 1}};
    cell.m_Layers[layer].insert(cell.m_Layers[layer].end(), q, q + 4);
}

// A dungeon base of 10 by 8 cells, each 400 units wide and high, so 4,000 by 3,200 in all. Callers
// must look at m_Ok before timing anything, since the constructor only records whether the device
// started.
struct Level {
    Level() {
        m_Ok = VekBench::StartRecordingDevice(1280, 720);
        m_Texture = new Texture("sprites");
        m_Texture->CreateEmpty(64, 64);
        m_Texture->AddSprite(0, 0, 32, 32, 16, 28);
        m_Dungeon = new KryDungeonBase("bench");
        KryDungeonBase& d = *m_Dungeon;
        d.m_DungeonTexture = m_Texture;
        for (auto& t : d.m_LayerTextures) t = m_Texture;
        // The grid has to exist before Cell can be asked for the cells filled below.
        d.CreateGrid(kGridW, kGridH);
        for (u32 x = 0; x < kGridW; ++x)
            for (u32 y = 0; y < kGridH; ++y) {
                KryDungCell& c = d.Cell(x, y);
                c.m_CenterOnFloor = c.m_SavedCenter = true;
                AddQuad(c, kKryLayerFloor, f32(x) * 400, f32(y) * 400, f32(x + 1) * 400, f32(y + 1) * 400);
            }
        // The outer walls and square pillars: 2,000 wall segments in all.
        const f32 w = kGridW * 400.0f, h = kGridH * 400.0f;
        // The outer walls run the opposite way round to the pillars: the top edge goes from right
        // to left here, while a pillar's top goes from left to right. That turns their faces
        // inwards, towards the walkers.
        d.AddWallSegment(-1, -1, 0, w, 0, 0, 0);
        d.AddWallSegment(-1, -1, 0, 0, 0, 0, h);
        d.AddWallSegment(-1, -1, 0, 0, h, w, h);
        d.AddWallSegment(-1, -1, 0, w, h, w, 0);
        RandomEngine random(17);
        // Starts at 4 for the outer walls. The 499 pillars add 4 each, which gives 4 + 1,996 =
        // 2,000.
        u32 segments = 4;
        for (int i = 0; i < kPillars - 1; ++i) {
            const f32 x = 100 + f32(random.NextBelow(u32(w) - 200)), y = 100 + f32(random.NextBelow(u32(h) - 200));
            // Pillars are walls facing outwards.
            d.AddWallSegment(-1, -1, 0, x, y, x + 30, y);
            d.AddWallSegment(-1, -1, 0, x + 30, y, x + 30, y + 30);
            d.AddWallSegment(-1, -1, 0, x + 30, y + 30, x, y + 30);
            d.AddWallSegment(-1, -1, 0, x, y + 30, x, y);
            // The quad goes into the cell that holds the pillar's top left corner, even where the
            // pillar reaches into the next cell. It starts 40 units above the footprint to give
            // the wall some height.
            AddQuad(d.Cell(u32(d.CellXOf(x)), u32(d.CellYOf(y))), kKryLayerWallsBack, x, y - 40, x + 30, y + 30);
            segments += 4;
        }
        m_Segments = segments;
        // AddObject may refuse a spot, so only accepted walkers count and the loop goes on until
        // there are exactly 400. A refused walker is released at the end of its turn. Raising
        // kObjects needs enough free floor, or the loop will not end.
        while (m_Placed < kObjects) {
            const f32 x = 50 + f32(random.NextBelow(u32(w) - 100)), y = 50 + f32(random.NextBelow(u32(h) - 100));
            // Angles run in steps of 0.01 up to 6.27 radians, nearly a full circle, so walkers set
            // off in all directions at 120 units a second, or 2 units in a frame of 1/60 second.
            const f32 a = f32(random.NextBelow(628)) / 100.0f;
            RefPtr<Walker> walker(new Walker(x, y, 120 * std::cos(a), 120 * std::sin(a)));
            if (d.AddObject(walker.Get(), true)) ++m_Placed;
        }
        // Zoomed out so that the whole level is in view and every walker is drawn.
        d.m_CameraX = s32(w / 2);
        d.m_CameraY = s32(h / 2);
        d.m_Zoom1 = 0.35f;
    }
    ~Level() {
        // Members would otherwise be destroyed after this body, when the device has already
        // stopped. The dungeon goes first because it uses the texture.
        m_Dungeon = nullptr;
        m_Texture = nullptr;
        VekBench::StopRecordingDevice();
    }
    bool m_Ok = false;
    int m_Placed = 0;
    u32 m_Segments = 0;
    RefPtr<Texture> m_Texture;
    RefPtr<KryDungeonBase> m_Dungeon;
};

// Times update and draw of a level, once it was seen to draw at least that
// many quads.
void TimeLevelFrames(benchmark::State& state, KryDungeonBase* dungeon, u64 quads) {
    const f32 dt = 1.0f / 60;
    // The flush belongs to the frame, so that sprites still waiting in the batch are counted in
    // the check and paid for in the timing.
    auto frame = [&] {
        dungeon->Update(dt);
        dungeon->Render(dt);
        Graphics::FlushBatch(false);
    };
    VekBench::BeginRecordedFrame();
    frame();
    Graphics::EndRendering();
    // A level that draws too little would look fast, so it is reported as an error instead. After
    // SkipWithError the benchmark loop runs no iterations.
    if (VekBench::RecordedQuads() < quads) state.SkipWithError("objects not drawn");
    VekBench::TimeRecordedFrames(state, frame);
}

void BM_DungeonFrame400Objects2000Walls(benchmark::State& state) {
    Level level;
    if (!level.m_Ok) {
        state.SkipWithError("no device");
        return;
    }
    // Every walker lies in the active window and is drawn.
    TimeLevelFrames(state, level.m_Dungeon.Get(), u64(kObjects));
    state.counters["objects"] = level.m_Placed;
    state.counters["wall segments"] = level.m_Segments;
    // Makes the report show a rate per object as well as the time per frame.
    state.SetItemsProcessed(state.iterations() * kObjects);
}

constexpr u32 kLevelW = 12, kLevelH = 10;
constexpr int kMonsters = 100;
constexpr int kProps = 300;

// A light monster: walks straight on with wall and object collisions and
// turns when blocked; saved with the level.
class BenchMonster : public KryDungObj, public KryIMonster {
    VEK_DECLARE_CLASS(BenchMonster)
    BenchMonster() {
        m_Radius = 18;
        m_Flags = kDungObjCollideWalls | kDungObjSolid | kDungObjRenderMain | kDungObjHoverable | kDungObjSerializable;
    }
    void Update(VekTime dt, KryDungeonBase* d) override {
        if (d->MoveObject(this, m_VX * dt, m_VY * dt)) {
            const f32 vx = m_VX;
            m_VX = -m_VY;
            m_VY = vx;
        }
    }
    void Render(VekTime, KryDungeonBase* d) override {
        d->m_DungeonTexture->DrawSprite(m_X, m_Y / d->m_VerticalScale, 1, 0, 1, 1, 0, Color(0xffffffffu));
    }
    // The base part comes first, then the two velocity components. This order is the layout in the
    // file, so a change here makes earlier saves unreadable. A count other than 1 means the value
    // was not transferred, and the object fails.
    bool Serialize(ObjectSerializator* ser, KryDungeonBase* d) override {
        if (!KryDungObj::Serialize(ser, d)) return false;
        return ser->Serialize32(&m_VX, 1) == 1 && ser->Serialize32(&m_VY, 1) == 1;
    }
    KryMonsterState GetState() const override { return DMS_IDLE; }
    void EnterState(KryMonsterState, f32, s32) override {}
    f32 GetStateTime() const override { return 0; }
    void SetStateTime(f32) override {}
    u32 GetMonsterFlags() const override { return 0; }
    void SetMonsterFlags(u32) override {}
    u8 GetHearts() const override { return 3; }
    u8 GetFullHearts() const override { return 3; }
    void SetHearts(u8, u8) override {}
    bool IsAcceptingDamage(bool) override { return true; }
    bool GetTypeInfo(KryMonsterTypeInfo& out) const override {
        // Resets the caller's structure, so nothing from an earlier query is left in it.
        out = KryMonsterTypeInfo();
        return true;
    }
    u8 GetMonsterKind() const override { return 0; }
    s32 GetBossEntryCount() const override { return -1; }
    const std::vector<u32>& GetCardLocks() const override { return m_Locks; }
    bool GetSpiderSpawnPlace(s32&, s32&, f32&) const override { return false; }
    VekString GetName() const override { return "walker"; }
    f32 GetTimeFactor() const override { return 1; }
    void CallOnTimer(s32) override {}
    bool CallOnTrigger(KryDungObj*, bool) override { return false; }
    void Init(u16, u8, RandomEngine&, KryMonsterState, bool, s32, s32, bool, f32, f32) override {}
    void AddFadeInMover(f32, f32, f32) override {}

    f32 m_VX = 0, m_VY = 0;
    // Stays empty. It is a member because GetCardLocks returns a reference, which must stay valid
    // after the call.
    std::vector<u32> m_Locks;
};
VEK_IMPLEMENT_CLASS(BenchMonster, "KryBenchMonster", ClassSpec<BenchMonster>().UnnamedOnly().Base<KryDungObj>())

// The hero standing at the centre; saved with the level.
class BenchPlayer : public KryDungObj, public KryIPlayer {
    VEK_DECLARE_CLASS(BenchPlayer)
    BenchPlayer() { m_Flags = kDungObjCollideWalls | kDungObjRenderMain | kDungObjSerializable | kDungObjPlayerStep; }
    void Init(KryDungeonBase*, s32, u8, f32) override {}
    void PlayerUpdate(VekTime, KryDungeonBase*) override {}
    void GetPathPlace(s32& from, s32& to, f32& fraction) const override {
        from = 0;
        to = -1;
        fraction = 0;
    }
    void SetPathPlace(s32, s32, f32) override {}
    KryDungObj* GetTarget() const override { return nullptr; }
    u16 GetPlayerState() const override { return 0; }
    f32 GetBowCountdown() const override { return 0; }
    f32 GetRunningTime() const override { return 0; }
    bool IsRecovering() override { return false; }
    bool GetLinkedProgress(f32&, f32&) const override { return false; }
    void ChooseAttackLook() override {}
};
// The class is registered under the name in the string, not under its C++ name.
VEK_IMPLEMENT_CLASS(BenchPlayer, "KryPlayerObj", ClassSpec<BenchPlayer>().UnnamedOnly().Base<KryDungObj>())

Object* g_Tileset = nullptr;
// Installed as a hook and so has no access to the fixture; the tileset reaches it through the
// global. It gives the same object for any name, and null once the GameLevel is gone. Only one
// GameLevel may exist at a time.
Object* FindTileset(const VekString&) { return g_Tileset; }

// The level's geometry, also for a saved level's tile record: floor quads,
// outer walls and pillars, a path through every cell.
bool BuildGeometry(KryDungeonBase* d) {
    d->CreateGrid(kLevelW, kLevelH);
    const f32 w = kLevelW * 400.0f, h = kLevelH * 400.0f;
    for (u32 x = 0; x < kLevelW; ++x)
        for (u32 y = 0; y < kLevelH; ++y) {
            KryDungCell& c = d->Cell(x, y);
            c.m_CenterOnFloor = c.m_SavedCenter = true;
            AddQuad(c, kKryLayerFloor, f32(x) * 400, f32(y) * 400, f32(x + 1) * 400, f32(y + 1) * 400);
        }
    d->AddWallSegment(-1, -1, 0, w, 0, 0, 0);
    d->AddWallSegment(-1, -1, 0, 0, 0, 0, h);
    d->AddWallSegment(-1, -1, 0, 0, h, w, h);
    d->AddWallSegment(-1, -1, 0, w, h, w, 0);
    RandomEngine random(17);
    for (int i = 0; i < 300; ++i) {
        const f32 x = 100 + f32(random.NextBelow(u32(w) - 200)), y = 100 + f32(random.NextBelow(u32(h) - 200));
        d->AddWallSegment(-1, -1, 0, x, y, x + 30, y);
        d->AddWallSegment(-1, -1, 0, x + 30, y, x + 30, y + 30);
        d->AddWallSegment(-1, -1, 0, x + 30, y + 30, x, y + 30);
        d->AddWallSegment(-1, -1, 0, x, y + 30, x, y);
    }
    // Joins the centres of neighbouring cells along each row, the first segment going from (200,
    // 200) to (600, 200). That makes 11 segments a row and 110 in all; the rows are not joined to
    // each other.
    for (u32 y = 0; y < kLevelH; ++y)
        for (u32 x = 0; x + 1 < kLevelW; ++x)
            d->AddPathSegment(s32(x * 400 + 200), s32(y * 400 + 200), s32(x * 400 + 600), s32(y * 400 + 200));
    return true;
}

// The full game level with what a save and a load need around it: installed object classes, a
// tileset and the two hooks. The order in the constructor counts, as Make hands out m_Texture and
// BuildGeometry needs the dungeon.
struct GameLevel {
    GameLevel() {
        m_Ok = VekBench::StartRecordingDevice(1280, 720);
        KryInstallObjects();
        m_Tileset = new Object("tilesets\\bench_cat.vek");
        // A plain pointer without ownership; m_Tileset keeps the object alive.
        g_Tileset = m_Tileset.Get();
        KryDungeonHooks& hooks = KryGetDungeonHooks();
        hooks.m_FindTileset = &FindTileset;
        hooks.m_RebuildLevelGeometry = &BuildGeometry;
        m_Texture = new Texture("sprites");
        m_Texture->CreateEmpty(64, 64);
        for (int i = 0; i < 8; ++i) m_Texture->AddSprite(0, 0, 32, 32, 16, 28);
        m_Dungeon = Make();
        KryDungeon& d = *m_Dungeon;
        d.m_MapGenParams.m_TilesetName = "tilesets\\bench_cat.vek";
        d.m_Templates = {{"bench", 0, 0, 1}};
        BuildGeometry(&d);
        const f32 cx = kLevelW * 200.0f, cy = kLevelH * 200.0f;
        RefPtr<KryEntranceObj> entrance(new KryEntranceObj);
        // The centre of the first cell, where the path of the first row begins.
        entrance->SetPos(200, 200);
        d.AddObject(entrance.Get(), false);
        RefPtr<BenchPlayer> player(new BenchPlayer);
        player->SetPos(cx, cy);
        d.m_Player = player.Get();
        d.AddObject(player.Get(), false);
        d.m_CameraTarget.Reset(player.Get());
        RandomEngine random(23);
        // The monsters stand around the player, within the view.
        while (m_Monsters < kMonsters) {
            // The player stands at (2400, 2000), so monsters start at x from 1,000 and y from
            // 1,200, in a field 2,800 wide and 1,600 high with the player in the middle.
            const f32 x = cx - 1400 + f32(random.NextBelow(2800)), y = cy - 800 + f32(random.NextBelow(1600));
            const f32 a = f32(random.NextBelow(628)) / 100.0f;
            RefPtr<BenchMonster> m(new BenchMonster);
            m->SetPos(x, y);
            m->m_VX = 120 * std::cos(a);
            m->m_VY = 120 * std::sin(a);
            if (d.AddObject(m.Get(), true)) ++m_Monsters;
        }
        for (int i = 0; i < kProps; ++i) {
            RefPtr<KryDecalObj> decal(new KryDecalObj);
            decal->Setup(1, 0, 2, -1, 0, false, 0, 100 + f32(random.NextBelow(kLevelW * 400 - 200)),
                         100 + f32(random.NextBelow(kLevelH * 400 - 200)));
            d.AddObject(decal.Get(), false);
        }
        // The trail of a walked level.
        for (KryPathNode& node : d.m_PathNodes)
            for (KryPathLink& link : node.m_Links) link.SetTrodden(1000);
        d.m_Zoom1 = 0.6f;
        d.m_SaveOnExit = true;
    }
    // Needs m_Texture to be set, because the sprites, the tile layers and the light layer all
    // share it.
    RefPtr<KryDungeon> Make() {
        RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
        d->m_DungeonTexture = m_Texture;
        for (auto& t : d->m_LayerTextures) t = m_Texture;
        d->m_LightLayer.m_LightTexture = m_Texture;
        return d;
    }
    ~GameLevel() {
        // The constructor turned this flag on. It is cleared before the release so that taking the
        // fixture down does not count as leaving a level that has to be saved.
        m_Dungeon->m_SaveOnExit = false;
        m_Dungeon = nullptr;
        m_Texture = nullptr;
        // m_Tileset itself is released only after this body, so the global is cleared while its
        // target still exists.
        g_Tileset = nullptr;
        VekBench::StopRecordingDevice();
    }
    bool m_Ok = false;
    int m_Monsters = 0;
    RefPtr<Object> m_Tileset;
    RefPtr<Texture> m_Texture;
    RefPtr<KryDungeon> m_Dungeon;
};

void BM_LevelFrame100Monsters(benchmark::State& state) {
    GameLevel level;
    if (!level.m_Ok) {
        state.SkipWithError("no device");
        return;
    }
    // Every monster stands in the active window and is drawn.
    TimeLevelFrames(state, level.m_Dungeon.Get(), u64(kMonsters));
    state.counters["monsters"] = level.m_Monsters;
}

void BM_LevelSave(benchmark::State& state) {
    GameLevel level;
    size_t bytes = 0;
    for (auto _ : state) {
        // Each pass writes to a new, empty file, so the growth of its buffer is part of the
        // measured time.
        RefPtr<VectorFile> file(new VectorFile);
        BasicSerializator ser(file.Get(), false);
        if (!ser.SaveHierarchy(level.m_Dungeon.Get())) state.SkipWithError("save failed");
        bytes = file->m_Data.size();
    }
    state.counters["bytes"] = double(bytes);
}

void BM_LevelLoad(benchmark::State& state) {
    GameLevel level;
    RefPtr<VectorFile> file(new VectorFile);
    {
        BasicSerializator ser(file.Get(), false);
        ser.SaveHierarchy(level.m_Dungeon.Get());
    }
    int objects = 0;
    for (auto _ : state) {
        RefPtr<VectorFile> in(new VectorFile);
        // Each load reads its own copy from the start. Making that copy is inside the timed part.
        in->m_Data = file->m_Data;
        BasicSerializator ser(in.Get(), false);
        Object* root = ser.LoadHierarchyOfClass(KryDungeon::StaticGetClass(), true, true);
        auto* loaded = VekCast<KryDungeon>(root);
        if (!loaded) {
            state.SkipWithError("load failed");
            // SkipWithError does not leave the loop body by itself; without the break the code
            // below would use a null pointer.
            break;
        }
        // Counting the objects and tearing the level down are kept out of the load time.
        state.PauseTiming();
        // Reset on each pass, so the counter reports the objects of one load and not the sum over
        // all loads.
        objects = 0;
        loaded->ForEachObject([&objects](KryDungObj*) { ++objects; });
        loaded->m_SaveOnExit = false;
        // Gives back the reference that came with the loaded root, so levels do not pile up from
        // one pass to the next.
        root->Release();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(file->m_Data.size());
    state.counters["objects"] = objects;
}

// The footprint trail finished around a walked loop of N path nodes (with a
// short walked spur every eighth node): the walk's last step completes the
// loop and lights it up.
void BM_FootprintLoopCompletion(benchmark::State& state) {
    const s32 n = s32(state.range(0));
    RefPtr<KryDungeonBase> d(new KryDungeonBase("loop"));
    VekTest::BuildWalkedRing(*d, n);
    const f32 view[4] = {0, 0, 1280, 720};
    std::copy(view, view + 4, d->m_ViewRect);
    // The camera moves with the size of the ring: 32 nodes put it at 640, 512 nodes at 10,240, on
    // both axes.
    d->m_CameraX = s32(f32(n) * 20.0f);
    d->m_CameraY = d->m_CameraX;
    for (auto _ : state) {
        state.PauseTiming();
        // Completing the loop marks its links, so the marks are wiped before each pass. Otherwise
        // later passes would start from a finished loop. The clock is stopped meanwhile, as this
        // work grows with the ring too.
        for (KryPathNode& node : d->m_PathNodes)
            for (KryPathLink& link : node.m_Links) link.m_Completed = 0;
        state.ResumeTiming();
        if (!d->CheckNodeCompletion(0)) state.SkipWithError("the loop did not complete");
    }
    // Gives the library the size it needs to fit a growth curve over the different rings.
    state.SetComplexityN(n);
}

// The level's furniture: 400 barrels, chests and gold drops among the
// pillars, each drawn from its sheet, with their update and draw.
void BM_DungeonFrame400Furniture(benchmark::State& state) {
    Level level;
    if (!level.m_Ok) {
        state.SkipWithError("no device");
        return;
    }
    KryDungeonBase& d = *level.m_Dungeon;
    // Removes the walkers but keeps the walls and pillars that Level built.
    d.ClearAllObjects();
    // The sheets the objects draw from, with every number they use.
    std::vector<RefPtr<Texture>> sheets;
    // The sheets are put into the texture manager under these names before any furniture is made,
    // so the objects find them there instead of needing files.
    for (const char* name : {"textures\\maze.tex", "textures\\dungeon.tex"}) {
        RefPtr<Texture> t(new Texture(name));
        t->CreateEmpty(64, 64);
        // Gives 940 identical sprites, numbered 0 to 939; only the numbers matter, not the
        // pictures.
        for (int i = 0; i < 940; ++i) t->AddSprite(0, 0, 32, 32, 16, 28);
        TextureManager::Get()->InsertObject(t.Get());
        sheets.push_back(t);
    }
    RandomEngine random(23);
    const f32 w = kGridW * 400.0f, h = kGridH * 400.0f;
    int placed = 0;
    while (placed < kObjects) {
        const f32 x = 50 + f32(random.NextBelow(u32(w) - 100)), y = 50 + f32(random.NextBelow(u32(h) - 100));
        RefPtr<KryDungObj> obj;
        // The count picks the kind in turn: 0 and 1 make containers of kinds 0 and 10, 2 makes
        // gold. As it rises only when a spot is accepted, a refused object is tried again as the
        // same kind, and 400 objects always split into 134, 133 and 133.
        if (placed % 3 == 2) {
            RefPtr<KryDropObj> drop(new KryDropObj());
            // Amounts stay between 20 and 69; the first drop, at count 2, gets 22.
            drop->SetGoldAmount(u16(20 + placed % 50));
            drop->SetPos(x, y);
            obj = drop.Get();
        } else {
            RefPtr<KryContainerObj> c(new KryContainerObj());
            c->Init(placed % 3 == 0 ? 0 : 10, random, 0, false, x, y);
            obj = c.Get();
        }
        if (d.AddObject(obj.Get(), true)) ++placed;
    }
    TimeLevelFrames(state, &d, u64(kObjects));
    state.counters["objects"] = placed;
    state.SetItemsProcessed(state.iterations() * kObjects);
    // The objects go before their sheets. Taking the sheets out of the manager afterwards keeps
    // them from being found by benchmarks that run later.
    d.ClearAllObjects();
    for (RefPtr<Texture>& t : sheets) TextureManager::Get()->RemoveObject(t.Get());
}

BENCHMARK(BM_DungeonFrame400Objects2000Walls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DungeonFrame400Furniture)->Unit(benchmark::kMillisecond);
// Runs rings of 32, 64, 128, 256 and 512 nodes, so the report can show how the cost grows with the
// length of the loop.
BENCHMARK(BM_FootprintLoopCompletion)->RangeMultiplier(2)->Range(32, 512)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame100Monsters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
