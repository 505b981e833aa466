#include "game/cards/kry_cards_startup.h"

#include "engine/core/root/input_source.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_hero_spell_objects.h"

#include <cstdlib>

namespace {

constexpr u32 kFirstSlotAction = 11;
constexpr u32 kRelicRageCard = 76;

// The relic rage counts the blows that land while it is ready.
void CountBlow(KryDungObj* monster, u32 flags) {
    if (!KryHero::IsCardReady(kRelicRageCard)) return;
    auto* rage = KryHero::CardPart<KryIRelicRage>(kRelicRageCard);
    const bool combo = (flags & 0x1000000) != 0;
    if (!rage || (!combo && (flags & 0x1000))) return;
    rage->CountSwing(monster, combo, (flags & 0x2000000) != 0);
}

}  // namespace

namespace {

// A slot the pad may select: it holds a usable card or it is tilted.
bool PadQualifies(const KryCharacter& ch, s32 slot) {
    if (slot < 0 || slot >= s32(KryCharacter::kCardSlots) || !ch.m_CardSlots[slot].Get()) return false;
    return Vek::VekCast<KryUsableCard>(ch.m_CardSlots[slot].Get()) || (ch.m_BlockedSlots & (1u << (slot + 1)));
}

bool IsTilted(const KryCharacter& ch, u32 slot) { return (ch.m_BlockedSlots & (1u << (slot + 1))) != 0; }

// Uses the slot's card when it can be used now; a movement card first looks
// for its landing.
void UseSlotCard(KryCharacter& ch, u32 slot, KryDungeonBase* dungeon) {
    auto* card = Vek::VekCast<KryUsableCard>(ch.m_CardSlots[slot].Get());
    if (!card || card->IsDisabled()) return;
    if (auto* move = dynamic_cast<KryIMoveCard*>(card))
        move->ComputeTarget(dungeon, dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr);
    if (card->CanUse()) card->Use();
}

// The developer's setting "KRY_DEV_CARDS": card ids ("52,22") that a
// character with no card in its bar gets at card level 1 in its first open
// slots, to try the cards before the cards window exists. Unset: nothing.
void ApplyDevCards(KryCharacter& ch) {
    static const Vek::Object* s_Done = nullptr;
    const char* value = std::getenv("KRY_DEV_CARDS");
    if (!value || !*value || s_Done == &ch) return;
    s_Done = &ch;
    for (const auto& slotted : ch.m_CardSlots)
        if (slotted.Get()) return;
    u32 slot = 0;
    for (const char* p = value; *p && ch.IsOpenSlot(s32(slot));) {
        char* end = nullptr;
        const long id = std::strtol(p, &end, 10);
        if (end == p) break;
        p = *end == ',' ? end + 1 : end;
        IKryCard* card = id >= 0 && id < 256 ? ch.GetCardById(u32(id)) : nullptr;
        if (!card) card = id >= 0 && id < 256 ? ch.CreateCard(u32(id)) : nullptr;
        if (!card) {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_CARDS: no card %ld for this hero", id);
            continue;
        }
        if (card->GetCurrentVariantIndex() < 0) card->CreateRandomVariant(0, 2, Vek::GetRandomEngine());
        ch.SetCardSlot(s32(slot), card, nullptr, 1, true, true);
        Vek::Log(Vek::kLogInfo, "KRY_DEV_CARDS: card %ld in slot %u", id, slot);
        ++slot;
    }
}

}  // namespace

s32& KryPadSelectedSlot() {
    static s32 selected = 0;
    return selected;
}

void KryUpdatePadSlot(KryCharacter& ch, s32& selected) {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const Vek::VekController* pad = input.m_ActiveController;
    if (pad && !input.m_InputBlocked) {
        if (pad->IsButtonPressed(Vek::kPadLeftShoulder)) {
            for (s32 s = selected - 1; s >= 0; --s)
                if (PadQualifies(ch, s)) {
                    selected = s;
                    break;
                }
        } else if (pad->IsButtonPressed(Vek::kPadRightShoulder)) {
            for (s32 s = selected + 1; s < s32(ch.m_OpenCardSlots); ++s)
                if (PadQualifies(ch, s)) {
                    selected = s;
                    break;
                }
        }
    }
    if (PadQualifies(ch, selected)) return;
    for (s32 s = selected - 1; s >= 0; --s)
        if (PadQualifies(ch, s)) {
            selected = s;
            return;
        }
    for (s32 s = 0; s < s32(ch.m_OpenCardSlots); ++s)
        if (PadQualifies(ch, s)) {
            selected = s;
            return;
        }
    selected = 0;
}

void KryUpdateSlotCards(KryCharacter* character, VekTime dt, KryDungeonBase* dungeon) {
    KryvaneGame* game = KryvaneGame::Get();
    if (!character || !game) return;
    ApplyDevCards(*character);
    s32& padSlot = KryPadSelectedSlot();
    KryUpdatePadSlot(*character, padSlot);
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const Vek::VekController* pad = input.m_ActiveController;
    // Pad button 0 on the selected slot: a tilted card straightens, any other is used.
    const bool padUse = pad && input.m_PadInput && pad->IsButtonPressed(Vek::kPadX);
    for (u32 slot = 0; slot < KryCharacter::kCardSlots; ++slot) {
        const bool hotkey = game->IsActionPressed(kFirstSlotAction + slot);
        if (padUse && s32(slot) == padSlot && character->m_CardSlots[slot].Get()) {
            if (IsTilted(*character, slot))
                character->SetSlotCooling(s32(slot), false);
            else
                UseSlotCard(*character, slot, dungeon);
            continue;
        }
        // A tilted card is not used by its key.
        if (hotkey && !IsTilted(*character, slot)) UseSlotCard(*character, slot, dungeon);
    }
    character->UpdateCards(dungeon ? dungeon->m_LastScaledDt : dt);
}

void KryInstallCards() {
    if (!KrySwistObj::s_OnBlowLanded) KrySwistObj::s_OnBlowLanded = &CountBlow;
    KryPlayerHooks& hooks = KryGetPlayerHooks();
    // The objects the hero's cards release.
    if (!hooks.m_ArrowLegend)
        hooks.m_ArrowLegend = [](KryPlayerObj* player, f32, s32 count, s32 grade, s32 kind, f32 x, f32 y) {
            KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
            if (!dungeon || !player) return;
            Vek::RefPtr<KryArrowLegendCtrlObj> ctrl(new KryArrowLegendCtrlObj(count, grade, kind));
            ctrl->SetFollowObject(player);
            ctrl->m_Target = {x, y};
            dungeon->AddObject(ctrl.Get(), false);
        };
    if (!hooks.m_ElectricChain)
        hooks.m_ElectricChain = [](KryDungeonBase* dungeon, KryPlayerObj* player, f32 x, f32 y, f32 dx, f32 dy) {
            if (!dungeon) return;
            Vek::RefPtr<KryElectricChainObj> chain(new KryElectricChainObj);
            chain->m_ChainFlags = 0x900;
            chain->m_HopRadius = 40.0f;
            chain->m_Owner.Reset(player);
            chain->Start({x, y}, 3, {dx, dy});
            if (player) chain->SetPos(player->m_X, player->m_Y);
            dungeon->AddObject(chain.Get(), false);
        };
    if (!hooks.m_UpdateCardSlots)
        hooks.m_UpdateCardSlots = [](VekTime dt, KryDungeonBase* dungeon) {
            KryvaneGame* game = KryvaneGame::Get();
            KryUpdateSlotCards(game ? game->m_CurrentCharacter : nullptr, dt, dungeon);
        };
}
