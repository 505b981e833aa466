/*
 * Drives the archive, folder and built-in packages, and the root that holds them, against files in
 * a temporary folder. Archives come from the command-line tool, from PacArchive or, for damaged
 * tables, from bytes put together by hand; a package is then opened on them and read through the
 * File interface. Slurp and Names turn a package into plain strings and lists that can be
 * compared. Tests that expect a message create their LogCapture before the package, because a bad
 * table or a missing archive is reported while the package is being constructed.
 */
#include "engine/core/files/cpp_package.h"
#include "engine/core/files/folder_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "tests/support/test_support.h"
#include "tools/pac/pac_archive.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::ReadFileBytes;
using VekTest::TempDir;

// The whole content of a package's file, or "<none>".
std::string Slurp(Package& pkg, const VekString& name) {
    // The RefPtr gives the file's reference back on both ways out.
    RefPtr<File> f(pkg.OpenFile(name));
    if (!f) return "<none>";
    std::string out(size_t(f->GetSize()), '\0');
    // Read may return a negative number on failure; without the clamp to 0 the cast to size_t
    // would ask for an enormous string. A short read shrinks the result to the bytes that really
    // came.
    out.resize(size_t(std::max(f->Read(out.data(), u32(out.size())), 0)));
    return out;
}

// Keeps the order in which EnumFiles delivers, so archive tests can compare it directly while the
// folder test has to sort first.
std::vector<VekString> Names(Package& pkg) {
    std::list<VekString> l;
    pkg.EnumFiles(l);
    return {l.begin(), l.end()};
}

// Raw archive bytes for tables the writer would never make.
struct RawPac {
    // The archive so far, already in its stored form. An entry is appended as a 16-bit name
    // length, the name without a terminator and two 32-bit numbers; a 32-bit entry count comes
    // before the first one.
    std::string m_Bytes;
    RawPac& U32(u32 v) { return Put(&v, 4); }
    RawPac& U16(u16 v) { return Put(&v, 2); }
    RawPac& Text(const std::string& s) { return Put(s.data(), s.size()); }
    RawPac& Put(const void* p, size_t n) {
        // Each byte is stored as its complement, so the count 1 written by U16 on a little-endian
        // machine becomes FE FF. Numbers go through here too, in the byte order of the machine.
        for (size_t i = 0; i < n; ++i) m_Bytes += char(~static_cast<const u8*>(p)[i]);
        return *this;
    }
};

// Returns the wait status from pclose, not a plain exit code, so callers compare it only with 0;
// -1 means no process was started. The arguments pass through the shell unquoted, which means
// paths must not contain spaces. Only standard output is collected.
int RunTool(const std::string& args, std::string* out = nullptr) {
    std::string command = std::string(VEK_PAC_TOOL) + " " + args;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[256];
    // The output is read to its end even when the caller doesn't want it: a tool left with a full
    // or closed pipe could block or fail for reasons the test isn't about.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        if (out) out->append(buf, n);
    return pclose(p);
}

// googletest builds a new fixture for each test, so the same file names can be used again without
// one test seeing another's files.
struct PacTest : testing::Test {
    TempDir dir;
    VekString P(const std::string& rel) const { return (dir.Path() / rel).string(); }

    // Three entries packed by the tool.
    VekString PackThree() {
        // The sizes matter to later tests: 13, 3 and 1000 bytes. The zero byte inside b.txt shows
        // up any code that treats contents as a C string.
        dir.Write("src/data/a.csv", "id;value\n1;2\n");
        dir.Write("src/data/b.txt", std::string("b\0b", 3));
        dir.Write("src/top.bin", std::string(1000, 'T'));
        // A failed expectation doesn't stop the helper; the path is returned regardless and the
        // calling test then fails on its own checks as well.
        EXPECT_EQ(RunTool("pack " + P("src") + " " + P("three.pac")), 0);
        return P("three.pac");
    }
};

