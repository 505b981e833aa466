#pragma once
// The barmaid's cauldron page of the town NPC window: the player pays gold
// for what the run put into the cauldron. The life and mana points fly one
// by one into the HUD's balls, the page opens with a glow, and the gems are
// opened (each pays its prize) while the page shows what the next purchase
// will cost. At most one is open.

#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "game/gui/look/kry_cauldron.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

#include <vector>

namespace Vek {
class GUIButton;
class GUITextWidget;
class GUIRectWidget;
}  // namespace Vek

class KryGUICauldronControls : public KryGUIPadSupportingControls, public Vek::SingletonEx<KryGUICauldronControls> {
    VEK_DECLARE_CLASS(KryGUICauldronControls)
    enum : s32 { kEventCollect = 801, kEventHelp = 802, kEventBuy = 901 };
    enum State : s32 { kIdle = 0, kPointsFlying = 1, kOpening = 2, kCollecting = 3, kClosing = 4 };
    // The effects sheet's glow around the counters while the cauldron is open.
    static constexpr u32 kGlowSprite = 35;

    explicit KryGUICauldronControls(const VekString& name = VekString("unnamed"));
    ~KryGUICauldronControls() override;
    static KryGUICauldronControls* Get() { return Vek::SingletonEx<KryGUICauldronControls>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    void SetState(s32 state);
    s32 GetState() const { return m_State; }
    KryCauldron* GetCauldron() const { return m_Cauldron.Get(); }
    // Draws the cauldron over the page at the page's parent offset (the NPC
    // window calls it after drawing itself), inside the counters' frame.
    void RenderCauldronClipped(f32 x, f32 y);
    // Pays for the cauldron and starts the points' flight (the confirmed collect).
    void Purchase();

    Vek::RefPtr<Vek::Texture> m_Effects;
    Vek::RefPtr<Vek::Texture> m_Gui;
    Vek::RefPtr<KryCauldron> m_Cauldron;
    Vek::WeakPtr<Vek::GUIButton> m_Back, m_Collect, m_Help;
    Vek::WeakPtr<Vek::GUITextWidget> m_Quote, m_Life, m_Mana, m_Prizes, m_NextCost;
    Vek::WeakPtr<Vek::GUIWidget> m_Section;
    Vek::WeakPtr<Vek::GUIRectWidget> m_Rect;
    // "0" until the opening switched the music.
    VekString m_SavedMusic = VekString("0");
    s32 m_State = kIdle;
    s32 m_FireBalls = 0;
    s32 m_PendingMana = 0, m_PendingLife = 0;
    // The price of the next purchase after k opened prizes.
    std::vector<u32> m_Prices;
    s32 m_ShownPrice = -1;
    f32 m_Timer = 0, m_Elapsed = 0;
    Vek::Point3D_f32 m_SavedCauldron;
    // Separator, life, mana, prizes, collect and help: they sink as the page opens.
    static constexpr size_t kSinking = 6;
    Vek::Point3D_f32 m_SavedSinking[kSinking];
    bool m_Built = false;
    bool m_Purchased = false;

private:
    bool HostedByNpcWindow();
    // The counters section's inner frame "frame".
    Vek::GUIWidget* SectionFrame() const;
    // Clips drawing to the rectangle within the clip in force; the clip set.
    static Vek::ClipRect ClipTo(const Vek::ClipRect& rect);
    // How far the page is open: up in the opening, 1 while collecting, down while closing.
    f32 OpenedShare() const;
    // The glow in four strips around the counters section (on screen).
    void DrawGlow(const Vek::ClipRect& section);
    Vek::GUIWidget* Sinking(size_t i) const;
    void Build();
    void Back();
    void Leave();
    void EmitNextPoint();
    void ShowNextCost(u32 index);
};
