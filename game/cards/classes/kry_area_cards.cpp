// The uses of the spell cards that act on the area round the hero: the cold,
// blade and force rings, the fear aura, the poison ring, the disarmor and
// the intuition.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/random.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/cards/classes/kry_ranged_cards.h"
#include "game/cards/classes/kry_spell_cards.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_lighning_obj.h"
#include "game/objects/kry_swist_obj.h"
#include "game/objects/kry_throw_card_obj.h"
#include "game/spells/kry_cluster_ctrl.h"
#include "game/spells/kry_disarmor_dispel.h"
#include "game/spells/kry_following_objs.h"
#include "game/spells/kry_knock_gfx_ctrl.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

#define KRY_IMPLEMENT_AREA_CARD(Cls) \
    VEK_IMPLEMENT_CLASS(             \
        Cls, #Cls, Vek::ClassSpec<Cls>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KrySpellCard>())

KRY_IMPLEMENT_AREA_CARD(KryPoisonNovaCard)
KRY_IMPLEMENT_AREA_CARD(KryDisarmorCard)
KRY_IMPLEMENT_AREA_CARD(KryIntuitionCard)

using namespace KryCards;

namespace {

s32 Level(const KryCard* card) { return s32(card->LevelIndex()) + 1; }

// A ring wave of the hero's round the point, added to the level.
KryShockwave2Obj* Ring(KryDungeonBase* dungeon, u8 look, u8 rangeIndex, u32 damageKind, u8 level, f32 delay,
                       f32 expansion, f32 last, Vek::Point2D_f32 at) {
    // The local reference holds the ring while it is set up and offered to the level. Callers get
    // a bare pointer, or null if the level refuses the ring, so each one tests it before touching
    // its fields.
    Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj);
    ring->Setup(dungeon, look, rangeIndex, damageKind, level, 2, delay, 0.0f, expansion, last, at.m_X, at.m_Y);
    return dungeon->AddObject(ring.Get(), false) ? ring.Get() : nullptr;
}

// Takes over the mover: it goes to the hero's animation instance, or is deleted when there is
// none, so callers can pass a fresh object and forget it.
void InsertMover(KryPlayerObj* player, Vek::HierMover* mover) {
    if (player->m_HierInst)
        player->m_HierInst->InsertMover(mover, true);
    else
        delete mover;
}

// A walking hero stops, one in an action ends it.
void StopPlayer(KryPlayerObj* player) {
    if (player->m_State == KryPlayerObj::kStateWalking) {
        player->m_StopTimer = 0.2f;
        player->SetState(0.2f, KryPlayerObj::kStateStanding);
    } else if (player->m_State == KryPlayerObj::kStateActing) {
        player->StopAction();
    }
}

}  // namespace

// ---- cold nova -------------------------------------------------------------------------------

bool KryColdNovaCard::CanUse(KryCharacter* character) {
    return KrySpellCard::CanUse(character) && PlayerInSpellPosition();
}

void KryColdNovaCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KrySpellCard::LoadMatrixData(cards, row);
    ReadChance(cards, row, "var2", m_FreezeBase, "KryColdNovaCard::LoadMatrixData");
    ReadChance(cards, row, "var3", m_FreezeStep, "KryColdNovaCard::LoadMatrixData");
}

f32 KryColdNovaCard::GetFreezeChance() const { return m_FreezeBase + f32(LevelIndex()) * m_FreezeStep; }

// 0, 0.5 and 1 for level indexes 0, 1 and 2, so the first level has no chance at all. MakeEffect
// stores it in the ring as m_IcicleChance.
f32 KryColdNovaCard::GetShatterChance() const { return 0.5f * f32(LevelIndex()); }

