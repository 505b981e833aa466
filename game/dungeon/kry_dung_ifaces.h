#pragma once
// What the level reads and calls of the dungeon objects that the libraries
// above it define (creatures, dungeon objects, spells, quests): each such
// class implements its interface next to its dungeon-object base, the level
// finds it with KryAs<>, and creates it by its class name.

#include "engine/core/object/object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "engine/core/types.h"

#include <atomic>
#include <typeinfo>
#include <vector>

namespace Vek {
class Object;
class Texture;
}  // namespace Vek

class KryDungeonBase;
class KryDungObj;

// The class names the level creates or tests objects by.
namespace KryClassName {
constexpr const char* kPlayer = "KryPlayerObj";
constexpr const char* kMonster = "KryMonsterObj";
constexpr const char* kPlayerTombstone = "KryPlayerTombstoneObj";
constexpr const char* kTownPortal = "KryTownPortalObj";
constexpr const char* kEntrance = "KryEntranceObj";
constexpr const char* kDoor = "KryDoorObj";
constexpr const char* kFountain = "KryFountainObj";
constexpr const char* kStaticSprite = "KryStaticSpriteObj";
constexpr const char* kContainer = "KryContainerObj";
constexpr const char* kCursedChest = "KryCursedChestObj";
constexpr const char* kErectus = "KryErectusObj";
constexpr const char* kMonsterCasting = "KryMonsterCastingObj";
constexpr const char* kTargetFadeOut = "KryTargetFadeOutObj";
constexpr const char* kTargetMarker = "KryTargetMarkerObj";
constexpr const char* kDroppedOrb = "KryDroppedOrbObj";
constexpr const char* kShockwave = "KryShockwave2Obj";
constexpr const char* kLightFx = "KryLightFXObj";
constexpr const char* kSpiderThread = "KrySpiderThreadObj";
constexpr const char* kSwist = "KrySwistObj";
constexpr const char* kThrowControl = "KryThrowControlObj";
constexpr const char* kReservedSpace = "KryReservedSpaceObj";
constexpr const char* kAvalanche = "KryAvalangeObj";
constexpr const char* kCookCarrot = "KryCookCarrotObj";
constexpr const char* kCleansweepCtrl = "KryArchdemonCleansweepCtrlObj";
constexpr const char* kLob = "KryLobObj";
constexpr const char* kIcicle = "KryIcicleObj";
constexpr const char* kFire = "KryFireObj";
constexpr const char* kElectricBolt = "KryElectricBoltObj";
constexpr const char* kMissile = "KryMissileObj";
constexpr const char* kBlindSpot = "KryBlindSpotObj";
constexpr const char* kRainArrow = "KryRainArrowObj";
constexpr const char* kMassDispell = "KryMassDispellObj";
constexpr const char* kCamCtrlBossFight = "KryCamCtrlBossFight";
constexpr const char* kTutorial = "KryTutorialObj";
constexpr const char* kDialogueTrigger = "KryDialogueTriggerObj";
constexpr const char* kSpawnControl = "KrySpawnMonsterControlObj";
constexpr const char* kLobThrowCtrl = "KryLobObjThrowCtrl";
}  // namespace KryClassName

// A new dungeon object of the named class (which must derive from the
// dungeon-object base), or null (logged).
Vek::RefPtr<KryDungObj> KryCreateDungObj(const char* className);
// Whether the object's class is the named one or derives from it.
bool KryIsKindOf(const KryDungObj* obj, const char* className);
// Whether the object's class is exactly the named one.
bool KryIsExactly(const KryDungObj* obj, const char* className);

namespace Vek {
class Class;
}

// A class named in code, looked up once: classes register before any level,
// so a hot path keeps one of these (a function-local static) instead of
// looking the name up every frame.
class KryClassRef {
public:
    explicit constexpr KryClassRef(const char* name) : m_Name(name) {}
    const Vek::Class* Get();
    const char* Name() const { return m_Name; }

private:
    const char* m_Name;
    const Vek::Class* m_Class = nullptr;
    bool m_LookedUp = false;
};
bool KryIsKindOf(const KryDungObj* obj, KryClassRef& cls);

