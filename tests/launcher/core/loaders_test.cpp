// The launcher's loading layers: the loader of resource lists and the hosted
// game's package loader.

#include "launcher/core/lum_loader.h"
#include "launcher/core/lum_package_loader.h"

#include "engine/core/files/package.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_loading_progress.h"
#include "launcher/core/lum_settings.h"
#include "tests/engine/platform/app/shell_fixture.h"
#include "tests/launcher/core/test_game.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Vek;

struct FailingTask : ITask {
    bool Execute() override { return false; }
};
struct CountingTask : ITask {
    bool Execute() override { return true; }
};

std::vector<std::string> g_Boxes;

class LoaderTest : public VekTest::ShellFrame {
protected:
    void SetUp() override {
        ShellFrame::SetUp();
        Graphics::EndRendering();
        m_SavedHooks = GetRootHooks();
        GetRootHooks().m_ShowSystemMessageBox = [](const VekString& caption, const VekString& text, s32, s32) {
            g_Boxes.push_back(caption + ": " + text);
            return s32(kSystemBoxAnswerOk);
        };
        g_Boxes.clear();
        m_App = new LumApp("Kryvane");
        m_App->AddRef();
        m_HadSettings = LumSettings::Exists();
        m_HadSaves = SaveManager::Exists();
    }
    void TearDown() override {
        m_App->Release();
        // The menu the return loader opens makes the settings and the save
        // area on first use; later tests make their own.
        if (!m_HadSettings) delete LumSettings::GetIfExists();
        if (!m_HadSaves) delete SaveManager::GetIfExists();
        GetRootHooks() = m_SavedHooks;
        ShellFrame::TearDown();
    }
    RootHooks m_SavedHooks;
    LumApp* m_App = nullptr;
    bool m_HadSettings = false, m_HadSaves = false;
};

// A failed task stops the worker before the done count reaches the task
// count: the loader ends at once instead of waiting for ever, and says so.
TEST_F(LoaderTest, AFailedTaskEndsTheLoadingWithAnErrorAndAMessage) {
    VekTest::LogCapture log;
    RefPtr<LumLoader> loader(new LumLoader("LumLoader"));
    loader->AddTask(new CountingTask);
    loader->AddTask(new FailingTask);
    loader->AddTask(new CountingTask);
    loader->StartLoading(true);
    loader->Join();
    EXPECT_TRUE(loader->HasError());
    EXPECT_EQ(loader->GetDoneCount(), 1u);
    EXPECT_TRUE(loader->Update(0.1f));
    EXPECT_TRUE(loader->m_Finished);
    EXPECT_TRUE(log.Contains("LumLoader::Update(LumLoader) -> loading failed after 1 of 3 tasks"));
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_EQ(g_Boxes[0], "Error: Some of the launcher's data could not be loaded.");
    loader->Update(0.1f);
    EXPECT_EQ(g_Boxes.size(), 1u) << "told once";

    // Without failures it finishes quietly once every task is done.
    RefPtr<LumLoader> quiet(new LumLoader("LumLoader"));
    quiet->AddTask(new CountingTask);
    quiet->StartLoading(true);
    quiet->Join();
    quiet->Update(0.1f);
    EXPECT_TRUE(quiet->m_Finished);
    EXPECT_EQ(g_Boxes.size(), 1u);
}

// On the way back from a game the loader opens the main menu and leaves the
// app from inside its own update; the app's walk frees it after the step.
TEST_F(LoaderTest, TheReturnLoaderOpensTheMenuAndRemovesItself) {
    auto* loader = new LumLoader("LumLoader");
    WeakPtr<Object> watch(loader);
    loader->m_MenuOnFinish = 1;
    auto* progress = new LumLoadingProgress("progress");
    progress->AddRef();
    loader->m_Progress = progress;
    WeakPtr<Object> watchProgress(progress);
    loader->StartLoading(true);
    m_App->InsertObject(loader, VEK_GROUP_DEFAULT, 0);
    loader->Join();
    m_App->Update(0.1f);
    EXPECT_EQ(watch.Get(), nullptr);
    // The layer hides the cursor when it comes back; the menu's reveal
    // (its second update) shows it again.
    const bool hiddenWithTheLayer = m_App->IsCursorHidden();
    // The progress widget fades out in the app and leaves it.
    ASSERT_EQ(m_App->FindObject("progress", LumLoadingProgress::StaticGetClass(), VEK_GROUP_MULTIPLE), progress);
    EXPECT_TRUE(progress->m_FadingOut);
    for (int frame = 0; frame < 20 && watchProgress.Get(); ++frame) m_App->Update(0.05f);
    EXPECT_EQ(watchProgress.Get(), nullptr);
    Object* menu = m_App->FindObject("MainMenu", Class::FindClass("LumMainMenu"), VEK_GROUP_MULTIPLE);
    ASSERT_TRUE(menu);
    m_App->RemoveObject(menu, VEK_GROUP_MULTIPLE);
    // The windows' layer comes back with the menu.
    Object* layer = m_App->FindObject("GUILayer", LumGUILayer::StaticGetClass(), VEK_GROUP_MULTIPLE);
    ASSERT_TRUE(layer);
    EXPECT_TRUE(hiddenWithTheLayer);
    EXPECT_FALSE(m_App->IsCursorHidden());
    m_App->RemoveObject(layer, VEK_GROUP_MULTIPLE);
}

