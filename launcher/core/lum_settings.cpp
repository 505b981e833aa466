/*
 * Keeps the launcher's settings in memory and mirrors them to two XML registries, an ordinary one
 * and one for credentials. Construction puts the defaults in place and loads the stored values
 * over them; after that a setter changes its member and can write that one key at once, while Save
 * writes the whole set. SetupLanguage and SetupResolution bring the loaded values in line with the
 * language packages and display modes found on the machine, and SetupLanguage fills the list that
 * SetMainLanguage checks codes against. The display modes are cached until the big-resolution
 * option changes. The free functions turn values into stored texts and back, filter the display
 * modes and build the names of game packages.
 */
#include "launcher/core/lum_settings.h"

#include "compat/window/app_window.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/file_registry.h"
#include "engine/core/files/text_utils.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/graphics/graphics_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/online/feedback_collector.h"
#include "engine/platform/online/steam_api.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_startup_logic.h"
#include "launcher/core/lum_utils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <sstream>

#include <sys/stat.h>

using Vek::Root;
using Vek::Graphics::DisplayMode;

namespace {

Root* Log() { return Root::Get(); }

constexpr u32 kEffectsGroup = 0;
constexpr u32 kMusicGroup = 1;
// Load replaces this when the file holds a volume; otherwise Save stores it as the whole percent
// 80.
constexpr f32 kDefaultVolume = 0.8f;
// A key listed here goes to the secrets file. WriteNetworkValue also takes such a key out of the
// ordinary registry, so adding one moves its stored value with the next save.
constexpr const char* kSecretKeys[] = {"twitch_password", "mixer_token"};
// Kept apart from the fourteen global keys: only the agreement window writes it.
constexpr const char* kFeedbackAgreementKey = "FeedbackAgreement";
// Like the agreement, these two are read and written one by one. They have no place in the list
// Save builds, so their own setters must write them.
constexpr const char* kSupporterAnsweredKey = "SupporterAnswered";
constexpr const char* kSupporterPostponedKey = "SupporterPostponed";

// On failure the two outputs keep what they held.
bool DefaultDesktopSize(s32& width, s32& height) {
    int w = 0, h = 0;
    if (!GetDesktopSize(w, h)) return false;
    width = w;
    height = h;
    return true;
}

// "registry.xml" -> "registry_secrets.xml".
VekString SecretsPathOf(const VekString& registryPath) {
    // A path without the extension just gets the ending added: "registry" also becomes
    // "registry_secrets.xml".
    const VekString extension = ".xml";
    VekString stem = registryPath;
    if (stem.size() >= extension.size() &&
        stem.compare(stem.size() - extension.size(), extension.size(), extension) == 0)
        stem.erase(stem.size() - extension.size());
    return stem + "_secrets.xml";
}

bool Contains(const std::vector<VekString>& list, const VekString& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Reads a whole section into the map.
void ReadSection(FileRegistry& registry, const char* section, std::map<VekString, VekString>& out,
                 bool (*accept)(const VekString& key)) {
    // The two lists run in parallel, value i belonging to key i. Entries already in the map are
    // overwritten key by key and the rest stay, so defaults survive for keys the file does not
    // hold.
    const std::vector<VekString> keys = registry.ListKeys("", section);
    const std::vector<VekString> values = registry.GetValues(keys, section, "");
    for (size_t i = 0; i < keys.size(); ++i)
        if (accept(keys[i])) out[keys[i]] = values[i];
}

}  // namespace

// The display code calls both functions through these pointers, so another source of modes or
// desktop size can be put in before the modes are first loaded.
std::vector<DisplayMode> (*LumSettings::s_EnumDisplayModes)() = &Vek::Graphics::EnumDisplayModes;
bool (*LumSettings::s_GetDesktopSize)(s32& width, s32& height) = &DefaultDesktopSize;

bool LumSettings::IsSecretNetworkKey(const VekString& key) {
    for (const char* secret : kSecretKeys)
        if (key == secret) return true;
    return false;
}

// --- Construction and persistence --------------------------------------------

LumSettings::LumSettings() : LumSettings(Vek::UserFilePath(kRegistryFile), Vek::ShippedFilePath(kRegistryFile)) {}

// An empty shipped path must stay empty for the secrets too: SecretsPathOf would turn it into
// "_secrets.xml", which names a file in the current folder.
LumSettings::LumSettings(const VekString& registryPath, const VekString& shippedPath)
    : m_Registry(std::make_unique<FileRegistry>(registryPath, shippedPath)), m_SecretsPath(SecretsPathOf(registryPath)),
      m_ShippedSecretsPath(shippedPath.empty() ? VekString() : SecretsPathOf(shippedPath)) {
    // What interrupted writes of the two files left behind.
    const VekString registryName = Vek::DiskUtils::GetFileName(registryPath);
    const VekString secretsName = Vek::DiskUtils::GetFileName(m_SecretsPath);
    VekString folder = Vek::DiskUtils::GetParentPath(registryPath);
    // A bare file name has no parent path, so the current folder is searched instead. The filter
    // limits the removal to temporaries of these two files.
    Vek::DiskUtils::RemoveStaleTemporaries(folder.empty() ? VekString(".") : folder, [&](const VekString& name) {
        return name == registryName || name == secretsName;
    });
    Vek::SoundManager* sound = Vek::SoundManager::Get();
    // The default volumes go in before Load, which touches a group only when the file holds a
    // number of 0 or more for it.
    sound->SetGroupVolume(kEffectsGroup, kDefaultVolume);
    sound->SetGroupVolume(kMusicGroup, kDefaultVolume);
    // Done here as well as in Load, because Load returns before its own reset when nothing was
    // saved yet.
    ResetGameLanguages();
    // This is also true for a file with an unreadable resolution or no main language;
    // SetupLanguage then chooses the language from the system again.
    m_FirstRun = !Load();
    store::Client* store = store::Get();
    // The account id is kept only as a hash; without a store client the id is "0".
    m_AnonymousUserId = store ? std::to_string(Vek::HashNumber(store->GetAccountId())) : VekString("0");
}

LumSettings::~LumSettings() = default;

void LumSettings::ResetGameLanguages() {
    m_GameLanguages = std::unordered_map<s32, VekString>(8);
    m_GameLanguages.max_load_factor(1.0f);
}

// False means no earlier save was found, or the resolution or main language could not be used. In
// the latter two cases the remaining values are loaded all the same.
bool LumSettings::Load() {
    const std::vector<VekString>& keys = LumGetGlobalKeys();
    // The values come back in the order of the keys, so the kLumKey constants index them; a key
    // that is not stored gives an empty text.
    const std::vector<VekString> v = m_Registry->GetValues(keys, kLumSectionGlobal, "");
    // The chat game bot's defaults hold also for a first run without a file.
    m_NetworkOptions = {{"viewer_influence", "2"}, {"legend_voting_time", "1"}, {"viewer_name", "1"},
                        {"basic_positive", "1"},   {"basic_negative", "1"},     {"spec_positive", "1"},
                        {"spec_negative", "1"}};
    // Save writes this key as "0" or "1", so an empty text stands for a registry that was not
    // saved yet. Leaving here keeps the chat defaults set above and skips the secrets file.
    if (v[kLumKeyAllowBigRes].empty()) return false;

    bool result = true;
    m_AllowBigRes = v[kLumKeyAllowBigRes] == "1";
    // Text that does not parse gives -1 x -1. It is stored anyway, and EnsureWindowSize later
    // replaces it with a usable size.
    auto [width, height] = LumParseResolution(v[kLumKeyScreenResolution]);
    if (width < 0 || height < 0) result = false;
    m_Width = width;
    m_Height = height;
    // A missing or unreadable mode gives INT_MIN, whose low byte is 0, so the window mode becomes
    // 0.
    m_WindowMode = u8(LumParseInt(v[kLumKeyFullscreen], INT_MIN));
    m_ProportionalScaling = v[kLumKeyScreenPropScalling] == "1";
    // This switch and the pause one below count as on when the key is missing; the other switches
    // count as off.
    m_VSync = v[kLumKeyVSync].empty() || v[kLumKeyVSync] == "1";
    m_PauseOutOfFocus = v[kLumKeyPauseOutOfFocus].empty() || v[kLumKeyPauseOutOfFocus] == "1";
    m_RazerSupport = v[kLumKeyRazerSupport] == "1";
    m_LogitechSupport = v[kLumKeyLogitechSupport] == "1";
    m_RefreshRate = LumParseInt(v[kLumKeyRefreshRate], -1);

    // INT_MIN marks a missing or unreadable volume. Being negative, it fails the checks below and
    // the group keeps its default.
    const s32 sfx = LumParseInt(v[kLumKeySfxVolume], INT_MIN), music = LumParseInt(v[kLumKeyMusicVolume], INT_MIN);
    if (sfx >= 0) ApplyMasterVolume(sfx);
    if (music >= 0) ApplyMusicVolume(music);

    if (v[kLumKeyMainLanguage].empty())
        result = false;
    else
        m_LauncherLanguage = v[kLumKeyMainLanguage];
    m_Compilation = v[kLumKeyCompilation];
    m_OSLanguageSeen = v[kLumKeyOSLanguageSeen] == "1";
    // These keys are not among the global keys, so v has no index for them and each is fetched by
    // name.
    m_FeedbackAgreement = m_Registry->GetValues({kFeedbackAgreementKey}, kLumSectionGlobal, "")[0] == "1";
    m_SupporterAnswered = m_Registry->GetValues({kSupporterAnsweredKey}, kLumSectionGlobal, "")[0] == "1";
    m_SupporterPostponed = m_Registry->GetValues({kSupporterPostponedKey}, kLumSectionGlobal, "")[0];
    m_MicrophonePitch = v[kLumKeyMicrophonePitch] == "1";

    ResetGameLanguages();
    const std::vector<VekString> products = m_Registry->ListKeys("", kLumSectionLocale);
    const std::vector<VekString> languages = m_Registry->GetValues(products, kLumSectionLocale, "");
    // The file names games by product code while the map uses ids, so each code is searched in the
    // product table; a code the table does not have is skipped.
    for (size_t i = 0; i < products.size(); ++i)
        for (const auto& [id, code] : LumGetProductTable())
            if (code == products[i]) m_GameLanguages[id] = languages[i];

    // Credentials still in the registry (older files) are read, and move to
    // the secrets file with the next save.
    ReadSection(*m_Registry, kLumSectionNetwork, m_NetworkOptions, [](const VekString&) { return true; });
    // Read after the registry, so a credential found in both places takes its value from the
    // secrets file. Asking with false leaves the registry object unmade when there is no such
    // file.
    if (FileRegistry* secrets = Secrets(false)) {
        ProtectSecrets();
        // The filter lets credentials through and nothing else, so an ordinary option put into the
        // secrets file does not override the registry.
        ReadSection(*secrets, kLumSectionNetwork, m_NetworkOptions, &IsSecretNetworkKey);
    }
    return result;
}

bool LumSettings::Save() {
    // Checked before anything is written, so a bad size leaves the stored settings as they were.
    if (m_Width < 1 || m_Height < 1) {
        Log()->Log(Vek::kLogError, "Settings: Failed to save (resolution: %dx%d)", m_Width, m_Height);
        return false;
    }
    // Muted or not, the volumes the player chose are kept.
    Vek::SoundManager* sound = Vek::SoundManager::Get();
    // Adding 0.5 rounds to the nearest percent: a volume of 0.796 is stored as 80, where plain
    // truncation would give 79.
    auto percent = [&](u32 group) { return LumIntToString(s32(sound->GetUnmutedGroupVolume(group) * 100.0f + 0.5f)); };
    // Values are matched to LumGetGlobalKeys by position. A new global key needs its value at the
    // same place in this list, or the ones after it end up under the wrong names.
    const std::vector<VekString> values = {
        LumBoolToString(m_AllowBigRes),
        LumFormatResolution(m_Width, m_Height),
        LumIntToString(m_WindowMode),
        LumBoolToString(m_ProportionalScaling),
        LumBoolToString(m_VSync),
        LumBoolToString(m_PauseOutOfFocus),
        LumBoolToString(m_RazerSupport),
        LumBoolToString(m_LogitechSupport),
        LumIntToString(m_RefreshRate),
        percent(kEffectsGroup),
        percent(kMusicGroup),
        m_LauncherLanguage,
        m_Compilation,
        LumBoolToString(m_OSLanguageSeen),
        LumBoolToString(m_MicrophonePitch),
    };
    m_Registry->SetValues(LumGetGlobalKeys(), values, kLumSectionGlobal);

    // Parallel lists again: product i gets language i. Ids are turned into codes here, and Load
    // turns them back.
    std::vector<VekString> products, languages;
    for (const auto& [id, code] : m_GameLanguages) {
        products.push_back(LumGetGameCode(id));
        languages.push_back(code);
    }
    if (!products.empty()) m_Registry->SetValues(products, languages, kLumSectionLocale);

    for (const auto& [key, value] : m_NetworkOptions) WriteNetworkValue(key, value);
    return true;
}

// The key is an index into LumGetGlobalKeys. The failure text is passed as an argument of "%s", so
// a percent sign in it would be printed as it is.
bool LumSettings::WriteGlobal(u32 key, const VekString& value, const char* failure) {
    if (m_Registry->SetValue(LumGetGlobalKeys()[key], value, kLumSectionGlobal)) return true;
    Log()->Log(Vek::kLogError, "%s", failure);
    return false;
}

// --- Secrets -------------------------------------------------------------------

FileRegistry* LumSettings::Secrets(bool create) {
    // The registry object is made on first need and then kept. Without create it is made only when
    // the user's or the shipped secrets file exists, so callers passing false must expect null;
    // with create the result is not null.
    if (!m_Secrets && (create || Vek::DiskUtils::IsRegularFile(m_SecretsPath) ||
                       (!m_ShippedSecretsPath.empty() && Vek::DiskUtils::IsRegularFile(m_ShippedSecretsPath))))
        m_Secrets = std::make_unique<FileRegistry>(m_SecretsPath, m_ShippedSecretsPath);
    return m_Secrets.get();
}

void LumSettings::ProtectSecrets() {
    struct stat st {};
    // The mask picks the permission bits of group and others: 0644 leaves 0044 and is changed to
    // 0600, while 0600 leaves 0 and needs nothing. A file that cannot be examined, such as one not
    // made yet, is passed over.
    if (::stat(m_SecretsPath.c_str(), &st) != 0 || (st.st_mode & 0077) == 0) return;
    if (::chmod(m_SecretsPath.c_str(), S_IRUSR | S_IWUSR) != 0)
        Log()->Log(Vek::kLogError, "Settings: could not make %s readable by the user only", m_SecretsPath.c_str());
}

bool LumSettings::WriteNetworkValue(const VekString& key, const VekString& value) {
    bool ok = true;
    if (IsSecretNetworkKey(key)) {
        ok = Secrets(true)->SetValue(key, value, kLumSectionNetwork);
        // This has to follow the write, because the file may not exist before it.
        ProtectSecrets();
        // An older registry can still hold the credential in its network section; once removed
        // there, it is stored in the secrets file alone.
        if (Contains(m_Registry->ListKeys("", kLumSectionNetwork), key))
            ok = m_Registry->RemoveValue(key, kLumSectionNetwork) && ok;
    } else {
        ok = m_Registry->SetValue(key, value, kLumSectionNetwork);
    }
    if (!ok) Log()->Log(Vek::kLogError, "Settings: failed to save network/%s", key.c_str());
    return ok;
}

// --- Display ---------------------------------------------------------------------

void LumSettings::SetAllowBigRes(bool allow) {
    // The cached list was filtered with the old limits. Clearing the flag makes the next
    // EnsureDisplayModes build it again; setting the same value keeps the cache.
    if (m_AllowBigRes != u8(allow)) m_DisplayModesLoaded = 0;
    m_AllowBigRes = allow;
    WriteGlobal(kLumKeyAllowBigRes, LumBoolToString(allow), "Settings: failed to save allow_big_res");
}

void LumSettings::SetResolution(s32 width, s32 height, bool save) {
    // A refused size leaves the current one in place, in memory and on disk.
    if (width < 1 || height < 1) {
        Log()->Log(Vek::kLogError, "Settings: denied to set incorrect resolution (%dx%d)", width, height);
        return;
    }
    m_Width = width;
    m_Height = height;
    if (save && !m_Registry->SetValue(LumGetGlobalKeys()[kLumKeyScreenResolution], LumFormatResolution(width, height),
                                      kLumSectionGlobal))
        Log()->Log(Vek::kLogError, "Settings: Failed to save resolution settings (%dx%d)", width, height);
}

void LumSettings::SetFullscreen(u8 mode, bool save) {
    m_WindowMode = mode;
    if (save) WriteGlobal(kLumKeyFullscreen, LumIntToString(mode), "Settings: failed to save fullscreen/window mode");
}

void LumSettings::SaveScreenPropScaling() {
    WriteGlobal(kLumKeyScreenPropScalling, LumBoolToString(m_ProportionalScaling),
                "Settings: failed to save screen scalling mode");
}

void LumSettings::SaveVSync() { WriteGlobal(kLumKeyVSync, LumBoolToString(m_VSync), "Settings: failed to save vsync"); }

void LumSettings::EnsureDisplayModes() {
    if (m_DisplayModesLoaded) return;
    // The list and the suggested size are filled together, so the one flag covers both.
    LoadDisplayModes(m_DisplayModes, m_SuggestedWidth, m_SuggestedHeight, m_AllowBigRes);
    m_DisplayModesLoaded = 1;
}

void LumSettings::LoadDisplayModes(std::vector<DisplayMode>& modes, s32& suggestedWidth, s32& suggestedHeight,
                                   bool allowBig) {
    Vek::LogScope scope(Vek::kLogInfo, "Loading supported display modes");
    // If the filter leaves no mode, the suggestion is 1024 x 768.
    modes = LumFilterDisplayModes(allowBig);
    DisplayMode suggested = LumSuggestDisplayMode(modes);
    suggestedWidth = s32(suggested.m_Width);
    suggestedHeight = s32(suggested.m_Height);
    Log()->Log(Vek::kLogInfo, "Suggested: %d x %d", suggestedWidth, suggestedHeight);
}

bool LumSettings::IsResolutionSupported(s32 width, s32 height) {
    Log()->Log(Vek::kLogInfo, "Checking if supported %d x %d", width, height);
    // The first query loads the modes. The comparison takes width and height alone, so one mode of
    // that size is enough at whatever refresh rate.
    EnsureDisplayModes();
    for (const DisplayMode& m : m_DisplayModes) {
        if (s32(m.m_Width) != width || s32(m.m_Height) != height) continue;
        Log()->Log(Vek::kLogInfo, "Found supported: %d x %d", width, height);
        return true;
    }
    return false;
}

void LumSettings::SetDefaultResolution() {
    // The suggested size is only known once the modes are loaded, so this must come before it is
    // used.
    EnsureDisplayModes();
    SetResolution(m_SuggestedWidth, m_SuggestedHeight, true);
    m_ProportionalScaling = 0;
    SaveScreenPropScaling();
    SetFullscreen(1, true);
    m_VSync = 1;
    SaveVSync();
    Log()->Log(Vek::kLogInfo, "Set default resolution: %d x %d", m_SuggestedWidth, m_SuggestedHeight);
}

void LumSettings::SetupResolution() {
    Vek::LogScope scope(Vek::kLogInfo, "Setting up resolution");
    // A windowed size need not be a display mode and is accepted outside the list. Otherwise an
    // unknown size resets the scaling, the display mode and vsync as well, and saves them all.
    // EnsureWindowSize then catches what a windowed setting can still hold, such as the -1 x -1 of
    // an unreadable resolution.
    if (m_WindowMode != Vek::kDisplayWindowed && !IsResolutionSupported(m_Width, m_Height)) SetDefaultResolution();
    EnsureWindowSize();
}

void LumSettings::EnsureWindowSize() {
    constexpr s32 kLargestSide = 16384;
    // Both sides must lie from 1 to 16384; a size within that range is left alone even when it is
    // larger than the desktop.
    if (m_Width >= 1 && m_Height >= 1 && m_Width <= kLargestSide && m_Height <= kLargestSide) return;
    s32 width = 0, height = 0;
    // 1280 x 720 stands in when the desktop's size cannot be had or has a side below 1.
    if (!s_GetDesktopSize(width, height) || width < 1 || height < 1) width = 1280, height = 720;
    Log()->Log(Vek::kLogError, "Settings: the window size cannot be used; taking the desktop's %dx%d (was %dx%d)",
               width, height, m_Width, m_Height);
    SetResolution(width, height, true);
}

// --- Sound -----------------------------------------------------------------------

void LumSettings::ApplyMasterVolume(s32 percent) {
    // Out-of-range percents are clamped, so 150 gives a volume of 1.0. The sound manager holds the
    // value; Save reads it back from there, and nothing is written here.
    Vek::SoundManager::Get()->SetGroupVolume(kEffectsGroup, f32(std::clamp(percent, 0, 100)) / 100.0f);
}

void LumSettings::ApplyMusicVolume(s32 percent) {
    Vek::SoundManager::Get()->SetGroupVolume(kMusicGroup, f32(std::clamp(percent, 0, 100)) / 100.0f);
}

// --- Languages ---------------------------------------------------------------------

void LumSettings::SetMainLanguage(const VekString& code, bool save) {
    // The list comes from SetupLanguage. A code outside it changes neither the member nor the
    // file.
    if (!Contains(m_SupportedLanguages, code)) {
        Log()->Log(Vek::kLogError, "Settings: unsupported language");
        return;
    }
    m_LauncherLanguage = code;
    if (save) WriteGlobal(kLumKeyMainLanguage, code, "Settings: failed to save main language");
}

const VekString& LumSettings::GetGameLanguage(s32 gameId) {
    // The first request for a game chooses its language and saves the choice, so this getter can
    // write to the registry. The launcher's language is taken when the game has it, "en"
    // otherwise. The reference points into the map and stays good while entries are added, but not
    // after ResetGameLanguages.
    if (const VekString* code = FindGameLanguage(gameId)) return *code;
    LumGamePlatformManager::EnsureInstance();
    const std::vector<VekString>& languages = LumListGameLanguages(gameId);
    SetGameLanguage(gameId, Contains(languages, m_LauncherLanguage) ? m_LauncherLanguage : VekString("en"), true);
    return m_GameLanguages.at(gameId);
}

// Unlike GetGameLanguage this chooses and saves nothing; null means the game has no language yet.
const VekString* LumSettings::FindGameLanguage(s32 gameId) const {
    auto it = m_GameLanguages.find(gameId);
    return it == m_GameLanguages.end() ? nullptr : &it->second;
}

void LumSettings::SetGameLanguage(s32 gameId, const VekString& code, bool save) {
    m_GameLanguages[gameId] = code;
    if (!save) return;
    const VekString product = LumGetGameCode(gameId);
    // An unknown id has an empty product code, which must not become a key. The language then
    // holds in memory and only the saving fails.
    if (product.empty() || !m_Registry->SetValue(product, code, kLumSectionLocale))
        Log()->Log(Vek::kLogError, "Settings: failed to save product language (%s; %s)", product.c_str(), code.c_str());
}

void LumSettings::SetupLanguage() {
    Vek::LogScope scope(Vek::kLogInfo, "SetupLanguage()");
    std::vector<VekString> codes;
    LumStartupLogic::LoadSupportedMainLanguages("lang_", "", codes);
    const VekString system = LumGetSystemLanguage();
    // The list must be in place before SetMainLanguage below, which refuses codes that are not in
    // it.
    m_SupportedLanguages = codes;
    Log()->Log(Vek::kLogInfo, "System lang: %s, main lang: %s", system.c_str(), m_LauncherLanguage.c_str());
    VekString choice = m_LauncherLanguage;
    if (m_FirstRun || !Contains(codes, m_LauncherLanguage)) {
        Log()->Log(Vek::kLogInfo,
                   "first run or currently set language not recognized somehow - trying to set os language if "
                   "available, otherwise - english");
        // The whole system name is tried first, then its first two letters: with only "de"
        // available, "de_DE" still finds German. A name of two letters has already been tried
        // whole, hence the length check.
        if (Contains(codes, system))
            choice = system;
        else if (system.size() > 2 && Contains(codes, system.substr(0, 2)))
            choice = system.substr(0, 2);
        else
            choice = "en";
    }
    // SetMainLanguage checks the choice once more, so the fallback "en" takes effect only if an
    // English package was found.
    SetMainLanguage(choice, true);
    Log()->Log(Vek::kLogInfo, "SetupLanguage() - selected language: %s. Loading packages...", choice.c_str());
    // The true argument says the program is starting, so no game is told to reload its texts.
    ReloadLanguagePackages(true);
}

bool LumLoadLanguagePackage(const VekString& name) {
    Root* root = Root::Get();
    // This load alone decides the result; when it fails, the loose files are not tried.
    if (!root->LoadPackage(name, false, true)) return false;
    // Loose files beside the archive (a translator's changes) are optional.
    if (Vek::DiskUtils::IsDirectory(Vek::DiskUtils::ResolveDiskPath(name))) root->LoadPackage(name, false, false);
    return true;
}

namespace {

void LoadStringFiles(std::initializer_list<const char*> files) {
    for (const char* file : files) Root::Get()->LoadStringTable(file);
}

}  // namespace

void LumSettings::ReloadLanguagePackages(bool starting) {
    Root* root = Root::Get();
    // Packages of all supported languages are looked for, not just the current one, since the
    // language before the change is no longer known here.
    for (const VekString& code : m_SupportedLanguages)
        if (Vek::Object* package = root->FindObject("lang_" + code, nullptr, Vek::kRootPackages))
            root->RemoveObject(package, Vek::kRootPackages);
    root->m_StringTable.Clear();
    // English goes in first and the main language after it, with launcher.utf8 read once for each.
    // The credits and config tables are read only when the main language's package is in, so the
    // order of these four lines matters.
    LumLoadLanguagePackage("lang_en");
    LoadStringFiles({"international.utf8", "launcher.utf8"});
    LumLoadLanguagePackage(GetMainLanguagePackage());
    LoadStringFiles({"launcher.utf8", "credits.utf8", "config.utf8"});
    if (!starting)
        if (LumGameBase* game = LumGameBase::Get()) game->ReloadLanguage();
}

void LumSettings::LoadLanguageData2() {
    // The state is 0 while nothing is loaded and 2 for the second data package, the same numbers
    // the games use; it keeps the package from being loaded twice.
    if (m_LauncherLanguageDataState != 0) return;
    Root::Get()->LoadPackage("langdata2", false, true);
    m_LauncherLanguageDataState = 2;
}

void LumSettings::LoadGameLanguageData(s32 gameId) {
    // The game's string files decide which of its two packages is needed. The choice is recorded,
    // so that unloading can name the same package again.
    const bool extended = LumGameNeedsExtendedFont(gameId);
    Root::Get()->LoadPackage(extended ? LumGetLangData2Package(gameId) : LumGetLangData1Package(gameId), false, true);
    m_GameLanguageDataStates[gameId] = extended ? 2 : 1;
}

void LumSettings::UnloadGameLanguageData(s32 gameId) {
    const u8 state = GetLanguageDataState(gameId);
    if (state == 0) return;
    // The recorded state picks the name. Asking LumGameNeedsExtendedFont again could give another
    // answer if the game's string files have changed since loading.
    const VekString name = state == 1 ? LumGetLangData1Package(gameId) : LumGetLangData2Package(gameId);
    Root* root = Root::Get();
    // The package may be listed with or without its extension, so both names are tried.
    for (const VekString& packageName : {name + ".pac", name})
        if (Vek::Object* package = root->FindObject(packageName, nullptr, Vek::kRootPackages))
            root->RemoveObject(package, Vek::kRootPackages);
    m_GameLanguageDataStates[gameId] = 0;
}

u8 LumSettings::GetLanguageDataState(s32 gameId) const {
    // A lookup instead of operator[], so asking about a game adds no entry; a game without one
    // counts as not loaded.
    auto it = m_GameLanguageDataStates.find(gameId);
    return it == m_GameLanguageDataStates.end() ? 0 : it->second;
}

void LumSettings::SetMicrophonePitch(bool on, bool save) {
    m_MicrophonePitch = on;
    if (save) WriteGlobal(kLumKeyMicrophonePitch, LumBoolToString(on), "Settings: failed to save microphone pitch");
}

void LumSettings::SaveOSLanguageSeen() {
    WriteGlobal(kLumKeyOSLanguageSeen, LumBoolToString(m_OSLanguageSeen), "Settings: failed to save os language seen");
}

void LumSettings::SetFeedbackAgreement(bool agreed) {
    m_FeedbackAgreement = agreed;
    if (!m_Registry->SetValue(kFeedbackAgreementKey, LumBoolToString(agreed), kLumSectionGlobal))
        Log()->Log(Vek::kLogError, "Settings: failed to save the feedback agreement");
    // The run's collector follows the answer.
    if (Vek::BetaFeedback* feedback = Vek::BetaFeedback::Get()) {
        // The address is worked out from the agreement, so the member must be set before this. It
        // is empty when feedback may not be sent, and an empty address switches the upload at exit
        // off.
        feedback->m_UploadUrl = LumFeedbackUploadAddress();
        feedback->SetUploadAtExit(!feedback->m_UploadUrl.empty());
    }
}

void LumSettings::ApplyDisplaySettings() {
    if (m_WindowMode != Vek::kDisplayWindowed && !IsResolutionSupported(m_Width, m_Height)) SetDefaultResolution();
    EnsureWindowSize();
    Root* root = Root::Get();
    Vek::InitSettings block = root->GetSettings();
    const u8 wantedScaling = m_ProportionalScaling;
    // The block still holds the settings in force, so this tests the mode being left, not the
    // wanted one. Coming from full screen, the first VekInit runs without proportional scaling.
    if (block.m_DisplayMode == Vek::kDisplayFullScreen) block.m_ProportionalScaling = 0;
    block.m_WindowWidth = m_Width;
    block.m_WindowHeight = m_Height;
    // The logical size follows the shape of the window, not its size; see LumReferenceSize.
    LumReferenceSize(m_Width, m_Height, block.m_LogicalWidth, block.m_LogicalHeight);
    block.m_DisplayMode = m_WindowMode;
    block.m_VSync = m_VSync;
    block.m_Resizable = 0;
    root->VekInit(block);
    // Scaling is changed in a second step, after size and mode. Leaving full screen with scaling
    // wanted takes two calls, first with 0 and then with 1; when the first call already had the
    // wanted value, one is enough.
    if (block.m_ProportionalScaling != wantedScaling) {
        block.m_ProportionalScaling = wantedScaling;
        root->VekInit(block);
    }
}

void LumSettings::SetCompilation(const VekString& text) {
    m_Compilation = text;
    WriteGlobal(kLumKeyCompilation, text, "Settings: failed to save compilation");
}

// --- Network options -----------------------------------------------------------------

void LumSettings::SetNetworkValue(bool save, const VekString& key, const VekString& value) {
    // Without save the value stays in memory until Save writes all network options.
    m_NetworkOptions[key] = value;
    if (save) WriteNetworkValue(key, value);
}

// This and SetNetworkFlag change memory only; Save brings the values to disk.
void LumSettings::SetNetworkInt(const VekString& key, s32 value) { m_NetworkOptions[key] = LumIntToString(value); }

void LumSettings::SetNetworkFlag(const VekString& key, bool flag) { m_NetworkOptions[key] = LumBoolToString(flag); }

VekString LumSettings::GetNetworkValue(const VekString& key) const {
    auto it = m_NetworkOptions.find(key);
    // A missing key and one stored with an empty value look the same to the caller.
    return it == m_NetworkOptions.end() ? VekString() : it->second;
}

s32 LumSettings::GetNetworkInt(const VekString& key) const {
    // Reads the number at the start of the text, so "12abc" gives 12, where LumParseInt would
    // refuse it. A missing, non-numeric or overflowing value gives 0.
    std::istringstream in(GetNetworkValue(key));
    s32 value = 0;
    return in >> value ? value : 0;
}

// --- Value texts -------------------------------------------------------------------

void LumReferenceSize(s32 width, s32 height, s32& refWidth, s32& refHeight) {
    // The limits single out 16:10, whose 1.6 lies between them and gives 1920 x 1200. 4:3 (1.33)
    // gives 1600 x 1200 and 16:9 (1.78) gives 1920 x 1080. A height of 0 counts as aspect 0 and
    // gives 1600 x 1200 without dividing.
    const f32 aspect = height ? f32(width) / f32(height) : 0.0f;
    refWidth = aspect < 1.59f ? 1600 : 1920;
    refHeight = aspect > 1.61f ? 1080 : 1200;
}

bool LumMaySendFeedback() {
    LumSettings* settings = LumSettings::GetIfExists();
    // Needs existing settings and a given agreement; a recorded refusal overrules the agreement.
    return settings && settings->m_FeedbackAgreement && !Vek::BetaFeedback::IsFeedbackDeclined();
}

void LumSettings::SetSupporterAnswered() {
    m_SupporterAnswered = 1;
    if (!m_Registry->SetValue(kSupporterAnsweredKey, LumBoolToString(true), kLumSectionGlobal))
        Log()->Log(Vek::kLogError, "Settings: failed to save the supporter answer");
}

VekString LumFeedbackUploadAddress() {
    // An empty address is the sign that nothing is to be sent.
    return LumMaySendFeedback() ? LumGetServices().m_FeedbackUploadUrl : VekString();
}

bool LumIsSupporterAnswered() {
    LumSettings* settings = LumSettings::GetIfExists();
    return settings && settings->m_SupporterAnswered;
}

void LumSettings::SetSupporterPostponed(const VekString& version) {
    m_SupporterPostponed = version;
    if (!m_Registry->SetValue(kSupporterPostponedKey, version, kLumSectionGlobal))
        Log()->Log(Vek::kLogError, "Settings: failed to save the supporter postponement");
}

namespace {
// Without settings the choice lasts while the program runs.
bool g_SupporterPostponed = false;
}

void LumSetSupporterPostponed(bool postponed) {
    // Set in both cases, but LumIsSupporterPostponed reads it only while no settings exist.
    g_SupporterPostponed = postponed;
    if (LumSettings* settings = LumSettings::GetIfExists())
        settings->SetSupporterPostponed(postponed ? VekString(kLumVersion) : VekString());
}

bool LumIsSupporterPostponed() {
    const LumSettings* settings = LumSettings::GetIfExists();
    if (!settings) return g_SupporterPostponed;
    // The version is stored, not a flag, so a postponement counts only for the version it was made
    // in and lapses after an update. An empty text means not postponed.
    return !settings->m_SupporterPostponed.empty() && settings->m_SupporterPostponed == kLumVersion;
}

bool LumIsFeedbackAgreementAnswered() {
    LumSettings* settings = LumSettings::GetIfExists();
    // A yes is found in the settings and a no in BetaFeedback. A false agreement alone may just
    // mean that nobody has answered yet.
    return (settings && settings->m_FeedbackAgreement) || Vek::BetaFeedback::IsFeedbackDeclined();
}

VekString LumFormatResolution(s32 width, s32 height) { return LumIntToString(width) + "x" + LumIntToString(height); }

std::pair<s32, s32> LumParseResolution(const VekString& text) {
    // Splits at the first 'x', and both sides must be whole numbers: "1920x1080" gives 1920 and
    // 1080, while "1920x1080x60" fails on "1080x60" and gives -1 and -1. Signs are not checked, so
    // callers must test for negative sides.
    const size_t x = text.find('x');
    if (x == VekString::npos) return {-1, -1};
    const s32 width = LumParseInt(text.substr(0, x), INT_MIN), height = LumParseInt(text.substr(x + 1), INT_MIN);
    if (width == INT_MIN || height == INT_MIN) return {-1, -1};
    return {width, height};
}

VekString LumIntToString(s32 value) { return Vek::IntToString(value); }

s32 LumParseInt(const VekString& text, s32 defaultValue) {
    s32 value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // The number must use up the whole text. An empty text, a leading space or plus sign, trailing
    // characters such as "5px" and values beyond 32 bits all give the default.
    return error == std::errc() && at == end ? value : defaultValue;
}

VekString LumBoolToString(bool value) { return value ? "1" : "0"; }

// --- Display modes -----------------------------------------------------------------

std::vector<DisplayMode> LumFilterDisplayModes(bool allowBig) {
    return LumFilterDisplayModes(LumSettings::s_EnumDisplayModes(), allowBig);
}

std::vector<DisplayMode> LumFilterDisplayModes(const std::vector<DisplayMode>& modes, bool allowBig) {
    Log()->Log(Vek::kLogInfo, "Supported resolutions from all %lu modes:", (unsigned long)modes.size());
    // The usual range is 1024 to 1920 by 720 to 1200; with big resolutions allowed, both sides may
    // go up to 16384.
    const s32 minWidth = allowBig ? 0 : 1024, maxWidth = allowBig ? 16384 : 1920;
    const s32 minHeight = allowBig ? 0 : 720, maxHeight = allowBig ? 16384 : 1200;
    std::vector<DisplayMode> kept;
    s32 lastWidth = 0, lastHeight = 0;
    for (const DisplayMode& m : modes) {
        const s32 w = s32(m.m_Width), h = s32(m.m_Height);
        // Modes of one size that follow each other, for instance with different refresh rates, are
        // kept and logged once. Only neighbours are compared, so this relies on the source listing
        // equal sizes together.
        if (w == lastWidth && h == lastHeight) continue;
        if (w < minWidth || w > maxWidth || h < minHeight || h > maxHeight) continue;
        const f32 aspect = f32(w) / f32(h);
        // Accepts shapes from square to just above 16:9: 1280 x 1024 (1.25) and 1366 x 768 (1.779)
        // pass, while 2560 x 1080 (2.37) and upright modes do not.
        if (aspect >= 0.99f && aspect <= 1.7877778f) {
            Log()->Log(Vek::kLogInfo, "%d x %d (ok)", w, h);
            kept.push_back(m);
        } else {
            Log()->Log(Vek::kLogInfo, "%d x %d", w, h);
        }
        lastWidth = w;
        lastHeight = h;
    }
    return kept;
}

DisplayMode LumSuggestDisplayMode(const std::vector<DisplayMode>& modes) {
    if (modes.empty()) return DisplayMode{1024, 768, 0};
    s32 desktopWidth = 0, desktopHeight = 0;
    // If the desktop's size cannot be had it stays 0 x 0, no mode fits into it, and the first mode
    // of the list is returned.
    LumSettings::s_GetDesktopSize(desktopWidth, desktopHeight);
    Log()->Log(Vek::kLogInfo, "Desktop: %d x %d", desktopWidth, desktopHeight);
    const DisplayMode* best = nullptr;
    for (const DisplayMode& m : modes) {
        const s32 w = s32(m.m_Width), h = s32(m.m_Height);
        if (w > desktopWidth || h > desktopHeight) continue;
        if (w == desktopWidth && h == desktopHeight) return m;
        // Among the modes that fit, the widest wins, then the tallest, and of equal sizes the
        // later one. On a 1680 x 1050 desktop, 1600 x 900 beats 1280 x 720, and 1600 x 1200 is
        // left out as too tall.
        if (!best || w > s32(best->m_Width) || (w == s32(best->m_Width) && h >= s32(best->m_Height))) best = &m;
    }
    return best ? *best : modes.front();
}

// --- Products and languages ------------------------------------------------------------

VekString LumGetGameCode(s32 gameId) {
    const auto& table = LumGetProductTable();
    auto it = table.find(gameId);
    if (it != table.end()) return it->second;
    // Callers get an empty code for an unknown id and must check for it before using it as a key.
    Log()->Log(Vek::kLogError, "wrong game id: %d", gameId);
    return VekString();
}

VekString LumGetConfigText(s32 gameId, const VekString& name) {
    // Id 0 stands for the launcher itself and is handled here, giving keys such as
    // "config:launcher:<name>". The text is returned in lower case, so compare it with lower-case
    // words.
    VekString text =
        Root::Get()->GetString("config:" + (gameId == 0 ? VekString("launcher") : LumGetGameCode(gameId)) + ":" + name);
    Vek::StringToLower(text);
    return text;
}

VekString LumExtractLanguageCode(const VekString& prefix, const VekString& suffix, const VekString& name, bool isFile) {
    // With prefix "lang_", no suffix and the file "lang_en.pac" the tail is ".pac" and the result
    // "en". Folders are matched without the extension.
    const VekString tail = isFile ? suffix + ".pac" : suffix;
    // The extra 1 demands at least one character for the code between prefix and tail.
    if (name.size() < prefix.size() + tail.size() + 1 || name.compare(0, prefix.size(), prefix) != 0)
        return VekString();
    size_t end = name.size();
    if (!tail.empty()) {
        end = name.find(tail, prefix.size());
        if (end == VekString::npos || end + tail.size() != name.size()) return VekString();
    }
    VekString code = name.substr(prefix.size(), end - prefix.size());
    // A code with an underscore is refused. Looking for "lang_" without a suffix,
    // "lang_en_demo.pac" would otherwise pass as a language called "en_demo".
    return code.empty() || code.find('_') != VekString::npos ? VekString() : code;
}

VekString LumStripPath(const VekString& text) {
    // Trailing separators go first, so a folder path ending in one still gives the folder's name;
    // a text of separators alone gives an empty name.
    const size_t last = text.find_last_not_of("\\/");
    if (last == VekString::npos) return VekString();
    const VekString trimmed = text.substr(0, last + 1);
    const size_t separator = trimmed.find_last_of("\\/");
    return separator == VekString::npos ? trimmed : trimmed.substr(separator + 1);
}

const std::vector<VekString>& LumListGameLanguages(s32 gameId) {
    // One list serves all games and is filled again by every call, so the returned reference shows
    // the latest game's languages. Copy it to keep it across another call.
    static std::vector<VekString> languages;
    LumStartupLogic::LoadSupportedMainLanguages(LumGetGameCode(gameId) + "_lang_", "_demo", languages);
    return languages;
}

VekString LumGetSystemLanguage() {
    // The language chosen in Steam comes before the system's; a null or empty code falls through
    // to the locale of the operating system.
    if (Vek::VekSteamAPI* api = Vek::VekSteamAPI::Get())
        if (const char* code = api->GetLanguageCode(); code && *code) return code;
    return LumGetOSLocaleName();
}

bool LumGameNeedsExtendedFont(s32 gameId) {
    // One file with a character outside the standard set is enough; a game without string files
    // needs no extended font.
    for (const VekString& file : LumGetGameStringFiles(gameId))
        if (!Vek::StringTable::UsesOnlyStandardCharacters(file)) return true;
    return false;
}

VekString LumGetLangData1Package(s32 gameId) { return LumGetGameCode(gameId) + "_langdata1"; }

VekString LumGetLangData2Package(s32 gameId) { return LumGetGameCode(gameId) + "_langdata2"; }
