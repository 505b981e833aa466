/*
 * Turns the use of nine spell cards into objects and effects in the current dungeon.
 * LoadMatrixData keeps some cards' numbers by row, CanUse and HasTarget decide whether a cast may
 * start, and MakeEffect looks up the dungeon, the hero and the live target afresh before it builds
 * the spell. Objects made here are configured first and then added to the dungeon. The mass dispel
 * and the disenchant go on working after the use: one renews its control while the card is active,
 * the other adds to the game's passive bonuses.
 */
#include "game/cards/classes/kry_spell_cards.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/spells/kry_arrow_rain.h"
#include "game/spells/kry_cluster_ctrl.h"
#include "game/spells/kry_disarmor_dispel.h"
#include "game/spells/kry_electric_objs.h"
#include "game/spells/kry_ice_objs.h"
#include "game/spells/kry_lob_obj.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

// The registered name is the class identifier itself, so renaming a class also changes the name it
// is registered under.
#define KRY_IMPLEMENT_SPELL_CARD(Cls) \
    VEK_IMPLEMENT_CLASS(              \
        Cls, #Cls, Vek::ClassSpec<Cls>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KrySpellCard>())

KRY_IMPLEMENT_SPELL_CARD(KryArrowRainCard)
KRY_IMPLEMENT_SPELL_CARD(KryHolyBoltCard)
KRY_IMPLEMENT_SPELL_CARD(KryLightningCard)
KRY_IMPLEMENT_SPELL_CARD(KryFrozenSpearCard)
KRY_IMPLEMENT_SPELL_CARD(KryIceWallCard)
KRY_IMPLEMENT_SPELL_CARD(KryBarrageCard)
KRY_IMPLEMENT_SPELL_CARD(KryIceBlastCard)
KRY_IMPLEMENT_SPELL_CARD(KryMassDispellCard)
KRY_IMPLEMENT_SPELL_CARD(KryDisenchantCard)

using namespace KryCards;

namespace {

// The result is squared, so it is compared with squared limits: 40000 stands for 200 units.
// Neither pointer may be null.
f32 DistSq(const KryDungObj* a, const KryDungObj* b) {
    const f32 dx = a->m_X - b->m_X, dy = a->m_Y - b->m_Y;
    return dx * dx + dy * dy;
}

// The card level 1..3 (a card without a variant counts as level 1).
s32 Level(const KryCard* card) { return s32(card->LevelIndex()) + 1; }

}  // namespace

// ---- arrow rain ------------------------------------------------------------------------------

KryArrowRainCard::KryArrowRainCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

// The cells are kept as read; GetArrowCount applies the limits.
void KryArrowRainCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KrySpellCard::LoadMatrixData(cards, row);
    ReadInt(cards, row, "var0", m_BaseArrows);
    ReadInt(cards, row, "var1", m_ArrowStep);
}

bool KryArrowRainCard::CanUse(KryCharacter* character) {
    return KrySpellCard::CanUse(character) && PlayerInSpellPosition();
}

s32 KryArrowRainCard::GetArrowCount() const {
    // The step counts from the level index, so level 1 gets the base alone: a base of 20 and a
    // step of 10 give 20, 30 and 40. The clamp keeps odd table values from yielding a negative or
    // huge count.
    return std::clamp(m_BaseArrows + s32(LevelIndex()) * m_ArrowStep, 0, 10000);
}

// At level 2 with 30 arrows t is 0.15, d is 4.5 and q about 6.67, which is cut to 6. The count
// nearly cancels out, but because the result is truncated, a reordered or simplified formula could
// round to another whole number.
s32 KryArrowRainCard::AimInterval(s32 level, s32 arrows) {
    // Each step in single precision, as the rain's own timing is.
    const f32 t = f32(level - 1) * 0.05f + 0.1f;
    const f32 d = t * f32(arrows);
    // No arrows leave nothing to aim (and nothing to divide by).
    if (!(d > 0)) return 0;
    const f32 q = f32(arrows) / d;
    return s32(q);
}

