#pragma once
// The profile management window: lists the profiles of the save area with
// their avatar scores, switches the current one, and creates, renames and
// deletes profiles (through the profile name window and a question).

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_listbox.h"

class LumProfile;

class LumWindowManageProfiles : public Vek::GUIFrame, public Vek::SingletonEx<LumWindowManageProfiles> {
    VEK_DECLARE_CLASS(LumWindowManageProfiles)

    // Imports "frames\manage_profiles.proto_frm".
    explicit LumWindowManageProfiles(const VekString& name = VekString("unnamed"));
    ~LumWindowManageProfiles() override;

    // "Manage Profiles", set up.
    static LumWindowManageProfiles* Create();
    void Setup();
    // Refills the list; keepPosition keeps the selection and the scroll
    // position, else the current profile's row is selected.
    void FillList(bool keepPosition);
    // The profile of the selected row, or null.
    LumProfile* GetSelectedProfile() const;
    // Removes the selected profile and its files; the save area keeps a
    // current profile (a new default one when none is left).
    void DeleteSelected();

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool Import(u32 format, const VekString& path) override;

    Vek::GUIButton* m_ApplyButton = nullptr;
    Vek::GUIButton* m_NewButton = nullptr;
    Vek::GUIButton* m_RenameButton = nullptr;
    Vek::GUIButton* m_DeleteButton = nullptr;
    Vek::GUIListbox* m_List = nullptr;
    // The question of the last delete request; its answer names it as sender.
    Vek::GUIFrame* m_DeleteConfirmBox = nullptr;
    // The profile the question was asked for.
    Vek::WeakPtr<LumProfile> m_DeleteCandidate;

private:
    void ResetMembers();
    void ChooseSelected();
    void AskDelete();
    void UpdatePadTargets();
};
