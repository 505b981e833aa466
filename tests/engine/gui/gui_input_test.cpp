// Input through the root: the window's mouse and key events and the pad
// reach the widget under the cursor in the order of the update walk, and
// whoever takes input blocks it for everything updated after it.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "engine/platform/input/pad_emulator.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// A frame that records which of its controls notified, and how.
class Dialog : public GUIFrame {
public:
    explicit Dialog(const VekString& name, f32 x = 100, f32 y = 100) : GUIFrame(name, x, y, 0) {
        m_State = kFrameShown;
        m_Progress = 1;
    }
    bool OnEvent(Event& e) override {
        if (e.Is(GUINotifyEvent::Kind)) m_Heard.push_back(e.m_Sender->GetName());
        if (e.Is(GUIAltNotifyEvent::Kind)) m_Heard.push_back("alt " + e.m_Sender->GetName());
        return GUIFrame::OnEvent(e);
    }
    template <class W>
    W* Add(W* w, u32 flags = 1) {
        InsertObject(w, kGuiWidgets, flags);
        return w;
    }
    std::vector<std::string> m_Heard;
};

// The layers of the screen, as the application keeps them: an updated
// object among the root's, its newest layer first.
class LayerStack : public AppObject {
public:
    LayerStack() : AppObject("layers") {
        SetGroupCount(1);
        SetGroup(0, &m_Layers);
        m_Layers.m_Flags = kGroupUpdated | kGroupHoldsRefs;
    }
    AppObjectGroup m_Layers;
};

class RootInput : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        IGUIDrawer::InstallDefaultDrawer();
        m_Stack = new LayerStack();
        Root::Get()->InsertObject(m_Stack.Get(), kRootUpdate, 0);
    }
    void TearDown() override {
        Root::Get()->RemoveObject(m_Stack.Get(), kRootUpdate);
        m_Stack = nullptr;
        GuiTest::TearDown();
    }
    template <class T>
    T* Layer(T* layer) {
        m_Stack->InsertObject(layer, 0, 0);
        return layer;
    }
    // One frame of the root: its groups update, then the input frame ends.
    void Frame() { Root::Get()->Update(0.016f); }
    void Click(s32 x, s32 y) {
        VekTest::MoveCursor(x, y);
        VekTest::Press(VK_LBUTTON);
        Frame();
        VekTest::Release(VK_LBUTTON);
        Frame();
    }
    RefPtr<LayerStack> m_Stack;
};

TEST_F(RootInput, AClickGoesToTheFrontWidgetUnderTheCursorOnly) {
    Dialog* dialog = Layer(new Dialog("dialog"));
    GUIButton* under = dialog->Add(new GUIButton("under", 10, 10, 0));
    GUIButton* front = dialog->Add(new GUIButton("front", 10, 10, 0), 0);
    dialog->Add(new GUIButton("aside", 10, 100, 0));
    Click(150, 130);
    EXPECT_EQ(dialog->m_Heard, (std::vector<std::string>{"front"}));
    EXPECT_FALSE(under->m_Pressed);
    EXPECT_FALSE(front->m_Pressed);
    Click(150, 220);
    EXPECT_EQ(dialog->m_Heard, (std::vector<std::string>{"front", "aside"}));

    // Pressed inside, released outside: dropped.
    VekTest::MoveCursor(150, 220);
    VekTest::Press(VK_LBUTTON);
    Frame();
    VekTest::MoveCursor(900, 700);
    VekTest::Release(VK_LBUTTON);
    Frame();
    EXPECT_EQ(dialog->m_Heard.size(), 2u);
    EXPECT_FALSE(VekCast<GUIButton>(dialog->FindObject("aside"))->m_Pressed);
    // In mouse mode the right button never activates a button.
    VekTest::MoveCursor(150, 220);
    VekTest::Press(VK_RBUTTON);
    Frame();
    VekTest::Release(VK_RBUTTON);
    Frame();
    EXPECT_EQ(dialog->m_Heard.size(), 2u);
}

