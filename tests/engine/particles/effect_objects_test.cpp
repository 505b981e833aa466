// Effect instance objects in a scene: kills with fades, removal once empty,
// playback speed, scaled drawing, the advanced object's motion and delay,
// and nested effects.

#include "compat/d3d/gfx_math.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/transforms.h"
#include "engine/core/object/property.h"
#include "engine/particles/effect_inst_element.h"
#include "engine/particles/effect_inst_obj.h"
#include "tests/engine/particles/particle_fixture.h"
#include "tests/engine/particles/probe_element.h"

#include <cmath>
#include <numbers>

namespace {

using namespace Vek;
using VekTest::ProbeElement;

// A scene: one updated group of application objects that holds them.
class Scene : public AppObject {
public:
    Scene() : AppObject("scene") {
        SetGroupCount(1);
        SetGroup(0, &m_Objects);
        // The update flag makes the scene's Update reach the objects. The reference flag makes the
        // group their owner, so an object that leaves the scene is freed, which the tests watch
        // through weak pointers.
        m_Objects.m_Flags = kGroupUpdated | kGroupHoldsRefs;
    }
    // Updating comes before drawing: the update sets the frame's time aside and the drawing steps
    // it, so after one Frame the whole dt has been played.
    void Frame(f32 dt) {
        Update(dt);
        m_Objects.RenderAll(0);
    }
    AppObjectGroup m_Objects;
};

class EffectObjects : public VekTest::ParticleGraphics {
protected:
    void SetUp() override {
        VekTest::ParticleGraphics::SetUp();
        m_Scene = new Scene;
    }
    // The scene and the objects it holds go first, while what the base fixture set up still
    // exists.
    void TearDown() override {
        m_Scene = nullptr;
        VekTest::ParticleGraphics::TearDown();
    }
    // An effect of one emitter of short-lived particles, played by an object
    // in the scene; the scene holds the only reference.
    EffectInstObj* Place(EffectInstObj* obj, f32 life = 0.25f, s16 loops = -1, f32 effectTime = 10) {
        // Each call makes a new effect and m_Effect then refers to the latest one; objects placed
        // earlier keep playing theirs. The default time of 10 with endless loops keeps the effect
        // from finishing on its own.
        m_Effect = VekTest::MakeEffect(effectTime, loops);
        RectEmitter* e = VekTest::AddPointEmitter(m_Effect.Get(), 10);
        e->m_LifeMin = e->m_LifeMax = life;
        obj->SetEffect(m_Effect.Get());
        m_Scene->InsertObject(obj, 0, 1);
        return obj;
    }
    RefPtr<Scene> m_Scene;
    RefPtr<ParticleEffect> m_Effect;
};

// Kill(2, 1, true) lets the effect play for 2 s, fades over the last 1 s and asks for removal.
// Entry i of power is taken after (i + 1) * 0.125 s: entry 7 at 1 s is still 1, entry 11 at 1.5 s
// is 0.5 and entry 15 at 2 s is 0.
TEST_F(EffectObjects, KillFadesThenLeavesTheSceneWhenEmpty) {
    WeakPtr<EffectInstObj> obj(Place(new EffectInstObj("fire")));
    for (int i = 0; i < 4; ++i) m_Scene->Frame(0.125f);
    obj->Kill(2, 1, true);
    std::vector<f32> power;
    for (int i = 0; i < 16; ++i) {
        m_Scene->Frame(0.125f);
        power.push_back(obj->m_Power);
    }
    EXPECT_EQ(power[7], 1.0f) << "full power for the first second";
    EXPECT_FLOAT_EQ(power[11], 0.5f) << "half-way through the fade";
    EXPECT_GT(power[9], power[11]);
    EXPECT_EQ(power[15], 0.0f);
    ASSERT_TRUE(obj.Get());
    EXPECT_TRUE(obj->IsFinished());
    // Particles live 0.25 s, or two frames, so those emitted last outlive the kill. Removing the
    // object on finish alone would cut them off.
    EXPECT_GT(obj->GetParticleCount(), 0u) << "the last particles still live";
    // The object may go in any of these frames, so the weak pointer is asked before each one.
    for (int i = 0; i < 4 && obj.Get(); ++i) m_Scene->Frame(0.125f);
    EXPECT_EQ(obj.Get(), nullptr) << "left the scene once empty, and was freed";
    EXPECT_EQ(m_Scene->m_Objects.Size(), 0u);
}

TEST_F(EffectObjects, KillAtOnceStopsEmissionAndStays) {
    WeakPtr<EffectInstObj> obj(Place(new EffectInstObj("fire")));
    m_Scene->Frame(0.125f);
    obj->Kill(0, 0, false);
    // With no time and no fade the effect counts as finished before another frame runs. The
    // particles still need their 0.25 s, and the last argument being false keeps the empty object
    // in the scene.
    EXPECT_TRUE(obj->IsFinished());
    for (int i = 0; i < 10; ++i) m_Scene->Frame(0.125f);
    ASSERT_TRUE(obj.Get());
    EXPECT_EQ(obj->GetParticleCount(), 0u);
    EXPECT_EQ(m_Scene->m_Objects.Size(), 1u);
}

TEST_F(EffectObjects, OnePassRemovedWhenFinished) {
    RefPtr<ParticleEffect> once = VekTest::MakeEffect(0.5f, 0);
    RectEmitter* r = VekTest::AddPointEmitter(once.Get(), 10);
    r->m_LifeMin = r->m_LifeMax = 0.25f;
    AddEffectFile("fx\\once.vek", once.Get());
    auto* made = EffectManager::Get()->CreateObjInstance("fx\\once.vek", "once", 0, 0, 0, true, false);
    ASSERT_NE(made, nullptr);
    WeakPtr<EffectInstObj> obj(made);
    m_Scene->InsertObject(made, 0, 1);
    // Four frames make 0.5 s, exactly the one pass. The object must still be there, since its
    // youngest particles have not reached their 0.25 s.
    for (int i = 0; i < 4; ++i) m_Scene->Frame(0.125f);
    ASSERT_TRUE(obj.Get());
    for (int i = 0; i < 8 && obj.Get(); ++i) m_Scene->Frame(0.125f);
    EXPECT_EQ(obj.Get(), nullptr);
}

TEST_F(EffectObjects, PlaybackSpeedAndDuplicate) {
    EffectInstObj* obj = Place(new EffectInstObj("slow"));
    m_Effect->m_SpeedMultiplier = 2;
    obj->m_PlaybackSpeed = 0.5f;
    for (int i = 0; i < 8; ++i) m_Scene->Frame(0.125f);
    // The effect's multiplier and the object's speed combine as 2 * 0.5 = 1, so eight frames of
    // 0.125 give 1 s. With the multiplier at 1 the next eight add 0.5 s, to 1.5.
    EXPECT_FLOAT_EQ(obj->GetEffectTime(), 1.0f);
    m_Effect->m_SpeedMultiplier = 1;
    for (int i = 0; i < 8; ++i) m_Scene->Frame(0.125f);
    EXPECT_FLOAT_EQ(obj->GetEffectTime(), 1.5f);
    EXPECT_EQ(obj->Duplicate("copy"), nullptr);
    ValueProperty* scale = EffectInstObj::StaticGetClass()->FindValueProperty("Scale");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->GetValueString(obj), "1.00, 1.00");
}

