// The options window, the resolution list, the window-mode dialog and the
// display confirmation over the launcher settings in a registry file.

#include "engine/core/files/file_registry.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/sound_manager.h"
#include "launcher/core/lum_globals.h"
#include "launcher/menu/lum_window_options.h"
#include "launcher/menu/lum_window_resolution.h"
#include "launcher/menu/lum_window_resolution_confirm.h"
#include "launcher/menu/lum_window_resolution_mode.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/launcher/menu/window_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using Mode = Graphics::DisplayMode;

// The enumeration hook is a plain function pointer, so its lambda cannot capture anything; the
// list has to be a global it can reach.
std::vector<Mode> g_Modes;

// Gives each test the same made-up display, a saved windowed 1280x720 and small frames for the
// four windows. The tests tell apart three places: the launcher settings, the Root settings that
// are in effect, and the registry file read by Stored.
class DisplayWindows : public LumTest::WindowTest {
protected:
    DisplayWindows() {
        // The list has a size below the advised ones, sizes of unusual shape, and 1920x1080 at two
        // refresh rates, which must give a single row.
        g_Modes = {{800, 600, 60},   {1024, 768, 60},  {1280, 720, 60},  {1280, 1024, 60},
                   {1280, 1200, 60}, {1680, 1050, 60}, {1920, 1080, 60}, {1920, 1080, 75}};
        // The old hooks must be saved before they are replaced below, as the destructor puts them
        // back.
        m_OldModes = LumSettings::s_EnumDisplayModes;
        m_OldDesktop = LumSettings::s_GetDesktopSize;
        LumSettings::s_EnumDisplayModes = [] { return g_Modes; };
        // The desktop size decides which mode is marked as suggested, here 1920x1080.
        LumSettings::s_GetDesktopSize = [](s32& w, s32& h) {
            w = 1920;
            h = 1080;
            return true;
        };
        AddStrings("wnd_res_suggested = \"suggested\"\nwnd_res_unadvised = \"not advised\"\n"
                   "wnd_res_reverting_beg = \"Back in\"\nwnd_res_reverting_end = \"seconds\"\n"
                   "wnd_opt_btn_caption_resolution = \"Resolution: \"\nwnd_opt_btn_caption_window_mode = \"Mode: \"\n"
                   "wnd_opt_mode_window = \"Window\"\nwnd_opt_mode_fullscreen = \"Full screen\"\n");
        // The test process may hold other values, so the starting point is set and saved; checks
        // of "not yet written" need a known value in the file.
        m_Settings->SetResolution(1280, 720, false);
        m_Settings->m_WindowMode = 0;
        m_Settings->Save();

        auto* resolution = new GUIFrame("resolution", 0, 0, 0);
        resolution->SetSize(460, 500);
        Add(resolution, new GUIListbox("lstResolutions", 30, 60, 0, 400, 330));
        Add(resolution, new GUICheckbox("chkShowAll", 40, 402, 0));
        Add(resolution, new GUIButton("btnCancel", 40, 440, 0));
        Add(resolution, new GUIButton("btnApply", 240, 440, 0));
        AddFrame("frames\\resolution.proto_frm", resolution);

        auto* confirm = new GUIFrame("confirm_resolution", 0, 0, 0);
        Add(confirm, new GUITextWidget("lblReverting", "", false, nullptr, 40, 50, 0));
        Add(confirm, new GUIButton("btnNo", 50, 170, 0));
        Add(confirm, new GUIButton("btnYes", 270, 170, 0));
        AddFrame("frames\\confirm_resolution.proto_frm", confirm);

        auto* modes = new GUIFrame("graphics_mode_dialog", 0, 0, 0);
        // The buttons can share one place because the tests send their events directly and do not
        // click at a position.
        for (const char* name : {"btn_fullscreen", "btn_window", "btn_borderless", "btn_close"})
            Add(modes, new GUIButton(name, 55, 60, 0));
        AddFrame("frames\\graphics_mode_dialog.proto_frm", modes);

        auto* options = new GUIFrame("options", 0, 0, 0);
        options->SetSize(560, 520);
        for (const char* name : {"sliMasterVolume", "sliMusicVolume"}) {
            auto* slider = Add(options, new GUISlider(name, 40, 82, 0, 480, 20));
            slider->m_Vertical = false;
            // With 101 steps the slider runs from 0 to 100, so its value is the volume in percent.
            slider->SetResolution(101);
        }
        for (const char* name : {"btnLanguage", "btnExtras", "btnResolution", "btnGraphicsMode", "btnApply"})
            Add(options, new GUIButton(name, 40, 204, 0));
        // Their labels and tooltips are string keys, as in the program's frame.
        for (const char* name : {"cbScreenPropScaling", "cbVSync", "cbPauseUnfocused"})
            Add(options, new GUICheckbox(name, 60, 262, 0))->m_Table = true;
        Add(options, new GUITextWidget("lblVersion", "", false, nullptr, 40, 452, 0));
        AddFrame("frames\\options.proto_frm", options);
        // Scaling off and VSync on are the starting values that the options tests change.
        m_Root->m_Settings.m_ProportionalScaling = 0;
        m_Root->m_Settings.m_VSync = 1;
    }
    // The hooks are static and would otherwise go on serving the made-up display to later tests.
    ~DisplayWindows() override {
        LumSettings::s_EnumDisplayModes = m_OldModes;
        LumSettings::s_GetDesktopSize = m_OldDesktop;
    }
    // Reads the registry and not the fields of the settings, so a choice that is in effect but not
    // yet confirmed still shows its old value here.
    VekString Stored(LumGlobalKey key) const {
        return m_Settings->m_Registry->GetValues({LumGetGlobalKeys()[key]}, kLumSectionGlobal, "")[0];
    }
    // A shown resolution list in the layer.
    RefPtr<LumWindowResolution> ResolutionList() {
        RefPtr<LumWindowResolution> window(new LumWindowResolution("Game Resolution"));
        window->Setup();
        m_Layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
        Show(window.Get());
        return window;
    }
    static std::vector<std::string> Rows(LumWindowResolution* window) {
        std::vector<std::string> rows;
        for (const GUIListboxItem& item : window->m_List.Get()->m_Items) rows.push_back(item.m_Text + "|" + item.m_Text2);
        return rows;
    }
    // Sets the selection without sending an event, so nothing happens until the test sends the
    // apply event. The text must match in full; if no row has it, the selection stays as it was.
    // Going by text also keeps working when "show all" shifts the rows.
    static void Select(LumWindowResolution* window, const char* text) {
        GUIListbox* list = window->m_List.Get();
        for (size_t i = 0; i < list->m_Items.size(); ++i)
            if (list->m_Items[i].m_Text == text) list->m_Selected = s32(i);
    }