// Both package kinds must give identical answers for one archive, so the checks run over base
// class pointers. The second half sends the same archive back through the tool.
TEST_F(PacTest, ToolArchiveOpensThroughBothKinds) {
    VekString archive = PackThree();
    RefPtr<PacPackage> streamed(new PacPackage(archive));
    RefPtr<PacMemPackage> inMemory(new PacMemPackage(archive));
    EXPECT_TRUE(inMemory->IsInMemory());
    for (Package* pkg : {static_cast<Package*>(streamed.Get()), static_cast<Package*>(inMemory.Get())}) {
        EXPECT_EQ(pkg->GetName(), archive);
        EXPECT_EQ(Slurp(*pkg, "data\\a.csv"), "id;value\n1;2\n");
        EXPECT_EQ(Slurp(*pkg, "data\\b.txt"), std::string("b\0b", 3));
        EXPECT_EQ(Slurp(*pkg, "top.bin"), std::string(1000, 'T'));
        EXPECT_EQ(Names(*pkg), (std::vector<VekString>{"data\\a.csv", "data\\b.txt", "top.bin"}));
        // Names are matched byte for byte.
        EXPECT_EQ(pkg->OpenFile("DATA\\a.csv"), nullptr);
        // Keys use backslashes, and a forward slash is not translated for an archive. The folder
        // package is more lenient about case.
        EXPECT_EQ(pkg->OpenFile("data/a.csv"), nullptr);
    }

    std::string listing;
    EXPECT_EQ(RunTool("list " + archive, &listing), 0);
    // The size is right-aligned to ten columns: eight spaces and then 13, the length of
    // "id;value\n1;2\n".
    EXPECT_NE(listing.find("        13 data\\a.csv\n"), std::string::npos) << listing;
    EXPECT_EQ(RunTool("unpack " + archive + " " + P("out")), 0);
    EXPECT_EQ(ReadFileBytes(P("out/data/b.txt")), std::string("b\0b", 3));
    EXPECT_EQ(ReadFileBytes(P("out/top.bin")), std::string(1000, 'T'));

    // A cut archive leaves the earlier unpacked file as it was.
    std::filesystem::resize_file(archive.c_str(), std::filesystem::file_size(archive.c_str()) - 10);
    // Replaces the good file from the first unpacking with a recognisable one; otherwise an entry
    // wrongly written again could not be told from one left alone.
    dir.Write("out/top.bin", "old");
    EXPECT_NE(RunTool("unpack " + archive + " " + P("out")), 0);
    EXPECT_EQ(ReadFileBytes(P("out/top.bin")), "old");
    EXPECT_FALSE(std::filesystem::exists(P("out/top.bin.partial")));
    EXPECT_NE(RunTool("frobnicate"), 0);
}

// The two sides refuse different things: the writer stops at names that are too long and at
// sources it can't read, while names that climb out of the folder are written and only refused on
// unpacking.
TEST_F(PacTest, TheWriterAndUnpackerRefuseUnsafeNames) {
    std::string data = dir.Write("d", "data").string();
    LogCapture log;
    // 128 characters is one more than the longest name allowed, and the refusal must not leave a
    // file behind.
    EXPECT_FALSE(PacArchive::Write(P("long.pac"), {{std::string(128, 'n'), data}}));
    EXPECT_TRUE(log.Contains("name longer than 127 bytes"));
    EXPECT_FALSE(std::filesystem::exists(P("long.pac")));
    EXPECT_FALSE(PacArchive::Write(P("gone.pac"), {{"a", P("missing")}}));

    // Three names leave the output folder: by a leading "..", by going down one level and up two,
    // and by an absolute path. The fourth is ordinary and comes last, so it also proves that
    // unpacking goes on after a refusal, although the overall result is still false.
    ASSERT_TRUE(PacArchive::Write(P("evil.pac"), {{"..\\escaped", data}, {"ok\\..\\..\\up", data}, {"/abs", data},
                                                  {"fine\\x", data}}));
    EXPECT_FALSE(PacArchive::Unpack(P("evil.pac"), P("out/in")));
    EXPECT_EQ(log.Count("entry name leaves the folder"), 3);
    EXPECT_EQ(ReadFileBytes(P("out/in/fine/x")), "data");
    EXPECT_FALSE(std::filesystem::exists(P("out/escaped")));
    EXPECT_FALSE(std::filesystem::exists(P("up")));
}

TEST_F(PacTest, MemoryFilesKeepTheirPackageAlive) {
    VekString archive = PackThree();
    RefPtr<File> f;
    {
        // The only handle to the package ends with this scope. The read below can succeed only if
        // the file itself keeps the archive's bytes alive.
        RefPtr<PacMemPackage> pkg(new PacMemPackage(archive));
        f = pkg->OpenFile("data\\a.csv");
    }
    char buf[2];
    EXPECT_EQ(f->Read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "id");
    EXPECT_EQ(f->Write("xx", 2), 0) << "the shared block is never written";
}

