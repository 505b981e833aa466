#pragma once
// Minidumps asked of the store go to the program's own dump writer.

#include <cstdint>

namespace store {

// Writes a dump for a crash: the signal or exception code, the platform's crash
// context (may be null) and the build id; the comment set before is passed along.
using MiniDumpWriter = void (*)(std::uint32_t code, void* context, std::uint32_t buildId, const char* comment);

// Installed by the crash handling; null restores the default, which writes nothing and logs.
void SetMiniDumpWriter(MiniDumpWriter writer);
void SetMiniDumpComment(const char* comment);
void WriteMiniDump(std::uint32_t code, void* context, std::uint32_t buildId);

}  // namespace store
