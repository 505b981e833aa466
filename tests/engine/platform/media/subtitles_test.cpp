/*
 * Runs VekSubtitles against a string table and a screen size set by each test, and checks what it
 * asks a recording font to draw. Lines come from the root's string table: the text under a name
 * with a number, such as outro_0, and its times under the same key with _in and _out. A test loads
 * a name, starts the clock, moves it with Update and then calls Render, which draws the line due
 * at that time. The root and the font manager are shared state, so the fixture puts back what it
 * changes.
 */
#include "engine/core/root/root.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/platform/media/subtitles.h"
#include "tests/engine/platform/media/audio_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// A font that records what it is asked to draw and measures every text 30 pixels high.
class RecordingFont : public Font {
public:
    // Holds both draws and measurements. A measurement has no colour, so that field is 0 there.
    struct Drawn {
        TextRect m_Rect;
        u32 m_Flags = 0;
        std::string m_Text;
        u32 m_Color = 0;
        f32 m_LineSpacing = 0;
    };

    // Load succeeds only while this font is registered with the font manager; LoadOutcomes removes
    // it to show the failure.
    RecordingFont() : Font("fonts\\tiresias24pt.vek_fnt") {}
    void RenderTextInRect(const TextRect& rect, f32 z, u32 flags, const char* text, Color color, f32 lineSpacing,
                          u32 iconCount, const SpriteInfo* icons) override {
        m_Drawn.push_back({rect, flags, text, color.m_Value, lineSpacing});
    }
    f32 GetTextHeightInRect(const TextRect& rect, f32 z, u32 flags, const char* text, f32 lineSpacing, u32 iconCount,
                            const SpriteInfo* icons) override {
        m_Measured.push_back({rect, flags, text, 0, lineSpacing});
        // A fixed height makes the automatic layout predictable, whatever the text is.
        return 30.0f;
    }
    // The text drawn last since the previous call, or "".
    std::string TakeDrawn() {
        // The text is copied before the list is cleared, and clearing it means that the next check
        // sees only later draws.
        std::string text = m_Drawn.empty() ? "" : m_Drawn.back().m_Text;
        m_Drawn.clear();
        return text;
    }

    std::vector<Drawn> m_Drawn, m_Measured;
};

::testing::AssertionResult SameRect(const TextRect& r, f32 left, f32 top, f32 right, f32 bottom) {
    // Exact comparison is fine here, because the expected edges are whole numbers that a float
    // holds exactly. A failure prints the rectangle that was found.
    if (r.m_Left == left && r.m_Top == top && r.m_Right == right && r.m_Bottom == bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.m_Left << ", " << r.m_Top << ", " << r.m_Right << ", "
                                         << r.m_Bottom << ")";
}

class Subtitles : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before SetScreen changes the logical size, so that TearDown can restore it.
        m_Settings = Root::Get()->m_Settings;
        SetScreen(1920, 1080);
        // The times are strings, and one carries a unit: "2.0 s" is read as 2.0.
        LoadStrings("outro_0 = \"Hello\"\n"
                    "outro_0_in = \"0.5\"\n"
                    "outro_0_out = \"2.0 s\"\n"
                    "outro_1 = \"World\"\n"
                    "outro_1_in = \"3\"\n"
                    "outro_1_out = \"4.0\"\n");
        m_Font = new RecordingFont;
        FontManager::Get()->InsertObject(m_Font.Get());
    }
    void TearDown() override {
        // The subtitles hold a reference to the font, so they go before the font is removed and
        // released.
        m_Subtitles.reset();
        FontManager::Get()->RemoveObject(m_Font.Get());
        m_Font = nullptr;
        Root::Get()->m_StringTable.Clear();
        Root::Get()->m_Settings = m_Settings;
    }
    static void SetScreen(s32 width, s32 height) {
        Root::Get()->m_Settings.m_LogicalWidth = width;
        Root::Get()->m_Settings.m_LogicalHeight = height;
    }
    static void LoadStrings(const std::string& text) {
        File* file = VekTest::MemoryFileOf(text, "strings.utf8");
        Root::Get()->m_StringTable.Load(file);
        file->Release();
    }
    VekSubtitles& Make() {
        // Replaces the object of an earlier call, so a reference returned by that call must not be
        // used afterwards.
        m_Subtitles = std::make_unique<VekSubtitles>();
        return *m_Subtitles;
    }

    InitSettings m_Settings;
    RefPtr<RecordingFont> m_Font;
    std::unique_ptr<VekSubtitles> m_Subtitles;
};