    Root* m_Root = Root::Get();
    std::vector<Mode> (*m_OldModes)() = nullptr;
    bool (*m_OldDesktop)(s32&, s32&) = nullptr;
};

// Common shapes get a ratio name and others the quotient with two decimals: 1280 / 1200 gives
// 1.07. Advice depends on both shape and size, as 800x600 is 4:3 like 1024x768 but is not advised.
TEST(ResolutionTexts, AspectLabelsAndAdvice) {
    struct Case {
        u32 m_W, m_H;
        const char* m_Text;
        bool m_Advised;
    } cases[] = {{1920, 1080, "1920x1080 (16:9)", true},  {1680, 1050, "1680x1050 (16:10)", true},
                 {1024, 768, "1024x768 (4:3)", true},     {1280, 1024, "1280x1024 (5:4)", false},
                 {1280, 768, "1280x768 (5:3)", false},    {1440, 960, "1440x960 (3:2)", false},
                 {1280, 1200, "1280x1200 (1.07)", false}, {800, 600, "800x600 (4:3)", false},
                 {1280, 720, "1280x720 (16:9)", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(LumResolutionText(c.m_W, c.m_H), c.m_Text);
        EXPECT_EQ(LumIsAdvisedResolution(c.m_W, c.m_H), c.m_Advised) << c.m_Text;
    }
}

TEST_F(DisplayWindows, TheListMarksTheSuggestedAndTheUnadvisedModes) {
    RefPtr<LumWindowResolution> window = ResolutionList();
    // Eight modes become six rows: 800x600 is held back until "show all" is ticked, and the two
    // 1920x1080 modes are merged.
    EXPECT_EQ(Rows(window.Get()),
              (std::vector<std::string>{"1024x768 (4:3)|", "1280x720 (16:9)|", "1280x1024 (5:4)|not advised",
                                        "1280x1200 (1.07)|not advised", "1680x1050 (16:10)|",
                                        "1920x1080 (16:9)|suggested"}));
    EXPECT_EQ(window->m_List.Get()->m_Selected, 1) << "the current resolution";
    EXPECT_EQ(Stored(kLumKeyAllowBigRes), "0");

    // Show all writes its flag at once and lists the small sizes.
    GUICheckbox* all = window->m_ShowAll.Get();
    // A real click would tick the box before its event arrives, so the test sets the mark itself
    // and then sends the event.
    all->m_Checked = true;
    GUINotifyEvent toggled(3, all);
    window->OnEvent(toggled);
    EXPECT_EQ(Stored(kLumKeyAllowBigRes), "1");
    EXPECT_EQ(Rows(window.Get()).front(), "800x600 (4:3)|not advised");

    // The resolution in use just closes the window.
    Select(window.Get(), "1280x720 (16:9)");
    GUINotifyEvent apply(2, nullptr);
    window->OnEvent(apply);
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    // Without a swap target no confirmation follows, as there is no change to confirm.
    EXPECT_FALSE(window->m_SwapTarget);
}

TEST_F(DisplayWindows, AWindowedApplySavesAtOnceAFullScreenOneAsksAndRevertsAfterEightSeconds) {
    RefPtr<LumWindowResolution> windowed = ResolutionList();
    Select(windowed.Get(), "1024x768 (4:3)");
    GUINotifyEvent apply(2, nullptr);
    windowed->OnEvent(apply);
    EXPECT_EQ(windowed->m_State, kFrameDisappearing);
    EXPECT_EQ(Stored(kLumKeyScreenResolution), "1024x768");
    EXPECT_EQ(m_Root->GetSettings().m_WindowWidth, 1024);

    // From here on the display is full screen, where a wrong mode could leave the user without a
    // picture, so the same apply event must ask first.
    m_Settings->SetFullscreen(1, true);
    RefPtr<LumWindowResolution> window = ResolutionList();
    Select(window.Get(), "1920x1080 (16:9)");
    window->OnEvent(apply);
    EXPECT_EQ(m_Settings->m_Width, 1920);
    EXPECT_EQ(m_Root->GetSettings().m_WindowWidth, 1920) << "in effect at once";
    EXPECT_EQ(Stored(kLumKeyScreenResolution), "1024x768") << "not yet written";
    // The confirmation exists only as the target of the swap; FinishSwap carries the swap through
    // and returns the new window, and the cast gives null if it is of another type.
    auto* confirm = VekCast<LumWindowResolutionConfirm>(FinishSwap(window.Get()));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetName(), "Confirm Resolution");
    EXPECT_EQ(confirm->m_Reverting->GetLabel(), "Back in 8 seconds");

    // A volume changed meanwhile stays; the display goes back.
    SoundManager::Get()->SetGroupVolume(0, 0.3f);
    std::vector<std::string> shown;
    // 85 steps of 0.1 seconds are 8.5 seconds, a little more than the countdown, and the loop
    // stops as soon as the window leaves its shown state. A label is kept only when it differs
    // from the last one, so the nine entries are the numbers 8 down to 0.
    for (int frame = 0; frame < 85 && confirm->m_State == kFrameShown; ++frame) {
        Step(confirm, {}, 0.1f);
        if (shown.empty() || shown.back() != confirm->m_Reverting->GetLabel()) shown.push_back(confirm->m_Reverting->GetLabel());
    }
    EXPECT_EQ(shown.front(), "Back in 8 seconds");
    EXPECT_EQ(shown.size(), 9u) << "8 down to 0";
    EXPECT_EQ(shown.back(), "Back in 0 seconds");
    EXPECT_EQ(confirm->m_State, kFrameSwappingOut) << "back to the list";
    EXPECT_EQ(m_Settings->m_Width, 1024);
    EXPECT_EQ(m_Root->GetSettings().m_WindowWidth, 1024);
    EXPECT_FLOAT_EQ(SoundManager::Get()->GetUnmutedGroupVolume(0), 0.3f);
    // Row 0 is 1024x768, the size that was restored, and no longer the 1920x1080 chosen before.
    EXPECT_EQ(window->m_List.Get()->m_Selected, 0) << "the list follows";
}

