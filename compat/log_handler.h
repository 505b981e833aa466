#pragma once
// Where the stand-in layers send the lines a real service would have been told.
// The program installs a handler; without one the lines go to the error stream.

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace compat {

// Levels as the program uses them: 0 error, 1 warning, 2 info, 3 debug.
using LogHandler = void (*)(int level, const char* text);

class LogChannel {
public:
    void SetHandler(LogHandler handler) { m_Handler.store(handler); }

    void Write(int level, const char* format, ...) const __attribute__((format(printf, 3, 4))) {
        char text[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        if (LogHandler handler = m_Handler.load())
            handler(level, text);
        else
            std::fprintf(stderr, "%s\n", text);
    }

private:
    std::atomic<LogHandler> m_Handler{nullptr};
};

}  // namespace compat
