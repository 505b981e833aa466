// The widget base: records in object files, the order of children, the
// update walk (who stops it, who may leave during it), events and focus,
// and the editor functions.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/object_file.h"
#include "engine/core/object/property.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inner_frame.h"
#include "engine/gui/gui_rect_widget.h"
#include "engine/gui/gui_separator.h"
#include "engine/gui/gui_transform_widget.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Vek;
using VekTest::Bytes;

// A widget whose update runs a test's step and answers its result.
class ProbeWidget : public GUIWidget {
public:
    // The log is borrowed and may be null; it has to outlive the updates of the widget. Several
    // probes can share one log, which then shows the order in which the walk reached them.
    explicit ProbeWidget(const VekString& name, std::vector<std::string>* log = nullptr)
        : GUIWidget(name), m_Log(log) {}
    // Does not call the base update, so children of a probe would not be walked. Without a step it
    // answers true and lets the walk go on.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override {
        if (m_Log) m_Log->push_back(GetName());
        const bool ok = m_Step ? m_Step(this) : true;
        // Written after the step: a widget freed under the walk would be caught here.
        ++m_Updates;
        return ok;
    }
    std::function<bool(ProbeWidget*)> m_Step;
    std::vector<std::string>* m_Log;
    int m_Updates = 0;
};

// A parent that answers events as the test says and counts them.
class ListeningWidget : public GUIWidget {
public:
    using GUIWidget::GUIWidget;
    // Counts the event before answering, so refused events are counted too. The base is not
    // called, which makes this widget the end of the way up.
    bool OnEvent(Event& event) override {
        if (event.Is(GUINotifyEvent::Kind)) ++m_Notified;
        if (event.Is(TooltipRequestEvent::Kind)) ++m_TooltipRequests;
        return m_Accept;
    }
    bool m_Accept = true;
    int m_Notified = 0;
    int m_TooltipRequests = 0;
};

// Lists the names in group order, which is the order the update walk and the saved file follow.
std::vector<std::string> ChildNames(GUIWidget* w) {
    std::vector<std::string> names;
    for (GUIWidget* child : w->m_Widgets) names.push_back(child->GetName());
    return names;
}

std::string Save(Object* root) { return VekTest::SaveObject(root); }

// Creates an object through the class registry and gives null for an unknown class name. The
// result is a plain pointer: the caller has to put it into a RefPtr or insert it into a parent.
template <class T>
T* Make(const char* cls, const char* name) {
    Class* c = Class::FindClass(cls);
    return c ? VekCast<T>(c->CreateObject(name)) : nullptr;
}

// Installs the default drawer before each test. The focus test swaps in a recording drawer,
// because it checks the events the drawer receives.
class WidgetTest : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        IGUIDrawer::InstallDefaultDrawer();
    }
};