TEST_F(DisplayWindows, YesWritesTheResolutionTheModeAndTheOtherChangedChoices) {
    m_Settings->SetFullscreen(1, true);
    RefPtr<LumWindowResolution> window = ResolutionList();
    Select(window.Get(), "1920x1080 (16:9)");
    // This change is made only in memory. It has nothing to do with the resolution, yet Yes must
    // write it along with the rest.
    m_Settings->m_VSync = 0;
    GUINotifyEvent apply(2, nullptr);
    window->OnEvent(apply);
    auto* confirm = VekCast<LumWindowResolutionConfirm>(FinishSwap(window.Get()));
    ASSERT_NE(confirm, nullptr);
    GUINotifyEvent yes(2, confirm->m_Yes);
    confirm->OnEvent(yes);
    EXPECT_EQ(Stored(kLumKeyScreenResolution), "1920x1080");
    EXPECT_EQ(Stored(kLumKeyFullscreen), "1");
    EXPECT_EQ(Stored(kLumKeyVSync), "0");
}

// The display dialogs answer Return with their default and Escape with a
// cancel: the confirmation keeps (Return) or reverts (Escape), the window-mode
// dialog closes on Escape.
TEST_F(DisplayWindows, ReturnAndEscapeAnswerTheDisplayDialogs) {
    const struct {
        u32 m_Key;
        const char* m_Stored;
    } cases[] = {{13, "1920x1080"}, {27, "1280x720"}};
    for (const auto& c : cases) {
        // The Return round leaves 1920x1080 in the file. Without going back to 1280x720, choosing
        // 1920x1080 in the next round would be no change, and the list would close without asking.
        m_Settings->SetResolution(1280, 720, true);
        m_Settings->SetFullscreen(1, true);
        RefPtr<LumWindowResolution> window = ResolutionList();
        Select(window.Get(), "1920x1080 (16:9)");
        GUINotifyEvent apply(2, nullptr);
        window->OnEvent(apply);
        auto* confirm = VekCast<LumWindowResolutionConfirm>(FinishSwap(window.Get()));
        ASSERT_NE(confirm, nullptr);
        // Ends the input frame first, so that the confirmation sees only the key given to the next
        // step.
        VekTest::EndFrame();
        Step(confirm, {c.m_Key});
        EXPECT_NE(confirm->m_State, kFrameShown) << c.m_Key;
        EXPECT_EQ(Stored(kLumKeyScreenResolution), c.m_Stored) << c.m_Key;
    }

    RefPtr<LumWindowResolutionMode> modes(new LumWindowResolutionMode("Window Mode"));
    m_Layer->InsertObject(modes.Get(), LumGUILayer::kWindows, 0);
    Show(modes.Get());
    Step(modes.Get(), {27});
    EXPECT_EQ(modes->m_State, kFrameDisappearing);
}

