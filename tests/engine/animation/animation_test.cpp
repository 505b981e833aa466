// Animations and animation objects: inserting components, animations,
// layers and instances, the default animation and expanding or trimming
// an animation's length.

#include "engine/animation/particle_component.h"
#include "engine/animation/sound_component.h"
#include "engine/animation/sprite_component.h"
#include "engine/core/object/property.h"
#include "tests/engine/animation/anim_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::LogCapture;

// Lengthening keeps events and track keys at the same moment in seconds, so their normalized times
// shrink by old length over new length. Here the length goes from 1 to 2 and each time is halved.
// Trimming is the reverse: times grow by the same ratio, and whatever passes 1 is either capped or
// dropped.
TEST(Animations, ExpandAndTrimRescaleKeysAndEvents) {
    RefPtr<Animation> a(new Animation("walk"));
    auto* event = new SoundComponent("step");
    event->m_EventTime = 0.8f;
    a->InsertObject(event);
    auto* sprite = new SpriteComponent("body");
    // A track already has a key before this call, so the new one lands at index 1, which is the
    // index the checks below read.
    sprite->m_PositionTrack.SetKey(0.5f, {1, 1});
    auto* child = new SpriteComponent("arm");
    child->m_RotationTrack.SetKey(0.5f, 1);
    sprite->InsertObject(child, SpriteComponent::kFrontGroup);
    a->InsertObject(sprite);
    auto* particles = new ParticleComponent("dust");
    particles->m_AlphaTrack.SetKey(0.6f, 0);
    a->InsertObject(particles);
    // A component held twice (by the animation and by the sprite) is rescaled once.
    a->InsertObject(child);

    // The length is changed through the property first, the way a value typed as text would
    // arrive. The string is an amount to add, not the new length: "1.0" turns 1 into 2.
    ValueProperty* prop = Animation::StaticGetClass()->FindValueProperty("Expand/Trim Length");
    ASSERT_NE(prop, nullptr);
    ASSERT_TRUE(prop->SetValueString(a.Get(), "1.0"));
    EXPECT_EQ(a->m_Length, 2.0f);
    EXPECT_EQ(prop->GetValueString(a.Get()), "0.000") << "always reads 0";
    EXPECT_FLOAT_EQ(event->m_EventTime, 0.4f);
    EXPECT_FLOAT_EQ(sprite->m_PositionTrack.m_Keys[1].m_Time, 0.25f);
    // One halving gives 0.25. If the arm were rescaled once for each holder, its key would end at
    // 0.125.
    EXPECT_FLOAT_EQ(child->m_RotationTrack.m_Keys[1].m_Time, 0.25f) << "children are rescaled";
    EXPECT_FLOAT_EQ(particles->m_AlphaTrack.m_Keys[1].m_Time, 0.6f) << "particle keys stay in normalized time";

    // Trimming from 2 back to 1 doubles the times. The event goes from 0.6 to 1.2 and is held at
    // 1, while the sprite's keys 0.25, 0.5 and 0.6 become 0.5, 1 and 1.2, and the last is removed.
    // Events are therefore kept and track keys beyond the end are lost.
    event->m_EventTime = 0.6f;
    sprite->m_PositionTrack.SetKey(0.6f, {2, 2});
    sprite->m_PositionTrack.SetKey(0.5f, {3, 3});
    a->ExpandTrimLength(-1.0f);
    EXPECT_EQ(a->m_Length, 1.0f);
    EXPECT_EQ(event->m_EventTime, 1.0f) << "capped at 1";
    ASSERT_EQ(sprite->m_PositionTrack.m_Keys.size(), 3u) << "the key at 0.6 (1.2) is dropped";
    EXPECT_FLOAT_EQ(sprite->m_PositionTrack.m_Keys[2].m_Time, 1.0f) << "0.5 moves to 1";

    // With the length at 1, a change of -1 would leave nothing and -5 would go below zero, so both
    // are ignored just like 0. The key still at 0.5 shows that no rescaling took place either.
    a->ExpandTrimLength(0);
    a->ExpandTrimLength(-1.0f);
    a->ExpandTrimLength(-5.0f);
    EXPECT_EQ(a->m_Length, 1.0f) << "0, -L and less change nothing";
    EXPECT_FLOAT_EQ(sprite->m_PositionTrack.m_Keys[1].m_Time, 0.5f);
}

// InsertObject returns the group the component really went to, which can differ from the one
// requested: the sprite asks for the event group and gets the render group. A refused component
// yields VEK_GROUP_NONE.
TEST(Animations, ComponentsLandInTheirGroupsAndBelongToOneAnimation) {
    LogCapture log;
    RefPtr<Animation> a(new Animation("a")), b(new Animation("b"));
    auto* sprite = new SpriteComponent("s");
    EXPECT_EQ(a->InsertObject(sprite, Animation::kEventGroup), Animation::kRenderGroup);
    auto* sound = new SoundComponent("snd");
    EXPECT_EQ(a->InsertObject(sound), Animation::kEventGroup);
    auto* child = new SpriteComponent("child");
    sprite->InsertObject(child);
    EXPECT_EQ(child->GetOwnerAnimation(), a.Get()) << "through the holding sprite";

    // Both are refused, the sprite as a direct member of the first animation and the child as one
    // held through the sprite. Each refusal logs its own line, hence the count of 2.
    EXPECT_EQ(b->InsertObject(sprite), VEK_GROUP_NONE);
    EXPECT_EQ(b->InsertObject(child), VEK_GROUP_NONE);
    EXPECT_EQ(log.Count("Can not insert component into multiple animations"), 2);
    EXPECT_EQ(b->m_RenderComponents.Size(), 0u);
    EXPECT_EQ(a->InsertObject(child), Animation::kRenderGroup) << "its own animation takes it";
}

