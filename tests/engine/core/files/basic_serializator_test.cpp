/*
 * Checks that object trees survive the trip through the binary object format, and that damaged or
 * hostile streams end in a logged failure. Trees are mostly built with Node, turned into a byte
 * string by Save, altered where a test needs it, and read back by Load. Str and U32 compose single
 * fields, so that a record can be written by hand or patched at an exact spot. A record holds
 * class name, identity, object name, a sized block and a child count, and each child is introduced
 * by its identity and group. The list g_PostLoads is shared between tests and has to be cleared
 * before the load it observes.
 */
#include "engine/core/files/basic_serializator.h"

#include "engine/core/files/memory_file.h"
#include "engine/core/files/object_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "tests/engine/core/files/serial_test_classes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using namespace Vek;
using VekTest::DupNode;
using VekTest::EmptyObj;
using VekTest::LogCapture;
using VekTest::SerNode;

// A failed save marks the test but still returns the bytes written so far, since a fatal assertion
// cannot be used in a function that returns a value.
std::string Save(Object* root) {
    RefPtr<VectorFile> f(VectorFile::Create());
    BasicSerializator ser(f.Get(), false);
    EXPECT_TRUE(ser.SaveHierarchy(root));
    return std::string(f->m_Data.begin(), f->m_Data.end());
}

// Loads with a reference for the caller.
RefPtr<Object> Load(const std::string& bytes, bool quiet = false) {
    RefPtr<MemoryFile> f(MemoryFile::CreateReadOnly(bytes.data(), s32(bytes.size())));
    BasicSerializator ser(f.Get(), false);
    RefPtr<Object> root(ser.LoadHierarchy(nullptr, true, quiet));
    // LoadHierarchy, called with true, hands over a reference and the RefPtr holds another.
    // Releasing the first leaves the returned pointer as the sole owner of the root.
    if (root) root->Release();
    return root;
}

