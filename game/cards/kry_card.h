#pragma once
// The cards of the hero. A card is one row of the cards table, made by the
// class its "Class" cell names; it acts through its current variant.
//
//   KryCard (abstract) -- KryArtifactCard -- KryEOTArtifactCard
//                      |                  -- KryBookOfElementCard (no factory)
//                      -- KryUsableCard (abstract) -- KryItemCard -- KryPotionCard
//                                                  -- KrySpellCard
//
// Artifacts act while they sit in a lower-bar slot and hold part of the
// hero's mana there; items are used from a slot and paid with charges that
// are bought with gold; spells are used from a slot and paid with mana.

#include "engine/core/object/class.h"
#include "engine/core/object/event.h"
#include "engine/core/root/color.h"
#include "engine/core/root/slot_list.h"
#include "game/app/character/kry_card_interface.h"
#include "game/cards/kry_card_params.h"
#include "game/cards/kry_card_variant.h"
#include "game/creatures/player/kry_player_cards.h"

#include <vector>

namespace Vek {
struct ClipRect;
class DataMatrix;
class SpriteInfoArray;
class ToolTip;
}  // namespace Vek

class KryCharacter;
class KryPlayerObj;
class KryDungeonBase;

// Told of every card use (KryUsableCard::NotifyCardUsed); the sender is the card.
extern const Vek::EventKind kKryCardUsedEvent;

// What the card widgets of the layers above do for the cards; each slot
// may stay empty while nothing shows cards.
struct KryCardHooks {
    // Every widget that shows the item card lights its key and plays its
    // charged flare, each with "sound_kry\crd_charged.ogg".
    void (*m_ChargedFeedback)(class KryItemCard* card) = nullptr;
    // The HUD health ball's effect: running while the divine shield lasts.
    void (*m_SetHealthBallEffect)(bool running) = nullptr;
    // The antidote's bottle flies from the hero into the health ball, and
    // the ball cures the poison (false without a health ball).
    void (*m_StartAntidoteFlight)() = nullptr;
    bool (*m_CurePoison)() = nullptr;
    // The screen point of a lower-bar slot, and the middle of the bar; false
    // without a lower bar.
    bool (*m_GetSlotPosition)(s32 slot, f32& x, f32& y) = nullptr;
    bool (*m_GetLowerBarCentre)(f32& x, f32& y) = nullptr;
    // Draws the card as its widget shows it, at a screen point, turned and faded.
    void (*m_DrawCard)(class KryCard* card, f32 x, f32 y, f32 rotation, f32 alpha) = nullptr;
    // The GUI layer's dragged card widget (the card following the cursor)
    // and its selected one; null without a layer.
    class KryCardWidget* (*m_DraggedWidget)() = nullptr;
    void (*m_SetDraggedWidget)(class KryCardWidget* widget) = nullptr;
    class KryCardWidget* (*m_SelectedWidget)() = nullptr;
    void (*m_SetSelectedWidget)(class KryCardWidget* widget) = nullptr;
    // The GUI layer takes a flying widget into its flight group; false without a layer.
    bool (*m_AddFlyingWidget)(class KryCardWidget* widget) = nullptr;
    // The lower bar's widget of a slot, or null.
    class KryCardWidget* (*m_BarWidget)(s32 slot) = nullptr;
    // Whether the cards window is open.
    bool (*m_CardsWindowOpen)() = nullptr;
    // The sequence that shows the cards a boss disables: false while none
    // runs, else its progress (0 upward) and whether it draws the card of
    // the id itself.
    bool (*m_DisableSequenceProgress)(u32 cardId, f32& progress, bool& carried) = nullptr;
    // A hint balloon with the text at the screen point; with an inline-icon
    // table it is a balloon widget in the colour (returned), else the HUD's
    // timed message (null).
    Vek::Object* (*m_ShowBalloon)(const VekString& text, f32 x, f32 y, u32 colour, f32 width,
                                  Vek::SpriteInfoArray* icons) = nullptr;
    // The game drawer draws the widget (deferred inside a frame); false when
    // the current drawer is not the game's.
    // The game drawer's inline icons (input glyphs, card and rune icons), or null.
    Vek::SpriteInfoArray* (*m_DrawerIcons)() = nullptr;
    bool (*m_DrawWithGameDrawer)(class KryCardWidget* widget, VekTime dt, f32 x, f32 y, f32 z,
                                 const Vek::ClipRect* clip) = nullptr;
};
KryCardHooks& KryGetCardHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryCardHookSlots[] = {
    VEK_SLOT(KryCardHooks, m_ChargedFeedback),
    VEK_SLOT(KryCardHooks, m_SetHealthBallEffect),
    VEK_SLOT(KryCardHooks, m_StartAntidoteFlight),
    VEK_SLOT(KryCardHooks, m_CurePoison),
    VEK_SLOT(KryCardHooks, m_GetSlotPosition),
    VEK_SLOT(KryCardHooks, m_GetLowerBarCentre),
    VEK_SLOT(KryCardHooks, m_DrawCard),
    VEK_SLOT(KryCardHooks, m_DraggedWidget),
    VEK_SLOT(KryCardHooks, m_SetDraggedWidget),
    VEK_SLOT(KryCardHooks, m_SelectedWidget),
    VEK_SLOT(KryCardHooks, m_SetSelectedWidget),
    VEK_SLOT(KryCardHooks, m_AddFlyingWidget),
    VEK_SLOT(KryCardHooks, m_BarWidget),
    VEK_SLOT(KryCardHooks, m_CardsWindowOpen),
    VEK_SLOT(KryCardHooks, m_DisableSequenceProgress),
    VEK_SLOT(KryCardHooks, m_ShowBalloon),
    VEK_SLOT(KryCardHooks, m_DrawerIcons),
    VEK_SLOT(KryCardHooks, m_DrawWithGameDrawer),
};
VEK_SLOT_LIST_COVERS(KryCardHooks, kKryCardHookSlots);

