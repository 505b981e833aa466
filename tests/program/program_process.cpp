#include "tests/program/program_process.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace VekTest {

namespace fs = std::filesystem;

void ProgramProcess::SetUp() {
    fs::create_directories(m_Dir.Path() / "bin");
    fs::copy_file(VEK_KRYVANE_PATH, Exe());
}

pid_t ProgramProcess::Start(const std::vector<std::pair<std::string, std::string>>& env, const char* argument) {
    fs::create_directories(m_Dir.Path() / "runtime");
    pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", (m_Dir.Path() / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_Dir.Path() / "runtime").c_str(), 1);
        // What a machine without a display server gives: the offscreen driver.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0", 1);
        // An empty value removes the variable.
        for (const auto& [name, value] : env)
            value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
        chdir(m_Dir.Path().c_str());
        execl(Exe().c_str(), "kryvane", argument, nullptr);
        _exit(127);
    }
    return pid;
}

fs::path ProgramProcess::FindLog() const {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(m_Dir.Path() / "data", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == "kryvane_log.txt") return it->path();
    return {};
}

bool ProgramProcess::WaitForLog(pid_t pid, const std::string& text, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (Log().find(text) != std::string::npos) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int ProgramProcess::Stop(pid_t pid, int sig) {
    kill(pid, sig);
    return Wait(pid);
}

int ProgramProcess::Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace VekTest
