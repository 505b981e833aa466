/*
 * Runs MixerConnection against a scripted set of interactive library functions, with no network. A
 * function table routes the library's entry points into `lib`, whose functions answer from a
 * Script and record what they were asked. The connection registers its handlers and context there,
 * tests queue events, and ticking the connection runs them through those handlers. Tests that need
 * the script use the fixture, which installs the table and sets `g_Script` first; the two plain
 * tests cover an absent table and a partial one.
 */
#include "engine/platform/online/streaming_mixer_connection.h"

#include "tests/engine/platform/online/loopback.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <deque>
#include <functional>
#include <set>

#include <gtest/gtest.h>

using namespace Vek;
using VekTest::TickUntil;

namespace {

// What the scripted library answers and what it was asked.
struct Script {
    // For each of the error fields, zero lets the matching function succeed, and another value is
    // returned in place of its answer.
    int shortCodeError = 0;
    int waitError = 0;
    // Tokens that IsStale reports as stale; while the set is empty, every token counts as current.
    std::set<std::string> staleTokens;
    int refreshError = 0;
    int connectError = 0;
    std::string lastAuthorization;
    std::vector<std::string> shownAddresses;
    // Run inside interactive_run, oldest first.
    std::deque<std::function<void()>> events;
    // The handlers stay null until the connection registers them, so an event may only run after
    // that.
    interactive_input_handler input = nullptr;
    interactive_transaction_complete_handler transaction = nullptr;
    interactive_state_changed_handler state = nullptr;
    interactive_participants_changed_handler participants = nullptr;
    // Handed back as the first argument of each handler call, which is how the C callbacks find
    // their connection.
    void* context = nullptr;
    // Control id to command. Both the property lookup and the scene enumeration read it, so the
    // two agree, and the map's order puts btn_fire first.
    std::map<std::string, std::string> commands{{"btn_fire", "fire"}, {"btn_heal", "heal"}};
    // One log shared by several functions, so tests can check the order across them and not just
    // that a call was made.
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, bool>> disabled;
};
// The table holds plain function pointers, which carry no state, so the functions reach the
// running test's script through this global. It is null outside the fixture's tests.
Script* g_Script = nullptr;
// An arbitrary non-null handle. The functions here pass it along but never dereference it.
interactive_session const kSession = reinterpret_cast<interactive_session>(0x5e55);

// The scripted library functions.
namespace lib {

// On entry `length` is the buffer's capacity with the terminator, on success the text's length
// without it. "ABC123" needs a capacity of 7; with 6 the answer is 99, and the buffer and length
// stay untouched.
int Copy(const std::string& text, char* buffer, size_t* length) {
    if (text.size() + 1 > *length) return 99;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *length = text.size();
    return 0;
}

int GetShortCode(const char*, const char*, char* code, size_t* codeLength, char* handle, size_t* handleLength) {
    if (g_Script->shortCodeError) return g_Script->shortCodeError;
    // The bitwise or runs both copies and yields zero only when both texts fit.
    return Copy("ABC123", code, codeLength) | Copy("code-handle", handle, handleLength);
}
int WaitShortCode(const char*, const char*, const char* handle, char* token, size_t* length) {
    // Checks that the connection passes on the handle it got with the short code; another handle
    // ends in error 98.
    if (std::strcmp(handle, "code-handle") != 0) return 98;
    return g_Script->waitError ? g_Script->waitError : Copy("fresh-token", token, length);
}
int IsStale(const char* token, bool* stale) {
    *stale = g_Script->staleTokens.count(token) > 0;
    return 0;
}
int Refresh(const char*, const char*, const char*, char* token, size_t* length) {
    return g_Script->refreshError ? g_Script->refreshError : Copy("refreshed-token", token, length);
}
int Parse(const char* token, char* auth, size_t* length) {
    // The prefix keeps the token readable, so the authorization seen by Connect tells which token
    // was used: "old-token" would arrive as "Bearer old-token".
    return Copy(std::string("Bearer ") + token, auth, length);
}
int Open(interactive_session* session) {
    *session = kSession;
    return 0;
}
void Close(interactive_session) {
    g_Script->calls.push_back("close");
}
int SetInput(interactive_session, interactive_input_handler h) {
    g_Script->input = h;
    return 0;
}
int SetTransaction(interactive_session, interactive_transaction_complete_handler h) {
    g_Script->transaction = h;
    return 0;
}
int SetState(interactive_session, interactive_state_changed_handler h) {
    g_Script->state = h;
    return 0;
}
int SetParticipants(interactive_session, interactive_participants_changed_handler h) {
    g_Script->participants = h;
    return 0;
}
int SetContext(interactive_session, void* context) {
    g_Script->context = context;
    return 0;
}
int Connect(interactive_session, const char* auth, const char*, const char* shareCode, bool setup) {
    // Recorded before the error is returned, so a refused connect also leaves its authorization
    // behind.
    g_Script->lastAuthorization = auth;
    return g_Script->connectError;
}
int Run(interactive_session session, unsigned int) {
    while (!g_Script->events.empty()) {
        // The event is taken off the queue before it runs, so it may queue further events itself.
        // The loop ignores the requested event count and returns once the queue is empty, so a
        // single call delivers everything that is waiting.
        auto e = std::move(g_Script->events.front());
        g_Script->events.pop_front();
        e();
    }
    return 0;
}
int CreateGroup(interactive_session, const char* group, const char* scene) {
    g_Script->calls.push_back(std::string("group ") + group + " " + scene);
    return 0;
}
int ParticipantSetGroup(interactive_session, const char* participant, const char* group) {
    g_Script->calls.push_back(std::string("member ") + participant + " " + group);
    return 0;
}
int GroupSetScene(interactive_session, const char* group, const char* scene) {
    g_Script->calls.push_back(std::string("scene ") + group + " " + scene);
    return 0;
}
int SetReady(interactive_session, bool ready) {
    g_Script->calls.push_back(ready ? "ready" : "not ready");
    return 0;
}
int UserName(interactive_session, const char* participant, char* name, size_t* length) {
    return Copy(std::string("viewer-") + participant, name, length);
}
int MetaString(interactive_session, const char* control, const char* key, char* value, size_t* length) {
    auto it = g_Script->commands.find(control);
    // Only the "command" key of a known control has a value; other lookups fail with 404.
    if (std::strcmp(key, "command") != 0 || it == g_Script->commands.end()) return 404;
    return Copy(it->second, value, length);
}
int Capture(interactive_session, const char* transaction) {
    g_Script->calls.push_back(std::string("capture ") + transaction);
    return 0;
}
// Offers every control whatever scene is named, calling back before it returns. The control object
// borrows the id's characters, so the callback has to copy what it wants to keep.
int SceneControls(interactive_session session, const char*, interactive_control_enumerator enumerate) {
    for (const auto& [id, command] : g_Script->commands) {
        interactive_object control{id.c_str(), id.size()};
        enumerate(g_Script->context, session, &control);
    }
    return 0;
}
int SetBool(interactive_session, const char* control, const char* key, bool value) {
    // Other keys are accepted but not recorded, so the expected lists hold changes of "disabled"
    // alone.
    if (std::strcmp(key, "disabled") == 0) g_Script->disabled.emplace_back(control, value);
    return 0;
}
int SetString(interactive_session, const char* control, const char* key, const char* value) {
    if (std::strcmp(key, "text") == 0) g_Script->texts.emplace_back(control, value);
    return 0;
}

}  // namespace lib

// The cast to `void*` drops the signature, so the compiler cannot tell when a scripted function
// differs from the library's declaration. Change both together.
#define VEK_ENTRY(name, fn) {name, reinterpret_cast<void*>(&lib::fn)}
const interactive_function_entry kTable[] = {
    VEK_ENTRY("interactive_auth_get_short_code", GetShortCode),
    VEK_ENTRY("interactive_auth_wait_short_code", WaitShortCode),
    VEK_ENTRY("interactive_auth_is_token_stale", IsStale),
    VEK_ENTRY("interactive_auth_refresh_token", Refresh),
    VEK_ENTRY("interactive_auth_parse_refresh_token", Parse),
    VEK_ENTRY("interactive_open_session", Open),
    VEK_ENTRY("interactive_close_session", Close),
    VEK_ENTRY("interactive_set_input_handler", SetInput),
    VEK_ENTRY("interactive_set_transaction_complete_handler", SetTransaction),
    VEK_ENTRY("interactive_set_state_changed_handler", SetState),
    VEK_ENTRY("interactive_set_participants_changed_handler", SetParticipants),
    VEK_ENTRY("interactive_set_session_context", SetContext),
    VEK_ENTRY("interactive_connect", Connect),
    VEK_ENTRY("interactive_run", Run),
    VEK_ENTRY("interactive_create_group", CreateGroup),
    VEK_ENTRY("interactive_participant_set_group", ParticipantSetGroup),
    VEK_ENTRY("interactive_group_set_scene", GroupSetScene),
    VEK_ENTRY("interactive_set_ready", SetReady),
    VEK_ENTRY("interactive_participant_get_user_name", UserName),
    VEK_ENTRY("interactive_control_get_meta_property_string", MetaString),
    VEK_ENTRY("interactive_capture_transaction", Capture),
    VEK_ENTRY("interactive_scene_get_controls", SceneControls),
    VEK_ENTRY("interactive_control_set_property_bool", SetBool),
    VEK_ENTRY("interactive_control_set_property_string", SetString),
};
#undef VEK_ENTRY

void ShowAddress(const VekString& address) {
    g_Script->shownAddresses.push_back(address);
}

// Queues an input on a control by a participant, as the library would report it.
void QueueInput(const std::string& control, const std::string& participant, int type, int action,
                const std::string& transaction = "") {
    // Captures copies, because the event runs after the arguments are gone. The struct's pointers
    // refer to the strings inside the closure and hold only while the handler runs.
    g_Script->events.push_back([=] {
        interactive_input in{{control.c_str(), control.size()}, type, participant.c_str(), participant.size(),
                             transaction.c_str(), transaction.size(), action};
        g_Script->input(g_Script->context, kSession, &in);
    });
}

void QueueState(int from, int to) {
    // The handler and context are read when the event runs, not when it is queued, so queuing
    // before registration works.
    g_Script->events.push_back([=] { g_Script->state(g_Script->context, kSession, from, to); });
}

// A zero error reports a completed transaction; otherwise the error and text describe why it
// failed.
void QueueTransactionDone(const std::string& id, unsigned int error, const std::string& text) {
    g_Script->events.push_back([=] {
        g_Script->transaction(g_Script->context, kSession, id.c_str(), id.size(), error, text.c_str(), text.size());
    });
}

class MixerConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Script = &m_Script;
        // Installed after `g_Script` is set and removed before it is cleared, so no scripted
        // function can be reached through the table without a script.
        interactive_install_table(kTable, sizeof(kTable) / sizeof(kTable[0]));
    }
    void TearDown() override {
        interactive_install_table(nullptr, 0);
        g_Script = nullptr;
    }
    // Ticks a started attempt up to the connected state.
    void Establish(MixerConnection& c) {
        // Waits for any state other than connecting, so a failed attempt shows up in the next
        // assertion instead of running into the time limit. A failed ASSERT leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(TickUntil(c, [&c] { return c.GetState() != kConnectionConnecting; }));
        ASSERT_EQ(c.GetState(), kConnectionJoining);
        // Both changes are queued before one tick, which has to carry the connection from joining
        // to connected.
        QueueState(1, 2);
        QueueState(2, 3);
        c.Tick();
        ASSERT_EQ(c.GetState(), kConnectionConnected);
    }
    // Empties the queue, so a later call returns only messages that arrived since.
    std::vector<std::tuple<std::string, std::string, int>> PopAll(MixerConnection& c) {
        std::vector<std::tuple<std::string, std::string, int>> out;
        while (c.HasMessage()) {
            const ChatMessage m = c.PopMessage();
            out.emplace_back(m.m_Sender, m.m_Text, m.m_Subscriber);
        }
        return out;
    }

    Script m_Script;
};

