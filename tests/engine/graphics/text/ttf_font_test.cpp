// TrueType fonts: initialisation, the glyph cache and its cells, the painted
// glyph pixels, and the shared font file bytes.

#include "engine/core/object/property.h"
#include "engine/graphics/text/ttf_font.h"
#include "engine/graphics/text/vek_freetype.h"
#include "tests/engine/graphics/text/font_fixture.h"
#include "tests/support/test_support.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace {

using namespace Vek;
using namespace VekTest;

// Runs TrueType fonts from Init through GetGlyph to the painted cell, and compares the pixels with
// bitmaps that FreeType renders separately from the same bytes. The fixture stores the font file
// in a package under this name, and VekFreeType shares its bytes among fonts by reference count.
// GetGlyph with true gives a glyph a cell and paints it; with false it only measures, though it
// still marks a cached glyph as used. The pixel checks read the cell buffer right after the glyph
// in question is painted, and style settings are made before Init.
const char kSans[] = "fonts\\sans.ttf";
const char kSansPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The bitmap FreeType renders for a code point, for comparing with the cache.
struct Bitmap {
    int m_Width = 0, m_Rows = 0;
    std::vector<u8> m_Coverage;
    // In 1/64 pixels, as FreeType scales it for the chosen size; negative when below the baseline.
    long m_Descender = 0;
    // Rows are packed without padding, so the width is also the stride. The indices are not
    // checked.
    u8 At(int row, int col) const { return m_Coverage[size_t(row) * size_t(m_Width) + size_t(col)]; }
};

// Uses a library and face of its own, so the result does not depend on the font under test. The
// coverage is copied out because the glyph's bitmap belongs to the face and goes with it.
Bitmap Render(const std::string& ttf, u32 size, u32 code) {
    Bitmap b;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    EXPECT_EQ(FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(ttf.data()), FT_Long(ttf.size()), 0, &face), 0);
    FT_Set_Char_Size(face, 0, FT_F26Dot6(size) * 64, 96, 96);
    // Read after the size is set, since these metrics are scaled to it.
    b.m_Descender = face->size->metrics.descender;
    EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_RENDER), 0);
    const FT_Bitmap& bm = face->glyph->bitmap;
    b.m_Width = int(bm.width);
    b.m_Rows = int(bm.rows);
    // The source advances by pitch, which may exceed the width, and only the width is copied from
    // each row.
    for (int r = 0; r < b.m_Rows; ++r)
        b.m_Coverage.insert(b.m_Coverage.end(), bm.buffer + r * bm.pitch, bm.buffer + r * bm.pitch + bm.width);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return b;
}

class TtfFont : public FontGraphics {
protected:
    // If the font file cannot be read, the fatal assertion here keeps the test body from running.
    void SetUp() override {
        FontGraphics::SetUp();
        m_Bytes = ReadFileBytes(kSansPath);
        ASSERT_FALSE(m_Bytes.empty()) << kSansPath;
        AddFile(kSans, m_Bytes);
    }
    // The cast is unchecked, so pass only glyphs that come from a TrueType font.
    static const TTFGlyphEntry* Entry(const GlyphInfo* g) { return static_cast<const TTFGlyphEntry*>(g); }
    std::string m_Bytes;
};

TEST_F(TtfFont, InitRefusesWhatItCannotUse) {
    // This file exists but is no font, so its case fails while being parsed; the missing file
    // below fails while being opened.
    AddFile("fonts\\junk.ttf", std::string(32, 'x'));
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("ttf"));
    struct Case {
        const char* m_Name;
        u32 m_Size;
        s32 m_Cache;
        const char* m_Message;
    } cases[] = {
        {kSans, 12, 3, "TTFFreeTypeFont: Texture cache is too small"},
        {kSans, 0, 512, "TTFFreeTypeFont: Texture size cannot be 0"},
        {kSans, 200, 128, "TTFFreeTypeFont: Font size 200 does not fit the cache texture of 128 x 128"},
        {"", 12, 512, "TTFFreeTypeFont: font file must be selected"},
        {"fonts\\junk.ttf", 12, 512, "Invalid font file... fonts\\junk.ttf"},
        {"fonts\\none.ttf", 12, 512, "Vek::Root::OpenFile -> Could not open file fonts\\none.ttf in any package"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message logged by an earlier one from satisfying the
        // check.
        LogCapture log;
        EXPECT_FALSE(font->Init(c.m_Name, c.m_Size, c.m_Cache, c.m_Cache, 0, 0)) << c.m_Message;
        EXPECT_TRUE(log.Contains(c.m_Message)) << c.m_Message;
        EXPECT_EQ(font->GetGlyph('a', true), nullptr);
    }
    // Without a usable face texts still advance by Space size.
    font->m_SpaceSize = 7;
    EXPECT_FLOAT_EQ(font->GetTextRect(0, 0, "ab").m_Right, 0);
    // The junk file's bytes must not stay shared after the failed Init.
    EXPECT_EQ(VekFreeType::Get()->GetSharedReferenceCount("fonts\\junk.ttf"), 0u);
}

