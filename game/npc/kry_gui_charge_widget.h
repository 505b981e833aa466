#pragma once
// The fortune teller's card charging page of the town NPC window: a grid of
// the hero's item cards that can take another charge (all of them with the
// "AllCards" box ticked, the full ones greyed), and the apply button that
// buys one charge of the picked card. A right click (or the pad's X) on a
// card fills it as far as the gold goes, the pad's A buys one charge. At
// most one is open.

#include "engine/core/root/singleton.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

namespace Vek {
class GUICheckbox;
class GUITextWidget;
}  // namespace Vek
class IKryCard;
class KryCard;
class KryGUIListBox;
class KryGUIListBoxSection;

class KryGUIChargeWidget : public KryGUIPadSupportingControls, public Vek::SingletonEx<KryGUIChargeWidget> {
    VEK_DECLARE_CLASS(KryGUIChargeWidget)
    enum : s32 { kEventChargeOne = 1501, kEventRebuild = 1502 };
    static constexpr const char* kLayoutFile = "frames\\npc_layout_charge_cards.vek";

    explicit KryGUIChargeWidget(const VekString& name = VekString("unnamed"));
    ~KryGUIChargeWidget() override;
    static KryGUIChargeWidget* Get() { return Vek::SingletonEx<KryGUIChargeWidget>::Get(); }

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;
    bool OnEvent(Vek::Event& event) override;

    // Reads the layout file into the panel again (the pad variant without
    // the apply button) and fills the grid.
    void LoadLayout();
    void RebuildCardList();
    void CountChargeable();
    // One charge, or as many as the gold covers; the counts follow.
    bool ChargeOne(IKryCard* card);
    u32 ChargeFull(IKryCard* card);
    // Whether the grid shows the card (full ones only with "AllCards" ticked).
    bool IsListed(const KryCard* card) const;

    Vek::WeakPtr<KryGUIListBox> m_Cards;
    Vek::WeakPtr<KryGUIListBoxSection> m_Items;
    Vek::WeakPtr<Vek::GUICheckbox> m_AllCards;
    Vek::WeakPtr<Vek::GUITextWidget> m_NoneLabel;
    s32 m_Listed = 0;
    f32 m_Glow = 0;
    s32 m_Affordable = 0;
    s32 m_Chargeable = 0;
    bool m_PadLayout = false;

private:
    void BindLayout();
    void RefreshApplyButton(VekTime dt);
};