typedef std::vector<std::tuple<std::string, std::string, int>> Messages;

}  // namespace

TEST_F(MixerConnectionTest, InputsBecomeMessagesAndTransactionsWaitForCompletion) {
    VekTest::LogCapture log;
    MixerConnection c(&ShowAddress, "stored-token");
    EXPECT_EQ(c.GetServiceName(), "Mixer");
    // Were this text kept for later, it would come first in the list of texts compared below.
    c.Say("dropped: no session yet");
    c.SetState(kConnectionConnecting);
    ASSERT_TRUE(c.Start());
    EXPECT_TRUE(m_Script.shownAddresses.empty()) << "a stored token needs no approval";
    Establish(c);
    EXPECT_EQ(m_Script.lastAuthorization, "Bearer stored-token");
    // The exact list shows that the group is created, with its scene, before the session is
    // declared ready.
    EXPECT_EQ(m_Script.calls, (std::vector<std::string>{"group main default", "ready"}));

    // The token is handed to the owner aside from the viewers' messages.
    EXPECT_FALSE(c.HasMessage());
    VekString token;
    EXPECT_TRUE(c.PopNewRefreshToken(token));
    EXPECT_EQ(token, "stored-token");
    // The token is handed out once; a second request finds nothing.
    EXPECT_FALSE(c.PopNewRefreshToken(token));

    // Five inputs, one immediate message: p1's click has no transaction and passes, p2's key
    // release and p3's move are ignored, and p4 and p5 carry transactions, so their commands are
    // held back.
    QueueInput("btn_fire", "p1", input_type_click, button_action_down);
    QueueInput("btn_fire", "p2", input_type_key, button_action_up);
    QueueInput("btn_fire", "p3", input_type_move, button_action_down);
    QueueInput("btn_heal", "p4", input_type_key, button_action_down, "tx-1");
    QueueInput("btn_heal", "p5", input_type_key, button_action_down, "tx-2");
    c.Tick();
    EXPECT_EQ(PopAll(c), (Messages{{"viewer-p1", "fire", 0}}));
    EXPECT_EQ(m_Script.calls.back(), "capture tx-2");

    // The transactions finish in the reverse order of their inputs, so they must be matched by id.
    // The error 7 on tx-2 drops p5's command and is logged, while tx-1 releases p4's "heal".
    QueueTransactionDone("tx-2", 7, "not enough sparks");
    QueueTransactionDone("tx-1", 0, "");
    c.Tick();
    EXPECT_EQ(PopAll(c), (Messages{{"viewer-p4", "heal", 0}}));
    EXPECT_TRUE(log.Contains("Mixer transaction: not enough sparks (7)"));

    // Participants joining are put into the group.
    m_Script.events.push_back([] {
        interactive_participant p{"p9", 2, "x", 1};
        g_Script->participants(g_Script->context, kSession, participant_join, &p);
    });
    c.Tick();
    EXPECT_EQ(m_Script.calls.back(), "member p9 main");

    c.Say("first");
    c.Say("second");
    // Sends both waiting texts in order while the scene is still "default". The control's name is
    // built from the scene, so "third" goes to message_battle after the change.
    c.Tick();
    c.SetScene("battle");
    EXPECT_EQ(m_Script.calls.back(), "scene main battle");
    c.Say("third");
    c.Tick();
    EXPECT_EQ(m_Script.texts, (std::vector<std::pair<std::string, std::string>>{{"message_default", "first"},
                                                                                 {"message_default", "second"},
                                                                                 {"message_battle", "third"}}));

    // The command is translated to the control that carries it and the flag is inverted: disabling
    // "heal" sets `disabled` to true on btn_heal alone.
    c.SetCommandEnabled("heal", false);
    c.SetCommandEnabled("fire", true);
    EXPECT_EQ(m_Script.disabled, (std::vector<std::pair<std::string, bool>>{{"btn_heal", true}, {"btn_fire", false}}));

    c.OnEnd();
    EXPECT_EQ(m_Script.calls.back(), "close");
    EXPECT_FALSE(c.IsSessionOpen());
    EXPECT_FALSE(log.Contains("stored-token")) << "tokens are never logged";
}

