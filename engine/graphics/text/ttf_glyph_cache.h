#pragma once
// The glyph provider of TrueType fonts: glyphs rasterised by FreeType when
// first needed, coloured, given an optional outline and drop shadow, and
// placed in the cells of a cache texture; when every cell is taken the least
// recently used glyph gives its cell up.

#include "engine/core/root/allocator.h"
#include "engine/core/root/color.h"
#include "engine/graphics/pixel_buffer.h"
#include "engine/graphics/text/glyph_renderer.h"

#include <unordered_map>

typedef struct FT_FaceRec_* FT_Face;
struct FT_Bitmap_;

namespace Vek {

// One glyph looked up so far; it owns a cell while it sits in the recency list.
struct TTFGlyphEntry : GlyphInfo {
    s32 m_Cell = -1;
    TTFGlyphEntry* m_Prev = nullptr;
    TTFGlyphEntry* m_Next = nullptr;
};

// How glyphs are painted into their cells.
struct TTFGlyphStyle {
    Color m_Color = Color(0xFFFFFFFFu);
    Color m_OutlineColor = Color(0x80000000u);
    f32 m_AliasingPower = 1.0f;
    bool m_Outline = false;
    s32 m_ShadowX = 0;
    s32 m_ShadowY = 0;
};

class TTFFreeTypeFontGlyphProvider {
public:
    TTFFreeTypeFontGlyphProvider() = default;
    ~TTFFreeTypeFontGlyphProvider() { Reset(); }
    TTFFreeTypeFontGlyphProvider(const TTFFreeTypeFontGlyphProvider&) = delete;
    TTFFreeTypeFontGlyphProvider& operator=(const TTFFreeTypeFontGlyphProvider&) = delete;

    // The glyph of a code point, or null (space, missing or empty glyphs, no
    // face). With render set its pixels are in the cache texture; without,
    // only its metrics and sprite number are known.
    const GlyphInfo* GetGlyph(u32 code, bool render);

    // Makes the grid of cacheWidth x cacheHeight pixels over the open face
    // and empties the cell buffer; false when the buffer cannot be had. The
    // cache texture is emptied as the first glyph is painted into it: a font
    // that draws nothing costs no pixels.
    bool SetGrid(s32 cacheWidth, s32 cacheHeight);
    // Returns every entry, closes the face (unless the library is gone and
    // closed it already) and frees the cell buffer.
    void Reset();

    // The cell size the face's bounding box needs with the style's shadow and outline.
    void ComputeCellSize();
    // Pixels of a cell before a glyph is painted into it.
    u32 Background() const;

    u32 GetCellCount() const { return m_Columns * m_Rows; }
    u32 GetFreeCells() const { return m_FreeCells; }
    const TTFGlyphEntry* GetLeastRecent() const { return m_Tail; }
    const TTFGlyphEntry* GetMostRecent() const { return m_Head; }
    const PixelBuffer& GetCellBuffer() const { return m_CellBuffer; }

    FT_Face m_Face = nullptr;
    // The font's glyph texture; the font holds the reference.
    Texture* m_Texture = nullptr;
    TTFGlyphStyle m_Style;
    u16 m_CellWidth = 0;
    u16 m_CellHeight = 0;
    u32 m_Columns = 0;
    u32 m_Rows = 0;

private:
    void Unlink(TTFGlyphEntry* e);
    void PushFront(TTFGlyphEntry* e);
    bool TakeCell(TTFGlyphEntry* e);
    // Paints the rendered bitmap into the cell buffer and uploads the cell.
    void PaintCell(TTFGlyphEntry* e, const FT_Bitmap_& bitmap);

    u32 m_FreeCells = 0;
    s32 m_CacheWidth = 0;
    s32 m_CacheHeight = 0;
    bool m_CacheEmptied = false;
    PixelBuffer m_CellBuffer;
    std::unordered_map<u32, TTFGlyphEntry*> m_Glyphs;
    TTFGlyphEntry* m_Head = nullptr;
    TTFGlyphEntry* m_Tail = nullptr;
    Allocator<TTFGlyphEntry, 128> m_Pool;
};

extern template class GlyphRendererFontHelper<TTFFreeTypeFontGlyphProvider>;

}  // namespace Vek
