// A creature rising out of the floor, drawn into an offscreen GL frame: the
// figure shows only above the floor line, its shadow shows in the last
// fifth of the rise, and red dust lies where the figure breaks through.
// VEK_FLOOR_APPEAR_PNG=<prefix> writes the frames to look at.

#include "engine/animation/hier_polygon.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/polygon_shape_emitter.h"
#include "game/creatures/movers/hier_floor_appear_renderer.h"
#include "tests/engine/animation/hier_fixture.h"

#include <cstdlib>

namespace {

using namespace Vek;

// The floor line.
constexpr f32 kX = 32, kY = 40;

class FloorAppearGl : public VekTest::GlTextureGraphics {
protected:
    void SetUp() override {
        VekTest::GlTextureGraphics::SetUp();
        // White on the left, grey on the right.
        std::vector<u32> texels(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) texels[size_t(y) * 64 + x] = x < 32 ? 0xFFFFFFFFu : 0xFF808080u;
        m_Package->Add("chars\\riser.png", VekTest::Png(64, 64, texels));
        Texture* t = TextureManager::Get()->GetResource("chars\\riser.png", false);
        // A body 10 x 40 standing on its foot; a shadow 20 x 4 lying from it.
        t->AddSprite(0, 0, 10, 40, 5, 40);
        t->AddSprite(32, 0, 52, 4, 10, 0);
        m_Package->Add("fx\\dust.png", VekTest::SolidPng(4, 4, 0xFFFF0000u));

        m_Hierarchy = new HierHierarchy("riser");
        m_Hierarchy->SetTexturePath("chars\\riser.png");
        m_Hierarchy->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
        auto at = [](u32) { return Point2D_s32(0, 0); };
        HierBodyPart* body = VekTest::AddSpritePart(m_Hierarchy.Get(), "body", 1, 0, at, 1);
        VekTest::AddSpritePart(m_Hierarchy.Get(), "shadow", 2, 0, at, 1)->m_Layer = 0;
        auto* outline = new HierPolyGroup("Effects");
        m_Hierarchy->InsertObject(outline, HierHierarchy::kPolyGroupsGroup, 1);
        outline->InsertObject(VekTest::MakePolygon("0", 0, {{-4, -40}, {4, -40}, {8, 0}, {-8, 0}}),
                              HierPolyGroup::kPolygonsGroup, 1);
        outline->SetParentBodyPart(body);
        m_Inst = m_Hierarchy->CreateInstance();

        RefPtr<ParticleEffect> dust(new ParticleEffect("fx\\dust.vek"));
        dust->m_EffectTime = 10;
        dust->m_Loops = -1;
        auto* emitter = new PolygonShapeEmitter("dust");
        emitter->SetTexture(TextureManager::Get()->GetResource("fx\\dust.png", false));
        emitter->m_SpriteMin = emitter->m_SpriteMax = 0;
        emitter->m_ExpectProvider = true;
        emitter->m_EmitRate = 2000;
        emitter->m_EmitEnd = 1000;
        emitter->m_LifeMin = emitter->m_LifeMax = 5;
        dust->InsertObject(emitter, ParticleEffect::kElementsGroup, 1);
        m_Package->Add("fx\\dust.vek", VekTest::SaveObjectFile(dust.Get()));
    }
    void TearDown() override {
        delete m_Inst;
        m_Hierarchy = nullptr;
        if (EffectManager* m = EffectManager::GetIfExists()) {
            std::vector<Object*> left;
            m->EnumObjects(0, left);
            for (Object* e : left) m->RemoveObject(e);
        }
        VekTest::GlTextureGraphics::TearDown();
    }
    // The rise held at remaining, with or without dust.
    HierFloorAppearRenderer* Install(f32 remaining, const char* dust) {
        auto* r = new HierFloorAppearRenderer(false);
        RefPtr<HierRenderer> held(r);
        r->Attach(m_Inst);
        r->SetEffect(dust);
        r->GetMover()->m_Speed = 0;
        r->GetMover()->m_Remaining = remaining;
        m_Inst->SetRenderer(r);
        return r;
    }
    // An update and a draw of the shadow layer, then the figure's.
    std::vector<u32> Frame(const char* name) {
        m_Inst->Update(0.02f, kX, kY);
        BeginFrame();
        for (s32 layer : {0, 1}) m_Inst->Render(0, layer, Color(0xFFFFFFFFu), false, 1, kX, kY);
        std::vector<u32> pixels = ReadPixels();
        Graphics::EndRendering();
        if (const char* prefix = std::getenv("VEK_FLOOR_APPEAR_PNG"))
            SavePng(pixels, std::string(prefix) + name + ".png");
        return pixels;
    }
    u32 At(const std::vector<u32>& px, int x, int y) const { return px[size_t(y) * m_Width + x]; }
    static bool Red(u32 p) { return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 60 && (p & 255) < 60; }
    static bool Grey(u32 p) { return VekTest::ColorNear(p, 0xFF808080u, 8); }