bool KryArrowRainCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    // A card without a variant casts as State 4, and the clamp below hands the same 4 to the rain.
    const u8 state = m_CurrentVariant ? m_CurrentVariant->m_State : 4;
    const f32 spin = state == 2 ? 0.5f : state == 3 ? 1.0f : 1.5f;
    const char* effect = state == 2   ? "effects\\arrow_rain.vek"
                         : state == 3 ? "effects\\arrow_rain_2.vek"
                                      : "effects\\arrow_rain_3.vek";
    dungeon->AddFxToObj(effect, player, true, true);
    // The turning is only for show: a hero without a hierarchy instance still gets the rain.
    if (player->m_HierInst) player->m_HierInst->InsertMover(new KryRotateMover(spin, 16, true, 0), true);
    // The rain reads the row's arrows and the level; its State gives both.
    KryCastArrowRain(dungeon, player, u8(std::clamp<s32>(state, 2, 4)), m_BaseArrows, m_ArrowStep);
    return true;
}

// ---- holy bolt -------------------------------------------------------------------------------

KryHolyBoltCard::KryHolyBoltCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

bool KryHolyBoltCard::CanUse(KryCharacter* character) {
    return KrySpellCard::CanUse(character) && PlayerInSpellPosition();
}

bool KryHolyBoltCard::HasTarget() const {
    auto* monster = Vek::VekCast<KryMonsterObj>(LiveTarget(Player(Dungeon())));
    // The target has to be a living monster that does not carry this flag; other kinds of target
    // fail the cast.
    return monster && !(monster->GetMonsterFlags() & kMonsterNoIceBolt);
}

const char* KryHolyBoltCard::GetNoTargetTextId() const {
    // Tells the two refusals apart: a live target that the bolt cannot take, or no live target at
    // all.
    return LiveTarget(Player(Dungeon())) ? "card_no_target_invalid" : "card_no_target";
}

// Hearts of 0, 1, 5 and 255 give 0, 1, 2 and 127, so the result always fits the signed byte.
s8 KryHolyBoltCard::DamageFor(u8 hearts) {
    // Halving alone would leave a one-heart monster untouched.
    return s8(std::min(127, hearts ? std::max(1, hearts / 2) : 0));
}

bool KryHolyBoltCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    // The target can be lost between the check and the effect, so it is looked up again; without
    // one the effect reports failure.
    auto* target = Vek::VekCast<KryMonsterObj>(LiveTarget(player));
    if (!target) {
        Vek::Log(Vek::kLogWarning, "HolyBolt target is null, investigate");
        return false;
    }
    Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(KryClassName::kMissile);
    KryIMissile* missile = KryAs<KryIMissile>(obj.Get());
    if (!missile) return false;
    missile->ShootFrom(player, 9, DamageFor(target->m_Hearts), true, 0, 0, 1.0f, target->GetPos());
    // The missile gets both the position at the moment of the shot and the monster itself, and all
    // of it before it enters the dungeon.
    missile->SetTargetObj(target);
    dungeon->AddObject(obj.Get(), false);
    return true;
}

// ---- lightning -------------------------------------------------------------------------------

KryLightningCard::KryLightningCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

void KryLightningCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KrySpellCard::LoadMatrixData(cards, row);
    ReadLevelInts(cards, row, m_Hops, 0, 100);
}

bool KryLightningCard::HasTarget() const { return LiveTarget(Player(Dungeon())) != nullptr; }

