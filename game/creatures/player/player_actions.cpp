// The hero acts on an object: strikes a monster, walks through a door, leaves
// by an entrance; and the action state's per-frame handler.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/player/kry_player_cards.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>
#include <vector>

using namespace KryHero;

namespace {

constexpr u32 kRelicRageCard = 76;
constexpr u32 kWhetstoneCard = 77;
// A squared distance, so it is compared with DistSq without a square root: 500 * 500 = 250000.
// ActOnObject tests with > and UpdateApproach with <=, so a monster at exactly 500 units is in
// reach for both; if the two disagreed there, the walk up could end where no strike follows.
constexpr f32 kStrikeRangeSq = 250000.0f;

// Compares the class name itself, so an object of a derived class with its own name does not
// match. Null gives false.
bool IsExactly(KryDungObj* obj, const char* className) {
    return obj && obj->GetClass()->GetName() == VekString(className);
}

// The container test comes first; a container of kind 4 or more falls through to the monster test.
// Objects that match neither give 0, which callers still pass on to the achievement sequence.
s32 EventKind(KryDungObj* obj) {
    if (KryIContainer* c = KryAs<KryIContainer>(obj); c && c->GetContainerKind() <= 3) return 1;
    if (KryAs<KryIMonster>(obj) && MonsterFamily(obj) == 6) return 2;
    return 0;
}

// A swing over the monster: {look, flags, hits, hit flags, value}.
void Swing(KryDungeon* level, KryDungObj* monster, f32 look, u32 flags, u32 hits) {
    if (!level || !monster) return;
    // Flags and hit count travel as floats. An f32 keeps 24 significant bits, so a flag word
    // survives only while its highest and lowest set bits are at most 23 places apart. The fullest
    // word built below, 0x3E03000, spans bits 12 to 25 and stays exact.
    const f32 values[5] = {look, f32(flags), f32(hits), 0.0f, 666.0f};
    level->AddSwistOverEnemy(1.0f, monster, values);
}

}  // namespace

// Starts only the visible part of leaving: facing, fade and walk animation. The caller sets the
// action, and UpdateState_Action then waits until m_FadeMover.Get() no longer yields the fade.
// Without a hierarchy instance no mover is made, so there is no new fade to wait for.
void KryPlayerObj::FadeThrough(KryDungObj* obj, KryDungeonBase* dungeon) {
    Vek::Point2D_f32 d{obj->m_X - m_X, obj->m_Y - m_Y};
    if (m_HierInst) SetFacing(Kry::GetDirectionSector16FromDelta(d.m_X, d.m_Y));
    d = Unit(d.m_X, d.m_Y);
    if (!m_HierInst) return;
    // A missing dungeon or a scale of zero or less counts as 1, which keeps the division below
    // valid. With a scale of 0.5 and a direction of (0, 1), the vertical offset is 64 / 0.5 = 128.
    const f32 vs = dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    auto* mover = new KryDirectionalFadeMover(2.0f, 64.0f * d.m_X, 64.0f * d.m_Y / vs, false);
    m_FadeMover.Reset(mover);
    m_HierInst->InsertMover(mover, false);
    m_Moving = true;
    SetWalkAnimation(0.2f, true);
}

