#pragma once
// The slot window of a hero class ("char_slot_select_frm"): the class's
// three save slots (class + 1, + 4 and + 7), each with its hero's name,
// level, difficulty and progress, or marked empty; the slot in use ticked.
// A slot button switches to that slot; a used slot's delete button asks
// for confirmation and then empties it. A click outside closes the window.

#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"

class KryvaneGame;

class KryCharacterSlotSelectFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryCharacterSlotSelectFrame)
    explicit KryCharacterSlotSelectFrame(const VekString& name = VekString("unnamed"));
    ~KryCharacterSlotSelectFrame() override;

    enum : s32 { kClose = 1, kSlotFirst = 2, kSlotLast = 4, kDeleteFirst = 5, kDeleteLast = 7 };

    // Fills the window for the class (0 warrior, 1 rogue, 2 mage).
    void Setup(s32 heroClass);
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    // The slot number of a row (0..2) of the class.
    static u8 SlotOfRow(s32 heroClass, s32 row) { return u8(heroClass + 1 + 3 * row); }
    // The row's label: the hero of the slot (its summary, or the loaded
    // hero), or "char_slot_unused".
    static VekString SlotLabel(KryvaneGame* game, s32 heroClass, s32 row, bool& used, bool& daredevil);

    s32 m_HeroClass = 0;
    s32 m_PendingDelete = 0;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_Tick;
    Vek::WeakPtr<Vek::GUIButton> m_SlotButtons[3];
    // A hidden delete button leaves the window and is held here.
    Vek::RefPtr<Vek::GUIButton> m_DeleteButtons[3];
    bool m_DeleteShown[3] = {};
    Vek::WeakPtr<Vek::Object> m_Confirmation;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;

private:
    void FillRow(s32 row);
    void MarkRow(s32 row);
    void ShowDelete(s32 row, bool shown);
    // The pad stops: each row's slot button and shown delete button, then
    // "close", which is selected.
    void BuildPadTargets();
};