// A legend a card may still take: the parameter class and its number.
struct KryLegendEntry {
    Vek::Class* m_Class = nullptr;
    s32 m_Number = -1;
};

// One magic combination of parameter kinds for a new variant.
struct KryParamCombination {
    s32 m_Kinds[3] = {};
    s32 m_Count = 0;
};

class KryCard : public Vek::DynGroupHelper<Vek::Object>, public IKryCard, public KryICardRange {
    VEK_DECLARE_CLASS(KryCard)

    static constexpr u8 kRecordVersion = 7;
    static constexpr u32 kLastRow = 82;
    static constexpr f32 kRangeSteps[8] = {0, 100, 150, 250, 350, 500, 650, 800};

    explicit KryCard(const VekString& name = VekString("unnamed"));
    ~KryCard() override;

    // ---- the object part: the variants group keeps the current variant
    VekGroup InsertObject(Vek::Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          Vek::RefObj* param = nullptr) override;
    s32 RemoveObject(Vek::Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // A current variant the card does not hold is dropped.
    void PostLoad() override;

    // ---- the card's own operations, in their order
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    void Reset() override;
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    // The card's timers (the Update of the object part is another).
    void UpdateCard(VekTime dt) override {}
    // A slotted, enabled card applies its current variant's parameters.
    void NotifyParams(VekTime dt) override;
    u8 GetKind() const { return u8(GetCardKind()); }
    // slot -1 when the card leaves the bar; value is the callers' silent flag again.
    virtual void OnSlotChanged(s32 slot, bool value, bool silent);
    void OnSlotChanged(s32 slot, bool silent) override { OnSlotChanged(slot, silent, silent); }
    virtual void OnSlotBlocked(bool blocked) {}
    virtual void OnSlotWebbed(bool webbed) {}
    virtual void SetBlockFlag(u8 flag) { m_ManaBlock = flag; }
    bool IsManaBlocked() const override { return m_ManaBlock != 0; }
    virtual bool IsDisabledByContext() const { return false; }
    virtual s32 GetTooltipWidth() const { return 380; }
    virtual void BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant);
    // A level line of the tooltip as the card shows it (potions have their own).
    virtual VekString LevelLineText(const VekString& text) const { return text; }
    // An override that refuses adds the reason in the colour and answers true.
    virtual bool IsUseRefused(Vek::ToolTip* tooltip, KryCharacter* character, Vek::Color colour) { return false; }
    virtual bool IsAvailableFor(KryCard* other, KryCharacter* character, KryCardVariant* variant);
    virtual Vek::Color GetActiveGlow() const;
    f32 GetRange(Vek::Object* variant) const override { return 0.0f; }
    virtual u32 GetRangeIndex(Vek::Object* variant) const { return 0; }
    bool IsActive() const override { return false; }
    virtual bool HasEffect(KryCardVariant* variant) const { return GetEffectTime(variant) > 0; }
    virtual s32 GetFrameSprite() const { return 0; }
    f32 GetRechargeFraction() const override { return 0; }
    virtual f32 GetCooldownTime(KryCardVariant* variant) const { return 0; }
    virtual void AddRemainingEffectTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons,
                                           KryCardVariant* variant);
    // The level's effect time times the variant's factor.
    virtual f32 GetEffectTime(KryCardVariant* variant) const;
    f32 GetActiveFraction() const override { return 0; }
    virtual void Deactivate() {}
    virtual void CollectParamKinds(std::vector<u32>& kinds);
    virtual void ClampCharges() {}
    virtual bool HasCharges() const { return false; }
    virtual bool RefundCharges() { return false; }
    virtual void OnVariantStateSet(u8 state) {}
    virtual void StartRecharge() {}
    virtual void StartActive() {}

    // ---- owner, slot and disable rules
    // The character that holds the card (its first parent), or null.
    KryCharacter* GetOwner() const;
    // The owner, else the game's current character.
    KryCharacter* GetCharacter() const;
    bool IsSlotWebbed() const;
    bool IsSlotTilted() const;
    bool IsDisabled() const override;
    bool IsReady() const override { return m_Slot >= 0 && !IsDisabled(); }
    // The slot widget's trigger effect (the card acted).
    void PlayTriggerEffect() const;
    void GetDescription(VekString& out, KryCardVariant* variant) const;

    // ---- variants
    KryCardVariant* GetCurrentVariant() const { return m_CurrentVariant; }
    KryCardVariant* VariantOrCurrent(KryCardVariant* variant) const { return variant ? variant : m_CurrentVariant; }
    // The setter of "Cur. Variant".
    void SetCurrentVariant(KryCardVariant* variant);
    // state for the variant (null: the current one); 0 drops it.
    void SetVariantState(u8 state, KryCardVariant* variant);
    // A dropped copy of the card was collected; false when nothing changed.
    bool AdvanceLevel() override;
    KryCardVariant* CreateCommonVariant(u8 state);
    // A magic (1) or legendary (2) variant of State 1 with count parameters;
    // null when the card can take none.
    KryCardVariant* CreateRandomVariant(u8 rarity, u32 count);
    bool HasMagicCandidates(u32 count, bool widen);
    bool CollectAvailableLegends(u32* counter, std::vector<KryLegendEntry>* list, bool ignoreLevel,
                                 bool skipChecks);
    u8 GetMaxOtherVariantRarity(KryCardVariant* variant) const;
    void SetVariantSeen(bool seen, KryCardVariant* variant);
    void MarkUnidentifiedSeen(u8 rarity);
    bool CanUpgrade(KryCharacter* character) const;
    s32 GetLegendId(KryCardVariant* variant) const;
    void RerollRetiredMagicVariants() override;
    u8 GetVariantState(KryCardVariant* variant) const;
    // The same for a variant given as an object (null: the current one).
    u8 StateOf(Vek::Object* variant) const { return GetVariantState(Vek::VekCast<KryCardVariant>(variant)); }
    u8 GetRarity(KryCardVariant* variant) const;
    u8 GetEffectiveLevel(KryCardVariant* variant) const;
    // State - 2 of the variant (or the current one); 0 without either or
    // below level 1.
    u32 LevelIndexOf(const KryCardVariant* variant) const;
    u32 LevelIndex() const { return LevelIndexOf(nullptr); }
    // The card's row again, keeping Req.
    void ReloadRow();
    // The shared list of magic combinations CollectParamKinds last built.
    static std::vector<KryParamCombination>& Combinations();

    // ---- the collection's interface
    Vek::Object* GetCardObject() override { return this; }
    u8 GetCardId() const override { return m_Id; }
    void SetCardId(u8 id) override { m_Id = id; }
    s8 GetSlot() const override { return m_Slot; }
    void SetSlot(s8 slot) override { m_Slot = slot; }
    u8 GetPreDeathSlot() const override { return u8(m_PreDeathSlot); }
    void SetPreDeathSlot(u8 slot) override { m_PreDeathSlot = s8(slot); }
    bool IsBossBlocked() const override { return m_BossBlocked; }
    void SetBossBlocked(bool on) override { m_BossBlocked = on; }
    bool IsImposed() const override { return m_Imposed; }
    void SetImposed(bool on) override { m_Imposed = on; }
    bool IsStolen() const override { return m_PopeStoleIt; }
    void SetStolen(bool on) override { m_PopeStoleIt = on; }
    bool HasRestoreMark() const override { return m_RestoreMark; }
    void SetRestoreMark(bool on) override { m_RestoreMark = on; }
    bool CanUpgrade() const override { return CanUpgrade(GetCharacter()); }
    u8 GetReq() const override { return m_Req; }
    u8 GetManaCost() const override { return 0; }
    u32 GetVariantCount() const override { return m_Variants.Size(); }
    KryCardVariantInfo GetVariantInfo(u32 index) const override;
    Vek::Object* GetVariant(u32 index) const override { return VariantAt(index); }
    s32 GetCurrentVariantIndex() const override;
    void SetCurrentVariant(s32 index) override { SetCurrentVariant(index >= 0 ? VariantAt(u32(index)) : nullptr); }
    void SetVariantSeen(u32 index, bool seen) override;
    void SetVariantLevel(u32 index, u8 level) override;
    void RemoveVariant(u32 index) override;
    s32 TakeVariant(IKryCard* from, u32 index) override;
    // kind 0: a common variant at State level; 1: magic with level
    // parameters; 2: a legend.
    Vek::Object* CreateRandomVariant(u8 kind, u8 level, Vek::RandomEngine& rng) override;
    u32 CountAvailableLegends() const override;
    u32 CountVariantCandidates(u8 count) const override;
    u8 GetCharges() const override { return 0; }
    void SetCharges(u8) override {}
    u32 GetChargeCap() const override { return 0; }
    u32 GetChargeCost() const override { return 0; }
    s32 FindVariantParam(u32 kind) const override;
    f32 GetVariantParamChance(u32 kind) const override;

    KryCardVariant* VariantAt(u32 index) const;
    // The row of the card's id, or -1.
    s32 RowOfId(Vek::DataMatrix* cards) const;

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

