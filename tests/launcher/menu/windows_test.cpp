#include "launcher/menu/lum_window_menu.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "engine/platform/online/http_internet.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_game_intro_player.h"
#include "launcher/menu/lum_main_menu.h"
#include "launcher/menu/lum_menu_avatar_button.h"
#include "launcher/menu/lum_menu_common.h"
#include "launcher/menu/lum_pedestal.h"
#include "launcher/menu/lum_share_dialog.h"
#include "launcher/menu/lum_window_game_management.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/engine/platform/online/loopback.h"
#include "tests/launcher/menu/menu_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using LumTest::MenuTest;

constexpr u32 kPadMenu = 12;

class WindowsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        m_Layer = new LumGUILayer("GUILayer");
    }
    void TearDown() override {
        Root::Get()->GetInput().m_ActiveController = nullptr;
        m_Layer = nullptr;
        MenuTest::TearDown();
    }
    int MenuWindows() {
        std::vector<Object*> windows;
        m_Layer->m_Windows.EnumObjects(windows);
        int n = 0;
        for (Object* w : windows) n += VekCast<LumWindowMenu>(w) && w->GetName() == "Menu" ? 1 : 0;
        return n;
    }
    RefPtr<LumGUILayer> m_Layer;
};

// The pad's Menu button opens the side menu and closes it again; there is
// never a second one. Escape toggles it too, wherever the cursor is.
TEST_F(WindowsTest, ThePadsMenuButtonTogglesOneMenuWindow) {
    RefPtr<LumMenuAvatarButton> button(new LumMenuAvatarButton("avatar button"));
    VekController pad;
    Root::Get()->GetInput().m_ActiveController = &pad;
    auto press = [&](bool visible) {
        button->m_Visible = visible;
        pad.PressButton(kPadMenu);
        button->Update(0.016f);
        pad.m_Buttons[kPadMenu] = 0;
        VekTest::EndFrame();
    };
    press(false);
    EXPECT_EQ(MenuWindows(), 0);
    press(true);
    EXPECT_EQ(MenuWindows(), 1);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>({"sound\\btn_click.ogg"}));
    press(true);
    EXPECT_EQ(MenuWindows(), 0);
    press(true);
    EXPECT_EQ(MenuWindows(), 1);
    EXPECT_EQ(TakeSounds().size(), 2u);
    Root::Get()->GetInput().m_ActiveController = nullptr;
    VekTest::MoveCursor(10, 10);
    VekTest::Press(27);
    button->Update(0.016f);
    VekTest::EndFrame();
    VekTest::Release(27);
    EXPECT_EQ(MenuWindows(), 0);
    EXPECT_TRUE(TakeSounds().empty());
}

// At 4:3 the button sits 60 pixels below the picture, inside the lower bar.
TEST_F(WindowsTest, TheAvatarButtonFollowsTheResolution) {
    SetScreen(1024, 768);
    RefPtr<LumMenuAvatarButton> button(new LumMenuAvatarButton("avatar button"));
    EXPECT_EQ(button->m_BarHeight, 96);
    EXPECT_EQ(button->m_Position.m_X, 944.0f);
    EXPECT_EQ(button->m_Position.m_Y, 768.0f - 96 + 60);
    SetScreen(1920, 1080);
    button->UpdateLayout();
    EXPECT_EQ(button->m_Position.m_Y, 1000.0f);
}

// Asking for the configured aspect makes no settings: made by a question,
// they would stand in for the next settings made.
TEST_F(WindowsTest, TheConfiguredAspectWithoutSettingsIsTheScreensAndMakesNone) {
    if (LumSettings::GetIfExists()) GTEST_SKIP() << "an earlier test of the process left its settings";
    SetScreen(1024, 768);
    EXPECT_FLOAT_EQ(LumConfiguredAspect(), 1024.0f / 768.0f);
    EXPECT_EQ(LumSettings::GetIfExists(), nullptr);
}

