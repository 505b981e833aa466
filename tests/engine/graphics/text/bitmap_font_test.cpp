// Bitmap fonts: their object-file block, the sprite offset and the legacy import.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/graphics/text/font_alias.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/graphics/text/font_fixture.h"
#include "tests/support/test_support.h"

#include <cstring>

namespace {

using namespace Vek;
using namespace VekTest;

// Load reads the bytes through a VectorFile that lives just as long as the call, so the returned
// object has to stand on its own. The second argument of LoadHierarchy is true here, and the
// result then carries a reference for the caller: a test first puts it in a RefPtr and then calls
// Release(), which leaves the RefPtr as the owner.
class BitmapFont : public FontGraphics {
protected:
    Object* Load(const std::string& bytes) {
        RefPtr<VectorFile> file(new VectorFile);
        file->m_Data.assign(bytes.begin(), bytes.end());
        BasicSerializator ser(file.Get(), false);
        return ser.LoadHierarchy(nullptr, true, true);
    }
};

TEST_F(BitmapFont, ObjectFileBlockRoundTrips) {
    AddFile("fonts\\glyphs.png", SolidPng(64, 16, 0xFFFFFFFFu));
    RefPtr<Texture> glyphs;
    glyphs = TextureManager::Get()->GetResource("fonts\\glyphs.png", false);
    m_Font->SetGlyphTexture(glyphs.Get());
    // Setting the field directly leaves the sprite numbers of the glyphs alone, unlike the
    // property used in SpriteOffsetMovesTheGlyphs. 'z' therefore keeps sprite 122 - 32 = 90 both
    // in the file and in the copy.
    m_Font->m_SpriteOffset = 3;
    const std::string bytes = ObjectFileBytes(m_Font.Get());
    RefPtr<FreeTypeFont> copy;
    copy = VekCast<FreeTypeFont>(Load(bytes));
    ASSERT_TRUE(copy);
    copy->Release();
    EXPECT_EQ(copy->m_SpaceSize, kSpace);
    EXPECT_EQ(copy->m_MaxBearingY, kBearing);
    EXPECT_EQ(copy->m_MaxBearingYDown, kBearingDown);
    EXPECT_EQ(copy->m_FontHeight, kLineHeight);
    EXPECT_EQ(copy->m_SpriteOffset, 3);
    // The same Texture object is expected, not an equal one, so the texture has to come from the
    // manager, where loading can find it again.
    EXPECT_EQ(copy->GetTexture(), glyphs.Get());
    // Codes 33 to 126 have glyphs, which makes 127 - 33 = 94.
    EXPECT_EQ(copy->m_Glyphs.GetCount(), 94u);
    const GlyphInfo* z = copy->m_Glyphs.GetGlyph('z', false);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->m_Sprite, 'z' - 32);
    EXPECT_EQ(z->m_OffsetY, kGlyphOffsetY);
    // Equal fonts give equal files.
    EXPECT_EQ(ObjectFileBytes(copy.Get()), bytes);
}

TEST_F(BitmapFont, DamagedBlocksAreRefused) {
    m_Font->SetGlyphTexture(nullptr);
    const std::string good = ObjectFileBytes(m_Font.Get());
    // The block starts after "vEk", the version, the class name, the
    // identity, the object name and the block size.
    const size_t block = 4 + 4 + std::strlen("FreeTypeFont") + 4 + 4 + std::strlen("fixed") + 4;
    std::string version = good;
    version[block] = 2;
    EXPECT_EQ(Load(version), nullptr);

    // A glyph count the file cannot hold is refused before anything is made for it.
    const size_t countAt = block + 1 + 17 + 1 + 4;
    std::string count = good;
    const u32 huge = 0x10000000u;
    std::memcpy(&count[countAt], &huge, 4);
    LogCapture log;
    EXPECT_EQ(Load(count), nullptr);
    EXPECT_TRUE(log.Contains("FreeTypeFont::Serialize(fixed) -> 268435456 glyphs do not fit in the file"));
}