namespace KryAsDetail {
// Whether an object has the interface depends on its dynamic type alone: a
// few types known to lack it spare the failing cross-casts, which walk the
// whole class tree, when a lookup passes over a crowd of other objects.
template <class I, class O>
I* Cast(O* obj) {
    constexpr int kMisses = 4;
    thread_local const std::type_info* misses[kMisses] = {};
    thread_local int next = 0;
    const std::type_info* type = &typeid(*obj);
    for (const std::type_info* m : misses)
        if (m == type) return nullptr;
    I* found = dynamic_cast<I*>(obj);
    if (!found) {
        misses[next] = type;
        next = (next + 1) % kMisses;
    }
    return found;
}
}  // namespace KryAsDetail

// The interface of an object, or null.
template <class I>
I* KryAs(KryDungObj* obj) {
    return obj ? KryAsDetail::Cast<I>(obj) : nullptr;
}

// ---- creatures ---------------------------------------------------------------

enum KryMonsterState : u16 {
    DMS_IDLE = 0,
    DMS_MOVE_TO_DEST = 1,
    DMS_ATTACK = 2,
    DMS_INCAPACITATED = 4,
    DMS_CASTING = 5,
    DMS_QUEST_INTRO = 6,
    DMS_JUMP = 7,
    DMS_STONESKIN = 8,
    DMS_APPEAR = 9,
    DMS_DISAPPEAR = 10,
    DMS_HIDDEN = 11,
    DMS_DEAD = 12,
    DMS_DEAD_PRE_EXP = 13,
};

// Monster flags the level reads and writes.
enum KryMonsterFlag : u32 {
    kMonsterDiesWithHearts = 0x1,
    kMonsterTriggered = 0x2,
    kMonsterUntargetable = 0x1000,
    kMonsterBossMark = 0x4000,
    kMonsterCounted = 0x8000,
    kMonsterCountedCleared = 0x10000,
    kMonsterNoIceBolt = 0x20000,
    kMonsterUninterruptibleJump = 0x40000,
};

// Type flags of a monster type.
enum KryMonsterTypeFlag : u32 {
    kMonsterTypeBoss = 0x8,
    kMonsterTypeStoneskinWhenPutBack = 0x1000,
    kMonsterTypeStaysTriggered = 0x2000,
    kMonsterTypeTutorial133 = 0x20000,
};

// A monster's type record as the level reads it.
struct KryMonsterTypeInfo {
    u16 m_TypeId = 0;
    u8 m_Kind = 0;
    u8 m_Family = 0;
    u32 m_Flags = 0;
    u16 m_TriggerRadius = 0;
    u16 m_AttackRadius = 0;
    u32 m_SkillCount = 0;
};

class KryIMonster {
public:
    virtual ~KryIMonster() = default;
    virtual KryMonsterState GetState() const = 0;
    // The state with its entry actions (value as the creatures define it).
    virtual void EnterState(KryMonsterState state, f32 value, s32 param) = 0;
    virtual f32 GetStateTime() const = 0;
    virtual void SetStateTime(f32 seconds) = 0;
    virtual u32 GetMonsterFlags() const = 0;
    virtual void SetMonsterFlags(u32 flags) = 0;
    virtual u8 GetHearts() const = 0;
    virtual u8 GetFullHearts() const = 0;
    virtual void SetHearts(u8 hearts, u8 fullHearts) = 0;
    virtual bool IsAcceptingDamage(bool poisonTick) = 0;
    // False for a monster without type data.
    virtual bool GetTypeInfo(KryMonsterTypeInfo& out) const = 0;
    // The monster-kind byte of the monster itself (11: a prize holder).
    virtual u8 GetMonsterKind() const = 0;
    // Null boss controller: -1; otherwise the number of its entries.
    virtual s32 GetBossEntryCount() const = 0;
    virtual const std::vector<u32>& GetCardLocks() const = 0;
    // The place of a hidden spawning monster's controller; false for any
    // other controller.
    virtual bool GetSpiderSpawnPlace(s32& node, s32& link, f32& fraction) const = 0;
    virtual VekString GetName() const = 0;
    virtual f32 GetTimeFactor() const = 0;
    // The type script's OnTimer with the id.
    virtual void CallOnTimer(s32 id) = 0;
    // The type script's OnTrigger; false without one.
    virtual bool CallOnTrigger(KryDungObj* object, bool on) = 0;
    // A new monster of a type (position and state as creatures define them).
    virtual void Init(u16 type, u8 direction, Vek::RandomEngine& random, KryMonsterState state, bool jumped, s32 level,
                      s32 rescaleRef, bool keepState, f32 x, f32 y) = 0;
    // A fade-in mover (values as the creatures define them) on its body.
    virtual void AddFadeInMover(f32 a, f32 b, f32 c) = 0;

