/*
 * Carries chat text over TLS, calling OpenSSL through the function table that Tls() returns. The
 * constructor loads the library, connects by TCP, then runs a handshake that checks the peer's
 * certificate and name, all network waits sharing one deadline; if a step fails, the object is
 * left unconnected. Send and Receive work on the session while m_Ssl exists, and a fatal error in
 * either closes it. Calls that may write to the socket run under SigPipeBlock, since OpenSSL's own
 * writes do not suppress the signal.
 */
#include "engine/platform/online/chat_tls_socket.h"

#include "engine/core/root/log.h"
#include "engine/platform/online/tls_library.h"

#include <arpa/inet.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

namespace Vek {

namespace {

// Keeps a write to a closed peer from raising SIGPIPE: the signal is blocked
// in this thread for the call and a SIGPIPE it raised is taken back.
class SigPipeBlock {
public:
    SigPipeBlock() {
        sigemptyset(&m_Set);
        sigaddset(&m_Set, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // Looked up before blocking: a SIGPIPE already pending came from elsewhere, and the
        // destructor must leave it there.
        m_WasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_Set, &m_Old);
    }
    ~SigPipeBlock() {
        if (!m_WasPending) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                const timespec zero{};
                // Takes the signal back with a zero time-out, so it cannot block. It has to happen
                // before the old mask returns, or the signal would be delivered at that moment.
                sigtimedwait(&m_Set, nullptr, &zero);
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_Old, nullptr);
    }

private:
    sigset_t m_Set, m_Old;
    bool m_WasPending = false;
};

VekString LastTlsError() {
    const unsigned long code = Tls().m_ERR_get_error();
    // The queue is empty when the failure came from outside the library, such as a time-out or a
    // dropped connection.
    if (!code) return "no further details";
    char text[256];
    Tls().m_ERR_error_string_n(code, text, sizeof(text));
    return text;
}

bool IsAddress(const VekString& host) {
    // Sized for IPv6, the larger of the two forms; the parsed bytes are not used.
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

}  // namespace

TLSSocket::TLSSocket(const VekString& host, u16 port, bool blocking, const VekString& trustFile,
                     const std::atomic<s32>* cancel) {
    // Without the library the handle stays -1 and m_Ssl null, so Send returns -1 and Receive an
    // empty text.
    if (!OpenTlsLibrary()) return;
    const s64 deadline = SocketIo::NowMs() + SocketIo::kConnectTimeoutMs;
    m_Handle = SocketIo::ConnectTcp(host, port, deadline, cancel);
    if (m_Handle < 0) return;
    // Handshake leaves the handle non-blocking, so the mode the caller asked for is set
    // afterwards.
    if (!Handshake(host, trustFile, deadline, cancel) || !SocketIo::SetNonBlocking(m_Handle, !blocking)) Close();
}

TLSSocket::~TLSSocket() {
    Close();
    // Freed here and not in Close, so the context outlasts the session. It is null if the
    // handshake was never reached.
    if (m_Context) Tls().m_SSL_CTX_free(m_Context);
}

bool TLSSocket::Handshake(const VekString& host, const VekString& trustFile, s64 deadlineMs,
                          const std::atomic<s32>* cancel) {
    // The error queue belongs to the thread; old entries would otherwise show up in the messages
    // below.
    Tls().m_ERR_clear_error();
    m_Context = Tls().m_SSL_CTX_new(Tls().m_TLS_client_method());
    if (!m_Context) return LogFailure(kLogError, "Vek::TLSSocket -> SSL_CTX_new failed: %s", LastTlsError().c_str());
    Tls().m_SSL_CTX_ctrl(m_Context, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr);
    // Makes the handshake itself fail when the certificate chain does not verify.
    Tls().m_SSL_CTX_set_verify(m_Context, SSL_VERIFY_PEER, nullptr);
    // The system's certificates are loaded first, and trustFile adds to them rather than replacing
    // them.
    Tls().m_SSL_CTX_set_default_verify_paths(m_Context);
    if (!trustFile.empty() && Tls().m_SSL_CTX_load_verify_locations(m_Context, trustFile.c_str(), nullptr) != 1)
        return LogFailure(kLogError, "Vek::TLSSocket -> cannot load the certificates of %s: %s", trustFile.c_str(),
                          LastTlsError().c_str());
    m_Ssl = Tls().m_SSL_new(m_Context);
    if (!m_Ssl || Tls().m_SSL_set_fd(m_Ssl, m_Handle) != 1)
        return LogFailure(kLogError, "Vek::TLSSocket -> SSL_new failed: %s", LastTlsError().c_str());
    // The certificate has to name the host (or carry the address) we asked for.
    bool named;
    // An address is matched against the certificate's address entries. A name is also sent as the
    // server name (SNI), which cannot carry an address, so that a server with several hosts picks
    // the right certificate.
    if (IsAddress(host)) {
        named = Tls().m_X509_VERIFY_PARAM_set1_ip_asc(Tls().m_SSL_get0_param(m_Ssl), host.c_str()) == 1;
    } else {
        named = Tls().m_SSL_ctrl(m_Ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                                 const_cast<char*>(host.c_str())) == 1 &&
                Tls().m_SSL_set1_host(m_Ssl, host.c_str()) == 1;
    }
    if (!named) return LogFailure(kLogError, "Vek::TLSSocket -> cannot check the certificate for %s", host.c_str());

    SigPipeBlock guard;
    // Non-blocking, so that SSL_connect returns whenever it would wait and the deadline and cancel
    // flag apply between its steps.
    if (!SocketIo::SetNonBlocking(m_Handle))
        return LogFailure(kLogError, "Vek::TLSSocket -> TLS handshake with %s failed: %s", host.c_str(),
                          std::strerror(errno));
    for (;;) {
        const int rc = Tls().m_SSL_connect(m_Ssl);
        if (rc == 1) return true;
        // Has to follow the failed call directly on the same thread, as it looks at the error
        // queue too.
        const int err = Tls().m_SSL_get_error(m_Ssl, rc);
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) break;
        // The handshake goes both ways, so the wait is for whichever direction the library asks
        // for.
        if (!SocketIo::WaitUntil(m_Handle, err == SSL_ERROR_WANT_WRITE, deadlineMs, cancel))
            return LogFailure(kLogError, "Vek::TLSSocket -> TLS handshake with %s failed: %s", host.c_str(),
                              cancel && *cancel ? "stopped" : "timed out");
    }
    // Adds the certificate problem, if there is one, to the library's general error; otherwise the
    // suffix is empty.
    const long verify = Tls().m_SSL_get_verify_result(m_Ssl);
    const VekString reason =
        verify == X509_V_OK ? VekString() : VekString(" (") + Tls().m_X509_verify_cert_error_string(verify) + ")";
    return LogFailure(kLogError, "Vek::TLSSocket -> TLS handshake with %s failed: %s%s", host.c_str(),
                      LastTlsError().c_str(), reason.c_str());
}

