#include "game/cards/kry_cards_startup.h"

#include "engine/core/root/input_source.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_ammo_cards.h"
#include "game/cards/classes/kry_artifact_cards.h"
#include "game/cards/classes/kry_item_cards.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/cards/classes/kry_ranged_cards.h"
#include "game/cards/kry_card_collect.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/spells/kry_hero_spell_objects.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr u32 kFirstSlotAction = 11;
constexpr u32 kRelicRageCard = 76, kMightyBlowCard = 48, kIceBoltCard = 40;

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
    Vek::RefPtr<KryUsableCard> card(Vek::VekCast<KryUsableCard>(ch.m_CardSlots[slot].Get()));
    if (!card || card->IsDisabled()) return;
    KryPlayerObj* player = dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
    if (auto* move = dynamic_cast<KryIMoveCard*>(card.Get())) move->ComputeTarget(dungeon, player);
    if (!card->CanUse(&ch)) return;
    if (card->Use(&ch)) KryShowSlotCardUse(*card, ch, slot, dungeon);
}

// The lower bar's part for the artifacts' mana: from the last slot down, an
// artifact whose reserve no longer fits is blocked; from the first slot up
// to the lowest blocked one, a blocked artifact that fits again is freed.
void UpdateArtifactReserves(KryCharacter& ch) {
    s32 lowest = KryCharacter::kCardSlots - 1;
    for (s32 i = s32(KryCharacter::kCardSlots) - 1; i >= 0; --i) {
        auto* art = Vek::VekCast<KryArtifactCard>(ch.m_CardSlots[i].Get());
        if (!art) continue;
        if (!art->m_ManaBlock && !art->CanReserveMana(art, nullptr)) {
            art->SetBlockFlag(1);
            KryHero::PlaySound("sound_kry\\crd_disable.ogg");
            ch.RecomputeReservedMana();
        }
        if (art->m_ManaBlock) lowest = std::min(lowest, i);
    }
    for (s32 i = 0; i <= lowest; ++i) {
        auto* art = Vek::VekCast<KryArtifactCard>(ch.m_CardSlots[i].Get());
        if (!art || !art->m_ManaBlock || !art->CanReserveMana(nullptr, nullptr)) continue;
        art->SetBlockFlag(0);
        KryHero::PlaySound("sound_kry\\crd_ass_art.ogg");
        ch.RecomputeReservedMana();
    }
}

