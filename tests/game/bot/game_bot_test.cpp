// The chat game bot against a chat server on the loopback: commands,
// cooldowns, special slots, a vote, a flood and a dropped connection.

#include "game/bot/kry_game_bot.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/platform/online/chat_twitch_connection.h"
#include "game/app/kry_game_hooks.h"
#include "game/bot/kry_game_bot_start.h"
#include "game/cards/kry_card_variant.h"
#include "game/gui/cards/kry_legendary_vote_frame.h"
#include "tests/engine/platform/online/loopback.h"
#include "tests/game/app/game_tables_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

using VekTest::LoopbackListener;
using VekTest::LoopbackPeer;
using VekTest::TickUntil;

namespace {

// SetUp gives this to the connection and LogIn expects the same text after PASS.
const char* const kToken = "oauth:s3cr3t-token";

// Waits for another thread's work (at most two seconds).
bool WaitFor(const std::function<bool()>& condition) {
    // A steady clock keeps the limit at two seconds even if the system time is changed meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    // The condition is asked once more, so that work finished just at the deadline still counts.
    // It therefore runs at least twice and must not change anything.
    return condition();
}

// A cell with three numbers holds one for each viewer influence 0, 1 and 2. The tests run at
// influence 2, where +heal has a drop of 30 %, a rise of 3 % a minute and a cooldown of 65 s.
const char* const kBasicTable =
    "command;initial_chance;chance_after_cooldown;chance_drop_after_use;chance_raise_per_minute;cooldown_in_seconds;"
    "\r\n"
    "+heal;100;40;10 20 30;6 4 3;30 40 65;\r\n"
    "+hit;100;35;10 15 20;6 4 3;20 30 45;\r\n"
    "+drop;100;30;15 20 25;5 4 3;45 60 90;\r\n"
    "-spawn;100;35;10 15 20;6 4 3;40 50 70;\r\n"
    "-card;100;40;10 15 20;6 4 3;30 40 60;\r\n"
    "-steal;100;30;10 15 20;6 4 3;60 90 120;\r\n";

// The list has 6 names with "+" and 8 with "-". The bot halves them between its two slots, which
// gives the counts of 7, 3 and 4 that the tests expect. A name added here changes those counts.
std::string SpecialTable() {
    std::string t = "command;variant;chance_raise_per_minute;duration_in_seconds;cooldown_in_seconds;\r\n";
    for (const char* name : {"+stun", "+freeze", "+throw", "+deathrage", "+godmode", "+prize", "-mouse", "-poison",
                             "-throw", "-boss", "-stun", "-freeze", "-burn", "-icetrap"})
        t += std::string(name) + ";CHANCE;20 30 40;8 10 12;60 90 120;\r\n";
    return t;
}

// The bot with the game's parts it asks replaced: its effects count their
// calls and succeed as told; the window pause is the test's to set.
class TestBot : public KryGameBot {
public:
    // Both tables are parsed once and kept in references, since GetCommandTable hands out plain
    // pointers to them.
    TestBot()
        : KryGameBot("Game Bot"), m_Basic(VekTest::MakeTable(kBasicTable)),
          m_Special(VekTest::MakeTable(SpecialTable())) {}
    bool IsBossTrigger() const override { return false; }
    bool IsCinematic() const override { return false; }
    bool IsWindowOpen() const override { return m_Window; }
    // The dungeon is there for as long as the bot has a target, so EnterDungeon with a recorder is
    // enough to play one.
    bool DungeonExists() const override { return m_Target.Get() != nullptr; }
    Vek::DataMatrix* GetCommandTable(bool special) const override { return special ? m_Special.Get() : m_Basic.Get(); }
    // Each effect notes its command and caller, such as "+heal/bob", before it reports the result
    // set in m_Succeed. A failed effect is therefore counted too. The lambda keeps a pointer to
    // the bot and must not outlive it.
    KryGameBotEffect MakeEffect(const VekString& name) override {
        return [this, name](const VekString& caller) {
            m_Calls.push_back(name + "/" + caller);
            return m_Succeed;
        };
    }