// Bytes of a string record field.
std::string Str(const std::string& s) {
    // The length is four bytes and no terminator follows the characters: "solo" takes eight bytes,
    // a 4 and then the letters.
    u32 n = u32(s.size());
    return std::string(reinterpret_cast<const char*>(&n), 4) + s;
}
std::string U32(u32 v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Without a parent the caller has to hold the returned object in a RefPtr; with one, the tree
// keeps it and the result may be ignored. Values also decide the flag, so "b" with 3 has it set
// and "a" with 2 does not.
SerNode* Node(const char* name, s32 value, Object* parent = nullptr, VekGroup group = 0) {
    auto* n = new SerNode(name);
    n->m_Value = value;
    n->m_Text = std::string("text of ") + name;
    n->m_Flag = value % 2 == 1;
    if (parent) parent->InsertObject(n, group, 1);
    return n;
}

// The pointer is borrowed from the tree, so the root must stay referenced while it is used.
SerNode* Kid(Object* parent, const char* name, VekGroup group = 0) {
    return VekCast<SerNode>(parent->FindObject(name, nullptr, group));
}

TEST(ObjectFiles, OneEmptyObjectHasTheDocumentedLayout) {
    RefPtr<EmptyObj> obj(new EmptyObj("solo"));
    // The block size counts its own four bytes, so an object that stores nothing has a size of 4,
    // not 0. The final 0 is the child count.
    EXPECT_EQ(Save(obj.Get()), "vEk\x01" + Str("Test_Empty") + U32(1) + Str("solo") + U32(4) + U32(0));
}

TEST(ObjectFiles, SaveLoadSaveKeepsSharingReferencesAndBytes) {
    RefPtr<Object> outside(new EmptyObj("outside"));
    RefPtr<SerNode> root(Node("root", 1));
    SerNode* a = Node("a", 2, root.Get());
    SerNode* b = Node("b", 3, root.Get());
    SerNode* shared = Node("shared", 4, a);
    // A second parent for the same object: the file must hold its record once and just a link at
    // the other place.
    b->InsertObject(shared, 1, 1);
    SerNode* last = Node("last", 5, b, 1);
    // Children follow their parent directly in the file, so a points forward to b, whose record
    // has not been read yet, while b points back to the root. Both directions must resolve.
    a->m_Ref = b;
    b->m_Typed = root.Get();
    shared->m_Ref = last;
    root->m_Ref = outside.Get();

    std::string first = Save(root.Get());
    // The loaded tree lives until the end of this statement, long enough to read m_Ref; a pointer
    // into it must not be kept.
    EXPECT_EQ(VekCast<SerNode>(Load(first).Get())->m_Ref, nullptr) << "outside the saved tree";
    // The rest compares whole files, so nothing may be lost on the way.
    root->m_Ref = nullptr;
    first = Save(root.Get());
    RefPtr<Object> loaded = Load(first);
    ASSERT_TRUE(loaded);
    auto* r = VekCast<SerNode>(loaded.Get());
    ASSERT_NE(r, nullptr);
    SerNode *la = Kid(r, "a"), *lb = Kid(r, "b");
    ASSERT_TRUE(la && lb);
    SerNode *sharedA = Kid(la, "shared"), *sharedB = Kid(lb, "shared", 1), *llast = Kid(lb, "last", 1);
    ASSERT_TRUE(sharedA && llast);
    EXPECT_EQ(sharedA, sharedB) << "one object under both parents";
    EXPECT_EQ(sharedA->GetParentCount(), 2);
    EXPECT_EQ(la->m_Ref, lb);
    EXPECT_EQ(lb->m_Typed, r);
    EXPECT_EQ(sharedA->m_Ref, llast);
    EXPECT_EQ(lb->m_Value, 3);
    EXPECT_EQ(lb->m_Text, "text of b");
    EXPECT_TRUE(lb->m_Flag);
    // The back reference from b to the root is not counted, or the count would be 2 and the tree
    // would keep itself alive.
    EXPECT_EQ(loaded->GetRefCount(), 1);

    EXPECT_EQ(Save(r), first);
}

TEST(ObjectFiles, PostLoadRunsOnceEachInIdentityOrderRootLast) {
    RefPtr<SerNode> root(Node("root", 1));
    SerNode* a = Node("a", 2, root.Get());
    Node("a1", 3, a);
    Node("b", 4, root.Get());
    std::string bytes = Save(root.Get());
    VekTest::g_PostLoads.clear();
    RefPtr<Object> loaded = Load(bytes);
    // Identities are root 1, a 2, a1 3 and b 4. The root is held back to the end although its
    // number is the lowest.
    EXPECT_EQ(VekTest::g_PostLoads, (std::vector<std::string>{"a", "a1", "b", "root"}));
}

// The file with every identity k (a counter from 1) replaced by an address
// as older files hold them, falling as k rises; SerNode records only, whose
// blocks end with their two references.
std::string WithAddressIds(const std::string& bytes) {
    // Identity 0 stands for no object and must stay 0. Otherwise 1 becomes 0x08FFFFF0 and 2
    // becomes 0x08FFFFE0, so sorting by address reverses the counter order.
    auto address = [](u32 k) { return k ? 0x09000000u - 16u * k : 0u; };
    std::string out = bytes;
    size_t at = 4;
    // Strings of any length come before the numbers, so these may be unaligned and are copied out
    // with memcpy. The read is from the copy being rewritten, so a value must be fetched before it
    // is replaced.
    auto u32At = [&](size_t pos) {
        u32 v = 0;
        std::memcpy(&v, out.data() + pos, 4);
        return v;
    };
    auto rewrite = [&](size_t pos) {
        const u32 v = address(u32At(pos));
        std::memcpy(out.data() + pos, &v, 4);
    };
    std::vector<u32> seen;
    std::function<void()> record = [&] {
        at += 4 + u32At(at);  // class name
        seen.push_back(u32At(at));
        rewrite(at);
        at += 4;
        at += 4 + u32At(at);  // object name
        // The size includes its own field, so adding it to the field's position leads straight to
        // the child count, and the two references are the last eight bytes before that.
        const u32 block = u32At(at);
        rewrite(at + block - 8);
        rewrite(at + block - 4);
        at += block;
        const u32 children = u32At(at);
        at += 4;
        for (u32 i = 0; i < children; ++i) {
            // Kept as a counter before the rewrite, because the list of seen identities holds
            // counters and an address would match none of them.
            const u32 id = u32At(at);
            rewrite(at);
            at += 8;
            // A record follows the link just the first time an identity appears. For an object
            // under a second parent the next link or count comes at once, and reading a record
            // there would lose the place.
            if (std::find(seen.begin(), seen.end(), id) == seen.end()) record();
        }
    };
    record();
    // Ending exactly at the last byte shows that the walk understood every field; a wrong step
    // would leave it short or beyond.
    EXPECT_EQ(at, out.size());
    return out;
}

TEST(ObjectFiles, AddressIdentitiesLoadLikeCounters) {
    RefPtr<SerNode> root(Node("root", 1));
    SerNode* a = Node("a", 2, root.Get());
    SerNode* b = Node("b", 3, root.Get());
    SerNode* shared = Node("shared", 4, a);
    b->InsertObject(shared, 1, 1);
    a->m_Ref = b;
    shared->m_Typed = root.Get();
    const std::string counters = Save(root.Get());
    const std::string addresses = WithAddressIds(counters);
    // Guards against a rewrite that changed nothing, with which the rest of the test would pass
    // without testing addresses.
    ASSERT_NE(addresses, counters);

    VekTest::g_PostLoads.clear();
    RefPtr<Object> loaded = Load(addresses);
    ASSERT_TRUE(loaded);
    auto* r = VekCast<SerNode>(loaded.Get());
    SerNode *la = Kid(r, "a"), *lb = Kid(r, "b");
    ASSERT_TRUE(la && lb);
    SerNode* ls = Kid(la, "shared");
    ASSERT_NE(ls, nullptr);
    EXPECT_EQ(Kid(lb, "shared", 1), ls);
    EXPECT_EQ(la->m_Ref, lb);
    EXPECT_EQ(ls->m_Typed, r);
    // Ascending addresses: the counters backwards, the root still last.
    EXPECT_EQ(VekTest::g_PostLoads, (std::vector<std::string>{"shared", "b", "a", "root"}));
    EXPECT_EQ(Save(r), counters) << "saved again with counters";
}

// Replaces the first occurrence of a class name by another of the same length.
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
    // The two strings may differ in length, as the bytes behind them simply move. If the pattern
    // is missing, replace throws at npos and ends the test.
    size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    return bytes;
}

