// The operations of the start-up, one by one, in a temporary save area.

#include "launcher/core/lum_startup.h"
#include "launcher/core/lum_startup_logic.h"

#include "compat/window/instance_lock.h"
#include "engine/core/files/package.h"
#include "engine/core/root/root.h"
#include "engine/platform/online/http_internet.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_settings.h"
#include "tests/engine/platform/online/loopback.h"
#include "tests/launcher/core/launcher_fixture.h"
#include "tests/launcher/core/test_game.h"
#include "tests/support/memory_package.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::ReadFileBytes;
namespace fs = std::filesystem;

// The last argument that ends in ".csv", in upper or lower case, becomes the table path and keeps
// its spelling: {"a.csv", "x", "b.csv"} gives "b.csv". The extension needs its dot, so plain "csv"
// is passed over, and so is "notes.csv.txt". The flag must match exactly, which rules out
// "-all_files2" and "-ALL_FILES".
TEST(StartupUnits, TheCommandLineNamesATableAndTheAllFilesFlag) {
    struct Case {
        std::vector<VekString> m_Args;
        const char* m_Csv;
        bool m_All;
    } cases[] = {
        {{}, "", false},
        {{"table.CSV", "-all_files"}, "table.CSV", true},
        {{"a.csv", "x", "b.csv"}, "b.csv", false},
        {{"-all_files2", "-ALL_FILES", "notes.csv.txt", "csv"}, "", false},
        {{"dir/t.Csv"}, "dir/t.Csv", false},
    };
    for (const Case& c : cases) {
        const LumCommandLine line = LumParseCommandLine(c.m_Args);
        EXPECT_EQ(line.m_CsvPath, c.m_Csv);
        EXPECT_EQ(line.m_AllFiles, c.m_All);
    }
}

// Only the last path part of an entry counts, after an optional trailing slash and with either
// slash as separator. So "dir\lang_" passes while "lang_de/sub" does not. The part must begin with
// "lang_", or with it behind an accepted prefix: "kry_" and "lm5_" are accepted, "lm9_" and
// "xkry_" are not.
TEST(StartupUnits, LanguageEntriesAndReferenceSizes) {
    for (const char* yes : {"lang_de", "./lang_de.pac", "kry_lang_fr/", "lm5_lang_x", "dir\\lang_"})
        EXPECT_TRUE(LumIsLanguageEntry(yes)) << yes;
    for (const char* no : {"language", "common", "kry_lan_fr", "xkry_lang_fr", "lang_de/sub", "lm9_lang_x"})
        EXPECT_FALSE(LumIsLanguageEntry(no)) << no;

    // The reference size follows the shape of the screen and not its pixel count. 1680x1050 is 1.6
    // wide to high and gives 1920x1200; 1280x1024 (1.25) and 1024x768 (1.33) both give 1600x1200;
    // 2560x1080 (2.37) is wider than 16:9 and still gives 1920x1080.
    struct Case {
        s32 m_W, m_H, m_RefW, m_RefH;
    } cases[] = {{1920, 1080, 1920, 1080},
                 {1680, 1050, 1920, 1200},
                 {1280, 1024, 1600, 1200},
                 {1024, 768, 1600, 1200},
                 {2560, 1080, 1920, 1080}};
    for (const Case& c : cases) {
        // Both results start at zero, so an output that the call leaves unset fails the check.
        s32 w = 0, h = 0;
        LumReferenceSize(c.m_W, c.m_H, w, h);
        EXPECT_EQ(w, c.m_RefW) << c.m_W << "x" << c.m_H;
        EXPECT_EQ(h, c.m_RefH) << c.m_W << "x" << c.m_H;
    }
}

// LumOnGraphicsFailure gets only an error code, so it must find the settings through shared state;
// the object built here has to exist before the call. Code 99001 leaves the window mode at 1,
// while 99002 switches to a window and clears the refresh rate.
TEST(StartupUnits, AGraphicsFailureMakesTheNextStartASmallWindow) {
    VekTest::TempDir dir;
    LumSettings settings((dir.Path() / "registry.xml").string());
    settings.m_Width = 1920;
    settings.m_Height = 1080;
    settings.m_WindowMode = 1;
    settings.m_RefreshRate = 60;
    LumOnGraphicsFailure(99001);
    EXPECT_EQ(settings.m_WindowMode, 1);
    LumOnGraphicsFailure(99002);
    EXPECT_EQ(settings.m_WindowMode, 0);
    EXPECT_EQ(settings.m_RefreshRate, 0);
    // The test never asks for a save, so finding the new values in the file while the settings
    // object still lives shows that the failure call wrote them itself. They must be on disk
    // before the program ends, or the next start would not see them.
    const std::string saved = ReadFileBytes(dir.Path() / "registry.xml");
    EXPECT_NE(saved.find("<ScreenResolution val=\"1024x768\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Fullscreen val=\"0\""), std::string::npos) << saved;
}

