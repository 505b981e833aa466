#pragma once
// The IRC client of the Twitch chat: login, join, tags and raw lines.

#include "engine/platform/online/chat_socket.h"

#include <memory>

namespace Vek {

class TwitchClient {
public:
    TwitchClient(const VekString& nick, const VekString& user, const VekString& password);

    // The factory that opens the connection (TLS unless the owner chose plain TCP).
    void SetSocketFactory(std::shared_ptr<SocketFactory> factory) { m_Factory = std::move(factory); }

    // Opens a non-blocking connection (replacing an old one) and logs in.
    bool Connect(const VekString& host, u16 port);
    bool Join(const VekString& channel);
    // Asks for the message-tags capability.
    bool EnableTags(const VekString& capability);
    // Sends a line as it is; it has to end with "\r\n".
    bool Send(const VekString& line);
    // What has arrived; empty when nothing did or no connection is open.
    VekString Receive();

    bool IsOpen() const { return m_Socket && m_Socket->IsConnected(); }
    void Close() { m_Socket.reset(); }
    const VekString& GetChannel() const { return m_Channel; }

private:
    // "command arguments\r\n" with line breaks taken out of the arguments.
    bool SendCommand(const char* command, const VekString& arguments, const char* operation);

    VekString m_Nick;
    VekString m_User;
    VekString m_Password;
    VekString m_Channel;
    std::unique_ptr<Socket> m_Socket;
    std::shared_ptr<SocketFactory> m_Factory;
};

}  // namespace Vek
