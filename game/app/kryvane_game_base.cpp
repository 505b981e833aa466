/*
 * Carries the game from its start in the launcher to its return there. StartLoading runs a package
 * loader; once that is done, OnPackagesLoaded registers the lightning presets, takes over the
 * loaded packages and passes the picture to StartLoader, which the derived game supplies.
 * ReturnToLauncher undoes the start and notes the loaded textures for a later one. Packages from
 * both the package loader and the language loading end up in m_Packages, which holds a
 * hand-counted reference for each entry added here.
 */
#include "game/app/kryvane_game_base.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/files/package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/lightning_fx.h"
#include "game/app/kry_loader_layer.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_package_loader.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using Vek::Root;

VEK_IMPLEMENT_CLASS(KryvaneGameBase, "KryvaneGameBase", Vek::ClassSpec<KryvaneGameBase>().Base<LumGameBase>())

namespace {

constexpr const char* kLanguagePrefix = "kry_lang_";

// The archdemon skills' bolts, in the order they are registered and removed.
struct ArchBolt {
    const char* m_Name;
    u32 m_Color;
    f32 m_Life;
};
// Registering and erasing both walk this table. RegisterArchSkillBolts picks its special cases by
// comparing these names, so a renamed entry silently falls back to the shared look.
constexpr ArchBolt kArchBolts[] = {
    {"Mass Dispell", 0xFFC86900u, 0.3f},   {"Urn Heal", 0xFFFF1E1Eu, 0.2f},
    {"Urn Crush", 0xFF1E1EFFu, 0.1f},      {"Disarmor", 0xFFFF374Bu, 0.5f},
    {"Hell Obelisk", 0xFF25C9C9u, 1.0f},   {"Teleport Others", 0xFFFF37FFu, 0.5f},
    {"Antipope", 0xFFFF37FFu, 0.25f},      {"HellGate", 0xFFFF7300u, 0.25f},
    {"Antipope Dispate", 0xFFFF37FFu, 0.25f}, {"Hell Dispate", 0xFFFF7300u, 0.25f},
    {"Rune Fusion", 0xFFFFFFFFu, 0.5f},    {"Discharge", 0xC0FF960Au, 0.25f},
    {"Mana Burn", 0xFFFF1400u, 0.25f},
};

// The prefix fills the first %s and the code the second: "%s%s_demo" with "de" gives
// "kry_lang_de_demo". A format with a single %s ignores the code. Names are cut at 127 characters.
VekString Formatted(const char* format, const VekString& code = VekString()) {
    char name[128];
    std::snprintf(name, sizeof(name), format, kLanguagePrefix, code.c_str());
    return name;
}

}  // namespace

KryvaneGameBase::KryvaneGameBase() { s_GameBase = this; }

KryvaneGameBase::~KryvaneGameBase() {
    UnregisterArchSkillBolts();
    // Clears the pointer only while it still names this object, so that a game base created later
    // is not unset by the end of an older one.
    if (s_GameBase == this) s_GameBase = nullptr;
}

void KryvaneGameBase::StartLoading(Vek::Object* backdrop) {
    Vek::RefPtr<LumPackageLoader> loader(new LumPackageLoader(GetGameObject()));
    // The tasks have to be in the loader before Start sets it running.
    AddPackageTasks(loader.Get());
    loader->SetBackdrop(backdrop);
    loader->m_FirstOption = 1;
    loader->m_SecondOption = 0;
    loader->m_StepMode = 0;
    loader->Start();
    LumApp* app = LumApp::Get();
    if (!app) return;
    app->InsertObject(loader.Get(), VEK_GROUP_DEFAULT, 0);
    // Waits at most s_PromptLoadMs for the worker and, if it has ended, runs the loader's update
    // now instead of in the next frame. A value of 0 turns the wait off.
    if (s_PromptLoadMs && loader->AwaitEnd(s_PromptLoadMs)) loader->Update(0);
}

void KryvaneGameBase::RememberLoadedTextures() {
    // Cleared before the manager is looked up, so that without a texture manager the list ends up
    // empty and not stale.
    s_RememberedTextures.clear();
    Vek::TextureManager* textures = Vek::TextureManager::Get();
    if (!textures) return;
    std::vector<Vek::Object*> loaded;
    textures->EnumObjects(VEK_GROUP_DEFAULT, loaded);
    for (Vek::Object* texture : loaded) {
        if (s_RememberedTextures.size() >= kRememberedTextures) break;
        VekString name = texture->GetName();
        // Textures without a name are skipped and do not count towards the limit of 256.
        if (!name.empty()) s_RememberedTextures.push_back(std::move(name));
    }
}

