// The game's start: the package tasks, the language packages, the loading
// layer's tasks and what its completion builds or refuses.

#include "engine/core/files/decoded_files.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/platform/app/transition.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_empty_game_scene.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_loader_layer.h"
#include "game/app/kryvane_game.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_package_loader.h"
#include "tests/game/app/character_fixture.h"
#include "tests/game/app/game_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using KryTest::GameTest;

// A game whose data is there but whose table task fails all the same.
struct FailingGame : KryvaneGame {
    FailingGame() : KryvaneGame("Kryvane Game") {}
    bool Execute() override { return false; }
};

class LoaderTest : public GameTest {
protected:
    LoaderTest() {
        AddStrings(
            "msg_tit_info = \"Information\"\n"
            "msg_corrupt_files = \"Files are missing.\"\n"
            "msg_corrupt_save = \"Set aside in \\1 of \\2.\"\n");
        // The table task finds the memory string package as a folder.
        std::filesystem::create_directory("kry_memstr_demo");
        // The first resource list holds one table.
        AddFile("kry_common.res", "DataMatrix: data\\kry_loader_probe.csv\n");
        AddFile("data\\kry_loader_probe.csv", "Label,Value\nrow,1\n");
        // These start in the level, as the editor's "Skip to Dungeon" does
        // where there is no town to start in; the start on the select
        // screen has a test of its own.
        KryvaneGame::s_SkipToDungeon = true;
        m_TownReady = KryGetGameHooks().m_StartScreensReady;
        KryGetGameHooks().m_StartScreensReady = false;
    }
    ~LoaderTest() override {
        KryGetGameHooks().m_StartScreensReady = m_TownReady;
        KryvaneGame::s_SkipToDungeon = false;
        if (Vek::Object* probe = Vek::MatrixManager::Get()->FindObject("data\\kry_loader_probe.csv"))
            Vek::MatrixManager::Get()->RemoveObject(probe);
    }
    static bool ProbeLoaded() { return Vek::MatrixManager::Get()->FindObject("data\\kry_loader_probe.csv"); }
    bool m_TownReady = false;

    // Runs the layer's worker to its end and the frames that follow.
    void FinishLoading() {
        KryLoaderLayer* layer = KryLoaderLayer::Get();
        ASSERT_TRUE(layer);
        layer->Join();
        Frame();
    }
    static bool InRoot(Vek::Object* game) { return game->IsPlacedIn(Vek::Root::Get(), Vek::kRootUpdate); }
};

std::vector<std::string> TaskList(KryvaneGame* game) {
    Vek::RefPtr<LumPackageLoader> loader(new LumPackageLoader(game));
    game->AddPackageTasks(loader.Get());
    std::vector<std::string> out;
    for (LumPackageLoadingTask* task : loader->GetPackageTasks())
        out.push_back(task->m_PackageName + (task->m_ArchiveFirst ? " pack" : " folder") +
                      (task->m_IntoMemory ? " memory" : ""));
    return out;
}

TEST_F(LoaderTest, ThePackageTasksAndResourceListsInTheFullGameAndTheDemo) {
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    game->SetPacksComplete(false);
    EXPECT_EQ(TaskList(game.Get()),
              (std::vector<std::string>{"kry_demo pack", "kry_demo folder", "kry_movies_full pack",
                                        "kry_movies_full folder", "kry_full pack", "kry_full folder"}));
    game->SetDemo(true);
    EXPECT_EQ(TaskList(game.Get()), (std::vector<std::string>{"kry_demo pack", "kry_demo folder", "kry_demo_only pack",
                                                              "kry_demo_only folder"}));
    const std::vector<VekString> common{"kry_common.res",  "kry_town_crosscut.res", "kry_dungeon.res",
                                        "kry_effects.res", "kry_hierarchies.res",   "kry_sounds.res",
                                        "kry_voices.res"};
    const std::vector<VekString> full{"kry_dungeon_full.res", "kry_hierarchies_full.res", "kry_voices_full.res"};
    std::vector<VekString> load = common, release = full;
    load.insert(load.end(), full.begin(), full.end());
    release.insert(release.end(), common.begin(), common.end());
    EXPECT_EQ(KryvaneGame::GetResourceLists(false, false), load);
    EXPECT_EQ(KryvaneGame::GetResourceLists(false, true), release);
    EXPECT_EQ(KryvaneGame::GetResourceLists(true, false), common);
    EXPECT_EQ(KryvaneGame::GetResourceLists(true, true), common);
}

