// The automap's states (opening, open, closing, closed), what opens and
// closes it, dragging with the mouse and panning with the movement keys.

#include "engine/core/root/root.h"
#include "tests/game/dungeon/level_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class LevelAutomap : public LevelTest {
protected:
    LevelAutomap() : m_Level(MakeLevel()), m_Map(m_Level->m_Automap) {}
    // One update with input as the engine's frame start leaves it; the
    // actions and keys are cleared afterwards.
    void Step(f32 dt = 1.0f / 18) {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_InputBlocked = 0;
        m_Map.Update(dt, m_Level.Get());
        m_Game.m_Pressed.clear();
        for (u8& k : input.m_Keys) k &= ~u8(2);
    }
    void Open() {
        m_Game.m_Pressed = {KryAutomap::kMapAction};
        Step();
        for (int i = 0; i < 4; ++i) Step();
    }
    Vek::RefPtr<KryDungeon> m_Level;
    KryAutomap& m_Map;
};

// The map key opens it in 2/9 s; a movement key pans and does not close it;
// any other key closes it in 2/9 s and the pan goes back to the camera.
TEST_F(LevelAutomap, OpensPansAndCloses) {
    EXPECT_EQ(m_Map.m_State, KryAutomap::kClosed);
    m_Game.m_Pressed = {KryAutomap::kMapAction};
    Step();
    EXPECT_EQ(m_Map.m_State, KryAutomap::kOpening);
    EXPECT_EQ(m_Game.m_FramesClosed, 1);
    EXPECT_FLOAT_EQ(m_Map.m_Open, 0.25f);
    EXPECT_TRUE(Vek::Root::Get()->GetInput().m_InputBlocked);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(m_Map.m_State, KryAutomap::kOpen);
    EXPECT_EQ(m_Map.m_Open, 1.0f);
    m_Game.m_Pressed = {KryAutomap::kMoveRight};
    m_Game.m_Held = {KryAutomap::kMoveRight};
    Step(0.5f);
    EXPECT_EQ(m_Map.m_State, KryAutomap::kOpen);
    EXPECT_FLOAT_EQ(m_Map.m_PanX, 1000);
    m_Game.m_Held = {KryAutomap::kMoveUp, KryAutomap::kMoveLeft};
    Step(0.5f);
    EXPECT_NEAR(m_Map.m_PanX, 1000 - 1000 / std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(m_Map.m_PanY, -1000 / std::sqrt(2.0f), 0.01f);
    m_Game.m_Held.clear();
    Vek::Root::Get()->GetInput().m_Keys[66] = 3;
    Step();
    EXPECT_EQ(m_Map.m_State, KryAutomap::kClosing);
    for (int i = 0; i < 4; ++i) Step();
    EXPECT_EQ(m_Map.m_State, KryAutomap::kClosed);
    EXPECT_EQ(m_Map.m_Open, 0);
    EXPECT_EQ(m_Map.m_PanX, 0);
    EXPECT_EQ(m_Map.m_PanY, 0);
    // The wheel opens it too (not while a HUD window is open).
    Vek::Root::Get()->GetInput().m_WheelDelta = -1;
    KryHudWindow cards;
    m_Game.m_Cards = cards;
    Step();
    EXPECT_EQ(m_Map.m_State, KryAutomap::kClosed);
    m_Game.m_Cards.reset();
    Step();
    EXPECT_EQ(m_Map.m_State, KryAutomap::kOpening);
    Vek::Root::Get()->GetInput().m_WheelDelta = 0;
}

// A short click without movement closes the map; a drag pans it by four
// times the cursor's way and keeps it open.
TEST_F(LevelAutomap, DragAndClick) {
    Open();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_CursorX = 500;
    input.m_CursorY = 300;
    m_Game.m_Held = {KryAutomap::kDragAction};
    m_Game.m_Pressed = {KryAutomap::kDragAction};
    Step(0.05f);
    EXPECT_TRUE(m_Map.m_Dragging);
    EXPECT_EQ(m_Map.m_State, KryAutomap::kOpen);
    input.m_CursorX = 520;
    input.m_CursorY = 290;
    Step(0.05f);
    EXPECT_FLOAT_EQ(m_Map.m_PanX, -80);
    EXPECT_FLOAT_EQ(m_Map.m_PanY, 40);
    m_Game.m_Held.clear();
    Step(0.05f);
    EXPECT_FALSE(m_Map.m_Dragging);
    EXPECT_EQ(m_Map.m_State, KryAutomap::kOpen);
    // A click: press and release in place within 0.25 s.
    m_Game.m_Held = {KryAutomap::kDragAction};
    m_Game.m_Pressed = {KryAutomap::kDragAction};
    Step(0.05f);
    Step(0.05f);
    m_Game.m_Held.clear();
    Step(0.05f);
    EXPECT_EQ(m_Map.m_State, KryAutomap::kClosing);
    // Held too long, it is no click.
    for (int i = 0; i < 10; ++i) Step();
    Open();
    m_Game.m_Held = {KryAutomap::kDragAction};
    m_Game.m_Pressed = {KryAutomap::kDragAction};
    for (int i = 0; i < 7; ++i) Step(0.05f);
    m_Game.m_Held.clear();
    Step(0.05f);
    EXPECT_EQ(m_Map.m_State, KryAutomap::kOpen);
}

// The title counts the levels in play order, though the game's list holds
// them newest first: its last entry is the first level played.
TEST_F(LevelAutomap, TheTitleCountsTheLevelsAsTheyArePlayed) {
    auto& strings = Vek::Root::Get()->m_StringTable.m_Strings;
    strings["automap_title"] = std::make_unique<VekString>("\\1 - game \\2 - level \\3 of \\4");
    strings["cc_flexi_ts_0"] = std::make_unique<VekString>("Maze");
    const std::pair<s32, const char*> cases[] = {{3, "Maze - game 3 - level 1 of 3"},
                                                 {1, "Maze - game 3 - level 3 of 3"},
                                                 {0, "Maze - game 3 - level -1 of 3"}};
    for (const auto& [place, title] : cases) {
        m_Game.m_LevelNumber = place;
        m_Map.BuildTitle();
        EXPECT_EQ(m_Map.m_Title, title) << place;
    }
    strings.erase("automap_title");
    strings.erase("cc_flexi_ts_0");
}

// Cinematic mode neither opens the map nor lets it stay open; while shown
// it slows the level's step and zooms the view out to 0.8.
TEST_F(LevelAutomap, CinematicModeAndTheLevel) {
    m_Level->m_CinematicMode = true;
    m_Game.m_Pressed = {KryAutomap::kMapAction};
    Step();
    EXPECT_EQ(m_Map.m_State, KryAutomap::kClosed);
    m_Level->m_CinematicMode = false;
    Open();
    Vek::Root::Get()->GetInput().m_InputBlocked = 0;
    m_Level->Update(0.1f);
    EXPECT_NEAR(m_Level->m_Zoom2, 0.8f, 1e-6f);
    EXPECT_EQ(m_Level->m_LastScaledDt, 0);
    m_Level->m_CinematicMode = true;
    Step();
    EXPECT_EQ(m_Map.m_State, KryAutomap::kClosing);
}

}  // namespace