TEST_F(WidgetTest, ATreeMadeByClassNameRoundTripsByteForByte) {
    RefPtr<GUIFrame> frame(Make<GUIFrame>("GUIFrame", "dialog"));
    ASSERT_TRUE(frame);
    const char* kinds[][2] = {{"GUIButton", "ok"},        {"GUICheckbox", "sound"},  {"GUISeparator", "line"},
                              {"GUIInnerFrame", "panel"}, {"GUIRectWidget", "rect"}, {"GUITransformWidget", "turn"}};
    for (auto& k : kinds) {
        GUIWidget* w = Make<GUIWidget>(k[0], k[1]);
        ASSERT_NE(w, nullptr) << k[0];
        // Flag 1 appends, so the children are saved in the order of the table, and the loaded
        // frame is checked against that order.
        frame->InsertObject(w, kGuiWidgets, 1);
    }
    GUIWidget* panel = VekCast<GUIWidget>(frame->FindObject("panel"));
    // A child one level down shows that the record nests. It belongs to the panel and is therefore
    // absent from the frame's own list of names.
    panel->InsertObject(Make<GUIWidget>("GUIButton", "inner"), kGuiWidgets, 1);
    // Values set through the properties, as the editor does.
    GUIWidget* ok = VekCast<GUIWidget>(frame->FindObject("ok"));
    Class* widgetClass = GUIWidget::StaticGetClass();
    EXPECT_TRUE(widgetClass->FindValueProperty("Label")->SetValueString(ok, "btn_ok"));
    EXPECT_TRUE(widgetClass->FindValueProperty("Size")->SetValueString(ok, "120.50, 30"));
    EXPECT_TRUE(widgetClass->FindValueProperty("Text")->SetValueString(ok, "tip_ok"));
    EXPECT_TRUE(GUIButton::StaticGetClass()->FindValueProperty("Toggle")->SetValueString(ok, "1"));
    // The text is written back with two decimals, so "30" returns as "30.00".
    EXPECT_EQ(widgetClass->FindValueProperty("Size")->GetValueString(ok), "120.50, 30.00");
    // 0.25 has an exact float value, so the loaded field can be compared without a tolerance.
    frame->m_Blur = 0.25f;

    const std::string first = Save(frame.Get());
    RefPtr<VectorFile> file(VekTest::FileOf(first));
    RefPtr<GUIFrame> loaded(LoadObjectFile<GUIFrame>(file.Get()));
    ASSERT_TRUE(loaded);
    loaded->Release();  // LoadObjectFile gave one reference besides the handle's
    EXPECT_EQ(ChildNames(loaded.Get()), (std::vector<std::string>{"ok", "sound", "line", "panel", "rect", "turn"}));
    auto* okAgain = VekCast<GUIButton>(loaded->FindObject("ok"));
    ASSERT_NE(okAgain, nullptr);
    EXPECT_EQ(okAgain->GetLabel(), "btn_ok");
    EXPECT_TRUE(okAgain->m_Toggle);
    ASSERT_NE(okAgain->GetFont(), nullptr);
    // Both buttons point to the same font object, so loading finds the existing font instead of
    // making a second one.
    EXPECT_EQ(okAgain->GetFont(), VekCast<GUIButton>(ok)->GetFont());
    EXPECT_EQ(loaded->m_Blur, 0.25f);
    EXPECT_EQ(Save(loaded.Get()), first);
}

TEST_F(WidgetTest, AVersionOneRecordKeepsTheDefaultsOfLaterFields) {
    const std::string file = VekTest::ObjectFile("GUIWidget", "old", VekTest::WidgetBlockV1(5, 6, 70, 80, 42, "hi"));
    RefPtr<VectorFile> in(VekTest::FileOf(file));
    GUIWidget* w = LoadGUIWidget(in.Get());
    ASSERT_NE(w, nullptr);
    RefPtr<GUIWidget> held(w);
    // The loader hands over one reference and the handle has taken its own. Giving the first back
    // leaves the handle as the owner, and w stays valid as long as held does.
    w->Release();
    EXPECT_EQ(w->GetName(), "old");
    EXPECT_EQ(w->m_Position, Point3D_f32(5, 6, 0));
    EXPECT_EQ(w->GetSize(), Point2D_f32(70, 80));
    EXPECT_EQ(w->GetEventID(), 42);
    EXPECT_EQ(w->GetLabel(), "hi");
    // The version 1 block carries nothing for the tooltip fields, so these values come from the
    // constructor and must survive the load.
    EXPECT_EQ(w->m_TooltipWidth, 300);
    EXPECT_EQ(w->m_TooltipPlacement, 0x80);
    EXPECT_EQ(w->m_TooltipOffset, Point2D_f32(0, 0));
    EXPECT_EQ(w->m_TooltipDelay, -1.0f);

    // Versions 0 and 5 are refused.
    for (u8 version : {u8(0), u8(5)}) {
        std::string block = VekTest::WidgetBlockV1(0, 0, 1, 1, 0, "");
        // The version is the first byte of the widget block, so overwriting it leaves the rest of
        // the record valid.
        block[0] = char(version);
        RefPtr<VectorFile> bad(VekTest::FileOf(VekTest::ObjectFile("GUIWidget", "bad", block)));
        VekTest::LogCapture log;
        EXPECT_EQ(LoadGUIWidget(bad.Get()), nullptr) << int(version);
    }
    // A file whose root is no widget gives nothing.
    RefPtr<VectorFile> other(VekTest::FileOf(VekTest::ObjectFile("Object", "plain", "")));
    EXPECT_EQ(LoadGUIWidget(other.Get()), nullptr);
    EXPECT_EQ(LoadGUIWidget(nullptr), nullptr);
}

