// Artifacts: the mana they hold while slotted, their availability, and the
// two rings that give a point of health or mana at an interval.

#include "engine/core/resources/data_matrix.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>

using namespace KryCards;

namespace {

// Works out how much of the hero's maximum mana an artifact ties up and whether it still fits, and
// lets the cards with these two ids restore a point of health or mana at an interval set by their
// level. Reserves are looked up by the level of a variant. For the rings, CanTick gates each
// update and takes in IsDisabledByContext through the base class's IsDisabled; a closed gate
// restarts the wait.
constexpr u8 kHealthRing = 6, kManaRing = 8;

}  // namespace

// --- artifacts -----------------------------------------------------------------------------------

void KryArtifactCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryCard::LoadMatrixData(cards, row);
    ReadLevelBytes(cards, row, "L%u Cost", m_Reserve);
}

void KryArtifactCard::OnSlotChanged(s32 slot, bool value, bool silent) {
    KryCard::OnSlotChanged(slot, value, silent);
    if (!silent && slot >= 0) PlaySound("sound_kry\\liquid_change.ogg");
}

u8 KryArtifactCard::GetLevelValue(KryCardVariant* variant) const { return m_Reserve[LevelIndexOf(variant)]; }

bool KryArtifactCard::CanReserveMana(KryCard* replaced, KryCardVariant* variant) const {
    // The mana a reserve comes out of is the maximum the hero has (as the
    // lower bar blocks and unblocks artifacts by it), not what is left of it.
    const KryCharacter* ch = GetCharacter();
    // Without a character nothing is free, so only a reserve of 0 could pass.
    s32 free = ch ? s32(ch->GetEffectiveMaxMana()) - s32(ch->m_ReservedMana) : 0;
    // A replaced artifact gives its reserve back, unless it is mana-blocked. With a maximum of
    // 100, 80 reserved and 15 given back, 35 is free and a reserve of 30 fits.
    if (auto* other = Vek::VekCast<KryArtifactCard>(replaced); other && other->m_ManaBlock == 0)
        free += variant ? other->m_Reserve[other->LevelIndexOf(variant)] : other->GetLevelValue(nullptr);
    return s32(GetLevelValue(variant)) <= free;
}

u8 KryArtifactCard::GetNextLevelReserve(KryCardVariant* variant) const {
    const KryCardVariant* v = VariantOrCurrent(variant);
    // State 2 is the first level, so the state less 1 is the index of the level after it: state 2
    // gives index 1, and state 4 stays at the last index, 2.
    const u32 index = v ? std::min<u32>(v->m_State > 0 ? v->m_State - 1u : 0, 2) : 0;
    // Summed as a signed number so that a discount may pass below zero before the clamp: 3 with -5
    // gives 1.
    const s32 sum = s32(m_Reserve[index]) + (m_CurrentVariant ? m_CurrentVariant->GetManaCostAdjustment() : 0);
    return u8(std::clamp(sum, 1, 255));
}

bool KryArtifactCard::IsAvailableFor(KryCard* other, KryCharacter* character, KryCardVariant* variant) {
    return CanReserveMana(other, variant) && KryCard::IsAvailableFor(other, character, variant);
}

void KryArtifactCard::CollectParamKinds(std::vector<u32>& kinds) {
    KryCard::CollectParamKinds(kinds);
    // Kinds 4 to 17 serve pairs and triples only; KryCard::HasMagicCandidates skips them when a
    // variant is to have a single parameter.
    for (u32 k = 4; k <= 17; ++k) kinds.push_back(k);
    for (u32 k : {19u, 20u, 26u, 18u}) kinds.push_back(k);
    if (HasEffect(nullptr)) kinds.push_back(25);
}

// --- the rings of life and mana --------------------------------------------------------------

