#pragma once
// The launcher's process-wide tables and texts: the products of the family,
// the string files of each product's language package and the key texts of
// the settings registry.

#include "engine/core/types.h"

#include <map>
#include <vector>

// The program version, logged at start, stored in the settings as
// "Compilation" and compared at every start.
extern const char* const kLumVersion;
constexpr u32 kLumBuild = 18135;
// The version that the start-up published; empty before.
const VekString& LumGetVersion();
void LumPublishVersion(const VekString& version);

// Addresses and ids of the online services. An empty address sends nothing.
struct LumServices {
    VekString m_DiscordApplicationId = "0";
    VekString m_StoreApplicationId;
    // The crash report goes to this address + "/crash-report/".
    VekString m_CrashReportAddress;
    VekString m_FeedbackUploadUrl;
    // The maker's web page (game management action 3).
    VekString m_MakerWebPage = "https://www.lumhaven.example/";
    // Store accounts whose leaderboard scores are never uploaded.
    std::vector<u32> m_LeaderboardDenyList;
    // The community's discussion page of this game (the language window's link).
    VekString m_CommunityPage = "https://www.lumhaven.example/community/";
};
LumServices& LumGetServices();

// The characters at which the avatar widget wraps its texts.
const std::vector<char>& LumGetWordBreakCharacters();

// Product ids run from 1 to 8; 1 is this game.
constexpr s32 kLumFirstProductId = 1;
constexpr s32 kLumLastProductId = 8;
constexpr s32 kLumKryvaneId = 1;

// Product id -> product code ("kry" for 1).
const std::map<s32, VekString>& LumGetProductTable();
// Product id -> the string files of its language package, in order; none
// for an unknown id.
const std::vector<VekString>& LumGetGameStringFiles(s32 gameId);
// The number of games of the family present: this one.
s32 LumCountOwnedGames();

// Sections and keys of "registry.xml".
extern const char* const kLumSectionGlobal;
extern const char* const kLumSectionNetwork;
extern const char* const kLumSectionLocale;
// The "global" keys in the order they are read and written.
enum LumGlobalKey : u32 {
    kLumKeyAllowBigRes,
    kLumKeyScreenResolution,
    kLumKeyFullscreen,
    kLumKeyScreenPropScalling,
    kLumKeyVSync,
    kLumKeyPauseOutOfFocus,
    kLumKeyRazerSupport,
    kLumKeyLogitechSupport,
    kLumKeyRefreshRate,
    kLumKeySfxVolume,
    kLumKeyMusicVolume,
    kLumKeyMainLanguage,
    kLumKeyCompilation,
    kLumKeyOSLanguageSeen,
    kLumKeyMicrophonePitch,
    kLumGlobalKeyCount,
};
const std::vector<VekString>& LumGetGlobalKeys();
