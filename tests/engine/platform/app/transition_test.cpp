// Transitions: the slide and the fade, the hand-over to the target, input
// blocked for the scenes inside.

#include "engine/platform/app/transition.h"

#include "engine/core/root/root.h"
#include "engine/graphics/transforms.h"
#include "engine/platform/app/app.h"
#include "tests/engine/platform/app/shell_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Vek;

// A scene that records what it saw.
class Scene : public AppObject {
public:
    explicit Scene(const char* name) : AppObject(name) {}
    bool Update(VekTime dt) override {
        ++m_Updates;
        // Two separate flags, so a test can tell input blocked in every update from input blocked
        // in some.
        m_SawBlocked = m_SawBlocked || !Root::Get()->IsInputEnabled();
        m_SawUnblocked = m_SawUnblocked || Root::Get()->IsInputEnabled();
        return true;
    }
    bool Render(VekTime dt) override {
        ++m_Renders;
        // Row 3 of the matrix holds the translation, so this is the horizontal offset in force
        // while the scene draws.
        m_TranslationX = Graphics::GetTransform().m[3][0];
        m_HasClip = Graphics::GetClipRect(&m_Clip);
        return true;
    }
    int m_Updates = 0, m_Renders = 0;
    bool m_SawBlocked = false, m_SawUnblocked = false;
    f32 m_TranslationX = 0;
    bool m_HasClip = false;
    ClipRect m_Clip;
};

// Counts into the test, which outlives the transition.
class CountingFade : public FadeTransition {
public:
    explicit CountingFade(int* fadedOut) : FadeTransition("fade"), m_FadedOut(fadedOut) {}
    void OnFadedOut() override { ++*m_FadedOut; }
    int* m_FadedOut;
};

class Transitions : public VekTest::ShellFrame {
protected:
    void SetUp() override {
        ShellFrame::SetUp();
        m_App = new App("App");
        m_From = new Scene("from");
        m_To = new Scene("to");
    }
    void TearDown() override {
        // The application goes before the renderer is taken down.
        m_App = nullptr;
        ShellFrame::TearDown();
    }
    void Fill(Transition* t) {
        t->InsertObject(m_From.Get(), kTransitionFrom, 1);
        t->InsertObject(m_To.Get(), kTransitionTo, 1);
    }
    // The search is by name, and the pointer comparison then makes sure it found this very object
    // and not a namesake.
    bool InApp(Object* o, VekGroup group) const { return m_App->GetGroup(u32(group))->FindObject(o->GetName(), nullptr) == o; }
    // The alpha of the black fill the fade drew last.
    u32 FillAlpha() {
        // Taking the quads also clears them, so this can be asked once per render. The fill is the
        // last quad, drawn over the scene.
        std::vector<BasicVertex> quads = TakeQuads();
        EXPECT_GE(quads.size(), 4u);
        if (quads.size() < 4) return 0xFFFFFFFF;
        const BasicVertex& v = quads[quads.size() - 4];
        EXPECT_EQ(v.m_Color & 0x00FFFFFFu, 0u);
        EXPECT_EQ(quads[quads.size() - 2].m_X, 640.0f);
        return v.m_Color >> 24;
    }
    RefPtr<App> m_App;
    RefPtr<Scene> m_From, m_To;
};

