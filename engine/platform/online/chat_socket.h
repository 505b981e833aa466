#pragma once
// Stream sockets of the chat connections.

#include "engine/core/types.h"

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
    TCPSocket(const VekString& host, u16 port, bool blocking);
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
    Socket* Create(const VekString& host, u16 port, bool blocking) override;
};

// Helpers shared by the socket kinds.
namespace SocketIo {

constexpr s32 kSendWaitMs = 5000;

// A blocking, connected TCP socket for the first address of host and port; -1
// (logged) when resolving or connecting fails.
int ConnectTcp(const VekString& host, u16 port);
bool SetNonBlocking(int handle);
// Waits until the socket can be written (or read); false on time-out or error.
bool Wait(int handle, bool forWriting, s32 timeoutMs);

}  // namespace SocketIo

}  // namespace Vek