    // ---- what the dungeon objects ask of a monster (neutral answers by default)
    // Woken (its first activation has run).
    virtual bool IsMonsterTriggered() const { return false; }
    // Its type's chance to be hit ("ch_tb_hit"), in percent.
    virtual f32 GetChanceToBeHit() const { return 100.0f; }
    // Its type's family (0 none).
    virtual u8 GetFamily() const { return 0; }
    virtual void PlayMonsterHitSound(KryDungeonBase* dungeon) {}
    // Its first activation, woken by a blow.
    virtual void TriggerByHit() {}
    // The magic shield: up (states 1 to 6, or 7 with time left), its state,
    // the offset of its centre; a blow on the shield itself, and a hit passed
    // on while it is up (strength 3 breaks a shield in state 4 or above).
    virtual bool IsShieldUp() const { return false; }
    virtual u8 GetShieldState() const { return 0; }
    virtual Vek::Point2D_f32 GetShieldOffset() const { return {}; }
    virtual void StrikeShield() {}
    virtual void StrikeActiveShield(s32 strength) {}
    // The damage that finishes it.
    virtual u16 GetKillingDamage() const { return 1; }
    // The relic rage counts no hit on it now.
    virtual bool IsRageImmune() const { return false; }
    // State at most 5, or 7 without flag 0x40000, and flag 0x1000 clear.
    virtual bool IsTargetable() const { return true; }
    // Flees for the duration unless busy, dead, immune or a boss (false then).
    virtual bool ScareFor(f32 duration, bool strong, f32 strength, bool hasParamV, bool valuePositive, u8 state) {
        return false;
    }
    // Alerted: its boss bar, its chase, with move a goal near the waker.
    virtual void AlertBy(KryDungObj* waker, bool move) {}
    // A star at its position, collected at once.
    virtual void DropCollectedStar(KryDungeonBase* dungeon) {}
    // Its type script's event; false without a script.
    virtual bool RaiseScriptEvent(s32 event) { return false; }
    // The fall of a monster that enters from above.
    virtual void SetFallTimer(f32 seconds) {}
    // Gives back hearts up to the maximum; false when a card forbids healing.
    virtual bool HealHearts(u16 hearts) { return false; }
    // The glow of the hearts row that a heal starts (1 at a heal).
    virtual void SetHeartGlow(f32 glow) {}
};

class KryIPlayer {
public:
    virtual ~KryIPlayer() = default;
    // Places a fresh player on its node facing the direction.
    virtual void Init(KryDungeonBase* dungeon, s32 node, u8 direction, f32 start) = 0;
    // The per-frame update, called by the level (not by the grid).
    virtual void PlayerUpdate(VekTime dt, KryDungeonBase* dungeon) = 0;
    virtual void GetPathPlace(s32& from, s32& to, f32& fraction) const = 0;
    virtual void SetPathPlace(s32 from, s32 to, f32 fraction) = 0;
    // The current target, or null.
    virtual KryDungObj* GetTarget() const = 0;
    virtual u16 GetPlayerState() const = 0;
    virtual f32 GetBowCountdown() const = 0;
    virtual f32 GetRunningTime() const = 0;
    // Health or mana still rising through a slotted card.
    virtual bool IsRecovering() = 0;
    // The active linked object of its waiting state: its two progress values.
    virtual bool GetLinkedProgress(f32& a, f32& b) const = 0;
    virtual void ChooseAttackLook() = 0;
    // A click or a pad press on an object of the level (a door, an entrance).
    virtual void ActOnObject(KryDungObj* obj) {}
    // The object of the running action (a door passed through), or null.
    virtual KryDungObj* GetActionObject() const { return nullptr; }

