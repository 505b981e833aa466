// The content builder's steps on small sources made in the test: string
// files are linted, sprite sheets and frames come out as the engine reads
// them, and a package whose entries do not load back leaves no archive.

#include "engine/core/files/folder_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/polygon_shape_emitter.h"
#include "engine/particles/radial_emitter.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"
#include "tests/tools/content/content_errors.h"
#include "tools/content/canvas.h"
#include "tools/content/effect_source.h"
#include "tools/content/frame_source.h"
#include "tools/content/package_builder.h"
#include "tools/content/texture_source.h"
#include "tools/content/translation_source.h"
#include "tools/content/validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

// Sources in a temporary content folder, the stage beside it mounted in the
// root, the built common package (for its fonts) mounted too.
class Builder : public VekTest::RecordingGraphics {
protected:
    // The base fixture and Start come first because the packages go into the root afterwards. The
    // stage is mounted as a folder, so what a build step writes there can be loaded through the
    // engine's managers at once, without packing an archive.
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(VekTest::WindowedSettings(1024, 768)));
        m_Common = new PacPackage((fs::path(VEK_PROGRAM_FOLDER) / "common.pac").string());
        Root::Get()->InsertObject(m_Common, kRootPackages, 0);
        m_Stage = new FolderPackage((m_Dir.Path() / "stage").string());
        Root::Get()->InsertObject(m_Stage, kRootPackages, 0);
    }
    // The packages leave the root in the reverse order of their mounting, and before the base
    // fixture takes its own setup down.
    void TearDown() override {
        Root::Get()->RemoveObject(m_Stage, kRootPackages);
        Root::Get()->RemoveObject(m_Common, kRootPackages);
        RecordingGraphics::TearDown();
    }
    // Each call gives a new context with its own list of entries, while the content and stage
    // folders stay the same. The art folder does not exist, so the sources have to come from what
    // the test wrote.
    VekContent::Context Context() {
        return VekContent::Context(m_Dir.Path() / "content", "/nonexistent", m_Dir.Path() / "stage");
    }
    // What the builder reported.
    std::string Errors() { return m_Errors.Text(); }
    // A package of the content folder, built into "out".
    VekContent::PackageJob Job(const char* archive) {
        // The job stages into "pack_stage", apart from the mounted "stage", so its files do not
        // show up in the root's stage package. The dependency file stays unset here; a test that
        // wants one names it itself.
        VekContent::PackageJob job;
        job.m_Content = m_Dir.Path() / "content";
        job.m_Art = "/nonexistent";
        job.m_Stage = m_Dir.Path() / "pack_stage";
        job.m_Cache = m_Dir.Path() / "cache";
        job.m_Archive = m_Dir.Path() / "out" / archive;
        fs::create_directories(job.m_Archive.parent_path());
        return job;
    }

    // Declared first and so destroyed last: the folder is still there while TearDown unmounts the
    // stage inside it.
    VekTest::TempDir m_Dir;
    VekTest::ContentErrors m_Errors;
    Package* m_Common = nullptr;
    Package* m_Stage = nullptr;
};

TEST_F(Builder, StringFilesWithAnEscapeBeforeTheClosingQuoteFailTheLint) {
    // On disk the escapes are single backslashes: \1 and \s0 stand inside their texts, and a
    // remark may follow the closing quote. None of this may be reported.
    m_Dir.Write("good.utf8", "# remark\nwelcome = \"Welcome, \\1!\"\nclick = \"\\s0 Click\" # an icon\n");
    EXPECT_EQ(VekContent::LintStringFile(m_Dir.Path() / "good.utf8"), "");
    m_Dir.Write("bad.utf8", "first = \"ends in an escape\\\"\nsecond = \"swallowed\"\nthird = \"a\\\\\"\n");
    const std::string report = VekContent::LintStringFile(m_Dir.Path() / "bad.utf8");
    EXPECT_NE(report.find("line 1: an escape stands right before the closing quote"), std::string::npos) << report;
    EXPECT_NE(report.find("line 3: an escape stands right before the closing quote"), std::string::npos) << report;
}

