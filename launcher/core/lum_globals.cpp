/*
 * Supplies the constant tables and the few changeable process-wide values that the launcher reads.
 * Tables are built on first use and live until the program ends, so the references handed out stay
 * valid.
 */
#include "launcher/core/lum_globals.h"

// The last part repeats kLumBuild in the header; the two have to change together.
const char* const kLumVersion = "1.00.18135";

namespace {
VekString g_PublishedVersion;
}  // namespace

const VekString& LumGetVersion() { return g_PublishedVersion; }
void LumPublishVersion(const VekString& version) { g_PublishedVersion = version; }

LumServices& LumGetServices() {
    // Callers get the shared object itself, so a change made through the reference is seen
    // everywhere.
    static LumServices services;
    return services;
}

const std::vector<char>& LumGetWordBreakCharacters() {
    static const std::vector<char> characters = {' ', '.', ',', '?', '!', ':', ';'};
    return characters;
}

const char* const kLumSectionGlobal = "global";
const char* const kLumSectionNetwork = "network";
const char* const kLumSectionLocale = "locale";

const std::map<s32, VekString>& LumGetProductTable() {
    static const std::map<s32, VekString> table = {
        {1, "kry"}, {2, "lm2"}, {3, "lm3"}, {4, "lm4"}, {5, "lm5"}, {6, "lm6"}, {7, "lm7"}, {8, "lm8"},
    };
    return table;
}

const std::vector<VekString>& LumGetGameStringFiles(s32 gameId) {
    static const std::map<s32, std::vector<VekString>> table = {
        {1, {"kry_demo_main.utf8", "kry_demo_cards.utf8", "kry_demo_gossips.utf8", "kry_demo_common.utf8"}},
        {2, {"lm2_main.utf8"}},
        {3, {"lm3_main.utf8"}},
        {4, {"lm4_main.utf8"}},
        {5, {"lm5_main.utf8"}},
        {6, {"lm6_main.utf8"}},
        {7, {"lm7_main.utf8"}},
        {8, {"lm8_main.utf8"}},
    };
    static const std::vector<VekString> none;
    auto it = table.find(gameId);
    // An unknown id gets the static empty list, so callers can loop over the result without a
    // check.
    return it == table.end() ? none : it->second;
}

// LumAvatarManager derives its limit from this: 1 makes 55 avatars available.
s32 LumCountOwnedGames() { return 1; }

const std::vector<VekString>& LumGetGlobalKeys() {
    // The order must match LumGlobalKey, whose values are positions here: kLumKeyVSync is 4, and
    // entry 4 is "VSync".
    static const std::vector<VekString> keys = {
        "AllowBigRes",     "ScreenResolution", "Fullscreen",      "ScreenPropScalling", "VSync",
        "PauseOutOfFocus", "RazerSupport",     "LogitechSupport", "RefreshRate",        "SfxVolume",
        "MusicVolume",     "MainLanguage",     "Compilation",     "OSLanguageSeen",     "MicrophonePitch",
    };
    return keys;
}
