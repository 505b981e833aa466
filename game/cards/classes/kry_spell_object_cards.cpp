/*
 * Turns card use into objects that live in the dungeon. The four spell cards do this in
 * MakeEffect, which fetches the dungeon and the player, builds a shield or controller, sets it up
 * and adds it to the dungeon. The card state runs one ahead of the level, so state 2 is level 1,
 * and the code subtracts 1 for a level or 2 for an index. The mana shield and the robe keep a
 * saved orb count as the lasting truth, and their UpdateCard rebuilds missing objects from it.
 * Setting that count to zero is therefore what stops the shield from coming back.
 */
#include "game/cards/classes/kry_spell_object_cards.h"

#include "engine/core/root/random.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/spells/kry_cluster_ctrl.h"
#include "game/spells/kry_meteor_ctrl.h"
#include "game/spells/kry_rogue_decoys.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

// The base is fixed to KrySpellCard, so the robe, an artifact card, has to be registered
// separately with its own base.
#define KRY_IMPLEMENT_SPELL_OBJECT_CARD(Cls) \
    VEK_IMPLEMENT_CLASS(                     \
        Cls, #Cls, Vek::ClassSpec<Cls>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KrySpellCard>())

KRY_IMPLEMENT_SPELL_OBJECT_CARD(KryManaShieldCard)
KRY_IMPLEMENT_SPELL_OBJECT_CARD(KryDecoyCard)
KRY_IMPLEMENT_SPELL_OBJECT_CARD(KryMeteorCard)
KRY_IMPLEMENT_SPELL_OBJECT_CARD(KryClusterCard)
VEK_IMPLEMENT_CLASS(
    KryMagicRobeCard, "KryMagicRobeCard",
    Vek::ClassSpec<KryMagicRobeCard>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KryArtifactCard>())

using namespace KryCards;

// ---- mana shield ----------------------------------------------------------------

void KryManaShieldCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KrySpellCard::LoadMatrixData(cards, row);
    static const char* kColumns[3] = {"var0", "var1", "var2"};
    for (u32 i = 0; i < 3; ++i) {
        s32 orbs = 0;
        // A column that cannot be read leaves that level's earlier count in place. The cap of 100
        // also keeps the value within the signed byte of m_Orbs.
        if (ReadInt(cards, row, kColumns[i], orbs)) m_LevelOrbs[i] = u8(std::clamp(orbs, 0, 100));
    }
}

bool KryManaShieldCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KrySpellCard::SerializeFields(ser, version)) return false;
    KryRecord r(ser, "KryManaShieldCard::SerializeFields");
    r.S8(m_Orbs);
    if (!r.Ok()) return false;
    // Orbs are held only while the card's phase runs, never more than a level gives.
    if (r.IsLoading()) m_Orbs = m_ActiveFraction > 0 ? std::clamp<s8>(m_Orbs, 0, 100) : 0;
    return true;
}

u8 KryManaShieldCard::GetLevelOrbs(u8 state) const {
    // States 2, 3 and 4 pick entries 0, 1 and 2. Lower states fall back to the first entry and
    // higher ones stay on the last, so the index never leaves the array.
    return m_LevelOrbs[state >= 2 ? std::min<u32>(state - 2u, 2) : 0];
}

namespace {

// The live shield over the player, a new one when there is none.
void RaiseShield(KryManaShieldCard* card, KryDungeonBase* dungeon, KryPlayerObj* player) {
    // Reusing a shield that is already in the grid keeps a second cast from stacking another one
    // over the hero.
    if (KryManaShieldObj* shield = KryManaShieldObj::GetInstance(); shield && shield->IsInGrid()) {
        shield->SetOwner(player);
        return;
    }
    Vek::RefPtr<KryManaShieldObj> shield(new KryManaShieldObj(card));
    shield->SetOwner(player);
    dungeon->AddObject(shield.Get(), false);
}

}  // namespace

bool KryManaShieldCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    // The count is set before the shield is raised, and a recast refills it to the level's number
    // instead of adding to what is left. The limit of 127 keeps the cast to s8 from turning
    // negative.
    m_Orbs = s8(std::min<u8>(GetLevelOrbs(StateOf(nullptr)), 127));
    RaiseShield(this, dungeon, player);
    KryCards::PlaySound("sound_kry\\pl_special_spell.ogg");
    return true;
}

void KryManaShieldCard::UpdateCard(VekTime dt) {
    KrySpellCard::UpdateCard(dt);
    if (m_Orbs < 1) return;
    KryManaShieldObj* shield = KryManaShieldObj::GetInstance();
    // Only a shield in the grid counts, as an instance outside it does not cover the hero in this
    // level. With no player yet, the orbs stay and the next update tries again.
    if (shield && shield->IsInGrid()) return;
    KryDungeonBase* dungeon = Dungeon();
    if (KryPlayerObj* player = Player(dungeon)) RaiseShield(this, dungeon, player);
}

