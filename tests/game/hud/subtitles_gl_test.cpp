// The voices' subtitles on the HUD layer: started by name from the game's
// strings, drawn near the bottom once a line's time has come, moved on by the
// layer's update, gone after the last line or when stopped.

#include "engine/platform/media/subtitles.h"
#include "game/hud/kry_gui_layer.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

bool Bright(u32 c) { return Red(c) > 150 && Green(c) > 150 && Blue(c) > 150; }

class HudSubtitles : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        m_Layer = new KryGUILayer("KryGUI");
    }
    void TearDown() override {
        m_Layer = nullptr;
        HudGlTest::TearDown();
    }
    // Bright pixels of the text in the lower part of the screen, and anywhere above it.
    std::pair<int, int> Text() {
        std::vector<u32> px = Draw([&] { m_Layer->Render(0); });
        return {Count(px, 0, 760, 1920, 1080, Bright), Count(px, 0, 0, 1920, 760, Bright)};
    }
    Vek::RefPtr<KryGUILayer> m_Layer;
};

TEST_F(HudSubtitles, TheLinesShowInTurnAndGoAfterTheLast) {
    const std::pair<int, int> none = Text();
    m_Layer->PlaySubtitles("angel_1");
    Vek::VekSubtitles* s = m_Layer->GetSubtitles();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->m_Lines.size(), 2u);
    EXPECT_TRUE(s->m_Running);
    // The first line starts at 0.2 s.
    EXPECT_EQ(Text(), none);
    m_Layer->Update(0.5f);
    const std::pair<int, int> first = Text();
    EXPECT_GT(first.first, none.first + 200);
    EXPECT_EQ(first.second, none.second);
    // The second line from 3.3 s, the end after 6.5 s.
    m_Layer->Update(3.0f);
    ASSERT_EQ(m_Layer->GetSubtitles(), s);
    EXPECT_EQ(s->m_CurrentLine, 1);
    EXPECT_GT(Text().first, none.first + 200);
    m_Layer->Update(3.3f);
    m_Layer->Update(0.1f);
    EXPECT_EQ(m_Layer->GetSubtitles(), nullptr);
    EXPECT_EQ(Text(), none);
}

TEST_F(HudSubtitles, StoppedOrReplacedSubtitlesAreNotDrawn) {
    const std::pair<int, int> none = Text();
    m_Layer->PlaySubtitles("angel_1");
    m_Layer->Update(4.0f);
    // Another voice starts its own lines from their beginning.
    m_Layer->PlaySubtitles("angel_2");
    ASSERT_NE(m_Layer->GetSubtitles(), nullptr);
    EXPECT_EQ(m_Layer->GetSubtitles()->m_CurrentLine, 0);
    EXPECT_EQ(m_Layer->GetSubtitles()->m_Clock, 0.0f);
    m_Layer->Update(0.5f);
    EXPECT_GT(Text().first, none.first + 200);
    m_Layer->StopSubtitles();
    EXPECT_EQ(m_Layer->GetSubtitles(), nullptr);
    EXPECT_EQ(Text(), none);
    m_Layer->Update(0.5f);
    EXPECT_EQ(Text(), none);
}

TEST_F(HudSubtitles, ANameWithoutLinesIsReportedAndShowsNothing) {
    m_Layer->PlaySubtitles("angel_1");
    VekTest::LogCapture log;
    m_Layer->PlaySubtitles("no_such_voice");
    EXPECT_EQ(m_Layer->GetSubtitles(), nullptr);
    EXPECT_TRUE(log.Contains("Subtitles init failed with core: no_such_voice"));
    // No name only clears them.
    m_Layer->PlaySubtitles("angel_2");
    m_Layer->PlaySubtitles("");
    EXPECT_EQ(m_Layer->GetSubtitles(), nullptr);
}

}  // namespace