    Vek::RefPtr<Vek::DataMatrix> m_Basic, m_Special;
    std::vector<VekString> m_Calls;
    bool m_Succeed = true;
    bool m_Window = false;
};

// Influence 2 selects the third number of each table cell, and 30 is the time the vote's window
// starts from.
KryGameBotOptions AllOn() {
    KryGameBotOptions o;
    o.m_Flags = KryGameBotOptions::kViewerName | KryGameBotOptions::kBasicPositive | KryGameBotOptions::kBasicNegative |
                KryGameBotOptions::kSpecialPositive | KryGameBotOptions::kSpecialNegative;
    o.m_ViewerInfluence = 2;
    o.m_LegendVotingTime = 30;
    return o;
}

// A bot whose Twitch connection is logged in to the test's server; the
// test ticks the connection on its own thread.
class GameBotTest : public ::testing::Test {
protected:
    // The login is driven from here by ticking the connection, without a thread of its own. The
    // bot becomes its observer and owner only once it is connected, and then enters the dungeon,
    // which builds its commands.
    void SetUp() override {
        // A fixed seed makes the commands' rolls the same from run to run.
        Vek::GetRandomEngine().Seed(130);
        // In the cooldown text \1 is the command, \2 the caller and \3 the seconds. Keys that are
        // not added here come out as "String not found:" and the key, which the pause test relies
        // on.
        for (const auto& [key, text] :
             std::map<VekString, VekString>{{"network_chat_cooldown", "\\1 cools down for \\3 s (\\2)"},
                                            {"network_chat_ready_basic", "\\1 is back"},
                                            {"network_chat_disabled", "off: \\1"}})
            Strings()[key] = std::make_unique<VekString>(text);
        m_Bot = new TestBot();
        m_Bot->SetOptions(AllOn());
        // m_Chat is taken before the ownership moves to the bot below, so the tests can still
        // reach the connection.
        auto connection = std::make_unique<Vek::TwitchConnection>("anna", "anna", kToken, "#anna");
        m_Chat = connection.get();
        m_Chat->SetServer("127.0.0.1", m_Listener.Port());
        m_Chat->SetPlainTcp(true);
        m_Chat->SetState(Vek::kConnectionConnecting);
        ASSERT_TRUE(m_Chat->Start());
        m_Server = std::make_unique<LoopbackPeer>(m_Listener.Accept());
        ASSERT_TRUE(m_Server->IsOpen());
        LogIn(*m_Server);
        m_Chat->SetObserver(m_Bot.Get());
        m_Bot->m_Connection = std::move(connection);
        m_Bot->EnterDungeon(&m_Dungeon);
        Tick();
        // Read here so that the first line a test gets is one it caused itself.
        m_Server->ReadLine();  // the dungeon's greeting
    }
    void TearDown() override {
        // The bot goes first because it was given m_Dungeon as its target, and that member,
        // declared after m_Bot, would otherwise be destroyed before it. The connection goes with
        // the bot, so m_Chat must not be used afterwards.
        m_Bot = nullptr;
        for (const char* key : {"network_chat_cooldown", "network_chat_ready_basic", "network_chat_disabled"})
            Strings().erase(key);
    }
    // This is the root's own string table, shared by the whole test process. Whatever a test adds
    // must be erased again.
    static std::map<VekString, std::unique_ptr<VekString>>& Strings() {
        return Vek::Root::Get()->m_StringTable.m_Strings;
    }
    // On the test's thread, or on the connection's own when it runs one.
    void LogIn(LoopbackPeer& server, bool ownThread = false) {
        // With a thread of its own the connection is only watched, because ticking it from here as
        // well would drive it from two threads.
        auto until = [&](const std::function<bool()>& done) {
            return ownThread ? WaitFor(done) : TickUntil(*m_Chat, done);
        };
        // The order is fixed: PASS, NICK and USER, then the server's 001, which makes the client
        // join. The server's echo of JOIN completes the connection, and the client then asks for
        // tags, which carry the subscriber mark that Chat writes.
        ASSERT_EQ(server.ReadLine(), std::string("PASS ") + kToken);
        ASSERT_EQ(server.ReadLine(), "NICK anna");
        ASSERT_EQ(server.ReadLine(), "USER anna");
        ASSERT_TRUE(server.Send(":tmi.twitch.tv 001 anna :Welcome, GLHF!\r\n"));
        ASSERT_TRUE(until([this] { return m_Chat->GetState() == Vek::kConnectionJoining; }));
        ASSERT_EQ(server.ReadLine(), "JOIN #anna");
        ASSERT_TRUE(server.Send(":anna!anna@anna.tmi.twitch.tv JOIN #anna\r\n"));
        ASSERT_TRUE(until([this] { return m_Chat->GetState() == Vek::kConnectionConnected; }));
        ASSERT_EQ(server.ReadLine(), "CAP REQ :twitch.tv/tags");
    }
    // Viewers' lines, read by the connection.
    void Chat(const std::vector<std::pair<std::string, std::string>>& lines, bool subscriber = false) {
        // The whole batch goes out in one send, each line with the subscriber tag in front.
        std::string bytes;
        for (const auto& [sender, text] : lines)
            bytes += std::string("@subscriber=") + (subscriber ? "1" : "0") + " :" + sender + "!" + sender + "@" +
                     sender + ".tmi.twitch.tv PRIVMSG #anna :" + text + "\r\n";
        // The count from before the send lets the wait work with messages still queued. It is
        // capped at 256, since a flood of 1000 lines is cut off by the queue and would never reach
        // before + 1000.
        const size_t before = m_Chat->GetIncomingCount();
        ASSERT_TRUE(m_Server->Send(bytes));
        TickUntil(*m_Chat, [&] { return m_Chat->GetIncomingCount() >= std::min(before + lines.size(), size_t(256)); });
    }
    // One frame of the bot, then the connection sends what the bot said.
    void Tick(VekTime dt = 0.016f) {
        // The update comes first, as it reads the chat and queues the answers. Ticking until the
        // outgoing queue is empty then puts them on the socket, where Said can read them.
        m_Bot->Update(dt);
        TickUntil(*m_Chat, [this] { return m_Chat->GetOutgoingCount() == 0; });
    }
    // What the bot said since the last call, without the channel's prefix.
    std::vector<std::string> Said() {
        // Reading takes the lines off the socket, so a bare call to Said throws away what was said
        // before. A line without the bot's prefix is returned whole.
        std::vector<std::string> out;
        while (m_Server->HasData(50)) {
            const std::string line = m_Server->ReadLine(200);
            const std::string prefix = "PRIVMSG #anna :/me ";
            out.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
        }
        return out;
    }
    KryGameBotBasicCommand* Basic(const char* name) {
        // The cast is unchecked, so the name must be one from the basic table.
        return static_cast<KryGameBotBasicCommand*>(m_Bot->FindCommand(name));
    }

