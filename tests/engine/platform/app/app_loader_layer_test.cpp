// The loader layer: tasks on the worker thread or one per frame, the
// finishing click, the progress bar and the worker's crash handlers.

#include "engine/platform/app/app_loader_layer.h"

#include "engine/core/files/folder_package.h"
#include "engine/core/root/root.h"
#include "tests/engine/platform/app/child_process.h"
#include "tests/engine/platform/app/shell_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

using namespace Vek;

// Counts its runs into the test; optionally fails, or waits until opened.
class CountingTask : public ITask {
public:
    // The counter is borrowed: it has to outlive each run of the task, which is why the tests end
    // loading before their counters leave scope.
    CountingTask(int* runs, bool result) : m_Runs(runs), m_Result(result) {}
    bool Execute() override {
        // Counted before the result is returned, so a failing task still shows up as having run.
        ++*m_Runs;
        return m_Result;
    }
    int* m_Runs;
    bool m_Result;
};

// Blocks the worker until the test opens it.
struct Gate {
    // Guards both flags. One condition variable serves both directions, so each waiter tests its
    // own flag and each change wakes all waiters.
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Entered = false, m_Open = false;
    // Runs on the worker. It announces the entry, then sleeps; the wait gives up the mutex
    // meanwhile, without which Open could never set its flag. m_Open is not cleared again, so a
    // later Pass would go straight through.
    void Pass() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Entered = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return m_Open; });
    }
    // Returns at once if the worker got there first: the flag is tested under the mutex before any
    // sleep, so an early notification is not lost.
    void WaitUntilEntered() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Entered; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
};

// Only borrows the gate. A test must open the gate and wait for the worker before the gate goes
// out of scope.
class GateTask : public ITask {
public:
    explicit GateTask(Gate* gate) : m_Gate(gate) {}
    bool Execute() override {
        m_Gate->Pass();
        return true;
    }
    Gate* m_Gate;
};

class CountingLoader : public AppLoaderLayer {
public:
    CountingLoader() : AppLoaderLayer("loader") {}
    // The test expects this false to come back out of Update, where the plain AppLoaderLayer of
    // the step test still answers true after its click.
    bool OnLoadingFinished() override {
        ++m_Finished;
        return false;
    }
    int m_Finished = 0;
};

class LoaderLayer : public VekTest::ShellFrame {
protected:
    // Does nothing when no thread exists or it was already joined. The join also makes the
    // worker's writes visible here, so tests may read plain int counters afterwards without a
    // lock.
    void WaitForWorker(AppLoaderLayer* loader) {
        if (loader->m_SystemThread && loader->m_SystemThread->joinable()) loader->m_SystemThread->join();
    }
};

TEST_F(LoaderLayer, FailingTaskStopsTheWorkerAndAClickFinishes) {
    RefPtr<CountingLoader> loader(new CountingLoader());
    int runs[3] = {};
    loader->AddTask(new CountingTask(&runs[0], true));
    loader->AddTask(new CountingTask(&runs[1], false));
    // AddTask answers with the number of tasks held. A null task is not stored, so the count stays
    // at 2 and the next real task makes it 3.
    EXPECT_EQ(loader->AddTask(nullptr), 2u);
    EXPECT_EQ(loader->AddTask(new CountingTask(&runs[2], true)), 3u);
    loader->StartLoading(true);
    WaitForWorker(loader.Get());

    // Only successful tasks count as done: the first of three succeeds, the second runs and fails,
    // the third is not reached.
    EXPECT_EQ(loader->GetDoneCount(), 1u);
    EXPECT_TRUE(loader->HasError());
    EXPECT_EQ(runs[0], 1);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[2], 0);
    // StartLoading(true) gives the pair 1 and 0; the next test starts with false and gets 0 and 1.
    EXPECT_EQ(loader->m_FirstOption, 1);
    EXPECT_EQ(loader->m_SecondOption, 0);

    // Ended, but only a left click that input lets through finishes.
    EXPECT_TRUE(loader->Update(0.016f));
    // The key is pressed once for both updates that follow. The blocked one must leave it unused,
    // and the same press then finishes loading.
    PressKey(VK_LBUTTON);
    Root::Get()->GetInput().m_InputBlocked = 1;
    EXPECT_TRUE(loader->Update(0.016f));
    Root::Get()->GetInput().m_InputBlocked = 0;
    EXPECT_EQ(loader->m_Finished, 0);
    EXPECT_FALSE(loader->Update(0.016f));
    EXPECT_EQ(loader->m_Finished, 1);
}