// The developer's setting "KRY_DEV_CARDS": card ids ("52,22") that a
// character with no card in its bar gets at card level 1 in its first open
// slots (more of the bar opens for more cards), to try the cards before the
// cards window exists. An id may be followed by ":2" or ":3" for that card
// level, by "L" for a legendary variant ("80L:3") and by "M" for a magic one
// ("9M"), and a rare one by "U" to leave it unidentified beside the card's
// common variant, as a found one turns up ("9MU"); the hero is raised to the level such a card asks, which the bar
// needs before it uses the card. "KRY_DEV_MANA": the mana (and its maximum) such a
// character starts with, so that dear spells can be tried. Unset: nothing.
void ApplyDevCards(KryCharacter& ch) {
    static const Vek::Object* s_Done = nullptr;
    const char* value = std::getenv("KRY_DEV_CARDS");
    if (!value || !*value || s_Done == &ch) return;
    s_Done = &ch;
    for (const auto& slotted : ch.m_CardSlots)
        if (slotted.Get()) return;
    if (const char* mana = std::getenv("KRY_DEV_MANA")) {
        const long m = std::strtol(mana, nullptr, 10);
        if (m > 0 && m <= 999) {
            ch.m_MaxMana = u16(m);
            ch.m_Mana = u16(m);
        } else {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_MANA: \"%s\" is not a mana of 1 to 999", mana);
        }
    }
    // More cards than open slots open more of the bar.
    u32 wanted = 1;
    for (const char* p = value; *p; ++p) wanted += *p == ',';
    if (wanted > ch.m_OpenCardSlots) ch.SetCardSlots(u8(std::min<u32>(wanted, KryCharacter::kCardSlots)));
    u32 slot = 0;
    // The level a magic or legendary card given asks of the hero.
    u32 needed = 0;
    for (const char* p = value; *p && ch.IsOpenSlot(s32(slot));) {
        char* end = nullptr;
        const long id = std::strtol(p, &end, 10);
        if (end == p) break;
        u8 rarity = 0;
        long level = 1;
        bool unidentified = false;
        for (bool more = true; more;) {
            if (*end == 'L' || *end == 'M') {
                rarity = *end == 'L' ? 2 : 1;
                ++end;
            } else if (*end == 'U') {
                unidentified = true;
                ++end;
            } else if (*end == ':') {
                level = std::strtol(end + 1, &end, 10);
            } else {
                more = false;
            }
        }
        p = *end == ',' ? end + 1 : end;
        if (level < 1 || level > 3) {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_CARDS: card %ld has no level %ld", id, level);
            continue;
        }
        IKryCard* card = id >= 0 && id < 256 ? ch.GetCardById(u32(id)) : nullptr;
        if (!card) card = id >= 0 && id < 256 ? ch.CreateCard(u32(id)) : nullptr;
        if (!card) {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_CARDS: no card %ld for this hero", id);
            continue;
        }
        const u8 state = u8(level + 1);
        // A legend or a magic variant (of two properties) is drawn for a card that has a variant.
        if (rarity && card->GetVariantCount() == 0) card->CreateRandomVariant(0, state, Vek::GetRandomEngine());
        if (rarity) {
            Vek::Object* made = card->CreateRandomVariant(rarity, rarity == 2 ? 1 : 2, Vek::GetRandomEngine());
            for (u32 i = 0; made && !unidentified && i < card->GetVariantCount(); ++i)
                if (card->GetVariant(i) == made) {
                    card->SetVariantLevel(i, state);
                    card->SetCurrentVariant(s32(i));
                }
            if (!made)
                Vek::Log(Vek::kLogWarning, "KRY_DEV_CARDS: card %ld has no %s variant to give", id,
                         rarity == 2 ? "legendary" : "magic");
        }
        if (card->GetCurrentVariantIndex() < 0)
            card->CreateRandomVariant(0, state, Vek::GetRandomEngine());
        else if (level > 1 && (!rarity || unidentified))
            card->SetVariantLevel(u32(card->GetCurrentVariantIndex()), state);
        if (unidentified) ch.RefreshUnidentifiedCounts();
        // An item comes with the charges of its level.
        card->SetCharges(u8(card->GetChargeCap()));
        ch.SetCardSlot(s32(slot), card, nullptr, 1, true, true);
        Vek::Log(Vek::kLogInfo, "KRY_DEV_CARDS: card %ld in slot %u", id, slot);
        if (auto* made = Vek::VekCast<KryCard>(card->GetCardObject()); made && made->GetRarity(nullptr) > 0)
            needed = std::max<u32>(needed, made->GetEffectiveLevel(nullptr));
        ++slot;
    }
    // The bar refuses a card whose level the hero has not reached.
    if (needed > ch.m_Level && ch.RaiseLevelQuietly(u8(std::min<u32>(needed, KryCharacter::kMaxLevel))))
        Vek::Log(Vek::kLogInfo, "KRY_DEV_CARDS: the hero is raised to level %u for its cards", unsigned(ch.m_Level));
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

void KryReportCardUse(const KryUsableCard& card, const KryCharacter& ch, u32 slot) {
    static const bool on = std::getenv("KRY_DEV_REPORT") != nullptr;
    if (on)
        Vek::Log(Vek::kLogInfo, "KryDev -> card %u used from slot %u: mana %u/%u, charges %u", card.m_Id, slot,
                 ch.m_Mana, ch.GetEffectiveMaxMana(), card.GetCharges());
}

void KryShowSlotCardUse(const KryUsableCard& card, const KryCharacter& character, u32 slot, KryDungeonBase* dungeon) {
    KryvaneGame* game = KryvaneGame::Get();
    if (auto cast = KryGetGameHooks().m_CastOnPeripherals; cast && game && slot < KryCharacter::kCardSlots) {
        const u32 colour = card.GetCardKind() == kKryArtifactCard ? 0xFF00FF00u
                           : card.GetCardKind() == kKryItemCard   ? 0xFFFF0000u
                                                                  : 0xFF0000FFu;
        cast(game->m_KeyTable[KryCardWidget::SlotAction(slot)], colour);
    }
    KryPlayerObj* player = dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
    if (card.m_CastMover && player) KryPlayerObj::PlayWeaponFlourish(player);
    KryReportCardUse(card, character, slot);
}

