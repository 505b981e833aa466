/*
 * Drives the options window. The constructor imports the layout, and Setup then finds the widgets
 * by name, gives them event ids and fills them from the settings. Volume changes go straight to
 * the settings while a slider moves; the check boxes only set pending flags, which Apply compares
 * with the running values. Escape, Enter and outside clicks are turned into the same events as the
 * buttons, so OnEvent is their common path. Widgets are held weakly and tested before use, so a
 * layout may lack some of them.
 */
#include "launcher/menu/lum_window_options.h"

#include "engine/core/object/event.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/sound_manager.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_window_extras.h"
#include "launcher/menu/lum_window_languages.h"
#include "launcher/menu/lum_window_resolution.h"
#include "launcher/menu/lum_window_resolution_confirm.h"
#include "launcher/menu/lum_window_resolution_mode.h"
#include "launcher/menu/lum_window_util.h"

#include <algorithm>

using Vek::Root;

namespace {

constexpr const char* kFrameFile = "frames\\options.proto_frm";

// The ids that Setup gives to the widgets and OnEvent switches on. Setup assigns no widget
// kCancelEvent; UpdateAt sends it for Escape and for a click outside.
enum OptionsEvent : s32 {
    kApplyEvent = 1,
    kCancelEvent = 2,
    kMasterEvent = 3,
    kMusicEvent = 4,
    kLanguageEvent = 5,
    kResolutionEvent = 6,
    kModeEvent = 7,
    kScalingEvent = 8,
    kVSyncEvent = 9,
    kPauseEvent = 10,
    kExtrasEvent = 12,
};

// The text is looked up at the time of the call, so composed captions must be set again after a
// language change.
VekString Text(const VekString& key) { return Root::Get()->GetString(key); }

void SetCaption(Vek::GUIButton* button, const VekString& caption) {
    if (!button) return;
    // The caption is finished text, already put together from the string table, so it must not be
    // treated as a key.
    button->m_Table = false;
    button->SetLabel(caption);
}

void SetupSlider(Vek::GUISlider* slider, u32 group, s32 eventId, f32 padSpeed) {
    if (!slider) return;
    const f32 volume = Vek::SoundManager::Get()->GetGroupVolume(group);
    const s32 last = s32(slider->GetResolution()) - 1;
    // Rounds to whole percent and keeps within the slider's steps: a volume of 0.756 gives 76, and
    // with a resolution of 101 full volume gives 100. The outer max also covers a resolution of 0,
    // where last is -1.
    slider->SetValue(u32(std::max(0, std::min(s32(volume * 100 + 0.5f), last))));
    slider->SetEventID(eventId);
    slider->m_RequireFocusUnderPad = true;
    slider->m_PadSpeed = padSpeed;
}

void SetupBox(Vek::GUICheckbox* box, bool& pending, bool value, const char* tip, bool enabled) {
    // Set before the null test: without a box the pending value still equals the setting, so Apply
    // sees no change that the user did not make.
    pending = value;
    if (!box) return;
    box->m_Checked = value;
    // The key: the tooltip looks its text up when it shows.
    box->SetTooltipText(tip);
    box->m_Enabled = enabled;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

bool LumIsGameLanguageDifferent(const VekString& mainLanguage) {
    return LumSettings::Get()->GetGameLanguage(kLumKryvaneId) != mainLanguage;
}

VekString LumResolutionCaption() {
    LumSettings* settings = LumSettings::Get();
    return Text("wnd_opt_btn_caption_resolution") + LumFormatResolution(settings->m_Width, settings->m_Height);
}

VekString LumWindowModeCaption() {
    const u8 mode = LumSettings::Get()->m_WindowMode;
    // Modes other than 1 and 2 read as windowed.
    const char* key = mode == 1 ? "wnd_opt_mode_fullscreen" : mode == 2 ? "wnd_opt_mode_borderless" : "wnd_opt_mode_window";
    return Text("wnd_opt_btn_caption_window_mode") + Text(key);
}

VEK_IMPLEMENT_CLASS(LumWindowOptions, "LumWindowOptions",
                    Vek::ClassSpec<LumWindowOptions>().ByName().Base<Vek::GUIFrame>())

LumWindowOptions::LumWindowOptions(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    ResetMembers();
    // Inside the constructor this call resolves to this class's own Import. The widget pointers
    // stay empty until Setup runs.
    Import(0, kFrameFile);
}

LumWindowOptions::~LumWindowOptions() = default;

LumWindowOptions* LumWindowOptions::Create(bool overGame) {
    auto* window = new LumWindowOptions("Options");
    if (overGame) window->SetCustomDrawer("LumGUIDrawer");
    window->Setup();
    return window;
}

// The buttons share one pointer type and can be looped over; the other widgets differ in type and
// are reset one by one.
void LumWindowOptions::ResetMembers() {
    for (auto* weak : {&m_LanguageButton, &m_ExtrasButton, &m_ResolutionButton, &m_ModeButton, &m_ApplyButton})
        weak->Reset();
    m_MasterVolume.Reset();
    m_MusicVolume.Reset();
    m_ScalingBox.Reset();
    m_VSyncBox.Reset();
    m_PauseBox.Reset();
    m_GraphicsSeparator.Reset();
    m_BottomSeparator.Reset();
    m_Version.Reset();
    m_PendingScaling = false;
    m_PendingVSync = true;
    m_PendingPauseUnfocused = false;
    m_ClickSoundPending = false;
}

// The pointers are dropped before the contents are replaced, since they refer to the old widgets.
// Setup has to run again afterwards to find the new ones.
bool LumWindowOptions::Import(u32 format, const VekString& path) {
    ResetMembers();
    return LumReplaceFrameContents(this, format, path);
}

// Safe to repeat, as it looks everything up afresh, but it drops pending check box choices in
// favour of the stored settings.
void LumWindowOptions::Setup() {
    LumSettings* settings = LumSettings::Get();
    m_ClickSoundPending = false;
    m_PendingScaling = settings->m_ProportionalScaling;
    m_PendingVSync = settings->m_VSync;
    m_PendingPauseUnfocused = settings->m_PauseOutOfFocus;
    m_MasterVolume.Reset(LumFindWidget<Vek::GUISlider>(this, "sliMasterVolume"));
    m_MusicVolume.Reset(LumFindWidget<Vek::GUISlider>(this, "sliMusicVolume"));
    m_LanguageButton.Reset(LumFindWidget<Vek::GUIButton>(this, "btnLanguage"));
    m_ExtrasButton.Reset(LumFindWidget<Vek::GUIButton>(this, "btnExtras"));
    m_ResolutionButton.Reset(LumFindWidget<Vek::GUIButton>(this, "btnResolution"));
    m_ModeButton.Reset(LumFindWidget<Vek::GUIButton>(this, "btnGraphicsMode"));
    m_ScalingBox.Reset(LumFindWidget<Vek::GUICheckbox>(this, "cbScreenPropScaling"));
    m_VSyncBox.Reset(LumFindWidget<Vek::GUICheckbox>(this, "cbVSync"));
    m_PauseBox.Reset(LumFindWidget<Vek::GUICheckbox>(this, "cbPauseUnfocused"));
    m_GraphicsSeparator.Reset(LumFindWidget<Vek::GUISeparator>(this, "sepGraphics"));
    m_ApplyButton.Reset(LumFindWidget<Vek::GUIButton>(this, "btnApply"));
    m_BottomSeparator.Reset(LumFindWidget<Vek::GUISeparator>(this, "sepBottom"));
    m_Version.Reset(LumFindWidget<Vek::GUITextWidget>(this, "lblVersion"));

    // Sound group 0 is the master volume and group 1 the music.
    SetupSlider(m_MasterVolume.Get(), 0, kMasterEvent, 1.0f);
    SetupSlider(m_MusicVolume.Get(), 1, kMusicEvent, 2.0f);
    const std::pair<Vek::GUIWidget*, s32> ids[] = {
        {m_LanguageButton.Get(), kLanguageEvent}, {m_ExtrasButton.Get(), kExtrasEvent},
        {m_ResolutionButton.Get(), kResolutionEvent}, {m_ModeButton.Get(), kModeEvent},
        {m_ScalingBox.Get(), kScalingEvent},      {m_VSyncBox.Get(), kVSyncEvent},
        {m_PauseBox.Get(), kPauseEvent},          {m_ApplyButton.Get(), kApplyEvent}};
    for (auto [widget, id] : ids)
        if (widget) widget->SetEventID(id);
    if (Vek::GUITextWidget* version = m_Version.Get()) {
        version->m_Table = false;
        version->SetLabel(LumGetVersion());
    }
    RefreshLanguageCaption();
    RefreshDisplayOptions();
    CenterFrame();
}

// A language can be named only if game and launcher agree: a stored "en" would then look up
// "lang_en". If they differ, a general caption is shown instead.
void LumWindowOptions::RefreshLanguageCaption() {
    const VekString& main = LumSettings::Get()->m_LauncherLanguage;
    SetCaption(m_LanguageButton.Get(), LumIsGameLanguageDifferent(main)
                                           ? Text("wnd_opt_btn_caption_sel_lang")
                                           : Text("wnd_opt_btn_caption_lang") + Text("lang_" + main));
    // The display captions follow the texts' language too.
    RefreshDisplayCaptions();
}

void LumWindowOptions::RefreshDisplayCaptions() {
    SetCaption(m_ResolutionButton.Get(), LumResolutionCaption());
    SetCaption(m_ModeButton.Get(), LumWindowModeCaption());
}

void LumWindowOptions::RefreshDisplayOptions() {
    RefreshDisplayCaptions();
    LumSettings* settings = LumSettings::Get();
    const u8 mode = settings->m_WindowMode;
    // Proportional scaling can be changed in full screen and borderless mode, vertical sync in
    // full screen alone. A disabled box still shows the stored value.
    SetupBox(m_ScalingBox.Get(), m_PendingScaling, settings->m_ProportionalScaling,
             "wnd_opt_tip_proportional_scalling", mode != 0);
    SetupBox(m_VSyncBox.Get(), m_PendingVSync, settings->m_VSync, "wnd_opt_tip_vsync", mode == 1);
    SetupBox(m_PauseBox.Get(), m_PendingPauseUnfocused, settings->m_PauseOutOfFocus, "wnd_opt_tip_pause_unfocused",
             true);
}

bool LumWindowOptions::OnEvent(Vek::Event& event) {
    // Either the screen changed or the confirmation reported that the new display settings are
    // kept. The window is centred again for the new size, and the boxes go back to the stored
    // settings.
    if (event.Is(Vek::ScreenChangedEvent::Kind) || (event.Is(Vek::kObjectEvent) && event.m_Param == kLumDisplayKeptEvent)) {
        CenterFrame();
        RefreshDisplayOptions();
        return !event.Is(Vek::ScreenChangedEvent::Kind);
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    LumSettings* settings = LumSettings::Get();
    Root* root = Root::Get();
    // A box that no longer exists counts as not ticked.
    auto checked = [&](Vek::WeakPtr<Vek::GUICheckbox>& box) {
        Vek::GUICheckbox* b = box.Get();
        return b ? b->m_Checked : false;
    };
    switch (event.m_Param) {
        case kApplyEvent: Apply(); break;
        case kCancelEvent: Cancel(); break;
        case kMasterEvent:
            if (Vek::GUISlider* slider = m_MasterVolume.Get()) settings->ApplyMasterVolume(s32(slider->GetValue()));
            // A drag sends many of these events, so the click sound is only noted here; UpdateAt
            // plays it once the knob is let go.
            m_ClickSoundPending = true;
            break;
        case kMusicEvent:
            if (Vek::GUISlider* slider = m_MusicVolume.Get()) settings->ApplyMusicVolume(s32(slider->GetValue()));
            break;
        case kLanguageEvent: {
            // The local reference keeps the new window alive through the swap.
            Vek::RefPtr<LumWindowLanguages> window(LumWindowLanguages::Create());
            LumSwapTo(this, window.Get());
            break;
        }
        case kResolutionEvent: {
            Vek::RefPtr<LumWindowResolution> window(new LumWindowResolution("Game Resolution"));
            window->Setup();
            LumSwapTo(this, window.Get());
            break;
        }
        case kModeEvent: {
            Vek::RefPtr<LumWindowResolutionMode> window(new LumWindowResolutionMode("Window Mode"));
            LumSwapTo(this, window.Get());
            break;
        }
        case kScalingEvent:
            // Only noted and logged; the setting itself changes in Apply.
            m_PendingScaling = checked(m_ScalingBox);
            root->Log(Vek::kLogInfo, "ChangeScreenScalling: %s", OnOff(m_PendingScaling));
            break;
        case kVSyncEvent:
            m_PendingVSync = checked(m_VSyncBox);
            root->Log(Vek::kLogInfo, "ChangeVSync: %s", OnOff(m_PendingVSync));
            break;
        case kPauseEvent:
            m_PendingPauseUnfocused = checked(m_PauseBox);
            root->Log(Vek::kLogInfo, "ChangePauseUnfocused: %s", OnOff(m_PendingPauseUnfocused));
            break;
        case kExtrasEvent: {
            Vek::RefPtr<LumWindowExtras> window(new LumWindowExtras("Extras"));
            LumSwapTo(this, window.Get());
            break;
        }
        default: break;
    }
    return true;
}

// Display changes in full screen or borderless mode end in the confirmation window; the other
// cases save and close here.
void LumWindowOptions::Apply() {
    LumSettings* settings = LumSettings::Get();
    Root* root = Root::Get();
    if (Vek::GUISlider* slider = m_MasterVolume.Get()) settings->ApplyMasterVolume(std::clamp(s32(slider->GetValue()), 0, 100));
    if (Vek::GUISlider* slider = m_MusicVolume.Get()) settings->ApplyMusicVolume(std::clamp(s32(slider->GetValue()), 0, 100));
    bool displayChanged = false;
    const Vek::InitSettings& running = root->GetSettings();
    // Compared with the values the engine is running with, not with the stored settings, so the
    // display is reapplied only if something really differs.
    if (m_PendingScaling != bool(running.m_ProportionalScaling) || m_PendingVSync != bool(running.m_VSync)) {
        // Must come before the assignments below, while the settings still hold the old choices
        // that the confirmation may have to bring back.
        LumNoteDisplaySettings();
        // Scaling is not kept in windowed mode: with mode 0 a pending true is stored as false, and
        // the pending flag is brought in line.
        settings->m_ProportionalScaling = m_PendingScaling && settings->m_WindowMode != 0;
        m_PendingScaling = settings->m_ProportionalScaling;
        settings->m_VSync = m_PendingVSync;
        settings->ApplyDisplaySettings();
        displayChanged = true;
    }
    // Takes effect at once through the root and needs no confirmation, so it does not count as a
    // display change.
    if (bool(root->m_PauseWhenInactive) != m_PendingPauseUnfocused) {
        settings->m_PauseOutOfFocus = m_PendingPauseUnfocused;
        root->m_PauseWhenInactive = m_PendingPauseUnfocused;
    }
    if (displayChanged && settings->m_WindowMode != 0) {
        Vek::RefPtr<LumWindowResolutionConfirm> confirm(LumWindowResolutionConfirm::Create());
        LumSwapTo(this, confirm.Get());
        // Returns without saving or closing, as the confirmation has taken this window's place.
        return;
    }
    settings->Save();
    Close(false);
}

void LumWindowOptions::Cancel() {
    // Saves even on cancel because slider moves have already changed the volumes. The pending
    // check box choices were not written to the settings and are simply lost.
    LumSettings::Get()->Save();
    Close(false);
}

bool LumWindowOptions::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Close may release the window, yet the rest of this method still uses its members.
    Vek::RefPtr<LumWindowOptions> self(this);
    // Keys and clicks count only while the window is fully shown, not while it is in another frame
    // state.
    if (m_State == Vek::kFrameShown) {
        if (LumEscapePressed() || LumClickedOutsideInLauncher(this, x, y, z)) LumNotifySelf(this, kCancelEvent);
        if (LumPadButtonHeld(Vek::kPadB)) Close(false);
        if (LumEnterPressed()) LumNotifySelf(this, kApplyEvent);
    }
    UpdatePadTargets();
    Vek::GUISlider* master = m_MasterVolume.Get();
    // Waits for the end of the drag, so a whole slide from 20 to 80 gives one click sound rather
    // than one per step.
    if (m_ClickSoundPending && master && !master->m_Dragging) {
        LumPlayMenuSound("sound\\btn_click.ogg");
        m_ClickSoundPending = false;
    }
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    if (m_BlockInput) LumBlockInput();
    return !LumIsLevelLoaded();
}

void LumWindowOptions::UpdatePadTargets() {
    if (!m_PadLayer) return;
    // Read before Clear, which would lose the selection. The ids are widget addresses, so the same
    // widget is recognised after the rebuild on the next update.
    const std::uintptr_t remembered = LumSelectedPadTarget(this);
    m_PadLayer->Clear();
    auto add = [&](Vek::GUIWidget* w, f32 dx, f32 extendLeft) {
        if (!w) return;
        // Adds the widget's position to the frame's, which holds for widgets placed directly in
        // the frame.
        const f32 x = m_Position.m_X + w->m_Position.m_X, y = m_Position.m_Y + w->m_Position.m_Y;
        const Vek::Point2D_f32 s = w->m_Size;
        LumAddPadTarget(this, reinterpret_cast<std::uintptr_t>(w), remembered, x - extendLeft, y, x + s.m_X,
                        y + s.m_Y, x + s.m_X / 2 + dx, y + s.m_Y / 2);
    };
    add(m_ModeButton.Get(), 0, 0);
    // The area reaches 100 further left and the aim point moves along: a button at x 500, 120
    // wide, covers 400 to 620 and is aimed at 460.
    add(m_ApplyButton.Get(), -100, 100);
    add(m_ResolutionButton.Get(), 0, 0);
    add(m_ExtrasButton.Get(), 0, 0);
    add(m_LanguageButton.Get(), 0, 0);
    // Disabled boxes get no target, so the set follows the window mode. The aim point lies 110
    // left of the box's centre.
    for (Vek::GUICheckbox* box : {m_VSyncBox.Get(), m_ScalingBox.Get(), m_PauseBox.Get()})
        if (box && box->m_Enabled) add(box, -110, 0);
    // The sliders are left only up or down (the stick moves their knobs sideways).
    auto leaveVertically = [&](Vek::GUIWidget* w, bool down) {
        // The rules go to the target added last, so this must directly follow the add for the same
        // widget. A missing widget added no target, and without this test its rules would land on
        // the one before.
        if (!w || m_PadLayer->m_Targets.empty()) return;
        std::vector<Vek::PadEmuRule>& rules = m_PadLayer->m_Targets.back().m_Rules;
        rules.push_back({0, 1, 0.5f});
        if (down) rules.push_back({0, -1, 0.5f});
    };
    add(m_MusicVolume.Get(), 0, 0);
    leaveVertically(m_MusicVolume.Get(), true);
    add(m_MasterVolume.Get(), 0, 0);
    // Music gets both vertical rules, the master slider only the first.
    leaveVertically(m_MasterVolume.Get(), false);
}

bool LumWindowOptions::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool ok = Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    LumEnsurePadEmulator();
    return ok;
}
