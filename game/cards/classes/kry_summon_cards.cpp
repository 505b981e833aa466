// The golem card (the hero's companion golem and its health on the card)
// and the heal card.

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_spell_cards.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"
#include "game/spells/kry_golem_obj.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>

// Runs two spell cards whose effect outlasts the cast: one tied to a living golem, one that hands
// the hero health vials over time. The golem card's active bar follows the golem's health, and
// while the card is active Use takes a separate recast path with its own mana cost. The heal card
// drives a timer and a light on the player from its UpdateCard. Both read their own cells after
// the base class has read the row.
VEK_IMPLEMENT_CLASS(
    KryGolemCard, "KryGolemCard",
    Vek::ClassSpec<KryGolemCard>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KrySpellCard>())
VEK_IMPLEMENT_CLASS(
    KryHealSpellCard, "KryHealSpellCard",
    Vek::ClassSpec<KryHealSpellCard>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KrySpellCard>())

using namespace KryCards;

KryGolemCard::KryGolemCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

void KryGolemCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KrySpellCard::LoadMatrixData(cards, row);
    s32 cost = 0;
    // A missing var0 leaves the recast cost as it was. The clamp comes before the narrowing cast,
    // so 300 becomes 255 instead of wrapping to 44.
    if (ReadInt(cards, row, "var0", cost)) m_RecastCost = u8(std::clamp(cost, 0, 255));
}

f32 KryGolemCard::GolemHealth() {
    KryGolemObj* golem = KryGolemObj::Get();
    // No golem and a golem at zero health both read as 0, which UpdateCard takes as "no golem". 30
    // of 120 gives 0.25.
    return golem && golem->m_MaxHealth > 0 ? f32(golem->m_Health) / f32(golem->m_MaxHealth) : 0.0f;
}

u8 KryGolemCard::GetLevelManaCost(KryCardVariant* variant) const {
    return IsActive() ? m_RecastCost : KrySpellCard::GetLevelManaCost(variant);
}

void KryGolemCard::UpdateCard(VekTime dt) {
    const f32 h = GolemHealth();
    if (!Dungeon() || !(h > 0)) {
        KrySpellCard::UpdateCard(dt);
        return;
    }
    // The active bar is the golem's health; the card's timers wait meanwhile.
    if (m_ActiveFraction < 0) m_ActiveFraction = h;
    // The bar climbs to the golem's health at once but falls by at most dt per update. From 0.8
    // with dt 0.1, health 0.5 gives 0.7 and health 0.9 gives 0.9.
    const f32 a = m_ActiveFraction - dt;
    m_ActiveFraction = h > a ? h : std::min(a, 1.0f);
    if (m_ActiveFraction <= 0) {
        m_ActiveFraction = 0;
        m_RechargeFraction = 1.0f;
    }
    // The recharge bar mirrors the active one but is kept off both ends: active 0.7 gives 0.3,
    // active 1.0 gives 0.015.
    m_RechargeFraction = std::clamp(1.0f - m_ActiveFraction, 0.015f, 0.985f);
}

bool KryGolemCard::HasTarget() const { return StrikableTarget(); }

bool KryGolemCard::CanUse(KryCharacter* character) {
    if (!character) return false;
    if (m_NeedsTarget && !HasTarget()) return false;
    if (m_PopeStoleIt || !PlayerInSpellPosition()) return false;
    // Signed arithmetic, so a reserve above the mana left gives a negative number instead of
    // wrapping. With 30 mana, 20 reserved and a cost of 15, only 10 is free and the card refuses.
    if (s32(character->m_Mana) - s32(character->m_ReservedMana) < s32(GetManaCost(nullptr))) return false;
    // A recast ignores the recharge, which UpdateCard holds above 0 while the golem lives. A golem
    // still appearing, or already dead, refuses it.
    if (m_ActiveFraction > 0) {
        KryGolemObj* golem = KryGolemObj::Get();
        return golem && golem->m_State != KryGolemObj::kAppearDelay && golem->m_State != KryGolemObj::kAppearing &&
               !golem->IsDead();
    }
    return m_RechargeFraction <= 0;
}

