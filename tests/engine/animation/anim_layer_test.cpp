// Animation layers: the masks that components take from nested layers, the
// default mask, refused nesting and the sprite key alpha.

#include "engine/animation/sprite_component.h"
#include "engine/core/object/property.h"
#include "tests/engine/animation/anim_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::AddLayer;
using VekTest::LogCapture;

// Builds an expected mask from bit numbers; an empty list gives the empty mask.
LayerMask Bits(std::initializer_list<u32> bits) {
    LayerMask m;
    for (u32 b : bits) m.Set(b, true);
    return m;
}

// One animation with two probes and no instance, so most tests read the masks directly. The plain
// pointers are borrowed from the tree that m_Obj holds.
class AnimLayers : public ::testing::Test {
protected:
    void SetUp() override {
        m_Obj = new AnimObj("obj");
        m_Animation = VekTest::AddAnimation(m_Obj.Get(), "idle");
        m_Glow = VekTest::AddProbe(m_Animation, "glow");
        m_Free = VekTest::AddProbe(m_Animation, "free");
    }
    RefPtr<AnimObj> m_Obj;
    Animation* m_Animation = nullptr;
    VekTest::ProbeComponent* m_Glow = nullptr;
    VekTest::ProbeComponent* m_Free = nullptr;
};

TEST_F(AnimLayers, ComponentMasksComeFromTheLayersAboveThem) {
    AnimObjLayer* top = AddLayer(m_Obj.Get(), "top", 1);
    // The probe collects the ID of its own layer and of the layer above it, hence 1 and 3.
    AddLayer(top, "inner", 3, {m_Glow});
    EXPECT_EQ(m_Glow->m_LayerMask, Bits({1, 3}));
    EXPECT_TRUE(m_Free->m_LayerMask.IsEmpty()) << "in no layer";
    struct Case {
        LayerMask m_Instance;
        bool m_Shows;
    };
    // One bit in common with the instance is enough: 1 or 3 alone shows the probe, 2 does not. A
    // component with an empty mask shows for any instance mask, even an empty one.
    for (const Case& c : {Case{Bits({1}), true}, Case{Bits({3}), true}, Case{Bits({2}), false}, Case{{}, false}}) {
        EXPECT_EQ(m_Glow->IsActive(0, c.m_Instance), c.m_Shows);
        EXPECT_TRUE(m_Free->IsActive(0, c.m_Instance));
    }
    // Masks are recomputed from scratch on load.
    m_Glow->m_LayerMask.Clear();
    // The mask was just emptied by hand, so its return shows that loading derives it from the
    // layers again.
    m_Obj->PostLoad();
    EXPECT_EQ(m_Glow->m_LayerMask, Bits({1, 3}));
    EXPECT_EQ(top->GetSubtreeMask(), Bits({1, 3}));
}

TEST_F(AnimLayers, LayersWithoutAnIdCutTheAscentAndIdsUseTheirLowByte) {
    AnimObjLayer* top = AddLayer(m_Obj.Get(), "top", 0);
    AnimObjLayer* cut = AddLayer(top, "cut", -1);
    AnimObjLayer* below = AddLayer(cut, "below", 5, {m_Free});
    // The probe sits directly in the layer without an ID. That layer adds no bit and stops the
    // climb, so the 0 of "top" is not collected either; "free" below it gets just 5.
    cut->InsertObject(m_Glow, AnimObjLayer::kComponentsGroup);
    m_Obj->PostLoad();
    EXPECT_TRUE(m_Glow->m_LayerMask.IsEmpty()) << "always shown";
    EXPECT_EQ(m_Free->m_LayerMask, Bits({5}));
    EXPECT_EQ(top->GetSubtreeMask(), Bits({0})) << "nothing through the cut";
    EXPECT_TRUE(cut->GetSubtreeMask().IsEmpty());

    // 300 is 256 + 44, so the low byte selects bit 44. 200 fits in a byte but lies above 127, the
    // last number with a bit, and gives an empty mask.
    below->m_Id = 300;
    EXPECT_EQ(below->GetSubtreeMask(), Bits({44}));
    below->m_Id = 200;
    EXPECT_TRUE(below->GetSubtreeMask().IsEmpty());
}

