// The end-game congratulations from the built packages: one row of name and
// count per open challenge, copied from the layout's templates one below the
// other, drawn over its background effect.

#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_text_widget.h"
#include "game/gui/dialogs/kry_congratulations_frame.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace KryTest;

// Builds the congratulations frame for a hero with chosen progress, checks its rows against the
// frame's own challenge list, then renders it and counts lit pixels. The GUI drawer must be
// registered and current before the frame is constructed, and the frame is released before that
// drawer is withdrawn. The hero's level and card slots are set before construction too, because
// the list is read straight after it.
class CongratulationsOnGl : public HudGlTest {};

Vek::GUITextWidget* Row(Vek::GUIFrame* frame, const char* name) { return KryGuiChild<Vek::GUITextWidget>(frame, name); }

TEST_F(CongratulationsOnGl, EachOpenChallengeGetsARowBelowTheLast) {
    KryInstallGui();
    Vek::RefPtr<KryGUIDrawer> drawer(new KryGUIDrawer());
    Vek::IGUIDrawer::Register(drawer.Get());
    Vek::IGUIDrawer::SetCurrent(drawer.Get());
    m_Hero->m_Level = 12;
    m_Hero->m_OpenCardSlots = 10;
    Vek::RefPtr<KryGUICongratulationsFrame> frame(new KryGUICongratulationsFrame(VekString("congr")));
    ASSERT_TRUE(frame->m_CloseButton.Get()) << "the layout is read";
    EXPECT_EQ(frame->m_CloseButton->m_EventID, KryGUICongratulationsFrame::kClose);
    EXPECT_TRUE(frame->m_Background) << "its effect is in the packages";
    const size_t rows = frame->m_Challenges.size();
    // Stops here on a short list, since the loop below would check nothing if the list were empty.
    ASSERT_GE(rows, 2u) << "difficulties and levels at least";
    EXPECT_FALSE(Row(frame.Get(), "txt_chlng_name_template")) << "the templates only lend their look";
    f32 lastY = -1;
    for (size_t i = 0; i < rows; ++i) {
        char name[32], value[32];
        // Row names count from 1 with two digits, so entry 0 is looked up as challenge_name_01 and
        // challenge_val_01.
        std::snprintf(name, sizeof name, "challenge_name_%02zu", i + 1);
        std::snprintf(value, sizeof value, "challenge_val_%02zu", i + 1);
        Vek::GUITextWidget* label = Row(frame.Get(), name);
        Vek::GUITextWidget* count = Row(frame.Get(), value);
        ASSERT_TRUE(label && count) << name;
        EXPECT_EQ(std::string(label->m_Label.c_str()), frame->m_Challenges[i].m_Key);
        // The number sits between a fixed prefix and suffix: a count of 38 must read
        // \^FCDA9238\^^.
        EXPECT_EQ(std::string(count->m_Label.c_str()),
                  "\\^FCDA92" + std::to_string(frame->m_Challenges[i].m_Count) + "\\^^");
        // Strictly greater, so two rows at the same height fail; starting from -1 lets the first
        // row lie at 0.
        EXPECT_GT(label->m_Position.m_Y, lastY) << name;
        EXPECT_FLOAT_EQ(label->m_Position.m_Y, count->m_Position.m_Y);
        lastY = label->m_Position.m_Y;
    }
    // -1 means no entry was found, which keeps a missing challenge distinct from one with a count
    // of 0.
    s32 levels = -1, slots = -1;
    for (const auto& c : frame->m_Challenges) {
        if (std::string(c.m_Key) == "endgame_congrats_challenge_lvls") levels = c.m_Count;
        if (std::string(c.m_Key) == "endgame_congrats_challenge_slot") slots = c.m_Count;
    }
    EXPECT_EQ(levels, 38) << "50 - 12";
    EXPECT_EQ(slots, -1) << "all ten slots open: no row";
    frame->SetFadeBackground(false);
    frame->SetState(Vek::kFrameShown);
    // State and progress are set by hand, then 20 steps of 0.05 give one second of updates before
    // the drawing.
    frame->m_Progress = 1;
    Steps(20, 0.05f, [&](f32 dt) { frame->UpdateAt(dt, 0, 0, 0); });
    const std::vector<u32> px = Draw([&] { frame->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(px, "congratulations");
    const f32 cx = frame->m_Position.m_X + frame->m_Size.m_X / 2, cy = frame->m_Position.m_Y + frame->m_Size.m_Y / 2;
    EXPECT_GT(Count(px, cx - 200, cy - 200, cx + 200, cy + 200, [](u32 c) { return !Dark(c); }), 1000)
        << "the title, the rows and the button";
    frame = nullptr;
    Vek::IGUIDrawer::SetCurrent(nullptr);
    Vek::IGUIDrawer::UnregisterAll();
}

}  // namespace
