#pragma once
// Artifact cards that act where their effect lies while they sit in a slot
// and are enabled: the hero's damage code reads the bloody armour's orb
// chance, the electric helmet's bolts and the rabbit's foot's stun block and
// critical reduction; the swings read the shadow sword's strike radius; the
// hero's missiles, the robe's orbs and the golem read the books' element
// chance; the fires and the monsters read the rings. The boots protect the
// hero from fire for a time that drains in fire and refills outside.

#include "game/cards/kry_card.h"

// Per-level values of the card's row, by State (level 1 below State 2).
// Not a class of its own to the reflection: its cards are artifacts.
class KryLevelTableCard : public KryArtifactCard, public KryIPassiveCard {
public:
    explicit KryLevelTableCard(const VekString& name = VekString("unnamed")) : KryArtifactCard(name) {}
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    // Fills the two tables from the row's "var0".."var3".
    virtual void ReadTables(const f32 v[4]) {}
    f32 GetLevelChance() const override { return m_TableA[LevelIndex()]; }
    f32 GetLevelAmount() const override { return m_TableB[LevelIndex()]; }

    f32 m_TableA[3] = {};
    f32 m_TableB[3] = {};
};

#define KRY_TABLE_CARD(Cls, BaseCls, Body)                                            \
    class Cls : public BaseCls {                                                      \
        VEK_DECLARE_CLASS(Cls)                                                        \
        explicit Cls(const VekString& name = VekString("unnamed")) : BaseCls(name) {} \
        Body                                                                          \
    };

// The orb chance of a hit point taken: V0, V1, V2.
KRY_TABLE_CARD(KryBloodyArmorCard, KryLevelTableCard, void ReadTables(const f32 v[4]) override;)
// V0, V0 + V1, V0 + 2 V1 and V2, V2 + V3, V2 + 2 V3.
KRY_TABLE_CARD(KryHelmetCard, KryLevelTableCard, void ReadTables(const f32 v[4]) override;)
// The chance to answer a hit with bolts (V0 + V1 x i) and their count (V2 + V3 x i).
KRY_TABLE_CARD(KryElectricHelmetCard, KryLevelTableCard, void ReadTables(const f32 v[4]) override;)
// The stun block chance (V0 + V1 x i) and the critical reduction (V2 + V3 x i).
KRY_TABLE_CARD(KryRabbitCard, KryLevelTableCard, void ReadTables(const f32 v[4]) override;)
// The strike radius V0 + V1 x i, 1.3 times with legend 67.
KRY_TABLE_CARD(KryShadowSwordCard, KryLevelTableCard, void ReadTables(const f32 v[4]) override;
               f32 GetStrikeRadius() const; f32 GetLevelAmount() const override { return GetStrikeRadius(); })
// The books: the element chance V0, V1, V2 (table A) and V0, V1, V3.
KRY_TABLE_CARD(KryBookOfElementCard, KryLevelTableCard, void ReadTables(const f32 v[4]) override;
               f32 GetLevelValue() const { return GetLevelChance(); })
KRY_TABLE_CARD(KryBookOfFireCard, KryBookOfElementCard, )
KRY_TABLE_CARD(KryBookOfIceCard, KryBookOfElementCard, )
// Fire works for the hero: V0..V3 are the values the fires and the monsters read.
KRY_TABLE_CARD(KryDemonicRingCard, KryArtifactCard, void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
               static f32 SharedValue(u32 index);)
// The chance to resist poison: 0.2 + 0.1 x (L - 1).
KRY_TABLE_CARD(KryCorruptedRingCard, KryArtifactCard, f32 GetResistChance() const;)

#undef KRY_TABLE_CARD

class KryBootsCard : public KryArtifactCard {
    VEK_DECLARE_CLASS(KryBootsCard)
    static constexpr u8 kLeftVersion = 4;
    explicit KryBootsCard(const VekString& name = VekString("unnamed"));
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    void UpdateCard(VekTime dt) override;
    // Protects while protection is left.
    bool IsActive() const override { return m_Left > 0; }
    s32 GetFrameSprite() const override { return 1170; }
    f32 GetRechargeFraction() const override { return m_Shown; }
    void AddRemainingEffectTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons,
                                   KryCardVariant* variant) override;
    void OnVariantStateSet(u8 state) override;
    // max(1, the level's effect time).
    f32 GetProtectionTime() const;
    // The shown protection: in fire what is left, outside its whole part and
    // an eased fraction.
    static f32 ShownValue(f32 left, bool outside);
    // One step of the shown fraction towards the target.
    void StepShown(f32 target, f32 dt);
    // The hero stands outside fire (tests may set it).
    virtual bool IsOutsideFire() const;

    f32 m_Time = 1.0f;
    f32 m_Left = 1.0f;
    f32 m_Velocity = 0;
    f32 m_Shown = 0;
    bool m_OutsideFire = false;
};