TEST_F(AnimLayers, DefaultMaskFollowsTopLevelLayersEnabledByDefault) {
    AnimObjLayer* a = AddLayer(m_Obj.Get(), "a", 0);
    AnimObjLayer* child = AddLayer(a, "child", 7);
    AnimObjLayer* b = AddLayer(m_Obj.Get(), "b", 1);
    AnimObjLayer* marked = AddLayer(b, "marked", 9);
    ValueProperty* prop = AnimObjLayer::StaticGetClass()->FindValueProperty("Enabled by Default");
    // Marks a nested layer while its top-level parent is still off, which must not change the
    // object's default mask.
    ASSERT_TRUE(prop->SetValueString(marked, "1"));
    EXPECT_TRUE(m_Obj->m_DefaultLayerMask.IsEmpty()) << "a child layer alone sets nothing";
    ASSERT_TRUE(prop->SetValueString(a, "1"));
    EXPECT_EQ(m_Obj->m_DefaultLayerMask, Bits({0, 7})) << "with every descendant";
    // Turning on "b" adds its own 1 and the 9 below it. Descendants come along whether marked or
    // not, as the unmarked 7 under "a" shows.
    b->SetEnabledByDefault(true);
    EXPECT_EQ(m_Obj->m_DefaultLayerMask, Bits({0, 1, 7, 9}));
    (void)child;
}

TEST_F(AnimLayers, LayersNeverContainThemselves) {
    LogCapture log;
    AnimObjLayer* a = AddLayer(m_Obj.Get(), "a", 0);
    AnimObjLayer* b = AddLayer(a, "b", 1);
    AnimObjLayer* c = AddLayer(b, "c", 2);
    // Tries a direct child, a grandchild and the layer itself. A refused insertion returns
    // VEK_GROUP_NONE, logs one message and leaves the existing nesting as it was.
    EXPECT_EQ(b->InsertObject(a, AnimObjLayer::kLayersGroup), VEK_GROUP_NONE);
    EXPECT_EQ(c->InsertObject(a, AnimObjLayer::kLayersGroup), VEK_GROUP_NONE);
    EXPECT_EQ(a->InsertObject(a, AnimObjLayer::kLayersGroup), VEK_GROUP_NONE);
    EXPECT_EQ(log.Count("Cannot insert layer into it's child"), 3);
    EXPECT_EQ(b->m_Layers.Size(), 1u);
    EXPECT_EQ(c->m_Layers.Size(), 0u);
}

TEST_F(AnimLayers, MemberChangesOfTopLevelLayersRebuildTheInstances) {
    AnimObjLayer* top = AddLayer(m_Obj.Get(), "top", 4);
    RefPtr<AnimObjInstance> inst(new AnimObjInstance("inst"));
    inst->SetAnimObj(m_Obj.Get());
    // With the instance in the object's group, the test makes no rebuild call of its own: the
    // changes in the node list below come from inserting into and removing from the layer.
    m_Obj->InsertObject(inst.Get(), AnimObj::kInstancesGroup);
    EXPECT_EQ(VekTest::NodeNames(inst->GetNodes()), (std::vector<std::string>{"free", "glow"}));
    top->InsertObject(m_Glow, AnimObjLayer::kComponentsGroup);
    EXPECT_EQ(VekTest::NodeNames(inst->GetNodes()), std::vector<std::string>{"free"}) << "layer 4 is off";
    top->RemoveObject(m_Glow);
    EXPECT_TRUE(m_Glow->m_LayerMask.IsEmpty());
    EXPECT_EQ(VekTest::NodeNames(inst->GetNodes()), (std::vector<std::string>{"free", "glow"}));
    // Takes the instance out of the object while both still exist.
    m_Obj->m_Instances.Clear(m_Obj.Get(), AnimObj::kInstancesGroup);
}

TEST_F(AnimLayers, SpriteKeyAlphaReachesTheLayersOwnSprites) {
    auto* own = new SpriteComponent("own");
    // A colour track already has a key at the start, so this one becomes the second, m_Keys[1],
    // and the loop below checks both.
    own->m_ColorTrack.SetKey(0.5f, Color(10, 20, 30, 200));
    auto* deeper = new SpriteComponent("deeper");
    m_Animation->InsertObject(own);
    m_Animation->InsertObject(deeper);
    // The probe has no colour track; it sits among the components to show that the call copes with
    // members that are not sprites.
    AnimObjLayer* top = AddLayer(m_Obj.Get(), "top", 0, {own, m_Glow});
    AddLayer(top, "child", 1, {deeper});
    top->SetSpriteKeyAlpha(0);
    for (const auto& k : own->m_ColorTrack.m_Keys) EXPECT_EQ(k.m_Value.A(), 0);
    EXPECT_EQ(own->m_ColorTrack.m_Keys[1].m_Value.R(), 10) << "only the alpha";
    EXPECT_EQ(deeper->m_ColorTrack.m_Keys[0].m_Value.A(), 255) << "child layers are not visited";
}

}  // namespace
