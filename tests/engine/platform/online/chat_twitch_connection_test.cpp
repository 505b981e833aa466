/*
 * Drives the chat connection through its states in three ways: over loopback TCP with the test as
 * the server, over scripted sockets without a network, and on the connection's own thread. In the
 * first two the test calls Start and Tick itself, so the connection reads, sends and checks its
 * timeouts only when told to. Connect hands the same work to a thread, which Join, RequestStop or
 * destruction brings to its end. State changes are queued for the observer and arrive when the
 * main thread is pumped.
 */
#include "engine/platform/online/chat_twitch_connection.h"

#include "engine/core/root/root.h"
#include "tests/engine/platform/online/loopback.h"
#include "tests/support/test_support.h"

#include <deque>
#include <thread>

#include <gtest/gtest.h>

using namespace Vek;
using VekTest::EventRecorder;
using VekTest::LoopbackListener;
using VekTest::LoopbackPeer;
using VekTest::TickUntil;

namespace {

// The log checks search for the middle part, s3cr3t. If the token changes, those searches must
// change too, or they pass without testing anything.
const char* const kToken = "oauth:s3cr3t-token";

// Counts nanoseconds, so 1'000'000'000 is one second. It is shared by the whole file, and a test
// that uses it must set its own start value.
s64 g_FakeNow = 0;
s64 FakeClock() {
    return g_FakeNow;
}

// A connection to a loopback listener over plain TCP, as a running attempt
// would have it just after starting; the test plays the server.
struct LoopbackChat {
    LoopbackListener listener;
    TwitchConnection connection{"anna", "anna", kToken, "#anna"};
    std::unique_ptr<LoopbackPeer> server;

    // Start and Accept can run one after the other on a single thread, because the system
    // completes a TCP connect to a listening port before anyone accepts it. The state is set by
    // hand since Connect, which would start the thread, is not used.
    bool Open() {
        connection.SetServer("127.0.0.1", listener.Port());
        connection.SetPlainTcp(true);
        connection.SetState(kConnectionConnecting);
        if (!connection.Start()) return false;
        server = std::make_unique<LoopbackPeer>(listener.Accept());
        return server->IsOpen();
    }
    // Sends lines and ticks until the connection has read them (its state or
    // queue changes) or a few ticks went by.
    void Serve(const std::string& lines, const std::function<bool()>& done) {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(server->Send(lines));
        EXPECT_TRUE(TickUntil(connection, done));
    }
    // Plays the server's side up to the connected state. Each line must be read in the order it
    // was sent, and the final CAP REQ is consumed too, so the caller's next ReadLine gets the
    // first line sent after the login.
    void LogIn() {
        ASSERT_EQ(server->ReadLine(), std::string("PASS ") + kToken);
        ASSERT_EQ(server->ReadLine(), "NICK anna");
        ASSERT_EQ(server->ReadLine(), "USER anna");
        Serve(":tmi.twitch.tv 001 anna :Welcome, GLHF!\r\n",
              [this] { return connection.GetState() == kConnectionJoining; });
        ASSERT_EQ(server->ReadLine(), "JOIN #anna");
        Serve(":anna!anna@anna.tmi.twitch.tv JOIN #anna\r\n",
              [this] { return connection.GetState() == kConnectionConnected; });
        ASSERT_EQ(server->ReadLine(), "CAP REQ :twitch.tv/tags");
    }
};

// Sockets whose sends fail on demand; they record what was sent.
struct ScriptedSockets : SocketFactory {
    // Each socket works on the queues of its factory, so a test can script and inspect it through
    // the factory alone. The factory must therefore outlive its sockets.
    struct Sock : Socket {
        explicit Sock(ScriptedSockets* f) : m_F(f) {}
        s32 Send(const VekString& text) override {
            // Returns before recording, so m_Sent holds successful sends only.
            if (m_F->m_FailSends) return -1;
            m_F->m_Sent.push_back(text);
            return s32(text.size());
        }
        VekString Receive() override {
            // Empty text with IsConnected still true stands for a connection on which nothing has
            // arrived yet. Otherwise each call hands out one queued entry.
            if (m_F->m_Incoming.empty()) return VekString();
            VekString s = m_F->m_Incoming.front();
            m_F->m_Incoming.pop_front();
            return s;
        }
        bool IsConnected() const override { return true; }
        ScriptedSockets* m_F;
    };
    Socket* Create(const VekString& host, u16 port, bool blocking) override {
        m_Ports.push_back(port);
        m_Blocking = blocking;
        return new Sock(this);
    }
    std::vector<u16> m_Ports;
    // Starts as true so that a later false proves that Create was called and asked for a
    // non-blocking socket.
    bool m_Blocking = true;
    bool m_FailSends = false;
    std::deque<VekString> m_Incoming;
    std::vector<VekString> m_Sent;
};

}  // namespace

