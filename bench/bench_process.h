#pragma once
// What the tools that run the program as a player would share: watching and
// ending the child, finding its log below the run's home, and answering the
// supporter offer in the settings its first start wrote.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace VekBenchRun {

namespace fs = std::filesystem;

inline bool Alive(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// SIGTERM, five seconds to go, then SIGKILL.
inline void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first file of that name below the folder, or the name in it.
inline fs::path FindBelow(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename() == name) return it->path();
    return folder / name;
}

// The program's log below the run's home, or empty while there is none.
inline std::string ProgramLog(const fs::path& home) { return ReadAll(FindBelow(home, "kryvane_log.txt")); }

// Marks the supporter offer answered in the settings the first start wrote,
// as by a player who said "No, thanks" once, so the menu opens without it;
// false (and the tool's complaint) when there are no settings.
inline bool AnswerSupporterOffer(const fs::path& registry, const char* complaint) {
    std::string text = ReadAll(registry);
    const size_t global = text.find("<global>");
    if (global == std::string::npos) {
        std::fprintf(stderr, "%s\n", complaint);
        return false;
    }
    text.insert(global + 8, "\n        <SupporterAnswered val=\"1\" />");
    std::ofstream(registry, std::ios::trunc) << text;
    return true;
}

}  // namespace VekBenchRun