// Covers both outcomes for a stale token: a failed refresh leads to a short code that the user
// must approve, a successful one connects without it.
TEST_F(MixerConnectionTest, AStaleTokenThatCannotBeRefreshedFallsBackToAShortCode) {
    VekTest::LogCapture log;
    m_Script.staleTokens = {"old-token"};
    m_Script.refreshError = 5;
    MixerConnection c(&ShowAddress, "old-token");
    c.SetWebHost("https://stream.example");
    c.SetState(kConnectionConnecting);
    ASSERT_TRUE(c.Start());
    c.Tick();
    // The 5 is the scripted refresh error, passed on into the log.
    EXPECT_TRUE(log.Contains("Mixer: token is out of date 5"));
    // The address joins the configured web host with the short code, and the attempt stays in the
    // connecting state while approval is pending.
    EXPECT_EQ(m_Script.shownAddresses, std::vector<std::string>{"https://stream.example/go?code=ABC123"});
    EXPECT_EQ(c.GetState(), kConnectionConnecting);

    Establish(c);
    EXPECT_EQ(m_Script.lastAuthorization, "Bearer fresh-token");
    VekString token;
    EXPECT_TRUE(c.PopNewRefreshToken(token));
    EXPECT_EQ(token, "fresh-token");

    // A stale token is refreshed when the library can.
    MixerConnection refreshed(&ShowAddress, "old-token");
    // The second connection registers its own handlers and context in the same script, replacing
    // those of `c`, so events queued from here on reach `refreshed`.
    m_Script.refreshError = 0;
    refreshed.SetState(kConnectionConnecting);
    ASSERT_TRUE(refreshed.Start());
    Establish(refreshed);
    EXPECT_EQ(m_Script.lastAuthorization, "Bearer refreshed-token");
    EXPECT_FALSE(log.Contains("-token"));
}

