// The pad emulator: the layer stack, navigation between targets, the stick's
// repeat and the application's pad-cursor mode.

#include "engine/platform/input/pad_emulator.h"

#include "engine/core/root/root.h"
#include "engine/platform/app/app.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Vek;

// An application that keeps its pad-cursor mode, as the launcher's does.
class PadApp : public App {
public:
    PadApp() : App("App") {}
    void SetPadCursorMode(bool on) override { m_PadMode = on; }
    bool IsPadCursorMode() override { return m_PadMode; }
    bool m_PadMode = false;
};

class PadEmulation : public ::testing::Test {
protected:
    void SetUp() override {
        Root* root = Root::Get();
        root->m_Input.Reset();
        m_App = new PadApp();
        root->InsertObject(m_App, kRootUpdate, 0);
        m_Emulator = new VekPadEmulator();
    }
    void TearDown() override {
        m_Emulator = nullptr;
        Root::Get()->RemoveObject(m_App, kRootUpdate);
        Root::Get()->m_Input.Reset();
    }
    // The pad in use with the stick at (x, y), y up.
    void HoldStick(f32 x, f32 y) {
        InputState& input = Root::Get()->GetInput();
        input.m_PadInput = 1;
        input.m_ActiveController = &m_Pad;
        m_Pad.m_LeftStickX = x;
        m_Pad.m_LeftStickY = y;
    }
    // A 60 x 40 target centred on (x, y).
    static void AddTarget(PadEmuLayer* layer, f32 x, f32 y, bool enabled = true) {
        layer->AddTarget(false, 0, enabled, -1, x, y, x - 30, y - 20, x + 30, y + 20, 0, 0);
    }
    std::vector<PadEmuLayer*> Stack() const {
        return std::vector<PadEmuLayer*>(m_Emulator->m_Layers.begin(), m_Emulator->m_Layers.end());
    }
    PadApp* m_App = nullptr;
    RefPtr<VekPadEmulator> m_Emulator;
    VekController m_Pad;
};

TEST_F(PadEmulation, LayersStayOrderedByPriorityNewestAboveEqualOnes) {
    PadEmuLayer* five = m_Emulator->PushLayer(5);
    PadEmuLayer* one = m_Emulator->PushLayer(1);
    PadEmuLayer* three = m_Emulator->PushLayer(3);
    PadEmuLayer* fiveAgain = m_Emulator->PushLayer(5);
    EXPECT_EQ(Stack(), (std::vector<PadEmuLayer*>{one, three, five, fiveAgain}));
    EXPECT_EQ(m_Emulator->GetTopLayer(), fiveAgain);

    PadEmuLayer* popped = three;
    m_Emulator->PopLayer(popped);
    EXPECT_EQ(popped, nullptr);
    EXPECT_EQ(Stack(), (std::vector<PadEmuLayer*>{one, five, fiveAgain}));
}

TEST_F(PadEmulation, PoppingAnUnknownLayerRemovesNothing) {
    VekTest::LogCapture log;
    PadEmuLayer* bottom = m_Emulator->PushLayer(1);
    PadEmuLayer* top = m_Emulator->PushLayer(2);
    PadEmuLayer* gone = m_Emulator->PushLayer(3);
    PadEmuLayer* stale = gone;
    m_Emulator->PopLayer(gone);
    m_Emulator->PopLayer(stale);
    EXPECT_EQ(stale, nullptr);
    PadEmuLayer* none = nullptr;
    m_Emulator->PopLayer(none);
    EXPECT_EQ(Stack(), (std::vector<PadEmuLayer*>{bottom, top}));
    EXPECT_EQ(log.Count("VekPadEmulator::PopLayer -> Layer is not on the stack"), 2);

    m_Emulator->PopLayer(top);
    m_Emulator->PopLayer(bottom);
    PadEmuLayer* more = nullptr;
    m_Emulator->PopLayer(more);
    EXPECT_TRUE(log.Contains("PadEmu logic error"));
    EXPECT_TRUE(m_Emulator->m_Layers.empty());
}

