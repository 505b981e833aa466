/*
 * Implements the cards that load special attacks for the hero, and the quiver that raises what the
 * arrow cards load. A card's id gives an attack kind, which indexes the character's counters in
 * m_AttackChoiceEnabled and is also the value of m_AttackChoice. CanUse compares the counter with
 * the card's limit, and MakeEffect fills it and selects the kind. Moving or tilting a card on the
 * bar goes through FollowSlot, so that the selected attack matches the cards that are present.
 */
#include "game/cards/classes/kry_ammo_cards.h"

#include "engine/core/root/log.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

#define KRY_IMPLEMENT_AMMO_CARD(Cls, BaseCls) \
    VEK_IMPLEMENT_CLASS(Cls, #Cls,            \
                        Vek::ClassSpec<Cls>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<BaseCls>())

KRY_IMPLEMENT_AMMO_CARD(KrySpecialArrowCard, KryItemCard)
KRY_IMPLEMENT_AMMO_CARD(KryQuiverCard, KryArtifactCard)
KRY_IMPLEMENT_AMMO_CARD(KryIceAndFireBoltCard, KrySpellCard)

using namespace KryCards;

namespace {

// One past the six kinds 0 to 5. It stands both for a card without an attack and for a character
// with none chosen.
constexpr u8 kNoAttack = 6;
constexpr u32 kQuiverCard = 20;
constexpr u32 kArrowTutorial = 201;
constexpr u32 kQuiverRingLegend = 87;

// The flash of the quiver's lower-bar widget.
void FlashSlot(s32 slot) {
    // A missing hook, a negative slot or a slot without a widget just means no flash, so callers
    // can pass on a failed slot search.
    auto bar = KryGetCardHooks().m_BarWidget;
    if (KryCardWidget* w = bar && slot >= 0 ? bar(slot) : nullptr) w->StartFlash();
}

// The missile kind of an attack choice: the four arrows, then the fire and
// the ice bolt.
u8 MissileKindOfChoice(u8 choice) {
    static constexpr u8 kKinds[6] = {3, 1, 2, 4, 7, 6};
    return choice < 6 ? kKinds[choice] : 0;
}

// A load of the kind: the counter takes the count and the kind becomes the
// chosen attack (chosen again first when the counter ends at 0).
void LoadAttack(KryCharacter& ch, u8 kind, s32 count) {
    // The kind is used as an index unchecked, so callers must pass one below kNoAttack. The clamp
    // keeps the count within 0 to 99 before it is cut to a byte.
    ch.m_AttackChoiceEnabled[kind] = u8(std::clamp(count, 0, 99));
    if (ch.m_AttackChoiceEnabled[kind] == 0 && ch.m_AttackChoice == kind) ch.SelectAttackCard(ch.m_Class == 1);
    ch.m_AttackChoice = kind;
}

// The choice follows the card: off the bar (or tilted) it is chosen again,
// on the bar (or straightened) it takes this kind when none is chosen.
void FollowSlot(KryCharacter* ch, u8 kind, bool present, bool rogue) {
    // Changes the choice only when it concerns this kind or none is chosen; another attack that is
    // already selected stays.
    if (!ch || kind >= kNoAttack) return;
    if (present && ch->m_AttackChoice == kNoAttack)
        ch->m_AttackChoice = kind;
    else if (!present && ch->m_AttackChoice == kind)
        ch->SelectAttackCard(rogue);
}

}  // namespace

// The result doubles as the index of the character's counter: 0 to 3 are the arrow cards, 4 and 5
// the bolts.
u8 KryAttackKindOfCard(u32 id) {
    switch (id) {
        case 16: return 0;
        case 21: return 1;
        case 26: return 2;
        case 29: return 3;
        case 33: return 4;
        case 40: return 5;
        default: return kNoAttack;
    }
}

// ---- quiver ----------------------------------------------------------------------------------

u8 KryQuiverCard::GetBonus(KryCharacter* character) {
    // The bonus counts only while the quiver lies on the bar and isn't disabled. State 1 gives 0,
    // state 2 gives 5 and state 4 gives 15.
    auto* quiver = character ? dynamic_cast<KryQuiverCard*>(character->GetCardById(kQuiverCard)) : nullptr;
    if (!quiver || quiver->m_Slot < 0 || quiver->IsDisabled()) return 0;
    const u8 state = quiver->StateOf(nullptr);
    return state > 1 ? u8(5 * (state - 1)) : 0;
}

// ---- special arrows --------------------------------------------------------------------------

KrySpecialArrowCard::KrySpecialArrowCard(const VekString& name) : KryItemCard(name) {}

s32 KrySpecialArrowCard::GetLoadCount() const {
    // Card 29 has its own row; the other arrow cards share the row of card 16. With var0 10 and
    // var1 5, level index 2 loads 20.
    const u32 row = m_Id == 29 ? 29 : 16;
    return CardInt(row, "var0") + CardInt(row, "var1") * s32(LevelIndex());
}

