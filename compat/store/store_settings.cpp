#include "compat/store/store_settings.h"

#include "compat/store/store_file.h"
#include "compat/store/store_log.h"

#include <filesystem>
#include <random>

namespace store {

namespace {

std::uint64_t GenerateUserId() {
    std::random_device device;
    std::uint64_t id = 0;
    while (std::uint32_t(id) == 0) id = (std::uint64_t(device()) << 32) | device();
    return id;
}

std::string FormatSettings(const UserSettings& s) {
    return "user_id=" + std::to_string(s.m_UserId) + "\npersona=" + s.m_PersonaName +
           "\nlanguage=" + s.m_Language + "\napp_id=" + std::to_string(s.m_AppId) + "\n";
}

UserSettings CreateSettings(const std::string& folder, const std::string& path) {
    UserSettings s;
    s.m_UserId = GenerateUserId();
    s.m_PersonaName = "Player";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log().Write(0, "store: cannot create folder %s (%d, %s)", folder.c_str(), ec.value(), ec.message().c_str());
    if (WriteTextFileSafely(path, FormatSettings(s)))
        Log().Write(2, "store: created user %llu (%s) in %s", (unsigned long long)s.m_UserId,
                    s.m_PersonaName.c_str(), path.c_str());
    return s;
}

}  // namespace

UserSettings LoadUserSettings(const std::string& folder) {
    const std::string path = folder + "/" + kSettingsFileName;
    std::string text;
    bool exists = false;
    if (!ReadTextFile(path, text, exists)) {
        if (!exists) return CreateSettings(folder, path);
        Log().Write(0, "store: cannot read %s; nobody is signed in", path.c_str());
        return UserSettings();
    }

    UserSettings s;
    int lineNumber = 0;
    for (const std::string& line : SplitLines(text)) {
        ++lineNumber;
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        unsigned long long number = 0;
        if (eq == std::string::npos) {
            Log().Write(0, "store: %s line %d has no '=': %s", path.c_str(), lineNumber, line.c_str());
        } else if (key == "user_id") {
            if (ParseUInt64(value, number))
                s.m_UserId = number;
            else
                Log().Write(0, "store: %s line %d: bad user id \"%s\"; nobody is signed in", path.c_str(),
                            lineNumber, value.c_str());
        } else if (key == "persona") {
            s.m_PersonaName = value;
        } else if (key == "language") {
            if (value.empty())
                Log().Write(0, "store: %s line %d: empty language; using %s", path.c_str(), lineNumber,
                            s.m_Language.c_str());
            else
                s.m_Language = value;
        } else if (key == "app_id") {
            if (ParseUInt64(value, number) && number <= 0xFFFFFFFFull)
                s.m_AppId = std::uint32_t(number);
            else
                Log().Write(0, "store: %s line %d: bad app id \"%s\"", path.c_str(), lineNumber, value.c_str());
        } else {
            Log().Write(1, "store: %s line %d: unknown setting \"%s\"", path.c_str(), lineNumber, key.c_str());
        }
    }
    return s;
}

}  // namespace store