TEST_F(RootInput, AButtonAmongTheRootsObjectsNotifiesTheOthersOnce) {
    // Widgets placed straight in the root's update group: the button's
    // notification goes to the root, which offers it to the other members;
    // they hand it back up, and nobody hears it twice.
    Root* root = Root::Get();
    RefPtr<GUIButton> button(new GUIButton("ok", 100, 100, 0));
    RefPtr<Dialog> dialog(new Dialog("dialog", 600, 400));
    RefPtr<Dialog> later(new Dialog("later", 600, 600));
    root->InsertObject(button.Get(), kRootUpdate, 1);
    root->InsertObject(dialog.Get(), kRootUpdate, 1);
    root->InsertObject(later.Get(), kRootUpdate, 1);
    Click(150, 120);
    EXPECT_EQ(dialog->m_Heard, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(later->m_Heard, (std::vector<std::string>{"ok"}));
    for (GUIWidget* w : {static_cast<GUIWidget*>(button.Get()), static_cast<GUIWidget*>(dialog.Get()),
                         static_cast<GUIWidget*>(later.Get())})
        root->RemoveObject(w, kRootUpdate);
}

TEST_F(RootInput, AFrameOnTopTakesTheInputOfWhatLiesBeneath) {
    Dialog* below = Layer(new Dialog("below"));
    below->Add(new GUIButton("hidden", 10, 10, 0));
    Dialog* top = Layer(new Dialog("top", 600, 400));
    top->Add(new GUIButton("mine", 10, 10, 0));
    Click(150, 130);
    EXPECT_TRUE(below->m_Heard.empty());
    Click(650, 430);
    EXPECT_EQ(top->m_Heard, (std::vector<std::string>{"mine"}));
    // Without blocking, what lies beneath hears clicks the top frame ignores.
    top->m_BlockInput = false;
    Click(150, 130);
    EXPECT_EQ(below->m_Heard, (std::vector<std::string>{"hidden"}));
}

TEST_F(RootInput, ACheckboxTakesThePressAndStopsTheWidgetsAfterIt) {
    Dialog* dialog = Layer(new Dialog("dialog"));
    GUIButton* behind = dialog->Add(new GUIButton("behind", 10, 10, 0));
    GUICheckbox* box = dialog->Add(new GUICheckbox("box", 10, 10, 0), 0);
    VekTest::MoveCursor(120, 115);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_TRUE(box->m_Checked);
    EXPECT_FALSE(behind->m_Pressed);
    EXPECT_EQ(dialog->m_Heard, (std::vector<std::string>{"box"}));
    VekTest::Release(VK_LBUTTON);
    Frame();
    EXPECT_TRUE(box->m_Checked);
}

TEST_F(RootInput, EscapeAndThePadsBackButtonCloseTheShownFrame) {
    Dialog* dialog = Layer(new Dialog("dialog"));
    VekTest::Press(27);
    Frame();
    EXPECT_EQ(dialog->m_State, kFrameDisappearing);

    Dialog* other = Layer(new Dialog("other"));
    VekController pad;
    VekTest::Input().m_ActiveController = &pad;
    pad.PressButton(kPadB);
    VekTest::Release(27);
    Frame();
    EXPECT_EQ(other->m_State, kFrameDisappearing);
    VekTest::Input().m_ActiveController = nullptr;

    // Without "Close on ESC" the key does nothing.
    Dialog* stays = Layer(new Dialog("stays"));
    stays->m_CloseOnEscape = false;
    VekTest::Press(27);
    Frame();
    EXPECT_EQ(stays->m_State, kFrameShown);
}

TEST_F(RootInput, ThePadMovesTheCursorBetweenTheButtonsAndClicksThem) {
    Dialog* dialog = Layer(new Dialog("dialog"));
    dialog->Add(new GUIButton("left", 10, 10, 0));
    dialog->Add(new GUIButton("right", 250, 10, 0));
    dialog->RebuildPadNavigation(false);
    VekPadEmulator* pads = VekPadEmulator::Get();
    ASSERT_EQ(pads->GetTopLayer(), dialog->m_PadLayer);

    VekController pad;
    InputState& input = VekTest::Input();
    input.m_ActiveController = &pad;
    input.m_PadInput = 1;
    ASSERT_TRUE(input.IsPadMode());
    pads->Update(0.016f);
    EXPECT_EQ(input.m_CursorX, 210);
    EXPECT_EQ(input.m_CursorY, 130);
    pad.m_LeftStickX = 1;
    pads->Update(0.016f);
    pad.m_LeftStickX = 0;
    EXPECT_EQ(input.m_CursorX, 450);

    // The pad's A works as the left mouse button on the selected button.
    ApplyPadButtonAsMouse(&pad, VK_LBUTTON, true);
    Frame();
    ApplyPadButtonAsMouse(&pad, VK_LBUTTON, false);
    Frame();
    EXPECT_EQ(dialog->m_Heard, (std::vector<std::string>{"right"}));
    // In pad mode the second key activates too, as the other notification.
    ApplyPadButtonAsMouse(&pad, VK_RBUTTON, true);
    Frame();
    ApplyPadButtonAsMouse(&pad, VK_RBUTTON, false);
    Frame();
    EXPECT_EQ(dialog->m_Heard, (std::vector<std::string>{"right", "alt right"}));
    input.m_ActiveController = nullptr;
}

}  // namespace
