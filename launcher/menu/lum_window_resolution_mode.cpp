/*
 * Switches between full screen, window and borderless. The buttons' event ids are the window mode
 * values themselves, so OnEvent can compare an id with the current mode and pass it straight to
 * SetMode. SetMode notes the old settings, applies the new mode and swaps to the confirmation; if
 * that reverts while this window still exists, it calls RefreshToggles here to set the pressed
 * button right.
 */
#include "launcher/menu/lum_window_resolution_mode.h"

#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_window_options.h"
#include "launcher/menu/lum_window_resolution_confirm.h"
#include "launcher/menu/lum_window_util.h"

namespace {

constexpr const char* kFrameFile = "frames\\graphics_mode_dialog.proto_frm";
// Lies outside the 0 to 2 that OnEvent takes as window modes.
constexpr s32 kCloseEvent = 100;

}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowResolutionMode, "LumWindowResolutionMode",
                    Vek::ClassSpec<LumWindowResolutionMode>().ByName().Base<Vek::GUIFrame>())

LumWindowResolutionMode::LumWindowResolutionMode(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    LumReplaceFrameContents(this, 0, kFrameFile);
    // Comes before the loop, because the pad targets below are worked out from the frame's
    // position.
    CenterFrame();
    struct Button {
        const char* m_Name;
        s32 m_Event;
        Vek::WeakPtr<Vek::GUIButton>* m_Member;
    };
    // The numbers must equal the values of m_WindowMode: 1 full screen, 0 window, 2 borderless. A
    // null member marks the close button, which gets other pad offsets.
    const Button buttons[] = {{"btn_fullscreen", 1, &m_Fullscreen},
                              {"btn_window", 0, &m_Window},
                              {"btn_borderless", 2, &m_Borderless},
                              {"btn_close", kCloseEvent, nullptr}};
    for (const Button& b : buttons) {
        auto* button = LumFindWidget<Vek::GUIButton>(this, b.m_Name);
        if (!button) continue;
        if (b.m_Member) b.m_Member->Reset(button);
        button->SetEventID(b.m_Event);
        const f32 x = m_Position.m_X + button->m_Position.m_X, y = m_Position.m_Y + button->m_Position.m_Y;
        const bool close = !b.m_Member;
        if (m_PadLayer)
            m_PadLayer->AddTarget(close, reinterpret_cast<std::uintptr_t>(button), true, -1, x + (close ? 100 : 150),
                                  y + (close ? 20 : 0), x, y, x + (close ? 150 : 250), y + (close ? 25 : 20), 0, 0);
    }
    RefreshToggles();
    if (m_PadLayer) m_PadLayer->m_EmptyLayerCursor = 1;
}

LumWindowResolutionMode::~LumWindowResolutionMode() = default;

void LumWindowResolutionMode::RefreshToggles() {
    const s32 mode = LumSettings::Get()->m_WindowMode;
    for (Vek::GUIButton* button : {m_Fullscreen.Get(), m_Window.Get(), m_Borderless.Get()})
        if (button) {
            button->m_Toggle = true;
            // The id doubles as the mode: with mode 2 the borderless button is pressed and the
            // other two are released.
            button->m_Pressed = button->GetEventID() == mode;
        }
}

void LumWindowResolutionMode::SetMode(s32 mode) {
    LumSettings* settings = LumSettings::Get();
    // The note has to be taken while the settings still hold the old mode.
    LumNoteDisplaySettings();
    settings->SetFullscreen(u8(mode), false);
    settings->ApplyDisplaySettings();
    RefreshToggles();
    if (LumWindowOptions* options = LumWindowOptions::Get()) {
        Vek::ScreenChangedEvent changed(1, this);
        options->OnEvent(changed);
    }
    Vek::RefPtr<LumWindowResolutionConfirm> confirm(LumWindowResolutionConfirm::Create());
    LumSwapTo(this, confirm.Get());
}

bool LumWindowResolutionMode::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIWidget::OnEvent(event);
    const s32 id = event.m_Param;
    if (id >= 0 && id <= 2) {
        if (id == LumSettings::Get()->m_WindowMode) {
            // A click on the mode in use restarts nothing; the button is set to pressed again,
            // since the click may have released the toggle.
            if (auto* button = Vek::VekCast<Vek::GUIButton>(event.m_Sender)) button->m_Pressed = true;
        } else {
            SetMode(id);
        }
        return false;
    }
    if (id == kCloseEvent) {
        Close(false);
        return false;
    }
    return Vek::GUIWidget::OnEvent(event);
}

bool LumWindowResolutionMode::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Closing may drop the last other reference while this call still runs.
    Vek::RefPtr<LumWindowResolutionMode> self(this);
    if (m_State == Vek::kFrameShown && LumClickedOutsideInLauncher(this, x, y, z)) {
        Close(true);
        return false;
    }
    LumAnswerDialogKeys(this, kLumDialogKeyIgnored, kLumDialogKeyCloses);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return !LumIsLevelLoaded();
}

bool LumWindowResolutionMode::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool ok = Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    LumEnsurePadEmulator();
    return ok;
}
