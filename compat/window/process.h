#pragma once
// The running executable, its command line and the user's folders.

#include <cstdint>
#include <string>
#include <vector>

// Full path of the running executable; empty when it cannot be read.
std::string GetExecutablePath();
// Makes the executable's folder the working folder; false when that fails.
bool SetWorkingFolderToExecutable();

// Keeps the process arguments (UTF-8) for later queries.
void SetProcessArguments(int argc, char** argv);
// The arguments without the program path.
std::vector<std::string> GetProcessArguments();

// Bytes of memory the process holds resident; 0 when unknown.
uint64_t GetProcessResidentBytes();
// Hands memory that was freed but is still held by the allocator back to
// the system (after a large release, such as a finished opening).
void ReturnFreedMemory();
// Blocks of a mebibyte and more (the pictures and sounds a level decodes
// while it loads) are mapped apart from the heap for good, so that each goes
// back to the system as it is freed instead of staying with the allocator.
void MapLargeBlocksApart();
