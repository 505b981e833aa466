// The game's start after its packages: the loading layer with the table
// task and the resource lists, then the scenes.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/file.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_files.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_frame.h"
#include "engine/platform/app/transition.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_empty_game_scene.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_info_box.h"
#include "game/app/kry_loader_layer.h"
#include "game/app/kryvane_game.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_package_loader.h"

#include <cstdlib>
#include <memory>

using Vek::Root;

namespace {

// The resource lists of the full game only, then those of every game, in
// the order they are queued.
constexpr const char* kFullResourceLists[] = {"kry_dungeon_full.res", "kry_hierarchies_full.res",
                                              "kry_voices_full.res"};
constexpr const char* kResourceLists[] = {"kry_common.res",  "kry_town_crosscut.res", "kry_dungeon.res",
                                          "kry_effects.res", "kry_hierarchies.res",   "kry_sounds.res",
                                          "kry_voices.res"};

// A new scene object of a registered class (one reference held), or null.
Vek::RefPtr<Vek::Object> CreateScene(const char* className, const char* name) {
    return Vek::RefPtr<Vek::Object>(LumCreateByClassName(className, name));
}

// The developer's setting "KRY_DEV_FRAME": a frame file of the packages
// ("frames\\<name>.proto_frm") opened over the game as it starts, to look
// at a frame before the screen that opens it exists.
void OpenDeveloperFrame(LumApp* app) {
    const char* path = std::getenv("KRY_DEV_FRAME");
    if (!path || !*path || !app) return;
    Vek::RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("dev_frame"));
    if (!frame->Import(0, path)) {
        Root::Get()->Log(Vek::kLogWarning, "KRY_DEV_FRAME: the frame file %s does not load", path);
        return;
    }
    frame->CenterFrame();
    app->InsertObject(frame.Get(), VEK_GROUP_DEFAULT, 0);
}

// A fade from black to the new scene over a second.
void InsertFadeIn(LumApp* app) {
    Vek::RefPtr<Vek::FadeTransition> fade(new Vek::FadeTransition("fade"));
    fade->m_FadeOutTime = 0.0f;
    fade->m_FadeInTime = 1.0f;
    fade->m_Duration = 1.0f;
    app->InsertObject(fade.Get(), VEK_GROUP_DEFAULT, 0);
}

}  // namespace

std::vector<VekString> KryvaneGame::GetResourceLists(bool demo, bool releaseOrder) {
    std::vector<VekString> lists;
    if (releaseOrder && !demo) lists.insert(lists.end(), std::begin(kFullResourceLists), std::end(kFullResourceLists));
    lists.insert(lists.end(), std::begin(kResourceLists), std::end(kResourceLists));
    if (!releaseOrder && !demo) lists.insert(lists.end(), std::begin(kFullResourceLists), std::end(kFullResourceLists));
    return lists;
}

std::vector<VekString> KryvaneGame::GetPackageNames(bool demo) {
    std::vector<VekString> packages{"kry_demo"};
    if (!demo) packages.push_back("kry_movies_full");
    packages.push_back(demo ? "kry_demo_only" : "kry_full");
    return packages;
}

void KryvaneGame::AddPackageTasks(LumPackageLoader* loader) {
    // Each package as an archive first, then as a folder of loose files.
    for (const VekString& name : GetPackageNames(IsDemo())) {
        loader->AddTask(new LumPackageLoadingTask(name, false, true));
        loader->AddTask(new LumPackageLoadingTask(name, false, false));
    }
}

void KryvaneGame::PrepareLoaderFiles(const std::vector<VekString>& lists) {
    const KryGameHooks& hooks = KryGetGameHooks();
    if (hooks.m_PrepareGameDrawerFiles) hooks.m_PrepareGameDrawerFiles();
    for (const VekString& list : lists) Vek::AppLoaderLayer::PrepareResourceList(list);
}

std::unique_ptr<Vek::DecodedFiles::Scope> KryvaneGame::PrepareStart() {
    // The packages as the package tasks will mount them, the last one
    // mounted first; a game starts as the full game unless made the demo.
    std::vector<Vek::RefPtr<Vek::Package>> packages;
    for (const VekString& name : GetPackageNames(false))
        for (bool archive : {true, false})
            if (Vek::Package* package = Root::OpenPackage(name, false, archive))
                packages.insert(packages.begin(), Vek::RefPtr<Vek::Package>(package));
    auto scope = std::make_unique<Vek::DecodedFiles::Scope>(std::move(packages));
    PrepareLoaderFiles(GetResourceLists(false, false));
    // A start that may go straight into the hero's level reads its sounds
    // ahead too, and the pictures of the level the game last left (its
    // tileset, hero and creatures); one that stops at a screen first leaves
    // them to the level.
    const KryGameHooks& hooks = KryGetGameHooks();
    const bool intoLevel = s_SkipToDungeon || (!hooks.m_StartScreensReady && !hooks.m_SelectScreenReady);
    if (intoLevel && hooks.m_PrepareLevelSounds) hooks.m_PrepareLevelSounds();
    if (intoLevel)
        for (const VekString& texture : GetRememberedTextures()) Vek::PrepareTextureFiles(texture);
    return scope;
}