void TLSSocket::Close() {
    if (m_Ssl) {
        SigPipeBlock guard;
        Tls().m_ERR_clear_error();
        // No close notice after a failed handshake or a fatal error.
        if (Tls().m_SSL_is_init_finished(m_Ssl) && !(Tls().m_SSL_get_shutdown(m_Ssl) & SSL_RECEIVED_SHUTDOWN))
            Tls().m_SSL_shutdown(m_Ssl);
        // Frees the session but not the descriptor, which SSL_set_fd leaves with its owner, hence
        // the separate close below.
        Tls().m_SSL_free(m_Ssl);
        m_Ssl = nullptr;
    }
    if (m_Handle >= 0) ::close(m_Handle);
    m_Handle = -1;
}

s32 TLSSocket::Send(const VekString& text) {
    if (!m_Ssl) return -1;
    SigPipeBlock guard;
    size_t sent = 0;
    while (sent < text.size()) {
        Tls().m_ERR_clear_error();
        // After a "want" result, OpenSSL expects the same data again. sent has not moved, so the
        // next pass repeats the identical call.
        const int n = Tls().m_SSL_write(m_Ssl, text.data() + sent, int(text.size() - sent));
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        const int err = Tls().m_SSL_get_error(m_Ssl, n);
        // A write can also need incoming data first, for instance protocol messages from the peer,
        // so both directions are handled.
        if ((err == SSL_ERROR_WANT_WRITE || err == SSL_ERROR_WANT_READ) &&
            SocketIo::Wait(m_Handle, err == SSL_ERROR_WANT_WRITE, SocketIo::kSendWaitMs))
            continue;
        Close();
        return -1;
    }
    return s32(sent);
}

VekString TLSSocket::Receive() {
    if (!m_Ssl) return VekString();
    // Needed for reading too, because SSL_read may send protocol messages of its own.
    SigPipeBlock guard;
    Tls().m_ERR_clear_error();
    const int n = Tls().m_SSL_read(m_Ssl, m_Buffer, int(kReceiveSize));
    if (n > 0) {
        // m_Buffer must hold one byte beyond kReceiveSize for this terminator.
        m_Buffer[n] = 0;
        return VekString(m_Buffer);
    }
    const int err = Tls().m_SSL_get_error(m_Ssl, n);
    // A "want" result means no complete data yet, and the session stays open. Anything else,
    // including the peer's orderly close, ends it.
    if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) Close();
    return VekString();
}

Socket* TLSSocketFactory::Create(const VekString& host, u16 port, bool blocking) {
    // Returned even if the connection failed, so the caller has to ask IsConnected.
    return new TLSSocket(host, port, blocking, m_TrustFile, m_Cancel);
}

}  // namespace Vek
