/*
 * Checks the launcher's helper functions and its inline icons against fixed inputs. Where a helper
 * would show a message box or open a browser, a process-wide hook takes its place, and the test
 * clears the hook when done. The web page hook runs on a worker thread, so the tests wait or poll
 * for its result, while refusals are known as soon as the call returns. The address builders read
 * the language from the current LumSettings, which a test makes in a temporary folder. The icon
 * tests drive a table of seven entries through the shared input state, which their fixture resets.
 */
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_icon_helper.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_utils.h"

#include "compat/crash/crash_dump.h"
#include "compat/window/message_box.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/platform/input/steam_input_source.h"
#include "tests/engine/platform/store_fixture.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace Vek;

TEST(LumDateTime, FourteenDigitsYearFirst) {
    const LumDateTime t = LumDateTime::FromString("20190312104500");
    EXPECT_EQ(t.m_Year, 2019);
    EXPECT_EQ(t.m_Month, 3);
    EXPECT_EQ(t.m_Day, 12);
    EXPECT_EQ(t.m_Hour, 10);
    EXPECT_EQ(t.m_Minute, 45);
    EXPECT_EQ(t.m_Second, 0);
    EXPECT_EQ(t.ToString(), "20190312104500");
    // Missing digits read as zero, so "2019" sets the year alone and an empty text prints as
    // fourteen zeros.
    const LumDateTime year = LumDateTime::FromString("2019");
    EXPECT_EQ(year.m_Year, 2019);
    EXPECT_EQ(year.m_Month + year.m_Day + year.m_Hour + year.m_Minute + year.m_Second, 0);
    EXPECT_EQ(LumDateTime::FromString("").ToString(), "00000000000000");
}

TEST(LumUtils, WordsAndLocale) {
    // The list starts with an entry to show that words are appended and existing ones kept. Runs
    // of spaces, tabs and line breaks act as one separator and give no empty words.
    std::list<VekString> words = {"first"};
    LumSplitWords("  two\twords \n and  more ", words);
    EXPECT_EQ(words, (std::list<VekString>{"first", "two", "words", "and", "more"}));

    const char* saved = std::getenv("LANG");
    const std::string old = saved ? saved : "";
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they must be out of the way for LANG to
    // decide.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(LumGetOSLocaleName(), "en-us");
    // The part after "." or "@" is dropped, the underscore becomes a hyphen and the letters turn
    // to lower case: "de_DE@euro" gives "de-de". "C" names no language and gives an empty text.
    setenv("LANG", "de_DE@euro", 1);
    EXPECT_EQ(LumGetOSLocaleName(), "de-de");
    setenv("LANG", "C", 1);
    EXPECT_EQ(LumGetOSLocaleName(), "");
    setenv("LANG", old.c_str(), 1);
}

TEST(LumUtils, TheDeathShareAddress) {
    VekTest::TempDir dir;
    LumSettings settings((dir.Path() / "registry.xml").string());
    ASSERT_EQ(LumSettings::Get(), &settings);
    settings.m_LauncherLanguage = "de";
    // The first argument picks the site: 2 is Twitter, 1 the sharer page, and 3 gives an empty
    // address. The texts are joined with hyphens after their spaces become underscores, and the
    // launcher language closes the path.
    const VekString twitter = LumBuildDeathShareUrl(2, "Sir Knight", "12", "Dark Tower", "Level 3", "x", "y");
    const VekString ending = "Sir_Knight-12-Dark_Tower-Level_3-x-y/de";
    // The sizes are unsigned, so without this check a short address would make the subtraction
    // below wrap round.
    ASSERT_GE(twitter.size(), ending.size());
    EXPECT_EQ(twitter.substr(twitter.size() - ending.size()), ending);
    EXPECT_EQ(twitter.find("https://twitter.com/intent/tweet?url=https://"), 0u) << twitter;
    EXPECT_NE(LumBuildDeathShareUrl(1, "a", "b", "c", "d", "e", "f").find("/sharer/sharer.php?u="), VekString::npos);
    EXPECT_EQ(LumBuildDeathShareUrl(3, "a", "b", "c", "d", "e", "f"), "");
    EXPECT_EQ(LumSpacesToUnderscores(" a b "), "_a_b_");
}

// The hook captures nothing, so the button set it was asked for and the answer it gives pass
// through these globals.
MessageBoxButtons g_Asked = kMessageBoxOk;
MessageBoxAnswer g_Answer = kMessageBoxAnswerOk;

