#pragma once
// The current transform (the 2D view matrix in the 2D modes, the 3D world
// matrix in the 3D modes), the screen and 3D projections and rectangular
// clipping through four user clip planes. Every change flushes the batch.

#include "compat/d3d/gfx_device.h"
#include "engine/core/root/point.h"
#include "engine/graphics/graphics_types.h"

namespace Vek {
namespace Graphics {

GfxMatrix GetTransform();
void SetTransform(const GfxMatrix& m);
void ResetTransform();
// current = m x current (m applies first).
void MultiplyTransform(const GfxMatrix& m);
void TranslateTransform(f32 x, f32 y);
void ScaleTransform(f32 sx, f32 sy);
// Turns counter-clockwise on screen for a positive angle, about (cx, cy).
void RotateTransform(f32 cx, f32 cy, f32 angle);
// x' = x + y tan(angle).
void SkewTransform(f32 angle);
// y' = y + x tan(angle).
void SkewTransformY(f32 angle);
// A projective taper along x over length, about the line y = width / 2.
void TaperTransform(f32 k, f32 length, f32 width, bool squeezeEnd);
void TranslateTransform3D(f32 x, f32 y, f32 z);
void ScaleTransform3D(f32 sx, f32 sy, f32 sz);

// Pixel-exact 2D projection of the rectangle, y pointing down.
void SetScreenProjection(const ScreenRect& rect, f32 pixelOffset);
// The rectangle of the last screen projection.
ScreenRect GetScreenProjection();
void SetProjection3D(const Camera3D& camera);
void SetView3D(const GfxVector3& eye, const GfxVector3& target, const GfxVector3& up);
// The screen position (logical coordinates) of a 3D point.
Point2D_f32 ProjectToScreen(const GfxVector3& p);

// Null stores no clipping; always true.
bool SetClipRect(const ClipRect* rect);
// False when custom planes are in use or no rectangle is set.
bool GetClipRect(ClipRect* out);
bool SetClipInScreenSpace(bool screenSpace);
bool IsClipInScreenSpace();
// The clip rectangle (null for none) intersected with another; an empty
// intersection keeps its corners crossed.
ClipRect IntersectClip(const ClipRect& rect, const ClipRect* other);
// Planes loaded by a caller that clips a 3D scene itself.
void SetClipPlanes(const GfxPlane planes[4]);
// The four planes through the eye and the edges of a quad (corners turning
// clockwise as the eye sees them), normalised, their positive side inside:
// plane i holds corners i and i + 1.
void PlanesThroughEye(const GfxVector3& eye, const GfxVector3 corners[4], GfxPlane planes[4]);
// Computes and loads the clip planes when they are dirty; runs before every draw.
void UpdateClipPlanes();

// Puts the clip rectangle and the screen-space switch of its construction
// back when it goes.
class SavedClip {
public:
    SavedClip() : m_Had(GetClipRect(&m_Rect)), m_ScreenSpace(IsClipInScreenSpace()) {}
    ~SavedClip() {
        SetClipInScreenSpace(m_ScreenSpace);
        SetClipRect(m_Had ? &m_Rect : nullptr);
    }
    SavedClip(const SavedClip&) = delete;
    SavedClip& operator=(const SavedClip&) = delete;

private:
    ClipRect m_Rect;
    bool m_Had;
    bool m_ScreenSpace;
};

}  // namespace Graphics
}  // namespace Vek
