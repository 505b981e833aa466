/*
 * Checks what an App sets up for the GUI and what its statistics overlay shows. Input and the
 * frame counters are shared by the whole process, so the fixture resets the input around each test
 * and the rate test first closes the second left open by earlier frames. Keys are faked by writing
 * the input's key table directly, then DrawStatsOverlay is called by hand as a frame would.
 */
#include "engine/platform/app/app.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_proto_drawer.h"
#include "engine/gui/base/tooltip_system.h"

#include <gtest/gtest.h>

namespace {

constexpr u32 kVkF11 = 0x7A;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { Vek::Root::Get()->m_Input.Reset(); }
    void TearDown() override { Vek::Root::Get()->m_Input.Reset(); }
    void PressF11() { Vek::Root::Get()->m_Input.m_Keys[kVkF11] = Vek::kKeyDown | Vek::kKeyPressed; }
};

TEST_F(AppTest, CreatesTheDrawerAndTooltipsAndReleasesThem) {
    {
        // Lives in an inner block so that the reference is dropped before the checks that the
        // drawer and tooltips are gone.
        Vek::RefPtr<Vek::App> app(new Vek::App("App"));
        ASSERT_NE(Vek::GUIProtoDrawer::Get(), nullptr);
        EXPECT_EQ(Vek::IGUIDrawer::GetCurrent(), Vek::GUIProtoDrawer::Get());
        EXPECT_EQ(Vek::IGUIDrawer::GetHead(), Vek::GUIProtoDrawer::Get());
        EXPECT_EQ(Vek::TooltipSystem::Get(), app->m_Tooltips);
    }
    EXPECT_EQ(Vek::IGUIDrawer::GetHead(), nullptr);
    EXPECT_EQ(Vek::GUIProtoDrawer::Get(), nullptr);
    EXPECT_EQ(Vek::TooltipSystem::Get(), nullptr);
}

TEST_F(AppTest, F11TogglesTheStatisticsOverlay) {
    Vek::RefPtr<Vek::App> app(new Vek::App("App"));
    PressF11();
    app->DrawStatsOverlay(0.01f);
    EXPECT_EQ(app->m_StatsOverlay, 1);
    PressF11();
    app->DrawStatsOverlay(0.01f);
    EXPECT_EQ(app->m_StatsOverlay, 0);

    Vek::Root::Get()->m_Input.m_InputBlocked = 1;
    app->DrawStatsOverlay(0.01f);
    EXPECT_EQ(app->m_StatsOverlay, 0);
}

TEST_F(AppTest, FramesPerSecondAreColouredByRate) {
    // The cases sit on both sides of each limit: 29 is red, 30 and 54 are yellow, 55 has no colour
    // code.
    struct Case {
        int frames;
        const char* prefix;
    } cases[] = {{29, "fps \\^FF0000" "29\\^^\nmem "}, {30, "fps \\^FFFF00" "30\\^^\nmem "},
                 {54, "fps \\^FFFF00" "54\\^^\nmem "}, {55, "fps 55\nmem "}};
    for (const Case& c : cases) {
        Vek::RefPtr<Vek::App> app(new Vek::App("App"));
        app->m_StatsOverlay = 1;
        app->DrawStatsOverlay(1.0f);  // the counters are process-wide: start a fresh second
        // The tiny extra pushes the sum just past one second, 29 frames giving about 1.000029, so
        // rounding cannot leave the last frame short of closing it.
        for (int i = 0; i < c.frames; ++i) app->DrawStatsOverlay(1.0f / f32(c.frames) + 1e-6f);
        EXPECT_EQ(app->m_Fps, c.frames);
        EXPECT_EQ(app->m_StatsText.rfind(c.prefix, 0), 0u) << app->m_StatsText;
        EXPECT_NE(app->m_StatsText.find(" MB"), std::string::npos);
    }
}

}  // namespace