    RefPtr<HierHierarchy> m_Hierarchy;
    HierHierarchyInstance* m_Inst = nullptr;
};

TEST_F(FloorAppearGl, TheFigureShowsOnlyAboveTheFloorLine) {
    // Pushed 40 x BackIn(0.9) = 23.6 down: the body spans y 23.6 to 63.6.
    Install(0.9f, "");
    std::vector<u32> px = Frame("_rising");
    EXPECT_TRUE(VekTest::ColorNear(At(px, 32, 30), 0xFFFFFFFFu)) << "above the floor";
    EXPECT_EQ(WhiteIn(px, 27, 24, 37, 40), 10 * 16);
    EXPECT_EQ(WhiteIn(px, 0, 40, 64, 64), 0) << "nothing below the floor line";
    EXPECT_EQ(CountIn(px, 0, 0, 64, 64, &Grey), 0) << "the shadow went down with it";

    // Drawn without the renderer the same pose reaches below the line.
    HierRenderer* r = m_Inst->GetRenderer();
    r->AddRef();
    m_Inst->SetRenderer(nullptr);
    px = Frame("_unclipped");
    EXPECT_GT(WhiteIn(px, 27, 40, 37, 64), 100);
    m_Inst->SetRenderer(r);
    r->Release();
}

TEST_F(FloorAppearGl, TheShadowShowsInTheLastFifthOfTheRise) {
    // Both poses stand about 2 units above their place; the shadow lies
    // from the foot 4 rows down. At 0.25 the cut is the floor line, at 0.1
    // it is 15 units below it.
    HierFloorAppearRenderer* r = Install(0.25f, "");
    std::vector<u32> px = Frame("_late");
    EXPECT_EQ(CountIn(px, 22, 40, 42, 48, &Grey), 0);
    EXPECT_GT(CountIn(px, 22, 37, 42, 40, &Grey), 0);
    r->GetMover()->m_Remaining = 0.1f;
    px = Frame("_settling");
    EXPECT_EQ(CountIn(px, 22, 40, 42, 44, &Grey), 20 * 3) << "the shadow below the floor line";
    EXPECT_TRUE(VekTest::ColorNear(At(px, 32, 20), 0xFFFFFFFFu));
}

TEST_F(FloorAppearGl, DustLiesWhereTheFigureBreaksThroughTheFloor) {
    // At 0.9 the outline crosses the floor 5.6 units either side of x = 32.
    Install(0.9f, "fx\\dust.vek");
    for (int k = 0; k < 3; ++k) Frame("_dust_warming");
    std::vector<u32> px = Frame("_dust");
    const int inStrip = CountIn(px, 22, 36, 43, 50, &Red);
    EXPECT_GT(inStrip, 40) << "dust along the crossing";
    EXPECT_EQ(CountIn(px, 0, 0, 64, 64, &Red), inStrip) << "and nowhere else";
    EXPECT_EQ(WhiteIn(px, 0, 41, 64, 64), 0);
}

}  // namespace
