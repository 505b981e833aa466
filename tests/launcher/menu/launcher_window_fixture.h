#pragma once
// The tests of the achievement, avatar, feedback and release-notes windows:
// the launcher's save area with a profile, the
// GUI's input state, frame files made in the test and served by the
// packages, and the working folder in a temporary folder.

#include "engine/gui/gui_frame.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/launcher/core/launcher_fixture.h"

#include <filesystem>

namespace LumTest {

class LauncherWindowTest : public LauncherTest {
protected:
    LauncherWindowTest();
    ~LauncherWindowTest() override;

    // The frame exported as "frames\<name>.proto_frm"; the frame is released.
    void AddFrame(const VekString& name, Vek::GUIFrame* frame);
    // A widget appended to the parent; returns it.
    template <class W>
    static W* Add(Vek::GUIWidget* parent, W* widget) {
        parent->InsertObject(widget, Vek::kGuiWidgets, 1);
        return widget;
    }
    // A left click at (x, y) this frame.
    static void Click(s32 x, s32 y);
    // One frame of the object: its update, then the end of the frame.
    static bool Step(Vek::GUIWidget* widget, VekTime dt = 0.01f);

    std::filesystem::path m_OldFolder;
};

}  // namespace LumTest
