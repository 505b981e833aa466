// Body-part hierarchies on the recording device, which draws nothing: the
// figure is the CPU side of a frame of characters: every instance updated
// (turns, movers, fades) and drawn on its two layers (collection, depth
// sort of turned instances, movers, sprite quads into the batch).

#include "bench/bench_package.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_mover.h"
#include "engine/graphics/textures/texture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Vek;

constexpr int kInstances = 200;
constexpr int kParts = 20;
constexpr u32 kDirections = 16;

struct Scene {
    Scene() {
        m_Ok = VekBench::StartRecordingDevice(1280, 720);
        m_Texture = new Texture("knight");
        m_Texture->CreateEmpty(256, 256);
        for (int i = 0; i < kParts; ++i)
            m_Texture->AddSprite((i % 8) * 32, (i / 8) * 32, (i % 8) * 32 + 24, (i / 8) * 32 + 30, 12, 28);

        // Twenty parts, the first two shadows on layer 0; each direction
        // lists every part once, back to front; the arms and the head turn.
        m_Hierarchy = new HierHierarchy("knight");
        m_Hierarchy->m_Texture = m_Texture;
        for (u32 d = 0; d < kDirections; ++d)
            m_Hierarchy->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
        for (int s = 0; s < 4; ++s) {
            auto* t = new HierBodyType;
            t->m_RotationConstraint = 3;
            m_Hierarchy->InsertObject(t, HierHierarchy::kBodyTypesGroup, 1);
        }
        for (int p = 0; p < kParts; ++p) {
            auto* part = new HierBodyPart(p == 5 ? "legs" : "part");
            part->m_Layer = p < 2 ? 0 : 1;
            part->m_BodyTypeSlot = p % 3 == 0 ? 2 : 3;
            part->m_MoveAmplitude = 2 + f32(p % 4);
            m_Hierarchy->InsertObject(part, HierHierarchy::kBodyPartsGroup, 1);
            for (u32 d = 0; d < kDirections; ++d) {
                auto* e = new HierElementSprite("sprite");
                e->m_SpriteId = p + 1;
                e->m_Depth = s16((p * 7 + s32(d)) % kParts);
                e->m_Offset = Point2D_s32(p % 5 * 4 - 8, -(p / 5) * 10);
                part->InsertObject(e, 0, 1);
                m_Hierarchy->Directions()[d]->InsertObject(e, 0, 1);
            }
        }
        m_Hierarchy->BuildElementTables();
        for (int i = 0; i < kInstances; ++i) {
            HierHierarchyInstance* inst = m_Hierarchy->CreateInstance();
            inst->SetCurrentDir(u8(i % 16));
            inst->InsertMover(new HierMoverIdle(1.0f + f32(i % 3) * 0.1f));
            if (i % 2) inst->InsertMover(new HierMoverWalk, true);
            // A quarter of them look aside, which sorts their entries by depth.
            if (i % 4 == 0) inst->TurnBodyPart(2, (i + 2) % 16);
            m_Instances.emplace_back(inst);
        }
    }
    ~Scene() {
        m_Instances.clear();
        m_Hierarchy = nullptr;
        m_Texture = nullptr;
        VekBench::StopRecordingDevice();
    }
    bool m_Ok = false;
    RefPtr<Texture> m_Texture;
    RefPtr<HierHierarchy> m_Hierarchy;
    std::vector<std::unique_ptr<HierHierarchyInstance>> m_Instances;
};

void BM_UpdateAndDraw200InstancesOf20Parts(benchmark::State& state) {
    Scene scene;
    if (!scene.m_Ok) {
        state.SkipWithError("no device");
        return;
    }
    const f32 dt = 1.0f / 60;
    auto frame = [&] {
        for (int i = 0; i < kInstances; ++i) {
            const f32 x = f32(i % 20) * 60 + 30, y = f32(i / 20) * 70 + 60;
            HierHierarchyInstance* inst = scene.m_Instances[size_t(i)].get();
            inst->Update(dt, x, y);
            for (s32 layer = 0; layer < 2; ++layer) inst->Render(0, layer, Color(0xFFFFFFFFu), false, 1, x, y);
        }
        Graphics::FlushBatch(false);
    };
    VekBench::BeginRecordedFrame();
    frame();
    const u64 quads = VekBench::RecordedQuads();
    Graphics::EndRendering();
    if (quads != u64(kInstances) * kParts) state.SkipWithError("wrong quad count");
    VekBench::TimeRecordedFrames(state, frame);
    state.SetItemsProcessed(state.iterations() * kInstances);
}

BENCHMARK(BM_UpdateAndDraw200InstancesOf20Parts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
