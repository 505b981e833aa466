/*
 * Exercises the root object through its life: the hooks called on init, re-init and shutdown, the
 * frame update, input, the handing of events to members, and failed package and file lookups. Most
 * tests build a Root of their own, so groups and input state do not leak between them, while
 * logging still goes through the singleton. The hooks are shared by the whole process, so tests
 * that change them hold a HookGuard. Several tests change the member lists while the root is
 * walking them, which its loops have to survive.
 */
#include "engine/core/root/root.h"

#include "engine/core/resources/resource_manager_base.h"
#include "tests/engine/core/object/test_classes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Vek;
using VekTest::LogCapture;

// Restores the global hooks after a test.
struct HookGuard {
    // Copied when the guard is created, so it must be declared before the test changes a hook.
    RootHooks saved = GetRootHooks();
    ~HookGuard() { GetRootHooks() = saved; }
};

// Global because the hook lambdas capture nothing. A test clears it before each stage it wants to
// look at.
std::vector<std::string> g_Calls;

TEST(Root, GroupsAndFlags) {
    Root* root = Root::Get();
    ASSERT_EQ(root->GetGroupCount(), 5u);
    u32 flags[] = {2, 2, 3, 3, 3};
    for (u32 g = 0; g < 5; ++g) EXPECT_EQ(root->GetGroup(g)->m_Flags & 7u, flags[g]) << g;
    EXPECT_EQ(root->GetName(), "Root");
    RefPtr<VekTest::Tracked> t(new VekTest::Tracked("obj"));
    // Without a group given, the root chooses one and returns it; a plain object lands in the
    // update group.
    EXPECT_EQ(root->InsertObject(t.Get()), kRootUpdate);
    root->RemoveObject(t.Get());
}

TEST(Root, InitAndReinitCallHooksInOrder) {
    HookGuard guard;
    RootHooks& h = GetRootHooks();
    // Empties all hooks first, so only those set below can run.
    h = RootHooks();
    g_Calls.clear();
    h.m_WindowInit = [](const InitSettings&) { g_Calls.push_back("window"); return true; };
    h.m_GraphicsInit = [](const InitSettings&) { g_Calls.push_back("graphics"); return true; };
    h.m_AudioInit = [] { g_Calls.push_back("audio"); return true; };
    h.m_GraphicsReInit = [](const InitSettings&) { g_Calls.push_back("graphics-re"); return true; };
    // A width of 999 makes this step fail, which the last stage of the test uses.
    h.m_WindowReInit = [](const InitSettings& s) { g_Calls.push_back("window-re"); return s.m_WindowWidth != 999; };
    h.m_AudioReInit = [](const InitSettings&) { g_Calls.push_back("audio-re"); return true; };

    LogCapture log;
    auto* root = new Root;  // a root of the test's own, not the singleton
    InitSettings s;
    s.m_WindowWidth = 640;
    EXPECT_TRUE(root->VekInit(s));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"window", "graphics", "audio"}));
    g_Calls.clear();
    s.m_WindowWidth = 800;
    // The second call on the same root takes the re-init path, and there graphics comes before the
    // window, the reverse of the first init.
    EXPECT_TRUE(root->VekInit(s));
    EXPECT_EQ(root->GetSettings().m_WindowWidth, 800);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"graphics-re", "window-re", "audio-re"}));
    g_Calls.clear();
    s.m_WindowWidth = 999;
    EXPECT_FALSE(root->VekInit(s));
    // The failed window step ends the sequence, so audio is not reached.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"graphics-re", "window-re"}));
    EXPECT_EQ(root->GetSettings().m_WindowWidth, 800) << "a failed re-init keeps the settings";
    EXPECT_TRUE(log.Contains("Vek::Root::VekInit -> WindowSystem::ReInit failed"));
    delete root;
}

TEST(Root, ScreenSizeUsesTheLogicalOverride) {
    Root root;
    root.m_Settings.m_WindowWidth = 1920;
    root.m_Settings.m_WindowHeight = 1080;
    EXPECT_EQ(root.GetScreenWidth(), 1920);
    root.m_Settings.m_LogicalWidth = 1280;
    root.m_Settings.m_LogicalHeight = 720;
    // A logical size, once set, is reported instead of the window size.
    EXPECT_EQ(root.GetScreenWidth(), 1280);
    EXPECT_EQ(root.GetScreenHeight(), 720);
}

// Records the time steps it is given.
class StepRecorder : public Object {
public:
    bool Update(VekTime dt) override {
        m_Steps.push_back(dt);
        return true;
    }
    std::vector<VekTime> m_Steps;
};

