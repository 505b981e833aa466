// Renders the engine's built-in debug font from a TrueType file with
// FreeType: the glyph image "debugfont.png", its sprite table
// "debugfont.png_ex", the font object "debugfont.vek" and a C++ file that
// builds the three into the program's built-in package.
//
//   debugfont <font.ttf> <pixel size> <output folder>
//
// The same font file and FreeType give the same bytes every time.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/text/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Vek;

// Metrics of the debug font.
constexpr s32 kSpaceSize = 8;
// Offsets count downwards from the baseline, so -13 lets a glyph rise 13 pixels above it; Render
// refuses taller ones.
constexpr s32 kMaxBearingY = -13;
constexpr s32 kMaxBearingYDown = 0;
constexpr s32 kFontHeight = 15;
// 94 ASCII codes (33 to 126) and 46 Latin-1 letters and marks; main refuses a different count, so
// this has to change with GlyphSet.
constexpr u32 kGlyphCount = 140;

constexpr u32 kAtlasWidth = 256;
constexpr u32 kPadding = 1;

// Printable ASCII (the space has no glyph: it advances by Space size) and
// the Latin-1 letters of German, French and Spanish with the Spanish marks.
std::vector<u32> GlyphSet() {
    std::vector<u32> codes;
    for (u32 c = 33; c <= 126; ++c) codes.push_back(c);
    const char* latin1 =
        "\u00A1\u00BF"                                                  // ¡ ¿
        "\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF"                    // German
        "\u00C0\u00C2\u00C6\u00C7\u00C8\u00C9\u00CA\u00CB\u00CE\u00CF"  // French capitals
        "\u00D4\u00D9\u00DB"
        "\u00E0\u00E2\u00E6\u00E7\u00E8\u00E9\u00EA\u00EB\u00EE\u00EF"  // French small letters
        "\u00F4\u00F9\u00FB\u00FF"
        "\u00C1\u00CD\u00D1\u00D3\u00DA\u00E1\u00ED\u00F1\u00F3\u00FA";  // Spanish
    // Each character in the list lies between U+0080 and U+07FF and so takes two UTF-8 bytes,
    // which is why p moves by two. U+00C4 is stored as C3 84: (0x03 << 6) | 0x04 gives 0xC4. An
    // ASCII character in the list would break the pairing.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(latin1); *p; p += 2)
        codes.push_back(((u32(p[0]) & 0x1F) << 6) | (u32(p[1]) & 0x3F));
    return codes;
}

// One glyph on its way through the tool: Render fills in the metrics in pixels and the coverage,
// one byte per pixel with no gaps between rows; Pack then sets m_X and m_Y, the top left corner in
// the atlas.
struct RenderedGlyph {
    u32 m_Code = 0;
    s32 m_Left = 0, m_Top = 0, m_Advance = 0;
    u32 m_Width = 0, m_Rows = 0;
    std::vector<u8> m_Coverage;
    u32 m_X = 0, m_Y = 0;
};

// The result is always false, so a caller can report and fail in one expression.
bool Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "debugfont: %s %s\n", what, detail.c_str());
    return false;
}

// Draws the glyphs in GlyphSet's order and stops at the first failure. The glyphs made so far stay
// in the list, so it is complete only when the result is true. Once the library is up, failures
// set ok instead of returning, so that the face and the library are still released at the end.
bool Render(const char* ttf, u32 pixelSize, std::vector<RenderedGlyph>& glyphs) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return Fail("cannot initialise FreeType", "");
    FT_Face face = nullptr;
    bool ok = FT_New_Face(library, ttf, 0, &face) == 0;
    if (!ok) Fail("cannot open", ttf);
    if (ok) ok = FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0;
    for (u32 code : GlyphSet()) {
        if (!ok) break;
        // Index 0 means the font lacks the character; without this test FreeType would draw its
        // missing-glyph shape instead. The copy below needs one byte per pixel, hence the test for
        // grey bitmaps.
        if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0 ||
            face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !face->glyph->bitmap.buffer) {
            ok = Fail("the font has no usable glyph for code point", std::to_string(code));
            break;
        }
        const FT_GlyphSlot slot = face->glyph;
        RenderedGlyph g;
        g.m_Code = code;
        g.m_Left = slot->bitmap_left;
        g.m_Top = slot->bitmap_top;
        // FreeType gives the advance in 1/64 pixel: 512 becomes 8.
        g.m_Advance = s32(slot->advance.x / 64);
        g.m_Width = slot->bitmap.width;
        g.m_Rows = slot->bitmap.rows;
        // The next load overwrites the slot's bitmap, so the pixels are copied. Rows lie pitch
        // bytes apart, which can differ from the width and can be negative, hence the signed
        // product.
        for (u32 r = 0; r < g.m_Rows; ++r) {
            const u8* row = slot->bitmap.buffer + s64(r) * slot->bitmap.pitch;
            g.m_Coverage.insert(g.m_Coverage.end(), row, row + g.m_Width);
        }
        if (g.m_Top > -kMaxBearingY) ok = Fail("a glyph reaches above the font's bearing:", std::to_string(code));
        glyphs.push_back(std::move(g));
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

