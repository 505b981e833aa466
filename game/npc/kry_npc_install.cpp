/*
 * Connects the NPC window, its panels and the card sequences to the rest of the game by storing
 * functions in the hook tables of the game, the player and the card screens. The lambdas capture
 * nothing and look up the window or panel when they are called, so a hook may fire while neither
 * is open: it then does nothing or answers null or false. The page request is the exception, as it
 * opens the window itself.
 */
#include "game/npc/kry_npc_install.h"

#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/npc/kry_card_charging.h"
#include "game/npc/kry_cauldron_golden_shower.h"
#include "game/npc/kry_flying_drop.h"
#include "game/npc/kry_gui_cauldron_mgr.h"
#include "game/npc/kry_gui_identify_controls.h"
#include "game/npc/kry_gui_npc_frame.h"
#include "game/npc/kry_gui_upgrade_controls.h"
#include "game/npc/kry_identify_card_sequence.h"
#include "game/npc/kry_lock_card_sequence.h"

namespace {

// A death in a mastered quest (quest level above 1) ends its run: the quest
// is closed, and the death leads to the quest death frame.
bool CloseQuestOnDeath() {
    // The return value tells the caller whether a quest was closed here. Without a game, a hero or
    // an open game, or at quest level 1, nothing changes and the answer is false; from level 2 on
    // the open game is closed and it is true.
    KryvaneGame* game = KryvaneGame::Get();
    KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    if (!open || open->GetQuestLevel() <= 1) return false;
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryPlayerObj -> the hero died in a quest at level %u: the quest closes",
                          unsigned(open->GetQuestLevel()));
    open->Close(false);
    return true;
}

}  // namespace

void KryInstallNpc() {
    KryGetGameHooks().m_RevealFoundCard = &KryRevealFoundCard;
    KryGetPlayerHooks().m_CloseGameOnDeath = &CloseQuestOnDeath;
    KryGetGameHooks().m_OpenNpcWindow = &KryOpenNpcWindow;
    KryGetGameHooks().m_ShakeNpcWindow = [](f32 duration, f32 amplitude) {
        if (KryGUINPCFrame* window = KryGUINPCFrame::Get()) window->Shake(duration, amplitude);
    };
    // A card of the cards window asks for a person's page: the open window
    // turns to it, else the window opens there.
    KryGetCardScreenHooks().m_SelectNpc = [](s32 npc, s32 page) { KryOpenNpcWindow(npc, page, true); };
    // This has to be a reference: assignments to a copy would never reach the shared table.
    KryCardScreenHooks& screens = KryGetCardScreenHooks();
    screens.m_NpcWindowRightSide = [](bool right) {
        if (KryGUINPCFrame* window = KryGUINPCFrame::Get()) window->SetRightSide(right);
    };
    screens.m_CardsWindowClosed = [] {
        // The window is put back on the right side before it handles the closing of the cards
        // frame.
        if (KryGUINPCFrame* window = KryGUINPCFrame::Get()) {
            window->SetRightSide(true);
            window->OnCardsFrameClosed();
        }
    };
    screens.m_IdentifyOpen = [] { return KryGUIIdentifyControls::Get() != nullptr; };
    screens.m_IdentifyTooltip = [](Vek::ToolTip* tooltip, KryCardWidget* widget) {
        if (KryGUIIdentifyControls* panel = KryGUIIdentifyControls::Get()) panel->AddCostTooltipLines(tooltip, widget);
    };
    screens.m_IdentifyChoose = [](KryCardWidget* widget) {
        if (KryGUIIdentifyControls* panel = KryGUIIdentifyControls::Get()) panel->IdentifyCard(widget);
    };
    // The pad's X on a selected card identifies them all, once the archdemon fell.
    screens.m_IdentifyPay = [] {
        // A closed panel, a missing game or hero, or a freeplay level of 0 makes the press do
        // nothing.
        KryGUIIdentifyControls* panel = KryGUIIdentifyControls::Get();
        KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
        KryCharacter* hero = game ? game->m_CurrentCharacter : nullptr;
        if (panel && hero && hero->m_FreeplayLevel > 0) panel->IdentifyAll();
    };
    // Null has two meanings for the caller: the upgrade panel is closed, or it is open and its
    // card slot holds no widget.
    screens.m_UpgradeWidget = []() -> KryCardWidget* {
        KryGUIUpgradeControls* panel = KryGUIUpgradeControls::Get();
        return panel ? panel->m_CardSlot.Get() : nullptr;
    };
    screens.m_UpgradeSocket = [](u8 kind) -> KryCardWidget* {
        KryGUIUpgradeControls* panel = KryGUIUpgradeControls::Get();
        return panel ? panel->FindFreeRuneSlot(kind) : nullptr;
    };
    KryInstallCauldronMgr();
    KryInstallFlyingDrops();
    KryInstallCardCharging();
    KryGetGameHooks().m_StartCauldronGoldenShower = &KryStartCauldronGoldenShower;
    KryGetGameHooks().m_StartCardImposing = &KryStartCardImposing;
}