TEST(Root, UpdateCapsTheStepAndPausesWhenMinimized) {
    Root root;
    RefPtr<StepRecorder> rec(new StepRecorder);
    root.InsertObject(rec.Get(), kRootUpdate);
    root.Update(1.0f);
    root.Update(0.1f);
    // A step of 1.0 is cut to 0.25, while 0.1 passes unchanged.
    EXPECT_EQ(rec->m_Steps, (std::vector<VekTime>{0.25f, 0.1f}));
    EXPECT_EQ(root.m_FrameCounter, 2);
    root.m_Minimized = 1;
    // While minimized, the update still answers true but counts no frame.
    EXPECT_TRUE(root.Update(0.1f));
    EXPECT_EQ(root.m_FrameCounter, 2);
    // The root is still minimized; turning the pause setting off is enough to let frames run
    // again.
    root.m_PauseWhenInactive = 0;
    root.Update(0.1f);
    EXPECT_EQ(root.m_FrameCounter, 3);
    root.RemoveObject(rec.Get());
}

TEST(Root, KeyEventsAndDoubleClicks) {
    Root root;
    InputState& in = root.GetInput();
    root.OnInputEvent(kInputKeyDown, 'A', 0);
    EXPECT_TRUE(in.IsKeyDown('A'));
    EXPECT_TRUE(in.IsKeyPressed('A'));
    root.Update(0.016f);
    EXPECT_TRUE(in.IsKeyDown('A'));
    // Pressed lasts only until the next update, whereas down lasts until the key is released.
    EXPECT_FALSE(in.IsKeyPressed('A'));
    root.OnInputEvent(kInputKeyUp, 'A', 0);
    EXPECT_FALSE(in.IsKeyDown('A'));
    EXPECT_TRUE(in.IsKeyReleased('A'));

    // Second press within 0.3 s: double click; a third press starts a new timer.
    root.OnInputEvent(kInputKeyDown, VK_LBUTTON, 0);
    root.OnInputEvent(kInputKeyUp, VK_LBUTTON, 0);
    root.Update(0.1f);
    root.OnInputEvent(kInputKeyDown, VK_LBUTTON, 0);
    // A double click appears as a key of its own, with its own down, pressed and released states.
    // The second press came 0.1 s after the first.
    EXPECT_TRUE(in.IsKeyPressed(VK_DOUBLECLICK_L));
    root.OnInputEvent(kInputKeyUp, VK_LBUTTON, 0);
    EXPECT_TRUE(in.m_Keys[VK_DOUBLECLICK_L] & kKeyReleased);
    root.Update(0.1f);
    root.OnInputEvent(kInputKeyDown, VK_LBUTTON, 0);
    // The third press also comes 0.1 s after the one before, but a used-up double click does not
    // pair again. It counts as a first press and sets the timer back to 0.3.
    EXPECT_FALSE(in.IsKeyDown(VK_DOUBLECLICK_L));
    EXPECT_FLOAT_EQ(root.m_DoubleClickTimer1, 0.3f);
}

TEST(Root, DeactivationReleasesHeldKeys) {
    HookGuard guard;
    GetRootHooks() = RootHooks();
    static std::vector<int> pauses;
    pauses.clear();
    GetRootHooks().m_Pause = [](bool running) { pauses.push_back(running); };
    Root root;
    root.OnInputEvent(kInputKeyDown, 'W', 0);
    root.OnInputEvent(kInputActivation, 0, 0);
    // Equality with the single flag shows that the down and pressed flags are gone, not merely
    // that released was added.
    EXPECT_EQ(root.GetInput().m_Keys['W'], kKeyReleased);
    // The hook is told whether the program runs: 0 on losing activation, 1 on regaining it.
    EXPECT_EQ(pauses, std::vector<int>{0});
    root.OnInputEvent(kInputActivation, 1, 0);
    EXPECT_EQ(pauses, (std::vector<int>{0, 1}));
}

TEST(Root, CharactersGoToReceiversUntilOneRefuses) {
    struct Receiver : ICharEventReceiver {
        bool m_Answer;
        std::vector<u32> m_Got;
        explicit Receiver(bool a) : m_Answer(a) {}
        bool OnChar(u32 c) override {
            m_Got.push_back(c);
            return m_Answer;
        }
    } first(false), second(true);
    Root root;
    root.AddCharReceiver(&first);
    root.AddCharReceiver(&second);
    root.OnInputEvent(kInputChar, 0x1F600, 0);
    // The first receiver answers false, which ends the round before the second. The code point
    // lies above 0xFFFF and arrives as one value.
    EXPECT_EQ(first.m_Got, std::vector<u32>{0x1F600});
    EXPECT_TRUE(second.m_Got.empty());

    // A receiver that ends the next one (a text box whose Enter closes its
    // window): the one that left is not offered the character.
    struct Closer : ICharEventReceiver {
        Root* m_Root;
        std::unique_ptr<Receiver> m_Victim;
        bool OnChar(u32) override {
            // Runs while the root is going over its receivers. The victim is destroyed right after
            // its removal, so a root that walked an old copy of the list without checking would
            // call a dead object.
            m_Root->RemoveCharReceiver(m_Victim.get());
            m_Victim.reset();
            return true;
        }
    } closer;
    Root other;
    closer.m_Root = &other;
    closer.m_Victim = std::make_unique<Receiver>(true);
    other.AddCharReceiver(&closer);
    other.AddCharReceiver(closer.m_Victim.get());
    other.OnInputEvent(kInputChar, 13, 0);
    EXPECT_EQ(closer.m_Victim, nullptr);
}