// Rows of glyphs left to right, one pixel apart; the height is a power of two.
u32 Pack(std::vector<RenderedGlyph>& glyphs) {
    u32 x = kPadding, y = kPadding, rowHeight = 0;
    // Glyphs 10 pixels wide sit at x = 1, 12, 23 and so on up to 243; the 24th would need 254 + 10
    // + 1 = 265 pixels, so it starts a new row below the tallest glyph of the full one.
    for (RenderedGlyph& g : glyphs) {
        if (x + g.m_Width + kPadding > kAtlasWidth) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        g.m_X = x;
        g.m_Y = y;
        x += g.m_Width + kPadding;
        rowHeight = std::max(rowHeight, g.m_Rows);
    }
    // If the last row starts at y = 43 and is 15 high, 59 pixels are needed and the height becomes
    // 64.
    u32 height = 1;
    while (height < y + rowHeight + kPadding) height *= 2;
    return height;
}

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// White glyphs whose alpha is the coverage, on transparent white.
std::string Png(const std::vector<RenderedGlyph>& glyphs, u32 height) {
    std::vector<u8> rgba(size_t(kAtlasWidth) * height * 4, 255);
    // Only the alpha is cleared: the colour stays white under uncovered pixels, so texture
    // filtering at a glyph's edge mixes in no dark fringe.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
    // Pack has to have run, since its positions address the pixels: the first pixel of a glyph at
    // (1, 1) has its alpha at byte (1 * 256 + 1) * 4 + 3 = 1031.
    for (const RenderedGlyph& g : glyphs)
        for (u32 r = 0; r < g.m_Rows; ++r)
            for (u32 c = 0; c < g.m_Width; ++c)
                rgba[((size_t(g.m_Y) + r) * kAtlasWidth + g.m_X + c) * 4 + 3] = g.m_Coverage[size_t(r) * g.m_Width + c];
    std::string png;
    stbi_write_png_to_func(&AppendBytes, &png, int(kAtlasWidth), int(height), 4, rgba.data(), int(kAtlasWidth * 4));
    return png;
}

std::string Bytes(VectorFile* file) { return std::string(file->m_Data.begin(), file->m_Data.end()); }

