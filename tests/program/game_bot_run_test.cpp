// The chat game bot in the program, driven from a chat server on the
// loopback: the stored login connects it when the game has loaded, it
// greets the level with its commands, and a viewer's "+heal" lights up at
// the hero while the status bar along the bottom shows the commands.

#include "tests/program/chat_server.h"
#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class GameBotRun : public VekTest::LevelDriver {
protected:
    // The login the player stored earlier, with the bot connecting by itself.
    void SetUp() override {
        LevelDriver::SetUp();
        VekTest::StoreChatLogin(m_Dir);
    }
};

TEST_F(GameBotRun, AViewersCommandActsInTheLevelAndTheStatusBarShowsTheCommands) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    VekTest::ChatServer chat;
    const pid_t pid = StartToMenu(
        display, {{"KRY_DEV_REPORT", "1"}, {"KRY_DEV_CHAT_SERVER", "127.0.0.1:" + std::to_string(chat.Port())}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    const size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    // Logged in with the stored token to the channel of the lower-case name.
    EXPECT_TRUE(chat.Heard("PASS oauth:s3cr3t"));
    EXPECT_TRUE(chat.Heard("JOIN #anna"));
    ASSERT_TRUE(WaitForLog(pid, "Twitch connection: estabilished", 10000, 0)) << Log();
    for (int i = 0; i < 100 && !chat.Heard("[KrY] A new level! Commands: +heal, +hit, +drop"); ++i) Pause(100);
    ASSERT_TRUE(chat.Heard("[KrY] A new level! Commands: +heal, +hit, +drop")) << Log().substr(mark);
    // A command's roll may fail: the viewer writes again (in capitals too).
    const size_t before = Mark();
    bool healed = false;
    for (int call = 0; call < 30 && !healed; ++call) {
        chat.Send("bob", call % 2 ? "+HEAL" : "+heal");
        healed = WaitForLog(pid, "GameBot: command +heal (caller: bob)", 1500, before);
    }
    ASSERT_TRUE(healed) << Log().substr(before);
    Pause(300);
    KeepPicture(display.Capture(window), "game_bot_heal");
    // The status bar's first column under the pointer shows its command's tooltip.
    MoveTo(display, 380, 793);
    Pause(800);
    KeepPicture(display.Capture(window), "game_bot_tooltip");
    // No password reaches the log.
    EXPECT_EQ(Log().find("s3cr3t"), std::string::npos);
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

// A viewer's "-card" tilts or webs a card of the bar, and its text rises
// over the card in the command's red with the service's icon.
TEST_F(GameBotRun, AViewersMinusCardWebsOrTiltsABarCardUnderItsBalloon) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    VekTest::ChatServer chat;
    // The two potions in the bar's first slots.
    const pid_t pid = StartToMenu(display, {{"KRY_DEV_REPORT", "1"},
                                            {"KRY_DEV_CARDS", "0,1"},
                                            {"KRY_DEV_CHAT_SERVER", "127.0.0.1:" + std::to_string(chat.Port())}});
    const std::string window = display.WaitForWindow("Kryvane", 10000);
    ASSERT_FALSE(window.empty());
    SkipOpening(display, pid, window);
    const size_t mark = EnterLevel(display, pid, "LumGameIntroPlayer -> starting kry (intro over)");
    ASSERT_NE(mark, std::string::npos);
    ASSERT_TRUE(WaitForLog(pid, "Twitch connection: estabilished", 10000, 0)) << Log();
    const char* offer = "[KrY] A new level! Commands: +heal, +hit, +drop, -spawn, -card, -steal";
    for (int i = 0; i < 100 && !chat.Heard(offer); ++i) Pause(100);
    ASSERT_TRUE(chat.Heard(offer)) << Log().substr(mark);
    const size_t before = Mark();
    bool done = false;
    for (int call = 0; call < 40 && !done; ++call) {
        chat.Send("bob", "-card");
        done = WaitForLog(pid, "GameBot: command -card (caller: bob)", 1000, before);
    }
    ASSERT_TRUE(done) << Log().substr(before);
    Pause(250);
    KeepPicture(display.Capture(window), "game_bot_minus_card");
    EXPECT_EQ(Stop(pid, SIGTERM), 0);
}

}  // namespace
