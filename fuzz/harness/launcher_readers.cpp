// The launcher's readers: its settings over the registry file, and its
// progress files (achievements, avatars), object files read into their
// owner. (Its mod configuration is a string table and its slot markers are
// fixed-size arrays, which the core's readers cover.)

#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"
#include "engine/core/files/basic_serializator.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_avatar_manager.h"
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

// The owners, made once: each input is read into one of them as the
// launcher's file does (a file of another class is not read).
Vek::Object* ProgressOwner(uint8_t which) {
    static LumAchievManager* achievements = new LumAchievManager;
    static LumAvatarManager* avatars = new LumAvatarManager;
    return which % 2 ? static_cast<Vek::Object*>(avatars) : achievements;
}

namespace {

// The first byte picks the owner: 0 achievements, 1 avatars.
void FeedProgress(const uint8_t* data, size_t size) {
    Environment::Get();
    if (size == 0) return;
    Vek::Object* owner = ProgressOwner(data[0]);
    Vek::RefPtr<Vek::File> file = Environment::MemoryFile(data + 1, size - 1, "achievements.dat");
    Vek::BasicSerializator ser(file.Get(), false);
    if (ser.GetLoadHierarchyRootClass() == owner->GetClass()) ser.LoadHierarchy(owner, false, false);
}

}  // namespace

std::vector<Reader> LauncherReaders() {
    return {{"settings", &FeedSettings, &SettingsSeeds}, {"progress", &FeedProgress, &ProgressSeeds}};
}

}  // namespace VekFuzz
