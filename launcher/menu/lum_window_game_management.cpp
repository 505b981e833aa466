/*
 * Builds a small options window for one game and closes it on a choice or on a click outside.
 * Setup must run after construction: it stores the game and pedestal, creates the buttons, then
 * centres the frame and rebuilds the pad targets. The event numbers given to the buttons in
 * BuildButtons are the ones OnEvent tests, 2 for closing and 3 for replaying, so the two methods
 * must change together.
 */
#include "launcher/menu/lum_window_game_management.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_param_object.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_menu_common.h"
#include "launcher/menu/lum_pedestal.h"

namespace {

void RegisterProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Controls", 0, Vek::kGuiWidgets, Vek::GUIWidget::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowGameManagement, "LumWindowGameManagement",
                    Vek::ClassSpec<LumWindowGameManagement>().ByName().Props(&RegisterProps).Base<Vek::GUIFrame>())

LumWindowGameManagement::LumWindowGameManagement(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    SetSize(424, 368);
    m_FilterColor = LumGUIDrawer::OpaquePanelColor();
    Vek::RefPtr<Vek::Font> font(LumLoadFont("fonts\\tiresias12pt.vek_fnt"));
    // BuildButtons hands this font on to the replay button through GetFont.
    SetFont(font.Get());
    m_Table = true;
}

LumWindowGameManagement::~LumWindowGameManagement() = default;

void LumWindowGameManagement::Setup(s32 clickButton, s32 gameId, LumPedestal* pedestal, f32, f32) {
    m_GameId = gameId;
    m_ClickButton = clickButton;
    // Comes before CenterFrame because it sets the final size of the frame.
    BuildButtons();
    m_pPedestal = pedestal;
    SetLabel("product_" + LumGetGameCode(gameId));
    CenterFrame();
    if (m_PadLayer) {
        const s32 selected = m_PadLayer->m_Selected;
        // The pad selection is remembered by target id, as indices may shift in the rebuild. An
        // index outside the list gives 0, which restores nothing.
        const std::uintptr_t item =
            selected >= 0 && size_t(selected) < m_PadLayer->m_Targets.size() ? m_PadLayer->m_Targets[selected].m_Id : 0;
        m_PadLayer->Clear();
        RebuildPadNavigation(false);
        for (size_t i = 0; i < m_PadLayer->m_Targets.size(); ++i)
            if (item && m_PadLayer->m_Targets[i].m_Id == item) m_PadLayer->m_Selected = s32(i);
    }
}

void LumWindowGameManagement::BuildButtons() {
    // Setup may run again on the same window, and without this the buttons would pile up.
    m_Widgets.Clear(this, Vek::kGuiWidgets);
    Vek::RefPtr<Vek::GUIButton> close(new Vek::GUIButton("X", 362, 10, 0, 2, 1, true, false, 40, 40));
    Vek::RefPtr<LumGUIParamObject> style(new LumGUIParamObject("style"));
    style->m_ButtonType = 5;
    close->InsertObject(style.Get(), Vek::kGuiObjects, 1);
    InsertObject(close.Get(), Vek::kGuiWidgets, 1);
    LumGamePlatformManager::EnsureInstance();
    Vek::RefPtr<Vek::GUIButton> replay(
        new Vek::GUIButton("btn_replay_intro", 41, 66, 0, 3, 1, true, true, 330, 55));
    replay->SetLabel("btn_replay_intro");
    replay->SetFont(GetFont());
    InsertObject(replay.Get(), Vek::kGuiWidgets, 1);
    // The replay button spans 41 to 371 across and 66 to 121 down, so a frame of 412 by 162 leaves
    // 41 at its left, right and bottom.
    SetSize(412, 66 + 96);
}

bool LumWindowGameManagement::OnEvent(Vek::Event& event) {
    const s32 id = LumGuiNotificationId(event);
    // A negative id means the event is no GUI notification, and the base frame handles it.
    if (id < 0) return Vek::GUIFrame::OnEvent(event);
    Vek::RefPtr<LumWindowGameManagement> held(this);
    if (id == 3) {
        LumGamePlatformManager::EnsureInstance();
        // The pedestal is a plain pointer that this window does not own; with none set, the window
        // just closes.
        if (m_pPedestal) m_pPedestal->PlayGame(true);
        Close(false);
    } else if (id == 2) {
        Close(false);
    }
    return true;
}

bool LumWindowGameManagement::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::Root* root = Vek::Root::Get();
    const Vek::Point3D_f32 p = GetPosition();
    const f32 left = p.m_X + x, top = p.m_Y + y;
    if (root->GetInput().IsKeyPressed(Vek::VK_LBUTTON) &&
        (!root->IsCursorInRect(left, top, left + m_Size.m_X, top + m_Size.m_Y) || !root->m_CursorInWindow)) {
        Vek::RefPtr<LumWindowGameManagement> held(this);
        Close(false);
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}
