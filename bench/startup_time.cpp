// From process start to the first drawn launcher frame: starts the program
// (10 times, or as often as the argument says) under the offscreen video
// driver in a program folder of its own, holding the packages built next to
// the program, and times each start until the program logs its first frame
// ("LumApp -> first frame drawn" on its error stream). The first start is a
// first run (empty save area); the others start again over its data.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFirstFrame = "LumApp -> first frame drawn";

// Seconds until the first frame, or a negative value when it never came.
double TimeOneStart(const fs::path& folder) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        const std::string exe = (folder / "bin" / "kryvane").string();
        execl(exe.c_str(), "kryvane", nullptr);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    double seconds = -1;
    char buffer[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) break;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, size_t(n));
        if (text.find(kFirstFrame) != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    kill(pid, SIGTERM);
    // Drains what is left so the program never blocks on a full pipe while it ends.
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const fs::path program = VEK_KRYVANE_PATH;
    char pattern[] = "/tmp/kryvane_startup_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path folder = pattern;
    fs::create_directories(folder / "bin");
    fs::create_directories(folder / "runtime");
    fs::copy_file(program, folder / "bin" / "kryvane");
    for (const auto& entry : fs::directory_iterator(program.parent_path()))
        if (entry.is_regular_file() && entry.path().extension() == ".pac")
            fs::copy_file(entry.path(), folder / "bin" / entry.path().filename());

    std::vector<double> times;
    for (int i = 0; i < starts; ++i) {
        const double t = TimeOneStart(folder);
        if (t < 0) {
            std::fprintf(stderr, "start %d: no first frame\n", i + 1);
            fs::remove_all(folder);
            return 1;
        }
        std::printf("start %2d: %.3f s%s\n", i + 1, t, i == 0 ? " (first run)" : "");
        times.push_back(t);
    }
    fs::remove_all(folder);
    std::sort(times.begin(), times.end());
    std::printf("%d starts to the first drawn launcher frame: min %.3f s, median %.3f s, max %.3f s\n", starts,
                times.front(), times[times.size() / 2], times.back());
    return 0;
}