// Every button id of the side menu: the windows it opens (or the log line
// that the window is missing), the credits, quitting, and the menu closing.
TEST_F(WindowsTest, TheSideMenusEventsOpenTheirWindows) {
    for (s32 id = 0; id <= 11; ++id) {
        RefPtr<LumWindowMenu> window(new LumWindowMenu("Menu"));
        m_Layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
        window->m_State = kFrameShown;
        VekTest::LogCapture log;
        GUINotifyEvent event(id, window.Get());
        EXPECT_TRUE(window->OnEvent(event));
        if (const LumWindowMenu::WindowAction* action = LumWindowMenu::FindWindowAction(id)) {
            Class* cls = Class::FindClass(action->m_Class);
            // A window that goes into the application needs one (none here).
            if (cls && action->m_IntoApp && !LumApp::Get())
                EXPECT_FALSE(m_Layer->FindObject(action->m_Name, cls)) << action->m_Class;
            else if (cls)
                EXPECT_TRUE(m_Layer->FindObject(action->m_Name, cls) || LumFindInApp(cls)) << action->m_Class;
            else
                EXPECT_TRUE(log.Contains(std::string("the window ") + action->m_Class + " is missing")) << id;
        }
        if (id == 6) {
            EXPECT_TRUE(log.Contains("function removed."));
        }
        // Quitting leaves the menu open; ids without an action too; every
        // other action closes it.
        const bool stays = id == 9 || id == 4 || id == 7;
        EXPECT_EQ(window->m_State == kFrameShown, stays) << id;
        if (id == 9) {
            EXPECT_TRUE(Root::Get()->m_Closing);
            Root::Get()->m_Closing = 0;
        }
        m_Layer->RemoveObject(window.Get());
    }
}

// The credits start from the side menu once, with their post-process request.
TEST_F(WindowsTest, TheSideMenuStartsTheCredits) {
    RefPtr<LumMainMenu> menu(new LumMainMenu("MainMenu", true, false));
    RefPtr<LumWindowMenu> window(new LumWindowMenu("Menu"));
    window->m_State = kFrameShown;
    GUINotifyEvent credits(3, window.Get());
    window->OnEvent(credits);
    EXPECT_TRUE(menu->m_CreditsActive && menu->m_CreditsOpen);
    EXPECT_TRUE(menu->m_CreditsScrollbar);
    menu = nullptr;
}

// The side menu deselects the pedestal; once it and the window opened from
// it have gone, the pedestal is selected again and shows its title and hints.
TEST_F(WindowsTest, ThePedestalIsSelectedAgainWhenTheWindowsHaveGone) {
    RefPtr<LumMainMenu> menu(new LumMainMenu("MainMenu", true, false));
    LumPedestal* kry = menu->m_Pedestals->GetPedestal(1);
    menu->m_Pedestals->ShowPedestalsAtOnce();
    kry->m_fAutoSelectDelay = -1;
    kry->Select();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            menu->m_Pedestals->Update(0.05f);
            VekTest::EndFrame();
        }
    };
    step(20);
    ASSERT_EQ(kry->m_fLabelFade, 1.0f);
    RefPtr<LumWindowMenu> side(new LumWindowMenu("Menu"));
    EXPECT_FALSE(kry->m_bSelected);
    step(20);
    EXPECT_EQ(kry->m_fLabelFade, 0.0f);
    // The side menu swaps to a window of the layer.
    side = nullptr;
    RefPtr<GUIFrame> window(new GUIFrame("Options", 300, 200, 0));
    m_Layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
    window = nullptr;
    step(20);
    EXPECT_FALSE(kry->m_bSelected);
    m_Layer->ReleaseGroups(true);
    step(20);
    EXPECT_TRUE(kry->m_bSelected);
    EXPECT_EQ(kry->m_fLabelFade, 1.0f);
    // A click elsewhere deselects it for good.
    VekTest::MoveCursor(5, 5);
    VekTest::Press(VK_LBUTTON);
    step(1);
    VekTest::Release(VK_LBUTTON);
    step(20);
    EXPECT_FALSE(kry->m_bSelected);
    menu = nullptr;
}

// A click outside once the menu is more than 30 % open closes it; earlier not.
TEST_F(WindowsTest, AClickOutsideClosesTheSideMenuOnceItIsOpen) {
    RefPtr<LumWindowMenu> window(new LumWindowMenu("Menu"));
    m_Layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
    VekTest::MoveCursor(5, 5);
    window->UpdateAt(0.05f, 0, 0, 0);
    VekTest::Press(VK_LBUTTON);
    window->UpdateAt(0.05f, 0, 0, 0);
    VekTest::EndFrame();
    VekTest::Release(VK_LBUTTON);
    EXPECT_EQ(MenuWindows(), 1);
    EXPECT_LT(window->m_fOpen, 0.31f);
    window->UpdateAt(0.1f, 0, 0, 0);
    VekTest::EndFrame();
    VekTest::Press(VK_LBUTTON);
    window->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(window->m_State, 2);
    window->UpdateAt(0.01f, 0, 0, 0);
    VekTest::EndFrame();
    VekTest::Release(VK_LBUTTON);
    EXPECT_EQ(MenuWindows(), 0);
}

