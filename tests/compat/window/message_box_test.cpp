/*
 * Takes the display variables away, so that ShowMessageBox has to fall back to its log, and checks
 * the answer and the log line for each button set. The log handler collects lines in g_Lines,
 * which the test empties before each call.
 */
#include "compat/window/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Lines;

// Puts the level in front of the text, so one string comparison covers both.
void Capture(int level, const char* text) { g_Lines.push_back(std::to_string(level) + " " + text); }

// Without a display no box can show: its text is logged and it answers as a
// box closed without a button, never with an answer that would change
// something.
TEST(MessageBox, ABoxThatCannotShowIsLoggedAndAnsweredAsClosed) {
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may not stay valid once the variable is unset.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    WindowLog().SetHandler(&Capture);
    const struct {
        MessageBoxButtons m_Buttons;
        MessageBoxAnswer m_Answer;
        const char* m_Named;
    } cases[] = {{kMessageBoxOk, kMessageBoxAnswerOk, "answered Ok"},
                 {kMessageBoxYesNo, kMessageBoxAnswerNo, "answered No"},
                 {kMessageBoxOkCancel, kMessageBoxAnswerCancel, "answered Cancel"},
                 {kMessageBoxYesNoCancel, kMessageBoxAnswerCancel, "answered Cancel"}};
    for (const auto& c : cases) {
        g_Lines.clear();
        EXPECT_EQ(ShowMessageBox("Overwriting files", "2 out of 3 exist.", c.m_Buttons), c.m_Answer) << c.m_Named;
        ASSERT_EQ(g_Lines.size(), 1u) << c.m_Named;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(g_Lines[0].rfind("1 Message box \"Overwriting files\" could not be shown", 0), 0u) << g_Lines[0];
        EXPECT_NE(g_Lines[0].find("it said: 2 out of 3 exist."), std::string::npos) << g_Lines[0];
        EXPECT_NE(g_Lines[0].find(c.m_Named), std::string::npos) << g_Lines[0];
    }
    WindowLog().SetHandler(nullptr);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