TEST(TwitchConnection, LogsInJoinsAndChatsWithALoopbackServer) {
    VekTest::LogCapture log;
    LoopbackChat chat;
    RefPtr<EventRecorder> observer(new EventRecorder);
    chat.connection.SetObserver(observer.Get());
    ASSERT_TRUE(chat.Open());
    // The line break is dropped when the text goes out, so the two parts join into "said earlyQUIT
    // :bye" within a single PRIVMSG.
    chat.connection.Say("said early\r\nQUIT :bye");
    chat.LogIn();
    // The early line waited for state 3 and cannot carry a command of its own.
    EXPECT_EQ(chat.server->ReadLine(), "PRIVMSG #anna :/me said earlyQUIT :bye");
    EXPECT_EQ(chat.connection.GetOutgoingCount(), 0u);

    // The reply is written during a tick, and ReadLine does not tick. The condition therefore
    // keeps ticking until the reply has reached the server.
    chat.Serve("PING :tmi.twitch.tv\r\n", [&chat] { return chat.server->HasData(); });
    EXPECT_EQ(chat.server->ReadLine(), "PONG :tmi.twitch.tv");

    TwitchConnection& c = chat.connection;
    std::vector<std::tuple<std::string, std::string, int>> got;
    // Drains the queue into got. The result stays true once anything has been collected, so
    // callers also compare the size to know that all their messages are there.
    auto popAll = [&] {
        while (c.HasMessage()) {
            const ChatMessage m = c.PopMessage();
            got.emplace_back(m.m_Sender, m.m_Text, m.m_Subscriber);
        }
        return !got.empty();
    };
    // The tag subscriber=1 gives the first message its 1. In the second, the names around the
    // exclamation mark differ (bob and eve), and the sender comes out empty while the text is
    // kept.
    chat.Serve("@badge-info=subscriber/2;emotes=25:0-4;subscriber=1 :anna!anna@anna.tmi.twitch.tv PRIVMSG #anna "
               ":hello there\r\n:bob!eve@bob.tmi.twitch.tv PRIVMSG #anna :!vote 2\r\n",
               [&] { return popAll() && got.size() == 2; });
    // A line split between two reads still arrives whole.
    chat.Serve(":bob!bob@bob.tmi.twitch.tv PRIVMSG #anna :spl", [] { return true; });
    // The condition above holds from the start, so this tick makes sure that the first half is
    // read before the second is sent.
    c.Tick();
    chat.Serve("it\r\n", [&] { return popAll() && got.size() == 3; });
    const std::vector<std::tuple<std::string, std::string, int>> expected = {
        {"anna", "hello there", 1}, {"", "!vote 2", 0}, {"bob", "split", 0}};
    EXPECT_EQ(got, expected);
    // Popping from an empty queue returns an empty message instead of waiting.
    const ChatMessage none = c.PopMessage();
    EXPECT_TRUE(none.m_Sender.empty() && none.m_Text.empty() && none.m_Subscriber == 0);

    // Later server lines are only logged.
    chat.Serve(":tmi.twitch.tv NOTICE #anna :slow mode\r\n",
               [&log] { return log.Contains("Twitch connection: server msg: [1] [] :slow mode"); });
    // Once connected, a NOTICE leaves the state alone; during the login it can end the attempt.
    EXPECT_EQ(c.GetState(), kConnectionConnected);

    // The state changes reach the observer on the main thread only.
    EXPECT_TRUE(observer->m_Records.empty());
    VekTest::PumpMainThread();
    // The numbers are the states connecting, joining and connected, in the order they were
    // entered.
    EXPECT_EQ(observer->Params(), (std::vector<int>{1, 2, 3}));
    for (const auto& r : observer->m_Records) {
        EXPECT_EQ(r.m_Kind, &kConnectionStateChangedEvent);
        EXPECT_EQ(r.m_Thread, std::this_thread::get_id());
    }

    // A closed peer ends the attempt.
    chat.server->Close();
    EXPECT_TRUE(TickUntil(c, [&c] { return c.GetState() == kConnectionStopping; }));
    EXPECT_TRUE(log.Contains("Twitch Receive: connection closed"));
    EXPECT_TRUE(log.Contains("Twitch connection: estabilished"));
    EXPECT_FALSE(log.Contains("s3cr3t")) << "the chat token is never logged";
}