// Every language package is looked for as an archive (a folder that would
// override it only when there is one): the game's language, the launcher's
// as a fallback, English last; a missing English archive marks the data as
// incomplete.
TEST_F(LoaderTest, TheLanguagePackagesAreTriedInTheirOrderWithTheLaunchersAsFallback) {
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    m_Settings->SetGameLanguage(1, "de", false);
    m_Settings->m_LauncherLanguage = "en";
    VekTest::LogCapture log;
    game->LoadLanguagePacks();
    std::vector<std::string> tried;
    const std::string tail = ") -> Neither folder nor pack found";
    for (const std::string& line : log.Messages())
        if (line.rfind("Root::LoadPackage(", 0) == 0 && line.find(tail) != std::string::npos)
            tried.push_back(line.substr(18, line.size() - 18 - tail.size()));
    EXPECT_EQ(tried, (std::vector<std::string>{"kry_lang_en_demo", "kry_lang_de_demo", "kry_lang_en_demo",
                                               "kry_lang_de_memstr_demo", "kry_lang_en_memstr_demo",
                                               "kry_lang_en_memstr_demo", "kry_lang_en_full", "kry_lang_de_full",
                                               "kry_lang_en_full", "kry_lang_de_memstr_full", "kry_lang_en_memstr_full",
                                               "kry_lang_en_memstr_full"}));
    EXPECT_FALSE(game->ArePacksComplete());
    EXPECT_EQ(log.Count("Folder not found"), 0);
    game->SetPacksComplete(false);
}

TEST_F(LoaderTest, TheLoadingLayerRunsTheTableTaskFirstThenTheListsAndTheGameStartsInItsLevel) {
    auto* game = new KryvaneGame("Kryvane Game");
    Vek::WeakPtr<Vek::Object> watch(game);
    game->m_StartHold = game;
    game->StartLoader(nullptr);
    KryLoaderLayer* layer = KryLoaderLayer::Get();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->GetTaskCount(), 2u) << "the table task and the one entry of the lists there are";
    // The look loads beside the worker, made before the first frame.
    ASSERT_TRUE(KryGUIDrawerBase::s_Instance);
    EXPECT_EQ(layer->m_OwnDrawer, KryGUIDrawerBase::s_Instance);
    EXPECT_EQ(Vek::IGUIDrawer::GetCurrentIfSet(), KryGUIDrawerBase::s_Instance);
    Vek::WeakPtr<Vek::Object> watchLayer(layer);
    VekTest::LogCapture log;
    FinishLoading();
    ASSERT_TRUE(watch.Get()) << "the root holds the game now";
    EXPECT_TRUE(InRoot(game));
    EXPECT_TRUE(ProbeLoaded());
    EXPECT_EQ(watchLayer.Get(), nullptr) << "the layer went as the level started";
    EXPECT_EQ(InApp("KryGUILayer").size(), 1u);
    EXPECT_EQ(InApp("KryEmptyGameScene").size(), 1u);
    EXPECT_EQ(InApp("KryTutorial").size(), 1u);
    EXPECT_EQ(InApp("FadeTransition").size(), 1u);
    EXPECT_FALSE(game->IsLoading());
    EXPECT_TRUE(log.Contains(" >> KRY LOADER COMPLETE <<"));
    EXPECT_EQ(s_Returns, 0);

    // Escape in the scene saves and hands back; the game goes.
    for (int i = 0; i < 25; ++i) Frame();
    VekTest::Press(0x1B);
    Frame();
    EXPECT_EQ(s_Returns, 1);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_TRUE(InApp("KryEmptyGameScene").empty());
    EXPECT_FALSE(ProbeLoaded()) << "the game's lists were released with it";
}

