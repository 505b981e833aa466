/*
 * Asks whether to restore the hand of cards or keep it, and holds back the game's input meanwhile.
 * The two buttons report their ids to OnEvent, which has the lower bar reset its slots and closes
 * the frame; the destructor deals with a dialog that goes away unanswered.
 */
#include "game/hud/kry_restore_hand_dialog.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_common.h"

VEK_IMPLEMENT_CLASS(KryRestoreHandDialog, "KryRestoreHandDialog",
                    Vek::ClassSpec<KryRestoreHandDialog>().ByName().Base<Vek::GUIFrame>())

KryRestoreHandDialog::KryRestoreHandDialog(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    Import(0, VekString("frames\\restore_dialog.proto_frm"));
    SetName(name);
    auto button = [&](const char* n, s32 id) {
        // A button missing from the layout is skipped.
        if (auto* b = Vek::VekCast<Vek::GUIButton>(FindObject(VekString(n), Vek::GUIButton::StaticGetClass(),
                                                              VEK_GROUP_MULTIPLE)))
            b->SetEventID(id);
    };
    button("btn_restore", kRestore);
    button("btn_keep", kKeep);
    RebuildPadNavigation(false);
    CenterFrame();
}

KryRestoreHandDialog::~KryRestoreHandDialog() {
    // Without any answer all cards are taken out of their slots. The game is checked first, since
    // the dialog may outlive it.
    if (m_Answered || !KryHud::Game()) return;
    if (KryCharacter* ch = KryHud::Character())
        for (u32 i = 0; i < ch->GetCardCount(); ++i)
            if (IKryCard* card = ch->GetCard(i)) card->SetSlot(-1);
}

bool KryRestoreHandDialog::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    m_Answered = true;
    if (event.m_Param != kRestore && event.m_Param != kKeep) return true;
    if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->ResetSlots(event.m_Param == kRestore);
    if (event.m_Param == kRestore) m_Blocking = false;
    Close(false);
    return true;
}

bool KryRestoreHandDialog::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Comes after the frame's own update, so the dialog handles its input before the block is set.
    Vek::Root::Get()->GetInput().BlockForFrame();
    // False while blocking; choosing restore ends that at once, choosing keep does not.
    return !m_Blocking;
}