// What the hosted game's owner heard.
struct Owner : LumTest::TestGame {
    bool OnEvent(Event& event) override {
        if (event.Is(kLumPackagesLoadedEvent)) {
            auto* loader = static_cast<LumPackageLoader*>(event.m_Sender);
            for (LumPackageLoadingTask* task : loader->GetPackageTasks())
                m_Loaded.push_back(task->m_Result ? task->m_Result->GetName() : VekString("none"));
        }
        return true;
    }
    std::vector<VekString> m_Loaded;
};

TEST_F(LoaderTest, ThePackageLoaderMountsItsFoldersTellsItsOwnerAndRemovesItself) {
    VekTest::TempDir dir;
    for (const char* name : {"a", "b", "c"}) dir.Write(std::string(name) + "/file.txt", name);
    RefPtr<Owner> owner(new Owner);
    auto* loader = new LumPackageLoader(owner.Get());
    WeakPtr<Object> watch(loader);
    EXPECT_EQ(loader->GetName(), "PackageLoader");
    EXPECT_EQ(LumPackageLoader::Get(), loader);
    EXPECT_EQ(LumPackageLoader::GetLiveCount(), 1);
    for (const char* name : {"a", "b", "c"})
        loader->AddTask(new LumPackageLoadingTask((dir.Path() / name).string(), false, true));
    loader->StartLoading(true);
    m_App->InsertObject(loader, VEK_GROUP_DEFAULT, 0);
    loader->Join();
    m_App->Update(0.1f);

    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(LumPackageLoader::Get(), nullptr);
    EXPECT_EQ(LumPackageLoader::GetLiveCount(), 0);
    ASSERT_EQ(owner->m_Loaded.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(owner->m_Loaded[i], (dir.Path() / std::string(1, char('a' + i))).string());
    File* file = Root::Get()->OpenFile("file.txt", false);
    ASSERT_TRUE(file);
    file->Release();
    for (const char* name : {"a", "b", "c"})
        if (Object* package = Root::Get()->FindObject((dir.Path() / name).string(), nullptr, kRootPackages))
            Root::Get()->RemoveObject(package, kRootPackages);
}

TEST_F(LoaderTest, AnOwnerGoneBeforeTheEndHearsNothingAndAMissingPackageIsNone) {
    auto* owner = new Owner;
    owner->AddRef();
    auto* loader = new LumPackageLoader(owner);
    WeakPtr<Object> watch(loader);
    loader->AddTask(new LumPackageLoadingTask("no_such_package", false, true));
    loader->StartLoading(true);
    m_App->InsertObject(loader, VEK_GROUP_DEFAULT, 0);
    loader->Join();
    EXPECT_FALSE(loader->HasError()) << "a missing package is no failure";
    ASSERT_EQ(loader->GetPackageTasks().size(), 1u);
    EXPECT_EQ(loader->GetPackageTasks()[0]->m_Result, nullptr);
    owner->Release();
    m_App->Update(0.1f);
    EXPECT_EQ(watch.Get(), nullptr);
}

TEST(LoadingScreen, TheVideoBandIsSixteenByNine) {
    struct Case {
        f32 m_Width, m_Height, m_Band, m_Top;
    } cases[] = {{1920, 1080, 1080, 0}, {1920, 1200, 1080, 60}, {1280, 1024, 720, 152}};
    for (const Case& c : cases) {
        f32 band = 0, top = 0;
        LumLoadingBand(c.m_Width, c.m_Height, band, top);
        EXPECT_FLOAT_EQ(band, c.m_Band) << c.m_Width << "x" << c.m_Height;
        EXPECT_FLOAT_EQ(top, c.m_Top) << c.m_Width << "x" << c.m_Height;
    }
}

}  // namespace
