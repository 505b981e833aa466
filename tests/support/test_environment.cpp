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
    // libvorbisenc keeps part of its setup for more than two channels (the
    // audio tests encode their fixtures with it).
    return "leak:libcrypto.so\n"
           "leak:vorbis_encode_setup_init\n";
}

// No tracking of dynamic TLS blocks: with the GL driver loaded at run time
// the leak check at exit can read a damaged block entry and crash, depending
// on the process's memory layout. Our own thread-local data is static TLS.
// A pointer kept to a finished call's local is found where it is used.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0:detect_stack_use_after_return=1";
}

// Races that ThreadSanitizer sees inside uninstrumented libraries: OpenAL
// Soft's mixer threads synchronise with its device calls in ways it cannot
// follow (both sides of every such report lie within the library).
extern "C" const char* __tsan_default_suppressions() { return "race:libopenal.so\n"; }
