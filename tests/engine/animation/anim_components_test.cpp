// The components that draw and play: sprites (colour, transform, children,
// name-matched blending), particle components (power, the effect instance
// per node) and sound components.

#include "engine/animation/particle_component.h"
#include "engine/animation/sound_component.h"
#include "engine/animation/sprite_component.h"
#include "engine/core/root/random.h"
#include "engine/graphics/frame.h"
#include "tests/engine/animation/anim_fixture.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>

#include <cmath>
#include <numbers>

namespace {

using namespace Vek;
using VekTest::ProbeComponent;

// Gives each test an object with two empty animations. Tests add components first and then call
// Start, which binds an instance; components of an animation that is not yet current can still be
// added later.
class AnimComponents : public VekTest::AnimGraphics {
protected:
    void SetUp() override {
        AnimGraphics::SetUp();
        m_Obj = new AnimObj("obj");
        m_Idle = VekTest::AddAnimation(m_Obj.Get(), "idle");
        m_Walk = VekTest::AddAnimation(m_Obj.Get(), "walk");
    }
    void TearDown() override {
        // The instance goes before the object it plays, and both go before the base fixture tears
        // down.
        m_Inst = nullptr;
        m_Obj = nullptr;
        AnimGraphics::TearDown();
    }
    // Puts a sprite in the animation's render group, with sprite 2 of the texture selected and its
    // position keyed at time 0. The returned pointer is for further set-up by the test.
    SpriteComponent* AddSprite(Animation* a, const VekString& name, Point2D_f32 position = {}) {
        auto* s = new SpriteComponent(name);
        s->SetTexture(SpriteTexture(4));
        s->m_SpriteIdMin = 2;
        s->m_PositionTrack.SetKey(0, position);
        a->InsertObject(s, Animation::kRenderGroup, 1);
        return s;
    }
    // Binds a new instance to the object, playing in a loop.
    void Start() {
        m_Inst = new AnimObjInstance("inst");
        m_Inst->SetAnimObj(m_Obj.Get());
        m_Inst->Play(AnimObjInstance::kLoop);
    }
    // Renders one whole frame and returns a copy of its vertices, read before the rendering ends.
    // An empty vector means nothing was drawn.
    std::vector<BasicVertex> Draw() {
        BeginFrame();
        m_Inst->Render(0);
        std::vector<BasicVertex> v = DrawnVertices();
        Graphics::EndRendering();
        return v;
    }
    // The width the quads cover.
    static f32 Span(const std::vector<BasicVertex>& v) {
        // The vector must not be empty: minmax_element would return the end iterator, which is
        // then dereferenced.
        auto [lo, hi] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.m_X < b.m_X; });
        return hi->m_X - lo->m_X;
    }
    // Averages the four corners of one quad; quad 1, for instance, reads vertices 4 to 7. The
    // vector must hold at least 4 * quad + 4 vertices.
    static Point2D_f32 Centre(const std::vector<BasicVertex>& v, size_t quad = 0) {
        Point2D_f32 c;
        for (size_t i = 4 * quad; i < 4 * quad + 4; ++i) c = c + Point2D_f32(v[i].m_X / 4, v[i].m_Y / 4);
        return c;
    }

    RefPtr<AnimObj> m_Obj;
    Animation* m_Idle = nullptr;
    Animation* m_Walk = nullptr;
    RefPtr<AnimObjInstance> m_Inst;
};

TEST_F(AnimComponents, SpriteColourModulatesToTwoFiftyFourAndFadesByStrength) {
    AddSprite(m_Idle, "body", {10, 20});
    Start();
    std::vector<BasicVertex> v = Draw();
    ASSERT_EQ(v.size(), 4u);
    // White times white gives 254 in each channel, not 255: the values here fit a product divided
    // by 256 and rounded down, 255 * 255 / 256 = 254.
    for (const BasicVertex& x : v) EXPECT_EQ(x.m_Color, 0xFEFEFEFEu);
    EXPECT_EQ(Centre(v), Point2D_f32(10, 20));

    // A fade state of 0 is full strength and 0.5 is half: 254 * 0.5 = 127, which is the 0x7F in
    // the alpha byte. The colour channels keep 0xFE.
    m_Inst->GetNodes()->m_FadeState = 0.5f;
    for (const BasicVertex& x : Draw()) EXPECT_EQ(x.m_Color, 0x7FFEFEFEu) << "alpha 254 x strength 0.5";
    m_Inst->GetNodes()->m_FadeState = 0;
    // The fade is reset first, so only the instance colour acts: 255 * 128 / 256 = 127.5, rounded
    // down to 127, and a channel of 0 stays 0.
    m_Inst->m_Color = Color(255, 128, 0, 255);
    EXPECT_EQ(Draw()[0].m_Color, Color(254, 127, 0, 254).m_Value);

    // Only Sprite ID Min decides what is drawn.
    auto* sprite = static_cast<SpriteComponent*>(m_Idle->RenderComponents()[0]);
    const std::vector<BasicVertex> before = Draw();
    sprite->m_SpriteIdMax = 4;
    sprite->m_SpriteFrameTime = 5;
    sprite->m_SpriteDirOffset = 3;
    const std::vector<BasicVertex> after = Draw();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::memcmp(after.data(), before.data(), after.size() * sizeof(BasicVertex)), 0);

    // Outside [0, 1] nothing is drawn.
    m_Inst->m_Time = 1.5f;
    EXPECT_TRUE(Draw().empty());
}

