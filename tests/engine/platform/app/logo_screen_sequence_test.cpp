// The logo sequence: its definition file, its clock and skipping, and what
// it draws without images.

#include "engine/platform/app/logo_screen_sequence.h"

#include "engine/graphics/textures/texture.h"

#include "engine/core/files/folder_package.h"
#include "engine/core/root/root.h"
#include "tests/engine/platform/app/shell_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

namespace {

using namespace Vek;

// Gives the sequence a real definition file to parse. A temporary directory is inserted into the
// root as a package, so a bare name such as logo_seq.def resolves there. The package joins after
// the shell's set-up and leaves before its tear-down.
class LogoSequence : public VekTest::ShellFrame {
protected:
    void SetUp() override {
        ShellFrame::SetUp();
        m_Package = new FolderPackage(m_Dir.Str());
        Root::Get()->InsertObject(m_Package, kRootPackages, 0);
    }
    void TearDown() override {
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        ShellFrame::TearDown();
    }
    RefPtr<LogoScreenSequence> Make(const std::string& definition) {
        // The file must be written first, because the constructor parses it: tests read the screen
        // count straight after this call. A second call reuses the same file name.
        m_Dir.Write("logo_seq.def", definition);
        return RefPtr<LogoScreenSequence>(new LogoScreenSequence("logo_seq.def"));
    }
    VekTest::TempDir m_Dir;
    FolderPackage* m_Package = nullptr;
};

TEST_F(LogoSequence, TwoScreensOfTwoAndAHalfSecondsEndAtFiveAndAHalf) {
    RefPtr<LogoScreenSequence> seq = Make(
        "# studio and partner\n"
        "screen_count = 2\n"
        "screen_time = 2.5   # both\n"
        "screen_file_1 = logos\\studio.png\n"
        "screen_file_2=logos\\partner.png\n");
    ASSERT_EQ(seq->GetScreenCount(), 2);
    EXPECT_EQ(seq->m_Screens[0].m_ImagePath, "logos\\studio.png");
    EXPECT_EQ(seq->m_Screens[1].m_ImagePath, "logos\\partner.png");
    EXPECT_EQ(seq->GetName(), "logo_seq.def");
    int finished = 0;
    seq->m_OnFinished = [&](LogoScreenSequence* s) {
        EXPECT_EQ(s, seq.Get());
        ++finished;
    };
    f32 now = 0;
    f32 secondStarted = 0;
    // The limit of 10 s makes a sequence that does not end fail the checks below instead of
    // hanging the test.
    while (!seq->HasEnded() && now < 10) {
        EXPECT_FALSE(seq->Update(0.25f));
        now += 0.25f;
        if (seq->m_CurrentScreen == 1 && secondStarted == 0) secondStarted = now;
    }
    EXPECT_EQ(secondStarted, 3.0f);
    EXPECT_EQ(now, 5.5f);
    EXPECT_EQ(finished, 1);
    // One more update after the end must not report the finish a second time.
    EXPECT_FALSE(seq->Update(0.25f));
    EXPECT_EQ(finished, 1);
}

// The expected values follow from fades of 0.8 s at both ends of a screen. A press during the
// fade-in cuts the screen to 0.8 + 0.8 = 1.6 s and leaves the clock alone. A press while the
// picture stands moves the clock to the start of the fade-out, 3.0 - 0.8 = 2.2 s, and leaves the
// time alone.
TEST_F(LogoSequence, SkipKeysShortenTheScreen) {
    struct Case {
        u32 m_Key;
        f32 m_ClockAtPress;
        f32 m_Time, m_Clock;
    } cases[] = {
        {0x20, 0.3f, 1.6f, 0.3f},        // Space while fading in: fade out right after
        {0x20, 1.5f, 3.0f, 2.2f},        // Space while showing: the fade-out starts now
        {VK_LBUTTON, 2.5f, 3.0f, 2.5f},  // already fading out: nothing changes
        {VK_RBUTTON, 1.0f, 3.0f, 2.2f},
        {0x0D, 1.0f, 3.0f, 2.2f},
        {0x1B, 1.0f, 3.0f, 2.2f},
        {'A', 1.0f, 3.0f, 1.0f},
    };
    for (const Case& c : cases) {
        RefPtr<LogoScreenSequence> seq = Make("screen_count = 1\nscreen_time = 3\n   ");
        ASSERT_EQ(seq->GetScreenCount(), 1);
        // The clock starts at -0.5, so this step and the 0.25 below bring it to the wanted value:
        // for 0.3 it goes from -0.5 to 0.05 and then to 0.3, where the press is seen.
        seq->Update(c.m_ClockAtPress + 0.25f);
        PressKey(c.m_Key);
        seq->Update(0.25f);
        EXPECT_EQ(seq->m_Screens[0].m_Time, c.m_Time) << c.m_Key << " at " << c.m_ClockAtPress;
        EXPECT_FLOAT_EQ(seq->m_Clock, c.m_Clock) << c.m_Key << " at " << c.m_ClockAtPress;
        // Clears the key still held, so it cannot leak into the next case.
        Root::Get()->GetInput().Reset();
    }
    // Blocked input skips nothing.
    RefPtr<LogoScreenSequence> seq = Make("screen_count = 1\nscreen_time = 3\n   ");
    // The clock is now 0.3, where the first case above shows Space cutting the time to 1.6. With
    // input blocked the time has to stay at 3.
    seq->Update(0.8f);
    PressKey(0x20);
    Root::Get()->GetInput().m_InputBlocked = 1;
    seq->Update(0.0f);
    EXPECT_EQ(seq->m_Screens[0].m_Time, 3.0f);
}

// A screen without a time of its own lasts 3 s. A bad screen number or a missing equals sign stops
// the reading but keeps what was set before it, while an unknown word is skipped and reading goes
// on. A repeated screen_count replaces the earlier one, a count of 100 leaves no screens and gives
// no warning, and a negative time is stored as written.
TEST_F(LogoSequence, DefinitionRulesAndErrors) {
    struct Case {
        const char* m_Text;
        s32 m_Screens;
        f32 m_Time2;
        const char* m_Warning;
        int m_Warnings;
    } cases[] = {
        // 24 bytes or less is ignored, 25 is read.
        {"screen_count = 2  # abcd", 0, 0, nullptr, 0},
        {"screen_count = 2  # abcde", 2, 3.0f, nullptr, 0},
        {"screen_count = 2 screen_time_2 = 4.5 screen_time_3 = 1 screen_time_1 = 9", 2, 4.5f,
         "Logic error in <logo_seq.def>. Invalid screen idd (3 in file)", 1},
        // The unknown keyword, its "=" and its value are skipped token by token.
        {"screen_count = 2 screen_colour = 3 screen_time_2 = 1.25", 2, 1.25f,
         "Syntax error in <logo_seq.def>. Unrecognized command skipped", 3},
        {"screen_count = 2 screen_time_2 1.5 screen_time = 7", 2, 3.0f,
         "Syntax error in <logo_seq.def>. = must follow a keyword", 1},
        {"screen_count = 100 screen_time = 7 ", 0, 0, nullptr, 0},
        {"screen_count = 3 screen_count = 2 screen_time = -0.5", 2, -0.5f, nullptr, 0},
    };
    for (const Case& c : cases) {
        VekTest::LogCapture log;
        RefPtr<LogoScreenSequence> seq = Make(c.m_Text);
        EXPECT_EQ(seq->GetScreenCount(), c.m_Screens) << c.m_Text;
        if (c.m_Screens >= 2) {
            EXPECT_EQ(seq->m_Screens[1].m_Time, c.m_Time2) << c.m_Text;
        }
        // Nothing after a stop is read.
        if (c.m_Screens >= 1 && c.m_Warning) {
            EXPECT_EQ(seq->m_Screens[0].m_Time, 3.0f) << c.m_Text;
        }
        // A case without an expected warning searches for the part shared by the syntax and logic
        // messages, so either kind would make its count of 0 fail.
        EXPECT_EQ(log.Count(c.m_Warning ? c.m_Warning : "error in <logo_seq.def>"), c.m_Warnings) << c.m_Text;
    }
    {
        VekTest::LogCapture log;
        RefPtr<LogoScreenSequence> missing(new LogoScreenSequence("nowhere.def"));
        // Without a definition there are no screens, so the sequence has ended before its first
        // update.
        EXPECT_TRUE(missing->HasEnded());
        EXPECT_TRUE(log.Contains("Could not open file nowhere.def in any package"));
    }
}

TEST_F(LogoSequence, ScreensWithoutImagesAreColourFillsWithTheFades) {
    RefPtr<LogoScreenSequence> seq = Make(
        "screen_count = 2\n"
        "screen_back = 255 0 0\n"
        "screen_back_2 = 0 0 255\n"
        "screen_time = 2\n");
    ASSERT_EQ(seq->GetScreenCount(), 2);
    // The three numbers are red, green and blue, packed below a full alpha. The plain screen_back
    // colours the sequence and both screens, and the numbered line then changes just the second.
    EXPECT_EQ(seq->m_Background, 0xFFFF0000u);
    EXPECT_EQ(seq->m_Screens[0].m_Background, 0xFFFF0000u);
    EXPECT_EQ(seq->m_Screens[1].m_Background, 0xFF0000FFu);

    struct Frame {
        // Steps add up from a clock of -0.5: 0.25 gives -0.25, 0.45 gives 0.2, 1.0 gives 1.2,
        // where the fade-out is only about to start. The next 0.8 reaches 2.0, which moves on to
        // screen 2 with its clock at 0. The overlay is the sequence's background with the fade as
        // alpha: 0.875 x 255 = 223 = 0xDF.
        f32 m_Step;
        std::vector<u32> m_Fills;
    } frames[] = {
        // The first half second: the sequence's background only.
        {0.25f, {0xFFFF0000u}},
        // Fading in at 0.2 s: overlay 1 - ease(0.5) = 0.875.
        {0.45f, {0xFFFF0000u, 0xDFFF0000u}},
        {1.0f, {0xFFFF0000u}},
        // Screen 2 at clock 0.
        {0.8f, {0xFFFF0000u}},
        // Screen 2 fading out at 1.7 s: u = -0.75, overlay 1 - u u / 2.
        {1.7f, {0xFF0000FFu, 0xB7FF0000u}},
        // Ended: the background colour.
        {1.0f, {0xFFFF0000u}},
    };
    for (const Frame& f : frames) {
        seq->Update(f.m_Step);
        seq->Render(f.m_Step);
        std::vector<BasicVertex> quads = TakeQuads();
        std::vector<u32> fills;
        // Four vertices make one quad, and the third is its bottom right corner, so each fill has
        // to reach the far corner of the logical screen.
        for (size_t i = 0; i + 3 < quads.size(); i += 4) {
            EXPECT_EQ(quads[i + 2].m_X, 640.0f);
            EXPECT_EQ(quads[i + 2].m_Y, 360.0f);
            fills.push_back(quads[i].m_Color);
        }
        EXPECT_EQ(fills, f.m_Fills) << "clock " << seq->m_Clock << " screen " << seq->m_CurrentScreen;
    }
}

// A 4 x 2 PNG image of one colour.
std::string SolidPng(u32 argb) {
    std::vector<u8> rgba;
    // Eight pixels for 4 x 2. The ARGB value is taken apart into the R, G, B, A byte order that
    // stb expects.
    for (int i = 0; i < 8; ++i) rgba.insert(rgba.end(), {u8(argb >> 16), u8(argb >> 8), u8(argb), u8(argb >> 24)});
    std::string out;
    // The encoded bytes arrive through the callback, which appends them to the string. The last
    // argument is the row stride, 4 pixels x 4 bytes = 16.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(n)); },
        &out, 4, 2, 4, rgba.data(), 16);
    return out;
}

