#pragma once
// The run-time monster of a dungeon level: every enemy, from the smallest
// spore to a boss of many stages, is one object of this class, set up from
// its type's shared data. Its operations are spread over the files of this
// folder: the object and its record (kry_monster_obj.cpp), the frame
// (monster_update.cpp), the AI stack (kry_monster_ai.cpp), damage, bosses,
// shields, waking and the other operations, the state machine, attacks,
// statuses, appear sequences, spores, card effects and walking.

#include "engine/core/script/angel_script.h"
#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_records.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_drop_holder.h"

#include <vector>

namespace Vek {
class HierMover;
class Texture;
class HierRenderer;
}  // namespace Vek

class KryMonsterAIControllerBase;
class KryPlayerObj;
class KryDroppedOrbObj;
struct GenericEffectParams;

enum KryMonsterDmgResult : u32 {
    BMDR_NORMAL = 0,
    BMDR_REJECTED = 1,
    BMDR_DEATH = 2,
    BMDR_BOSS_PROGRESS = 3,
};

enum KryMonsterAttMode : u8 {
    BMAM_NORMAL = 0,
    BMAM_DOUBLE = 1,
    BMAM_CRIT = 2,
};

enum KryMonsterEvent : s32 {
    BME_DEFAULT = 0,
    BME_KANGAROO_HOP = 1,
    BME_GHOST_HIDE = 2,
    BME_GHOST_UNHIDE = 3,
    BME_COWARD = 4,
    BME_ANGRY = 5,
    BME_WING_FLAP_START = 6,
    BME_WING_FLAP_END = 7,
};

enum KryMonsterTransType : s8 {
    TRANS_GENERIC = -1,
    TRANS_TELEPORT = 1,
    TRANS_PIMP_RAIN = 2,
};

enum KryThrowStyle : u32 {
    KRY_THROW_THROW = 1,
    KRY_THROW_FIRE_JUMP = 2,
    KRY_THROW_APPLY_SPEED_MULTI_SHORT = 4,
    KRY_THROW_ICE = 8,
    KRY_THROW_ROGUE_KNOCK = 16,
    KRY_THROW_SLOW = 32,
    KRY_THROW_SPAWN_FIRE = 64,
    KRY_THROW_STUN = 128,
    KRY_THROW_SHOCK_JUMP = 256,
};

// Bits of KryMonsterObj::m_Status.
enum KryMonsterStatusFlag : u32 {
    kMnstUnpacked = 0x1,
    kMnstTriggered = 0x2,
    kMnstAura = 0x4,
    kMnstSpawned = 0x10,
    kMnstHasSkills = 0x20,
    kMnstTriggerSkillUsed = 0x40,
    kMnstKilledByHit = 0x80,
    kMnstShieldHovered = 0x100,
    kMnstAlwaysMagicShield = 0x200,
    kMnstBoneSkin = 0x400,
    kMnstProtected = 0x800,
    kMnstIgnoresDamage = 0x1000,
    kMnstFleeMark = 0x2000,
    kMnstPoisonImmune = 0x4000,
    kMnstCounterRegistered = 0x8000,
    kMnstCounterCleared = 0x10000,
    kMnstMissileHit = 0x20000,
    kMnstThrown = 0x40000,
    kMnstCardMark = 0x80000,
    kMnstPassedOn = 0x100000,
};

// The monster as the level reads and drives it. Kept apart from the
// monster's own operations of the same names, which take the monsters'
// argument forms.
class KryMonsterLevelFace : public KryIMonster {
public:
    KryMonsterState GetState() const override = 0;
    void EnterState(KryMonsterState state, f32 value, s32 param) override;
    f32 GetStateTime() const override;
    void SetStateTime(f32 seconds) override;
    u32 GetMonsterFlags() const override;
    void SetMonsterFlags(u32 flags) override;
    u8 GetHearts() const override;
    u8 GetFullHearts() const override;
    void SetHearts(u8 hearts, u8 fullHearts) override;
    bool GetTypeInfo(KryMonsterTypeInfo& out) const override;
    // Not kept by these monsters: 0.
    u8 GetMonsterKind() const override { return 0; }
    s32 GetBossEntryCount() const override;
    const std::vector<u32>& GetCardLocks() const override;
    // The hidden spawning controller comes later: false.
    bool GetSpiderSpawnPlace(s32&, s32&, f32&) const override { return false; }
    f32 GetTimeFactor() const override { return 1.0f; }
    void CallOnTimer(s32 id) override;
    bool CallOnTrigger(KryDungObj* object, bool on) override;
    void Init(u16 type, u8 direction, Vek::RandomEngine& random, KryMonsterState state, bool jumped, s32 level,
              s32 rescaleRef, bool keepState, f32 x, f32 y) override;
    void AddFadeInMover(f32 a, f32 b, f32 c) override;