void KryManaShieldCard::OnSlotChanged(s32 slot, bool value, bool silent) {
    KrySpellCard::OnSlotChanged(slot, value, silent);
    // A negative slot means the card has left the bar. Dropping the orbs here stops UpdateCard
    // from raising the shield again.
    if (slot < 0) m_Orbs = 0;
}

void KryManaShieldCard::OnEffectEnd() { m_Orbs = 0; }

// ---- decoys ---------------------------------------------------------------------

bool KryDecoyCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    const u8 state = std::max<u8>(StateOf(nullptr), 2);
    Vek::RefPtr<KryRogueDecoyCtrlObj> control(new KryRogueDecoyCtrlObj());
    control->SetPos(player->m_X, player->m_Y);
    control->SetOwner(player);
    dungeon->AddObject(control.Get(), false);
    // State 2 passes 0.0 and one decoy, state 3 passes 0.5 and two, state 4 passes 1.0 and three.
    // The floor of 2 above keeps the unsigned count from reaching zero or wrapping round.
    control->PlaceDecoys(f32(state - 2) * 0.5f, dungeon, u32(state - 1));
    return true;
}

void KryDecoyCard::OnEffectEnd() {
    KryRogueDecoyCtrlObj* control = KryRogueDecoyCtrlObj::GetInstance();
    if (!control) return;
    // The decoys are dismissed through the controller, so this must come before the controller is
    // removed.
    control->DismissAll();
    if (KryDungeonBase* dungeon = Dungeon()) dungeon->RemoveObject(control, 0);
}

// ---- meteor ---------------------------------------------------------------------

bool KryMeteorCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    // Only the dungeon is required here; a missing player merely skips the hero's effects and
    // leaves the controller at its own default position.
    if (!dungeon) return false;
    const u8 state = std::max<u8>(StateOf(nullptr), 2);
    // Without a live target the rocks fall round the controller itself,
    // set where the target fell, or else where the hero stands.
    KryDungObj* target = LiveTarget(player);
    Vek::RefPtr<KryMeteorCtrlObj> meteor(new KryMeteorCtrlObj(s32(state) - 1));
    meteor->SetTarget(target);
    if (KryDungObj* at = target ? nullptr : player && player->GetTarget() ? player->GetTarget() : player) {
        meteor->m_X = at->m_X;
        meteor->m_Y = at->m_Y;
    }
    dungeon->AddObject(meteor.Get(), false);
    if (player) {
        dungeon->AddFxToObj("effects\\meteor_front_fx.vek", player, true, true, 0, false);
        dungeon->AddFxToObj("effects\\meteor_back_fx.vek", player, true, false, 0, false);
    }
    // Legend 103: by its chance two single rocks fall near the target, 0.5 s and 1.5 s later.
    KryvaneGame* game = Game();
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // The comparison is strict, so a bonus of 0 never wins the draw. Losing it still returns true,
    // because the main meteor has already been cast.
    if (!game || !(game->m_PassiveBonus.Float(52) > random.NextFloat01())) return true;
    const Vek::Point2D_f32 centre = target ? target->GetPos() : meteor->GetPos();
    for (u32 i = 0; i < 2; ++i) {
        Vek::Point2D_f32 at = centre;
        for (u32 attempt = 0; attempt < 30; ++attempt) {
            // Picks a point 300 to 600 units from the centre; a distance draw of 0.5 gives 450.
            // After 30 misses of the floor the rock falls on the centre itself.
            const f32 angle = random.NextFloat01() * 6.28318531f, distance = 300.0f + random.NextFloat01() * 300.0f;
            const Vek::Point2D_f32 p{centre.m_X + std::cos(angle) * distance, centre.m_Y + std::sin(angle) * distance};
            if (dungeon->IsPointOnFloor(p.m_X, p.m_Y)) {
                at = p;
                break;
            }
        }
        Vek::RefPtr<KryMeteorCtrlObj> extra(new KryMeteorCtrlObj(1));
        extra->SetPos(at.m_X, at.m_Y);
        extra->m_Timer = f32(i) + 0.5f;
        dungeon->AddObject(extra.Get(), false);
    }
    return true;
}

// ---- cluster --------------------------------------------------------------------

