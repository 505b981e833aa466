/*
 * Adds a table of numbered child groups to an object class and routes the child operations of
 * Object to the shared algorithms in DynGroups. The table points at groups but does not delete
 * them; they are typically members of the derived class. SetGroupCount must make the table before
 * SetGroup can fill it. Each attached group knows its owner and slot, so either side may go first.
 */
#pragma once
// Gives an object numbered child groups.

#include "engine/core/object/dyn_group.h"

namespace Vek {

// The group algorithms, shared by every instance of the template below.
namespace DynGroups {
VekGroup Insert(Object* owner, IDynGroup** groups, u32 count, Object* obj, VekGroup group, u32 flags);
s32 Remove(Object* owner, IDynGroup** groups, u32 count, Object* obj, VekGroup group);
template <class C>
u32 Enum(IDynGroup** groups, u32 count, VekGroup group, C& out);
Object* Find(IDynGroup** groups, u32 count, const VekString& name, const Class* cls, VekGroup group);
Object* FindByPath(Object* start, const VekString& path, char separator, const Class* cls);
void UpdateAll(IDynGroup** groups, u32 count, VekTime dt);
void SerializeAll(IDynGroup** groups, u32 count, ObjectSerializator* ser);
bool Holds(IDynGroup** groups, u32 count, Object* obj, VekGroup group);
void ClearAll(Object* owner, IDynGroup** groups, u32 count);
// Splits a path at single separators; a doubled separator is a literal one.
std::vector<VekString> SplitPath(const VekString& path, char separator);
}  // namespace DynGroups

template <class Base>
class DynGroupHelper : public Base {
public:
    using Base::Base;
    // Must be spelled out: the copy constructor below suppresses the implicit one, and inherited
    // constructors do not include it.
    DynGroupHelper() = default;
    // A copy starts without a table. Copying the pointer would make two objects free the same
    // table and unlink the same children.
    DynGroupHelper(const DynGroupHelper& o) : Base(o) {}
    // Groups that are members of a derived class are already destroyed here; they emptied
    // themselves and set their slots to null. What remains in the table is still alive and gets
    // cleared.
    ~DynGroupHelper() override {
        DynGroups::ClearAll(this, m_Groups, m_GroupCount);
        FreeTable();
    }

    // A false answer from a member ends the walk of its own group but is not passed on to the
    // caller.
    bool Update(VekTime dt) override {
        DynGroups::UpdateAll(m_Groups, m_GroupCount, dt);
        return true;
    }
    // With the default flags the object goes to the front of its group; bit 0 puts it at the end.
    // The param argument is not used.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override {
        return DynGroups::Insert(this, m_Groups, m_GroupCount, obj, group, flags);
    }
    // The defaults are not symmetric: insertion picks one group, removal takes the object out of
    // every group that lists it.
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override {
        return DynGroups::Remove(this, m_Groups, m_GroupCount, obj, group);
    }
    u32 EnumObjects(VekGroup group, std::vector<Object*>& out) override {
        return DynGroups::Enum(m_Groups, m_GroupCount, group, out);
    }
    u32 EnumObjects(VekGroup group, std::list<Object*>& out) override {
        return DynGroups::Enum(m_Groups, m_GroupCount, group, out);
    }
    Object* FindObject(const VekString& name, const Class* cls = nullptr,
                       VekGroup group = VEK_GROUP_MULTIPLE) override {
        return DynGroups::Find(m_Groups, m_GroupCount, name, cls, group);
    }
    Object* FindObjectByPath(const VekString& path, char separator, const Class* cls = nullptr) override {
        return DynGroups::FindByPath(this, path, separator, cls);
    }
    bool Serialize(ObjectSerializator* ser) override {
        DynGroups::SerializeAll(m_Groups, m_GroupCount, ser);
        return true;
    }
    bool HoldsChild(Object* obj, VekGroup group) override {
        return DynGroups::Holds(m_Groups, m_GroupCount, obj, group);
    }

    // Clears the existing groups and makes a table of n empty entries.
    void SetGroupCount(u32 n) {
        DynGroups::ClearAll(this, m_Groups, m_GroupCount);
        FreeTable();
        // The parentheses set the entries to null, which the algorithms read as an empty slot.
        m_Groups = n ? new IDynGroup*[n]() : nullptr;
        m_GroupCount = n;
    }
    // Puts a group into the table; a group already there is cleared, not deleted.
    void SetGroup(u32 index, IDynGroup* group) {
        // An index outside the table is ignored and the group stays unattached.
        if (index >= m_GroupCount) return;
        if (IDynGroup* old = m_Groups[index]) {
            // Cleared while still attached, so that its members lose their links to this object
            // under the right group number.
            old->Clear(this, VekGroup(index));
            old->DetachFromOwner();
        }
        m_Groups[index] = group;
        // The addresses of the table pointer and count are passed, not their values, so the group
        // sees the current ones when it detaches.
        if (group) group->AttachToOwner(this, VekGroup(index), &m_Groups, &m_GroupCount);
    }
    // Without freeTable the groups stay attached, empty and ready for new members.
    void ReleaseGroups(bool freeTable) {
        DynGroups::ClearAll(this, m_Groups, m_GroupCount);
        if (freeTable) FreeTable();
    }
    IDynGroup* GetGroup(u32 index) const { return index < m_GroupCount ? m_Groups[index] : nullptr; }
    u32 GetGroupCount() const { return m_GroupCount; }

    IDynGroup** m_Groups = nullptr;
    u32 m_GroupCount = 0;

private:
    void FreeTable() {
        // Detaching writes null into the group's slot and reads the count, so it must happen
        // before the table is deleted and the count reset.
        for (u32 i = 0; i < m_GroupCount; ++i)
            if (m_Groups[i]) m_Groups[i]->DetachFromOwner();
        delete[] m_Groups;
        m_Groups = nullptr;
        m_GroupCount = 0;
    }
};

}  // namespace Vek
