// The shortcuts and their hold-to-show help: which key events with which
// modifiers fire, and the panel that lists them.

#include "engine/core/root/root.h"
#include "game/gui/dialogs/kry_gui_shortcuts.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// Drives the shortcuts one frame at a time with simulated keys. Each frame presses or releases
// keys, calls Update, checks the outcome and ends with EndFrame, so that a key still down is no
// longer a new press in the next frame. The panel's height follows the entries that have a help
// text.
constexpr u32 kShift = 0x10, kCtrl = 0x11, kSlash = 191;

class Shortcuts : public VekTest::GuiTest {};

TEST_F(Shortcuts, ShiftAndSlashHoldTheHelpUpAndReleasingSlashPutsItAway) {
    RefPtr<KryGUIShortcuts> s(new KryGUIShortcuts("shortcuts"));
    // The constructor makes two entries but only one is listed.
    ASSERT_EQ(s->m_Entries.size(), 2u);
    EXPECT_EQ(s->m_Entries.front().second.m_Label, "Shift + /");
    EXPECT_EQ(s->GetPanelRect().m_Bottom - s->GetPanelRect().m_Top, 57) << "one listed row";
    EXPECT_EQ(s->GetPanelRect().m_Left, (1024 - 930) / 2);
    struct Step {
        std::vector<u32> m_Press, m_Release;
        bool m_Visible;
    };
    const Step steps[] = {
        {{kCtrl, kShift, kSlash}, {}, false},  // Ctrl as well: not shown
        {{}, {kSlash, kCtrl}, false},
        {{kShift}, {}, false},
        {{kSlash}, {}, true},
        {{}, {kSlash}, false},  // Shift still held
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        for (u32 k : steps[i].m_Press) VekTest::Press(k);
        for (u32 k : steps[i].m_Release) VekTest::Release(k);
        s->Update(0.016f);
        EXPECT_EQ(s->m_Visible, steps[i].m_Visible) << "step " << i;
        VekTest::EndFrame();
    }
    // While input is blocked nothing fires.
    VekTest::Press(kSlash);
    VekTest::Input().BlockForFrame();
    s->Update(0.016f);
    EXPECT_FALSE(s->m_Visible);
    VekTest::EndFrame();
}

TEST_F(Shortcuts, AnAddedShortcutFiresAndOnlyOnesWithHelpAreListed) {
    RefPtr<KryGUIShortcuts> s(new KryGUIShortcuts("shortcuts"));
    int fired = 0;
    EXPECT_EQ(s->AddShortcut(KryShortcut('H', 0, 0, "H", "", [&] { ++fired; })), 3u);
    // Its help text "Jump" adds a row of 30, taking the panel from 57 to 87; the H entry has an
    // empty one and adds nothing.
    EXPECT_EQ(s->AddShortcut(KryShortcut('J', KryShortcut::kAlt | KryShortcut::kCtrl, 1, "J", "Jump", [] {})), 4u);
    EXPECT_EQ(s->m_Entries.back().second.m_Label, "Alt + Ctrl + J");
    EXPECT_EQ(s->GetPanelRect().m_Bottom - s->GetPanelRect().m_Top, 87);
    VekTest::Press('H');
    s->Update(0.016f);
    EXPECT_EQ(fired, 1);
    VekTest::EndFrame();
    // H was never released, so this update sees a held key, not a new press.
    s->Update(0.016f);
    EXPECT_EQ(fired, 1) << "once per press";
}

}  // namespace
