#pragma once
// What the hero reads of its movement cards (the jump, the charge and the
// teleport). The card classes live above the creatures and offer this
// interface beside their card object; the hero finds it on the character's
// card of the id.

#include "engine/core/root/point.h"
#include "engine/core/types.h"

namespace Vek {
class Object;
}

class IKryCard;
class KryDungObj;
class KryDungeonBase;
class KryPlayerObj;

class KryIMoveCard {
public:
    virtual ~KryIMoveCard() = default;
    // The landing point of the last landing search.
    virtual Vek::Point2D_f32 GetLandingPoint() const = 0;
    // The path distance that search reached.
    virtual f32 GetReachedDistance() const = 0;
    // The node the hero's walk must not take (-1 when none).
    virtual s32 GetExcludedNode() const = 0;
    // The point the hero's node choice aims the card at while it is slotted.
    virtual void SetAimPoint(Vek::Point2D_f32 point) { (void)point; }
    // The landing search from the hero's place; whether a move is possible.
    virtual bool ComputeTarget(KryDungeonBase* dungeon, KryPlayerObj* player) = 0;
    // As the last search found.
    virtual bool IsPossible() const = 0;
};

// The charge card's values for the charging hero.
class KryIChargeCard : public KryIMoveCard {
public:
    // The charge value of a level index (0..2): the charge's distance and the
    // chance that a thrown monster is stunned.
    virtual f32 GetChargeValue(u32 levelIndex) const = 0;
    // The damage of a throw: the base and the step per level above the first.
    virtual u8 GetBaseDamage() const = 0;
    virtual u8 GetDamageStep() const = 0;
    // The cooldown is cleared: the charge can be cast again at once.
    virtual void ClearCooldown() = 0;
};

// The relic rage's count of the hero's hits on one monster family.
class KryIRelicRage {
public:
    virtual ~KryIRelicRage() = default;
    // The monster's shield is down, it is not casting and its shield-break
    // timer is not running.
    virtual bool CanHit(KryDungObj* monster) const = 0;
    // A landed swing is counted; combo: the swing is a combo strike.
    virtual void CountSwing(KryDungObj* monster, bool combo, bool counts) = 0;
    // The count of the family is full: it starts again, the stage advances.
    virtual bool IsComboComplete(s32 family) = 0;
};

// A card's reach, drawn as a ring round the hero while the cursor rests on
// the card (0: no ring).
class KryICardRange {
public:
    virtual ~KryICardRange() = default;
    // For the variant shown (null: the card's current variant).
    virtual f32 GetRange(Vek::Object* variant) const = 0;
};

// A card that counts the hits the hero takes (the chaotic tiara).
class KryIHitCounter {
public:
    virtual ~KryIHitCounter() = default;
    virtual void CountHit() = 0;
};

namespace KryHero {

// The card parts of the character's card of an id, or null.
template <class T>
T* CardPart(u32 id);

// The movement card part of the character's card of an id, or null.
KryIMoveCard* MoveCard(u32 id);
KryIChargeCard* ChargeCard();

}  // namespace KryHero
