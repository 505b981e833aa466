#include "tests/program/program_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <stb/stb_image_write.h>

namespace VekTest {

namespace fs = std::filesystem;

namespace {

// A child the tests start ends with the test process, however that ends
// (killed at ctest's time-out, a crash), not only at a tear-down that
// never comes then. Called in the child after fork (and after any change
// of user, which clears the setting), with the parent's pid.
void EndWithParent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent ended before the setting took hold.
    if (getppid() != parent) _exit(126);
}

}  // namespace

VirtualDisplay::VirtualDisplay(const char* screen) {
    if (std::system("command -v Xvfb xwininfo xdotool xwd >/dev/null 2>&1") != 0) return;
    int out[2];
    if (pipe(out) != 0) return;
    const pid_t parent = getpid();
    m_Pid = fork();
    if (m_Pid == 0) {
        EndWithParent(parent);
        close(out[0]);
        const std::string fd = std::to_string(out[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen, nullptr);
        _exit(127);
    }
    close(out[1]);
    // Xvfb writes the display number and a new line once it serves.
    std::string number;
    char c = 0;
    pollfd p{out[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') number += c;
    close(out[0]);
    if (!number.empty()) m_Name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (m_Pid <= 0) return;
    kill(m_Pid, SIGTERM);
    waitpid(m_Pid, nullptr, 0);
}

int VirtualDisplay::Run(const std::string& command) const {
    return std::system(("DISPLAY=" + m_Name + " " + command).c_str());
}

std::string VirtualDisplay::FindWindow(const std::string& title) const {
    FILE* list = popen(("DISPLAY=" + m_Name + " xwininfo -root -children 2>/dev/null").c_str(), "r");
    if (!list) return {};
    std::string id;
    char line[512];
    while (fgets(line, sizeof line, list))
        if (id.empty() && std::strstr(line, ("\"" + title + "\"").c_str())) id = std::strtok(line, " \t");
    pclose(list);
    return id;
}

std::string VirtualDisplay::WaitForWindow(const std::string& title, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::string id = FindWindow(title);
        if (!id.empty()) return id;
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // What the display held instead, for the failure's report.
    std::fprintf(stderr, "no window \"%s\" on %s within %d ms; its windows:\n", title.c_str(), m_Name.c_str(),
                 timeoutMs);
    Run("xwininfo -root -children >&2");
    return {};
}

double VirtualDisplay::Picture::LitShare(int left, int top, int right, int bottom) const {
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, m_Width), bottom = std::min(bottom, m_Height);
    size_t lit = 0, all = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++all) {
            const uint32_t p = At(x, y);
            if ((p >> 16 & 0xFF) > 24 || (p >> 8 & 0xFF) > 24 || (p & 0xFF) > 24) ++lit;
        }
    return all ? double(lit) / double(all) : 0.0;
}

double VirtualDisplay::Picture::ChangedShare(const Picture& other) const {
    if (m_Width != other.m_Width || m_Height != other.m_Height || m_Pixels.empty()) return 1.0;
    // Every fourth pixel of every fourth row tells enough.
    size_t changed = 0, all = 0;
    for (int y = 0; y < m_Height; y += 4)
        for (int x = 0; x < m_Width; x += 4, ++all) {
            const uint32_t a = At(x, y), b = other.At(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 40) {
                    ++changed;
                    break;
                }
        }
    return all ? double(changed) / double(all) : 1.0;
}

bool VirtualDisplay::Picture::SavePng(const fs::path& path) const {
    if (m_Pixels.empty()) return false;
    std::vector<unsigned char> rgb(m_Pixels.size() * 3);
    for (size_t i = 0; i < m_Pixels.size(); ++i) {
        rgb[3 * i] = (unsigned char)(m_Pixels[i] >> 16);
        rgb[3 * i + 1] = (unsigned char)(m_Pixels[i] >> 8);
        rgb[3 * i + 2] = (unsigned char)m_Pixels[i];
    }
    return stbi_write_png(path.c_str(), m_Width, m_Height, 3, rgb.data(), m_Width * 3) != 0;
}

// An xwd dump: a header of big-endian 32-bit fields, the window's name, the
// colour map, then the rows of a 32-bit true-colour image.
VirtualDisplay::Picture VirtualDisplay::Capture(const std::string& window) const {
    Picture picture;
    FILE* dump = popen(("DISPLAY=" + m_Name + " xwd -silent -id " + window + " 2>/dev/null").c_str(), "r");
    if (!dump) return picture;
    std::string bytes;
    char chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, dump)) > 0;) bytes.append(chunk, n);
    pclose(dump);
    auto field = [&](size_t i) -> uint32_t {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    };
    if (bytes.size() < 100) return picture;
    const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
    const uint64_t start = uint64_t(headerSize) + 12ull * colours;
    if (format != 2 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 16384 || height > 16384 ||
        bytesPerLine < 4ull * width || start + uint64_t(bytesPerLine) * height > bytes.size())
        return picture;
    // Each mask's shift and width, found once.
    struct Channel {
        uint32_t m_Shift = 0, m_Mask = 0;
        explicit Channel(uint32_t mask) {
            if (!mask) return;
            while (!(mask & 1)) mask >>= 1, ++m_Shift;
            m_Mask = mask;
        }
        uint32_t operator()(uint32_t pixel) const { return m_Mask ? (pixel >> m_Shift & m_Mask) * 255 / m_Mask : 0u; }
    };
    const Channel red(redMask), green(greenMask), blue(blueMask);
    picture.m_Width = int(width);
    picture.m_Height = int(height);
    picture.m_Pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* b =
                reinterpret_cast<const unsigned char*>(bytes.data()) + start + uint64_t(y) * bytesPerLine + 4 * x;
            const uint32_t pixel = byteOrder == 0
                                       ? uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0]
                                       : uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
            picture.m_Pixels[size_t(y) * width + x] = red(pixel) << 16 | green(pixel) << 8 | blue(pixel);
        }
    return picture;
}

