#pragma once
// The Twitch chat over IRC: TLS on port 6697 unless plain TCP (6667) is chosen.

#include "engine/platform/online/chat_network_connection.h"
#include "engine/platform/online/irc_line.h"
#include "engine/platform/online/irc_twitch_client.h"

namespace Vek {

class TwitchConnection : public NetworkConnection {
public:
    static constexpr u16 kTlsPort = 6697;
    static constexpr u16 kPlainPort = 6667;
    static constexpr s64 kStepTimeoutNs = 5'000'000'000;
    static constexpr s32 kPollMs = 40;
    // Longest unfinished line kept between reads.
    static constexpr size_t kMaxPartialLine = 65536;

    // The password is the chat token: it is sent only at login, never logged.
    TwitchConnection(const VekString& nick, const VekString& user, const VekString& password,
                     const VekString& channel);
    ~TwitchConnection() override;

    // Settings, read when an attempt starts. Port 0 takes the transport's default.
    void SetServer(const VekString& host, u16 port = 0) {
        m_Host = host;
        m_Port = port;
    }
    void SetPlainTcp(bool plain) { m_PlainTcp = plain; }
    void SetTagsCapability(const VekString& capability) { m_TagsCapability = capability; }
    // Extra certificates (PEM file) trusted for the TLS connection.
    void SetTrustFile(const VekString& file) { m_TrustFile = file; }
    // Replaces the socket factory the settings would choose (null: back to the settings).
    void SetSocketFactory(std::shared_ptr<SocketFactory> factory) { m_CustomFactory = std::move(factory); }

    VekString GetServiceName() const override { return "Twitch"; }
    void Say(const VekString& text) override;
    bool HasMessage() override { return !m_Incoming.Empty(); }
    ChatMessage PopMessage() override;
    bool HasConnectFailed() const override { return m_ConnectFailed != 0; }
    bool Start() override;
    void OnEnd() override;
    void Tick() override;

    size_t GetOutgoingCount() const { return m_Outgoing.Size(); }
    size_t GetIncomingCount() const { return m_Incoming.Size(); }

private:
    void ReadLines();
    void HandleLine(const VekString& line);
    void SendQueued();

    LockedQueue<VekString> m_Outgoing;
    LockedQueue<ChatMessage> m_Incoming;
    VekString m_Channel;
    TwitchClient m_Client;
    std::atomic<s32> m_ConnectFailed{0};
    VekString m_Partial;

    VekString m_Host = "irc.chat.twitch.tv";
    u16 m_Port = 0;
    bool m_PlainTcp = false;
    VekString m_TagsCapability = "twitch.tv/tags";
    VekString m_TrustFile;
    std::shared_ptr<SocketFactory> m_CustomFactory;
};

}  // namespace Vek
