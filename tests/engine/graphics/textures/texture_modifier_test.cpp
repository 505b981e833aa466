// Sprite ranges and the pixel operations of the texture modifier.

#include "engine/core/root/random.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/sprite_range.h"
#include "engine/graphics/textures/texture_modifier.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/support/test_support.h"

#include <functional>

namespace {

using namespace Vek;
using VekTest::LogCapture;

using Pairs = std::vector<SpriteRange::Pair>;

// The ranges are built without a modifier, since Parse and ToString work on the text and the pairs
// alone.
TEST(SpriteRangeText, ParsingAndText) {
    struct Case {
        const char* m_Text;
        Pairs m_Pairs;
        const char* m_String;
    };
    // A reversed range is put in order, so "3-1" gives 1-3. Leading blanks are accepted, but an
    // entry with something after its number, such as "5 " or "7x", is dropped. In a range a side
    // without a number counts as 0: "-2" gives 0-2, and "2 - x" gives 2 and 0, then 0-2 once
    // ordered. Null reads like empty text.
    const Case cases[] = {
        {"1-4;247-255;283-290;421;422", {{1, 4}, {247, 255}, {283, 290}, {421, 421}, {422, 422}},
         "1-4; 247-255; 283-290; 421; 422"},
        {"3-1;5;x", {{1, 3}, {5, 5}}, "1-3; 5"},
        {"13-18;19-35;48-51;", {{13, 18}, {19, 35}, {48, 51}}, "13-18; 19-35; 48-51"},
        {"5 ;  6;7x;-2", {{6, 6}, {0, 2}}, "6; 0-2"},
        {"9; 2 - x", {{9, 9}, {0, 2}}, "9; 0-2"},
        {"", {}, ""},
        {nullptr, {}, ""},
    };
    for (const Case& c : cases) {
        RefPtr<SpriteRange> r(new SpriteRange(nullptr, true));
        r->Parse(c.m_Text);
        // Streaming a null char pointer is undefined, so the null case is given a printable name.
        EXPECT_EQ(r->GetPairs(), c.m_Pairs) << (c.m_Text ? c.m_Text : "null");
        EXPECT_EQ(r->ToString(), c.m_String);
    }
}

// Works on a 32x8 texture whose sprites lie at known places. Tests write texels with Fill and Set,
// edit them through a TextureModifier, and read the device texture back with Texel.
class TextureModifierTest : public VekTest::TextureGraphics {
protected:
    // The base fixture is set up first and torn down last, so m_Tex is created and released while
    // the graphics still exist.
    void SetUp() override {
        TextureGraphics::SetUp();
        m_Tex = new Texture("deco.png");
        ASSERT_TRUE(m_Tex->CreateEmpty(32, 8));
        // Sprite 1: row 0, columns 0..3; sprite 2: (10, 2)-(20, 6); sprite 3
        // reaches the right edge; 4 is a composite of 1..2.
        m_Tex->AddSprite(0, 0, 4, 1, 0, 0);
        m_Tex->AddSprite(10, 2, 20, 6, 0, 0);
        m_Tex->AddSprite(28, 7, 32, 8, 0, 0);
        // A composite has parts and no rectangle of its own, so it is put straight into the table
        // instead of going through AddSprite.
        m_Tex->Sprites().emplace_back();
        m_Tex->Sprites().back().SetParts(1, 2);
        Fill(0x80102030u);
    }
    void TearDown() override {
        m_Tex = nullptr;
        TextureGraphics::TearDown();
    }
    // A failed ASSERT in this helper leaves the helper and not the calling test, which goes on
    // with the failure recorded.
    void Fill(u32 color) {
        PixelBuffer b(32, 8);
        b.Fill(color);
        ASSERT_TRUE(Graphics::DrawImageOnTexture(b, 0, m_Tex->GetDeviceTexture(), 0));
    }
    // In DrawImageOnTexture the x position comes before the texture and the y position after it.
    void Set(u32 x, u32 y, u32 color) {
        PixelBuffer b(1, 1);
        b.m_Pixels[0] = color;
        ASSERT_TRUE(Graphics::DrawImageOnTexture(b, x, m_Tex->GetDeviceTexture(), y));
    }
    // Uses EXPECT because ASSERT needs a function that returns void.
    u32 Texel(u32 x, u32 y) {
        PixelBuffer b(1, 1);
        EXPECT_TRUE(Graphics::CopyImageFromTexture(b, m_Tex->GetDeviceTexture(), x, y, 1, 1));
        return b.m_Pixels[0];
    }
    RefPtr<Texture> m_Tex;
};

TEST_F(TextureModifierTest, SpriteRectangles) {
    // With a margin of 2 the rectangles grow by two texels on each side and are cut at the
    // texture's edges. Sprite 2, (10, 2)-(20, 6), becomes (8, 0)-(22, 8); for sprite 3 the right
    // edge would be 34 and stays 32. An unknown sprite gives an empty rectangle.
    RefPtr<TextureModifier> m(new TextureModifier(m_Tex.Get(), 2));
    EXPECT_EQ(m->GetSpriteRect(2), (SpriteRect{8, 0, 22, 8}));
    EXPECT_EQ(m->GetSpriteRect(1), (SpriteRect{0, 0, 6, 3}));
    EXPECT_EQ(m->GetSpriteRect(3), (SpriteRect{26, 5, 32, 8}));
    EXPECT_EQ(m->GetSpriteRect(99), (SpriteRect{}));

    RefPtr<TextureModifier> none(new TextureModifier(nullptr, 0));
    LogCapture log;
    EXPECT_EQ(none->GetSpriteRect(1), (SpriteRect{}));
    EXPECT_TRUE(log.Contains("TextureModifier: no texture"));
    // Sprites must return a usable range even without a texture, or this chain would call through
    // null. The edits do nothing, so the modifier stays unchanged and Commit has nothing to write.
    none->Sprites("1")->GrayScale()->AdjustIntensity(1);
    EXPECT_FALSE(none->IsChanged());
    none->Commit();
    EXPECT_TRUE(log.Contains("TextureModifier::Commit(): nothing has been changed"));
}

TEST_F(TextureModifierTest, PixelOperations) {
    struct Case {
        const char* m_Name;
        u32 m_In;
        std::function<void(SpriteRange*)> m_Op;
        u32 m_Out;
    };
    // Alpha is kept throughout. Grey is the plain mean: (10 + 20 + 40) / 3 = 23, or 0x17. Black
    // and white compares that mean with the threshold: 126 gives black, 128 itself gives white.
    // Intensity v multiplies by 1 + v and clamps, so 1 turns 0x64 into 0xC8 and 0x96 into 0xFF,
    // and -3 ends at 0. Brightness 0.5 adds 127.5 and truncates: 0x10 becomes 0x8F. Gamma g raises
    // the channel to 1 / g, so 2 takes 0x40 to 0x7F.
    const Case cases[] = {
        {"grey", 0x7F0A1428u, [](SpriteRange* r) { r->GrayScale(); }, 0x7F171717u},
        {"black", 0x11827880u, [](SpriteRange* r) { r->BlackAndWhite(128); }, 0x11000000u},
        {"white", 0x11808080u, [](SpriteRange* r) { r->BlackAndWhite(128); }, 0x11FFFFFFu},
        {"intensity 0", 0xFF6496C8u, [](SpriteRange* r) { r->AdjustIntensity(0); }, 0xFF6496C8u},
        {"intensity 1", 0xFF6496C8u, [](SpriteRange* r) { r->AdjustIntensity(1); }, 0xFFC8FFFFu},
        {"intensity -3", 0xFF6496C8u, [](SpriteRange* r) { r->AdjustIntensity(-3); }, 0xFF000000u},
        {"contrast 1", 0xFF00FF80u, [](SpriteRange* r) { r->AdjustContrastAndBrightness(1, 0); }, 0xFF00FF80u},
        {"contrast 0", 0xFF00FF13u, [](SpriteRange* r) { r->AdjustContrastAndBrightness(0, 0); }, 0xFF808080u},
        {"brightness", 0xFF00FF10u, [](SpriteRange* r) { r->AdjustContrastAndBrightness(1, 0.5f); }, 0xFF7FFF8Fu},
        {"gamma 1", 0xFF01407Fu, [](SpriteRange* r) { r->AdjustGamma(1); }, 0xFF01407Fu},
        {"gamma 2", 0xFF0040FFu, [](SpriteRange* r) { r->AdjustGamma(2); }, 0xFF007FFFu},
        {"gamma -1", 0xFF0040FFu, [](SpriteRange* r) { r->AdjustGamma(-1); }, 0xFFFFFFFFu},
        {"darker", 0xFFFF0000u, [](SpriteRange* r) { r->AdjustHSL(0, 0, -0.25f); }, 0xFF7F0000u},
        {"hue", 0xFFFF0000u, [](SpriteRange* r) { r->AdjustHSL(1.0f / 3, 0, 0); }, 0xFF00FF00u},
        {"desaturate", 0xFFFF0000u, [](SpriteRange* r) { r->AdjustHSL(0, -1, 0); }, 0xFF7F7F7Fu},
        {"balance 0", 0xFF123456u, [](SpriteRange* r) { r->ColorBalance(0, 0, 0, 0, 0, 0, 0, 0, 0, false); },
         0xFF123456u},
        {"shadow red", 0xFF000000u, [](SpriteRange* r) { r->ColorBalance(0.5f, 0, 0, 0, 0, 0, 0, 0, 0, false); },
         0xFF590000u},
        {"highlight blue", 0xFF000096u,
         [](SpriteRange* r) { r->ColorBalance(0, 0, 0, 0, 0, 0, 0, 0, 1, false); }, 0xFF0000B5u},
        {"preserved", 0xFF000000u, [](SpriteRange* r) { r->ColorBalance(0.5f, 0, 0, 0, 0, 0, 0, 0, 0, true); },
         0xFF000000u},
        {"twice", 0xFF102030u,
         [](SpriteRange* r) { r->AdjustIntensity(1)->AdjustIntensity(1); }, 0xFF4080C0u},
    };
    for (const Case& c : cases) {
        // The previous case committed its result into the same texture, so the background is
        // painted afresh.
        Fill(0x80102030u);
        for (u32 x = 0; x < 4; ++x) Set(x, 0, c.m_In);
        RefPtr<TextureModifier> m(new TextureModifier(m_Tex.Get(), 0));
        c.m_Op(m->Sprites("1"));
        // Holds for operations that alter no value too, such as intensity 0: the flag records that
        // an edit ran, not that pixels differ.
        EXPECT_TRUE(m->IsChanged()) << c.m_Name;
        m->Commit();
        EXPECT_FALSE(m->IsChanged());
        // Column 3 is the last one of sprite 1. The two texels after it, one to the right and one
        // below, show that the edit stopped at the sprite's edge.
        EXPECT_EQ(Texel(3, 0), c.m_Out) << c.m_Name << std::hex << " got " << Texel(3, 0);
        EXPECT_EQ(Texel(4, 0), 0x80102030u) << c.m_Name;
        EXPECT_EQ(Texel(0, 1), 0x80102030u) << c.m_Name;
    }
}

TEST_F(TextureModifierTest, SelectionsMarginsAndComposites) {
    struct Case {
        const char* m_Text;
        bool m_SkipComposite;
        u16 m_Margin;
        std::vector<std::pair<u32, u32>> m_Changed, m_Kept;
    };
    // Right and bottom edges are exclusive: sprite 2 changes (19, 5) but not (20, 5). With margin
    // 2 it reaches (21, 7) and stops before column 22. Composite 4 is passed over when composites
    // are skipped, otherwise its parts 1 and 2 are edited. Empty text selects the whole table. The
    // range up to 1000000000 runs far past the last sprite and must still finish.
    const Case cases[] = {
        {"2", true, 0, {{10, 2}, {19, 5}}, {{9, 2}, {20, 5}, {10, 6}}},
        {"2", true, 2, {{8, 0}, {21, 7}}, {{7, 0}, {22, 0}}},
        {"3", true, 0, {{31, 7}}, {{27, 7}}},
        {"4", true, 0, {}, {{0, 0}, {10, 2}}},
        {"4", false, 0, {{0, 0}, {10, 2}}, {{5, 0}}},
        {"", true, 0, {{0, 0}, {31, 7}}, {}},
        {"4-1000000000", true, 0, {}, {{10, 2}}},
    };
    for (const Case& c : cases) {
        Fill(0xFF102030u);
        RefPtr<TextureModifier> m(new TextureModifier(m_Tex.Get(), c.m_Margin));
        // Intensity 1 doubles the channels, 0x102030 to 0x204060. A texel edited twice would show
        // 0x4080C0, so the check also catches double work where sprites overlap.
        m->Sprites(c.m_Text, c.m_SkipComposite)->AdjustIntensity(1);
        m->Commit();
        for (auto [x, y] : c.m_Changed) EXPECT_EQ(Texel(x, y), 0xFF204060u) << c.m_Text << " " << x << "," << y;
        for (auto [x, y] : c.m_Kept) EXPECT_EQ(Texel(x, y), 0xFF102030u) << c.m_Text << " " << x << "," << y;
    }
}

// A second engine with the same seed replays the draws, which lets the test predict the noise and
// count how many numbers were used.
TEST_F(TextureModifierTest, NoiseDrawsOncePerPixel) {
    Fill(0xFF808080u);
    GetRandomEngine().Seed(77);
    RandomEngine reference(77);
    RefPtr<TextureModifier> m(new TextureModifier(m_Tex.Get(), 0));
    SpriteRange* range = m->Sprites("1");
    // Probability 0 still selects the draws whose r mod 1000 is 0.
    range->AddNoiseIntensity(0.5f, 0);
    for (u32 x = 0; x < 4; ++x) {
        // The remainder lies in 0..1000000 and serves twice: r mod 1000 decides whether the pixel
        // is changed, r / 500 - 1000 gives a strength from -1000 to 1000. For r = 1000000 the
        // factor is 1 * 0.5 + 1 = 1.5, and 128 becomes 192.
        u32 r = reference.Next() % 1000001u;
        u32 want = 0x80;
        if (r % 1000 == 0) want = u32(std::min(128.0f * ((f32(s32(r / 500) - 1000) / 1000.0f) * 0.5f + 1), 255.0f));
        // Reads the modifier's own image, where edits appear before a commit. Row 0 comes first,
        // so x is also the index.
        EXPECT_EQ(m->GetImage()->m_Pixels[x] & 0xFF, want) << x;
    }
    range->AddNoiseLightness(0.25f, 1);
    for (u32 x = 0; x < 4; ++x) reference.Next();
    // The next numbers agree only if the lightness noise drew once for each of the four pixels, as
    // the intensity noise did.
    EXPECT_EQ(GetRandomEngine().Next(), reference.Next());
    EXPECT_NE(m->GetImage()->m_Pixels[0], 0xFF808080u);
    EXPECT_EQ(m->GetImage()->m_Pixels[0] >> 24, 0xFFu);
}

TEST_F(TextureModifierTest, CommitAndLifetimes) {
    Fill(0xFF102030u);
    LogCapture log;
    RefPtr<TextureModifier> m(new TextureModifier(m_Tex.Get(), 0));
    m->Commit();
    EXPECT_EQ(log.Count("TextureModifier::Commit(): nothing has been changed"), 1);
    RefPtr<SpriteRange> range(m->Sprites("1"));
    // One reference belongs to the modifier and one to this pointer, which is what lets the range
    // outlive the modifier below.
    EXPECT_EQ(range->GetRefCount(), 2);
    EXPECT_EQ(range->GrayScale(), range.Get());
    // Edits stay in memory until committed.
    EXPECT_EQ(Texel(0, 0), 0xFF102030u);
    m->Commit();
    // The mean of 0x10, 0x20 and 0x30 is 0x20.
    EXPECT_EQ(Texel(0, 0), 0xFF202020u);
    // The commit before this one cleared the changed flag, so this one finds nothing to write and
    // logs the message a second time.
    m->Commit();
    EXPECT_EQ(log.Count("TextureModifier::Commit(): nothing has been changed"), 2);
    // One reference is the fixture's, the other the modifier's. The range holds none, so the count
    // falls to 1 with the modifier.
    EXPECT_EQ(m_Tex->GetRefCount(), 2);

    // A range that outlives its modifier does nothing.
    m = nullptr;
    EXPECT_EQ(m_Tex->GetRefCount(), 1);
    EXPECT_EQ(range->GetRefCount(), 1);
    // The call still returns the range, so chained edits keep working on a detached one.
    EXPECT_EQ(range->AdjustIntensity(1), range.Get());
}

}  // namespace

