#pragma once
// The fortune teller's rune selling page of the town NPC window: one rune
// widget per rune type the hero owns; the sell button (or the pad's A on a
// rune) sells one rune of the picked type for its price in gold. At most one
// is open.

#include "engine/core/root/singleton.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

namespace Vek {
class GUIButton;
class GUISpriteWidget;
}  // namespace Vek
class KryCardWidget;

class KrySellRunesControls : public KryGUIPadSupportingControls, public Vek::SingletonEx<KrySellRunesControls> {
    VEK_DECLARE_CLASS(KrySellRunesControls)
    enum : s32 { kEventSell = 1501 };
    static constexpr const char* kLayoutFile = "frames\\npc_layout_sell_runes.vek";

    explicit KrySellRunesControls(const VekString& name = VekString("unnamed"));
    ~KrySellRunesControls() override;
    static KrySellRunesControls* Get() { return Vek::SingletonEx<KrySellRunesControls>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;

    // Reads the layout file into the panel again (pad or mouse variant).
    void LoadLayout();
    void BindWidgets();
    void BuildRuneWidgets();
    void UpdateSellButton();
    // Sells one rune of the widget's type; false (nothing changed) when the
    // hero owns none of it or the widget holds no rune.
    bool SellRune(KryCardWidget* widget);

    Vek::WeakPtr<Vek::GUIButton> m_SellButton;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_Glow;
    Vek::WeakPtr<Vek::GUIWidget> m_Runes;
    Vek::WeakPtr<KryCardWidget> m_RuneWidgets[5];
    Vek::WeakPtr<KryCardWidget> m_Selection;
    f32 m_GlowValue = 0;
    u8 m_Count = 0;
    bool m_PadLayout = false;
    bool m_Started = false;
};
