// The text entry: typing through the root's character receivers, the filter
// and the length limit in characters, the caret with UTF-8 text, pasting,
// the caret keys, focus by click and the store platform's pad keyboard; and
// the key select boxes that swap their keys.

#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_key_select_box.h"
#include "engine/platform/online/steam_platform_features_api.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

using namespace Vek;
using Strings = std::vector<std::string>;

void Type(u32 codePoint) { Root::Get()->OnInputEvent(kInputChar, s32(codePoint), 0); }
void Type(const char* ascii) {
    for (const char* c = ascii; *c; ++c) Type(u32(u8(*c)));
}

class TextEntryTest : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_Drawer = VekTest::UseTestDrawer();
        m_Log = new VekTest::EventLog();
        m_Box = m_Log->Add(new GUIInputbox("name", 100, 100, 0, 150, 20));
        VekTest::MoveCursor(900, 700);
    }
    void Frame(VekTime dt = 0.016f) {
        m_Log->UpdateAt(dt, 0, 0, 0);
        VekTest::EndFrame();
    }
    // The focus on the box, shown (updated) in the frame before the typing.
    void Focus() {
        GUIWidget::SetFocusedWidget(m_Box);
        Frame();
    }
    VekTest::TestDrawer* m_Drawer = nullptr;
    RefPtr<VekTest::EventLog> m_Log;
    GUIInputbox* m_Box = nullptr;
};

TEST_F(TextEntryTest, TypingKeepsOnlyTheAllowedCharacters) {
    Focus();
    Type("a-Z ");
    EXPECT_EQ(m_Box->GetLabel(), "aZ");
    // The refused minus and space sent nothing.
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUITextChanged name", "GUITextChanged name"}));
    EXPECT_EQ(m_Drawer->m_Events, (std::vector<s32>{11, 11}));
    // A backslash never goes in, even when everything is allowed; nothing goes in with an empty list.
    m_Box->SetAllowedCharacters(VekString(1, '\0'));
    Type("\\");
    EXPECT_EQ(m_Box->GetLabel(), "aZ");
    m_Box->SetAllowedCharacters("");
    Type("a");
    EXPECT_EQ(m_Box->GetLabel(), "aZ");

    // An unfocused or disabled box passes the characters on.
    RefPtr<GUIInputbox> other(new GUIInputbox("other"));
    m_Box->SetAllowedCharacters("abc");
    GUIWidget::SetFocusedWidget(nullptr);
    GUIWidget::SetFocusedWidget(other.Get());
    other->UpdateAt(0.016f, 0, 0, 0);
    Type("ab");
    EXPECT_EQ(other->GetLabel(), "ab");
    EXPECT_EQ(m_Box->GetLabel(), "aZ");
    other->m_Enabled = false;
    EXPECT_TRUE(other->OnChar('c'));
}

TEST_F(TextEntryTest, TheLimitCountsCharactersNotBytes) {
    Focus();
    m_Box->SetMaxLength(3);
    Type("abcd");
    EXPECT_EQ(m_Box->GetLabel(), "abc");
    EXPECT_EQ(m_Drawer->m_Events.back(), 12);
    EXPECT_EQ(m_Log->m_Heard.back(), "GUITextFull name");

    // Five characters, the second one two bytes long, fill a limit of 5.
    m_Box->SetAllowedCharacters(VekString(1, '\0'));
    m_Box->SetLabel(
        "a\xC3\xA9"
        "cde");
    m_Box->SetMaxLength(5);
    Type('f');
    EXPECT_EQ(m_Box->GetLabel(),
              "a\xC3\xA9"
              "cde");
    m_Log->m_Heard.clear();
    m_Box->SetMaxLength(2);
    EXPECT_EQ(m_Box->GetLabel(), "a\xC3\xA9");
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUITextChanged name"}));
}

TEST_F(TextEntryTest, TheCaretInsertsWholeCharacters) {
    Focus();
    m_Box->SetAllowedCharacters(VekString(1, '\0'));
    m_Box->SetLabel("abcd");
    m_Box->SetCaretOffset(-2);
    Type(0xE9);    // two bytes
    Type(0x20AC);  // three bytes
    EXPECT_EQ(m_Box->GetLabel(),
              "ab\xC3\xA9\xE2\x82\xAC"
              "cd");
    EXPECT_EQ(m_Box->GetCaretOffset(), -2);
    EXPECT_EQ(m_Box->GetTextLength(), 6u);
    // Backspace takes the character before the caret, whole.
    Type(8);
    EXPECT_EQ(m_Box->GetLabel(),
              "ab\xC3\xA9"
              "cd");
    // No scalar value, no insert: surrogates, U+FFFE, beyond U+10FFFF.
    for (u32 c : {0xD800u, 0xFFFEu, 0x110000u}) Type(c);
    EXPECT_EQ(m_Box->GetLabel(),
              "ab\xC3\xA9"
              "cd");
    // At the start Backspace removes nothing and still reports.
    m_Box->SetCaretOffset(-100);
    EXPECT_EQ(m_Box->GetCaretOffset(), -5);
    m_Log->m_Heard.clear();
    Type(8);
    EXPECT_EQ(m_Box->GetLabel(),
              "ab\xC3\xA9"
              "cd");
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUITextChanged name"}));
}

