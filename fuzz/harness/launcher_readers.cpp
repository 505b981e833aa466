// The launcher's readers: its settings over the registry file. (Its other
// files are string tables, object files and fixed-size markers, which the
// core's readers cover.)

#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"
#include "launcher/core/lum_settings.h"

namespace VekFuzz {

namespace {

void FeedSettings(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    const std::string path = env.WriteFile("registry.xml", data, size);
    { LumSettings settings(path); }
    env.Clean();
}

}  // namespace

std::vector<Reader> LauncherReaders() { return {{"settings", &FeedSettings, &SettingsSeeds}}; }

}  // namespace VekFuzz
