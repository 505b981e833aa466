#pragma once
// The hero inside a dungeon level: one dungeon object that the level creates
// when the hero enters, updates once per frame, draws, saves with the level
// and removes when the hero leaves. It walks the level's path graph, reads
// the mouse, the keys of the game's key table and the game pad, acts on
// monsters, doors and entrances, swings, shoots, takes damage and statuses,
// runs the jump, charge and teleport, levels up, dies or leaves by the town
// portal. Its lasting values (health, mana, cards, poison) are the current
// character's, reached through the game root.
//
// The operations are spread over the files of this folder: the object, its
// update, draw and record (kry_player_obj.cpp), input (player_input.cpp),
// acting on objects (player_actions.cpp), damage and statuses
// (player_damage.cpp), shots (player_attacks.cpp), the weapon flourish
// (player_weapons.cpp), death and the town portal
// (player_death.cpp), the drawing pieces, voices, status looks, the jump and
// the level-up state (player_render.cpp) and walking on the path graph
// (player_walk.cpp).

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <vector>

namespace Vek {
class HierMover;
class SoundStream;
class VekController;
}  // namespace Vek

class KryCharacter;
class KryDungeon;
class KryHierPartMover;
class KryvaneGame;
class IKryCard;

class KryPlayerObj : public KryVisualBaseSmoothedObj, public KryIPlayer {
    VEK_DECLARE_CLASS(KryPlayerObj)

    enum State : u16 {
        kStateStanding = 0,
        kStateWalking = 1,
        kStateStunned = 2,
        kStateActing = 3,
        kStateDead = 4,
        kStateLevelUp = 5,
        kStateDeathRage = 6,
    };
    // Sub-states of the action state.
    enum Action : u16 {
        kActionEntrance = 0,
        kActionAttack = 1,
        kActionDoor = 2,
        kActionTownPortal = 3,
        kActionJump = 4,
        kActionCharge = 5,
        kActionTeleport = 6,
    };
    // The object flag that lets the hero collide and be hit.
    static constexpr u32 kCollisionFlag = 0x100;

    KryPlayerObj();
    ~KryPlayerObj() override;

