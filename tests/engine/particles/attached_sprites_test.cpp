// Sprites attached to particles and to effect instances.

#include "engine/particles/attached_sprites.h"
#include "tests/engine/particles/particle_fixture.h"

#include <cmath>

namespace {

using namespace Vek;

// The alpha byte of quad i.
u32 AlphaOf(const std::vector<BasicVertex>& v, size_t quad) { return v.at(quad * 4).m_Color >> 24; }

// Gives the particle tests an effect with an emitter as element 0 and the sprite after it, so the
// sprite's default emitter id, 0, points at the emitter.
class ParticleSprites : public VekTest::PlayingEffect {
protected:
    // One particle of the given life from a burst, decorated by the sprite.
    ParAttachedSprite* Make(f32 life) {
        // Each call builds a new effect, so a sprite pointer from an earlier Make should not be
        // used after the next one.
        m_Effect = VekTest::MakeEffect(100);
        RectEmitter* e = VekTest::AddPointEmitter(m_Effect.Get(), 1000);
        // The burst of one keeps the drawn list to a single quad, and equal life limits make its
        // age and fades predictable.
        e->m_BurstParticles = 1;
        e->m_LifeMin = e->m_LifeMax = life;
        auto* s = new ParAttachedSprite("glow");
        s->SetTexture(SpriteTexture());
        s->m_EffectWindow = {0, 100};
        m_Effect->InsertObject(s, 0, 1);
        // Playing starts once the emitter and the sprite are both in the effect; the tests then
        // change the sprite's fields, which the next draw picks up.
        Play();
        return s;
    }
};

TEST_F(ParticleSprites, FadeInAndOutOverEachParticlesLife) {
    // Plain white (mode 6): the alpha is the fades' alone.
    Make(3)->m_ColorMode = 6;
    std::vector<u32> alpha;
    for (int i = 0; i < 6; ++i) {
        std::vector<BasicVertex> v = DrawStep(0.5f);
        // 999 is no possible alpha byte, so a missing quad cannot pass for a transparent one.
        alpha.push_back(v.empty() ? 999 : AlphaOf(v, 0));
    }
    // Born at the end of the first step: ages 0, 0.5, 1, 1.5, 2, 2.5.
    EXPECT_EQ(alpha, (std::vector<u32>{0, 127, 255, 255, 255, 127}));

    // A life of 1 s: both fades at once, a quarter at half its life.
    Make(1)->m_ColorMode = 6;
    DrawStep(0.5f);
    // At age 0.5 of 1 both fades stand at one half and are multiplied: 0.25 x 255 = 63.75, cut to
    // 63.
    EXPECT_EQ(AlphaOf(DrawStep(0.5f), 0), 63u);
}

TEST_F(ParticleSprites, LifeWindowColourModesAndSprites) {
    ParAttachedSprite* s = Make(2);
    // The window is in fractions of the life: with a life of 2 s the sprite shows from age 1. Age
    // 0.75 is 0.375 and hidden, age 1.25 is 0.625 and drawn.
    s->m_LifeWindow = {0.5f, 1};
    s->m_PartFade = {0, 0};
    EXPECT_TRUE(DrawStep(0.5f).empty());
    EXPECT_TRUE(DrawStep(0.5f).empty()) << "age 0.5 of 2";
    EXPECT_EQ(DrawStep(0.25f).size(), 0u) << "age 0.75";
    EXPECT_EQ(DrawStep(0.5f).size(), 4u) << "age 1.25";

    // Parity of the random word picks the colour.
    s = Make(10);
    s->m_ColorMode = 2;
    s->m_ColorA = Color(0xFF112233u);
    s->m_ColorB = Color(0xFF445566u);
    s->m_PartFade = {0, 0};
    DrawStep(0.5f);
    std::vector<BasicVertex> v = DrawStep(0.5f);
    ASSERT_EQ(v.size(), 4u);
    const Particle* p = List().at(0);
    // An odd word gives colour A, an even one B. The test reads the particle's own word, so it
    // holds whichever comes up.
    EXPECT_EQ(v[0].m_Color, (p->m_RandomWord & 1) ? 0xFF112233u : 0xFF445566u);

    // A range (4, 2) is raised to (4, 4): sprite 4 only.
    s->m_ColorMode = 5;
    s->m_SpriteRange = {4, 2};
    v = DrawStep(0.5f);
    // The draw writes the raised range back into the sprite itself, so the field changes and not
    // just the sprite shown.
    EXPECT_EQ(s->m_SpriteRange, Point2D_u32(4, 4));
    ASSERT_EQ(v.size(), 4u);
    // Sprite 4 sits in the fourth column of 8 pixels, so its left edge is at 24 of 64.
    EXPECT_FLOAT_EQ(v[0].m_U, 24.0f / 64);
    EXPECT_EQ(v[0].m_Color, 0xFFFFFFFFu) << "the particle's own colour";
}

TEST_F(ParticleSprites, OnlyEmitterRecordsAreDecorated) {
    // Element 1 is the sprite itself, and 2 and 255 lie past the last element. In each case
    // nothing may be drawn.
    for (u32 id : {1u, 2u, 255u}) {
        ParAttachedSprite* s = Make(10);
        s->SetEmitterId(id);
        DrawStep(0.5f);
        EXPECT_TRUE(DrawStep(0.5f).empty()) << id;
    }
    ParAttachedSprite* s = Make(10);
    // 256 does not fit in 8 bits and wraps to 0, which is the emitter again.
    s->SetEmitterId(256);
    EXPECT_EQ(s->GetEmitterId(), 0u) << "kept in 8 bits";

    std::string block = VekTest::SaveBlock(s);
    RefPtr<ParAttachedSprite> back(new ParAttachedSprite("b"));
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), block));
    EXPECT_EQ(back->GetTexture(), s->GetTexture());
    EXPECT_EQ(back->m_EffectWindow, Point2D_f32(0, 100));
    // Either of the first two bytes set to 2 must make the load fail.
    for (size_t at : {size_t(0), size_t(1)}) {
        std::string bad = block;
        bad[at] = 2;
        EXPECT_FALSE(VekTest::LoadBlock(back.Get(), bad)) << at;
    }
}

