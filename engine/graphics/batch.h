#pragma once
// The one vertex batch that all drawing goes through: quads (or triangles)
// of BasicVertex written into a locked dynamic vertex buffer and drawn in one
// call when the batch is nearly full or a state changes.

#include "compat/d3d/gfx_device.h"
#include "engine/graphics/graphics_types.h"

namespace Vek {
namespace Graphics {

constexpr u32 kBatchCapacity = 1000;
// AddQuad and the primitives flush first when this many are pending.
constexpr u32 kBatchFlushAt = 999;

// Appends one quad (four vertices), flushing first when 999 are pending.
// Quads and triangles switch the batch to their kind themselves, flushing
// what is pending of the other kind.
void AddQuad(const BasicVertex* quad);
// Appends n quads in chunks that fill the batch.
void AddQuads(const BasicVertex* quads, u32 n);
void AddTriangle(const BasicVertex* triangle);
void AddTriangles(const BasicVertex* triangles, u32 n);
// 0 quads, 1 triangles; a change flushes first.
void SetPrimitiveKind(u32 kind);
// Draws the pending primitives through the current render mode; a final
// flush leaves the vertex buffer unlocked.
void FlushBatch(bool final = false);
void DrawBatch(bool final);
void DrawQuadBatch(bool final);
void DrawTriangleBatch(bool final);
void SetRenderMode(u32 mode, bool switchPrimitiveKind = true);
u32 GetRenderMode();

// While a capture runs, every primitive added widens a box in screen units
// (its vertices under the current transform; a 3D mode's primitive makes
// the box unbounded). Captures do not nest: a new one starts empty.
void BeginBoundsCapture();
// Ends the capture; false when nothing was added since it began.
bool EndBoundsCapture(ClipRect& box);

}  // namespace Graphics
}  // namespace Vek
