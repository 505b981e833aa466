/*
 * Passes formatted messages to the root's logger and supplies the outputs that write finished
 * lines to a file or to standard output. Log and LogFailure hand their variable arguments to LogV,
 * so the root must exist before either is called. LogScope brackets a stretch of work with an
 * opening and a closing line and shifts the root's shared indent in between.
 */
#include "engine/core/root/log.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/files/simple_file.h"
#include "engine/core/object/class.h"
#include "engine/core/root/root.h"

#include <cstdarg>

namespace Vek {

void Log(s32 level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Root::Get()->LogV(level, format, args);
    va_end(args);
}

Failure LogFailure(s32 level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Root::Get()->LogV(level, format, args);
    va_end(args);
    return Failure();
}

VEK_IMPLEMENT_CLASS(LogOutput, "LogOutput", ClassSpec<LogOutput>().Base<Object>())
VEK_IMPLEMENT_CLASS(FileLogOutput, "FileLogOutput", ClassSpec<FileLogOutput>().ByName().Base<LogOutput>())
VEK_IMPLEMENT_CLASS(StdOutLogOutput, "StdOutLogOutput", ClassSpec<StdOutLogOutput>().ByName().Base<LogOutput>())

FileLogOutput::FileLogOutput(const VekString& fileName) : LogOutput(fileName), m_FileName(fileName) {
    // A name read from an object file never becomes a file that is written.
    if (IsLoadingObjectFile()) {
        Root::Get()->Log(kLogWarning, "FileLogOutput(%s) -> created by an object-file load, no file opened",
                         fileName.c_str());
        return;
    }
    Root::Get()->Log(kLogInfo, "Creating log ffile %s", fileName.c_str());
    SimpleFile::Open(m_File, fileName, "w");
}

FileLogOutput::~FileLogOutput() {
    // The file is null when opening was skipped, and fclose must not be given a null pointer.
    if (m_File) std::fclose(m_File);
}

void FileLogOutput::Write(const char* line) {
    if (!m_File) return;
    std::fprintf(m_File, "%s\n", line);
    // Flushing after each line hands it to the system at once, so lines already written are not
    // lost from the buffer if the program crashes.
    std::fflush(m_File);
}

void StdOutLogOutput::Write(const char* line) { std::printf("%s\n", line); }

LogScope::LogScope(s32 level, const char* titleFormat, ...) : m_Format(titleFormat), m_Level(level) {
    // A null title makes the scope silent. The destructor tests the same pointer, so the indent is
    // not lowered without having been raised.
    if (!titleFormat) return;
    // Each scope formats its title in a buffer of its own.
    char title[kLogLineSize];
    va_list ap;
    va_start(ap, titleFormat);
    // Longer titles are cut to 1023 characters plus the terminator.
    std::vsnprintf(title, sizeof title, titleFormat, ap);
    va_end(ap);
    Root* root = Root::Get();
    root->Log(level, "%s -> Scope opened", title);
    root->AdjustLogIndent(+1);
}

LogScope::~LogScope() {
    if (!m_Format) return;
    Root* root = Root::Get();
    // The indent drops before the closing line is logged, so that line aligns with the opening
    // one.
    root->AdjustLogIndent(-1);
    // The title's arguments are gone by now, so the format is printed as plain text: "Load %s"
    // closes with the %s still in it. Only the pointer is stored, so the format string must
    // outlive the scope.
    root->Log(m_Level, "%s -> Scope closed", m_Format);
}

}  // namespace Vek