// Flag 0 inserts at the front, so a, b, c end up as c, b, a; flag 1 adds d at the end. With the
// default group the parent picks the list by the type of the object.
TEST_F(WidgetTest, ChildrenInsertedWithFlagsZeroComeOutReversed) {
    RefPtr<GUIWidget> parent(new GUIWidget("parent"));
    for (const char* name : {"a", "b", "c"}) parent->InsertObject(new GUIWidget(name), VEK_GROUP_DEFAULT, 0);
    EXPECT_EQ(ChildNames(parent.Get()), (std::vector<std::string>{"c", "b", "a"}));
    parent->InsertObject(new GUIWidget("d"), VEK_GROUP_DEFAULT, 1);
    EXPECT_EQ(ChildNames(parent.Get()), (std::vector<std::string>{"c", "b", "a", "d"}));
    // Other objects go to the object group.
    parent->InsertObject(new Object("plain"), VEK_GROUP_DEFAULT, 0);
    EXPECT_EQ(parent->m_Widgets.Size(), 4u);
    EXPECT_EQ(parent->m_Objects.Size(), 1u);
}

TEST_F(WidgetTest, AChildThatAnswersFalseStopsItsSiblingsAndTheTooltipStep) {
    std::vector<std::string> order;
    RefPtr<ListeningWidget> parent(new ListeningWidget("parent"));
    parent->SetSize(500, 500);
    // Loaded and new widgets have a delay of -1. It is set to 0 here, and the cursor lies over the
    // 500 x 500 parent, so the hover time runs.
    parent->m_TooltipDelay = 0;
    auto* first = new ProbeWidget("first", &order);
    auto* second = new ProbeWidget("second", &order);
    parent->InsertObject(first, kGuiWidgets, 1);
    parent->InsertObject(second, kGuiWidgets, 1);
    VekTest::MoveCursor(10, 10);

    EXPECT_TRUE(parent->UpdateAt(0.1f, 0, 0, 0));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(parent->m_HoverTime, 0.1f);

    order.clear();
    first->m_Step = [](ProbeWidget*) { return false; };
    EXPECT_FALSE(parent->UpdateAt(0.1f, 0, 0, 0));
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    // The hover time stays at 0.1 instead of growing to 0.2: the false from the first child ended
    // the parent's update before its tooltip step, and the parent passed the false on.
    EXPECT_FLOAT_EQ(parent->m_HoverTime, 0.1f);
}

TEST_F(WidgetTest, AChildThatLeavesDuringTheWalkIsReleasedAfterItsStep) {
    std::vector<std::string> order;
    RefPtr<GUIWidget> parent(new GUIWidget("parent"));
    auto* leaving = new ProbeWidget("leaving", &order);
    auto* next = new ProbeWidget("next", &order);
    parent->InsertObject(leaving, kGuiWidgets, 1);
    parent->InsertObject(next, kGuiWidgets, 1);
    // A weak pointer shows whether the widget still exists without keeping it alive.
    WeakPtr<ProbeWidget> watch(leaving);
    // The parent held the only reference.
    leaving->m_Step = [](ProbeWidget* self) {
        // This drops the parent's reference while the widget's own update is still running. The
        // walk has to hold a reference of its own until the step returns, because UpdateAt writes
        // m_Updates afterwards.
        self->RemoveFromParents();
        return true;
    };
    EXPECT_TRUE(parent->UpdateAt(0.1f, 0, 0, 0));
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(ChildNames(parent.Get()), (std::vector<std::string>{"next"}));
    // The group changed: the walk ended for this frame.
    EXPECT_EQ(order, (std::vector<std::string>{"leaving"}));
    // The sibling skipped in the last frame gets its turn in the next one, so a removal costs one
    // update and does not lose the widget.
    EXPECT_TRUE(parent->UpdateAt(0.1f, 0, 0, 0));
    EXPECT_EQ(order, (std::vector<std::string>{"leaving", "next"}));

    // A child that removes the sibling after it: that one is never touched.
    auto* remover = new ProbeWidget("remover", &order);
    // Flag 0 puts the remover at the front, so it runs before the sibling it removes.
    parent->InsertObject(remover, kGuiWidgets, 0);
    WeakPtr<ProbeWidget> victim(next);
    // Removing the sibling destroys it at once, as the parent held its one reference. A walk that
    // had already fetched the next child would touch freed memory here, so it has to notice the
    // change first.
    remover->m_Step = [next, p = parent.Get()](ProbeWidget*) {
        p->RemoveObject(next, kGuiWidgets);
        return true;
    };
    order.clear();
    EXPECT_TRUE(parent->UpdateAt(0.1f, 0, 0, 0));
    EXPECT_EQ(order, (std::vector<std::string>{"remover"}));
    EXPECT_EQ(victim.Get(), nullptr);
}

