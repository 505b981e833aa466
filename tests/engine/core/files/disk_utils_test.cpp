/*
 * Drives the static DiskUtils helpers against real files in a temporary folder and checks two
 * things after a call: the result code and what is then on disk. Failures are provoked with
 * missing paths, files in the place of folders and taken names, and the tests then confirm that
 * the existing data survived. Many steps build on the state left by the step before, so their
 * order matters. LogCapture is created just before the calls whose log output counts, and its
 * counts cover everything logged from then on.
 */
#include "engine/core/files/disk_utils.h"

#include "engine/core/files/disk_file.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>


namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::ReadFileBytes;
using VekTest::TempDir;

// Takes the list by value, so the caller's order stays as it was. Sorting lets a comparison ignore
// the order in which the file system returns entries.
std::vector<VekString> Sorted(std::list<VekString> l) {
    l.sort();
    return {l.begin(), l.end()};
}

// GoogleTest builds a new fixture for each test, so no test sees another's files. P turns a name
// inside the folder into the full path that DiskUtils takes.
struct DiskUtilsTest : testing::Test {
    TempDir dir;
    VekString P(const std::string& rel) const { return (dir.Path() / rel).string(); }
};

// Checks that each kind of refusal has its own code, then that the same calls succeed once nothing
// stands in the way.
TEST_F(DiskUtilsTest, ResultCodesForFiles) {
    dir.Write("a.txt", "A");
    dir.Write("b.txt", "B");
    dir.Write("sub/x", "");
    // The calls run while the array is being filled, from top to bottom, before the first check.
    // An earlier row must therefore leave a.txt, b.txt and sub as the later rows expect them.
    struct Case {
        const char* what;
        s32 got;
        s32 want;
    } cases[] = {
        {"copy of a missing file", DiskUtils::CopyDiskFile(P("none"), P("c.txt"), true), kDiskErrorMissing},
        {"copy of a folder", DiskUtils::CopyDiskFile(P("sub"), P("c.txt"), true), kDiskErrorNotADirectory},
        {"copy onto a file", DiskUtils::CopyDiskFile(P("a.txt"), P("b.txt"), false), kDiskErrorExists},
        {"move of a missing file", DiskUtils::MoveFile(P("none"), P("c.txt")), kDiskErrorMissing},
        {"remove of a folder", DiskUtils::RemoveFile(P("sub")), kDiskErrorNotADirectory},
        {"remove of a missing file", DiskUtils::RemoveFile(P("none")), kDiskErrorMissing},
        {"rename of a missing path", DiskUtils::RenameFile(P("none"), P("c")), kDiskErrorMissing},
        {"delete of a file as folder", DiskUtils::DeleteDirectory(P("a.txt"), true), kDiskErrorNotADirectory},
        {"delete of a missing folder", DiskUtils::DeleteDirectory(P("none"), true), kDiskErrorMissing},
        {"create over a folder", DiskUtils::CreateDirectory(P("sub")), kDiskErrorExists},
        {"single level below a missing one", DiskUtils::CreateSingleDirectory(P("m/n")), kDiskErrorBusy},
    };
    // The results are already stored here; the loop only compares them and names the failing row.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(ReadFileBytes(P("b.txt")), "B") << "nothing was replaced";

    // With the overwrite flag set, the copy refused in the table goes through and b.txt changes
    // from B to A.
    EXPECT_EQ(DiskUtils::CopyDiskFile(P("a.txt"), P("b.txt"), true), kDiskOk);
    EXPECT_EQ(ReadFileBytes(P("b.txt")), "A");
    dir.Write("c.txt", "C");
    // MoveFile takes no overwrite flag: it replaces an existing target, so b.txt now holds C and
    // c.txt is gone.
    EXPECT_EQ(DiskUtils::MoveFile(P("c.txt"), P("b.txt")), kDiskOk);
    EXPECT_EQ(ReadFileBytes(P("b.txt")), "C");
    EXPECT_FALSE(DiskUtils::Exists(P("c.txt")));
    EXPECT_EQ(DiskUtils::RenameFile(P("b.txt"), P("d.txt")), kDiskOk);
    EXPECT_EQ(DiskUtils::RemoveFile(P("d.txt")), kDiskOk);
    EXPECT_FALSE(DiskUtils::Exists(P("d.txt")));
}