// Tries the cases in order: a key walk, a press during a busy state, a walk up already under way,
// then the act itself. Fresh presses (repeat false) advance the achievement sequence, silent
// leaves aggro and the shield counter alone, and walkUp lets an unreachable monster start an
// approach.
void KryPlayerObj::ActOnObject(KryDungObj* obj, KryDungeonBase* dungeon, bool repeat, bool silent, bool walkUp) {
    if (!obj) return;
    if (TryStartKeyWalk(dungeon)) return;
    // Acting on something else drops the walk up. The same object keeps it, which the held-press
    // test further down relies on.
    if (m_Approach.Get() != obj) m_Approach.Reset();
    KryDungeon* level = Level(dungeon);
    const bool isMonster = KryAs<KryIMonster>(obj) != nullptr;
    // The auto-attack timer restarts only when the target changes; repeated presses on the same
    // monster leave it running.
    if (isMonster && m_Target.Get() != obj) {
        SetTarget(obj);
        m_ActionTime = Values().m_AutoAttackTime;
    }
    const s32 eventKind = EventKind(obj);
    const bool attacking = m_State == kStateActing && m_Action == kActionAttack;
    // Only monsters can be out of reach here. Any other object is acted on at whatever distance
    // the caller allowed.
    const bool outOfReach = isMonster && DistSq(obj->m_X, obj->m_Y, m_X, m_Y) > kStrikeRangeSq;
    // A press on a monster out of reach during the attack step a resting
    // pointer began: that step strikes nothing, the hero sets out.
    if (attacking && walkUp && !repeat && outOfReach) {
        StartApproach(obj, dungeon);
        if (level) level->AdvanceAchievementSequence(eventKind);
        return;
    }
    if (!IsReadyForInput() || attacking) {
        // While the hero is busy, only a plain door or entrance is remembered for later, and a
        // queued level-up is not overwritten by it. A press on anything else is dropped, apart
        // from the achievement step.
        if ((IsExactly(obj, KryClassName::kDoor) || IsExactly(obj, KryClassName::kEntrance)) &&
            m_QueuedState != kStateLevelUp) {
            m_QueuedState = kStateActing;
            m_QueuedObj.Reset(obj);
        }
        if (!repeat && level) level->AdvanceAchievementSequence(eventKind);
        return;
    }
    // Held on a monster being walked up to: the walk goes on.
    if (!repeat && outOfReach && m_Approach.Get() == obj && m_State == kStateWalking) {
        if (level) level->AdvanceAchievementSequence(eventKind);
        return;
    }
    SetState(0.2f, kStateActing);
    // Kept because the door and entrance handlers need the object again frames later, once the
    // fade is over.
    m_ActionObj.Reset(obj);
    if (KryIDoor* door = KryAs<KryIDoor>(obj)) {
        FadeThrough(obj, dungeon);
        (void)door;
        m_Action = kActionDoor;
        // A door runs in two phases: false while the hero fades out on the near side, true once
        // UpdateState_Action has put him on the far node.
        m_DoorArrival = false;
    } else if (KryAs<KryIEntrance>(obj)) {
        FadeThrough(obj, dungeon);
        // Caps the remaining shield time at 0.25; a shorter remainder is left as it is.
        if (KryCharacter* ch = Character(); ch && ch->m_DivineShieldTime > 0.25f) ch->m_DivineShieldTime = 0.25f;
        m_Action = kActionEntrance;
        PlaySound("sound_kry\\other_click.ogg");
    } else {
        StartActionToward(false, obj->m_X, obj->m_Y);
        // Stays true for objects that are not a KryMonsterObj, so these are struck without the
        // aggro, shield and reach checks.
        bool strike = true;
        if (auto* monster = Vek::VekCast<KryMonsterObj>(obj)) {
            if (!silent) monster->m_Aggro = 1.0f;
            const bool shielded = monster->HasActiveShield();
            // This path returns early, so it skips both the cooldown and the achievement step at
            // the end. SwingOverShieldedMonster advances the sequence itself; doing it here too
            // would count the press twice.
            if (shielded && (monster->GetMonsterFlags() & 0x100) && m_AttackCooldown <= 0) {
                SwingOverShieldedMonster(dungeon, obj, repeat, eventKind);
                return;
            }
            if (shielded && !silent) {
                // Counts swings at a shielded monster while the character's reached mod is below
                // 15. The fifteenth shows tutorial 111 and starts the count again from zero.
                if (KryCharacter* ch = Character(); ch && ch->GetReachedMod() < 15) ++m_SwingCount;
                if (m_SwingCount >= 15) {
                    if (auto show = KryGetPlayerHooks().m_ShowTutorial) show(111);
                    m_SwingCount = 0;
                }
            }
            // Out of reach, the hero turns but does not strike. A fresh press with walkUp goes on
            // to StartApproach, whose StopAction ends the action begun just above.
            if (outOfReach) {
                if (KryMonsterObj::GetHoverTarget() == monster) KryMonsterObj::SetHoverTarget(nullptr);
                strike = false;
                if (!repeat && walkUp) StartApproach(obj, dungeon);
            }
        }
        if (strike && m_AttackCooldown <= 0) {
            // Class 2 shoots, class 1 chooses by distance, and the others swing with whatever
            // their cards add.
            switch (Class()) {
                case 2: ShootMissile(dungeon, obj, false, obj->m_X, obj->m_Y); break;
                case 1:
                    // 40000 is 200 units squared. At 150 units (22500) the object itself is hit;
                    // at 300 (90000) the swing goes to the level's nearest monster instead, and a
                    // missile flies only if there is none.
                    if (DistSq(obj->m_X, obj->m_Y, m_X, m_Y) < 40000.0f)
                        Swing(level, obj, 0, 0x1000, 1);
                    else if (KryDungObj* nearest = level ? level->m_NearestMonster.Get() : nullptr)
                        Swing(level, nearest, 0, 0x1000, 1);
                    else
                        ShootMissile(dungeon, obj, false, obj->m_X, obj->m_Y);
                    break;
                default: {
                    u32 hits = 1, flags = repeat ? 0 : 0x2000000;
                    f32 look = 0;
                    // The card must be ready, at state 2 or higher and active. A level value of 2
                    // then makes 3 hits, and the active use is released by this swing.
                    if (IsCardReady(kWhetstoneCard) && CardState(kWhetstoneCard) >= 2 && IsCardActive(kWhetstoneCard)) {
                        hits = 1 + u32(CardLevelValue(kWhetstoneCard, "var0", "var1"));
                        if (auto release = KryGetPlayerHooks().m_ReleaseActiveUse) release(kWhetstoneCard);
                        if (CardParam(kWhetstoneCard, 119) >= 0) flags |= 0x400000;
                    }
                    // Needs a fresh press, a monster the card can hit and a completed combo for
                    // its family. The bonus adds to the whetstone's: 3 hits with a card state of 1
                    // become 3 + 1 + 1 = 5.
                    if (!repeat && IsCardReady(kRelicRageCard))
                        if (auto* rage = CardPart<KryIRelicRage>(kRelicRageCard);
                            rage && rage->CanHit(obj) && rage->IsComboComplete(MonsterFamily(obj))) {
                            look = 13;
                            hits += CardState(kRelicRageCard) + 1u;
                            flags |= 0x1003000;
                            auto word = KryGetPlayerHooks().m_BonusWord;
                            if (word && word(78) != 0) flags |= 0xA00000;
                            FlashCard(kRelicRageCard);
                            if (dungeon) {
                                Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj);
                                const Vek::Point2D_f32 at = obj->GetRenderPos();
                                // The hero's ring, the card's State as its size index, a delay of 0.2.
                                wave->Setup(dungeon, 0, CardState(kRelicRageCard), 0, 1, 2, 0.2f, 0, 0, -1.0f, at.m_X,
                                            at.m_Y);
                                wave->AddTrackedObj(obj);
                                dungeon->AddObject(wave.Get(), false);
                            }
                        }
                    Swing(level, obj, look, flags, hits);
                    break;
                }
            }
            // Set after each kind of strike, also when Swing found no level and did nothing. Until
            // it runs down to zero, further presses turn the hero without striking.
            m_AttackCooldown = SlowTimeFactor() - 0.05f;
        }
    }
    if (!repeat && level) level->AdvanceAchievementSequence(eventKind);
}

