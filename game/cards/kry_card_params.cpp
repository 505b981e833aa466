/*
 * Implements the parameters that card variants carry: magic kinds 0 to 34 and the legendary ones
 * above them. A parameter keeps its kind and finds its level, card and variant through its parent
 * link. Apply adds passive bonuses to the record shared through the game object, the getters
 * answer questions about cost, charges and cooldown, and OnCardUsed and OnManaSpent act at the
 * moment of the event. The tooltip methods work out their numbers separately, so a changed formula
 * usually has to be changed in both places.
 */
#include "game/cards/kry_card_params.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/gui/base/tooltip.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_reserved_space.h"

#include <algorithm>
#include <cmath>

using namespace KryCards;

namespace {

// Level is computed from the variant at each read, as the parameter stores no level of its own;
// only Type has a setter here.
void RegisterMagicProps(Vek::CppClass* cls) {
    cls->AddValueProperty(Vek::MakeGetSetProp<&KryCardMagicParam::GetType, &KryCardMagicParam::SetType>("Type"));
    cls->AddValueProperty(new Vek::GetSetMemberProp<KryCardMagicParam, s32>(
        "Level", [](KryCardMagicParam* p) { return p->GetLevelIndex(); }, nullptr, true, nullptr));
}

constexpr f32 kPi = 3.14159265358979f;

// The level is an index from 0, so Step(2, 0.3, 0.1) gives 0.5 for the third level.
f32 Step(s32 level, f32 base, f32 step) { return base + step * f32(level); }

std::string IntText(s32 v) { return std::to_string(v); }

// A ring shockwave of the hero (side 2) at the point: the look and size
// index 3, damage 1.
void HeroShockwave(KryDungeonBase* dungeon, f32 x, f32 y) {
    if (!dungeon) return;
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj());
    wave->Setup(dungeon, 0, 3, 0, 1, 2, 0, 0, 0, -1.0f, x, y);
    dungeon->AddObject(wave.Get(), false);
}

}  // namespace

// The base is registered without ByName, the concrete parameters with it. Only the magic parameter
// has properties, Type and Level.
VEK_IMPLEMENT_CLASS(KryCardBaseParam, "KryCardBaseParam", Vek::ClassSpec<KryCardBaseParam>().Stored().Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(KryCardMagicParam, "KryCardMagicParam",
                    Vek::ClassSpec<KryCardMagicParam>().ByName().Stored().Props(&RegisterMagicProps).Base<
                        KryCardBaseParam>())
VEK_IMPLEMENT_CLASS(KryCardUniversalParam, "KryCardUniversalParam",
                    Vek::ClassSpec<KryCardUniversalParam>().ByName().Stored().Base<KryCardBaseParam>())
VEK_IMPLEMENT_CLASS(KryCardParamPortalHaggle, "KryCardParamPortalHaggle",
                    Vek::ClassSpec<KryCardParamPortalHaggle>().ByName().Stored().Base<KryCardBaseParam>())
VEK_IMPLEMENT_CLASS(KryCardParamRobeArtemis, "KryCardParamRobeArtemis",
                    Vek::ClassSpec<KryCardParamRobeArtemis>().ByName().Stored().Base<KryCardBaseParam>())

VekString KryPercentText(f32 value) { return Printf("%.1f", 100.0f * value); }

// --- the base ------------------------------------------------------------------------------------

KryCardVariant* KryCardBaseParam::GetVariant() const {
    // Only the first parent link is looked at, so the variant has to be the first parent. A
    // parameter without parents, or below something else, has no variant, and the methods built on
    // this fall back to null or 0.
    return m_Parents ? Vek::VekCast<KryCardVariant>(m_Parents->m_Parent) : nullptr;
}

KryCard* KryCardBaseParam::GetCard() const {
    KryCardVariant* v = GetVariant();
    return v ? v->GetCard() : nullptr;
}

s32 KryCardBaseParam::GetLevelIndex() const {
    KryCardVariant* v = GetVariant();
    // The index counts from 0, which is why the formulas use l + 1. The three-entry tables for
    // legendary kinds are indexed with it directly and need 0 to 2. Without a variant the lowest
    // level applies.
    return v ? s32(v->GetLevelIndex()) : 0;
}

KryPassiveBonusRecord* KryCardBaseParam::Record() {
    KryvaneGame* game = Game();
    return game ? &game->m_PassiveBonus : nullptr;
}

void KryCardBaseParam::AddLine(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, const VekString& key, u32 colour,
                               const char* v1, const char* v2) {
    // An empty key adds no line at all; the magic tooltip uses this for a kind out of range.
    if (!tooltip || key.empty()) return;
    const VekString text = Format(Text(key), v1, v2);
    tooltip->AddText(text.c_str(), 8, 20, Vek::Color(colour), icons, 5, 0, 0, 0, 1.0f);
}

namespace {

// The version byte of one class's part of the record; any other than 1 is refused.
bool VersionByte(KryRecord& r, const char* operation) {
    // The byte starts as the current version, so saving writes that and passes the test below,
    // while loading replaces it with the stored one. A failed stream returns false without the log
    // line.
    u8 version = KryCardBaseParam::kRecordVersion;
    r.U8(version);
    if (!r.Ok()) return false;
    if (version == KryCardBaseParam::kRecordVersion) return true;
    Vek::Log(Vek::kLogWarning, "%s -> record version %d refused", operation, version);
    return false;
}

}  // namespace

// The base part carries a version byte of its own, so it can change without touching the versions
// of the derived classes.
bool KryCardBaseParam::SerializeBase(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryCardBaseParam::Serialize");
    if (!VersionByte(r, "KryCardBaseParam::Serialize")) return false;
    r.S32(m_Kind);
    return r.Ok();
}

// The record is the class's version byte, the base's version byte and then the kind. Saved data
// depends on this order, and a class with more fields appends them after the base part.
bool KryCardBaseParam::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryCardBaseParam::Serialize");
    return VersionByte(r, GetClassName().c_str()) && SerializeBase(ser);
}

