#pragma once
// The local user of the store layer: "store_settings.txt" in the caller's folder.

#include <cstdint>
#include <string>

namespace store {

struct UserSettings {
    // 0 while nobody is signed in; the low 32 bits are the account id.
    std::uint64_t m_UserId = 0;
    std::string m_PersonaName;
    std::string m_Language = "english";
    std::uint32_t m_AppId = 0;
    // The file was damaged and its account could not be recovered (from the
    // backup, or the save area's one account folder).
    bool m_AccountLost = false;
};

constexpr const char* kSettingsFileName = "store_settings.txt";

// Reads the settings file of the folder. On first run (no file) it creates the
// folder and the file with a newly generated user. A sound file is copied to
// "store_settings.txt.backup". A file whose user id is damaged is kept as
// ".corrupted" and replaced from the backup, else from the one account folder
// of the folder; failing both, nobody is signed in and m_AccountLost is set.
UserSettings LoadUserSettings(const std::string& folder);

}  // namespace store
