/*
 * Builds a font whose metrics are all known, lets tests draw with it, and turns the recorded
 * vertices back into characters and icons. SetUp lays out one texture with a row of glyph sprites
 * above a row of icon sprites, MakeFixedFont numbers its glyphs after that layout, and Drawn
 * reverses it from the texture coordinates, so these three have to change together. SetUp leaves a
 * frame open for the test, and TearDown gives up fonts and textures before the base class takes
 * down its part.
 */
#include "tests/engine/graphics/text/font_fixture.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/text/font_manager.h"

#include <cmath>

namespace VekTest {

using namespace Vek;

namespace {

constexpr int kTextureWidth = 1024;
// The glyph row is 12 pixels high, so icons starting at 16 do not overlap it, and Drawn can tell
// the two apart by the vertical texel alone.
constexpr int kIconRowY = 16;
constexpr int kIconCount = 4;

}  // namespace

std::string ObjectFileBytes(Object* root) {
    // A failed save is recorded as a test failure, but the bytes written so far are still
    // returned.
    RefPtr<VectorFile> file(new VectorFile);
    BasicSerializator ser(file.Get(), false);
    EXPECT_TRUE(ser.SaveHierarchy(root));
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

void FontGraphics::SetUp() {
    TextureGraphics::SetUp();
    m_BuiltIn = new CppPackage("_cpp_res_package");
    Root::Get()->InsertObject(m_BuiltIn, kRootPackages);
    m_GlyphTexture = new Texture("fixed_glyphs");
    ASSERT_TRUE(m_GlyphTexture->CreateEmpty(kTextureWidth, 64));
    // The order matters, because MakeFixedFont uses c - 32 as the sprite number. Sprite 0 is the
    // texture's default one, '!' becomes 1 and '~' becomes 94, with its right edge at 760 of 1024
    // texels.
    for (int c = 33; c < 127; ++c) {
        int x = (c - 32) * kGlyphWidth;
        m_GlyphTexture->AddSprite(x, 0, x + kGlyphWidth, kGlyphHeight, 0, 0);
    }
    m_FirstIconSprite = m_GlyphTexture->GetSpriteCount();
    for (int k = 0; k < kIconCount; ++k)
        m_GlyphTexture->AddSprite(k * kIconSize, kIconRowY, (k + 1) * kIconSize, kIconRowY + kIconSize, 8, 8);
    m_Font = MakeFixedFont();
    BeginFrame();
}

void FontGraphics::TearDown() {
    m_Font = nullptr;
    m_GlyphTexture = nullptr;
    // Fonts a test left in the manager go with the test's device.
    if (FontManager* m = FontManager::GetIfExists()) {
        std::vector<Object*> left;
        m->EnumObjects(0, left);
        for (Object* f : left) m->RemoveObject(f);
    }
    Root::Get()->RemoveObject(m_BuiltIn, kRootPackages);
    m_BuiltIn = nullptr;
    TextureGraphics::TearDown();
}

FreeTypeFont* FontGraphics::MakeFixedFont(const char* name) {
    FreeTypeFont* font = new FreeTypeFont(name);
    font->m_SpaceSize = kSpace;
    font->SetHeight(kLineHeight);
    font->m_MaxBearingY = kBearing;
    font->m_MaxBearingYDown = kBearingDown;
    font->SetGlyphTexture(m_GlyphTexture.Get());
    for (int c = 33; c < 127; ++c) {
        GlyphInfo g;
        g.m_Sprite = u16(c - 32);
        g.m_OffsetX = kGlyphOffsetX;
        g.m_OffsetY = kGlyphOffsetY;
        g.m_Advance = kGlyphAdvance;
        font->m_Glyphs.Set(u32(c), g);
    }
    return font;
}

void FontGraphics::NextFrame() {
    Graphics::EndRendering();
    BeginFrame();
}

std::vector<SpriteInfo> FontGraphics::Icons(int count) const {
    std::vector<SpriteInfo> icons(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        icons[size_t(k)].m_Texture = m_GlyphTexture.Get();
        // More than four icons may be asked for; the sprites then repeat, so entry 5 shows icon 1.
        icons[size_t(k)].m_Sprite = IconSprite(k % kIconCount);
    }
    return icons;
}

std::vector<DrawnGlyph> FontGraphics::Drawn() {
    std::vector<BasicVertex> v = DrawnVertices();
    std::vector<DrawnGlyph> out;
    // Four vertices make a quad. Writing the test as q + 3 < size ends the loop at once on an
    // empty list, where size - 3 would wrap around.
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        DrawnGlyph g;
        g.m_X = std::min({v[q].m_X, v[q + 1].m_X, v[q + 2].m_X, v[q + 3].m_X});
        g.m_Y = std::min({v[q].m_Y, v[q + 1].m_Y, v[q + 2].m_Y, v[q + 3].m_Y});
        g.m_W = std::max({v[q].m_X, v[q + 1].m_X, v[q + 2].m_X, v[q + 3].m_X}) - g.m_X;
        g.m_H = std::max({v[q].m_Y, v[q + 1].m_Y, v[q + 2].m_Y, v[q + 3].m_Y}) - g.m_Y;
        g.m_Color = v[q].m_Color;
        // The first vertex has to be the top-left corner of the sprite. 'A' starts at texel 33 * 8
        // = 264, and 264 / 8 + 32 gives 65 again; the right edge, 272, would read as 'B'.
        const int texelX = int(std::lround(v[q].m_U * kTextureWidth));
        const int texelY = int(std::lround(v[q].m_V * 64));
        if (texelY >= kIconRowY)
            g.m_Icon = texelX / kIconSize;
        else
            g.m_Char = char(texelX / kGlyphWidth + 32);
        out.push_back(g);
    }
    return out;
}

std::string FontGraphics::DrawnText() {
    std::string s;
    // An icon reads as '#', the same as the glyph of that character. A test that has to tell them
    // apart looks at m_Icon from Drawn().
    for (const DrawnGlyph& g : Drawn()) s += g.m_Icon >= 0 ? '#' : g.m_Char;
    return s;
}

}  // namespace VekTest
