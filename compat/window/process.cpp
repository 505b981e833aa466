/*
 * Reads facts about the running process from /proc, keeps its arguments and tunes the allocator.
 * The argument list is guarded by a mutex and handed out as a copy, so a later SetProcessArguments
 * does not disturb a caller. Without glibc the two allocator functions do nothing.
 */
#include "compat/window/process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

namespace {
std::mutex g_ArgsMutex;
std::vector<std::string> g_Args;
}  // namespace

std::string GetExecutablePath() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

bool SetWorkingFolderToExecutable() {
    std::string exe = GetExecutablePath();
    if (exe.empty()) return false;
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::path(exe).parent_path(), ec);
    return !ec;
}

void SetProcessArguments(int argc, char** argv) {
    std::lock_guard<std::mutex> lock(g_ArgsMutex);
    g_Args.clear();
    for (int i = 1; i < argc; ++i)
        if (argv[i]) g_Args.emplace_back(argv[i]);
}

std::vector<std::string> GetProcessArguments() {
    std::lock_guard<std::mutex> lock(g_ArgsMutex);
    return g_Args;
}

// statm counts in pages, total size first and resident second: 1000 resident pages of 4096 bytes
// give 4096000.
uint64_t GetProcessResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0, resident = 0;
    int n = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    return n == 2 ? uint64_t(resident) * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Affects later allocations only, so call it before the large blocks are made.
void MapLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed threshold: the allocator no longer raises it after freeing a
    // mapped block, which would put the next large blocks into the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
