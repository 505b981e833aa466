#pragma once
// The HUD's card screens on the OpenGL device: the GUI and the HUD
// installed, the game's drawer current, the cards' strings and tables
// loaded; the GUI layer and the lower bar made by the test, updated a frame
// at a time with the cursor where the test puts it.

#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "tests/game/hud/hud_fixture.h"

namespace KryTest {

class HudCardsGlTest : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        KryInstallGui();
        KryInstallHud();
        m_Drawer = new KryGUIDrawer();
        Vek::IGUIDrawer::Register(m_Drawer.Get());
        Vek::IGUIDrawer::SetCurrent(m_Drawer.Get());
        Vek::Root::Get()->LoadStringTable("kry_demo_cards.utf8");
        m_Game->LoadTables();
    }
    void TearDown() override {
        m_Layer = nullptr;
        m_Bar = nullptr;
        Vek::IGUIDrawer::SetCurrent(nullptr);
        Vek::IGUIDrawer::UnregisterAll();
        m_Drawer = nullptr;
        HudGlTest::TearDown();
    }
    void Cursor(f32 x, f32 y) {
        Vek::Root* root = Vek::Root::Get();
        root->OnInputEvent(Vek::kInputCursorInWindow, 1, 0);
        root->m_Input.m_CursorX = s32(x);
        root->m_Input.m_CursorY = s32(y);
    }
    // The bar and the layer the test made, then the input's end of frame.
    void Frame(f32 dt = 0.05f) {
        if (m_Bar) m_Bar->Update(dt);
        if (m_Layer) m_Layer->Update(dt);
        Vek::Root::Get()->m_Input.EndFrame(dt, 1920, 1080);
    }
    void Frames(int n, f32 dt = 0.05f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // The layer and a four-slot lower bar, settled.
    void MakeBar() {
        m_Layer = new KryGUILayer("KryGUI");
        m_Bar = new KryGUILowerBar("Lower Bar", true);
        m_Hero->SetCardSlots(4);
        Frames(40);
    }

    Vek::RefPtr<KryGUIDrawer> m_Drawer;
    Vek::RefPtr<KryGUILayer> m_Layer;
    Vek::RefPtr<KryGUILowerBar> m_Bar;
};

}  // namespace KryTest
