/*
 * Opens TCP connections within a deadline and sends and receives text over them. ConnectTcp
 * resolves the host and tries its addresses one by one through non-blocking connects, so that a
 * deadline or a cancel flag can cut the wait short; the handle it returns is blocking again.
 * TCPSocket wraps that handle, and -1 means not connected: a failed connect, a fatal error or the
 * peer's close all end there. The waiting helpers also serve the TLS socket.
 */
#include "engine/platform/online/chat_socket.h"

#include "engine/core/root/log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vek {

namespace SocketIo {

namespace {

// Longest single poll in WaitUntil, and so about the longest delay before a cancel is noticed.
constexpr s32 kCancelCheckMs = 50;

// One non-blocking connect; the handle, blocking again, or -1 with errno set.
int ConnectAddress(const addrinfo* a, s64 deadlineMs, const std::atomic<s32>* cancel) {
    int handle = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (handle < 0) return -1;
    int error = 0;
    if (::connect(handle, a->ai_addr, a->ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            // Assumed until the wait says otherwise; a cancel replaces it below.
            error = ETIMEDOUT;
            if (WaitUntil(handle, true, deadlineMs, cancel)) {
                // Being writable just means that the attempt has ended. SO_ERROR tells how, and
                // leaves 0 in error on success.
                socklen_t len = sizeof(error);
                if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
            } else if (cancel && *cancel) {
                error = ECANCELED;
            }
        }
    }
    if (error == 0 && !SetNonBlocking(handle, false)) error = errno;
    if (error != 0) {
        ::close(handle);
        // close may change errno, so the saved cause is put back for ConnectTcp to log.
        errno = error;
        return -1;
    }
    return handle;
}

}  // namespace

s64 NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int ConnectTcp(const VekString& host, u16 port, s64 deadlineMs, const std::atomic<s32>* cancel) {
    addrinfo hints{};
    // Accepts IPv4 and IPv6 addresses alike.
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
    int handle = -1;
    int error = ETIMEDOUT;
    // All addresses share one deadline: if the first is refused after 20 ms of 5000, the next has
    // 4980 ms left.
    for (const addrinfo* a = result; a; a = a->ai_next) {
        handle = ConnectAddress(a, deadlineMs, cancel);
        if (handle >= 0) break;
        error = errno;
        if (NowMs() >= deadlineMs || (cancel && *cancel)) break;
    }
    freeaddrinfo(result);
    if (handle < 0)
        Log(kLogWarning, "Vek::TCPSocket -> cannot connect to %s:%u: %s", host.c_str(), unsigned(port),
            std::strerror(error));
    return handle;
}

bool SetNonBlocking(int handle, bool nonBlocking) {
    const int flags = fcntl(handle, F_GETFL, 0);
    // The other status flags are read first and kept.
    return flags >= 0 && fcntl(handle, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

bool Wait(int handle, bool forWriting, s32 timeoutMs) {
    pollfd p{handle, short(forWriting ? POLLOUT : POLLIN), 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    // Unlike in WaitUntil, an error or hang-up without the wanted event counts as false.
    return rc > 0 && (p.revents & (forWriting ? POLLOUT : POLLIN));
}

bool WaitUntil(int handle, bool forWriting, s64 deadlineMs, const std::atomic<s32>* cancel) {
    pollfd p{handle, short(forWriting ? POLLOUT : POLLIN), 0};
    for (;;) {
        // Held at 0 because a negative time-out would make poll wait forever. A passed deadline
        // thus still gets one check without waiting. With 120 ms left the polls last 50, 50 and 20
        // ms, then 0.
        const s64 left = std::max<s64>(deadlineMs - NowMs(), 0);
        const int rc = ::poll(&p, 1, int(std::min<s64>(left, kCancelCheckMs)));
        // An interrupted poll is no failure; it goes on to the deadline and cancel checks.
        if (rc < 0 && errno != EINTR) return false;
        // An error or hang-up counts as ready: the caller finds out which.
        if (rc > 0) return true;
        if (left == 0 || (cancel && *cancel)) return false;
    }
}

}  // namespace SocketIo

TCPSocket::TCPSocket(const VekString& host, u16 port, bool blocking, const std::atomic<s32>* cancel) {
    m_Handle = SocketIo::ConnectTcp(host, port, SocketIo::NowMs() + SocketIo::kConnectTimeoutMs, cancel);
    // A socket that cannot be put into the requested mode is closed, so IsConnected reports false.
    if (m_Handle >= 0 && !blocking && !SocketIo::SetNonBlocking(m_Handle)) Close();
}

TCPSocket::~TCPSocket() {
    Close();
}

void TCPSocket::Close() {
    if (m_Handle >= 0) ::close(m_Handle);
    // Makes a second Close harmless; the system may have given the old number to another file by
    // then.
    m_Handle = -1;
}

s32 TCPSocket::Send(const VekString& text) {
    if (m_Handle < 0) return -1;
    size_t sent = 0;
    while (sent < text.size()) {
        // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE. The call may also
        // take part of the text: if 6 of 10 bytes go out, the next pass sends 4 from offset 6.
        const ssize_t n = ::send(m_Handle, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full send buffer on a non-blocking socket is waited out, with a fresh kSendWaitMs for
        // each stall.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            SocketIo::Wait(m_Handle, true, SocketIo::kSendWaitMs))
            continue;
        // Part of the text may already be out, so the connection is given up rather than left in
        // mid-message.
        Close();
        return -1;
    }
    return s32(sent);
}

VekString TCPSocket::Receive() {
    if (m_Handle < 0) return VekString();
    const ssize_t n = ::recv(m_Handle, m_Buffer, kReceiveSize, 0);
    if (n < 0) {
        // These three codes mean nothing to read for now, and the socket stays open.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Close();
        return VekString();
    }
    // 0 bytes: the peer has closed the connection.
    if (n == 0) {
        Close();
        return VekString();
    }
    // The buffer has one byte more than kReceiveSize, so a full read of 4096 bytes still has room
    // for the terminator.
    m_Buffer[n] = 0;
    return VekString(m_Buffer);
}

Socket* TCPSocketFactory::Create(const VekString& host, u16 port, bool blocking) {
    // The object is returned even when the connect failed. The cancel flag is used during
    // construction and not kept by the socket.
    return new TCPSocket(host, port, blocking, m_Cancel);
}

}  // namespace Vek
