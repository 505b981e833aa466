#pragma once
// The fortune teller's card upgrade page of the town NPC window: a card
// slot, a row of rune slots showing what the card's next level needs, and
// the upgrade button with its gold price and a tip. The cards window is
// open beside it on its upgrades tab; cards and runes move between the two.
// A confirmed upgrade runs the upgrade animation, which raises the card. At
// most one is open.

#include "engine/core/root/singleton.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

namespace Vek {
class GUIButton;
class GUISpriteWidget;
class GUITextWidget;
}  // namespace Vek
class KryCard;
class KryCardWidget;
class KryGUIUpgradeCardSequence;

class KryGUIUpgradeControls : public KryGUIPadSupportingControls, public Vek::SingletonEx<KryGUIUpgradeControls> {
    VEK_DECLARE_CLASS(KryGUIUpgradeControls)
    enum : s32 { kEventUpgrade = 1001, kEventFuse = 1011, kEventDowngrade = 1012 };
    static constexpr const char* kLayoutFile = "frames\\npc_layout_upgrade_cards.vek";
    static constexpr u32 kRuneSlots = 4;

    explicit KryGUIUpgradeControls(const VekString& name = VekString("unnamed"));
    ~KryGUIUpgradeControls() override;
    static KryGUIUpgradeControls* Get() { return Vek::SingletonEx<KryGUIUpgradeControls>::Get(); }

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool OnEvent(Vek::Event& event) override;

    void Build();
    // Gives the placed runes back and lays out the slots of the card's next level.
    void LayOutRuneSlots();
    void RefreshTip();
    // The first empty rune slot taking the type, in slot order; null when none.
    KryCardWidget* FindFreeRuneSlot(u8 type);
    bool AreRuneSlotsFilled() const;
    // Asks first when the upgrade makes the card dearer to use, else starts it.
    void RequestUpgrade();
    void StartUpgrade();
    // The gold of the card's next level; 0 without a card or at the top level.
    static s32 UpgradePrice(const KryCard* card);

    Vek::WeakPtr<Vek::GUIButton> m_UpgradeButton;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_UpgradeGlow;
    Vek::WeakPtr<Vek::GUITextWidget> m_PriceLabel;
    Vek::WeakPtr<Vek::GUIWidget> m_Decor, m_RuneRow;
    Vek::RefPtr<KryCardWidget> m_RuneSlotWidgets[kRuneSlots];
    u8 m_RuneSlotCount = 0;
    Vek::RefPtr<KryCardWidget> m_CardSlot;
    Vek::WeakPtr<KryCard> m_RunesFor;
    Vek::WeakPtr<KryGUIUpgradeCardSequence> m_Sequence;
    f32 m_ReadyFade = 0, m_GlowFade = 0;
    bool m_OpenedCardsWindow = false;
    bool m_Built = false;
    bool m_Ready = false;

private:
    // A card the slot may not hold goes back to the cards window.
    void CheckSlotCard();
    void ReleaseRuneSlots();
};
