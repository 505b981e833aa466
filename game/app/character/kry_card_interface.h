#pragma once
// What the character's card collection asks of a card. The cards are
// objects of classes above the game application (created by name from the
// cards table); each card class offers this interface beside its object.

#include "engine/core/object/class.h"

namespace Vek {
class DataMatrix;
class ObjectSerializator;
class RandomEngine;
}  // namespace Vek

struct KryCardVariantInfo {
    // 0 normal, 1 magic, 2 legendary.
    u8 m_Kind = 0;
    // 0 dropped, 1 found but not identified, 2..4 card level 1..3.
    u8 m_Level = 0;
    bool m_Seen = false;
};

// What the code that carries out a passive card's effect (the hero's hits
// and damage, the swings, the monsters) reads of the card: a chance and an
// amount of the card's level, whose meaning is the card's.
class KryIPassiveCard {
public:
    virtual ~KryIPassiveCard() = default;
    virtual f32 GetLevelChance() const = 0;
    virtual f32 GetLevelAmount() const { return 0; }
};

enum KryCardKind : u8 { kKryArtifactCard = 0, kKryItemCard = 1, kKrySpellCard = 2 };

class IKryCard {
    VEK_DECLARE_INTERFACE(IKryCard)

    virtual Vek::Object* GetCardObject() = 0;
    virtual u8 GetCardId() const = 0;
    virtual void SetCardId(u8 id) = 0;
    virtual KryCardKind GetCardKind() const = 0;
    // Drops every variant, clears the death slot and the flags.
    virtual void Reset() = 0;
    // Reads the card's row of the cards table.
    virtual void LoadMatrixData(Vek::DataMatrix* cards, s32 row) = 0;
    // The card's own fields in the record of "cards.dat" versions 0..4.
    virtual bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) = 0;

    // Lower-bar slot 0..9, -1 when not slotted.
    virtual s8 GetSlot() const = 0;
    virtual void SetSlot(s8 slot) = 0;
    // Told after the card's slot changed (-1: it left the bar); silent when
    // the game moved it without the player.
    virtual void OnSlotChanged(s32 slot, bool silent) {}
    // The slot held before the hero's death, 255 when none.
    virtual u8 GetPreDeathSlot() const = 0;
    virtual void SetPreDeathSlot(u8 slot) = 0;
    virtual bool IsBossBlocked() const = 0;
    virtual void SetBossBlocked(bool on) = 0;
    virtual bool IsImposed() const = 0;
    virtual void SetImposed(bool on) = 0;
    // The hand is put back at once when the tombstone is found.
    virtual bool HasRestoreMark() const = 0;
    virtual void SetRestoreMark(bool on) = 0;
    // Taken from the hero by the boss of an arena until picked up again.
    virtual bool IsStolen() const { return false; }
    virtual void SetStolen(bool on) {}
    // Cannot be used now: its slot is webbed or tilted, a boss blocked it,
    // its mana cannot be held, or the moment does not allow it.
    virtual bool IsDisabled() const = 0;
    // Slotted and not disabled.
    virtual bool IsReady() const { return GetSlot() >= 0 && !IsDisabled(); }
    // An artifact's mana reserve cannot be held (its block flag).
    virtual bool IsManaBlocked() const { return false; }
    virtual bool CanUpgrade() const = 0;
    // The level the card asks of the character (its base level).
    virtual u8 GetReq() const = 0;
    // Mana the card binds in its slot at its current level.
    virtual u8 GetManaCost() const = 0;

    virtual u32 GetVariantCount() const = 0;
    virtual KryCardVariantInfo GetVariantInfo(u32 index) const = 0;
    virtual Vek::Object* GetVariant(u32 index) const = 0;
    // -1 without a current variant.
    virtual s32 GetCurrentVariantIndex() const = 0;
    virtual void SetCurrentVariant(s32 index) = 0;
    virtual void SetVariantSeen(u32 index, bool seen) = 0;
    virtual void SetVariantLevel(u32 index, u8 level) = 0;
    virtual void RemoveVariant(u32 index) = 0;
    // Moves a variant of another card to this one; the index afterwards, -1.
    virtual s32 TakeVariant(IKryCard* from, u32 index) = 0;
    // A new variant of the kind at the level, drawn with the generator; null
    // when the card can take none of that kind.
    virtual Vek::Object* CreateRandomVariant(u8 kind, u8 level, Vek::RandomEngine& rng) = 0;
    // Legendary variants the card can still take.
    virtual u32 CountAvailableLegends() const = 0;
    // Magic variants of the level the card can still take.
    virtual u32 CountVariantCandidates(u8 level) const = 0;

    // Item cards: charges, their cap and the gold one charge costs.
    virtual u8 GetCharges() const = 0;
    virtual void SetCharges(u8 charges) = 0;
    virtual u32 GetChargeCap() const = 0;
    virtual u32 GetChargeCost() const = 0;

    // In its active phase (usable cards that were used); artifacts never are.
    virtual bool IsActive() const { return false; }
    // Its recharge runs (usable cards after their use).
    virtual bool IsRecharging() const { return false; }
    // 1 = just used, falling to 0; the active phase's share left.
    virtual f32 GetRechargeFraction() const { return 0; }
    virtual f32 GetActiveFraction() const { return 0; }
    // Spells: 1 active, 2 recharging, 0 ready; other cards 0.
    virtual u8 GetActivity() const { return 0; }
    // A dropped copy of the card was collected: found, or a level up; false
    // when nothing changed.
    virtual bool AdvanceLevel() { return false; }
    // The load-time repair of magic variants whose only parameter was retired.
    virtual void RerollRetiredMagicVariants() {}
    // The level index of the current variant's parameter of the kind; -1
    // when the variant holds none.
    virtual s32 FindVariantParam(u32 kind) const { return -1; }
    // The chance of the current variant's parameter of the kind; 0 when the
    // variant holds none.
    virtual f32 GetVariantParamChance(u32 kind) const { return 0; }

    // Adds the card's parameters to the frame's totals; advances its timers.
    virtual void NotifyParams(VekTime dt) = 0;
    virtual void UpdateCard(VekTime dt) = 0;
};

// The card part of an object, or null.
inline IKryCard* KryAsCard(Vek::Object* obj) { return Vek::VekCast<IKryCard>(obj); }
