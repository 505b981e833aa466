#pragma once
// Object files: trees of objects with their data, children and references.
//
//   "vEk", u8 version 1, then the root record; optionally "CRC" + u32 CRC-32
//   of everything before it. A record: string class name, u32 identity,
//   string object name, u32 block size (counted from that field), the data
//   the object's Serialize wrote, u32 child count, and per child its u32
//   identity and u32 group, followed by the child's own record the first time
//   that identity appears in the file.

#include "engine/core/files/loaded_records.h"
#include "engine/core/files/object_serializator.h"

#include <set>
#include <unordered_map>
#include <vector>

namespace Vek {

class Serializator {
public:
    virtual ~Serializator() = default;
    virtual Class* GetLoadHierarchyRootClass() = 0;
    virtual Object* LoadHierarchy(Object* reloadInto, bool addRef, bool quiet) = 0;
    virtual bool SaveHierarchy(Object* obj) = 0;
};

class BasicSerializator : public Serializator, public ObjectSerializator {
    VEK_DECLARE_CLASS(BasicSerializator)

    BasicSerializator() : BasicSerializator(nullptr, false) {}
    // Does not own the stream. keepOutsideReferences (duplication inside one
    // program): references to objects outside the saved tree load as those
    // same objects instead of null.
    BasicSerializator(File* stream, bool keepOutsideReferences);

    // The class of the stream's root record; the stream position is kept.
    Class* GetLoadHierarchyRootClass() override;
    // Reads a whole file. With addRef the root comes with one reference for the
    // caller, else with none. With reloadInto the root's data goes into that
    // object. Null on failure.
    Object* LoadHierarchy(Object* reloadInto, bool addRef, bool quiet) override;
    // Reads a whole file whose root record must be of class cls or derive
    // from it: a root of any other class is not created, its record is passed
    // over (with its subtree, by the block sizes) and null answered. With
    // onlyAtRoot no record below the root of that class (or one derived from
    // it) is created either: it is passed over as a failed record.
    Object* LoadHierarchyOfClass(const Class* cls, bool addRef, bool quiet, const Class* onlyAtRoot = nullptr);
    // The last load met data it could not read past: the stream position
    // after it says nothing about where the file's next part starts.
    bool IsDamaged() const { return m_Damaged; }
    // Writes a whole file from the stream's position.
    bool SaveHierarchy(Object* obj) override;
    // Appends the CRC trailer; the stream must also be readable.
    void WriteCRC();
    // False when a trailer is there and does not match; a file without one passes.
    bool VerifyCRC();
    // After LoadHierarchy: true when the stream was damaged or a record's
    // data failed to load (and was skipped with its subtree).
    bool HadLoadErrors() const { return m_Damaged || m_FailedRecords > 0; }

    void AddChild(Object* obj, VekGroup group) override;
    void ResetChildren() override { m_Children = nullptr; }
    bool IsLoading() override { return m_Loading != 0; }
    u8 GetVersion() override { return m_Version; }
    File* GetStream() override { return m_Stream; }
    u32 SerializeBytes(void* buffer, u32 count) override;
    bool SerializeString(VekString& text) override;
    u32 WriteU32(Object* obj) override;
    bool SerializeObjectPointer(void** slot, const Class* cls) override;
    using ObjectSerializator::SerializeObjectPointer;

    // Deeper trees are refused: nesting is the depth of the recursion.
    static constexpr u32 kMaxDepth = 1000;

private:
    struct ChildEntry {
        Object* m_Object;
        VekGroup m_Group;
    };
    struct Fixup {
        u32 m_Id;
        void** m_Slot;
        const Class* m_Class;
        // The record whose Serialize registered it: dropped records drop their fix-ups.
        u32 m_Owner;
    };
    struct Header {
        VekString m_ClassName;
        u32 m_Id = 0;
        VekString m_Name;
    };

    bool ReadWriteVEKHeader();
    bool SaveHierarchyRecursive(Object* obj, u32 depth);
    bool SerializeObjectData(Object* obj);
    Object* LoadHierarchyRecursive(Object* reloadInto, bool addRef, u32 depth);
    bool ReadHeader(Header& header);
    Object* CreateObjectFromHeader(const Header& header, Object* reloadInto);
    Class* FindClass(const VekString& name);
    // Reads a block size at the position and checks it against the stream;
    // false marks the stream as damaged.
    bool ReadBlockSize(s32 start, u32& size, const Header& header);
    void SkipChildren(u32 depth);
    // A count of items of at least itemBytes each fits in what is left after
    // the position (the stream's when negative).
    bool CountFits(u32 count, u32 itemBytes, const char* what, const Header& header, s64 position = -1);
    void MarkDamaged(const char* what, const Header& header);
    void DropOrphans(Object* root);
    void ResolveFixups();
    u32 IdOf(Object* obj);
    s32 Tell();

    std::vector<ChildEntry>* m_Children = nullptr;
    std::set<u32> m_Written;
    LoadedRecords m_Loaded;
    std::vector<Fixup> m_Fixups;
    File* m_Stream;
    u8 m_Version = 1;
    u8 m_KeepOutsideReferences;
    u8 m_Loading = 1;
    u8 m_Quiet = 0;

    // Identities given while saving: per file, counted from 1.
    std::unordered_map<Object*, u32> m_Ids;
    std::vector<Object*> m_IdObjects;
    // Load state.
    s64 m_StreamSize = 0;
    bool m_Damaged = false;
    u32 m_FailedRecords = 0;
    u32 m_CurrentOwner = 0;
    std::vector<Object*> m_Chain;
    std::unordered_map<VekString, Class*> m_Classes;
    // The last class looked up: records of one class tend to come together.
    const VekString* m_LastClassName = nullptr;
    Class* m_LastClass = nullptr;
    // Set by LoadHierarchyOfClass: the class the root record must be of, and
    // the one that no record below it may be of.
    const Class* m_RootClass = nullptr;
    const Class* m_OnlyAtRoot = nullptr;
};

}  // namespace Vek
