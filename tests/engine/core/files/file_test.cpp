/*
 * Runs the same expectations over the File classes, in memory, on disk and inside a package, so
 * that code reading through File gets the same bytes whichever it holds. A table of factories
 * feeds the shared tests, and separate ones cover what differs: growth, encodings, line reading
 * and stream positions. Seek takes an offset and an origin (0 start, 1 current, 2 end) and returns
 * the position before the move, which many checks rely on. The last part creates the classes by
 * name through Class.
 */
#include "engine/core/files/disk_file.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/files/pac_file.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/files/simple_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "tests/support/test_support.h"
#include "tools/pac/pac_archive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::TempDir;

// Each digit equals its own offset, so the text read shows directly which position it came from.
const std::string kContent = "0123456789";

// Every kind of file over the same ten bytes.
struct Kind {
    const char* name;
    std::function<File*(const TempDir&)> make;
    // Positions are kept as given, without the system's checks.
    bool ownPositions;
};

// A memory file works on this block directly and not on a copy, so the block must outlive the
// file. That is why it is not a local of the factory.
std::string g_MemoryBlock;

// Used twice: as parameters of the FileKinds tests and in a plain loop further down.
const Kind kKinds[] = {
    {"vector",
     [](const TempDir&) -> File* {
         VectorFile* f = VectorFile::Create();
         f->m_Data.assign(kContent.begin(), kContent.end());
         return f;
     },
     true},
    {"memory",
     [](const TempDir&) -> File* {
         // Filled afresh each time, so nothing written through an earlier file remains.
         g_MemoryBlock = kContent;
         return MemoryFile::Create(g_MemoryBlock.data(), s32(g_MemoryBlock.size()));
     },
     true},
    {"disk", [](const TempDir& dir) -> File* { return DiskFile::Create(dir.Write("f.bin", kContent).string(), "rb"); },
     false},
    {"pac",
     [](const TempDir& dir) -> File* {
         // The entry sits behind another one, so its offset is not the table's end.
         std::string other = dir.Write("other.bin", "xyz").string(), mine = dir.Write("f.bin", kContent).string();
         // The write below is checked with EXPECT_TRUE, because GoogleTest's ASSERT macros need a
         // function that returns void.
         std::string archive = (dir.Path() / "k.pac").string();
         EXPECT_TRUE(PacArchive::Write(archive, {{"a", other}, {"b", mine}}));
         // This reference to the package ends when the factory returns, so the entry must remain
         // readable without the caller holding the package.
         RefPtr<PacPackage> pkg(new PacPackage(archive));
         return pkg->OpenFile("b");
     },
     true},
};

class FileKinds : public testing::TestWithParam<Kind> {};

TEST_P(FileKinds, SizeSeekReadAndEnd) {
    TempDir dir;
    RefPtr<File> f(GetParam().make(dir));
    ASSERT_TRUE(f && f->IsOpen());
    // The result is the position before the move, here 0, and not the new one.
    EXPECT_EQ(f->Seek(3, 0), 0);
    EXPECT_EQ(f->GetSize(), 10);
    EXPECT_EQ(f->Tell(), 3) << "GetSize keeps the position";
    char buf[16] = {};
    EXPECT_EQ(f->Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "3456");
    // The read left the position at 3 + 4 = 7, which is returned; the new position is 10 - 2 = 8.
    EXPECT_EQ(f->Seek(-2, 2), 7);
    EXPECT_EQ(f->Read(buf, 16), 2) << "a read stops at the end";
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_TRUE(f->IsEOF());
    EXPECT_EQ(f->Read(buf, 1), 0);
    // From 10 back by 4 gives 6, so the next byte read is the digit 6 and the position becomes 7.
    EXPECT_EQ(f->Seek(-4, 1), 10);
    EXPECT_EQ(f->Read(buf, 1), 1);
    EXPECT_EQ(buf[0], '6');
    if (GetParam().ownPositions) {
        // An origin other than 0, 1 or 2 returns 0 and moves nothing, so the position stays at 7.
        EXPECT_EQ(f->Seek(1, 3), 0);
        EXPECT_EQ(f->Tell(), 7);
    }
}

