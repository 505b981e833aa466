#pragma once
// Logging: the free Log for code that needs the root only to log, the
// failure answer of operations that log why they failed, log outputs and
// named log scopes.

#include "engine/core/object/object.h"

#include <concepts>
#include <cstdio>

namespace Vek {

enum LogLevel : s32 {
    kLogError = 0,
    kLogWarning = 1,
    kLogInfo = 2,
    kLogDebug = 3,
    kLogTemporary = 4,
};

constexpr size_t kLogLineSize = 1024;

// One line to the root's log outputs, as Root::Log writes it.
void Log(s32 level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// What an operation that failed answers, as false or as a null pointer, so
// that logging the failed operation and returning read the same everywhere:
//     if (!file) return LogFailure(kLogError, "Vek::Texture::Load -> %s not found", name);
struct Failure {
    template <class T>
        requires std::same_as<T, bool>
    operator T() const {
        return false;
    }
    template <class T>
    operator T*() const {
        return nullptr;
    }
};
// Logs the line and answers the failure.
Failure LogFailure(s32 level, const char* format, ...) __attribute__((format(printf, 2, 3)));

class LogOutput : public Object {
    VEK_DECLARE_CLASS(LogOutput)
    explicit LogOutput(const VekString& name = VekString()) : Object(name) {}
    // Receives each finished line, without a line end.
    virtual void Write(const char* line) = 0;
};

// Writes every line to a file and flushes it at once.
class FileLogOutput : public LogOutput {
    VEK_DECLARE_CLASS(FileLogOutput)
    explicit FileLogOutput(const VekString& fileName);
    ~FileLogOutput() override;
    void Write(const char* line) override;
    bool IsOpen() const { return m_File != nullptr; }

    std::FILE* m_File = nullptr;
    VekString m_FileName;
};

class StdOutLogOutput : public LogOutput {
    VEK_DECLARE_CLASS(StdOutLogOutput)
    explicit StdOutLogOutput(const VekString& name = VekString()) : LogOutput(name) {}
    void Write(const char* line) override;
};

// Logs "<title> -> Scope opened" now and "<title format> -> Scope closed" when
// it goes; the lines in between are indented by one blank.
class LogScope {
public:
    LogScope(s32 level, const char* titleFormat, ...) __attribute__((format(printf, 3, 4)));
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    const char* m_Format = nullptr;
    s32 m_Level = kLogInfo;
};

}  // namespace Vek
