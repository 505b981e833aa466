// What the idle program costs: starts kryvane, waits past the logo screens and
// the menu's opening and reports the cores it uses and the memory it holds
// resident over a span.
// The span begins a settling time after the menu's first line.
// Under the offscreen video driver always, and in a real window when DISPLAY
// names an X server. Each run gets a fresh temporary home (store, logs and
// saves land there) and program folder (the program and links to the
// content packages beside it); the shader cache stays the user's, as for a
// player. A first start answers what a fresh profile asks once (the language,
// stopped at its window; the feedback agreement and the supporter offer,
// declined), and sound goes to OpenAL's null device, so the measured start
// reaches the menu itself rather than a window or message box.
//
//   idle_bench [--program PATH] [--floor PATH] [--peer PATH] [--settle SECONDS]
//              [--span SECONDS] [--runs N] [--offscreen-only | --window-only]
//
// After the program's runs in a mode, renderer_floor (built beside this tool)
// runs once in the same mode: what the renderer alone costs for the least the
// idle menu draws, so the program's figure can be read against it.
//
// With --peer, another game's title screen is measured the same way in each
// mode, after the program's runs: Debian's flare-engine with flare-game
// ("--peer /usr/games/flare"), on a fresh home whose first start dismissed its
// one-time question, at its default window size, with SDL's dummy sound
// driver. The program's lowest figures are then printed as ratios of the
// peer's lowest ones, beside the goal (at most 0.6 of its cores and 1.25 of
// its resident memory).
//
// CPU time is the process's own (utime + stime of every thread), so work of
// other processes on a shared machine does not count; the lowest of several
// runs is the figure to compare.

#include "bench/bench_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace VekBenchRun;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string m_Program;
    std::string m_Floor;
    std::string m_Peer;
    double m_Settle = 60.0;  // after the menu's first line: past its opening (welcome at 38 s) and settled
    double m_PeerSettle = 10.0;  // past the peer's loading to its title screen
    double m_Span = 10.0;
    int m_Runs = 3;
    bool m_Offscreen = true;
    bool m_Window = true;
};

// CPU seconds of one thread or process from its stat line (fields 14 and 15).
double StatCpuSeconds(const fs::path& stat) {
    std::ifstream in(stat);
    std::string line;
    if (!std::getline(in, line)) return 0.0;
    // The name in parentheses may hold spaces: count fields after its end.
    size_t close = line.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

std::string ReadLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Resident kilobytes (VmRSS); 0 once the process is gone.
long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// CPU seconds per thread group: the main thread, and the others by name
// without a trailing number ("llvmpipe-3" counts as "llvmpipe").
std::map<std::string, double> ThreadCpu(pid_t pid) {
    std::map<std::string, double> out;
    std::error_code ec;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : fs::directory_iterator(tasks, ec)) {
        std::string name = ReadLine(task.path() / "comm");
        if (task.path().filename() == std::to_string(pid)) {
            name = "main";
        } else {
            while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == '-'))
                name.pop_back();
            if (name.empty() || name == "kryvane") name = "other";
        }
        out[name] += StatCpuSeconds(task.path() / "stat");
    }
    return out;
}

struct Sample {
    double m_Cores = 0.0;
    double m_MeanMb = 0.0;
    double m_MaxMb = 0.0;
    std::map<std::string, double> m_ThreadCores;
    bool m_Ok = false;
};

