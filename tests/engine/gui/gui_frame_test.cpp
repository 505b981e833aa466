// Frames: the appear, close and swap animation with its codes, the return
// frame, the application's post-process counter, the pad-cursor counter,
// records of older versions, custom drawers and pad navigation.

#include "engine/gui/gui_frame.h"
#include "engine/core/files/object_file.h"
#include "engine/core/object/property.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace Vek;
using VekTest::Bytes;
using VekTest::TestDrawer;

constexpr u32 kVkEscape = 27;

// A drawer that frames can name as their custom drawer.
class NamedTestDrawer : public TestDrawer {
    VEK_DECLARE_CLASS(NamedTestDrawer)
};

// The string registered here is what the custom drawer test passes to SetCustomDrawer. If the two
// differ, the name lookup finds no class and GetCustomDrawer returns null.
VEK_IMPLEMENT_CLASS(NamedTestDrawer, "NamedTestDrawer", ClassSpec<NamedTestDrawer>().UnnamedOnly().Stored().Base<IGUIDrawer>())

std::vector<s32> EventsOf(const TestDrawer* d, const GUIWidget* w) {
    // Filters the recorded codes down to those sent for one widget, keeping their order. m_Events
    // and m_EventWidgets run in parallel: entry i of both describes the same event, so a test that
    // clears one must clear the other.
    std::vector<s32> out;
    for (size_t i = 0; i < d->m_Events.size(); ++i)
        if (d->m_EventWidgets[i] == w) out.push_back(d->m_Events[i]);
    return out;
}

class FrameTest : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The test drawer goes in before a frame is built, because a frame takes values such as
        // its appear speed from the current drawer while it is constructed.
        m_Drawer = VekTest::UseTestDrawer();
        m_Parent = new GUIWidget("layer");
    }
    void TearDown() override {
        // Dropped before the base tears down the GUI state, so that the layer and the frames it
        // holds do not outlive that state.
        m_Parent = nullptr;
        GuiTest::TearDown();
    }
    // A frame in the layer, already shown.
    GUIFrame* ShownFrame(const char* name) {
        // A new frame starts in kFrameAppearing with its animation ahead of it; setting state and
        // progress by hand skips that. The returned pointer is borrowed: the layer holds the
        // frame, which is destroyed when it leaves the layer unless something else refers to it.
        auto* f = new GUIFrame(name);
        f->m_State = kFrameShown;
        f->m_Progress = 1;
        m_Parent->InsertObject(f, kGuiWidgets, 1);
        return f;
    }
    // One frame: the layer updates its widgets, then the input frame ends.
    void Frame(VekTime dt) {
        m_Parent->UpdateAt(dt, 0, 0, 0);
        VekTest::EndFrame();
    }
    TestDrawer* m_Drawer = nullptr;
    RefPtr<GUIWidget> m_Parent;
};

TEST_F(FrameTest, AppearsWithCodesFiveThenFourAndBlocksInputMeanwhile) {
    // Must be set before the frame is constructed, since the constructor copies the scale into
    // m_AppearSpeed. A speed of 1.25 per second fills the progress from 0 to 1 in 1 / 1.25 = 0.8
    // s.
    m_Drawer->m_Scales[kGuiScaleAppearSpeed] = 1.25f;
    RefPtr<GUIFrame> frame(new GUIFrame("dialog"));
    EXPECT_EQ(frame->m_AppearSpeed, 1.25f);
    int frames = 0;
    // The limit of 100 turns an animation that never finishes into a failed check instead of an
    // endless loop.
    while (frame->m_State == kFrameAppearing && frames < 100) {
        frame->UpdateAt(0.03f, 0, 0, 0);
        ++frames;
        EXPECT_TRUE(VekTest::Input().m_InputBlocked) << frames;
        // The drawer's list is never cleared here, so it is compared as a whole history: the
        // appearing code comes with the first update and is not repeated, and the appeared code
        // joins it in update 27.
        const std::vector<s32> expected = frames < 27
                                              ? std::vector<s32>{kGuiEventFrameAppearing}
                                              : std::vector<s32>{kGuiEventFrameAppearing, kGuiEventFrameAppeared};
        EXPECT_EQ(m_Drawer->m_Events, expected) << frames;
        VekTest::EndFrame();
    }
    // 27 x 0.03 s = 0.81 s: the first update past 0.8 s.
    EXPECT_EQ(frames, 27);
    EXPECT_EQ(frame->m_State, kFrameShown);
    // Progress is clamped at the end: 0.81 s x 1.25 would give 1.0125, while after 26 updates it
    // is 0.78 x 1.25 = 0.975 and the frame is still appearing.
    EXPECT_EQ(frame->m_Progress, 1.0f);
    EXPECT_EQ(m_Drawer->m_FrameHooks, 27);
}

