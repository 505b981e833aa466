/*
 * Implements a treasure drop lying on the dungeon floor, from its setup through its fall and
 * collection to its saved record. A setup method such as SetGoldAmount or InitOtherType fixes
 * m_Kind, m_Value and m_Sprite; later methods branch on m_Kind, whose numeric order also indexes
 * the tables. Update raises m_Appear from zero or below to 1, starting the effects and sound on
 * the way and making the drop hoverable at the end. PickUp then gives the reward to the character,
 * for some kinds through a hook that starts a flight, and removes the drop from the dungeon.
 * DrawBody derives the fall from the same m_Appear, and Serialize keeps it with the kind, value,
 * sprite and card id.
 */
#include "game/objects/kry_drop_obj.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

VEK_IMPLEMENT_CLASS(KryDropObj, "KryDropObj", Vek::ClassSpec<KryDropObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// The pool is built on first use, and both operator new and operator delete go through it, so
// memory returns to the pool it came from.
Vek::Allocator<KryDropObj, KryDropObj::kPoolChunk>& DropPool() {
    static Vek::Allocator<KryDropObj, KryDropObj::kPoolChunk> pool;
    return pool;
}

// Sprites of the kinds 9 to 19 (0 where the kind takes its own).
constexpr u16 kOtherSprites[] = {149, 151, 153, 147, 119, 117, 141, 0, 528, 530, 129};
// Appear sound categories of the kinds 0 to 19 (the card charges choose by sprite).
constexpr s32 kAppearSounds[] = {55, 56, 57, 58, 59, 60, 61, -1, 61, 66, 66, 66, 68, 69, 69, 70, 67, 68, 67, 67};
// Label keys of the kinds 0 to 19 (the charges and the upgrades choose their own).
const char* const kLabels[] = {"pick_up_crap",         "pick_up_gold",        "pick_up_gold",       "pick_up_gold",
                               "pick_up_gold",         "pick_up_gold",        "pick_up_card",       nullptr,
                               nullptr,                "pick_up_scroll_hp",   "pick_up_scroll_mana", "pick_up_xp",
                               "pick_up_ingrid",       "pick_up_golden_key",  "pick_up_quest_key",  "pick_up_quest_stone",
                               "pick_up_star",         "pick_up_ingrid",      "pick_up_unident_card_upg",
                               "pick_up_unident_legend_card_upg"};

// A row of the table that ChargeLabelKey searches. A charge whose card id has no row gets an empty
// name.
struct ChargeLabel {
    u8 m_Card;
    const char* m_Key;
};
constexpr ChargeLabel kChargeLabels[] = {
    {0, "pick_up_hp_pot"},     {1, "pick_up_mana_pot"},  {4, "pick_up_tp"},         {5, "pick_up_anti_pot"},
    {7, "pick_up_div_pot"},    {10, "pick_up_reju_pot"}, {16, "pick_up_arrow_p"},   {21, "pick_up_arrow_f"},
    {26, "pick_up_arrow_i"},   {29, "pick_up_arrow_e"},  {37, "pick_up_hour"},      {53, "pick_up_bomb_poison"},
    {58, "pick_up_bomb_fire"}, {60, "pick_up_bomb_ice"}, {64, "pick_up_inv"},       {66, "pick_up_crystal"},
    {69, "pick_up_voodoo"},    {72, "pick_up_el_trap"},  {77, "pick_up_whetstone"},
};

// Relies on the gold kinds being numbered first, from the coin at 0 up to the large chalice; a new
// kind placed among them would be treated as gold.
bool IsGoldKind(u8 kind) { return kind <= KryDropObj::kChaliceLarge; }

// The card's current variant: its kind (rarity) and State.
KryCardVariantInfo CurrentVariant(IKryCard* card) {
    // A null card counts as having no current variant (index -1), so callers get a default info
    // and need no null check of their own.
    const s32 v = card ? card->GetCurrentVariantIndex() : -1;
    return v < 0 ? KryCardVariantInfo{} : card->GetVariantInfo(u32(v));
}

// The flight of a quest key or stone; none when the quest objects are not there.
void StartQuestFlight(KryDropObj* drop, KryDungeonBase* dungeon, const char* className) {
    // The class is looked up by name first, so a missing one gives a warning instead of a failed
    // creation. Cinematic mode starts only if the level accepts the flight object; otherwise
    // Update would stop handling pickups with no flight running.
    KryDungeon* level = KryObj::Level(dungeon);
    if (!level) return;
    if (!Vek::Class::FindClassQuietly(className)) {
        Vek::Log(Vek::kLogWarning, "KryDropObj::PickUp -> no %s in this build", className);
        return;
    }
    Vek::RefPtr<KryDungObj> flight = KryCreateDungObj(className);
    if (!flight) return;
    flight->SetPos(drop->m_X, drop->m_Y);
    if (level->AddObject(flight.Get(), false)) level->SetCinematicMode(true);
    level->PlayDungSoundByName("sound_kry\\quest_item_collect.ogg", 0, drop->m_X, drop->m_Y, 1.0f, 1.0f);
}

}  // namespace

// The lookup leaves the caller with a reference of its own. m_Texture takes another, so the first
// is released here to keep the count balanced.
KryDropObj::KryDropObj() {
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\dungeon.tex"), true);
    m_Texture = t;
    if (t) t->Release();
}

