// One frame of a dungeon level on the recording device, which draws
// nothing: the figure is the CPU side of the level's update (the active
// window, 400 objects moving with wall and object collisions) and of its
// draw (tile layers of the visible cells and the sorted object passes).

#include "bench/bench_package.h"
#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Vek;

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
        if (d->MoveObject(this, m_VX * dt, m_VY * dt)) {
            const f32 vx = m_VX;
            m_VX = -m_VY;
            m_VY = vx;
        }
    }
    void Render(VekTime, KryDungeonBase* d) override {
        d->m_DungeonTexture->DrawSprite(m_X, m_Y / d->m_VerticalScale, 1, 0, 1, 1, 0, Color(0xffffffffu));
    }
    f32 m_VX, m_VY;
};

void AddQuad(KryDungCell& cell, u8 layer, f32 x0, f32 y0, f32 x1, f32 y1) {
    const BasicVertex q[4] = {{x0, y0, 0, 0xffffffffu, 0, 0},
                              {x1, y0, 0, 0xffffffffu, 1, 0},
                              {x1, y1, 0, 0xffffffffu, 1, 1},
                              {x0, y1, 0, 0xffffffffu, 0, 1}};
    cell.m_Layers[layer].insert(cell.m_Layers[layer].end(), q, q + 4);
}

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
        d.CreateGrid(kGridW, kGridH);
        for (u32 x = 0; x < kGridW; ++x)
            for (u32 y = 0; y < kGridH; ++y) {
                KryDungCell& c = d.Cell(x, y);
                c.m_CenterOnFloor = c.m_SavedCenter = true;
                AddQuad(c, kKryLayerFloor, f32(x) * 400, f32(y) * 400, f32(x + 1) * 400, f32(y + 1) * 400);
            }
        // The outer walls and square pillars: 2,000 wall segments in all.
        const f32 w = kGridW * 400.0f, h = kGridH * 400.0f;
        d.AddWallSegment(-1, -1, 0, w, 0, 0, 0);
        d.AddWallSegment(-1, -1, 0, 0, 0, 0, h);
        d.AddWallSegment(-1, -1, 0, 0, h, w, h);
        d.AddWallSegment(-1, -1, 0, w, h, w, 0);
        RandomEngine random(17);
        u32 segments = 4;
        for (int i = 0; i < kPillars - 1; ++i) {
            const f32 x = 100 + f32(random.NextBelow(u32(w) - 200)), y = 100 + f32(random.NextBelow(u32(h) - 200));
            // Pillars are walls facing outwards.
            d.AddWallSegment(-1, -1, 0, x, y, x + 30, y);
            d.AddWallSegment(-1, -1, 0, x + 30, y, x + 30, y + 30);
            d.AddWallSegment(-1, -1, 0, x + 30, y + 30, x, y + 30);
            d.AddWallSegment(-1, -1, 0, x, y + 30, x, y);
            AddQuad(d.Cell(u32(d.CellXOf(x)), u32(d.CellYOf(y))), kKryLayerWallsBack, x, y - 40, x + 30, y + 30);
            segments += 4;
        }
        m_Segments = segments;
        while (m_Placed < kObjects) {
            const f32 x = 50 + f32(random.NextBelow(u32(w) - 100)), y = 50 + f32(random.NextBelow(u32(h) - 100));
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

void BM_DungeonFrame400Objects2000Walls(benchmark::State& state) {
    Level level;
    if (!level.m_Ok) {
        state.SkipWithError("no device");
        return;
    }
    const f32 dt = 1.0f / 60;
    auto frame = [&] {
        level.m_Dungeon->Update(dt);
        level.m_Dungeon->Render(dt);
        Graphics::FlushBatch(false);
    };
    VekBench::BeginRecordedFrame();
    frame();
    Graphics::EndRendering();
    // Every walker lies in the active window and is drawn.
    if (VekBench::RecordedQuads() < u64(kObjects)) state.SkipWithError("objects not drawn");
    VekBench::TimeRecordedFrames(state, frame);
    state.counters["objects"] = level.m_Placed;
    state.counters["wall segments"] = level.m_Segments;
    state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_DungeonFrame400Objects2000Walls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
