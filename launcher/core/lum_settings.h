#pragma once
// The launcher-wide settings: display, sound volumes, peripherals, the
// launcher language and each hosted game's language, the version of the build
// that ran last and the chat game bot's options. They live in the XML
// key/value file "registry.xml" of the user's folder; the chat credentials
// live apart from it in "registry_secrets.xml", readable by the user only.
// Files of these names shipped in the program's folder are the defaults.

#include "engine/core/files/user_files.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/graphics_types.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class FileRegistry;

class LumSettings : public Vek::Singleton<LumSettings> {
public:
    // Network options that hold credentials: kept in the secrets file only.
    static bool IsSecretNetworkKey(const VekString& key);

    static constexpr const char* kRegistryFile = "registry.xml";

    // The user's registry file, with the shipped one as its default.
    LumSettings();
    // Opens the registry file and loads it; while it does not exist, the
    // shipped one is read when given.
    explicit LumSettings(const VekString& registryPath, const VekString& shippedPath = VekString());
    ~LumSettings() override;
    LumSettings(const LumSettings&) = delete;
    LumSettings& operator=(const LumSettings&) = delete;

    static LumSettings* Get() { return Vek::Singleton<LumSettings>::Get(); }

    // False marks a first run or a damaged file.
    bool Load();
    // True unless the resolution is unset.
    bool Save();

    // Display.
    void SetAllowBigRes(bool allow);
    void SetResolution(s32 width, s32 height, bool save);
    void SetFullscreen(u8 mode, bool save);
    void SaveScreenPropScaling();
    void SaveVSync();
    bool IsResolutionSupported(s32 width, s32 height);
    void SetDefaultResolution();
    void LoadDisplayModes(std::vector<Vek::Graphics::DisplayMode>& modes, s32& suggestedWidth, s32& suggestedHeight,
                          bool allowBig);
    void SetupResolution();
    // Starts the engine again with the settings' display mode, size and vsync.
    void ApplyDisplaySettings();

    // Sound: percent clamped to 0..100, then volume group 0 or 1.
    void ApplyMasterVolume(s32 percent);
    void ApplyMusicVolume(s32 percent);

    // Languages.
    void SetMainLanguage(const VekString& code, bool save);
    VekString GetMainLanguagePackage() const { return "lang_" + m_LauncherLanguage; }
    const VekString& GetGameLanguage(s32 gameId);
    // The game's language if one is set; looks up, loads and saves nothing.
    const VekString* FindGameLanguage(s32 gameId) const;
    void SetGameLanguage(s32 gameId, const VekString& code, bool save);
    void SetupLanguage();
    void ReloadLanguagePackages(bool starting);
    void LoadLanguageData2();
    void LoadGameLanguageData(s32 gameId);
    void UnloadGameLanguageData(s32 gameId);
    u8 GetLanguageDataState(s32 gameId) const;
    void SaveOSLanguageSeen();
    // The player's choice to let the microphone's pitch be listened to.
    void SetMicrophonePitch(bool on, bool save);

    void SetCompilation(const VekString& text);

    // The player's answer in the feedback-agreement window: agreed, written at once.
    void SetFeedbackAgreement(bool agreed);
    // The player sent the supporter form (and the server took it) or
    // declined it: the menu does not offer it again. Written at once.
    void SetSupporterAnswered();
    // The version in which the supporter form was put off ("" to forget it).
    void SetSupporterPostponed(const VekString& version);

    // The chat game bot's options.
    void SetNetworkValue(bool save, const VekString& key, const VekString& value);
    // In memory only; the next Save writes them.
    void SetNetworkInt(const VekString& key, s32 value);
    void SetNetworkFlag(const VekString& key, bool flag);
    VekString GetNetworkValue(const VekString& key) const;
    bool GetNetworkFlag(const VekString& key) const { return GetNetworkValue(key) == "1"; }
    // 0 for an empty value or one without a number.
    s32 GetNetworkInt(const VekString& key) const;

    // Where the display modes and the desktop size come from (the adapter
    // and the window system; tests put their own).
    static std::vector<Vek::Graphics::DisplayMode> (*s_EnumDisplayModes)();
    static bool (*s_GetDesktopSize)(s32& width, s32& height);

