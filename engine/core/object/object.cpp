/*
 * Implements the base object: its name, its list of parent links and the searches and notices that
 * go up through them. An object may sit under several parents, or in several groups of one parent,
 * with one link for each placement, newest first. Parents create and cut these links through
 * LinkChild and UnlinkChild, which also carry the references. The child operations are empty
 * defaults here, for classes with groups to override.
 */
#include "engine/core/object/object.h"

#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"

#include <deque>
#include <unordered_set>

namespace Vek {

const EventKind kObjectEvent{"Object"};
const EventKind kShutdownEvent{"Shutdown"};
const EventKind kFilesDroppedEvent{"FilesDropped"};

namespace {

void RegisterObjectProperties(CppClass* c) {
    c->AddValueProperty(new MemberProp<s32>("Reference count", MemberOffset(&Object::m_RefCount), true));
    c->AddValueProperty(MakeGetSetProp<&Object::GetParentCount>("Parent Count"));
    // The only entry here with a setter; edits go through SetName, so parents can refuse them.
    c->AddValueProperty(MakeGetSetProp<&Object::GetName, &Object::SetName>("Name"));
    c->AddValueProperty(MakeGetSetProp<&Object::GetClassName>("Class name"));
}

}  // namespace

// Gives no factories, so both creation pointers stay null for this class.
VEK_IMPLEMENT_CLASS(Object, "Object",
                    ClassSpec<Object>().Props(&RegisterObjectProperties).Base<RefObj>())

Object::Object(const VekString& name) : m_Name(name) {}

// A copy keeps the name but none of the placements.
Object::Object(const Object& other) : RefObj(other), m_Name(other.m_Name) {}

Object::~Object() {
    if (!m_Parents) return;
    // Deleted while still placed (a direct delete rather than the last
    // release): every parent drops its entry, so none keeps a dangling
    // member. The releases made on the way must not delete it again.
    m_RefCount = kRefCountDeleting;
    // Every pass shortens the list, by the parent's own unlinking or by the fallback below, so the
    // loop ends even if a parent does nothing.
    while (m_Parents) {
        ParentLink* head = m_Parents;
        head->m_Parent->RemoveObject(this, head->m_Group);
        // A parent that kept its entry loses only the link.
        if (m_Parents == head) {
            m_Parents = head->m_Next;
            delete head;
        }
    }
}

// Leaves the parents while the object is still whole and its virtual calls and casts still work.
// The destructor then finds no links and returns at once.
void Object::DeleteThis() {
    RemoveFromParents();
    delete this;
}

// The name changes only if no parent refuses. Parents are asked first, so GetName still gives the
// old name during RenameChild.
void Object::SetName(const VekString& name) {
    if (name == m_Name) return;
    for (ParentLink* l = m_Parents; l; l = l->m_Next) {
        bool asked = false;
        // Looks for the same parent earlier in the list, so each parent is asked once. With links
        // P, Q, P the third is skipped.
        for (ParentLink* e = m_Parents; e != l && !asked; e = e->m_Next) asked = e->m_Parent == l->m_Parent;
        if (!asked && !l->m_Parent->RenameChild(this, name)) return;
    }
    m_Name = name;
}

bool Object::Update(VekTime) { return true; }

// A plain Object has no groups, so it refuses children and finds none; DynGroupHelper overrides
// these operations.
VekGroup Object::InsertObject(Object*, VekGroup, u32, RefObj*) { return VEK_GROUP_NONE; }

s32 Object::RemoveObject(Object*, VekGroup) { return 0; }

namespace {

// A parent matches the name (when given) and the class (when given).
// Returns 1 for a match, 0 for no match, -1 when the name matched but the
// class did not, which ends the search.
int ParentMatch(Object* p, const VekString& name, const Class* cls) {
    if (!name.empty()) {
        if (p->GetName() != name) return 0;
        if (cls && !p->GetClass()->IsKindOf(cls)) return -1;
        return 1;
    }
    // Without a name the class decides alone; with neither, nothing matches.
    return cls && p->GetClass()->IsKindOf(cls) ? 1 : 0;
}

}  // namespace

Object* Object::FindParent(const VekString& name, const Class* cls, bool recursive) {
    for (ParentLink* l = m_Parents; l; l = l->m_Next) {
        int m = ParentMatch(l->m_Parent, name, cls);
        // A direct parent with the right name but the wrong class ends the whole search, even a
        // recursive one. Further up, the same mismatch is only passed over, because the loop below
        // tests for a positive result.
        if (m < 0) return nullptr;
        if (m > 0) return l->m_Parent;
    }
    if (!recursive) return nullptr;
    // Each ancestor is visited once, so the search ends also on a parent cycle.
    std::deque<Object*> work;
    std::unordered_set<Object*> seen;
    auto enqueueParents = [&](Object* o) {
        // insert reports true only for a parent not seen before, so one reached by two routes is
        // queued once.
        for (ParentLink* l = o->m_Parents; l; l = l->m_Next)
            if (seen.insert(l->m_Parent).second) work.push_back(l->m_Parent);
    };
    // The direct parents are queued although they have just been tested, because their own parents
    // are reached through them. The queue is served from the front, so nearer ancestors are found
    // first.
    enqueueParents(this);
    while (!work.empty()) {
        Object* o = work.front();
        work.pop_front();
        if (ParentMatch(o, name, cls) > 0) return o;
        enqueueParents(o);
    }
    return nullptr;
}

// Gives one entry per link: a parent holding this object in two groups appears twice. No
// references are taken on the parents.
u32 Object::EnumParents(std::list<Object*>& out) {
    u32 n = 0;
    for (ParentLink* l = m_Parents; l; l = l->m_Next, ++n) out.push_back(l->m_Parent);
    return n;
}

u32 Object::EnumObjects(VekGroup, std::vector<Object*>&) { return 0; }
u32 Object::EnumObjects(VekGroup, std::list<Object*>&) { return 0; }
Object* Object::FindObject(const VekString&, const Class*, VekGroup) { return nullptr; }
Object* Object::FindObjectByPath(const VekString&, char, const Class*) { return nullptr; }
bool Object::OnEvent(Event&) { return true; }
bool Object::IsSerializable() { return true; }
bool Object::Serialize(ObjectSerializator*) { return true; }
void Object::PostLoad() {}
bool Object::IsPropertyReadOnly(bool readOnly, ValueProperty*) { return readOnly; }
bool Object::HoldsChild(Object*, VekGroup) { return true; }
// True lets SetName go on; an override that returns false keeps the old name.
bool Object::RenameChild(Object*, const VekString&) { return true; }

VekString Object::GetClassName() const {
    Class* c = GetClass();
    return c ? c->GetName() : VekString();
}

// Records only the child's side of a placement; the group must already have stored the pointer.
// Nothing checks for an equal link, so two insertions make two links and need two unlinks.
void Object::LinkChild(Object* child, VekGroup group, bool holds) {
    if (holds) child->AddRef();
    auto* l = new ParentLink;
    l->m_Parent = this;
    l->m_Group = group;
    l->m_HoldsRef = holds ? 1 : 0;
    l->m_Next = child->m_Parents;
    child->m_Parents = l;
}

bool Object::UnlinkChild(Object* child, VekGroup group) {
    // Walking by the address of the pointer lets the first link and a later one be cut in the same
    // way. Only the newest matching link goes.
    for (ParentLink** pp = &child->m_Parents; *pp; pp = &(*pp)->m_Next) {
        ParentLink* l = *pp;
        if (l->m_Parent != this || l->m_Group != group) continue;
        *pp = l->m_Next;
        // The flag is copied before the link is deleted. The release comes last because it may
        // delete the child, which by then must no longer carry this link.
        bool held = l->m_HoldsRef;
        delete l;
        if (held) child->Release();
        return true;
    }
    return false;
}

void Object::RemoveFromParents() {
    // Parents release their references inside the loop; this extra one keeps the count above zero
    // while m_Parents is still being read.
    AddRef();
    while (m_Parents) {
        ParentLink* head = m_Parents;
        head->m_Parent->RemoveObject(this, head->m_Group);
        if (m_Parents == head) {
            Log(1, "Parent failed to remove itself from parent list");
            m_Parents = head->m_Next;
            delete head;
        }
    }
    Release();
}

bool Object::IsPlacedIn(const Object* parent, VekGroup group) const {
    for (ParentLink* l = m_Parents; l; l = l->m_Next)
        if (l->m_Parent == parent && l->m_Group == group) return true;
    return false;
}

// Asks the newest parent first; the first false stops the event and is returned.
bool Object::NotifyParents(Event& event) {
    for (ParentLink* l = m_Parents; l; l = l->m_Next)
        if (!l->m_Parent->OnEvent(event)) return false;
    return true;
}

// Counts links, not distinct parents.
s32 Object::GetParentCount() const {
    s32 n = 0;
    for (ParentLink* l = m_Parents; l; l = l->m_Next) ++n;
    return n;
}

// If the parent holds the object in several groups, the most recent placement is returned.
VekGroup Object::GetGroupOfParent(const Object* parent) const {
    for (ParentLink* l = m_Parents; l; l = l->m_Next)
        if (l->m_Parent == parent) return l->m_Group;
    return VEK_GROUP_NONE;
}

// Takes the child out and puts it back with flag bit 0 set, which appends: moving a in {a, b, c}
// gives {b, c, a}. The reference held across both calls matters when the group's was the only one,
// as removal would then delete the child.
void Object::MoveToEnd(Object* child) {
    child->AddRef();
    RemoveObject(child, VEK_GROUP_DEFAULT);
    InsertObject(child, VEK_GROUP_DEFAULT, 1);
    child->Release();
}

}  // namespace Vek
