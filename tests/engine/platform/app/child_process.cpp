/*
 * Forks, sets the environment in the child only, replaces the child with a fresh run of this same
 * executable and waits for its end.
 */
#include "tests/engine/platform/app/child_process.h"

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace VekTest {

int RunTestInChild(const std::string& testFilter, const std::vector<std::pair<std::string, std::string>>& env) {
    std::string filter = "--gtest_filter=" + testFilter;
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        setenv("ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:"
                               "allow_user_segv_handler=1:detect_leaks=0", 1);
        execl("/proc/self/exe", "crash_child", filter.c_str(), nullptr);
        // Reached only if execl failed. _exit skips the exit handlers and buffered output
        // inherited from the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace VekTest