// A load that ends within the prompt bound goes on in the call that began
// it, not a frame later: the package loader's end and the loading layer's.
TEST_F(LoaderTest, AShortLoadGoesOnInTheCallThatBeganIt) {
    KryvaneGameBase::s_PromptLoadMs = 600000;
    auto* game = new KryvaneGame("Kryvane Game");
    Vek::WeakPtr<Vek::Object> watch(game);
    game->m_StartHold = game;
    game->StartLoader(nullptr);
    ASSERT_TRUE(watch.Get());
    EXPECT_TRUE(InRoot(game));
    EXPECT_TRUE(ProbeLoaded());
    EXPECT_FALSE(KryLoaderLayer::Get()) << "the layer went as the level started";
    EXPECT_EQ(InApp("KryEmptyGameScene").size(), 1u);
    EXPECT_FALSE(game->IsLoading());
    for (int i = 0; i < 25; ++i) Frame();
    VekTest::Press(0x1B);
    Frame();
    EXPECT_EQ(s_Returns, 1);
    EXPECT_EQ(watch.Get(), nullptr);

    // Without the game's packages the package loader's end comes at once
    // too, and with it the hand-back.
    auto* bare = new KryvaneGame("Kryvane Game");
    Vek::WeakPtr<Vek::Object> watchBare(bare);
    bare->m_StartHold = bare;
    VekTest::LogCapture log;
    bare->StartLoading(nullptr);
    EXPECT_TRUE(log.Contains(" >> KRY PACKAGE LOADER COMPLETE <<"));
    EXPECT_TRUE(InApp("LumPackageLoader").empty());
    EXPECT_TRUE(log.Contains("KryvaneGame::OnLoaderComplete -> the game's data is incomplete; back to the launcher"));
    EXPECT_EQ(s_Returns, 2);
    EXPECT_EQ(watchBare.Get(), nullptr);
}

// The launcher's hand-over reads the loader's files ahead, and for a start
// straight into the hero's level the level's sounds too.
TEST_F(LoaderTest, AStartIntoTheLevelReadsItsSoundsAhead) {
    AddFile("sound_kry\\dung_footstep0.ogg", "the bytes of a footstep");
    const auto prepared = [] {
        const std::unique_ptr<Vek::DecodedFiles::Scope> scope = KryvaneGame::PrepareStart();
        return Vek::DecodedFiles::GetFileCount();
    };
    const u32 intoLevel = prepared();
    KryvaneGame::s_SkipToDungeon = false;
    const u32 atSelectScreen = prepared();
    EXPECT_EQ(intoLevel, atSelectScreen + 1);
}

// The game keeps the names of the textures loaded when it goes back to the
// launcher (the level it left): a later start into the level decodes their
// pictures ahead.
TEST_F(LoaderTest, GoingBackToTheLauncherKeepsTheNamesOfTheTexturesLoaded) {
    Vek::RefPtr<Vek::Texture> crate(new Vek::Texture("props\\crate.png"));
    Vek::TextureManager::Get()->InsertObject(crate.Get());
    auto* game = new KryvaneGame("Kryvane Game");
    game->m_StartHold = game;
    game->ReturnToLauncher();
    const std::vector<VekString>& kept = KryvaneGameBase::GetRememberedTextures();
    EXPECT_NE(std::find(kept.begin(), kept.end(), "props\\crate.png"), kept.end());
    EXPECT_LE(kept.size(), KryvaneGameBase::kRememberedTextures);
    Vek::TextureManager::Get()->RemoveObject(crate.Get());
}

TEST_F(LoaderTest, WithoutSkipToDungeonTheGameStartsOnTheSelectScreen) {
    KryvaneGame::s_SkipToDungeon = false;
    auto* game = new KryvaneGame("Kryvane Game");
    Vek::WeakPtr<Vek::Object> watch(game);
    game->m_StartHold = game;
    game->StartLoader(nullptr);
    FinishLoading();
    ASSERT_TRUE(watch.Get());
    EXPECT_TRUE(InRoot(game));
    const std::vector<Vek::Object*> hud = InApp("KryGUILayer");
    ASSERT_EQ(hud.size(), 1u);
    EXPECT_TRUE(hud[0]->FindObject("SelectScreen", LumFindClass("KrySelectScreenGUI"), VEK_GROUP_MULTIPLE));
    EXPECT_TRUE(InApp("KryEmptyGameScene").empty()) << "no level before the hero sets out";
    EXPECT_TRUE(InApp("KryDungeon").empty());
    ASSERT_TRUE(game->m_CurrentCharacter);
    EXPECT_FALSE(game->m_CurrentCharacter->IsNamed()) << "a fresh hero waits for its name";
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(InApp("KryDungeonCrosscutTransition").empty()) << "the crosscut does not start a run by itself";
    EXPECT_EQ(s_Returns, 0);
    game->ReturnToLauncher();
}

