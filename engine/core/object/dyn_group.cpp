/*
 * Runs the group algorithms behind objects with numbered child groups, working on a plain table of
 * group pointers that may have empty slots. A placement has two halves: the group stores the
 * child's pointer, and the owner's LinkChild adds a link to the child and takes a reference if the
 * group holds them. Insert and Remove keep the halves in step, group first and link second. The
 * default and multiple markers are handled before a group number is used as an index, and their
 * meaning differs between operations.
 */
#include "engine/core/object/dyn_group_helper.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/class.h"
#include "engine/core/root/log.h"

namespace Vek {

bool GroupWalk::Step(Object* member, VekTime dt, bool& keepGoing) {
    return StepWith(member, keepGoing, [member, dt] { return member->Update(dt); });
}

namespace DynGroupDetail {

// An empty name or a null class puts no condition on the member; when both are given, both must
// fit.
bool Matches(Object* member, const VekString& name, const Class* cls) {
    if (!name.empty() && member->GetName() != name) return false;
    if (cls && !member->GetClass()->IsKindOf(cls)) return false;
    return true;
}

void SerializeMember(ObjectSerializator* ser, Object* member, VekGroup group) {
    ser->AddChild(member, group);
}

}  // namespace DynGroupDetail

namespace DynGroups {

namespace {

// The sign is tested before the cast, since a negative group would turn into a huge unsigned
// index.
bool ValidGroup(u32 count, VekGroup g, IDynGroup** groups) {
    return g >= 0 && u32(g) < count && groups[g];
}

}  // namespace

VekGroup Insert(Object* owner, IDynGroup** groups, u32 count, Object* obj, VekGroup group, u32 flags) {
    // The flag is read once, at insertion, and kept in the link. Changing the group's flags later
    // therefore does not unbalance the release made by UnlinkChild.
    auto place = [&](u32 g) {
        owner->LinkChild(obj, VekGroup(g), (groups[g]->m_Flags & kGroupHoldsRefs) != 0);
    };
    // The first group that takes the object wins. With slots {empty, refuses, accepts} the object
    // lands in slot 2 and 2 is returned.
    if (group == VEK_GROUP_DEFAULT) {
        for (u32 g = 0; g < count; ++g) {
            if (groups[g] && groups[g]->Insert(obj, flags)) {
                place(g);
                return VekGroup(g);
            }
        }
        Log(1, "DynGroupHelper::InsertObject into default group failed...");
        return VEK_GROUP_NONE;
    }
    if (group == VEK_GROUP_MULTIPLE) {
        u32 hits = 0;
        VekGroup last = VEK_GROUP_NONE;
        for (u32 g = 0; g < count; ++g) {
            if (groups[g] && groups[g]->Insert(obj, flags)) {
                place(g);
                ++hits;
                last = VekGroup(g);
            }
        }
        // One placement returns its real group number; two or more return the multiple marker,
        // because no single number would describe them.
        if (hits == 0) return VEK_GROUP_NONE;
        return hits == 1 ? last : VEK_GROUP_MULTIPLE;
    }
    if (ValidGroup(count, group, groups) && groups[group]->Insert(obj, flags)) {
        place(u32(group));
        return group;
    }
    Log(1, "DynGroupHelper::InsertObject failed...");
    return VEK_GROUP_NONE;
}

s32 Remove(Object* owner, IDynGroup** groups, u32 count, Object* obj, VekGroup group) {
    if (!obj) return 0;
    if (group == VEK_GROUP_DEFAULT) {
        for (u32 g = 0; g < count; ++g) {
            // The entry leaves the group before the link is cut, because UnlinkChild may release
            // the last reference and the group must not still list a deleted object.
            if (groups[g] && groups[g]->Remove(obj)) {
                owner->UnlinkChild(obj, VekGroup(g));
                return 1;
            }
        }
        return 0;
    }
    if (group == VEK_GROUP_MULTIPLE) {
        // Keeps the object alive through the loop, whose unlinks may drop all the other
        // references. An object held only by groups 0 and 2 goes from 2 to 3 here, down to 1 in
        // the loop, and ends at the Release below. At most one entry per group is removed.
        obj->AddRef();
        s32 removed = 0;
        for (u32 g = 0; g < count; ++g) {
            if (groups[g] && groups[g]->Remove(obj)) {
                owner->UnlinkChild(obj, VekGroup(g));
                ++removed;
            }
        }
        obj->Release();
        return removed;
    }
    if (ValidGroup(count, group, groups) && groups[group]->Remove(obj)) {
        owner->UnlinkChild(obj, group);
        return 1;
    }
    return 0;
}

template <class C>
u32 Enum(IDynGroup** groups, u32 count, VekGroup group, C& out) {
    // Here the default marker means group 0, whereas Insert, Remove and Find try the groups in
    // turn. Results are appended; out is not cleared first.
    if (group == VEK_GROUP_DEFAULT && count > 0) group = 0;
    if (group == VEK_GROUP_MULTIPLE) {
        u32 n = 0;
        for (u32 g = 0; g < count; ++g)
            if (groups[g]) n += groups[g]->EnumObjects(out);
        return n;
    }
    // An empty slot quietly counts as no members; only a number outside the table is logged.
    if (group >= 0 && u32(group) < count) return groups[group] ? groups[group]->EnumObjects(out) : 0;
    Log(1, "DynGroupHelper::EnumObjects -> Improper call");
    return 0;
}

// The template body is in this source file, so callers can link only against the container types
// instantiated here. Another container type needs its own line, and a matching EnumObjects in
// IDynGroup.
template u32 Enum<std::vector<Object*>>(IDynGroup**, u32, VekGroup, std::vector<Object*>&);
template u32 Enum<std::list<Object*>>(IDynGroup**, u32, VekGroup, std::list<Object*>&);

Object* Find(IDynGroup** groups, u32 count, const VekString& name, const Class* cls, VekGroup group) {
    // Both markers search the whole table, lower groups first, and the first match is returned.
    if (group == VEK_GROUP_DEFAULT || group == VEK_GROUP_MULTIPLE) {
        for (u32 g = 0; g < count; ++g)
            if (groups[g])
                if (Object* o = groups[g]->FindObject(name, cls)) return o;
        return nullptr;
    }
    if (ValidGroup(count, group, groups)) return groups[group]->FindObject(name, cls);
    return nullptr;
}

// Separators are paired from the left: with '/', "a//b/c" gives "a/b" and "c", and "a///b" gives
// "a/" and "b". A single separator at the end adds an empty last part, while an empty path gives
// no parts.
std::vector<VekString> SplitPath(const VekString& path, char sep) {
    std::vector<VekString> parts;
    if (path.empty()) return parts;
    VekString cur;
    for (size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c != sep) {
            cur += c;
        } else if (i + 1 < path.size() && path[i + 1] == sep) {
            cur += sep;
            ++i;
        } else {
            parts.push_back(cur);
            cur.clear();
        }
    }
    parts.push_back(cur);
    return parts;
}

// Goes down one level per part and takes the first child found, without going back to try a
// sibling of the same name. The class is checked on the last part only, so containers on the way
// may be of any class. An empty path returns start itself, with no class check.
Object* FindByPath(Object* start, const VekString& path, char separator, const Class* cls) {
    std::vector<VekString> parts = SplitPath(path, separator);
    Object* cur = start;
    for (size_t i = 0; i < parts.size() && cur; ++i) {
        bool last = i + 1 == parts.size();
        cur = cur->FindObject(parts[i], last ? cls : nullptr, VEK_GROUP_MULTIPLE);
    }
    return cur;
}

void UpdateAll(IDynGroup** groups, u32 count, VekTime dt) {
    for (u32 g = 0; g < count; ++g) {
        IDynGroup* group = groups[g];
        if (!group || !(group->m_Flags & kGroupUpdated)) continue;
        // Opened before Update, so that it lies outside the walk which the group's own Update
        // opens and closes. It is still there afterwards to tell whether the group survived.
        GroupWalk walk(group);
        group->Update(dt);
        // The owner, and with it the table and its groups, went with a step.
        if (!walk.GroupAlive()) return;
    }
}

// The slot number is passed on with the members. A new group's flags lack kGroupSerialized, so its
// members are skipped until that is set.
void SerializeAll(IDynGroup** groups, u32 count, ObjectSerializator* ser) {
    for (u32 g = 0; g < count; ++g)
        if (groups[g] && (groups[g]->m_Flags & kGroupSerialized)) groups[g]->SerializeMembers(ser, VekGroup(g));
}

// Does not look for obj among the members: it answers whether a group accepts the object's class
// and holds references.
bool Holds(IDynGroup** groups, u32 count, Object* obj, VekGroup group) {
    auto holds = [&](u32 g) {
        return groups[g] && groups[g]->Accepts(obj) && (groups[g]->m_Flags & kGroupHoldsRefs);
    };
    if (group == VEK_GROUP_DEFAULT || group == VEK_GROUP_MULTIPLE) {
        for (u32 g = 0; g < count; ++g)
            if (holds(g)) return true;
        return false;
    }
    return group >= 0 && u32(group) < count && holds(u32(group));
}

void ClearAll(Object* owner, IDynGroup** groups, u32 count) {
    for (u32 g = 0; g < count; ++g)
        if (groups[g]) groups[g]->Clear(owner, VekGroup(g));
}

}  // namespace DynGroups

}  // namespace Vek
