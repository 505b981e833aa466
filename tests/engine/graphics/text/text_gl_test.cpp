// Text drawn through the OpenGL device (offscreen) and read back: the
// built-in debug font and a TrueType font's cached glyphs.

#include "engine/core/files/cpp_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/text/ttf_font.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/support/test_support.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using namespace Vek;

// Draws text on the OpenGL device, reads the frame back and checks it pixel by pixel, once with
// the built-in debug font and once with a TrueType font held against FreeType's own bitmap. The
// fixture registers a built-in package and an in-memory one with Root, and the TrueType test puts
// its font file into the latter. Both tests read the pixels after drawing and before EndRendering.
// Teardown empties the font and texture managers before it removes the packages and shuts the base
// fixture down.
class TextGl : public VekTest::GlGraphics {
protected:
    void SetUp() override {
        GlGraphics::SetUp();
        m_BuiltIn = new CppPackage("_cpp_res_package");
        m_Files = new VekTest::MemoryPackage;
        Root::Get()->InsertObject(m_BuiltIn, kRootPackages);
        Root::Get()->InsertObject(m_Files, kRootPackages);
    }
    void TearDown() override {
        // The objects are listed first and removed afterwards, so neither manager loses entries
        // while it is being enumerated.
        std::vector<Object*> left;
        FontManager::Get()->EnumObjects(0, left);
        for (Object* f : left) FontManager::Get()->RemoveObject(f);
        left.clear();
        TextureManager::Get()->EnumObjects(0, left);
        for (Object* t : left) TextureManager::Get()->RemoveObject(t);
        Root::Get()->RemoveObject(m_BuiltIn, kRootPackages);
        Root::Get()->RemoveObject(m_Files, kRootPackages);
        GlGraphics::TearDown();
    }
    // One channel is enough because the text is white on black; a value of exactly 64 still counts
    // as dark.
    static bool Lit(u32 pixel) { return (pixel & 0xFFu) > 64; }
    CppPackage* m_BuiltIn = nullptr;
    VekTest::MemoryPackage* m_Files = nullptr;
};

TEST_F(TextGl, DebugFontDrawsHelloAsFiveGlyphs) {
    RefPtr<Font> font;
    font = FontManager::Get()->GetFont(kDebugFontName, false);
    ASSERT_TRUE(font);
    BeginFrame(0xFF000000u);
    const int x0 = 4, baseline = 30;
    font->RenderText(f32(x0), f32(baseline), 0, "Hello", Color(0xFFFFFFFFu));
    const std::vector<u32> px = ReadPixels();
    EXPECT_TRUE(Graphics::EndRendering());

    // The glyphs advance 8 pixels each: every cell of the five holds pixels
    // of its glyph, nothing lies outside them, and both "l" look alike.
    auto cell = [&](int i) {
        // Flags are stored row by row, 20 rows of 8, so two cells compare position by position.
        // Cell 2 covers x 20 to 27 and y 15 to 34.
        std::vector<bool> bits;
        int lit = 0;
        for (int y = baseline - 15; y < baseline + 5; ++y)
            for (int x = x0 + 8 * i; x < x0 + 8 * i + 8; ++x) {
                bits.push_back(Lit(px[size_t(y) * m_Width + size_t(x)]));
                lit += bits.back();
            }
        EXPECT_GT(lit, 3) << "glyph " << i;
        return bits;
    };
    std::vector<bool> glyphs[5];
    for (int i = 0; i < 5; ++i) glyphs[i] = cell(i);
    EXPECT_EQ(glyphs[2], glyphs[3]);
    // Without these differences, the equal pair above would also pass if every cell showed the
    // same picture.
    EXPECT_NE(glyphs[0], glyphs[1]);
    EXPECT_NE(glyphs[1], glyphs[4]);
    for (int y = 0; y < m_Height; ++y)
        for (int x = 0; x < m_Width; ++x) {
            const bool inside = x >= x0 && x < x0 + 40 && y >= baseline - 15 && y < baseline + 5;
            if (!inside) {
                EXPECT_FALSE(Lit(px[size_t(y) * m_Width + size_t(x)])) << x << "," << y;
            }
        }
}

TEST_F(TextGl, TrueTypeGlyphsShowTheirCoverage) {
    const std::string ttf = VekTest::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_FALSE(ttf.empty());
    m_Files->m_Files["fonts\\sans.ttf"] = ttf;
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("ttf"));
    ASSERT_TRUE(font->Init("fonts\\sans.ttf", 20, 256, 256, 0, 0));

    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(ttf.data()), FT_Long(ttf.size()), 0, &face), 0);
    // The size is in 1/64 points: 20 points at 96 dpi make 20 * 96 / 72 = 26.67 pixels per em. It
    // must match the size given to Init.
    FT_Set_Char_Size(face, 0, 20 * 64, 96, 96);
    // A character the face lacks (U+0378) shows the face's missing-glyph box.
    const struct {
        // The text is UTF-8: CD B8 carries the bits 01101 and 111000, which join to 0x378.
        u32 code;
        const char* text;
    } cases[] = {{'R', "R"}, {0x378, "\xCD\xB8"}};
    for (const auto& c : cases) {
        // FT_Get_Char_Index gives 0 for a character the face lacks, and glyph 0 is the
        // missing-glyph box.
        ASSERT_EQ(FT_Load_Glyph(face, FT_Get_Char_Index(face, c.code), FT_LOAD_RENDER), 0);
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int left = face->glyph->bitmap_left, top = face->glyph->bitmap_top;

        BeginFrame(0xFF000000u);
        const int penX = 10, penY = 40;
        font->RenderText(f32(penX), f32(penY), 0, c.text, Color(0xFFFFFFFFu));
        const std::vector<u32> px = ReadPixels();
        EXPECT_TRUE(Graphics::EndRendering());
        int compared = 0, covered = 0;
        for (int i = 0; i < int(bm.rows); ++i)
            for (int j = 0; j < int(bm.width); ++j) {
                const u32 coverage = bm.buffer[i * bm.pitch + j];
                // bitmap_top counts upwards from the baseline while y grows downwards: with a top
                // of 19, row 0 lies at 40 - 19 = 21.
                const u32 pixel = px[size_t(penY - top + i) * m_Width + size_t(penX + left + j)];
                EXPECT_TRUE(VekTest::ColorNear(pixel, 0xFF000000u | coverage << 16 | coverage << 8 | coverage, 2))
                    << c.code << " " << i << "," << j;
                ++compared;
                covered += coverage > 128;
            }
        // An empty bitmap would skip the loops and pass unnoticed, so a minimum of compared and of
        // well covered pixels is required.
        EXPECT_GT(compared, 50) << c.code;
        EXPECT_GT(covered, 20) << c.code;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

}  // namespace