    // ---- what the dungeon objects ask of the hero (neutral by default)
    // Turns to one of the 16 directions (a walk stops first); above 15 nothing.
    virtual void TurnTo(u8 direction) {}
    // The action state's sub-state (state 3): 2 a door.
    virtual u16 GetActionKind() const { return 0; }
    // Back to standing with a blend (from walking, or from an attack).
    virtual void StandStill(f32 blend) {}
    // The field that its input handling clears after a click.
    virtual void ClearPendingClick() {}
    // The element of the blow it strikes now: 1 fire, 2 ice, 0 none.
    virtual u8 GetAttackElement() const { return 0; }
    // The hero strikes the object (a barrel) as it attacks.
    virtual void AttackObject(KryDungObj* obj) { ActOnObject(obj); }
};

// Brings monsters of one type into the level over a time span around
// itself (mode 1: they drop in from above), following its target.
class KryISpawnControl {
public:
    virtual ~KryISpawnControl() = default;
    virtual void SetupSpawn(f32 spread, f32 duration, Vek::Point2D_f32 point, u32 monsterType, u8 mode, u8 count) = 0;
    virtual void SetFollowed(KryDungObj* target) = 0;
};

// Generation's monster remover, taken out at the first start.
class KryIMonsterRemover {
public:
    virtual ~KryIMonsterRemover() = default;
    virtual bool RemovesAllMonsters() const = 0;
};

// A monster's spell being cast, and the hero's dispel of it.
class KryIMonsterCasting {
public:
    virtual ~KryIMonsterCasting() = default;
    // 0..1; above 0 while the hero is dispelling the cast.
    virtual f32 GetDispelProgress() const = 0;
    // Completes the hero's dispel.
    virtual void Dispel(KryDungeonBase* dungeon) = 0;
};

// ---- dungeon objects -----------------------------------------------------------

class KryIEntrance {
public:
    virtual ~KryIEntrance() = default;
    // 1 the main entrance, 0 the other stairs.
    virtual u8 GetEntranceKind() const = 0;
    virtual s32 GetPathNode() const = 0;
    virtual u8 GetEntranceDirection() const = 0;
};

class KryIDoor {
public:
    virtual ~KryIDoor() = default;
    virtual s32 GetDoorNode(u32 i) const = 0;
};

class KryIFountain {
public:
    virtual ~KryIFountain() = default;
    // 0..2 health, 10..12 mana, 20..22 rejuvenation.
    virtual u8 GetFountainKind() const = 0;
    virtual bool IsDiscovered() const = 0;
    virtual bool IsEmpty() const = 0;
};

class KryITownPortal {
public:
    virtual ~KryITownPortal() = default;
    virtual void GetPathPlace(s32& from, s32& to, f32& fraction) const = 0;
    // The hero has come back through the portal into the dungeon.
    virtual void OnPlayerArrived(KryDungObj* player, KryDungeonBase* dungeon) = 0;
};

class KryIContainer {
public:
    virtual ~KryIContainer() = default;
    // Above 3: chests.
    virtual u8 GetContainerKind() const = 0;
    virtual bool IsOpened() const = 0;
};

class KryIPrizeStand {
public:
    virtual ~KryIPrizeStand() = default;
    // 0..2 book stands, 10..12 shrines, 20..22 tomes.
    virtual u8 GetStandKind() const = 0;
    virtual bool IsConsumed() const = 0;
};

class KryIDrop {
public:
    virtual ~KryIDrop() = default;
    // 6 card drop, 18 magic card, 19 legendary card.
    virtual u8 GetDropKind() const = 0;
    // The card of a card drop, or null.
    virtual Vek::Object* GetCard() const = 0;
    virtual VekString GetPickUpText() const = 0;
};

// An object that a click acts on while the hero stands within its reach
// (the level's activation range). A click on it from farther away sends the
// hero walking up to it, and his arrival acts as that click would.
class KryIClickTarget {
public:
    virtual ~KryIClickTarget() = default;
    // Whether a click would act on it now (an opened chest takes none).
    virtual bool TakesClick() = 0;
    // Does what a click on it does.
    virtual void ActOnClick(KryDungeonBase* dungeon) = 0;
};

// Marks classes that count as things to clear without fields: sarcophagi
// (while pickable), stolen cards and summoning sparks.
class KryIClearThing {
public:
    enum Kind : u8 { kSarcophagus, kStolenCard, kSparkSummon };
    virtual ~KryIClearThing() = default;
    virtual Kind GetClearKind() const = 0;
};