TEST(Files, PositionsOutsideTheDataReadNothing) {
    for (const Kind& kind : kKinds) {
        // A disk file refuses a move before the start, so it has no such position to read from.
        if (!kind.ownPositions) continue;
        TempDir dir;
        RefPtr<File> f(kind.make(dir));
        char buf[4] = {};
        // The position really becomes -3. The read must then give nothing, rather than reach in
        // front of the data or start at 0.
        f->Seek(-3, 0);
        EXPECT_EQ(f->Read(buf, 4), 0) << kind.name;
        f->Seek(20, 0);
        EXPECT_EQ(f->Read(buf, 4), 0) << kind.name;
    }
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Kind. Without it
// a failing parameter would be printed as raw bytes.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// The kind's name becomes the end of the test name, so it may contain only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(All, FileKinds, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

std::string Bytes(const VectorFile& f) { return std::string(f.m_Data.begin(), f.m_Data.end()); }

TEST(Files, EncodingsAreLengthPrefixedOneByteAndLittleEndian) {
    RefPtr<VectorFile> f(VectorFile::Create());
    EXPECT_TRUE(f->WriteString("h\xC3\xA9llo"));
    u32 word = 0x11223344;
    u16 half = 0xA1B2;
    bool flags[3] = {true, false, true};
    EXPECT_EQ(f->Write32(&word, 1), 1);
    EXPECT_EQ(f->Write16(&half, 1), 1);
    EXPECT_EQ(f->WriteBools(flags, 3), 3);
    // The length field counts bytes, not characters: the accented letter takes two, which makes 6.
    // In all 4 + 6 + 4 + 2 + 3 = 19 bytes, and the length is given because the literal contains
    // zeros.
    EXPECT_EQ(Bytes(*f), std::string("\x06\0\0\0h\xC3\xA9llo\x44\x33\x22\x11\xB2\xA1\x01\x00\x01", 19));

    f->m_Data[18] = 7;  // any non-zero byte reads as true
    f->Seek(0, 0);
    VekString text;
    u32 w = 0;
    u16 h = 0;
    bool back[3] = {};
    EXPECT_TRUE(f->ReadString(text));
    EXPECT_EQ(f->Read32(&w, 1), 1);
    EXPECT_EQ(f->Read16(&h, 1), 1);
    EXPECT_EQ(f->ReadBools(back, 3), 3);
    EXPECT_EQ(text, "h\xC3\xA9llo");
    EXPECT_EQ(w, word);
    EXPECT_EQ(h, half);
    EXPECT_TRUE(back[0] && !back[1] && back[2]);
    // Reads of values return the number of whole values read, not the number of bytes.
    EXPECT_EQ(f->Read32(&w, 1), 0) << "no whole value left";
}

TEST(Files, ReadStringRefusesLengthsPastTheEndAndStopsAtZero) {
    struct Case {
        const char* what;
        std::string stored;
        bool ok;
        VekString text;
    };
    std::string big(300, 'x');
    // The length 300 is 0x012C, stored low byte first as 2C 01 00 00.
    std::string bigStored = std::string("\x2C\x01\0\0", 4) + big;
    // Each row is a length field followed by text that may be shorter than it claims. Cutting the
    // long one to 200 bytes leaves 196 of the 300 announced.
    const Case cases[] = {
        {"cut at a zero byte", std::string("\x05\0\0\0ab\0cd", 9), true, "ab"},
        {"short count past the end", std::string("\x09\0\0\0abc", 7), false, ""},
        {"long string", bigStored, true, big},
        {"long count past the end", bigStored.substr(0, 200), false, ""},
        {"huge count", std::string("\xFF\xFF\xFF\xFF", 4), false, ""},
    };
    for (const Case& c : cases) {
        RefPtr<VectorFile> f(VectorFile::Create());
        // Two bytes in front put the length field at 2, so going back to the field can be told
        // from going back to the start of the file.
        f->Write("zz", 2);
        f->Write(c.stored.data(), u32(c.stored.size()));
        f->Seek(2, 0);
        VekString text = "";
        EXPECT_EQ(f->ReadString(text), c.ok) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        if (!c.ok) {
            EXPECT_EQ(f->Tell(), 2) << c.what << ": back at the length field";
        }
    }
}

TEST(Files, VectorFilesGrowAndMemoryFilesNever) {
    RefPtr<VectorFile> v(VectorFile::Create());
    // Seeking past the end of an empty vector file changes no data yet; the write then fills the
    // gap with four zeros, giving 14 bytes.
    v->Seek(4, 0);
    EXPECT_EQ(v->Write("0123456789", 10), 10);
    // The literal is split because an octal escape takes up to three digits: joined, the last \0
    // would swallow the digits that follow.
    EXPECT_EQ(Bytes(*v), std::string("\0\0\0\0" "0123456789", 14));
    EXPECT_EQ(v->Write("", 0), 0);

    char block[8] = {};
    RefPtr<MemoryFile> m(MemoryFile::Create(block, 8));
    m->Seek(6, 0);
    // Two of the eight bytes are left at position 6, so two of the five are written and the count
    // says so.
    EXPECT_EQ(m->Write("abcde", 5), 2);
    EXPECT_EQ(std::string(block + 6, 2), "ab");
    EXPECT_EQ(m->Write("x", 1), 0);
    // Position -1 is kept as given, so it is the write that must refuse to touch memory in front
    // of the block.
    m->Seek(-1, 0);
    EXPECT_EQ(m->Write("x", 1), 0) << "nothing before the block";

    const char fixed[4] = {'r', 'o', 'm', '!'};
    RefPtr<MemoryFile> ro(MemoryFile::CreateReadOnly(fixed, 4));
    EXPECT_EQ(ro->Write("x", 1), 0);
    char c = 0;
    // The read still begins at the first byte, so the refused write did not move the position.
    EXPECT_EQ(ro->Read(&c, 1), 1);
    EXPECT_EQ(c, 'r');

    // A memory file without a block counts as open and simply has no data.
    RefPtr<MemoryFile> empty(MemoryFile::Create());
    EXPECT_TRUE(empty->IsOpen());
    EXPECT_EQ(empty->Seek(5, 0), 0);
    EXPECT_EQ(empty->Read(&c, 1), 0);
}

TEST(Files, MemoryFileHoldsItsOwner) {
    RefPtr<Object> owner(new Object("owner"));
    char block[2] = {};
    // A raw pointer, so that the test chooses the moment of release. The file holds one reference
    // to the owner while it lives, which keeps the owner's block from going away under it.
    File* f = MemoryFile::Create(block, 2, owner.Get());
    EXPECT_EQ(owner->GetRefCount(), 2);
    f->Release();
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST(Files, ReadLineEndsAtLfCrAndCrLf) {
    struct Case {
        std::string data;
        u32 bufferSize;
        std::vector<std::string> lines;
        std::string rest;
    };
    // In the first row CR LF must count as one line end; taken as two it would give an extra empty
    // line before cd.
    const Case cases[] = {
        {"ab\r\ncd\rx", 16, {"ab", "cd", "x"}, ""},
        {"one\ntwo\n\nthree", 16, {"one", "two", "", "three"}, ""},
        // A full buffer: three letters and the terminator; the rest stays unread.
        {"abcdef", 4, {"abc"}, "def"},
    };
    for (const Case& c : cases) {
        RefPtr<VectorFile> f(VectorFile::Create());
        f->Write(c.data.data(), u32(c.data.size()));
        f->Seek(0, 0);
        // Must be at least as large as the largest bufferSize in the table, which is 16.
        char buf[16];
        for (const std::string& want : c.lines) {
            // The result is the length of the line without its end, so an empty line gives 0 as
            // well; 0 alone does not mean the end of the file.
            EXPECT_EQ(f->ReadLine(buf, c.bufferSize), s32(want.size())) << c.data;
            EXPECT_EQ(std::string(buf), want);
        }
        char rest[16] = {};
        EXPECT_EQ(f->Read(rest, 16), s32(c.rest.size())) << c.data;
        EXPECT_EQ(std::string(rest), c.rest);
    }
    RefPtr<VectorFile> f(VectorFile::Create());
    EXPECT_EQ(f->ReadLine(nullptr, 0), 0);
}

TEST(Files, SkipBlanksPutsBackTheFirstOtherByte) {
    RefPtr<VectorFile> f(VectorFile::Create());
    f->Write(" \t\r\n x", 6);
    f->Seek(0, 0);
    // Five blanks are counted: space, tab, CR, LF, space. The x had to be read to be recognised,
    // so it must be there again for the next read.
    EXPECT_EQ(f->SkipBlanks(), 5);
    char c = 0;
    EXPECT_EQ(f->Read(&c, 1), 1);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(f->SkipBlanks(), 0);
}

TEST(Files, DiskFileZeroFillsShortReadsAndStaysValidWhenClosed) {
    TempDir dir;
    RefPtr<DiskFile> f(DiskFile::Create(dir.Write("a.bin", "ab").string(), "rb"));
    // Filled with x so that the zeros after the two real bytes can only have come from Read.
    char buf[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(f->Read(buf, 5), 2);
    EXPECT_EQ(std::string(buf, 5), std::string("ab\0\0\0", 5));
    EXPECT_EQ(f->GetName(), (dir.Path() / "a.bin").string());

    LogCapture log;
    RefPtr<DiskFile> missing(DiskFile::Create((dir.Path() / "none.bin").string(), "rb"));
    // A failed open still gives an object. Callers have to ask IsOpen, since a check for null
    // would not notice the failure.
    ASSERT_NE(missing.Get(), nullptr);
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_EQ(missing->Read(buf, 2), 0);
    EXPECT_TRUE(log.Lines().empty()) << "a missing file fails at once, silently";
}

// A stream opened only for reading counts its position itself; every move
// must still land where the system's stream would be.
TEST(Files, DiskFilePositionsFollowEveryMove) {
    // The two modes take the two ways of keeping the position: r+b also allows writing, so it is
    // not a stream opened only for reading.
    for (const char* mode : {"rb", "r+b"}) {
        TempDir dir;
        RefPtr<DiskFile> f(DiskFile::Create(dir.Write("p.bin", kContent).string(), mode));
        ASSERT_TRUE(f->IsOpen()) << mode;
        char buf[8] = {};
        EXPECT_EQ(f->Read(buf, 3), 3);
        EXPECT_EQ(f->Tell(), 3) << mode;
        // Position 3 is returned and the move goes to 5.
        EXPECT_EQ(f->Seek(2, 1), 3);
        EXPECT_EQ(f->Read(buf, 2), 2);
        EXPECT_EQ(std::string(buf, 2), "56") << mode;
        // The refused move returns the current position just as a successful one would; only Tell
        // shows that nothing moved.
        EXPECT_EQ(f->Seek(-1, 0), 7) << "a move before the start fails";
        EXPECT_EQ(f->Tell(), 7) << mode;
        // A move past the end is allowed on disk. The read there gives nothing and the position
        // stays at 15.
        EXPECT_EQ(f->Seek(15, 0), 7);
        EXPECT_EQ(f->Read(buf, 1), 0);
        EXPECT_EQ(f->Tell(), 15) << mode;
        EXPECT_EQ(f->GetSize(), 10);
        // The end is at 10, so this goes to 7 and leaves three bytes for the read.
        EXPECT_EQ(f->Seek(-3, 2), 15);
        EXPECT_EQ(f->Read(buf, 8), 3);
        EXPECT_EQ(std::string(buf, 3), "789") << mode;
        EXPECT_EQ(f->Tell(), 10) << mode;
        if (std::strchr(mode, '+')) {
            f->Seek(0, 0);
            EXPECT_EQ(f->Write("ab", 2), 2);
            EXPECT_EQ(f->Tell(), 2);
            // C streams opened for update need a reposition or a flush between a write and a read.
            // This move of zero provides it without changing the place.
            f->Seek(0, 1);
            EXPECT_EQ(f->Read(buf, 2), 2);
            EXPECT_EQ(std::string(buf, 2), "23");
            EXPECT_EQ(f->Tell(), 4);
        }
    }
}

// Moves within what a stream has buffered are taken in the buffer: each read
// after any move, near or far, before or past either end, must give the
// bytes at the position the file tells, from a disk file and a package entry.
TEST(Files, ReadsAfterMovesGiveTheBytesAtThePosition) {
    std::string content(20000, '\0');
    // The second term shifts the pattern by one every 251 bytes, so it does not simply repeat
    // every 256 bytes and hide a read from the wrong place.
    for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7 + i / 251);
    TempDir dir;
    const std::string path = dir.Write("big.bin", content).string();
    const std::string archive = (dir.Path() / "big.pac").string();
    ASSERT_TRUE(PacArchive::Write(archive, {{"a", dir.Write("a.bin", "xyz").string()}, {"big", path}}));
    RefPtr<PacPackage> package(new PacPackage(archive));
    const s64 size = s64(content.size());
    for (bool fromPackage : {false, true}) {
        RefPtr<File> f(fromPackage ? package->OpenFile("big") : DiskFile::Create(path, "rb"));
        ASSERT_TRUE(f && f->IsOpen());
        // A fixed start value makes every run take the same steps, so a failing step number can be
        // reproduced.
        u32 state = 12345;
        // A linear congruential generator whose arithmetic wraps at 32 bits. Its lowest bits
        // repeat after few steps, so they are shifted out before the range is applied.
        auto next = [&state](u32 range) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % range;
        };
        s64 at = 0;
        char buf[600];
        for (int step = 0; step < 3000; ++step) {
            // Mostly short moves either way, sometimes anywhere or past the ends.
            const u32 kind = next(10);
            // Six in ten moves go from 600 back to 599 forward, three land anywhere from -20 to
            // size + 19, and one falls within the last seven bytes or right at the end.
            const s64 target = kind < 6   ? at + s64(next(1200)) - 600
                               : kind < 9 ? s64(next(u32(size) + 40)) - 20
                                          : size - s64(next(8));
            const s32 origin = s32(next(3));
            // The same target is expressed from the chosen origin, so all three origins have to
            // lead to the same place.
            const s64 offset = origin == 0 ? target : origin == 1 ? target - at : target - size;
            f->Seek(s32(offset), origin);
            // A move before the start is refused by a disk file and kept by
            // an entry; either way the file says where it is.
            at = f->Tell();
            // As a stream's seek does, a move made forgets that a read met the end.
            if (!fromPackage && target >= 0 && !(origin == 1 && offset == 0)) {
                // A relative move by zero is left out of this check, as are package entries and
                // refused moves.
                ASSERT_FALSE(f->IsEOF()) << "step " << step;
            }
            if (target >= 0) {
                ASSERT_EQ(at, target) << "step " << step;
            }
            // Short moves are followed by reads of at most 39 bytes, the others by up to 599,
            // which still fits the buffer of 600.
            const u32 count = next(kind < 6 ? 40 : 600);
            const s32 got = f->Read(buf, count);
            const s64 expected = at < 0 || at >= size ? 0 : std::min<s64>(count, size - at);
            ASSERT_EQ(got, expected) << "step " << step << (fromPackage ? " (package)" : " (disk)");
            // substr throws when its start lies past the end, so the position is clamped into the
            // content; outside it got is 0 and both sides are empty.
            ASSERT_EQ(std::string(buf, size_t(got)), content.substr(size_t(std::clamp<s64>(at, 0, size)), size_t(got)))
                << "step " << step;
            at += got;
            ASSERT_EQ(f->Tell(), at) << "step " << step;
            // Asking for the size now and then, between moves and reads, shows that it disturbs
            // neither the position nor the reads that follow.
            if (step % 7 == 0) {
                ASSERT_EQ(f->GetSize(), size);
                ASSERT_EQ(f->Tell(), at) << "the size is told without a move";
            }
        }
    }
}

TEST(Files, SimpleFileRetriesAnExistingPathThatDoesNotOpen) {
    TempDir dir;
    LogCapture log;
    std::FILE* handle = nullptr;
    EXPECT_FALSE(SimpleFile::Open(handle, (dir.Path() / "\xFF\xFE.bin").string(), "wb")) << "not UTF-8";
    // The file was written, yet Exists says no: a name that is not UTF-8 is treated as no usable
    // path.
    EXPECT_FALSE(SimpleFile::Exists(dir.Write("bad\xFF", "x").string()));
    EXPECT_TRUE(log.Lines().empty());

    // A folder exists, but does not open for writing.
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(SimpleFile::Open(handle, dir.Str(), "w"));
    // At least 9 * 25 = 225 ms must have passed, so the open was not given up at the first
    // failure.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(9 * 25));
    EXPECT_EQ(log.Count("SimpleFile::Open(" + dir.Str() + ", w) failed."), 1);
    // One line in all, so the single attempts add none of their own.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace

namespace {

TEST(FileClasses, FactoriesAndProperties) {
    using namespace Vek;
    // Files and serializators are made only without a name.
    for (const char* name : {"DiskFile", "MemoryFile", "VectorFile", "PacFile", "BasicSerializator", "UndoManager"}) {
        // Looks the class up by its name as text, so a class that is not registered fails at the
        // next line.
        Class* c = Class::FindClass(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->CreateObject("x"), nullptr) << name;
        RefPtr<RefObj> made(c->CreateObjectUnnamed());
        EXPECT_NE(made.Get(), nullptr) << name;
    }
    // Made this way the file belongs to no package, so it must exist but report itself closed.
    RefPtr<RefObj> closed(Class::FindClass("PacFile")->CreateObjectUnnamed());
    EXPECT_FALSE(VekCast<File>(closed.Get())->IsOpen());
    // Packages are made by name.
    for (const char* name : {"CppPackage", "FolderPackage"}) {
        RefPtr<RefObj> made(Class::FindClass(name)->CreateObject("given"));
        EXPECT_EQ(VekCast<Object>(made.Get())->GetName(), "given") << name;
    }
    Class* pac = Class::FindClass("PacPackage");
    // Asserted before the first element is dereferenced below, which an empty collection would not
    // allow.
    ASSERT_EQ(pac->m_FunctionProperties.Size(), 1u);
    EXPECT_EQ((*pac->m_FunctionProperties.begin())->GetName(), "Convert to Folder Package");
    EXPECT_NE(Class::FindClass("FolderPackage")->FindValueProperty("Folder"), nullptr);
}

}  // namespace
