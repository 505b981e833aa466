#pragma once
// A sprite drawn as a grid of quads whose vertices are pushed about by
// animated Perlin noise, while its offset, colour and noise strength move
// from a start to an end value over a duration (quadratic ease in and out).

#include "engine/core/object/app_object.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

namespace Vek {

class CloakSprite : public AppObject, public IPositionable {
    VEK_DECLARE_CLASS(CloakSprite)
    struct Offset {
        f32 m_X = 0, m_Y = 0;
    };

    explicit CloakSprite(const VekString& name = VekString("unnamed")) : AppObject(name) {}

    // The sprite and the grid of columns x rows vertices (at least 2 x 2 to
    // draw anything); the vertex offsets start at zero.
    void SetSprite(Texture* texture, s32 sprite, u32 columns, u32 rows);
    bool Update(VekTime dt) override;
    bool Render(VekTime) override;
    // The ease value at x = 2 x elapsed / duration: 0 at the start, 1 at the end.
    f32 GetEase() const;

    Point3D_f32 GetPosition() override { return m_Position; }
    void SetPosition(const Point3D_f32& p) override { m_Position = p; }

    Point3D_f32 m_Position;
    Point3D_f32 m_StartOffset, m_EndOffset;
    Color m_StartColor = Color(0), m_EndColor = Color(0);
    f32 m_StartAmplitude = 0, m_EndAmplitude = 0;
    // Noise-space width of the grid.
    f32 m_NoiseScale = 0;
    RefPtr<Texture> m_Texture;
    s32 m_Sprite = 0;
    u32 m_Columns = 0, m_Rows = 0;
    // One per grid vertex, row by row.
    std::vector<Offset> m_Offsets;
    f32 m_Elapsed = 0;
    f32 m_Duration = 0;
    // Noise-space units per second along the time axis.
    f32 m_NoiseSpeed = 0;
    s32 m_BlendMode = 1;
    bool m_ReleaseWhenDone = false;
    // Also ease the alpha in, over the first half of the duration.
    bool m_AlphaEase = false;

private:
    bool m_Released = false;
};

}  // namespace Vek