namespace {

// Stairs that take the hero when acted on: not locked.
KryEntranceObj* OpenStairs(KryDungObj* obj) {
    auto* stairs = Vek::VekCast<KryEntranceObj>(obj);
    return stairs && stairs->m_LockState <= 0.0f ? stairs : nullptr;
}

// What a click out of reach sends the hero walking up to, besides monsters:
// stairs that take him, or an object that takes the click.
bool TakesClickFromAfar(KryDungObj* obj) {
    if (OpenStairs(obj)) return true;
    KryIClickTarget* target = KryAs<KryIClickTarget>(obj);
    return target && target->TakesClick();
}

// Where the walk up to an object heads: the stairs' own path node, which
// lies on the floor; a monster's or an object's place.
Vek::Point2D_f32 ApproachPoint(KryDungObj* obj, KryDungeonBase* dungeon) {
    // Locked stairs, or stairs whose node index is negative or past the end, fall back to the
    // object's own position.
    if (const KryEntranceObj* stairs = OpenStairs(obj))
        if (stairs->m_PathNode >= 0 && size_t(stairs->m_PathNode) < dungeon->m_PathNodes.size()) {
            const KryPathNode& n = dungeon->m_PathNodes[size_t(stairs->m_PathNode)];
            return {f32(n.m_X), f32(n.m_Y)};
        }
    return {obj->m_X, obj->m_Y};
}

}  // namespace

// Despite the parameter's name, this also takes stairs and click targets. On return m_Approach is
// set only if a walk began or a door was entered; otherwise it is cleared, and callers read that
// as failure.
void KryPlayerObj::StartApproach(KryDungObj* monster, KryDungeonBase* dungeon) {
    StopAction();
    m_Approach.Reset(monster);
    // The starting point of this leg; UpdateApproach measures against it to see whether the hero
    // got anywhere.
    m_ApproachFrom = {m_X, m_Y};
    WalkToPoint(dungeon, ApproachPoint(monster, dungeon));
    // Standing at a door whose far side lies nearer: through it at once.
    if (m_State != kStateWalking && !ApproachThroughDoor(dungeon, monster)) m_Approach.Reset();
}

