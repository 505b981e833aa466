/*
 * Sends a multipart form through libcurl on the handle's own thread. A post builds the easy
 * handle, headers and form on the calling thread and then starts Run, which performs the transfer,
 * stores result, status and answer, and queues a notice if a completion was set. From the start
 * on, those members belong to the worker; the abort flag is shared under a mutex. SetObserver has
 * to come before the post.
 */
#include "engine/platform/online/http_connection_handle.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"
#include "engine/platform/online/curl_library.h"
#include "engine/platform/online/http_internet.h"

#include <type_traits>

namespace Vek {

namespace {

// curl_easy_setopt takes callbacks as variadic arguments, so a wrong parameter type may not be
// caught when compiling.
static_assert(std::is_same_v<curl_off_t, s64>, "progress signature");

// Guards the abort flag of every handle.
std::mutex g_ProgressMutex;

// Contents go by length, so binary data with zero bytes arrives whole. A part that fails halfway
// stays in the form and is freed with it.
bool AddPart(curl_mime* form, const VekString& name, const VekString& contents, const char* fileName) {
    curl_mimepart* part = Curl().m_curl_mime_addpart(form);
    if (!part) return false;
    if (Curl().m_curl_mime_name(part, name.c_str()) != CURLE_OK) return false;
    if (Curl().m_curl_mime_data(part, contents.data(), contents.size()) != CURLE_OK) return false;
    return !fileName || Curl().m_curl_mime_filename(part, fileName) == CURLE_OK;
}

}  // namespace

ConnectionHandle::ConnectionHandle() {
    if (Internet* internet = Internet::GetIfExists()) internet->AddHandle(this);
}

ConnectionHandle::~ConnectionHandle() {
    // The worker itself may be deleting the handle, and a thread cannot join itself.
    if (m_Running && m_SystemThread && m_SystemThread->get_id() != std::this_thread::get_id()) {
        Abort();
        Join();
    }
    // The easy handle goes first because it still refers to the form and the header list.
    if (m_Curl) Curl().m_curl_easy_cleanup(m_Curl);
    if (m_Form) Curl().m_curl_mime_free(m_Form);
    if (m_Headers) Curl().m_curl_slist_free_all(m_Headers);
    if (Internet* internet = Internet::GetIfExists()) internet->RemoveHandle(this);
}

void ConnectionHandle::SetObserver(Object* observer, CompletionFn completion) {
    m_Completion = completion;
    m_Observer = std::make_unique<WeakPtr<Object>>(observer);
}

void ConnectionHandle::Abort() {
    std::lock_guard<std::mutex> lock(g_ProgressMutex);
    // Nothing clears the flag, so a handle aborted before its start stops at its first progress
    // report.
    m_Abort = true;
}

bool ConnectionHandle::BeginPost() {
    if (m_Running) return LogFailure(kLogError, "busy, wait until previous query ends xx");
    if (!OpenCurlLibrary()) return false;
    if (m_Curl) Curl().m_curl_easy_cleanup(m_Curl);
    m_Curl = Curl().m_curl_easy_init();
    if (!m_Curl) return LogFailure(kLogError, "Vek::ConnectionHandle -> curl_easy_init failed");
    if (m_Headers) Curl().m_curl_slist_free_all(m_Headers);
    // An empty Expect header switches off the 100-continue handshake.
    m_Headers = Curl().m_curl_slist_append(nullptr, "Expect:");
    if (m_Form) Curl().m_curl_mime_free(m_Form);
    m_Form = Curl().m_curl_mime_init(m_Curl);
    return m_Form != nullptr;
}

void ConnectionHandle::SetTransferOptions(const VekString& url) {
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_URL, url.c_str());
    // Without this libcurl does not call the progress function, and Abort would have no effect.
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_NOPROGRESS, 0L);
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_XFERINFODATA, this);
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_XFERINFOFUNCTION, &ConnectionHandle::OnProgress);
    // libcurl copies the URL but not this list, which must live until the transfer ends.
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_HTTPHEADER, m_Headers);
}

bool ConnectionHandle::PostForm(const HttpFieldMap& fields, const HttpFieldMap& files, const VekString& url,
                                s32 timeoutMs) {
    if (!BeginPost()) return false;
    bool ok = true;
    for (const auto& [name, value] : fields) ok = ok && AddPart(m_Form, name, value, nullptr);
    // Two files give two parts that are both named "file[]" and differ in file name, in the map's
    // key order.
    for (const auto& [fileName, contents] : files) ok = ok && AddPart(m_Form, "file[]", contents, fileName.c_str());
    if (!ok) return LogFailure(kLogError, "Vek::ConnectionHandle::PostForm -> could not build the form");
    SetTransferOptions(url);
    // As redirects are followed, the headers of each hop land in the answer too.
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_HEADER, 1L);
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_WRITEFUNCTION, &ConnectionHandle::OnWrite);
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_WRITEDATA, this);
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_MIMEPOST, m_Form);
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_FOLLOWLOCATION, 1L);
    if (timeoutMs >= 0) Curl().m_curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_USERAGENT, "agent / 1.0");
    if (!m_Running) Start();
    return true;
}

bool ConnectionHandle::PostBuffer(const void* data, size_t length, const VekString& submitText, const VekString& url) {
    if (!BeginPost()) return false;
    // A null pointer posts an empty file, whatever the length.
    const VekString bytes(static_cast<const char*>(data), data ? length : 0);
    if (!AddPart(m_Form, "file", bytes, "data.cfd") || !AddPart(m_Form, "submit", submitText, nullptr))
        return LogFailure(kLogError, "Vek::ConnectionHandle::PostBuffer -> could not build the form");
    SetTransferOptions(url);
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_WRITEFUNCTION, &ConnectionHandle::OnWriteDiscard);
    Curl().m_curl_easy_setopt(m_Curl, CURLOPT_MIMEPOST, m_Form);
    if (!m_Running) Start();
    return true;
}

void ConnectionHandle::Run() {
    CallThreadCrashHook();
    m_Status = -1;
    m_Received.clear();
    m_Result = s32(Curl().m_curl_easy_perform(m_Curl));
    long status = 0;
    // A transfer that breaks off after the status line arrived keeps that status, such as 200,
    // beside a failed result and an empty answer.
    if (Curl().m_curl_easy_getinfo(m_Curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
    m_Status = s32(status);
    Curl().m_curl_easy_cleanup(m_Curl);
    m_Curl = nullptr;
    if (m_Result != CURLE_OK) {
        Log(kLogError, "curl_easy_perform() failed: %s\n", Curl().m_curl_easy_strerror(CURLcode(m_Result)));
        m_Received.clear();
    }
    if (m_Completion) {
        if (Internet* internet = Internet::GetIfExists())
            internet->QueueFinished(m_Completion, m_Status, std::move(m_Observer));
    }
}

int ConnectionHandle::OnProgress(void* handle, s64, s64, s64, s64) {
    std::lock_guard<std::mutex> lock(g_ProgressMutex);
    // A non-zero return makes curl_easy_perform end with an error.
    return static_cast<ConnectionHandle*>(handle)->m_Abort ? 1 : 0;
}

size_t ConnectionHandle::OnWrite(char* bytes, size_t size, size_t count, void* handle) {
    static_cast<ConnectionHandle*>(handle)->m_Received.append(bytes, size * count);
    return size * count;
}

// Without a write function libcurl prints the answer to stdout, and returning less than the
// offered count would fail the transfer.
size_t ConnectionHandle::OnWriteDiscard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace Vek
