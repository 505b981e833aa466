// Dialogs of the default look drawn by the OpenGL device (offscreen) and
// read back: a frame with its title, a button and a checked checkbox; a
// form of lists, inputs and value widgets; a tooltip. All texts are in the
// built-in debug font. The pictures are kept as "gui_dialog.png",
// "gui_form.png" and "gui_tooltip.png" in the test folder of the build.

#include "engine/graphics/frame.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_text_widget.h"
#include "tests/engine/gui/gui_test_support.h"

#include <string>

namespace {

using namespace Vek;

class GlDialog : public VekTest::GlGraphics {
protected:
    GlDialog() {
        m_Width = 480;
        m_Height = 320;
    }
    void SetUp() override {
        GlGraphics::SetUp();
        VekTest::StartGuiState();
        Root::Get()->m_Settings.m_WindowWidth = m_Width;
        Root::Get()->m_Settings.m_WindowHeight = m_Height;
        IGUIDrawer::InstallDefaultDrawer();
    }
    void TearDown() override {
        VekTest::StopGuiState();
        GlGraphics::TearDown();
    }
};

TEST_F(GlDialog, ATestDialogShowsItsTitleButtonAndCheckbox) {
    RefPtr<GUIFrame> frame(new GUIFrame("dialog", 40, 60, 0));
    frame->SetSize(400, 220);
    frame->SetLabel("Options");
    frame->SetFadeBackground(false);
    frame->m_State = kFrameShown;
    frame->m_Progress = 1;
    frame->InsertObject(new GUIButton("OK", 140, 150, 0, 0, 1, true, false, 120, 40), kGuiWidgets, 1);
    auto* sound = new GUICheckbox("Sound", 30, 40, 0);
    sound->m_Checked = true;
    frame->InsertObject(sound, kGuiWidgets, 1);
    VekTest::MoveCursor(470, 310);

    BeginFrame(0xFF203040u);
    frame->RenderAt(0, 0, 0, 0, nullptr);
    const std::vector<u32> px = ReadPixels();
    EXPECT_TRUE(Graphics::EndRendering());
    SavePng(px, std::string(VEK_TEST_BINARY_DIR) + "/gui_dialog.png");

    // Outside the frame the clear colour; the frame's body; the title bar.
    EXPECT_TRUE(VekTest::ColorNear(Pixel(5, 5), 0xFF203040u));
    EXPECT_TRUE(VekTest::ColorNear(px[size_t(250) * 480 + 60], 0xFF3F3F3Fu));
    EXPECT_TRUE(VekTest::ColorNear(px[size_t(25) * 480 + 50], 0xFF8C8C8Cu));
    // The title, the checkbox's label and the button's label are white glyphs.
    EXPECT_GT(WhiteIn(px, 180, 20, 300, 55), 30);
    EXPECT_GT(WhiteIn(px, 98, 100, 200, 115), 30);
    EXPECT_GT(WhiteIn(px, 200, 212, 260, 248), 10);
    // The button's body around its label, and the tick in the box.
    EXPECT_TRUE(VekTest::ColorNear(px[size_t(214) * 480 + 190], 0xFF8C8C8Cu));
    EXPECT_GT(WhiteIn(px, 70, 97, 91, 118), 40);
    // Nothing white outside the frame and its title bar.
    EXPECT_EQ(WhiteIn(px, 0, 0, 30, 320), 0);
}

TEST_F(GlDialog, AFormShowsItsListInputsAndValues) {
    RefPtr<GUIFrame> frame(new GUIFrame("form", 20, 50, 0));
    frame->SetSize(440, 255);
    frame->SetLabel("Profile");
    frame->SetFadeBackground(false);
    frame->m_State = kFrameShown;
    frame->m_Progress = 1;
    auto* list = new GUIListbox("saves", 10, 10, 0, 200, 90);
    for (const char* row : {"Slot one", "Slot two", "Slot three", "Slot four", "Slot five", "Slot six"})
        list->AddItem(row, "lv 3");
    list->m_Selected = 1;
    list->GetScrollbar()->SetSmooth(false);
    frame->InsertObject(list, kGuiWidgets, 1);
    auto* name = new GUIInputbox("name", 230, 10, 0, 190, 24);
    name->SetLabel("Arwen");
    name->m_BlinkTimer = 0.9f;
    frame->InsertObject(name, kGuiWidgets, 1);
    GUIWidget::SetFocusedWidget(name);
    auto* volume = new GUISlider("volume", 230, 60, 0, 190, 16);
    volume->m_Vertical = false;
    volume->SetResolution(11);
    volume->SetValue(7);
    frame->InsertObject(volume, kGuiWidgets, 1);
    auto* health = new GUIProgressbar("health", 230, 100, 0, 190, 14);
    health->m_Vertical = false;
    health->SetProgress(6);
    frame->InsertObject(health, kGuiWidgets, 1);
    frame->InsertObject(new GUITextWidget("note", "Six saves, four shown at a time.", false, nullptr, 10, 130, 0,
                                          Color(0xFFFFFFFFu), kTextWrap, 420, 40),
                        kGuiWidgets, 1);
    VekTest::MoveCursor(470, 310);

    BeginFrame(0xFF203040u);
    frame->RenderAt(0, 0, 0, 0, nullptr);
    const std::vector<u32> px = ReadPixels();
    EXPECT_TRUE(Graphics::EndRendering());
    SavePng(px, std::string(VEK_TEST_BINARY_DIR) + "/gui_form.png");
    GUIWidget::SetFocusedWidget(nullptr);

    auto at = [&](int x, int y) { return px[size_t(y) * size_t(m_Width) + size_t(x)]; };
    // The progress fill, green blended over the bar's body, and the bar beyond it.
    EXPECT_TRUE(VekTest::ColorNear(at(250 + 20, 150 + 7), 0xFF4FDF4Fu, 6));
    EXPECT_TRUE(VekTest::ColorNear(at(250 + 180, 150 + 7), 0xFF7F7F7Fu, 12));
    // The slider's knob (7 of 10 along 170 px) and the texts of the list, the box and the note.
    EXPECT_TRUE(VekTest::ColorNear(at(250 + 119 + 10, 110 + 8), 0xFF8C8C8Cu, 6));
    EXPECT_GT(WhiteIn(px, 35, 62, 200, 80), 30);
    EXPECT_GT(WhiteIn(px, 255, 62, 330, 82), 20);
    EXPECT_GT(WhiteIn(px, 30, 182, 300, 200), 40);
    // The partly shown fifth row ends at the list's edge.
    EXPECT_EQ(WhiteIn(px, 30, 151, 200, 172), 0);
}

TEST_F(GlDialog, ATooltipIsDrawnOverTheDialog) {
    RefPtr<GUIFrame> frame(new GUIFrame("dialog", 40, 60, 0));
    frame->SetSize(400, 220);
    frame->SetFadeBackground(false);
    frame->m_State = kFrameShown;
    frame->m_Progress = 1;
    auto* ok = new GUIButton("OK", 140, 150, 0, 0, 1, true, false, 120, 40);
    ok->SetTooltipText("Keeps the settings");
    ok->m_TooltipDelay = 0;
    ok->m_TooltipWidth = 200;
    frame->InsertObject(ok, kGuiWidgets, 1);
    TooltipSystem* tooltips = TooltipSystem::Get();
    VekTest::MoveCursor(200, 230);
    frame->UpdateAt(0.05f, 0, 0, 0);
    tooltips->Update(0.2f);

    BeginFrame(0xFF203040u);
    frame->RenderAt(0, 0, 0, 0, nullptr);
    ASSERT_TRUE(tooltips->IsVisible());
    tooltips->Render();
    const std::vector<u32> px = ReadPixels();
    EXPECT_TRUE(Graphics::EndRendering());
    SavePng(px, std::string(VEK_TEST_BINARY_DIR) + "/gui_tooltip.png");

    // Right of the cursor by 15 px and, with no room below the button, above
    // it by two gaps (it would cover it where the cursor is): the body,
    // tinted by its red, and the wrapped text in it.
    ASSERT_NE(tooltips->m_Content, nullptr);
    const s32 left = tooltips->m_Content->m_X, top = tooltips->m_Content->m_Y, height = tooltips->m_Height;
    EXPECT_EQ(left, 215);
    EXPECT_GT(height, 60);
    EXPECT_EQ(top, 60 + 150 - height - 4);
    EXPECT_TRUE(VekTest::ColorNear(px[size_t(top + 10) * 480 + size_t(left + 8)], 0xFFFFB2B2u, 60));
    EXPECT_GT(WhiteIn(px, left + 20, top + 20, left + 180, top + height - 20), 40);
}

}  // namespace