bool KryPlayerObj::ApproachClickedObject(KryDungeonBase* dungeon) {
    // A null dungeon gives a null object, so the check on the object has to stay ahead of the
    // calls on dungeon in the condition below.
    KryDungObj* hovered = dungeon ? dungeon->GetHoveredObject() : nullptr;
    // What is in reach takes the click itself; hold position takes none.
    if (!TakesClickFromAfar(hovered) || dungeon->GetHoveredInRangeObject() || IsFrozen() || HoldPosition())
        return false;
    StartApproach(hovered, dungeon);
    return m_Approach.Get() != nullptr;
}

// Returns true only in the call where the object came into reach and was acted on; a walk still
// going on, or given up, returns false.
bool KryPlayerObj::UpdateApproach(KryDungeonBase* dungeon) {
    KryDungObj* monster = m_Approach.Get();
    if (!monster) return false;
    const bool stairs = Vek::VekCast<KryEntranceObj>(monster) != nullptr;
    KryIClickTarget* target = stairs ? nullptr : KryAs<KryIClickTarget>(monster);
    // Conditions are checked again on each call, as the object can die, leave the grid, become
    // locked or stop taking clicks during the walk. Only the approach is dropped; the current walk
    // is not stopped here.
    if (monster->IsDead() || !monster->IsInGrid() || IsFrozen() || (stairs && !OpenStairs(monster)) ||
        (target && !target->TakesClick())) {
        m_Approach.Reset();
        return false;
    }
    // Stairs and click targets use the dungeon's activation range, monsters the 500-unit strike
    // range.
    const bool inReach = stairs || target ? dungeon->IsInActivationRange(monster)
                                          : DistSq(monster->m_X, monster->m_Y, m_X, m_Y) <= kStrikeRangeSq;
    if (inReach) {
        // Cleared before acting, so that an approach started by the act itself is not wiped
        // afterwards.
        m_Approach.Reset();
        if (m_State == kStateWalking) StopWalk();
        m_WalkRequest = false;
        // The act on stairs or a monster is a fresh but silent one: it raises no aggro and adds
        // nothing to the shield counter.
        if (target)
            target->ActOnClick(dungeon);
        else
            ActOnObject(monster, dungeon, false, true);
        return true;
    }
    // The walk stopped at a junction, a dead end or a door: on toward the
    // object.
    if (m_State == kStateStanding) {
        // Set out again from where the last walk set out, he would stand
        // there flipping between walking and standing, striking nothing,
        // while what blocks him strikes him: the walk up ends, and he takes
        // on what stands in his reach.
        if (DistSq(m_ApproachFrom.m_X, m_ApproachFrom.m_Y, m_X, m_Y) < 4.0f) {
            // The 4 is a squared distance: less than 2 units gained since setting out counts as
            // stuck. A shift of (1, 1) gives 2 and ends the approach.
            m_Approach.Reset();
            return false;
        }
        // Moving the mark makes the next stop be judged by this leg alone, not by the whole way
        // walked.
        m_ApproachFrom = {m_X, m_Y};
        WalkToPoint(dungeon, ApproachPoint(monster, dungeon));
        if (m_State != kStateWalking && !ApproachThroughDoor(dungeon, monster)) m_Approach.Reset();
    }
    return false;
}