// --- magic parameters ------------------------------------------------------------------------

namespace {

// How a magic kind's tooltip shows its value.
enum ValueForm { kNone, kPercent, kLevel, kHalfPercent };

struct MagicKindText {
    const char* m_Key;
    ValueForm m_Form;
};

// The position in the table is the kind, so entries must not be reordered: entry 4 is
// "crd_param_dec_demon_tt", and Apply counts kinds 4 to 10 as the seven family reductions in the
// same order.
const MagicKindText kMagicTexts[35] = {
    {"crd_param_cooldowns_tt", kPercent},        {"crd_param_potions_tt", kPercent},
    {"crd_param_dodge_tt", kPercent},            {"crd_param_drop_tt", kPercent},
    {"crd_param_dec_demon_tt", kNone},           {"crd_param_dec_goat_tt", kNone},
    {"crd_param_dec_ghost_tt", kNone},           {"crd_param_dec_skeleton_tt", kNone},
    {"crd_param_dec_spider_tt", kNone},          {"crd_param_dec_zombie_tt", kNone},
    {"crd_param_dec_gargoyle_tt", kNone},        {"crd_param_inc_demon_tt", kNone},
    {"crd_param_inc_goat_tt", kNone},            {"crd_param_inc_ghost_tt", kNone},
    {"crd_param_inc_skeleton_tt", kNone},        {"crd_param_inc_spider_tt", kNone},
    {"crd_param_inc_zombie_tt", kNone},          {"crd_param_inc_gargoyle_tt", kNone},
    {"crd_param_inc_shock_tt", kNone},           {"crd_param_inc_hp_tt", kLevel},
    {"crd_param_inc_mana_tt", kLevel},           {"crd_param_charge_tt", kLevel},
    {"crd_param_charge_cost_tt", kPercent},      {"crd_param_mana_cost_tt", kLevel},
    {"crd_param_cd_dec_tt", kPercent},           {"crd_param_cd_inc_tt", kPercent},
    {"crd_param_poison_spd_up_tt", kPercent},    {"crd_param_mana_spawn_tt", kPercent},
    {"crd_param_heart_spawn_tt", kPercent},      {"crd_param_heal_tt", kLevel},
    {"crd_param_mana_recov_tt", kHalfPercent},   {"crd_param_shock_chance_tt", kPercent},
    {"crd_param_shock_chance_tar_tt", kPercent}, {"crd_param_secure_l_tt", kNone},
    {"crd_param_secure_r_tt", kNone},
};

}  // namespace

const char* KryCardMagicParam::GetTooltipKey(s32 kind) {
    return kind >= 0 && kind < 35 ? kMagicTexts[kind].m_Key : "";
}

