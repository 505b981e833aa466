#pragma once
// The interactive streaming service as a chat connection: viewers press
// controls whose "command" meta property arrives as the message text.

#include "engine/platform/online/chat_network_connection.h"
#include "engine/platform/online/streaming_mixer_context.h"

#include <future>

namespace Vek {

class MixerConnection : public NetworkConnection {
public:
    // Shows the address where the user approves the access.
    typedef void (*ShowAddressFn)(const VekString& address);

    static constexpr s32 kPollMs = 16;
    static constexpr s32 kAuthorisationWaitMs = 250;
    static constexpr s32 kTimedOutError = 21;
    static constexpr s32 kDeniedError = 3;

    // An empty refresh token asks the user for access at the first attempt.
    MixerConnection(ShowAddressFn showAddress, const VekString& refreshToken);
    ~MixerConnection() override;

    // Settings, read on the connection thread: set them before connecting.
    void SetWebHost(const VekString& host) { m_WebHost = host; }
    void SetClientId(const VekString& id) { m_ClientId = id; }
    void SetProjectVersionId(const VekString& id) { m_ProjectVersionId = id; }

    VekString GetServiceName() const override { return "Mixer"; }
    void Say(const VekString& text) override;
    bool HasMessage() override { return !m_Incoming.Empty(); }
    ChatMessage PopMessage() override;
    void SetScene(const VekString& scene) override;
    void SetCommandEnabled(const VekString& command, bool enabled) override;
    bool Start() override;
    void OnEnd() override;
    void Tick() override;

    // The refresh token of the latest established session, once per session:
    // the owner stores it (where only the user can read it). Never queued
    // with the viewers' messages.
    bool PopNewRefreshToken(VekString& token);
    bool IsSessionOpen() const { return m_Session.load() != nullptr; }

private:
    struct Authorisation {
        s32 m_Error = 0;
        VekString m_Token;
    };

    void TickAuthorising();
    void TickEstablished();
    void TickConnected();
    bool OpenSession();

    ShowAddressFn m_ShowAddress;
    std::future<Authorisation> m_PendingAuthorisation;
    VekString m_RefreshToken;
    bool m_AuthorisationNeeded;
    std::atomic<interactive_session> m_Session{nullptr};
    MixerContext m_Context;
    LockedQueue<ChatMessage> m_Incoming;
    LockedQueue<VekString> m_Outgoing;

    std::mutex m_NewTokenMutex;
    VekString m_NewToken;
    bool m_HasNewToken = false;

    VekString m_WebHost = "https://mixer.com";
    VekString m_ClientId;
    VekString m_ProjectVersionId;
};

}  // namespace Vek