TEST_F(TtfFont, FullCacheGivesTheLeastRecentCellToTheNextGlyph) {
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("ttf"));
    LogCapture log;
    ASSERT_TRUE(font->Init(kSans, 12, 512, 512, 20, 25));
    // Cells of 20 x 25 in a 512 x 512 texture: 512 / 20 = 25 columns and 512 / 25 = 20 rows, with
    // the remainders unused.
    EXPECT_TRUE(log.Contains("Grid size = 25 x 20 (500 slots)"));
    const TTFFreeTypeFontGlyphProvider& cache = font->m_Glyphs;
    EXPECT_EQ(cache.GetCellCount(), 500u);

    std::vector<u32> codes;
    std::vector<const TTFGlyphEntry*> entries;
    // Two glyphs more than there are cells. The entry pointers are kept and compared later, so
    // entries must stay at their addresses while others are added or lose their cells.
    for (u32 code = 0x21; codes.size() < 502 && code < 0x3000; ++code)
        if (const GlyphInfo* g = font->GetGlyph(code, false)) {
            codes.push_back(code);
            entries.push_back(Entry(g));
        }
    ASSERT_EQ(codes.size(), 502u);
    // Measured only: metrics and a sprite, but no cell and no place in the list.
    EXPECT_NE(entries[0]->m_Sprite, 0);
    EXPECT_EQ(entries[0]->m_Cell, -1);
    EXPECT_EQ(cache.GetMostRecent(), nullptr);
    // A character the face lacks has the face's missing-glyph box.
    const GlyphInfo* box = font->GetGlyph(0x378, false);
    ASSERT_NE(box, nullptr);
    EXPECT_GT(box->m_Advance, 0);

    // Painting in index order fills the cells and also fixes the order of use: entry 0 is the
    // oldest, entry 499 the newest.
    for (size_t i = 0; i < 500; ++i) ASSERT_NE(font->GetGlyph(codes[i], true), nullptr);
    EXPECT_EQ(cache.GetFreeCells(), 0u);
    EXPECT_EQ(cache.GetLeastRecent(), entries[0]);
    EXPECT_EQ(cache.GetMostRecent(), entries[499]);
    // Using the first glyph again makes the second the least recent one...
    font->GetGlyph(codes[0], false);
    // Even a lookup with false counts as a use once the glyph has a cell. From oldest to newest
    // the order is now 1, 2, ... 499, 0.
    EXPECT_EQ(cache.GetLeastRecent(), entries[1]);
    // Saved now, because losing the cell sets the entry's own number to -1.
    const s32 cell = entries[1]->m_Cell;
    // ...whose cell the 501st glyph takes.
    ASSERT_NE(font->GetGlyph(codes[500], true), nullptr);
    EXPECT_EQ(entries[500]->m_Cell, cell);
    EXPECT_EQ(entries[1]->m_Cell, -1);
    EXPECT_EQ(cache.GetMostRecent(), entries[500]);
    // The order is now 2, 3, ... 499, 0, 500, so entry 2 gives up its cell next.
    EXPECT_EQ(cache.GetLeastRecent(), entries[2]);
    // A glyph that lost its cell is painted again when drawn, into the next one.
    const s32 third = entries[2]->m_Cell;
    ASSERT_NE(font->GetGlyph(codes[1], true), nullptr);
    EXPECT_EQ(entries[1]->m_Cell, third);
    EXPECT_FALSE(log.Contains("Found glyph with negative cache slot"));
}