void KryvaneGameBase::ReturnToLauncher() {
    // Set first, so that IsHandingBack already answers true for whatever runs during the steps
    // below.
    m_HandingBack = true;
    RememberLoadedTextures();
    // This class does not derive from ITask itself; the derived game does. CastTo finds that part
    // at run time.
    if (KryLoaderLayer* layer = KryLoaderLayer::Get())
        layer->RemoveTask(static_cast<Vek::ITask*>(CastTo(Vek::ITask::StaticGetClass())));
    // The game may go with the hold: nothing of it is touched afterwards.
    Vek::RefPtr<Vek::Object> hold = std::move(m_StartHold);
    // The local hold is released when this function ends, after the base call has returned.
    // Clearing m_StartHold directly could destroy the object while it is still running.
    LumGameBase::ReturnToLauncher();
}

bool KryvaneGameBase::OnPackagesLoaded() {
    Root* root = Root::Get();
    root->Log(Vek::kLogInfo, " >> KRY PACKAGE LOADER COMPLETE <<");
    RegisterArchSkillBolts();
    ReloadLanguage();
    if (LumSettings* settings = LumSettings::GetIfExists()) settings->LoadGameLanguageData(m_GameId);

    LumApp* app = LumApp::Get();
    // The loader is looked up by its object name, so that name has to stay "PackageLoader" for the
    // game to start.
    Vek::Object* found = app ? app->FindObject("PackageLoader", nullptr, VEK_GROUP_MULTIPLE) : nullptr;
    auto* loader = Vek::VekCast<LumPackageLoader>(found);
    if (!loader) {
        // Nothing would ever end the loading screen: the launcher takes over.
        root->Log(Vek::kLogError, "KryvaneGameBase::OnPackagesLoaded -> no package loader; the game does not start");
        ReturnToLauncher();
        return true;
    }
    for (LumPackageLoadingTask* task : loader->GetPackageTasks()) {
        // AddPackageTasks queues each package as an archive and as a folder, so a task without a
        // result can be normal and is passed over.
        if (!task->m_Result) continue;
        // The list stores plain pointers, so the reference is taken by hand before the entry is
        // added.
        task->m_Result->AddRef();
        m_Packages.push_back(task->m_Result);
    }
    StartLoader(Vek::VekCast<Vek::Texture>(loader->m_Backdrop.Get()));
    return true;
}

// Mounts packages from general to specific: English first, then the chosen language. It only ever
// clears the packs-complete flag, when a required English package is missing, and never sets it.
void KryvaneGameBase::LoadLanguagePacks() {
    Root* root = Root::Get();
    LumSettings* settings = LumSettings::Get();
    const VekString lang = settings->GetGameLanguage(m_GameId);
    const VekString launcherLang = settings->m_LauncherLanguage;

    auto keep = [this](Vek::Package* package) {
        // A package already in the list is not added again, which keeps it at one reference from
        // here.
        if (!package || std::find(m_Packages.begin(), m_Packages.end(), package) != m_Packages.end()) return;
        package->AddRef();
        m_Packages.push_back(package);
    };
    // The archive of that name, then a folder of that name that overrides
    // it (English names look for the folder also without an archive); true
    // when the archive was found. The folder is asked for only when it is
    // there, so a shipped game logs no missing folders.
    auto tryPackage = [&](const VekString& name, bool memory, bool english) {
        Vek::Package* package = root->LoadPackage(name, memory, true);
        // The archive counts as found only if the returned package carries the ".pac" name; any
        // other result is still kept.
        const bool pack = package && package->GetName() == name + ".pac";
        keep(package);
        if ((pack || english) && Vek::DiskUtils::IsDirectory(Vek::DiskUtils::ResolveDiskPath(name)))
            keep(root->LoadPackage(name, memory, false));
        return pack;
    };
    auto loadStringFiles = [&] {
        for (const VekString& file : LumGetGameStringFiles(m_GameId)) root->LoadStringTable(file);
    };
    // The language's package, else the launcher language's.
    auto tryLanguage = [&](const char* format, bool memory) {
        if (tryPackage(Formatted(format, lang), memory, false)) return true;
        // The launcher's language is tried only when it differs, as the same name has just failed.
        return launcherLang != lang && tryPackage(Formatted(format, launcherLang), memory, false);
    };

    // Drops the packages of the previous language first, so that a change of language does not
    // pile them up.
    UnloadLanguagePackages();
    if (!tryPackage(Formatted("%sen_demo"), false, true)) SetPacksComplete(false);
    // The string files are read once with English mounted and again below, after the chosen
    // language's package was tried.
    loadStringFiles();
    tryLanguage("%s%s_demo", false);
    loadStringFiles();
    // Here English is a fallback, not a base. With "de" chosen and "fr" in the launcher, the order
    // is de, fr, en, stopping at the first archive found. Missing all three is tolerated for the
    // demo but not for the full game below.
    if (!tryLanguage("%s%s_memstr_demo", true)) tryPackage(Formatted("%sen_memstr_demo"), true, true);
    if (m_GameId == kLumKryvaneId) {
        if (!tryPackage(Formatted("%sen_full"), false, true)) SetPacksComplete(false);
        tryLanguage("%s%s_full", false);
        if (!tryLanguage("%s%s_memstr_full", true) && !tryPackage(Formatted("%sen_memstr_full"), true, true))
            SetPacksComplete(false);
    }
}

