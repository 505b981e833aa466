// The crumble renderer: pieces from the visible sprites, the crumble, the
// shattering, and the hand-back to the default renderer when done.

#include "engine/animation/hier_crumble_renderer.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace Vek;

// The fixture adds two parts to the knight: a cape, shown at first, and a shield, hidden at first,
// whose sprite is a composite. The instance is a plain pointer deleted in the base TearDown. The
// hierarchy's reference goes later, with the fixture object, so it outlives the instance.
class HierCrumble : public VekTest::HierGraphics {
protected:
    void SetUp() override {
        VekTest::HierGraphics::SetUp();
        // Sprites 3 to 6 and the composite 7 made of them.
        for (s32 k = 0; k < 4; ++k) m_Texture->AddSprite(20 + 4 * k, 0, 24 + 4 * k, 4, 2, 2);
        m_Texture->AddSprite(20, 0, 36, 4, 8, 2);
        // Both ends of the range count: 3 to 6 are four sprites, which is why the shield later
        // yields four pieces.
        m_Texture->Sprites()[7].SetParts(3, 6);
        m_Knight = MakeKnight();
        VekTest::AddSpritePart(m_Knight.Get(), "cape", 1, 3, [](u32) { return Point2D_s32(0, 0); });
        VekTest::AddSpritePart(m_Knight.Get(), "shield", 7, 4, [](u32) { return Point2D_s32(-20, 0); });
        m_Knight->BuildElementTables();
        m_Inst = Instance(m_Knight.Get());
        m_Inst->SetBodyPartShow("shield", false, 0);
    }
    // A renderer given to the instance after collecting its sprites; the
    // instance holds its only reference.
    HierCrumbleRenderer* Start(const GenericEffectParams& params) {
        // Pieces are collected after an update and before the renderer is handed over. The local
        // reference ends on return, so the pointer given back is valid only as long as the
        // instance keeps the renderer. Tests that run it to its end watch it through a weak
        // pointer.
        RefPtr<HierCrumbleRenderer> r(new HierCrumbleRenderer);
        m_Inst->Update(0.01f, 0, 0);
        m_Knight->InitRenderer(m_Inst, r.Get());
        r->StartCrumble(params);
        m_Inst->SetRenderer(r.Get());
        return r.Get();
    }
    RefPtr<HierHierarchy> m_Knight;
    HierHierarchyInstance* m_Inst = nullptr;
};

TEST_F(HierCrumble, EveryVisibleSpriteBecomesAPiece) {
    m_Inst->SetBodyPartShow("cape", false, 0);
    RefPtr<HierCrumbleRenderer> r(new HierCrumbleRenderer);
    m_Knight->InitRenderer(m_Inst, r.Get());
    EXPECT_EQ(r->GetPieceCount(), 2u) << "body and legs; the cape and the shield are hidden";
    // The body's offset in direction 0 is (0, 0) and its sprite's hot spot is 5 from the left
    // edge, so the piece starts at 0 - 5 = -5.
    EXPECT_EQ(r->m_Pieces[0]->m_Sprite->GetPosition().m_X, -5) << "body hot spot at the origin";

    m_Inst->SetBodyPartShow("shield", true, 0);
    RefPtr<HierCrumbleRenderer> composite(new HierCrumbleRenderer);
    m_Knight->InitRenderer(m_Inst, composite.Get());
    ASSERT_EQ(composite->GetPieceCount(), 6u) << "a composite of 4 gives 4 pieces";
    // Pieces 0 and 1 are body and legs, so pieces 2 to 5 carry sprites 3 to 6.
    for (u32 k = 2; k < 6; ++k) EXPECT_EQ(composite->m_Pieces[k]->m_Sprite->m_Sprite, s32(k + 1));

    VekTest::LogCapture log;
    // A renderer collects its sprites once. A second call logs and leaves the six pieces as they
    // are instead of adding to them.
    m_Knight->InitRenderer(m_Inst, composite.Get());
    EXPECT_TRUE(log.Contains("HierCrumbleRenderer::InitEx -> m_iNumSprites != 0"));
    EXPECT_EQ(composite->GetPieceCount(), 6u);
}

TEST_F(HierCrumble, APieceCrumblesAndTheRendererLeavesWhenDone) {
    m_Inst->SetBodyPartShow("cape", false, 0);
    GenericEffectParams p;
    p.m_Flags = HGEF_FADE_OUT;
    p.m_FadeStart = 0.2f;
    p.m_FadeEnd = 0.8f;
    EXPECT_EQ(RenderQuads(m_Inst).size(), 2u);
    HierCrumbleRenderer* r = Start(p);
    WeakPtr<HierRenderer> weak(r);
    EXPECT_EQ(m_Inst->GetRenderer(), r);
    EXPECT_EQ(RenderQuads(m_Inst).size(), 8u) << "each sprite drawn as a grid of 2 x 2 cells";
    m_Inst->Update(0.5f, 0, 0);
    // The frame limit turns a renderer that never finishes into a failed check instead of an
    // endless loop. Once the weak pointer is empty, the raw pointer must not be used.
    for (int frame = 0; frame < 60 && weak.Get(); ++frame) m_Inst->Update(1.0f / 30, 0, 0);
    EXPECT_EQ(weak.Get(), nullptr) << "done after the crumble's second";
    EXPECT_EQ(m_Inst->GetRenderer(), nullptr);
    EXPECT_EQ(RenderQuads(m_Inst).size(), 2u) << "drawn whole again";
}