bool KryLightningCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    KryDungObj* target = LiveTarget(player);
    // Without a target nothing is cast, yet the effect counts as made. Only the target is tested,
    // so the code below relies on LiveTarget giving none when there is no hero.
    if (!target) return true;
    const Vek::Point2D_f32 d = KrySpellKit::Unit(target->m_X - player->m_X, target->m_Y - player->m_Y);
    // The chain begins 70 units from the hero toward the target: for a target straight along the x
    // axis that is 70 units along x, with the direction (1, 0).
    KryStartElectricChain(dungeon, GetHops(), player->m_X + 70.0f * d.m_X, player->m_Y + 70.0f * d.m_Y, d.m_X, d.m_Y);
    KryvaneGame* game = Game();
    const f32 fork = game ? game->m_PassiveBonus.Float(28) : 0.0f;
    // The passive bonus 28 is the chance of a fork: 0.25 adds the side chains in about a quarter
    // of the casts.
    if (Vek::GetRandomEngine().NextFloat01() <= fork) {
        // The second direction is turned from the first, not from d, so the two end at -0.6 and
        // +0.6 on either side of the main chain. Each side chain gets a single hop, whatever the
        // card level.
        const Vek::Point2D_f32 a = KrySpellKit::Rotate(d, -0.6f), b = KrySpellKit::Rotate(a, 1.2f);
        for (const Vek::Point2D_f32& v : {a, b})
            KryStartElectricChain(dungeon, 1, player->m_X + 70.0f * v.m_X, player->m_Y + 70.0f * v.m_Y, v.m_X, v.m_Y);
    }
    KrySpellKit::PlayAt(dungeon, "sound_kry\\lightning.ogg", player->m_X, player->m_Y);
    return true;
}

// ---- frozen spear ----------------------------------------------------------------------------

KryFrozenSpearCard::KryFrozenSpearCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

bool KryFrozenSpearCard::HasTarget() const {
    KryPlayerObj* player = Player(Dungeon());
    KryDungObj* target = LiveTarget(player);
    // The target must be farther than 200 units; one at exactly 200 is refused.
    return target && DistSq(player, target) > 40000.0f;
}

u8 KryFrozenSpearCard::GetSpearValue() const {
    const u8 state = StateOf(nullptr);
    // Any state other than 3 or 4 takes the lowest value.
    return state == 4 ? 9 : state == 3 ? 6 : 4;
}

bool KryFrozenSpearCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    KryDungObj* target = LiveTarget(player);
    if (!target) return true;
    Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(KryClassName::kLob);
    if (KryILob* lob = KryAs<KryILob>(obj.Get())) {
        lob->ThrowFromMonster(player, 11, GetSpearValue(), true, nullptr, {0.0f, -120.0f}, target->GetPos());
        // The throw itself gets only a position; the target object is added when the created lob
        // is of this class.
        if (auto* spear = Vek::VekCast<KryLobObj>(obj.Get())) spear->m_Target.Reset(target);
        dungeon->AddObject(obj.Get(), false);
    }
    // The sound plays and the use counts as made even if no lob could be created.
    KrySpellKit::PlayCategoryAt(dungeon, 23, player->m_X, player->m_Y);
    return true;
}

// ---- ice wall --------------------------------------------------------------------------------

KryIceWallCard::KryIceWallCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

bool KryIceWallCard::HasTarget() const { return LiveTarget(Player(Dungeon())) != nullptr; }

bool KryIceWallCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    // A target lost before the effect makes no wall, but the use still counts as made.
    if (KryDungObj* target = LiveTarget(player)) KryCastIceWall(dungeon, Level(this), player, target);
    return true;
}

// ---- barrage ---------------------------------------------------------------------------------

KryBarrageCard::KryBarrageCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

bool KryBarrageCard::HasTarget() const {
    KryPlayerObj* player = Player(Dungeon());
    KryDungObj* target = LiveTarget(player);
    // The null test has to stand first because DistSq reads both objects. As with the spear, a
    // target within 200 units is refused.
    if (!target || DistSq(player, target) <= 40000.0f || !KrySpellCard::HasTarget()) return false;
    auto* monster = Vek::VekCast<KryMonsterObj>(target);
    // The state limit applies to monsters only; a live target of another kind passes.
    return !monster || monster->m_State < 5;
}

bool KryBarrageCard::CanUse(KryCharacter* character) {
    return KrySpellCard::CanUse(character) && HasTarget() && PlayerInSpellPosition();
}

s32 KryBarrageCard::GetMissileCount() const {
    static const char* kColumns[3] = {"var0", "var1", "var2"};
    // The count is read from the card table at each call, one column per level, so the level index
    // must stay within 0..2.
    return std::clamp(CardInt(m_Id, kColumns[LevelIndex()]), 0, 1000);
}

