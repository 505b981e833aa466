/*
 * Shows two lighting switches with their stored values and writes them back when the confirming
 * event arrives. The constructor imports the frame and then finds the checkboxes; they are held
 * weakly, so each use tests for null. UpdateAt gives the dialog keys the same event number that
 * the button sends, which leaves OnEvent as the one place that stores and closes.
 */
#include "launcher/menu/lum_window_extras.h"

#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/lighting_peripheral_fx.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_window_util.h"

namespace {

constexpr const char* kFrameFile = "frames\\wnd_extras.proto_frm";
constexpr s32 kConfirmEvent = 1;
// The Logitech LED device's type.
constexpr s32 kLogitechDevice = 1;

bool LogitechRunning() {
    // Having no peripheral object counts as not running, so the question can be asked before one
    // exists.
    Vek::VekPeripheralFx* fx = Vek::VekPeripheralFx::GetIfExists();
    return fx && fx->FindDevice(kLogitechDevice);
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowExtras, "LumWindowExtras", Vek::ClassSpec<LumWindowExtras>().ByName().Base<Vek::GUIFrame>())

LumWindowExtras::LumWindowExtras(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    LumReplaceFrameContents(this, 0, kFrameFile);
    CenterFrame();
    if (m_PadLayer) m_PadLayer->Clear();
    RebuildPadNavigation(false);
    LumSettings* settings = LumSettings::Get();
    m_Razer.Reset(LumFindWidget<Vek::GUICheckbox>(this, "chk_razer"));
    m_Logitech.Reset(LumFindWidget<Vek::GUICheckbox>(this, "chk_logitech"));
    if (Vek::GUICheckbox* razer = m_Razer.Get()) razer->m_Checked = settings->m_RazerSupport;
    // A running device ticks the box even if the stored setting is off.
    if (Vek::GUICheckbox* logitech = m_Logitech.Get())
        logitech->m_Checked = LogitechRunning() || settings->m_LogitechSupport;
}

LumWindowExtras::~LumWindowExtras() = default;

bool LumWindowExtras::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind) || event.m_Param != kConfirmEvent) return true;
    LumSettings* settings = LumSettings::Get();
    // A switch missing from the frame keeps its setting.
    if (Vek::GUICheckbox* razer = m_Razer.Get()) settings->m_RazerSupport = razer->m_Checked;
    if (Vek::GUICheckbox* logitech = m_Logitech.Get()) settings->m_LogitechSupport = logitech->m_Checked;
    // This reads the setting just stored, so it must follow the assignments. The running test
    // keeps a second device from being added.
    if (!LogitechRunning() && settings->m_LogitechSupport) Vek::VekPeripheralFx::Get()->AddLogitechDevice();
    Close(false);
    return true;
}

bool LumWindowExtras::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the window alive to the return, since a key answered below may close it.
    Vek::RefPtr<LumWindowExtras> self(this);
    LumAnswerDialogKeys(this, kConfirmEvent, kLumDialogKeyCloses);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return !LumIsLevelLoaded();
}