TEST_F(DisplayWindows, FullScreenAndNoRestoresTheWindow) {
    RefPtr<LumWindowResolutionMode> modes(new LumWindowResolutionMode("Window Mode"));
    m_Layer->InsertObject(modes.Get(), LumGUILayer::kWindows, 0);
    Show(modes.Get());
    // The pressed button shows the mode in use; the fixture starts with a window, mode 0.
    EXPECT_TRUE(modes->m_Window.Get()->m_Pressed);
    EXPECT_FALSE(modes->m_Fullscreen.Get()->m_Pressed);
    // The mode in use stays toggled and changes nothing.
    GUINotifyEvent same(0, modes->m_Window.Get());
    modes->OnEvent(same);
    EXPECT_FALSE(modes->m_SwapTarget);

    GUINotifyEvent full(1, modes->m_Fullscreen.Get());
    modes->OnEvent(full);
    // Full screen is in effect before the question is answered, so No has something to undo.
    EXPECT_EQ(m_Root->GetSettings().m_DisplayMode, 1);
    EXPECT_TRUE(modes->m_Fullscreen.Get()->m_Pressed);
    auto* confirm = VekCast<LumWindowResolutionConfirm>(FinishSwap(modes.Get()));
    ASSERT_NE(confirm, nullptr);
    GUINotifyEvent no(1, confirm->m_No);
    confirm->OnEvent(no);
    EXPECT_EQ(m_Settings->m_WindowMode, 0);
    EXPECT_EQ(m_Root->GetSettings().m_DisplayMode, 0);
    // The dialog has been swapped out by now, but it must still follow the restored mode, because
    // it is what the user comes back to.
    EXPECT_TRUE(modes->m_Window.Get()->m_Pressed);
    EXPECT_FALSE(modes->m_Fullscreen.Get()->m_Pressed);
    EXPECT_EQ(Stored(kLumKeyFullscreen), "0");
    // The confirmation swaps back to the window-mode dialog, which stays.
    confirm->m_SwapSpeed = 1000;
    for (int frame = 0; frame < 40; ++frame) {
        m_Layer->Update(0.05f);
        VekTest::EndFrame();
    }
    EXPECT_EQ(modes->m_State, kFrameShown);
    EXPECT_TRUE(m_Layer->FindObject("Window Mode", nullptr, VEK_GROUP_MULTIPLE));
}

