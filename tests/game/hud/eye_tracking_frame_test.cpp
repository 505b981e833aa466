// The eye-tracking options from the game's packages: made by class name,
// the gold and look boxes follow the master switch, apply stores exactly
// the two options and the master switch is stored by its own toggle only.

#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "game/hud/kry_eye_tracking_frame.h"
#include "game/hud/kry_in_game_menu.h"
#include "launcher/core/lum_settings.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class EyeTrackingFrameTest : public KryTest::HudLayerTest {
protected:
    EyeTrackingFrameTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {}
    static Vek::GUICheckbox* Box(Vek::Object* f, const char* name) {
        return KryFindFrameWidget<Vek::GUICheckbox>(f, name);
    }
};

TEST_F(EyeTrackingFrameTest, TheMasterSwitchGatesTheOptionsAndApplyStoresThem) {
    m_Game->m_EyeTrackingMaster = 0;
    m_Game->m_EyeTrackingGold = 1;
    m_Game->m_EyeTrackingLook = 1;
    Vek::Class* cls = LumFindClass("KryEyeTrackingFrame");
    ASSERT_NE(cls, nullptr);
    Vek::RefPtr<KryEyeTrackingFrame> frame(
        Vek::VekCast<KryEyeTrackingFrame>(Vek::VekCast<Vek::Object>(cls->CreateObject(VekString("Eye Tracking")))));
    ASSERT_NE(frame.Get(), nullptr);
    Vek::GUICheckbox *master = Box(frame.Get(), "master"), *gold = Box(frame.Get(), "gold"),
                     *look = Box(frame.Get(), "look");
    ASSERT_TRUE(master && gold && look);
    EXPECT_FALSE(master->m_Checked);
    EXPECT_TRUE(gold->m_Checked && look->m_Checked);
    EXPECT_FALSE(gold->m_Enabled || look->m_Enabled) << "locked while the master switch is off";

    // The display already in the borderless mode: the switch re-initialises nothing.
    LumSettings* settings = LumSettings::Get();
    ASSERT_NE(settings, nullptr);
    const u8 mode = settings->m_WindowMode;
    settings->m_WindowMode = Vek::kDisplayBorderless;
    master->m_Checked = true;
    Vek::GUINotifyEvent toggled(KryEyeTrackingFrame::kEventMaster, master);
    frame->OnEvent(toggled);
    EXPECT_EQ(m_Game->m_EyeTrackingMaster, 1);
    EXPECT_TRUE(gold->m_Enabled && look->m_Enabled);

    // Apply stores the two options as shown; only event 6 stores the master switch.
    gold->m_Checked = true;
    look->m_Checked = false;
    master->m_Checked = false;
    Vek::GUINotifyEvent apply(KryEyeTrackingFrame::kEventApply, nullptr);
    frame->OnEvent(apply);
    EXPECT_EQ(m_Game->m_EyeTrackingGold, 1);
    EXPECT_EQ(m_Game->m_EyeTrackingLook, 0);
    EXPECT_EQ(m_Game->m_EyeTrackingMaster, 1);
    // Off again.
    frame->OnEvent(toggled);
    EXPECT_EQ(m_Game->m_EyeTrackingMaster, 0);
    EXPECT_FALSE(gold->m_Enabled);
    settings->m_WindowMode = mode;
}

}  // namespace
