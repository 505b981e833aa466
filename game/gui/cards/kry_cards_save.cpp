/*
 * Two ways for the card screens to save, both false without a current character: the first writes
 * the card states alone, the second goes straight to the game's save.
 */
#include "game/gui/cards/kry_cards_save.h"

#include "engine/core/root/log.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"

bool KrySaveCardCollection() {
    KryvaneGame* game = KryvaneGame::Get();
    KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
    if (!ch) return false;
    if (ch->SerializeCardStates(false)) return true;
    Vek::Log(Vek::kLogError, "KrySaveCardCollection -> cards.dat was not written; the player chooses");
    game->SaveOrAsk(false, false);
    // Stays false even if SaveOrAsk succeeds: the result reports the first write.
    return false;
}

bool KrySaveGameAfterCardChange() {
    KryvaneGame* game = KryvaneGame::Get();
    if (!game || !game->m_CurrentCharacter) return false;
    return game->SaveOrAsk(false, false);
}