TEST_F(DisplayWindows, NoRestoresAWindowWhoseSizeFullScreenCannotShow) {
    // Full screen replaces the window's size, which the display lacks, by
    // the suggested one and writes that to the file at once; No goes back.
    m_Settings->SetResolution(1000, 700, true);
    RefPtr<LumWindowResolutionMode> modes(new LumWindowResolutionMode("Window Mode"));
    m_Layer->InsertObject(modes.Get(), LumGUILayer::kWindows, 0);
    Show(modes.Get());
    GUINotifyEvent full(1, modes->m_Fullscreen.Get());
    modes->OnEvent(full);
    EXPECT_EQ(m_Root->GetSettings().m_WindowWidth, 1920);
    EXPECT_EQ(Stored(kLumKeyFullscreen), "1");
    auto* confirm = VekCast<LumWindowResolutionConfirm>(FinishSwap(modes.Get()));
    ASSERT_NE(confirm, nullptr);
    GUINotifyEvent no(1, confirm->m_No);
    confirm->OnEvent(no);
    EXPECT_EQ(m_Root->GetSettings().m_DisplayMode, 0);
    EXPECT_EQ(m_Root->GetSettings().m_WindowWidth, 1000);
    // The file already held the full-screen choice, so going back in memory is not enough: No must
    // write both the old mode and the old size again.
    EXPECT_EQ(Stored(kLumKeyFullscreen), "0");
    EXPECT_EQ(Stored(kLumKeyScreenResolution), "1000x700");
}

TEST_F(DisplayWindows, OptionsVolumesLiveChoicesOnApply) {
    // Set before the window is created, because the slider takes its starting value from the sound
    // manager: 0.5 gives 50.
    SoundManager::Get()->SetGroupVolume(0, 0.5f);
    RefPtr<LumWindowOptions> options(LumWindowOptions::Create());
    m_Layer->InsertObject(options.Get(), LumGUILayer::kWindows, 0);
    Show(options.Get());
    GUISlider* master = options->m_MasterVolume.Get();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetValue(), 50u);
    EXPECT_EQ(options->m_ResolutionButton.Get()->GetLabel(), "Resolution: 1280x720");
    EXPECT_EQ(options->m_ModeButton.Get()->GetLabel(), "Mode: Window");
    EXPECT_FALSE(options->m_ScalingBox.Get()->m_Enabled) << "windowed";
    EXPECT_FALSE(options->m_VSyncBox.Get()->m_Enabled);
    EXPECT_TRUE(options->m_PauseBox.Get()->m_Enabled);
    // Pad targets: the buttons, the enabled box and the sliders, which are left only up or down.
    Step(options.Get());
    // The list is checked after a step of the window. It holds the five buttons at 0 to 4, the one
    // enabled box at 5 and the sliders at 6 and 7; the two boxes disabled in a window are left
    // out.
    ASSERT_EQ(options->m_PadLayer->m_Targets.size(), 5u + 1u + 2u);
    EXPECT_EQ(options->m_PadLayer->m_Targets[6].m_Rules.size(), 2u);
    EXPECT_EQ(options->m_PadLayer->m_Targets[7].m_Rules.size(), 1u);

    // Volumes do not wait for Apply: the event alone brings 80 to the sound manager as 0.8.
    master->SetValue(80);
    GUINotifyEvent moved(3, master);
    options->OnEvent(moved);
    EXPECT_FLOAT_EQ(SoundManager::Get()->GetUnmutedGroupVolume(0), 0.8f);
    EXPECT_TRUE(options->m_ClickSoundPending);

    // Scaling ticked in a window is stored off; Apply saves and closes.
    options->m_ScalingBox.Get()->m_Checked = true;
    GUINotifyEvent scaling(8, options->m_ScalingBox.Get());
    options->OnEvent(scaling);
    // Key 13 is Return, which here does the same as the Apply button.
    Step(options.Get(), {13});
    EXPECT_EQ(options->m_State, kFrameDisappearing);
    EXPECT_EQ(m_Settings->m_ProportionalScaling, 0);
    // The value of the master slider is stored under this key, as whole percent.
    EXPECT_EQ(Stored(kLumKeySfxVolume), "80");
}