TEST_F(DiskUtilsTest, DirectoriesAreCreatedMovedAndDeleted) {
    // An assertion, because the rest of the test works below this folder.
    ASSERT_EQ(DiskUtils::CreateSingleDirectory(P("a")), kDiskOk);
    // Only a exists, so CreateDirectory has to make both b and c. CreateSingleDirectory makes one
    // level and fails when the parent is missing.
    EXPECT_EQ(DiskUtils::CreateDirectory(P("a/b/c")), kDiskOk);
    EXPECT_TRUE(DiskUtils::IsDirectory(P("a/b/c")));
    // A file at the bottom of the tree shows that the moves carry the contents along and not just
    // the top folder.
    dir.Write("a/b/c/f", "F");

    EXPECT_EQ(DiskUtils::MoveDirectory(P("a/b"), P("far/away/b"), false), kDiskOk) << "missing parents are made";
    EXPECT_EQ(ReadFileBytes(P("far/away/b/c/f")), "F");
    DiskUtils::CreateDirectory(P("other"));
    // The refused move must leave its source whole, since the next line moves the same folder
    // again.
    EXPECT_EQ(DiskUtils::MoveDirectory(P("far/away/b"), P("other"), false), kDiskErrorExists);
    EXPECT_EQ(DiskUtils::MoveDirectory(P("far/away/b"), P("other"), true), kDiskOk);
    // The moved folder takes the place of other: its child c is now directly inside, at other/c/f
    // and not at other/b/c/f.
    EXPECT_EQ(ReadFileBytes(P("other/c/f")), "F");

    // The folder still holds c/f, so this deletes a tree that is not empty.
    EXPECT_EQ(DiskUtils::DeleteDirectory(P("other"), true), kDiskOk);
    EXPECT_FALSE(DiskUtils::Exists(P("other")));
}

TEST_F(DiskUtilsTest, CopyDirectoryCopiesTheTreeAndKeepsExistingFilesWithoutOverwrite) {
    dir.Write("src/x.txt", "x");
    dir.Write("src/deep/y.txt", "y");
    LogCapture log;
    // A missing source is answered with kDiskErrorExists, the same code as the refused overwrite
    // further down, so the code alone does not tell the two apart.
    EXPECT_EQ(DiskUtils::CopyDirectory(P("nothing"), P("dst"), false), kDiskErrorExists);
    EXPECT_TRUE(log.Contains("DISK_UTILS_ERROR_EXISTS"));

    EXPECT_EQ(DiskUtils::CopyDirectory(P("src"), P("dst"), false), kDiskOk);
    EXPECT_EQ(ReadFileBytes(P("dst/deep/y.txt")), "y");
    // Changing the source makes the old and the new copy distinguishable: x in dst means kept, new
    // means overwritten.
    dir.Write("src/x.txt", "new");
    EXPECT_EQ(DiskUtils::CopyDirectory(P("src"), P("dst"), false), kDiskErrorExists);
    EXPECT_EQ(ReadFileBytes(P("dst/x.txt")), "x");
    EXPECT_EQ(DiskUtils::CopyDirectory(P("src"), P("dst"), true), kDiskOk);
    EXPECT_EQ(ReadFileBytes(P("dst/x.txt")), "new");
    EXPECT_TRUE(log.Contains("DiskUtils::CopyDirectory -> Scope closed"));
}

