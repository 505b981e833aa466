// Animation instances: time, loop modes and events, switching and
// cross-fading animations, switching layers and the fades of render nodes.

#include "engine/core/object/property.h"
#include "tests/engine/animation/anim_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Vek;
using VekTest::FadeStates;
using VekTest::NodeNames;
using VekTest::ProbeComponent;
using VekTest::ProbeEvent;
using Names = std::vector<std::string>;

// Binds one instance to an object with two empty animations; idle, added first, becomes the
// current one. Probes added later need RebuildNodes or a switch of animation before they appear in
// the node list. A test may call SetUp again for a fresh object and instance, but m_Fired keeps
// its entries.
class AnimInstances : public ::testing::Test {
protected:
    void SetUp() override {
        m_Obj = new AnimObj("obj");
        m_Idle = VekTest::AddAnimation(m_Obj.Get(), "idle");
        m_Walk = VekTest::AddAnimation(m_Obj.Get(), "walk");
        m_Inst = new AnimObjInstance("inst");
        m_Inst->SetAnimObj(m_Obj.Get());
    }
    ProbeEvent* AddEvent(Animation* a, const VekString& name, f32 time) {
        auto* e = new ProbeEvent(name, time, &m_Fired);
        a->InsertObject(e, Animation::kEventGroup, 1);
        return e;
    }
    // Runs separate updates of dt seconds, so fades and events are evaluated at every step, and
    // drops the answers of Update.
    void Step(f32 dt, int times = 1) {
        for (int i = 0; i < times; ++i) m_Inst->Update(dt);
    }

    RefPtr<AnimObj> m_Obj;
    Animation* m_Idle = nullptr;
    Animation* m_Walk = nullptr;
    RefPtr<AnimObjInstance> m_Inst;
    std::vector<std::string> m_Fired;
};

// Records the events its children send.
class Listener : public DynGroupHelper<Object> {
public:
    // Registers m_Children as group 0, so an instance inserted there has the listener as its
    // parent and sends its events to it.
    Listener() : DynGroupHelper<Object>("listener") {
        SetGroupCount(1);
        SetGroup(0, &m_Children);
    }
    // The sender is the animation that finished, not the instance. The answer travels back to
    // become the result of the instance's Update.
    bool OnEvent(Event& event) override {
        if (event.Is(kAnimFinishedEvent)) m_Finished.push_back(VekCast<Animation>(event.m_Sender));
        return m_Answer;
    }
    StdListDynGroup<AnimObjInstance> m_Children;
    std::vector<Animation*> m_Finished;
    bool m_Answer = true;
};

TEST_F(AnimInstances, StartUnboundNotPlayingAndTakeTheObjectsDefaults) {
    RefPtr<AnimObjInstance> fresh(new AnimObjInstance);
    EXPECT_EQ(fresh->GetName(), "unnamed");
    EXPECT_FALSE(fresh->m_Playing);
    EXPECT_EQ(fresh->m_LoopMode, AnimObjInstance::kLoop) << "set before the first update";
    EXPECT_EQ(fresh->m_Color, Color(0xFFFFFFFFu));
    fresh->Update(0.5f);
    EXPECT_EQ(fresh->m_Time, 0.0f);

    EXPECT_EQ(m_Inst->GetCurrentAnimation(), m_Idle);
    EXPECT_EQ(m_Inst->m_Time, 0.0f);
    // This instance has a current animation, unlike the one above, so the time stands still purely
    // because Play was not called.
    Step(0.5f);
    EXPECT_EQ(m_Inst->m_Time, 0.0f) << "not playing until Play";
}

