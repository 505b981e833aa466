// Packages used by a loader thread and the main thread at once (also run
// under ThreadSanitizer: build with -DVEK_TSAN=ON).

#include "engine/core/files/folder_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "tests/engine/core/object/test_classes.h"
#include "tests/support/test_support.h"
#include "tools/pac/pac_archive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace Vek;
using VekTest::TempDir;

// An archive of two small entries at <dir>/<name>.pac.
VekString MakeArchive(const TempDir& dir, const std::string& name) {
    // Sources go to a folder named after the archive, so several archives can be made in one
    // TempDir without overwriting each other's files.
    const VekString a = dir.Write(name + "_src/a.txt", "alpha").string();
    const VekString b = dir.Write(name + "_src/b.txt", "bravo!").string();
    const VekString archive = (dir.Path() / (name + ".pac")).string();
    EXPECT_TRUE(PacArchive::Write(archive, {{"a.txt", a}, {"b.txt", b}}));
    return archive;
}

// Takes an open file and leaves its ownership with the caller. Null isn't handled, so callers test
// for it first. A failed read gives an empty string.
std::string ReadAll(File* f) {
    std::string out(size_t(f->GetSize()), '\0');
    out.resize(size_t(std::max(f->Read(out.data(), u32(out.size())), 0)));
    return out;
}

TEST(PackageThreads, MemoryPackageFilesOpenAndReleaseOnTwoThreads) {
    TempDir dir;
    const VekString archive = MakeArchive(dir, "shared");
    RefPtr<PacMemPackage> pkg(new PacMemPackage(archive));
    ASSERT_TRUE(pkg->IsInMemory());
    // Mismatches are counted, not asserted on the spot, and the counter is atomic because both
    // threads raise it. It is checked once the loader has been joined.
    std::atomic<int> wrong{0};
    auto opener = [&](const char* name, const char* expected) {
        for (int i = 0; i < 50000; ++i) {
            File* f = pkg->OpenFile(name);
            if (!f || ReadAll(f) != expected) ++wrong;
            // OpenFile hands over a reference, released by hand here so that opening and releasing
            // overlap on the two threads as often as possible.
            if (f) f->Release();
        }
    };
    std::thread loader(opener, "a.txt", "alpha");
    opener("b.txt", "bravo!");
    loader.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pkg->GetRefCount(), 1) << "the files left the package's count alone";

    // A file keeps its bytes after the package is gone.
    RefPtr<File> survivor(pkg->OpenFile("a.txt"));
    pkg = nullptr;
    EXPECT_EQ(ReadAll(survivor.Get()), "alpha");
}

TEST(PackageThreads, LoaderThreadLoadsPackagesWhileTheMainThreadChangesTheRoot) {
    TempDir dir;
    const VekString first = MakeArchive(dir, "first"), second = MakeArchive(dir, "second");
    // Strips the four characters of ".pac", because LoadPackage is given the bare name and finds
    // the archive through its third argument.
    const VekString firstName = first.substr(0, first.size() - 4), secondName = second.substr(0, second.size() - 4);
    Root root;
    Package* firstPkg = root.LoadPackage(firstName, true, true);
    Package* secondPkg = root.LoadPackage(secondName, false, true);
    ASSERT_TRUE(firstPkg && secondPkg);

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread loader([&] {
        for (int i = 0; i < 20000; ++i) {
            const bool even = i % 2 == 0;
            // The second argument alternates with the name, so each call repeats the way its
            // package was first loaded and must return the very same pointer.
            Package* got = root.LoadPackage(even ? firstName : secondName, even, true);
            if (got != (even ? firstPkg : secondPkg)) ++wrong;
        }
        done = true;
    });
    // Meanwhile the main thread changes the update group and the package group.
    while (!done) {
        // Both objects are removed again before their handles end, so the groups return to their
        // former members after each round. The inserts and removals change the same package list
        // that the loader is reordering.
        RefPtr<VekTest::Tracked> member(new VekTest::Tracked("member"));
        root.InsertObject(member.Get(), kRootUpdate);
        RefPtr<FolderPackage> extra(new FolderPackage(dir.Str()));
        root.InsertObject(extra.Get(), kRootPackages);
        root.RemoveObject(extra.Get());
        root.RemoveObject(member.Get());
    }
    loader.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(root.m_Packages.Size(), 2u);
    // The last round, i = 19999, is odd and loads the second package.
    EXPECT_EQ(*root.m_Packages.begin(), secondPkg) << "the last load moved its package to the front";
    // The one reference left is the root's own: 20000 loads added none, and the pointers they
    // returned were never the caller's to release.
    EXPECT_EQ(firstPkg->GetRefCount(), 1);
}

// Large reads copy from the archive's mapping on one thread while another
// lets the mapping's pages go (as the frame does once reads are quiet).
TEST(PackageThreads, LargeReadsGoOnWhileTheMappingsPagesAreDropped) {
    TempDir dir;
    std::string big(1 << 20, '\0');
    // The second term makes pages of 4096 bytes differ: byte 0 is 0 and byte 4096 is 1, so data
    // copied from a wrong page is noticed.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char((i * 7u + i / 4093u) & 0xFF);
    const VekString archive = (dir.Path() / "big.pac").string();
    ASSERT_TRUE(PacArchive::Write(archive, {{"big", dir.Write("big.bin", big).string()}}));
    RefPtr<PacPackage> pkg(new PacPackage(archive));
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            RefPtr<File> f(pkg->OpenFile("big"));
            if (!f || ReadAll(f.Get()) != big) ++wrong;
        }
        done = true;
    });
    while (!done) PacMapping::DropPages();
    loader.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
