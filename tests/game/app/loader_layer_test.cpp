// The game's loading screen: its completion, fade-out and removal, the game
// tip it picks, the game drawer it brings, the release of resource lists;
// and the frame presenter held around long steps.

#include "game/app/kry_loader_layer.h"

#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/bogus_frame_renderer.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "tests/game/app/game_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

struct CountingTask : Vek::ITask {
    bool Execute() override { return true; }
};

// What the layer told its target.
struct Target : Vek::Object {
    Target() : Vek::Object("target") {}
    bool OnEvent(Vek::Event& event) override {
        if (event.Is(KryLoaderLayer::LoadingFinished)) {
            ++m_Finished;
            m_Sender = event.m_Sender;
        }
        return true;
    }
    int m_Finished = 0;
    Vek::Object* m_Sender = nullptr;
};

class LoaderLayerTest : public KryTest::GameTest {
protected:
    // A layer in the application with one task, its worker run to the end.
    KryLoaderLayer* StartLayer(Vek::Object* target) {
        auto* layer = new KryLoaderLayer(target, nullptr);
        layer->AddTask(new CountingTask);
        layer->Start();
        m_App->InsertObject(layer, VEK_GROUP_DEFAULT, 0);
        layer->Join();
        return layer;
    }
};

TEST_F(LoaderLayerTest, TellsItsTargetOnceThenFadesOutOverEightTenthsAndGoes) {
    Vek::RefPtr<Target> target(new Target);
    KryLoaderLayer* layer = StartLayer(target.Get());
    Vek::WeakPtr<Vek::Object> watch(layer);
    EXPECT_EQ(KryLoaderLayer::Get(), layer);
    EXPECT_FLOAT_EQ(layer->m_FadeOut, 2.0f);
    Frame(0.1f);
    EXPECT_EQ(target->m_Finished, 1);
    EXPECT_EQ(target->m_Sender, layer);
    EXPECT_FLOAT_EQ(layer->m_FadeOut, 1.0f);
    Frame(0.4f);
    EXPECT_FLOAT_EQ(layer->m_FadeOut, 0.5f);
    EXPECT_EQ(target->m_Finished, 1) << "told once";
    Frame(0.39f);
    ASSERT_TRUE(watch.Get());
    Frame(0.02f);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(KryLoaderLayer::Get(), nullptr);
}

TEST_F(LoaderLayerTest, ATargetGoneWhileLoadingHearsNothingAndTheLayerStillGoes) {
    Vek::RefPtr<Target> target(new Target);
    KryLoaderLayer* layer = StartLayer(target.Get());
    Vek::WeakPtr<Vek::Object> watch(layer);
    target = nullptr;
    for (int frame = 0; frame < 10 && watch.Get(); ++frame) Frame(0.1f);
    EXPECT_EQ(watch.Get(), nullptr);
}

// "game_tip_total" gives the number of tips: one is always tip 0, five a
// draw of the shared generator, made once; without it none is chosen and
// the choice is tried again every frame.
TEST_F(LoaderLayerTest, TheGameTipIsChosenOnceFromTheTipCount) {
    Vek::RefPtr<Target> target(new Target);
    auto* layer = new KryLoaderLayer(target.Get(), nullptr);
    m_App->InsertObject(layer, VEK_GROUP_DEFAULT, 0);
    layer->AddTask(new CountingTask);
    Frame();
    EXPECT_EQ(layer->m_TipIndex, -1);
    EXPECT_EQ(KryvaneGameBase::GetGameTipCount(), -1);
    AddStrings("game_tip_total = \"1\"\n");
    Frame();
    EXPECT_EQ(layer->m_TipIndex, 0);
    AddStrings("game_tip_total = \"5\"\n");
    layer->m_TipIndex = -1;
    Vek::GetRandomEngine().Seed(7);
    Vek::RandomEngine same;
    same.Seed(7);
    Frame();
    EXPECT_EQ(layer->m_TipIndex, s32(same.NextBelow(5)));
    const s32 chosen = layer->m_TipIndex;
    Frame();
    EXPECT_EQ(layer->m_TipIndex, chosen);
    EXPECT_FLOAT_EQ(layer->m_FadeIn, 0.4f) << "four frames of 0.05 s, in at 2 per second";
    m_App->RemoveObject(layer);

    AddStrings(
        "game_tip_total = \"x\"\ngame_tip_007 = \"Seven\"\ngame_tip_007_pad = \"Seven, pad\"\n"
        "game_tip_012 = \"Twelve\"\n");
    EXPECT_EQ(KryvaneGameBase::GetGameTipCount(), 0);
    EXPECT_EQ(KryvaneGameBase::GetGameTipText(7, true), "Seven, pad");
    EXPECT_EQ(KryvaneGameBase::GetGameTipText(7, false), "Seven");
    EXPECT_EQ(KryvaneGameBase::GetGameTipText(12, true), "Twelve");
}

