#pragma once
// One sprite broken into a grid of cells whose corner points drift apart
// along Perlin-noise directions (crumbling), or fly together from those
// scattered places after ResetPieces (assembling). Over its duration it
// fades, changes colour, scales and spins, optionally in coarse steps.
// The owner moves it, updates it and calls Draw; it keeps the texture alive.

#include "engine/core/object/app_object.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

namespace Vek {

class CrumbleSprite : public AppObject, public IPositionable {
    VEK_DECLARE_CLASS(CrumbleSprite)
    struct GridPoint {
        f32 m_U = 0, m_V = 0;
        // Relative to the position, in the sprite's turned and scaled frame.
        f32 m_X = 0, m_Y = 0;
        f32 m_Speed = 0;
        f32 m_DirX = 0, m_DirY = 0;
        f32 m_Delay = 0;
        Color m_Color = Color(0xFFFFFFFFu);
    };
    // At most this many cells across and down.
    static constexpr s32 kMaxCells = 1024;

    explicit CrumbleSprite(const VekString& name = VekString("unnamed")) : AppObject(name) {}

    // (x, y) is where the sprite's hot spot lies. The three values after the
    // sprite number are not used. False without a texture or sprite.
    bool Init(Texture* texture, s32 sprite, f32 unused1, f32 unused2, f32 unused3, f32 x, f32 y, f32 angle,
              f32 scaleX, f32 scaleY, Color color, f32 duration, Color addColor, f32 tintTime);
    // Assembly mode: the points start scattered and fly home.
    void ResetPieces();
    bool Update(VekTime dt) override;
    // Drawing is the owner's: Render draws nothing, Draw draws the cells.
    bool Render(VekTime) override { return true; }
    void Draw(Color color);

    Point3D_f32 GetPosition() override { return m_Position; }
    void SetPosition(const Point3D_f32& p) override { m_Position = p; }

    const GridPoint& Point(s32 column, s32 row) const { return m_Grid[size_t(column) * m_RowPoints + row]; }
    s32 GetColumnPoints() const { return m_ColumnPoints; }
    s32 GetRowPoints() const { return m_RowPoints; }
    bool IsAssembling() const { return m_Assembling; }

    Point3D_f32 m_Position;
    std::vector<GridPoint> m_Grid, m_HomeGrid, m_ScatteredGrid;
    s32 m_ColumnPoints = 0, m_RowPoints = 0;
    f32 m_CentreX = 0, m_CentreY = 0;
    Texture* m_Texture = nullptr;
    s32 m_Sprite = 0;
    Color m_BaseColor = Color(0xFFFFFFFFu);
    Color m_Color = Color(0);
    Color m_AddColor = Color(0), m_InitialAddColor = Color(0);
    f32 m_TintTimer = -1.0f;
    f32 m_TintRate = -1.0f;
    f32 m_Progress = 0, m_SteppedProgress = 0, m_StepAccumulator = 0;
    s32 m_StepRate = 12;
    f32 m_TimeScale = 1.0f;
    f32 m_Duration = 2.0f;
    Color m_RampColor = Color(0xFF505050u);
    f32 m_ColorStart = 0.4f, m_ColorEnd = 0.6f;
    f32 m_FadeStart = 0, m_FadeEnd = 0;
    f32 m_StartScale = 1.0f, m_EndScale = 0.6f;
    f32 m_ScaleStart = 0.3f, m_ScaleEnd = 0.7f;
    f32 m_Scale = 1.0f;
    f32 m_Spin = 0;
    f32 m_Angle = 0;
    f32 m_MotionStop = 0.6f;
    bool m_SteppedMotion = true;
    bool m_ScaleRamp = false, m_ScaleRampStepped = true;
    bool m_Fade = false, m_FadeStepped = false;
    bool m_ColorStepped = true;
    // Kept for the crumble renderer; not read here.
    bool m_SpareSwitch = false;

private:
    bool m_Assembling = false;
};

}  // namespace Vek
