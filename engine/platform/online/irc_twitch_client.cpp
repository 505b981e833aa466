/*
 * Logs in to an IRC chat server over a socket from the factory and exchanges raw text with it.
 * Connect has to succeed before Join, EnableTags or Send can send anything, as they check the
 * socket first. A connection found closed is dropped, and a new Connect is needed to go on.
 */
#include "engine/platform/online/irc_twitch_client.h"

#include "engine/core/root/log.h"
#include "engine/platform/online/chat_tls_socket.h"
#include "engine/platform/online/irc_line.h"

namespace Vek {

TwitchClient::TwitchClient(const VekString& nick, const VekString& user, const VekString& password)
    : m_Nick(nick), m_User(user), m_Password(password), m_Factory(std::make_shared<TLSSocketFactory>()) {}

bool TwitchClient::Connect(const VekString& host, u16 port) {
    m_Socket.reset(m_Factory->Create(host, port, false));
    if (!IsOpen()) {
        Log(kLogError, "Twitch Connect: Failed to connect");
        m_Socket.reset();
        return false;
    }
    // IRC expects PASS before NICK and USER, which complete the registration.
    SendCommand("PASS", m_Password, "Twitch Connect");
    SendCommand("NICK", m_Nick, "Twitch Connect");
    SendCommand("USER", m_User, "Twitch Connect");
    return true;
}

bool TwitchClient::Join(const VekString& channel) {
    m_Channel = channel;
    return SendCommand("JOIN", channel, "Twitch Join");
}

bool TwitchClient::EnableTags(const VekString& capability) {
    // The colon makes the rest of the line one parameter, so several capabilities separated by
    // spaces stay together.
    return SendCommand("CAP REQ", ":" + capability, "Twitch EnableTags");
}

bool TwitchClient::Send(const VekString& line) {
    if (!IsOpen()) {
        Log(kLogError, "Twitch Send: connection closed");
        m_Socket.reset();
        return false;
    }
    return m_Socket->Send(line) >= 0;
}

bool TwitchClient::SendCommand(const char* command, const VekString& arguments, const char* operation) {
    if (!IsOpen()) {
        Log(kLogError, "%s: connection closed", operation);
        m_Socket.reset();
        return false;
    }
    return m_Socket->Send(VekString(command) + " " + StripLineBreaks(arguments) + "\r\n") >= 0;
}

VekString TwitchClient::Receive() {
    if (!m_Socket) return VekString();
    // Read before the check below, so that text which came in just before a close is still
    // returned.
    VekString text = m_Socket->Receive();
    if (!m_Socket->IsConnected()) {
        m_Socket.reset();
        Log(kLogWarning, "Twitch Receive: connection closed");
    }
    return text;
}

}  // namespace Vek
