#pragma once
// Switches that players edit by hand in "custom_settings.txt" in their own
// folder: lines key = "value", '#' comments. Read once; the file is written
// only when it is missing (with the defaults).

#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

class LumModConfig : public Vek::Singleton<LumModConfig> {
public:
    static constexpr const char* kFileName = "custom_settings.txt";

    // Reads the user's file, else the one shipped in the working folder; when
    // neither exists, the user's is created with the defaults.
    LumModConfig();
    // Reads the file or creates it.
    explicit LumModConfig(const VekString& path);
    static LumModConfig* Get() { return Vek::Singleton<LumModConfig>::Get(); }

    s32 m_FeedbackWidget = 1;
    s32 m_CardImposing = 1;
    s32 m_DungeonTinting = 1;
    s32 m_DungeonShaking = 1;
    s32 m_KeyboardBacklight = 50;
    s32 m_AutoAttack = 1;
    f32 m_CursorScale = 1.0f;
    s32 m_LauncherMenuExtras = 1;
    s32 m_AchievementsEnabled = 1;

private:
    void Read(const VekString& path, const VekString& createPath);
};

// An integer as the C library reads one in base 0 (leading blanks, a sign,
// "0x" hexadecimal, a leading 0 octal), all of the text, within s32.
// INT_MAX and INT_MIN set value to 0 and fail; other failures leave it.
bool LumModConfigParseInt(const VekString& text, s32& value);