void KryApplyDevCards(KryCharacter* character) {
    if (character) ApplyDevCards(*character);
}

void KryUpdateSlotCards(KryCharacter* character, VekTime dt, KryDungeonBase* dungeon, bool slotKeys) {
    KryvaneGame* game = KryvaneGame::Get();
    if (!character || !game) return;
    ApplyDevCards(*character);
    s32& padSlot = KryPadSelectedSlot();
    KryUpdatePadSlot(*character, padSlot);
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const Vek::VekController* pad = input.m_ActiveController;
    // Pad button 0 on the selected slot: a tilted card straightens, any other is used.
    const bool padUse = pad && input.m_PadInput && pad->IsButtonPressed(Vek::kPadX);
    for (u32 slot = 0; slot < KryCharacter::kCardSlots && slotKeys; ++slot) {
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
    UpdateArtifactReserves(*character);
}

KryCardHooks& KryGetCardHooks() {
    static KryCardHooks hooks;
    return hooks;
}

namespace {

KryCard* CharacterCard(u32 id) {
    KryvaneGame* game = KryvaneGame::Get();
    KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
    return ch ? dynamic_cast<KryCard*>(ch->GetCardById(id)) : nullptr;
}

const KryPassiveBonusRecord* Record() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? &game->m_PassiveBonus : nullptr;
}

// The class the monsters' rules ask of a card id, from the table of the
// concrete classes; an id the table does not bind counts as of its class.
const char* ClassBoundToId(u32 id) {
    struct Bound {
        u32 m_Id;
        const char* m_Class;
    };
    static const Bound kBound[] = {
        {49, "KryBloodyArmorCard"},
        {36, "KryBookOfFireCard"},
        {45, "KryBookOfIceCard"},
        {2, "KryBootsCard"},
        {54, "KryBurningAxeCard"},
        {70, "KryChaoticTiara"},
        {78, "KryClaymoreCard"},
        {14, "KryCorruptedRingCard"},
        {13, "KryDemonicRingCard"},
        {80, "KryElectricHelmetCard"},
        {6, "KryEOTArtifactCard"},
        {8, "KryEOTArtifactCard"},
        {74, "KryFanCard"},
        {62, "KryFrozenFlailCard"},
        {57, "KryHelmetCard"},
        {43, "KryMagicRobeCard"},
        {20, "KryQuiverCard"},
        {79, "KryRabbitCard"},
        {76, "KryRelicRageCard"},
        {50, "KryShadowSwordCard"},
        {55, "KrySkeletonBeltCard"},
        {32, "KryStaffOfLightning"},
        {5, "KryAntidoteCard"},
        {53, "KryBombCard"},
        {58, "KryBombCard"},
        {60, "KryBombCard"},
        {69, "KryCurseCard"},
        {37, "KryHourGlassCard"},
        {0, "KryPotionCard"},
        {1, "KryPotionCard"},
        {7, "KryPotionCard"},
        {10, "KryPotionCard"},
        {16, "KrySpecialArrowCard"},
        {21, "KrySpecialArrowCard"},
        {26, "KrySpecialArrowCard"},
        {29, "KrySpecialArrowCard"},
        {66, "KrySpeedCard"},
        {4, "KryTownPortalCard"},
        {72, "KryTrapCard"},
        {77, "KryWhetstoneCard"},
        {23, "KryArrowRainCard"},
        {73, "KryBarrageCard"},
        {52, "KryChargeCard"},
        {56, "KryClusterCard"},
        {47, "KryColdNovaCard"},
        {27, "KryDecoyCard"},
        {59, "KryDisarmorCard"},
        {19, "KryFearCard"},
        {39, "KryGolemCard"},
        {9, "KryHealSpellCard"},
        {33, "KryIceAndFireBoltCard"},
        {40, "KryIceAndFireBoltCard"},
        {75, "KryIceBlastCard"},
        {25, "KryIntuitionCard"},
        {22, "KryJumpCard"},
        {44, "KryLightningCard"},
        {38, "KryManaShieldCard"},
        {41, "KryMassDispellCard"},
        {42, "KryMeteorCard"},
        {48, "KryMightyBlowCard"},
        {61, "KrySwordStormCard"},
        {34, "KryTeleportCard"},
        {51, "KryThrowCard"},
    };
    for (const Bound& b : kBound)
        if (b.m_Id == id) return b.m_Class;
    return nullptr;
}

// The class bound to a card id, found by its name once: monsters ask every
// frame. A name not (yet) registered is looked up again next time.
const Vek::Class* BoundClass(u32 id, const char* name) {
    static std::unordered_map<u32, const Vek::Class*> found;
    if (auto it = found.find(id); it != found.end()) return it->second;
    const Vek::Class* cls = Vek::Class::FindClassQuietly(name);
    if (cls) found.emplace(id, cls);
    return cls;
}

bool GetMonsterCard(u32 id, KryMonsterCard& out) {
    out = KryMonsterCard();
    KryCard* card = CharacterCard(id);
    if (!card) return false;
    out.m_Owned = true;
    // The monsters' rules act on a card only while it works: slotted and
    // not disabled.
    out.m_Ready = card->IsReady();
    out.m_Usable = out.m_Ready;
    out.m_Level = card->GetVariantState(nullptr);
    out.m_Recharging = card->GetRechargeFraction() > 0;
    out.m_Activity = card->GetActivity();
    const char* bound = ClassBoundToId(id);
    const Vek::Class* cls = bound ? BoundClass(id, bound) : nullptr;
    out.m_OfClass = !bound || (cls && card->GetClass()->IsKindOf(cls));
    return out.m_Ready;
}

// The mighty blow's legendary leap from the struck monster to the next.
void LeapAt(KryDungObj* monster) {
    if (auto* blow = dynamic_cast<KryMightyBlowCard*>(CharacterCard(kMightyBlowCard))) blow->LeapAt(monster);
}

// The ice bolt's burst after a blow: a kill starts a burst of 7 once the
// last one has run out long enough; a burst under way spends one while the
// card is ready.
bool UseBoltBurst(bool killed) {
    auto* bolt = dynamic_cast<KryIceAndFireBoltCard*>(CharacterCard(kIceBoltCard));
    if (!bolt || !(bolt->GetBurstTimer() > 0 || killed)) return false;
    if (bolt->GetBurstTimer() <= -9.98f) bolt->StartBurst(1.4f, 7);
    return bolt->GetBurstTimer() > 0 && bolt->IsReady() && bolt->UseBurstCharge();
}

}  // namespace

