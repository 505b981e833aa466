/*
 * Copies each log line to a file chosen once, at construction, from a given folder or the save
 * manager's path; an object left without a file drops its lines.
 */
#include "engine/platform/online/feedback_log_output.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/files/simple_file.h"
#include "engine/core/object/class.h"
#include "engine/core/root/log.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(BetaLogOutput, "BetaLogOutput", ClassSpec<BetaLogOutput>().ByName().Base<LogOutput>())

namespace {

// An empty path stands for "no save manager", which the constructor answers by opening nothing.
VekString SaveFolder() {
    SaveManager* manager = SaveManager::GetIfExists();
    return manager ? manager->GetSavePath() : VekString();
}

}  // namespace

BetaLogOutput::BetaLogOutput(const VekString& name) : BetaLogOutput(name, SaveFolder()) {}

BetaLogOutput::BetaLogOutput(const VekString& name, const VekString& folder) : LogOutput(name) {
    // An object file never truncates the log of a crashed run.
    if (IsLoadingObjectFile()) {
        Log(kLogWarning, "BetaLogOutput(%s) -> created by an object-file load, no file opened", name.c_str());
        return;
    }
    Log(kLogInfo, "Creating betalog ffile ");
    if (folder.empty()) {
        Log(kLogWarning, "BetaLogOutput(%s) -> no save folder, no file opened", name.c_str());
        return;
    }
    SimpleFile::Open(m_File, folder + "/" + kFileName, "w");
}

BetaLogOutput::~BetaLogOutput() {
    // The file may never have been opened, and fclose must not get null.
    if (m_File) std::fclose(m_File);
}

void BetaLogOutput::Write(const char* line) {
    if (!m_File) return;
    std::fprintf(m_File, "%s\n", line);
    // Lines left in the stdio buffer would be lost in a crash.
    std::fflush(m_File);
}

}  // namespace Vek