// The object's position and scale go into the transform, not into the vertices. The quad is
// therefore built around the emitter's (3, 4), and the view matrix takes it to 100 + 2 * 3 = 106
// and 50 + 2 * 4 = 58.
TEST_F(EffectObjects, ScaledObjectDrawsAboutItsPosition) {
    EffectInstObj* obj = Place(new EffectInstObj("big", 100, 50), 10);
    auto* emitter = VekCast<RectEmitter>(m_Effect->Elements()[0]);
    emitter->m_Position = {3, 4};
    emitter->SetTexture(SpriteTexture());
    obj->m_Scale = {2, 2};
    BeginFrame();
    const GfxMatrix before = Graphics::GetTransform();
    m_Scene->Frame(0.125f);
    // Quads are collected in a batch, so the device has no draw to look at until this flush.
    Graphics::FlushBatch(false);
    ASSERT_EQ(Device()->m_Draws.size(), 1u);
    const GfxRecordedDraw& d = Device()->m_Draws[0];
    ASSERT_EQ(d.m_Vertices.size(), 4 * sizeof(BasicVertex));
    const auto* v = reinterpret_cast<const BasicVertex*>(d.m_Vertices.data());
    // Vertices 0 and 2 are opposite corners, so their midpoint is the particle's centre whatever
    // its size or rotation.
    GfxVector3 centre{(v[0].m_X + v[2].m_X) / 2, (v[0].m_Y + v[2].m_Y) / 2, 0};
    EXPECT_FLOAT_EQ(centre.x, 3);
    EXPECT_FLOAT_EQ(centre.y, 4);
    GfxVector3 onScreen = GfxVec3TransformCoord(centre, d.m_View);
    EXPECT_FLOAT_EQ(onScreen.x, 106);
    EXPECT_FLOAT_EQ(onScreen.y, 58);
    EXPECT_TRUE(Graphics::GetTransform() == before) << "the transform is put back";
}

