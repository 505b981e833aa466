#include "launcher/core/lum_startup_logic.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/root/root.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>
#include <list>

void LumStartupLogic::LoadSupportedMainLanguages(const VekString& prefix, const VekString& suffix,
                                                 std::vector<VekString>& codes) {
    Vek::LogScope scope(Vek::kLogInfo, "LumStartupLogic::LoadSupportedMainLanguages()");
    codes.clear();
    Vek::Root::Get()->Log(Vek::kLogInfo, "WindowLanguage: listing directories");
    std::list<VekString> folders, files;
    if (Vek::DiskUtils::ListDirectories(".", folders) != Vek::kDiskOk)
        Vek::Root::Get()->Log(Vek::kLogWarning, "WindowLanguage: Could not list directories");
    if (Vek::DiskUtils::ListRegularFiles(".", files) != Vek::kDiskOk)
        Vek::Root::Get()->Log(Vek::kLogWarning, "WindowLanguage: Could not list files");
    auto add = [&](const VekString& code) {
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    };
    for (const VekString& folder : folders) add(LumExtractLanguageCode(prefix, suffix, LumStripPath(folder), false));
    for (const VekString& file : files) {
        const VekString name = LumStripPath(file);
        const size_t pac = name.find(".pac");
        if (pac != VekString::npos && pac + 4 == name.size()) add(LumExtractLanguageCode(prefix, suffix, name, true));
    }
    Vek::Root::Get()->Log(Vek::kLogInfo, "Num language codes: %d", s32(codes.size()));
}