TEST(TwitchConnection, StepsTimeOutAfterFiveSeconds) {
    const struct {
        bool welcomed;
        const char* warning;
    } cases[] = {{false, "Twitch connection:: connection timout"}, {true, "Twitch connection:: join timout"}};
    for (const auto& tc : cases) {
        VekTest::LogCapture log;
        LoopbackChat chat;
        // The clock has to be in place before Open, because the waiting time counts from the state
        // change.
        chat.connection.SetClock(&FakeClock);
        g_FakeNow = 1'000'000'000;
        ASSERT_TRUE(chat.Open());
        const s32 waiting = tc.welcomed ? kConnectionJoining : kConnectionConnecting;
        if (tc.welcomed)
            chat.Serve(":tmi.twitch.tv 001 anna :Welcome\r\n", [&] { return chat.connection.GetState() == waiting; });
        // The clock stood still during the login, so both cases count from 1'000'000'000. After
        // 4.9 s the step is still waiting; the next 0.2 s brings it to 5.1 s, past the limit of
        // five.
        g_FakeNow += 4'900'000'000;
        chat.connection.Tick();
        EXPECT_EQ(chat.connection.GetState(), waiting);
        // The answer that arrives 5.1 s after the state change is too late.
        ASSERT_TRUE(chat.server->Send(tc.welcomed ? ":anna!anna@anna.x JOIN #anna\r\n" : ":x 001 anna :Welcome\r\n"));
        // The answer has already been sent when the time runs out, so this also fixes the
        // precedence: the timeout wins over an answer not yet read.
        g_FakeNow += 200'000'000;
        chat.connection.Tick();
        EXPECT_EQ(chat.connection.GetState(), kConnectionStopping) << tc.warning;
        EXPECT_TRUE(log.Contains(tc.warning));
    }
}

TEST(TwitchConnection, ARefusedLoginEndsTheAttempt) {
    VekTest::LogCapture log;
    LoopbackChat chat;
    ASSERT_TRUE(chat.Open());
    // Checked before the refusal as well, to show that the flag comes from the server's answer and
    // not from the start.
    EXPECT_FALSE(chat.connection.HasConnectFailed());
    chat.Serve(":tmi.twitch.tv NOTICE * :Login authentication failed\r\n",
               [&] { return chat.connection.GetState() == kConnectionStopping; });
    EXPECT_TRUE(chat.connection.HasConnectFailed());
    EXPECT_TRUE(log.Contains("Twitch connection: failed to connect: Login authentication failed"));
}

TEST(TwitchConnection, AFailedSendKeepsTheLineAtTheFront) {
    VekTest::LogCapture log;
    // Shared ownership lets the test go on changing the script after the connection has received
    // the factory.
    auto sockets = std::make_shared<ScriptedSockets>();
    TwitchConnection c("anna", "anna", kToken, "#anna");
    c.SetSocketFactory(sockets);
    c.SetState(kConnectionConnecting);
    ASSERT_TRUE(c.Start());
    EXPECT_FALSE(sockets->m_Blocking);
    // One line is queued for each tick: the welcome leads to joining, and the echoed JOIN to
    // connected.
    sockets->m_Incoming = {":x 001 anna :Welcome\r\n"};
    c.Tick();
    sockets->m_Incoming = {":anna!anna@anna.x JOIN #anna\r\n"};
    c.Tick();
    ASSERT_EQ(c.GetState(), kConnectionConnected);
    // Drops the login lines, so the final comparison sees chat lines only.
    sockets->m_Sent.clear();

    c.Say("first");
    c.Say("second");
    sockets->m_FailSends = true;
    c.Tick();
    EXPECT_EQ(c.GetState(), kConnectionStopping);
    EXPECT_TRUE(log.Contains("Twitch connection: failed to send message"));
    // A line leaves the queue only after its send has succeeded, and the failure stops the rest.
    // "first" is still there and "second" was not tried, hence two.
    EXPECT_EQ(c.GetOutgoingCount(), 2u);

    sockets->m_FailSends = false;
    // Setting the state back by hand resumes on the same socket. A single tick then sends both
    // lines in their old order.
    c.SetState(kConnectionConnected);
    c.Tick();
    EXPECT_EQ(sockets->m_Sent,
              (std::vector<VekString>{"PRIVMSG #anna :/me first\r\n", "PRIVMSG #anna :/me second\r\n"}));
}

TEST(TwitchConnection, DefaultPortsFollowTheTransport) {
    const struct {
        bool plain;
        u16 port;
        u16 expected;
    } cases[] = {{false, 0, 6697}, {true, 0, 6667}, {true, 4000, 4000}};
    for (const auto& tc : cases) {
        auto sockets = std::make_shared<ScriptedSockets>();
        TwitchConnection c("anna", "anna", kToken, "#anna");
        c.SetSocketFactory(sockets);
        c.SetPlainTcp(tc.plain);
        c.SetServer("chat.example", tc.port);
        ASSERT_TRUE(c.Start());
        EXPECT_EQ(sockets->m_Ports, std::vector<u16>{tc.expected});
    }
}

