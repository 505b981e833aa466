#pragma once
// The common base of the chat connections: one connection attempt per run of
// its worker thread, a state the owner polls and an observer told about every
// state change on the main thread.

#include "engine/core/object/object.h"
#include "engine/core/root/thread.h"
#include "engine/platform/online/chat_locked_queue.h"
#include "engine/platform/online/online_event_pump.h"

#include <atomic>

namespace Vek {

// Sent to the observer of a connection: m_Param is the new state.
extern const EventKind kConnectionStateChangedEvent;

enum ConnectionState : s32 {
    kConnectionIdle = 0,
    kConnectionConnecting = 1,
    kConnectionJoining = 2,
    kConnectionConnected = 3,
    kConnectionStopping = 4,
};

struct ChatMessage {
    VekString m_Sender;
    VekString m_Text;
    u8 m_Subscriber = 0;
};

class NetworkConnection : public Thread, public IMainThreadEventSource {
public:
    // Nanoseconds of a steady clock.
    typedef s64 (*ClockFn)();

    // Received messages kept until the owner reads them; a flood beyond is dropped.
    static constexpr size_t kMaxIncoming = 256;

    // Main thread: the connection delivers its state changes through the pump.
    NetworkConnection();
    ~NetworkConnection() override;

    // Starts an attempt on the worker thread; only while idle.
    void Connect();
    // Asks the worker to end the attempt; Join waits for it.
    void RequestStop() { m_StopRequest = 1; }
    // Main thread.
    void SetObserver(Object* observer);
    s32 GetState() const { return m_State; }
    // Stores the state and its time; the observer hears of it on the main thread.
    void SetState(s32 state);
    // Time since the last state change, by the connection's clock.
    s64 NanosecondsInState() const { return m_Clock() - m_StateTime; }
    void SetClock(ClockFn clock) { m_Clock = clock; }

    virtual VekString GetServiceName() const = 0;
    // Queues a text for the chat; any thread.
    virtual void Say(const VekString& text) = 0;
    virtual bool HasMessage() = 0;
    // The oldest received message, or an empty one.
    virtual ChatMessage PopMessage() = 0;
    virtual void SetScene(const VekString& scene) {}
    virtual void SetCommandEnabled(const VekString& command, bool enabled) {}
    virtual bool HasConnectFailed() const { return false; }
    // Worker thread: open the connection; false ends the attempt.
    virtual bool Start() = 0;
    // Worker thread: close what Start opened.
    virtual void OnEnd() = 0;
    // Worker thread: one pass of the connection's work, pausing briefly.
    virtual void Tick() = 0;

    // Main thread: tells the observer of the state changes since the last call.
    void DispatchEvents() override;

    static s64 SteadyClockNanoseconds();

protected:
    void Run() override;
    // Ends a running attempt and waits for the worker; subclasses call it
    // first in their destructors, while their members still exist. An
    // attempt still opening its connection gives up at once (its sockets
    // watch the stop request).
    void Shutdown();
    const std::atomic<s32>& GetStopRequest() const { return m_StopRequest; }

private:
    std::atomic<s32> m_State{kConnectionIdle};
    std::atomic<s64> m_StateTime{0};
    std::atomic<s32> m_StopRequest{0};
    ClockFn m_Clock = &SteadyClockNanoseconds;
    LockedQueue<s32> m_StateChanges;
    WeakPtr<Object> m_Observer;
};

}  // namespace Vek
