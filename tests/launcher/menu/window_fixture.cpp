#include "tests/launcher/menu/window_fixture.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

namespace LumTest {

WindowTest::WindowTest() {
    VekTest::StartGuiState();
    m_Settings = new LumSettings(Registry().string());
    m_Settings->m_Width = 1024;
    m_Settings->m_Height = 768;
    m_Settings->m_WindowMode = 0;
    m_Saves->SetSaveEnabled(true);
    m_Layer = new LumGUILayer("layer");
}

WindowTest::~WindowTest() {
    m_Layer = nullptr;
    delete m_Settings;
    VekTest::StopGuiState();
}

void WindowTest::AddFrame(const VekString& path, Vek::GUIFrame* frame) {
    Vek::RefPtr<Vek::GUIFrame> keep(frame);
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    ASSERT_TRUE(frame->ExportToFile(0, file.Get()));
    AddFile(path, VekTest::BytesOf(file.Get()));
}

void WindowTest::Show(Vek::GUIFrame* frame) {
    frame->m_State = Vek::kFrameShown;
    frame->m_Progress = 1;
}

Vek::GUIFrame* WindowTest::FinishSwap(Vek::GUIFrame* frame) {
    Vek::RefPtr<Vek::GUIFrame> target(frame->m_SwapTarget);
    if (!target) return nullptr;
    frame->m_SwapSpeed = 1000;
    frame->UpdateAt(0.02f, 0, 0, 0);
    return target.Get();
}

bool WindowTest::Step(Vek::GUIWidget* window, std::initializer_list<u32> keys, f32 dt) {
    for (u32 key : keys) VekTest::Press(key);
    Vek::RefPtr<Vek::GUIWidget> keep(window);
    const bool result = window->UpdateAt(dt, 0, 0, 0);
    for (u32 key : keys) VekTest::Release(key);
    VekTest::EndFrame();
    return result;
}

}  // namespace LumTest