bool KryGolemCard::Use(KryCharacter* character) {
    if (!CanUse(character)) return false;
    // Read before anything is spent: the same answer picks the payment path and later limits the
    // achievement and the voice line to a first summon.
    const bool recast = IsActive();
    if (recast) {
        const u8 cost = GetManaCost(nullptr);
        // The minimum stops the unsigned subtraction from wrapping below zero.
        character->m_Mana = u16(character->m_Mana - std::min<u16>(character->m_Mana, cost));
        if (m_CurrentVariant)
            for (KryCardBaseParam* p : m_CurrentVariant->Params()) p->OnManaSpent(character, m_RecastCost);
        KryDungeonBase* dungeon = Dungeon();
        if (KryPlayerObj* player = Player(dungeon)) player->ShowCastEffect(dungeon, IsCastFxAttached());
        PlaySound("sound_kry\\pl_cast_spell.ogg");
        NotifyCardUsed(this);
    } else if (!KrySpellCard::Use(character)) {
        return false;
    }
    // What was spent stays spent when no golem comes.
    auto* level = dynamic_cast<KryDungeon*>(Dungeon());
    if (!level || !KryGolemObj::Summon(level, u8(LevelIndex()))) return false;
    PlaySound("sound_kry\\pl_special_spell.ogg");
    if (!recast) {
        if (LumAchievManager* achievements = LumAchievManager::Get()) achievements->AddProgress(52, 1);
        if (Vek::GetRandomEngine().NextBelow(100) < 40)
            if (KryvaneGame* game = Game()) game->PlayCharacterSound(42);
    }
    // Reached only after a successful summon. Once the card is no longer active, CanUse waits for
    // this to come down to 0.
    m_RechargeFraction = 1.0f;
    return true;
}

// ---- heal ------------------------------------------------------------------------------------

KryHealSpellCard::KryHealSpellCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

void KryHealSpellCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KrySpellCard::LoadMatrixData(cards, row);
    ReadLevelFloats(cards, row, m_Intervals, 0.0f, 600.0f);
}

void KryHealSpellCard::StartLight() {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return;
    Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj);
    light->Init(1.0f, -1.0f, 1.0f, 1.0f, Vek::Color(0xFFFFE1B9u));
    light->m_Radius = 20.0f;
    light->AttachToObj(player, true);
    dungeon->AddObject(light.Get(), false);
    m_Light.Reset(light.Get());
}

void KryHealSpellCard::StopLight() {
    if (auto* light = Vek::VekCast<KryLightFXObj>(m_Light.Get())) light->SetDuration(0);
    m_Light.Reset(nullptr);
}

bool KryHealSpellCard::MakeEffect(KryCharacter*) {
    if (!Player(Dungeon())) return false;
    StartLight();
    return true;
}

void KryHealSpellCard::UpdateCard(VekTime dt) {
    KryPlayerObj* player = Player(Dungeon());
    if (!player) return;
    KrySpellCard::UpdateCard(dt);
    if (m_Slot < 0) {
        m_VialTimer = 0;
        StopLight();
        return;
    }
    const bool ready = !IsDisabled();
    // Brings the light back after a disable or a teleport put it out while the spell still runs.
    if (IsActive() && !m_Light.Get() && ready && player->IsInSpellPosition()) StartLight();
    // The teleporting hero leaves the light behind.
    if ((player->m_Flags & 0x20000) && m_Light.Get()) StopLight();
    // A disabled card loses its light but keeps the time gathered towards the next vial; leaving
    // the bar clears that too.
    if (IsActive()) {
        if (ready)
            m_VialTimer += dt;
        else
            StopLight();
    } else if (m_Light.Get()) {
        StopLight();
    }
    const f32 interval = m_Intervals[LevelIndex()];
    // With an interval of 0 the loop below would never shorten the timer and so never end.
    if (!(interval > 0)) return;
    KryCharacter* ch = GetCharacter();
    // One long step can cover several intervals: a timer of 5 with interval 2 pays twice and keeps
    // 1. At full health the interval is used up without a vial, so none are saved for later
    // wounds.
    while (m_VialTimer > interval) {
        m_VialTimer -= interval;
        if (ch && ch->m_HitPoints < ch->GetEffectiveMaxHitPoints()) ch->AddHealthVials(1);
    }
}
