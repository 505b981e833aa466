/*
 * Takes the launcher from process start to its main logic: crash handling, store, gamepads and
 * chat presence first, then the single-instance check and either a translation import or the
 * launcher itself. LumPreInit does the setup and answers whether the program must stop.
 * LumClaimLog may take the instance lock ahead of LumLauncherMain and leaves the outcome in
 * g_LockForLog, so that the lock is not waited for twice. A command line with a CSV path bypasses
 * the lock in both functions. LumWriteStoreCrashDump is hooked in during setup and runs only when
 * a crash is reported.
 */
#include "launcher/core/lum_startup.h"

#include "compat/crash/crash_dump.h"
#include "compat/store/store_minidump.h"
#include "compat/window/clock.h"
#include "compat/window/instance_lock.h"
#include "compat/window/process.h"
#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/files/user_files.h"
#include "engine/core/resources/translation_importer.h"
#include "engine/core/root/root.h"
#include "engine/platform/app/app_main.h"
#include "engine/platform/app/crash_notifier.h"
#include "engine/platform/app/log_rotation.h"
#include "engine/platform/input/xinput_source.h"
#include "engine/platform/online/discord_api.h"
#include "engine/platform/online/steam_api.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_startup_logic.h"
#include "launcher/core/lum_utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Launchers exclude each other only while they ask for the same name; a build with another name
// would start beside a running one.
const char* const kLumInstanceLockName = "Lumhaven_Launcher_Running";

namespace {

// The chat presence's details text of each place.
const char* const kPlaceTexts[] = {
    "Killing time in the Vorozod or Udizazo",
    "Exploring the Maze",
    "Teaching the Cook a lesson",
    "Fighting through the catacombs",
    "Like a hammer hits a cantaloupe",
    "Chillin' in hell",
    "Deposing the Archdemon",
};

void SetupDiscordPresence() {
    const LumServices& services = LumGetServices();
    Vek::VekDiscord_API* discord = Vek::VekDiscord_API::Get();
    discord->Init(services.m_DiscordApplicationId, services.m_StoreApplicationId);
    // Places count from 1 in the order of kPlaceTexts, so the seven texts become places 1 to 7 and
    // reordering the array renumbers them.
    u16 place = 1;
    for (const char* text : kPlaceTexts) discord->SetPlaceText(place++, text);
    discord->UpdatePresence();
}

// Debug builds let the program tests shorten the wait for a held lock.
void ReadTestLockTiming(LumInstanceLockTiming& timing) {
#ifndef NDEBUG
    // atoi gives 0 for text without a number, and 0 attempts makes LumAcquireSingleInstance fail
    // without trying the lock.
    if (const char* attempts = std::getenv("LUM_TEST_LOCK_ATTEMPTS")) timing.m_Attempts = std::atoi(attempts);
    if (const char* interval = std::getenv("LUM_TEST_LOCK_INTERVAL_MS")) timing.m_IntervalMs = u32(std::atoi(interval));
#else
    (void)timing;
#endif
}

void LogLockFailure(const InstanceLockAttempt& attempt) {
    Vek::Root* root = Vek::Root::Get();
    // Without a lock file there is no holder or close error to report, so this case ends here.
    if (attempt.m_Result == kInstanceLockNoFile) {
        root->Log(Vek::kLogError, "Failed to create system mutex.");
        return;
    }
    // A close error is logged in addition to the reason below, so one attempt can leave two lines.
    if (attempt.m_CloseError) root->Log(Vek::kLogError, "Failed to free new system mutex (%d)", attempt.m_CloseError);
    switch (attempt.m_Result) {
        case kInstanceLockHeld: root->Log(Vek::kLogError, "System mutex already exists (%d).", attempt.m_Error); break;
        case kInstanceLockAccessDenied:
            root->Log(Vek::kLogError, "System mutex - access denied (%d).", attempt.m_Error);
            break;
        default:
            if (attempt.m_Error == EBADF)
                root->Log(Vek::kLogError, "System mutex - invalid handle (%d).", attempt.m_Error);
            else
                root->Log(Vek::kLogError, "System mutex - unknown error (%d).", attempt.m_Error);
            break;
    }
}

}  // namespace

