#pragma once
// Polygons cut out of a texture, drawn as free-form sprites and hit-tested
// by their exact shape; loaded from ".ptx" files:
//   "VPTX", u8 version 1, string texture name, u32 polygon count n (polygon 0
//   included), u32 width, u32 height, then n polygons: u16 min x, min y,
//   max x, max y, half width, half height, u32 vertex count (at most 1000),
//   vertices of s32 x, s32 y (relative to min x, min y), f32 u, f32 v.
// Polygon 0 is always the whole texture and is rebuilt on load.

#include "engine/core/resources/resource.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

namespace Vek {

class PolygonTexture : public Resource, public IExportable, public IImportable {
    VEK_DECLARE_CLASS(PolygonTexture)
    struct Vertex {
        s32 m_X = 0, m_Y = 0;
        f32 m_U = 0, m_V = 0;
    };
    struct Polygon {
        u16 m_MinX = 0, m_MinY = 0, m_MaxX = 0, m_MaxY = 0;
        u16 m_HalfWidth = 0, m_HalfHeight = 0;
        // A triangle list.
        std::vector<Vertex> m_Vertices;
    };
    static constexpr u32 kMaxVertices = 1000;

    explicit PolygonTexture(const VekString& name = VekString("unnamed")) : Resource(name) {}
    ~PolygonTexture() override;

    // The shared "null_texture" polygon texture (no texture, no polygons),
    // one reference added per call; never deleted.
    static PolygonTexture* GetNullPolygonTexture();
    void DeleteThis() override;

    bool Load(File* file) override;
    bool Save(File* file);

    // A texture of the stored size keeps the polygons; any other leaves
    // only polygon 0, made for its size. None clears the list.
    void SetTexture(Texture* texture);
    Texture* GetTexture() const { return m_Texture.Get(); }
    // Three points per triangle, in texture pixels; the new index, 0 when refused.
    s32 RegisterPolygon(const std::vector<Point2D_s32>& points);
    u32 GetPolygonCount() const { return u32(m_Polygons.size()); }
    const Polygon* GetPolygon(u32 n) const { return n < m_Polygons.size() ? &m_Polygons[n] : nullptr; }
    u32 GetWidth() const { return m_Width; }
    u32 GetHeight() const { return m_Height; }

    // Polygon n centred at (x, y), turned and scaled, as triangles of the batch.
    void DrawPolyEx(f32 x, f32 y, u32 n, f32 z, f32 angle, f32 scaleX, f32 scaleY, Color color);
    // Whether the screen point lies on polygon n drawn so; edges count as inside.
    bool IsPointInPoly(u32 n, s32 px, s32 py, f32 x, f32 y, f32 angle, f32 scaleX, f32 scaleY) const;

    u32 GetExportFormatCount() override { return 1; }
    VekString GetExportCaption(u32 format) override { return format == 0 ? "Save PolygonTexture" : VekString(); }
    VekString GetExportExtension(u32 format) override { return format == 0 ? ".ptx" : VekString(); }
    bool Export(u32 format, const VekString& path) override;
    u32 GetImportFormatCount() override { return 1; }
    VekString GetImportCaption(u32 format) override { return format == 0 ? "Open PolygonTexture" : VekString(); }
    VekString GetImportExtension(u32 format) override { return format == 0 ? ".ptx" : VekString(); }
    bool Import(u32 format, const VekString& path) override;

private:
    void RegisterWholeTexture();
    bool ReadPolygon(File* file, Polygon& p);

    RefPtr<Texture> m_Texture;
    u32 m_Width = 128;
    u32 m_Height = 128;
    std::vector<Polygon> m_Polygons;
};

}  // namespace Vek
