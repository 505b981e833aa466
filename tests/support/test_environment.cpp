// Settings every test process starts with, whoever runs it (ctest, ./test or
// a test executable by hand).

#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        // Headless: no display, no sound card; an existing value wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
};

const TestEnvironment g_Environment;

}  // namespace

// Third-party leaks outside our code, for LeakSanitizer.
extern "C" const char* __lsan_default_suppressions() {
    // OpenSSL keeps per-thread error state that a libcurl worker thread may
    // leave behind when the process ends while thread destructors still run.
    return "leak:libcrypto.so\n";
}

extern "C" const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }
