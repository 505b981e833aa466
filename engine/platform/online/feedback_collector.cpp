/*
 * Records a run's feedback in an XML document and keeps it as compressed, numbered packages in one
 * folder. AddNode extends the document, a save event stores it with a partial_save mark, and
 * Commit stores it under the same number with final_save instead. A mark still present in the
 * newest package at the next construction is taken as a crash, and the old log is added to that
 * package. UploadStored sends packages, on a thread or directly, and deletes the accepted ones.
 * While m_Running is set, the document is neither changed nor stored.
 */
#include "engine/platform/online/feedback_collector.h"

#include "engine/core/files/replacing_file.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/files/simple_file.h"
#include "engine/core/files/user_files.h"
#include "engine/core/files/xml_file.h"
#include "engine/core/root/root.h"
#include "engine/platform/online/feedback_log_output.h"
#include "engine/platform/online/feedback_package.h"
#include "engine/platform/online/http_internet.h"

#include <tinyxml.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <list>

namespace Vek {

namespace {

// Log lines go into the package in pieces of at most this many bytes.
constexpr size_t kLogLinePiece = 1023;
// A log too large to append gives this many lines from its start.
constexpr size_t kTooLongLogLines = 100;

// Set during static initialization, so time stamps count from about program start; the steady
// clock keeps them independent of changes to the system time.
const auto g_ProcessStart = std::chrono::steady_clock::now();

Root* Log() { return Root::Get(); }

u32 ProcessMilliseconds() {
    const auto elapsed = std::chrono::steady_clock::now() - g_ProcessStart;
    // The cast wraps after 2^32 ms, a little over 49 days.
    return u32(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

VekString Printed(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    return VekString(printer.CStr(), printer.Size());
}

// The number after "feedback"; 0 when the rest is not a decimal number.
s32 PackageNumber(const VekString& name) {
    const size_t prefix = std::strlen(BetaFeedback::kPackagePrefix);
    // Nine digits at most keep n within s32, since 999999999 still fits. "feedback12" gives 12,
    // "feedback12a" gives 0. The name must already be known to begin with the prefix, which is not
    // compared here.
    if (name.size() <= prefix || name.size() - prefix > 9) return 0;
    s32 n = 0;
    for (size_t i = prefix; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// The lines of the text (ended by LF, CR or CR LF), long ones cut into
// pieces; at most maxLines of them.
std::vector<VekString> SplitLines(const VekString& text, size_t maxLines) {
    std::vector<VekString> lines;
    size_t at = 0;
    while (at < text.size() && lines.size() < maxLines) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == VekString::npos) end = text.size();
        // A line of 2500 bytes becomes pieces of 1023, 1023 and 454 bytes, and each piece counts
        // towards maxLines.
        if (end - at > kLogLinePiece) {
            lines.push_back(text.substr(at, kLogLinePiece));
            at += kLogLinePiece;
            continue;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
        // Takes just one line end, so blank lines survive: "a\n\nb" gives "a", an empty line and
        // "b".
        if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    return lines;
}

// Up to maxBytes from the start of the file; size gets the file's size.
bool ReadStart(const VekString& path, size_t maxBytes, VekString& out, s64& size) {
    std::FILE* f = SimpleFile::FOpen(path, "rb");
    if (!f) return false;
    // Stays -1 when seeking fails, which makes the read fail below. On success it is the whole
    // file's size even if out holds less, and that is how the caller notices a log that was cut.
    size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    bool ok = size >= 0;
    if (ok) {
        out.resize(std::min<size_t>(size_t(size), maxBytes));
        // Shrinks the text to the bytes really read, in case the file gave fewer than its size
        // promised.
        out.resize(std::fread(out.data(), 1, out.size(), f));
        ok = !std::ferror(f);
    }
    std::fclose(f);
    return ok;
}

void AppendLogLines(TiXmlElement* log, const std::vector<VekString>& lines) {
    for (const VekString& line : lines) {
        // The tree owns linked nodes and deletes them with the document, so nothing is freed here.
        auto* element = new TiXmlElement("LogLine");
        element->LinkEndChild(new TiXmlText(line.c_str()));
        log->LinkEndChild(element);
    }
}

}  // namespace

BetaFeedback::BetaFeedback(const VekString& folder, const VekString& uploadUrl)
    : Object("BetaFeedback"), m_UploadUrl(uploadUrl), m_Folder(folder) {
    LogScope scope(kLogInfo, "BetaFeedback");
    // The order matters: leftovers of interrupted writes go first, then the crash check reads the
    // earlier run's log, and only then is the new log output registered.
    RemoveUnfinishedPackages();
    m_CrashedVersion = CheckIfCrashOccured();
    Root::Get()->InsertObject(new BetaLogOutput("betaLogOutput", m_Folder), kRootLogOutputs);
}

BetaFeedback::~BetaFeedback() {
    // The upload thread has to end first, because Commit does nothing while m_Running is set.
    // Commit also comes before the declined check, so that this run's own package is removed with
    // the others.
    StopUpload();
    Commit();
    if (IsFeedbackDeclined()) {
        RemoveAllPackages();
    } else if (m_UploadAtExit) {
        // Uploads on the calling thread, since a thread started here would go on using an object
        // that is being destroyed.
        m_SyncUpload = true;
        UploadStored();
    }
}

BetaFeedback* BetaFeedback::Create(SaveManager* saveManager, const VekString& uploadUrl, const VekString& version) {
    if (!saveManager) {
        Log()->Log(kLogError, "Vek::BetaFeedback::Create -> no save manager");
        return nullptr;
    }
    auto* feedback = new BetaFeedback(saveManager->GetSavePath(), uploadUrl);
    // This reference spans the handover and is released before returning, so the caller gets no
    // reference of its own. The session begins before the insertion so that a save event already
    // finds a document.
    feedback->AddRef();
    feedback->BeginSession(version);
    feedback->SetUploadAtExit(!uploadUrl.empty());
    const bool kept = saveManager->InsertObject(feedback, kSaveObservers) != VEK_GROUP_NONE;
    if (!kept) Log()->Log(kLogError, "Vek::BetaFeedback::Create -> the save manager refused the collector");
    feedback->Release();
    return kept ? feedback : nullptr;
}

// --- The run's document ------------------------------------------------------

TiXmlElement* BetaFeedback::FeedbackElement() const {
    // Null before BeginSession and after Commit; the other methods use that as their test for an
    // open session.
    return m_Document ? m_Document->FirstChildElement("Feedback") : nullptr;
}

void BetaFeedback::BeginSession(const VekString& version) {
    if (m_Document) {
        Log()->Log(kLogWarning, "Vek::BetaFeedback::BeginSession -> the session has begun already");
        return;
    }
    m_Document = std::make_unique<TiXmlDocument>();
    auto* feedback = new TiXmlElement("Feedback");
    auto* session = new TiXmlElement("Session_data");
    // A later run's crash check reads this attribute back to tell which version crashed.
    session->SetAttribute("s_version", version.c_str());
    feedback->LinkEndChild(session);
    m_Document->LinkEndChild(feedback);
}

void BetaFeedback::AddNode(const char* name, std::initializer_list<FeedbackAttribute> attributes) {
    // The upload thread may be at work, so the node is dropped without a log line.
    if (m_Running) return;
    TiXmlElement* feedback = FeedbackElement();
    if (!feedback) {
        Log()->Log(kLogWarning, "Add Node failed, BetaFeedback not initialized");
        return;
    }
    auto* element = new TiXmlElement(name ? name : "");
    char text[64];
    // The prefix records the type: an integer 3 with key "level" becomes i_level="3". Truth values
    // and texts share "s_", so one key used for both in the same node keeps only the later value.
    for (const FeedbackAttribute& a : attributes) {
        switch (a.m_Type) {
            case FeedbackAttribute::kTruth:
                element->SetAttribute(("s_" + a.m_Key).c_str(), a.m_Truth ? "true" : "false");
                break;
            case FeedbackAttribute::kInteger:
                std::snprintf(text, sizeof text, "%d", a.m_Integer);
                element->SetAttribute(("i_" + a.m_Key).c_str(), text);
                break;
            case FeedbackAttribute::kFloat:
                // The largest float prints as 39 digits, a point and 6 decimals, 47 characters
                // with a sign, so 64 bytes are enough.
                std::snprintf(text, sizeof text, "%f", double(a.m_Float));
                element->SetAttribute(("f_" + a.m_Key).c_str(), text);
                break;
            case FeedbackAttribute::kText:
                element->SetAttribute(("s_" + a.m_Key).c_str(), a.m_Text.c_str());
                break;
        }
    }
    std::snprintf(text, sizeof text, "%u", ProcessMilliseconds());
    element->SetAttribute("i_time_stamp", text);
    feedback->LinkEndChild(element);
}

s32 BetaFeedback::RunPackageNumber() const {
    // Zero means this run has no package yet. With feedback1 to feedback4 stored, the first
    // partial save takes 5, and later saves and Commit overwrite feedback5 instead of adding a 6.
    return m_PartialNumber ? m_PartialNumber : GetNextFeedbackNumber();
}

VekString BetaFeedback::PackagePath(s32 number) const {
    return m_Folder + "/" + kPackagePrefix + std::to_string(number);
}

bool BetaFeedback::WriteDocument(const VekString& path) {
    std::vector<u8> bytes;
    if (!FeedbackPackage::Encode(Printed(*m_Document), bytes)) {
        Log()->Log(kLogError, "Error compressing feedback");
        return false;
    }
    if (!FeedbackPackage::Write(path, bytes)) {
        Log()->Log(kLogError, "Error opening feedback file for write");
        return false;
    }
    return true;
}

bool BetaFeedback::StorePartialSave() {
    if (m_Running) return false;
    TiXmlElement* feedback = FeedbackElement();
    if (!feedback) {
        Log()->Log(kLogWarning, "Partial save failed, BetaFeedback not initialized");
        return false;
    }
    // Added once however often the game saves, because Commit removes a single mark.
    if (!feedback->FirstChildElement("partial_save")) feedback->LinkEndChild(new TiXmlElement("partial_save"));
    const s32 number = RunPackageNumber();
    if (!WriteDocument(PackagePath(number))) return false;
    // Remembered only after a successful write; after a failed one the next save looks for a free
    // number again.
    m_PartialNumber = number;
    return true;
}

bool BetaFeedback::Commit() {
    if (m_Running) return false;
    TiXmlElement* feedback = FeedbackElement();
    if (!feedback) {
        Log()->Log(kLogWarning, "Commit failed, BetaFeedback not initialized");
        return false;
    }
    // A mark left in the package would make the next run report a crash.
    if (TiXmlElement* partial = feedback->FirstChildElement("partial_save")) feedback->RemoveChild(partial);
    AddNode("final_save");
    const bool written = WriteDocument(PackagePath(RunPackageNumber()));
    m_PartialNumber = 0;
    // The session ends whether or not the write succeeded; nodes are refused until BeginSession is
    // called again.
    m_Document.reset();
    return written;
}

bool BetaFeedback::OnEvent(Event& event) {
    // Testing the document first avoids a warning for each save made outside a session.
    if (event.Is(SaveManager::SavedEvent) && m_Document) StorePartialSave();
    return Object::OnEvent(event);
}

// --- Stored packages ---------------------------------------------------------

namespace {

// The previous package, unpacked for the crash check.
const char* const kCrashCheckFile = "temp.xml";

// The names of the folder's files that begin with "feedback", in byte order:
// the packages, or the temporary files of package writes.
std::vector<VekString> ListFeedbackFiles(const VekString& folder, bool temporary) {
    std::vector<VekString> names;
    if (folder.empty()) return names;
    std::list<VekString> paths;
    DiskUtils::ListRegularFiles(folder, paths);
    for (const VekString& path : paths) {
        VekString name = DiskUtils::GetFileName(path);
        if (name.compare(0, std::strlen(BetaFeedback::kPackagePrefix), BetaFeedback::kPackagePrefix) == 0 &&
            ReplacingFile::IsTemporaryName(name) == temporary)
            names.push_back(name);
    }
    // Makes the result independent of the order in which the folder is listed.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<VekString> BetaFeedback::ListPackages() const { return ListFeedbackFiles(m_Folder, false); }

void BetaFeedback::RemoveUnfinishedPackages() {
    std::vector<VekString> names = ListFeedbackFiles(m_Folder, true);
    // The crash check's document, written whole like a package.
    std::list<VekString> paths;
    // A second listing is needed because the temporary file for temp.xml does not begin with
    // "feedback"; it is recognized by the name it was to replace.
    if (!m_Folder.empty()) DiskUtils::ListRegularFiles(m_Folder, paths);
    for (const VekString& path : paths)
        if (const VekString name = DiskUtils::GetFileName(path);
            ReplacingFile::TargetOfTemporaryName(name) == kCrashCheckFile)
            names.push_back(name);
    for (const VekString& name : names) {
        Log()->Log(kLogWarning, "Removing unfinished feedback file %s", name.c_str());
        DiskUtils::RemoveFile(m_Folder + "/" + name);
    }
}

s32 BetaFeedback::GetNextFeedbackNumber() const {
    // An empty folder gives 1. Gaps are not filled: 1, 2 and 7 give 8, so the largest number is
    // the newest package. Names without a valid number count as 0.
    s32 largest = 0;
    for (const VekString& name : ListPackages()) largest = std::max(largest, PackageNumber(name));
    return largest + 1;
}

// Returns the version of the crashed run, or "0" when no crash is found, the version is absent, or
// a step before the mark is examined fails.
VekString BetaFeedback::CheckIfCrashOccured() {
    LogScope scope(kLogInfo, "CheckIfCrashOccured");
    VekString version = "0";
    const s32 next = GetNextFeedbackNumber();
    // The next number is 1 only when no package has a number, so there is nothing to examine.
    if (next == 1) {
        Log()->Log(kLogInfo, "No previous logs");
        return version;
    }
    const VekString packagePath = PackagePath(next - 1);
    std::vector<u8> bytes;
    if (!FeedbackPackage::ReadBytes(packagePath, bytes)) {
        Log()->Log(kLogError, "Vek::BetaFeedback::CheckIfCrashOccured -> cannot read %s", packagePath.c_str());
        return version;
    }
    VekString text;
    const int rc = FeedbackPackage::Decode(bytes, text);
    if (rc != Z_OK) {
        Log()->Log(kLogError, "Error while unpacking betalog %s", FeedbackPackage::ResultName(rc));
        return version;
    }
    Log()->Log(kLogInfo, "Previous betalog uncompressed");

    const VekString tempPath = m_Folder + "/" + kCrashCheckFile;
    const bool tempWritten = DiskUtils::WriteFileAtomically(
        tempPath, [&](DiskFile& file) { return file.Write(text.data(), u32(text.size())) == s32(text.size()); });
    if (!tempWritten) {
        Log()->Log(kLogError, "Temporary file write failed");
        return version;
    }
    Log()->Log(kLogInfo, "Temporary file written");
    TiXmlDocument document;
    const bool loaded = LoadXmlDocument(document, tempPath);
    // Removed before the result is looked at, so a document that fails to load leaves no file
    // behind either.
    DiskUtils::RemoveFile(tempPath);
    if (!loaded) {
        Log()->Log(kLogError, "Temp xml could not be loaded");
        return version;
    }
    Log()->Log(kLogInfo, "Loaded temp xml");

    TiXmlElement* feedback = document.FirstChildElement("Feedback");
    TiXmlElement* partial = feedback ? feedback->FirstChildElement("partial_save") : nullptr;
    if (partial) {
        Log()->Log(kLogInfo, "Previous save was partial, attempting to append crash log");
        // RemoveChild deletes the node, so partial must not be used afterwards. With Crashed in
        // place of the mark, a later start does not count the same crash twice.
        if (feedback->RemoveChild(partial)) {
            feedback->LinkEndChild(new TiXmlElement("Crashed"));
            TiXmlElement* session = feedback->FirstChildElement("Session_data");
            if (const char* v = session ? session->Attribute("s_version") : nullptr) version = v;
        }
        // Drops a log already in the package, so that it holds at most one.
        if (TiXmlElement* oldLog = feedback->FirstChildElement("BetaLog")) feedback->RemoveChild(oldLog);

        // The new run's log output opens the file only after this check.
        VekString log;
        s64 size = 0;
        if (!ReadStart(m_Folder + "/" + BetaLogOutput::kFileName, kMaxAppendedLog, log, size)) {
            Log()->Log(kLogError, "Error appending log to beta feedback");
        } else {
            auto* element = new TiXmlElement("BetaLog");
            if (u64(size) <= kMaxAppendedLog) {
                // Each piece uses up at least one byte of the text, so this limit can never cut
                // the log short.
                AppendLogLines(element, SplitLines(log, log.size() + 1));
                Log()->Log(kLogInfo, "Appended log to beta feedback");
            } else {
                Log()->Log(kLogInfo, "Beta feedback too large!");
                AppendLogLines(element, {"Beta log too long!"});
                // The log is over the limit, so a note and its first 100 lines stand in for the
                // whole.
                AppendLogLines(element, SplitLines(log, kTooLongLogLines));
            }
            feedback->LinkEndChild(element);
        }
    } else {
        Log()->Log(kLogInfo, "No crash detected or crashed without partial save");
    }

    // The old package stays whole unless the new one is complete.
    std::vector<u8> packed;
    if (!FeedbackPackage::Encode(Printed(document), packed)) {
        Log()->Log(kLogError, "Error recompressing feedback");
        return version;
    }
    // Writes to the same path, so the numbering does not change; this happens without a crash as
    // well.
    if (!FeedbackPackage::Write(packagePath, packed)) {
        Log()->Log(kLogError, "Error opening feedback file for write");
        return version;
    }
    Log()->Log(kLogInfo, "New feedback file written");
    Log()->Log(kLogInfo, "Crash report saved");
    return version;
}

bool BetaFeedback::IsFeedbackDeclined() { return UserMarkerExists(kDeclinedFile); }

// --- Upload ------------------------------------------------------------------

void BetaFeedback::UploadStored() {
    if (m_UploadUrl.empty()) {
        Log()->Log(kLogInfo, "Vek::BetaFeedback::UploadStored -> no address set, the packages are kept");
        return;
    }
    if (IsFeedbackDeclined()) {
        Log()->Log(kLogInfo, "Vek::BetaFeedback::UploadStored -> feedback declined, nothing is sent");
        return;
    }
    if (m_SyncUpload)
        UploadPackages();
    else
        Start();
}

void BetaFeedback::Run() {
    CallThreadCrashHook();
    UploadPackages();
}

void BetaFeedback::UploadPackages() {
    const std::vector<VekString> names = ListPackages();
    // Goes through the names in reverse byte order, for example feedback9, feedback2, feedback10,
    // feedback1. A stop request takes effect between packages here and within a transfer through
    // Abort.
    for (auto it = names.rbegin(); it != names.rend() && !m_StopRequested; ++it) {
        const VekString path = m_Folder + "/" + *it;
        std::vector<u8> bytes;
        if (!FeedbackPackage::ReadBytes(path, bytes)) continue;
        // A package the server did not take stays for a later run.
        if (!UploadPackage(bytes.data(), bytes.size())) continue;
        // The server has this package already; if the file stays, a later upload sends it again,
        // so the loop ends rather than risk more duplicates.
        if (DiskUtils::RemoveFile(path) != kDiskOk) {
            Log()->Log(kLogError, "Can't remove feedback file %s", it->c_str());
            break;
        }
    }
}

bool BetaFeedback::UploadPackage(const void* bytes, size_t length) {
    bool accepted = false;
    ConnectionHandle* handle = m_UploadUrl.empty() ? nullptr : Internet::Get()->CreateHandle();
    if (handle) {
        {
            // Pairs with StopUpload, which sets the flag before taking the lock. Either it finds
            // the handle in m_Upload and aborts it, or the flag is seen here and the handle is
            // aborted before posting.
            std::lock_guard<std::mutex> lock(m_UploadMutex);
            m_Upload = handle;
            if (m_StopRequested) handle->Abort();
        }
        if (handle->PostBuffer(bytes, length, m_SubmitText, m_UploadUrl)) {
            handle->Join();
            const s32 status = handle->GetStatusCode();
            // Needs both a transfer without error and a 2xx status: 204 counts as accepted, 302
            // and 404 do not, and the package is then kept.
            accepted = handle->GetResultCode() == 0 && status >= 200 && status < 300;
        }
        {
            // Cleared under the lock before the handle is deleted, otherwise StopUpload could
            // abort a handle that no longer exists.
            std::lock_guard<std::mutex> lock(m_UploadMutex);
            m_Upload = nullptr;
        }
        delete handle;
    }
    if (!accepted) Log()->Log(kLogWarning, "Feedback upload fialed");
    return accepted;
}

void BetaFeedback::StopUpload() {
    m_StopRequested = true;
    {
        // The lock must be released before Join: the upload thread takes the same mutex to clear
        // m_Upload, and both would wait forever.
        std::lock_guard<std::mutex> lock(m_UploadMutex);
        if (m_Upload) m_Upload->Abort();
    }
    Join();
    // Reset once the thread has ended, so that a later upload, such as the destructor's, is not
    // stopped at its first package.
    m_StopRequested = false;
}

void BetaFeedback::RemoveAllPackages() {
    for (const VekString& name : ListPackages()) {
        // A file that cannot be removed is logged and the rest are still tried, unlike in
        // UploadPackages.
        if (DiskUtils::RemoveFile(m_Folder + "/" + name) != kDiskOk)
            Log()->Log(kLogError, "Can't remove feedback file %s", name.c_str());
    }
}

}  // namespace Vek
