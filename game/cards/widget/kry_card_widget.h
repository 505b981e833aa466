#pragma once
// The widget that shows one card, rune or counter wherever the game shows
// cards. Its location selects which parts are drawn and which input is
// taken (the location's mask fills the flag word); its position is the
// centre of the card. The update (input, ramps) is kry_card_widget_input.cpp,
// the drawing kry_card_widget_draw.cpp and kry_card_widget_face.cpp, the
// tooltips kry_card_widget_tooltips.cpp.

#include "engine/core/object/ref_obj.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_widget.h"
#include "engine/particles/effect_inst_obj.h"

#include <memory>
#include <set>
#include <string>

class IKryCard;
class KryCard;
class KryCardVariant;
class KryCharacter;
class KryUsableCard;
class KryICardClipArea;
namespace Vek {
class EffectInstObj;
class ToolTip;
}  // namespace Vek

class KryCardWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryCardWidget)

    // Locations.
    static constexpr u8 kLocationPane = 0;
    static constexpr u8 kLocationBar = 1;
    static constexpr u8 kLocationStatic = 2;
    static constexpr u8 kLocationNotify = 3;
    static constexpr u8 kLocationCharge = 4;
    static constexpr u8 kLocationIdentify = 5;
    static constexpr u8 kLocationUpgrade = 6;
    static constexpr u8 kLocationFuse = 7;
    static constexpr u8 kLocationUpgMet = 12;
    static constexpr u8 kLocationUpgNotMet = 13;
    static constexpr u8 kLocationUpgMax = 14;
    static constexpr u8 kLocationScreen = 15;
    static constexpr u8 kLocationRuneSale = 16;
    static constexpr u8 kLocationVariant = 17;
    static constexpr u8 kLocationDowngrade = 18;
    // Older names the HUD uses.
    static constexpr u8 kLocationCardsPane = kLocationPane;
    static constexpr u8 kLocationNotification = kLocationNotify;
    // Types.
    static constexpr u8 kTypeCounter = 9;
    static constexpr u8 kTypeRune = 10;
    static constexpr u8 kTypeCard = 11;
    // Flag bits.
    static constexpr u32 kFlagPickUp = 0x1;
    static constexpr u32 kFlagWhyNot = 0x2;
    static constexpr u32 kFlagLevelTint = 0x4;
    static constexpr u32 kFlagHoverGlow = 0x8;
    static constexpr u32 kFlagExtendedTooltip = 0x10;
    static constexpr u32 kFlagTooltip = 0x20;
    static constexpr u32 kFlagUse = 0x40;
    static constexpr u32 kFlagAvailable = 0x80;
    static constexpr u32 kFlagBarFull = 0x100;
    static constexpr u32 kFlagUnseen = 0x200;
    static constexpr u32 kFlagCooldownFx = 0x400;
    static constexpr u32 kFlagSelect = 0x800;
    static constexpr u32 kFlagInBar = 0x1000;
    static constexpr u32 kFlagTriggerFx = 0x2000;
    static constexpr u32 kFlagAlwaysInput = 0x4000;
    static constexpr u32 kFlagTimedBar = 0x8000;
    static constexpr u32 kFlagLegendaryCounter = 0x10000;
    static constexpr u32 kFlagBadge = 0x20000;
    static constexpr u32 kFlagLostMark = 0x40000;
    static constexpr u32 kFlagStolenMark = 0x80000;
    static constexpr u32 kFlagVariants = 0x100000;
    static constexpr u32 kFlagLevelTintAlways = 0x200000;
    // The location's flag mask (a location without one keeps the flags).
    static bool LocationMask(u8 location, u32& mask);
    // The hotkey action of a bar slot: 11 to 19 for slots 0 to 8, 20 for slot 9.
    static u32 SlotAction(u32 slot) { return slot >= 9 ? 20 : slot + 11; }
    // The marks of a card id: four bits (1, 2, 4, 8), each set by a draw below 0.25.
    static u8 CardMarks(u32 cardId);
    // The eased pulse of the scale and kind tint: t in [0, 2].
    static f32 EaseInOutQuad2(f32 t);

    explicit KryCardWidget(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0);
    ~KryCardWidget() override;
    static KryCardWidget* Create(const VekString& name) { return new KryCardWidget(name); }
    static KryCardWidget* CreateUnnamed() { return new KryCardWidget(VekString("unnamed")); }
    // Every live card widget.
    static const std::set<KryCardWidget*>& Instances();

    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    Vek::TextRect GetRect(f32 x, f32 y, f32 z) const override;

    // ---- binding
    void SetCard(IKryCard* card);
    KryCard* GetCard() const;
    void SetVariant(KryCardVariant* variant);
    KryCardVariant* GetShownVariant() const;
    // The shown variant's State (0 without a variant).
    u8 GetShownState() const;
    u8 GetShownRarity() const;
    void SetLocation(u8 location);
    void SetType(u8 type);

    // ---- tests of the card and its place
    bool IsVariantSeen(KryCardVariant* variant) const;
    bool IsRuneKindAccepted(u8 kind) const { return m_RuneKind == 5 || m_RuneKind == kind; }
    bool IsRevealing() const { return m_RevealClock >= 1 && m_RevealClock < 4; }
    bool IsLevelHighEnough(KryCard* card) const;
    bool IsSpellAffordable(KryCard* spell) const;
    bool IsTilted() const;
    bool IsWebbed() const;
    bool IsBarCardBlocked() const;
    bool IsBarCardImposed() const;
    bool IsLegendaryLook() const;
    bool CanUseNow(KryUsableCard* card) const;
    // Whether the card may go to a free open bar slot (force: also a card in the grave).
    bool CanAssignToFreeSlot(IKryCard* card, bool force = false) const;
    const char* GetCannotEquipTextId(KryCard* card) const;
    f32 GetRightOverflow(f32 x, f32 width) const;

    // ---- input (kry_card_widget_input.cpp)
    // The GUI layer's dragged widget, every frame.
    void UpdateHeld(VekTime dt);
    void TryUseCard(KryUsableCard* card);
    void UseCard();
    void DropHeldCardHere(KryCardWidget* held);
    void ShowBalloon(const char* textId, bool translate, u32 colour, f32 width, Vek::SpriteInfoArray* icons = nullptr);
    // The card flies here from the source widget (without one, from 200
    // units above); cap keeps the curve 200 units above the end; a time of 0
    // or below starts from above and delays the flight by its amount.
    void SetCardFlyingFrom(IKryCard* card, KryCardWidget* from, bool cap, f32 time);
    void SetFlyControl(bool cap);
    // The running flight ends at the screen point instead, on a curve high above.
    void SetFlyTarget(f32 x, f32 y);
    // A copy of this widget flies to the collection (or its own place) and
    // is handed to the GUI layer.
    void LaunchFlyingCopy();
    void StartFlash() { m_FlashTime = 1.0f; }
    void CancelPendingMove() { m_PickUpDelay = -1; }
    // The trigger flash after the card acted.
    void Trigger();
    // One of the two sounds of a card turning over.
    static void PlayFlipSound();
    void ResetTriggered() { m_PulseTime = 0; m_PulseAmount = 0; }
    // A monster tilts or webs the card of a bar slot.
    void TiltCard();
    void WebCard();
    // A new card's notice turns over from its back to its face with its
    // effects: the reveal clock runs from 5.
    void StartNewCardReveal();
    // The reveal effects behind (front false) or in front of the card, at its place.
    void DrawRevealEffect(bool front, const Vek::Point3D_f32& offset);

    // ---- drawing (kry_card_widget_draw.cpp, kry_card_widget_face.cpp)
    bool DrawCard(const Vek::Point3D_f32& offset, f32 alpha, const Vek::ClipRect* clip);
    void DrawCard(VekTime dt, f32 x, f32 y, f32 z) { DrawCard({x, y, z}, 1.0f, nullptr); }
    // A card's face centred on a screen point, turned and faded.
    static void DrawCardAt(KryCard* card, f32 x, f32 y, f32 rotation, f32 alpha);
    void ApplyTurnTransform(u32 sprite) const;
    void DrawSlotHotkey(const Vek::Point3D_f32& offset, f32 unusable);
    void DrawDropHighlight(const Vek::Point3D_f32& offset, u32 colour);
    void DrawCardFace(const Vek::Point3D_f32& offset, f32 alpha);
    void DrawCardContents(const Vek::Point3D_f32& offset, f32 textAlpha, f32 cardAlpha, bool suppressMarker,
                          bool allowMarker);
    void DrawCornerNumber(const Vek::Point3D_f32& offset, f32 alpha);
    void DrawTitle(const Vek::Point3D_f32& offset, const char* text, u32 colour, f32 revealed);
    void DrawTitleText(const Vek::Point3D_f32& offset, const char* text, u32 colour);
    void DrawGlow(const Vek::Point3D_f32& offset, u32 colour);
    void DrawHoverGlow(const Vek::Point3D_f32& offset, bool fromSlot, bool fromTwin);
    void DrawCardTint(const Vek::Point3D_f32& offset, u32 colour, u8 inset, f32 opacity);
    void DrawRequirementTint(f32 v);
    void DrawKindTint(f32 v);
    void DrawSlottedBadge(const Vek::Point3D_f32& offset, bool mark);
    void DrawFillOverlay(const Vek::Point3D_f32& offset, f32 fraction, f32 strength, f32 alphaOverride);
    // The lock of a card a boss blocked, at the card's centre: its shackle
    // bobbing at phase bob, the red mark and the lock with alphas 0..255.
    void DrawBossLock(f32 bob, f32 markAlpha, f32 lockAlpha);
    void DrawShineSweep(const Vek::Point3D_f32& offset);
    // The unidentified face with its shine, and the selection or hover glow.
    void DrawFaceDown(const Vek::Point3D_f32& offset, f32 alpha);
    void DrawUnidentifiedFace(const Vek::Point3D_f32& offset, f32 alpha, f32 opacity);
    void DrawRuneFace(const Vek::Point3D_f32& offset, f32 alpha);
    void DrawRuneCard(const Vek::Point3D_f32& offset, bool noCount);
    void DrawRuneBack(const Vek::Point3D_f32& offset);
    void DrawFlyingCard(f32 alpha);
    void DrawHeldCard(f32 alpha);
    // The flight's point at progress p (eased, a quadratic curve).
    Vek::Point2D_f32 FlightPoint(f32 p) const;

    // ---- effects (kry_card_widget_effects.cpp)
    void PlayTriggerEffect();
    void StopTriggerEffect();
    void PlayChargedFlare();
    void StartUnseenEffect();
    void StartIdentifyFlare();
    void UpdateCrystalFlares(f32 dt);

    // ---- runes
    // Assigns rune r (0..4; 255 gives the held one back) and counts it in use.
    void AssignRune(u8 rune, bool noCount, bool flyBack);
    // The held rune is spent: one fewer owned and in use.
    void ConsumeRune();
    s32 GetRuneSellPrice() const;
    // Whether the cards window has a free rune place of the kind (none
    // until the cards window exists).
    static bool FreeRuneSlot(u8 kind);
    bool CanShowVariantFrame() const;

    // ---- the card screens' places (kry_card_widget_screens.cpp)
    // The nearest enclosing card pane (or list section) and the clip the
    // card is drawn with: the area's rectangle cut by the caller's, else the
    // caller's; false for none.
    KryICardClipArea* FindClipArea(bool pane) const;
    bool ChooseClip(const Vek::ClipRect* given, Vek::ClipRect& out) const;
    void ClipHitRect(Vek::TextRect& rect) const;
    // The variant picker's button under the card: hovered (the card is not),
    // pressed to open the picker.
    Vek::TextRect VariantButtonRect() const;
    bool UpdateVariantButton(VekTime dt, bool inputFree);
    void DrawVariantFrameButton(const Vek::Point3D_f32& offset);
    // The labels under the cards of the charge window, the rune sale and the
    // variant picker, and the rune sockets of the upgrade and fuse panels.
    VekString ChargeLabelText() const;
    VekString RarityLabelText() const;
    void DrawChargeLabel(const Vek::Point3D_f32& offset);
    void DrawRarityLabel(const Vek::Point3D_f32& offset);
    void DrawRuneSaleLabel(const Vek::Point3D_f32& offset);
    void DrawRuneSocket();
    void RenderLocationExtras(f32 x, f32 y, const Vek::ClipRect* clip);
    // The bar slot a card would take: items and spells from the left,
    // artifacts from the right; -1 when the bar is full.
    s32 FindFreeSlotFor(KryCard* card) const;
    void SelectNeighbourBarCard();
    // This widget's card leaves the bar and flies here.
    void ReturnCardFromBar(bool cap);
    void FreezeFlyTime();
    // A left click's rules by location; true when one applied.
    bool RunClickRules(KryCharacter* ch, KryCardWidget* dragged);
    // The right button and the pad on the screens.
    void RunScreenButtons(KryCharacter* ch);
    // The pick-up cases beyond a plain card; false when nothing is picked up.
    bool TryScreenPickUp(KryCard* card);
    // A dragged widget let go over a place of the screens; true when handled.
    bool UpdateScreenDrop(KryCardWidget* held, KryCharacter* ch);
    void UpdateScreenState(KryCharacter* ch);

    // ---- tooltips (kry_card_widget_tooltips.cpp, kry_card_widget_compare.cpp)
    static constexpr s32 kMinTooltipWidthOffset = -180;
    static constexpr s32 kMaxTooltipWidthOffset = 400;
    // A translation's widening of the card's tooltips ("crd_%u_ttip_width_off"), clamped.
    static s32 GetTooltipWidthOffset(const KryCard* card);
    // Whether the cards window shows its upgrade panel (it comes with the card screens).
    static bool UpgradePanelShown();
    // The fixed keys of the card tooltips' lines (null-terminated): every
    // language's cards file holds them.
    static const char* const kTooltipKeys[];
    void ShowCardTooltip(f32 x, f32 y);
    // The card's header, its effect or recharge time and the hints of the widget's place.
    void BuildHintTooltip(Vek::ToolTip* tooltip);
    // Whether and how the card can be used now; true when the card itself said why not.
    bool AddUseStateLine(Vek::ToolTip* tooltip, bool& delimiter, const char* hintKey);
    // Title (full name with the level's marks), level line, the card's own lines, legend and notes.
    void AddCardHeader(Vek::ToolTip* tooltip, KryCard* card, KryCardVariant* variant);
    // The level of the variant (the card's current one for null) as marks of
    // the card's rarity after its name: none at level 1, two at 2, three at 3.
    static VekString LevelText(KryCard* card, KryCardVariant* variant);
    void ShowLockedSlotTooltip();
    void ShowLevelChangeTooltip(f32 x, f32 y, bool downgrade);
    void AddRuneCostLines(const char* reason, const char* costKey, Vek::ToolTip* tooltip, s32 goldCost,
                          const char* goldKey);
    void ShowIconHint(f32 x, f32 y);
    void ShowSlotTooltip(f32 x, f32 y);
    // Called on the first of the vote's two widgets.
    void ShowLegendaryVoteTooltip(KryCardWidget* other, f32 x, f32 y, f32 seconds);
    // "m:ss" of the whole seconds left.
    static std::string VoteTime(f32 seconds);

    // The full transform of the card drawn last.
    static GfxMatrix LastCardTransform;

    Vek::WeakPtr<Vek::Object> m_Balloon;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::RefPtr<Vek::Texture> m_Pictures;
    Vek::RefPtr<Vek::Object> m_Card;
    Vek::WeakPtr<KryCardVariant> m_Variant;
    Vek::RefPtr<Vek::Font> m_Fonts[4];
    // Owned effect instances (empty while their file is missing).
    std::unique_ptr<Vek::EffectInstanceBase> m_UnseenFx;
    std::unique_ptr<Vek::EffectInstanceBase> m_UnseenVariantFx;
    std::unique_ptr<Vek::EffectInstanceBase> m_FlybyFx;
    std::unique_ptr<Vek::EffectInstanceBase> m_ChargedFlareFx;
    std::unique_ptr<Vek::EffectInstanceBase> m_IdentifyFlareFx;
    std::unique_ptr<Vek::EffectInstanceBase> m_CrystalFlareFx;
    Vek::RefPtr<Vek::EffectInstObj> m_CooldownFx;
    Vek::RefPtr<Vek::EffectInstObj> m_TriggerFx;
    Vek::RefPtr<Vek::EffectInstObj> m_RevealFrontFx;
    Vek::RefPtr<Vek::EffectInstObj> m_RevealBackFx;
    Vek::Point3D_f32 m_ScreenPos;
    // Where a notice stood before it moved to the reveal place.
    Vek::Point3D_f32 m_StoredPos;
    Vek::Point2D_f32 m_FlyFrom;
    Vek::Point2D_f32 m_FlyControl;
    Vek::Point2D_f32 m_FlyTo;
    Vek::Point2D_f32 m_PressPos;
    Vek::Point2D_f32 m_DragVelocity;
    Vek::Point2D_f32 m_DragPos;
    u32 m_Flags = 0;
    f32 m_PulseTime = 0;
    f32 m_PulseAmount = 0;
    f32 m_BarTimer = -1.0f;
    f32 m_TooltipTime = 0;
    f32 m_FlightProgress = 0;
    f32 m_FlightSpeed = 1.0f;
    f32 m_PickUpDelay = -1.0f;
    f32 m_DragGlow = 0;
    f32 m_TurnFactor = 0;
    f32 m_Rotation = 0;
    s32 m_Number = -1;
    f32 m_DisabledFade = 0;
    f32 m_Highlight = 0;
    f32 m_RefusalCooldown = -1.0f;
    f32 m_IconTooltipTime = 0;
    f32 m_VariantFrameHint = 0;
    f32 m_UnseenGlow = 0;
    f32 m_UnseenVariantGlow = 0;
    f32 m_FlashTime = -1.0f;
    f32 m_RevealClock = -3.0f;
    f32 m_FrozenFlightTime = 0;
    f32 m_BarFullGlow = 0;
    f32 m_HoldTime = -1.0f;
    f32 m_SweepTime = 0;
    f32 m_LevelTint = 1.0f;
    f32 m_KindTint = -1.0f;
    f32 m_TitleRevealed = 1.0f;
    f32 m_TextAlpha = 1.0f;
    f32 m_CardAlpha = 1.0f;
    f32 m_ScaleMod = 1.0f;
    // Seconds until the next crystal flare of a magic or legendary card.
    f32 m_CrystalFlareDelay = 2.0f;
    f32 m_TiltAmount = 0;
    f32 m_TiltAngle = 0;
    f32 m_Spin = 0;
    f32 m_WebAmount = 0;
    f32 m_BossBlockClock = 0;
    f32 m_BarFlash = 0;
    f32 m_MarkGlow = 0;
    // Seconds before a card that returns to the bar after the hero's death shows.
    f32 m_ReturnDelay = 0;
    u8 m_Location = kLocationBar;
    u8 m_Type = kTypeCard;
    u8 m_Slot = 0;
    u8 m_CardMarks = 0;
    bool m_Hovered = false;
    bool m_Flying = false;
    bool m_FlightFrozen = false;
    bool m_FromDragged = false;
    bool m_BarSwap = false;
    bool m_Unaffordable = false;
    bool m_WasRecharging = false;
    bool m_UsableNow = true;
    bool m_RemoveOnLanding = false;
    bool m_Pressed = false;
    bool m_WasWebbed = false;
    // The hover of the last frame: a face-down bar card turns with it.
    bool m_FlipHovered = false;
    // A copy that lives only in the GUI layer's flight group.
    bool m_FlyingCopy = false;
    // StartUnseenEffect may make the unseen glitter.
    bool m_UnseenAllowed = false;
    // The new-card reveal gave its flash.
    bool m_RevealFlashed = false;
    s32 m_BarSlot = -1;
    u8 m_RuneKind = 0;
    u8 m_Rune = 255;
    u8 m_OtherVariantRarity = 0;