s32 KrySpecialArrowCard::RollPoisonTicks() const {
    // State 1 gives 1 to 3 ticks, and each further state adds two: state 3 gives 5 to 7.
    return 2 * s32(StateOf(nullptr)) - 1 + s32(Vek::GetRandomEngine().NextBelow(3));
}

f32 KrySpecialArrowCard::GetSlowChance() const { return StateOf(nullptr) < 2 ? 0.0f : kSlowChances[LevelIndex()]; }
f32 KrySpecialArrowCard::GetFreezeChance() const {
    return StateOf(nullptr) < 2 ? 0.0f : kFreezeChances[LevelIndex()];
}

// The kind is tested before it indexes the counter. A partly filled counter may be topped up as
// long as it is below the limit.
bool KrySpecialArrowCard::CanUse(KryCharacter* character) {
    const u8 kind = KryAttackKindOfCard(m_Id);
    if (!character || kind > 3 || !KryItemCard::CanUse(character)) return false;
    return character->m_AttackChoiceEnabled[kind] < GetMaxArrows();
}

// Relies on CanUse having passed, since neither the character nor the kind is tested here.
bool KrySpecialArrowCard::MakeEffect(KryCharacter* character) {
    const KryGameHooks& hooks = KryGetGameHooks();
    if (hooks.m_IsTutorialSeen && hooks.m_ShowTutorial && !hooks.m_IsTutorialSeen(kArrowTutorial))
        hooks.m_ShowTutorial(kArrowTutorial, 0.0f);
    PlaySound("sound_kry\\crd_equip.ogg");
    const u8 kind = KryAttackKindOfCard(m_Id);
    // Adds to what is left, in 32 bits so that the byte counter can't wrap: 80 left, 20 loaded and
    // a bonus of 10 make 110, which is stored as 99.
    const s32 sum = s32(character->m_AttackChoiceEnabled[kind]) + GetLoadCount() + s32(m_LastQuiverBonus);
    LoadAttack(*character, kind, sum >= 100 ? 99 : sum);
    // Must follow LoadAttack, because the ring takes its missile kind from the attack just chosen.
    FireQuiverRing(character);
    if (KryPlayerObj* player = Player(Dungeon())) player->m_BowOffTime = 0.25f;
    return true;
}

// Fires only when the quiver's current variant has the legend's parameter. The arrows are extra
// and take nothing from the counter.
void KrySpecialArrowCard::FireQuiverRing(KryCharacter* character) const {
    auto* quiver = dynamic_cast<KryQuiverCard*>(character->GetCardById(kQuiverCard));
    KryCardVariant* v = quiver ? quiver->GetCurrentVariant() : nullptr;
    if (!v || !v->FindParam(kQuiverRingLegend)) return;
    KryDungeonBase* dungeon = Dungeon();
    if (!dungeon) {
        Vek::Log(Vek::kLogError, "Legendary quiver: no dungeon");
        return;
    }
    KryPlayerObj* player = Player(dungeon);
    if (!player) {
        Vek::Log(Vek::kLogError, "Legendary quiver: no player obj");
        return;
    }
    KryvaneGame* game = Game();
    const s32 word = KryPassiveBonusRecord::LegendCounterWord(kQuiverRingLegend);
    // The number of missiles comes from the passive bonuses; without a game or a counter word it
    // is 0 and the loop doesn't run, so n never divides as 0.
    const s32 n = game && word >= 0 ? game->m_PassiveBonus.Int(u32(word)) : 0;
    const u8 choice = character->m_AttackChoice;
    // A random first angle, then even steps: 8 missiles fly 45 degrees apart.
    f32 angle = Vek::GetRandomEngine().NextFloat01() * KrySpellKit::kTwoPi;
    for (s32 i = 0; i < n; ++i, angle += KrySpellKit::kTwoPi / f32(n)) {
        const Vek::Point2D_f32 u{std::cos(angle), std::sin(angle)};
        Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(KryClassName::kMissile);
        KryIMissile* missile = KryAs<KryIMissile>(obj.Get());
        if (!missile) return;
        missile->Launch(player, MissileKindOfChoice(choice), 1, true, 0, 0, 1.0f, false, player->GetPos(), u);
        // Kind 3 gets a seek point 500 units from the player along its own direction, so the ring
        // still spreads evenly.
        if (choice == 3) {
            missile->SetMissileFlags(0x4, 0);
            missile->SetSeekPoint(0.2f, {player->m_X + u.m_X * 500.0f, player->m_Y + u.m_Y * 500.0f});
        }
        obj->m_Flags |= 0x2000;
        dungeon->AddObject(obj.Get(), false);
    }
}

