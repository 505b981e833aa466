#pragma once
// The spell cards that move the hero: the jump, the charge and the teleport.
// Each computes, whenever asked, a landing point ahead of the hero on the
// path graph and is usable only while a free one exists; its use starts the
// hero's move.

#include "game/cards/kry_card.h"
#include "game/creatures/player/kry_player_cards.h"

class KryDungeonBase;
class KryPlayerObj;

// The landing search and the slotted flag the three share.
class KryMoveCardBase : public KrySpellCard {
    VEK_DECLARE_CLASS(KryMoveCardBase)
    // slotted: the family's flag, true while a card of the class sits in a slot.
    explicit KryMoveCardBase(const VekString& name = VekString("unnamed"), bool* slotted = nullptr)
        : KrySpellCard(name), m_SlottedFlag(slotted) {}
    // A card that is not a preview clears its flag.
    ~KryMoveCardBase() override;

    // The search from the player's path place toward the hint point: the
    // landing point, the distance reached and whether the move is possible.
    // reach: the first walk; retryReach: the third; firstSamePairs: whether
    // the first walk takes the nodes' direct joins.
    bool SearchLanding(KryDungeonBase* dungeon, KryPlayerObj* player, Vek::Point2D_f32 hint, f32 reach, f32 retryReach,
                       bool firstSamePairs);
    // The slot change clears the possible flag and sets the slotted flag.
    void SetSlot(s8 slot) override;
    // A jump or teleport whose landing is not free makes nothing.
    bool CanUse(KryCharacter* character) override { return m_Possible && KrySpellCard::CanUse(character); }

    Vek::Point2D_f32 m_Landing;
    f32 m_Distance = 0;
    s32 m_ExcludedNode = -1;
    bool m_Possible = false;
    bool* m_SlottedFlag = nullptr;
};

#define KRY_MOVE_CARD_VALUES                                                \
    Vek::Point2D_f32 GetLandingPoint() const override { return m_Landing; } \
    f32 GetReachedDistance() const override { return m_Distance; }          \
    s32 GetExcludedNode() const override { return m_ExcludedNode; }         \
    bool IsPossible() const override { return m_Possible; }

class KryJumpCard : public KryMoveCardBase, public KryIMoveCard {
    VEK_DECLARE_CLASS(KryJumpCard)
    explicit KryJumpCard(const VekString& name = VekString("unnamed")) : KryMoveCardBase(name, &s_Slotted) {}
    bool ComputeJumpTarget(KryDungeonBase* dungeon, KryPlayerObj* player);
    bool ComputeTarget(KryDungeonBase* dungeon, KryPlayerObj* player) override {
        return ComputeJumpTarget(dungeon, player);
    }
    bool Use(KryCharacter* character) override;
    // The throw that carries the hero; false when it cannot be set up.
    bool MakeEffect(KryCharacter* character) override;
    bool IsCastFxAttached() const override { return false; }
    void SetAimPoint(Vek::Point2D_f32 point) override { m_AimPoint = point; }
    KRY_MOVE_CARD_VALUES

    Vek::Point2D_f32 m_FirstCandidate;
    Vek::Point2D_f32 m_AimPoint;
    // While a jump card sits in a slot; the level draws its marker then.
    static inline bool s_Slotted = false;
};

class KryChargeCard : public KryMoveCardBase, public KryIChargeCard {
    VEK_DECLARE_CLASS(KryChargeCard)
    explicit KryChargeCard(const VekString& name = VekString("unnamed")) : KryMoveCardBase(name, &s_Slotted) {}
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool ComputeChargeTarget(KryDungeonBase* dungeon, KryPlayerObj* player);
    bool ComputeTarget(KryDungeonBase* dungeon, KryPlayerObj* player) override {
        return ComputeChargeTarget(dungeon, player);
    }
    bool CanUse(KryCharacter* character) override;
    bool Use(KryCharacter* character) override;
    bool IsUsableInTown() const override { return false; }
    const char* GetCannotUseTextId() const override;

    KRY_MOVE_CARD_VALUES
    f32 GetChargeValue(u32 levelIndex) const override { return m_ChargeValues[levelIndex < 3 ? levelIndex : 2]; }
    u8 GetBaseDamage() const override { return m_BaseDamage; }
    u8 GetDamageStep() const override { return m_DamageStep; }
    void ClearCooldown() override { m_RechargeFraction = 0; }

    f32 m_ChargeValues[3] = {};
    u8 m_DamageStep = 0;
    u8 m_BaseDamage = 0;
    static inline bool s_Slotted = false;
};

class KryTeleportCard : public KryMoveCardBase, public KryIMoveCard {
    VEK_DECLARE_CLASS(KryTeleportCard)
    explicit KryTeleportCard(const VekString& name = VekString("unnamed")) : KryMoveCardBase(name, &s_Slotted) {}
    bool ComputeTeleportTarget(KryDungeonBase* dungeon, KryPlayerObj* player);
    bool ComputeTarget(KryDungeonBase* dungeon, KryPlayerObj* player) override {
        return ComputeTeleportTarget(dungeon, player);
    }
    bool Use(KryCharacter* character) override;
    bool IsCastFxAttached() const override { return false; }
    KRY_MOVE_CARD_VALUES

    static inline bool s_Slotted = false;
};

#undef KRY_MOVE_CARD_VALUES

// A leap at the target that strikes it (critical by chance, stunning with
// its legend) and sends a ring wave round it.
class KryMightyBlowCard : public KrySpellCard {
    VEK_DECLARE_CLASS(KryMightyBlowCard)
    explicit KryMightyBlowCard(const VekString& name = VekString("unnamed"));
    // The target lives and is not casting.
    bool HasTarget() const override;
    bool CanUse(KryCharacter* character) override;
    bool MakeEffect(KryCharacter* character) override;
    // The hero leaps at the monster and strikes it as a use does, unpaid
    // (a blow of its legend 65 leaps on to the next monster); false without a hero.
    bool LeapAt(KryDungObj* monster);
    // The seconds from the leap to the blow at the level: 0.75 x (n / 16 + 0.375), n = L - 1.
    f32 GetStrikeDelay() const;
    // The blow's damage flags: 0x3000 at level 1, 0x3101 above, 0x2 more on a critical.
    u32 GetStrikeFlags(bool critical) const;
    // The critical chance of the level: V1, V2, V3.
    f32 GetCriticalChance() const;
};