// A pad reaches every control of the options and the resolution list.
TEST_F(DisplayWindows, APadReachesEveryControlOfTheOptionsAndTheResolutions) {
    // In full screen the scaling and VSync boxes are enabled too, so they also need a pad target.
    m_Settings->SetFullscreen(1, true);
    RefPtr<LumWindowOptions> options(LumWindowOptions::Create());
    m_Layer->InsertObject(options.Get(), LumGUILayer::kWindows, 0);
    Show(options.Get());
    Step(options.Get());
    // Comparing with an empty list makes a failure print the names of the controls that cannot be
    // reached.
    EXPECT_EQ(LumTest::ControlsWithoutPadTarget(options.Get()), std::vector<std::string>{});
    RefPtr<LumWindowResolution> list = ResolutionList();
    Step(list.Get());
    EXPECT_EQ(LumTest::ControlsWithoutPadTarget(list.Get()), std::vector<std::string>{});
}

// The check boxes' tooltips are their texts' keys, looked up once when shown.
TEST_F(DisplayWindows, TheCheckBoxTooltipsShowTheirTexts) {
    AddStrings("wnd_opt_tip_vsync = \"Waits for the screen\"\n");
    RefPtr<LumWindowOptions> options(LumWindowOptions::Create());
    GUICheckbox* box = options->m_VSyncBox.Get();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->m_Table);
    // The box must hand out the key itself; a text that had already been looked up would be looked
    // up a second time here.
    EXPECT_EQ(m_Root->GetString(box->GetTooltipText()), "Waits for the screen");
}

TEST_F(DisplayWindows, AFullScreenVSyncChangeAsksAndAPauseChangeIsSavedAtOnce) {
    // The launcher settings and the Root settings both have to say full screen, as the window
    // works with the one and the display with the other.
    m_Settings->SetFullscreen(1, true);
    m_Root->m_Settings.m_DisplayMode = 1;
    RefPtr<LumWindowOptions> options(LumWindowOptions::Create());
    m_Layer->InsertObject(options.Get(), LumGUILayer::kWindows, 0);
    Show(options.Get());
    EXPECT_TRUE(options->m_VSyncBox.Get()->m_Enabled);
    // The opposite of the present value is a change whatever the default is. It is copied below so
    // that the check after Apply does not depend on the window's field.
    options->m_PendingPauseUnfocused = !m_Root->m_PauseWhenInactive;
    const bool pause = options->m_PendingPauseUnfocused;
    options->Apply();
    EXPECT_EQ(options->m_State, kFrameDisappearing) << "no display change: saved and closed";
    EXPECT_EQ(Stored(kLumKeyPauseOutOfFocus), pause ? "1" : "0");

    RefPtr<LumWindowOptions> again(LumWindowOptions::Create());
    m_Layer->InsertObject(again.Get(), LumGUILayer::kWindows, 0);
    Show(again.Get());
    // The pending value is set directly, as if the box had been cleared. In full screen this
    // changes the display, so Apply puts it into effect and asks, while the file keeps "1" until
    // Yes.
    again->m_PendingVSync = false;
    again->Apply();
    auto* confirm = VekCast<LumWindowResolutionConfirm>(FinishSwap(again.Get()));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(m_Root->GetSettings().m_VSync, 0);
    EXPECT_EQ(Stored(kLumKeyVSync), "1") << "until Yes";
    GUINotifyEvent yes(2, confirm->m_Yes);
    confirm->OnEvent(yes);
    EXPECT_EQ(Stored(kLumKeyVSync), "0");
}

}  // namespace
