#pragma once
// A TCP connection secured with TLS; the server's certificate must be valid
// for the host name (or address) asked for.

#include "engine/platform/online/chat_socket.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace Vek {

class TLSSocket : public Socket {
public:
    // trustFile: extra certificates (PEM) trusted besides the system's; may be
    // empty. Connect and handshake together end after
    // SocketIo::kConnectTimeoutMs, or as soon as *cancel (when given) is set.
    TLSSocket(const VekString& host, u16 port, bool blocking, const VekString& trustFile,
              const std::atomic<s32>* cancel = nullptr);
    ~TLSSocket() override;

    s32 Send(const VekString& text) override;
    VekString Receive() override;
    bool IsConnected() const override { return m_Ssl != nullptr; }

    static constexpr size_t kReceiveSize = 4096;

private:
    bool Handshake(const VekString& host, const VekString& trustFile, s64 deadlineMs, const std::atomic<s32>* cancel);
    void Close();

    int m_Handle = -1;
    SSL_CTX* m_Context = nullptr;
    SSL* m_Ssl = nullptr;
    char m_Buffer[kReceiveSize + 1] = {};
};

class TLSSocketFactory : public SocketFactory {
public:
    explicit TLSSocketFactory(const VekString& trustFile = VekString(), const std::atomic<s32>* cancel = nullptr)
        : m_TrustFile(trustFile), m_Cancel(cancel) {}
    Socket* Create(const VekString& host, u16 port, bool blocking) override;

private:
    VekString m_TrustFile;
    const std::atomic<s32>* m_Cancel;
};

}  // namespace Vek
