#pragma once
// The options window: the master and music volumes (in effect while the
// sliders move), the display choices (proportional scaling, vertical sync,
// pause in the background; pending until Apply), the buttons that open the
// resolution list, the window mode, the extras and the languages, and the
// program's version. An Apply that changes the display in full screen or
// borderless mode hands over to the confirmation, which keeps or reverts it.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_separator.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_text_widget.h"

// The general event the confirmation sends after "Yes" (param 1001).
constexpr s32 kLumDisplayKeptEvent = 1001;

// The game's language differs from the launcher's (game id 1).
bool LumIsGameLanguageDifferent(const VekString& mainLanguage);

class LumWindowOptions : public Vek::GUIFrame, public Vek::SingletonEx<LumWindowOptions> {
    VEK_DECLARE_CLASS(LumWindowOptions)

    // Imports "frames\options.proto_frm".
    explicit LumWindowOptions(const VekString& name = VekString("unnamed"));
    ~LumWindowOptions() override;
    // "Options", set up; the caller shows it. Over a game (overGame) it
    // keeps the launcher's look: the game's own draws no sliders.
    static LumWindowOptions* Create(bool overGame = false);

    void Setup();
    void RefreshLanguageCaption();
    // Captions and check boxes from the settings (pending choices dropped).
    void RefreshDisplayOptions();
    void Apply();
    void Cancel();

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool Import(u32 format, const VekString& path) override;

    Vek::WeakPtr<Vek::GUISlider> m_MasterVolume;
    Vek::WeakPtr<Vek::GUISlider> m_MusicVolume;
    Vek::WeakPtr<Vek::GUIButton> m_LanguageButton;
    Vek::WeakPtr<Vek::GUIButton> m_ExtrasButton;
    Vek::WeakPtr<Vek::GUIButton> m_ResolutionButton;
    Vek::WeakPtr<Vek::GUIButton> m_ModeButton;
    Vek::WeakPtr<Vek::GUICheckbox> m_ScalingBox;
    Vek::WeakPtr<Vek::GUICheckbox> m_VSyncBox;
    Vek::WeakPtr<Vek::GUICheckbox> m_PauseBox;
    Vek::WeakPtr<Vek::GUISeparator> m_GraphicsSeparator;
    Vek::WeakPtr<Vek::GUIButton> m_ApplyButton;
    Vek::WeakPtr<Vek::GUISeparator> m_BottomSeparator;
    Vek::WeakPtr<Vek::GUITextWidget> m_Version;
    bool m_PendingScaling = false;
    bool m_PendingVSync = true;
    bool m_PendingPauseUnfocused = false;
    bool m_ClickSoundPending = false;

private:
    void ResetMembers();
    void RefreshDisplayCaptions();
    void UpdatePadTargets();
};

// The resolution button's and the mode button's captions.
VekString LumResolutionCaption();
VekString LumWindowModeCaption();