s32 KryvaneGameBase::GetGameTipCount() {
    Root* root = Root::Get();
    if (!root->HasString("game_tip_total")) return -1;
    // Text that does not start with a number gives 0, which stays distinct from the -1 for a
    // missing entry.
    return s32(std::strtol(root->GetString("game_tip_total").c_str(), nullptr, 10));
}

// Index 7 with pad looks for "game_tip_007_pad" and, if the table lacks it, falls back to
// "game_tip_007".
VekString KryvaneGameBase::GetGameTipText(s32 index, bool pad) {
    Root* root = Root::Get();
    char id[48];
    if (pad) {
        std::snprintf(id, sizeof(id), "game_tip_%03d_pad", index);
        if (root->HasString(id)) return root->GetString(id);
    }
    std::snprintf(id, sizeof(id), "game_tip_%03d", index);
    return root->GetString(id);
}

void KryvaneGameBase::RegisterArchSkillBolts() {
    // What the bolts share; each preset starts from it.
    Vek::LightningPreset shared;
    shared.m_JitterAmplitude = 15.0f;
    shared.m_JitterChance = 60;
    shared.m_JitterIntervalMin = 0.0f;
    shared.m_JitterIntervalMax = 0.1f;
    shared.m_StartWidth = 30.0f;
    shared.m_EndWidth = 30.0f;
    shared.m_InitialReveal = 0.5f;
    for (const ArchBolt& bolt : kArchBolts) {
        const VekString name = bolt.m_Name;
        // Each bolt works on its own copy, so the changes below do not carry over to the next one.
        Vek::LightningPreset preset = shared;
        preset.m_Color = Vek::Color(bolt.m_Color);
        preset.m_Life = bolt.m_Life;
        if (name == "Urn Heal") {
            preset.m_EffectPath = "effects\\arch_heal_urn_fx.vek";
            preset.m_BuildOutline = 1;
        } else if (name == "Hell Obelisk") {
            preset.m_StartWidth = preset.m_EndWidth = 40.0f;
        } else if (name == "Antipope Dispate" || name == "Hell Dispate") {
            // These two taper from a width of 20 to a point, while the shared preset keeps 30
            // along the whole bolt.
            preset.m_StartWidth = 20.0f;
            preset.m_EndWidth = 0.0f;
        } else if (name == "Rune Fusion") {
            preset.m_EndWidth = 40.0f;
            preset.m_WobbleAmplitude = 60.0f;
        } else if (name == "Discharge") {
            preset.m_StartWidth = 8.0f;
            preset.m_EndWidth = 20.0f;
            preset.m_JitterAmplitude = 16.0f;
            preset.m_JitterIntervalMin = 0.1f;
            preset.m_JitterIntervalMax = 0.2f;
            preset.m_KinkCount = 8;
            preset.m_WidthNoiseAmount = 2.0f;
        } else if (name == "Mana Burn") {
            preset.m_StartWidth = 40.0f;
            preset.m_EndWidth = 60.0f;
            preset.m_InitialReveal = 0.25f;
            preset.m_TextureScrollSpeed = 6.0f;
            preset.m_WobbleAmplitude = 80.0f;
        }
        Vek::VekLightningFX::AddPreset(preset, name);
    }
}

// Presets are erased by name, so this has to use the same table as the registration.
void KryvaneGameBase::UnregisterArchSkillBolts() {
    for (const ArchBolt& bolt : kArchBolts) Vek::VekLightningFX::ErasePreset(bolt.m_Name);
}