// A copy of the program with links to the packages of its folder, in bin/ of
// the run's folder; false (and why) when it cannot be made.
bool PrepareProgram(const Options& o, const fs::path& dir, fs::path& program) {
    std::error_code ec;
    const fs::path source = o.m_Program;
    fs::create_directories(dir / "bin", ec);
    program = dir / "bin" / source.filename();
    if (!ec) fs::copy_file(source, program, ec);
    for (const auto& e : fs::directory_iterator(source.parent_path(), ec))
        if (e.path().extension() == ".pac") fs::create_symlink(fs::absolute(e.path()), dir / "bin" / e.path().filename(), ec);
    // Declined once: the start-up does not wait in the agreement's window.
    std::ofstream(dir / "bin" / "nofeedback.txt").flush();
    if (ec) std::fprintf(stderr, "idle_bench: cannot prepare %s: %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

void SetVideoDriver(bool window) {
    if (window) unsetenv("SDL_VIDEODRIVER");
    else setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

using Env = std::vector<std::pair<std::string, std::string>>;

// Starts the file with the variables set and the mode's video driver, its
// output appended to stdout.txt in home.
pid_t Spawn(const std::string& path, const fs::path& home, bool window, const Env& env) {
    const std::string log = (home / "stdout.txt").string();
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("idle_bench: fork");
        return pid;
    }
    if (pid == 0) {
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        SetVideoDriver(window);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

pid_t Launch(const fs::path& program, const fs::path& home, bool window) {
    // The single-instance lock lives in the runtime folder: a running
    // player's program or another measurement does not stop this one.
    return Spawn(program.string(), home, window,
                 {{"HOME", home.string()},
                  {"XDG_DATA_HOME", home.string()},
                  {"XDG_RUNTIME_DIR", home.string()},
                  {"ALSOFT_DRIVERS", "null"}});
}

// Cores and resident memory of a running process over a span.
Sample Measure(pid_t pid, double span) {
    Sample s;
    const fs::path stat = "/proc/" + std::to_string(pid) + "/stat";
    const double cpu0 = StatCpuSeconds(stat);
    const auto threads0 = ThreadCpu(pid);
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration<double>(span);
    double sumKb = 0.0;
    long maxKb = 0;
    int samples = 0;
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        long kb = ResidentKb(pid);
        if (kb <= 0) break;
        sumKb += double(kb);
        maxKb = std::max(maxKb, kb);
        ++samples;
    }
    const double cpu1 = StatCpuSeconds(stat);
    const auto threads1 = ThreadCpu(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!Alive(pid) || samples == 0) return s;
    s.m_Cores = (cpu1 - cpu0) / wall;
    s.m_MeanMb = sumKb / samples / 1024.0;
    s.m_MaxMb = double(maxKb) / 1024.0;
    for (const auto& [name, cpu] : threads1) {
        auto before = threads0.find(name);
        s.m_ThreadCores[name] = (cpu - (before == threads0.end() ? 0.0 : before->second)) / wall;
    }
    s.m_Ok = true;
    return s;
}

// A new folder of the run's own below /tmp; false (said why) when none can be made.
bool MakeRunFolder(const char* prefix, fs::path& dir) {
    std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("idle_bench: mkdtemp");
        return false;
    }
    dir = pattern;
    return true;
}

Sample RunOnce(const Options& o, bool window) {
    Sample s;
    std::error_code ec;
    fs::path dir;
    if (!MakeRunFolder("idle_bench", dir)) return s;
    const fs::path home = dir / "home";
    const std::string log = (home / "stdout.txt").string();
    fs::path program;
    fs::create_directories(home, ec);
    if (ec || !PrepareProgram(o, dir, program)) return s;
    // The first start stops at the language window, asked once per profile.
    pid_t first = Launch(program, home, false);
    if (first < 0) return s;
    const auto askEnd = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < askEnd && Alive(first) &&
           ProgramLog(home).find("select_language.proto_frm") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!Alive(first)) {
        std::fprintf(stderr, "idle_bench: the first start ended early (its output: %s)\n", log.c_str());
        return s;
    }
    Stop(first);
    const fs::path registry = FindBelow(dir, "registry.xml");
    if (!AnswerSupporterOffer(registry, ("idle_bench: no settings written at " + registry.string()).c_str())) return s;
    pid_t pid = Launch(program, home, window);
    if (pid < 0) return s;
    // The settling time counts from the menu's first line: a slow machine
    // takes longer over the logo screens and the loader, and the opening's
    // films are not measured as the idle menu.
    const char kMenuMade[] = "LumMainMenu -> Menu";
    const auto menuEnd = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < menuEnd && Alive(pid) && ProgramLog(home).find(kMenuMade) == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (Alive(pid) && ProgramLog(home).find(kMenuMade) == std::string::npos)
        std::fprintf(stderr, "idle_bench: the program has not reached the menu; measuring anyway\n");
    const auto settleEnd = Clock::now() + std::chrono::duration<double>(o.m_Settle);
    while (Clock::now() < settleEnd && Alive(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!Alive(pid)) {
        std::fprintf(stderr, "idle_bench: the program ended during the logo screens (its output: %s)\n", log.c_str());
        return s;
    }
    s = Measure(pid, o.m_Span);
    if (!s.m_Ok) {
        std::fprintf(stderr, "idle_bench: the program ended while measured (its output: %s)\n", log.c_str());
        return s;
    }
    Stop(pid);
    fs::remove_all(dir, ec);
    return s;
}

// The peer's first start writes its settings; its one-time question is then
// marked answered, as a player who answered it once.
bool DismissPeerQuestion(const fs::path& settings) {
    std::ifstream in(settings);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string key = "move_type_dimissed=0";
    const size_t at = text.find(key);
    if (at == std::string::npos) {
        std::fprintf(stderr, "idle_bench: the peer wrote no settings at %s\n", settings.c_str());
        return false;
    }
    text.replace(at, key.size(), "move_type_dimissed=1");
    std::ofstream(settings, std::ios::trunc) << text;
    return true;
}

pid_t LaunchPeer(const Options& o, const fs::path& home, bool window) {
    return Spawn(o.m_Peer, home, window,
                 {{"HOME", home.string()},
                  {"XDG_CONFIG_HOME", (home / ".config").string()},
                  {"XDG_DATA_HOME", (home / ".local" / "share").string()},
                  {"XDG_RUNTIME_DIR", home.string()},
                  {"SDL_AUDIODRIVER", "dummy"}});
}

Sample RunPeerOnce(const Options& o, bool window) {
    Sample s;
    std::error_code ec;
    fs::path dir;
    if (!MakeRunFolder("idle_bench_peer", dir)) return s;
    const fs::path home = dir / "home";
    const fs::path settings = home / ".config" / "flare" / "settings.txt";
    // The peer makes only its own folders inside these.
    fs::create_directories(home / ".config", ec);
    fs::create_directories(home / ".local" / "share", ec);
    pid_t first = LaunchPeer(o, home, window);
    if (first < 0) return s;
    const auto askEnd = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < askEnd && Alive(first) && !fs::exists(settings))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Past the writing of the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (!Alive(first)) {
        std::fprintf(stderr, "idle_bench: the peer's first start ended early (its output: %s/stdout.txt)\n",
                     home.c_str());
        return s;
    }
    Stop(first);
    if (!DismissPeerQuestion(settings)) return s;
    pid_t pid = LaunchPeer(o, home, window);
    if (pid < 0) return s;
    const auto settleEnd = Clock::now() + std::chrono::duration<double>(o.m_PeerSettle);
    while (Clock::now() < settleEnd && Alive(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    s = Measure(pid, o.m_Span);
    if (!s.m_Ok) {
        std::fprintf(stderr, "idle_bench: the peer ended before it was measured (its output: %s/stdout.txt)\n",
                     home.c_str());
        return s;
    }
    Stop(pid);
    fs::remove_all(dir, ec);
    return s;
}

struct Lowest {
    double m_Cores = 1e9, m_Mb = 1e9;
    bool Ok() const { return m_Cores < 1e9; }
};

// Runs o.m_Runs measurements, prints each and the lowest figures.
template <class RunFn>
Lowest Series(const Options& o, const char* mode, const char* who, RunFn run) {
    Lowest lowest;
    for (int n = 1; n <= o.m_Runs; ++n) {
        Sample s = run();
        if (!s.m_Ok) continue;
        std::printf("%-9s %s run %d: %.3f cores, resident %.1f MB (max %.1f MB); by thread:", mode, who, n, s.m_Cores,
                    s.m_MeanMb, s.m_MaxMb);
        for (const auto& [name, cores] : s.m_ThreadCores) std::printf(" %s %.3f", name.c_str(), cores);
        std::printf("\n");
        std::fflush(stdout);
        lowest.m_Cores = std::min(lowest.m_Cores, s.m_Cores);
        lowest.m_Mb = std::min(lowest.m_Mb, s.m_MeanMb);
    }
    if (lowest.Ok())
        std::printf("%-9s %s lowest: %.3f cores, resident %.1f MB\n", mode, who, lowest.m_Cores, lowest.m_Mb);
    return lowest;
}

void Report(const Options& o, bool window) {
    const char* mode = window ? "window" : "offscreen";
    const Lowest program = Series(o, mode, "program", [&] { return RunOnce(o, window); });
    if (!o.m_Peer.empty()) {
        const Lowest peer = Series(o, mode, "peer", [&] { return RunPeerOnce(o, window); });
        if (program.Ok() && peer.Ok() && peer.m_Cores > 0 && peer.m_Mb > 0) {
            const double cores = program.m_Cores / peer.m_Cores, memory = program.m_Mb / peer.m_Mb;
            std::printf(
                "%-9s program / peer: %.2f of its cores (goal at most 0.60: %s), %.2f of its resident memory"
                " (goal at most 1.25: %s)\n",
                mode, cores, cores <= 0.6 ? "met" : "missed", memory, memory <= 1.25 ? "met" : "missed");
        }
    }
    if (o.m_Floor.empty()) return;
    // The floor prints its own line; its figure follows the program's.
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        SetVideoDriver(window);
        const std::string span = std::to_string(o.m_Span);
        execl(o.m_Floor.c_str(), o.m_Floor.c_str(), "--span", span.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "idle_bench: %s did not run\n", o.m_Floor.c_str());
}

bool XServerPresent() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const char* colon = std::strchr(display, ':');
    if (!colon || colon != display) return true;  // a remote display: let the program try
    const int number = std::atoi(colon + 1);
    return fs::exists("/tmp/.X11-unix/X" + std::to_string(number));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::error_code ec;
    const fs::path self = fs::canonical("/proc/self/exe", ec).parent_path();
    o.m_Program = (self / ".." / "program" / "kryvane").string();
    o.m_Floor = (self / "renderer_floor").string();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--program") o.m_Program = value();
        else if (a == "--floor") o.m_Floor = value();
        else if (a == "--peer")
            o.m_Peer = value();
        else if (a == "--settle") o.m_Settle = std::atof(value());
        else if (a == "--span") o.m_Span = std::atof(value());
        else if (a == "--runs") o.m_Runs = std::max(1, std::atoi(value()));
        else if (a == "--offscreen-only") o.m_Window = false;
        else if (a == "--window-only") o.m_Offscreen = false;
        else {
            std::fprintf(stderr,
                         "usage: %s [--program PATH] [--floor PATH] [--peer PATH] [--settle SECONDS]"
                         " [--span SECONDS] [--runs N] [--offscreen-only | --window-only]\n",
                         argv[0]);
            return 2;
        }
    }
    if (access(o.m_Program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "idle_bench: no program at %s (build the target kryvane)\n", o.m_Program.c_str());
        return 1;
    }
    if (!o.m_Floor.empty() && access(o.m_Floor.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "idle_bench: no renderer floor at %s; measuring without it\n", o.m_Floor.c_str());
        o.m_Floor.clear();
    }
    if (!o.m_Peer.empty() && access(o.m_Peer.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "idle_bench: no peer at %s (Debian's flare-engine installs /usr/games/flare)\n",
                     o.m_Peer.c_str());
        return 1;
    }
    std::printf("%s: %.0f s after the menu appeared, over %.0f s, %d runs\n", o.m_Program.c_str(), o.m_Settle,
                o.m_Span, o.m_Runs);
    if (o.m_Offscreen) Report(o, false);
    if (o.m_Window) {
        if (XServerPresent()) Report(o, true);
        else std::printf("window    skipped: no X server (DISPLAY)\n");
    }
    return 0;
}