// The x offset follows radius * sin(2 pi t / period). With radius 10 and period 4 that is 10 at 1
// s and 0 at 2 s. The y axis uses the cosine instead, as the last part shows.
TEST_F(EffectObjects, AdvancedObjectSwingsWaitsAndTurns) {
    auto* adv = new EffectAdvInstObj("swing", {50, 50, 0}, {10, 0}, {4, 4});
    Place(adv, 10);
    adv->SetAutoOrient(true);
    for (int i = 0; i < 8; ++i) m_Scene->Frame(0.125f);
    EXPECT_NEAR(adv->m_Offset.m_X, 10, 1e-4f) << "after 1 s";
    // The offset is added for the time of the step and taken off again. Left in, it would add up
    // from frame to frame.
    EXPECT_EQ(adv->GetPosition(), Point3D_f32(50, 50, 0)) << "the position is put back";
    auto* record = static_cast<EmitterInstanceData*>(adv->GetRecord(0));
    // m_First is the head of the particle list and holds the newest particle. It was emitted near
    // the top of the swing, 50 + 10 = 60, hence the wide tolerance.
    EXPECT_NEAR(record->m_First->m_X, 60, 0.5f) << "the newest particle starts at the swung position";
    for (int i = 0; i < 8; ++i) m_Scene->Frame(0.125f);
    EXPECT_NEAR(adv->m_Offset.m_X, 0, 1e-4f) << "after 2 s";

    // Auto orient: swinging right turns the object to pi / 2.
    auto* turn = new EffectAdvInstObj("turn", {}, {10, 0}, {4, 4});
    Place(turn);
    turn->SetAutoOrient(true);
    m_Scene->Frame(0.125f);
    // Angles start at up and grow clockwise, with y pointing down: right is pi / 2 and down is pi.
    EXPECT_FLOAT_EQ(turn->m_Rotation, std::numbers::pi_v<f32> / 2);
    // SetPosition turns the object by itself; no frame runs before the check.
    turn->SetPosition({0, 10, 0});
    EXPECT_FLOAT_EQ(turn->m_Rotation, std::numbers::pi_v<f32>) << "moving down";

    // A period of 0 leaves that axis still instead of dividing by zero.
    auto* still = new EffectAdvInstObj("still", {}, {10, 10}, {0, 4});
    Place(still);
    m_Scene->Frame(0.5f);
    EXPECT_EQ(still->m_Offset.m_X, 0.0f);
    // The y axis still moves: 10 * cos(pi / 4) is about 7.07 after 0.5 s.
    EXPECT_NEAR(still->m_Offset.m_Y, 10 * std::cos(2 * std::numbers::pi_v<f32> * 0.5f / 4), 1e-4f);
}

TEST_F(EffectObjects, DelayedObjectStartsLate) {
    auto* late = new EffectAdvInstObj("late");
    Place(late, 10);
    late->m_Delay = 1;
    VekCast<RectEmitter>(m_Effect->Elements()[0])->SetTexture(SpriteTexture());
    BeginFrame();
    // Seven frames reach 0.875 s, short of the delay of 1 s; three more bring it to 1.25 s. The
    // wait does not count as effect time.
    for (int i = 0; i < 7; ++i) m_Scene->Frame(0.125f);
    EXPECT_TRUE(DrawnVertices().empty());
    EXPECT_EQ(late->GetParticleCount(), 0u);
    EXPECT_EQ(late->GetEffectTime(), 0.0f);
    for (int i = 0; i < 3; ++i) m_Scene->Frame(0.125f);
    EXPECT_GT(late->GetParticleCount(), 0u);
}