// Looks at the node paired with the hero's own, checks that it lies nearer the object, then finds
// an unlocked door joining the two and acts on it. True means the hero is on his way through and
// the approach still stands.
bool KryPlayerObj::ApproachThroughDoor(KryDungeonBase* dungeon, KryDungObj* monster) {
    KryDungeon* level = Level(dungeon);
    if (!level || m_PathNode < 0 || size_t(m_PathNode) >= level->m_PathNodes.size()) return false;
    const s32 pair = level->m_PathNodes[size_t(m_PathNode)].m_Paired;
    if (pair < 0 || size_t(pair) >= level->m_PathNodes.size()) return false;
    const KryPathNode& far = level->m_PathNodes[size_t(pair)];
    // The far side must be strictly nearer. An equal distance is refused too, so the hero is not
    // sent back and forth between two equally good sides.
    if (DistSq(f32(far.m_X), f32(far.m_Y), monster->m_X, monster->m_Y) >= DistSq(m_X, m_Y, monster->m_X, monster->m_Y))
        return false;
    std::vector<KryDungObj*> near;
    level->CollectObjectsInRadius(400.0f, near, 0, m_X, m_Y);
    for (KryDungObj* o : near) {
        auto* door = Vek::VekCast<KryDoorObj>(o);
        if (!door || door->m_LockState > 0.0f) continue;
        const s32 a = door->GetDoorNode(0), b = door->GetDoorNode(1);
        // A door may list its two nodes in either order. Matching both ends rules out another door
        // that merely stands within the 400 units.
        if (!((a == m_PathNode && b == pair) || (b == m_PathNode && a == pair))) continue;
        // The door's act sends the hero through; the walk-up goes on from
        // the far side.
        Vek::RefPtr<KryDungObj> keep(monster);
        door->Act(dungeon);
        // The act may not have taken hold; only a hero now in the door action counts as going
        // through.
        if (m_State != kStateActing || m_Action != kActionDoor) return false;
        // Set again because ActOnObject drops the approach when it is given a different object,
        // and the door is not the one being approached.
        m_Approach.Reset(monster);
        return true;
    }
    return false;
}

// Leaves m_AttackCooldown untouched and clears the shield counter, so the tutorial count starts
// afresh after such a swing.
void KryPlayerObj::SwingOverShieldedMonster(KryDungeonBase* dungeon, KryDungObj* monster, bool repeat,
                                            s32 eventKind) {
    KryDungeon* level = Level(dungeon);
    Swing(level, monster, 8, 0x3060, 1);
    m_SwingCount = 0;
    if (!repeat && eventKind >= 0 && level) level->AdvanceAchievementSequence(eventKind);
}

