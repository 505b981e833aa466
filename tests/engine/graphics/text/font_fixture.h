#pragma once
// Fonts on the recording device: a bitmap font with fixed glyph metrics whose
// drawn quads are read back as glyphs, font files in a memory package, and a
// clean font manager after every test.

#include "engine/core/files/cpp_package.h"
#include "engine/graphics/text/freetype_font.h"
#include "tests/engine/graphics/texture_fixture.h"

#include <string>
#include <vector>

namespace VekTest {

// The fixed font: every printable ASCII character but the space has a glyph
// of 8 x 12 pixels drawn at the pen + (1, -12), advancing 10.
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 12;
constexpr int kGlyphOffsetX = 1;
constexpr int kGlyphOffsetY = -12;
constexpr int kGlyphAdvance = 10;
constexpr int kSpace = 6;
constexpr int kLineHeight = 20;
constexpr int kBearing = -14;
constexpr int kBearingDown = 4;
// Icons live on the glyph texture: icon sprite k is 16 x 16, hot spot (8, 8).
constexpr int kIconSize = 16;

// One quad as the text operations drew it.
struct DrawnGlyph {
    // The character of a glyph sprite, or 0 for an icon sprite.
    char m_Char = 0;
    int m_Icon = -1;
    // Top-left corner and size of the quad.
    float m_X = 0, m_Y = 0, m_W = 0, m_H = 0;
    uint32_t m_Color = 0;
};

// A font file made with the engine's serializer.
std::string ObjectFileBytes(Vek::Object* root);

class FontGraphics : public TextureGraphics {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new fixed font (no reference taken) on the shared glyph texture.
    Vek::FreeTypeFont* MakeFixedFont(const char* name = "fixed");
    // The number of icon sprite k on the glyph texture.
    uint32_t IconSprite(int k) const { return m_FirstIconSprite + uint32_t(k); }
    // Icon table entries over the icon sprites.
    std::vector<Vek::SpriteInfo> Icons(int count) const;
    // Ends the frame and begins the next one.
    void NextFrame();
    // Every quad drawn since the frame began, decoded.
    std::vector<DrawnGlyph> Drawn();
    // The characters of the glyph quads, in drawing order.
    std::string DrawnText();

    Vek::RefPtr<Vek::Texture> m_GlyphTexture;
    Vek::RefPtr<Vek::FreeTypeFont> m_Font;
    uint32_t m_FirstIconSprite = 0;
    // The built-in package, which the root gets from its VekInit.
    Vek::CppPackage* m_BuiltIn = nullptr;
};

}  // namespace VekTest
