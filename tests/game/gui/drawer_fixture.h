#pragma once
// The game's drawer on the renderer's recording device over a test skin
// "textures\gui_kry.tex" whose sprite n is a 32-pixel cell of its own (so a
// drawn quad tells its sprite by its texture coordinates) with metrics of
// the test's choosing, and a paper texture; the drawer made and current.

#include "engine/graphics/textures/texture.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "tests/engine/gui/gui_test_support.h"

#include <functional>
#include <vector>

namespace KryTest {

constexpr u32 kSkinSprites = 2224;

// One drawn quad: its corners, texture coordinates and colours.
struct Quad {
    f32 m_X1, m_Y1, m_X2, m_Y2;
    f32 m_U1, m_V1, m_U2, m_V2;
    u32 m_Left, m_Right;
};
std::vector<Quad> QuadsOf(const std::vector<Vek::BasicVertex>& v);

class DrawerTest : public VekTest::GuiGraphicsTest {
protected:
    struct Metrics {
        s32 m_W = 8, m_H = 8, m_HotX = 0, m_HotY = 0;
    };
    void SetUp() override;
    void TearDown() override;
    // Sprite metrics before the skin is made (SetUp calls it for each sprite).
    virtual Metrics SkinMetrics(u32 n) const;
    // The skin sprite whose cell holds the quad's first texture coordinate; -1 for none.
    s32 SpriteOf(const Quad& q) const;
    // The quads drawn since the last call (triangles are left out).
    std::vector<Quad> DrawnQuads();
    // The skin sprites of the quads, in drawing order.
    std::vector<s32> SpritesOf(const std::vector<Quad>& quads) const;

    Vek::Texture* m_Skin = nullptr;
    KryGUIDrawer* m_Drawer = nullptr;
};

}  // namespace KryTest
