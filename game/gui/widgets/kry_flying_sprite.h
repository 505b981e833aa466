#pragma once
// Small screen-space animations of the game GUI: a sprite that flies on a
// curve to its counter on the HUD leaving a fading trail (a star or golden
// key credits the character when it gets there), a text that drifts, fades
// in, holds and fades out, and the game-length screen's preview that drags
// its slider from end to end.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"
#include "game/dungeon/kry_trail.h"

class KryFlyingSprite : public Vek::AppObject, public Vek::IPositionable {
    VEK_DECLARE_CLASS(KryFlyingSprite)
    explicit KryFlyingSprite(const VekString& name = VekString("unnamed"), Vek::Texture* texture = nullptr,
                             s32 sprite = 0, f32 startX = 0, f32 startY = 0, f32 targetX = 0, f32 targetY = 0,
                             f32 delay = 0);
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // Called once when the flight ends.
    virtual void OnArrive() {}

    // "textures\gui_kry.tex" for a golden key (2), the dungeon's sheet otherwise.
    static Vek::Texture* GetAtlasTexture(s8 kind);

    Vek::Point3D_f32 GetPosition() override { return Vek::Point3D_f32(m_Position.m_X, m_Position.m_Y, 0); }
    void SetPosition(const Vek::Point3D_f32& p) override { m_Position = Vek::Point2D_f32(p.m_X, p.m_Y); }

    Vek::RefPtr<Vek::Texture> m_Texture;
    KryTrail m_Trail{0.125f};
    s32 m_Sprite = 0;
    Vek::Point2D_f32 m_Start, m_Control, m_Target, m_Position;
    // Starts at minus the delay.
    f32 m_Progress = 0;
    bool m_Arrived = false;
};

// A collected star (1) or golden key (2), or a plain sprite (0): it credits
// the character when it arrives, or when it goes before arriving.
class KryFlyingCollectible : public KryFlyingSprite {
    VEK_DECLARE_CLASS(KryFlyingCollectible)
    explicit KryFlyingCollectible(f32 delay = 0, const VekString& name = VekString("unnamed"), s8 kind = 0,
                                  f32 startX = 0, f32 startY = 0, f32 targetX = 0, f32 targetY = 0);
    ~KryFlyingCollectible() override;
    void OnArrive() override;

    s8 m_Kind = 0;

private:
    void Credit();
    bool m_Credited = false;
};

// A label that drifts with a constant velocity, fades in over 0.5 s, holds
// 2 s and fades out over 0.5 s, then leaves its parents.
class KryFloatingTextWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryFloatingTextWidget)
    explicit KryFloatingTextWidget(const VekString& name = VekString("unnamed"),
                                   const Vek::Point3D_f32& position = Vek::Point3D_f32(), Vek::Font* font = nullptr);
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    Vek::RefPtr<Vek::Font> m_Font;
    Vek::Point2D_f32 m_Velocity;
    f32 m_FadeIn = 0.5f, m_Hold = 2.0f, m_FadeOut = 0.5f;
    Vek::Color m_Color = Vek::Color(0xFFFFFFFFu);
    f32 m_PhaseTimer = 0;
    u32 m_Phase = 0;
};

// What the game-length screen's slider offers the preview that drives it
// (the game screens' slider derives from it).
class KryFlexiSliderBase : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryFlexiSliderBase)
    explicit KryFlexiSliderBase(const VekString& name = VekString("unnamed"));
    // Keeps the value within the limits and applies it.
    virtual void ApplyValue();
    // The handle's vertical offset for the current value.
    virtual f32 GetHandleOffset() const { return 0; }

    f32 m_Minimum = 0, m_Maximum = 1, m_Value = 0;
    // Set while a preview drags it.
    u8 m_Driven = 0;
};

// The preview of the game-length screen: a pointer fades in, drags the
// slider from its minimum to its maximum and fades out, all other input held back.
class KryFlexiFrameController : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryFlexiFrameController)
    explicit KryFlexiFrameController(const VekString& name = VekString("unnamed"));
    ~KryFlexiFrameController() override;
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // The frame's slider, null when the frame or its slider went.
    KryFlexiSliderBase* GetSlider() const;

    Vek::RefPtr<Vek::Texture> m_Texture;
    u32 m_Sprite = 249;
    f32 m_Speed = 0.5f;
    Vek::WeakPtr<Vek::GUIWidget> m_Frame;
    f32 m_From = 0, m_To = 0;
    f32 m_Progress = 0, m_Alpha = 0;
    // 0 fade in, 1 drag, 2 fade out.
    u32 m_State = 0;
};