// Duplicate names are legal in an archive. Lookup has to settle on the last one, the same way in
// both kinds; "y" checks that an entry after the duplicates is still found.
TEST_F(PacTest, ALaterEntryOfTheSameNameWins) {
    std::string first = dir.Write("1", "first").string(), second = dir.Write("2", "second").string();
    ASSERT_TRUE(PacArchive::Write(P("dup.pac"), {{"x", first}, {"x", second}, {"y", first}}));
    RefPtr<PacPackage> streamed(new PacPackage(P("dup.pac")));
    RefPtr<PacMemPackage> inMemory(new PacMemPackage(P("dup.pac")));
    EXPECT_EQ(Slurp(*streamed, "x"), "second");
    EXPECT_EQ(Slurp(*inMemory, "x"), "second");
    EXPECT_EQ(Slurp(*inMemory, "y"), "first");
}

TEST_F(PacTest, ATruncatedArchiveRefusesTheEntriesItCutOff) {
    VekString archive = PackThree();
    // The table takes 4 + 20 + 20 + 17 = 61 bytes and the first two entries 13 + 3, so top.bin
    // starts at 77 and needs the archive to reach 1077. Ten bytes fewer leave 1067: top.bin no
    // longer fits, while the entries before it are untouched.
    std::filesystem::resize_file(archive.c_str(), std::filesystem::file_size(archive.c_str()) - 10);
    LogCapture log;
    RefPtr<PacMemPackage> inMemory(new PacMemPackage(archive));
    RefPtr<PacPackage> streamed(new PacPackage(archive));
    // Counted twice because each of the two packages reads the table for itself and reports the
    // entry once.
    EXPECT_EQ(log.Count("PacPackage -> entry top.bin of " + archive + " (1000 bytes at 77) lies outside the archive, "
                        "skipped"),
              2);
    EXPECT_TRUE(inMemory->IsInMemory()) << "what is left lies inside the file";
    for (Package* pkg : {static_cast<Package*>(streamed.Get()), static_cast<Package*>(inMemory.Get())}) {
        EXPECT_EQ(Slurp(*pkg, "data\\a.csv"), "id;value\n1;2\n");
        EXPECT_EQ(Slurp(*pkg, "top.bin"), "<none>") << "never read past the archive's end";
    }
}

// Bytes that differ from offset to offset, so a read from the wrong place shows.
std::string Pattern(size_t n) {
    std::string out(n, '\0');
    // 131 is odd, so the first term runs through all 256 values before repeating, and the second
    // shifts the sequence every 251 bytes. Offsets a power of two apart therefore differ: byte 0
    // is 0, byte 256 is 1 and byte 65536 is 261 & 0xFF = 5. The sequence repeats after 251 * 256 =
    // 64256 bytes.
    for (size_t i = 0; i < n; ++i) out[i] = char((i * 131u + i / 251u) & 0xFF);
    return out;
}

// Large reads take another way through a streamed entry than small ones; mixed
// with seeks, both read from the entry's position.
TEST_F(PacTest, LargeAndSmallStreamedReadsMeetAtThePosition) {
    // The steps move the position 0, 10, 40010, 40020, then from 5 to 20005 and 20008, then from
    // 199990 to the end, and last from 0 to the end. A large read that left the position or a
    // buffer stale would show in the small read after it.
    const std::string big = Pattern(200000);
    ASSERT_TRUE(PacArchive::Write(P("big.pac"), {{"small", dir.Write("s", "tiny").string()},
                                                 {"big", dir.Write("b", big).string()}}));
    RefPtr<PacPackage> pkg(new PacPackage(P("big.pac")));
    EXPECT_EQ(Slurp(*pkg, "big"), big);
    RefPtr<File> f(pkg->OpenFile("big"));
    struct Step {
        s32 seek;  // -1: read on from where the last read ended
        u32 count;
    } steps[] = {{-1, 10}, {-1, 40000}, {-1, 10}, {5, 20000}, {-1, 3}, {199990, 40000}, {0, 200000}};
    s32 at = 0;
    for (const Step& st : steps) {
        // The assignment inside the call keeps the test's own position in step with the file's.
        if (st.seek >= 0) f->Seek(at = st.seek, SEEK_SET);
        std::string got(st.count, '\0');
        const s32 n = f->Read(got.data(), st.count);
        // A read across the end is short rather than failed: at 199990 a request for 40000 yields
        // 10 bytes.
        const s32 expected = std::min<s32>(s32(st.count), s32(big.size()) - at);
        ASSERT_EQ(n, expected) << at << " " << st.count;
        EXPECT_EQ(got.substr(0, size_t(n)), big.substr(size_t(at), size_t(n))) << at << " " << st.count;
        at += n;
    }
    EXPECT_TRUE(f->IsEOF());
}