    LoopbackListener m_Listener;
    std::unique_ptr<LoopbackPeer> m_Server;
    // Borrowed: the bot owns the connection.
    Vek::TwitchConnection* m_Chat = nullptr;
    Vek::RefPtr<TestBot> m_Bot;
    VekTest::EventRecorder m_Dungeon;
};

// Four messages arrive in one frame and two of them run. The text "special1" names whatever is
// current in slot 1, in place of the command's own name.
TEST_F(GameBotTest, ChatMessagesRunTheCommandsTheyName) {
    ASSERT_EQ(m_Bot->m_BasicCommands.size(), 6u);
    ASSERT_EQ(m_Bot->m_SpecialSlots[0].size(), 7u);
    ASSERT_EQ(m_Bot->m_SpecialSlots[1].size(), 7u);
    KryGameBotSpecialCommand* slot1 = m_Bot->CurrentSpecial(1);
    // It is made as ready as the current special. If its message does nothing, the reason can only
    // be that it is not current in its slot.
    KryGameBotSpecialCommand* notCurrent = m_Bot->m_SpecialSlots[0][1].get();
    slot1->m_Cooldown = 0;
    slot1->m_Level = 1.0f;
    notCurrent->m_Cooldown = 0;
    notCurrent->m_Level = 1.0f;
    Chat({{"bob", "+HEAL"}, {"eve", "hello"}, {"eve", "special1"}, {"eve", notCurrent->m_Name}});
    Tick();
    // Upper case is the same command; chat that names none and a special
    // not current in its slot do nothing.
    EXPECT_EQ(m_Bot->m_Calls, (std::vector<VekString>{"+heal/bob", slot1->m_Name + "/eve"}));
    // The initial 100 % less the 30 % drop gives 0.7. The tolerance covers the rise within the
    // frame, 3 / 6000 a second for 0.016 s.
    EXPECT_NEAR(Basic("+heal")->m_Chance, 0.7f, 1e-4) << "drop at influence 2";
    EXPECT_FALSE(m_Bot->FindCommand("special1") == slot1) << "used up: slot 1 rotated";

    // Names off: the command gets an empty caller.
    KryGameBotOptions options = AllOn();
    options.m_Flags &= ~KryGameBotOptions::kViewerName;
    m_Bot->m_Options.Assign(options);
    m_Bot->m_Calls.clear();
    // This test has not used +hit yet, so it still has its initial chance of 100 % and the roll
    // cannot fail.
    Chat({{"bob", "+hit"}});
    Tick();
    EXPECT_EQ(m_Bot->m_Calls, (std::vector<VekString>{"+hit/"}));
}

TEST_F(GameBotTest, ACommandOnCooldownIsRefusedUntilItIsReadyAgain) {
    KryGameBotBasicCommand* heal = Basic("+heal");
    heal->m_Cooldown = 65.0f;
    // The 65 seconds are shown as minutes and seconds, with the seconds padded to two digits.
    EXPECT_EQ(heal->GetStatusText(),
              "+heal \\^FFFFFF(\\^FF2020"
              "1:05\\^FFFFFF)");
    VekTest::LogCapture log;
    Chat({{"bob", "+heal"}});
    Tick();
    EXPECT_TRUE(m_Bot->m_Calls.empty());
    EXPECT_TRUE(log.Contains("GameBot: command +heal is on cooldown (caller: bob)"));
    Said();
    // The 65 s are over after 65 of these ticks, and the chance is then set to the table's 40 %.
    // The one tick left raises it by 3 % a minute for one second, which is 3 / 6000.
    for (int i = 0; i < 66; ++i) Tick(1.0f);
    EXPECT_TRUE(heal->IsReady());
    EXPECT_NEAR(heal->m_Chance, 0.4f + 3 / 6000.0f, 1e-5) << "the chance after cooldown, then rising";
    EXPECT_EQ(Said(), std::vector<std::string>{"[KrY] +heal is back"});

    // A success at a low chance may start the cooldown, which the chat hears of.
    heal->m_Chance = 0.05f;
    // At a chance of 0.05 about 200 of the 4000 tries succeed, well above the 100 asked for below.
    // Half of these successes should start a cooldown.
    heal->m_ChanceDrop = 0.1f;
    int cooled = 0, succeeded = 0;
    for (int i = 0; i < 4000; ++i) {
        // Both values are put back for each try, because a cooling command would be refused and a
        // success takes the chance down to 0.
        heal->m_Cooldown = 0;
        heal->m_Chance = 0.05f;
        if (!heal->Execute("bob")) continue;
        ++succeeded;
        cooled += heal->m_Cooldown > 0;
        // 0.05 less the drop of 0.1 would be negative.
        EXPECT_EQ(heal->m_Chance, 0.0f) << "not below 0";
    }
    ASSERT_GT(succeeded, 100);
    EXPECT_NEAR(double(cooled) / succeeded, 0.5, 0.1);
}

TEST_F(GameBotTest, TheCooldownMessageGoesToTheChat) {
    KryGameBotBasicCommand* heal = Basic("+heal");
    heal->m_Chance = 0.0001f;
    heal->m_Cooldown = 0;
    // Seeded so that the roll passes at a tiny chance is too fragile: the
    // roll always passes at chance 1, the cooldown then starts from a low chance.
    heal->m_Chance = 1.0f;
    // The first success takes the chance from 1 to 0.05, low enough for the next one to start a
    // cooldown.
    heal->m_ChanceDrop = 0.95f;
    Chat({{"bob", "+heal"}});
    Tick();
    EXPECT_NEAR(heal->m_Chance, 0.05f, 1e-4);
    heal->m_CooldownLength = 65.0f;
    // The next success at 0.05 starts the cooldown with probability 0.5; try until it does.
    for (int i = 0; i < 200 && heal->IsReady(); ++i) {
        // A success drops the chance to 0, so it is raised again for each message. One try starts
        // the cooldown with a probability of 0.05 times 0.5, or 1 in 40, hence the many rounds.
        heal->m_Chance = 0.05f;
        Chat({{"bob", "+heal"}});
        Tick();
    }
    ASSERT_FALSE(heal->IsReady());
    const std::vector<std::string> said = Said();
    ASSERT_FALSE(said.empty());
    // Only the last line is compared, since the bot may have said other things during the tries.
    EXPECT_EQ(said.back(), "[KrY] +heal cools down for 65 s (bob)");
}

// Two frames follow each change of the pause, so a notice repeated in every frame would show up as
// an extra line.
TEST_F(GameBotTest, APauseDiscardsMessagesAndIsAnnouncedOnce) {
    m_Bot->m_Window = true;
    VekTest::LogCapture log;
    // The bot sees the open window before the message arrives, so the message falls into a pause
    // already begun.
    Tick();
    Chat({{"bob", "+heal"}});
    Tick();
    Tick();
    EXPECT_TRUE(m_Bot->m_Calls.empty());
    EXPECT_TRUE(log.Contains("GameBot: message \"+heal\" (sender: bob) discarded due to pause"));
    m_Bot->m_Window = false;
    Tick();
    Tick();
    // The reason for the pause is itself looked up and put into the "off: \1" text. Neither the
    // reason nor the notice of the end is in the table, so their keys show which strings were
    // asked for.
    EXPECT_EQ(Said(), (std::vector<std::string>{"[KrY] off: String not found:network_chat_disable_window",
                                                "[KrY] String not found:network_chat_reenabled"}));
}

TEST_F(GameBotTest, AColumnUnderTheMouseShowsItsTooltip) {
    // The input state belongs to the root and is shared, so the cursor is put back at the end. The
    // checks in the loop are EXPECTs, which let that happen after a failure too.
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const s32 x = input.m_CursorX, y = input.m_CursorY;
    const s32 bottom = Vek::Root::Get()->GetScreenHeight();
    // A point 5 pixels above the bottom is on the bar and one 40 above it is not. One pixel left
    // of column 0 is outside as well. With six basic commands in columns 0 to 5, slot 1's special
    // is in column 7.
    struct Case {
        s32 m_X, m_Y;
        bool m_Shown;
    } cases[] = {{s32(KryGameBot::GetColumnLeft(0)) + 10, bottom - 5, true},
                 {s32(KryGameBot::GetColumnLeft(7)) + 155, bottom - 1, true} /* slot 1's special */,
                 {s32(KryGameBot::GetColumnLeft(0)) + 10, bottom - 40, false},
                 {s32(KryGameBot::GetColumnLeft(0)) - 1, bottom - 5, false}};
    for (const Case& c : cases) {
        input.m_CursorX = c.m_X;
        input.m_CursorY = c.m_Y;
        Tick();
        EXPECT_EQ(m_Bot->WasTooltipShown(), c.m_Shown) << c.m_X << "," << c.m_Y;
    }
    input.m_CursorX = x;
    input.m_CursorY = y;
}

// With names off a command's caller is empty, so the votes have to be told apart by the message's
// sender.
TEST_F(GameBotTest, EachViewerVotesOnceWhetherOrNotNamesAreShown) {
    for (bool names : {true, false}) {
        SCOPED_TRACE(names);
        KryGameBotOptions options = AllOn();
        if (!names) options.m_Flags &= ~KryGameBotOptions::kViewerName;
        m_Bot->m_Options.Assign(options);
        // The recorder lives for one pass only, so the bot is sent back to the dungeon before it
        // is destroyed.
        VekTest::EventRecorder frame;
        m_Bot->EnterVote(&frame);
        EXPECT_EQ(m_Bot->GetMode(), KryGameBot::kModeVote);
        EXPECT_EQ(m_Bot->FindCommand("+heal"), nullptr) << "only the vote's commands";
        Chat({{"bob", "+vote1"}, {"bob", "+vote2"}, {"eve", "+VOTE2"}, {"ann", "+vote2"}});
        Tick();
        // The votes arrive as indices from 0. Bob's second vote is dropped, while Eve's in upper
        // case and Ann's both count for index 1.
        EXPECT_EQ(frame.Params(), (std::vector<int>{0, 1, 1}));
        m_Bot->EnterDungeon(&m_Dungeon);
    }
}

TEST_F(GameBotTest, AFloodIsBounded) {
    // More lines than the connection's queue holds, all from one viewer and for one command.
    std::vector<std::pair<std::string, std::string>> flood(1000, {"bob", "+heal"});
    Chat(flood);
    // The connection keeps its bound and drops the rest of the flood.
    TickUntil(
        *m_Chat, [] { return false; }, 50);
    // The ticks just before run for their full limit because their condition is never true, so the
    // rest of the flood has had time to arrive.
    EXPECT_EQ(m_Chat->GetIncomingCount(), Vek::NetworkConnection::kMaxIncoming);
    // A failed effect neither lowers the chance nor starts a cooldown, so each message that is
    // read gives exactly one recorded call.
    m_Bot->m_Succeed = false;
    m_Bot->Update(0.016f);
    EXPECT_EQ(m_Bot->m_Calls.size(), KryGameBot::kMaxMessagesPerFrame) << "a frame reads its share";
    // Together with the frame above, eleven frames must empty the queue. This holds only while
    // kMaxIncoming is at most eleven times kMaxMessagesPerFrame.
    for (int i = 0; i < 10; ++i) m_Bot->Update(0.016f);
    EXPECT_EQ(m_Bot->m_Calls.size(), Vek::NetworkConnection::kMaxIncoming);
}

TEST_F(GameBotTest, ADroppedConnectionIsRetriedEveryFiveSeconds) {
    m_Server->Close();
    ASSERT_TRUE(TickUntil(*m_Chat, [this] { return m_Chat->GetState() == Vek::kConnectionStopping; }));
    // No thread runs this connection yet, so the test itself takes the steps that end it. The bot
    // reconnects only from the idle state.
    m_Chat->OnEnd();
    m_Chat->SetState(Vek::kConnectionIdle);
    VekTest::LogCapture log;
    // No attempt was made before, so the first one starts at once.
    m_Bot->Update(0.016f);
    EXPECT_EQ(log.Count("diconnected, trying to reconnect..."), 1);
    // The connection's own thread logs in again, and the server drops it again.
    LoopbackPeer again(m_Listener.Accept());
    ASSERT_TRUE(again.IsOpen());
    // The bot's attempt runs the connection on its own thread, so the login is only waited for.
    LogIn(again, true);
    again.Close();
    ASSERT_TRUE(WaitFor([this] { return m_Chat->GetState() == Vek::kConnectionIdle; }));
    // No new attempt within five seconds of the last.
    for (int i = 0; i < 4; ++i) m_Bot->Update(1.0f);
    EXPECT_EQ(log.Count("diconnected, trying to reconnect..."), 1);
    m_Bot->Update(1.1f);
    EXPECT_EQ(log.Count("diconnected, trying to reconnect..."), 2);
    LoopbackPeer third(m_Listener.Accept());
    EXPECT_TRUE(third.IsOpen());
}

// The influence is an index into the numbers of a cell. A cell that is too short or empty, an
// index of -1 and a word that is no number are all refused. The value is compared only where one
// was found.
TEST(GameBotCommands, InfluenceListsAndSpecialSlots) {
    struct Case {
        const char* m_Cell;
        s32 m_Influence;
        bool m_Found;
        s32 m_Value;
    } cases[] = {{"10 20 30", 2, true, 30}, {"10 20 30", 0, true, 10}, {"10 20", 2, false, 0},
                 {"", 0, false, 0},         {"7 x 9", 2, false, 0},    {"10 20 30", -1, false, 0}};
    for (const Case& c : cases) {
        s32 v = 0;
        EXPECT_EQ(KryReadInfluenceValue(c.m_Cell, c.m_Influence, v), c.m_Found) << c.m_Cell << " @" << c.m_Influence;
        if (c.m_Found) EXPECT_EQ(v, c.m_Value);
    }
    struct Slots {
        u8 m_Flags;
        size_t m_Slot0, m_Slot1;
    } slots[] = {{KryGameBotOptions::kSpecialPositive | KryGameBotOptions::kSpecialNegative, 7, 7},
                 {KryGameBotOptions::kSpecialPositive, 3, 3},
                 {KryGameBotOptions::kSpecialNegative, 4, 4}};
    for (const Slots& s : slots) {
        Vek::RefPtr<TestBot> bot(new TestBot());
        KryGameBotOptions options;
        // With only the basic positive commands on there are three of them, in columns 0 to 2.
        // That is why slot 0's special is expected in column 3.
        options.m_Flags = s.m_Flags | KryGameBotOptions::kBasicPositive;
        bot->SetOptions(options);
        VekTest::EventRecorder dungeon;
        bot->EnterDungeon(&dungeon);
        EXPECT_EQ(bot->m_SpecialSlots[0].size(), s.m_Slot0);
        EXPECT_EQ(bot->m_SpecialSlots[1].size(), s.m_Slot1);
        EXPECT_EQ(bot->CurrentSpecial(0)->m_Column, 3);
        EXPECT_EQ(bot->CurrentSpecial(1)->GetControlId(), "special1");
        // A second level keeps the objects and each slot's current command.
        KryGameBotSpecialCommand* current = bot->CurrentSpecial(1);
        bot->EnterDungeon(&dungeon);
        EXPECT_EQ(bot->CurrentSpecial(1), current);
    }
}

// A card's stand-in: it holds its variants.
class VariantHolder : public Vek::DynGroupHelper<Vek::Object> {
public:
    // The holder becomes a parent of each variant inserted into its one group, so a variant's
    // parent count tells whether it is still on the card.
    VariantHolder() {
        SetGroupCount(1);
        SetGroup(0, &m_Variants);
    }
    Vek::StdListDynGroup<Vek::Object> m_Variants;
};

TEST_F(GameBotTest, AVoteOverTheChatChoosesTheCard) {
    // Hooks are global. The copy is written back at the end, so that later tests do not reach this
    // bot.
    const KryGameHooks saved = KryGetGameHooks();
    KryInstallGameBot();
    Strings()["network_chat_legend_vote_winner"] = std::make_unique<VekString>("won \\1");
    Strings()["network_chat_legend_vote_ending"] = std::make_unique<VekString>("\\1 s left");
    // In the first case Eve's second vote is ignored, which leaves 1 against 2. Were it counted,
    // the vote would be tied at 2 all. In the second case a single vote decides.
    struct Case {
        std::vector<std::pair<std::string, std::string>> m_Votes;
        s32 m_Winner;
    } cases[] = {{{{"bob", "+vote2"}, {"eve", "+vote2"}, {"ann", "+vote1"}, {"eve", "+vote1"}}, 1},
                 {{{"bob", "+vote1"}}, 0}};
    for (const Case& c : cases) {
        Vek::RefPtr<VariantHolder> card(new VariantHolder());
        Vek::RefPtr<KryCardVariant> variants[2] = {new KryCardVariant(), new KryCardVariant()};
        for (auto& v : variants) card->InsertObject(v.Get(), VEK_GROUP_DEFAULT, 1, nullptr);
        KryCardVariant* won = nullptr;
        {
            // Making the frame is enough to put the bot into vote mode, through the installed
            // hooks. The inner scope destroys the frame before the card and the winner are
            // checked.
            Vek::RefPtr<KryLegendaryVoteFrame> frame(new KryLegendaryVoteFrame("Confirm Unlock"));
            EXPECT_EQ(m_Bot->GetMode(), KryGameBot::kModeVote);
            EXPECT_FLOAT_EQ(frame->m_Remaining, 30.0f) << "the bot's voting time";
            frame->StartVote(nullptr, variants[0].Get(), nullptr, variants[1].Get());
            frame->SetWinnerCallback([&won](KryCardVariant* v) { won = v; });
            // The bot's bar is drawn over the frame along the screen's bottom.
            const auto draw = KryGetGameHooks().m_ChatBotDrawStatus;
            // Static, so that the lambda can reach it without a capture.
            static std::vector<f32> s_Bar;
            s_Bar.clear();
            KryGetGameHooks().m_ChatBotDrawStatus = [](f32 l, f32 t, f32 r, f32 b) { s_Bar = {l, t, r, b}; };
            frame->RenderAt(0, 0, 0, 0, nullptr);
            KryGetGameHooks().m_ChatBotDrawStatus = draw;
            const f32 w = f32(Vek::Root::Get()->GetScreenWidth()), h = f32(Vek::Root::Get()->GetScreenHeight());
            // The bar is as wide as the screen and takes its lowest 20 pixels.
            EXPECT_EQ(s_Bar, (std::vector<f32>{0, h - 20, w, h}));
            Said();
            Chat(c.m_Votes);
            Tick();
            EXPECT_EQ(frame->m_Candidates[c.m_Winner].m_Count, c.m_Winner == 1 ? 2 : 1);
            // The first step leaves 5 of the 30 seconds and so passes the ten second mark, which
            // the chat hears of. The second goes past the end by half a second.
            frame->UpdateAt(25, 0, 0, 0);
            frame->UpdateAt(5.5f, 0, 0, 0);
            EXPECT_TRUE(frame->m_Finished);
        }
        EXPECT_EQ(won, variants[c.m_Winner].Get());
        EXPECT_EQ(variants[c.m_Winner]->GetParentCount(), 1) << "the winner stays on its card";
        EXPECT_EQ(variants[1 - c.m_Winner]->GetParentCount(), 0) << "the loser leaves it";
        Tick();
        const std::vector<std::string> said = Said();
        EXPECT_NE(std::find(said.begin(), said.end(), "[KrY] 10 s left"), said.end());
        // The variants were given no name, so nothing follows "won ".
        EXPECT_NE(std::find(said.begin(), said.end(), "[KrY] won "), said.end());
        // Back from the vote, so that the next pass shows again that the frame itself starts it.
        m_Bot->EnterDungeon(&m_Dungeon);
    }
    for (const char* key : {"network_chat_legend_vote_winner", "network_chat_legend_vote_ending"}) Strings().erase(key);
    KryGetGameHooks() = saved;
}

}  // namespace