TEST_F(LoaderLayer, SecondStartWhileRunningStartsNoWorker) {
    RefPtr<AppLoaderLayer> loader(new AppLoaderLayer("loader"));
    // Locals die in reverse order, so gate and runs are gone before loader. The worker therefore
    // has to be joined inside the test body.
    Gate gate;
    int runs = 0;
    loader->AddTask(new GateTask(&gate));
    loader->AddTask(new CountingTask(&runs, true));
    loader->StartLoading(false);
    // From here the worker is held inside the first task, which makes the second StartLoading
    // certain to arrive while loading is running.
    gate.WaitUntilEntered();
    EXPECT_EQ(loader->m_FirstOption, 0);
    EXPECT_EQ(loader->m_SecondOption, 1);
    loader->StartLoading(true);
    PressKey(VK_LBUTTON);
    EXPECT_TRUE(loader->Update(0.016f));  // still loading: the click does nothing
    // Must come before the join, which would otherwise wait for a worker that cannot leave the
    // gate.
    gate.Open();
    WaitForWorker(loader.Get());
    // A second worker going through the list would have run this task again.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(loader->GetDoneCount(), 2u);
    EXPECT_FALSE(loader->HasError());
}

TEST_F(LoaderLayer, AwaitEndWaitsForTheWorkerUpToItsBound) {
    RefPtr<AppLoaderLayer> loader(new AppLoaderLayer("loader"));
    Gate gate;
    int runs = 0;
    loader->AddTask(new GateTask(&gate));
    loader->AddTask(new CountingTask(&runs, true));
    // Not started: nothing to wait for.
    EXPECT_FALSE(loader->AwaitEnd(1000000));
    loader->StartLoading(true);
    gate.WaitUntilEntered();
    // The gate is still closed, so the bound runs out first and the answer is false.
    EXPECT_FALSE(loader->AwaitEnd(1));
    gate.Open();
    // Returns as the worker ends, long before its bound.
    EXPECT_TRUE(loader->AwaitEnd(1000000));
    EXPECT_EQ(runs, 1);
    // With loading already ended, even a bound of 0 gives true: the answer tells whether loading
    // has ended, not whether any time was spent waiting.
    EXPECT_TRUE(loader->AwaitEnd(0));

    // A failed task ends the loading too.
    RefPtr<AppLoaderLayer> failing(new AppLoaderLayer("failing"));
    failing->AddTask(new CountingTask(&runs, false));
    failing->AddTask(new CountingTask(&runs, true));
    failing->StartLoading(true);
    EXPECT_TRUE(failing->AwaitEnd(1000000));
    EXPECT_TRUE(failing->HasError());

    // In step mode the main thread runs the tasks: waiting would not end them.
    RefPtr<AppLoaderLayer> stepped(new AppLoaderLayer("stepped"));
    stepped->AddTask(new CountingTask(&runs, true));
    stepped->m_StepMode = 1;
    EXPECT_FALSE(stepped->AwaitEnd(1000000));
}

TEST_F(LoaderLayer, StepModeRunsOneTaskPerUpdateOnTheMainThread) {
    RefPtr<AppLoaderLayer> loader(new AppLoaderLayer("loader"));
    int runs = 0;
    loader->AddTask(new CountingTask(&runs, true));
    loader->AddTask(new CountingTask(&runs, true));
    loader->m_StepMode = 1;
    // Pressed before the first update on purpose: with one of two tasks done the click must not
    // finish anything yet.
    PressKey(VK_LBUTTON);
    EXPECT_TRUE(loader->Update(0.016f));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(loader->GetDoneCount(), 1u);
    // The second task completes loading, and the click in the same frame finishes.
    EXPECT_TRUE(loader->Update(0.016f));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(loader->HasEnded());
    // Both tasks ran inside Update, and no thread was created for them.
    EXPECT_FALSE(loader->m_SystemThread);
}