TEST_F(FrameTest, EscapeHeldDownClosesOnceAndTheFrameLeavesAfterItsStep) {
    GUIFrame* frame = ShownFrame("dialog");
    WeakPtr<GUIFrame> watch(frame);
    // The key is never released in this test, so it stays down through all the frames that follow.
    // The single closing code counted at the end shows that a held key does not start the close
    // again.
    VekTest::Press(kVkEscape);
    Frame(0.1f);
    EXPECT_EQ(frame->m_State, kFrameDisappearing);
    // The update that notices the key only changes the state; the progress begins to fall with the
    // next one.
    EXPECT_EQ(frame->m_Progress, 1.0f);
    // The frame may be destroyed inside any of these calls, so the loop asks the weak pointer, and
    // the raw pointer must not be used from here on.
    for (int i = 0; i < 10 && watch.Get(); ++i) Frame(0.1f);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(m_Parent->m_Widgets.Size(), 0u);
    EXPECT_EQ(std::count(m_Drawer->m_Events.begin(), m_Drawer->m_Events.end(), kGuiEventFrameClosing), 1);
    EXPECT_EQ(m_Drawer->m_Events.back(), kGuiEventFrameDisappeared);
}

TEST_F(FrameTest, CloseWithAReturnFrameSwapsBackWithoutAnOpeningCode) {
    GUIFrame* first = ShownFrame("first");
    RefPtr<GUIFrame> second(new GUIFrame("second"));
    // With the last argument false, the outgoing frame is kept as the return frame of the incoming
    // one. The third argument ends up as the outgoing frame's animation style.
    ASSERT_TRUE(first->SwapFrame(second.Get(), false, 2, false));
    EXPECT_EQ(first->m_AppearDisappearStyle, 2);
    EXPECT_EQ(second->m_State, kFrameSwappedIn);
    // Reading first after it has left the layer is valid because second now holds it as its return
    // frame. The layer changes hands at the end of the swap, when second is its one widget.
    for (int i = 0; i < 20 && first->m_State == kFrameSwappingOut; ++i) Frame(0.1f);
    ASSERT_EQ(m_Parent->m_Widgets.Size(), 1u);
    EXPECT_EQ(*m_Parent->m_Widgets.begin(), second.Get());
    EXPECT_EQ(second->m_State, kFrameShown);
    EXPECT_EQ(second->GetReturnFrame(), first);
    EXPECT_EQ(EventsOf(m_Drawer, first), (std::vector<s32>{kGuiEventFrameSwapStarted, kGuiEventFrameSwapFinished}));

    m_Drawer->m_Events.clear();
    m_Drawer->m_EventWidgets.clear();
    second->Close(false);
    // Closing a shown frame that has a return frame starts a swap instead of a disappearance, and
    // the return frame is given up as soon as the swap starts, not when it ends.
    EXPECT_EQ(second->GetReturnFrame(), nullptr);
    for (int i = 0; i < 20 && second->m_State == kFrameSwappingOut; ++i) Frame(0.1f);
    ASSERT_EQ(m_Parent->m_Widgets.Size(), 1u);
    EXPECT_EQ(*m_Parent->m_Widgets.begin(), first);
    EXPECT_EQ(first->m_State, kFrameShown);
    EXPECT_EQ(first->GetReturnFrame(), nullptr);
    // The whole list is compared, not just the codes of second, so an appearing or appeared code
    // sent for the returning frame would fail here.
    EXPECT_EQ(m_Drawer->m_Events, (std::vector<s32>{kGuiEventFrameSwapStarted, kGuiEventFrameSwapFinished}));
}

