#pragma once
// Stream sockets of the chat connections.

#include "engine/core/types.h"

#include <atomic>

namespace Vek {

class Socket {
public:
    virtual ~Socket() = default;
    // Sends the whole text; the number of bytes sent, or -1 (the socket closes).
    virtual s32 Send(const VekString& text) = 0;
    // What has arrived (up to 4096 bytes); empty when nothing is waiting.
    virtual VekString Receive() = 0;
    virtual bool IsConnected() const = 0;
};

class SocketFactory {
public:
    virtual ~SocketFactory() = default;
    // A new socket, connected unless IsConnected says otherwise.
    virtual Socket* Create(const VekString& host, u16 port, bool blocking) = 0;
};

// A plain TCP connection.
class TCPSocket : public Socket {
public:
    // The connect gives up after SocketIo::kConnectTimeoutMs, or as soon as
    // *cancel (when given) is set.
    TCPSocket(const VekString& host, u16 port, bool blocking, const std::atomic<s32>* cancel = nullptr);
    ~TCPSocket() override;

    s32 Send(const VekString& text) override;
    VekString Receive() override;
    bool IsConnected() const override { return m_Handle >= 0; }

    static constexpr size_t kReceiveSize = 4096;

private:
    void Close();

    int m_Handle = -1;
    char m_Buffer[kReceiveSize + 1] = {};
};

class TCPSocketFactory : public SocketFactory {
public:
    // Connects made by the factory end early once *cancel is set.
    explicit TCPSocketFactory(const std::atomic<s32>* cancel = nullptr) : m_Cancel(cancel) {}
    Socket* Create(const VekString& host, u16 port, bool blocking) override;

private:
    const std::atomic<s32>* m_Cancel;
};

// Helpers shared by the socket kinds.
namespace SocketIo {

constexpr s32 kSendWaitMs = 5000;
// The longest a connection (with its TLS handshake) takes to open.
constexpr s32 kConnectTimeoutMs = 5000;

// Milliseconds of a steady clock.
s64 NowMs();
// A blocking, connected TCP socket to host and port, trying its addresses in
// turn until deadlineMs (NowMs) or until *cancel is set; -1 (logged) when
// resolving or connecting fails. The name lookup itself is not bounded.
int ConnectTcp(const VekString& host, u16 port, s64 deadlineMs, const std::atomic<s32>* cancel = nullptr);
bool SetNonBlocking(int handle, bool nonBlocking = true);
// Waits until the socket can be written (or read); false on time-out or error.
bool Wait(int handle, bool forWriting, s32 timeoutMs);
// The same until deadlineMs, in short waits that end once *cancel is set.
bool WaitUntil(int handle, bool forWriting, s64 deadlineMs, const std::atomic<s32>* cancel);

}  // namespace SocketIo

}  // namespace Vek
