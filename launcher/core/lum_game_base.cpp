#include "launcher/core/lum_game_base.h"

#include "engine/core/root/root.h"
#include "launcher/core/lum_settings.h"

LumGameBase::LumGameBase() {
    s_Hosted = this;
    LumGamePlatformManager::EnsureInstance();
}

LumGameBase::~LumGameBase() {
    if (LumSettings* settings = LumSettings::GetIfExists()) settings->UnloadGameLanguageData(m_GameId);
    if (s_Hosted == this) s_Hosted = nullptr;
}

LumGamePlatformManager::LumGamePlatformManager() {
    Vek::Root::Get()->Log(Vek::kLogInfo, "STEAM Platform manager created");
}

LumGamePlatformManager::~LumGamePlatformManager() {
    Vek::Root::Get()->Log(Vek::kLogInfo, "STEAM Platform manager destroyed");
}

const std::vector<VekString>& LumGamePlatformManager::GetGameLanguages(s32 gameId) {
    static std::vector<VekString> languages;
    languages = LumListGameLanguages(gameId);
    if (languages.empty()) languages.push_back("en");
    return languages;
}