TEST_F(TextEntryTest, EnterNotifiesUnlessItBreaksTheLine) {
    Focus();
    Type(13);
    EXPECT_EQ(m_Log->m_Heard, (Strings{"GUINotify name"}));
    EXPECT_EQ(m_Drawer->m_Events, (std::vector<s32>{13}));
    m_Box->m_MultipleLines = true;
    m_Box->SetAllowedCharacters("ab\n");
    Type("a");
    Type(13);
    Type("b");
    EXPECT_EQ(m_Box->GetLabel(), "a\nb");
    EXPECT_EQ(m_Log->m_Heard.size(), 4u);
    EXPECT_EQ(m_Log->m_Heard.back(), "GUITextChanged name");
}

TEST_F(TextEntryTest, PastedTextIsFilteredAsIfTyped) {
    Focus();
    m_Box->SetMaxLength(4);
    // Broken sequences, refused characters, backspace and Enter go; the limit holds.
    m_Box->PasteText(
        "a-b\xC3 c\x08\x0D\xE2\x82"
        "de");
    EXPECT_EQ(m_Box->GetLabel(), "abcd");
    EXPECT_EQ(std::count(m_Log->m_Heard.begin(), m_Log->m_Heard.end(), "GUITextFull name"), 1);

    // Control+V pastes the clipboard at the caret.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_SetClipboardText("x-\xC3\xA9Y1"), 0) << SDL_GetError();
    m_Box->SetMaxLength(20);
    m_Box->SetAllowedCharacters("abcdxY1\xC3\xA9");
    m_Box->SetCaretOffset(-2);
    VekTest::Press(0x11);
    VekTest::Press('V');
    Frame();
    EXPECT_EQ(m_Box->GetLabel(),
              "abx\xC3\xA9Y1"
              "cd");
    // The keys that pasted are taken.
    VekTest::Release('V');
    VekTest::Release(0x11);
    VekTest::EndFrame();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(TextEntryTest, HeldArrowsRepeatAfterHalfASecond) {
    Focus();
    m_Box->SetLabel("abcd");
    VekTest::Press(0x24);
    Frame();
    EXPECT_EQ(m_Box->GetCaretOffset(), -4);
    VekTest::Release(0x24);
    VekTest::Press(0x27);
    std::vector<s32> carets;
    for (int i = 0; i < 8; ++i) {
        Frame(0.125f);
        carets.push_back(m_Box->GetCaretOffset());
    }
    // Once at the press, then one step a frame from 0.5 s on, never past the end.
    EXPECT_EQ(carets, (std::vector<s32>{-3, -3, -3, -3, -2, -1, 0, 0}));
    VekTest::Release(0x27);
    Frame();
    EXPECT_FALSE(m_Box->m_ArrowHeld);
    VekTest::Press(0x24);
    Frame();
    VekTest::Release(0x24);
    VekTest::Press(0x23);
    Frame();
    EXPECT_EQ(m_Box->GetCaretOffset(), 0);
    // Without text navigation the keys do nothing.
    m_Box->m_TextNavigation = false;
    VekTest::Release(0x23);
    VekTest::Press(0x24);
    Frame();
    EXPECT_EQ(m_Box->GetCaretOffset(), 0);
}

TEST_F(TextEntryTest, AClickFocusesTheBoxAndIsTaken) {
    m_Box->SetLabel("abcd");
    m_Box->SetCaretOffset(-2);
    VekTest::MoveCursor(120, 110);
    VekTest::Press(VK_LBUTTON);
    EXPECT_FALSE(m_Box->UpdateAt(0.016f, 0, 0, 0));
    EXPECT_TRUE(m_Box->IsFocused());
    EXPECT_EQ(m_Box->GetCaretOffset(), 0);
    EXPECT_TRUE(VekTest::Input().m_InputBlocked) << "widgets updated later do not see the click";
    VekTest::Release(VK_LBUTTON);
    VekTest::EndFrame();
    // A click on the focused box marks where the drawer puts the caret.
    VekTest::Press(VK_LBUTTON);
    EXPECT_FALSE(m_Box->UpdateAt(0.016f, 0, 0, 0));
    EXPECT_TRUE(m_Box->m_Clicked);
    EXPECT_EQ(m_Box->m_ClickPosition, Point2D_f32(120, 110));
    VekTest::Release(VK_LBUTTON);
    VekTest::EndFrame();

    // Another widget gave up the focus: the box has it, the click goes on.
    RefPtr<GUIInputbox> other(new GUIInputbox("other", 100, 300, 0));
    other->SetLabel("xy");
    other->SetCaretOffset(-1);
    VekTest::MoveCursor(120, 305);
    VekTest::Press(VK_LBUTTON);
    EXPECT_TRUE(other->UpdateAt(0.016f, 0, 0, 0));
    EXPECT_TRUE(other->IsFocused());
    EXPECT_FALSE(VekTest::Input().m_InputBlocked);
    EXPECT_EQ(other->GetCaretOffset(), -1);
    GUIWidget::SetFocusedWidget(nullptr);
}

// The store platform in its big-screen mode with a pad.
class PadKeyboardStore : public VekExtPlatformFeaturesAPI {
public:
    bool Init() override { return true; }
    void Update(VekTime) override {}
    f32 GetTimeScale() override { return 1; }
    bool IsBigPictureWithPad() override { return true; }
    s32 GetEnteredTextLength() override { return s32(m_Entered.size()); }
    VekString GetEnteredText() override {
        VekString text = m_Entered;
        m_Entered.clear();
        return text;
    }
    bool SetRichPresence(u16) override { return true; }
    u16 GetRichPresence() override { return 0; }
    bool ShowGamepadTextInput(bool password, bool multiLine, u32 maxLength, const VekString& existing) override {
        m_Shown.push_back(std::to_string(password) + std::to_string(multiLine) + " " + std::to_string(maxLength) + " " +
                          existing);
        return true;
    }
    VekString m_Entered;
    Strings m_Shown;
};

TEST_F(TextEntryTest, ThePadKeyboardReplacesTheText) {
    PadKeyboardStore store;
    Root::Get()->SetStorePlatform(&store);
    m_Box->SetLabel("old");
    VekTest::LogCapture log;
    VekTest::MoveCursor(120, 110);
    VekTest::Press(VK_LBUTTON);
    Frame();
    EXPECT_EQ(store.m_Shown, (Strings{"00 14 old"}));
    EXPECT_EQ(log.Count("SHOWING INPUT "), 1);
    VekTest::Release(VK_LBUTTON);
    store.m_Entered = "ne-w\xC3";
    Frame();
    // Each character went through the box: the filter holds.
    EXPECT_EQ(m_Box->GetLabel(), "new");
    EXPECT_EQ(m_Box->GetCaretOffset(), 0);
    Root::Get()->SetStorePlatform(nullptr);
    GUIWidget::SetFocusedWidget(nullptr);
}

TEST_F(TextEntryTest, RecordsKeepTheFilterAndHoldOnlyWholeCharacters) {
    m_Box->SetAllowedCharacters("x\xC3\xA9");
    m_Box->SetMaxLength(7);
    m_Box->SetLabel("x\xC3\xA9x");
    m_Box->m_Password = true;
    m_Box->m_MultipleLines = true;
    const std::string saved = VekTest::SaveObject(m_Box);
    RefPtr<GUIInputbox> loaded = VekTest::LoadObject<GUIInputbox>(saved);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_AllowedChars, (std::vector<u32>{'x', 0xE9}));
    EXPECT_EQ(loaded->GetMaxLength(), 7u);
    EXPECT_TRUE(loaded->m_Password);
    EXPECT_EQ(VekTest::SaveObject(loaded.Get()), saved);
    EXPECT_EQ(m_Drawer->GetDisplayText(loaded.Get()), "***");

    // A stored text longer than the limit, with a broken sequence, and a
    // version 1 editing block without its filter.
    VekTest::Bytes box;
    box.U8(1).U8(0).U32(0xFFFFFFFFu).U8(1);
    const std::string widget = VekTest::WidgetBlockV1(0, 0, 150, 15, 0,
                                                      "ab\xE2\x82"
                                                      "cdef");
    VekTest::Bytes core;
    core.U8(1).U32(4);
    loaded =
        VekTest::LoadObject<GUIInputbox>(VekTest::ObjectFile("GUIInputbox", "old", widget + core.Data() + box.Data()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetLabel(), "abcd");
    EXPECT_EQ(loaded->m_AllowedChars.size(), 62u);
    // A damaged count of allowed characters ends with the data.
    VekTest::Bytes damaged;
    damaged.U8(2).U32(4).U32(0x7FFFFFFFu).U32('a');
    VekTest::LogCapture log;
    EXPECT_FALSE(VekTest::LoadObject<GUIInputbox>(
        VekTest::ObjectFile("GUIInputbox", "bad", widget + damaged.Data() + box.Data())));
}

// --- key select boxes ---------------------------------------------------------------

class KeySelectTest : public VekTest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        VekTest::UseTestDrawer();
        m_A = new GUIKeySelectBox("a", 10, 10, 0, 'A', 1, "key_", "key_any", "key_used", "key_refused");
        m_B = new GUIKeySelectBox("b", 10, 40, 0, 'B', 2, "key_", "key_any", "key_used", "key_refused");
        VekTest::MoveCursor(900, 700);
    }
    void TearDown() override {
        Root::Get()->m_StringTable.Clear();
        GuiTest::TearDown();
    }
    // One frame of both boxes with the key pressed, then its release.
    void PressKey(u32 key) {
        VekTest::Press(key);
        m_A->UpdateAt(0.016f, 0, 0, 0);
        m_B->UpdateAt(0.016f, 0, 0, 0);
        VekTest::Release(key);
        VekTest::EndFrame();
    }
    RefPtr<GUIKeySelectBox> m_A, m_B;
};

