#pragma once
// One HTTP transfer through libcurl on a worker thread of its own.

#include "engine/core/object/object.h"
#include "engine/core/root/thread.h"

#include <map>
#include <memory>

typedef void CURL;
struct curl_mime;
struct curl_slist;

namespace Vek {

typedef std::map<VekString, VekString> HttpFieldMap;

class ConnectionHandle : public Thread {
public:
    // Called on the main thread once the transfer has ended, with the HTTP
    // status (0 when no answer came) and the observer (null once it is gone).
    typedef void (*CompletionFn)(s32 status, Object* observer);

    // Lists the handle with the internet singleton; use Internet::CreateHandle.
    ConnectionHandle();
    // Aborts and joins a running transfer, then unlists the handle.
    ~ConnectionHandle() override;

    // Main thread, before the transfer starts.
    void SetObserver(Object* observer, CompletionFn completion);

    // A multipart form of the fields and then of the files (part "file[]",
    // file name = key, contents = value). No time-out when timeoutMs < 0.
    // False when nothing was started.
    bool PostForm(const HttpFieldMap& fields, const HttpFieldMap& files, const VekString& url, s32 timeoutMs);
    // Uploads the bytes as the file "data.cfd" of the part "file" next to the
    // part "submit"; the answer is dropped. The caller joins and deletes the handle.
    bool PostBuffer(const void* data, size_t length, const VekString& submitText, const VekString& url);

    // Makes a running transfer stop at its next progress report.
    void Abort();

    // libcurl's result of the last transfer (0 = success); read after joining.
    s32 GetResultCode() const { return m_Result; }
    // HTTP status of the last transfer, -1 while it runs, 0 without an answer.
    s32 GetStatusCode() const { return m_Status; }
    // Headers and body of the last answer; empty after a failed transfer.
    const VekString& GetResponse() const { return m_Received; }

protected:
    void Run() override;

private:
    // A fresh easy handle, header list and empty form; false when busy or failed.
    bool BeginPost();
    // URL, progress function and headers, common to both kinds of post.
    void SetTransferOptions(const VekString& url);

    static int OnProgress(void* handle, s64 downloadTotal, s64 downloadNow, s64 uploadTotal, s64 uploadNow);
    static size_t OnWrite(char* bytes, size_t size, size_t count, void* handle);
    static size_t OnWriteDiscard(char* bytes, size_t size, size_t count, void* handle);

    CURL* m_Curl = nullptr;
    s32 m_Result = 0;
    curl_mime* m_Form = nullptr;
    curl_slist* m_Headers = nullptr;
    s32 m_Status = 0;
    VekString m_Received;
    CompletionFn m_Completion = nullptr;
    // Created and dropped on the main thread only: the worker hands it back
    // untouched with the finished notice.
    std::unique_ptr<WeakPtr<Object>> m_Observer;
    bool m_Abort = false;
};

}  // namespace Vek
