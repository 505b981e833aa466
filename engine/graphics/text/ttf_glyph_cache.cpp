/*
 * Renders glyphs with FreeType on demand and keeps recently used ones in equal cells of one
 * texture. GetGlyph finds or creates the entry of a character, TakeCell gives it a cell, and
 * PaintCell composes the glyph with its outline and shadow in a cell-sized buffer, copies that to
 * the texture and updates the entry's sprite. The map keeps the entries until Reset, while the
 * linked list holds those with a cell, last used first; when the free cells run out, the tail's
 * cell is reused. SetGrid has to run after the cell size is known and before the first glyph is
 * drawn.
 */
#include "engine/graphics/text/ttf_glyph_cache.h"

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/text/vek_freetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vek {

namespace {

// What the cache texture holds where no glyph was painted.
constexpr u32 kEmptyTexel = 0x00FFFFFFu;

constexpr u32 kSpace = 32;
constexpr u32 kMaxSprites = 0xFFFF;

// Coverage 0..255 of a rendered bitmap, rows from the top.
class Coverage {
public:
    explicit Coverage(const FT_Bitmap& b) : m_B(b) {}
    s32 Width() const { return s32(m_B.width); }
    s32 Rows() const { return s32(m_B.rows); }
    bool Mono() const { return m_B.pixel_mode == FT_PIXEL_MODE_MONO; }
    bool Grey() const { return m_B.pixel_mode == FT_PIXEL_MODE_GRAY; }
    u32 At(s32 row, s32 col) const {
        const s32 pitch = m_B.pitch;
        // With a negative pitch the bottom row comes first in memory: row 0 of 10 is then 9
        // strides in.
        const u8* line = pitch >= 0 ? m_B.buffer + size_t(row) * size_t(pitch)
                                    : m_B.buffer + size_t(Rows() - 1 - row) * size_t(-pitch);
        // One bit per pixel, highest bit leftmost: column 10 is in byte 1, shifted right by 5.
        if (Mono()) return (line[col >> 3] >> (7 - (col & 7))) & 1 ? 255u : 0u;
        return line[col];
    }
    // Largest coverage around (row, col), coordinates clamped into the bitmap.
    u32 Around(s32 row, s32 col) const {
        // Positions one pixel outside the bitmap are allowed and see its edge: (-1, -1) reads
        // pixel (0, 0) alone. The bitmap must not be empty, or the clamp range would be reversed.
        u32 k = 0;
        for (s32 i = row - 1; i <= row + 1; ++i)
            for (s32 j = col - 1; j <= col + 1; ++j)
                k = std::max(k, At(std::clamp(i, 0, Rows() - 1), std::clamp(j, 0, Width() - 1)));
        return k;
    }

private:
    const FT_Bitmap& m_B;
};

// Writes into the cell buffer only inside it: a cell too small for a glyph
// loses the glyph's overhang instead of memory next to the buffer.
class CellPixels {
public:
    explicit CellPixels(PixelBuffer& b) : m_B(b) {}
    u32* At(s32 x, s32 y) {
        if (x < 0 || y < 0 || u32(x) >= m_B.m_Width || u32(y) >= m_B.m_Height) return nullptr;
        return &m_B.m_Pixels[size_t(y) * m_B.m_Width + size_t(x)];
    }
    // Puts the colour behind the pixel with weight coverage / 255 of what
    // the pixel leaves uncovered.
    void BlendBehind(s32 x, s32 y, Color behind, u32 coverage) {
        u32* p = At(x, y);
        if (!p || coverage == 0) return;
        Color pixel(*p);
        // An opaque pixel gives weight 0 and stays as it is. Pixel alpha 51 with full coverage
        // gives 0.8, so an opaque colour behind raises the alpha to 255 * 0.8 + 51 * 0.2, cut to
        // 214.
        const f32 w = (1.0f - f32(pixel.A()) / 255.0f) * f32(coverage) / 255.0f;
        auto mix = [w](u8 o, u8 v) { return u8(f32(o) * w + f32(v) * (1.0f - w)); };
        *p = Color(mix(behind.R(), pixel.R()), mix(behind.G(), pixel.G()), mix(behind.B(), pixel.B()),
                   mix(behind.A(), pixel.A()))
                 .m_Value;
    }

private:
    PixelBuffer& m_B;
};

}  // namespace

void TTFFreeTypeFontGlyphProvider::Reset() {
    // Listed entries are in the map as well, so deleting through the map frees them too. Cell size
    // and style are kept for the next build.
    for (auto& entry : m_Glyphs) m_Pool.Delete(entry.second);
    m_Glyphs.clear();
    m_Head = m_Tail = nullptr;
    m_CellBuffer = PixelBuffer();
    // Shutting the library down closed its faces already.
    if (m_Face && VekFreeType::GetIfExists()) FT_Done_Face(m_Face);
    m_Face = nullptr;
    m_Texture = nullptr;
    m_Columns = m_Rows = m_FreeCells = 0;
}

u32 TTFFreeTypeFontGlyphProvider::Background() const {
    // Alpha is 0 here, but the colour matters: BlendBehind mixes it into partly covered pixels, so
    // with the outline colour as background a faint edge pixel keeps that colour and just its
    // alpha drops.
    const bool decorated = m_Style.m_Outline || m_Style.m_ShadowX != 0 || m_Style.m_ShadowY != 0;
    return (decorated ? m_Style.m_OutlineColor : m_Style.m_Color).m_Value & 0x00FFFFFFu;
}

void TTFFreeTypeFontGlyphProvider::ComputeCellSize() {
    if (!m_Face) return;
    const FT_BBox& box = m_Face->bbox;
    // The box is in font units; the scale turns it into 1/64 pixels. A box that scales to 2048
    // gives 32 pixels, plus 1 for the fraction cut off; an outline with no shadow then adds 2,
    // making 35.
    s32 w = s32(FT_MulFix(std::labs(box.xMax - box.xMin), m_Face->size->metrics.x_scale) / 64) + 1;
    s32 h = s32(FT_MulFix(std::labs(box.yMax - box.yMin), m_Face->size->metrics.y_scale) / 64) + 1;
    w += std::abs(m_Style.m_ShadowX);
    h += std::abs(m_Style.m_ShadowY);
    if (m_Style.m_Outline) {
        // One pixel on each side, of which a shadow offset gives one already.
        w += m_Style.m_ShadowX == 0 ? 2 : 1;
        h += m_Style.m_ShadowY == 0 ? 2 : 1;
    }
    m_CellWidth = u16(std::clamp(w, 1, 0xFFFF));
    m_CellHeight = u16(std::clamp(h, 1, 0xFFFF));
}

bool TTFFreeTypeFontGlyphProvider::SetGrid(s32 cacheWidth, s32 cacheHeight) {
    Root* root = Root::Get();
    // The cell's buffer is never larger than the cache texture it is copied to.
    if (m_CellWidth > cacheWidth || m_CellHeight > cacheHeight) {
        root->Log(kLogError, "TTFFreeTypeFont: Cell size %d x %d does not fit the cache texture of %d x %d",
                  s32(m_CellWidth), s32(m_CellHeight), cacheWidth, cacheHeight);
        return false;
    }
    m_CacheWidth = cacheWidth;
    m_CacheHeight = cacheHeight;
    m_CacheEmptied = false;
    // Leftover pixels at the right and bottom stay unused: a 512 x 512 texture with 33 x 40 cells
    // has 15 x 12 = 180 cells.
    m_Columns = m_CellWidth ? u32(cacheWidth) / m_CellWidth : 0;
    m_Rows = m_CellHeight ? u32(cacheHeight) / m_CellHeight : 0;
    m_FreeCells = m_Columns * m_Rows;
    root->Log(kLogInfo, "Grid cell size = %d x %d", s32(m_CellWidth), s32(m_CellHeight));
    root->Log(kLogInfo, "Grid size = %d x %d (%d slots)", s32(m_Columns), s32(m_Rows), s32(m_FreeCells));
    m_CellBuffer = PixelBuffer(m_CellWidth, m_CellHeight);
    if (m_CellBuffer.Empty())
        return LogFailure(kLogError, "TTFFreeTypeFont: Cell size %d x %d cannot be allocated", s32(m_CellWidth),
                          s32(m_CellHeight));
    m_CellBuffer.Fill(Background());
    return true;
}

// The entry must be in the list: an unlisted one has no neighbours, so both list ends would be
// overwritten with null.
void TTFFreeTypeFontGlyphProvider::Unlink(TTFGlyphEntry* e) {
    (e->m_Prev ? e->m_Prev->m_Next : m_Head) = e->m_Next;
    (e->m_Next ? e->m_Next->m_Prev : m_Tail) = e->m_Prev;
    e->m_Prev = e->m_Next = nullptr;
}

void TTFFreeTypeFontGlyphProvider::PushFront(TTFGlyphEntry* e) {
    e->m_Prev = nullptr;
    e->m_Next = m_Head;
    (m_Head ? m_Head->m_Prev : m_Tail) = e;
    m_Head = e;
}

bool TTFFreeTypeFontGlyphProvider::TakeCell(TTFGlyphEntry* e) {
    if (m_FreeCells > 0) {
        e->m_Cell = s32(m_Columns * m_Rows - m_FreeCells);
        --m_FreeCells;
        PushFront(e);
    } else if (TTFGlyphEntry* lru = m_Tail) {
        if (lru != e) {
            e->m_Cell = lru->m_Cell;
            // The loser keeps its entry with metrics and sprite number, so it can still be
            // measured and gets the same sprite back when painted again.
            lru->m_Cell = -1;
            Unlink(lru);
            PushFront(e);
        } else {
            Unlink(e);
            PushFront(e);
        }
    }
    return e->m_Cell >= 0;
}

const GlyphInfo* TTFFreeTypeFontGlyphProvider::GetGlyph(u32 code, bool render) {
    if (code == kSpace || !m_Face || !m_Texture) return nullptr;
    TTFGlyphEntry* e = nullptr;
    auto it = m_Glyphs.find(code);
    if (it != m_Glyphs.end()) {
        e = it->second;
        if (e->m_Cell >= 0) {
            if (e != m_Head) {
                Unlink(e);
                PushFront(e);
            }
            return e;
        }
        // Without a cell the record is good for measuring only: its sprite rectangle may now cover
        // another glyph's cell.
        if (!render) return e;
    }
    // A character the face lacks loads as the face's missing-glyph box.
    if (FT_Load_Char(m_Face, code, FT_LOAD_RENDER) != 0) return nullptr;
    // The slot belongs to the face and is overwritten by the next load, so the bitmap has to be
    // painted before then.
    const FT_GlyphSlot slot = m_Face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (!bitmap.buffer) return nullptr;
    if (!e) {
        e = m_Pool.New();
        e->m_Sprite = 0;
        e->m_OffsetX = s16(slot->bitmap_left);
        // FreeType counts bitmap_top upwards from the baseline, hence the sign. The advance is in
        // 1/64 pixels, so 640 becomes 10. Outline and shadow are left out of these values; the
        // sprite's hot spot accounts for them.
        e->m_OffsetY = s16(-slot->bitmap_top);
        e->m_Advance = s16(slot->advance.x / 64);
        m_Glyphs.emplace(code, e);
    }
    if (e->m_Sprite == 0) {
        // Sprite numbers are 16 bits; a table that full takes no more glyphs.
        if (m_Texture->GetSpriteCount() >= kMaxSprites) return nullptr;
        e->m_Sprite = u16(m_Texture->AddSprite(0, 0, s32(bitmap.width), s32(bitmap.rows), 0, 0));
    }
    for (TTFGlyphEntry* w = m_Head; w; w = w->m_Next)
        if (w->m_Cell < 0) Root::Get()->Log(kLogError, "Found glyph with negative cache slot");
    if (!render) return e;

    const u32 freeBefore = m_FreeCells;
    // A cell handed on may still be drawn by quads waiting in the batch:
    // they go out with the old glyph first.
    if (freeBefore == 0) Graphics::FlushBatch();
    if (!TakeCell(e)) {
        Root::Get()->Log(kLogError, "Error in glyphs: %d", s32(freeBefore));
        return nullptr;
    }
    PaintCell(e, bitmap);
    return e;
}

void TTFFreeTypeFontGlyphProvider::PaintCell(TTFGlyphEntry* e, const FT_Bitmap& bitmap) {
    const TTFGlyphStyle& st = m_Style;
    const s32 outline = st.m_Outline ? 1 : 0;
    // Where the glyph's own top left pixel lies in the cell. It has to match hotX and hotY below,
    // or a decorated glyph would shift: a horizontal shadow of -3 puts both ox and hotX at 3.
    const s32 ox = st.m_ShadowX < 0 ? -st.m_ShadowX : outline;
    const s32 oy = st.m_ShadowY < 0 ? -st.m_ShadowY : outline;
    const Coverage cov(bitmap);
    const s32 w = cov.Width(), rows = cov.Rows();
    CellPixels cell(m_CellBuffer);
    m_CellBuffer.Fill(Background());
    // Only the part of the glyph that lands in the cell is painted: a glyph
    // far larger than its cell costs no more than the cell.
    const s32 cw = s32(m_CellBuffer.m_Width), ch = s32(m_CellBuffer.m_Height);
    auto limit = [](s32 size, s32 room) { return std::clamp(room, 0, size); };

    if (cov.Grey() || cov.Mono()) {
        const u32 rgb = st.m_Color.m_Value & 0x00FFFFFFu;
        const bool power = st.m_AliasingPower != 1.0f;
        for (s32 i = 0, iEnd = limit(rows, ch - oy); i < iEnd; ++i)
            for (s32 j = 0, jEnd = limit(w, cw - ox); j < jEnd; ++j) {
                const u32 c = cov.At(i, j);
                if (c == 0) continue;
                u32* p = cell.At(ox + j, oy + i);
                if (!p) continue;
                if (cov.Mono()) {
                    *p = st.m_Color.m_Value;
                    continue;
                }
                // Power 2 takes the square root: coverage 64 becomes about 0.50 and, with an
                // opaque colour, alpha 127.
                f32 a = f32(c) / 255.0f;
                if (power) a = std::pow(a, 1.0f / st.m_AliasingPower);
                if (a > 0) *p = (u32(f32(st.m_Color.A()) * a) << 24) | rgb;
            }
        if (st.m_Outline)
            for (s32 i = -1, iEnd = limit(rows + 1, ch - oy); i < iEnd; ++i)
                for (s32 j = -1, jEnd = limit(w + 1, cw - ox); j < jEnd; ++j)
                    cell.BlendBehind(ox + j, oy + i, st.m_OutlineColor, cov.Around(i, j));
        // Blended after the outline, so that it shows only where glyph and outline leave a pixel
        // uncovered.
        if (st.m_ShadowX != 0 || st.m_ShadowY != 0) {
            const s32 sx = std::max(0, st.m_ShadowX) + outline, sy = std::max(0, st.m_ShadowY) + outline;
            for (s32 i = 0, iEnd = limit(rows, ch - sy); i < iEnd; ++i)
                for (s32 j = 0, jEnd = limit(w, cw - sx); j < jEnd; ++j)
                    cell.BlendBehind(sx + j, sy + i, st.m_OutlineColor, cov.At(i, j));
        }
    }

    // Cell 13 in a grid of 10 columns lies in column 3 of row 1.
    const s32 x = s32(u32(e->m_Cell) % m_Columns) * m_CellWidth;
    const s32 y = s32(u32(e->m_Cell) / m_Columns) * m_CellHeight;
    // Done once per grid, before the first copy; later it would wipe painted cells.
    if (!m_CacheEmptied) {
        Graphics::FillRectTexture(m_Texture->GetDeviceTexture(), u32(m_CacheWidth), u32(m_CacheHeight), kEmptyTexel);
        m_CacheEmptied = true;
    }
    // The whole buffer is copied, background included, so nothing of the cell's previous glyph
    // remains.
    Graphics::DrawImageOnTexture(m_CellBuffer, u32(x), m_Texture->GetDeviceTexture(), u32(y));

    s32 right = x + w + std::abs(st.m_ShadowX), bottom = y + rows + std::abs(st.m_ShadowY);
    s32 hotX = std::max(0, -st.m_ShadowX), hotY = std::max(0, -st.m_ShadowY);
    if (st.m_Outline) {
        right += st.m_ShadowX == 0 ? 2 : 1;
        bottom += st.m_ShadowY == 0 ? 2 : 1;
        if (st.m_ShadowX >= 0) ++hotX;
        if (st.m_ShadowY >= 0) ++hotY;
    }
    // The sprite never shows a neighbouring cell.
    right = std::min(right, x + s32(m_CellWidth));
    bottom = std::min(bottom, y + s32(m_CellHeight));
    m_Texture->SetSprite(e->m_Sprite, x, y, right, bottom, hotX, hotY);
}

}  // namespace Vek
