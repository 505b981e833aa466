// Emitter parts: one effect instance per key in every instance, placed and
// drawn by their elements, commanded, restarted on turns and fast-forwarded.

#include "engine/animation/hier_element_instance.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace Vek;

class HierEmitters : public VekTest::HierGraphics {
protected:
    // The effect file is added before the torch gets its path, and the elements are in place
    // before the instance is made, so that its data covers both keys. Minimum and maximum sprite
    // are equal, which gives every particle the same sprite and lets a test recognize the sparks
    // by their size.
    void SetUp() override {
        VekTest::HierGraphics::SetUp();
        SpriteTexture();
        RefPtr<ParticleEffect> fx = VekTest::MakeEffect();
        RectEmitter* emitter = VekTest::AddPointEmitter(fx.Get(), 100);
        emitter->SetTexture(TextureManager::Get()->GetResource("fx\\sprites.png", false));
        emitter->m_SpriteMin = emitter->m_SpriteMax = 1;
        AddEffectFile("fx\\spark.vek", fx.Get());

        m_Knight = MakeKnight();
        m_Torch = new HierBodyPartPointEmitter("torch");
        m_Torch->SetEffectPath("fx\\spark.vek");
        m_Knight->InsertObject(m_Torch, HierHierarchy::kBodyPartsGroup, 1);
        // Direction 0 holds two anchors keyed a and one keyed b; the others one each.
        for (u32 d = 0; d < 16; ++d)
            for (const char* key : d == 0 ? std::vector<const char*>{"a", "a", "b"} : std::vector<const char*>{"a"}) {
                auto* e = new HierElementParticleEffect("flame");
                e->m_Key = key;
                e->m_Offset = Point2D_s32(30, -40);
                VekTest::AddElement(m_Knight.Get(), m_Torch, d, e);
            }
        m_Inst = Instance(m_Knight.Get());
    }
    // Body and legs take indices 0 and 1 in the knight, so the torch, inserted after them, is 2.
    // Another part added before it would shift this.
    HierBodyPartMPEmitterInstance* TorchData() const { return m_Inst->GetPartData(2)->AsEmitter(); }

    RefPtr<HierHierarchy> m_Knight;
    HierBodyPartPointEmitter* m_Torch = nullptr;
    HierHierarchyInstance* m_Inst = nullptr;
};

TEST_F(HierEmitters, EveryKeyRunsOneEffectInstancePlacedByItsElements) {
    EXPECT_EQ(m_Torch->m_Keys, (std::set<VekString>{"a", "b"}));
    HierBodyPartMPEmitterInstance* torch = TorchData();
    ASSERT_NE(torch, nullptr);
    // Effects are counted by key, not by element: the three anchors of direction 0 share two
    // instances, and the anchors of the other directions reuse the one for a.
    EXPECT_EQ(torch->m_Effects.size(), 2u);
    EXPECT_EQ(torch->GetEffectMode(), HierIBodyPartInstance::kModeEmitting);
    EXPECT_EQ(torch->FindEffect("c"), nullptr);
    for (int k = 0; k < 10; ++k) {
        m_Inst->Update(0.05f, 200, 100);
        RenderQuads(m_Inst, 1, 200, 100);
    }
    EXPECT_GT(torch->FindEffect("a")->GetParticleCount(), 0u);
    // The particles stand where the anchor is: the position plus (30, -40).
    const std::vector<Quad> quads = RenderQuads(m_Inst, 1, 200, 100);
    int sparks = 0;
    // The anchor is at (200 + 30, 100 - 40) = (230, 60). An 8 x 8 spark centred there has its
    // corner at (226, 56). The comparison is exact, so a spark that has moved is not counted.
    for (const Quad& q : quads)
        if (q.m_Width == 8 && q.m_Height == 8 && q.m_X == 226 && q.m_Y == 56) ++sparks;
    EXPECT_GT(sparks, 0);
    // Particles advance in Update alone, so rendering twice without one must give the same number
    // of quads.
    EXPECT_EQ(RenderQuads(m_Inst, 1, 200, 100).size(), quads.size()) << "drawing alone emits nothing";
}

