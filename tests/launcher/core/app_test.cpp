// The launcher's application object on the renderer's recording device.

#include "launcher/core/lum_app.h"

#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_settings.h"
#include "tests/engine/platform/app/shell_fixture.h"
#include "tests/launcher/core/test_game.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vek;

// These are Windows virtual-key codes. Letter keys use their upper-case ASCII value there, which
// is why the tests can pass 'R' as it is.
constexpr u32 kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kAlt = 0x12, kF4 = 0x73;

// The hook lambdas capture nothing and record into these globals instead. SetUp empties both lists
// but leaves g_Answer alone, so a test that depends on the answer has to set it first.
std::vector<InitSettings> g_ReInits;
std::vector<std::string> g_Boxes;
s32 g_Answer = kSystemBoxAnswerNo;

// Runs a real LumApp while the engine's hooks are replaced, so restarting the display or showing a
// message box only leaves a record. Root is shared with other tests; what is changed in it has to
// be put back.
class LumAppTest : public VekTest::ShellFrame {
protected:
    void SetUp() override {
        ShellFrame::SetUp();
        // The app begins its own frames.
        Graphics::EndRendering();
        // A copy, taken before the reference below is used to overwrite the live hooks; TearDown
        // assigns it back.
        m_SavedHooks = GetRootHooks();
        RootHooks& hooks = GetRootHooks();
        // Reports success, so the app goes on as if the display had really started again with
        // these settings.
        hooks.m_GraphicsReInit = [](const InitSettings& s) {
            g_ReInits.push_back(s);
            return true;
        };
        hooks.m_WindowReInit = nullptr;
        hooks.m_AudioReInit = nullptr;
        hooks.m_Close = nullptr;
        hooks.m_ShowSystemMessageBox = [](const VekString& caption, const VekString& text, s32, s32) {
            g_Boxes.push_back(caption + ": " + text);
            return g_Answer;
        };
        g_ReInits.clear();
        g_Boxes.clear();
        Root* root = Root::Get();
        // The old value is kept because Root outlives this fixture, and TearDown restores it.
        m_WasInitialized = root->m_Initialized;
        root->m_Initialized = 1;
        // A fixed list keeps the tests independent of the display modes of the machine they run
        // on.
        LumSettings::s_EnumDisplayModes = [] {
            return std::vector<Graphics::DisplayMode>{{1280, 720, 60}, {1920, 1080, 60}};
        };
        // The settings file lies in the temporary directory, where a test can read back what was
        // written.
        m_Settings = new LumSettings((m_Dir.Path() / "registry.xml").string());
        m_Settings->m_Width = 1280;
        m_Settings->m_Height = 720;
        // The reference taken here is the fixture's own and is given back by Release in TearDown.
        m_App = new LumApp("Kryvane");
        m_App->AddRef();
    }
    void TearDown() override {
        // The app goes first, while the settings object still exists.
        m_App->Release();
        delete m_Settings;
        Root* root = Root::Get();
        root->m_Initialized = m_WasInitialized;
        // The Alt+F4 test leaves this at 1, and later tests must not find the engine closing.
        root->m_Closing = 0;
        GetRootHooks() = m_SavedHooks;
        ShellFrame::TearDown();
    }
    // One frame with the keys held down, the last one pressed this frame.
    void Frame(std::initializer_list<u32> keys) {
        InputState& input = Root::Get()->GetInput();
        // Ends the previous frame first, so that its key presses no longer count as new. The order
        // of the keys matters: modifiers come first and the key that triggers the action comes
        // last.
        input.EndFrame(0, 640, 360);
        for (u32 key : keys) input.PressKey(key);
        m_App->Update(0.1f);
        for (u32 key : keys) input.ReleaseKey(key);
    }

    VekTest::TempDir m_Dir;
    RootHooks m_SavedHooks;
    u8 m_WasInitialized = 0;
    LumSettings* m_Settings = nullptr;
    LumApp* m_App = nullptr;
};