TEST_F(KeySelectTest, ACapturedKeyHeldByAnotherBoxSwaps) {
    GUIWidget::SetFocusedWidget(m_A.Get());
    PressKey('B');
    EXPECT_EQ(m_A->m_Key, 66);
    EXPECT_EQ(m_B->m_Key, 65);
    EXPECT_EQ(m_A->GetLabel(), "B");
    EXPECT_EQ(m_B->GetLabel(), "A");
    EXPECT_EQ(GUIWidget::GetFocusedWidget(), nullptr);
    // A key no other box holds just rebinds; typed characters never edit the text.
    GUIWidget::SetFocusedWidget(m_B.Get());
    PressKey('7');
    EXPECT_EQ(m_B->m_Key, '7');
    EXPECT_EQ(m_A->m_Key, 66);
    EXPECT_TRUE(m_B->OnChar('x'));
    EXPECT_EQ(m_B->GetLabel(), "7");
    // A pad button is 255.
    RefPtr<VekController> pad(new VekController());
    VekTest::Input().m_Controllers.push_back(pad.Get());
    GUIWidget::SetFocusedWidget(m_B.Get());
    pad->PressButton(kPadA);
    m_B->UpdateAt(0.016f, 0, 0, 0);
    EXPECT_EQ(m_B->m_Key, 255);
    VekTest::Input().RemoveController(pad.Get());
}

