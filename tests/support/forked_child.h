#pragma once
// A copy of this test process made by fork, running a body with its output
// silenced and telling the test about its progress one byte at a time, until
// the test kills it.

#include <functional>

#include <sys/types.h>

namespace VekTest {

class ForkedChild {
public:
    using Report = std::function<void(char byte)>;
    // Runs body in the child; body never returns (it is killed).
    static ForkedChild Start(const std::function<void(const Report& report)>& body);
    // The next byte the child reported; false when it ended or took longer
    // than the timeout.
    bool WaitForReport(char* byte = nullptr, int timeoutMs = 20000) const;
    // SIGKILL, then waits for the child.
    void Kill();
    bool IsRunning() const { return m_Pid > 0; }

private:
    pid_t m_Pid = -1;
    int m_Progress = -1;
};

}  // namespace VekTest
