/*
 * Saves a tree of objects as nested records and builds it again from them. Saving numbers objects
 * as they are first met and writes each child's record only at its first mention; loading reads in
 * the same order and keeps a map from identity to object, with null for skipped records. Pointers
 * between objects are noted as fix-ups and filled in once the tree is read, before PostLoad runs.
 * A bad record is passed over by its block size, while damage to the structure sets a flag that
 * stops further reading.
 */
#include "engine/core/files/basic_serializator.h"

#include "engine/core/files/crc_trailer.h"
#include "engine/core/files/file.h"
#include "engine/core/object/class.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/root/root.h"

#include <algorithm>
#include <cstring>

namespace Vek {

VEK_IMPLEMENT_CLASS(BasicSerializator, "BasicSerializator",
                    ClassSpec<BasicSerializator>().UnnamedOnly().Base<ObjectSerializator>())

namespace {

// Three bytes without a terminator, hence the explicit length of 3 wherever they are written or
// compared.
const char kMagic[3] = {'v', 'E', 'k'};
constexpr u8 kFormatVersion = 1;
// A child entry is an identity and a group.
constexpr u32 kChildEntryBytes = 8;
// Five fields of four bytes each, the size of a record whose strings are both empty.
constexpr s64 kMinRecordBytes = 20;
// Bounds only the space reserved up front, 1048576 entries, reached by a stream of 20971520 bytes.
// No check here refuses a file with more records.
constexpr s64 kMostReservedRecords = s64(1) << 20;

Root* Log() { return Root::Get(); }

}  // namespace

BasicSerializator::BasicSerializator(File* stream, bool keepOutsideReferences)
    : m_Stream(stream), m_KeepOutsideReferences(keepOutsideReferences ? 1 : 0) {}

// A seek by zero from the current position moves nothing and answers where the stream stands.
s32 BasicSerializator::Tell() { return m_Stream->Seek(0, 1); }

u32 BasicSerializator::IdOf(Object* obj) {
    // The zero is a placeholder until the object is appended: the first object gets 1, the second
    // 2. Zero thus stays free for null references, and the object of an identity sits at index
    // identity minus one.
    auto [it, added] = m_Ids.try_emplace(obj, 0);
    if (added) {
        m_IdObjects.push_back(obj);
        it->second = u32(m_IdObjects.size());
    }
    return it->second;
}

// --- primitive transfers ---------------------------------------------------

u32 BasicSerializator::SerializeBytes(void* buffer, u32 count) {
    if (!m_Stream) return 0;
    // A negative result from the stream is turned into zero, so callers only compare byte counts.
    s32 n = m_Loading ? m_Stream->Read(buffer, count) : m_Stream->Write(buffer, count);
    return n > 0 ? u32(n) : 0;
}

bool BasicSerializator::SerializeString(VekString& text) {
    if (!m_Stream) return false;
    return m_Loading ? m_Stream->ReadString(text) : m_Stream->WriteString(text);
}

// Answers the bytes written, 4 or 0. The object need not be part of the saved tree: it receives an
// identity here even if no record for it ever follows.
u32 BasicSerializator::WriteU32(Object* obj) {
    // Saving only: a load never writes into its stream.
    if (!m_Stream || m_Loading) return 0;
    u32 id = obj ? IdOf(obj) : 0;
    return u32(std::max(m_Stream->Write32(&id, 1), 0)) * 4;
}

// True means the reference was noted, not that it was found. The slot stays null until
// ResolveFixups, and its address is kept until then, so the owner must not move the storage that
// holds it.
bool BasicSerializator::SerializeObjectPointer(void** slot, const Class* cls) {
    if (!slot) return false;
    *slot = nullptr;
    if (!m_Stream || !m_Loading) return false;
    u32 id = 0;
    if (m_Stream->Read32(&id, 1) != 1 || id == 0) return false;
    m_Fixups.push_back({id, slot, cls, m_CurrentOwner});
    return true;
}

void BasicSerializator::AddChild(Object* obj, VekGroup group) {
    // The list exists only while SerializeObjectData runs for a record; calls at other times, and
    // objects that are not serializable, are ignored.
    if (m_Loading || !m_Children || !obj || !obj->IsSerializable()) return;
    m_Children->push_back({obj, group});
}

// --- header ------------------------------------------------------------------

bool BasicSerializator::ReadWriteVEKHeader() {
    if (!m_Loading) {
        if (m_Stream->Write(kMagic, 3) != 3) return false;
        m_Stream->Write(&kFormatVersion, 1);
        m_Version = kFormatVersion;
        return true;
    }
    char magic[3];
    if (m_Stream->Read(magic, 3) != 3) return false;
    if (std::memcmp(magic, kMagic, 3) != 0) {
        if (!m_Quiet) Log()->Log(kLogWarning, "BasicSerializator::ReadWriteVEKHeader() -> Vek file header incorrect");
        return false;
    }
    // Starting from zero makes a failed read end as an unsupported version.
    u8 version = 0;
    m_Stream->Read(&version, 1);
    m_Version = version;
    if (version != kFormatVersion) {
        if (!m_Quiet) Log()->Log(kLogWarning, "BasicSerializator::ReadWriteVEKHeader() -> Unsupported vek file version");
        return false;
    }
    return true;
}

// --- saving ----------------------------------------------------------------

bool BasicSerializator::SaveHierarchy(Object* obj) {
    // Both flags may be left over from an earlier load on this serializator; a save reports its
    // failures even after a quiet load.
    m_Loading = 0;
    m_Quiet = 0;
    bool ok = m_Stream && obj && obj->IsSerializable() && ReadWriteVEKHeader();
    if (ok) {
        // The root counts as written, so a reference back to it is never a second copy.
        m_Written.insert(IdOf(obj));
        ok = SaveHierarchyRecursive(obj, 0);
    }
    if (!ok)
        Log()->Log(kLogError, "BasicSerializator::SaveHierarchy(%s/%s) -> Failed", obj ? obj->GetName().c_str() : "",
                   obj ? obj->GetClassName().c_str() : "");
    return ok;
}

bool BasicSerializator::SaveHierarchyRecursive(Object* obj, u32 depth) {
    // The root has depth 0, so depth 1000 is still written and 1001 fails the whole save.
    if (depth > kMaxDepth) {
        Log()->Log(kLogError, "BasicSerializator::SaveHierarchy -> %s/%s lies deeper than %u levels",
                   obj->GetName().c_str(), obj->GetClassName().c_str(), kMaxDepth);
        return false;
    }
    u32 id = IdOf(obj);
    if (!m_Stream->WriteString(obj->GetClassName()) || m_Stream->Write32(&id, 1) != 1 ||
        !m_Stream->WriteString(obj->GetName()))
        return false;

    std::vector<ChildEntry> children;
    // Serialize fills this list through AddChild. The pointer is cleared before the children are
    // written, because each of them installs a list of its own.
    m_Children = &children;
    bool ok = SerializeObjectData(obj);
    m_Children = nullptr;
    if (!ok) return false;

    u32 count = u32(children.size());
    if (m_Stream->Write32(&count, 1) != 1) return false;
    for (const ChildEntry& c : children) {
        u32 entry[2] = {IdOf(c.m_Object), u32(c.m_Group)};
        if (m_Stream->Write32(entry, 2) != 2) return false;
        // The identity is marked before the recursion, so a child that leads back to a record
        // still being written yields just an entry. If P holds A and B, and A also holds B, then
        // B's record stands under A and P's entry for B has none after it.
        if (m_Written.insert(entry[0]).second && !SaveHierarchyRecursive(c.m_Object, depth + 1)) return false;
    }
    return true;
}

bool BasicSerializator::SerializeObjectData(Object* obj) {
    // The size is known only after the data is written, so a zero holds its place and is
    // overwritten afterwards.
    s32 start = Tell();
    u32 size = 0;
    if (m_Stream->Write32(&size, 1) != 1) return false;
    if (!obj->Serialize(this)) {
        if (!m_Quiet)
            Log()->Log(kLogWarning, "Object %s of class %s failed to serialize(save)", obj->GetName().c_str(),
                       obj->GetClassName().c_str());
        return false;
    }
    s32 end = Tell();
    // The size counts its own field: 10 bytes of data give 14.
    size = u32(end - start);
    m_Stream->Seek(start, 0);
    bool ok = m_Stream->Write32(&size, 1) == 1;
    // Back to the end of the block, or the child count would be written over the data.
    m_Stream->Seek(end, 0);
    return ok;
}

// --- loading -----------------------------------------------------------------

Class* BasicSerializator::FindClass(const VekString& name) {
    if (m_LastClassName && *m_LastClassName == name) return m_LastClass;
    // A name without a class is remembered as null, so repeated records of an unknown class cost
    // one real lookup.
    auto [it, added] = m_Classes.try_emplace(name, nullptr);
    if (added) it->second = Class::FindClass(name);
    // Keys of the map stay where they are.
    m_LastClassName = &it->first;
    m_LastClass = it->second;
    return it->second;
}

Class* BasicSerializator::GetLoadHierarchyRootClass() {
    m_Loading = 1;
    if (!m_Stream) return nullptr;
    s32 position = Tell();
    Class* cls = nullptr;
    VekString name;
    if (ReadWriteVEKHeader() && m_Stream->ReadString(name)) {
        cls = FindClass(name);
        if (!cls && !m_Quiet)
            Log()->Log(kLogWarning,
                       "BasicSerializator::GetLoadHierarchyRootClass -> Could not find class <%s> defined in stream",
                       name.c_str());
    }
    // Rewound after success and failure alike, so that LoadHierarchy can then start at the same
    // header.
    m_Stream->Seek(position, 0);
    return cls;
}

void BasicSerializator::MarkDamaged(const char* what, const Header& header) {
    // Only the first damage is logged; later calls, made while the recursion unwinds, just keep
    // the flag set.
    if (!m_Damaged && !m_Quiet)
        Log()->Log(kLogError, "BasicSerializator::LoadHierarchy(%s) -> %s at %s/%s, rest of the file skipped",
                   m_Stream->GetName().c_str(), what, header.m_Name.c_str(), header.m_ClassName.c_str());
    m_Damaged = true;
}

bool BasicSerializator::CountFits(u32 count, u32 itemBytes, const char* what, const Header& header, s64 position) {
    s64 left = m_StreamSize - (position < 0 ? Tell() : position);
    // The product is taken in 64 bits: a count of 4294967295 with 8-byte entries is 34359738360,
    // which would wrap in 32 bits and could pass.
    if (s64(count) * itemBytes <= std::max<s64>(left, 0)) return true;
    MarkDamaged(what, header);
    return false;
}

bool BasicSerializator::ReadBlockSize(s32 start, u32& size, const Header& header) {
    size = 0;
    // A size below 4 could not even cover its own field and would send the reader backwards. With
    // start 100 and size 24 the block ends at 124, which must not lie past the stream's end.
    if (m_Stream->Read32(&size, 1) != 1 || size < 4 || s64(start) + size > m_StreamSize) {
        MarkDamaged("block size out of the file", header);
        return false;
    }
    return true;
}

bool BasicSerializator::ReadHeader(Header& header) {
    return m_Stream->ReadString(header.m_ClassName) && m_Stream->Read32(&header.m_Id, 1) == 1 &&
           m_Stream->ReadString(header.m_Name);
}

Object* BasicSerializator::CreateObjectFromHeader(const Header& header, Object* reloadInto) {
    Class* cls = FindClass(header.m_ClassName);
    // An object to reload into is always used, under the name from the file. A class that does not
    // match gives only a warning, and the tests below for new objects do not apply.
    if (reloadInto) {
        reloadInto->SetName(header.m_Name);
        if ((!cls || !reloadInto->GetClass()->IsKindOf(cls)) && !m_Quiet)
            Log()->Log(kLogWarning, "Reloading object into a possibly unrelated class %s", header.m_ClassName.c_str());
        return reloadInto;
    }
    // A record without a name is refused in the same way as one with an unknown class.
    if (!cls || header.m_Name.empty()) {
        if (!m_Quiet)
            Log()->Log(kLogWarning, "BasicSerializator::CreateObjectFromHeader -> Could not find class <%s> defined in stream",
                       header.m_ClassName.c_str());
        return nullptr;
    }
    if (cls->IsAbstract()) {
        if (!m_Quiet)
            Log()->Log(kLogWarning, "BasicSerializator::CreateObjectFromHeader -> Class <%s> defined in stream is abstract!",
                       header.m_ClassName.c_str());
        return nullptr;
    }
    // A file names what it likes: only classes meant to be stored are made,
    // never a manager, a package or another object with effects of its own.
    if (!cls->IsStored()) {
        if (!m_Quiet)
            Log()->Log(kLogError,
                       "BasicSerializator::CreateObjectFromHeader -> Class <%s> defined in stream cannot be created "
                       "from a file",
                       header.m_ClassName.c_str());
        return nullptr;
    }
    RefObj* made = cls->CreateObject(header.m_Name);
    Object* obj = VekCast<Object>(made);
    if (!obj) {
        // What was made is no Object and nobody else holds it, so its reference is given back
        // here.
        if (made) made->Release();
        if (!m_Quiet)
            Log()->Log(kLogWarning, "BasicSerializator::CreateObjectFromHeader -> Class <%s> defined in stream creates no object",
                       header.m_ClassName.c_str());
    }
    return obj;
}

Object* BasicSerializator::LoadHierarchy(Object* reloadInto, bool addRef, bool quiet) {
    m_Loading = 1;
    m_Quiet = quiet ? 1 : 0;
    m_Damaged = false;
    m_FailedRecords = 0;
    ObjectFileLoadScope scope;
    Object* root = nullptr;
    if (m_Stream) {
        // Every size and count read later is checked against this value.
        m_StreamSize = m_Stream->GetSize();
        // A record takes at least its two string lengths, identity, block size and child count.
        m_Loaded.Reserve(size_t(std::min<s64>(std::max<s64>(m_StreamSize, 0) / kMinRecordBytes, kMostReservedRecords)));
        if (ReadWriteVEKHeader()) root = LoadHierarchyRecursive(reloadInto, addRef, 0);
    }
    if (!root) {
        // The slots may lie inside objects that are about to be freed, so the fix-ups are
        // forgotten first.
        m_Fixups.clear();
        // Children that no parent took are freed also when the whole load fails.
        DropOrphans(nullptr);
        if (!m_Quiet) Log()->Log(kLogError, "BasicSerializator::LoadHierarchy() -> Failed");
        return nullptr;
    }
    // Orphans go before the fix-ups are resolved: their map entries become null, so no slot inside
    // a freed object is written and no pointer to one is handed out.
    DropOrphans(root);
    ResolveFixups();
    // PostLoad runs in order of identity with the root last, when all references are already in
    // place.
    m_Loaded.ForEachAscending([root](u32, Object* obj) {
        if (obj && obj != root) obj->PostLoad();
    });
    root->PostLoad();
    return root;
}

Object* BasicSerializator::LoadHierarchyOfClass(const Class* cls, bool addRef, bool quiet, const Class* onlyAtRoot) {
    m_RootClass = cls;
    m_OnlyAtRoot = onlyAtRoot;
    Object* root = LoadHierarchy(nullptr, addRef, quiet);
    // Cleared again so that a later plain LoadHierarchy is not bound by these classes.
    m_RootClass = m_OnlyAtRoot = nullptr;
    return root;
}

Object* BasicSerializator::LoadHierarchyRecursive(Object* reloadInto, bool addRef, u32 depth) {
    // Once the stream is damaged its position means nothing, so no further record is tried.
    if (m_Damaged) return nullptr;
    Header header;
    if (depth > kMaxDepth) {
        MarkDamaged("objects nested too deeply", header);
        return nullptr;
    }
    if (!ReadHeader(header)) {
        if (!m_Quiet)
            Log()->Log(kLogError, "BasicSerializator::CreateObjectFromHeader -> Failed to read obj header, recovery unlikely");
        m_Damaged = true;
        return nullptr;
    }
    // Tested before anything is created, since a second object under the same identity would push
    // the first out of the map.
    if (m_Loaded.Contains(header.m_Id)) {
        MarkDamaged("identity used twice", header);
        return nullptr;
    }
    Object* obj = nullptr;
    Class* rootClass = depth == 0 && m_RootClass && !reloadInto ? FindClass(header.m_ClassName) : nullptr;
    Class* belowRoot = depth > 0 && m_OnlyAtRoot ? FindClass(header.m_ClassName) : nullptr;
    // An unknown class name also fails here, since its lookup gives null. When reloading into an
    // existing object the root class is not tested.
    if (depth == 0 && m_RootClass && !reloadInto && (!rootClass || !rootClass->IsKindOf(m_RootClass))) {
        if (!m_Quiet)
            Log()->Log(kLogWarning, "BasicSerializator::LoadHierarchy -> Root class <%s> is no %s, record skipped",
                       header.m_ClassName.c_str(), m_RootClass->GetName().c_str());
    } else if (belowRoot && belowRoot->IsKindOf(m_OnlyAtRoot)) {
        // Counted, so HadLoadErrors reports it; a root refused for its class in the branch above
        // is not counted.
        ++m_FailedRecords;
        if (!m_Quiet)
            Log()->Log(kLogError, "BasicSerializator::LoadHierarchy(%s) -> %s/%s below the root, record skipped",
                       m_Stream->GetName().c_str(), header.m_Name.c_str(), header.m_ClassName.c_str());
    } else {
        obj = CreateObjectFromHeader(header, reloadInto);
    }
    s32 start = Tell();
    u32 blockSize = 0;
    if (!obj) {
        if (ReadBlockSize(start, blockSize, header)) {
            m_Stream->Seek(start + s32(blockSize), 0);
            // The null entry marks the record as seen: a later mention of this identity then finds
            // it and does not expect a record to follow.
            m_Loaded[header.m_Id] = nullptr;
            SkipChildren(depth);
        }
        return nullptr;
    }
    // Only the references this load made are given back on failure.
    const bool ownsRef = addRef || obj != reloadInto;
    // The map entry is cleared before the release, so it cannot point to a freed object.
    auto drop = [&] {
        m_Loaded[header.m_Id] = nullptr;
        if (ownsRef) obj->Release();
    };
    if (addRef) obj->AddRef();
    if (!ReadBlockSize(start, blockSize, header)) {
        drop();
        return nullptr;
    }
    // Entered before the children are read, so that an entry leading back to this object finds it
    // instead of reading a record that is not there.
    m_Loaded[header.m_Id] = obj;
    u32 savedOwner = m_CurrentOwner;
    // Fix-ups noted during Serialize carry this identity. If the record is dropped later, its null
    // entry makes ResolveFixups pass them over.
    m_CurrentOwner = header.m_Id;
    bool ok = obj->Serialize(this);
    m_CurrentOwner = savedOwner;
    s32 consumed = Tell() - start;
    // The saved block size decides where the child count starts, not what Serialize read. With a
    // block of 40 bytes of which 32 were consumed, reading goes on at start + 40 and a warning
    // names both numbers.
    if (consumed != s32(blockSize)) m_Stream->Seek(start + s32(blockSize), 0);
    if (!ok) {
        ++m_FailedRecords;
        if (!m_Quiet)
            Log()->Log(kLogError, "Object (%s/%s) load failed -> object and children will be skipped",
                       header.m_Name.c_str(), header.m_ClassName.c_str());
        drop();
        // The stream now stands at the child count, which is where SkipChildren has to begin.
        SkipChildren(depth);
        return nullptr;
    }
    if (consumed != s32(blockSize) && !m_Quiet)
        Log()->Log(kLogWarning,
                   "Object %s of class %s loaded properly, BUT read number of bytes (%d) is not equal to what was saved "
                   "in object header (%d)",
                   header.m_Name.c_str(), header.m_ClassName.c_str(), consumed, s32(blockSize));

    u32 count = 0;
    // With start 100 and a block of 40 the count lies at 140 and the entries begin at 144, the
    // position the check below measures from.
    if (m_Stream->Read32(&count, 1) != 1) {
        MarkDamaged("child count cut short", header);
        drop();
        return nullptr;
    }
    // The count follows the block.
    if (!CountFits(count, kChildEntryBytes, "child count out of the file", header, s64(start) + blockSize + 4)) {
        drop();
        return nullptr;
    }
    m_Chain.push_back(obj);
    // Damage further down ends the loop but not this object: it is returned with the children it
    // has so far, and HadLoadErrors tells the caller.
    for (u32 i = 0; i < count && !m_Damaged; ++i) {
        u32 entry[2];
        if (m_Stream->Read32(entry, 2) != 2) {
            MarkDamaged("child list cut short", header);
            break;
        }
        // A known identity has no record after its entry. If it was skipped earlier the map holds
        // null, and the entry is left out.
        Object** known = m_Loaded.Find(entry[0]);
        Object* child = known ? *known : LoadHierarchyRecursive(nullptr, false, depth + 1);
        if (!child) continue;
        // The chain holds the objects from the root down to this one. Inserting any of them here
        // would close a loop of parents.
        if (std::find(m_Chain.begin(), m_Chain.end(), child) != m_Chain.end()) {
            if (!m_Quiet)
                Log()->Log(kLogError, "BasicSerializator::LoadHierarchy(%s) -> %s/%s lists its own ancestor as a child",
                           m_Stream->GetName().c_str(), header.m_Name.c_str(), header.m_ClassName.c_str());
            continue;
        }
        // Appended, so children keep their saved order.
        obj->InsertObject(child, VekGroup(entry[1]), 1, nullptr);
    }
    m_Chain.pop_back();
    return obj;
}

// Expects the stream at a child count and leaves it after the whole subtree, creating nothing.
// Each record passed gets a null entry, so later mentions of it elsewhere in the file find no
// object.
void BasicSerializator::SkipChildren(u32 depth) {
    Header header;
    u32 count = 0;
    if (m_Damaged || m_Stream->Read32(&count, 1) != 1) return;
    if (depth > kMaxDepth) {
        MarkDamaged("objects nested too deeply", header);
        return;
    }
    if (!CountFits(count, kChildEntryBytes, "child count out of the file", header)) return;
    for (u32 i = 0; i < count && !m_Damaged; ++i) {
        u32 entry[2];
        if (m_Stream->Read32(entry, 2) != 2) {
            MarkDamaged("child list cut short", header);
            return;
        }
        if (m_Loaded.Contains(entry[0])) continue;
        // The record follows; it is passed over by its block size, with its subtree.
        if (!ReadHeader(header)) {
            MarkDamaged("record header cut short", header);
            return;
        }
        // A skipped record never takes the place of an object already made
        // (which would then be lost to the load, and never freed).
        if (m_Loaded.Contains(header.m_Id)) {
            MarkDamaged("identity used twice", header);
            return;
        }
        s32 start = Tell();
        u32 blockSize = 0;
        if (!ReadBlockSize(start, blockSize, header)) return;
        m_Stream->Seek(start + s32(blockSize), 0);
        m_Loaded[header.m_Id] = nullptr;
        SkipChildren(depth + 1);
    }
}

void BasicSerializator::DropOrphans(Object* root) {
    // Objects that no parent took (their group refused them) would never be freed.
    std::vector<Object*> orphans;
    // An orphan has neither a parent nor a reference. They are gathered first and released
    // afterwards, so the map is not walked while objects disappear.
    m_Loaded.ForEachAscending([&](u32, Object* obj) {
        if (obj && obj != root && obj->GetParentCount() == 0 && obj->GetRefCount() == 0) orphans.push_back(obj);
    });
    if (orphans.empty()) return;
    // Dropping an orphan may free what it holds: find out through weak handles.
    std::vector<std::pair<u32, WeakPtr<Object>>> watch;
    m_Loaded.ForEachAscending([&](u32 id, Object* obj) {
        if (obj) watch.emplace_back(id, WeakPtr<Object>(obj));
    });
    for (Object* o : orphans) {
        if (!m_Quiet)
            Log()->Log(kLogWarning, "BasicSerializator::LoadHierarchy(%s) -> %s/%s has no parent and is dropped",
                       m_Stream->GetName().c_str(), o->GetName().c_str(), o->GetClassName().c_str());
        o->Release();
    }
    // Entries of objects that went away, the orphans and whatever was freed with them, become null
    // before anyone reads the map again.
    for (auto& [id, weak] : watch)
        if (!weak.Get()) m_Loaded[id] = nullptr;
}

void BasicSerializator::ResolveFixups() {
    for (const Fixup& f : m_Fixups) {
        Object** owner = m_Loaded.Find(f.m_Owner);
        // The record that registered the slot was dropped, so the slot's memory may be gone and is
        // not touched.
        if (!owner || !*owner) continue;
        Object* target = nullptr;
        // An identity known to this load wins even when its object is null. Otherwise, if outside
        // references are kept, identity 7 means index 6 of the objects numbered while this same
        // serializator saved.
        if (Object** found = m_Loaded.Find(f.m_Id))
            target = *found;
        else if (m_KeepOutsideReferences && f.m_Id <= m_IdObjects.size())
            target = m_IdObjects[f.m_Id - 1];
        // The slot is an untyped pointer, so the cast must give the address for exactly the class
        // its owner expects; with several bases that can differ from the object's own address.
        const Class* cls = f.m_Class ? f.m_Class : Object::StaticGetClass();
        *f.m_Slot = target ? target->CastTo(cls) : nullptr;
    }
    m_Fixups.clear();
}

// --- CRC trailer -------------------------------------------------------------

void BasicSerializator::WriteCRC() {
    if (!m_Stream) {
        Log()->Log(kLogWarning, "Could not wrire CRC");
        return;
    }
    AppendCrcTrailer(m_Stream);
}

bool BasicSerializator::VerifyCRC() {
    // A stream shorter than the trailer fails outright, while a longer one without a trailer
    // passes below with a log entry.
    if (!m_Stream || m_Stream->GetSize() < s32(kCrcTrailerBytes)) return false;
    const CrcTrailer trailer = ReadCrcTrailer(m_Stream);
    if (trailer == CrcTrailer::kNone) Log()->Log(kLogInfo, "NO MARKER");
    if (trailer == CrcTrailer::kBroken) Log()->Log(kLogInfo, "CRC does not match");
    return trailer != CrcTrailer::kBroken;
}

}  // namespace Vek