class KryITargetFadeOut {
public:
    virtual ~KryITargetFadeOut() = default;
    // growth 0..1; a walk mark shows where the hero was sent.
    virtual void Setup(f32 growth, Vek::Texture* texture, f32 x, f32 y, bool walkMark) = 0;
};

class KryITargetMarker {
public:
    virtual ~KryITargetMarker() = default;
    virtual void Setup(f32 size, f32 duration, f32 elapsed, u8 style) = 0;
};

class KryIDroppedOrb {
public:
    virtual ~KryIDroppedOrb() = default;
    virtual void Launch(u8 kind, f32 height, Vek::Point2D_f32 point, f32 a, f32 b) = 0;
};

class KryIShockwave {
public:
    virtual ~KryIShockwave() = default;
    // Kind, size index, ring flags, damage, side, start delay, radius and
    // speed additions, knock distance (not above 0: the default) and centre.
    virtual void Setup(KryDungeonBase* dungeon, u8 kind, s32 sizeIndex, u32 ringFlags, u8 damage, s32 side, f32 delay,
                       f32 radiusAdd, f32 speedAdd, f32 knockDistance, f32 x, f32 y) = 0;
    // The radius the ring has reached.
    virtual f32 GetRingRadius() const = 0;
    // Leaves the object alone from now on.
    virtual void AddTrackedObj(KryDungObj* obj) = 0;
};

class KryILightFx {
public:
    virtual ~KryILightFx() = default;
    virtual void Init(f32 a, f32 b, f32 c, f32 d, Vek::Color color) = 0;
    virtual void AttachToObj(KryDungObj* obj, bool follow) = 0;
    // Remaining seconds; an endless light given 0 starts to fade out.
    virtual void SetDuration(f32 seconds) = 0;
};

class KryISpiderThread {
public:
    virtual ~KryISpiderThread() = default;
    virtual void Setup(KryDungObj* obj, Vek::Point2D_f32 anchor) = 0;
};

class KryISwist {
public:
    virtual ~KryISwist() = default;
    virtual void SetupSwistOverEnemy(KryDungObj* monster, const f32 values[5]) = 0;
    virtual void SetSwingValue(f32 value) = 0;
};

class KryIThrowControl {
public:
    virtual ~KryIThrowControl() = default;
    // Style flags, speed and height factors, a damage byte and a floor-test
    // flag, towards the landing point.
    virtual bool TrySetupThrow(KryDungObj* monster, KryDungeonBase* dungeon, s32 style, f32 speedFactor,
                               f32 heightFactor, u8 damage, s32 floorTest, Vek::Point2D_f32 target) = 0;
};

// ---- spells --------------------------------------------------------------------

// A tutorial pickup of a level.
class KryITutorialPickup {
public:
    virtual ~KryITutorialPickup() = default;
    virtual void SetTutorialId(s32 id) = 0;
};

// A trigger that speaks a voice line chosen by the hero's class.
class KryIDialogueTrigger {
public:
    virtual ~KryIDialogueTrigger() = default;
    virtual void SetLines(const VekString& text, const VekString& textArcher, const VekString& textMage,
                          const VekString& audio, const VekString& audioArcher, const VekString& audioMage) = 0;
};

class KryIReservedSpace {
public:
    virtual ~KryIReservedSpace() = default;
    virtual void Setup(f32 radius, f32 life, const char* label, u32 flags) = 0;
};

class KryILob {
public:
    virtual ~KryILob() = default;
    // 4 a spore sack (see the spells for the others).
    virtual u8 GetLobKind() const = 0;
    // The thrower; null once it is gone.
    virtual KryDungObj* GetOwner() const { return nullptr; }
    // From the thrower (moved by the aim offset, or its hierarchy's spear
    // origin) onto the end point; the reserved space is kept free meanwhile.
    virtual void ThrowFromMonster(KryDungObj* thrower, u8 kind, u8 damage, bool isPlayer, KryDungObj* space,
                                  Vek::Point2D_f32 aimOffset, Vek::Point2D_f32 end) = 0;
    virtual void ThrowToPosition(u8 kind, u8 damage, bool isPlayer, KryDungObj* space, bool silent,
                                 Vek::Point2D_f32 start, Vek::Point2D_f32 end) = 0;
    // A spore sack whose hatching monster counts as passed on by a spore.
    virtual void SetMarked(bool marked) = 0;
    // A bomb's count of further bombs that may follow it.
    virtual void SetTag(u8 tag) = 0;
};