private:
    static void GiveBackRune(KryCharacter* ch, u8 rune);
    static bool MakeFx(std::unique_ptr<Vek::EffectInstanceBase>& fx, const char* path);
    static Vek::RefPtr<Vek::EffectInstObj> MakeFxObject(const char* path);
    static void StartFx(Vek::EffectInstanceBase* fx);
    static void StopFx(Vek::EffectInstanceBase* fx);
    static bool FxAlive(const Vek::EffectInstanceBase* fx);
    static void RenderFx(Vek::EffectInstanceBase* fx, f32 x, f32 y, f32 scale);
    static void RenderFxObject(Vek::EffectInstObj* fx, f32 alpha);
    void SetCardEffects(KryCard* card);
    bool HasUnseenOtherVariant(KryCard* card) const;
    void UpdateEffects(VekTime dt);
    // The new-card reveal's clock, turn and effects (hold: the card waits
    // for the player while it is shown).
    void UpdateReveal(VekTime dt, bool hold);
    f32 m_FrameDt = 0;
    bool UpdateRamps(VekTime dt, KryCharacter* ch);
    void UpdateDrop(KryCardWidget* held, KryCharacter* ch);
    void DrawBarOverlays(const Vek::Point3D_f32& offset, f32 o);
    void DrawLabel(const Vek::Point3D_f32& offset, const VekString& text);
    void DrawWhyNotOverlays(f32 o);
};

// The drawing state for a sprite that fades out (fade 0 to 1).
void KryApplyFadeTint(f32 fade);