// The sprite table and the font object, written by the engine's own code.
bool BuildFiles(const std::vector<RenderedGlyph>& glyphs, u32 height, std::string& spriteTable,
                std::string& fontFile) {
    RefPtr<Texture> texture(new Texture("debugfont.png"));
    texture->SetSpriteSpace(kAtlasWidth, height);
    texture->ResetSprites(s32(kAtlasWidth), s32(height));
    RefPtr<FreeTypeFont> font(new FreeTypeFont(kDebugFontName));
    font->m_SpaceSize = kSpaceSize;
    font->m_MaxBearingY = kMaxBearingY;
    font->m_MaxBearingYDown = kMaxBearingYDown;
    font->SetHeight(kFontHeight);
    font->SetGlyphTexture(texture.Get());
    // The font refers to its sprites by the number AddSprite returns, so the sprite table and the
    // font object of one run belong together.
    for (const RenderedGlyph& g : glyphs) {
        GlyphInfo info;
        info.m_Sprite = u16(texture->AddSprite(s32(g.m_X), s32(g.m_Y), s32(g.m_X + g.m_Width),
                                               s32(g.m_Y + g.m_Rows), 0, 0));
        info.m_OffsetX = s16(g.m_Left);
        // FreeType measures the top upwards from the baseline, the offset runs downwards: a top of
        // 13 becomes -13.
        info.m_OffsetY = s16(-g.m_Top);
        info.m_Advance = s16(g.m_Advance);
        font->m_Glyphs.Set(g.m_Code, info);
    }
    RefPtr<VectorFile> table(new VectorFile);
    if (!texture->SaveTextureExData(table.Get())) return Fail("cannot write the sprite table", "");
    spriteTable = Bytes(table.Get());
    RefPtr<VectorFile> object(new VectorFile);
    BasicSerializator ser(object.Get(), false);
    if (!ser.SaveHierarchy(font.Get())) return Fail("cannot write the font object", "");
    fontFile = Bytes(object.Get());
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A file that did not open leaves the stream failed, so this covers that case too; a missing
    // folder is not created.
    return out.good() || Fail("cannot write", path);
}

void AppendArray(std::string& cpp, const char* symbol, const std::string& bytes) {
    cpp += "alignas(16) const unsigned char ";
    cpp += symbol;
    cpp += "[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 20 == 0) cpp += "\n   ";
        cpp += ' ';
        // The cast to unsigned char comes first because plain char may be signed: byte 0x89 would
        // otherwise print as 4294967177 instead of 137.
        cpp += std::to_string(unsigned(static_cast<unsigned char>(bytes[i])));
        cpp += ',';
    }
    cpp += "\n};\n\n";
}

// The generated source registers the arrays from the constructor of a static object, so the
// program needs no call for it. Nothing outside refers to that object, so a linker may leave it
// out when it comes from a static library.
std::string EmbeddingSource(const std::string& png, const std::string& table, const std::string& font) {
    std::string cpp =
        "// Made by tools/debugfont at build time: the built-in debug font.\n\n"
        "#include \"engine/core/files/cpp_package.h\"\n\n"
        "namespace {\n\n";
    AppendArray(cpp, "kDebugFontPng", png);
    AppendArray(cpp, "kDebugFontSprites", table);
    AppendArray(cpp, "kDebugFontObject", font);
    cpp +=
        "struct DebugFontFiles {\n"
        "    DebugFontFiles() {\n"
        "        Vek::CppPackage::RegisterBuiltInFile(\"debugfont.png\", kDebugFontPng, sizeof(kDebugFontPng));\n"
        "        Vek::CppPackage::RegisterBuiltInFile(\"debugfont.png_ex\", kDebugFontSprites, "
        "sizeof(kDebugFontSprites));\n"
        "        Vek::CppPackage::RegisterBuiltInFile(\"debugfont.vek\", kDebugFontObject, sizeof(kDebugFontObject));\n"
        "    }\n"
        "};\n\n"
        "const DebugFontFiles s_DebugFontFiles;\n\n"
        "}  // namespace\n";
    return cpp;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: debugfont <font.ttf> <pixel size> <output folder>\n");
        return 2;
    }
    // Text that does not start with a number gives 0, which is refused below.
    const u32 pixelSize = u32(std::strtoul(argv[2], nullptr, 10));
    const std::string out = argv[3];
    std::vector<RenderedGlyph> glyphs;
    if (pixelSize == 0 || !Render(argv[1], pixelSize, glyphs)) return 1;
    if (glyphs.size() != kGlyphCount) return Fail("wrong glyph count", std::to_string(glyphs.size())) ? 0 : 1;
    const u32 height = Pack(glyphs);
    const std::string png = Png(glyphs, height);
    std::string table, font;
    if (!BuildFiles(glyphs, height, table, font)) return 1;
    // The first failed write stops the rest; files written before it stay.
    bool ok = WriteFile(out + "/debugfont.png", png) && WriteFile(out + "/debugfont.png_ex", table) &&
              WriteFile(out + "/debugfont.vek", font) &&
              WriteFile(out + "/debugfont_files.cpp", EmbeddingSource(png, table, font));
    return ok ? 0 : 1;
}