// A new backup beside the last one: what the last one holds as it is now is
// linked from it, the rest copied; nothing of it shares the live files.
TEST_F(DiskUtilsTest, ACopyBesideAnEarlierOneTakesItsUnchangedFilesFromIt) {
    dir.Write("live/same.txt", "same");
    // This text and the one under last are both three bytes long, so comparing sizes alone would
    // take the file for unchanged.
    dir.Write("live/deep/changed.txt", "new");
    dir.Write("live/deep/same.txt", "deep");
    dir.Write("live/added.txt", "added");
    dir.Write("last/same.txt", "same");
    dir.Write("last/deep/changed.txt", "old");
    dir.Write("last/deep/same.txt", "deep");
    dir.Write("last/gone.txt", "gone");
    ASSERT_EQ(DiskUtils::CopyDirectoryReusing(P("live"), P("next"), P("last")), kDiskOk);
    // Two names with the same inode number are hard links to one file. Zero is rejected so that
    // two zero results cannot pass for a shared file.
    const auto inode = [&](const std::string& rel) {
        const unsigned long number = VekTest::InodeOf(dir.Path() / rel);
        EXPECT_NE(number, 0u) << rel;
        return number;
    };
    // Whatever way a file got into next, by link or by copy, it must have the live bytes and an
    // inode other than the live file's.
    for (const char* rel : {"same.txt", "deep/changed.txt", "deep/same.txt", "added.txt"}) {
        EXPECT_EQ(ReadFileBytes(P("next/" + std::string(rel))), ReadFileBytes(P("live/" + std::string(rel)))) << rel;
        EXPECT_NE(inode("next/" + std::string(rel)), inode("live/" + std::string(rel))) << rel;
    }
    // Equal inodes show that the unchanged files were linked from last, in the top folder and
    // below it.
    EXPECT_EQ(inode("next/same.txt"), inode("last/same.txt"));
    EXPECT_EQ(inode("next/deep/same.txt"), inode("last/deep/same.txt"));
    // The changed file needs an inode of its own, because writing through a link would alter the
    // earlier copy as well.
    EXPECT_NE(inode("next/deep/changed.txt"), inode("last/deep/changed.txt"));
    // gone.txt exists only in last. The new copy follows the live tree, so a file deleted there
    // does not come back.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "next/gone.txt"));
    // The live files written in place afterwards leave the copy as it was.
    dir.Write("live/same.txt", "damaged");
    EXPECT_EQ(ReadFileBytes(P("next/same.txt")), "same");
    // Without an earlier copy it copies everything.
    ASSERT_EQ(DiskUtils::CopyDirectoryReusing(P("live"), P("other"), P("nothing")), kDiskOk);
    EXPECT_EQ(ReadFileBytes(P("other/deep/changed.txt")), "new");
    EXPECT_TRUE(DiskUtils::SameFileBytes(P("live/deep/same.txt"), P("other/deep/same.txt")));
    EXPECT_FALSE(DiskUtils::SameFileBytes(P("live/deep/same.txt"), P("live/deep/changed.txt")));
    // A file that cannot be found counts as different; the comparison has no separate error
    // result.
    EXPECT_FALSE(DiskUtils::SameFileBytes(P("live/deep/same.txt"), P("nothing.txt")));
}

TEST_F(DiskUtilsTest, Listings) {
    dir.Write("x.txt", "");
    dir.Write("sub/y.txt", "");
    dir.Write("sub/deeper/z.txt", "");
    std::list<VekString> files, dirs, all;
    LogCapture log;
    // Both listings stay at the top level and give full paths: sub/y.txt and sub/deeper are left
    // out.
    EXPECT_EQ(DiskUtils::ListRegularFiles(dir.Str(), files), kDiskOk);
    EXPECT_EQ(DiskUtils::ListDirectories(dir.Str(), dirs), kDiskOk);
    EXPECT_EQ(Sorted(files), std::vector<VekString>{P("x.txt")});
    EXPECT_EQ(Sorted(dirs), std::vector<VekString>{P("sub")});
    EXPECT_TRUE(log.Contains("ListRegularFiles: " + dir.Str()));

    // This result is compared without sorting, so the order is part of what is promised. The keys
    // use backslashes: sub/y.txt comes back as sub\y.txt.
    EXPECT_EQ(DiskUtils::ListFilesRecursive(dir.Str(), all), kDiskOk);
    // Level by level, as keys relative to the folder.
    EXPECT_EQ((std::vector<VekString>(all.begin(), all.end())),
              (std::vector<VekString>{"x.txt", "sub\\y.txt", "sub\\deeper\\z.txt"}));

    // One list is shared by the four failing calls, so the final check shows that none of them
    // added an entry.
    std::list<VekString> none;
    EXPECT_EQ(DiskUtils::ListFilesRecursive(P("missing"), none), kDiskErrorMissing);
    EXPECT_EQ(DiskUtils::ListFilesRecursive(P("x.txt"), none), kDiskErrorNotADirectory);
    EXPECT_EQ(DiskUtils::ListRegularFiles(P("missing"), none), kDiskErrorMissing);
    EXPECT_EQ(DiskUtils::ListDirectories(P("x.txt"), none), kDiskErrorNotADirectory);
    EXPECT_TRUE(none.empty());
}

