#include "game/npc/kry_npc_install.h"

#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/npc/kry_card_charging.h"
#include "game/npc/kry_cauldron_golden_shower.h"
#include "game/npc/kry_flying_drop.h"
#include "game/npc/kry_gui_cauldron_mgr.h"
#include "game/npc/kry_identify_card_sequence.h"

namespace {

// A death in a mastered quest (quest level above 1) ends its run: the quest
// is closed, and the death leads to the quest death frame.
bool CloseQuestOnDeath() {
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
    KryInstallCauldronMgr();
    KryInstallFlyingDrops();
    KryInstallCardCharging();
    KryGetGameHooks().m_StartCauldronGoldenShower = &KryStartCauldronGoldenShower;
}
