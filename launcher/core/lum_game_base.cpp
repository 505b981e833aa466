/*
 * Registers the running game for the launcher, and on its end clears away what the game loaded.
 * Construction sets the hosted pointer and destruction resets it, so Get tells whether a game is
 * running. ReturnToLauncher detaches the game and passes it to the return hook; the destructor
 * follows when the last reference goes.
 */
#include "launcher/core/lum_game_base.h"

#include "engine/core/files/package.h"
#include "engine/core/root/root.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_utils.h"

#include <algorithm>

using Vek::Root;

const Vek::EventKind kLumSaveGameEvent{"LumSaveGame"};

VEK_IMPLEMENT_CLASS(LumGameBase, "LumGameBase", Vek::ClassSpec<LumGameBase>())

LumGameBase::LumGameBase() {
    s_Hosted = this;
    LumGamePlatformManager::EnsureInstance();
}

LumGameBase::~LumGameBase() {
    if (LumSettings* settings = LumSettings::GetIfExists()) settings->UnloadGameLanguageData(m_GameId);
    if (LumApp* app = LumApp::Get()) app->StopMusic();
    Root* root = Root::Get();
    for (Vek::Package* package : m_Packages) {
        // The package leaves the root while the reference held here still keeps it alive.
        if (!package) continue;
        root->RemoveObject(package, VEK_GROUP_MULTIPLE);
        package->Release();
    }
    m_Packages.clear();
    // A base created later may have taken the pointer over; only its own entry is cleared.
    if (s_Hosted == this) s_Hosted = nullptr;
}

// This class does not derive from Vek::Object, so the way to the object goes through the virtual
// CastTo.
Vek::Object* LumGameBase::GetGameObject() { return static_cast<Vek::Object*>(CastTo(Vek::Object::StaticGetClass())); }

void LumGameBase::ReturnToLauncher() {
    if (LumApp* app = LumApp::Get()) {
        app->m_ActiveLayers.Clear(app, Vek::kAppActiveLayers);
        app->m_IdleLayers.Clear(app, Vek::kAppIdleLayers);
    }
    Vek::Object* game = GetGameObject();
    // Without a game object the layers are already empty, but the return hook is not called.
    if (!game) return;
    // The game (and this base with it) goes once the hook has returned.
    Vek::RefPtr<Vek::Object> held(game);
    game->RemoveFromParents();
    if (s_ReturnHook) s_ReturnHook(game);
}

s32 LumGameBase::UnloadLanguagePackages() {
    // A music stream playing from a language package goes on playing: the
    // files a package opened keep their data alive after the package is gone.
    Root* root = Root::Get();
    s32 count = 0;
    for (Vek::Package*& package : m_Packages) {
        // Compares the nine characters of the prefix; a shorter name cannot match.
        if (!package || package->GetName().compare(0, 9, "kry_lang_") != 0) continue;
        root->RemoveObject(package, VEK_GROUP_MULTIPLE);
        package->Release();
        package = nullptr;
        ++count;
    }
    // Entries were only set to null in the loop, as erasing there would invalidate its iteration.
    m_Packages.erase(std::remove(m_Packages.begin(), m_Packages.end(), nullptr), m_Packages.end());
    return count;
}

LumGamePlatformManager::LumGamePlatformManager() { Root::Get()->Log(Vek::kLogInfo, "STEAM Platform manager created"); }

LumGamePlatformManager::~LumGamePlatformManager() {
    Root::Get()->Log(Vek::kLogInfo, "STEAM Platform manager destroyed");
}

bool LumGamePlatformManager::OnGameAction(s32 gameId, s32 action) {
    if (gameId != kLumKryvaneId || action != 3) return false;
    LumOpenUrl(LumGetServices().m_MakerWebPage);
    return true;
}

const std::vector<VekString>& LumGamePlatformManager::GetGameLanguages(s32 gameId) {
    static std::vector<VekString> languages;
    // The list is shared: the next call, for whichever game, overwrites what an earlier caller
    // still refers to.
    languages = LumListGameLanguages(gameId);
    if (languages.empty()) languages.push_back("en");
    return languages;
}