TEST(LumUtils, MessageBoxesAnswerWithTheButtonPressed) {
    SetMessageBoxHook([](const char*, const char*, MessageBoxButtons buttons) {
        g_Asked = buttons;
        return g_Answer;
    });
    // The results do not depend on the button set: 0 is OK, 1 yes, 2 no and 3 cancel. An unknown
    // set such as 9 falls back to a plain OK box.
    struct Case {
        s32 buttons;
        MessageBoxButtons asked;
        MessageBoxAnswer pressed;
        s32 result;
    } cases[] = {
        {0, kMessageBoxOk, kMessageBoxAnswerOk, 0},
        {1, kMessageBoxOkCancel, kMessageBoxAnswerCancel, 3},
        {2, kMessageBoxYesNo, kMessageBoxAnswerYes, 1},
        {2, kMessageBoxYesNo, kMessageBoxAnswerNo, 2},
        {3, kMessageBoxYesNoCancel, kMessageBoxAnswerCancel, 3},  // closed
        {9, kMessageBoxOk, kMessageBoxAnswerOk, 0},
    };
    for (const Case& c : cases) {
        g_Answer = c.pressed;
        EXPECT_EQ(LumShowMessageBox("caption", "text", c.buttons, 1), c.result) << c.buttons;
        EXPECT_EQ(g_Asked, c.asked) << c.buttons;
    }
    SetMessageBoxHook(nullptr);
}

// The hook writes g_Url on the worker thread while the test reads it on its own, so both hold this
// mutex.
std::mutex g_UrlMutex;
std::condition_variable g_UrlOpened;
std::string g_Url;

TEST(LumUtils, AddressesOpenInTheBrowserFromAWorkerThread) {
    SetWebPageHook([](const char* url) {
        std::lock_guard<std::mutex> lock(g_UrlMutex);
        g_Url = url;
        g_UrlOpened.notify_all();
        return true;
    });
    InputState& input = Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    LumOpenUrl("https://www.example.org/a b");
    // The input is blocked by the calling thread before LumOpenUrl returns, so this needs no
    // waiting.
    EXPECT_EQ(input.m_InputBlocked, 1) << "the click that opened it goes no further";
    input.m_InputBlocked = 0;
    std::unique_lock<std::mutex> lock(g_UrlMutex);
    // The condition looks at g_Url itself, so a page opened before the wait began is not missed,
    // and a wake-up without a page does not end the wait.
    EXPECT_TRUE(g_UrlOpened.wait_for(lock, std::chrono::seconds(10), [] { return !g_Url.empty(); }));
    EXPECT_EQ(g_Url, "https://www.example.org/a b");
    lock.unlock();
    SetWebPageHook(nullptr);
}

// Only web pages over https reach the browser; the texts of the player in a
// share address are percent-encoded, so they stay inside their part of it.
TEST(LumUtils, OnlyHttpsAddressesOpenAndUserTextsAreEncoded) {
    VekTest::LogCapture log;
    SetWebPageHook([](const char*) {
        ADD_FAILURE() << "a refused address reached the browser";
        return true;
    });
    for (const char* address : {"http://www.example.org/", "file:///etc/passwd", "javascript:alert(1)", "https://",
                                "HTTPS://www.example.org/", " https://www.example.org/", ""}) {
        EXPECT_FALSE(LumIsOpenableUrl(address)) << address;
        LumOpenUrl(address);
    }
    // Seven addresses give seven log lines, one for each refused call.
    EXPECT_EQ(log.Count("LumOpenUrl -> refused the address"), 7);
    SetWebPageHook(nullptr);
    EXPECT_TRUE(LumIsOpenableUrl("https://twitter.com/intent/tweet?url=x"));

    // Letters, digits and "-", "_", "." and "~" stay as they are. Everything else is encoded byte
    // by byte, so one accented letter of two UTF-8 bytes becomes two escapes.
    EXPECT_EQ(LumPercentEncode("Sir_Knight-1.0~"), "Sir_Knight-1.0~");
    EXPECT_EQ(LumPercentEncode("a&b=c/d?e#f %"), "a%26b%3Dc%2Fd%3Fe%23f%20%25");
    EXPECT_EQ(LumPercentEncode("\xC3\xA9"), "%C3%A9");
    VekTest::TempDir dir;
    LumSettings settings((dir.Path() / "registry.xml").string());
    settings.m_LauncherLanguage = "de";
    // "Bob&x=1" becomes "Bob%26x%3D1" and "a/b" becomes "a%2Fb", so a player's text cannot add a
    // parameter or a path part. The hyphens between the texts stay plain.
    const VekString url = LumBuildDeathShareUrl(2, "Bob&x=1", "12", "Dark Tower", "Level 3", "a/b", "#");
    EXPECT_NE(url.find("/share/death/Bob%26x%3D1-12-Dark_Tower-Level_3-a%2Fb-%23/de"), VekString::npos) << url;
    EXPECT_EQ(LumBuildAvatarShareUrl(1, 17),
              "https://www.facebook.com/sharer/sharer.php?u=https://www.lumhaven.example/share/avatar/17");
    EXPECT_EQ(LumBuildAvatarShareUrl(0, 17), "");
}