// The size argument is ignored: the pool hands out blocks for a KryDropObj, so a larger derived
// class would need its own operator new.
void* KryDropObj::operator new(size_t) { return DropPool().Allocate(); }

void KryDropObj::operator delete(void* p) { DropPool().Free(p); }

// The pile size that SetGoldAmount scales its limits by. A missing game or a setting of 0 gives
// 100, which keeps those limits above zero.
u16 KryDropObj::LargestGoldPile() {
    const u16 p = KryvaneGame::Exists() ? KryvaneGame::Get()->m_MaxGoldPile : 0;
    return p ? p : 100;
}

// The smallest amount that makes a chalice, 500 when the game is missing or its setting is 0.
u16 KryDropObj::ChaliceGold() {
    const u16 c = KryvaneGame::Exists() ? KryvaneGame::Get()->m_LargeGoldPile : 0;
    return c ? c : 500;
}

// Common start of the setup methods. It overwrites m_Flags as a whole, so flags set on the drop
// before a setup call are lost, and it puts m_Appear back to 0 so that the fall starts anew.
void KryDropObj::Prepare() {
    m_Radius = 5.0f;
    m_Flags = kDropFlags;
    m_Appear = 0;
}

const char* KryDropObj::ChargeLabelKey(u32 cardId) {
    for (const ChargeLabel& l : kChargeLabels)
        if (cardId == l.m_Card) return l.m_Key;
    return nullptr;
}

// Charges, upgrades and cards give null even where the table has an entry, because their label
// depends on the card or the value; GetName works those out itself. The bound is tested first, so
// an out of range kind doesn't read past the table.
const char* KryDropObj::KindLabelKey(u8 kind) {
    return kind < std::size(kLabels) && kind != kCardCharge && kind != kCardUpgrade && kind != kCard ? kLabels[kind]
                                                                                                     : nullptr;
}

VekString KryDropObj::GetName() const {
    const char* key = nullptr;
    if (m_Kind == kCardCharge) {
        IKryCard* card = KryAsCard(m_Card.Get());
        key = card ? ChargeLabelKey(card->GetCardId()) : nullptr;
        if (!key) return VekString();
    } else if (m_Kind == kCardUpgrade) {
        // Values 0 and 1 are runes and get the plain upgrade label; the value 4 set for an
        // unidentified card gets the other one.
        key = m_Value <= 1 ? "pick_up_card_upg" : "pick_up_unident_card_upg";
    } else if (m_Kind == kCard) {
        key = CurrentVariant(KryAsCard(m_Card.Get())).m_Kind != 0 ? "pick_up_unident_card_upg" : "pick_up_card";
    } else {
        key = KindLabelKey(m_Kind);
    }
    return key ? KryObj::Text(key) : VekString();
}

// Chooses kind and sprite from the amount, measured against the pile size p and the chalice size
// c. With p 100 and c 500 the limits are 10, 40 and 70: 25 is a small pile, 55 a medium one, 85 a
// large one, 500 a chalice and 1000 a large chalice. An amount of 1 is the single coin and skips
// the limits.
void KryDropObj::SetGoldAmount(u16 amount) {
    Prepare();
    m_Value = amount;
    if (amount == 1) {
        m_Kind = kGoldCoin;
        m_Sprite = 121;
        return;
    }
    const u16 p = LargestGoldPile(), c = ChaliceGold();
    const u16 t1 = u16(f32(p) * 0.1f), t2 = u16(f32(p) * 0.4f), t3 = u16(f32(p) * 0.70000005f);
    // A low amount is only logged; it still becomes a small pile with its value unchanged.
    if (amount < t1) Vek::Log(Vek::kLogWarning, "KryDropObj::SetGoldAmount - too small gold amount (%d)", amount);
    if (amount < t2) {
        m_Kind = kGoldSmall;
        m_Sprite = (KryObj::Draw() & 1) ? 87 : 85;
    } else if (amount < t3) {
        m_Kind = kGoldMedium;
        // Picks sprite 89, 91 or 93. The step is two because the sprite after each one is its
        // shadow, which DrawBody draws as m_Sprite + 1.
        m_Sprite = u16(89 + 2 * (KryObj::Draw() % 3));
    } else if (amount < p) {
        m_Kind = kGoldLarge;
        m_Sprite = 95;
    } else if (amount < c) {
        Vek::Log(Vek::kLogWarning, "KryDropObj::SetGoldAmount - chalice gold not enough (%d)", amount);
        // An amount between the two sizes is cut to a full pile: with p 100 and c 500, 300 becomes
        // a large pile worth 100.
        m_Value = p;
        m_Kind = kGoldLarge;
        m_Sprite = 95;
    } else {
        // The product is taken in 32 bits, so twice a large chalice size can't wrap around in 16
        // bits.
        const bool large = u32(amount) >= 2u * c;
        m_Kind = large ? kChaliceLarge : kChalice;
        m_Sprite = large ? 115 : 113;
        if (amount % 250) {
            Vek::Log(Vek::kLogWarning, "KryDropObj::SetGoldAmount - chalice gold not divisible by 250 (%d)", amount);
            // Rounds down to a multiple of 250 after the kind is chosen: 1100 with c 500 is a
            // large chalice worth 1000.
            m_Value = u16(amount - amount % 250);
        }
    }
}

