/*
 * Shows an imported layout, gives its buttons event ids and turns their clicks into a reply to the
 * owner, a stored option or a plain close. The owner and the checkbox are held weakly, so both are
 * checked again when OK arrives.
 */
#include "game/screens/kry_game_mastered_dialog.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"

VEK_IMPLEMENT_CLASS(KryGameMasteredDialog, "KryGameMasteredDialog",
                    Vek::ClassSpec<KryGameMasteredDialog>().ByName().Base<Vek::GUIFrame>())

namespace {

// Index of the "show the game-mastered word" flag among the hero's option flags.
constexpr u32 kShowMasteredFlag = 3;

}  // namespace

KryGameMasteredDialog::KryGameMasteredDialog(const VekString& name, Vek::Object* owner)
    : Vek::GUIFrame(name, 300, 200, 0) {
    m_Owner.Reset(owner);
    Import(0, VekString("frames\\endgame_complete.proto_frm"));
    // Set after the import so that the name passed in is the one that remains.
    SetName(name);
    auto find = [this](const char* child, const Vek::Class* cls) {
        return FindObject(VekString(child), cls, Vek::kGuiWidgets);
    };
    if (auto* ok = Vek::VekCast<Vek::GUIWidget>(find("btn_ok", Vek::GUIWidget::StaticGetClass()))) ok->SetEventID(kOk);
    if (auto* close = Vek::VekCast<Vek::GUIWidget>(find("btn_close", Vek::GUIWidget::StaticGetClass())))
        close->SetEventID(kClose);
    if (auto* box = Vek::VekCast<Vek::GUICheckbox>(find("chk_dont_show", Vek::GUICheckbox::StaticGetClass()))) {
        box->SetEventID(kDontShow);
        m_DontShow.Reset(box);
    }
    CenterFrame();
    RebuildPadNavigation(false);
}

bool KryGameMasteredDialog::OnEvent(Vek::Event& event) {
    // Notifications the dialog itself sent go to the base class and are not taken for button
    // clicks.
    if (!event.Is(Vek::GUINotifyEvent::Kind) || event.m_Sender == this) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param == kOk) {
        // The owner hears of OK first, while the dialog is still open. If it is gone, the option
        // is stored and the dialog closed all the same.
        if (Vek::Object* owner = m_Owner.Get()) {
            Vek::GUINotifyEvent reply(m_ReplyId, this);
            owner->OnEvent(reply);
        }
        KryvaneGame* game = KryvaneGame::Get();
        if (KryCharacter* hero = game ? game->m_CurrentCharacter : nullptr) {
            Vek::GUICheckbox* box = m_DontShow.Get();
            // The flag means "show", so a ticked box stores false; a layout without the box stores
            // true. Ticking alone stores nothing until OK.
            hero->m_OptionFlags[kShowMasteredFlag] = !(box && box->m_Checked);
        }
        Close(false);
    } else if (event.m_Param == kClose) {
        Close(false);
    }
    return false;
}

bool KryGameMasteredDialog::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the dialog alive through the base update even if Close drops the last other reference.
    Vek::RefPtr<KryGameMasteredDialog> self(this);
    if (m_State != Vek::kFrameDisappearing && IsClickedOutside(x, y, z)) Close(false);
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}
