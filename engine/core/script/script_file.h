#pragma once
// One script file; the object name is its path as the root opens it
// ("data\town_song.as").

#include "engine/core/script/script_provider_base.h"

namespace Vek {

class ScriptFile : public ScriptProviderBase {
    VEK_DECLARE_CLASS(ScriptFile)
    explicit ScriptFile(const VekString& path) : ScriptProviderBase(path) {}

    // Adds the file's text, preprocessed; a missing file adds nothing.
    void AddScriptSections(ScriptModule* module) override;
};

}  // namespace Vek
