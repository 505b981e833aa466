#pragma once
// The launcher's look on the renderer's recording device: a skin texture
// "textures\launcher_gui.tex" whose sprite n is a cell of its own with
// metrics that differ from sprite to sprite, and the launcher drawer made
// over it and current.

#include "engine/graphics/textures/texture.h"
#include "launcher/core/lum_gui_drawer.h"
#include "tests/engine/gui/gui_test_support.h"

#include <vector>

namespace LumTest {

constexpr u32 kSkinSprites = 260;
// The metrics of skin sprite n.
s32 SkinW(u32 n);
s32 SkinH(u32 n);
s32 SkinHotX(u32 n);
s32 SkinHotY(u32 n);
// Adds sprites 1 .. kSkinSprites - 1 to a texture of 1024 x 1024 texels.
void AddSkinSprites(Vek::Texture* skin);

// One quad of drawn vertices.
struct Quad {
    f32 m_X1, m_Y1, m_X2, m_Y2;
    f32 m_U1, m_V1, m_U2, m_V2;
    u32 m_Color;
};
std::vector<Quad> Quads(const std::vector<Vek::BasicVertex>& v);
// The skin sprite whose cell holds the quad's first texture coordinate; -1 for none.
s32 SpriteOf(const Quad& q);

class LookTest : public VekTest::GuiGraphicsTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The quads drawn since the last call.
    std::vector<Quad> DrawnQuads() { return Quads(Drawn()); }

    LumGUIDrawer* m_Drawer = nullptr;
    Vek::Texture* m_Skin = nullptr;
};

// Expects the quad to span the rectangle with the sprite (its texture
// coordinates starting at the sprite's) in the colour.
void ExpectSpriteQuad(const Quad& q, s32 sprite, f32 x1, f32 y1, f32 x2, f32 y2, u32 color = 0xFFFFFFFFu);

}  // namespace LumTest