// The first animation added becomes the default without being asked for, and adding a second one
// does not replace it. A refused change leaves the old default in place.
TEST(AnimObjects, FirstAnimationBecomesTheDefaultAndDefaultsMustBeChildren) {
    LogCapture log;
    RefPtr<AnimObj> obj(new AnimObj("obj"));
    Animation* idle = VekTest::AddAnimation(obj.Get(), "idle");
    Animation* walk = VekTest::AddAnimation(obj.Get(), "walk");
    EXPECT_EQ(obj->GetDefaultAnimation(), idle);

    RefPtr<Animation> stranger(new Animation("stranger"));
    obj->SetDefaultAnimation(stranger.Get());
    EXPECT_TRUE(log.Contains("AnimObj - Can't set default anim (must be child anim)"));
    EXPECT_EQ(obj->GetDefaultAnimation(), idle);
    obj->SetDefaultAnimation(walk);
    EXPECT_EQ(obj->GetDefaultAnimation(), walk);
    // Null is accepted although it is no child. It clears the default, and the object does not
    // fall back to its first animation.
    obj->SetDefaultAnimation(nullptr);
    EXPECT_EQ(obj->GetDefaultAnimation(), nullptr);
}

// An ID of -1 asks for a free one. With 0, 1 and 3 taken the gap at 2 is filled first, and the
// next request gets 4. Uniqueness holds only for IDs handed out this way, since an explicit 3 is
// accepted a second time.
TEST(AnimObjects, LayersWithoutAnIdGetTheSmallestFreeOne) {
    LogCapture log;
    RefPtr<AnimObj> obj(new AnimObj("obj"));
    for (s32 id : {0, 1, 3}) VekTest::AddLayer(obj.Get(), "l" + std::to_string(id), id);
    AnimObjLayer* fresh = VekTest::AddLayer(obj.Get(), "fresh", -1);
    EXPECT_EQ(fresh->m_Id, 2);
    EXPECT_EQ(VekTest::AddLayer(obj.Get(), "next", -1)->m_Id, 4);
    EXPECT_EQ(VekTest::AddLayer(obj.Get(), "twin", 3)->m_Id, 3) << "a given ID is kept";

    RefPtr<AnimObj> full(new AnimObj("full"));
    // IDs 0 to 127 make 128 layers, which is the limit. The next insertion is refused whole, so
    // the size stays at 128, and the extra layer lives on through the test's own reference.
    for (s32 id = 0; id <= 127; ++id) VekTest::AddLayer(full.Get(), "l", id);
    RefPtr<AnimObjLayer> extra(new AnimObjLayer("extra"));
    EXPECT_EQ(full->InsertObject(extra.Get(), AnimObj::kLayersGroup), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("AnimObj: Maximum layers reached..."));
    EXPECT_EQ(full->m_Layers.Size(), 128u);
}

// An instance keeps a chain of nodes built from its current animation's components. Changing the
// animation, or a sprite inside it, must rebuild that chain in instances already inserted, without
// the instance being told by the caller.
TEST(AnimObjects, InstancesInsertedAreBoundAndRebuiltOnEveryChange) {
    LogCapture log;
    RefPtr<AnimObj> obj(new AnimObj("obj"));
    Animation* idle = VekTest::AddAnimation(obj.Get(), "idle");
    VekTest::AddProbe(idle, "a");
    auto* inst = new AnimObjInstance("inst");
    obj->InsertObject(inst, AnimObj::kInstancesGroup);
    EXPECT_EQ(inst->GetAnimObj(), obj.Get());
    EXPECT_EQ(VekTest::NodeNames(inst->GetNodes()), std::vector<std::string>{"a"});

    VekTest::AddProbe(idle, "b");
    EXPECT_EQ(VekTest::NodeNames(inst->GetNodes()), (std::vector<std::string>{"b", "a"})) << "rebuilt";
    auto* sprite = new SpriteComponent("s");
    idle->InsertObject(sprite, Animation::kRenderGroup, 1);
    sprite->InsertObject(new VekTest::ProbeComponent("child"));
    // Of the three members s, b and a, index 1 is the middle one, b. The reference keeps it alive
    // while it is taken out of the animation.
    RefPtr<Object> b(idle->m_RenderComponents.Members()[1]);
    idle->RemoveObject(b.Get());
    EXPECT_EQ(VekTest::NodeNames(inst->GetNodes()), (std::vector<std::string>{"s", "a"}));
    // The cast relies on the sprite's node being first in the chain, as the check just above
    // expects. The child was inserted without naming a group and is found among the back nodes.
    auto* s = static_cast<SpriteNode*>(inst->GetNodes());
    EXPECT_EQ(VekTest::NodeNames(s->m_Back), std::vector<std::string>{"child"}) << "the sprite's children rebuilt";

    RefPtr<AnimObj> other(new AnimObj("other"));
    RefPtr<AnimObjInstance> foreign(new AnimObjInstance("foreign"));
    // An instance bound beforehand keeps its binding: the insertion succeeds and only logs, so
    // membership in the group does not prove that the instance plays this object.
    foreign->SetAnimObj(other.Get());
    EXPECT_EQ(obj->InsertObject(foreign.Get(), AnimObj::kInstancesGroup), AnimObj::kInstancesGroup);
    EXPECT_TRUE(log.Contains("AnimObj::InsertObject -> Instance assigned to another AnimObj insreted"));
    EXPECT_EQ(foreign->GetAnimObj(), other.Get());
    // The instances hold the object: let them go first.
    obj->m_Instances.Clear(obj.Get(), AnimObj::kInstancesGroup);
}

}  // namespace
