// The extras dialog, the beta profile windows and the classes of the
// launcher's windows.

#include "engine/core/files/save_manager.h"
#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/media/lighting_peripheral_fx.h"
#include "launcher/core/lum_profile.h"
#include "launcher/menu/lum_window_beta.h"
#include "launcher/menu/lum_window_extras.h"
#include "launcher/menu/lum_window_manage_profiles.h"
#include "launcher/menu/lum_window_profile.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/launcher/menu/window_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

TEST(LauncherWindows, RegisterByNameAndAsTheirFramesUnnamed) {
    // LumWindowBeta has to be in this registry for the beta test below as well, which looks the
    // class up by name and creates its window from it.
    VekTest::ExpectClassesRegistered({
        {"LumWindowOptions", {"GUIFrame"}, false},
        {"LumWindowResolution", {"GUIFrame"}, false},
        {"LumWindowResolutionMode", {"GUIFrame"}, false},
        {"LumWindowResolutionConfirm", {"GUIFrame"}, false},
        {"LumWindowManageProfiles", {"GUIFrame"}, false},
        {"LumWindowProfile", {"GUIFrame"}, false},
        {"LumWindowBeta", {"GUIFrame"}, false},
        {"LumWindowNoBeta", {"GUIFrame"}, false},
        {"LumWindowBetaWarning", {"GUIFrame"}, false},
        {"LumWindowLanguageSelect", {"GUIFrame"}, false},
        {"LumWindowLanguages", {"GUIFrame"}, false},
        {"LumWindowExtras", {"GUIFrame"}, false},
    });
}

class SmallWindows : public LumTest::WindowTest {
protected:
    // The frame files and strings are put in place while the fixture is built, so they exist
    // before a test body makes its first window. The names given to the controls count: the label,
    // for instance, is looked up later as lblMsg.
    SmallWindows() {
        auto* extras = new GUIFrame("wnd_extras", 0, 0, 0);
        Add(extras, new GUICheckbox("chk_razer", 50, 70, 0));
        Add(extras, new GUICheckbox("chk_logitech", 50, 110, 0));
        AddFrame("frames\\wnd_extras.proto_frm", extras);
        auto* beta = new GUIFrame("beta_profile", 0, 0, 0);
        // The three buttons share one position, which does no harm because the tests send their
        // events by id and never click at a place.
        for (const char* name : {"btnCreate", "btnChange", "btnCancel"}) Add(beta, new GUIButton(name, 40, 150, 0));
        AddFrame("frames\\beta_profile.proto_frm", beta);
        auto* noBeta = new GUIFrame("no_beta", 0, 0, 0);
        Add(noBeta, new GUITextWidget("lblMsg", "", false, nullptr, 30, 50, 0));
        AddFrame("frames\\no_beta.proto_frm", noBeta);
        // These two frames stay empty: the beta test checks only that the windows open, and in
        // which mode.
        AddFrame("frames\\profile.proto_frm", new GUIFrame("profile", 0, 0, 0));
        AddFrame("frames\\manage_profiles.proto_frm", new GUIFrame("manage_profiles", 0, 0, 0));
        // The doubled backslash puts \1 into the string table. The product's name takes its place,
        // so the label must read "No beta of Kryvane now."
        AddStrings("wnd_nobeta_msg = \"No beta of \\1 now.\"\nproduct_kry = \"Kryvane\"\n");
    }
    template <class W>
    RefPtr<W> Open(W* window) {
        // The reference is taken before the layer gets the window and is handed to the caller, so
        // a test can still read m_State after an event or a key has closed the window.
        RefPtr<W> keep(window);
        m_Layer->InsertObject(window, LumGUILayer::kWindows, 0);
        Show(window);
        return keep;
    }
};

TEST_F(SmallWindows, ExtrasStoresBothSwitchesOnItsConfirmingButton) {
    m_Settings->m_RazerSupport = 1;
    m_Settings->m_LogitechSupport = 0;
    // A running Logitech device (one an earlier start registered) shows as on.
    VekPeripheralFx* fx = VekPeripheralFx::GetIfExists();
    const bool running = fx && fx->FindDevice(1);
    RefPtr<LumWindowExtras> window = Open(new LumWindowExtras("Extras"));
    EXPECT_TRUE(window->m_Razer.Get()->m_Checked);
    EXPECT_EQ(window->m_Logitech.Get()->m_Checked, running);
    // Both boxes are cleared whatever they showed at first, so the zeros expected at the end do
    // not depend on a running device.
    window->m_Logitech.Get()->m_Checked = false;
    window->m_Razer.Get()->m_Checked = false;
    // The Razer box is already off here while the setting must still be 1: changing a box alone
    // stores nothing, and neither does event 2.
    GUINotifyEvent other(2, nullptr);
    window->OnEvent(other);
    EXPECT_EQ(m_Settings->m_RazerSupport, 1) << "only event 1 confirms";
    GUINotifyEvent ok(1, nullptr);
    window->OnEvent(ok);
    EXPECT_EQ(m_Settings->m_RazerSupport, 0);
    EXPECT_EQ(m_Settings->m_LogitechSupport, 0);
    EXPECT_EQ(window->m_State, kFrameDisappearing);
}