namespace {

class GlTextureModifier : public VekTest::GlGraphics {};

// A committed edit reaches what the device draws.
TEST_F(GlTextureModifier, CommittedPixelsAreDrawn) {
    RefPtr<Texture> t(new Texture("gl deco"));
    ASSERT_TRUE(t->CreateEmpty(8, 8));
    PixelBuffer b(8, 8);
    b.Fill(0xFF3060C0u);
    ASSERT_TRUE(Graphics::DrawImageOnTexture(b, 0, t->GetDeviceTexture(), 0));
    // The index of the new sprite is kept because the modifier takes its selection as text.
    u32 left = u32(t->AddSprite(0, 0, 4, 8, 0, 0));
    BeginFrame();
    // Sprite 0 is the whole 8x8 texture with its hot spot in the middle, so drawn at (4, 4) it
    // covers pixels 0 to 7 both ways.
    t->DrawSprite(4, 4, 0, 0, 1, 1, 0, Color(0xFFFFFFFFu));
    EXPECT_EQ(Pixel(1, 1), 0xFF3060C0u);
    {
        // The block releases the modifier before the second draw, so what is drawn then comes from
        // the texture itself.
        RefPtr<TextureModifier> m(new TextureModifier(t.Get(), 0));
        m->Sprites(std::to_string(left).c_str())->GrayScale();
        m->Commit();
    }
    t->DrawSprite(4, 4, 0, 0, 1, 1, 0, Color(0xFFFFFFFFu));
    // (0x30 + 0x60 + 0xC0) / 3 is 0x70. Pixel 5 lies in the right half, outside the edited sprite,
    // and keeps its colour.
    EXPECT_EQ(Pixel(1, 1), 0xFF707070u);
    EXPECT_EQ(Pixel(5, 1), 0xFF3060C0u);
    // Unbinds the texture before the frame ends and t lets go of it.
    Graphics::SetTexture(nullptr);
    EXPECT_TRUE(Graphics::EndRendering());
}

}  // namespace
