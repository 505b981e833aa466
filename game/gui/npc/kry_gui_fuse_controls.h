#pragma once
// The fortune teller's rune fusion page of the town NPC window: seven rune
// slots as a small tree (0+1 make 4, 2+3 make 5, 4+5 make 6), each taking
// one rune kind, and three fuse buttons that hand two runes, the result
// slot, its kind and the gold to the fusion sequence. It opens the cards
// window's upgrade tab beside itself (and closes it again when it opened
// it). At most one is open.

#include "engine/core/root/singleton.h"
#include "game/gui/cards/kry_gui_fuse_card_sequence.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

namespace Vek {
class GUIButton;
class Texture;
}  // namespace Vek
class KryCardWidget;

class KryGUIFuseControls : public KryGUIPadSupportingControls, public Vek::SingletonEx<KryGUIFuseControls> {
    VEK_DECLARE_CLASS(KryGUIFuseControls)
    enum : s32 { kEventFuse1 = 31, kEventFuse2 = 32, kEventFuse3 = 33, kEventUpgrade = 1011 };
    static constexpr u32 kSlots = 7;
    // Button state bits.
    static constexpr u8 kReady = 1, kAffordable = 2, kUnset = 255;
    // The slots' rune kinds (a result slot's is the kind its fusion makes).
    static constexpr u8 kSlotKind[kSlots] = {0, 0, 1, 1, 2, 3, 4};

    explicit KryGUIFuseControls(const VekString& name = VekString("unnamed"));
    ~KryGUIFuseControls() override;
    static KryGUIFuseControls* Get() { return Vek::SingletonEx<KryGUIFuseControls>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // A rune was put into a widget: the slots that may not hold one with
    // it send theirs back to the cards window.
    void OnRunePlaced(KryCardWidget* widget);
    // The first empty slot taking the kind; null when none.
    KryCardWidget* FindFreeSlot(u8 kind);
    // The gold of the first-level (1) or second-level (2) fusion; both are
    // read from the globals together, once.
    static s32 LoadFuseCosts(u32 level);
    // Ready (both inputs hold a rune) and affordable bits of a fusion 0..2.
    u8 EvaluateFusion(u32 fusion) const;
    void StartFusion(KryCardWidget* a, KryCardWidget* b, KryCardWidget* target, u8 kind, u32 cost);
    bool IsFusing() const { return m_Sequence.Get() != nullptr; }

    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::WeakPtr<KryCardWidget> m_Slots[kSlots];
    Vek::WeakPtr<KryGUIFuseCardSequence> m_Sequence;
    Vek::WeakPtr<Vek::GUIButton> m_FuseButtons[3];
    f32 m_Glow[3] = {};
    u8 m_ButtonState[3] = {kUnset, kUnset, kUnset};
    bool m_LayoutSetUp = false;
    bool m_OpenedCardsWindow = false;

private:
    void SetUpLayout();
    u8 UpdateFuseButton(u32 fusion, u8 old);
    void PostUpgradeEvent();
    // The rune in the widget goes back to the cards window.
    static void SendBack(KryCardWidget* widget);
};
