#include "game/npc/kry_npc_install.h"

#include "game/app/kry_game_hooks.h"
#include "game/npc/kry_identify_card_sequence.h"

void KryInstallNpc() { KryGetGameHooks().m_RevealFoundCard = &KryRevealFoundCard; }