// Resident kilobytes of this process's mappings of the file.
long MappedResidentKb(const std::string& path) {
    std::ifstream maps("/proc/self/smaps");
    long kb = 0;
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        // A header line begins with an address range such as 7f12a0000000-7f12a0021000. Testing
        // for the dash near the start is needed because field lines like "Anonymous:" also begin
        // with a hexadecimal letter.
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16)
            inside = line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0;
        else if (inside && line.rfind("Rss:", 0) == 0)
            kb += std::atol(line.c_str() + 4);
    }
    return kb;
}

// A range read again comes from the archive's mapping, whose pages stay in
// the process only until it goes quiet; a first read, and a file's later
// pieces when it is read piece by piece, go straight into the reader's
// memory.
TEST_F(PacTest, LargeReadsLeaveNothingOfTheArchiveMappedOnceQuiet) {
    const std::string big = Pattern(1 << 20);
    ASSERT_TRUE(PacArchive::Write(P("direct.pac"), {{"big", dir.Write("b", big).string()}}));
    const std::string path = std::filesystem::canonical(P("direct.pac").c_str()).string();
    RefPtr<PacPackage> pkg(new PacPackage(P("direct.pac")));
    // Starts the measurement without resident pages, so that the 0 expected after the first pass
    // doesn't depend on what ran before.
    PacMapping::DropPages();
    // 65536 reads the entry in 16 pieces, 1 << 20 in one go. The order matters: the piecewise
    // round runs first and has to end with nothing resident, or the first pass of the next round
    // would not measure 0.
    for (u32 block : {65536u, 1u << 20}) {
        for (int pass = 0; pass < 2; ++pass) {
            // Opened anew for each pass, so what makes the second pass a repeated read is
            // remembered outside this file object.
            RefPtr<File> f(pkg->OpenFile("big"));
            std::string got(big.size(), '\0');
            for (u32 at = 0; at < big.size(); at += block) ASSERT_EQ(f->Read(got.data() + at, block), s32(block));
            EXPECT_EQ(got, big) << block << " " << pass;
            if (pass == 0) {
                EXPECT_EQ(MappedResidentKb(path), 0) << "a first read maps nothing " << block;
            }
        }
        // The time is handed in, so the test can claim that kQuietTime has passed without
        // sleeping. Called with the present moment, right after reads, the function must keep the
        // pages.
        const auto now = PacMapping::Clock::now();
        PacMapping::DropPagesWhenQuiet(now);
        if (block < big.size()) {
            // Allows two pieces of 64 KB and one page of 4 KB, 132 KB in all, far below the 1024
            // KB of the whole entry.
            EXPECT_LE(MappedResidentKb(path), 2 * 64 + 4) << "a stream's later pieces leave nothing behind";
        } else {
            // Half of the entry's 1024 KB is enough to show that the repeated read went through
            // the mapping.
            EXPECT_GT(MappedResidentKb(path), 512) << "kept while reads go on";
        }
        PacMapping::DropPagesWhenQuiet(now + PacMapping::kQuietTime);
        EXPECT_EQ(MappedResidentKb(path), 0) << block;
    }
    // Read again once its pages went.
    EXPECT_EQ(Slurp(*pkg, "big"), big);
    EXPECT_EQ(Slurp(*pkg, "big"), big);
}