TEST(ObjectFiles, RecordsThatCannotBeMadeAreSkippedWithTheirSubtrees) {
    RefPtr<SerNode> root(Node("root", 1));
    Node("first", 2, root.Get());
    SerNode* victim = Node("victim", 3, root.Get());
    SerNode* below = Node("below", 4, victim);
    victim->InsertObject(new VekTest::LoadFails("failing"), 0, 1);
    SerNode* after = Node("after", 5, root.Get());
    // Both references lead into the part that will be skipped, one to the victim itself and one to
    // its child, so both have to come back as null.
    after->m_Ref = below;
    after->m_Typed = victim;
    std::string bytes = Save(root.Get());

    // The class name alone would first match the root's record, so the identity 3 behind it picks
    // out the victim. The last case instead changes the group in the link ahead of that record
    // from 0 to 7.
    struct Case {
        const char* what;
        std::string file;
        const char* message;
    } cases[] = {
        {"unregistered class", Patched(bytes, Str("Test_SerNode") + U32(3), Str("Test_Vanish!") + U32(3)),
         "BasicSerializator::CreateObjectFromHeader -> Could not find class <Test_Vanish!> defined in stream"},
        {"abstract class", Patched(bytes, Str("Test_SerNode") + U32(3), Str("LogOutput") + U32(3)),
         "BasicSerializator::CreateObjectFromHeader -> Class <LogOutput> defined in stream is abstract!"},
        {"class not meant to be stored", Patched(bytes, Str("Test_SerNode") + U32(3), Str("FolderPackage") + U32(3)),
         "BasicSerializator::CreateObjectFromHeader -> Class <FolderPackage> defined in stream cannot be created from "
         "a file"},
        {"failed load", Patched(bytes, Str("Test_SerNode") + U32(3), Str("Test_LoadFails") + U32(3)),
         "Object (victim/Test_LoadFails) load failed -> object and children will be skipped"},
        {"group no parent group takes",
         Patched(bytes, U32(3) + U32(0) + Str("Test_SerNode") + U32(3), U32(3) + U32(7) + Str("Test_SerNode") + U32(3)),
         "victim/Test_SerNode has no parent and is dropped"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a message logged by an earlier one cannot satisfy
        // this check.
        LogCapture log;
        RefPtr<Object> loaded = Load(c.file);
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        EXPECT_NE(Kid(loaded.Get(), "first"), nullptr) << c.what;
        SerNode* la = Kid(loaded.Get(), "after");
        ASSERT_NE(la, nullptr) << c.what << ": the next sibling is read";
        EXPECT_EQ(la->m_Value, 5);
        EXPECT_EQ(la->m_Ref, nullptr) << c.what;
        EXPECT_EQ(la->m_Typed, nullptr) << c.what;
        EXPECT_EQ(loaded->FindObject("victim"), nullptr) << c.what;
    }
}

TEST(ObjectFiles, AShortBlockWarnsAndTheNextRecordIsReadFromItsPlace) {
    RefPtr<SerNode> root(Node("root", 1));
    auto* shortOne = new VekTest::ShortReader("short");
    shortOne->m_Word = 77;
    root->InsertObject(shortOne, 0, 1);
    Node("next", 9, root.Get());
    std::string bytes = Save(root.Get());
    LogCapture log;
    RefPtr<Object> loaded = Load(bytes);
    ASSERT_TRUE(loaded);
    // Ten bytes were saved and eight consumed. The next sibling is read correctly only if the
    // reader continues from the saved size and not from where the object stopped.
    EXPECT_EQ(log.Count("Object short of class Test_ShortReader loaded properly, BUT read number of bytes (8) is not "
                        "equal to what was saved in object header (10)"),
              1);
    EXPECT_EQ(VekCast<VekTest::ShortReader>(loaded->FindObject("short"))->m_Word, 77u);
    SerNode* next = Kid(loaded.Get(), "next");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_Text, "text of next");
}