fs::path ProgramProcess::Program() {
    const char* named = std::getenv("VEK_TEST_PROGRAM");
    return named && *named ? fs::absolute(named) : fs::path(VEK_KRYVANE_PATH);
}

void ProgramProcess::SetUp() {
    fs::create_directories(m_Dir.Path() / "bin");
    // A hard link keeps the program's own path in the test's folder; a copy
    // where the folders lie on different file systems.
    std::error_code linked;
    fs::create_hard_link(Program(), Exe(), linked);
    if (linked) fs::copy_file(Program(), Exe());
}

void ProgramProcess::TearDown() {
    // Only a child of this process that has not been reaped is waited for
    // here, so a pid reused by another process is never signalled.
    for (pid_t pid : m_Started)
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    m_Started.clear();
    // With "VEK_PROGRAM_SAVES" naming a folder, the user's files the run wrote
    // (saves, settings) are kept there below the test's name, e.g. to seed
    // the fuzz targets of the save formats.
    const char* keep = std::getenv("VEK_PROGRAM_SAVES");
    if (keep && *keep) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path to = fs::path(keep) / (std::string(info->test_suite_name()) + "." + info->name());
        std::error_code ec;
        fs::create_directories(to, ec);
        for (const char* part : {"data", "home"})
            if (fs::exists(m_Dir.Path() / part, ec))
                fs::copy(m_Dir.Path() / part, to / part,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                             fs::copy_options::skip_symlinks,
                         ec);
    }
}

pid_t ProgramProcess::Start(const std::vector<std::pair<std::string, std::string>>& env, const char* argument) {
    fs::create_directories(m_Dir.Path() / "runtime");
    const pid_t parent = getpid();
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
        if (!m_Console.empty()) {
            const int out = open(m_Console.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) dup2(out, 1), dup2(out, 2), close(out);
        }
        chdir(m_Dir.Path().c_str());
        if (m_RunAs && (setgroups(0, nullptr) != 0 || setgid(m_RunAs) != 0 || setuid(m_RunAs) != 0)) _exit(126);
        EndWithParent(parent);
        execl(Exe().c_str(), "kryvane", argument, nullptr);
        _exit(127);
    }
    if (pid > 0) m_Started.push_back(pid);
    return pid;
}

void ProgramProcess::GiveFolderTo(unsigned user) const {
    std::error_code ec;
    // The linked program is the build's own file: the user gets a copy.
    if (fs::hard_link_count(Exe(), ec) > 1) {
        fs::remove(Exe(), ec);
        fs::copy_file(Program(), Exe(), ec);
    }
    lchown(m_Dir.Path().c_str(), user, user);
    for (auto it = fs::recursive_directory_iterator(m_Dir.Path(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        lchown(it->path().c_str(), user, user);
}

fs::path ProgramProcess::FindLog(const fs::path& data) const {
    // The program makes and removes files beside its log (saves, markers),
    // which can end a walk early: a walk that failed is walked again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(data.empty() ? m_Dir.Path() / "data" : data, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == "kryvane_log.txt") return it->path();
        if (!ec) break;
    }
    return {};
}

void ProgramProcess::UseBuiltContent() {
    for (const fs::directory_entry& e : fs::directory_iterator(ProgramFolder()))
        if (e.path().extension() == ".pac") fs::create_symlink(e.path(), m_Dir.Path() / "bin" / e.path().filename());
}

bool ProgramProcess::WaitForLog(pid_t pid, const std::string& text, int timeoutMs, size_t from, const fs::path& data) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        WhileWaiting(pid);
        if (ReadFileBytes(FindLog(data)).find(text, from) != std::string::npos) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void ProgramProcess::KeepPicture(const VirtualDisplay::Picture& picture, const std::string& name) {
    const char* folder = std::getenv("VEK_PROGRAM_SHOTS");
    if (!folder || !*folder || picture.m_Pixels.empty()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path path = fs::path(folder) / (name + ".png");
    EXPECT_TRUE(picture.SavePng(path)) << path;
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