TEST_F(AnimInstances, LoopModesAtTheEndOfAPass) {
    struct Case {
        u8 m_Mode;
        f32 m_Time;
        bool m_Playing;
        bool m_Notified;
    };
    // Every case goes from 0.95 by 0.1 to 1.05, past the end at 1. Mode 0 wraps to 0.05, modes 1
    // and 3 stop at 1, mode 2 stops back at 0, and 7, which is none of these modes, simply runs on
    // to 1.05.
    const Case cases[] = {
        {0, 0.05f, true, false},
        {1, 1.0f, false, false},
        {2, 0.0f, false, false},
        {3, 1.0f, false, true},
        {7, 1.05f, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        RefPtr<Listener> parent(new Listener);
        parent->InsertObject(m_Inst.Get(), 0);
        // Added before "late" although its time is later: the expected log has "end" first, so
        // events fire in the order of insertion, not of time.
        AddEvent(m_Idle, "end", 1.0f);
        AddEvent(m_Idle, "late", 0.97f);
        AddEvent(m_Idle, "after wrap", 0.03f);
        auto* probe = VekTest::AddProbe(m_Idle, "p");
        // The probe was added after the instance was bound; without the rebuild there would be no
        // node for m_Nodes to point at below.
        m_Inst->RebuildNodes();
        m_Inst->m_Time = 0.95f;
        m_Inst->Play(c.m_Mode);
        // Half faded in at speed 1, the node drops to 0.4 in an update of 0.1 s if its fade is
        // advanced, and stays at 0.5 if not.
        m_Inst->m_Nodes->m_FadeState = 0.5f;
        m_Inst->m_Nodes->m_FadeSpeed = 1.0f;

        EXPECT_TRUE(m_Inst->Update(0.1f));
        EXPECT_NEAR(m_Inst->m_Time, c.m_Time, 1e-6f) << int(c.m_Mode);
        EXPECT_EQ(m_Inst->m_Playing, c.m_Playing) << int(c.m_Mode);
        EXPECT_EQ(m_Fired, (Names{"end", "late"})) << int(c.m_Mode) << ": (0.95, 1.05] before the wrap";
        EXPECT_EQ(parent->m_Finished.size(), c.m_Notified ? 1u : 0u) << int(c.m_Mode);
        if (c.m_Notified) {
            EXPECT_EQ(parent->m_Finished[0], m_Idle);
        }
        EXPECT_FLOAT_EQ(m_Inst->m_Nodes->m_FadeState, c.m_Notified ? 0.5f : 0.4f)
            << int(c.m_Mode) << ": the finishing update leaves the nodes";
        (void)probe;
        // m_Inst outlives this pass's listener until the next SetUp, so it is unlinked while the
        // listener still exists.
        parent->m_Children.Clear(parent.Get(), 0);
        m_Fired.clear();
    }

    // A parent that refuses the event makes the update answer false.
    SetUp();
    RefPtr<Listener> parent(new Listener);
    parent->m_Answer = false;
    parent->InsertObject(m_Inst.Get(), 0);
    m_Inst->m_Time = 0.95f;
    // Needs the notifying mode, since the others send no finished event that the parent could
    // refuse.
    m_Inst->Play(AnimObjInstance::kPlayOnceNotify);
    EXPECT_FALSE(m_Inst->Update(0.1f));
    parent->m_Children.Clear(parent.Get(), 0);
}

TEST_F(AnimInstances, EventsFireOncePerPass) {
    AddEvent(m_Idle, "zero", 0.0f);
    AddEvent(m_Idle, "a", 0.25f);
    AddEvent(m_Idle, "b", 0.5f);
    AddEvent(m_Idle, "one", 1.0f);
    ProbeEvent* faced = AddEvent(m_Idle, "faced", 0.5f);
    // The instance faces direction 0, outside the window 3 to 3, so this event must stay out of
    // the log even though "b" fires at the same time.
    faced->m_StartDir = faced->m_LastDir = 3;
    m_Inst->Play(AnimObjInstance::kLoop);
    // Steps of 0.125 are exact in binary, so the time lands precisely on 0.25 and 0.5. An update
    // covers the times after its start up to and including its end, so an event on a boundary
    // fires once, not in both neighbouring steps.
    Step(0.125f, 4);
    EXPECT_EQ(m_Fired, (Names{"a", "b"}));
    Step(0.125f, 4);
    EXPECT_EQ(m_Fired, (Names{"a", "b", "one"})) << "an event at 1 fires in the update reaching 1";
    Step(0.125f, 8);
    EXPECT_EQ(m_Fired, (Names{"a", "b", "one", "a", "b", "one"})) << "never the event at 0";
    m_Fired.clear();
    m_Inst->Play(AnimObjInstance::kPlayOnceHold);
    m_Inst->m_Time = 0;
    // Eight steps reach the end; the other 22 leave the time at 1, right on the event "one", and
    // must not fire it again.
    Step(0.125f, 30);
    EXPECT_EQ(m_Fired, (Names{"a", "b", "one"})) << "a held animation fires no more";

    // Playback speed scales the advance; the length divides it.
    m_Inst->m_Time = 0;
    m_Inst->Play(AnimObjInstance::kLoop);
    m_Inst->m_PlaybackSpeed = 2;
    Step(0.1f);
    EXPECT_FLOAT_EQ(m_Inst->m_Time, 0.2f);
    m_Idle->m_Length = 4;
    // m_Time is a fraction of the length, not seconds: 0.2 s x 2 / 4 adds 0.1 to the 0.2 reached
    // before.
    Step(0.2f);
    EXPECT_FLOAT_EQ(m_Inst->m_Time, 0.3f);
    m_Inst->m_PlaybackSpeed = 0;
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_Inst->m_Time, 0.3f);
    EXPECT_TRUE(m_Inst->m_Playing);
}