TEST(ObjectFiles, HeaderVersionAndCrc) {
    RefPtr<SerNode> root(Node("root", 1));
    Node("kid", 2, root.Get());
    std::string bytes = Save(root.Get());

    LogCapture log;
    std::string v2 = bytes;
    // The fourth byte is the format version, right after the three letters, whose case matters in
    // the check below.
    v2[3] = 2;
    EXPECT_FALSE(Load(v2));
    EXPECT_TRUE(log.Contains("BasicSerializator::ReadWriteVEKHeader() -> Unsupported vek file version"));
    EXPECT_TRUE(log.Contains("BasicSerializator::LoadHierarchy() -> Failed"));
    EXPECT_FALSE(Load("VEK" + bytes.substr(3)));
    EXPECT_TRUE(log.Contains("BasicSerializator::ReadWriteVEKHeader() -> Vek file header incorrect"));

    RefPtr<VectorFile> f(VectorFile::Create());
    f->m_Data.assign(bytes.begin(), bytes.end());
    BasicSerializator ser(f.Get(), false);
    // A file without a trailer passes, and the log is what tells it from one whose checksum was
    // compared.
    EXPECT_TRUE(ser.VerifyCRC());
    EXPECT_TRUE(log.Contains("NO MARKER"));
    ser.WriteCRC();
    // The trailer is the three letters of the marker and a four-byte checksum.
    ASSERT_EQ(f->m_Data.size(), bytes.size() + 7);
    EXPECT_EQ(std::string(f->m_Data.end() - 7, f->m_Data.end() - 4), "CRC");
    f->Seek(5, 0);
    EXPECT_TRUE(ser.VerifyCRC());
    EXPECT_EQ(f->Tell(), 5) << "the position is kept";
    EXPECT_TRUE(Load(std::string(f->m_Data.begin(), f->m_Data.end()))) << "the trailer does not disturb a load";
    // One flipped bit in the records, well ahead of the trailer, must be enough to fail the
    // comparison.
    f->m_Data[20] ^= 0x01;
    EXPECT_FALSE(ser.VerifyCRC());

    RefPtr<VectorFile> tiny(VectorFile::Create());
    // Six bytes are fewer than the trailer's seven. Such a file fails, unlike the longer one
    // without a marker above.
    tiny->Write("vEk\x01zz", 6);
    BasicSerializator tinySer(tiny.Get(), false);
    EXPECT_FALSE(tinySer.VerifyCRC());

    // The standard CRC-32 ("123456789" -> CBF43926).
    RefPtr<VectorFile> check(VectorFile::Create());
    check->Write("123456789", 9);
    BasicSerializator checkSer(check.Get(), false);
    checkSer.WriteCRC();
    u32 stored = 0;
    // Offset 12 passes the nine data bytes and the marker. As the value equals the checksum of the
    // digits alone, the marker is not part of the sum.
    std::memcpy(&stored, check->m_Data.data() + 12, 4);
    EXPECT_EQ(stored, 0xCBF43926u);
}

