#pragma once
// Log outputs and named log scopes.

#include "engine/core/object/object.h"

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
