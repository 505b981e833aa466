// The start-up end to end: each run is a child process that starts like the
// program (pre-initialisation, then the launcher's main) in a program folder
// of packages made here, with the offscreen video driver and the user's
// folders in a temporary folder, and steps frames until the main menu.

#include "launcher/core/lum_startup.h"

#include "compat/presence/presence.h"
#include "compat/window/instance_lock.h"
#include "compat/window/process.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/platform/app/app_main.h"
#include "engine/platform/app/crash_notifier.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/input/steam_input_source.h"
#include "engine/platform/input/xinput_source.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/online/discord_api.h"
#include "engine/platform/online/feedback_collector.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_startup_logic.h"
#include "launcher/core/lum_utils.h"
#include "launcher/menu/lum_main_menu.h"
#include "launcher/menu/lum_window_feedback_agreement.h"
#include "launcher/menu/lum_window_language_select.h"
#include "tests/engine/platform/app/child_process.h"
#include "tests/support/test_support.h"
#include "tools/pac/pac_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace Vek;
using VekTest::ReadFileBytes;
namespace fs = std::filesystem;

// The parent and its child share no memory, so a run's settings cross over in these environment
// variables: StartupRun::Run sets them and StartupChild.Run reads them back. The mode is also the
// switch: while it is unset the child test skips itself, so an ordinary run of the test binary
// does not start the launcher inside its own process.
constexpr const char* kMode = "LUM_STARTUP_MODE";
constexpr const char* kDir = "LUM_STARTUP_DIR";
constexpr const char* kArgs = "LUM_STARTUP_ARGS";
constexpr const char* kLogName = "LUM_STARTUP_LOG";
// The store user of the fixture: account id 22202.
constexpr const char* kStoreUser = "user_id=76561197960287930\npersona=Tester\nlanguage=pt-br\n";
// The low 32 bits of the 64-bit store id above: 76561197960287930 - 76561197960265728 = 22202. It
// names the per-account save folder, so it has to change together with user_id.
constexpr const char* kAccount = "22202";

// --- The child ---------------------------------------------------------------------------------

bool MenuReached() {
    // Both conditions count: the menu has to be there and no start-up logic may be left beside it.
    // A missing app means "not yet", so the frame loop can ask at any time.
    LumApp* app = LumApp::Get();
    return app && app->FindObject("Menu", LumMainMenu::StaticGetClass(), VEK_GROUP_MULTIPLE) &&
           !app->FindObject(VekString(), LumStartupLogic::StaticGetClass(), VEK_GROUP_MULTIPLE);
}

