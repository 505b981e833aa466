// The developer's jump on the mod scale (what a typed text names, the error
// shown and hidden again) and the review question (its answers' layouts,
// its close, and the flag that keeps it from coming back).

#include "engine/core/files/vector_file.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "game/screens/kry_small_dialogs.h"
#include "tests/game/app/game_fixture.h"
#include "tests/support/test_support.h"

#include "tests/game/screens/frame_files.h"

#include <gtest/gtest.h>

namespace {

using VekTest::LogCapture;

TEST(JumpToMod, TheTypedTextNamesAModOrNothing) {
    // Running ends of three equal tilesets, about 38.33, 76.67 and 115. The expected 76 for "q2"
    // pins down that the fraction is cut off, since rounding would give 77.
    const std::vector<f32> thirds{115.0f / 3, 2 * 115.0f / 3, 115.0f};
    struct Case {
        const char* text;
        s32 mod;
    } cases[] = {
        {"", -1},
        {"42", 42},
        {"0", 0},
        {"q1", 38},
        {"q2", 76},
        {"q3", 115},
        {"q4", -1},
        {"q", -1},
        {"qq", -1},
        {"q12", -1},
        {"4q", -1},
        {"99999999999", -1},
        {"2147483647", 2147483647},
    };
    // Mod 0 is a valid answer, so -1 is what stands for no mod. The last two rows mark the s32
    // limit: 2147483647 still fits, while the eleven-digit number must be refused rather than
    // wrapped.
    for (const Case& c : cases) EXPECT_EQ(KryJumpToModValue(VekString(c.text), thirds), c.mod) << c.text;
    EXPECT_EQ(KryJumpToModValue(VekString("q3"), {10.0f, 20.0f}), -1) << "fewer tilesets than the digit";
}

using KryTest::Child;
using KryTest::Exported;

class SmallDialogsTest : public KryTest::GameTest {
protected:
    // Hands the event straight to the target's OnEvent, so no click or layout position is
    // involved, and returns what the handler returned.
    static bool Send(Vek::Object* target, s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        return target->OnEvent(event);
    }
    // Matches on both name and class; a null result is how the tests below recognise that a widget
    // is absent.
    template <class T>
    static T* Find(Vek::GUIWidget* in, const char* name) {
        return Vek::VekCast<T>(in->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
    }
};

// A wrong entry shows the error for 2 s, a right one is logged and closes.
TEST_F(SmallDialogsTest, TheJumpShowsItsErrorForAWhileAndLogsARightEntry) {
    Vek::RefPtr<Vek::GUIFrame> file(new Vek::GUIFrame("jump", 500, 260, 0));
    Child<Vek::GUIInputbox>(file.Get(), "in_mod");
    Child<Vek::GUITextWidget>(file.Get(), "txt_error");
    // The layout has to be registered before the dialog is constructed, because its widgets are
    // expected to be bound as soon as the constructor returns.
    AddFile("frames\\jump_to_mod_dialog.proto_frm", Exported(file.Get()));
    Vek::RefPtr<KryGUIJumpToModDialog> dialog(new KryGUIJumpToModDialog("Jump to mod dialog"));
    ASSERT_TRUE(dialog->m_Input.Get());
    ASSERT_TRUE(dialog->m_Error.Get());
    // The shift leaves the top byte of the colour, its alpha: 0 is hidden, 255 fully shown.
    EXPECT_EQ(dialog->m_Error->m_Color.m_Value >> 24, 0u);
    dialog->m_Input->SetLabel(VekString("4q"));
    Send(dialog.Get(), KryGUIJumpToModDialog::kSubmit);
    EXPECT_EQ(dialog->m_Error->m_Color.m_Value >> 24, 255u);
    dialog->UpdateAt(1.5f, 0, 0, 0);
    EXPECT_EQ(dialog->m_Error->m_Color.m_Value >> 24, 255u);
    // 1.5 s and 0.6 s add up to 2.1 s, just past the limit. The time must then be exactly 0, with
    // no overshoot left in it.
    dialog->UpdateAt(0.6f, 0, 0, 0);
    EXPECT_EQ(dialog->m_Error->m_Color.m_Value >> 24, 0u);
    EXPECT_FLOAT_EQ(dialog->m_ErrorTime, 0);
    // Created after the wrong entry, so the message is looked for in the output of the second
    // submit.
    LogCapture log;
    dialog->m_Input->SetLabel(VekString("42"));
    Send(dialog.Get(), KryGUIJumpToModDialog::kSubmit);
    EXPECT_TRUE(log.Contains("Jumping to mod 42"));
    EXPECT_EQ(dialog->m_State, Vek::kFrameDisappearing);
}

// Yes shows the positive layout with its own close; the frame, once gone,
// is not offered again.
TEST_F(SmallDialogsTest, TheReviewQuestionLeadsOnAndIsAskedOnce) {
    Vek::RefPtr<Vek::GUIFrame> question(new Vek::GUIFrame("review", 640, 400, 0));
    Vek::GUIWidget* buttons = Child<Vek::GUIWidget>(question.Get(), "Buttons");
    for (const char* row : {"positive", "negative"}) {
        // Both rows hold children of the same names, so a button can be told apart only through
        // its row.
        Vek::GUIWidget* r = Child<Vek::GUIWidget>(buttons, row);
        Child<Vek::GUIButton>(r, "btn");
        Child<Vek::GUISpriteWidget>(r, "spr_glow");
    }
    // Present in the layout on purpose: the later check that it cannot be found would prove
    // nothing otherwise.
    Child<Vek::GUICheckbox>(question.Get(), "dontshow");
    Child<Vek::GUIButton>(question.Get(), "close");
    AddFile("frames\\review_frame.proto_frm", Exported(question.Get()));
    Vek::RefPtr<Vek::GUIFrame> positive(new Vek::GUIFrame("review_positive", 640, 340, 0));
    Child<Vek::GUIButton>(positive.Get(), "but_review");
    Child<Vek::GUIButton>(positive.Get(), "close");
    AddFile("frames\\review_frame_positive.proto_frm", Exported(positive.Get()));
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    ASSERT_EQ(game->m_ReviewWindowStatus, 0);
    {
        // The inner block drops this reference before the game's status is read again.
        Vek::RefPtr<KryGUIReviewFrame> frame(new KryGUIReviewFrame("review frame"));
        ASSERT_TRUE(frame->m_Answers[0].Get());
        EXPECT_EQ(frame->m_Answers[0]->GetEventID(), KryGUIReviewFrame::kPositive);
        EXPECT_EQ(frame->m_Answers[1]->GetEventID(), KryGUIReviewFrame::kNegative);
        EXPECT_FALSE(Find<Vek::GUICheckbox>(frame.Get(), "dontshow")) << "only once it was seen";
        // False does not mean the event was ignored; the swapped layout is checked next.
        EXPECT_FALSE(Send(frame.Get(), KryGUIReviewFrame::kPositive));
        // Only the positive layout has this button, whereas "close" exists in both and is
        // therefore looked up after the swap.
        Vek::GUIButton* review = Find<Vek::GUIButton>(frame.Get(), "but_review");
        ASSERT_TRUE(review);
        EXPECT_EQ(review->GetEventID(), KryGUIReviewFrame::kReview);
        Vek::GUIButton* close = Find<Vek::GUIButton>(frame.Get(), "close");
        ASSERT_TRUE(close);
        EXPECT_EQ(close->GetEventID(), KryGUIReviewFrame::kClose);
        EXPECT_FALSE(Send(frame.Get(), KryGUIReviewFrame::kClose));
        EXPECT_EQ(frame->m_State, Vek::kFrameDisappearing);
    }
    EXPECT_EQ(game->m_ReviewWindowStatus, 1);
}

}  // namespace
