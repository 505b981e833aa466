/*
 * Builds and tears down the surroundings in which the launcher's windows are tested, and drives
 * those windows by hand. Construction clears leftover singletons, starts the GUI state, silences
 * the root's hooks and then makes the settings and the layer; destruction undoes this in reverse.
 * The helpers write frames into memory files, skip the appearing and swapping phases and run
 * single updates with keys held. A separate search walks a frame's widget tree for controls the
 * pad cannot reach.
 */
#include "tests/launcher/menu/window_fixture.h"

#include "engine/core/files/save_manager.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_slider.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/menu/lum_window_util.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

namespace LumTest {

namespace {

// A control is reached when a target stands for it, or when a target puts
// the pad's cursor on it.
bool Reached(const Vek::PadEmuLayer* layer, std::uintptr_t id, const Vek::TextRect& r) {
    if (!layer) return false;
    // The edges count as inside. A control from (40, 150) to (140, 170) is reached by a target
    // centred on (90, 160), even when that target carries another id.
    for (const Vek::PadEmuTarget& t : layer->m_Targets)
        if (t.m_Id == id || (t.m_CenterX >= r.m_Left && t.m_CenterX <= r.m_Right && t.m_CenterY >= r.m_Top &&
                             t.m_CenterY <= r.m_Bottom))
            return true;
    return false;
}

// Only the widget changes on the way down; the frame stays the same because its pad layer holds
// the targets for the whole tree.
void CollectUnreached(Vek::GUIFrame* frame, Vek::GUIWidget* widget, std::vector<std::string>& out) {
    std::vector<Vek::Object*> children;
    widget->EnumObjects(Vek::kGuiWidgets, children);
    for (Vek::Object* child : children) {
        auto* w = Vek::VekCast<Vek::GUIWidget>(child);
        if (!w) continue;
        const Vek::Point3D_f32 at = w->GetAbsolutePosition();
        const Vek::TextRect r{at.m_X, at.m_Y, at.m_X + w->m_Size.m_X, at.m_Y + w->m_Size.m_Y};
        const auto* button = Vek::VekCast<Vek::GUIButton>(w);
        const auto* box = Vek::VekCast<Vek::GUICheckbox>(w);
        // Disabled buttons and check boxes need no target. A slider counts whether or not it is
        // enabled.
        const bool control =
            (button && button->m_Enabled) || (box && box->m_Enabled) || Vek::VekCast<Vek::GUISlider>(w);
        if (control && !Reached(frame->m_PadLayer, reinterpret_cast<std::uintptr_t>(w), r)) out.push_back(w->GetName());
        if (auto* list = Vek::VekCast<Vek::GUIListbox>(w)) {
            // The first row stands for the whole list, and an empty list needs no target.
            if (!list->m_Items.empty() && !Reached(frame->m_PadLayer, LumListRowTargetId(list, 0), Vek::TextRect{}))
                out.push_back(w->GetName());
            // A list's own children are not searched.
            continue;
        }
        CollectUnreached(frame, w, out);
    }
}

}  // namespace

std::vector<std::string> ControlsWithoutPadTarget(Vek::GUIFrame* frame) {
    std::vector<std::string> out;
    CollectUnreached(frame, frame, out);
    return out;
}

WithoutLeftoverSaveManager::WithoutLeftoverSaveManager() {
    Vek::SaveManager* left = Vek::SaveManager::GetIfExists();
    // A manager held by the root is removed there; one the root does not know has to be deleted
    // here.
    if (left && !Vek::Root::Get()->RemoveObject(left, VEK_GROUP_MULTIPLE)) delete left;
    // The same for the settings, which the windows reach as the singleton.
    delete LumSettings::GetIfExists();
}

WindowTest::WindowTest() {
    VekTest::StartGuiState();
    Vek::RootHooks& hooks = Vek::GetRootHooks();
    // The copy must be taken before the hooks are cleared, as the destructor restores it.
    m_SavedHooks = hooks;
    hooks.m_WindowInit = hooks.m_GraphicsInit = hooks.m_GraphicsReInit = hooks.m_WindowReInit = hooks.m_AudioReInit =
        nullptr;
    hooks.m_AudioInit = nullptr;
    m_SavedInitialized = Vek::Root::Get()->m_Initialized;
    Vek::Root::Get()->m_Initialized = 1;
    m_Settings = new LumSettings(Registry().string());
    m_Settings->m_Width = 1024;
    m_Settings->m_Height = 768;
    m_Settings->m_WindowMode = 0;
    m_Saves->SetSaveEnabled(true);
    m_Layer = new LumGUILayer("layer");
}

WindowTest::~WindowTest() {
    // The layer goes first, while the settings and the GUI state its windows may use still exist.
    m_Layer = nullptr;
    delete m_Settings;
    Vek::Root::Get()->m_Initialized = m_SavedInitialized;
    Vek::GetRootHooks() = m_SavedHooks;
    VekTest::StopGuiState();
}

void WindowTest::AddFrame(const VekString& path, Vek::GUIFrame* frame) {
    // Takes over the frame, which is needed only until its bytes are written. A failed export
    // returns before a file is added.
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
    // The target is held before the update, which may end the frame's own hold on it. Without a
    // target nothing is updated.
    Vek::RefPtr<Vek::GUIFrame> target(frame->m_SwapTarget);
    if (!target) return nullptr;
    frame->m_SwapSpeed = 1000;
    frame->UpdateAt(0.02f, 0, 0, 0);
    return target.Get();
}

bool WindowTest::Step(Vek::GUIWidget* window, std::initializer_list<u32> keys, f32 dt) {
    for (u32 key : keys) VekTest::Press(key);
    // A key may close the window during its update, so a reference keeps it alive until the step
    // is over.
    Vek::RefPtr<Vek::GUIWidget> keep(window);
    const bool result = window->UpdateAt(dt, 0, 0, 0);
    for (u32 key : keys) VekTest::Release(key);
    VekTest::EndFrame();
    return result;
}

}  // namespace LumTest