// The environment is read on the first call only. The reference is to the one shared object, so a
// change made through it applies to later lock attempts.
LumInstanceLockTiming& LumGetInstanceLockTiming() {
    static LumInstanceLockTiming timing = [] {
        LumInstanceLockTiming t;
        ReadTestLockTiming(t);
        return t;
    }();
    return timing;
}

// Arguments may come in any order and unknown ones are ignored. When several are CSV paths, the
// last one wins.
LumCommandLine LumParseCommandLine(const std::vector<VekString>& arguments) {
    LumCommandLine line;
    for (const VekString& argument : arguments) {
        if (Vek::IsCsvPath(argument))
            line.m_CsvPath = argument;
        else if (argument == "-all_files")
            line.m_AllFiles = true;
    }
    return line;
}

void LumSetUpUserFiles() {
    const VekString configHome = Vek::GetConfigHome();
    // Returning here leaves the user folder unset; with a config home of /home/u/.config it would
    // become /home/u/.config/Lumhaven_NOV47.
    if (configHome.empty()) {
        Vek::Root::Get()->Log(Vek::kLogError, "No home folder: the settings stay in the working folder");
        return;
    }
    Vek::SetUserFilesFolder(configHome + "/Lumhaven_NOV47", Vek::DiskUtils::GetParentPath(GetExecutablePath()));
}

// Returns true when the program must end and false when the start may go on, the reverse of the
// usual success flag.
bool LumPreInit() {
    Vek::Root* root = Vek::Root::Get();
    // Boxes go through the launcher's own box once its GUI layer runs, and
    // through the system's before.
    LumInstallMessageBoxHook();
    Vek::VekCrashNotifier::Get()->Init("KryCrashNotifier", kLumVersion);
    // Must come before the folder is read for the crash dumps just below.
    LumSetUpUserFiles();
    const VekString userFolder = Vek::GetUserFilesFolder();
    SetCrashDumpFolder(userFolder.c_str());
    Vek::InstallCrashHandlers(true, true);

    // The marker file turns off only the store's crash report; the handlers installed above stay
    // active.
    if (!Vek::UserMarkerExists("nodumps.txt")) Vek::SetCrashReportHook(&LumWriteStoreCrashDump);

    store::SetMiniDumpWriter(&Vek::WriteStoreMiniDump);
    auto* api = new Vek::VekSteamAPI(Vek::VekSteamAPI::GetDataFolder("Lumhaven", "NOV47"));
    root->Log(Vek::kLogInfo, "Attempting Steam API init");
    // On failure the object is deleted before the root learns of it, so the root never holds a
    // dangling store platform.
    if (!api->Init()) {
        delete api;
        root->Log(Vek::kLogInfo, "Returning from program, steam api init failed");
        return true;
    }
    root->SetStorePlatform(api);
    if (api->IsAccountLost())
        LumShowMessageBox("Kryvane",
                          "The store settings were damaged, and the account that names your save folder could not "
                          "be found again. Your earlier progress stays where it was, in the folder " +
                              Vek::VekSteamAPI::GetDataFolder("Lumhaven", "NOV47") + "; this start goes on without it.",
                          Vek::kSystemBoxOk, Vek::kSystemBoxIconWarning);

    // Account id 0 leaves the text empty, and CreateSavePath then gets a null pointer instead of a
    // name.
    char accountId[16] = {};
    if (u32 id = api->GetAccountId()) std::snprintf(accountId, sizeof(accountId), "%d", s32(id));
    const VekString saveRoot = Vek::SaveManager::CreateSavePath("Lumhaven", "NOV47", *accountId ? accountId : nullptr);
    // An empty save path leaves the log folder as it was.
    if (!saveRoot.empty()) Vek::SetLogFolder(saveRoot.c_str());
    api->SetRichPresence(1);

    auto* pads = new Vek::XInputSource("xinput");
    pads->RegisterControllers();
    root->InsertObject(pads, Vek::kRootInputSources, 1);

    SetupDiscordPresence();
    return false;
}