// The values are added to the record, so equal parameters on several cards stack, and a second
// pass over a record not cleared in between would count them twice. Kinds missing from the switch
// add nothing here; 21 to 25 answer through the getters, and 27 to 32 act when a card is used or
// mana is spent.
void KryCardMagicParam::Apply(VekTime) {
    KryPassiveBonusRecord* record = Record();
    if (!record) return;
    const s32 l = GetLevelIndex();
    const f32 tenth = 0.1f * f32(l + 1);
    switch (m_Kind) {
        // The potion bonus is the one that does not stack: with 0.1 and 0.3 in play the record
        // holds 0.3.
        case 1: record->m_PotionParamBonus = std::max(record->m_PotionParamBonus, tenth); break;
        case 2: record->AddFloat(KryPassiveBonusRecord::kDodgeChance, tenth); break;
        case 3: record->AddFloat(KryPassiveBonusRecord::kDropBonus, tenth); break;
        // The same amount at every level, so its tooltip shows no number.
        case 18: record->AddFloat(KryPassiveBonusRecord::kShockSizeBonus, 0.05f); break;
        case 19: record->AddInt(KryPassiveBonusRecord::kMaxHealthBonus, l + 1); break;
        case 20: record->AddInt(KryPassiveBonusRecord::kMaxManaBonus, l + 1); break;
        case 26: record->AddFloat(KryPassiveBonusRecord::kPoisonSpeedBonus, tenth); break;
        case 33:
        case 34: {
            const KryCard* card = GetCard();
            const s32 slot = card ? card->m_Slot : -1;
            // Kind 33 marks the slot before the card and kind 34 the one after it: in slot 3 they
            // mark 2 and 4. The range is tested before the cast to u32, so slot 0 has nothing
            // before it, slot 9 nothing after it, and a parameter without a card (slot -1) marks
            // nothing.
            if (m_Kind == 33 && slot >= 1) record->AddInt(KryPassiveBonusRecord::kSecuredSlots + u32(slot - 1), 1);
            if (m_Kind == 34 && slot >= 0 && slot <= 8)
                record->AddInt(KryPassiveBonusRecord::kSecuredSlots + u32(slot + 1), 1);
            break;
        }
        default:
            // The offset from the first kind of each range is the family's word: kinds 6 and 13
            // both mean family 2. The scales differ, though: reductions are stored as 10, 20 or 30
            // and bonuses as 0.1, 0.2 or 0.3.
            if (m_Kind >= 4 && m_Kind <= 10)
                record->AddFloat(KryPassiveBonusRecord::kFamilyDamageReduction + u32(m_Kind - 4), 10.0f * f32(l + 1));
            else if (m_Kind >= 11 && m_Kind <= 17)
                record->AddFloat(KryPassiveBonusRecord::kFamilyDamageBonus + u32(m_Kind - 11), tenth);
            break;
    }
}

// The adjustment is negative, -2 at level index 1, so it is meant to be added to the cost. Like
// the getters below it gives 0 for any other kind, so a caller can ask without knowing the kind.
s32 KryCardMagicParam::GetManaCostAdjustment() const { return m_Kind == 23 ? -(GetLevelIndex() + 1) : 0; }
s32 KryCardMagicParam::GetExtraCharges() const { return m_Kind == 21 ? GetLevelIndex() + 1 : 0; }
f32 KryCardMagicParam::GetChargeCostReduction() const { return m_Kind == 22 ? 0.1f * f32(GetLevelIndex() + 1) : 0; }
f32 KryCardMagicParam::GetCooldownReduction() const { return m_Kind == 24 ? 0.1f * f32(GetLevelIndex() + 1) : 0; }
f32 KryCardMagicParam::GetEffectTimeBonus() const { return m_Kind == 25 ? 0.1f * f32(GetLevelIndex() + 1) : 0; }

void KryCardMagicParam::AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, u8, s32) {
    if (m_Kind < 0 || m_Kind >= 35) {
        AddLine(tooltip, icons, VekString(), kColour, "1");
        return;
    }
    const s32 l = GetLevelIndex();
    const MagicKindText& t = kMagicTexts[m_Kind];
    switch (t.m_Form) {
        case kNone: AddLine(tooltip, icons, t.m_Key, kColour); break;
        // The number repeats the formula of the effect, "20.0" at level index 1. The temporary
        // string lives until AddLine returns, and AddLine has put it into its own text by then.
        case kPercent: AddLine(tooltip, icons, t.m_Key, kColour, KryPercentText(0.1f * f32(l + 1)).c_str()); break;
        // This form belongs to kind 30 and matches the chance in OnManaSpent: 5, 10 or 15 percent.
        case kHalfPercent: AddLine(tooltip, icons, t.m_Key, kColour, KryPercentText(0.05f * f32(l + 1)).c_str()); break;
        case kLevel: AddLine(tooltip, icons, t.m_Key, kColour, IntText(l + 1).c_str()); break;
    }
}

