/*
 * Builds the data the avatar tests share: generated tables, a few texts and, on request, the frame
 * of the avatars window. The constructor puts tables and texts in place before it makes the
 * manager, and AddAvatarsFrame is called only by tests that open that window.
 */
#include "tests/launcher/menu/avatar_fixture.h"

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_text_widget.h"
#include "launcher/menu/lum_avatar_widget.h"
#include "launcher/menu/lum_window_avatars.h"

namespace LumTest {

namespace {

// Builds 253 rows, and the test for 30 comes before the one for odd and even. Row 3 reads
// "3;30;1;", row 4 "4;40;0;" and row 30 "30;300;2;".
std::string AvatarsTable() {
    std::string csv = "Row;Score;Game;\n";
    for (int n = 1; n <= 253; ++n)
        csv += std::to_string(n) + ";" + std::to_string(n * 10) + ";" + (n == 30 ? "2" : n % 2 ? "1" : "0") + ";\n";
    return csv;
}

}  // namespace

AvatarTest::AvatarTest() {
    AddFile("data\\launcher_avatars.csv", AvatarsTable());
    // Ranks begin at 0, 100 and 300 points; the rank figures in the achievements test rest on
    // these.
    AddFile("data\\launcher_ranks.csv", "Xp;Sprite;\n0;0;\n100;1;\n300;2;\n");
    AddStrings("avt_screen_research_prg_bar = \"Research \\1%\"\n"
               "avt_screen_research_prg_ttip = \"\\1 points to go\"\n"
               "avatar_2 = \"Second\"\n");
    m_Manager = new LumAvatarManager;
}

// Released here, while the base fixture still stands.
AvatarTest::~AvatarTest() { m_Manager = nullptr; }

void AvatarTest::AddAvatarsFrame() {
    using namespace Vek;
    auto* frame = new GUIFrame("avatars");
    frame->SetSize(1200, 1000);
    auto* tree = Add(frame, new LumAvatarsTree("tree"));
    tree->SetSize(1200, 841);
    Add(frame, new GUIScrollbar("Scrollbar", 1170, 0, 0, 841, 20));
    // Both displays have the same build, but only the researched one gets a bar and its text.
    auto display = [&](const char* name, f32 x, bool progress) {
        auto* group = Add(frame, new GUIWidget(name, x, 850));
        group->SetSize(300, 140);
        Add(group, new LumAvatarWidget("avWidget"));
        Add(group, new GUITextWidget("Avatar Name2"));
        if (progress) {
            Add(group, new GUIProgressbar("Progressbar"))->SetMaxProgress(100);
            Add(group, new GUITextWidget("ProgressTxt"));
        }
    };
    display("currentAvatar", 100, false);
    display("researchedAvatar", 500, true);
    Add(frame, new GUIButton("Send to website", 900, 900, 0, 7));
    Add(frame, new GUIButton("exit button", 1150, 10, 0, 2));
    AddFrame("avatars", frame);
    RefPtr<GUIWidget> cap(new GUIWidget("cap", 100, 0));
    cap->SetSize(1000, 60);
    // The file receives the widget's saved bytes, so the widget itself can go when the function
    // ends.
    AddFile("data\\avatar_cap.vek", VekTest::SaveObject(cap.Get()));
}

}  // namespace LumTest
