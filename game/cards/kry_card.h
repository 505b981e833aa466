#pragma once
// The cards of the hero, as far as the character's collection needs them for
// now: the card classes with the common data of a card, its variants and
// their file form; what cards do in play comes with the cards themselves.
//
//   KryCard (abstract)  -- KryArtifactCard
//                       -- KryUsableCard (abstract) -- KryItemCard
//                                                   -- KrySpellCard

#include "engine/core/object/class.h"
#include "game/app/character/kry_card_interface.h"
#include "game/creatures/player/kry_player_cards.h"

class KryCardVariant : public Vek::DynGroupHelper<Vek::Object> {
    VEK_DECLARE_CLASS(KryCardVariant)

    static constexpr u8 kRecordVersion = 1;

    explicit KryCardVariant(const VekString& name = VekString("unnamed"));
    bool Serialize(Vek::ObjectSerializator* ser) override;

    // The card that holds the variant, or null.
    class KryCard* GetCard() const;

    bool m_Seen = false;
    // 0 common, 1 magic, 2 legendary.
    u8 m_Rarity = 0;
    // 0 discarded, 1 unidentified, 2..4 card level 1..3.
    u8 m_State = 1;
};

class KryCard : public Vek::DynGroupHelper<Vek::Object>, public IKryCard, public KryICardRange {
    VEK_DECLARE_CLASS(KryCard)

    static constexpr u8 kRecordVersion = 7;

    explicit KryCard(const VekString& name = VekString("unnamed"));
    ~KryCard() override;

    // A variant becomes current when there is none.
    VekGroup InsertObject(Vek::Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          Vek::RefObj* param = nullptr) override;
    // When the current variant goes, the first left of level above 1 follows.
    s32 RemoveObject(Vek::Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;

    // ---- the collection's interface
    Vek::Object* GetCardObject() override { return this; }
    u8 GetCardId() const override { return m_Id; }
    void SetCardId(u8 id) override { m_Id = id; }
    void Reset() override;
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    s8 GetSlot() const override { return m_Slot; }
    void SetSlot(s8 slot) override { m_Slot = slot; }
    u8 GetPreDeathSlot() const override { return u8(m_PreDeathSlot); }
    void SetPreDeathSlot(u8 slot) override { m_PreDeathSlot = s8(slot); }
    bool IsBossBlocked() const override { return m_BossBlocked; }
    void SetBossBlocked(bool on) override { m_BossBlocked = on; }
    bool IsImposed() const override { return m_Imposed; }
    void SetImposed(bool on) override { m_Imposed = on; }
    bool HasRestoreMark() const override { return m_RestoreMark; }
    void SetRestoreMark(bool on) override { m_RestoreMark = on; }
    bool IsDisabled() const override { return m_BossBlocked || m_ManaBlock != 0; }
    bool CanUpgrade() const override;
    u8 GetReq() const override { return m_Req; }
    u8 GetManaCost() const override;
    u32 GetVariantCount() const override { return m_Variants.Size(); }
    KryCardVariantInfo GetVariantInfo(u32 index) const override;
    Vek::Object* GetVariant(u32 index) const override { return VariantAt(index); }
    s32 GetCurrentVariantIndex() const override;
    void SetCurrentVariant(s32 index) override;
    void SetVariantSeen(u32 index, bool seen) override;
    void SetVariantLevel(u32 index, u8 level) override;
    void RemoveVariant(u32 index) override;
    s32 TakeVariant(IKryCard* from, u32 index) override;
    Vek::Object* CreateRandomVariant(u8 kind, u8 level, Vek::RandomEngine& rng) override;
    u32 CountAvailableLegends() const override;
    u32 CountVariantCandidates(u8 level) const override;
    u8 GetCharges() const override { return 0; }
    void SetCharges(u8) override {}
    u32 GetChargeCap() const override { return 0; }
    u32 GetChargeCost() const override { return 0; }
    // A slotted card that is not disabled adds its current variant's
    // parameters to the game's totals of the frame.
    void NotifyParams(VekTime dt) override;
    static constexpr u32 kFireOnDispelParam = 35;
    void UpdateCard(VekTime) override {}

    // ---- reach: the range steps that cards index, in world units
    static constexpr f32 kRangeSteps[8] = {0, 100, 150, 250, 350, 500, 650, 800};
    f32 GetRange(Vek::Object* variant) const override { return kRangeSteps[GetRangeIndex(variant)]; }
    virtual u32 GetRangeIndex(Vek::Object* variant) const { return 0; }
    // The State of the variant, else of the current one; 0 without either.
    u8 StateOf(Vek::Object* variant) const;

    KryCardVariant* VariantAt(u32 index) const;
    // Per-level arrays are indexed by the current variant's level - 2.
    u32 LevelIndex() const;

    Vek::StdListDynGroup<KryCardVariant> m_Variants;
    KryCardVariant* m_CurrentVariant = nullptr;
    f32 m_Cooldown[3] = {};
    f32 m_Effect[3] = {};
    u16 m_CardSprite = 0;
    u16 m_MagicSprite = 0;
    u8 m_Id = 255;
    u8 m_Req = 0;
    s8 m_PreDeathSlot = -1;
    s8 m_Slot = -1;
    bool m_PopeStoleIt = false;
    bool m_Preview = false;
    bool m_BossBlocked = false;
    bool m_Imposed = false;
    u8 m_ManaBlock = 0;
    bool m_RestoreMark = false;
    // Artifacts' mana reserve and spells' mana cost per level.
    u8 m_LevelCost[3] = {};
};

class KryArtifactCard : public KryCard {
    VEK_DECLARE_CLASS(KryArtifactCard)
    explicit KryArtifactCard(const VekString& name = VekString("unnamed")) : KryCard(name) {}
    KryCardKind GetCardKind() const override { return kKryArtifactCard; }
};

class KryUsableCard : public KryCard {
    VEK_DECLARE_CLASS(KryUsableCard)
    explicit KryUsableCard(const VekString& name = VekString("unnamed")) : KryCard(name) {}
    void Reset() override;
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;