// An address that is refused, or that no browser opened, is kept so that
// the player can be told.
TEST(LumUtils, AddressesThatCannotOpenAreKeptForThePlayer) {
    // Taking the addresses also empties the list, which clears what earlier tests left in it.
    LumTakeUnopenedUrls();
    SetWebPageHook([](const char*) { return false; });
    LumOpenUrl("http://www.example.org/plain");
    EXPECT_EQ(LumTakeUnopenedUrls(), std::vector<VekString>{"http://www.example.org/plain"}) << "refused at once";
    LumOpenUrl("https://www.example.org/share");
    std::vector<VekString> unopened;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The failed opening is noted by the worker thread, so the list is polled for up to ten
    // seconds. The loop must stop at the first non-empty result, because the next take would
    // replace it with an empty one.
    while (unopened.empty() && std::chrono::steady_clock::now() < deadline) {
        unopened = LumTakeUnopenedUrls();
        std::this_thread::yield();
    }
    EXPECT_EQ(unopened, std::vector<VekString>{"https://www.example.org/share"}) << "no browser took it";
    SetWebPageHook(nullptr);
    Root::Get()->GetInput().m_InputBlocked = 0;
}

// The crash-test entry exists in debug builds only.
TEST(LumUtils, TestFaults) {
    VekTest::LogCapture log;
    if (!kLumTestEntries) {
        LumRaiseTestException(0);
        EXPECT_TRUE(log.Contains("Unknown exception type specified."));
        return;
    }
    // An unknown kind is reported without the "Testing Exception" line, so that line appears only
    // when a fault is about to be staged.
    LumRaiseTestException(14);
    EXPECT_TRUE(log.Contains("Unknown exception type specified."));
    EXPECT_FALSE(log.Contains("Testing Exception"));

    std::fenv_t saved;
    // Kind 7 switches on floating-point traps and returns. The saved environment must come back
    // afterwards, or a later division by zero in this process would raise a signal instead of
    // giving infinity.
    std::fegetenv(&saved);
    LumRaiseTestException(7);
    EXPECT_TRUE(log.Contains("Testing Exception: 7"));
    EXPECT_EQ(fegetexcept() & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW),
              FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
    // The inexact trap must stay off, because ordinary rounding, as in 1.0 / 3.0, would set it
    // off.
    EXPECT_EQ(fegetexcept() & FE_INEXACT, 0);
    std::fesetenv(&saved);

    // A dump that the crash handlers write goes to a folder of the test.
    VekTest::TempDir dumps;
    // EXPECT_DEATH runs its statement in a child process, so the dump folder set here changes only
    // the child that dies.
    auto raise = [&](s32 kind) {
        SetCrashDumpFolder(dumps.Str().c_str());
        LumRaiseTestException(kind);
    };
    EXPECT_DEATH(raise(6), "");
    EXPECT_DEATH(raise(3), "");
}

// --- Inline icons ------------------------------------------------------------------------------

struct IconTest : VekTest::StoreTest {
    // The offset of 9 is a marker: an entry that still has it was not given an X offset by the
    // helper.
    IconTest() {
        Start();
        m_Table = new SpriteInfoArray(new SpriteInfo[7], 7);
        for (u32 i = 0; i < 7; ++i) m_Table->m_Entries[i].m_OffsetX = 9.0f;
    }
    // The input state outlives the test. The active controller is cleared because it points into
    // the input source's own list, and the added pads are removed so that the next test starts
    // with none.
    ~IconTest() override {
        InputState& input = Root::Get()->GetInput();
        input.m_PadInput = 0;
        input.m_PadCursorCounter = 0;
        input.m_ActiveController = nullptr;
        store::Controller& pads = Layer().GetController();
        for (store::Handle pad : m_Pads) pads.RemovePad(pad);
    }
    const SpriteInfo& Icon(u32 i) { return m_Table->m_Entries[i]; }
    RefPtr<SpriteInfoArray> m_Table;
    std::vector<store::Handle> m_Pads;
};