TEST_F(AnimComponents, SpriteWithChildrenTurnsItsTransformTheOtherWay) {
    SpriteComponent* alone = AddSprite(m_Idle, "alone");
    alone->m_RotationTrack.SetKey(0, std::numbers::pi_v<f32> / 4);
    Start();
    // The quad is 8 wide, so turned by 45 degrees it covers 8 * sqrt(2), about 11.31.
    EXPECT_NEAR(Span(Draw()), 8 * std::numbers::sqrt2_v<f32>, 1e-4) << "a lone sprite draws turned";

    SpriteComponent* parent = AddSprite(m_Walk, "parent", {10, 0});
    parent->m_RotationTrack.SetKey(0, std::numbers::pi_v<f32> / 2);
    auto* back = new ProbeComponent("back");
    parent->InsertObject(back, SpriteComponent::kBackGroup);
    // Switching without a blend leaves the lone sprite out of the frame, so the four vertices
    // checked below are the parent's.
    m_Inst->SetAnimationImmediate(m_Walk);
    // The frame is opened by hand instead of through Draw, because the transform has to be read on
    // both sides of Render within the same frame.
    BeginFrame();
    const GfxMatrix before = Graphics::GetTransform();
    m_Inst->Render(0);
    EXPECT_EQ(Graphics::GetTransform(), before) << "restored";
    const std::vector<BasicVertex> v = DrawnVertices();
    Graphics::EndRendering();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(Centre(v), Point2D_f32(0, 0)) << "blitted at the origin of its own transform";
    EXPECT_FLOAT_EQ(Span(v), 8) << "unturned";
    ASSERT_EQ(back->m_Draws.size(), 1u);
    // Row 3 holds the translation and row 0 the image of the x axis, so the point (1, 0) lands on
    // their sum: (0, 1) + (10, 0) = (10, 1).
    const GfxMatrix& m = back->m_Draws[0].m_Transform;
    // (1, 0) in the child's space: turned by -r (clockwise here), then moved by the sprite's position.
    EXPECT_NEAR(m.m[0][0] + m.m[3][0], 10, 1e-5);
    EXPECT_NEAR(m.m[0][1] + m.m[3][1], 1, 1e-5);
    EXPECT_EQ(back->m_Draws[0].m_Colour, Color(0xFFFFFFFFu)) << "the instance colour as received";
}

TEST_F(AnimComponents, NameMatchedSpriteBlendsFromTheOldComponent) {
    AddSprite(m_Idle, "body", {0, 0});
    AddSprite(m_Walk, "body", {10, 0});
    Start();
    // Both components are named "body", so the switch leaves a single node that moves between
    // them, not one fading out beside one fading in.
    m_Inst->SetAnimation(m_Walk, true, 1.0f);
    ASSERT_EQ(VekTest::NodeNames(m_Inst->GetNodes()), std::vector<std::string>{"body"});
    m_Inst->Update(0.5f);
    EXPECT_FLOAT_EQ(m_Inst->GetEasedBlend(), 0.5f);
    // Halfway through the one-second blend the eased value is 0.5, so x is 0 + 0.5 * (10 - 0) = 5.
    EXPECT_FLOAT_EQ(Centre(Draw()).m_X, 5);
    m_Inst->Update(0.5f);
    EXPECT_FLOAT_EQ(Centre(Draw()).m_X, 10);
    EXPECT_FALSE(m_Inst->GetNodes()->m_MatchedOld) << "released once the blend is complete";
}

