#pragma once
// Feedback of test runs: one XML document per run, kept as numbered packages
// ("feedback<N>", see feedback_package.h) in the save area and uploaded to the
// feedback endpoint. The run's log is mirrored into "betalog.txt"; when a run
// ends during a partial save, the next start marks its package "Crashed" and
// appends that log. A file "nofeedback.txt" in the working folder means the
// user declined: nothing is uploaded and the packages go at exit.
//
//   <Feedback>
//     <Session_data s_version="..." />
//     <partial_save />            while a partial save is stored
//     <name s_key="..." i_key="1" f_key="0.500000" i_time_stamp="1234" />
//     <final_save i_time_stamp="..." />
//     <Crashed />                 added at the next start
//     <BetaLog><LogLine>...</LogLine></BetaLog>
//   </Feedback>

#include "engine/core/object/object.h"
#include "engine/core/root/singleton.h"
#include "engine/core/root/thread.h"

#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace Vek {

class ConnectionHandle;
class SaveManager;

// One attribute of a feedback element; its type gives the name's prefix:
// "s_" truth value ("true"/"false") or text, "i_" integer, "f_" float.
struct FeedbackAttribute {
    FeedbackAttribute(const char* key, bool value) : m_Key(key), m_Type(kTruth), m_Truth(value) {}
    FeedbackAttribute(const char* key, s32 value) : m_Key(key), m_Type(kInteger), m_Integer(value) {}
    FeedbackAttribute(const char* key, f32 value) : m_Key(key), m_Type(kFloat), m_Float(value) {}
    FeedbackAttribute(const char* key, const char* value) : m_Key(key), m_Type(kText), m_Text(value ? value : "") {}
    FeedbackAttribute(const char* key, const VekString& value) : m_Key(key), m_Type(kText), m_Text(value) {}

    enum Type { kTruth = 0, kInteger = 1, kFloat = 2, kText = 3 };
    VekString m_Key;
    Type m_Type;
    bool m_Truth = false;
    s32 m_Integer = 0;
    f32 m_Float = 0;
    VekString m_Text;
};

class BetaFeedback : public Object, public SingletonEx<BetaFeedback>, public Thread {
public:
    static constexpr const char* kPackagePrefix = "feedback";
    static constexpr const char* kDeclinedFile = "nofeedback.txt";
    static constexpr size_t kMaxAppendedLog = 2000000;

    // folder: the save area's folder. uploadUrl: the feedback endpoint (a
    // setting); empty sends nothing and keeps the packages. Looks for a crash
    // of the previous run, then starts mirroring the log ("betaLogOutput" in
    // the root's log outputs).
    BetaFeedback(const VekString& folder, const VekString& uploadUrl);
    // Stops a running upload (its package stays), commits the run's document,
    // then either removes every package (declined) or, when asked to, uploads
    // them in this thread.
    ~BetaFeedback() override;

    static BetaFeedback* Get() { return SingletonEx<BetaFeedback>::Get(); }

    // The start-up's collector: over the save manager's folder, begun for the
    // version, uploading at exit when an address is set, and kept in the save
    // manager's observer group until exit.
    static BetaFeedback* Create(SaveManager* saveManager, const VekString& uploadUrl, const VekString& version);

    // Creates the run's document once ("Feedback" with "Session_data").
    void BeginSession(const VekString& version);
    // Adds an element with the attributes and "i_time_stamp"; an attribute
    // given twice keeps the last value. Does nothing while uploading.
    void AddNode(const char* name, std::initializer_list<FeedbackAttribute> attributes = {});
    // Stores the document, marked "partial_save", under this run's number
    // (the same number every time). Does nothing while uploading.
    bool StorePartialSave();
    // The final save: the document without "partial_save", with "final_save",
    // replacing this run's partial package or as a new one; the document goes.
    bool Commit();

    // Starts the upload worker, or uploads in this thread when the
    // synchronous-upload flag is set (only during destruction).
    void UploadStored();
    // One package to the endpoint; true when the server accepted it.
    bool UploadPackage(const void* bytes, size_t length);

    // Names in the save folder that begin with "feedback", in byte order;
    // the temporary file of a package being written is not one.
    std::vector<VekString> ListPackages() const;
    // 1 + the largest number after "feedback" (0 when not a number); 1 without packages.
    s32 GetNextFeedbackNumber() const;
    // Turns the newest package into a crash report when its run ended during
    // a partial save; answers that run's version, "0" otherwise.
    VekString CheckIfCrashOccured();

    // Whether "nofeedback.txt" opens in the working folder.
    static bool IsFeedbackDeclined();

    // The save manager's "Saved" event stores a partial save.
    bool OnEvent(Event& event) override;

    void SetUploadAtExit(bool upload) { m_UploadAtExit = upload; }
    const VekString& GetCrashedVersion() const { return m_CrashedVersion; }
    const VekString& GetFolder() const { return m_Folder; }
    bool HasDocument() const { return m_Document != nullptr; }
    // 0 until this run stored a partial save.
    s32 GetPartialNumber() const { return m_PartialNumber; }

    VekString m_UploadUrl;
    VekString m_SubmitText;
    VekString m_CrashedVersion = "0";
    bool m_SyncUpload = false;
    bool m_UploadAtExit = false;

protected:
    // The upload worker.
    void Run() override;

private:
    VekString PackagePath(s32 number) const;
    // This run's partial package, else the next free number.
    s32 RunPackageNumber() const;
    // Compresses and writes the document; false with a logged error.
    bool WriteDocument(const VekString& path);
    // Walks the packages from the last name to the first; removes each one
    // the server accepted.
    void UploadPackages();
    void RemoveAllPackages();
    // At start: removes what a run that ended during a package write left.
    void RemoveUnfinishedPackages();
    // Stops the worker at its next progress report and waits for it.
    void StopUpload();
    TiXmlElement* FeedbackElement() const;

    VekString m_Folder;
    // The number of this run's partial package, 0 while there is none.
    s32 m_PartialNumber = 0;
    std::unique_ptr<TiXmlDocument> m_Document;
    std::atomic<bool> m_StopRequested{false};
    std::mutex m_UploadMutex;
    ConnectionHandle* m_Upload = nullptr;
};

}  // namespace Vek