// Sets up either a charge for an item card or the card itself. The drop keeps the card object in
// m_Card, which GetName, PickUp and Serialize go back to. A null card is tolerated here, and the
// pickup then logs an error and grants nothing.
void KryDropObj::InitCardDrop(Vek::Object* card, bool charge) {
    Prepare();
    m_Card = card;
    m_Value = 0;
    IKryCard* c = KryAsCard(card);
    if (charge) {
        m_Kind = kCardCharge;
        m_Sprite = c ? u16(KryObj::CardCell(c, "DSpr")) : 0;
        return;
    }
    m_Kind = kCard;
    // A variant of kind 0 shows its card kind, so card kind 1 gives sprite 123 + 2 x 1 = 125; any
    // other variant gets the shared sprite 129, which hides what it is.
    if (CurrentVariant(c).m_Kind != 0)
        m_Sprite = 129;
    else
        m_Sprite = u16(123 + 2 * (c ? u32(c->GetCardKind()) : 0));
}

// First tests for an unidentified card, stored as value 4, and otherwise picks rune 0 or 1.
// Without a game the result is rune 0.
void KryDropObj::RollCardUpgrade() {
    KryvaneGame* game = KryObj::Game();
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    if (game && game->IsRunicLevel2Card(rng)) {
        m_Value = 4;
        m_Sprite = 530;
        return;
    }
    m_Sprite = 131;
    // The clamp matters because PickUp uses a value of 0 or 1 as an index into the character's
    // upgrade counters.
    m_Value = u16(std::clamp(game ? game->PickScrollDropKind(rng, false) : 0, 0, 1));
}

// The fixed form of the upgrade: the caller decides between card and rune, so unlike
// RollCardUpgrade it makes no roll for the card and picks just which rune.
void KryDropObj::InitCardUpgrade(bool unidentified) {
    Prepare();
    m_Kind = kCardUpgrade;
    if (unidentified) {
        m_Value = 4;
        m_Sprite = 530;
        return;
    }
    m_Sprite = 131;
    KryvaneGame* game = KryObj::Game();
    m_Value = u16(std::clamp(game ? game->PickScrollDropKind(Vek::GetRandomEngine(), false) : 0, 0, 1));
}

// Sets up the kinds that need neither an amount nor a card object. On false the drop already
// carries the rejected kind and has no new sprite, so the caller must not put it into the level.
bool KryDropObj::InitOtherType(u8 type) {
    Prepare();
    m_Kind = type;
    // The upgrade kind is handled before the range test, since its number lies below kHealthScroll
    // and would be refused there.
    if (type == kCardUpgrade) {
        RollCardUpgrade();
        return true;
    }
    if (type < kHealthScroll || type > kLegendaryCard || type == kStar) {
        Vek::Log(Vek::kLogError, "KryDropObj::InitOtherType - bad type (%d)", type);
        return false;
    }
    // The table starts at kHealthScroll, so kind 12 reads entry 3, sprite 147. The range test
    // above keeps the index inside it.
    m_Sprite = kOtherSprites[type - kHealthScroll];
    if (type == kMagicCard || type == kLegendaryCard) {
        const bool magic = type == kMagicCard;
        KryDungeon* level = KryDungeon::Get();
        KryCharacter* c = KryObj::Character();
        // Drops already lying in the level are weighed against the variants still to be granted:
        // with two candidates and two such drops lying, this one turns into an unidentified card
        // upgrade. Without a character there are no candidates, so the fallback always applies.
        const s32 lying = level ? level->CountDropsOfKind(magic ? 1 : 2) : 0;
        const s32 candidates = c ? s32(c->CountVariantCandidates(magic ? 1 : 2)) : 0;
        if (lying >= candidates) {
            Vek::Log(Vek::kLogInfo, magic ? "KryDropObj::InitOtherType - KDT_MAGIC_CARD -> fallback to truth"
                                          : "KryDropObj::InitOtherType - KDT_LEGENDARY_CARD -> fallback to truth");
            m_Kind = kCardUpgrade;
            m_Value = 4;
            m_Sprite = 530;
        }
    }
    return true;
}

// Charges share one kind, so their sound follows from the sprite. An unlisted sprite, a star or an
// unknown kind logs a warning and gets category 67.
s32 KryDropObj::AppearSoundCategory(u8 kind, u16 sprite) {
    if (kind == kCardCharge) {
        switch (sprite) {
            case 97: case 99: case 101: case 103: case 105: return 62;
            case 145: return 63;
            case 107: case 109: case 111: return 64;
            case 133: case 135: case 137: case 139: return 65;
            case 143: return 66;
            default:
                Vek::Log(Vek::kLogWarning, "Card drop (sprite: %d) sound missing!!!", sprite);
                return 67;
        }
    }
    // Keeps the table index in range. The -1 in the table belongs to the charge kind, which has
    // returned above.
    if (kind == kStar || kind > kLegendaryCard) {
        Vek::Log(Vek::kLogWarning, "Drop (sprite: %d) sound missing!!!", sprite);
        return 67;
    }
    return kAppearSounds[kind];
}