// A save that fails at Escape asks the player (in the launcher's window
// layer): the level stands still meanwhile and Escape does not leave again.
// "Try again" saves and leaves once the save goes through; "Leave unsaved"
// leaves with the last complete save as it was.
TEST_F(LoaderTest, ASaveThatFailsAtEscapeAsksToTryAgainOrToLeave) {
    AddStrings(
        "kry_msg_save_failed = \"The game could not be saved.\"\n"
        "kry_btn_save_retry = \"Try again\"\n"
        "kry_btn_leave_unsaved = \"Leave unsaved\"\n");
    const std::filesystem::path slot = Files() / "game_kry_v2" / "slot_1";
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "try again" : "leave unsaved");
        // The launcher's window layer, as it stands while the game runs.
        Vek::RefPtr<LumGUILayer> windows(new LumGUILayer("GUILayer"));
        m_App->InsertObject(windows.Get(), VEK_GROUP_DEFAULT, 0);
        const int returns = s_Returns;
        auto* game = new KryvaneGame("Kryvane Game");
        Vek::WeakPtr<Vek::Object> watch(game);
        game->m_StartHold = game;
        game->StartLoader(nullptr);
        FinishLoading();
        for (int i = 0; i < 25; ++i) Frame();
        // Slot 1's folder cannot be made: a file stands in its place.
        std::filesystem::remove_all(slot);
        KryTest::WriteBytes(slot, "in the way");
        auto tap = [&](u32 key) {
            VekTest::Press(key);
            Frame();
            VekTest::Release(key);
            Frame();
        };
        tap(0x1B);
        auto findBox = [&] {
            return Vek::VekCast<LumMessageBox2>(windows->FindObject(VekString(), LumMessageBox2::StaticGetClass()));
        };
        LumMessageBox2* box = findBox();
        ASSERT_TRUE(box) << "the player is asked";
        EXPECT_EQ(box->GetMessage(), "The game could not be saved.");
        EXPECT_EQ(s_Returns, returns);
        EXPECT_TRUE(game->IsSavePromptOpen());
        EXPECT_EQ(game->GetLevelSpeed(), 0.0f) << "the level stands still";
        if (retry) {
            // Still in the way: asked again; then the way is free.
            tap(0x0D);
            ASSERT_TRUE(watch.Get());
            EXPECT_TRUE(findBox()) << "asked again";
            std::filesystem::remove(slot);
            tap(0x0D);
            EXPECT_TRUE(std::filesystem::is_regular_file(slot / "char.vek")) << "saved";
        } else {
            tap(0x1B);
            EXPECT_TRUE(std::filesystem::is_regular_file(slot)) << "nothing saved";
        }
        EXPECT_EQ(s_Returns, returns + 1) << "handed back";
        EXPECT_EQ(watch.Get(), nullptr);
        std::filesystem::remove_all(slot);
        m_App->RemoveObject(windows.Get());
    }
}

// A failed task ends the start: no list is loaded, no scene made, the
// launcher takes over and, once its window layer is back, tells the player.
TEST_F(LoaderTest, WithoutTheMemoryStringPackageTheGameHandsBackWithTheCorruptFilesMessage) {
    std::filesystem::remove_all("kry_memstr_demo");
    Vek::Root* root = Vek::Root::Get();
    for (const char* name : {"kry_memstr_demo", "kry_memstr_demo.pac"})
        while (Vek::Object* package = root->FindObject(name, nullptr, Vek::kRootPackages))
            root->RemoveObject(package, Vek::kRootPackages);
    auto* game = new KryvaneGame("Kryvane Game");
    Vek::WeakPtr<Vek::Object> watch(game);
    game->m_StartHold = game;
    VekTest::LogCapture log;
    game->StartLoader(nullptr);
    FinishLoading();
    EXPECT_TRUE(log.Contains("Not all packs loaded"));
    EXPECT_EQ(s_Returns, 1);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_FALSE(ProbeLoaded()) << "no resource list was loaded";
    for (const char* scene : {"KryGUILayer", "KryEmptyGameScene", "KryTownClassic", "KrySelectScreenGUI"})
        EXPECT_TRUE(InApp(scene).empty()) << scene;
    EXPECT_TRUE(InApp("LumMessageBox2").empty()) << "it waits for the launcher's windows";

    Vek::RefPtr<LumGUILayer> windows(new LumGUILayer("GUILayer"));
    m_App->InsertObject(windows.Get(), VEK_GROUP_DEFAULT, 0);
    Frame();
    auto* box = Vek::VekCast<LumMessageBox2>(windows->FindObject(VekString(), LumMessageBox2::StaticGetClass()));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetName(), "msg_tit_info") << "the title's string id";
    EXPECT_EQ(box->GetMessage(), "Files are missing.");
    m_App->RemoveObject(windows.Get());
}

