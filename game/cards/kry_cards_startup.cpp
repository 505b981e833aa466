#include "game/cards/kry_cards_startup.h"

#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

namespace {

constexpr u32 kFirstSlotAction = 11;

}  // namespace

void KryUpdateSlotCards(KryCharacter* character, VekTime dt, KryDungeonBase* dungeon) {
    KryvaneGame* game = KryvaneGame::Get();
    if (!character || !game) return;
    for (u32 slot = 0; slot < KryCharacter::kCardSlots; ++slot) {
        if (!game->IsActionPressed(kFirstSlotAction + slot)) continue;
        auto* card = Vek::VekCast<KryUsableCard>(character->m_CardSlots[slot].Get());
        // A tilted or webbed card is not used by its key.
        if (!card || card->IsDisabled() || (character->m_BlockedSlots & (1u << (slot + 1)))) continue;
        // A movement card's use needs its landing as of now.
        if (auto* move = dynamic_cast<KryIMoveCard*>(card))
            move->ComputeTarget(dungeon, dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr);
        if (card->CanUse()) card->Use();
    }
    character->UpdateCards(dungeon ? dungeon->m_LastScaledDt : dt);
}

void KryInstallCards() {
    KryPlayerHooks& hooks = KryGetPlayerHooks();
    if (!hooks.m_UpdateCardSlots)
        hooks.m_UpdateCardSlots = [](VekTime dt, KryDungeonBase* dungeon) {
            KryvaneGame* game = KryvaneGame::Get();
            KryUpdateSlotCards(game ? game->m_CurrentCharacter : nullptr, dt, dungeon);
        };
}
