/*
 * Shows three checkboxes for eye tracking and carries their state to and from the game object. The
 * constructor loads the widgets from a frame description and fills them in; OnEvent writes changes
 * back to the game. Each update rebuilds the pad targets and reads gold and look from the game
 * again, so the game's values win over what the boxes show. The master checkbox decides whether
 * the other two are enabled and reachable by pad.
 */
#include "game/hud/kry_eye_tracking_frame.h"

#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_in_game_menu.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_settings.h"

VEK_IMPLEMENT_CLASS(KryEyeTrackingFrame, "KryEyeTrackingFrame",
                    Vek::ClassSpec<KryEyeTrackingFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

// The window mode eye tracking needs.
constexpr u8 kEyeTrackingWindowMode = 2;

// Gives null when the frame has no such checkbox, for instance after a failed import, so callers
// test the result.
Vek::GUICheckbox* Box(Vek::Object* frame, const char* name) {
    return KryFindFrameWidget<Vek::GUICheckbox>(frame, name);
}

// The widget's rectangle on the screen, the frame being at (x, y).
void AddTarget(Vek::PadEmuLayer* layer, Vek::GUIWidget* w, f32 x, f32 y, f32 px, f32 py) {
    // The widget's address serves as the target's id, which lets RebuildPadNavigation recognise a
    // widget after the list was rebuilt. px and py are given in screen coordinates, like the
    // rectangle.
    const f32 l = x + w->m_Position.m_X, t = y + w->m_Position.m_Y;
    layer->AddTarget(false, reinterpret_cast<std::uintptr_t>(w), true, -1, px, py, l, t, l + w->m_Size.m_X,
                     t + w->m_Size.m_Y, 0, 0);
}

}  // namespace

KryEyeTrackingFrame::KryEyeTrackingFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    if (!Import(0, VekString("frames\\eytracking_menu.proto_frm")))
        Vek::Log(Vek::kLogError, "KryEyeTrackingFrame -> frames\\eytracking_menu.proto_frm does not load");
    CenterFrame();
    // Without a pad emulator m_Layer stays null and the pad code is skipped. A pushed layer is
    // popped again in the destructor.
    if (Vek::VekPadEmulator* pad = Vek::VekPadEmulator::Get()) m_Layer = pad->PushLayer(0);
    const KryvaneGame* game = KryvaneGame::Get();
    if (game) {
        if (Vek::GUICheckbox* gold = Box(this, "gold")) gold->m_Checked = game->m_EyeTrackingGold != 0;
        if (Vek::GUICheckbox* look = Box(this, "look")) look->m_Checked = game->m_EyeTrackingLook != 0;
    }
    if (Vek::GUICheckbox* master = Box(this, "master")) {
        master->m_Table = true;
        master->SetLabel(VekString("btn_eyetrack_set_mode"));
        master->m_Checked = game && game->m_EyeTrackingMaster != 0;
    }
    // Must follow the setting of the master box, whose checked state it reads.
    UpdateEnabledStates();
    RebuildPadNavigation();
}

KryEyeTrackingFrame::~KryEyeTrackingFrame() {
    if (m_Layer)
        if (Vek::VekPadEmulator* pad = Vek::VekPadEmulator::Get()) pad->PopLayer(m_Layer);
}

void KryEyeTrackingFrame::UpdateEnabledStates() {
    Vek::GUICheckbox* master = Box(this, "master");
    if (!master) return;
    for (const char* name : {"gold", "look"})
        if (Vek::GUICheckbox* box = Box(this, name)) box->m_Enabled = master->m_Checked;
}

// Runs on each update. A change to gold or look that kEventApply has not yet stored in the game is
// overwritten here.
void KryEyeTrackingFrame::RebuildPadNavigation() {
    const KryvaneGame* game = KryvaneGame::Get();
    Vek::GUICheckbox *master = Box(this, "master"), *gold = Box(this, "gold"), *look = Box(this, "look");
    if (game) {
        if (gold) gold->m_Checked = game->m_EyeTrackingGold != 0;
        if (look) look->m_Checked = game->m_EyeTrackingLook != 0;
    }
    if (!m_Layer || !master || !gold || !look) return;
    // The selection is remembered by widget id, because positions in the list change: with master
    // off it holds just back and master, with master on also look and gold.
    std::uintptr_t current = 0;
    if (m_Layer->m_Selected >= 0 && size_t(m_Layer->m_Selected) < m_Layer->m_Targets.size())
        current = m_Layer->m_Targets[size_t(m_Layer->m_Selected)].m_Id;
    m_Layer->Clear();
    const f32 x = m_Position.m_X, y = m_Position.m_Y;
    if (Vek::GUIButton* back = KryFindFrameWidget<Vek::GUIButton>(this, "btn_back"))
        AddTarget(m_Layer, back, x, y, x + back->m_Position.m_X + back->m_Size.m_X + m_Size.m_X / 2,
                  y + back->m_Position.m_Y + 30);
    std::vector<Vek::GUIWidget*> boxes = {master};
    if (master->m_Checked) boxes.insert(boxes.end(), {look, gold});
    for (Vek::GUIWidget* w : boxes) AddTarget(m_Layer, w, x, y, x + w->m_Position.m_X + 20, y + w->m_Position.m_Y + 20);
    // A selected widget that is no longer a target is not found here, and the selection stays as
    // Clear left it.
    for (size_t i = 0; i < m_Layer->m_Targets.size(); ++i)
        if (current && m_Layer->m_Targets[i].m_Id == current) m_Layer->m_Selected = s32(i);
}

bool KryEyeTrackingFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    KryvaneGame* game = KryvaneGame::Get();
    switch (event.m_Param) {
        case kEventApply:
            if (game) {
                if (Vek::GUICheckbox* gold = Box(this, "gold")) game->m_EyeTrackingGold = gold->m_Checked ? 1 : 0;
                if (Vek::GUICheckbox* look = Box(this, "look")) game->m_EyeTrackingLook = look->m_Checked ? 1 : 0;
            }
            break;
        case kEventClose: Close(false); break;
        case kEventMaster:
            if (Vek::GUICheckbox* master = Box(this, "master")) {
                if (master->m_Checked) {
                    // The display is touched only when eye tracking is switched on and the mode
                    // differs. Switching off leaves the window mode as it is.
                    if (LumSettings* settings = LumSettings::Get();
                        settings && settings->m_WindowMode != kEyeTrackingWindowMode) {
                        settings->SetFullscreen(kEyeTrackingWindowMode, true);
                        settings->ApplyDisplaySettings();
                    }
                    if (game) game->m_EyeTrackingMaster = 1;
                } else if (game) {
                    game->m_EyeTrackingMaster = 0;
                }
                // Enables or disables gold and look at once; their pad targets follow with the
                // next update.
                UpdateEnabledStates();
            }
            break;
        default: break;
    }
    return true;
}

bool KryEyeTrackingFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // An event handled during the update can close the frame, and this reference keeps it alive
    // until the call returns.
    Vek::RefPtr<KryEyeTrackingFrame> self(this);
    RebuildPadNavigation();
    if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent()) drawer->PrepareInlineIcons(0);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    m_CloseOnEscape = true;
    LumApp* app = LumApp::Get();
    // Gives false while the app holds an object named dungeon, and true otherwise, also when there
    // is no app.
    return !(app && app->FindObject(VekString("dungeon"), nullptr, VEK_GROUP_MULTIPLE));
}
