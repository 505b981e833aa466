#pragma once
// The controls window ("Controls", frames\configure_controls.proto_frm),
// opened from the options menu: a keyboard page that rebinds the keys of the
// game's actions and sets the mouse-walk and smart-walk options, and a game
// pad page with the pad's fixed mapping and its mouse emulation. Accept
// stores the table in the game root, which keeps it with its settings.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

#include <vector>

class KryGUITabs;

class KryControlsFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryControlsFrame> {
    VEK_DECLARE_CLASS(KryControlsFrame)
    enum : s32 { kEventAccept = 1, kEventDefaults = 2, kEventTabs = 3 };
    enum : s32 { kTabKeyboard = 1001, kTabGamepad = 1002 };

    explicit KryControlsFrame(const VekString& name = VekString("unnamed"));
    ~KryControlsFrame() override;
    static KryControlsFrame* Get() { return Vek::SingletonEx<KryControlsFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    // 0 the keyboard page, 1 the game pad's.
    void SetLayout(u8 kind);
    void SelectTab(s32 id);
    // Accept: the keys of the boxes into the game's table (refused, and the
    // window kept open, when a key would serve two actions), the options,
    // then the settings are saved and the window closes.
    void Accept();
    void Defaults();

    Vek::WeakPtr<KryGUITabs> m_Tabs;
    s32 m_Layout = -1;
    std::vector<u8> m_ReservedKeys;
    bool m_Accepted = false;

private:
    bool FillKeyboard(Vek::GUIWidget* body);
    bool FillGamepad(Vek::GUIWidget* body);
};