// The first three rows fail while waiting for approval: 21 and 3 have their own messages, 9 falls
// back to showing the number. The last row gets its token and fails on connecting.
TEST_F(MixerConnectionTest, AuthorisationAndSessionFailuresEndTheAttempt) {
    const struct {
        int waitError;
        int connectError;
        const char* message;
    } cases[] = {
        {21, 0, "Mixer: Connection init: Authorization timed out, user did not approve access within the time limit"},
        {3, 0, "Mixer: Connection init: User denied access."},
        {9, 0, "Mixer: Connection init error 9"},
        {0, 12, "Mixer: Opening session error 12"},
    };
    for (const auto& tc : cases) {
        VekTest::LogCapture log;
        m_Script.waitError = tc.waitError;
        m_Script.connectError = tc.connectError;
        // The script outlives each row, so calls left by the previous one would spoil the
        // comparison below.
        m_Script.calls.clear();
        MixerConnection c(&ShowAddress, "");
        c.SetState(kConnectionConnecting);
        ASSERT_TRUE(c.Start());
        EXPECT_TRUE(TickUntil(c, [&c] { return c.GetState() != kConnectionConnecting; })) << tc.message;
        EXPECT_EQ(c.GetState(), kConnectionStopping) << tc.message;
        EXPECT_TRUE(log.Contains(tc.message));
        // Only this row gets as far as an open session, so only here is a close expected.
        if (tc.connectError) {
            EXPECT_EQ(m_Script.calls, std::vector<std::string>{"close"}) << "the session is closed again";
        }
    }
}

