#pragma once
// Child groups: lists or vectors of children of one member class.
//
// Objects that end themselves. While a group walk updates a member, the
// member may remove itself (a window that closes, an effect that finished, a
// loader that is done), remove a sibling, clear the whole group or drop the
// last reference that someone else held. The one rule for all of it: the
// walk holds a reference on the member across its call (GroupWalk::Step), so
// a member that leaves is released by the walk after its step, never freed
// under it; any removal marks the group modified and ends the walk for this
// call; and a group destroyed meanwhile (its owner went with the step) is not
// touched again by the walk. Code that walks members itself takes the same
// references (RefPtr snapshots) rather than inventing another rule.

#include "engine/core/object/object.h"

#include <algorithm>
#include <list>
#include <vector>

namespace Vek {

enum : u32 {
    kGroupUpdated = 1,
    kGroupHoldsRefs = 2,
    kGroupSerialized = 4,
    kGroupModified = 8,
};

class IDynGroup {
public:
    virtual ~IDynGroup() = default;
    // Stores the object at the end when flags bit 0 is set, else at the front;
    // false for null or objects not of the member class.
    virtual bool Insert(Object* obj, u32 flags) = 0;
    virtual bool Accepts(Object* obj) = 0;
    // Unlinks (owner, group) from every member when owner is given, then empties.
    virtual void Clear(Object* owner, VekGroup group) = 0;
    // Removes the first occurrence (found by address).
    virtual bool Remove(Object* obj) = 0;
    // Updates the members in order; a removal during the walk ends it.
    virtual bool Update(VekTime dt) = 0;
    virtual Object* FindObject(const VekString& name, const Class* cls) = 0;
    virtual u32 EnumObjects(std::vector<Object*>& out) = 0;
    virtual u32 EnumObjects(std::list<Object*>& out) = 0;
    virtual void SerializeMembers(ObjectSerializator* ser, VekGroup group) = 0;
    virtual u32 Size() const = 0;

    u32 m_Flags = kGroupUpdated | kGroupHoldsRefs;

    // Where the group sits in its owner's table, so that a group destroyed
    // before its owner unlinks its members and leaves the table.
    void AttachToOwner(Object* owner, VekGroup index, IDynGroup*** table, u32* count) {
        m_Owner = owner;
        m_Index = index;
        m_OwnerTable = table;
        m_OwnerCount = count;
    }
    void DetachFromOwner() {
        if (m_OwnerTable && *m_OwnerTable && u32(m_Index) < *m_OwnerCount &&
            (*m_OwnerTable)[m_Index] == this)
            (*m_OwnerTable)[m_Index] = nullptr;
        m_Owner = nullptr;
        m_OwnerTable = nullptr;
        m_OwnerCount = nullptr;
    }

    // One running walk over the group; walks nest (a member's update may walk
    // the group again), the innermost first.
    struct WalkGuard {
        bool m_GroupAlive = true;
        WalkGuard* m_Outer = nullptr;
    };
    WalkGuard* m_Walks = nullptr;

protected:
    // Tells the running walks that the group is gone.
    void EndWalks() {
        for (WalkGuard* w = m_Walks; w; w = w->m_Outer) w->m_GroupAlive = false;
        m_Walks = nullptr;
    }

    Object* m_Owner = nullptr;
    VekGroup m_Index = 0;
    IDynGroup*** m_OwnerTable = nullptr;
    u32* m_OwnerCount = nullptr;
};

// A walk over a group's members under the rule for objects that end
// themselves (see the top of this file).
class GroupWalk {
public:
    explicit GroupWalk(IDynGroup* group) : m_Group(group) {
        m_Guard.m_Outer = group->m_Walks;
        group->m_Walks = &m_Guard;
    }
    ~GroupWalk() {
        if (m_Guard.m_GroupAlive) m_Group->m_Walks = m_Guard.m_Outer;
    }
    GroupWalk(const GroupWalk&) = delete;
    GroupWalk& operator=(const GroupWalk&) = delete;

