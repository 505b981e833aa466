#pragma once
// Keyboard shortcuts of the game's screens: each a key with its modifiers, a
// trigger (pressed or released), the label shown for it, a help line and what
// it does. Two come built in and make a hold-to-show help: while Shift and
// the slash key are held, a dark panel in the middle of the screen lists
// every shortcut that has a help line.

#include "engine/core/object/app_object.h"
#include "engine/graphics/text/font.h"

#include <functional>
#include <list>

namespace Vek {
struct InputState;
}

struct KryShortcut {
    // Bit 0: any modifiers; bit 1 Alt, bit 2 Ctrl, bit 3 Shift must be down.
    static constexpr u32 kAnyModifiers = 1, kAlt = 2, kCtrl = 4, kShift = 8;

    KryShortcut(u32 key, u32 modifiers, u32 trigger, const VekString& label, const VekString& help,
                std::function<void()> callback);
    // The label with "Alt + ", "Ctrl + " and "Shift + " put in front of it by
    // the modifiers it needs.
    static VekString GetDisplayText(const VekString& label, u32 modifiers);
    // The modifier keys down are those it needs (always, with any modifiers).
    bool ModifiersMatch(const Vek::InputState& input) const;

    // A key code of the window system (191 the slash key).
    u32 m_Key;
    u32 m_Modifiers;
    // 0 fires when the key was pressed this frame, any other value when released.
    u32 m_Trigger;
    VekString m_Label;
    VekString m_Help;
    std::function<void()> m_Callback;
};

class KryGUIShortcuts : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryGUIShortcuts)
    static constexpr u32 kSlashKey = 191;

    explicit KryGUIShortcuts(const VekString& name = VekString("unnamed"));
    ~KryGUIShortcuts() override;

    // Appends a copy (the shortcut carries a callback) under the id one more
    // than the largest in the list; answers that id.
    u32 AddShortcut(const KryShortcut& shortcut);
    // Fires the shortcuts whose key event happened with their modifiers,
    // then updates the children.
    bool Update(VekTime dt) override;
    // The help panel while it is shown.
    bool Render(VekTime dt) override;

    // The panel: 930 wide, 30 a listed shortcut plus 27 high, in the middle of the screen.
    Vek::TextRect GetPanelRect() const;
    void DrawPanel(const Vek::TextRect& r) const;
    void DrawRow(const Vek::TextRect& box, const KryShortcut& shortcut) const;
    u32 CountListed() const;

    std::list<std::pair<u32, KryShortcut>> m_Entries;
    Vek::RefPtr<Vek::Font> m_KeyFont;
    Vek::RefPtr<Vek::Font> m_TextFont;
    bool m_Visible = false;
};