TEST_F(PacTest, AnArchiveCutAfterOpeningReadsShort) {
    const std::string big = Pattern(100000);
    ASSERT_TRUE(PacArchive::Write(P("cut.pac"), {{"big", dir.Write("b", big).string()}}));
    RefPtr<PacPackage> pkg(new PacPackage(P("cut.pac")));
    // Read once before: the read after the cut would come from the mapping.
    EXPECT_EQ(Slurp(*pkg, "big"), big);
    RefPtr<File> f(pkg->OpenFile("big"));
    const auto size = std::filesystem::file_size(P("cut.pac").c_str());
    std::filesystem::resize_file(P("cut.pac").c_str(), size - 50000);
    // Filled with 'x' so that the zeros expected after the cut must have been written by Read and
    // can't be left over from the buffer's creation.
    std::string got(big.size(), 'x');
    // Only the 50000 bytes still in the file are counted. Touching mapped pages that lie wholly
    // past the end of a shortened file raises SIGBUS, so a plain copy from the mapping would end
    // the process here.
    EXPECT_EQ(f->Read(got.data(), u32(got.size())), s32(big.size() - 50000));
    EXPECT_EQ(got.substr(0, big.size() - 50000), big.substr(0, big.size() - 50000));
    EXPECT_EQ(got.substr(big.size() - 50000), std::string(50000, '\0'));
}

// A package reads the archive it opened, also once its path is removed or
// names a rebuilt archive, and once the mapping's pages went: small reads,
// a large first read and the pieces of a stream.
TEST_F(PacTest, AnOpenedArchiveStaysReadableWhenItsPathChanges) {
    const std::string big = Pattern(100000);
    const std::string small = "header bytes";
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        const VekString archive = P("moved.pac");
        ASSERT_TRUE(PacArchive::Write(
            archive, {{"big", dir.Write("b", big).string()}, {"small", dir.Write("s", small).string()}}));
        RefPtr<PacPackage> pkg(new PacPackage(archive));
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both 100000-byte strings on
        // failure.
        EXPECT_TRUE(Slurp(*pkg, "big") == big);
        // Removing a path on a POSIX system leaves the file's contents in place as long as
        // something holds it open or mapped. Writing the new archive after the removal creates a
        // separate file instead of overwriting the opened one.
        std::filesystem::remove(archive.c_str());
        if (replaced) {
            // Another archive under the same name, its entries elsewhere.
            ASSERT_TRUE(PacArchive::Write(archive, {{"a", dir.Write("a", std::string(5000, 'a')).string()},
                                                    {"big", dir.Write("c", std::string(big.size(), 'c')).string()}}));
        }
        // Without resident pages the reads below have to fetch from the file again, which would
        // expose any reopening by path.
        PacMapping::DropPages();
        EXPECT_TRUE(Slurp(*pkg, "big") == big) << "a large first read";
        EXPECT_EQ(Slurp(*pkg, "small"), small);
        RefPtr<File> f(pkg->OpenFile("big"));
        ASSERT_TRUE(f);
        std::string got(big.size(), '\0');
        for (u32 at = 0; at < got.size(); at += 20000) ASSERT_EQ(f->Read(got.data() + at, 20000), 20000);
        EXPECT_TRUE(got == big) << "a stream's pieces";
        f->Seek(7, SEEK_SET);
        char piece[5] = {};
        ASSERT_EQ(f->Read(piece, 5), 5);
        EXPECT_EQ(std::string(piece, 5), big.substr(7, 5));
    }
}

// An entry may claim any size: it is refused before a reader could size a
// buffer by it.
TEST_F(PacTest, AnEntryLargerThanTheArchiveIsRefused) {
    const std::string archive =
        dir.Write("huge.pac", VekTest::ReadFileBytes(VEK_TEST_DATA_DIR "/hostile-inputs/pac-1")).string();
    LogCapture log;
    RefPtr<PacPackage> pkg(new PacPackage(archive));
    // 2147483392 still fits a signed 32-bit number, so a check for negative sizes would let it
    // through; only the comparison with the archive's length catches it.
    EXPECT_TRUE(log.Contains("(2147483392 bytes at 15) lies outside the archive, skipped"));
    EXPECT_TRUE(pkg->GetTable().m_Entries.empty());
    EXPECT_EQ(pkg->GetTable().m_RefusedEntries, 1u);
}

// Construction can't return an error, so the failure shows in the name's " (!)" suffix and in the
// log. The object stays usable and behaves as an empty package.
TEST_F(PacTest, AMissingArchiveIsAnEmptyMarkedPackage) {
    LogCapture log;
    RefPtr<PacMemPackage> pkg(new PacMemPackage(P("gone.pac")));
    EXPECT_EQ(pkg->GetName(), P("gone.pac") + " (!)");
    EXPECT_EQ(log.Count("PacPackage -> package definition file not found (" + P("gone.pac") + ")"), 1);
    EXPECT_EQ(pkg->OpenFile("x"), nullptr);
    EXPECT_TRUE(Names(*pkg).empty());
}

