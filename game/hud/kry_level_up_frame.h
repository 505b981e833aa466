#pragma once
// The level-up window ("Level Up", frames\level_up.proto_frm): the player
// spends the unspent level-up points one click at a time on health or mana;
// each click launches a fireball that flies to the orb and grants the point
// on arrival, and a second one of the other colour into the HUD cauldron.

#include "engine/core/object/auto_instance_list.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "game/hud/kry_hud_common.h"

class KryGUILevelUpFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryGUILevelUpFrame> {
    VEK_DECLARE_CLASS(KryGUILevelUpFrame)
    enum : s32 { kClose = 0, kHealth = 1, kMana = 2 };

    explicit KryGUILevelUpFrame(const VekString& name = VekString("unnamed"));
    ~KryGUILevelUpFrame() override;
    static KryGUILevelUpFrame* Get() { return Vek::SingletonEx<KryGUILevelUpFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void Close(bool force) override;
    // kind 0 life orb, 1 mana orb.
    void LaunchFireball(s32 kind, Vek::Point2D_f32 from);
    void OnPointSpent(bool mana, Vek::Point2D_f32 from);
    Vek::Point2D_f32 PointOf(Vek::GUIButton* button, Vek::GUISpriteWidget* sprite) const;

    bool m_FromSummary = false;
    Vek::WeakPtr<Vek::GUITextWidget> m_Counter, m_CurrentHp, m_CurrentMp;
    Vek::WeakPtr<Vek::GUIButton> m_HpButton, m_MpButton;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_MpBig, m_HpBig;
    Vek::RefPtr<Vek::Texture> m_Texture;
    u32 m_ManaSpent = 0, m_HealthSpent = 0;
    bool m_Closed = false;
};

class LvlUpFireBall : public Vek::AppObject, public Vek::IPositionable, public Vek::AutoInstanceList<LvlUpFireBall> {
    VEK_DECLARE_CLASS(LvlUpFireBall)
    enum : s32 { kLifeOrb = 0, kManaOrb = 1, kCauldron = 2 };

    LvlUpFireBall(bool mana, s32 target, Vek::Point2D_f32 start, u32 index);
    ~LvlUpFireBall() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    Vek::Point3D_f32 GetPosition() override { return {m_Current.m_X, m_Current.m_Y, 0}; }
    void SetPosition(const Vek::Point3D_f32& p) override { m_Current = {p.m_X, p.m_Y}; }
    // The point's effect: the orb's point, or the cauldron's stock.
    void Grant(bool withFlash);

    s32 m_Target = 0;
    KryHudEffect m_Effect;
    Vek::Point2D_f32 m_Start, m_Control, m_End, m_Current;
    f32 m_ScaleX = 1, m_ScaleY = 1;
    f32 m_Progress = 0;
    u32 m_Index = 0;
    bool m_Arrived = false;
    bool m_Mana = false;
};