bool KryCardMagicParam::OnCardUsed(KryCharacter* character) {
    const s32 l = GetLevelIndex();
    const f32 chance = 0.1f * f32(l + 1);
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    switch (m_Kind) {
        case 27:
        case 28:
            // The random number is drawn before the player is tested, so it is used up even when
            // no player is there. The cast is needed because DropOrbs is called on KryDungeon, not
            // on the base type.
            if (rng.NextFloat01() < chance && player)
                if (auto* level = Vek::VekCast<KryDungeon>(dungeon)) {
                    // The remainder is 0 to 14, so 1 to 15 orbs are dropped.
                    const s32 count = s32(rng.Next() % 15 + 1);
                    level->DropOrbs(m_Kind == 27 ? 0 : 1, count, 0.0f, {player->m_X, player->m_Y}, 10.0f, 40.0f);
                }
            break;
        case 29:
            if (character) character->AddHealthVials(u16(l + 1));
            break;
        case 31:
            if (rng.NextFloat01() < chance && player) HeroShockwave(dungeon, player->m_X, player->m_Y);
            break;
        case 32:
            // A successful roll without a target makes no wave.
            if (rng.NextFloat01() < chance && player)
                if (KryDungObj* target = player->m_Target.Get()) HeroShockwave(dungeon, target->m_X, target->m_Y);
            break;
        default: break;
    }
    return true;
}

void KryCardMagicParam::OnManaSpent(KryCharacter* character, u8 amount) {
    if (m_Kind != 30 || !character) return;
    if (!(Vek::GetRandomEngine().NextFloat01() < 0.05f * f32(GetLevelIndex() + 1))) return;
    const u16 maximum = character->GetEffectiveMaxMana();
    // The spent amount comes back, capped at the maximum: 48 of 50 with 5 spent gives 50. The test
    // leaves mana already above the maximum as it is, and the sum is made in 32 bits so that it
    // cannot wrap.
    if (character->m_Mana < maximum) character->m_Mana = u16(std::min<u32>(u32(character->m_Mana) + amount, maximum));
}

// --- legendary parameters --------------------------------------------------------------------

f32 KryCardUniversalParam::GetChance() const {
    const s32 l = GetLevelIndex();
    // Not all of these are chances: the values for kind 66 go up to 3.0, and its tooltip prints
    // them as plain numbers instead of percentages.
    static const f32 k48[3] = {0.33f, 0.5f, 0.66f}, k66[3] = {1.5f, 2.0f, 3.0f}, k100[3] = {0.33f, 0.66f, 1.0f};
    switch (m_Kind) {
        case 35: case 44: case 46: return Step(l, 0.3f, 0.1f);
        case 36: case 45: case 61: return 1.0f;
        case 38: return 0.1f;
        case 39: return 0.3f;
        case 48: return k48[l];
        case 49: return Step(l, 0.3f, 0.02f);
        case 50: case 51: case 57: case 78: return Step(l, 0.1f, 0.05f);
        case 52: case 85: return Step(l, 0.25f, 0.25f);
        case 62: case 95: return Step(l, 0.05f, 0.05f);
        case 63: return 0.25f;
        case 65: return Step(l, 0.02f, 0.03f);
        case 66: return k66[l];
        case 68: return 0.2f;
        case 70: case 75: case 77: return Step(l, 0.1f, 0.1f);
        case 71: return Step(l, 0.05f, 0.02f);
        case 72: return Step(l, 0.03f, 0.02f);
        case 73: case 76: return Step(l, 0.5f, 0.25f);
        // This value follows the variant's state and not its level; a missing variant counts as
        // state 0 and gives 1.0.
        case 83: {
            const KryCardVariant* v = GetVariant();
            const u8 state = v ? v->m_State : 0;
            return state == 2 ? 0.5f : state == 3 ? 0.75f : 1.0f;
        }
        case 88: case 89: case 90: case 91: return Step(l, 0.03f, 0.03f);
        case 93: case 98: case 99: case 103: return Step(l, 0.2f, 0.1f);
        case 100: return k100[l];
        case 101: return 0.33f;
        case 102: return Step(l, 0.3f, 0.3f);
        default:
            // Apply calls this for every kind that has a chance word, apart from 60 and 79, so
            // such a kind needs a case above; without one it adds 0 and logs the warning at each
            // pass.
            Vek::Log(Vek::kLogWarning, "Warning, percent chance called but not implemented");
            return 0.0f;
    }
}