bool KryBarrageCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    KryDungObj* target = LiveTarget(player);
    if (!target) return true;
    const s32 level = Level(this);
    // Legend 115: a cluster pulls the monsters round the target in, within the cluster card's V0.
    if (FindVariantParam(115)) {
        Vek::RefPtr<KryClusterCtrlObj> cluster(new KryClusterCtrlObj(0, true));
        // The target is set before the collecting, which receives only a radius and takes its
        // centre from the target.
        cluster->SetTarget(target);
        cluster->CollectTargets(CardFloat(KryClusterCtrlObj::kCardId, "var0"));
        cluster->m_LevelIndex = u8(level - 1);
        dungeon->AddObject(cluster.Get(), false);
    }
    KrySpellKit::PlayAt(dungeon, "sound_kry\\crd_barrage.ogg", player->m_X, player->m_Y);
    // The barrage gets the target's coordinates at the moment of the cast, not the target itself.
    // The last two values grow with the level: 30 and 130, 60 and 160, 90 and 190.
    Vek::RefPtr<KryBarrageCtrlObj> barrage(new KryBarrageCtrlObj(GetMissileCount(), level, target->m_X, target->m_Y,
                                                                 30 * level, 100.0f + 30.0f * f32(level)));
    barrage->SetOwner(player);
    dungeon->AddObject(barrage.Get(), false);
    return true;
}

// ---- ice blast -------------------------------------------------------------------------------

KryIceBlastCard::KryIceBlastCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

void KryIceBlastCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KrySpellCard::LoadMatrixData(cards, row);
    ReadFloat(cards, row, "var0", m_Strength[0]);
    ReadFloat(cards, row, "var1", m_Strength[1]);
}

bool KryIceBlastCard::CanUse(KryCharacter* character) {
    // The live target is tested here as part of the use itself, next to the spell position.
    return KrySpellCard::CanUse(character) && LiveTarget(Player(Dungeon())) && PlayerInSpellPosition();
}

// The step is multiplied by the level 1..3, not by the index, so level 1 already includes it: var0
// = 10 and var1 = 5 give 15, 20 and 25.
f32 KryIceBlastCard::GetStrength() const { return m_Strength[0] + m_Strength[1] * f32(Level(this)); }

bool KryIceBlastCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    KryCastIceBlast(dungeon, Level(this), GetStrength(), player, LiveTarget(player));
    return true;
}

// ---- mass dispel -----------------------------------------------------------------------------

KryMassDispellCard::KryMassDispellCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

bool KryMassDispellCard::StartDispel() const {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    // UpdateCard calls this again and again while the card is active, so a control that is still
    // in the grid must count as success; otherwise each update would cast another one.
    if (KryDispelCtrlObj* running = KryDispelCtrlObj::Get(); running && running->IsInGrid()) return true;
    return KryCastMassDispel(dungeon, player) != nullptr;
}

bool KryMassDispellCard::MakeEffect(KryCharacter*) { return StartDispel(); }

void KryMassDispellCard::UpdateCard(VekTime dt) {
    KrySpellCard::UpdateCard(dt);
    // Casts the dispel anew if its control has left the grid before the active phase is over.
    if (IsActive()) StartDispel();
}

// ---- disenchant ------------------------------------------------------------------------------

KryDisenchantCard::KryDisenchantCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

void KryDisenchantCard::NotifyParams(VekTime dt) {
    KryvaneGame* game = Game();
    if (game && IsActive()) {
        // The seconds left of the effect: a time of 10 at a fraction of 0.05 gives 0.5.
        const f32 left = GetEffectTime(nullptr) * GetActiveFraction();
        KryPassiveBonusRecord& bonus = game->m_PassiveBonus;
        bonus.AddInt(KryPassiveBonusRecord::kCardCounterA, 1);
        // In the last second the second counter is added only while the sine is positive, which
        // makes it flicker about five times a second: 0.05 seconds before the end it is added, at
        // 0.15 it is not. The first counter stays steady throughout the active phase.
        if (left >= 1.0f || std::sin(31.0f * left) > 0) bonus.AddInt(KryPassiveBonusRecord::kCardCounterB, 1);
    }
    KrySpellCard::NotifyParams(dt);
}