TEST_F(PadEmulation, NavigationPicksTheFirstEnabledTargetAhead) {
    struct Case {
        const char* m_What;
        f32 m_Dx, m_Dy;
        s32 m_Expected;
    } cases[] = {
        {"right: the next in the row", 1, 0, 1},
        {"left: nothing ahead", -1, 0, 0},
        {"down: the one below", 0, 1, 3},
        {"up: only targets below", 0, -1, 0},
        {"steeply down, not normalised", 1, 3, 3},
        {"diagonal: the nearer rectangle", 3, 3, 1},
        {"no direction", 0, 0, 0},
    };
    for (const Case& c : cases) {
        RefPtr<VekPadEmulator> emulator(new VekPadEmulator());
        PadEmuLayer* layer = emulator->PushLayer(0);
        AddTarget(layer, 100, 100);
        AddTarget(layer, 200, 100);
        AddTarget(layer, 300, 100, false);
        AddTarget(layer, 120, 220);
        layer->SelectFirstEnabled();
        layer->Navigate(c.m_Dx, c.m_Dy);
        EXPECT_EQ(layer->m_Selected, c.m_Expected) << c.m_What;
    }

    // Disabled targets are passed over; a rule can forbid leaving a target.
    PadEmuLayer* row = m_Emulator->PushLayer(0);
    AddTarget(row, 100, 100);
    AddTarget(row, 200, 100, false);
    AddTarget(row, 300, 100);
    // May leave only to the left: -1 x dx >= 0.5.
    row->AddTarget(false, 7, true, 0.5f, 400, 100, 370, 80, 430, 120, -1, 0);
    row->SelectFirstEnabled();
    row->Navigate(1, 0);
    EXPECT_EQ(row->m_Selected, 2);
    row->Navigate(1, 0);
    EXPECT_EQ(row->m_Selected, 3);
    row->Navigate(1, 0);
    EXPECT_EQ(row->m_Selected, 3);
    row->Navigate(-1, 0);
    EXPECT_EQ(row->m_Selected, 2);
}

TEST_F(PadEmulation, HoldingTheStickMovesOncePerRepeatAndTheCursorFollows) {
    PadEmuLayer* layer = m_Emulator->PushLayer(0);
    for (f32 x : {100.5f, 200.5f, 300.5f, 400.5f}) AddTarget(layer, x, 150.75f);
    HoldStick(1, 0.1f);

    std::vector<f32> moves;
    // The first update selects the first target, then moves at once.
    s32 selected = 0;
    f32 now = 0;
    for (int frame = 0; frame < 50; ++frame) {
        now += 0.02f;
        m_Emulator->Update(0.02f);
        if (layer->m_Selected != selected) moves.push_back(now);
        selected = layer->m_Selected;
        const PadEmuTarget& t = layer->m_Targets[size_t(selected)];
        EXPECT_EQ(Root::Get()->GetInput().m_CursorX, s32(t.m_CenterX));
        EXPECT_EQ(Root::Get()->GetInput().m_CursorY, 150);
    }
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_NEAR(moves[0], 0.02f, 1e-4f);
    for (size_t i = 1; i < moves.size(); ++i) EXPECT_NEAR(moves[i] - moves[i - 1], 0.32f, 0.021f);
    EXPECT_EQ(selected, 3);
    EXPECT_TRUE(m_App->m_PadMode);
    EXPECT_TRUE(m_Emulator->m_NavigationStarted);

    // A stick within the threshold does not move.
    layer->m_Selected = 0;
    HoldStick(0.3f, 0.3f);
    m_Emulator->Update(1.0f);
    EXPECT_EQ(layer->m_Selected, 0);
}

TEST_F(PadEmulation, PadModeFollowsThePadButOnlyWhatTheEmulatorSwitchedOn) {
    PadEmuLayer* layer = m_Emulator->PushLayer(0);
    AddTarget(layer, 100, 100);
    HoldStick(0, 0);
    m_Emulator->Update(0.016f);
    EXPECT_TRUE(m_App->m_PadMode);

    // The mouse moved: the pad-input flag clears, the next update ends pad mode.
    Root::Get()->GetInput().m_PadInput = 0;
    m_Emulator->Update(0.016f);
    EXPECT_FALSE(m_App->m_PadMode);

    // Switched on by someone else: left alone.
    m_App->m_PadMode = true;
    m_Emulator->Update(0.016f);
    EXPECT_TRUE(m_App->m_PadMode);

    // Suspended while the pad steers the hero: off again once it was the emulator's.
    m_App->m_PadMode = false;
    HoldStick(0, 0);
    m_Emulator->Update(0.016f);
    ASSERT_TRUE(m_App->m_PadMode);
    Root::Get()->GetInput().m_PadEmulationSuspended = 1;
    m_Emulator->Update(0.016f);
    EXPECT_FALSE(m_App->m_PadMode);
    Root::Get()->GetInput().m_PadEmulationSuspended = 0;

    // An empty top layer with the cursor flag: the cursor goes to the corner.
    PadEmuLayer* empty = m_Emulator->PushLayer(1);
    empty->m_EmptyLayerCursor = 1;
    Root::Get()->GetInput().m_CursorX = 55;
    m_Emulator->Update(0.016f);
    EXPECT_TRUE(m_App->m_PadMode);
    EXPECT_EQ(Root::Get()->GetInput().m_CursorX, 0);
    // Clearing a layer without that flag switches pad mode off.
    layer->Clear();
    empty->m_EmptyLayerCursor = 0;
    empty->Clear();
    EXPECT_FALSE(m_App->m_PadMode);
    EXPECT_EQ(layer->m_Selected, -1);

    // Kept pad mode survives an empty stack while the pad is in use.
    m_Emulator->PopLayer(empty);
    m_Emulator->PopLayer(layer);
    m_Emulator->m_KeepPadMode = 1;
    m_Emulator->Update(0.016f);
    EXPECT_TRUE(m_App->m_PadMode);
}

}  // namespace
