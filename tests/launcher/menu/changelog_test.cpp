#include "launcher/menu/lum_window_changelog.h"

#include "engine/core/files/vector_file.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "launcher/core/lum_gui_layer.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_widget_listbox.h"
#include "tests/launcher/menu/launcher_window_fixture.h"

#include <fstream>

namespace {

using namespace Vek;
using VekTest::LogCapture;

struct ChangelogTest : LumTest::LauncherWindowTest {
    ChangelogTest() {
        auto* frame = new GUIFrame("window_changelog");
        frame->SetSize(800, 600);
        // The exit button is added first on purpose: the layout test expects it last, which holds
        // only if the window moves it there.
        Add(frame, new GUIButton("btnExit", 0, 0, 0, 0, 1, true, false, 40, 40));
        Add(frame, new GUITextWidget("lblTitle"));
        Add(frame, new LumWidgetListbox("lstChanges"));
        AddFrame("window_changelog", frame);
    }
    // The list's rows for the text: "name|text" ("name" alone for spacers).
    std::vector<std::string> Rows(const std::string& text) {
        // Headers are text widgets themselves, items hold one named "text", and a row with neither
        // is a spacer. The entries are copied into strings because the window and its rows are
        // gone when this returns.
        RefPtr<LumWindowChangelog> window(new LumWindowChangelog("Changelog"));
        RefPtr<VectorFile> file(VectorFile::Create());
        file->Write(text.data(), u32(text.size()));
        window->LoadFromFile(file.Get());
        std::vector<std::string> rows;
        for (GUIWidget* row : window->m_List->m_Rows) {
            std::string entry = row->GetName();
            auto* label = VekCast<GUITextWidget>(row);
            if (!label) label = VekCast<GUITextWidget>(row->FindObject("text"));
            if (label) entry += "|" + label->GetLabel();
            rows.push_back(entry);
        }
        return rows;
    }
};

TEST_F(ChangelogTest, TheFileBecomesHeadersItemsAndSpacers) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
        std::vector<const char*> logs;
    };
    // In the two-block case the lines before a header and between header and list are skipped, and
    // "[list] rest" still opens the list. Row names count from zero: "ver_000_001" is the second
    // item of the first block. Bold tags become colour codes in items but stay as they are in
    // headers. An item must start at the very beginning of its line, and inside an open list
    // "Version 4" is a bad item, not a new header.
    const std::vector<Case> cases = {
        {"empty", "", {}, {}},
        {"no header", "notes\nversion 2\n[list]\n[*]x\n[/list]\n", {}, {}},
        {"two blocks, line ends of each kind",
         "intro\r\nVersion 1.1\r\nignored\r[list] rest\r[*]First\n[*] \t Second [b]bold[/b] end\n[/list]\n"
         "Version\n[list]\n[*]x\n[/list]",
         {"ver_000|Version 1.1", "ver_000_000|First", "ver_000_001|Second \\^E0E0E0bold\\^^ end", "ver_000_foot",
          "ver_001|Version", "ver_001_000|x", "ver_001_foot"},
         {}},
        {"item errors", "Version 2\n[list]\n\n [*]indented\n[*]ok\n[/list]\n",
         {"ver_000|Version 2", "ver_000_000|ok", "ver_000_foot"},
         {"parsing version item error (Version 2)"}},
        {"a list that never closes takes every later line",
         "Version [b]3[/b]\n[list]\n[*]a [b]grey\nVersion 4\n[*]b\n",
         {"ver_000|Version [b]3[/b]", "ver_000_000|a \\^E0E0E0grey", "ver_000_001|b", "ver_000_foot"},
         {"parsing version item error (Version [b]3[/b])", "parsing version error (Version [b]3[/b])"}},
        {"byte order mark", "\xEF\xBB\xBFVersion 5\n[list]\n[/list]\n", {"ver_000|Version 5", "ver_000_foot"},
         {"Changelog file has BOM"}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the messages of earlier texts out of its checks.
        LogCapture log;
        EXPECT_EQ(Rows(c.text), c.rows) << c.name;
        for (const char* line : c.logs) EXPECT_TRUE(log.Contains(line)) << c.name << ": " << line;
        if (c.logs.empty()) {
            EXPECT_FALSE(log.Contains("Changelog")) << c.name;
        }
    }
}

TEST_F(ChangelogTest, TheWindowLaysOutClosesAndOpensFromTheLayer) {
    RefPtr<LumWindowChangelog> window(new LumWindowChangelog("Changelog"));
    ASSERT_TRUE(window->m_ExitButton.Get() && window->m_List.Get());
    EXPECT_EQ(window->m_ExitButton->GetEventID(), LumWindowChangelog::kExitEvent);
    EXPECT_EQ(window->m_Widgets.Members().back(), window->m_ExitButton.Get()) << "the button comes last";
    EXPECT_EQ(window->m_ExitButton->m_Position.m_X, 800 - 58);
    EXPECT_EQ(window->m_List->m_Position.m_X, 32);
    EXPECT_EQ(window->m_List->m_Size.m_X, 800 - 99);
    EXPECT_EQ(window->m_List->m_Size.m_Y, 600 - 120);
    // A later change of size has to lay the window out again: the button moves from 742 to 842.
    window->SetSize(900, 700);
    EXPECT_EQ(window->m_ExitButton->m_Position.m_X, 900 - 58);
    ASSERT_TRUE(window->m_PadNavigation);
    EXPECT_EQ(window->m_PadNavigation->m_Targets.size(), 1u);

    // Both events have no sender, so the window must go by the number alone. It returns false for
    // the exit event, which it handles by closing.
    GUINotifyEvent other(11, nullptr), exit(LumWindowChangelog::kExitEvent, nullptr);
    EXPECT_TRUE(window->OnEvent(other));
    EXPECT_FALSE(window->OnEvent(exit));
    EXPECT_EQ(window->m_State, kFrameDisappearing);

    // The layer opens it only when the file exists.
    RefPtr<LumGUILayer> layer(new LumGUILayer("layer"));
    {
        LogCapture log;
        // Needs a working directory that has no changelog.txt yet.
        EXPECT_FALSE(layer->OpenChangelog());
        EXPECT_TRUE(log.Contains("file 'changelog.txt' not found"));
    }
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before the layer reads it. Its text gives three rows: header, item and closing
    // spacer.
    std::ofstream("changelog.txt") << "Version 9\n[list]\n[*]new\n[/list]\n";
    auto* opened = VekCast<LumWindowChangelog>(layer->OpenChangelog());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetName(), "Changelog");
    EXPECT_EQ(opened->m_List->m_Rows.size(), 3u);
    layer->RemoveObject(opened);

    LogCapture log;
    RefPtr<LumWindowChangelog> missing(new LumWindowChangelog("x"));
    missing->LoadFile("nothing.txt");
    EXPECT_TRUE(log.Contains("Changelog window: failed to open file 'nothing.txt'"));
}

TEST_F(ChangelogTest, AClickOutsideClosesIt) {
    RefPtr<LumWindowChangelog> window(new LumWindowChangelog("Changelog"));
    // The window counts as fully shown, so the change to disappearing can come only from the
    // click.
    window->m_State = kFrameShown;
    window->m_Progress = 1;
    Click(1, 1);
    EXPECT_FALSE(Step(window.Get()));
    EXPECT_EQ(window->m_State, kFrameDisappearing);
}

}  // namespace
