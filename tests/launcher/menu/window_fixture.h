#pragma once
// The launcher windows over a save area in a temporary folder: the launcher
// settings in a registry file of their own, the launcher's GUI layer, frame
// files and string tables in memory, and helpers that show a window, type
// keys and finish a swap.

#include "engine/core/root/root_hooks.h"
#include "engine/gui/gui_frame.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_settings.h"
#include "tests/launcher/core/launcher_fixture.h"

#include <string>
#include <vector>

namespace LumTest {

// Another fixture of the executable may have left the save-manager
// singleton behind (made on demand); the save area of these tests is a
// manager of its own, made after that one is gone.
struct WithoutLeftoverSaveManager {
    WithoutLeftoverSaveManager();
};

// The names of the frame's controls (enabled buttons and check boxes,
// sliders, the rows of lists) that no target of its pad layer stands for or
// puts the pad's cursor on.
std::vector<std::string> ControlsWithoutPadTarget(Vek::GUIFrame* frame);

class WindowTest : private WithoutLeftoverSaveManager, public LauncherTest {
protected:
    WindowTest();
    ~WindowTest() override;

    // The frame, exported, as a file of the packages.
    void AddFrame(const VekString& path, Vek::GUIFrame* frame);
    // A child widget appended to the parent.
    template <class W>
    W* Add(Vek::GUIWidget* parent, W* widget) {
        parent->InsertObject(widget, Vek::kGuiWidgets, 1);
        return widget;
    }
    // As if it had finished appearing.
    static void Show(Vek::GUIFrame* frame);
    // Finishes the frame's running swap; the frame it swapped to, shown.
    static Vek::GUIFrame* FinishSwap(Vek::GUIFrame* frame);
    // One frame of the window at offset 0 with the keys pressed in it.
    static bool Step(Vek::GUIWidget* window, std::initializer_list<u32> keys = {}, f32 dt = 0.02f);
    std::filesystem::path Registry() const { return m_Temp.Path() / "registry.xml"; }

    LumSettings* m_Settings = nullptr;
    Vek::RefPtr<LumGUILayer> m_Layer;

private:
    // A display change only takes the root's new settings: no window or
    // device is made or started again.
    Vek::RootHooks m_SavedHooks;
    u8 m_SavedInitialized = 0;
};

}  // namespace LumTest