void KryDropObj::PlayAppearSound(KryDungeonBase* dungeon) {
    if (!dungeon || dungeon->m_Sounds.empty()) return;
    const KryDungSoundEntry entry = dungeon->GetRandomSound(AppearSoundCategory(m_Kind, m_Sprite));
    if (entry.m_Sound) dungeon->PlayDungSound(entry.m_Sound.Get(), GetPos(), 1.0f, 1.0f, 0, entry.m_Priority);
}

// Update calls this on the step where m_Appear rises above 0, so a drop loaded after that point
// doesn't add its effects again. Effects passed through saved() are flagged serializable for that
// reason.
void KryDropObj::AddAppearEffects(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    auto saved = [](KryDungObj* fx) {
        if (fx) fx->m_Flags |= kDungObjSerializable;
    };
    if (m_Kind == kGoldCoin) {
        saved(dungeon->AddFxToObj("effects\\drop_shit_flies.vek", this, true, true));
        return;
    }
    // Common drops get neither light nor glow; chalices, cards, upgrades, scrolls, keys and the
    // like go on to the prize effects.
    if (m_Kind == kGoldSmall || m_Kind == kGoldMedium || m_Kind == kGoldLarge || m_Kind == kCardCharge ||
        m_Kind == kIngredient || m_Kind == kStar)
        return;
    SetLightParams(1.5f, Vek::Color(0xC8FFFFFFu), 0, false, true);
    saved(dungeon->AddFxToObj("effects\\drop_prize_glow.vek", this, true, true));
    if (m_Kind == kLegendaryCard) {
        saved(dungeon->AddFxToObj("effects\\drop_prize_glow_b_legend.vek", this, true, false));
        saved(dungeon->AddFxToObj("effects\\drop_prize_glow_f_legend.vek", this, true, true));
    }
    // The flare is the one effect here that isn't flagged serializable.
    dungeon->AddFxToObj("effects\\drop_prize_flare.vek", this, true, false);
}

// The coin's sound goes through the dungeon game and so needs no dungeon. Other kinds play
// category 71, and chalices and the health and mana scrolls add a second sound on top.
void KryDropObj::PlayPickUpSound(KryDungeonBase* dungeon) {
    if (m_Kind == kGoldCoin) {
        KryDungeonGame::Get().PlayCharacterSound(6);
        return;
    }
    if (!dungeon) return;
    dungeon->PlayRandomSoundOfType(71, 0, m_X, m_Y, 1.0f, 1.0f);
    const s32 extra = m_Kind == kChalice ? 72 : m_Kind == kChaliceLarge ? 73 : m_Kind == kHealthScroll ? 75
                      : m_Kind == kManaScroll ? 74 : -1;
    if (extra >= 0) dungeon->PlayRandomSoundOfType(extra, 0, m_X, m_Y, 1.0f, 1.0f);
}

// Gives one charge to the card in m_Card after checking that it exists, is in state 2 or above and
// is an item card. A failed check just logs; PickUp still removes the drop.
void KryDropObj::CollectCharge(KryDungeonBase* dungeon) {
    IKryCard* card = KryAsCard(m_Card.Get());
    if (!card) {
        Vek::Log(Vek::kLogError, "Bad card drop ptr");
        return;
    }
    if (KryObj::CardState(card) < 2) {
        Vek::Log(Vek::kLogError, "I can't use this yet...");
        return;
    }
    if (card->GetCardKind() != kKryItemCard) {
        Vek::Log(Vek::kLogError, "Drop for non item card...");
        return;
    }
    KryCharacter* c = KryObj::Character();
    Vek::Object* obj = card->GetCardObject();
    const Vek::Class* potion = Vek::Class::FindClassQuietly("KryPotionCard");
    // Potions are counted before the cap is tested, so one picked up for a full card still counts.
    // At 20 the gossip state 22 is raised to 1, unless it is already 1 or more.
    if (c && obj && potion && obj->GetClass()->IsKindOf(potion)) {
        ++c->m_Statistics[5];
        if (c->m_Statistics[5] >= 20 && c->GetGossipState(22) < 1) c->SetGossipState(22, 1);
    }
    const u32 cap = card->GetChargeCap();
    // A full card takes no charge and records no gold value, yet the drop is used up.
    if (card->GetCharges() >= cap) return;
    if (c) {
        const f32 goldPer = KryObj::Global("card_charge_gold_per");
        // Records the charge's worth in the adjusted gold total: a cost of 50 with a rate of 0.5
        // adds 25, and in mode 2 the whole 50. The maximum with 0 keeps a rate above 1 from
        // casting a negative number to an unsigned one.
        const f32 f = c->m_ModeFlag == 2 ? 0.0f : goldPer;
        const f32 cost = f32(card->GetChargeCost());
        c->m_CollectedAdjGold = KryCharacter::AddGoldSaturating(c->m_CollectedAdjGold, u64(std::max(0.0f, cost - cost * f)));
    }
    // Below its cap the card's charge flies to its slot, which adds it on arrival.
    auto fly = KryGetGameHooks().m_FlyCardCharge;
    const Vek::Point2D_f32 at = dungeon ? dungeon->WorldToScreen(m_X, m_Y) : Vek::Point2D_f32{};
    // The charge is added here only if the hook is unset or returns false; adding it after a
    // started flight would count it twice.
    if (!(fly && fly(m_Card.Get(), m_Sprite, at.m_X, at.m_Y)))
        card->SetCharges(u8(std::min<u32>(card->GetCharges() + 1u, cap)));
}