// Return confirms the extras, Escape closes them without a change.
TEST_F(SmallWindows, ReturnConfirmsTheExtrasAndEscapeLeavesThem) {
    // Key 27 is Escape and 13 is Return. Each pass sets the switch back to 1 and opens a new
    // window, as the last one is already disappearing. With the box cleared, Return must leave 0
    // and Escape 1.
    for (u32 key : {27u, 13u}) {
        m_Settings->m_RazerSupport = 1;
        RefPtr<LumWindowExtras> window = Open(new LumWindowExtras("Extras"));
        window->m_Razer.Get()->m_Checked = false;
        Step(window.Get(), {key});
        EXPECT_EQ(window->m_State, kFrameDisappearing) << key;
        EXPECT_EQ(m_Settings->m_RazerSupport, key == 13 ? 0 : 1) << key;
    }
}

TEST_F(SmallWindows, BetaOffersAChangeOnlyWithABetaProfileAndOpensOneManager) {
    AddProfile("Ann");
    // Made by its class and set up through its "Initialize" property.
    Class* cls = Class::FindClass("LumWindowBeta");
    ASSERT_NE(cls, nullptr);
    RefPtr<LumWindowBeta> window = Open(VekCast<LumWindowBeta>(cls->CreateObject("beta")));
    ASSERT_TRUE(window);
    auto* init = VekCast<FunctionPropertyBase>(cls->m_FunctionProperties.FindObject("Initialize", nullptr));
    ASSERT_NE(init, nullptr);
    // Invoking the property has to do what a direct call of Initialize does: the change button is
    // null-checked right after it.
    init->Invoke(window.Get());
    ASSERT_NE(window->m_ChangeButton, nullptr);
    EXPECT_FALSE(window->m_ChangeButton->m_Enabled);
    // The new profile has no beta mark, so the button was off. Setting the mark does not reach the
    // open window by itself; the second Initialize reads the profile again and turns the button
    // on.
    VekCast<LumProfile>(m_Saves->GetCurrentProfile())->m_Beta = true;
    window->Initialize();
    EXPECT_TRUE(window->m_ChangeButton->m_Enabled);

    // Event 3 asks for a change of profile: it closes this window and opens the profile manager.
    GUINotifyEvent change(3, window->m_ChangeButton);
    window->OnEvent(change);
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    ASSERT_NE(LumWindowManageProfiles::Get(), nullptr);
    LumWindowManageProfiles* manager = LumWindowManageProfiles::Get();
    // A second beta window gets the same event while the manager is open. Comparing the pointers
    // shows that the first manager is still the one in use, not a replacement.
    RefPtr<LumWindowBeta> second = Open(new LumWindowBeta("beta"));
    second->Initialize();
    second->OnEvent(change);
    EXPECT_EQ(LumWindowManageProfiles::Get(), manager) << "no second manager";

    RefPtr<LumWindowBeta> create = Open(new LumWindowBeta("beta"));
    create->Initialize();
    // Event 2 asks for a new profile. The window it opens is found in the layer by its name, and
    // its mode must be the one for a new beta profile.
    GUINotifyEvent make(2, create->m_CreateButton);
    create->OnEvent(make);
    auto* name = VekCast<LumWindowProfile>(m_Layer->FindObject("Profile", nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->m_Mode, LumWindowProfile::kModeNewBeta);
}

TEST_F(SmallWindows, NoBetaNamesTheProductAndTheWarningOnlyLogs) {
    // This window is neither put into the layer nor initialized, so the label's text must already
    // be complete when the constructor returns.
    RefPtr<LumWindowNoBeta> window(new LumWindowNoBeta("no beta"));
    auto* label = VekCast<GUITextWidget>(window->FindObject("lblMsg", nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "No beta of Kryvane now.");

    // The capture starts before the window is made, so it covers the construction, Initialize and
    // the Escape key; the message may come from any of these.
    VekTest::LogCapture log;
    RefPtr<LumWindowBetaWarning> warning = Open(new LumWindowBetaWarning("warning"));
    warning->Initialize();
    Step(warning.Get(), {27});
    EXPECT_TRUE(log.Contains("not ready!"));
    EXPECT_EQ(warning->m_State, kFrameDisappearing);
}

}  // namespace