// The website button follows a real check of the website's address: a
// short request on a worker thread. No answer within the time-out (here a
// port that never answers) is off line: the button is off, with its off-line
// tooltip, and no pad target; any answer is on line.
TEST_F(WindowsTest, TheWebsiteButtonFollowsTheOnlineCheck) {
    auto website = [](LumWindowMenu* window) {
        return VekCast<GUIButton>(window->FindObject("website", GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE));
    };
    auto check = [&](const std::string& address, s32 timeoutMs) {
        LumWebsiteCheck::Reset();
        LumGetServices().m_MakerWebPage = address;
        LumWebsiteCheck::Start(timeoutMs);
        EXPECT_TRUE(Internet::Get()->WaitForHandles(20000));
        VekTest::PumpMainThread();
    };
    VekTest::UnansweredPort silent;
    LumWebsiteCheck::Reset();
    LumGetServices().m_MakerWebPage = "http://127.0.0.1:" + std::to_string(silent.Port()) + "/";
    LumWebsiteCheck::Start(200);
    // The menu asks too, unless a check is under way.
    RefPtr<LumWindowMenu> window(new LumWindowMenu("Menu"));
    window->InsertObject(new GUIButton("website"), kGuiWidgets, 1);
    EXPECT_TRUE(Internet::Get()->WaitForHandles(20000));
    VekTest::PumpMainThread();
    EXPECT_EQ(LumWebsiteCheck::GetState(), LumWebsiteCheck::kOffline);
    Step(window.Get(), 0.01f);
    ASSERT_TRUE(website(window.Get()));
    EXPECT_FALSE(website(window.Get())->m_Enabled);
    EXPECT_EQ(website(window.Get())->GetTooltipText(), "mmenu_website_offline_ttip");

    VekTest::HttpLoopbackServer server(1, 200);
    check(server.Url("/"), 5000);
    EXPECT_EQ(LumWebsiteCheck::GetState(), LumWebsiteCheck::kOnline);
    Step(window.Get(), 0.01f);
    EXPECT_TRUE(website(window.Get())->m_Enabled);
    EXPECT_EQ(website(window.Get())->GetTooltipText(), "mmenu_website_ttip");
    LumWebsiteCheck::Reset();
    LumGetServices().m_MakerWebPage.clear();
}