TEST(TwitchConnection, ConnectsToAHostThatNeverAnswersEndInTimeOrAtTheStopRequest) {
    VekTest::UnansweredPort port;
    VekTest::LogCapture log;
    const s64 start = SocketIo::NowMs();
    // The last argument is a point in time on the NowMs clock, not a duration.
    EXPECT_EQ(SocketIo::ConnectTcp("127.0.0.1", port.Port(), start + 300), -1);
    const s64 took = SocketIo::NowMs() - start;
    EXPECT_GE(took, 290);
    EXPECT_LT(took, 2000);
    EXPECT_TRUE(log.Contains("cannot connect to 127.0.0.1:" + std::to_string(port.Port()) + ": Connection timed out"));

    // Stopping (or destroying) the connection ends its attempt at once: a TCP
    // connect that hangs, or a TLS handshake with a server that says nothing.
    LoopbackListener silent;
    // The first two attempts hang in the TCP connect. The third gets through it, as the system
    // accepts for the listener, and hangs in the TLS handshake because nobody answers.
    const struct {
        unsigned short port;
        bool plain;
    } cases[] = {{port.Port(), true}, {port.Port(), false}, {silent.Port(), false}};
    for (const auto& tc : cases) {
        auto hanging = std::make_unique<TwitchConnection>("anna", "anna", kToken, "#anna");
        hanging->SetServer("127.0.0.1", tc.port);
        hanging->SetPlainTcp(tc.plain);
        // The loop below waits until the thread has left the idle state, so that the stop meets an
        // attempt in progress. The check of m_Running ends the loop if the thread has already
        // finished.
        hanging->Connect();
        while (hanging->GetState() == kConnectionIdle && hanging->m_Running) std::this_thread::yield();
        const s64 stop = SocketIo::NowMs();
        // Destruction joins the thread, so the measured time covers the whole end of the attempt.
        hanging.reset();
        // Well below the 5 s that a connect or a handshake waits on its own.
        EXPECT_LT(SocketIo::NowMs() - stop, 2500) << tc.port << " " << tc.plain;
    }
    EXPECT_TRUE(log.Contains("Twitch Connect: Failed to connect"));
}

TEST(TwitchConnection, TheThreadRunsOneAttemptAndReportsEveryState) {
    VekTest::LogCapture log;
    unsigned short closedPort;
    {
        // The listener is closed at the end of this block, which leaves a port number where nobody
        // listens and a connect is refused at once.
        LoopbackListener closed;
        closedPort = closed.Port();
    }
    RefPtr<EventRecorder> observer(new EventRecorder);
    TwitchConnection refused("anna", "anna", kToken, "#anna");
    refused.SetServer("127.0.0.1", closedPort);
    refused.SetPlainTcp(true);
    refused.SetObserver(observer.Get());
    refused.Connect();
    refused.Join();
    EXPECT_EQ(refused.GetState(), kConnectionIdle);
    // The failure flag outlives the return to idle, so the owner can still ask for it after the
    // thread has ended.
    EXPECT_TRUE(refused.HasConnectFailed());
    EXPECT_TRUE(log.Contains("Twitch Connect: Failed to connect"));
    EXPECT_TRUE(log.Contains("Twitch connection: ended"));
    VekTest::PumpMainThread();
    // Connecting, stopping, idle: a refused connect passes neither joining nor connected.
    EXPECT_EQ(observer->Params(), (std::vector<int>{1, 4, 0}));

    // An attempt in progress ends at the owner's request.
    LoopbackListener silent;
    TwitchConnection stopped("anna", "anna", kToken, "#anna");
    stopped.SetServer("127.0.0.1", silent.Port());
    stopped.SetPlainTcp(true);
    stopped.Connect();
    // RequestStop only asks; the state is certain to be idle again after Join.
    stopped.RequestStop();
    stopped.Join();
    EXPECT_EQ(stopped.GetState(), kConnectionIdle);
    EXPECT_TRUE(log.Contains("Network connection: killed by user"));

    // Connect judges by the state, so setting it by hand brings the refusal without a live
    // connection.
    stopped.SetState(kConnectionConnected);
    stopped.Connect();
    EXPECT_TRUE(log.Contains("Network connection: cannot connect - already connected"));
    stopped.SetState(kConnectionIdle);

    // Destroying a running connection stops and joins its thread first.
    auto running = std::make_unique<TwitchConnection>("anna", "anna", kToken, "#anna");
    running->SetServer("127.0.0.1", silent.Port());
    running->SetPlainTcp(true);
    running->Connect();
    running.reset();
    // The capture spans all the connections above, so the token must be missing from the refused,
    // the stopped and the destroyed attempt alike.
    EXPECT_FALSE(log.Contains("s3cr3t"));
}