TEST_F(WidgetTest, NotificationsAndTooltipRequestsGoUpAndCodeZeroIsRefused) {
    RefPtr<ListeningWidget> top(new ListeningWidget("top"));
    auto* middle = new GUIWidget("middle");
    top->InsertObject(middle, kGuiWidgets, 0);
    // The middle widget does not handle the event itself. It passes it to its parent and returns
    // the parent's answer, true first and false once the parent refuses.
    GUINotifyEvent notify(7, middle);
    EXPECT_TRUE(middle->OnEvent(notify));
    EXPECT_EQ(top->m_Notified, 1);
    top->m_Accept = false;
    EXPECT_FALSE(middle->OnEvent(notify));
    TooltipRequestEvent request(7, middle);
    EXPECT_FALSE(middle->OnEvent(request));
    EXPECT_EQ(top->m_TooltipRequests, 1);

    // The parent still refuses everything at this point. The true for code 1 and for the selection
    // event is therefore the middle widget's own answer, and those events are not sent up.
    CodeEvent zero(0), one(1);
    EXPECT_FALSE(middle->OnEvent(zero));
    EXPECT_TRUE(middle->OnEvent(one));
    GUISelectionEvent other(1, middle);
    EXPECT_TRUE(middle->OnEvent(other));
}

// Focus: a widget that keeps it refuses the change and hears nothing.
class FocusWidget : public GUIWidget {
public:
    using GUIWidget::GUIWidget;
    // The hooks note the call and then run the base version, so the normal focus handling still
    // takes place.
    void OnFocusGained(GUIWidget* previous) override {
        m_Calls.push_back("gained");
        GUIWidget::OnFocusGained(previous);
    }
    void OnFocusLost(GUIWidget* next) override {
        m_Calls.push_back("lost");
        GUIWidget::OnFocusLost(next);
    }
    bool CanLoseFocus(GUIWidget*) override { return m_CanLose; }
    std::vector<std::string> m_Calls;
    bool m_CanLose = true;
};

// The result tells whether nothing had the focus before, not whether the change worked: moving
// from a to b succeeds and still gives false.
TEST_F(WidgetTest, FocusMovesThroughTheHooksAndAnswersTrueOnlyForTheFirst) {
    VekTest::TestDrawer* drawer = VekTest::UseTestDrawer();
    RefPtr<FocusWidget> a(new FocusWidget("a")), b(new FocusWidget("b"));
    EXPECT_TRUE(GUIWidget::SetFocusedWidget(a.Get()));
    EXPECT_FALSE(GUIWidget::SetFocusedWidget(b.Get()));
    EXPECT_EQ(a->m_Calls, (std::vector<std::string>{"gained", "lost"}));
    EXPECT_EQ(b->m_Calls, (std::vector<std::string>{"gained"}));
    // The old widget hears of its loss before the new one hears of its gain, so there is no moment
    // with two focused widgets.
    EXPECT_EQ(drawer->m_Events, (std::vector<s32>{kGuiEventFocusGained, kGuiEventFocusLost, kGuiEventFocusGained}));

    b->m_CanLose = false;
    // A refused change also gives false, so the focused widget has to be read to tell the two
    // cases apart. The unchanged call counts show that neither hook ran.
    EXPECT_FALSE(GUIWidget::SetFocusedWidget(a.Get()));
    EXPECT_EQ(GUIWidget::GetFocusedWidget(), b.Get());
    EXPECT_EQ(a->m_Calls.size(), 2u);
    EXPECT_EQ(b->m_Calls.size(), 1u);

    // A destroyed widget simply stops being focused.
    b->m_CanLose = true;
    // This handle is the one owner of b, so clearing it destroys the focused widget. The focus
    // then reads as null, and the next change counts as a first one and gives true.
    b = nullptr;
    EXPECT_EQ(GUIWidget::GetFocusedWidget(), nullptr);
    EXPECT_TRUE(GUIWidget::SetFocusedWidget(a.Get()));
}

