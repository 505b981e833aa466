/*
 * Asks whether a changed display should stay and undoes the change when time runs out. The windows
 * that change the display call LumNoteDisplaySettings first and may then show this window through
 * Create. UpdateAt counts down and sends the No event at the end, so a timeout and a No click both
 * reach Revert through OnEvent. Keep drops the note and writes the settings, while Revert uses the
 * note up, applies the old display and refreshes the other display windows that are open.
 */
#include "launcher/menu/lum_window_resolution_confirm.h"

#include "engine/core/files/file_registry.h"
#include "engine/core/object/event.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_window_options.h"
#include "launcher/menu/lum_window_resolution.h"
#include "launcher/menu/lum_window_resolution_mode.h"
#include "launcher/menu/lum_window_util.h"

#include <climits>
#include <optional>

namespace {

constexpr const char* kFrameFile = "frames\\confirm_resolution.proto_frm";
constexpr s32 kNoEvent = 1;
constexpr s32 kYesEvent = 2;
// Lies below the -1 that UpdateAt tests, so once set it stops both the countdown and the key
// handling.
constexpr f32 kRevertSent = -999.0f;

}  // namespace

namespace {

struct DisplayNote {
    s32 m_Width, m_Height;
    u8 m_WindowMode, m_ProportionalScaling, m_VSync;
};
// Empty means that nothing is noted, and a revert then reads the settings file. A new note
// replaces an older one.
std::optional<DisplayNote> g_DisplayNote;

}  // namespace

void LumNoteDisplaySettings() {
    const LumSettings* s = LumSettings::Get();
    g_DisplayNote = DisplayNote{s->m_Width, s->m_Height, s->m_WindowMode, s->m_ProportionalScaling, s->m_VSync};
}

void LumForgetDisplaySettings() { g_DisplayNote.reset(); }

void LumRevertDisplaySettings() {
    LumSettings* settings = LumSettings::Get();
    if (g_DisplayNote) {
        // Copied and cleared first, so a note serves a single revert.
        const DisplayNote note = *g_DisplayNote;
        g_DisplayNote.reset();
        settings->SetResolution(note.m_Width, note.m_Height, true);
        settings->SetFullscreen(note.m_WindowMode, true);
        settings->m_ProportionalScaling = note.m_ProportionalScaling;
        settings->SaveScreenPropScaling();
        settings->m_VSync = note.m_VSync;
        settings->SaveVSync();
        return;
    }
    const std::vector<VekString>& keys = LumGetGlobalKeys();
    // Fallback for when there is no note. It changes the settings in memory alone, and a size that
    // doesn't come out positive leaves the current one in place.
    const std::vector<VekString> v = settings->m_Registry->GetValues(keys, kLumSectionGlobal, "");
    const auto [width, height] = LumParseResolution(v[kLumKeyScreenResolution]);
    if (width > 0 && height > 0) {
        settings->m_Width = width;
        settings->m_Height = height;
    }
    // INT_MIN stands for unreadable text and fails the range test, so the window mode stays as it
    // is.
    const s32 mode = LumParseInt(v[kLumKeyFullscreen], INT_MIN);
    if (mode >= 0 && mode <= 2) settings->m_WindowMode = u8(mode);
    settings->m_ProportionalScaling = v[kLumKeyScreenPropScalling] == "1";
    // An empty vertical sync value counts as on, whereas scaling needs an explicit "1".
    settings->m_VSync = v[kLumKeyVSync].empty() || v[kLumKeyVSync] == "1";
}

VEK_IMPLEMENT_CLASS(LumWindowResolutionConfirm, "LumWindowResolutionConfirm",
                    Vek::ClassSpec<LumWindowResolutionConfirm>().ByName().Base<Vek::GUIFrame>())

LumWindowResolutionConfirm::LumWindowResolutionConfirm(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    Import(0, kFrameFile);
}

LumWindowResolutionConfirm::~LumWindowResolutionConfirm() = default;

// Hands back a new window that is already set up; the callers put it in a RefPtr at once.
LumWindowResolutionConfirm* LumWindowResolutionConfirm::Create() {
    auto* window = new LumWindowResolutionConfirm("Confirm Resolution");
    window->Setup();
    return window;
}