TEST_F(Subtitles, LinesShowFromTheirStartToTheirEnd) {
    VekSubtitles& s = Make();
    EXPECT_EQ(VekSubtitles::Get(), &s);
    // The full width and the lowest 100 rows of the screen.
    EXPECT_TRUE(SameRect(s.m_Area, 0, 980, 1920, 1080));
    ASSERT_TRUE(s.Load("outro"));
    EXPECT_EQ(s.m_Loaded, 1);
    ASSERT_EQ(s.m_Lines.size(), 2u);
    EXPECT_EQ(s.m_Lines[0].m_Start, 0.5f);
    EXPECT_EQ(s.m_Lines[0].m_End, 2.0f);
    EXPECT_EQ(s.m_Lines[1].m_Start, 3.0f);
    EXPECT_EQ(s.m_Lines[1].m_Key, "outro_1");

    // Not running yet: the clock stands.
    s.Update(1.0f);
    EXPECT_EQ(s.m_Clock, 0.0f);
    s.Start();
    EXPECT_EQ(s.m_Running, 1);
    // The steps show which bounds count. At 0.5 the first line is not drawn yet and at 2.0 it
    // still is, so a line shows while start < clock <= end. Once the clock is past the last end,
    // 4.0, the run stops by itself.
    struct Step {
        f32 m_Clock;
        const char* m_Drawn;
        u8 m_Running;
    } steps[] = {{0.25f, "", 1},     {0.5f, "", 1},      {0.75f, "Hello", 1}, {2.0f, "Hello", 1},
                 {2.25f, "", 1},     {3.0f, "", 1},      {3.25f, "World", 1}, {4.0f, "World", 1},
                 {4.25f, "", 0},     {5.0f, "", 0}};
    f32 clock = 0;
    for (const Step& step : steps) {
        // Quarter seconds add up exactly in binary, so the clock lands precisely on the bounds
        // being tested.
        while (clock < step.m_Clock) {
            s.Update(0.25f);
            clock += 0.25f;
        }
        EXPECT_TRUE(s.Render());
        EXPECT_LE(m_Font->m_Drawn.size(), 1u);
        if (!m_Font->m_Drawn.empty()) {
            EXPECT_TRUE(SameRect(m_Font->m_Drawn[0].m_Rect, 0, 980, 1920, 1080));
            EXPECT_EQ(m_Font->m_Drawn[0].m_Flags, 6u);
            EXPECT_EQ(m_Font->m_Drawn[0].m_Color, 0xFFFFFFFFu);
            EXPECT_EQ(m_Font->m_Drawn[0].m_LineSpacing, 1.2f);
        }
        EXPECT_EQ(m_Font->TakeDrawn(), step.m_Drawn) << "at " << step.m_Clock;
        EXPECT_EQ(s.m_Running, step.m_Running) << "at " << step.m_Clock;
    }
    EXPECT_EQ(s.m_CurrentLine, 0);
    // Started again the clock keeps its value: every line has passed.
    s.Start();
    s.Update(0.25f);
    s.Render();
    EXPECT_EQ(m_Font->TakeDrawn(), "");
    EXPECT_EQ(s.m_Running, 0);
}

TEST_F(Subtitles, PauseHoldsTheClockAndTheLine) {
    VekSubtitles& s = Make();
    ASSERT_TRUE(s.Load("outro"));
    s.Start();
    s.Update(1.0f);
    s.m_Paused = 1;
    // Five seconds would pass both lines if the pause did not hold the clock at 1.0.
    s.Update(5.0f);
    EXPECT_EQ(s.m_Clock, 1.0f);
    s.Render();
    EXPECT_EQ(m_Font->TakeDrawn(), "Hello");
    // Start lifts the pause and keeps the clock: 1.0 + 2.5 = 3.5, inside the second line's 3 to 4.
    s.Start();
    EXPECT_EQ(s.m_Paused, 0);
    s.Update(2.5f);
    s.Render();
    EXPECT_EQ(m_Font->TakeDrawn(), "World");
}

