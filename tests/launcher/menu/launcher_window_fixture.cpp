/*
 * Gives each launcher window test a running GUI state, a profile and a working folder of its own,
 * then undoes them in the destructor. In between, a test serves its frames as package files and
 * plays input one frame at a time.
 */
#include "tests/launcher/menu/launcher_window_fixture.h"

#include "engine/core/files/vector_file.h"

namespace LumTest {

LauncherWindowTest::LauncherWindowTest() {
    VekTest::StartGuiState();
    AddProfile("alice");
    m_OldFolder = std::filesystem::current_path();
    std::filesystem::create_directories(m_Temp.Path() / "work");
    std::filesystem::current_path(m_Temp.Path() / "work");
}

LauncherWindowTest::~LauncherWindowTest() {
    // Leave the folder before the inherited m_Temp is destroyed.
    std::filesystem::current_path(m_OldFolder);
    VekTest::StopGuiState();
}

void LauncherWindowTest::AddFrame(const VekString& name, Vek::GUIFrame* frame) {
    // Releases the frame even when the assertion below returns early.
    Vek::RefPtr<Vek::GUIFrame> hold(frame);
    Vek::RefPtr<Vek::VectorFile> out(new Vek::VectorFile);
    ASSERT_TRUE(frame->ExportToFile(0, out.Get()));
    AddFile("frames\\" + name + ".proto_frm", std::string(out->m_Data.begin(), out->m_Data.end()));
}

void LauncherWindowTest::Click(s32 x, s32 y) {
    VekTest::MoveCursor(x, y);
    VekTest::Press(Vek::VK_LBUTTON);
}

bool LauncherWindowTest::Step(Vek::GUIWidget* widget, VekTime dt) {
    const bool result = widget->UpdateAt(dt, 0, 0, 0);
    VekTest::EndFrame();
    // A click's press therefore lasts for one update only.
    VekTest::Release(Vek::VK_LBUTTON);
    VekTest::EndFrame();
    return result;
}

}  // namespace LumTest