TEST_F(DiskUtilsTest, AChangeThatKeepsFailingIsRetriedThenLoggedOnce) {
    dir.Write("f.txt", "f");
    // The file inside keeps the target folder from being empty.
    dir.Write("full/inside", "");
    LogCapture log;
    auto started = std::chrono::steady_clock::now();
    // A file cannot take the place of a folder, however often it is tried.
    EXPECT_EQ(DiskUtils::RenameFile(P("f.txt"), P("full")), kDiskErrorBusy);
    // The bound is 24 * 25 = 600 ms, so giving up at the first refusal would fail here. It is only
    // a lower bound, which a slow machine cannot break.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(24 * 25));
    EXPECT_EQ(log.Count("RenameFile(" + P("f.txt") + ", " + P("full") + ") rename failed. Error code: "), 1);
    // Counting the bare text as well shows that the repeated attempts did not log lines of their
    // own in another wording.
    EXPECT_EQ(log.Count("Error code:"), 1);
    EXPECT_EQ(ReadFileBytes(P("f.txt")), "f");
}

TEST_F(DiskUtilsTest, PathText) {
    EXPECT_EQ(DiskUtils::GetFileName("a/b/c.txt"), "c.txt");
    EXPECT_EQ(DiskUtils::GetParentPath("a/b/c.txt"), "a/b");
    // A bare name has no parent part, and the result is an empty string rather than a dot.
    EXPECT_EQ(DiskUtils::GetParentPath("c.txt"), "");
    // Neither path exists on disk, so the comparison has to work without the files being there.
    EXPECT_TRUE(DiskUtils::PathsEqual(P("a"), P("a")));
    EXPECT_FALSE(DiskUtils::PathsEqual(P("a"), P("b")));
}

TEST_F(DiskUtilsTest, ResourceKeysFindTheirFileWithoutRegardToCase) {
    // The two names differ only in case, so this test needs a file system that tells them apart;
    // elsewhere the second write would replace the first.
    dir.Write("Data/Monsters.csv", "m");
    dir.Write("Data/monsters.CSV", "exact");
    EXPECT_EQ(DiskUtils::ResolveDiskPath(dir.Str() + "\\Data\\Monsters.csv"), P("Data/Monsters.csv"));
    EXPECT_EQ(DiskUtils::ResolveDiskPath(dir.Str() + "\\Data\\monsters.CSV"), P("Data/monsters.CSV"))
        << "an exact name wins";
    // This spelling matches neither file exactly and both without regard to case, so either one is
    // a right answer.
    VekString folded = DiskUtils::ResolveDiskPath(dir.Str() + "\\DATA\\MONSTERS.csv");
    EXPECT_TRUE(folded == P("Data/Monsters.csv") || folded == P("Data/monsters.CSV")) << folded;
    // With no match, the key's own spelling comes back with its separators changed: data stays in
    // lower case although a folder Data exists.
    EXPECT_EQ(DiskUtils::ResolveDiskPath(dir.Str() + "\\data\\none.csv"), P("data/none.csv"));
}