TEST_F(Subtitles, LoadOutcomes) {
    LoadStrings("nothing = \"x\"\n"
                "cut_0 = \"One\"\ncut_0_in = \"1\"\ncut_0_out = \"2\"\n"
                "cut_1 = \"Two\"\ncut_1_in = \"3\"\n");
    // Counted before the loads, to show at the end that looking for absent keys did not add them.
    const u32 strings = Root::Get()->m_StringTable.Size();

    // No "_0" line: loaded without lines, never drawn.
    VekSubtitles& empty = Make();
    // The table has "nothing" but no "nothing_0", so there is no first line to read. That counts
    // as a successful load.
    EXPECT_TRUE(empty.Load("nothing"));
    EXPECT_EQ(empty.m_Loaded, 1);
    EXPECT_TRUE(empty.m_Lines.empty());
    empty.Start();
    empty.Update(1.0f);
    empty.Render();
    EXPECT_EQ(empty.m_Running, 0);
    EXPECT_TRUE(m_Font->m_Drawn.empty());

    // A line without its end time: false, the lines before it stay.
    VekTest::LogCapture log;
    VekSubtitles& cut = Make();
    // cut_1 has a start time but no end time. Loading stops there and keeps cut_0.
    EXPECT_FALSE(cut.Load("cut"));
    EXPECT_EQ(cut.m_Loaded, 0);
    ASSERT_EQ(cut.m_Lines.size(), 1u);
    EXPECT_EQ(cut.m_Lines[0].m_Key, "cut_0");
    EXPECT_TRUE(log.Contains("Vek::VekSubtitles::Load -> cut_1 has no time (cut_1_in, cut_1_out)"));
    // Start does nothing after a failed load, even though one line is present.
    cut.Start();
    EXPECT_EQ(cut.m_Running, 0);
    // The presence tests made no entries.
    EXPECT_EQ(Root::Get()->m_StringTable.Size(), strings);

    // No font (not even the built-in one): false.
    FontManager::Get()->RemoveObject(m_Font.Get());
    VekSubtitles& noFont = Make();
    EXPECT_FALSE(noFont.Load("outro"));
    EXPECT_EQ(noFont.m_Font, nullptr);
    EXPECT_TRUE(noFont.m_Lines.empty());
    // Registered again, so that TearDown finds the font where it expects it.
    FontManager::Get()->InsertObject(m_Font.Get());
}

TEST_F(Subtitles, LayoutFitsThePicture) {
    struct Case {
        s32 m_Width, m_Height;
        // The numbers fit a 16:9 picture centred on the screen. At 1920x1200 the picture is 1080
        // high with bars of 60, too low for the text, so the area is the picture's last 100 rows,
        // 1040 to 1140. At 1600x1200 the bars are 150 high, and the area is the lower bar, 1050 to
        // 1200.
        f32 m_Left, m_Top, m_Right, m_Bottom;
    } cases[] = {{1920, 1080, 0, 980, 1920, 1080}, {1920, 1200, 0, 1040, 1920, 1140}, {1600, 1200, 0, 1050, 1600, 1200}};
    VekSubtitles& s = Make();
    for (const Case& c : cases) {
        SetScreen(c.m_Width, c.m_Height);
        s.UpdateLayout();
        EXPECT_TRUE(SameRect(s.m_Area, c.m_Left, c.m_Top, c.m_Right, c.m_Bottom)) << c.m_Width << "x" << c.m_Height;
    }

    // Automatic layout: the current line's height above the margin; the
    // fitting to the picture is left alone.
    SetScreen(1920, 1080);
    ASSERT_TRUE(s.Load("outro"));
    s.m_AutomaticLayout = 1;
    s.m_BottomMargin = 100;
    s.UpdateLayout();
    // This is still the area of the last case above, 1600x1200, although the screen is now
    // 1920x1080.
    EXPECT_TRUE(SameRect(s.m_Area, 0, 1050, 1600, 1200));
    s.Start();
    s.Update(0.25f);
    // The bottom is 1080 - 100 = 980 and the top is 980 - 30 = 950, with 30 being the font's fixed
    // height. At 0.25 s the first line is not shown yet, but the layout already measures it.
    EXPECT_TRUE(SameRect(s.m_Area, 0, 950, 1920, 980));
    ASSERT_EQ(m_Font->m_Measured.size(), 1u);
    EXPECT_EQ(m_Font->m_Measured[0].m_Text, "Hello");
    EXPECT_EQ(m_Font->m_Measured[0].m_Rect.m_Right, 1920.0f);
    EXPECT_EQ(m_Font->m_Measured[0].m_Flags, 6u);
    EXPECT_EQ(m_Font->m_Measured[0].m_LineSpacing, 1.2f);
}

TEST_F(Subtitles, TextFollowsTheLanguageAndTheNewestObjectIsCurrent) {
    VekSubtitles& s = Make();
    ASSERT_TRUE(s.Load("outro"));
    s.Start();
    s.Update(1.0f);
    s.Render();
    EXPECT_EQ(m_Font->TakeDrawn(), "Hello");
    // The lines keep keys and not texts, so the new wording appears at the next Render without
    // another Load.
    LoadStrings("outro_0 = \"Hallo\"\n");
    s.Render();
    EXPECT_EQ(m_Font->TakeDrawn(), "Hallo");

    {
        VekSubtitles newer;
        EXPECT_EQ(VekSubtitles::Get(), &newer);
    }
    // The newer object clears the current pointer when it goes. The older one is still alive but
    // does not become current again.
    EXPECT_EQ(VekSubtitles::Get(), nullptr);
    // The font reference goes with the object.
    s32 refs = m_Font->GetRefCount();
    m_Subtitles.reset();
    EXPECT_EQ(m_Font->GetRefCount(), refs - 1);
}

}  // namespace
