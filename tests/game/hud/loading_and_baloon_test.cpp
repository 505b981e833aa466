// The loading dialog from the game's packages closes once however many
// loading-finished events reach it and turns its spinner 4 radians a
// second; the speech balloon fades in, rises and lets go of itself at the
// end of its time, and re-centres at every new content.

#include "engine/core/object/event.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_frame.h"
#include "game/app/kry_loader_layer.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/hud/kry_gui_baloon_text.h"
#include "game/hud/kry_loading_dialog.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

// Steps both widgets by hand with fixed 0.1 second updates, so rotation, fade and height can be
// compared with exact figures. The dialog is closed by an event passed straight to it; the balloon
// hangs under a parent widget and must leave it by itself when its time is up.
class LoadingAndBaloon : public HudGlTest {};

TEST_F(LoadingAndBaloon, TheLoadingDialogClosesOnceAndSpins) {
    Vek::RefPtr<KryLoadingDialog> dialog(new KryLoadingDialog("loading", "Reading the level"));
    ASSERT_TRUE(dialog->m_Label && dialog->m_Spinner);
    EXPECT_FALSE(dialog->m_Label->m_Table);
    EXPECT_EQ(dialog->m_Label->GetLabel(), VekString("Reading the level"));
    // 15 updates of 0.1 s at 4 radians a second give 6.0, just short of a full turn (about 6.28),
    // so wrapping the angle would not alter the result.
    for (int i = 0; i < 15; ++i) dialog->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_NEAR(dialog->m_Spinner->m_Rotation, 6.0f, 1e-3f);
    EXPECT_TRUE(Vek::Root::Get()->GetInput().m_InputBlocked);
    Vek::Event finished(KryLoaderLayer::LoadingFinished, 0, nullptr);
    EXPECT_TRUE(dialog->OnEvent(finished));
    EXPECT_TRUE(dialog->m_Closing);
    EXPECT_EQ(dialog->m_State, Vek::kFrameDisappearing);
    // A value set by hand marks the running close: were the close started again, the progress
    // would not stay at 0.5.
    dialog->m_Progress = 0.5f;
    dialog->OnEvent(finished);
    EXPECT_FLOAT_EQ(dialog->m_Progress, 0.5f) << "a second event starts no second close";
    // Made by name it waits with an empty message.
    Vek::RefPtr<KryLoadingDialog> named(new KryLoadingDialog("by name"));
    ASSERT_TRUE(named->m_Label);
    EXPECT_TRUE(named->m_Label->GetLabel().empty());
}

TEST_F(LoadingAndBaloon, TheBalloonRisesFadesAndGoes) {
    // Its font is the game drawer's.
    KryInstallGui();
    Vek::RefPtr<KryGUIDrawer> drawer(new KryGUIDrawer());
    Vek::IGUIDrawer::Register(drawer.Get());
    Vek::IGUIDrawer::SetCurrent(drawer.Get());
    // The destructor also runs when an ASSERT leaves the test early. Being declared after the
    // drawer and before the widgets, it runs once the widgets are gone and while the drawer still
    // lives.
    struct Unregister {
        ~Unregister() {
            Vek::IGUIDrawer::SetCurrent(nullptr);
            Vek::IGUIDrawer::UnregisterAll();
        }
    } unregister;
    Vek::RefPtr<Vek::GUIWidget> parent(new Vek::GUIWidget("parent"));
    Vek::RefPtr<KryGUIBaloonText> balloon(new KryGUIBaloonText("b", 500, 400, 0, nullptr, false, nullptr,
                                                               Vek::Color(0xFFFFFFFFu), 2.0f, 100.0f, "Not in town"));
    ASSERT_TRUE(balloon->m_Font);
    const f32 w = balloon->m_TextRect.m_Right - balloon->m_TextRect.m_Left;
    const f32 h = balloon->m_TextRect.m_Bottom - balloon->m_TextRect.m_Top;
    ASSERT_GT(w, 0);
    EXPECT_FLOAT_EQ(balloon->m_Position.m_X, 500 - w / 2);
    EXPECT_FLOAT_EQ(balloon->m_Position.m_Y, 400 - h / 2);
    // The same text moves the balloon left by another half width: with w = 80, x goes from 460 to
    // 420.
    balloon->SetContent("Not in town");
    EXPECT_FLOAT_EQ(balloon->m_Position.m_X, 500 - w) << "each content moves it again";
    const f32 startY = balloon->m_Position.m_Y;
    parent->InsertObject(balloon.Get(), Vek::kGuiWidgets, 1);
    KryGUIBaloonText* b = balloon.Get();
    // Dropping the test's own reference leaves the balloon to its parent; the raw pointer b is
    // good only until the update that ends it.
    balloon = nullptr;
    std::vector<f32> fades;
    // 19 updates reach 1.9 s of the balloon's 2 seconds, one step before its end.
    for (int i = 0; i < 19; ++i) {
        ASSERT_TRUE(b->UpdateAt(0.1f, 0, 0, 0)) << i;
        fades.push_back(b->m_Fade);
    }
    EXPECT_NEAR(fades[1], 0.8f, 1e-4f);
    // Full from 0.3 s through 1.7 s; by 1.9 s the fade-out must have begun.
    for (int i = 2; i < 17; ++i) EXPECT_FLOAT_EQ(fades[size_t(i)], 1.0f) << i;
    EXPECT_LT(fades[18], 1.0f);
    // 100 units a second for 1.9 s is 190, subtracted because y grows downwards.
    EXPECT_NEAR(b->m_Position.m_Y, startY - 190.0f, 1e-3f);
    // Taken before the last update, since b must not be touched once the balloon is released.
    Vek::WeakPtr<KryGUIBaloonText> gone(b);
    EXPECT_FALSE(b->UpdateAt(0.1f, 0, 0, 0));
    EXPECT_FALSE(gone.Get()) << "released at the end of its time";
    std::vector<Vek::Object*> children;
    parent->EnumObjects(Vek::kGuiWidgets, children);
    EXPECT_TRUE(children.empty());
}

}  // namespace