// The fill's right edge is 160 + 320 * done / tasks: 2 of 4 gives 320, 4 of 4 gives 480. With no
// tasks that division has no value, and the bar is expected to be full.
TEST_F(LoaderLayer, ProgressBarIsTwoQuadsOverBlack) {
    struct Case {
        int m_Tasks, m_Done;
        f32 m_FillRight;
        u32 m_FillColor;
    } cases[] = {
        {0, 0, 480, 0xFFFFFFFFu},
        {4, 2, 320, 0xFFE1E1E1u},
        {4, 4, 480, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        RefPtr<AppLoaderLayer> loader(new AppLoaderLayer("loader"));
        int runs = 0;
        for (int i = 0; i < c.m_Tasks; ++i) loader->AddTask(new CountingTask(&runs, true));
        loader->m_StepMode = 1;
        // Step mode completes one task per update, so the share done is exact and does not depend
        // on thread timing.
        for (int i = 0; i < c.m_Done; ++i) loader->Update(0.016f);
        // Forgets the calls recorded so far, so that the one Clear counted below comes from
        // Render.
        Device()->ClearCalls();
        loader->Render(0.016f);
        EXPECT_EQ(Device()->CountCalls("Clear 1 ff000000"), 1);
        std::vector<BasicVertex> quads = TakeQuads();
        // Four vertices for each quad: 0 to 3 are the grey background, 4 to 7 the fill. The first
        // and third of each four are opposite corners.
        ASSERT_EQ(quads.size(), 8u);
        // 640 x 360: left 160, right 480, top 270, bottom 90 x 3.2.
        EXPECT_EQ(quads[0].m_X, 160.0f);
        EXPECT_EQ(quads[0].m_Y, 270.0f);
        EXPECT_EQ(quads[2].m_X, 480.0f);
        EXPECT_FLOAT_EQ(quads[2].m_Y, 288.0f);
        EXPECT_EQ(quads[0].m_Color, 0xFF808080u);
        EXPECT_EQ(quads[4].m_X, 160.0f);
        EXPECT_EQ(quads[6].m_X, c.m_FillRight) << c.m_Tasks << " " << c.m_Done;
        EXPECT_EQ(quads[4].m_Color, c.m_FillColor) << c.m_Tasks << " " << c.m_Done;
    }
}

TEST_F(LoaderLayer, ResourceListBecomesTasksAndAMissingOneLeavesNone) {
    VekTest::TempDir dir;
    // Two of the four lines become tasks. The one without a colon and the XY one are passed over,
    // and the first path ends in a carriage return as well as a line feed.
    dir.Write("lists/boot.res", "Remark without colon\nDataMatrix: data\\a.csv\r\nXY: short\nDataMatrix: data\\b.csv\n");
    Root* root = Root::Get();
    auto* package = new FolderPackage((dir.Path() / "lists").string());
    root->InsertObject(package, kRootPackages, 0);
    RefPtr<AppLoaderLayer> loader(new AppLoaderLayer("loader"));
    EXPECT_EQ(loader->LoadResourceList("boot.res"), 2u);
    {
        VekTest::LogCapture log;
        // The result is the loader's total, not the number added: it stays at 2 because the
        // missing list adds nothing.
        EXPECT_EQ(loader->LoadResourceList("missing.res"), 2u);
        EXPECT_TRUE(log.Contains("Vek::Root::OpenFile -> Could not open file missing.res in any package"));
    }
    // Root outlives this test, so the package is taken out before its folder is deleted with dir.
    root->RemoveObject(package, kRootPackages);
}

// The worker installs the crash handlers itself: a task that crashes ends the
// program through them (log line, exit code 1) though nothing else installed any.
constexpr const char* kLoaderChildDir = "VEK_LOADER_CHILD_DIR";

// Skipped in an ordinary run; the parent test sets the variable that turns it on.
TEST(LoaderCrashChild, Run) {
    const char* dir = std::getenv(kLoaderChildDir);
    if (!dir) GTEST_SKIP() << "only runs as the child of the loader crash test";
    std::filesystem::current_path(dir);
    Root::Get()->InsertObject(new FileLogOutput(std::string(dir) + "/child_log.txt"), VEK_GROUP_DEFAULT, 0);
    struct CrashingTask : ITask {
        bool Execute() override {
            // The address lies in the unmapped first page, so the write raises SIGSEGV. Volatile
            // on pointer and target keeps the compiler from dropping the write.
            volatile int* volatile p = reinterpret_cast<int*>(std::uintptr_t(16));
            *p = 1;
            return true;
        }
    };
    auto* loader = new AppLoaderLayer("loader");
    loader->AddTask(new CrashingTask());
    loader->StartLoading(true);
    // Holds the main thread until the worker has crashed. Without it the exit with 0 could win the
    // race and hide the crash.
    loader->Join();
    std::exit(0);
}

TEST(LoaderCrash, WorkerInstallsTheCrashHandlers) {
    VekTest::TempDir dir;
    // A SIGSEGV that no handler turned into an exit would come back as 128 + 11 = 139 instead of
    // 1.
    EXPECT_EQ(VekTest::RunTestInChild("LoaderCrashChild.Run", {{kLoaderChildDir, dir.Str()}}), 1);
    std::string log = VekTest::ReadFileBytes(dir.Path() / "child_log.txt");
    EXPECT_NE(log.find("Invalid storage access (SIGSEGV)"), std::string::npos) << log;
}

}  // namespace
