#pragma once
// The named, reference-counted base of everything reflected, with parent links.

#include "engine/core/object/event.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/object/reflect.h"

#include <list>
#include <vector>

namespace Vek {

class Object;
class ObjectSerializator;
class ValueProperty;

// One placement of an object in a group of a parent.
struct ParentLink {
    Object* m_Parent = nullptr;
    s32 m_Group : 31;
    u32 m_HoldsRef : 1;
    ParentLink* m_Next = nullptr;
};

class Object : public RefObj {
    VEK_DECLARE_CLASS(Object)

    explicit Object(const VekString& name = VekString());
    Object(const Object& other);
    ~Object() override;

    // Removes the object from all its parents, then deletes it.
    void DeleteThis() override;

    // Each parent is asked once (RenameChild) before the name changes; one
    // that refuses keeps the old name.
    virtual void SetName(const VekString& name);
    virtual bool Update(VekTime dt);
    virtual VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                                  RefObj* param = nullptr);
    virtual s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE);
    virtual Object* FindParent(const VekString& name, const Class* cls = nullptr, bool recursive = false);
    virtual u32 EnumParents(std::list<Object*>& out);
    virtual u32 EnumObjects(VekGroup group, std::vector<Object*>& out);
    virtual u32 EnumObjects(VekGroup group, std::list<Object*>& out);
    virtual Object* FindObject(const VekString& name, const Class* cls = nullptr,
                               VekGroup group = VEK_GROUP_MULTIPLE);
    virtual Object* FindObjectByPath(const VekString& path, char separator, const Class* cls = nullptr);
    virtual bool OnEvent(Event& event);
    virtual bool IsSerializable();
    virtual bool Serialize(ObjectSerializator* ser);
    virtual void PostLoad();
    virtual bool IsPropertyReadOnly(bool readOnly, ValueProperty* prop);
    virtual bool HoldsChild(Object* obj, VekGroup group);
    // Called on a parent before its child takes a new name; a parent that
    // keys its children by name re-keys the child here, or answers false
    // (with a logged error) to refuse the name.
    virtual bool RenameChild(Object* child, const VekString& newName);

    const VekString& GetName() const { return m_Name; }
    // Name of the object's run-time class.
    VekString GetClassName() const;

    // Called on the parent: adds the link {this, group, holds} at the head of
    // the child's parent list (adding a reference first when holds is set).
    void LinkChild(Object* child, VekGroup group, bool holds);
    // Called on the parent: drops the first link {this, group} of the child,
    // releasing the child when the link held a reference.
    bool UnlinkChild(Object* child, VekGroup group);
    void RemoveFromParents();
    // Whether the object sits in that group of that parent.
    bool IsPlacedIn(const Object* parent, VekGroup group) const;
    // Offers the event to every parent in list order; false at the first refusal.
    bool NotifyParents(Event& event);
    s32 GetParentCount() const;
    // Group number of the first link to that parent, VEK_GROUP_NONE without one.
    VekGroup GetGroupOfParent(const Object* parent) const;
    // Removes a child from its default group and inserts it again at the end.
    void MoveToEnd(Object* child);
    ParentLink* GetParentLinks() const { return m_Parents; }

    ParentLink* m_Parents = nullptr;
    VekString m_Name;
};

}  // namespace Vek