// Handles the running action each frame. Most branches wait for a mover or controller to go away
// and then finish the action, so what was started in ActOnObject completes here.
void KryPlayerObj::UpdateState_Action(KryDungeonBase* dungeon, f32 dt) {
    (void)dt;
    const Balance values = Values();
    switch (m_Action) {
        case kActionEntrance: {
            // While the fade lasts, the hero's light goes from light grey to black with its
            // progress; at m_T = 0.5 it is halfway. The level exit waits until the fade is gone.
            if (auto* fade = Vek::VekCast<KryDirectionalFadeMover>(m_FadeMover.Get())) {
                if (m_Light)
                    m_Light->m_Color = Vek::Color(0xFFCDCDCDu).Lerp(Vek::Color(0xFF000000u), std::clamp(fade->m_T, 0.0f, 1.0f));
                return;
            }
            if (KryDungeon* level = Level(dungeon)) level->ExitPlayer(m_ActionObj.Get());
            return;
        }
        case kActionAttack: {
            const bool hold = HoldPosition();
            // A press of action 1 over empty ground breaks off the attack. The marker appears in
            // any case, but the hero walks only if the point is at least 60 units away (60 * 60 =
            // 3600).
            if (ActionPressed(1) && CursorInView(dungeon) && !dungeon->GetHoveredObject() && !hold) {
                m_AttackHeld = false;
                const Vek::Point2D_f32 mouse = dungeon->GetMouseWorldPos();
                StopAction();
                SpawnClickMarker(dungeon, mouse.m_X, mouse.m_Y);
                if (DistSq(mouse.m_X, mouse.m_Y, m_X, m_Y) >= 3600.0f) WalkToPoint(dungeon, mouse);
                return;
            }
            // While the attack mover runs, only the held state is updated. In pad mode the
            // button's current state replaces whatever the press and release checks decided.
            if (m_ActionMover.Get()) {
                if (ActionPressed(0) && !dungeon->GetHoveredObject()) m_AttackHeld = true;
                if (ActionReleased(0) || hold) m_AttackHeld = false;
                if (IsPadMode()) {
                    Vek::VekController* pad = Vek::Root::Get()->GetInput().m_ActiveController;
                    m_AttackHeld = pad && Vek::Root::Get()->IsMouseInputActive() && pad->IsButtonDown(Vek::kPadA);
                }
                return;
            }
            SetState(0.2f, kStateStanding);
            m_ActionTime = values.m_AutoAttackTime;
            return;
        }
        case kActionDoor: {
            auto* fade = Vek::VekCast<KryDirectionalFadeMover>(m_FadeMover.Get());
            // The arrival on the far side ends when the drawn position has
            // caught up or the fade-in is over (the drawn position may still
            // be on its way then: going on would take the hero back through).
            if (fade || m_DoorArrival) {
                // 10 is a squared distance, about 3.2 units between the drawn and the real
                // position.
                if (m_DoorArrival && (!fade || DistSq(m_DrawnX, m_DrawnY, m_X, m_Y) < 10.0f)) {
                    m_DoorArrival = false;
                    m_ActionObj.Reset();
                    SetState(0.5f, kStateStanding);
                    m_ActionTime = values.m_AutoAttackTime;
                }
                return;
            }
            // Reached once the fade-out is over and the hero still stands on the near side: from
            // here he is moved across.
            KryDungObj* obj = m_ActionObj.Get();
            KryIDoor* door = KryAs<KryIDoor>(obj);
            if (!door) {
                Vek::Log(Vek::kLogWarning, "Bad door action obj");
                return;
            }
            // The far side of the door.
            s32 far = door->GetDoorNode(0), other = door->GetDoorNode(1);
            // An invalid node gives -1, below any real distance, so a valid node wins over it. If
            // both are invalid, the index check after the swap catches it.
            auto nodeDist = [&](s32 n) {
                if (n < 0 || size_t(n) >= dungeon->m_PathNodes.size()) return -1.0f;
                return DistSq(f32(dungeon->m_PathNodes[size_t(n)].m_X), f32(dungeon->m_PathNodes[size_t(n)].m_Y), m_X,
                              m_Y);
            };
            // The node farther from the hero is the far side: with squared distances of 100 and
            // 90000, the second is taken. On a tie the door's node 0 stays.
            if (nodeDist(other) > nodeDist(far)) std::swap(far, other);
            if (far < 0 || size_t(far) >= dungeon->m_PathNodes.size()) {
                Vek::Log(Vek::kLogWarning, "Bad door action obj");
                return;
            }
            // Holds a reference to the hero himself, since removing him from the dungeon could
            // otherwise release the last one in the middle of this method.
            Vek::RefPtr<KryDungObj> hold(this);
            const bool inGrid = IsInGrid();
            if (inGrid) dungeon->RemoveObject(this, 0);
            PlaceOnNode(dungeon, far, false);
            if (inGrid) dungeon->AddObject(this, false);
            if (m_HierInst) {
                // The hero already stands on the far side, so d points back at the door. With the
                // door at x = 100 and him at 150, d is (-1, 0): he faces the other way, and the
                // fade-in offset is 64 units toward the door.
                Vek::Point2D_f32 d = Unit(obj->m_X - m_X, obj->m_Y - m_Y);
                SetFacing(Kry::GetDirectionSector16FromDelta(-d.m_X, -d.m_Y));
                const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
                auto* mover = new KryDirectionalFadeMover(2.0f, 64.0f * d.m_X, 64.0f * d.m_Y / vs, true);
                m_FadeMover.Reset(mover);
                m_HierInst->InsertMover(mover, false);
            }
            // Set even when no fade-in was made; the next call then finds no fade and ends the
            // action at once.
            m_DoorArrival = true;
            return;
        }
        case kActionJump: {
            // The throw controller carries the jump. If it is gone while the action is still a
            // jump, the hero is put back on his path position and left standing.
            if (m_ThrowCtrl.Get()) return;
            Vek::Log(Vek::kLogError, "KryPlayerObj::UpdateState_Action -> recovering from incorect jump state");
            Vek::RefPtr<KryDungObj> hold(this);
            const bool inGrid = IsInGrid();
            if (inGrid) dungeon->RemoveObject(this, 0);
            const Vek::Point2D_f32 p = GetPathPosition(dungeon);
            SetPos(p.m_X, p.m_Y);
            if (inGrid) dungeon->AddObject(this, false);
            SetState(0.2f, kStateStanding);
            return;
        }
        case kActionCharge: UpdateCharge(dungeon, dt); return;
        case kActionTeleport: UpdateTeleport(dt, dungeon); return;
        default: return;
    }
}

void KryPlayerObj::SetFacing(u8 direction) {
    // Directions are sixteen sectors, 0 to 15; a larger value is ignored.
    if (!m_HierInst || direction > 15) return;
    const u8 old = m_HierInst->GetCurrentDir();
    m_HierInst->SetCurrentDir(direction);
    // The polygon containers are rebuilt only when the direction really changed, so setting the
    // same facing repeatedly costs little.
    if (old != direction && !m_HierInst->m_Containers.empty()) m_HierInst->UpdatePolygonContainers();
}
