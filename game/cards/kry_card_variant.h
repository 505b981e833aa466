#pragma once
// A variant of a card: its parameters, rarity (common, magic, legendary),
// state (discarded, unidentified, card level 1 to 3) and seen flag, with
// what is derived from the tables each time it is bound to its card: the
// rune costs of the next two upgrades and a legend's sprite, sound, effect
// and name. The card acts through its current variant.

#include "engine/core/object/class.h"
#include "engine/core/object/dyn_group_helper.h"
#include "game/cards/kry_card_params.h"

#include <vector>

namespace Vek {
class EffectInstObj;
class SpriteInfoArray;
class ToolTip;
}  // namespace Vek

class KryCard;
class KryCharacter;

class KryCardVariant : public Vek::DynGroupHelper<Vek::Object>, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(KryCardVariant)

    static constexpr u8 kRecordVersion = 1;
    // Upgrade cost entries: sun, moon, life, death, truth and any rune.
    enum Rune : u32 { kSun = 0, kMoon, kLife, kDeath, kTruth, kAny, kRuneKinds };

    explicit KryCardVariant(const VekString& name = VekString("unnamed"));
    ~KryCardVariant() override;
    // From a pool of 128 a chunk: cards make and drop variants often.
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    // Duplicate (IDuplicatable) copies the variant and its parameters
    // through an object file in memory.
    bool Serialize(Vek::ObjectSerializator* ser) override;

    // The card that holds the variant, and its owner; null when none.
    KryCard* GetCard() const;
    KryCharacter* GetCharacter() const;

    void SetState(u8 state);
    void SetSeen(bool seen);
    void SetRarity(u8 rarity) { m_Rarity = rarity; }
    u8 GetState() const { return m_State; }
    bool GetSeen() const { return m_Seen; }
    u8 GetRarity() const { return m_Rarity; }
    // State - 2 (0..2) for a variant of level; 0 otherwise.
    u32 GetLevelIndex() const;

    const std::vector<KryCardBaseParam*>& Params() const { return m_Params.Members(); }
    virtual void AddTooltipLines(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, s32 extra);
    // Every parameter hears of the use; the use happened, so the answer is true.
    virtual bool NotifyUsed(KryCharacter* character);
    void ApplyParams(VekTime dt);
    bool HasParamKind(s32 kind) const;
    // Exactly count parameters, each of a kind among the first count of k0..k2.
    bool HasParamCombination(s32 k0, s32 k1, s32 k2, s32 count) const;
    s32 GetExtraCharges() const;
    f32 GetChargeCostReduction() const;
    bool HasCooldownReduction() const;
    f32 GetCooldownFactor(const KryCard* card) const;
    f32 GetEffectTimeFactor(const KryCard* card) const;
    s32 GetManaCostAdjustment() const;
    // The kind of the first legendary parameter, 0 without one.
    s32 GetLegendId() const;
    VekString GetLegendTextKey(s32 mode) const;
    KryCardBaseParam* FindParam(s32 kind) const;
    KryCardBaseParam* FirstLegendaryParam() const;
    VekString GetFullName(const KryCard* card) const;

    // The legend's row of the legends table: sprite, sound, name, effect.
    void LoadLegendData();
    // The magic parameters the legend row lists, added to the variant.
    void AddLegendParams(KryCardBaseParam* legend);
    // Rebuilds the listed parameters when they do not match the legend row.
    void ValidateLegendParams();
    // Both upgrade costs from the card's row, varied for magic and legendary variants.
    void LoadUpgradeCosts(const KryCard* card);
    void RandomizeUpgradeCost(u8 cost[kRuneKinds], u32 level, u32 steps, u32 cardId) const;

    Vek::StdVectorDynGroup<KryCardBaseParam> m_Params;
    s32 m_LegendSprite = 0;
    VekString m_EquipSound;
    Vek::RefPtr<Vek::EffectInstObj> m_LegendEffect;
    bool m_Seen = false;
    u8 m_Rarity = 0;
    u8 m_State = 1;
    u8 m_Level2Cost[kRuneKinds] = {};
    u8 m_Level3Cost[kRuneKinds] = {};
};
