// LumStartupLogic::Run and the operations only it uses: the save-root
// migration, the language-folder archive, the profile set-up and the
// graphics-failure handler.

#include "launcher/core/lum_startup_logic.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/render_state.h"
#include "engine/platform/app/crash_notifier.h"
#include "engine/platform/app/window_system.h"
#include "engine/platform/media/lighting_peripheral_fx.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/online/feedback_collector.h"
#include "engine/platform/online/http_internet.h"
#include "engine/platform/online/steam_api.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_save_manager.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>
#include <cstdio>

using Vek::Root;

namespace {

Root* Log() { return Root::Get(); }

// Logs of the run (the log file and the rotated logs), which the migration
// neither deletes nor overwrites.
bool IsLogEntry(const VekString& name) {
    // The name must be longer than the tail: "run_log.txt" is a log, a file called just "_log.txt"
    // is not.
    const VekString tail = "_log.txt";
    return name == "logs" ||
           (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0);
}

// The per-account roots below the old root: decimal account ids.
bool IsAccountFolder(const VekString& name) {
    // A leading minus is allowed because SetupSaveArea prints the id as a signed number. "-12" and
    // "12" match; a lone "-", an empty name and "12a" do not.
    size_t start = name.size() > 1 && name[0] == '-' ? 1 : 0;
    if (start == name.size()) return false;
    return std::all_of(name.begin() + s32(start), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void SetupPeripherals() {
    Vek::VekPeripheralFx* fx = Vek::VekPeripheralFx::Get();
    if (LumSettings::Get()->m_LogitechSupport) fx->AddLogitechDevice();
    if (fx->m_Devices.empty()) return;
    // One brightness for all three channels, cut to a byte so that it cannot spill into its
    // neighbours. A backlight of 128 is 0x80 and gives the opaque grey 0xFF808080.
    const u32 v = u32(LumModConfig::Get()->m_KeyboardBacklight) & 0xFF;
    const u32 colour = 0xFF000000u | (v << 16) | (v << 8) | v;
    // Three separate passes, so every device has its frame filled before the first one is
    // presented.
    for (Vek::PeripheralImplInterface* device : fx->m_Devices) device->ClearFrame();
    for (Vek::PeripheralImplInterface* device : fx->m_Devices) device->Fill(colour);
    for (Vek::PeripheralImplInterface* device : fx->m_Devices) device->Present();
    Log()->Log(Vek::kLogInfo, "PeripheralFX interface set up");
}

// Chooses the folder the saves live in. Without a store or an account id it is the common root;
// otherwise each account has its own root, filled once from the common one if that holds older
// data.
void SetupSaveArea() {
    Vek::SaveManager* saves = Vek::SaveManager::Get();
    Vek::VekSteamAPI* store = Vek::VekSteamAPI::Get();
    const u32 account = store ? store->GetAccountId() : 0;
    if (!account) {
        saves->Load("Lumhaven", "NOV47", 1, true, nullptr);
        return;
    }
    char id[16];
    // Ids above 2147483647 come out negative, for example 4294967295 as "-1". The longest result,
    // "-2147483648", takes 12 bytes with its terminator and fits the buffer.
    std::snprintf(id, sizeof(id), "%d", s32(account));
    const VekString newRoot = Vek::SaveManager::CreateSavePath("Lumhaven", "NOV47", id);
    const VekString oldRoot = Vek::SaveManager::CreateSavePath("Lumhaven", "NOV47", nullptr);
    // The file general.dat marks a root that is in use. Migration needs it in the old root and
    // missing from the new one, because LumMigrateSaveRoot empties its target first and would
    // otherwise delete the account's current saves.
    if (!newRoot.empty() && !oldRoot.empty() && !Vek::DiskUtils::IsRegularFile(newRoot + "/general.dat") &&
        Vek::DiskUtils::IsRegularFile(oldRoot + "/general.dat"))
        LumMigrateSaveRoot(oldRoot, newRoot);
    // Loading comes after the migration so that it finds the copied files, and it uses the same id
    // the new root was built from.
    saves->Load("Lumhaven", "NOV47", 1, true, id);
}

void LoadStartPackages() {
    Root* root = Root::Get();
    root->LoadPackage("common", false, true);
    root->LoadPackage("common_memstr", true, true);
    root->LoadPackage("launcher", false, true);
    root->LoadPackage("launcher_memstr", true, true);
}

void SetupScripts() {
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    // Every feature group: the core's now, graphics and audio as their devices start.
    scripts->m_Features = 0xFF;
    scripts->InsertObject(new Vek::ScriptModule("default"), VEK_GROUP_DEFAULT, 0);
}

// Turns the stored settings into the engine's start request. These are wishes only: the engine may
// apply other values, which WriteBackDisplay picks up after VekInit.
Vek::InitSettings StartBlock(const LumSettings& settings) {
    Vek::InitSettings block;
    block.m_WindowWidth = settings.m_Width;
    block.m_WindowHeight = settings.m_Height;
    block.m_RefreshRate = settings.m_RefreshRate;
    block.m_Caption = "Kryvane";
    block.m_Version = kLumVersion;
    block.m_DisplayMode = settings.m_WindowMode;
    block.m_VSync = settings.m_VSync;
    block.m_DepthBuffer = 0;
    block.m_ProportionalScaling = settings.m_ProportionalScaling;
    block.m_Resizable = 0;
    // The last two arguments are filled in by the call, which derives the logical size from the
    // window size.
    LumReferenceSize(settings.m_Width, settings.m_Height, block.m_LogicalWidth, block.m_LogicalHeight);
    return block;
}

// What the engine chose goes back into the settings.
void WriteBackDisplay(LumSettings& settings) {
    // Compares before it writes, so a start that got what it asked for calls no setter. If the
    // settings ask for 1920 x 1080 and the engine applied 1600 x 900, the settings end up with
    // 1600 x 900.
    const Vek::InitSettings& applied = Root::Get()->GetSettings();
    if (applied.m_WindowWidth != settings.m_Width || applied.m_WindowHeight != settings.m_Height)
        settings.SetResolution(applied.m_WindowWidth, applied.m_WindowHeight, true);
    if (applied.m_DisplayMode != settings.m_WindowMode) settings.SetFullscreen(applied.m_DisplayMode, true);
    if (applied.m_ProportionalScaling != settings.m_ProportionalScaling) {
        settings.m_ProportionalScaling = applied.m_ProportionalScaling;
        settings.SaveScreenPropScaling();
    }
}

// The run's feedback is uploaded at exit only when the player agreed and an
// address is set.
void CreateFeedbackCollector() {
    Vek::BetaFeedback::Create(Vek::SaveManager::Get(), LumFeedbackUploadAddress(), kLumVersion);
}

// The launcher's look: first in the drawer list (which holds it) and current.
void InstallLauncherDrawer() {
    auto* drawer = new LumGUIDrawer();
    Vek::IGUIDrawer::Register(drawer);
    Vek::IGUIDrawer::SetCurrent(drawer);
}

void SetupSaveSlots() {
    LumSaveManager* slots = LumSaveManager::CreateInstance();
    slots->RegisterGame("general", 1);
    slots->RegisterGame("kry_v2", 11);
    slots->Reset("My Computer");
}

void SetupProgressManagers() {
    Vek::SaveManager* saves = Vek::SaveManager::Get();
    auto* achievements = new LumAchievManager();
    saves->InsertObject(achievements, Vek::kSaveObservers);
    saves->InsertObject(new LumAvatarManager(), Vek::kSaveObservers);
    // Synchronised last, when both managers are already registered with the save manager.
    achievements->SyncToStore();
}

// Sent only when the player agreed and an address is set.
void SendCrashReport() {
    const VekString address = LumGetServices().m_CrashReportAddress;
    if (!LumMaySendFeedback() || address.empty()) return;
    Vek::HttpFieldMap fields;
    fields["v"] = kLumVersion;
    fields["crashed"] = Vek::VekCrashNotifier::Get()->GetPreviousCrashVersion();
    Vek::Internet::Get()->SendRequest(address + "/crash-report/", fields, -1, nullptr);
}

}  // namespace

// Brings up the program in a fixed order. Saves and settings come first, since the window request
// is built from them; then the engine, whose applied display values flow back into the settings;
// then the app, the language, the profile and the managers. Only at the end does the product
// decide what is started. The function returns with the app filled: the logo screens and the menu
// run later, through the start-up object's Update.
void LumStartupLogic::Run(s32 product) {
    Vek::LogScope scope(Vek::kLogInfo, "LumStartupLogic::Run");
    Root* root = Root::Get();
    // The deny list is set only when there is a store; without one the rest of the start runs the
    // same way.
    if (Vek::VekSteamAPI* store = Vek::VekSteamAPI::Get()) store->m_DenyList = LumGetServices().m_LeaderboardDenyList;

    SetupSaveArea();
    LumSettings* settings = LumSettings::Get();
    SetupPeripherals();
    LoadStartPackages();

    Vek::SoundManager* sound = Vek::SoundManager::Get();
    sound->m_DefaultReplayInterval = 0.1f;
    sound->m_DefaultMaxInstances = 16;
    root->Log(Vek::kLogInfo, "Sound default limits set");

    // Copied before SetCompilation overwrites the field, because the start-up object is told
    // further down whether the version changed.
    const VekString previousVersion = settings->m_Compilation;
    if (previousVersion != kLumVersion) {
        // Done only on a change of version, and before SetupLanguage, so that loose folders
        // replaced by archives are already out of the way when the language is set up.
        RunLanguageArchive();
        settings->SetCompilation(kLumVersion);
    }
    settings->SetupResolution();
    // Has to come before VekInit: the feature groups chosen here are registered while the engine
    // starts its devices.
    SetupScripts();

    // Registered ahead of VekInit so that a failure while the graphics start already reaches
    // LumOnGraphicsFailure.
    Vek::Graphics::SetFatalErrorCallback([](int code) { LumOnGraphicsFailure(code); });
    root->VekInit(StartBlock(*settings));
    // Reads the engine's applied values, so it belongs after VekInit.
    WriteBackDisplay(*settings);
    root->m_PauseWhenInactive = settings->m_PauseOutOfFocus;
    // Touch input needs no registration here: the window system delivers it.

    CreateFeedbackCollector();
    // The animation script types come with the graphics feature group, which
    // the engine's start registered above.

    Vek::SetSystemCursorEnabled(false);
    settings->m_ShaderSupport = Vek::Graphics::AreShadersSupported();

    auto* app = new LumApp("Kryvane");
    app->m_Version = kLumVersion;
    root->InsertObject(app, VEK_GROUP_DEFAULT, 0);
    // Only the launcher gets a GUI layer. It must exist before the start-up object runs, which
    // opens its language and agreement windows there.
    if (product < 0) {
        app->InsertObject(new LumGUILayer("GUILayer"), VEK_GROUP_DEFAULT, 0);
        app->SetCursorHidden(true);
    }
    app->SetCursor(LumApp::kDefaultCursorSprite);

    Vek::MatrixManager* matrices = Vek::MatrixManager::Get();
    matrices->AddStringPool(26000, 5);
    matrices->AddStringPool(3000, 12);
    matrices->AddStringPool(3500, 50);

    settings->SetupLanguage();
    // Skipped on a first run, when the player has yet to choose a language in the start-up window.
    if (!settings->m_FirstRun) settings->LoadLanguageData2();
    InstallLauncherDrawer();

    // Runs before the start-up object is made, because UpdateLanguage relies on the current
    // profile and on s_NewDefaultProfile, both settled here.
    SetupProfile();
    SetupSaveSlots();
    SetupProgressManagers();

    LumPublishVersion(kLumVersion);
    root->Log(Vek::kLogInfo, ">>> Lum VERSION: %s", LumGetVersion().c_str());

    if (product < 0) {
        // The local reference holds the object until the app has it. It goes to position 1, behind
        // the GUI layer, the place Finish later gives to the menu.
        Vek::RefPtr<LumStartupLogic> startup(new LumStartupLogic("StartupLogic", previousVersion != kLumVersion));
        app->InsertObject(startup.Get(), VEK_GROUP_DEFAULT, 1);
    } else if (product == 0) {
        // The game is started through a hook that may be unset; then an error is logged and the
        // app stays without content.
        if (LumGetFrontEndHooks().m_StartGame)
            LumGetFrontEndHooks().m_StartGame(nullptr);
        else
            root->Log(Vek::kLogError, "LumStartupLogic::Run -> no game to start");
    } else {
        root->Log(Vek::kLogError, "LumStartupLogic::Run -> Product not implemented: %d", product);
    }
    // Reached for every product, also after the error branches, so the display values written back
    // above are stored.
    settings->Save();
}

// --- The save-root migration -------------------------------------------------------------

s32 LumMigrateSaveRoot(const VekString& oldRoot, const VekString& newRoot) {
    // Works in three steps: clear the target, choose what to take from the source, copy. One entry
    // that fails does not stop the others; with five entries and one failure the result is 1, and
    // 0 means that everything was copied.
    Vek::LogScope scope(Vek::kLogInfo, "LumMigrateSaveRoot");
    namespace Disk = Vek::DiskUtils;
    // The new root is emptied, except for the logs this run writes there.
    std::list<VekString> stale, staleFiles;
    // The names are gathered before anything is deleted, so the deletions do not disturb a listing
    // in progress.
    Disk::ListDirectories(newRoot, stale);
    Disk::ListRegularFiles(newRoot, staleFiles);
    for (const VekString& path : stale)
        if (!IsLogEntry(Disk::GetFileName(path))) Disk::DeleteDirectory(path, true);
    for (const VekString& path : staleFiles)
        if (!IsLogEntry(Disk::GetFileName(path))) Disk::RemoveFile(path);

    // Only the old root's own data: neither the new root nor other accounts'
    // folders below it, nor its logs.
    std::list<VekString> folders, files;
    Disk::ListDirectories(oldRoot, folders);
    Disk::ListRegularFiles(oldRoot, files);
    // The new root can lie directly below the old one, named by the account id. Without this
    // filter it would be copied into itself, and other accounts' saves would land in this one.
    folders.remove_if([&](const VekString& path) {
        const VekString name = Disk::GetFileName(path);
        return Disk::PathsEqual(path, newRoot) || IsAccountFolder(name) || IsLogEntry(name);
    });
    files.remove_if([](const VekString& path) { return IsLogEntry(Disk::GetFileName(path)); });
    Disk::CreateDirectory(newRoot);

    s32 failures = 0;
    auto copy = [&](const VekString& source, bool folder) {
        // Entries keep their own name directly below the new root: "old/general.dat" becomes
        // "new/general.dat".
        const VekString target = newRoot + "/" + Disk::GetFileName(source);
        const s32 code = folder ? Disk::CopyDirectory(source, target, true) : Disk::CopyDiskFile(source, target, true);
        if (code == Vek::kDiskOk) return;
        Log()->Log(Vek::kLogError, "Failed to copy '%s' -> '%s' (%d)", source.c_str(), target.c_str(), code);
        ++failures;
    };
    for (const VekString& folder : folders) copy(folder, true);
    for (const VekString& file : files) copy(file, false);
    return failures;
}

// --- The language-folder archive ----------------------------------------------------------

bool LumIsLanguageEntry(const VekString& path) {
    const VekString name = LumStripPath(path);
    // Names shorter than the prefix are fine here, since compare stops at the end of the string
    // and reports a difference.
    if (name.compare(0, 5, "lang_") == 0) return true;
    for (const auto& [id, code] : LumGetProductTable())
        if (name.compare(0, code.size() + 6, code + "_lang_") == 0) return true;
    return false;
}

// The listing function is passed in, so files and folders share one path for errors. On failure a
// partly filled list is thrown away and an empty one returned, which makes the caller's loop do
// nothing.
std::list<VekString> LumStartupLogic::ListLanguageFolders(s32 (*lister)(const VekString&, std::list<VekString>&)) {
    std::list<VekString> entries;
    if (lister(".", entries) != Vek::kDiskOk) {
        Log()->Log(Vek::kLogError, "LangArch: Failed to list directories");
        return {};
    }
    return entries;
}

// Collects the archive names first, then moves each language folder whose name is among them. A
// folder without an archive stays, as it is the only copy of that language.
void LumStartupLogic::RunLanguageArchive() {
    std::vector<VekString> archives;
    for (const VekString& file : ListLanguageFolders(&Vek::DiskUtils::ListRegularFiles)) {
        if (!LumIsLanguageEntry(file)) continue;
        VekString name = LumStripPath(file);
        // Cut down to the folder's form of the name: "lang_de.pac" has 11 characters, loses the
        // last 4 and becomes "lang_de".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pac") == 0) name.erase(name.size() - 4);
        archives.push_back(name);
    }
    for (const VekString& folder : ListLanguageFolders(&Vek::DiskUtils::ListDirectories)) {
        if (!LumIsLanguageEntry(folder)) continue;
        const VekString name = LumStripPath(folder);
        if (std::find(archives.begin(), archives.end(), name) == archives.end()) continue;
        // Trailing separators have to go before "_old" is added: "./lang_de/" would otherwise give
        // "./lang_de/_old", a target inside the folder being moved. The size test keeps a lone "/"
        // intact.
        VekString source = folder;
        while (source.size() > 1 && (source.back() == '/' || source.back() == '\\')) source.pop_back();
        // A failed move is logged and the loop goes on with the next folder.
        const s32 code = Vek::DiskUtils::MoveDirectory(source, source + "_old", true);
        if (code != Vek::kDiskOk)
            Log()->Log(Vek::kLogError, "LangArch: Failed to archive directory '%s' (%d)", source.c_str(), code);
    }
}

// --- Profiles ---------------------------------------------------------------------------

void LumStartupLogic::SetupProfile() {
    Vek::LogScope scope(Vek::kLogInfo, "SetupProfile");
    Vek::SaveManager* saves = Vek::SaveManager::Get();
    std::vector<Vek::Object*> children;
    saves->EnumObjects(Vek::kSaveProfiles, children);
    std::list<LumProfile*> newer;
    for (Vek::Object* child : children) {
        auto* profile = Vek::VekCast<LumProfile>(child);
        // Children that are not launcher profiles are skipped, and so are profiles up to and
        // including the supported version. Only a higher version is collected.
        if (!profile || profile->m_Version <= LumProfile::kVersion) continue;
        Log()->Log(Vek::kLogWarning, "Profile is in newer version then supported by game. Moved to backup directory.");
        newer.push_back(profile);
    }
    // Called once with the complete list, after the walk over the children has ended.
    if (!newer.empty()) LumBackupProfiles(saves->GetSavePath(), newer);

    // Asked after the backup, which may have taken the profile that was current.
    if (!LumProfile::GetCurrent()) {
        Vek::RefPtr<LumProfile> profile(new LumProfile(LumGetStoreUserName(), false));
        // The flag is set only when the new profile was accepted. UpdateLanguage uses it later to
        // decide whether the profile may be replaced by one with the store's user name.
        if (saves->InsertObject(profile.Get(), Vek::kSaveProfiles, 1) != VEK_GROUP_NONE) {
            saves->SetCurrentProfile(profile.Get());
            saves->Save();
            s_NewDefaultProfile = true;
        }
    }
    // Looked up again, since it may be the profile just made; if the insert was refused there is
    // still none, and nothing is activated.
    if (LumProfile* current = LumProfile::GetCurrent()) current->SetAsActive();
    SendCrashReport();
    saves->Save();
}

// --- Graphics failure --------------------------------------------------------------------

void LumOnGraphicsFailure(s32 code) {
    // Other codes leave the settings as they are.
    if (code != 99002) return;
    LumSettings* settings = LumSettings::Get();
    settings->m_RefreshRate = 0;
    settings->m_WindowMode = Vek::kDisplayWindowed;
    settings->SetResolution(1024, 768, false);
    // Saved at once, so the windowed values are there for the next start even if this run never
    // reaches the save at the end of Run.
    settings->Save();
}
