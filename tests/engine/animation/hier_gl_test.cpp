// A hierarchy instance drawn into an offscreen GL frame: the body where the
// sprite lies, a colour flash through the add-colour mode, a flat pass, a
// hidden part.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_mover.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/animation/hier_fixture.h"

namespace {

using namespace Vek;

class HierGl : public VekTest::GlTextureGraphics {
protected:
    void SetUp() override {
        VekTest::GlTextureGraphics::SetUp();
        m_Package->Add("chars\\gl.png", VekTest::SolidPng(32, 32, 0xFFFFFFFFu));
        Texture* t = TextureManager::Get()->GetResource("chars\\gl.png", false);
        t->AddSprite(0, 0, 10, 20, 5, 20);
        m_Hierarchy = new HierHierarchy("gl");
        m_Hierarchy->SetTexturePath("chars\\gl.png");
        m_Hierarchy->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
        VekTest::AddSpritePart(
            m_Hierarchy.Get(), "body", 1, 0, [](u32) { return Point2D_s32(0, 0); }, 1);
        VekTest::AddSpritePart(
            m_Hierarchy.Get(), "arm", 1, 0, [](u32) { return Point2D_s32(15, 0); }, 1);
        m_Inst = m_Hierarchy->CreateInstance();
    }
    void TearDown() override {
        delete m_Inst;
        m_Hierarchy = nullptr;
        VekTest::GlTextureGraphics::TearDown();
    }
    // The frame with the instance drawn at (20, 40), in one flat colour when
    // one is given (as a monster's outline is drawn).
    std::vector<u32> Draw(u32 flat = 0) {
        BeginFrame();
        if (flat) {
            Graphics::SetTextureCombineMode(2);
            Graphics::SetTextureConstantColor(flat);
        }
        // The flat pass draws black sprites and adds its colour.
        m_Inst->Render(0, 1, Color(flat ? 0xFF000000u : 0xFFFFFFFFu), false, 1, 20, 40);
        if (flat) {
            m_FlatModeAfter = Graphics::GetTextureCombineMode();
            m_FlatColourAfter = Graphics::GetTextureConstantColor();
            Graphics::SetTextureCombineMode(1);
        }
        std::vector<u32> pixels = ReadPixels();
        Graphics::EndRendering();
        return pixels;
    }
    u32 At(const std::vector<u32>& pixels, int x, int y) const { return pixels[size_t(y) * m_Width + x]; }

    RefPtr<HierHierarchy> m_Hierarchy;
    HierHierarchyInstance* m_Inst = nullptr;
    u32 m_FlatModeAfter = 0, m_FlatColourAfter = 0;
};

TEST_F(HierGl, DrawsTheSpritesAtTheirPlaces) {
    std::vector<u32> frame = Draw();
    // Body from (15, 20) to (25, 40); the arm 15 pixels to the right.
    EXPECT_TRUE(VekTest::ColorNear(At(frame, 20, 30), 0xFFFFFFFFu));
    EXPECT_TRUE(VekTest::ColorNear(At(frame, 35, 30), 0xFFFFFFFFu));
    EXPECT_TRUE(VekTest::ColorNear(At(frame, 28, 30), 0xFF000000u));
    EXPECT_TRUE(VekTest::ColorNear(At(frame, 20, 45), 0xFF000000u));
    m_Inst->SetBodyPartShow("arm", false, 0);
    frame = Draw();
    EXPECT_TRUE(VekTest::ColorNear(At(frame, 35, 30), 0xFF000000u));
}

TEST_F(HierGl, AColourFlashAddsItsColour) {
    auto* flash = new HierMoverColorizer(3.0f);
    flash->m_MultiplyColor = Color(0xFF404040u);
    flash->m_AddColor = Color(0xFFFF0000u);
    m_Inst->InsertMover(flash);
    m_Inst->Update(1.0f, 0, 0);
    EXPECT_TRUE(VekTest::ColorNear(At(Draw(), 20, 30), 0xFFFF4040u, 2)) << "white x grey + red";
}

// A flashing body drawn in a flat pass stays in the pass's colour, every
// part of it, and the pass's mode and colour are still set after it.
TEST_F(HierGl, AFlatPassKeepsItsColourOverAColourFlash) {
    auto* flash = new HierMoverColorizer(3.0f);
    // Black as the pass draws, so only the add colour tells.
    flash->m_MultiplyColor = Color(0xFF000000u);
    flash->m_AddColor = Color(0xFFFF0000u);
    m_Inst->InsertMover(flash);
    m_Inst->Update(1.0f, 0, 0);
    const std::vector<u32> frame = Draw(0xFF00FF00u);
    EXPECT_TRUE(VekTest::ColorNear(At(frame, 20, 30), 0xFF00FF00u, 2)) << std::hex << At(frame, 20, 30);
    EXPECT_TRUE(VekTest::ColorNear(At(frame, 35, 30), 0xFF00FF00u, 2)) << std::hex << At(frame, 35, 30);
    EXPECT_EQ(m_FlatModeAfter, 2u);
    EXPECT_EQ(m_FlatColourAfter, 0xFF00FF00u);
}

}  // namespace