TEST_F(Transitions, FadeGoesBlackCallsOnFadedOutOnceThenHandsTheSceneToTheApplication) {
    int fadedOut = 0;
    auto* fade = new CountingFade(&fadedOut);
    // Becomes null when the fade is destroyed, which shows that no reference to it is left.
    WeakPtr<Transition> watch(fade);
    Fill(fade);
    // Names where the old scene goes when the fade ends; without this it would be released.
    fade->m_FromDestination = m_App.Get();
    fade->m_FromDestinationGroup = kAppIdleLayers;
    m_App->InsertObject(fade, kAppActiveLayers, 0);

    struct Step {
        // The fade lasts 2 s with black at 1 s. The alpha is truncated: at 0.25 s, ease(0.5) =
        // 0.125 and 0.125 x 255 = 31.875 gives 31. At 1.0 s the screen is fully black and the new
        // scene is already the one drawn.
        f32 m_Time;
        int m_FadedOut;
        u32 m_Alpha;
        const Scene* m_Drawn;
    };
    // ease(2 t / 1) x 255 while fading out, (1 - ease(2 (t - 1))) x 255 while fading in.
    const Step steps[] = {
        {0.25f, 0, 31, m_From.Get()},  {0.5f, 0, 127, m_From.Get()}, {0.75f, 0, 223, m_From.Get()},
        {1.0f, 1, 255, m_To.Get()},    {1.25f, 1, 223, m_To.Get()},  {1.5f, 1, 127, m_To.Get()},
        {1.75f, 1, 31, m_To.Get()},
    };
    for (const Step& s : steps) {
        int fromRenders = m_From->m_Renders, toRenders = m_To->m_Renders;
        fade->Update(0.25f);
        fade->Render(0.25f);
        EXPECT_EQ(fade->GetTime(), s.m_Time);
        EXPECT_EQ(fadedOut, s.m_FadedOut) << s.m_Time;
        EXPECT_EQ(FillAlpha(), s.m_Alpha) << s.m_Time;
        EXPECT_EQ(m_From->m_Renders - fromRenders, s.m_Drawn == m_From.Get() ? 1 : 0) << s.m_Time;
        EXPECT_EQ(m_To->m_Renders - toRenders, s.m_Drawn == m_To.Get() ? 1 : 0) << s.m_Time;
        // The block applies while the scenes inside update; outside the fade's update, input is
        // enabled again.
        EXPECT_TRUE(Root::Get()->IsInputEnabled());
    }
    // The old scene stops at the fade-out time; the new one runs throughout.
    EXPECT_EQ(m_From->m_Updates, 3);
    EXPECT_EQ(m_To->m_Updates, 7);
    EXPECT_TRUE(m_From->m_SawBlocked && m_To->m_SawBlocked);
    EXPECT_FALSE(m_From->m_SawUnblocked || m_To->m_SawUnblocked);
    EXPECT_FALSE(InApp(m_To.Get(), kAppActiveLayers));

    // The update that reaches 2.0 s hands over, through the application's frame.
    m_App->Update(0.25f);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_TRUE(InApp(m_To.Get(), kAppActiveLayers));
    EXPECT_TRUE(InApp(m_From.Get(), kAppIdleLayers));
    EXPECT_EQ(m_App->m_ActiveLayers.Size(), 1u);
    // A single parent means the transition no longer counts as one.
    EXPECT_EQ(m_To->GetParentCount(), 1);
    EXPECT_EQ(m_From->GetParentCount(), 1);
}

// A step of 5 s crosses both the black point and the end of the 2 s fade. The callback still has
// to come, once, before the scenes are handed over.
TEST_F(Transitions, OneStepPastTheDurationFinishesAtOnce) {
    int fadedOut = 0;
    auto* fade = new CountingFade(&fadedOut);
    WeakPtr<Transition> watch(fade);
    Fill(fade);
    m_App->InsertObject(fade, kAppActiveLayers, 0);
    WeakPtr<Scene> from(m_From.Get());
    // Drops the test's own reference, so the old scene lives on only through the transition.
    m_From = nullptr;
    m_App->Update(5.0f);
    EXPECT_EQ(fadedOut, 1);
    EXPECT_EQ(watch.Get(), nullptr);
    // Without a destination the old scene is released.
    EXPECT_EQ(from.Get(), nullptr);
    EXPECT_TRUE(InApp(m_To.Get(), kAppActiveLayers));
}

