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
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"
#include "tests/tools/content/content_errors.h"
#include "tools/content/frame_source.h"
#include "tools/content/package_builder.h"
#include "tools/content/texture_source.h"
#include "tools/content/validation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

// Sources in a temporary content folder, the stage beside it mounted in the
// root, the built common package (for its fonts) mounted too.
class Builder : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(VekTest::WindowedSettings(1024, 768)));
        m_Common = new PacPackage((fs::path(VEK_PROGRAM_FOLDER) / "common.pac").string());
        Root::Get()->InsertObject(m_Common, kRootPackages, 0);
        m_Stage = new FolderPackage((m_Dir.Path() / "stage").string());
        Root::Get()->InsertObject(m_Stage, kRootPackages, 0);
    }
    void TearDown() override {
        Root::Get()->RemoveObject(m_Stage, kRootPackages);
        Root::Get()->RemoveObject(m_Common, kRootPackages);
        RecordingGraphics::TearDown();
    }
    VekContent::Context Context() {
        return VekContent::Context(m_Dir.Path() / "content", "/nonexistent", m_Dir.Path() / "stage");
    }
    // What the builder reported.
    std::string Errors() { return m_Errors.Text(); }

    VekTest::TempDir m_Dir;
    VekTest::ContentErrors m_Errors;
    Package* m_Common = nullptr;
    Package* m_Stage = nullptr;
};

TEST_F(Builder, StringFilesWithAnEscapeBeforeTheClosingQuoteFailTheLint) {
    m_Dir.Write("good.utf8", "# remark\nwelcome = \"Welcome, \\1!\"\nclick = \"\\s0 Click\" # an icon\n");
    EXPECT_EQ(VekContent::LintStringFile(m_Dir.Path() / "good.utf8"), "");
    m_Dir.Write("bad.utf8", "first = \"ends in an escape\\\"\nsecond = \"swallowed\"\nthird = \"a\\\\\"\n");
    const std::string report = VekContent::LintStringFile(m_Dir.Path() / "bad.utf8");
    EXPECT_NE(report.find("line 1: an escape stands right before the closing quote"), std::string::npos) << report;
    EXPECT_NE(report.find("line 3: an escape stands right before the closing quote"), std::string::npos) << report;
}

TEST_F(Builder, SpriteSheetsKeepNumbersSizesAndHotSpots) {
    m_Dir.Write("content/skin.sprites",
                "width 64\ncount 5\n"
                "filler 6 4 : fill FF102030\n"
                "1 10 8 2 3 : vgrad FF000000 FFFFFFFF | at 1 1 4 4 frame 1 FFFF0000\n"
                "3-4 12 12 6 6 : ellipse 80FFFFFF | copy 1 | mirror h\n");
    VekContent::Context ctx = Context();
    ASSERT_TRUE(VekContent::BuildSpriteSheet(ctx, "textures\\skin.tex", "skin.sprites")) << Errors();
    EXPECT_EQ(ctx.Entries(), (std::vector<VekString>{"textures\\skin.png", "textures\\skin.png_ex", "textures\\skin.tex"}));

    RefPtr<Texture> texture(TextureManager::Get()->GetResource("textures\\skin.tex", true));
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
        EXPECT_NEAR((s->m_RightU - s->m_LeftU) * f32(texture->GetWidth()), f32(e.w), 0.01f);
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
        VekContent::Context ctx = Context();
        EXPECT_FALSE(VekContent::BuildSpriteSheet(ctx, "textures\\skin.tex", "skin.sprites")) << c.source;
        EXPECT_TRUE(ctx.Entries().empty()) << c.source;
        EXPECT_NE(Errors().find(c.message), std::string::npos) << c.source << "\n" << Errors();
    }
}

TEST_F(Builder, FramesComeBackAsDescribed) {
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

    RefPtr<GUIFrame> frame(new GUIFrame("read"));
    ASSERT_TRUE(frame->Import(0, "frames\\box.proto_frm"));
    EXPECT_EQ(frame->GetName(), "box");
    EXPECT_EQ(frame->GetLabel(), "msg_tit_info");
    EXPECT_EQ(frame->m_Size.m_X, 400);
    ASSERT_TRUE(frame->GetFont());
    EXPECT_EQ(frame->GetFont()->GetName(), "fonts\\tiresias18pt.vek_fnt");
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
    VekContent::PackageJob job;
    job.m_Content = m_Dir.Path() / "content";
    job.m_Art = "/nonexistent";
    job.m_Stage = m_Dir.Path() / "pack_stage";
    job.m_Cache = m_Dir.Path() / "cache";
    job.m_Archive = m_Dir.Path() / "out" / "strings.pac";
    job.m_DepFile = m_Dir.Path() / "strings.d";
    fs::create_directories(job.m_Archive.parent_path());
    m_Dir.Write("content/package.txt", "copy texts.utf8 texts.utf8\ncopy data\\t.csv t.csv\n");
    m_Dir.Write("content/t.csv", "Name;Value;\nA;1;\n");
    m_Dir.Write("content/texts.utf8", "a = \"one\"\nb = \"two\"\n");
    ASSERT_TRUE(VekContent::BuildPackage(job)) << Errors();
    RefPtr<PacPackage> built(new PacPackage(job.m_Archive.string()));
    EXPECT_EQ(built->GetTable().m_Entries.size(), 2u);
    const std::string deps = VekTest::ReadFileBytes(job.m_DepFile);
    EXPECT_NE(deps.find("texts.utf8"), std::string::npos) << deps;
    EXPECT_NE(deps.find("package.txt"), std::string::npos) << deps;

    m_Dir.Write("content/texts.utf8", "a = \"one\\\"\nb = \"two\"\n");
    EXPECT_FALSE(VekContent::BuildPackage(job));
    EXPECT_FALSE(fs::exists(job.m_Archive));
    EXPECT_NE(Errors().find("an escape stands right before the closing quote"), std::string::npos) << Errors();
}

}  // namespace