TEST_F(AnimComponents, SpriteChildrenFollowTheirParentsNodes) {
    SpriteComponent* parent = AddSprite(m_Idle, "parent");
    auto* a = new ProbeComponent("a");
    auto* b = new ProbeComponent("b");
    // The two children are hidden for different reasons: b by its range of directions, a by the
    // layer it is put on below. Enabling the layer must therefore bring in a alone.
    b->m_StartDir = b->m_LastDir = 1;
    parent->InsertObject(a, SpriteComponent::kFrontGroup, 1);
    parent->InsertObject(b, SpriteComponent::kFrontGroup, 1);
    VekTest::AddLayer(m_Obj.Get(), "l", 3, {a});
    Start();
    auto* node = static_cast<SpriteNode*>(m_Inst->GetNodes());
    EXPECT_EQ(node->m_Front, nullptr) << "a is on layer 3, b faces direction 1";
    m_Inst->SetLayerEnabled(3, true, 4);
    ASSERT_EQ(VekTest::NodeNames(node->m_Front), std::vector<std::string>{"a"});
    EXPECT_EQ(node->m_Front->m_FadeSpeed, 0.25f) << "children re-evaluate at the reciprocal speed";
    m_Inst->Update(1.0f);
    // A new child starts at fade state 1 and runs towards 0: one second at speed 0.25 leaves 0.75,
    // a strength of 0.25.
    EXPECT_EQ(node->m_Front->m_FadeState, 0.75f);
    m_Inst->SetAnimation(m_Walk, false, 0.5f);
    // Negative states fade out, and their size is the strength left. The parent at full strength
    // goes from 0 to -1; the child, at strength 0.25, goes from 0.75 to -0.25, so neither jumps in
    // brightness.
    EXPECT_EQ(node->m_FadeState, -1.0f);
    EXPECT_EQ(node->m_Front->m_FadeState, -0.25f) << "children fade out with their parent";
    // A fade time of 0.5 is a speed of 2, so the parent gets from -1 to 0 in this step and its
    // node is removed. The walk animation has no components to take its place.
    m_Inst->Update(0.5f);
    EXPECT_EQ(m_Inst->GetNodes(), nullptr);
}

TEST_F(AnimComponents, ParticlePowerFollowsAlphaColourAndStrength) {
    ParticleEffect* effect = SparkEffect();
    ASSERT_NE(effect, nullptr);
    auto* dust = new ParticleComponent("dust");
    dust->SetEffect(effect);
    dust->m_PositionTrack.SetKey(0, {7, 8});
    dust->m_ScaleTrack.SetKey(0, 2);
    dust->m_RotationTrack.SetKey(0, 0.5f);
    m_Idle->InsertObject(dust);
    Start();
    auto* node = static_cast<ParticleNode*>(m_Inst->GetNodes());
    ASSERT_TRUE(node->m_Instance);
    EffectInstObj* fx = node->m_Instance.Get();
    EXPECT_EQ(fx->GetName(), "anim_inst");
    EXPECT_EQ(fx->GetEffect(), effect);
    EXPECT_EQ(effect->m_Instances.Size(), 1u) << "in the effect's instances";

    // Update carries the tracks over to the effect instance: the 2D position gets a z of 0, and
    // the single scale value goes to both axes.
    m_Inst->Update(0.1f);
    EXPECT_EQ(fx->GetPosition(), Point3D_f32(7, 8, 0));
    EXPECT_EQ(fx->m_Scale, Point2D_f32(2, 2));
    EXPECT_EQ(fx->m_Rotation, 0.5f);

    struct Case {
        u8 m_Key, m_ColourAlpha;
        f32 m_FadeState;
        u32 m_Power;
    };
    // Key alpha times colour alpha is divided by 256 and rounded down, then scaled by the
    // strength: 128 * 255 / 256 = 127, 128 * 128 / 256 = 64, and 127 * 0.5 = 63.5 gives 63. The
    // power is that number over 255.
    const Case cases[] = {{128, 255, 0, 127}, {255, 255, 0, 254}, {128, 128, 0, 64}, {128, 255, 0.5f, 63}};
    for (const Case& c : cases) {
        dust->m_AlphaTrack.SetKey(0, c.m_Key);
        m_Inst->m_Color.SetA(c.m_ColourAlpha);
        node->m_FadeState = c.m_FadeState;
        Draw();
        EXPECT_FLOAT_EQ(fx->m_Power, f32(c.m_Power) / 255) << int(c.m_Key) << " " << int(c.m_ColourAlpha);
    }

    // The new node brings its own effect instance, so a count of 2 would mean the old one was left
    // behind.
    m_Inst->RebuildNodes();
    EXPECT_EQ(effect->m_Instances.Size(), 1u) << "the old node's instance left the effect";
    m_Inst->SetAnimationImmediate(nullptr);
    EXPECT_EQ(effect->m_Instances.Size(), 0u);
}