TEST_F(LogoSequence, ImagesAreDrawnCentredAndGrowThroughTheirScreen) {
    // Written with a forward slash but named with a backslash in the definition, so the lookup has
    // to treat both as the same path.
    m_Dir.Write("logos/studio.png", SolidPng(0xFF00FF00u));
    RefPtr<LogoScreenSequence> seq = Make(
        "screen_count = 1\n"
        "screen_time = 3\n"
        "screen_file_1 = logos\\studio.png\n");
    ASSERT_NE(seq->m_Screens[0].m_Image, nullptr);
    EXPECT_EQ(seq->m_Screens[0].m_Image->GetRefCount(), 1);
    // Half width of the image's sprite at each scale, centred on the 640 x 360 screen.
    struct Frame {
        f32 m_Step;
        f32 m_Scale;
    } frames[] = {
        // Fading in at 0.2 s: scale 1 - 0.25 ease(0.75) = 0.9296875.
        {0.7f, 0.9296875f},
        {1.0f, 1.0f},
        // Fading out at 2.7 s: scale 1 + 0.25 ease(0.625) = 1.048828125.
        {1.5f, 1.048828125f},
    };
    for (const Frame& f : frames) {
        seq->Update(f.m_Step);
        seq->Render(f.m_Step);
        std::vector<BasicVertex> quads = TakeQuads();
        ASSERT_GE(quads.size(), 8u);
        // The first four vertices are the background fill, so the sprite starts at index 4. It
        // stays opaque white during the fades, because the overlay drawn after it does the fading.
        const BasicVertex* sprite = &quads[4];
        EXPECT_EQ(sprite[0].m_Color, 0xFFFFFFFFu);
        f32 halfWidth = (sprite[1].m_X - sprite[0].m_X) / 2;
        EXPECT_NEAR(halfWidth, 2 * f.m_Scale, 1e-4) << "clock " << seq->m_Clock;
        EXPECT_NEAR((sprite[0].m_X + sprite[1].m_X) / 2, 320.0f, 1e-4);
        EXPECT_NEAR((sprite[0].m_Y + sprite[2].m_Y) / 2, 180.0f, 1e-4);
    }
    // This extra reference keeps the texture alive after the sequence is gone, so its count can
    // still be read.
    RefPtr<Texture> image(seq->m_Screens[0].m_Image);
    seq = nullptr;
    EXPECT_EQ(image->GetRefCount(), 1) << "the sequence released its image";
}

}  // namespace
