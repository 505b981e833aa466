#pragma once
// The profile name window: asks for a name and creates a profile, creates a
// beta profile (and lets the pedestal that asked go on), or renames a
// profile. A refused name shows a red warning line under the input for four
// seconds.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_text_widget.h"

class LumPedestal;
class LumProfile;

// Why a trimmed name cannot name a profile: the warning key, or null when
// it can. The name must be a file name of the save area (no separator, "..",
// ':' or control character, not hidden, not a device name, at most
// kLumMaxProfileNameBytes), of at most 16 characters, made of the
// characters of "supported_input_characters".
const char* LumProfileNameRefusal(const VekString& name);

class LumWindowProfile : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowProfile)

    enum Mode : s32 { kModeNew = 0, kModeNewBeta = 1, kModeRename = 2 };
    static constexpr u32 kMaxNameLength = 16;

    // Imports "frames\profile.proto_frm" and makes the pad targets of its
    // buttons and texts.
    explicit LumWindowProfile(const VekString& name = VekString("unnamed"));
    ~LumWindowProfile() override;

    // The pedestal (or none) goes on with its primary click after a beta
    // profile was made.
    void Setup(s32 mode, LumProfile* profile, LumPedestal* pedestal);
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool Import(u32 format, const VekString& path) override;

    // Checks the input's name and creates or renames.
    void Confirm();
    void ShowWarning(f32 duration, const char* key);

    Vek::GUIButton* m_CancelButton = nullptr;
    Vek::GUIButton* m_OkButton = nullptr;
    Vek::GUITextWidget* m_Message = nullptr;
    Vek::GUIInputbox* m_Input = nullptr;
    s32 m_Mode = kModeNew;
    LumProfile* m_Profile = nullptr;
    f32 m_WarningTimer = -1;
    Vek::RefPtr<LumPedestal> m_Pedestal;

private:
    void ResetMembers();
    void RemoveWarnings();
    void FadeWarning(VekTime dt);
    void RefreshProfileList(bool keepPosition);
};