TEST_F(HierEmitters, FindEffectAnswersTheKeysOwnInstanceAcrossLookupsAdditionsAndRemadeData) {
    HierBodyPartMPEmitterInstance* torch = TorchData();
    EffectInstanceBase* a = torch->m_Effects.at("a").get();
    EffectInstanceBase* b = torch->m_Effects.at("b").get();
    // The order matters: a switch of key, the same key twice, a miss, then a hit after the miss. A
    // lookup that remembered its last answer and failed to compare keys would go wrong on one of
    // these.
    for (const char* key : {"a", "b", "a", "a", "c", "b"})
        EXPECT_EQ(torch->FindEffect(key), key[0] == 'a' ? a : key[0] == 'b' ? b : nullptr) << key;
    auto made = std::make_unique<HierMPParticleInstance>();
    EffectInstanceBase* c = made.get();
    torch->AddEffect("c", std::move(made));
    EXPECT_EQ(torch->FindEffect("c"), c);
    // The second instance for a is handed over and not used. Pointers taken earlier to the first
    // one therefore stay correct.
    torch->AddEffect("a", std::make_unique<HierMPParticleInstance>());
    EXPECT_EQ(torch->FindEffect("a"), a) << "a key keeps its first instance";

    // A datum made again, likely where the last one stood, answers its own instances.
    for (int k = 0; k < 3; ++k) {
        // The caller owns the datum returned here and deletes it at the end of each round. The
        // emitter pointer is another view of the same object and goes with it.
        HierIBodyPartInstance* made = m_Torch->CreateInstanceData();
        HierBodyPartMPEmitterInstance* datum = made->AsEmitter();
        ASSERT_NE(datum, nullptr);
        EXPECT_EQ(datum->FindEffect("b"), datum->m_Effects.at("b").get());
        EXPECT_EQ(datum->FindEffect("a"), datum->m_Effects.at("a").get());
        delete made;
    }
}

TEST_F(HierEmitters, EffectModesStopAndRestartTheEffectsAndSurviveASave) {
    HierBodyPartMPEmitterInstance* torch = TorchData();
    // Commands and modes are separate values: kStopEffects is what is asked for, kModeStopped is
    // what the part then reports. The command goes to all parts, and those without effects keep
    // reporting kModeNone.
    m_Inst->SetPartsEffectMode(HierIBodyPartInstance::kStopEffects);
    EXPECT_EQ(torch->GetEffectMode(), HierIBodyPartInstance::kModeStopped);
    EXPECT_TRUE(torch->FindEffect("b")->IsFinished());
    EXPECT_EQ(m_Inst->GetPartData(0)->GetEffectMode(), HierIBodyPartInstance::kModeNone) << "plain parts have none";

    HierHierarchyInstance* copy = Instance(m_Knight.Get());
    // The copy starts out emitting like any new instance, so a stopped mode and finished effects
    // can only have come from the saved state. A later emit command must still be able to bring
    // them back.
    ASSERT_TRUE(VekTest::LoadState(copy, VekTest::SaveState(m_Inst)));
    HierBodyPartMPEmitterInstance* loaded = copy->GetPartData(2)->AsEmitter();
    EXPECT_EQ(loaded->GetEffectMode(), HierIBodyPartInstance::kModeStopped);
    EXPECT_TRUE(loaded->FindEffect("a")->IsFinished());
    loaded->SetEffectMode(HierIBodyPartInstance::kEmitEffects);
    EXPECT_FALSE(loaded->FindEffect("a")->IsFinished());
}

