#pragma once
// Plain TCP servers on 127.0.0.1 for the tests of the online services.

#include "engine/core/object/object.h"
#include "engine/platform/online/chat_network_connection.h"

#include <functional>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace VekTest {

// A listening socket on 127.0.0.1 with a port chosen by the system.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 8);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    unsigned short Port() const { return m_Port; }
    // An accepted connection, or -1 when none came within the time.
    int Accept(int timeoutMs = 5000);
    void Close();

private:
    int m_Handle = -1;
    unsigned short m_Port = 0;
};

// A port whose connects hang, like those to a host that never answers: its
// listener's queue is full, so the system drops further connection requests.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;
    unsigned short Port() const { return m_Listener.Port(); }

private:
    LoopbackListener m_Listener{0};
    std::vector<int> m_Fillers;
};

// One accepted connection, closed with the object.
class LoopbackPeer {
public:
    explicit LoopbackPeer(int handle) : m_Handle(handle) {}
    ~LoopbackPeer() { Close(); }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    bool IsOpen() const { return m_Handle >= 0; }
    // Whether bytes wait to be read (within the time).
    bool HasData(int timeoutMs = 0);
    bool Send(const std::string& bytes);
    // Reads until the text read so far holds `until` (or the peer closes or
    // the time runs out); returns the text up to and including it and keeps the rest.
    std::string ReadUntil(const std::string& until, int timeoutMs = 5000);
    // Reads exactly n bytes (fewer when the time runs out).
    std::string ReadBytes(size_t n, int timeoutMs = 5000);
    // One line without its "\r\n".
    std::string ReadLine(int timeoutMs = 5000);
    void Close();

private:
    bool Fill(int timeoutMs);
    int m_Handle = -1;
    std::string m_Pending;
};

// Answers HTTP requests one after the other on its own thread, each with the
// given status, and keeps what it received.
class HttpLoopbackServer {
public:
    HttpLoopbackServer(int requests, int status = 200);
    ~HttpLoopbackServer();
    unsigned short Port() const { return m_Listener.Port(); }
    std::string Url(const std::string& path) const;
    // Waits for the thread; then the requests (headers and body) are complete.
    std::vector<std::string> Requests();

private:
    LoopbackListener m_Listener;
    std::thread m_Thread;
    std::vector<std::string> m_Requests;
};

// An observer that records the events it gets and the thread they came on.
class EventRecorder : public Vek::Object {
public:
    struct Record {
        const Vek::EventKind* m_Kind;
        int m_Param;
        std::thread::id m_Thread;
    };
    bool OnEvent(Vek::Event& event) override;
    std::vector<int> Params() const;

    std::vector<Record> m_Records;
    static inline int s_Alive = 0;
    EventRecorder() { ++s_Alive; }
    ~EventRecorder() override { --s_Alive; }
};

// Runs one frame of the root (what delivers worker results to the main thread).
void PumpMainThread();

// Ticks the connection on this thread until the condition holds; false when
// it still does not after maxTicks ticks.
bool TickUntil(Vek::NetworkConnection& connection, const std::function<bool()>& condition, int maxTicks = 100);

}  // namespace VekTest