// The old root's own data is copied; other accounts' folders, its logs and
// the logs this run already wrote in the new root are left alone.
TEST(StartupUnits, TheSaveRootMigrationCopiesOnlyThisAccountsDataAndKeepsTheRunsLog) {
    VekTest::TempDir dir;
    // The new root lies inside the old one, so a copy of everything in the old root would also
    // copy the target into itself. The check that "777/777" does not exist covers this.
    const fs::path old = dir.Path() / "Lumhaven_NOV47", fresh = old / "777";
    dir.Write("Lumhaven_NOV47/general.dat", "general");
    dir.Write("Lumhaven_NOV47/alice.profile", "alice");
    dir.Write("Lumhaven_NOV47/alice.files/game_kry_v2/slot_1/cards.dat", "cards");
    // Folders whose names are numbers, with or without a minus sign, count as the roots of other
    // accounts.
    dir.Write("Lumhaven_NOV47/12345/general.dat", "another account");
    dir.Write("Lumhaven_NOV47/-99/general.dat", "another account");
    dir.Write("Lumhaven_NOV47/logs/kryvane_log_1.txt", "old log");
    dir.Write("Lumhaven_NOV47/kryvane_log.txt", "old run's log");
    dir.Write("Lumhaven_NOV47/777/kryvane_log.txt", "this run's log");
    dir.Write("Lumhaven_NOV47/777/logs/kryvane_log_1.txt", "this account's previous log");
    // Data already in the new root before the migration is not merged with the copied data: this
    // profile has no counterpart in the old root and must be gone afterwards.
    dir.Write("Lumhaven_NOV47/777/stale.profile", "stale");

    LogCapture log;
    EXPECT_EQ(LumMigrateSaveRoot(old.string(), fresh.string()), 0);
    EXPECT_EQ(ReadFileBytes(fresh / "general.dat"), "general");
    EXPECT_EQ(ReadFileBytes(fresh / "alice.profile"), "alice");
    EXPECT_EQ(ReadFileBytes(fresh / "alice.files/game_kry_v2/slot_1/cards.dat"), "cards");
    EXPECT_FALSE(fs::exists(fresh / "12345"));
    EXPECT_FALSE(fs::exists(fresh / "-99"));
    EXPECT_FALSE(fs::exists(fresh / "777"));
    EXPECT_FALSE(fs::exists(fresh / "stale.profile"));
    // The same log names exist in both roots with different contents, so these two checks show
    // that the new root's logs were neither overwritten nor cleared along with the stale data.
    EXPECT_EQ(ReadFileBytes(fresh / "kryvane_log.txt"), "this run's log");
    EXPECT_EQ(ReadFileBytes(fresh / "logs/kryvane_log_1.txt"), "this account's previous log");
    EXPECT_EQ(ReadFileBytes(old / "general.dat"), "general") << "the old root stays";
    EXPECT_FALSE(log.Contains("Failed to copy"));
}

// After an update, loose language folders that have an archive of the same
// name move aside, so that the archives are used.
TEST(StartupUnits, TheLanguageArchiveMovesFoldersThatHaveAnArchive) {
    VekTest::TempDir dir;
    for (const char* folder : {"lang_de", "lang_it", "kry_lang_fr", "kry_lang_es", "common"})
        dir.Write(std::string(folder) + "/launcher.utf8", "x");
    // Two of the archives must have no effect: "common.pac" matches a folder that is not a
    // language entry, and "lang_pl.pac" has no folder beside it.
    for (const char* archive : {"lang_de.pac", "kry_lang_es.pac", "common.pac", "lang_pl.pac"}) dir.Write(archive, "");
    // RunLanguageArchive takes no path and works in the current folder, so the test steps into the
    // temporary one and steps back before checking. The working folder belongs to the whole
    // process, and later tests would otherwise start from a folder that is no longer theirs.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.Path());
    LumStartupLogic::RunLanguageArchive();
    fs::current_path(cwd);
    for (const char* moved : {"lang_de", "kry_lang_es"}) {
        EXPECT_FALSE(fs::exists(dir.Path() / moved)) << moved;
        // A moved folder keeps its contents under its own name with "_old" added: "lang_de"
        // becomes "lang_de_old".
        EXPECT_TRUE(fs::exists(dir.Path() / (std::string(moved) + "_old/launcher.utf8"))) << moved;
    }
    for (const char* kept : {"lang_it", "kry_lang_fr", "common"}) EXPECT_TRUE(fs::exists(dir.Path() / kept)) << kept;

    // The function that lists folders is passed in, so a failure can be staged: its non-zero
    // result must give an empty list and a log line.
    LogCapture log;
    EXPECT_TRUE(
        LumStartupLogic::ListLanguageFolders([](const VekString&, std::list<VekString>&) { return 1; }).empty());
    EXPECT_TRUE(log.Contains("LangArch: Failed to list directories"));
}

