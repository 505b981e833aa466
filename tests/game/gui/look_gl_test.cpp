// The game's look drawn on the OpenGL device (offscreen) from the game's
// built interface sheet, paper and fonts, and read back: every widget kind
// in its states. The pictures are kept in the test folder of the build.

#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_key_select_box.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_separator.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "game/gui/look/kry_gui_params.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/game/gui/look_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// Puts the widget into the parent and returns it with its own type, so it can be created and set
// up further in one go. The pointer is valid as long as the parent keeps the widget.
template <class W>
W* Add(GUIWidget* parent, W* w) {
    parent->InsertObject(w, kGuiWidgets, 1);
    return w;
}

class LookShowcase : public KryTest::LookGl {
protected:
    // The size has to be set here, because the base's SetUp reads it when it makes the device.
    LookShowcase() {
        m_Width = 1024;
        m_Height = 720;
    }
};

// Compares no colours: it passes when the drawing gets through and the frame ends without an
// error, and the saved picture is there to be looked at.
TEST_F(LookShowcase, AFrameOfEveryWidgetKind) {
    RefPtr<GUIFrame> frame(new GUIFrame("look_showcase"));
    frame->SetSize(900, 620);
    frame->m_Position = Point3D_f32(62, 50, 0);
    frame->SetLabel("Every widget");
    // Shown with full progress is the open frame at rest, so no opening animation has to be run
    // first.
    frame->m_State = kFrameShown;
    frame->m_Progress = 1;
    frame->SetFadeBackground(false);
    const char* captions[] = {"Normal", "Hovered", "Pressed", "Disabled"};
    for (int i = 0; i < 4; ++i) {
        // The buttons start at 40, 250, 460 and 670; at 190 wide they leave gaps of 20, and the
        // last ends at 860 inside the frame's 900. The last one is made disabled.
        auto* b = Add(frame.Get(), new GUIButton(VekString("btn") + char('0' + i), 40 + 210.0f * i, 110, 0, 0, 1, i != 3,
                                                false, 190, 40));
        b->SetLabel(captions[i]);
        // Hover and press are set by hand, since the test draws the widgets without updating them
        // or sending any input.
        if (i == 1) b->m_Hover = 1;
        if (i == 2) b->m_Pressed = true;
    }
    auto* check = Add(frame.Get(), new GUICheckbox("chk0", 40, 180, 0, 200, 30));
    check->SetLabel("Unchecked");
    auto* checked = Add(frame.Get(), new GUICheckbox("chk1", 260, 180, 0, 200, 30));
    checked->SetLabel("Checked");
    checked->m_Checked = true;
    auto* hovered = Add(frame.Get(), new GUICheckbox("chk2", 480, 180, 0, 200, 30));
    hovered->SetLabel("Hovered");
    hovered->m_Checked = true;
    hovered->m_Hover = 1;
    auto* off = Add(frame.Get(), new GUICheckbox("chk3", 700, 180, 0, 180, 30));
    off->SetLabel("Disabled");
    off->m_Checked = true;
    off->m_Enabled = false;
    auto* sep = Add(frame.Get(), new GUISeparator("sep", 40, 230, 0, false, 820, 20));
    sep->SetLabel("Separator");
    auto* input = Add(frame.Get(), new GUIInputbox("input", 40, 270, 0, 300, 34));
    input->SetLabel("Typed text");
    // The focus is one global setting, so just one widget in the picture can show it; it is
    // cleared again at the end, before the frame goes.
    GUIWidget::SetFocusedWidget(input);
    auto* keys = Add(frame.Get(), new GUIKeySelectBox("keys", 360, 270, 0, 'Q', 0, "", "", "", "", 200, 34));
    keys->SetLabel("Q");
    auto* bar = Add(frame.Get(), new GUIScrollbar("bar", 850, 270, 0, 300, 16));
    bar->m_Vertical = true;
    bar->SetResolution(10);
    // Three of ten steps are visible and the position is 2, so the thumb should stand away from
    // both ends of the track.
    bar->m_Displayed = 3;
    bar->m_ScrollPos = 2;
    bar->m_Smooth = false;
    auto* hbar = Add(frame.Get(), new GUIScrollbar("hbar", 580, 280, 0, 240, 16));
    hbar->m_Vertical = false;
    hbar->SetResolution(5);
    hbar->m_Displayed = 1;
    hbar->m_Smooth = false;
    auto* inner = Add(frame.Get(), new GUIInnerFrame("inner"));
    inner->m_Position = Point3D_f32(40, 330, 0);
    inner->SetSize(380, 120);
    auto* text = Add(frame.Get(), new GUITextWidget("text", "An inner frame with a text inside it.", false, nullptr, 55,
                                                    345, 0, Color(0xFFCDBA92u), kTextWrap, 350, 90));
    text->SetFont(m_Drawer->GetFont(8));
    auto* sep8 = Add(frame.Get(), new GUISeparator("sep8", 440, 340, 0, false, 400, 30));
    sep8->SetLabel("Ornament");
    // The look is chosen by a parameter object inserted as a child of the widget, here on the
    // separator and below on the buttons.
    auto* style8 = Add(sep8, new KryGUISeparatorParam("style"));
    style8->m_Style = 8;
    // The other button types.
    const s32 types[] = {3, 4, 13};
    for (int i = 0; i < 3; ++i) {
        auto* b = Add(frame.Get(), new GUIButton(VekString("typed") + char('0' + i), 440 + 140.0f * i, 400, 0, 0, 1,
                                                true, false, 120, 40));
        // The middle one, type 4, is left without a caption.
        b->SetLabel(i == 1 ? "" : "Type");
        Add(b, new KryGUIButtonParam("style"))->m_ButtonType = types[i];
    }
    auto* progress = Add(frame.Get(), new GUIButton("progress", 440, 470, 0, 0, 1, true, false, 400, 40));
    progress->SetLabel("Progress");
    // The bar should be filled to two fifths of its 400 units, that is 160.
    Add(progress, new KryGUIButtonParam("style"))->SetProgress(0.4f);
    auto* sprite = Add(frame.Get(), new GUISpriteWidget("sprite", "textures\\gui_kry.tex", 1177, 60, 480, 0));
    (void)sprite;
    auto* list = Add(frame.Get(), new GUIListbox("list", 120, 470, 0, 280, 110));
    (void)list;

    // The whole tree is drawn by one call on the frame, which brings its children along; the name
    // makes Picture save the result as look_showcase.png.
    Picture([&] { frame->RenderAt(0, 0, 0, 0, nullptr); }, "look_showcase");
    GUIWidget::SetFocusedWidget(nullptr);
}

}  // namespace
