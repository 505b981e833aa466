/*
 * Runs a chat session as a small state machine over an IRC client. Start picks the transport and
 * connects; each Tick then reads what arrived, lets HandleLine move the state from connecting
 * through joining to connected, and sends the queued lines. Say and PopMessage touch only the two
 * queues, so text queued before the channel is joined waits there. A failed read, send or step
 * sets the stopping state, and OnEnd closes the client.
 */
#include "engine/platform/online/chat_twitch_connection.h"

#include "engine/core/root/log.h"
#include "engine/platform/online/chat_tls_socket.h"

#include <chrono>
#include <thread>

namespace Vek {

namespace {

// Calls fn for every non-empty line of text that is complete; what follows
// the last line end stays in partial.
template <class Fn>
void ForEachLine(VekString& partial, const VekString& text, Fn fn) {
    partial += text;
    size_t start = 0;
    for (size_t i = 0; i < partial.size(); ++i) {
        if (partial[i] != '\r' && partial[i] != '\n') continue;
        // With "PI" kept and "NG\r\nab" new, fn gets "PING" and "ab" stays; the \n after the \r
        // finds i == start, so no empty line is passed on.
        if (i > start) fn(partial.substr(start, i - start));
        start = i + 1;
    }
    partial.erase(0, start);
}

}  // namespace

TwitchConnection::TwitchConnection(const VekString& nick, const VekString& user, const VekString& password,
                                   const VekString& channel)
    : m_Channel(channel), m_Client(nick, user, password) {}

TwitchConnection::~TwitchConnection() {
    // Must happen here: once this destructor is through, m_Client and the queues are destroyed and
    // OnEnd is no longer overridden.
    Shutdown();
}

void TwitchConnection::Say(const VekString& text) {
    // A line break inside either part would end the command and turn the rest into a command of
    // its own.
    m_Outgoing.PushBack("PRIVMSG " + StripLineBreaks(m_Channel) + " :/me " + StripLineBreaks(text) + "\r\n");
}

ChatMessage TwitchConnection::PopMessage() {
    ChatMessage message;
    m_Incoming.PopFront(message);
    return message;
}

bool TwitchConnection::Start() {
    Log(kLogInfo, "Twitch connection: starting");
    m_ConnectFailed = 0;
    // Half a line left from an earlier connection would be glued to the first line of this one.
    m_Partial.clear();
    if (m_CustomFactory)
        m_Client.SetSocketFactory(m_CustomFactory);
    else if (m_PlainTcp)
        m_Client.SetSocketFactory(std::make_shared<TCPSocketFactory>(&GetStopRequest()));
    else
        m_Client.SetSocketFactory(std::make_shared<TLSSocketFactory>(m_TrustFile, &GetStopRequest()));
    // A set port wins; 0 gives 6667 for plain TCP and 6697 otherwise, even with a custom factory.
    const u16 port = m_Port ? m_Port : (m_PlainTcp ? kPlainPort : kTlsPort);
    const bool ok = m_Client.Connect(m_Host, port);
    if (!ok) m_ConnectFailed = 1;
    return ok;
}

void TwitchConnection::OnEnd() {
    m_Client.Close();
    Log(kLogInfo, "Twitch connection: ended");
}

void TwitchConnection::Tick() {
    const s32 state = GetState();
    if (state == kConnectionConnecting && NanosecondsInState() > kStepTimeoutNs) {
        SetState(kConnectionStopping);
        Log(kLogWarning, "Twitch connection:: connection timout");
        return;
    }
    if (state == kConnectionJoining && NanosecondsInState() > kStepTimeoutNs) {
        SetState(kConnectionStopping);
        Log(kLogWarning, "Twitch connection:: join timout");
        return;
    }
    ReadLines();
    SendQueued();
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
}

void TwitchConnection::ReadLines() {
    VekString text;
    while (GetState() != kConnectionIdle && GetState() != kConnectionStopping) {
        const VekString chunk = m_Client.Receive();
        if (chunk.empty()) break;
        text += chunk;
    }
    // Text received before the close is still handled below, so its chat messages reach
    // m_Incoming.
    if (!m_Client.IsOpen()) SetState(kConnectionStopping);
    if (text.empty()) return;
    ForEachLine(m_Partial, text, [this](const VekString& line) { HandleLine(line); });
    if (m_Partial.size() > kMaxPartialLine) {
        Log(kLogWarning, "Twitch connection: dropped an overlong line");
        m_Partial.clear();
    }
}

void TwitchConnection::HandleLine(const VekString& line) {
    if (line.compare(0, 4, "PING") == 0) {
        VekString pong = line;
        // The rest of the line goes back unchanged: "PING :abc" is answered with "PONG :abc".
        pong[1] = 'O';
        if (!m_Client.Send(pong + "\r\n")) SetState(kConnectionStopping);
        return;
    }
    const IrcLine irc = ParseIrcLine(line);
    if (irc.m_Kind == kIrcChat) {
        m_Incoming.PushBackBounded(ChatMessage{irc.m_Sender, irc.m_Text, irc.m_Subscriber}, kMaxIncoming);
        return;
    }
    switch (GetState()) {
    case kConnectionConnecting:
        if (irc.m_Kind == kIrcNumeric && irc.m_Text.compare(0, 7, "Welcome") == 0) {
            SetState(m_Client.Join(m_Channel) ? kConnectionJoining : kConnectionStopping);
        } else if (irc.m_Kind == kIrcNotice) {
            // A notice that comes before the welcome counts as a failed connect.
            Log(kLogWarning, "Twitch connection: failed to connect: %s", irc.m_Text.c_str());
            m_ConnectFailed = 1;
            SetState(kConnectionStopping);
        }
        break;
    case kConnectionJoining:
        if (irc.m_Kind == kIrcJoin) {
            m_Client.EnableTags(m_TagsCapability);
            SetState(kConnectionConnected);
            Log(kLogInfo, "Twitch connection: estabilished");
        }
        break;
    default:
        Log(kLogInfo, "Twitch connection: server msg: [%d] [%s] :%s", s32(irc.m_Kind), irc.m_Sender.c_str(),
            irc.m_Text.c_str());
        break;
    }
}

void TwitchConnection::SendQueued() {
    // Counted once, so lines added meanwhile wait for the next Tick and cannot hold up reading.
    const size_t count = m_Outgoing.Size();
    for (size_t i = 0; i < count && GetState() == kConnectionConnected; ++i) {
        VekString line;
        if (!m_Outgoing.PopFront(line)) break;
        if (!m_Client.Send(line)) {
            Log(kLogError, "Twitch connection: failed to send message");
            // Back at the front, the line keeps its place and goes out first after a reconnect;
            // Start leaves this queue alone.
            m_Outgoing.PushFront(line);
            SetState(kConnectionStopping);
            break;
        }
    }
}

}  // namespace Vek
