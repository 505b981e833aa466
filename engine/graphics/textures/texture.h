#pragma once
// The engine's image resource: one device texture and the sprite table that
// cuts it into numbered rectangles. A name ending in ".tex" names a text
// descriptor listing the image files; any other name is the image itself,
// completed by the side files name + "_a" (alpha image) and name + "_ex"
// (sprite table).

#include "engine/core/files/file.h"
#include "engine/core/object/class.h"
#include "engine/core/resources/resource.h"
#include "engine/core/root/color.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/textures/sprite_entry.h"
#include "engine/graphics/textures/sprite_outline.h"

#include <vector>

struct GfxTexture;

namespace Vek {

// Called with the four vertices of a sprite quad (top-left, top-right,
// bottom-right, bottom-left) before the quad is batched; may move them.
typedef bool (*SpriteVertexHook)(BasicVertex* quad, void* user);

class Texture : public Resource, public IExportable, public IImportable {
    VEK_DECLARE_CLASS(Texture)

    explicit Texture(const VekString& name = VekString("unnamed"));
    ~Texture() override;

    // The shared placeholder "null_texture", with one reference added for
    // the caller. It has no device texture and only the default sprite.
    static Texture* GetNullTexture();
    // The placeholder is never deleted.
    void DeleteThis() override;

    // Loads the texture from the file opened by its name (again on a
    // reload: the device texture and the whole table are replaced). False
    // when no device texture could be made.
    bool Load(File* file) override;
    void Unload() override {}
    // An empty device texture with one sprite covering it (render caches).
    bool CreateEmpty(u32 width, u32 height);

    // Binary sprite table ("_ex" files): appends the stored entries, entry 0
    // excepted; writes the whole table.
    bool LoadTextureExData(File* file);
    // The sprite table alone, sized by its own header, without a device
    // texture (the file opened by the texture's name, as Load takes it).
    // False, leaving the default state, when there is no readable table.
    bool LoadSpriteTable(File* file);
    bool SaveTextureExData(File* file);
    // The device texture as a TGA image.
    bool SaveTexture(File* file);
    // XML sprite list of the editor.
    bool ExportSpriteList(File* file);
    bool ImportSpriteList(const VekString& path);

    // Formats 0 TGA image, 1 binary sprite table, 2 XML sprite list.
    u32 GetExportFormatCount() override { return 3; }
    VekString GetExportCaption(u32 format) override;
    VekString GetExportExtension(u32 format) override;
    bool Export(u32 format, const VekString& path) override;
    bool ExportToFile(u32 format, File* file);
    // Formats 0 binary sprite table (appended), 1 XML sprite list (replaces the table).
    u32 GetImportFormatCount() override { return 2; }
    VekString GetImportCaption(u32 format) override;
    VekString GetImportExtension(u32 format) override;
    bool Import(u32 format, const VekString& path) override;
    bool ImportFromFile(u32 format, File* file);

    // Sprite table. W and H below are the texture's width and height.
    // The whole image of w x h pixels: hot spot in its middle, u from 0 to w / W.
    s32 AddDefaultSprite(s32 w, s32 h);
    // The rectangle (x1, y1)-(x2, y2) in pixels; coordinates keep their order.
    s32 AddSprite(s32 x1, s32 y1, s32 x2, s32 y2, s32 hotX, s32 hotY);
    // Overwrites entry n as AddSprite fills a new one; false when n is out of range.
    bool SetSprite(u32 n, s32 x1, s32 y1, s32 x2, s32 y2, s32 hotX, s32 hotY);
    // Only the default sprite for w x h (for W x H when w x h is not positive).
    void ResetSprites(s32 w, s32 h);
    // The size sprite coordinates refer to, for a table built without a
    // device texture (tools that write the image themselves).
    void SetSpriteSpace(u32 width, u32 height) {
        m_Width = width;
        m_Height = height;
    }
    u32 GetSpriteCount() const { return u32(m_Sprites.size()); }
    const SpriteEntry* GetSprite(u32 n) const { return n < m_Sprites.size() ? &m_Sprites[n] : nullptr; }
    std::vector<SpriteEntry>& Sprites() { return m_Sprites; }

