/*
 * Fills the fields with the player's switches once, at construction. Both constructors go through
 * Read, which opens the file, loads its lines into the root's string table and then looks each
 * known key up there, with LumModConfigParseInt turning the text into a number. A key that is
 * absent leaves its field at the initial value from the class. The root has to exist before a file
 * can be read.
 */
#include "launcher/core/lum_mod_config.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/user_files.h"
#include "engine/core/root/root.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr const char kDefaultFile[] =
    "# 1 - enable; 0 - disable\r\n"
    "kry_feedback_widget = \"1\" #enables feedback widget\r\n"
    "kry_impose = \"1\" #enables card imposing - disabling does not affect Daredevil characters\r\n"
    "kry_coloring = \"1\" #enables dungeon tinting - disable on older Radeon if noise is present on dungeon walls\r\n"
    "kry_kb_backlight = \"50\" #ambient light power on keyboard effects (not always supported)\r\n"
    "kry_shake = \"1\" #enables dungeon shaking\r\n"
    "auto_attack = \"1\" #Enables autoattack, this can be set to zero to disable, experimental!\r\n"
    "set_cursor_scale = \"100\" #Cursor size (percent, values other than 100 will blur the sprite a bit)\r\n"
    "achievementsEnabled = \"1\" #enables achievements\r\n";

}  // namespace

bool LumModConfigParseInt(const VekString& text, s32& value) {
    const char* start = text.c_str();
    char* end = nullptr;
    // strtoll reports overflow only through errno and never clears it, so an ERANGE left by an
    // earlier call would reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(start, &end, 0);
    if (end == start || *end != '\0' || errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN) return false;
    if (parsed == INT_MAX || parsed == INT_MIN) {
        value = 0;
        return false;
    }
    value = s32(parsed);
    return true;
}

LumModConfig::LumModConfig() { Read(Vek::UserFileToRead(kFileName), Vek::UserFilePath(kFileName)); }

LumModConfig::LumModConfig(const VekString& path) { Read(path, path); }

void LumModConfig::Read(const VekString& path, const VekString& createPath) {
    Vek::RefPtr<Vek::DiskFile> file(Vek::DiskFile::Create(path, "rb"));
    if (!file->IsOpen()) {
        file = Vek::DiskFile::Create(createPath, "wb");
        if (file->IsOpen()) {
            // The array's closing zero byte stays out of the file, and binary mode keeps each
            // "\r\n" as it stands.
            file->Write(kDefaultFile, sizeof kDefaultFile - 1);
            std::fflush(file->m_File.Handle());
        }
        // A file just created is not parsed back: the fields keep their initial values.
        return;
    }
    Vek::Root* root = Vek::Root::Get();
    root->m_StringTable.Load(file.Get());
    struct Key {
        const char* m_Name;
        s32* m_Field;
    } const keys[] = {
        {"kry_feedback_widget", &m_FeedbackWidget}, {"kry_impose", &m_CardImposing},
        {"kry_shake", &m_DungeonShaking},           {"kry_coloring", &m_DungeonTinting},
        {"kry_kb_backlight", &m_KeyboardBacklight}, {"auto_attack", &m_AutoAttack},
        {"launcherGUI", &m_LauncherMenuExtras},     {"achievementsEnabled", &m_AchievementsEnabled},
    };
    // The parser's answer is ignored here: "50%" leaves a field as it was, while "2147483647"
    // fails too but sets it to 0.
    for (const Key& key : keys)
        if (root->HasString(key.m_Name)) LumModConfigParseInt(root->GetString(key.m_Name), *key.m_Field);
    if (root->HasString("set_cursor_scale")) {
        s32 percent = 100;
        // Failure is tested before percent is used, because an extreme value fails with percent
        // already set to 0. A valid "150" gives 1.5.
        if (!LumModConfigParseInt(root->GetString("set_cursor_scale"), percent))
            m_CursorScale = 1.0f;
        else if (percent != 100)
            m_CursorScale = f32(percent) / 100.0f;
    }
}
