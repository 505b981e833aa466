// The floor-appear renderer on the recording device: the rise it makes, the
// cross-section where the "Effects" outline meets the floor line, the dust
// it feeds, the graphics state it leaves as it found it, and how it leaves
// its instance.

#include "engine/animation/hier_polygon.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/polygon_shape_emitter.h"
#include "game/creatures/movers/hier_floor_appear_renderer.h"
#include "tests/game/creatures/creature_fixture.h"

namespace {

using namespace Vek;
using namespace KryTest;

constexpr const char* kDust = "fx\\dust.vek";

class FloorAppear : public CreatureFigure {
protected:
    // The "Effects" outline, following the torso, in every direction.
    void AddEffectsOutline(const std::vector<Point2D_f32>& points) {
        auto* group = new HierPolyGroup("Effects");
        m_Figure->InsertObject(group, HierHierarchy::kPolyGroupsGroup, 1);
        for (s32 d = 0; d < 8; ++d)
            group->InsertObject(VekTest::MakePolygon(std::to_string(d).c_str(), d, points),
                                HierPolyGroup::kPolygonsGroup, 1);
        group->SetParentBodyPart(FigurePart("torso"));
    }
    // Dust standing still where it is emitted: rate per second inside the
    // provided polygon, living life seconds.
    void AddDust(f32 rate, f32 life) {
        RefPtr<ParticleEffect> dust = VekTest::MakeEffect(10, -1);
        auto* emitter = new PolygonShapeEmitter("dust");
        emitter->m_ExpectProvider = true;
        emitter->m_EmitRate = rate;
        emitter->m_EmitEnd = 1000;
        emitter->m_LifeMin = emitter->m_LifeMax = life;
        emitter->SetTexture(SpriteTexture());
        dust->InsertObject(emitter, ParticleEffect::kElementsGroup, 1);
        AddEffectFile(kDust, dust.Get());
    }
    // Installed as the monster's appear state does it.
    HierFloorAppearRenderer* Install(bool jump, const char* effect, f32 speed) {
        auto* r = new HierFloorAppearRenderer(jump);
        RefPtr<HierRenderer> held(r);
        r->Attach(m_Inst);
        r->SetEffect(effect);
        r->GetMover()->m_Speed = speed;
        m_Inst->SetRenderer(r);
        return r;
    }
    // An update and a draw of both layers at (kX, kY).
    void Frame(f32 dt) {
        m_Inst->Update(dt, kX, kY);
        BeginFrame();
        for (s32 layer : {0, 1}) m_Inst->Render(0, layer, Color(0xFFFFFFFFu), false, 1, kX, kY);
        Graphics::EndRendering();
    }
    std::vector<Particle*> Dust(HierFloorAppearRenderer* r) {
        std::vector<Particle*> out;
        if (EmitterInstanceData* d = r->GetEffectInstance()->GetEmitterRecord(0))
            for (Particle* p = d->m_First; p; p = p->m_Next) out.push_back(p);
        return out;
    }
};

TEST_F(FloorAppear, TheRiseIsAsHighAsTheFigure) {
    // The torso reaches 20 above the floor, the other parts 4 below it.
    HierFloorAppearRenderer* r = Install(false, "", 1);
    KryFloorAppearMover* rise = r->GetMover();
    ASSERT_NE(rise, nullptr);
    EXPECT_EQ(rise->GetClass(), KryFloorAppearMover::StaticGetClass());
    EXPECT_EQ(rise->m_Height, 24.0f);
    EXPECT_EQ(rise->m_EaseType, 10);
    EXPECT_EQ(m_Inst->GetFirstMover(), rise);
    EXPECT_EQ(m_Inst->GetRenderer(), r);
    EXPECT_FALSE(r->UsesInitEx());

    HierHierarchyInstance* other = NewInstance();
    HierFloorAppearRenderer leap(true);
    leap.Attach(other);
    EXPECT_EQ(leap.GetMover()->GetClass(), KryFloorAppearMoverJump::StaticGetClass());
    EXPECT_EQ(leap.GetMover()->m_EaseType, 1);
}

TEST_F(FloorAppear, TheDustFollowsWhereTheRisingFigureCrossesTheFloor) {
    // A trapezoid 40 wide at the torso's foot and 20 wide 30 above it.
    AddEffectsOutline({{-10, -30}, {10, -30}, {20, 0}, {-20, 0}});
    AddDust(400, 5);
    HierFloorAppearRenderer* r = Install(false, kDust, 2);
    Frame(0.05f);
    EXPECT_TRUE(r->GetCrossSection().empty()) << "no instance drawn before the first update";
    EXPECT_EQ(r->m_DrawY, kY);
    // The back-in rise overshoots above the floor from remaining 0.63 on:
    // the foot crosses the floor line at remaining 0.8 and 0.7.
    for (int k = 0; k < 2; ++k) {
        Frame(0.05f);
        // The torso's foot is Ease(remaining) x 24 below the floor line.
        const f32 o = Kry::BackIn(r->GetMover()->m_Remaining) * 24;
        const f32 half = 20 - 10 * o / 30;
        const std::vector<Point2D_f32> expected = {
            {kX - half, kY + 5}, {kX - half, kY}, {kX + half, kY}, {kX + half, kY + 5}};
        const std::vector<Point2D_f32>& cut = r->GetCrossSection();
        ASSERT_EQ(cut.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(cut[i].m_X, expected[i].m_X, 1e-3) << i;
            EXPECT_NEAR(cut[i].m_Y, expected[i].m_Y, 1e-3) << i;
        }
        CustomRendererEffectInstance* fx = r->GetEffectInstance();
        EXPECT_NEAR(fx->GetPolyLength(), 4 * half + 10, 1e-3);
        EXPECT_NEAR(fx->m_Min.m_X, kX - half, 1e-3);
        EXPECT_NEAR(fx->m_Max.m_Y, kY + 5, 1e-3);
    }
    Frame(0.05f);
    EXPECT_TRUE(r->GetCrossSection().empty()) << "the figure is above the floor";
    const std::vector<Particle*> dust = Dust(r);
    ASSERT_GT(dust.size(), 20u);
    for (const Particle* p : dust) {
        EXPECT_GE(p->m_Y, kY - 0.01f);
        EXPECT_LE(p->m_Y, kY + 5.01f);
        EXPECT_LE(std::fabs(p->m_X - kX), 20.01f);
    }
}

TEST_F(FloorAppear, OddCrossingsStayAsFoundAndVerticalEdgesGiveBothEnds) {
    // Relative to the torso's foot, 24 below the floor at the start: a
    // vertical edge through the floor line and one slanted edge.
    AddEffectsOutline({{0, -44}, {0, -4}, {30, -4}});
    AddDust(100, 1);
    HierFloorAppearRenderer* r = Install(false, kDust, 0.0001f);
    Frame(0.01f);
    Frame(0.01f);
    const std::vector<Point2D_f32>& cut = r->GetCrossSection();
    ASSERT_EQ(cut.size(), 3u);
    const f32 o = Kry::BackIn(r->GetMover()->m_Remaining) * 24;
    EXPECT_NEAR(cut[0].m_Y, kY + o - 44, 1e-3) << "the vertical edge's two ends, unsorted";
    EXPECT_NEAR(cut[1].m_Y, kY + o - 4, 1e-3);
    EXPECT_NEAR(cut[2].m_Y, kY, 1e-3);
    EXPECT_NEAR(cut[2].m_X, kX + 30 * (o - 4) / 40, 1e-3);
}

TEST_F(FloorAppear, TheDrawLeavesTheClipAsItFoundIt) {
    Install(false, "", 1);
    BeginFrame();
    const ClipRect before{5, 6, 70, 80};
    Graphics::SetClipRect(&before);
    Graphics::SetClipInScreenSpace(true);
    m_Inst->Render(0, 1, Color(0xFFFFFFFFu), false, 1, kX, kY);
    ClipRect after;
    ASSERT_TRUE(Graphics::GetClipRect(&after));
    EXPECT_EQ(after.m_Left, 5);
    EXPECT_EQ(after.m_Bottom, 80);
    EXPECT_TRUE(Graphics::IsClipInScreenSpace());
    Graphics::SetClipRect(nullptr);
    Graphics::SetClipInScreenSpace(false);
    m_Inst->Render(0, 1, Color(0xFFFFFFFFu), false, 1, kX, kY);
    EXPECT_FALSE(Graphics::GetClipRect(nullptr)) << "none before, none after";
    EXPECT_FALSE(Graphics::IsClipInScreenSpace());
    Graphics::EndRendering();
}

TEST_F(FloorAppear, TheRendererLeavesOnceTheRiseIsOverAndTheLastDustHasSettled) {
    AddEffectsOutline({{-10, -30}, {10, -30}, {20, 0}, {-20, 0}});
    AddDust(400, 0.6f);
    WeakPtr<HierRenderer> r(Install(false, kDust, 2));
    f32 time = 0, lastDust = 0;
    u32 leftAtTheEnd = 0;
    while (m_Inst->GetRenderer() && time < 2) {
        Frame(0.05f);
        time += 0.05f;
        auto* f = static_cast<HierFloorAppearRenderer*>(r.Get());
        if (!f) break;
        if (f->GetMover()) {
            if (!f->GetCrossSection().empty()) lastDust = time;
            continue;
        }
        EXPECT_TRUE(f->GetEffectInstance()->IsFinished()) << "no more dust once the figure is up";
        if (!leftAtTheEnd) leftAtTheEnd = f->GetEffectInstance()->GetParticleCount();
    }
    EXPECT_GT(leftAtTheEnd, 0u) << "the dust outlives the rise of 0.5 s";
    EXPECT_NEAR(time, lastDust + 0.6f, 0.11f) << "gone with the last particle";
    EXPECT_EQ(r.Get(), nullptr) << "the instance's reference was the last";
    EXPECT_EQ(m_Inst->GetFirstMover(), nullptr);
    // Drawn normally again, by the hierarchy's own renderer.
    EXPECT_EQ(PoseOf("torso"), Pose());
}

TEST_F(FloorAppear, WithoutDustOrOutlineTheRiseStillPlaysAndTheRendererGoes) {
    struct Case {
        const char* m_Name;
        bool m_Outline;
        const char* m_Effect;
    };
    for (const Case& c : {Case{"no outline", false, kDust}, Case{"no effect", true, ""},
                          Case{"an effect that is not there", true, "fx\\missing.vek"}}) {
        SCOPED_TRACE(c.m_Name);
        TearDown();
        SetUp();
        if (c.m_Outline) AddEffectsOutline({{-10, -30}, {10, -30}, {20, 0}, {-20, 0}});
        AddDust(400, 0.3f);
        WeakPtr<HierRenderer> r(Install(true, c.m_Effect, 2));
        int frames = 0;
        while (m_Inst->GetRenderer() && frames < 40) {
            Frame(0.0625f);
            ++frames;
            if (auto* f = static_cast<HierFloorAppearRenderer*>(r.Get()); f && f->GetEffectInstance() && !c.m_Outline) {
                EXPECT_EQ(f->GetEffectInstance()->GetParticleCount(), 0u) << "nothing to emit along";
            }
        }
        EXPECT_EQ(frames, 8) << "the update that ends the rise of 0.5 s";
        EXPECT_EQ(r.Get(), nullptr);
    }
}

}  // namespace
