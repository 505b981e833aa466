/*
 * Copies a texture's pixels into memory so that sprite ranges can edit them, then draws the edited
 * image back. The constructor takes the copy, Sprites parses a range list and keeps the range, and
 * Commit writes back once MarkChanged has been called. GetSpriteRect turns a sprite's texture
 * fractions into pixels.
 */
#include "engine/graphics/textures/texture_modifier.h"

#include "engine/core/root/log.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/textures/sprite_range.h"

#include <algorithm>

namespace Vek {

VEK_IMPLEMENT_CLASS(TextureModifier, "TextureModifier", ClassSpec<TextureModifier>().Base<RefObj>())

TextureModifier::TextureModifier(Texture* texture, u16 margin) : m_Texture(texture), m_Margin(margin) {
    if (!texture || !texture->GetDeviceTexture()) return;
    m_Image = PixelBuffer(texture->GetWidth(), texture->GetHeight());
    // A failed copy drops the buffer again, so GetImage answers null instead of handing out pixels
    // that were not read.
    if (m_Image.Empty() || !Graphics::CopyImageFromTexture(m_Image, texture->GetDeviceTexture(), 0, 0,
                                                           texture->GetWidth(), texture->GetHeight()))
        m_Image = PixelBuffer();
}

TextureModifier::~TextureModifier() = default;

SpriteRange* TextureModifier::Sprites(const char* ranges, bool skipComposite) {
    SpriteRange* range = new SpriteRange(this, skipComposite);
    range->Parse(ranges);
    m_Ranges.emplace_back(range);
    return range;
}

void TextureModifier::Commit() {
    if (!m_Changed) {
        Log(kLogWarning, "TextureModifier::Commit(): nothing has been changed");
        return;
    }
    if (m_Texture && m_Texture->GetDeviceTexture() && !m_Image.Empty())
        Graphics::DrawImageOnTexture(m_Image, 0, m_Texture->GetDeviceTexture(), 0);
    // Cleared even when there was no texture or image to write, so a second Commit without new
    // changes just logs the warning.
    m_Changed = false;
}

SpriteRect TextureModifier::GetSpriteRect(u32 n) {
    if (!m_Texture) {
        Log(kLogError, "TextureModifier: no texture");
        return {};
    }
    const SpriteEntry* e = m_Texture->GetSprite(n);
    if (!e) return {};
    f32 w = f32(m_Texture->GetWidth()), h = f32(m_Texture->GetHeight()), m = f32(m_Margin);
    // Without pixels (no device texture) a sprite covers none of them.
    if (w <= 0 || h <= 0) return {};
    // Limited in floating point first: no coordinate outside the texture is
    // ever converted.
    auto edge = [](f32 v, f32 size) { return s32(std::clamp(v, 0.0f, size)); };
    SpriteRect r;
    // The margin is in pixels, so it is made a fraction first: m_LeftU 0.25, width 256 and margin
    // 2 give (0.25 - 2/256) * 256 = 62.
    r.m_X1 = edge((e->m_LeftU - m / w) * w, w);
    r.m_Y1 = edge((e->m_TopV - m / h) * h, h);
    r.m_X2 = edge((e->m_RightU + m / w) * w, w);
    r.m_Y2 = edge((e->m_BottomV + m / h) * h, h);
    return r;
}

}  // namespace Vek