// The trap card's layer: the effect flags its traps explode with.
class KryITrapLayer {
public:
    virtual ~KryITrapLayer() = default;
    virtual u32 GetTrapEffectFlags() const = 0;
};

// Lobs a number of objects of one kind from a source at a target (or a
// point), one every interval.
class KryILobThrowCtrl {
public:
    virtual ~KryILobThrowCtrl() = default;
    virtual void Configure(u8 lobKind, Vek::Point2D_f32 source, KryDungObj* target, u8 a, u8 b, u8 c) = 0;
    virtual void SetThrows(s32 count, f32 interval, Vek::Point2D_f32 targetPoint, f32 v0, f32 v1, s32 v2) = 0;
};

class KryIIcicle {
public:
    virtual ~KryIIcicle() = default;
    virtual void Setup(f32 x, f32 y) = 0;
    virtual u8 GetDirection() const = 0;
    virtual void AddDecal(KryDungObj* decal) = 0;
};

class KryIFire {
public:
    KryIFire() { s_Live.fetch_add(1, std::memory_order_relaxed); }
    KryIFire(const KryIFire&) : KryIFire() {}
    KryIFire& operator=(const KryIFire&) = default;
    virtual ~KryIFire() { s_Live.fetch_sub(1, std::memory_order_relaxed); }
    // The fires in existence: with none, nothing needs to look for one.
    static s32 LiveCount() { return s_Live.load(std::memory_order_relaxed); }
    virtual void Init(s32 amount, f32 size, f32 x, f32 y) = 0;
    virtual s32 GetStackCount() const = 0;
    virtual f32 GetFireRadius() const = 0;
    // Refused (false) within 0.5 s of the last growth.
    virtual bool Grow(f32 growth, s32 n) = 0;

private:
    static inline std::atomic<s32> s_Live{0};
};

class KryIElectricBolt {
public:
    virtual ~KryIElectricBolt() = default;
    // The clock value at which it starts to fade, its damage, its wall
    // bounces, owner and speed factor, from the start point along the (unit)
    // direction.
    virtual void Launch(f32 decayStart, u32 damage, s32 bounces, KryDungObj* owner, f32 speedFactor,
                        Vek::Point2D_f32 from, Vek::Point2D_f32 direction) = 0;
    // A negative running time: the bolt waits that long before it moves.
    virtual void SetRunningTime(f32 seconds) = 0;
    // The bolt's own source; null once it is gone.
    virtual KryDungObj* GetOwner() const = 0;
};

class KryIMissile {
public:
    virtual ~KryIMissile() = default;
    // From the start along the direction at the kind's speed times the speed
    // factor: the shooter, kind (0..24), damage, side (the hero's or the
    // monsters'), chain and bounce counts; silent leaves out the shoot sound.
    virtual void Launch(KryDungObj* shooter, u8 kind, s8 damage, bool isPlayer, u8 chainCount, u8 bounceCount,
                        f32 speedFactor, bool silent, Vek::Point2D_f32 start, Vek::Point2D_f32 direction) = 0;
    // From the shooter's edge towards the target point.
    virtual void ShootFrom(KryDungObj* shooter, u8 kind, s8 damage, bool isPlayer, u8 chainCount, u8 bounceCount,
                           f32 speedFactor, Vek::Point2D_f32 target) = 0;
    // Seeks on its own: steers at the point while the seek timer is below
    // 0.3 s, then looks for a target every 0.35 s.
    virtual void SetSeekPoint(f32 seekTimer, Vek::Point2D_f32 point) = 0;
    virtual void SetTargetObj(KryDungObj* target) = 0;
    // An object it never hits nor chooses.
    virtual void SetExcludedObj(KryDungObj* obj) = 0;
    // 0..100.
    virtual void SetHitChance(f32 percent) = 0;
    // The hero's special-attack slot (0..5) that fired it.
    virtual void SetSpecialAttackSlot(u8 slot) = 0;
    virtual void SetMissileFlags(u16 set, u16 clear) = 0;
    // The side and size of the spiral bolt's swing (kind 15; 1 by default).
    virtual void SetSpiralScale(f32 scale) = 0;
    // The shooter; null once it is gone.
    virtual KryDungObj* GetSource() const = 0;
    virtual u8 GetMissileKind() const = 0;
    // The missile reaches the hero: 0 it hit and is gone, -1 it passes on.
    virtual s32 HitPlayer(KryDungObj* player, KryDungeonBase* dungeon) = 0;
    // Turned back as the hero's missile.
    virtual void Deflect(KryDungObj* player, KryDungeonBase* dungeon) = 0;