KryEOTArtifactCard::KryEOTArtifactCard(const VekString& name) : KryArtifactCard(name) {
    static const char* kColumns[3] = {"var0", "var1", "var2"};
    for (u32 i = 0; i < 3; ++i) {
        // Each instance loads the intervals of both rings; UpdateCard chooses between them by id.
        m_ManaIntervals[i] = CardFloat(kManaRing, kColumns[i]);
        m_HealthIntervals[i] = CardFloat(kHealthRing, kColumns[i]);
    }
}

bool KryEOTArtifactCard::IsDisabledByContext() const {
    if (m_Id != kHealthRing && m_Id != kManaRing) return false;
    const KryCharacter* ch = GetCharacter();
    // The restriction exists on difficulty 2 alone, where a ring needs a living target. Being
    // outside a dungeon counts as disabled, while a dungeon being released or one without a player
    // does not.
    if (!ch || ch->m_Difficulty != 2) return false;
    KryDungeonBase* dungeon = Dungeon();
    if (!dungeon) return true;
    if (dungeon->m_Releasing) return false;
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    KryDungObj* target = player->m_Target.Get();
    return !target || target->IsDead();
}

bool KryEOTArtifactCard::IsUseRefused(Vek::ToolTip* tooltip, KryCharacter* character, Vek::Color colour) {
    if (!IsDisabledByContext()) return false;
    AddRefusalLine(tooltip, nullptr, Text("crd_amulet_disabled_insane"), colour);
    return true;
}

void KryEOTArtifactCard::NotifyParams(VekTime dt) {
    // Repeats the checks of IsDisabled but leaves out IsDisabledByContext, so the variant's
    // parameters keep working while the ring itself waits for a target.
    if (m_Slot < 0 || IsSlotWebbed() || IsSlotTilted() || m_BossBlocked || m_ManaBlock) return;
    if (m_CurrentVariant) m_CurrentVariant->ApplyParams(dt);
}

bool KryEOTArtifactCard::CanTick() const {
    if (m_Slot < 0 || IsDisabled()) return false;
    const KryCharacter* ch = GetCharacter();
    if (!ch) return false;
    // The test for hit points above 0, made for both rings, keeps a tick from raising a dead hero.
    if (m_Id == kHealthRing) return ch->m_HitPoints < ch->GetEffectiveMaxHitPoints() && ch->m_HitPoints > 0;
    if (m_Id == kManaRing) return ch->m_Mana < ch->GetEffectiveMaxMana() && ch->m_HitPoints > 0;
    return false;
}

void KryEOTArtifactCard::UpdateCard(VekTime dt) {
    if (m_Slot < 0 || !CanTick()) {
        // A wait cut short is lost: after a spell at full health or mana, the next point takes a
        // whole interval again.
        m_TickTimer = 0;
        return;
    }
    KryCharacter* ch = GetCharacter();
    const bool health = m_Id == kHealthRing;
    const f32 interval = (health ? m_HealthIntervals : m_ManaIntervals)[LevelIndex()];
    // An interval of 0 or less in the data gives nothing (and never spins).
    if (!(interval > 0)) {
        m_TickTimer = 0;
        return;
    }
    m_TickTimer += dt;
    KryDungeonBase* dungeon = Dungeon();
    // Several points may fall due in one step and CanTick is not asked again between them, so the
    // minimum holds the value at the maximum: 99 of 100 with two ticks ends at 100.
    while (m_TickTimer > interval) {
        m_TickTimer -= interval;
        if (health) {
            ch->m_HitPoints = std::min<u16>(u16(ch->m_HitPoints + 1), ch->GetEffectiveMaxHitPoints());
        } else {
            ch->m_Mana = std::min<u16>(u16(ch->m_Mana + 1), ch->GetEffectiveMaxMana());
        }
        if (KryPlayerObj* player = Player(dungeon)) {
            dungeon->AddFxToObj(health ? "effects\\dung_char_heal_small_fx.vek" : "effects\\dung_char_mana_small_fx.vek",
                                player, true, true);
            PlayTriggerEffect();
        }
        if (health)
            if (KryFlexiGame* game = ch->GetOpenGame(); game && game->IsInProgress()) game->SetHealed();
    }
}