void KryInstallCards() {
    if (!KrySwistObj::s_OnBlowLanded) KrySwistObj::s_OnBlowLanded = &CountBlow;
    if (!KrySwistObj::s_LeapAt) KrySwistObj::s_LeapAt = &LeapAt;
    if (!KrySwistObj::s_UseBoltBurst) KrySwistObj::s_UseBoltBurst = &UseBoltBurst;
    KryMonsterHooks& monsters = KryGetMonsterHooks();
    if (!monsters.m_GetCard) monsters.m_GetCard = &GetMonsterCard;
    if (!monsters.m_FindVariantParam)
        monsters.m_FindVariantParam = [](u32 id, u32 kind, u8& level) {
            KryCard* card = CharacterCard(id);
            KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
            if (!v || !v->FindParam(s32(kind))) return false;
            level = v->m_State;
            return true;
        };
    if (!monsters.m_GetCardValue)
        monsters.m_GetCardValue = [](u32 id, u32 index) {
            static const char* kColumns[4] = {"var0", "var1", "var2", "var3"};
            if (index == 4) {
                const auto* claymore = dynamic_cast<const KryClaymoreCard*>(CharacterCard(id));
                return claymore ? f32(claymore->GetDamageBonus()) : 0.0f;
            }
            return index < 4 ? KryCards::CardFloat(id, kColumns[index]) : 0.0f;
        };
    if (!monsters.m_GetCardRange)
        monsters.m_GetCardRange = [](u32 id, u32) {
            KryCard* card = CharacterCard(id);
            return card ? card->GetRange(nullptr) : 0.0f;
        };
    if (!monsters.m_FanMonsterSpeedFactor)
        monsters.m_FanMonsterSpeedFactor = [](KryDungeonBase* dungeon, KryMonsterObj* monster) {
            const auto* fan = dynamic_cast<const KryFanCard*>(CharacterCard(74));
            return fan ? fan->GetMonsterSpeedFactor(dungeon, monster) : 1.0f;
        };
    if (!monsters.m_RollBoltCount)
        monsters.m_RollBoltCount = [] {
            const auto* staff = dynamic_cast<const KryStaffOfLightning*>(CharacterCard(32));
            return staff ? staff->RollBoltCount(Vek::GetRandomEngine()) : 0u;
        };
    if (!monsters.m_SkeletonBeltParries)
        monsters.m_SkeletonBeltParries = [] {
            const auto* belt = dynamic_cast<const KrySkeletonBeltCard*>(CharacterCard(55));
            return belt && belt->RollChance();
        };
    KryGameHooks& game = KryGetGameHooks();
    if (!game.m_FlyCardCharge)
        game.m_FlyCardCharge = [](Vek::Object* card, s32 sprite, f32 x, f32 y) {
            return KryFlyCardCharge(Kry::CastToItemCard(card), sprite, x, y);
        };
    if (!game.m_ReturnCardToBar)
        game.m_ReturnCardToBar = [](IKryCard* card) {
            KryCharacter* ch = KryObj::Character();
            auto widgetOf = KryGetCardHooks().m_BarWidget;
            if (!card || !ch || !widgetOf) return false;
            const s32 open = std::min<s32>(ch->m_OpenCardSlots, KryCharacter::kCardSlots);
            const bool fromRight = card->GetCardKind() == kKryArtifactCard;
            for (s32 i = 0; i < open; ++i) {
                const s32 slot = fromRight ? open - 1 - i : i;
                KryCardWidget* w = widgetOf(slot);
                if (!w || w->GetCard() || ch->m_CardSlots[slot].Get() || !w->CanAssignToFreeSlot(card)) continue;
                return ch->SetCardSlot(slot, card, w, 1.0f, false, false) >= 0;
            }
            return false;
        };
    KryPlayerHooks& hooks = KryGetPlayerHooks();
    if (!hooks.m_BonusWord)
        hooks.m_BonusWord = [](u32 word) {
            const KryPassiveBonusRecord* r = Record();
            return r ? r->Value(word) : 0.0f;
        };
    if (!hooks.m_LegendCount)
        hooks.m_LegendCount = [](u32 kind) {
            const KryPassiveBonusRecord* r = Record();
            const s32 counter = KryPassiveBonusRecord::LegendCounterWord(kind);
            const s32 chance = KryPassiveBonusRecord::LegendChanceWord(kind);
            if (!r) return 0;
            return counter >= 0 ? r->Int(u32(counter)) : chance >= 0 ? s32(r->Float(u32(chance))) : 0;
        };
    if (!hooks.m_LegendSum)
        hooks.m_LegendSum = [](u32 kind) {
            const KryPassiveBonusRecord* r = Record();
            const s32 chance = KryPassiveBonusRecord::LegendChanceWord(kind);
            const s32 counter = KryPassiveBonusRecord::LegendCounterWord(kind);
            if (!r) return 0.0f;
            return chance >= 0 ? r->Float(u32(chance)) : counter >= 0 ? f32(r->Int(u32(counter))) : 0.0f;
        };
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
    if (!hooks.m_UpdateCardSlots)
        hooks.m_UpdateCardSlots = [](VekTime dt, KryDungeonBase* dungeon) {
            KryvaneGame* game = KryvaneGame::Get();
            KryUpdateSlotCards(game ? game->m_CurrentCharacter : nullptr, dt, dungeon);
        };
    // The whetstone's strikes and the speed crystal's hits spend their uses.
    if (!hooks.m_ReleaseActiveUse)
        hooks.m_ReleaseActiveUse = [](u32 cardId) {
            KryvaneGame* game = KryvaneGame::Get();
            KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
            if (auto* card = ch ? dynamic_cast<KryCountedUseCard*>(ch->GetCardById(cardId)) : nullptr)
                card->ReleaseActiveUse();
        };
}
