/*
 * Creates transfer handles, keeps a list of the live ones and carries finished requests back to
 * the main thread. SendRequest starts a worker that owns its handle; the worker queues a notice,
 * and DispatchEvents later runs the completion, which tells the observer. Creation and shut-down
 * share one mutex, while the list and the notices have their own, so workers can report and unlist
 * themselves while the destructor waits.
 */
#include "engine/platform/online/http_internet.h"

#include "engine/core/root/log.h"
#include "engine/platform/online/curl_library.h"

#include <algorithm>
#include <chrono>

namespace Vek {

const EventKind kRequestFinishedEvent{"RequestFinished"};

namespace {

// Guards handle creation and the shut-down of the singleton.
std::mutex g_CreationMutex;
// Guards the list of live handles.
std::mutex g_ListMutex;

}  // namespace

Internet::Internet() = default;

Internet::~Internet() {
    // A CreateHandle that got the mutex first has already listed its handle, so AbortAll reaches
    // it.
    std::lock_guard<std::mutex> lock(g_CreationMutex);
    m_ShuttingDown = true;
    AbortAll();
    // Waits without limit until each handle is deleted, since libcurl must not be cleaned up under
    // a running transfer.
    WaitForHandles(-1);
    if (m_CurlInitialized) Curl().m_curl_global_cleanup();
    m_CurlInitialized = false;
    OnlineEventPump::Remove(this);
}

ConnectionHandle* Internet::CreateHandle() {
    std::lock_guard<std::mutex> lock(g_CreationMutex);
    if (m_ShuttingDown) return nullptr;
    // libcurl is initialised with the first handle; after a failure the next call tries again.
    if (!m_CurlInitialized) {
        const CurlLibrary* curl = OpenCurlLibrary();
        if (!curl) return nullptr;
        if (curl->m_curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK)
            return LogFailure(kLogError, "Vek::Internet::CreateHandle -> curl_global_init failed");
        m_CurlInitialized = true;
    }
    return new ConnectionHandle;
}

void Internet::AddHandle(ConnectionHandle* handle) {
    std::lock_guard<std::mutex> lock(g_ListMutex);
    m_Handles.push_back(handle);
}

void Internet::RemoveHandle(ConnectionHandle* handle) {
    std::lock_guard<std::mutex> lock(g_ListMutex);
    auto it = std::find(m_Handles.begin(), m_Handles.end(), handle);
    if (it != m_Handles.end()) m_Handles.erase(it);
    // Notified under the lock, so a waiting destructor cannot go on to destroy the condition
    // variable during the call.
    m_HandlesChanged.notify_all();
}

size_t Internet::GetHandleCount() {
    std::lock_guard<std::mutex> lock(g_ListMutex);
    return m_Handles.size();
}

void Internet::AbortAll() {
    std::lock_guard<std::mutex> lock(g_ListMutex);
    // Abort takes the progress mutex while the list mutex is held; taking them in the opposite
    // order elsewhere could deadlock.
    for (ConnectionHandle* h : m_Handles) h->Abort();
}

bool Internet::WaitForHandles(s32 timeoutMs) {
    std::unique_lock<std::mutex> lock(g_ListMutex);
    auto none = [this] { return m_Handles.empty(); };
    if (timeoutMs < 0) {
        m_HandlesChanged.wait(lock, none);
        return true;
    }
    return m_HandlesChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), none);
}

void Internet::SendRequest(const VekString& url, const HttpFieldMap& fields, s32 timeoutMs, Object* observer) {
    if (url.empty()) {
        Log(kLogInfo, "Vek::Internet::SendRequest -> no address set, nothing sent");
        return;
    }
    ConnectionHandle* handle = CreateHandle();
    if (!handle) return;
    OnlineEventPump::Add(this);
    handle->SetObserver(observer, &Internet::RequestFinished);
    // Set before the start, since the worker may finish before PostForm returns.
    handle->m_DeleteWhenDone = true;
    // The worker owns the handle once it has started.
    if (!handle->PostForm(fields, HttpFieldMap(), url, timeoutMs)) delete handle;
}

void Internet::RequestFinished(s32 status, Object* observer) {
    Log(kLogInfo, "Internet::Request finished with code %d", status);
    if (!observer) return;
    Event event(kRequestFinishedEvent, status);
    observer->OnEvent(event);
}

void Internet::QueueFinished(ConnectionHandle::CompletionFn completion, s32 status,
                             std::unique_ptr<WeakPtr<Object>> observer) {
    std::lock_guard<std::mutex> lock(m_FinishedMutex);
    m_Finished.push_back(FinishedNotice{completion, status, std::move(observer)});
}

void Internet::DispatchEvents() {
    std::vector<FinishedNotice> finished;
    {
        std::lock_guard<std::mutex> lock(m_FinishedMutex);
        finished.swap(m_Finished);
    }
    // Runs outside the lock, so workers can queue meanwhile; their notices wait for the next call.
    // The weak pointer is read only now, so an observer deleted since the request started arrives
    // as null.
    for (FinishedNotice& n : finished) n.m_Completion(n.m_Status, n.m_Observer ? n.m_Observer->Get() : nullptr);
}

}  // namespace Vek