// What the engine waits for the start-up to wire in.
void CheckTheEngineWiring() {
    // Runs in the child once the menu is reached. A failed ASSERT leaves just this function; the
    // child's later checks still run, and HasFailure turns the failure into the exit status.
    Root* root = Root::Get();
    for (const char* name : {"LumApp", "LumStartupLogic", "LumLoader", "LumPackageLoader", "LumPackageLoadingTask",
                             "LumGameBase", "LumMainMenu", "LumProfile", "LumSaveManager"})
        EXPECT_TRUE(Class::FindClass(name)) << name;

    // Scripts compile against the core's, the graphics' and the animation's names.
    ScriptManager* scripts = ScriptManager::GetIfExists();
    ASSERT_TRUE(scripts);
    EXPECT_EQ(scripts->m_Features, 0xFF);
    auto* module = static_cast<ScriptModule*>(scripts->FindObject("default", ScriptModule::StaticGetClass(), 0));
    ASSERT_TRUE(module);
    // The probe only has to compile. It declares values and handles of the registered types, so a
    // type the scripts don't know makes Build fail. Probe itself is not called here, and its LOG
    // text is not looked for.
    const std::string code =
        "void Probe() { LOG(\"script ran\"); Color c; Point2D_f32 p; HierMover@ m = null; Class@ k = null; }";
    EXPECT_TRUE(module->AddScriptSection("probe", code.data(), code.size(), true));
    ASSERT_TRUE(module->Build());

    ASSERT_TRUE(SaveManager::GetIfExists());
    // One snapshot of the observers, searched by address: an object with the same name or class as
    // the expected one does not pass.
    std::vector<Object*> observers;
    SaveManager::Get()->EnumObjects(kSaveObservers, observers);
    auto observes = [&](Object* o) { return std::find(observers.begin(), observers.end(), o) != observers.end(); };
    ASSERT_TRUE(BetaFeedback::Get());
    EXPECT_TRUE(observes(BetaFeedback::Get()));
    EXPECT_TRUE(BetaFeedback::Get()->m_UploadUrl.empty()) << "nothing goes out without the player's agreement";
    EXPECT_TRUE(observes(LumAchievManager::Get()));
    EXPECT_TRUE(observes(LumAvatarManager::Get()));

    VekDiscord_API* discord = VekDiscord_API::GetIfExists();
    ASSERT_TRUE(discord);
    EXPECT_EQ(discord->m_PlaceTexts[2], "Exploring the Maze");
    EXPECT_EQ(discord->m_PlaceTexts[7], "Deposing the Archdemon");
    EXPECT_TRUE(presence::GetState().m_Initialised);
    // At least one, not an exact count: how many updates have happened depends on how many frames
    // the loop needed.
    EXPECT_GE(presence::GetState().m_Updates, 1);

    EXPECT_TRUE(SteamInputSource::Get());
    ASSERT_TRUE(XInputSource::Get());
    // The source found by name in the root's input group has to be the very object the singleton
    // gives, not a second one.
    EXPECT_EQ(root->FindObject("xinput", nullptr, kRootInputSources), XInputSource::Get());

    // Keyed by element size, with an area of count times size: 26000 * 5 = 130000 for key 5. The
    // size of three together with the three keys rules out an extra pool.
    const auto& pools = MatrixManager::Get()->m_Memory->m_Pools;
    ASSERT_EQ(pools.size(), 3u);
    EXPECT_EQ(pools.at(5).m_AreaSize, 26000 * 5);
    EXPECT_EQ(pools.at(12).m_AreaSize, 3000 * 12);
    EXPECT_EQ(pools.at(50).m_AreaSize, 3500 * 50);

    EXPECT_FLOAT_EQ(SoundManager::Get()->m_DefaultReplayInterval, 0.1f);
    EXPECT_EQ(SoundManager::Get()->m_DefaultMaxInstances, 16u);
    EXPECT_EQ(LumGetVersion(), "1.00.18135");
    EXPECT_EQ(LumApp::Get()->m_Version, "1.00.18135");
    EXPECT_EQ(root->FindObject("Kryvane", LumApp::StaticGetClass(), kRootUpdate), LumApp::Get());

    // The launcher's look and its windows' layer.
    ASSERT_TRUE(LumGUIDrawer::Exists());
    EXPECT_EQ(IGUIDrawer::GetCurrentIfSet(), LumGUIDrawer::Get());
    EXPECT_EQ(IGUIDrawer::FindDrawer("LumGUIDrawer"), LumGUIDrawer::Get());
    EXPECT_TRUE(LumApp::Get()->FindObject("GUILayer", LumGUILayer::StaticGetClass(), VEK_GROUP_MULTIPLE));
    EXPECT_TRUE(LumApp::Get()->IsCursorHidden());
    EXPECT_EQ(GetRootHooks().m_ShowSystemMessageBox, &LumShowMessageBox);
    EXPECT_TRUE(LumGetSystemMessageBox());

    // The app steps the pad emulator with every frame.
    VekPadEmulator::Get()->m_RepeatTimer = 0.5f;
    // One step of 0.1 takes the timer from 0.5 to 0.4. The check catches an emulator that is not
    // stepped (0.5) as well as one stepped twice a frame (0.3). It stands last because it runs
    // another frame and changes what the checks above look at.
    root->Update(0.1f);
    EXPECT_NEAR(VekPadEmulator::Get()->m_RepeatTimer, 0.4f, 1e-5f);
}

// Splits at '|' and drops empty pieces: "table.csv|-all_files" gives two arguments, an empty or
// unset text gives none. An argument can therefore not contain '|' itself.
std::vector<std::string> SplitArgs(const char* text) {
    std::vector<std::string> args;
    std::stringstream in(text ? text : "");
    for (std::string arg; std::getline(in, arg, '|');)
        if (!arg.empty()) args.push_back(arg);
    return args;
}

