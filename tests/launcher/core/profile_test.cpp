/*
 * Covers the life of a player profile: its serialized record in three versions, its defaults and
 * reflected properties, duplication, name rules and backups. Record builds the bytes by hand and
 * ReadRecord feeds them to Serialize, so old layouts are tested without code that still writes
 * them. Most tests run on the launcher fixture, which supplies a save area in a temporary folder;
 * profiles are objects in that area, with files beside them on disk. Name checks guard this link,
 * because a profile's name becomes part of its paths.
 */
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_utils.h"
#include "tests/launcher/core/launcher_fixture.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::ReadFileBytes;
namespace fs = std::filesystem;

// A record of the profile's serialized data.
std::string Record(u8 version, const std::string& lastGame, const std::string& email, bool withEmail, bool withSurvey,
                   bool survey) {
    std::string bytes(1, char(version));
    // The length is given because the flags contain zero bytes; taken as a plain C string the text
    // would end after the second flag.
    bytes += std::string("\x01\x01\x00\x01\x00\x00", 6);  // beta, played, second, test, two avatar windows
    auto text = [&](const std::string& s) {
        // A string is stored as a four-byte length in the machine's byte order and then its bytes,
        // with no terminator: "kry" takes 4 + 3 = 7 bytes.
        const u32 n = u32(s.size());
        bytes.append(reinterpret_cast<const char*>(&n), 4);
        bytes += s;
    };
    text(lastGame);
    // Version 0 ends after the last game, version 1 adds the survey flag, and version 2 puts the
    // email before that flag. The order matters, since nothing in the record names its fields.
    if (withEmail) text(email);
    if (withSurvey) bytes += char(survey);
    return bytes;
}

// Loads a record through the same Serialize that writes one. The final position must equal the
// size: a version read with the wrong set of fields would stop short or run past the end.
void ReadRecord(LumProfile& profile, const std::string& bytes) {
    RefPtr<VectorFile> file(VectorFile::Create());
    file->Write(bytes.data(), u32(bytes.size()));
    file->Seek(0, 0);
    BasicSerializator ser(file.Get(), false);  // a new serializator reads
    ASSERT_TRUE(profile.Serialize(&ser));
    EXPECT_EQ(file->Tell(), s32(bytes.size())) << "the whole record is read";
}

using ProfileTest = LumTest::LauncherTest;

TEST_F(ProfileTest, RecordsOfEveryVersionLoadWithTheirDefaults) {
    // Each stored survey flag is false, so a true can only be the default. That is what version 0
    // must give, having no such field.
    struct Case {
        u8 version;
        bool withEmail, withSurvey;
        const char* email;
        bool survey;
    } cases[] = {
        {0, false, false, "", true},
        {1, false, true, "", false},
        {2, true, true, "me@example.org", false},
    };
    for (const Case& c : cases) {
        LumProfile profile("bob");
        ReadRecord(profile, Record(c.version, "kry", c.email, c.withEmail, c.withSurvey, false));
        // Loading keeps the version found in the record and does not raise it to the current 2.
        EXPECT_EQ(profile.m_Version, c.version);
        EXPECT_TRUE(profile.m_Beta && profile.m_PlayedThisGame && !profile.m_SecondPlayed && profile.m_TestProfile);
        EXPECT_FALSE(profile.m_ShowAvatarUnlockedWindow || profile.m_ShowAvatarAutoResearchedWindow);
        EXPECT_EQ(profile.m_LastPlayedGame, "kry");
        EXPECT_EQ(profile.m_FeedbackEmail, c.email) << int(c.version);
        EXPECT_EQ(profile.m_ShowSurvey, c.survey) << int(c.version);
    }

    // Written: version 2, read back the same.
    LumProfile original("carol", true);
    original.m_LastPlayedGame = "kry";
    original.SetFeedbackEmail("c@example.org");
    original.m_ShowSurvey = false;
    RefPtr<VectorFile> file(VectorFile::Create());
    BasicSerializator out(file.Get(), false);
    ASSERT_TRUE(out.SaveHierarchy(&original));
    file->Seek(0, 0);
    BasicSerializator in(file.Get(), false);
    RefPtr<Object> copy(in.LoadHierarchy(nullptr, true, false));
    // The loaded object is released once by hand after the RefPtr has taken it, leaving copy as
    // its holder. The results of Duplicate further down need no such call.
    copy->Release();
    auto* loaded = VekCast<LumProfile>(copy.Get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "carol");
    // The flag was set by the second constructor argument and came back through the file.
    EXPECT_TRUE(loaded->m_Beta);
    EXPECT_EQ(loaded->m_FeedbackEmail, "c@example.org");
    EXPECT_FALSE(loaded->m_ShowSurvey);
}