TEST_F(AnimInstances, SwitchingAtOnceAndByName) {
    // Only walk has a component, so the node list shows which animation it was built from.
    VekTest::AddProbe(m_Walk, "w");
    m_Inst->m_Time = 0.5f;
    m_Inst->SetAnimation(m_Idle, false, 1.0f);
    EXPECT_EQ(m_Inst->m_Time, 0.5f) << "the current animation: nothing";

    // A blend time of 0 switches at once: the time restarts and no previous animation is kept.
    EXPECT_TRUE(m_Inst->PlayAnimationByName("walk", false, 0));
    EXPECT_EQ(m_Inst->GetCurrentAnimation(), m_Walk);
    EXPECT_EQ(m_Inst->m_Time, 0.0f);
    EXPECT_EQ(m_Inst->GetPreviousAnimation(), nullptr);
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()), Names{"w"});
    EXPECT_FALSE(m_Inst->PlayAnimationByName("run", false, 0.5f));
    EXPECT_EQ(m_Inst->GetCurrentAnimation(), m_Walk);

    RefPtr<AnimObjInstance> unbound(new AnimObjInstance("unbound"));
    EXPECT_FALSE(unbound->PlayAnimationByName("walk", false, 0));

    m_Inst->SetAnimationImmediate(nullptr);
    EXPECT_EQ(m_Inst->GetNodes(), nullptr);
    m_Inst->SetAnimation(m_Idle, false, 0.5f);
    EXPECT_EQ(m_Inst->GetPreviousAnimation(), nullptr) << "from no animation: at once";
}

TEST_F(AnimInstances, BuildersOrderTheirNodes) {
    for (const char* n : {"a", "b", "c"}) VekTest::AddProbe(m_Idle, n);
    for (const char* n : {"x", "b", "y"}) VekTest::AddProbe(m_Walk, n);
    // A rebuild lists the components last to first. The cross-fade below keeps that list and
    // appends the new components in their own order, with the old nodes starting at -1 (fading
    // out) and the new ones at 1 (fading in).
    m_Inst->RebuildNodes();
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()), (Names{"c", "b", "a"}));

    m_Inst->SetAnimation(m_Walk, false, 0.5f);
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()), (Names{"c", "b", "a", "x", "b", "y"}));
    EXPECT_EQ(FadeStates(m_Inst->GetNodes()), (std::vector<f32>{-1, -1, -1, 1, 1, 1}));

    // By name: the old "b" hands over to the new "b".
    SetUp();
    for (const char* n : {"a", "b", "c"}) VekTest::AddProbe(m_Idle, n);
    for (const char* n : {"x", "b", "y"}) VekTest::AddProbe(m_Walk, n);
    m_Inst->RebuildNodes();
    // Matching merges both lists last to first, c b a with y b x, around the shared name. Ahead of
    // "b" come the old c and the new y, behind it the old a and the new x. The matched node starts
    // at 0, fully shown, because it does not fade.
    m_Inst->SetAnimation(m_Walk, true, 0.5f);
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()), (Names{"c", "y", "b", "a", "x"}));
    EXPECT_EQ(FadeStates(m_Inst->GetNodes()), (std::vector<f32>{-1, 1, 0, -1, 1}));
    // The third node draws for the new component and keeps the old one in m_MatchedOld, so a
    // drawing can tell that it replaces another.
    const RenderNode* b = m_Inst->GetNodes()->m_Next->m_Next;
    EXPECT_EQ(b->m_Component.Get(), m_Walk->RenderComponents()[1]);
    EXPECT_EQ(b->m_MatchedOld.Get(), m_Idle->RenderComponents()[1]);
}