    // ---- what a melee swing reads of the missile that struck
    virtual Vek::Point2D_f32 GetMissileVelocity() const { return {}; }
    virtual s32 GetMissileDamage() const { return 1; }
    // Bits 0x2, 0x8 (fear) and the no-effects bit 0x10000 as the swing reads them.
    virtual u32 GetMissileFlags() const { return 0; }
    virtual f32 GetSpeedValue() const { return 1.0f; }
    virtual u8 GetSplitCount() const { return 0; }
    // Launches a new missile at the monster nearest a point 400 ahead when
    // its chain count is positive.
    virtual void ChainOnKill(KryDungeonBase* dungeon) {}
    // The object the missile hit last (split missiles skip it).
    virtual void SetLastHit(KryDungObj* obj) {}
};

// The copy of a vanished monster's look left where it was drawn for a time;
// the source's body (a visual object's hierarchy instance) is copied.
class KryIBlindSpot {
public:
    virtual ~KryIBlindSpot() = default;
    virtual void Init(f32 time, KryDungObj* source, f32 x, f32 y) = 0;
};

// An arrow falling onto the point from high above: kind 0 plain, 1 fire,
// 2 ice, 3 poison, 4 epic.
class KryIRainArrow {
public:
    virtual ~KryIRainArrow() = default;
    virtual void Init(u8 kind, f32 x, f32 y) = 0;
};

// The dispel bolt from the hero's staff to a casting monster.
class KryIMassDispell {
public:
    virtual ~KryIMassDispell() = default;
    virtual void SetTarget(KryDungObj* monster) = 0;
    // The bolt to the monster's bubble of the slot (more: its cast holds more than one).
    virtual void LaunchAt(KryDungObj* monster, u32 slot, bool more) = 0;
};

// A death rage's controller, made by the class's name: the hero it runs for.
class KryIDeathRage {
public:
    virtual ~KryIDeathRage() = default;
    virtual void SetPlayer(KryDungObj* player) = 0;
};

class KryIErectus {
public:
    virtual ~KryIErectus() = default;
    virtual u8 GetMode() const = 0;
};

// A falling rock.
class KryIAvalanche {
public:
    virtual ~KryIAvalanche() = default;
    virtual bool IsActive() const = 0;
    // Falls on the target after the delay; kind and the two bytes as the
    // casting monster gives them.
    virtual void Setup(f32 fallDelay, u8 deluxe, u8 damage, u8 kind, u8 zero, Vek::Point2D_f32 target) = 0;
    // The three movement values of the player it falls on.
    virtual void SetMovementValues(const f32 values[3]) = 0;
};

class KryICamCtrlBossFight {
public:
    virtual ~KryICamCtrlBossFight() = default;
    virtual void Init(KryDungObj* boss, f32 x, f32 y) = 0;
    virtual void QueueBoss(KryDungObj* boss) = 0;
};

// ---- quests --------------------------------------------------------------------

// The cook's carrot, flying from the start point to a pot.
class KryICookCarrot {
public:
    virtual ~KryICookCarrot() = default;
    virtual void Setup(KryDungObj* pot, Vek::Point2D_f32 start, u8 counter, f32 height, f32 flightTime) = 0;
};

// The archdemon's sweep over the level, bound to its caster.
class KryICleansweepCtrl {
public:
    virtual ~KryICleansweepCtrl() = default;
    virtual void Bind(KryDungObj* caster) = 0;
    virtual void SetReach(f32 reach) = 0;
};

class KryICursedChest {
public:
    virtual ~KryICursedChest() = default;
    virtual bool IsClosed() const = 0;
};