    // What the dungeon's objects ask of a monster (monster_object_answers.cpp).
    bool IsMonsterTriggered() const override;
    f32 GetChanceToBeHit() const override;
    u8 GetFamily() const override;
    void PlayMonsterHitSound(KryDungeonBase* dungeon) override;
    void TriggerByHit() override;
    bool IsShieldUp() const override;
    u8 GetShieldState() const override;
    Vek::Point2D_f32 GetShieldOffset() const override;
    void StrikeShield() override;
    void StrikeActiveShield(s32 strength) override;
    u16 GetKillingDamage() const override;
    bool IsTargetable() const override;
    bool ScareFor(f32 duration, bool strong, f32 strength, bool hasParamV, bool valuePositive, u8 state) override;
    void AlertBy(KryDungObj* waker, bool move) override;
    void DropCollectedStar(KryDungeonBase* dungeon) override;
    bool RaiseScriptEvent(s32 event) override;
    void SetFallTimer(f32 seconds) override;
    bool HealHearts(u16 hearts) override;
    void SetHeartGlow(f32 glow) override;

private:
    KryMonsterObj* Self();
    const KryMonsterObj* Self() const;
};

class KryMonsterObj : public KryDropHolderHelper<KryVisualBaseSmoothedObj>, public KryMonsterLevelFace {
    VEK_DECLARE_CLASS(KryMonsterObj)
    static constexpr u32 kPoolChunk = 32;

    KryMonsterObj();
    ~KryMonsterObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void Init(s32 type, u8 direction, Vek::RandomEngine& rng, u8 initialState, bool spawned, u8 bossLevel, s32 rescale,
              bool keepState, f32 x, f32 y);