class EffectSprites : public VekTest::PlayingEffect {
protected:
    // The order of the arguments differs from MakeWith, which takes the effect time before the
    // loops. A loop count of -1 plays without end.
    EffectAttachedSprite* Make(s16 loops = -1, f32 effectTime = 100) {
        auto* s = MakeWith(new EffectAttachedSprite("halo"), effectTime, loops);
        s->SetTexture(SpriteTexture(8));
        s->m_BlendMode = 1;
        Play();
        return s;
    }
    // The cast is unchecked; it holds because the sprite is the first element, so record 0 is its
    // own.
    AttachedSpriteRecord* Rec() const { return static_cast<AttachedSpriteRecord*>(m_Inst.GetRecord(0)); }
};

TEST_F(EffectSprites, InstanceTrimAndFadeIn) {
    EffectAttachedSprite* s = Make();
    s->m_InstStartTrim = 1;
    s->m_InstFadeIn = 1;
    std::vector<u32> alpha;
    for (int i = 0; i < 8; ++i) {
        std::vector<BasicVertex> v = DrawStep(0.25f);
        // A trimmed frame without a quad and a fully transparent one both count as 0 here.
        alpha.push_back(v.empty() ? 0 : AlphaOf(v, 0));
    }
    // Elapsed 0.25 ... 2.0: nothing up to 1 s, half at 1.5, full from 2.
    EXPECT_EQ(alpha, (std::vector<u32>{0, 0, 0, 0, 31, 127, 223, 255}));
}

TEST_F(EffectSprites, KillFadeAfterTheInstanceFinished) {
    EffectAttachedSprite* s = Make();
    s->m_KillFadeOut = 0.5f;
    DrawStep(0.25f);
    // Marking the instance finished by hand starts the kill fade at the next draw. Each draw of
    // 0.125 s takes a quarter of the 0.5 s, giving 191, 127, 63 and 0.
    m_Inst.m_Flags |= EffectInstanceBase::kFinished;
    std::vector<u32> alpha;
    for (int i = 0; i < 3; ++i) alpha.push_back(AlphaOf(DrawStep(0.125f), 0));
    EXPECT_EQ(alpha, (std::vector<u32>{191, 127, 63}));
    // AlphaOf reads with at(), which throws on an empty list, so a quad must still be drawn after
    // the fade has run out.
    EXPECT_EQ(AlphaOf(DrawStep(0.125f), 0), 0u);
    s->m_KillFadeOut = 0;
    // The progress is put back so that the zero kill time, and not the fade just completed, is
    // what hides the sprite.
    Rec()->m_KillProgress = 0;
    EXPECT_EQ(AlphaOf(DrawStep(0.125f), 0), 0u) << "a kill time of 0 hides at once";
}

TEST_F(EffectSprites, EndlessEffectsNeverTrimTheRunAndShowColourA) {
    EffectAttachedSprite* s = Make(-1, 1);
    s->m_InstEndTrim = 5;
    s->m_InstFadeOut = 1;
    s->m_ColorMode = 1;
    s->m_ColorA = Color(0xFF102030u);
    s->m_ColorB = Color(0xFF405060u);
    // Ten seconds cover ten passes of the effect. The end trim of 5 s is longer than a pass and
    // would hide the sprite if it were applied to an endless run.
    for (int i = 0; i < 40; ++i) {
        std::vector<BasicVertex> v = DrawStep(0.25f);
        ASSERT_EQ(v.size(), 4u) << i;
        ASSERT_EQ(v[0].m_Color, 0xFF102030u) << i;
    }
    // A finite run of two passes of 1 s fades out before its end.
    s = Make(1, 1);
    s->m_InstEndTrim = 1;
    s->m_InstFadeOut = 1;
    s->m_KillFadeOut = 1;
    DrawStep(1.0f);
    EXPECT_EQ(AlphaOf(DrawStep(0.5f), 0), 127u) << "half way through the run's fade-out";
}

