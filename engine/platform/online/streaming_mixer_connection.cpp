/*
 * Turns viewers' control presses into chat messages and puts outgoing text on a control of the
 * current scene. Start keeps a stored refresh token or begins a user approval in a background
 * task; Tick then goes from authorising, through opening the session, to polling it, and OnEnd
 * closes it. Other threads meet this work through the two queues, the atomic m_Session and the
 * token slot under m_NewTokenMutex. m_Session is set only after the connect call has succeeded, so
 * until then Say and SetCommandEnabled do nothing and SetScene only records the scene.
 */
#include "engine/platform/online/streaming_mixer_connection.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"

#include <chrono>
#include <thread>

namespace Vek {

namespace {

constexpr size_t kTokenSize = 1024;

}  // namespace

MixerConnection::MixerConnection(ShowAddressFn showAddress, const VekString& refreshToken)
    : m_ShowAddress(showAddress), m_RefreshToken(refreshToken), m_AuthorisationNeeded(refreshToken.empty()) {}

// Members are destroyed in reverse order of declaration, so m_Context would go before
// m_PendingAuthorisation. The future's own destructor also blocks until its task ends, but by then
// the task would be using a destroyed context.
MixerConnection::~MixerConnection() {
    Shutdown();
    // The wait uses the context: it has to end before the context goes.
    if (m_PendingAuthorisation.valid()) m_PendingAuthorisation.wait();
}

void MixerConnection::Say(const VekString& text) {
    // Text is dropped, not kept for a later session, while none is open.
    if (IsSessionOpen()) m_Outgoing.PushBack(text);
}

ChatMessage MixerConnection::PopMessage() {
    ChatMessage message;
    m_Incoming.PopFront(message);
    return message;
}

void MixerConnection::SetScene(const VekString& scene) {
    // The scene is recorded even without a session: OnStateChanged creates the group with it
    // later.
    m_Context.SetScene(scene);
    const interactive_session session = m_Session;
    if (!session) return;
    const int err = m_Context.Call<interactive_group_set_scene_fn>("interactive_group_set_scene", session,
                                                                   MixerContext::kGroup, scene.c_str());
    if (err) Log(kLogError, "Mixer connection: set scene error %d", err);
}

void MixerConnection::SetCommandEnabled(const VekString& command, bool enabled) {
    const interactive_session session = m_Session;
    if (!session) return;
    VekString control;
    int err = 0;
    if (!m_Context.FindControl(session, command, control, err)) {
        Log(kLogError, "Mixer connection: get control name by command error %d (%s)", err, command.c_str());
        return;
    }
    // The property is the inverse of the argument: enabling a command sets "disabled" to false.
    err = m_Context.Call<interactive_control_set_property_bool_fn>("interactive_control_set_property_bool", session,
                                                                   control.c_str(), "disabled", !enabled);
    if (err) Log(kLogError, "Mixer connection: set command ready error %d", err);
}

bool MixerConnection::PopNewRefreshToken(VekString& token) {
    std::lock_guard<std::mutex> lock(m_NewTokenMutex);
    if (!m_HasNewToken) return false;
    token = m_NewToken;
    m_HasNewToken = false;
    m_NewToken.clear();
    return true;
}

bool MixerConnection::Start() {
    Log(kLogInfo, "Mixer connection: starting");
    // With a usable token there is nothing to ask; TickAuthorising checks and refreshes it.
    // m_AuthorisationNeeded forces the approval below even when a token is present.
    if (!m_RefreshToken.empty() && !m_AuthorisationNeeded) return true;

    char code[7] = {};
    // Each length goes in as the buffer's size and comes back as the length of the text, so it has
    // to be set again before every call.
    size_t codeLength = sizeof(code);
    char handle[kTokenSize] = {};
    size_t handleLength = sizeof(handle);
    const int err = m_Context.Call<interactive_auth_get_short_code_fn>(
        "interactive_auth_get_short_code", m_ClientId.c_str(), nullptr, code, &codeLength, handle, &handleLength);
    if (err) return LogFailure(kLogError, "Mixer: Obtaining oauth error %d", err);
    if (m_ShowAddress) m_ShowAddress(m_WebHost + "/go?code=" + LibraryText(code, codeLength, sizeof(code)));

    MixerContext* context = &m_Context;
    // The task gets its own copies of the strings and touches no member but the context, which the
    // destructor keeps alive until the task is done.
    const VekString clientId = m_ClientId;
    const VekString codeHandle = LibraryText(handle, handleLength, sizeof(handle));
    m_PendingAuthorisation = std::async(std::launch::async, [context, clientId, codeHandle] {
        CallThreadCrashHook();
        char token[kTokenSize] = {};
        size_t tokenLength = sizeof(token);
        Authorisation result;
        result.m_Error = context->Call<interactive_auth_wait_short_code_fn>(
            "interactive_auth_wait_short_code", clientId.c_str(), nullptr, codeHandle.c_str(), token, &tokenLength);
        if (result.m_Error == 0) result.m_Token = LibraryText(token, tokenLength, sizeof(token));
        return result;
    });
    return true;
}

void MixerConnection::OnEnd() {
    // The exchange empties m_Session before the close, so the handle is closed once and
    // IsSessionOpen already reports false while the library shuts it down.
    if (const interactive_session session = m_Session.exchange(nullptr))
        m_Context.Call<interactive_close_session_fn>("interactive_close_session", session);
    m_Context.m_Ready = false;
    Log(kLogInfo, "Mixer connection: ended");
}

void MixerConnection::Tick() {
    switch (GetState()) {
    case kConnectionConnecting:
        TickAuthorising();
        break;
    case kConnectionJoining:
        TickEstablished();
        break;
    case kConnectionConnected:
        TickConnected();
        break;
    default:
        break;
    }
    // This paces every state. While an approval is pending, the wait in TickAuthorising comes on
    // top, so a tick then lasts about 250 + 16 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
}

void MixerConnection::TickAuthorising() {
    // get() leaves the future invalid, so a result is handled once. After an approval the next
    // tick skips this block and carries on with the new token.
    if (m_PendingAuthorisation.valid() &&
        m_PendingAuthorisation.wait_for(std::chrono::milliseconds(kAuthorisationWaitMs)) ==
            std::future_status::ready) {
        const Authorisation result = m_PendingAuthorisation.get();
        if (result.m_Error == kTimedOutError)
            Log(kLogError,
                "Mixer: Connection init: Authorization timed out, user did not approve "
                "access within the time limit");
        else if (result.m_Error == kDeniedError)
            Log(kLogError, "Mixer: Connection init: User denied access.");
        else if (result.m_Error != 0)
            Log(kLogError, "Mixer: Connection init error %d", result.m_Error);
        if (result.m_Error != 0)
            SetState(kConnectionStopping);
        else
            m_RefreshToken = result.m_Token;
        return;
    }
    // Still waiting for the user's approval: no token has arrived yet.
    if (m_RefreshToken.empty()) return;

    bool stale = false;
    int err = m_Context.Call<interactive_auth_is_token_stale_fn>("interactive_auth_is_token_stale",
                                                                 m_RefreshToken.c_str(), &stale);
    if (err == 0 && stale) {
        char token[kTokenSize] = {};
        size_t tokenLength = sizeof(token);
        err = m_Context.Call<interactive_auth_refresh_token_fn>("interactive_auth_refresh_token", m_ClientId.c_str(),
                                                                nullptr, m_RefreshToken.c_str(), token, &tokenLength);
        if (err == 0) m_RefreshToken = LibraryText(token, tokenLength, sizeof(token));
    }
    // A failed check and a failed refresh both end here. If the user has not been asked yet, the
    // stored token is dropped and Start asks; clearing it also keeps later ticks at the
    // empty-token return until the approval arrives. Once m_AuthorisationNeeded is set, a further
    // failure stops the connection instead of asking again.
    if (err) {
        if (m_AuthorisationNeeded) {
            Log(kLogError, "Mixer: Refreshing token error %d", err);
            SetState(kConnectionStopping);
        } else {
            Log(kLogError, "Mixer: token is out of date %d", err);
            m_RefreshToken.clear();
            m_AuthorisationNeeded = true;
            if (!Start()) SetState(kConnectionStopping);
        }
        return;
    }
    if (OpenSession()) SetState(kConnectionJoining);
}

// Each step runs only if the ones before it succeeded, so err holds the first failure. The failure
// path sets the stopping state itself; the caller only handles success.
bool MixerConnection::OpenSession() {
    char authorisation[kTokenSize] = {};
    size_t authorisationLength = sizeof(authorisation);
    interactive_session session = nullptr;
    int err = m_Context.Call<interactive_auth_parse_refresh_token_fn>(
        "interactive_auth_parse_refresh_token", m_RefreshToken.c_str(), authorisation, &authorisationLength);
    if (!err) err = m_Context.Call<interactive_open_session_fn>("interactive_open_session", &session);
    if (!err)
        err = m_Context.Call<interactive_set_input_handler_fn>("interactive_set_input_handler", session,
                                                               &MixerContext::OnInput);
    if (!err)
        err = m_Context.Call<interactive_set_transaction_complete_handler_fn>(
            "interactive_set_transaction_complete_handler", session, &MixerContext::OnTransactionComplete);
    if (!err)
        err = m_Context.Call<interactive_set_state_changed_handler_fn>("interactive_set_state_changed_handler",
                                                                       session, &MixerContext::OnStateChanged);
    // The callbacks find their MixerContext through this pointer, so it is set before the connect
    // call can lead to any of them.
    if (!err)
        err = m_Context.Call<interactive_set_session_context_fn>("interactive_set_session_context", session,
                                                                 static_cast<void*>(&m_Context));
    if (!err) {
        const VekString auth = LibraryText(authorisation, authorisationLength, sizeof(authorisation));
        err = m_Context.Call<interactive_connect_fn>("interactive_connect", session, auth.c_str(),
                                                     m_ProjectVersionId.c_str(), "", false);
    }
    if (err) {
        // The session may have been opened before a later step failed; m_Session does not hold it
        // yet, so OnEnd could not close it.
        if (session) m_Context.Call<interactive_close_session_fn>("interactive_close_session", session);
        Log(kLogError, "Mixer: Opening session error %d", err);
        SetState(kConnectionStopping);
        return false;
    }
    m_Session = session;
    return true;
}

void MixerConnection::TickEstablished() {
    m_Context.Call<interactive_run_fn>("interactive_run", interactive_session(m_Session), 1u);
    Log(kLogInfo, "Mixer connection: estabilished");
    SetState(kConnectionConnected);
    // The owner fetches the token from another thread through PopNewRefreshToken. The slot holds
    // one token, so a newer one replaces one not yet fetched.
    std::lock_guard<std::mutex> lock(m_NewTokenMutex);
    m_NewToken = m_RefreshToken;
    m_HasNewToken = true;
}

void MixerConnection::TickConnected() {
    const interactive_session session = m_Session;
    // Running the library first lets messages its callbacks collect be passed on in this same
    // tick.
    m_Context.Call<interactive_run_fn>("interactive_run", session, 8u);
    // Until the session is ready, outgoing text stays in its queue.
    if (!m_Context.m_Ready) return;
    for (ChatMessage& message : m_Context.m_PendingMessages)
        m_Incoming.PushBackBounded(std::move(message), kMaxIncoming);
    m_Context.m_PendingMessages.clear();
    if (m_Outgoing.Empty()) return;
    // The control's name follows the scene: in scene "default" it is "message_default". Each text
    // overwrites the same property, so after several the last one stays, and one that fails is
    // logged and not retried.
    const VekString control = "message_" + m_Context.GetScene();
    VekString text;
    while (m_Outgoing.PopFront(text)) {
        const int err = m_Context.Call<interactive_control_set_property_string_fn>(
            "interactive_control_set_property_string", session, control.c_str(), "text", text.c_str());
        if (err) Log(kLogWarning, "Mixer connection: failed to show message %d", err);
    }
}

}  // namespace Vek