TEST_F(WidgetTest, BoundingBoxFitsTheChildrenWithoutMovingThemOnScreen) {
    RefPtr<GUIWidget> group(new GUIWidget("group", 100, 100, 0));
    auto* left = new GUIWidget("left", 10, 20, 0);
    left->SetSize(30, 30);
    auto* right = new GUIWidget("right", 50, -5, 0);
    right->SetSize(20, 10);
    group->InsertObject(left, kGuiWidgets, 1);
    group->InsertObject(right, kGuiWidgets, 1);
    // The function is looked up by the name the editor shows and run through Invoke, so the test
    // covers the registration as well as the fitting.
    auto* fit = static_cast<FunctionPropertyBase*>(
        GUIWidget::StaticGetClass()->m_FunctionProperties.FindObject("Bounding Box", nullptr));
    ASSERT_NE(fit, nullptr);
    fit->Invoke(group.Get());
    // The children cover 10..70 by -5..50 in local units. The group moves by the corner 10, -5 to
    // 110, 95 and becomes 60 x 55, while the children shift by the opposite amount.
    EXPECT_EQ(group->m_Position, Point3D_f32(110, 95, 0));
    EXPECT_EQ(group->GetSize(), Point2D_f32(60, 55));
    // 100 + 10 and 100 + 20, the same as before the fit; the local position has become 0, 25.
    EXPECT_EQ(left->GetAbsolutePosition(), Point3D_f32(110, 120, 0));
    EXPECT_EQ(right->GetAbsolutePosition(), Point3D_f32(150, 95, 0));
}

TEST_F(WidgetTest, UngroupHandsTheChildrenToTheParentInPlace) {
    RefPtr<GUIWidget> top(new GUIWidget("top"));
    auto* group = new GUIWidget("group", 100, 50, 0);
    top->InsertObject(group, kGuiWidgets, 0);
    group->InsertObject(new GUIWidget("child", 5, 5, 0), kGuiWidgets, 0);
    WeakPtr<GUIWidget> watch(group);
    // The parent drops the group here and with it the last reference, so the plain pointer is dead
    // after this call and the weak pointer is checked instead.
    group->UngroupChildren();
    EXPECT_EQ(watch.Get(), nullptr);
    ASSERT_EQ(ChildNames(top.Get()), (std::vector<std::string>{"child"}));
    // The child takes over the offset of the group: 100 + 5 and 50 + 5.
    EXPECT_EQ((*top->m_Widgets.begin())->m_Position, Point3D_f32(105, 55, 0));
}

TEST_F(WidgetTest, APropertySetOnAnObjectOfAnotherClassFails) {
    RefPtr<Object> plain(new Object("plain"));
    VekTest::LogCapture log;
    // The setter has to check the class of the target before it writes, or it would store into
    // memory at a field offset that a plain object does not have. Each failed call logs one
    // message, hence the count of 2.
    EXPECT_FALSE(GUIWidget::StaticGetClass()->FindValueProperty("Event ID")->SetValueString(plain.Get(), "3"));
    EXPECT_FALSE(GUIWidget::StaticGetClass()->FindValueProperty("Table")->SetValueString(plain.Get(), "1"));
    EXPECT_EQ(log.Count("GetSetMemberProp -> SetValue failed"), 2);
}

}  // namespace
