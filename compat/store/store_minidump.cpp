#include "compat/store/store_minidump.h"

#include "compat/store/store_log.h"

#include <atomic>
#include <cstring>

namespace store {

namespace {

std::atomic<MiniDumpWriter> g_Writer{nullptr};
// A fixed buffer: a crashing process should not allocate.
char g_Comment[1024] = {};

}  // namespace

void SetMiniDumpWriter(MiniDumpWriter writer) { g_Writer.store(writer); }

void SetMiniDumpComment(const char* comment) {
    std::strncpy(g_Comment, comment ? comment : "", sizeof(g_Comment) - 1);
    g_Comment[sizeof(g_Comment) - 1] = 0;
}

void WriteMiniDump(std::uint32_t code, void* context, std::uint32_t buildId) {
    if (MiniDumpWriter writer = g_Writer.load()) {
        writer(code, context, buildId, g_Comment);
        return;
    }
    Log().Write(0, "store: minidump for code %u (build %u) not written: no dump writer installed", code, buildId);
}

}  // namespace store