bool KryColdNovaCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return true;
    KryvaneGame* game = Game();
    const bool frostLegend = game && game->m_PassiveBonus.Int(75) == 1;
    if (KryShockwave2Obj* ring =
            Ring(dungeon, 2, 5, frostLegend ? 130 : 2, u8(Level(this)), 0.0f, 200.0f, -1.0f, player->GetPos())) {
        // These are set after the ring has joined the level, since Ring hands it back only then.
        // If it was refused they are skipped, while the sound and the decal still come.
        ring->m_FreezeChance = GetFreezeChance();
        ring->m_IcicleChance = GetShatterChance();
        ring->m_FollowPlayer = true;
    }
    KrySpellKit::PlayAt(dungeon, "sound_kry\\cluster.ogg", player->m_X, player->m_Y);
    dungeon->AddDecalOnPos(player->GetPos(), 5, 10.0f);
    return true;
}

// ---- sword storm -----------------------------------------------------------------------------

bool KrySwordStormCard::CanUse(KryCharacter* character) {
    return KrySpellCard::CanUse(character) && PlayerInSpellPosition();
}

bool KrySwordStormCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return true;
    InsertMover(player, new KrySmashMover(60.0f, 0.3f, 0.0f));
    InsertMover(player, new KryJumpFlexMover(0.18f, 0.8f, true, 0.3f));
    // The ring's delay of 0.3 is the same 0.3 that both movers get, so keep the three equal. The
    // level argument is a fixed 1: the card's own level plays no part in this call.
    if (KryShockwave2Obj* ring = Ring(dungeon, 7, 7, 0, 1, 0.3f, 0.0f, -1.0f, player->GetPos()))
        ring->m_FollowPlayer = true;
    player->PlayJumpVoice(dungeon);
    return true;
}

// ---- knock -----------------------------------------------------------------------------------

bool KryKnockCard::CanUse(KryCharacter* character) { return KrySpellCard::CanUse(character) && Player(Dungeon()); }

bool KryKnockCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    // The range follows the card's own range index, and the last value is 250 where the other
    // rings here pass -1. m_FollowPlayer is not set, unlike for the cold nova and the sword storm.
    if (KryShockwave2Obj* ring =
            Ring(dungeon, 0, u8(GetRangeIndex(nullptr)), 257, 1, 0.15f, 0.0f, 250.0f, player->GetPos()))
        ring->m_Flags |= 0x2000;
    InsertMover(player, new KryLeapMover(30.0f, 4.0f, 0.0f, 0.0f));
    InsertMover(player, new KryJumpFlexMover(0.2f, 0.8f, true, 0.15f));
    KryStartKnockGfxPair(dungeon, player, "effects\\knock_fx.vek", "effects\\knock_fx2.vek", -32.0f, 17);
    return true;
}

// ---- fear ------------------------------------------------------------------------------------

bool KryFearCard::CanUse(KryCharacter* character) { return KrySpellCard::CanUse(character) && PlayerInSpellPosition(); }

bool KryFearCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    StopPlayer(player);
    return KryCastFearAura(dungeon, player) != nullptr;
}

// ---- poison nova -----------------------------------------------------------------------------

KryPoisonNovaCard::KryPoisonNovaCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

u32 KryPoisonNovaCard::GetMissileCount() const {
    const u8 state = StateOf(nullptr);
    return state == 4 ? 12 : state == 3 ? 8 : 6;
}

bool KryPoisonNovaCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return true;
    KrySpellKit::PlayAt(dungeon, "sound_kry\\cluster.ogg", player->m_X, player->m_Y);
    // States 0 and 1 count as 2, so the last value is 5, 10 or 15 for State 2, 3 or 4 (5 x 3 - 5 =
    // 10). std::max needs one type for both arguments, hence the spelled-out u8.
    ShootMissileRing(dungeon, player, GetMissileCount(), 22,
                     std::max(0, 5 * s32(std::max<u8>(StateOf(nullptr), 2)) - 5));
    return true;
}

// ---- disarmor --------------------------------------------------------------------------------

KryDisarmorCard::KryDisarmorCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

bool KryDisarmorCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    // The result of the cast decides: a disarmor that returns 0 makes the use fail, and without a
    // hero it is not cast.
    return player && KryCastDisarmor(dungeon, player) > 0;
}