// A translated string file is stored only while each of its sections has
// the keys of the English section of the same heading, each text with the
// English text's inserted values.
TEST_F(Builder, TranslationsKeepTheEnglishKeysAndInsertsSectionBySection) {
    // The English file has two sections. The first translation leaves out "Other" altogether and
    // still counts as good, so only the sections a translation does have are held against the
    // English ones. "left" exists in "Other", but under "Menu" it is refused.
    const std::string english =
        "# remark\n## Menu\ntitle = \"Paused\"\nlevel = \"\\1 - level \\2\"\n## Other\nleft = \"out\"\n";
    struct Case {
        const char* m_Translated;
        const char* m_Problem;
    } cases[] = {
        {"# Bemerkung\n## Menu\ntitle = \"Pause\"\nlevel = \"\\1 - Stufe \\2\"\n", ""},
        {"## Menu\ntitle = \"Pause\"\n", "section \"Menu\" lacks \"level\""},
        {"## Menu\ntitle = \"Pause\"\nlevel = \"Stufe \\2\"\n", "line 3: \"level\" inserts \\2, the English text \\1 \\2"},
        {"## Menu\ntitle = \"Pause\"\nlevel = \"\\1 \\2\"\nleft = \"x\"\n",
         "line 4: \"left\" is not in the English section \"Menu\""},
        {"## Menu\ntitle = \"Pause\"\ntitle = \"Halt\"\nlevel = \"\\1 \\2\"\n", "line 3: \"title\" is given twice"},
        {"## Menü\ntitle = \"Pause\"\n", "section \"Menü\" is not in the English file"},
        {"## Menu\ntitle = Pause\nlevel = \"\\1 \\2\"\n", "line 2 is no KEY = \"TEXT\""},
    };
    for (const Case& c : cases) {
        const std::string problems = VekContent::TranslationProblems(c.m_Translated, english);
        // An empty expectation demands an empty report. Otherwise the text is searched for rather
        // than compared, so the report may name further problems too.
        if (!*c.m_Problem)
            EXPECT_EQ(problems, "") << c.m_Translated;
        else
            EXPECT_NE(problems.find(c.m_Problem), std::string::npos) << c.m_Translated << "\n" << problems;
    }

    const VekContent::PackageJob job = Job("de.pac");
    m_Dir.Write("english/texts.utf8", english);
    // The English file lies beside the content folder and is reached by a path relative to it. It
    // serves for the comparison alone: the archive ends up with one entry, the translation.
    m_Dir.Write("content/package.txt", "translation texts.utf8 texts.utf8 ../english/texts.utf8\n");
    m_Dir.Write("content/texts.utf8", cases[0].m_Translated);
    ASSERT_TRUE(VekContent::BuildPackage(job)) << Errors();
    RefPtr<PacPackage> built(new PacPackage(job.m_Archive.string()));
    EXPECT_EQ(built->GetTable().m_Entries.size(), 1u);
    // Lets go of the package opened on the archive before the next build has to do away with that
    // file.
    built = nullptr;
    m_Dir.Write("content/texts.utf8", cases[1].m_Translated);
    // The archive of the good build is still in place at this point. The failed build has to
    // remove it, or a stale package would pass for a current one.
    EXPECT_FALSE(VekContent::BuildPackage(job));
    EXPECT_FALSE(fs::exists(job.m_Archive));
    EXPECT_NE(Errors().find("section \"Menu\" lacks \"level\""), std::string::npos) << Errors();
}

