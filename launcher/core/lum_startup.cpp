#include "launcher/core/lum_startup.h"

#include "compat/crash/crash_dump.h"
#include "compat/store/store_minidump.h"
#include "compat/window/process.h"
#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/root/root.h"
#include "engine/platform/app/app.h"
#include "engine/platform/app/crash_notifier.h"
#include "engine/platform/app/logo_screen_sequence.h"
#include "engine/platform/app/log_rotation.h"
#include "engine/platform/app/save_paths.h"
#include "engine/platform/input/xinput_source.h"
#include "engine/platform/online/steam_api.h"

#include <cstdio>
#include <ctime>

const char* const kLumVersion = "1.00.18135";
constexpr u32 kLumBuild = 18135;

namespace {

VekString ExecutableFolder() {
    return Vek::DiskUtils::GetParentPath(GetExecutablePath());
}

// The logo screens of "logo_seq.def" from the package "logo_seq", as the
// application's top layer until they end.
void ShowLogoSequence(Vek::App* app) {
    Vek::Root::Get()->LoadPackage("logo_seq", false, true);
    Vek::RefPtr<Vek::LogoScreenSequence> logos(new Vek::LogoScreenSequence("logo_seq.def"));
    if (logos->HasEnded()) return;
    logos->m_OnFinished = [](Vek::LogoScreenSequence* sequence) { sequence->RemoveFromParents(); };
    app->InsertObject(logos.Get(), Vek::kAppActiveLayers, 0);
}

}  // namespace

bool LumPreInit() {
    Vek::Root* root = Vek::Root::Get();
    Vek::VekCrashNotifier::Get()->Init("KryCrashNotifier", kLumVersion);
    VekString exeFolder = ExecutableFolder();
    SetCrashDumpFolder(exeFolder.c_str());
    Vek::InstallCrashHandlers(true, true);

    Vek::RefPtr<Vek::DiskFile> noDumps(Vek::DiskFile::Create(exeFolder + "/nodumps.txt", "rb"));
    if (!noDumps->IsOpen()) Vek::SetCrashReportHook(&LumWriteStoreCrashDump);
    noDumps = nullptr;

    store::SetMiniDumpWriter(&Vek::WriteStoreMiniDump);
    auto* api = new Vek::VekSteamAPI(Vek::VekSteamAPI::GetDataFolder("Lumhaven", "NOV47"));
    root->Log(Vek::kLogInfo, "Attempting Steam API init");
    if (!api->Init()) {
        delete api;
        root->Log(Vek::kLogInfo, "Returning from program, steam api init failed");
        return true;
    }
    root->SetStorePlatform(api);

    char accountId[16] = {};
    if (u32 id = api->GetAccountId()) std::snprintf(accountId, sizeof(accountId), "%d", s32(id));
    VekString saveRoot = Vek::MakeUserSavePath("Lumhaven", "NOV47", accountId);
    s32 created = Vek::DiskUtils::CreateDirectory(saveRoot);
    if (created == Vek::kDiskOk || created == Vek::kDiskErrorExists) Vek::SetLogFolder(saveRoot.c_str());
    api->SetRichPresence(1);

    auto* pads = new Vek::XInputSource("xinput");
    pads->RegisterControllers();
    root->InsertObject(pads, Vek::kRootInputSources, 1);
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

void LumLauncherMain() {
    LumLogStartBanner();
    Vek::Root* root = Vek::Root::Get();
    root->m_PauseWhenInactive = 0;
    Vek::InitSettings settings;
    settings.m_Caption = "Kryvane";
    settings.m_Version = kLumVersion;
    if (!root->VekInit(settings)) {
        root->Log(Vek::kLogError, "LumLauncherMain -> Vek::Root::VekInit failed");
        return;
    }
    auto* app = new Vek::App("App");
    root->InsertObject(app, Vek::kRootUpdate, 0);
    ShowLogoSequence(app);
}

bool LumWriteStoreCrashDump(Vek::ExceptionPointers* info) {
    Vek::Root::Get()->Log(Vek::kLogError, "Sending Steam crash");
    VekString comment = kLumVersion;
    if (Vek::VekSteamAPI* api = Vek::VekSteamAPI::Get())
        if (const char* language = api->GetLanguageCode()) comment += VekString(" ") + language;
    store::SetMiniDumpComment(comment.c_str());
    u32 code = info && info->m_Record ? u32(info->m_Record->m_Code) : 0;
    store::WriteMiniDump(code, info, kLumBuild);
    return true;
}