TEST_F(AnimInstances, HalfSecondCrossFadeFadesNodesAndReleasesThePreviousAnimation) {
    ProbeComponent* old = VekTest::AddProbe(m_Idle, "old");
    ProbeComponent* fresh = VekTest::AddProbe(m_Walk, "fresh");
    m_Inst->RebuildNodes();
    m_Inst->Play(AnimObjInstance::kLoop);
    Step(0.25f);
    m_Inst->SetAnimation(m_Walk, false, 0.5f);
    EXPECT_EQ(m_Inst->GetPreviousAnimation(), m_Idle);
    EXPECT_EQ(m_Inst->m_PreviousTime, 0.25f);
    EXPECT_EQ(m_Inst->m_Time, 0.0f);
    EXPECT_EQ(m_Inst->GetEasedBlend(), 0.0f);

    // A blend of 0.5 s gives the nodes a fade speed of 2, so 0.125 s moves them by 0.25. The
    // linear blend is 0.25 as well, and easing turns it into 2 x 0.25 x 0.25 = 0.125; at 0.75 it
    // gives 1 - 2 x 0.25 x 0.25 = 0.875.
    Step(0.125f);
    EXPECT_EQ(FadeStates(m_Inst->GetNodes()), (std::vector<f32>{-0.75f, 0.75f}));
    EXPECT_FLOAT_EQ(m_Inst->m_PreviousTime, 0.375f) << "the outgoing animation plays on";
    EXPECT_FLOAT_EQ(m_Inst->GetEasedBlend(), 0.125f) << "quadratic ease in";
    Step(0.125f);
    EXPECT_FLOAT_EQ(m_Inst->GetEasedBlend(), 0.5f);
    Step(0.125f);
    EXPECT_FLOAT_EQ(m_Inst->GetEasedBlend(), 0.875f) << "and out";
    EXPECT_EQ(m_Inst->GetPreviousAnimation(), m_Idle);
    Step(0.125f);
    EXPECT_EQ(m_Inst->GetPreviousAnimation(), nullptr);
    EXPECT_EQ(m_Inst->GetEasedBlend(), 1.0f);
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()), Names{"fresh"}) << "the outgoing node ended";
    EXPECT_EQ(FadeStates(m_Inst->GetNodes()), std::vector<f32>{0});
    (void)old;
    (void)fresh;

    // Paused, the nodes finish their fades but the blend stands still.
    m_Inst->SetAnimation(m_Idle, false, 0.5f);
    m_Inst->m_Playing = false;
    // One step covers the whole fade, 2 x 0.5 = 1, so the node of walk ends while walk itself
    // remains the previous animation.
    Step(0.5f);
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()), Names{"old"});
    EXPECT_EQ(m_Inst->m_Blend, 0.0f);
    EXPECT_EQ(m_Inst->GetPreviousAnimation(), m_Walk);
}

TEST_F(AnimInstances, SwitchingLayersFadesOrRebuildsTheNodes) {
    ProbeComponent* shown = VekTest::AddProbe(m_Idle, "shown");
    ProbeComponent* glow = VekTest::AddProbe(m_Idle, "glow");
    ProbeComponent* plain = VekTest::AddProbe(m_Idle, "plain");
    VekTest::AddLayer(m_Obj.Get(), "glow", 5, {glow});
    m_Inst->RebuildNodes();
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()), (Names{"plain", "shown"}));

    // The last argument is the fade speed per second: at 4 the new node goes from 1 to 0.5 in
    // 0.125 s and is fully shown after 0.25 s.
    m_Inst->SetLayerEnabled(5, true, 4);
    EXPECT_TRUE(m_Inst->IsLayerEnabled(5));
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()), (Names{"plain", "glow", "shown"})) << "inserted in place";
    EXPECT_EQ(FadeStates(m_Inst->GetNodes()), (std::vector<f32>{0, 1, 0}));
    Step(0.125f);
    EXPECT_FLOAT_EQ(m_Inst->GetNodes()->m_Next->m_FadeState, 0.5f);
    Step(0.125f);
    EXPECT_EQ(FadeStates(m_Inst->GetNodes()), (std::vector<f32>{0, 0, 0})) << "shown after 0.25 s";

    m_Inst->SetLayerEnabled(5, true, 0);
    EXPECT_EQ(FadeStates(m_Inst->GetNodes()), (std::vector<f32>{0, 0, 0})) << "already on: nothing";
    m_Inst->SetLayerEnabled(5, false, 4);
    EXPECT_EQ(FadeStates(m_Inst->GetNodes()), (std::vector<f32>{0, -1, 0}));
    Step(0.125f);
    // Switched on again while fading out: it fades back in from where it is.
    m_Inst->SetLayerEnabled(5 + 256, true, 4);
    EXPECT_FLOAT_EQ(m_Inst->GetNodes()->m_Next->m_FadeState, 0.5f);
    m_Inst->SetLayerEnabled(5, false, 0);
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()), (Names{"plain", "shown"})) << "value 0 rebuilds";

    // Numbers 128-255 address no bit: on still re-evaluates, off does nothing.
    m_Inst->GetNodes()->m_FadeState = 0.5f;
    m_Inst->SetLayerEnabled(200, false, 0);
    EXPECT_EQ(m_Inst->GetNodes()->m_FadeState, 0.5f);
    m_Inst->SetLayerEnabled(200, true, 0);
    EXPECT_FALSE(m_Inst->IsLayerEnabled(200));
    EXPECT_EQ(m_Inst->GetNodes()->m_FadeState, 0.0f) << "rebuilt";
    (void)shown;
    (void)plain;
}

