#pragma once
// The field of a key-binding screen: it shows the name of its key, and once
// clicked (focused) it captures the next key or pad button pressed as a
// Windows virtual-key code (255 for a pad button). Every live box knows the
// others: a key taken from another box hands that box this box's previous
// key (the bindings swap). A forbidden key flashes the box for 2 s instead;
// Escape, when forbidden, cancels. It never edits its text by typing.
//
// Key names: digits and capitals are themselves; otherwise the string
// "<prefix><code>", else the generic text with \1 replaced by the code.
//
// Record (after the input box's): u8 version 1 (any accepted), name
// prefix, generic key text id, used key text id, u8 key, u32 user value.

#include "engine/core/object/auto_instance_list.h"
#include "engine/gui/gui_inputbox.h"

namespace Vek {

class GUIKeySelectBox : public GUIInputbox, public AutoInstanceList<GUIKeySelectBox> {
    VEK_DECLARE_CLASS(GUIKeySelectBox)
    explicit GUIKeySelectBox(const VekString& name = VekString("unnamed"), f32 x = 10, f32 y = 10, f32 z = 0,
                             u8 key = 0, s32 userValue = 0, const VekString& namePrefix = VekString(),
                             const VekString& genericKeyTextId = VekString(),
                             const VekString& usedKeyTextId = VekString(),
                             const VekString& forbiddenKeyTextId = VekString(), f32 width = 150, f32 height = 15);

    // False on a frame in which the box took a click.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;
    // Typed characters pass by.
    bool OnChar(u32) override { return true; }

    // The text becomes the key's name.
    void RefreshText();
    bool IsForbidden(u8 key) const;

    VekString m_NamePrefix;
    VekString m_GenericKeyTextId;
    // Kept for the owner's drawer: a key already in use, a refused key.
    VekString m_UsedKeyTextId;
    VekString m_ForbiddenKeyTextId;
    s32 m_UserValue;
    f32 m_FlashTimer = 0;
    std::vector<u8> m_ForbiddenKeys;
    // A refused key was pressed: the flash runs.
    bool m_Flash = false;
    u8 m_Key;

private:
    // The key pressed this frame: the lowest code with its pressed bit, 255
    // for a pad button, 0 while input is blocked.
    static u8 CapturedKey();
    void Capture();
};

}  // namespace Vek
