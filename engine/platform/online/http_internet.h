#pragma once
// HTTP and HTTPS form posts, one worker thread per request.

#include "engine/core/object/event.h"
#include "engine/core/root/singleton.h"
#include "engine/platform/online/http_connection_handle.h"
#include "engine/platform/online/online_event_pump.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <vector>

namespace Vek {

// Sent to the observer of a request: m_Param is the HTTP status code (0 when
// no answer came).
extern const EventKind kRequestFinishedEvent;

class Internet : public Singleton<Internet>, public IMainThreadEventSource {
public:
    Internet();
    // Aborts every transfer, waits until each handle is gone, cleans up libcurl.
    ~Internet() override;

    static Internet* Get() { return Singleton<Internet>::Get(); }

    // A new, listed handle; null when libcurl cannot be initialised or the
    // singleton is shutting down.
    ConnectionHandle* CreateHandle();
    void AddHandle(ConnectionHandle* handle);
    void RemoveHandle(ConnectionHandle* handle);

    // Main thread. Posts the fields as a form; the observer (may be null)
    // receives kRequestFinishedEvent on the main thread. No time-out when
    // timeoutMs < 0. An empty url sends nothing.
    void SendRequest(const VekString& url, const HttpFieldMap& fields, s32 timeoutMs, Object* observer);
    // The completion of SendRequest: logs the status and tells the observer.
    static void RequestFinished(s32 status, Object* observer);

    // Sets the abort flag of every listed handle.
    void AbortAll();
    // Waits until no handle is listed; false when the time ran out first.
    // A negative time-out waits without limit.
    bool WaitForHandles(s32 timeoutMs);
    size_t GetHandleCount();

    // Any thread: keeps a finished transfer's notice for the main thread.
    void QueueFinished(ConnectionHandle::CompletionFn completion, s32 status,
                       std::unique_ptr<WeakPtr<Object>> observer);
    // Main thread: runs the completions queued so far.
    void DispatchEvents() override;

private:
    struct FinishedNotice {
        ConnectionHandle::CompletionFn m_Completion;
        s32 m_Status;
        std::unique_ptr<WeakPtr<Object>> m_Observer;
    };

    std::list<ConnectionHandle*> m_Handles;
    std::condition_variable m_HandlesChanged;
    bool m_CurlInitialized = false;
    bool m_ShuttingDown = false;
    std::mutex m_FinishedMutex;
    std::vector<FinishedNotice> m_Finished;
};

}  // namespace Vek
