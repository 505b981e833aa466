#pragma once
// A lock that one process at a time holds: an exclusive flock on a file of
// the lock's name in $XDG_RUNTIME_DIR (or the system's temporary folder when
// that is not set), kept from the attempt that took it until the process ends.
// A child made by fork does not keep it.

#include <string>

enum InstanceLockResult {
    kInstanceLockAcquired,
    // Another process holds the lock.
    kInstanceLockHeld,
    // The lock file cannot be opened for us.
    kInstanceLockAccessDenied,
    // The lock file cannot be opened for another reason.
    kInstanceLockNoFile,
    // The file opened but could not be locked for another reason.
    kInstanceLockFailed,
};

struct InstanceLockAttempt {
    InstanceLockResult m_Result = kInstanceLockFailed;
    // errno of the failed call; 0 on success.
    int m_Error = 0;
    // errno of closing the file after a failed lock; 0 when it closed.
    int m_CloseError = 0;
};

// Where the lock of that name lives.
std::string GetInstanceLockPath(const char* name);
// One attempt, without waiting. Taking a lock this process holds already
// answers acquired.
InstanceLockAttempt TryAcquireInstanceLock(const char* name);
// Gives the lock up (the process end does that by itself).
void ReleaseInstanceLock(const char* name);
