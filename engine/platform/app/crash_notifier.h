#pragma once
// Markers that tell the next start whether this run ended abnormally.

#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

namespace Vek {

class VekCrashNotifier : public Singleton<VekCrashNotifier> {
public:
    // Turns a marker left by an abnormal end into the previous-crash marker and
    // writes the active marker with this version; a normal exit removes both.
    void Init(const VekString& name, const VekString& version);
    // "0" when the previous run ended normally, its version after a crash,
    // "Unknown" when the marker cannot be read.
    VekString GetPreviousCrashVersion();

    VekString m_ActivePath;
    VekString m_PreviousPath;
    VekString m_CrashFolder;
};

}  // namespace Vek