    // Drawing: (x, y) is where entry n's hot spot lands; angles in radians
    // turn clockwise on screen. The "Part" forms draw a composite entry as
    // itself, the others draw its parts. Numbers outside the table draw nothing.
    void BlitSpritePart(f32 x, f32 y, u32 n, f32 z, Color color);
    void BlitSprite(f32 x, f32 y, u32 n, f32 z, Color color);
    void DrawSpritePart(f32 x, f32 y, u32 n, f32 angle, f32 sx, f32 sy, f32 z, Color color);
    void DrawSprite(f32 x, f32 y, u32 n, f32 angle, f32 sx, f32 sy, f32 z, Color color);
    void DrawSpriteWithCallback(f32 x, f32 y, u32 n, f32 angle, f32 sx, f32 sy, f32 z, Color color,
                                SpriteVertexHook hook, void* user);
    void DrawSpritePartGradient(f32 x, f32 y, u32 n, f32 angle, f32 sx, f32 sy, f32 z, Color topLeft,
                                Color topRight, Color bottomRight, Color bottomLeft);

    // Whether (px, py) lies on entry n drawn at (x, y) with angle and scale;
    // with the pixel test only over texels whose alpha exceeds the threshold.
    bool HitTestSpritePart(u32 n, f32 angle, f32 sx, f32 sy, f32 px, f32 py, bool pixelTest, s32 threshold,
                           f32 x, f32 y);
    bool HitTestSprite(u32 n, f32 angle, f32 sx, f32 sy, f32 px, f32 py, bool pixelTest, s32 threshold, f32 x,
                       f32 y);

    // The outline of what entry n shows (FitSpriteOutline), fitted for every
    // entry from the device texture's pixels on the first call; null for a
    // composite entry, an entry changed since, a texture with mip levels
    // (a smaller level may read further) or when the pixels cannot be read.
    // For textures whose pixels stay as loaded.
    const SpriteOutline* GetSpriteOutline(u32 n);

    GfxTexture* GetDeviceTexture() const { return m_DeviceTexture; }
    u32 GetWidth() const { return m_Width; }
    u32 GetHeight() const { return m_Height; }
    s32 GetMipValue() const { return m_Mip; }

private:
    void ReleaseDeviceTexture();
    // No device texture, the default sprite for 128 x 128, size 0 x 0.
    void ResetToDefault();
    bool LoadFromDescriptor(File* file);
    bool LoadFromImage(File* file);
    // The binary sprite table with the size its header gives.
    bool LoadSizedSpriteTable(File* sprites);
    // Adopts a texture made by a loader: its extent and the default sprite.
    void TakeDeviceTexture(GfxTexture* texture, u32 imageWidth, u32 imageHeight);
    void FillEntry(SpriteEntry& e, s32 x1, s32 y1, s32 x2, s32 y2, s32 hotX, s32 hotY) const;
    // Binds the device texture and batches the quad of one plain rectangle.
    void DrawEntry(const SpriteEntry& e, f32 x, f32 y, f32 c, f32 s, bool rotated, f32 sx, f32 sy, f32 z,
                   const u32 colors[4], SpriteVertexHook hook, void* user);
    bool HitLocal(const SpriteEntry& e, f32 angle, f32 sx, f32 sy, f32 px, f32 py, f32 x, f32 y, s32& ix,
                  s32& iy) const;

    GfxTexture* m_DeviceTexture = nullptr;
    u32 m_Width = 0;
    u32 m_Height = 0;
    s32 m_Mip = 0;
    std::vector<SpriteEntry> m_Sprites;
    // The outlines and the entries they were fitted for.
    bool m_OutlinesTried = false;
    std::vector<SpriteOutline> m_Outlines;
    std::vector<bool> m_Fitted;
    std::vector<SpriteEntry> m_OutlineEntries;
};

}  // namespace Vek