void KryDisarmorCard::OnSlotChanged(s32 slot, bool value, bool silent) {
    KrySpellCard::OnSlotChanged(slot, value, silent);
    // Read after the base handler, so that a change it makes to m_Slot counts. The switch belongs
    // to the whole game and not to this card, so a negative slot has to clear it just as a valid
    // one sets it.
    KryMonsterValues::GameSwitches().m_DisarmorOwned = m_Slot >= 0;
}

// ---- intuition -------------------------------------------------------------------------------

KryIntuitionCard::KryIntuitionCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

bool KryIntuitionCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    // The fx needs a variant, the sound does not. The file name carries the index from 0, so level
    // 1 uses card_intuition_wrapped_0.vek, and an added level would need its own numbered file.
    if (m_CurrentVariant)
        dungeon->AddFxToObj(Printf("effects\\card_intuition_wrapped_%u.vek", LevelIndex()).c_str(), player, true, true);
    KrySpellKit::PlayAt(dungeon, "sound_kry\\intuition.ogg", player->m_X, player->m_Y);
    return true;
}

// ---- teleport others -------------------------------------------------------------------------

namespace {

// The distance from the hero to the nearest living monster (very far
// without one within 500 units).
f32 NearestLiveMonster(KryDungeonBase* dungeon, KryPlayerObj* player) {
    // A KryDungeon already keeps this distance, so the 500 unit limit applies only to the scan
    // below, which serves other kinds of level. The scan reads the hero's position, so callers
    // test the hero first.
    if (auto* level = dynamic_cast<KryDungeon*>(dungeon)) return level->m_NearestLiveMonsterDist;
    f32 best = 10000000.0f;
    std::vector<KryDungObj*> near;
    KrySpellKit::CollectMonstersInRadius(dungeon, 500.0f, near, player->m_X, player->m_Y);
    for (KryDungObj* m : near)
        if (!m->IsDead()) best = std::min(best, std::sqrt(KrySpellKit::DistSq(m, player)));
    return best;
}

bool HoldsTeleport(const KryMonsterObj* monster) {
    for (KryMonsterAIControllerBase* c = monster->m_AIHead.Get(); c; c = c->m_Next.Get())
        if (Vek::VekCast<KryAITeleport>(c)) return true;
    return false;
}

}  // namespace

bool KryTelepOthersCard::CanUse(KryCharacter* character) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    // The comparison is strict: a monster exactly at m_Reach does not count. Only life and
    // distance matter here; MakeEffect makes the finer tests monster by monster.
    return KrySpellCard::CanUse(character) && player && m_Reach > NearestLiveMonster(dungeon, player);
}

u32 KryTelepOthersCard::GetMoveCount() const {
    const u8 state = StateOf(nullptr);
    return state == 4 ? 8 : state == 3 ? 4 : 2;
}

bool KryTelepOthersCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    std::vector<KryDungObj*> near;
    KrySpellKit::CollectMonstersInRadius(dungeon, m_Reach, near, player->m_X, player->m_Y);
    Vek::RandomEngine& rnd = Vek::GetRandomEngine();
    // Shuffles the list in place: each position from the last down to the second swaps with a
    // random one at or before it. The walk below can then go straight through and still pick at
    // random without repeats.
    for (size_t j = near.size(); j > 1; --j) std::swap(near[j - 1], near[rnd.NextBelow(u32(j))]);
    const KryCardBaseParam* first = FindVariantParam(109);
    const KryCardBaseParam* levelled = FindVariantParam(110);
    u32 left = GetMoveCount();
    // Only a monster that is sent off lowers the count. With State 3 and six monsters near, one
    // dead and the rest eligible, four of the five go. Testing j before lowering it lets the
    // unsigned index stop at 0.
    for (size_t j = near.size(); j-- > 0 && left > 0;) {
        auto* monster = Vek::VekCast<KryMonsterObj>(near[j]);
        if (!monster || monster->IsDead() || !monster->CanBeTargeted() || HoldsTeleport(monster)) continue;
        if (monster->m_State == 2) monster->EnterState(DMS_IDLE, false, -1);
        // Higher States wait longer: State 2 gives 2.0 to 2.7, State 4 gives 3.0 to 3.7. The
        // random part is drawn for each monster, which spreads their departures.
        const f32 delay = f32(StateOf(nullptr)) * 0.5f + Vek::RandFloat(1.0f, 1.7f);
        // Parameter 109 counts by its mere presence, while 110 passes its level counted from 1,
        // with 0 for no such parameter.
        monster->PushAIController(
            new KryAITeleportAway(delay, first != nullptr, levelled ? s32(levelled->GetLevelIndex()) + 1 : 0));
        Vek::RefPtr<KryLighningObj> bolt(new KryLighningObj);
        const Vek::Point2D_f32 s{player->m_X, player->m_Y - 50.0f};
        // Both ends lie 50 less in y than the monster and the hero; the third point is halfway
        // between them in x and pulled a further 200 in y. With the hero at y 300 and the monster
        // at 200, the ends are 250 and 150 and the third point (250 + 200) / 2 - 200 = 25.
        bolt->Setup(nullptr, VekString("Teleport Others"), monster->m_X, monster->m_Y - 50.0f, s.m_X, s.m_Y,
                    (s.m_X + monster->m_X) / 2, (s.m_Y + monster->m_Y) / 2 - 200.0f);
        dungeon->AddObject(bolt.Get(), false);
        --left;
    }
    return true;
}