protected:
    // The description, level, parameter, requirement and effect-time lines.
    void AddBaseTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant);
    // The slot achievements and achievement 36 after a change in the bar.
    void NotifySlotAchievements() const;
    void UpdateClassAchievement() const;
};

class KryArtifactCard : public KryCard {
    VEK_DECLARE_CLASS(KryArtifactCard)
    explicit KryArtifactCard(const VekString& name = VekString("unnamed")) : KryCard(name) {}
    KryCardKind GetCardKind() const override { return kKryArtifactCard; }
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    void OnSlotChanged(s32 slot, bool value, bool silent) override;
    using KryCard::OnSlotChanged;
    void BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) override;
    bool IsAvailableFor(KryCard* other, KryCharacter* character, KryCardVariant* variant) override;
    void CollectParamKinds(std::vector<u32>& kinds) override;
    // The mana the artifact holds in its slot at its level.
    u8 GetManaCost() const override { return GetLevelValue(nullptr); }
    // The reserve at the level of the variant (level 1 without one).
    u8 GetLevelValue(KryCardVariant* variant) const;
    bool CanReserveMana(KryCard* replaced, KryCardVariant* variant) const;
    u8 GetNextLevelReserve(KryCardVariant* variant) const;

    u8 m_Reserve[3] = {};
};

