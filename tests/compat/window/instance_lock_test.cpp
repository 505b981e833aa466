#include "compat/window/instance_lock.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The lock's folder is the user's runtime folder; another process's hold is
// an flock on another open file of that name.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_Saved = old ? old : "";
        m_HadValue = old != nullptr;
        setenv("XDG_RUNTIME_DIR", m_Dir.Str().c_str(), 1);
    }
    void TearDown() override {
        ReleaseInstanceLock("TestLock");
        if (m_Other >= 0) close(m_Other);
        if (m_HadValue)
            setenv("XDG_RUNTIME_DIR", m_Saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    // What another instance does.
    void HoldElsewhere() {
        m_Other = open((m_Dir.Path() / "TestLock").c_str(), O_RDONLY | O_CREAT, 0644);
        ASSERT_GE(m_Other, 0);
        ASSERT_EQ(flock(m_Other, LOCK_EX | LOCK_NB), 0);
    }

    VekTest::TempDir m_Dir;
    std::string m_Saved;
    bool m_HadValue = false;
    int m_Other = -1;
};

TEST_F(InstanceLockTest, OneHolderAtATime) {
    EXPECT_EQ(GetInstanceLockPath("TestLock"), (m_Dir.Path() / "TestLock").string());
    HoldElsewhere();
    InstanceLockAttempt held = TryAcquireInstanceLock("TestLock");
    EXPECT_EQ(held.m_Result, kInstanceLockHeld);
    EXPECT_EQ(held.m_Error, EWOULDBLOCK);
    EXPECT_EQ(held.m_CloseError, 0);

    close(m_Other);
    m_Other = -1;
    EXPECT_EQ(TryAcquireInstanceLock("TestLock").m_Result, kInstanceLockAcquired);
    // Held by this process: asking again is no conflict, another process is refused.
    EXPECT_EQ(TryAcquireInstanceLock("TestLock").m_Result, kInstanceLockAcquired);
    const int other = open((m_Dir.Path() / "TestLock").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    ReleaseInstanceLock("TestLock");
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
}

TEST_F(InstanceLockTest, NoFolderNoLinkAndARelativeRuntimeFolder) {
    // A link in the lock's place is never followed.
    fs::create_symlink(m_Dir.Path() / "elsewhere", m_Dir.Path() / "TestLock");
    InstanceLockAttempt linked = TryAcquireInstanceLock("TestLock");
    EXPECT_EQ(linked.m_Result, kInstanceLockNoFile);
    EXPECT_EQ(linked.m_Error, ELOOP);
    EXPECT_FALSE(fs::exists(m_Dir.Path() / "elsewhere"));

    setenv("XDG_RUNTIME_DIR", (m_Dir.Path() / "missing").c_str(), 1);
    EXPECT_EQ(TryAcquireInstanceLock("TestLock").m_Result, kInstanceLockNoFile);

    setenv("XDG_RUNTIME_DIR", "relative", 1);
    EXPECT_EQ(fs::path(GetInstanceLockPath("TestLock")).parent_path(), fs::temp_directory_path());
}

}  // namespace

// A child process made by fork (a system message box runs in one) does not
// keep the lock once this process lets it go or is killed.
TEST_F(InstanceLockTest, AForkedChildDoesNotHoldTheLock) {
    ASSERT_EQ(TryAcquireInstanceLock("TestLock").m_Result, kInstanceLockAcquired);
    int wait[2], ready[2];
    ASSERT_EQ(pipe(wait), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(wait[1]);
        // Running: whatever fork does for the child has been done.
        (void)!write(ready[1], "r", 1);
        char c;
        while (read(wait[0], &c, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }
    close(wait[0]);
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    ReleaseInstanceLock("TestLock");
    m_Other = open((m_Dir.Path() / "TestLock").c_str(), O_RDONLY);
    ASSERT_GE(m_Other, 0);
    EXPECT_EQ(flock(m_Other, LOCK_EX | LOCK_NB), 0) << "the child still holds the lock";
    close(wait[1]);
    int status = 0;
    waitpid(child, &status, 0);
}