TEST_F(TtfFont, OutlineAndShadowOffsetsPlaceTheGlyph) {
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("ttf"));
    font->m_Glyphs.m_Style.m_Outline = true;
    font->m_Glyphs.m_Style.m_ShadowX = -2;
    font->m_Glyphs.m_Style.m_ShadowY = 3;
    font->m_Glyphs.m_Style.m_OutlineColor = Color(0xFF0000FFu);
    ASSERT_TRUE(font->Init(kSans, 20, 512, 512, 0, 0));
    const Bitmap dot = Render(m_Bytes, 20, '.');
    const GlyphInfo* g = font->GetGlyph('.', true);
    ASSERT_NE(g, nullptr);
    // The glyph at (2, 1) of its cell: the sprite's hot spot.
    const SpriteEntry* sprite = font->GetGlyphTexture()->GetSprite(g->m_Sprite);
    EXPECT_EQ(sprite->m_HotX, 2);
    EXPECT_EQ(sprite->m_HotY, 1);
    // Two of the three extra columns lie left of the hot spot, leaving one on the right. Of the
    // four extra rows, one lies above and three below, as far as the shadow reaches down.
    EXPECT_EQ(int(sprite->Width()), dot.m_Width + 3);
    EXPECT_EQ(int(sprite->Height()), dot.m_Rows + 4);

    const PixelBuffer& cell = font->m_Glyphs.GetCellBuffer();
    auto pixel = [&cell](int x, int y) { return cell.m_Pixels[size_t(y) * cell.m_Width + size_t(x)]; };
    const int last = dot.m_Rows - 1;
    int full = 0;
    for (int j = 0; j < dot.m_Width; ++j) {
        // Only fully covered pixels have a colour known exactly; partly covered ones would mix in
        // what lies beneath.
        if (dot.At(last, j) != 255) continue;
        ++full;
        EXPECT_EQ(pixel(2 + j, 1 + last), 0xFFFFFFFFu) << j;
        // The shadow at (1, 4), below the outline: the outline colour itself.
        EXPECT_EQ(pixel(1 + j, 4 + last), 0xFF0000FFu) << j;
    }
    // Fails if the row had no fully covered pixel, in which case the loop would have checked
    // nothing.
    EXPECT_GT(full, 0);
    // Cells are laid out before the glyph: nothing outside the picture.
    EXPECT_EQ(pixel(int(cell.m_Width) - 1, int(cell.m_Height) - 1) >> 24, 0u);
}

TEST_F(TtfFont, AliasingPowerShapesTheCoverage) {
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("ttf"));
    font->m_Glyphs.m_Style.m_AliasingPower = 2.0f;
    ASSERT_TRUE(font->Init(kSans, 16, 512, 512, 0, 0));
    ASSERT_NE(font->GetGlyph('a', true), nullptr);
    const Bitmap a = Render(m_Bytes, 16, 'a');
    const PixelBuffer& cell = font->m_Glyphs.GetCellBuffer();
    int partial = 0;
    for (int i = 0; i < a.m_Rows; ++i)
        for (int j = 0; j < a.m_Width; ++j) {
            const u32 c = a.At(i, j);
            // With neither outline nor shadow set, the glyph starts at the cell's top-left corner,
            // so bitmap and cell share their indices.
            const u32 p = cell.m_Pixels[size_t(i) * cell.m_Width + size_t(j)];
            // The exponent is 1 / 2.0, the inverse of the aliasing power. Coverage 64 gives 255 *
            // sqrt(64 / 255) = 127.75, truncated to 127.
            const u32 expected = c ? u32(255.0f * std::pow(f32(c) / 255.0f, 0.5f)) : 0;
            EXPECT_EQ(p >> 24, expected) << i << "," << j;
            // Coverage 0 and 255 come out the same with any positive power, so only values in
            // between show that it is applied.
            if (c > 0 && c < 255) ++partial;
        }
    EXPECT_GT(partial, 0);
}

TEST_F(TtfFont, FontFileBytesAreSharedAndCounted) {
    VekFreeType* ft = VekFreeType::Get();
    RefPtr<TTFFreeTypeFont> small(new TTFFreeTypeFont("small"));
    RefPtr<TTFFreeTypeFont> large(new TTFFreeTypeFont("large"));
    ASSERT_TRUE(small->Init(kSans, 10, 256, 256, 0, 0));
    // The file is read once: the second font gets the same bytes.
    m_Package->m_Files.erase(kSans);
    // The package no longer holds the file, so this succeeds only with the bytes the first font
    // loaded.
    ASSERT_TRUE(large->Init(kSans, 30, 256, 256, 0, 0));
    EXPECT_EQ(ft->GetSharedReferenceCount(kSans), 2u);
    // Initialising again with the same file keeps the count.
    small->SetColor(Color(0xFFFF0000u));
    EXPECT_NE(small->GetGlyph('a', true), nullptr);
    EXPECT_EQ(ft->GetSharedReferenceCount(kSans), 2u);
    // Cleanup gives up the font's share although the font object itself lives on.
    small->Cleanup(false);
    EXPECT_EQ(ft->GetSharedReferenceCount(kSans), 1u);
    // Dropping the last pointer destroys the font, which gives up its share without an explicit
    // Cleanup.
    large = nullptr;
    EXPECT_EQ(ft->GetSharedReferenceCount(kSans), 0u);
    LogCapture log;
    // A release at count 0 must log a message and not count below zero.
    ft->ReleaseSharedTTFData(kSans);
    EXPECT_TRUE(log.Contains("Someone tried to release SharedTTFData that was not present: fonts\\sans.ttf"));
}

