#include "compat/window/instance_lock.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::mutex g_LockMutex;
// Lock path -> the descriptor that holds it.
std::map<std::string, int> g_Held;

// The held descriptors again, for the child of a fork (a system message box
// shows in one): it closes its copies, so that the lock never outlives this
// process. The child runs without the mutex, so these are plain slots.
constexpr int kForkSlots = 8;
std::atomic<int> g_ForkClose[kForkSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};

void CloseHeldInChild() {
    for (std::atomic<int>& slot : g_ForkClose)
        if (const int fd = slot.load(); fd >= 0) close(fd);
}

void RememberForChild(int fd) {
    static const bool registered = pthread_atfork(nullptr, nullptr, &CloseHeldInChild) == 0;
    (void)registered;
    for (std::atomic<int>& slot : g_ForkClose) {
        int free = -1;
        if (slot.compare_exchange_strong(free, fd)) return;
    }
}

void ForgetForChild(int fd) {
    for (std::atomic<int>& slot : g_ForkClose) {
        int held = fd;
        slot.compare_exchange_strong(held, -1);
    }
}

}  // namespace

std::string GetInstanceLockPath(const char* name) {
    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        folder = runtime;
    } else {
        std::error_code ec;
        folder = std::filesystem::temp_directory_path(ec);
        if (ec) folder = "/tmp";
    }
    return (folder / (name ? name : "")).string();
}

InstanceLockAttempt TryAcquireInstanceLock(const char* name) {
    InstanceLockAttempt attempt;
    const std::string path = GetInstanceLockPath(name);
    std::lock_guard<std::mutex> lock(g_LockMutex);
    if (g_Held.count(path)) {
        attempt.m_Result = kInstanceLockAcquired;
        return attempt;
    }
    // Read-only is enough for flock, so a file that another user made in a
    // shared folder still serves as the machine's one lock; never through a link.
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        attempt.m_Error = errno;
        attempt.m_Result = errno == EACCES || errno == EPERM ? kInstanceLockAccessDenied : kInstanceLockNoFile;
        return attempt;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        g_Held[path] = fd;
        RememberForChild(fd);
        attempt.m_Result = kInstanceLockAcquired;
        return attempt;
    }
    attempt.m_Error = errno;
    attempt.m_Result = errno == EWOULDBLOCK ? kInstanceLockHeld : kInstanceLockFailed;
    if (close(fd) != 0) attempt.m_CloseError = errno;
    return attempt;
}

void ReleaseInstanceLock(const char* name) {
    const std::string path = GetInstanceLockPath(name);
    std::lock_guard<std::mutex> lock(g_LockMutex);
    auto it = g_Held.find(path);
    if (it == g_Held.end()) return;
    ForgetForChild(it->second);
    close(it->second);
    g_Held.erase(it);
}
