#pragma once
// Inline icons of texts and widgets: one sprite with its tint, turn, scale,
// spacing and offset, gathered in a reference-counted array.

#include "engine/graphics/textures/texture.h"

namespace Vek {

struct SpriteInfo {
    RefPtr<Texture> m_Texture;
    u32 m_Sprite = 0;
    Color m_Color = Color(0xFFFFFFFFu);
    f32 m_Angle = 0;
    f32 m_Scale = 1.0f;
    // Added to the pen position before the icon and to the advance.
    f32 m_SpacingBefore = 0;
    // Added to the advance.
    f32 m_SpacingAfter = 0;
    // Move the drawn icon, not the pen.
    f32 m_OffsetX = 0;
    f32 m_OffsetY = 0;
    // Opacity of the colour's alpha; below 0 the text colour's alpha is used.
    f32 m_Alpha = -1.0f;
};

class SpriteInfoArray : public RefObj {
    VEK_DECLARE_CLASS(SpriteInfoArray)
    SpriteInfoArray() = default;
    // Takes over an array made with new[]; its entries are destroyed last first.
    SpriteInfoArray(SpriteInfo* entries, u32 count) : m_Entries(entries), m_Count(count) {}
    ~SpriteInfoArray() override { delete[] m_Entries; }
    SpriteInfoArray(const SpriteInfoArray&) = delete;
    SpriteInfoArray& operator=(const SpriteInfoArray&) = delete;

    // One icon; the array starts without references.
    static SpriteInfoArray* CreateSingle(Texture* texture, u32 sprite, f32 spacingBefore, f32 spacingAfter,
                                         f32 offsetY, f32 scale);

    SpriteInfo* m_Entries = nullptr;
    u32 m_Count = 0;
};

}  // namespace Vek