TEST_F(TtfFont, CellSizesThatCannotHoldAGlyph) {
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("ttf"));
    // Too small by hand: glyphs are clipped to their cells.
    ASSERT_TRUE(font->Init(kSans, 48, 64, 64, 3, 3));
    // At 48 points and 96 dpi an em is 64 pixels, so a W is far larger than the 3 x 3 cell.
    const GlyphInfo* w = font->GetGlyph('W', true);
    ASSERT_NE(w, nullptr);
    const SpriteEntry* sprite = font->GetGlyphTexture()->GetSprite(w->m_Sprite);
    EXPECT_LE(sprite->Width(), 3u);
    EXPECT_LE(sprite->Height(), 3u);
    // One side 0: the size is computed rather than dividing by it.
    ASSERT_TRUE(font->Init(kSans, 12, 512, 512, 0, 25));
    EXPECT_NE(font->GetCellSize().m_X, 0);
    EXPECT_GT(font->m_Glyphs.GetCellCount(), 0u);
}

TEST_F(TtfFont, DefaultsPropertiesAndStoredFonts) {
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("ttf"));
    Class* cls = TTFFreeTypeFont::StaticGetClass();
    ASSERT_TRUE(cls->FindValueProperty("TTF Name")->SetValueString(font.Get(), kSans));
    EXPECT_EQ(font->m_TTFName, kSans);
    FunctionPropertyBase* defaults = static_cast<FunctionPropertyBase*>(
        cls->m_FunctionProperties.FindObject("Init TTF defaults", nullptr));
    // Checking after the cast works because static_cast keeps a null pointer null.
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->Invoke(font.Get()), 1);
    EXPECT_EQ(font->m_SpaceSize, 8);
    EXPECT_EQ(font->m_FontHeight, 24);
    // The division drops the fraction towards zero: a descender of -330 would give -5, not -6.
    EXPECT_EQ(font->m_MaxBearingY, s32(Render(m_Bytes, 16, 'a').m_Descender / 64));
    cls->FindValueProperty("Shadow offset")->SetValueString(font.Get(), "1, 2");
    cls->FindValueProperty("Cell size")->SetValueString(font.Get(), "30, 40");
    EXPECT_EQ(font->GetCellSize(), Point2D_u16(30, 40));
    EXPECT_EQ(cls->FindValueProperty("Aliasing power")->GetValueString(font.Get()), "1.000");

    // Stored and read back, the copy is initialised with the same settings.
    RefPtr<Object> copy;
    copy = font->Duplicate("copy");
    TTFFreeTypeFont* read = VekCast<TTFFreeTypeFont>(copy.Get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_TTFName, kSans);
    EXPECT_EQ(read->GetShadowOffset(), Point2D_s32(1, 2));
    EXPECT_EQ(read->GetCellSize(), Point2D_u16(30, 40));
    EXPECT_EQ(read->m_FontHeight, 24);
    EXPECT_NE(read->GetGlyph('a', true), nullptr);
    // The original and the copy hold one share each.
    EXPECT_EQ(VekFreeType::Get()->GetSharedReferenceCount(kSans), 2u);
}

TEST_F(TtfFont, DrawingPaintsGlyphsMeasuringDoesNot) {
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("ttf"));
    ASSERT_TRUE(font->Init(kSans, 12, 512, 512, 0, 0));
    font->m_SpaceSize = 4;
    // Taken before any glyph is painted, as the baseline for both counts below.
    const u32 free = font->m_Glyphs.GetFreeCells();
    // The cache's last texel, which no cell holds: untouched until a glyph
    // is painted, then empty.
    auto lastTexel = [&font] {
        GfxTexture* t = font->m_Glyphs.m_Texture->GetDeviceTexture();
        GfxLockedRect locked;
        // A failed lock returns a value that equals neither expected texel, so the check fails
        // instead of passing by chance.
        if (GfxFailed(t->LockRect(0, &locked, nullptr, kGfxLockReadOnly))) return 0xDEADu;
        // The pitch is in bytes, so the row is found on a byte pointer before the column is
        // indexed in whole texels.
        const u32 texel = reinterpret_cast<const u32*>(static_cast<const u8*>(locked.m_Bits) + 511 * locked.m_Pitch)[511];
        t->UnlockRect(0);
        return texel;
    };
    TextRect r = font->GetTextRect(0, 50, "Hi there");
    EXPECT_GT(r.m_Right, 20);
    EXPECT_EQ(font->m_Glyphs.GetFreeCells(), free);
    EXPECT_EQ(lastTexel(), 0u);
    font->RenderText(0, 50, 0, "Hi there", Color(0xFFFFFFFFu));
    EXPECT_EQ(Drawn().size(), 7u);
    // "e" is drawn twice from one cell.
    EXPECT_EQ(font->m_Glyphs.GetFreeCells(), free - 6);
    EXPECT_EQ(lastTexel(), 0x00FFFFFFu);
}

}  // namespace