// Hands the card to the reveal hook at the drop's screen position, raised by 30. Without a given
// variant it uses the card's current one, which can still be null when the card has none.
void KryDropObj::RevealFoundCard(KryDungeonBase* dungeon, IKryCard* card, bool unidentified, Vek::Object* variant) {
    auto reveal = KryGetGameHooks().m_RevealFoundCard;
    if (!reveal) return;
    const Vek::Point2D_f32 at = dungeon ? dungeon->WorldToScreen(m_X, m_Y) : Vek::Point2D_f32{};
    const s32 v = card->GetCurrentVariantIndex();
    if (!variant && v >= 0) variant = card->GetVariant(u32(v));
    reveal(card->GetCardObject(), variant, at.m_X, at.m_Y - 30.0f, unidentified);
}

void KryDropObj::PickUp(KryDungeonBase* dungeon, bool turnHero) {
    // Update can reach PickUp by several routes, and this flag keeps the reward from being given
    // twice.
    if (m_PickedUp) return;
    m_PickedUp = true;
    // RemoveObject below may drop the last other reference, so this one keeps the object alive
    // until the method returns.
    Vek::RefPtr<KryDropObj> hold(this);
    if (turnHero && dungeon) KryObj::TurnHeroTo(dungeon, m_X, m_Y);
    PlayPickUpSound(dungeon);
    KryCharacter* c = KryObj::Character();
    KryDungeon* level = KryObj::Level(dungeon);
    if (m_Kind == kCardCharge) {
        CollectCharge(dungeon);
    } else if (m_Kind == kCardUpgrade) {
        if (c && m_Value <= 1) {
            // Passes the count as it will be after this pickup; the counter itself isn't written
            // here.
            c->NotifyUpgrade(m_Value, s32(c->m_UpgradeCounters[m_Value]) + 1);
        } else if (c) {
            c->NotifyCardDiscovered(s32(c->m_DiscoveredCards) + 1);
            ++c->m_UnidentifiedCounts[0];
            if (c->m_OptionFlags[0]) c->HasUnseenCard();
        }
        if (c) ++c->m_Statistics[KryCharacter::kStatUpgradePickUps];
    } else if (IsGoldKind(m_Kind) && m_Value) {
        // A chalice's gold flies to the counter as a shower, which credits it.
        const auto shower = KryGetDungeonHooks().m_StartGoldenShower;
        // Gold goes either to the shower or straight to the character, so it isn't credited twice.
        // Piles take the second way, as does a chalice when the hook or the dungeon is missing.
        // Gold of value 0 doesn't enter this branch and is simply removed.
        if (dungeon && shower && m_Kind >= kChalice)
            shower(dungeon, m_Kind, m_Value, m_X, m_Y);
        else if (c)
            c->AddGold(m_Value);
        if (c && m_Kind == kGoldCoin) ++c->m_CrapCollected;
        if (dungeon && m_Kind >= kGoldSmall && m_Kind <= kGoldLarge) {
            static const char* const kCollect[] = {"effects\\gold_col1.vek", "effects\\gold_col2.vek",
                                                   "effects\\gold_col3.vek"};
            // The range test on the kind keeps the index between 0 and 2: a small pile plays the
            // first effect, a large one the third.
            dungeon->AddFxOnPos(kCollect[m_Kind - kGoldSmall], GetPos());
        }
        if (auto pulse = KryGetGameHooks().m_PulseGoldCounter; pulse && m_Kind >= kChalice) pulse(2.0f);
        char text[32];
        std::snprintf(text, sizeof text, "+%u\\s0", u32(m_Value));
        KryObj::FloatText(dungeon, m_X, m_Y, VekString(text), Vek::Color(0xFFFFFFFFu), 40.0f, 1.5f);
    } else if (m_Kind == kCard) {
        IKryCard* card = KryAsCard(m_Card.Get());
        if (!card) {
            Vek::Log(Vek::kLogError, "Bad card ptr");
        } else if (CurrentVariant(card).m_Level > 0) {
            Vek::Log(Vek::kLogError, "I already have this card...");
        } else {
            // Found: a card the hero never had gets its common variant at
            // level 1, a magic or legendary one turns up unidentified.
            card->AdvanceLevel();
            if (c) c->RefreshUnidentifiedCounts();
            // The variant is read again after AdvanceLevel, and the reveal runs only if its level
            // is now 2.
            if (CurrentVariant(card).m_Level == 2) RevealFoundCard(dungeon, card, false);
            if (c && c->GetGossipState(6) < 1) c->SetGossipState(6, 1);
        }
    } else if (m_Kind == kHealthScroll || m_Kind == kManaScroll) {
        const bool health = m_Kind == kHealthScroll;
        if (c) {
            if (health) {
                // The maximum rises before the current value, which is limited by the effective
                // maximum; in the other order a hero at full health wouldn't gain the point. The
                // maximum stops at 65535 instead of wrapping to 0.
                c->m_MaxHitPoints = u16(std::min(0xFFFF, c->m_MaxHitPoints + 1));
                c->m_HitPoints = u16(std::min<u32>(c->m_HitPoints + 1u, c->GetEffectiveMaxHitPoints()));
            } else {
                c->m_MaxMana = u16(std::min(0xFFFF, c->m_MaxMana + 1));
                c->m_Mana = u16(std::min<u32>(c->m_Mana + 1u, c->GetEffectiveMaxMana()));
            }
        }
        KryFlexiLevel* current = c ? c->m_CurrentLevel.Get() : nullptr;
        u8* count = current && current->m_Alloc ? (health ? &current->m_Alloc->m_HPScrolls
                                                          : &current->m_Alloc->m_ManaScrolls)
                                                 : nullptr;
        // The level tracks how many scrolls it still has to give. The test keeps the byte from
        // wrapping from 0 to 255; a mismatch is logged, but the hero keeps the bonus.
        if (count && *count > 0)
            --*count;
        else
            Vek::Log(Vek::kLogError, health ? "Drop pickup: health scroll -> mismatch"
                                            : "Drop pickup: mana scroll -> mismatch");
    } else if (m_Kind == kExpScroll) {
        // At the highest level no experience is given, but the scroll is still taken off the
        // level's count below.
        if (c && c->m_Level < KryCharacter::kMaxLevel) {
            KryvaneGame* game = KryObj::Game();
            const u32 now = game ? game->GetLevelExp(c->m_Level) : 0, next = game ? game->GetLevelExp(c->m_Level + 1) : 0;
            // The setting works as a fraction of the step to the next level: from 1000 to 1500
            // with 0.25 it gives 125. Testing next > now first avoids an unsigned wrap when the
            // thresholds are missing or equal.
            const u32 gain = next > now ? u32(KryObj::Global("bonus_xp_scroll_percent") * f32(next - now)) : 0u;
            const Vek::Point2D_f32 screen = dungeon ? dungeon->WorldToScreen(m_X, m_Y) : Vek::Point2D_f32{};
            Vek::RefPtr<KryExpDropCollectEffect> flight(
                new KryExpDropCollectEffect("drop", gain, m_Sprite, screen.m_X, screen.m_Y));
            // If the HUD can't take the flight, the effect is marked as arrived and the gain is
            // credited at once.
            if (!KryCollect::InsertIntoHud(flight.Get())) {
                flight->m_Arrived = true;
                KryCollect::AddExperience(gain);
            }
        }
        KryFlexiLevel* current = c ? c->m_CurrentLevel.Get() : nullptr;
        if (current && current->m_Alloc && current->m_Alloc->m_ExpScrolls > 0)
            --current->m_Alloc->m_ExpScrolls;
        else
            Vek::Log(Vek::kLogError, "Drop pickup: exp scroll -> mismatch");
    } else if (m_Kind == kIngredient || m_Kind == kIngredients) {
        if (c) {
            // Each prize flies into the HUD cauldron and counts as it lands
            // (three, one after another, for the bundle); without the HUD
            // cauldron it counts at once.
            const u32 n = m_Kind == kIngredient ? 1u : 3u;
            const auto spawn = KryGetGameHooks().m_SpawnFlyingDrop;
            const Vek::Point2D_f32 screen = dungeon ? dungeon->WorldToScreen(m_X, m_Y) : Vek::Point2D_f32{};
            // A bundle's three prizes start at 0, 0.125 and 0.25. The fallback is decided for each
            // prize, so one whose flight fails is counted here while the others still fly.
            for (u32 i = 0; i < n; ++i)
                if (!spawn || !dungeon || !spawn(m_Sprite, screen.m_X, screen.m_Y, 0.125f * f32(i)))
                    c->m_CauldronDrops += 1;
            if (c->GetGossipState(4) < 1) c->SetGossipState(4, 1);
        }
    } else if (m_Kind == kGoldenKey) {
        KryCollect::CollectGoldenKey(this, dungeon);
    } else if (m_Kind == kQuestKey) {
        StartQuestFlight(this, dungeon, "KryKeyFlightCtrlObj");
    } else if (m_Kind == kQuestStone) {
        StartQuestFlight(this, dungeon, "KryShardFlightCtrlObj");
    } else if (m_Kind == kMagicCard || m_Kind == kLegendaryCard) {
        const bool magic = m_Kind == kMagicCard;
        // The character chooses the variant at pickup time, so the drop itself carries no card.
        // Null means nothing was granted, and the drop is still used up.
        Vek::Object* variant = c ? (magic ? c->GrantMagic(Vek::GetRandomEngine()) : c->GrantLegend(Vek::GetRandomEngine()))
                                 : nullptr;
        if (variant) {
            c->RefreshUnidentifiedCounts();
            // The card is found through the variant's first parent link. If there is none, the
            // notice still shows with card id 0, but a reveal is skipped.
            const Vek::ParentLink* parent = variant->GetParentLinks();
            IKryCard* card = parent ? KryAsCard(parent->m_Parent) : nullptr;
            // A magic card shows as a notice once the hero has watched the
            // reveal of one; a legendary one always has its reveal.
            const auto notice = KryGetCharacterRunHooks().m_ShowNewCard;
            if (magic && c->m_NoticeFlags[0] && notice)
                notice(variant, card ? card->GetCardId() : 0);
            else if (card)
                RevealFoundCard(dungeon, card, true, variant);
        } else {
            Vek::Log(Vek::kLogWarning, magic ? "Magic card not created!" : "Legendary card not created!");
        }
    }
    // Runs for failed pickups too, because the drop counts as a thing to clear and the level would
    // otherwise keep waiting for it.
    if (level) level->DecLevelClearCount();
    const bool oneCoin = m_Kind == kGoldCoin;
    const bool gold = IsGoldKind(m_Kind);
    if (dungeon) dungeon->RemoveObject(this, 0);
    if (c && c->m_CollectedTotalGold >= 10000 && c->GetGossipState(23) < 1) c->SetGossipState(23, 1);
    // The coin is tested first because it is a gold kind as well; it passes 3, other gold 99 and
    // the remaining kinds 0.
    if (level) level->AdvanceAchievementSequence(oneCoin ? 3 : gold ? 99 : 0);
}