    // ---- dungeon-object operations --------------------------------------------
    // The level updates the hero itself (Update below); the grid's call does nothing.
    void Update(VekTime dt, KryDungeonBase* dungeon) override {}
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool HasFigure() override;
    void RenderFigure(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    bool IsDamageable() override { return true; }
    bool IsDead() override { return m_State == kStateDead; }
    bool Poison(KryDungObj* source, u8 amount, KryDungeonBase* dungeon, bool spread) override;
    // The drawn position, 80 units higher.
    Vek::Point2D_f32 GetAimPos() override { return {m_DrawnX, m_DrawnY - 80.0f}; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void OnLoaded(KryDungeonBase* dungeon) override;
    KryDungObj* GetThrowControl() override { return m_ThrowCtrl.Get(); }
    bool InitThrowSequnce(KryDungObj* throwControl) override;
    void EndThrowSequence() override;
    bool IsSlowed() override;
    bool IsFrozen() override;
    void SetSlowed(KryDungObj* source, bool on) override;
    void SetFrozen(KryDungObj* source, bool on) override;
    bool IsStunned() override { return m_State == kStateStunned; }
    bool Stun(KryDungObj* source, f32 time) override;

    // ---- the level's view (KryIPlayer) -------------------------------------------
    void Init(KryDungeonBase* dungeon, s32 node, u8 direction, f32 appearDelay) override;
    void PlayerUpdate(VekTime dt, KryDungeonBase* dungeon) override { Update(dt, dungeon, 0); }
    void GetPathPlace(s32& from, s32& to, f32& fraction) const override;
    void SetPathPlace(s32 from, s32 to, f32 fraction) override;
    KryDungObj* GetTarget() const override { return m_Target.Get(); }
    u16 GetPlayerState() const override { return m_State; }
    f32 GetBowCountdown() const override { return m_BowOffTime; }
    f32 GetRunningTime() const override { return m_LevelTime; }
    bool IsRecovering() override { return CanStillHeal(); }
    bool GetLinkedProgress(f32&, f32&) const override { return false; }
    void ChooseAttackLook() override { ChooseAttackLook(m_Target.Get()); }
    KryDungObj* GetActionObject() const override { return m_ActionObj.Get(); }
    void TurnTo(u8 direction) override { SetDirection(direction); }
    u16 GetActionKind() const override { return m_Action; }
    void StandStill(f32) override {
        if (m_State == kStateWalking) StopWalk();
    }
    void ClearPendingClick() override { m_AttackHeld = false; }
    u8 GetAttackElement() const override { return m_AttackLook == 1 || m_AttackLook == 2 ? m_AttackLook : 0; }

    // ---- object, state and update (kry_player_obj.cpp) ----------------------
    // The per-frame update; the level calls it with its time step.
    void Update(VekTime dt, KryDungeonBase* dungeon, int);
    void PlaceOnNode(KryDungeonBase* dungeon, s32 node, bool snap);
    // True when the hero is in the state afterwards.
    bool SetState(f32 blend, u16 state);
    void SetTarget(KryDungObj* monster);
    void StopAction();
    bool InterruptForMove();
    // Above 15 (-1 among them) only stops a walk.
    void SetDirection(s32 direction);
    void RequestLevelUp();
    // The body of the character's rank, when it changed; the level-up state
    // swaps it itself (and this follows once it has ended).
    void ReloadAppearance();
    // Takes the instance (ownership passes); false without one.
    bool ReplaceHierarchyInstance(Vek::HierHierarchyInstance* instance);
    bool IsNotInvisible() const;
    void SetCursorLook(KryDungeonBase* dungeon, KryDungObj* hovered);
    void ShowCastEffect(KryDungeonBase* dungeon, bool attached);
    // The look of the warrior's blows for the target (fire, ice, normal).
    void ChooseAttackLook(KryDungObj* target);
    void SetAttackLook(u8 look);
    bool HasFireWeapon(KryDungObj* target);
    bool HasIceWeapon(KryDungObj* target);
    // The hero's state would allow the input handlers to act.
    bool IsReadyForInput() const;
    // A special-attack look of the rogue or the mage from the selected attack.
    void UpdateClassAttackLook(KryDungeonBase* dungeon);

    // ---- input and targeting (player_input.cpp) ---------------------------------
    void UpdateStanding(f32 dt, KryDungeonBase* dungeon);
    void UpdateWalking(f32 dt, KryDungeonBase* dungeon);
    // The pad drives the hero: a controller is current, the last input came
    // from it and it does not drive the cursor.
    static bool IsPadMode();
    // The shot cooldown: the slow-time factor less 0.05.
    static f32 GetShotCooldown();
    // The nearest targetable monster within 500 units, or null.
    KryDungObj* FindNearestTargetableMonster(KryDungeonBase* dungeon);

    // ---- actions on objects (player_actions.cpp) -----------------------------
    // walkUp: a monster out of reach is walked up to; a pointer only resting
    // on it does not send the hero there.
    void ActOnObject(KryDungObj* obj, KryDungeonBase* dungeon, bool repeat, bool silent, bool walkUp = true);
    void UpdateState_Action(KryDungeonBase* dungeon, f32 dt);
    void SwingOverShieldedMonster(KryDungeonBase* dungeon, KryDungObj* monster, bool repeat, s32 eventKind);
    // A monster acted on from beyond reach, or stairs or an object clicked
    // there: the hero walks toward it.
    void StartApproach(KryDungObj* monster, KryDungeonBase* dungeon);
    // A click on hovered stairs (not locked) or a hovered object that takes
    // clicks (KryIClickTarget), out of reach, starts the walk up to them;
    // true when it did.
    bool ApproachClickedObject(KryDungeonBase* dungeon);
    // The walk toward that monster, those stairs or that object: on again
    // from a stop (through a door on the way), and the act once it is in
    // reach (true then); it ends when the monster dies, the stairs lock, the
    // object takes no more clicks or no way leads nearer.
    bool UpdateApproach(KryDungeonBase* dungeon);
    // At a door whose far side lies nearer the object: through the door
    // (the walk-up kept); false when there is no such door.
    bool ApproachThroughDoor(KryDungeonBase* dungeon, KryDungObj* monster);

    // ---- damage and statuses (player_damage.cpp) -------------------------------
    // For any creature with the status slots (the hero and monsters).
    static bool TrySlowOrFreezeByHit(KryDungObj* creature, KryDungObj* source);
    static bool TryPoisonByHit(KryDungObj* creature, KryDungObj* source, KryDungeonBase* dungeon, u8 amount);
    static bool TryFireByHit(KryDungObj* creature, KryDungObj* source, KryDungeonBase* dungeon);
    f32 GetChanceToBeHit();
    bool CanStillHeal();
    VekString GetKillerText(KryDungObj* source, const KryDamageRecord& hit);
    void OnHitBySource(KryDungObj* source);
    // Chain lightning from the hero at monsters within 600 units.
    void ReleaseElectricChains(s32 count);
    // The electric helmet's bolts for a hit taken, by chance.
    void AnswerWithElectricHelmet(KryDungeonBase* dungeon);
    // The bloody armour's health orbs for the damage taken.
    void DropBloodyArmorOrbs(KryDungeonBase* dungeon, u16 damage, bool critical);
    // A casting monster's cast is broken (the level-3 charge).
    static void BreakCast(class KryMonsterObj* monster);
    // The kind of a missile, 0 for anything else.
    static u8 MissileKind(KryDungObj* obj);

    // ---- special moves (player_render.cpp)
    void UpdateLevelUp(KryDungeonBase* dungeon);
    void PlayJumpVoice(KryDungeonBase* dungeon);
    void EndInvisibility();
    // The body fades and the potion's effects follow the hero (player_moves.cpp).
    void StartInvisibility(u32 potionCard);
    bool IsViperFloorShown() const;
    void StartViperFloor();
    void StopViperFloor();
    void CountKill();
    void AttachJumpMover(f32 height, f32 duration);
    // Enters the action state for a move (unless it is there) without SetState.
    void EnterMoveState(KryDungeonBase* dungeon);
    // Standing, walking or in an attack step: spells may be cast.
    bool IsInSpellPosition() const;
    bool IsSpellPositionState(u16 state) const;

    // ---- the movement cards' moves (player_moves.cpp) ---------------------------
    void StartTeleport(f32 x, f32 y);
    void UpdateTeleport(f32 dt, KryDungeonBase* dungeon);
    bool InitChargeSequence();
    void UpdateCharge(KryDungeonBase* dungeon, f32 dt);
    void EndCharge();
    // True when a throw started or the monster died of the hit.
    bool ThrowMonsterAway(KryDungObj* monster, KryDungeonBase* dungeon);
    bool InChargeHitList(KryDungObj* obj) const;
    void ShootLandingVolley(s32 count, KryDungeonBase* dungeon);
    void ShootVolleyArrow(KryDungeonBase* dungeon, f32 x, f32 y);
    void SpawnLandingShockwave(KryDungeonBase* dungeon);
    void SpawnInvisibilityShockwave(KryDungeonBase* dungeon);
    void SpawnTeleportShockwave(KryDungeonBase* dungeon);
    void DropLandingLob(KryDungeonBase* dungeon, f32 x, f32 y);
    // 7 fire, 6 ice, 5 none; the counted book's card id (0 for none).
    u8 GetBookElement(u32& widgetCard);
    // A 2-second divine shield by the chance in the bonus record's word.
    void TryShortDivineShield(u32 word);

    // ---- attacks (player_attacks.cpp) ------------------------------------------------
    void StartActionToward(bool enterAction, f32 x, f32 y);
    void ActOnTargetUnderCursor(KryDungeonBase* dungeon);
    void ShootMissile(KryDungeonBase* dungeon, KryDungObj* target, bool aimAtHovered, f32 x, f32 y);
    // The missile, not yet added to the level (one reference for the caller).
    Vek::RefPtr<KryDungObj> ShootArrow(KryDungeonBase* dungeon, KryDungObj* target, bool aimAtHovered, f32 x, f32 y);
    Vek::RefPtr<KryDungObj> ShootMagicMissile(KryDungeonBase* dungeon, KryDungObj* target, f32 x, f32 y);
    u8 GetBookMissileKind(KryDungObj* target, u32& widgetCard);
    void ConsumeSpecialAttack(u8 choice);
    bool TryRetaliateBolt(KryDungObj* attacker);
    void TryElectricRetaliation(KryDungeonBase* dungeon, KryDungObj* source);

    // ---- weapons and body parts (player_weapons.cpp) ---------------------------
    // The flourish mover on the player's body (null without one).
    static KryHierPartMover* PlayWeaponFlourish(KryPlayerObj* player);
    static void AddWarriorWeaponParts(KryHierPartMover* mover);
    static void AddRogueWeaponParts(KryHierPartMover* mover, u8 tier);
    static void AddMageWeaponParts(KryHierPartMover* mover, u8 tier);

    // ---- death, death rage and town portal (player_death.cpp) ---------------
    // True when the hero really died.
    bool Die(KryDungeonBase* dungeon, const VekString& killerText);
    void StartDeathRage(KryDungeonBase* dungeon, bool showTutorial);
    // State 6: the hero stands again once the rage's controller has gone.
    void UpdateDeathRage(KryDungeonBase* dungeon);
    void ShowDeathScreen(const VekString& killerText, bool final, bool keepSpill);
    // Without a death screen to choose the way on, the death's transition
    // starts at once.
    void LeadOnWithoutDeathScreen(bool final);
    void CastTownPortal(KryDungeonBase* dungeon);
    // A death that came while the level was paused, handled once it is not.
    bool HasPendingDeath() const { return m_PendingDeath; }

    // ---- rendering, voices, status looks (player_render.cpp) -----------------
    void DrawJunctionArrows(KryDungeonBase* dungeon);
    void DrawPortalCastBar(KryDungeonBase* dungeon);
    void DrawRogueRing(f32 dt, KryDungeonBase* dungeon);
    // The reach of the card the cursor rests on (its shown variant above
    // level 0), between r - 10 and r.
    void DrawCardRangeRing(f32 dt, KryDungeonBase* dungeon);
    f32 GetHoveredCardRange() const;
    // Twelve quads of a ground ring round the hero, textured with the
    // dungeon texture's frame, each quad's alpha scaled by its direction's.
    void DrawGroundRing(KryDungeonBase* dungeon, u32 frame, f32 inner, f32 outer, u32 rgb, f32 alpha);
    // The warrior's cone while charging.
    void DrawChargeCone(KryDungeonBase* dungeon);
    // The landing marker of a slotted movement card.
    void DrawMoveTarget(KryDungeonBase* dungeon, u32 cardId);
    // The twelve per-direction alphas of a ground ring: up while the ring's
    // point at that angle lies on the floor, down twice as fast off it.
    void UpdateRingAlphas(f32 dt, KryDungeonBase* dungeon, f32 radius);
    void PlayIdleVoice(u8 heroClass);
    void StopIdleVoice();
    void SetStatusLook(bool slow, bool on);
    void StartFreezeImmunity();
    f32 GetSlowDuration();
    static KryDungObj* FindNearestDoor(KryDungeonBase* dungeon, f32 radius, f32 x, f32 y);
    static KryDungObj* FindNearestEntrance(KryDungeonBase* dungeon, f32 radius, f32 x, f32 y);
    // Moves the monsters that are alive, not hidden and unpacked to the
    // front, in order; the new end.
    static KryDungObj** KeepLiveMonsters(KryDungObj** first, KryDungObj** last);
    // The card the cursor rests on, and its shown variant.
    void SetHoveredCard(IKryCard* card, Vek::Object* variant);

    // ---- walking on the path graph (player_walk.cpp) ------------------------
    void UpdateWalkToCursor(f32 dt, KryDungeonBase* dungeon);
    void UpdateWalkByKeys(f32 dt, KryDungeonBase* dungeon);
    void UpdateWalkByStick(f32 dt, KryDungeonBase* dungeon, Vek::VekController* pad);
    bool TryStartKeyWalk(KryDungeonBase* dungeon);
    void WalkToPoint(KryDungeonBase* dungeon, Vek::Point2D_f32 point);
    s32 ChooseNextNode(KryDungeonBase* dungeon, Vek::Point2D_f32 point, bool keys);
    // The walk's best point aims the slotted movement cards.
    void AimMoveCards(Vek::Point2D_f32 point);
    f32 SearchNearestPathPoint(KryDungeonBase* dungeon, s32 from, s32 to, s32 depth, Vek::Point2D_f32 point,
                               Vek::Point2D_f32& nearest, s32 excluded, f32& length);
    // The path point nearest to the point among all the hero can walk to;
    // when it lies clearly nearer than nearSq (the squared distance the
    // search near the hero reached), the route to it goes to m_Route and
    // its first node is returned, else -1.
    s32 RouteToward(KryDungeonBase* dungeon, Vek::Point2D_f32 point, f32 nearSq, Vek::Point2D_f32& goal);
    // The node after the current one on m_Route, or -1.
    s32 NextRouteNode() const;
    // The distance left over at a node without a single way on, else 0;
    // without throughCorridors at every node reached.
    f32 AdvanceAlongPath(f32 distance, KryDungeonBase* dungeon, bool* blocked, s32* lastNode, bool reveal, bool collide,
                         bool throughCorridors = true);
    Vek::Point2D_f32 GetPathPosition(KryDungeonBase* dungeon) const;
    void SetWalkAnimation(f32 blend, bool on);
    f32 GetMoveSpeedFactor();
    f32 GetSpeedCardFactor();
    // The hero's circle meets a spider web's.
    bool IsInWeb(KryDungeonBase* dungeon);
    // The 0.1 rad turn of the key direction: toward the side the hero faces.
    f32 KeyWalkTurn(Vek::Point2D_f32 dir, bool facing) const;
    static void SpawnClickMarker(KryDungeonBase* dungeon, f32 x, f32 y);
    // The walk state: the next node, a reversal and the walk loop.
    bool IsWalkingEdge() const { return m_PathNextNode >= 0 && m_EdgeFraction > 0; }
    void ReverseEdge();
    // The walk heads for the chosen node: the same way (marked), a reversal
    // that idles the hero (false), or a fresh edge.
    bool HeadFor(s32 n);
    // The state-1 entry of a walk: the music back from the level-up, state 1
    // set directly, the walk animation and the level's player-moved flag.
    void EnterWalkState(KryDungeonBase* dungeon);
    // The idle after a walk stop: blend 0 while the walk mover's time is 0.
    void StopWalk();

    // Turns the body to a direction sector (0..15), rebuilding its outlines.
    void SetFacing(u8 direction);
    // Fades the body toward a door or entrance while walking.
    void FadeThrough(KryDungObj* obj, KryDungeonBase* dungeon);

    // ---- what a monster asks of the hero ---------------------------------------------
    // Turns to face the object.
    void TurnTowards(KryDungObj* obj);
    // A click or a pad press on the object.
    void ActOnObject(KryDungObj* obj) override { ActOnObject(obj, CurrentLevel(), false, false); }
    // A strike at a monster's shield by the held mouse button.
    void StrikeShield(KryDungObj* monster) { SwingOverShieldedMonster(CurrentLevel(), monster, false, -1); }
    // The attack action on the monster under the cursor.
    void AttackDirectly(KryDungObj* obj) { ActOnObject(obj, CurrentLevel(), false, false); }
    // The pointer on the monster: without the button down (a rest) the hero
    // turns to it but does not walk up to it out of reach.
    void ActOnObjectUnderPointer(KryDungObj* obj, bool buttonDown) {
        ActOnObject(obj, CurrentLevel(), false, false, buttonDown);
    }
    // The melee statuses of a monster's hit.
    void Chill(KryDungObj* source) { TrySlowOrFreezeByHit(this, source); }
    void Burn(KryDungObj* source) { TryFireByHit(this, source, CurrentLevel()); }
    void PoisonFrom(KryDungObj* source, u8 amount) { TryPoisonByHit(this, source, CurrentLevel(), amount); }
    // Forgets the cursor-hover state of a monster that went.
    void ClearHoverState() {}
    bool IsJumping() const { return m_State == kStateActing && m_Action == kActionJump; }

    // ---- fields, in declaration order ---------------------------------------------
    std::vector<Vek::WeakPtr<KryDungObj>> m_ChargeHitList;
    Vek::WeakPtr<KryDungObj> m_ChargeReservation;
    s32 m_PathNode = 0;
    s32 m_PathNextNode = -1;
    f32 m_EdgeFraction = 0;
    s32 m_PreferredNode = -1;
    f32 m_AttackCooldown = 0;
    f32 m_StopTimer = 0;
    f32 m_KeyWalkStart = 0;
    f32 m_KeyWalkHold = 0;
    f32 m_ClickTime = 0;
    f32 m_PathMarkerAlpha = -0.2f;
    f32 m_ShieldFlash = 0;
    f32 m_RingAlpha = 0;
    f32 m_RingAlphas[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    f32 m_SequenceTime = -1.0f;
    f32 m_JunctionTime = 0;
    s32 m_JunctionNode = -1;
    f32 m_PortalCastTime = -1.0f;
    f32 m_PortalCastElapsed = -1.0f;
    f32 m_SpeedTarget = 1.0f;
    f32 m_Speed = 1.0f;
    f32 m_NoTargetTime = 0;
    f32 m_ChargeValue = 0;
    u8 m_ChargeHits = 0;
    f32 m_MovePoint[2] = {};
    f32 m_LandingX = 0;
    f32 m_LandingY = 0;
    f32 m_ProbeX = 0;
    f32 m_ProbeY = 0;
    f32 m_WalkPoint[2] = {};
    u16 m_State = kStateStanding;
    u16 m_Action = kActionEntrance;
    u16 m_QueuedState = 0;
    f32 m_ActionTime = 0;
    f32 m_SlowTime = 0;
    f32 m_SlowResistTime = 0;
    f32 m_FreezeResistTime = 0;
    // Seconds during which a new stun is refused, from the end of the last:
    // the hero acts between stuns (a stun-charging boss stunned him again
    // as soon as he stood).
    f32 m_StunResistTime = 0;
    static constexpr f32 kStunResistTime = 3.0f;
    Vek::WeakPtr<Vek::HierMover> m_ActionMover;
    Vek::WeakPtr<Vek::HierMover> m_WalkMover;
    Vek::WeakPtr<Vek::HierMover> m_FadeMover;
    Vek::WeakPtr<KryDungObj> m_ActionObj;
    Vek::WeakPtr<KryDungObj> m_QueuedObj;
    Vek::WeakPtr<KryDungObj> m_Target;
    Vek::WeakPtr<KryDungObj> m_Stun;
    Vek::WeakPtr<KryDungObj> m_ThrowCtrl;
    Vek::WeakPtr<KryDungObj> m_ChargeFx;
    Vek::WeakPtr<KryDungObj> m_ViperFloor;
    Vek::RefPtr<Vek::Object> m_HoveredCard;
    Vek::RefPtr<Vek::Object> m_HoveredVariant;
    f32 m_AppearDelay = 1000000.0f;
    f32 m_RightHeldAgo = 100.0f;
    f32 m_IdleVoiceTime = 60.0f;
    f32 m_IdleTime = 0;
    Vek::WeakPtr<Vek::HierMover> m_Invisibility;
    f32 m_LevelTime = 0;
    f32 m_InputLockTime = 3.0f;
    f32 m_InputWork = 0;
    f32 m_BowOffTime = -1.0f;
    f32 m_PartTurnTime = -0.2f;
    u8 m_AttackLook = 0;
    bool m_AttackHeld = false;
    bool m_Moving = false;
    bool m_WalkRequest = false;
    s32 m_MoveNode = -1;
    u8 m_SwingCount = 0;

    // ---- working values beyond the table --------------------------------------------
    // The idle voice being played (its stream is the sound manager's), or none.
    VekString m_IdleVoice;
    // Set by the cursor walk when the chosen node is the next one already.
    bool m_SameWay = false;
    // The level-up controller of the running level-up state.
    Vek::WeakPtr<KryDungObj> m_LevelUpCtrl;
    // The level-up controller was asked for in this level-up state.
    bool m_LevelUpStarted = false;
    // The nodes of a walk routed over the path graph toward a point the
    // search near the hero did not reach (the first step first), or empty.
    std::vector<s32> m_Route;
    // The monster being walked up to, or none, and where the hero stood as
    // the last walk up to it set out: a walk that got him nowhere (another
    // monster or a wall in the way) ends the walk up.
    Vek::WeakPtr<KryDungObj> m_Approach;
    Vek::Point2D_f32 m_ApproachFrom{-1e9f, -1e9f};
    // The fade mover of a door walk brings the hero in on the far side.
    bool m_DoorArrival = false;
    // The death rage's controller.
    Vek::WeakPtr<KryDungObj> m_DeathRageCtrl;
    // A decoy of the hero's own hides it from monsters.
    bool m_HiddenByDecoy = false;
    // A death that came while the level was paused, and its killer text.
    bool m_PendingDeath = false;
    // The level began with the hero dead: his death's way on comes next frame.
    bool m_DeadOnStart = false;
    VekString m_PendingKiller;

    // The kill streak: per-second buckets of kills and the current bucket.
    static constexpr u32 kStreakBuckets = 20;
    static inline s32 s_StreakBuckets[kStreakBuckets] = {};
    static inline s32 s_StreakIndex = 0;

private:
    static KryDungeonBase* CurrentLevel();
    // The level as the game's level, or null.
    static KryDungeon* Level(KryDungeonBase* dungeon);
    // Walks on from a node at which AdvanceAlongPath stopped, in the loop of
    // the cursor, key and stick walks; aim is the held direction of a key or
    // stick walk, which chooses the way on at every node (none: the cursor
    // walk's rule).
    void WalkLoop(f32 distance, KryDungeonBase* dungeon, const Vek::Point2D_f32* aim);
    // The next node at a junction whose link passes closest to a point,
    // excluding two nodes; -1 when none.
    s32 ClosestLinkNode(KryDungeonBase* dungeon, s32 node, s32 excludeA, s32 excludeB, f32 x, f32 y);
    // Walks the path by a card's distance, choosing at junctions the link
    // closest to the point (the jump and the teleport).
    void WalkByCardDistance(KryDungeonBase* dungeon, f32 distance, s32 excluded, bool collide, f32 x, f32 y,
                            const char* errorText);
    // A hero-made ring wave at the hero.
    void SpawnShockwave(KryDungeonBase* dungeon, u8 element, u8 sizeIndex, f32 damage, f32 width, f32 extraRadius);
    // The teleport's fading light at the hero.
    void AddTeleportLight(KryDungeonBase* dungeon);
    // Applies a named state of the hero's hierarchy.
    void ApplyHierState(const char* state, f32 blend);
    // The death itself, once the level is not paused.
    bool DieNow(KryDungeonBase* dungeon, const VekString& killerText);
};

// The player object's start-up: the character's poison reaches the hero.
void KryInstallPlayer();