TEST_F(AnimInstances, DirectionsSelectComponents) {
    VekTest::AddProbe(m_Idle, "window", 2, 5);
    // Both ends of the window belong to it: 2 and 5 show the probe, 1 and 6 do not.
    for (u16 dir : {0, 1, 2, 5, 6}) {
        m_Inst->SetDirection(dir);
        EXPECT_EQ(NodeNames(m_Inst->GetNodes()).size(), dir >= 2 && dir <= 5 ? 1u : 0u) << dir;
    }
    ValueProperty* prop = AnimObjInstance::StaticGetClass()->FindValueProperty("Cur. Dir");
    // The loop ended at direction 6 with no nodes, so finding one now shows that setting the
    // property refreshes the list too.
    ASSERT_TRUE(prop->SetValueString(m_Inst.Get(), "3"));
    EXPECT_EQ(NodeNames(m_Inst->GetNodes()).size(), 1u);
}

// The sign of the state tells the kind of fade. Positive falls to 0 while fading in, with strength
// 1 - state; 0 is fully shown; negative rises to 0 while fading out, with strength -state, and the
// node is deleted on arrival.
TEST(RenderNodes, FadeStatesAndTheirSpeeds) {
    RefPtr<ProbeComponent> c(new ProbeComponent("c"));
    RenderNode* list = c->CreateNode(0, {}, nullptr, 1, 2, nullptr);
    EXPECT_FLOAT_EQ(list->Strength(), 0.0f);
    list = UpdateRenderNodes(list, 0.25f, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(list->m_FadeState, 0.5f);
    EXPECT_FLOAT_EQ(list->Strength(), 0.5f);
    // 0.3 s at speed 2 would take 0.6 from the remaining 0.5; the state must stop at 0, since a
    // negative value would mean fading out.
    list = UpdateRenderNodes(list, 0.3f, 0, 0, 0, 1);
    EXPECT_EQ(list->m_FadeState, 0.0f) << "fully shown after 0.5 s";

    c->StartFadeOut(list, 4);
    EXPECT_EQ(list->m_FadeState, -1.0f);
    list = UpdateRenderNodes(list, 0.125f, 0, 0, 0, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->Strength(), 0.5f);
    // The update may delete the head of the list, so callers must go on with the pointer it
    // returns.
    list = UpdateRenderNodes(list, 0.125f, 0, 0, 0, 1);
    EXPECT_EQ(list, nullptr) << "deleted by the update that reaches 0";
    EXPECT_EQ(c->GetRefCount(), 1) << "the node's reference went with it";

    // Three quarters shown while fading in: the same strength fading out, and back.
    RenderNode* n = c->CreateNode(0, {}, nullptr, 0.25f, 1, nullptr);
    // Moving the window to direction 1 makes the component inactive for direction 0, so Reevaluate
    // turns the node round. State 0.25 has strength 0.75 and becomes -0.75; facing 1 again brings
    // it back to 0.25.
    c->m_StartDir = c->m_LastDir = 1;
    c->Reevaluate(n, 0, {}, 3);
    EXPECT_FLOAT_EQ(n->m_FadeState, -0.75f);
    EXPECT_EQ(n->m_FadeSpeed, 3.0f);
    c->Reevaluate(n, 0, {}, 5);
    EXPECT_FLOAT_EQ(n->m_FadeState, -0.75f) << "a fade-out goes on";
    c->Reevaluate(n, 1, {}, 2);
    EXPECT_FLOAT_EQ(n->m_FadeState, 0.25f);
    EXPECT_EQ(n->m_FadeSpeed, 2.0f);
    c->Reevaluate(n, 1, {}, 7);
    EXPECT_EQ(n->m_FadeSpeed, 2.0f) << "a shown or fading-in node is left alone";
    DeleteRenderNodes(n);
    EXPECT_EQ(n, nullptr);

    // A node that has not begun to show ends when it fades out, rather than
    // turning into a shown node.
    RenderNode* unseen = c->CreateNode(1, {}, nullptr, 1, 2, nullptr);
    // Strength 0 would convert to state 0, which means fully shown. The fade-out therefore starts
    // from a tiny negative state, and the first update ends it.
    c->StartFadeOut(unseen, 2);
    EXPECT_LT(unseen->m_FadeState, 0);
    EXPECT_LT(unseen->Strength(), 1e-30f);
    EXPECT_EQ(UpdateRenderNodes(unseen, 0.01f, 1, 0, 0, 1), nullptr);
}

}  // namespace
