// The moves the cards start: the jump's walk and landing, the charge that
// throws monsters off the path, the teleport, the shockwaves, volley and lob
// they leave; invisibility and the rogue's viper floor.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/teleport_movers.h"
#include "game/creatures/player/kry_player_cards.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"

#include <algorithm>
#include <cmath>

using namespace KryHero;

namespace {

// Moves the hero along the path graph for the jump, teleport and charge cards and leaves their
// effects behind. Jump and teleport cover their card's distance in one go through
// WalkByCardDistance, while the charge spends m_ChargeValue step by step in UpdateCharge. Each
// move first enters the acting state with its own m_Action and at its end returns to standing.
// Teleport and charge share m_SequenceTime and m_MovePoint: the teleport counts the time down, the
// charge counts it up. Path position is the pair m_PathNode and m_PathNextNode with m_EdgeFraction
// between them, where -1 means no next node.
constexpr u32 kJumpCard = 22, kTeleportCard = 34, kChargeCard = 52;
constexpr f32 kPi = 3.14159265f;

// The sign is tested before the cast, since -1 stands for no node and would become a huge index.
bool ValidNode(const KryDungeonBase* dungeon, s32 n) {
    return dungeon && n >= 0 && size_t(n) < dungeon->m_PathNodes.size();
}

// Does no range check; callers pass the index through ValidNode first.
Vek::Point2D_f32 NodePos(const KryDungeonBase* dungeon, s32 n) {
    const KryPathNode& node = dungeon->m_PathNodes[size_t(n)];
    return {f32(node.m_X), f32(node.m_Y)};
}

// The distance from the point to the segment a-b.
f32 SegmentDistance(Vek::Point2D_f32 p, Vek::Point2D_f32 a, Vek::Point2D_f32 b) {
    const f32 dx = b.m_X - a.m_X, dy = b.m_Y - a.m_Y;
    const f32 len2 = dx * dx + dy * dy;
    // The share of the way from a to b at which the point projects. For a = (0, 0), b = (10, 0)
    // and p = (15, 0) it is 1.5, clamped to 1, so the distance is 5. A segment without length uses
    // a itself.
    f32 t = len2 > 0 ? ((p.m_X - a.m_X) * dx + (p.m_Y - a.m_Y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::sqrt(DistSq(p.m_X, p.m_Y, a.m_X + dx * t, a.m_Y + dy * t));
}

}  // namespace

namespace KryHero {

template <class T>
T* CardPart(u32 id) {
    // The result is null both without the card and when its object does not implement T, so one
    // null check covers both cases for callers.
    IKryCard* card = Card(id);
    return card ? dynamic_cast<T*>(card->GetCardObject()) : nullptr;
}
// The template body is in this source file, so other sources can link only to types instantiated
// here. A new type used elsewhere needs its own line.
template KryIRelicRage* CardPart<KryIRelicRage>(u32);
template KryIHitCounter* CardPart<KryIHitCounter>(u32);
template KryIPassiveCard* CardPart<KryIPassiveCard>(u32);

KryIMoveCard* MoveCard(u32 id) { return CardPart<KryIMoveCard>(id); }

KryIChargeCard* ChargeCard() { return CardPart<KryIChargeCard>(kChargeCard); }

}  // namespace KryHero

bool KryPlayerObj::IsInSpellPosition() const { return IsSpellPositionState(m_State); }

// An attack in progress may be broken off for a spell; the other actions, such as jump, teleport
// and charge, may not.
bool KryPlayerObj::IsSpellPositionState(u16 state) const {
    return state == kStateStanding || state == kStateWalking || (state == kStateActing && m_Action == kActionAttack);
}

// The jump card keeps its own aim point, while charge and teleport share m_MovePoint, which
// UpdateCharge steers by and StartTeleport overwrites.
void KryPlayerObj::AimMoveCards(Vek::Point2D_f32 point) {
    if (IsCardSlotted(kJumpCard))
        if (KryIMoveCard* jump = MoveCard(kJumpCard)) jump->SetAimPoint(point);
    if (IsCardSlotted(kChargeCard) || IsCardSlotted(kTeleportCard)) {
        m_MovePoint[0] = point.m_X;
        m_MovePoint[1] = point.m_Y;
    }
}

// ---- walking by a card's distance --------------------------------------------------

s32 KryPlayerObj::ClosestLinkNode(KryDungeonBase* dungeon, s32 node, s32 excludeA, s32 excludeB, f32 x, f32 y) {
    // Picks the neighbour whose edge passes closest to (x, y), not the one whose node is closest,
    // so a long edge that leads past the point can win. Returns -1 when nothing is left to choose.
    if (!ValidNode(dungeon, node)) return -1;
    const KryPathNode& n = dungeon->m_PathNodes[size_t(node)];
    const Vek::Point2D_f32 a = NodePos(dungeon, node), p{x, y};
    s32 best = -1;
    f32 bestD = 0;
    auto consider = [&](s32 t) {
        // Passing -1 excludes nothing, because negative nodes are refused by ValidNode anyway.
        if (t == excludeA || t == excludeB || !ValidNode(dungeon, t)) return;
        const f32 d = SegmentDistance(p, a, NodePos(dungeon, t));
        // The first candidate is taken whatever its distance; on a tie the earlier link stays.
        if (best < 0 || d < bestD) {
            best = t;
            bestD = d;
        }
    };
    for (const KryPathLink& l : n.m_Links) consider(s32(l.m_Target));
    // The paired node is not among the links, so it is offered as one more neighbour.
    if (n.m_Paired >= 0) consider(n.m_Paired);
    return best;
}

void KryPlayerObj::WalkByCardDistance(KryDungeonBase* dungeon, f32 distance, s32 excluded, bool collide, f32 x, f32 y,
                                      const char* errorText) {
    // Finishes the current edge first. AdvanceAlongPath returns the distance it could not spend,
    // and the node it reports in last is excluded from the next choice.
    s32 last = -1;
    f32 rest = AdvanceAlongPath(distance, dungeon, nullptr, &last, false, collide);
    // The limit of 64 edges ends the walk even if the graph keeps giving back some distance, as
    // edges without length could.
    for (s32 guard = 0; guard < 64 && rest > 0; ++guard) {
        const s32 next = ClosestLinkNode(dungeon, m_PathNode, last, excluded, x, y);
        if (next < 0) {
            // At a dead end the hero stays where the walk has brought it and the rest of the
            // distance is lost.
            Vek::Log(Vek::kLogWarning, "%s", errorText);
            return;
        }
        // A new edge begins at its start node, so the fraction goes back to 0 together with the
        // new next node.
        m_PathNextNode = next;
        m_EdgeFraction = 0;
        bool blocked = false;
        rest = AdvanceAlongPath(rest, dungeon, &blocked, &last, false, collide);
        if (blocked) return;
    }
}

// ---- the jump ------------------------------------------------------------------------

bool KryPlayerObj::InitThrowSequnce(KryDungObj* throwControl) {
    m_ThrowCtrl.Reset(throwControl);
    InterruptForMove();
    m_Action = kActionJump;
    EnterMoveState(CurrentLevel());
    m_MoveNode = -1;
    KryDungeonBase* dungeon = CurrentLevel();
    IKryCard* card = Card(kJumpCard);
    KryIMoveCard* move = MoveCard(kJumpCard);
    // The acting state has already been entered, so the jump counts as started even when there is
    // no card to supply a distance.
    if (!dungeon || !card || !move) return true;
    // move points into the card's object, so this reference keeps the object alive while the calls
    // below run.
    Vek::RefPtr<Vek::Object> hold(card->GetCardObject());
    const Vek::Point2D_f32 landing = move->GetLandingPoint();
    // The whole path distance is covered here at the start of the jump, with collision off, while
    // the throw control handles the flight.
    WalkByCardDistance(dungeon, move->GetReachedDistance(), move->GetExcludedNode(), false, landing.m_X, landing.m_Y,
                       "Jump logic error");
    const u8 state = CardState(kJumpCard);
    auto* ctrl = Vek::VekCast<KryThrowControlBaseObj>(throwControl);
    // The effects use the throw's own end point when the control is of the expected type, else the
    // card's landing point.
    const Vek::Point2D_f32 end = ctrl ? Vek::Point2D_f32(ctrl->m_EndX, ctrl->m_EndY) : landing;
    // States 3 and 4 are card levels 2 and 3: the lob comes from level 2 on, the cluster is added
    // at level 3.
    if (state >= 3) DropLandingLob(dungeon, end.m_X, end.m_Y);
    if (state >= 4 && KryGetPlayerHooks().m_Cluster) KryGetPlayerHooks().m_Cluster(dungeon, end.m_X, end.m_Y);
    return true;
}

void KryPlayerObj::EndThrowSequence() {
    // The jump must still be running. A second call finds the handle cleared, logs the error and
    // changes nothing.
    if (!m_ThrowCtrl.Get() || !(m_State == kStateActing && m_Action == kActionJump)) {
        Vek::Log(Vek::kLogError, "Player::EndThrowSequence -> logic error");
        return;
    }
    KryDungeonBase* dungeon = CurrentLevel();
    const u8 state = CardState(kJumpCard);
    if (Class() == 1 && Card(kJumpCard) && state >= 2 && state <= 4 && dungeon) {
        // Card levels 1, 2 and 3 shoot 6, 10 and 14 arrows.
        ShootLandingVolley(6 + 4 * (state - 2), dungeon);
        SpawnLandingShockwave(dungeon);
        TryShortDivineShield(46);
    }
    if (dungeon) {
        // The hero may have come down between two nodes, so both ends of its edge are checked. The
        // tests for negative values must precede the unsigned casts.
        if (m_PathNextNode >= 0) dungeon->CheckNodeCompletion(u32(m_PathNextNode));
        if (m_PathNode >= 0) dungeon->CheckNodeCompletion(u32(m_PathNode));
    }
    SetState(0.2f, kStateStanding);
    m_ThrowCtrl.Reset();
}

void KryPlayerObj::TryShortDivineShield(u32 word) {
    KryCharacter* ch = Character();
    auto bonus = KryGetPlayerHooks().m_BonusWord;
    if (!ch || !bonus) return;
    const f32 chance = bonus(word);
    // The test for a chance above 0 matters: a roll of exactly 0 would otherwise succeed at chance
    // 0. A chance of 1 succeeds on every roll.
    if (chance > 0 && !(Vek::RandFloat(0.0f, 1.0f) > chance)) ch->StartDivineShield(2.0f);
}

// ---- the teleport ----------------------------------------------------------------------

void KryPlayerObj::StartTeleport(f32 x, f32 y) {
    KryDungeonBase* dungeon = CurrentLevel();
    // Only the disappearance happens here; the hero changes its place later, in UpdateTeleport.
    if (m_HierInst) m_HierInst->InsertMover(new KryTeleportMover(1.25f, false, false, m_X, m_Y), true);
    if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\teleport_dis.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    m_MovePoint[0] = x;
    m_MovePoint[1] = y;
    m_Action = kActionTeleport;
    m_MoveNode = -1;
    EnterMoveState(dungeon);
    // The time runs down from 1.75: the move comes at 1.0, after 0.75, and the end at 0.
    m_SequenceTime = 1.75f;
    SetWalkAnimation(0.1f, false);
    // Spawned at the old place; UpdateTeleport spawns a second wave after the move.
    SpawnTeleportShockwave(dungeon);
    // This bit stays set while the hero is gone; UpdateTeleport clears it on arrival, as it does
    // with bit 2 of m_Light set below.
    m_Flags |= 0x20000;
    if (dungeon) {
        if (KryDungObj* fx = dungeon->AddFxOnPos("effects\\teleport_disappear.vek", {m_X, m_Y})) fx->m_Flags |= 0x3000;
        AddTeleportLight(dungeon);
    }
    if (m_Light) m_Light->m_Flags |= 2;
}

void KryPlayerObj::AddTeleportLight(KryDungeonBase* dungeon) {
    // Called once before and once after the move, so each end of the teleport gets its own fading
    // light at the hero's current position.
    Vek::RefPtr<KryLightFadeObj> light(new KryLightFadeObj(1.25f, nullptr));
    light->SetLightParams(5.0f * 100.0f, Vek::Color(0xFFFF80FF), 0, false, false);
    light->m_StartRadius = 500.0f;
    light->SetPos(m_X, m_Y);
    dungeon->AddObject(light.Get(), false);
}

void KryPlayerObj::UpdateTeleport(f32 dt, KryDungeonBase* dungeon) {
    // Old and new time are compared so that each stage runs once, in the frame that crosses its
    // mark: 1.02 with a dt of 0.05 gives 0.97 and triggers the move. One long frame can cross both
    // marks and then runs both stages in order.
    const f32 before = m_SequenceTime;
    m_SequenceTime -= dt;
    if (before > 1.0f && m_SequenceTime <= 1.0f && dungeon) {
        // The hero is not solid while it is carried along the path, and becomes solid again as
        // soon as the walk is done.
        m_Flags &= ~u32(kDungObjSolid);
        const Vek::Point2D_f32 aim{m_MovePoint[0], m_MovePoint[1]};
        // Without the card object the hero reappears where it vanished. Unlike the jump, this walk
        // has collision on and can stop early.
        if (KryIMoveCard* move = MoveCard(kTeleportCard))
            WalkByCardDistance(dungeon, move->GetReachedDistance(), move->GetExcludedNode(), true, aim.m_X, aim.m_Y,
                               "Telep logic error");
        m_Flags |= kDungObjSolid;
        AddTeleportLight(dungeon);
        if (m_Light) m_Light->m_Flags &= u8(~2u);
        SpawnTeleportShockwave(dungeon);
        m_Flags &= ~0x20000u;
        if (KryDungObj* fx = dungeon->AddFxOnPos("effects\\teleport_appear.vek", {m_X, m_Y})) fx->m_Flags |= 0x3000;
        if (m_HierInst) m_HierInst->InsertMover(new KryTeleportMover(1.25f, true, false, m_X, m_Y), true);
        dungeon->PlayDungSoundByName("sound_kry\\teleport_app.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    }
    if (before > 0.0f && m_SequenceTime <= 0.0f) {
        if (dungeon) {
            if (m_PathNextNode >= 0) dungeon->CheckNodeCompletion(u32(m_PathNextNode));
            if (m_PathNode >= 0) dungeon->CheckNodeCompletion(u32(m_PathNode));
        }
        TryShortDivineShield(47);
        SetState(0.2f, kStateStanding);
        // The value -1 marks no running sequence; EndCharge leaves the same value.
        m_SequenceTime = -1.0f;
    }
}

// ---- the charge ------------------------------------------------------------------------

bool KryPlayerObj::InitChargeSequence() {
    KryDungeonBase* dungeon = CurrentLevel();
    KryIChargeCard* card = ChargeCard();
    // Here the time counts up from 0 and drives the speed-up in UpdateCharge.
    m_SequenceTime = 0;
    InterruptForMove();
    m_Action = kActionCharge;
    EnterMoveState(dungeon);
    if (dungeon) {
        // EndCharge merely detaches its dust, so an effect left from an earlier charge is killed
        // before the new one replaces it.
        if (auto* old = Vek::VekCast<KryPartFXObj>(m_ChargeFx.Get())) old->Kill();
        KryDungObj* fx = dungeon->AddFxToObj("effects\\charge_dust.vek", this, true, false);
        m_ChargeFx.Reset(fx);
    }
    PlaySound("sound_kry\\charge.ogg");
    // This is the distance the charge may still cover; UpdateCharge subtracts each step. Without
    // the card it is 0 and the first update ends the charge.
    m_ChargeValue = card ? card->GetChargeValue(CardLevelIndex(kChargeCard)) : 0.0f;
    if (dungeon) {
        Vek::RefPtr<KryDungObj> res = Make(KryClassName::kReservedSpace);
        // Keeps a space of the hero's radius at the landing point until EndCharge removes it.
        if (KryIReservedSpace* space = KryAs<KryIReservedSpace>(res.Get())) {
            space->Setup(m_Radius, -1.0f, " KryPlayerObj::InitChargeSequence", 0x4903);
            const Vek::Point2D_f32 p = card ? card->GetLandingPoint() : Vek::Point2D_f32(m_X, m_Y);
            res->SetPos(p.m_X, p.m_Y);
            if (dungeon->AddObject(res.Get(), true)) {
                m_ChargeReservation.Reset(res.Get());
            } else {
                // A refused reservation is only logged. The handle is cleared so that EndCharge
                // does not remove an older object.
                m_ChargeReservation.Reset();
                Vek::Log(Vek::kLogWarning, "Charge reservation failed, logic fail!");
            }
        }
    }
    m_ChargeHits = 0;
    m_MoveNode = -1;
    // A hero standing right on a node has no edge to run along, so one is chosen towards the
    // landing point. Without it UpdateCharge would find no next node and end the charge.
    if (m_PathNextNode < 0 && ValidNode(dungeon, m_PathNode) && !dungeon->m_PathNodes[size_t(m_PathNode)].m_Links.empty())
        m_PathNextNode = ClosestLinkNode(dungeon, m_PathNode, -1, -1, m_LandingX, m_LandingY);
    m_ChargeHitList.clear();
    SetWalkAnimation(0.2f, true);
    return true;
}

void KryPlayerObj::UpdateCharge(KryDungeonBase* dungeon, f32 dt) {
    m_Moving = false;
    // A cinematic or a missing level breaks the charge off at once, through EndCharge so that the
    // reservation and the dust are released too.
    if (!dungeon || dungeon->m_CinematicMode) {
        m_ChargeValue = 0;
        EndCharge();
        return;
    }
    // The charge runs at 2.5 times the base speed, scaled by the hero's current speed factor.
    const f32 step = Values().m_BaseMoveSpeed * 2.5f * dt * GetMoveSpeedFactor();
    f32 rest = step;
    for (s32 guard = 0; guard < 64; ++guard) {
        bool blocked = false;
        s32 last = -1;
        // One pass runs at most to the point where a new edge must be chosen. With a step of 30
        // and 12 left over, 18 is charged now and 12 goes into the next pass, so the full step is
        // paid once.
        const f32 left = AdvanceAlongPath(rest, dungeon, &blocked, &last, true, true);
        if (left <= 0) {
            m_ChargeValue -= rest;
            break;
        }
        m_ChargeValue -= rest - left;
        if (blocked) {
            // An obstacle uses up the remaining distance, which makes the last test of this method
            // end the charge.
            m_ChargeValue = 0;
            break;
        }
        if (!ValidNode(dungeon, m_PathNode)) break;
        const KryPathNode& node = dungeon->m_PathNodes[size_t(m_PathNode)];
        // The node just left is excluded so the charge does not turn back, and the edge passing
        // closest to the aimed point is taken.
        const s32 next = ClosestLinkNode(dungeon, m_PathNode, last, m_MoveNode, m_MovePoint[0], m_MovePoint[1]);
        if (next < 0 || (node.m_Links.size() <= 2 && m_PathNextNode < 0 && next < 0)) break;
        m_PathNextNode = next;
        m_EdgeFraction = 0;
        rest = left;
    }
    if (auto* level = Vek::VekCast<KryDungeon>(dungeon)) {
        std::vector<KryDungObj*> near;
        level->CollectObjectsInRadius(150.0f, near, kDungObjNeverTarget, m_X, m_Y);
        for (KryDungObj* o : near) {
            // The search is centred on the hero, so the hero itself can be among the results.
            if (o == this) continue;
            if (KryIsExactly(o, KryClassName::kContainer)) {
                if (KryIContainer* c = KryAs<KryIContainer>(o); c && c->GetContainerKind() <= 3) {
                    KryDamageRecord hit;
                    o->Damage(this, hit, dungeon, o->m_X - m_X, o->m_Y - m_Y);
                }
            } else if (KryIsExactly(o, KryClassName::kMonster) && !InChargeHitList(o)) {
                // A monster thrown or killed adds to the hit count. One that was not goes on the
                // list, so later updates of this charge leave it alone.
                if (ThrowMonsterAway(o, dungeon))
                    ++m_ChargeHits;
                else
                    m_ChargeHitList.emplace_back(o);
            }
        }
    }
    m_SequenceTime += dt;
    // Over the first second the target rises from 1.0 towards 1.2, for example 1.1 at 0.5. It
    // falls back to 1.0 after that second or once less than 100 units remain.
    m_SpeedTarget = (m_ChargeValue >= 100.0f && m_SequenceTime < 1.0f) ? std::min(1.2f, 1.0f + 0.2f * m_SequenceTime)
                                                                       : 1.0f;
    // Checked after the sweep for objects, so whatever stands at the final position is still hit.
    if (!(m_ChargeValue > 0) || m_PathNextNode == m_PathNode || m_PathNextNode < 0) EndCharge();
}

bool KryPlayerObj::InChargeHitList(KryDungObj* obj) const {
    // The list holds weak handles, so a monster that is destroyed during the charge leaves an
    // empty entry that matches no live object.
    return std::any_of(m_ChargeHitList.begin(), m_ChargeHitList.end(),
                       [obj](const Vek::WeakPtr<KryDungObj>& h) { return h.Get() == obj; });
}

void KryPlayerObj::EndCharge() {
    m_SpeedTarget = 1.0f;
    m_SequenceTime = -1.0f;
    // A next node equal to the current one describes an edge without length; -1 says that the hero
    // stands on the node.
    if (m_PathNextNode == m_PathNode) m_PathNextNode = -1;
    // The dust stops following the hero but is not killed.
    if (auto* dust = Vek::VekCast<KryPartFXObj>(m_ChargeFx.Get())) dust->m_Followed.Reset();
    SetWalkAnimation(0.2f, false);
    SetState(0.2f, kStateStanding);
    // 3, 6 and 9 hits give achievement levels 1, 2 and 3; fewer than 3 raise nothing.
    const u32 level = m_ChargeHits >= 9 ? 3 : m_ChargeHits >= 6 ? 2 : m_ChargeHits >= 3 ? 1 : 0;
    if (level > 0) KryGameData::RaiseAchievement(56, level);
    if (KryDungObj* res = m_ChargeReservation.Get())
        if (KryDungeonBase* dungeon = CurrentLevel()) dungeon->RemoveObject(res, 0);
    m_ChargeReservation.Reset();
    m_ChargeHitList.clear();
    // The refund of the charge's legendary parameter.
    IKryCard* card = Card(kChargeCard);
    KryCharacter* ch = Character();
    const s32 param = card ? card->FindVariantParam(69) : -1;
    // The refund needs 6, 5 or 4 hits for parameter levels 0, 1 and 2. m_ChargeHits is still valid
    // here because it is reset only when the next charge starts.
    if (card && ch && param >= 0 && IsCardReady(kChargeCard) && s32(m_ChargeHits) >= 8 - (param + 2)) {
        const u32 cap = u32(ch->GetEffectiveMaxMana());
        // The sum is formed in 32 bits and capped at the maximum mana before it is narrowed, so it
        // cannot wrap in the 16-bit field.
        ch->m_Mana = u16(std::min<u32>(cap, u32(ch->m_Mana) + card->GetManaCost()));
        if (KryIChargeCard* charge = ChargeCard()) charge->ClearCooldown();
    }
}

bool KryPlayerObj::ThrowMonsterAway(KryDungObj* monster, KryDungeonBase* dungeon) {
    if (!monster || !dungeon) return false;
    KryIChargeCard* card = ChargeCard();
    const u8 state = CardState(kChargeCard);
    s32 flags = 1;
    if (card && state >= 3 && Vek::RandFloat(0.0f, 1.0f) < card->GetChargeValue(CardLevelIndex(kChargeCard)))
        flags = 129;
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    const f32 slowSum = hooks.m_LegendSum ? hooks.m_LegendSum(102) : 0.0f;
    // The bonus is rolled for each monster anew, not once for the charge.
    if (slowSum > 0 && !(Vek::RandFloat(0.0f, 1.0f) > slowSum)) flags |= 32;
    // States below 2 count as 2, so the number of damage steps below is never negative: state 2
    // adds none, state 4 adds two.
    const s32 level = std::max<s32>(s32(state), 2);
    const u16 damage = card ? u16(s32(card->GetBaseDamage()) + s32(card->GetDamageStep()) * (level - 2) - 1) : 0;
    // A monster that cannot be thrown takes no damage either, and the false result puts it on the
    // charge's hit list.
    if (!monster->IsThrowable()) return false;
    const Vek::Point2D_f32 d = Unit(monster->m_X - m_X, monster->m_Y - m_Y);
    Vek::RefPtr<KryDungObj> ctrlObj = Make(KryClassName::kThrowControl);
    KryIThrowControl* ctrl = KryAs<KryIThrowControl>(ctrlObj.Get());
    // The square of both radii together, so it is compared with a squared distance: radii 30 and
    // 20 give 2500.
    const f32 keep = (m_Radius + monster->m_Radius) * (m_Radius + monster->m_Radius);
    // Accepts a point only if it lies far enough from the path for both bodies, and then lets the
    // control check the throw. The same control object serves every try and joins the level only
    // on success. Without a control every try fails, which leads to the plain damage at the end.
    auto tryPoint = [&](Vek::Point2D_f32 p, bool strict) {
        const f32 path = dungeon->GetNearestPathPoint(p.m_X, p.m_Y);
        const bool away = strict ? path > keep : path >= keep;
        if (!away || !ctrl) return false;
        if (!ctrl->TrySetupThrow(monster, dungeon, flags, 1.0f, 1.0f, u8(std::min<u16>(damage, 255)), 0, p))
            return false;
        dungeon->AddObject(ctrlObj.Get(), false);
        return true;
    };
    // Searches a fan pointing away from the hero, the far points first: 11 distances from the
    // monster's radius plus 300 down to plus 100, five random angles for each, tried on both
    // sides. That is up to 110 points.
    for (s32 w = 0; w <= 200; w += 20) {
        const f32 len = monster->m_Radius + 300.0f - f32(w);
        for (s32 i = 0; i < 5; ++i) {
            const f32 a = 0.1f + 0.25f * Vek::RandFloat(0.0f, 1.0f);
            for (f32 s : {a, -a}) {
                const f32 c = std::cos(s), sn = std::sin(s);
                // Turns the direction from hero to monster by s, between 0.1 and 0.35 radians to
                // either side, and stretches it to len.
                const Vek::Point2D_f32 r{(d.m_X * c - d.m_Y * sn) * len, (d.m_X * sn + d.m_Y * c) * len};
                if (tryPoint({monster->m_X + r.m_X, monster->m_Y + r.m_Y}, false)) return true;
            }
        }
    }
    // When the fan finds no place, 11 random points around the monster are tried in any direction,
    // under the strict distance test.
    for (s32 i = 0; i < 11; ++i) {
        const Vek::Point2D_f32 p{monster->m_X + Vek::RandFloat(-300.0f, 300.0f),
                                 monster->m_Y + Vek::RandFloat(-300.0f, 300.0f)};
        if (tryPoint(p, true)) return true;
    }
    // No landing place was found, so the monster is hit on the spot. It counts as a charge hit
    // only if that kills it.
    KryDamageRecord hit;
    hit.m_Amount = damage;
    monster->Damage(this, hit, dungeon, d.m_X, d.m_Y);
    return monster->IsDead();
}

// ---- landing effects ---------------------------------------------------------------------

void KryPlayerObj::ShootLandingVolley(s32 count, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    std::vector<Vek::WeakPtr<KryDungObj>> list;
    dungeon->CollectMonsterRefsInRadius(m_X, m_Y, 500.0f, 0, list);
    Vek::RandomEngine& rnd = Vek::GetRandomEngine();
    // Each targetable monster gets at most one arrow. With 6 arrows and 3 such monsters, 3 are
    // aimed and the other 3 fly in random directions below.
    while (!list.empty() && count > 0) {
        const size_t i = size_t(rnd.Next() % u32(list.size()));
        // A monster that is gone or not targetable is dropped from the list without using up an
        // arrow.
        if (KryDungObj* m = list[i].Get(); m && IsTargetable(m)) {
            ShootVolleyArrow(dungeon, m->m_X, m->m_Y);
            --count;
        }
        // The last entry fills the gap, so removal is cheap; the order does not matter because the
        // pick is random.
        list[i] = list.back();
        list.pop_back();
    }
    for (; count > 0; --count) {
        const f32 a = Vek::RandFloat(-kPi, kPi);
        // The target lies 10 units from the hero on a circle and merely sets the arrow's
        // direction.
        ShootVolleyArrow(dungeon, m_X - 10.0f * std::sin(a), m_Y + 10.0f * std::cos(a));
    }
}

void KryPlayerObj::SpawnShockwave(KryDungeonBase* dungeon, u8 element, u8 sizeIndex, f32 damage, f32 width,
                                  f32 extraRadius) {
    if (!dungeon) return;
    // The reference keeps the wave alive through Setup until the level takes it. Damage is clamped
    // to 0..255 because it is passed on as a byte.
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj);
    // Side 2: made by the hero, who is never hit; width is the start delay.
    wave->Setup(dungeon, element, sizeIndex, 0, u8(std::clamp(damage, 0.0f, 255.0f)), 2, width, extraRadius, 0, -1.0f,
                m_X, m_Y);
    dungeon->AddObject(wave.Get(), false);
}

void KryPlayerObj::SpawnLandingShockwave(KryDungeonBase* dungeon) { SpawnShockwave(dungeon, 14, 3, 0, 0, 0); }

void KryPlayerObj::SpawnInvisibilityShockwave(KryDungeonBase* dungeon) { SpawnShockwave(dungeon, 13, 0, 0, 0, 500); }

void KryPlayerObj::SpawnTeleportShockwave(KryDungeonBase* dungeon) {
    // GetBookElement writes the id of the card that supplied the element; if it stays 0, no card
    // flashes at the end.
    u32 widget = 0;
    const u8 kind = GetBookElement(widget);
    const u8 element = kind == 7 ? 1 : kind == 6 ? 2 : 4;
    // Card states 2, 3 and 4 become sizes 1, 2 and 3. A missing card, state 0, also gives 1, so
    // the multipliers below do not go negative.
    const u8 level = u8(std::max<s32>(1, s32(CardState(kTeleportCard)) - 1));
    // Level 1 adds no damage. At level 3 a var0 of 10.5 gives 21; a fraction would be cut off.
    const f32 damage = f32(s32(f32(level - 1) * CardCell(kTeleportCard, "var0")));
    const f32 extra = f32(level - 1) * 0.1f * CardCell(kTeleportCard, "var1");
    SpawnShockwave(dungeon, element, level, damage, 0.5f, extra);
    if (widget) FlashCard(widget);
}

u8 KryPlayerObj::GetBookElement(u32& widgetCard) { return GetBookMissileKind(nullptr, widgetCard); }

void KryPlayerObj::DropLandingLob(KryDungeonBase* dungeon, f32 x, f32 y) {
    Vek::RefPtr<KryDungObj> obj = Make(KryClassName::kLob);
    KryILob* lob = KryAs<KryILob>(obj.Get());
    if (!lob || !dungeon) return;
    // The lob starts 250 units off in y and up to 100 to either side, so its path varies, but it
    // comes down exactly at (x, y).
    lob->ThrowToPosition(5, 1, true, nullptr, false, {x + Vek::RandFloat(-100.0f, 100.0f), y - 250.0f}, {x, y});
    dungeon->AddObject(obj.Get(), false);
}

// ---- invisibility and the viper floor --------------------------------------------------------

void KryPlayerObj::StartInvisibility(u32 potionCard) {
    // Without an animation instance there is nothing to fade, so neither the effects nor the sound
    // start.
    if (!m_HierInst) return;
    auto* fade = new KryTransparentMover(0.2f, 0.5f, 0.0f);
    fade->m_Saved = true;
    m_HierInst->InsertMover(fade, false);
    // The handle is kept beside the instance's mover list so that the running fade can be reached
    // later.
    m_Invisibility.Reset(fade);
    KryDungeonBase* dungeon = CurrentLevel();
    // The effect hook is optional; without it the fade and the sound still play.
    if (auto knock = KryGetPlayerHooks().m_KnockGfx; knock && dungeon) {
        knock(dungeon, this, 32.0f, "effects\\invisibility_front.vek", potionCard);
        knock(dungeon, this, -23.0f, "effects\\invisibility_back.vek", potionCard);
    }
    PlaySound("sound_kry\\crd_invis_on.ogg");
}

bool KryPlayerObj::IsViperFloorShown() const {
    auto* fx = Vek::VekCast<KryPartFXObj>(m_ViperFloor.Get());
    // The handle can outlast the visible effect, so the effect's own instance is tested as well.
    return fx && fx->m_Instance;
}

void KryPlayerObj::StartViperFloor() {
    if (IsViperFloorShown()) return;
    // Clears an old effect that is still referenced but no longer shown before a new one takes its
    // handle.
    StopViperFloor();
    if (KryDungeonBase* dungeon = CurrentLevel())
        m_ViperFloor.Reset(dungeon->AddFxToObj("effects\\state_archer_viper_floor.vek", this, true, false));
}

void KryPlayerObj::StopViperFloor() {
    if (auto* fx = Vek::VekCast<KryPartFXObj>(m_ViperFloor.Get())) {
        // The last position is read while the followed object is still known; after the reset
        // below, the effect would no longer have it.
        if (KryDungObj* followed = fx->m_Followed.Get()) {
            const Vek::Point2D_f32 aim = followed->GetAimPos();
            fx->SetPos(aim.m_X, aim.m_Y + 1.0f);
        }
        fx->m_Followed.Reset();
        fx->m_Following = false;
        fx->Kill();
    }
    m_ViperFloor.Reset();
}