TEST_F(FrameTest, CloseBeforeTheFrameIsShownKeepsItsReturnFrame) {
    GUIFrame* first = ShownFrame("first");
    RefPtr<GUIFrame> second(new GUIFrame("second"));
    second->SetReturnFrame(first);
    VekTest::LogCapture log;
    // Without force, closing goes through SwapFrame because there is a return frame, and SwapFrame
    // refuses a frame that is still appearing. The refusal is logged and leaves both the state and
    // the return frame as they were.
    second->Close(false);
    EXPECT_EQ(log.Count("GUIFrame::SwapFrame -> Illegal Call..."), 1);
    EXPECT_EQ(second->GetReturnFrame(), first);
    EXPECT_EQ(second->m_State, kFrameAppearing);
    // Forced, it closes without going back.
    second->Close(true);
    EXPECT_EQ(second->m_State, kFrameDisappearing);
    EXPECT_EQ(second->GetReturnFrame(), first);

    RefPtr<GUIFrame> third(new GUIFrame("third"));
    // A direct swap from a frame still appearing is refused in the same way. The capture has been
    // open since before the first refusal, so the expected count is 2.
    EXPECT_FALSE(third->SwapFrame(first, false, 0, false));
    EXPECT_EQ(log.Count("GUIFrame::SwapFrame -> Illegal Call..."), 2);
}

TEST_F(FrameTest, AFrameSwappedInHearsWhoItReplaced) {
    class Listener : public GUIFrame {
    public:
        using GUIFrame::GUIFrame;
        bool OnEvent(Event& e) override {
            // Keeps the sender and the event ID of the frame that was replaced. The event is still
            // passed to GUIFrame, so the swap runs as it does for a plain frame.
            if (e.Is(FrameSwappedEvent::Kind)) m_From = static_cast<GUIFrame*>(e.m_Sender), m_Id = e.m_Param;
            return GUIFrame::OnEvent(e);
        }
        GUIFrame* m_From = nullptr;
        s32 m_Id = -1;
    };
    GUIFrame* first = ShownFrame("first");
    first->SetEventID(12);
    RefPtr<Listener> next(new Listener("next"));
    ASSERT_TRUE(first->SwapFrame(next.Get(), false, 0, true));
    // Waits on next, not on first: with no return frame to keep it, first can be destroyed when it
    // leaves the layer.
    for (int i = 0; i < 20 && next->m_State != kFrameShown; ++i) Frame(0.1f);
    // Only the addresses are compared; neither pointer may be followed at this point.
    EXPECT_EQ(next->m_From, first);
    EXPECT_EQ(next->m_Id, 12);
    // No return: the first frame went for good.
    EXPECT_EQ(next->GetReturnFrame(), nullptr);
}

class FramePostProcess : public VekTest::GuiGraphicsTest {};