void LumLogStartBanner() {
    char when[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof(when), "%Y-%m-%d %H:%M:%S", &local);
    Vek::Root* root = Vek::Root::Get();
    root->Log(Vek::kLogInfo, "Started - %s", when);
    root->Log(Vek::kLogInfo, "Game version: %s", kLumVersion);
}

namespace {
// -1 until the log was claimed, then whether the lock was taken for it.
s32 g_LockForLog = -1;
}  // namespace

// An import run claims the log without the lock and leaves g_LockForLog at -1. Otherwise the
// result is kept as 1 or 0 for LumLauncherMain.
bool LumClaimLog() {
    if (!LumParseCommandLine(Vek::GetCommandLineArguments()).m_CsvPath.empty()) return true;
    g_LockForLog = LumAcquireSingleInstance() ? 1 : 0;
    return g_LockForLog == 1;
}

// Each failed attempt is logged and followed by the pause, the last one too: 3 attempts at 100 ms
// take at least 300 ms before false is returned.
bool LumAcquireSingleInstance() {
    const LumInstanceLockTiming& timing = LumGetInstanceLockTiming();
    for (s32 attempt = 0; attempt < timing.m_Attempts; ++attempt) {
        const InstanceLockAttempt result = TryAcquireInstanceLock(kLumInstanceLockName);
        if (result.m_Result == kInstanceLockAcquired) return true;
        LogLockFailure(result);
        SleepMilliseconds(timing.m_IntervalMs);
    }
    return false;
}

void LumLauncherMain() {
    const LumCommandLine line = LumParseCommandLine(Vek::GetCommandLineArguments());
    // Handled before the banner and the lock, so an import works while a launcher is running.
    if (!line.m_CsvPath.empty()) {
        Vek::ImportTranslationCsv(line.m_CsvPath, line.m_AllFiles);
        return;
    }
    LumLogStartBanner();
    Vek::Root* root = Vek::Root::Get();
    // 0 means the earlier claim already used up its attempts, so it fails at once; 1 means the
    // lock is already held; only -1 tries for it here.
    if (g_LockForLog == 0 || (g_LockForLog < 0 && !LumAcquireSingleInstance())) {
        root->Log(Vek::kLogError, "Cannot start: other instance is running");
        LumShowMessageBox("Kryvane", "Kryvane is already running, so this start ends here.", Vek::kSystemBoxOk,
                          Vek::kSystemBoxIconInformation);
        Vek::SetExitCode(999);
        return;
    }
    root->m_PauseWhenInactive = 0;
    LumStartupLogic::Run(-1);
}

// Runs inside the crash handler, which may have stopped the program anywhere,
// even inside the allocator: it allocates nothing and loads nothing.
bool LumWriteStoreCrashDump(Vek::ExceptionPointers* info) {
    Vek::Root::Get()->Log(Vek::kLogError, "Sending Steam crash");
    // A fixed stack buffer, so building the comment needs no heap.
    char comment[512];
    size_t length = 0;
    auto append = [&](const char* text) {
        // A null text adds nothing, and copying stops at 511 characters to keep a byte for the
        // terminator; longer text is cut off.
        for (; text && *text && length + 1 < sizeof comment; ++text) comment[length++] = *text;
    };
    append(kLumVersion);
    // A game whose language is not chosen yet (none was started) shows "-".
    if (const LumSettings* settings = LumSettings::GetIfExists()) {
        // FindGameLanguage is used because it only looks at what is in memory, without loading or
        // saving anything in the middle of a crash.
        const VekString* game = settings->FindGameLanguage(kLumKryvaneId);
        // With launcher language "en", no game language and user id "abc", the comment reads as
        // the version followed by "en - abc".
        for (const char* part : {settings->m_LauncherLanguage.c_str(), game ? game->c_str() : "-",
                                 settings->m_AnonymousUserId.c_str()}) {
            append(" ");
            append(part);
        }
    }
    comment[length] = 0;
    store::SetMiniDumpComment(comment);
    // A crash without an exception record is reported with code 0.
    const u32 code = info && info->m_Record ? u32(info->m_Record->m_Code) : 0;
    store::WriteMiniDump(code, info, kLumBuild);
    return true;
}
