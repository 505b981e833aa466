// The chat game bot in the program, driven from a chat server on the
// loopback: the stored login connects it when the game has loaded, it
// greets the level with its commands, and a viewer's "+heal" lights up at
// the hero while the status bar along the bottom shows the commands.

#include "tests/program/level_driver.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A chat server for one client: it logs the client in, keeps the lines the
// client sends and sends the viewers' lines the test hands it.
class ChatServer {
public:
    ChatServer() {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&a), &n);
        m_Port = ntohs(a.sin_port);
        listen(m_Listener, 4);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~ChatServer() {
        m_Stop = true;
        m_Thread.join();
        close(m_Listener);
    }
    int Port() const { return m_Port; }
    void Send(const std::string& sender, const std::string& text) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_ToSend +=
            "@subscriber=0 :" + sender + "!" + sender + "@" + sender + ".tmi.twitch.tv PRIVMSG #anna :" + text + "\r\n";
    }
    std::vector<std::string> Received() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    bool Heard(const std::string& part) {
        for (const std::string& line : Received())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    void Serve() {
        int client = -1;
        std::string pending;
        while (!m_Stop) {
            pollfd p{client >= 0 ? client : m_Listener, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                if (client < 0) {
                    client = accept(m_Listener, nullptr, nullptr);
                } else {
                    char buffer[4096];
                    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                    if (n <= 0) {
                        close(client);
                        client = -1;
                        continue;
                    }
                    pending.append(buffer, size_t(n));
                }
            }
            for (size_t end; (end = pending.find("\r\n")) != std::string::npos; pending.erase(0, end + 2)) {
                const std::string line = pending.substr(0, end);
                {
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_Received.push_back(line);
                }
                if (line.rfind("USER ", 0) == 0) Write(client, ":tmi.twitch.tv 001 anna :Welcome, GLHF!\r\n");
                if (line.rfind("JOIN ", 0) == 0) Write(client, ":anna!anna@anna.tmi.twitch.tv JOIN #anna\r\n");
            }
            std::string out;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                out.swap(m_ToSend);
            }
            if (client >= 0 && !out.empty()) Write(client, out);
        }
        if (client >= 0) close(client);
    }
    static void Write(int client, const std::string& bytes) {
        if (client >= 0) send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Mutex;
    std::string m_ToSend;
    std::vector<std::string> m_Received;
    std::thread m_Thread;
};

class GameBotRun : public VekTest::LevelDriver {
protected:
    // The login the player stored earlier, with the bot connecting by itself.
    void SetUp() override {
        LevelDriver::SetUp();
        m_Dir.Write("bin/registry.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><web>"
                    "<website val=\"http://127.0.0.1:9/\" /></web><network>"
                    "<autoconnect val=\"twitch\" /><twitch_username val=\"Anna\" /><viewer_influence val=\"2\" />"
                    "</network></Lumhaven>\n");
        m_Dir.Write("bin/registry_secrets.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><network>"
                    "<twitch_password val=\"oauth:s3cr3t\" /></network></Lumhaven>\n");
    }
};

TEST_F(GameBotRun, AViewersCommandActsInTheLevelAndTheStatusBarShowsTheCommands) {
    VekTest::VirtualDisplay display("1280x800x24");
    if (!display.Started()) GTEST_SKIP() << "needs Xvfb, xwininfo, xdotool and xwd";
    ChatServer chat;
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

}  // namespace
