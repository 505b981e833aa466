/*
 * Supports the GUI tests by putting shared engine state into a known condition, feeding input and
 * recording what widgets do. StartGuiState and StopGuiState bracket a test and work on global
 * objects: the root, the current drawer, the focus and the tooltip system. Between them, simulated
 * input enters through the root's event call, and widgets answer through the recording drawer or
 * the logging parent, whose lists the test then compares. The remaining functions turn objects
 * into byte strings and back into files.
 */
#include "tests/engine/gui/gui_test_support.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/cpp_package.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"

namespace VekTest {

using namespace Vek;

bool TestDrawer::DrawButton(GUIButton* w, VekTime, f32, f32, f32, const ClipRect*) {
    m_Drawn.push_back("button " + w->GetName());
    return true;
}

bool TestDrawer::DrawFrame(GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    m_Drawn.push_back("frame");
    return true;
}

bool TestDrawer::DrawCheckbox(GUICheckbox*, VekTime, f32, f32, f32, const ClipRect*) {
    m_Drawn.push_back("checkbox");
    return true;
}

bool TestDrawer::UpdateFrame(GUIFrame*, VekTime, f32, f32, f32) {
    ++m_FrameHooks;
    return true;
}

// Both lists grow together, so entry i of one belongs to entry i of the other.
void TestDrawer::OnGuiEvent(GUIWidget* w, const s32* event, f32, f32, f32, s32) {
    m_Events.push_back(*event);
    m_EventWidgets.push_back(w);
}

bool EventLog::OnEvent(Event& event) {
    // An event without a kind or sender leaves no entry, yet still gets the m_Accept answer.
    if (event.m_Kind && event.m_Sender)
        m_Heard.push_back(std::string(event.m_Kind->m_Name) + " " + event.m_Sender->GetName());
    return m_Accept;
}

f32 TestDrawer::GetScale(s32 kind) {
    // Looked up with find, so asking for a scale the test did not set gives 1.0 and adds no entry
    // to the map.
    auto it = m_Scales.find(kind);
    return it != m_Scales.end() ? it->second : 1.0f;
}

namespace {
// Kept from start to stop, because removal from the root needs the same pointer that was inserted.
RefPtr<CppPackage> g_BuiltIn;
}  // namespace

void StartGuiState() {
    Root* root = Root::Get();
    // The debug font comes from the built-in package.
    g_BuiltIn = new CppPackage("_cpp_res_package");
    root->InsertObject(g_BuiltIn.Get(), kRootPackages);
    root->m_Input.Reset();
    root->m_DoubleClickTimer1 = root->m_DoubleClickTimer2 = 0;
    root->m_CursorInWindow = 1;
    root->m_Settings.m_WindowWidth = 1024;
    root->m_Settings.m_WindowHeight = 768;
    root->m_Settings.m_LogicalWidth = 0;
    root->m_Settings.m_LogicalHeight = 0;
    GUIWidget::SetFocusedWidget(nullptr);
    IGUIDrawer::UnregisterAll();
    IGUIDrawer::SetCurrent(nullptr);
    new TooltipSystem();
}

void StopGuiState() {
    delete TooltipSystem::Get();
    GUIWidget::SetFocusedWidget(nullptr);
    IGUIDrawer::UnregisterAll();
    IGUIDrawer::SetCurrent(nullptr);
    // Every frame of the test has gone: what it counted has gone with it.
    EXPECT_EQ(Graphics::PostProcessRequests.load(), 0);
    EXPECT_EQ(Root::Get()->m_Input.m_PadCursorCounter, 0);
    // Reset only after the checks above: a leaked count fails the test that caused it and does not
    // carry over into the next one.
    Graphics::PostProcessRequests = 0;
    Root::Get()->m_Input.Reset();
    // Fonts go with the test's device.
    if (FontManager* fonts = FontManager::GetIfExists()) {
        // Gathered into a list first, so that removal does not alter the collection while it is
        // being enumerated.
        std::vector<Object*> left;
        fonts->EnumObjects(0, left);
        for (Object* f : left) fonts->RemoveObject(f);
    }
    std::vector<Object*> textures;
    TextureManager::Get()->EnumObjects(0, textures);
    for (Object* t : textures) TextureManager::Get()->RemoveObject(t);
    Root::Get()->RemoveObject(g_BuiltIn.Get(), kRootPackages);
    g_BuiltIn = nullptr;
}

// Call this after StartGuiState, which unregisters all drawers and would drop this one.
TestDrawer* UseTestDrawer() {
    auto* drawer = new TestDrawer();
    IGUIDrawer::Register(drawer);
    IGUIDrawer::SetCurrent(drawer);
    return drawer;
}

void MoveCursor(s32 x, s32 y) {
    Root* root = Root::Get();
    root->OnInputEvent(kInputCursorInWindow, 1, 0);
    root->OnInputEvent(kInputCursorMove, x, y);
}

void Press(u32 key) { Root::Get()->OnInputEvent(kInputKeyDown, s32(key), 0); }

void Release(u32 key) { Root::Get()->OnInputEvent(kInputKeyUp, s32(key), 0); }

void EndFrame() {
    Root* root = Root::Get();
    root->m_Input.EndFrame(0.01f, root->GetScreenWidth(), root->GetScreenHeight());
}

void GuiGraphicsTest::SetUp() {
    // The device starts before the GUI state and, in TearDown, outlives it, since StopGuiState
    // still removes fonts and textures.
    RecordingGraphics::SetUp();
    ASSERT_TRUE(Start(WindowedSettings(1024, 768)));
    StartGuiState();
    BeginFrame();
}

void GuiGraphicsTest::TearDown() {
    StopGuiState();
    RecordingGraphics::TearDown();
}

std::string ObjectFile(const std::string& className, const std::string& name, const std::string& block) {
    // The stored size is four more than the block's length: a 10-byte block is written with size
    // 14.
    Bytes b;
    b.Raw("vEk", 3).U8(1).Str(className).U32(1).Str(name).U32(u32(block.size() + 4)).Append(block).U32(0);
    return b.Data();
}

std::string WidgetBlockV1(f32 x, f32 y, f32 w, f32 h, s32 eventId, const std::string& label) {
    Bytes b;
    // Five floats go out for four parameters; the third is fixed at 0.
    b.U8(1).F32(x).F32(y).F32(0).F32(w).F32(h).S32(eventId).Str(label).U8(0).Str("");
    return b.Data();
}

std::string SaveObject(Object* root) {
    RefPtr<VectorFile> file(VectorFile::Create());
    BasicSerializator ser(file.Get(), false);
    EXPECT_TRUE(ser.SaveHierarchy(root));
    return BytesOf(file.Get());
}

VectorFile* FileOf(const std::string& bytes) {
    VectorFile* file = VectorFile::Create();
    file->m_Data.assign(bytes.begin(), bytes.end());
    return file;
}

std::string BytesOf(VectorFile* file) { return std::string(file->m_Data.begin(), file->m_Data.end()); }

}  // namespace VekTest
