#include "engine/platform/online/chat_socket.h"

#include "engine/core/root/log.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vek {

namespace SocketIo {

int ConnectTcp(const VekString& host, u16 port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* result = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
    if (rc != 0 || !result) {
        Log(kLogWarning, "Vek::TCPSocket -> cannot resolve %s: %s", host.c_str(), gai_strerror(rc));
        return -1;
    }
    int handle = ::socket(result->ai_family, result->ai_socktype | SOCK_CLOEXEC, result->ai_protocol);
    if (handle < 0) {
        Log(kLogWarning, "Vek::TCPSocket -> cannot create a socket: %s", std::strerror(errno));
    } else if (::connect(handle, result->ai_addr, result->ai_addrlen) != 0) {
        Log(kLogWarning, "Vek::TCPSocket -> cannot connect to %s:%u: %s", host.c_str(), unsigned(port),
            std::strerror(errno));
        ::close(handle);
        handle = -1;
    }
    freeaddrinfo(result);
    return handle;
}

bool SetNonBlocking(int handle) {
    const int flags = fcntl(handle, F_GETFL, 0);
    return flags >= 0 && fcntl(handle, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool Wait(int handle, bool forWriting, s32 timeoutMs) {
    pollfd p{handle, short(forWriting ? POLLOUT : POLLIN), 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & (forWriting ? POLLOUT : POLLIN));
}

}  // namespace SocketIo

TCPSocket::TCPSocket(const VekString& host, u16 port, bool blocking) {
    m_Handle = SocketIo::ConnectTcp(host, port);
    if (m_Handle >= 0 && !blocking && !SocketIo::SetNonBlocking(m_Handle)) Close();
}

TCPSocket::~TCPSocket() {
    Close();
}

void TCPSocket::Close() {
    if (m_Handle >= 0) ::close(m_Handle);
    m_Handle = -1;
}

s32 TCPSocket::Send(const VekString& text) {
    if (m_Handle < 0) return -1;
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(m_Handle, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            SocketIo::Wait(m_Handle, true, SocketIo::kSendWaitMs))
            continue;
        Close();
        return -1;
    }
    return s32(sent);
}

VekString TCPSocket::Receive() {
    if (m_Handle < 0) return VekString();
    const ssize_t n = ::recv(m_Handle, m_Buffer, kReceiveSize, 0);
    if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Close();
        return VekString();
    }
    // 0 bytes: the peer has closed the connection.
    if (n == 0) {
        Close();
        return VekString();
    }
    m_Buffer[n] = 0;
    return VekString(m_Buffer);
}

Socket* TCPSocketFactory::Create(const VekString& host, u16 port, bool blocking) {
    return new TCPSocket(host, port, blocking);
}

}  // namespace Vek