// The game management window: a click inside on no button leaves it, one
// outside closes it; its replay button always plays the intro.
TEST_F(WindowsTest, TheGameManagementWindowClosesOnAClickOutside) {
    UseProfile("alice", true);
    RefPtr<LumWindowGameManagement> window(new LumWindowGameManagement("Options"));
    window->Setup(1, 1, nullptr, 748, 602);
    EXPECT_EQ(window->GetLabel(), "product_kry");
    EXPECT_EQ(window->GetSize().m_X, 412.0f);
    EXPECT_EQ(window->GetSize().m_Y, 162.0f);
    auto* replay =
        VekCast<GUIButton>(window->FindObject("btn_replay_intro", GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->GetEventID(), 3);
    ASSERT_TRUE(window->FindObject("X", GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE));
    window->m_State = kFrameShown;
    const Point3D_f32 p = window->GetPosition();
    VekTest::MoveCursor(s32(p.m_X + 5), s32(p.m_Y + 150));
    VekTest::Press(VK_LBUTTON);
    window->UpdateAt(0.01f, 0, 0, 0);
    VekTest::EndFrame();
    VekTest::Release(VK_LBUTTON);
    EXPECT_EQ(window->m_State, kFrameShown);
    VekTest::MoveCursor(s32(p.m_X - 5), s32(p.m_Y));
    VekTest::Press(VK_LBUTTON);
    window->UpdateAt(0.01f, 0, 0, 0);
    VekTest::EndFrame();
    VekTest::Release(VK_LBUTTON);
    EXPECT_EQ(window->m_State, kFrameDisappearing);
}

TEST_F(WindowsTest, TheReplayButtonPlaysTheIntroForAPlayedProfile) {
    UseProfile("alice", true);
    RefPtr<LumMainMenu> menu(new LumMainMenu("MainMenu", true, false));
    LumPedestal* kry = menu->m_Pedestals->GetPedestal(1);
    RefPtr<LumWindowGameManagement> window(new LumWindowGameManagement("Options"));
    window->Setup(1, 1, kry, 748, 602);
    window->m_State = kFrameShown;
    GUINotifyEvent replay(3, window.Get());
    window->OnEvent(replay);
    ASSERT_TRUE(kry->m_pIntroPlayer);
    EXPECT_FALSE(kry->m_pIntroPlayer->m_NoIntro);
    EXPECT_EQ(menu->m_HandedObject, static_cast<AppObject*>(kry->m_pIntroPlayer.Get()));
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    menu = nullptr;
}

// An observer of the share dialog.
struct ShareObserver : AppObject {
    ShareObserver() : AppObject("owner") {}
    bool OnEvent(Event& event) override {
        if (event.Is(LumShareEvent::Kind)) m_Targets.push_back(event.m_Param);
        return true;
    }
    std::vector<s32> m_Targets;
};

// The share buttons take the first template's place and the step between
// the templates; a choice tells every owner once and closes the dialog.
TEST_F(WindowsTest, TheShareDialogBuildsItsButtonsAndReportsTheChoice) {
    VekTest::LogCapture log;
    RefPtr<ShareObserver> owner(new ShareObserver);
    RefPtr<LumShareDialog> dialog(LumShareDialog::Create("wnd_share_avatar", owner.Get()));
    EXPECT_TRUE(log.Contains("ShareDialog: missing buttons"));
    EXPECT_TRUE(log.Contains("ShareDialog: missing close button"));
    EXPECT_EQ(dialog->GetName(), "share_dialog");
    EXPECT_EQ(dialog->GetLabel(), "wnd_share_avatar");
    RefPtr<GUIButton> first(new GUIButton("btn_template_0", 40, 80)), second(new GUIButton("btn_template_1", 40, 140));
    RefPtr<GUIButton> close(new GUIButton("btn_close", 300, 10));
    for (GUIButton* b : {first.Get(), second.Get(), close.Get()}) dialog->InsertObject(b, kGuiWidgets, 1);
    dialog->BuildShareButtons();
    dialog->BindCloseButton();
    EXPECT_FALSE(dialog->FindObject("btn_template_0"));
    EXPECT_FALSE(dialog->FindObject("btn_template_1"));
    auto* facebook = VekCast<GUIButton>(dialog->FindObject("share_01"));
    auto* twitter = VekCast<GUIButton>(dialog->FindObject("share_02"));
    ASSERT_TRUE(facebook && twitter);
    EXPECT_EQ(facebook->GetPosition().m_Y, 80.0f);
    EXPECT_EQ(twitter->GetPosition().m_Y, 140.0f);
    EXPECT_EQ(facebook->GetEventID(), 1);
    EXPECT_EQ(twitter->GetLabel(), "share_twitter");
    EXPECT_EQ(close->GetEventID(), LumShareDialog::kCloseEvent);
    dialog->AddObserver(owner.Get());
    dialog->m_State = kFrameShown;
    GUINotifyEvent choice(2, twitter);
    EXPECT_TRUE(dialog->OnEvent(choice));
    EXPECT_EQ(owner->m_Targets, std::vector<s32>({2}));
    EXPECT_EQ(dialog->m_State, kFrameDisappearing);
}

// A right click outside closes the dialog too.
TEST_F(WindowsTest, ARightClickOutsideClosesTheShareDialog) {
    RefPtr<LumShareDialog> dialog(LumShareDialog::Create("wnd_share_avatar", nullptr));
    dialog->m_State = kFrameShown;
    VekTest::MoveCursor(1, 1);
    VekTest::Press(VK_RBUTTON);
    dialog->UpdateAt(0.01f, 0, 0, 0);
    VekTest::EndFrame();
    VekTest::Release(VK_RBUTTON);
    EXPECT_EQ(dialog->m_State, kFrameDisappearing);
}

}  // namespace