// The two artifacts that give a point of health (card 6) or of mana (8) at
// the interval of their level while slotted.
class KryEOTArtifactCard : public KryArtifactCard {
    VEK_DECLARE_CLASS(KryEOTArtifactCard)
    explicit KryEOTArtifactCard(const VekString& name = VekString("unnamed"));
    void UpdateCard(VekTime dt) override;
    void NotifyParams(VekTime dt) override;
    bool IsDisabledByContext() const override;
    bool IsUseRefused(Vek::ToolTip* tooltip, KryCharacter* character, Vek::Color colour) override;
    bool CanTick() const;

    f32 m_TickTimer = 0;
    f32 m_ManaIntervals[3] = {};
    f32 m_HealthIntervals[3] = {};
};

class KryUsableCard : public KryCard {
    VEK_DECLARE_CLASS(KryUsableCard)
    explicit KryUsableCard(const VekString& name = VekString("unnamed")) : KryCard(name) {}

    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    void Reset() override;
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    // The active phase runs down over the effect time, then the recharge
    // over the cooldown time.
    void UpdateCard(VekTime dt) override;
    void OnSlotChanged(s32 slot, bool value, bool silent) override;
    using KryCard::OnSlotChanged;
    bool IsActive() const override { return m_ActiveFraction > 0; }
    bool IsRecharging() const override { return m_RechargeFraction > 0; }
    f32 GetRechargeFraction() const override { return m_RechargeFraction; }
    f32 GetActiveFraction() const override { return m_ActiveFraction; }
    f32 GetCooldownTime(KryCardVariant* variant) const override;
    void Deactivate() override;
    void StartRecharge() override { m_RechargeFraction = 1.0f; }
    void StartActive() override { m_ActiveFraction = 1.0f; }
    s32 GetFrameSprite() const override { return GetCardKind() == kKryItemCard ? 1168 : 1170; }