// Each table is cut or overstated at a different point. Entries read completely before the damage
// stay available, and the rest of the table is given up: a claimed count of 4294967280 with one
// real entry still yields "a".
TEST_F(PacTest, DamagedTablesAreLoggedAndKeepWhatCameBefore) {
    std::string data = "hello";
    struct Case {
        const char* what;
        std::string bytes;
        // Null means the table is valid and no error line may be logged.
        const char* message;
        std::vector<VekString> names;
    } cases[] = {
        {"only a zero count", RawPac().U32(0).m_Bytes, nullptr, {}},
        {"count far beyond the file", RawPac().U32(0xFFFFFFF0u).U16(1).Text("a").U32(0).U32(1).m_Bytes,
         "claims 4294967280 entries", {"a"}},
        {"name of 128 bytes",
         RawPac().U32(2).U16(1).Text("a").U32(0).U32(1).U16(128).Text(std::string(128, 'n')).U32(0).U32(1).m_Bytes,
         "has a name of 128 bytes", {"a"}},
        {"name of 60000 bytes", RawPac().U32(1).U16(60000).Text("0123456789").m_Bytes, "has a name of 60000 bytes", {}},
        {"table cut inside an entry", RawPac().U32(2).U16(1).Text("a").U32(0).U32(1).U16(30).Text("only fifteen ..").m_Bytes,
         "ends inside entry 1", {"a"}},
        {"count cut short", RawPac().U16(1).m_Bytes, "entry count", {}},
    };
    for (const Case& c : cases) {
        // The same path is written again in every round. Both packages are local to the loop body,
        // so they are gone before the next table replaces this one.
        std::string path = dir.Write("bad.pac", c.bytes).string();
        LogCapture log;
        RefPtr<PacMemPackage> mem(new PacMemPackage(path));
        RefPtr<PacPackage> streamed(new PacPackage(path));
        EXPECT_EQ(Names(*mem), c.names) << c.what;
        EXPECT_EQ(Names(*streamed), c.names) << c.what;
        if (c.message)
            EXPECT_EQ(log.Count(c.message), 2) << c.what;
        else
            EXPECT_EQ(log.Count(" E. "), 0) << c.what;
        EXPECT_EQ(mem->OpenFile("b"), nullptr);
    }
}

TEST_F(PacTest, FolderPackageMapsKeysToTheDisk) {
    dir.Write("pk/data/a.csv", "csv");
    dir.Write("pk/Maps/Town.vek", "town");
    RefPtr<FolderPackage> pkg(new FolderPackage(P("pk")));
    EXPECT_EQ(pkg->GetName(), P("pk"));
    EXPECT_EQ(Slurp(*pkg, "data\\a.csv"), "csv");
    EXPECT_EQ(Slurp(*pkg, "maps\\town.VEK"), "town") << "a missing exact name is matched without case";
    EXPECT_EQ(pkg->OpenFile("data"), nullptr) << "folders are not files";
    EXPECT_EQ(pkg->OpenFile("data\\none.csv"), nullptr);
    std::vector<VekString> names = Names(*pkg);
    // Directory enumeration has no fixed order. Sorting is by byte value, which puts the capital M
    // before the small d.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<VekString>{"Maps\\Town.vek", "data\\a.csv"}));

    ValueProperty* folder = FolderPackage::StaticGetClass()->FindValueProperty("Folder");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetValueString(pkg.Get()), P("pk"));
    // An empty folder is accepted and turns the package into the working folder kind, which lists
    // no files at all.
    EXPECT_TRUE(folder->SetValueString(pkg.Get(), ""));
    EXPECT_EQ(pkg->GetFolder(), "WorkingFolderPackage");
    EXPECT_TRUE(Names(*pkg).empty());

    RefPtr<FolderPackage> working(new FolderPackage(""));
    EXPECT_EQ(working->GetName(), "WorkingFolderPackage");
    // With no folder of its own the package takes the key as the path, here an absolute one that
    // mixes both kinds of slash.
    EXPECT_EQ(Slurp(*working, dir.Str() + "\\pk\\data\\a.csv"), "csv");
}