// Any failed task (here the table task itself) ends the start the same way.
TEST_F(LoaderTest, AnyFailedTaskHandsBack) {
    auto* game = new FailingGame;
    Vek::WeakPtr<Vek::Object> watch(game);
    game->m_StartHold = game;
    game->StartLoader(nullptr);
    FinishLoading();
    EXPECT_EQ(s_Returns, 1);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_TRUE(InApp("KryEmptyGameScene").empty());
    EXPECT_TRUE(m_App->FindObject("info_box_pending")) << "the message waits for the launcher";
}

// A game that goes while its task still waits on the layer takes the task
// with it: the layer's worker never calls a game that is gone.
TEST_F(LoaderTest, AGameThatGoesWhileLoadingTakesItsTaskOffTheLayer) {
    auto* game = new KryvaneGame("Kryvane Game");
    Vek::WeakPtr<Vek::Object> watch(game);
    game->m_StartHold = game;
    game->StartLoader(nullptr);
    KryLoaderLayer* layer = KryLoaderLayer::Get();
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->GetTaskCount(), 2u);
    Vek::WeakPtr<Vek::Object> watchLayer(layer);
    {
        Vek::RefPtr<Vek::Object> hold = std::move(game->m_StartHold);
    }
    ASSERT_EQ(watch.Get(), nullptr);
    ASSERT_TRUE(watchLayer.Get());
    EXPECT_EQ(layer->GetTaskCount(), 1u) << "only the resource list is left";
    for (int frame = 0; frame < 40 && watchLayer.Get(); ++frame) {
        layer->Join();
        Frame(0.1f);
    }
    EXPECT_EQ(watchLayer.Get(), nullptr);
    EXPECT_EQ(s_Returns, 0);
    EXPECT_TRUE(InApp("KryEmptyGameScene").empty());
}

TEST_F(LoaderTest, WithoutAPackageLoaderTheGameHandsBackInsteadOfWaiting) {
    auto* game = new KryvaneGame("Kryvane Game");
    Vek::WeakPtr<Vek::Object> watch(game);
    game->m_StartHold = game;
    game->SetPacksComplete(false);
    VekTest::LogCapture log;
    EXPECT_TRUE(game->OnPackagesLoaded());
    EXPECT_EQ(s_Returns, 1);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_TRUE(log.Contains("KryvaneGameBase::OnPackagesLoaded -> no package loader; the game does not start"));
    EXPECT_FALSE(KryLoaderLayer::Get());
}

// A save cut off leaves "<profile>.tmp.files"; the next start sets it aside
// (beside an older one, under the next number) and says so once.
TEST_F(LoaderTest, AnInterruptedSaveIsSetAsideAndToldOnce) {
    std::filesystem::create_directories(Area() / "alice.tmp.files");
    std::filesystem::create_directories(Area() / "alice.tmp.error.files");
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    game->SetPacksComplete(false);
    game->CheckInterruptedSave();
    EXPECT_FALSE(std::filesystem::exists(Area() / "alice.tmp.files"));
    EXPECT_TRUE(std::filesystem::is_directory(Area() / "alice.tmp.error.files"));
    EXPECT_TRUE(std::filesystem::is_directory(Area() / "alice.tmp.error.files.1"));
    std::vector<Vek::Object*> boxes = InApp("LumMessageBox2");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(static_cast<LumMessageBox2*>(boxes[0])->GetMessage(), "Set aside in Lumhaven of NOV47.");
    game->CheckInterruptedSave();
    EXPECT_EQ(InApp("LumMessageBox2").size(), 1u) << "the next start says nothing";
    m_App->RemoveObject(boxes[0]);
}

}  // namespace