TEST(ObjectFiles, DamagedFilesNeverCrashOrLeak) {
    RefPtr<SerNode> root(Node("root", 1));
    SerNode* a = Node("a", 2, root.Get());
    Node("a1", 3, a, 1);
    SerNode* b = Node("b", 4, root.Get());
    // Placing a under b as well puts a link to an already stored object into the file, so the
    // damage loops below also hit that kind of entry.
    b->InsertObject(a, 0, 1);
    b->m_Ref = a;
    std::string bytes = Save(root.Get());
    RefPtr<SerNode> parent(Node("parent", 5));
    Node("leaf", 6, parent.Get());
    // The leaf's child count ends the file.
    const std::string leaf = Save(parent.Get());

    // The root's block size follows its name; its child count follows the block.
    const size_t blockAt = bytes.find(Str("root")) + Str("root").size();
    u32 block = 0;
    std::memcpy(&block, bytes.data() + blockAt, 4);
    auto withU32 = [&](size_t at, u32 value) { return bytes.substr(0, at) + U32(value) + bytes.substr(at + 4); };
    // The huge values are still positive as signed 32-bit numbers, so a test for negative sizes
    // would not catch them; they have to be compared with what the file holds. A block size of 2
    // is impossible because the field itself takes 4.
    struct Case {
        const char* what;
        std::string file;
        const char* message;
    } cases[] = {
        {"huge child count", withU32(blockAt + block, 0x7FFFFFFF), "child count out of the file"},
        {"huge block size", withU32(blockAt, 0x10000000), "block size out of the file"},
        {"block size below its own field", withU32(blockAt, 2), "block size out of the file"},
        {"huge name length", Patched(bytes, Str("a"), U32(0x7FFFFFF0) + "a"),
         "Failed to read obj header, recovery unlikely"},
        // The file is damaged, not a tree without its last record.
        {"child count cut short", leaf.substr(0, leaf.size() - 2), "child count cut short"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The tree, if there is one, is freed at once. This loop judges by the log message alone.
        Load(c.file);
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
    }
    // A file cut inside the last record's child count is damaged, not a
    // tree without that record.
    {
        RefPtr<SerNode> tree(Node("tree", 1));
        Node("leaf", 2, tree.Get());
        const std::string leafLast = Save(tree.Get());
        RefPtr<MemoryFile> f(MemoryFile::CreateReadOnly(leafLast.data(), s32(leafLast.size() - 2)));
        // Built here instead of through Load, because HadLoadErrors has to be asked of the
        // serializator that did the reading.
        BasicSerializator ser(f.Get(), false);
        LogCapture log;
        RefPtr<Object> loaded(ser.LoadHierarchy(nullptr, true, false));
        if (loaded) loaded->Release();
        EXPECT_TRUE(ser.HadLoadErrors());
        EXPECT_TRUE(log.Contains("child count cut short"));
    }
    // Every prefix and every single inverted byte: a logged failure or a tree, nothing worse.
    for (size_t n = 0; n < bytes.size(); ++n) Load(bytes.substr(0, n), true);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A fresh copy each round keeps the damage to one byte at a time, with all eight of its
        // bits inverted.
        std::string bad = bytes;
        bad[i] = char(~bad[i]);
        Load(bad, true);
    }
}