    // ---- use, recharge and the active phase
    bool IsActive() const override { return m_ActiveFraction > 0; }
    bool IsRecharging() const override { return m_RechargeFraction > 0; }
    // The active fraction runs down over the effect time, then the recharge
    // over the cooldown time.
    void UpdateCard(VekTime dt) override;
    virtual bool CanUse() { return false; }
    // Pays the card's price and starts its phase; false when it cannot be used.
    virtual bool Use() { return false; }
    virtual bool IsUsableInTown() const;
    // A running dungeon's player has a live target.
    virtual bool HasTarget() const;
    // The level's time tables (the variants' factors come with the variants).
    f32 GetCooldownTime() const;
    f32 GetEffectTime() const;
    void StartActive() { m_ActiveFraction = 1.0f; }
    void StartRecharge() { m_RechargeFraction = 1.0f; }
    void Deactivate();
    virtual void OnEffectEnd() {}
    virtual void OnReady();

    f32 m_RechargeFraction = 0;
    f32 m_ActiveFraction = 0;
    // The card needs a target to be used (the row's "targeted").
    bool m_NeedsTarget = false;
};

class KryItemCard : public KryUsableCard {
    VEK_DECLARE_CLASS(KryItemCard)
    explicit KryItemCard(const VekString& name = VekString("unnamed")) : KryUsableCard(name) {}
    KryCardKind GetCardKind() const override { return kKryItemCard; }
    void Reset() override;
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    u8 GetCharges() const override { return m_Charges; }
    void SetCharges(u8 charges) override { m_Charges = charges; }
    // 4, 8 or 12 at card level 1, 2, 3.
    u32 GetChargeCap() const override;
    // The charge prices come with the cards' parameters.
    u32 GetChargeCost() const override { return 0; }
    u8 GetManaCost() const override { return 0; }

    u8 m_Charges = 1;
    u8 m_DropChance = 0;
};

class KrySpellCard : public KryUsableCard {
    VEK_DECLARE_CLASS(KrySpellCard)
    explicit KrySpellCard(const VekString& name = VekString("unnamed")) : KryUsableCard(name) {}
    KryCardKind GetCardKind() const override { return kKrySpellCard; }
    // Needs its target, no running phase and the mana of its level.
    bool CanUse() override;
    // Starts the phase, pays the mana and shows the hero's cast.
    bool Use() override;
    // The cast effect follows the hero.
    virtual bool IsCastFxAttached() const { return true; }
};