// Positions follow from the 640 wide screen: the new scene sits at (e - 1) x 640 and the old one
// at e x 640. With e = 0.125 that is -560 and 80, so the two stay edge to edge. The steps stop at
// 1.5 of 2 s, before the hand-over, which would need a target.
TEST_F(Transitions, SlideBringsTheNewSceneInFromTheLeftAndTheOldOneOutToTheRight) {
    RefPtr<Transition> slide(new Transition("slide", 2.0f));
    Fill(slide.Get());
    const GfxMatrix before = Graphics::GetTransform();
    struct Case {
        f32 m_Step;
        f32 m_ToX, m_FromX;
    } cases[] = {
        // e = ease(2 t / d): 0.125 at a quarter, 0.5 at half, 0.875 at three quarters.
        {0.5f, -560, 80},
        {0.5f, -320, 320},
        {0.5f, -80, 560},
    };
    for (const Case& c : cases) {
        slide->Update(c.m_Step);
        slide->Render(c.m_Step);
        EXPECT_EQ(m_To->m_TranslationX, before.m[3][0] + c.m_ToX) << slide->GetTime();
        EXPECT_EQ(m_From->m_TranslationX, before.m[3][0] + c.m_FromX) << slide->GetTime();
        for (const Scene* s : {m_To.Get(), m_From.Get()}) {
            EXPECT_TRUE(s->m_HasClip);
            EXPECT_EQ(s->m_Clip.m_Right, 640.0f);
            EXPECT_EQ(s->m_Clip.m_Bottom, 360.0f);
        }
        // Rendering has to put the transform back exactly, byte for byte, or later drawing would
        // be shifted.
        const GfxMatrix after = Graphics::GetTransform();
        EXPECT_EQ(std::memcmp(&after, &before, sizeof(GfxMatrix)), 0);
    }
}

TEST_F(Transitions, TargetIsTheNearestApplicationOrAppObjectOrFirstParent) {
    // Below a layer of the application: the application receives the scene.
    RefPtr<AppObject> layer(new Scene("layer"));
    // The scene gets a child group here so that the slide can be inserted below it, two levels
    // under the application.
    layer->SetGroupCount(1);
    StdListDynGroup<AppObject> group;
    layer->SetGroup(0, &group);
    m_App->InsertObject(layer.Get(), kAppActiveLayers, 0);
    auto* slide = new Transition("slide", 1.0f);
    Fill(slide);
    layer->InsertObject(slide, 0, 0);
    slide->Update(1.0f);
    EXPECT_TRUE(InApp(m_To.Get(), kAppActiveLayers));
    // Takes the scene out of the application again, so the second half starts with it free.
    m_App->RemoveObject(m_To.Get());

    // Straight in the root: the root receives it.
    Root* root = Root::Get();
    auto* inRoot = new Transition("slide", 1.0f);
    inRoot->InsertObject(m_To.Get(), kTransitionTo, 1);
    root->InsertObject(inRoot, kRootUpdate, 0);
    // Running past the 1 s duration finishes the slide, which also removes itself from the root.
    inRoot->Update(1.5f);
    EXPECT_EQ(root->FindObject("to", nullptr, kRootUpdate), m_To.Get());
    EXPECT_EQ(root->FindObject("slide", nullptr, kRootUpdate), nullptr);
    // The root outlives this test, so the scene must not stay in its update group.
    root->RemoveObject(m_To.Get(), kRootUpdate);
}

TEST_F(Transitions, WithoutATargetTheNewSceneStaysInside) {
    VekTest::LogCapture log;
    // Nothing holds this transition as a parent, so the test owns it and can still look inside
    // after the end.
    RefPtr<Transition> slide(new Transition("lonely", 1.0f));
    Fill(slide.Get());
    slide->Update(2.0f);
    EXPECT_TRUE(log.Contains("VEK::Transition::Update -> Can not find object to insert TRANS_TO children..."));
    EXPECT_EQ(slide->FindObject("to", nullptr, kTransitionTo), m_To.Get());
    // The old scene leaves even when the new one has nowhere to go.
    EXPECT_EQ(slide->FindObject("from"), nullptr);
}

}  // namespace