TEST_F(HierCrumble, WithNothingVisibleItFinishesInItsFirstUpdate) {
    // A null name addresses every part at once. With no pieces there is nothing to wait for, so
    // the renderer is gone after one short update, and a part shown later is drawn the normal way.
    m_Inst->SetBodyPartShow(nullptr, false, 0);
    HierCrumbleRenderer* r = Start(GenericEffectParams());
    EXPECT_EQ(r->GetPieceCount(), 0u);
    WeakPtr<HierRenderer> weak(r);
    m_Inst->Update(0.01f, 0, 0);
    EXPECT_EQ(weak.Get(), nullptr);
    m_Inst->SetBodyPartShow("cape", true, 0);
    EXPECT_EQ(RenderQuads(m_Inst).size(), 1u);
}

TEST_F(HierCrumble, ShatteredPiecesFlyAsDebrisUntilTheyRunOut) {
    m_Inst->SetBodyPartShow("cape", false, 0);
    GenericEffectParams p;
    p.m_Flags = HGEF_FORWARD_CRASH;
    p.m_CrashTime = 0.1f;
    HierCrumbleRenderer* r = Start(p);
    WeakPtr<HierRenderer> weak(r);
    m_Inst->Update(0.2f, 0, 0);
    ASSERT_EQ(r->m_Debris.size(), 2u);
    // The debris starts with 2 * 4 = 8 and the 0.2 s update takes off 0.8, leaving 7.2. The crash
    // time of 0.1 falls inside that same update, yet the whole step is charged.
    EXPECT_FLOAT_EQ(r->m_Debris[0]->m_Remaining, 8.0f - 4 * 0.2f) << "duration 2 at time scale 4, stepped once";
    for (int frame = 0; frame < 200 && weak.Get(); ++frame) m_Inst->Update(0.05f, 0, 0);
    EXPECT_EQ(weak.Get(), nullptr);
}

TEST_F(HierCrumble, ReassemblyFadesInAfterItsDelay) {
    m_Inst->SetBodyPartShow("cape", false, 0);
    GenericEffectParams p;
    p.m_Flags = HGEF_BACKWARDS;
    p.m_StartSpreadX = p.m_StartSpreadY = 100;
    p.m_ShadowFadeDelay = 0.5f;
    // This test keeps its own reference, so the renderer's fields can be read whatever the
    // instance does with it.
    RefPtr<HierCrumbleRenderer> r(Start(p));
    EXPECT_EQ(r->m_DrawAlpha, 0);
    m_Inst->Update(0.25f, 0, 0);
    EXPECT_EQ(r->m_DrawAlpha, 0);
    m_Inst->Update(0.5f, 0, 0);
    EXPECT_NEAR(r->m_FadeTarget, 1.0f, 1e-5);
    // The drawn alpha is the target less twice the step: 1 - 2 * 0.5 = 0 here, and 1 - 2 * 0.1 =
    // 0.8 after the shorter update. It therefore depends on the size of the last step and not only
    // on the time elapsed.
    EXPECT_NEAR(r->m_DrawAlpha, 0.0f, 1e-5) << "lagging the target by 2 dt";
    m_Inst->Update(0.1f, 0, 0);
    EXPECT_NEAR(r->m_DrawAlpha, 0.8f, 1e-5);
}

TEST(HierEase, Curves) {
    struct Case {
        s32 m_Type;
        f32 m_T, m_Value;
    };
    // The curves are picked by number, and most are sampled at a single time, so a changed curve
    // that still passes through its point goes unnoticed. Type 7 is checked at both ends only, and
    // type 0 returns the time unchanged.
    for (const Case& c : {Case{3, 0.5f, 0.75f}, Case{11, 0.5f, 0.25f}, Case{8, 0.25f, 0.75f}, Case{0, 0.3f, 0.3f},
                          Case{4, 0.5f, 0.875f}, Case{7, 0, 0}, Case{7, 1, 1}, Case{16, 0.5f, 0.5f}, Case{17, 0.5f, 0}})
        EXPECT_NEAR(HierEase(c.m_Type, c.m_T), c.m_Value, 1e-5) << c.m_Type << " " << c.m_T;
}

}  // namespace
