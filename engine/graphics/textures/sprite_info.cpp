/*
 * Builds the icon array for the common case of a single sprite; tint, turn, horizontal offset and
 * alpha keep their defaults.
 */
#include "engine/graphics/textures/sprite_info.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(SpriteInfoArray, "SpriteInfoArray", ClassSpec<SpriteInfoArray>().UnnamedOnly().Base<RefObj>())

SpriteInfoArray* SpriteInfoArray::CreateSingle(Texture* texture, u32 sprite, f32 spacingBefore, f32 spacingAfter,
                                               f32 offsetY, f32 scale) {
    // Allocated as an array of one because the SpriteInfoArray destructor releases it with
    // delete[].
    SpriteInfo* info = new SpriteInfo[1];
    info->m_Texture = texture;
    info->m_Sprite = sprite;
    info->m_SpacingBefore = spacingBefore;
    info->m_SpacingAfter = spacingAfter;
    info->m_OffsetY = offsetY;
    info->m_Scale = scale;
    return new SpriteInfoArray(info, 1);
}

}  // namespace Vek
