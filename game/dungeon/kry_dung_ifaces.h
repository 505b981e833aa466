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
constexpr const char* kLob = "KryLobObj";
constexpr const char* kIcicle = "KryIcicleObj";
constexpr const char* kFire = "KryFireObj";
constexpr const char* kElectricBolt = "KryElectricBoltObj";
constexpr const char* kMissile = "KryMissileObj";
constexpr const char* kBlindSpot = "KryBlindSpotObj";
constexpr const char* kCamCtrlBossFight = "KryCamCtrlBossFight";
constexpr const char* kTutorial = "KryTutorialObj";
constexpr const char* kDialogueTrigger = "KryDialogueTriggerObj";
}  // namespace KryClassName

// A new dungeon object of the named class (which must derive from the
// dungeon-object base), or null (logged).
Vek::RefPtr<KryDungObj> KryCreateDungObj(const char* className);
// Whether the object's class is the named one or derives from it.
bool KryIsKindOf(const KryDungObj* obj, const char* className);
// Whether the object's class is exactly the named one.
bool KryIsExactly(const KryDungObj* obj, const char* className);

// The interface of an object, or null.
template <class I>
I* KryAs(KryDungObj* obj) {
    return obj ? dynamic_cast<I*>(obj) : nullptr;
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
    // A click or a pad press on the object (an entrance, a door, a monster).
    virtual void ActOnObject(KryDungObj* obj) {}
};

// Generation's monster remover, taken out at the first start.
class KryIMonsterRemover {
public:
    virtual ~KryIMonsterRemover() = default;
    virtual bool RemovesAllMonsters() const = 0;
};

// A monster's spell being cast.
class KryIMonsterCasting {
public:
    virtual ~KryIMonsterCasting() = default;
    virtual f32 GetCastValue() const = 0;
    virtual void DispelSkills(KryDungeonBase* dungeon) = 0;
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
    virtual void OnPlayerArrived(KryDungObj* player) = 0;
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
    virtual void Setup(f32 fade, Vek::Texture* texture, f32 x, f32 y) = 0;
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

// The values of a ring shockwave's set-up, passed through.
struct KryShockwaveSetup {
    f32 m_Values[8] = {};
    f32 m_Last = -1.0f;
};

class KryIShockwave {
public:
    virtual ~KryIShockwave() = default;
    virtual void Setup(const KryShockwaveSetup& setup) = 0;
    // Size times the current progress.
    virtual f32 GetRingRadius() const = 0;
    // Leaves the object alone from now on.
    virtual void ExcludeObject(KryDungObj* obj) = 0;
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
    // 4 a spore.
    virtual u8 GetLobKind() const = 0;
    // The thrower; null once it is gone.
    virtual KryDungObj* GetOwner() const { return nullptr; }
    virtual void ThrowFromMonster(KryDungObj* thrower, u8 kind, s32 a, s32 b, KryDungObj* space,
                                  Vek::Point2D_f32 startOffset, Vek::Point2D_f32 target) = 0;
    virtual void ThrowToPosition(u8 kind, s32 a, s32 b, KryDungObj* target, s32 c, Vek::Point2D_f32 from,
                                 Vek::Point2D_f32 to) = 0;
    virtual void SetMarked(bool marked) = 0;
    virtual void SetTag(u8 tag) = 0;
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
    virtual ~KryIFire() = default;
    virtual void Init(s32 amount, f32 size, f32 x, f32 y) = 0;
    virtual s32 GetStackCount() const = 0;
    virtual f32 GetFireRadius() const = 0;
    // Refused (false) within 0.5 s of the last growth.
    virtual bool Grow(f32 growth, s32 n) = 0;
};

class KryIElectricBolt {
public:
    virtual ~KryIElectricBolt() = default;
    // Life time, look, a zero, owner and speed factor, from the start point
    // along the (unit) direction.
    virtual void Launch(f32 lifeTime, u32 look, s32 zero, KryDungObj* owner, f32 speedFactor, Vek::Point2D_f32 from,
                        Vek::Point2D_f32 direction) = 0;
    // A negative running time: the bolt waits that long before it moves.
    virtual void SetRunningTime(f32 seconds) = 0;
    // The bolt's own source; null once it is gone.
    virtual KryDungObj* GetOwner() const = 0;
};

class KryIMissile {
public:
    virtual ~KryIMissile() = default;
    virtual void Launch(KryDungObj* source, u8 kind, s32 damage, u32 ownerFlags, f32 factor, Vek::Point2D_f32 start,
                        Vek::Point2D_f32 direction) = 0;
    virtual void ShootFrom(KryDungObj* source, u8 kind, s32 a, s32 b, s32 c, s32 d, s32 e, f32 factor, s32 f,
                           Vek::Point2D_f32 target) = 0;
    // Flies straight to the point (flight bit 4) after the value.
    virtual void SetStraightFlight(f32 value, Vek::Point2D_f32 target) = 0;
    virtual void SetTargetObj(KryDungObj* target) = 0;
    virtual void SetFlightValue(f32 value) = 0;
    // 0..100.
    virtual void SetHitChance(f32 percent) = 0;
    virtual void SetTurnFactor(f32 factor) = 0;
    // The shooter; null once it is gone.
    virtual KryDungObj* GetSource() const = 0;
    virtual u8 GetMissileKind() const { return 0; }
};

// The copy of a dead monster's body left at its place for a time.
class KryIBlindSpot {
public:
    virtual ~KryIBlindSpot() = default;
    virtual void Init(f32 time, f32 x, f32 y) = 0;
};

class KryIErectus {
public:
    virtual ~KryIErectus() = default;
    virtual u8 GetMode() const = 0;
};

class KryIAvalanche {
public:
    virtual ~KryIAvalanche() = default;
    virtual bool IsActive() const = 0;
};

class KryICamCtrlBossFight {
public:
    virtual ~KryICamCtrlBossFight() = default;
    virtual void Init(KryDungObj* boss, f32 x, f32 y) = 0;
    virtual void QueueBoss(KryDungObj* boss) = 0;
};

// ---- quests --------------------------------------------------------------------

class KryICursedChest {
public:
    virtual ~KryICursedChest() = default;
    virtual bool IsClosed() const = 0;
};
