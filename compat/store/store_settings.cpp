#include "compat/store/store_settings.h"

#include "compat/store/store_file.h"
#include "compat/store/store_log.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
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

namespace {

// Reads the settings text into s; true when it named a user (a sound user id).
bool ParseSettings(const std::string& text, const std::string& path, UserSettings& s) {
    bool named = false;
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
            if (ParseUInt64(value, number) && std::uint32_t(number) != 0) {
                s.m_UserId = number;
                named = true;
            } else {
                Log().Write(0, "store: %s line %d: bad user id \"%s\"", path.c_str(), lineNumber, value.c_str());
            }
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
    return named;
}

// The account of the one account folder of the save area ("<id>" as a
// signed decimal number), 0 when there is none or more than one.
std::uint32_t OnlyAccountFolder(const std::string& folder, int& found) {
    found = 0;
    std::uint32_t account = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (!it->is_directory(ec)) continue;
        const std::string name = it->path().filename().string();
        char* end = nullptr;
        errno = 0;
        const long long id = std::strtoll(name.c_str(), &end, 10);
        if (name.empty() || *end || errno || id == 0 || id < INT32_MIN || id > INT32_MAX) continue;
        ++found;
        account = std::uint32_t(std::int32_t(id));
    }
    return found == 1 ? account : 0;
}

// The damaged file is kept beside, never overwritten.
void KeepDamaged(const std::string& path) {
    std::error_code ec;
    for (int n = 0; n < 100; ++n) {
        const std::string kept = path + ".corrupted" + (n ? "." + std::to_string(n) : std::string());
        if (std::filesystem::exists(kept, ec)) continue;
        std::filesystem::copy_file(path, kept, ec);
        if (ec) Log().Write(0, "store: cannot keep %s as %s (%s)", path.c_str(), kept.c_str(), ec.message().c_str());
        return;
    }
}

}  // namespace

UserSettings LoadUserSettings(const std::string& folder) {
    const std::string path = folder + "/" + kSettingsFileName;
    const std::string backupPath = path + ".backup";
    std::string text;
    bool exists = false;
    const bool read = ReadTextFile(path, text, exists);
    if (!read && !exists) return CreateSettings(folder, path);

    UserSettings s;
    if (!read) Log().Write(0, "store: cannot read %s", path.c_str());
    if (read && ParseSettings(text, path, s)) {
        // A copy of the sound file: the account survives damage to it.
        std::string backup;
        bool backupExists = false;
        if (!ReadTextFile(backupPath, backup, backupExists) || backup != text) WriteTextFileSafely(backupPath, text);
        return s;
    }

    // The user id names the save folder: without it every later start would
    // lose sight of the player's progress.
    std::string backup;
    bool backupExists = false;
    UserSettings fromBackup;
    if (ReadTextFile(backupPath, backup, backupExists) && ParseSettings(backup, backupPath, fromBackup)) {
        Log().Write(1, "store: %s is damaged; its account %llu comes from %s", path.c_str(),
                    (unsigned long long)fromBackup.m_UserId, backupPath.c_str());
        if (exists) KeepDamaged(path);
        WriteTextFileSafely(path, backup);
        return fromBackup;
    }
    int folders = 0;
    if (const std::uint32_t account = OnlyAccountFolder(folder, folders)) {
        s.m_UserId = account;
        Log().Write(1, "store: %s is damaged; its account %u comes from the save area's one account folder",
                    path.c_str(), account);
        if (exists) KeepDamaged(path);
        if (s.m_PersonaName.empty()) s.m_PersonaName = "Player";
        WriteTextFileSafely(path, FormatSettings(s));
        return s;
    }
    Log().Write(0, "store: %s is damaged and its account cannot be recovered (%d account folders); nobody is signed in",
                path.c_str(), folders);
    s.m_UserId = 0;
    s.m_AccountLost = true;
    return s;
}

}  // namespace store
