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
};

constexpr const char* kSettingsFileName = "store_settings.txt";

// Reads the settings file of the folder. On first run (no file) it creates the
// folder and the file with a newly generated user. A damaged file is logged and
// left untouched; the values read before the damage stay, a bad user id means
// nobody is signed in.
UserSettings LoadUserSettings(const std::string& folder);

}  // namespace store