// A broken table's huge cooldown is refused with a logged error and the
// largest one taken, so that the slots' rotation and the chat's lines,
// which count it in whole seconds, stay within range.
TEST(GameBotCommands, AValueOutOfRangeIsLoggedAndTheNearestTaken) {
    // The last number is the largest a signed 32-bit integer holds. It parses correctly and is
    // refused only for its range.
    Vek::RefPtr<Vek::DataMatrix> table(
        VekTest::MakeTable("command;variant;chance_raise_per_minute;duration_in_seconds;cooldown_in_seconds;\r\n"
                           "+stun;CHANCE;20 30 40;8 10 12;60 90 2147483647;\r\n"));
    KryGameBotSpecialCommand command(0, "+stun", "", nullptr);
    VekTest::LogCapture log;
    // Influence 2 picks the huge value. The call returns false but still stores the limit of
    // 1000000, so the command has a usable cooldown.
    EXPECT_FALSE(command.LoadParameters(table.Get(), 2));
    EXPECT_EQ(command.m_CooldownLength, 1000000.0f);
    EXPECT_TRUE(log.Contains("GameBot: command +stun has cooldown_in_seconds 2147483647, out of range"));
    // The same command is loaded again at influence 1, where 90 is in range and replaces the
    // limited value.
    EXPECT_TRUE(command.LoadParameters(table.Get(), 1));
    EXPECT_EQ(command.m_CooldownLength, 90.0f);
}