TEST_F(IconTest, KeyboardPadAndStoreControllerGlyphs) {
    LumIconHelper helper;
    InputState& input = Root::Get()->GetInput();
    input.m_PadInput = 0;
    // The second argument selects between two sets of glyphs for the same entries: entry 0 shows
    // sprite 170 here and 173 with true. Entries the helper does not use, such as 2, are left
    // alone.
    helper.FillInlineIcons(m_Table.Get(), false);
    EXPECT_EQ(Icon(0).m_Sprite, 170u);
    EXPECT_EQ(Icon(0).m_SpacingAfter, 2.0f);
    EXPECT_EQ(Icon(0).m_OffsetX, 0.0f);
    EXPECT_EQ(Icon(0).m_OffsetY, 3.0f);
    EXPECT_EQ(Icon(1).m_Sprite, 169u);
    EXPECT_EQ(Icon(1).m_OffsetX, 9.0f) << "left as it was";
    EXPECT_EQ(Icon(1).m_OffsetY, 4.0f);
    EXPECT_EQ(Icon(4).m_Sprite, 247u);
    EXPECT_EQ(Icon(5).m_Sprite, 247u);
    EXPECT_EQ(Icon(2).m_Sprite, 0u) << "untouched";
    EXPECT_EQ(Icon(0).m_Color.m_Value, 0xFFFFFFFFu);
    EXPECT_TRUE(Icon(0).m_Texture);

    helper.FillInlineIcons(m_Table.Get(), true);
    EXPECT_EQ(Icon(0).m_Sprite, 173u);
    EXPECT_EQ(Icon(1).m_Sprite, 246u);
    EXPECT_EQ(Icon(4).m_Sprite, 245u);
    EXPECT_EQ(Icon(4).m_SpacingAfter, 1.0f);
    EXPECT_EQ(Icon(4).m_OffsetY, 3.0f);
    // Pad input alone is not enough for pad glyphs: with the cursor counter at -1 entry 0 returns
    // to sprite 170.
    input.m_PadInput = 1;
    input.m_PadCursorCounter = -1;
    helper.FillInlineIcons(m_Table.Get(), false);
    EXPECT_EQ(Icon(0).m_Sprite, 170u) << "a pad without its cursor counts as the keyboard";
}

TEST_F(IconTest, StoreControllerOriginsTakeTurns) {
    store::Controller& pads = Layer().GetController();
    m_Pads.push_back(pads.AddPad());
    ASSERT_TRUE(pads.BindDigitalActionOrigins(m_Pads[0], "Launcher", "PAD_Y", {7, 11}));
    SteamInputSource* source = SteamInputSource::Get();
    ASSERT_TRUE(source);
    // The poll comes before m_Controllers[0] is used, so that the source has taken in the pad just
    // added.
    ASSERT_TRUE(source->Poll());
    InputState& input = Root::Get()->GetInput();
    input.m_ActiveController = &source->m_Controllers[0];
    input.m_PadInput = 1;

    LumApp app("Kryvane");
    app.m_StorePad = 1;
    LumIconHelper helper;
    // Update collects the origins bound to each action, so it runs before the icons are filled,
    // even with no time passed.
    helper.Update(0.0f);
    EXPECT_EQ(helper.m_OriginCounts[1], 2u);
    helper.FillInlineIcons(m_Table.Get(), false);
    // The sprite is 458 plus the origin: origin 7 gives 465 and origin 11 gives 469. An action
    // with no origin bound stays at 458.
    EXPECT_EQ(Icon(1).m_Sprite, 458u + 7);
    EXPECT_EQ(Icon(5).m_Sprite, 458u + 7);
    EXPECT_EQ(Icon(0).m_Sprite, 458u) << "no origin bound";
    EXPECT_EQ(Icon(4).m_OffsetY, 5.0f);
    // With two origins bound, a step of 3 moves from origin 7 to 11, and another step of 3 returns
    // to 7.
    helper.Update(3.0f);
    helper.FillInlineIcons(m_Table.Get(), false);
    EXPECT_EQ(Icon(1).m_Sprite, 458u + 11);
    helper.Update(3.0f);
    EXPECT_EQ(helper.GetOriginIcon(1), 7u);
    // The clock stands at 6 here, so without wrapping it would reach 100006 and fail the check.
    helper.Update(100000.0f);
    EXPECT_LE(helper.m_Clock, 100000.0f) << "the clock wraps";
}

}  // namespace