// Setting the property shifts the glyphs by the difference between the new and the old offset.
// Sprite 15 goes to 25 when the offset goes from 0 to 10, then to 27 when it goes from 10 to 12,
// not to 37.
TEST_F(BitmapFont, SpriteOffsetMovesTheGlyphs) {
    ValueProperty* offset = FreeTypeFont::StaticGetClass()->FindValueProperty("Sprite ID offset on texture");
    ASSERT_NE(offset, nullptr);
    m_Font->m_Glyphs.Set('a', GlyphInfo{15, 0, 0, 10});
    EXPECT_TRUE(offset->SetValueString(m_Font.Get(), "10"));
    EXPECT_EQ(m_Font->m_Glyphs.GetGlyph('a', false)->m_Sprite, 25);
    EXPECT_TRUE(offset->SetValueString(m_Font.Get(), "12"));
    EXPECT_EQ(m_Font->m_Glyphs.GetGlyph('a', false)->m_Sprite, 27);
    EXPECT_EQ(offset->GetValueString(m_Font.Get()), "12");
    // Stored numbers are loaded as they are.
    RefPtr<VectorFile> file(new VectorFile);
    const std::string bytes = ObjectFileBytes(m_Font.Get());
    file->m_Data.assign(bytes.begin(), bytes.end());
    BasicSerializator ser(file.Get(), false);
    RefPtr<FreeTypeFont> copy;
    // With false as the second argument there is no extra reference to give back, so no Release()
    // follows. The file holds offset 12 and sprite 27; applying the offset again on load would
    // give 39.
    copy = VekCast<FreeTypeFont>(ser.LoadHierarchy(nullptr, false, true));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Glyphs.GetGlyph('a', false)->m_Sprite, 27);
}

TEST_F(BitmapFont, FontsWithoutTextureStillMeasure) {
    m_Font->SetGlyphTexture(nullptr);
    m_Font->RenderText(0, 50, 0, "ab", Color(0xFFFFFFFFu));
    EXPECT_TRUE(Drawn().empty());
    // Measuring needs the metrics but no texture: 10 for 'a', 6 for the space and 10 for 'b' make
    // 26.
    EXPECT_FLOAT_EQ(m_Font->GetTextRect(0, 50, "a b").m_Right, 2 * kGlyphAdvance + kSpace);
}

TEST_F(BitmapFont, LegacyImport) {
    EXPECT_EQ(m_Font->GetImportFormatCount(), 1u);
    EXPECT_EQ(m_Font->GetImportCaption(0), "Import Font Data (Legacy)");
    EXPECT_EQ(m_Font->GetImportExtension(0), ".vek_fnt");
    EXPECT_FALSE(m_Font->Import(1, "anything"));
    TempDir dir;
    const s32 metrics[4] = {3, -5, 1, 9};
    // The file ends right after the four metrics and is still accepted. The fourth one, 9, becomes
    // the font height, while the three bytes of "abc" are too few.
    std::string bytes(reinterpret_cast<const char*>(metrics), sizeof(metrics));
    EXPECT_TRUE(m_Font->Import(0, dir.Write("old.vek_fnt", bytes).string()));
    EXPECT_EQ(m_Font->m_FontHeight, 9);
    EXPECT_FALSE(m_Font->Import(0, dir.Write("tiny.vek_fnt", "abc").string()));
}

TEST_F(BitmapFont, AliasBlocksHoldOnlyTheLinkedName) {
    RefPtr<FontAlias> alias(new FontAlias("role"));
    // A value that differs from the default shows that the metrics stay out of the alias block:
    // the copy comes back with 0.
    alias->m_SpaceSize = 99;
    alias->SetLinkedFont("fonts\\target.vek");
    const std::string bytes = ObjectFileBytes(alias.Get());
    RefPtr<FontAlias> copy;
    copy = VekCast<FontAlias>(Load(bytes));
    ASSERT_TRUE(copy);
    copy->Release();
    EXPECT_EQ(copy->GetLinkedFont(), "fonts\\target.vek");
    EXPECT_EQ(copy->m_SpaceSize, 0);
    const size_t block = 4 + 4 + std::strlen("FontAlias") + 4 + 4 + std::strlen("role") + 4;
    std::string version = bytes;
    version[block] = 2;
    EXPECT_EQ(Load(version), nullptr);
}

}  // namespace