// The body of the child process, started by name from StartupRun::Run. Its normal ways out go
// through std::_Exit, which skips static destructors and the test framework's own ending, so the
// parent learns the result from the exit status and the log file alone.
TEST(StartupChild, Run) {
    const char* mode = std::getenv(kMode);
    if (!mode) GTEST_SKIP() << "only runs as the child of the start-up tests";
    const fs::path dir = std::getenv(kDir);
    Root* root = Root::Get();
    // The log is attached before the pre-initialisation, so that the earliest lines are in the
    // file too; the parent expects them at the head of its list.
    root->InsertObject(new FileLogOutput((dir / std::getenv(kLogName)).string()), VEK_GROUP_DEFAULT, 0);
    std::vector<std::string> args = SplitArgs(std::getenv(kArgs));
    // argv points into the strings of args. The vector is complete before the first pointer is
    // taken and is not touched afterwards, since growing it could move the strings. The loop takes
    // references for the same reason: a copy would leave dangling pointers.
    std::vector<char*> argv{const_cast<char*>("kryvane")};
    for (std::string& arg : args) argv.push_back(arg.data());
    SetProcessArguments(int(argv.size()), argv.data());

    ASSERT_FALSE(LumPreInit());
    // The program folder becomes the working folder, as the shell makes it.
    fs::current_path(dir / "bin");
    LumLauncherMain();
    // A root that was not initialised means the launcher's main ended without starting, as with a
    // second instance or a table import. There are no frames to step then, and the program's own
    // exit code goes to the parent.
    if (!root->m_Initialized) std::_Exit(GetExitCode());

    // The bound makes a start-up that never arrives fail instead of hanging: 600 frames of 0.05
    // are 30 units of simulated time, passed as fast as the frames run.
    for (int frame = 0; frame < 600 && !MenuReached(); ++frame) {
        // The player accepts the feedback agreement when the start-up asks (Enter).
        LumGUILayer* layer = LumGUILayer::Get();
        // Remembered from before the update, because the key press can close the window during it.
        // Asking again afterwards could then miss the release and leave Enter held down in the
        // following frames.
        const bool asked = layer && layer->FindObject(VekString(), LumWindowFeedbackAgreement::StaticGetClass(),
                                                      VEK_GROUP_MULTIPLE);
        if (asked) root->GetInput().PressKey(13);
        root->Update(0.05f);
        if (asked) root->GetInput().ReleaseKey(13);
        // The first start asks for the language: the player takes the one offered.
        layer = LumGUILayer::Get();
        // The layer is fetched again, since the update in between may have created or removed it.
        // The choice is applied only once the window is in its shown state; until then the loop
        // steps on and looks again in the next frame.
        if (auto* choice = layer ? VekCast<LumWindowLanguageSelect>(layer->FindObject(
                                       VekString(), LumWindowLanguageSelect::StaticGetClass(), VEK_GROUP_MULTIPLE))
                                 : nullptr;
            choice && choice->m_State == kFrameShown)
            choice->Apply();
    }
    // Stands before the branch on the mode, so the crash run has to reach the menu as well.
    ASSERT_TRUE(MenuReached()) << "the start-up ends in the main-menu state";
    // A string, so that the comparisons below compare text and not pointers.
    const std::string m = mode;
    if (m == "crash") {
        // The run ends without its exit: the feedback package stays partial.
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    CheckTheEngineWiring();
    // Without a current profile the name is empty and the check fails with a message instead of
    // reading through a null pointer.
    EXPECT_EQ(LumProfile::GetCurrent() ? LumProfile::GetCurrent()->GetName() : VekString(), "Tester");
    EXPECT_EQ(LumSettings::Get()->m_LauncherLanguage, "pt") << "pt-br gives pt";
    if (m == "after_crash") {
        EXPECT_EQ(BetaFeedback::Get()->GetCrashedVersion(), "1.00.18135");
        EXPECT_EQ(VekCrashNotifier::Get()->GetPreviousCrashVersion(), "1.00.18135");
    }
    // The parent sees one bit of the outcome: 0 when no check has failed, 1 otherwise. The details
    // are in the child's output and log.
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

// --- The parent --------------------------------------------------------------------------------

class StartupRun : public ::testing::Test {
protected:
    StartupRun() {
        // The program folder: logo screens, the start packages (two of them
        // archives loaded into memory), "launcher.res" and its data, the
        // language packages.
        Write("bin/logo_seq/logo_seq.def", "screen_count = 1\nscreen_time = 0.3\n");
        Write("bin/common/common.txt", "common");
        Archive("common_memstr", {{"sounds/click.txt", "click"}});
        Archive("launcher_memstr", {{"memstr.txt", "memstr"}});
        // The table named here is written below and its opening is looked for in the log. The
        // texture has no file in this folder, and the start-up has to reach the menu all the same.
        // The resource list uses backslashes although the files lie under ordinary paths.
        Write("bin/launcher/launcher.res",
              "DataMatrix: data\\launcher_loaded.csv\nTexture: textures\\launcher_gui.tex\n");
        Write("bin/launcher/data/launcher_loaded.csv", "Rank,Value\nnovice,0\nadept,100\n");
        Write("bin/lang_en/international.utf8", "ok = \"OK\"\n");
        Write("bin/lang_en/launcher.utf8", "player = \"Player\"\n");
        // Portuguese, the language the store user leads to, exists only as an archive, while
        // English above is only a loose folder.
        Archive("lang_pt", {{"launcher.utf8", "player = \"Jogador\"\n"}});
        // A loose folder beside its archive moves aside after an update; one without stays.
        Write("bin/lang_de/launcher.utf8", "player = \"Spieler\"\n");
        Archive("lang_de", {{"launcher.utf8", "player = \"Spieler\"\n"}});
        Write("bin/kry_lang_fr/kry_demo_main.utf8", "x = \"y\"\n");
        // Run makes "data" the child's XDG_DATA_HOME, so this is where the child finds its store
        // user. The account folder, the profile name "Tester" and the language "pt" checked later
        // follow from it.
        Write("data/Lumhaven_NOV47/store_settings.txt", kStoreUser);
        // Made beforehand because O_CREAT in HoldTheLock creates the lock file but not its folder.
        fs::create_directories(m_Dir.Path() / "runtime");
    }
    ~StartupRun() override {
        // Closing the descriptor gives up the lock. This body runs before the members are
        // destroyed, so the file is closed before the temporary folder goes.
        if (m_Held >= 0) close(m_Held);
    }

    void Write(const std::string& relative, const std::string& bytes) const { m_Dir.Write(relative, bytes); }
    // Packs by way of a staging folder outside "bin", so the child sees the archive and no loose
    // copy of it. Archive("lang_pt", ...) writes staging/lang_pt/launcher.utf8 and leaves
    // bin/lang_pt.pac. That matters for the language folders, where a loose folder beside its
    // archive is treated differently.
    void Archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) const {
        const fs::path staging = m_Dir.Path() / "staging" / name;
        for (const auto& [entry, bytes] : files) m_Dir.Write("staging/" + name + "/" + entry, bytes);
        ASSERT_TRUE(PacArchive::PackFolder(staging.string(), (m_Dir.Path() / "bin" / (name + ".pac")).string()));
    }
    // Holds the single-instance lock as a running launcher would.
    void HoldTheLock() {
        // Reading rights are enough for flock, and the lock belongs to this open file, so the
        // child's own attempt conflicts with it. LOCK_NB below makes a lock that is already taken
        // fail the test at once instead of blocking it.
        m_Held = open((m_Dir.Path() / "runtime" / kLumInstanceLockName).c_str(), O_RDONLY | O_CREAT, 0644);
        ASSERT_GE(m_Held, 0);
        ASSERT_EQ(flock(m_Held, LOCK_EX | LOCK_NB), 0);
    }
    // Starts one child and returns its exit status. Runs within a test share m_Dir, so a second
    // run finds the settings, saves and markers the first one left; a fresh log name for each
    // keeps the earlier log readable.
    int Run(const std::string& mode, const std::string& log, const std::string& args = "",
            std::vector<std::pair<std::string, std::string>> env = {}) {
        // Home, data and runtime folders all point into the temporary folder, which keeps the runs
        // away from the real user's files and from a launcher that is really running. The
        // offscreen driver lets them run without a display.
        env.insert(env.end(), {{kMode, mode},
                               {kDir, m_Dir.Str()},
                               {kArgs, args},
                               {kLogName, log},
                               {"HOME", (m_Dir.Path() / "home").string()},
                               {"XDG_DATA_HOME", (m_Dir.Path() / "data").string()},
                               {"XDG_RUNTIME_DIR", (m_Dir.Path() / "runtime").string()},
                               {"SDL_VIDEODRIVER", "offscreen"}});
        // The name has to match the TEST above, suite and test, or the child runs nothing of it.
        return VekTest::RunTestInChild("StartupChild.Run", env);
    }
    std::string Log(const std::string& name) const { return ReadFileBytes(m_Dir.Path() / name); }
    fs::path Bin() const { return m_Dir.Path() / "bin"; }
    fs::path Account() const { return m_Dir.Path() / "data" / "Lumhaven_NOV47" / kAccount; }

    VekTest::TempDir m_Dir;
    // -1 means no lock is held. 0 would be a valid descriptor, which is why the destructor tests
    // for >= 0.
    int m_Held = -1;
};

// Each text appears, and after the one before it.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& texts) {
    // Each search begins behind the previous match, so other lines may stand in between and a text
    // that also occurs earlier does not count. The first miss ends the check, because the later
    // positions would mean nothing without it.
    size_t at = 0;
    for (const std::string& text : texts) {
        const size_t found = log.find(text, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << text << "\n" << log;
        at = found + text.size();
    }
}

TEST_F(StartupRun, TheFirstStartRunsToTheMainMenuAndTheNextStartGoesStraightThere) {
    // An old save root from before the per-account folders.
    Write("data/Lumhaven_NOV47/general.dat", std::string(8, '\0'));
    // The migration moves loose files of the old root into the account's folder, so this one is
    // expected there with its content. The numbered folder below belongs to another account and
    // must not be carried along.
    Write("data/Lumhaven_NOV47/notes.txt", "kept");
    Write("data/Lumhaven_NOV47/12345/general.dat", "another account");

    ASSERT_EQ(Run("menu", "first.txt"), 0) << Log("first.txt");
    const std::string first = Log("first.txt");
    // The scope lines also check nesting: the packages, language, profile and logo screens come
    // between the opening and the closing of LumStartupLogic::Run, and the first frame and the
    // menu after it.
    ExpectInOrder(first, {"Attempting Steam API init",
                          "Started - ",
                          "Game version: 1.00.18135",
                          "LumStartupLogic::Run -> Scope opened",
                          "LumMigrateSaveRoot -> Scope opened",
                          "SaveManager::Load(Lumhaven, NOV47)",
                          "Root::LoadPackage(common) -> Folder package added",
                          "Root::LoadPackage(common_memstr.pac) -> Memory pack added",
                          "Root::LoadPackage(launcher) -> Folder package added",
                          "Root::LoadPackage(launcher_memstr.pac) -> Memory pack added",
                          "Sound default limits set",
                          "Setting up resolution -> Scope opened",
                          "ScriptManager Init",
                          "Vek::Root::VekInit -> Scope opened",
                          "BetaFeedback -> Scope opened",
                          "SetupLanguage() -> Scope opened",
                          "LumGUIDrawer::LumGUIDrawer() -> Scope opened",
                          "SetupProfile -> Scope opened",
                          ">>> Lum VERSION: 1.00.18135",
                          "Root::LoadPackage(logo_seq) -> Folder package added",
                          "LumStartupLogic::Run -> Scope closed",
                          "LumApp -> first frame drawn",
                          "LumMainMenu -> Menu (from game 0, changelog 1)"});
    // The loader's worker ran "launcher.res".
    EXPECT_NE(first.find("VEK::Root->File Opened: data\\launcher_loaded.csv"), std::string::npos);
    EXPECT_EQ(first.find("Cannot start"), std::string::npos);
    EXPECT_NE(first.find("SetupLanguage() - selected language: pt."), std::string::npos);
    EXPECT_NE(first.find("frames\\select_language.proto_frm"), std::string::npos) << "the language was asked for";

    // What the first start leaves: the settings, the markers, the migrated data.
    const std::string registry = ReadFileBytes(m_Dir.Path() / "home" / ".config" / "Lumhaven_NOV47" / "registry.xml");
    EXPECT_FALSE(fs::exists(Bin() / "registry.xml")) << "nothing beside the program";
    EXPECT_NE(registry.find("<Compilation val=\"1.00.18135\""), std::string::npos) << registry;
    EXPECT_NE(registry.find("<MainLanguage val=\"pt\""), std::string::npos) << registry;
    EXPECT_NE(registry.find("<kry val=\"pt\""), std::string::npos) << "the game's language follows" << registry;
    EXPECT_TRUE(fs::exists(m_Dir.Path() / "data" / "VekCrashData_1.0" / "KryCrashNotifier_active.tmp"));
    for (const char* marker :
         {"game_general.dirty", "game_general/slot_0.dirty", "game_kry_v2.dirty", "game_kry_v2/slot_10.dirty"})
        EXPECT_TRUE(fs::exists(Account() / "Tester.files" / marker)) << marker;
    EXPECT_TRUE(fs::exists(Account() / "Tester.profile"));
    EXPECT_EQ(ReadFileBytes(Account() / "notes.txt"), "kept");
    EXPECT_FALSE(fs::exists(Account() / "12345"));
    // The first start of a version archived the loose language folder that has an archive.
    EXPECT_TRUE(fs::exists(Bin() / "lang_de_old" / "launcher.utf8"));
    // Together with the line above this shows a rename, not a copy. The two folders below have no
    // archive of the same name and stay where they are.
    EXPECT_FALSE(fs::exists(Bin() / "lang_de"));
    EXPECT_TRUE(fs::exists(Bin() / "kry_lang_fr"));
    EXPECT_TRUE(fs::exists(Bin() / "lang_en"));

    // Same folder, second start: the settings and the account's data now exist, so the migration,
    // the archiving, the changelog and the language question must not come again.
    ASSERT_EQ(Run("menu", "second.txt"), 0) << Log("second.txt");
    const std::string second = Log("second.txt");
    EXPECT_NE(second.find("LumMainMenu -> Menu (from game 0, changelog 0)"), std::string::npos) << second;
    EXPECT_EQ(second.find("LumMigrateSaveRoot"), std::string::npos);
    EXPECT_EQ(second.find("LangArch"), std::string::npos);
    EXPECT_EQ(second.find("frames\\select_language.proto_frm"), std::string::npos) << "asked once";
}

// A crash leaves the run's feedback package partial; the next start marks it
// as a crash report and knows the version that crashed.
TEST_F(StartupRun, AfterACrashTheFeedbackPackageIsACrashReport) {
    // The crash run still returns 0 when its checks pass; the "crash" is that the process ends
    // without the launcher's own exit. The order of the two runs matters, since the second reads
    // what the first left unfinished.
    ASSERT_EQ(Run("crash", "crashed.txt"), 0) << Log("crashed.txt");
    ASSERT_EQ(Run("after_crash", "next.txt"), 0) << Log("next.txt");
    const std::string next = Log("next.txt");
    EXPECT_NE(next.find("Previous save was partial, attempting to append crash log"), std::string::npos) << next;
    EXPECT_NE(next.find("Crash report saved"), std::string::npos) << next;
}

TEST_F(StartupRun, ASecondInstanceGivesUpWithExitCode999) {
    // The parent itself plays the running launcher. Three attempts 1 ms apart keep the wait short,
    // and the child then ends with 999 = 3 * 256 + 231, which arrives as 231.
    HoldTheLock();
    // 999 as the system keeps exit statuses: its low eight bits.
    EXPECT_EQ(Run("menu", "second.txt", "", {{"LUM_TEST_LOCK_ATTEMPTS", "3"}, {"LUM_TEST_LOCK_INTERVAL_MS", "1"}}),
              999 & 0xFF);
    const std::string log = Log("second.txt");
    // Counts the refusals by searching on from one character behind each hit. Three are expected,
    // one for each attempt allowed above.
    size_t attempts = 0;
    for (size_t at = log.find("System mutex already exists"); at != std::string::npos;
         at = log.find("System mutex already exists", at + 1))
        ++attempts;
    EXPECT_EQ(attempts, 3u) << log;
    ExpectInOrder(log, {"Started - ", "System mutex already exists", "Cannot start: other instance is running"});
    EXPECT_EQ(log.find("LumStartupLogic::Run"), std::string::npos);
}

// A ".csv" argument imports the table instead of starting: no banner, no
// lock (another instance holds it), no launcher.
TEST_F(StartupRun, ATableArgumentRunsTheImporterAndTakesNoLock) {
    // With the lock held, a run that asked for it would come back with 231 instead of 0, so the
    // exit status alone already shows that the importer does not need it.
    HoldTheLock();
    // One row for a language file that does not exist yet: the importer has to create
    // lang_fr/launcher.utf8 under "bin", the child's working folder, and turn the row into the
    // line hello = "Bonjour". The two empty columns at the end must not get in the way.
    Write("bin/table.csv", "File,String ID,Translation,Section,Comment\r\nlang_fr\\launcher.utf8,hello,Bonjour,,\r\n");
    EXPECT_EQ(Run("menu", "import.txt", "table.csv|-all_files"), 0);
    const std::string log = Log("import.txt");
    EXPECT_NE(log.find("CSV Importer started with arg: table.csv"), std::string::npos) << log;
    EXPECT_EQ(ReadFileBytes(Bin() / "lang_fr" / "launcher.utf8"), "hello = \"Bonjour\"\r\n");
    for (const char* absent : {"Started - ", "System mutex", "LumStartupLogic::Run", "Vek::Root::VekInit"})
        EXPECT_EQ(log.find(absent), std::string::npos) << absent;
    EXPECT_FALSE(fs::exists(Bin() / "registry.xml"));
}

}  // namespace