TEST_F(EffectSprites, AnimationRotationAndDrawnTimeOnly) {
    EffectAttachedSprite* s = Make();
    s->m_SpriteRange = {3, 5};
    s->m_AnimationFps = 10;
    // Equal speed limits leave no random spread, so the angle equals the elapsed time.
    s->m_RotationSpeed = {1, 1};
    std::vector<f32> u;
    for (int i = 0; i < 4; ++i) {
        std::vector<BasicVertex> v = DrawStep(0.1f);
        ASSERT_EQ(v.size(), 4u);
        // Turns the texture coordinate back into a column number: 64 pixels across, 8 per sprite.
        u.push_back(v[0].m_U * 64 / 8);
        // The top edge turns by the spin: 1 radian per second of drawn time.
        const f32 angle = std::atan2(v[1].m_Y - v[0].m_Y, v[1].m_X - v[0].m_X);
        EXPECT_NEAR(angle, Rec()->m_Elapsed, 1e-4f) << i;
    }
    // Elapsed 0.1 ... 0.4 show sprites 4, 5, 3, 4 (sprite n sits in column n - 1).
    EXPECT_EQ(u, (std::vector<f32>{3, 4, 2, 3}));

    const f32 elapsed = Rec()->m_Elapsed;
    // Ten updates of 0.1 s would add a second if Update aged the sprite; its record's time moves
    // on when it is drawn.
    for (int i = 0; i < 5; ++i) m_Inst.Update(0.1f, 0, 0, 0, 0, 1), m_Inst.Update(0.1f, 0, 0, 0, 0, 1);
    EXPECT_EQ(Rec()->m_Elapsed, elapsed) << "not drawn: not aged";
}

TEST_F(EffectSprites, FillAreaUsesTheDrawingRange) {
    EffectAttachedSprite* s = Make(3);
    Texture* t = s->GetTexture();
    // Gives sprite 5 a 16 x 16 area, so that 256 shows it was the one measured.
    t->SetSprite(5, 0, 16, 16, 32, 8, 8);
    s->m_SpriteRange = {3, 5};
    s->m_AnimationFps = 1;
    // The fill area takes its frame from the effect time: 2 s at 1 frame a second is frame 2, and
    // 3 + 2 is sprite 5.
    m_Inst.m_EffectTime = 2;
    EXPECT_EQ(m_Inst.GetFillArea(), 256) << "frame 2 of the three sprites 3..5 is sprite 5";
    s->m_Size = {2, 1};
    EXPECT_EQ(m_Inst.GetFillArea(), 512);
    s->m_EnableRender = false;
    EXPECT_EQ(m_Inst.GetFillArea(), 0);
}

TEST_F(EffectSprites, TheFullSpriteRangeDividesByNothing) {
    EffectAttachedSprite* s = Make(3);
    s->m_SpriteRange = {0, 0xFFFFFFFFu};
    // The size, last - first + 1, overflows to 0 in 32 bits, and a remainder by 0 would stop the
    // program, so the frame number is used as it is.
    EXPECT_EQ(s->PickSprite(7), 7u) << "a range of 2^32 sprites wraps to size 0: the frame itself";
    s->m_AnimationFps = 10;
    DrawStep(0.25f);
    m_Inst.m_EffectTime = 0.5f;
    EXPECT_GE(m_Inst.GetFillArea(), 0);
    ParAttachedSprite* p = new ParAttachedSprite("p");
    p->m_SpriteRange = {0, 0xFFFFFFFFu};
    p->SetTexture(s->GetTexture());
    VekTest::AddPointEmitter(m_Effect.Get(), 100);
    m_Effect->InsertObject(p, 0, 1);
    // The halo is element 0 and the emitter added above is element 1, so the particle sprite has
    // to name 1.
    p->SetEmitterId(1);
    Play();
    // There is nothing to compare here: the test passes if drawing particle sprites with the
    // wrapped range does not divide by zero.
    DrawStep(0.25f);
    DrawStep(0.25f);
}

TEST_F(EffectSprites, BlockRoundTrip) {
    EffectAttachedSprite* s = Make();
    s->m_AnimationFps = 12;
    s->m_ColorB = Color(0x80FF0000u);
    s->SetEmitterId(3);
    std::string block = VekTest::SaveBlock(s);
    RefPtr<EffectAttachedSprite> back(new EffectAttachedSprite("b"));
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), block));
    EXPECT_EQ(back->m_AnimationFps, 12.0f);
    EXPECT_EQ(back->m_ColorB, Color(0x80FF0000u));
    EXPECT_EQ(back->GetEmitterId(), 3u);
    // The loaded sprite must end up with the very same texture object, not a second one with equal
    // contents.
    EXPECT_EQ(back->GetTexture(), s->GetTexture());
    EXPECT_EQ(VekTest::SaveBlock(back.Get()), block);
    for (size_t at : {size_t(0), size_t(1)}) {
        std::string bad = block;
        bad[at] = 2;
        EXPECT_FALSE(VekTest::LoadBlock(back.Get(), bad)) << at;
    }
}

}  // namespace
