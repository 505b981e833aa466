/*
 * Runs the save manager against real directories and checks the files, events and log lines it
 * leaves. The fixture points HOME into a temporary directory before a manager loads, so the save
 * area lies inside the test's own folder. Tests insert profiles, settings and observers, save, and
 * then read the raw files or load them into a second manager. Managers sit in the global root, so
 * a guard object takes them out again at the end of its scope. Damage is made by writing or
 * altering files between the life of one manager and the next.
 */
#include "engine/core/files/save_manager.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/replacing_file.h"
#include "engine/core/root/root.h"
#include "tests/engine/core/files/serial_test_classes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::ReadFileBytes;
using VekTest::SerNode;
using VekTest::TempDir;
namespace fs = std::filesystem;

// Saving fails; loading works.
class SaveFails : public Object {
    VEK_DECLARE_CLASS(SaveFails)
    explicit SaveFails(const VekString& name = VekString()) : Object(name) {}
    bool Serialize(ObjectSerializator* ser) override { return ser->IsLoading(); }
};
VEK_IMPLEMENT_CLASS(SaveFails, "Test_SaveFails", ClassSpec<SaveFails>().ByName().Stored().Base<Object>())

// Records the events it is sent.
class EventLog : public Object {
public:
    explicit EventLog(const VekString& name) : Object(name) {}
    // Name and parameter are joined without a separator, so a kind named "Saved" sent with
    // parameter 1 is recorded as "Saved1".
    bool OnEvent(Event& event) override {
        m_Events.push_back(event.m_Kind->m_Name + std::to_string(event.m_Param));
        return true;
    }
    std::vector<std::string> m_Events;
};

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    // The old value is copied into a string because the pointer from getenv may not survive a
    // later setenv. An empty m_Old means that the variable was not set, and a null value unsets
    // it. The name is kept as a bare pointer and must outlive the object, as a literal does.
    EnvVar(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Puts back what the constructor saw, so two objects for the same variable must end in reverse
    // order of creation, as nested scopes ensure.
    ~EnvVar() { m_Old ? setenv(m_Name, m_Old->c_str(), 1) : unsetenv(m_Name); }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

// A manager that leaves the root when the test ends; it saves only when asked.
class Manager {
public:
    // With saving left on, the last release would write to the area, as the singleton test shows,
    // and disturb files that a test compares after the guard's scope ends.
    Manager() : m(new SaveManager) { m->SetSaveEnabled(false); }
    // The guard's own pointer is bare and holds no reference, so the manager must not be used once
    // this has run.
    ~Manager() { Root::Get()->RemoveObject(m, kRootUpdate); }
    SaveManager* operator->() const { return m; }
    SaveManager* m;
};

// Returns a new object that nobody holds yet. The tests pass it straight to InsertObject; objects
// expected to be refused are kept in a RefPtr instead.
SerNode* Profile(const char* name, s32 value) {
    auto* p = new SerNode(name);
    p->m_Value = value;
    return p;
}

// Gives -1 when the cast yields nothing, so a wrong class fails the comparison; the values the
// tests store are positive.
s32 ValueOf(Object* profile) {
    auto* node = VekCast<SerNode>(profile);
    return node ? node->m_Value : -1;
}

// The XOR with a nonzero constant changes the byte whatever it held and keeps the file's length. A
// second flip at the same offset would undo the first. ASSERT_LT returns from this helper alone,
// so the calling test goes on after a failure.
void FlipByte(const fs::path& file, size_t at) {
    std::string bytes = ReadFileBytes(file);
    ASSERT_LT(at, bytes.size());
    bytes[at] = char(bytes[at] ^ 0x5A);
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Directory iteration has no defined order, so the names are sorted before they are compared with
// a fixed list.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The member order matters: home and area are built from dir, which must come first. Destruction
// runs the other way, so the environment is restored before the directory object ends.
struct SaveAreaTest : testing::Test {
    TempDir dir;
    EnvVar home{"HOME", (dir.Path() / "home").c_str()};
    // Null unsets the variable, so a value from the machine running the tests cannot move the area
    // away from HOME.
    EnvVar data{"XDG_DATA_HOME", nullptr};
    fs::path area = dir.Path() / "home/.local/share/Lumhaven_NOV47";

    void Load(Manager& m) { m->Load("Lumhaven", "NOV47", 0, true, nullptr); }
};

TEST_F(SaveAreaTest, TheRootFollowsTheDataHomeAndTheStoreUser) {
    EXPECT_EQ(SaveManager::MakeSavePath("Lumhaven", "NOV47", nullptr), area.string());
    {
        // The inner scope ends before the absolute path is set, so this value is gone again by
        // then.
        EnvVar relative("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(SaveManager::MakeSavePath("Lumhaven", "NOV47", nullptr), area.string()) << "relative: ignored";
    }
    EnvVar absolute("XDG_DATA_HOME", (dir.Path() / "xdg").c_str());
    LogCapture log;
    Manager m;
    // The user id becomes one more folder level below the title's folder.
    m->Load("Lumhaven", "NOV47", 0, true, "1234");
    const fs::path root = dir.Path() / "xdg/Lumhaven_NOV47/1234";
    EXPECT_EQ(m->GetSavePath(), root.string());
    EXPECT_TRUE(fs::is_directory(root)) << "every missing level is created";
    EXPECT_TRUE(log.Contains("SaveManager: Directory Created: " + root.string()));
    EXPECT_TRUE(log.Contains("SaveManager::Load() ... DONE"));

    Manager other;
    other->Load("Lumhaven", "NOV47", 0, true, "../1234");
    EXPECT_EQ(other->GetSavePath(), "") << "a user id that is no folder name gives no root";
    EXPECT_TRUE(log.Contains("SaveManager::CreateSavePath -> refused the name \"../1234\""));
}

TEST_F(SaveAreaTest, SaveWritesGeneralDataProfilesAndSettingsThatLoadAgain) {
    // Carries the first manager's value out of its scope, to be compared with the raw bytes and
    // with what the second manager loads.
    u32 kept = 0;
    {
        Manager m;
        Load(m);
        ASSERT_EQ(m->GetSavePath(), area.string());
        // Accepted profiles return 0 and an accepted setting returns kSaveSettings; a refused name
        // gives VEK_GROUP_NONE, as later tests check.
        EXPECT_EQ(m->InsertObject(Profile("alice", 7), kSaveProfiles, 1), 0);
        EXPECT_EQ(m->InsertObject(Profile("bob", 8), kSaveProfiles, 1), 0);
        // The folder for a profile's own files appears on insertion, before anything is saved.
        EXPECT_TRUE(fs::is_directory(area / "alice.files"));
        EXPECT_EQ(m->InsertObject(Profile("options", 9), kSaveSettings, 1), kSaveSettings);
        auto* observer = new EventLog("observer");
        m->InsertObject(observer, kSaveObservers, 1);
        // Alice, inserted first, is already current. Choosing bob makes general.dat carry a name
        // that the default choice would not produce.
        m->SetCurrentProfile(m->FindObject("bob"));
        kept = m->GetKeptValue();
        // Changing the current profile has sent events as well; clearing them leaves just what
        // Save sends.
        observer->m_Events.clear();

        ASSERT_TRUE(m->Save());
        EXPECT_EQ(observer->m_Events, std::vector<std::string>{"Saved1"});
    }
    EXPECT_EQ(Entries(area), (std::vector<std::string>{"alice.files", "alice.profile", "bob.files", "bob.profile",
                                                        "general.dat", "options.setting"}))
        << "no temporary file is left";
    std::string general = ReadFileBytes(area / "general.dat");
    // The file starts with the name's length as four little-endian bytes, then the name, then the
    // four-byte kept value: 4 + 3 + 4 = 11 bytes. The explicit length 7 is needed because the
    // literal holds zero bytes.
    EXPECT_EQ(general.substr(0, 7), std::string("\x03\0\0\0bob", 7));
    ASSERT_EQ(general.size(), 11u);
    EXPECT_EQ(std::memcmp(general.data() + 7, &kept, 4), 0);
    const std::string profile = ReadFileBytes(area / "alice.profile");
    // A profile ends in a seven-byte trailer: the three letters "CRC" and four more bytes.
    EXPECT_EQ(profile.substr(profile.size() - 7, 3), "CRC");
    const std::string setting = ReadFileBytes(area / "options.setting");
    EXPECT_NE(setting.substr(setting.size() - 7, 3), "CRC") << "settings carry no trailer";

    LogCapture log;
    Manager again;
    Load(again);
    EXPECT_EQ(again->m_Profiles.Size(), 2u);
    ASSERT_NE(again->GetCurrentProfile(), nullptr);
    EXPECT_EQ(again->GetCurrentProfile()->GetName(), "bob");
    EXPECT_EQ(ValueOf(again->FindObject("alice", nullptr, kSaveProfiles)), 7);
    EXPECT_EQ(ValueOf(again->FindObject("options", nullptr, kSaveSettings)), 9);
    EXPECT_EQ(again->GetKeptValue(), kept);
    EXPECT_EQ(again->GetFailedProfileCount(), 0);
    EXPECT_TRUE(log.Contains("Profile object loaded: alice.profile"));
    EXPECT_TRUE(log.Contains("Setting object loaded: options.setting"));

    // Loading over a filled manager must recognise the profiles by what is already there, or alice
    // and bob would be held twice.
    again->LoadEverything(true);
    EXPECT_EQ(again->m_Profiles.Size(), 2u) << "a second load adds no copy of a profile already held";
}

TEST_F(SaveAreaTest, ADamagedProfileComesBackFromItsBackupAndNoDamagedCopyIsReplaced) {
    {
        Manager m;
        Load(m);
        m->InsertObject(Profile("alice", 1), kSaveProfiles, 1);
        dir.Write("home/.local/share/Lumhaven_NOV47/alice.files/slot.dat", "old slot");
        ASSERT_TRUE(m->Save());
        ASSERT_TRUE(m->BackupProfile(m->GetCurrentProfile()));
        // The backup holds value 1 and "old slot", the later save value 2 and "new slot", so
        // whatever is loaded afterwards shows which state it came from.
        VekCast<SerNode>(m->GetCurrentProfile())->m_Value = 2;
        dir.Write("home/.local/share/Lumhaven_NOV47/alice.files/slot.dat", "new slot");
        ASSERT_TRUE(m->Save());
    }
    EXPECT_EQ(ReadFileBytes(area / "alice.files.backup/slot.dat"), "old slot");
    const fs::path file = area / "alice.profile";
    // The manager that wrote the file is gone by now, so nothing rewrites it before the next one
    // loads it.
    FlipByte(file, 20);
    const std::string damaged = ReadFileBytes(file);
    {
        LogCapture log;
        Manager m;
        Load(m);
        // The failure counts although the backup then took the profile's place.
        EXPECT_EQ(m->GetFailedProfileCount(), 1);
        EXPECT_EQ(ValueOf(m->FindObject("alice", nullptr, kSaveProfiles)), 1) << "the backup was loaded";
        EXPECT_TRUE(log.Contains("Failed to load profile: alice.profile"));
        EXPECT_TRUE(log.Contains("Backup profile found"));
    }
    // The damaged profile and its folder are set aside under new names before the backup is put in
    // their place. The backup is copied and not moved, so afterwards the restored file and the
    // backup hold the same bytes.
    EXPECT_EQ(ReadFileBytes(area / "alice.profile.corrupted"), damaged);
    EXPECT_EQ(ReadFileBytes(area / "alice.files.corrupted/slot.dat"), "new slot");
    EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(area / "alice.profile.backup"));
    EXPECT_EQ(ReadFileBytes(area / "alice.files/slot.dat"), "old slot");

    // Now the backup is damaged as well: the profile stays out, every copy is kept.
    FlipByte(file, 20);
    // The first flip hit the restored copy of this backup, so both files now carry the same damage
    // at the same offset.
    FlipByte(area / "alice.profile.backup", 20);
    const std::string second = ReadFileBytes(file);
    {
        Manager m;
        Load(m);
        EXPECT_EQ(m->GetFailedProfileCount(), 1) << "one count per profile file";
        EXPECT_EQ(m->m_Profiles.Size(), 0u);
    }
    // An occupied name is not overwritten: ".corrupted" still holds the first round's file,
    // ".corrupted.1" takes the profile damaged now, and ".corrupted.2" holds the bytes of the
    // backup that failed after it.
    EXPECT_EQ(ReadFileBytes(area / "alice.profile.corrupted"), damaged);
    EXPECT_EQ(ReadFileBytes(area / "alice.profile.corrupted.1"), second);
    EXPECT_EQ(ReadFileBytes(area / "alice.profile.corrupted.2"), ReadFileBytes(area / "alice.profile.backup"));
    EXPECT_EQ(ReadFileBytes(area / "alice.files.corrupted.1/slot.dat"), "old slot");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(SaveAreaTest, DamagedFilesAreKeptAsideAndDefaultsTakeTheirPlace) {
    fs::create_directories(area);
    dir.Write("home/.local/share/Lumhaven_NOV47/options.setting", "not an object file");
    // The first four bytes read as a name length of 0x0000FFFF, or 65535, while just three bytes
    // follow, so the name cannot be read.
    dir.Write("home/.local/share/Lumhaven_NOV47/general.dat", std::string("\xff\xff\0\0ann", 7));
    {
        // The file name is plain, but the object stored inside is named "../evil". The check on
        // insertion therefore has to look at the loaded object's name. The inner scope releases
        // the file before the manager reads it.
        RefPtr<SerNode> evil(new SerNode("../evil"));
        RefPtr<File> out(DiskFile::Create((area / "evil.profile").string(), "w+b"));
        BasicSerializator writer(out.Get(), false);
        ASSERT_TRUE(writer.SaveHierarchy(evil.Get()));
    }
    LogCapture log;
    Manager m;
    Load(m);
    EXPECT_TRUE(log.Contains("Failed to load settings object: options.setting"));
    EXPECT_EQ(ReadFileBytes(area / "options.setting.corrupted"), "not an object file");
    EXPECT_FALSE(fs::exists(area / "options.setting"));
    EXPECT_TRUE(log.Contains("SaveManager:LoadEverything - damaged file: " + (area / "general.dat").string()));
    // 0xFFFF is what the damaged file's first four bytes would give if they were taken for the
    // kept value.
    EXPECT_NE(m->GetKeptValue(), 0xFFFFu) << "a new kept value";
    EXPECT_TRUE(log.Contains("SaveManager::InsertObject -> refused the name \"../evil\": it holds a path separator"));
    EXPECT_EQ(m->m_Profiles.Size(), 0u);
    EXPECT_TRUE(fs::exists(area / "evil.profile")) << "a refused profile stays where it is";
}

TEST_F(SaveAreaTest, ProfileNamesMustBeFileNames) {
    Manager m;
    Load(m);
    LogCapture log;
    // Two dots are refused even inside a name, as in "x..y". The name with a zero byte needs its
    // explicit length of 5, or the string would end at "nul".
    const VekString refused[] = {"", "a/b", "a\\b", "..", "x..y", "tab\there", VekString("nul\0x", 5), "del\x7f"};
    for (const VekString& name : refused) {
        // The RefPtr frees the object after both refusals, since the manager does not take it.
        RefPtr<Object> p(new SerNode(name));
        EXPECT_EQ(m->InsertObject(p.Get(), kSaveProfiles), VEK_GROUP_NONE) << name;
        EXPECT_EQ(m->InsertObject(p.Get(), kSaveSettings), VEK_GROUP_NONE) << name;
    }
    // Eight names, each tried as a profile and as a setting, give 16 refusals.
    EXPECT_EQ(log.Count("SaveManager::InsertObject -> refused the name"), 16);
    // A refused insertion leaves no ".files" folder behind either.
    EXPECT_EQ(Entries(area), std::vector<std::string>{});

    // Capitals, blanks and digits are allowed.
    EXPECT_EQ(m->InsertObject(Profile("Ann Lee 2", 1), kSaveProfiles, 1), 0);
    EXPECT_FALSE(m->RenameProfile("../up", nullptr, true));
    // Seen from the save root, this name leads back to the area itself, which is why the area must
    // still exist afterwards.
    EXPECT_FALSE(m->RemoveProfileFiles(nullptr, "../Lumhaven_NOV47"));
    EXPECT_TRUE(fs::is_directory(area));
    // A name changed after insertion is checked again when saving.
    m->GetCurrentProfile()->SetName("sub/dir");
    EXPECT_FALSE(m->Save());
    EXPECT_TRUE(log.Contains("SaveManager::Save -> refused the name \"sub/dir\""));
}

TEST_F(SaveAreaTest, AFailedWriteFailsTheSaveAndKeepsTheOldFile) {
    Manager m;
    Load(m);
    m->InsertObject(Profile("alice", 1), kSaveProfiles, 1);
    // Bob comes after alice, so one profile has been handled without trouble when the failure
    // occurs.
    m->InsertObject(new SaveFails("bob"), kSaveProfiles, 1);
    auto* observer = new EventLog("observer");
    m->InsertObject(observer, kSaveObservers, 1);
    // An earlier file under bob's name shows whether the failed save touches the final file.
    dir.Write("home/.local/share/Lumhaven_NOV47/bob.profile", "old bob");

    LogCapture log;
    EXPECT_FALSE(m->Save());
    EXPECT_EQ(ReadFileBytes(area / "bob.profile"), "old bob");
    EXPECT_TRUE(fs::exists(area / "alice.profile")) << "the other files are still written";
    EXPECT_TRUE(fs::exists(area / "general.dat"));
    EXPECT_TRUE(log.Contains("SaveManager::Save -> " + (area / "bob.profile").string() + " was not saved"));
    EXPECT_EQ(observer->m_Events, std::vector<std::string>{"Saved1"}) << "the result, not the event, tells";
    // The bob.profile listed here is the old one; the temporary of the failed write is gone.
    EXPECT_EQ(Entries(area), (std::vector<std::string>{"alice.files", "alice.profile", "bob.files", "bob.profile",
                                                        "general.dat"}));

    // general.dat cannot be written: the save stops there.
    fs::remove(area / "general.dat");
    fs::remove(area / "alice.profile");
    // A folder under the final name cannot be replaced by a file. With alice.profile removed as
    // well, its absence afterwards shows that the save stopped early.
    fs::create_directory(area / "general.dat");
    observer->m_Events.clear();
    EXPECT_FALSE(m->Save());
    EXPECT_TRUE(log.Contains("SaveManager:Save failed - can't open file: " + (area / "general.dat").string()));
    EXPECT_FALSE(fs::exists(area / "alice.profile")) << "no profile is written after general.dat failed";
    EXPECT_TRUE(observer->m_Events.empty());

    // The save root is gone: nothing can be written.
    fs::remove_all(area);
    EXPECT_FALSE(m->Save());
}

TEST_F(SaveAreaTest, AFailedBackupLeavesTheProfileInPlace) {
    Manager m;
    Load(m);
    m->InsertObject(Profile("alice", 1), kSaveProfiles, 1);
    LogCapture log;
    // Alice has been inserted but has no profile file on disk, so there is nothing to copy.
    EXPECT_FALSE(m->BackupProfile(m->GetCurrentProfile())) << "nothing saved yet";
    EXPECT_TRUE(log.Contains("Could not backup profile: alice"));

    ASSERT_TRUE(m->Save());
    dir.Write("home/.local/share/Lumhaven_NOV47/alice.files/slot.dat", "slot");
    const std::string saved = ReadFileBytes(area / "alice.profile");
    // A folder in the backup's place cannot be replaced by a file.
    dir.Write("home/.local/share/Lumhaven_NOV47/alice.profile.backup/keep", "x");
    // The profile file is backed up first and its folder second, so a failure at the first step
    // must leave the folder's backup untouched.
    EXPECT_FALSE(m->BackupProfile(m->GetCurrentProfile()));
    EXPECT_EQ(ReadFileBytes(area / "alice.profile"), saved);
    EXPECT_EQ(ReadFileBytes(area / "alice.files/slot.dat"), "slot");
    EXPECT_FALSE(fs::exists(area / "alice.files.backup")) << "the files backup waits for the profile backup";
    EXPECT_FALSE(fs::exists(area / "alice.files.backup.tmp"));
}

TEST_F(SaveAreaTest, ProfileChangesReachObserversAndRemovalDeletesOnlyProfileFiles) {
    Manager m;
    Load(m);
    auto* observer = new EventLog("watcher");
    m->InsertObject(observer, kSaveObservers, 1);
    // Shares its name with a profile inserted later, to show that removal goes by the object's
    // group and not by name alone.
    auto* carolObserver = new EventLog("carol");
    m->InsertObject(carolObserver, kSaveObservers, 1);
    // The profiles are event logs too, so events sent to a profile itself can be checked.
    auto* alice = new EventLog("alice");
    auto* bob = new EventLog("bob");
    EXPECT_EQ(m->InsertObject(alice, kSaveProfiles, 1), 0);
    EXPECT_EQ(m->GetCurrentProfile(), alice) << "the first profile becomes current without events";
    EXPECT_EQ(m->InsertObject(bob, kSaveProfiles, 1), 0);
    // Profiles and settings share one set of names here, so this setting is refused; the RefPtr
    // frees it.
    RefPtr<Object> twin(new EventLog("bob"));
    EXPECT_EQ(m->InsertObject(twin.Get(), kSaveSettings), VEK_GROUP_NONE) << "a profile's name is taken";
    EXPECT_TRUE(observer->m_Events.empty());

    m->SetCurrentProfile(bob);
    // Choosing the profile that is already current sends nothing: the list below holds a single
    // pair of events.
    m->SetCurrentProfile(bob);
    EXPECT_EQ(observer->m_Events, (std::vector<std::string>{"ProfileChanging1", "ProfileChanged1"}));
    // The chosen profile gets an event of its own, apart from the pair the observers receive.
    EXPECT_EQ(bob->m_Events, std::vector<std::string>{"Object1"});

    // A profile named like an observer: removing the observer keeps its files.
    m->InsertObject(new EventLog("carol"), kSaveProfiles, 1);
    // This test never calls Save, so the profile files are put there by hand to see which ones a
    // removal deletes.
    dir.Write("home/.local/share/Lumhaven_NOV47/carol.profile", "c");
    dir.Write("home/.local/share/Lumhaven_NOV47/bob.profile", "b");
    observer->m_Events.clear();
    EXPECT_EQ(m->RemoveObject(carolObserver), 1);
    EXPECT_TRUE(fs::exists(area / "carol.profile"));
    EXPECT_TRUE(fs::exists(area / "carol.files"));
    EXPECT_EQ(m->GetCurrentProfile(), alice) << "after any removal the first profile is current";
    // Removing an observer still resets the current profile from bob to alice, and that reset
    // sends ProfileChanged without ProfileChanging.
    EXPECT_EQ(observer->m_Events, std::vector<std::string>{"ProfileChanged1"});

    m->SetCurrentProfile(bob);
    observer->m_Events.clear();
    EXPECT_EQ(m->RemoveObject(bob), 1);
    // Removing the current profile first switches away from it, which gives the pair; the reset
    // that follows a removal adds the second ProfileChanged.
    EXPECT_EQ(observer->m_Events,
              (std::vector<std::string>{"ProfileChanging1", "ProfileChanged1", "ProfileChanged1"}));
    EXPECT_EQ(m->GetCurrentProfile(), alice);
    EXPECT_FALSE(fs::exists(area / "bob.profile"));
    EXPECT_FALSE(fs::exists(area / "bob.files"));
}

TEST_F(SaveAreaTest, CurrentProfileFromGeneralData) {
    {
        Manager m;
        Load(m);
        m->InsertObject(Profile("alice", 1), kSaveProfiles, 1);
        ASSERT_TRUE(m->Save());
    }
    // The cases are a stored name that matches no profile, which leaves none current, an empty
    // name, which gives the first profile, and a name that exists.
    struct Case {
        std::string name;
        const char* current;
    } cases[] = {{"ghost", nullptr}, {"", "alice"}, {"alice", "alice"}};
    for (const Case& c : cases) {
        // Builds general.dat by hand: one length byte and three zeros form the little-endian
        // length, so "ghost" starts with 05 00 00 00. This works for names short enough to fit the
        // single byte.
        std::string general = std::string(1, char(c.name.size())) + std::string(3, '\0') + c.name + "KEPT";
        dir.Write("home/.local/share/Lumhaven_NOV47/general.dat", general);
        Manager m;
        Load(m);
        Object* current = m->GetCurrentProfile();
        EXPECT_EQ(current ? current->GetName() : "(none)", c.current ? c.current : "(none)") << c.name;
        // The letters K, E, P, T are 4B, 45, 50, 54, which read with the lowest byte first give
        // 0x5450454B.
        EXPECT_EQ(m->GetKeptValue(), 0x5450454Bu) << "\"KEPT\"";
    }
}

TEST_F(SaveAreaTest, ProfileFilesLiveInTheCurrentProfilesFolder) {
    Manager m;
    Load(m);
    EXPECT_EQ(m->OpenProfileFile("x", "wb"), nullptr) << "no current profile";
    m->InsertObject(Profile("alice", 1), kSaveProfiles, 1);

    // Backslashes in the path act as folder separators, and opening for writing creates the
    // missing folders.
    RefPtr<DiskFile> out(m->OpenProfileFile("game_kry_v2\\slot_0\\cards.dat", "wb"));
    ASSERT_TRUE(out);
    out->Write("cards", 5);
    // Dropping the reference closes the stream, so the bytes are on disk before they are read
    // back.
    out = nullptr;
    EXPECT_EQ(ReadFileBytes(area / "alice.files/game_kry_v2/slot_0/cards.dat"), "cards");
    LogCapture log;
    // Opening for reading creates nothing, so a missing file gives null and a log line.
    EXPECT_EQ(m->OpenProfileFile("game_kry_v2\\slot_0\\none.dat", "rb"), nullptr);
    EXPECT_TRUE(log.Contains("-> file does not exist"));

    ASSERT_TRUE(m->RenameProfileFile("game_kry_v2\\slot_0\\cards.dat", "game_kry_v2\\slot_0\\old.dat"));
    // The first rename has moved the source away, so the same source now fails.
    EXPECT_FALSE(m->RenameProfileFile("game_kry_v2\\slot_0\\cards.dat", "x"));
    std::list<VekString> files, folders;
    m->ListProfileFiles(files, "game_kry_v2\\slot_0");
    m->ListProfileDirectories(folders, "game_kry_v2");
    EXPECT_EQ(files, std::list<VekString>{"old.dat"});
    EXPECT_EQ(folders, std::list<VekString>{"slot_0"});

    // The null second argument stands for the current profile. Its subfolder goes with its
    // contents, while alice.files itself stays.
    EXPECT_TRUE(m->RemoveProfileFiles("game_kry_v2", nullptr));
    EXPECT_EQ(Entries(area / "alice.files"), std::vector<std::string>{});

    // A folder that cannot be made is shown to the user.
    static std::string shown;
    // The hooks are global, so a copy is kept and put back right after the call; otherwise later
    // tests would reach this message box.
    const RootHooks saved = GetRootHooks();
    // The lambda captures nothing; it can write to shown because that string is static.
    GetRootHooks().m_ShowSystemMessageBox = [](const VekString& caption, const VekString& text, s32, s32) {
        shown = caption + ": " + text;
        return s32(kSystemBoxAnswerOk);
    };
    // A plain file already has the name of the folder that the path needs, so the folder cannot be
    // created.
    dir.Write("home/.local/share/Lumhaven_NOV47/alice.files/blocked", "a file");
    EXPECT_EQ(m->OpenProfileFile("blocked\\x.dat", "wb"), nullptr);
    GetRootHooks() = saved;
    EXPECT_EQ(shown, "Error: Could not create profile directory");
    EXPECT_TRUE(log.Contains("x.dat -> failed (create directory)"));
}

TEST_F(SaveAreaTest, AProfileFileToReplaceChangesWholeWhenCommitted) {
    Manager m;
    Load(m);
    EXPECT_EQ(m->OpenProfileFileToReplace("x"), nullptr) << "no current profile";
    m->InsertObject(Profile("alice", 1), kSaveProfiles, 1);
    dir.Write("home/.local/share/Lumhaven_NOV47/alice.files/game_general/slot_0/a.dat", "old");

    // Backslashes are folder separators here as well, and the target keeps its old bytes until the
    // commit.
    RefPtr<ReplacingFile> file(m->OpenProfileFileToReplace("game_general\\slot_0\\a.dat"));
    ASSERT_TRUE(file);
    file->Write("new", 3);
    EXPECT_EQ(ReadFileBytes(area / "alice.files/game_general/slot_0/a.dat"), "old");
    EXPECT_TRUE(file->Commit());
    EXPECT_EQ(ReadFileBytes(area / "alice.files/game_general/slot_0/a.dat"), "new");
    file = m->OpenProfileFileToReplace("game_kry_v2\\slot_3\\b.dat");
    ASSERT_TRUE(file) << "missing folders are made";
    // Nothing was written, and the commit still creates the target, as an empty file.
    EXPECT_TRUE(file->Commit());
    EXPECT_EQ(ReadFileBytes(area / "alice.files/game_kry_v2/slot_3/b.dat"), "");
}

TEST_F(SaveAreaTest, RenameProfileMovesItsFilesAndNeverDeletesItsOwn) {
    Manager m;
    Load(m);
    m->InsertObject(Profile("alice", 1), kSaveProfiles, 1);
    m->InsertObject(Profile("bob", 2), kSaveProfiles, 1);
    ASSERT_TRUE(m->Save());
    dir.Write("home/.local/share/Lumhaven_NOV47/alice.files/a", "A");

    EXPECT_FALSE(m->RenameProfile("bob", "alice", false)) << "the name is taken";
    EXPECT_TRUE(fs::exists(area / "alice.files/a"));
    // The new name equals the old one and overwriting is allowed. Clearing the destination first
    // would destroy the very files that are to be moved.
    EXPECT_TRUE(m->RenameProfile("alice", "alice", true));
    EXPECT_EQ(ReadFileBytes(area / "alice.files/a"), "A") << "renaming onto itself deletes nothing";

    // The new name comes first; a null old name stands for the current profile, alice. The rename
    // moves both the profile file and its folder.
    ASSERT_TRUE(m->RenameProfile("ann", nullptr, false));
    EXPECT_EQ(m->GetCurrentProfile()->GetName(), "ann");
    EXPECT_EQ(ReadFileBytes(area / "ann.files/a"), "A");
    EXPECT_TRUE(fs::exists(area / "ann.profile"));
    EXPECT_FALSE(fs::exists(area / "alice.profile"));
    // The old name matches no profile, so there is nothing to rename.
    EXPECT_FALSE(m->RenameProfile("x", "nobody", false));
}

TEST_F(SaveAreaTest, GlobalDirectoriesAreCopiedAndMovedBelowTheRoot) {
    Manager m;
    Load(m);
    dir.Write("home/.local/share/Lumhaven_NOV47/a/x", "x");
    LogCapture log;
    EXPECT_TRUE(m->DuplicateGlobalDirectory("a", "b"));
    EXPECT_EQ(ReadFileBytes(area / "b/x"), "x");
    // Here the new name comes first and the source second, the reverse of
    // DuplicateGlobalDirectory. The log line below shows them as source, then destination.
    EXPECT_TRUE(m->RenameGlobalDirectory("c", "b"));
    EXPECT_TRUE(m->GlobalDirectoryExists("c"));
    EXPECT_FALSE(m->GlobalDirectoryExists("b"));
    EXPECT_TRUE(log.Contains("params: b, c, 1"));
    EXPECT_FALSE(m->DuplicateGlobalDirectory("missing", "d"));
    EXPECT_TRUE(log.Contains("Source does not exist or is not a dir"));
    // A directory cannot be its own destination, whether or not it exists.
    EXPECT_FALSE(m->CheckSourceDestDirectory("p", "p", false));
    EXPECT_TRUE(log.Contains("SaveManager::CheckSourceDestDirectory -> bad params"));
    // The source exists, but so does "c" since the rename above, and an existing destination is
    // refused.
    EXPECT_FALSE(m->CheckSourceDestDirectory((area / "a").c_str(), (area / "c").c_str(), true));
    EXPECT_TRUE(log.Contains("Dest directory exists"));
}

TEST_F(SaveAreaTest, TheSingletonSitsInTheRootAndSavesWhenReleased) {
    // The capture must start before the first Get, which creates the manager and logs it.
    LogCapture log;
    SaveManager* m = SaveManager::Get();
    EXPECT_EQ(SaveManager::Get(), m);
    EXPECT_EQ(m->GetName(), "SaveManager");
    EXPECT_TRUE(log.Contains("SaveManager created"));
    EXPECT_EQ(Root::Get()->FindObject("SaveManager", nullptr, kRootUpdate), m);
    EXPECT_TRUE(m->IsSaveEnabled());
    m->Load("Lumhaven", "NOV47");
    // The root held the last reference. As saving was left on, its release writes general.dat, and
    // a later Get has to create a new manager.
    Root::Get()->RemoveObject(m, kRootUpdate);
    EXPECT_TRUE(fs::exists(area / "general.dat")) << "the last release saves";
    EXPECT_FALSE(SaveManager::GetIfExists());

    // Deleted at exit while the root still holds it: it leaves the root first.
    delete SaveManager::Get();
    // A manager deleted without leaving the root would remain here as a dangling entry.
    EXPECT_EQ(Root::Get()->FindObject("SaveManager", nullptr, kRootUpdate), nullptr);
}

TEST_F(SaveAreaTest, AnUnusableRootRefusesLoadAndSave) {
    Manager m;
    LogCapture log;
    // The two roots, 1 and 261 characters long, are refused for being too short and too long.
    for (const VekString& root : {VekString("x"), VekString(261, 'r')}) {
        m->m_SaveRoot = root;
        // Null names make Load keep the root that was set by hand, so the two rounds log the reuse
        // message twice.
        m->Load(nullptr, nullptr);
        EXPECT_FALSE(m->Save());
    }
    EXPECT_EQ(log.Count("SaveManager::Load() -> reusing previous path"), 2);
    EXPECT_EQ(log.Count("SaveManager:LoadEverything failed due to uninitialized save path..."), 2);
    EXPECT_EQ(log.Count("SaveManager:Save failed due to uninitialized save path..."), 2);
    // This root has an acceptable length but no directory behind it, which is reported with a
    // different message.
    m->m_SaveRoot = (dir.Path() / "missing").string();
    m->LoadEverything(true);
    EXPECT_TRUE(log.Contains("SaveManager:LoadEverything failed - save path does not exist"));
}

}  // namespace

// While it is saved, notes which files of the area exist, and their sizes.
class AreaWatcher : public Object {
    VEK_DECLARE_CLASS(AreaWatcher)
    explicit AreaWatcher(const VekString& name = VekString()) : Object(name) {}
    bool Serialize(ObjectSerializator* ser) override {
        // The names are noted during a save and not during a load; as long as s_Area is empty, the
        // directory check keeps the list empty.
        if (!ser->IsLoading() && fs::is_directory(s_Area))
            for (const auto& e : fs::directory_iterator(s_Area)) s_Seen.push_back(e.path().filename().string());
        return true;
    }
    // Both members are static, so the test can set the path before the save and read the names
    // after it; what they hold outlives the object and has to be cleared before use.
    static inline fs::path s_Area;
    static inline std::vector<std::string> s_Seen;
};
VEK_IMPLEMENT_CLASS(AreaWatcher, "Test_AreaWatcher", ClassSpec<AreaWatcher>().ByName().Stored().Base<Object>())

TEST_F(SaveAreaTest, SaveWritesEveryFileAsideBeforeRenamingAny) {
    Manager m;
    Load(m);
    m->InsertObject(Profile("alice", 1), kSaveProfiles, 1);
    // Inserted after alice, the watcher is serialized when alice's bytes have already been
    // written.
    m->InsertObject(new AreaWatcher("watch"), kSaveProfiles, 1);
    AreaWatcher::s_Area = area;
    AreaWatcher::s_Seen.clear();
    ASSERT_TRUE(m->Save());
    // general.dat and alice were written before the watcher, but only to their
    // temporaries: none of the final names existed yet.
    for (const std::string& name : AreaWatcher::s_Seen)
        EXPECT_TRUE(name.find(".tmp.") != std::string::npos || name.ends_with(".files")) << name;
    // Once Save has returned, the temporaries have been renamed to their final names and none is
    // left.
    EXPECT_EQ(Entries(area), (std::vector<std::string>{"alice.files", "alice.profile", "general.dat", "watch.files",
                                                       "watch.profile"}));
}

TEST_F(SaveAreaTest, LoadingRemovesTheTemporariesThatInterruptedSavesLeft) {
    fs::create_directories(area);
    // The first four names are a file of the area plus ".tmp." and six characters, so they must
    // go. The other three must stay: notes.txt is no file of the area, ".tmp" alone has no suffix,
    // and "toolong1" has eight characters instead of six.
    for (const char* name : {"general.dat.tmp.a1B2c3", "alice.profile.tmp.XyZ789", "opts.setting.tmp.000000",
                             "alice.profile.backup.tmp.qwerty", "notes.txt.tmp.123456", "alice.profile.tmp",
                             "alice.profile.tmp.toolong1"})
        std::fclose(std::fopen((area / name).c_str(), "wb"));
    LogCapture log;
    Manager m;
    Load(m);
    EXPECT_EQ(Entries(area), (std::vector<std::string>{"alice.profile.tmp", "alice.profile.tmp.toolong1",
                                                       "notes.txt.tmp.123456"}))
        << "only temporaries of the area's own files go";
    EXPECT_TRUE(log.Contains("DiskUtils::RemoveStaleTemporaries -> removed " + (area / "general.dat.tmp.a1B2c3").string()));
}