// There is no closing zero byte, which is why the length 5 is passed alongside the pointer.
const char kBuiltIn[] = {'b', 'u', 'i', 'l', 't'};
// The comma expression registers the file during static initialisation, before any test runs, and
// then yields true. The VekInit test further down relies on this registration too.
const bool kBuiltInRegistered = (CppPackage::RegisterBuiltInFile("test_builtin.bin", kBuiltIn, 5), true);

TEST_F(PacTest, BuiltInFilesAreServedByTheCppPackage) {
    ASSERT_TRUE(kBuiltInRegistered);
    RefPtr<CppPackage> pkg(new CppPackage("_cpp_res_package"));
    EXPECT_EQ(Slurp(*pkg, "test_builtin.bin"), "built");
    EXPECT_EQ(pkg->OpenFile("TEST_BUILTIN.bin"), nullptr);
    std::vector<VekString> names = Names(*pkg);
    EXPECT_NE(std::find(names.begin(), names.end(), "test_builtin.bin"), names.end());
}

TEST_F(PacTest, RootLoadsPackagesAndAsksThemFrontFirst) {
    // "both" exists as an archive and as a folder, with different bytes.
    dir.Write("both/data/a.csv", "from folder");
    // The three sources hold different text under one key, so the text that comes back tells which
    // package answered.
    dir.Write("pacsrc/data/a.csv", "from pac");
    ASSERT_TRUE(PacArchive::PackFolder(P("pacsrc"), P("both.pac")));
    dir.Write("other/data/a.csv", "from other");

    LogCapture log;
    Root root;
    auto text = [&] {
        RefPtr<File> file(root.OpenFile("data\\a.csv"));
        if (!file) return std::string("<none>");
        std::string s(64, '\0');
        s.resize(size_t(file->Read(s.data(), 64)));
        return s;
    };
    Package* pac = root.LoadPackage(P("both"), true, true);
    ASSERT_NE(pac, nullptr);
    EXPECT_NE(VekCast<PacMemPackage>(pac), nullptr);
    EXPECT_TRUE(log.Contains("Root::LoadPackage(" + P("both.pac") + ") -> Memory pack added"));
    EXPECT_EQ(text(), "from pac");
    EXPECT_TRUE(log.Contains("VEK::Root->File Opened: data\\a.csv"));
    // The second argument asked for a memory package the first time and doesn't now; the package
    // already loaded is returned unchanged.
    EXPECT_EQ(root.LoadPackage(P("both"), false, true), pac) << "loaded once";

    Package* folder = root.LoadPackage(P("both"), false, false);
    ASSERT_NE(VekCast<FolderPackage>(folder), nullptr) << "without tryPac a folder is taken";
    EXPECT_TRUE(log.Contains("Root::LoadPackage(" + P("both") + ") -> Folder package added"));
    EXPECT_EQ(text(), "from folder");
    root.LoadPackage(P("other"), false, false);
    EXPECT_EQ(text(), "from other") << "the package loaded last is asked first";
    EXPECT_EQ(root.LoadPackage(P("both"), false, true), pac);
    EXPECT_EQ(text(), "from pac") << "loading again moves it to the front";
    // The order went from pac to folder, pac, then other, folder, pac, and finally pac, other,
    // folder. Loading again moves a package and never adds a second copy.
    EXPECT_EQ(root.m_Packages.Size(), 3u);
}

TEST_F(PacTest, VekInitAddsTheBuiltInPackage) {
    // The hooks are shared by the whole process: they are set to defaults for this test and put
    // back at its end. The checks in between are EXPECT, since an ASSERT would return early and
    // leave the defaults in place.
    RootHooks saved = GetRootHooks();
    GetRootHooks() = RootHooks();
    auto* root = new Root;
    EXPECT_TRUE(root->VekInit(InitSettings()));
    Package* builtIn = *root->m_Packages.begin();
    EXPECT_EQ(builtIn->GetName(), "_cpp_res_package");
    EXPECT_NE(VekCast<CppPackage>(builtIn), nullptr);
    RefPtr<File> f(root->OpenFile("test_builtin.bin"));
    EXPECT_TRUE(f);
    // The file is let go before the root that owns its package is deleted.
    f = nullptr;
    delete root;
    GetRootHooks() = saved;
}

}  // namespace