void KrySpecialArrowCard::OnSlotChanged(s32 slot, bool value, bool silent) {
    KryItemCard::OnSlotChanged(slot, value, silent);
    // Takes over the bonus without a flash: UpdateCard flashes only when the bonus differs from
    // the stored one.
    if (silent) m_LastQuiverBonus = KryQuiverCard::GetBonus(GetCharacter());
    FollowSlot(GetOwner(), KryAttackKindOfCard(m_Id), m_Slot >= 0, true);
}

void KrySpecialArrowCard::OnSlotBlocked(bool tilted) { FollowSlot(GetOwner(), KryAttackKindOfCard(m_Id), !tilted, true); }

// Compares with the bonus of the last update before storing the new one, so each change flashes
// the slot once.
void KrySpecialArrowCard::UpdateCard(VekTime dt) {
    KryCharacter* ch = GetCharacter();
    const u8 bonus = KryQuiverCard::GetBonus(ch);
    if (m_Slot >= 0 && bonus != m_LastQuiverBonus && ch) FlashSlot(ch->FindCardSlot(this));
    m_LastQuiverBonus = bonus;
    KryItemCard::UpdateCard(dt);
}

VekString KrySpecialArrowCard::LevelLineText(const VekString& text) const {
    if (m_LastQuiverBonus < 1) return Format(text, "");
    const std::string bonus = Printf("+%d (%s)", s32(m_LastQuiverBonus), Text("crd_20_desc").c_str());
    return Format(text, bonus.c_str());
}

void KrySpecialArrowCard::BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) {
    AddBaseTooltip(tooltip, icons, variant);
    AddChargeRows(tooltip, icons, variant);
}

// ---- fire and ice bolts ----------------------------------------------------------------------

KryIceAndFireBoltCard::KryIceAndFireBoltCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

// The level is read only with a current variant. Without one the count is two steps below var0:
// var0 10 and var1 2 give 6. Both bolt cards use the row of card 33.
s32 KryIceAndFireBoltCard::GetMaxBolts() const {
    const s32 steps = m_CurrentVariant ? s32(LevelIndex()) : -2;
    return CardInt(33, "var0") + CardInt(33, "var1") * steps;
}

f32 KryIceAndFireBoltCard::GetVariantStateFactor() const {
    switch (StateOf(nullptr)) {
        case 2: return 0.33f;
        case 3: return 0.5f;
        case 4: return 0.66f;
        default: return 0.0f;
    }
}

bool KryIceAndFireBoltCard::CanUse(KryCharacter* character) {
    const u8 kind = KryAttackKindOfCard(m_Id);
    if (!character || kind < 4 || kind > 5 || !KrySpellCard::CanUse(character)) return false;
    return s32(character->m_AttackChoiceEnabled[kind]) < GetMaxBolts();
}

// Fills the counter up to the limit instead of adding to it: with 3 bolts left and a limit of 12,
// it holds 12.
bool KryIceAndFireBoltCard::MakeEffect(KryCharacter* character) {
    LoadAttack(*character, KryAttackKindOfCard(m_Id), GetMaxBolts());
    return true;
}

// Returns false when no charge is left, else takes one. The last charge also puts the timer at -8,
// two seconds above the floor that UpdateCard keeps.
bool KryIceAndFireBoltCard::UseBurstCharge() {
    if (m_BurstCount <= 0) return false;
    if (--m_BurstCount == 0) m_BurstTimer = -8.0f;
    return true;
}

void KryIceAndFireBoltCard::OnSlotChanged(s32 slot, bool value, bool silent) {
    KrySpellCard::OnSlotChanged(slot, value, silent);
    // Unlike the arrow cards, a silent change leaves the chosen attack alone.
    if (silent) return;
    KryCharacter* ch = GetOwner();
    FollowSlot(ch, KryAttackKindOfCard(m_Id), m_Slot >= 0, false);
    // The card count is checked first, so that the quiver's id is looked up only when the
    // character has that many cards.
    if (ch && m_Slot >= 0 && ch->GetCardCount() > kQuiverCard) {
        auto* quiver = dynamic_cast<KryArtifactCard*>(ch->GetCardById(kQuiverCard));
        if (quiver && quiver->m_Slot >= 0) FlashSlot(ch->FindCardSlot(quiver));
    }
}

void KryIceAndFireBoltCard::OnSlotBlocked(bool tilted) {
    FollowSlot(GetOwner(), KryAttackKindOfCard(m_Id), !tilted, false);
}

void KryIceAndFireBoltCard::UpdateCard(VekTime dt) {
    // The floor of -10 stops the timer from sinking further while the card is idle. Charges that
    // are left when it drops below 0 are lost.
    m_BurstTimer = std::max(m_BurstTimer - f32(dt), -10.0f);
    if (m_BurstTimer < 0) m_BurstCount = 0;
    KrySpellCard::UpdateCard(dt);
}
