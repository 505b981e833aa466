#pragma once
// Run-time recolouring of a texture's sprites: the modifier copies the
// texture's pixels into memory, its sprite ranges change the pixels inside
// the selected sprites' rectangles, Commit writes the image back.

#include "engine/graphics/pixel_buffer.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

namespace Vek {

class SpriteRange;

// Pixel rectangle x1 <= x < x2, y1 <= y < y2.
struct SpriteRect {
    s32 m_X1 = 0, m_Y1 = 0, m_X2 = 0, m_Y2 = 0;
    bool operator==(const SpriteRect&) const = default;
};

class TextureModifier : public RefObj {
    VEK_DECLARE_CLASS(TextureModifier)
    // Holds the texture (none allowed: then there is no image and every
    // operation does nothing). The margin widens every sprite rectangle.
    TextureModifier(Texture* texture, u16 margin);
    ~TextureModifier() override;
    TextureModifier(const TextureModifier&) = delete;
    TextureModifier& operator=(const TextureModifier&) = delete;

    // A new range over this modifier from a list text such as "1-4;9;12"
    // (null or empty: the whole texture); the modifier keeps a reference.
    SpriteRange* Sprites(const char* ranges, bool skipComposite = true);
    // Writes the image into the texture when something changed.
    void Commit();
    // Entry n's rectangle widened by the margin and clamped to the texture;
    // empty for a number outside the table.
    SpriteRect GetSpriteRect(u32 n);

    Texture* GetTexture() const { return m_Texture.Get(); }
    // Null without an image.
    PixelBuffer* GetImage() { return m_Image.Empty() ? nullptr : &m_Image; }
    u16 GetMargin() const { return m_Margin; }
    bool IsChanged() const { return m_Changed; }
    void MarkChanged() { m_Changed = true; }

private:
    std::vector<RefPtr<SpriteRange>> m_Ranges;
    RefPtr<Texture> m_Texture;
    PixelBuffer m_Image;
    u16 m_Margin = 0;
    bool m_Changed = false;
};

}  // namespace Vek