// ---- blade throw -----------------------------------------------------------------------------

bool KryThrowCard::HasTarget() const {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    return player && GetRange(nullptr) > NearestLiveMonster(dungeon, player);
}

bool KryThrowCard::CanUse(KryCharacter* character) { return KrySpellCard::CanUse(character) && HasTarget(); }

bool KryThrowCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return false;
    if (KryDungObj* target = LiveTarget(player))
        dungeon->AddFxToObj("effects\\missile_stun_hit_fx.vek", target, true, true);
    KrySpellKit::PlayAt(dungeon, "sound_kry\\crd_throw.ogg", player->m_X, player->m_Y);
    player->PlayJumpVoice(dungeon);
    player->AttachJumpMover(30.0f, 0.5f);
    const f32 reach = GetRange(nullptr);
    const s32 level = s32(LevelIndex()) + 1;
    // Clamped before the cast to u8, which would otherwise wrap: level 3 with a var3 of 100 makes
    // 300, stored as 255 and not as 44.
    const u8 hit = u8(std::clamp(level * CardInt(m_Id, "var3"), 0, 255));
    Vek::RefPtr<KryThrowCardObj> blade(new KryThrowCardObj(reach, reach, hit, u8(level - 1)));
    // The blade was built without a position, so the hero becomes its anchor before it collects
    // targets, and both are done before the level takes it.
    blade->SetAnchor(player);
    blade->CollectTargets(dungeon);
    dungeon->AddObject(blade.Get(), false);
    InsertMover(player, new KryRotateMover(0.7f, 16, true, 0.0f));
    return true;
}

// ---- mighty blow -----------------------------------------------------------------------------

VEK_IMPLEMENT_CLASS(
    KryMightyBlowCard, "KryMightyBlowCard",
    Vek::ClassSpec<KryMightyBlowCard>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KrySpellCard>())

KryMightyBlowCard::KryMightyBlowCard(const VekString& name) : KrySpellCard(name) { ClearUseFlags(this); }

bool KryMightyBlowCard::HasTarget() const { return StrikableTarget(); }

bool KryMightyBlowCard::CanUse(KryCharacter* character) {
    return KrySpellCard::CanUse(character) && HasTarget() && PlayerInSpellPosition();
}

// Level 1 gives 0.75 x 0.375, about 0.28, and level 3 gives 0.75 x 0.5 = 0.375. LeapAt uses this
// one time for the blow, its sound and the flex mover, which keeps them in step.
f32 KryMightyBlowCard::GetStrikeDelay() const { return 0.75f * (f32(Level(this) - 1) / 16.0f + 0.375f); }

f32 KryMightyBlowCard::GetCriticalChance() const {
    const u8 state = StateOf(nullptr);
    return CardFloat(m_Id, state >= 4 ? "var3" : state == 3 ? "var2" : "var1");
}

