#pragma once
// The pause menu of a run ("In-Game Menu", frames\in_game_menu.proto_frm)
// and its options page (frames\options_menu.proto_frm). Both sit at the
// front of the application's objects; while a dungeon exists their update
// answers false, which stops the application's walk at them, so the level
// and the HUD behind stand still.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/singleton.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"

class KryInGameMenu : public Vek::GUIFrame, public Vek::SingletonEx<KryInGameMenu> {
    VEK_DECLARE_CLASS(KryInGameMenu)
    // Commands of the menu's buttons.
    enum : s32 {
        kAchievements = 1,
        kOptions = 2,
        kMainMenu = 3,
        kQuit = 4,
        kBack = 5,
        kTutorials = 6,
        kAvatars = 10,
    };

    explicit KryInGameMenu(const VekString& name = VekString("unnamed"));
    ~KryInGameMenu() override;
    static KryInGameMenu* Get() { return Vek::SingletonEx<KryInGameMenu>::Get(); }

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool OnEvent(Vek::Event& event) override;
    void BuildPadTargets();
    // The run is left: saved, then the select screen or the launcher.
    static void LeaveAndSave();
};

class KryOptionsMenu : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryOptionsMenu)
    enum : s32 {
        kSettings = 1,
        kControls = 2,
        kBack = 3,
        kTips = 4,
        kClock = 6,
        kDifficulty = 7,
        kDialogOk = 99008,
        kDialogCancel = 99009,
    };

    explicit KryOptionsMenu(const VekString& name = VekString("unnamed"));
    ~KryOptionsMenu() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool OnEvent(Vek::Event& event) override;
    void RefreshDifficultyButton(Vek::GUIButton* button);
    Vek::GUIFrame* CreateDifficultyDialog(Vek::GUIFrame* parent);
    // Widgets of the frame's pad navigation: enabled buttons and checkboxes.
    void BuildPadNavigation();

    Vek::WeakPtr<Vek::GUIButton> m_DifficultyButton;
    Vek::WeakPtr<Vek::GUICheckbox> m_TipsBox;
    Vek::WeakPtr<Vek::GUICheckbox> m_ClockBox;
    Vek::WeakPtr<Vek::GUIFrame> m_DifficultyDialog;
};

// The first child of the frame (searched through its groups) of that name
// and class, or null.
template <class T>
T* KryFindFrameWidget(Vek::Object* frame, const char* name) {
    return frame ? Vek::VekCast<T>(frame->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE))
                 : nullptr;
}