void KryvaneGame::StartLoader(Vek::Texture* picture) {
    Root::Get()->Log(Vek::kLogInfo, " >> KRY LOADER STARTED <<");
    // Lists the packages do not hold (an area with nothing to load yet) are
    // left out; the game releases the same ones when it goes.
    Root* root = Root::Get();
    m_QueuedResourceLists.clear();
    for (const VekString& list : GetResourceLists(IsDemo(), false)) {
        Vek::File* file = root->OpenFile(list, false);
        if (!file) continue;
        file->Release();
        m_QueuedResourceLists.push_back(list);
    }
    // Their pictures and sounds, and the look's, start decoding first (unless
    // the launcher's hand-over started them).
    std::unique_ptr<Vek::DecodedFiles::Scope> decoded = std::move(m_LoadingFiles);
    if (!decoded) decoded = std::make_unique<Vek::DecodedFiles::Scope>();
    PrepareLoaderFiles(m_QueuedResourceLists);
    Vek::RefPtr<KryLoaderLayer> layer(new KryLoaderLayer(this, picture, false));
    layer->m_DecodedFiles = std::move(decoded);
    layer->AddTask(static_cast<Vek::ITask*>(this));
    for (const VekString& list : m_QueuedResourceLists) layer->LoadResourceList(list);
    layer->m_StepMode = 0;
    layer->Start();
    // The drawer's look loads here while the worker runs the tasks.
    layer->BringGameDrawer();
    LumApp* app = LumApp::Get();
    if (!app) return;
    app->InsertObject(layer.Get(), VEK_GROUP_DEFAULT, 0);
    if (s_PromptLoadMs && layer->AwaitEnd(s_PromptLoadMs)) layer->Update(0);
}

bool KryvaneGame::OnLoaderComplete(Vek::Event& event) {
    Root* root = Root::Get();
    root->Log(Vek::kLogInfo, " >> KRY LOADER COMPLETE <<");
    LumApp* app = LumApp::Get();
    auto* layer = Vek::VekCast<KryLoaderLayer>(event.m_Sender);
    // The first screen's scenes still take from the decoded files; they go
    // once it is built.
    std::unique_ptr<Vek::DecodedFiles::Scope> decoded;
    if (layer) decoded = std::move(layer->m_DecodedFiles);

    // A failed task (the game's data is incomplete, or a list could not be
    // loaded): no game runs on missing data.
    const bool failed = !ArePacksComplete() || (layer && layer->HasError());
    if (failed || !app) {
        root->Log(Vek::kLogError,
                  "KryvaneGame::OnLoaderComplete -> the game's data is incomplete; back to the launcher");
        ReturnToLauncher();
        KryShowInfoBox(root->GetString("msg_corrupt_files"), true);
        return true;
    }

    const KryGameHooks& hooks = KryGetGameHooks();
    if (hooks.m_CreateTutorialEffect) hooks.m_CreateTutorialEffect();
    if (hooks.m_GameDrawer && !hooks.m_GameDrawer() && hooks.m_CreateGameDrawer) {
        if (Vek::IGUIDrawer* drawer = hooks.m_CreateGameDrawer()) Vek::IGUIDrawer::Register(drawer);
    }
    if (Vek::IGUIDrawer* drawer = hooks.m_GameDrawer ? hooks.m_GameDrawer() : nullptr)
        Vek::IGUIDrawer::SetCurrent(drawer);
    Vek::RefPtr<Vek::Object> tutorial;
    if (!KryFindInApp(KryClassNames::kTutorial)) tutorial = CreateScene(KryClassNames::kTutorial, "KryTutorial");
    // The keyboard shortcuts and their help over every screen of the game.
    Vek::RefPtr<Vek::Object> shortcuts;
    if (!KryFindInApp(KryClassNames::kShortcuts)) shortcuts = CreateScene(KryClassNames::kShortcuts, "Shortcuts");

    if (!UsesDirectLevelStart())
        StartInTown(layer);
    else if (hooks.m_SelectScreenReady && !s_SkipToDungeon)
        StartAtSelectScreen(layer);
    else
        StartInLevel(layer);
    if (tutorial) app->InsertObject(tutorial.Get(), VEK_GROUP_DEFAULT, 0);
    if (shortcuts) app->InsertObject(shortcuts.Get(), VEK_GROUP_DEFAULT, 0);
    OpenDeveloperFrame(app);
    CheckInterruptedSave();
    TellSaveProblems();
    UpdateCollectorAchievement();
    SetLoading(false);
    return true;
}

