#include "launcher/core/lum_startup.h"

#include "compat/crash/crash_dump.h"
#include "compat/window/process.h"
#include "engine/core/root/root.h"
#include "engine/platform/app/app.h"
#include "engine/platform/app/crash_notifier.h"
#include "engine/platform/app/log_rotation.h"
#include "engine/platform/app/save_paths.h"
#include "engine/platform/input/xinput_source.h"
#include "launcher/core/lum_store_platform.h"

#include <ctime>
#include <filesystem>

const char* const kLumVersion = "1.00.18135";

namespace {

VekString ExecutableFolder() {
    return std::filesystem::path(GetExecutablePath()).parent_path().string();
}

}  // namespace

bool LumPreInit() {
    Vek::Root* root = Vek::Root::Get();
    Vek::VekCrashNotifier::Get()->Init("KryCrashNotifier", kLumVersion);
    VekString exeFolder = ExecutableFolder();
    SetCrashDumpFolder(exeFolder.c_str());
    Vek::InstallCrashHandlers(true, true);

    std::error_code ec;
    bool noDumps = std::filesystem::is_regular_file(std::filesystem::path(exeFolder) / "nodumps.txt", ec);
    if (!noDumps) Vek::SetCrashReportHook(&LumWriteStoreCrashDump);

    if (!LumInitStorePlatform()) {
        root->Log(Vek::kLogInfo, "Returning from program, steam api init failed");
        return true;
    }

    VekString saveRoot = Vek::MakeUserSavePath("Lumhaven", "NOV47", VekString());
    std::filesystem::create_directories(saveRoot, ec);
    if (ec)
        root->Log(Vek::kLogError, "LumPreInit -> Could not create %s. Error code: %d, %s", saveRoot.c_str(),
                  ec.value(), ec.message().c_str());
    else
        Vek::SetLogFolder(saveRoot.c_str());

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
    root->InsertObject(new Vek::App("App"), Vek::kRootUpdate, 0);
}

bool LumWriteStoreCrashDump(Vek::ExceptionPointers* info) {
    Vek::Root::Get()->Log(Vek::kLogError, "Sending Steam crash");
    Vek::WriteMiniDump(info);
    return true;
}
