/*
 * Runs a chat connection's life cycle on a worker thread: Run opens the connection, ticks until it
 * is stopping, closes it and returns to idle. Connect and Shutdown steer it from the owner's side
 * through the atomic state and stop request. Each state change is also queued, and DispatchEvents
 * hands the queue to the observer on the main thread.
 */
#include "engine/platform/online/chat_network_connection.h"

#include "engine/core/root/root.h"
#include "engine/core/root/root_hooks.h"

#include <chrono>

namespace Vek {

const EventKind kConnectionStateChangedEvent{"ConnectionStateChanged"};

NetworkConnection::NetworkConnection() {
    m_StateTime = m_Clock();
    OnlineEventPump::Add(this);
}

// State changes still queued are dropped: the owner is destroying the connection.
NetworkConnection::~NetworkConnection() {
    Shutdown();
    OnlineEventPump::Remove(this);
}

s64 NetworkConnection::SteadyClockNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void NetworkConnection::Shutdown() {
    // Also a thread that has not yet set its first state must not begin an attempt.
    if (m_Running) m_StopRequest = 1;
    if (m_State != kConnectionIdle) {
        // Set before the state: should the worker overwrite the state meanwhile, its next pass
        // still finds the request.
        m_StopRequest = 1;
        SetState(kConnectionStopping);
    }
    Join();
}

void NetworkConnection::Connect() {
    if (m_State != kConnectionIdle) {
        Root::Get()->Log(kLogError, "Network connection: cannot connect - already connected");
        return;
    }
    // A request left from the last attempt would end the new one on its first pass.
    m_StopRequest = 0;
    // The thread's start, not the service's.
    if (!m_Running) Thread::Start();
}

void NetworkConnection::SetObserver(Object* observer) {
    m_Observer = observer;
}

void NetworkConnection::SetState(s32 state) {
    m_State = state;
    m_StateTime = m_Clock();
    m_StateChanges.PushBack(state);
}

void NetworkConnection::DispatchEvents() {
    s32 state;
    while (m_StateChanges.PopFront(state)) {
        Object* observer = m_Observer.Get();
        // Changes are taken off the queue even without an observer, so one set later does not hear
        // old news.
        if (!observer) continue;
        Event event(kConnectionStateChangedEvent, state);
        observer->OnEvent(event);
    }
}

void NetworkConnection::Run() {
    CallThreadCrashHook();
    SetState(kConnectionConnecting);
    // A failed Start still leads to OnEnd, which must therefore cope with a half-opened
    // connection.
    if (!Start()) SetState(kConnectionStopping);
    while (m_State != kConnectionStopping) {
        if (m_StopRequest) {
            SetState(kConnectionStopping);
            Root::Get()->Log(kLogInfo, "Network connection: killed by user");
            break;
        }
        Tick();
    }
    OnEnd();
    // Comes after OnEnd, because Connect accepts a new attempt once the state is idle.
    SetState(kConnectionIdle);
}

}  // namespace Vek