TEST_F(LumAppTest, AltEnterTogglesWindowAndFullScreenAndStartsTheEngineAgain) {
    Root* root = Root::Get();
    // The mode is held twice, by the engine and by the launcher's settings. Both start as
    // windowed, and the toggle has to change both.
    root->m_Settings.m_DisplayMode = kDisplayWindowed;
    m_Settings->m_WindowMode = kDisplayWindowed;
    Frame({kAlt, kReturn});
    ASSERT_EQ(g_ReInits.size(), 1u);
    EXPECT_EQ(g_ReInits[0].m_DisplayMode, kDisplayFullScreen);
    // The window keeps the 1280 from the settings, while the logical size handed to the engine is
    // 1920 x 1080.
    EXPECT_EQ(g_ReInits[0].m_WindowWidth, 1280);
    EXPECT_EQ(g_ReInits[0].m_LogicalWidth, 1920);
    EXPECT_EQ(g_ReInits[0].m_LogicalHeight, 1080);
    EXPECT_EQ(root->m_Settings.m_DisplayMode, kDisplayFullScreen);
    // The new mode must reach the file during the toggle itself; nothing here asks for a save.
    EXPECT_NE(VekTest::ReadFileBytes(m_Dir.Path() / "registry.xml").find("<Fullscreen val=\"1\""), std::string::npos);

    Frame({kAlt, kReturn});
    EXPECT_EQ(root->m_Settings.m_DisplayMode, kDisplayWindowed);
    EXPECT_EQ(m_Settings->m_WindowMode, kDisplayWindowed);

    // A borderless window stays, but the display starts again.
    root->m_Settings.m_DisplayMode = kDisplayBorderless;
    m_Settings->m_WindowMode = kDisplayBorderless;
    // Emptied so that entry 0 belongs to the next key press. At least one restart is required
    // before that entry is read.
    g_ReInits.clear();
    Frame({kAlt, kReturn});
    ASSERT_GE(g_ReInits.size(), 1u);
    EXPECT_EQ(g_ReInits[0].m_DisplayMode, kDisplayBorderless);

    // Enter alone does nothing.
    g_ReInits.clear();
    Frame({kReturn});
    EXPECT_TRUE(g_ReInits.empty());
}

TEST_F(LumAppTest, AltF4ClosesAndCtrlShiftRRebuildsUnlessInputIsBlocked) {
    VekTest::LogCapture log;
    // The close hook is null in this fixture, so closing shows only in the flag and the log.
    Frame({kAlt, kF4});
    EXPECT_EQ(Root::Get()->m_Closing, 1);
    EXPECT_TRUE(log.Contains("Vek::Root::Close -> Scope opened"));

    Frame({kShift, kControl, 'R'});
    EXPECT_EQ(log.Count("Rebuilding string tables"), 1);
    InputState& input = Root::Get()->GetInput();
    input.EndFrame(0, 640, 360);
    // Frame can't be used here, because the block has to be set after the keys go down and before
    // the app's update. The count staying at 1 then shows that the same keys were ignored.
    for (u32 key : {kShift, kControl, u32('R')}) input.PressKey(key);
    input.m_InputBlocked = 1;
    m_App->Update(0.1f);
    EXPECT_EQ(log.Count("Rebuilding string tables"), 1) << "a text field has the keyboard";
}

TEST_F(LumAppTest, CursorSpriteTooltipsAndPadEmulatorEveryFrame) {
    Frame({});
    EXPECT_EQ(m_App->m_CursorSprite, LumApp::kDefaultCursorSprite);
    {
        // The game counts as running only while this object lives. Its sprite replaces the default
        // inside the block, and the first frame after the block must fall back.
        LumTest::TestGame game;
        game.m_CursorSprite = 4;
        Frame({});
        EXPECT_EQ(m_App->m_CursorSprite, 4);
    }
    Frame({});
    EXPECT_EQ(m_App->m_CursorSprite, LumApp::kDefaultCursorSprite);

    // The tooltip system and the pad emulator are stepped with the frame's time.
    TooltipSystem* tooltips = TooltipSystem::Get();
    ASSERT_TRUE(tooltips);
    tooltips->StartTooltip(10, 10, 100, 20, nullptr, 0);
    // Frame passes 0.1 seconds, so one step takes the timer from 0.5 to 0.4.
    VekPadEmulator::Get()->m_RepeatTimer = 0.5f;
    Frame({});
    // Any of the three stages will do: the test only asks that the request is still alive after
    // the frame, not how far it has come.
    EXPECT_TRUE(tooltips->m_Requested || tooltips->m_RequestedBefore || tooltips->m_Visible);
    EXPECT_NEAR(VekPadEmulator::Get()->m_RepeatTimer, 0.4f, 1e-5f);
    EXPECT_FALSE(m_App->IsPadCursorMode());
    m_App->SetPadCursorMode(true);
    EXPECT_TRUE(m_App->IsPadCursorMode());
}