// Without a game drawer the layer brings one and makes it current; when it
// goes, the GUI never keeps a drawer that went with it.
TEST_F(LoaderLayerTest, TheLayerBringsTheGameDrawerWhenThereIsNone) {
    ASSERT_EQ(KryGUIDrawerBase::s_Instance, nullptr);
    {
        Vek::RefPtr<KryLoaderLayer> layer(new KryLoaderLayer(nullptr, nullptr));
        KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance;
        ASSERT_TRUE(drawer);
        EXPECT_EQ(layer->m_OwnDrawer, drawer);
        EXPECT_EQ(Vek::IGUIDrawer::GetCurrentIfSet(), drawer);
        EXPECT_TRUE(drawer->IsRegistered());
        // A second layer leaves it alone.
        Vek::RefPtr<KryLoaderLayer> second(new KryLoaderLayer(nullptr, nullptr));
        EXPECT_EQ(second->m_OwnDrawer, nullptr);
    }
    EXPECT_EQ(KryGUIDrawerBase::s_Instance, nullptr);
    EXPECT_EQ(Vek::IGUIDrawer::GetCurrentIfSet(), nullptr) << "the launcher's drawer, none in this test";
}

// Made without it, the layer brings the drawer only when asked (the game
// asks once the worker runs), and once.
TEST_F(LoaderLayerTest, ALayerMadeWithoutTheDrawerBringsItWhenAsked) {
    Vek::RefPtr<KryLoaderLayer> layer(new KryLoaderLayer(nullptr, nullptr, false));
    EXPECT_EQ(KryGUIDrawerBase::s_Instance, nullptr);
    EXPECT_EQ(layer->m_OwnDrawer, nullptr);
    layer->BringGameDrawer();
    KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance;
    ASSERT_TRUE(drawer);
    EXPECT_EQ(layer->m_OwnDrawer, drawer);
    EXPECT_EQ(Vek::IGUIDrawer::GetCurrentIfSet(), drawer);
    layer->BringGameDrawer();
    EXPECT_EQ(KryGUIDrawerBase::s_Instance, drawer);
    EXPECT_EQ(layer->m_OwnDrawer, drawer);
    layer = nullptr;
    EXPECT_EQ(KryGUIDrawerBase::s_Instance, nullptr);
}

TEST_F(LoaderLayerTest, AResourceListIsReleasedEntryByEntry) {
    AddFile("probe.res", "DataMatrix: data\\layer_probe.csv\n");
    AddFile("data\\layer_probe.csv", "Label,Value\nrow,1\n");
    auto* layer = new KryLoaderLayer(nullptr, nullptr);
    m_App->InsertObject(layer, VEK_GROUP_DEFAULT, 0);
    EXPECT_EQ(layer->LoadResourceList("probe.res"), 1u);
    layer->Start();
    layer->Join();
    ASSERT_TRUE(Vek::MatrixManager::Get()->FindObject("data\\layer_probe.csv"));
    m_App->RemoveObject(layer);
    EXPECT_EQ(KryLoaderLayer::ReleaseResourceList("probe.res"), 1);
    EXPECT_FALSE(Vek::MatrixManager::Get()->FindObject("data\\layer_probe.csv"));
    VekTest::LogCapture log;
    EXPECT_EQ(KryLoaderLayer::ReleaseResourceList("missing.res"), 0);
}

TEST(FramePresenter, ItsIntervalIsNeverZero) {
    struct Case {
        u32 m_Rate, m_Interval;
    } cases[] = {{60, 16}, {144, 6}, {0, 16}, {u32(-1), 16}, {2000, 16}, {1000, 1}};
    for (const Case& c : cases) EXPECT_EQ(BogusFrameRenderer::FrameIntervalFor(c.m_Rate), c.m_Interval) << c.m_Rate;
}

TEST(FramePresenter, NotStartedItOnlyLogsItsStartAndStoppedFirstItDrawsNothing) {
    VekTest::LogCapture log;
    { BogusFrameRenderer idle; }
    EXPECT_EQ(log.Count("BogusFrameRenderer -> Started"), 1);
    EXPECT_EQ(log.Count("BogusFrameRenderer -> Ended"), 0);
    {
        BogusFrameRenderer stopped;
        stopped.m_Stop = true;
        stopped.Start();
    }
    EXPECT_TRUE(log.Contains("BogusFrameRenderer -> Ended (0)"));
}

}  // namespace
