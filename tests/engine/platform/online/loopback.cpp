#include "tests/engine/platform/online/loopback.h"

#include "engine/core/root/root.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace VekTest {

namespace {

bool WaitReadable(int handle, int timeoutMs) {
    pollfd p{handle, POLLIN, 0};
    int rc;
    do {
        // A signal can interrupt poll without anything having happened, so EINTR is not taken for
        // a failure. A closed connection also makes poll return above 0; the recv that follows
        // tells the difference.
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
}

// Zero or negative once the deadline has passed. Callers must check for that before they wait, as
// poll takes a negative time-out as endless.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = deadline - std::chrono::steady_clock::now();
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
}

}  // namespace

LoopbackListener::LoopbackListener(int backlog) {
    m_Handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname reads the choice back.
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    if (m_Handle < 0 || ::bind(m_Handle, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(m_Handle, backlog) != 0 || ::getsockname(m_Handle, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // A failure at any step leaves the handle at -1 and the port at 0, and Accept then returns
        // -1.
        Close();
        return;
    }
    m_Port = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener() {
    Close();
}

void LoopbackListener::Close() {
    if (m_Handle >= 0) ::close(m_Handle);
    // Marks the handle as closed, so that the destructor does not close it a second time.
    m_Handle = -1;
}

int LoopbackListener::Accept(int timeoutMs) {
    // The returned handle belongs to the caller. A -1 may go straight into a LoopbackPeer, which
    // then reports that it is not open.
    if (m_Handle < 0 || !WaitReadable(m_Handle, timeoutMs)) return -1;
    return ::accept4(m_Handle, nullptr, nullptr, SOCK_CLOEXEC);
}

UnansweredPort::UnansweredPort() {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(Port());
    // Connects fill the queue until one is left waiting.
    for (int i = 0; i < 8; ++i) {
        const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (c < 0) break;
        // Kept open until the destructor, since a closed filler could no longer hold its place in
        // the queue.
        m_Fillers.push_back(c);
        ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        pollfd p{c, POLLOUT, 0};
        // A connect that succeeds or fails makes the socket writable. No event within 200 ms means
        // it is still pending, so the queue is full.
        if (::poll(&p, 1, 200) == 0) break;
    }
}

UnansweredPort::~UnansweredPort() {
    for (int c : m_Fillers) ::close(c);
}

bool LoopbackPeer::Send(const std::string& bytes) {
    size_t sent = 0;
    while (m_Handle >= 0 && sent < bytes.size()) {
        // send may take just a part, so the loop goes on from `sent`. MSG_NOSIGNAL turns a write
        // to a closed connection into an error instead of a SIGPIPE that would end the test
        // process.
        const ssize_t n = ::send(m_Handle, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return sent == bytes.size();
}

bool LoopbackPeer::HasData(int timeoutMs) {
    // Bytes already moved to m_Pending are no longer in the socket, where poll could see them.
    return !m_Pending.empty() || (m_Handle >= 0 && WaitReadable(m_Handle, timeoutMs));
}

bool LoopbackPeer::Fill(int timeoutMs) {
    if (m_Handle < 0 || !WaitReadable(m_Handle, timeoutMs)) return false;
    char buffer[4096];
    const ssize_t n = ::recv(m_Handle, buffer, sizeof(buffer), 0);
    // 0 means that the peer has closed; it ends the read like an error does.
    if (n <= 0) return false;
    m_Pending.append(buffer, size_t(n));
    return true;
}

std::string LoopbackPeer::ReadUntil(const std::string& until, int timeoutMs) {
    // One deadline covers all the reads, so a peer that sends byte by byte cannot stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t pos;
    while ((pos = m_Pending.find(until)) == std::string::npos) {
        const int left = MillisecondsUntil(deadline);
        if (left <= 0 || !Fill(left)) {
            std::string all;
            // On time-out or close the caller gets all that came and the buffer is emptied; the
            // missing end mark tells it.
            all.swap(m_Pending);
            return all;
        }
    }
    // With "a\r\nb" pending and "\r\n" sought, pos is 1: "a\r\n" is returned and "b" stays.
    std::string out = m_Pending.substr(0, pos + until.size());
    m_Pending.erase(0, pos + until.size());
    return out;
}

std::string LoopbackPeer::ReadBytes(size_t n, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_Pending.size() < n) {
        const int left = MillisecondsUntil(deadline);
        if (left <= 0 || !Fill(left)) break;
    }
    std::string out = m_Pending.substr(0, n);
    m_Pending.erase(0, out.size());
    return out;
}

std::string LoopbackPeer::ReadLine(int timeoutMs) {
    std::string line = ReadUntil("\r\n", timeoutMs);
    // An incomplete line has no "\r\n" and is returned as it is.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
    return line;
}

void LoopbackPeer::Close() {
    if (m_Handle >= 0) ::close(m_Handle);
    m_Handle = -1;
}

HttpLoopbackServer::HttpLoopbackServer(int requests, int status) {
    // Started in the constructor body, when the listener already listens; a client may connect
    // before the thread reaches Accept.
    m_Thread = std::thread([this, requests, status] {
        for (int i = 0; i < requests; ++i) {
            LoopbackPeer peer(m_Listener.Accept());
            // When no connection comes in time the thread ends, so joining it does not hang if
            // fewer requests are sent than announced.
            if (!peer.IsOpen()) return;
            std::string request = peer.ReadUntil("\r\n\r\n");
            size_t length = 0;
            const size_t at = request.find("Content-Length: ");
            // 16 is the length of "Content-Length: ". Without that header the length stays 0 and
            // no body is read.
            if (at != std::string::npos) length = std::strtoul(request.c_str() + at + 16, nullptr, 10);
            request += peer.ReadBytes(length);
            m_Requests.push_back(request);
            peer.Send("HTTP/1.1 " + std::to_string(status) +
                      " Whatever\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        }
    });
}

HttpLoopbackServer::~HttpLoopbackServer() {
    // Destroying a joinable std::thread ends the process, and the thread uses the members of this
    // object.
    if (m_Thread.joinable()) m_Thread.join();
}

std::string HttpLoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

std::vector<std::string> HttpLoopbackServer::Requests() {
    // After the join no other thread touches m_Requests, so it needs no lock. A second call skips
    // the join.
    if (m_Thread.joinable()) m_Thread.join();
    return m_Requests;
}

bool EventRecorder::OnEvent(Vek::Event& event) {
    m_Records.push_back(Record{event.m_Kind, event.m_Param, std::this_thread::get_id()});
    return true;
}

std::vector<int> EventRecorder::Params() const {
    std::vector<int> out;
    for (const Record& r : m_Records) out.push_back(r.m_Param);
    return out;
}

void PumpMainThread() {
    Vek::Root::Get()->Update(0.016f);
}

bool TickUntil(Vek::NetworkConnection& connection, const std::function<bool()>& condition, int maxTicks) {
    // The condition is tested before each tick, so one that already holds costs no tick.
    for (int i = 0; i < maxTicks && !condition(); ++i) connection.Tick();
    return condition();
}

}  // namespace VekTest