TEST(ObjectFiles, DeepNestingIsRefused) {
    // A chain deeper than the limit, written by hand.
    const u32 depth = BasicSerializator::kMaxDepth + 50;
    std::string bytes = "vEk\x01";
    // Each record has an empty block and one child, given by the next identity and group 0, so the
    // child's record follows inside it. The record added after the loop has no children and closes
    // the chain.
    for (u32 i = 1; i <= depth; ++i) bytes += Str("Test_Empty") + U32(i) + Str("e") + U32(4) + U32(1) + U32(i + 1) + U32(0);
    bytes += Str("Test_Empty") + U32(depth + 1) + Str("e") + U32(4) + U32(0);
    LogCapture log;
    Load(bytes);
    EXPECT_TRUE(log.Contains("objects nested too deeply"));

    RefPtr<SerNode> top(Node("top", 0));
    SerNode* cur = top.Get();
    // Each node becomes the parent of the next, giving a tree of the same depth as the stream
    // above, this time to be refused while saving.
    for (u32 i = 0; i < depth; ++i) cur = Node("n", 0, cur);
    RefPtr<VectorFile> f(VectorFile::Create());
    BasicSerializator ser(f.Get(), false);
    EXPECT_FALSE(ser.SaveHierarchy(top.Get()));
    EXPECT_TRUE(log.Contains("BasicSerializator::SaveHierarchy(top/Test_SerNode) -> Failed"));
}

TEST(ObjectFiles, LoadingNeverOpensFilesNamedByTheStream) {
    VekTest::TempDir dir;
    std::string existing = dir.Write("keep_log.txt", "keep me").string();
    std::string fresh = (dir.Path() / "made_log.txt").string();
    for (const std::string& path : {existing, fresh}) {
        // The path stands where the object's name is stored, so creating the object from this
        // record would hand the path to a class that writes files.
        std::string bytes = "vEk\x01" + Str("FileLogOutput") + U32(1) + Str(path) + U32(4) + U32(0);
        LogCapture log;
        EXPECT_FALSE(Load(bytes)) << "a log output is not meant to be stored";
        EXPECT_TRUE(log.Contains("Class <FileLogOutput> defined in stream cannot be created from a file"));
    }
    // Unchanged content shows that the file was not truncated or appended to, and the next check
    // that the other path was not created.
    EXPECT_EQ(VekTest::ReadFileBytes(existing), "keep me");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // The loading state must be reset after refused loads too, not just after successful ones.
    EXPECT_FALSE(IsLoadingObjectFile());
}