TEST_F(Builder, SpriteSheetsKeepNumbersSizesAndHotSpots) {
    // A sprite line gives the number or range, width, height and hot spot, then its layers after
    // the colon. With a count of 5 the numbers 1 to 4 are described; 2 has no line and takes the
    // filler, 6 x 4 with its hot spot in the middle at 3, 2. The range 3-4 makes two sprites of
    // one description.
    m_Dir.Write("content/skin.sprites",
                "width 64\ncount 5\n"
                "filler 6 4 : fill FF102030\n"
                "1 10 8 2 3 : vgrad FF000000 FFFFFFFF | at 1 1 4 4 frame 1 FFFF0000\n"
                "3-4 12 12 6 6 : ellipse 80FFFFFF | copy 1 | mirror h\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildSpriteSheet(ctx, "textures\\skin.tex", "skin.sprites")) << Errors();
    // One sheet leaves three entries in the stage, and the comparison holds their order as well.
    EXPECT_EQ(ctx.Entries(), (std::vector<VekString>{"textures\\skin.png", "textures\\skin.png_ex", "textures\\skin.tex"}));

    RefPtr<Texture> texture(TextureManager::Get()->GetResource("textures\\skin.tex", true));
    // GetResource hands over a counted reference and the RefPtr took one of its own, so the first
    // is given back here. Without this the texture would never reach a count of zero.
    texture->Release();
    ASSERT_EQ(texture->GetName(), "textures\\skin.tex");
    ASSERT_EQ(texture->GetSpriteCount(), 5u);
    struct Expected {
        u32 n, w, h;
        s32 hx, hy;
    };
    for (const Expected& e : {Expected{1, 10, 8, 2, 3}, Expected{2, 6, 4, 3, 2}, Expected{3, 12, 12, 6, 6},
                              Expected{4, 12, 12, 6, 6}}) {
        const SpriteEntry* s = texture->GetSprite(e.n);
        EXPECT_EQ(s->Width(), e.w) << e.n;
        EXPECT_EQ(s->Height(), e.h) << e.n;
        EXPECT_EQ(s->m_HotX, e.hx) << e.n;
        EXPECT_EQ(s->m_HotY, e.hy) << e.n;
        // Inside the atlas, apart from the others.
        EXPECT_GE(s->m_LeftU, 0.0f);
        EXPECT_LE(s->m_RightU, 1.0f);
        // Texture coordinates are fractions of the sheet, so the span times the sheet's width
        // gives pixels again: a sprite 10 wide on a sheet of 64 spans 0.15625. The tolerance
        // covers float rounding.
        EXPECT_NEAR((s->m_RightU - s->m_LeftU) * f32(texture->GetWidth()), f32(e.w), 0.01f);
    }
}

// Small sprites fill the room beside a tall one, sprites with one picture
// share its place (each with its own hot spot), and a sprite that fills the
// width with its padding still starts at the padding.
TEST_F(Builder, SpriteSheetsPackBesideTallSpritesAndShareEqualPictures) {
    std::string source = "width 64\ncount 12\n1 28 60 0 0 : fill FFFFFFFF\n";
    // Each sprite gets a colour of its own, FF000012 for sprite 2 up to FF000019 for sprite 9.
    // With equal pictures they would share one place and the packing would go untested. Adding 10
    // keeps the number at two digits and the colour at eight.
    for (int n = 2; n <= 9; ++n) source += std::to_string(n) + " 12 12 0 0 : fill FF0000" + std::to_string(10 + n) + "\n";
    source += "10 12 12 3 4 : copy 2\n11 12 12 5 6 : copy 2\n";
    m_Dir.Write("content/skin.sprites", source);
    // 124 pixels and a padding of 2 on either side make exactly 128, the whole width: the largest
    // sprite that still fits.
    m_Dir.Write("content/beam.sprites", "width 128\ncount 2\n1 124 60 0 30 : fill FFFFFFFF\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildSpriteSheet(ctx, "textures\\skin.tex", "skin.sprites")) << Errors();
    ASSERT_TRUE(VekContent::BuildSpriteSheet(ctx, "textures\\beam.tex", "beam.sprites")) << Errors();

    RefPtr<Texture> texture(TextureManager::Get()->GetResource("textures\\skin.tex", true));
    texture->Release();
    ASSERT_EQ(texture->GetSpriteCount(), 12u);
    // Eight 16-pixel blocks beside the 32 x 64 one: one 64-pixel row in all.
    EXPECT_EQ(texture->GetHeight(), 64u);
    struct Box {
        s32 l, t, r, b;
    };
    // Gives a sprite's place in pixels. The factor 64 holds for both axes because the sheet is 64
    // wide and its height was just checked to be 64; lround takes away the float error.
    auto box = [&](u32 n) {
        const SpriteEntry* e = texture->GetSprite(n);
        return Box{s32(std::lround(e->m_LeftU * 64)), s32(std::lround(e->m_TopV * 64)),
                   s32(std::lround(e->m_RightU * 64)), s32(std::lround(e->m_BottomV * 64))};
    };
    for (u32 a = 1; a <= 9; ++a) {
        const Box p = box(a);
        EXPECT_TRUE(p.l >= 2 && p.t >= 2 && p.r <= 62 && p.b <= 62) << a;
        for (u32 b = a + 1; b <= 9; ++b) {
            const Box q = box(b);
            // Two boxes are apart when they are apart on one axis, in either order. Each is
            // widened by its padding first: neighbours at 2..14 and 18..30 just pass, as 14 + 2 =
            // 16 and 18 - 2 = 16.
            EXPECT_TRUE(p.r + 2 <= q.l - 2 || q.r + 2 <= p.l - 2 || p.b + 2 <= q.t - 2 || q.b + 2 <= p.t - 2)
                << a << " and " << b << " overlap with their padding";
        }
    }
    // Sprites 10 and 11 copy sprite 2, so they must point to the very same pixels, while the hot
    // spots below stay those of their own lines.
    for (u32 n : {10u, 11u}) {
        EXPECT_EQ(box(n).l, box(2).l) << n;
        EXPECT_EQ(box(n).t, box(2).t) << n;
    }
    EXPECT_EQ(texture->GetSprite(10)->m_HotX, 3);
    EXPECT_EQ(texture->GetSprite(11)->m_HotY, 6);

    RefPtr<Texture> beam(TextureManager::Get()->GetResource("textures\\beam.tex", true));
    beam->Release();
    EXPECT_EQ(beam->GetHeight(), 64u);
    // The sprite starts after the padding at 2 and ends at 2 + 124 = 126, which leaves the same
    // padding on the right.
    EXPECT_NEAR(beam->GetSprite(1)->m_LeftU * 128, 2.0f, 0.01f);
    EXPECT_NEAR(beam->GetSprite(1)->m_RightU * 128, 126.0f, 0.01f);
}

// "mask" cuts a sprite (or the part its "at" names) to the ellipse inside:
// corners clear, the middle whole, the edge soft; "hole" clears the inside.
TEST_F(Builder, MaskCutsASpriteToItsEllipseAndHoleCutsTheEllipseOut) {
    m_Dir.Write("content/round.sprites",
                "width 64\ncount 3\nfiller 1 1 : fill 00000000\n"
                "1 16 16 8 8 : fill FFFFFFFF | mask\n2 16 16 8 8 : fill FFFFFFFF | hole\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildSpriteSheet(ctx, "textures\\round.tex", "round.sprites")) << Errors();
    RefPtr<Texture> texture(TextureManager::Get()->GetResource("textures\\round.tex", true));
    texture->Release();
    const SpriteEntry* s = texture->GetSprite(1);
    ASSERT_TRUE(s);
    // The alpha is read from the staged PNG and the sprite's place from the loaded texture, so a
    // sheet and a table that do not agree would show up here as well.
    const VekContent::Canvas sheet =
        VekContent::Canvas::Decode(VekTest::ReadFileBytes(ctx.StagePath("textures\\round.png")));
    ASSERT_FALSE(sheet.Empty());
    // The alpha of pixel (x, y) of a sprite in the sheet.
    auto alpha = [&](const SpriteEntry* e, s32 x, s32 y) {
        const s32 left = s32(std::lround(e->m_LeftU * f32(texture->GetWidth())));
        const s32 top = s32(std::lround(e->m_TopV * f32(texture->GetHeight())));
        // Colours are held with alpha in the top eight bits, so the shift leaves alpha alone, from
        // 0 to 255.
        return sheet.At(left + x, top + y) >> 24;
    };
    EXPECT_EQ(alpha(s, 0, 0), 0u);
    EXPECT_EQ(alpha(s, 15, 15), 0u);
    EXPECT_EQ(alpha(s, 8, 8), 255u);
    EXPECT_EQ(alpha(s, 8, 1), 255u);
    // The ellipse has a radius of 8 around 8, 8. The middle of pixel 0, 5 lies about 7.9 from
    // there, right at the edge, so its alpha must be partial. Pixel 8, 1 lies about 6.5 away and
    // stays whole; the corners lie about 10.6 away and are clear.
    EXPECT_GT(alpha(s, 0, 5), 0u);
    EXPECT_LT(alpha(s, 0, 5), 255u);
    // The hole turns the result round: the corner keeps its full alpha and the middle is cleared.
    const SpriteEntry* hole = texture->GetSprite(2);
    EXPECT_EQ(alpha(hole, 0, 0), 255u);
    EXPECT_EQ(alpha(hole, 8, 8), 0u);
}

// The layers that shape pieces of art: a glow that fades out from its
// centre, the dark pixels left out, the top rows fading in.
TEST_F(Builder, SpriteLayersGlowClearAndFade) {
    // Sprite 2 is filled with the dark 040404, then its left half with 808080. Clearing at 6 takes
    // the right half, whose channels are 4, and has to leave the left half untouched.
    m_Dir.Write("content/skin.sprites",
                "width 64\ncount 4\n"
                "1 9 9 4 4 : radial FFFFFFFF\n"
                "2 4 4 0 0 : fill FF040404 | at 0 0 2 4 fill FF808080 | clear 6\n"
                "3 4 4 0 0 : fill FF808080 | fade 2\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildSpriteSheet(ctx, "textures\\skin.tex", "skin.sprites")) << Errors();
    const VekContent::Canvas atlas = VekContent::Canvas::Decode(VekTest::ReadFileBytes(m_Dir.Path() / "stage/textures/skin.png"));
    RefPtr<Texture> texture(TextureManager::Get()->GetResource("textures\\skin.tex", true));
    texture->Release();
    auto at = [&](u32 sprite, s32 x, s32 y) {
        const SpriteEntry* e = texture->GetSprite(sprite);
        // Adding half a pixel before the cast rounds to the nearest pixel; plain truncation could
        // land one pixel short when the product comes out just below a whole number.
        return atlas.At(s32(e->m_LeftU * f32(atlas.Width()) + 0.5f) + x, s32(e->m_TopV * f32(atlas.Height()) + 0.5f) + y);
    };
    EXPECT_GT(at(1, 4, 4) >> 24, 200u);
    // The glow's middle is at 4, 4. Pixel 3, 3 is about 1.4 away and 1, 1 about 4.2, so the nearer
    // one must be the stronger; the corner is about 5.7 away and gets nothing.
    EXPECT_LT(at(1, 1, 1) >> 24, at(1, 3, 3) >> 24);
    EXPECT_EQ(at(1, 0, 0) >> 24, 0u);
    EXPECT_EQ(at(2, 0, 0), 0xFF808080u);
    EXPECT_EQ(at(2, 3, 0) >> 24, 0u);
    // A fade over 2 rows takes each row at its middle: a quarter of 255 is 64 for the first and
    // three quarters are 191 for the second. From the third row on the colour is whole.
    EXPECT_EQ(at(3, 0, 0) >> 24, 64u);
    EXPECT_EQ(at(3, 0, 1) >> 24, 191u);
    EXPECT_EQ(at(3, 0, 2), 0xFF808080u);
}

// A film's title wider than its box is set smaller to fit it; without fit
// it runs over the box's sides (the outro films' long titles were cut).
TEST(CanvasText, ALineSetToFitStaysInsideItsBoxWidth) {
    const std::string font =
        VekTest::ReadFileBytes(std::filesystem::path("/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"));
    // A font that is not installed reads as an empty string, and the test is then skipped rather
    // than failed.
    if (font.empty()) GTEST_SKIP() << "needs fonts-liberation";
    // Counts the drawn pixels beyond the box, which runs from x = 10 to 189 on a canvas of 200.
    // The ten columns left on each side are there to catch what runs over.
    auto outside = [&](bool fit) {
        VekContent::Canvas c(200, 60);
        EXPECT_TRUE(c.Text(font, "THE WARRIOR PREVAILS", 30, 0xFFFFFFFFu, 10, 0, 180, 60, fit));
        s32 inside = 0, beyond = 0;
        for (s32 y = 0; y < c.Height(); ++y)
            for (s32 x = 0; x < c.Width(); ++x)
                if (c.At(x, y) >> 24) ++(x < 10 || x >= 190 ? beyond : inside);
        // Without this a text that drew nothing at all would pass as one that fits.
        EXPECT_GT(inside, 0);
        return beyond;
    };
    // Shows first that the line is really too wide at this size; only then does the zero with fit
    // mean anything.
    EXPECT_GT(outside(false), 0);
    EXPECT_EQ(outside(true), 0);
}

// The parts a picture's quads are cut to hold every texel that a linear
// sample of a texel with alpha reads, once each, and no cell without one.
TEST(CanvasDrawnRects, HoldWhatTheFilterReachesOnceAndLeaveClearCellsOut) {
    struct Case {
        const char* m_Name;
        std::function<void(VekContent::Canvas&)> m_Draw;
        size_t m_Rects;
    };
    // The texel at 16, 16 sits on the corner of four cells. With its neighbours it covers 15 to 17
    // on both axes, so all four cells are needed, yet they must come out as one rectangle. The
    // first case has colour but no alpha and must give none.
    const Case cases[] = {
        {"clear, its colour kept", [](VekContent::Canvas& c) { c.FillRect(0, 0, 64, 48, 0x00FFFFFFu); }, 0},
        {"opaque", [](VekContent::Canvas& c) { c.FillRect(0, 0, 64, 48, 0xFF204060u); }, 1},
        {"a texel on a cell's corner", [](VekContent::Canvas& c) { c.Set(16, 16, 0x01FFFFFFu); }, 1},
        {"two glows apart",
         [](VekContent::Canvas& c) {
             c.Ellipse(2, 2, 10, 10, 0x40FFC060u);
             c.Ellipse(40, 30, 12, 12, 0x40FFC060u);
         },
         2},
    };
    constexpr s32 kCell = 16;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.m_Name);
        VekContent::Canvas c(64, 48);
        k.m_Draw(c);
        const std::vector<VekContent::PixelRect> rects = VekContent::DrawnRects(c, kCell);
        EXPECT_EQ(rects.size(), k.m_Rects);
        // A linear sample mixes neighbouring texels, so a texel counts as reached when it or one
        // of the up to eight around it has alpha. The bounds stop at the canvas's edge.
        auto reached = [&c](s32 x, s32 y) {
            for (s32 ny = std::max(y - 1, 0); ny <= std::min(y + 1, c.Height() - 1); ++ny)
                for (s32 nx = std::max(x - 1, 0); nx <= std::min(x + 1, c.Width() - 1); ++nx)
                    if (c.At(nx, ny) >> 24) return true;
            return false;
        };
        for (s32 y = 0; y < c.Height(); ++y)
            for (s32 x = 0; x < c.Width(); ++x) {
                const auto holds = std::count_if(rects.begin(), rects.end(), [&](const VekContent::PixelRect& r) {
                    return x >= r.m_X0 && x < r.m_X1 && y >= r.m_Y0 && y < r.m_Y1;
                });
                // No texel may lie in two rectangles, as it would then be drawn twice. A reached
                // one must lie in exactly one; a clear one may lie in a rectangle too, since whole
                // cells are taken.
                EXPECT_LE(holds, 1) << x << "," << y;
                if (reached(x, y)) EXPECT_EQ(holds, 1) << x << "," << y;
            }
        // Walks each rectangle cell by cell from its own corner, with the last cells cut off at
        // its far sides. One big rectangle around everything would hold all reached texels but
        // fail here for the clear cells in between.
        for (const VekContent::PixelRect& r : rects)
            for (s32 cy = r.m_Y0; cy < r.m_Y1; cy += kCell)
                for (s32 cx = r.m_X0; cx < r.m_X1; cx += kCell) {
                    bool any = false;
                    for (s32 y = cy; y < std::min(cy + kCell, r.m_Y1); ++y)
                        for (s32 x = cx; x < std::min(cx + kCell, r.m_X1); ++x) any = any || reached(x, y);
                    EXPECT_TRUE(any) << "cell " << cx << "," << cy;
                }
    }
}

TEST_F(Builder, SpriteSheetErrorsWriteNothing) {
    struct Case {
        const char* source;
        const char* message;
    };
    for (const Case& c : {Case{"count 3\n1 4 4 0 0 : fill FFFFFFFF\n", "sprite 2 is missing and there is no filler"},
                          Case{"count 2\n1 4 4 0 0 : sparkle FFFFFFFF\n", "bad layer 'sparkle'"},
                          Case{"count 2\n1 4 4 0 0 : copy 1\n", "copies itself"},
                          Case{"count 2\n1 4 4 0 0 : image nowhere 0 0 1 1\n", "unknown image nowhere"},
                          Case{"count 2\n3 4 4 0 0 : fill FFFFFFFF\n", "beyond the count"}}) {
        m_Dir.Write("content/skin.sprites", c.source);
        // A context for each case, so the check for no entries speaks of this source alone.
        VekContent::Context ctx = Context();
        EXPECT_FALSE(VekContent::BuildSpriteSheet(ctx, "textures\\skin.tex", "skin.sprites")) << c.source;
        EXPECT_TRUE(ctx.Entries().empty()) << c.source;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << c.source << "\n" << Errors();
    }
}

// An effect line makes one radial emitter with the values it names (angles
// in radians, curves from the ends given); an unknown or bad key is refused.
TEST_F(Builder, EffectsComeBackWithTheirEmitter) {
    // The sheet has no sprite lines, so sprites 1 and 2 are both the filler. That is enough for
    // the effect below, which names the range 1-2.
    m_Dir.Write("content/dots.sprites", "width 64\ncount 3\nfiller 4 4 : fill FFFFFFFF\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildSpriteSheet(ctx, "textures\\dots.tex", "dots.sprites")) << Errors();
    // The first two values are the texture and its sprites, the rest are keys in the form
    // name=value. "here" names the place in the source and must come back in the errors, as the
    // refused lines further down check.
    ASSERT_TRUE(VekContent::BuildEffect(ctx, "effects\\puff.vek", "here",
                                        {"textures\\dots.tex", "1-2", "time=1.5", "loops=0", "burst=30", "every=5",
                                         "life=0.5,1", "speed=20,60", "angle=-90,90", "dist=3,4", "size=2,0.5",
                                         "alpha=200,0.25,0.5", "color=FF8000,102030", "blend=add", "spin=180"}))
        << Errors();
    RefPtr<ParticleEffect> effect(EffectManager::Get()->GetEffect("effects\\puff.vek", true));
    ASSERT_TRUE(effect);
    effect->Release();
    EXPECT_EQ(effect->m_EffectTime, 1.5f);
    EXPECT_EQ(effect->m_Loops, 0);
    ASSERT_EQ(effect->GetElementCount(), 1u);
    auto* e = VekCast<RadialEmitter>(effect->Elements()[0]);
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->GetTexture());
    EXPECT_EQ(e->GetTexture()->GetName(), "textures\\dots.tex");
    EXPECT_EQ(e->m_SpriteMin, 1u);
    EXPECT_EQ(e->m_SpriteMax, 2u);
    EXPECT_EQ(e->m_BurstParticles, 30u);
    EXPECT_EQ(e->m_EmitRate, 5.0f);
    EXPECT_EQ(e->m_LifeMax, 1.0f);
    EXPECT_NEAR(e->m_AngleMin, -1.5708f, 1e-4f);
    EXPECT_EQ(e->m_BlendMode, 2);
    EXPECT_EQ(e->m_RotationMode, 2);
    // Three values make a curve of four points: the two times go to the points 1 and 2, and the
    // last point ends at 0.
    ASSERT_EQ(e->m_AlphaCurve.size(), 4u);
    EXPECT_EQ(e->m_AlphaCurve[1].m_T, 0.25f);
    EXPECT_EQ(e->m_AlphaCurve[2].m_T, 0.5f);
    EXPECT_EQ(e->m_AlphaCurve[3].m_Max, 0.0f);
    // A size is stored as a range around the given value: 2 comes back with a minimum of 1.7,
    // which is 2 * 0.85.
    EXPECT_NEAR(e->m_SizeCurve[0].m_Min, 1.7f, 1e-5f);
    EXPECT_EQ(e->m_ColorCurve[1].m_BlueMax, 0x30);
    EXPECT_EQ(e->m_ColorCurve[0].m_RedMin, 0xFF);

    // Each of these breaks one rule: a value that is no number, curve times that run backwards, a
    // key spelled in another way, a minimum above its maximum, and a negative number of loops.
    for (const char* bad : {"rate=fast", "alpha=255,0.6,0.5", "colour=FFFFFF", "life=2,1", "loops=-2"}) {
        EXPECT_FALSE(VekContent::BuildEffect(ctx, "effects\\bad.vek", "here", {"textures\\dots.tex", "1", bad})) << bad;
        EXPECT_NE(Errors().find("here"), std::string::npos) << bad;
    }
    // The sprite numbers are required; a texture alone does not make an effect.
    EXPECT_FALSE(VekContent::BuildEffect(ctx, "effects\\bad.vek", "here", {"textures\\dots.tex"}));
}

// A poly line emits over the rectangle the effect's instance offers, inside
// it or (outline=1) along its edge, moving at vel give or take spread.
TEST_F(Builder, PolyEmittersFillTheRectangleTheirInstanceGives) {
    m_Dir.Write("content/dots.sprites", "width 64\ncount 3\nfiller 4 4 : fill FFFFFFFF\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildSpriteSheet(ctx, "textures\\dots.tex", "dots.sprites")) << Errors();
    // In the text form the effect has a line of its own and each indented line below adds one
    // emitter, in the order written. The casts below rely on that order.
    ASSERT_TRUE(VekContent::BuildEffectSetText(ctx, "set.fx",
                                               "effect effects\\fill.vek time=1 loops=0 texture=textures\\dots.tex\n"
                                               "  poly 1 rate=4 life=1,1 vel=0,-30 spread=5,10\n"
                                               "  poly 2 outline=1 burst=3 life=1,1\n"))
        << Errors();
    RefPtr<ParticleEffect> effect(EffectManager::Get()->GetEffect("effects\\fill.vek", true));
    ASSERT_TRUE(effect);
    effect->Release();
    ASSERT_EQ(effect->GetElementCount(), 2u);
    auto* inside = VekCast<PolygonShapeEmitter>(effect->Elements()[0]);
    auto* outline = VekCast<PolygonShapeEmitter>(effect->Elements()[1]);
    ASSERT_TRUE(inside && outline);
    EXPECT_TRUE(inside->m_ExpectProvider);
    EXPECT_EQ(inside->m_EmitType, IPolyProvider::kInside);
    EXPECT_EQ(outline->m_EmitType, IPolyProvider::kClosedOutline);
    EXPECT_EQ(inside->m_Speed, Point2D_f32(0, -30));
    EXPECT_EQ(inside->m_SpeedVariation, Point2D_f32(5, 10));
    // The source names no rectangle, yet the emitters carry one already: the first has four
    // corners, and the second an outline 400 long.
    EXPECT_EQ(inside->m_Polygon.size(), 4u);
    EXPECT_FLOAT_EQ(outline->m_OutlineLength, 400.0f);
    EXPECT_FALSE(VekContent::BuildEffectSetText(ctx, "bad.fx", "effect effects\\bad.vek\n  poly 1 rate=1 outline=2\n"));
    EXPECT_NE(Errors().find("outline=2"), std::string::npos) << Errors();
}

TEST_F(Builder, FramesComeBackAsDescribed) {
    // The settings before the first widget belong to the frame. Each widget is closed by its own
    // "end" and may hold others, as btnOk holds "shine"; the frame itself has no "end".
    m_Dir.Write("content/box.frm",
                "# a box\n"
                "frame \"box\"\n"
                "Size = 400, 200\n"
                "Label = msg_tit_info\n"
                "Font = fonts\\tiresias18pt.vek_fnt\n"
                "widget GUIButton \"btnOk\"\n"
                "  Position = 40, 150, 0\n"
                "  Size = 120, 40\n"
                "  Label = wnd_btn_ok\n"
                "  Event ID = 1\n"
                "  widget GUIRectWidget \"shine\"\n"
                "    Color = 255, 255, 255, 64\n"
                "  end\n"
                "end\n"
                "widget GUIButton \"btnCancel\"\n"
                "  Position = 240, 150, 0\n"
                "end\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildFrame(ctx, "frames\\box.proto_frm", "box.frm")) << Errors();

    // The frame starts out with another name, so finding "box" afterwards shows that the name came
    // from the file.
    RefPtr<GUIFrame> frame(new GUIFrame("read"));
    ASSERT_TRUE(frame->Import(0, "frames\\box.proto_frm"));
    EXPECT_EQ(frame->GetName(), "box");
    EXPECT_EQ(frame->GetLabel(), "msg_tit_info");
    EXPECT_EQ(frame->m_Size.m_X, 400);
    ASSERT_TRUE(frame->GetFont());
    EXPECT_EQ(frame->GetFont()->GetName(), "fonts\\tiresias18pt.vek_fnt");
    // The list holds the frame's direct children in the order of the source. "shine" is not among
    // them, as it belongs to btnOk and is looked up there below.
    std::vector<std::string> names;
    for (GUIWidget* w : frame->m_Widgets) names.push_back(w->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"btnOk", "btnCancel"}));
    auto* ok = VekCast<GUIButton>(frame->FindObject("btnOk", nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->GetEventID(), 1);
    EXPECT_EQ(ok->GetLabel(), "wnd_btn_ok");
    EXPECT_EQ(ok->GetPosition().m_Y, 150);
    EXPECT_TRUE(ok->FindObject("shine", nullptr, VEK_GROUP_MULTIPLE));
}

TEST_F(Builder, FrameErrorsAreReportedWithTheirLine) {
    struct Case {
        const char* source;
        const char* message;
    };
    // Lines are counted from 1, so the second line of each source is reported as 2. In the third
    // case "Size" lacks its second number: the value is set, read back and compared with the text,
    // which is how the difference is noticed.
    for (const Case& c : {Case{"frame \"f\"\nwidget NoSuchWidget \"x\"\nend\n", "box.frm:2: 'NoSuchWidget' is no widget class"},
                          Case{"frame \"f\"\nColour = 1, 2, 3, 4\n", "box.frm:2: GUIFrame has no property 'Colour'"},
                          Case{"frame \"f\"\nSize = 400\n", "box.frm:2: 'Size' reads back as"},
                          Case{"frame \"f\"\nFont = fonts\\none.vek_fnt\n", "the Font fonts\\none.vek_fnt is not"},
                          Case{"frame \"f\"\nwidget GUIButton \"b\"\n", "a widget lacks its 'end'"},
                          Case{"widget GUIButton \"b\"\nend\n", "does not start with 'frame"}}) {
        m_Dir.Write("content/box.frm", c.source);
        VekContent::Context ctx = Context();
        EXPECT_FALSE(VekContent::BuildFrame(ctx, "frames\\box.proto_frm", "box.frm")) << c.source;
        EXPECT_TRUE(ctx.Entries().empty()) << c.source;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << c.source << "\n" << Errors();
    }
}

// A package is written only when every entry loads back: a string file the
// engine reads only in part fails it and leaves no archive.
TEST_F(Builder, PackagesWhoseEntriesDoNotLoadBackAreNotLeft) {
    VekContent::PackageJob job = Job("strings.pac");
    job.m_DepFile = m_Dir.Path() / "strings.d";
    // A copy line gives the entry's name first and the source file second, so t.csv is stored
    // under data\t.csv.
    m_Dir.Write("content/package.txt", "copy texts.utf8 texts.utf8\ncopy data\\t.csv t.csv\n");
    m_Dir.Write("content/t.csv", "Name;Value;\nA;1;\n");
    m_Dir.Write("content/texts.utf8", "a = \"one\"\nb = \"two\"\n");
    ASSERT_TRUE(VekContent::BuildPackage(job)) << Errors();
    RefPtr<PacPackage> built(new PacPackage(job.m_Archive.string()));
    EXPECT_EQ(built->GetTable().m_Entries.size(), 2u);
    // The dependency file has to name the package list as well as the sources, so that a change to
    // either one leads to a new build.
    const std::string deps = VekTest::ReadFileBytes(job.m_DepFile);
    EXPECT_NE(deps.find("texts.utf8"), std::string::npos) << deps;
    EXPECT_NE(deps.find("package.txt"), std::string::npos) << deps;

    // The backslash takes the closing quote of "a" into the text, so the entry would load only in
    // part. The archive of the first build exists by now and has to go.
    m_Dir.Write("content/texts.utf8", "a = \"one\\\"\nb = \"two\"\n");
    EXPECT_FALSE(VekContent::BuildPackage(job));
    EXPECT_FALSE(fs::exists(job.m_Archive));
    EXPECT_NE(Errors().find("an escape stands right before the closing quote"), std::string::npos) << Errors();
}

// A package that comes out with the same bytes keeps its file (what refers
// to it is not made again); one whose bytes changed is replaced.
TEST_F(Builder, APackageIsReplacedOnlyWhenItsBytesChange) {
    VekContent::PackageJob job = Job("same.pac");
    m_Dir.Write("content/package.txt", "copy texts.utf8 texts.utf8\n");
    m_Dir.Write("content/texts.utf8", "a = \"one\"\n");
    ASSERT_TRUE(VekContent::BuildPackage(job)) << Errors();
    const std::string first = VekTest::ReadFileBytes(job.m_Archive);
    // The file is dated a day back because two builds in quick succession could get the same time;
    // so a rewrite is sure to show.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(job.m_Archive, old);

    ASSERT_TRUE(VekContent::BuildPackage(job)) << Errors();
    EXPECT_EQ(fs::last_write_time(job.m_Archive), old) << "the same bytes: the file stays";
    // The new archive must not stay behind under its ".new" name, whether the old file was kept,
    // as here, or replaced, as below.
    EXPECT_FALSE(fs::exists(job.m_Archive.string() + ".new"));

    // The new text is as long as the old one, so the change is one of content and not of the
    // source's size.
    m_Dir.Write("content/texts.utf8", "a = \"two\"\n");
    ASSERT_TRUE(VekContent::BuildPackage(job)) << Errors();
    EXPECT_NE(fs::last_write_time(job.m_Archive), old);
    EXPECT_NE(VekTest::ReadFileBytes(job.m_Archive), first);
    EXPECT_FALSE(fs::exists(job.m_Archive.string() + ".new"));
}

}  // namespace
