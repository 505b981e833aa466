// The launcher's GUI layer: relaying events between its windows, closing
// once its windows are gone, the changelog, and the loading indicator.

#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_loading_progress.h"
#include "launcher/core/lum_settings.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Vek;

// A window that records the events it hears and may raise one of its own
// through the layer while it hears one.
class Listener : public AppObject {
public:
    explicit Listener(const VekString& name) : AppObject(name) {}
    bool OnEvent(Event& event) override {
        m_Heard.push_back(event.m_Param);
        // Only parameter 1 sets off the nested event, which carries 2, so a nested event that did
        // come back could not start another round.
        if (m_Relay && event.m_Param == 1) {
            GUINotifyEvent nested(2, this);
            m_Relay->OnEvent(nested);
        }
        return true;
    }
    bool Update(VekTime) override {
        ++m_Updates;
        return true;
    }
    std::vector<s32> m_Heard;
    // Null for a window that only listens.
    LumGUILayer* m_Relay = nullptr;
    int m_Updates = 0;
};

// Builds a parent whose default group is m_Group and puts the layer into it. Tests that need the
// layer's or the indicator's removal update m_Group rather than the object itself, then read the
// group's size to see whether it has left.
class GuiLayer : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Parent = new AppObject("parent");
        // The group count comes first, so that slot 0 exists when the group is set.
        m_Parent->SetGroupCount(1);
        m_Parent->SetGroup(0, &m_Group);
        m_Layer = new LumGUILayer("GUILayer");
        m_Parent->InsertObject(m_Layer, VEK_GROUP_DEFAULT);
    }
    void TearDown() override {
        // Releases the parent, and the objects it holds, while the GUI that the base class set up
        // is still there.
        m_Parent = nullptr;
        GuiTest::TearDown();
    }
    Listener* Open(const VekString& name) {
        auto* w = new Listener(name);
        // Goes through the current instance, not m_Layer, so it needs a layer that still holds the
        // static slot.
        LumGUILayer::Get()->InsertObject(w, VEK_GROUP_DEFAULT);
        return w;
    }
    // The parent is given only this group's address. Declared before m_Parent, the group is
    // destroyed after it.
    AppObjectGroup m_Group;
    RefPtr<AppObject> m_Parent;
    // A plain pointer: the layer is kept by its parent, and must not be used once it has left the
    // group.
    LumGUILayer* m_Layer = nullptr;
};

TEST_F(GuiLayer, RelaysToEveryWindowButTheSenderAndNeverWhileRelaying) {
    Listener* a = Open("a");
    Listener* b = Open("b");
    Listener* c = Open("c");
    b->m_Relay = m_Layer;
    GUINotifyEvent event(1, a);
    EXPECT_TRUE(m_Layer->OnEvent(event));
    EXPECT_TRUE(a->m_Heard.empty()) << "the sender hears nothing back";
    // b's own event raised while the relay ran went nowhere.
    EXPECT_EQ(b->m_Heard, (std::vector<s32>{1}));
    // A relayed nested event would show here as a second entry, 2.
    EXPECT_EQ(c->m_Heard, (std::vector<s32>{1}));
    // Once the relay is over, events go through again.
    GUINotifyEvent later(3, c);
    m_Layer->OnEvent(later);
    // The list holds 3 alone, which also shows that neither the first event nor the nested one
    // reached a afterwards.
    EXPECT_EQ(a->m_Heard, (std::vector<s32>{3}));
}

TEST_F(GuiLayer, NewWindowsAreUpdatedFirstAndTheNewestLayerIsTheInstance) {
    Listener* older = Open("older");
    Listener* newer = Open("newer");
    ASSERT_EQ(m_Layer->m_Windows.Size(), 2u);
    // Insertion puts a window at the front, so the order of updates is the reverse of the order of
    // opening.
    EXPECT_EQ(m_Layer->m_Windows.Members().front(), newer);
    EXPECT_EQ(m_Layer->m_Windows.Members().back(), older);
    {
        RefPtr<LumGUILayer> second(new LumGUILayer("GUILayer"));
        EXPECT_EQ(LumGUILayer::Get(), second.Get());
    }
    // m_Layer is still alive here, yet the slot does not fall back to it: the second layer took
    // the slot over and emptied it when it was destroyed.
    EXPECT_EQ(LumGUILayer::Get(), nullptr) << "a layer clears only its own slot";
}

