// Texture resources: descriptors, image files with their side files, the
// binary and XML sprite tables, empty and placeholder textures.

#include "engine/core/files/decoded_files.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_descriptor.h"
#include "engine/graphics/textures/texture_files.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <limits>
#include <map>

namespace {

using namespace Vek;
using VekTest::LogCapture;

// Fills m_Data directly, with bytes that may contain zeros, so binary tables and text go the same
// way.
RefPtr<VectorFile> FileOf(const std::string& bytes) {
    RefPtr<VectorFile> f(new VectorFile);
    f->m_Data.assign(bytes.begin(), bytes.end());
    return f;
}

// Built from the iterators and not from a C string, so zero bytes inside a table survive.
std::string BytesOf(VectorFile* f) { return std::string(f->m_Data.begin(), f->m_Data.end()); }

// A sprite-table record: [flag] w, h, hx, hy, then four 32-bit values.
struct Record {
    u8 m_Flag;
    u16 m_W, m_H;
    s16 m_HX, m_HY;
    f32 m_L, m_R, m_T, m_B;
};

// Appends the value's bytes as they lie in memory. Fields go in one at a time, which keeps the
// padding of Record out of the table.
template <class T>
void Put(std::string& s, T v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// Builds a sprite table by hand in either form. With the magic the header is 16 bytes and a record
// 25, the first being its flag; without it they are 12 and 24, and no flag is written. The count
// is a separate argument from the records, so that a test can make a header that claims more than
// follows.
std::string ExTable(bool magic, u32 count, u32 w, u32 h, const std::vector<Record>& records) {
    std::string s;
    if (magic) s += std::string("vtx\x01", 4);
    Put<u32>(s, count);
    Put<u32>(s, w);
    Put<u32>(s, h);
    for (const Record& r : records) {
        if (magic) Put<u8>(s, r.m_Flag);
        Put(s, r.m_W);
        Put(s, r.m_H);
        Put(s, r.m_HX);
        Put(s, r.m_HY);
        Put(s, r.m_L);
        Put(s, r.m_R);
        Put(s, r.m_T);
        Put(s, r.m_B);
    }
    return s;
}

// Values are width, height, hot spot, then left, right, top and bottom as fractions of the
// texture. This is the default entry that comes first in a table.
const Record kWhole{0, 8, 8, 4, 4, 0, 1, 0, 1};
// On an 8x8 texture 0..0.5 and 0..0.25 are 4 by 2 texels, which agrees with the width and height
// given.
const Record kA{0, 4, 2, 1, 1, 0, 0.5f, 0, 0.25f};
// Here 0.5..0.75 and 0.25..0.625 are 2 by 3 texels. The hot spot lies outside the sprite, with a
// negative x, so the sign has to survive reading.
const Record kB{0, 2, 3, -1, 7, 0.5f, 0.75f, 0.25f, 0.625f};

TEST(TextureDescriptor, LineForms) {
    struct Case {
        const char* m_Line;
        std::vector<VekString> m_Colors;
        VekString m_Alpha, m_Sprites;
        s32 m_Mip;
    };
    // A comment is cut at the #, but the blank before it stays in the path. An empty tag [] lets
    // the line through; a filled or unclosed one drops it. Blanks and tabs inside the mipmaps key
    // are ignored. A mipmaps value of -3 is taken, while -1, a word or nothing leaves the old
    // value. An unknown key or an empty path changes nothing.
    const Case cases[] = {
        {"c:a.png", {"a.png"}, "", "", 7},
        {"c:a.png # the wall", {"a.png "}, "", "", 7},
        {"[]c:b.png", {"b.png"}, "", "", 7},
        {"[hq]c:b.png", {}, "", "", 7},
        {"[c:b.png", {}, "", "", 7},
        {"a:alpha.png", {}, "alpha.png", "", 7},
        {"s:table_ex", {}, "", "table_ex", 7},
        {"x:other", {}, "", "", 7},
        {"c:", {}, "", "", 7},
        {" mip maps\t: 2", {}, "", "", 2},
        {"mipmaps:  -3", {}, "", "", -3},
        {"mipmaps: -1", {}, "", "", 7},
        {"mipmaps: many", {}, "", "", 7},
        {"mipmaps:", {}, "", "", 7},
        {"# mipmaps: 2", {}, "", "", 7},
    };
    for (const Case& c : cases) {
        TextureDescriptor d;
        // None of the lines sets 7, so finding it afterwards means that the line left the mip
        // value alone.
        d.m_Mip = 7;
        d.ParseLine(c.m_Line);
        EXPECT_EQ(d.m_ColorPaths, c.m_Colors) << c.m_Line;
        EXPECT_EQ(d.m_AlphaPath, c.m_Alpha) << c.m_Line;
        EXPECT_EQ(d.m_SpritePath, c.m_Sprites) << c.m_Line;
        EXPECT_EQ(d.m_Mip, c.m_Mip) << c.m_Line;
    }
}

TEST(TextureDescriptor, FileLinesAndTheLineBuffer) {
    // Of a long line the first 127 characters form a line and the rest is
    // read as the next line.
    std::string longValue(125, 'x');
    // "c:" and 125 characters fill the 127 exactly, so "s:tail" is read as a line of its own
    // although no line break stands before it. A lone \r ends a line like \n does, and the blank
    // lines are skipped.
    std::string text = "a:first\r\n\r\na:second\rc:" + longValue + "s:tail\nc:last";
    TextureDescriptor d;
    d.Read(FileOf(text).Get());
    // Colour paths add up in order, while a later alpha path replaces the earlier one.
    EXPECT_EQ(d.m_ColorPaths, (std::vector<VekString>{longValue, "last"}));
    EXPECT_EQ(d.m_AlphaPath, "second");
    EXPECT_EQ(d.m_SpritePath, "tail");
}

class TextureLoad : public VekTest::TextureGraphics {
protected:
    // Loads a texture of that name from the package as the manager does.
    RefPtr<Texture> LoadNamed(const std::string& name, bool* result = nullptr) {
        // The texture is returned even when Load fails, so that a test can look at the state a
        // failed load leaves. The outcome goes through result, which may be null.
        RefPtr<Texture> t(new Texture(name));
        RefPtr<File> f(m_Package->OpenFile(name));
        bool ok = t->Load(f.Get());
        if (result) *result = ok;
        return t;
    }
    u32 Texel(Texture* t, u32 x, u32 y) {
        PixelBuffer b(1, 1);
        EXPECT_TRUE(Graphics::CopyImageFromTexture(b, t->GetDeviceTexture(), x, y, 1, 1));
        return b.m_Pixels[0];
    }
    // What loading a texture of each name gave: its size, its pixels when
    // it loaded, and the failures it logged.
    struct Outcome {
        bool m_Loaded = false;
        u32 m_Width = 0, m_Height = 0;
        std::vector<u32> m_Pixels;
        s32 m_Failures = 0;
    };
    // Takes the array by reference so that its length is deduced. Outcomes come back in the order
    // of the names, which lets two runs be compared index by index.
    template <size_t N>
    std::vector<Outcome> LoadAll(const char* const (&names)[N]) {
        std::vector<Outcome> out;
        for (const char* name : names) {
            // A new capture for each name keeps the failures of one texture out of the count of
            // the next.
            LogCapture log;
            Outcome o;
            RefPtr<Texture> t = LoadNamed(name, &o.m_Loaded);
            o.m_Width = t->GetWidth();
            o.m_Height = t->GetHeight();
            // A failed load leaves no device texture to copy from, so its pixel list stays empty.
            if (o.m_Loaded) {
                PixelBuffer b(o.m_Width, o.m_Height);
                EXPECT_TRUE(Graphics::CopyImageFromTexture(b, t->GetDeviceTexture(), 0, 0, o.m_Width, o.m_Height));
                o.m_Pixels = b.m_Pixels;
            }
            o.m_Failures = log.Count("Failed to load texture... using NULL resource");
            out.push_back(o);
        }
        return out;
    }
};

TEST_F(TextureLoad, DescriptorTriesColourImagesInOrder) {
    AddFile("img\\wall.png", VekTest::SolidPng(8, 8, 0xFF102030u));
    AddFile("img\\wall.png_ex", ExTable(true, 3, 8, 8, {kWhole, kA, kB}));
    AddFile("img\\wall_a.png", VekTest::GreyPng(8, 8, 0x40));
    // The first colour image does not exist, so the second is used. Alpha, sprites and mip value
    // come from their own lines, whatever their order in the file.
    AddFile("wall.tex", "# wall\nc:img\\missing.png\nc:img\\wall.png\nmipmaps: 2\na:img\\wall_a.png\ns:img\\wall.png_ex\n");
    bool ok = false;
    RefPtr<Texture> t = LoadNamed("wall.tex", &ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(t->GetDeviceTexture(), nullptr);
    EXPECT_EQ(t->GetMipValue(), 2);
    // The full-size level and two smaller ones: 8, 4 and 2 texels wide.
    EXPECT_EQ(t->GetDeviceTexture()->GetLevelCount(), 3u);
    EXPECT_EQ(t->GetWidth(), 8u);
    EXPECT_EQ(t->GetSpriteCount(), 3u);
    // The colour comes from wall.png, the alpha byte 0x40 from the grey image.
    EXPECT_EQ(Texel(t.Get(), 3, 3), 0x40102030u);

    // The line naming the existing image carries a filled tag and is ignored, which leaves just
    // the missing one, so the load fails.
    AddFile("none.tex", "c:img\\missing.png\n[x]c:img\\wall.png\n");
    LoadNamed("none.tex", &ok);
    EXPECT_FALSE(ok);
}

TEST_F(TextureLoad, ImageWithSideFiles) {
    AddFile("hero.png", VekTest::SolidPng(4, 4, 0xFFFF0000u));
    AddFile("hero.png_a", VekTest::GreyPng(4, 4, 0x80));
    AddFile("hero.png_ex", ExTable(false, 3, 4, 4, {kWhole, kA, kB}));
    // The side file is empty: that it exists is enough to choose low quality.
    AddFile("hero.png_lq", "");
    LogCapture log;
    bool ok = false;
    RefPtr<Texture> t = LoadNamed("hero.png", &ok);
    EXPECT_TRUE(ok);
    // Side files are found by adding _a, _ex and _lq to the full name, extension included.
    EXPECT_TRUE(log.Contains("Loading hero.png in low quality"));
    EXPECT_EQ(t->GetSpriteCount(), 3u);
    EXPECT_EQ(Texel(t.Get(), 1, 2), 0x80FF0000u);
    // Entry 0 is the loaded image's, not the file's record 0.
    EXPECT_EQ(t->GetSprite(0)->Width(), 4u);
    // Record 2 is kB. Its negative hot spot and its fraction 0.625 come through unchanged.
    const SpriteEntry* b = t->GetSprite(2);
    EXPECT_EQ(b->Width(), 2u);
    EXPECT_EQ(b->m_HotX, -1);
    EXPECT_EQ(b->m_BottomV, 0.625f);
    EXPECT_FALSE(b->IsComposite());

    // A reload replaces the table instead of appending to it.
    t->AddSprite(0, 0, 1, 1, 0, 0);
    RefPtr<File> again(m_Package->OpenFile("hero.png"));
    EXPECT_TRUE(t->Load(again.Get()));
    EXPECT_EQ(t->GetSpriteCount(), 3u);
}

TEST_F(TextureLoad, RoundedUpImageKeepsItsOwnSprite) {
    AddFile("big.png", VekTest::SolidPng(300, 200, 0xFF00FF00u));
    RefPtr<Texture> t = LoadNamed("big.png");
    // Both sides go up to the next power of two, 300 to 512 and 200 to 256. Sprite 0 keeps the
    // picture's own 300x200, so its right edge is at 300 / 512 and its hot spot at 300 / 2.
    EXPECT_EQ(t->GetWidth(), 512u);
    EXPECT_EQ(t->GetHeight(), 256u);
    ASSERT_EQ(t->GetSpriteCount(), 1u);
    const SpriteEntry* e = t->GetSprite(0);
    EXPECT_EQ(e->Width(), 300u);
    EXPECT_EQ(e->Height(), 200u);
    EXPECT_EQ(e->m_RightU, 300.0f / 512);
    EXPECT_EQ(e->m_BottomV, 200.0f / 256);
    EXPECT_EQ(e->m_HotX, 150);
}

TEST_F(TextureLoad, UpperCaseExtensionIsAnImageAndBrokenImagesFail) {
    // The file holds a PNG under a descriptor's name in capitals. The extension is compared with
    // case, so the bytes are decoded as an image and not read as lines.
    AddFile("SHOUT.TEX", VekTest::SolidPng(2, 2, 0xFFFFFFFFu));
    bool ok = false;
    RefPtr<Texture> t = LoadNamed("SHOUT.TEX", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(t->GetWidth(), 2u);

    AddFile("broken.png", "not an image");
    AddFile("broken.tex", "c:broken.png\n");
    // The same bad image is tried directly and through a descriptor, and both must end alike.
    for (const char* name : {"broken.png", "broken.tex"}) {
        LogCapture log;
        t = LoadNamed(name, &ok);
        EXPECT_FALSE(ok) << name;
        EXPECT_TRUE(log.Contains("Failed to load texture... using NULL resource")) << name;
        EXPECT_EQ(t->GetDeviceTexture(), nullptr);
        // After a failure there is one sprite 128 wide, the size of the placeholder's, although no
        // device texture exists.
        ASSERT_EQ(t->GetSpriteCount(), 1u);
        EXPECT_EQ(t->GetSprite(0)->Width(), 128u);
    }
}

TEST_F(TextureLoad, PicturesDecodedAheadGiveThePixelsOfADirectDecodeAndFailAlike) {
    std::vector<u32> pattern(48 * 20);
    // Multiplying the index by a large odd number gives neighbouring pixels different colours, so
    // a shifted or swapped pixel shows up. Every third pixel keeps the alpha the product gave it
    // and the rest are opaque, which brings partly transparent pixels into the comparison.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = u32(i * 2654435761u) | (i % 3 ? 0xFF000000u : 0u);
    const std::string whole = VekTest::Png(48, 20, pattern);
    AddFile("img\\wall.png", VekTest::SolidPng(8, 8, 0xFF102030u));
    AddFile("img\\wall_a.png", VekTest::GreyPng(8, 8, 0x40));
    AddFile("wall.tex", "c:img\\missing.png\nc:img\\wall.png\na:img\\wall_a.png\n");
    AddFile("hero.png", VekTest::SolidPng(4, 4, 0xFFFF0000u));
    AddFile("hero.png_a", VekTest::GreyPng(4, 4, 0x80));
    AddFile("pattern.png", whole);
    // A header that reads, pixels that do not.
    AddFile("cut.png", whole.substr(0, whole.size() / 2));
    AddFile("cut.tex", "c:cut.png\n");
    AddFile("broken.png", "not an image");
    const char* const names[] = {"wall.tex", "hero.png", "pattern.png", "cut.png", "cut.tex", "broken.png"};
    // Loaded before a scope is open, so these outcomes come from direct decoding and serve as the
    // reference.
    const std::vector<Outcome> direct = LoadAll(names);
    // Declared outside the block because the comparison runs after the scope has closed.
    std::vector<Outcome> ahead;
    {
        DecodedFiles::Scope scope;
        for (const char* name : names) PrepareTextureFiles(name);
        // wall.png and its alpha, hero.png and its alpha, pattern.png, cut.png.
        EXPECT_EQ(DecodedFiles::GetFileCount(), 6u);
        ahead = LoadAll(names);
        // Every picture the loads read was one decoded ahead.
        EXPECT_EQ(DecodedFiles::GetFileCount(), 6u);
    }
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(ahead[i].m_Loaded, direct[i].m_Loaded) << names[i];
        EXPECT_EQ(ahead[i].m_Width, direct[i].m_Width) << names[i];
        EXPECT_EQ(ahead[i].m_Height, direct[i].m_Height) << names[i];
        EXPECT_EQ(ahead[i].m_Pixels, direct[i].m_Pixels) << names[i];
        EXPECT_EQ(ahead[i].m_Failures, direct[i].m_Failures) << names[i];
    }
    EXPECT_TRUE(direct[0].m_Loaded && direct[1].m_Loaded && direct[2].m_Loaded);
    // Index 3 * 8 + 3 is the texel (3, 3) of the 8 wide image; its alpha is the grey image's 0x40.
    EXPECT_EQ(direct[0].m_Pixels[3 * 8 + 3], 0x40102030u);
    EXPECT_FALSE(direct[3].m_Loaded || direct[4].m_Loaded || direct[5].m_Loaded);
    // One failure is logged for the cut picture, so the equal counts above are not merely zero
    // against zero.
    EXPECT_EQ(direct[3].m_Failures, 1);
}

// A start names its first pictures before their package is mounted: read
// from the package ahead, they give the loads from the mounted one their
// pixels; a picture whose bytes changed meanwhile is decoded at its load,
// and closing the scope unused lets everything go.
TEST_F(TextureLoad, PicturesNamedAheadFromAPackageNotMountedGiveTheMountedPixels) {
    std::vector<u32> pattern(40 * 24);
    // Works like the pattern of the test before, here with every fifth pixel keeping its own
    // alpha.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = u32(i * 2246822519u) | (i % 5 ? 0xFF000000u : 0u);
    const std::map<std::string, std::string> files = {
        {"img\\wall.png", VekTest::SolidPng(8, 8, 0xFF102030u)},
        {"img\\wall_a.png", VekTest::GreyPng(8, 8, 0x40)},
        {"wall.tex", "c:img\\missing.png\nc:img\\wall.png\na:img\\wall_a.png\n"},
        {"pattern.png", VekTest::Png(40, 24, pattern)},
        {"changed.png", VekTest::SolidPng(4, 4, 0xFF00FF00u)},
        {"broken.png", "not an image"},
    };
    const char* const names[] = {"wall.tex", "pattern.png", "changed.png", "broken.png"};
    // Stands for a package that exists but is not mounted: it holds the files while m_Package,
    // where the loads look, has none.
    RefPtr<VekTest::MemoryPackage> later(new VekTest::MemoryPackage);
    later->m_Files = files;
    // Gives the mounted package the same files except changed.png, whose picture turns from green
    // to magenta while its name and size stay the same.
    auto mount = [&] {
        m_Package->m_Files = files;
        m_Package->m_Files["changed.png"] = VekTest::SolidPng(4, 4, 0xFFFF00FFu);
    };
    mount();
    const std::vector<Outcome> direct = LoadAll(names);
    // Emptied after the reference loads, so that the preparation below cannot find the files in
    // the mounted package.
    m_Package->m_Files.clear();

    std::vector<Outcome> ahead;
    {
        // The scope is given the package to read from. It holds a reference to it, which the count
        // at the end of the test checks.
        DecodedFiles::Scope scope({RefPtr<Package>(later.Get())});
        for (const char* name : names) PrepareTextureFiles(name);
        // wall.png and its alpha, pattern.png, changed.png; broken.png's
        // header does not read.
        EXPECT_EQ(DecodedFiles::GetFileCount(), 4u);
        // The files appear after the preparation and before the loads, the order the test is
        // about.
        mount();
        ahead = LoadAll(names);
        // Only the changed picture was decoded at its load.
        EXPECT_EQ(DecodedFiles::GetFileCount(), 5u);
    }
    EXPECT_EQ(DecodedFiles::GetFileCount(), 0u);
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(ahead[i].m_Loaded, direct[i].m_Loaded) << names[i];
        EXPECT_EQ(ahead[i].m_Pixels, direct[i].m_Pixels) << names[i];
        EXPECT_EQ(ahead[i].m_Failures, direct[i].m_Failures) << names[i];
    }
    ASSERT_TRUE(direct[0].m_Loaded && direct[1].m_Loaded && direct[2].m_Loaded);
    // The reference shows the mounted magenta. As the outcomes were equal, the green picture
    // decoded ahead was not used.
    EXPECT_EQ(direct[2].m_Pixels[0], 0xFFFF00FFu);
    EXPECT_EQ(direct[3].m_Failures, 1);

    // Given up before anything loads: the scope lets go of its results and
    // of the package, and nothing is read from it any more.
    {
        DecodedFiles::Scope scope({RefPtr<Package>(later.Get())});
        for (const char* name : names) PrepareTextureFiles(name);
        EXPECT_EQ(DecodedFiles::GetFileCount(), 4u);
    }
    EXPECT_EQ(DecodedFiles::GetFileCount(), 0u);
    // The one reference left is the test's own pointer.
    EXPECT_EQ(later->GetRefCount(), 1);
    m_Package->m_Files.clear();
    // This scope is given no package and the mounted one is empty, so pattern.png has nowhere to
    // come from, although the earlier scopes had read it.
    DecodedFiles::Scope after;
    PrepareTextureFiles("pattern.png");
    EXPECT_EQ(DecodedFiles::GetFileCount(), 0u);
}

// Starts each test with an 8x8 texture that has its default sprite alone. On 8 texels the edges
// turn into eighths, which floats hold exactly, so coordinates can be compared for equality.
class SpriteTable : public TextureLoad {
protected:
    void SetUp() override {
        TextureLoad::SetUp();
        AddFile("t.png", VekTest::SolidPng(8, 8, 0xFFFFFFFFu));
        m_Tex = LoadNamed("t.png");
        ASSERT_EQ(m_Tex->GetWidth(), 8u);
    }
    void TearDown() override {
        // Released before the base fixture takes the graphics down.
        m_Tex = nullptr;
        TextureLoad::TearDown();
    }
    RefPtr<Texture> m_Tex;
};

TEST_F(SpriteTable, BinaryTableWritesAndReadsBackByteExactly) {
    m_Tex->AddSprite(0, 0, 4, 2, 1, 1);
    m_Tex->AddSprite(4, 2, 2, 5, -3, 9);
    m_Tex->Sprites().emplace_back();
    m_Tex->Sprites().back().SetParts(1, 2);
    // The composite's width is set by hand so that its record holds a value of its own to carry
    // through the round trip.
    m_Tex->Sprites().back().m_Width = 6;
    RefPtr<VectorFile> out(new VectorFile);
    LogCapture log;
    ASSERT_TRUE(m_Tex->SaveTextureExData(out.Get()));
    EXPECT_TRUE(log.Contains("Texture::SaveTextureExData -> Saved 4 sprites"));
    std::string bytes = BytesOf(out.Get());
    // 16 bytes of header and four records of 25 make 116. The default sprite is saved too.
    ASSERT_EQ(bytes.size(), 16u + 4 * 25);
    // The length is given because the count 4 is followed by zero bytes, at which a plain C string
    // would end.
    EXPECT_EQ(bytes.substr(0, 8), std::string("vtx\x01\x04\0\0\0", 8));
    // Offset 16 + 3 * 25 = 91 is the first byte of record 3, the flag that marks a composite.
    EXPECT_EQ(bytes[16 + 3 * 25], 1);

    RefPtr<Texture> copy = LoadNamed("t.png");
    ASSERT_TRUE(copy->LoadTextureExData(FileOf(bytes).Get()));
    ASSERT_EQ(copy->GetSpriteCount(), 4u);
    EXPECT_TRUE(copy->GetSprite(3)->IsComposite());
    EXPECT_EQ(copy->GetSprite(3)->LastPart(), 2u);
    RefPtr<VectorFile> again(new VectorFile);
    ASSERT_TRUE(copy->SaveTextureExData(again.Get()));
    // Comparing the bytes of a second save covers the fields not checked one by one, hot spots and
    // part numbers among them.
    EXPECT_EQ(BytesOf(again.Get()), bytes);

    // Importing appends: the same table twice gives its entries twice.
    EXPECT_TRUE(copy->ImportFromFile(0, FileOf(bytes).Get()));
    // Four entries and three more: the default entry of the imported table is not added again.
    EXPECT_EQ(copy->GetSpriteCount(), 7u);
}

TEST_F(SpriteTable, TablesThatDoNotFitAreRefused) {
    struct Case {
        const char* m_What;
        std::string m_Bytes;
        const char* m_Log;
    };
    std::string cut = ExTable(true, 3, 8, 8, {kWhole, kA, kB});
    // One byte short, so that the last record is incomplete while the header still says three.
    cut.resize(cut.size() - 1);
    // The huge count claims 2147483647 records where two follow, and the bare header five where
    // none do. A table with just the default entry, or with a count of 0, is whole but holds no
    // sprites, and is told apart by its message.
    const Case cases[] = {
        {"huge count", ExTable(true, 0x7FFFFFFF, 8, 8, {kWhole, kA}), "Sprite table damaged"},
        {"cut short", cut, "Sprite table damaged"},
        {"header only", std::string("vtx\x01\x05\0\0\0", 8), "Sprite table damaged"},
        {"default only", ExTable(true, 1, 8, 8, {kWhole}), "No sprites in file->.."},
        {"empty", ExTable(false, 0, 8, 8, {}), "No sprites in file->.."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(m_Tex->LoadTextureExData(FileOf(c.m_Bytes).Get())) << c.m_What;
        EXPECT_TRUE(log.Contains(c.m_Log)) << c.m_What;
        // A refused table leaves the texture with its default sprite and none of the records that
        // could be read.
        EXPECT_EQ(m_Tex->GetSpriteCount(), 1u) << c.m_What;
    }
    // Three bytes are too few even for the magic.
    EXPECT_FALSE(m_Tex->LoadTextureExData(FileOf("vtx").Get()));

    LogCapture log;
    // A table made for a 16 wide texture is taken with a note in the log. Edges are fractions, so
    // 0.75 is stored as it stands and not rescaled.
    EXPECT_TRUE(m_Tex->LoadTextureExData(FileOf(ExTable(false, 2, 16, 8, {kWhole, kB})).Get()));
    EXPECT_TRUE(log.Contains("Texture size does not match"));
    EXPECT_EQ(m_Tex->GetSprite(1)->m_RightU, 0.75f);
}

// A table read for its own size (the picture not decoded) refuses a size no
// picture has.
TEST_F(SpriteTable, ASizedTableTakesItsSizeWithinAPicturesBounds) {
    AddFile("s.png_ex", ExTable(true, 2, 16, 8, {kWhole, kB}));
    RefPtr<Texture> t(new Texture("s.png"));
    // The file passed in is empty: the size comes from the header of s.png_ex, found through the
    // texture's name.
    ASSERT_TRUE(t->LoadSpriteTable(FileOf("").Get()));
    EXPECT_EQ(t->GetWidth(), 16u);
    EXPECT_EQ(t->GetSpriteCount(), 2u);
    // Zero, 65537 and 2147483648: no size at all, one just above 65536, and one with the top bit
    // set.
    for (const u32 side : {0u, 0x10001u, 0x80000000u}) {
        LogCapture log;
        AddFile("u.png_ex", ExTable(true, 2, side, side, {kWhole, kB}));
        RefPtr<Texture> u(new Texture("u.png"));
        EXPECT_FALSE(u->LoadSpriteTable(FileOf("").Get())) << side;
        EXPECT_TRUE(log.Contains("Sprite table damaged")) << side;
    }
}

// Table values out of range are brought in where they are read, so that
// drawing and the exports compute with them safely.
TEST_F(SpriteTable, ValuesFromFilesAreKeptInRange) {
    const f32 inf = std::numeric_limits<f32>::infinity(), nan = std::numeric_limits<f32>::quiet_NaN();
    Record composite{1, 6, 6, 0, 0, 0, 0, 0, 0};
    const u32 hugePart = 0xFFFFFFFFu;
    // In a composite the slot of the right edge holds the number of the last part as an integer.
    // memcpy puts the bits there without converting them to a float.
    std::memcpy(&composite.m_R, &hugePart, 4);
    ASSERT_TRUE(m_Tex->LoadTextureExData(
        FileOf(ExTable(true, 4, 8, 8, {kWhole, {0, 4, 4, 0, 0, inf, -inf, nan, 1e30f}, kA, composite})).Get()));
    // Entry 1 has infinity, minus infinity, NaN and 1e30 as its edges. The first three become 0
    // and the last is limited to 1024.
    const SpriteEntry* e = m_Tex->GetSprite(1);
    EXPECT_EQ(e->m_LeftU, 0.0f) << "not finite: 0";
    EXPECT_EQ(e->m_RightU, 0.0f);
    EXPECT_EQ(e->m_TopV, 0.0f);
    EXPECT_EQ(e->m_BottomV, 1024.0f) << "a thousand and more texture sizes away: moved in";
    EXPECT_EQ(m_Tex->GetSprite(2)->m_RightU, 0.5f) << "values in range stay";
    // 0xFFFFFFFF read as a float is NaN. 0x007FFFFF has an exponent of zero, so it is a finite,
    // very small number.
    EXPECT_EQ(m_Tex->GetSprite(3)->LastPart(), 0x007FFFFFu) << "part numbers stay finite as floats";
    RefPtr<VectorFile> out(new VectorFile);
    // Writing the sprite list computes with the values just read, so it has to succeed on this
    // table as well.
    EXPECT_TRUE(m_Tex->ExportToFile(2, out.Get()));

    // XML rectangles at the integer limits.
    VekTest::TempDir dir;
    const std::string path = dir.Write("limits.txt",
                                       "<Texture Ver=\"1.0\" SpritesNum=\"2\" Width=\"8\" Height=\"8\">"
                                       "<Sprite ID=\"0\" x=\"-2147483648\" y=\"2147483647\" Width=\"2147483647\" "
                                       "Height=\"-2147483648\" xOrgin=\"0\" yOrgin=\"0\" /></Texture>")
                                 .string();
    ASSERT_TRUE(m_Tex->Import(1, path));
    // The list promises two sprites and holds one; the count follows the elements found.
    ASSERT_EQ(m_Tex->GetSpriteCount(), 1u);
    EXPECT_EQ(m_Tex->GetSprite(0)->Width(), 0x7FFFu);
    EXPECT_EQ(m_Tex->GetSprite(0)->Height(), 0xFFFFu);
    // x is limited to -16777216, up to which a float holds whole numbers exactly, and then divided
    // by the texture's width of 8.
    EXPECT_EQ(m_Tex->GetSprite(0)->m_LeftU, f32(-(1 << 24)) / 8);
}

TEST_F(SpriteTable, XmlSpriteListExportAndImport) {
    m_Tex->AddSprite(2, 4, 6, 8, 1, 2);
    m_Tex->AddSprite(1, 1, 3, 2, -1, 0);
    RefPtr<VectorFile> out(new VectorFile);
    ASSERT_TRUE(m_Tex->ExportToFile(2, out.Get()));
    std::string xml = BytesOf(out.Get());
    EXPECT_NE(xml.find("<?xml version=\"1.0\" ?>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Texture Ver=\"1.0\" SpritesNum=\"3\" Width=\"8\" Height=\"8\">"), std::string::npos) << xml;
    // AddSprite took the edges 2, 4, 6 and 8; the list stores position and size, so the width is 6
    // - 2 = 4. The spelling xOrgin is part of the format: the import reads the same name.
    EXPECT_NE(xml.find("<Sprite ID=\"1\" x=\"2\" y=\"4\" Width=\"4\" Height=\"4\" xOrgin=\"1\" yOrgin=\"2\" />"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("ID=\"2\""), std::string::npos);

    VekTest::TempDir dir;
    std::string path = dir.Write("sprites.txt", xml).string();
    RefPtr<Texture> copy = LoadNamed("t.png");
    // These bring the copy to four sprites, so that three after the import shows a replaced table
    // and not an extended one.
    copy->AddSprite(0, 0, 1, 1, 0, 0);
    copy->AddSprite(0, 0, 1, 1, 0, 0);
    copy->AddSprite(0, 0, 1, 1, 0, 0);
    ASSERT_TRUE(copy->Import(1, path));
    ASSERT_EQ(copy->GetSpriteCount(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        const SpriteEntry *a = m_Tex->GetSprite(i), *b = copy->GetSprite(i);
        EXPECT_EQ(b->m_LeftU, a->m_LeftU);
        EXPECT_EQ(b->m_BottomV, a->m_BottomV);
        EXPECT_EQ(b->m_HotX, a->m_HotX);
        EXPECT_FALSE(b->IsComposite());
    }

    struct Case {
        const char* m_Text;
        const char* m_Log;
    };
    // A wrong root or text that is no XML counts as corrupted. The right root with no sprites,
    // without a height, or with a sprite that lacks attributes counts as failed parsing.
    const Case bad[] = {
        {"<Other/>", "Texture text file corrupted"},
        {"garbage", "Texture text file corrupted"},
        {"<Texture Width=\"8\" Height=\"8\" SpritesNum=\"0\"/>", "Failed parsing texture sprite text file->.."},
        {"<Texture Width=\"8\" SpritesNum=\"1\"/>", "Failed parsing texture sprite text file->.."},
        {"<Texture Width=\"8\" Height=\"8\" SpritesNum=\"1\"><Sprite x=\"1\"/></Texture>",
         "Failed parsing texture sprite text file->.."},
    };
    for (const Case& c : bad) {
        LogCapture log;
        EXPECT_FALSE(copy->Import(1, dir.Write("bad.txt", c.m_Text).string())) << c.m_Text;
        EXPECT_TRUE(log.Contains(c.m_Log)) << c.m_Text;
        // The table imported before must survive each failed import.
        EXPECT_EQ(copy->GetSpriteCount(), 3u);
    }
    // Another size is only noted; numbers read like atoi; any child counts.
    LogCapture log;
    // " +16" reads as 16, "8x" as 8 and "a" as 0, and the promised nine sprites are one.
    ASSERT_TRUE(copy->Import(1, dir.Write("odd.txt", "<Texture Width=\" +16\" Height=\"8x\" SpritesNum=\"9\">"
                                                     "<Any x=\"4\" y=\"0\" Width=\"-2\" Height=\"1\" xOrgin=\"a\" "
                                                     "yOrgin=\"3\"/></Texture>")
                                     .string()));
    EXPECT_TRUE(log.Contains("Texture::Import -> Texture of defferent size, sprites might not match..."));
    ASSERT_EQ(copy->GetSpriteCount(), 1u);
    // From x = 4 a width of -2 reaches back to 2, so the sprite is 2 wide and its right edge lies
    // at 2. It is divided by the texture's own width of 8, not by the 16 in the file.
    EXPECT_EQ(copy->GetSprite(0)->Width(), 2u);
    EXPECT_EQ(copy->GetSprite(0)->m_RightU, 2.0f / 8);
    EXPECT_EQ(copy->GetSprite(0)->m_HotX, 0);
}

TEST_F(SpriteTable, ExportAndImportFormats) {
    // Neither texture is loaded: extensions and captions follow from the name and the format
    // number.
    RefPtr<Texture> dungeon(new Texture("textures\\dungeon.tex"));
    RefPtr<Texture> plain(new Texture("textures\\noext"));
    EXPECT_EQ(dungeon->GetExportExtension(1), ".tex_ex");
    EXPECT_EQ(dungeon->GetImportExtension(0), ".tex_ex");
    // Without an extension of its own the name is treated as a .tga.
    EXPECT_EQ(plain->GetExportExtension(1), ".tga_ex");
    EXPECT_EQ(dungeon->GetExportCaption(0), "Save texture image as TGA");
    EXPECT_EQ(dungeon->GetExportExtension(2), ".txt");
    EXPECT_EQ(dungeon->GetImportCaption(1), "Import Sprites from Text File");
    // Starts as true so that the call is seen to write false and not just to return it.
    bool flag = true;
    EXPECT_FALSE(dungeon->GetExportFlag(flag));
    EXPECT_FALSE(flag);
    RefPtr<VectorFile> out(new VectorFile);
    // Export knows formats 0 to 2 and import 0 and 1, so these are the first numbers past the end.
    EXPECT_FALSE(dungeon->ExportToFile(3, out.Get()));
    EXPECT_FALSE(dungeon->ImportFromFile(2, out.Get()));

    LogCapture log;
    EXPECT_FALSE(dungeon->ExportToFile(0, out.Get()));
    EXPECT_TRUE(log.Contains("Texture::SaveTexture() -> The texture is not initialized!!!"));
    ASSERT_TRUE(m_Tex->ExportToFile(0, out.Get()));
    // A TGA header of 18 bytes and 8 * 8 texels of 4 bytes make 274. The exact size also shows
    // that the refused exports before it wrote nothing into the same file.
    EXPECT_EQ(out->m_Data.size(), 18u + 8 * 8 * 4);
}

TEST_F(TextureLoad, EmptyAndPlaceholderTextures) {
    RefPtr<Texture> t(new Texture("cache"));
    ASSERT_TRUE(t->CreateEmpty(64, 32));
    EXPECT_EQ(t->GetWidth(), 64u);
    ASSERT_EQ(t->GetSpriteCount(), 1u);
    // The hot spot of the default sprite is the middle, 64 / 2.
    EXPECT_EQ(t->GetSprite(0)->m_HotX, 32);
    EXPECT_EQ(t->GetSprite(0)->m_RightU, 1.0f);

    // Makes the device refuse the next texture. It is switched back below so that later creations
    // work again.
    Device()->Recording().m_FailCreateTexture = true;
    LogCapture log;
    EXPECT_FALSE(t->CreateEmpty(16, 16));
    EXPECT_TRUE(log.Contains("Failed to create empty texture... "));
    // The 64x32 texture from the first call is gone as well: a failed creation leaves none behind.
    EXPECT_EQ(t->GetDeviceTexture(), nullptr);
    Device()->Recording().m_FailCreateTexture = false;

    Texture* a = Texture::GetNullTexture();
    // Read after the first call, so the second one must add exactly one reference.
    s32 count = a->GetRefCount();
    Texture* b = Texture::GetNullTexture();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->GetRefCount(), count + 1);
    EXPECT_EQ(a->GetName(), "null_texture");
    ASSERT_EQ(a->GetSpriteCount(), 1u);
    EXPECT_EQ(a->GetSprite(0)->Width(), 128u);
    EXPECT_EQ(a->GetSprite(0)->m_RightU, 1.0f);
    EXPECT_EQ(a->GetDeviceTexture(), nullptr);
    // Released to the end, it stays.
    while (a->GetRefCount() > 0) a->Release();
    a->Release();
    EXPECT_EQ(Texture::GetNullTexture()->GetName(), "null_texture");
    // Gives back the reference that the GetNullTexture call in the line before handed out.
    a->Release();
}

}  // namespace
