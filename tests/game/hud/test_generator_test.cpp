// The developer's sprite-effect load test over the game's packages: Space
// shatters 500 sprites (Backspace in the same frame adds none), nothing
// happens while input is blocked, and the pieces are gone once they ran out.

#include "engine/core/root/root.h"
#include "game/hud/kry_test_generator.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

class TestGeneratorOnGl : public KryTest::HudGlTest {
protected:
    void Step(TestGenerator& g, std::initializer_list<u8> keys, bool blocked) {
        Vek::InputState& in = Vek::Root::Get()->GetInput();
        for (u8 k : keys) in.m_Keys[k] = Vek::kKeyDown | Vek::kKeyPressed;
        in.m_InputBlocked = blocked;
        g.Update(0.01f);
        for (u8 k : keys) in.m_Keys[k] = 0;
        in.m_InputBlocked = false;
    }
};

TEST_F(TestGeneratorOnGl, SpaceShattersFiveHundredAndTheyAreGoneWhenDone) {
    Vek::RefPtr<TestGenerator> g(new TestGenerator("TestGenerator"));
    Step(*g, {32}, true);
    EXPECT_TRUE(g->m_Sprites.empty()) << "input blocked";
    Step(*g, {32, 8}, false);
    ASSERT_EQ(g->m_Sprites.size(), 500u) << "Space alone, the texture's sprite found";
    EXPECT_GE(g->m_Sprites[0]->m_Pieces.size(), 4u);
    Step(*g, {8}, false);
    EXPECT_EQ(g->m_Sprites.size(), 1000u);
    for (int i = 0; i < 600 && !g->m_Sprites.empty(); ++i) g->Update(0.05f);
    EXPECT_TRUE(g->m_Sprites.empty());
}

}  // namespace
