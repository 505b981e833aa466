/*
 * Passes finished log lines to the root as an argument, so percent signs stay literal, or to
 * stderr without one.
 */
#include "engine/platform/online/store_compat_log.h"

#include "engine/core/root/root.h"

namespace Vek {

void LogCompatLine(int level, const char* text) {
    if (Root* root = Singleton<Root>::GetIfExists())
        root->Log(level, "%s", text);
    else
        std::fprintf(stderr, "%s\n", text);
}

}  // namespace Vek