bool KryClusterCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player || !player->GetTarget()) return false;
    const u8 state = std::max<u8>(StateOf(nullptr), 2);
    Vek::RefPtr<KryClusterCtrlObj> cluster(new KryClusterCtrlObj(1, state <= 3));
    cluster->SetTarget(player->GetTarget());
    cluster->m_LevelIndex = u8(state - 2);
    // The argument grows by var1 for each level above the first. With var0 at 400 and var1 at
    // 0.25, level 3 gives 400 x 1.5 = 600.
    cluster->CollectTargets(CardFloat(m_Id, "var0") * (1.0f + f32(state - 2) * CardFloat(m_Id, "var1")));
    dungeon->AddObject(cluster.Get(), false);
    // Legend 73: by its chance the target's place catches fire.
    if (KryCardBaseParam* fire = FindVariantParam(73);
        fire && Vek::GetRandomEngine().NextFloat01() <= fire->GetChance())
        if (auto* level = dynamic_cast<KryDungeon*>(dungeon))
            level->AddFireOnPos(KrySpellKit::DrawFireTicks(), true, false, player->GetTarget()->m_X,
                                player->GetTarget()->m_Y, 1.3f);
    dungeon->PlayDungSoundByName("sound_kry\\cluster.ogg", 0, cluster->m_X, cluster->m_Y, 1.0f, 1.0f);
    return true;
}

// ---- magic robe -----------------------------------------------------------------

void KryMagicRobeCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryArtifactCard::LoadMatrixData(cards, row);
    s32 orbs = 0, strength = 0;
    if (ReadInt(cards, row, "var0", orbs)) m_OrbsPerLevel = u8(std::clamp<s32>(orbs, 0, kMostOrbsPerLevel));
    ReadFloat(cards, row, "var1", m_KnockDistance);
    ReadFloat(cards, row, "var2", m_RechargeTime);
    if (ReadInt(cards, row, "var3", strength)) m_Strength = u8(std::clamp(strength, 0, 100));
}

bool KryMagicRobeCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryArtifactCard::SerializeFields(ser, version)) return false;
    KryRecord r(ser, "KryMagicRobeCard::SerializeFields");
    r.F32(m_RechargeTimer);
    r.U8(m_LiveOrbs);
    if (!r.Ok()) return false;
    if (r.IsLoading()) {
        // The timer is the fraction of the recharge left, from 1 down to 0. The finite test comes
        // first because clamp would let a NaN through.
        m_RechargeTimer = std::isfinite(m_RechargeTimer) ? std::clamp(m_RechargeTimer, 0.0f, 1.0f) : 0.0f;
        // The bound here is the highest for any level, 8 x 3 = 24; UpdateCard then narrows it to
        // the card's own level.
        m_LiveOrbs = std::min<u8>(m_LiveOrbs, kMostOrbsPerLevel * 3);
    }
    return true;
}

u32 KryMagicRobeCard::MaxOrbs() const {
    const u8 state = StateOf(nullptr);
    // With 3 orbs per level, state 4 gives 9, while states 0 and 1 give none.
    return u32(m_OrbsPerLevel) * u32(state > 1 ? state - 1 : 0);
}

void KryMagicRobeCard::UpdateCard(VekTime dt) {
    KryArtifactCard::UpdateCard(dt);
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return;
    const bool ready = GetSlot() >= 0 && !IsDisabled();
    const std::vector<KryMagicRobeOrbObj*>& orbs = KryMagicRobeOrbObj::LiveOrbs();
    m_LiveOrbs = u8(std::min<u32>(m_LiveOrbs, MaxOrbs()));
    if (ready) {
        const u8 strength = StateOf(nullptr) > 2 ? m_Strength : 0;
        // The loop relies on LiveOrbs growing with each new orb, and it stops early when the
        // dungeon refuses one. Detached orbs still in the list count too, so replacements wait
        // until they are gone.
        while (orbs.size() < m_LiveOrbs) {
            Vek::RefPtr<KryMagicRobeOrbObj> orb(new KryMagicRobeOrbObj(strength, 0));
            orb->SetOwner(player);
            orb->AssignSlot(s32(MaxOrbs()));
            if (!dungeon->AddObject(orb.Get(), false)) break;
        }
    }
    auto attached = [&] {
        return u32(std::count_if(orbs.begin(), orbs.end(),
                                 [](KryMagicRobeOrbObj* o) { return !o->m_Detached && o->m_Owner.Get(); }));
    };
    // Surplus orbs are released by clearing their owner, and the count is taken afresh each pass.
    // With 6 attached and 4 wanted, the first two attached orbs are let go.
    for (KryMagicRobeOrbObj* o : orbs) {
        if (attached() <= m_LiveOrbs) break;
        if (!o->m_Detached && o->m_Owner.Get()) o->m_Owner.Reset(nullptr);
    }
    if (m_RechargeTimer > 0)
        m_RechargeTimer = std::max(0.0f, m_RechargeTimer - f32(dt) / std::max(0.01f, m_RechargeTime));
    // This raises only the wanted count; the loop above creates the orb on the next update. If the
    // count overshoots because an orb could not be added, the cap at the top of the next update
    // brings it back.
    if (m_RechargeTimer <= 0 && ready && orbs.size() < MaxOrbs()) {
        ++m_LiveOrbs;
        m_RechargeTimer = 1.0f;
    }
}
