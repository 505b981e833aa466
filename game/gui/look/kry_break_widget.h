#pragma once
// A padlock that breaks. Idle it shows its lock sprite; "Break!"
// (PlayLockLoad) plays the loading sound and starts the break: the lock
// shakes faster and faster while a glow swells, a back effect starts at
// 0.5 s and the main one at 1.7 s, the sprite shatters into flying pieces at
// 1.9 s with the breaking sound, the glow is gone at 2.1 s and the back
// effect stops emitting after 2.5 s; after 3.7 s the widget is finished and
// draws nothing, and with AutoRelease it leaves its parents (the owner's
// walk lets it go after the step). "Reset!" shows the lock again.
//
// The widget's size is the lock sprite's scale; the sprites, the pieces and
// the effects all stand at the widget's position plus its parents' offset.
//
// Record (after the widget's): u8 version 3 (0 and newer ones refused);
// u8 has-texture and the lock texture's name; u32 colour, f32 rotation,
// u32 sprite; u8 has-texture and the glow texture's name; f32 glow scale;
// u8 breaking, u8 shattered; u32 glow sprite; u8 auto-release; v3: u8 play
// the breaking sound. A widget stored while breaking loads finished.

#include "engine/core/root/color.h"
#include "engine/graphics/sprites/crash_sprite.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"
#include "game/gui/widgets/kry_hud_effect.h"

class KryBreakWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryBreakWidget)
    // Textures by name (null or empty: none); both effects loaded stopped.
    explicit KryBreakWidget(const VekString& name = VekString("unnamed"), const char* texture = nullptr,
                            const char* glowTexture = nullptr, u32 spriteId = 0, u32 glowSprite = 0,
                            f32 glowScale = 1.0f, f32 x = 0, f32 y = 0, f32 z = 0, u32 color = 0xFFFFFFFFu,
                            f32 rotation = 0, f32 width = 1.0f, f32 height = 1.0f);
    ~KryBreakWidget() override;

    // "Break!": starts the break and plays the loading sound.
    s32 PlayLockLoad();
    // "Reset!": idle again, the lock shown.
    s32 Reset();

    // The animation step; false only when the widget let itself go.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // Through the base look's entry (drawn now or deferred inside a frame)
    // when the current drawer is exactly the base look, else drawn at once.
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    // The drawing at the parents' offset.
    void Draw(f32 x, f32 y, f32 z);
    bool Serialize(Vek::ObjectSerializator* ser) override;

    bool IsBreaking() const { return m_Breaking; }
    bool HasShattered() const { return m_Shattered; }
    bool IsFinished() const { return m_Finished; }

    Vek::Texture* GetTexture() const { return m_Texture.Get(); }
    void SetTexture(Vek::Texture* texture) { m_Texture = texture; }
    Vek::Texture* GetGlowTexture() const { return m_GlowTexture.Get(); }
    void SetGlowTexture(Vek::Texture* texture) { m_GlowTexture = texture; }

    Vek::RefPtr<Vek::Texture> m_Texture;
    u32 m_SpriteId;
    Vek::Color m_Color;
    f32 m_Rotation;
    f32 m_BaseGlow = 0;
    f32 m_ShakeTimer = 0;
    f32 m_ShakeInterval = 0.2f;
    f32 m_ShakeX = 0, m_ShakeY = 0;
    Vek::RefPtr<Vek::Texture> m_GlowTexture;
    f32 m_GlowScale;
    f32 m_Time = 0;
    u32 m_GlowSprite;
    f32 m_Glow = 0;
    Vek::RefPtr<Vek::CrashSprite> m_Crash;
    KryHudEffect m_MainFx;
    KryHudEffect m_BackFx;
    bool m_Breaking = false;
    bool m_Shattered = false;
    bool m_MainFxStarted = false;
    bool m_BackFxStarted = false;
    bool m_Finished = false;
    bool m_AutoRelease = false;
    bool m_PlayBreakSound = true;
};