    // ---- dungeon-object operations
    void Update(VekTime dt, KryDungeonBase* dungeon) override { UpdateMonster(dt, dungeon); }
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool HasFigure() override;
    void RenderFigure(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    // The glow of the link mark.
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override;
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    void OnAddToDungeon(KryDungeonBase* dungeon) override;
    void OnRemoveFromDungeon(KryDungeonBase* dungeon) override;
    void NotifyStartGame(KryDungeonBase* dungeon) override { NotifyStartGame(dungeon, false); }
    void NotifyStartGame(KryDungeonBase* dungeon, bool loaded);
    s32 OnWallCollision(KryDungeonBase* dungeon, f32 nx, f32 ny, bool isLowWall) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    bool IsDamageable() override { return true; }
    bool IsDead() override { return m_State == DMS_DEAD || m_State == DMS_DEAD_PRE_EXP; }
    void PlayLinkBrokenTone(KryDungeonBase* dungeon) override;
    bool Poison(KryDungObj* source, u8 ticks, KryDungeonBase* dungeon, bool spread) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void OnLoaded(KryDungeonBase* dungeon) override;
    bool IsThrowable() override;
    KryDungObj* GetThrowControl() override { return m_ThrowControl.Get(); }
    bool InitThrowSequnce(KryDungObj* throwControl) override;
    void EndThrowSequence() override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool IsPickable() override;
    u32 GetSlotCount() override { return m_TypeData ? m_TypeData->m_Slots : 0; }
    bool IsBoss() override { return m_BossData != nullptr; }
    bool IsSlowed() override;
    bool IsFrozen() override;
    bool IsStunned() override;
    KryLinkInfo* GetLinkInfo() override { return &m_Link; }
    void SetSlowed(KryDungObj* source, bool on) override;
    void SetFrozen(KryDungObj* source, bool on) override;
    bool Stun(KryDungObj* source, f32 strength) override;
    // The query that follows the others, with the answer of IsBoss.
    virtual bool IsBossQuery() { return IsBoss(); }

    // ---- the frame (monster_update.cpp)
    // Non-zero when the monster removed itself.
    s32 UpdateMonster(f32 dt, KryDungeonBase* dungeon);
    void SetDestination(f32 x, f32 y);
    bool IsShieldCounted(KryDungeonBase* dungeon);

    // ---- small accessors (also the script's)
    KryMonsterState GetState() const override { return KryMonsterState(m_State); }
    bool IsUnpacked() const { return (m_Status & kMnstUnpacked) != 0; }
    bool IsTriggered() const { return (m_Status & kMnstTriggered) != 0; }
    bool IsTriggerSkillUsed() const { return (m_Status & kMnstTriggerSkillUsed) != 0; }
    s8 GetBossCurState() const { return m_BossData ? m_BossData->m_StageIndex : -2; }
    u32 GetBossCurStateID() const { return m_BossData ? m_BossData->GetCurrentStageId() : 0; }
    bool IsMelee() const;
    f32 GetMoveSpeed() const { return m_TypeData ? m_TypeData->m_Speed : 0.0f; }
    f32 GetScale() const { return m_Scale; }
    void SetScale(f32 scale = 1.0f);
    bool HasTag(u32 tag) const { return m_TypeData && m_TypeData->HasTag(tag); }
    u8 GetMoveStyle() const { return m_TypeData ? m_TypeData->m_MoveStyle : 0; }
    bool CanBeTargeted() const;
    void DropStar(KryDungeonBase* dungeon);
    void ResetDecisionTimer();
    void CancelCastVisuals();

    // ---- AI stack (kry_monster_ai.cpp)
    void PushAIController(KryMonsterAIControllerBase* controller);
    void PopAIController();
    bool IsInMoveController() const;
    // Any controller of the stack is a KryAIEscape.
    bool IsEscaping() const;
    // The top controller is of the named class (or derives from it).
    bool TopControllerIs(const char* className) const;
    // The same for a controller class the caller knows.
    template <class Controller>
    bool TopControllerIs() const {
        return Vek::VekCast<Controller>(m_AIHead.Get()) != nullptr;
    }

    // ---- damage (monster_damage.cpp)
    bool IsAcceptingDamage(bool poisonTick = false) override;
    void ApplyHeartDamage(const KryDamageRecord& record, s32& hearts, s32& quarters);
    void AdjustElementalDamage(KryDamageRecord& record);
    u8 GetClaymoreBonus();
    u16 GetHitUnits() const;
    s32 TickPoison(f32 dt);

    // ---- bosses (kry_monster_boss.cpp)
    f32 GetBossBarFraction() const;
    VekString GetName() const override;
    VekString GetNameKey() const;
    f32 TimedStageEase() const;

    // ---- shields (kry_monster_shield.cpp)
    bool AddShield(u8 kind, bool withEffect);
    void HitShield(f32 extraTime, bool silent, bool cardEffects, s32 targetState);
    void HitActiveShield(bool cardEffects, s32 targetState);
    void ShieldBlock();
    void BreakShieldWithoutHearts();
    void DropShieldForNewType();
    bool CanReceiveShield() const;
    bool HasActiveShield() const { return m_Shield && m_Shield->IsUp(); }
    void ReleaseShieldCardOrbs(f32 factor, bool magic);

    // ---- waking, anger, healing, throws and queries (monster_ops.cpp)
    void Unpack(bool withEffect);
    void Trigger(f32 delay, KryDungObj* source, bool walk);
    void Untrigger();
    void AddAnger(s32 n);
    f32 GetAngerRatio() const;
    bool Heal(u16 amount);
    void StartHealEffect();
    bool Kill();
    bool Scare(f32 duration, bool react, bool spread, f32 strength, bool attack, bool dropsLoot);
    bool ThrowTowards(f32 minimum, f32 maximum, KryDungObj* target, f32 dx, f32 dy);
    bool ThrowAround(f32 radius, KryDungObj* object);
    f32 GetThrowRemainingDuration() const;
    bool HasThrowStyle(u32 style) const;
    void SpawnHeartDisperse(KryDungeonBase* dungeon);
    void DropEscapeLoot(KryDungeonBase* dungeon);
    f32 GetTriggerRadius() const;
    f32 GetDetriggerRadius() const;
    f32 GetStatusDuration() const;
    f32 GetHitChance() const;
    void PlayHitSound(KryDungeonBase* dungeon);
    void ClearHoverTarget();
    void UpdateHeartsHeight();
    bool IsFireMonster() const;
    bool IsIceMonster() const;
    bool IsPoisonMonster() const;
    bool IsStoneImmune() const;
    bool IsBoneSkin() const;
    bool IsHurt() const { return IsUnpacked() && m_Hearts < m_MaxHearts; }
    void ShowFloatingText(const char* key, u32 color, bool keepAsImmuneText);
    // The monster whose hit the cursor or the pad targets, or null.
    static KryMonsterObj* GetHoverTarget();
    static void SetHoverTarget(KryMonsterObj* monster);

    // ---- the state machine (monster_states.cpp)
    void EnterState(u8 state, bool resetDecision, s8 param);
    KryDungObj* FindTarget(KryDungeonBase* dungeon, f32& distSq, f32& range);
    void UpdateState_Idle(KryDungeonBase* dungeon, f32 dt);
    void UpdateState_Stoneskin(KryDungeonBase* dungeon, f32 dt);
    void UpdateState_Casting(KryDungeonBase* dungeon, f32 dt);
    void UpdateState_QuestIntro(KryDungeonBase* dungeon, f32 dt);
    void UpdateState_Appear(KryDungeonBase* dungeon, f32 dt);
    void UpdateState_Disappear(KryDungeonBase* dungeon, f32 dt);
    void UpdateState_Hidden(KryDungeonBase* dungeon, f32 dt);
    void UpdateState_Incapacitated(KryDungeonBase* dungeon, f32 dt);
    s32 UpdateState_Dead(KryDungeonBase* dungeon);
    void PlayDeathExplosionEffect();
    void PoisonExplosion(u8 size);
    void IceExplosion(u8 size);
    void FireExplosion(u8 size);
    bool TryWander();
    // Changes the type for its condition (the type cache, rescale -100).
    void ChangeType();
    // Death effects: the explosion kind, -1 for none.
    s32 StartDeathEffects();
    void HandleDeath();

    // ---- death and drops (monster_death.cpp)
    // The death effects of the type's on-death event and the kill's drops,
    // notices and reactions (what StartDeathEffects and HandleDeath run).
    s32 RunDeathEffects(KryDungeonBase* dungeon);
    void RunHandleDeath(KryDungeonBase* dungeon);
    // Drops the slots' content once: the last slot at the monster, the
    // others scattered around it, each appearing interval seconds later.
    void DropStuff(KryDungeonBase* dungeon, f32 firstDelay, f32 interval, bool isBoss);
    // The drop of the slot, not yet placed; null for a star or none.
    KryDungObj* CreateDropFromSlot(u32 index);
    // Scatters a prepared drop near the monster.
    void PlaceDropNearby(KryDungeonBase* dungeon, KryDungObj* drop);
    void LobWebTowards(KryDungeonBase* dungeon, f32 x, f32 y);
    // The living monsters of a tag within the radius, the monster itself
    // left out, into the level's shared scratch list; the flee candidates
    // leave out the charging ones too.
    static std::vector<KryMonsterObj*>& CollectTaggedMonsters(KryMonsterObj* self, f32 radius, KryDungeonBase* dungeon,
                                                              u32 tagMask, f32 x, f32 y);
    static std::vector<KryMonsterObj*>& CollectFleeCandidates(KryMonsterObj* self, f32 radius, KryDungeonBase* dungeon,
                                                              u32 tagMask, f32 x, f32 y);
    // Appends the dropped orbs whose centre lies within the radius of (x, y),
    // those left out of searches skipped.
    static void CollectDroppedOrbs(KryDungeonBase* dungeon, f32 radius, std::vector<KryDroppedOrbObj*>& out, f32 x,
                                   f32 y);

    // ---- the overlay (monster_overlay.cpp)
    // Heart i of the row lies at x - (max - 1) * spacing / 2 + i * spacing.
    static f32 GetHeartSpacing(u8 maxHearts);
    // The anger meter's fill, 0..1.
    f32 GetAngerFill() const;
    void DrawAngerMeter(KryDungeonBase* dungeon, f32 fill, f32 x, f32 y);
    void DrawMarks(KryDungeonBase* dungeon, f32 x, f32 y);
    // The red ring of a hit under the monster, for the seconds.
    static constexpr f32 kHitFlashTime = 0.5f;
    void StartHitFlash(f32 duration, f32 intensity);
    // The hit flash's envelope now, 0 when none runs.
    f32 HitFlashEnvelope() const;
    // The flash's colour: pure red in fire while the boots of embers are on.
    u32 GetHitFlashColor(KryDungeonBase* dungeon) const;
    void DrawHeartsRow(KryDungeonBase* dungeon, f32 x, f32 y);
    // The link mark shows while linked or its timer runs (not for a boss in a linked stage).
    bool ShowsLinkMark() const;
    // A goat's row while its hearts pop in: the extra hearts flicker.
    void DrawGoatHearts(Vek::Texture* gui, u32 sprite, f32 x, f32 y);

    // ---- attacks (monster_attack.cpp)
    void StartAttack(KryDungObj* target, KryDungeonBase* dungeon);
    void UpdateState_Attack(KryDungeonBase* dungeon, f32 dt);
    bool JumpAt(KryDungeonBase* dungeon, KryDungObj* target, u32 kind);
    void ThrowFirePimp();
    void OnAttackDone();
    // Fades the attack movers out, drops them and the target.
    void CancelAttack();

    // ---- statuses (monster_status.cpp)
    void GiveDivineShield(f32 factor);
    void BecomeAngry(KryDungeonBase* dungeon);
    bool HasShieldKind() const;

    // ---- appear and disappear sequences (monster_sequences.cpp)
    void BounceAppear(f32 height = 125.0f);
    void BounceScaleAppear();
    void ElasticAppear();
    void AppearFromGround(const char* effect, f32 speed, bool flag = false);
    void AppearCustom(Vek::HierMover* mover, f32 delay = 1.0f);
    void DisappearCustom(Vek::HierMover* mover, f32 delay = 0.0f);
    void GenericEffect(const GenericEffectParams& params);
    void TeleportEffect(bool appear);
    void ElementalTeleportEffect(bool appear, u8 kind);
    Vek::HierMover* InsertFallDownMover(f32 height = 150.0f, bool keelRight = false, f32 duration = 1.0f);
    Vek::HierMover* InsertAccelMover(f32 ax, f32 ay, f32 duration = 1.0f);
    Vek::HierMover* InsertJumpMover(f32 height, f32 duration);
    Vek::HierMover* InsertKangarooJumpMover(f32 height, f32 duration);
    void InsertHitMover(f32 a, f32 b);
    void Say(const char* key, const char* second, u32 icon, bool highPriority);
    bool IsCastingNonDisp() const;

    // ---- spores, spawns and the monster call (monster_spores.cpp)
    void RunSporeLogic(KryDungeonBase* dungeon, bool noSpawn);
    bool SpawnSporeMonster(s32 type, KryDungeonBase* dungeon);
    void ThrowSlimySpores(KryDungeonBase* dungeon);
    void SpawnCorruptedArachnod();
    void CallMonsters(KryDungeonBase* dungeon);
    bool CanCallMonsters(KryDungeonBase* dungeon, f32 radius);
    void CallExplodePoison(KryDungeonBase* dungeon, s32 count, f32 speed, f32 delay, f32 reach);
    f32 GetSpeedFactor() const;

    // ---- card effects (monster_cards.cpp)
    void TryCardOrbDrop(KryDungeonBase* dungeon);
    void TryBurningAxeRing(KryDungeonBase* dungeon, KryDungObj* attacker);
    void TryLightningBolts(KryDungeonBase* dungeon, KryDungObj* attacker);
    void TryIcicleOnHit(KryDungeonBase* dungeon, KryDungObj* attacker);
    void TryElementalBurst(KryDungeonBase* dungeon);
    void TrapInIce(KryDungeonBase* dungeon);
    void UpdateCardSwing(f32 step, f32 distSq, KryDungeonBase* dungeon);
    void EmitElectricBolts(KryDungeonBase* dungeon, u32 n);
    f32 GetMoveSpeedFactor();
    void DropOrbs(KryDungeonBase* dungeon, u8 kind, u32 count);

    // ---- walking (monster_movement.cpp)
    void UpdateState_MoveToDest(KryDungeonBase* dungeon, f32 dt);
    void MoveSegmented(KryDungeonBase* dungeon, f32 dt);
    void EndMoveSegment();
    void MoveGhostStyle(KryDungeonBase* dungeon, f32 dt);
    void MovePathWalker(KryDungeonBase* dungeon, f32 dt);
    void UpdateGhost(KryDungeonBase* dungeon, f32 dt);
    void UpdateBleeding(f32 dt);
    void OnCollideWhileFleeing(KryDungObj* other, KryDungeonBase* dungeon);
    void OnWallWhileFleeing();
    // The collision reaction of a walking monster (monster_collisions.cpp):
    // 1 handled, -1 ignored, -10 when the general response applies.
    s32 HandleCollision(KryDungObj* other, KryDungeonBase* dungeon);
    // A charging monster throws the other one aside.
    void KnockAside(KryMonsterObj* other, KryDungeonBase* dungeon);

    // ---- fields, in declaration order
    KryMonsterShield* m_Shield = nullptr;
    KryMonsterAnger* m_Anger = nullptr;
    Vek::WeakPtr<KryMonsterAIControllerBase> m_AngerController;
    f32 m_DecisionTimer = 0;
    f32 m_SkillCooldown = 0;
    f32 m_DestX = 0, m_DestY = 0;
    AngelScript::asIScriptObject* m_ScriptObject = nullptr;
    f32 m_Activation = 0;
    Vek::WeakPtr<Vek::HierMover> m_CastEffects[2];
    Vek::WeakPtr<KryDungObj> m_CastEffectObj;
    // The object handles: state machine, death logic, special mover, throw
    // control, stun object, state entry, one more, the last "immune" text.
    Vek::WeakPtr<KryDungObj> m_StateObj;
    Vek::WeakPtr<KryDungObj> m_DeathLogic;
    Vek::WeakPtr<Vek::HierMover> m_SpecialMover;
    Vek::WeakPtr<KryDungObj> m_ThrowControl;
    Vek::WeakPtr<KryDungObj> m_StunObj;
    Vek::WeakPtr<KryDungObj> m_StateEntryObj;
    Vek::WeakPtr<KryDungObj> m_OtherObj;
    Vek::WeakPtr<KryDungObj> m_ImmuneText;
    f32 m_HeartsHeight = 0;
    f32 m_AuraFade = 0;
    f32 m_HeartbeatTimer = 0;
    // Positive while the hit flash runs: its age, up to its duration.
    f32 m_HitFlashTimer = 0, m_HitFlashDuration = 0, m_HitFlashIntensity = 0;
    Vek::RefPtr<KryMonsterAIControllerBase> m_AIHead;
    Vek::RefPtr<KryMonsterTypeData> m_TypeData;
    KryMonsterBossData* m_BossData = nullptr;
    f32 m_TriggerTimer = -1.0f;
    f32 m_HasteTimer = -1.0f;
    // One timer for freeze (above the slow time) and slow.
    f32 m_SlowedTimer = 0;
    f32 m_PoisonTimer = 0;
    // Also the call cooldown of a poison call.
    f32 m_StepTimer = 0;
    f32 m_DestDistance = 0;
    f32 m_StateCountdown = 0;
    f32 m_ScareCooldown = -1.0f;
    s32 m_BleedCount = 0;
    f32 m_BleedTimer = 1.0f;
    f32 m_ClaymoreMark = 0;
    VekString m_OwnName;
    // The icicle timer of "winter_is_coming" ghosts.
    f32 m_FrostTrailTimer = 0;
    f32 m_DormancyTimer = -2.0f;
    // By the type's move style: a KryZigzagMoveData, KryGhostMoveData or
    // KryPathWalkMoveData, or null.
    void* m_MoveData = nullptr;
    KryLinkInfo m_Link;
    std::vector<Vek::WeakPtr<KryDungObj>> m_LinkedMonsters;
    // The monsters its skills summoned linked to it (not saved).
    std::vector<Vek::WeakPtr<KryDungObj>> m_SkillSummons;
    // Also the divine shield's time left.
    f32 m_InvulnerableTimer = 0;
    f32 m_HeartsAnim = 0;
    f32 m_InvulnerableFlash = 0;
    f32 m_Alpha = 1.0f;
    f32 m_Scale = 1.0f;
    f32 m_PauseTimer = 0;
    // Seconds spent unpacked; also the time-active total of a boss.
    f32 m_ActiveTime = 0;
    f32 m_CardSwingTimer = 0;
    f32 m_HoverTime = 0;
    u32 m_Status = 0;
    s16 m_AttackCounter = 0;
    u8 m_QuarterDamage = 0;
    u8 m_State = DMS_IDLE;
    u8 m_Hearts = 0;
    u8 m_MaxHearts = 0;
    u8 m_PoisonMark = 0;

    // ---- fields the state machine, attacks and walking use beyond the
    // monster's record (not saved)
    Vek::WeakPtr<Vek::HierMover> m_AttackMover;
    Vek::WeakPtr<Vek::HierMover> m_PowerAttackMover;
    Vek::WeakPtr<KryDungObj> m_AttackTarget;
    f32 m_ReloadTimer = 0;
    // Attacks only while it is at most -1.
    f32 m_AttackBlockTimer = -1.0f;
    // A fire or ice monster's bleat and stoneskin delay of regeneration.
    u8 m_RegenDelay = 0;
    // A hiding plant's re-appear timer.
    f32 m_ReappearTimer = -2.0f;
    f32 m_DisengageHoldTimer = 0;
    f32 m_InitialCastDelay = 0;
    // The two shield bytes of a linked boss.
    u8 m_ShieldBytes[2] = {};
    Vek::WeakPtr<Vek::HierRenderer> m_EffectRenderer;
    Vek::WeakPtr<Vek::HierMover> m_DeathExpMover;
    Vek::WeakPtr<Vek::HierMover> m_CustomMover;
    Vek::WeakPtr<KryDungObj> m_CastingObj;
    f32 m_GhostAlpha = 1.0f;
    f32 m_DivineShieldLength = 0;
    // A non-negative seed of the hearts row, fixed for the monster's life.
    u32 m_HeartsSeed = 0;
    // The last heart sound's count while the row is revealed.
    s32 m_HeartbeatStep = -1;
    // The move style the movement record was made for.
    u8 m_MoveDataStyle = 0;
    // Where a path walker starts: on the segment from the node towards the
    // target node at the fraction. A monster that walks another way keeps
    // its own record (false).
    bool SetPathWalkStart(s32 start, s32 target, f32 fraction);
    // After the type data was replaced (a type change, a boss stage).
    void OnTypeDataChanged();
    // 1.0 once the hero has attacked the monster.
    f32 m_Aggro = 0;

private:
    void CreateMoveData();
    void FreeMoveData();
    bool SerializeMoveData(Vek::BlockIO& io, KryDungeonBase* dungeon);
    void UpdateCursorTargeting(KryDungeonBase* dungeon, f32 dt, bool& actedOn);
    void UpdatePoison(KryDungeonBase* dungeon, f32 dt);
    void UpdateHeartbeat(f32 dt);
};

// Removes monsters near it when the game starts (the level reads it).
class KryMonsterRemoverObj : public KryDungObj, public KryIMonsterRemover {
    VEK_DECLARE_CLASS(KryMonsterRemoverObj)
    KryMonsterRemoverObj() = default;
    bool RemovesAllMonsters() const override { return m_BossesToo; }
    bool m_BossesToo = false;
};
