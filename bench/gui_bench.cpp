// A frame of 200 widgets with tooltips, updated and drawn once a frame with
// the default look on the recording device (the CPU side of the GUI: the
// update walk, the looks, text layout and the batch), the cursor resting on
// one widget so that its tooltip is rebuilt and drawn every frame.

#include "compat/d3d/recording_device.h"
#include "engine/core/files/cpp_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_separator.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Vek;

// 20 is a multiple of the four widget kinds, so i % 4 depends on the column alone: each column
// holds one kind, and there are 50 widgets of each.
constexpr int kColumns = 20;
constexpr int kRows = 10;

GfxSystem* CreateRecordingSystem() { return new GfxRecordingSystem(); }

struct GuiScene {
    GuiScene() {
        // Set before Init, so that the device Init creates is the recording one;
        // UpdateAndDrawFrame casts the device to that type without a check.
        GfxSetCreateSystemOverride(&CreateRecordingSystem);
        InitSettings s;
        s.m_WindowWidth = 1024;
        s.m_WindowHeight = 768;
        s.m_VSync = 0;
        s.m_ProportionalScaling = 0;
        Root* root = Root::Get();
        root->m_Settings = s;
        m_Ok = DX8Graphics::Init(s);
        root->InsertObject(new CppPackage("_cpp_res_package"), kRootPackages);
        IGUIDrawer::InstallDefaultDrawer();
        m_Tooltips = new TooltipSystem();
        m_Frame = new GUIFrame("bench", 0, 40, 0);
        m_Frame->SetSize(1024, 700);
        // State and progress are set directly to fully shown, so the timed frames do not include
        // the frame's opening.
        m_Frame->m_State = kFrameShown;
        m_Frame->m_Progress = 1;
        for (int i = 0; i < kColumns * kRows; ++i) {
            // Cells are 50 by 60 units: i = 65 is column 5, row 3, at x = 255 and y = 190. The
            // last widget ends at 1000 by 580, inside the frame's 1024 by 700.
            const f32 x = f32(i % kColumns) * 50 + 5, y = f32(i / kColumns) * 60 + 10;
            const std::string name = "w" + std::to_string(i);
            GUIWidget* w = nullptr;
            switch (i % 4) {
                case 0: w = new GUIButton(name, x, y, 0, i, 1, true, false, 45, 30); break;
                case 1: w = new GUICheckbox(name, x, y, 0, 45, 15); break;
                case 2: w = new GUISeparator(name, x, y, 0, false, 45, 15); break;
                default: w = new GUIInnerFrame(name); break;
            }
            // Position and size are set again for all kinds, since the inner frame is constructed
            // from its name alone and the others differ in height.
            w->SetPosition(Point3D_f32(x, y, 0));
            w->SetSize(45, 30);
            w->SetTooltipText("The tooltip of " + name + ", long enough to wrap once or twice in its box.");
            m_Frame->InsertObject(w, kGuiWidgets, 1);
        }
        root->m_CursorInWindow = 1;
        // The cursor rests at 270, 245. With the frame's offset of 40, widget 65 covers 255 to 300
        // by 230 to 260, so the cursor is inside that checkbox. A change to the grid or the
        // frame's position must be carried over here.
        root->m_Input.m_CursorX = 5 * 50 + 20;
        root->m_Input.m_CursorY = 40 + 3 * 60 + 25;
    }
    ~GuiScene() {
        // The frame is released by hand because members are destroyed only after this body has
        // run, when the drawers and the device would already be gone. The rest is undone in
        // roughly the reverse order of the constructor.
        m_Frame = nullptr;
        delete m_Tooltips;
        IGUIDrawer::UnregisterAll();
        DX8Graphics::ShutDown();
        GfxSetCreateSystemOverride(nullptr);
    }
    bool m_Ok = false;
    TooltipSystem* m_Tooltips = nullptr;
    RefPtr<GUIFrame> m_Frame;
};

void UpdateAndDrawFrame(benchmark::State& state) {
    // The library may call this function several times while it looks for an iteration count; the
    // static scene is built once and carries its state from one call to the next.
    static GuiScene scene;
    if (!scene.m_Ok) {
        state.SkipWithError("no recording device");
        return;
    }
    auto* device = static_cast<GfxRecordingDevice*>(Graphics::GetState().m_Device);
    Root* root = Root::Get();
    // A fixed step, so the GUI advances equally each frame however fast the machine is.
    const VekTime dt = 1.0f / 60;
    for (auto _ : state) {
        Graphics::BeginRendering();
        Graphics::SetRenderMode(Graphics::kRenderMode2D);
        Graphics::SetBlendMode(Graphics::kBlendAlpha);
        scene.m_Tooltips->Update(dt);
        scene.m_Frame->UpdateAt(dt, 0, 0, 0);
        scene.m_Frame->RenderAt(dt, 0, 0, 0, nullptr);
        // Drawn after the frame and before the flush, so the tooltip lies over the widgets and
        // belongs to the same frame's work.
        if (scene.m_Tooltips->IsVisible()) scene.m_Tooltips->Render();
        Graphics::FlushBatch(false);
        Graphics::EndRendering();
        root->m_Input.EndFrame(dt, 1024, 768);
        // The recording device keeps every call: the log goes each frame.
        device->ClearCalls();
        // Without this the list would grow with the iteration count. Clearing is done with the
        // clock running and is a part of the figure.
        device->m_Draws.clear();
    }
    // Read once after the last frame. A value of 0 means no tooltip had been built, so the cursor
    // no longer hits a widget and the timing lacks the tooltip's share.
    state.counters["tooltip lines"] =
        scene.m_Tooltips->m_Content ? f64(scene.m_Tooltips->m_Content->m_Lines.size()) : 0;
    // An item is one widget, 200 to a frame.
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

BENCHMARK(UpdateAndDrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
