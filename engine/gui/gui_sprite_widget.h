#pragma once
// One sprite of a texture with a colour, rotation and blend mode; the
// widget's size is the sprite's scale (x, y), not pixels. With click flag
// bit 0 it is a clickable image: a press over the sprite (pixel-exact with
// bit 1) and a release over it in a later frame send its GUINotifyEvent.
//
// Record (after the widget's): u8 version 2 (0 refused), u8 has-texture and
// the texture's name, u32 colour, f32 rotation, u32 sprite id, v2: u8 blend
// mode.

#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"

namespace Vek {

enum GUISpriteClickFlag : u32 {
    kSpriteClickable = 1,
    kSpriteClickPixelExact = 2,
};

class GUISpriteWidget : public GUIWidget {
    VEK_DECLARE_CLASS(GUISpriteWidget)
    // A texture name fetches the texture from the texture manager.
    explicit GUISpriteWidget(const VekString& name = VekString("unnamed"), const char* textureName = nullptr,
                             u32 spriteId = 0, f32 x = 0, f32 y = 0, f32 z = 0, Color color = Color(0xFFFFFFFFu),
                             f32 rotation = 0, f32 scaleX = 1, f32 scaleY = 1);

    // The click test, then the drawer's hook and the base update; false when
    // a parent refused the click's notification.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // In the widget's blend mode, through the drawer's DrawSprite.
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;
    // The sprite's frame scaled by the size, placed by its hot spot.
    TextRect GetFitExtent() const override;

    // Reference counted: the new texture gains a reference before the old one loses its.
    void SetTexture(Texture* texture) { m_Texture = texture; }
    Texture* GetTexture() const { return m_Texture.Get(); }

    RefPtr<Texture> m_Texture;
    u32 m_SpriteID;
    Color m_Color;
    // Radians.
    f32 m_Rotation;
    // A click started on the sprite.
    bool m_Pressed = false;
    u32 m_ClickFlags = 0;
    // With the pixel-exact test, a click counts only over alpha above it.
    s32 m_HitThreshold = 200;
    u8 m_BlendMode = Graphics::kBlendAlpha;

private:
    // False when the parents refused the notification.
    bool TakeClick(f32 x, f32 y);
};

}  // namespace Vek