// Another instance holds the lock: each attempt logs, then the start gives up.
TEST(StartupUnits, TheSingleInstanceLockTriesAgainAndGivesUp) {
    VekTest::TempDir dir;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied because the pointer from getenv may no longer hold the old text once
    // setenv has changed the variable.
    const std::string saved = old ? old : "";
    setenv("XDG_RUNTIME_DIR", dir.Str().c_str(), 1);
    // The lock file is opened separately here to play the other instance. A flock lock belongs to
    // the open file description and not to the process, so a second open of the same file
    // conflicts even within one process.
    const int other = open((dir.Path() / kLumInstanceLockName).c_str(), O_RDONLY | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    LumInstanceLockTiming& timing = LumGetInstanceLockTiming();
    // The timing is shared state reached by reference, so a copy is kept and written back at the
    // end. The interval is cut from 250 to 1 so that the failed attempts take almost no time.
    const LumInstanceLockTiming kept = timing;
    EXPECT_EQ(kept.m_IntervalMs, 250u);
    timing.m_Attempts = 3;
    timing.m_IntervalMs = 1;
    {
        LogCapture log;
        EXPECT_FALSE(LumAcquireSingleInstance());
        // Three attempts are allowed and each one fails, so the message appears three times, the
        // last attempt included.
        EXPECT_EQ(log.Count("System mutex already exists"), 3);
    }
    // Closing the only descriptor of that open file drops its lock, so the next call can succeed.
    close(other);
    EXPECT_TRUE(LumAcquireSingleInstance());
    // The lock is given up while XDG_RUNTIME_DIR still names the temporary folder, and before that
    // folder goes away.
    ReleaseInstanceLock(kLumInstanceLockName);
    timing = kept;
    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (old)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

// --- Profile set-up and what may be sent ------------------------------------------------------

class StartupProfileTest : public LumTest::LauncherTest {
protected:
    // The working folder moves to the temporary area because SetupProfile looks there for
    // "nofeedback.txt". The new-profile flag is static and would otherwise carry over from one
    // test to the next.
    StartupProfileTest() {
        Start();
        m_Settings = new LumSettings((m_Temp.Path() / "registry.xml").string());
        LumStartupLogic::s_NewDefaultProfile = false;
        m_Cwd = fs::current_path();
        fs::current_path(m_Temp.Path());
    }
    // This body runs before the base class's members are destroyed, so the process has left the
    // temporary folder by the time m_Temp goes. The service addresses are shared by the whole
    // process and are cleared so that no later test sends to them.
    ~StartupProfileTest() override {
        fs::current_path(m_Cwd);
        LumGetServices().m_CrashReportAddress.clear();
        LumGetServices().m_FeedbackUploadUrl.clear();
        delete m_Settings;
        LumStartupLogic::s_NewDefaultProfile = false;
    }
    // GetIfExists is asked first, so no Internet object counts as no open request.
    size_t OpenRequests() { return Internet::GetIfExists() ? Internet::Get()->GetHandleCount() : 0; }
    LumSettings* m_Settings = nullptr;
    fs::path m_Cwd;
};

// The constructor has already called Start, but before the store file was written; the second
// Start comes after it, so that SetupProfile finds the persona. That persona, "Tester", names both
// the profile and its file on disk.
TEST_F(StartupProfileTest, WithoutAProfileOneIsMadeAfterTheStoreUser) {
    WriteStoreFile("store_settings.txt", "user_id=76561197960287930\npersona=Tester\n");
    Start();
    LumStartupLogic::SetupProfile();
    LumProfile* current = LumProfile::GetCurrent();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->GetName(), "Tester");
    EXPECT_TRUE(LumStartupLogic::s_NewDefaultProfile);
    EXPECT_TRUE(fs::exists(Area() / "Tester.profile"));
}

// Version 3 is newer than the game supports. The profile must leave the save tree as well as the
// disk folder, while the current profile stays "alice"; because one is still current, no default
// profile is made.
TEST_F(StartupProfileTest, AProfileOfANewerVersionGoesToABackup) {
    LumProfile* alice = AddProfile("alice");
    LumProfile* newer = AddProfile("bob", false);
    newer->m_Version = 3;
    m_Temp.Write("data/Lumhaven_NOV47/bob.profile", "bob");
    m_Temp.Write("data/Lumhaven_NOV47/bob.files/x", "x");
    LogCapture log;
    LumStartupLogic::SetupProfile();
    EXPECT_TRUE(log.Contains("Profile is in newer version then supported by game. Moved to backup directory."));
    EXPECT_EQ(m_Saves->FindObject("bob", nullptr, kSaveProfiles), nullptr);
    EXPECT_EQ(LumProfile::GetCurrent(), alice);
    EXPECT_FALSE(LumStartupLogic::s_NewDefaultProfile);
    // The test relies only on the "backup-" prefix of the folder's name, so it searches the save
    // area for it. Comparing rfind at position 0 with 0 is a test for that prefix.
    bool backedUp = false;
    for (const auto& entry : fs::directory_iterator(Area()))
        if (entry.path().filename().string().rfind("backup-", 0) == 0)
            backedUp = ReadFileBytes(entry.path() / "bob.files/x") == "x";
    EXPECT_TRUE(backedUp);
}

// The crash report goes only with the player's agreement, to a set address,
// and never after a refusal ("nofeedback.txt").
TEST_F(StartupProfileTest, TheCrashReportNeedsTheAgreementAndAnAddress) {
    // Each stage lacks exactly one condition, so a request sent too early can be blamed on one
    // cause: first the agreement, then the absence of the refusal file, then the address. Only the
    // last SetupProfile has all three.
    AddProfile("alice");
    VekTest::HttpLoopbackServer server(1);
    LumGetServices().m_CrashReportAddress = server.Url("");
    LumStartupLogic::SetupProfile();
    EXPECT_EQ(OpenRequests(), 0u) << "no agreement";

    m_Settings->SetFeedbackAgreement(true);
    m_Temp.Write("nofeedback.txt", "");
    LumStartupLogic::SetupProfile();
    EXPECT_EQ(OpenRequests(), 0u) << "refused since";
    fs::remove(m_Temp.Path() / "nofeedback.txt");

    LumGetServices().m_CrashReportAddress.clear();
    LumStartupLogic::SetupProfile();
    EXPECT_EQ(OpenRequests(), 0u) << "no address";
    // The agreement is set at this point, so the empty result comes from the missing upload URL
    // alone.
    EXPECT_EQ(LumFeedbackUploadAddress(), "") << "no upload address either";

    LumGetServices().m_CrashReportAddress = server.Url("");
    LumStartupLogic::SetupProfile();
    const std::vector<std::string> requests = server.Requests();
    // Exactly one request shows that the three earlier calls sent nothing to the server.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("POST /crash-report/ HTTP/", 0), 0u) << requests[0].substr(0, 40);
    EXPECT_NE(requests[0].find("name=\"v\"\r\n\r\n1.00.18135\r\n"), std::string::npos);
    EXPECT_NE(requests[0].find("name=\"crashed\""), std::string::npos);
    // The request must be finished before the test goes on, as the server is a local object that
    // ends with the test.
    ASSERT_TRUE(Internet::Get()->WaitForHandles(20000));

    LumGetServices().m_FeedbackUploadUrl = "https://feedback.example/upload";
    EXPECT_EQ(LumFeedbackUploadAddress(), "https://feedback.example/upload");
    EXPECT_TRUE(LumIsFeedbackAgreementAnswered());
    // Withdrawing the agreement empties the upload address although the URL is still set. With the
    // refusal file gone, a stored 0 also counts as a question not yet answered, and the value
    // reaches registry.xml at once.
    m_Settings->SetFeedbackAgreement(false);
    EXPECT_EQ(LumFeedbackUploadAddress(), "");
    EXPECT_FALSE(LumIsFeedbackAgreementAnswered());
    EXPECT_NE(ReadFileBytes(m_Temp.Path() / "registry.xml").find("<FeedbackAgreement val=\"0\""), std::string::npos);
}

// --- The hosted-game base --------------------------------------------------------------------

Package* NamedPackage(const char* name) {
    // The package is placed under the root's packages and then given one more reference for the
    // caller, who keeps the raw pointer in m_Packages.
    auto* package = new VekTest::MemoryPackage;
    package->SetName(name);
    Root::Get()->InsertObject(package, kRootPackages, 0);
    package->AddRef();
    return package;
}

// The "kry_" prefix marks the game's own languages, so "lang_en" stays although it is a language
// package too. "kry_lang_en_memstr" goes with its language, which makes the count 2. The remaining
// packages keep their order, and a dropped one also disappears from the root.
TEST(HostedGame, UnloadingLanguagePackagesDropsOnlyTheGamesLanguages) {
    LumTest::TestGame game;
    EXPECT_EQ(LumGameBase::Get(), &game);
    for (const char* name : {"kry_main", "kry_lang_en", "lang_en", "kry_lang_en_memstr", "kry_data"})
        game.m_Packages.push_back(NamedPackage(name));
    EXPECT_EQ(game.UnloadLanguagePackages(), 2);
    std::vector<VekString> kept;
    for (Package* p : game.m_Packages) kept.push_back(p->GetName());
    EXPECT_EQ(kept, (std::vector<VekString>{"kry_main", "lang_en", "kry_data"}));
    EXPECT_EQ(Root::Get()->FindObject("kry_lang_en", nullptr, kRootPackages), nullptr);
    EXPECT_TRUE(Root::Get()->FindObject("lang_en", nullptr, kRootPackages));
}

// The return hook captures nothing, so it hands its findings to the test through these globals.
Object* g_Returned = nullptr;
bool g_AliveDuringHook = false;

TEST(HostedGame, ReturningHandsTheGameToTheMenuAndReleasesIt) {
    auto* holder = new AppObject("holder");
    holder->AddRef();
    holder->SetGroupCount(1);
    StdListDynGroup<Object> group;
    holder->SetGroup(0, &group);
    auto* game = new LumTest::TestGame("kryvane");
    // The weak pointer does not keep the game alive, and the test holds no counted reference of
    // its own. After the insertion the game lives only as long as others hold it, so an empty
    // watch later proves that ReturnToLauncher let it go.
    WeakPtr<Object> watch(game);
    holder->InsertObject(game, 0, 0);
    LumGameBase::s_ReturnHook = [](Object* g) {
        g_Returned = g;
        g_AliveDuringHook = LumGameBase::Get() != nullptr;
    };
    static_cast<LumGameBase*>(game)->ReturnToLauncher();
    // The game is already destroyed here, so its address may be compared but not followed.
    EXPECT_EQ(g_Returned, static_cast<Object*>(game));
    // The hook has to run while the game is still registered; LumGameBase::Get() becomes null only
    // afterwards.
    EXPECT_TRUE(g_AliveDuringHook);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(LumGameBase::Get(), nullptr);
    LumGameBase::s_ReturnHook = nullptr;
    // The holder keeps the address of the group on this stack, so it is released while the group
    // still exists.
    holder->Release();
}

TEST(HostedGame, ThePlatformManagerOpensTheMakersPageOnlyForItsAction) {
    LogCapture log;
    // An address that LumOpenUrl refuses lets the test see the attempt in the log without opening
    // a browser. The action still returns true, since the result says that it was recognised and
    // not that a page opened.
    LumGetServices().m_MakerWebPage = "ftp://not.a.web.page/";
    EXPECT_TRUE(LumGamePlatformManager::OnGameAction(1, 3));
    EXPECT_TRUE(log.Contains("LumOpenUrl -> refused the address"));
    // A default-constructed LumServices supplies the usual address again, because the services are
    // shared with later tests.
    LumGetServices().m_MakerWebPage = LumServices().m_MakerWebPage;
    EXPECT_FALSE(LumGamePlatformManager::OnGameAction(1, 2));
    EXPECT_FALSE(LumGamePlatformManager::OnGameAction(2, 3));
    EXPECT_FALSE(LumGamePlatformManager::GetGameLanguages(1).empty());
}

}  // namespace