// Advances the appearance and the highlight, then tries the ways of collecting in turn: hovering,
// the held action or toggle near the cursor, and the pad pointer. It returns right after the first
// two, since the drop has then left the dungeon.
void KryDropObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    KryvaneGame* game = KryObj::Game();
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const bool toggle = game && game->m_HighlightToggle;
    if (KryObj::LabelsShown())
        m_Flags |= kDungObjRenderTop;
    else
        m_Flags &= ~u32(kDungObjRenderTop);
    if (m_Appear < 1.0f) {
        // A delay is held as a value below 0 that rises at the same rate as the fall. Comparing
        // before and after the step fires the effects and sound once, even when a long step
        // carries the value from below 0 past 1.
        const bool waiting = m_Appear <= 0;
        m_Appear += kAppearRate * dt;
        if (waiting && m_Appear > 0) {
            AddAppearEffects(dungeon);
            PlayAppearSound(dungeon);
        }
        if (m_Appear >= 1.0f) {
            m_Appear = 1.0f;
            m_Flags |= kDungObjHoverable;
        }
    }
    if (!dungeon) return;
    const bool near = dungeon->IsInActivationRange(this);
    // The highlight fades fully in or out in 0.2 seconds as the hero comes into range or leaves
    // it.
    m_Highlight = std::clamp(m_Highlight + (near ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    const bool hovered = dungeon->GetHoveredInRangeObject() == this;
    if (hovered) KryObj::SetCursor(104);
    // A cinematic blocks collecting, while the fall and the highlight above keep running.
    if (dungeon->m_CinematicMode) return;
    if (hovered) {
        // The coin and the piles are taken by hovering alone, without turning the hero. Chalices
        // and the other kinds need the use press.
        if (m_Kind <= kGoldLarge) {
            PickUp(dungeon, false);
            return;
        }
        if (KryObj::IsUsePressed()) {
            PickUp(dungeon, true);
            return;
        }
    }
    KryDungObj* hero = KryObj::Hero(dungeon);
    if (!hero || m_Appear < 1.0f) return;
    if ((KryObj::ActionHeld(9) || toggle) && !input.m_InputBlocked && near) {
        const Vek::Point2D_f32 s = dungeon->WorldToScreen(m_X, m_Y);
        const f32 dx = s.m_X - f32(input.m_CursorX), dy = s.m_Y - f32(input.m_CursorY);
        // Measured on screen: the drop must lie less than 20 from the cursor, as 20 x 20 = 400.
        if (dx * dx + dy * dy < 400.0f) {
            PickUp(dungeon, true);
            return;
        }
    }
    Vek::Point2D_f32 pad;
    f32 fade = 0;
    KryDungObj* pointer = nullptr;
    if (KryDungeonGame::Get().GetPadPointer(pad, fade, pointer) && pointer && input.IsPadWithoutCursor()) {
        const f32 dx = pad.m_X - m_X, dy = pad.m_Y - m_Y;
        KryCharacter* c = KryObj::Character();
        // Measured in world units with a radius of 75, since 75 x 75 = 5625; an offset of 45 and
        // 60 is exactly 75 and just misses. A hero with no hit points can't collect this way.
        if (dx * dx + dy * dy < 5625.0f && (!c || c->m_HitPoints != 0)) PickUp(dungeon, true);
    }
}

// Draws the shadow, the outline when hovered, the falling sprite and the extra coins of larger
// piles. It needs a dungeon, which Render and RenderTop check first.
void KryDropObj::DrawBody(KryDungeonBase* dungeon) {
    Vek::Texture* tex = m_Texture ? m_Texture.Get() : dungeon->m_DungeonTexture.Get();
    if (!tex) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    const f32 y = m_Y / vs;
    f32 s = m_Appear;
    // The main pile lands early, at 0.7 for a medium one and 0.6 for a large one, leaving time for
    // the extra coins to come down after it.
    if (m_Kind == kGoldMedium) s = std::min(m_Appear / 0.7f, 1.0f);
    if (m_Kind == kGoldLarge) s = std::min(m_Appear / 0.6f, 1.0f);
    tex->DrawSprite(m_X, y, m_Sprite + 1u, 0, 2.0f, 2.0f, 0, Vek::Color(0, 0, 0, u8(128.0f * std::clamp(s, 0.0f, 1.0f))));
    // Height over the ground: a straight drop from 50 plus a sine arc, so it is 50 at 0, 75 at 0.5
    // and 0 from 1 on.
    auto arcLift = [](f32 a) { return a < 1.0f ? (50.0f - 50.0f * a) + 50.0f * std::sin(3.14159265f * a) : 0.0f; };
    const f32 lift = arcLift(s);
    // The outline is four copies shifted by one unit each way, drawn under the sprite. It follows
    // the hovered object, whereas Update asks for the hovered object in range. The combine mode
    // goes back to 1 afterwards, or later sprites would be drawn in outline mode.
    if (dungeon->GetHoveredObject() == this) {
        Vek::Graphics::SetTextureCombineMode(3);
        Vek::Graphics::SetTextureConstantColor(0xFF000000u);
        for (const Vek::Point2D_f32 d : {Vek::Point2D_f32{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            tex->DrawSprite(m_X + d.m_X, y - lift + d.m_Y, m_Sprite, 0, 1.0f, 1.0f, 0, Vek::Color(0xFFFFFFFFu));
        Vek::Graphics::SetTextureCombineMode(1);
    }
    const u8 g = KryObj::HighlightGrey(m_Highlight);
    tex->DrawSprite(m_X, y - lift, m_Sprite, 0, 1.0f, 1.0f, 0, Vek::Color(g, g, g, u8(255.0f * std::min(m_Appear, 1.0f))));
    // The extra coins of the medium and large piles fall in after the pile.
    auto extra = [&](u32 sprite, f32 start, f32 length, f32 dx, f32 dy) {
        if (m_Appear < start) return;
        // Each extra coin has its own span of m_Appear: a start of 0.2 and a length of 0.6 puts it
        // halfway down at 0.5 and on the ground at 0.8.
        const f32 a = std::min((m_Appear - start) / length, 1.0f);
        tex->DrawSprite(m_X + dx, y + dy, sprite + 1u, 0, 2.0f, 2.0f, 0, Vek::Color(0, 0, 0, u8(128.0f * a)));
        tex->DrawSprite(m_X + dx, y + dy - arcLift(a), sprite, 0, 1.0f, 1.0f, 0, Vek::Color(g, g, g, u8(255.0f * a)));
    };
    // The extra sprites are chosen from the position, so they stay the same from frame to frame
    // without being stored. The second remainder handles negative coordinates: -5 % 3 is -2, plus
    // 3 is 1, giving sprite 91.
    const s32 ix = s32(m_X), iy = s32(m_Y);
    if (m_Kind == kGoldMedium) extra(u32(85 + 2 * (((ix % 2) + 2) % 2)), 0.3f, 0.7f, 12.0f, 4.0f);
    if (m_Kind == kGoldLarge) {
        extra(u32(89 + 2 * (((ix % 3) + 3) % 3)), 0.2f, 0.6f, -14.0f, 5.0f);
        extra(u32(85 + 2 * (((iy % 2) + 2) % 2)), 0.4f, 0.6f, 13.0f, 6.0f);
    }
}

void KryDropObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (m_Appear <= 0 || !dungeon) return;
    DrawBody(dungeon);
}

// Draws the body again in the top pass, followed by its label, once the fall is nearly done.
// Update sets the flag for this pass while labels are shown.
void KryDropObj::RenderTop(VekTime, KryDungeonBase* dungeon) {
    if (m_Appear <= 0.9f || !dungeon) return;
    DrawBody(dungeon);
    KryObj::DrawPickUpLabel(dungeon, m_X, m_Y, GetName());
}

// Without a texture the test falls back to a circle of radius 20 around the position.
bool KryDropObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    Vek::Texture* tex = m_Texture ? m_Texture.Get() : dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) {
        const f32 dx = x - m_X, dy = y - m_Y;
        return dx * dx + dy * dy <= 20.0f * 20.0f;
    }
    return HitTestSprite(dungeon, boundsTest, pixelTest, tex, m_Sprite, 20, 1.0f, 1.0f, x, y);
}

// The same chain of calls reads and writes, so its order and field widths are the record format.
// The card is stored by its id, -1 for none, and looked up again on loading.
bool KryDropObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    IKryCard* card = KryAsCard(m_Card.Get());
    s16 cardId = card ? s16(card->GetCardId()) : s16(-1);
    io.F32(m_Appear).U16(m_Value).U16(m_Sprite).U8(m_Kind).S16(cardId);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // Rejects kinds that the tables and PickUp don't handle, before the rest of the game sees
        // them.
        if (m_Kind > kLegendaryCard || m_Kind == kStar) {
            Vek::Log(Vek::kLogError, "KryDropObj::Serialize -> no drop of kind %u", u32(m_Kind));
            return false;
        }
        // A drop can be picked up once it has appeared (a delay is held as
        // an appearance below 0).
        if (!KrySavedRange(true, "KryDropObj::Serialize").Real("appearance", m_Appear, -60.0f, 1.0f).Ok()) return false;
        // Cleared first, so an id that the character doesn't know leaves no card. The load still
        // succeeds, and a pickup of such a card or charge logs an error.
        m_Card = nullptr;
        // Older records number the cards differently, so the id is translated before the lookup;
        // otherwise it would find another card.
        if (cardId >= 0 && dungeon && dungeon->m_RecordVersion < KryDungeonBase::kMovedCardIdsVersion)
            cardId = s16(KryMovedCardId(u32(cardId)));
        KryCharacter* c = KryObj::Character();
        if (c && cardId >= 0)
            if (IKryCard* found = c->GetCardById(u32(cardId))) m_Card = found->GetCardObject();
    }
    return true;
}