TEST_F(FramePostProcess, TheCounterMovesByExactlyOnePerFrame) {
    IGUIDrawer::InstallDefaultDrawer();
    ASSERT_TRUE(Graphics::AreShadersSupported());
    // The counter is shared by the whole process, so the checks are made relative to its value at
    // the start.
    const s32 before = Graphics::PostProcessRequests.load();
    {
        RefPtr<GUIFrame> frame(new GUIFrame("blurred"));
        // The default look asks for blur and desaturation of 1.
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before + 1);
        // A frame holds one count while its background fade is on and its blur or desaturation is
        // above zero. Changing one non-zero amount to another moves nothing, and with blur at 0
        // the desaturation of 0.25 still holds the count.
        frame->SetBlur(0.5f);
        frame->SetDesaturate(0.25f);
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before + 1);
        frame->SetBlur(0);
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before + 1);
        frame->SetDesaturate(0);
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before);
        frame->SetBlur(2);
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before + 1);
        frame->SetFadeBackground(false);
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before);
        // Blur is still 2, so the frame takes its count again and enters the next part with one.
        frame->SetFadeBackground(true);

        // A frame waiting as a return frame counts nothing, also when it
        // stops wanting blur meanwhile.
        RefPtr<GUIFrame> top(new GUIFrame("top"));
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before + 2);
        // Becoming a return frame gives up the count of frame, which leaves the one held by top.
        top->SetReturnFrame(frame.Get());
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before + 1);
        frame->SetBlur(0);
        frame->SetDesaturate(0);
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before + 1);
        frame->SetBlur(1);
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before + 1);
        // Taking the frame back hands its reference to the caller, hence the Release below. Its
        // blur was set to 1 while it waited, so it counts again at once.
        GUIFrame* back = top->TakeReturnFrame();
        EXPECT_EQ(Graphics::PostProcessRequests.load(), before + 2);
        back->Release();
    }
    // Both frames were destroyed with the block, and each gave back the count it still held.
    EXPECT_EQ(Graphics::PostProcessRequests.load(), before);
}

TEST_F(FrameTest, FakePadAsMouseHoldsOneCountOfThePadCursor) {
    // A reference, so that each check reads the current value. A new frame has the setting on and
    // adds one, which makes two frames count 2.
    s32& counter = VekTest::Input().m_PadCursorCounter;
    {
        RefPtr<GUIFrame> a(new GUIFrame("a"));
        RefPtr<GUIFrame> b(new GUIFrame("b"));
        EXPECT_EQ(counter, 2);
        Class* cls = GUIFrame::StaticGetClass();
        ASSERT_TRUE(cls->FindValueProperty("Fake Pad as mouse")->SetValueString(a.Get(), "0"));
        EXPECT_EQ(counter, 1);
        // Turning it off twice takes one count only.
        ASSERT_TRUE(cls->FindValueProperty("Fake Pad as mouse")->SetValueString(a.Get(), "0"));
        EXPECT_EQ(counter, 1);
    }
    // Only b still held a count when the block ended. If a had given back another on destruction,
    // the result would be -1.
    EXPECT_EQ(counter, 0);
}

// The frame record of the given version after the widget and setter blocks.
std::string FrameRecord(const std::string& frameBlock) {
    // The fields are read one after another without names, so leaving one out or changing its
    // width shifts everything behind it. This part is the same for the versions tested; the
    // caller's block, which starts with the version number, follows it.
    Bytes b;
    b.U8(4).F32(1).F32(2).F32(0).F32(300).F32(200).S32(0).Str("title").U8(0).Str("");
    b.S32(300).U8(0x80).F32(0).F32(0).F32(-1).U32(0);
    b.U8(1).Str("");
    b.Append(frameBlock);
    return VekTest::ObjectFile("GUIFrame", "old", b.Data());
}

RefPtr<GUIFrame> LoadFrame(const std::string& bytes) {
    RefPtr<VectorFile> file(VekTest::FileOf(bytes));
    RefPtr<GUIFrame> frame(LoadObjectFile<GUIFrame>(file.Get()));
    // The loader returns the object with a reference that belongs to the caller. The RefPtr has
    // added its own, so the extra one is dropped here; a failed load gives null and has nothing to
    // release.
    if (frame) frame->Release();
    return frame;
}

