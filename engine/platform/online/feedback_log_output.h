#pragma once
// Mirrors the run's log into "betalog.txt" of the save area, where the next
// start finds it when this run crashed.

#include "engine/core/root/log.h"

#include <cstdio>

namespace Vek {

class BetaLogOutput : public LogOutput {
    VEK_DECLARE_CLASS(BetaLogOutput)
    static constexpr const char* kFileName = "betalog.txt";

    // Opens (truncates) "betalog.txt" in the folder; an empty folder opens nothing.
    BetaLogOutput(const VekString& name, const VekString& folder);
    // The folder of the save manager, when there is one.
    explicit BetaLogOutput(const VekString& name);
    ~BetaLogOutput() override;

    // The line and "\n", flushed at once.
    void Write(const char* line) override;
    bool IsOpen() const { return m_File != nullptr; }

    std::FILE* m_File = nullptr;
};

}  // namespace Vek