    // ---- use
    virtual bool Use(KryCharacter* character) = 0;
    virtual bool CanUse(KryCharacter* character) = 0;
    virtual bool IsUsableInTown() const;
    virtual const char* GetNoTargetTextId() const { return ""; }
    // A running dungeon's player has a live target.
    virtual bool HasTarget() const;
    virtual const char* GetCannotUseTextId() const { return "crd_generic_cannot_use"; }
    virtual void OnReady();
    virtual void UpdateActive(VekTime dt) {}
    virtual void OnEffectEnd() {}
    // The use's own effect, made after CanUse and before the price is paid:
    // false when nothing came of it, and the use then costs nothing.
    virtual bool MakeEffect(KryCharacter* character) { return true; }

    // Every live listener hears {kKryCardUsedEvent, 1, card} of each use;
    // gone listeners leave the list.
    static void AddCardUsedListener(Vek::Object* listener);
    static void NotifyCardUsed(KryCard* card);

    // The first parameter of the current variant of the kind, or null.
    KryCardBaseParam* FindVariantParam(s32 kind) const;
    using KryCard::FindVariantParam;
    // The cooldown rows of the tooltip (and the base lines before them).
    void AddCooldownRows(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant);

    f32 m_RechargeFraction = 0;
    f32 m_ActiveFraction = 0;
    u8 m_NeedsTarget = 0;
    u8 m_CastMover = 0;
};

class KryItemCard : public KryUsableCard {
    VEK_DECLARE_CLASS(KryItemCard)
    explicit KryItemCard(const VekString& name = VekString("unnamed")) : KryUsableCard(name) {}

