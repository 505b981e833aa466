#pragma once
// The widget that shows one card, for now in the least form the HUD needs:
// in a lower-bar slot (location 1) the card's icon with its level, the
// recharge sweep and the dimming of a card that cannot be used, a click
// that uses it; as a new-card notice (location 3) the larger card with its
// notification clock. The position is the centre of the card.

#include "engine/core/object/ref_obj.h"
#include "engine/gui/gui_widget.h"

class IKryCard;
class KryCard;
class KryCardVariant;

class KryCardWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryCardWidget)

    // Locations.
    static constexpr u8 kLocationCardsPane = 0;
    static constexpr u8 kLocationBar = 1;
    static constexpr u8 kLocationNotification = 3;
    // Flags.
    static constexpr u32 kFlagReturning = 0x8000;
    // The card's size on screen in the bar.
    static constexpr f32 kWidth = 84, kHeight = 112;

    explicit KryCardWidget(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0);
    ~KryCardWidget() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    Vek::TextRect GetRect(f32 x, f32 y, f32 z) const override;

    // Binds the card (null empties the widget); the variant shown is the
    // variant handle, else the card's current variant.
    void SetCard(IKryCard* card);
    KryCard* GetCard() const;
    void SetVariant(KryCardVariant* variant);
    KryCardVariant* GetShownVariant() const;
    void SetLocation(u8 location);
    // The card's face at the widget's position plus the offset.
    void DrawCard(VekTime dt, f32 x, f32 y, f32 z);
    // A card's face centred on a screen point, turned and faded.
    static void DrawCardAt(KryCard* card, f32 x, f32 y, f32 rotation, f32 alpha);
    // Whether the widget's slot takes the card: an empty open slot.
    bool CanAssignToFreeSlot(IKryCard* card) const;
    void CancelPendingMove() { m_PendingMove = false; }
    void UpdateDrag(VekTime dt) {}
    // The notice starts: its clock to 5.
    void StartNotification() { m_NotifyClock = 5.0f; }
    // The slot is one the character has tilted.
    bool IsTilted() const;
    // The triggered flash after the card acted.
    void Trigger() { m_TriggerFlash = 1.0f; }
    void ResetTriggered() { m_TriggerFlash = 0; }

    Vek::RefPtr<Vek::Object> m_Card;
    Vek::WeakPtr<KryCardVariant> m_Variant;
    Vek::RefPtr<Vek::Texture> m_Icons;
    Vek::RefPtr<Vek::Font> m_Font;
    Vek::Point3D_f32 m_ScreenPos;
    Vek::Point3D_f32 m_StoredPos;
    u32 m_Flags = 0;
    f32 m_StartDelay = 0;
    f32 m_Angle = 0;
    f32 m_Alpha = 1.0f;
    f32 m_Highlight = 0;
    f32 m_DisabledFade = 0;
    f32 m_TriggerFlash = 0;
    f32 m_NotifyClock = -3.0f;
    f32 m_FlightProgress = 1.0f;
    s32 m_SlotIndex = -1;
    s32 m_BarSlot = -1;
    u8 m_Location = kLocationBar;
    u8 m_Type = 11;
    bool m_Hovered = false;
    bool m_FlyingStarted = false;
    bool m_PendingMove = false;
    bool m_Pressed = false;
};