// Uses no fixture, so no table is installed and each library call answers -1.
TEST(MixerConnection, WithoutTheLibraryEveryCallFails) {
    VekTest::LogCapture log;
    MixerConnection fresh(&ShowAddress, "");
    fresh.SetState(kConnectionConnecting);
    EXPECT_FALSE(fresh.Start());
    EXPECT_TRUE(log.Contains("Mixer: Obtaining oauth error -1"));

    log.Clear();
    MixerConnection stored(&ShowAddress, "stored-token");
    stored.SetState(kConnectionConnecting);
    // Starting with a stored token succeeds even here, because the token is first checked in the
    // tick. That check fails, the attempt starts again without the token, and the short code fails
    // too, which gives the four messages below.
    EXPECT_TRUE(stored.Start());
    stored.Tick();
    EXPECT_EQ(stored.GetState(), kConnectionStopping);
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"Mixer connection: starting", "Mixer: token is out of date -1",
                                        "Mixer connection: starting", "Mixer: Obtaining oauth error -1"}));

    // The thread runs the attempt to its end and reports each state.
    RefPtr<VekTest::EventRecorder> observer(new VekTest::EventRecorder);
    MixerConnection threaded(&ShowAddress, "");
    threaded.SetObserver(observer.Get());
    threaded.Connect();
    // The thread must have ended before the main thread is pumped, or states reported later would
    // be missing from the list.
    threaded.Join();
    VekTest::PumpMainThread();
    EXPECT_EQ(observer->Params(), (std::vector<int>{1, 4, 0}));
}

TEST(MixerConnection, AMissingFunctionAnswersMinusTwo) {
    VekTest::LogCapture log;
    const interactive_function_entry partial[] = {{"interactive_run", reinterpret_cast<void*>(&lib::Run)}};
    interactive_install_table(partial, 1);
    MixerConnection c(&ShowAddress, "");
    // Removing the table after construction shows that the functions were looked up by the
    // constructor: a lookup in Start would find no table and give -1, not -2.
    interactive_install_table(nullptr, 0);
    EXPECT_FALSE(c.Start());
    EXPECT_TRUE(log.Contains("Mixer: Obtaining oauth error -2"));
}
