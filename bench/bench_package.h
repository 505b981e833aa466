#pragma once
// What the graphics benchmarks share: files served from memory by a package
// in the root, and the renderer on the recording device.

#include "compat/d3d/recording_device.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/files/package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace VekBench {

class BenchPackage : public Vek::Package {
public:
    BenchPackage() : Package("bench") {}
    Vek::File* OpenFile(const VekString& name) override {
        auto it = m_Files.find(name);
        if (it == m_Files.end()) return nullptr;
        return Vek::MemoryFile::CreateReadOnly(it->second.data(), s32(it->second.size()));
    }
    void EnumFiles(std::list<VekString>& out) override {
        for (auto& f : m_Files) out.push_back(f.first);
    }
    std::map<VekString, std::string> m_Files;
};

inline GfxSystem* CreateRecording() { return new GfxRecordingSystem(); }

// The renderer on the recording device with a window of that size.
inline bool StartRecordingDevice(s32 width, s32 height) {
    GfxSetCreateSystemOverride(&CreateRecording);
    Vek::InitSettings s;
    s.m_WindowWidth = width;
    s.m_WindowHeight = height;
    s.m_VSync = 0;
    s.m_ProportionalScaling = 0;
    Vek::Root::Get()->m_Settings = s;
    return Vek::DX8Graphics::Init(s);
}

// A new frame in 2D with alpha blending; what earlier frames recorded is dropped.
inline void BeginRecordedFrame() {
    auto* device = static_cast<GfxRecordingDevice*>(Vek::Graphics::GetState().m_Device);
    device->ClearDraws();
    device->ClearCalls();
    Vek::Graphics::BeginRendering();
    Vek::Graphics::SetRenderMode(Vek::Graphics::kRenderMode2D);
    Vek::Graphics::SetBlendMode(1);
}

// Runs frame() once per iteration, each in a recorded frame of its own
// whose beginning and end are not timed.
template <class Frame>
void TimeRecordedFrames(benchmark::State& state, Frame&& frame) {
    for (auto _ : state) {
        state.PauseTiming();
        BeginRecordedFrame();
        state.ResumeTiming();
        frame();
        state.PauseTiming();
        Vek::Graphics::EndRendering();
        state.ResumeTiming();
    }
}

// The quads of the indexed draws recorded since the frame began.
inline u64 RecordedQuads() {
    u64 quads = 0;
    for (const GfxRecordedDraw& d : static_cast<GfxRecordingDevice*>(Vek::Graphics::GetState().m_Device)->m_Draws)
        if (d.m_Indexed) quads += d.m_Primitives / 2;
    return quads;
}

inline void StopRecordingDevice() {
    Vek::DX8Graphics::ShutDown();
    GfxSetCreateSystemOverride(nullptr);
}

}  // namespace VekBench