TEST_F(FrameTest, RecordsOfVersionsSevenAndFourLoadAsStated) {
    s32& counter = VekTest::Input().m_PadCursorCounter;
    Bytes v7;
    // The colours and the two amounts all differ from one another, so fields read in the wrong
    // order would show up in the checks below.
    v7.U8(7).U8(0).U32(0xFF112233u).U8(0).U8(0).U8(0).F32(0.5f).F32(0.75f).U32(0xFF445566u).U32(0x40000000u).U8(0);
    {
        RefPtr<GUIFrame> frame = LoadFrame(FrameRecord(v7.Data()));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetLabel(), "title");
        EXPECT_EQ(frame->GetFont(), nullptr);
        EXPECT_EQ(frame->m_FilterColor.m_Value, 0xFF112233u);
        EXPECT_FALSE(frame->m_FadeBackground);
        EXPECT_FALSE(frame->m_CloseOnEscape);
        EXPECT_FALSE(frame->m_BlockInput);
        EXPECT_EQ(frame->m_Blur, 0.5f);
        EXPECT_EQ(frame->m_Desaturate, 0.75f);
        EXPECT_EQ(frame->m_PostProcessColor.m_Value, 0xFF445566u);
        EXPECT_EQ(frame->m_NoShaderFadeColor.m_Value, 0x40000000u);
        // Fake pad off: the constructor's count is undone.
        EXPECT_FALSE(frame->GetFakePadAsMouse());
        EXPECT_EQ(counter, 0);
    }
    Bytes v4;
    // Where version 7 has two floats before the post-process colour, this version has two bytes, 1
    // and 0, which load as blur 1.0 and desaturation 0.0. It also ends at that colour, so the fake
    // pad setting keeps the constructor's value and its count.
    v4.U8(4).U8(0).U32(0xFFFFFFFFu).U8(1).U8(1).U8(1).U8(1).U8(0).U32(0xFF010203u);
    {
        RefPtr<GUIFrame> frame = LoadFrame(FrameRecord(v4.Data()));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->m_Blur, 1.0f);
        EXPECT_EQ(frame->m_Desaturate, 0.0f);
        EXPECT_EQ(frame->m_PostProcessColor.m_Value, 0xFF010203u);
        // Not in the record: the drawer's colour stays.
        EXPECT_EQ(frame->m_NoShaderFadeColor.m_Value, 0xFFFFFFFFu);
        EXPECT_TRUE(frame->GetFakePadAsMouse());
        EXPECT_EQ(counter, 1);
    }
    Bytes v8;
    // The block is a version number with nothing after it, and the load must give null, not a
    // partly filled frame.
    v8.U8(8);
    VekTest::LogCapture log;
    EXPECT_EQ(LoadFrame(FrameRecord(v8.Data())).Get(), nullptr);
}

TEST_F(FrameTest, ACustomDrawerIsCurrentOnlyWhileTheFrameRuns) {
    RefPtr<GUIFrame> frame(new GUIFrame("dialog"));
    frame->SetCustomDrawer("NamedTestDrawer");
    auto* custom = static_cast<TestDrawer*>(frame->GetCustomDrawer());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(frame->GetCustomDrawerName(), "NamedTestDrawer");
    // Cleared so that the later check for an empty list covers the update alone. The frame
    // installs its own drawer for the length of the call and puts the previous one back before
    // returning.
    m_Drawer->m_Events.clear();
    frame->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(custom->m_Events, (std::vector<s32>{kGuiEventFrameAppearing}));
    EXPECT_TRUE(m_Drawer->m_Events.empty());
    EXPECT_EQ(IGUIDrawer::GetCurrent(), m_Drawer);
    frame->RenderAt(0.01f, 0, 0, 0, nullptr);
    EXPECT_EQ(custom->m_Drawn, (std::vector<std::string>{"frame"}));
    EXPECT_EQ(IGUIDrawer::GetCurrent(), m_Drawer);

    // A name that no drawer class has clears the drawer, not the name.
    frame->SetCustomDrawer("NoSuchDrawer");
    EXPECT_EQ(frame->GetCustomDrawer(), nullptr);
    EXPECT_EQ(frame->GetCustomDrawerName(), "NamedTestDrawer");
    frame->SetCustomDrawer("");
    EXPECT_EQ(frame->GetCustomDrawerName(), "");
}