bool KryvaneGame::UsesDirectLevelStart() const {
    if (!KryGetGameHooks().m_StartScreensReady) return true;
    return s_SkipToDungeon && m_CurrentCharacter && m_CurrentCharacter->m_LevelState == 3 &&
           m_CurrentCharacter->HasCurrentLevel();
}

void KryvaneGame::RunInRoot() {
    Root* root = Root::Get();
    root->InsertObject(this, VEK_GROUP_DEFAULT, 1);
    // The save manager is updated after the game.
    if (Vek::SaveManager* saves = Vek::SaveManager::GetIfExists()) {
        Vek::RefPtr<Vek::Object> held(saves);
        if (root->RemoveObject(saves, VEK_GROUP_MULTIPLE)) root->InsertObject(saves, VEK_GROUP_DEFAULT, 1);
    }
    // The root holds the game from now on.
    m_StartHold = nullptr;
}

void KryvaneGame::StartInLevel(KryLoaderLayer* layer) {
    LumApp* app = LumApp::Get();
    Vek::RefPtr<Vek::Object> hud = CreateScene(KryClassNames::kGuiLayer, "KryGUI");
    if (hud) app->InsertObject(hud.Get(), VEK_GROUP_DEFAULT, 0);
    Vek::RefPtr<Vek::Object> self(this);
    RunInRoot();
    if (layer) layer->RemoveFromParents();
    EnterFirstLevel();
    const KryGameHooks& hooks = KryGetGameHooks();
    if (hooks.m_SetLowerBarPlacement) hooks.m_SetLowerBarPlacement(false, -2.0f);
    if (hooks.m_LowerBarSyncSlotCards) hooks.m_LowerBarSyncSlotCards();
    if (hooks.m_LowerBarReapplySlotCards) hooks.m_LowerBarReapplySlotCards();
    if (hooks.m_LowerBarShow) hooks.m_LowerBarShow(0);
    InsertFadeIn(app);
}

void KryvaneGame::StartInTown(KryLoaderLayer* layer) {
    LumApp* app = LumApp::Get();
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::RefPtr<Vek::Object> crosscut = CreateScene(KryClassNames::kCrosscutScreen, "CrossCut");
    Vek::RefPtr<Vek::Object> hud = CreateScene(KryClassNames::kGuiLayer, "KryGUI");
    Vek::RefPtr<Vek::Object> town = LoadTown();
    Vek::RefPtr<Vek::Object> select = CreateScene(KryClassNames::kSelectScreen, "SelectScreen");
    if (town) {
        app->InsertObject(town.Get(), VEK_GROUP_DEFAULT, 0);
        if (layer && !layer->m_Picture && hooks.m_TownMoveToCameraFrame) {
            hooks.m_TownMoveToCameraFrame(town.Get(), 7);
            hooks.m_TownMoveToCameraFrame(town.Get(), 15);
        }
        // The select screen stands over the town, seen from the heroes' frame.
        if (hooks.m_SetTownActive) hooks.m_SetTownActive(town.Get(), true);
    }
    if (crosscut) app->InsertObject(crosscut.Get(), VEK_GROUP_DEFAULT, 0);
    if (hud) app->InsertObject(hud.Get(), VEK_GROUP_DEFAULT, 0);
    // The HUD stays hidden under the screen until the hero sets out.
    if (hooks.m_SetHudHidden) hooks.m_SetHudHidden(true, 1.0f);
    ShowSelectScreen(hud.Get(), select.Get(), layer);
}

void KryvaneGame::ShowSelectScreen(Vek::Object* hud, Vek::Object* select, KryLoaderLayer* layer) {
    LumApp* app = LumApp::Get();
    const KryGameHooks& hooks = KryGetGameHooks();
    if (hud && select) hud->InsertObject(select, VEK_GROUP_DEFAULT, 0);
    if (select && hooks.m_SelectScreenStartChatAutoconnect) hooks.m_SelectScreenStartChatAutoconnect(select);
    Vek::RefPtr<Vek::Object> self(this);
    RunInRoot();
    InsertFadeIn(app);
    // Drawn last while it fades out.
    if (layer) {
        Vek::RefPtr<KryLoaderLayer> held(layer);
        app->RemoveObject(layer, VEK_GROUP_MULTIPLE);
        app->InsertObject(layer, VEK_GROUP_DEFAULT, 0);
    }
}