TEST(Root, CursorAndWheel) {
    Root root;
    root.OnInputEvent(kInputCursorMove, 10, 20);
    root.OnInputEvent(kInputCursorInWindow, 1, 0);
    EXPECT_TRUE(root.IsCursorInRect(10, 20, 30, 40));
    // The left and top edges belong to the rectangle: x = 10 is inside one that starts at 10 and
    // outside one that starts at 11.
    EXPECT_FALSE(root.IsCursorInRect(11, 20, 30, 40));
    root.OnInputEvent(kInputWheel, -120, 0);
    EXPECT_FLOAT_EQ(root.GetInput().GetWheelDelta(), -120.0f);
}

// A manager that serves no resources and only logs its shutdown event and its destruction. It logs
// through the singleton, not through the root being shut down, so the lines can still be captured.
class OrderedManager : public ResourceManagerBase {
public:
    OrderedManager(const char* name, s32 order) : ResourceManagerBase(name), m_Order(order) {}
    ~OrderedManager() override { Root::Get()->Log(kLogInfo, "released %s", GetName().c_str()); }
    Object* GetResource(const VekString&, bool, Class*) override { return nullptr; }
    bool ReloadResource(Object*) override { return false; }
    s32 GetReleaseOrder() override { return m_Order; }
    Object* GetDefaultResource() override { return nullptr; }
    bool OnEvent(Event& e) override {
        if (e.Is(kShutdownEvent)) Root::Get()->Log(kLogInfo, "shutdown %s", GetName().c_str());
        return true;
    }
    s32 m_Order;
};

TEST(Root, ShutdownReleasesManagersByRankAndKeepsLogging) {
    HookGuard guard;
    GetRootHooks() = RootHooks();
    // The audio device closes once the managers (the sounds among them) are
    // gone, then the renderer shuts down.
    GetRootHooks().m_AudioShutdown = [] { Root::Get()->Log(kLogInfo, "released audio"); };
    GetRootHooks().m_Shutdown = [] { Root::Get()->Log(kLogInfo, "released renderer"); };
    LogCapture log;
    auto* root = new Root;
    // Inserted in an order that differs from the ranks, so the expected sequence can only come
    // from sorting.
    for (auto [name, order] : {std::pair{"fonts", 1}, {"scripts", 100}, {"sounds", 0}, {"tiles", 3}})
        root->InsertObject(new OrderedManager(name, order), kRootResourceManagers, 1);
    root->InsertObject(new VekTest::Tracked("scene"), kRootUpdate);
    root->Release();
    std::vector<std::string> order;
    for (const std::string& m : log.Messages())
        if (m.rfind("shutdown ", 0) == 0 || m.rfind("released ", 0) == 0) order.push_back(m);
    // Two passes, each from the highest rank to the lowest (100, 3, 1, 0): all managers hear of
    // the shutdown before the first one is released.
    EXPECT_EQ(order, (std::vector<std::string>{"shutdown scripts", "shutdown tiles", "shutdown fonts",
                                               "shutdown sounds", "released scripts", "released tiles",
                                               "released fonts", "released sounds", "released audio",
                                               "released renderer"}));
    // Release empties the groups but does not free the root, which is why it can be inspected here
    // and is deleted separately.
    EXPECT_EQ(root->m_ResourceManagers.Size() + root->m_UpdateGroup.Size(), 0u);
    delete root;
}

// Removes members of the root when it receives an event.
class EventRemover : public Object {
public:
    EventRemover(Root& root, std::vector<Object*> victims) : m_Root(root), m_Victims(std::move(victims)) {}
    bool OnEvent(Event&) override {
        ++m_Events;
        for (Object* v : m_Victims) m_Root.RemoveObject(v);
        // If the object is among its own victims, it has already left the root here, so someone
        // else must hold a reference to it. Clearing the list makes later events remove nothing.
        m_Victims.clear();
        return true;
    }
    Root& m_Root;
    std::vector<Object*> m_Victims;
    int m_Events = 0;
};