bool LumWindowResolutionConfirm::Import(u32 format, const VekString& path) {
    m_Reverting = nullptr;
    m_Yes = m_No = nullptr;
    m_RevertTimer = kRevertSeconds;
    m_ShownSeconds = 8;
    return LumReplaceFrameContents(this, format, path);
}

void LumWindowResolutionConfirm::Setup() {
    m_RevertTimer = kRevertSeconds;
    m_ShownSeconds = 8;
    m_Reverting = LumFindWidget<Vek::GUITextWidget>(this, "lblReverting");
    m_No = LumFindWidget<Vek::GUIButton>(this, "btnNo");
    m_Yes = LumFindWidget<Vek::GUIButton>(this, "btnYes");
    if (m_No) m_No->SetEventID(kNoEvent);
    if (m_Yes) m_Yes->SetEventID(kYesEvent);
    UpdateLabel();
    CenterFrame();
}

void LumWindowResolutionConfirm::UpdateLabel() {
    if (!m_Reverting) return;
    Vek::Root* root = Vek::Root::Get();
    m_Reverting->m_Table = false;
    m_Reverting->SetLabel(root->GetString("wnd_res_reverting_beg") + " " + LumIntToString(m_ShownSeconds) + " " +
                          root->GetString("wnd_res_reverting_end"));
}

void LumWindowResolutionConfirm::Revert() {
    LumSettings* settings = LumSettings::Get();
    // The settings go back first, then the display is applied from them, and after that the open
    // windows are told, so that they show the restored values.
    LumRevertDisplaySettings();
    settings->ApplyDisplaySettings();
    LumNotifyDisplayChanged(this);
    CenterFrame();
    Vek::ScreenChangedEvent changed(1, this);
    if (LumWindowOptions* options = LumWindowOptions::Get()) options->OnEvent(changed);
    if (LumWindowResolution* list = LumWindowResolution::Get()) list->RefreshSelection();
    if (LumWindowResolutionMode* modes = LumWindowResolutionMode::Get()) modes->RefreshToggles();
    Close(false);
}

void LumWindowResolutionConfirm::Keep() {
    LumSettings* settings = LumSettings::Get();
    LumForgetDisplaySettings();
    settings->SetResolution(settings->m_Width, settings->m_Height, true);
    settings->SetFullscreen(settings->m_WindowMode, true);
    // The other choices of the options window (scaling, vertical sync,
    // volumes, pause) are written with them.
    settings->Save();
    if (LumWindowOptions* options = LumWindowOptions::Get()) {
        Vek::Event kept(Vek::kObjectEvent, kLumDisplayKeptEvent, this);
        options->OnEvent(kept);
    }
    Close(false);
}

bool LumWindowResolutionConfirm::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        CenterFrame();
        return false;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    if (event.m_Param == kNoEvent) Revert();
    if (event.m_Param == kYesEvent) Keep();
    return true;
}

bool LumWindowResolutionConfirm::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<LumWindowResolutionConfirm> self(this);
    if (m_RevertTimer > -1) {
        m_RevertTimer -= dt;
        // The label stays at 8 until the timer is at 7 or less; 6.98 then gives s32(7.98) = 7.
        // After a long frame the timer may be at 4.5, which gives 5, so numbers can be skipped.
        if (m_RevertTimer <= f32(m_ShownSeconds - 1)) {
            m_ShownSeconds = s32(m_RevertTimer + 1);
            UpdateLabel();
        }
        if (m_RevertTimer < 0) {
            // Set before the event is sent, so the timeout fires once.
            m_RevertTimer = kRevertSent;
            Vek::GUINotifyEvent no(kNoEvent, m_No);
            OnEvent(no);
        }
    }
    // Skipped once the timeout was sent, so a late Yes key can't keep settings that were just
    // reverted.
    if (m_RevertTimer > -1) LumAnswerDialogKeys(this, kYesEvent, kNoEvent);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    RebuildPadNavigation(false);
    if (m_BlockInput) LumBlockInput();
    return !LumIsLevelLoaded();
}