TEST_F(KeySelectTest, ForbiddenKeysFlashAndEscapeCancels) {
    m_A->m_ForbiddenKeys = {27, 'Q'};
    GUIWidget::SetFocusedWidget(m_A.Get());
    PressKey('Q');
    EXPECT_EQ(m_A->m_Key, 'A');
    EXPECT_TRUE(m_A->m_Flash);
    EXPECT_EQ(m_A->m_FlashTimer, 2.0f);
    EXPECT_EQ(GUIWidget::GetFocusedWidget(), m_A.Get()) << "still waiting for a key";
    m_A->SetLabel("?");
    PressKey(27);
    EXPECT_EQ(m_A->m_Key, 'A');
    EXPECT_EQ(m_A->GetLabel(), "A");
    EXPECT_EQ(GUIWidget::GetFocusedWidget(), nullptr);
    for (int i = 0; i < 130; ++i) m_A->UpdateAt(0.016f, 0, 0, 0);
    EXPECT_FALSE(m_A->m_Flash);
}

TEST_F(KeySelectTest, KeyNamesComeFromTheStringTable) {
    RefPtr<VectorFile> strings(VekTest::FileOf("key_112 = \"F1\"\nkey_any = \"Key \\1\"\n"));
    ASSERT_GT(Root::Get()->m_StringTable.Load(strings.Get()), 0);
    m_A->m_Key = 48;
    m_A->RefreshText();
    EXPECT_EQ(m_A->GetLabel(), "0");
    m_A->m_Key = 112;
    m_A->RefreshText();
    EXPECT_EQ(m_A->GetLabel(), "F1");
    m_A->m_Key = 200;
    m_A->RefreshText();
    EXPECT_EQ(m_A->GetLabel(), "Key 200");
    // The record keeps the key and the ids.
    m_A->m_UserValue = -5;
    RefPtr<GUIKeySelectBox> loaded = VekTest::LoadObject<GUIKeySelectBox>(VekTest::SaveObject(m_A.Get()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_Key, 200);
    EXPECT_EQ(loaded->m_UserValue, -5);
    EXPECT_EQ(loaded->m_NamePrefix, "key_");
    EXPECT_EQ(loaded->m_UsedKeyTextId, "key_used");
}

}  // namespace

