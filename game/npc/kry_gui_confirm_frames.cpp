/*
 * Asks the player to confirm a card slot purchase or a card upgrade. Both frames take their look
 * from a frame file through LoadFrame and handle their buttons in OnEvent, which closes them on Ok
 * and Cancel. The unlock question is built and put on the HUD layer by Open once the gold covers
 * the price, and its Ok opens the slot and saves. The upgrade question has to be given its panel
 * by Setup first, because its Ok leaves the upgrade to that panel.
 */
#include "game/npc/kry_gui_confirm_frames.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_card_downgrade_frame.h"
#include "game/gui/cards/kry_cards_save.h"
#include "game/gui/kry_gui_child.h"
#include "game/npc/kry_gui_npc_frame.h"
#include "game/npc/kry_gui_upgrade_controls.h"
#include "game/npc/kry_npc_services.h"

#include <cstdio>

VEK_IMPLEMENT_CLASS(KryGUIConfirmUnlockFrame, "KryGUIConfirmUnlockFrame",
                    Vek::ClassSpec<KryGUIConfirmUnlockFrame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryGUIConfirmUpgradeFrame, "KryGUIConfirmUpgradeFrame",
                    Vek::ClassSpec<KryGUIConfirmUpgradeFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

Vek::AppObject* HudLayer() {
    auto layer = KryGetGameHooks().m_HudLayer;
    return layer ? layer() : nullptr;
}

// The frame file into the frame, centred; a missing file leaves the plain frame.
void LoadFrame(Vek::GUIFrame* frame, const char* file) {
    // The name is put back after the import, so the frame keeps the one its creator gave it
    // whatever the file holds.
    const VekString name = frame->GetName();
    frame->m_Size = {300, 200};
    if (!frame->Import(0, VekString(file))) Vek::Log(Vek::kLogWarning, "%s could not be read", file);
    frame->SetName(name);
    // Centring waits until after the import, which can change the size.
    frame->CenterFrame();
    const bool okFound = KryGuiChild<Vek::GUIWidget>(frame, "Ok") != nullptr;
    // Ok gets the flag when it exists, otherwise Cancel does, so a frame with just one of the two
    // still has a flagged target.
    if (okFound) frame->AddPadNavigationTarget(VekString("Ok"), true, 0, 0, 0, 0, 0, 0);
    if (KryGuiChild<Vek::GUIWidget>(frame, "Cancel"))
        frame->AddPadNavigationTarget(VekString("Cancel"), !okFound, 0, 0, 0, 0, 0, 0);
}

}  // namespace

KryGUIConfirmUnlockFrame::KryGUIConfirmUnlockFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    LoadFrame(this, kFrameFile);
}

void KryGUIConfirmUnlockFrame::SetText(const VekString& text) {
    if (Vek::GUITextWidget* label = KryGuiChild<Vek::GUITextWidget>(this, "Label")) {
        label->m_Table = false;
        label->SetLabel(text);
        KryCardDowngrade::SetUpGoldLabel(label);
    }
}

namespace {

// The lower bar's highlight of the slot the question would buy.
void ShowSlotPreview(bool on) {
    if (auto set = KryGetCharacterRunHooks().m_SetBuySlotHint) set(on);
}

}  // namespace

bool KryGUIConfirmUnlockFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Switched on again with every update while a slot is left to buy; OnEvent switches it off
    // before closing.
    if (KryCharacter* hero = Hero(); hero && hero->m_OpenCardSlots < KryCharacter::kCardSlots) ShowSlotPreview(true);
    CenterFrame();
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

bool KryGUIConfirmUnlockFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    // Holds the frame through Close, which can drop the last other reference.
    Vek::RefPtr<KryGUIConfirmUnlockFrame> self(this);
    if (event.m_Param == kEventOk) {
        // The open NPC window pays and refreshes its page.
        if (KryGUINPCFrame* npc = KryGUINPCFrame::Get())
            npc->UnlockNextCardSlot();
        else
            UnlockNextCardSlot();
    }
    if (event.m_Param == kEventOk || event.m_Param == kEventCancel) {
        ShowSlotPreview(false);
        Close(false);
    }
    return true;
}

bool KryGUIConfirmUnlockFrame::UnlockNextCardSlot() {
    KryCharacter* hero = Hero();
    if (!KryUnlockNextCardSlot(hero)) return false;
    Vek::Log(Vek::kLogInfo, "KryGUIConfirmUnlockFrame -> slot %u opened", unsigned(hero->m_OpenCardSlots));
    // The slot is already open at this point, so a failed save is logged and the result stays
    // true.
    if (!KrySaveGameAfterCardChange())
        Vek::Log(Vek::kLogError, "KryGUIConfirmUnlockFrame -> the new slot was not saved");
    return true;
}

KryGUIConfirmUnlockFrame* KryGUIConfirmUnlockFrame::Open() {
    KryCharacter* hero = Hero();
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    Vek::AppObject* layer = HudLayer();
    // Nothing is asked, and null is returned, when no slot is left to buy or there is no layer to
    // show the question on.
    if (!hero || !game || !layer || hero->m_OpenCardSlots >= KryCharacter::kCardSlots) return nullptr;
    // The price is that of the next slot: with 3 open, it asks for slot 4. A negative price counts
    // as 0.
    const s32 price = std::max(0, game->GetCardSlotPrice(s32(hero->m_OpenCardSlots) + 1));
    // Compared in 64 bits, so a large amount of gold is not turned negative beside the signed
    // price.
    if (s64(hero->m_Gold) < price) return nullptr;
    Vek::RefPtr<KryGUIConfirmUnlockFrame> frame(new KryGUIConfirmUnlockFrame(VekString("Confirm Unlock")));
    char amount[16];
    std::snprintf(amount, sizeof(amount), "%u", unsigned(price));
    frame->SetText(Vek::FormatText(Vek::Root::Get()->GetString(VekString("confirm_slot_unlock_label")), 1, amount));
    layer->InsertObject(frame.Get(), VEK_GROUP_DEFAULT, 0);
    // The layer's reference keeps the frame alive from here on; the caller gets a plain pointer
    // and does not own it.
    return frame.Get();
}

KryGUIConfirmUpgradeFrame::KryGUIConfirmUpgradeFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    LoadFrame(this, kFrameFile);
}

KryGUIConfirmUpgradeFrame::~KryGUIConfirmUpgradeFrame() = default;

void KryGUIConfirmUpgradeFrame::Setup(KryCardWidget* cardSlot, KryGUIUpgradeControls* panel, const VekString& text) {
    m_CardSlot = cardSlot;
    m_Panel = panel;
    if (Vek::GUITextWidget* label = KryGuiChild<Vek::GUITextWidget>(this, "Label")) {
        label->m_Table = false;
        label->SetLabel(text);
        if (auto icons = KryGetCardHooks().m_DrawerIcons) label->SetSpriteInfoArray(icons());
    }
}

bool KryGUIConfirmUpgradeFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    const bool go = Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Blocked after the base update, so the frame has had this frame's input before the page
    // beneath is kept from it.
    Vek::Root::Get()->GetInput().BlockForFrame();
    return go;
}

bool KryGUIConfirmUpgradeFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    Vek::RefPtr<KryGUIConfirmUpgradeFrame> self(this);
    if (event.m_Param == kEventOk) {
        // The panel may have gone while the question was open; Ok then just closes the frame.
        if (KryGUIUpgradeControls* panel = m_Panel.Get()) panel->StartUpgrade();
        Close(false);
    } else if (event.m_Param == kEventCancel) {
        Close(false);
    }
    return true;
}