TEST_F(ProfileTest, DefaultsTestPrefixAndPlayedGames) {
    LumProfile plain("alice");
    EXPECT_EQ(plain.m_Version, 2);
    EXPECT_FALSE(plain.m_Beta || plain.m_TestProfile || plain.m_PlayedThisGame || plain.m_SecondPlayed);
    EXPECT_TRUE(plain.m_ShowAvatarUnlockedWindow && plain.m_ShowAvatarAutoResearchedWindow && plain.m_ShowSurvey);
    // The built-in test prefix works in debug builds only.
    EXPECT_EQ(LumProfile("qm7zx").m_TestProfile, kLumTestEntries);
    // A name counts as soon as it begins with the five characters. Four of them are too few, and
    // upper case does not match.
    EXPECT_EQ(LumProfile("qm7zxTester").m_TestProfile, kLumTestEntries);
    EXPECT_FALSE(LumProfile("qm7z").m_TestProfile);
    EXPECT_FALSE(LumProfile("QM7ZXTester").m_TestProfile);

    plain.m_PlayedThisGame = true;
    plain.m_SecondPlayed = true;
    EXPECT_TRUE(plain.HasPlayedGame(1));
    EXPECT_TRUE(plain.HasPlayedGame(3));
    // Both flags are set, and game 2 still does not count as played.
    EXPECT_FALSE(plain.HasPlayedGame(2));

    // The class is found by name, makes its objects by name and sets their fields from strings.
    // The property names are therefore part of the interface: renaming one breaks whoever looks it
    // up, though everything still compiles.
    Class* cls = Class::FindClass("LumProfile");
    ASSERT_TRUE(cls);
    RefPtr<LumProfile> made(VekCast<LumProfile>(cls->CreateObject("dave")));
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->m_Beta);
    EXPECT_TRUE(cls->FindValueProperty("Beta")->SetValueString(made.Get(), "1"));
    EXPECT_TRUE(made->m_Beta);
    EXPECT_TRUE(cls->FindValueProperty("LastPlayedGame")->SetValueString(made.Get(), "kry"));
    EXPECT_EQ(made->m_LastPlayedGame, "kry");
    for (const char* name :
         {"Game played: KrY", "Test profile", "ShowAvatarUnlockedWindow", "ShowAvatarAutoResearchedWindow"})
        EXPECT_TRUE(cls->FindValueProperty(name)) << name;
}

TEST_F(ProfileTest, TheCurrentProfileAndItsDuplicate) {
    EXPECT_EQ(LumProfile::GetCurrent(), nullptr);
    LumProfile* alice = AddProfile("alice");
    EXPECT_EQ(LumProfile::GetCurrent(), alice);
    alice->m_LastPlayedGame = "kry";
    // Stored under the profile's own .files folder; Duplicate has to copy that tree to the folder
    // of the new name.
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2/slot_0/cards.dat", "cards");

    RefPtr<Object> copy(alice->Duplicate("alice2"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "alice2");
    EXPECT_EQ(VekCast<LumProfile>(copy.Get())->m_LastPlayedGame, "kry");
    EXPECT_EQ(ReadFileBytes(Files("alice2") / "game_kry_v2/slot_0/cards.dat"), "cards");

    // This profile has no files on disk. Copying them fails and is logged, but the object is still
    // duplicated.
    LumProfile loose("nobody");
    LogCapture log;
    RefPtr<Object> looseCopy(loose.Duplicate("nobody2"));
    EXPECT_TRUE(looseCopy) << "the copy stands without files";
    EXPECT_TRUE(log.Contains("Problem occured while attempting to copu profile files:"));
    // A name that would lead out of the save area gives no copy at all.
    EXPECT_EQ(alice->Duplicate("../evil"), nullptr);
}

// Asking for the current profile makes no save area: one made by a question
// would outlive its caller and stand in for the next save area made.
TEST(ProfileWithoutSaveArea, IsNoneAndMakesNone) {
    // The test does without the fixture, which would make a save area. It also depends on earlier
    // tests leaving none behind, so it stops here if one exists.
    ASSERT_EQ(SaveManager::GetIfExists(), nullptr);
    EXPECT_EQ(LumProfile::GetCurrent(), nullptr);
    EXPECT_EQ(SaveManager::GetIfExists(), nullptr);
}

TEST(ProfileNames, AreFileNames) {
    // The limit counts bytes and is inclusive: this length passes, and one byte more is refused.
    const std::string longest(kLumMaxProfileNameBytes, 'a');
    // Refused are the empty name, both slashes, two dots in a row even inside a name, the colon,
    // and control characters such as the tab.
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"Alice", true}, {longest, true},  {longest + "a", false}, {"", false},
        {"a/b", false},  {"a\\b", false},  {"..", false},          {"a..b", false},
        {"C:", false},   {"a\x01", false}, {"tab\there", false},
    };
    LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(LumIsValidProfileName(c.name, "Test"), c.valid) << c.name;
    // The second argument names the caller and opens the log line.
    EXPECT_TRUE(log.Contains("Test -> refused the name \"C:\""));
}

