/*
 * Checks how many threads the software rasteriser gets, first as a plain function of the user's
 * setting and the core count, then in practice. The second test forks a child for each setting,
 * which creates a real device, counts its own threads by name and hands the number back as its
 * exit status.
 */
#include "compat/d3d/gl/gl_raster_threads.h"

#include "compat/d3d/gl/gl_device.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(RasterThreads, TheUsersValueIsKeptAndTheDefaultSpreadIsCapped) {
    struct Case {
        const char* user;
        unsigned cores;
        const char* chosen;
    };
    const Case cases[] = {
        {"2", 15, ""},  {"16", 15, ""}, {"", 15, ""},          // the user's own value, even an empty one
        {nullptr, 0, ""}, {nullptr, 1, ""}, {nullptr, 4, ""},  // no more than the rasteriser's own count
        {nullptr, 5, "4"}, {nullptr, 15, "4"}, {nullptr, 128, "4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GfxGlRasterThreads(c.user, c.cores), c.chosen)
            << (c.user ? c.user : "(not set)") << " on " << c.cores << " cores";
}

// Linux lists each thread of the process as a directory here, with its name in comm. A name that
// can't be read stays empty and isn't counted.
int RasteriserThreads() {
    int n = 0;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(e.path() / "comm"), name);
        if (name.rfind("llvmpipe-", 0) == 0) ++n;
    }
    return n;
}

// In a child process, as the program makes them: the system, then a GL
// window and the device on it, with LP_NUM_THREADS as given (null: not set).
// Exits with the rasteriser's threads, or kNotSoftware on another driver.
constexpr int kNotSoftware = 255;
int ThreadsInAChild(const char* user) {
    // The environment and the driver's state belong to a process, so a fresh child keeps one case
    // from affecting the next.
    const pid_t pid = fork();
    if (pid == 0) {
        // Set before anything below can start the driver, since a later change could miss its
        // threads.
        if (user) setenv("LP_NUM_THREADS", user, 1);
        else unsetenv("LP_NUM_THREADS");
        GfxGlSystem system;
        SDL_Window* window = nullptr;
        GfxDevice* device = nullptr;
        GfxPresentParams params;
        params.m_BackBufferWidth = params.m_BackBufferHeight = 16;
        params.m_BackBufferFormat = kGfxFmtX8R8G8B8;
        GfxAdapterIdentifier id;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
            !(window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) ||
            GfxFailed(system.CreateDevice(window, 0, &params, &device)) || GfxFailed(system.GetAdapterIdentifier(&id)))
            _exit(254);
        if (id.m_Description.find("llvmpipe") == std::string::npos) _exit(kNotSoftware);
        // An exit status holds only 8 bits, so the cap at 200 keeps a count from wrapping or being
        // taken for 254 (setup failed) or 255. _exit also skips the exit handlers inherited from
        // the test program.
        _exit(std::min(RasteriserThreads(), 200));
    }
    int status = 0;
    // A failed fork or a child killed by a signal gives -1, which no case expects, so the test
    // fails.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(RasterThreads, TheRasteriserStartsWithTheChosenThreads) {
    const unsigned cores = std::thread::hardware_concurrency();
    // With one core, or 0 when the count is unknown, no rasteriser threads are expected.
    const int own = cores > 1 ? int(cores) : 0;
    struct Case {
        const char* user;
        int threads;
    };
    const Case cases[] = {{nullptr, std::min(own, int(kGfxGlRasterThreads))}, {"2", 2}, {"7", 7}};
    for (const Case& c : cases) {
        const int threads = ThreadsInAChild(c.user);
        // Tested before the comparison, as 255 is a marker and not a count; the skip also leaves
        // the remaining cases out.
        if (threads == kNotSoftware) GTEST_SKIP() << "not Mesa's software rasteriser";
        EXPECT_EQ(threads, c.threads) << "LP_NUM_THREADS " << (c.user ? c.user : "not set");
    }
}

}  // namespace