// Nested effects: an outer effect of time 2 whose element plays an inner
// effect with a probe element.
class NestedEffects : public VekTest::ParticleGraphics {
protected:
    void SetUp() override {
        VekTest::ParticleGraphics::SetUp();
        // A time of 100 keeps the inner effect from ending or wrapping in these tests, so its
        // effect time is simply the sum of its steps.
        m_Inner = VekTest::MakeEffect(100);
        m_Probe = new ProbeElement;
        m_Inner->InsertObject(m_Probe, 0, 1);
        m_Outer = VekTest::MakeEffect(2);
        m_Nested = new EffectInstElement("nested");
        m_Nested->SetEffect(m_Inner.Get());
        m_Outer->InsertObject(m_Nested, 0, 1);
        m_Inst.SetEffect(m_Outer.Get());
    }
    void TearDown() override {
        // The instance lets go of its records before the effects they belong to are released, and
        // both happen before the base fixture is taken down.
        m_Inst.SetEffect(nullptr);
        m_Outer = m_Inner = nullptr;
        VekTest::ParticleGraphics::TearDown();
    }
    // Without drawing, the frame's time stays pending and the next Update steps it undrawn.
    void Frame(f32 dt, bool draw = true) {
        m_Inst.Update(dt, 0, 10, 20, 0, 1);
        if (draw) m_Inst.FlushPendingUpdate(0, 10, 20, 0, 1);
    }
    // The record of a nested effect element is itself an instance playing the inner effect, which
    // is what makes the cast valid. It is fetched anew each time because setting or resetting an
    // effect can replace records.
    EffectInstanceBase* Inner() const { return static_cast<EffectInstanceBase*>(m_Inst.GetRecord(0)); }
    RefPtr<ParticleEffect> m_Inner, m_Outer;
    ProbeElement* m_Probe = nullptr;
    EffectInstElement* m_Nested = nullptr;
    EffectInstanceBase m_Inst;
};

// The window is compared with the outer time at the start of a step. The first four frames start
// at 0 to 0.375 and lie before it, the next eight start at 0.5 to 1.375 and play, and the one that
// starts at 1.5 still does. Those from 1.625 on do not.
TEST_F(NestedEffects, PlaysInsideItsWindow) {
    m_Nested->SetWindow({0.5f, 1.5f});
    m_Nested->m_Position = {1, 2, 0};
    for (int i = 0; i < 4; ++i) Frame(0.125f);
    EXPECT_TRUE(m_Probe->m_Steps.empty()) << "before the window";
    EXPECT_EQ(Inner()->GetEffectTime(), 0.0f);
    for (int i = 0; i < 8; ++i) Frame(0.125f);
    EXPECT_EQ(m_Probe->m_Steps.size(), 8u);
    EXPECT_FLOAT_EQ(Inner()->GetEffectTime(), 1.0f);
    // The instance's place (10, 20) plus the element's (1, 2).
    EXPECT_EQ(m_Probe->m_Steps[0].m_X, 11);
    EXPECT_EQ(m_Probe->m_Steps[0].m_Y, 22);
    EXPECT_TRUE(m_Probe->m_Steps[0].m_Render);
    Frame(0.125f);
    EXPECT_EQ(m_Probe->m_Steps.size(), 9u) << "the window's end is inside";
    const size_t inside = m_Probe->m_Steps.size();
    for (int i = 0; i < 3; ++i) Frame(0.125f);
    EXPECT_EQ(m_Probe->m_Steps.size(), inside) << "frozen after the window";
}