void KryCardUniversalParam::Apply(VekTime) {
    KryPassiveBonusRecord* record = Record();
    if (!record) return;
    const s32 l = GetLevelIndex();
    if (m_Kind == 79) {
        record->AddFloat(33, 1.0f);
        return;
    }
    // A kind with a chance word stops there and never reaches its counter. Kind 60 skips that
    // lookup and goes straight to the counter.
    if (m_Kind != 60) {
        const s32 chanceWord = KryPassiveBonusRecord::LegendChanceWord(u32(m_Kind));
        if (chanceWord >= 0) {
            record->AddFloat(u32(chanceWord), GetChance());
            return;
        }
    }
    // A negative word means that the kind has no passive part, and the record stays untouched.
    const s32 counter = KryPassiveBonusRecord::LegendCounterWord(u32(m_Kind));
    if (counter < 0) return;
    switch (m_Kind) {
        case 82: record->AddInt(u32(counter), l + 1); break;
        // Gives 6, 8 or 10 by level, the same formula as in the tooltip.
        case 87: record->AddInt(u32(counter), 2 * l + 6); break;
        // The lowest level adds 0 here.
        case 92: record->AddInt(u32(counter), l); break;
        // The other counters grow by 1 for each parameter applied, whatever its level.
        default: record->AddInt(u32(counter), 1); break;
    }
}

VekString KryCardUniversalParam::GetTextKey(s32 mode) const {
    // Kind 35 gives "crd_leg_35_short" for mode 0 and "crd_leg_35_full" for mode 1; any other mode
    // gives "crd_leg_35_desc".
    return Printf("crd_leg_%d_%s", m_Kind, mode == 0 ? "short" : mode == 1 ? "full" : "desc");
}

void KryCardUniversalParam::AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, u8, s32) {
    const s32 l = GetLevelIndex();
    const std::string key = Printf("crd_param_leg_%d_tt", m_Kind);
    // A lambda, so that GetChance runs only for the kinds that show it; called for a kind without
    // a chance it would log its warning each time a tooltip is built.
    auto chance = [this] { return KryPercentText(GetChance()); };
    switch (m_Kind) {
        case 35: case 44: case 46: case 48: case 50: case 51: case 57: case 62: case 65: case 71: case 72: case 73:
        case 83: case 93: case 95: case 98: case 99: case 100: case 101: case 102: case 103:
            AddLine(tooltip, icons, key, kColour, chance().c_str());
            return;
        case 70: case 75: case 77: case 76: case 78:
            AddLine(tooltip, icons, key, kColour, Printf("%.01f", 100.0f * GetChance()).c_str());
            return;
        case 66: AddLine(tooltip, icons, key, kColour, Printf("%.1f", GetChance()).c_str()); return;
        case 36: case 96: case 110: AddLine(tooltip, icons, key, kColour, IntText(l + 1).c_str()); return;
        case 38: AddLine(tooltip, icons, key, kColour, IntText(5 * (l + 1)).c_str(), chance().c_str()); return;
        case 42: AddLine(tooltip, icons, key, kColour, IntText(2 * l + 3).c_str()); return;
        case 52: case 85: AddLine(tooltip, icons, key, kColour, "2", chance().c_str()); return;
        case 59: AddLine(tooltip, icons, key, kColour, "30.0"); return;
        case 68: AddLine(tooltip, icons, key, kColour, IntText(l + 2).c_str(), chance().c_str()); return;
        // This number falls as the level rises: 6, 5, 4.
        case 69: AddLine(tooltip, icons, key, kColour, IntText(6 - l).c_str()); return;
        case 84: AddLine(tooltip, icons, key, kColour, IntText(10 * (l + 2)).c_str()); return;
        case 87: AddLine(tooltip, icons, key, kColour, IntText(2 * l + 6).c_str()); return;
        case 88: case 89: AddLine(tooltip, icons, key, kColour, IntText(9 * (l + 1)).c_str(), chance().c_str()); return;
        case 90: case 91:
            // Kinds 90 and 91 share one text, so the key is fixed instead of being built from the
            // kind.
            AddLine(tooltip, icons, "crd_param_leg_90_tt", kColour, IntText(9 * (l + 1)).c_str(), chance().c_str());
            return;
        case 97: {
            static const s32 kValues[3] = {4, 6, 9};
            AddLine(tooltip, icons, key, kColour, IntText(kValues[l]).c_str());
            return;
        }
        // These kinds have a separate text for each level, counted from 0: kind 41 at the lowest
        // level uses "crd_param_leg_41_0_tt".
        case 41: case 49: case 58: case 80:
            AddLine(tooltip, icons, Printf("crd_param_leg_%d_%d_tt", m_Kind, l), kColour);
            return;
        // Here the level in the key counts from 1, so kind 106 starts at "crd_param_leg_106_1_tt".
        // A kind moved between the two groups would ask for other text keys.
        case 106: case 112: case 125:
            AddLine(tooltip, icons, Printf("crd_param_leg_%d_%d_tt", m_Kind, l + 1), kColour);
            return;
        default: AddLine(tooltip, icons, key, kColour); return;
    }
}

