#pragma once
// The list of the character's cards that can be taken down a level (its
// first section) or disenchanted (a section of its own), one card widget a
// candidate variant, the variants equipped in a slot left out unless the
// box asks for them. The card held (a click, or the pad's cursor) shows its
// price on the downgrade button, which opens the downgrade frame in this
// frame's place. At most one is open.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

namespace Vek {
class GUIButton;
class GUICheckbox;
class GUISpriteWidget;
class GUITextWidget;
}  // namespace Vek
class KryCardVariant;
class KryCardWidget;
class KryGUIListBox;
class KryGUIListBoxSection;

class KryCardDowngradeSelectFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryCardDowngradeSelectFrame> {
    VEK_DECLARE_CLASS(KryCardDowngradeSelectFrame)
    enum : s32 { kEventClose = 1001, kEventDowngrade = 1002, kEventEquipped = 1003 };
    static constexpr u32 kColumns = 6;

    explicit KryCardDowngradeSelectFrame(const VekString& name = VekString("unnamed"));
    ~KryCardDowngradeSelectFrame() override;
    static KryCardDowngradeSelectFrame* Get() { return Vek::SingletonEx<KryCardDowngradeSelectFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // The frame's own step of every frame: pad targets and pad scrolling.
    virtual void UpdateLayout(VekTime dt);

    // The layout anew (after the control mode changed).
    void Reload();
    // The widget's card in the downgrade frame, which takes this frame's
    // place; null: the card the GUI layer holds.
    void OpenDowngradeFrame(KryCardWidget* widget);
    // The price of the candidate on the downgrade button (null: none).
    void SetSelectedCard(KryCardWidget* widget);
    void RebuildList();

    // The candidates: taken down a level (State 3 or 4), disenchanted (magic at State 2).
    static bool IsDowngradeCandidate(const KryCardVariant* variant);
    static bool IsDisenchantCandidate(const KryCardVariant* variant);

    Vek::WeakPtr<KryGUIListBox> m_List;
    Vek::WeakPtr<KryGUIListBoxSection> m_FirstSection;
    Vek::WeakPtr<Vek::GUIButton> m_DowngradeButton;
    Vek::WeakPtr<Vek::GUITextWidget> m_CostLabel;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_Glow;
    Vek::WeakPtr<Vek::GUICheckbox> m_EquippedBox;
    f32 m_ScrollCooldown = 0;
    f32 m_GlowValue = 0;
    u8 m_RebuildRequested = 0;
    u8 m_PadLayout = 0;
    u8 m_Affordable = 0;
    u8 m_ButtonEnabled = 0;

private:
    void SetUpControls();
    void SetUpEvents();
    void FillSection(KryGUIListBoxSection* section, const VekString& title, f32 width, bool hideEquipped,
                     bool (*candidate)(const KryCardVariant*));
};