TEST_F(ProfileTest, PlayerNamesAndTheStoreName) {
    EXPECT_TRUE(LumIsValidPlayerName("Knight7"));
    EXPECT_FALSE(LumIsValidPlayerName("Sir Knight")) << "a space is not among A-Z, a-z, 0-9";
    EXPECT_FALSE(LumIsValidPlayerName(""));
    EXPECT_EQ(LumGetDefaultPlayerName(), "Player");
    EXPECT_EQ(LumGetStoreUserName(), "Player") << "no store";

    // The table replaces the plain A-Z, a-z, 0-9 set. It deliberately admits the colon, the dot
    // and the slash, so the refusals below must come from the file name rules, which apply as
    // well.
    AddStrings("supported_input_characters = \"abcdefghijklmnopqrstuvwxyzSK :./\xc3\xa9\"\nplayer = \"Spieler\"\n");
    EXPECT_TRUE(LumIsValidPlayerName("Sir Knight"));
    EXPECT_TRUE(LumIsValidPlayerName("caf\xc3\xa9"));
    EXPECT_FALSE(LumIsValidPlayerName("Sir:Knight")) << "allowed by the table, but no file name";
    EXPECT_FALSE(LumIsValidPlayerName("../knight"));
    EXPECT_FALSE(LumIsValidPlayerName("caf\xc3")) << "not UTF-8";
    EXPECT_EQ(LumGetDefaultPlayerName(), "Spieler");

    // Each character of this persona is in the table, but the path in front makes it no file name,
    // so the default from the strings stands in.
    WriteStoreFile("store_settings.txt", "user_id=10\npersona=../Sir Knight\n");
    Start();
    EXPECT_EQ(LumGetStoreUserName(), "Spieler");
    WriteStoreFile("store_settings.txt", "user_id=10\npersona=Sir Knight\n");
    // The store file is rewritten while the launcher is up, so Start runs again to pick up the new
    // persona.
    Start();
    EXPECT_EQ(LumGetStoreUserName(), "Sir Knight");
}

// --- Backups ---------------------------------------------------------------------------------

TEST_F(ProfileTest, BackupsKeepProfilesThatCouldNotMoveAndNeverOverwriteEachOther) {
    LumProfile* alice = AddProfile("alice");
    LumProfile* bob = AddProfile("bob", false);
    LumProfile* carol = AddProfile("carol", false);
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/a", "A");
    m_Temp.Write("data/Lumhaven_NOV47/alice.profile", "alice");
    m_Temp.Write("data/Lumhaven_NOV47/bob.files/b", "B");
    // bob's profile file cannot be moved: a folder stands in its place.
    fs::create_directories(Area() / "bob.profile/x");
    m_Temp.Write("data/Lumhaven_NOV47/carol.profile", "carol");
    // Years count from 1900 and months from 0, so month 2 is March. The time is built as local
    // time, and -1 leaves daylight saving to the library, so the folder name is the same in each
    // time zone.
    std::tm when{};
    when.tm_year = 2019 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 12;
    when.tm_hour = 10;
    when.tm_min = 45;
    when.tm_isdst = -1;
    const std::time_t time = std::mktime(&when);

    LogCapture log;
    // The result counts the profiles moved: alice went, bob did not, so 1 of 2.
    EXPECT_EQ(LumBackupProfiles(Area().string(), {alice, bob}, time), 1);
    const fs::path first = Area() / "backup-2019-03-12-1045";
    EXPECT_EQ(ReadFileBytes(first / "alice.files/a"), "A");
    EXPECT_EQ(ReadFileBytes(first / "alice.profile"), "alice");
    // A moved profile also leaves the save area, so the alice pointer is not used after this.
    EXPECT_EQ(m_Saves->FindObject("alice", nullptr, kSaveProfiles), nullptr);
    EXPECT_EQ(m_Saves->FindObject("bob", nullptr, kSaveProfiles), bob) << "kept";
    // A profile and its files stay together: when the profile file cannot move, the files folder
    // is found in its old place too.
    EXPECT_EQ(ReadFileBytes(Area() / "bob.files/b"), "B") << "with its files where they were";
    EXPECT_TRUE(log.Contains("could not move profile bob; it stays"));

    // The same minute again: a folder of its own.
    EXPECT_EQ(LumBackupProfiles(Area().string(), {carol}, time), 1);
    // The second backup has the same time stamp, 2019-03-12-1045, so it gets the suffix .1 and the
    // first folder keeps its contents.
    EXPECT_EQ(ReadFileBytes(first / "alice.profile"), "alice");
    EXPECT_EQ(ReadFileBytes(Area() / "backup-2019-03-12-1045.1/carol.profile"), "carol");
    EXPECT_FALSE(fs::exists(first / "carol.profile"));
}

}  // namespace
