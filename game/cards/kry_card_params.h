#pragma once
// The parameters of a card variant: magic properties (kinds 0 to 34) with
// their whole effect, legendary ones (kinds 35 and up) with their chance,
// their passive bonuses and their effects on use; the card and object
// classes that implement a legend ask the current variant for its parameter
// (KryUsableCard::FindVariantParam). Two legends have classes of their own:
// the portal haggle (40) and the robe pulse (60).

#include "engine/core/object/class.h"

namespace Vek {
class SpriteInfoArray;
class ToolTip;
}  // namespace Vek

class KryCard;
class KryCardVariant;
class KryCharacter;
struct KryPassiveBonusRecord;

class KryCardBaseParam : public Vek::Object {
    VEK_DECLARE_CLASS(KryCardBaseParam)
    static constexpr u8 kRecordVersion = 1;

    explicit KryCardBaseParam(const VekString& name = VekString("unnamed"), s32 kind = 0)
        : Vek::Object(name), m_Kind(kind) {}

    // Reads the subclass's and the base's version byte, then the kind.
    bool Serialize(Vek::ObjectSerializator* ser) override;

    // Once a frame while the card is slotted and enabled: the passive bonuses.
    virtual void Apply(VekTime dt) {}
    virtual s32 GetManaCostAdjustment() const { return 0; }
    virtual s32 GetExtraCharges() const { return 0; }
    virtual f32 GetChargeCostReduction() const { return 0; }
    virtual f32 GetCooldownReduction() const { return 0; }
    virtual f32 GetEffectTimeBonus() const { return 0; }
    virtual f32 GetFloatValue() const { return 0; }
    virtual void AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, u8 rarity, s32 extra) = 0;
    // The card was used; every parameter is told, whatever the others answer.
    virtual bool OnCardUsed(KryCharacter* character) = 0;
    // A spell spent the mana of its level.
    virtual void OnManaSpent(KryCharacter* character, u8 amount) {}
    virtual bool IsLegendary() const = 0;
    virtual f32 GetChance() const { return 0; }
    // "short" (mode 0), "full" (1) or "desc" (other) text key of a legend;
    // null for magic parameters.
    virtual VekString GetTextKey(s32 mode) const { return VekString(); }

    KryCardVariant* GetVariant() const;
    KryCard* GetCard() const;
    // State - 2 of the variant (0..2; 0 outside a variant of level).
    s32 GetLevelIndex() const;
    s32 GetKind() const { return m_Kind; }
    // The game object's record of the frame, or null.
    static KryPassiveBonusRecord* Record();
    // The tooltip line of a parameter: the text of the key formatted with
    // the values, font 8, flags 20, in the colour.
    static void AddLine(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, const VekString& key, u32 colour,
                        const char* v1 = nullptr, const char* v2 = nullptr);

    s32 m_Kind = 0;

protected:
    // The version byte of the subclass, then the base record.
    bool SerializeBase(Vek::ObjectSerializator* ser);
};

class KryCardMagicParam : public KryCardBaseParam {
    VEK_DECLARE_CLASS(KryCardMagicParam)
    static constexpr u32 kColour = 0xFF7AA9FF;
    explicit KryCardMagicParam(const VekString& name = VekString("unnamed"), s32 kind = 0)
        : KryCardBaseParam(name, kind) {}

    void Apply(VekTime dt) override;
    s32 GetManaCostAdjustment() const override;
    s32 GetExtraCharges() const override;
    f32 GetChargeCostReduction() const override;
    f32 GetCooldownReduction() const override;
    f32 GetEffectTimeBonus() const override;
    void AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, u8 rarity, s32 extra) override;
    bool OnCardUsed(KryCharacter* character) override;
    void OnManaSpent(KryCharacter* character, u8 amount) override;
    bool IsLegendary() const override { return false; }

    // The kind's tooltip key; empty for a kind without one.
    static const char* GetTooltipKey(s32 kind);
    s32 GetType() const { return m_Kind; }
    void SetType(s32 kind) { m_Kind = kind; }
};

class KryCardUniversalParam : public KryCardBaseParam {
    VEK_DECLARE_CLASS(KryCardUniversalParam)
    static constexpr u32 kColour = 0xFFBB64F5;
    explicit KryCardUniversalParam(const VekString& name = VekString("unnamed"), s32 kind = 0)
        : KryCardBaseParam(name, kind) {}

    void Apply(VekTime dt) override;
    void AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, u8 rarity, s32 extra) override;
    bool OnCardUsed(KryCharacter* character) override;
    bool IsLegendary() const override { return true; }
    // The legend's chance at the level; a kind without one logs and gives 0.
    f32 GetChance() const override;
    VekString GetTextKey(s32 mode) const override;
    // The legend number of the cards table's "legends" entry is the kind.
    s32 GetLegendNumber() const { return m_Kind; }
    void SetLegendNumber(s32 number) { m_Kind = number; }
};

// Legend 40: the town portal's haggle over the next level's entry.
class KryCardParamPortalHaggle : public KryCardBaseParam {
    VEK_DECLARE_CLASS(KryCardParamPortalHaggle)
    explicit KryCardParamPortalHaggle(const VekString& name = VekString("unnamed")) : KryCardBaseParam(name, 40) {}
    void AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, u8 rarity, s32 extra) override;
    bool OnCardUsed(KryCharacter*) override { return false; }
    bool IsLegendary() const override { return true; }
    VekString GetTextKey(s32 mode) const override;
};

// Legend 60: the magic robe's pulse, rising from 0 to 1 and back over two
// seconds after each hit of a robe orb, then resting at -2.
class KryCardParamRobeArtemis : public KryCardBaseParam {
    VEK_DECLARE_CLASS(KryCardParamRobeArtemis)
    explicit KryCardParamRobeArtemis(const VekString& name = VekString("unnamed")) : KryCardBaseParam(name, 60) {}
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void Apply(VekTime dt) override;
    void AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, u8 rarity, s32 extra) override;
    bool OnCardUsed(KryCharacter*) override { return false; }
    bool IsLegendary() const override { return true; }
    VekString GetTextKey(s32 mode) const override;
    // A robe orb hit something while the robe is ready: a resting pulse starts again.
    void RestartPulse() {
        if (m_Phase < 0) m_Phase = 0;
    }

    f32 m_Phase = 0;
};

// "%.1f" of 100 times the value.
VekString KryPercentText(f32 value);
