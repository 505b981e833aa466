// The level's frame on the recording device: the light map is drawn first
// and lights what follows as it is drawn; nothing lays it over the picture.

#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/game/dungeon/level_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using namespace VekTest;

constexpr u32 kBody = 0xFF102030u, kFigure = 0xFF405060u, kTop = 0xFF708090u, kSeeThrough = 0x60FFFFFFu;

// A figure of the main pass that shows through walls, with a part in the top pass.
class FigureObj : public KryDungObj {
public:
    FigureObj(f32 x, f32 y) {
        SetPos(x, y);
        m_Flags = kDungObjNoFloorTest | kDungObjRenderMain | kDungObjRenderTop;
        SetLightParams(10, Vek::Color(0xffffffffu), 0, false, false);
        m_Light->m_Fade = 1.0f;
    }
    bool HasFigure() override { return true; }
    void Render(VekTime, KryDungeonBase* d) override { Square(d, kBody); }
    void RenderFigure(VekTime, KryDungeonBase* d) override { Square(d, kFigure); }
    void RenderTop(VekTime, KryDungeonBase* d) override { Square(d, kTop); }

private:
    void Square(KryDungeonBase* d, u32 color) {
        Vek::Graphics::SetTexture(nullptr);
        const f32 y = m_Y / d->m_VerticalScale;
        Vek::Graphics::DrawRect(m_X - 20, y - 20, m_X + 20, y + 20, 0, color);
    }
};

class LevelRender : public TextureGraphics {
protected:
    void SetUp() override {
        TextureGraphics::SetUp();
        m_Setup = std::make_unique<KryTest::LevelSetup>();
        KryTest::LevelSetup::SetScreen(256, 192);
        m_Setup->m_Game.m_LowerBar = 0.0f;
        AddFile("textures\\white.png", SolidPng(16, 16, 0xFFFFFFFFu));
        m_Level = m_Setup->MakeLevel();
        Vek::RefPtr<Vek::Texture> t(Vek::TextureManager::Get()->GetResource("textures\\white.png", true));
        t->Release();
        for (int i = 0; i < 8; ++i) t->AddSprite(0, 0, 16, 16, 8, 8);
        m_Level->m_LightLayer.m_LightTexture = t;
        m_Level->m_LayerTextures[1] = t;
        KryTest::AddLayerQuads(*m_Level, 1, {{0, 0, 1200, 800}}, {100, 100, 1100, 700});
        m_Level->m_Zoom1 = 0.2f;
    }
    void TearDown() override {
        m_Level = nullptr;
        m_Setup.reset();
        TextureGraphics::TearDown();
    }
    std::unique_ptr<KryTest::LevelSetup> m_Setup;
    Vek::RefPtr<KryDungeon> m_Level;
};

// The colour of a recorded draw's first vertex.
u32 FirstColor(const GfxRecordedDraw& d) {
    Vek::BasicVertex v;
    if (d.m_Vertices.size() < sizeof v) return 0;
    std::memcpy(&v, d.m_Vertices.data(), sizeof v);
    return v.m_Color;
}

// The floor, the body and its see-through lay-over are drawn under the light
// map; the body drawn into its part of the level's target and the top pass
// are not; of that target's texture only the lay-over samples (the bodies'
// part), the rest is laid over as the light. The second frame is recorded:
// the first makes the target anew once every part is known.
TEST_F(LevelRender, ThePassesUpToTheTopAreLitAsTheyAreDrawn) {
    Vek::RefPtr<FigureObj> figure(new FigureObj(600, 400));
    m_Level->AddObject(figure.Get(), false);
    for (int frame = 0; frame < 2; ++frame) {
        if (frame) {
            Vek::Graphics::EndRendering();
            Device()->ClearDraws();
            Device()->ClearCalls();
        }
        BeginFrame();
        m_Level->UpdateViewRect();
        m_Level->m_CameraX = 600;
        m_Level->m_CameraY = 400;
        m_Level->Render(0.016f);
        Vek::Graphics::FlushBatch();
    }
    GfxTexture* light = KryLevelTarget().GetTexture();
    ASSERT_NE(light, nullptr);
    const std::string label = GfxRecordingDevice::Label(light);
    EXPECT_EQ(Device()->CountCalls("SetTexture 0 " + label), 1) << "the bodies' part is laid over";
    EXPECT_EQ(Device()->CountCalls("SetSceneLight " + label), 2) << "the scene, and the lay-over after the bodies";

    std::map<u32, std::vector<const GfxTexture*>> byColor;
    for (const GfxRecordedDraw& d : Device()->m_Draws) byColor[FirstColor(d)].push_back(d.m_SceneLight);
    using Lights = std::vector<const GfxTexture*>;
    EXPECT_EQ(byColor[0xFFFFFFFFu], Lights{light}) << "the floor";
    EXPECT_EQ(byColor[kBody], Lights{light});
    EXPECT_EQ(byColor[kFigure], Lights{nullptr}) << "drawn into the bodies' part";
    EXPECT_EQ(byColor[kSeeThrough], Lights{light});
    EXPECT_EQ(byColor[kTop], Lights{nullptr});
    EXPECT_FALSE(Vek::Graphics::IsSceneLit());
    Vek::Graphics::EndRendering();
}

}  // namespace