TEST_F(HierEmitters, TurnsRestartTheEffectsOnlyWhenAskedAndFastForward) {
    // The settings are made on the part before a new instance is created, because the part's reset
    // flag is read from the instance's data right afterwards. The instance from SetUp was built
    // before these settings.
    m_Torch->m_ResetEffect = true;
    m_Torch->m_FfwdCount = 5;
    m_Torch->m_FfwdStep = 0.1f;
    HierHierarchyInstance* i = Instance(m_Knight.Get());
    HierBodyPartMPEmitterInstance* torch = i->GetPartData(2)->AsEmitter();
    EXPECT_TRUE(torch->m_RestartOnTurn);
    i->Update(0.5f, 0, 0);
    EffectInstanceBase* a = torch->FindEffect("a");
    const f32 before = a->GetTotalTime();
    i->SetCurrentDir(3);
    i->Update(0.05f, 0, 0);
    // Two flags must agree before a turn restarts anything: the part's reset setting and the
    // instance's m_RestartEffectsOnTurn. Here only the first is set, so the effect just gains the
    // 0.05 of this update.
    EXPECT_NEAR(a->GetTotalTime(), before + 0.05f, 1e-5) << "the instance flag is clear: no restart";

    i->m_RestartEffectsOnTurn = true;
    i->SetCurrentDir(4);
    i->Update(0.05f, 0, 0);
    EXPECT_FALSE(torch->m_FfwdPending);
    // A restart puts the time back to 0, the fast-forward adds 5 * 0.1 and the update adds 0.05,
    // giving 0.55.
    EXPECT_NEAR(a->GetTotalTime(), 0.05f + 5 * 0.1f, 1e-5) << "restarted, then five steps of 0.1 s";
    // A turn of the slot alone restarts them too.
    i->TurnBodyPart(3, 6);
    i->Update(0.05f, 0, 0);
    EXPECT_NEAR(a->GetTotalTime(), 0.05f + 5 * 0.1f, 1e-5);
}

TEST_F(HierEmitters, MultiPointOutlinesFeedTheirEffectWithThreePointsOrMore) {
    auto* sparks = new HierPolyGroup("sparks");
    // Direction 0 gets a closed square and direction 1 a bare line. The aura has one element in
    // each of these directions, each with its own key, so the two outlines feed separate effects.
    sparks->InsertObject(VekTest::MakePolygon("00", 0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0, 1);
    sparks->InsertObject(VekTest::MakePolygon("01", 1, {{0, 0}, {10, 0}}), 0, 1);
    m_Knight->InsertObject(sparks, HierHierarchy::kPolyGroupsGroup, 1);
    auto* aura = new HierBodyPartMPPEmitter("aura");
    aura->SetEffectPath("fx\\spark.vek");
    m_Knight->InsertObject(aura, HierHierarchy::kBodyPartsGroup, 1);
    aura->SetPolyGroup(sparks);
    for (u32 d = 0; d < 2; ++d) {
        auto* e = new HierElementPEffectMP(d == 0 ? "glow_00" : "glow_01");
        e->m_Key = d == 0 ? "square" : "line";
        VekTest::AddElement(m_Knight.Get(), aura, d, e);
    }
    HierHierarchyInstance* i = Instance(m_Knight.Get());
    // The aura comes after body, legs and torch, which makes it part 3.
    HierBodyPartMPEmitterInstance* datum = i->GetPartData(3)->AsEmitter();
    auto* square = VekCast<HierMPParticleInstance>(datum->FindEffect("square"));
    ASSERT_NE(square, nullptr);
    i->Update(0.1f, 0, 0);
    EXPECT_EQ(square->GetPolyPoints().size(), 4u);
    // The edge from the last corner back to the first is included: four sides of 10 make 40, where
    // an open path would give 30.
    EXPECT_EQ(square->GetPolyLength(), 40);
    EXPECT_EQ(square->GetPolyMax(), Point2D_f32(10, 10));
    i->SetCurrentDir(1);
    i->Update(0.1f, 0, 0);
    // After the turn the line's element is the current one, but its effect is not even advanced:
    // its total time stays exactly 0.
    EXPECT_EQ(datum->FindEffect("line")->GetTotalTime(), 0) << "two points feed nothing";
}

}  // namespace