TEST_F(NestedEffects, FadesSpeedAndAngle) {
    m_Nested->SetFades({0.5f, 0.5f});
    m_Nested->m_Speed = 2;
    ValueProperty* angle = EffectInstElement::StaticGetClass()->FindValueProperty("Angle");
    ASSERT_NE(angle, nullptr);
    EXPECT_TRUE(angle->SetValueString(m_Nested, "90"));
    // The property is written in degrees but the field holds radians.
    EXPECT_FLOAT_EQ(m_Nested->m_Angle, std::numbers::pi_v<f32> / 2);
    Frame(0.25f);
    Frame(0.25f);
    // At outer time 0.25 the fade-in is half way.
    ASSERT_EQ(m_Probe->m_Steps.size(), 2u);
    // The fade reads the time at the start of the step: 0 for the first frame, then 0.25 / 0.5 =
    // 0.5 for the second.
    EXPECT_EQ(m_Probe->m_Steps[0].m_Alpha, 0.0f);
    EXPECT_FLOAT_EQ(m_Probe->m_Steps[1].m_Alpha, 0.5f);
    EXPECT_FLOAT_EQ(m_Probe->m_Steps[1].m_Dt, 0.5f) << "twice the outer step";
    EXPECT_FLOAT_EQ(m_Probe->m_Steps[1].m_Rotation, std::numbers::pi_v<f32> / 2);
    // At outer time 1.75 of a window (0, 2) the fade-out is half way.
    m_Nested->SetWindow({0, 2});
    m_Inst.Reset(true);
    m_Probe->m_Steps.clear();
    // Set after the reset, which would put it back to 0. The alpha is then (2 - 1.75) / 0.5 = 0.5.
    // A fade read after the step of 0.001 would give 0.498 and miss the tolerance.
    m_Inst.m_EffectTime = 1.75f;
    m_Inst.StepElements(0.001f, 0, 0, 0, 0, 1, true);
    ASSERT_EQ(m_Probe->m_Steps.size(), 1u);
    EXPECT_NEAR(m_Probe->m_Steps[0].m_Alpha, 0.5f, 1e-5f) << "half way through the fade-out";
}

// A nested effect moves on just when it is drawn, unlike a plain element, which also gets the
// undrawn steps. The outer time line runs on meanwhile.
TEST_F(NestedEffects, UpdatedButNeverDrawnStaysFrozen) {
    for (int i = 0; i < 4; ++i) Frame(0.125f, false);
    EXPECT_TRUE(m_Probe->m_Steps.empty());
    EXPECT_EQ(Inner()->GetEffectTime(), 0.0f);
    EXPECT_GT(m_Inst.GetEffectTime(), 0.0f);
}

TEST_F(NestedEffects, BlockVersionsAndTheInnerPath) {
    // The element saves its effect by name, so the name must equal the path under which the file
    // is added.
    m_Inner->SetName("fx\\inner.vek");
    AddEffectFile("fx\\inner.vek", m_Inner.Get());
    m_Nested->m_LocalSpace = true;
    m_Nested->m_Power = 0.5f;
    std::string block = VekTest::SaveBlock(m_Nested);
    ASSERT_EQ(block[0], 1);
    ASSERT_EQ(block[1], 1) << "the element byte";
    ASSERT_EQ(block[2], 2);
    RefPtr<EffectInstElement> back(new EffectInstElement("b"));
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), block));
    EXPECT_TRUE(back->m_LocalSpace);
    EXPECT_EQ(back->m_Power, 0.5f);
    ASSERT_NE(back->GetEffect(), nullptr);
    EXPECT_EQ(back->GetEffect()->GetName(), "fx\\inner.vek");

    // Version 1 is version 2 without its last byte, the local space flag, so cutting that byte and
    // changing the version number gives a valid older block.
    std::string v1 = block.substr(0, block.size() - 1);
    v1[2] = 1;
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), v1));
    // The object still had the flag set from the first load, so reading an older block has to
    // clear it and not leave it as it was.
    EXPECT_FALSE(back->m_LocalSpace);
    // The two leading bytes are checked separately from the element's own version in byte 2, and a
    // 2 in either makes the load fail.
    for (size_t at : {size_t(0), size_t(1)}) {
        std::string bad = block;
        bad[at] = 2;
        EXPECT_FALSE(VekTest::LoadBlock(back.Get(), bad)) << at;
    }
    std::string v3 = block;
    v3[2] = 3;
    EXPECT_FALSE(VekTest::LoadBlock(back.Get(), v3));
}

}  // namespace
