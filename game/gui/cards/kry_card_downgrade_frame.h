#pragma once
// The dialog that takes one card variant down a level (giving back runes)
// or disenchants a level-1 magic variant: the card, the price and the
// buttons; once confirmed it pays the gold and hands the card to the
// animation widget (KryCardDowngradeCtrlWidget), takes the card and the
// runes back when that reports its end, saves the game and offers OK, which
// closes or, while the card can go down further, offers the next step.
// KryConfirmDisenchant asks before a disenchant, with a box that switches
// the question off for the character. At most one downgrade frame is open.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

namespace Vek {
class GUIButton;
class GUICheckbox;
class GUISpriteWidget;
class GUITextWidget;
}  // namespace Vek
class KryCard;
class KryCardVariant;
class KryCardWidget;

namespace KryCardDowngrade {
// Rarity 1 at State 2: the variant is disenchanted rather than taken down.
bool CanDisenchant(const KryCardVariant* variant);
// The runes the variant gives back: 1 for a disenchant, else the rune costs
// of its last upgrade, at most 2 (3 from level 3).
u32 RuneCount(const KryCardVariant* variant);
// The gold the step costs; 0 below level 2 unless it is a disenchant.
u32 Price(const KryCardVariant* variant);
// A label of prices: the gold coin as its inline icon 0, its text as given.
void SetUpGoldLabel(Vek::GUITextWidget* label);
// "%u\s0", or "%uk\s0" for whole thousands from 10000.
VekString FormatGoldIcon(u32 amount);
}  // namespace KryCardDowngrade

class KryCardDowngradeFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryCardDowngradeFrame> {
    VEK_DECLARE_CLASS(KryCardDowngradeFrame)
    enum : s32 {
        kEventFinished = 99,
        kEventClose = 1001,
        kEventDowngrade = 1002,
        kEventBack = 1003,
        kEventOk = 1004,
        kEventConfirmed = 1005
    };
    enum Layout : s32 { kLayoutChoose = 0, kLayoutNotPossible = 1, kLayoutDone = 2 };
    static constexpr f32 kParked = 10000.0f;

    explicit KryCardDowngradeFrame(const VekString& name = VekString("unnamed"), KryCard* card = nullptr,
                                   KryCardVariant* variant = nullptr);
    ~KryCardDowngradeFrame() override;
    static KryCardDowngradeFrame* Get() { return Vek::SingletonEx<KryCardDowngradeFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // Refused while the animation runs.
    void Close(bool force) override;

    void Refresh();
    void RefreshCost();
    void EnableControls();
    void DisableControls();
    void SetButtonLayout(s32 layout);
    void StartDowngrade();
    void FinishDowngrade();
    // The runes of an earlier step fly to the cards window and leave the frame.
    void ReturnRunes();
    bool IsAnimating() const { return m_Wrapper.Get() != nullptr; }
    KryCardVariant* GetVariant() const;

    Vek::WeakPtr<Vek::GUIButton> m_DowngradeButton;
    Vek::WeakPtr<Vek::GUITextWidget> m_CostLabel;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_Glow;
    Vek::WeakPtr<Vek::GUITextWidget> m_DescLabel;
    Vek::WeakPtr<Vek::GUIButton> m_BackButton, m_Back2Button, m_OkButton;
    Vek::RefPtr<KryCardWidget> m_Card;
    Vek::WeakPtr<Vek::Object> m_FinishedCtrl;
    Vek::WeakPtr<Vek::GUIWidget> m_Wrapper;
    f32 m_ButtonY = 0;
    f32 m_DescFade = -1.0f;
    f32 m_GlowValue = 0;
    u8 m_GlowOn = 0;

private:
    void SetUpControls();
    void SetUpCard(KryCard* card, KryCardVariant* variant);
    void RebuildPadTargets();
};

class KryConfirmDisenchant : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryConfirmDisenchant)
    enum : s32 { kEventYes = 7, kEventNo = 8 };

    explicit KryConfirmDisenchant(const VekString& name = VekString("unnamed"));
    ~KryConfirmDisenchant() override;

    void SetOwner(Vek::GUIFrame* owner);
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    Vek::WeakPtr<Vek::GUIFrame> m_Owner;
    s32 m_ForwardEvent = KryCardDowngradeFrame::kEventConfirmed;
    Vek::WeakPtr<Vek::GUICheckbox> m_Checkbox;
};