bool KryCardUniversalParam::OnCardUsed(KryCharacter* character) {
    switch (m_Kind) {
        case 36:
            // The shield goes to the game's current character, not to the one passed in.
            if (Vek::GetRandomEngine().NextFloat01() < GetChance())
                if (KryvaneGame* game = Game(); game && game->m_CurrentCharacter)
                    game->m_CurrentCharacter->StartDivineShield(2.0f);
            break;
        case 37:
            // Ends the recharge of the character's spell cards. Other card types fail the cast and
            // are passed over, and a spell that is still active keeps its fraction.
            if (character)
                for (u32 i = 0; i < character->GetCardCount(); ++i)
                    if (auto* spell = dynamic_cast<KrySpellCard*>(character->GetCard(i));
                        spell && !spell->IsActive() && spell->m_RechargeFraction > 0)
                        spell->m_RechargeFraction = 0;
            break;
        case 55: {
            // The hero's spot, health and mana are kept for a death to turn back to.
            KryDungeonBase* dungeon = Dungeon();
            KryStartHourglassLegend(dungeon, Player(dungeon));
            break;
        }
        default: break;
    }
    return true;
}

// --- the two legends of their own ----------------------------------------------------------------

VekString KryCardParamPortalHaggle::GetTextKey(s32 mode) const {
    return Printf("crd_leg_40_%s", mode == 0 ? "short" : mode == 1 ? "full" : "desc");
}

void KryCardParamPortalHaggle::AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, u8, s32) {
    const KryCardVariant* v = GetVariant();
    const u8 state = v ? v->m_State : 0;
    // The figure depends on the variant's state alone, so the level has no part in it; without a
    // variant the text shows 66.
    AddLine(tooltip, icons, "crd_param_leg_40_tt", KryCardUniversalParam::kColour,
            state == 2 ? "33" : state == 3 ? "50" : "66");
}

VekString KryCardParamRobeArtemis::GetTextKey(s32 mode) const {
    return Printf("crd_leg_60_%s", mode == 0 ? "short" : mode == 1 ? "full" : "desc");
}

void KryCardParamRobeArtemis::AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, u8, s32) {
    AddLine(tooltip, icons, Printf("crd_param_leg_%d_tt", m_Kind), KryCardUniversalParam::kColour);
}

bool KryCardParamRobeArtemis::Serialize(Vek::ObjectSerializator* ser) {
    KryRecord r(ser, "KryCardParamRobeArtemis::Serialize");
    if (!VersionByte(r, "KryCardParamRobeArtemis::Serialize") || !SerializeBase(ser)) return false;
    r.F32(m_Phase);
    // The test is written as a negation so that a NaN, which fails both comparisons, is also
    // replaced. Every loaded value then lies from -2 up to but not including 2, and -2 means at
    // rest.
    if (r.IsLoading() && !(m_Phase >= -2.0f && m_Phase < 2.0f)) m_Phase = -2.0f;
    return r.Ok();
}

// A phase of -1 or less is at rest and does not move by itself; something has to set it higher to
// start a run. It then grows by dt up to 2 and drops back to -2. The phase moves on even when
// there is no record to add to.
void KryCardParamRobeArtemis::Apply(VekTime dt) {
    if (m_Phase <= -1.0f) return;
    m_Phase += dt;
    if (m_Phase >= 2.0f) m_Phase = -2.0f;
    // The cosine gives a smooth pulse: 0 at phase 0, 0.5 at 0.5, 1 at 1 and 0 again at 2. The
    // reset phase -2 also gives 0, so the step that ends the run adds no jump.
    if (KryPassiveBonusRecord* record = Record())
        record->AddFloat(27, (std::cos(m_Phase * kPi - kPi) + 1.0f) * 0.5f);
}
