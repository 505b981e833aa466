/*
 * Forks a copy of the test process and carries single bytes back to the parent through a pipe,
 * until Kill ends and reaps the child.
 */
#include "tests/support/forked_child.h"

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace VekTest {

ForkedChild ForkedChild::Start(const std::function<void(const Report& report)>& body) {
    ForkedChild child;
    int pipes[2];
    if (::pipe(pipes) != 0) return child;
    const pid_t pid = ::fork();
    if (pid != 0) {
        ::close(pipes[1]);
        child.m_Pid = pid;
        child.m_Progress = pipes[0];
        return child;
    }
    ::close(pipes[0]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    const int progress = pipes[1];
    body([progress](char byte) { (void)!::write(progress, &byte, 1); });
    // Parks the child after body: returning would let the copy run on through the caller's test
    // code.
    for (;;) ::pause();
}

bool ForkedChild::WaitForReport(char* byte, int timeoutMs) const {
    pollfd p{m_Progress, POLLIN, 0};
    char got = 0;
    // A dead child's closed pipe also wakes poll; read then gives 0 and the result is false.
    if (::poll(&p, 1, timeoutMs) != 1 || ::read(m_Progress, &got, 1) != 1) return false;
    if (byte) *byte = got;
    return true;
}

void ForkedChild::Kill() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGKILL);
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
    ::close(m_Progress);
    m_Pid = -1;
    m_Progress = -1;
}

}  // namespace VekTest
