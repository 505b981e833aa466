/*
 * Gathers vertices in a locked vertex buffer and draws them in batches, so that many small
 * primitives cost one draw call. The adding functions widen the running bounds capture, switch the
 * batch to their primitive kind and copy into the locked memory. FlushBatch prepares the device or
 * the effect for the current render mode, then goes through DrawBatch to DrawPending, which
 * unlocks, draws and locks again. The lock pointer, pending count, primitive kind and mode are
 * shared through GetState(), so pending primitives must be flushed before any state they depend on
 * changes.
 */
#include "engine/graphics/batch.h"

#include "engine/core/root/log.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vek {
namespace Graphics {

namespace {

constexpr u32 kBasicFvf = kGfxFvfXyz | kGfxFvfDiffuse | kGfxFvfTex1;

// m_Any tells an empty capture from one whose box happens to be all zeros; m_Box means nothing
// until it is set.
struct BoundsCapture {
    bool m_On = false, m_Any = false;
    ClipRect m_Box;
};

BoundsCapture& Capture() {
    static BoundsCapture capture;
    return capture;
}

// The box on the screen that the primitive's vertices reach; a 3D mode's
// primitive reaches anywhere.
ClipRect PrimitiveBox(const BasicVertex* v, u32 count) {
    // The test relies on the 3D modes forming one unbroken range. The box is huge but finite, so
    // it still works with min and max.
    if (GetRenderMode() >= kRenderMode3D && GetRenderMode() <= kRenderModeEffect3D)
        return {-1e30f, -1e30f, 1e30f, 1e30f};
    const GfxMatrix m = GetTransform();
    ClipRect b{};
    for (u32 i = 0; i < count; ++i) {
        const GfxVector3 p = GfxVec3TransformCoord(GfxVector3{v[i].m_X, v[i].m_Y, v[i].m_Z}, m);
        // The first vertex starts the box; starting from the zeroed one would pull the screen
        // origin in. Vertices (10,20) and (30,5) give left 10, top 5, right 30, bottom 20.
        if (i == 0) {
            b = {p.x, p.y, p.x, p.y};
            continue;
        }
        b.m_Left = std::min(b.m_Left, p.x);
        b.m_Top = std::min(b.m_Top, p.y);
        b.m_Right = std::max(b.m_Right, p.x);
        b.m_Bottom = std::max(b.m_Bottom, p.y);
    }
    return b;
}

void WidenBounds(const BasicVertex* v, u32 count) {
    BoundsCapture& c = Capture();
    // Without vertices PrimitiveBox returns a zero box, which would stretch the capture to the
    // origin.
    if (count == 0 || !c.m_On) return;
    const ClipRect p = PrimitiveBox(v, count);
    ClipRect& b = c.m_Box;
    b = c.m_Any ? ClipRect{std::min(b.m_Left, p.m_Left), std::min(b.m_Top, p.m_Top), std::max(b.m_Right, p.m_Right),
                           std::max(b.m_Bottom, p.m_Bottom)}
                : p;
    c.m_Any = true;
}

// A final flush nulls the pointer but leaves the count as it was, so the count alone does not show
// that something waits to be drawn.
bool Pending() {
    const GraphicsState& st = GetState();
    return st.m_LockedVertices && st.m_PendingCount > 0;
}

void LockVertices() {
    GraphicsState& st = GetState();
    void* data = nullptr;
    // Discard hands out fresh memory, so the vertices of the draw just issued are not overwritten.
    // When the lock fails the pointer is null, and the adding functions drop their primitives
    // instead of writing.
    if (st.m_VertexBuffer && GfxSucceeded(st.m_VertexBuffer->Lock(0, 0, &data, kGfxLockDiscard)))
        st.m_LockedVertices = static_cast<BasicVertex*>(data);
    else
        st.m_LockedVertices = nullptr;
}

// The batch holds one kind at a time: quads (4 vertices) or triangles (3).
void TakeKindOf(u32 size) { SetPrimitiveKind(size == 4 ? 0 : 1); }

// Appends n primitives of `size` vertices, in chunks that fill the batch.
void AddPrimitives(const BasicVertex* src, u32 n, u32 size) {
    GraphicsState& st = GetState();
    // Bounds are taken with the transform current at this moment, and also for primitives that are
    // then dropped because the buffer is not locked.
    WidenBounds(src, n * size);
    // An empty call must not change the kind, as that would flush the other kind for nothing.
    if (n > 0) TakeKindOf(size);
    while (n > 0) {
        // Also ends the loop when a flush could not empty the batch: at full capacity the chunk
        // would be 0 and n would never shrink.
        if (!st.m_LockedVertices || st.m_PendingCount >= kBatchCapacity) return;
        // With 950 pending and n = 120, the first chunk is 50 and fills the batch to 1000; the
        // flush empties it and the second chunk takes the other 70.
        u32 chunk = std::min(n, kBatchCapacity - st.m_PendingCount);
        std::memcpy(st.m_LockedVertices + size_t(st.m_PendingCount) * size, src, size_t(chunk) * size * sizeof(BasicVertex));
        st.m_PendingCount += chunk;
        src += size_t(chunk) * size;
        n -= chunk;
        if (st.m_PendingCount >= kBatchFlushAt) FlushBatch(false);
    }
}

void AddPrimitive(const BasicVertex* src, u32 size) {
    GraphicsState& st = GetState();
    WidenBounds(src, size);
    TakeKindOf(size);
    // The flush comes before the append, so with 999 pending those are drawn and the new primitive
    // becomes the first of the next batch.
    if (st.m_PendingCount >= kBatchFlushAt) FlushBatch(false);
    // Nothing is added while the buffer is unlocked or (in no render mode) full.
    if (!st.m_LockedVertices || st.m_PendingCount >= kBatchCapacity) return;
    std::memcpy(st.m_LockedVertices + size_t(st.m_PendingCount) * size, src, size * sizeof(BasicVertex));
    ++st.m_PendingCount;
}

// The two bools say which effect parameters the technique needs uploaded. A row whose flags
// include another row's must stand before it, or the smaller row would win and the extra effect
// would be lost.
struct TechniqueRow {
    u32 m_Flags;
    const char* m_Name;
    bool m_BlurStrength, m_Saturation;
};

// The first row whose flags are all set wins.
const TechniqueRow kTechniques[] = {
    {kPostProcessHorizontalPass, "BlurX", true, false},
    {kPostProcessVerticalPass | kPostProcessSaturation, "BlurYLuminance", true, true},
    {kPostProcessVerticalPass, "BlurY", true, false},
    {kPostProcessSaturation | kPostProcessBlur, "BlurLuminance", true, true},
    {kPostProcessSaturation, "Saturation", false, true},
    {kPostProcessBlur, "Blur", true, false},
};

// The technique of the 2D effect flush for the post-process flags, with its
// parameters set; null keeps the technique set last.
const char* ChooseTechnique(u32 flags) {
    GraphicsState& st = GetState();
    if (flags == 0) return st.m_BoundTexture ? "Simple" : "SimpleNoTex";
    for (const TechniqueRow& row : kTechniques) {
        // Flags with both saturation and blur skip the pass rows and stop at "BlurLuminance",
        // before either single-flag row is tried.
        if ((flags & row.m_Flags) != row.m_Flags) continue;
        if (row.m_BlurStrength) st.m_Effect->SetFloat("BlurStrength", st.m_BlurStrength / 1.5f);
        if (row.m_Saturation) st.m_Effect->SetFloat("Saturation", st.m_Saturation);
        return row.m_Name;
    }
    return nullptr;
}

// Runs the passes of the effect's current technique.
void DrawEffectPasses(bool final, bool drawOnlyPending) {
    GfxEffect* e = GetState().m_Effect;
    u32 passes = 0;
    // With this flag the effect does not restore the device states it changes, so they stay in
    // force after End.
    if (GfxFailed(e->Begin(&passes, kGfxEffectDoNotSaveState))) return;
    for (u32 p = 0; p < passes; ++p) {
        e->BeginPass(p);
        // The first draw either resets the count or, when final, gives up the lock, so with
        // drawOnlyPending the later passes draw nothing.
        if (!drawOnlyPending || Pending()) DrawBatch(final);
        e->EndPass();
    }
    e->End();
}

// Draws the pending quads (indexed) or triangles; unless final the buffer
// is locked again for the next primitives.
void DrawPending(bool final, bool quads) {
    GraphicsState& st = GetState();
    if (st.m_PendingCount > 0) {
        // The buffer has to be unlocked before the device may draw from it.
        st.m_VertexBuffer->Unlock();
        st.m_LockedVertices = nullptr;
        if (quads) {
            st.m_Device->SetIndices(st.m_IndexBuffer);
            // Each quad has 4 vertices and 2 triangles, so the index buffer must list 6 indices
            // per quad: 10 pending quads draw 40 vertices as 20 triangles.
            st.m_Device->DrawIndexedPrimitive(kGfxTriangleList, 0, 0, st.m_PendingCount * 4, 0, st.m_PendingCount * 2);
        } else {
            st.m_Device->SetIndices(nullptr);
            st.m_Device->DrawPrimitive(kGfxTriangleList, 0, st.m_PendingCount);
        }
        if (!final) {
            LockVertices();
            st.m_PendingCount = 0;
        }
    } else if (final && st.m_LockedVertices) {
        // A final flush promises an unlocked buffer even when there was nothing to draw.
        st.m_VertexBuffer->Unlock();
        st.m_LockedVertices = nullptr;
    }
}

}  // namespace

void AddQuad(const BasicVertex* quad) { AddPrimitive(quad, 4); }
void AddQuads(const BasicVertex* quads, u32 n) { AddPrimitives(quads, n, 4); }
void AddTriangle(const BasicVertex* triangle) { AddPrimitive(triangle, 3); }
void AddTriangles(const BasicVertex* triangles, u32 n) { AddPrimitives(triangles, n, 3); }

void SetPrimitiveKind(u32 kind) {
    GraphicsState& st = GetState();
    if (kind == st.m_PrimitiveKind) return;
    // Must run before m_PrimitiveKind changes, since DrawBatch uses that field to decide how the
    // pending vertices are read.
    FlushBatch(false);
    // Without a render mode nothing could be drawn: what is pending would be
    // read as the other kind, so it goes.
    if (st.m_LockedVertices) st.m_PendingCount = 0;
    st.m_PrimitiveKind = kind;
}

void FlushBatch(bool final) {
    GraphicsState& st = GetState();
    // Remembered before drawing, because a draw changes what Pending() returns and the last line
    // of this function still needs the old answer.
    bool pending = Pending();
    switch (st.m_RenderMode) {
        case kRenderMode2D:
            if (pending) DrawBatch(final);
            break;
        case kRenderModeEffect2D:
            if (pending && st.m_Effect) {
                GfxEffect* e = st.m_Effect;
                e->SetTexture("Tex01", st.m_BoundTexture);
                e->SetMatrix("MatViewProj", GfxMatrixMultiply(st.m_View2D, st.m_Projection2D));
                GfxSurfaceDesc desc;
                // Without a texture the two size parameters keep their previous values; the
                // technique chosen then may be the untextured one.
                if (st.m_BoundTexture && GfxSucceeded(st.m_BoundTexture->GetLevelDesc(0, &desc))) {
                    e->SetFloat("TexResX", f32(desc.m_Width));
                    e->SetFloat("TexResY", f32(desc.m_Height));
                }
                if (const char* technique = ChooseTechnique(st.m_PostProcessFlags)) e->SetTechnique(technique);
                DrawEffectPasses(final, false);
            }
            break;
        case kRenderMode3D:
            // The shaders are cleared even when nothing is pending, so a flush in this mode always
            // leaves the fixed pipeline selected.
            st.m_Device->ClearVertexShader();
            st.m_Device->ClearPixelShader();
            if (pending) {
                st.m_Device->SetTransform(kGfxTransformWorld, st.m_World3D);
                DrawBatch(final);
            }
            break;
        case kRenderModeEffect3D:
            if (pending && st.m_Effect) {
                GfxEffect* e = st.m_Effect;
                st.m_Device->SetRenderState(kGfxRsClipPlaneEnable, 0);
                // Vectors are rows here, so the matrices multiply in the order they apply: world,
                // view, projection.
                e->SetMatrix("matWorldViewProj3D",
                             GfxMatrixMultiply(GfxMatrixMultiply(st.m_World3D, st.m_View3D), st.m_Projection3D));
                e->SetMatrix("matTextureTransform3D", st.m_TextureTransform3D);
                st.m_Device->SetFvf(kBasicFvf);
                e->SetTexture("Tex01", st.m_BoundTexture);
                e->SetTechnique(st.m_BoundTexture ? "Shader3D" : "Shader3DNoTex");
                DrawEffectPasses(final, true);
            }
            break;
        default:
            break;
    }
    // DrawBatch updates the clip planes before drawing; when there was nothing to draw, a final
    // flush has to do it here.
    if (!pending && final && st.m_ClipPlanesDirty) UpdateClipPlanes();
}

void DrawBatch(bool final) {
    UpdateClipPlanes();
    if (GetState().m_PrimitiveKind == 0) DrawQuadBatch(final);
    else DrawTriangleBatch(final);
}

void DrawQuadBatch(bool final) { DrawPending(final, true); }

void DrawTriangleBatch(bool final) { DrawPending(final, false); }

u32 GetRenderMode() { return GetState().m_RenderMode; }

void BeginBoundsCapture() { Capture() = BoundsCapture{true, false, {}}; }

// Ends the capture in every case; box is written only when the result is true.
bool EndBoundsCapture(ClipRect& box) {
    BoundsCapture& c = Capture();
    const bool any = c.m_On && c.m_Any;
    if (any) box = c.m_Box;
    c = BoundsCapture{};
    return any;
}

void SetRenderMode(u32 mode, bool switchPrimitiveKind) {
    GraphicsState& st = GetState();
    if (mode == st.m_RenderMode) return;
    // Flushed while m_RenderMode still holds the old mode, so the pending primitives are drawn
    // with the state they were added under.
    FlushBatch(false);
    st.m_ClipPlanesDirty = true;
    // A mode outside the range is only recorded: FlushBatch then matches no case and draws
    // nothing.
    if (mode < kRenderMode2D || mode > kRenderModeEffect3D) {
        st.m_RenderMode = mode;
        return;
    }
    if (!st.m_Device) return;
    GfxDevice* d = st.m_Device;
    if (mode == kRenderModeEffect3D && !st.m_Effect) {
        Log(kLogWarning, "Render in 3D with shaders selected but no effect, switching to fixed");
        mode = kRenderMode3D;
    }
    if (mode == kRenderMode2D || mode == kRenderModeEffect2D) {
        // Set directly rather than through SetPrimitiveKind, as the flush above has already run
        // and the count is reset below.
        if (switchPrimitiveKind) st.m_PrimitiveKind = 0;
        d->SetTransform(kGfxTransformProjection, st.m_Projection2D);
        SetScreenProjection(ScreenRect{0, 0, LogicalWidth(), LogicalHeight()}, 0.5f);
        d->SetTransform(kGfxTransformWorld, GfxMatrixIdentity());
        d->SetTransform(kGfxTransformView, st.m_View2D);
        if (mode == kRenderMode2D) {
            d->ClearVertexShader();
            d->ClearPixelShader();
        } else if (!st.m_Effect) {
            Log(kLogWarning, "DX9: Shader not loaded, cannot switch to shader based rendering!");
            return;
        }
        d->SetFvf(kBasicFvf);
        d->SetIndices(st.m_IndexBuffer);
    } else {
        if (switchPrimitiveKind) st.m_PrimitiveKind = 1;
        if (mode == kRenderMode3D) {
            d->SetTransform(kGfxTransformWorld, st.m_World3D);
            d->SetTransform(kGfxTransformView, st.m_View3D);
            d->SetTransform(kGfxTransformProjection, st.m_Projection3D);
        } else {
            d->SetTransform(kGfxTransformWorld, GfxMatrixIdentity());
            d->SetTransform(kGfxTransformView, GfxMatrixIdentity());
            d->SetTransform(kGfxTransformProjection, GfxMatrixIdentity());
        }
        d->SetTransform(kGfxTransformWorld, st.m_World3D);
        Camera3D camera = st.m_Camera;
        SetProjection3D(camera);
        GfxVector3 eye = st.m_Eye, target = st.m_Target, up = st.m_Up;
        SetView3D(eye, target, up);
        d->SetFvf(kBasicFvf);
        d->SetIndices(nullptr);
    }
    d->SetFvf(kBasicFvf);
    d->SetStreamSource(0, st.m_VertexBuffer, 0, sizeof(BasicVertex));
    // A final flush may have left the buffer unlocked; entering a drawing mode is what makes
    // adding possible again.
    if (!st.m_LockedVertices) LockVertices();
    // Clears a count left by a final flush or gathered while no mode could draw it.
    st.m_PendingCount = 0;
    st.m_RenderMode = mode;
}

}  // namespace Graphics
}  // namespace Vek