TEST(Root, EventHandlersMayRemoveThemselvesAndOthers) {
    Root root;
    int deaths = 0;
    auto* later = new VekTest::Tracked("later", &deaths);
    auto* self = new EventRemover(root, {});
    self->m_Victims = {self, later};
    RefPtr<EventRemover> watcher(new EventRemover(root, {}));
    root.InsertObject(watcher.Get(), kRootUpdate, 1);
    root.InsertObject(self, kRootUpdate, 0);
    root.InsertObject(later, kRootUpdate, 1);
    Event e(kObjectEvent, 1);
    // Keeps the handler alive after it removes itself, both for the rest of its OnEvent and for
    // the count read below.
    RefPtr<EventRemover> keepSelf(self);
    EXPECT_TRUE(root.OnEvent(e));
    EXPECT_EQ(self->m_Events, 1);
    EXPECT_EQ(watcher->m_Events, 1) << "the members after the removed ones still get the event";
    // The root held the only reference to the later object, so removing it also destroyed it.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(root.m_UpdateGroup.Size(), 1u);

    // The dropped-files notice: a handler removes a member not yet reached.
    auto* dropVictim = new VekTest::Tracked("victim", &deaths);
    auto* dropper = new EventRemover(root, {dropVictim});
    root.InsertObject(dropper, kRootUpdate, 0);
    root.InsertObject(dropVictim, kRootUpdate, 1);
    root.NotifyFilesDropped();
    EXPECT_EQ(dropper->m_Events, 1);
    EXPECT_EQ(deaths, 2);
    // The watcher hears this notice as its second event, although a member was destroyed during
    // the round.
    EXPECT_EQ(watcher->m_Events, 2);
    root.RemoveObject(watcher.Get());
}

// Hands every event on to its parents, as a widget hands on the
// notifications of its children; answers m_Answer when its parents accept.
class Relay : public Object {
public:
    explicit Relay(const char* name, bool answer = true) : Object(name), m_Answer(answer) {}
    bool OnEvent(Event& e) override {
        ++m_Events;
        // The parents are asked first, so even a relay that refuses has already passed the event
        // on.
        return NotifyParents(e) && m_Answer;
    }
    int m_Events = 0;
    bool m_Answer;
};

TEST(Root, ANotificationFromTheUpdateGroupReachesEveryOtherMemberOnce) {
    Root root;
    RefPtr<Relay> layer(new Relay("layer")), other(new Relay("other")), last(new Relay("last"));
    for (Relay* r : {layer.Get(), other.Get(), last.Get()}) root.InsertObject(r, kRootUpdate, 1);
    // A child of the first layer notifies its parents: the layer hears it on
    // the way up and does not get it back; the others hear it once each,
    // although they hand it up to the root again.
    RefPtr<Relay> child(new Relay("child"));
    // The unlink at the end of the test has to use the same number.
    layer->LinkChild(child.Get(), 666, false);
    Event e(kObjectEvent, 7, child.Get());
    EXPECT_TRUE(child->NotifyParents(e));
    EXPECT_EQ(layer->m_Events, 1);
    EXPECT_EQ(other->m_Events, 1);
    EXPECT_EQ(last->m_Events, 1);
    // A member that notifies its own parents: the root offers it to the others only.
    Event direct(kObjectEvent, 8, other.Get());
    EXPECT_TRUE(other->NotifyParents(direct));
    // Still 1 from the first round: the member that started this one is left out.
    EXPECT_EQ(other->m_Events, 1);
    EXPECT_EQ(layer->m_Events, 2);
    EXPECT_EQ(last->m_Events, 2);
    // A refusal still ends the round, and the next round starts afresh.
    last->m_Answer = false;
    EXPECT_FALSE(child->NotifyParents(e));
    last->m_Answer = true;
    EXPECT_TRUE(root.OnEvent(e));
    // Two rounds above, the refused one and this direct call make 4. If the root still took the
    // refused round as running, this call would not arrive.
    EXPECT_EQ(last->m_Events, 4);
    layer->UnlinkChild(child.Get(), 666);
    for (Relay* r : {layer.Get(), other.Get(), last.Get()}) root.RemoveObject(r);
}

TEST(Root, MissingPackageAndFileAreLogged) {
    LogCapture log;
    Root root;
    // The last argument decides whether a pack is accepted besides a folder, and the logged
    // message differs accordingly.
    EXPECT_EQ(root.LoadPackage("no_such_package_dir", false, true), nullptr);
    EXPECT_TRUE(log.Contains("Root::LoadPackage(no_such_package_dir) -> Neither folder nor pack found"));
    EXPECT_EQ(root.LoadPackage("no_such_package_dir", false, false), nullptr);
    EXPECT_TRUE(log.Contains("Root::LoadPackage(no_such_package_dir) -> Folder not found"));
    EXPECT_EQ(root.OpenFile("data\\x.csv", true), nullptr);
    EXPECT_TRUE(log.Contains("Vek::Root::OpenFile -> Could not open file data\\x.csv in any package"));
}

}  // namespace