    KryCardKind GetCardKind() const override { return kKryItemCard; }
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    void Reset() override;
    bool SerializeFields(Vek::ObjectSerializator* ser, u8 version) override;
    void BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) override;
    void CollectParamKinds(std::vector<u32>& kinds) override;
    void ClampCharges() override;
    bool HasCharges() const override { return m_Charges != 0; }
    bool RefundCharges() override;
    bool Use(KryCharacter* character) override;
    bool CanUse(KryCharacter* character) override;
    virtual bool IsPotion() const { return false; }
    virtual void AddChargeRows(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant);

    // 4, 8 or 12 at card level 1, 2 or 3, plus the parameters' extra charges.
    u8 GetMaxCharges(KryCardVariant* variant) const;
    // The gold of one charge at the card's level, less the parameters' reduction.
    u32 GetChargeCost(KryCardVariant* variant) const;
    u32 GetNextLevelChargeCost(KryCardVariant* variant) const;
    // The charges of the card for its current variant, 0 for another one.
    u8 GetChargesFor(KryCardVariant* variant) const;
    // More charges light the card's widgets and play the charged sound.
    void SetCharges(u8 charges) override;
    u8 GetCharges() const override { return m_Charges; }
    u32 GetChargeCap() const override { return GetMaxCharges(nullptr); }
    u32 GetChargeCost() const override { return GetChargeCost(nullptr); }
    // One charge is spent unless the charge-keeping chance keeps it.
    void SpendCharge();

    u8 m_Charges = 1;
    u8 m_DropChance = 0;

private:
    u32 LevelCost(u32 level, KryCardVariant* variant) const;
};

class KrySpellCard : public KryUsableCard {
    VEK_DECLARE_CLASS(KrySpellCard)
    explicit KrySpellCard(const VekString& name = VekString("unnamed")) : KryUsableCard(name) {}

    KryCardKind GetCardKind() const override { return kKrySpellCard; }
    void LoadMatrixData(Vek::DataMatrix* cards, s32 row) override;
    void OnSlotChanged(s32 slot, bool value, bool silent) override;
    using KryCard::OnSlotChanged;
    void BuildTooltip(Vek::ToolTip* tooltip, Vek::SpriteInfoArray* icons, KryCardVariant* variant) override;
    void CollectParamKinds(std::vector<u32>& kinds) override;
    // Needs its target, no running phase and the mana of its cost.
    bool CanUse(KryCharacter* character) override;
    // Starts the phase, pays the mana and shows the hero's cast.
    bool Use(KryCharacter* character) override;
    // The level's mana with the parameters' adjustments, at least 1; 0 while
    // the mana potion is active.
    u8 GetManaCost(KryCardVariant* variant) const;
    u8 GetManaCost() const override { return GetManaCost(nullptr); }
    virtual u8 GetLevelManaCost(KryCardVariant* variant) const;
    u8 GetNextLevelManaCost(KryCardVariant* variant) const;
    // The ground effect of the cast follows the hero.
    virtual bool IsCastFxAttached() const { return true; }
    // 1 active, 2 recharging, 0 ready.
    s32 GetActivityState() const;
    u8 GetActivity() const override { return u8(GetActivityState()); }

    u8 m_ManaCost[3] = {};
};

// The health (card 0), mana (1), divine-shield (7) and rejuvenation (10)
// potions.
class KryPotionCard : public KryItemCard {
    VEK_DECLARE_CLASS(KryPotionCard)
    explicit KryPotionCard(const VekString& name = VekString("unnamed")) : KryItemCard(name) {}

    void UpdateCard(VekTime dt) override;
    bool Use(KryCharacter* character) override;
    bool CanUse(KryCharacter* character) override;
    bool IsUseRefused(Vek::ToolTip* tooltip, KryCharacter* character, Vek::Color colour) override;
    void OnEffectEnd() override;
    s32 GetTooltipWidth() const override;
    bool IsPotion() const override { return true; }
    bool NeedsPotion(KryCharacter* character) const;
    bool DrinkHealth(f32 strength, KryCharacter* character);
    bool DrinkMana(f32 strength, KryCharacter* character);
    bool DrinkRejuvenation(f32 strength, KryCharacter* character);
    bool DrinkDivineShield(f32 strength, KryCharacter* character);
    void FinishDrink();
    // The amount of the card's row for its level ("var0".."var2"); 0 without a variant.
    s32 GetAmount() const;

private:
    bool FinishLevelDrink(const char* const effects[3], KryCharacter* character);
};

namespace Kry {
// The card as an item card, or null.
KryItemCard* CastToItemCard(Vek::Object* card);
}  // namespace Kry

// The property callback of card classes that list only their variants group.
void KryRegisterCardVariantsGroup(Vek::CppClass* cls);

// The game's potion-strength bonus and the passive-bonus record of the
// frame (a zero record without a game).
f32 KryPotionBonus();
