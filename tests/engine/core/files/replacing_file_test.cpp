/*
 * Checks a file that collects its bytes in a temporary beside the target and puts them in the
 * target's place on commit. The tests that touch the disk take a file through writing, an optional
 * prepare, then a commit or a plain release, and read the target back. The finish callback reports
 * the outcome as a bool, and directory entries are counted because a leftover temporary would show
 * up as an extra one.
 */
#include "engine/core/files/replacing_file.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

namespace {

using namespace Vek;
using VekTest::ReadFileBytes;
using VekTest::TempDir;
namespace fs = std::filesystem;

// Counts direct children, so beside a single target 2 means that a temporary exists and 1 means
// that it is gone.
size_t EntryCount(const fs::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

TEST(ReplacingFile, TheTargetChangesOnlyWhenTheNewFileIsCommitted) {
    TempDir dir;
    const fs::path target = dir.Write("f", "old");
    std::vector<int> finished;

    RefPtr<ReplacingFile> file(ReplacingFile::Create(target.string()));
    file->m_OnFinished = [&](bool committed) { finished.push_back(committed); };
    ASSERT_TRUE(file->IsOpen());
    EXPECT_EQ(file->GetName(), target.string());
    EXPECT_EQ(file->Write("new", 3), 3);
    EXPECT_EQ(ReadFileBytes(target), "old") << "nothing changes while it is written";
    EXPECT_EQ(EntryCount(dir.Path()), 2u);
    EXPECT_TRUE(file->Commit());
    // The refused second commit does not call the callback either: the list checked at the end
    // holds one result for each of the three files.
    EXPECT_FALSE(file->Commit()) << "once";
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask covers the group and other bits: mode 0600 gives 0, while 0644 would give 044.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "readable by the user only";

    // Released unfinished: thrown away, unless it commits on close.
    file = ReplacingFile::Create(target.string());
    file->m_OnFinished = [&](bool committed) { finished.push_back(committed); };
    file->Write("lost", 4);
    // Dropping the last reference ends the file. Without m_CommitOnClose the callback gets false
    // and the target keeps its bytes.
    file = nullptr;
    EXPECT_EQ(ReadFileBytes(target), "new");
    file = ReplacingFile::Create(target.string());
    file->m_CommitOnClose = true;
    file->m_OnFinished = [&](bool committed) { finished.push_back(committed); };
    file->Write("kept", 4);
    file = nullptr;
    EXPECT_EQ(ReadFileBytes(target), "kept");
    EXPECT_EQ(finished, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(EntryCount(dir.Path()), 1u) << "no temporary file is left";
}

TEST(ReplacingFile, ATargetThatHoldsTheSameBytesIsLeftAsItIs) {
    TempDir dir;
    const fs::path target = dir.Write("f", "same");
    // Equal bytes cannot show whether the target was replaced, but a new file renamed over it
    // would bring another inode.
    const unsigned long before = VekTest::InodeOf(target);
    ASSERT_NE(before, 0u);
    std::vector<int> finished;
    for (const bool prepareFirst : {false, true}) {
        RefPtr<ReplacingFile> file(ReplacingFile::Create(target.string()));
        file->m_OnFinished = [&](bool committed) { finished.push_back(committed); };
        file->Write("same", 4);
        if (prepareFirst) {
            EXPECT_TRUE(file->Prepare());
            EXPECT_EQ(EntryCount(dir.Path()), 1u) << "its temporary file goes at once";
        }
        EXPECT_TRUE(file->Commit());
    }
    const unsigned long after = VekTest::InodeOf(target);
    ASSERT_NE(after, 0u);
    EXPECT_EQ(after, before) << "not replaced";
    EXPECT_EQ(finished, (std::vector<int>{1, 1}));
    // Other bytes of the same length, or one byte more, are written.
    for (const char* next : {"SAME", "SAME!"}) {
        RefPtr<ReplacingFile> file(ReplacingFile::Create(target.string()));
        // "SAME" has the length of the stored "same", so a size check alone would miss the change;
        // "SAME!" then differs from "SAME" in length.
        file->Write(next, u32(std::strlen(next)));
        EXPECT_TRUE(file->Commit());
        EXPECT_EQ(ReadFileBytes(target), next);
    }
    EXPECT_EQ(EntryCount(dir.Path()), 1u) << "no temporary file is left";
}

TEST(ReplacingFile, AFailedWriteIsNeverCommitted) {
    TempDir dir;
    const fs::path target = dir.Write("f", "old");
    VekTest::LogCapture log;
    RefPtr<ReplacingFile> file(ReplacingFile::Create(target.string(), "Test::Save"));
    // With this set, the release below would commit, so the test shows that a failed write
    // outweighs it.
    file->m_CommitOnClose = true;
    file->Write("part", 4);
    // A write into a closed stream fails like a full disk would.
    file->m_File.Close();
    EXPECT_EQ(file->Write("rest", 4), 0);
    file = nullptr;
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_TRUE(log.Contains("Test::Save(" + target.string() + ") -> "));

    // The folder "none" does not exist, so no temporary can be made. Create still returns an
    // object, which reports itself as not open.
    RefPtr<ReplacingFile> nowhere(ReplacingFile::Create((dir.Path() / "none/f").string(), "Test::Save"));
    EXPECT_FALSE(nowhere->IsOpen());
    EXPECT_FALSE(nowhere->Commit());
    EXPECT_TRUE(
        log.Contains("Test::Save(" + (dir.Path() / "none/f").string() + ") -> creating the temporary file failed"));
}

TEST(ReplacingFile, TemporaryNames) {
    // A temporary's name is a non-empty file name, ".tmp." and six characters; the refused names
    // lack the suffix, the leading name or the sixth character.
    EXPECT_TRUE(ReplacingFile::IsTemporaryName("cards.dat.tmp.a1B2c3"));
    EXPECT_FALSE(ReplacingFile::IsTemporaryName("cards.dat"));
    EXPECT_FALSE(ReplacingFile::IsTemporaryName(".tmp.a1B2c3"));
    EXPECT_FALSE(ReplacingFile::IsTemporaryName("cards.dat.tmp.a1B2c"));
}

}  // namespace