    // Updates one member, holding a reference on it across the call. False
    // when the member answered false; keepGoing is false when the group
    // changed or was destroyed meanwhile.
    bool Step(Object* member, VekTime dt, bool& keepGoing);
    // The same step for a walk that calls something else on the member (a
    // widget's update with its parents' offset): call() runs with the
    // reference held and answers what Step answers.
    template <class Call>
    bool StepWith(Object* member, bool& keepGoing, Call&& call) {
        member->AddRef();
        const bool ok = call();
        // The member may have left the group: this may be its last reference.
        member->Release();
        keepGoing = m_Guard.m_GroupAlive && !(m_Group->m_Flags & kGroupModified);
        return ok;
    }
    bool GroupAlive() const { return m_Guard.m_GroupAlive; }

private:
    IDynGroup* m_Group;
    IDynGroup::WalkGuard m_Guard;
};

namespace DynGroupDetail {
bool Matches(Object* member, const VekString& name, const Class* cls);
void SerializeMember(ObjectSerializator* ser, Object* member, VekGroup group);
}  // namespace DynGroupDetail

// Container policy shared by the list and vector groups.
template <class T, class Container>
class StdDynGroupBase : public IDynGroup {
public:
    StdDynGroupBase() = default;
    StdDynGroupBase(const StdDynGroupBase&) = delete;
    StdDynGroupBase& operator=(const StdDynGroupBase&) = delete;
    ~StdDynGroupBase() override {
        this->EndWalks();
        Object* owner = m_Owner;
        VekGroup index = m_Index;
        DetachFromOwner();
        StdDynGroupBase::Clear(owner, index);
    }

    bool Insert(Object* obj, u32 flags) override {
        T* member = VekCast<T>(obj);
        if (!member) return false;
        if (flags & 1)
            m_Members.push_back(member);
        else
            m_Members.insert(m_Members.begin(), member);
        return true;
    }
    bool Accepts(Object* obj) override { return VekCast<T>(obj) != nullptr; }
    void Clear(Object* owner, VekGroup group) override {
        m_Flags |= kGroupModified;
        if (!owner) {
            m_Members.clear();
            return;
        }
        // Take members off one at a time: unlinking may delete a member, whose
        // removal from its parents can reach this group again. Vectors give
        // up their last member, so clearing stays linear.
        while (!m_Members.empty()) {
            T* member;
            if constexpr (std::is_same_v<Container, std::vector<T*>>) {
                member = m_Members.back();
                m_Members.pop_back();
            } else {
                member = m_Members.front();
                m_Members.erase(m_Members.begin());
            }
            owner->UnlinkChild(AsObject(member), group);
        }
    }
    bool Remove(Object* obj) override {
        if (!obj) return false;
        // Matched by address, not by a cast: an object in its destructor no
        // longer casts to its class.
        auto it = std::find_if(m_Members.begin(), m_Members.end(), [obj](T* m) { return AsObject(m) == obj; });
        if (it == m_Members.end()) return false;
        m_Members.erase(it);
        m_Flags |= kGroupModified;
        return true;
    }
    Object* FindObject(const VekString& name, const Class* cls) override {
        if (name.empty() && !cls) return nullptr;
        for (T* m : m_Members)
            if (DynGroupDetail::Matches(AsObject(m), name, cls)) return AsObject(m);
        return nullptr;
    }
    u32 EnumObjects(std::vector<Object*>& out) override {
        for (T* m : m_Members) out.push_back(AsObject(m));
        return u32(m_Members.size());
    }
    u32 EnumObjects(std::list<Object*>& out) override {
        for (T* m : m_Members) out.push_back(AsObject(m));
        return u32(m_Members.size());
    }
    void SerializeMembers(ObjectSerializator* ser, VekGroup group) override {
        for (T* m : m_Members) DynGroupDetail::SerializeMember(ser, AsObject(m), group);
    }
    u32 Size() const override { return u32(m_Members.size()); }

    Container& Members() { return m_Members; }
    const Container& Members() const { return m_Members; }
    auto begin() { return m_Members.begin(); }
    auto end() { return m_Members.end(); }

protected:
    static Object* AsObject(T* m) { return static_cast<Object*>(m); }
    Container m_Members;
};

template <class T>
class StdListDynGroup : public StdDynGroupBase<T, std::list<T*>> {
public:
    bool Update(VekTime dt) override {
        this->m_Flags &= ~kGroupModified;
        GroupWalk walk(this);
        auto it = this->m_Members.begin();
        while (it != this->m_Members.end()) {
            T* member = *it;
            ++it;  // remembered before the member runs
            bool keepGoing = true;
            if (!walk.Step(this->AsObject(member), dt, keepGoing)) return false;
            if (!keepGoing) return true;
        }
        return true;
    }
};

template <class T, int N = 0>
class StdVectorDynGroup : public StdDynGroupBase<T, std::vector<T*>> {
public:
    // Walks by index, so members inserted during the walk cannot invalidate it.
    bool Update(VekTime dt) override {
        this->m_Flags &= ~kGroupModified;
        GroupWalk walk(this);
        for (size_t i = 0; i < this->m_Members.size(); ++i) {
            bool keepGoing = true;
            if (!walk.Step(this->AsObject(this->m_Members[i]), dt, keepGoing)) return false;
            if (!keepGoing) return true;
        }
        return true;
    }
};

}  // namespace Vek