TEST_F(GuiLayer, ClosingWaitsForTheLastWindowWithInputBlocked) {
    Listener* w = Open("options");
    m_Layer->m_Closing = true;
    m_Group.Update(0.1f);
    EXPECT_EQ(w->m_Updates, 1) << "its windows still run";
    EXPECT_TRUE(VekTest::Input().m_InputBlocked);
    // One member left is the layer itself, which stays as long as it has a window.
    EXPECT_EQ(m_Group.Size(), 1u);
    m_Layer->RemoveObject(w, VEK_GROUP_MULTIPLE);
    m_Group.Update(0.1f);
    EXPECT_EQ(m_Group.Size(), 0u) << "the empty layer left its parent";
}

TEST_F(GuiLayer, AMissingChangelogOpensNothing) {
    VekTest::TempDir dir;
    const auto previous = std::filesystem::current_path();
    // The changelog is looked up by a relative name, so the working directory decides whether it
    // is found. The empty directory makes sure that it is not.
    std::filesystem::current_path(dir.Path());
    VekTest::LogCapture log;
    EXPECT_EQ(m_Layer->OpenChangelog(), nullptr);
    EXPECT_TRUE(log.Contains("file 'changelog.txt' not found"));

    // With the file the menu's window is made and opened in the layer.
    dir.Write("changelog.txt", "1.00\n");
    LumGUILayer::s_CreateChangelogWindow = [](const VekString& path) -> GUIFrame* {
        auto* frame = new GUIFrame("Changelog");
        frame->SetLabel(path);
        return frame;
    };
    GUIFrame* window = m_Layer->OpenChangelog();
    LumGUILayer::s_CreateChangelogWindow = nullptr;
    // The hook and the directory are put back before the assert, which would leave the test at
    // once.
    std::filesystem::current_path(previous);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLabel(), "changelog.txt");
    EXPECT_EQ(m_Layer->FindObject(VekString(), GUIFrame::StaticGetClass(), VEK_GROUP_MULTIPLE), window);
}

// The release notes are read in the launcher's language; English, and a
// language without notes of its own, read "changelog.txt".
TEST_F(GuiLayer, TheChangelogIsReadInTheLaunchersLanguage) {
    VekTest::TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    dir.Write("changelog.txt", "Version 1\n");
    dir.Write("changelog_de.txt", "Version 1\n");
    // The settings are not handed to the layer; that they exist is enough for OpenChangelog to
    // find them.
    LumSettings settings((dir.Path() / "registry.xml").string());
    LumGUILayer::s_CreateChangelogWindow = [](const VekString& path) -> GUIFrame* {
        auto* frame = new GUIFrame("Changelog");
        frame->SetLabel(path);
        return frame;
    };
    const std::pair<const char*, const char*> cases[] = {
        {"de", "changelog_de.txt"}, {"en", "changelog.txt"}, {"fr", "changelog.txt"}};
    for (const auto& [language, file] : cases) {
        // The language is read anew at each opening, so changing the field between two calls takes
        // effect without a new layer.
        settings.m_LauncherLanguage = language;
        GUIFrame* window = m_Layer->OpenChangelog();
        ASSERT_NE(window, nullptr) << language;
        EXPECT_EQ(window->GetLabel(), file) << language;
        // Takes the window out again, so that the next language starts with an empty layer.
        m_Layer->RemoveObject(window, VEK_GROUP_MULTIPLE);
    }
    LumGUILayer::s_CreateChangelogWindow = nullptr;
    std::filesystem::current_path(previous);
}

TEST_F(GuiLayer, TheLoadingIndicatorFillsInTenFramesAndFadesInAQuarterSecond) {
    auto* progress = new LumLoadingProgress("Loading");
    m_Parent->InsertObject(progress, VEK_GROUP_DEFAULT);
    EXPECT_FLOAT_EQ(progress->m_X, 512);
    EXPECT_FLOAT_EQ(progress->m_Y, 364);
    // Nine frames leave the fill just short of 1 and the tenth completes it.
    for (int i = 0; i < 9; ++i) progress->Update(1.0f / 60);
    EXPECT_LT(progress->m_Fill, 1.0f);
    progress->Update(1.0f / 60);
    EXPECT_FLOAT_EQ(progress->m_Fill, 1.0f);
    progress->m_FadingOut = true;
    // Starts the fade from full opacity, so that its length does not depend on the alpha reached
    // so far.
    progress->m_Alpha = 1;
    // A quarter second is a rate of 4 per second: 0.2 s leaves an alpha of about 0.2, and the next
    // 0.06 s bring the total to 0.26 s, past the end.
    m_Group.Update(0.2f);
    // The two members are the layer and the indicator; after the fade only the layer is left.
    EXPECT_EQ(m_Group.Size(), 2u);
    m_Group.Update(0.06f);
    EXPECT_EQ(m_Group.Size(), 1u) << "faded out: gone";
}

}  // namespace