TEST(ObjectFiles, ReloadIntoAnExistingObject) {
    RefPtr<SerNode> saved(Node("stored", 42));
    std::string bytes = Save(saved.Get());
    RefPtr<SerNode> target(new SerNode("old"));
    RefPtr<MemoryFile> f(MemoryFile::CreateReadOnly(bytes.data(), s32(bytes.size())));
    BasicSerializator ser(f.Get(), false);
    // With false as the second argument no extra reference is handed over, so nothing is released
    // here and the count stays at 1, unlike in Load.
    EXPECT_EQ(ser.LoadHierarchy(target.Get(), false, false), target.Get());
    EXPECT_EQ(target->GetName(), "stored");
    EXPECT_EQ(target->m_Value, 42);
    EXPECT_EQ(target->GetRefCount(), 1);

    LogCapture log;
    RefPtr<EmptyObj> unrelated(new EmptyObj("x"));
    RefPtr<MemoryFile> again(MemoryFile::CreateReadOnly(bytes.data(), s32(bytes.size())));
    BasicSerializator ser2(again.Get(), false);
    // The mismatch between the given object and the stored class produces a warning; whether the
    // load then succeeds is not checked.
    ser2.LoadHierarchy(unrelated.Get(), false, false);
    EXPECT_TRUE(log.Contains("Reloading object into a possibly unrelated class Test_SerNode"));
}

TEST(ObjectFiles, TypedLoadChecksTheRootClassFirst) {
    RefPtr<SerNode> saved(Node("typed", 7));
    std::string bytes = Save(saved.Get());
    RefPtr<MemoryFile> f(MemoryFile::CreateReadOnly(bytes.data(), s32(bytes.size())));
    BasicSerializator ser(f.Get(), false);
    EXPECT_EQ(ser.GetLoadHierarchyRootClass(), SerNode::StaticGetClass());
    // Asking for the class reads the header and puts the position back, so that a load can follow
    // from the same file.
    EXPECT_EQ(f->Tell(), 0);

    VekTest::g_PostLoads.clear();
    // The stored root is a SerNode and not a DupNode, so the request is refused before any object
    // is loaded, which the empty list confirms.
    EXPECT_EQ(LoadObjectFile<DupNode>(f.Get()), nullptr);
    EXPECT_TRUE(VekTest::g_PostLoads.empty()) << "nothing was loaded";
    // The position after a refused load is not relied on; the next attempt starts from the
    // beginning.
    f->Seek(0, 0);
    RefPtr<SerNode> loaded(LoadObjectFile<SerNode>(f.Get()));
    ASSERT_TRUE(loaded);
    // LoadObjectFile hands over a reference as well. The RefPtr has its own, so the object remains
    // valid for the check below.
    loaded->Release();
    EXPECT_EQ(loaded->m_Value, 7);
}

TEST(ObjectFiles, DuplicateCopiesTheTreeAndKeepsOutsideReferences) {
    RefPtr<Object> outside(new EmptyObj("outside"));
    RefPtr<DupNode> original(new DupNode("original"));
    original->m_Value = 11;
    SerNode* kid = Node("kid", 12, original.Get());
    // One reference stays inside the tree and the kid's leaves it. A save and load turns the
    // outside one into null, as tested earlier, whereas a duplicate has to keep it and redirect
    // just the inner one.
    original->m_Ref = kid;
    kid->m_Ref = outside.Get();

    RefPtr<Object> copy(VekCast<IDuplicatable>(original.Get())->Duplicate("copy"));
    auto* c = VekCast<DupNode>(copy.Get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, original.Get());
    EXPECT_EQ(c->GetName(), "copy");
    EXPECT_EQ(c->m_Value, 11);
    SerNode* copiedKid = Kid(c, "kid");
    ASSERT_NE(copiedKid, nullptr);
    EXPECT_NE(copiedKid, kid);
    EXPECT_EQ(c->m_Ref, copiedKid) << "inside the copy: the copied object";
    EXPECT_EQ(copiedKid->m_Ref, outside.Get()) << "outside: the same object";
}

}  // namespace