// The cursor goes over everything: the launcher's sprite, or the built-in
// arrow while that sprite is missing; nothing while hidden or while a pad
// is used without a pad cursor.
TEST_F(LumAppTest, TheCursorLayer) {
    Root* root = Root::Get();
    InputState& input = root->GetInput();
    // Render is called directly here, without the app's Update, so the test opens the frame itself
    // and closes it at the end.
    BeginFrame();
    // The first TakeQuads throws away what was drawn earlier. Four entries make one quad, so the
    // arrow and its shadow give 8 / 4 = 2.
    auto cursorQuads = [&] {
        TakeQuads();
        m_App->Render(0.1f);
        return TakeQuads().size() / 4;
    };
    root->m_CursorInWindow = 0;
    EXPECT_EQ(cursorQuads(), 0u);
    root->m_CursorInWindow = 1;
    EXPECT_EQ(cursorQuads(), 2u) << "the arrow and its shadow";
    m_App->SetCursorHidden(true);
    EXPECT_TRUE(m_App->IsCursorHidden());
    EXPECT_EQ(cursorQuads(), 0u);
    m_App->SetCursorHidden(false);
    // Pad input alone hides the cursor, and a pad cursor counter above zero brings it back. Both
    // fields belong to the shared input state and are reset below.
    input.m_PadInput = 1;
    EXPECT_EQ(cursorQuads(), 0u);
    input.m_PadCursorCounter = 1;
    EXPECT_EQ(cursorQuads(), 2u);
    input.m_PadInput = 0;
    input.m_PadCursorCounter = 0;
    Graphics::EndRendering();
}

// A feedback button is kept in front of the app's group, whatever comes later.
TEST_F(LumAppTest, TheFeedbackButtonStaysInFront) {
    RefPtr<AppObject> button(new AppObject("feedback_button"));
    m_App->InsertObject(button.Get(), VEK_GROUP_DEFAULT, 0);
    // Set by hand, which is what marks the object as the button to keep in front. "a" is then
    // inserted at position 0 and would otherwise become the first layer.
    m_App->m_FeedbackButton = button.Get();
    m_App->InsertObject(new AppObject("a"), VEK_GROUP_DEFAULT, 0);
    m_App->InsertObject(new AppObject("b"), VEK_GROUP_DEFAULT, 1);
    ASSERT_EQ(m_App->m_ActiveLayers.Size(), 3u);
    EXPECT_EQ(*m_App->m_ActiveLayers.begin(), button.Get());
    VekTest::LogCapture log;
    // With a button already set, the call must only log and not build a second one.
    m_App->CreateFeedbackButton();
    EXPECT_TRUE(log.Contains("Lum: Feedback button already created"));
}

// A ".csv" dropped on the window is imported only when the player says yes;
// of several files only the last one counts.
TEST_F(LumAppTest, DroppingATableAsksBeforeImporting) {
    Root* root = Root::Get();
    VekTest::LogCapture log;
    // The table comes first and the text file last, so the table is ignored and no question is
    // asked.
    root->m_DroppedFiles = {"first.csv", "notes.txt"};
    Event dropped(kFilesDroppedEvent, -1, root);
    EXPECT_FALSE(m_App->OnEvent(dropped));
    EXPECT_TRUE(g_Boxes.empty()) << "the last file is no table";

    // The upper-case extension must count as a table too. The file does not exist, which is enough
    // here: the importer's log line shows whether it was started.
    root->m_DroppedFiles = {"notes.txt", (m_Dir.Path() / "missing.CSV").string()};
    g_Answer = kSystemBoxAnswerNo;
    m_App->OnEvent(dropped);
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_EQ(g_Boxes[0].find("Import translation: "), 0u) << g_Boxes[0];
    EXPECT_FALSE(log.Contains("Vek::ImportTranslationCsv"));

    g_Answer = kSystemBoxAnswerYes;
    m_App->OnEvent(dropped);
    EXPECT_TRUE(log.Contains("Vek::ImportTranslationCsv")) << "the importer ran and told its outcome";
    root->m_DroppedFiles.clear();
}

TEST_F(LumAppTest, TheSaveSwitchLogsChanges) {
    VekTest::LogCapture log;
    // Setting the state it already has must log nothing. The same holds for the second "false"
    // below, hence one line for each real change.
    LumSetSaveSystemEnabled(true);
    EXPECT_FALSE(log.Contains("Save system"));
    LumSetSaveSystemEnabled(false);
    LumSetSaveSystemEnabled(false);
    LumSetSaveSystemEnabled(true);
    EXPECT_EQ(log.Count("Save system disabled"), 1);
    EXPECT_EQ(log.Count("Save system enabled"), 1);
    EXPECT_TRUE(LumIsSaveSystemEnabled());
    EXPECT_FALSE(LumRestartApp()) << "no hosted game";
}

}  // namespace