u32 KryMightyBlowCard::GetStrikeFlags(bool critical) const {
    return (StateOf(nullptr) >= 3 ? 0x3101u : 0x3000u) | (critical ? 0x2u : 0u);
}

bool KryMightyBlowCard::MakeEffect(KryCharacter*) { return LeapAt(LiveTarget(Player(Dungeon()))); }

bool KryMightyBlowCard::LeapAt(KryDungObj* target) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player || !target) return false;
    StopPlayer(player);
    const s32 n = Level(this) - 1;
    Vek::Point2D_f32 u{target->m_X - player->m_X, target->m_Y - player->m_Y};
    // Makes a direction of length 1: a target 30 and 40 away gives 0.6 and 0.8. A hero standing on
    // the target keeps 0, 0, which avoids a division by zero.
    if (const f32 len = std::sqrt(u.m_X * u.m_X + u.m_Y * u.m_Y); len > 0) u = {u.m_X / len, u.m_Y / len};
    InsertMover(player, new KryLeapMover(s8(n), u.m_X, u.m_Y));
    const f32 t = GetStrikeDelay();
    InsertMover(player, new KryJumpFlexMover(0.175f + 0.025f * f32(n), 1.25f - 0.125f * f32(n), true, 0.9f * t));
    const s32 damage = CardInt(m_Id, "var0") + n;
    if (KryShockwave2Obj* ring = Ring(dungeon, 0, 2, 1, 0, 0.55f, 0.0f, -1.0f, target->GetPos())) {
        ring->m_Flags |= 0x2000;
        ring->AddTrackedObj(target);
    }
    KrySpellKit::PlayAt(dungeon, "sound_kry\\power_hit_start.ogg", player->m_X, player->m_Y);
    player->PlayJumpVoice(dungeon);
    // The blow, released when the leap comes down.
    const u8 state = StateOf(nullptr);
    // The critical is rolled at the cast and travels in the flags, not when the blow lands. A
    // chance of 0.25 lets the rolls 0 to 24 through, a chance of 0 none.
    const bool critical = s32(Vek::GetRandomEngine().NextBelow(101)) < s32(GetCriticalChance() * 100.0f);
    u32 flags = GetStrikeFlags(critical);
    auto* monster = Vek::VekCast<KryMonsterObj>(target);
    // The stun counts only against a monster and while the card is slotted and enabled; otherwise
    // no second random number is drawn. An active shield turns a chance of 0.3 into 0.5.
    if (KryCardBaseParam* stun = FindVariantParam(65); stun && monster && m_Slot >= 0 && !IsDisabled()) {
        const f32 chance = stun->GetChance() + (monster->HasActiveShield() ? 0.2f : 0.0f);
        if (Vek::GetRandomEngine().NextFloat01() <= chance) flags |= 0x20000;
    }
    Vek::RefPtr<KrySwistObj> swing(new KrySwistObj());
    const KryDamageRecord hit{u16(std::clamp(damage, 0, 0xFFFF)), u8(state == 4 ? 3 : 0), 0};
    swing->SetupSwistOverEnemy(target, dungeon, state == 3 ? 10 : state >= 4 ? 11 : 1, flags, hit, nullptr, 666);
    // Only the wrapper joins the level, so the swing prepared above waits until t has passed. The
    // local reference to the swing ends with this call, so the wrapper must hold its own.
    Vek::RefPtr<KryDelayedSwist> delayed(new KryDelayedSwist(t, swing.Get()));
    delayed->SetPos(target->m_X, target->m_Y);
    dungeon->AddDecalOnPos(target->GetPos(), state >= 4 ? 3 : 2, 10.0f, 0.6f);
    dungeon->AddObject(delayed.Get(), false);
    // The sound is requested now with the blow's delay t. The blow itself does not depend on a
    // sound manager being there.
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString("sound_kry\\crd_mighty_blow.ogg"), 1.0f, 0.0f, 1.0f, 0, t);
    return true;
}