TEST_F(FrameTest, PadNavigationCollectsEnabledControlsAndKeepsTheSelection) {
    RefPtr<GUIFrame> frame(new GUIFrame("dialog", 100, 50, 0));
    auto* ok = new GUIButton("ok", 10, 10, 0);
    auto* off = new GUIButton("off", 10, 60, 0);
    off->m_Enabled = false;
    auto* box = new GUICheckbox("box", 10, 110, 0);
    auto* group = new GUIWidget("group", 200, 0, 0);
    auto* deep = new GUIButton("deep", 5, 5, 0);
    group->InsertObject(deep, kGuiWidgets, 1);
    for (GUIWidget* w :
         {static_cast<GUIWidget*>(ok), static_cast<GUIWidget*>(off), static_cast<GUIWidget*>(box), group})
        frame->InsertObject(w, kGuiWidgets, 1);

    auto ids = [&] {
        std::vector<std::uintptr_t> out;
        for (const PadEmuTarget& t : frame->m_PadLayer->m_Targets) out.push_back(t.m_Id);
        return out;
    };
    // With false, the walk stays among the frame's direct children: off is skipped as disabled,
    // group is not a control, and deep inside it is not reached. With true, as below, deep is
    // added.
    frame->RebuildPadNavigation(false);
    EXPECT_EQ(ids(), (std::vector<std::uintptr_t>{std::uintptr_t(ok), std::uintptr_t(box)}));
    const PadEmuTarget& first = frame->m_PadLayer->m_Targets[0];
    // Targets are in screen coordinates: the frame's 100 plus the button's 10 gives 110. The
    // centre at 210, 80 follows from a default button of 200 by 40. The reference is used only
    // before the next rebuild, which refills the list.
    EXPECT_EQ(first.m_Left, 110);
    EXPECT_EQ(first.m_CenterX, 210);
    EXPECT_EQ(first.m_CenterY, 80);

    // Selects box, the second target. A rebuild makes the list anew and must leave the selection
    // on the same control.
    frame->m_PadLayer->m_Selected = 1;
    frame->RebuildPadNavigation(true);
    EXPECT_EQ(ids(), (std::vector<std::uintptr_t>{std::uintptr_t(ok), std::uintptr_t(box), std::uintptr_t(deep)}));
    EXPECT_EQ(frame->m_PadLayer->m_Selected, 1);

    // The four last values widen the button's rectangle: left is 110 - 5 = 105 and right is 110 +
    // 200 + 5 = 315. The new target goes to the end of the list, at index 3, and becomes the
    // selected one.
    frame->AddPadNavigationTarget("ok", true, 0, 0, -5, -5, 5, 5);
    const PadEmuTarget& added = frame->m_PadLayer->m_Targets.back();
    EXPECT_EQ(added.m_Left, 105);
    EXPECT_EQ(added.m_Right, 315);
    EXPECT_EQ(frame->m_PadLayer->m_Selected, 3);
}

}  // namespace

namespace {

// Centring converts the size to whole pixels only within range, whatever
// the size is.
TEST_F(FrameTest, CentringTakesAnySize) {
    const f32 inf = std::numeric_limits<f32>::infinity(), nan = std::numeric_limits<f32>::quiet_NaN();
    const struct {
        f32 m_Width;
        // 3.0e9 lies beyond the largest 32-bit integer, 2147483647, and converting such a value,
        // an infinity or a NaN from float to int is undefined in C++. These sizes must still give
        // a finite, bounded position.
        bool m_OnScreen;
    } cases[] = {{200, true}, {3.0e9f, false}, {-3.0e9f, false}, {inf, false}, {nan, false}};
    for (const auto& c : cases) {
        GUIFrame* frame = ShownFrame("big");
        frame->SetSize(c.m_Width, 100);
        frame->CenterFrame();
        const f32 x = frame->GetPosition().m_X;
        EXPECT_TRUE(std::isfinite(x)) << c.m_Width;
        EXPECT_LE(std::fabs(x), 2 * kLargestFrameCoordinate) << c.m_Width;
        if (c.m_OnScreen) {
            // The subtraction and the halving are done in whole pixels before the conversion to
            // float; a screen 1024 wide would give (1024 - 200) / 2 = 412. The 200 repeats the
            // width of the one case marked as on screen.
            EXPECT_EQ(x, f32((Root::Get()->GetScreenWidth() - 200) / 2));
        }
    }
}

}  // namespace