void KryvaneGame::StartAtSelectScreen(KryLoaderLayer* layer) {
    LumApp* app = LumApp::Get();
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::RefPtr<Vek::Object> crosscut = CreateScene(KryClassNames::kCrosscutScreen, "CrossCut");
    Vek::RefPtr<Vek::Object> hud = CreateScene(KryClassNames::kGuiLayer, "KryGUI");
    if (crosscut) app->InsertObject(crosscut.Get(), VEK_GROUP_DEFAULT, 0);
    if (hud) app->InsertObject(hud.Get(), VEK_GROUP_DEFAULT, 0);
    // The HUD stays hidden under the screen until a run starts.
    if (hooks.m_SetHudHidden) hooks.m_SetHudHidden(true, 1.0f);
    if (hooks.m_SetLowerBarPlacement) hooks.m_SetLowerBarPlacement(true, 0.0f);
    Vek::RefPtr<Vek::Object> select = CreateScene(KryClassNames::kSelectScreen, "SelectScreen");
    ShowSelectScreen(hud.Get(), select.Get(), layer);
}

Vek::RefPtr<Vek::Object> KryvaneGame::LoadTown() {
    Vek::RefPtr<Vek::Object> town = CreateScene(KryClassNames::kTown, "town");
    if (!town) return town;
    // Without a town file (our packages hold none yet) the town stays empty.
    if (Vek::File* file = Root::Get()->OpenFile("data\\town.vek", false)) {
        Vek::BasicSerializator ser(file, false);
        ser.LoadHierarchy(town.Get(), false, false);
        file->Release();
    }
    return town;
}

bool KryvaneGame::EnterCurrentLevel() {
    KryFlexiLevel* level = m_CurrentCharacter ? m_CurrentCharacter->GetCurrentLevel() : nullptr;
    return level && level->EnterGame();
}

void KryvaneGame::LeaveForLauncher(const char* reason) {
    Root* root = Root::Get();
    root->Log(Vek::kLogError, "%s; back to the launcher", reason);
    KryvaneGame* game = Get();
    if (!game) return;
    Vek::RefPtr<Vek::Object> hold(game);
    // The game's texts go with it.
    const VekString text = root->GetString("msg_level_failed");
    game->SaveGame(false, false);
    game->ReturnToLauncher();
    KryShowInfoBox(text, true);
}

void KryvaneGame::EnterFirstLevel() {
    if (!m_CurrentCharacter) m_CurrentCharacter = FindCharacterBySlot(1);
    // The select screen's creation window is not there: the hero of the
    // slot counts as created under its default name, so that what it does
    // is read back at the next start instead of a new hero made.
    if (KryCharacter* hero = m_CurrentCharacter; hero && !hero->IsNamed() && hero->m_SlotNumber >= 1) {
        hero->m_StateFlags[1] = true;
        const u32 row = (hero->m_SlotNumber - 1) / 3;
        if (hero->m_Class < 3 && row < 3) {
            KrySlotSummary& cell = m_SlotSummary[hero->m_Class][row];
            cell.m_Name = hero->GetName();
            cell.m_Difficulty = hero->m_Difficulty;
            cell.m_ModeFlag = hero->m_ModeFlag;
        }
    }
    if (EnterCurrentLevel()) return;
    if (LumApp* app = LumApp::Get()) {
        Vek::RefPtr<KryEmptyGameScene> scene(new KryEmptyGameScene("Dungeon"));
        app->InsertObject(scene.Get(), VEK_GROUP_DEFAULT, 1);
    }
}

KryCharacter* KryvaneGame::FindCharacterBySlot(u8 slot) {
    for (Vek::Object* member : m_Characters.Members())
        if (auto* character = Vek::VekCast<KryCharacter>(member); character && character->m_SlotNumber == slot)
            return character;
    return nullptr;
}

void KryvaneGame::CheckInterruptedSave() {
    Vek::SaveManager* saves = Vek::SaveManager::GetIfExists();
    Vek::Object* profile = saves ? saves->GetCurrentProfile() : nullptr;
    if (!profile) return;
    const VekString leftover = profile->GetName() + ".tmp.files";
    if (!saves->GlobalDirectoryExists(leftover.c_str())) return;
    // An older set-aside copy stays: the new one takes the next free number.
    VekString target = profile->GetName() + ".tmp.error.files";
    for (s32 n = 1; saves->GlobalDirectoryExists(target.c_str()); ++n)
        target = profile->GetName() + ".tmp.error.files." + std::to_string(n);
    if (!saves->RenameGlobalDirectory(target.c_str(), leftover.c_str()))
        Root::Get()->Log(Vek::kLogError, "KryvaneGame -> the interrupted save %s could not be set aside",
                         leftover.c_str());
    KryShowInfoBox(Vek::FormatText(Root::Get()->GetString("msg_corrupt_save"), 2, "Lumhaven", "NOV47"), false);
}