TEST_F(DiskUtilsTest, FlushAllWritesTheSaveArea) {
    dir.Write("profile/a.setting", "s");
    LogCapture log;
    // This call has to come before the real one, because the real one logs and the log must still
    // be empty at the check.
    DiskUtils::FlushAll("x");
    EXPECT_TRUE(log.Lines().empty()) << "too short a path does nothing";
    DiskUtils::FlushAll(dir.Str());
    EXPECT_TRUE(log.Contains("DiskUtils::FlushAll() -> Scope closed"));
    EXPECT_FALSE(log.Contains("FlushFileBuffers error"));
}

TEST_F(DiskUtilsTest, AtomicWritesReplaceAFileWholeOrNotAtAll) {
    dir.Write("f", "old");
    // Builds a callback that writes the whole text and then reports the given result. With false
    // the bytes do reach the file it was handed, yet the write counts as failed, as when a later
    // step of a save goes wrong.
    auto writes = [](const char* text, bool result) {
        return [=](DiskFile& f) { return f.Write(text, u32(std::strlen(text))) == s32(std::strlen(text)) && result; };
    };
    EXPECT_TRUE(DiskUtils::WriteFileAtomically(P("f"), writes("new", true)));
    EXPECT_EQ(ReadFileBytes(P("f")), "new");

    LogCapture log;
    EXPECT_FALSE(DiskUtils::WriteFileAtomically(P("f"), writes("half", false)));
    EXPECT_TRUE(log.Contains("DiskUtils::WriteFileAtomically(" + P("f") + ") -> writing failed"));
    // A folder with something in it cannot be replaced by a file, so here the writing succeeds and
    // the last step, the rename, fails.
    dir.Write("folder/x", "x");
    EXPECT_FALSE(DiskUtils::WriteFileAtomically(P("folder"), writes("file", true)));
    EXPECT_TRUE(
        log.Contains("DiskUtils::WriteFileAtomically(" + P("folder") + ") -> renaming the temporary file failed"));
    // The parent folder does not exist, and the atomic write does not create it.
    EXPECT_FALSE(DiskUtils::WriteFileAtomically(P("none/f"), writes("x", true)));
    EXPECT_EQ(ReadFileBytes(P("f")), "new");
    // Both listings go into the same list, which works because they append to it. A leftover
    // temporary file beside f would show up as an extra entry.
    EXPECT_EQ(Sorted({P("f"), P("folder")}), [&] {
        std::list<VekString> l;
        DiskUtils::ListRegularFiles(dir.Str(), l);
        DiskUtils::ListDirectories(dir.Str(), l);
        return Sorted(l);
    }()) << "no temporary file is left";

    EXPECT_TRUE(DiskUtils::CopyFileAtomically(P("f"), P("g")));
    EXPECT_EQ(ReadFileBytes(P("g")), "new");
    // A missing source must fail before the target is touched: g keeps the bytes of the earlier
    // copy.
    EXPECT_FALSE(DiskUtils::CopyFileAtomically(P("none"), P("g")));
    EXPECT_EQ(ReadFileBytes(P("g")), "new");
}

TEST_F(DiskUtilsTest, FindFreeSuffixNumbersPastEveryTakenName) {
    // One suffix has to be free for all the paths together; with nothing taken it is the plain
    // one.
    EXPECT_EQ(DiskUtils::FindFreeSuffix({P("a"), P("b")}, ".old"), ".old");
    dir.Write("a.old", "");
    dir.Write("b.old.1", "");
    // a.old rules out .old and b.old.1 rules out .old.1, so .old.2 is the first that suits both
    // paths.
    EXPECT_EQ(DiskUtils::FindFreeSuffix({P("a"), P("b")}, ".old"), ".old.2");
    // For b alone the plain suffix is free, since b.old.1 does not occupy b.old.
    EXPECT_EQ(DiskUtils::FindFreeSuffix({P("b")}, ".old"), ".old");
}

}  // namespace