namespace {

// Ten pixels a character, sixteen high; it keeps where it drew.
class MonoFont : public Font {
public:
    MonoFont() : Font("mono") { m_FontHeight = 16; }
    TextRect GetTextRect(f32 x, f32 y, const char* text, s32, u32, const SpriteInfo*) override {
        return TextRect{x, y, x + 10.0f * f32(Utf8CharCount(text)), y + 16};
    }
    s32 CountCharsBeyondX(f32 width, const char* text, f32, f32, u32, const SpriteInfo*) override {
        const s32 n = s32(Utf8CharCount(text));
        s32 beyond = 0;
        for (s32 i = 0; i < n; ++i) beyond += 10.0f * f32(i + 1) > width ? 1 : 0;
        return beyond;
    }
    void RenderTextInRect(const TextRect& rect, f32, u32, const char*, Color, f32, u32, const SpriteInfo*) override {
        m_DrawnLeft = rect.m_Left;
    }
    f32 m_DrawnLeft = 0;
};

// A text longer than its box (140 pixels inside, fourteen characters) is
// drawn scrolled: the caret stays in view with what comes before it, and a
// click lands on the character under the pointer.
class ScrolledEntryTest : public VekTest::GuiGraphicsTest {
protected:
    void SetUp() override {
        GuiGraphicsTest::SetUp();
        m_Drawer = VekTest::UseTestDrawer();
        m_Font = new MonoFont;
    }
    // The drawn text's left edge for the caret offset.
    f32 Draw(const VekString& text, s32 caret) {
        return m_Drawer->DrawInputText(100, 100, 250, 120, m_Font.Get(), text, caret, true, false, 0).m_Left;
    }
    VekTest::TestDrawer* m_Drawer = nullptr;
    RefPtr<MonoFont> m_Font;
};

TEST_F(ScrolledEntryTest, TheCaretAndWhatCameBeforeItStayInView) {
    const VekString text(30, 'a');
    const struct {
        s32 m_Caret;
        s32 m_ShownBefore;  // characters before the caret that must show
    } cases[] = {{0, 14}, {-20, 3}, {-29, 1}, {-30, 0}};
    for (const auto& c : cases) {
        const f32 left = Draw(text, c.m_Caret);
        EXPECT_EQ(left, m_Font->m_DrawnLeft);
        EXPECT_LE(left, 105) << c.m_Caret << ": the text starts at the box or before it";
        const f32 caretX = left + 10.0f * f32(30 + c.m_Caret);
        EXPECT_LE(caretX, 245) << c.m_Caret;
        EXPECT_GE(caretX - 10.0f * f32(c.m_ShownBefore), 105) << c.m_Caret << ": the typed text shows";
    }
}

TEST_F(ScrolledEntryTest, AClickPutsTheCaretOnTheCharacterUnderThePointer) {
    const VekString text = "abcdefghijklmnopqrstuvwxyz0123";
    const f32 left = Draw(text, 0);
    // The pointer 2.2 characters into the text as drawn: the caret after the second one shown.
    const f32 x = 105 + 22;
    const s32 index = s32((x - left) / 10 + 0.5f);
    EXPECT_EQ(m_Drawer->FindCaretPosition(left, 100, 250, 120, m_Font.Get(), text, x, 110), index - 30);
}

// A box that is not drawn or updated any more (its window went away) takes
// no typed characters, even though it kept the focus.
TEST_F(TextEntryTest, AHiddenBoxThatKeptTheFocusTakesNoKeys) {
    Focus();
    Frame();
    Type("ab");
    EXPECT_EQ(m_Box->GetLabel(), "ab");
    // Two frames without the box's update.
    Root::Get()->m_FrameCounter += 2;
    Type("cd");
    EXPECT_EQ(m_Box->GetLabel(), "ab");
    Frame();
    Type("e");
    EXPECT_EQ(m_Box->GetLabel(), "abe") << "shown again, it types";
    GUIWidget::SetFocusedWidget(nullptr);
}

}  // namespace
