/*
 * Keeps the 2D and 3D matrices, the camera and the clip state in the shared GraphicsState and
 * mirrors the matrices to the device when there is one. Setters flush the batch before changing a
 * matrix or clip value, so queued primitives go out under the values they were queued with. The 2D
 * helpers build a matrix and pass it through Premultiply to Apply, which chooses the matrix to
 * replace from the render mode. Clip changes store values and raise m_ClipPlanesDirty;
 * UpdateClipPlanes later turns them into device planes.
 */
#include "engine/graphics/transforms.h"

#include "engine/graphics/batch.h"
#include "engine/graphics/graphics_state.h"

#include <algorithm>
#include <cmath>

namespace Vek {
namespace Graphics {

namespace {

// Relies on the 3D render modes being numbered without a gap between these two constants.
bool Is3D() { return GetState().m_RenderMode >= kRenderMode3D && GetState().m_RenderMode <= kRenderModeEffect3D; }

bool ClipEmpty() {
    const ClipRect& r = GetState().m_ClipRect;
    // "No clipping" is encoded as left and right both 0, whatever top and bottom hold. A
    // zero-width rectangle elsewhere, such as 10 to 10, still counts as a clip.
    return r.m_Left == 0 && r.m_Right == 0;
}

// Stores the current matrix and sets it on the device.
void Apply(const GfxMatrix& m) {
    GraphicsState& st = GetState();
    FlushBatch(false);
    if (Is3D()) {
        st.m_World3D = m;
        if (st.m_Device) st.m_Device->SetTransform(kGfxTransformWorld, m);
        return;
    }
    st.m_View2D = m;
    if (st.m_Device) st.m_Device->SetTransform(kGfxTransformView, m);
    // Screen-space planes are built through the inverse of this view matrix, so a new view makes
    // them stale. Planes in the transform's own space do not depend on it.
    if (st.m_ClipInScreenSpace && !ClipEmpty()) st.m_ClipPlanesDirty = true;
}

void Premultiply(const GfxMatrix& m) { Apply(GfxMatrixMultiply(m, GetTransform())); }

// The plane through a and b (z = 0) whose positive side holds inside.
GfxPlane EdgePlane(const GfxVector3& a, const GfxVector3& b, const GfxVector3& inside) {
    f32 dx = b.x - a.x, dy = b.y - a.y;
    GfxPlane p = GfxPlaneNormalize(GfxPlane{dy, -dx, 0, -(dy * a.x - dx * a.y)});
    // The sign of the normal depends on the direction from a to b, so the inside point decides it.
    // For a = (10, 0), b = (10, 10) the plane is x - 10; the inside point (5, 5) gives -5, so it
    // is flipped to 10 - x.
    if (p.a * inside.x + p.b * inside.y + p.d < 0) p = GfxPlane{-p.a, -p.b, -p.c, -p.d};
    return p;
}

void Build2DPlanes(GfxPlane planes[4]) {
    GraphicsState& st = GetState();
    const ClipRect& r = st.m_ClipRect;
    if (!st.m_ClipInScreenSpace) {
        // Here the rectangle is in the coordinates the view transform is applied to, so the clip
        // moves with the transform. Each plane is one inequality: x - left >= 0, right - x >= 0,
        // and the same for y.
        planes[0] = GfxPlane{1, 0, 0, -r.m_Left};
        planes[1] = GfxPlane{-1, 0, 0, r.m_Right};
        planes[2] = GfxPlane{0, 1, 0, -r.m_Top};
        planes[3] = GfxPlane{0, -1, 0, r.m_Bottom};
        return;
    }
    GfxMatrix inv = GfxMatrixIdentity();
    GfxMatrixInverse(st.m_View2D, &inv);
    // Takes the screen corners back through the view, so that under a rotated or skewed transform
    // the clip still follows the screen rectangle. The mapped centre serves as the inside point,
    // which keeps the planes facing inwards under a mirroring view too.
    auto map = [&inv](f32 x, f32 y) { return GfxVec3TransformCoord(GfxVector3{x, y, 0}, inv); };
    GfxVector3 lt = map(r.m_Left, r.m_Top), rt = map(r.m_Right, r.m_Top);
    GfxVector3 lb = map(r.m_Left, r.m_Bottom), rb = map(r.m_Right, r.m_Bottom);
    GfxVector3 centre = map((r.m_Left + r.m_Right) / 2, (r.m_Top + r.m_Bottom) / 2);
    planes[0] = EdgePlane(lt, lb, centre);
    planes[1] = EdgePlane(rt, rb, centre);
    planes[2] = EdgePlane(lt, rt, centre);
    planes[3] = EdgePlane(lb, rb, centre);
}

void Build3DPlanes(GfxPlane planes[4]) {
    GraphicsState& st = GetState();
    const ClipRect& r = st.m_ClipRect;
    GfxViewport vp;
    // The device is used without a test; UpdateClipPlanes has returned earlier when there is none.
    st.m_Device->GetViewport(&vp);
    GfxMatrix identity = GfxMatrixIdentity();
    auto unproject = [&](f32 x, f32 y) {
        return GfxVec3Unproject(GfxVector3{x, y, vp.m_MinZ}, vp, st.m_Projection3D, st.m_View3D, identity);
    };
    // Bottom left, top left, top right, bottom right: the clockwise order PlanesThroughEye needs
    // for its normals to point inwards.
    const GfxVector3 p[4] = {unproject(r.m_Left, r.m_Bottom), unproject(r.m_Left, r.m_Top),
                             unproject(r.m_Right, r.m_Top), unproject(r.m_Right, r.m_Bottom)};
    PlanesThroughEye(st.m_Eye, p, planes);
}

void LoadPlanes(const GfxPlane planes[4]) {
    GfxDevice* d = GetState().m_Device;
    // A bit mask, one bit per plane: 15 turns on planes 0 to 3, the four loaded below.
    d->SetRenderState(kGfxRsClipPlaneEnable, 15);
    for (u32 i = 0; i < 4; ++i) {
        const float p[4] = {planes[i].a, planes[i].b, planes[i].c, planes[i].d};
        d->SetClipPlane(i, p);
    }
}

}  // namespace

GfxMatrix GetTransform() { return Is3D() ? GetState().m_World3D : GetState().m_View2D; }

void SetTransform(const GfxMatrix& m) {
    if (Is3D()) {
        GraphicsState& st = GetState();
        GfxVector3 eye = st.m_Eye, target = st.m_Target, up = st.m_Up;
        // The 2D transform and the 3D camera share the device's view slot. Setting the camera
        // again replaces a 2D matrix left there, which would otherwise distort the 3D scene.
        SetView3D(eye, target, up);
    }
    Apply(m);
}

void ResetTransform() { Apply(GfxMatrixIdentity()); }

void MultiplyTransform(const GfxMatrix& m) { Premultiply(m); }

void TranslateTransform(f32 x, f32 y) { Premultiply(GfxMatrixTranslation(x, y, 0)); }

void ScaleTransform(f32 sx, f32 sy) { Premultiply(GfxMatrixScaling(sx, sy, 1)); }

void RotateTransform(f32 cx, f32 cy, f32 angle) {
    // Moves the pivot to the origin, turns, and moves it back. The angle is negated because y
    // points down: about (100, 50) with a quarter turn, (110, 50) becomes (10, 0), then (0, -10),
    // and ends at (100, 40), above the pivot.
    GfxMatrix m = GfxMatrixMultiply(GfxMatrixMultiply(GfxMatrixTranslation(-cx, -cy, 0), GfxMatrixRotationZ(-angle)),
                                    GfxMatrixTranslation(cx, cy, 0));
    Premultiply(m);
}

void SkewTransform(f32 angle) {
    GfxMatrix m = GfxMatrixIdentity();
    m.m[1][0] = std::tan(angle);
    Premultiply(m);
}

void SkewTransformY(f32 angle) {
    GfxMatrix m = GfxMatrixIdentity();
    m.m[0][1] = std::tan(angle);
    Premultiply(m);
}

// The fourth column makes w vary along x, and the divide by w does the narrowing. With squeezeEnd,
// k = 0.5, length = 200 and width = 100, w is 1 at x = 0 and 2 at x = 200, where y 0 and 100 land
// on 25 and 75 while x stays 200. Without squeezeEnd the start is narrowed and the end keeps its
// size. Neither k nor length may be 0.
void TaperTransform(f32 k, f32 length, f32 width, bool squeezeEnd) {
    GfxMatrix m = GfxMatrixIdentity();
    if (squeezeEnd) {
        m.m[0][0] = 1.0f / k;
        m.m[0][3] = (1.0f - k) / (k * length);
        m.m[0][1] = 0.5f * width * m.m[0][3];
    } else {
        m.m[0][0] = k;
        m.m[1][1] = k;
        m.m[0][3] = (k - 1.0f) / length;
        m.m[0][1] = 0.5f * width * m.m[0][3];
        m.m[3][1] = 0.5f * width * (1.0f - k);
    }
    Premultiply(m);
}

void TranslateTransform3D(f32 x, f32 y, f32 z) {
    GraphicsState& st = GetState();
    FlushBatch(false);
    // Changes the world matrix in whatever render mode is set, unlike the 2D helpers, which go
    // through Apply.
    st.m_World3D = GfxMatrixMultiply(GfxMatrixTranslation(x, y, z), st.m_World3D);
    if (st.m_Device) st.m_Device->SetTransform(kGfxTransformWorld, st.m_World3D);
}

void ScaleTransform3D(f32 sx, f32 sy, f32 sz) {
    GraphicsState& st = GetState();
    FlushBatch(false);
    st.m_World3D = GfxMatrixMultiply(GfxMatrixScaling(sx, sy, sz), st.m_World3D);
    if (st.m_Device) st.m_Device->SetTransform(kGfxTransformWorld, st.m_World3D);
}

void SetScreenProjection(const ScreenRect& rect, f32 offset) {
    GraphicsState& st = GetState();
    st.m_ScreenProjectionRect = rect;
    f32 w = f32(rect.m_Right - rect.m_Left), h = f32(rect.m_Bottom - rect.m_Top);
    f32 left = f32(rect.m_Left), top = f32(rect.m_Top);
    FlushBatch(false);
    // Flips y, shifts by the offset, then maps the rectangle to the clip cube. For 800 by 600 at
    // the origin and offset 0, (0, 0) lands on (-1, 1) and (800, 600) on (1, -1). A positive
    // offset moves the picture left and up.
    st.m_Projection2D =
        GfxMatrixMultiply(GfxMatrixMultiply(GfxMatrixScaling(1, -1, 1), GfxMatrixTranslation(-offset, offset, 0)),
                          GfxMatrixOrthoOffCenterLH(left, left + w, -top - h, -top, 0, 1));
    if (st.m_Device) st.m_Device->SetTransform(kGfxTransformProjection, st.m_Projection2D);
}

ScreenRect GetScreenProjection() { return GetState().m_ScreenProjectionRect; }

void SetProjection3D(const Camera3D& camera) {
    GraphicsState& st = GetState();
    FlushBatch(false);
    st.m_Camera = camera;
    if (camera.m_Orthographic) {
        st.m_Projection3D = GfxMatrixOrthoLH(camera.m_OrthoWidth, camera.m_OrthoHeight, camera.m_Near, camera.m_Far);
    } else {
        GfxMatrix m;
        // The cotangent of half the vertical angle. The depth terms map the near plane to 0 and
        // the far plane to 1: near 1 and far 101 give 1.01 and -1.01, so z = 101 yields 101 / 101.
        // The angle, the aspect and far - near must not be 0.
        f32 ys = std::cos(camera.m_FovY / 2) / std::sin(camera.m_FovY / 2);
        m.m[0][0] = ys / camera.m_Aspect;
        m.m[1][1] = ys;
        m.m[2][2] = camera.m_Far / (camera.m_Far - camera.m_Near);
        m.m[2][3] = 1;
        m.m[3][2] = -camera.m_Near * m.m[2][2];
        st.m_Projection3D = m;
    }
    if (st.m_Device) st.m_Device->SetTransform(kGfxTransformProjection, st.m_Projection3D);
}

void SetView3D(const GfxVector3& eye, const GfxVector3& target, const GfxVector3& up) {
    GraphicsState& st = GetState();
    FlushBatch(false);
    st.m_Eye = eye;
    st.m_Target = target;
    st.m_Up = up;
    st.m_View3D = GfxMatrixLookAtLH(eye, target, up);
    if (st.m_Device) st.m_Device->SetTransform(kGfxTransformView, st.m_View3D);
}

Point2D_f32 ProjectToScreen(const GfxVector3& p) {
    GraphicsState& st = GetState();
    GfxViewport device;
    if (st.m_Device) st.m_Device->GetViewport(&device);
    const InitSettings& s = GetSettings();
    // Scales the viewport from window pixels to logical units: a logical width of 800 in a 1600
    // pixel window gives 0.5. A window size of 0 leaves the scale at 1 rather than dividing by it.
    f32 sx = s.m_WindowWidth ? f32(LogicalWidth()) / f32(s.m_WindowWidth) : 1.0f;
    f32 sy = s.m_WindowHeight ? f32(LogicalHeight()) / f32(s.m_WindowHeight) : 1.0f;
    const ScreenRect& r = st.m_ScreenViewport;
    GfxViewport vp{u32(f32(r.m_Left) * sx), u32(f32(r.m_Top) * sy), u32(f32(r.m_Right - r.m_Left) * sx),
                   u32(f32(r.m_Bottom - r.m_Top) * sy), device.m_MinZ, device.m_MaxZ};
    GfxVector3 out = GfxVec3Project(p, vp, st.m_Projection3D, st.m_View3D, st.m_World3D);
    return Point2D_f32(out.x, out.y);
}

bool SetClipRect(const ClipRect* rect) {
    GraphicsState& st = GetState();
    FlushBatch(false);
    st.m_ClipRect = rect ? *rect : ClipRect();
    st.m_ClipPlanesDirty = true;
    // Setting a rectangle, or clearing it with null, ends the use of custom planes.
    st.m_CustomClipPlanes = false;
    return true;
}

bool GetClipRect(ClipRect* out) {
    const GraphicsState& st = GetState();
    // On false the output is left untouched; a null output just asks whether a rectangle is set.
    if (st.m_CustomClipPlanes || ClipEmpty()) return false;
    if (out) *out = st.m_ClipRect;
    return true;
}

ClipRect IntersectClip(const ClipRect& rect, const ClipRect* other) {
    ClipRect r = rect;
    if (!other) return r;
    // The spans 0 to 10 and 20 to 30 give left 20 and right 10, so callers must expect crossed
    // edges.
    r.m_Left = std::max(r.m_Left, other->m_Left);
    r.m_Top = std::max(r.m_Top, other->m_Top);
    r.m_Right = std::min(r.m_Right, other->m_Right);
    r.m_Bottom = std::min(r.m_Bottom, other->m_Bottom);
    return r;
}

bool SetClipInScreenSpace(bool screenSpace) {
    GraphicsState& st = GetState();
    if (screenSpace == st.m_ClipInScreenSpace) return true;
    FlushBatch(false);
    st.m_ClipInScreenSpace = screenSpace;
    if (!ClipEmpty()) st.m_ClipPlanesDirty = true;
    return true;
}

bool IsClipInScreenSpace() { return GetState().m_ClipInScreenSpace; }

void SetClipPlanes(const GfxPlane planes[4]) {
    GraphicsState& st = GetState();
    FlushBatch(false);
    // The 3D modes load these planes as given, even with no rectangle set; the 2D modes go by the
    // rectangle alone.
    st.m_CustomClipPlanes = true;
    st.m_ClipPlanesDirty = true;
    for (int i = 0; i < 4; ++i) st.m_ClipPlanes[i] = planes[i];
}

void PlanesThroughEye(const GfxVector3& eye, const GfxVector3 corners[4], GfxPlane planes[4]) {
    for (int k = 0; k < 4; ++k) {
        // The cross product of two corner directions is normal to the plane they span with the
        // eye. With the eye at the origin, (-1, 1, 1) x (-1, -1, 1) = (2, 0, 2), which faces the
        // view axis. The modulo closes the quad: plane 3 joins corners 3 and 0.
        const GfxVector3 n = GfxVec3Cross(GfxVec3Subtract(corners[(k + 1) % 4], eye), GfxVec3Subtract(corners[k], eye));
        planes[k] = GfxPlaneNormalize(GfxPlane{n.x, n.y, n.z, -GfxVec3Dot(n, eye)});
    }
}

void UpdateClipPlanes() {
    GraphicsState& st = GetState();
    GfxDevice* d = st.m_Device;
    if (!d) return;
    // Done ahead of the dirty test, so the scissor test is turned off on every call that has a
    // device.
    d->SetRenderState(kGfxRsScissorTestEnable, 0);
    if (!st.m_ClipPlanesDirty) return;
    u32 mode = st.m_RenderMode;
    if (mode == kRenderMode2D || mode == kRenderModeEffect2D) {
        if (ClipEmpty()) {
            d->SetRenderState(kGfxRsClipPlaneEnable, 0);
        } else {
            Build2DPlanes(st.m_ClipPlanes);
            LoadPlanes(st.m_ClipPlanes);
        }
    } else if (Is3D()) {
        if (ClipEmpty() && !st.m_CustomClipPlanes) {
            d->SetRenderState(kGfxRsClipPlaneEnable, 0);
        } else {
            if (!st.m_CustomClipPlanes) Build3DPlanes(st.m_ClipPlanes);
            LoadPlanes(st.m_ClipPlanes);
        }
    }
    st.m_ClipPlanesDirty = false;
}

}  // namespace Graphics
}  // namespace Vek