TEST_F(AnimComponents, NameMatchedParticlesKeepTheirInstanceForTheSameEffect) {
    ParticleEffect* sparks = SparkEffect();
    RefPtr<ParticleEffect> other = VekTest::MakeEffect();
    other->SetName("fx\\other.vek");
    auto* from = new ParticleComponent("dust");
    from->SetEffect(sparks);
    m_Idle->InsertObject(from);
    auto* same = new ParticleComponent("dust");
    same->SetEffect(sparks);
    m_Walk->InsertObject(same);
    Animation* run = VekTest::AddAnimation(m_Obj.Get(), "run");
    // Matches by name but has a different effect, so it shows that the name alone does not carry
    // the running instance over.
    auto* changed = new ParticleComponent("dust");
    changed->SetEffect(other.Get());
    run->InsertObject(changed);
    auto* none = new ParticleComponent("plain");
    Animation* rest = VekTest::AddAnimation(m_Obj.Get(), "rest");
    rest->InsertObject(none);

    Start();
    // Kept as a pointer so that the next check compares identity: an equal but restarted instance
    // would fail it.
    EffectInstObj* running = static_cast<ParticleNode*>(m_Inst->GetNodes())->m_Instance.Get();
    m_Inst->SetAnimation(m_Walk, true, 0.5f);
    auto* node = static_cast<ParticleNode*>(m_Inst->GetNodes());
    EXPECT_EQ(node->m_Instance.Get(), running) << "the particles go on";
    m_Inst->SetAnimation(run, true, 0.5f);
    EXPECT_FALSE(static_cast<ParticleNode*>(m_Inst->GetNodes())->m_Instance) << "another effect shows nothing";
    EXPECT_EQ(sparks->m_Instances.Size(), 0u);
    m_Inst->SetAnimationImmediate(rest);
    EXPECT_FALSE(static_cast<ParticleNode*>(m_Inst->GetNodes())->m_Instance) << "no effect, no instance";
    // There is nothing to compare here; the node without an instance only has to get through an
    // update and a draw.
    m_Inst->Update(0.1f);
    Draw();
}

TEST_F(AnimComponents, SoundDrawsPitchBeforeGain) {
    RefPtr<Sound> sound = ClickSound();
    ASSERT_TRUE(sound);
    RefPtr<SoundComponent> c(new SoundComponent("click"));
    EXPECT_EQ(c->m_EventTime, 0.5f);
    c->Fire();  // without a sound: silent
    c->SetSound(sound.Get());
    c->m_MinPitch = 1;
    c->m_MaxPitch = 2;
    c->m_MinGain = 0.5f;
    c->m_MaxGain = 1.0f;
    c->m_VolumeGroup = 2;

    // The global engine and a local one start from the same seed, so the local one foretells the
    // words Fire will take. The first goes to the pitch and the second to the gain; taking them in
    // the other order would change both values.
    GetRandomEngine().Seed(1234);
    RandomEngine expected(1234);
    const f32 pitch = WordToFloat(expected.Next(), 1, 2);
    const f32 gain = WordToFloat(expected.Next(), 0.5f, 1.0f);
    c->Fire();
    SoundInstance* played = sound->GetInstance(0);
    ASSERT_NE(played, nullptr);
    EXPECT_FLOAT_EQ(played->m_Gain, gain);
    ALfloat alPitch = 0;
    // The pitch is read back from the OpenAL source, so this checks the value that was really set
    // for playback.
    alGetSourcef(played->m_Source, AL_PITCH, &alPitch);
    EXPECT_FLOAT_EQ(alPitch, pitch);
    EXPECT_EQ(played->m_Group, 2u);

    // Equal bounds draw nothing.
    c->m_MaxPitch = 1;
    c->m_MaxGain = 0.5f;
    // The engine's index moves with each word taken, so an unchanged index shows that no random
    // number was used up, and later draws from the shared engine keep their sequence.
    const u32 index = GetRandomEngine().GetIndex();
    sound->m_ReplayTimer = 0;
    c->Fire();
    EXPECT_EQ(GetRandomEngine().GetIndex(), index);
    SoundInstance* second = sound->GetInstance(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->m_Gain, 0.5f);
}

}  // namespace
