#pragma once
// A shattered sprite: pieces cut from one sprite entry as a jittered grid
// (BreakSprite) or taken over from a crumble sprite's cells
// (BreakCrumbleSprite); StartCrash sends them flying with random velocity,
// spin and end scale while a colour ramp runs.

#include "engine/core/object/app_object.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

namespace Vek {

class CrumbleSprite;

// Corner 0 is the top-left grid point, then clockwise.
struct CrashPiece {
    f32 m_U[4] = {}, m_V[4] = {};
    // Relative to the crash sprite's position.
    f32 m_X[4] = {}, m_Y[4] = {};
    // Radians; the piece turns and scales about its corner 0.
    f32 m_Angle = 0;
    f32 m_ScaleRate = 0;
    f32 m_Scale = 1.0f;
    f32 m_VelocityX = 0, m_VelocityY = 0;
    f32 m_Spin = 0;
};

class CrashSprite : public AppObject, public IPositionable {
    VEK_DECLARE_CLASS(CrashSprite)
    explicit CrashSprite(const VekString& name = VekString("unnamed")) : AppObject(name) {}

    // (x, y) is where the sprite's hot spot lies; speeds are drawn between
    // lowest and highest. False, keeping the earlier pieces, for a missing
    // texture, a number outside the table or an empty grid.
    bool BreakSprite(Texture* texture, u32 sprite, u32 columns, u32 rows, f32 x, f32 y, f32 angle, f32 scaleX,
                     f32 scaleY, const Color& color, f32 lowestSpeed, f32 highestSpeed);
    // The crumble sprite's cells, placed where it last drew them.
    bool BreakCrumbleSprite(Texture* texture, const Color& color, const CrumbleSprite& crumble);
    // Each (a, b) pair is a random range. Without a texture nothing starts.
    void StartCrash(f32 velXA, f32 velXB, f32 velYA, f32 velYB, f32 spinA, f32 spinB, f32 timeScale, f32 duration,
                    Color startColor, Color endColor, f32 endScaleA, f32 endScaleB, bool keepVelocities);
    bool Update(VekTime dt) override;
    bool Render(VekTime) override;

    Point3D_f32 GetPosition() override { return m_Position; }
    void SetPosition(const Point3D_f32& p) override { m_Position = p; }

    Point3D_f32 m_Position;
    std::vector<CrashPiece> m_Pieces;
    RefPtr<Texture> m_Texture;
    // A, R, G, B per unit of scaled time, and the running values.
    f32 m_ColorStep[4] = {};
    f32 m_ColorValue[4] = {};
    Color m_Color = Color(0);
    // Added to the texture's colour when its alpha is not 0.
    Color m_TintColor = Color(0);
    // Scaled time left.
    f32 m_Remaining = 0;
    f32 m_GravityX = 0, m_GravityY = 0;
    f32 m_TimeScale = 1.0f;
    s32 m_BlendMode = 1;
    bool m_Running = false;
    bool m_ReleaseWhenDone = true;

private:
    // The self-release when the time is up happens once.
    bool m_Released = false;
};

}  // namespace Vek