    VekString m_AnonymousUserId;
    std::unique_ptr<FileRegistry> m_Registry;
    std::vector<Vek::Graphics::DisplayMode> m_DisplayModes;
    s32 m_SuggestedWidth = -1;
    s32 m_SuggestedHeight = -1;
    std::vector<VekString> m_SupportedLanguages;
    std::map<VekString, VekString> m_NetworkOptions;
    bool m_FirstRun = false;
    u8 m_AllowBigRes = 0;
    s32 m_Width = -1;
    s32 m_Height = -1;
    s32 m_RefreshRate = -1;
    u8 m_WindowMode = 1;
    u8 m_ProportionalScaling = 0;
    u8 m_VSync = 1;
    u8 m_PauseOutOfFocus = 1;
    u8 m_RazerSupport = 0;
    u8 m_LogitechSupport = 1;
    u8 m_OSLanguageSeen = 0;
    // The player agreed that crash reports and feedback may be sent.
    u8 m_FeedbackAgreement = 0;
    // The supporter form was sent or declined.
    u8 m_SupporterAnswered = 0;
    VekString m_SupporterPostponed;
    // Off unless the player turned it on.
    u8 m_MicrophonePitch = 0;
    VekString m_LauncherLanguage = "en";
    std::unordered_map<s32, VekString> m_GameLanguages;
    u8 m_LauncherLanguageDataState = 0;
    std::unordered_map<s32, u8> m_GameLanguageDataStates;
    VekString m_Compilation;
    u8 m_DisplayModesLoaded = 0;
    // In memory only: set by the start-up when the device has version 2.0 shaders.
    u8 m_ShaderSupport = 0;

private:
    void EnsureDisplayModes();
    // A missing or bad size (not 1 to 16384 on each side) becomes the
    // desktop's, logged and saved.
    void EnsureWindowSize();
    bool WriteGlobal(u32 key, const VekString& value, const char* failure);
    bool WriteNetworkValue(const VekString& key, const VekString& value);
    void ResetGameLanguages();
    // The secrets file, created on first use when it does not exist.
    FileRegistry* Secrets(bool create);
    void ProtectSecrets();

    VekString m_SecretsPath;
    VekString m_ShippedSecretsPath;
    std::unique_ptr<FileRegistry> m_Secrets;
};

// The language archive of that name, and a folder of the same name beside
// it when there is one; false without the archive.
bool LumLoadLanguagePackage(const VekString& name);

// The reference size of the drawing space for a screen size: 1920 x 1080
// above the aspect 1.61, 1600 x 1200 below 1.59, else 1920 x 1200.
void LumReferenceSize(s32 width, s32 height, s32& refWidth, s32& refHeight);

// Whether crash reports and feedback may be sent: the player agreed and has
// not declined since ("nofeedback.txt").
bool LumMaySendFeedback();
// The feedback upload address while feedback may be sent; else empty.
VekString LumFeedbackUploadAddress();
// Whether the player has answered the feedback agreement either way.
bool LumIsFeedbackAgreementAnswered();
// Whether the player has sent or declined the supporter form.
bool LumIsSupporterAnswered();
// The form put off ("Later", Escape, a click outside): kept in the
// settings with the running version, and offered again only once another
// version runs (the start that shows its release notes).
void LumSetSupporterPostponed(bool postponed);
bool LumIsSupporterPostponed();

// Texts of settings values: flags "1" or "0", integers in decimal, a
// resolution as width, the letter x, height.
VekString LumFormatResolution(s32 width, s32 height);
// -1, -1 unless both parts are numbers.
std::pair<s32, s32> LumParseResolution(const VekString& text);
VekString LumIntToString(s32 value);
// The whole text as a decimal number, else the default.
s32 LumParseInt(const VekString& text, s32 defaultValue);
VekString LumBoolToString(bool value);

// The adapter's modes that the launcher offers: within the size range
// (1024..1920 x 720..1200, or 0..16384 with big resolutions), aspect
// 0.99..1.7877778, one per size.
std::vector<Vek::Graphics::DisplayMode> LumFilterDisplayModes(bool allowBig);
std::vector<Vek::Graphics::DisplayMode> LumFilterDisplayModes(const std::vector<Vek::Graphics::DisplayMode>& modes,
                                                              bool allowBig);
// The largest mode that fits the desktop (the desktop's own size at once);
// 1024 x 768 for no modes, the first mode when none fits.
Vek::Graphics::DisplayMode LumSuggestDisplayMode(const std::vector<Vek::Graphics::DisplayMode>& modes);

// Product code of the game id ("kry" for 1); empty, with "wrong game id: %d"
// logged, outside 1..8.
VekString LumGetGameCode(s32 gameId);
// The string-table text of "config:<product code or launcher>:<name>", lower-cased.
VekString LumGetConfigText(s32 gameId, const VekString& name);

// The code between prefix and suffix (plus ".pac" for a file) of a language
// package name, without '_'; empty when the name is none.
VekString LumExtractLanguageCode(const VekString& prefix, const VekString& suffix, const VekString& name, bool isFile);
// Trailing separators removed, then the part after the last one.
VekString LumStripPath(const VekString& text);
// The languages a game has packages for (one shared list).
const std::vector<VekString>& LumListGameLanguages(s32 gameId);
// The store's language, else the system locale ("de-de").
VekString LumGetSystemLanguage();
// Whether one of the game's string files needs more than the basic font.
bool LumGameNeedsExtendedFont(s32 gameId);
VekString LumGetLangData1Package(s32 gameId);
VekString LumGetLangData2Package(s32 gameId);
